/*
 * Scores substitutes for one record of a substitution plan and ranks them, with teachers or rooms
 * as the candidates. The day builders first turn timetable cards, duties and the day's records
 * into 32 occupation cells per teacher or room. The list builders read those cells into scores,
 * add them to a total and leave the order to SortCandidates. Teachers and rooms of the plan are
 * matched to the day's timetable through Resolve, so one teacher may have a counterpart on some
 * days and none on others. The functions at the end produce ranks and shares of counts, the points
 * text and the lookup of a typed name.
 */
#include "substitutions/SuplRanking.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "records/CDozor.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "substitutions/CSuplDoc.h"

namespace {

// A smaller number wins a merge. Types outside the table, free cells among them, get 99 and so
// lose to every listed type.
int SuplRankPriority(int nType) {
    switch (nType) {
    case 2: return 0;
    case 3: return 1;
    case 4: return 2;
    case 7: return 3;
    default: return 99;
    }
}

// Types 5 and 6 are not busy here, so a cell holding one of them does not by itself block a
// candidate.
bool SuplRankCellBusy(int nType) {
    return nType == SuplCellSubstitution || nType == SuplCellLesson || nType == SuplCellOther;
}
// A lesson that does not take place counts as free time. Type 5 is neither busy nor free, which is
// why callers that accept it test for it separately.
bool SuplRankCellFree(int nType) { return nType == SuplCellFree || nType == SuplCellCancelled || nType == 6; }

}  // namespace

// The lower priority number wins and a tie keeps the existing type. Existing 4 (priority 2) with
// new 3 (priority 1) gives 3; existing 3 with new 7 (priority 3) stays 3.
int MergeOccupationType(int nExisting, int nNew) {
    const int e = SuplRankPriority(nExisting), n = SuplRankPriority(nNew);
    if (e <= n) return nExisting;
    return n < 99 ? nNew : nExisting;
}

// Fills the cells in two stages: the teacher's own cards and period duties from the timetable,
// then the substitutions he takes over in the day's records. The first stage needs his counterpart
// in the timetable; the second compares plan teachers directly and runs without one.
std::vector<int> BuildTeacherDay(const CSuplDoc& doc, const CSuplUcitel& ucitel, int nDay,
                                 const CRurazuriziAbstract* pLeftOut) {
    std::vector<int> cells(32, SuplCellFree);
    CRok* pRok = doc.GetRokForDay(nDay);
    const CUcitel* pCounterpart = ucitel.Resolve(pRok);
    // Periods outside 0 to 31 are dropped silently. The first entry in a free cell is stored as it
    // is, and later ones go through the merge.
    auto put = [&](int p, int t) {
        if (p >= 0 && p < 32)
            cells[static_cast<std::size_t>(p)] = cells[static_cast<std::size_t>(p)] == SuplCellFree
                                                     ? t
                                                     : MergeOccupationType(cells[static_cast<std::size_t>(p)], t);
    };
    const auto& records = doc.m_records.Day(nDay);
    if (pRok && pCounterpart) {
        // The card id is the card's position in m_lstKarty. It must be advanced before any
        // continue, or the record lookup would ask for a different card.
        int nCardId = -1;
        for (CKarta* k : pRok->m_lstKarty) {
            ++nCardId;
            if (!k->m_pHodina || !k->m_pHodina->m_lstUcitelia.Contains(pCounterpart)) continue;
            if (!doc.CardTakesPlace(nDay, *k)) continue;
            // A card longer than one period is handled period by period, since each offset can
            // have its own record: length 2 at period 3 fills cells 3 and 4.
            for (int off = 0; off < k->GetLength(); ++off) {
                const int p = k->m_nPeriod + off;
                const CRurazuriziSKartou* r = doc.m_records.FindCardRecord(nDay, nCardId, off, &ucitel);
                const bool bGone = doc.IsOwnLessonTakenAway(nDay, p, *k, r, ucitel);
                put(p, bGone ? SuplCellCancelled : SuplCellLesson);
            }
        }
        for (CDozor* d : pRok->m_lstDozory) {
            const CDenInfo& e = doc.m_calendar[static_cast<std::size_t>(nDay)];
            if (d->m_pUcitel == pCounterpart && d->m_nDay == e.m_nTimetableDay && !d->m_bBreak)
                put(d->m_nIndex, SuplCellOther);
        }
    }
    for (const auto& r : records) {
        // Cancelled records occupy nobody. The left-out record is recognised by its address, so
        // the caller has to pass the very object held in the day's list, not a copy.
        if (r->m_pSubstitute != &ucitel || r->m_nCancelled || r.get() == pLeftOut) continue;
        if (!r->IsDuty()) {
            put(r->m_nPeriod, SuplCellSubstitution);
        } else if (const CDozor* d = static_cast<const CRurazuriziDozor&>(*r).GetDozor(); d && !d->m_bBreak) {
            put(d->m_nIndex, SuplCellSubstitution);  // a duty through a period he covers
        }
    }
    return cells;
}

// Works like BuildTeacherDay but keeps only duties with m_bBreak set. Break duties need their own
// array because a break and a period share the same index: cell 3 here is the break before period
// 3.
std::vector<int> BuildTeacherBreaks(const CSuplDoc& doc, const CSuplUcitel& ucitel, int nDay,
                                    const CRurazuriziAbstract* pLeftOut) {
    std::vector<int> breaks(32, SuplCellFree);
    auto put = [&](int p, int t) {
        if (p < 0 || p >= 32) return;
        int& c = breaks[static_cast<std::size_t>(p)];
        c = c == SuplCellFree ? t : MergeOccupationType(c, t);
    };
    CRok* pRok = doc.GetRokForDay(nDay);
    const CUcitel* pCounterpart = ucitel.Resolve(pRok);
    const auto& records = doc.m_records.Day(nDay);
    if (pRok && pCounterpart && doc.IsDayValid(nDay)) {
        const CDenInfo& e = doc.m_calendar[static_cast<std::size_t>(nDay)];
        // As with cards, a duty's id is its position in the list, so it is counted before any
        // filter. The records refer to the duty by this number.
        int nDutyId = -1;
        for (CDozor* d : pRok->m_lstDozory) {
            ++nDutyId;
            if (d->m_pUcitel != pCounterpart || d->m_nDay != e.m_nTimetableDay || !d->m_bBreak) continue;
            // A week or term of -1 matches every week or term; any other value must equal that of
            // the calendar day.
            if (d->m_nWeek != -1 && d->m_nWeek != e.m_nWeek) continue;
            if (d->m_nTerm != -1 && d->m_nTerm != e.m_nTerm) continue;
            // His duty does not take place when it is cancelled or someone else covers it.
            bool bGone = false;
            // All records of the day are searched, because the one that affects this duty may name
            // another teacher as substitute. A record naming this teacher himself does not take
            // the duty away.
            for (const auto& r : records)
                if (r->IsDuty() && static_cast<const CRurazuriziDozor&>(*r).m_nDutyId == nDutyId &&
                    (r->m_nCancelled || (r->m_pSubstitute && r->m_pSubstitute != &ucitel)))
                    bGone = true;
            put(d->m_nIndex, bGone ? SuplCellCancelled : SuplCellOther);
        }
    }
    for (const auto& r : records) {
        if (!r->IsDuty() || r->m_pSubstitute != &ucitel || r->m_nCancelled || r.get() == pLeftOut) continue;
        const CDozor* d = static_cast<const CRurazuriziDozor&>(*r).GetDozor();
        if (d && d->m_bBreak) put(d->m_nIndex, SuplCellSubstitution);
    }
    return breaks;
}

// Passes an all-free break array, so only the periods decide the value.
int ComputeGapValue(const std::vector<int>& cells, int p) {
    return ComputeGapValue(cells, std::vector<int>(32, SuplCellFree), p, 0);
}

// Rates how well a slot fits the teacher's day by walking outwards both ways until something busy
// or the edge of the day. Results: -1000 when the slot is taken, 5 when his own lesson or duty
// there is off, 1 when he is busy on both sides, minus the open periods in between when busy on
// one side only, and 0 on an otherwise empty day. With a single lesson at period 4, period 3 gives
// 0, period 2 gives -1 and period 1 gives -2.
int ComputeGapValue(const std::vector<int>& cells, const std::vector<int>& breaks, int p, int nSide) {
    if (p < 0 || p >= 32) return 0;
    // Indexes outside the day read as free, so the walks below can ask for the break after period
    // 31 without a range check.
    auto cell = [&](int q) { return q >= 0 && q < 32 ? cells[static_cast<std::size_t>(q)] : SuplCellFree; };
    auto brk = [&](int q) { return q >= 0 && q < 32 ? breaks[static_cast<std::size_t>(q)] : SuplCellFree; };
    // Type 5 does not stop a walk, although it is not counted as free elsewhere.
    auto open = [](int t) { return SuplRankCellFree(t) || t == 5; };
    const int t = nSide == 1 ? brk(p) : cell(p);
    // The order of these three tests matters: each one returns before the walks, which assume that
    // the slot itself is open.
    if (SuplRankCellBusy(t)) return -1000;
    if (nSide == 0 && t == 5) return 0;
    if (nSide == 1 ? brk(p) == SuplCellCancelled : cell(p) == SuplCellCancelled) return 5;
    // Before: the gate is the period before the break (duty) or the break before the period.
    int nBefore = 0;
    // Starts as true so that a closed gate, meaning something busy directly next to the slot,
    // counts as busy with no open periods in between.
    bool bBusyBefore = true;
    if (nSide == 1 ? (p - 1 < 0 || open(cell(p - 1))) : SuplRankCellFree(brk(p))) {
        int q = p - 1;
        // The break before period q is tested together with period q, so a break duty ends the
        // walk just as a lesson does.
        while (q >= 0 && open(cell(q)) && SuplRankCellFree(brk(q))) {
            ++nBefore;
            --q;
        }
        // A walk that ran off the start of the day ends with q at -1, which means nothing busy was
        // found on this side.
        bBusyBefore = q >= 0;
    }
    // After: the gate is the period after the break (duty) or the break after the period.
    int nAfter = 0;
    bool bBusyAfter = true;
    if (nSide == 1 ? open(cell(p)) : SuplRankCellFree(brk(p + 1))) {
        // For a break duty, period p itself lies after the break and has just passed the gate, so
        // it is already one open period.
        nAfter = nSide == 1 ? 1 : 0;
        int q = p + 1;
        while (q < 32 && SuplRankCellFree(brk(q)) && open(cell(q))) {
            ++nAfter;
            ++q;
        }
        bBusyAfter = q < 32;
    }
    // Lessons at 2 and 4 with the slot at 3 stop both walks at once and give 1: the substitution
    // fills a gap.
    if (bBusyBefore && bBusyAfter) return 1;
    if (!bBusyBefore && bBusyAfter) return -nAfter;
    if (bBusyBefore && !bBusyAfter) return -nBefore;
    return 0;
}

// A stable insertion sort in descending order. Chosen rows go to the front in their given order
// whatever their total, and the rest are inserted behind them.
void SortCandidates(std::vector<CSuplCandidate>& rows) {
    std::vector<CSuplCandidate> out;
    for (auto& r : rows)
        if (r.m_bChosen) out.push_back(r);
    const std::size_t nChosen = out.size();
    for (auto& r : rows) {
        if (r.m_bChosen) continue;
        // The strict comparison puts a row behind those with an equal total: totals 10, 30, 10
        // come out as 30, then the first 10, then the second. The search starts after the chosen
        // rows, so nothing is inserted before them. The position is looked up again for each row
        // because an insert can invalidate iterators.
        auto it = std::find_if(out.begin() + static_cast<std::ptrdiff_t>(nChosen), out.end(),
                               [&](const CSuplCandidate& o) { return o.m_nTotal < r.m_nTotal; });
        out.insert(it, r);
    }
    rows = std::move(out);
}

// Produces one row per eligible teacher. Each criterion writes to its own fixed index in m_scores
// and leaves 0 when it does not apply, so the indexes must stay in step with the weights in
// m_criteriaWeights.
std::vector<CSuplCandidate> BuildCandidateList(const CSuplDoc& doc, const CRurazuriziAbstract& record) {
    std::vector<CSuplCandidate> rows;
    const int nDay = doc.ResolveDay(record.m_nDay);
    CRok* pRok = doc.GetRokForDay(nDay);
    const CSuplUcitel* pAbsent = record.GetOriginalTeacher();
    // The cast is valid only for records that are not duties. For a duty the card and lesson stay
    // null, which switches off the lesson criteria below.
    const CKarta* pKarta = record.IsDuty() ? nullptr : static_cast<const CRurazuriziSKartou&>(record).GetKarta();
    const CHodina* pHodina = pKarta ? pKarta->m_pHodina : nullptr;
    const auto& W = doc.m_criteriaWeights;
    // The side of the day the record lies on: 1 for a duty in a break, 0 for periods.
    const CDozor* pRecordDuty = record.IsDuty() ? static_cast<const CRurazuriziDozor&>(record).GetDozor() : nullptr;
    const int nSide = pRecordDuty && pRecordDuty->m_bBreak ? 1 : 0;
    // The different absent teachers of the day; classes and rooms together count as one.
    int nAbsentValues = 0;
    {
        std::vector<const void*> seen;
        for (const CChybajuci* a : doc.CollectAbsencesForDay(nDay)) {
            // Absences of classes and rooms all become the same null entry: two absent teachers,
            // one class and one room make 3 values, enough for criterion 10.
            const void* v = a->m_nKind == AbsentTeacher ? static_cast<const void*>(a->m_pUcitel) : nullptr;
            if (std::find(seen.begin(), seen.end(), v) == seen.end()) seen.push_back(v);
        }
        nAbsentValues = static_cast<int>(seen.size());
    }
    // A teacher away at the record's period (a whole-day absence, or one of its periods) is
    // nobody's substitute then.
    const int nRecordPeriod = record.m_nPeriod >= 0 ? record.m_nPeriod : record.GetOriginalPeriod();
    // Uses the original period when the record has none of its own.
    std::vector<const CSuplUcitel*> away;
    for (const CChybajuci* a : doc.CollectAbsencesForDay(nDay))
        if (a->m_nKind == AbsentTeacher && a->m_pUcitel && a->CoversPeriod(nRecordPeriod)) away.push_back(a->m_pUcitel);
    // The lesson of a closed room keeps its teacher: he is one of its candidates.
    const bool bTeacherAway = !WantsRoomCandidates(record);
    for (const auto& t : doc.m_teachers) {
        if (t.get() == pAbsent && bTeacherAway) continue;
        // The current substitute stays in the list even when he is away, so that the existing
        // choice remains visible.
        if (std::find(away.begin(), away.end(), t.get()) != away.end() && record.m_pSubstitute != t.get()) continue;
        CSuplCandidate row;
        row.m_pUcitel = t.get();
        row.m_scores.assign(kSuplCriteriaCount, 0);
        row.m_bChosen = record.m_pSubstitute == t.get();
        // The record being scored is left out of both arrays; otherwise its present substitute
        // would clash with himself.
        const std::vector<int> cells = BuildTeacherDay(doc, *t, nDay, &record);
        const std::vector<int> breaks = BuildTeacherBreaks(doc, *t, nDay, &record);
        const int p = record.m_nPeriod;
        const bool bBusy =
            p >= 0 && p < 32 &&
            SuplRankCellBusy(nSide == 1 ? breaks[static_cast<std::size_t>(p)] : cells[static_cast<std::size_t>(p)]);
        // A busy teacher is not removed but gets -200000 in the gap criterion instead of a
        // weighted value. The chosen one is never flagged, though a real clash with something else
        // still gives him -1000 times the weight.
        row.m_bBusy = bBusy && !row.m_bChosen;
        // 0: the gap criterion.
        if (p >= 0) row.m_scores[0] = row.m_bBusy ? -200000 : ComputeGapValue(cells, breaks, p, nSide) * W[0];
        const CUcitel* pCounterpart = t->Resolve(pRok);
        if (pHodina && pCounterpart) {
            // 1: teaches in one of the lesson's classes; 2: class teacher; 3: qualified.
            bool bTeachesClass = false;
            // All lessons of the timetable in which he takes part are searched for a group whose
            // class also appears in the record's lesson.
            for (CHodina* h : pRok->m_lstHodiny) {
                if (!h->m_lstUcitelia.Contains(pCounterpart)) continue;
                for (CObject* g : h->m_lstSkupiny)
                    for (CObject* g2 : pHodina->m_lstSkupiny)
                        if (static_cast<CSkupina*>(g)->m_pTrieda == static_cast<CSkupina*>(g2)->m_pTrieda)
                            bTeachesClass = true;
            }
            if (bTeachesClass) row.m_scores[1] = W[1];
            for (CObject* g2 : pHodina->m_lstSkupiny)
                if (pCounterpart->m_lstTriedy.Contains(static_cast<CSkupina*>(g2)->m_pTrieda)) row.m_scores[2] = W[2];
            if (pHodina->m_pPredmet && pCounterpart->m_lstPredmety.Contains(pHodina->m_pPredmet))
                row.m_scores[3] = W[3];
            // 12: teaches this lesson by the timetable.
            if (pHodina->m_lstUcitelia.Contains(pCounterpart)) row.m_scores[12] = W[12];
        }
        // 6: may not substitute (at all, or by his grid at the period); 7: on duty for
        // substitutions by his grid. A duty in a break asks the period before it too.
        const int nGridPeriod = p >= 0 ? p : record.GetOriginalPeriod();
        // True when his grid has the given value at the period. A break duty before period 3 needs
        // the value at both 3 and 2; before period 0, that period alone decides.
        auto gridHolds = [&](int nValue) {
            if (nGridPeriod < 0) return false;
            if (doc.GetTimeMapValue(*t, nDay, nGridPeriod) != nValue) return false;
            const bool bBreak = record.IsDuty() && static_cast<const CRurazuriziDozor&>(record).GetDozor() &&
                                static_cast<const CRurazuriziDozor&>(record).GetDozor()->m_bBreak;
            return !bBreak || nGridPeriod == 0 || doc.GetTimeMapValue(*t, nDay, nGridPeriod - 1) == nValue;
        };
        if (!t->m_nMaySubstitute || gridHolds(2)) row.m_scores[6] = W[6];
        if (gridHolds(1)) row.m_scores[7] = W[7];
        if (p >= 0 && p < 32 && pCounterpart && pCounterpart->m_bMaxConsecutive &&
            pCounterpart->m_nMaxConsecutive != -1) {
            // 4: the substitution makes his run of busy periods longer than allowed.
            auto busyAt = [&](int q) {
                const int c = cells[static_cast<std::size_t>(q)];
                return c != SuplCellFree && c != SuplCellCancelled && c != 5;
            };
            // The run starts at 1 for the substitution itself and grows both ways over busy
            // neighbours. With busy periods 2, 3 and 5 and a record at 4 the run is 4, so a limit
            // of 3 costs the weight.
            int nRun = 1;
            for (int q = p - 1; q >= 0 && busyAt(q); --q) ++nRun;
            for (int q = p + 1; q < 32 && busyAt(q); ++q) ++nRun;
            if (nRun > pCounterpart->m_nMaxConsecutive) row.m_scores[4] = -W[4];
        }
        // 5: a lesson of his at that time can be taught together with this one.
        if (pKarta && pHodina && pCounterpart && p >= 0 && p < 32) {
            const auto& rec = static_cast<const CRurazuriziSKartou&>(record);
            // One pair of groups with the same class and the same m_nDelenie is enough.
            auto sameDivision = [&](const CHodina& other) {
                for (CObject* g : other.m_lstSkupiny)
                    for (CObject* g2 : pHodina->m_lstSkupiny) {
                        const auto* a = static_cast<const CSkupina*>(g);
                        const auto* b = static_cast<const CSkupina*>(g2);
                        if (a->m_pTrieda == b->m_pTrieda && a->m_nDelenie == b->m_nDelenie) return true;
                    }
                return false;
            };
            auto qualifies = [&](const CKarta& other, int nOffset) {
                if (!other.m_pHodina) return false;
                // The same card at the same offset is the very lesson being substituted, so it
                // qualifies without a subject test. The same card at another offset does not.
                if (&other == pKarta && nOffset == rec.m_nOffset) return true;
                if (&other == pKarta || !sameDivision(*other.m_pHodina)) return false;
                // It is enough that one of the two subjects is mergeable.
                return doc.IsSubjectMergeable(pHodina->m_pPredmet) ||
                       doc.IsSubjectMergeable(other.m_pHodina->m_pPredmet);
            };
            bool bMerge = false;
            const int c = cells[static_cast<std::size_t>(p)];
            // His own cards count only while the cell says the lesson really takes place; one
            // taken away from him offers nothing to join.
            if (c == SuplCellLesson)
                for (CKarta* k : pRok->m_lstKarty)
                    if (k->m_pHodina && k->m_pHodina->m_lstUcitelia.Contains(pCounterpart) &&
                        doc.CardTakesPlace(nDay, *k) && p >= k->m_nPeriod && p < k->m_nPeriod + k->GetLength())
                        bMerge = bMerge || qualifies(*k, p - k->m_nPeriod);
            // Lessons he already covers at this period can be joined too. The scored record is
            // excluded, since it would match its own card and offset.
            for (const auto& r : doc.m_records.Day(nDay))
                if (r.get() != &record && !r->IsDuty() && r->m_pSubstitute == t.get() && !r->m_nCancelled &&
                    r->m_nPeriod == p)
                    if (const CKarta* k = static_cast<const CRurazuriziSKartou&>(*r).GetKarta())
                        bMerge = bMerge || qualifies(*k, static_cast<const CRurazuriziSKartou&>(*r).m_nOffset);
            if (bMerge) row.m_scores[5] = W[5];
        }
        // 8: lessons he missed less those he covered this month, of the record's kind.
        row.m_scores[8] = (doc.CountMissedMonthToDate(*t, nDay, record.IsDuty()) -
                           doc.CountSubstitutionsMonthToDate(*t, nDay, record.IsDuty())) *
                          W[8];
        // 9: the points balance of the year (the weight is not used).
        {
            const CSuplDoc::SPointsStats s = doc.GetPointsStats(*t, "year");
            const int nQuota = doc.GetTotalQuota();
            // Each substitution still short of the quota adds 100; once the quota is reached this
            // part is 0, never negative. With absence points 300, substitution points 100, a quota
            // of 4 and 1 done, the score is 200 + 300 = 500.
            row.m_scores[9] = s.m_nAbsencePoints - s.m_nSubstitutionPoints +
                              (nQuota > s.m_nQuotaSubstitutions ? (nQuota - s.m_nQuotaSubstitutions) * 100 : 0);
        }
        // 10: a resource teacher when more than two are away.
        if (pCounterpart && pCounterpart->m_nOption2700 && nAbsentValues > 2) row.m_scores[10] = W[10];
        // 11: the periods he can still teach that day.
        if (pRok) {
            // Limited to 32 because the cells have no more entries.
            const int nPeriods = std::min(pRok->GetPeriodCount(), 32);
            int nBusy = 0;
            for (int q = 0; q < nPeriods; ++q) {
                const int c = cells[static_cast<std::size_t>(q)];
                if (c != SuplCellFree && c != SuplCellCancelled) ++nBusy;
            }
            // The record was left out of the cells, so the period it would take is added here. On
            // a six-period day with two lessons, nBusy becomes 3.
            if (!record.IsDuty() && p >= 0 && p < 32 && cells[static_cast<std::size_t>(p)] == SuplCellFree) ++nBusy;
            const int nMax =
                pCounterpart && pCounterpart->m_bPeriodsPerDay ? pCounterpart->m_nMaxPeriodsPerDay : nPeriods;
            // With nBusy at 3 and six periods the score is 3 times the weight; a personal limit of
            // 5 lowers it to 2 times. It turns negative once he is over his limit.
            row.m_scores[11] = (nMax - nBusy) * W[11];
        }
        // The total relies on m_nTotal starting at 0 in a new row.
        for (int s : row.m_scores) row.m_nTotal += s;
        rows.push_back(std::move(row));
    }
    SortCandidates(rows);
    return rows;
}

namespace {

// A card can list several rooms, and one match is enough. A null room matches nothing.
bool SuplRankCardInRoom(const CKarta& k, const CUcebna* pRoom) {
    return pRoom && std::find(k.m_apUcebna.begin(), k.m_apUcebna.end(), pRoom) != k.m_apUcebna.end();
}

}  // namespace

// Cards without a record are marked first, then the day's lesson records at the place and time
// they set, and closed periods are cleared last so that they override both. If the room has no
// counterpart in the day's timetable, every cell stays free.
std::vector<int> BuildRoomDay(const CSuplDoc& doc, const CSuplUcebna& room, int nDay,
                              const CRurazuriziAbstract* pLeftOut) {
    std::vector<int> cells(32, SuplCellFree);
    nDay = doc.ResolveDay(nDay);
    const CRok* pRok = doc.GetRokForDay(nDay);
    const CUcebna* pRoom = pRok ? room.Resolve(pRok) : nullptr;
    if (!pRoom) return cells;
    // A lesson in the room outweighs one that does not take place there.
    const auto mark = [&](int p, int nType) {
        if (p < 0 || p >= 32) return;
        auto& c = cells[static_cast<std::size_t>(p)];
        // A lesson overwrites whatever is there, while a cancelled one only fills a free cell. The
        // result therefore does not depend on the order of cards and records.
        if (nType == SuplCellLesson || c == SuplCellFree) c = nType;
    };
    // The room's own lessons at their periods, unless a record moved them away or elsewhere.
    int nCardId = -1;
    for (CKarta* k : pRok->m_lstKarty) {
        // Counted before the filters, because the record lookup identifies a card by its position
        // in the list.
        ++nCardId;
        if (!SuplRankCardInRoom(*k, pRoom) || !doc.CardTakesPlace(nDay, *k)) continue;
        for (int off = 0; off < k->GetLength(); ++off) {
            const int p = k->m_nPeriod + off;
            int nType = SuplCellLesson;
            // A lesson with a record is marked below, where and when the record puts it.
            if (doc.m_records.FindCardRecord(nDay, nCardId, off, nullptr)) continue;
            if (doc.AreAllGroupsAbsent(nDay, p, k)) nType = SuplCellCancelled;
            mark(p, nType);
        }
    }
    // The lesson records of the day in the room: those given the room, and those that keep
    // their card's room (moved lessons at their new period).
    for (const auto& r : doc.m_records.Day(nDay)) {
        if (r.get() == pLeftOut || r->IsDuty()) continue;
        const CKarta* k = static_cast<const CRurazuriziSKartou&>(*r).GetKarta();
        // A room set on the record decides alone, so a lesson sent to another room no longer
        // occupies its card's room. Without one, the card's own rooms apply.
        const bool bHere = r->m_pUcebna ? r->m_pUcebna == &room : k && SuplRankCardInRoom(*k, pRoom);
        if (!bHere) continue;
        const int p = r->m_nPeriod;
        // Tested at the record's period, which for a moved lesson differs from the card's.
        const bool bAway = k && doc.AreAllGroupsAbsent(nDay, p, k);
        mark(p, r->m_nCancelled || bAway ? SuplCellCancelled : SuplCellLesson);
    }
    // A closed room holds nothing.
    for (int p = 0; p < 32; ++p)
        if (doc.IsRoomClosed(nDay, &room, p)) cells[static_cast<std::size_t>(p)] = SuplCellFree;
    return cells;
}

bool WantsRoomCandidates(const CRurazuriziAbstract& record) {
    return !record.IsDuty() && record.m_pAbsence && record.m_pAbsence->m_nKind == AbsentRoom;
}

std::vector<CSuplCandidate> BuildRoomCandidateList(const CSuplDoc& doc, const CRurazuriziAbstract& record) {
    std::vector<CSuplCandidate> rows;
    if (record.IsDuty()) return rows;
    const int nDay = doc.ResolveDay(record.m_nDay);
    const CRok* pRok = doc.GetRokForDay(nDay);
    if (!pRok) return rows;
    const int p = record.m_nPeriod >= 0 ? record.m_nPeriod : record.GetOriginalPeriod();
    for (const auto& room : doc.m_rooms) {
        // Closed rooms and rooms unknown to the day's timetable are dropped instead of getting a
        // low score. This applies to the record's current room as well.
        if (!room->Resolve(pRok) || doc.IsRoomClosed(nDay, room.get(), p)) continue;
        CSuplCandidate row;
        row.m_pUcebna = room.get();
        row.m_bChosen = record.m_pUcebna == room.get();
        const std::vector<int> cells = BuildRoomDay(doc, *room, nDay, &record);
        const bool bTaken = p >= 0 && p < 32 && SuplRankCellBusy(cells[static_cast<std::size_t>(p)]);
        // The record's own room keeps the free score even if another lesson is in it. A room whose
        // lesson is cancelled counts as not taken.
        const bool bApplies = row.m_bChosen || !bTaken;
        row.m_bBusy = !bApplies;
        // Room rows hold a single score, which is also the total, so code reading m_scores must
        // not expect the teacher criteria here.
        row.m_scores = {bApplies ? kRoomFreeScore : kRoomTakenScore};
        row.m_nTotal = row.m_scores.front();
        rows.push_back(std::move(row));
    }
    SortCandidates(rows);
    return rows;
}

std::vector<CSuplCandidate> BuildCandidatesFor(const CSuplDoc& doc, const CRurazuriziAbstract& record) {
    return WantsRoomCandidates(record) ? BuildRoomCandidateList(doc, record) : BuildCandidateList(doc, record);
}

// Equal counts share a rank and the next rank is skipped: counts 6, 3, 3, 0 give ranks 1, 2, 2, 4
// and shares 50, 25, 25, 0. Both output vectors are overwritten, and empty input leaves them
// empty.
void ComputeRanksAndShares(const std::vector<int>& counts, std::vector<int>& ranks, std::vector<double>& shares) {
    long long nSum = 0;
    for (int c : counts) nSum += c;
    ranks.assign(counts.size(), 1);
    shares.assign(counts.size(), 0.0);
    for (std::size_t i = 0; i < counts.size(); ++i) {
        for (int c : counts)
            if (c > counts[i]) ++ranks[i];
        // The zero test avoids a division by zero when all counts are 0.
        shares[i] = nSum == 0 ? 0.0 : counts[i] * 100.0 / static_cast<double>(nSum);
    }
}

// Only formats; the total is taken as given and not checked against the terms. Values 17, 2, 3.5,
// 8, 3 and base 5 give "17 (2*3.50+8-3+5)".
std::string FormatPointsText(int nTotal, int nDiff, double dWeeks, int nSubst, int nAbsence, int nBase) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%d (%d*%.2f+%d-%d", nTotal, nDiff, dWeeks, nSubst, nAbsence);
    std::string text = buf;
    // Only a positive base needs a sign added, since to_string already writes the minus. The
    // closing bracket is appended afterwards so that the base falls inside it.
    if (nBase != 0) text += (nBase > 0 ? "+" : "") + std::to_string(nBase);
    return text + ")";
}

namespace {

std::string SuplRankLower(std::string s) {
    // Works byte by byte. The cast to unsigned char is required because tolower is undefined for
    // negative values other than EOF.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// Returns the name as spelled in the timetable, not as typed. Empty text is refused at the start
// because it would match every name as a prefix.
SSuplEntityHit FindAbsentEntity(const CRok* pRok, const std::string& text) {
    SSuplEntityHit hit;
    if (!pRok || text.empty()) return hit;
    const std::string want = SuplRankLower(text);
    // Each pass covers all three lists before the next, looser one begins. Typing "lab" therefore
    // finds a room named "Lab" before a teacher whose name merely starts with those letters.
    for (int pass = 0; pass < 3; ++pass) {
        auto matches = [&](const std::string& name) {
            const std::string n = SuplRankLower(name);
            if (pass == 0) return n == want;
            // Searching backwards from position 0 can only match at the very start, which makes
            // this a prefix test.
            if (pass == 1) return n.rfind(want, 0) == 0;
            return n.find(want) != std::string::npos;
        };
        for (CUcitel* p : pRok->m_lstUcitelia)
            if (matches(p->m_strName)) return {1, p->m_strName};
        for (CTrieda* p : pRok->m_lstTriedy)
            if (matches(p->m_strName)) return {2, p->m_strName};
        for (CUcebna* p : pRok->m_lstUcebne)
            if (matches(p->m_strName)) return {3, p->m_strName};
    }
    return hit;
}
