#pragma once
// CCourseGroupsDlg: the course groups of the school year (template 778): new, edit, remove.
// CCourseGroupDlg: one course group (template 779): name, placement rules, capacity, subjects,
// and its sections in a grid (a category row per section with its number, one seminar group
// choice per subject entry, and its capacity); the value of the chosen grid row is edited in
// the fields below the grid.

#include <string>
#include <vector>

#include "ui/CListCtrlEx.h"
#include "ui/CMLDialog.h"

class CCourseGroup;
class CCourseGroupSection;
class CPredmet;
class CRok;

inline constexpr int IDD_COURSE_GROUPS = 778;
inline constexpr int IDC_COURSE_GROUPS_LIST = 2224;
inline constexpr int IDC_COURSE_GROUPS_NEW = 1544;
inline constexpr int IDC_COURSE_GROUPS_EDIT = 1002;
inline constexpr int IDC_COURSE_GROUPS_REMOVE = 1169;

inline constexpr int IDD_COURSE_GROUP = 779;
inline constexpr int IDC_COURSE_GROUP_NAME = 1616;
inline constexpr int IDC_COURSE_GROUP_SHORT = 1617;
inline constexpr int IDC_COURSE_GROUP_SUBJECTS = 1951;
inline constexpr int IDC_COURSE_GROUP_SAME_PERIOD = 1173;
inline constexpr int IDC_COURSE_GROUP_SAME_STUDENTS = 1174;
inline constexpr int IDC_COURSE_GROUP_CONSECUTIVE = 1175;
inline constexpr int IDC_COURSE_GROUP_SAME_DAY = 1176;
inline constexpr int IDC_COURSE_GROUP_SAME_TERM = 1178;
inline constexpr int IDC_COURSE_GROUP_DIFFERENT_TERMS = 1177;
inline constexpr int IDC_COURSE_GROUP_SAME_POSITIONS = 1179;
inline constexpr int IDC_COURSE_GROUP_CAPACITY = 2053;
inline constexpr int IDC_COURSE_GROUP_GRID = 5250;
inline constexpr int IDC_COURSE_GROUP_ADD_SECTION = 2232;
inline constexpr int IDC_COURSE_GROUP_REMOVE_SECTION = 2233;
/// The value editors of the chosen grid row: a seminar group choice, a number.
inline constexpr int IDC_COURSE_GROUP_CHOICE = 2234;
inline constexpr int IDC_COURSE_GROUP_VALUE = 2235;

class CCourseGroupsDlg : public CMLDialog {
    DECLARE_DYNAMIC(CCourseGroupsDlg)
public:
    explicit CCourseGroupsDlg(CRok* pRok, CWnd* pParent = nullptr);

    bool OnInitDialog() override;
    void FillReport();
    CListCtrlEx& GetList() { return m_list; }
    /// Sections above which editing warns that joined groups are not handled.
    static constexpr int kManySections = 100;

private:
    void OnNew();
    void OnEdit(bool bWarn);
    void OnRemove();
    CCourseGroup* SelectedGroup() const;
    void EditGroup(CCourseGroup* pGroup);
    void SelectGroup(const CCourseGroup* pGroup);

    CRok* m_pRok;
    CListCtrlEx m_list;
};

class CCourseGroupDlg : public CMLDialog {
    DECLARE_DYNAMIC(CCourseGroupDlg)
public:
    /// One row of the grid: a category (a section's heading) or an item of a section.
    struct SGridItem {
        int m_nId =
            0;  ///< 0 for a category; else section index x 1000 + 1 number, + 3 capacity, + 100 + m subject entry
        CCourseGroupSection* m_pSection = nullptr;
        std::string m_strCaption;
        std::string m_strValue;
        int m_nEntry = -1;  ///< the subject entry of a seminar group item
    };

    explicit CCourseGroupDlg(CCourseGroup* pGroup, CWnd* pParent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    void FillGrid();
    void ReadGrid();
    const std::vector<SGridItem>& GetGrid() const { return m_grid; }
    /// The value of the grid item of that id (what the user picked or typed); false without one.
    bool SetGridValue(int nId, const std::string& value);
    std::string GetGridValue(int nId) const;
    /// The choices of a subject's seminar group item: the empty text, then groups 1..200.
    static std::vector<std::string> SeminarGroupChoices(const CPredmet* pPredmet);
    /// A seminar group's label: "j t" or "j nx t" with the teachers t of its n lessons.
    static std::string SeminarGroupLabel(const CPredmet* pPredmet, int nGroup);
    static constexpr int kChoiceGroups = 200;

private:
    void OnPickSubjects();
    void OnAddSection();
    void OnRemoveSection();
    void OnGridSelection();
    void OnChoice();
    void OnValue();
    void ShowSubjectsText();
    int SelectedGridRow() const;

    CCourseGroup* m_pGroup;
    CListCtrlEx m_gridList;
    std::vector<SGridItem> m_grid;
    bool m_bFilling = false;
};
