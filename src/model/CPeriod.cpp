/*
 * Finds the start and end times of a period by bell and weekday. Both public getters go through
 * LookupTime, which tries the day's own time, then the general time, then the period this one
 * inherits from. An hour below zero means "not set" throughout, and lets the search move on.
 */
#include "model/CPeriod.h"

#include "model/CRok.h"
#include "platform/CArchive.h"

IMPLEMENT_DYNCREATE(CPeriod, CRokObject)

namespace {
/// Longest inheritance chain followed; a longer one (a cycle) reads as unset.
constexpr int kMaxInheritDepth = 32;

bool TakeTime(const CBellTime& t, bool bEnd, int& nHour, int& nMinute) {
    const int h = bEnd ? t.nEndHour : t.nStartHour;
    if (h < 0) return false;
    nHour = h;
    nMinute = bEnd ? t.nEndMinute : t.nStartMinute;
    return true;
}

void ExchangeTime(CArchive& ar, CBellTime& t) {
    ar.Exchange(t.nStartHour);
    ar.Exchange(t.nStartMinute);
    ar.Exchange(t.nEndHour);
    ar.Exchange(t.nEndMinute);
}
}  // namespace

CPeriod::CPeriod() { m_nTableType = RokTablePeriods; }

bool CPeriod::LookupTime(bool bEnd, int nBell, int nDay, int& nHour, int& nMinute, int nDepth) const {
    nHour = nMinute = -1;
    // nBell counts from 0 and m_nBell from 1, with 0 fitting every bell: m_nBell 2 answers for
    // nBell 1. A negative nBell skips the test.
    if (nBell >= 0 && m_nBell != 0 && m_nBell != nBell + 1) return false;
    if (nDay >= 0 && nDay < kMaxDays && TakeTime(m_dayTimes[static_cast<std::size_t>(nDay)], bEnd, nHour, nMinute))
        return true;
    if (TakeTime(m_time, bEnd, nHour, nMinute)) return true;
    if (!m_pRok || m_nInheritFrom < 0 || nDepth >= kMaxInheritDepth) return false;
    const CPeriod* pFrom = m_pRok->FindPeriod(m_nInheritFrom, false);
    if (!pFrom || pFrom == this) return false;
    // The source period applies its own bell test, so inheriting from a period of another bell
    // finds nothing.
    return pFrom->LookupTime(bEnd, nBell, nDay, nHour, nMinute, nDepth + 1);
}

bool CPeriod::GetStartTime(int nBell, int nDay, int& nHour, int& nMinute) const {
    return LookupTime(false, nBell, nDay, nHour, nMinute, 0);
}

bool CPeriod::GetEndTime(int nBell, int nDay, int& nHour, int& nMinute) const {
    return LookupTime(true, nBell, nDay, nHour, nMinute, 0);
}

CBellTime CPeriod::GetBellTimes(int nBell, int nDay) const {
    CBellTime t;
    // Start and end are looked up separately, so one may be the period's own and the other
    // inherited; a failed lookup leaves -1.
    GetStartTime(nBell, nDay, t.nStartHour, t.nStartMinute);
    GetEndTime(nBell, nDay, t.nEndHour, t.nEndMinute);
    return t;
}

int CPeriod::GetDurationMinutes(int nDay) const {
    const CBellTime t = GetBellTimes(-1, nDay);
    if (t.nStartHour < 0 || t.nStartMinute < 0 || t.nEndHour < 0 || t.nEndMinute < 0) return -1;
    // From 8:50 to 9:35 this is 1 * 60 + 35 - 50 = 45.
    return (t.nEndHour - t.nStartHour) * 60 + t.nEndMinute - t.nStartMinute;
}

void CPeriod::Serialize(CArchive& ar) {
    CRokObject::Serialize(ar);
    ar.Exchange(m_nNumber);
    ar.ExchangeByteFlag(m_bBreak);
    ar.ExchangeByteFlag(m_bPlaceholder);
    ar.ExchangeByteFlag(m_bMarkedBreak);
    ar.ExchangeByteFlag(m_bHidden);
    // No count is stored for these flags or for the day times below, so changing their number
    // changes the archive layout.
    for (bool& b : m_bShowInReport) ar.ExchangeByteFlag(b);
    ar.Exchange(m_nBell);
    ar.Exchange(m_nInheritFrom);
    ExchangeTime(ar, m_time);
    for (CBellTime& t : m_dayTimes) ExchangeTime(ar, t);
}
