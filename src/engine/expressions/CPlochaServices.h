#pragma once
// What the areas (CPlocha) need of the solver model: the generator's position
// settings and nodes, the solver helpers that own areas, the lessons' and cards'
// solver objects. The solver model's classes (CAlgoritmus, CHelper, CHodinaHelper,
// CKartaHelper) derive from these; the areas and checks see nothing else of them.

#include <string>

#include "core/CFastObList.h"
#include "engine/expressions/CCheckServices.h"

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
    int GetFirstPeriodIndex() const;
    int GetLastPeriodIndex() const;

    int m_nFirstHodina = 0;              ///< first period index in use (0 or 1)
    int m_nLastHodina = -1;              ///< last period index in use; -1 = the last period of the day
    CSInteger* m_pPozicie = nullptr;     ///< period-level node of the timetable's positions (not owned)
    CSInteger* m_pDlzkaPozicii = nullptr;  ///< each position's length in minutes (not owned)
    CFastObList m_lstBudovy;             ///< building helpers, in order (not owned)
    int m_nBuildingChangePeriods = 0;    ///< periods needed to change buildings (0-9)
};

/// A solver helper: the owner of areas over its lessons.
class CHelperBase : public CObject {
    DECLARE_DYNAMIC(CHelperBase)
public:
    explicit CHelperBase(CPlochaAlgoritmus* pAlgoritmus) : m_pAlgoritmus(pAlgoritmus) {}
    ~CHelperBase() override;
    CHelperBase(const CHelperBase&) = delete;
    CHelperBase& operator=(const CHelperBase&) = delete;

    /// A helper with a specialised node for the kind stores it into the area's cache
    /// entry and sets its built flag (CPlocha::SetAggregate); the base does nothing.
    virtual void CreateAggregate(CPlocha& plocha, int nKind);
    /// True when the lesson belongs to the helper for certain; base true.
    virtual bool IsCardOptional(CHodina* pHodina);
    /// Appends the helpers linked to this one; base nothing.
    virtual void CollectLinkedHelpers(CFastObList& list);
    /// A node standing for the lesson in an aggregate of the kind, or null; base: the
    /// aggregate of the lesson helper's own area.
    virtual CSInteger* GetCardAggregate(CHodina* pHodina, int nKind);
    /// The time-off grid of the helper's document object; base null.
    virtual CVolno* GetVolno() const;
    /// The helper's unmasked area over exactly these lessons: its own area when the set
    /// equals its lessons, else an existing area with the same set, else a new one.
    virtual CPlocha* FindOrCreatePlocha(const CFastObList& lessons);
    /// The helper's area over these lessons restricted by the mask (a node, a time-off
    /// grid or null), found among its areas or created.
    virtual CPlocha* FindPlochaWithMask(const CFastObList& lessons, CObject* pMask);

    /// The own area, made over the helper's lessons when missing.
    CPlocha* GetOwnPlocha();
    /// The aggregate of the kind on the own area, built on first use.
    CSInteger* GetAggregate(int nKind);

    CPlochaAlgoritmus* m_pAlgoritmus;
    CFastDObList m_Plochy;               ///< every area of the helper (owned; each new area appends itself)
    CFastObList m_UnmaskedPlochy;        ///< the areas without a mask
    CPlocha* m_pPlocha = nullptr;        ///< the own area (over the helper's lessons)
    CFastObList m_Hodiny;                ///< the helper's lessons (CHodina, in order)
    std::string m_sName;
    CHelperBase* m_pPlochaMaker = nullptr;  ///< the helper that makes its filtered areas; null = itself
    CFastObList m_SubHelpers;            ///< helpers with lesson lists of their own (CHelperBase)
    CObject* m_pObject = nullptr;        ///< the helper's document object (class, teacher, ...)
};

/// The solver object of a lesson.
class CHodinaHelperBase : public CHelperBase {
    DECLARE_DYNAMIC(CHodinaHelperBase)
public:
    /// m_Hodiny holds the lesson alone.
    CHodinaHelperBase(CPlochaAlgoritmus* pAlgoritmus, CHodina* pHodina);

    /// The lesson's length in periods.
    int GetLength() const;

    CHodina* m_pHodina;
    int m_nCalendarLevel = 4;            ///< 1 T, 2 W, 3 D when that definition has variants, else 4
    CFastObList m_PlacementPlochy;       ///< areas with placement checks over the lesson (CPlocha)
    CFastObList m_MembershipHelpers;     ///< the class, group and student helpers of the lesson
    CFastObList m_UcitelHelpers;         ///< the teacher helpers of the lesson
    CFastObList m_Ucebne;                ///< the possible rooms, in order
    CFastObList m_Karty;                 ///< the card solver objects (CKartaHelperBase)
    CSInteger* m_pZakazane = nullptr;    ///< period-level node of the lesson's forbidden positions
    bool m_bMozeNeumiestnit = false;     ///< the lesson's cards may stay unplaced
};

/// The solver object of a card.
class CKartaHelperBase : public CObject {
    DECLARE_DYNAMIC(CKartaHelperBase)
public:
    /// Kind 0 the card's period-level position node; 9, 10, 11, 12 its sums at D, W, T, Y;
    /// built on first use; other kinds null.
    virtual CSInteger* GetPositionAggregate(int nKind) = 0;
    /// The node that is 1 where the card is in the room.
    virtual CSInteger* GetInRoomNode(CObject* pUcebna) = 0;
    /// The value node of the position variable for its no-position value; null when the
    /// card must be placed.
    virtual CSInteger* GetNoPositionValueNode() = 0;
};
