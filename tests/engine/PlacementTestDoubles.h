#pragma once
// Test doubles of the cards and lessons as the placement nodes see them
// (IKartaPlacement, IHodinaPlacement), a source that answers the sequence nodes' card
// look-up, and small helpers to build period-level occupancy leaves.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSInteger.h"
#include "engine/expressions/CSIntegerPlacement.h"

namespace pux_test {

/// A decision variable: identity only.
class CTestVariable : public CObject {
public:
    explicit CTestVariable(std::string strName = {}) : m_strName(std::move(strName)) {}
    std::string m_strName;
};

class CTestLesson;

/// A card: its placement, rooms (each with a building and a room variable) and locks. Placing
/// and taking away send codes 1 and 2 to its listeners, as the solver model does.
class CTestCard : public CObject, public IKartaPlacement {
public:
    explicit CTestCard(CTestLesson* pLesson) : m_pLesson(pLesson) {}

    IHodinaPlacement* GetHodinaPlacement() const override;
    bool IsPlaced() const override { return m_bPlaced; }
    SKartaPlacement GetPlacement() const override { return m_placement; }
    int GetRoomCount() const override { return static_cast<int>(m_roomBuildings.size()); }
    CObject* GetRoomBuilding(int i) const override { return m_roomBuildings[static_cast<std::size_t>(i)]; }
    CObject* GetRoomParameter(int) const override { return const_cast<CTestVariable*>(&m_roomVariable); }
    bool IsRoomParameterLocked(int) const override { return m_bRoomLocked; }
    CObject* GetPositionParameter() const override { return const_cast<CTestVariable*>(&m_positionVariable); }
    bool IsPositionLocked() const override { return m_bLocked; }
    void AddPlacementListener(CScriptObject* pNode) override {
        m_listeners.push_back(pNode);
        if (m_bPlaced) pNode->HandleEvent(ScriptEventPlaced, this);  // as the solver model does
    }

    /// Takes the card away when placed, then places it.
    void Place(int nWeekMask, int nDayMask, int nFirstPeriod, int nExtent, int nTermMask = 0) {
        if (m_bPlaced) Remove();
        m_placement = SKartaPlacement{nFirstPeriod, nExtent, nDayMask, nWeekMask, nTermMask, -1, 0};
        m_bPlaced = true;
        for (CScriptObject* p : m_listeners) p->HandleEvent(ScriptEventPlaced, this);
    }
    void Remove() {
        if (!m_bPlaced) return;
        for (CScriptObject* p : m_listeners) p->HandleEvent(ScriptEventRemoved, this);
        m_bPlaced = false;
        m_placement = SKartaPlacement{};
    }

    CTestLesson* m_pLesson;
    bool m_bPlaced = false;
    SKartaPlacement m_placement;
    std::vector<CObject*> m_roomBuildings;
    bool m_bLocked = false;
    bool m_bRoomLocked = false;
    CTestVariable m_positionVariable{"pos"};
    CTestVariable m_roomVariable{"room"};
    std::vector<CScriptObject*> m_listeners;
};

/// A lesson: its cards, generator, position partition and possible rooms.
class CTestLesson : public CObject, public IHodinaPlacement {
public:
    explicit CTestLesson(CAlgoritmusBase* pAlgoritmus, int nCards = 1) : m_pAlgoritmus(pAlgoritmus) {
        for (int i = 0; i < nCards; ++i) m_cards.push_back(std::make_unique<CTestCard>(this));
    }

    CAlgoritmusBase* GetPlacementAlgoritmus() const override { return m_pAlgoritmus; }
    CSIEkvivalencia* GetPositionPartition() const override { return m_pPartition; }
    int GetCardCount() const override { return static_cast<int>(m_cards.size()); }
    IKartaPlacement* GetCard(int i) const override { return m_cards[static_cast<std::size_t>(i)].get(); }
    CObject* GetLessonParameter() const override { return m_pLessonVariable; }
    bool IsLessonParameterLocked() const override { return m_bLessonLocked; }
    int GetPossibleRoomCount() const override { return m_nPossibleRooms; }

    CTestCard& Card(int i) { return *m_cards[static_cast<std::size_t>(i)]; }

    CAlgoritmusBase* m_pAlgoritmus;
    CSIEkvivalencia* m_pPartition = nullptr;
    std::vector<std::unique_ptr<CTestCard>> m_cards;
    CTestVariable* m_pLessonVariable = nullptr;
    bool m_bLessonLocked = false;
    int m_nPossibleRooms = 1;
};

inline IHodinaPlacement* CTestCard::GetHodinaPlacement() const { return m_pLesson; }

/// A period-level occupancy source whose answer to an at-most-0 request is the position
/// move of the card set at that period (as a lesson's position node answers).
class CTestCardSource : public CSInteger {
public:
    CTestCardSource(CSIEkvivalenciaPool& pool, CFastObList* pOwner) : CSInteger(STypH, pOwner) {
        SetEkvivalencia(pool.GetFullEkvivalencia());
    }
    /// Occupies the period with the card (null: occupied, no card found).
    void Put(int nPosition, CTestCard* pCard) {
        m_cards[nPosition] = pCard;
        SetValue(nPosition, 1);
    }
    void Clear(int nPosition) {
        m_cards.erase(nPosition);
        SetValue(nPosition, 0);
    }
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override {
        auto it = m_cards.find(request.m_nPosition);
        if (it != m_cards.end() && it->second && !request.m_bAtLeast && request.m_nTarget == 0)
            AddParameterRiesenie(it->second->GetPositionParameter(), moves, it->second);
    }
    std::map<int, CTestCard*> m_cards;
};

/// A period-level leaf over the full partition with the listed positions at 1.
inline CSInteger* NewOccupancy(CSIEkvivalenciaPool& pool, CFastObList& owner, const std::vector<int>& positions, int nLevel = STypH) {
    auto* p = new CSInteger(nLevel, &owner);
    p->SetEkvivalencia(pool.GetFullEkvivalencia()->ProjectToLevel(nLevel));
    for (int q : positions) p->SetValue(q, 1);
    return p;
}

/// The node's values at the positions from..from+count-1.
inline std::vector<int> ValuesAt(const CSInteger* pNode, int nFrom, int nCount) {
    std::vector<int> v;
    for (int p = nFrom; p < nFrom + nCount; ++p) v.push_back(pNode->GetValue(p));
    return v;
}

}  // namespace pux_test
