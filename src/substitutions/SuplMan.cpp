/*
 * Resolves what a substitution record replaces, builds its texts and moves the day lists in and
 * out of archives. A record knows its lesson or duty only as a position in the lists of the
 * timetable version valid on its day, so teacher, room and period are looked up again whenever
 * they are asked for, and a position out of range leads to null and a fallback. Objects of the
 * document are archived as list positions too, so the document's lists must be filled before the
 * records are read. SerializeDay picks the class from the stored kind, lets Serialize fill the
 * record and then derives its state.
 */
#include "substitutions/SuplMan.h"

#include <algorithm>

#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/CArchive.h"
#include "platform/Translate.h"
#include "records/CDozor.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "substitutions/CSuplDoc.h"

namespace {

// A linear search by address. An object that is not in the list gives -1, and so does a null
// pointer as long as the list holds no empty entries.
template <class T>
int SuplManIndexOf(const std::vector<std::unique_ptr<T>>& list, const T* p) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == p) return static_cast<int>(i);
    return -1;
}

// The inverse of SuplManIndexOf. An index outside the list, -1 included, gives null, so a position
// that no longer fits reads as no reference. The sign is tested before the cast, which would turn
// -1 into a huge index.
template <class T>
T* SuplManAt(const std::vector<std::unique_ptr<T>>& list, int nIndex) {
    return nIndex >= 0 && static_cast<std::size_t>(nIndex) < list.size() ? list[static_cast<std::size_t>(nIndex)].get()
                                                                         : nullptr;
}

/// A reference to an item of one of the document's lists: its position, -1 for none.
template <class T>
void SuplManExchangeRef(CArchive& ar, const std::vector<std::unique_ptr<T>>& list, T*& p) {
    if (ar.IsStoring()) {
        ar.WriteInt(SuplManIndexOf(list, p));
    } else {
        p = SuplManAt(list, ar.ReadInt());
    }
}

}  // namespace

// --- the record base ---------------------------------------------------------------------

CSuplUcitel* CRurazuriziAbstract::GetOriginalTeacher() const {
    if (m_pReplacedUcitel) return m_pReplacedUcitel;
    // The absence of a class or room names no teacher, so it falls through to null; the overrides
    // for cards and duties then go on to the timetable's teacher.
    if (m_pAbsence && m_pAbsence->m_nKind == AbsentTeacher) return m_pAbsence->m_pUcitel;
    return nullptr;
}

// Teachers are compared by name, not by object. With original A and substitute B the result is
// "A->B", or "B" when plain; with substitute A it is "->" in both forms. An unknown original also
// leaves the substitute's name alone.
std::string CRurazuriziAbstract::GetSubstituteText(bool bPlain) const {
    if (!m_pSubstitute) return {};
    const CSuplUcitel* pOriginal = GetOriginalTeacher();
    const std::string original = pOriginal ? pOriginal->m_strName : std::string();
    if (m_pSubstitute->m_strName == original) return "->";
    if (!original.empty() && !bPlain) return original + "->" + m_pSubstitute->m_strName;
    return m_pSubstitute->m_strName;
}

void CRurazuriziAbstract::UpdateState() {
    // A conflict survives this call; any other state, SuplCleared included, is worked out anew
    // from the substitute and the cancelled flag.
    if (m_nState == SuplConflict) return;
    m_nState = (m_pSubstitute || m_nCancelled) ? SuplSettled : SuplOpen;
}

// The order of these calls is the archive layout, and the same calls read and write, so a field
// moved here makes existing data unreadable. State and warning are not stored; the kind is written
// by SerializeDay before this runs.
void CRurazuriziAbstract::Serialize(CArchive& ar, int /*nVersion*/) {
    CSuplDoc& doc = *m_pDoc;
    SuplManExchangeRef(ar, doc.m_rooms, m_pUcebna);
    SuplManExchangeRef(ar, doc.m_absences, m_pAbsence);
    SuplManExchangeRef(ar, doc.m_teachers, m_pReplacedUcitel);
    ar.ExchangeInt(m_nCancelled);
    ar.ExchangeInt(m_nDay);
    ar.ExchangeInt(m_nPeriod);
    SuplManExchangeRef(ar, doc.m_types, m_pType);
    SuplManExchangeRef(ar, doc.m_teachers, m_pSubstitute);
    ar.Exchange(m_strNote);
}

// --- card records -------------------------------------------------------------------------

CKarta* CRurazuriziSKartou::GetKarta() const {
    // The id means something only together with m_nDay: the same number can be another card in the
    // version valid on another day.
    CRok* pRok = m_pDoc ? m_pDoc->GetRokForDay(m_nDay) : nullptr;
    if (!pRok || m_nCardId < 0 || m_nCardId >= pRok->m_lstKarty.GetCount()) return nullptr;
    return static_cast<CKarta*>(pRok->m_lstKarty.GetAt(m_nCardId));
}

int CRurazuriziSKartou::GetOriginalPeriod() const {
    const CKarta* k = GetKarta();
    // The second period (offset 1) of a card placed at period 3 is 4. Without the card, the
    // record's own period is the best answer left.
    return k ? k->m_nPeriod + m_nOffset : m_nPeriod;
}

CSuplUcitel* CRurazuriziSKartou::GetOriginalTeacher() const {
    if (CSuplUcitel* p = CRurazuriziAbstract::GetOriginalTeacher()) return p;
    const CKarta* k = GetKarta();
    if (!k || !k->m_pHodina || k->m_pHodina->m_lstUcitelia.IsEmpty() || !m_pDoc) return nullptr;
    // The timetable's teacher and the substitution teacher are different objects, matched by name.
    return m_pDoc->FindTeacher(static_cast<CUcitel*>(k->m_pHodina->m_lstUcitelia.GetHead())->m_strName);
}

CSuplUcebna* CRurazuriziSKartou::GetOriginalRoom() const {
    if (m_pReplacedUcebna) return m_pReplacedUcebna;
    if (!m_pAbsence || !m_pDoc) return nullptr;
    if (m_pAbsence->m_nKind == AbsentRoom) return m_pAbsence->m_pUcebna;
    if (m_pAbsence->m_nKind != AbsentTeacher) return nullptr;
    const CKarta* k = GetKarta();
    const CUcebna* u = nullptr;
    // The first filled slot decides. When that room is "-", the result is none even if a later
    // slot holds a named room. A missing card ends the loop at once and leaves u null.
    for (int slot = 0; k && slot < CKarta::kSlotCount && !u; ++slot) u = k->GetUcebnaInSlot(slot);
    if (!u || u->m_strName == "-") return nullptr;
    return m_pDoc->FindSuplUcebnaByName(u->m_strName);
}

// The list is emptied first, so a caller can reuse it, and it is also filled when the answer is
// false because the card has a single room. A "-" room counts: slots with A1 and "-" give two
// entries, the second null, and true.
bool CRurazuriziSKartou::HasOriginalRoomChoice(std::vector<CSuplUcebna*>* pRooms) const {
    if (pRooms) pRooms->clear();
    if (m_pAbsence && m_pAbsence->m_nKind == AbsentRoom && m_pAbsence->m_pUcebna) return false;
    const CKarta* k = GetKarta();
    if (!k || !m_pDoc) return false;
    int nRooms = 0;
    for (int slot = 0; slot < CKarta::kSlotCount; ++slot) {
        const CUcebna* u = k->GetUcebnaInSlot(slot);
        if (!u) continue;
        ++nRooms;
        if (pRooms) pRooms->push_back(u->m_strName == "-" ? nullptr : m_pDoc->FindSuplUcebnaByName(u->m_strName));
    }
    return nRooms > 1;
}

void CRurazuriziSKartou::SetOriginalRoom(CSuplUcebna* pRoom) {
    if (m_pDoc) m_pDoc->MarkDayChanged(m_nDay);
    // Storing null for the closed room loses nothing, since GetOriginalRoom falls back to the
    // absence's room.
    m_pReplacedUcebna =
        m_pAbsence && m_pAbsence->m_nKind == AbsentRoom && m_pAbsence->m_pUcebna == pRoom ? nullptr : pRoom;
}

std::string CRurazuriziSKartou::GetPeriodText() const {
    const int nOriginal = GetOriginalPeriod();
    // A negative period means no place after a move, so just the original is shown.
    if (m_nPeriod == nOriginal || m_nPeriod < 0) return std::to_string(nOriginal);
    return std::to_string(nOriginal) + "->" + std::to_string(m_nPeriod);
}

// Builds the lesson part first and the change after an arrow. Period 2, subject M, teacher AB and
// class 1A, moved to period 5 with substitute CD, gives "2. M AB 1A -> 5. CD". Parts add their own
// trailing space, which is why the end is trimmed.
std::string CRurazuriziSKartou::GetDescription() const {
    std::string text = std::to_string(GetOriginalPeriod()) + ". ";
    const CKarta* k = GetKarta();
    if (k && k->m_pHodina) {
        const CHodina& h = *k->m_pHodina;
        if (h.m_pPredmet) text += h.m_pPredmet->GetShortName() + " ";
        std::string teachers, classes;
        for (CObject* p : h.m_lstUcitelia)
            teachers += (teachers.empty() ? "" : ",") + static_cast<CUcitel*>(p)->GetShortName();
        for (CObject* p : h.m_lstSkupiny) {
            const auto* g = static_cast<CSkupina*>(p);
            if (g->m_pTrieda) classes += (classes.empty() ? "" : ",") + g->m_pTrieda->GetShortName();
        }
        text += teachers + " " + classes + " ";
    }
    // A cancelled lesson ends here, so a substitute, room or move still set in the record does not
    // show.
    if (m_nCancelled) return text + "-> " + TranslateId(1476);
    std::string change;
    if (m_nPeriod >= 0 && m_nPeriod != GetOriginalPeriod()) change += std::to_string(m_nPeriod) + ". ";
    if (m_pSubstitute && m_pSubstitute != GetOriginalTeacher()) change += m_pSubstitute->m_strName + " ";
    if (IsRoomChanged()) change += m_pUcebna->m_strShortName;
    if (!change.empty()) text += "-> " + change;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

void CRurazuriziSKartou::Serialize(CArchive& ar, int nVersion) {
    CRurazuriziAbstract::Serialize(ar, nVersion);
    ar.ExchangeInt(m_nOffset);
    ar.ExchangeInt(m_nCardId);
    // The replaced room as its position in the document's rooms + 1 (0 none), in the int the
    // card part always had (always 0 before, so older data read as none).
    const std::vector<std::unique_ptr<CSuplUcebna>>& rooms = m_pDoc->m_rooms;
    // With rooms A, B and C, a replaced B is stored as 2 and read back as position 1; a stored 0
    // becomes -1 and so null.
    int nReplaced = ar.IsStoring() ? SuplManIndexOf(rooms, m_pReplacedUcebna) + 1 : 0;
    ar.ExchangeInt(nReplaced);
    if (!ar.IsStoring()) m_pReplacedUcebna = SuplManAt(rooms, nReplaced - 1);
}

// --- duty records ------------------------------------------------------------------------

CDozor* CRurazuriziDozor::GetDozor() const {
    CRok* pRok = m_pDoc ? m_pDoc->GetRokForDay(m_nDay) : nullptr;
    if (!pRok || m_nDutyId < 0 || m_nDutyId >= pRok->m_lstDozory.GetCount()) return nullptr;
    return static_cast<CDozor*>(pRok->m_lstDozory.GetAt(m_nDutyId));
}

CSuplUcitel* CRurazuriziDozor::GetOriginalTeacher() const {
    if (CSuplUcitel* p = CRurazuriziAbstract::GetOriginalTeacher()) return p;
    const CDozor* d = GetDozor();
    return d && d->m_pUcitel && m_pDoc ? m_pDoc->FindTeacher(d->m_pUcitel->m_strName) : nullptr;
}

std::string CRurazuriziDozor::GetDescription() const {
    const CDozor* d = GetDozor();
    std::string text;
    if (d) {
        // A duty with index 3 reads "(2/3)" in a break, meaning between periods 2 and 3, and "3."
        // otherwise. When the duty is gone the text stays empty and only the change after the
        // arrow is left.
        text = (d->m_bBreak ? "(" + std::to_string(d->m_nIndex - 1) + "/" + std::to_string(d->m_nIndex) + ")"
                            : std::to_string(d->m_nIndex) + ".");
        text += " " + (d->m_pUcitel ? d->m_pUcitel->m_strName : std::string());
        text += " " + (d->m_pUcebna ? d->m_pUcebna->m_strName : std::string());
    }
    if (m_nCancelled) return text + " -> " + TranslateId(1476);
    if (m_pSubstitute) return text + " -> " + m_pSubstitute->m_strName;
    return text;
}

void CRurazuriziDozor::Serialize(CArchive& ar, int nVersion) {
    CRurazuriziAbstract::Serialize(ar, nVersion);
    ar.ExchangeInt(m_nDutyId);
}

// --- day lists --------------------------------------------------------------------------

CRurazuriziSKartou* CSuplMan::FindCardRecord(int nDay, int nCardId, int nOffset, const CSuplUcitel* pUcitel) const {
    for (const auto& p : Day(nDay)) {
        // The list mixes both record classes, and this test is what makes the cast below valid.
        if (p->IsDuty()) continue;
        auto* r = static_cast<CRurazuriziSKartou*>(p.get());
        // Several records can share a card and offset when they replace different teachers; the
        // teacher tells them apart. With null the first in list order is returned.
        if (r->m_nCardId == nCardId && r->m_nOffset == nOffset && (!pUcitel || r->GetOriginalTeacher() == pUcitel))
            return r;
    }
    return nullptr;
}

// Does not look for an existing record; callers that must avoid a second one have FindCardRecord.
// The list owns the record, and the returned pointer stays good while the list grows because the
// record itself does not move.
CRurazuriziSKartou* CSuplMan::NewCardRecord(int nDay, int nCardId, int nOffset, int nPeriod, CChybajuci* pAbsence) {
    auto p = std::make_unique<CRurazuriziSKartou>(m_pDoc);
    p->m_nDay = nDay;
    p->m_nCardId = nCardId;
    p->m_nOffset = nOffset;
    p->m_nPeriod = nPeriod;
    p->m_pAbsence = pAbsence;
    CRurazuriziSKartou* pRaw = p.get();
    Day(nDay).push_back(std::move(p));
    return pRaw;
}

// Only duties are tested for equality, by period and duty id; a card record is appended without a
// test. On success the caller's pointer is left empty, on false it still owns the record.
bool CSuplMan::AddRecord(int nDay, std::unique_ptr<CRurazuriziAbstract>& pRecord) {
    for (const auto& p : Day(nDay)) {
        if (p->m_nKind != pRecord->m_nKind || p->m_nPeriod != pRecord->m_nPeriod) continue;
        if (pRecord->IsDuty() &&
            static_cast<CRurazuriziDozor&>(*p).m_nDutyId == static_cast<CRurazuriziDozor&>(*pRecord).m_nDutyId)
            return false;
    }
    Day(nDay).push_back(std::move(pRecord));
    return true;
}

// Orders by the timetable's period, so a lesson moved from 2 to 5 stays at 2. Within one period
// duties come before cards, then the id decides.
int CSuplMan::CompareRecords(const CRurazuriziAbstract& a, const CRurazuriziAbstract& b) {
    const int pa = a.GetOriginalPeriod(), pb = b.GetOriginalPeriod();
    if (pa != pb) return pa < pb ? -1 : 1;
    if (a.m_nKind != b.m_nKind) return a.IsDuty() ? -1 : 1;
    if (a.IsDuty())
        return static_cast<const CRurazuriziDozor&>(a).m_nDutyId - static_cast<const CRurazuriziDozor&>(b).m_nDutyId;
    return static_cast<const CRurazuriziSKartou&>(a).m_nCardId - static_cast<const CRurazuriziSKartou&>(b).m_nCardId;
}

void CSuplMan::Serialize(CArchive& ar, int nVersion) {
    if (ar.IsLoading() && nVersion < 112) {
        // Thrown before anything is read, so the day lists keep what they held.
        m_nLoaded = 0;
        throw CSuplArchiveTooOld();
    }
    // The number of days is not stored, which makes kSuplDayCount part of the archive format.
    for (int d = 0; d < kSuplDayCount; ++d) SerializeDay(ar, d, nVersion);
}

void CSuplMan::SerializeDay(CArchive& ar, int nDay, int nVersion) {
    DayList& list = Day(nDay);
    if (ar.IsStoring()) {
        ar.WriteInt(static_cast<int>(list.size()));
        for (const auto& p : list) {
            ar.WriteInt(p->m_nKind);
            p->Serialize(ar, nVersion);
        }
        return;
    }
    list.clear();
    const int n = ar.ReadCount("a substitution day", "records", 44);
    for (int i = 0; i < n; ++i) {
        // Kind 3 makes a duty, while 0, 1, 2 and 4 make a card record that is saved as 4 from then
        // on. Another value stops the loading.
        const int nKind = ar.ReadInt();
        std::unique_ptr<CRurazuriziAbstract> p;
        if (nKind == SuplKindDuty)
            p = std::make_unique<CRurazuriziDozor>(m_pDoc);
        else if (nKind >= 0 && nKind <= SuplKindCard)
            p = std::make_unique<CRurazuriziSKartou>(m_pDoc);
        else
            CArchive::ThrowBadFormat("Bad kind of a substitution record");
        p->Serialize(ar, nVersion);
        if (!p->IsDuty()) p->m_nKind = SuplKindCard;
        // Must follow Serialize, as the state depends on the substitute and cancelled flag just
        // read.
        p->UpdateState();
        list.push_back(std::move(p));
    }
}
