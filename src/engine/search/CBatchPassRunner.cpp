#include "engine/search/CBatchPassRunner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <limits>
#include <thread>

#include <sched.h>

#include "engine/model/CAlgoritmus.h"
#include "engine/model/CParameter.h"
#include "engine/model/IGeneratorHost.h"
#include "engine/model/IGeneratorYearCopies.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"

namespace {

/// Passes of batch mode 1 when no pass budget is set (the run driver's own cap).
constexpr int kPassRunnerPassCap = 100;

std::int64_t PassRunnerNowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

/// The least time the first pass runs alone, unless it fails before: most schools that complete
/// at all complete in their first pass, and copies made meanwhile slow it down (six model builds
/// and six searches sharing the memory bus made DGS-Pro's first pass 2.2 times slower).
constexpr std::int64_t kPassRunnerMinHelperDelayMs = 2000;

/// Copies of the year are made one at a time: reading a document is not meant to run twice at once.
std::mutex& PassRunnerLoadLock() {
    static std::mutex mutex;
    return mutex;
}

std::atomic<int (*)()>& PassRunnerFreeCoresQuery() {
    static std::atomic<int (*)()> query{nullptr};
    return query;
}

/// The processes running or ready to run at this moment ("procs_running" of /proc/stat); 0 when
/// the system does not say.
int PassRunnerProcsRunning() {
    std::ifstream stat("/proc/stat");
    std::string strKey;
    while (stat >> strKey) {
        if (strKey == "procs_running") {
            int nRunning = 0;
            stat >> nRunning;
            return nRunning;
        }
        stat.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return 0;
}

}  // namespace

int CBatchPassRunner::CountFreeCores() {
    // The cores this process may run on (a run pinned to some cores sees only those).
    int nCores = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof(cores), &cores) == 0) nCores = std::max(1, std::min(nCores, CPU_COUNT(&cores)));
    double dLoad = 0;
    double aLoad[1] = {0};
    if (getloadavg(aLoad, 1) == 1) dLoad = aLoad[0];
    // The load average follows the machine a minute late; the processes running now see a burst
    // at once. Either one may count this run's own thread.
    const double dBusy = std::max(dLoad, static_cast<double>(PassRunnerProcsRunning()));
    return std::max(0, nCores - static_cast<int>(std::lround(dBusy)));
}

void CBatchPassRunner::SetFreeCoresQuery(int (*pQuery)()) { PassRunnerFreeCoresQuery().store(pQuery); }

struct CBatchPassRunner::SPass {
    int m_nPass = 0;
    bool m_bUser = false;  ///< runs on the user's year and generator
    std::shared_ptr<CRok> m_pOwnRok;
    std::unique_ptr<CHeadlessGeneratorHost> m_pOwnHost;
    std::unique_ptr<CAlgoritmus> m_pOwnAlg;
    CRok* m_pRok = nullptr;
    CAlgoritmus* m_pAlg = nullptr;
    bool m_bComplete = false;
    bool m_bEndsRun = false;  ///< complete, finished, past the run's time, or the last pass allowed
};

CBatchPassRunner::CBatchPassRunner(CAlgoritmus& alg, IGeneratorYearCopies& copies, const IGeneratorHost& host)
    : m_alg(alg), m_copies(copies), m_host(host) {}

CBatchPassRunner::~CBatchPassRunner() = default;

bool CBatchPassRunner::IsWanted(const CAlgoritmus& alg, const std::string& strEngineText) {
    return alg.m_nEngine_batchmode == 1 && alg.m_nEngineThreads > 1 && alg.m_nEngineSplitSearch == 0 &&
           !alg.m_bModelRefused && EngineTextRangeTokens(strEngineText).empty();
}

bool CBatchPassRunner::Run() {
    if (!m_copies.Snapshot()) return false;
    m_nMaxPasses =
        m_alg.m_nEngine_batchmode_maxStagnacia > 0 ? m_alg.m_nEngine_batchmode_maxStagnacia : kPassRunnerPassCap;
    m_nStopTimeUs =
        m_alg.m_nengine_stop_time >= 0 ? static_cast<std::int64_t>(m_alg.m_nengine_stop_time) * 1000000 : -1;
    m_nStartUs = PassRunnerNowUs();

    // The user's generator runs one pass at a time as well, with the number it is given.
    const int nBatchMode = m_alg.m_nEngine_batchmode;
    m_alg.m_nEngine_batchmode = 0;
    const int nThreads = std::min(m_alg.m_nEngineThreads, m_nMaxPasses);
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(std::max(nThreads - 1, 0)));
    for (int i = 1; i < nThreads; ++i) threads.emplace_back([this] { WorkerLoop(false); });
    // The first pass runs on the calling thread: its memory comes from the process's main heap
    // (prepared for a batch), not from a thread heap grown page by page.
    WorkerLoop(true);
    for (std::thread& thread : threads) thread.join();
    m_alg.m_nEngine_batchmode = nBatchMode;
    m_alg.m_nPassOffset = 0;
    // A pass of the user's generator stopped because a lower one won leaves no stop behind.
    m_alg.m_bAbort = false;

    if (m_bCopyFailed) return false;
    SPass* pWinner = m_pEnding ? m_pEnding.get() : m_pLast.get();
    if (!pWinner) return false;
    ApplyWinner(*pWinner);
    m_pEnding.reset();
    m_pLast.reset();
    return true;
}

bool CBatchPassRunner::ClaimPass(int& nPass) {
    if (m_bCopyFailed || m_nNextPass >= m_nMaxPasses) return false;
    // A pass above one that ends the run can never be the result.
    if (m_nEndingPass >= 0 && m_nNextPass > m_nEndingPass) return false;
    // Like the passes one after another: no pass starts once the run's time is up.
    if (m_nStopTimeUs >= 0 && m_nNextPass > 0 && PassRunnerNowUs() - m_nStartUs > m_nStopTimeUs) return false;
    nPass = m_nNextPass++;
    return true;
}

bool CBatchPassRunner::WaitForHelperStart() {
    const auto delay = std::chrono::milliseconds(std::max<std::int64_t>(8 * m_nBuildMs, kPassRunnerMinHelperDelayMs));
    std::unique_lock<std::mutex> lock(m_mutex);
    // The first thread leaves its loop only when no further pass may start; a pass that ended
    // without ending the run says that more passes are needed: the copies pay from then on.
    m_helperWake.wait_for(lock, delay, [this] { return m_bFirstDone || m_nEndingPass >= 0 || m_nPassesRun > 0; });
    if (m_bFirstDone || m_nEndingPass >= 0) return false;
    // A thread beside the first only on a core nobody else uses: on a busy machine its pass
    // would take its time from the first pass (and the copy's model build from both).
    if (m_nHelperSlots < 0) {
        int (*pQuery)() = PassRunnerFreeCoresQuery().load();
        m_nHelperSlots = pQuery ? pQuery() : CountFreeCores();
    }
    if (m_nHelperSlots <= 0) return false;
    --m_nHelperSlots;
    ++m_nHelpersStarted;
    return true;
}

void CBatchPassRunner::WorkerLoop(bool bFirst) {
    if (!bFirst && !WaitForHelperStart()) return;
    if (bFirst) {
        // However the loop ends, the waiting threads learn it at once.
        struct SFirstDone {
            CBatchPassRunner& runner;
            ~SFirstDone() {
                {
                    std::lock_guard<std::mutex> lock(runner.m_mutex);
                    runner.m_bFirstDone = true;
                }
                runner.m_helperWake.notify_all();
            }
        } firstDone{*this};
        WorkerPasses();
        return;
    }
    WorkerPasses();
}

void CBatchPassRunner::WorkerPasses() {
    int nPass = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!ClaimPass(nPass)) return;
    }
    // The thread's copy serves its passes one after another, as the passes of one thread
    // share their generator; a pass that may be the result keeps its copy.
    std::unique_ptr<SPass> pPass;
    for (;;) {
        bool bBeaten = false;
        if (!pPass) pPass = BuildPass(nPass, bBeaten);
        if (bBeaten) return;
        if (!pPass) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bCopyFailed = true;
            for (SPass* pRunning : m_running) pRunning->m_pAlg->m_bAbort = true;
            return;
        }
        const bool bRan = RunPass(*pPass, nPass);
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!bRan) return;
        ++m_nPassesRun;
        if (pPass->m_bEndsRun) {
            if (m_nEndingPass < 0 || nPass < m_nEndingPass) {
                m_nEndingPass = nPass;
                m_pEnding = std::move(pPass);
                m_pLast.reset();
                // The higher passes still searching can no longer be the result.
                for (SPass* pRunning : m_running)
                    if (pRunning->m_nPass > nPass) pRunning->m_pAlg->m_bAbort = true;
            }
            return;
        }
        m_helperWake.notify_all();
        if (ClaimPass(nPass)) continue;
        // No pass follows on this thread: the highest pass that ran is the result when no pass
        // ends the run (the run's time is up).
        if (m_nEndingPass < 0 && (!m_pLast || m_pLast->m_nPass < pPass->m_nPass)) m_pLast = std::move(pPass);
        return;
    }
}

std::unique_ptr<CBatchPassRunner::SPass> CBatchPassRunner::BuildPass(int nPass, bool& bBeaten) {
    auto pPass = std::make_unique<SPass>();
    {
        // The first thread takes the user's own generator: it is built already, and when its
        // pass is the result nothing is left to write back.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_bUserTaken) {
            m_bUserTaken = true;
            pPass->m_bUser = true;
            pPass->m_pRok = m_alg.m_pRok;
            pPass->m_pAlg = &m_alg;
            return pPass;
        }
    }
    try {
        std::lock_guard<std::mutex> lock(PassRunnerLoadLock());
        {
            // A lower pass may have ended the run while this thread waited for its turn to read.
            std::lock_guard<std::mutex> runLock(m_mutex);
            if (m_nEndingPass >= 0 && nPass > m_nEndingPass) {
                bBeaten = true;
                return nullptr;
            }
        }
        pPass->m_pOwnRok = m_copies.MakeCopy();
        if (!pPass->m_pOwnRok) return nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
    CRok* pRok = pPass->m_pOwnRok.get();
    pRok->m_bNahodneGener = m_alg.m_pRok->m_bNahodneGener;

    // The pass's generator: the user's settings, one pass, no threads of its own.
    pPass->m_pOwnHost = std::make_unique<CHeadlessGeneratorHost>();
    CHeadlessGeneratorHost& host = *pPass->m_pOwnHost;
    host.m_bBatchMode = m_host.IsBatchMode();
    host.m_bTutorial = m_host.IsTutorialRunning();
    // The caller's text of the user's generator (read after the host's) goes with the host's
    // here, before the pass's own keys.
    const std::string& strOwn = m_alg.m_strOwnParameters;
    host.m_strEngineParameters =
        m_host.GetEngineParameters() + (strOwn.empty() ? "" : " " + strOwn) + " threads=1 batchmode=0";
    const std::vector<std::filesystem::path> folders = m_host.GetParameterFileFolders();
    host.m_programFolder = folders.size() > 0 ? folders[0] : std::filesystem::path();
    host.m_executableFolder = folders.size() > 1 ? folders[1] : std::filesystem::path();
    host.m_bSeveralCores = false;
    host.m_bNoProgress = true;
    host.m_nDeveloperMode = m_host.IsDeveloperMode() ? 1 : 0;
    pPass->m_pOwnAlg = std::make_unique<CAlgoritmus>(pRok, "", false, nullptr, false, &host);
    const CAlgoritmus& alg = *pPass->m_pOwnAlg;
    if (alg.m_bModelRefused || alg.m_lstParametre.GetCount() != m_alg.m_lstParametre.GetCount()) return nullptr;
    pPass->m_pRok = pRok;
    pPass->m_pAlg = pPass->m_pOwnAlg.get();
    return pPass;
}

bool CBatchPassRunner::RunPass(SPass& pass, int nPass) {
    CAlgoritmus& alg = *pass.m_pAlg;
    pass.m_nPass = nPass;
    alg.m_nPassOffset = nPass;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Beaten while its copy was made: not searched.
        if (m_nEndingPass >= 0 && nPass > m_nEndingPass) return false;
        m_running.push_back(&pass);
    }
    CFastObList objects;
    objects.Add(pass.m_pRok);
    pass.m_bComplete = alg.Run(objects, 0);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_running.erase(std::find(m_running.begin(), m_running.end(), &pass));
    }
    // Passes one after another end the run after a pass that ends past the run's time (a
    // pass cut off by the time limit always does).
    const bool bOverTime = m_nStopTimeUs >= 0 && PassRunnerNowUs() - m_nStartUs > m_nStopTimeUs;
    pass.m_bEndsRun = (pass.m_bComplete || alg.m_bFinish || bOverTime || nPass == m_nMaxPasses - 1) && !alg.m_bAbort;
    return true;
}

void CBatchPassRunner::ApplyWinner(SPass& winner) {
    const CAlgoritmus& from = *winner.m_pAlg;
    m_bComplete = winner.m_bComplete;
    m_nWinningPass = winner.m_nPass;
    m_nTries = from.m_nTries;
    m_nSearchSteps = static_cast<std::int64_t>(from.m_nStatBranchings + from.m_nStatMovesEvaluated +
                                               from.m_nStatMovesApplied + from.m_nStatMovesIndirect);
    // The user's generator wrote its pass into the document itself.
    if (winner.m_bUser) return;
    const int nCount = std::min(from.m_lstParametre.GetCount(), m_alg.m_lstParametre.GetCount());
    for (int i = 0; i < nCount; ++i) {
        auto* pTarget = static_cast<CParameter*>(m_alg.m_lstParametre.GetAt(i));
        const int nValue = static_cast<const CParameter*>(from.m_lstParametre.GetAt(i))->GetValue();
        if (pTarget->GetValue() == nValue) continue;
        const std::uint8_t nRunLock = pTarget->m_aLock[ParameterLockRun];
        pTarget->m_aLock[ParameterLockRun] = 0;
        // The network sees a removal, then the placement.
        pTarget->SetValue(-1);
        pTarget->SetValue(nValue);
        pTarget->m_aLock[ParameterLockRun] = nRunLock;
    }
    for (CKarta* pKarta : m_alg.m_pRok->m_lstKarty) pKarta->m_strWork.clear();
    m_alg.ApplySolution();
}
