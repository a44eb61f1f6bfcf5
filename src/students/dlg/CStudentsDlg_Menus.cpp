// The students dialog's context menus: the student pane's request commands (add, delete,
// seminar group, importance, lock and unlock, class moves), the class pane's and the subject
// pane's menus, and the way to the student-to-class assignment search.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/CXList.h"
#include "lessons/CHodina.h"
#include "lessons/CMHodina.h"
#include "model/CRok.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CImportanceObj.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/dlg/CPredmetDetailsDlg.h"
#include "records/dlg/CPredmetDlg.h"
#include "records/dlg/CUvazokDlg.h"
#include "records/dlg/CVolnoDlg.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"
#include "students/dlg/CStudentSections.h"
#include "students/dlg/CStudentsAssignToClassesDlg.h"
#include "students/dlg/CStudentsDlg.h"
#include "ui/CInputDlg.h"
#include "ui/CPopupMenu.h"
#include "ui/CTyvBox.h"
#include "ui/CVyberDlg.h"

namespace {

// Menu values. Groups and classes have ranges of their own, so no group number or class count
// can reach another command.
constexpr int kStudentsMenuNoGroup = 200;
// The lock and unlock values are shared by the student, class and subject menus. The handler of
// the menu that was opened decides which requests they cover: those of the selected students, of a
// class or of the selected subjects.
constexpr int kStudentsMenuLock = 201;
constexpr int kStudentsMenuUnlock = 202;
constexpr int kStudentsMenuAddRequests = 203;
constexpr int kStudentsMenuDeleteRequests = 204;
constexpr int kStudentsMenuDeleteStudents = 205;
constexpr int kStudentsMenuTimeOff = 206;
constexpr int kStudentsMenuDeleteSubjectRequests = 207;
constexpr int kStudentsMenuLockAll = 801;
/// The column-header menu's entry that clears its filter (its hint values are 1000 + i and 2000 + i).
constexpr int kStudentsColumnFilterClear = 3000;
constexpr int kStudentsMenuUnlockAll = 802;
constexpr int kStudentsMenuWorkload = 803;
constexpr int kStudentsMenuAddCourse = 804;
constexpr int kStudentsMenuCreateAndAssign = 805;
constexpr int kStudentsMenuBoth = 12003;
constexpr int kStudentsMenuSubjectDetails = 14002;
constexpr int kStudentsMenuRemoveDisabled = 14003;
constexpr int kStudentsMenuEntireClass = 14004;
constexpr int kStudentsMenuGrades = 14005;
constexpr int kStudentsMenuSchool = 14006;
constexpr int kStudentsMenuAutomatic = 14007;
constexpr int kStudentsMenuMajority = 14010;
// These four values must stay above 999, because RunSubjectCommand tests the importance range 900
// to 999 before its switch. They fall among the 1000 + i values of the column-header menu, but
// that menu handles its own choice and forwards nothing, so the two sets do not meet.
constexpr int kStudentsMenuHighlightSubjects = 1005;
constexpr int kStudentsMenuClearSubjects = 1006;
constexpr int kStudentsMenuHighlightClasses = 1007;
constexpr int kStudentsMenuClearClasses = 1008;
constexpr int kStudentsMenuCoRequestFirst = 20005;  ///< column id of the first co-request column
// Light green. The red and blue bytes are equal, so the blue-first byte order of a COLORREF makes
// no difference here.
constexpr COLORREF kStudentsMenuHighlight = 0xC2FFC2;
// Base to which an importance level is added. The handlers accept 900 to 999, so levels 0 to 99
// can be told apart from other commands.
constexpr int kStudentsMenuImportance = 900;
constexpr int kStudentsMenuSubjectDialog = 14001;
constexpr int kStudentsMenuComplementary = 14008;
constexpr int kStudentsMenuAssignClasses = 14009;
constexpr int kStudentsMenuRemoveLessons = 14011;
constexpr int kStudentsMenuAllowOtherClasses = 14012;
constexpr int kStudentsMenuGroup = 100000;  ///< + group number (1..200)
// The range ends where the division groups begin, at 300000, which leaves room for 100000 classes.
constexpr int kStudentsMenuClass = 200000;  ///< + class index
constexpr int kStudentsMenuNewClass = 12002;
constexpr int kStudentsMenuDivisionGroup = 300000;  ///< + index of the group in the column's caption

// Replaces the two characters that have a meaning of their own in Windows menu text: '&', which
// marks a mnemonic, and the tab, which sets off the shortcut column. With '|' as the replacement,
// "Arts & Crafts" becomes "Arts | Crafts".
std::string StudentsMenuCaption(std::string text, char cReplacement) {
    std::replace(text.begin(), text.end(), '&', cReplacement);
    std::replace(text.begin(), text.end(), '\t', ' ');
    return text;
}

// Fills a translated text from left to right. The digit of a numbered placeholder is not looked
// at, so "%2 of %1" with the values a and b gives "a of b"; a translation cannot reorder the
// values. Placeholders with no value left for them stay in the text as they are.
std::string StudentsFormat(std::string text, const std::vector<std::string>& values) {
    // Each value takes the first placeholder left: "%d", "%s" or "%1" .. "%9".
    std::size_t nFrom = 0;
    for (const std::string& value : values) {
        std::size_t at = std::string::npos;
        // The bound i + 1 keeps the look at the next character inside the text, so a lone '%' at
        // the end is not taken for a placeholder.
        for (std::size_t i = nFrom; i + 1 < text.size() && at == std::string::npos; ++i)
            if (text[i] == '%' &&
                (text[i + 1] == 'd' || text[i + 1] == 's' || (text[i + 1] >= '1' && text[i + 1] <= '9')))
                at = i;
        // With no placeholder left, the value is appended after a space instead of being lost: "%d
        // students" with 3 and x gives "3 students x". The search position then stands at the end,
        // so later values are appended as well.
        if (at == std::string::npos) {
            text += " " + value;
            nFrom = text.size();
            continue;
        }
        text.replace(at, 2, value);
        // The search goes on behind the inserted value, so a student or subject name that itself
        // contains "%s" or "%1" is not filled in by the next value.
        nFrom = at + value.size();
    }
    return text;
}

// The level travels inside the menu value: level 2 becomes 902, and RunStudentCommand or
// RunSubjectCommand subtracts the base again. The items follow the order of the year's importance
// list.
void StudentsAddImportanceMenu(CPopupMenu& menu, const CRok& rok) {
    CPopupMenu* pSub = menu.AddSubmenu("#3067");
    for (CImportanceObj* pLevel : rok.m_lstImportance)
        pSub->AddItem(kStudentsMenuImportance + pLevel->GetLevel(), pLevel->GetName(), nullptr, false, "button");
}

}  // namespace

// Builds the student pane's menu from the selection and the clicked cell, then hands the choice to
// RunStudentCommand. A negative row stands for the column header and leads to the filter menu
// instead. The clicked subject decides the shape of the menu: with one, it offers request and
// seminar group commands; without one, class moves.
void CStudentsDlg::OnStudentContextMenu(int nRow, int nCol) {
    if (nCol < 0) return;
    if (nRow < 0) {
        ShowColumnFilterMenu(nCol);
        return;
    }
    // The clicked row joins the selection when it is not in it.
    if (std::find(m_report.GetSelectedItems().begin(), m_report.GetSelectedItems().end(), nRow) ==
        m_report.GetSelectedItems().end())
        m_report.SelectItems({nRow});
    const std::vector<CZiak*> students = SelectedStudents();
    if (students.empty()) return;
    // Stays null for columns that are neither a subject nor a pick, and for a pick cell without a
    // request. Everything below that concerns a single subject depends on it.
    CPredmet* pContext = nullptr;
    const SViewColumn& col = GetViewColumn(nCol);
    if (col.nKind == kStudentsViewSubjects) pContext = col.pPredmet;
    if (col.nKind == kStudentsViewPicks)
        if (CZiakPredmet* pRequest = RequestOfCell(nRow, nCol)) pContext = pRequest->m_pPredmet;

    std::vector<CZiakPredmet*> requests;
    bool bMissing = false;
    bool bLocked = false;
    bool bUnlocked = false;
    // Seminar group shared by the selected requests: -1 while none has been met, -2 once two
    // differ. The separate -2 matters: groups 3, 5, 5 give 3, then -2, and stay at -2, whereas
    // falling back to -1 would let the last 5 pass as common.
    int nCommonGroup = -1;
    if (pContext)
        for (CZiak* pZiak : students) {
            // The false argument makes this a lookup, so opening the menu creates no requests. A
            // student without one is noted in bMissing.
            CZiakPredmet* pRequest = pZiak->GetZiakPredmet(pContext, false);
            if (!pRequest) {
                bMissing = true;
                continue;
            }
            requests.push_back(pRequest);
            (pRequest->IsLocked() ? bLocked : bUnlocked) = true;
            const int nGroup = pRequest->GetSeminarGroup();
            // Requests without a seminar group are passed over, so a group is still shown as
            // common when some of the selected students have none yet.
            if (nGroup >= 1) nCommonGroup = nCommonGroup == -1 ? nGroup : (nCommonGroup == nGroup ? nGroup : -2);
        }

    CPopupMenu menu;
    // One student is shown by name, several by their number.
    std::string head = students.size() == 1 ? students.front()->GetName()
                                            : StudentsFormat(TranslateText("#3376"), {std::to_string(students.size())});
    head = StudentsMenuCaption(head, '|');
    if (pContext) head += " - " + StudentsMenuCaption(pContext->GetName(), '|');
    menu.AddHeader(head, "#e3efff");
    // Kind 12: the groups of the clicked division column.
    std::vector<std::string> divisionGroups;
    if (col.nKind == kStudentsViewDivisions) {
        // Cuts the column's caption at the commas. For "A, B" the first pass takes "A" and moves
        // to position 2, the second takes " B" up to the end, trims it to "B" and moves to 5, past
        // the length of 4, which ends the loop.
        std::size_t nStart = 0;
        while (nStart <= col.strDivision.size()) {
            std::size_t nEnd = col.strDivision.find(',', nStart);
            if (nEnd == std::string::npos) nEnd = col.strDivision.size();
            std::string name = col.strDivision.substr(nStart, nEnd - nStart);
            // For a piece made of spaces alone the search finds nothing and returns npos, so the
            // whole piece is erased. The next line then works on an empty string, and the piece is
            // skipped below.
            name.erase(0, name.find_first_not_of(' '));
            name.erase(name.find_last_not_of(' ') + 1);
            if (!name.empty()) {
                // The value carries the position the name is about to take in divisionGroups.
                // Skipped pieces use up no number, so value and vector stay in step.
                menu.AddItem(kStudentsMenuDivisionGroup + static_cast<int>(divisionGroups.size()), name, nullptr, false,
                             "button");
                divisionGroups.push_back(name);
            }
            nStart = nEnd + 1;
        }
    }
    menu.AddSeparator();
    if (pContext) {
        menu.AddItem(kStudentsMenuAddCourse,
                     TranslateText("#3377") + " " + StudentsMenuCaption(pContext->GetName(), '|'), nullptr, false,
                     "button");
        menu.AddItem(kStudentsMenuCreateAndAssign,
                     TranslateText("Create and assign: ") + StudentsMenuCaption(pContext->GetName(), '|'), nullptr,
                     false, "button");
        menu.AddSeparator();
    }
    CPopupMenuItem* pAdd = menu.AddItem(kStudentsMenuAddRequests, "#3965", nullptr, false, "button");
    // In the subject view this command adds the clicked subject directly, which has no effect when
    // every selected student already requests it. In the other views it opens a subject chooser
    // and therefore stays enabled.
    if (m_nViewKind == kStudentsViewSubjects && pContext && !bMissing) pAdd->Enable(false);
    if (pContext) {
        CPopupMenuItem* pDelete = menu.AddItem(kStudentsMenuDeleteRequests, "#1025", nullptr, false, "button");
        if (requests.empty()) pDelete->Enable(false);
        menu.AddSeparator();
        CPopupMenu* pGroups = menu.AddSubmenu("#1101");
        // The limit of 200 matches the range RunStudentCommand accepts as group numbers; a higher
        // one would not be recognised there.
        const int nMax = std::min(200, pContext->GetMaxSeminarGroup());
        for (int g = 1; g <= nMax; ++g) {
            // A temporary request for the subject, without a student, serves to describe group g
            // as a whole. The descriptor it makes belongs to the caller, hence the unique_ptr.
            // Groups with no descriptor or an empty one are left out of the menu.
            CZiakPredmet probe(m_pRok);
            probe.m_pPredmet = pContext;
            std::unique_ptr<CMHodina> pDescriptor(probe.MakeGroupDescriptor(g, false));
            if (!pDescriptor || pDescriptor->IsEmpty()) continue;
            // Only groups a selected student's class may attend.
            bool bOpen = false;
            for (CZiak* pZiak : students) {
                // The same question asked on behalf of one student, with the flag set to true. A
                // non-empty answer for a single selected student is enough to offer the group, so
                // with a mixed selection it need not be open to all of them.
                CZiakPredmet own(m_pRok);
                own.m_pZiak = pZiak;
                own.m_pPredmet = pContext;
                std::unique_ptr<CMHodina> pOwn(own.MakeGroupDescriptor(g, true));
                if (pOwn && !pOwn->IsEmpty()) bOpen = true;
            }
            if (!bOpen) continue;
            // The caption shows the group number, a text taken from the descriptor and the number
            // of requests the descriptor counts. It uses the descriptor made without a student, so
            // the figures do not depend on who is selected.
            const std::string caption =
                TranslateText("#3380") + " " + std::to_string(g) + " (" + TranslateText("#1048") + " :" +
                pDescriptor->GetText(2, 0) + ") - " +
                StudentsFormat(TranslateText("#3381"), {std::to_string(pDescriptor->CountZiakPredmet())});
            CPopupMenuItem* pItem = pGroups->AddItem(kStudentsMenuGroup + g, caption, nullptr, false, "button");
            if (g == nCommonGroup) pItem->Check(true);
        }
        pGroups->AddSeparator();
        pGroups->AddItem(kStudentsMenuNoGroup, "#3382", nullptr, false, "button");
        StudentsAddImportanceMenu(menu, *m_pRok);
        menu.AddSeparator();
        // A selection with both locked and unlocked requests gets both commands, and one without
        // any request for the subject gets neither.
        if (bUnlocked) menu.AddItem(kStudentsMenuLock, "#1618", nullptr, false, "button")->SetIcon("lock");
        if (bLocked) menu.AddItem(kStudentsMenuUnlock, "#1619", nullptr, false, "button")->SetIcon("unlock");
    } else {
        CPopupMenu* pClasses = menu.AddSubmenu("#1035");
        // The menu value holds the position in the year's class list, and RunStudentCommand looks
        // the class up by the same position. The list must therefore keep its order between
        // building the menu and running the command.
        int i = 0;
        for (CTrieda* pTrieda : m_pRok->m_lstTriedy)
            pClasses->AddItem(kStudentsMenuClass + i++, StudentsFormat(TranslateText("#3383"), {pTrieda->GetName()}),
                              nullptr, false, "button");
        pClasses->AddItem(kStudentsMenuNewClass, "#3384", nullptr, false, "button");
        StudentsAddImportanceMenu(menu, *m_pRok);
    }
    menu.AddSeparator();
    // Time off is edited for one student at a time; RunStudentCommand tests the same condition
    // again.
    menu.AddItem(kStudentsMenuTimeOff, "#1033", nullptr, false, "button")->Enable(students.size() == 1);
    menu.AddSeparator();
    menu.AddItem(kStudentsMenuDeleteStudents, "#3386", nullptr, false, "button");
    menu.AddSeparator();
    menu.AddItem(kStudentsMenuLockAll, "#3387", nullptr, false, "button");
    menu.AddItem(kStudentsMenuUnlockAll, "#3388", nullptr, false, "button");
    // The menu opens at the top left corner of the student list, not at the mouse. The corner is
    // converted from dialog to screen coordinates, which Track is given.
    const CRect rect = GetDlgItem(IDC_STUDENTS_LIST)->GetWindowRect();
    CPoint at(rect.left, rect.top);
    ClientToScreen(at);
    const CPopupMenuItem* pChosen = menu.Track(this, at.x, at.y);
    if (!pChosen) return;
    // Division groups hold the highest value range, so one comparison tells them from all other
    // commands. They are handled here because the value is an index into divisionGroups, which
    // exists only in this method.
    if (pChosen->m_nValue >= kStudentsMenuDivisionGroup) {
        const std::size_t i = static_cast<std::size_t>(pChosen->m_nValue - kStudentsMenuDivisionGroup);
        // The name is looked up in each student's own class, so students of different classes join
        // their own class's group of that name. A student without a class, or whose class yields
        // no such group, is passed over.
        if (i < divisionGroups.size())
            for (CZiak* pZiak : students)
                if (pZiak->m_pTrieda)
                    if (CSkupina* pSkupina = pZiak->m_pTrieda->FindSkupinaByName(divisionGroups[i], true))
                        pZiak->JoinSkupina(pSkupina);
        RefreshAllStudentRows();
        RefreshSidePanes();
        return;
    }
    // Only the subject is passed on; RunStudentCommand reads the selection again and collects the
    // requests itself.
    RunStudentCommand(pChosen->m_nValue, pContext);
}

// Offers the distinct hint texts found in one subject column as filter values. They are gathered
// from the rows the pane holds now, in order of first appearance, so a narrowed pane offers fewer
// of them. Columns that are not a subject have no such menu.
void CStudentsDlg::ShowColumnFilterMenu(int nCol) {
    if (nCol < 0 || nCol >= m_report.GetColumnCount()) return;
    const SViewColumn& col = GetViewColumn(nCol);
    if (col.nKind != kStudentsViewSubjects || !col.pPredmet) return;
    std::vector<std::string> first;
    std::vector<std::string> second;
    for (int r = 0; r < m_report.GetItemCount(); ++r) {
        auto* pZiak = DynamicDowncast<CZiak>(m_report.GetItemData(r));
        const CZiakPredmet* pRequest = pZiak ? pZiak->GetZiakPredmet(col.pPredmet, false) : nullptr;
        // Rows that are no student, and students who do not request the subject, contribute no
        // values.
        if (!pRequest) continue;
        if (!pRequest->m_strHintNazov.empty() &&
            std::find(first.begin(), first.end(), pRequest->m_strHintNazov) == first.end())
            first.push_back(pRequest->m_strHintNazov);
        if (!pRequest->m_strHintTyp.empty() &&
            std::find(second.begin(), second.end(), pRequest->m_strHintTyp) == second.end())
            second.push_back(pRequest->m_strHintTyp);
    }
    CPopupMenu menu;
    if (first.empty() && second.empty()) {
        // The value 0 matches none of the tests after Track, so choosing this entry changes
        // nothing.
        menu.AddItem(0, "No filter possible", nullptr, false, "button");
    } else {
        // The two hint texts get separate number ranges, so the chosen value tells both which text
        // to filter by and its position in the list.
        for (std::size_t i = 0; i < first.size(); ++i)
            menu.AddItem(1000 + static_cast<int>(i), first[i], nullptr, false, "button");
        menu.AddSeparator();
        for (std::size_t i = 0; i < second.size(); ++i)
            menu.AddItem(2000 + static_cast<int>(i), second[i], nullptr, false, "button");
    }
    // Offered whichever column was clicked, and also when that column has no values, so a filter
    // set on another subject can be cleared from here.
    if (GetFilterSubject()) {
        menu.AddSeparator();
        menu.AddItem(kStudentsColumnFilterClear, "Clear the filter", nullptr, false, "button");
    }
    const CRect rect = GetDlgItem(IDC_STUDENTS_LIST)->GetWindowRect();
    CPoint at(rect.left, rect.top);
    ClientToScreen(at);
    const CPopupMenuItem* pChosen = menu.Track(this, at.x, at.y);
    if (!pChosen) return;
    const int n = pChosen->m_nValue;
    if (n == kStudentsColumnFilterClear) {
        SetColumnFilter(nullptr, {}, {});
        return;
    }
    // A value of another subject's column starts a new filter; one of the same column narrows it.
    const bool bSame = GetFilterSubject() == col.pPredmet;
    // The value 1002 stands for first[2]. The second text is carried over when the filter already
    // concerns this subject and dropped otherwise, because it was chosen from another subject's
    // requests.
    if (n >= 1000 && n < 1000 + static_cast<int>(first.size()))
        SetColumnFilter(col.pPredmet, first[static_cast<std::size_t>(n - 1000)], bSame ? m_strFilterText2 : "");
    if (n >= 2000 && n < 2000 + static_cast<int>(second.size()))
        SetColumnFilter(col.pPredmet, bSame ? m_strFilterText1 : "", second[static_cast<std::size_t>(n - 2000)]);
}

// Returns the subject of the filter in force, or null when there is none. The stored pointer is
// looked up in the year's subject list before it is handed out, so a filter whose subject has left
// the year counts as switched off. Code that needs the filter's subject should ask here and not
// read m_pFilterPredmet.
CPredmet* CStudentsDlg::GetFilterSubject() const {
    if (!m_pFilterPredmet || (m_strFilterText1.empty() && m_strFilterText2.empty())) return nullptr;
    return m_pRok->m_lstPredmety.IndexOf(m_pFilterPredmet) >= 0 ? m_pFilterPredmet : nullptr;
}

// Sets the subject and both texts together and refills the student rows. A filter needs a subject
// and at least one text; with either lacking, all three members are cleared. The texts arrive as
// references and m_strFilterText1 is written before text2 is read, so that member itself must not
// be passed as text2.
void CStudentsDlg::SetColumnFilter(CPredmet* pPredmet, const std::string& text1, const std::string& text2) {
    const bool bOn = pPredmet && (!text1.empty() || !text2.empty());
    m_pFilterPredmet = bOn ? pPredmet : nullptr;
    m_strFilterText1 = bOn ? text1 : std::string();
    m_strFilterText2 = bOn ? text2 : std::string();
    FillStudentRows();
}

// Tells whether a student may be shown under the current filter. Without a filter everyone passes;
// with one, a student who does not request the subject fails. An empty filter text accepts any
// value, and a set one must match exactly: with "A" and an empty second text, a request with
// m_strHintNazov "A" passes whatever its m_strHintTyp.
bool CStudentsDlg::PassesColumnFilter(const CZiak& z) const {
    CPredmet* pPredmet = GetFilterSubject();
    if (!pPredmet) return true;
    // The cast is needed because GetZiakPredmet also has a creating form and is not const. With
    // false it is used as a plain lookup.
    const CZiakPredmet* pRequest = const_cast<CZiak&>(z).GetZiakPredmet(pPredmet, false);
    if (!pRequest) return false;
    if (!m_strFilterText1.empty() && pRequest->m_strHintNazov != m_strFilterText1) return false;
    return m_strFilterText2.empty() || pRequest->m_strHintTyp == m_strFilterText2;
}

// Carries out a command of the student menu on the current selection. Values that carry a number
// are recognised by range first, the fixed ones in the switch. Cases that break reach the refresh
// at the end; those that return skip it. Without a subject the request list stays empty, and the
// commands working on it do nothing.
void CStudentsDlg::RunStudentCommand(int nCommand, CPredmet* pContext) {
    const std::vector<CZiak*> students = SelectedStudents();
    std::vector<CZiakPredmet*> requests;
    if (pContext)
        for (CZiak* pZiak : students)
            if (CZiakPredmet* pRequest = pZiak->GetZiakPredmet(pContext, false)) requests.push_back(pRequest);
    // The lower bound is exclusive because group numbers start at 1: 100003 means group 3, and
    // 100000 itself means nothing.
    if (nCommand > kStudentsMenuGroup && nCommand <= kStudentsMenuGroup + 200) {
        for (CZiakPredmet* pRequest : requests) pRequest->SetSeminarGroup(nCommand - kStudentsMenuGroup);
    } else if (nCommand >= kStudentsMenuClass && nCommand < kStudentsMenuDivisionGroup) {
        const int i = nCommand - kStudentsMenuClass;
        // Guards against a position beyond the class list; the students then stay where they are.
        if (i < m_pRok->m_lstTriedy.GetCount()) {
            CXList list;
            for (CZiak* pZiak : students) list.AddTail(pZiak);
            m_pRok->m_lstTriedy.GetAt(i)->MoveZiakListToTrieda(list);
        }
        FillStudentRows();
    } else if (nCommand >= kStudentsMenuImportance && nCommand < kStudentsMenuImportance + 100) {
        const int v = nCommand - kStudentsMenuImportance;
        // With a clicked subject the level goes to the requests for that subject alone. Without
        // one it goes to all requests of the selected students, whatever their subject.
        if (pContext) {
            for (CZiakPredmet* pRequest : requests) pRequest->m_nImportance = v;
        } else {
            for (CZiak* pZiak : students)
                for (CObject* p : pZiak->m_lstZiakPredmety) static_cast<CZiakPredmet*>(p)->m_nImportance = v;
        }
    } else {
        switch (nCommand) {
        case kStudentsMenuNoGroup:
            for (CZiakPredmet* pRequest : requests) pRequest->SetSeminarGroup(-1);
            break;
        case kStudentsMenuLock:
        case kStudentsMenuUnlock:
            for (CZiakPredmet* pRequest : requests) pRequest->RelinkHodina(nCommand == kStudentsMenuLock);
            break;
        case kStudentsMenuAddRequests: {
            // In the subject view the clicked column already names the subject, so neither chooser
            // nor question appears. The true argument creates the request where a student has
            // none.
            if (m_nViewKind == kStudentsViewSubjects && pContext) {
                for (CZiak* pZiak : students) pZiak->GetZiakPredmet(pContext, true);
                break;
            }
            CXList chosen;
            CVyberDlg dlg(m_pRok, 3, &chosen);
            // Cancelling and choosing nothing both end the command before the question. The break
            // still leads to the refresh at the end of the method.
            if (dlg.DoModal() != IDOK || chosen.IsEmpty()) break;
            std::string subjects;
            for (CObject* p : chosen) subjects += (subjects.empty() ? "" : ", ") + static_cast<CPredmet*>(p)->GetName();
            std::string names;
            for (CZiak* pZiak : students) names += (names.empty() ? "" : ", ") + pZiak->GetName();
            // The subjects take the first placeholder of the text and the student names the
            // second, whatever digits the placeholders carry. Any answer but Yes leaves the
            // requests as they were.
            if (ShowMessageBoxFor(this, MB_YESNOCANCEL, StudentsFormat(TranslateText("#3389"), {subjects, names})) !=
                IDYES)
                break;
            // Each chosen subject is requested for each selected student: two subjects and three
            // students lead to up to six new requests.
            for (CObject* p : chosen)
                for (CZiak* pZiak : students) pZiak->GetZiakPredmet(static_cast<CPredmet*>(p), true);
            break;
        }
        case kStudentsMenuDeleteRequests: {
            if (requests.empty() || !pContext) break;
            // The year asks, naming the students whose requests for the subject go.
            m_pRok->DeleteZiakPredmetsAsk(students, {pContext}, true);
            break;
        }
        // Returns at once, so the local student and request pointers are not touched after the
        // deletion.
        case kStudentsMenuDeleteStudents: OnDeleteStudents(); return;
        case kStudentsMenuAddCourse:
        case kStudentsMenuCreateAndAssign: {
            if (!pContext) return;
            CStudentSections sections(m_pRok, this);
            bool bMade = false;
            if (nCommand == kStudentsMenuAddCourse) {
                // The request structure is given just the address of this list, so the list has to
                // live until AddCourse has returned.
                CXList list;
                for (CZiak* pZiak : students) list.AddTail(pZiak);
                SAddCourseRequest r;
                r.m_pPredmet = pContext;
                r.m_pObjects = &list;
                r.m_bStudentsGiven = true;
                bMade = sections.AddCourse(r);
            } else {
                bMade = sections.CreateLessonsForSelectedClasses(pContext);
            }
            // The wider refresh is needed only when lessons were made. The general refresh at the
            // end of the method follows in either case.
            if (bMade) RefreshAfterSeminarTool();
            break;
        }
        case kStudentsMenuTimeOff: {
            // Repeats the menu's condition, since the dialog edits the time-off object of exactly
            // one student, and also turns away a student who has none.
            if (students.size() != 1 || !students.front()->m_pVolno) return;
            CZiak* pZiak = students.front();
            CVolnoDlg dlg(pZiak->m_pVolno, pZiak->GetName() + " (" + pZiak->GetShortName() + ")", {}, this);
            dlg.DoModal();
            break;
        }
        case kStudentsMenuNewClass: {
            std::string name;
            CInputDlg input(&name, TranslateText("#3402"), this);
            // Cancelling or leaving the name empty returns before the class is allocated, so
            // nothing has to be undone.
            if (input.DoModal() != IDOK || name.empty()) return;
            // The order matters for readers of the year: the class gets its names and default
            // group before AddTrieda puts it into the year, and the students move in after that.
            // The entered name serves as the short name too.
            auto* pTrieda = new CTrieda;
            pTrieda->AttachToRok(m_pRok);
            pTrieda->m_strName = name;
            pTrieda->m_strShortName = name;
            pTrieda->CreateDefaultSkupina(true);
            m_pRok->AddTrieda(pTrieda, true);
            CXList list;
            for (CZiak* pZiak : students) list.AddTail(pZiak);
            pTrieda->MoveZiakListHere(list);
            // The class pane needs its new row and the student rows are filled again, as the
            // students now belong to another class.
            FillClassPane();
            FillStudentRows();
            break;
        }
        case kStudentsMenuLockAll:
            // Unlike the plain lock command, this ignores the clicked subject and covers all
            // requests of the selected students.
            for (CZiak* pZiak : students)
                for (CObject* p : pZiak->m_lstZiakPredmety) static_cast<CZiakPredmet*>(p)->RelinkHodina(true);
            break;
        case kStudentsMenuUnlockAll:
            for (CZiak* pZiak : students)
                for (CObject* p : pZiak->m_lstZiakPredmety) static_cast<CZiakPredmet*>(p)->RelinkHodina(false);
            break;
        // An unknown value changes nothing, so it skips the refresh.
        default: return;
        }
    }
    RefreshAllStudentRows();
    RefreshSidePanes();
}

// Shows the class pane's menu and carries out the choice itself. The row may hold a class or the
// summary record; the summary has no workload entry, and its lock commands reach the students of
// all classes.
void CStudentsDlg::OnClassContextMenu(int nRow) {
    if (nRow < 0) return;
    auto* pRecord = DynamicDowncast<CRokObject>(m_reportTriedy.GetItemData(nRow));
    if (!pRecord) return;
    auto* pTrieda = DynamicDowncast<CTrieda>(pRecord);
    const bool bSummary = m_pRok->IsSummaryRecord(pRecord);
    CPopupMenu menu;
    menu.AddHeader(StudentsMenuCaption(pRecord->GetName(), '-'), "#e3efff");
    if (!bSummary) menu.AddItem(kStudentsMenuWorkload, "#1032", nullptr, false, "button");
    menu.AddSeparator();
    // Lock and unlock act on the requests of the class's students (of every student for the
    // summary row).
    menu.AddItem(kStudentsMenuLock, "#1618", nullptr, false, "button")->SetIcon("lock");
    menu.AddItem(kStudentsMenuUnlock, "#1619", nullptr, false, "button")->SetIcon("unlock");
    // Highlighting every class row lists every student; clearing it empties the student pane.
    menu.AddSeparator();
    menu.AddItem(kStudentsMenuHighlightClasses, "Highlight all classes", nullptr, false, "button");
    menu.AddItem(kStudentsMenuClearClasses, "Clear the classes' highlight", nullptr, false, "button");
    const CRect rect = GetDlgItem(IDC_STUDENTS_CLASSES)->GetWindowRect();
    CPoint at(rect.left, rect.top);
    ClientToScreen(at);
    const CPopupMenuItem* pChosen = menu.Track(this, at.x, at.y);
    // A dismissed menu becomes 0, which equals none of the commands. The method then falls through
    // to the side pane refresh.
    const int nCommand = pChosen ? pChosen->m_nValue : 0;
    if (nCommand == kStudentsMenuWorkload && pTrieda && !bSummary) {
        CUvazokDlg dlg(pTrieda, UvazokClass, m_pRok, this);
        dlg.DoModal();
    } else if (nCommand == kStudentsMenuHighlightClasses || nCommand == kStudentsMenuClearClasses) {
        HighlightAllClasses(nCommand == kStudentsMenuHighlightClasses);
    } else if (nCommand == kStudentsMenuLock || nCommand == kStudentsMenuUnlock) {
        // Walks the requests of the whole year and picks them by their student's class, so it
        // covers the class's students whether or not they are listed or selected. Requests without
        // a student are skipped.
        for (CZiakPredmet* pRequest : m_pRok->m_lstZiakPredmety)
            if (pRequest->m_pZiak && (bSummary || pRequest->m_pZiak->m_pTrieda == pTrieda))
                pRequest->RelinkHodina(nCommand == kStudentsMenuLock);
        RefreshAllStudentRows();
    }
    RefreshSidePanes();
}

// Shows the subject pane's menu. For the summary row pPredmet stays null, which leaves out the
// entries that need one particular subject. The remaining commands act on the selected subjects.
void CStudentsDlg::OnSubjectContextMenu(int nRow) {
    if (nRow < 0) return;
    auto* pRecord = DynamicDowncast<CRokObject>(m_reportPredmety.GetItemData(nRow));
    if (!pRecord) return;
    const bool bSummary = m_pRok->IsSummaryRecord(pRecord);
    auto* pPredmet = bSummary ? nullptr : DynamicDowncast<CPredmet>(pRecord);
    const std::vector<int> selected = m_reportPredmety.GetSelectedItems();
    // A click outside the selection replaces it by the clicked row, and the student rows are
    // filled again to match. A click inside a multiple selection keeps it, so the command applies
    // to all of its subjects.
    if (std::find(selected.begin(), selected.end(), nRow) == selected.end()) {
        m_reportPredmety.SelectItems({nRow});
        FillStudentRows();
    }
    // A co-request column clicked: the co-requested subject of the clicked row.
    CPredmet* pCoRequested = nullptr;
    if (pPredmet) {
        const int nCol = m_reportPredmety.GetNotifySubItem();
        const int nId =
            nCol >= 0 && nCol < m_reportPredmety.GetColumnCount() ? m_reportPredmety.GetReportColumn(nCol).nID : -1;
        // The distance from the first co-request column is the position in the subject's companion
        // list: id 20007 gives 2, the third companion. An id of -1 gives a negative k and is
        // turned away below, as is a column beyond the companions the subject has.
        const int k = nId - kStudentsMenuCoRequestFirst;
        if (k >= 0 && k < 20 && k < pPredmet->m_lstCompanions.GetCount())
            pCoRequested = DynamicDowncast<CPredmet>(pPredmet->m_lstCompanions.GetAt(k));
    }
    CPopupMenu menu;
    menu.AddHeader(StudentsMenuCaption(pRecord->GetName(), '-'), "#e3efff");
    menu.AddSeparator();
    if (pPredmet) {
        menu.AddItem(kStudentsMenuAddCourse, TranslateText("#3530") + " " + pPredmet->GetName(), nullptr, false,
                     "button");
        menu.AddItem(kStudentsMenuWorkload, "#1032", nullptr, false, "button");
        // Offered after a click on a filled co-request cell, where both subjects are known.
        if (pCoRequested)
            menu.AddItem(kStudentsMenuBoth,
                         StudentsFormat(TranslateText("#3396"), {pPredmet->GetName(), pCoRequested->GetName()}),
                         nullptr, false, "button");
    }
    menu.AddItem(kStudentsMenuDeleteSubjectRequests, "#4259", nullptr, false, "button");
    StudentsAddImportanceMenu(menu, *m_pRok);
    menu.AddSeparator();
    menu.AddItem(kStudentsMenuLock, "#1618", nullptr, false, "button")->SetIcon("lock");
    menu.AddItem(kStudentsMenuUnlock, "#1619", nullptr, false, "button")->SetIcon("unlock");
    if (pPredmet) {
        menu.AddSeparator();
        menu.AddItem(kStudentsMenuSubjectDialog, "#1017", nullptr, false, "button");
        menu.AddItem(kStudentsMenuSubjectDetails, "#3071", nullptr, false, "button");
    }
    menu.AddSeparator();
    CPopupMenu* pAdvanced = menu.AddSubmenu("Advanced (beta)");
    if (pPredmet) {
        // This and the commands below create, remove or change lessons, requests, subjects or
        // class membership in bulk, which is why several of them ask first in RunSubjectCommand.
        pAdvanced->AddItem(kStudentsMenuCreateAndAssign, TranslateText("Create and assign: ") + pPredmet->GetName(),
                           nullptr, false, "button");
        pAdvanced->AddSeparator();
    }
    pAdvanced->AddItem(kStudentsMenuEntireClass, "Create entire class sections", nullptr, false, "button");
    pAdvanced->AddItem(kStudentsMenuGrades, "Create sections for whole grades", nullptr, false, "button");
    pAdvanced->AddItem(kStudentsMenuSchool, "Create sections for whole school", nullptr, false, "button");
    pAdvanced->AddItem(kStudentsMenuAutomatic, "Create sections automatically", nullptr, false, "button");
    pAdvanced->AddSeparator();
    pAdvanced->AddItem(kStudentsMenuRemoveDisabled, "Remove disabled requests", nullptr, false, "button");
    pAdvanced->AddItem(kStudentsMenuRemoveLessons, "Remove lessons", nullptr, false, "button");
    pAdvanced->AddSeparator();
    pAdvanced->AddItem(kStudentsMenuComplementary, "Add complementary subjects", nullptr, false, "button");
    pAdvanced->AddItem(kStudentsMenuAssignClasses, "Assign students to classes based on same requests", nullptr, false,
                       "button");
    pAdvanced->AddItem(kStudentsMenuMajority,
                       "Create lessons where most students from one class picked the same subject", nullptr, false,
                       "button");
    pAdvanced->AddItem(kStudentsMenuAllowOtherClasses,
                       "Allow students from other classes to join lesson created for 'compatible' students", nullptr,
                       false, "button");
    // Highlighting every subject row shows every subject column of the student pane; clearing it
    // leaves only the name column.
    menu.AddSeparator();
    menu.AddItem(kStudentsMenuHighlightSubjects, "Highlight all subjects", nullptr, false, "button");
    menu.AddItem(kStudentsMenuClearSubjects, "Clear the subjects' highlight", nullptr, false, "button");
    const CRect rect = GetDlgItem(IDC_STUDENTS_SUBJECTS)->GetWindowRect();
    CPoint at(rect.left, rect.top);
    ClientToScreen(at);
    const CPopupMenuItem* pChosen = menu.Track(this, at.x, at.y);
    if (pChosen) {
        // Handled here because RunSubjectCommand receives one subject, and this command needs two.
        if (pChosen->m_nValue == kStudentsMenuBoth && pCoRequested) {
            ShowStudentsRequestingBoth(pPredmet, pCoRequested);
        } else {
            RunSubjectCommand(pChosen->m_nValue, pPredmet);
        }
    }
    // Runs even when the menu was dismissed, because the click alone may have changed the
    // selection.
    RefreshSidePanes();
}

// Carries out a command of the subject menu. Lock, importance, deletion and the section tools work
// on the selected subjects; workload, the subject dialogs and the course commands work on
// pClicked, which is null for the summary row and makes them do nothing. The caller refreshes the
// side panes afterwards, so the cases refresh just the student pane or what else they changed.
void CStudentsDlg::RunSubjectCommand(int nCommand, CPredmet* pClicked) {
    const std::vector<CPredmet*> subjects = SelectedSubjects();
    const auto isSelected = [&subjects](const CPredmet* p) {
        return std::find(subjects.begin(), subjects.end(), p) != subjects.end();
    };
    // Taken out before the switch because the level is part of the value: 902 sets importance 2 on
    // all requests in the year for the selected subjects, not just those of listed students.
    if (nCommand >= kStudentsMenuImportance && nCommand < kStudentsMenuImportance + 100) {
        for (CZiakPredmet* pRequest : m_pRok->m_lstZiakPredmety)
            if (isSelected(pRequest->m_pPredmet)) pRequest->m_nImportance = nCommand - kStudentsMenuImportance;
        RefreshAllStudentRows();
        return;
    }
    switch (nCommand) {
    case kStudentsMenuLock:
    case kStudentsMenuUnlock: {
        for (CZiakPredmet* pRequest : m_pRok->m_lstZiakPredmety)
            if (isSelected(pRequest->m_pPredmet)) pRequest->RelinkHodina(nCommand == kStudentsMenuLock);
        RefreshAllStudentRows();
        break;
    }
    case kStudentsMenuDeleteSubjectRequests: {
        const std::string question =
            "Do you really want to delete the requests of these " + std::to_string(subjects.size()) + " subjects?";
        if (ShowMessageBoxFor(this, MB_YESNOCANCEL, question) != IDYES) break;
        // The requests are gathered first and deleted afterwards, because deleting while walking
        // m_lstZiakPredmety would change the list under the loop.
        std::vector<CZiakPredmet*> doomed;
        for (CZiakPredmet* pRequest : m_pRok->m_lstZiakPredmety)
            if (isSelected(pRequest->m_pPredmet)) doomed.push_back(pRequest);
        for (CZiakPredmet* pRequest : doomed) m_pRok->DeleteZiakPredmet(pRequest, true);
        RefreshAllStudentRows();
        break;
    }
    case kStudentsMenuWorkload:
        if (pClicked) {
            CUvazokDlg dlg(pClicked, UvazokSubject, m_pRok, this);
            dlg.DoModal();
            // The workload dialog can alter what the student pane shows, so the pane is built anew
            // whatever way the dialog was closed.
            BuildStudentPane();
        }
        break;
    case kStudentsMenuSubjectDialog:
        if (pClicked) {
            CPredmetDlg dlg(pClicked, this);
            dlg.DoModal();
        }
        break;
    case kStudentsMenuRemoveLessons: {
        // Gathered before deletion for the same reason as the requests above, and also to give the
        // question its number. With no lessons the command ends without asking.
        std::vector<CHodina*> doomed;
        for (CHodina* pHodina : m_pRok->m_lstHodiny)
            if (isSelected(pHodina->m_pPredmet)) doomed.push_back(pHodina);
        if (doomed.empty()) break;
        // Lessons with their cards and placements are not deleted without a question.
        if (ShowMessageBoxFor(this, MB_YESNOCANCEL,
                              "Do you really want to delete the " + std::to_string(doomed.size()) +
                                  " lessons of these " + std::to_string(subjects.size()) + " subjects?") != IDYES)
            break;
        for (CHodina* pHodina : doomed) m_pRok->DeleteHodina(pHodina, true);
        RefreshAllStudentRows();
        break;
    }
    case kStudentsMenuAllowOtherClasses: {
        if (ShowMessageBoxFor(this, MB_YESNO,
                              "Do you want to allow all students to attend lessons created for students in "
                              "'compatible' classes?") != IDYES)
            break;
        for (CHodina* pHodina : m_pRok->m_lstHodiny) {
            // Only lessons with exactly one seminar class are opened; those with none or several
            // stay as they are. In a year with 1A, 1B and 1C, a lesson holding 1A ends up with all
            // three. AddUnique keeps 1A from being entered twice, and a second run skips the
            // lesson because it now has more than one class.
            if (!isSelected(pHodina->m_pPredmet) || pHodina->m_lstSeminarTriedy.GetCount() != 1) continue;
            for (CTrieda* pTrieda : m_pRok->m_lstTriedy) pHodina->m_lstSeminarTriedy.AddUnique(pTrieda);
        }
        RefreshAllStudentRows();
        break;
    }
    case kStudentsMenuComplementary: {
        // Equal counts mean that all subjects are selected. The command is refused then, as it is
        // meant for a chosen part of them and would add a counterpart to every subject of the
        // year.
        if (static_cast<int>(subjects.size()) == m_pRok->m_lstPredmety.GetCount()) {
            ShowMessageBoxFor(this, MB_OK,
                              "Please select just the main-selected subjects. (add Math, Eng, Chin first)");
            break;
        }
        if (ShowMessageBoxFor(this, MB_YESNOCANCEL,
                              "Do you want to add complimentary subjects and respective student selection?") != IDYES)
            break;
        for (CPredmet* pPredmet : subjects) {
            // The counterpart is found by its name, "N_Math" for "Math", so running the command
            // again reuses the subject instead of adding a second one.
            CPredmet* pComplement = m_pRok->FindPredmetByDisplayedName("N_" + pPredmet->GetName());
            if (!pComplement) {
                pComplement = new CPredmet;
                pComplement->m_strName = "N_" + pPredmet->GetName();
                pComplement->m_strShortName = "N_" + pPredmet->GetShortName();
                m_pRok->AddPredmet(pComplement);
            }
            // Students who do not request the subject get a request for its counterpart: whoever
            // lacks Math gets N_Math. Requests already present are not removed, so a student who
            // asks for Math later keeps an earlier N_Math.
            for (CZiak* pZiak : m_pRok->m_lstZiaci)
                if (!pZiak->GetZiakPredmet(pPredmet, false)) pZiak->GetZiakPredmet(pComplement, true);
        }
        // The subject pane comes first because it must gain rows for the new subjects; the student
        // pane is then rebuilt with its columns.
        FillSubjectPane();
        BuildStudentPane();
        break;
    }
    case kStudentsMenuAddCourse:
    case kStudentsMenuCreateAndAssign: {
        if (!pClicked) break;
        CStudentSections sections(m_pRok, this);
        // From this menu no students are given, so the course is added through the grade's
        // classes. The student menu's command of the same value passes its selected students
        // instead.
        const bool bMade = nCommand == kStudentsMenuAddCourse ? sections.AddCourseForGradeClasses(pClicked)
                                                              : sections.CreateLessonsForSelectedClasses(pClicked);
        if (bMade) RefreshAfterSeminarTool();
        break;
    }
    case kStudentsMenuSubjectDetails:
        if (pClicked) {
            CPredmetDetailsDlg dlg(pClicked, this);
            dlg.DoModal();
        }
        break;
    case kStudentsMenuRemoveDisabled: {
        CStudentSections sections(m_pRok, this);
        // The rows are redrawn only when the tool reports that something was removed.
        if (sections.RemoveDisabledRequests(subjects)) RefreshAllStudentRows();
        break;
    }
    case kStudentsMenuEntireClass:
    case kStudentsMenuGrades:
    case kStudentsMenuSchool: {
        CStudentSections sections(m_pRok, this);
        const auto scope = nCommand == kStudentsMenuEntireClass ? CStudentSections::EScope::EntireClass
                           : nCommand == kStudentsMenuGrades    ? CStudentSections::EScope::Grades
                                                                : CStudentSections::EScope::School;
        // A result of 0 means that no section was created; the user is told so and the refresh is
        // skipped.
        if (sections.CreateSections(scope, subjects, false) == 0) {
            ShowMessageBoxFor(this, MB_OK, "No such lessons");
            break;
        }
        RefreshAfterSeminarTool();
        break;
    }
    case kStudentsMenuAutomatic:
    case kStudentsMenuMajority: {
        CStudentSections sections(m_pRok, this);
        if (nCommand == kStudentsMenuAutomatic)
            sections.CreateSectionsAutomatically(subjects);
        else
            sections.CreateMajorityClassLessons(subjects);
        // Neither tool's outcome is looked at, so the refresh runs even if no lesson was made.
        RefreshAfterSeminarTool();
        break;
    }
    case kStudentsMenuHighlightSubjects:
    case kStudentsMenuClearSubjects: HighlightAllSubjects(nCommand == kStudentsMenuHighlightSubjects); break;
    case kStudentsMenuAssignClasses: {
        // The dialog's result is not read; both panes are rebuilt after it in any case, so they
        // show whatever assignments it made.
        CStudentsAssignToClassesDlg dlg(m_pRok, subjects, this);
        dlg.DoModal();
        FillClassPane();
        BuildStudentPane();
        break;
    }
    default: break;
    }
}

// Shows or hides all subject columns by changing colours and widths in place. The pane's columns
// are not rebuilt, so a hidden column still exists with width 0 and can be widened again.
void CStudentsDlg::HighlightAllSubjects(bool bOn) {
    for (int i = 0; i < m_reportPredmety.GetItemCount(); ++i)
        m_reportPredmety.RowInfo(i).clrBack = bOn ? kStudentsMenuHighlight : 0xFFFFFF;
    m_reportPredmety.Invalidate();
    // Every column of the student pane, or the first alone.
    for (int c = 0; c < m_report.GetColumnCount(); ++c) {
        int nWidth = 0;
        m_report.GetColumn(c, nullptr, &nWidth);
        // Only columns of width 0 are widened, so widths already in use are kept. When clearing,
        // column 0 is spared and the student names stay readable.
        if (bOn && nWidth == 0) m_report.SetColumnWidth(c, GetViewColumn(c).nKind == 0 ? 50 : 60);
        if (!bOn && c > 0) m_report.SetColumnWidth(c, 0);
    }
    m_report.Invalidate();
}

// Colours the class rows and replaces the student rows to match: all students of the year, or
// none. The rows come straight from the year's list, without asking PassesColumnFilter.
void CStudentsDlg::HighlightAllClasses(bool bOn) {
    for (int i = 0; i < m_reportTriedy.GetItemCount(); ++i)
        m_reportTriedy.RowInfo(i).clrBack = bOn ? kStudentsMenuHighlight : 0xFFFFFF;
    m_reportTriedy.Invalidate();
    // Every student of the year, or none.
    m_report.RemoveAllRows();
    // The pane was emptied just before, so when clearing there is nothing more to do than the
    // refresh below.
    if (bOn) {
        std::vector<CObject*> rows;
        for (CZiak* pZiak : m_pRok->m_lstZiaci) rows.push_back(pZiak);
        m_report.AddRows(rows);
    }
    RefreshAllStudentRows();
    UpdateStatusText();
}

// Replaces the student rows by those who request both subjects. The selection and highlighting in
// the side panes are not changed, so this list lasts until the rows are next filled from them.
void CStudentsDlg::ShowStudentsRequestingBoth(CPredmet* pA, CPredmet* pB) {
    std::vector<CObject*> rows;
    // The matching students are collected before the pane is emptied, and an empty result leaves
    // the pane without rows.
    for (CZiak* pZiak : CStudentSections::StudentsRequestingBoth(*m_pRok, pA, pB)) rows.push_back(pZiak);
    m_report.RemoveAllRows();
    m_report.AddRows(rows);
    RefreshAllStudentRows();
    UpdateStatusText();
}
