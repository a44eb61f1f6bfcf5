#pragma once
// The lesson load and curriculum nodes: counts of lessons over whole weeks, terms or
// the year rather than single periods. How many of a lesson's periods can still come
// to a week, a three-way selection of the unplaced-card count, how often a period of
// the week is used over the year, how far parallel groups drift apart between
// separators, and whether one group gets ahead of another in the curriculum.

#include <vector>

#include "core/CFastObList.h"
#include "engine/expressions/CPositionServices.h"
#include "engine/expressions/CSInteger.h"

class CPlocha;
class CSIEkvivalenciaPool;

/// W or T: the lesson's cards that are in, or may still come to, the unit, times a factor.
class CSIntegerHodinaHodinFloat : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerHodinaHodinFloat)
public:
    /// Attached to the lesson's generator, on the lesson's partition and the level's base
    /// partition; listens to the lesson's term node and to its cards' placement events.
    CSIntegerHodinaHodinFloat(int nSTyp, CHodinaPlacementBase* pLesson, int nFactor, CFastObList* pOwner = nullptr);
    ~CSIntegerHodinaHodinFloat() override;

    /// The value at a position from the lesson's present state.
    int ComputeAt(int nPosition) const;
    /// Recomputes every class.
    void RecomputeAll();
    /// Codes 1 and 2 from the lesson's cards: recompute.
    void HandleEvent(int nCode, CObject* pSender) override;
    void OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) override;
    /// At-least requests: free the term variable or the cards placed in other weeks.
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;
    void GetSources(CFastObList& list) const override;
    /// The card is going away: its events stop.
    void ForgetKarta(CKartaPlacementBase* pKarta) { m_lstKarty.Remove(pKarta); }

    CHodinaPlacementBase* m_pHodinaHelper;
    int m_nFactor;
    CFastObList m_lstKarty;  ///< the cards the node is registered with (not owned)
    const CKartaPlacementBase* m_pLeaving = nullptr;  ///< a card being taken away (code 2)
};

/// At a position: m_pSelected when m_pSelect >= 1; else 0 when m_pBlock >= 1; else m_pOtherwise.
class CSIntegerVyberMaxNeumiestnenych : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerVyberMaxNeumiestnenych)
public:
    CSIntegerVyberMaxNeumiestnenych(int nSTyp, CSInteger* pSelect, CSInteger* pBlock, CSInteger* pOtherwise,
                                    CSInteger* pSelected, CFastObList* pOwner = nullptr);
    int ComputeAt(int nPosition) const;
    void HandleEvent(int nCode, CObject* pSender) override { JoinOnSourceEvent(nCode, pSender); }
    void OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) override;
    void EmitJitChange(CScriptObject* pRoot, CSJitEmitter& cc, CSInteger* pSource, SJitVar index, SJitVar delta) override;
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;
    void GetSources(CFastObList& list) const override;

    CSInteger* m_pSelect;
    CSInteger* m_pBlock;
    CSInteger* m_pOtherwise;
    CSInteger* m_pSelected;
};

/// The source's level: the number of weeks of the year in which the source is >= 1 at this
/// position of the week (every week shares the classes).
class CSIntegerStepSumBoolRok : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerStepSumBoolRok)
public:
    explicit CSIntegerStepSumBoolRok(CSInteger* pSource, CFastObList* pOwner = nullptr);
    int ComputeAt(int nPosition) const;
    void OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) override;
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;
    void GetSources(CFastObList& list) const override;

    int m_nStepLevel = STypW;
    CSInteger* m_pSource;
};

/// W: the total shortfall of parallel sources between separator positions of the week.
class CSIntegerCDNeededCards : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerCDNeededCards)
public:
    /// Every counted source is kept (the scan's counters grow with the list).
    CSIntegerCDNeededCards(CSInteger* pSeparator, const CFastObList& counted, CFastObList* pOwner = nullptr);
    /// The value of the week holding the position.
    int ComputeAt(int nPosition) const;
    void HandleEvent(int nCode, CObject* pSender) override { JoinOnSourceEvent(nCode, pSender); }
    void OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) override;
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;
    void GetSources(CFastObList& list) const override;

    CSInteger* m_pSeparator;
    CFastObList m_Counted;
};

/// W: the check points of the week at which one area is 2 or more lessons ahead of another
/// (a check point: every position where some area has a lesson).
class CSIntegerNepredbiehatUcivo : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerNepredbiehatUcivo)
public:
    /// Over the areas' "POS" and "TYZDEN_MAXNEUMIESTNENYCH" (every area is kept).
    CSIntegerNepredbiehatUcivo(CSIEkvivalenciaPool* pPool, const CFastObList& plochy, CFastObList* pOwner = nullptr);
    /// Over given position and reserve nodes, one pair per area (the reserve may be null).
    CSIntegerNepredbiehatUcivo(CSIEkvivalenciaPool* pPool, const CFastObList& positions, const CFastObList& reserves,
                               CFastObList* pOwner = nullptr);
    /// The value of the week holding the position.
    int ComputeAt(int nPosition) const;
    void HandleEvent(int nCode, CObject* pSender) override { JoinOnSourceEvent(nCode, pSender); }
    void OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) override;
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;
    void GetSources(CFastObList& list) const override;

    CFastObList m_Plochy;     ///< the areas (empty when built over nodes)
    CFastObList m_Positions;  ///< each area's "POS"
    CFastObList m_Reserves;   ///< each area's unplaced lessons at W (null entries allowed)
    int m_nLimit;             ///< how far ahead an area must be at a check point
    bool m_bDayEnd;           ///< check points at the last period of every day

protected:
    /// Areas (pPlochy) or node pairs (pPositions, pReserves).
    CSIntegerNepredbiehatUcivo(int nLimit, bool bDayEnd, CSIEkvivalenciaPool* pPool, const CFastObList* pPlochy,
                               const CFastObList* pPositions, const CFastObList* pReserves, CFastObList* pOwner);
};

/// W: the day ends of the week at which one area is 1 or more lessons ahead of another.
class CSIntegerNepredbiehatUcivoNaKonciDna : public CSIntegerNepredbiehatUcivo {
    DECLARE_DYNAMIC(CSIntegerNepredbiehatUcivoNaKonciDna)
public:
    CSIntegerNepredbiehatUcivoNaKonciDna(CSIEkvivalenciaPool* pPool, const CFastObList& plochy,
                                        CFastObList* pOwner = nullptr);
    CSIntegerNepredbiehatUcivoNaKonciDna(CSIEkvivalenciaPool* pPool, const CFastObList& positions,
                                        const CFastObList& reserves, CFastObList* pOwner = nullptr);
};
