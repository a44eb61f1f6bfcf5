/*
 * Keeps one card of a lesson: where it stands on the timetable grid, which classrooms fill its
 * slots, and how it is stored, exported and shown in lists. Length, terms and slot count are read
 * from the lesson each time, while days, weeks, period and rooms belong to the card. PlaceKarta
 * must run before AssignUcebna, since rooms are accepted only on a placed card, and UnplaceKarta
 * releases them again. Assigning and releasing keep the card's slots and the rooms' card lists in
 * step, whereas loading and reading JSON fill the slots alone.
 */
#include "lessons/CKarta.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>

#include "core/CFastObList.h"
#include "core/JSONNode.h"
#include "core/StringUtil.h"
#include "lessons/CHodina.h"
#include "lessons/CMHodina.h"
#include "model/CCustomFields.h"
#include "model/CObdobie.h"
#include "model/CPeriod.h"
#include "model/CProperty.h"
#include "model/CRok.h"
#include "model/DbColumnContext.h"
#include "model/DbFields.h"
#include "model/PositionMask.h"
#include "model/RokTypes.h"
#include "platform/CArchive.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "model/CSettings.h"
#include "model/IRokServices.h"
#include "students/CCourseGroup.h"

IMPLEMENT_DYNCREATE(CKarta, CRokObject)

namespace {
/// Marker of the current archive layout (the oldest layout starts with slot 0's flag).
constexpr std::int32_t kLayoutMarker = -1;
/// Slot flags of files before version 38.
constexpr int kOldSlotCount = 4;
/// Loaded positions at or beyond these leave the card unplaced.
constexpr int kMaxLoadedDay = 10;
constexpr int kMaxLoadedLength = 30;
constexpr int kMaxLoadedPeriod = 32;

/// Exchange columns of the card table beyond the common field list.
enum : int {
    kDbFieldLessonId = 20,       // "lessonid"
    kDbFieldCardGroupNames = 31, // "groupnames" of the card table
    kDbFieldStartTime = 45,      // "starttime"
    kDbFieldEndTime = 46,        // "endtime"
};

bool IsValidCardSlot(int k) { return k >= 0 && k < CKarta::kSlotCount; }

// Does no range check of its own; callers pass an index that IsValidCardSlot accepted or that a
// loop keeps below kSlotCount.
std::size_t SlotIndex(int k) { return static_cast<std::size_t>(k); }

/// "8:05" from 485 minutes.
std::string FormatMinutesAsTime(int nMinutes) {
    const std::string minutes = IntToStr(nMinutes % 60);
    return IntToStr(nMinutes / 60) + ":" + (nMinutes % 60 < 10 ? "0" : "") + minutes;
}

/// The lowest (bHighest: highest) set bit of a mask, or -1.
int MaskEndIndex(int nMask, bool bHighest) {
    const auto m = static_cast<std::uint32_t>(nMask);
    // An empty mask has to leave here, because countr_zero(0) is 32 and would look like a bit
    // index. For the mask 6 the lowest index is 1 and the highest is 2.
    if (m == 0) return -1;
    return bHighest ? 31 - std::countl_zero(m) : std::countr_zero(m);
}
}  // namespace

CKarta::CKarta() { m_nTableType = RokTableCards; }

// A card touches no other record when it is deleted: the year takes it off the
// timetable (releasing its rooms) before it deletes it.
CKarta::~CKarta() = default;

// --- what the card takes from its lesson -------------------------------------------------

const CObdobie* CKarta::GetLessonTermDefinition() const { return m_pHodina ? m_pHodina->m_pTermDef : nullptr; }
const CObdobie* CKarta::GetLessonTyzdenDefinition() const { return m_pHodina ? m_pHodina->m_pTyzdenDef : nullptr; }
const CObdobie* CKarta::GetLessonDenDefinition() const { return m_pHodina ? m_pHodina->m_pDenDef : nullptr; }
int CKarta::GetLessonTermsMask() const { return m_pHodina ? m_pHodina->m_nTerms : 0; }
// The length counts the periods after the first one, so 0 means a single period. A card at period
// 3 with length 1 covers periods 3 and 4.
int CKarta::GetLessonLength() const {
    // A damaged length cannot push a card's periods past the grid (or overflow).
    return m_pHodina ? std::clamp(m_pHodina->m_nLength, 0, CRok::kMaxPeriods - 1) : 0;
}

// The limit matters because the result bounds loops over arrays of kSlotCount entries. Without a
// lesson there are no slots, so the room queries find nothing.
int CKarta::GetLessonSlotCount() const {
    return m_pHodina ? std::clamp(m_pHodina->GetSlotCount(), 0, kSlotCount) : 0;
}

int CKarta::GetLessonWeekCycle() const { return m_pHodina ? m_pHodina->m_nWeekCycle : 1; }

// --- room slots -----------------------------------------------------------------------------

bool CKarta::IsSlotUsed(int k) const {
    return IsValidCardSlot(k) && m_anUcebnaAssigned[SlotIndex(k)] != 0 && m_apUcebna[SlotIndex(k)] != nullptr;
}

CUcebna* CKarta::GetUcebnaInSlot(int k) const { return IsSlotUsed(k) ? m_apUcebna[SlotIndex(k)] : nullptr; }

// Passing null, or a slot the lesson does not have, empties the slot. An unplaced card is left
// untouched, so the card has to be placed first.
void CKarta::AssignUcebna(CUcebna* pUcebna, int k) {
    if (!IsPlaced() || !IsValidCardSlot(k)) return;
    // The former room must drop the card before its pointer is overwritten, or its list would go
    // on naming a card that has left it.
    if (m_apUcebna[SlotIndex(k)]) ReleaseUcebna(k);
    if (pUcebna && k < GetLessonSlotCount()) {
        m_apUcebna[SlotIndex(k)] = pUcebna;
        m_anUcebnaAssigned[SlotIndex(k)] = 1;
        pUcebna->m_lstKarty.Add(this);
    } else {
        m_apUcebna[SlotIndex(k)] = nullptr;
        m_anUcebnaAssigned[SlotIndex(k)] = 0;
    }
}

void CKarta::ReleaseUcebna(int k) {
    if (!IsPlaced() || !IsValidCardSlot(k)) return;
    // A slot whose flag is clear never entered the room's list.
    if (IsSlotUsed(k)) m_apUcebna[SlotIndex(k)]->m_lstKarty.RemoveFast(this);
    m_apUcebna[SlotIndex(k)] = nullptr;
    m_anUcebnaAssigned[SlotIndex(k)] = 0;
}

void CKarta::RemoveUcebna(CUcebna* pUcebna) {
    if (!pUcebna || !IsPlaced()) return;
    for (int k = 0; k < kSlotCount; ++k)
        if (m_apUcebna[SlotIndex(k)] == pUcebna) ReleaseUcebna(k);
}

// The rooms' lists are updated only while the card still counts as placed, so call this before
// resetting m_nPlaced. The arrays are emptied in either case.
void CKarta::ReleaseAllUcebna() {
    if (IsPlaced())
        for (int k = 0; k < kSlotCount; ++k)
            if (m_apUcebna[SlotIndex(k)]) ReleaseUcebna(k);
    m_apUcebna.fill(nullptr);
    m_anUcebnaAssigned.fill(0);
}

// Adds to out in slot order without clearing it. A room that fills two slots is added for both, so
// a caller that needs distinct rooms must reduce the list.
void CKarta::AppendUcebna(CFastObList& out) const {
    const int nSlots = GetLessonSlotCount();
    for (int k = 0; k < nSlots; ++k)
        if (CUcebna* p = GetUcebnaInSlot(k)) out.Add(p);
}

void CKarta::GetUcebna(CFastObList& out) const {
    out.Clear();
    AppendUcebna(out);
}

bool CKarta::HasUcebna(const CUcebna* pUcebna) const {
    // Without this test a null argument would match the first empty slot, since GetUcebnaInSlot
    // returns null for it.
    if (!pUcebna) return false;
    const int nSlots = GetLessonSlotCount();
    for (int k = 0; k < nSlots; ++k)
        if (GetUcebnaInSlot(k) == pUcebna) return true;
    return false;
}

// A lesson with no slots needs no room, so the answer is then true.
bool CKarta::AreAllUcebnaAssigned() const {
    const int nSlots = GetLessonSlotCount();
    for (int k = 0; k < nSlots; ++k)
        if (!IsSlotUsed(k)) return false;
    return true;
}

// The home classroom is the first classroom of the class that the lesson's first group belongs to;
// further groups are not considered.
CUcebna* CKarta::GetHomeUcebna() const {
    if (!m_pHodina || m_pHodina->m_lstSkupiny.IsEmpty()) return nullptr;
    const auto* pSkupina = DynamicDowncast<CSkupina>(m_pHodina->m_lstSkupiny.GetHead());
    if (!pSkupina || !pSkupina->m_pTrieda) return nullptr;
    return DynamicDowncast<CUcebna>(pSkupina->m_pTrieda->m_lstUcebne.GetHead());
}

// Empty slots are passed over, so a card without rooms counts as being at home. If there is no
// home classroom, a single used slot makes the answer false.
bool CKarta::IsInHomeUcebna() const {
    const CUcebna* pHome = GetHomeUcebna();
    const int nSlots = GetLessonSlotCount();
    for (int k = 0; k < nSlots; ++k)
        if (IsSlotUsed(k) && GetUcebnaInSlot(k) != pHome) return false;
    return true;
}

bool CKarta::IsHomeUcebnaInSlot(int k) const {
    // A slot without a classroom is never the home classroom; with one, it is when it
    // holds the home classroom (there is none when the class has no classrooms).
    const CUcebna* pUcebna = GetUcebnaInSlot(k);
    if (!pUcebna) return false;
    return pUcebna == GetHomeUcebna();
}

// Empty slots leave no gap in the text, and a room used in two slots is named twice.
std::string CKarta::GetUcebnaNames(const std::string& separator, bool bShort) const {
    std::string text;
    const int nSlots = GetLessonSlotCount();
    for (int k = 0; k < nSlots; ++k) {
        const CUcebna* p = GetUcebnaInSlot(k);
        if (!p) continue;
        if (!text.empty()) text += separator;
        text += bShort ? p->GetShortName() : p->GetName();
    }
    return text;
}

std::string CKarta::GetUcebnaShortNames(const std::string& separator) const { return GetUcebnaNames(separator, true); }

std::string CKarta::GetUcebnaLabel() const {
    // A lone blank stands for the home classroom, which sets it apart from the empty text of a
    // card without a room. With two or more slots the names are written even if the home classroom
    // is among them.
    if (GetLessonSlotCount() == 1 && IsHomeUcebnaInSlot(0)) return " ";
    return GetUcebnaShortNames(",");
}

// --- position ---------------------------------------------------------------------------------

bool CKarta::CoversSlot(int t, int w, int d, int p) const {
    if (!IsPlaced()) return false;
    if (t >= 0 && (GetLessonTermsMask() & IndexToMask(t)) == 0) return false;
    if (w >= 0 && (m_nWeeks & IndexToMask(w)) == 0) return false;
    if (d >= 0 && (m_nDays & IndexToMask(d)) == 0) return false;
    if (p < 0) return true;
    return p >= m_nPeriod && p <= m_nPeriod + GetLessonLength();
}

bool CKarta::OverlapsWith(const CKarta& other) const {
    if (!IsPlaced() || !other.IsPlaced()) return false;
    if ((GetLessonTermsMask() & other.GetLessonTermsMask()) == 0) return false;
    if ((m_nWeeks & other.m_nWeeks) == 0 || (m_nDays & other.m_nDays) == 0) return false;
    // Both period ranges include their last period. A card on periods 2 to 3 and one on 3 to 4
    // overlap, because 2 <= 4 and 3 <= 3; if the second starts at 4, the test 4 <= 3 fails.
    return m_nPeriod <= other.m_nPeriod + other.GetLessonLength() && other.m_nPeriod <= m_nPeriod + GetLessonLength();
}

// Only stores the coordinates: it neither checks them nor marks the card as placed. PlaceKarta
// does both around this call.
void CKarta::SetPosition(int nDays, int nPeriod, int nTerms, int nWeeks) {
    m_nDays = nDays;
    m_nPeriod = nPeriod;
    m_nWeeks = nWeeks;
    // Terms are kept in the lesson, so this changes them for every card that points to the same
    // lesson.
    if (m_pHodina) m_pHodina->m_nTerms = nTerms;
}

// Without a year the lowest day bit decides, and an empty mask gives 0 rather than -1. The result
// alone therefore does not show that a card has a day.
int CKarta::GetDenIndex() const {
    if (m_pRok) return m_pRok->GetDenIndexByMask(m_nDays);
    return std::max(MaskEndIndex(m_nDays, false), 0);
}

// Turns the day index and period read from a file before version 206 into the day mask and period
// used now. False means either that nothing was waiting or that the card ended up unplaced.
bool CKarta::ApplyOldPosition() {
    if (m_nOldDay == kNoOldDay) return false;
    const bool bPlace = IsPlaced() && m_nOldPlaced != 0 && m_nOldDay >= 0 && m_nOldDay < kMaxLoadedDay &&
                        m_nOldPeriod >= 0 && m_nOldPeriod < kMaxLoadedPeriod;
    if (bPlace) {
        m_nDays = IndexToMask(m_nOldDay);
        m_nPeriod = m_nOldPeriod;
    } else {
        ClearPlacement();
    }
    // Marks the old position as used up, so a second call returns at once and cannot overwrite a
    // later placement.
    m_nOldDay = kNoOldDay;
    return bPlace;
}

void CKarta::ClearPlacement() {
    // Used where the rooms' card lists do not hold the card (loading, reading JSON).
    m_nPlaced = 0;
    m_nPeriod = -1;
    m_nDays = 0;
    m_apUcebna.fill(nullptr);
    m_anUcebnaAssigned.fill(0);
}

// --- archive -------------------------------------------------------------------------------------

void CKarta::Serialize(CArchive& ar) {
    // The card's form has no common record part.
    if (ar.IsStoring()) {
        const int nSlots = GetLessonSlotCount();
        // A negative first number tells the reader that a row of flags follows. In the oldest
        // layout the first number is the flag of slot 0 itself, which is not negative.
        ar.WriteInt(kLayoutMarker);
        for (int k = 0; k < kSlotCount; ++k) ar.WriteInt(k < nSlots && IsSlotUsed(k) ? 1 : 0);
        ar.WriteInt(m_nPlaced);
        ar << m_strText1 << m_strText2;
        ar.WriteInt(m_nLocked);
        ar.WriteInt(m_pHodina ? m_pHodina->GetRecordId() : -1);
        // Ids are written for used slots only; the flags above tell the reader how many follow and
        // which slots they belong to.
        for (int k = 0; k < nSlots; ++k)
            if (IsSlotUsed(k)) ar.WriteInt(m_apUcebna[SlotIndex(k)]->GetRecordId());
        if (IsPlaced()) SerializePosition(ar);
        ar << m_strText3;
        return;
    }

    const int v = GetFileVersion();
    m_apUcebna.fill(nullptr);
    m_anUcebnaAssigned.fill(0);
    const int n = ar.ReadInt();
    if (n >= 0) {
        m_anUcebnaAssigned[0] = n;
    } else {
        // Reading eight flags or four depends on the version alone, so kSlotCount cannot change
        // without a new case here, or older files would be read out of step.
        const int nFlags = v < 38 ? kOldSlotCount : kSlotCount;
        for (int k = 0; k < nFlags; ++k) m_anUcebnaAssigned[SlotIndex(k)] = ar.ReadInt();
    }
    m_nPlaced = ar.ReadInt();
    ar >> m_strText1 >> m_strText2;
    m_nLocked = ar.ReadInt();

    const int nHodinaId = ar.ReadInt();
    // The year's lessons and classrooms must be loaded before its cards, since both are looked up
    // by id at this point and not linked later.
    m_pHodina = m_pRok ? m_pRok->FindHodinaById(nHodinaId) : nullptr;
    if (m_pHodina) {
        const int nSlots = GetLessonSlotCount();
        for (int k = 0; k < nSlots; ++k) {
            if (m_anUcebnaAssigned[SlotIndex(k)] == 0) continue;
            const int nUcebnaId = ar.ReadInt();
            // An id that finds no classroom leaves the pointer null, and the loop further down
            // then clears the flag as well.
            m_apUcebna[SlotIndex(k)] = m_pRok->m_lstUcebne.FindById(nUcebnaId);
        }
    } else {
        // Without its lesson the slot count is unknown; the writer stored one id per set
        // flag, so those are read and dropped. The year drops cards without a lesson.
        for (int k = 0; k < kSlotCount; ++k)
            if (m_anUcebnaAssigned[SlotIndex(k)] != 0) (void)ar.ReadInt();
    }
    // A flag is set exactly when the slot holds a classroom.
    for (int k = 0; k < kSlotCount; ++k) {
        const std::size_t i = SlotIndex(k);
        m_anUcebnaAssigned[i] = m_apUcebna[i] ? 1 : 0;
    }
    m_nPlaced = m_nPlaced != 0 ? 1 : 0;

    // SerializePosition does not set the period and days for files before 206, so they get their
    // empty values first and keep them until ApplyOldPosition runs.
    m_nPeriod = -1;
    m_nDays = 0;
    m_nOldDay = kNoOldDay;
    if (IsPlaced()) SerializePosition(ar);
    if (v >= 60)
        ar >> m_strText3;
    else
        m_strText3.clear();

    // Files up to version 205 hold no week mask for the card, so the first mask of the lesson's
    // week definition is taken.
    if (v <= 205 && m_pHodina && m_pHodina->m_pTyzdenDef) m_nWeeks = m_pHodina->m_pTyzdenDef->GetFirstMask();
    // Only placed cards hold classrooms; a position the grid cannot hold leaves the card
    // unplaced. Files before 206 keep their position in the old fields until the year
    // places the card (ApplyOldPosition).
    if (!IsPlaced() || (v >= 206 && (m_nPeriod < 0 || m_nPeriod >= kMaxLoadedPeriod))) ClearPlacement();
}

// Both directions must keep the same order of numbers. The day index is written as -1 because the
// day mask further on carries the days, and the length is written although loading takes it from
// the lesson.
void CKarta::SerializePosition(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteInt(1);
        ar.WriteInt(-1);
        ar.WriteInt(m_nPeriod);
        ar.WriteInt(GetLessonLength());
        ar.WriteInt(0);
        ar.WriteInt(m_nDays);
        ar.WriteInt(m_nWeeks);
        return;
    }
    const int v = GetFileVersion();
    const int f = ar.ReadInt();
    int d = ar.ReadInt();
    int p = ar.ReadInt();
    const int l = ar.ReadInt();
    // The value is not used but must be read, or the numbers after it would shift by one place.
    if (v >= 22) (void)ar.ReadInt();
    // The limits apply only when the first number is set. A day or period past its limit is also
    // reset to 0, so the rejected number is not carried on.
    if (f != 0) {
        if (d >= kMaxLoadedDay) {
            m_nPlaced = 0;
            d = 0;
        }
        if (l >= kMaxLoadedLength) m_nPlaced = 0;
        if (p >= kMaxLoadedPeriod) {
            m_nPlaced = 0;
            p = 0;
        }
    }
    if (v >= 206) {
        m_nDays = ar.ReadInt();
        m_nWeeks = ar.ReadInt();
        m_nPeriod = p;
    } else {
        // The year's placing step needs the old day as an index: ApplyOldPosition turns index 2
        // into the mask with bit 2 set.
        m_nOldDay = d;
        m_nOldPeriod = p;
        m_nOldPlaced = f != 0 ? 1 : 0;
    }
}

// --- JSON ------------------------------------------------------------------------------------------

void CKarta::ExchangeJson(JSONNode& node, bool bWrite) {
    CRokObject::ExchangeJson(node, bWrite);
    const int nDenCount = m_pRok ? m_pRok->GetDenCount() : CRok::kMaxDays;
    const int nTyzdenCount = m_pRok ? m_pRok->GetTyzdenCount() : CRok::kMaxWeeks;
    // Stands in for the year's lessons when the card has no year, so the lesson reference has a
    // list to be looked up in.
    static const CFastObList kNoLessons;
    const CFastObList& hodiny = m_pRok ? static_cast<const CFastObList&>(m_pRok->m_lstHodiny) : kNoLessons;

    int nPeriod = IsPlaced() ? m_nPeriod : -1;
    node.ExchangeOptionalInt(nPeriod, "period", bWrite);
    node.ExchangeInt(m_nLocked, "locked", bWrite);
    CRecord* pLesson = m_pHodina;
    node.ExchangeObjectRef(pLesson, "lessonid", bWrite, hodiny);

    if (bWrite) {
        const bool bPlaced = IsPlaced();
        node.AddMemberNew("days", JSONNode::String)
            ->SetString(bPlaced ? MaskToBitString(static_cast<std::uint32_t>(m_nDays), nDenCount) : "");
        node.AddMemberNew("weeks", JSONNode::String)
            ->SetString(bPlaced ? MaskToBitString(static_cast<std::uint32_t>(m_nWeeks), nTyzdenCount) : "");
        JSONNode* pRooms = node.AddMemberNew("classroomids", JSONNode::Array);
        const int nSlots = GetLessonSlotCount();
        for (int k = 0; k < nSlots; ++k) {
            if (const CUcebna* p = GetUcebnaInSlot(k))
                pRooms->AddArrayItem(JSONNode::Integer)->SetInt(p->GetRecordId());
            else
                pRooms->AddArrayItem(JSONNode::String);
        }
        return;
    }

    m_nPeriod = nPeriod;
    m_nLocked = m_nLocked != 0 ? 1 : 0;
    // Must be set before the rooms are read, because the slot count used below comes from the
    // lesson.
    m_pHodina = DynamicDowncast<CHodina>(pLesson);

    std::string days;
    node.ExchangeString(days, "days", false);
    // Only a first guess: a text such as "00000" is not empty but names no day, and the last check
    // of this method then unplaces the card.
    m_nPlaced = days.empty() ? 0 : 1;
    // Only the year's days count; bits beyond it name no day.
    m_nDays = CutMask(static_cast<int>(BitStringToMask(days) & 0xFFFFFFFFu), nDenCount);
    std::string weeks;
    node.ExchangeString(weeks, "weeks", false);
    m_nWeeks = CutMask(static_cast<int>(BitStringToMask(weeks) & 0xFFFFFFFFu), nTyzdenCount);

    if (const JSONNode* pRooms = node.FindChild("classroomids"); pRooms && pRooms->GetKind() == JSONNode::Array) {
        const int nSlots = std::min(GetLessonSlotCount(), pRooms->GetItemCount());
        for (int k = 0; k < nSlots; ++k) {
            const JSONNode* pItem = pRooms->GetItem(k);
            const std::size_t i = SlotIndex(k);
            if (pItem->GetKind() == JSONNode::Integer || pItem->GetKind() == JSONNode::Double) {
                const std::int64_t nId = pItem->GetInt();
                // The range is tested before the cast because the number has 64 bits. Cut to 32
                // bits, 4294967297 would become 1 and find a different room.
                CUcebna* pUcebna = m_pRok && nId >= INT32_MIN && nId <= INT32_MAX
                                       ? m_pRok->m_lstUcebne.FindById(static_cast<int>(nId))
                                       : nullptr;
                if (pUcebna) {
                    m_apUcebna[i] = pUcebna;
                    m_anUcebnaAssigned[i] = 1;
                }
            } else {
                m_apUcebna[i] = nullptr;
                m_anUcebnaAssigned[i] = 0;
            }
        }
    }
    // Slots beyond the lesson's hold nothing.
    for (int k = GetLessonSlotCount(); k < kSlotCount; ++k) {
        m_apUcebna[SlotIndex(k)] = nullptr;
        m_anUcebnaAssigned[SlotIndex(k)] = 0;
    }
    // A card stands only on a day and a period of the grid.
    if (!IsPlaced() || m_nDays == 0 || m_nPeriod < 0 || m_nPeriod >= CRok::kMaxPeriods) ClearPlacement();
}

// --- exchange row ------------------------------------------------------------------------------------

std::string CKarta::GetDbColumnValue(int nField, IDbColumnContext* pContext) const {
    const CHodina* pHodina = m_pHodina;
    const int nTerms = m_pRok ? m_pRok->GetTermCount() : 1;
    const int nTyzdne = m_pRok ? m_pRok->GetTyzdenCount() : 1;
    const int nDni = m_pRok ? m_pRok->GetDenCount() : CRok::kMaxDays;
    switch (nField) {
    case DbFieldClassIds: {
        if (!pContext || !pHodina) return {};
        CObList triedy;
        pHodina->CollectTrieda(triedy, true);
        CFastObList list;
        list.AppendCObList(triedy);
        return pContext->GetKeyList(list, DbKeyClass);
    }
    case DbFieldSubjectId:
        return pContext && pHodina && pHodina->m_pPredmet
                   ? pContext->GetKeyOf(pHodina->m_pPredmet, DbKeySubject)
                   : std::string();
    case kDbFieldLessonId: return pContext && pHodina ? pContext->GetObjectKeyText(*pHodina, 0) : std::string();
    case DbFieldTeacherIds: {
        if (!pContext || !pHodina) return {};
        CFastObList list;
        list.AppendCObList(pHodina->m_lstUcitelia);
        return pContext->GetKeyList(list, DbKeyTeacher);
    }
    case DbFieldClassroomIds: {
        if (!pContext) return {};
        CFastObList rooms;
        const int nSlots = GetLessonSlotCount();
        for (int k = 0; k < nSlots; ++k)
            if (CUcebna* p = GetUcebnaInSlot(k)) rooms.AddUnique(p);
        return pContext->GetKeyList(rooms, DbKeyRoom);
    }
    case DbFieldGroupNames:
    case DbFieldStudentIds:
        // The lesson's own values of these columns.
        return pHodina ? pHodina->GetDbColumnValue(nField, pContext) : std::string();
    case DbFieldGroupIds: {
        if (!pContext || !pHodina) return {};
        CFastObList list;
        list.AppendCObList(pHodina->m_lstSkupiny);
        return pContext->GetKeyList(list, DbKeyGroup);
    }
    case kDbFieldCardGroupNames: return pHodina ? pHodina->m_lstSkupiny.GetNamesText(",", false) : std::string();
    case DbFieldDay: {
        const int nDay = MaskSingleIndex(m_nDays);
        // A negative index means there is no single day to name, so the column stays empty;
        // DbFieldDays still gives the whole mask.
        if (nDay < 0) return {};
        return IntToStr(nDay + (pContext ? pContext->GetDayNumberBase() : 0));
    }
    case DbFieldPeriod: return IsPlaced() ? IntToStr(m_nPeriod) : std::string();
    case DbFieldDurationPeriods: return IntToStr(GetLength());
    case kDbFieldStartTime:
    case kDbFieldEndTime: return GetTimeValue(nField == kDbFieldEndTime);
    case DbFieldWeeks: return MaskToBitString(static_cast<std::uint32_t>(m_nWeeks), nTyzdne);
    case DbFieldTerms: return MaskToBitString(static_cast<std::uint32_t>(GetLessonTermsMask()), nTerms);
    case DbFieldDays: return MaskToBitString(static_cast<std::uint32_t>(m_nDays), nDni);
    case DbFieldLocked: return IsPlaced() && IsLocked() ? "1" : "0";
    default: return CRokObject::GetDbColumnValue(nField, pContext);
    }
}

// Lets a card that covers several periods be written as one row per period: only the period column
// follows the row, the others repeat the card's values.
std::string CKarta::GetDbColumnValueForPeriod(int nField, IDbColumnContext* pContext, int nRowPeriod) const {
    if (nField == DbFieldPeriod) return IntToStr(nRowPeriod);
    return GetDbColumnValue(nField, pContext);
}

// Of the card's own columns only the lock can be changed. Writing back the present value succeeds
// even for an unplaced card, which reads as "0", but locking such a card is refused.
bool CKarta::SetDbColumnValue(int nField, const std::string& value, IDbColumnContext* pContext) {
    if (nField != DbFieldLocked) return CRokObject::SetDbColumnValue(nField, value, pContext);
    if (value == GetDbColumnValue(DbFieldLocked, pContext)) return true;
    if (!IsPlaced()) return false;
    m_nLocked = value == "1" ? 1 : 0;
    return true;
}

bool CKarta::OnDbRowDeleted() {
    if (IsPlaced()) UnplaceKarta(this);
    return !IsPlaced();
}

std::string CKarta::GetTimeValue(bool bEnd) const {
    if (!m_pRok || !IsPlaced()) return {};
    // The end time belongs to the last period covered: with start 3 and length 1 it is the end of
    // period 4.
    const int nPeriod = bEnd ? m_nPeriod + GetLessonLength() : m_nPeriod;
    const CPeriod* pPeriod = m_pRok->FindPeriod(nPeriod, false);
    if (!pPeriod) return {};
    int nBell = 0;
    if (const CTrieda* pTrieda = GetBellTrieda()) nBell = pTrieda->m_nBell;
    int nHour = -1;
    int nMinute = -1;
    const int nDay = MaskSingleIndex(m_nDays);
    const bool bSet = bEnd ? pPeriod->GetEndTime(nBell, nDay, nHour, nMinute)
                           : pPeriod->GetStartTime(nBell, nDay, nHour, nMinute);
    if (!bSet || nHour < 0 || nMinute < 0) return {};
    return FormatMinutesAsTime(nHour * 60 + nMinute);
}

// With exactly one flag set, the text is that single time; with both or neither it is the range,
// which needs both times. The first and last period must exist in every case.
std::string CKarta::GetClockTimeText(bool bStart, bool bEnd) const {
    if (!m_pRok || !IsPlaced()) return {};
    const CPeriod* pFirst = m_pRok->FindPeriod(m_nPeriod, false);
    const CPeriod* pLast = m_pRok->FindPeriod(m_nPeriod + GetLessonLength(), false);
    if (!pFirst || !pLast) return {};
    int nBell = 0;
    if (const CTrieda* pTrieda = GetBellTrieda()) nBell = pTrieda->m_nBell;
    const int nDay = MaskSingleIndex(m_nDays);
    // The results of the two time calls are not tested, so -1 has to stay behind as the sign of a
    // time that was not filled in.
    int nStartHour = -1, nStartMinute = -1, nEndHour = -1, nEndMinute = -1;
    pFirst->GetStartTime(nBell, nDay, nStartHour, nStartMinute);
    pLast->GetEndTime(nBell, nDay, nEndHour, nEndMinute);
    const int nFormat = m_pRok->m_pSettings ? m_pRok->m_pSettings->m_nClockFormat : ClockFormat24;
    const bool bHasStart = nStartHour >= 0 && nStartMinute >= 0;
    const bool bHasEnd = nEndHour >= 0 && nEndMinute >= 0;
    if (bStart && !bEnd) return bHasStart ? FormatClockTime(nStartHour, nStartMinute, nFormat) : std::string();
    if (bEnd && !bStart) return bHasEnd ? FormatClockTime(nEndHour, nEndMinute, nFormat) : std::string();
    if (!bHasStart || !bHasEnd) return {};
    return FormatTimeRange(nStartHour, nStartMinute, nEndHour, nEndMinute, nFormat);
}

// The card's own colours and text go in first, so the year's services start from them and may
// replace them. If the card has no year, the lesson's year is used.
void CKarta::GetLook(KartaLook& look) const {
    look.m_nColour = m_nOwnColour;
    look.m_nColour2 = m_nOwnColour2;
    look.m_strText = m_strOwnText;
    look.m_fValue = -1.0f;
    if (const CRok* pRok = m_pRok ? m_pRok : (m_pHodina ? m_pHodina->m_pRok : nullptr))
        pRok->GetServices().GetKartaLook(this, look);
}

// Decides whose bell times apply: the first seminar class goes before the class of the first
// group. On null the callers use bell 0.
const CTrieda* CKarta::GetBellTrieda() const {
    if (!m_pHodina) return nullptr;
    if (const auto* p = DynamicDowncast<CTrieda>(m_pHodina->m_lstSeminarTriedy.GetHead())) return p;
    if (const auto* pSkupina = DynamicDowncast<CSkupina>(m_pHodina->m_lstSkupiny.GetHead())) return pSkupina->m_pTrieda;
    return nullptr;
}

// --- list columns ---------------------------------------------------------------------------------------

std::string CKarta::GetColumnText(int nColumn) const {
    const CHodina* pHodina = m_pHodina;
    switch (nColumn) {
    case KartaColumnSubject: return pHodina ? pHodina->GetPredmetText(false) : std::string();
    case KartaColumnSubjectShort: return pHodina ? pHodina->GetPredmetText(true) : std::string();
    case KartaColumnTeachers: return pHodina ? pHodina->GetUcitelText() : std::string();
    case KartaColumnTeachersShort: return pHodina ? pHodina->GetUcitelShortText() : std::string();
    case KartaColumnClasses: return pHodina ? pHodina->GetTriedaNamesFirst(nullptr) : std::string();
    case KartaColumnGroups: return pHodina ? pHodina->GetTriedaSkupinaText() : std::string();
    case KartaColumnSeminarGroup: {
        if (!pHodina) return {};
        // The single lesson is wrapped in a CMHodina, so its text comes from the same code that
        // writes merged lessons. The wrapper lives only for this call.
        CMHodina hodina;
        hodina.AddHodina(const_cast<CHodina*>(pHodina));
        return hodina.GetText(9, 0);
    }
    case KartaColumnClassGroup: return pHodina ? pHodina->GetTriedaAndSkupinaText() : std::string();
    case KartaColumnGroupsShort: return pHodina ? pHodina->GetSkupinaTriedaShortNames() : std::string();
    case KartaColumnLength: return IntToStr(GetLength());
    case KartaColumnUcebne: return GetUcebnaNames(",", false);
    case KartaColumnUcebneShort: return GetUcebnaNames(",", true);
    case KartaColumnSectionNr: return pHodina ? pHodina->m_strName2 : std::string();
    case KartaColumnFirstTerm:
    case KartaColumnLastTerm: {
        const int nIndex = MaskEndIndex(GetLessonTermsMask(), nColumn == KartaColumnLastTerm);
        const CTerm* pTerm = m_pRok && nIndex >= 0 ? m_pRok->FindTermByIndex(nIndex) : nullptr;
        if (pTerm) return pTerm->GetName();
        return GetColumnText(nColumn == KartaColumnFirstTerm ? KartaColumnLastTerm : KartaColumnDay);
    }
    case KartaColumnDay: {
        if (!IsPlaced()) return "-";
        const CDen* pDen = m_pRok ? m_pRok->FindDenByMask(m_nDays) : nullptr;
        return pDen ? pDen->GetName() : std::string();
    }
    case KartaColumnWeek: {
        if (!IsPlaced()) return "-";
        const CTyzden* pTyzden = m_pRok ? m_pRok->FindTyzdenByMask(m_nWeeks) : nullptr;
        return pTyzden ? pTyzden->GetName() : std::string();
    }
    case KartaColumnTerm: {
        const CTerm* pTerm = m_pRok ? m_pRok->FindTermByMask(GetLessonTermsMask()) : nullptr;
        return pTerm ? pTerm->GetName() : std::string();
    }
    case KartaColumnPeriods: {
        if (!IsPlaced() || !m_pRok) return {};
        std::string text;
        // The upper bound is included, as the length counts the periods after the first: start 3
        // with length 2 names periods 3, 4 and 5.
        for (int p = m_nPeriod; p <= m_nPeriod + GetLessonLength(); ++p) {
            if (!text.empty()) text += ",";
            text += m_pRok->GetPeriodOrBreakName(p, false, true);
        }
        return text;
    }
    case KartaColumnLessonName: return pHodina ? pHodina->GetName() : std::string();
    case KartaColumnDayIndex: return IntToStr(GetDenIndex());
    // The stored index, which is -1 for an unplaced card, whereas the day index columns do not
    // show that state.
    case KartaColumnStartPeriod: return IntToStr(m_nPeriod);
    case KartaColumnDayNumber: return IntToStr(GetDenIndex() + 1);
    case KartaColumnCustomFields: {
        if (!pHodina || !pHodina->m_pCustomFields) return {};
        std::string text;
        const CCustomFields& fields = *pHodina->m_pCustomFields;
        for (int i = 0; i < fields.GetCount(); ++i) {
            // The comma depends on the index and not on the text so far, so empty values keep
            // their place: "a", "" and "c" give "a,,c".
            if (i > 0) text += ",";
            text += fields.GetFieldValue(i);
        }
        return text;
    }
    default: return CRokObject::GetColumnText(nColumn);
    }
}

// Adds the card's columns after those of the base class. Each entry is created with new and handed
// over through out; nothing here deletes it.
void CKarta::GetProperties(CObList& out) const {
    CRokObject::GetProperties(out);
    const auto add = [&out](int nId, const std::string& caption) { out.AddTail(new CProperty(nId, caption)); };
    add(22005, TranslateText("#1532"));
    add(22006, TranslateText("#1067"));
    add(22007, TranslateText("#1159"));
    add(KartaColumnSubject, TranslateText("#1011"));
    add(KartaColumnSubjectShort, LoadTranslatedString(TranslateText("#1011") + "/" + TranslateText("#1647")));
    add(KartaColumnTeachers, TranslateText("#1048"));
    add(KartaColumnTeachersShort, LoadTranslatedString(TranslateText("#1048") + "/" + TranslateText("#1647")));
    const std::pair<int, const char*> plain[] = {
        {KartaColumnClasses, "Class"},      {KartaColumnGroups, "Group"},         {KartaColumnLength, "Length"},
        {KartaColumnPosition, "Position"},  {KartaColumnUcebne, "Used classrooms"},
        {KartaColumnSeminarGroup, "Seminar group"}, {KartaColumnSectionNr, "Section Nr."},
        {KartaColumnFirstTerm, "First term"}, {KartaColumnLastTerm, "Last term"}, {KartaColumnDay, "Day"},
        {KartaColumnWeek, "Week"},          {KartaColumnTerm, "Term"},            {KartaColumnPeriods, "Period"},
        {KartaColumnClassGroup, "Class/Group"},
    };
    for (const auto& [nId, pszCaption] : plain) add(nId, LoadTranslatedString(pszCaption));
    AddCustomFieldProperties(out, 0);
}

// --- the year's card operations ------------------------------------------------------------------------

bool PlaceKarta(CKarta* pKarta, int nDays, int nPeriod, int nTerms, int nWeeks) {
    if (!pKarta || pKarta->IsPlaced()) return false;
    if (nDays == 0 || nPeriod < 0 || nPeriod >= CRok::kMaxPeriods) return false;
    // An unplaced card holds no classroom; clear leftovers so the rooms' lists stay exact.
    pKarta->m_apUcebna.fill(nullptr);
    pKarta->m_anUcebnaAssigned.fill(0);
    pKarta->SetPosition(nDays, nPeriod, nTerms, nWeeks);
    pKarta->m_nPlaced = 1;
    return true;
}

void UnplaceKarta(CKarta* pKarta) {
    if (!pKarta) return;
    if (pKarta->IsPlaced()) {
        CFastObList rooms;
        pKarta->AppendUcebna(rooms);
        CFastObList distinct;
        distinct.AppendUnique(rooms);
        // The name is remembered only if the card stood in exactly one distinct room. With none or
        // several, the name from an earlier removal stays.
        if (distinct.GetCount() == 1) pKarta->m_strLastUcebna = static_cast<const CUcebna*>(distinct[0])->GetName();
    }
    // Must run while m_nPlaced is still set. ReleaseUcebna ignores unplaced cards, so after the
    // reset below the rooms' lists would keep this card.
    pKarta->ReleaseAllUcebna();
    pKarta->m_nPeriod = -1;
    pKarta->m_nDays = 0;
    pKarta->m_nPlaced = 0;
    pKarta->m_nLocked = 0;
}

int KartaWeekCycle(const CObject* pKarta) {
    const auto* p = DynamicDowncast<CKarta>(pKarta);
    return p ? p->GetLessonWeekCycle() : 1;
}

// True if a course group that demands the same period or the same positions has a section with the
// seminar lessons of both cards. A card always matches itself, but two different cards of one
// lesson do not match.
bool KartaInSameCourseSection(const CKarta* pA, const CKarta* pB) {
    if (!pA || !pB) return false;
    if (pA == pB) return true;
    const CHodina* pHodinaA = pA->m_pHodina;
    const CHodina* pHodinaB = pB->m_pHodina;
    if (!pHodinaA || !pHodinaB || pHodinaA == pHodinaB || !pHodinaA->IsSeminar() || !pHodinaB->IsSeminar())
        return false;
    const CRok* pRok = pHodinaA->m_pRok;
    if (!pRok || !pHodinaA->m_pPredmet || !pHodinaB->m_pPredmet) return false;
    for (const CCourseGroup* pGroup : pRok->m_lstCourseGroups) {
        if (!pGroup->m_bSamePeriod && !pGroup->m_bSamePositions) continue;
        if (!pGroup->m_lstPredmet.Contains(pHodinaA->m_pPredmet) || !pGroup->m_lstPredmet.Contains(pHodinaB->m_pPredmet))
            continue;
        for (CObject* pSectionObject : pGroup->m_lstSections) {
            const auto* pSection = static_cast<const CCourseGroupSection*>(pSectionObject);
            const CObject* pEntryA = nullptr;
            const CObject* pEntryB = nullptr;
            for (CObject* p : pSection->m_lstSectionPredmet) {
                const auto* pEntry = static_cast<const CCourseGroupSectionPredmet*>(p);
                // Subject and seminar group must both agree. One entry can fill only one side, so
                // two lessons with the same subject and group number need two entries in the
                // section.
                if (!pEntryA && pEntry->m_pPredmet == pHodinaA->m_pPredmet &&
                    pEntry->m_nSeminarGroup == pHodinaA->m_nSeminarGroup)
                    pEntryA = pEntry;
                else if (!pEntryB && pEntry->m_pPredmet == pHodinaB->m_pPredmet &&
                         pEntry->m_nSeminarGroup == pHodinaB->m_nSeminarGroup)
                    pEntryB = pEntry;
            }
            if (pEntryA && pEntryB) return true;
        }
    }
    return false;
}

// Adds to out without clearing it, so results of several calls can be gathered without repeats.
// Negative coordinates mean "any", as in CoversSlot.
void CollectKartaAtSlotFrom(const CFastObList& cards, CFastObList& out, int t, int w, int d, int p) {
    for (CObject* pObject : cards) {
        const auto* pKarta = DynamicDowncast<CKarta>(pObject);
        if (pKarta && pKarta->CoversSlot(t, w, d, p)) out.AddUnique(pObject);
    }
}

// The card itself is not left out: if cards contains karta and it is placed with non-empty masks,
// it overlaps itself and is added. Callers that want only the others must remove it.
void CollectKartaCollidingFrom(const CFastObList& cards, CFastObList& out, const CKarta& karta) {
    for (CObject* pObject : cards) {
        const auto* pKarta = DynamicDowncast<CKarta>(pObject);
        if (pKarta && pKarta->OverlapsWith(karta)) out.AddUnique(pObject);
    }
}
