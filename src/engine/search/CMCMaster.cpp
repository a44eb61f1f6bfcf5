/*
 * Drives the slave threads from the generator's thread by writing one shared command record,
 * raising its number and waiting until the slaves have stored that number back. The synchronising
 * commands take the monitor themselves, and since it is not re-entrant they must not be called by
 * a thread that holds it; StartSplit, PostSplit, ReportResult and WaitSplitDone expect the caller
 * to hold it already. A split goes through those four in that order, with a report from the master
 * and from each slave that joined. StartSplit copies the root state into arrays, because the
 * master goes on searching while the slaves read it.
 */
#include "engine/search/CMCMaster.h"

#include <algorithm>
#include <chrono>

#include "engine/expressions/CCheck.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CParameter.h"
#include "engine/model/IGeneratorHost.h"
#include "engine/search/CBacktrack.h"
#include "engine/search/CMCSlave.h"
#include "engine/search/CPriebeznyProblem.h"

IMPLEMENT_DYNAMIC(CMCMaster, CObject)

CMCMaster::CMCMaster(CAlgoritmus* pAlgoritmus)
    : m_pClaims(std::make_unique<std::atomic<int>[]>(kClaimCount)), m_pAlgoritmus(pAlgoritmus) {
    // The mode has to be set before the slaves start, since a slave takes the monitor as one of
    // its first steps.
    m_sync.SetMode(pAlgoritmus->m_nengine_spinlockmode);
    m_sync.m_pOwner = pAlgoritmus;
    m_bSplitEnabled = pAlgoritmus->m_nEngineSplitSearch != 0;
    // Relaxed stores are enough here: no slave runs yet, and starting a thread makes the earlier
    // writes visible to it.
    for (int i = 0; i < kClaimCount; ++i) m_pClaims[static_cast<std::size_t>(i)].store(0, std::memory_order_relaxed);
    m_values.assign(static_cast<std::size_t>(pAlgoritmus->m_lstParametre.GetCount()), 0);
    // The thread count includes the master's own thread: 4 gives three slaves, while 1 or 0 gives
    // none.
    const int nSlaves = std::max(0, pAlgoritmus->m_nEngineThreads - 1);
    for (int i = 0; i < nSlaves; ++i) m_slaves.push_back(std::make_unique<CMCSlave>(this, i));
    // Threads start only after the whole list is built, so the vector no longer grows once a slave
    // is running.
    for (auto& pSlave : m_slaves) pSlave->Start(pAlgoritmus->m_nEngine_Lock_Threads == 1);
}

CMCMaster::~CMCMaster() {
    // The stop flags are set under the monitor, so a slave either sees its flag before it sleeps
    // or is woken by the notification that follows.
    m_sync.Lock();
    for (auto& pSlave : m_slaves) {
        pSlave->m_bStop = 1;
        // A slave in the middle of a split part ends it at its next step.
        if (CAlgoritmus* pAlg = pSlave->GetAlgoritmus()) pAlg->m_bAbort = true;
    }
    m_sync.NotifyAll();
    // Waiting gives the monitor up, which the slaves need in order to finish. With no slaves the
    // first look finds nothing open and the loop ends at once.
    for (;;) {
        bool bAll = true;
        for (auto& pSlave : m_slaves) bAll = bAll && pSlave->m_bFinished;
        if (bAll) break;
        m_sync.Wait();
    }
    m_sync.Unlock();
    // Joining with the monitor held would block for good, since a slave takes it once more at its
    // end. As m_bFinished is set in that last locked section, little but the thread's return is
    // left to wait for.
    for (auto& pSlave : m_slaves) pSlave->Join();
    m_slaves.clear();
}

bool CMCMaster::WaitAllReady(std::string& strError) {
    // A slave whose build failed also sets m_bReady, so this wait ends in either case. Failures
    // are looked at only when all slaves have answered, and the lowest slave number gives the
    // text.
    std::lock_guard<CJavaSync> guard(m_sync);
    for (;;) {
        bool bAll = true;
        for (auto& pSlave : m_slaves) bAll = bAll && pSlave->m_bReady;
        if (bAll) break;
        m_sync.Wait();
    }
    for (auto& pSlave : m_slaves)
        if (pSlave->m_bFailed) {
            strError = "Generator thread " + std::to_string(pSlave->m_nNumber + 1) + ": " + pSlave->m_strError;
            return false;
        }
    return true;
}

void CMCMaster::Post(int nCode) {
    // The number, not the code, tells a slave that there is work: the same code posted twice runs
    // twice. It starts at -1, so the first command has number 0. The parameters must be in the
    // record before this call, under the same hold of the monitor.
    ++m_command.nSequence;
    m_command.nCode = nCode;
    m_sync.NotifyAll();
}

void CMCMaster::WaitAllAcknowledged() {
    // Failed and finished slaves execute no commands, so they count as done; otherwise this wait
    // would never end. The condition is tested again after each wake-up, because one slave's
    // acknowledgement wakes the master while others may still be working.
    for (;;) {
        bool bAll = true;
        for (auto& pSlave : m_slaves)
            bAll = bAll && (pSlave->m_nLastSequence == m_command.nSequence || pSlave->m_bFailed || pSlave->m_bFinished);
        if (bAll) return;
        m_sync.Wait();
    }
}

void CMCMaster::SyncUnits() {
    if (m_slaves.empty()) return;
    std::lock_guard<CJavaSync> guard(m_sync);
    // The record carries no data for this command: the slaves read the master's units and values
    // directly, with the monitor released. That holds only because the master stays in the wait
    // below and changes nothing meanwhile.
    Post(MCCommandSyncUnits);
    WaitAllAcknowledged();
}

void CMCMaster::SyncValues() {
    if (m_slaves.empty()) return;
    std::lock_guard<CJavaSync> guard(m_sync);
    const CFastObList& parameters = m_pAlgoritmus->m_lstParametre;
    m_values.resize(static_cast<std::size_t>(parameters.GetCount()));
    for (int i = 0; i < parameters.GetCount(); ++i)
        m_values[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(static_cast<const CParameter*>(parameters.GetAt(i))->GetValue());
    // Every check is mirrored by this command: nothing is left to send with a split.
    for (CCheck* pCheck : m_changedChecks) m_changedMark[static_cast<std::size_t>(pCheck->m_nIndex)] = 0;
    m_changedChecks.clear();
    m_allowances.clear();
    m_bAllowancesSent = false;
    Post(MCCommandSyncValues);
    WaitAllAcknowledged();
}

void CMCMaster::BroadcastSolution(const CFastDObList& solution) {
    if (m_slaves.empty()) return;
    // Slaves walk the solution in the record after releasing the monitor. The caller must
    // therefore wait for the acknowledgements before any other command or StartSplit touches the
    // record.
    std::lock_guard<CJavaSync> guard(m_sync);
    m_command.solution.clear();
    for (CObject* p : solution) {
        const auto* pEntry = static_cast<const CHodnotaParametra*>(p);
        m_command.solution.emplace_back(pEntry->m_pParameter->GetIndex(), pEntry->m_nValue);
    }
    Post(MCCommandSolution);
}

void CMCMaster::BroadcastNodeCommand(CObject* pObject, int nPosition) {
    (void)nPosition;
    auto* pCheck = DynamicDowncast<CCheck>(pObject);
    if (m_slaves.empty() || !pCheck || pCheck->m_nIndex < 0) return;
    const auto nIndex = static_cast<std::size_t>(pCheck->m_nIndex);
    // The mark keeps a check from being listed twice: check 7 reported three times before a split
    // is listed once. The position can be ignored, because the collection later reads the
    // allowance of each position class.
    if (m_changedMark.size() <= nIndex) m_changedMark.resize(nIndex + 1, 0);
    if (m_changedMark[nIndex]) return;
    m_changedMark[nIndex] = 1;
    m_changedChecks.push_back(pCheck);
}

void CMCMaster::CollectChangedAllowances() {
    // The allowances of runs the slaves never joined are still owed to them: they are kept
    // (in order, so the later value of a position wins) until a split is posted.
    if (m_bAllowancesSent) m_allowances.clear();
    m_bAllowancesSent = false;
    for (CCheck* pCheck : m_changedChecks) {
        m_changedMark[static_cast<std::size_t>(pCheck->m_nIndex)] = 0;
        CSInteger* pBody = pCheck->m_pBody;
        if (!pBody || !pBody->IsBound()) continue;
        for (int c = 0; c < pBody->GetClassCount(); ++c) {
            const int p = pBody->GetFirstPosition(c);
            // The first position stands for its whole class, so one entry per class is enough.
            m_allowances.push_back({pCheck->m_nIndex, p, pCheck->GetTolerance(p)});
        }
    }
    m_changedChecks.clear();
}

void CMCMaster::SendNodeCommand(CCheck* pCheck, int nPosition) {
    if (m_slaves.empty() || !pCheck || pCheck->m_nIndex < 0) return;
    std::lock_guard<CJavaSync> guard(m_sync);
    m_command.nCheck = pCheck->m_nIndex;
    m_command.nIndex = nPosition;
    // The value counts only for a position of 0 or more. With a negative one the slave copies the
    // allowances from the master's check itself.
    m_command.nValue = nPosition >= 0 ? pCheck->GetTolerance(nPosition) : 0;
    Post(MCCommandNode);
    WaitAllAcknowledged();
}

void CMCMaster::CopyUnitStateToSlaves(const CPriebeznyProblem* pUnit) {
    if (m_slaves.empty() || !pUnit) return;
    std::lock_guard<CJavaSync> guard(m_sync);
    // Only the unit's number is sent. The slave reads the flags from the master's unit at the same
    // list position while the master waits here.
    m_command.nUnit = pUnit->m_nIndex;
    Post(MCCommandUnitState);
    WaitAllAcknowledged();
}

void CMCMaster::RequireAssignedNow() {
    if (m_slaves.empty()) return;
    std::lock_guard<CJavaSync> guard(m_sync);
    // Each slave derives the requirements from its own values, so those must be in step with the
    // master before this is posted.
    Post(MCCommandRequireAssigned);
    WaitAllAcknowledged();
}

// --- split search -----------------------------------------------------------------------------

int CMCMaster::ComputeSplitThreshold(int nTries, int nSlaves) { return std::max(50, nTries / (nSlaves + 1) / 10); }

bool CMCMaster::StartSplit(CBacktrack& search) {
    search.m_bSplitActive = 0;
    const int nMode = m_pAlgoritmus->m_nBacktrackMode;
    // With 6000 tries and two slaves the threshold is 6000 / 3 / 10 = 200; with 1000 tries and
    // three slaves the quotient is 25 and the minimum of 50 applies.
    m_command.nThreshold = ComputeSplitThreshold(search.m_nInitialTries, GetSlaveCount());
    m_command.nTries = search.m_nInitialTries;
    m_command.nMode = nMode;
    m_command.nLevel = m_pAlgoritmus->m_nRelaxLevel;
    m_command.nSeed = search.m_nSeed;
    m_command.nCompile = search.m_bCompile;
    m_command.nCountTries = search.m_bCountTries;
    m_command.nRunMode = m_pAlgoritmus->m_nRunMode;
    // The traces of the previous run are cleared before any test below can refuse the split, so a
    // run that stays in the master finds no old winner or solution. The previous run must have
    // ended in all threads, since the slaves use the claims and the winner index without the
    // monitor.
    m_command.collisions.clear();
    m_command.solution.clear();
    m_collected.clear();
    m_nBestSplit.store(-1);
    m_nFailedPathHash = 0;
    m_bFailedPathSeen = false;
    m_bSlaveWon = false;
    // Only the counters the last run reached are cleared, not all 20000. The cap matters because
    // the recorded number may exceed the array: 25000 points passed still clear just 20000
    // counters.
    const int nInUse = std::min(m_nClaimsInUse, static_cast<int>(kClaimCount));
    for (int i = 0; i < nInUse; ++i) m_pClaims[static_cast<std::size_t>(i)].store(0);
    m_nClaimsInUse = 0;
    // Mode 1 raises unit weights along its own path and modes 2 and 3 need the whole tree
    // or the first changed variable of one thread: only first-solution searches are split.
    if (!m_bSplitEnabled || m_slaves.empty() || nMode != 0 || !search.m_lstPending.IsEmpty()) return false;
    // A budget within the threshold has no split point: every thread would walk the whole
    // tree, so the master walks it alone.
    if (search.m_nInitialTries <= m_command.nThreshold) return false;
    for (CObject* p : search.m_lstKolizie) {
        const auto* pRecord = static_cast<const CKolizia2*>(p);
        // A slave has check objects of its own and finds them by number. A collision that cannot
        // be named that way rules out the split, and the half-filled list is dropped.
        if (!pRecord->m_pCheck || pRecord->m_pCheck->m_nIndex < 0) {
            m_command.collisions.clear();
            return false;
        }
        m_command.collisions.push_back(
            {pRecord->m_pCheck->m_nIndex, pRecord->m_nPosition, pRecord->m_nThreshold, pRecord->m_nFlags});
    }
    // One failed slave is enough to keep the run in the master.
    for (auto& pSlave : m_slaves)
        if (pSlave->m_bFailed) return false;
    // The slaves take the master's state first: values, requirements and unit flags.
    const CFastObList& parameters = m_pAlgoritmus->m_lstParametre;
    // These copies must be taken now and not in PostSplit: by then the master may have branched,
    // and its live values would no longer be the root from which the slaves have to walk.
    const auto nParameters = static_cast<std::size_t>(parameters.GetCount());
    m_values.resize(nParameters);
    m_required.resize(nParameters);
    for (std::size_t i = 0; i < nParameters; ++i) {
        auto* pParameter = static_cast<CParameter*>(parameters.GetAt(static_cast<int>(i)));
        m_values[i] = static_cast<std::int16_t>(pParameter->GetValue());
        // Lock byte k goes to bit k + 1 and any nonzero lock becomes 1. A required variable with
        // only the second lock set gives 1 | 4 = 5.
        std::uint8_t nBits = pParameter->GetCheckNode()->m_bRequired != 0 ? 1 : 0;
        for (int k = 0; k < 3; ++k)
            if (pParameter->m_aLock[static_cast<std::size_t>(k)]) nBits = static_cast<std::uint8_t>(nBits | (2 << k));
        m_required[i] = nBits;
    }
    const CFastDObList& units = m_pAlgoritmus->m_lstPriebezneProblemy;
    m_unitFlags.resize(static_cast<std::size_t>(units.GetCount()));
    for (int i = 0; i < units.GetCount(); ++i) {
        const auto* pUnit = static_cast<const CPriebeznyProblem*>(units.GetAt(i));
        m_unitFlags[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((pUnit->m_bALocked ? 1 : 0) | (pUnit->m_bMrtvy ? 2 : 0));
    }
    CollectChangedAllowances();
    // Active and posted are separate states: the search claims split points from its start, even
    // if it ends before the slaves are ever called in.
    search.m_bSplitActive = 1;
    search.m_bSplitPosted = 0;
    search.m_nSplitJoinCountdown = m_nSplitJoinBranchings;
    search.m_nSplitThreshold = m_command.nThreshold;
    search.m_pSplitClaims = m_pClaims.get();
    search.m_pSplitBest = &m_nBestSplit;
    if (m_nSplitJoinBranchings <= 0) PostSplit(search);
    return true;
}

void CMCMaster::PostSplit(CBacktrack& search) {
    // A second call for the same run does nothing, so the slaves join it once. There is no wait
    // here: the master goes on with its own walk.
    if (search.m_bSplitPosted) return;
    search.m_bSplitPosted = 1;
    m_bAllowancesSent = true;
    ++m_nSplitRuns;
    Post(MCCommandStartSplit);
}

void CMCMaster::ReportResult(CBacktrack& search, CMCSlave* pSlave, bool bSuccess) {
    const int i = search.m_nSplitCounter;
    if (bSuccess && m_pAlgoritmus->m_nBacktrackMode == 0) {
        std::vector<std::pair<int, int>> solution;
        for (CObject* p : search.m_lstSolution) {
            const auto* pEntry = static_cast<const CHodnotaParametra*>(p);
            solution.emplace_back(pEntry->m_pParameter->GetIndex(), pEntry->m_nValue);
        }
        const int nBest = m_nBestSplit.load();
        // The lowest index wins whatever the order of arrival. If a slave reports 12 and the
        // master then 7, the master's solution replaces it; a later report of 9 changes nothing.
        if (nBest == -1 || nBest > i) {
            m_nBestSplit.store(i);
            m_collected = std::move(solution);
            m_bSlaveWon = pSlave != nullptr;
        } else if (nBest == i) {
            // Two threads that succeed at the same split point must have the same solution. Each
            // differing entry counts as a mismatch, and so does each entry that only the longer
            // list has.
            const std::size_t n = std::max(solution.size(), m_collected.size());
            for (std::size_t k = 0; k < n; ++k)
                if (k >= solution.size() || k >= m_collected.size() || solution[k] != m_collected[k])
                    ++m_pAlgoritmus->m_nThreadMismatches;
        }
    } else if (!bSuccess && m_nBestSplit.load() < 0) {
        // As long as no winner is known, failed threads should have walked the same tree. The
        // first one's path hash is kept and the later ones are compared with it.
        if (!m_bFailedPathSeen) {
            m_bFailedPathSeen = true;
            m_nFailedPathHash = search.m_nPathHash;
        } else if (search.m_nPathHash != m_nFailedPathHash) {
            ++m_pAlgoritmus->m_nThreadMismatches;
        }
    }
    m_nClaimsInUse = std::max(m_nClaimsInUse, i + 1);
    if (search.m_bSplitPosted) (pSlave ? m_nSlaveSubtrees : m_nMasterSubtrees) += search.m_nSplitExplored;
}

void CMCMaster::WaitSplitDone(const CBacktrack& search) {
    if (!search.m_bSplitPosted) return;
    const auto waitStart = std::chrono::steady_clock::now();
    // A slave reports its result before it acknowledges, so all slave results are in when this
    // returns. The master's own result must have been reported earlier for the figures below to
    // include it.
    WaitAllAcknowledged();
    m_nWaitMicros +=
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - waitStart).count();
    if (m_nBestSplit.load() >= 0 && m_bSlaveWon) ++m_nSlaveWins;
    // The number in use is the highest counter plus one. With 13 in use and a winner at 7, 12
    // points were passed and 7 were needed; without a winner both figures grow by 12.
    m_nSplitPoints += std::max(0, m_nClaimsInUse - 1);
    // One thread would have stopped at the winning split point.
    m_nNeededPoints += m_nBestSplit.load() >= 0 ? m_nBestSplit.load() : std::max(0, m_nClaimsInUse - 1);
}

CCheckAlgoritmus* CMCMaster::GetSlaveAlgoritmus(int nSlave) const {
    if (nSlave < 0 || nSlave >= GetSlaveCount()) return nullptr;
    return m_slaves[static_cast<std::size_t>(nSlave)]->GetAlgoritmus();
}

std::string CMCMaster::Describe() const {
    std::string s = "MCMaster\r\nCPUCores=" + std::to_string(m_pAlgoritmus->GetHost().GetProcessorCoreCount()) + "\r\n";
    for (const auto& pSlave : m_slaves) s += pSlave->Describe() + "\r\n";
    return s;
}

// --- the generator's side ----------------------------------------------------------------------

bool CAlgoritmus::StartMaster() {
    // True means that the generator can go on, with or without slaves; false is returned only when
    // a slave failed to get ready.
    if (m_pMCMaster) return true;
    if (!GetHost().AllowsSeveralCores() || m_nEngineThreads <= 1 || m_pThread || m_bModelRefused) return true;
    // The slaves serve only split kick-out searches: without splitting they would build
    // their models and then only follow the master's commands.
    if (m_nEngineSplitSearch == 0) return true;
    m_pMCMaster = std::make_unique<CMCMaster>(this);
    std::string strError;
    if (!m_pMCMaster->WaitAllReady(strError)) {
        // Destroying the master stops and joins all slaves, including those that built their
        // models. The error text is a local copy and outlives them.
        m_pMCMaster.reset();
        m_strThreadError = strError;
        return false;
    }
    // Set only after all slaves are ready, so nothing reaches them through this pointer while they
    // still build.
    m_pSlaveMaster = m_pMCMaster.get();
    return true;
}
