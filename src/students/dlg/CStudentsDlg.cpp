/*
 * Shows a school year's students in a grid beside a class pane and a subject pane, and lets the
 * user add, edit, delete, search and filter them. The rows point at records of the year m_pRok,
 * and each side pane starts with a summary row standing for all its records. The view kind decides
 * which columns BuildStudentPane creates, and IsStudentVisible decides the rows from the column
 * filter and the pane selections. m_viewColumns runs parallel to the grid's columns and tells
 * RefreshStudentRow and RequestOfCell what a cell means. A smaller dialog creates several students
 * from typed lines.
 */
#include "students/dlg/CStudentsDlg.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <tuple>
#include <vector>

#include "core/CFastObList.h"
#include "core/CStringVector.h"
#include "lessons/CHodina.h"
#include "model/CRok.h"
#include "model/CSettings.h"
#include "model/IRokDocument.h"
#include "platform/DialogPaneSplit.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CPohlad.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"
#include "students/SummaryRecords.h"
#include "students/dlg/CZiakDlg.h"
#include "students/dlg/CZiakSearchDlg.h"
#include "ui/CTyvBox.h"
#include "ui/DialogServices.h"

IMPLEMENT_DYNAMIC(CStudentsDlg, CMLDialog)
IMPLEMENT_DYNAMIC(CZiakAddMoreDlg, CMLDialog)

namespace {

constexpr int kStudentsNameWidth = 220;
constexpr int kStudentsClassWidth = 90;
constexpr int kStudentsNumberWidth = 90;
constexpr int kStudentsRequestsWidth = 300;
constexpr int kStudentsClassPaneWidth = 160;

void RegisterStudentsTemplates() {
    // One guard covers both templates, so whichever of the two dialogs is constructed first
    // registers them for both.
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_STUDENTS;
        t.m_strCaption = "#2604";
        t.m_controls = {
            {IDC_STUDENTS_ADD, EControlKind::Button, "#1401"},
            {IDC_STUDENTS_EDIT, EControlKind::Button, "#1402", "", 0, DCS_SAMEROW},
            {IDC_STUDENTS_DELETE, EControlKind::Button, "#1403", "", 0, DCS_SAMEROW},
            {IDC_STUDENTS_SEARCH, EControlKind::Button, "#3518", "", 0, DCS_SAMEROW},
            {IDC_STUDENTS_EXPORT, EControlKind::Button, "#2672", "", 0, DCS_SAMEROW},
            {IDC_STUDENTS_HIDE, EControlKind::Check, "#3373", "", 0, DCS_SAMEROW},
            {IDC_STUDENTS_CO_REQUESTS, EControlKind::Check, "#6875", "", 0, DCS_SAMEROW},
            {IDC_STUDENTS_STATUS, EControlKind::Static, "", "", 0, DCS_SAMEROW | DCS_NOTRANSLATE},
            {IDC_STUDENTS_LIST, EControlKind::OwnerDraw, "", "", 0, 0, {}, CRect(0, 0, 600, 500)},
            {IDC_STUDENTS_CLASSES, EControlKind::OwnerDraw, "", "", 0, DCS_NEWCOLUMN, {}, CRect(0, 0, 360, 240)},
            {IDC_STUDENTS_SUBJECTS, EControlKind::OwnerDraw, "", "", 0, 0, {}, CRect(0, 0, 360, 250)},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
        };
        // These calls work on the control list itself, so they have to come before the template is
        // registered.
        StudentsInsertSeminarTools(t.m_controls);
        StudentsInsertCommandTools(t.m_controls);
        StudentsInsertViewTools(t.m_controls);
        RegisterDialogTemplate(t);

        CDialogTemplate m;
        m.m_nId = IDD_ZIAK_ADD_MORE;
        m.m_strCaption = "#3393";
        m.m_controls = {
            {IDC_ADD_MORE_CLASS, EControlKind::DropDownList, "", "#1074"},
            {IDC_ADD_MORE_NAMES, EControlKind::Edit, "", "#3624", 0, DCS_MULTILINE},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1202"},
        };
        RegisterDialogTemplate(m);
        return true;
    }();
    (void)bDone;
}

/// The piece without white space (as the C library counts it, carriage returns too) at its ends.
std::string StudentsTrim(const std::string& text) {
    // The kept range is [nBegin, nEnd). For " Ann\r" it shrinks from 0..5 to 1..4 and gives "Ann";
    // for blank text both ends meet and the result is empty. The unsigned char casts matter
    // because isspace is undefined for negative values, which bytes above 127 can become.
    std::size_t nBegin = 0;
    std::size_t nEnd = text.size();
    while (nBegin < nEnd && std::isspace(static_cast<unsigned char>(text[nBegin]))) ++nBegin;
    while (nEnd > nBegin && std::isspace(static_cast<unsigned char>(text[nEnd - 1]))) --nEnd;
    return text.substr(nBegin, nEnd - nBegin);
}

/// Deletes a student that never reached the year's list, with its requests.
void StudentsDeleteUnlisted(CRok* pRok, CZiak* pZiak) {
    // The pointers are copied first because deleting a request may take it out of the list being
    // walked.
    std::vector<CZiakPredmet*> requests;
    for (CObject* p : pZiak->m_lstZiakPredmety) requests.push_back(static_cast<CZiakPredmet*>(p));
    for (CZiakPredmet* pRequest : requests) pRok->DeleteZiakPredmet(pRequest, true);
    // The student leaves its groups before it is freed, so that no group is left with a pointer to
    // it.
    pZiak->LeaveAllSkupiny();
    delete pZiak;
}

}  // namespace

// --- several students at once ---------------------------------------------------------------------

CZiakAddMoreDlg::CZiakAddMoreDlg(CRok* pRok, CXList* pResult, CWnd* pParent)
    : CMLDialog(IDD_ZIAK_ADD_MORE, pParent), m_pRok(pRok), m_pResult(pResult) {
    RegisterStudentsTemplates();
}

bool CZiakAddMoreDlg::OnInitDialog() {
    // Both pointers are used without further checks by the other methods, so the dialog ends at
    // once when either is missing.
    if (!m_pRok || !m_pResult) {
        EndDialog(IDCANCEL);
        return false;
    }
    CMLDialog::OnInitDialog();
    CDialogControl* pClass = GetDlgItem(IDC_ADD_MORE_CLASS);
    pClass->ResetContent();
    // Each entry carries its class as item data, which is how CreateStudentsFromText and OnOK get
    // from the selection back to the record.
    for (CTrieda* pTrieda : m_pRok->m_lstTriedy) pClass->SetItemDataPtr(pClass->AddString(pTrieda->GetName()), pTrieda);
    if (pClass->GetCount() > 0) pClass->SetCurSel(0);
    GotoDlgCtrl(IDC_ADD_MORE_NAMES);
    return true;
}

// Frees the students made by the last CreateStudentsFromText and empties the list, so that no
// freed pointer reaches the caller. This holds only while they are not in the year's list; after
// AddZiak they must be removed through DeleteZiak instead.
void CZiakAddMoreDlg::DeleteCreated() {
    for (CObject* p : *m_pResult) StudentsDeleteUnlisted(m_pRok, static_cast<CZiak*>(p));
    m_pResult->RemoveAll();
}

int CZiakAddMoreDlg::CreateStudentsFromText() {
    const std::string text = GetDlgItemText(IDC_ADD_MORE_NAMES);
    // Students of an earlier call go first, so calling this twice does not create each name twice.
    DeleteCreated();
    const CDialogControl* pClass = GetDlgItem(IDC_ADD_MORE_CLASS);
    const int nSel = pClass->GetCurSel();
    // With no class selected the students are still created, with a null class; OnOK then refuses
    // and deletes them.
    auto* pTrieda = nSel >= 0 ? static_cast<CTrieda*>(pClass->GetItemDataPtr(nSel)) : nullptr;
    int nCount = 0;
    std::size_t nStart = 0;
    // The <= lets the last line through when no line break follows it. "Ann\n\nBob" has size 8:
    // the lines start at 0, 4 and 5, the empty one is skipped, nStart becomes 9 and two students
    // are made. Empty text passes once and makes none.
    while (nStart <= text.size()) {
        std::size_t nEnd = text.find('\n', nStart);
        if (nEnd == std::string::npos) nEnd = text.size();
        const std::string name = StudentsTrim(text.substr(nStart, nEnd - nStart));
        nStart = nEnd + 1;
        if (name.empty()) continue;
        auto* pZiak = new CZiak(m_pRok);
        pZiak->SetTrieda(pTrieda);
        pZiak->m_strName = name;
        pZiak->m_bSplitName = false;
        // From here the result list is what keeps the student reachable; it is not in the year's
        // list yet, so whoever holds the list must add it or delete it.
        m_pResult->AddTail(pZiak);
        ++nCount;
    }
    return nCount;
}

void CZiakAddMoreDlg::OnOK() {
    // The students are made before the class and the question are checked, so each path that stays
    // in the dialog has to call DeleteCreated. After a Yes they remain in m_pResult for the
    // caller.
    const int nCount = CreateStudentsFromText();
    const CDialogControl* pClass = GetDlgItem(IDC_ADD_MORE_CLASS);
    const int nSel = pClass->GetCurSel();
    auto* pTrieda = nSel >= 0 ? static_cast<CTrieda*>(pClass->GetItemDataPtr(nSel)) : nullptr;
    if (!pTrieda) {
        ShowMessageBoxFor(this, MB_OKCANCEL, TranslateText("#3668"));
        DeleteCreated();
        return;
    }
    std::string question = TranslateText("#3670");
    // The count goes in before the class name, so a class name that happens to contain "%1" is
    // left as it is. A translation without a placeholder is shown unchanged.
    if (const std::size_t at = question.find("%1"); at != std::string::npos)
        question.replace(at, 2, std::to_string(nCount));
    if (const std::size_t at = question.find("%2"); at != std::string::npos) question.replace(at, 2, pTrieda->GetName());
    if (ShowMessageBoxFor(this, MB_YESNOCANCEL, question) != IDYES) {
        DeleteCreated();
        return;
    }
    CMLDialog::OnOK();
}

// --- the students dialog ------------------------------------------------------------------------

int StudentsDlgPaneTop(int nFontSize) {
    // The largest threshold is tested first: size 17 fails 21 and 18, passes 15 and gives 98;
    // sizes below 15 give 80.
    if (nFontSize >= 21) return 146;
    if (nFontSize >= 18) return 120;
    if (nFontSize >= 15) return 98;
    return 80;
}

// For each subject, counts how often the students requesting it also request each other subject,
// and stores the most frequent ones on the subject. If three students request A, and two of them
// also B and one also C, A gets the companions B and C with the counts 2 and 1. The cost grows
// with subjects times students, so callers run it only while the companion columns are on.
void BuildStudentCoRequestLists(CRok& rok) {
    for (CPredmet* pPredmet : rok.m_lstPredmety) {
        std::vector<std::pair<CPredmet*, int>> counts;
        for (CZiak* pZiak : rok.m_lstZiaci) {
            if (!pZiak->GetZiakPredmet(pPredmet, false)) continue;
            for (CObject* p : pZiak->m_lstZiakPredmety) {
                CPredmet* pOther = static_cast<CZiakPredmet*>(p)->m_pPredmet;
                // Requests without a subject and requests for the subject itself are no
                // companions.
                if (!pOther || pOther == pPredmet) continue;
                auto it =
                    std::find_if(counts.begin(), counts.end(), [pOther](const auto& e) { return e.first == pOther; });
                // Counting is per request: a student holding two requests for the same other
                // subject adds two.
                if (it == counts.end())
                    counts.emplace_back(pOther, 1);
                else
                    ++it->second;
            }
        }
        // Larger counts come first, and equal counts follow the year's subject order, so the
        // columns do not depend on the order of the students.
        std::stable_sort(counts.begin(), counts.end(), [&rok](const auto& a, const auto& b) {
            if (a.second != b.second) return a.second > b.second;
            return rok.m_lstPredmety.IndexOf(a.first) < rok.m_lstPredmety.IndexOf(b.first);
        });
        // Old results are cleared first, so a rebuild replaces them. Entry i of the list belongs
        // to count i of the array, and companions beyond the array's size are dropped.
        pPredmet->m_lstCompanions.RemoveAll();
        pPredmet->m_aCompanionCounts.fill(0);
        for (std::size_t i = 0; i < counts.size() && i < pPredmet->m_aCompanionCounts.size(); ++i) {
            pPredmet->m_lstCompanions.AddTail(counts[i].first);
            pPredmet->m_aCompanionCounts[i] = counts[i].second;
        }
    }
}

namespace {

constexpr COLORREF kStudentsHighlight = 0xC2FFC2;

/// A subject that has a seminar lesson or that some student requests.
bool StudentsSubjectInUse(const CRok& rok, const CPredmet* pPredmet) {
    // A lesson counts only when its list of seminar classes is not empty; an ordinary lesson of
    // the subject does not make it "in use".
    for (CHodina* pHodina : rok.m_lstHodiny)
        if (pHodina->m_pPredmet == pPredmet && !pHodina->m_lstSeminarTriedy.IsEmpty()) return true;
    for (const CZiakPredmet* pRequest : rok.m_lstZiakPredmety)
        if (pRequest->m_pPredmet == pPredmet) return true;
    return false;
}

/// The student's requests in pick order (`SortCourseRequests`).
std::vector<CZiakPredmet*> StudentsSortedRequests(const CZiak& z) {
    std::vector<CZiakPredmet*> requests;
    for (CObject* p : z.m_lstZiakPredmety) requests.push_back(static_cast<CZiakPredmet*>(p));
    // The bounds are inclusive indices, so a student without requests passes 0 and -1. Sorting the
    // copy leaves the student's own list in its order.
    SortCourseRequests(requests, 0, static_cast<int>(requests.size()) - 1);
    return requests;
}

/// A division text in its narrow form: the group names without the blanks between them.
std::string StudentsViewsNarrowDivision(const std::string& text) {
    // Blanks inside a group name go as well: "1. sk, 2. sk" becomes "1.sk,2.sk".
    std::string narrow;
    for (char c : text)
        if (c != ' ') narrow += c;
    return narrow;
}

/// A division text as shown: the group names that are text ids translated.
std::string StudentsViewsDivisionCaption(const std::string& text) {
    std::string caption;
    std::size_t nStart = 0;
    // For "#12, B" the separator is found at 3, so "#12" is translated and the next name starts at
    // 5. "B" is taken as it stands, and nStart becomes 8, past the size of 6, which ends the loop.
    while (nStart <= text.size()) {
        std::size_t nEnd = text.find(", ", nStart);
        if (nEnd == std::string::npos) nEnd = text.size();
        const std::string name = text.substr(nStart, nEnd - nStart);
        if (!caption.empty()) caption += ", ";
        caption += !name.empty() && name[0] == '#' ? TranslateText(name) : name;
        nStart = nEnd + 2;
    }
    return caption;
}

/// A seminar cell's text: the group of a request, "-1" for a request without a group.
std::string StudentsSeminarCellText(const CZiakPredmet* pRequest, bool bWithSubject) {
    if (!pRequest) return {};
    // For a subject with the short name MAT and group 2 the text is "MAT 2" with the subject and
    // "2" without; a missing request leaves the cell empty.
    const int nGroup = pRequest->GetSeminarGroup();
    std::string text = nGroup < 0 ? std::string("-1") : std::to_string(nGroup);
    if (bWithSubject && pRequest->m_pPredmet) text = pRequest->m_pPredmet->GetShortName() + " " + text;
    return text;
}

}  // namespace

CStudentsDlg::CStudentsDlg(CRok* pRok, CWnd* pParent) : CMLDialog(IDD_STUDENTS, pParent), m_pRok(pRok) {
    RegisterStudentsTemplates();
    OnCommandHandler(IDC_STUDENTS_ADD, BN_CLICKED, [this] { OnAddStudent(); });
    OnCommandHandler(IDC_STUDENTS_EDIT, BN_CLICKED, [this] { OnEditStudent(); });
    OnCommandHandler(IDC_STUDENTS_DELETE, BN_CLICKED, [this] { OnDeleteStudents(); });
    OnCommandHandler(IDC_STUDENTS_SEARCH, BN_CLICKED, [this] { OnSearch(); });
    OnCommandHandler(IDC_STUDENTS_EXPORT, BN_CLICKED, [this] { OnExportMenu(); });
    OnCommandHandler(IDC_STUDENTS_HIDE, BN_CLICKED, [this] {
        m_pRok->SetStudentsHideEmpty(IsDlgButtonChecked(IDC_STUDENTS_HIDE) == BST_CHECKED);
        SelectSeminarView(m_pPohlad, true);
    });
    // The companion columns exist only while this flag is set, so the whole subject pane is
    // rebuilt, not just its rows.
    OnCommandHandler(IDC_STUDENTS_CO_REQUESTS, BN_CLICKED, [this] {
        m_pRok->m_bStudentsCoRequests = IsDlgButtonChecked(IDC_STUDENTS_CO_REQUESTS) == BST_CHECKED;
        FillSubjectPane();
    });
    OnCommandHandler(IDC_STUDENTS_LIST, NM_DBLCLK, [this] {
        const int nRow = m_report.GetNotifyItem();
        // A negative row means the double click did not hit a student.
        if (nRow < 0) return;
        if (auto* pZiak = DynamicDowncast<CZiak>(m_report.GetItemData(nRow))) EditStudent(pZiak);
    });
    OnCommandHandler(IDC_STUDENTS_LIST, NM_RCLICK,
                     [this] { OnStudentContextMenu(m_report.GetNotifyItem(), m_report.GetNotifySubItem()); });
    OnCommandHandler(IDC_STUDENTS_LIST, NM_LIST_SELCHANGED, [this] { UpdateStatusText(); });
    OnCommandHandler(IDC_STUDENTS_CLASSES, NM_LIST_SELCHANGED, [this] { OnClassSelectionChanged(); });
    // In the picks view IsStudentVisible tests students against the selected subjects, so a new
    // selection here has to filter the rows as well as the columns.
    OnCommandHandler(IDC_STUDENTS_SUBJECTS, NM_LIST_SELCHANGED, [this] {
        FilterStudentRows();
        FilterStudentColumns();
        UpdateStatusText();
    });
    OnCommandHandler(IDC_STUDENTS_CLASSES, NM_RCLICK, [this] { OnClassContextMenu(m_reportTriedy.GetNotifyItem()); });
    OnCommandHandler(IDC_STUDENTS_SUBJECTS, NM_RCLICK,
                     [this] { OnSubjectContextMenu(m_reportPredmety.GetNotifyItem()); });
    RegisterSeminarTools();
    RegisterCommandTools();
    RegisterViewTools();
}

// The pane split was registered for this dialog's address in OnInitDialog, so it must not outlive
// the dialog.
CStudentsDlg::~CStudentsDlg() { RemoveDialogPaneSplit(this); }

int CStudentsDlg::GetViewKind() const { return m_nViewKind; }

void CStudentsDlg::SetViewKind(int nKind) {
    // The first view record of the wanted kind is selected. When the year has none, the kind is
    // set directly, m_pPohlad becomes null and the grid is rebuilt without a view record.
    for (CPohladSeminar* pPohlad : m_pRok->m_lstPohladySeminar)
        if (pPohlad->m_nType == nKind) {
            SelectSeminarView(pPohlad, false);
            return;
        }
    m_nViewKind = nKind;
    m_pPohlad = nullptr;
    BuildStudentPane();
}

bool CStudentsDlg::OnInitDialog() {
    // The handlers and fill methods use m_pRok unchecked, so without a year the dialog ends before
    // anything is attached or filled.
    if (!m_pRok) {
        EndDialog(IDCANCEL);
        return false;
    }
    CMLDialog::OnInitDialog();
    // The summary rows are named as the whole they stand for.
    const auto summaryName = [this](const char* textId) {
        // Only column 1, the name, is replaced on the summary row; its other columns come from the
        // record like those of any row. textId is captured as a pointer, which is fine for the
        // string literals passed below but would not be for a temporary string.
        return [this, textId](const CObject* p, int nId) -> std::string {
            const auto* pRecord = DynamicDowncast<CRokObject>(p);
            if (!pRecord) return {};
            if (nId == 1 && m_pRok->IsSummaryRecord(p)) return TranslateText(textId);
            return pRecord->GetColumnText(nId);
        };
    };
    m_reportTriedy.m_cellText = summaryName("#1868");
    m_reportPredmety.m_cellText = summaryName("#3056");
    m_reportTriedy.Attach(this, IDC_STUDENTS_CLASSES);
    m_reportPredmety.Attach(this, IDC_STUDENTS_SUBJECTS);
    m_report.Attach(this, IDC_STUDENTS_LIST);
    for (CReport* pReport : {&m_report, &m_reportTriedy, &m_reportPredmety}) pReport->m_bShowSelAlways = true;
    CheckDlgButton(IDC_STUDENTS_HIDE, m_pRok->IsStudentsHideEmpty() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_STUDENTS_CO_REQUESTS, m_pRok->m_bStudentsCoRequests ? BST_CHECKED : BST_UNCHECKED);
    m_pRok->EnsureSeminarPohlady();
    // The year is asked to set up its views first; should the list still be empty, the dialog goes
    // on with a null view.
    m_pPohlad = m_pRok->m_lstPohladySeminar.IsEmpty() ? nullptr : m_pRok->m_lstPohladySeminar.GetAt(0);
    // The window size saved when the dialog last closed (the layout keeps a smaller one larger).
    if (const CSettings* pSettings = m_pRok->m_pSettings.get()) {
        const auto& rc = pSettings->m_rcWindow;
        // The saved rectangle is left, top, right, bottom: 100, 50, 1100, 750 gives a size of 1000
        // by 700. A rectangle without width or height counts as not saved, and the layout's own
        // size stays.
        if (rc[2] - rc[0] > 0 && rc[3] - rc[1] > 0) GetModel().SetSize(CSize(rc[2] - rc[0], rc[3] - rc[1]));
    }
    // Movable bars between the student pane and the side panes and between the side panes,
    // where they were left (-1.0, not saved: where the layout puts them).
    SDialogPaneSplit split;
    split.m_nUpperId = IDC_STUDENTS_CLASSES;
    split.m_nLowerId = IDC_STUDENTS_SUBJECTS;
    split.m_nMinWidth = 300;
    split.m_nMinHeight = 200;
    // The rows of buttons stand where a command bar of the display font size would: the panes
    // start below them, and no higher than that bar's height.
    split.m_nFirstPaneId = IDC_STUDENTS_LIST;
    split.m_nPanesTop = StudentsDlgPaneTop(GetDisplayFontSize());
    if (const CSettings* pSettings = m_pRok->m_pSettings.get()) {
        split.m_dColumns = pSettings->m_dSplitHorizontal;
        split.m_dRows = pSettings->m_dSplitVertical;
    }
    SetDialogPaneSplit(this, split);
    // Taken after the saved size and bar positions are applied, so it describes the dialog as it
    // was opened, before the user moves anything.
    m_strLayoutAtOpen = LayoutFingerprint();
    FillSeminarViewGallery();
    SelectSeminarView(m_pPohlad, true);
    return true;
}

void CStudentsDlg::FillClassPane() {
    // The selection is remembered as record pointers, not row numbers, because hidden or new
    // classes shift the rows.
    const std::vector<CObject*> selected = m_reportTriedy.GetSelectedObjects();
    CReport& r = m_reportTriedy;
    // The layout has to be read before the columns are removed; RestorePaneLayout puts it back
    // once the same columns exist again.
    KeepPaneLayout(r, kStudentsLayoutClasses, r.GetColumnCount());
    r.RemoveAllRows();
    r.RemoveAllColumns();
    // The width is measured on the translated caption, while the column receives the caption as
    // passed.
    const auto add = [&r](int nId, const std::string& caption, int nKind, bool bAutoSize, int nWidth) {
        r.AddColumn(nId, caption, nKind, bAutoSize, StudentsCaptionWidth(TranslateText(caption), nWidth));
    };
    add(1, "#1635", ReportCellText, true, 70);
    add(2, "#1647", ReportCellText, true, 50);
    add(22003, "#2604", ReportCellText, true, 40);
    add(22000, "#3374", ReportCellNumber, true, 40);
    add(22001, "#2143", ReportCellNumber, true, 40);
    add(22004, TranslateText("#3374") + ":>1", ReportCellNumber, true, 40);
    add(22012, TranslateText("#3374") + "Boys/Girls", ReportCellText, true, 60);
    // The summary goes in ahead of the classes and is not subject to the hide option, so the pane
    // has at least one row.
    std::vector<CObject*> rows{m_pRok->GetTriedaSum()};
    for (CTrieda* pTrieda : m_pRok->m_lstTriedy) {
        if (m_pRok->IsStudentsHideEmpty() && pTrieda->GetZiakCount() == 0) continue;
        rows.push_back(pTrieda);
    }
    r.AddRows(rows);
    // The summary row first, selected (or the rows selected before a refill).
    std::vector<int> items;
    // A remembered record that is no longer listed matches no row. If none is left, row 0 is
    // selected, so that the student grid is not filtered down to nothing.
    for (int i = 0; i < r.GetItemCount(); ++i)
        if (std::find(selected.begin(), selected.end(), r.GetItemData(i)) != selected.end()) items.push_back(i);
    r.SelectItems(items.empty() ? std::vector<int>{0} : items);
    RestorePaneLayout(r, kStudentsLayoutClasses);
    r.Invalidate();
}

void CStudentsDlg::FillSubjectPane() {
    // Works like FillClassPane: the selection and layout are read before the rows and columns are
    // removed, and are put back at the end.
    const std::vector<CObject*> selected = m_reportPredmety.GetSelectedObjects();
    CReport& r = m_reportPredmety;
    KeepPaneLayout(r, kStudentsLayoutSubjects, r.GetColumnCount());
    r.RemoveAllRows();
    r.RemoveAllColumns();
    const auto add = [&r](int nId, const std::string& caption, int nKind, int nWidth, bool bAutoSize = false) {
        r.AddColumn(nId, caption, nKind, bAutoSize, StudentsCaptionWidth(TranslateText(caption), nWidth));
    };
    // The name and short name grow to the longest subject's.
    add(1, "#1635", ReportCellText, 100, true);
    add(2, "#1647", ReportCellText, 50, true);
    add(20000, "#3374", ReportCellNumber, 30);
    add(20001, "#2143", ReportCellNumber, 30);
    add(20107, "#3492", ReportCellNumber, 30);
    add(20003, "#3375", ReportCellText, 180);
    add(20111, "#3067", ReportCellText, 50);
    if (m_pRok->m_bStudentsCoRequests) {
        // The lists are rebuilt before the rows are added, so that the companion columns show
        // counts matching the present requests.
        BuildStudentCoRequestLists(*m_pRok);
        add(20004, "#1038", ReportCellText, 100);
        add(20106, "#3516", ReportCellText, 50);
        // The ids run from 20005 to 20024 under the headings C0 to C19, clear of the other column
        // ids used in this pane.
        for (int k = 0; k < 20; ++k) add(20005 + k, "C" + std::to_string(k), ReportCellText, 80);
    }
    std::vector<CObject*> rows{m_pRok->GetPredmetSum()};
    for (CPredmet* pPredmet : m_pRok->m_lstPredmety) {
        // The test walks the lessons and then the requests for each subject, so it is made only
        // when empty subjects are to be hidden.
        if (m_pRok->IsStudentsHideEmpty() && !StudentsSubjectInUse(*m_pRok, pPredmet)) continue;
        rows.push_back(pPredmet);
    }
    r.AddRows(rows);
    std::vector<int> items;
    for (int i = 0; i < r.GetItemCount(); ++i)
        if (std::find(selected.begin(), selected.end(), r.GetItemData(i)) != selected.end()) items.push_back(i);
    r.SelectItems(items.empty() ? std::vector<int>{0} : items);
    RestorePaneLayout(r, kStudentsLayoutSubjects);
    r.Invalidate();
}

void CStudentsDlg::BuildStudentPane() {
    CReport& r = m_report;
    // Only the fixed columns are kept, because the columns after them change with the view.
    KeepPaneLayout(r, kStudentsLayoutReport, kStudentsFixedColumns);
    r.RemoveAllRows();
    r.RemoveAllColumns();
    // These lists describe the columns just removed and have to be emptied with them, or later
    // cell lookups would use entries of the previous view.
    m_viewColumns.clear();
    m_divisionTexts.clear();
    for (const auto& [nId, caption, nKind, nWidth] : {std::tuple{2001, "#1635", ReportCellText, 140},
                                                      {2003, "#1035", ReportCellText, 50},
                                                      {2004, "#3374", ReportCellNumber, 30},
                                                      {2005, "#2143", ReportCellNumber, 30},
                                                      {2009, "#3409", ReportCellText, 40}})
        r.AddColumn(nId, caption, nKind, false, StudentsCaptionWidth(TranslateText(caption), nWidth));
    // The fixed columns get default entries, so that the view columns added later have the same
    // index here and in the grid. kStudentsFixedColumns therefore has to equal the number of
    // columns added just above.
    m_viewColumns.resize(kStudentsFixedColumns);
    // The layout is restored while only the fixed columns exist, the same ones it was kept for.
    RestorePaneLayout(r, kStudentsLayoutReport);
    if (m_nViewKind == kStudentsViewSubjects) {
        for (CPredmet* pPredmet : m_pRok->m_lstPredmety) {
            if (m_pRok->IsStudentsHideEmpty() && !StudentsSubjectInUse(*m_pRok, pPredmet)) continue;
            SViewColumn c;
            c.nKind = kStudentsViewSubjects;
            c.pPredmet = pPredmet;
            const std::string shortName = pPredmet->GetShortName();
            AddViewColumn(c, kStudentsViewColumnId, pPredmet->GetName(), 60, shortName,
                          StudentsCaptionWidth(shortName, 36));
        }
    } else if (m_nViewKind == kStudentsViewPicks) {
        int nMost = 0;
        for (CZiak* pZiak : m_pRok->m_lstZiaci) nMost = std::max(nMost, pZiak->CountActiveRequests());
        const int n = std::max(20, nMost);
        for (int i = 1; i < n; ++i) {
            SViewColumn c;
            c.nKind = kStudentsViewPicks;
            // The heading counts from 1 and the index from 0: column "1" shows entry 0 of the
            // student's sorted requests.
            c.nIndex = i - 1;
            AddViewColumn(c, kStudentsViewColumnId, std::to_string(i), 70, std::to_string(i), 40);
        }
    } else if (m_nViewKind == kStudentsViewDivisions) {
        // The divisions into groups (the entire class, division 0, divides nothing).
        for (CTrieda* pTrieda : m_pRok->m_lstTriedy)
            for (int d = 1; d < pTrieda->m_nDeleniaCount; ++d) {
                const std::string text = pTrieda->GetDelenieText(d);
                // Classes with an equal division text share one column, and the columns follow the
                // order in which the texts are first met.
                if (!text.empty() &&
                    std::find(m_divisionTexts.begin(), m_divisionTexts.end(), text) == m_divisionTexts.end())
                    m_divisionTexts.push_back(text);
            }
        for (std::size_t k = 0; k < m_divisionTexts.size(); ++k) {
            SViewColumn c;
            c.nKind = kStudentsViewDivisions;
            c.nIndex = static_cast<int>(k);
            // The untranslated text is stored, since RefreshStudentRow compares it with
            // GetDelenieText; translation affects only the captions.
            c.strDivision = m_divisionTexts[k];
            const std::string caption = StudentsViewsDivisionCaption(m_divisionTexts[k]);
            const std::string narrow = StudentsViewsNarrowDivision(caption);
            AddViewColumn(c, kStudentsViewColumnId + static_cast<int>(k), caption, 80, narrow,
                          std::min(StudentsCaptionWidth(narrow, 45), 80));
        }
    }
    // The rows come after the columns because filling them writes a text into each column's cell.
    FillStudentRows();
    FilterStudentColumns();
    ApplyColumnForms();
}

std::vector<CTrieda*> CStudentsDlg::SelectedClasses(bool* pSummary) const {
    std::vector<CTrieda*> classes;
    bool bSummary = false;
    for (CObject* p : m_reportTriedy.GetSelectedObjects()) {
        // The summary record is tested first, so it is reported through pSummary and does not
        // enter the list, whatever its own type is.
        if (m_pRok->IsSummaryRecord(p))
            bSummary = true;
        else if (auto* pTrieda = DynamicDowncast<CTrieda>(p))
            classes.push_back(pTrieda);
    }
    // Callers that do not care about the summary row may pass null.
    if (pSummary) *pSummary = bSummary;
    return classes;
}

bool CStudentsDlg::IsStudentVisible(const CZiak& z) const {
    // The column filter applies in every view, even in the plain list that ignores the panes.
    if (!PassesColumnFilter(z)) return false;
    // A plain student list is not filtered.
    if (m_nViewKind != kStudentsViewSubjects && m_nViewKind != kStudentsViewPicks &&
        m_nViewKind != kStudentsViewDivisions)
        return true;
    bool bAllClasses = false;
    const std::vector<CTrieda*> classes = SelectedClasses(&bAllClasses);
    // The summary row lets every class through, even when single classes are selected with it.
    // With nothing selected no student passes, and a student without a class is seen only through
    // the summary row.
    if (!bAllClasses && std::find(classes.begin(), classes.end(), z.m_pTrieda) == classes.end()) return false;
    if (m_nViewKind != kStudentsViewPicks) return true;
    // Picks: the student requests every subject selected in the subject pane.
    for (CObject* p : m_reportPredmety.GetSelectedObjects()) {
        // Reaching the summary row ends the test with a pass; an empty subject selection passes
        // too. With two subjects selected a student needs a request for both.
        if (m_pRok->IsSummaryRecord(p)) return true;
        if (auto* pPredmet = DynamicDowncast<CPredmet>(p))
            if (!const_cast<CZiak&>(z).GetZiakPredmet(pPredmet, false)) return false;
    }
    return true;
}

void CStudentsDlg::FillStudentRows() {
    // The old selection is used only for comparing addresses, so it may contain students that were
    // just deleted. Unlike the side panes, the grid selects nothing when no remembered student is
    // left.
    const std::vector<CObject*> selected = m_report.GetSelectedObjects();
    m_report.RemoveAllRows();
    std::vector<CObject*> rows;
    for (CZiak* pZiak : m_pRok->m_lstZiaci)
        if (IsStudentVisible(*pZiak)) rows.push_back(pZiak);
    m_report.AddRows(rows);
    RefreshAllStudentRows();
    std::vector<int> items;
    for (int i = 0; i < m_report.GetItemCount(); ++i)
        if (std::find(selected.begin(), selected.end(), m_report.GetItemData(i)) != selected.end()) items.push_back(i);
    m_report.SelectItems(items);
    m_report.Invalidate();
    UpdateStatusText();
}

CZiakPredmet* CStudentsDlg::RequestOfCell(int nRow, int nCol) const {
    // Callers can pass a clicked position as it is: a row or column outside the grid gives null
    // and is not used as an index.
    if (nRow < 0 || nRow >= m_report.GetItemCount() || nCol < 0 || nCol >= m_report.GetColumnCount()) return nullptr;
    auto* pZiak = DynamicDowncast<CZiak>(m_report.GetItemData(nRow));
    if (!pZiak) return nullptr;
    const SViewColumn& c = m_viewColumns[static_cast<std::size_t>(nCol)];
    if (c.nKind == kStudentsViewSubjects) return pZiak->GetZiakPredmet(c.pPredmet, false);
    if (c.nKind == kStudentsViewPicks) {
        const std::vector<CZiakPredmet*> requests = StudentsSortedRequests(*pZiak);
        // A student with three requests has entries 0 to 2; later pick columns give null, which
        // shows as an empty cell.
        return c.nIndex < static_cast<int>(requests.size()) ? requests[static_cast<std::size_t>(c.nIndex)] : nullptr;
    }
    return nullptr;
}

void CStudentsDlg::RefreshStudentRow(int nRow) {
    auto* pZiak = DynamicDowncast<CZiak>(m_report.GetItemData(nRow));
    if (!pZiak) return;
    for (int c = 0; c < m_report.GetColumnCount(); ++c) {
        const SViewColumn& col = m_viewColumns[static_cast<std::size_t>(c)];
        // Kind 0 marks a fixed column, whose text comes from the student by the grid's column id.
        if (col.nKind == 0) {
            m_report.SetItemText(nRow, c, pZiak->GetColumnText(m_report.GetReportColumn(c).nID));
        } else if (col.nKind == kStudentsViewSubjects) {
            m_report.SetItemText(nRow, c, StudentsSeminarCellText(pZiak->GetZiakPredmet(col.pPredmet, false), false));
        } else if (col.nKind == kStudentsViewPicks) {
            // RequestOfCell sorts the student's requests anew for each pick cell, so this view is
            // the costliest one to refresh.
            m_report.SetItemText(nRow, c, StudentsSeminarCellText(RequestOfCell(nRow, c), true));
        } else if (col.nKind == kStudentsViewDivisions) {
            std::string text;
            // Groups are matched by the text of their division, not its number, because two
            // classes may hold the same division under different numbers. Division 0, the entire
            // class, is skipped, and if several groups match, the last one is shown.
            for (CObject* p : pZiak->m_lstSkupiny) {
                const auto* pSkupina = static_cast<const CSkupina*>(p);
                if (pSkupina->m_nDelenie > 0 && pZiak->m_pTrieda &&
                    pZiak->m_pTrieda->GetDelenieText(pSkupina->m_nDelenie) == col.strDivision)
                    text = pSkupina->GetName();
            }
            m_report.SetItemText(nRow, c, text);
        }
    }
}

void CStudentsDlg::RefreshAllStudentRows() {
    for (int i = 0; i < m_report.GetItemCount(); ++i) RefreshStudentRow(i);
    m_report.Invalidate();
}

void CStudentsDlg::RefreshSidePanes() {
    // The companion lists are derived data, so they are rebuilt before the rows are read again.
    // The set of rows is not chosen anew here; the hide option takes effect in the fill methods.
    if (m_pRok->m_bStudentsCoRequests) BuildStudentCoRequestLists(*m_pRok);
    m_reportTriedy.RefreshAllRows();
    m_reportPredmety.RefreshAllRows();
    m_reportTriedy.Invalidate();
    m_reportPredmety.Invalidate();
}

void CStudentsDlg::UpdateStatusText() {
    std::string text = StudentsStatusText(m_report.GetItemCount(), m_report.GetSelectedCount());
    // A column filter says what it lets through.
    if (const CPredmet* pPredmet = GetFilterSubject()) {
        text += " (" + pPredmet->GetName() + ": ";
        // The comma appears only between two conditions: "A" and "B" give "A, B", while one empty
        // text leaves the other alone.
        text += m_strFilterText1.empty() || m_strFilterText2.empty() ? m_strFilterText1 + m_strFilterText2
                                                                     : m_strFilterText1 + ", " + m_strFilterText2;
        text += ")";
    }
    SetDlgItemText(IDC_STUDENTS_STATUS, text);
}

// Searches the rows now listed, not the whole year, and replaces the selection with all matches.
// Without a match the selection is cleared, nothing is scrolled and 0 is returned.
int CStudentsDlg::SearchStudents(const std::string& name, const std::string& number) {
    std::vector<int> matches;
    for (int i = 0; i < m_report.GetItemCount(); ++i) {
        const auto* pZiak = DynamicDowncast<CZiak>(m_report.GetItemData(i));
        if (pZiak && CZiakSearchDlg::Matches(*pZiak, name, number)) matches.push_back(i);
    }
    m_report.SelectItems(matches);
    if (!matches.empty()) m_report.EnsureVisible(matches.front());
    m_report.Invalidate();
    UpdateStatusText();
    return static_cast<int>(matches.size());
}

void CStudentsDlg::OnSearch() {
    CZiakSearchDlg dlg(this);
    if (dlg.DoModal() != IDOK) return;
    // Mode 0 searches all students, so whatever hides some of them has to go first; other modes
    // keep the filter and search the listed rows.
    if (dlg.GetMode() == 0) {
        m_pFilterPredmet = nullptr;  // search all: no column filter either
        m_strFilterText1.clear();
        m_strFilterText2.clear();
    }
    // Equal counts mean that no student is hidden, so the pane selections can stay as they are.
    if (dlg.GetMode() == 0 && m_report.GetItemCount() != m_pRok->m_lstZiaci.GetCount()) {
        // Search all: the side panes back to their summary rows, every student listed.
        m_reportTriedy.SelectItems({0});
        m_reportPredmety.SelectItems({0});
        FillStudentRows();
    }
    const int nFound = SearchStudents(dlg.GetNameText(), dlg.GetNumberText());
    std::string text = TranslateText("#3521");
    // A translation without "%d" gets the number appended, so the count is shown either way.
    if (const std::size_t at = text.find("%d"); at != std::string::npos)
        text.replace(at, 2, std::to_string(nFound));
    else
        text += " " + std::to_string(nFound);
    ShowMessageBoxFor(this, MB_OK, text);
}

// Sorts the year's own list by copying the pointers out, sorting the copy and adding them back.
// The records stay the same objects throughout, so pointers held by the grid remain valid; only
// the order of the list changes.
void CStudentsDlg::SortStudents() {
    CFastObList list;
    for (CZiak* pZiak : m_pRok->m_lstZiaci) list.Add(pZiak);
    SortZiakList(list);
    m_pRok->m_lstZiaci.Clear();
    for (CObject* p : list) m_pRok->m_lstZiaci.Add(static_cast<CZiak*>(p));
}

void CStudentsDlg::OnAddStudent() {
    // A student needs subjects to request and a class to belong to, so the year must have at least
    // one of each before the choice is offered.
    if (m_pRok->m_lstPredmety.IsEmpty()) {
        ShowMessageBoxFor(this, MB_OK, TranslateText("#3398"));
        return;
    }
    if (m_pRok->m_lstTriedy.IsEmpty()) {
        ShowMessageBoxFor(this, MB_OK, TranslateText("#3399"));
        return;
    }
    const int nAnswer = ShowMessageButtons(this, TranslateText("#3390"), TranslateText("#3391"), {}, kStudentsAddOne,
                                           TranslateText("#3392"), kStudentsAddMore,
                                           TranslateText("#3393") + "\n" + TranslateText("#3628"), IDCANCEL,
                                           TranslateText("#1007"), true);
    if (nAnswer == kStudentsAddOne) {
        auto* pZiak = new CZiak(m_pRok);
        bool bSummary = false;
        const std::vector<CTrieda*> classes = SelectedClasses(&bSummary);
        // The new student goes into the first selected class, or into none when only the summary
        // row is selected.
        pZiak->SetTrieda(classes.empty() ? nullptr : classes.front());
        CZiakDlg dlg(pZiak, this);
        if (dlg.DoModal() == IDOK) {
            // The student may already have been added to the year while its dialog was open; the
            // test keeps it from being listed twice.
            if (m_pRok->m_lstZiaci.IndexOf(pZiak) < 0) m_pRok->AddZiak(pZiak);
            SortStudents();
        } else if (m_pRok->m_lstZiaci.IndexOf(pZiak) >= 0) {
            // A cancelled student that is already listed has to be removed through the year; one
            // that is not listed is freed directly.
            m_pRok->DeleteZiak(pZiak);
        } else {
            StudentsDeleteUnlisted(m_pRok, pZiak);
        }
    } else if (nAnswer == kStudentsAddMore) {
        CXList created;
        CZiakAddMoreDlg dlg(m_pRok, &created, this);
        if (dlg.DoModal() == IDOK) {
            for (CObject* p : created) {
                auto* pZiak = static_cast<CZiak*>(p);
                pZiak->m_bSplitName = false;
                // Students with a class pass to the year, the others are deleted, so each pointer
                // in the list is dealt with once.
                if (pZiak->m_pTrieda)
                    m_pRok->AddZiak(pZiak);
                else
                    StudentsDeleteUnlisted(m_pRok, pZiak);
            }
            // This drops only the pointers; the students now belong to the year or are already
            // freed.
            created.RemoveAll();
            SortStudents();
        } else {
            // Cancelling leaves in the list whatever the dialog had created and not yet deleted,
            // and it is freed here.
            for (CObject* p : created) StudentsDeleteUnlisted(m_pRok, static_cast<CZiak*>(p));
        }
    } else {
        // Nothing was added, so the refresh below is skipped.
        return;
    }
    FillStudentRows();
    RefreshSidePanes();
    UpdateStatusText();
}

void CStudentsDlg::EditStudent(CZiak* pZiak) {
    CZiakDlg dlg(pZiak, this);
    // The answer is not looked at: cells and side panes are refreshed after Cancel too. The rows
    // are not chosen again, so a student moved to another class stays listed until the next fill.
    dlg.DoModal();
    RefreshAllStudentRows();
    RefreshSidePanes();
}

void CStudentsDlg::OnEditStudent() {
    // With several students selected, only the first one is edited.
    auto* pZiak = DynamicDowncast<CZiak>(m_report.GetFirstSelectedObject());
    if (!pZiak) {
        ShowMessageBoxFor(this, MB_OK, TranslateText("#1633"));
        return;
    }
    EditStudent(pZiak);
}

std::vector<CZiak*> CStudentsDlg::SelectedStudents() const {
    std::vector<CZiak*> students;
    for (CObject* p : m_report.GetSelectedObjects())
        if (auto* pZiak = DynamicDowncast<CZiak>(p)) students.push_back(pZiak);
    return students;
}

std::vector<CPredmet*> CStudentsDlg::SelectedSubjects() const {
    std::vector<CPredmet*> subjects;
    const std::vector<CObject*> selected = m_reportPredmety.GetSelectedObjects();
    // The summary row alone stands for every subject.
    if (selected.size() == 1 && m_pRok->IsSummaryRecord(selected.front())) {
        for (CPredmet* pPredmet : m_pRok->m_lstPredmety) subjects.push_back(pPredmet);
        return subjects;
    }
    // When the summary row is selected together with subjects it is ignored: the summary plus two
    // subjects gives those two, not all of them.
    for (CObject* p : selected)
        if (auto* pPredmet = DynamicDowncast<CPredmet>(p); pPredmet && !m_pRok->IsSummaryRecord(p))
            subjects.push_back(pPredmet);
    return subjects;
}

void CStudentsDlg::OnDeleteStudents() {
    // The students are collected before the first deletion, so the loop does not depend on the
    // grid while records disappear.
    const std::vector<CZiak*> students = SelectedStudents();
    if (students.empty()) {
        ShowMessageBoxFor(this, MB_OK, TranslateText("#1633"));
        return;
    }
    if (ShowMessageBoxFor(this, MB_YESNOCANCEL, TranslateText("#3394")) != IDYES) return;
    for (CZiak* pZiak : students) m_pRok->DeleteZiak(pZiak);
    // Until this refill the grid's rows still point at the deleted students, so it has to follow
    // the deletions before anything reads the rows.
    FillStudentRows();
    RefreshSidePanes();
}

// The common end of OK and Cancel. The layout is saved while the panes still exist, and the groups
// are rebuilt before the document is told about them, so that it reads the new ones. A year
// without a document skips the notice.
void CStudentsDlg::Close(int nResult) {
    SaveLayout();
    m_pRok->RebuildStudentGroups();
    if (m_pRok->m_pDocument) m_pRok->m_pDocument->OnStructureChanged(RokTableGroups);
    EndDialog(nResult);
}

void CStudentsDlg::OnOK() { Close(IDOK); }

// Cancel undoes nothing: edits were made directly in the year, so both ways out save the layout
// and rebuild the groups alike.
void CStudentsDlg::OnCancel() { Close(IDCANCEL); }
