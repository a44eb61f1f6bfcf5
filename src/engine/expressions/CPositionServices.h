#pragma once
// What the card, room, lesson-load and student-choice nodes need of the solver
// model: the card's placement (week mask, day mask, first period, room slots, its
// position variable), the lesson's term mask, card length and position partition,
// the room that counts the cards placed in it, and the student's seminar-subject
// choice. The solver model's CKartaHelper, CHodinaHelper, CUcebnaHelper and
// CZiakSeminarPredmetHelper derive from these classes. The card and the lesson also
// answer the placement interfaces of the placement nodes (IKartaPlacement,
// IHodinaPlacement), so one solver object serves every node kind.
//
// Placement events: a card sends HandleEvent code 1 (placed) and code 2 (taken
// away) to its registered nodes and, for its assigned room slots, to those rooms,
// which pass them to their nodes (code 1: placed in this room, code 2: left it).
// Registering a node replays code 1 for what is placed, so a new node starts
// consistent.

#include <string>
#include <vector>

#include "core/CFastObList.h"
#include "engine/expressions/CPlochaServices.h"
#include "engine/expressions/CSIntegerParameter.h"
#include "engine/expressions/CSIntegerPlacement.h"

class CHodinaPlacementBase;
class CSIEkvivalencia;
class CSIEkvivalenciaPool;
class CUcebnaHelperBase;

/// One room slot of a card: the room it is assigned to (or none) and its room variable.
struct SKartaRoomSlot {
    CUcebnaHelperBase* m_pUcebna = nullptr;
    CParameterNetworkBase* m_pParameter = nullptr;
};

class CKartaPlacementBase;

/// The card behind a placement event's sender; null when the sender is not a card. The solver
/// model's cards are found by their runtime class (no cross cast by type name per event).
IKartaPlacement* KartaPlacementOf(CObject* pSender);

/// A card's solver object as the position nodes see it.
class CKartaPlacementBase : public CKartaHelperBase, public IKartaPlacement {
    DECLARE_DYNAMIC(CKartaPlacementBase)
public:
    /// A card of the lesson (appended to its card list) with its sort key (creation index).
    CKartaPlacementBase(CHodinaPlacementBase* pLesson, int nSortKey);
    ~CKartaPlacementBase() override;
    CKartaPlacementBase(const CKartaPlacementBase&) = delete;
    CKartaPlacementBase& operator=(const CKartaPlacementBase&) = delete;

    /// Kind 0: the card's "Pos" node (a CSIntegerKartaPos); 9, 10, 11, 12: its sums at D, W,
    /// T, Y; built on first use into the card's own list; other kinds null.
    CSInteger* GetPositionAggregate(int nKind) override;
    /// The solver model's room nodes; base null.
    CSInteger* GetInRoomNode(CObject* pUcebna) override;
    /// The position variable's value node of its no-position value; null when none.
    CSInteger* GetNoPositionValueNode() override;

    /// The lesson's card length in periods (at least 1).
    int GetLength() const;
    /// The placement covers the position (mode -1 only the first period, 1 only the last,
    /// 0 any); never while unplaced.
    bool CoversPosition(const CSIEkvivalenciaPool& pool, int nPosition, int nMode = 0) const;

    // IKartaPlacement
    IHodinaPlacement* GetHodinaPlacement() const override;
    /// Week and day masks are both non-zero (or, for a day-number lesson, a day is set).
    bool IsPlaced() const override;
    SKartaPlacement GetPlacement() const override;
    int GetRoomCount() const override { return static_cast<int>(m_RoomSlots.size()); }
    CObject* GetRoomBuilding(int nRoom) const override;
    CObject* GetRoomParameter(int nRoom) const override;
    bool IsRoomParameterLocked(int nRoom) const override;
    CObject* GetPositionParameter() const override { return m_pPositionParameter; }
    /// A card without a position variable cannot be moved: it counts as locked.
    bool IsPositionLocked() const override { return !m_pPositionParameter || m_pPositionParameter->IsLocked(); }
    void AddPlacementListener(CScriptObject* pNode) override { RegisterNode(pNode); }
    void AddRoomListener(CScriptObject* pNode) override { RegisterRoomNode(pNode); }

    /// Adds a node to the card's node list; code 1 at once when the card is placed.
    void RegisterNode(CScriptObject* pNode);
    void UnregisterNode(CScriptObject* pNode);
    /// Forgets every registered node and the lesson (the model is being deleted): the nodes
    /// that point back at the card stop doing so.
    void DetachNodes();
    /// Adds a node that hears placements and room changes; code 1 at once when placed.
    void RegisterRoomNode(CScriptObject* pNode);
    /// Takes the card away when placed, then places it (masks 0: stays away; lessons placed
    /// by day number use nDayNumber instead of the masks).
    void Place(int nWeekMask, int nDayMask, int nFirstPeriod, int nDayNumber = -1);
    /// Code 2 to the nodes and the rooms of the assigned slots, then the masks become 0.
    void Remove();
    /// Assigns a room slot (null: none). For a placed card: code 2 to the room nodes, the old
    /// room loses the card, the new room gets it, code 1 to the room nodes.
    void AssignRoom(int nSlot, CUcebnaHelperBase* pUcebna);

    CHodinaPlacementBase* m_pLessonHelper;
    int m_nWeekMask = 0;
    int m_nDayMask = 0;
    int m_nFirstPeriod = 0;
    int m_nDayNumber = -1;  ///< lessons placed by day number (kinds 100, 101): the day of the year
    CParameterNetworkBase* m_pPositionParameter = nullptr;
    std::vector<SKartaRoomSlot> m_RoomSlots;
    int m_nSortKey;
    CFastObList m_lstNodes;  ///< registered position nodes and listeners (not owned)
    CFastObList m_lstRoomNodes;  ///< those of them that also hear room changes (not owned)
    CFastDObList m_lstOwnNodes;  ///< the position aggregates (owned)

private:
    CSInteger* m_aPositionAggregates[5] = {};  ///< kinds 0, 9, 10, 11, 12
    void Send(int nCode);
};

/// A lesson's solver object as the lesson-load and position nodes see it.
class CHodinaPlacementBase : public CHodinaHelperBase, public IHodinaPlacement {
    DECLARE_DYNAMIC(CHodinaPlacementBase)
public:
    /// nLength: the card length in periods; 0 or less reads it from the lesson record.
    CHodinaPlacementBase(CPlochaAlgoritmus* pAlgoritmus, CHodina* pHodina, int nLength = 0);

    int GetCardLength() const;
    /// Code 2 for every placed card, the new mask, the term node, code 1 for every placed card.
    void SetTermMask(int nTermMask);
    /// The cards of the lesson that are card placement objects.
    CKartaPlacementBase* GetKarta(int i) const;

    // IHodinaPlacement
    CAlgoritmusBase* GetPlacementAlgoritmus() const override { return m_pAlgoritmus; }
    CSIEkvivalencia* GetPositionPartition() const override { return m_pPositionPartition; }
    int GetCardCount() const override { return m_Karty.GetCount(); }
    IKartaPlacement* GetCard(int i) const override { return GetKarta(i); }
    CObject* GetLessonParameter() const override { return m_pLessonParameter; }
    bool IsLessonParameterLocked() const override { return m_pLessonParameter && m_pLessonParameter->IsLocked(); }
    int GetPossibleRoomCount() const override { return m_Ucebne.GetCount(); }

    int m_nLength;
    int m_nKind = 0;                              ///< 100, 101: placed by day number
    int m_nTermMask = 0;                          ///< 0 = every term
    CParameterNetworkBase* m_pTermParameter = nullptr;
    CParameterNetworkBase* m_pLessonParameter = nullptr;  ///< null for most lessons
    CSIEkvivalencia* m_pPositionPartition = nullptr;  ///< null: every position its own class
    CSInteger* m_pMoznyT = nullptr;               ///< T: 1 where the lesson may be taught; null = everywhere
    CSInteger* m_pMoznyW = nullptr;               ///< W: likewise per week; null = everywhere
    CSIntegerParameterIntDenT m_TermNode;         ///< 1 in the terms of the term mask
};

/// A room's solver object: the cards placed in it and the nodes counting them.
class CUcebnaHelperBase : public CHelper {
    DECLARE_DYNAMIC(CUcebnaHelperBase)
public:
    using CHelper::CHelper;
    ~CUcebnaHelperBase() override;

    /// Adds a room node; code 1 at once for every card placed in the room.
    void RegisterNode(CScriptObject* pNode);
    void UnregisterNode(CScriptObject* pNode);
    /// Forgets every registered node and card (the model is being deleted).
    void DetachNodes();
    /// A placed card entered the room (code 1 to the nodes) or left it (code 2).
    void CardEntered(CKartaPlacementBase* pKarta);
    void CardLeft(CKartaPlacementBase* pKarta);

    CFastObList m_lstNodes;  ///< registered room nodes (not owned)
    CFastObList m_lstKarty;  ///< cards placed in the room (not owned)
    CObject* m_pBudova = nullptr;  ///< the building's solver helper; null none
};

/// A student's seminar-subject solver object (a mini helper of the student's helper).
class CZiakSeminarPredmetHelperBase : public CMiniHelper {
    DECLARE_DYNAMIC(CZiakSeminarPredmetHelperBase)
public:
    explicit CZiakSeminarPredmetHelperBase(CPlochaAlgoritmus* pAlgoritmus, CHelper* pOwner = nullptr)
        : CMiniHelper(pOwner) {
        m_pAlgoritmus = pAlgoritmus;
    }

    /// The override key of a term (-1 none, also outside the list).
    int GetOverrideKey(int nTerm) const;
    /// The override variable of a term; null when none.
    CParameterNetworkBase* GetOverrideParameter(int nTerm) const;
    /// Adds a node that receives code 16.
    void RegisterNode(CScriptObject* pNode) { m_lstNodes.AddUnique(pNode); }
    /// Code 16 to the registered nodes (the choice or an override changed).
    void NotifyChoiceChanged();

    CParameterNetworkBase* m_pChoice = nullptr;  ///< values: the section keys of m_SectionKeys
    std::vector<int> m_SectionKeys;
    int m_nDefaultSection = -1;                  ///< -1: none
    std::vector<int> m_OverrideKeys;             ///< per term; -1 none
    std::vector<CParameterNetworkBase*> m_Overrides;  ///< per term; null none
    CFastObList m_lstNodes;                      ///< nodes receiving code 16 (not owned)
    CFastDObList m_lstOwnedNodes;                ///< nodes built for the helper (owned)
};
