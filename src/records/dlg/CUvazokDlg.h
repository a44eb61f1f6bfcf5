#pragma once
// The workload dialog: the lessons of one record (teacher, class, subject, room, student) or
// of the whole school year, a row per lesson, sorted by the columns the user clicks (the
// document keeps the order). Lessons are deleted from here; a filter mode narrows the year's
// lessons by class, teacher and subject.

#include <vector>

#include "core/CFastObList.h"
#include "ui/CComboBoxPux.h"
#include "ui/CListCtrlEx.h"
#include "ui/CMLDialog.h"

class CHodina;
class CRok;
class CRokObject;

inline constexpr int IDD_UVAZOK = 135;
inline constexpr int IDC_UVAZOK_LIST = 1013;
inline constexpr int IDC_UVAZOK_NAME = 1015;
inline constexpr int IDC_UVAZOK_SHORT = 1016;
inline constexpr int IDC_UVAZOK_FILTER_CLASS = 1019;
inline constexpr int IDC_UVAZOK_FILTER_TEACHER = 1023;
inline constexpr int IDC_UVAZOK_FILTER_SUBJECT = 1017;
inline constexpr int IDC_UVAZOK_NEW = 1014;
inline constexpr int IDC_UVAZOK_EDIT = 1002;
inline constexpr int IDC_UVAZOK_DELETE = 1003;
inline constexpr int IDC_UVAZOK_SEVERAL = 1004;
inline constexpr int IDC_UVAZOK_COPY = 1529;

/// The table kinds of the record whose lessons are shown.
enum EUvazokKind : int { UvazokSubject = 0, UvazokClass = 1, UvazokRoom = 2, UvazokTeacher = 3, UvazokStudent = 7 };

class CUvazokDlg : public CMLDialog {
    DECLARE_DYNAMIC(CUvazokDlg)
public:
    /// The record (null: the whole year) and its table kind (EUvazokKind).
    CUvazokDlg(CRokObject* pRecord, int nKind, CRok* pRok, CWnd* pParent = nullptr);

    bool OnInitDialog() override;
    void OnDelete();
    void OnColumnClick(int nColumn, bool bCtrl);
    void OnFilterChange();
    /// The lessons menu of the list (right click): delete the lessons, single periods to
    /// double periods and back, on the selected lessons (else the clicked one).
    void OnListMenu();
    /// The several-lessons dialog with the selected lessons as its first rows.
    void OnSeveral();
    /// New lesson: the lesson dialog on a new lesson for the record; the new row is selected.
    void OnNewLesson();
    /// Edit (or a double click): the lesson dialog on the one selected lesson.
    void OnEditLesson();
    /// Copy: the selected lessons copied to other teachers, to other classes or, in a year of
    /// two weeks, to the other week.
    void OnCopy();

    /// Fills the rows from the lessons, sorted by the keys.
    void FillList();
    /// Edit, Delete and Copy act on the selected lessons: grey while none is selected.
    void UpdateSelectionButtons();
    /// The lessons in row order.
    std::vector<CHodina*> GetRowLessons() const;
    /// -1, 0 or 1: the order of two lessons by the sort keys.
    int Compare(const CHodina& a, const CHodina& b) const;
    CListCtrlEx& GetList() { return m_list; }
    /// The record whose lessons the dialog shows (null: the whole year).
    const CRokObject* GetRecord() const { return m_pRecord; }

    CFastObList m_lstSelect;         ///< lessons selected when the list opens (set by the caller)
    int m_nFilterMode = 0;           ///< shows the three filter combo boxes
    std::vector<int> m_sortKeys;     ///< column c increasing, c + 1000 decreasing
    bool m_bLessonsChanged = false;  ///< lessons were deleted or copied
    bool m_bChanged = false;         ///< the year changed

private:
    std::vector<CHodina*> CollectLessons() const;
    std::string ColumnText(const CHodina& h, int nColumn) const;

    CRok* m_pRok;
    CRokObject* m_pRecord;
    int m_nKind;
    CRokObject* m_pFilterTeacher = nullptr;
    CRokObject* m_pFilterClass = nullptr;
    CRokObject* m_pFilterSubject = nullptr;
    bool m_bSeminar = false;
    int m_nNonPlacedColumn = -1;
    int m_nStudentsColumn = -1;
    CListCtrlEx m_list;
    CComboBoxPux m_comboClasses;
    CComboBoxPux m_comboTeachers;
    CComboBoxPux m_comboSubjects;
};
