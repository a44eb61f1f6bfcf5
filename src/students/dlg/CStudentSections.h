#pragma once
// CStudentSections: the students dialog's commands that turn course requests into sections
// (seminar lessons) through the add-course dialog, and the request commands beside them:
// add course, create and assign, sections for entire classes, whole grades or the whole
// school, lessons where most of a class picked a subject, removing disabled requests, the
// students who request two subjects and the automatic section creation.

#include <functional>
#include <vector>

#include "core/CXList.h"

class CObList;
class CPredmet;
class CRok;
class CTrieda;
class CWnd;
class CZiak;

/// The menu entries that give requests a seminar group: one command per group 1..200 in a range
/// of their own, so that no group runs another menu command (group 195 is not command 205).
inline constexpr int kSeminarGroupCommandFirst = 20000;
inline constexpr int kSeminarGroupCommandGroups = 200;
constexpr int SeminarGroupCommand(int nGroup) {
    return nGroup >= 1 && nGroup <= kSeminarGroupCommandGroups ? kSeminarGroupCommandFirst + nGroup : -1;
}
/// The group of such a command, -1 for any other command.
constexpr int SeminarGroupOfCommand(int nCommand) {
    const int nGroup = nCommand - kSeminarGroupCommandFirst;
    return nGroup >= 1 && nGroup <= kSeminarGroupCommandGroups ? nGroup : -1;
}

/// One run of the add-course flow, as the commands ask for it.
struct SAddCourseRequest {
    CPredmet* m_pPredmet = nullptr;       ///< null: the user picks the subject
    const CObList* m_pObjects = nullptr;  ///< students (or null)
    bool m_bStudentsGiven = false;        ///< only the listed students who request the subject
    bool m_bMayShare = true;              ///< students of two classes may share a lesson
    bool m_bWorkload = false;             ///< the workload dialog of the subject afterwards
    bool m_bAutomatic = false;            ///< hidden: the dialog's OK runs at once
    int m_nDefaultCount = 1;              ///< the dialog's default cards per week
    int m_nRelink = 1;                    ///< the dialog's relink option
};

class CStudentSections {
public:
    /// Answer of the section commands when the user stopped them.
    static constexpr int kStopped = 99;
    enum class EScope { EntireClass, Grades, School };

    CStudentSections(CRok* pRok, CWnd* pParent);

    /// The add-course flow: true when lessons were made (always in automatic mode), false
    /// when the user cancelled. Tests replace the dialog run with SetAddCourse.
    bool AddCourse(const SAddCourseRequest& request);
    void SetAddCourse(std::function<bool(const SAddCourseRequest&)> fn) { m_addCourse = std::move(fn); }
    /// Runs after every non-automatic add-course flow that made lessons.
    void SetAfterAddCourse(std::function<void()> fn) { m_afterAddCourse = std::move(fn); }

    /// True when the year has a subject; else "#3398" and false.
    bool CheckSubjectsExist();
    /// Add course: no subject, no students, the workload dialog afterwards.
    bool OnAddCourse();
    /// Create and assign: the classes picked in the selection dialog, then the question whether
    /// students of two classes may share a lesson.
    bool CreateLessonsForSelectedClasses(CPredmet* pPredmet);
    /// Sections of the subjects for their students' request rows: entire-class sections take the
    /// rows of requests without a group text (classes apart), the other two the named rows (classes
    /// mixed). Rows of a class that already has a seminar lesson of the subject are skipped.
    /// Answers kStopped when stopped, 1 when a flow made lessons, else 0.
    int CreateSections(EScope scope, const std::vector<CPredmet*>& subjects, bool bAutomatic);
    /// Removes the disabled requests (importance 6) of the subjects after a question; true when
    /// some were removed.
    bool RemoveDisabledRequests(const std::vector<CPredmet*>& subjects);
    /// A class where more than 90 % of the students request the subject gets its own lessons
    /// at once and the suffix "_" + the short name's first three characters; the others' students
    /// go into one add-course dialog at the end.
    void CreateMajorityClassLessons(const std::vector<CPredmet*>& subjects);
    /// "Add for:" a grade's classes (grades 0..3), or the dialog without preset classes.
    bool AddCourseForGradeClasses(CPredmet* pPredmet);
    /// The automatic section creation: every class needs a grade; the year's relationship of
    /// kind 17 over the elective subjects (made once); then disabled requests removed, entire
    /// class sections, whole-school sections of the electives, whole-grade sections, all hidden.
    /// Answers kStopped when stopped, 0 when refused, 1 when done.
    int CreateSectionsAutomatically(const std::vector<CPredmet*>& subjects);

    /// Before the students dialog opens: true when a class of the year is in use (a lesson has it,
    /// or it has students); otherwise the user is asked and true only for "open anyway".
    static bool ConfirmClassesInUse(CRok& rok, CWnd* pOwner);
    /// The students of the year that request both subjects, in the year's order.
    static std::vector<CZiak*> StudentsRequestingBoth(const CRok& rok, const CPredmet* pA, const CPredmet* pB);
    /// The suffix a majority class gets for the subject: "_" + the first three characters of its
    /// short name (whole UTF-8 characters).
    static std::string MajoritySuffix(const CPredmet& predmet);
    /// The grade's position in the year's grade list; -1 without a grade.
    static int GradeIndex(const CRok& rok, const CTrieda& trieda);
    /// A subject whose name has more than two characters and starts with "ag" or "wp".
    static bool IsElectiveByName(const CPredmet& predmet);

private:
    bool RunAddCourseDialog(const SAddCourseRequest& request);

    CRok* m_pRok;
    CWnd* m_pParent;
    std::function<bool(const SAddCourseRequest&)> m_addCourse;
    std::function<void()> m_afterAddCourse;
};
