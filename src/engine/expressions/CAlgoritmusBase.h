#pragma once
// CAlgoritmusBase: what the expression network needs of the generator it is
// attached to: the partition pool of the generator's school year and the
// compilation settings. The generator (CAlgoritmus) derives from it.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

class CSIEkvivalenciaPool;
class CSInteger;
class CAlgoritmusBase;

/// Entry of a node's compiled change step: (class index, delta); calling it has exactly
/// the effect of the node's interpreted change step with the same arguments.
using SJitChangeFn = void (*)(int nIndex, int nDelta);
/// Entry of a compiled placement test: (term mask, week mask, day mask, first period) gives
/// what the interpreted test gives for the same placement.
using SJitPlacementFn = int (*)(int nTermMask, int nWeekMask, int nDayMask, int nFirstPeriod);

/// Entry of a compiled test of one value of a variable (a penalty test) against a budget:
/// the interpreted test's answer for the value when no answer is above the budget, otherwise
/// the first answer found above it (the test stops there). So the result is above the budget
/// exactly when the whole answer is; with INT_MAX as the budget it is the whole answer.
using SJitValueTestFn = int (*)(int nValue, int nBudget);

class CParameterBase;
class CPlocha;
class CScriptObject;
class CSJitEmitter;
struct SJitVar;

/// The body of a compiled value test: emits, into the emitter, the code that leaves the
/// answer for the value in the result variable (set to 0 before the body), and may end as
/// soon as the result is above the budget variable.
class CSJitValueTestBody {
public:
    virtual ~CSJitValueTestBody() = default;
    virtual void Emit(CSJitEmitter& cc, SJitVar value, SJitVar budget, SJitVar result) = 0;
};

/// The run-time code generator of change steps. The generator installs one; without it
/// nodes stay interpreted.
class CSJitCompiler {
public:
    virtual ~CSJitCompiler() = default;
    /// Builds the node's compiled change step; null when it cannot.
    virtual SJitChangeFn Compile(CSInteger& node) = 0;
    /// Builds an area's placement test for a variable; null when it cannot (the base).
    /// bDirect: assembled without register allocation ("jit" 2), cheaper to make.
    virtual SJitPlacementFn CompilePlacementTest(CPlocha&, CParameterBase&, bool /*bDirect*/ = false) { return nullptr; }
    /// Builds a value test whose code the body emits, with the root as the owner of the code's
    /// contents (released through the root's FreeJit); null when it cannot (the base).
    virtual SJitValueTestFn CompileValueTest(CScriptObject&, const void* /*pAnchor*/, CSJitValueTestBody&,
                                             bool /*bDirect*/ = false) {
        return nullptr;
    }
    /// What CompileOnWorker did with a node.
    enum class EWorkerCompile {
        NotTaken,  ///< no worker may run now: the caller compiles on its own thread
        Started,   ///< the node's walk is recorded and its code is being made on the worker
        Failed,    ///< the node cannot have code (as Compile's null)
    };
    /// Starts the node's compiled change step on the process's compiling thread: the network is
    /// walked here (the node's contents recorded, as Compile does), the machine code is made
    /// there and comes back through the generator's finished list
    /// (CAlgoritmusBase::InstallFinishedJit). The base never takes a node.
    virtual EWorkerCompile CompileOnWorker(CSInteger&) { return EWorkerCompile::NotTaken; }
    /// A value test (as CompileValueTest, "jit" 2) made the same way: walked and recorded here,
    /// the code made there and installed by the generator's thread into *pSlot
    /// (CAlgoritmusBase::BeginJitPendingTest; *pPending is set while it is on its way). The base
    /// never takes one.
    virtual EWorkerCompile CompileValueTestOnWorker(CScriptObject& /*root*/, const void* /*pAnchor*/,
                                                    CSJitValueTestBody&, CAlgoritmusBase& /*alg*/,
                                                    SJitValueTestFn* /*pSlot*/, bool* /*pPending*/) {
        return EWorkerCompile::NotTaken;
    }
    /// Releases a function made by Compile (or, cast, by CompilePlacementTest or CompileValueTest).
    virtual void Release(SJitChangeFn pCode) = 0;
    /// Bytes of code memory in use (shared by the whole process).
    virtual std::size_t GetAllocatedSize() const = 0;
};

/// The change steps a compiling thread finished for one generator, kept until the generator's
/// thread installs them (CAlgoritmusBase::InstallFinishedJit). Shared with the compiling thread
/// by pointer, so that it outlives a generator that goes while a step is still being made:
/// once closed, what comes in is released by the compiling thread itself.
class CSJitFinishedList {
public:
    struct SFinished {
        CSInteger* m_pNode;  ///< never read through on the compiling thread; null for a value test
        std::uint64_t m_nTicket;
        SJitChangeFn m_pCode;                  ///< null: the code could not be made (a value test's code, cast)
        CScriptObject* m_pTestRoot = nullptr;  ///< a value test's root (CompileValueTestOnWorker)
    };
    /// Hands a finished step in (the compiling thread); false when the list is closed, and the
    /// caller keeps the code.
    bool Post(const SFinished& finished) {
        const std::lock_guard lock(m_mutex);
        if (m_bClosed) return false;
        m_finished.push_back(finished);
        m_nCount.store(static_cast<int>(m_finished.size()), std::memory_order_release);
        return true;
    }
    /// Whether a step is waiting (one load: asked at every change of a node waiting for code).
    bool IsEmpty() const { return m_nCount.load(std::memory_order_acquire) == 0; }
    /// Takes every waiting step.
    void TakeAll(std::vector<SFinished>& out) {
        const std::lock_guard lock(m_mutex);
        out.swap(m_finished);
        m_finished.clear();
        m_nCount.store(0, std::memory_order_release);
    }
    /// Closes the list and gives back what it held.
    void Close(std::vector<SFinished>& out) {
        const std::lock_guard lock(m_mutex);
        m_bClosed = true;
        out.swap(m_finished);
        m_finished.clear();
        m_nCount.store(0, std::memory_order_release);
    }

private:
    std::mutex m_mutex;
    std::vector<SFinished> m_finished;
    std::atomic<int> m_nCount{0};
    bool m_bClosed = false;
};

/// One entry of the network's trail: a value cell (or a cell of a node's own state) and
/// what it held before a change.
struct SNetworkTrailEntry {
    int* m_pCell;
    int m_nOld;
};

/// The trail's entries in storage of their own whose pages are backed only as entries are
/// written: a trail holds room for 65 536 entries or more and a search seldom fills it, and a
/// vector of them zeroed all of it (1 MiB of the heap at a run's first trial).
class CNetworkTrailStore {
public:
    CNetworkTrailStore() = default;
    CNetworkTrailStore(const CNetworkTrailStore&) = delete;
    CNetworkTrailStore& operator=(const CNetworkTrailStore&) = delete;
    ~CNetworkTrailStore() { Release(); }

    SNetworkTrailEntry* data() const { return m_pEntries; }
    std::size_t size() const { return m_nEntries; }
    bool empty() const { return m_nEntries == 0; }
    /// Room for nEntries entries; what the old room held is not kept.
    void Renew(std::size_t nEntries);

private:
    void Release();

    SNetworkTrailEntry* m_pEntries = nullptr;
    std::size_t m_nEntries = 0;
    bool m_bMapped = false;  ///< a mapping of its own (else from operator new[])
};

class CAlgoritmusBase {
public:
    /// Compilation is allowed only while the code memory in use is below this (512 MiB).
    static constexpr std::size_t kJitMemoryLimit = 0x20000000;

    explicit CAlgoritmusBase(CSIEkvivalenciaPool* pPool = nullptr) : m_pEkvivalenciaPool(pPool) {}
    virtual ~CAlgoritmusBase();
    CAlgoritmusBase(const CAlgoritmusBase&) = delete;
    CAlgoritmusBase& operator=(const CAlgoritmusBase&) = delete;

    /// The partition pool of the generator's school year.
    CSIEkvivalenciaPool* GetEkvivalenciaPool() const { return m_pEkvivalenciaPool; }
    void SetEkvivalenciaPool(CSIEkvivalenciaPool* pPool) { m_pEkvivalenciaPool = pPool; }

    /// A node may be compiled after this many interpreted changes, when compilation is on
    /// and a compiler is installed; 0 or less never.
    int GetJitCompileCount() const {
        return m_nJit != 0 && m_pJitCompiler != nullptr ? m_nEngine_JitCompileCount : 0;
    }

    int m_nEngine_JitCompileCount = 1000;          ///< interpreted changes before compilation
    int m_nEngine_JitCompileCountListeners = 50;   ///< listener limit for inlining
    int m_nJit = 2;                                ///< "jit": 2 assemble directly, 1 through the allocator, 0 never
    /// A variable whose collisions the kick-out search ranks is compiled (value nodes and
    /// penalty test) at its this-many-th ranking: compiling earlier costs more than it saves
    /// on runs of a few seconds, where most variables are ranked a few dozen times only.
    int m_nEngine_JitRankCount = 512;
    /// Above 0: the chain a card variable's unassigned node reaches, from the node the
    /// lesson's cards share (the lesson's placed count: its unplaced threshold, the weekly
    /// "most unplaced" multiples, their sums and checks), is compiled at the variable's
    /// this-many-th ranking, once for the lesson, long before the ranking count above (the
    /// rankings propagate it once each, under the search's hold, "rankhold").
    int m_nEngine_JitUnassignedCount = 16;
    /// Above 0: the kick-out search's ranking tries the values of the variable whose
    /// collision it ranks with the variable's unassigned node held at "assigned"
    /// (CParameterNetworkBase::HoldUnassigned), the node's chain propagated once for them all.
    int m_nEngine_RankHold = 1;
    /// Above 0: a variable's penalty test is compiled on its own at its this-many-th quick
    /// check answered interpreted (before the variable's ranking count compiles the rest).
    int m_nEngine_JitPenaltyCount = 0;
    /// Above 0: a listener whose inlined code would take in more than this many nodes is
    /// called (its own step, compiled or not) instead of written into the caller's code.
    int m_nEngine_JitInlineSize = 0;
    int m_nengine_simple_puxvrh = 0;               ///< 1: the same timetable in every week and term
    CSJitCompiler* m_pJitCompiler = nullptr;       ///< not owned; null = interpreted only
    /// "jitworker": 1 makes a node's change step on the process's compiling thread while the
    /// node goes on interpreted, where a core is free for it (CSJitCompiler::CompileOnWorker);
    /// 0 on the generator's own thread, at once. The generator's default is 1; a network made
    /// without one (tests) compiles at once.
    int m_nEngine_JitWorker = 0;

    // --- change steps being made on the compiling thread --------------------------------------
    /// The list the compiling thread hands this generator's finished steps to (made with the
    /// first).
    const std::shared_ptr<CSJitFinishedList>& GetJitFinishedList();
    /// Marks the node as waiting for its code (CSInteger::m_bJitPending) and gives the ticket
    /// its code comes back with.
    std::uint64_t BeginJitPending(CSInteger& node);
    /// The node no longer waits: code that comes for it later is released (its network changed
    /// meanwhile, or it goes).
    void CancelJitPending(CSInteger& node);
    /// Installs the steps finished since the last call into their nodes (each node still
    /// waiting with the same ticket takes its code; other code is released). One load when
    /// none is waiting.
    void InstallFinishedJit() {
        if (m_pJitFinished && !m_pJitFinished->IsEmpty()) InstallFinishedJitNow();
    }
    /// The nodes waiting for code now.
    std::size_t GetJitPendingCount() const { return m_JitPending.size(); }
    /// The same for a value test whose code is made on the compiling thread: *pPending is set
    /// until the code is installed into *pSlot (or dropped); the ticket it comes back with.
    std::uint64_t BeginJitPendingTest(CScriptObject& root, SJitValueTestFn* pSlot, bool* pPending);
    /// The root's value test no longer waits (its contents changed, or it goes): code that comes
    /// for it later is released.
    void CancelJitPendingTest(CScriptObject& root);
    /// The value tests waiting for code now.
    std::size_t GetJitPendingTestCount() const { return m_JitPendingTests.size(); }
    /// For a forked process: the compiling thread did not come along, so every waiting node
    /// goes back to counting its changes and the finished list is a new one (the old one is
    /// left as it is: the parent's thread may have held its lock at the fork).
    void ForgetPendingJit();

    // --- the trail: changes taken back by restoring the cells they changed ------------------
    // Levels nest: a level opens (OpenTrail) before a change, and closes when the change is
    // taken back (CloseTrail), after every level opened inside it closed. While a level is
    // open every value change is recorded.

    /// Where a level of the trail starts.
    struct STrailMark {
        std::size_t m_nIndex = 0;  ///< entries below it belong to outer levels
        int m_nDepth = 0;          ///< the level's number, 1 for the outermost
    };
    /// Opens a level: from here on every change is recorded (the outermost level starts with
    /// an empty trail, twice as long when the last one filled up).
    STrailMark OpenTrail() {
        if (m_nTrailDepth == 0) {
            if (m_Trail.empty()) m_Trail.Renew(kTrailInitialEntries);
            if (m_bTrailFilled && m_Trail.size() < kTrailMaxEntries) m_Trail.Renew(m_Trail.size() * 2);
            m_bTrailFilled = false;
            m_pTrailTop = m_Trail.data();
            m_pTrailEnd = m_Trail.data() + m_Trail.size();
        }
        return STrailMark{static_cast<std::size_t>(m_pTrailTop - m_Trail.data()), ++m_nTrailDepth};
    }
    /// True when the level's changes can be taken back from the trail: it did not fill up and
    /// no node was rebound or rewired since the level opened. Asked of the innermost level.
    bool IsTrailWhole(const STrailMark& mark) {
        if (m_pTrailTop == m_pTrailEnd) {
            m_bTrailFilled = true;
            m_nTrailBrokenDepth = m_nTrailDepth;  // entries were lost for every open level
        }
        return mark.m_nDepth > m_nTrailBrokenDepth;
    }
    /// Puts back the cells the level's changes touched, the latest first: every value is as it
    /// was when the level opened. Only when IsTrailWhole answered true.
    void RestoreTrail(const STrailMark& mark) {
        SNetworkTrailEntry* const pBottom = m_Trail.data() + mark.m_nIndex;
        SNetworkTrailEntry* p = m_pTrailTop;
        // Four entries a round, the latest first as one at a time would: a cell recorded
        // twice ends at its older value.
        while (p - pBottom >= 4) {
            p -= 4;
            *p[3].m_pCell = p[3].m_nOld;
            *p[2].m_pCell = p[2].m_nOld;
            *p[1].m_pCell = p[1].m_nOld;
            *p[0].m_pCell = p[0].m_nOld;
        }
        while (p-- != pBottom) *p->m_pCell = p->m_nOld;
        m_pTrailTop = pBottom;
    }
    /// Closes the innermost level (its changes taken back, from the trail or by propagation);
    /// the entries it left go. The outermost level stops the recording.
    void CloseTrail(const STrailMark& mark) {
        if (m_pTrailTop == m_pTrailEnd) m_bTrailFilled = true;
        m_pTrailTop = m_Trail.data() + mark.m_nIndex;
        m_nTrailDepth = mark.m_nDepth - 1;
        if (m_nTrailBrokenDepth > m_nTrailDepth) m_nTrailBrokenDepth = m_nTrailDepth;
        if (m_nTrailDepth == 0) m_pTrailTop = m_pTrailEnd = nullptr;
    }
    /// Records a cell before it changes; false while not recording or when the trail is full.
    bool RecordTrail(int* pCell, int nOld) {
        if (m_pTrailTop == m_pTrailEnd) return false;
        *m_pTrailTop++ = SNetworkTrailEntry{pCell, nOld};
        return true;
    }
    /// A node's cells moved (a rebinding) or its listeners changed: no open level can be taken
    /// back from the trail.
    void BreakTrail() { m_nTrailBrokenDepth = m_nTrailDepth; }

    static constexpr std::size_t kTrailInitialEntries = std::size_t{1} << 16;
    static constexpr std::size_t kTrailMaxEntries = std::size_t{1} << 24;
    /// The next free entry while recording; compiled change steps write here too. Top equal
    /// to end: not recording (both null) or full.
    SNetworkTrailEntry* m_pTrailTop = nullptr;
    SNetworkTrailEntry* m_pTrailEnd = nullptr;
    /// While set the change step's entry points change nothing and tell nobody: the values
    /// were put back from the trail, and the rest of an undo runs without the network.
    bool m_bNetworkFrozen = false;

protected:
    CSIEkvivalenciaPool* m_pEkvivalenciaPool;

private:
    void InstallFinishedJitNow();

    std::shared_ptr<CSJitFinishedList> m_pJitFinished;
    std::unordered_map<CSInteger*, std::uint64_t> m_JitPending;  ///< nodes waiting for code, their tickets
    struct SPendingTest {
        std::uint64_t m_nTicket;
        SJitValueTestFn* m_pSlot;
        bool* m_pPending;
    };
    std::unordered_map<CScriptObject*, SPendingTest> m_JitPendingTests;  ///< value tests waiting for code
    std::uint64_t m_nJitTicket = 0;

    CNetworkTrailStore m_Trail;
    int m_nTrailDepth = 0;         ///< open levels
    int m_nTrailBrokenDepth = 0;   ///< the open levels up to this one cannot be taken back from the trail
    bool m_bTrailFilled = false;   ///< the trail filled up since the outermost level opened
};
