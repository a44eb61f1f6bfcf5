/*
 * Shows all teachers, subjects, classes or rooms of a year in a sortable list and runs the dialogs
 * that add, edit, delete or restrict them. A small table per kind gives the template and caption,
 * and ColumnsOfKind the columns. Each button handler takes the selected record, opens the matching
 * dialog, notes a change in m_bChanged and refills the list, so the rows follow the year. The list
 * holds plain pointers to the year's records, which is why it must be refilled after a deletion.
 * The record and year commands of the document are served here too and share the time-off and
 * lesson functions with the list.
 */
#include "records/dlg/CRecordListDlg.h"

#include <string>

#include "core/StringUtil.h"
#include "document/CPositionsRecord.h"
#include "document/CPuxDoc.h"
#include "lessons/CVztahObject.h"
#include "lessons/dlg/CHodinaDlg.h"
#include "lessons/dlg/CVztahyDlg.h"
#include "model/CRok.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CDefNastavenie.h"
#include "records/CPohlad.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "records/dlg/CBudovyDlg.h"
#include "records/dlg/CDelenieDlg.h"
#include "records/dlg/CMassChangeDlg.h"
#include "records/dlg/CPredmetDetailsDlg.h"
#include "records/dlg/CPredmetDlg.h"
#include "records/dlg/CTriedaDlg.h"
#include "records/dlg/CUcebnaDlg.h"
#include "records/dlg/CUcitelDetailsDlg.h"
#include "records/dlg/CUcitelDlg.h"
#include "records/dlg/CUvazokDlg.h"
#include "records/dlg/CVolnoDlg.h"
#include "records/dlg/CZmazatPuxvrhDlg.h"
#include "students/CCourseGroup.h"
#include "students/dlg/CCourseGroupsDlg.h"
#include "students/dlg/CStudentSections.h"
#include "students/dlg/CStudentsDlg.h"
#include "ui/CPopupMenu.h"
#include "views/dlg/CPohladyDefinujDlg.h"

IMPLEMENT_DYNAMIC(CRecordListDlg, CMLDialog)

namespace {

// One row per kind of list. The constructor, TemplateOfKind and the template registration all read
// it, so a new kind starts with a row here.
struct SRecordListKindInfo {
    int nKind;
    int nTemplate;
    const char* pszCaption;
    bool bConstraints;  ///< the kind has a constraints dialog
};

constexpr SRecordListKindInfo kRecordListKinds[] = {
    {RecordListSubjects, IDD_RECORDLIST_SUBJECTS, "#1021", true},
    {RecordListRooms, IDD_RECORDLIST_ROOMS, "#1085", true},
    {RecordListTeachers, IDD_RECORDLIST_TEACHERS, "#1038", true},
    {RecordListClasses, IDD_RECORDLIST_CLASSES, "#1026", true},
};

// Gives null for a kind without a row; callers use that to detect an unsupported kind.
const SRecordListKindInfo* FindRecordListKind(int nKind) {
    for (const SRecordListKindInfo& info : kRecordListKinds)
        if (info.nKind == nKind) return &info;
    return nullptr;
}

// Builds the same set of buttons for every kind and hides those that do not apply: divisions are
// visible for classes only, constraints where the table allows them. OK is the only closing
// button, because by then every addition, edit and deletion is already in the year.
void RegisterRecordListTemplate(const SRecordListKindInfo& info) {
    CDialogTemplate t;
    t.m_nId = info.nTemplate;
    t.m_strCaption = info.pszCaption;
    t.m_controls = {
        {IDC_RECORDLIST_LIST, EControlKind::OwnerDraw, "", "", 0, 0, {}, CRect(0, 0, 620, 340)},
        {IDC_RECORDLIST_ADD, EControlKind::Button, "#1401"},
        {IDC_RECORDLIST_EDIT, EControlKind::Button, "#1017"},
        {IDC_RECORDLIST_DELETE, EControlKind::Button, "#3793"},
        {IDC_RECORDLIST_CONSTRAINTS, EControlKind::Button, "#3071", "", 0, info.bConstraints ? 0u : DCS_HIDDEN},
        {IDC_RECORDLIST_DIVISIONS, EControlKind::Button, "#1031", "", 0,
         info.nKind == RecordListClasses ? 0u : DCS_HIDDEN},
        {IDC_RECORDLIST_TIMEOFF, EControlKind::Button, "#1118"},
        {IDC_RECORDLIST_LESSONS, EControlKind::Button, "#1032"},
        {IDOK, EControlKind::Button, "#1200", "", 0, DCS_DEFAULT},
    };
    RegisterDialogTemplate(t);
}

/// The views drop what they hold of a deleted record at once: they keep painting while the
/// list stays open.
void RecordListForgetDeleted(CPuxDoc* pDoc) {
    // A list opened without a document has no views to tell.
    if (pDoc) pDoc->UpdateAllViews(12);
}

}  // namespace

// The year is taken from the document once, here; without a document it is null and the list stays
// empty. For an unknown kind the base class gets template id 0 and nothing is registered, so
// callers should test TemplateOfKind first, as EditRecordList does.
CRecordListDlg::CRecordListDlg(CPuxDoc* pDoc, int nKind, CWnd* pParent)
    : CMLDialog(TemplateOfKind(nKind), pParent), m_pDoc(pDoc), m_pRok(pDoc ? pDoc->m_pRok : nullptr), m_nKind(nKind) {
    if (const SRecordListKindInfo* pInfo = FindRecordListKind(nKind)) RegisterRecordListTemplate(*pInfo);
    OnCommandHandler(IDC_RECORDLIST_ADD, BN_CLICKED, [this] { OnAdd(); });
    OnCommandHandler(IDC_RECORDLIST_EDIT, BN_CLICKED, [this] { OnEdit(); });
    OnCommandHandler(IDC_RECORDLIST_DELETE, BN_CLICKED, [this] { OnDelete(); });
    OnCommandHandler(IDC_RECORDLIST_CONSTRAINTS, BN_CLICKED, [this] { OnConstraints(); });
    OnCommandHandler(IDC_RECORDLIST_DIVISIONS, BN_CLICKED, [this] { OnDivisions(); });
    OnCommandHandler(IDC_RECORDLIST_TIMEOFF, BN_CLICKED, [this] { OnTimeOff(); });
    OnCommandHandler(IDC_RECORDLIST_LESSONS, BN_CLICKED, [this] { OnLessons(); });
    // A double click beside the rows reports a negative item and is ignored; without the test
    // OnEdit would answer it with the message about a missing selection.
    OnCommandHandler(IDC_RECORDLIST_LIST, NM_DBLCLK, [this] {
        if (m_list.GetNotifyItem() >= 0) OnEdit();
    });
    // The menu opens at the top left corner of the list, not at the pointer. The corner is
    // converted to screen coordinates for Track, and a menu closed without a choice returns null.
    OnCommandHandler(IDC_RECORDLIST_LIST, NM_RCLICK, [this] {
        CPopupMenu menu;
        menu.AddCommand(1, "#2672");
        const CRect rect = GetDlgItem(IDC_RECORDLIST_LIST)->GetWindowRect();
        CPoint screen(rect.left, rect.top);
        ClientToScreen(screen);
        const CPopupMenuItem* pChosen = menu.Track(this, screen.x, screen.y);
        if (pChosen && pChosen->m_nValue == 1) OnExport();
    });
}

// Zero stands for an unknown kind, so no row of the table may use 0 as its template id.
int CRecordListDlg::TemplateOfKind(int nKind) {
    const SRecordListKindInfo* pInfo = FindRecordListKind(nKind);
    return pInfo ? pInfo->nTemplate : 0;
}

// Every kind starts with columns 1 and 2 and ends with the time-off column; the kind's own columns
// go between. Rooms thus get four columns and teachers eight. The ids are what ColumnText receives
// later, and OnExport reads the first heading, so the first column must stay.
std::vector<CRecordListDlg::SColumn> CRecordListDlg::ColumnsOfKind(int nKind) {
    // Each column is wide enough for its heading; the list scrolls across when they outgrow it.
    std::vector<SColumn> columns{{1, "#1635", 140}, {2, "#1647", 60}};
    switch (nKind) {
    case RecordListTeachers:
        columns.insert(columns.end(), {{27000, "#1053", 150},
                                       {27001, "#1052", 135},
                                       {27002, "#3313", 80},
                                       {27003, "#3314", 115},
                                       {27004, "#3315", 160}});
        break;
    case RecordListClasses:
        columns.insert(columns.end(),
                       {{22005, "#1532", 115}, {22006, "#1067", 125}, {22007, "#1159", 135}, {22003, "#2624", 150}});
        break;
    case RecordListSubjects:
        columns.insert(columns.end(), {{20000, "#3606", 165},
                                       {20002, "#6873", 195},
                                       {20106, "#6874", 165},
                                       {20108, "#3720", 150},
                                       {20111, "#3067", 100}});
        break;
    case RecordListRooms: columns.push_back({kRecordListCapacityColumn, "#3492", 85}); break;
    default: break;
    }
    columns.push_back({kRecordListTimeOffColumn, "#1118", 90});
    return columns;
}

// The time-off column has no text, because OnInitDialog tells the list separately which column
// that is. Capacity is answered here: 30 gives "30", while 0 or a record that is not a room gives
// "-". All other ids are passed to the record.
std::string CRecordListDlg::ColumnText(const CRokObject& record, int nColumnId) {
    if (nColumnId == kRecordListTimeOffColumn) return {};
    if (nColumnId == kRecordListCapacityColumn) {
        const auto* pUcebna = dynamic_cast<const CUcebna*>(&record);
        return pUcebna && pUcebna->m_nCapacity > 0 ? std::to_string(pUcebna->m_nCapacity) : "-";
    }
    return record.GetColumnText(nColumnId);
}

bool CRecordListDlg::OnExport() {
    const SRecordListKindInfo* pInfo = FindRecordListKind(m_nKind);
    // This start value matters only for kinds the switch does not name; each of the four known
    // kinds replaces it with its own translated caption.
    std::string name = pInfo ? TrimTrailingPunctuation(TranslateText(ColumnsOfKind(m_nKind)[0].pszHeading)) : "list";
    switch (m_nKind) {
    case RecordListTeachers: name = TranslateText("#1048"); break;
    case RecordListClasses: name = TranslateText("#1035"); break;
    case RecordListSubjects: name = TranslateText("#1011"); break;
    case RecordListRooms: name = TranslateText("#1092"); break;
    default: break;
    }
    return m_list.ExportToFile(TrimTrailingPunctuation(name));
}

// The list must be attached before it is configured, and its columns must exist before FillList
// adds rows.
bool CRecordListDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    m_list.Attach(this, IDC_RECORDLIST_LIST);
    m_list.m_bShowSelAlways = true;
    m_list.m_bSortOnClick = true;
    m_list.m_bHeadingsWhole = true;  // the widths below suit English; other headings are longer
    m_list.m_nRowHeight = 22;
    m_columns = ColumnsOfKind(m_nKind);
    // The callback captures nothing and finds the text from the row's object alone. An object that
    // is not a year record gives an empty cell.
    m_list.m_cellText = [](const CObject* pObject, int nId) {
        const auto* pRecord = dynamic_cast<const CRokObject*>(pObject);
        return pRecord ? ColumnText(*pRecord, nId) : std::string();
    };
    // The index c serves both m_columns and the list, which works because the columns are added to
    // an empty list in the same order.
    for (int c = 0; c < static_cast<int>(m_columns.size()); ++c) {
        m_list.AddColumn(m_columns[c].nId, m_columns[c].pszHeading, ReportCellText, false, m_columns[c].nWidth);
        // The heading is read back from the list in its final form and loses its closing colons,
        // so "Name:" becomes "Name".
        std::string heading = m_list.GetColumnHeading(c);
        while (!heading.empty() && heading.back() == ':') heading.pop_back();
        m_list.SetColumnHeading(c, heading);
        // The list wants the position of the column here, not its id.
        if (m_columns[c].nId == kRecordListTimeOffColumn) m_list.m_nTimeOffColumn = c;
    }
    FillList(nullptr);
    return true;
}

// Rebuilds all rows from the year and then selects pSelect again if it is given. The rows are
// removed before the year is checked, so a dialog without a year shows an empty list. Each handler
// calls this after its dialog, which also brings new texts into the rows.
void CRecordListDlg::FillList(const CObject* pSelect) {
    m_list.RemoveAllRows();
    if (!m_pRok) return;
    // The year keeps a separate typed list for each kind; the records are gathered under their
    // common base so that the rows can be added in one call.
    std::vector<CObject*> records;
    auto add = [&](CRokObject* pRecord) { records.push_back(pRecord); };
    if (m_nKind == RecordListTeachers)
        for (CUcitel* p : m_pRok->m_lstUcitelia) add(p);
    if (m_nKind == RecordListSubjects)
        for (CPredmet* p : m_pRok->m_lstPredmety) add(p);
    if (m_nKind == RecordListRooms)
        for (CUcebna* p : m_pRok->m_lstUcebne) add(p);
    if (m_nKind == RecordListClasses)
        for (CTrieda* p : m_pRok->m_lstTriedy) add(p);
    // The order the user chose by a heading click holds after every change.
    m_list.AddRows(records);
    // The record is looked up by its pointer, because sorting may have put it at any position. The
    // pointer is only compared, never followed, and null skips the loop.
    for (int i = 0; pSelect && i < m_list.GetItemCount(); ++i)
        if (m_list.GetItemData(i) == pSelect) {
            m_list.SelectItems({i});
            m_list.EnsureVisible(i);
        }
    m_list.Invalidate();
}

// Returns the first selected record, also when several are selected. With no selection it tells
// the user itself, so the callers simply return on null.
CObject* CRecordListDlg::SelectedRecord() {
    const std::vector<int> selected = m_list.GetSelectedItems();
    CObject* pRecord = selected.empty() ? nullptr : m_list.GetItemData(selected.front());
    if (!pRecord) MessageBoxId(62447, MB_OK);
    return pRecord;
}

// Every kind follows the same steps. The new record is tied to the year first, so that its dialog
// can use the year's settings, but it joins the year's list only after OK. Until then this method
// owns it and must delete it on Cancel; afterwards the year has it. The refill then selects the
// new row.
void CRecordListDlg::OnAdd() {
    if (!m_pRok) return;
    if (m_nKind == RecordListTeachers) {
        auto* pUcitel = new CUcitel;
        pUcitel->AttachOwner(m_pRok);
        // The colour is picked before the dialog opens, so the user sees it there and can change
        // it. Without default settings the teacher keeps the colour it was created with.
        if (m_pRok->m_pDefNastavenie) pUcitel->m_rgbColor = m_pRok->m_pDefNastavenie->PickUnusedColour(pUcitel);
        CUcitelDlg dlg(pUcitel, nullptr, this);
        if (dlg.DoModal() != IDOK) {
            delete pUcitel;
            return;
        }
        m_pRok->AddUcitel(pUcitel);
        // Counted after OK only, so a cancelled teacher leaves no trace in the document's
        // counters.
        if (m_pDoc) m_pDoc->CountAction(PositionsRecord::NewTeacher);
        m_bChanged = true;
        FillList(pUcitel);
    }
    if (m_nKind == RecordListSubjects) {
        auto* pPredmet = new CPredmet;
        pPredmet->AttachToRok(m_pRok);
        CPredmetDlg dlg(pPredmet, this);
        if (dlg.DoModal() != IDOK) {
            delete pPredmet;
            return;
        }
        m_pRok->AddPredmet(pPredmet);
        m_bChanged = true;
        FillList(pPredmet);
    }
    if (m_nKind == RecordListClasses) {
        auto* pTrieda = new CTrieda;
        pTrieda->AttachToRok(m_pRok);
        // The class needs its entire-class group and a colour before its dialog is shown.
        pTrieda->CreateDefaultSkupina(true);
        pTrieda->PickDefaultColour();
        CTriedaDlg dlg(pTrieda, this);
        if (dlg.DoModal() != IDOK) {
            delete pTrieda;  // with the entire-class group it made
            return;
        }
        m_pRok->AddTrieda(pTrieda, true);
        if (m_pDoc) m_pDoc->CountAction(PositionsRecord::NewClass);
        m_bChanged = true;
        FillList(pTrieda);
    }
    if (m_nKind == RecordListRooms) {
        auto* pUcebna = new CUcebna;
        pUcebna->AttachToRok(m_pRok);
        CUcebnaDlg dlg(pUcebna, this);
        if (dlg.DoModal() != IDOK) {
            delete pUcebna;
            return;
        }
        m_pRok->AddUcebna(pUcebna);
        // Both calls follow AddUcebna, since the caches can take in the room only once the year's
        // list contains it.
        m_pRok->EnsureDefaultPohlad();
        m_pRok->RebuildUcebnaCaches();
        m_bChanged = true;
        FillList(pUcebna);
    }
}

// The record's type, not m_nKind, chooses the dialog. A change is noted on OK, but the list is
// refilled after Cancel too.
void CRecordListDlg::OnEdit() {
    CObject* pRecord = SelectedRecord();
    if (!pRecord) return;
    if (auto* pUcitel = dynamic_cast<CUcitel*>(pRecord)) {
        CUcitelDlg dlg(pUcitel, nullptr, this);
        if (dlg.DoModal() == IDOK) m_bChanged = true;
    }
    if (auto* pPredmet = dynamic_cast<CPredmet*>(pRecord)) {
        CPredmetDlg dlg(pPredmet, this);
        if (dlg.DoModal() == IDOK) m_bChanged = true;
    }
    if (auto* pUcebna = dynamic_cast<CUcebna*>(pRecord)) {
        CUcebnaDlg dlg(pUcebna, this);
        if (dlg.DoModal() == IDOK) m_bChanged = true;
        // Done whatever the result, as in the other places that open a room dialog.
        if (m_pRok) m_pRok->RebuildUcebnaCaches();
    }
    if (auto* pTrieda = dynamic_cast<CTrieda*>(pRecord)) {
        CTriedaDlg dlg(pTrieda, this);
        if (dlg.DoModal() == IDOK) m_bChanged = true;
    }
    FillList(pRecord);
}

// Works out the type before asking, because it decides both the question and the deletion call.
// Anything but Yes leaves the year untouched.
void CRecordListDlg::OnDelete() {
    CObject* pRecord = SelectedRecord();
    if (!pRecord || !m_pRok) return;
    auto* pUcitel = dynamic_cast<CUcitel*>(pRecord);
    auto* pPredmet = dynamic_cast<CPredmet*>(pRecord);
    auto* pTrieda = dynamic_cast<CTrieda*>(pRecord);
    auto* pUcebna = dynamic_cast<CUcebna*>(pRecord);
    if (!pUcitel && !pPredmet && !pTrieda && !pUcebna) return;
    // The order of the tests matches the deletion below; a record that is no teacher, subject or
    // class can only be a room, as the line above has turned away the rest.
    const char* pszQuestion = pUcitel ? "#1637" : pPredmet ? "#1632" : pTrieda ? "#1634" : "#1724";
    if (tyvBox(TranslateText(pszQuestion), "", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // The record is gone after this: nothing below may look at it.
    if (pUcitel) {
        m_pRok->DeleteUcitel(pUcitel);
    } else if (pPredmet) {
        m_pRok->DeletePredmet(pPredmet);
    } else if (pTrieda) {
        m_pRok->DeleteTrieda(pTrieda);
    } else {
        // The room leaves the cards, lessons, subjects, classes and duties that named it.
        m_pRok->DeleteUcebna(pUcebna);
        m_pRok->RebuildUcebnaCaches();
    }
    m_bChanged = true;
    // The views are told before the list is refilled. The refill gets null, since the deleted
    // record can no longer be selected.
    RecordListForgetDeleted(m_pDoc);
    FillList(nullptr);
}

// Opens the details dialog that fits the record. For subjects and rooms only OK counts as a
// change; for teachers and classes the dialog is also asked what it wrote elsewhere. The row is
// renewed and selected again in every case.
void CRecordListDlg::OnConstraints() {
    CObject* pRecord = SelectedRecord();
    if (!pRecord) return;
    if (auto* pUcitel = dynamic_cast<CUcitel*>(pRecord)) {
        // A copy to other teachers writes into them whatever the result.
        CUcitelDetailyDlg dlg(pUcitel, this);
        if (dlg.DoModal() == IDOK || dlg.OtherTeachersChanged()) m_bChanged = true;
    }
    if (auto* pPredmet = dynamic_cast<CPredmet*>(pRecord)) {
        CPredmetDetailsDlg dlg(pPredmet, this);
        if (dlg.DoModal() == IDOK) m_bChanged = true;
    }
    if (auto* pUcebna = dynamic_cast<CUcebna*>(pRecord)) {
        CUcebnaDetailsDlg dlg(pUcebna, this);
        if (dlg.DoModal() == IDOK) m_bChanged = true;
        if (m_pRok) m_pRok->RebuildUcebnaCaches();
    }
    if (auto* pTrieda = dynamic_cast<CTrieda*>(pRecord)) {
        // The details and the advanced settings write into the class whatever the result,
        // and may change other classes too.
        CTriedaDetailyDlg dlg(pTrieda, this);
        if (dlg.DoModal() == IDOK || dlg.OtherClassesChanged() || dlg.AdvancedOpened() || dlg.PositionsChanged())
            m_bChanged = true;
    }
    FillList(pRecord);
}

// The cast gives null both for a missing selection and for a record that is not a class, so one
// test covers the two.
void CRecordListDlg::OnDivisions() {
    auto* pTrieda = dynamic_cast<CTrieda*>(SelectedRecord());
    if (!pTrieda) return;
    CDeleniaDefDlg dlg(pTrieda, this);
    dlg.DoModal();
    // Divisions count as changed by the dialog's own report, not by the button that closed it.
    if (dlg.Changed()) m_bChanged = true;
    FillList(pTrieda);
}

// Leaves the work to EditRecordTimeOff, which RunRecordCommand calls as well, so both routes agree
// on what counts as a change.
void CRecordListDlg::OnTimeOff() {
    CObject* pRecord = SelectedRecord();
    if (!pRecord) return;
    if (EditRecordTimeOff(pRecord, this)) m_bChanged = true;
    FillList(pRecord);
}

// The workload dialog gets this dialog as its parent; the same function called from
// RunRecordCommand has none.
void CRecordListDlg::OnLessons() {
    CObject* pRecord = SelectedRecord();
    if (!pRecord) return;
    if (EditRecordLessons(pRecord, this)) m_bChanged = true;
    FillList(pRecord);
}

bool EditRecordLessons(CObject* pRecord, CWnd* pParent) {
    auto* pRokObject = dynamic_cast<CRokObject*>(pRecord);
    if (!pRokObject || !pRokObject->m_pRok) return false;
    // Student is the starting kind and stays for a year object that matches none of the casts
    // below.
    int nKind = UvazokStudent;
    if (dynamic_cast<CUcitel*>(pRecord)) nKind = UvazokTeacher;
    if (dynamic_cast<CPredmet*>(pRecord)) nKind = UvazokSubject;
    if (dynamic_cast<CUcebna*>(pRecord)) nKind = UvazokRoom;
    if (dynamic_cast<CTrieda*>(pRecord)) nKind = UvazokClass;
    CUvazokDlg dlg(pRokObject, nKind, pRokObject->m_pRok, pParent);
    dlg.DoModal();
    return dlg.m_bChanged;
}

// A record without a time-off grid opens nothing and gives false. The flag for other records is
// asked after closing, so a copy followed by Cancel still counts.
bool EditRecordTimeOff(CObject* pRecord, CWnd* pParent) {
    auto* pRokObject = dynamic_cast<CRokObject*>(pRecord);
    if (!pRokObject || !pRokObject->m_pVolno) return false;
    CVolnoDlg dlg(pRokObject->m_pVolno, pRokObject->GetName(), {}, pParent);
    return dlg.DoModal() == IDOK || dlg.m_bChangedOthers;
}

// Relationships and course groups are finished first, then the commands special to classes, then
// those shared by the rest. The result tells the caller whether to treat the record as changed.
bool CRecordEditors::RunRecordCommand(CPuxDoc& doc, CObject* pRecord, int nCommand) {
    if (!pRecord) return false;
    if (dynamic_cast<CVztahObject*>(pRecord)) return RunRelationshipCommand(doc, pRecord, nCommand);
    // The command is tested before the dialog is built, so anything but edit gives false without
    // opening a window.
    if (auto* pGroup = dynamic_cast<CCourseGroup*>(pRecord))
        return nCommand == kRecordCommandEdit && CCourseGroupDlg(pGroup).DoModal() == IDOK;
    auto* pUcitel = dynamic_cast<CUcitel*>(pRecord);
    auto* pPredmet = dynamic_cast<CPredmet*>(pRecord);
    auto* pUcebna = dynamic_cast<CUcebna*>(pRecord);
    if (auto* pTrieda = dynamic_cast<CTrieda*>(pRecord)) {
        switch (nCommand) {
        case kRecordCommandEdit: return CTriedaDlg(pTrieda).DoModal() == IDOK;
        case kRecordCommandDetails: {
            CTriedaDetailyDlg dlg(pTrieda);
            return dlg.DoModal() == IDOK || dlg.OtherClassesChanged() || dlg.AdvancedOpened() ||
                   dlg.PositionsChanged();
        }
        case kRecordCommandDivisions: {
            CDeleniaDefDlg dlg(pTrieda);
            dlg.DoModal();
            return dlg.Changed();
        }
        // Time off and workload for a class go on to the shared switch.
        default: break;
        }
    }
    switch (nCommand) {
    case kRecordCommandTimeOff: return EditRecordTimeOff(pRecord);
    case kRecordCommandWorkload: return EditRecordLessons(pRecord);
    case kRecordCommandEdit:
        if (pUcitel) return CUcitelDlg(pUcitel, nullptr).DoModal() == IDOK;
        if (pPredmet) return CPredmetDlg(pPredmet).DoModal() == IDOK;
        if (pUcebna) {
            // The result waits in bOk while the caches are rebuilt, which happens after Cancel
            // too.
            const bool bOk = CUcebnaDlg(pUcebna).DoModal() == IDOK;
            if (pUcebna->m_pRok) pUcebna->m_pRok->RebuildUcebnaCaches();
            return bOk;
        }
        return false;
    case kRecordCommandDetails:
        // The details dialogs change the record whatever their end: the views are updated after.
        if (pUcitel) CUcitelDetailyDlg(pUcitel).DoModal();
        if (pPredmet) CPredmetDetailsDlg(pPredmet).DoModal();
        if (pUcebna) {
            CUcebnaDetailsDlg(pUcebna).DoModal();
            if (pUcebna->m_pRok) pUcebna->m_pRok->RebuildUcebnaCaches();
        }
        return pUcitel || pPredmet || pUcebna;
    default: return false;
    }
}

// Runs a command that concerns the whole year. Commands not listed, and a document without a year,
// give false and open nothing.
bool CRecordEditors::RunYearCommand(CPuxDoc& doc, int nCommand) {
    CRok* pRok = doc.m_pRok;
    if (!pRok) return false;
    switch (nCommand) {
    case kYearCommandBuildings: {
        CBudovyDlg dlg(pRok);
        // Building changes already made in the dialog are reported even when it ends with Cancel.
        const bool bOk = dlg.DoModal() == IDOK;
        return bOk || dlg.m_bChanged;
    }
    case kYearCommandWorkload: {
        CUvazokDlg dlg(nullptr, UvazokSubject, pRok);
        dlg.DoModal();
        return dlg.m_bChanged;
    }
    case kYearCommandMassChange: {
        CMassChangeDlg dlg(pRok);
        dlg.DoModal();
        return dlg.m_bChanged;
    }
    case kYearCommandRelationships: return RunRelationshipsList(doc);
    case kYearCommandDefineViews: {
        CPohladyDefinujDlg dlg(pRok);
        dlg.DoModal();
        return true;
    }
    case kYearCommandEditView: {
        CPohlad* pPohlad = pRok->GetCurrentPohlad();
        // Without a current view there is nothing to edit, and the caller learns of no change.
        if (!pPohlad) return false;
        // A custom view is edited whole; any other only in its card texts and colours.
        if (pPohlad->IsCustom()) {
            CPohladDlg dlg(pPohlad);
            dlg.DoModal();
        } else {
            CCustomizeCardsInPohladDlg dlg(pPohlad);
            dlg.DoModal();
        }
        return true;
    }
    case kYearCommandStudents: {
        // Every change of the students dialog goes into the year at once, whatever its end.
        if (!CStudentSections::ConfirmClassesInUse(*pRok, nullptr)) return false;
        CStudentsDlg dlg(pRok);
        dlg.DoModal();
        return true;
    }
    default: return false;
    }
}

// nScope and bRoomsOnly are meaningful only when this returns true; after Cancel they still hold
// the caller's values.
bool CRecordEditors::AskDeleteTimetable(int& nScope, bool& bRoomsOnly) {
    CZmazatPuxvrhDlg dlg;
    if (dlg.DoModal() != IDOK) return false;
    nScope = dlg.m_nScope;
    bRoomsOnly = dlg.m_bRoomsOnly;
    return true;
}

// Asks for the kind's template before building the dialog, because a kind without one could not be
// shown; the user gets a message instead. The return value collects all changes made while the
// list was open.
bool CRecordEditors::EditRecordList(CPuxDoc& doc, int nKind) {
    if (!doc.m_pRok) return false;
    if (CRecordListDlg::TemplateOfKind(nKind) == 0) {
        tyvBox(TranslateText("#4390"), "", MB_OK | MB_ICONINFORMATION);
        return false;
    }
    CRecordListDlg dlg(&doc, nKind);
    dlg.DoModal();
    return dlg.Changed();
}

bool CRecordEditors::EditLesson(CPuxDoc& doc, CHodina* pLesson, CObject* pHint) {
    if (!doc.m_pRok) return false;
    return EditLessonOfYear(*doc.m_pRok, pLesson, DynamicDowncast<CRokObject>(pHint));
}

// The editors object holds no data of its own, so one instance made on first use serves every
// document.
CRecordEditors& GetDialogRecordEditors() {
    static CRecordEditors editors;
    return editors;
}
