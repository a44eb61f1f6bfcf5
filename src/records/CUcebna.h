#pragma once
// CUcebna: a classroom, or one of the year's eight special rooms. A room holds
// its building, capacity, shared-room flag, how many cards may stand in it at one
// position, whether it needs supervision, its nearby rooms, its own time-off grid
// (kind 3) and the derived list of the cards that stand in it.

#include <memory>
#include <string>

#include "core/CFastObList.h"
#include "core/CXList.h"
#include "model/CRokObject.h"

class CBudova;
class CObList;
class CUcebnaHelper;
struct CUcebnaKartaCache;

class CUcebna : public CRokObject {
    DECLARE_DYNCREATE(CUcebna)
public:
    /// Defaults: no building, not shared, capacity -1 (unlimited), one card per position;
    /// a new time-off grid of kind 3 and the custom fields of the rooms table.
    CUcebna();
    ~CUcebna() override;

    // --- fields -----------------------------------------------------------------
    CBudova* m_pBudova = nullptr;        ///< building of the room (not owned), null for none
    int m_nSharedRoom = 0;               ///< 0/1: the room is a shared room ("sharedroom")
    int m_nSpecialKind = UcebnaSpecialNone;  ///< UcebnaSpecialKind; 0 for every ordinary room
    CFastObList m_lstKarty;              ///< derived: placed cards holding the room (not owned)
    CXList m_lstNearby;                  ///< nearby rooms (not owned); may hold id placeholders after loading
    int m_nCapacity = -1;                ///< most students the room holds; -1 = unlimited
    bool m_bNeedsSupervision = false;    ///< the room needs supervision duties
    int m_nMaxCardsPerPosition = 1;      ///< most cards that may stand in the room at one position
    CUcebnaHelper* m_pHelper = nullptr;  ///< the solver's room helper while a model exists (not owned)

    bool IsSpecial() const { return m_nSpecialKind != UcebnaSpecialNone; }
    bool IsShared() const { return m_nSharedRoom != 0; }
    /// The solver helper linked to the room (null without a generation model).
    CUcebnaHelper* GetLinkedObject() const { return m_pHelper; }

    // --- attachment ---------------------------------------------------------------
    /// Sets the owning year and makes the room the owner of its grid (the grid takes the year).
    void AttachOwner(CObject* pOwner) override;
    /// AttachOwner, then RebuildKartaList.
    void AttachToRok(CRok* pRok);

    // --- forms --------------------------------------------------------------------
    int GetObjectTypeCode() const override { return ObjectTypeRoom; }
    void Serialize(CArchive& ar) override;
    void ExchangeJson(JSONNode& node, bool bWrite) override;
    /// 34 capacity ("*" when unlimited), 89 building key, 90 partner id; others as the base.
    std::string GetDbColumnValue(int nField, IDbColumnContext* pContext) const override;
    bool SetDbColumnValue(int nField, const std::string& value, IDbColumnContext* pContext) override;
    /// The palette colour of the room's position in the year's room list (the stored
    /// colour when the room has no year).
    COLORREF GetColor() const override;
    /// The base's properties, the extra properties, then one per custom field.
    void GetProperties(CObList& out) const override;

    // --- nearby rooms ---------------------------------------------------------------
    /// Removes the room from its own nearby list, then makes every other room of the year
    /// list this room exactly when this room lists it.
    void SyncNearbyUcebna();
    /// Drops null entries (and unresolved id placeholders) of the nearby list.
    void RemoveEmptyNearby();
    /// True for this room itself and for the rooms of its nearby list.
    bool IsSameOrNearby(const CUcebna* pOther) const;

    // --- classes ----------------------------------------------------------------------
    /// Empties the list and appends, in the year's class order, every class whose home
    /// classrooms hold the room.
    void CollectTriedaWithUcebna(CObList& out) const;
    /// The short names of those classes joined with ", ".
    std::string GetTriedaWithUcebnaText() const;

    // --- lessons and cards ---------------------------------------------------------------
    /// One of the lesson's room slots in use allows the room (its allowed-room list names the
    /// room, or one of its choices stands for it).
    bool IsInLesson(const CObject* pLesson, int nFlags) const override;
    /// The card is placed and an assigned room slot (below its lesson's slot count) holds the room.
    bool IsInCard(const CObject* pCard, int nFlags) const override;
    /// Appends every lesson of the year that allows the room, once each.
    void CollectLessons(CObList& out) const;
    /// The cards standing in the room (each once); with flag bit 0 every card of its lessons.
    void GetCards(CFastObList& out, int nFlags) const override;
    /// Appends without duplicates the room's cards that cover the position.
    void CollectKartaAtSlot(CFastObList& out, int nTerm, int nWeek, int nDay, int nPeriod, int nFlags) const override;
    /// Appends without duplicates the room's cards that overlap the placed card.
    void CollectKartaCollidingWith(CFastObList& out, const CObject* pCard, int nFlags) const override;
    /// Periods per week (descriptor text code 7) of the lessons that allow the room.
    std::string GetHodinyText() const;
    /// Periods per week (descriptor text code 7) of the cards standing in the room, each once.
    std::string GetKartyText() const;

    // --- input checks -------------------------------------------------------------------
    /// Compares, week by week, the periods of the lessons that can only go to this room with the
    /// periods the room has free; appends "#4050" to the messages and answers false when too
    /// few. Passes a room that holds more than one card per position.
    bool CheckPeriodCapacity(std::string& messages) const;

    // --- cards --------------------------------------------------------------------------
    /// Rebuilds the card list from the year's placed cards.
    void RebuildKartaList();
    /// Appends without duplicates the room's cards at term, week and day on the periods
    /// nPeriod .. nPeriod + nExtra (a negative nPeriod means any period). Single-period
    /// answers for periods 0..31 are kept for one day at a time and reused; the cache is
    /// not invalidated when cards move (its callers work on saved timetable copies).
    void CollectKartaAt(int nTerm, int nWeek, int nDay, int nPeriod, int nExtra, CFastObList& out);
    /// Keeps a single-period answer; another day's answers are discarded first.
    void StoreKartaCache(int nTerm, int nWeek, int nDay, int nPeriod, const CFastObList& cards);
    void ClearKartaCache();

private:
    /// A slot allows the room: the room stands in its allowed-room list or its resolved rooms.
    static bool SlotAllows(const CObject* pLesson, int nSlot, const CUcebna* pUcebna);
    /// Appends the room to the home classrooms of the class with that id (files before 111).
    void AddToLegacyHomeClass(int nTriedaId);

    std::unique_ptr<CUcebnaKartaCache> m_pKartaCache;  ///< one day's single-period answers
};

/// Compares the periods of the lessons that can only go to rooms of the set (all terms, all
/// weeks, one room slot) with the periods the rooms have free together; appends "#4050" and
/// answers false when too few. Passes when a room holds more than one card per position.
bool CheckUcebnaGroupPeriodCapacity(std::string& messages, const CObList& rooms, CRok* pRok);
