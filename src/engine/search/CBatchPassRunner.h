#pragma once
// CBatchPassRunner: the passes of a batch run side by side. A batch run of engine batch mode
// 1 repeats passes until one places everything; pass k starts from the school as read with
// the seed of the run mixed with k, so the passes do not depend on each other.
//
// With N workers (the threads asked for, at most the free cores) the model is built once, by
// the caller, and a keeper process is forked right after: a copy of the built model that
// nobody writes to (the system copies a page only when one side writes to it). Once the
// caller's first pass has run a while (or failed), the keeper forks the N - 1 helpers; helper j
// runs passes j, j + N, j + 2N, ...; the caller's own generator runs passes 0, N, 2N, ... on
// the calling thread. The first pass that places everything wins and ends the others: a
// helper's winning values come back through shared memory and are written into the caller's
// generator and year. When no pass completes before the time limit or the pass budget, the
// result is the one with the fewest cards left (equal: the lowest pass). One worker (or no
// free core, or no fork) runs passes 0, 1, 2, ... itself: the run of one thread, the same for
// a fixed seed every time. With several workers the result is the one that finished first, so
// it depends on the timing as well as on the seed.
// A helper starts only on a free core: the cores this process may use less the larger of the
// one-minute load average and the processes running at that moment (the caller's own thread
// counts among them), counted once when the run starts.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include <sys/types.h>

class CAlgoritmus;

class CBatchPassRunner {
public:
    /// alg: the user's generator over its year, built and not yet run.
    explicit CBatchPassRunner(CAlgoritmus& alg);
    ~CBatchPassRunner();
    CBatchPassRunner(const CBatchPassRunner&) = delete;
    CBatchPassRunner& operator=(const CBatchPassRunner&) = delete;

    /// Whether the run of alg goes side by side: batch mode 1, more than one thread, no split
    /// search and no values drawn anew for each pass (range values in the engine text).
    static bool IsWanted(const CAlgoritmus& alg, const std::string& strEngineText);

    /// The cores free for further workers now: the cores less the larger of the one-minute load
    /// average and the processes running at this moment (rounded), never below 0.
    static int CountFreeCores();
    /// Replaces CountFreeCores for the runs that follow (null: the real count again); for tests.
    static void SetFreeCoresQuery(int (*pQuery)());

    /// Runs the passes and leaves the winning pass in the generator and the year.
    void Run();

    bool IsComplete() const { return m_bComplete; }                 ///< the winning pass placed everything
    int GetWinningPass() const { return m_nWinningPass; }           ///< 0 for the first pass
    int GetPassesRun() const { return m_nPassesRun; }               ///< passes of the caller's own generator
    std::int64_t GetTries() const { return m_nTries; }              ///< tries of the winning pass
    std::int64_t GetSearchSteps() const { return m_nSearchSteps; }  ///< branchings and moves of the winning pass
    int GetHelpersStarted() const { return m_nHelpersStarted; }     ///< helpers that ran passes beside the caller

private:
    /// What a pass leaves: its figures, then (for a helper) every variable's value.
    struct SPassResult;
    /// A helper process and the shared memory its result comes back through.
    struct SHelper {
        int nReadFd = -1;
        SPassResult* pShared = nullptr;
        std::size_t nSharedBytes = 0;
        bool bReported = false;  ///< its result is in pShared
        bool bGone = false;      ///< reported, ended or stopped: its pipe is closed
    };

    /// Makes the helpers' shared memory and pipes and forks the keeper: a copy of the process
    /// that waits, and forks the nHelpers helpers when told to go. Nothing when any of it fails.
    void StartHelpers(int nHelpers);
    /// In a helper process: runs passes nFirst, nFirst + m_nWorkers, ... and leaves the one that
    /// ends its share of the run in the shared memory. Never returns.
    [[noreturn]] void HelperMain(int nFirst, SPassResult* pShared, int nWriteFd);
    /// Runs one pass on the caller's or a helper's generator (the same object after a fork).
    bool RunOnePass(int nPass);
    /// Whether pass nPass is the last one its worker may run: the time is up, the pass budget
    /// is used, or the pass was told to finish.
    bool EndsWorker(int nPass) const;
    /// The figures of the pass just run, with the variables' values when pValues is given.
    void FillResult(SPassResult& result, int nPass, bool bComplete, bool bWithValues) const;
    /// The caller's thread while helpers run: reads their reports, stops the caller's pass when
    /// a helper completes, ends when every helper is gone (reported, ended or killed).
    void WatchHelpers();
    /// Stops every helper not yet gone and reaps them. Under m_mutex.
    void StopHelpersLocked();
    void ApplyHelperResult(const SPassResult& result);

    CAlgoritmus& m_alg;

    int m_nMaxPasses = 0;
    int m_nWorkers = 1;
    std::int64_t m_nStopTimeUs = -1;
    std::int64_t m_nStartUs = 0;

    std::mutex m_mutex;
    std::vector<SHelper> m_helpers;
    pid_t m_nKeeperPid = -1;  ///< the keeper, leader of the helpers' process group; -1: none
    int m_nGoFd = -1;         ///< written to start the helpers, closed to end the keeper
    std::condition_variable m_callerChanged;
    bool m_bOwnFailed = false;  ///< a pass of the caller ended without ending the run
    bool m_bCallerDone = false;
    int m_nHelpersStarted = 0;
    int m_nCompleteHelper = -1;   ///< the helper whose pass completed first; -1: none
    bool m_bOwnComplete = false;  ///< the caller's own pass completed before any helper's

    bool m_bComplete = false;
    int m_nWinningPass = -1;
    int m_nPassesRun = 0;
    std::int64_t m_nTries = 0;
    std::int64_t m_nSearchSteps = 0;
};
