// The students dialog's seminar tools: add course, the section commands (through a menu, on
// the subjects selected in the subject pane or, with none selected, on subjects the user
// picks), course groups, seminar combinations, seminar settings and the student statistics.

#include <algorithm>
#include <string>
#include <vector>

#include "model/CRok.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CPohlad.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "students/CSeminareKombinacia.h"
#include "students/CZiak.h"
#include "students/dlg/CCourseGroupsDlg.h"
#include "students/dlg/CReportItemSeminar.h"
#include "students/dlg/CSeminareAdvancedDlg.h"
#include "students/dlg/CSeminareKombinacieDlg.h"
#include "students/dlg/CStudentSections.h"
#include "students/dlg/CStudentStatisticsDlg.h"
#include "students/dlg/CStudentsDlg.h"
#include "ui/CPopupMenu.h"
#include "ui/CTyvBox.h"
#include "ui/CVyberDlg.h"

namespace {

/// The section menu's commands.
constexpr int kSeminarToolsCreateAndAssign = 805;
// These values travel through the menu: OnSectionsMenu puts them on the items and
// RunSectionCommand switches on the chosen one. They must stay distinct, and a new command needs
// an entry in both methods.
constexpr int kSeminarToolsGradeClasses = 804;
constexpr int kSeminarToolsRemoveDisabled = 14003;
constexpr int kSeminarToolsEntireClass = 14004;
constexpr int kSeminarToolsGrades = 14005;
constexpr int kSeminarToolsSchool = 14006;
constexpr int kSeminarToolsAutomatic = 14007;
constexpr int kSeminarToolsMajority = 14010;
constexpr int kSeminarToolsBoth = 12003;

}  // namespace

// Adds the tool buttons to the dialog's control list as one block directly behind the status
// control. The first button lacks DCS_SAMEROW, and the others carry it to share its row, so the
// order of the entries matters.
void StudentsInsertSeminarTools(std::vector<CControlDesc>& controls) {
    const auto at = std::find_if(controls.begin(), controls.end(),
                                 [](const CControlDesc& c) { return c.m_nId == IDC_STUDENTS_STATUS; });
    const std::vector<CControlDesc> tools = {
        {IDC_STUDENTS_ADD_COURSE, EControlKind::Button, "#3372"},
        {IDC_STUDENTS_SECTIONS, EControlKind::Button, "#4208", "", 0, DCS_SAMEROW},
        {IDC_STUDENTS_COURSE_GROUPS, EControlKind::Button, "#4039", "", 0, DCS_SAMEROW},
        {IDC_STUDENTS_COMBINATIONS, EControlKind::Button, "#4040", "", 0, DCS_SAMEROW},
        {IDC_STUDENTS_SEMINAR_SETTINGS, EControlKind::Button, "#1615", "", 0, DCS_SAMEROW},
        {IDC_STUDENTS_STATISTICS, EControlKind::Button, "#1240", "", 0, DCS_SAMEROW},
    };
    // Without a status control the buttons go to the end of the list. The test is needed because
    // end() + 1 is not a valid iterator.
    controls.insert(at == controls.end() ? at : at + 1, tools.begin(), tools.end());
}

// Below two selected rows the text takes the row count alone; from two on it takes the selected
// count and then the row count. With 120 rows and 3 selected, the first "%d" becomes 3 and the
// second 120.
std::string StudentsStatusText(int nRows, int nSelected) {
    std::string text = TranslateText(nSelected < 2 ? "#3400" : "#3401");
    for (const int n : nSelected < 2 ? std::vector<int>{nRows} : std::vector<int>{nSelected, nRows}) {
        // Each pass finds the first "%d" still left, because the number put in removes the one
        // before it. A translation with too few "%d" gets the number appended after a space, so no
        // count is lost.
        if (const std::size_t at = text.find("%d"); at != std::string::npos)
            text.replace(at, 2, std::to_string(n));
        else
            text += " " + std::to_string(n);
    }
    return text;
}

void CStudentsDlg::RegisterSeminarTools() {
    // The subject columns of the seminar view by subjects show seminar cells that follow the
    // current view's texts and colours.
    InstallStudentReportCells(m_report);
    // Builds a seminar cell when the subject view is active, a view record is set and the column
    // belongs to a subject. In the other cases it returns null. The column index is checked
    // against m_viewColumns before it is used.
    m_report.m_createItem = [this](CReport& grid, CObject* pObject, int nCol) -> std::unique_ptr<CReportItem> {
        if (m_nViewKind != kStudentsViewSubjects || !m_pPohlad || nCol >= static_cast<int>(m_viewColumns.size()))
            return nullptr;
        const SViewColumn& column = m_viewColumns[static_cast<std::size_t>(nCol)];
        if (column.nKind != kStudentsViewSubjects || !column.pPredmet) return nullptr;
        grid.SetColumnObject(nCol, column.pPredmet);
        auto pCell = std::make_unique<CReportItemSeminar>(&grid, pObject, nCol);
        // The cell keeps a plain pointer to the view record, which the first test above has shown
        // to be non-null.
        pCell->m_pView = m_pPohlad;
        return pCell;
    };
    OnCommandHandler(IDC_STUDENTS_ADD_COURSE, BN_CLICKED, [this] {
        CStudentSections sections(m_pRok, this);
        // The panes are rebuilt when OnAddCourse reports true; otherwise they keep their contents
        // and selection.
        if (sections.OnAddCourse()) RefreshAfterSeminarTool();
    });
    OnCommandHandler(IDC_STUDENTS_SECTIONS, BN_CLICKED, [this] { OnSectionsMenu(); });
    OnCommandHandler(IDC_STUDENTS_COURSE_GROUPS, BN_CLICKED, [this] {
        CCourseGroupsDlg dlg(m_pRok, this);
        dlg.DoModal();
    });
    OnCommandHandler(IDC_STUDENTS_COMBINATIONS, BN_CLICKED, [this] {
        // The filter is local to this handler, so each opening of the dialog starts with a fresh
        // one. It is declared before the dialog, which holds its address, and so outlives it.
        CSeminarFilter filter;
        CSeminareKombinacieDlg dlg(m_pRok, &filter, this);
        const int nResult = dlg.DoModal();
        // The refresh runs whatever the dialog returned, and before the selection, because
        // rebuilding the panes afterwards could discard the rows just selected.
        RefreshAfterSeminarTool();
        if (nResult == CSeminareKombinacieDlg::kSelectStudents) SelectStudents(dlg.GetResult());
    });
    OnCommandHandler(IDC_STUDENTS_SEMINAR_SETTINGS, BN_CLICKED, [this] {
        CSeminareAdvancedDlg dlg(m_pRok, nullptr, this);
        dlg.DoModal();
        RefreshAfterSeminarTool();
    });
    OnCommandHandler(IDC_STUDENTS_STATISTICS, BN_CLICKED, [this] {
        CStudentStatisticsDlg dlg(m_pRok, this);
        dlg.DoModal();
    });
}

void CStudentsDlg::RefreshAfterSeminarTool() {
    FillClassPane();
    FillSubjectPane();
    BuildStudentPane();
}

// Selects the report rows whose item data is one of the given students, compared by pointer.
// Students without a row in the current report are passed over. With no match the empty row list
// is still handed on and the status text still updated, but nothing is scrolled.
void CStudentsDlg::SelectStudents(const CObList& students) {
    std::vector<int> rows;
    for (int i = 0; i < m_report.GetItemCount(); ++i)
        if (students.Contains(m_report.GetItemData(i))) rows.push_back(i);
    m_report.SelectItems(rows);
    // Rows were collected in ascending order, so the front one is the topmost match.
    if (!rows.empty()) m_report.EnsureVisible(rows.front());
    m_report.Invalidate();
    UpdateStatusText();
}

// Returns the subjects a section command works on; an empty result tells RunSectionCommand to
// stop. The order matters to the caller, since some commands use just the first subject or the
// first two.
std::vector<CPredmet*> CStudentsDlg::PickSubjects() {
    // Subjects chosen in the subject pane (not the summary row) are taken as they are.
    const std::vector<CObject*> selected = m_reportPredmety.GetSelectedObjects();
    // One real subject in the selection is enough to skip the picker. A selection made up of the
    // summary row alone counts as none and opens it.
    if (std::any_of(selected.begin(), selected.end(), [this](const CObject* p) { return !m_pRok->IsSummaryRecord(p); }))
        return SelectedSubjects();
    CObList picked;
    CVyberDlg dlg(m_pRok, VyberPredmety, &picked);
    if (dlg.DoModal() != IDOK) return {};
    std::vector<CPredmet*> subjects;
    // The static cast relies on the VyberPredmety picker putting nothing but subjects in the list.
    for (CObject* p : picked) subjects.push_back(static_cast<CPredmet*>(p));
    return subjects;
}

void CStudentsDlg::OnSectionsMenu() {
    CPopupMenu menu;
    menu.AddCommand(kSeminarToolsEntireClass, "Create entire class sections");
    menu.AddCommand(kSeminarToolsGrades, "Create sections for whole grades");
    menu.AddCommand(kSeminarToolsSchool, "Create sections for whole school");
    menu.AddCommand(kSeminarToolsAutomatic, "Create sections automatically");
    menu.AddCommand(kSeminarToolsMajority, "Create lessons where most students from one class picked the same subject");
    menu.AddSeparator();
    menu.AddCommand(kSeminarToolsCreateAndAssign, "Create and assign...");
    menu.AddCommand(kSeminarToolsGradeClasses, "#3530");
    std::string both = TranslateText("#3396");
    // No subjects are known while the menu is being built, so each "%s" of the text becomes "...".
    // The loop ends because the replacement contains no "%s" itself.
    for (std::size_t at = both.find("%s"); at != std::string::npos; at = both.find("%s")) both.replace(at, 2, "...");
    menu.AddCommand(kSeminarToolsBoth, both);
    menu.AddSeparator();
    menu.AddCommand(kSeminarToolsRemoveDisabled, "Remove disabled requests");
    const CRect rect = GetDlgItem(IDC_STUDENTS_SECTIONS)->GetWindowRect();
    CPoint screen(rect.left, rect.bottom);
    ClientToScreen(screen);
    const CPopupMenuItem* pChosen = menu.Track(this, screen.x, screen.y);
    // A null result means no command was chosen, and nothing is run.
    if (pChosen) RunSectionCommand(pChosen->m_nValue);
}

// Runs one menu command on the picked subjects. Cases that end with break reach the refresh at the
// bottom; those that return skip it or have done their own.
void CStudentsDlg::RunSectionCommand(int nCommand) {
    CStudentSections sections(m_pRok, this);
    // Set before the first call on the helper, so the callback is already in place whenever a
    // course gets added through it.
    sections.SetAfterAddCourse([this] { RefreshAfterSeminarTool(); });
    // Checked before PickSubjects, so the user is not asked to choose when the check fails.
    if (!sections.CheckSubjectsExist()) return;
    const std::vector<CPredmet*> subjects = PickSubjects();
    // This also makes the subjects.front() calls below valid.
    if (subjects.empty()) return;
    switch (nCommand) {
    case kSeminarToolsEntireClass:
    case kSeminarToolsGrades:
    case kSeminarToolsSchool: {
        const auto scope = nCommand == kSeminarToolsEntireClass ? CStudentSections::EScope::EntireClass
                           : nCommand == kSeminarToolsGrades    ? CStudentSections::EScope::Grades
                                                                : CStudentSections::EScope::School;
        // A result of zero brings up the message, but the break still leads to the common refresh.
        if (sections.CreateSections(scope, subjects, false) == 0) ShowMessageBoxFor(this, MB_OK, "No such lessons");
        break;
    }
    case kSeminarToolsAutomatic: sections.CreateSectionsAutomatically(subjects); break;
    case kSeminarToolsMajority: sections.CreateMajorityClassLessons(subjects); break;
    // This command and the next take one subject; further selected ones are ignored.
    case kSeminarToolsCreateAndAssign: sections.CreateLessonsForSelectedClasses(subjects.front()); break;
    case kSeminarToolsGradeClasses: sections.AddCourseForGradeClasses(subjects.front()); break;
    case kSeminarToolsRemoveDisabled: sections.RemoveDisabledRequests(subjects); break;
    case kSeminarToolsBoth: {
        // Two subjects are needed here. With more, the first two in the order from PickSubjects
        // are compared and the rest ignored.
        if (subjects.size() < 2) {
            ShowMessageBoxFor(this, MB_OK, TranslateText("#1633"));
            return;
        }
        CObList both;
        for (CZiak* pZiak : CStudentSections::StudentsRequestingBoth(*m_pRok, subjects[0], subjects[1]))
            both.AddTail(pZiak);
        // Refreshing first and returning at once keeps the new selection: the common refresh below
        // would rebuild the panes after it.
        RefreshAfterSeminarTool();
        SelectStudents(both);
        return;
    }
    default: return;
    }
    RefreshAfterSeminarTool();
}
