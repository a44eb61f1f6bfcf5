#include "engine/expressions/CSInteger.h"

#include <climits>
#include <cstdint>
#include <algorithm>
#include <cstdio>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "engine/expressions/CRiesenieNepriame.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"

IMPLEMENT_DYNAMIC(CSInteger, CScriptObject)
IMPLEMENT_DYNAMIC(CSIntegerW, CSInteger)
IMPLEMENT_DYNAMIC(CSIntegerD, CSInteger)
IMPLEMENT_DYNAMIC(CSIntegerH, CSInteger)

CSInteger::CSInteger(int nSTyp, CFastObList* pOwner) : m_nSTyp(nSTyp) {
    if (pOwner) pOwner->Add(this);
}

CSInteger::~CSInteger() {
    FreeDependentJit();
    FreeJit();
    if (m_pValues != m_aSmallValues) delete[] m_pValues;
}

// --- compiled code -------------------------------------------------------------------

void CSInteger::ApplyChangeAtCompileCount(int nIndex, int nDelta) {
    const int nCompileAt = m_pAlgoritmus->GetJitCompileCount();
    if (nCompileAt > 0 && m_nChangeCount >= nCompileAt) {
        // A node whose code is being made on the compiling thread runs interpreted until it
        // comes (the code has the interpreted step's effect, so either gives the same values).
        if (m_bJitPending)
            m_pAlgoritmus->InstallFinishedJit();
        else
            CompileForChange();
        if (m_pJitCode) {
            m_pJitCode(nIndex, nDelta);
            return;
        }
    }
    ApplyChangeInterpreted(nIndex, nDelta);
}

void CSInteger::PassChangeOn(int nIndex, int nDelta, int nOld, int nNew) {
    // Only tests and jumps, no frame: a change that crosses no bool listener's line and that
    // every int listener is quiet at returns at once.
    if (m_nBoolListenerCount != 0 && (nOld < 1) != (nNew < 1)) {
        PassCrossingAndChangeOn(nIndex, nDelta, nOld, nNew);
        return;
    }
    if (AreIntListenersQuietFor(nOld, nNew)) return;
    if (m_nIntListenerCount == 1) {
        static_cast<CScriptObject*>(m_pIntListenerData[0])->OnSourceChanged(this, nIndex, nDelta);
        return;
    }
    if (m_nIntListenerCount != 0) PassIntChangeOn(nIndex, nDelta);
}

void CSInteger::PassCrossingAndChangeOn(int nIndex, int nDelta, int nOld, int nNew) {
    const int nStep = nOld < 1 ? 1 : -1;
    // Indexed: a listener may not rewire during propagation, but a reallocation of the list
    // must never leave a dangling iterator.
    for (int k = 0; k < m_BoolListeners.GetCount(); ++k)
        static_cast<CScriptObject*>(m_BoolListeners.GetAt(k))->OnSourceChanged(this, nIndex, nStep);
    if (AreIntListenersQuietFor(nOld, nNew)) return;
    // The int listeners' loop again here: this frame serves both loops.
    for (int k = 0; k < m_nIntListenerCount; ++k)
        static_cast<CScriptObject*>(m_pIntListenerData[k])->OnSourceChanged(this, nIndex, nDelta);
}

void CSInteger::PassIntChangeOn(int nIndex, int nDelta) {
    for (int k = 0; k < m_nIntListenerCount; ++k)
        static_cast<CScriptObject*>(m_pIntListenerData[k])->OnSourceChanged(this, nIndex, nDelta);
}

bool CSInteger::CompileForChange() {
    // A node inlined into code still being made counts the changes that code will make without
    // counting them: made at once, that code would have kept the node from its count. It counts
    // again instead of being compiled for nothing (every compile walks the network here).
    for (CObject* p : m_JitDependents)
        if (const auto* pRoot = DynamicDowncast<CSInteger>(p); pRoot && pRoot->m_bJitPending) {
            m_nChangeCount = 0;
            return false;
        }
    CSJitCompiler* pCompiler = m_pAlgoritmus->m_pJitCompiler;
    if (pCompiler->GetAllocatedSize() < CAlgoritmusBase::kJitMemoryLimit && (CompileJit() || m_bJitPending))
        return m_pJitCode != nullptr;
    m_nChangeCount = 0;
    return false;
}

bool CSInteger::CompileJit() {
    if (m_pJitCode) return true;
    if (m_bJitPending || !m_pAlgoritmus || !m_pAlgoritmus->m_pJitCompiler || !m_pEkvivalencia) return false;
    CSJitCompiler* pCompiler = m_pAlgoritmus->m_pJitCompiler;
    if (m_pAlgoritmus->m_nEngine_JitWorker > 0) {
        const CSJitCompiler::EWorkerCompile result = pCompiler->CompileOnWorker(*this);
        if (result == CSJitCompiler::EWorkerCompile::Started) return false;
        if (result == CSJitCompiler::EWorkerCompile::Failed) return false;
    }
    m_pJitCode = pCompiler->Compile(*this);
    return m_pJitCode != nullptr;
}

void CSInteger::FreeJit() {
    if (m_bJitPending && m_pAlgoritmus) m_pAlgoritmus->CancelJitPending(*this);
    if (m_pJitCode && m_pAlgoritmus && m_pAlgoritmus->m_pJitCompiler) m_pAlgoritmus->m_pJitCompiler->Release(m_pJitCode);
    m_pJitCode = nullptr;
    ClearJitContents();
    m_nChangeCount = 0;
}

// --- the generator's change steps being made on the compiling thread --------------------------

CAlgoritmusBase::~CAlgoritmusBase() {
    // Steps still on their way are released by the compiling thread once the list is closed;
    // the ones already here by this thread.
    if (!m_pJitFinished) return;
    std::vector<CSJitFinishedList::SFinished> finished;
    m_pJitFinished->Close(finished);
    for (const CSJitFinishedList::SFinished& f : finished)
        if (f.m_pCode && m_pJitCompiler) m_pJitCompiler->Release(f.m_pCode);
}

const std::shared_ptr<CSJitFinishedList>& CAlgoritmusBase::GetJitFinishedList() {
    if (!m_pJitFinished) m_pJitFinished = std::make_shared<CSJitFinishedList>();
    return m_pJitFinished;
}

std::uint64_t CAlgoritmusBase::BeginJitPending(CSInteger& node) {
    node.m_bJitPending = true;
    const std::uint64_t nTicket = ++m_nJitTicket;
    m_JitPending[&node] = nTicket;
    return nTicket;
}

void CAlgoritmusBase::CancelJitPending(CSInteger& node) {
    node.m_bJitPending = false;
    m_JitPending.erase(&node);
}

void CNetworkTrailStore::Renew(std::size_t nEntries) {
    Release();
    const std::size_t nBytes = nEntries * sizeof(SNetworkTrailEntry);
#if defined(__linux__)
    // The first room on small pages of its own, backed as the search writes it; a trail that
    // filled it and grows is a long search's, and takes its room from the heap (a batch run's
    // heap lies on huge pages).
    void* p = nEntries <= CAlgoritmusBase::kTrailInitialEntries
                  ? mmap(nullptr, nBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                  : MAP_FAILED;
    if (p != MAP_FAILED) {
        m_pEntries = static_cast<SNetworkTrailEntry*>(p);
        m_nEntries = nEntries;
        m_bMapped = true;
        return;
    }
#endif
    (void)nBytes;
    m_pEntries = new SNetworkTrailEntry[nEntries];  // left unwritten: an entry is read only after it is recorded
    m_nEntries = nEntries;
    m_bMapped = false;
}

void CNetworkTrailStore::Release() {
    if (!m_pEntries) return;
#if defined(__linux__)
    if (m_bMapped)
        munmap(m_pEntries, m_nEntries * sizeof(SNetworkTrailEntry));
    else
#endif
        delete[] m_pEntries;
    m_pEntries = nullptr;
    m_nEntries = 0;
}

std::uint64_t CAlgoritmusBase::BeginJitPendingTest(CScriptObject& root, SJitValueTestFn* pSlot, bool* pPending) {
    *pPending = true;
    const std::uint64_t nTicket = ++m_nJitTicket;
    m_JitPendingTests[&root] = SPendingTest{nTicket, pSlot, pPending};
    return nTicket;
}

void CAlgoritmusBase::CancelJitPendingTest(CScriptObject& root) {
    const auto it = m_JitPendingTests.find(&root);
    if (it == m_JitPendingTests.end()) return;
    *it->second.m_pPending = false;
    m_JitPendingTests.erase(it);
}

void CAlgoritmusBase::InstallFinishedJitNow() {
    std::vector<CSJitFinishedList::SFinished> finished;
    m_pJitFinished->TakeAll(finished);
    for (const CSJitFinishedList::SFinished& f : finished) {
        if (f.m_pTestRoot) {
            const auto it = m_JitPendingTests.find(f.m_pTestRoot);
            if (it == m_JitPendingTests.end() || it->second.m_nTicket != f.m_nTicket) {
                if (f.m_pCode && m_pJitCompiler) m_pJitCompiler->Release(f.m_pCode);
                continue;
            }
            const SPendingTest pending = it->second;
            m_JitPendingTests.erase(it);
            *pending.m_pPending = false;
            if (f.m_pCode)
                *pending.m_pSlot = reinterpret_cast<SJitValueTestFn>(reinterpret_cast<void (*)()>(f.m_pCode));
            else
                f.m_pTestRoot->ClearJitContents();  // as a compile that makes no code
            continue;
        }
        const auto it = m_JitPending.find(f.m_pNode);
        if (it == m_JitPending.end() || it->second != f.m_nTicket) {
            // The node's network changed while its code was made (or the node went): the code
            // is of no use.
            if (f.m_pCode && m_pJitCompiler) m_pJitCompiler->Release(f.m_pCode);
            continue;
        }
        m_JitPending.erase(it);
        CSInteger& node = *f.m_pNode;
        node.m_bJitPending = false;
        if (f.m_pCode) {
            node.m_pJitCode = f.m_pCode;
        } else {
            // As a compile that makes no code: the node counts its changes again.
            node.ClearJitContents();
            node.m_nChangeCount = 0;
        }
    }
}

void CAlgoritmusBase::ForgetPendingJit() {
    for (const auto& [pNode, nTicket] : m_JitPending) {
        (void)nTicket;
        pNode->m_bJitPending = false;
        pNode->ClearJitContents();
        pNode->m_nChangeCount = 0;
    }
    m_JitPending.clear();
    for (const auto& [pRoot, pending] : m_JitPendingTests) {
        *pending.m_pPending = false;
        pRoot->ClearJitContents();
    }
    m_JitPendingTests.clear();
    // The old list is left to the process (its lock may be held by a thread that is not here).
    if (m_pJitFinished) new std::shared_ptr<CSJitFinishedList>(std::move(m_pJitFinished));
    m_pJitFinished.reset();
}

// --- wiring --------------------------------------------------------------------------

void CSInteger::AddListener(int nKind, CScriptObject* pListener) {
    FreeDependentJit();
    // A listener wired during a trial change starts from the values of that moment: the
    // trail cannot give it back the values it would have after the change is taken back.
    if (m_pAlgoritmus) m_pAlgoritmus->BreakTrail();
    if (nKind == SIListenerBool)
        m_BoolListeners.Add(pListener);
    else
        m_IntListeners.Add(pListener);
    SyncListenerFields();
    if (auto* pNode = DynamicDowncast<CSInteger>(pListener)) pNode->m_Sources.Add(this);
    m_bPrepared = false;
    if (m_pAlgoritmus) pListener->SetAlgoritmus(m_pAlgoritmus);
    pListener->HandleEvent(ScriptEventSourceAttached, this);
    // Replay: a listener that starts from zeros is consistent with this node on return.
    // Most classes of a node being built hold 0: the walk skips them four at a time, in
    // the same order of classes, and reads the values afresh after each listener's reply.
    const int nClasses = GetClassCount();
    const bool bBool = nKind == SIListenerBool;
    for (int c = 0; c < nClasses; ++c) {
        const int* pValues = m_pValues;
        if (bBool) {
            while (c + 4 <= nClasses && std::max({pValues[c], pValues[c + 1], pValues[c + 2], pValues[c + 3]}) <= 0)
                c += 4;
            while (c < nClasses && pValues[c] <= 0) ++c;
        } else {
            while (c + 4 <= nClasses && (pValues[c] | pValues[c + 1] | pValues[c + 2] | pValues[c + 3]) == 0) c += 4;
            while (c < nClasses && pValues[c] == 0) ++c;
        }
        if (c >= nClasses) break;
        pListener->OnSourceChanged(this, c, bBool ? 1 : pValues[c]);
    }
}

void CSInteger::SyncListenerFields() {
    m_pIntListenerData = m_IntListeners.begin();
    m_nIntListenerCount = m_IntListeners.GetCount();
    m_nBoolListenerCount = m_BoolListeners.GetCount();
    // The values every int listener is quiet at: the intersection of their ranges, none when
    // one of them has no range.
    int nLow = m_nIntListenerCount > 0 ? INT_MIN : 1;
    int nHigh = m_nIntListenerCount > 0 ? INT_MAX : 0;
    for (CObject* p : m_IntListeners) {
        const auto* pListener = static_cast<const CScriptObject*>(p);
        if (!pListener->HasQuietRange()) {
            nLow = 1;
            nHigh = 0;
            break;
        }
        nLow = std::max(nLow, pListener->GetQuietLow());
        nHigh = std::min(nHigh, pListener->GetQuietHigh());
    }
    m_nListenersQuietLow = static_cast<std::uint32_t>(nLow);
    // The count of values from nLow to nHigh; 0 for none (and for all of them, never a range).
    m_nListenersQuietSpan = nLow <= nHigh ? static_cast<std::uint32_t>(nHigh) - static_cast<std::uint32_t>(nLow) + 1u : 0u;
    m_nLoopListenerCount = m_nBoolListenerCount + (m_nListenersQuietSpan != 0 ? 1 : 0);
}

void CSInteger::RemoveListener(CScriptObject* pListener) {
    // Compiled code that contains this node's step may call the listener: it must go too.
    FreeDependentJit();
    if (m_pAlgoritmus) m_pAlgoritmus->BreakTrail();
    if (auto* pNode = DynamicDowncast<CSInteger>(pListener)) pNode->m_Sources.Remove(this);
    while (m_BoolListeners.RemoveFast(pListener)) {}
    while (m_IntListeners.RemoveFast(pListener)) {}
    SyncListenerFields();
    m_bPrepared = false;
}

void CSInteger::DetachFromSources() {
    CFastObList sources;
    GetSources(sources);
    for (CObject* p : sources) static_cast<CSInteger*>(p)->RemoveListener(this);
}

// --- partitions ----------------------------------------------------------------------

void CSInteger::SetEkvivalencia(CSIEkvivalencia* pPartition) {
    FreeDependentJit();
    m_bPrepared = false;
    if (!pPartition || pPartition == m_pEkvivalencia) return;
    // The values move to a new block: a trail that points at the old one cannot be replayed.
    if (m_pAlgoritmus) m_pAlgoritmus->BreakTrail();
    m_pPool = pPartition->GetPool();
    const int nClasses = pPartition->GetClassCount();
    std::unique_ptr<int[]> pNewBlock;
    int aNewSmall[kSmallValues] = {};
    int* pNew = aNewSmall;
    if (nClasses > kSmallValues) {
        pNewBlock = std::make_unique<int[]>(static_cast<std::size_t>(nClasses));
        pNew = pNewBlock.get();
    }
    if (m_pEkvivalencia && m_pValues) {
        const int nOldPositions = m_pEkvivalencia->GetPositionCount();
        for (int c = 0; c < nClasses; ++c) {
            const int p = pPartition->GetFirstPosition(c);
            pNew[static_cast<std::size_t>(c)] =
                p < nOldPositions ? m_pValues[static_cast<std::size_t>(m_pEkvivalencia->GetClass(p))] : 0;
        }
    }
    m_pEkvivalencia = pPartition;
    m_pClassTable = pPartition->GetClassTable();
    m_nSlot = pPartition->GetSlot(m_nSTyp);
    g_nSIRebindings.fetch_add(1, std::memory_order_relaxed);
    UpdateSecondEkvivalencia();
    if (m_pValues != m_aSmallValues) delete[] m_pValues;
    if (pNewBlock) {
        m_pValues = pNewBlock.release();
    } else {
        std::copy(aNewSmall, aNewSmall + kSmallValues, m_aSmallValues);
        m_pValues = m_aSmallValues;
    }
    for (int k = 0; k < m_BoolListeners.GetCount(); ++k)
        static_cast<CScriptObject*>(m_BoolListeners.GetAt(k))->HandleEvent(ScriptEventSourceAttached, this);
    for (int k = 0; k < m_IntListeners.GetCount(); ++k)
        static_cast<CScriptObject*>(m_IntListeners.GetAt(k))->HandleEvent(ScriptEventSourceAttached, this);
}

void CSInteger::JoinEkvivalencia(CSIEkvivalencia* pPartition) {
    if (!pPartition) return;
    CSIEkvivalencia* pProjected = pPartition->ProjectToLevel(m_nSTyp);
    if (!m_pEkvivalencia) BindPool(pProjected->GetPool());
    if (!m_pEkvivalencia) {
        SetEkvivalencia(pProjected);
        return;
    }
    SetEkvivalencia(m_pEkvivalencia->CombineWith(pProjected));
}

void CSInteger::JoinEkvivalenciaOf(const CSInteger* pOther) {
    if (pOther) JoinEkvivalencia(pOther->m_pEkvivalencia);
}

void CSInteger::JoinOnSourceEvent(int nCode, CObject* pSender) {
    if (nCode != ScriptEventSourceAttached) return;
    if (auto* pSource = DynamicDowncast<CSInteger>(pSender)) JoinEkvivalenciaOf(pSource);
}

void CSInteger::SetSecondSTyp(int nSecondSTyp) {
    m_nSecondSTyp = nSecondSTyp;
    if (nSecondSTyp < 0) {
        m_pSecondEkvivalencia = nullptr;
        m_nSecondSlot = -1;
        return;
    }
    UpdateSecondEkvivalencia();
}

void CSInteger::UpdateSecondEkvivalencia() {
    if (m_nSecondSTyp < 0 || !m_pEkvivalencia) return;
    FreeDependentJit();
    CSIEkvivalencia* pSecond = m_pEkvivalencia;
    if (m_nSecondSTyp < m_nSTyp) {
        pSecond = m_pEkvivalencia->ProjectToLevel(m_nSecondSTyp);
    } else {
        for (int nLevel = m_nSTyp + 1; nLevel <= m_nSecondSTyp; ++nLevel)
            pSecond = pSecond->CombineWith(m_pPool->GetLevelEkvivalencia(nLevel));
    }
    m_pSecondEkvivalencia = pSecond;
    m_nSecondSlot = pSecond->GetSlot(m_nSecondSTyp);
}

void CSInteger::ShrinkEkvivalencia() {
    if (!m_pEkvivalencia) return;
    CSIEkvivalenciaPool& pool = *m_pPool;
    const int nPositions = pool.GetPositionCount();
    auto buildCandidate = [&pool](const bool* bVarying) {
        std::vector<CSIEkvivalencia*> parts{pool.GetLevelEkvivalencia(STypY)};
        for (int l = STypT; l < kLevelCount; ++l)
            if (bVarying[l]) parts.push_back(pool.GetLevelEkvivalencia(l));
        return pool.BuildCombined(parts);
    };
    // Quick test: each class's first position against its predecessor along each level.
    bool bVarying[kLevelCount] = {};
    const int nClasses = GetClassCount();
    for (int c = 0; c < nClasses; ++c) {
        const int p = GetFirstPosition(c);
        for (int l = STypT; l < kLevelCount; ++l) {
            if (bVarying[l] || pool.GetCoord(l, p) < 1) continue;
            if (GetValue(p) != GetValue(p - pool.GetStride(l))) bVarying[l] = true;
        }
    }
    CSIEkvivalencia* pCandidate = buildCandidate(bVarying);
    if (pCandidate->GetClassCount() >= nClasses) return;
    // The quick test only looks at first positions; a partition that does not follow the
    // levels can hide a difference elsewhere. Merge only when the values really agree.
    bool bExact = true;
    for (int p = 0; p < nPositions && bExact; ++p)
        bExact = GetValue(p) == GetValue(pCandidate->GetFirstPosition(pCandidate->GetClass(p)));
    if (!bExact) {
        for (int l = STypT; l < kLevelCount; ++l) {
            const int nStride = pool.GetStride(l);
            for (int p = 0; p < nPositions && !bVarying[l]; ++p)
                if (pool.GetCoord(l, p) >= 1 && GetValue(p) != GetValue(p - nStride)) bVarying[l] = true;
        }
        pCandidate = buildCandidate(bVarying);
        if (pCandidate->GetClassCount() >= nClasses) return;
    }
    SetEkvivalencia(pCandidate);
}

// --- attachment and preparation -----------------------------------------------------

void CSInteger::SetAlgoritmus(CAlgoritmusBase* pAlgoritmus) {
    if (pAlgoritmus == m_pAlgoritmus) return;
    m_pAlgoritmus = pAlgoritmus;
    if (!pAlgoritmus) return;
    if (CSIEkvivalenciaPool* pPool = pAlgoritmus->GetEkvivalenciaPool()) BindPool(pPool);
    for (int k = 0; k < m_BoolListeners.GetCount(); ++k)
        static_cast<CScriptObject*>(m_BoolListeners.GetAt(k))->SetAlgoritmus(pAlgoritmus);
    for (int k = 0; k < m_IntListeners.GetCount(); ++k)
        static_cast<CScriptObject*>(m_IntListeners.GetAt(k))->SetAlgoritmus(pAlgoritmus);
}

void CSInteger::BindPool(CSIEkvivalenciaPool* pPool) {
    if (!m_pEkvivalencia && pPool) SetEkvivalencia(pPool->GetLevelEkvivalencia(STypY));
}

void CSInteger::Prepare() {
    if (m_bPrepared) return;
    m_bPrepared = true;
    CFastObList sources;
    GetSources(sources);
    for (CObject* p : sources) static_cast<CScriptObject*>(p)->Prepare();
    Finalize();
}

void CSInteger::Finalize() {}

void CSInteger::GetRiesenia(const SRiesenieRequest&, CFastObList&) {}

void CSInteger::CollectDirectTargets(const SRiesenieRequest& request, std::vector<CObject*>& out) {
    CFastObList moves;
    GetRiesenia(request, moves);
    CollectDirectTargetsOf(moves, out);
    moves.DeleteAll();
}

void CSInteger::GetSources(CFastObList&) const {}

// --- generator moves -----------------------------------------------------------------

bool CSInteger::ProposeStepMove(const SRiesenieRequest& request, CFastObList& moves) {
    const std::int64_t v = GetValue(request.m_nPosition);
    const std::int64_t t = request.m_nTarget;
    if (request.m_bAtLeast ? v >= t : v <= t) return true;
    if (request.m_bAtLeast ? v == t - 1 : v == t + 1) return false;
    moves.Add(new CRieseniePostupneSI(this, request));
    return true;
}

bool CSInteger::StepMoveEnds(const SRiesenieRequest& request) const {
    const std::int64_t v = GetValue(request.m_nPosition);
    const std::int64_t t = request.m_nTarget;
    return !(request.m_bAtLeast ? v == t - 1 : v == t + 1);
}

std::string CSInteger::GetDebugName() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, " 0x%llX",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(this)));
    return std::string(GetRuntimeClass()->m_lpszClassName) + buf;
}
