#pragma once
// The constraints every timetable needs: each card placed with a room in every slot,
// no double lesson across a break, at most one card of an object at a position (rooms
// that hold several cards: at most their capacity), limits and an optimisation term for
// question-marked positions, and no card on a cross-marked position.

#include "engine/model/CPodmienka.h"

class CHodinaHelper;
class CKartaHelper;
class CUcebnaHelper;

/// Every card must be placed, and each of its room slots must get a room.
class CPodmKartaUmiestnena : public CPodmienkaParameterPrideleny {
    DECLARE_DYNAMIC(CPodmKartaUmiestnena)
public:
    explicit CPodmKartaUmiestnena(CKartaHelper* pKartaHelper);
    /// Always satisfied: the search places the cards itself.
    bool IsSatisfied() override { return true; }
    /// "#3498" when the card is not placed, else "#3499" when a room is missing; a row for the card.
    void ReportErrors(CChybaItem& item) override;

    CKartaHelper* m_pKartaHelper;
    CCheck* m_pNotPlacedCheck = nullptr;
};

/// A card of several periods must not run across a big break of its classes.
class CPodmDvojhodinovkaCezPrestavku : public CPodmienka {
    DECLARE_DYNAMIC(CPodmDvojhodinovkaCezPrestavku)
public:
    explicit CPodmDvojhodinovkaCezPrestavku(CHodinaHelper* pHodinaHelper);
    /// 100003 when the break node is positive at a period of the card after its first.
    int CheckPlacement(CCheck* pCheck, CParameterBase* pVariable, int nTermMask, int nWeekMask, int nDayMask,
                       int nFirstPeriod) override;

    CHodinaHelper* m_pHodinaHelper;
    CSInteger* m_pBreak;
};

/// At most one card of the area's object at a position; cards of lessons that may run
/// together (the helper's sub-areas) count as one.
class CPodmDveKartyNaPozicii : public CPodmienka {
    DECLARE_DYNAMIC(CPodmDveKartyNaPozicii)
public:
    /// The constraint of the area's helper; the mode is not used.
    CPodmDveKartyNaPozicii(CPlocha* pPlocha, int nMode);
};

/// A room that holds up to its capacity of cards at one position.
class CPodmUcebnaViacKarietNaPozicii : public CPodmienka {
    DECLARE_DYNAMIC(CPodmUcebnaViacKarietNaPozicii)
public:
    explicit CPodmUcebnaViacKarietNaPozicii(CUcebnaHelper* pUcebna);
    int GetLimit() override { return m_nLimit; }

    int m_nLimit;
};

/// A limit of the cards on question-marked positions.
class CPodmOtaznikovaPozicia : public CPodmienka {
    DECLARE_DYNAMIC(CPodmOtaznikovaPozicia)
public:
    /// Without question-marked positions no check is made and the limit stays 0.
    CPodmOtaznikovaPozicia(CHelper* pHelper, int nLimit, bool bStrict);
    int GetLimit() override { return m_nLimit; }

    int m_nLimit = 0;
};

/// An optimisation term that pushes cards off question-marked positions.
class CPodmOtaznikyOptimize : public CPodmienka {
    DECLARE_DYNAMIC(CPodmOtaznikyOptimize)
public:
    explicit CPodmOtaznikyOptimize(CHelper* pHelper);
};

/// No card on a cross-marked position of the helper's object.
class CPodmKrizikovaPozicia : public CPodmienka {
    DECLARE_DYNAMIC(CPodmKrizikovaPozicia)
public:
    explicit CPodmKrizikovaPozicia(CHelper* pHelper);
};

/// A lesson with a room slot that has no room to choose from (kept to the home classroom of a
/// class that has none, or to rooms that do not exist): the run leaves the slot empty and
/// places the cards all the same. A warning of the timetable check that names the lesson, a
/// detail line for each placed card (its day and periods) and a row of each card's classes,
/// teachers and subject with the card.
class CPodmW_UcebnaBezVyberu : public CPodmWarning {
    DECLARE_DYNAMIC(CPodmW_UcebnaBezVyberu)
public:
    explicit CPodmW_UcebnaBezVyberu(CHodinaHelper* pHodinaHelper);
    void ReportErrors(CChybaItem& item) override;
};

/// The warning above for a lesson whose cards stand without a room in a slot with no room to
/// choose from; none when room assignment is off or the lesson has no cards.
CPodmW_UcebnaBezVyberu* AddRoomlessSlotWarning(CHodinaHelper* pHodinaHelper);

/// The question-mark optimisation of the helper, unless its group is off or it has no
/// question-marked position.
CPodmOtaznikyOptimize* AddOtaznikyOptimizeConstraint(CHelper* pHelper, int nZlavaKey);
/// The cross constraint of the helper, unless its group is off or it has no crossed position;
/// with bAddToLessons the crosses also forbid the positions to the helper's lessons.
CPodmKrizikovaPozicia* AddKrizikovaPoziciaConstraint(CHelper* pHelper, bool bAddToLessons, int nZlavaKey);
