#pragma once
// The card and room position nodes: period-level leaves whose values come straight
// from where cards are placed (placement events, see CPositionServices.h), and that
// answer requests with concrete moves on decision variables.

#include <vector>

#include "core/CFastObList.h"
#include "engine/expressions/CPositionServices.h"
#include "engine/expressions/CSInteger.h"
#include "engine/expressions/CSIntegerFilter.h"

/// H: 1 where the card covers the period (mode 0), only its first period (-1) or its last (1).
class CSIntegerKartaPos : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerKartaPos)
public:
    /// Named "Pos", attached to the lesson's generator, on the lesson's position partition
    /// (every position its own class when the lesson has none), registered with the card.
    CSIntegerKartaPos(CKartaPlacementBase* pKarta, CFastObList* pOwner = nullptr, int nMode = 0);
    ~CSIntegerKartaPos() override;

    void HandleEvent(int nCode, CObject* pSender) override;
    /// An at-most request on a covered period: unassign the card's position variable.
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;

    CKartaPlacementBase* m_pKartaHelper;
    int m_nMode;
    bool m_bCounted = false;          ///< the card's placement is counted
    SKartaPlacement m_CountedPlacement;  ///< what was added, withdrawn by code 2
};

/// H: the option lesson's positions where the student has chosen that option.
class CSIntegerZiakHodinaPos : public CSIntegerFilterH {
    DECLARE_DYNAMIC(CSIntegerZiakHodinaPos)
public:
    CSIntegerZiakHodinaPos(CZiakSeminarPredmetHelperBase* pChoiceHelper, CHodinaPlacementBase* pLessonHelper,
                           CSInteger* pLessonPos, CSInteger* pChosen, CFastObList* pOwner);
    /// The lesson's own moves, then: keep the covering card and drop the student's choice.
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;
    /// Built from the moves (not the filter's answer).
    void CollectDirectTargets(const SRiesenieRequest& request, std::vector<CObject*>& out) override {
        CSInteger::CollectDirectTargets(request, out);
    }

    CZiakSeminarPredmetHelperBase* m_pChoiceHelper;
    CHodinaPlacementBase* m_pLessonHelper;
    CSInteger* m_pLessonPos;
    CSInteger* m_pChosen;
};

/// H: the number of cards placed in the room that cover the period.
class CSIntegerUcebnaPos2 : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerUcebnaPos2)
public:
    /// Every position its own class; attached to the room's generator; registered with it.
    explicit CSIntegerUcebnaPos2(CUcebnaHelperBase* pUcebna, CFastObList* pOwner = nullptr);
    ~CSIntegerUcebnaPos2() override;

    void HandleEvent(int nCode, CObject* pSender) override;
    /// For each card in the way (by sort key): move it elsewhere, or keep it and free its slot.
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;

    CUcebnaHelperBase* m_pUcebnaHelper;
    CFastObList m_Cards;    ///< cards counted, in arrival order (not owned)
    CFastObList m_Scratch;  ///< working list of GetRiesenia
    std::vector<SKartaPlacement> m_CardPlacements;  ///< what was added for each entry of m_Cards

protected:
    CSIntegerUcebnaPos2(int nSTyp, CUcebnaHelperBase* pUcebna, CFastObList* pOwner);
    /// Whether a card's events count here.
    virtual bool CountsCard(const CKartaPlacementBase* pKarta) const;
    void Register();
};

/// H: the number of cards of the listed lessons placed in the room that cover the period.
class CSIntegerHodinyUcebnaPos : public CSIntegerUcebnaPos2 {
    DECLARE_DYNAMIC(CSIntegerHodinyUcebnaPos)
public:
    /// The lessons are CHodina records or lesson solver objects.
    CSIntegerHodinyUcebnaPos(CUcebnaHelperBase* pUcebna, const CFastObList& lessons, CFastObList* pOwner = nullptr);

    CFastObList m_Lessons;

protected:
    bool CountsCard(const CKartaPlacementBase* pKarta) const override;
};
