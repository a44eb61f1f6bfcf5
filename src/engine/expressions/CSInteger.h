#pragma once
// CSInteger: an expression node. It holds one 32-bit integer per class of its
// partition of the school year's positions at one level (STyp), knows the nodes it
// is computed from and the objects that listen to it, and passes every change of a
// value on to its listeners at once, as a delta.
//
// Node kinds derive from CSInteger and differ only in the common protocol: their
// change step is OnSourceChanged (one virtual operation per kind), which computes
// the affected classes and ends in ApplyChange, the only way a value changes.
// ApplyChange hands a node over to compiled code once it is hot.

#include <atomic>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CFastObList.h"
#include "engine/expressions/CAlgoritmusBase.h"
#include "engine/expressions/CRieseniePostupneSI.h"
#include "engine/expressions/CSIEkvivalencia.h"
#include "engine/expressions/CScriptObject.h"
#include "engine/expressions/SINodeNameParts.h"

class CRok;
class CVolno;
struct SDumpLinks;

/// A pointer list that takes its storage with its first entry: nearly every node of a large
/// school's network has no bool listener, and an empty list kept in the node cost it 72 bytes.
class CSILazyListenerList {
public:
    int GetCount() const { return m_pList ? m_pList->GetCount() : 0; }
    bool IsEmpty() const { return !m_pList || m_pList->IsEmpty(); }
    CObject* GetAt(int i) const { return m_pList->GetAt(i); }
    void Add(CObject* p) {
        if (!m_pList) m_pList = std::make_unique<CFastObList>();
        m_pList->Add(p);
    }
    bool RemoveFast(const CObject* p) { return m_pList && m_pList->RemoveFast(p); }
    CObject* const* begin() const { return m_pList ? m_pList->begin() : nullptr; }
    CObject* const* end() const { return m_pList ? m_pList->end() : nullptr; }

private:
    std::unique_ptr<CFastObList> m_pList;
};

/// A node's name, kept off the node (one word; 0 while empty): most nodes of a network are
/// intermediate and unnamed, and a string in each node cost it 32 bytes. A name a helper gives
/// is kept as its parts (SSINodeNameParts, owned by the helper, which outlives its nodes' use):
/// its text is only read by developer texts and logs, and composing it for each of some 20 000
/// nodes of a large school cost two allocations a node.
class CSINodeName {
public:
    CSINodeName() = default;
    ~CSINodeName() { Reset(); }
    CSINodeName(const CSINodeName& other) { *this = other; }
    CSINodeName& operator=(const CSINodeName& other) {
        if (this != &other) *this = other.str();
        return *this;
    }
    CSINodeName& operator=(std::string sName) {
        if (std::string* pOwn = Owned()) {
            if (!sName.empty()) {
                *pOwn = std::move(sName);
                return *this;
            }
        }
        Reset();
        if (!sName.empty()) m_nBits = reinterpret_cast<std::uintptr_t>(new std::string(std::move(sName)));
        return *this;
    }
    /// The name "first <- second" of parts that stay where they are while it is read.
    void SetParts(const SSINodeNameParts* pParts) {
        Reset();
        m_nBits = reinterpret_cast<std::uintptr_t>(pParts) | kPartsBit;
    }
    bool empty() const { return m_nBits == 0; }
    std::string str() const {
        if (const std::string* pOwn = Owned()) return *pOwn;
        if (m_nBits == 0) return {};
        const auto* pParts = reinterpret_cast<const SSINodeNameParts*>(m_nBits & ~kPartsBit);
        std::string text;
        text.reserve(pParts->m_pFirst->size() + 4 + pParts->m_pSecond->size());
        text.append(*pParts->m_pFirst).append(" <- ").append(*pParts->m_pSecond);
        return text;
    }
    operator std::string() const { return str(); }
    friend std::string operator+(const std::string& a, const CSINodeName& b) { return a + b.str(); }
    friend std::string operator+(const char* a, const CSINodeName& b) { return a + b.str(); }
    friend std::string operator+(const CSINodeName& a, const std::string& b) { return a.str() + b; }
    friend std::string operator+(const CSINodeName& a, const char* b) { return a.str() + b; }
    friend bool operator==(const CSINodeName& a, const std::string& b) { return a.str() == b; }
    friend bool operator==(const CSINodeName& a, const char* b) { return a.str() == b; }

private:
    static constexpr std::uintptr_t kPartsBit = 1;
    std::string* Owned() const {
        return m_nBits != 0 && (m_nBits & kPartsBit) == 0 ? reinterpret_cast<std::string*>(m_nBits) : nullptr;
    }
    void Reset() {
        delete Owned();
        m_nBits = 0;
    }
    std::uintptr_t m_nBits = 0;  ///< an owned std::string*, or SSINodeNameParts* | kPartsBit
};

/// Listener kinds of AddListener.
enum SIListenerKind : int {
    SIListenerBool = 0,  ///< receives +1 / -1 when a value crosses between below 1 and at least 1
    SIListenerInt = 1,   ///< receives every delta, 0 included
};

/// The empty-selection values of the day scans.
inline constexpr int kSIEmptyMax = -1000000;
inline constexpr int kSIEmptyMin = 1000000;

/// Counts the rebindings of nodes to partitions (SetEkvivalencia, every network and thread).
/// What a node keeps of its sources' partitions (their translation rows) holds while the
/// count stands still.
inline std::atomic<std::uint64_t> g_nSIRebindings{1};

class CSInteger : public CScriptObject {
    DECLARE_DYNAMIC(CSInteger)
public:
    /// An unbound node of a level; with an owner list the node is appended to it (the list
    /// owns and deletes it).
    explicit CSInteger(int nSTyp, CFastObList* pOwner = nullptr);
    ~CSInteger() override;

    // --- the change step ---------------------------------------------------------------
    /// Changes the value of class nIndex by nDelta and tells the listeners: bool listeners
    /// on crossings between < 1 and >= 1, then every int listener (also for a delta of 0).
    inline void ApplyChange(int nIndex, int nDelta);
    /// Steps 3-5 of the change step without the compiled-code hand-over; compiled code of the
    /// node has exactly this effect. While the generator records its trail the cell's old
    /// value is written there first (compiled code does the same).
    inline void ApplyChangeInterpreted(int nIndex, int nDelta);

    // --- wiring --------------------------------------------------------------------------
    /// Makes pListener a listener (SIListenerBool or SIListenerInt) and replays the current
    /// values to it. No duplicate check: adding twice delivers every change twice.
    void AddListener(int nKind, CScriptObject* pListener);
    /// Removes every occurrence of the listener from both lists; its accumulated
    /// contributions are not withdrawn.
    void RemoveListener(CScriptObject* pListener);
    /// RemoveListener(this) on every source GetSources reports.
    void DetachFromSources();

    // --- partitions -------------------------------------------------------------------
    /// Rebinds the node to a partition: every new class takes the old value of its first position.
    void SetEkvivalencia(CSIEkvivalencia* pPartition);
    /// Rebinds to the combination of the present partition with the given one projected to
    /// the node's level (binding to that partition's pool first when unbound).
    void JoinEkvivalencia(CSIEkvivalencia* pPartition);
    void JoinEkvivalenciaOf(const CSInteger* pOther);
    /// The shared HandleEvent body of the aggregate kinds: joins the sender's partition on
    /// code 17 and ignores every other code.
    void JoinOnSourceEvent(int nCode, CObject* pSender);
    /// Sets the level of the second view (-1 none) and refreshes it.
    void SetSecondSTyp(int nSecondSTyp);
    /// Refreshes the second view of the node at m_nSecondSTyp.
    void UpdateSecondEkvivalencia();
    /// Rebinds the node to the coarsest combination of level partitions on which its values
    /// vary, when that has fewer classes.
    void ShrinkEkvivalencia();

    // --- values -------------------------------------------------------------------------
    bool IsBound() const { return m_pEkvivalencia != nullptr; }
    int GetSTyp() const { return m_nSTyp; }
    CSIEkvivalenciaPool* GetPool() const { return m_pPool; }
    CSIEkvivalencia* GetEkvivalencia() const { return m_pEkvivalencia; }
    int GetClassCount() const { return m_pEkvivalencia ? m_pEkvivalencia->GetClassCount() : 0; }
    /// The class of a position (the node must be bound).
    int GetClassOf(int nPosition) const { return m_pClassTable[static_cast<std::size_t>(nPosition)]; }
    int GetFirstPosition(int nClass) const { return m_pEkvivalencia->GetFirstPosition(nClass); }
    int GetClassValue(int nClass) const { return m_pValues[static_cast<std::size_t>(nClass)]; }
    /// The value at a position; 0 for an unbound node.
    int GetValue(int nPosition) const {
        return m_pClassTable ? m_pValues[static_cast<std::size_t>(m_pClassTable[static_cast<std::size_t>(nPosition)])] : 0;
    }
    /// True while the generator's network is frozen (an undo from the trail): the entry points
    /// of the change step from outside the network (SetClassValue, AddValuesOf, AddOverDays,
    /// AddOverPlacement) then change nothing.
    bool IsFrozen() const { return m_pAlgoritmus && m_pAlgoritmus->m_bNetworkFrozen; }
    /// Sets one class through the change step (nothing when the value is already there).
    /// Inline: most calls of the recomputing kinds (thresholds, filters, edges, sequences)
    /// find the value already there, and that answer then costs no call.
    inline void SetClassValue(int nClass, int nValue);
    /// Sets the class of a position through the change step.
    void SetValue(int nPosition, int nValue) { SetClassValue(GetClassOf(nPosition), nValue); }

    // bulk updates: differences are applied class by class through the change step
    void SetAllValues(int nValue);
    /// Makes every position's value equal to the other node's (joining its partition when
    /// both share a pool).
    void AssignFrom(const CSInteger* pOther);
    /// AssignFrom for nodes of one pool, without the pool test.
    void CopyValuesFrom(const CSInteger* pOther);
    /// Every class whose first position has the other node's value >= 1 becomes 1.
    void SetOneWhere(const CSInteger* pOther);
    /// Adds the other node's value (at each class's first position) to every class.
    void AddValuesOf(const CSInteger* pOther);
    void AddValuesFrom(const CSInteger* pOther) { AddValuesOf(pOther); }
    /// Adds a delta once to every class met at the selected terms, weeks, days and periods.
    void AddOverDays(int nTermMask, int nWeekMask, int nDayMask, int nFirstPeriod, int nPeriodCount, int nDelta);
    void AddRange(int nTermMask, int nWeekMask, int nDayMask, int nFirstPeriod, int nPeriodCount, int nDelta) {
        AddOverDays(nTermMask, nWeekMask, nDayMask, nFirstPeriod, nPeriodCount, nDelta);
    }
    /// 1 at every coordinate of the node's level whose bit (c mod 32) is set in the mask.
    void SetMaskValues(CSIEkvivalenciaPool* pPool, int nIgnored, int nMask);
    /// The grid's cell value at every position.
    void SetFromVolno(CVolno* pVolno);
    /// Attaches to the generator, then 1 where the grid's cell value lies in nLow..nHigh.
    void SetFromVolnoRange(CAlgoritmusBase* pAlgoritmus, CVolno* pVolno, int nLow, int nHigh);

    // queries
    int GetMaxValue() const;
    int GetMinValue() const;
    /// The smallest value above 0; 0 when none is above 0.
    int GetMinPositiveValue() const;
    /// The largest value over the selected terms, weeks, days and periods first..first+count-1
    /// (at least the first); -1000000 when nothing is selected.
    int GetMaxOverDays(int nTermMask, int nWeekMask, int nDayMask, int nFirstPeriod, int nPeriodCount) const;
    /// The smallest such value; 1000000 when nothing is selected.
    int GetMinOverDays(int nTermMask, int nWeekMask, int nDayMask, int nFirstPeriod, int nPeriodCount) const;
    /// The largest value of one day of the year (term, week and day together) over the periods.
    int GetMaxInDay(int nDay, int nFirstPeriod, int nPeriodCount) const;
    /// Equal values at every position.
    bool HasSameValues(const CSInteger* pOther) const;
    /// In every week of the term, each day's pattern of positive values equals day 0's.
    bool HasSameDayPattern(int nTerm, const CRok* pRok) const;
    bool HasSameDayPatternInWeek(int nTerm, int nWeek, const CRok* pRok) const;

    // --- generator moves ------------------------------------------------------------------
    /// The common first step of GetRiesenia: true when the request is satisfied (nothing
    /// proposed) or a step-wise move was proposed; false when the value is one step away.
    bool ProposeStepMove(const SRiesenieRequest& request, CFastObList& moves);
    /// ProposeStepMove's answer without its move: true when the request is met or more than
    /// one step away (a step-wise move, never direct), false when one step away.
    bool StepMoveEnds(const SRiesenieRequest& request) const;

    // --- compiled code ------------------------------------------------------------------
    /// Builds and installs the compiled change step through the generator's compiler.
    bool CompileJit();
    /// Emits the node's change step of class index by delta with its listeners (inlined
    /// while fewer than the generator's listener limit, else called).
    void EmitJitChangeBody(CScriptObject* pRoot, CSJitEmitter& cc, SJitVar index, SJitVar delta);
    /// Emits the change step for every class of this node that a change of class index of a
    /// source (partition at a level, its slot) reaches; index and delta stay unchanged.
    void EmitJitTranslatedChange(CScriptObject* pRoot, CSJitEmitter& cc, CSInteger* pSource, SJitVar index, SJitVar delta);
    /// Emits body(class) for every class of this node that a change of class index of the
    /// source reaches (the class itself when both share a slot, else the translation row).
    void EmitJitForEachMappedClass(CSJitEmitter& cc, CSInteger* pSource, SJitVar index,
                                   const std::function<void(SJitVar nClass)>& body);
    /// Emits the loads of the node's value at a position. The root's code then reads this
    /// node's cells, so the node joins its contents (a rebinding frees that code).
    void EmitJitLoadValue(CScriptObject* pRoot, CSJitEmitter& cc, SJitVar position, SJitVar out);
    /// Emits: set the value at a position through the change step (nothing when equal).
    void EmitJitSetValue(CScriptObject* pRoot, CSJitEmitter& cc, SJitVar position, SJitVar value);
    /// Emits: set the value of a class through the change step (nothing when equal).
    void EmitJitSetClassValue(CScriptObject* pRoot, CSJitEmitter& cc, SJitVar nClass, SJitVar value);
    /// Emits the day scan of GetMaxOverDays (bMax) or GetMinOverDays into result: the node's
    /// values over the selected terms, weeks and days and the periods first..first+count-1
    /// inside the day, from the same empty values. With "m_nengine_simple_puxvrh" only the
    /// lowest selected day of term 0, week 0 is read (every week and term are alike then).
    void EmitJitMinMaxOverDays(CScriptObject* pRoot, CSJitEmitter& cc, SJitVar termMask, SJitVar weekMask, SJitVar dayMask,
                               SJitVar firstPeriod, int nPeriodCount, SJitVar result, bool bMax);
    /// True when the root's code already holds this node's step: the node must be called.
    bool IsJitInlinedInto(const CScriptObject* pRoot) const { return m_JitDependents.Contains(pRoot); }
    void EmitJitCall(CScriptObject* pRoot, CSJitEmitter& cc, CSInteger* pSource, SJitVar index, SJitVar delta) override;

    // --- developer texts --------------------------------------------------------------------
    /// The node's sources, looking through unnamed intermediate nodes (which stay in the list).
    void CollectNamedSources(CFastObList& list) const;
    /// The node's listeners, looking through unnamed intermediate nodes.
    void CollectNamedListeners(CFastObList& list) const;

    // --- virtual protocol ---------------------------------------------------------------
    std::string ToString() const override;
    void Prepare() override;
    void SetAlgoritmus(CAlgoritmusBase* pAlgoritmus) override;
    void BindPool(CSIEkvivalenciaPool* pPool) override;
    std::string GetDebugName() const override;
    void FreeJit() override;
    std::string GetScriptName() const override { return m_sName; }
    /// Sets the kind's flags (m_bNeverNegative ...) once the sources are prepared.
    virtual void Finalize();
    /// Appends moves that would bring the value at the request's position to the target.
    virtual void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves);
    /// The variables of the direct moves (a variable's new value) that GetRiesenia(request)
    /// would append to the list itself, not inside a compound nor behind an indirect move,
    /// appended to out (repeats included): what the kick-out probe reads of a collision's
    /// moves at their first level. The default builds the moves and reads them; the kinds on
    /// the probe's common paths answer without building any. A kind that overrides
    /// GetRiesenia overrides this too, or its base's answer is wrong for it.
    virtual void CollectDirectTargets(const SRiesenieRequest& request, std::vector<CObject*>& out);
    /// Appends every source once (not when already in the list).
    virtual void GetSources(CFastObList& list) const;
    /// The node's entry in the generator's developer data browser.
    virtual void DumpLinks(SDumpLinks& request);

    // --- fields: the ones of the change step first, close together --------------------------
    SJitChangeFn m_pJitCode = nullptr;          ///< compiled change step; null while interpreted
    int* m_pValues = nullptr;                   ///< one value per class (owned); null until bound
    /// The partition's class of every position (its class table), null until bound: a value
    /// is read from here and m_pValues, both beside the change step's fields.
    const int* m_pClassTable = nullptr;
    CSIEkvivalencia* m_pEkvivalencia = nullptr; ///< owned by the pool
    CSIEkvivalenciaPool* m_pPool = nullptr;
    CAlgoritmusBase* m_pAlgoritmus = nullptr;   ///< the generator the node is attached to
    /// The entries of m_IntListeners and their count, the count of m_BoolListeners, the values
    /// every int listener is quiet at (from the low one, the span's count of them; span 0: none),
    /// and the bool listeners' count plus 1 with such values (then the change step goes out of
    /// line), kept here so that the change step reads no list object (AddListener and
    /// RemoveListener, the only ones that change the lists, keep them).
    CObject* const* m_pIntListenerData = nullptr;
    int m_nIntListenerCount = 0;
    int m_nBoolListenerCount = 0;
    std::uint32_t m_nListenersQuietLow = 0;
    std::uint32_t m_nListenersQuietSpan = 0;
    int m_nLoopListenerCount = 0;
    int m_nChangeCount = 0;                     ///< interpreted changes since the last compilation or release
    const int m_nSTyp;                          ///< level 0..4, fixed at construction
    int m_nSlot = -1;                           ///< slot of (partition, level) in the pool
    bool m_bNegativeSources = false;            ///< a sum: some sources count negatively
    /// The node's code is being made on the compiling thread (its walk recorded, its contents
    /// kept); it runs interpreted until the code is installed (CAlgoritmusBase::InstallFinishedJit).
    bool m_bJitPending = false;
    // Two cold fields in the bytes before the small values (the node 240 bytes, not 248).
    std::int8_t m_nSecondSTyp = -1;             ///< level of the second partition; -1 none
    bool m_bConst = false;                      ///< values never change through generator moves

private:
    static constexpr int kSmallValues = 4;
    /// The values of a partition of at most kSmallValues classes (m_pValues points here), kept
    /// next to the fields of the change step.
    int m_aSmallValues[kSmallValues] = {};

public:
    /// Listeners of kind 1 (not owned); one inline, as most nodes have (16 bytes, not a 48-byte list).
    CScriptLinks m_IntListeners;
    CSILazyListenerList m_BoolListeners;        ///< listeners of kind 0 (not owned)
    CScriptLinks m_Sources;                     ///< one entry per AddListener made on a source with this node
    CSIEkvivalencia* m_pSecondEkvivalencia = nullptr;
    int m_nSecondSlot = -1;
    bool m_bPrepared = false;                   ///< Prepare ran since the last structural change
    bool m_bNeverNegative = false;
    bool m_bZeroedByOneMove = false;            ///< one direct generator move brings the value to 0
    CSINodeName m_sName;                        ///< empty for intermediate nodes

private:
    /// SetClassValue's change, out of line: the inline part stays small at every caller.
    void ApplyClassValueChange(int nClass, int nDelta);
    bool CompileForChange();
    /// The change step once the change count reached the compile count: compiles the node
    /// when the switches say so, then runs the change (compiled or interpreted).
    void ApplyChangeAtCompileCount(int nIndex, int nDelta);
    /// The listeners' part of the interpreted change step (the value changed from nOld to
    /// nNew): bool listeners on a crossing between below 1 and at least 1, then every int
    /// listener, unless the quiet range of all of them holds both values.
    void PassChangeOn(int nIndex, int nDelta, int nOld, int nNew);
    /// PassChangeOn for a change that crosses the bool listeners' line: each of them is told of
    /// the crossing (+1 up to at least 1, -1 down below it), then the int listeners.
    [[gnu::noinline]] void PassCrossingAndChangeOn(int nIndex, int nDelta, int nOld, int nNew);
    /// The int listeners' part: every one told of the change.
    [[gnu::noinline]] void PassIntChangeOn(int nIndex, int nDelta);
    /// Whether the values every int listener is quiet at hold both nOld and nNew: then none of
    /// them would read a difference.
    bool AreIntListenersQuietFor(int nOld, int nNew) const {
        return m_nListenersQuietSpan != 0 &&
               static_cast<std::uint32_t>(nOld) - m_nListenersQuietLow < m_nListenersQuietSpan &&
               static_cast<std::uint32_t>(nNew) - m_nListenersQuietLow < m_nListenersQuietSpan;
    }
    /// Refreshes the listener fields of the change step from the two lists.
    void SyncListenerFields();
    /// No listener yet, on the year's one class, value 0 (a node as made).
    bool IsFreshZeroNode() const;
    /// Whether a cell of the grid at a position of the node's full level lies in nLow..nHigh
    /// (true also where that level has a single class).
    bool AnyVolnoCellInRange(CVolno* pVolno, int nLow, int nHigh) const;
    /// Joins like AssignFrom: bind to the other's pool when unbound, join when pools agree.
    void JoinForCopy(const CSInteger* pOther, bool bTestPool);
    /// The combination of the present partition with the full partition projected to the level.
    void RefineToFullLevel();
    /// Scans the selected positions of a day scan.
    template <class F>
    void ForEachDayScanPosition(int nTermMask, int nWeekMask, int nDayMask, int nFirstPeriod, int nPeriodCount, F&& f) const;
};

/// Plain value holders at a fixed level.
class CSIntegerW : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerW)
public:
    explicit CSIntegerW(CFastObList* pOwner = nullptr) : CSInteger(STypW, pOwner) {}
};
class CSIntegerD : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerD)
public:
    explicit CSIntegerD(CFastObList* pOwner = nullptr) : CSInteger(STypD, pOwner) {}
};
class CSIntegerH : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerH)
public:
    explicit CSIntegerH(CFastObList* pOwner = nullptr) : CSInteger(STypH, pOwner) {}
};

inline void CSInteger::ApplyChange(int nIndex, int nDelta) {
    // Every call below is the step's last act (a jump, no frame kept): the common change, an
    // interpreted node with one int listener, reaches the listener without saving a register.
    if (m_pJitCode) {
        m_pJitCode(nIndex, nDelta);
        return;
    }
    m_nChangeCount += m_nChangeCount != INT_MAX;
    // The count is compared first: below it (nearly every change) the switches are not read.
    if (m_pAlgoritmus && m_nChangeCount >= m_pAlgoritmus->m_nEngine_JitCompileCount) {
        ApplyChangeAtCompileCount(nIndex, nDelta);
        return;
    }
    ApplyChangeInterpreted(nIndex, nDelta);
}

inline void CSInteger::SetClassValue(int nClass, int nValue) {
    if (IsFrozen()) return;
    const int d = static_cast<int>(static_cast<std::uint32_t>(nValue) -
                                   static_cast<std::uint32_t>(m_pValues[static_cast<std::size_t>(nClass)]));
    if (d != 0) ApplyClassValueChange(nClass, d);
}

inline void CSInteger::ApplyChangeInterpreted(int nIndex, int nDelta) {
    int& nCell = m_pValues[static_cast<std::size_t>(nIndex)];
    const int nOld = nCell;
    // The reverse change the trail saves counts toward the node's compilation, as it did
    // when an undo propagated it.
    if (m_pAlgoritmus && m_pAlgoritmus->RecordTrail(&nCell, nOld)) m_nChangeCount += m_nChangeCount != INT_MAX;
    // Values wrap like the machine's integers: the network does not check for overflow.
    const int nNew = static_cast<int>(static_cast<std::uint32_t>(nOld) + static_cast<std::uint32_t>(nDelta));
    nCell = nNew;
    if (m_nLoopListenerCount == 0) {
        if (m_nIntListenerCount == 1) {
            static_cast<CScriptObject*>(m_pIntListenerData[0])->OnSourceChanged(this, nIndex, nDelta);
            return;
        }
        if (m_nIntListenerCount != 0) PassIntChangeOn(nIndex, nDelta);
        return;
    }
    PassChangeOn(nIndex, nDelta, nOld, nNew);
}
