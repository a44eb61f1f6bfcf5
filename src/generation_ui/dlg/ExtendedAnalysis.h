#pragma once
// The extended analysis: which small set of classes cannot be generated together while chosen
// groups of draft rules are in force. A task is a set of objects plus a mask of relaxation keys
// (the draft entries that are active). The first-level tasks are three thirds of the classes
// (seven or more classes) and then all of them; a task that fails is split into tasks that each
// leave one object out, until the failing sets cannot be made smaller. The analysis ends at the
// first first-level task that fails, after its smaller tasks, or when every one passed.
//
// CExtendedAnalysis is the run without a window; the run of one task is a function the caller
// gives, so the queue rules can be tried without the generator. Also here: the time budget of
// the repeated generation analysis.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CObject;
class CPuxDoc;
class CRok;

class CAnalysisTask {
public:
    int m_nKind = 1;  ///< 1 classes, 2 teachers, 3 classrooms
    int m_nMask = 0;  ///< relaxation keys whose draft entries are active
    std::vector<CObject*> m_objects;
    bool m_bPassed = false;
    bool m_bTaken = false;
    bool m_bFinished = false;
    bool m_bRemoved = false;
    bool m_bProcessed = false;
};

/// The 0-based positions of the first-level tasks over n objects: with 7 or more the thirds
/// (position p, 1-based, in the first when p <= n/3, the second when p <= 2n/3, else the
/// third), then always every object.
std::vector<std::vector<int>> ExtendedAnalysisSlices(int nObjects);

/// The whole seconds the next run of the generation analysis may take after this many seconds:
/// at most 6, rounded half up, out of 60; below 1 the analysis ends.
int GenerationAnalysisBudget(double dElapsedSeconds);
/// Whether run number nRun (0-based) starts after this many seconds: at most 20 runs, and only
/// with a budget of at least one second.
bool GenerationAnalysisMayRun(int nRun, double dElapsedSeconds);
inline constexpr int kGenerationAnalysisMaxRuns = 20;

class CExtendedAnalysis {
public:
    /// Saves the year's draft entries and its draft and relax modes.
    explicit CExtendedAnalysis(CRok* pRok);
    ~CExtendedAnalysis();
    CExtendedAnalysis(const CExtendedAnalysis&) = delete;
    CExtendedAnalysis& operator=(const CExtendedAnalysis&) = delete;

    /// The start mask: the fixed groups and even distribution, the relations when the year has
    /// some, and the class and teacher time off when some class or teacher has crossed-out
    /// time.
    static int StartMask(bool bRelations, bool bClassCross, bool bTeacherCross);

    /// Creates the first-level tasks of the classes (once per mask and kind).
    void CreateTopTasks(int nMask, int nKind = 1);
    /// Deals with finished tasks and queues the next first-level task; true when the analysis
    /// is done.
    bool Advance();
    /// Runs the queue until the analysis is done or stopped; true when every task passed.
    bool RunAll();
    /// Gives the year a task's draft entries (the mask's active, the rest off, all strict).
    void ApplyTaskDraft(const CAnalysisTask& task);
    /// Puts back the draft entries and modes the year had when the analysis was made; the
    /// generation level goes back to normal.
    void RestoreDraft();

    /// Runs one task: true when it placed everything. Without it the analysis does not run.
    std::function<bool(const CAnalysisTask& task)> m_fnRunTask;
    /// Set from any thread: RunAll ends after the running task (which does not count).
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bFinished{false};
    /// Held by RunAll whenever it changes the queue or a task (not while a task runs): a window
    /// that reads the queue from another thread takes it.
    std::mutex& GetMutex() const { return m_mutex; }

    std::vector<std::unique_ptr<CAnalysisTask>> m_listTopTasks;
    std::vector<CAnalysisTask*> m_listQueue;
    /// The objects of the kind in the year's order.
    std::vector<CObject*> ObjectsOfKind(int nKind) const;

private:
    void Split(const CAnalysisTask& task);
    void DropSuperfluous(const CAnalysisTask& task);
    CAnalysisTask* Queue(std::unique_ptr<CAnalysisTask> pTask);
    CRok* m_pRok;
    mutable std::mutex m_mutex;
    std::vector<std::unique_ptr<CAnalysisTask>> m_ownedTasks;
    struct SSavedEntry {
        int nKey;
        bool bActive;
        int nState;
    };
    std::vector<SSavedEntry> m_savedDraft;
    bool m_bSavedDraft;
    int m_nSavedRelaxMode;
};

/// The document's extended-analysis command: after the question, runs the analysis over the
/// classes with a fresh generator per task, shows the smallest sets that failed (their classes
/// get the view highlight 5) and puts the draft settings back.
void RunExtendedAnalysis(CPuxDoc& doc);
/// The message that ends the analysis: passed, or the failed sets of the smallest size, one a
/// line with their class names.
std::string ExtendedAnalysisReport(const CExtendedAnalysis& analysis, bool bPassed);
