/*
 * Assigns teachers to supervision duties by simulated annealing over one running cost. The
 * generator builds a helper for each teacher of the year, and the helper keeps that teacher's
 * duties beside a grid of availability and lessons read once from the timetable. Run proposes a
 * move or a swap, Reassign carries it out through the helpers' Remove and Assign and updates
 * m_dCost, and a refused proposal is undone by a second Reassign. The examined term and week
 * ranges must be set before the helpers are built, because they fix the size and indexing of the
 * grids.
 */
#include "engine/search/CAlgDozory.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "records/CDozor.h"
#include "records/CDozoryKriteria.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"

IMPLEMENT_DYNAMIC(CAlgDozory, CObject)

namespace {

// Price of one hard conflict. It is large beside the starting temperature of 1000 in Run: a change
// that adds one conflict and nothing else has an acceptance value of exp(-100), practically zero
// even at the start.
constexpr double kDozoryHard = 100000.0;

/// A duty's table index: day, period and side (1 the break before the period).
int DozoryPlace(int nDay, int nPeriod, int nSide) {
    // Day 1, period 2, side 1 gives (1 * 32 + 2) * 2 + 1 = 69. The result is not checked, so
    // callers keep day and period within kDays and kPeriods.
    return (nDay * CAlgDozoryUcitelHelper::kPeriods + nPeriod) * 2 + nSide;
}

/// Duties outside the table's days and periods are never placed in it: they go to the
/// overflow, where they cost as a second duty at one place would.
bool DozoryInTable(const CDozor* pDozor) {
    return pDozor->m_nDay >= 0 && pDozor->m_nDay < CAlgDozoryUcitelHelper::kDays && pDozor->m_nIndex >= 0 &&
           pDozor->m_nIndex < CAlgDozoryUcitelHelper::kPeriods;
}

// A negative value on either side stands for no restriction: a duty with week -1 matches every
// examined week, and an examined week of -1 matches a duty of any week.
bool DozoryMatches(int nExamined, int nOwn) { return nExamined < 0 || nOwn < 0 || nExamined == nOwn; }

}  // namespace

// --- the teacher helper ------------------------------------------------------------------------

CAlgDozoryUcitelHelper::CAlgDozoryUcitelHelper(CAlgDozory& generator, CUcitel* pUcitel)
    : m_generator(generator), m_pUcitel(pUcitel) {
    // An unrestricted range is -1..-1, which still gives -1 - (-1) + 1 = 1 slot, so the grid has
    // at least one term and one week.
    const int nTerms = generator.m_nTermTo - generator.m_nTermFrom + 1;
    const int nWeeks = generator.m_nWeekTo - generator.m_nWeekFrom + 1;
    m_cells.resize(static_cast<std::size_t>(nTerms * nWeeks * kDays * kPeriods));
    CVolno* pVolno = pUcitel->m_pVolno;
    // Days past the year's day count keep the cell defaults: available and without a lesson.
    const int nDays = std::min(kDays, generator.m_pRok->GetDenCount());
    for (int t = 0; t < nTerms; ++t)
        for (int w = 0; w < nWeeks; ++w) {
            // The slot number starts at 0 while the looked-up term or week may be -1, so the two
            // are kept apart.
            const int nTerm = generator.m_nTermFrom < 0 ? -1 : generator.m_nTermFrom + t;
            const int nWeek = generator.m_nWeekFrom < 0 ? -1 : generator.m_nWeekFrom + w;
            for (int d = 0; d < nDays; ++d) {
                bool bPreviousBlocked = false;
                for (int m = 0; m < kPeriods; ++m) {
                    SCell& cell = Cell(t, w, d, m);
                    const bool bBlocked = pVolno && pVolno->AccessCellsAt(nTerm, nWeek, d, m, nullptr, CVolno::OpMin) ==
                                                        kVolnoUnavailable;
                    cell.m_bAvailable[0] = bBlocked ? 0 : 1;
                    // The break before a period is blocked only when the periods on both sides
                    // are, or when it opens the day. With periods 3 and 4 blocked and 2 free, the
                    // break before 4 is unavailable but the break before 3 stays available.
                    cell.m_bAvailable[1] = bBlocked && (m == 0 || bPreviousBlocked) ? 0 : 1;
                    // This has to be stored before the lesson lookup, whose continue skips the
                    // rest of the loop body for periods without a lesson.
                    bPreviousBlocked = bBlocked;
                    CKarta* pKarta = nullptr;
                    if (!pUcitel->FindKartaAt(d, m, nWeek, -1, pKarta) || !pKarta) continue;
                    cell.m_bLesson = 1;
                    // The first room found in the card's slots 0 to 6 stands for the lesson; a
                    // lesson without a room leaves null, which RoomMatches answers with false.
                    for (int k = 0; k < 7 && !cell.m_pRoom; ++k) cell.m_pRoom = pKarta->GetUcebnaInSlot(k);
                    // A card starting in period 2 with length 2 ends in period 2 + 2 - 1 = 3, so
                    // at m = 2 the cell of period 3 is marked: the break before it falls inside
                    // the lesson. The last period has no following cell to mark.
                    if (m + 1 < kPeriods && pKarta->m_nPeriod + pKarta->GetLength() - 1 > m)
                        Cell(t, w, d, m + 1).m_bContinues = 1;
                }
            }
        }
}

const CAlgDozoryUcitelHelper::SCell& CAlgDozoryUcitelHelper::Cell(int nTermSlot, int nWeekSlot, int nDay,
                                                                  int nPeriod) const {
    const int nWeeks = m_generator.m_nWeekTo - m_generator.m_nWeekFrom + 1;
    // Flattened as terms, weeks, days, periods, with the period running fastest. For a single term
    // and week, day 1 and period 2 lie at 1 * 32 + 2 = 34. The week count must still be the one
    // used when the grid was sized.
    return m_cells[static_cast<std::size_t>(((nTermSlot * nWeeks + nWeekSlot) * kDays + nDay) * kPeriods + nPeriod)];
}

CAlgDozoryUcitelHelper::SCell& CAlgDozoryUcitelHelper::Cell(int nTermSlot, int nWeekSlot, int nDay, int nPeriod) {
    return const_cast<SCell&>(
        static_cast<const CAlgDozoryUcitelHelper*>(this)->Cell(nTermSlot, nWeekSlot, nDay, nPeriod));
}

CDozor* CAlgDozoryUcitelHelper::GetAt(int nDay, int nPeriod, int nSide) const {
    if (nDay < 0 || nDay >= kDays || nPeriod < 0 || nPeriod >= kPeriods) return nullptr;
    return m_table[static_cast<std::size_t>(DozoryPlace(nDay, nPeriod, nSide))];
}

// Each duty held is in m_duties and in exactly one of m_table and m_overflow, which Remove relies
// on. The first duty at a place takes the table entry and later ones wait in the overflow. A
// duty's day, period, side and duration must not change while it is assigned, or Remove would free
// another place or subtract other minutes.
void CAlgDozoryUcitelHelper::Assign(CDozor* pDozor) {
    m_duties.push_back(pDozor);
    CDozor** ppPlace = DozoryInTable(pDozor) ? &m_table[static_cast<std::size_t>(DozoryPlace(
                                                   pDozor->m_nDay, pDozor->m_nIndex, pDozor->m_bBreak ? 1 : 0))]
                                             : nullptr;
    if (ppPlace && !*ppPlace)
        *ppPlace = pDozor;
    else
        m_overflow.push_back(pDozor);
    ++m_nCount;
    m_nMinutes += pDozor->GetDurationMinutes();
}

void CAlgDozoryUcitelHelper::Remove(CDozor* pDozor) {
    const auto it = std::find(m_duties.begin(), m_duties.end(), pDozor);
    // A duty this teacher does not hold leaves the count, the minutes and the table untouched.
    if (it == m_duties.end()) return;
    m_duties.erase(it);
    --m_nCount;
    m_nMinutes -= pDozor->GetDurationMinutes();
    const auto over = std::find(m_overflow.begin(), m_overflow.end(), pDozor);
    // An overflow duty owns no table entry, so the one at its place stays. This also catches
    // duties outside the table's range, for which the index computed below would not be valid.
    if (over != m_overflow.end()) {
        m_overflow.erase(over);
        return;
    }
    CDozor*& pPlace =
        m_table[static_cast<std::size_t>(DozoryPlace(pDozor->m_nDay, pDozor->m_nIndex, pDozor->m_bBreak ? 1 : 0))];
    pPlace = nullptr;
    // The first waiting duty of the same place moves up, so a place stays empty only while no held
    // duty wants it, and one hard conflict disappears from the overflow charge.
    for (auto next = m_overflow.begin(); next != m_overflow.end(); ++next)
        if ((*next)->m_nDay == pDozor->m_nDay && (*next)->m_nIndex == pDozor->m_nIndex &&
            (*next)->m_bBreak == pDozor->m_bBreak) {
            pPlace = *next;
            m_overflow.erase(next);
            break;
        }
}

CDozor* CAlgDozoryUcitelHelper::FindMatching(int nTerm, int nWeek, int nDay, int nPeriod, int nSide) const {
    const auto matches = [&](const CDozor* p) {
        return DozoryMatches(nWeek, p->m_nWeek) && DozoryMatches(nTerm, p->m_nTerm);
    };
    // The table entry may belong to another week than the examined one, in which case a duty
    // waiting in the overflow can still be the one that counts here.
    CDozor* pTable = m_table[static_cast<std::size_t>(DozoryPlace(nDay, nPeriod, nSide))];
    if (pTable && matches(pTable)) return pTable;
    for (CDozor* p : m_overflow)
        if (p->m_nDay == nDay && p->m_nIndex == nPeriod && (p->m_bBreak ? 1 : 0) == nSide && matches(p)) return p;
    return nullptr;
}

bool CAlgDozoryUcitelHelper::RoomMatches(const CUcebna* pRoom, const CDozor* pDozor) const {
    if (!pRoom || !pDozor->m_pUcebna) return false;
    // Only the nearby list of the duty's own room is consulted, not the list of the lesson's room.
    return pRoom == pDozor->m_pUcebna || pDozor->m_pUcebna->m_lstNearby.Contains(const_cast<CUcebna*>(pRoom));
}

double CAlgDozoryUcitelHelper::ComputeCost() const {
    const std::array<double, CDozoryKriteria::kCount>& w = m_generator.m_pKriteria->m_aWeights;
    const double L = m_generator.m_dAverage;
    double dCost = 0.0;
    int nGaps = 0;
    int nK = 0;
    int nY = 0;
    const int nTerms = m_generator.m_nTermTo - m_generator.m_nTermFrom + 1;
    const int nWeeks = m_generator.m_nWeekTo - m_generator.m_nWeekFrom + 1;
    if (!m_duties.empty()) {
        // Place costs are summed for each examined term and week, so a duty without a week is
        // counted again in every week slot, whereas the limits and the overflow further down are
        // charged once.
        for (int t = 0; t < nTerms; ++t)
            for (int wk = 0; wk < nWeeks; ++wk) {
                const int nTerm = m_generator.m_nTermFrom < 0 ? -1 : m_generator.m_nTermFrom + t;
                const int nWeek = m_generator.m_nWeekFrom < 0 ? -1 : m_generator.m_nWeekFrom + wk;
                for (int d = 0; d < kDays; ++d) {
                    bool bAny = false;
                    double dFirst = 0.0;
                    double dLast = 0.0;
                    int nEmpty = 0;
                    for (int m = 0; m < kPeriods; ++m)
                        for (int nSide : {1, 0}) {
                            const CDozor* pDozor = FindMatching(nTerm, nWeek, d, m, nSide);
                            if (!pDozor) {
                                if (bAny) ++nEmpty;
                                continue;
                            }
                            const SCell& cell = Cell(t, wk, d, m);
                            if (!cell.m_bAvailable[nSide]) dCost += kDozoryHard;
                            if (nSide == 0 && cell.m_bLesson) dCost += kDozoryHard;
                            if (nSide == 1 && cell.m_bContinues) ++nK;
                            // Empty places are counted in half steps. Duties in the breaks before
                            // periods 2 and 3 have only period 2 between them, one empty place and
                            // no gap; before 2 and 4 there are three, which makes one gap.
                            if (bAny && nEmpty >= 2) ++nGaps;
                            nEmpty = 0;
                            const SCell* pBefore = m > 0 ? &Cell(t, wk, d, m - 1) : nullptr;
                            // The neighbours of a break duty are the periods m - 1 and m; those of
                            // a duty in period m are m - 1 and m + 1. At the edges of the day the
                            // missing neighbour is null and counts as no lesson.
                            const SCell* pAfter =
                                nSide == 1 ? &cell : (m + 1 < kPeriods ? &Cell(t, wk, d, m + 1) : nullptr);
                            const bool bBefore = pBefore && pBefore->m_bLesson;
                            const bool bAfter = pAfter && pAfter->m_bLesson;
                            if (bBefore && bAfter)
                                dCost -= w[5];
                            else if (bBefore || bAfter)
                                dCost -= w[4];
                            const int nRooms = (bBefore && RoomMatches(pBefore->m_pRoom, pDozor) ? 1 : 0) +
                                               (bAfter && RoomMatches(pAfter->m_pRoom, pDozor) ? 1 : 0);
                            if (nRooms == 2)
                                dCost -= w[7];
                            else if (nRooms == 1)
                                dCost -= w[6];
                            // Breaks lie on whole numbers and periods on halves, so the break
                            // before period 3 is 3.0 and period 3 itself 3.5, on the same scale as
                            // the lesson bounds used below.
                            const double dPosition = nSide == 1 ? m : m + 0.5;
                            if (!bAny) dFirst = dPosition;
                            dLast = dPosition;
                            bAny = true;
                        }
                    if (!bAny) continue;
                    ++nY;
                    int nFirstLesson = -1;
                    int nLastLesson = -1;
                    for (int m = 0; m < kPeriods; ++m)
                        if (Cell(t, wk, d, m).m_bLesson) {
                            if (nFirstLesson < 0) nFirstLesson = m;
                            nLastLesson = m;
                        }
                    // Without lessons there is no first or last one to measure from, so the day
                    // gets its own term and leaves out the distances. It has already been counted
                    // in nY as a day with duties.
                    if (nFirstLesson < 0) {
                        dCost -= w[9];
                        continue;
                    }
                    const double F = nFirstLesson;
                    // The end of the last lesson is the start of the next period. With lessons in
                    // periods 2 to 4, F is 2 and G is 5: a duty in the break before 5 has distance
                    // 0, and one in period 5 has 0.5.
                    const double G = nLastLesson + 1;
                    if (F - dFirst > 0) dCost -= w[10] * (F - dFirst);
                    if (dLast - G > 0) dCost -= w[11] * (dLast - G);
                }
            }
    }
    const CUcitel& u = *m_pUcitel;
    // Without any duty minutes the average is 0; 1 replaces it so that the divisions below stay
    // defined.
    const double dL = L > 0.0 ? L : 1.0;
    // The minimum in minutes is turned into a number of average duties, and the larger minimum
    // becomes the target. With an average of 15, a minimum of 60 minutes gives 4 duties, which
    // outranks a minimum count of 3. A negative limit means none is set.
    const double o = u.m_nMinDozorovMinut >= 0 ? u.m_nMinDozorovMinut / dL : 0.0;
    const double A = u.m_nMinDozorovPocet >= 0 ? std::max(static_cast<double>(u.m_nMinDozorovPocet), o) : o;
    const double c = m_nCount;
    const double M = m_nMinutes;
    dCost += kDozoryHard * static_cast<double>(m_overflow.size());
    // The square favours an even spread when the weight is positive: with target 0, two teachers
    // with 2 duties each add 8 weights, but 4 and 0 add 16.
    dCost += w[2] * (c - A) * (c - A);
    const double dMinutes = (M - A / dL) / dL;
    dCost += w[3] * dMinutes * dMinutes;
    if (u.m_nMinDozorovPocet >= 0 && c < u.m_nMinDozorovPocet) dCost -= w[0] * (u.m_nMinDozorovPocet - c);
    if (u.m_nMinDozorovMinut >= 0 && M < u.m_nMinDozorovMinut) dCost -= w[1] * (u.m_nMinDozorovMinut - M) / dL;
    if (u.m_nMaxDozorovPocet >= 0 && c > u.m_nMaxDozorovPocet) dCost -= w[0] * (c - u.m_nMaxDozorovPocet);
    if (u.m_nMaxDozorovMinut >= 0 && M > u.m_nMaxDozorovMinut) dCost -= w[1] * (M - u.m_nMaxDozorovMinut) / dL;
    if (nY > 1) dCost += w[12] * (nY - 1);
    dCost += w[13] * nGaps;
    dCost -= w[8] * nK;
    return dCost;
}

// --- the generator ---------------------------------------------------------------------------

CAlgDozory::CAlgDozory(CRok* pRok) : m_pRok(pRok), m_pKriteria(pRok->m_pDozoryKriteria.get()) {
    for (CUcitel* pUcitel : pRok->m_lstUcitelia) m_teachers.push_back(pUcitel);
    for (CDozor* pDozor : pRok->m_lstDozory) m_duties.push_back(pDozor);
    long long nMinutes = 0;
    // One restricted duty is enough to widen the examined range for all teachers, and this must be
    // known before the helpers are built from it.
    for (CDozor* pDozor : m_duties) {
        if (pDozor->m_nWeek >= 0) m_bWeekRestricted = true;
        if (pDozor->m_nTerm >= 0) m_bTermRestricted = true;
        nMinutes += pDozor->GetDurationMinutes();
    }
    // The grids hold 12 terms and 20 weeks: more are examined as the last ones.
    if (m_bTermRestricted) {
        m_nTermFrom = 0;
        m_nTermTo = std::clamp(pRok->GetTermCount(), 1, 12) - 1;
    }
    if (m_bWeekRestricted) {
        m_nWeekFrom = 0;
        m_nWeekTo = std::clamp(pRok->GetTyzdenCount(), 1, 20) - 1;
    }
    m_dAverage = m_duties.empty() ? 0.0 : static_cast<double>(nMinutes) / static_cast<double>(m_duties.size());
    // Teachers with a maximum of 0 get a helper too, because duties they already hold still count
    // in the cost, but they are not drawn as candidates.
    for (CUcitel* pUcitel : m_teachers) {
        m_helpers.push_back(std::make_unique<CAlgDozoryUcitelHelper>(*this, pUcitel));
        m_helperOf[pUcitel] = m_helpers.back().get();
        if (pUcitel->m_nMaxDozorovPocet != 0 && pUcitel->m_nMaxDozorovMinut != 0) m_candidates.push_back(pUcitel);
    }
    for (CDozor* pDozor : m_duties) {
        // Locked duties are left out of the draw yet are still assigned to their helper below, so
        // they occupy places and count towards limits.
        if (!pDozor->m_bLocked) m_open.push_back(pDozor);
        if (CAlgDozoryUcitelHelper* pHelper = GetHelper(pDozor->m_pUcitel)) pHelper->Assign(pDozor);
    }
    ComputeCost();
}

CAlgDozory::~CAlgDozory() = default;

CAlgDozoryUcitelHelper* CAlgDozory::GetHelper(const CUcitel* pUcitel) const {
    if (!pUcitel) return nullptr;
    const auto it = m_helperOf.find(pUcitel);
    return it == m_helperOf.end() ? nullptr : it->second;
}

// Null costs nothing, which lets Reassign pass its optional second duty without a test.
double CAlgDozory::DutyCost(const CDozor* pDozor) { return pDozor && !pDozor->m_pUcitel ? kDozoryHard : 0.0; }

double CAlgDozory::ComputeCost() {
    double dCost = 0.0;
    for (const auto& pHelper : m_helpers) dCost += pHelper->ComputeCost();
    for (const CDozor* pDozor : m_duties) dCost += DutyCost(pDozor);
    m_dCost = dCost;
    return dCost;
}

void CAlgDozory::Reassign(CDozor* pA, CUcitel* pNewA, CDozor* pB, CUcitel* pNewB) {
    std::vector<CAlgDozoryUcitelHelper*> involved;
    // Each affected helper is listed once. In a swap the same teacher appears as the old one of a
    // duty and the new one of the other, and counting it twice would falsify the running cost.
    for (const CUcitel* p : {pA->m_pUcitel, pNewA, pB ? pB->m_pUcitel : nullptr, pB ? pNewB : nullptr})
        if (CAlgDozoryUcitelHelper* pHelper = GetHelper(p);
            pHelper && std::find(involved.begin(), involved.end(), pHelper) == involved.end())
            involved.push_back(pHelper);
    m_dCost -= DutyCost(pA) + DutyCost(pB);
    for (CAlgDozoryUcitelHelper* pHelper : involved) m_dCost -= pHelper->ComputeCost();
    const auto move = [this](CDozor* pDozor, CUcitel* pTo) {
        if (CAlgDozoryUcitelHelper* pFrom = GetHelper(pDozor->m_pUcitel)) pFrom->Remove(pDozor);
        pDozor->m_pUcitel = pTo;
        if (CAlgDozoryUcitelHelper* pHelper = GetHelper(pTo)) pHelper->Assign(pDozor);
    };
    // In a swap at one place the first duty finds the entry taken and goes to the overflow;
    // removing the second then promotes it into the table. The costs are read again only after
    // both moves.
    move(pA, pNewA);
    if (pB) move(pB, pNewB);
    m_dCost += DutyCost(pA) + DutyCost(pB);
    for (CAlgDozoryUcitelHelper* pHelper : involved) m_dCost += pHelper->ComputeCost();
}

int CAlgDozory::NextRandom() {
    // The run-time library's classic generator (15 bits), seeded the same way every run, so
    // that the same year and weights give the same duties.
    m_nRandom = m_nRandom * 214013u + 2531011u;
    // Bits 16 to 30 are returned, a value from 0 to 32767. From seed 1 the state becomes 214013 +
    // 2531011 = 2745024, and the first number is 41.
    return static_cast<int>((m_nRandom >> 16) & 0x7fffu);
}

void CAlgDozory::Run(const std::function<bool(int nIteration)>& progress) {
    if (m_candidates.empty() || m_open.empty()) return;
    m_nRandom = 1;
    for (int n = 0; n <= kIterations; ++n) {
        if (n % 500 == 0 && progress && progress(n)) break;
        if (n % 10000 == 10) {
            const double dRunning = m_dCost;
            // ComputeCost overwrites m_dCost with the full sum. A difference within 0.01 is taken
            // as rounding and the running value is put back; a larger one leaves the fresh sum in
            // place.
            if (std::abs(ComputeCost() - dRunning) <= 0.01) m_dCost = dRunning;
        }
        // The temperature falls from 1000 at the start to 1000 * exp(-15), about 0.0003, halfway
        // and about 1e-10 at the end, so worse states are accepted ever more rarely.
        const double T = 1000.0 * std::exp(-30.0 * n / kIterations);
        CDozor* pD = m_open[static_cast<std::size_t>(std::abs(NextRandom()) % static_cast<int>(m_open.size()))];
        CUcitel* pP =
            m_candidates[static_cast<std::size_t>(std::abs(NextRandom()) % static_cast<int>(m_candidates.size()))];
        CAlgDozoryUcitelHelper* pHelperP = GetHelper(pP);
        // A duty the drawn teacher already has at the same place is the natural partner, since
        // exchanging the two avoids a double placement. Otherwise, about half of the time, any
        // duty of that teacher is tried.
        CDozor* pPartner =
            DozoryInTable(pD) ? pHelperP->GetAt(pD->m_nDay, pD->m_nIndex, pD->m_bBreak ? 1 : 0) : nullptr;
        if (!pPartner && !pHelperP->GetDuties().empty() && (NextRandom() % 1000) / 1000.0 < 0.5) {
            const auto& duties = pHelperP->GetDuties();
            pPartner = duties[static_cast<std::size_t>(std::abs(NextRandom()) % static_cast<int>(duties.size()))];
        }
        // Without a partner the duty simply moves to the drawn teacher, even when a locked duty
        // holds the place; the overflow charge then speaks against it.
        if (pPartner == pD || (pPartner && pPartner->m_bLocked)) pPartner = nullptr;
        CUcitel* pOldD = pD->m_pUcitel;
        CUcitel* pOldPartner = pPartner ? pPartner->m_pUcitel : nullptr;
        const double dOld = m_dCost;
        // The partner goes to the former teacher of the drawn duty. If there was none, the partner
        // loses its teacher and brings the hard charge with it.
        Reassign(pD, pP, pPartner, pOldD);
        const double dNew = m_dCost;
        // At a temperature of 1000 a change that costs 100 more is accepted with exp(-0.1), about
        // 0.90. An equal or lower cost gives 1, which the draw of at most 0.999 cannot reach.
        const double dAccept = dNew < dOld ? 1.0 : std::exp((dOld - dNew) / T);
        if (!(dAccept > (NextRandom() % 1000) / 1000.0)) Reassign(pD, pOldD, pPartner, pOldPartner);
    }
}
