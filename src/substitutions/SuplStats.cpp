// The teachers' substitution statistics: month-to-date counts of substitutions and missed
// lessons, and the points account (absences earn the points of their reasons, substitutions
// cost the points of their types, a teacher below the required workload owes points a week).

#include <algorithm>
#include <cmath>

#include "core/Defs.h"
#include "model/CRok.h"
#include "records/CUcitel.h"
#include "substitutions/CSuplDoc.h"
#include "substitutions/SuplRanking.h"

int CSuplDoc::FirstDayOfMonth(int nDay) const {
    int d = nDay;
    while (d > 0 && m_calendar[static_cast<std::size_t>(d)].m_nDay != 1) --d;
    return d;
}

namespace {

template <typename Fn>
int SuplStatsCountMonth(const CSuplDoc& doc, int nDay, bool bDuty, Fn&& counts) {
    if (!doc.IsDayValid(nDay)) return 0;
    int n = 0;
    for (int d = doc.FirstDayOfMonth(nDay); d <= nDay; ++d)
        for (const auto& r : doc.m_records.Day(d))
            if (r->IsDuty() == bDuty && counts(*r)) ++n;
    return n;
}

}  // namespace

int CSuplDoc::CountSubstitutionsMonthToDate(const CSuplUcitel& ucitel, int nDay, bool bDuty) const {
    return SuplStatsCountMonth(*this, nDay, bDuty, [&](const CRurazuriziAbstract& r) {
        return r.m_pSubstitute == &ucitel && !r.m_nCancelled;
    });
}

int CSuplDoc::CountMissedMonthToDate(const CSuplUcitel& ucitel, int nDay, bool bDuty) const {
    return SuplStatsCountMonth(*this, nDay, bDuty, [&](const CRurazuriziAbstract& r) {
        return r.m_pAbsence && r.m_pAbsence->m_nKind == AbsentTeacher && r.m_pAbsence->m_pUcitel == &ucitel;
    });
}

CSuplDoc::SPointsStats CSuplDoc::GetPointsStats(const CSuplUcitel& ucitel, const std::string& range, int nFirst,
                                                int nLast) const {
    SPointsStats out;
    if (m_nDayCount <= 0) return out;
    const int nCurrent = std::clamp(m_nCurrentDay, 0, m_nDayCount - 1);
    if (range == "year") {
        nFirst = 0;
        nLast = m_nDayCount - 1;
    } else if (range == "month") {
        nFirst = FirstDayOfMonth(nCurrent);
        nLast = nCurrent + 1;
        while (nLast < m_nDayCount && m_calendar[static_cast<std::size_t>(nLast)].m_nDay != 1) ++nLast;
        --nLast;
    } else if (range == "week") {
        nFirst = nCurrent;
        while (nFirst > 0 && m_calendar[static_cast<std::size_t>(nFirst)].m_nWeekday != 0) --nFirst;
        nLast = nCurrent + 1;
        while (nLast < m_nDayCount && m_calendar[static_cast<std::size_t>(nLast)].m_nWeekday != 0) ++nLast;
        --nLast;
    } else {
        if (nFirst < 0) nFirst = 0;
        if (nLast < 0 || nLast >= m_nDayCount) nLast = m_nDayCount - 1;
    }
    int nSchoolDays = 0;
    for (int d = nFirst; d <= nLast; ++d) {
        const CDenInfo& e = m_calendar[static_cast<std::size_t>(d)];
        if (d > nFirst && e.m_nMonth != m_calendar[static_cast<std::size_t>(d - 1)].m_nMonth) ++out.m_nMonths;
        if (e.m_nHoliday) continue;
        if (m_schoolDays[static_cast<std::size_t>(e.m_nWeekday)]) ++nSchoolDays;
        for (const auto& r : m_records.Day(d)) {
            if (r->IsDuty()) continue;
            if (r->m_pAbsence && r->m_pAbsence->m_nKind == AbsentTeacher && r->m_pAbsence->m_pUcitel == &ucitel &&
                r->m_pAbsence->m_pDovod)
                out.m_nAbsencePoints += r->m_pAbsence->m_pDovod->m_nPoints;
            if (r->m_pSubstitute == &ucitel && r->m_pType) {
                out.m_nSubstitutionPoints += r->m_pType->m_nPoints;
                if (r->m_pType->m_nQuota) ++out.m_nQuotaSubstitutions;
            }
        }
    }
    int nWeekdays = 0;
    for (int w : m_schoolDays) nWeekdays += w ? 1 : 0;
    out.m_dWeeks = nWeekdays ? static_cast<double>(nSchoolDays) / nWeekdays : 0.0;
    return out;
}

std::string CSuplDoc::GetPointsText(const CSuplUcitel& ucitel, const std::string& range) const {
    bool bPoints = false;
    for (const auto& r : m_reasons) bPoints = bPoints || r->m_nPoints != 0;
    for (const auto& t : m_types) bPoints = bPoints || t->m_nPoints != 0;
    const CUcitel* pCounterpart = ucitel.Resolve(GetRokForDay(m_nCurrentDay));
    if (!bPoints || !pCounterpart) return {};
    const SPointsStats s = GetPointsStats(ucitel, range);
    const double dRequired = pCounterpart->m_dContract == kUnsetDecimal ? 0.0 : pCounterpart->m_dContract;
    const int nDiff = static_cast<int>(pCounterpart->GetUvazokTotal()) - static_cast<int>(dRequired);
    const int nTotal =
        static_cast<int>(ucitel.m_nBasePoints + s.m_nSubstitutionPoints - s.m_nAbsencePoints + nDiff * s.m_dWeeks);
    return FormatPointsText(nTotal, nDiff, s.m_dWeeks, s.m_nSubstitutionPoints, s.m_nAbsencePoints,
                            range == "year" ? ucitel.m_nBasePoints : 0);
}

int CSuplDoc::GetTotalQuota() const {
    int n = 0;
    for (const auto& t : m_types)
        if (t->m_nQuota == 1) n += t->m_nQuotaNumber;
    return n;
}
