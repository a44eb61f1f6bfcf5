#pragma once
// Nodes for the rules about buildings. CSIntegerHodinyBudovaFilter counts, per
// period, the placements of an area's lessons whose rooms lie in one building; it is
// fed by the cards' placement events, not by a source node. CSIntegerSiteChangesPerDay
// turns one such node per building into the number of building changes of each day.

#include <vector>

#include "core/CFastObList.h"
#include "engine/expressions/CSInteger.h"
#include "engine/expressions/CSIntegerPlacement.h"

class CPlochaAlgoritmus;

/// Per period: the counted placements (of the lessons given) with a room in the building.
class CSIntegerHodinyBudovaFilter : public CSIntegerH {
    DECLARE_DYNAMIC(CSIntegerHodinyBudovaFilter)
public:
    /// Over lesson helpers (objects implementing IHodinaPlacement; others are skipped):
    /// attaches to the generator, refines by each lesson's position partition and registers
    /// with every card of the lessons (placed cards are counted at once).
    CSIntegerHodinyBudovaFilter(CAlgoritmusBase* pAlgoritmus, const CFastObList& lessonHelpers, CObject* pBudova,
                                CFastObList* pOwner = nullptr);
    /// The same over lessons (CHodina), each resolved through the generator's lesson helper.
    CSIntegerHodinyBudovaFilter(CPlochaAlgoritmus* pAlgoritmus, const CFastObList& lessons, CObject* pBudova,
                                CFastObList* pOwner = nullptr);

    /// One of the card's present rooms lies in the node's building.
    bool IsInBuilding(const IKartaPlacement& karta) const;

    /// Code 1 counts the sending card's placement when it is in the building (a card
    /// already counted is counted afresh); code 2 withdraws what was counted for it; 17
    /// joins the sender's partition.
    void HandleEvent(int nCode, CObject* pSender) override;
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;

    CFastObList m_lstHodiny;  ///< the lessons (or lesson helpers) it was built for (not owned)
    CObject* m_pBudova;       ///< the building's solver helper

    struct SActive {
        IKartaPlacement* m_pKarta;
        SKartaPlacement m_placement;
    };
    /// The counted placements, in the order they were made.
    const std::vector<SActive>& GetActive() const { return m_active; }

private:
    void Register(IHodinaPlacement* pHelper);
    /// Counts the card's present placement when it is in the building (withdrawing first).
    void Count(IKartaPlacement* pKarta);
    void Withdraw(IKartaPlacement* pKarta);
    std::vector<SActive> m_active;
};

/// Per day: the building changes, from one occupancy node per building. A change of building
/// between occupied periods counts 1 (free periods keep the building); a period in n
/// buildings at once counts n + 1 and breaks the chain.
class CSIntegerSiteChangesPerDay : public CSIntegerD {
    DECLARE_DYNAMIC(CSIntegerSiteChangesPerDay)
public:
    explicit CSIntegerSiteChangesPerDay(CFastObList* pOwner = nullptr);

    /// Puts the building node at the head of the source list, refines the partition by it
    /// and listens to it as a bool listener.
    void AddSource(CSInteger* pBudovaNode);

    /// The building at a position: 0 none, the source's number (from 1, in list order) when
    /// exactly one source is above 0, minus the count when several are.
    int SiteAt(int nPosition) const;
    /// The building changes of the day of a position.
    int ComputeDay(int nPosition) const;

    void HandleEvent(int nCode, CObject* pSender) override { JoinOnSourceEvent(nCode, pSender); }
    void OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) override;
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;
    void GetSources(CFastObList& list) const override;

    CFastObList m_lstSources;  ///< the building nodes (not owned)

private:
    void RecomputeDay(int nPosition);
    void ProposeRunMoves(int nDayStart, int nFrom, int nTo, CFastObList& moves);
};
