/*
 * Runs two dialogs: one lists the course groups of a year, the other edits a single group. The
 * list dialog opens the editor for a new or chosen group and then rebuilds its rows from the year.
 * In the editor, m_grid holds one entry for each row of the list control, in the same order, and
 * selecting a row loads its text into a drop-down or an edit field, whose changes go back into
 * m_grid. These texts reach the sections only through ReadGrid, which runs when a section is added
 * or removed and on OK. Subject picks and added or removed sections change the group at once,
 * while the name, the options and the group capacity wait for OnOK.
 */
#include "students/dlg/CCourseGroupsDlg.h"

#include <algorithm>

#include "core/StringUtil.h"
#include "lessons/CHodina.h"
#include "model/CRok.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "students/CCourseGroup.h"
#include "students/CCourseGroupSection.h"
#include "ui/CTyvBox.h"
#include "ui/CVyberDlg.h"
#include "ui/DialogServices.h"

IMPLEMENT_DYNAMIC(CCourseGroupsDlg, CMLDialog)
IMPLEMENT_DYNAMIC(CCourseGroupDlg, CMLDialog)

namespace {

/// Where a user with a group of many joined sections is sent.
constexpr const char* kCourseGroupsSupport = "support@pux.invalid";
// A row id is the section's index times 1000 plus an item number, where subjects start at 100. The
// second subject of the third section gets 2 * 1000 + 100 + 1 = 2101. Subject indexes must stay
// below 900, or their ids would run into those of the next section. Id 0 is kept for the section
// headings.
constexpr int kCourseGroupItemNumber = 1;
constexpr int kCourseGroupItemCapacity = 3;
constexpr int kCourseGroupItemSubject = 100;
constexpr int kCourseGroupSectionStep = 1000;
// The first limit applies to the capacity of the whole group in OnOK, the second to the capacity
// cell of one section in ReadGrid.
constexpr int kCourseGroupMaxCapacity = 1000000;
constexpr int kCourseGroupMaxGridCapacity = 9999;

void RegisterCourseGroupTemplates() {
    // The static initialiser runs once per process, so both dialog constructors can call this
    // function and whichever comes first registers both templates.
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_COURSE_GROUPS;
        t.m_strCaption = "#4039";
        t.m_size = CSize(820, 420);
        t.m_controls = {
            {IDC_COURSE_GROUPS_LIST, EControlKind::OwnerDraw},
            {IDC_COURSE_GROUPS_NEW, EControlKind::Button, "#1401"},
            {IDC_COURSE_GROUPS_EDIT, EControlKind::Button, "#1402", "", 0, DCS_SAMEROW},
            {IDC_COURSE_GROUPS_REMOVE, EControlKind::Button, "#1403", "", 0, DCS_SAMEROW},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
        };
        RegisterDialogTemplate(t);

        CDialogTemplate g;
        g.m_nId = IDD_COURSE_GROUP;
        g.m_strCaption = "#3302";
        g.m_size = CSize(520, 640);
        g.m_controls = {
            {IDC_COURSE_GROUP_NAME, EControlKind::Edit, "", "#1050"},
            {IDC_COURSE_GROUP_SHORT, EControlKind::Edit, "", "#1014"},
            {IDC_COURSE_GROUP_SUBJECTS, EControlKind::Button, "#1021", "", 0, DCS_MULTILINE | DCS_NOTRANSLATE},
            {IDC_COURSE_GROUP_SAME_PERIOD, EControlKind::Check, "#4212"},
            {IDC_COURSE_GROUP_SAME_STUDENTS, EControlKind::Check, "#4216", "", 0, DCS_SAMEROW},
            {IDC_COURSE_GROUP_CONSECUTIVE, EControlKind::Check, "#4213"},
            {IDC_COURSE_GROUP_SAME_DAY, EControlKind::Check, "#4214", "", 0, DCS_SAMEROW},
            {IDC_COURSE_GROUP_SAME_TERM, EControlKind::Check, "#4215"},
            {IDC_COURSE_GROUP_DIFFERENT_TERMS, EControlKind::Check, "#4217", "", 0, DCS_SAMEROW},
            {IDC_COURSE_GROUP_SAME_POSITIONS, EControlKind::Check, "#4218"},
            {IDC_COURSE_GROUP_CAPACITY, EControlKind::Edit, "", "#4219", 0, DCS_NUMBER},
            {IDC_COURSE_GROUP_GRID, EControlKind::OwnerDraw},
            {IDC_COURSE_GROUP_CHOICE, EControlKind::DropDownList, "", "#3529"},
            {IDC_COURSE_GROUP_VALUE, EControlKind::Edit, "", "Value:", 0, DCS_NUMBER},
            {IDC_COURSE_GROUP_ADD_SECTION, EControlKind::Button, "Add section"},
            {IDC_COURSE_GROUP_REMOVE_SECTION, EControlKind::Button, "Remove section", "", 0, DCS_SAMEROW},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1007", "", 0, DCS_SAMEROW},
        };
        RegisterDialogTemplate(g);
        return true;
    }();
    (void)bDone;
}

/// The number a seminar group label starts with, 1..10000; else -1.
int CourseGroupLabelNumber(const std::string& label) {
    // Reads back the number that SeminarGroupLabel puts first: "12 3x A,B" gives 12. Five digits
    // are enough for 10000, and longer runs are refused before the conversion, so it can't
    // overflow. An empty label, "0 A" and "10001 A" all give -1.
    std::size_t n = 0;
    while (n < label.size() && label[n] >= '0' && label[n] <= '9') ++n;
    if (n == 0 || n > 5) return -1;
    const int nValue = TextToInt(label.substr(0, n));
    return nValue >= 1 && nValue <= 10000 ? nValue : -1;
}

}  // namespace

// --- the list -------------------------------------------------------------------------------------

CCourseGroupsDlg::CCourseGroupsDlg(CRok* pRok, CWnd* pParent) : CMLDialog(IDD_COURSE_GROUPS, pParent), m_pRok(pRok) {
    // The templates have to be registered before DoModal builds the window from the id.
    RegisterCourseGroupTemplates();
    OnCommandHandler(IDC_COURSE_GROUPS_NEW, BN_CLICKED, [this] { OnNew(); });
    OnCommandHandler(IDC_COURSE_GROUPS_EDIT, BN_CLICKED, [this] { OnEdit(true); });
    OnCommandHandler(IDC_COURSE_GROUPS_REMOVE, BN_CLICKED, [this] { OnRemove(); });
    // A double-click goes to EditGroup directly, without the message OnEdit can show. A click
    // outside the rows gives a negative index and is ignored.
    OnCommandHandler(IDC_COURSE_GROUPS_LIST, NM_DBLCLK, [this] {
        const int nRow = m_list.GetNotifyItem();
        if (nRow < 0) return;
        if (auto* pGroup = static_cast<CCourseGroup*>(m_list.GetItemData(nRow))) EditGroup(pGroup);
    });
}

bool CCourseGroupsDlg::OnInitDialog() {
    // The other methods use m_pRok without testing it, so a dialog without a year is closed before
    // any of them can run.
    if (!m_pRok) {
        EndDialog(IDCANCEL);
        return false;
    }
    CMLDialog::OnInitDialog();
    m_list.Attach(this, IDC_COURSE_GROUPS_LIST);
    m_list.DeleteAllColumns();
    m_list.InsertColumn(0, TranslateText("#1635"), LVCFMT_LEFT, 100);
    m_list.InsertColumn(1, TranslateText("#1021"), LVCFMT_LEFT, 200);
    m_list.InsertColumn(2, TranslateText("#4208"), LVCFMT_LEFT, 60);
    m_list.InsertColumn(3, TranslateText("#1038"), LVCFMT_LEFT, 200);
    m_list.InsertColumn(4, TranslateText("#3071"), LVCFMT_LEFT, 230);
    FillReport();
    return true;
}

// Entry c of kColumns supplies the text of column c, so this array must keep the order of the
// InsertColumn calls in OnInitDialog. The ids are not ascending: column 1 shows 29603, not 29601.
void CCourseGroupsDlg::FillReport() {
    static constexpr int kColumns[] = {29600, 29603, 29601, 29604, 29602};
    m_list.DeleteAllItems();
    for (CCourseGroup* pGroup : m_pRok->m_lstCourseGroups) {
        const int nRow = m_list.InsertItem(m_list.GetItemCount(), pGroup->GetColumnText(kColumns[0]));
        for (int c = 1; c < 5; ++c) m_list.SetItemText(nRow, c, pGroup->GetColumnText(kColumns[c]));
        // The row keeps a bare pointer to the group, so the list has to be refilled after a group
        // is deleted.
        m_list.SetItemData(nRow, pGroup);
    }
    // Selecting the first row gives Edit and Remove a target straight away. Callers that want
    // another row selected call SelectGroup afterwards.
    if (m_list.GetItemCount() > 0) m_list.SetItemState(0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    m_list.Invalidate();
}

// If several rows are selected, only the first one counts.
CCourseGroup* CCourseGroupsDlg::SelectedGroup() const {
    const std::vector<int> selected = m_list.GetSelectedItems();
    return selected.empty() ? nullptr : static_cast<CCourseGroup*>(m_list.GetItemData(selected.front()));
}

// Every row is visited so that the matching one gets the selection and all others lose it,
// including row 0, which FillReport has just selected. If the group is not in the list, no row
// stays selected.
void CCourseGroupsDlg::SelectGroup(const CCourseGroup* pGroup) {
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        m_list.SetItemState(i, m_list.GetItemData(i) == pGroup ? LVIS_FOCUSED | LVIS_SELECTED : 0,
                            LVIS_FOCUSED | LVIS_SELECTED);
    m_list.Invalidate();
}

void CCourseGroupsDlg::OnNew() {
    auto* pGroup = new CCourseGroup;
    // The year is set before the editor opens, because CCourseGroupDlg::OnInitDialog closes at
    // once for a group without one. The group is not in the year's list yet.
    pGroup->m_pRok = m_pRok;
    CCourseGroupDlg dlg(pGroup, this);
    if (dlg.DoModal() != IDOK) {
        // Until OK the new group belongs to this method alone, so any other answer has to delete
        // it here.
        delete pGroup;
        return;
    }
    // The id is taken while the group is still outside the list, so the group's own unset id plays
    // no part in the choice.
    pGroup->m_nRecordId = m_pRok->m_lstCourseGroups.GetNextFreeId();
    m_pRok->m_lstCourseGroups.Add(pGroup);
    m_pRok->SetModified();
    FillReport();
    SelectGroup(pGroup);
}

void CCourseGroupsDlg::EditGroup(CCourseGroup* pGroup) {
    CCourseGroupDlg dlg(pGroup, this);
    if (dlg.DoModal() == IDOK) m_pRok->SetModified();
    // The rows are refilled whatever the answer was, since subject picks and section changes reach
    // the group while the editor is still open. Refilling selects row 0, so the edited group is
    // selected again.
    FillReport();
    SelectGroup(pGroup);
}

void CCourseGroupsDlg::OnEdit(bool bWarn) {
    CCourseGroup* pGroup = SelectedGroup();
    if (!pGroup) return;
    // The message only informs: the editor opens after it is closed.
    if (bWarn && pGroup->GetSectionCount() > kManySections)
        ShowMessageBox(MB_OK, std::string("Not implemented yet: group with over 10 sections joined. Please contact ") +
                                  kCourseGroupsSupport);
    EditGroup(pGroup);
}

void CCourseGroupsDlg::OnRemove() {
    CCourseGroup* pGroup = SelectedGroup();
    if (!pGroup) return;
    if (ShowMessageBoxFor(this, MB_YESNOCANCEL, "Are you sure you want to remove this group?") != IDYES) return;
    // The refill below has to follow the deletion, because the old row still carries the pointer
    // to this group.
    m_pRok->m_lstCourseGroups.Delete(pGroup);
    m_pRok->SetModified();
    FillReport();
}

// --- one group ------------------------------------------------------------------------------------

CCourseGroupDlg::CCourseGroupDlg(CCourseGroup* pGroup, CWnd* pParent)
    : CMLDialog(IDD_COURSE_GROUP, pParent), m_pGroup(pGroup) {
    RegisterCourseGroupTemplates();
    OnCommandHandler(IDC_COURSE_GROUP_SUBJECTS, BN_CLICKED, [this] { OnPickSubjects(); });
    OnCommandHandler(IDC_COURSE_GROUP_ADD_SECTION, BN_CLICKED, [this] { OnAddSection(); });
    OnCommandHandler(IDC_COURSE_GROUP_REMOVE_SECTION, BN_CLICKED, [this] { OnRemoveSection(); });
    // These three handlers form a loop: selecting a row fills the drop-down and the edit field,
    // and a change in either is written back to the selected row. m_bFilling breaks the loop while
    // the code itself sets the controls.
    OnCommandHandler(IDC_COURSE_GROUP_GRID, NM_LIST_SELCHANGED, [this] { OnGridSelection(); });
    OnCommandHandler(IDC_COURSE_GROUP_CHOICE, CBN_SELCHANGE, [this] { OnChoice(); });
    OnCommandHandler(IDC_COURSE_GROUP_VALUE, EN_CHANGE, [this] { OnValue(); });
}

bool CCourseGroupDlg::OnInitDialog() {
    // The group's year is needed for new sections, for the subject picker and for the lessons
    // behind the seminar labels, so a group without one can't be edited.
    if (!m_pGroup || !m_pGroup->m_pRok) {
        EndDialog(IDCANCEL);
        return false;
    }
    CMLDialog::OnInitDialog();
    SetDlgItemText(IDC_COURSE_GROUP_NAME, m_pGroup->m_strName);
    SetDlgItemText(IDC_COURSE_GROUP_SHORT, m_pGroup->m_strShortName);
    CheckDlgButton(IDC_COURSE_GROUP_SAME_PERIOD, m_pGroup->m_bSamePeriod ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_COURSE_GROUP_SAME_STUDENTS, m_pGroup->m_bSameStudents ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_COURSE_GROUP_CONSECUTIVE, m_pGroup->m_bConsecutivePeriods ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_COURSE_GROUP_SAME_DAY, m_pGroup->m_bSameDay ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_COURSE_GROUP_SAME_TERM, m_pGroup->m_bSameTerm ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_COURSE_GROUP_DIFFERENT_TERMS, m_pGroup->m_bDifferentTerms ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_COURSE_GROUP_SAME_POSITIONS, m_pGroup->m_bSamePositions ? BST_CHECKED : BST_UNCHECKED);
    SetPositiveItemNumber(IDC_COURSE_GROUP_CAPACITY, m_pGroup->m_nMaxStudents);
    ShowSubjectsText();
    // A new section joins its group's list by itself.
    if (m_pGroup->m_lstSections.IsEmpty()) new CCourseGroupSection(m_pGroup, 1, m_pGroup->m_pRok);
    m_gridList.Attach(this, IDC_COURSE_GROUP_GRID);
    m_gridList.InsertColumn(0, TranslateText("#4221"), LVCFMT_LEFT, 220);
    m_gridList.InsertColumn(1, TranslateText("Value"), LVCFMT_LEFT, 260);
    // This comes after the step that gives an empty group its first section, since the rows are
    // built from the sections and without one there would be none to edit.
    FillGrid();
    return false;
}

void CCourseGroupDlg::ShowSubjectsText() {
    SetDlgItemText(IDC_COURSE_GROUP_SUBJECTS, "Courses: " + m_pGroup->m_lstPredmet.GetNamesText(",", true));
}

// Goes through the lessons of the subject's year and counts the seminars with this group number,
// naming each teacher once. With teachers A and B, group 3 reads "3 2x A,B" for two lessons; a
// single lesson by A gives "3 A", and no lesson leaves just the number and a space. The number
// must stay in front, because CourseGroupLabelNumber reads it back from the text.
std::string CCourseGroupDlg::SeminarGroupLabel(const CPredmet* pPredmet, int nGroup) {
    int nLessons = 0;
    CXList teachers;
    if (pPredmet && pPredmet->m_pRok)
        for (CHodina* pHodina : pPredmet->m_pRok->m_lstHodiny) {
            if (pHodina->m_pPredmet != pPredmet || !pHodina->IsSeminar() || pHodina->m_nSeminarGroup != nGroup)
                continue;
            ++nLessons;
            for (CObject* p : pHodina->m_lstUcitelia) teachers.AddUnique(p);
        }
    const std::string t = teachers.GetNamesText(",", true);
    if (nLessons >= 2) return std::to_string(nGroup) + " " + std::to_string(nLessons) + "x " + t;
    return std::to_string(nGroup) + " " + t;
}

std::vector<std::string> CCourseGroupDlg::SeminarGroupChoices(const CPredmet* pPredmet) {
    // The empty first choice stands for no seminar group. It also makes the index of a choice
    // equal to its group number, so choice 3 is group 3.
    std::vector<std::string> choices{std::string()};
    for (int j = 1; j <= kChoiceGroups; ++j) choices.push_back(SeminarGroupLabel(pPredmet, j));
    return choices;
}

// Each section yields a heading, its number, one row per subject entry and its capacity, in that
// order. With two subjects the second section gets the ids 0, 1001, 1100, 1101 and 1003. The list
// control is then filled in the same order, because the other methods use a list row as an index
// into m_grid.
void CCourseGroupDlg::FillGrid() {
    m_grid.clear();
    int k = 0;
    for (CObject* p : m_pGroup->m_lstSections) {
        auto* pSection = static_cast<CCourseGroupSection*>(p);
        const int nBase = k * kCourseGroupSectionStep;
        m_grid.push_back({0, pSection, TranslateText("#4221") + " " + std::to_string(pSection->m_nNumber), "", -1});
        m_grid.push_back({nBase + kCourseGroupItemNumber, pSection, TranslateText("#3529") + ":",
                          std::to_string(pSection->m_nNumber), -1});
        for (int m = 0; m < m_pGroup->m_lstPredmet.GetCount(); ++m) {
            auto* pPredmet = static_cast<CPredmet*>(m_pGroup->m_lstPredmet.GetAt(m));
            // The same subject can be in the list more than once, so the pointer alone does not
            // identify an entry. The occurrence tells them apart: in a list A, A, entries 0 and 1
            // share the pointer but have their own seminar groups.
            const int nGroup = pSection->GetSeminarGroup(pPredmet, m_pGroup->GetOccurrence(m));
            // A number outside 1..kChoiceGroups has no matching choice and is shown as an empty
            // cell.
            const std::string value =
                nGroup >= 1 && nGroup <= kChoiceGroups ? SeminarGroupLabel(pPredmet, nGroup) : std::string();
            m_grid.push_back(
                {nBase + kCourseGroupItemSubject + m, pSection, pPredmet ? pPredmet->GetName() : "", value, m});
        }
        // A capacity of -1 means that none is set. It is shown as an empty cell, and ReadGrid
        // turns an empty cell back into -1.
        m_grid.push_back({nBase + kCourseGroupItemCapacity, pSection, TranslateText("#3492") + ":",
                          pSection->m_nMaxStudents == -1 ? std::string() : std::to_string(pSection->m_nMaxStudents),
                          -1});
        ++k;
    }
    // Clearing and filling the list can raise selection notices while its rows do not yet match
    // m_grid. The flag makes OnGridSelection ignore them, and the call after the loop then sets
    // the editing controls once, from the finished rows.
    m_bFilling = true;
    m_gridList.DeleteAllItems();
    for (const SGridItem& item : m_grid) {
        // Headings have id 0 and stay flush left, while the rows belonging to them are indented.
        const int nRow = m_gridList.InsertItem(m_gridList.GetItemCount(),
                                               item.m_nId == 0 ? item.m_strCaption : "    " + item.m_strCaption);
        m_gridList.SetItemText(nRow, 1, item.m_strValue);
    }
    m_gridList.Invalidate();
    m_bFilling = false;
    OnGridSelection();
}

// Changes the stored text and the visible cell together so that they can't drift apart. Id 0 is
// refused because all headings share it. The result tells whether a row with the id was found.
bool CCourseGroupDlg::SetGridValue(int nId, const std::string& value) {
    for (std::size_t i = 0; i < m_grid.size(); ++i) {
        if (m_grid[i].m_nId != nId || nId == 0) continue;
        m_grid[i].m_strValue = value;
        // The stored value is updated even when the list control has fewer rows than m_grid; only
        // the drawing is skipped.
        if (static_cast<int>(i) < m_gridList.GetItemCount()) {
            m_gridList.SetItemText(static_cast<int>(i), 1, value);
            m_gridList.Invalidate();
        }
        return true;
    }
    return false;
}

// An unknown id and an empty cell both give an empty string, so a caller can't tell them apart by
// the result.
std::string CCourseGroupDlg::GetGridValue(int nId) const {
    for (const SGridItem& item : m_grid)
        if (item.m_nId == nId && nId != 0) return item.m_strValue;
    return {};
}

// Turns the texts of all rows into section data. It must run while every m_pSection in m_grid
// still points to a living section.
void CCourseGroupDlg::ReadGrid() {
    for (const SGridItem& item : m_grid) {
        if (item.m_nId == 0 || !item.m_pSection) continue;
        // The remainder drops the section part of the id: 2003 gives 3, the capacity, and 2101
        // gives 101, which falls through to the subject branch. That branch takes the subject's
        // index from m_nEntry, and the section comes from the pointer in the row.
        const int nItem = item.m_nId % kCourseGroupSectionStep;
        if (nItem == kCourseGroupItemNumber) {
            item.m_pSection->m_nNumber = TextToInt(item.m_strValue);
        } else if (nItem == kCourseGroupItemCapacity) {
            std::string value = item.m_strValue;
            TrimSpaces(value);
            if (value.empty()) {
                item.m_pSection->m_nMaxStudents = -1;
            } else {
                const int n = TextToInt(value);
                // A number outside 1..9999, such as 0 or 10000, leaves the section's earlier
                // capacity in place. Only an empty cell removes it.
                if (n >= 1 && n <= kCourseGroupMaxGridCapacity) item.m_pSection->m_nMaxStudents = n;
            }
        } else if (item.m_nEntry >= 0 && item.m_nEntry < m_pGroup->m_lstPredmet.GetCount()) {
            auto* pPredmet = static_cast<CPredmet*>(m_pGroup->m_lstPredmet.GetAt(item.m_nEntry));
            // Only the leading number of the label is stored: "3 2x A,B" becomes "3". A cell
            // without a valid number passes an empty text.
            const int nGroup = CourseGroupLabelNumber(item.m_strValue);
            item.m_pSection->SetSeminarGroupText(pPredmet, m_pGroup->GetOccurrence(item.m_nEntry),
                                                 nGroup > 0 ? std::to_string(nGroup) : std::string());
        }
    }
}

int CCourseGroupDlg::SelectedGridRow() const {
    const std::vector<int> selected = m_gridList.GetSelectedItems();
    return selected.empty() ? -1 : selected.front();
}

// Decides which control edits the selected row: the drop-down for a subject, the edit field for a
// section's number or capacity, and neither for a heading or when nothing is selected. The control
// not in use is emptied and disabled.
void CCourseGroupDlg::OnGridSelection() {
    if (m_bFilling) return;
    const int nRow = SelectedGridRow();
    const SGridItem* pItem =
        nRow >= 0 && nRow < static_cast<int>(m_grid.size()) ? &m_grid[static_cast<std::size_t>(nRow)] : nullptr;
    const bool bChoice = pItem && pItem->m_nEntry >= 0;
    const bool bValue = pItem && pItem->m_nId != 0 && !bChoice;
    // Filling the controls can raise their change notices. Without the flag, OnValue could answer
    // the emptied edit field by clearing the label of a selected subject row.
    m_bFilling = true;
    CDialogControl* pChoice = GetDlgItem(IDC_COURSE_GROUP_CHOICE);
    pChoice->ResetContent();
    if (bChoice) {
        const auto* pPredmet = static_cast<const CPredmet*>(m_pGroup->m_lstPredmet.GetAt(pItem->m_nEntry));
        int nSelected = 0;
        const std::vector<std::string> choices = SeminarGroupChoices(pPredmet);
        for (std::size_t i = 0; i < choices.size(); ++i) {
            pChoice->AddString(choices[i]);
            // The match is by the whole label, which works because the cell and the choices are
            // composed by the same function. If nothing matches, choice 0, the empty one, stays
            // selected.
            if (i > 0 && choices[i] == pItem->m_strValue) nSelected = static_cast<int>(i);
        }
        pChoice->SetCurSel(nSelected);
    }
    pChoice->EnableWindow(bChoice);
    SetDlgItemText(IDC_COURSE_GROUP_VALUE, bValue ? pItem->m_strValue : std::string());
    GetDlgItem(IDC_COURSE_GROUP_VALUE)->EnableWindow(bValue);
    m_bFilling = false;
}

void CCourseGroupDlg::OnChoice() {
    if (m_bFilling) return;
    const int nRow = SelectedGridRow();
    if (nRow < 0 || nRow >= static_cast<int>(m_grid.size())) return;
    const CDialogControl* pChoice = GetDlgItem(IDC_COURSE_GROUP_CHOICE);
    const int nSel = pChoice->GetCurSel();
    // The full label is stored, so the cell reads the same as the choice and is found again at the
    // next selection. Choice 0 or no selection empties the cell.
    SetGridValue(m_grid[static_cast<std::size_t>(nRow)].m_nId, nSel > 0 ? pChoice->GetLBText(nSel) : std::string());
}

// The text is stored as typed, even when half finished. It is converted to a number only in
// ReadGrid.
void CCourseGroupDlg::OnValue() {
    if (m_bFilling) return;
    const int nRow = SelectedGridRow();
    if (nRow < 0 || nRow >= static_cast<int>(m_grid.size())) return;
    SetGridValue(m_grid[static_cast<std::size_t>(nRow)].m_nId, GetDlgItemText(IDC_COURSE_GROUP_VALUE));
}

void CCourseGroupDlg::OnPickSubjects() {
    // The picker gets the group's own subject list, not a copy.
    CVyberDlg dlg(m_pGroup->m_pRok, VyberPredmety, &m_pGroup->m_lstPredmet);
    dlg.DoModal();
    ShowSubjectsText();
    // A single subject is entered twice, so that each section offers two seminar groups of it.
    // GetOccurrence then separates the two entries.
    if (m_pGroup->m_lstPredmet.GetCount() == 1) m_pGroup->m_lstPredmet.AddTail(m_pGroup->m_lstPredmet.GetAt(0));
    if (GetDlgItemText(IDC_COURSE_GROUP_NAME).empty()) m_pGroup->FillFromSubjects();
    FillGrid();
}

void CCourseGroupDlg::OnAddSection() {
    // FillGrid rebuilds the rows from the sections, so the texts entered so far have to be stored
    // first or the rebuild would drop them.
    ReadGrid();
    m_pGroup->AddSection();
    FillGrid();
}

void CCourseGroupDlg::OnRemoveSection() {
    const int nRow = SelectedGridRow();
    if (nRow < 0 || nRow >= static_cast<int>(m_grid.size())) return;
    // Any row of a section will do, even its heading, since each row carries the section pointer.
    CCourseGroupSection* pSection = m_grid[static_cast<std::size_t>(nRow)].m_pSection;
    if (!pSection) return;
    const int nAnswer = ShowMessageBoxFor(
        this, MB_YESNOCANCEL, "Do you really want to remove section " + std::to_string(pSection->m_nNumber) + "?");
    // The entered texts are stored whatever the answer was. This can't be moved below the
    // deletion, because the rows still point to the section that is about to go.
    ReadGrid();
    if (nAnswer != IDYES) return;
    m_pGroup->m_lstSections.RemoveAllOf(pSection);
    delete pSection;
    // Rebuilding m_grid right after the deletion gets rid of the rows that still hold the deleted
    // pointer.
    FillGrid();
}

// Moves the dialog's fields into the group, stores the grid and puts the sections in the order of
// their numbers. ReadGrid has to come before the sort, because the numbers being sorted by may
// just have been typed into the grid.
void CCourseGroupDlg::OnOK() {
    const std::string name = GetDlgItemText(IDC_COURSE_GROUP_NAME);
    const std::string shortName = GetDlgItemText(IDC_COURSE_GROUP_SHORT);
    if (name != m_pGroup->m_strName) m_pGroup->m_strName = name;
    if (shortName != m_pGroup->m_strShortName) m_pGroup->m_strShortName = shortName;
    m_pGroup->m_bSamePeriod = IsDlgButtonChecked(IDC_COURSE_GROUP_SAME_PERIOD) == BST_CHECKED;
    m_pGroup->m_bSameStudents = IsDlgButtonChecked(IDC_COURSE_GROUP_SAME_STUDENTS) == BST_CHECKED;
    m_pGroup->m_bConsecutivePeriods = IsDlgButtonChecked(IDC_COURSE_GROUP_CONSECUTIVE) == BST_CHECKED;
    m_pGroup->m_bSameDay = IsDlgButtonChecked(IDC_COURSE_GROUP_SAME_DAY) == BST_CHECKED;
    m_pGroup->m_bSameTerm = IsDlgButtonChecked(IDC_COURSE_GROUP_SAME_TERM) == BST_CHECKED;
    m_pGroup->m_bDifferentTerms = IsDlgButtonChecked(IDC_COURSE_GROUP_DIFFERENT_TERMS) == BST_CHECKED;
    m_pGroup->m_bSamePositions = IsDlgButtonChecked(IDC_COURSE_GROUP_SAME_POSITIONS) == BST_CHECKED;
    std::string capacity = GetDlgItemText(IDC_COURSE_GROUP_CAPACITY);
    TrimSpaces(capacity);
    const int nCapacity = capacity.empty() ? -1 : TextToInt(capacity);
    // Accepts 0 to 1000000; an empty field or a number outside that range, such as 1000001, sets
    // -1. This differs from a section's capacity cell, where a number out of range keeps the old
    // value.
    m_pGroup->m_nMaxStudents = nCapacity >= 0 && nCapacity <= kCourseGroupMaxCapacity ? nCapacity : -1;
    ReadGrid();
    std::vector<CObject*> sections(m_pGroup->m_lstSections.begin(), m_pGroup->m_lstSections.end());
    // The stable sort keeps sections with equal numbers in their earlier order: 2, 1, 2 becomes 1,
    // then the first 2, then the second.
    std::stable_sort(sections.begin(), sections.end(), [](CObject* a, CObject* b) {
        return static_cast<CCourseGroupSection*>(a)->m_nNumber < static_cast<CCourseGroupSection*>(b)->m_nNumber;
    });
    const bool bOwns = m_pGroup->m_lstSections.m_bOwnsObjects;
    // Ownership is switched off while the list is emptied, so that RemoveAll does not delete the
    // sections that are put back right after it. The old setting is restored once they are in
    // again.
    m_pGroup->m_lstSections.m_bOwnsObjects = false;
    m_pGroup->m_lstSections.RemoveAll();
    for (CObject* p : sections) m_pGroup->m_lstSections.AddTail(p);
    m_pGroup->m_lstSections.m_bOwnsObjects = bOwns;
    EndDialog(IDOK);
}
