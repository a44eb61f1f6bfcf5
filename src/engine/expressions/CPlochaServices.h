#pragma once
// What the areas (CPlocha) need of the solver model: the generator's position
// settings and nodes, and the lessons' and cards' solver objects. The areas are
// owned by the solver model's helpers (CHelper, engine/model), which the lesson and
// card bases here extend; the solver model's CAlgoritmus, CHodinaHelper and
// CKartaHelper derive from these classes.

#include <string>
#include <vector>

#include "core/CFastObList.h"
#include "engine/expressions/CCheckServices.h"
#include "engine/expressions/CHelper.h"

class CHodina;
class CHodinaHelperBase;
class CPlocha;
class CSInteger;
class CVolno;

/// The generator, as the areas see it.
class CPlochaAlgoritmus : public CCheckAlgoritmus {
public:
    explicit CPlochaAlgoritmus(CSIEkvivalenciaPool* pPool = nullptr) : CCheckAlgoritmus(pPool) {}

    /// The solver object of a lesson of the model; null for a lesson outside it.
    virtual CHodinaHelperBase* GetHodinaHelper(const CHodina* pHodina) const = 0;
    /// The class-filter test of area filters: filter 0 passes every lesson.
    virtual bool MatchesClassFilter(int nFilter, CHodina* pHodina, const CFastObList* pObjects) const = 0;
    /// The developer text of a lesson.
    virtual std::string GetLessonDebugName(const CHodina* pHodina) const;
    /// The node of the lessons' periods in one building (one per building helper of
    /// m_lstBudovy); null when the model has none.
    virtual CSInteger* CreateBuildingNode(const CFastObList& lessons, CObject* pBudova, CFastObList* pOwner);

    /// The first and last period index in use, inside 0 .. periods per day - 1.
    int GetFirstPeriodIndex() const { return m_nFirstHodina > 0 ? m_nFirstHodina : 0; }
    int GetLastPeriodIndex() const;

    int m_nFirstHodina = 0;              ///< first period index in use (0 or 1)
    int m_nLastHodina = -1;              ///< last period index in use; -1 = the last period of the day
    CSInteger* m_pPozicie = nullptr;     ///< period-level node of the timetable's positions (not owned)
    CSInteger* m_pDlzkaPozicii = nullptr;  ///< each position's length in minutes (not owned)
    CFastObList m_lstBudovy;             ///< building helpers, in order (not owned)
    int m_nBuildingChangePeriods = 0;    ///< periods needed to change buildings (0-9)
    int m_nFirstPeriodIndex = 0;         ///< the first period of the timetable's days
};

/// The solver object of a lesson.
class CHodinaHelperBase : public CHelper {
    DECLARE_DYNAMIC(CHodinaHelperBase)
public:
    /// m_Hodiny holds the lesson alone.
    CHodinaHelperBase(CPlochaAlgoritmus* pAlgoritmus, CHodina* pHodina);

    /// The lesson's length in periods.
    int GetLength() const;

    CHodina* m_pHodina;
    int m_nCalendarLevel = 4;            ///< 1 T, 2 W, 3 D when that definition has variants, else 4
    CFastObList m_PlacementPlochy;       ///< areas with placement checks over the lesson (CPlocha)
    /// The placement checks of m_PlacementPlochy, each once, in the areas' order (the quick check
    /// asks them in one walk), as of the registration count m_nPlacementChecksMadeAt (-1: none).
    std::vector<CCheck*> m_PlacementChecks;
    int m_nPlacementChecksMadeAt = -1;
    CFastObList m_MembershipHelpers;     ///< the class, group and student helpers of the lesson
    CFastObList m_UcitelHelpers;         ///< the teacher helpers of the lesson
    CFastObList m_Ucebne;                ///< the possible rooms, in order
    CFastObList m_Karty;                 ///< the card solver objects (CKartaHelperBase)
    CSInteger* m_pZakazane = nullptr;    ///< period-level node of the lesson's forbidden positions
    bool m_bMozeNeumiestnit = false;     ///< the lesson's cards may stay unplaced
};

/// The solver object of a card.
class CKartaHelperBase : public CHelper {
    DECLARE_DYNAMIC(CKartaHelperBase)
public:
    explicit CKartaHelperBase(CPlochaAlgoritmus* pAlgoritmus = nullptr) : CHelper(pAlgoritmus) {}
    /// Kind 0 the card's period-level position node; 9, 10, 11, 12 its sums at D, W, T, Y;
    /// built on first use; other kinds null.
    virtual CSInteger* GetPositionAggregate(int nKind) = 0;
    /// The node that is 1 where the card is in the room.
    virtual CSInteger* GetInRoomNode(CObject* pUcebna) = 0;
    /// The value node of the position variable for its no-position value; null when the
    /// card must be placed.
    virtual CSInteger* GetNoPositionValueNode() = 0;
};
