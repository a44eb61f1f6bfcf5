#pragma once
// CHodinaAddCourseDlg: turns a course (an elective subject the students requested) into
// seminar lessons: one lesson per group, each with its teacher, the cards per week, term and
// week definitions, the student range and the rooms; each student's course request goes into
// the group's seminar group. The groups can come pre-formed from the requests' hints
// (FillZiakPredmetRows); a group set to "#4295" is dissolved into the kept groups.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/CXList.h"
#include "students/CourseRows.h"
#include "ui/CComboBoxLGUcitel.h"
#include "ui/CComboBoxPux.h"
#include "ui/CMLDialog.h"

class CHodina;
class CObdobie;
class CPredmet;
class CRok;
class CTrieda;
class CUcitel;

inline constexpr int IDD_HODINA_ADD_COURSE = 708;
inline constexpr int IDC_COURSE_SUBJECT = 1017;
inline constexpr int IDC_COURSE_CLASSES = 2022;
inline constexpr int IDC_COURSE_CLASSES_TEXT = 2021;
inline constexpr int IDC_COURSE_STAT_A = 2024;
inline constexpr int IDC_COURSE_STAT_B = 2027;
inline constexpr int IDC_COURSE_GROUPS_LABEL = 2025;
inline constexpr int IDC_COURSE_GROUPS = 2023;
inline constexpr int IDC_COURSE_COUNT = 2067;
inline constexpr int IDC_COURSE_ROOMS = 1037;
inline constexpr int IDC_COURSE_RANGE = 1025;
inline constexpr int IDC_COURSE_WEEK_LABEL = 2190;
inline constexpr int IDC_COURSE_WEEK = 2068;
inline constexpr int IDC_COURSE_TERM_LABEL = 2042;
inline constexpr int IDC_COURSE_TERM = 2015;
inline constexpr int IDC_COURSE_MORE = 2028;
inline constexpr int IDC_COURSE_ROWS_GROUP = 2029;
inline constexpr int kCourseGroupRows = 12;
/// The teacher combo, the student-count static and the text static of group rows 1..12.
inline constexpr std::array<int, kCourseGroupRows> kCourseTeacherIds = {1049, 1048, 1050, 1052, 1028, 1029,
                                                                        1030, 1031, 1032, 1033, 1034, 1035};
inline constexpr std::array<int, kCourseGroupRows> kCourseCountIds = {2334, 2335, 2336, 2337, 2338, 2339,
                                                                      2340, 2341, 2350, 2351, 2352, 2353};
inline constexpr std::array<int, kCourseGroupRows> kCourseTextIds = {2342, 2343, 2344, 2345, 2346, 2347,
                                                                     2348, 2349, 2354, 2355, 2356, 2357};

class CHodinaAddCourseDlg : public CMLDialog {
    DECLARE_DYNAMIC(CHodinaAddCourseDlg)
public:
    /// The year, the subject (may be null), the students (may be null): with bStudentsGiven the
    /// listed students who request the subject and their classes, else only their classes;
    /// the default cards per week (0 none), the relink flag and the first rooms (copied).
    CHodinaAddCourseDlg(CRok* pRok, CPredmet* pPredmet, const CObList* pStudents, bool bStudentsGiven,
                        bool bNoClassSuffix, CWnd* pParent = nullptr, int nDefaultCount = 0, int bRelink = 0,
                        const CObList* pRooms = nullptr);

    bool OnInitDialog() override;
    void OnOK() override { OnOkCommand(); }
    void UpdateInfo();
    void FillUcitelRow(int nRow);
    /// Creates the lessons (see the class comment); stays open on a missing count, subject or class.
    void OnOkCommand();

    CPredmet* GetPredmet() const { return m_pPredmet; }
    int GetGroupCount() const { return m_nGroups; }
    int GetRowCount() const { return m_nRows; }
    const std::vector<CourseRow>& GetRows() const { return m_rows; }
    std::vector<CHodina*> m_created;  ///< the lessons OK made, in order

private:
    CPredmet* SelectedPredmet() const;

    std::vector<CourseRow> m_rows;
    int m_nRows = -1;
    CRok* m_pRok;
    CPredmet* m_pPredmet;
    CXList m_lstZiaci;
    CXList m_lstTriedy;
    std::array<CComboBoxLGUcitel, kCourseGroupRows> m_comboUcitel;
    CComboBoxPux m_comboPredmet;
    CXList m_lstUcebne;
    CObdobie* m_pFirstWeek = nullptr;
    CObdobie* m_pFirstTerm = nullptr;
    int m_nGroups = 1;
    CComboBoxPux m_comboTerms;
    CComboBoxPux m_comboWeeks;
    bool m_bStudentsGiven;
    bool m_bNoClassSuffix;
    int m_nDefaultCount;
    int m_bRelink;
};
