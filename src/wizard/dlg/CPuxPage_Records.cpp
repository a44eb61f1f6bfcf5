// The record-list machinery of the wizard's pages: the list of one kind of the school year's
// records, the buttons that add, edit and delete them and open their constraints, time off
// and lessons, the order (moved by hand, or sorted by the headings and kept), and the export.

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

#include "core/Defs.h"
#include "core/StringUtil.h"
#include "document/CPositionsRecord.h"
#include "document/CPuxDoc.h"
#include "model/CRok.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CDefNastavenie.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "records/dlg/CDelenieDlg.h"
#include "records/dlg/CPredmetDetailsDlg.h"
#include "records/dlg/CPredmetDlg.h"
#include "records/dlg/CRecordEditors.h"
#include "records/dlg/CTriedaDlg.h"
#include "records/dlg/CUcebnaDlg.h"
#include "records/dlg/CUcitelDetailsDlg.h"
#include "records/dlg/CUcitelDlg.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"
#include "ui/SkinImage.h"
#include "ui/CPopupMenu.h"
#include "wizard/dlg/CPuxSheet.h"

namespace {

// What sets one record page apart from the others. nSortSlot is the place in the document's
// m_SortOrders where the page's sort keys are kept; it follows its own numbering, not the order of
// this table, so a change of slot would give a list the keys of another one.
struct SRecordPageKindInfo {
    int nKind;
    int nTemplate;
    const char* pszCaption;
    int nSortSlot;
};

constexpr SRecordPageKindInfo kRecordPageKinds[] = {
    {kPuxPageSubjects, IDD_RECORDLIST_SUBJECTS, "#1021", 3},
    {kPuxPageClasses, IDD_RECORDLIST_CLASSES, "#1026", 0},
    {kPuxPageRooms, IDD_RECORDLIST_ROOMS, "#1085", 1},
    {kPuxPageTeachers, IDD_RECORDLIST_TEACHERS, "#1038", 2},
};

// Gives a pointer into the constant table, so it stays valid for the whole run and nobody frees
// it. A kind without a row gives null, which TemplateOfKind turns into 0 and SortSlotOfKind into
// -1.
const SRecordPageKindInfo* FindRecordPageKind(int nKind) {
    for (const SRecordPageKindInfo& info : kRecordPageKinds)
        if (info.nKind == nKind) return &info;
    return nullptr;
}

// Builds the page of one kind. The four templates share their control ids, so the handlers and
// button updates below work for whichever kind is shown; a button that only one kind has is added
// only here and enabled only under a test of m_nKind.
void RegisterRecordPageTemplate(const SRecordPageKindInfo& info) {
    CDialogTemplate t;
    t.m_nId = info.nTemplate;
    t.m_strCaption = info.pszCaption;
    // The four lists side by side above, the list, the record buttons, the order buttons.
    t.m_controls = {
        {IDC_RECORDLIST_GO_SUBJECTS, EControlKind::Button, "#1021"},
        {IDC_RECORDLIST_GO_CLASSES, EControlKind::Button, "#1026", "", 0, DCS_SAMEROW},
        {IDC_RECORDLIST_GO_ROOMS, EControlKind::Button, "#1085", "", 0, DCS_SAMEROW},
        {IDC_RECORDLIST_GO_TEACHERS, EControlKind::Button, "#1038", "", 0, DCS_SAMEROW},
        {IDC_RECORDLIST_LIST, EControlKind::OwnerDraw, "", "", 0, 0, {}, CRect(0, 0, 620, 340)},
        {IDC_RECORDLIST_ADD, EControlKind::Button, "#1401"},
        {IDC_RECORDLIST_EDIT, EControlKind::Button, "#1017", "", 0, DCS_SAMEROW},
        {IDC_RECORDLIST_DELETE, EControlKind::Button, "#3793", "", 0, DCS_SAMEROW},
        {IDC_RECORDLIST_CONSTRAINTS, EControlKind::Button, "#3071", "", 0, DCS_SAMEROW},
        {IDC_RECORDLIST_TIMEOFF, EControlKind::Button, "#1118", "", 0, DCS_SAMEROW},
        {IDC_RECORDLIST_LESSONS, EControlKind::Button, "#1032", "", 0, DCS_SAMEROW},
    };
    if (info.nKind == kPuxPageClasses)
        t.m_controls.push_back({IDC_RECORDLIST_DIVISIONS, EControlKind::Button, "#1031", "", 0, DCS_SAMEROW});
    if (info.nKind == kPuxPageRooms) {
        // The rooms' own buttons and the order buttons start a second row (one row is wider
        // than a small screen in some languages).
        constexpr int kRowBreak = 19010;
        t.m_controls.push_back({kRowBreak, EControlKind::Static, "", "", 0, DCS_HIDDEN});
        t.m_controls.push_back({IDC_RECORDLIST_REMOVE_ROOMS, EControlKind::Button, "#6460"});
        t.m_controls.push_back({IDC_RECORDLIST_CLASS_ROOMS, EControlKind::Button, "#6807", "", 0, DCS_SAMEROW});
    }
    t.m_controls.push_back({IDC_RECORDLIST_UP, EControlKind::Button, "#6461"});
    t.m_controls.push_back({IDC_RECORDLIST_DOWN, EControlKind::Button, "#6462", "", 0, DCS_SAMEROW});
    t.m_controls.push_back({IDC_RECORDLIST_LOCK_SORT, EControlKind::Button, "#6463", "", 0, DCS_SAMEROW});
    t.m_controls.push_back({IDC_RECORDLIST_CANCEL_SORT, EControlKind::Button, "#6464", "", 0, DCS_SAMEROW});
    RegisterDialogTemplate(t);
}

// Copies the pointers only, in the order of the list; the records stay with the year.
template <class T>
void CollectFrom(const CRokList<T>& list, std::vector<CObject*>& out) {
    for (T* p : list) out.push_back(p);
}

// The year's own list, not a copy: OnMove and OnLockSort write into it to change the order of the
// records. Null for a kind that is no record list, so callers must test it.
CFastObList* YearListOfKind(CRok& rok, int nKind) {
    switch (nKind) {
    case kPuxPageSubjects: return &rok.m_lstPredmety;
    case kPuxPageClasses: return &rok.m_lstTriedy;
    case kPuxPageRooms: return &rok.m_lstUcebne;
    case kPuxPageTeachers: return &rok.m_lstUcitelia;
    default: return nullptr;
    }
}

/// The translated text with every "%1" replaced by the argument.
std::string WithArgument(const char* pszTextId, const std::string& argument) {
    std::string text = TranslateText(pszTextId);
    ReplaceAllText(text, "%1", argument);
    return text;
}

/// Negative, 0 or positive as a is less than, equal to or greater than b.
template <class T>
int Sign(T a, T b) {
    return a < b ? -1 : b < a ? 1 : 0;
}

/// The numbers of a text split at "/" ("12/3.5" gives 12 and 3.5; a part that is no number
/// gives none, so "-" and "" have no figures and go before any figure).
std::vector<double> TextFigures(const std::string& text) {
    std::vector<double> figures;
    std::size_t at = 0;
    while (at <= text.size()) {
        // Without a further "/" find gives npos, and min brings that back to the end of the text,
        // so the last part is cut like the others.
        const std::size_t end = std::min(text.find('/', at), text.size());
        std::string part = text.substr(at, end - at);
        while (!part.empty() && part.back() == ' ') part.pop_back();
        while (!part.empty() && part.front() == ' ') part.erase(part.begin());
        // A decimal comma is read like a point: "12,5/3" gives 12.5 and 3.
        std::replace(part.begin(), part.end(), ',', '.');
        if (part.ends_with('%')) part.pop_back();
        char* pEnd = nullptr;
        const double value = part.empty() ? 0.0 : std::strtod(part.c_str(), &pEnd);
        // The whole part must be a number. The first one that is not ends the reading, but the
        // figures before it are kept: "12/x/5" gives 12 alone.
        if (part.empty() || !pEnd || *pEnd != '\0') return figures;
        figures.push_back(value);
        // Steps over the "/". After the last part this is one more than the size, which ends the
        // loop: "12/3.5" has size 6 and goes through 0, 3 and 7. A text ending in "/" gets one
        // more round with an empty part, which returns the figures so far.
        at = end + 1;
    }
    return figures;
}

/// The rooms' capacity, an unlimited room the largest.
int CapacityOf(const CObject* pRecord) {
    const auto* pUcebna = dynamic_cast<const CUcebna*>(pRecord);
    if (!pUcebna) return 0;
    // A negative capacity means unlimited and must sort as the largest, not below 0. ColumnText
    // shows "-" both for it and for 0, yet they sort apart: 0 comes before a room of 30, unlimited
    // after it.
    return pUcebna->m_nCapacity < 0 ? std::numeric_limits<int>::max() : pUcebna->m_nCapacity;
}

}  // namespace

void RegisterRecordPageTemplates() {
    // The static is initialised on the first call only, so further calls register nothing twice.
    static const bool bDone = [] {
        for (const SRecordPageKindInfo& info : kRecordPageKinds) RegisterRecordPageTemplate(info);
        return true;
    }();
    (void)bDone;
}

int CPuxPage::TemplateOfKind(int nKind) {
    const SRecordPageKindInfo* pInfo = FindRecordPageKind(nKind);
    return pInfo ? pInfo->nTemplate : 0;
}

int CPuxPage::SortSlotOfKind(int nKind) {
    const SRecordPageKindInfo* pInfo = FindRecordPageKind(nKind);
    return pInfo ? pInfo->nSortSlot : -1;
}

// The columns of a kind in the order they are shown: name and short name first, the time off last,
// the kind's own between them. The list speaks of a column by its position and CompareColumn looks
// up the id here; for rooms position 2 is the capacity and 3 the time off. A new id that holds
// figures also needs a case in CompareColumn, or it is sorted as text.
std::vector<CPuxPage::SColumn> CPuxPage::ColumnsOfKind(int nKind) {
    // Each column is wide enough for its heading; the list scrolls across when they outgrow it.
    std::vector<SColumn> columns{{1, "#1635", 140}, {2, "#1647", 60}};
    switch (nKind) {
    case kPuxPageTeachers:
        columns.insert(columns.end(), {{27000, "#1053", 150},
                                       {27001, "#1052", 135},
                                       {27002, "#3313", 80},
                                       {27003, "#3314", 115},
                                       {27004, "#3315", 160}});
        break;
    case kPuxPageClasses:
        columns.insert(columns.end(),
                       {{22005, "#1532", 115}, {22006, "#1067", 125}, {22007, "#1159", 135}, {22003, "#2624", 150}});
        break;
    case kPuxPageSubjects:
        columns.insert(columns.end(), {{20000, "#3606", 165},
                                       {20002, "#6873", 195},
                                       {20106, "#6874", 165},
                                       {20108, "#3720", 150},
                                       {20111, "#3067", 100}});
        break;
    case kPuxPageRooms: columns.push_back({kCapacityColumn, "#3492", 85}); break;
    default: break;
    }
    columns.push_back({kTimeOffColumn, "#1118", 90});
    return columns;
}

// The text of one cell, used both for showing the row and for sorting by its figures or text. The
// time off has no text: SetupRecordPage tells the list which column it is through
// m_nTimeOffColumn. The capacity is made here; the other ids are answered by the record itself.
std::string CPuxPage::ColumnText(const CRokObject& record, int nColumnId) {
    if (nColumnId == kTimeOffColumn) return {};
    if (nColumnId == kCapacityColumn) {
        const auto* pUcebna = dynamic_cast<const CUcebna*>(&record);
        return pUcebna && pUcebna->m_nCapacity > 0 ? std::to_string(pUcebna->m_nCapacity) : "-";
    }
    return record.GetColumnText(nColumnId);
}

// Null while the page has no sheet, or the sheet no year; the handlers below test for it before
// they touch the records.
CRok* CPuxPage::GetRok() const {
    const CPuxSheet* pSheet = GetPuxSheet();
    return pSheet ? pSheet->GetRok() : nullptr;
}

CPuxDoc* CPuxPage::GetDocument() const {
    const CPuxSheet* pSheet = GetPuxSheet();
    return pSheet ? pSheet->GetDocument() : nullptr;
}

void CPuxPage::NoteChanged() {
    if (CPuxSheet* pSheet = GetPuxSheet()) pSheet->NoteChanged();
}

// Prepares the list once the page's controls exist. The order matters: the columns are chosen
// before they are added, the sort keys are set before the first fill so that the rows come in
// sorted, and m_bListSetUp is set before FillList, which does nothing without it.
void CPuxPage::SetupRecordPage() {
    m_list.Attach(this, IDC_RECORDLIST_LIST);
    m_list.m_bShowSelAlways = true;
    m_list.m_bSortOnClick = true;
    m_list.m_bHeadingsWhole = true;  // the widths below suit English; other headings are longer
    m_list.m_nRowHeight = 22;
    m_columns = ColumnsOfKind(m_nKind);
    m_list.m_cellText = [](const CObject* pObject, int nId) {
        const auto* pRecord = dynamic_cast<const CRokObject*>(pObject);
        return pRecord ? ColumnText(*pRecord, nId) : std::string();
    };
    // The list passes a column's position, and CompareColumn finds its id in m_columns; that is
    // why this function needs the page, while the cell text above does not.
    m_list.m_compareColumn = [this](const CObject* a, const CObject* b, int nColumn) {
        return CompareColumn(a, b, nColumn);
    };
    // Each row starts with the picture of its kind (a subject's own picture when it has one);
    // a teacher's row also shows the teacher's colour beside it.
    static const char* const kRowPictures[] = {"subject", "class", "room", "teacher"};
    // The kind's value is the index into kRowPictures, so the names there must stand in the order
    // of the kinds' values. The test keeps any kind outside the four from being used as an index.
    if (m_nKind >= kPuxPageSubjects && m_nKind <= kPuxPageTeachers) {
        m_list.SetSmallImageSize(m_nKind == kPuxPageTeachers ? 34 : 20, 20);
        m_list.SetBackgroundPicture(ResolveSkinImage(kRowPictures[m_nKind], 16));
    }
    m_list.RemoveAllColumns();
    // The name column grows to the longest name (a long teacher's name is never cut); the
    // other columns keep their widths.
    m_list.m_bAutoSizeTakesRoom = false;
    for (int c = 0; c < static_cast<int>(m_columns.size()); ++c) {
        m_list.AddColumn(m_columns[c].nId, m_columns[c].pszHeading, ReportCellText, c == 0, m_columns[c].nWidth);
        // The heading is read back from the list and loses its closing colons, so a text such as
        // "Name:" heads the column as "Name".
        std::string heading = m_list.GetColumnHeading(c);
        while (!heading.empty() && heading.back() == ':') heading.pop_back();
        m_list.SetColumnHeading(c, heading);
        if (m_columns[c].nId == kTimeOffColumn) m_list.m_nTimeOffColumn = c;
    }
    // The keys of this list come back from the document (each list keeps its own).
    if (const CPuxDoc* pDoc = GetDocument(); pDoc && SortSlotOfKind(m_nKind) >= 0)
        m_list.m_sortKeys = pDoc->m_SortOrders[static_cast<std::size_t>(SortSlotOfKind(m_nKind))];
    // Until this is set, FillList, RefreshRows and UpdateSelectionButtons return at once, so an
    // early call cannot reach a list that has no columns yet.
    m_bListSetUp = true;
    ShowSortButtons();
    FillList();
    // UpdateSelectionButtons touches the buttons only when the state differs from this flag.
    // Setting it to true makes the next call grey them when no row is selected, whatever the flag
    // held before.
    m_bButtonsEnabled = true;
    UpdateSelectionButtons();
}

// The records in the year's own order, which is what the list shows when it has no sort keys.
// Empty without a year or for another kind.
std::vector<CObject*> CPuxPage::CollectRecords() const {
    std::vector<CObject*> records;
    const CRok* pRok = GetRok();
    if (!pRok) return records;
    switch (m_nKind) {
    case kPuxPageSubjects: CollectFrom(pRok->m_lstPredmety, records); break;
    case kPuxPageClasses: CollectFrom(pRok->m_lstTriedy, records); break;
    case kPuxPageRooms: CollectFrom(pRok->m_lstUcebne, records); break;
    case kPuxPageTeachers: CollectFrom(pRok->m_lstUcitelia, records); break;
    default: break;
    }
    return records;
}

// Reads the records from the year again and selects pSelect if it is among them. pSelect is only
// compared as an address and never looked into. With no pSelect the sheet's m_pPreselect is used,
// and cleared so that it works once; a call that names a record leaves it waiting for a later one.
void CPuxPage::FillList(const CObject* pSelect) {
    if (!m_bListSetUp) return;
    CPuxSheet* pSheet = GetPuxSheet();
    if (!pSelect && pSheet && pSheet->m_pPreselect) {
        pSelect = pSheet->m_pPreselect;
        pSheet->m_pPreselect = nullptr;
    }
    m_list.RemoveAllRows();
    // The order the user chose by a heading click holds after every change.
    m_list.AddRows(CollectRecords());
    for (int i = 0; pSelect && i < m_list.GetItemCount(); ++i)
        if (m_list.GetItemData(i) == pSelect) {
            m_list.SelectItems({i});
            m_list.EnsureVisible(i);
        }
    m_list.Invalidate();
    UpdateSelectionButtons();
}

// Renews the rows already there. The records are not collected again, so after an add, a delete or
// a move FillList is the one to call.
void CPuxPage::RefreshRows() {
    if (!m_bListSetUp) return;
    m_list.RefreshAllRows();
    m_list.Invalidate();
}

// Brings the buttons in line with the selection and the year. The buttons that only need a
// selection are switched when that state changes, with m_bButtonsEnabled remembering the last one;
// up, down and the rooms' buttons depend on the year as well and are worked out on each call.
void CPuxPage::UpdateSelectionButtons() {
    if (!m_bListSetUp) return;
    const std::vector<int> selected = m_list.GetSelectedItems();
    const bool bSelected = !selected.empty();
    const auto enable = [this](int nId, bool bEnable) {
        if (CDialogControl* p = GetDlgItem(nId)) p->EnableWindow(bEnable);
    };
    if (bSelected != m_bButtonsEnabled) {
        m_bButtonsEnabled = bSelected;
        for (int nId : {IDC_RECORDLIST_CONSTRAINTS, IDC_RECORDLIST_EDIT, IDC_RECORDLIST_DELETE, IDC_RECORDLIST_TIMEOFF,
                        IDC_RECORDLIST_LESSONS})
            enable(nId, bSelected);
        if (m_nKind == kPuxPageClasses) enable(IDC_RECORDLIST_DIVISIONS, bSelected);
    }
    // Up and down move the selected record in the year's order: grey without one, and at the
    // end they would move it past.
    int nAt = -1, nCount = 0;
    if (CRok* pRok = GetRok(); pRok && bSelected)
        if (CFastObList* pList = YearListOfKind(*pRok, m_nKind)) {
            // The place is looked up in the year's list, not taken from the row number, because in
            // a sorted list the two differ. With several rows selected the first one counts, the
            // same one SelectedRecord gives to OnMove.
            nAt = pList->Find(m_list.GetItemData(selected.front()));
            nCount = pList->GetCount();
        }
    // Of three records the one at 0 can only go down and the one at 2 only up. With nothing
    // selected nAt stays -1 and both are grey.
    enable(IDC_RECORDLIST_UP, nAt > 0);
    enable(IDC_RECORDLIST_DOWN, nAt >= 0 && nAt + 1 < nCount);
    // The rooms' own buttons need rooms to remove and classes to make rooms for.
    if (m_nKind == kPuxPageRooms)
        if (const CRok* pRok = GetRok()) {
            enable(IDC_RECORDLIST_REMOVE_ROOMS, !pRok->m_lstUcebne.IsEmpty());
            enable(IDC_RECORDLIST_CLASS_ROOMS, !pRok->m_lstTriedy.IsEmpty());
        }
}

// Shows one of two button pairs. Up and down change the year's order, which a sorted list does not
// show, so with sort keys set they give way to the buttons that keep or drop the sort. To be
// called whenever m_sortKeys becomes empty or stops being so.
void CPuxPage::ShowSortButtons() {
    const bool bSorted = !m_list.m_sortKeys.empty();
    for (int nId : {IDC_RECORDLIST_UP, IDC_RECORDLIST_DOWN})
        if (CDialogControl* p = GetDlgItem(nId)) p->ShowWindow(bSorted ? SW_HIDE : SW_SHOW);
    for (int nId : {IDC_RECORDLIST_LOCK_SORT, IDC_RECORDLIST_CANCEL_SORT})
        if (CDialogControl* p = GetDlgItem(nId)) p->ShowWindow(bSorted ? SW_SHOW : SW_HIDE);
}

// The first selected row's record. With none it tells the user itself, so a caller only has to
// return on null and must not show a second message.
CObject* CPuxPage::SelectedRecord() {
    const std::vector<int> selected = m_list.GetSelectedItems();
    CObject* pRecord = selected.empty() ? nullptr : m_list.GetItemData(selected.front());
    if (!pRecord) MessageBoxId(62447, MB_OK);
    return pRecord;
}

bool CPuxPage::OnExport() {
    std::string name = "list";
    switch (m_nKind) {
    case kPuxPageTeachers: name = TranslateText("#1048"); break;
    case kPuxPageClasses: name = TranslateText("#1035"); break;
    case kPuxPageSubjects: name = TranslateText("#1011"); break;
    case kPuxPageRooms: name = TranslateText("#1092"); break;
    default: break;
    }
    return m_list.ExportToFile(TrimTrailingPunctuation(name));
}

// A new record is attached to the year before its dialog opens, but enters the year's list only
// after OK. Until the Add call it belongs to this method, so any other answer must delete it;
// after that the year holds it and it must not be deleted here.
void CPuxPage::OnAdd() {
    CRok* pRok = GetRok();
    if (!pRok) return;
    CPuxDoc* pDoc = GetDocument();
    if (m_nKind == kPuxPageTeachers) {
        auto* pUcitel = new CUcitel;
        pUcitel->AttachOwner(pRok);
        if (pRok->m_pDefNastavenie) pUcitel->m_rgbColor = pRok->m_pDefNastavenie->PickUnusedColour(pUcitel);
        CUcitelDlg dlg(pUcitel, nullptr, this);
        if (dlg.DoModal() != IDOK) {
            delete pUcitel;
            return;
        }
        pRok->AddUcitel(pUcitel);
        if (pDoc) pDoc->CountAction(PositionsRecord::NewTeacher);
        NoteChanged();
        FillList(pUcitel);
        // The new teacher's lessons are written at once.
        EditRecordLessons(pUcitel, this);
        // Filled a second time because the lessons just written can change the teacher's figures,
        // and with them the row's place in a sorted list. NoteChanged has already run for the add,
        // so the result of EditRecordLessons is not needed.
        FillList(pUcitel);
    }
    if (m_nKind == kPuxPageSubjects) {
        auto* pPredmet = new CPredmet;
        pPredmet->AttachToRok(pRok);
        CPredmetDlg dlg(pPredmet, this);
        if (dlg.DoModal() != IDOK) {
            delete pPredmet;
            return;
        }
        pRok->AddPredmet(pPredmet);
        NoteChanged();
        FillList(pPredmet);
    }
    if (m_nKind == kPuxPageClasses) {
        auto* pTrieda = new CTrieda;
        pTrieda->AttachToRok(pRok);
        pTrieda->CreateDefaultSkupina(true);
        pTrieda->PickDefaultColour();
        CTriedaDlg dlg(pTrieda, this);
        if (dlg.DoModal() != IDOK) {
            delete pTrieda;  // with the entire-class group it made
            return;
        }
        pRok->AddTrieda(pTrieda, true);
        if (pDoc) pDoc->CountAction(PositionsRecord::NewClass);
        NoteChanged();
        FillList(pTrieda);
    }
    if (m_nKind == kPuxPageRooms) {
        auto* pUcebna = new CUcebna;
        pUcebna->AttachToRok(pRok);
        CUcebnaDlg dlg(pUcebna, this);
        if (dlg.DoModal() != IDOK) {
            delete pUcebna;
            return;
        }
        pRok->AddUcebna(pUcebna);
        pRok->EnsureDefaultPohlad();
        // Comes after AddUcebna, so that the caches are built from a list that already holds the
        // new room.
        pRok->RebuildUcebnaCaches();
        NoteChanged();
        FillList(pUcebna);
    }
}

// The dialogs work on the record in the year itself, not on a new one as in OnAdd. The type of the
// record chooses the dialog, and only OK counts as a change.
void CPuxPage::OnEdit() {
    CObject* pRecord = SelectedRecord();
    if (!pRecord) return;
    if (auto* pUcitel = dynamic_cast<CUcitel*>(pRecord)) {
        CUcitelDlg dlg(pUcitel, nullptr, this);
        if (dlg.DoModal() == IDOK) NoteChanged();
    }
    if (auto* pPredmet = dynamic_cast<CPredmet*>(pRecord)) {
        CPredmetDlg dlg(pPredmet, this);
        if (dlg.DoModal() == IDOK) NoteChanged();
    }
    if (auto* pUcebna = dynamic_cast<CUcebna*>(pRecord)) {
        CUcebnaDlg dlg(pUcebna, this);
        if (dlg.DoModal() == IDOK) NoteChanged();
        if (CRok* pRok = GetRok()) pRok->RebuildUcebnaCaches();
    }
    if (auto* pTrieda = dynamic_cast<CTrieda*>(pRecord)) {
        CTriedaDlg dlg(pTrieda, this);
        if (dlg.DoModal() == IDOK) NoteChanged();
    }
    // Also after Cancel: the list is filled again with the same record selected, so it stays in
    // view even if a changed name moved it to another place in the sort.
    FillList(pRecord);
}

// True when the document's selector is now showing this very record. The mode must match the
// record's kind and the selector's list must contain it, so a teacher is not held back while the
// selector shows rooms. OnDelete refuses such a record.
bool CPuxPage::ShownBySelector(const CObject* pRecord) const {
    const CPuxDoc* pDoc = GetDocument();
    if (!pDoc || !pRecord) return false;
    const CRadSelector& selector = pDoc->m_Selector;
    const CObList* pList = selector.GetListByMode();
    return pList && selector.m_nMode == CRadSelector::GetModeOfRecord(pRecord) && pList->Contains(pRecord);
}

// Empties the selector when it is in mode 3, the one for rooms, and lets the views know. It is
// called before rooms are removed or made in bulk, because the selector holds pointers to records
// and would keep those of deleted rooms. OnDelete takes the other way and refuses a shown record.
void CPuxPage::ResetRoomSelector() {
    CPuxDoc* pDoc = GetDocument();
    if (!pDoc || pDoc->m_Selector.m_nMode != 3) return;
    pDoc->m_Selector.Clear(false);
    pDoc->UpdateAllViews(15);
}

// Asks the question for a single record. Subjects and classes also offer Cancel, but only Yes
// gives true, so No and Cancel have the same effect.
bool CPuxPage::AskDeleteOne(const CObject* pRecord) const {
    if (dynamic_cast<const CUcitel*>(pRecord))
        return tyvBox(TranslateText("#1637"), "", MB_YESNO | MB_ICONQUESTION) == IDYES;
    if (dynamic_cast<const CUcebna*>(pRecord))
        return tyvBox(TranslateText("#1724"), "", MB_YESNO | MB_ICONQUESTION) == IDYES;
    const char* pszQuestion = dynamic_cast<const CPredmet*>(pRecord) ? "#1632" : "#1634";
    return tyvBox(TranslateText(pszQuestion), "", MB_YESNOCANCEL | MB_ICONQUESTION) == IDYES;
}

// Asks before deleting a subject that more than one student has requested; anything else passes
// without a question. The names are counted, not the requests: two requests of one student give
// one name and no question, while a request from a second student brings up the question with both
// names, parted by a comma.
bool CPuxPage::AskDeleteRequests(const CObject* pRecord) const {
    const auto* pPredmet = dynamic_cast<const CPredmet*>(pRecord);
    const CRok* pRok = GetRok();
    if (!pPredmet || !pRok) return true;
    std::vector<std::string> students;
    for (const CZiakPredmet* pRequest : pRok->m_lstZiakPredmety)
        if (pRequest->m_pPredmet == pPredmet && pRequest->m_pZiak) {
            const std::string name = pRequest->m_pZiak->GetName();
            if (std::find(students.begin(), students.end(), name) == students.end()) students.push_back(name);
        }
    if (students.size() <= 1) return true;
    std::string names;
    for (const std::string& name : students) names += (names.empty() ? "" : ",") + name;
    const std::string text = TranslateText("#3610") + ":\r\n\r\n" + names + "\r\n\r\n" + TranslateText("#3609") +
                             "\r\n\r\n" + pPredmet->GetName();
    return tyvBox(text, "", MB_YESNOCANCEL | MB_ICONQUESTION) == IDYES;
}

// The selection is copied before anything is deleted. For each record the order is: the question
// about requests, the refusal of a record the selector shows, then, for a single row only, its
// kind's question; several rows were covered by one question before the loop. With three rows
// selected and the second one refused, the first is gone and the third is not tried.
void CPuxPage::OnDelete() {
    const std::vector<CObject*> records = m_list.GetSelectedObjects();
    CRok* pRok = GetRok();
    if (records.empty()) {
        MessageBoxId(62447, MB_OK);
        return;
    }
    if (!pRok) return;
    // Several rows: one question for them all; one row: its kind's question below.
    if (records.size() > 1 && tyvBox(WithArgument("#6806", std::to_string(records.size())), "",
                                     MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES)
        return;
    bool bDeleted = false;
    for (CObject* pRecord : records) {
        // The kind is found while the record still lives, since a cast cannot be made on a deleted
        // one. The pointers also choose the refusal text and the delete call below.
        auto* pUcitel = dynamic_cast<CUcitel*>(pRecord);
        auto* pPredmet = dynamic_cast<CPredmet*>(pRecord);
        auto* pTrieda = dynamic_cast<CTrieda*>(pRecord);
        auto* pUcebna = dynamic_cast<CUcebna*>(pRecord);
        if (!pUcitel && !pPredmet && !pTrieda && !pUcebna) continue;
        // A refusal or any answer but Yes ends the delete; the records deleted before it stay deleted.
        if (!AskDeleteRequests(pRecord)) break;
        if (ShownBySelector(pRecord)) {
            const char* pszRefusal = pUcitel ? "#6803" : pPredmet ? "#6804" : pTrieda ? "#6802" : "#6805";
            // The static_cast holds because a record that is none of the four kinds was skipped
            // above.
            tyvBox(WithArgument(pszRefusal, static_cast<CRokObject*>(pRecord)->GetName()), "", MB_OK | MB_ICONERROR);
            break;
        }
        if (records.size() == 1 && !AskDeleteOne(pRecord)) break;
        // The record is gone after this: nothing below may look at it.
        if (pUcitel) {
            pRok->DeleteUcitel(pUcitel);
        } else if (pPredmet) {
            pRok->DeletePredmet(pPredmet);
        } else if (pTrieda) {
            pRok->DeleteTrieda(pTrieda);
        } else {
            // The room leaves the cards, lessons, subjects, classes and duties that named it.
            pRok->DeleteUcebna(pUcebna);
        }
        bDeleted = true;
        // The views drop what they hold of a deleted record at once: they keep painting while
        // the wizard stays open.
        if (CPuxDoc* pDoc = GetDocument()) pDoc->UpdateAllViews(12);
    }
    // Once after the loop, not for each room; it also runs when the loop ended early, as some
    // rooms may be gone by then.
    if (m_nKind == kPuxPageRooms) pRok->RebuildUcebnaCaches();
    if (bDeleted) NoteChanged();
    // No record is named here: those that were selected may no longer exist.
    FillList();
}

// Works like OnEdit, one dialog for each kind, but IDOK alone does not decide: some of these
// dialogs write before they are closed, so their own flags are asked as well and a Cancel can
// still count as a change.
void CPuxPage::OnConstraints() {
    CObject* pRecord = SelectedRecord();
    if (!pRecord) return;
    if (auto* pUcitel = dynamic_cast<CUcitel*>(pRecord)) {
        // A copy to other teachers writes into them whatever the result.
        CUcitelDetailyDlg dlg(pUcitel, this);
        if (dlg.DoModal() == IDOK || dlg.OtherTeachersChanged()) NoteChanged();
    }
    if (auto* pPredmet = dynamic_cast<CPredmet*>(pRecord)) {
        CPredmetDetailsDlg dlg(pPredmet, this);
        if (dlg.DoModal() == IDOK) NoteChanged();
    }
    if (auto* pUcebna = dynamic_cast<CUcebna*>(pRecord)) {
        CUcebnaDetailsDlg dlg(pUcebna, this);
        if (dlg.DoModal() == IDOK) NoteChanged();
        if (CRok* pRok = GetRok()) pRok->RebuildUcebnaCaches();
    }
    if (auto* pTrieda = dynamic_cast<CTrieda*>(pRecord)) {
        // The details and the advanced settings write into the class whatever the result,
        // and may change other classes too.
        CTriedaDetailyDlg dlg(pTrieda, this);
        if (dlg.DoModal() == IDOK || dlg.OtherClassesChanged() || dlg.AdvancedOpened() || dlg.PositionsChanged())
            NoteChanged();
    }
    FillList(pRecord);
}

// The answer of the dialog is not looked at; Changed() alone tells whether there is something to
// note. A null from the cast means that nothing was selected, and SelectedRecord has then told the
// user, or that the record is no class.
void CPuxPage::OnDivisions() {
    auto* pTrieda = dynamic_cast<CTrieda*>(SelectedRecord());
    if (!pTrieda) return;
    CDeleniaDefDlg dlg(pTrieda, this);
    dlg.DoModal();
    if (dlg.Changed()) NoteChanged();
    FillList(pTrieda);
}

// The sheet, the room caches and the views hear of it only when something changed; the list is
// filled again in either case, with the record still selected.
void CPuxPage::OnTimeOff() {
    CObject* pRecord = SelectedRecord();
    if (!pRecord) return;
    if (EditRecordTimeOff(pRecord, this)) {
        NoteChanged();
        if (m_nKind == kPuxPageRooms)
            if (CRok* pRok = GetRok()) pRok->RebuildUcebnaCaches();
        if (CPuxDoc* pDoc = GetDocument()) pDoc->UpdateAllViews(0);
    }
    FillList(pRecord);
}

void CPuxPage::OnLessons() {
    CObject* pRecord = SelectedRecord();
    if (!pRecord) return;
    if (EditRecordLessons(pRecord, this)) NoteChanged();
    FillList(pRecord);
}

// Swaps the selected record with the one nStep places away in the year's list. With -1 a record at
// 2 goes to 1 and the one at 1 goes to 2; a step larger than one would swap the two ends and not
// shift the records between them.
void CPuxPage::OnMove(int nStep) {
    CObject* pRecord = SelectedRecord();
    CRok* pRok = GetRok();
    if (!pRecord || !pRok) return;
    CFastObList* pList = YearListOfKind(*pRok, m_nKind);
    if (!pList) return;
    const int nAt = pList->Find(pRecord);
    const int nTo = nAt + nStep;
    // The first row up, the last row down: nothing.
    if (nAt < 0 || nTo < 0 || nTo >= pList->GetCount()) return;
    // Read before the first SetAt, which overwrites that place; otherwise the neighbour would be
    // lost and the moved record would stand in the list twice.
    CObject* pOther = pList->GetAt(nTo);
    pList->SetAt(nTo, pRecord);
    pList->SetAt(nAt, pOther);
    NoteChanged();
    FillList(pRecord);
}

// Goes back to the year's own order. The keys are cleared before the fill so that the rows come in
// unsorted, and the document's copy is cleared too, or SetupRecordPage would bring the old sort
// back the next time the page is set up.
void CPuxPage::OnCancelSort() {
    m_list.m_sortKeys.clear();
    FillList();
    if (CPuxDoc* pDoc = GetDocument(); pDoc && SortSlotOfKind(m_nKind) >= 0)
        pDoc->SetListSortOrder({}, SortSlotOfKind(m_nKind));
    ShowSortButtons();
}

// Makes the sorted order the year's own by writing the rows over the list, place by place.
void CPuxPage::OnLockSort() {
    CRok* pRok = GetRok();
    CFastObList* pList = pRok ? YearListOfKind(*pRok, m_nKind) : nullptr;
    // Every place must be overwritten. With ten records and nine rows the last place would keep
    // its old record, which could then stand in the list twice while another one dropped out.
    if (!pList || pList->GetCount() != m_list.GetItemCount()) return;
    // The rows hold every record of the list, in the sorted order.
    for (int i = 0; i < m_list.GetItemCount(); ++i) pList->SetAt(i, m_list.GetItemData(i));
    // Only after the rows are written: this fills the list again from the year, and done earlier
    // it would bring back the old order before it could be replaced. Now the rows look the same as
    // before, without sort keys.
    OnCancelSort();
    NoteChanged();
}

void CPuxPage::OnRemoveAllRooms() {
    CRok* pRok = GetRok();
    if (!pRok) return;
    if (tyvBox(TranslateText("#2718"), "", MB_YESNO | MB_ICONQUESTION) == IDYES && !pRok->m_lstUcebne.IsEmpty()) {
        // The selector lets go of the rooms before the first one is deleted. The loop below takes
        // the first room until none is left, so it relies on DeleteUcebna removing the room from
        // m_lstUcebne.
        ResetRoomSelector();
        while (!pRok->m_lstUcebne.IsEmpty()) pRok->DeleteUcebna(pRok->m_lstUcebne.GetAt(0));
        pRok->RebuildUcebnaCaches();
        NoteChanged();
        FillList();
    }
    if (CPuxDoc* pDoc = GetDocument()) pDoc->UpdateAllViews(12);
}

// Needs at least one class and says so if there is none; when rooms exist already, it goes on only
// after a Yes. The selector is reset before the rooms change, and the caches and the list are
// renewed after it.
void CPuxPage::OnCreateClassRooms() {
    CRok* pRok = GetRok();
    if (!pRok) return;
    if (pRok->m_lstTriedy.IsEmpty()) {
        tyvBox(TranslateText("#6808"), "", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!pRok->m_lstUcebne.IsEmpty() && tyvBox(LoadTranslatedString(62572), "", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    ResetRoomSelector();
    pRok->CreateClassRooms();
    pRok->EnsureDefaultPohlad();
    pRok->RebuildUcebnaCaches();
    NoteChanged();
    FillList();
    if (CPuxDoc* pDoc = GetDocument()) pDoc->UpdateAllViews(12);
}

// Compares by the sort keys in turn: the first column that tells the two apart decides, and 0
// means that none does. A key is the column's position, with kDecreasing added for the falling
// order, so kDecreasing + 2 is column 2 with the result turned round.
int CPuxPage::Compare(const CObject* a, const CObject* b) const {
    for (int nKey : m_list.m_sortKeys) {
        const int nColumn = nKey % CListCtrlEx::kDecreasing;
        const int r = CompareColumn(a, b, nColumn);
        if (r != 0) return nKey >= CListCtrlEx::kDecreasing ? -r : r;
    }
    return 0;
}

// Compares two records by one column, given by its position; negative means that a comes first.
// Something that is no record, or a position outside the columns, counts as equal, which leaves
// the decision to the next key.
int CPuxPage::CompareColumn(const CObject* a, const CObject* b, int nColumn) const {
    const auto* pA = dynamic_cast<const CRokObject*>(a);
    const auto* pB = dynamic_cast<const CRokObject*>(b);
    if (!pA || !pB || nColumn < 0 || nColumn >= static_cast<int>(m_columns.size())) return 0;
    const int nId = m_columns[static_cast<std::size_t>(nColumn)].nId;
    // The text comparison gives 2 for equal; taking 2 away makes that the 0 which Compare expects,
    // with less and greater on either side of it. The default case below does the same.
    const auto natural = [](const std::string& x, const std::string& y) { return CompareNatural(x, y) - 2; };
    // Compares figure by figure, the first difference deciding: "9" comes before "12", which plain
    // text would turn round, and "12/3" before "12/3.5". When one text runs out first it is the
    // smaller, so "12" comes before "12/1".
    const auto figures = [&] {
        const std::vector<double> x = TextFigures(ColumnText(*pA, nId));
        const std::vector<double> y = TextFigures(ColumnText(*pB, nId));
        return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end())   ? -1
               : std::lexicographical_compare(y.begin(), y.end(), x.begin(), x.end()) ? 1
                                                                                      : 0;
    };
    switch (nId) {
    case 1: return natural(pA->GetName(), pB->GetName());
    case 2: return natural(pA->GetShortName(), pB->GetShortName());
    case kTimeOffColumn: return 0;
    case kCapacityColumn: return Sign(CapacityOf(a), CapacityOf(b));
    case 27002: {
        // The larger contract first; contracts less than one period apart count as equal (the
        // order before stays). An unset contract counts as none.
        const auto contract = [](const CObject* p) {
            // The cast needs no test, as this column exists only on the teachers' page, whose rows
            // are all teachers.
            const double d = static_cast<const CUcitel*>(p)->m_dContract;
            return d == kUnsetDecimal ? 0.0 : d;
        };
        // b minus a puts the larger first: 22.5 for a against 20 for b gives -2.5, cut to -2, so a
        // leads. 22.5 against 22 gives -0.5, which is cut to 0.
        return static_cast<int>(contract(b) - contract(a));
    }
    case 20108:  // the stricter distribution first
        // b is passed before a to turn the order round: level 3 for a against level 1 for b gives
        // Sign(1, 3), which is -1, so a comes first.
        return Sign(static_cast<const CPredmet*>(b)->m_nDistributionLevel,
                    static_cast<const CPredmet*>(a)->m_nDistributionLevel);
    // The counts and workloads: by their figures, the smaller first.
    case 27003:
    case 27004:
    case 22003:
    case 22007:
    case 20000:
    case 20002: return figures();
    // The lists of names and the other texts: in the language's order.
    default: return CompareTextLocale(ColumnText(*pA, nId), ColumnText(*pB, nId)) - 2;
    }
}
