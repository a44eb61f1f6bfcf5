// CHodina: room slots (allowed-room lists, their expansion into resolved rooms and
// quality sections, their texts, and keeping the cards' rooms allowed) and the term,
// week and day rules.

#include <algorithm>

#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "records/UcebnaSections.h"

namespace {

/// Levels of special choices expanded inside one another before the expansion stops.
constexpr int kMaxExpandDepth = 100;

/// The special kind of a slot entry: 0 a real room, 1..8 a special room, -1 not a room.
int EntryKind(const CObject* p) {
    const auto* pUcebna = dynamic_cast<const CUcebna*>(p);
    // The cast also gives null for a null entry, so null and records that are not rooms both
    // answer -1 and are passed over by the expansions.
    return pUcebna ? pUcebna->m_nSpecialKind : -1;
}

bool IsValidSlot(int nSlot) { return nSlot >= 0 && nSlot < CHodina::kMaxSlots; }

/// The allowed-room list a record keeps in the base's list pointer (subjects, teachers).
const CObList* GetRecordUcebne(const CRokObject* pRecord) { return pRecord ? pRecord->m_pList : nullptr; }

void AppendRealRooms(const CObList& from, CXList& out) {
    for (CObject* p : from)
        if (EntryKind(p) == UcebnaSpecialNone) out.AddUnique(p);
}

/// The terms/weeks/days rule: the value becomes one of the definition's masks (the only
/// mask; the first mask position's value; or the first mask when it is none of them).
int FitMask(const CObdobie& def, int nMask) {
    if (def.GetMaskCount() == 1) return def.m_masks.front();
    if (def.GetMaskCount() == 0) return def.GetFirstMask();
    // With masks 1 and 2, the value 2 stays 2 and the value 3 becomes 1.
    if (std::find(def.m_masks.begin(), def.m_masks.end(), nMask) != def.m_masks.end()) return nMask;
    return def.m_masks.front();
}

}  // namespace

// --- special choices -----------------------------------------------------------------------

void CHodina::CollectHomeUcebna(CObList& out) const {
    // The classes are collected first, each once, from the seminar list and the groups, so a class
    // present in both does not have its rooms walked twice. The output is added to and not
    // cleared; GetUcebnaOfSpecialKind clears it beforehand.
    CObList triedy;
    for (CObject* p : m_lstSeminarTriedy)
        if (p && !triedy.Contains(p)) triedy.AddTail(p);
    for (CObject* p : m_lstSkupiny) {
        CTrieda* pTrieda = static_cast<const CSkupina*>(p)->m_pTrieda;
        if (pTrieda && !triedy.Contains(pTrieda)) triedy.AddTail(pTrieda);
    }
    for (CObject* p : triedy)
        for (CObject* pUcebna : static_cast<const CTrieda*>(p)->m_lstUcebne)
            if (pUcebna && !out.Contains(pUcebna)) out.AddTail(pUcebna);
}

void CHodina::GetUcebnaOfSpecialKind(int nKind, CObList& out) const {
    // For a kind outside the four choices the output is left untouched, so the caller must not
    // expect it to be emptied.
    if (nKind < UcebnaSpecialHome || nKind > UcebnaSpecialSubject) return;
    out.RemoveAll();
    switch (nKind) {
    case UcebnaSpecialHome:
        CollectHomeUcebna(out);
        break;
    case UcebnaSpecialShared:
        // The shared rooms come from the year's room list, so a lesson without a year gets none.
        if (m_pRok)
            for (CUcebna* p : m_pRok->m_lstUcebne)
                if (p->IsShared()) out.AddTail(p);
        break;
    case UcebnaSpecialTeacher:
        // The teachers' lists are joined as they stand, with repeated rooms, quality heads and
        // further choices included. Callers have to filter or expand the result.
        for (CObject* p : m_lstUcitelia)
            if (const CObList* pList = GetRecordUcebne(static_cast<const CRokObject*>(p))) out.AddTail(*pList);
        break;
    case UcebnaSpecialSubject:
        if (const CObList* pList = GetRecordUcebne(m_pPredmet)) out.AddTail(*pList);
        break;
    default:
        break;
    }
}

// --- derived room lists -----------------------------------------------------------------------

void CHodina::ClearDerivedUcebne() {
    // Most of these lists are empty already (a lesson uses few slots; a year's read rebuilds
    // every lesson once its lists are in): emptying one that holds nothing does nothing.
    const auto clear = [](CXList& list) {
        if (!list.IsEmpty() || list.HasPlaceholders()) list.RemoveAll();
    };
    for (CXList& list : m_aResolvedUcebne) clear(list);
    for (auto& section : m_aSectionUcebne)
        for (CXList& list : section) clear(list);
}

// Walks the entries depth first and adds real rooms to out, each once; quality heads are ignored.
// If the teacher's list names R1 and the subject choice, and the subject's list names R2 and the
// teacher choice, a slot with the teacher choice gives R1, R2 and stops there.
void CHodina::ExpandInto(const CObList& entries, CXList& out, int nDepth, unsigned& nExpandedKinds) const {
    for (CObject* p : entries) {
        const int nEntryKind = EntryKind(p);
        if (nEntryKind == UcebnaSpecialNone) {
            out.AddUnique(p);
        } else if (nEntryKind >= UcebnaSpecialHome && nEntryKind <= UcebnaSpecialSubject && nDepth < kMaxExpandDepth) {
            // A choice stands for the same rooms wherever it occurs, so each kind is expanded
            // once per slot: lists that name each other cannot multiply the work.
            const unsigned nBit = 1u << nEntryKind;
            if (nExpandedKinds & nBit) continue;
            // The bit is set before going deeper, so a list that leads back to this kind finds it
            // already taken.
            nExpandedKinds |= nBit;
            CObList fetched;
            GetUcebnaOfSpecialKind(nEntryKind, fetched);
            CObList kept;
            for (CObject* q : fetched)
                if (EntryKind(q) != nEntryKind) kept.AddTail(q);
            ExpandInto(kept, out, nDepth + 1, nExpandedKinds);
        }
    }
}

// Expands one section of a teacher's or subject's own list. nSourceKind is the kind the section
// came from; meeting it again adds nothing, since that list is the one being read.
void CHodina::ExpandSourceSection(const CObList& section, int nSourceKind, CXList& out) const {
    for (CObject* p : section) {
        const int nKind = EntryKind(p);
        if (nKind == UcebnaSpecialNone) {
            out.AddUnique(p);
        } else if (nKind == UcebnaSpecialHome || nKind == UcebnaSpecialShared) {
            CObList rooms;
            GetUcebnaOfSpecialKind(nKind, rooms);
            AppendRealRooms(rooms, out);
        } else if ((nKind == UcebnaSpecialTeacher || nKind == UcebnaSpecialSubject) && nKind != nSourceKind) {
            // The other record's list, one level only: its real rooms and its home and
            // shared choices; nothing there leads back into this expansion.
            CObList fetched;
            GetUcebnaOfSpecialKind(nKind, fetched);
            for (CObject* q : fetched) {
                const int nInner = EntryKind(q);
                if (nInner == UcebnaSpecialNone) {
                    out.AddUnique(q);
                } else if (nInner == UcebnaSpecialHome || nInner == UcebnaSpecialShared) {
                    CObList rooms;
                    GetUcebnaOfSpecialKind(nInner, rooms);
                    AppendRealRooms(rooms, out);
                }
            }
        }
    }
}

void CHodina::RebuildOneSlot(int nSlot) {
    const auto i = static_cast<std::size_t>(nSlot);
    const CXList& slot = m_aSlotUcebne[i];
    unsigned nExpandedKinds = 0;
    // The flat list holds every allowed room without regard to quality and is what the cards'
    // rooms are checked against. Both it and the section lists are only added to, so
    // RebuildSlotUcebna has to clear them first.
    ExpandInto(slot, m_aResolvedUcebne[i], 0, nExpandedKinds);

    CObList sections[kSectionCount];
    // The four lists follow the quality heads in order, index s standing for the head
    // UcebnaSpecialOptimal + s.
    SplitUcebnaSections(slot, sections[0], sections[1], sections[2], sections[3]);
    CXList result[kSectionCount];
    for (int s = 0; s < kSectionCount; ++s) {
        for (CObject* p : sections[s]) {
            const int nKind = EntryKind(p);
            if (nKind == UcebnaSpecialNone) {
                result[s].AddUnique(p);
            } else if (nKind == UcebnaSpecialHome || nKind == UcebnaSpecialShared) {
                CObList rooms;
                GetUcebnaOfSpecialKind(nKind, rooms);
                AppendRealRooms(rooms, result[s]);
            } else if (nKind == UcebnaSpecialTeacher || nKind == UcebnaSpecialSubject) {
                const CRokObject* pSource = nullptr;
                // For the sections, a teacher choice reads the list of the lesson's first teacher.
                // No teacher, no subject or no list means that the entry adds nothing.
                if (nKind == UcebnaSpecialSubject)
                    pSource = m_pPredmet;
                else if (!m_lstUcitelia.IsEmpty())
                    pSource = static_cast<const CRokObject*>(m_lstUcitelia.GetHead());
                const CObList* pList = GetRecordUcebne(pSource);
                if (!pList) continue;
                CObList source[kSectionCount];
                SplitUcebnaSections(*pList, source[0], source[1], source[2], source[3]);
                // A room gets the worse of two qualities: that of the choice in the slot and that
                // of the room in the source list. A choice in section 1 puts rooms from source
                // section 0 into 1 and rooms from section 2 into 2.
                for (int j = 0; j < kSectionCount; ++j)
                    ExpandSourceSection(source[j], nKind, result[std::max(s, j)]);
            }
        }
    }
    // Each room only in the best section in which it occurs.
    CObList seen;
    // Sections are walked from best to worst with one common list of seen rooms, so a room found
    // in sections 0 and 2 stays only in 0.
    for (int s = 0; s < kSectionCount; ++s) {
        CXList& target = m_aSectionUcebne[static_cast<std::size_t>(s)][i];
        for (CObject* p : result[s])
            if (!seen.Contains(p)) {
                seen.AddTail(p);
                target.AddTail(p);
            }
    }
}

void CHodina::RebuildSlotUcebna() {
    // Clearing covers all slots and not just the used ones, so slots beyond the count keep no
    // derived rooms after the count has shrunk.
    ClearDerivedUcebne();
    const int nSlots = std::clamp(m_nSlotCount, 0, kMaxSlots);
    for (int i = 0; i < nSlots; ++i) RebuildOneSlot(i);
}

// --- editing the slot lists -------------------------------------------------------------------

void CHodina::SetDefaultUcebnaSlot() {
    // The order of preference is the subject's rooms, then the teachers', then the home rooms. A
    // teacher's list counts only if it holds a room or a choice; quality heads alone do not make
    // it worth pointing to.
    int nKind = UcebnaSpecialHome;
    const CObList* pPredmetList = GetRecordUcebne(m_pPredmet);
    if (pPredmetList && !pPredmetList->IsEmpty()) {
        nKind = UcebnaSpecialSubject;
    } else {
        for (CObject* p : m_lstUcitelia)
            if (const CObList* pList = GetRecordUcebne(static_cast<const CRokObject*>(p)))
                for (CObject* q : *pList)
                    if (const int k = EntryKind(q); k >= 0 && k <= UcebnaSpecialSubject) nKind = UcebnaSpecialTeacher;
    }
    m_aSlotUcebne[0].RemoveAll();
    // Without a year there is no special room to point to: the slot stays empty, but the count is
    // still 1.
    if (m_pRok)
        if (CUcebna* pSpecial = m_pRok->GetSpecialUcebnaByKind(nKind)) m_aSlotUcebne[0].AddTail(pSpecial);
    m_nSlotCount = 1;
    RebuildSlotUcebna();
}

void CHodina::SetSameUcebnaForAllSlots(const CObList& list) {
    // A lesson without slots gets one here, or the loop below would have nowhere to store the
    // rooms.
    if (m_nSlotCount <= 0 && !list.IsEmpty()) m_nSlotCount = 1;
    const int nSlots = std::clamp(m_nSlotCount, 0, kMaxSlots);
    for (int i = 0; i < nSlots; ++i) {
        CXList& slot = m_aSlotUcebne[static_cast<std::size_t>(i)];
        // Each slot is emptied before the copy, so the list passed in must not be one of this
        // lesson's own slot lists.
        slot.RemoveAll();
        slot.AddTail(list);
    }
    RebuildSlotUcebna();
    // Must follow the rebuild, because the cards are checked against the resolved lists.
    if (nSlots > 0 || !list.IsEmpty()) DropDisallowedCardUcebna();
}

void CHodina::SetUcebnaFromSelection(const CObList& selection) {
    if (m_nSlotCount <= 0 && !selection.IsEmpty()) m_nSlotCount = 1;
    CObList sections[kSectionCount];
    SplitUcebnaSections(selection, sections[0], sections[1], sections[2], sections[3]);
    const int nSlots = std::clamp(m_nSlotCount, 0, kMaxSlots);
    if (m_pRok)
        for (int s = 0; s < kSectionCount; ++s)
            for (CObject* p : sections[s]) {
                auto* pUcebna = dynamic_cast<CUcebna*>(p);
                if (!pUcebna) continue;
                // Each selected room goes to the same section in every used slot, namely the one
                // it has in the selection. Without a year no room is moved and only the rebuild
                // runs.
                for (int i = 0; i < nSlots; ++i)
                    m_pRok->MoveUcebnaToSection(m_aSlotUcebne[static_cast<std::size_t>(i)], pUcebna,
                                                UcebnaSpecialOptimal + s, false);
            }
    RebuildSlotUcebna();
}

void CHodina::RemoveFromSlotList(CUcebna* pUcebna, int nSlot) {
    if (!IsValidSlot(nSlot)) return;
    m_aSlotUcebne[static_cast<std::size_t>(nSlot)].RemoveAllOf(pUcebna);
    RebuildSlotUcebna();
    // The cards are checked after the rebuild. The room may still be allowed through another
    // entry, such as the home choice, and then the cards keep it.
    ReleaseCardUcebnaIfDisallowed();
}

bool CHodina::RemoveUcebnaFromAllSlots(const CUcebna* pUcebna) {
    bool bFound = false;
    // Walks all slots, including those beyond the count, so that no unused slot keeps a pointer to
    // the room. The cards are not touched here, unlike in RemoveFromSlotList.
    for (int i = 0; i < kMaxSlots; ++i) {
        CXList& slot = m_aSlotUcebne[static_cast<std::size_t>(i)];
        if (!slot.Contains(pUcebna)) continue;
        bFound = true;
        slot.RemoveAllOf(pUcebna);
        // Rewriting the slot drops a quality head whose last room has just gone.
        NormalizeOneSlot(i);
    }
    if (bFound) RebuildSlotUcebna();
    return bFound;
}

void CHodina::SetSlotSpecialUcebnaNoRebuild(int nKind, int nSlot, bool bOn) {
    // Quality heads are accepted here as well as the four choices, so the range is wider than in
    // GetUcebnaOfSpecialKind.
    if (!IsValidSlot(nSlot) || nKind < UcebnaSpecialHome || nKind > UcebnaSpecialEmergency) return;
    CXList& slot = m_aSlotUcebne[static_cast<std::size_t>(nSlot)];
    if (bOn) {
        // A kind already in the slot is not added a second time.
        if (HasSlotMetaUcebna(nKind, nSlot) || !m_pRok) return;
        if (CUcebna* pSpecial = m_pRok->GetSpecialUcebnaByKind(nKind)) slot.AddTail(pSpecial);
        return;
    }
    // Runs backwards, so removing an entry does not shift those still to be visited.
    for (int i = slot.GetCount() - 1; i >= 0; --i)
        if (EntryKind(slot.GetAt(i)) == nKind) slot.RemoveAt(i);
}

void CHodina::SetSlotSpecialUcebna(int nKind, int nSlot, bool bOn) {
    // Several kinds can be set through the variant without the rebuild, followed by a single
    // rebuild; until then the derived lists still show the old entries.
    SetSlotSpecialUcebnaNoRebuild(nKind, nSlot, bOn);
    RebuildSlotUcebna();
}

void CHodina::SetSlotUcebnaById(int nKind, int nSlot, int nMode) {
    // Modes other than 0 (off) and 1 (on) leave the slot as it is.
    if (nMode == 0 || nMode == 1) SetSlotSpecialUcebna(nKind, nSlot, nMode == 1);
}

bool CHodina::HasSlotMetaUcebna(int nKind, int nSlot) const {
    if (!IsValidSlot(nSlot)) return false;
    for (CObject* p : m_aSlotUcebne[static_cast<std::size_t>(nSlot)])
        if (EntryKind(p) == nKind) return true;
    return false;
}

void CHodina::MoveUcebnaListToSlotSection(int nSlot, const CObList& list, int nSection) {
    if (!IsValidSlot(nSlot) || !m_pRok) return;
    CXList& slot = m_aSlotUcebne[static_cast<std::size_t>(nSlot)];
    // nSection is passed on unchanged. SetUcebnaFromSelection gives the same parameter as
    // UcebnaSpecialOptimal plus an index, so callers here need that numbering and not 0 to 3.
    for (CObject* p : list)
        if (auto* pUcebna = dynamic_cast<CUcebna*>(p)) m_pRok->MoveUcebnaToSection(slot, pUcebna, nSection, false);
    RebuildSlotUcebna();
}

void CHodina::RemoveSlotRealUcebny(int nSlot, bool bKeep) {
    if (bKeep || !IsValidSlot(nSlot)) return;
    CXList& slot = m_aSlotUcebne[static_cast<std::size_t>(nSlot)];
    // Choices and quality heads survive this loop; heads left without entries are dropped by the
    // normalizing step that follows.
    for (int i = slot.GetCount() - 1; i >= 0; --i)
        if (EntryKind(slot.GetAt(i)) == UcebnaSpecialNone) slot.RemoveAt(i);
    NormalizeSlotUcebny();
    RebuildSlotUcebna();
}

void CHodina::NormalizeOneSlot(int nSlot) {
    // The heads come from the year, so without one the slot is left as it is instead of losing its
    // divisions.
    if (!IsValidSlot(nSlot) || !m_pRok) return;
    CXList& slot = m_aSlotUcebne[static_cast<std::size_t>(nSlot)];
    CObList sections[kSectionCount];
    // The entries have to be copied out before the slot is cleared and written again from the
    // copies.
    SplitUcebnaSections(slot, sections[0], sections[1], sections[2], sections[3]);
    // Only pointers move: a plain clear keeps what the list owns.
    slot.CObList::RemoveAll();
    // The first section is written without a head, since entries before the first head belong to
    // it. R1 in section 0 and R2 in section 2 give R1, the head for section 2, R2; the empty
    // sections leave no head behind.
    slot.AddTail(sections[0]);
    for (int s = 1; s < kSectionCount; ++s) {
        if (sections[s].IsEmpty()) continue;
        if (CUcebna* pHead = m_pRok->GetSpecialUcebnaByKind(UcebnaSpecialOptimal + s)) slot.AddTail(pHead);
        slot.AddTail(sections[s]);
    }
}

void CHodina::SortSlotSections() {
    // Touches only the used slots, while NormalizeSlotUcebny goes through all of them.
    const int nSlots = std::clamp(m_nSlotCount, 0, kMaxSlots);
    for (int i = 0; i < nSlots; ++i) NormalizeOneSlot(i);
}

void CHodina::NormalizeSlotUcebny() {
    for (int i = 0; i < kMaxSlots; ++i) NormalizeOneSlot(i);
}

// --- cards' rooms -------------------------------------------------------------------------------

void CHodina::DropDisallowedCardUcebna() {
    const int nSlots = std::clamp(m_nSlotCount, 0, kMaxSlots);
    // Checks slot by slot and gives up just the room that is no longer allowed; the card's other
    // rooms stay. ReleaseCardUcebnaIfDisallowed is stricter and frees them all.
    for (CObject* p : m_lstKarty) {
        auto* pKarta = static_cast<CKarta*>(p);
        if (!pKarta->IsPlaced()) continue;
        for (int k = 0; k < nSlots; ++k) {
            const auto i = static_cast<std::size_t>(k);
            // A slot not marked as assigned may still carry a pointer; it is cleared without a
            // release.
            if (!pKarta->m_anUcebnaAssigned[i]) {
                pKarta->m_apUcebna[i] = nullptr;
            } else if (!m_aResolvedUcebne[i].Contains(pKarta->m_apUcebna[i])) {
                // The release comes before the two fields are reset, while the card still names
                // the room.
                pKarta->ReleaseUcebna(k);
                pKarta->m_apUcebna[i] = nullptr;
                pKarta->m_anUcebnaAssigned[i] = 0;
            }
        }
    }
}

void CHodina::ReleaseCardUcebnaIfDisallowed() {
    const int nSlots = std::clamp(m_nSlotCount, 0, kMaxSlots);
    for (CObject* p : m_lstKarty) {
        auto* pKarta = static_cast<CKarta*>(p);
        if (!pKarta->IsPlaced()) continue;
        for (int k = 0; k < nSlots; ++k) {
            // Only a room the card holds is checked: an empty slot releases nothing.
            CUcebna* pUcebna = pKarta->GetUcebnaInSlot(k);
            if (pUcebna && !m_aResolvedUcebne[static_cast<std::size_t>(k)].Contains(pUcebna)) {
                // One disallowed room frees all rooms of the card, so the remaining slots need no
                // check.
                pKarta->ReleaseAllUcebna();
                break;
            }
        }
    }
}

void CHodina::NormalizeUcebnaSlots() {
    // Relies on up-to-date resolved lists, so RebuildSlotUcebna has to run first after a change to
    // the slots.
    ReleaseCardUcebnaIfDisallowed();
    // A single empty slot is the same as no slot. With two or more slots the count stays even if
    // they are empty.
    if (m_nSlotCount == 1 && m_aSlotUcebne[0].IsEmpty()) m_nSlotCount = 0;
}

// --- slot texts ---------------------------------------------------------------------------------

std::string CHodina::GetSlotUcebnaText(int nSlot, bool bAll) const {
    std::string text;
    if (!IsValidSlot(nSlot)) return text;
    for (CObject* p : m_aSlotUcebne[static_cast<std::size_t>(nSlot)]) {
        const int nKind = EntryKind(p);
        if (nKind < 0) continue;
        const bool bHead = nKind >= UcebnaSpecialOptimal && nKind <= UcebnaSpecialEmergency;
        // Without bAll the choices are left out, but quality heads still appear beside the real
        // rooms.
        if (!bAll && nKind != UcebnaSpecialNone && !bHead) continue;
        // Entries are separated by a comma except right after a head: R1, a head X and R2 read
        // "R1, X:R2".
        if (!text.empty() && text.back() != ':') text += ", ";
        if (bHead)
            text += GetUcebnaQualityName(nKind - UcebnaSpecialOptimal, true) + ":";
        else
            text += static_cast<const CUcebna*>(p)->GetShortName();
    }
    return text;
}

std::string CHodina::GetUcebnaSlotsText(bool bAll) const {
    std::string text;
    const int nSlots = std::clamp(m_nSlotCount, 0, kMaxSlots);
    for (int i = 0; i < nSlots; ++i) {
        const std::string slot = GetSlotUcebnaText(i, bAll);
        if (slot.empty()) continue;
        // Between two slots' texts only: a first slot of the home room alone read ",Lab".
        if (!text.empty()) text += ",";
        text += slot;
    }
    return text;
}

// --- term rules ---------------------------------------------------------------------------------

void CHodina::ValidateTermTyzdenDen() {
    CTyzden* pAllWeeks = m_pRok ? m_pRok->FindAllTyzdenEntry() : nullptr;
    // In a year with a single week there is nothing to choose, so the all-weeks entry replaces
    // whatever definition the lesson had.
    const bool bOneWeek = m_pRok && m_pRok->GetTyzdenCount() == 1 && pAllWeeks;
    if (bOneWeek) m_pTyzdenDef = pAllWeeks;
    if (m_pRok && m_pRok->GetTermCount() == 1)
        if (CTerm* pAllTerms = m_pRok->FindAllTermEntry()) {
            m_pTermDef = pAllTerms;
            // The lesson's own mask is set along with the definition, so the two agree before the
            // mask is fitted below.
            m_nTerms = pAllTerms->GetFirstMask();
        }
    if (m_pTermDef) m_nTerms = FitMask(*m_pTermDef, m_nTerms);
    for (CObject* p : m_lstKarty) {
        auto* pKarta = static_cast<CKarta*>(p);
        // An unplaced card has no day; only a placed one is held to the day definition.
        if (m_pDenDef && pKarta->IsPlaced()) pKarta->m_nDays = FitMask(*m_pDenDef, pKarta->m_nDays);
        // Weeks are fitted on unplaced cards as well, unlike the days above.
        if (m_pTyzdenDef) pKarta->m_nWeeks = FitMask(*m_pTyzdenDef, pKarta->m_nWeeks);
        // Comes after the fitting, so with a single week the entry's first mask has the last word.
        if (bOneWeek) pKarta->m_nWeeks = pAllWeeks->GetFirstMask();
    }
}

int CHodina::GetEffectiveTerms(int nIndex) const {
    if (!m_pTermDef) return m_nTerms;
    // An index of -1 asks for the lesson's present terms, which are used as long as the definition
    // lists them.
    if (nIndex == -1 &&
        std::find(m_pTermDef->m_masks.begin(), m_pTermDef->m_masks.end(), m_nTerms) != m_pTermDef->m_masks.end())
        return m_nTerms;
    // Once a card is placed, the stored terms hold whatever index was asked for. Only a lesson
    // with no placed card takes the definition's mask for the index.
    if (FindPlacedKarta()) return m_nTerms;
    return m_pTermDef->GetMaskForIndex(nIndex);
}

double CHodina::GetPeriodsPerWeekFor(int nTermsMask, int nWeeksMask) const {
    // Without a year, 32 stands for the full width of the mask, so no bits are cut off.
    const int nTerms = m_pRok ? m_pRok->GetTermCount() : 32;
    const int nWeeks = m_pRok ? m_pRok->GetTyzdenCount() : 32;
    const auto cut = [](int nMask, int nCount) {
        // Keeps the bits the year really has: with two weeks the mask is ANDed with 3. A width of
        // 32 is handled apart because shifting a 32-bit value by 32 is undefined.
        return nCount >= 32 ? static_cast<unsigned>(nMask) : static_cast<unsigned>(nMask) & ((1u << nCount) - 1u);
    };
    // A mask that selects no term or no week of this year gives zero, whatever the definitions
    // say.
    if (cut(nTermsMask, nTerms) == 0 || cut(nWeeksMask, nWeeks) == 0) return 0.0;
    const double fTerms = m_pTermDef ? m_pTermDef->GetShare(nTermsMask) : 1.0;
    const double fWeeks = m_pTyzdenDef ? m_pTyzdenDef->GetShare(nWeeksMask) : 1.0;
    const int nDays = m_pDenDef ? m_pDenDef->CountSelected() : 1;
    // A share of 1 for the terms and 0.5 for the weeks, one day, 2 periods per card and a count of
    // 3 give 3.0 periods a week.
    return fTerms * fWeeks * nDays * GetPeriodsPerCard() * m_nCount;
}
