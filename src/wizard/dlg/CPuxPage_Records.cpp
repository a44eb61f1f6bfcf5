// The record-list machinery of the wizard's pages: the list of one kind of the school year's
// records, the buttons that add, edit and delete them and open their constraints, time off
// and lessons, the order (moved by hand, or sorted by the headings and kept), and the export.

#include <algorithm>
#include <string>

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
#include "ui/CPopupMenu.h"
#include "wizard/dlg/CPuxSheet.h"

namespace {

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

const SRecordPageKindInfo* FindRecordPageKind(int nKind) {
    for (const SRecordPageKindInfo& info : kRecordPageKinds)
        if (info.nKind == nKind) return &info;
    return nullptr;
}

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
    if (info.nKind == kPuxPageRooms)
        t.m_controls.push_back({IDC_RECORDLIST_REMOVE_ROOMS, EControlKind::Button, "#6460", "", 0, DCS_SAMEROW});
    t.m_controls.push_back({IDC_RECORDLIST_UP, EControlKind::Button, "#6461"});
    t.m_controls.push_back({IDC_RECORDLIST_DOWN, EControlKind::Button, "#6462", "", 0, DCS_SAMEROW});
    t.m_controls.push_back({IDC_RECORDLIST_LOCK_SORT, EControlKind::Button, "#6463", "", 0, DCS_SAMEROW});
    t.m_controls.push_back({IDC_RECORDLIST_CANCEL_SORT, EControlKind::Button, "#6464", "", 0, DCS_SAMEROW});
    RegisterDialogTemplate(t);
}

template <class T>
void CollectFrom(const CRokList<T>& list, std::vector<CObject*>& out) {
    for (T* p : list) out.push_back(p);
}

CFastObList* YearListOfKind(CRok& rok, int nKind) {
    switch (nKind) {
    case kPuxPageSubjects: return &rok.m_lstPredmety;
    case kPuxPageClasses: return &rok.m_lstTriedy;
    case kPuxPageRooms: return &rok.m_lstUcebne;
    case kPuxPageTeachers: return &rok.m_lstUcitelia;
    default: return nullptr;
    }
}

}  // namespace

void RegisterRecordPageTemplates() {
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

std::string CPuxPage::ColumnText(const CRokObject& record, int nColumnId) {
    if (nColumnId == kTimeOffColumn) return {};
    if (nColumnId == kCapacityColumn) {
        const auto* pUcebna = dynamic_cast<const CUcebna*>(&record);
        return pUcebna && pUcebna->m_nCapacity > 0 ? std::to_string(pUcebna->m_nCapacity) : "-";
    }
    return record.GetColumnText(nColumnId);
}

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
    m_list.RemoveAllColumns();
    for (int c = 0; c < static_cast<int>(m_columns.size()); ++c) {
        m_list.AddColumn(m_columns[c].nId, m_columns[c].pszHeading, ReportCellText, false, m_columns[c].nWidth);
        std::string heading = m_list.GetColumnHeading(c);
        while (!heading.empty() && heading.back() == ':') heading.pop_back();
        m_list.SetColumnHeading(c, heading);
        if (m_columns[c].nId == kTimeOffColumn) m_list.m_nTimeOffColumn = c;
    }
    // The keys of this list come back from the document (each list keeps its own).
    if (const CPuxDoc* pDoc = GetDocument(); pDoc && SortSlotOfKind(m_nKind) >= 0)
        m_list.m_sortKeys = pDoc->m_SortOrders[static_cast<std::size_t>(SortSlotOfKind(m_nKind))];
    m_bListSetUp = true;
    ShowSortButtons();
    FillList();
    m_bButtonsEnabled = true;
    UpdateSelectionButtons();
}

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

void CPuxPage::RefreshRows() {
    if (!m_bListSetUp) return;
    m_list.RefreshAllRows();
    m_list.Invalidate();
}

void CPuxPage::UpdateSelectionButtons() {
    if (!m_bListSetUp) return;
    const bool bSelected = !m_list.GetSelectedItems().empty();
    if (bSelected == m_bButtonsEnabled) return;
    m_bButtonsEnabled = bSelected;
    for (int nId : {IDC_RECORDLIST_CONSTRAINTS, IDC_RECORDLIST_EDIT, IDC_RECORDLIST_DELETE, IDC_RECORDLIST_TIMEOFF,
                    IDC_RECORDLIST_LESSONS})
        if (CDialogControl* p = GetDlgItem(nId)) p->EnableWindow(bSelected);
    if (m_nKind == kPuxPageClasses)
        if (CDialogControl* p = GetDlgItem(IDC_RECORDLIST_DIVISIONS)) p->EnableWindow(bSelected);
}

void CPuxPage::ShowSortButtons() {
    const bool bSorted = !m_list.m_sortKeys.empty();
    for (int nId : {IDC_RECORDLIST_UP, IDC_RECORDLIST_DOWN})
        if (CDialogControl* p = GetDlgItem(nId)) p->ShowWindow(bSorted ? SW_HIDE : SW_SHOW);
    for (int nId : {IDC_RECORDLIST_LOCK_SORT, IDC_RECORDLIST_CANCEL_SORT})
        if (CDialogControl* p = GetDlgItem(nId)) p->ShowWindow(bSorted ? SW_SHOW : SW_HIDE);
}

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
        pRok->RebuildUcebnaCaches();
        NoteChanged();
        FillList(pUcebna);
    }
}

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
    FillList(pRecord);
}

void CPuxPage::OnDelete() {
    CObject* pRecord = SelectedRecord();
    CRok* pRok = GetRok();
    if (!pRecord || !pRok) return;
    auto* pUcitel = dynamic_cast<CUcitel*>(pRecord);
    auto* pPredmet = dynamic_cast<CPredmet*>(pRecord);
    auto* pTrieda = dynamic_cast<CTrieda*>(pRecord);
    auto* pUcebna = dynamic_cast<CUcebna*>(pRecord);
    if (!pUcitel && !pPredmet && !pTrieda && !pUcebna) return;
    const char* pszQuestion = pUcitel ? "#1637" : pPredmet ? "#1632" : pTrieda ? "#1634" : "#1724";
    if (tyvBox(TranslateText(pszQuestion), "", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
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
        pRok->RebuildUcebnaCaches();
    }
    NoteChanged();
    // The views drop what they hold of a deleted record at once: they keep painting while the
    // wizard stays open.
    if (CPuxDoc* pDoc = GetDocument()) pDoc->UpdateAllViews(12);
    FillList();
}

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

void CPuxPage::OnDivisions() {
    auto* pTrieda = dynamic_cast<CTrieda*>(SelectedRecord());
    if (!pTrieda) return;
    CDeleniaDefDlg dlg(pTrieda, this);
    dlg.DoModal();
    if (dlg.Changed()) NoteChanged();
    FillList(pTrieda);
}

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
    CObject* pOther = pList->GetAt(nTo);
    pList->SetAt(nTo, pRecord);
    pList->SetAt(nAt, pOther);
    NoteChanged();
    FillList(pRecord);
}

void CPuxPage::OnCancelSort() {
    m_list.m_sortKeys.clear();
    FillList();
    if (CPuxDoc* pDoc = GetDocument(); pDoc && SortSlotOfKind(m_nKind) >= 0)
        pDoc->SetListSortOrder({}, SortSlotOfKind(m_nKind));
    ShowSortButtons();
}

void CPuxPage::OnLockSort() {
    CRok* pRok = GetRok();
    CFastObList* pList = pRok ? YearListOfKind(*pRok, m_nKind) : nullptr;
    if (!pList || pList->GetCount() != m_list.GetItemCount()) return;
    // The rows hold every record of the list, in the sorted order.
    for (int i = 0; i < m_list.GetItemCount(); ++i) pList->SetAt(i, m_list.GetItemData(i));
    OnCancelSort();
    NoteChanged();
}

void CPuxPage::OnRemoveAllRooms() {
    CRok* pRok = GetRok();
    if (!pRok) return;
    if (tyvBox(TranslateText("#2718"), "", MB_YESNO | MB_ICONQUESTION) == IDYES && !pRok->m_lstUcebne.IsEmpty()) {
        while (!pRok->m_lstUcebne.IsEmpty()) pRok->DeleteUcebna(pRok->m_lstUcebne.GetAt(0));
        pRok->RebuildUcebnaCaches();
        NoteChanged();
        FillList();
    }
    if (CPuxDoc* pDoc = GetDocument()) pDoc->UpdateAllViews(12);
}
