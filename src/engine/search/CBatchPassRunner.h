#pragma once
// CBatchPassRunner: the passes of a batch run side by side. A batch run of engine batch mode
// 1 repeats passes until one places everything; pass k starts from the school as read with
// the run's seed plus k, so the passes do not depend on each other. With several threads the
// runner gives each thread its own copy of the year (IGeneratorYearCopies: the program reads
// the document's archive anew for each) and its own generator, runs passes p, p+1, ... at once and takes the lowest
// pass that ends the run: the timetable is the one a single thread gives. A higher pass that ends first waits for the
// lower ones; once a pass ends the run, the higher passes still running are stopped. The winner's values are then
// written into the user's generator and year. The first thread starts at once on the user's generator; the others start
// once a pass has ended without ending the run, or once the first pass has run for eight times the time the user's
// generator took to build (at least 2 s), so a run whose first pass completes early never pays for the copies.
// A further thread starts only on a free core: when they wake, the threads take at most as many slots as the
// machine has cores that neither the load average nor the processes running at that moment claim (the first
// pass's own thread counts among them), so on a busy machine the run stays the run of one thread.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CAlgoritmus;
class IGeneratorHost;
class CRok;
class IGeneratorYearCopies;

class CBatchPassRunner {
public:
    /// alg: the user's generator over its year, built and not yet run; copies: the copies of
    /// that year; host: the generator's host (its settings are copied for the passes' generators).
    CBatchPassRunner(CAlgoritmus& alg, IGeneratorYearCopies& copies, const IGeneratorHost& host);
    ~CBatchPassRunner();
    CBatchPassRunner(const CBatchPassRunner&) = delete;
    CBatchPassRunner& operator=(const CBatchPassRunner&) = delete;

    /// Whether the run of alg goes side by side: batch mode 1, more than one thread, no split
    /// search and no values drawn anew for each pass (range values in the engine text).
    static bool IsWanted(const CAlgoritmus& alg, const std::string& strEngineText);

    /// The time the user's generator took to build: the other threads wait eight times as long
    /// before they make their copies (default: kDefaultBuildMs).
    void SetModelBuildMs(std::int64_t nMs) { m_nBuildMs = nMs; }
    static constexpr std::int64_t kDefaultBuildMs = 100;

    /// The cores free for further threads now: the cores less the larger of the one-minute load
    /// average and the processes running at this moment (rounded), never below 0.
    static int CountFreeCores();
    /// Replaces CountFreeCores for the runs that follow (null: the real count again); for tests.
    static void SetFreeCoresQuery(int (*pQuery)());

    /// Runs the passes and writes the winning pass into the generator and the year. False
    /// when no pass could run (a copy of the year could not be made): the year is
    /// untouched and the caller runs the passes one after another.
    bool Run();

    bool IsComplete() const { return m_bComplete; }                 ///< the winning pass placed everything
    int GetWinningPass() const { return m_nWinningPass; }           ///< 0 for the first pass
    int GetPassesRun() const { return m_nPassesRun; }               ///< passes that ran to their end or were stopped
    std::int64_t GetTries() const { return m_nTries; }              ///< tries of the winning pass
    std::int64_t GetSearchSteps() const { return m_nSearchSteps; }  ///< branchings and moves of the winning pass
    int GetHelpersStarted() const { return m_nHelpersStarted; }     ///< threads that ran passes beside the first

private:
    /// One pass: its own copy of the year and generator.
    struct SPass;

    void WorkerLoop(bool bFirst);
    /// A thread other than the first waits here until the copies pay; false when the run
    /// ended (or no pass is left) before.
    bool WaitForHelperStart();
    /// Claims and runs passes until none is left for this thread.
    void WorkerPasses();
    /// The next pass to run, if one may start. Under m_mutex.
    bool ClaimPass(int& nPass);
    /// A copy of the year and its generator for pass nPass; null when the copy could not be
    /// made, or with bBeaten when a lower pass ended the run before the copy was begun.
    std::unique_ptr<SPass> BuildPass(int nPass, bool& bBeaten);
    /// Runs pass nPass on the copy; false when a lower pass already ended the run.
    bool RunPass(SPass& pass, int nPass);
    void ApplyWinner(SPass& winner);

    CAlgoritmus& m_alg;
    IGeneratorYearCopies& m_copies;
    const IGeneratorHost& m_host;

    int m_nMaxPasses = 0;
    std::int64_t m_nStopTimeUs = -1;
    std::int64_t m_nStartUs = 0;
    std::int64_t m_nBuildMs = kDefaultBuildMs;

    std::mutex m_mutex;
    std::condition_variable m_helperWake;  ///< wakes the waiting threads when the first one ends
    bool m_bFirstDone = false;             ///< the first thread has left its loop
    int m_nHelperSlots = -1;               ///< free cores counted when the helpers woke; -1: not yet counted
    int m_nHelpersStarted = 0;
    int m_nNextPass = 0;
    int m_nEndingPass = -1;  ///< lowest pass found so far that ends the run; -1: none
    bool m_bCopyFailed = false;
    bool m_bUserTaken = false;         ///< a thread runs its passes on the user's generator
    std::unique_ptr<SPass> m_pEnding;  ///< the pass m_nEndingPass
    std::unique_ptr<SPass> m_pLast;    ///< the highest finished pass, while none ends the run
    std::vector<SPass*> m_running;     ///< passes being searched (stopped when beaten)

    bool m_bComplete = false;
    int m_nWinningPass = -1;
    int m_nPassesRun = 0;
    std::int64_t m_nTries = 0;
    std::int64_t m_nSearchSteps = 0;
};
