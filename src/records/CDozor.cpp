/*
 * Stores, exchanges and rates a duty: a term, week, day and a period or break, with a room and a
 * teacher. The index counts periods or breaks as m_bBreak says, and break i lies just before
 * period i; the duration and the score both build on that. A week or term of -1 stands for all of
 * them. The year supplies the lists, counts, bell times and other duties, and without it the
 * methods fall back on defaults.
 */
#include "records/CDozor.h"

#include <algorithm>
#include <cstdint>

#include "core/JSONNode.h"
#include "core/StringUtil.h"
#include "model/DbFields.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CMHodina.h"
#include "model/CPeriod.h"
#include "model/CRok.h"
#include "model/DbColumnContext.h"
#include "model/PositionMask.h"
#include "platform/CArchive.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"

IMPLEMENT_DYNAMIC(CDozor, CRokObject)

namespace {
/// Format versions that added a duty's fields.
constexpr int kDozorVerLocked = 114;
constexpr int kDozorVerNumber = 122;
constexpr int kDozorVerWeek = 299;
constexpr int kDozorVerTerm = 309;

/// Minutes a duty lasts when the bell times cannot tell.
constexpr int kDozorDefaultMinutes = 10;

/// Score of a teacher who cannot take the duty.
constexpr int kDozorScoreBusy = -1000;

// Handed out by reference, so the list must outlive the call; being static, it does.
const CFastObList& DozorEmptyList() {
    static const CFastObList empty;
    return empty;
}

/// A week or term index read from a file: out of the year's range (or the year has only
/// one), it stands for every index.
int DozorCheckedIndex(int nIndex, int nCount) {
    if (nCount == 1 || nIndex < 0 || nIndex >= nCount) return -1;
    return nIndex;
}

/// The bit string of a week or term index over the year's count (all bits for -1).
std::string DozorMaskText(int nIndex, int nCount) {
    const int nMask = nIndex < 0 ? FullMask(nCount) : IndexToMask(nIndex);
    return MaskToBitString(static_cast<std::uint32_t>(nMask), nCount);
}
}  // namespace

CDozor::CDozor(CRok* pRok) { m_pRok = pRok; }

CDozor::~CDozor() = default;

// A negative term or week on either side matches any, while day, index and break flag must be
// equal. A duty in week 1 is therefore found for week 1 and for -1, but not for week 0.
bool CDozor::IsAt(int nTerm, int nWeek, int nDay, int nIndex, bool bBreak) const {
    if (m_nDay != nDay || m_nIndex != nIndex || m_bBreak != bBreak) return false;
    if (nTerm >= 0 && m_nTerm >= 0 && nTerm != m_nTerm) return false;
    if (nWeek >= 0 && m_nWeek >= 0 && nWeek != m_nWeek) return false;
    return true;
}

// --- archive -------------------------------------------------------------------------------------

void CDozor::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // Storing writes the newest layout without a version test, in exactly the order in which
        // the load below reads it. The room and the teacher go out as record ids, with -1 for
        // none.
        ar << static_cast<std::int32_t>(m_nWeek) << static_cast<std::int32_t>(m_nDay)
           << static_cast<std::int32_t>(m_nIndex) << static_cast<std::uint8_t>(m_bBreak ? 1 : 0);
        ar << static_cast<std::int32_t>(m_pUcebna ? m_pUcebna->GetRecordId() : -1);
        ar << static_cast<std::int32_t>(m_pUcitel ? m_pUcitel->GetRecordId() : -1);
        ar << static_cast<std::uint8_t>(m_bLocked ? 1 : 0) << static_cast<std::int32_t>(m_nNumber)
           << static_cast<std::int32_t>(m_nTerm);
        return;
    }

    // The version tests keep the stream aligned: reading a field that an older file does not hold
    // would shift all the values after it. A file of version 200, for instance, has the lock and
    // the number but no week or term, which then stay at -1.
    const int v = GetFileVersion();
    std::int32_t nValue = -1;
    m_nWeek = -1;
    if (v >= kDozorVerWeek) {
        ar >> nValue;
        m_nWeek = m_pRok ? DozorCheckedIndex(nValue, m_pRok->GetTyzdenCount()) : nValue;
    }
    ar >> nValue;
    m_nDay = nValue;
    ar >> nValue;
    m_nIndex = nValue;
    ar.ExchangeByteFlag(m_bBreak);
    ar >> nValue;
    // The id is resolved at once, so the year's rooms and teachers must be loaded before its
    // duties.
    m_pUcebna = m_pRok && nValue != -1 ? m_pRok->m_lstUcebne.FindById(nValue) : nullptr;
    ar >> nValue;
    m_pUcitel = m_pRok && nValue != -1 ? m_pRok->m_lstUcitelia.FindById(nValue) : nullptr;
    m_bLocked = false;
    if (v >= kDozorVerLocked) ar.ExchangeByteFlag(m_bLocked);
    m_nNumber = -1;
    if (v >= kDozorVerNumber) {
        ar >> nValue;
        m_nNumber = nValue;
    }
    m_nTerm = -1;
    if (v >= kDozorVerTerm) {
        ar >> nValue;
        m_nTerm = m_pRok ? DozorCheckedIndex(nValue, m_pRok->GetTermCount()) : nValue;
    }
}

// --- JSON ----------------------------------------------------------------------------------------

void CDozor::ExchangeJson(JSONNode& node, bool bWrite) {
    const CFastObList& ucebne = m_pRok ? static_cast<const CFastObList&>(m_pRok->m_lstUcebne) : DozorEmptyList();
    const CFastObList& ucitelia = m_pRok ? static_cast<const CFastObList&>(m_pRok->m_lstUcitelia) : DozorEmptyList();
    CRecord* pUcebna = m_pUcebna;
    // The member changes only after a successful read; if the exchange reports failure, the duty
    // keeps the room it had. The teacher below is handled the same way.
    if (node.ExchangeObjectRef(pUcebna, "classroomid", bWrite, ucebne) && !bWrite)
        m_pUcebna = DynamicDowncast<CUcebna>(pUcebna);
    CRecord* pUcitel = m_pUcitel;
    if (node.ExchangeObjectRef(pUcitel, "teacherid", bWrite, ucitelia) && !bWrite)
        m_pUcitel = DynamicDowncast<CUcitel>(pUcitel);
    node.ExchangeIntOrLabel(m_nDay, "day", bWrite, "");
    node.ExchangeIntOrLabel(m_nWeek, "week", bWrite, "");
    node.ExchangeIntOrLabel(m_nTerm, "term", bWrite, "");
    if (bWrite) {
        // The key that does not apply is written as an empty text, and the read relies on it: an
        // empty or absent period means a break. Break 3 is written as break 3 with an empty
        // period.
        std::string empty;
        int nIndex = m_nIndex;
        if (m_bBreak) {
            node.ExchangeInt(nIndex, "break", true);
            node.ExchangeString(empty, "period", true);
        } else {
            node.ExchangeInt(nIndex, "period", true);
            node.ExchangeString(empty, "break", true);
        }
    } else {
        std::string period;
        if (node.ExchangeString(period, "period", false) && !period.empty()) {
            m_bBreak = false;
            m_nIndex = TextToInt(period);
        } else {
            m_bBreak = true;
            node.ExchangeInt(m_nIndex, "break", false);
        }
    }
    node.ExchangeBool(m_bLocked, "locked", bWrite);
}

// --- exchange row ----------------------------------------------------------------------------------

std::string CDozor::GetDbColumnValue(int nField, IDbColumnContext* pContext) const {
    switch (nField) {
    case DbFieldTeacherId: return pContext && m_pUcitel ? pContext->GetKeyOf(m_pUcitel, DbKeyTeacher) : std::string();
    case DbFieldClassroomId: return pContext && m_pUcebna ? pContext->GetKeyOf(m_pUcebna, DbKeyRoom) : std::string();
    case DbFieldTerm: return m_nTerm < 0 ? std::string() : IntToStr(m_nTerm);
    case DbFieldWeek: return m_nWeek < 0 ? std::string() : IntToStr(m_nWeek);
    // The day is shifted by the number the context starts its days at: with a base of 1, day 0 is
    // written as 1.
    case DbFieldDay: return IntToStr(m_nDay + (pContext ? pContext->GetDayNumberBase() : 0));
    case DbFieldPeriod: return m_bBreak ? std::string() : IntToStr(m_nIndex);
    case DbFieldBreak: return m_bBreak ? IntToStr(m_nIndex) : std::string();
    case DbFieldWeeks: return DozorMaskText(m_nWeek, m_pRok ? m_pRok->GetTyzdenCount() : 1);
    case DbFieldTerms: return DozorMaskText(m_nTerm, m_pRok ? m_pRok->GetTermCount() : 1);
    default: return CRokObject::GetDbColumnValue(nField, pContext);
    }
}

// --- queries ---------------------------------------------------------------------------------------

std::string CDozor::GetBreakName() const {
    if (!m_pRok) return "???";
    return m_pRok->GetPeriodOrBreakName(m_nIndex, m_bBreak, true);
}

int CDozor::GetDurationMinutes() const {
    if (!m_pRok) return kDozorDefaultMinutes;
    if (const CPeriod* pEntry = m_pRok->FindPeriod(m_nIndex, m_bBreak)) {
        // A period without a usable duration gets the default at once. A break goes on to the
        // neighbouring periods instead, as it does when it has no bell entry.
        const int nMinutes = pEntry->GetDurationMinutes(m_nDay);
        if (nMinutes >= 0 || !m_bBreak) return nMinutes >= 0 ? nMinutes : kDozorDefaultMinutes;
    } else if (!m_bBreak) {
        return kDozorDefaultMinutes;
    }
    // A break without a bell entry of its own lasts from the end of the period before it to
    // the start of the period after it.
    const CPeriod* pBefore = m_pRok->FindPeriod(m_nIndex - 1, false);
    const CPeriod* pAfter = m_pRok->FindPeriod(m_nIndex, false);
    if (!pBefore || !pAfter) return kDozorDefaultMinutes;
    int nEndHour = -1, nEndMinute = -1, nStartHour = -1, nStartMinute = -1;
    if (!pBefore->GetEndTime(-1, m_nDay, nEndHour, nEndMinute) ||
        !pAfter->GetStartTime(-1, m_nDay, nStartHour, nStartMinute))
        return kDozorDefaultMinutes;
    // If the period before ends at 9:45 and the next starts at 10:05, this gives 1 * 60 + 5 - 45 =
    // 20 minutes.
    return (nStartHour - nEndHour) * 60 + nStartMinute - nEndMinute;
}

// Returns 2 if a room of the card is the duty's room or near it, otherwise 1. The caller keeps 0
// for having no neighbour at all. The object must be a card, since the cast is not checked.
int CDozor::NeighbourOfKarta(const CObject* pObject) const {
    const auto* pKarta = static_cast<const CKarta*>(pObject);
    CFastObList rooms;
    pKarta->AppendUcebna(rooms);
    if (m_pUcebna)
        for (CObject* p : rooms)
            if (m_pUcebna->IsSameOrNearby(static_cast<const CUcebna*>(p))) return 2;
    return 1;
}

int CDozor::NeighbourOfDozor(const CDozor* pDozor) const {
    return m_pUcebna && m_pUcebna->IsSameOrNearby(pDozor->m_pUcebna) ? 2 : 1;
}

// Rates how well the teacher suits the duty; a higher score is better. nBefore and nAfter tell
// what the teacher has on either side: 0 nothing, 1 something elsewhere, 2 something in the same
// or a nearby room. They are filled in for a busy teacher too, but stay 0 without a teacher or a
// year.
int CDozor::GetUcitelScore(const CUcitel* pUcitel, int& nBefore, int& nAfter, bool& bBusy) const {
    bBusy = false;
    nBefore = 0;
    nAfter = 0;
    if (!pUcitel || !m_pRok) {
        bBusy = true;
        return kDozorScoreBusy;
    }
    // The duty itself is left out, so the teacher who already holds it does not count as busy
    // because of it.
    for (const CDozor* pOther : m_pRok->m_lstDozory)
        if (pOther != this && pOther->m_pUcitel == pUcitel && pOther->IsAt(m_nTerm, m_nWeek, m_nDay, m_nIndex, m_bBreak))
            bBusy = true;
    CKarta* pKarta = nullptr;
    if (!m_bBreak && pUcitel->FindKartaAt(m_nDay, m_nIndex, -1, -1, pKarta)) bBusy = true;

    // Availability from the teacher's time off.
    bool bAvailable = true;
    if (CVolno* pVolno = pUcitel->m_pVolno) {
        const auto minAt = [&](int nPeriod) {
            return pVolno->AccessCellsAt(m_nTerm, m_nWeek, m_nDay, nPeriod, nullptr, CVolno::OpMin);
        };
        if (!m_bBreak)
            bAvailable = minAt(m_nIndex) != kVolnoUnavailable;
        else
            bAvailable = minAt(m_nIndex) != kVolnoUnavailable ||
                         (m_nIndex > m_pRok->GetFirstPeriod() && minAt(m_nIndex - 1) != kVolnoUnavailable);
    }

    bool bContinues = false;
    const auto cardAt = [&](int nPeriod) -> CKarta* {
        CKarta* pFound = nullptr;
        return nPeriod >= 0 && pUcitel->FindKartaAt(m_nDay, nPeriod, m_nWeek, m_nTerm, pFound) ? pFound : nullptr;
    };
    const auto dutyAt = [&](int nIndex, bool bBreak) {
        return m_pRok->FindDozor(pUcitel, m_nTerm, m_nWeek, m_nDay, nIndex, bBreak);
    };
    if (m_bBreak) {
        if (m_nIndex > 0) {
            if (const CKarta* pBeforeCard = cardAt(m_nIndex - 1)) {
                nBefore = NeighbourOfKarta(pBeforeCard);
                // True when the lesson runs on through the break: a card that starts in period 2
                // with length 2 reaches period 3, so it covers break 3. Such a teacher loses one
                // point in the score.
                bContinues = pBeforeCard->m_nPeriod + pBeforeCard->GetLength() - 1 >= m_nIndex;
            } else if (const CDozor* pDuty = dutyAt(m_nIndex - 1, false)) {
                nBefore = NeighbourOfDozor(pDuty);
            }
        }
        if (const CKarta* pAfterCard = cardAt(m_nIndex))
            nAfter = NeighbourOfKarta(pAfterCard);
        else if (const CDozor* pDuty = dutyAt(m_nIndex, false))
            nAfter = NeighbourOfDozor(pDuty);
    } else {
        // Beside a period lie the break with the same index, before it, and the break with the
        // next index, after it. Duties in these breaks are nearer than the adjoining lessons, so
        // they are looked up first.
        if (const CDozor* pDuty = dutyAt(m_nIndex, true))
            nBefore = NeighbourOfDozor(pDuty);
        else if (const CKarta* pBeforeCard = cardAt(m_nIndex - 1))
            nBefore = NeighbourOfKarta(pBeforeCard);
        if (const CDozor* pDuty = dutyAt(m_nIndex + 1, true))
            nAfter = NeighbourOfDozor(pDuty);
        else if (const CKarta* pAfterCard = cardAt(m_nIndex + 1))
            nAfter = NeighbourOfKarta(pAfterCard);
    }

    if (!bAvailable) bBusy = true;
    if (bBusy) return kDozorScoreBusy;
    // The better side dominates. With no neighbours the score is 99 + 1 = 100, with one elsewhere
    // on both sides 99 + 12 + 10 + 100 + 1 = 222, and with a near one only before 99 + 24 + 200 +
    // 1 = 324. The weights 12 and 10 slightly favour the side before the duty.
    return 99 + 12 * nBefore + 10 * nAfter + 100 * std::max(nBefore, nAfter) + (bContinues ? 0 : 1);
}

// Gathers the duties in a temporary CMHodina and lets its GetText form the common text.
std::string GetDozoryText(const CObList& duties) {
    CMHodina hodina;
    for (CObject* p : duties) hodina.AddDozor(DynamicDowncast<CDozor>(p));
    return hodina.GetText(2, 0);
}
