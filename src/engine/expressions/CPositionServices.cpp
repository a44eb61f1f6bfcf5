/*
 * Keeps where the cards of a lesson are placed and which rooms they use, and tells the expression
 * nodes about each change. Nodes register with a card, a room or a student choice; one that
 * registers late is sent the current placements, so it starts from the same state as the others.
 * Place, Remove and AssignRoom on a card send events to the card's nodes and pass them on to the
 * rooms, which inform their own nodes. A change is always framed as removal with the old data
 * followed by placement with the new data, so nodes can keep running totals.
 */
#include "engine/expressions/CPositionServices.h"

#include <algorithm>

#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerCurriculum.h"
#include "engine/expressions/CSIntegerPosition.h"
#include "engine/expressions/CSIntegerSum.h"

IMPLEMENT_DYNAMIC(CKartaPlacementBase, CKartaHelperBase)
IMPLEMENT_DYNAMIC(CHodinaPlacementBase, CHodinaHelperBase)
IMPLEMENT_DYNAMIC(CUcebnaHelperBase, CHelper)
IMPLEMENT_DYNAMIC(CZiakSeminarPredmetHelperBase, CMiniHelper)

// --- card ------------------------------------------------------------------------------

CKartaPlacementBase::CKartaPlacementBase(CHodinaPlacementBase* pLesson, int nSortKey)
    : CKartaHelperBase(pLesson ? pLesson->m_pAlgoritmus : nullptr), m_pLessonHelper(pLesson), m_nSortKey(nSortKey) {
    // The card enters itself in the lesson's list, and DetachNodes takes it out again.
    if (pLesson) pLesson->m_Karty.Add(this);
}

CKartaPlacementBase::~CKartaPlacementBase() {
    DetachNodes();
}

void CKartaPlacementBase::DetachNodes() {
    // Nodes that outlive the card must not call it back.
    for (CObject* p : m_lstNodes)
        if (auto* pPos = DynamicDowncast<CSIntegerKartaPos>(p))
            pPos->m_pKartaHelper = nullptr;
        else if (auto* pLoad = DynamicDowncast<CSIntegerHodinaHodinFloat>(p))
            pLoad->ForgetKarta(this);
    m_lstNodes.RemoveAll();
    m_lstRoomNodes.RemoveAll();
    // The lesson pointer is cleared right after the card leaves the list, so the call from the
    // destructor does no harm after an earlier explicit one.
    if (m_pLessonHelper) m_pLessonHelper->m_Karty.Remove(this);
    m_pLessonHelper = nullptr;
}

CSInteger* CKartaPlacementBase::GetPositionAggregate(int nKind) {
    // Slot 0 is the position itself and slots 1 to 4 are the sums from PAK_DEN_SUM to PAK_ROK_SUM:
    // the yearly sum, kind 12, gives 12 - 9 + 1 = 4. This needs the four sum kinds to stay
    // consecutive and in the order of kLevels.
    const int i = nKind == PAK_POS ? 0 : nKind >= PAK_DEN_SUM && nKind <= PAK_ROK_SUM ? nKind - PAK_DEN_SUM + 1 : -1;
    if (i < 0) return nullptr;
    // A reference into the array, so the assignments below also store the node and later calls
    // return the same one.
    CSInteger*& pNode = m_aPositionAggregates[i];
    if (pNode) return pNode;
    if (i == 0) {
        pNode = new CSIntegerKartaPos(this, &m_lstOwnNodes);
    } else if (CSInteger* pPos = GetPositionAggregate(PAK_POS)) {
        static constexpr int kLevels[] = {STypH, STypD, STypW, STypT, STypY};
        pNode = CreateLevelSumNode(pPos, kLevels[i], &m_lstOwnNodes);
    }
    return pNode;
}

// By default a card has no node for a room, and BuildRoomsPerUnit then leaves the card out.
CSInteger* CKartaPlacementBase::GetInRoomNode(CObject*) { return nullptr; }

CSInteger* CKartaPlacementBase::GetNoPositionValueNode() {
    // A negative number means that the parameter has no value for staying unplaced.
    if (!m_pPositionParameter || m_pPositionParameter->m_nNoPositionValue < 0) return nullptr;
    return m_pPositionParameter->GetValueNode(m_pPositionParameter->m_nNoPositionValue);
}

int CKartaPlacementBase::GetLength() const { return m_pLessonHelper ? m_pLessonHelper->GetCardLength() : 1; }

IHodinaPlacement* CKartaPlacementBase::GetHodinaPlacement() const { return m_pLessonHelper; }

bool CKartaPlacementBase::IsPlaced() const {
    const int nKind = m_pLessonHelper ? m_pLessonHelper->m_nKind : 0;
    // For these two lesson kinds the day number tells whether the card is placed; the others need
    // a bit in both the week mask and the day mask.
    if (nKind == kHodinaKindDayPosition || nKind == kHodinaKindDayPeriods) return m_nDayNumber >= 0;
    return m_nWeekMask != 0 && m_nDayMask != 0;
}

SKartaPlacement CKartaPlacementBase::GetPlacement() const {
    SKartaPlacement placement;
    placement.m_nFirstPeriod = m_nFirstPeriod;
    // The extent counts the periods after the first one, so a card of length 2 has extent 1.
    placement.m_nExtent = GetLength() - 1;
    placement.m_nDayMask = m_nDayMask;
    placement.m_nWeekMask = m_nWeekMask;
    placement.m_nTermMask = m_pLessonHelper ? m_pLessonHelper->m_nTermMask : 0;
    placement.m_nDayNumber = m_nDayNumber;
    placement.m_nLessonKind = m_pLessonHelper ? m_pLessonHelper->m_nKind : 0;
    return placement;
}

CObject* CKartaPlacementBase::GetRoomBuilding(int nRoom) const {
    if (nRoom < 0 || nRoom >= GetRoomCount()) return nullptr;
    const CUcebnaHelperBase* pUcebna = m_RoomSlots[static_cast<std::size_t>(nRoom)].m_pUcebna;
    return pUcebna ? pUcebna->m_pBudova : nullptr;
}

CObject* CKartaPlacementBase::GetRoomParameter(int nRoom) const {
    return nRoom >= 0 && nRoom < GetRoomCount() ? m_RoomSlots[static_cast<std::size_t>(nRoom)].m_pParameter : nullptr;
}

bool CKartaPlacementBase::IsRoomParameterLocked(int nRoom) const {
    const auto* pParameter = static_cast<const CParameterNetworkBase*>(GetRoomParameter(nRoom));
    return pParameter && pParameter->IsLocked();
}

bool CKartaPlacementBase::CoversPosition(const CSIEkvivalenciaPool& pool, int nPosition, int nMode) const {
    return IsPlaced() && PlacementCovers(pool, GetPlacement(), nMode, nPosition);
}

void CKartaPlacementBase::RegisterNode(CScriptObject* pNode) {
    // A node that is already registered gets no second event, which would make it count the card
    // twice. A new one is told at once about a card that is placed already.
    if (!m_lstNodes.AddUnique(pNode)) return;
    if (IsPlaced()) pNode->HandleEvent(ScriptEventPlaced, this);
}

void CKartaPlacementBase::UnregisterNode(CScriptObject* pNode) {
    m_lstNodes.Remove(pNode);
    m_lstRoomNodes.Remove(pNode);
}

void CKartaPlacementBase::RegisterRoomNode(CScriptObject* pNode) {
    // Room nodes stand in both lists: m_lstNodes serves them when the card moves, m_lstRoomNodes
    // when only its room changes.
    m_lstRoomNodes.AddUnique(pNode);
    RegisterNode(pNode);
}

IKartaPlacement* KartaPlacementOf(CObject* pSender) {
    if (!pSender) return nullptr;
    // Every card event of a generator comes from cards of one class: the class found to be a
    // card last time is known without walking its bases again.
    thread_local const CRuntimeClass* t_pCardClass = nullptr;
    const CRuntimeClass* pClass = pSender->GetRuntimeClass();
    // The comparison of class pointers settles the usual case, and the static cast is valid
    // because the remembered class has passed the IsDerivedFrom test.
    if (pClass == t_pCardClass || pClass->IsDerivedFrom(RUNTIME_CLASS(CKartaPlacementBase))) {
        t_pCardClass = pClass;
        return static_cast<CKartaPlacementBase*>(pSender);
    }
    // Other classes may implement the interface without being cards of this kind; anything else
    // gives null.
    return dynamic_cast<IKartaPlacement*>(pSender);
}

void CKartaPlacementBase::Send(int nCode) {
    // Indexed: a node may register others while it reacts.
    for (int i = 0; i < m_lstNodes.GetCount(); ++i) static_cast<CScriptObject*>(m_lstNodes.GetAt(i))->HandleEvent(nCode, this);
    for (const SKartaRoomSlot& slot : m_RoomSlots) {
        if (!slot.m_pUcebna) continue;
        // Every code other than ScriptEventPlaced counts as leaving the room.
        if (nCode == ScriptEventPlaced)
            slot.m_pUcebna->CardEntered(this);
        else
            slot.m_pUcebna->CardLeft(this);
    }
}

void CKartaPlacementBase::Place(int nWeekMask, int nDayMask, int nFirstPeriod, int nDayNumber) {
    // The old position has to be withdrawn while its masks are still in the fields, before the new
    // ones overwrite them.
    Remove();
    m_nWeekMask = nWeekMask;
    m_nDayMask = nDayMask;
    m_nFirstPeriod = nFirstPeriod;
    m_nDayNumber = nDayNumber;
    if (IsPlaced()) {
        Send(ScriptEventPlaced);
    } else {
        // The given values do not amount to a placement, for example a week mask of 0 for a lesson
        // placed by masks. The fields are reset and no event is sent.
        m_nWeekMask = m_nDayMask = 0;
        m_nDayNumber = -1;
    }
}

void CKartaPlacementBase::Remove() {
    if (!IsPlaced()) return;
    // Sent before the fields are cleared, because nodes read the old position through the card to
    // take back what they added.
    Send(ScriptEventRemoved);
    m_nWeekMask = m_nDayMask = 0;
    m_nDayNumber = -1;
}

void CKartaPlacementBase::AssignRoom(int nSlot, CUcebnaHelperBase* pUcebna) {
    if (nSlot < 0) return;
    if (static_cast<std::size_t>(nSlot) >= m_RoomSlots.size()) m_RoomSlots.resize(static_cast<std::size_t>(nSlot) + 1);
    // Taken after the resize, since growing the vector moves the slots. For the same reason
    // nothing called below may resize m_RoomSlots.
    SKartaRoomSlot& slot = m_RoomSlots[static_cast<std::size_t>(nSlot)];
    // Giving the same room again must not send a needless pair of events.
    if (slot.m_pUcebna == pUcebna) return;
    const bool bPlaced = IsPlaced();
    // Indexed: a node may register others while it reacts.
    if (bPlaced)
        for (int i = 0; i < m_lstRoomNodes.GetCount(); ++i)
            static_cast<CScriptObject*>(m_lstRoomNodes.GetAt(i))->HandleEvent(ScriptEventRemoved, this);
    if (slot.m_pUcebna && bPlaced) slot.m_pUcebna->CardLeft(this);
    // The room nodes have seen the removal with the old room still in the slot, and they get the
    // placement after the new one is stored. Nodes that depend only on the position hear nothing,
    // since the position stays.
    slot.m_pUcebna = pUcebna;
    if (pUcebna && bPlaced) pUcebna->CardEntered(this);
    if (bPlaced)
        for (int i = 0; i < m_lstRoomNodes.GetCount(); ++i)
            static_cast<CScriptObject*>(m_lstRoomNodes.GetAt(i))->HandleEvent(ScriptEventPlaced, this);
}

// --- lesson ----------------------------------------------------------------------------

CHodinaPlacementBase::CHodinaPlacementBase(CPlochaAlgoritmus* pAlgoritmus, CHodina* pHodina, int nLength)
    : CHodinaHelperBase(pAlgoritmus, pHodina), m_nLength(nLength) {
    if (pAlgoritmus) m_TermNode.SetAlgoritmus(pAlgoritmus);
    // Brings the term node in line with the initial mask. SetTermMask returns early for an equal
    // mask and would not do it later.
    m_TermNode.SetFromMask(m_nTermMask);
}

// A length given to the constructor wins over that of the lesson. The result is at least 1, which
// keeps the extent in GetPlacement from going negative.
int CHodinaPlacementBase::GetCardLength() const { return m_nLength > 0 ? m_nLength : std::max(GetLength(), 1); }

CKartaPlacementBase* CHodinaPlacementBase::GetKarta(int i) const { return DynamicDowncast<CKartaPlacementBase>(m_Karty.GetAt(i)); }

void CHodinaPlacementBase::SetTermMask(int nTermMask) {
    if (nTermMask == m_nTermMask) return;
    // The covered positions change with the mask: every placed card leaves and comes back.
    std::vector<CKartaPlacementBase*> placed;
    for (int i = 0; i < m_Karty.GetCount(); ++i) {
        CKartaPlacementBase* pKarta = GetKarta(i);
        if (pKarta && pKarta->IsPlaced()) placed.push_back(pKarta);
    }
    struct SSaved {
        int w, d, h, n;
    };
    std::vector<SSaved> saved;
    for (CKartaPlacementBase* pKarta : placed) {
        // Remove wipes the masks and the day number, so they are saved first for the return below.
        saved.push_back({pKarta->m_nWeekMask, pKarta->m_nDayMask, pKarta->m_nFirstPeriod, pKarta->m_nDayNumber});
        pKarta->Remove();
    }
    // The mask changes only while no card of the lesson is placed: the removals above were sent
    // with the old terms, and the placements below carry the new ones.
    m_nTermMask = nTermMask;
    m_TermNode.SetFromMask(nTermMask);
    for (std::size_t i = 0; i < placed.size(); ++i) placed[i]->Place(saved[i].w, saved[i].d, saved[i].h, saved[i].n);
}

// --- room ----------------------------------------------------------------------------------

CUcebnaHelperBase::~CUcebnaHelperBase() { DetachNodes(); }

void CUcebnaHelperBase::DetachNodes() {
    for (CObject* p : m_lstNodes)
        if (auto* pNode = DynamicDowncast<CSIntegerUcebnaPos2>(p)) pNode->m_pUcebnaHelper = nullptr;
    // The lists are emptied without events. A card that leaves the room later is no longer found
    // by CardLeft and causes none either.
    m_lstNodes.RemoveAll();
    m_lstKarty.RemoveAll();
}

void CUcebnaHelperBase::RegisterNode(CScriptObject* pNode) {
    if (!m_lstNodes.AddUnique(pNode)) return;
    // Replays the cards that are in the room now, so a late node reaches the same state as one
    // that was there from the start.
    for (int i = 0; i < m_lstKarty.GetCount(); ++i) pNode->HandleEvent(ScriptEventPlaced, m_lstKarty.GetAt(i));
}

void CUcebnaHelperBase::UnregisterNode(CScriptObject* pNode) { m_lstNodes.Remove(pNode); }

void CUcebnaHelperBase::CardEntered(CKartaPlacementBase* pKarta) {
    // The card is listed before the nodes react, so a node that registers during the loop finds it
    // in the list.
    m_lstKarty.Add(pKarta);
    for (int i = 0; i < m_lstNodes.GetCount(); ++i) static_cast<CScriptObject*>(m_lstNodes.GetAt(i))->HandleEvent(ScriptEventPlaced, pKarta);
}

void CUcebnaHelperBase::CardLeft(CKartaPlacementBase* pKarta) {
    // Without a recorded entry no removal is sent, so nodes never take back a card they were not
    // told about.
    if (!m_lstKarty.Remove(pKarta)) return;
    for (int i = 0; i < m_lstNodes.GetCount(); ++i) static_cast<CScriptObject*>(m_lstNodes.GetAt(i))->HandleEvent(ScriptEventRemoved, pKarta);
}

// --- student choice ------------------------------------------------------------------------

int CZiakSeminarPredmetHelperBase::GetOverrideKey(int nTerm) const {
    // A term outside the table has no override: the key is then -1, and GetOverrideParameter
    // returns null in the same case.
    return nTerm >= 0 && static_cast<std::size_t>(nTerm) < m_OverrideKeys.size() ? m_OverrideKeys[static_cast<std::size_t>(nTerm)]
                                                                                 : -1;
}

CParameterNetworkBase* CZiakSeminarPredmetHelperBase::GetOverrideParameter(int nTerm) const {
    return nTerm >= 0 && static_cast<std::size_t>(nTerm) < m_Overrides.size() ? m_Overrides[static_cast<std::size_t>(nTerm)]
                                                                              : nullptr;
}

// Sends the event without the new choice in it; the nodes get this helper as the sender and can
// ask it. The count is read again in each round, so nodes added during the loop are reached too.
void CZiakSeminarPredmetHelperBase::NotifyChoiceChanged() {
    for (int i = 0; i < m_lstNodes.GetCount(); ++i)
        static_cast<CScriptObject*>(m_lstNodes.GetAt(i))->HandleEvent(ScriptEventChoiceChanged, this);
}
