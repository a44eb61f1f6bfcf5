#pragma once
// CAlgoritmusBase: what the expression network needs of the generator it is
// attached to: the partition pool of the generator's school year and the
// compilation settings. The generator (CAlgoritmus) derives from it.

#include <cstddef>
#include <vector>

class CSIEkvivalenciaPool;
class CSInteger;

/// Entry of a node's compiled change step: (class index, delta); calling it has exactly
/// the effect of the node's interpreted change step with the same arguments.
using SJitChangeFn = void (*)(int nIndex, int nDelta);
/// Entry of a compiled placement test: (term mask, week mask, day mask, first period) gives
/// what the interpreted test gives for the same placement.
using SJitPlacementFn = int (*)(int nTermMask, int nWeekMask, int nDayMask, int nFirstPeriod);

/// Entry of a compiled test of one value of a variable (a penalty test): what the
/// interpreted test answers for the value.
using SJitValueTestFn = int (*)(int nValue);

class CParameterBase;
class CPlocha;
class CScriptObject;
class CSJitEmitter;
struct SJitVar;

/// The body of a compiled value test: emits, into the emitter, the code that leaves the
/// answer for the value in the result variable (set to 0 before the body).
class CSJitValueTestBody {
public:
    virtual ~CSJitValueTestBody() = default;
    virtual void Emit(CSJitEmitter& cc, SJitVar value, SJitVar result) = 0;
};

/// The run-time code generator of change steps. The generator installs one; without it
/// nodes stay interpreted.
class CSJitCompiler {
public:
    virtual ~CSJitCompiler() = default;
    /// Builds the node's compiled change step; null when it cannot.
    virtual SJitChangeFn Compile(CSInteger& node) = 0;
    /// Builds an area's placement test for a variable; null when it cannot (the base).
    virtual SJitPlacementFn CompilePlacementTest(CPlocha&, CParameterBase&) { return nullptr; }
    /// Builds a value test whose code the body emits, with the root as the owner of the code's
    /// contents (released through the root's FreeJit); null when it cannot (the base).
    virtual SJitValueTestFn CompileValueTest(CScriptObject&, const void* /*pAnchor*/, CSJitValueTestBody&) {
        return nullptr;
    }
    /// Releases a function made by Compile (or, cast, by CompilePlacementTest or CompileValueTest).
    virtual void Release(SJitChangeFn pCode) = 0;
    /// Bytes of code memory in use (shared by the whole process).
    virtual std::size_t GetAllocatedSize() const = 0;
};

/// One entry of the network's trail: a value cell (or a cell of a node's own state) and
/// what it held before a change.
struct SNetworkTrailEntry {
    int* m_pCell;
    int m_nOld;
};

class CAlgoritmusBase {
public:
    /// Compilation is allowed only while the code memory in use is below this (512 MiB).
    static constexpr std::size_t kJitMemoryLimit = 0x20000000;

    explicit CAlgoritmusBase(CSIEkvivalenciaPool* pPool = nullptr) : m_pEkvivalenciaPool(pPool) {}
    virtual ~CAlgoritmusBase() = default;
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
    int m_nJit = 1;                                ///< "jit": 1 compile, 0 never
    /// A variable whose collisions the kick-out search ranks is compiled (value nodes and
    /// penalty test) at its this-many-th ranking: compiling earlier costs more than it saves
    /// on runs of a few seconds, where most variables are ranked a few dozen times only.
    int m_nEngine_JitRankCount = 512;
    int m_nengine_simple_puxvrh = 0;               ///< 1: the same timetable in every week and term
    CSJitCompiler* m_pJitCompiler = nullptr;       ///< not owned; null = interpreted only

    // --- the trail: a trial change taken back by restoring the cells it changed ------------
    /// Starts recording every value change (cell, old value) into the trail; the trail is
    /// emptied first. While nothing records, top and end are both null.
    void BeginTrail() {
        if (m_Trail.empty()) m_Trail.resize(kTrailInitialEntries);
        m_pTrailTop = m_Trail.data();
        m_pTrailEnd = m_Trail.data() + m_Trail.size();
        m_bTrailBroken = false;
    }
    /// Stops recording. True when the trail holds every change since BeginTrail (it did not
    /// fill up and no node was rebound to another partition); then RestoreTrail may take the
    /// changes back. A full trail grows for the next time.
    bool EndTrail() {
        const bool bFull = m_pTrailTop == m_pTrailEnd;
        m_nTrailCount = static_cast<std::size_t>(m_pTrailTop - m_Trail.data());
        m_pTrailTop = m_pTrailEnd = nullptr;
        if (bFull && m_Trail.size() < kTrailMaxEntries) m_Trail.resize(m_Trail.size() * 2);
        return !bFull && !m_bTrailBroken;
    }
    /// Puts back every recorded cell, the latest first: the values are as they were at
    /// BeginTrail. Only after an EndTrail that answered true.
    void RestoreTrail() {
        for (std::size_t i = m_nTrailCount; i-- > 0;) *m_Trail[i].m_pCell = m_Trail[i].m_nOld;
        m_nTrailCount = 0;
    }
    /// Records a cell before it changes; false while not recording or when the trail is full.
    bool RecordTrail(int* pCell, int nOld) {
        if (m_pTrailTop == m_pTrailEnd) return false;
        *m_pTrailTop++ = SNetworkTrailEntry{pCell, nOld};
        return true;
    }
    /// A node's cells moved (a rebinding): what the trail holds can no longer be put back.
    void BreakTrail() {
        if (m_pTrailTop) m_bTrailBroken = true;
    }
    bool IsTrailRecording() const { return m_pTrailTop != nullptr; }

    static constexpr std::size_t kTrailInitialEntries = std::size_t{1} << 14;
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
    std::vector<SNetworkTrailEntry> m_Trail;
    std::size_t m_nTrailCount = 0;
    bool m_bTrailBroken = false;
};
