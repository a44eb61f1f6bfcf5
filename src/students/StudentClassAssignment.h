#pragma once
// The student-to-class assignment search: redistributes the students of the year among its
// classes so that each class can be given a pair of the chosen elective subjects that its
// students requested. A candidate (ChinaTripples) starts from a random assignment and random
// subject pairs and is improved by a randomised local search; the search keeps the best of
// many candidates. Candidates work on a snapshot of the year (ChinaTripplesInput), so the search
// can run on a worker thread while the year is not touched; only applying the best candidate
// changes the year.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CPredmet;
class CRok;
class CTrieda;
class CZiak;

/// The random source of the search: values 0..32767, drawn on the thread that runs the search.
using StudentAssignRandom = std::function<int()>;
/// A random source with a fixed seed (the same seed gives the same draws).
StudentAssignRandom MakeSeededStudentAssignRandom(unsigned nSeed);

/// The selection holds at most this many subjects (the counters of a class entry).
inline constexpr int kStudentAssignMaxSubjects = 100;
/// Passes of a search without endless mode: 0 .. this number.
inline constexpr int kStudentAssignLastPass = 2000;

/// The Min and Max a dialog starts from: the ceiling of the average class size minus 4 and plus 1
/// (average 20 without classes).
void StudentAssignDefaultBounds(const CRok& rok, int& nMin, int& nMax);
/// Start's correction: a minimum above the average becomes its floor, a maximum below it its ceiling.
void StudentAssignClampBounds(const CRok& rok, int& nMin, int& nMax);
/// The average class size of the year: students / classes, 20 without classes.
double StudentAssignAverage(const CRok& rok);

/// What the search works on, taken from the year.
struct ChinaTripplesInput {
    struct Student {
        CZiak* pZiak = nullptr;
        char cGender = '?';
        std::vector<char> requests;  ///< per selection index: 1 when the student requests it
    };
    std::vector<CTrieda*> classes;  ///< the year's classes in order
    std::vector<Student> students;  ///< the year's students that have a class, in order
    std::vector<CPredmet*> selection;
    std::vector<int> requested;  ///< selection indexes requested by someone, first occurrence first
    int nMin = 0;
    int nMax = 0;
    bool bGenderBalance = true;

    static ChinaTripplesInput FromYear(const CRok& rok, const std::vector<CPredmet*>& selection, int nMin, int nMax,
                                       bool bGenderBalance);
    /// Empty when the search can run, else the message that refuses it.
    std::string CheckRunnable() const;
};

class ChinaTripples;

struct ChinaTripples_Class {
    int nClass = 0;             ///< index into the input's classes
    std::vector<int> counters;  ///< per selection index: students here who request it
    int anSlots[2] = {-1, -1};  ///< selection indexes, -1 before first filled
    std::vector<int> students;  ///< student indexes, in no particular order
    int nMismatchTotal = 0;
    int nGenderDiff = 0;  ///< 'M' minus 'F'
};

struct ChinaTripples_Student {
    int nClassEntry = -1;
    int nMismatch = 0;
};

/// One random move: a student into another class, or another subject into a slot.
struct ChinaTripplesMove {
    int nSlot = -1;  ///< -1: a student move
    int nNewSubject = -1;
    int nOldSubject = -1;
    int nStudent = -1;
    int nClassEntry = -1;
    int nOldClassEntry = -1;
    void Generate(const ChinaTripples& candidate, const StudentAssignRandom& random);
};

class ChinaTripples {
public:
    explicit ChinaTripples(const ChinaTripplesInput& input);

    const ChinaTripplesInput& Input() const { return *m_pInput; }
    double Average() const { return m_dAverage; }
    int ClassCount() const { return static_cast<int>(m_classes.size()); }
    int StudentCount() const { return static_cast<int>(m_students.size()); }
    const ChinaTripples_Class& ClassEntry(int n) const { return m_classes[static_cast<std::size_t>(n)]; }
    const ChinaTripples_Student& StudentEntry(int n) const { return m_students[static_cast<std::size_t>(n)]; }

    double Cost() const;
    void RandomStart(const StudentAssignRandom& random);
    void Optimize(int nSteps, const StudentAssignRandom& random);
    void MoveStudent(int nStudent, int nClassEntry);
    void SetSlot(int nClassEntry, int nSlot, int nSubject);

    /// "Total :" + total + " : " + the per-class counts of students with a mismatch, " | " between.
    std::string DescribeMismatches() const;
    /// "Total genderder diff: " + total + " : " + "(diff) # " per class.
    std::string DescribeGenderBalance() const;
    /// Puts every student into its class, takes every request of the year out of its seminar
    /// group and rebuilds the student groups.
    void Apply(CRok& rok) const;

private:
    void UpdateMismatch(int nStudent);

    const ChinaTripplesInput* m_pInput;
    std::vector<ChinaTripples_Class> m_classes;
    std::vector<ChinaTripples_Student> m_students;
    double m_dAverage = 0.0;
};

/// The search's passes, run by a worker thread; the flags are shared with the dialog.
class CStudentAssignSearch {
public:
    CStudentAssignSearch(ChinaTripplesInput input, StudentAssignRandom random);

    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bAsk{false};
    std::atomic<bool> m_bEndless{false};
    std::atomic<bool> m_bFinished{false};
    int m_nLastPass = kStudentAssignLastPass;  ///< tests shorten the search
    int m_nStepsPerStudent = 60;

    /// The passes: each builds a candidate, starts it at random, optimises it and keeps it when
    /// it is cheaper than the best (a tie keeps the older best).
    void Run();
    /// The text shown at the top of every pass (and after the last).
    std::string GetProgressText() const;
    const ChinaTripples* GetBest() const { return m_pBest.get(); }
    double GetBestCost() const { return m_dBestCost; }
    int GetBestPass() const { return m_nBestPass; }
    int GetPassCount() const { return m_nPass; }
    /// Considers a finished candidate of the pass: answers true when it became the best.
    bool Offer(std::unique_ptr<ChinaTripples> pCandidate, int nPass);

private:
    std::string ComposeProgress() const;

    ChinaTripplesInput m_input;
    StudentAssignRandom m_random;
    std::unique_ptr<ChinaTripples> m_pBest;
    double m_dBestCost = 100000000.0;
    int m_nBestPass = -1;
    std::atomic<int> m_nPass{0};
    mutable std::mutex m_mutex;
    std::string m_strProgress;
};
