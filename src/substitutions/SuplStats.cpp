// The teachers' substitution statistics: month-to-date counts of substitutions and missed
// lessons, and the points account (absences earn the points of their reasons, substitutions
// cost the points of their types, a teacher below the required workload owes points a week).

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/Defs.h"
#include "model/CRok.h"
#include "platform/CArchive.h"
#include "records/CDozor.h"
#include "records/CPredmet.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"
#include "substitutions/CSuplDoc.h"
#include "substitutions/SuplRanking.h"

// Walks back from nDay to the nearest calendar day numbered 1. When the calendar starts in the
// middle of a month there is no such day to find, and the walk stops at index 0. nDay has to be a
// valid index, because the calendar is read without a check.
int CSuplDoc::FirstDayOfMonth(int nDay) const {
    int d = nDay;
    while (d > 0 && m_calendar[static_cast<std::size_t>(d)].m_nDay != 1) --d;
    return d;
}

namespace {

// Shared loop of the two month-to-date counts: it runs from the first of the month up to and
// including nDay, and bDuty picks either duty records or lesson records, never both. An invalid
// day gives 0 before the calendar is touched.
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

// Counts records whose cause is this teacher's own absence, whether or not somebody substitutes.
// Unlike CountSubstitutionsMonthToDate it does not look at m_nCancelled, so a cancelled lesson
// still counts as missed.
int CSuplDoc::CountMissedMonthToDate(const CSuplUcitel& ucitel, int nDay, bool bDuty) const {
    return SuplStatsCountMonth(*this, nDay, bDuty, [&](const CRurazuriziAbstract& r) {
        return r.m_pAbsence && r.m_pAbsence->m_nKind == AbsentTeacher && r.m_pAbsence->m_pUcitel == &ucitel;
    });
}

// First turns the range name into day indices, then makes one pass over those days. The names
// "year", "month" and "week" overwrite nFirst and nLast; with any other name the two arguments are
// used, a negative nFirst meaning the first day and a negative or too large nLast the last day of
// the calendar.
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
        // The search for the end starts one day after the current one. Started on the current day,
        // it would stop at once whenever that day is itself the 1st. The loop ends on the first
        // day of the next month or past the calendar, hence the step back. The week branch does
        // the same with weekday 0.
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
        // Counts the month boundaries crossed, so a range from late September to early November
        // adds two. It stands before the holiday test so that a month beginning with a holiday is
        // still noticed.
        if (d > nFirst && e.m_nMonth != m_calendar[static_cast<std::size_t>(d - 1)].m_nMonth) ++out.m_nMonths;
        if (e.m_nHoliday) continue;
        if (m_schoolDays[static_cast<std::size_t>(e.m_nWeekday)]) ++nSchoolDays;
        for (const auto& r : m_records.Day(d)) {
            if (r->IsDuty()) continue;
            if (r->m_pAbsence && r->m_pAbsence->m_nKind == AbsentTeacher && r->m_pAbsence->m_pUcitel == &ucitel &&
                r->m_pAbsence->m_pDovod)
                out.m_nAbsencePoints += r->m_pAbsence->m_pDovod->m_nPoints;
            // A separate test and not an else: one record can carry both this teacher's absence
            // and this teacher as the substitute, and then it adds to both sums.
            if (r->m_pSubstitute == &ucitel && r->m_pType) {
                out.m_nSubstitutionPoints += r->m_pType->m_nPoints;
                if (r->m_pType->m_nQuota) ++out.m_nQuotaSubstitutions;
            }
        }
    }
    int nWeekdays = 0;
    for (int w : m_schoolDays) nWeekdays += w ? 1 : 0;
    // Converts school days into weeks of the school's own length: 12 school days with five school
    // weekdays give 2.4 weeks. Holidays were skipped above and so shorten the result. With no
    // school weekday set the answer is 0 instead of a division by zero.
    out.m_dWeeks = nWeekdays ? static_cast<double>(nSchoolDays) / nWeekdays : 0.0;
    return out;
}

bool CSuplDoc::UsesPoints() const {
    for (const auto& r : m_reasons)
        if (r->m_nPoints != 0) return true;
    for (const auto& t : m_types)
        if (t->m_nPoints != 0) return true;
    return false;
}

// Gives an empty text when no reason or type carries points, or when the teacher has no
// counterpart in the current day's timetable.
std::string CSuplDoc::GetPointsText(const CSuplUcitel& ucitel, const std::string& range) const {
    const CUcitel* pCounterpart = ucitel.Resolve(GetRokForDay(m_nCurrentDay));
    if (!UsesPoints() || !pCounterpart) return {};
    const SPointsStats s = GetPointsStats(ucitel, range);
    const double dRequired = pCounterpart->m_dContract == kUnsetDecimal ? 0.0 : pCounterpart->m_dContract;
    // Both workloads are cut to whole numbers before the subtraction, and the total is cut once
    // more at the end. A workload of 21.5 against a contract of 23 gives 21 - 23 = -2; over 1.2
    // weeks, with 10 base points, 4 for substitutions and 3 for absences, the sum is 10 + 4 - 3 -
    // 2.4 = 8.6, stored as 8.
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

void CSuplDoc::CountDutySubstitutions(const CSuplUcitel& ucitel, int nFirst, int nLast, int& nCount,
                                      int& nMinutes) const {
    nCount = nMinutes = 0;
    for (int d = std::max(nFirst, 0); d <= nLast && IsDayValid(d); ++d)
        for (const auto& r : m_records.Day(d)) {
            if (!r->IsDuty() || r->m_pSubstitute != &ucitel || r->m_nCancelled) continue;
            ++nCount;
            // The cast relies on the IsDuty test above. A record whose duty is not found still
            // counts as one substitution but adds no minutes.
            if (const CDozor* pDuty = static_cast<const CRurazuriziDozor&>(*r).GetDozor())
                nMinutes += pDuty->GetDurationMinutes();
        }
}

// Works in two passes because a rank or share depends on everybody's figures: the first pass
// collects lessons and minutes into vectors parallel to active, the second writes the results back
// by the same index. Teachers without a counterpart in the current timetable are left out and keep
// whatever figures they had before.
void CSuplDoc::UpdateTeacherSubstitutionStats() {
    if (!IsDayValid(m_nCurrentDay)) return;
    const CRok* pRok = GetRokForDay(m_nCurrentDay);
    std::vector<CSuplUcitel*> active;
    std::vector<int> lessons, minutes;
    const int nFirst = FirstDayOfMonth(m_nCurrentDay);
    for (const auto& t : m_teachers) {
        if (!t->Resolve(pRok)) continue;
        active.push_back(t.get());
        lessons.push_back(CountSubstitutionsMonthToDate(*t, m_nCurrentDay, false));
        int nCount = 0, nMinutes = 0;
        CountDutySubstitutions(*t, nFirst, m_nCurrentDay, nCount, nMinutes);
        minutes.push_back(nMinutes);
    }
    std::vector<int> lessonRanks, dutyRanks;
    std::vector<double> lessonShares, dutyShares;
    ComputeRanksAndShares(lessons, lessonRanks, lessonShares);
    ComputeRanksAndShares(minutes, dutyRanks, dutyShares);
    for (std::size_t i = 0; i < active.size(); ++i) {
        CSuplUcitel& t = *active[i];
        t.m_nLessonCount = lessons[i];
        t.m_dLessonShare = lessonShares[i];
        t.m_nLessonRank = lessonRanks[i];
        t.m_nDutyMinutes = minutes[i];
        t.m_dDutyShare = dutyShares[i];
        t.m_nDutyRank = dutyRanks[i];
    }
}

// Reads the figures stored by UpdateTeacherSubstitutionStats, so that has to run first for the
// same current day. The sum takes in every teacher of the timetable, while the divisor counts only
// those who may substitute: counts of 3, 5 and 1 with two such teachers give 9 / 2 = 4.5. For
// duties the result is in minutes.
double CSuplDoc::GetAverageSubstitutionCount(bool bDuty) const {
    const CRok* pRok = GetRokForDay(m_nCurrentDay);
    long long nSum = 0;
    int nMay = 0;
    for (const auto& t : m_teachers) {
        if (!t->Resolve(pRok)) continue;
        nSum += bDuty ? t->m_nDutyMinutes : t->m_nLessonCount;
        if (t->m_nMaySubstitute) ++nMay;
    }
    return nMay == 0 ? 0.0 : static_cast<double>(nSum) / nMay;
}

namespace {

/// A substitution grid: new blocks start at 0.
class SuplStatsTimeMap : public CVolno {
public:
    SuplStatsTimeMap() : CVolno(VolnoKindTeacher) {}
    bool IsSubstitutionGrid() const override { return true; }
};

}  // namespace

// Builds the teacher's grid on first use and caches it by version file name and teacher. The
// cached grid is dropped when the version's timetable object has changed, and the old grid is
// destroyed then, so a pointer returned earlier must not be kept across a reload of the timetable.
CVolno* CSuplDoc::TimeMapFor(const CSuplUcitel& ucitel, int nDay) const {
    if (!IsDayValid(nDay)) return nullptr;
    const CSuplPuxvrh* pVersion = GetVersionForDay(nDay);
    CRok* pRok = GetRokForDay(nDay);
    const CUcitel* pCounterpart = ucitel.Resolve(pRok);
    if (!pVersion || !pCounterpart) return nullptr;
    auto& pMap = m_timeMaps[{pVersion->m_strFileName, &ucitel}];
    if (!pMap || pMap->m_pRok != pRok) {
        auto pNew = std::make_unique<SuplStatsTimeMap>();
        if (pCounterpart->m_pVolno) {
            // Works on a copy, so the availability grid of the timetable record itself stays as it
            // is.
            pNew->Assign(*pCounterpart->m_pVolno);
            // Unavailable becomes "cannot substitute"; available and "if necessary" become 0.
            pNew->ReplaceValue(2, -1);
            // The order matters, with -1 serving as a parking value. A cell of 2 goes to -1 and
            // ends as 0, while a cell of 0 becomes 2. Replacing 2 by 0 directly would mix the two
            // groups, and the next step would turn both into 2.
            pNew->ReplaceValue(0, 2);
            pNew->ReplaceValue(-1, 0);
            pNew->ReplaceValue(4, 0);
        }
        pNew->m_pRok = pRok;
        pNew->m_pSuplDoc = const_cast<CSuplDoc*>(this);
        // A grid stored for this version and teacher replaces the timetable's.
        auto stored = m_storedTimeMaps.find({pVersion->m_strFileName, ucitel.m_strName});
        // The stored grid is used only if its terms, weeks and cell count fit the grid just built;
        // otherwise the values taken from the timetable remain. A block is 10 days of 32 periods,
        // and cells follow one another by term, week, day and period. With two weeks, term 1, week
        // 0, day 3, period 4 is cell (2 * 10 + 3) * 32 + 4 = 740.
        if (stored != m_storedTimeMaps.end() && stored->second.m_nTerms == pNew->GetTermCount() &&
            stored->second.m_nWeeks == pNew->GetWeekCount() &&
            stored->second.m_cells.size() ==
                static_cast<std::size_t>(stored->second.m_nTerms * stored->second.m_nWeeks * 10 * 32)) {
            std::size_t i = 0;
            for (int t = 0; t < stored->second.m_nTerms; ++t)
                for (int w = 0; w < stored->second.m_nWeeks; ++w) {
                    CVolnoTT* pBlock = pNew->GetBlock(t, w);
                    for (int d = 0; d < 10; ++d)
                        for (int p = 0; p < 32; ++p) {
                            // The index advances even where the grid has no block, otherwise all
                            // later blocks would read shifted cells.
                            const int v = stored->second.m_cells[i++];
                            if (pBlock) pBlock->Cell(d, p) = v;
                        }
                }
        }
        pMap = std::move(pNew);
    }
    return pMap.get();
}

int CSuplDoc::GetTimeMapValue(const CSuplUcitel& ucitel, int nDay, int nPeriod) const {
    if (!IsDayValid(nDay) || nPeriod < 0 || nPeriod >= 32) return 0;
    const CDenInfo& e = m_calendar[static_cast<std::size_t>(nDay)];
    // A calendar day with a negative timetable day has no column in the grid, so its value is 0,
    // the same as for a teacher without a grid.
    if (e.m_nTimetableDay < 0) return 0;
    CVolno* pMap = TimeMapFor(ucitel, nDay);
    return pMap ? pMap->AccessCellsAt(e.m_nTerm, e.m_nWeek, e.m_nTimetableDay, nPeriod, nullptr, CVolno::OpMax) : 0;
}

namespace {

CSuplDoc::STimeMapCells SuplStatsSnapshot(CVolno& map);

}  // namespace

// The way to get a grid for editing. It notes the grid as edited and, on the first request only,
// keeps a snapshot of its cells; later requests must not renew the snapshot, because
// GetChangedTimeMaps and RestoreChangedTimeMaps measure against that first state. Changes made to
// a grid obtained directly from TimeMapFor would be neither reported nor saved.
CVolno* CSuplDoc::GetTimeMapForDay(const CSuplUcitel& ucitel, int nDay) {
    CVolno* pMap = TimeMapFor(ucitel, ResolveDay(nDay));
    if (pMap) {
        const std::pair<std::string, const CSuplUcitel*> key{GetVersionForDay(nDay)->m_strFileName, &ucitel};
        m_editedTimeMaps.insert(key);
        if (!m_timeMapsAsHandedOut.count(key)) m_timeMapsAsHandedOut[key] = SuplStatsSnapshot(*pMap);
    }
    return pMap;
}

// Compares each edited grid with its first snapshot, so a grid that was merely requested, or
// changed and then set back, does not appear in the result.
std::map<std::pair<std::string, const CSuplUcitel*>, CSuplDoc::STimeMapCells> CSuplDoc::GetChangedTimeMaps() const {
    std::map<std::pair<std::string, const CSuplUcitel*>, STimeMapCells> out;
    for (const auto& key : m_editedTimeMaps) {
        const auto it = m_timeMaps.find(key);
        if (it == m_timeMaps.end() || !it->second) continue;
        STimeMapCells cells = SuplStatsSnapshot(*it->second);
        const auto base = m_timeMapsAsHandedOut.find(key);
        if (base == m_timeMapsAsHandedOut.end() || !(base->second == cells)) out[key] = std::move(cells);
    }
    return out;
}

// Copies the edited grids into the stored ones, so that when TimeMapFor has to rebuild a grid
// after its timetable is read again, the edits are laid over the new grid. The key changes from
// the teacher's address to the name, which is also what the file holds.
void CSuplDoc::KeepEditedTimeMaps() {
    for (const auto& key : m_editedTimeMaps) {
        const auto it = m_timeMaps.find(key);
        if (it != m_timeMaps.end() && it->second)
            m_storedTimeMaps[{key.first, key.second->m_strName}] = SuplStatsSnapshot(*it->second);
    }
}

void CSuplDoc::RestoreChangedTimeMaps(const std::map<std::pair<std::string, const CSuplUcitel*>, STimeMapCells>& maps) {
    for (const auto& key : m_editedTimeMaps) {
        const auto it = m_timeMaps.find(key);
        if (it == m_timeMaps.end() || !it->second) continue;
        auto found = maps.find(key);
        // GetChangedTimeMaps leaves out grids equal to their snapshot, so a key missing from the
        // given maps means that the grid goes back to the state in which it was first handed out.
        if (found == maps.end()) found = m_timeMapsAsHandedOut.find(key);
        if (found == m_timeMapsAsHandedOut.end()) continue;
        const STimeMapCells& cells = found->second;
        CVolno& map = *it->second;
        // A grid of another size (its timetable was read again) keeps its values.
        if (cells.m_nTerms != map.GetTermCount() || cells.m_nWeeks != map.GetWeekCount() ||
            cells.m_cells.size() != static_cast<std::size_t>(cells.m_nTerms * cells.m_nWeeks * 10 * 32))
            continue;
        std::size_t i = 0;
        for (int t = 0; t < cells.m_nTerms; ++t)
            for (int w = 0; w < cells.m_nWeeks; ++w) {
                CVolnoTT* pBlock = map.GetBlock(t, w);
                for (int d = 0; d < 10; ++d)
                    for (int p = 0; p < 32; ++p) {
                        const int v = cells.m_cells[i++];
                        if (pBlock) pBlock->Cell(d, p) = v;
                    }
            }
    }
}

namespace {

constexpr int kSuplTimeMapsFormat = 1;

// Flattens a grid in the cell order that TimeMapFor, RestoreChangedTimeMaps and the file all rely
// on. A missing block is written as zeros, which keeps the cell count at terms * weeks * 320.
CSuplDoc::STimeMapCells SuplStatsSnapshot(CVolno& map) {
    CSuplDoc::STimeMapCells out;
    out.m_nTerms = map.GetTermCount();
    out.m_nWeeks = map.GetWeekCount();
    for (int t = 0; t < out.m_nTerms; ++t)
        for (int w = 0; w < out.m_nWeeks; ++w) {
            const CVolnoTT* pBlock = map.GetBlock(t, w);
            for (int d = 0; d < 10; ++d)
                for (int p = 0; p < 32; ++p) out.m_cells.push_back(pBlock ? pBlock->Cell(d, p) : 0);
        }
    return out;
}

}  // namespace

// Saves the grids read from the file together with the edited ones, the edited one winning where
// both exist. The merge is done on a copy, so m_storedTimeMaps stays unchanged.
bool CSuplDoc::SaveTimeMaps(std::string& error) const {
    auto maps = m_storedTimeMaps;
    for (const auto& key : m_editedTimeMaps) {
        auto it = m_timeMaps.find(key);
        if (it != m_timeMaps.end() && it->second)
            maps[{key.first, key.second->m_strName}] = SuplStatsSnapshot(*it->second);
    }
    const std::filesystem::path path = m_folder / "timemaps.spl";
    std::error_code ec;
    // With no grids left the file is removed, since LoadTimeMaps takes a missing file to mean that
    // nothing is stored.
    if (maps.empty()) {
        std::filesystem::remove(path, ec);
        return true;
    }
    try {
        CArchive ar(path, CArchive::store);
        ar.WriteInt(kSuplTimeMapsFormat);
        ar.WriteInt(static_cast<int>(maps.size()));
        for (const auto& [key, cells] : maps) {
            std::string file = key.first, teacher = key.second;
            ar.Exchange(file);
            ar.Exchange(teacher);
            ar.WriteInt(cells.m_nTerms);
            ar.WriteInt(cells.m_nWeeks);
            // The number of cells is not written; LoadTimeMaps works it out from terms and weeks.
            // Any change to the order or number of the values here needs the same change there and
            // a new format number.
            for (int v : cells.m_cells) ar.WriteInt(v);
        }
        ar.Close();
    } catch (const CArchiveException& e) {
        error = e.what();
        return false;
    }
    return true;
}

// Fills only m_storedTimeMaps. Grids already built in m_timeMaps are not refreshed, so loading
// belongs before the first use of TimeMapFor for the document.
bool CSuplDoc::LoadTimeMaps(std::string& error) {
    m_storedTimeMaps.clear();
    const std::filesystem::path path = m_folder / "timemaps.spl";
    std::ifstream in(path, std::ios::binary);
    if (!in) return true;  // nothing stored
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        CArchive ar(bytes);
        if (ar.ReadInt() != kSuplTimeMapsFormat) CArchive::ThrowBadFormat("Unknown form of the teacher time maps");
        const int nMaps = ar.ReadCount("the teacher time maps", "maps", 16);
        for (int i = 0; i < nMaps; ++i) {
            std::string file, teacher;
            ar.Exchange(file);
            ar.Exchange(teacher);
            STimeMapCells cells;
            cells.m_nTerms = ar.ReadInt();
            cells.m_nWeeks = ar.ReadInt();
            // The limits are checked before the product is formed, so a damaged file can ask for
            // at most 32 * 32 * 320 = 327680 cells per grid and the multiplication cannot
            // overflow.
            if (cells.m_nTerms < 0 || cells.m_nTerms > 32 || cells.m_nWeeks < 0 || cells.m_nWeeks > 32)
                CArchive::ThrowBadFormat("Bad size of a teacher time map");
            const int nCells = cells.m_nTerms * cells.m_nWeeks * 10 * 32;
            cells.m_cells.reserve(static_cast<std::size_t>(nCells));
            for (int c = 0; c < nCells; ++c) cells.m_cells.push_back(ar.ReadInt());
            m_storedTimeMaps[{file, teacher}] = std::move(cells);
        }
    } catch (const CArchiveException& e) {
        // Drops the grids read before the error as well: after a failure nothing is stored, rather
        // than a part of the file.
        m_storedTimeMaps.clear();
        error = e.what();
        return false;
    }
    return true;
}

bool CSuplDoc::IsSubjectMergeable(const CPredmet* pPredmet) const {
    if (!pPredmet) return false;
    // A subject without a record on the substitution side may be merged; only a record with
    // merging switched off forbids it. No subject at all means no.
    const CSuplPredmet* p = FindSuplPredmetByName(pPredmet->m_strName);
    return !p || p->m_nMergeAllowed != 0;
}

namespace {

// Returns the number of matching records and sets nDays to the number of days with at least one
// match: days with 2, 0 and 3 matches give 5 records on 2 days. Holidays are skipped, and the walk
// ends at the first day outside the calendar.
template <typename Fn>
int SuplStatsCountDays(const CSuplDoc& doc, int nFirst, int nLast, int& nDays, Fn&& counts) {
    int n = 0;
    nDays = 0;
    for (int d = std::max(nFirst, 0); d <= nLast && doc.IsDayValid(d); ++d) {
        if (doc.m_calendar[static_cast<std::size_t>(d)].m_nHoliday) continue;
        int nDay = 0;
        for (const auto& r : doc.m_records.Day(d))
            if (counts(*r)) ++nDay;
        n += nDay;
        if (nDay > 0) ++nDays;
    }
    return n;
}

bool SuplStatsCausedBy(const CRurazuriziAbstract& r, const CSuplUcitel& ucitel) {
    return r.m_pAbsence && r.m_pAbsence->m_nKind == AbsentTeacher && r.m_pAbsence->m_pUcitel == &ucitel;
}

}  // namespace

// The reason is compared by address, so a null pReason counts the absences that have no reason.
int CSuplDoc::CountAbsenceRecords(const CSuplUcitel& ucitel, int nFirst, int nLast, const CDovodChybania* pReason,
                                  int& nDays) const {
    return SuplStatsCountDays(*this, nFirst, nLast, nDays, [&](const CRurazuriziAbstract& r) {
        return !r.IsDuty() && SuplStatsCausedBy(r, ucitel) && r.m_pAbsence->m_pDovod == pReason;
    });
}

// As with reasons, a null pType counts the records without a type. Duty records are included here,
// unlike in CountAbsenceRecords.
int CSuplDoc::CountSubstituteRecords(const CSuplUcitel& ucitel, int nFirst, int nLast, const CTypSuplovania* pType,
                                     int& nDays) const {
    return SuplStatsCountDays(*this, nFirst, nLast, nDays, [&](const CRurazuriziAbstract& r) {
        return r.m_pSubstitute == &ucitel && r.m_pType == pType;
    });
}

// Goes over its days directly instead of through SuplStatsCountDays, because it needs the minutes
// as well; records on holidays are therefore counted too.
void CSuplDoc::CountMissedDuties(const CSuplUcitel& ucitel, int nFirst, int nLast, int& nCount, int& nMinutes) const {
    nCount = nMinutes = 0;
    for (int d = std::max(nFirst, 0); d <= nLast && IsDayValid(d); ++d)
        for (const auto& r : m_records.Day(d)) {
            if (!r->IsDuty() || !SuplStatsCausedBy(*r, ucitel)) continue;
            ++nCount;
            if (const CDozor* pDuty = static_cast<const CRurazuriziDozor&>(*r).GetDozor())
                nMinutes += pDuty->GetDurationMinutes();
        }
}
