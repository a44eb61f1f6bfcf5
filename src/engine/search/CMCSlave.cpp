/*
 * Runs one extra generator thread, which builds a model of its own and then carries out the
 * master's numbered commands until it is stopped. ThreadMain holds the monitor whenever it looks
 * at the record; Execute may release it for the work but must return with it held, because the
 * number is then stored as the acknowledgement. Variables, checks and units are matched with the
 * master's by number, so both models must have the same layout. Where a command reads the master's
 * live model, the master stands still until the acknowledgement; a split run uses copied arrays,
 * as the master searches at the same time.
 */
#include "engine/search/CMCSlave.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <exception>

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif

#include "engine/expressions/CCheck.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CParameter.h"
#include "engine/search/CBacktrack.h"
#include "engine/search/CMCMaster.h"
#include "engine/search/CPriebeznyProblem.h"
#include "engine/search/MixRandom.h"

IMPLEMENT_DYNAMIC(CMCSlave, CObject)

namespace {

// Measures the calling thread alone, so it has to be called on the slave's own thread. 2 s and
// 500000000 ns give 2000 + 500 = 2500 ms; a failing clock gives 0.
std::int64_t McSlaveThreadCpuMs() {
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) return 0;
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The same number names the same variable in the master's and the slave's model. A number outside
// the list gives null.
CParameter* McSlaveParameterAt(CAlgoritmus& alg, int nIndex) {
    if (nIndex < 0 || nIndex >= alg.m_lstParametre.GetCount()) return nullptr;
    return static_cast<CParameter*>(alg.m_lstParametre.GetAt(nIndex));
}

CCheck* McSlaveCheckAt(CAlgoritmus& alg, int nIndex) {
    if (nIndex < 0 || nIndex >= alg.m_lstChecks.GetCount()) return nullptr;
    return static_cast<CCheck*>(alg.m_lstChecks.GetAt(nIndex));
}

/// The slave's check takes the master check's allowances at every position class.
void McSlaveMirrorCheck(const CCheck& master, CCheck& slave) {
    // If neither check is relaxed there is nothing to carry over. If only the slave's is, the copy
    // must still run, to bring it back to the master's allowances.
    if (!master.m_bRelaxed && !slave.m_bRelaxed) return;
    CSInteger* pBody = master.m_pBody;
    if (!pBody || !pBody->IsBound()) return;
    for (int c = 0; c < pBody->GetClassCount(); ++c) {
        const int p = pBody->GetFirstPosition(c);
        slave.SetTolerance(p, master.GetTolerance(p));
    }
}

/// The slave's variable takes the value with the run lock cleared during the setting.
void McSlaveSetValue(CParameter& slave, int nValue) {
    if (slave.GetValue() == nValue) return;
    // The slave's own earlier lock comes back afterwards, not the master's; a command that wants
    // the master's lock has to copy it after this call.
    const std::uint8_t nRunLock = slave.m_aLock[ParameterLockRun];
    slave.m_aLock[ParameterLockRun] = 0;
    slave.SetValue(nValue);
    slave.m_aLock[ParameterLockRun] = nRunLock;
}

}  // namespace

CMCSlave::CMCSlave(CMCMaster* pMaster, int nNumber) : m_pMaster(pMaster), m_nNumber(nNumber) {}

// Joins but does not ask the thread to stop: m_bStop must have been set and notified before, as
// the master's destructor does, or this would wait forever.
CMCSlave::~CMCSlave() { Join(); }

CAlgoritmus* CMCSlave::GetMasterAlgoritmus() const { return m_pMaster->GetAlgoritmus(); }

std::string CMCSlave::Describe() const { return "MCSlave#" + std::to_string(m_nNumber); }

void CMCSlave::Start(bool bBindCore) {
    m_thread = std::thread([this] { ThreadMain(); });
#ifdef __linux__
    if (bBindCore) {
        // Best effort: a system that refuses the binding runs the thread anywhere.
        cpu_set_t set;
        CPU_ZERO(&set);
        // Slave 0 is bound to processor 1 and slave 30 to 31; slave 31 wraps round to 0.
        CPU_SET(static_cast<unsigned>((m_nNumber + 1) & 31), &set);
        (void)pthread_setaffinity_np(m_thread.native_handle(), sizeof set, &set);
    }
#else
    (void)bBindCore;
#endif
}

void CMCSlave::Join() {
    // A joined thread is no longer joinable, so the destructor's call after the master's explicit
    // one does nothing.
    if (m_thread.joinable()) m_thread.join();
}

bool CMCSlave::BuildModel() {
    CAlgoritmus& master = *m_pMaster->GetAlgoritmus();
    // An exception that left the thread function would end the whole program, so each failure
    // becomes a text that WaitAllReady can hand on. The build runs without the monitor, and
    // several slaves can be at it together.
    try {
        {
            // The year is only read here, under the lock of its model builds.
            std::lock_guard<std::recursive_mutex> lock(GetEkvivalenciaLock());
            m_pPool = std::make_unique<CSIEkvivalenciaPool>(master.m_pRok);
        }
        m_pAlgoritmus = std::make_unique<CAlgoritmus>(master.m_pRok, master.m_strOwnParameters, false, this, false,
                                                      &master.GetHost());
    } catch (const std::exception& e) {
        m_strError = e.what();
        return false;
    } catch (...) {
        m_strError = "unknown failure";
        return false;
    }
    CAlgoritmus& alg = *m_pAlgoritmus;
    // All later commands pair objects by number alone, so equal counts are a precondition for a
    // slave to take part at all.
    if (alg.m_bModelRefused != master.m_bModelRefused || alg.m_lstParametre.GetCount() != master.m_lstParametre.GetCount() ||
        alg.m_lstChecks.GetCount() != master.m_lstChecks.GetCount()) {
        m_strError = "the thread's model differs from the main model";
        return false;
    }
    // The search settings of the master, whatever texts were parsed after its build.
    alg.m_bNahodneGener = master.m_bNahodneGener;
    alg.m_bengine_fastchecktries05 = master.m_bengine_fastchecktries05;
    alg.m_bengine_priorita2 = master.m_bengine_priorita2;
    alg.m_bengine_doubleoptimtries = master.m_bengine_doubleoptimtries;
    alg.m_nengine_mintriesver = master.m_nengine_mintriesver;
    alg.m_nJit = master.m_nJit;
    alg.m_nEngine_JitWorker = master.m_nEngine_JitWorker;
    // Runs after the count check above, so each variable has a partner with the same number in the
    // master.
    for (int i = 0; i < alg.m_lstParametre.GetCount(); ++i)
        McSlaveParameterAt(alg, i)->m_pTwin = McSlaveParameterAt(master, i);
    return true;
}

void CMCSlave::ThreadMain() {
    m_nStartWallMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::steady_clock::now().time_since_epoch())
                         .count();
    m_nStartCpuMs = McSlaveThreadCpuMs();
    SetGeneratorThreadNumber(GetGenerThreadNumber());
    CJavaSync& sync = m_pMaster->m_sync;
    sync.Lock();
    // The stop flag is read before the long build. A slave stopped this early skips the build and
    // goes on as a failed one, so that anyone waiting for it still gets an answer.
    const bool bStopEarly = m_bStop != 0;
    sync.Unlock();
    const bool bBuilt = !bStopEarly && BuildModel();
    sync.Lock();
    // Ready means that the build has ended, not that it succeeded; the failure flag is set in the
    // same locked section, so the master sees both together.
    m_bReady = 1;
    m_bFailed = bBuilt ? 0 : 1;
    if (!bBuilt && m_strError.empty()) m_strError = "stopped before the build";
    sync.NotifyAll();
    while (!m_bStop) {
        const SMCCommand& command = m_pMaster->m_command;
        // A failed slave stays in this loop without executing anything and waits for the stop. The
        // other two tests stand for no command posted yet and for a command already done, which is
        // how a wake-up caused by another thread is passed over.
        if (!bBuilt || command.nSequence < 0 || command.nSequence == m_nLastSequence) {
            sync.Wait();
            continue;
        }
        // The record is shared and Execute may release the monitor, so the number is kept aside:
        // what gets acknowledged is the command that was begun.
        const std::int64_t nSequence = command.nSequence;
        Execute(command);
        m_nLastSequence = nSequence;
        sync.NotifyAll();
    }
    // The model is freed outside the monitor, so other slaves can end at the same time, and the
    // model goes before the pool that was made ahead of it.
    sync.Unlock();
    m_pAlgoritmus.reset();
    m_pPool.reset();
    sync.Lock();
    // Set last, because the master's destructor takes it as the sign that this slave has released
    // its model and needs the monitor no more.
    m_bFinished = 1;
    sync.NotifyAll();
    sync.Unlock();
}

// Called with the monitor held and must return so on every path. The longer cases release it for
// their work, so that the slaves run side by side.
void CMCSlave::Execute(const SMCCommand& command) {
    CAlgoritmus& alg = *m_pAlgoritmus;
    CAlgoritmus& master = *m_pMaster->GetAlgoritmus();
    CJavaSync& sync = m_pMaster->m_sync;
    switch (command.nCode) {
    case MCCommandSyncUnits: {
        // The master waits for the acknowledgement: its model stays as it is meanwhile.
        sync.Unlock();
        alg.m_nSeed = master.m_nSeed;
        alg.m_lstSearchOrder.RemoveAll();
        alg.m_lstPriebezneProblemy.DeleteAll();
        // The master's list order matters: the unit flags of a split and the single-unit command
        // later match the two lists by position alone.
        for (CObject* p : master.m_lstPriebezneProblemy) {
            const auto* pUnit = static_cast<const CPriebeznyProblem*>(p);
            auto* pOwn = new CPriebeznyProblem(McSlaveParameterAt(alg, pUnit->m_pParameter->GetIndex()));
            pOwn->m_bALocked = pUnit->m_bALocked;
            pOwn->m_bMrtvy = pUnit->m_bMrtvy;
            pOwn->m_fWeight = pUnit->m_fWeight;
        }
        for (int i = 0; i < alg.m_lstParametre.GetCount(); ++i) {
            CParameter* pOwn = McSlaveParameterAt(alg, i);
            const CParameter* pTwin = McSlaveParameterAt(master, i);
            McSlaveSetValue(*pOwn, pTwin->GetValue());
            // Comes after the value, since McSlaveSetValue puts the slave's former run lock back
            // at its end.
            pOwn->m_aLock[ParameterLockRun] = pTwin->m_aLock[ParameterLockRun];
        }
        sync.Lock();
        break;
    }
    case MCCommandSyncValues: {
        sync.Unlock();
        const std::vector<std::int16_t>& values = m_pMaster->m_values;
        // The shorter length bounds the loop, so neither the list nor the array is read past its
        // end.
        const int nCount = std::min(alg.m_lstParametre.GetCount(), static_cast<int>(values.size()));
        for (int i = 0; i < nCount; ++i) {
            CParameter* pOwn = McSlaveParameterAt(alg, i);
            McSlaveSetValue(*pOwn, values[static_cast<std::size_t>(i)]);
            const int bRequired = McSlaveParameterAt(master, i)->GetCheckNode()->m_bRequired;
            // The requirement is set only where it differs, which spares the call for variables
            // already in step.
            if (pOwn->GetCheckNode()->m_bRequired != bRequired) pOwn->GetCheckNode()->SetRequired(bRequired != 0);
        }
        // All checks are compared here, which is why the master drops its list of pending
        // allowances when it posts this command.
        for (int i = 0; i < alg.m_lstChecks.GetCount(); ++i)
            McSlaveMirrorCheck(*McSlaveCheckAt(master, i), *McSlaveCheckAt(alg, i));
        alg.m_nRelaxLevel = master.m_nRelaxLevel;
        sync.Lock();
        break;
    }
    case MCCommandStartSplit: {
        // The master's state first (it waits for this run to end, so it stays as it is).
        const std::vector<std::int16_t>& values = m_pMaster->m_values;
        const std::vector<std::uint8_t>& required = m_pMaster->m_required;
        const int nCount = std::min({alg.m_lstParametre.GetCount(), static_cast<int>(values.size()),
                                     static_cast<int>(required.size())});
        for (int i = 0; i < nCount; ++i) {
            CParameter* pOwn = McSlaveParameterAt(alg, i);
            const int nBits = required[static_cast<std::size_t>(i)];
            // The value first with every lock open, then the master's locks (the write-back
            // of a pass opens document locks in the master's model).
            pOwn->m_aLock = {};
            pOwn->SetValue(values[static_cast<std::size_t>(i)]);
            // Unpacks the bits StartSplit made: 9 means required with only the third lock set, as
            // (9 >> 3) & 1 is 1 and the two lower lock bits are 0.
            for (int k = 0; k < 3; ++k) pOwn->m_aLock[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>((nBits >> (k + 1)) & 1);
            const int bRequired = nBits & 1;
            if (pOwn->GetCheckNode()->m_bRequired != bRequired) pOwn->GetCheckNode()->SetRequired(bRequired != 0);
        }
        // The order counts: the list may hold the same check and position twice, and the later
        // entry is the valid one.
        for (const std::array<int, 3>& a : m_pMaster->m_allowances)
            if (CCheck* pCheck = McSlaveCheckAt(alg, a[0])) pCheck->SetTolerance(a[1], a[2]);
        const std::vector<std::uint8_t>& flags = m_pMaster->m_unitFlags;
        const int nUnits = std::min(alg.m_lstPriebezneProblemy.GetCount(), static_cast<int>(flags.size()));
        for (int i = 0; i < nUnits; ++i) {
            auto* pOwn = static_cast<CPriebeznyProblem*>(alg.m_lstPriebezneProblemy.GetAt(i));
            pOwn->m_bALocked = static_cast<std::uint8_t>(flags[static_cast<std::size_t>(i)] & 1);
            pOwn->m_bMrtvy = static_cast<std::uint8_t>((flags[static_cast<std::size_t>(i)] >> 1) & 1);
        }
        CBacktrack& search = *alg.m_pBacktrack;
        // The reset comes before the run's settings are filled in below, so it cannot undo them.
        search.Reset();
        alg.m_nBacktrackMode = command.nMode;
        alg.m_nRelaxLevel = command.nLevel;
        alg.m_nRunMode = command.nRunMode;
        search.m_nInitialTries = command.nTries;
        search.m_nSeed = command.nSeed;
        search.m_bCompile = static_cast<std::uint8_t>(command.nCompile);
        search.m_bCountTries = static_cast<std::uint8_t>(command.nCountTries);
        search.m_bSplitActive = 1;
        // A slave's search counts as posted from the start: PostSplit would then return at once,
        // and ReportResult adds its explored subtrees to the slaves' total.
        search.m_bSplitPosted = 1;
        search.m_nSplitThreshold = command.nThreshold;
        // The claims and the winner index belong to the master and are shared by all threads. They
        // are atomics because the searches use them without the monitor.
        search.m_pSplitClaims = m_pMaster->m_pClaims.get();
        search.m_pSplitBest = &m_pMaster->m_nBestSplit;
        // The lists below hold plain pointers, so this vector keeps the records in order to delete
        // them after the run.
        std::vector<CKolizia2*> records;
        for (const std::array<int, 4>& c : command.collisions) {
            CCheck* pCheck = McSlaveCheckAt(alg, c[0]);
            CKolizia2* pRecord = AllocKolizia();
            pRecord->m_pCheck = pCheck;
            pRecord->m_nPosition = c[1];
            pRecord->m_nThreshold = c[2];
            pRecord->m_nFlags = static_cast<std::uint8_t>(c[3]);
            // Node and value cell come from the slave's own check, since the record sent by the
            // master carries only numbers.
            pRecord->m_pNode = pCheck->m_pBody;
            pRecord->m_pValueCell = RiesenieValueCell(pCheck->m_pBody, c[1]);
            records.push_back(pRecord);
            search.m_lstKolizie.Add(pRecord);
            pCheck->m_lstActiveKolizie.Add(pRecord);
        }
        // The try counters start afresh only for a run that counts its tries; otherwise the former
        // figures stay.
        if (command.nCountTries) {
            alg.m_nTriesGiven = command.nTries;
            alg.m_nTriesUsed = 0;
        }
        // From here the slave searches alongside the master. The seed and the budget are still
        // read from the record, which must not change before this slave has acknowledged.
        sync.Unlock();
        // The same path streams as the master's run (see CBacktrack::Run).
        alg.GetRandom().OpenPathStream(static_cast<std::uint32_t>(MixRandom(command.nSeed, CBacktrack::kMoveRandomSalt)));
        search.m_bRunning = 1;
        // Mode, seed, budget and threshold equal the master's, so the walk makes the same
        // decisions and its split points have the same numbers in each thread.
        const bool bSolved = search.Step(command.nTries);
        search.m_bRunning = 0;
        alg.GetRandom().ClosePathStream();
        // The search lets go of its collisions before the records are deleted, so it is not left
        // with pointers to freed memory.
        search.ClearCollisions();
        search.m_lstPending.RemoveAll();
        for (CKolizia2* pRecord : records) delete pRecord;
        alg.m_nRelaxLevel = 0;
        sync.Lock();
        // Reported under the monitor and before ThreadMain stores the number, so a master that
        // sees the acknowledgement also has this result.
        m_pMaster->ReportResult(search, this, bSolved);
        // Cleared only after the report, which still reads the posted flag. Without the two
        // pointers a later run of this search cannot touch the shared counters.
        search.m_bSplitActive = 0;
        search.m_bSplitPosted = 0;
        search.m_pSplitClaims = nullptr;
        search.m_pSplitBest = nullptr;
        break;
    }
    case MCCommandSolution: {
        sync.Unlock();
        // Reads the record without the monitor, which relies on the caller of BroadcastSolution
        // waiting before it posts again. Numbers without a variable are skipped.
        for (const auto& [nVariable, nValue] : command.solution) {
            CParameter* pOwn = McSlaveParameterAt(alg, nVariable);
            if (!pOwn) continue;
            // An assigned value is replaced by way of -1: a change from 4 to 9 runs 4, -1, 9. A
            // negative value is set once.
            if (nValue >= 0) pOwn->SetValue(-1);
            pOwn->SetValue(nValue);
        }
        sync.Lock();
        break;
    }
    case MCCommandUnitState: {
        sync.Unlock();
        // The number is tested against both unit lists, as their lengths may differ if the units
        // were not synchronised since the last change.
        if (command.nUnit >= 0 && command.nUnit < alg.m_lstPriebezneProblemy.GetCount() &&
            command.nUnit < master.m_lstPriebezneProblemy.GetCount()) {
            auto* pOwn = static_cast<CPriebeznyProblem*>(alg.m_lstPriebezneProblemy.GetAt(command.nUnit));
            const auto* pUnit = static_cast<const CPriebeznyProblem*>(master.m_lstPriebezneProblemy.GetAt(command.nUnit));
            pOwn->m_bALocked = pUnit->m_bALocked;
            pOwn->m_bMrtvy = pUnit->m_bMrtvy;
            const int bRequired = pUnit->m_pParameter->GetCheckNode()->m_bRequired;
            if (pOwn->m_pParameter->GetCheckNode()->m_bRequired != bRequired)
                pOwn->m_pParameter->GetCheckNode()->SetRequired(bRequired != 0);
        }
        sync.Lock();
        break;
    }
    case MCCommandRequireAssigned: {
        sync.Unlock();
        for (CObject* p : alg.m_lstParametre) {
            auto* pOwn = static_cast<CParameter*>(p);
            // A value of 0 counts as assigned; only negative ones make the variable not required.
            pOwn->GetCheckNode()->SetRequired(pOwn->GetValue() >= 0);
        }
        sync.Lock();
        break;
    }
    case MCCommandNode: {
        // This short job keeps the monitor throughout, so leaving early for an unknown check still
        // returns with it held.
        CCheck* pOwn = McSlaveCheckAt(alg, command.nCheck);
        const CCheck* pCheck = McSlaveCheckAt(master, command.nCheck);
        if (!pOwn || !pCheck) break;
        if (command.nIndex >= 0)
            pOwn->SetTolerance(command.nIndex, command.nValue);
        else
            McSlaveMirrorCheck(*pCheck, *pOwn);
        break;
    }
    // An unknown code does nothing but is still acknowledged by ThreadMain, so the master's wait
    // ends.
    default:
        break;
    }
}
