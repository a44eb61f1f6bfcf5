#pragma once
// CStudentsDlg: the students of the school year (template 703): a class pane (all classes
// first) and the students of the chosen class, with add (one student, or several from a list
// of names), edit and delete. Every change goes into the year at once; closing rebuilds the
// automatic student groups.
// CZiakAddMoreDlg: several students of one class from a list of names (template 707).

#include <string>
#include <vector>

#include "core/CXList.h"
#include "ui/CListCtrlEx.h"
#include "ui/CMLDialog.h"

class CObject;
class CPredmet;
struct CControlDesc;
class CRok;
class CTrieda;
class CZiak;

inline constexpr int IDD_STUDENTS = 703;
inline constexpr int IDC_STUDENTS_LIST = 1988;
inline constexpr int IDC_STUDENTS_CLASSES = 1989;
inline constexpr int IDC_STUDENTS_ADD = 1000;
inline constexpr int IDC_STUDENTS_EDIT = 1001;
inline constexpr int IDC_STUDENTS_DELETE = 1002;
inline constexpr int IDC_STUDENTS_STATUS = 2027;
// The seminar tools (CStudentsDlg_Seminars.cpp).
inline constexpr int IDC_STUDENTS_ADD_COURSE = 1027;
inline constexpr int IDC_STUDENTS_SECTIONS = 1041;
inline constexpr int IDC_STUDENTS_COURSE_GROUPS = 1037;
inline constexpr int IDC_STUDENTS_COMBINATIONS = 1036;
inline constexpr int IDC_STUDENTS_SEMINAR_SETTINGS = 1022;
inline constexpr int IDC_STUDENTS_SEARCH = 1028;
inline constexpr int IDC_STUDENTS_HIDE = 1021;

inline constexpr int IDD_ZIAK_ADD_MORE = 707;
inline constexpr int IDC_ADD_MORE_CLASS = 1019;
inline constexpr int IDC_ADD_MORE_NAMES = 2005;

/// The status line: "#3400" with the rows, or with two or more selected "#3401" with both.
std::string StudentsStatusText(int nRows, int nSelected);
/// With the year's hide flag, a class without students gets no row.
bool StudentsHidesClass(const CRok& rok, const CTrieda& trieda);
/// Adds the seminar tools' buttons to the students dialog's controls (after Delete).
void StudentsInsertSeminarTools(std::vector<CControlDesc>& controls);

/// The add choice's answers: one student, several students.
inline constexpr int kStudentsAddOne = 102;
inline constexpr int kStudentsAddMore = 202;

class CZiakAddMoreDlg : public CMLDialog {
    DECLARE_DYNAMIC(CZiakAddMoreDlg)
public:
    /// The year and the caller's list that receives the new students (the caller owns both).
    CZiakAddMoreDlg(CRok* pRok, CXList* pResult, CWnd* pParent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    /// Makes one student of the chosen class per non-blank line of the names (trimmed, split-name
    /// flag cleared) into the result, after deleting an earlier attempt's; answers their number.
    int CreateStudentsFromText();

private:
    void DeleteCreated();

    CRok* m_pRok;
    CXList* m_pResult;
};

class CStudentsDlg : public CMLDialog {
    DECLARE_DYNAMIC(CStudentsDlg)
public:
    explicit CStudentsDlg(CRok* pRok, CWnd* pParent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    CListCtrlEx& GetStudentList() { return m_students; }
    CListCtrlEx& GetClassList() { return m_classes; }
    /// The students of the chosen class (every student for the all-classes row), in the
    /// year's order.
    void RefillStudents();

private:
    void FillClasses();
    /// The class of the selected class row; null for the all-classes row or none.
    CTrieda* SelectedTrieda() const;
    void OnAddStudent();
    void OnEditStudent();
    void OnDeleteStudents();
    void EditStudent(CZiak* pZiak);
    void SortStudents();
    void UpdateStatusText();
    void Close(int nResult);
    // The seminar tools (CStudentsDlg_Seminars.cpp).
    void RegisterSeminarTools();
    void InitSeminarTools();
    void OnSectionsMenu();
    void RunSectionCommand(int nCommand);
    void OnStudentSearch();
    void SelectStudents(const CObList& students);
    std::vector<CPredmet*> PickSubjects();

    CRok* m_pRok;  ///< not owned
    CListCtrlEx m_students;
    CListCtrlEx m_classes;
};
