// The year's lessons: adding, editing, deleting, their archive step (each lesson
// followed by its cards) and the work after loading.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <set>
#include <unordered_map>
#include <vector>

#include "core/CRecord.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "model/IRokDocument.h"
#include "platform/CArchive.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "students/CZiak.h"

namespace {

/// Most cards one lesson gets from CreateMissingKarta (a damaged count cannot flood memory).
constexpr int kMaxKartaPerHodina = 1000;

/// The classes a lesson stands for: its seminar classes and its groups' classes, each once.
std::vector<CTrieda*> CollectHodinaTriedy(const CHodina& hodina) {
    std::vector<CTrieda*> out;
    const auto add = [&out](CTrieda* p) {
        if (p && std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    };
    for (CObject* p : hodina.m_lstSeminarTriedy) add(static_cast<CTrieda*>(p));
    for (CObject* p : hodina.m_lstSkupiny) add(static_cast<const CSkupina*>(p)->m_pTrieda);
    return out;
}

/// Links the lesson into the lesson lists of its teachers, groups, classes and subject.
/// pGroupsInOrder: the groups' lists hold only lessons linked so (a file being read).
void LinkHodina(CHodina& hodina, CHodinaOrderKeys* pGroupsInOrder = nullptr) {
    for (CObject* p : hodina.m_lstUcitelia) static_cast<CUcitel*>(p)->m_lstHodiny.AddUnique(&hodina);
    for (CObject* p : hodina.m_lstSkupiny) static_cast<CSkupina*>(p)->AddHodinaSorted(&hodina, pGroupsInOrder);
    for (CTrieda* p : CollectHodinaTriedy(hodina)) p->m_lstHodiny.AddUnique(&hodina);
    if (hodina.m_pPredmet) hodina.m_pPredmet->m_lstHodiny.AddUnique(&hodina);
}

/// Takes the lesson out of every lesson list of the year's records (the lesson's own
/// lists may have changed since it was linked, so all records are searched).
void UnlinkHodina(CRok& rok, const CHodina& hodina) {
    for (CUcitel* p : rok.m_lstUcitelia) p->m_lstHodiny.RemoveAllOf(&hodina);
    for (CSkupina* p : rok.m_lstSkupiny) p->m_lstHodiny.RemoveAllOf(&hodina);
    for (CTrieda* p : rok.m_lstTriedy) p->m_lstHodiny.RemoveAllOf(&hodina);
    for (CPredmet* p : rok.m_lstPredmety) p->m_lstHodiny.RemoveAllOf(&hodina);
    for (CZiak* p : rok.m_lstZiaci) {
        p->m_lstHodiny.RemoveAllOf(&hodina);
        p->m_lstLockedHodiny.RemoveAllOf(&hodina);
    }
}

/// What ModifyHodina keeps of a card across the edit.
struct SavedKarta {
    int nPeriod = -1;
    int nDays = 0;
    int nWeeks = 0;
    bool bPlaced = false;
    int nLocked = 0;
    std::array<CUcebna*, CKarta::kSlotCount> rooms{};
    std::set<const CKarta*> sharing;
    std::string text1, text2, text3;
};

}  // namespace

void CRok::AddHodina(CHodina* pHodina) {
    if (!pHodina || m_lstHodiny.IndexOf(pHodina) >= 0) return;
    if (pHodina->m_pRok != this) pHodina->AttachToRok(this);
    if (pHodina->m_nRecordId == 0) pHodina->m_nRecordId = m_lstHodiny.GetNextFreeId();
    if (!pHodina->m_pPredmet && !m_lstPredmety.IsEmpty()) pHodina->m_pPredmet = m_lstPredmety.GetAt(0);
    m_lstHodiny.Add(pHodina);
    LinkHodina(*pHodina);
    SetModified();
}

void CRok::CreateMissingKarta(CHodina* pHodina) {
    if (!pHodina) return;
    const int nWanted = std::min(pHodina->m_nCount, kMaxKartaPerHodina);
    bool bCreated = false;
    while (pHodina->m_lstKarty.GetCount() < nWanted) {
        auto* pKarta = new CKarta;
        pKarta->m_pHodina = pHodina;
        AddKarta(pKarta);
        if (!pHodina->m_lstKarty.Contains(pKarta)) pHodina->m_lstKarty.AddTail(pKarta);
        bCreated = true;
    }
    // New cards take the weeks of the lesson's week definition.
    if (bCreated) pHodina->ValidateTermTyzdenDen();
}

bool CRok::ModifyHodina(CHodina* pHodina, bool /*bShowDialog*/, CPredmet* pNewPredmet, int nNewCount,
                        int nNewLengthIndex, bool* pbFullRefresh) {
    if (!pHodina) return false;
    return ModifyHodinaFrom(pHodina, *pHodina, pNewPredmet, nNewCount, nNewLengthIndex, nullptr, nullptr,
                            pbFullRefresh);
}

bool CRok::ModifyHodinaFrom(CHodina* pHodina, CHodina& edited, CPredmet* pNewPredmet, int nNewCount,
                            int nNewLengthIndex, const CObList* pZiaci1, const CObList* pZiaci2,
                            bool* pbFullRefresh, int* pnTakenOff) {
    if (!pHodina || m_lstHodiny.IndexOf(pHodina) < 0) return false;
    const CPredmet* pOldPredmet = pHodina->m_pPredmet;
    const int nOldCount = pHodina->m_nCount;
    const int nOldLength = pHodina->m_nLength;

    std::vector<SavedKarta> saved;
    for (CObject* p : pHodina->m_lstKarty) {
        const auto* pKarta = static_cast<const CKarta*>(p);
        SavedKarta s;
        s.nPeriod = pKarta->m_nPeriod;
        s.nDays = pKarta->m_nDays;
        s.nWeeks = pKarta->m_nWeeks;
        s.bPlaced = pKarta->IsPlaced();
        s.nLocked = pKarta->m_nLocked;
        for (int k = 0; k < CKarta::kSlotCount; ++k) s.rooms[static_cast<std::size_t>(k)] = pKarta->GetUcebnaInSlot(k);
        if (s.bPlaced) {
            // The other lessons' cards it already shares a position with through its teachers
            // or groups: those it may go on sharing it with.
            CFastObList colliding;
            pKarta->CollectCollidingKarta(colliding, false);
            for (CObject* q : colliding)
                if (static_cast<const CKarta*>(q)->m_pHodina != pHodina) s.sharing.insert(static_cast<const CKarta*>(q));
        }
        s.text1 = pKarta->m_strText1;
        s.text2 = pKarta->m_strText2;
        s.text3 = pKarta->m_strText3;
        saved.push_back(s);
    }

    pHodina->ApplyEdit(edited, pNewPredmet, nNewCount, nNewLengthIndex, pZiaci1, pZiaci2);
    // Fewer cards than before: the placed ones keep their places, the unplaced ones go first.
    if (static_cast<std::size_t>(pHodina->m_lstKarty.GetCount()) < saved.size())
        std::stable_partition(saved.begin(), saved.end(), [](const SavedKarta& s) { return s.bPlaced; });

    // The cards get their places back, in order, as far as the new count reaches; a room
    // returns only where the slot still allows it. A card that no longer fits stays off the
    // timetable: the new length would run past the day's last period, or the card would now
    // share a position with a card of one of its teachers or groups that it did not share one
    // with before (the next card of its class made longer into, a teacher added who teaches
    // then; a card of the lesson itself counts as new).
    const int nSlots = std::clamp(pHodina->m_nSlotCount, 0, CHodina::kMaxSlots);
    int nTakenOff = 0;
    for (std::size_t i = 0; i < saved.size() && i < static_cast<std::size_t>(pHodina->m_lstKarty.GetCount()); ++i) {
        auto* pKarta = static_cast<CKarta*>(pHodina->m_lstKarty.GetAt(static_cast<int>(i)));
        const SavedKarta& s = saved[i];
        pKarta->m_strText1 = s.text1;
        pKarta->m_strText2 = s.text2;
        pKarta->m_strText3 = s.text3;
        if (!s.bPlaced) continue;
        if (s.nPeriod + pKarta->GetLength() > GetPeriodCount() ||
            !PlaceKarta(pKarta, s.nDays, s.nPeriod, pHodina->m_nTerms, s.nWeeks)) {
            ++nTakenOff;
            continue;
        }
        CFastObList colliding;
        pKarta->CollectCollidingKarta(colliding, false);
        if (std::any_of(colliding.begin(), colliding.end(), [&s, pHodina](CObject* q) {
                const auto* pOther = static_cast<const CKarta*>(q);
                return pOther->m_pHodina == pHodina || !s.sharing.count(pOther);
            })) {
            UnplaceKarta(pKarta);
            ++nTakenOff;
            continue;
        }
        pKarta->m_nLocked = s.nLocked;
        for (int k = 0; k < nSlots; ++k) {
            CUcebna* pUcebna = s.rooms[static_cast<std::size_t>(k)];
            if (pUcebna && pHodina->m_aResolvedUcebne[static_cast<std::size_t>(k)].Contains(pUcebna))
                pKarta->AssignUcebna(pUcebna, k);
        }
    }
    pHodina->ValidateTermTyzdenDen();
    RebuildStudentGroups();
    if (pnTakenOff) *pnTakenOff = nTakenOff;
    if (pbFullRefresh)
        *pbFullRefresh = pHodina->m_pPredmet != pOldPredmet || pHodina->m_nCount != nOldCount ||
                         pHodina->m_nLength != nOldLength;
    SetModified();
    // What the edit did to the cards (a room that the slot no longer allows, new cards) is
    // one undo step, and later steps start from the state after it.
    if (m_pDocument) m_pDocument->TakeUndoCheckpoint();
    return true;
}

void CRok::DeleteHodina(CHodina* pHodina, bool bDelete) {
    // Only a lesson of this year is touched: anything else belongs to someone else.
    if (!pHodina || m_lstHodiny.IndexOf(pHodina) < 0) return;
    m_lstHodiny.Remove(pHodina);

    // Its cards: those it lists and any card of the year that still points to it.
    std::vector<CKarta*> karty;
    for (CObject* p : pHodina->m_lstKarty) karty.push_back(static_cast<CKarta*>(p));
    for (CKarta* p : m_lstKarty)
        if (p->m_pHodina == pHodina && std::find(karty.begin(), karty.end(), p) == karty.end()) karty.push_back(p);
    for (CKarta* pKarta : karty) {
        for (CUcebna* pUcebna : m_lstUcebne) pUcebna->m_lstKarty.Remove(pKarta);
        DetachKarta(pKarta, true);
    }
    pHodina->m_lstKarty.RemoveAll();

    UnlinkHodina(*this, *pHodina);
    SetModified();
    if (bDelete) delete pHodina;
}

int CRok::GetCycleLength(bool bIncludePredmety) const {
    unsigned nMask = 0;
    for (CTrieda* p : m_lstTriedy)
        if (p->m_nWeekCycle >= 1 && p->m_nWeekCycle <= 8) nMask |= 1u << p->m_nWeekCycle;
    if (bIncludePredmety)
        for (CHodina* p : m_lstHodiny)
            if (p->m_nWeekCycle >= 1 && p->m_nWeekCycle <= 8) nMask |= 1u << p->m_nWeekCycle;
    return CTrieda::CombineWeekCycles(nMask);
}

// --- archive ----------------------------------------------------------------------------------
// Form: int32 lesson count; per lesson the lesson's Serialize, then int32 card count and
// each card's Serialize. A card reads its lesson by id, so the lesson is in the year's
// list before its cards are read.

struct CRok::SReadHodinaIds {
    std::unordered_map<int, CHodina*> byId;  ///< the first lesson read with each id
};

CHodina* CRok::FindHodinaById(int nId) const {
    if (!m_pReadHodinaIds) return m_lstHodiny.FindById(nId);
    const auto it = m_pReadHodinaIds->byId.find(nId);
    return it == m_pReadHodinaIds->byId.end() ? nullptr : it->second;
}

void CRok::SerializeHodiny(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(m_lstHodiny.GetCount());
        for (CHodina* pHodina : m_lstHodiny) {
            pHodina->Serialize(ar);
            ar << static_cast<std::int32_t>(pHodina->m_lstKarty.GetCount());
            for (CObject* p : pHodina->m_lstKarty) p->Serialize(ar);
        }
        return;
    }

    while (!m_lstHodiny.IsEmpty()) DeleteHodina(m_lstHodiny.GetLast(), true);
    while (!m_lstKarty.IsEmpty()) DetachKarta(m_lstKarty.GetLast(), true);
    // With every group's list empty here, the lessons read are the only ones put in order in
    // them (by the walk's order), so each finds its place by a binary search.
    const bool bGroupsEmptyAtStart =
        std::all_of(m_lstSkupiny.begin(), m_lstSkupiny.end(), [](const CSkupina* p) { return p->m_lstHodiny.IsEmpty(); });
    CHodinaOrderKeys orderKeys;
    const int n = ar.ReadCount("the year", "lessons", 1);
    // The lessons name their groups, teachers, rooms and seminar classes by id.
    const CRecordIdLookup ids({&m_lstSkupiny, &m_lstUcitelia, &m_lstTriedy, &m_lstUcebne, &m_lstSpecialUcebne});
    // The highest card id read so far: a card stored without an id takes the next one, as
    // AddUnlistedKarta would give it by a walk over every card read before it.
    int nMaxKartaId = 0;
    // A class's week cycle depends on its cards alone: computed once per class at the end (also
    // when the reading fails half way) rather than over all its cards after each one.
    struct SPendingWeekCycles {
        CRok& rok;
        std::vector<CTrieda*> classes;
        explicit SPendingWeekCycles(CRok& r) : rok(r) { rok.m_pPendingWeekCycles = &classes; }
        ~SPendingWeekCycles() {
            rok.m_pPendingWeekCycles = nullptr;
            std::sort(classes.begin(), classes.end());
            classes.erase(std::unique(classes.begin(), classes.end()), classes.end());
            for (CTrieda* pTrieda : classes) pTrieda->RecalcWeekCycle();
        }
    } pendingWeekCycles(*this);
    // The year's list holds exactly the lessons read so far, in order: the index keeps the first
    // of them with each id, the one FindById would find in the list.
    struct SReadIds {
        CRok& rok;
        SReadHodinaIds ids;
        explicit SReadIds(CRok& r) : rok(r) { rok.m_pReadHodinaIds = &ids; }
        ~SReadIds() { rok.m_pReadHodinaIds = nullptr; }
    } readIds(*this);
    for (int i = 0; i < n; ++i) {
        auto* pHodina = new CHodina;
        try {
            pHodina->AttachToRok(this);
            pHodina->Serialize(ar);
        } catch (...) {
            delete pHodina;
            throw;
        }
        m_lstHodiny.Add(pHodina);
        readIds.ids.byId.try_emplace(pHodina->GetRecordId(), pHodina);
        LinkHodina(*pHodina, bGroupsEmptyAtStart ? &orderKeys : nullptr);

        const int nKarty = ar.ReadCount("the year", "a lesson's cards", 1);
        for (int k = 0; k < nKarty; ++k) {
            auto* pKarta = new CKarta;
            try {
                pKarta->AttachOwner(this);
                pKarta->Serialize(ar);
            } catch (...) {
                delete pKarta;
                throw;
            }
            if (pKarta->m_pHodina != pHodina) {
                // The card names another lesson: its room slots were read with the wrong
                // count, so nothing after it can be trusted.
                pKarta->m_pHodina = nullptr;
                delete pKarta;
                CArchive::ThrowBadFormat("A card names another lesson than the one it is stored with");
            }
            if (pKarta->m_nRecordId == 0) pKarta->m_nRecordId = nMaxKartaId + 1;
            nMaxKartaId = std::max(nMaxKartaId, pKarta->m_nRecordId);
            AddUnlistedKarta(pKarta);  // made just now: not in the year's list
        }
    }
}

void CRok::ResolveHodinaIds(CArchive&) {
    for (CHodina* pHodina : m_lstHodiny) {
        if (!pHodina->m_pPredmet && !m_lstPredmety.IsEmpty()) {
            pHodina->m_pPredmet = m_lstPredmety.GetAt(0);
            pHodina->m_pPredmet->m_lstHodiny.AddUnique(pHodina);
        }
        pHodina->AssignSeminarGroupNumber();
    }
    // Cards of files before 206 kept their position in the old fields.
    for (CKarta* pKarta : m_lstKarty) pKarta->ApplyOldPosition();
    // The lessons' derived room lists once, after the shared rooms are known (nothing above
    // reads them).
    RebuildUcebnaCaches();
}

// --- the lesson side of deleting other records --------------------------------------------------

void CRok::RemoveUcitelFromHodiny(CUcitel* pUcitel) {
    if (!pUcitel) return;
    std::vector<CHodina*> alone;
    for (CHodina* pHodina : m_lstHodiny) {
        if (!pHodina->m_lstUcitelia.Contains(pUcitel)) continue;
        pHodina->m_lstUcitelia.RemoveAllOf(pUcitel);
        if (pHodina->m_lstUcitelia.IsEmpty()) {
            alone.push_back(pHodina);
            continue;
        }
        // The teacher text changed: the groups keep their lessons in order.
        for (CObject* p : pHodina->m_lstSkupiny) {
            auto* pSkupina = static_cast<CSkupina*>(p);
            pSkupina->m_lstHodiny.RemoveAllOf(pHodina);
            pSkupina->AddHodinaSorted(pHodina);
        }
    }
    pUcitel->m_lstHodiny.RemoveAll();
    for (CHodina* pHodina : alone) DeleteHodina(pHodina, true);
}

void CRok::RemoveSkupinaFromHodiny(CSkupina* pSkupina, bool bDeleteEmpty) {
    if (!pSkupina) return;
    CTrieda* pTrieda = pSkupina->m_pTrieda;
    std::vector<CHodina*> empty;
    for (CHodina* pHodina : m_lstHodiny) {
        if (!pHodina->m_lstSkupiny.RemoveAllOf(pSkupina)) continue;
        if (pTrieda) {
            // The class keeps the lesson and its cards only through another group or as a
            // seminar class.
            const auto triedy = CollectHodinaTriedy(*pHodina);
            if (std::find(triedy.begin(), triedy.end(), pTrieda) == triedy.end()) {
                pTrieda->m_lstHodiny.RemoveAllOf(pHodina);
                bool bRemoved = false;
                for (CObject* p : pHodina->m_lstKarty) bRemoved = pTrieda->m_lstKarty.RemoveAllOf(p) || bRemoved;
                if (bRemoved) pTrieda->RecalcWeekCycle();
            }
        }
        if (bDeleteEmpty && pHodina->m_lstSkupiny.IsEmpty() && pHodina->m_lstSeminarTriedy.IsEmpty())
            empty.push_back(pHodina);
    }
    pSkupina->m_lstHodiny.RemoveAll();
    for (CHodina* pHodina : empty) DeleteHodina(pHodina, true);
}

void CRok::RemoveTriedaFromHodiny(CTrieda* pTrieda) {
    if (!pTrieda) return;
    std::vector<CHodina*> empty;
    for (CHodina* pHodina : m_lstHodiny) {
        if (!pHodina->m_lstSeminarTriedy.RemoveAllOf(pTrieda)) continue;
        if (pHodina->m_lstSeminarTriedy.IsEmpty()) {
            pHodina->m_nSeminar = 0;
            if (pHodina->m_lstSkupiny.IsEmpty()) empty.push_back(pHodina);
        }
    }
    pTrieda->m_lstHodiny.RemoveAll();
    for (CHodina* pHodina : empty) DeleteHodina(pHodina, true);
}

void CRok::RemoveUcebnaFromHodiny(CUcebna* pUcebna) {
    if (!pUcebna) return;
    for (CHodina* pHodina : m_lstHodiny) pHodina->RemoveUcebnaFromAllSlots(pUcebna);
}
