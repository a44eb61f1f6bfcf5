// CAlgoritmus: the group days laid again ("groupdays", "groupdayscount", "groupdaysform",
// "groupdaysbudget", "groupdaysstall"). Where every group's week is full (each group has a lesson
// at each period it may be taught), a card left pending at a pass's end finds its groups' free
// periods only where its teacher or its room is taken, and a step that takes off the few cards its
// collisions name puts another card of the same groups out of its period: the groups' weeks stay
// an exact cover, one card short. This move takes off every placed card of the pending card's
// classes, and of the classes those cards share groups with, on a few days of the week, and lays
// them again around the card: one card at a time by the placement's own search (forms 0-2), or
// as an exact cover, every card at a value that breaks nothing, by a depth-first search that
// leaves everything as it stood when it does not lay them all (forms 3-5). The repair's walk then
// goes on from there; when it stalls again it goes back to its best state and lays other days.

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <set>
#include <vector>

#include "engine/model/CAlgoritmus.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CParameter.h"
#include "engine/model/CParameterKartaPozicia.h"
#include "engine/search/CAlgRiesenie.h"
#include "engine/search/CBacktrack.h"
#include "engine/search/CPriebeznyProblem.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"

namespace {

constexpr std::int32_t kGroupDaysSalt = 0x3c6ef372;
/// Days laid again by one move unless "groupdayscount" says otherwise.
constexpr int kGroupDaysDefaultCount = 2;

/// A draw from the run's seed and counter. A full mix of both (MixRandom's values for one seed
/// and counters in a row lie close together: its low 16 bits varied by some 800 over 20 counters
/// here, so a pick among a few cards came out the same each time).
std::uint32_t GroupDaysDraw(std::int64_t nSeed, std::int64_t nCounter) {
    std::uint64_t x = static_cast<std::uint64_t>(nSeed) * 0x9e3779b97f4a7c15ull ^
                      (static_cast<std::uint64_t>(nCounter) + static_cast<std::uint64_t>(kGroupDaysSalt));
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    x ^= x >> 31;
    return static_cast<std::uint32_t>(x >> 16);
}

/// The steady clock in microseconds, as the run's clock.
std::int64_t GroupDaysNowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

CKartaHelper* GroupDaysHelper(const CPriebeznyProblem* pUnit) {
    if (pUnit->m_pParameter->m_nTyp != ParameterTypeKartaPozicia) return nullptr;
    auto* pHelper = DynamicDowncast<CKartaHelper>(pUnit->m_pParameter->GetHelper());
    if (!pHelper || !pHelper->m_pKarta || !pHelper->m_pKarta->m_pHodina) return nullptr;
    return pHelper;
}

void AddClassesOf(const CKartaHelper* pHelper, std::set<const CObject*>& classes) {
    for (CObject* p : pHelper->m_pKarta->m_pHodina->m_lstSkupiny) {
        const auto* pGroup = static_cast<const CSkupina*>(p);
        if (pGroup->m_pTrieda) classes.insert(pGroup->m_pTrieda);
    }
}

bool SharesClass(const CKartaHelper* pHelper, const std::set<const CObject*>& classes) {
    for (CObject* p : pHelper->m_pKarta->m_pHodina->m_lstSkupiny) {
        const auto* pGroup = static_cast<const CSkupina*>(p);
        if (pGroup->m_pTrieda && classes.count(pGroup->m_pTrieda)) return true;
    }
    return false;
}

}  // namespace

std::uint32_t CAlgoritmus::GroupDaysDrawFor(std::int64_t nSeed, std::int64_t nCounter) {
    return GroupDaysDraw(nSeed, nCounter);
}

struct CAlgoritmus::SGroupDaysLay {
    std::vector<CPriebeznyProblem*> units;   ///< the cards to lay, the pending card first
    std::vector<std::vector<int>> values;    ///< each card's values on the days laid again
    std::vector<std::uint8_t> laid;
    std::size_t nLaid = 0;
    std::int64_t nProbes = 0;
    std::int64_t nBudget = 0;
};

bool CAlgoritmus::GroupDaysClean(CPriebeznyProblem* pUnit, int nValue, bool bKeepWhenClean) {
    const bool bOldCollect = m_bCollectKolizie;
    m_bCollectKolizie = true;
    ClearCollisions();
    pUnit->m_pParameter->SetValue(nValue);
    m_bCollectKolizie = false;
    std::set<CPriebeznyProblem*> hit;
    const bool bClean = CollectViolationUnits(pUnit, hit) && hit.empty();
    m_bCollectKolizie = true;
    ClearCollisions();
    if (bClean && bKeepWhenClean)
        pUnit->SetRequired(true);
    else
        pUnit->m_pParameter->SetValue(-1);
    ClearCollisions();
    m_bCollectKolizie = bOldCollect;
    return bClean;
}

bool CAlgoritmus::GroupDaysLay(SGroupDaysLay& s) {
    if (s.nLaid == s.units.size()) return true;
    if (m_bAbort || s.nProbes >= s.nBudget) return false;
    // The card with the fewest values that break nothing now (an exact cover's column with the
    // fewest rows); a card with none ends this branch.
    std::size_t nPick = s.units.size();
    std::vector<int> pick;
    std::vector<int> clean;
    for (std::size_t i = 0; i < s.units.size(); ++i) {
        if (s.laid[i]) continue;
        clean.clear();
        for (int v : s.values[i]) {
            ++s.nProbes;
            if (GroupDaysClean(s.units[i], v)) clean.push_back(v);
            if (nPick < s.units.size() && clean.size() >= pick.size()) break;
        }
        if (clean.empty()) return false;
        if (nPick == s.units.size() || clean.size() < pick.size()) {
            nPick = i;
            pick = clean;
            if (pick.size() == 1) break;
        }
    }
    CPriebeznyProblem* pUnit = s.units[nPick];
    for (std::size_t i = pick.size(); i > 1; --i) {
        const std::size_t j = GroupDaysDraw(m_nSeed, m_nRandomCounter++) % i;
        std::swap(pick[i - 1], pick[j]);
    }
    s.laid[nPick] = 1;
    ++s.nLaid;
    for (int v : pick) {
        const bool bOldCollect = m_bCollectKolizie;
        m_bCollectKolizie = true;
        ClearCollisions();
        pUnit->m_pParameter->SetValue(v);
        pUnit->SetRequired(true);
        ClearCollisions();
        m_bCollectKolizie = bOldCollect;
        if (GroupDaysLay(s)) return true;
        TakeOffUnit(pUnit);
        if (m_bAbort || s.nProbes >= s.nBudget) break;
    }
    s.laid[nPick] = 0;
    --s.nLaid;
    return false;
}

bool CAlgoritmus::GroupDaysDue(std::int64_t nDeadlineUs) const {
    if (m_nengine_groupdays <= 0 || !m_pBacktrack || nDeadlineUs <= 0) return false;
    const std::int64_t nNow = GroupDaysNowUs();
    if (nNow >= nDeadlineUs) return false;
    const std::int64_t nStart = m_nPassesStartUs > 0 ? m_nPassesStartUs : m_nLoopStartUs;
    // "groupdayslate": besides, not before the time left is shorter than this pass has run, so
    // that the moves take only the time a new pass would not finish in (where passes run side by
    // side, more passes placed more cards than moves of one pass's state).
    if (m_nengine_groupdayslate > 0 && m_nLoopStartUs > 0 && nDeadlineUs - nNow > nNow - m_nLoopStartUs) return false;
    return nNow - nStart >= static_cast<std::int64_t>(m_nengine_groupdays) * 1000000;
}

std::size_t CAlgoritmus::GroupDaysMove(std::vector<CPriebeznyProblem*>& pending, int nFirstBudget, int nReplaceBudget) {
    std::vector<CPriebeznyProblem*> cards;
    for (CPriebeznyProblem* pUnit : pending)
        if (GroupDaysHelper(pUnit) && !pUnit->m_pParameter->IsLocked()) cards.push_back(pUnit);
    if (cards.empty()) return 0;
    const auto draw = [this]() { return GroupDaysDraw(m_nSeed, m_nRandomCounter++); };
    CPriebeznyProblem* pCard = cards[draw() % cards.size()];
    // The days the placed cards use, and the placed card units.
    std::vector<CPriebeznyProblem*> placed;
    int nAllDays = 0;
    for (CObject* p : m_lstSearchOrder) {
        auto* pUnit = static_cast<CPriebeznyProblem*>(p);
        CKartaHelper* pHelper = GroupDaysHelper(pUnit);
        if (!pHelper || pUnit->m_pParameter->IsLocked() || pUnit->m_pParameter->GetValue() < 0 ||
            pUnit->m_pParameter->GetCheckNode()->m_bRequired == 0)
            continue;
        const int nDayKey = pHelper->GetDayKey();
        if (nDayKey == 0 || std::popcount(static_cast<unsigned>(nDayKey)) != 1) continue;
        nAllDays |= nDayKey;
        placed.push_back(pUnit);
    }
    std::vector<int> days;
    for (int d = 0; d < 32; ++d)
        if (nAllDays & (1 << d)) days.push_back(d);
    if (days.empty()) return 0;
    // "groupdaysform" 2: the day is the one of the card's value whose collisions name the fewest
    // cards of its classes (where its groups have their free periods), the fewest cards besides as
    // the tie-break (forms 3-5: a random part worth a hundred cards, so that the moves try the
    // values of equal own counts in turn); the classes of the other cards named there (the teacher's card of another
    // year, say) are laid again with it, and the card takes that value first.
    int nHoleValue = -1;
    bool bSecondDay = false;
    std::set<const CObject*> classes;
    AddClassesOf(GroupDaysHelper(pCard), classes);
    if (m_nengine_groupdaysform >= 2) {
        const std::set<const CObject*> own = classes;
        CKartaHelper* pCardHelper = GroupDaysHelper(pCard);
        CParameter* pVariable = pCard->m_pParameter;
        const bool bOldCollect = m_bCollectKolizie;
        double dBest = 0.0;
        int nHoleDay = 0;
        std::vector<const CKartaHelper*> blockers;
        // "groupcover=2": the best score of each other day, for the second day laid again.
        std::vector<double> dayBest(32, -1.0);
        for (int v = 0; v < pVariable->GetValueCount() && !m_bAbort; ++v) {
            m_bCollectKolizie = true;
            ClearCollisions();
            pVariable->SetValue(v);
            m_bCollectKolizie = false;
            const int nDayKey = pCardHelper->GetDayKey();
            std::set<CPriebeznyProblem*> hit;
            const bool bNamed = CollectViolationUnits(pCard, hit);
            pVariable->SetValue(-1);
            ClearCollisions();
            if (!bNamed || std::popcount(static_cast<unsigned>(nDayKey)) != 1) continue;
            int nOwn = 0;
            std::vector<const CKartaHelper*> others;
            bool bLocked = false;
            for (CPriebeznyProblem* pOther : hit) {
                const CKartaHelper* pHelper = GroupDaysHelper(pOther);
                if (pOther->m_pParameter->IsLocked()) bLocked = true;
                if (!pHelper) continue;
                if (SharesClass(pHelper, own))
                    ++nOwn;
                else
                    others.push_back(pHelper);
            }
            if (bLocked) continue;
            const double dScore = 1000.0 * nOwn +
                                  (m_nengine_groupdaysform >= 3 ? 100.0 : 1.0) * static_cast<double>(draw() & 0xffff) / 65536.0 +
                                  static_cast<double>(hit.size());
            const int nValueDay = std::countr_zero(static_cast<unsigned>(nDayKey));
            if (dayBest[static_cast<std::size_t>(nValueDay)] < 0.0 || dScore < dayBest[static_cast<std::size_t>(nValueDay)])
                dayBest[static_cast<std::size_t>(nValueDay)] = dScore;
            if (nHoleValue < 0 || dScore < dBest) {
                dBest = dScore;
                nHoleValue = v;
                nHoleDay = std::countr_zero(static_cast<unsigned>(nDayKey));
                blockers = std::move(others);
            }
        }
        m_bCollectKolizie = bOldCollect;
        if (nHoleValue >= 0) {
            for (const CKartaHelper* pHelper : blockers) AddClassesOf(pHelper, classes);
            const auto it = std::find(days.begin(), days.end(), nHoleDay);
            if (it != days.end()) std::swap(*it, days.front());
            // The second day: the other day where the card's groups have a free period (a double
            // card whose groups' free periods are on two days).
            if (m_nengine_groupcover >= 2 && days.size() > 1) {
                std::size_t nSecond = 0;
                for (std::size_t i = 1; i < days.size(); ++i) {
                    const double d = dayBest[static_cast<std::size_t>(days[i])];
                    if (d >= 0.0 && (nSecond == 0 || d < dayBest[static_cast<std::size_t>(days[nSecond])])) nSecond = i;
                }
                if (nSecond > 0) {
                    std::swap(days[1], days[nSecond]);
                    bSecondDay = true;
                }
            }
        }
    }
    const int nCount = std::min<int>(static_cast<int>(days.size()),
                                     m_nengine_groupdayscount > 0 ? m_nengine_groupdayscount : kGroupDaysDefaultCount);
    int nDays = 0;
    for (int i = 0; i < nCount; ++i) {
        if ((i == 0 && nHoleValue >= 0) || (i == 1 && bSecondDay)) {
            nDays |= 1 << days[static_cast<std::size_t>(i)];
            continue;
        }
        const std::size_t j = static_cast<std::size_t>(i) + draw() % (days.size() - static_cast<std::size_t>(i));
        std::swap(days[static_cast<std::size_t>(i)], days[j]);
        nDays |= 1 << days[static_cast<std::size_t>(i)];
    }
    // The card's classes, widened by the classes of every card on those days that shares one of
    // them (lanes of parallel lessons tie a year's classes together).
    const CKartaHelper* pSeed = GroupDaysHelper(pCard);
    // "groupdaysform" 1: every other move starts from a placed card of the pending card's teachers
    // on those days, so that its classes' days are laid again and the teacher's period can come
    // free where the pending card's groups are free.
    if (m_nengine_groupdaysform == 1 && (draw() & 1)) {
        const auto& teachers = pSeed->m_pKarta->m_pHodina->m_lstUcitelia;
        std::vector<const CKartaHelper*> mates;
        for (CPriebeznyProblem* pUnit : placed) {
            const CKartaHelper* pHelper = GroupDaysHelper(pUnit);
            if ((pHelper->GetDayKey() & nDays) == 0) continue;
            for (CObject* pTeacher : pHelper->m_pKarta->m_pHodina->m_lstUcitelia)
                if (std::find(teachers.begin(), teachers.end(), pTeacher) != teachers.end()) {
                    mates.push_back(pHelper);
                    break;
                }
        }
        if (!mates.empty()) pSeed = mates[draw() % mates.size()];
    }
    if (pSeed != GroupDaysHelper(pCard)) {
        classes.clear();
        AddClassesOf(pSeed, classes);
    }
    // "groupdaysform" 4: besides, the classes of every card of the pending card's teachers on those
    // days; 5: every class (the whole school's days).
    if (m_nengine_groupdaysform >= 4) {
        const auto& teachers = GroupDaysHelper(pCard)->m_pKarta->m_pHodina->m_lstUcitelia;
        for (CPriebeznyProblem* pUnit : placed) {
            const CKartaHelper* pHelper = GroupDaysHelper(pUnit);
            if ((pHelper->GetDayKey() & nDays) == 0) continue;
            bool bMate = m_nengine_groupdaysform >= 5;
            for (CObject* pTeacher : pHelper->m_pKarta->m_pHodina->m_lstUcitelia)
                bMate = bMate || std::find(teachers.begin(), teachers.end(), pTeacher) != teachers.end();
            if (bMate) AddClassesOf(pHelper, classes);
        }
    }
    std::vector<CPriebeznyProblem*> taken;
    std::vector<std::uint8_t> inTaken(placed.size(), 0);
    for (bool bGrown = true; bGrown;) {
        bGrown = false;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            if (inTaken[i]) continue;
            CKartaHelper* pHelper = GroupDaysHelper(placed[i]);
            if ((pHelper->GetDayKey() & nDays) == 0 || !SharesClass(pHelper, classes)) continue;
            inTaken[i] = 1;
            taken.push_back(placed[i]);
            const std::size_t nBefore = classes.size();
            AddClassesOf(pHelper, classes);
            bGrown = bGrown || classes.size() != nBefore;
        }
    }
    ++m_nGroupDaysTried;
    if (m_nengine_groupdaysform >= 3) {
        // The days laid again as an exact cover: the card and the cards taken off, each at a value
        // on those days that breaks nothing; not laid within the budget, all as it was.
        CAlgRiesenie before(this);
        before.Capture();
        for (CPriebeznyProblem* pUnit : taken) TakeOffUnit(pUnit);
        SGroupDaysLay lay;
        lay.units.push_back(pCard);
        lay.units.insert(lay.units.end(), taken.begin(), taken.end());
        for (CPriebeznyProblem* pUnit : lay.units) {
            auto* pPozicia = static_cast<CParameterKartaPozicia*>(pUnit->m_pParameter);
            std::vector<int> values;
            for (int v = 0; v < pPozicia->GetValueCount(); ++v) {
                int nWeekKey = 0, nDayKey = 0, nPeriod = 0;
                if (pPozicia->Decode(v, nWeekKey, nDayKey, nPeriod) && nPeriod >= 0 && (nDayKey & ~nDays) == 0 &&
                    (nDayKey & nDays) != 0)
                    values.push_back(v);
            }
            lay.values.push_back(std::move(values));
        }
        lay.laid.assign(lay.units.size(), 0);
        lay.nBudget = nReplaceBudget;
        const bool bLaid = m_nengine_groupcover > 0 ? GroupCoverLay(lay.units, lay.values, lay.nBudget) : GroupDaysLay(lay);
        if (bLaid) {
            ++m_nGroupDaysHoles;
        } else {
            before.Restore();
            RequireAssignedNow();
        }
        pending.clear();
        for (CObject* p : m_lstSearchOrder) {
            auto* pUnit = static_cast<CPriebeznyProblem*>(p);
            if (pUnit->m_pParameter->GetValue() < 0) pending.push_back(pUnit);
        }
        m_nGroupDaysTaken += static_cast<std::int64_t>(taken.size());
        return bLaid ? taken.size() : 0;
    }
    for (CPriebeznyProblem* pUnit : taken) TakeOffUnit(pUnit);
    // The pending cards of those classes first (the picked one before them), then the cards taken
    // off in the units' order; what does not stand is pending.
    std::vector<CPriebeznyProblem*> first{pCard};
    for (CPriebeznyProblem* pUnit : cards)
        if (pUnit != pCard && SharesClass(GroupDaysHelper(pUnit), classes)) first.push_back(pUnit);
    if (nHoleValue >= 0) {
        // The card at its value when that breaks nothing now.
        if (GroupDaysClean(pCard, nHoleValue, true)) ++m_nGroupDaysHoles;
    }
    for (CPriebeznyProblem* pUnit : first)
        if (pUnit->m_pParameter->GetValue() < 0) pUnit->Place(*m_pBacktrack, nFirstBudget, true, false);
    std::sort(taken.begin(), taken.end(),
              [](const CPriebeznyProblem* a, const CPriebeznyProblem* b) { return a->m_nIndex < b->m_nIndex; });
    for (CPriebeznyProblem* pUnit : taken)
        if (pUnit->m_pParameter->GetValue() < 0) pUnit->Place(*m_pBacktrack, nReplaceBudget, true, false);
    // A placement's own search may have moved a card of the list off; the list is what is unplaced.
    pending.clear();
    for (CObject* p : m_lstSearchOrder) {
        auto* pUnit = static_cast<CPriebeznyProblem*>(p);
        if (pUnit->m_pParameter->GetValue() < 0) pending.push_back(pUnit);
    }
    m_nGroupDaysTaken += static_cast<std::int64_t>(taken.size());
    return taken.size();
}
