/*
 * Keeps per-position counts of placed cards for a single card, a room, or selected lessons in a
 * room, and answers requests with moves that unassign decision variables. Placement events drive
 * the counts: code 1 adds the positions a card covers and code 2 subtracts them again. The
 * counting nodes store a copy of each placement they added, because the subtraction must match the
 * addition even if the card has since changed. Requests run the other way, from a position to the
 * cards covering it and then to their unlocked position or room variables. The student's option
 * node counts nothing itself; it extends the lesson node's moves with one that drops the student's
 * choice.
 */
#include "engine/expressions/CSIntegerPosition.h"

#include <algorithm>
#include <vector>

#include "engine/expressions/CRiesenieNepriame.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "lessons/CHodina.h"

IMPLEMENT_DYNAMIC(CSIntegerKartaPos, CSInteger)
IMPLEMENT_DYNAMIC(CSIntegerZiakHodinaPos, CSIntegerFilterH)
IMPLEMENT_DYNAMIC(CSIntegerUcebnaPos2, CSInteger)
IMPLEMENT_DYNAMIC(CSIntegerHodinyUcebnaPos, CSIntegerUcebnaPos2)

namespace {

/// The request is met by the value.
bool IsMet(const SRiesenieRequest& request, int v) { return request.m_bAtLeast ? v >= request.m_nTarget : v <= request.m_nTarget; }

/// A compound of two parameter moves: keep the card's position as it is (which pins it for
/// the rest of the move), then unassign the other variable.
CObject* KeepCardAndUnassign(CKartaPlacementBase* pKarta, CParameterBase* pOther) {
    CParameterNetworkBase* pPosition = pKarta->m_pPositionParameter;
    CRiesenieNepriameCompound* pCompound = AllocRiesenieNepriameCompound();
    // The position is set to the value it already holds, which changes nothing but takes the
    // variable's move lock. It has to come before the unassigning sub-move, so that the card is
    // pinned when the other variable is released.
    pCompound->AddSubMove(new CRiesenieParameter(pPosition, pPosition->GetValue(), pKarta));
    pCompound->AddSubMove(AllocRiesenieParameter(pOther));
    pCompound->RecomputeDirect();
    return pCompound;
}

/// Appends the move that unassigns the card's position variable, unless it is locked.
void MoveCardAway(CKartaPlacementBase* pKarta, CFastObList& moves) {
    if (!pKarta->IsPositionLocked()) AddParameterRiesenie(pKarta->m_pPositionParameter, moves, pKarta);
}

}  // namespace

// --- card position ------------------------------------------------------------------------

CSIntegerKartaPos::CSIntegerKartaPos(CKartaPlacementBase* pKarta, CFastObList* pOwner, int nMode)
    : CSInteger(STypH, pOwner), m_pKartaHelper(pKarta), m_nMode(nMode) {
    m_bNeverNegative = true;
    m_bZeroedByOneMove = true;
    m_sName = "Pos";
    CHodinaPlacementBase* pLesson = pKarta->m_pLessonHelper;
    if (pLesson && pLesson->m_pAlgoritmus) SetAlgoritmus(pLesson->m_pAlgoritmus);
    // Placements refine the partition where it merges covered and uncovered positions.
    if (pLesson && pLesson->m_pPositionPartition) JoinEkvivalencia(pLesson->m_pPositionPartition);
    // Registration comes last, since an event arriving from here on needs the generator and
    // partition set up above.
    pKarta->RegisterNode(this);
}

CSIntegerKartaPos::~CSIntegerKartaPos() {
    if (m_pKartaHelper) m_pKartaHelper->UnregisterNode(this);
}

void CSIntegerKartaPos::HandleEvent(int nCode, CObject* pSender) {
    auto* pKarta = DynamicDowncast<CKartaPlacementBase>(pSender);
    if (!pKarta || (nCode != ScriptEventPlaced && nCode != ScriptEventRemoved)) return;
    // What was added is withdrawn exactly, and a card is counted once however often told.
    if (m_bCounted) {
        // Code 1 for a card already counted takes this path too: the old placement goes out with
        // -1 and the present one comes in with +1, so the value stays at 0 or 1. A repeated code 2
        // finds the flag cleared and subtracts nothing.
        m_bCounted = false;
        AddOverPlacement(*this, m_CountedPlacement, m_nMode, -1);
    }
    if (nCode == ScriptEventPlaced && pKarta->IsPlaced()) {
        m_CountedPlacement = pKarta->GetPlacement();
        m_bCounted = true;
        AddOverPlacement(*this, m_CountedPlacement, m_nMode, 1);
    }
}

void CSIntegerKartaPos::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    if (!m_pEkvivalencia || !m_pKartaHelper) return;
    const int t = request.m_nTarget;
    if (IsMet(request, GetValue(request.m_nPosition))) return;
    // With values of 0 or 1, what passes both tests is an at-most 0 request on a covered position.
    // Raising the value would need a placing move, which this node does not offer, and no move
    // brings it below 0.
    if ((request.m_bAtLeast && t > 0) || (!request.m_bAtLeast && t < 0)) return;
    MoveCardAway(m_pKartaHelper, moves);
}

// --- student's option lesson ----------------------------------------------------------------

CSIntegerZiakHodinaPos::CSIntegerZiakHodinaPos(CZiakSeminarPredmetHelperBase* pChoiceHelper,
                                               CHodinaPlacementBase* pLessonHelper, CSInteger* pLessonPos,
                                               CSInteger* pChosen, CFastObList* pOwner)
    : CSIntegerFilterH(pLessonPos, pChosen, 0, pOwner), m_pChoiceHelper(pChoiceHelper), m_pLessonHelper(pLessonHelper),
      m_pLessonPos(pLessonPos), m_pChosen(pChosen) {
    if (pChoiceHelper->m_pAlgoritmus) SetAlgoritmus(pChoiceHelper->m_pAlgoritmus);
}

void CSIntegerZiakHodinaPos::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    if ((request.m_bAtLeast && request.m_nTarget > 0) || (!request.m_bAtLeast && request.m_nTarget < 0)) return;
    m_pLessonPos->GetRiesenia(request, moves);
    CParameterNetworkBase* pChoice = m_pChoiceHelper->m_pChoice;
    // The lesson's own moves are already in the list, so a missing or locked choice just leaves
    // the answer at those.
    if (!pChoice || pChoice->IsLocked() || !m_pPool || !m_pLessonHelper) return;
    for (int i = 0; i < m_pLessonHelper->m_Karty.GetCount(); ++i) {
        CKartaPlacementBase* pKarta = m_pLessonHelper->GetKarta(i);
        if (!pKarta || !pKarta->CoversPosition(*m_pPool, request.m_nPosition)) continue;
        // A locked position cannot move, so dropping the choice is enough by itself. Otherwise the
        // card is pinned in the same compound. The loop ends at the first covering card, so at
        // most one choice move is added.
        if (pKarta->IsPositionLocked())
            AddParameterRiesenie(pChoice, moves);
        else
            moves.Add(KeepCardAndUnassign(pKarta, pChoice));
        return;
    }
}

// --- room occupancy ---------------------------------------------------------------------------

CSIntegerUcebnaPos2::CSIntegerUcebnaPos2(CUcebnaHelperBase* pUcebna, CFastObList* pOwner)
    : CSIntegerUcebnaPos2(STypH, pUcebna, pOwner) {
    Register();
}

// Does not register, unlike the public constructor. While this base is being constructed, a
// virtual call reaches the base CountsCard, which accepts every card, so a derived class calls
// Register itself once its own members are ready.
CSIntegerUcebnaPos2::CSIntegerUcebnaPos2(int nSTyp, CUcebnaHelperBase* pUcebna, CFastObList* pOwner)
    : CSInteger(nSTyp, pOwner), m_pUcebnaHelper(pUcebna) {
    m_bNeverNegative = true;
    if (pUcebna && pUcebna->m_pAlgoritmus) SetAlgoritmus(pUcebna->m_pAlgoritmus);
}

void CSIntegerUcebnaPos2::Register() {
    // Placements refine the partition where they need.
    if (m_pUcebnaHelper) m_pUcebnaHelper->RegisterNode(this);
}

CSIntegerUcebnaPos2::~CSIntegerUcebnaPos2() {
    if (m_pUcebnaHelper) m_pUcebnaHelper->UnregisterNode(this);
}

bool CSIntegerUcebnaPos2::CountsCard(const CKartaPlacementBase*) const { return true; }

void CSIntegerUcebnaPos2::HandleEvent(int nCode, CObject* pSender) {
    auto* pKarta = DynamicDowncast<CKartaPlacementBase>(pSender);
    if (!pKarta || !CountsCard(pKarta)) return;
    if (nCode == ScriptEventPlaced) {
        if (!pKarta->IsPlaced()) return;
        // Entry i of m_Cards and entry i of m_CardPlacements belong together, so both lists must
        // grow and shrink in step.
        m_Cards.Add(pKarta);
        m_CardPlacements.push_back(pKarta->GetPlacement());
        AddOverPlacement(*this, m_CardPlacements.back(), 0, 1);
    } else if (nCode == ScriptEventRemoved) {
        // A card that was not counted has nothing to withdraw.
        const int i = m_Cards.Find(pKarta);
        if (i < 0) return;
        // Copied out first, because the slot is overwritten below before the placement is
        // withdrawn.
        const SKartaPlacement placement = m_CardPlacements[static_cast<std::size_t>(i)];
        m_Cards.RemoveFastAt(i);
        // The last placement fills the hole, which has to mirror what RemoveFastAt does to
        // m_Cards. With cards A, B, C, removing A leaves C, B in both lists; an order-preserving
        // removal in one of them would pair cards with the wrong placements.
        m_CardPlacements[static_cast<std::size_t>(i)] = m_CardPlacements.back();
        m_CardPlacements.pop_back();
        AddOverPlacement(*this, placement, 0, -1);
    }
}

void CSIntegerUcebnaPos2::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    // At-least requests get nothing beyond what ProposeStepMove offers. The target is not compared
    // with the count below, so each covering card is offered.
    if (!m_pEkvivalencia || ProposeStepMove(request, moves) || request.m_bAtLeast) return;
    const int p = request.m_nPosition;
    std::vector<CKartaPlacementBase*> inTheWay;
    for (CObject* o : m_Cards)
        if (static_cast<CKartaPlacementBase*>(o)->CoversPosition(*m_pPool, p)) inTheWay.push_back(static_cast<CKartaPlacementBase*>(o));
    // Sorting makes the order of moves follow the sort key, as removals reshuffle m_Cards. Cards
    // with equal keys keep their order in m_Cards.
    std::stable_sort(inTheWay.begin(), inTheWay.end(),
                     [](const CKartaPlacementBase* a, const CKartaPlacementBase* b) { return a->m_nSortKey < b->m_nSortKey; });
    m_Scratch.Clear();
    for (CKartaPlacementBase* pKarta : inTheWay) m_Scratch.Add(pKarta);
    for (CKartaPlacementBase* pKarta : inTheWay) {
        // Decides the form of the room moves. An unlocked card with one unlocked slot in this room
        // gives two moves: unassign its position, or pin it and release the room. With a locked
        // position, MoveCardAway adds nothing and the room variable is released alone.
        const bool bPositionLocked = pKarta->IsPositionLocked();
        MoveCardAway(pKarta, moves);
        for (const SKartaRoomSlot& slot : pKarta->m_RoomSlots) {
            if (slot.m_pUcebna != m_pUcebnaHelper || !slot.m_pParameter || slot.m_pParameter->IsLocked()) continue;
            if (bPositionLocked)
                AddParameterRiesenie(slot.m_pParameter, moves);  // the room variable
            else
                moves.Add(KeepCardAndUnassign(pKarta, slot.m_pParameter));
        }
    }
    m_Scratch.Clear();
}

CSIntegerHodinyUcebnaPos::CSIntegerHodinyUcebnaPos(CUcebnaHelperBase* pUcebna, const CFastObList& lessons,
                                                   CFastObList* pOwner)
    : CSIntegerUcebnaPos2(STypH, pUcebna, pOwner), m_Lessons(lessons) {
    for (CObject* p : lessons) {
        auto* pLesson = DynamicDowncast<CHodinaPlacementBase>(p);
        const auto* pHodina = DynamicDowncast<CHodina>(p);
        // A plain lesson record carries no partition, so its solver object is looked up through
        // the room's generator. The lookup serves the partition join only; m_Lessons keeps the
        // entries as they were given.
        if (!pLesson && pHodina && pUcebna && pUcebna->m_pAlgoritmus)
            pLesson = DynamicDowncast<CHodinaPlacementBase>(pUcebna->m_pAlgoritmus->GetHodinaHelper(pHodina));
        if (pLesson && pLesson->m_pPositionPartition) JoinEkvivalencia(pLesson->m_pPositionPartition);
    }
    // Must stay after the loop and the filling of m_Lessons, because CountsCard reads that list
    // for each incoming event.
    Register();
}

bool CSIntegerHodinyUcebnaPos::CountsCard(const CKartaPlacementBase* pKarta) const {
    const CHodinaPlacementBase* pLesson = pKarta->m_pLessonHelper;
    if (!pLesson) return false;
    // The list may hold solver objects or lesson records, so both identities of the card's lesson
    // are tried. Without the second test, a node built from records would count no card.
    return m_Lessons.Contains(pLesson) || (pLesson->m_pHodina && m_Lessons.Contains(pLesson->m_pHodina));
}
