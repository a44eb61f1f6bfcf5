// CKartaHelper: construction, moves, room changes, reading the document and the card's nodes.

#include "engine/model/CKartaHelper.h"

#include <algorithm>
#include <atomic>

#include "engine/expressions/CCheck.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerParameter.h"
#include "engine/expressions/CSIntegerPosition.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/expressions/SDumpLinks.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CParameterKartaPozicia.h"
#include "engine/model/CParameterKartaUcebna.h"
#include "engine/model/CTriedaHelper.h"
#include "engine/model/CUcebnaHelper.h"
#include "engine/model/GeneratorNames.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"

// Keeps one card's placement in step with its variables: a position parameter and one room
// parameter per slot of the lesson. SetPosition and SetRoom pass moves on to the placement base,
// while ReadFromDocument goes the other way and sets the parameters from the stored card. The
// teacher-neighbour counts and the class-hole test judge a possible position by where other cards
// stand now, using mate lists made on first use. The node methods give the constraint network its
// view of the card. The lesson helper must already have its room slots and placed-card sum,
// because the constructor reads both.
IMPLEMENT_DYNAMIC(CKartaHelper, CKartaPlacementBase)
IMPLEMENT_DYNAMIC(CKartaHelperPotrebnaUcebna, CObject)

namespace {

/// The index of a mask's only bit; -1 for no bit or several.
int KartaSingleBitIndex(int nMask) {
    // The expression u & (u - 1) clears the lowest set bit, so anything left means several bits.
    // Mask 8 leaves 0 and gives index 3; mask 12 leaves 8 and gives -1. The unsigned type keeps
    // this well defined when the top bit is set.
    const auto u = static_cast<unsigned>(nMask);
    if (u == 0 || (u & (u - 1)) != 0) return -1;
    int i = 0;
    while (((u >> i) & 1u) == 0) ++i;
    return i;
}

// The range test comes first because shifting by a negative count or by 32 and more is undefined.
// An index of -1 therefore simply counts as not set.
bool KartaHasBit(int nMask, int i) { return i >= 0 && i < 32 && ((static_cast<unsigned>(nMask) >> i) & 1u) != 0; }

}  // namespace

// The card's number within the lesson and its m_nIndex are both taken as the present list counts.
// The generator's count must be read before AddHelper below, or the index would be one too high.
// MakeTeacherMates later sorts by this index.
CKartaHelper::CKartaHelper(CHodinaHelper* pHodinaHelper, CKarta* pKarta)
    : CKartaPlacementBase(pHodinaHelper, pHodinaHelper->m_Karty.GetCount()), m_pGenerator(pHodinaHelper->m_pGenerator),
      m_pKarta(pKarta), m_pHodinaHelper(pHodinaHelper),
      m_nIndex(m_pGenerator->GetHelpers(HelperKindKarta).GetCount()), m_nExtraPeriods(pHodinaHelper->m_nExtraPeriods),
      m_nCardKind(pHodinaHelper->m_nCardKind), m_pWeeksDef(pHodinaHelper->m_pWeeksDef), m_pDaysDef(pHodinaHelper->m_pDaysDef) {
    m_pObject = pKarta;
    m_pGenerator->SetHelperFor(pKarta, this);
    m_pGenerator->AddHelper(HelperKindKarta, this);
    m_sName = "Karta: " + pHodinaHelper->m_sLessonName + "#" + std::to_string(m_nIndex);
    // Week 0, day 0 and period -1 are the one form of "unplaced" that SetPosition also restores.
    m_nWeekMask = 0;
    m_nDayMask = 0;
    m_nFirstPeriod = -1;

    m_pPozicia = new CParameterKartaPozicia(this);
    m_pPositionParameter = m_pPozicia;
    m_nRoomSlotCount = pHodinaHelper->m_nRoomSlotCount;
    // Sized before the loop, because each slot writes its room parameter into the entry with its
    // own number. The slot objects and the base's entries thus share one parameter per slot.
    m_RoomSlots.resize(static_cast<std::size_t>(m_nRoomSlotCount));
    for (int i = 0; i < m_nRoomSlotCount; ++i) {
        auto* pSlot = new CKartaHelperPotrebnaUcebna(this, i);
        m_aRoomSlots[static_cast<std::size_t>(i)] = pSlot;
        m_OwnedObjects.Add(pSlot);
        m_RoomSlots[static_cast<std::size_t>(i)].m_pParameter = pSlot->m_pParameter;
    }
    if (pHodinaHelper->m_pPlaced) {
        // The lesson's placed-card sum takes this card's assigned node as a source, so every card
        // has to enter itself here to be counted.
        pHodinaHelper->m_pPlaced->BindAndAddSource(m_pPozicia->GetAssignedNode());
        m_pPozicia->m_pUnassignedChain = pHodinaHelper->m_pPlaced;
    }

    // The document's values are read first and the locks set afterwards, so what gets locked is
    // the stored position and rooms. A locked card without a position is locked as unplaced.
    if (pKarta->IsLocked()) {
        ReadFromDocument();
        m_pPozicia->m_aLock[ParameterLockDocument] = 1;
        for (int i = 0; i < m_nRoomSlotCount; ++i) m_aRoomSlots[static_cast<std::size_t>(i)]->m_pParameter->m_aLock[ParameterLockDocument] = 1;
    }
}

CKartaHelper::~CKartaHelper() = default;

// --- moves ----------------------------------------------------------------------------------

void CKartaHelper::SetPosition(int nWeekKey, int nDayKey, int nPeriod) {
    // An unchanged position stops here, so Place does no work for it.
    if (nWeekKey == m_nWeekMask && nDayKey == m_nDayMask && nPeriod == m_nFirstPeriod) return;
    Place(nWeekKey, nDayKey, nPeriod);
    // An unplaced card keeps day key 0 and period -1, whatever it was given.
    if (!IsPlaced()) {
        m_nWeekMask = 0;
        m_nDayMask = 0;
        m_nFirstPeriod = -1;
    }
    // Stays -1 for an unplaced card and for one that covers several days: day mask 4 gives 2, mask
    // 6 gives -1.
    m_nSingleDay = KartaSingleBitIndex(m_nDayMask);
}

// Rebuilds the list of other cards that share a counted teacher with this one. The mode is stored
// even when the list ends up empty, so callers do not rebuild it each time. Both table flags are
// dropped because a table holds counts for the old list. A card that shares two counted teachers
// is entered once for each and so weighs double in the counts.
void CKartaHelper::MakeTeacherMates(int nCounted) {
    m_nTeacherMatesMode = nCounted;
    m_aTeacherMates.clear();
    m_bNeighbourTable = false;
    m_bNeighbourTableKept = false;
    m_nNeighbourEpoch = 0;
    const CHodina* pHodina = m_pKarta->m_pHodina;
    const CRok* pRok = m_pGenerator->GetRok();
    const auto counted = [&](const CObject* pObject) {
        if (nCounted == TeacherMatesAll) return true;
        const auto* pUcitel = static_cast<const CUcitel*>(pObject);
        // Without the year's gaps rule nobody counts in this mode, not even a teacher with a limit
        // of her own. With it her own weekly limit goes before the year's, and a negative limit
        // means she does not count.
        if (nCounted == TeacherMatesWeekGaps) {
            // The weekly limit the teacher's gaps rule is made with: her own, else the year's.
            if (!pRok || !pRok->m_bUcitelDiery) return false;
            return (pUcitel->m_bMaxGapsWeek ? pUcitel->m_nMaxGapsWeek : pRok->m_nUcitelDiery) >= 0;
        }
        // The remaining mode is wider: a weekly limit of her own or a day code is enough even when
        // the year's rule is off, and a year's limit of 0 or more brings in every teacher.
        return pUcitel->m_bMaxGapsWeek != 0 || pUcitel->m_nMaxGapsDayCode != 0 ||
               (pRok && pRok->m_bUcitelDiery && pRok->m_nUcitelDiery >= 0);
    };
    if (!pHodina) return;
    // The counted teachers first: a card without one has no mates, and the walk over every
    // card of the year is left out (on a school without such teachers it was most of the
    // value order's work).
    std::vector<const CObject*> teachers;
    for (CObject* pTeacher : pHodina->m_lstUcitelia)
        if (counted(pTeacher)) teachers.push_back(pTeacher);
    if (teachers.empty()) return;
    // Each teacher's cards from the generator's index (made once for the model), not a walk
    // over every card of the year for each card.
    for (const CObject* pTeacher : teachers)
        for (CKartaHelper* pOther : m_pGenerator->GetTeacherCards(pTeacher))
            if (pOther != this) m_aTeacherMates.push_back(pOther);
    // In card order, a card's entries by the card's teachers: the order of a walk over the cards.
    if (teachers.size() > 1)
        std::stable_sort(m_aTeacherMates.begin(), m_aTeacherMates.end(),
                         [](const CKartaHelper* a, const CKartaHelper* b) { return a->m_nIndex < b->m_nIndex; });
}

// Counts the mates that would touch this card if it stood at the given position. The result -1
// means there are no mates at all, which callers can tell from 0, no neighbour there. pSameDay may
// be null; otherwise it receives the number of placed mates sharing a day and a week.
int CKartaHelper::CountTeacherNeighbours(int nWeekKey, int nDayKey, int nPeriod, int* pSameDay, int nCounted) {
    if (pSameDay) *pSameDay = 0;
    if (m_nTeacherMatesMode != nCounted) MakeTeacherMates(nCounted);
    if (m_aTeacherMates.empty()) return -1;
    if (nDayKey == 0 || nPeriod < 0) return 0;
    // The first period after the card: a card of 2 periods starting at 3 has nAfter = 5.
    const int nAfter = nPeriod + m_nExtraPeriods + 1;
    int n = 0;
    for (const CKartaHelper* pOther : m_aTeacherMates) {
        if ((pOther->m_nDayMask & nDayKey) == 0 || (pOther->m_nWeekMask & nWeekKey) == 0 || pOther->m_nFirstPeriod < 0)
            continue;
        if (pSameDay) ++*pSameDay;
        // A mate touches when it starts at nAfter or when its own first free period is nPeriod.
        // For a card starting at 3, a mate of 2 periods starting at 1 gives 1 + 1 + 1 = 3 and
        // counts.
        if (pOther->m_nFirstPeriod == nAfter || pOther->m_nFirstPeriod + pOther->m_nExtraPeriods + 1 == nPeriod) ++n;
    }
    return n;
}

// The first number handed out is 1, which leaves 0 free to mean "no epoch" in
// CountTeacherNeighboursAt. Relaxed order is enough, since the numbers only have to differ.
std::uint64_t CKartaHelper::NextValueOrderEpoch() {
    static std::atomic<std::uint64_t> s_nEpoch{0};
    return s_nEpoch.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Gives the same counts as CountTeacherNeighbours, but for a position value and with a table for
// repeated questions. A table is checked against the mates only when it is made or taken over, so
// a caller must take a new epoch once any mate has moved.
int CKartaHelper::CountTeacherNeighboursAt(int nValue, std::uint64_t nEpoch, int* pSameDay, int nCounted) {
    if (m_nTeacherMatesMode != nCounted) MakeTeacherMates(nCounted);
    if (m_aTeacherMates.empty()) {
        if (pSameDay) *pSameDay = 0;
        return -1;
    }
    const int nPeriods = m_pPozicia ? m_pPozicia->m_nP : 0;
    const int nValues = nPeriods > 0 ? m_pPozicia->ComputeValueCount() : 0;
    // Epoch 0 and values outside the parameter's range, such as -1 for unplaced, go to the direct
    // count, because the table has no entry for them.
    bool bTable = nEpoch != 0 && nValue >= 0 && nValue < nValues;
    if (bTable) {
        // A new epoch withdraws the table and starts the ask counter again. The old numbers stay
        // in memory, and MakeNeighbourTable may find them still valid.
        if (nEpoch != m_nNeighbourEpoch) {
            m_nNeighbourEpoch = nEpoch;
            m_nNeighbourAsks = 0;
            m_bNeighbourTable = false;
        }
        // One count of an epoch is cheaper made directly than through a table.
        if (!m_bNeighbourTable && ++m_nNeighbourAsks >= 2) MakeNeighbourTable(nValues, nPeriods);
        // MakeNeighbourTable can return without a table, so the flag is read again before the
        // table is used.
        bTable = m_bNeighbourTable;
    }
    if (!bTable) {
        int nWeekKey = 0;
        int nDayKey = 0;
        int nPeriod = -1;
        if (m_pPozicia) m_pPozicia->Decode(nValue, nWeekKey, nDayKey, nPeriod);
        return CountTeacherNeighbours(nWeekKey, nDayKey, nPeriod, pSameDay, nCounted);
    }
    // The table holds one neighbour count per value, followed by one same-day count per week and
    // day option. With 5 options of 10 periods, value 23 has its neighbours at index 23 and its
    // same-day count at 50 + 2 = 52.
    if (pSameDay) *pSameDay = m_aNeighbourTable[static_cast<std::size_t>(nValues + nValue / nPeriods)];
    return m_aNeighbourTable[static_cast<std::size_t>(nValue)];
}

// Fills the counts of all values with one walk over the mates per option instead of one per value.
// If the first value cannot be decoded, m_bNeighbourTable stays false and the caller counts
// directly.
void CKartaHelper::MakeNeighbourTable(int nValues, int nPeriods) {
    // The values of one week and day option are nPeriods periods from the option's first value
    // on (CParameterKartaPozicia::Decode). A placed card of a shared teacher on that day stands
    // right after the card at one period of it and right before it at another.
    const int nOptions = nValues / nPeriods;
    int nWeekKey = 0;
    int nDayKey = 0;
    int nFirst = -1;
    if (nOptions <= 0 || !m_pPozicia->Decode(0, nWeekKey, nDayKey, nFirst) || nFirst < 0) return;
    // The table of an earlier epoch still holds when every mate stands where it stood then:
    // one walk over the mates instead of one per week and day option.
    if (m_bNeighbourTableKept && m_nNeighbourTableValues == nValues && m_nNeighbourTableFirst == nFirst) {
        // Holds three numbers per mate, in the order of m_aTeacherMates. The walk cannot run past
        // the end, because MakeTeacherMates clears m_bNeighbourTableKept whenever it changes that
        // list.
        const int* pSeen = m_aNeighbourMatesSeen.data();
        bool bSame = true;
        for (const CKartaHelper* pOther : m_aTeacherMates) {
            if (pSeen[0] != pOther->m_nWeekMask || pSeen[1] != pOther->m_nDayMask || pSeen[2] != pOther->m_nFirstPeriod) {
                bSame = false;
                break;
            }
            pSeen += 3;
        }
        if (bSame) {
            m_bNeighbourTable = true;
            return;
        }
    }
    m_bNeighbourTableKept = false;
    m_aNeighbourTable.assign(static_cast<std::size_t>(nValues + nOptions), 0);
    for (int nOption = 0; nOption < nOptions; ++nOption) {
        m_pPozicia->Decode(nOption * nPeriods, nWeekKey, nDayKey, nFirst);
        // An option without a day keeps its zeros, matching the direct count, which returns 0 for
        // day key 0.
        if (nDayKey == 0) continue;
        int* pCounts = &m_aNeighbourTable[static_cast<std::size_t>(nOption * nPeriods)];
        int& nSameDay = m_aNeighbourTable[static_cast<std::size_t>(nValues + nOption)];
        for (const CKartaHelper* pOther : m_aTeacherMates) {
            if ((pOther->m_nDayMask & nDayKey) == 0 || (pOther->m_nWeekMask & nWeekKey) == 0 || pOther->m_nFirstPeriod < 0)
                continue;
            ++nSameDay;
            // The start at which this card would end right before the mate. With a mate at 4, a
            // card of 2 periods and a first period of 0, this is 4 - 1 - 1 - 0 = 2: the card
            // covers 2 and 3. Starts outside the option's periods are dropped, as they would fall
            // into another option's counts.
            const int nBefore = pOther->m_nFirstPeriod - m_nExtraPeriods - 1 - nFirst;
            if (nBefore >= 0 && nBefore < nPeriods) ++pCounts[nBefore];
            // The start right behind the mate: a mate of one period at 4 gives 4 + 0 + 1 - 0 = 5.
            const int nAfter = pOther->m_nFirstPeriod + pOther->m_nExtraPeriods + 1 - nFirst;
            if (nAfter >= 0 && nAfter < nPeriods) ++pCounts[nAfter];
        }
    }
    // Records where each mate stood when the table was filled, so that a later epoch can compare
    // and take the table over.
    m_aNeighbourMatesSeen.resize(m_aTeacherMates.size() * 3);
    int* pSeen = m_aNeighbourMatesSeen.data();
    for (const CKartaHelper* pOther : m_aTeacherMates) {
        pSeen[0] = pOther->m_nWeekMask;
        pSeen[1] = pOther->m_nDayMask;
        pSeen[2] = pOther->m_nFirstPeriod;
        pSeen += 3;
    }
    m_bNeighbourTableKept = true;
    m_nNeighbourTableValues = nValues;
    m_nNeighbourTableFirst = nFirst;
    m_bNeighbourTable = true;
}

// Tells whether the period right after the card would stay empty for the class with no unplaced
// card able to start there. Placed mates are checked first, then whether this card's own lesson
// could use that period, and last the unplaced mates. nBound is the penalty above which a position
// no longer counts as usable.
bool CKartaHelper::LeavesClassHole(int nWeekKey, int nDayKey, int nPeriod, int nBound) {
    // The list is made once and kept for the life of the helper. The flag is set at the start, so
    // a card that turns out to have no class mates does not search again.
    if (!m_bClassMatesMade) {
        m_bClassMatesMade = true;
        const CHodina* pHodina = m_pKarta->m_pHodina;
        CFastObList linked;
        if (m_pHodinaHelper) m_pHodinaHelper->CollectLinkedHelpers(linked);
        std::vector<const CHodina*> lessons;
        for (CObject* pLinked : linked) {
            auto* pTrieda = DynamicDowncast<CTriedaHelper>(pLinked);
            if (!pTrieda) continue;
            for (CObject* pArea : pTrieda->m_Plochy) {
                auto* pPlocha = static_cast<CPlocha*>(pArea);
                if (!pPlocha->m_Hodiny.Contains(pHodina)) continue;
                // Only areas that hold this lesson and have a simple check with limit 1 supply
                // mates; the others are passed over.
                if (std::none_of(pPlocha->m_SimpleChecks.begin(), pPlocha->m_SimpleChecks.end(),
                                 [](CObject* pCheck) { return static_cast<CCheck*>(pCheck)->m_nLimit == 1; }))
                    continue;
                for (CObject* pLesson : pPlocha->m_Hodiny) {
                    const auto* pOther = static_cast<const CHodina*>(pLesson);
                    // Several areas may hold the same lesson, and it is entered once so that its
                    // cards do not appear twice.
                    if (std::find(lessons.begin(), lessons.end(), pOther) == lessons.end()) lessons.push_back(pOther);
                }
            }
        }
        for (const CHodina* pOther : lessons) {
            auto* pHelper = m_pGenerator->GetHelperAs<CHodinaHelper>(pOther);
            if (!pHelper) continue;
            for (CObject* pCard : pHelper->m_Karty) {
                auto* pMate = DynamicDowncast<CKartaHelper>(pCard);
                // Only this very card is left out. Other cards of the same lesson stay in the
                // list, since they can fill the gap too.
                if (pMate && pMate != this && pMate->m_pPozicia) m_aClassMates.push_back(pMate);
            }
        }
    }
    if (m_aClassMates.empty() || nDayKey == 0 || nPeriod < 0) return false;
    const int nAfter = nPeriod + m_nExtraPeriods + 1;
    // A card that ends in the last period has nothing after it, so there is no hole: with 8
    // periods, a single-period card at 7 gives nAfter = 8.
    if (nAfter >= m_pPozicia->m_nP) return false;
    for (const CKartaHelper* pMate : m_aClassMates) {
        if ((pMate->m_nDayMask & nDayKey) == 0 || (pMate->m_nWeekMask & nWeekKey) == 0 || pMate->m_nFirstPeriod < 0)
            continue;
        // The period is taken when it lies anywhere inside the mate, both ends included: a mate of
        // 2 periods at 4 covers 4 and 5.
        if (pMate->m_nFirstPeriod <= nAfter && nAfter <= pMate->m_nFirstPeriod + pMate->m_nExtraPeriods) return false;
    }
    // If this card's own lesson could not start there within the bound, the empty period is not
    // held against the position.
    const int nOwn = m_pHodinaHelper->PositionIndexOf(nWeekKey, nDayKey, nAfter);
    if (nOwn < 0 || m_pPozicia->ValuePenaltyExceeds(nOwn, nBound)) return false;
    // One mate that is unplaced, not locked and able to start there within the bound is enough to
    // say no hole. Placed mates are skipped because the loop above has already dealt with them.
    for (CKartaHelper* pMate : m_aClassMates) {
        if (pMate->m_pPozicia->GetValue() >= 0 || pMate->m_pPozicia->IsLocked()) continue;
        const int nValue = pMate->m_pHodinaHelper->PositionIndexOf(nWeekKey, nDayKey, nAfter);
        if (nValue >= 0 && !pMate->m_pPozicia->ValuePenaltyExceeds(nValue, nBound)) return false;
    }
    return true;
}

void CKartaHelper::SetRoom(int nSlot, CUcebnaHelper* pUcebna) {
    if (nSlot < 0 || nSlot >= m_nRoomSlotCount) return;
    AssignRoom(nSlot, pUcebna);
}

// Sets the parameters from the stored card and does not write to the document. A position that is
// not among the options becomes -1, the unplaced value.
void CKartaHelper::ReadFromDocument() {
    if (!m_pKarta->IsPlaced()) {
        m_pPozicia->SetValue(-1);
        return;
    }
    // A card with no days is sent straight to -1 without asking for an index.
    const int nValue = m_pKarta->m_nDays == 0 ? -1 : m_pHodinaHelper->PositionIndexOf(m_pKarta->m_nWeeks, m_pKarta->m_nDays, m_pKarta->m_nPeriod);
    m_pPozicia->SetValue(nValue >= 0 && nValue < m_pPozicia->GetValueCount() ? nValue : -1);
    for (int i = 0; i < m_nRoomSlotCount; ++i) {
        CParameterKartaUcebna* pParameter = m_aRoomSlots[static_cast<std::size_t>(i)]->m_pParameter;
        // Stays -1 when the slot has no room in the document.
        int nIndex = -1;
        if (CUcebna* pUcebna = m_pKarta->GetUcebnaInSlot(i))
            nIndex = pParameter->m_Ucebne.Find(m_pGenerator->GetHelperFor(pUcebna));
        pParameter->SetValue(nIndex);
    }
}

// The term variable belongs to the lesson, so all its cards offer the same one. AddUnique keeps it
// single when several cards fill one list.
void CKartaHelper::CollectParameters(CFastObList& list) {
    list.AddUnique(m_pPozicia);
    for (int i = 0; i < m_nRoomSlotCount; ++i) list.AddUnique(m_aRoomSlots[static_cast<std::size_t>(i)]->m_pParameter);
    if (m_pHodinaHelper->m_pTermVariable) list.AddUnique(m_pHodinaHelper->m_pTermVariable);
}

// --- nodes ------------------------------------------------------------------------------------

CSInteger* CKartaHelper::GetCardNode(int nKind) {
    // Asked before the node is made, because only the first request for kind 0 may enter the name
    // "Pos" and reset m_nCached.
    const bool bNew = nKind == 0 && !FindNamedObject("Pos");
    CSInteger* pNode = GetPositionAggregate(nKind);
    if (bNew && pNode) {
        m_nCached = -1;
        AddNamedObject("Pos", pNode);
    }
    return pNode;
}

void CKartaHelper::AddPositionListener(CScriptObject* pNode) {
    m_nCached = -1;
    RegisterNode(pNode);
}

// Accepts either a room helper or the room record behind it; anything that leads to no room helper
// gives null. The sum has one source for each place the room takes in the slots' lists, so slots
// that do not list it add nothing.
CSInteger* CKartaHelper::GetInRoomNode(CObject* pUcebna) {
    CObject* pHelper = DynamicDowncast<CUcebnaHelper>(pUcebna) ? pUcebna : m_pGenerator->GetHelperFor(pUcebna);
    auto* pRoom = DynamicDowncast<CUcebnaHelper>(pHelper);
    if (!pRoom) return nullptr;
    CFastObList sources;
    for (int i = 0; i < m_nRoomSlotCount; ++i) {
        CParameterKartaUcebna* pParameter = m_aRoomSlots[static_cast<std::size_t>(i)]->m_pParameter;
        const int nIndex = pParameter->m_Ucebne.Find(pRoom);
        if (nIndex < 0) continue;
        // A room listed k times in the slot's list is counted k times.
        for (CObject* p : pParameter->m_Ucebne)
            if (p == pRoom) sources.Add(pParameter->GetValueNode(nIndex));
    }
    CSInteger* pNode = CreateSumNode(m_pGenerator->GetEkvivalenciaPool(), STypY, sources, &m_OwnedObjects);
    if (pNode) AddNamedObject("Classroom=" + pRoom->GetObjectName(false), pNode);
    return pNode;
}

// Mode 0 asks for any period of the card, a positive mode for its last and a negative mode for its
// first. A card of 2 periods at 3 matches 3 and 4 in mode 0, only 4 in a positive mode and only 3
// in a negative one.
bool CKartaHelper::CoversCell(int nTerm, int nWeek, int nDay, int nPeriod, int nMode) const {
    if (m_nDayMask == 0 || m_nFirstPeriod < 0) return false;
    const int nLast = m_nFirstPeriod + m_nExtraPeriods;
    if (nMode == 0 && (nPeriod < m_nFirstPeriod || nPeriod > nLast)) return false;
    if (nMode > 0 && nPeriod != nLast) return false;
    if (nMode < 0 && nPeriod != m_nFirstPeriod) return false;
    // The term comes from the lesson, not from the card. While the lesson's key is 0 no bit
    // matches, so even a placed card covers nothing.
    const int nTermKey = m_pHodinaHelper->m_nTerm;
    return KartaHasBit(m_nDayMask, nDay) && KartaHasBit(m_nWeekMask, nWeek) && KartaHasBit(nTermKey, nTerm);
}

CUcebnaHelper* CKartaHelper::GetRoom(int nSlot) const {
    // Checked against the size of the base's list, which is the list read on the next line.
    if (nSlot < 0 || nSlot >= static_cast<int>(m_RoomSlots.size())) return nullptr;
    return static_cast<CUcebnaHelper*>(m_RoomSlots[static_cast<std::size_t>(nSlot)].m_pUcebna);
}

CKartaHelperPotrebnaUcebna* CKartaHelper::GetRoomSlot(int nSlot) const {
    return nSlot >= 0 && nSlot < m_nRoomSlotCount ? m_aRoomSlots[static_cast<std::size_t>(nSlot)] : nullptr;
}

// --- developer texts -------------------------------------------------------------------------------

void CKartaHelper::Describe(SDumpLinks& request) {
    CHelper::Describe(request);
    // The parameters are added only to a request without a key.
    if (!request.m_strKey.empty()) return;
    CFastObList parameters;
    CollectParameters(parameters);
    request.m_childObjects.Append(parameters);
}

std::string CKartaHelper::GetDebugName() const {
    std::string text = CHelper::GetDebugName() + "\r\n";
    if (m_pPozicia && m_pPozicia->m_aLock[ParameterLockMove]) text += "PoziciaALocked\r\n";
    const CRok* pRok = m_pGenerator->GetRok();
    const int nDay = KartaSingleBitIndex(m_nDayMask);
    // A card on exactly one day shows the day's name. With several days, no day or no year record,
    // the raw mask is shown instead.
    text += "Den: " + (pRok && nDay >= 0 ? pRok->GetDenNameByIndex(nDay) : std::to_string(m_nDayMask)) + "\r\n";
    text += "Hodina: " + std::to_string(m_nFirstPeriod) + "\r\n";
    return text;
}

// --- room slot of a card ------------------------------------------------------------------------

CKartaHelperPotrebnaUcebna::CKartaHelperPotrebnaUcebna(CKartaHelper* pKartaHelper, int nSlot)
    : m_pKartaHelper(pKartaHelper), m_pKarta(pKartaHelper->m_pKarta),
      m_pPotrebna(pKartaHelper->m_pHodinaHelper->GetRoomSlot(nSlot)), m_nSlot(nSlot), m_pGenerator(pKartaHelper->m_pGenerator) {
    // The parameter has to exist when this constructor ends, because the card helper copies the
    // pointer into its slot entry right after.
    m_pParameter = new CParameterKartaUcebna(pKartaHelper, nSlot);
}

CUcebnaHelper* CKartaHelperPotrebnaUcebna::GetRoom() const { return m_pKartaHelper->GetRoom(m_nSlot); }

// Made on the first call and then reused. The table gives the quality level for each room index of
// the slot: with levels 1 and 3, index 1 stands for 3. Without a slot helper the table is empty.
CSInteger* CKartaHelperPotrebnaUcebna::GetParameterToIntNode() {
    if (m_pQuality) return m_pQuality;
    std::vector<int> table;
    if (m_pPotrebna) table = m_pPotrebna->m_aPriorita;
    m_pQuality = new CSIntegerParameterToInt(m_pParameter, table, &m_pKartaHelper->m_OwnedObjects, 0);
    // The node is first listed as a dependent, so later room changes reach it. Update then brings
    // it in line with the room already chosen.
    m_pParameter->AddValueDependent(m_pQuality);
    m_pQuality->Update();
    return m_pQuality;
}
