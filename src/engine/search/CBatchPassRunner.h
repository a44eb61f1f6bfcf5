#pragma once
// CBatchPassRunner: the passes of a batch run side by side. A batch run of engine batch mode
// 1 repeats passes until one places everything; pass k starts from the school as read with
// the seed of the run mixed with k, so the passes do not depend on each other.
//
// With N workers (the threads asked for, at most the free cores) the model is built once, by
// the caller, and its first pass starts at once, alone. Once that pass has run a while (or a
// pass has failed), the caller forks the N - 1 helpers at the next point of its placement loop
// where the model is whole (CRunSafePoint): each helper is a copy of the process whose pages the
// system copies only when one side writes to them, so nothing is read or built again. A helper
// leaves the pass it was forked in and starts passes of its own (each pass starts from the
// values the document holds, as every pass does): with
// the caller at pass p, helper j runs passes p + j, p + j + N, ...; the caller goes on with p,
// then p + N, p + 2N, ... A helper runs its passes with search settings of its own
// ("portfolio", ApplyHelperSettings), and one in three cuts a long pass after so many tries, each
// later pass allowed twice as many ("helpercap"), where the run's passes do not widen their
// budgets; a helper of a run whose passes widen runs the run's settings, whole passes. The
// caller's passes are those of one thread, run to their ends. A run that restarts its passes ("passcap", CAlgoritmus::PassCap) gives every
// helper the run's own settings and the same restarts instead. The first pass that places
// everything wins and ends the others: a helper's winning values come back through shared
// memory and are written into the caller's generator and year. When no pass completes before the time limit or the pass budget, the
// result is the one with the fewest cards left (equal: the lowest pass). One worker (or no
// free core, or no fork) runs passes 0, 1, 2, ... itself: the run of one thread, the same for
// a fixed seed every time; a first pass that ends before the helpers are due is that run too,
// and it shares no page with any other process. With several workers the result is the one
// that finished first, so it depends on the timing as well as on the seed.
// A helper starts only on a free core: the cores this process may use less the larger of the
// one-minute load average and the processes running at that moment (the caller's own thread
// counts among them), counted when the helpers are due and, while none is free, again every
// 250 ms as the caller's passes go on. Each helper runs in a scheduler session of its own, so
// that a scheduler sharing the cores by session does not divide the caller's share among its
// helpers.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

#include "engine/model/CAlgoritmus.h"

class CBatchPassRunner : private CRunSafePoint {
public:
    /// alg: the user's generator over its year, built and not yet run.
    explicit CBatchPassRunner(CAlgoritmus& alg);
    ~CBatchPassRunner() override;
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

    /// In a process just forked, with one thread: its own copy of every private page it shares
    /// with its parent, the 2 MiB blocks the parent holds whole as huge pages of its own (so that
    /// the parent's stay whole too), the rest page by page. The memory's contents stay as they
    /// were. Best effort: what it cannot copy stays shared until written.
    static void TakeOwnPagesAfterFork();

    /// With "portfolio" (1, the default), helper nHelper (1 to N - 1) of a run whose passes do not
    /// widen their budgets (bWidens false, HelperPassesWiden) runs its passes with search settings
    /// of its own, drawn over the run's: helper 1 half the larger budget ("t2"), helper 2 the
    /// wider budgets of a hard pass from its first kick-out step ("widenafter=0"), helper 3
    /// smaller kick-out steps (three quarters of "mink", two thirds of "maxk"); helpers past the
    /// table take it again from its start; a helper of a run whose passes widen keeps the run's
    /// settings. "portfolio=3" takes that table for every run; "portfolio=2" a table by the kind
    /// of pass instead: bWidens for a run whose passes widen, else the one for larger passes.
    /// Sets them on alg, the budgets a pass starts from as well when a run is going on, and
    /// answers what it changed as engine text (empty: nothing, for the caller's number 0, with
    /// "portfolio=0", and for a widening run's helper with "portfolio=1").
    static std::string ApplyHelperSettings(CAlgoritmus& alg, int nHelper, bool bWidens);
    /// Whether a helper forked inside alg's pass takes the table of passes that widen: the run's
    /// passes widen ("widenafter" not below 0) and this pass may (CAlgoritmus::WidenAllowed).
    static bool HelperPassesWiden(const CAlgoritmus& alg);
    /// The tries after which helper nHelper cuts its first pass ("helpercap"; each later pass of
    /// the helper is allowed twice the one before); 0: its passes run to their ends. Only helper 3
    /// of the table (6, 9, ...) cuts, only where it takes a row (ApplyHelperSettings), and with
    /// "portfolio=2" and the default only in a pass that does not widen.
    static std::int64_t HelperFirstPassTries(const CAlgoritmus& alg, int nHelper, bool bWidens);

    /// How long the model took to build (wall microseconds, the generator's construction): the
    /// first pass's tries bring its helpers only once the pass has run "helperbuild"'s share of
    /// it and "helperforkus" more. 0 (the default): no such wait.
    void SetModelBuildUs(std::int64_t nUs) { m_nModelBuildUs = nUs; }

    /// Runs the passes and leaves the winning pass in the generator and the year.
    void Run();

    bool IsComplete() const { return m_bComplete; }                 ///< the winning pass placed everything
    int GetWinningPass() const { return m_nWinningPass; }           ///< 0 for the first pass
    int GetPassesRun() const { return m_nPassesRun; }               ///< passes of the caller's own generator
    std::int64_t GetTries() const { return m_nTries; }              ///< tries of the winning pass
    std::int64_t GetSearchSteps() const { return m_nSearchSteps; }  ///< branchings and moves of the winning pass
    int GetHelpersStarted() const { return m_nHelpersStarted; }     ///< helpers that ran passes beside the caller
    /// Passes of every worker that ended without placing every card (a helper's pass counts once
    /// it ended; the passes a complete one stopped did not fail).
    int GetFailedPasses() const { return m_nFailedPasses; }
    std::int64_t GetOwnTries() const { return m_nOwnTries; }        ///< tries of the caller's own passes, summed

private:
    /// What a pass leaves: its figures, then (for a helper) every variable's value.
    struct SPassResult;
    /// What the watching thread shares with the caller and may still touch once the run has
    /// left the runner: a run decided by a complete pass does not wait for the thread to wake
    /// and end (WatchHelpers looks at bRunnerGone first whenever it takes the lock).
    struct SWatchShared {
        std::mutex mutex;
        std::condition_variable callerChanged;
        bool bRunnerGone = false;  ///< under mutex: the runner's own members are no longer the thread's
        std::atomic<bool> bCallerEnded{false};
        int aWakePipe[2] = {-1, -1};  ///< wakes the watching thread once the helpers are stopped
        SWatchShared() = default;
        SWatchShared(const SWatchShared&) = delete;
        SWatchShared& operator=(const SWatchShared&) = delete;
        ~SWatchShared();
    };
    /// A helper process and the shared memory its result comes back through.
    struct SHelper {
        pid_t nPid = -1;  ///< the helper process; -1: not started (or reaped)
        int nReadFd = -1;
        int nWriteFd = -1;  ///< the helper's end, held by the caller until the fork
        SPassResult* pShared = nullptr;
        std::size_t nSharedBytes = 0;
        bool bReported = false;  ///< its result is in pShared
        bool bGone = false;      ///< reported, ended or stopped: its pipe is closed
    };

    /// The helpers to start now: those asked for, at most the free cores ("busycores": all).
    int CountHelpersDue() const;
    /// Makes the helpers' shared memory and pipes; nothing when any of it fails.
    void PrepareHelpers(int nHelpers);
    /// Makes the helpers' shared memory and pipes and starts the watching thread, once; false
    /// (and no safe point any more) when the helpers could not be prepared. With bCountNow the
    /// helpers are due at once on the cores free now.
    bool StartWatching(bool bCountNow = false);
    /// The caller's placement loop at a point where the model is whole, with the helpers due:
    /// forks them. A helper goes on in HelperMain from there and never returns into the pass
    /// it was forked in.
    void Reached() override;
    /// In a helper process: runs passes nFirst, nFirst + m_nWorkers, ... and leaves the one that
    /// ends its share of the run in the shared memory. Never returns.
    [[noreturn]] void HelperMain(int nFirst, SPassResult* pShared, int nWriteFd);
    /// Whether the caller's pass, at the rate it has placed its units, is about to end: its units
    /// left at most a "helpersoon"-th of those it has placed, none given up.
    bool PassEndsSoon() const;
    /// Whether the first pass has run long enough for its tries to bring its helpers
    /// ("helperbuild", "helperforkus"; caller's thread).
    bool TriesMayBringHelpers() const;
    /// At the first pass's first point: a pass that does not widen ("helperunittries" above 0)
    /// gets its helpers only at that many tries per unit it searches, not by time.
    void DelayHelpersOfLargerPass();
    /// Runs one pass on the caller's or a helper's generator (the same object after a fork).
    bool RunOnePass(int nPass);
    /// Whether pass nPass is the last one its worker may run: the time is up, the pass budget
    /// is used, or the pass was told to finish.
    /// Whether the worker's next pass ends at its first unit given up ("giveupcut").
    bool CutsAtGiveUp(bool bHelper) const;
    bool EndsWorker(int nPass) const;
    /// The figures of the pass just run, with the variables' values when pValues is given.
    void FillResult(SPassResult& result, int nPass, bool bComplete, bool bWithValues) const;
    /// The caller's thread while helpers run: reads their reports, stops the caller's pass when
    /// a helper completes, ends when every helper is gone (reported, ended or killed).
    void WatchHelpers();
    /// Stops every helper not yet gone (the caller reaps them at the end). Under m_mutex.
    void StopHelpersLocked();
    void ApplyHelperResult(const SPassResult& result);

    CAlgoritmus& m_alg;

    int m_nMaxPasses = 0;
    int m_nWorkers = 1;
    std::int64_t m_nStopTimeUs = -1;
    std::int64_t m_nStartUs = 0;
    int m_nGraceMs = 0;  ///< how long the caller's first pass runs alone before the helpers start
    int m_nHelpersAsked = 0;       ///< the helpers the run may fork (the threads asked for less one)
    std::int64_t m_nWatchFromUs = 0;  ///< the first pass's time after which the watching thread starts
    std::int64_t m_nTriesDueAt = -1;  ///< the first pass's tries after which the helpers are due (-1: none)
    std::int64_t m_nModelBuildUs = 0;  ///< SetModelBuildUs
    /// The first pass's time before which its tries do not bring the helpers (0: none)
    std::int64_t m_nTriesFromUs = 0;
    bool m_bWatching = false;      ///< the helpers are prepared and the watching thread runs (caller's thread)
    std::thread m_watcher;

    std::shared_ptr<SWatchShared> m_pWatch = std::make_shared<SWatchShared>();
    std::mutex& m_mutex = m_pWatch->mutex;
    std::vector<SHelper> m_helpers;
    int (&m_aWakePipe)[2] = m_pWatch->aWakePipe;
    bool m_bHelpersStopped = false;  ///< under m_mutex
    bool m_bForkTried = false;   ///< the caller reached its fork point (its thread only)
    bool m_bForked = false;      ///< the helpers were forked (or tried to be); under m_mutex
    bool m_bCallerPagesOwn = false;  ///< every helper said it holds its own pages before the caller went on
    int m_nCallerPass = 0;       ///< the pass the caller runs now
    int m_nFirstHelperPass = 0;  ///< the caller's pass when the helpers were forked
    int m_nHelperNumber = 0;     ///< in a helper process its number (1 to N - 1); 0 in the caller
    int m_nHelpersDue = 0;       ///< the helpers to fork (the free cores when they were due), set before m_bDue
    std::condition_variable& m_callerChanged = m_pWatch->callerChanged;
    bool m_bOwnFailed = false;  ///< a pass of the caller ended without ending the run
    bool m_bTriesDue = false;   ///< the caller's first pass made the tries after which the helpers are due
    bool m_bWaitedForEnd = false;  ///< at its tries the first pass was about to end: the helpers waited once
    bool m_bPassKindSeen = false;  ///< the first pass's kind was looked at (DelayHelpersOfLargerPass)
    bool m_bTriesOnly = false;     ///< the first pass's helpers are due at its tries alone, not by time
    bool m_bCallerDone = false;
    std::atomic<bool>& m_bCallerEnded = m_pWatch->bCallerEnded;  ///< m_bCallerDone, read without the lock
    int m_nHelpersStarted = 0;
    int m_nCompleteHelper = -1;   ///< the helper whose pass completed first; -1: none
    bool m_bOwnComplete = false;  ///< the caller's own pass completed before any helper's

    bool m_bComplete = false;
    int m_nWinningPass = -1;
    int m_nPassesRun = 0;
    int m_nFailedPasses = 0;
    std::int64_t m_nOwnTries = 0;
    std::int64_t m_nTries = 0;
    std::int64_t m_nSearchSteps = 0;
};
