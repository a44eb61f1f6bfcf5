// CAlgoritmus: the teacher-week move ("teacherweek", "teacherweekloop"). A card of a teacher
// with a daily minimum of periods often fails on every value because her whole week has the
// wrong shape (a day of 2 where 3 are needed, a gap where none is allowed), and no single card
// moved mends it: the rules over her week name all of her cards, so a kick-out or a repair
// step takes her whole week off and lays it again one card at a time, with the slack her
// unplaced cards give, and the last card finds no place again. This move takes all of her
// placed cards off together with the failing card and lays them again with a small depth-first
// search that keeps her rules with every card it lays: a value stands when its broken checks
// name only cards of other teachers (the class cards on that period), which are taken off and
// handed back to the caller to be placed again, or besides them one card of hers, whose period
// the card takes (her days stay as they were) and which is laid again at the search's end.

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "engine/model/CAlgoritmus.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CParameter.h"
#include "engine/search/CAlgRiesenie.h"
#include "engine/search/CBacktrack.h"
#include "engine/search/CPriebeznyProblem.h"
#include "engine/search/MixRandom.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "records/CUcitel.h"

namespace {

constexpr std::int32_t kTeacherWeekSalt = 0x2b7e1516;
/// The most cards of other teachers one lay of the week may take off.
constexpr std::size_t kTeacherWeekMaxDisplaced = 4;
/// The most values a level of the search tries before it goes back (the values are ordered,
/// so the first few are the likely ones).
constexpr std::size_t kTeacherWeekBranch = 3;
/// The most cards of hers that one lay may swap out and lay again.
constexpr int kTeacherWeekMaxSwaps = 3;
/// The budget is shared by at least so many attempts, each of at least so many tried values a
/// card of the week.
constexpr std::int64_t kTeacherWeekAttempts = 4;
constexpr std::int64_t kTeacherWeekEvalsPerCard = 60;

CKartaHelper* WeekCardHelper(const CPriebeznyProblem* pUnit) {
    if (pUnit->m_pParameter->m_nTyp != ParameterTypeKartaPozicia) return nullptr;
    return DynamicDowncast<CKartaHelper>(pUnit->m_pParameter->GetHelper());
}

bool WeekHasTeacher(const CKartaHelper* pHelper, const CObject* pTeacher) {
    if (!pHelper || !pHelper->m_pKarta || !pHelper->m_pKarta->m_pHodina) return false;
    const auto& teachers = pHelper->m_pKarta->m_pHodina->m_lstUcitelia;
    return std::find(teachers.begin(), teachers.end(), pTeacher) != teachers.end();
}

}  // namespace

struct CAlgoritmus::STeacherWeekSearch {
    std::vector<CPriebeznyProblem*> week;        ///< the teacher's units, the failing one first
    std::set<CPriebeznyProblem*> inWeek;
    std::vector<CPriebeznyProblem*> displaced;   ///< class cards taken off so far (a stack)
    std::vector<int> displacedValues;
    int nMaxPerDay = 0;
    std::int64_t nEvals = 0;
    std::int64_t nBudget = 0;
    int nSwaps = 0;                              ///< cards of hers swapped out so far
};

bool CAlgoritmus::TeacherWeekLay(STeacherWeekSearch& s, std::size_t nLevel) {
    if (nLevel == s.week.size()) return true;
    if (m_bAbort || s.nEvals >= s.nBudget) return false;
    CPriebeznyProblem* pUnit = s.week[nLevel];
    CParameter* pVariable = pUnit->m_pParameter;
    CKartaHelper* pHelper = WeekCardHelper(pUnit);
    const bool bOldCollect = m_bCollectKolizie;
    struct SValue {
        double dScore;
        int nValue;
        std::vector<CPriebeznyProblem*> units;
        CPriebeznyProblem* pOwn;
    };
    std::vector<SValue> values;
    const int nValues = pVariable->GetValueCount();
    for (int v = 0; v < nValues && !m_bAbort; ++v) {
        ++s.nEvals;
        m_bCollectKolizie = true;
        ClearCollisions();
        pVariable->SetValue(v);
        m_bCollectKolizie = false;
        std::set<CPriebeznyProblem*> hit;
        bool bOk = CollectViolationUnits(pUnit, hit);
        std::size_t nNew = 0;
        CPriebeznyProblem* pOwn = nullptr;
        for (CPriebeznyProblem* pOther : hit) {
            // The teacher's own cards stay, but for one swap: the card takes the period of one
            // card of hers (her days as they were), and that card is laid again at the end.
            if (pOther->m_pParameter->IsLocked() ||
                (s.inWeek.count(pOther) && (pOwn || s.nSwaps >= kTeacherWeekMaxSwaps))) {
                bOk = false;
                break;
            }
            if (s.inWeek.count(pOther))
                pOwn = pOther;
            else
                ++nNew;
        }
        if (bOk && s.displaced.size() + nNew <= kTeacherWeekMaxDisplaced) {
            int nSameDay = 0;
            int nNext = 0;
            if (pHelper) nNext = pHelper->CountTeacherNeighbours(pHelper->GetWeekKey(), pHelper->GetDayKey(),
                                                                 pHelper->GetPeriod(), &nSameDay);
            // Fewest class cards taken off first, then next to her other cards on a day that is
            // open and not full, so that her days fill up to their minimum without gaps.
            double dScore = 8.0 * static_cast<double>(nNew) - 2.0 * std::max(0, nNext) + (pOwn ? 12.0 : 0.0);
            if (nSameDay > 0 && (s.nMaxPerDay <= 0 || nSameDay < s.nMaxPerDay)) dScore -= 2.0;
            dScore += 3.0 *
                      static_cast<double>(MixRandom(static_cast<std::int32_t>(m_nSeed),
                                                    static_cast<std::int32_t>(static_cast<std::uint32_t>(kTeacherWeekSalt) +
                                                                              m_nRandomCounter++)) &
                                          0xffff) /
                      65536.0;
            SValue value{dScore, v, {}, pOwn};
            for (CPriebeznyProblem* pOther : hit)
                if (pOther != pOwn) value.units.push_back(pOther);
            std::sort(value.units.begin(), value.units.end(),
                      [](const CPriebeznyProblem* a, const CPriebeznyProblem* b) { return a->m_nIndex < b->m_nIndex; });
            values.push_back(std::move(value));
        }
        pVariable->SetValue(-1);
        ClearCollisions();
    }
    m_bCollectKolizie = bOldCollect;
    std::stable_sort(values.begin(), values.end(), [](const SValue& a, const SValue& b) { return a.dScore < b.dScore; });
    std::size_t nTried = 0;
    for (const SValue& value : values) {
        if (nTried++ >= kTeacherWeekBranch || m_bAbort || s.nEvals >= s.nBudget) break;
        const std::size_t nMark = s.displaced.size();
        for (CPriebeznyProblem* pOther : value.units) {
            s.displaced.push_back(pOther);
            s.displacedValues.push_back(pOther->m_pParameter->GetValue());
            TakeOffUnit(pOther);
        }
        const int nOwnValue = value.pOwn ? value.pOwn->m_pParameter->GetValue() : -1;
        if (value.pOwn) {
            TakeOffUnit(value.pOwn);
            s.week.push_back(value.pOwn);
            ++s.nSwaps;
        }
        ++s.nEvals;
        m_bCollectKolizie = true;
        ClearCollisions();
        pVariable->SetValue(value.nValue);
        m_bCollectKolizie = false;
        std::set<CPriebeznyProblem*> hit;
        const bool bClean = CollectViolationUnits(pUnit, hit) && hit.empty();
        if (bClean) {
            m_bCollectKolizie = true;
            ClearCollisions();
            pUnit->SetRequired(true);
            ClearCollisions();
            m_bCollectKolizie = bOldCollect;
            if (TeacherWeekLay(s, nLevel + 1)) return true;
            TakeOffUnit(pUnit);
        } else {
            m_bCollectKolizie = true;
            ClearCollisions();
            pVariable->SetValue(-1);
            ClearCollisions();
            m_bCollectKolizie = bOldCollect;
        }
        // The swapped card and the class cards back where they stood, the latest first.
        m_bCollectKolizie = true;
        if (value.pOwn) {
            s.week.pop_back();
            --s.nSwaps;
            ClearCollisions();
            value.pOwn->m_pParameter->SetValue(nOwnValue);
            value.pOwn->SetRequired(true);
            ClearCollisions();
        }
        while (s.displaced.size() > nMark) {
            CPriebeznyProblem* pOther = s.displaced.back();
            ClearCollisions();
            pOther->m_pParameter->SetValue(s.displacedValues.back());
            pOther->SetRequired(true);
            ClearCollisions();
            s.displaced.pop_back();
            s.displacedValues.pop_back();
        }
        m_bCollectKolizie = bOldCollect;
    }
    return false;
}

bool CAlgoritmus::TeacherWeekMove(CPriebeznyProblem* pUnit, int nBudget, std::vector<CPriebeznyProblem*>& displaced) {
    displaced.clear();
    CKartaHelper* pHelper = WeekCardHelper(pUnit);
    if (!m_pBacktrack || nBudget <= 0 || !pHelper || !pHelper->m_pKarta || !pHelper->m_pKarta->m_pHodina ||
        pUnit->m_pParameter->GetValue() >= 0 || pUnit->m_pParameter->IsLocked())
        return false;
    // The teacher with a daily minimum; of several, the one the run's random counter picks.
    std::vector<const CUcitel*> teachers;
    for (CObject* p : pHelper->m_pKarta->m_pHodina->m_lstUcitelia) {
        const auto* pUcitel = static_cast<const CUcitel*>(p);
        if (pUcitel->m_bPeriodsPerDay && pUcitel->m_nMinPeriodsPerDay > 1) teachers.push_back(pUcitel);
    }
    if (teachers.empty()) return false;
    const CUcitel* pTeacher = teachers[teachers.size() == 1 ? 0 : (m_nRandomCounter++ % teachers.size())];
    STeacherWeekSearch s;
    s.nMaxPerDay = pTeacher->m_nMaxPeriodsPerDay;
    s.week.push_back(pUnit);
    std::vector<CPriebeznyProblem*> others;
    for (CObject* p : m_lstSearchOrder) {
        auto* pOther = static_cast<CPriebeznyProblem*>(p);
        if (pOther == pUnit || pOther->m_pParameter->m_nTyp != ParameterTypeKartaPozicia ||
            pOther->m_pParameter->IsLocked() || pOther->m_pParameter->GetCheckNode()->m_bRequired == 0)
            continue;
        if (WeekHasTeacher(WeekCardHelper(pOther), pTeacher)) others.push_back(pOther);
    }
    if (others.empty()) return false;
    // The cards with the fewest values first; equal ones in the units' order.
    std::stable_sort(others.begin(), others.end(), [](const CPriebeznyProblem* a, const CPriebeznyProblem* b) {
        const int na = a->m_pParameter->GetValueCount();
        const int nb = b->m_pParameter->GetValueCount();
        return na != nb ? na < nb : a->m_nIndex < b->m_nIndex;
    });
    s.week.insert(s.week.end(), others.begin(), others.end());
    s.inWeek.insert(s.week.begin(), s.week.end());
    CAlgRiesenie before(this);
    before.Capture();
    for (CPriebeznyProblem* pOther : others) TakeOffUnit(pOther);
    ++m_nTeacherWeekTried;
    // Restarts: the search goes back only near its leaves within one attempt, so each attempt
    // gets a share of the budget and a new draw of the values' random parts.
    const std::int64_t nAttempt =
        std::max<std::int64_t>(nBudget / kTeacherWeekAttempts, kTeacherWeekEvalsPerCard * static_cast<std::int64_t>(s.week.size()));
    bool bLaid = false;
    while (!bLaid && !m_bAbort && s.nEvals < nBudget) {
        s.nBudget = std::min<std::int64_t>(nBudget, s.nEvals + nAttempt);
        bLaid = TeacherWeekLay(s, 0);
    }
    if (bLaid) {
        ++m_nTeacherWeekMade;
        displaced = s.displaced;
        std::sort(displaced.begin(), displaced.end(),
                  [](const CPriebeznyProblem* a, const CPriebeznyProblem* b) { return a->m_nIndex < b->m_nIndex; });
        return true;
    }
    // Not laid: everything back as it stood.
    before.Restore();
    RequireAssignedNow();
    return false;
}
