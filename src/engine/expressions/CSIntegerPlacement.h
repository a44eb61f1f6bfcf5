#pragma once
// Where the cards of a lesson are placed, as the network sees it.
//
// The solver model tells the network of placements through events: a card's solver
// object sends HandleEvent code 1 (placed) and code 2 (taken away) to the nodes in its
// list of placement listeners, with itself as the sender. What the placement nodes
// read of the card and of its lesson is declared here as two interfaces that the
// solver objects implement next to their own bases (IKartaPlacement, IHodinaPlacement).
//
// CSIntegerHodinaPos2 is the period-level node of one lesson's placements (all of its
// periods, only locked ones, or only first or last periods). CRiesenieParameter is the
// move that unassigns a decision variable; like the other moves of the network it is a
// plain pooled object here and the generator search gives it apply and undo.

#include <cstddef>
#include <vector>

#include "core/CFastObList.h"
#include "engine/expressions/CRiesenie.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSInteger.h"

class IHodinaPlacement;
class CParameterNetworkBase;

/// A card's placement: the positions it covers. Read from the card when it is placed and
/// kept by the nodes that count it, so that taking it away withdraws exactly what was added.
struct SKartaPlacement {
    int m_nFirstPeriod = 0;  ///< first period of the day
    int m_nExtent = 0;       ///< periods after the first (length - 1)
    int m_nDayMask = 0;      ///< days of the week
    int m_nWeekMask = 0;     ///< weeks of the term
    int m_nTermMask = 0;     ///< the lesson's terms; 0 = every term
    int m_nDayNumber = -1;   ///< lessons of kinds 100 and 101: the day of the year (term, week, day)
    int m_nLessonKind = 0;   ///< the lesson helper's kind code
};

/// A lesson's term mask that covers no term: the lesson has not chosen its term yet (a bit
/// above every term a year can have). Nodes that count what a lesson may still bring treat
/// it like 0 (every term).
inline constexpr int kHodinaPlacementNoTerm = static_cast<int>(0x80000000u);

/// Lesson kinds that place by an absolute day number instead of masks.
inline constexpr int kHodinaKindDayPosition = 100;  ///< one position: day number × H + first period
inline constexpr int kHodinaKindDayPeriods = 101;   ///< the periods first .. first + extent of that day

/// What the placement nodes need of a card's solver object.
class IKartaPlacement {
public:
    virtual ~IKartaPlacement() = default;

    /// The solver object of the card's lesson.
    virtual IHodinaPlacement* GetHodinaPlacement() const = 0;
    virtual bool IsPlaced() const = 0;
    /// The present placement (meaningful while placed).
    virtual SKartaPlacement GetPlacement() const = 0;
    /// Rooms of the present placement.
    virtual int GetRoomCount() const = 0;
    /// The building helper of a room of the placement; null when the room has none.
    virtual CObject* GetRoomBuilding(int nRoom) const = 0;
    /// The room variable of a room slot; null when none.
    virtual CObject* GetRoomParameter(int nRoom) const = 0;
    virtual bool IsRoomParameterLocked(int nRoom) const = 0;
    /// The card's position variable.
    virtual CObject* GetPositionParameter() const = 0;
    /// Any of the position variable's three lock flags is set.
    virtual bool IsPositionLocked() const = 0;
    /// Registers a node for placement events and resets the card's cached index. The card
    /// may send code 1 at once when placed; the nodes count a card once however often told.
    virtual void AddPlacementListener(CScriptObject* pNode) = 0;
    /// Registers a node that also depends on the card's rooms: besides the placement events it
    /// hears code 2 before and code 1 after a room change of the placed card.
    virtual void AddRoomListener(CScriptObject* pNode) { AddPlacementListener(pNode); }
};

/// What the placement nodes need of a lesson's solver object.
class IHodinaPlacement {
public:
    virtual ~IHodinaPlacement() = default;

    /// The generator the lesson belongs to.
    virtual CAlgoritmusBase* GetPlacementAlgoritmus() const = 0;
    /// The lesson's position partition; null when it has none (the nodes then start from
    /// the generator's pool and refine as placements need).
    virtual CSIEkvivalencia* GetPositionPartition() const = 0;
    virtual int GetCardCount() const = 0;
    virtual IKartaPlacement* GetCard(int i) const = 0;
    /// The lesson-level variable; null for most lessons.
    virtual CObject* GetLessonParameter() const = 0;
    virtual bool IsLessonParameterLocked() const = 0;
    /// How many rooms the lesson may use.
    virtual int GetPossibleRoomCount() const = 0;
};

/// Calls f(position) for every position a placement covers in a mode: -1 its first period,
/// 0 all its periods, 1 its last period (any other mode covers nothing). Positions outside
/// the pool's space are skipped.
template <class F>
void ForEachPlacementPosition(const CSIEkvivalenciaPool& pool, const SKartaPlacement& placement, int nMode, F&& f);

/// Whether a placement covers a position in a mode (as ForEachPlacementPosition).
bool PlacementCovers(const CSIEkvivalenciaPool& pool, const SKartaPlacement& placement, int nMode, int nPosition);

/// Adds a delta once to every class of the node that holds a covered position. When a
/// class holds both covered and uncovered positions, the node's partition is refined first
/// (a partition of the lesson's positions never needs it).
void AddOverPlacement(CSInteger& node, const SKartaPlacement& placement, int nMode, int nDelta);

// --- parameter moves --------------------------------------------------------------------

/// A move that sets a decision variable to a value (the network always unassigns: -1).
/// From the calling thread's free list. Applying it on a locked variable changes nothing
/// and succeeds only when the variable already holds the value; otherwise an assigning
/// move holds the variable's move lock until it is undone.
class CRiesenieParameter : public CRieseniePriame {
    DECLARE_DYNAMIC(CRiesenieParameter)
public:
    CRiesenieParameter(CObject* pParameter, int nValue, IKartaPlacement* pKarta = nullptr)
        : m_pParameter(pParameter), m_nValue(nValue), m_pKarta(pKarta) {}
    ~CRiesenieParameter() override;
    CRiesenieParameter(const CRiesenieParameter&) = delete;
    CRiesenieParameter& operator=(const CRiesenieParameter&) = delete;

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p, std::size_t nSize);

    /// "Riesenie: Parameter na " + value text + " " + name + " Priorita:" + score.
    std::string ToString() const override;
    /// Another parameter move of the same variable and value.
    bool Equals(const CRiesenie& other) const override;
    /// ((value << 3) XOR variable number) << 8.
    int GetHash() const override;
    /// The variable's penalty for the value (its compiled form when it has one).
    int QuickCheck() override;
    /// The variable's answer whether its penalty for the value exceeds the budget.
    bool QuickCheckExceeds(int nBudget) override;
    bool DoApply(CBacktrack& search) override;
    void DoUndo(CBacktrack& search) override;

    CObject* m_pParameter;
    int m_nValue;
    IKartaPlacement* m_pKarta;  ///< the card when the variable is a card's position variable
    int m_nPrevious = -1;       ///< the variable's value before DoApply
    std::uint8_t m_bChanged = 0;     ///< DoApply changed the value (and pushed the variable)
    std::uint8_t m_bLockedHere = 0;  ///< DoApply set the variable's move lock
    /// What the variable is, found on the first quick check (the search asks it of every
    /// ranked move): 0 not known yet, 1 a generator variable, 2 another object.
    std::uint8_t m_nVariableKind = 0;
    CParameterNetworkBase* m_pApplied = nullptr;  ///< the variable DoApply set (DoUndo's)
};

/// A new unassigning move of the variable (from the thread's free list).
CRiesenieParameter* AllocRiesenieParameter(CObject* pParameter, IKartaPlacement* pKarta = nullptr);
/// Appends an unassigning move of the variable to the list.
void AddParameterRiesenie(CObject* pParameter, CFastObList& moves, IKartaPlacement* pKarta = nullptr);

// --- the lesson placement node ------------------------------------------------------------

/// Per period: how many of the lesson's counted placements cover it in the node's mode.
class CSIntegerHodinaPos2 : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerHodinaPos2)
public:
    /// Modes of m_nMode.
    enum { ModeFirst = -1, ModeAll = 0, ModeLast = 1 };

    /// Attached to the lesson's generator, bound to its position partition, registered with
    /// every card of the lesson (placed cards are counted at once).
    CSIntegerHodinaPos2(IHodinaPlacement* pHelper, bool bOnlyLocked, int nMode, CFastObList* pOwner = nullptr);

    /// Codes 1 and 2 from the lesson's cards; a rebinding of nothing else is heard.
    void HandleEvent(int nCode, CObject* pSender) override;
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;
    void CollectDirectTargets(const SRiesenieRequest& request, std::vector<CObject*>& out) override;

    /// The placement counted for a card; null when the card is not counted.
    const SKartaPlacement* FindCounted(const IKartaPlacement* pKarta) const;

    IHodinaPlacement* m_pHelper;
    bool m_bOnlyLocked;
    int m_nMode;

private:
    /// Counts the card's present placement (withdrawing what was counted for it before).
    void Count(IKartaPlacement* pKarta);
    /// Withdraws what was counted for the card.
    void Withdraw(IKartaPlacement* pKarta);

    struct SCounted {
        IKartaPlacement* m_pKarta;
        SKartaPlacement m_placement;
    };
    std::vector<SCounted> m_counted;  ///< in the order they were counted
};

// --- inline definitions -------------------------------------------------------------------

template <class F>
void ForEachPlacementPosition(const CSIEkvivalenciaPool& pool, const SKartaPlacement& placement, int nMode, F&& f) {
    if (nMode < -1 || nMode > 1) return;
    const int nH = pool.GetDim(STypH);
    const int nFirst = placement.m_nFirstPeriod;
    const int nLast = placement.m_nFirstPeriod + (placement.m_nExtent > 0 ? placement.m_nExtent : 0);
    const int nFrom = nMode == 1 ? nLast : nFirst;
    const int nTo = nMode == -1 ? nFirst : nLast;
    const bool bDayKind = placement.m_nLessonKind == kHodinaKindDayPosition || placement.m_nLessonKind == kHodinaKindDayPeriods;
    if (bDayKind) {
        const int nDays = pool.GetPositionCount() / (nH > 0 ? nH : 1);
        if (placement.m_nDayNumber < 0 || placement.m_nDayNumber >= nDays) return;
        const int nDayStart = placement.m_nDayNumber * nH;
        if (placement.m_nLessonKind == kHodinaKindDayPosition) {
            // One position whatever the extent.
            if (nFirst >= 0 && nFirst < nH) f(nDayStart + nFirst);
            return;
        }
        for (int h = nFrom < 0 ? 0 : nFrom; h <= nTo && h < nH; ++h) f(nDayStart + h);
        return;
    }
    const int nTermMask = placement.m_nTermMask == 0 ? -1 : placement.m_nTermMask;
    auto has = [](int nMask, int c) { return ((static_cast<unsigned>(nMask) >> (c & 31)) & 1u) != 0; };
    for (int t = 0; t < pool.GetDim(STypT); ++t) {
        if (!has(nTermMask, t)) continue;
        for (int w = 0; w < pool.GetDim(STypW); ++w) {
            if (!has(placement.m_nWeekMask, w)) continue;
            for (int d = 0; d < pool.GetDim(STypD); ++d) {
                if (!has(placement.m_nDayMask, d)) continue;
                for (int h = nFrom < 0 ? 0 : nFrom; h <= nTo && h < nH; ++h) f(pool.GetPosition(t, w, d, h));
            }
        }
    }
}
