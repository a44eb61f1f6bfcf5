// CAlgoritmus: ejection chains in the repair at a pass's end ("ejectdepth", "ejectbranch",
// "ejectcalls", "ejectwide"). A repair step places a pending unit at the value whose collisions
// name the fewest placed units and takes those off; each is placed again or becomes pending. With
// "ejectdepth" a taken-off unit whose placement fails goes through a chain first: it takes one of
// its values whose collisions name the fewest placed units (at most "ejectwide" of them, none that
// the chain has moved already: the chain's own tabu), those come off and are placed directly or the
// same way a level deeper, up to "ejectdepth" levels. A value whose chain fails is taken back (the
// timetable as it stood before it) and the next cheapest tried, "ejectbranch" values a level and
// "ejectcalls" in the whole chain. The chain is kept only when every unit it moved stands; else the
// timetable goes back to what it was and the unit becomes pending as before. So a step never
// leaves more units pending than without the chains, and where a school's weeks are full (every
// period of a class taken) the hole a taken-off card leaves can travel through a few other cards to
// a place that is free.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/model/CAlgoritmus.h"
#include "engine/model/CParameter.h"
#include "engine/search/CAlgRiesenie.h"
#include "engine/search/CBacktrack.h"
#include "engine/search/CPriebeznyProblem.h"

namespace {

/// The values a whole chain may try unless "ejectcalls" says otherwise.
constexpr int kEjectDefaultCalls = 24;
/// The units one level may take off unless "ejectwide" says otherwise.
constexpr std::size_t kEjectDefaultWide = 2;
/// The values one level tries, the cheapest first, unless "ejectbranch" says otherwise.
constexpr int kEjectDefaultBranch = 3;

std::int64_t EjectNowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

/// The chains' levels where the rule turns them on.
constexpr int kEjectRuleDepth = 4;

}  // namespace

int CAlgoritmus::EjectDepth() {
    if (m_nengine_ejectdepth >= 0) return m_nengine_ejectdepth;
    // By the rule: where nearly every student week is full and a card holds the groups of several
    // classes (the rule that moves whole lanes by the period exchange), a card taken off has no
    // free place and its placement's own search rarely finds one; the hole it leaves travels
    // through a chain. Elsewhere the repair's own step places it at once, and a chain only spends
    // tries (Concordia 2016, one group a card, seed 3: 90 638 tries against 27 338).
    return ExchangeForm() > 0 ? kEjectRuleDepth : 0;
}

bool CAlgoritmus::EjectPlace(CPriebeznyProblem* pUnit, int nLevel, std::vector<CPriebeznyProblem*>& moved, int& nCalls,
                             int nBudget, std::int64_t nDeadlineUs) {
    if (nLevel > 0 && pUnit->Place(*m_pBacktrack, nBudget, true, false)) return true;
    const int nMaxCalls = m_nengine_ejectcalls > 0 ? m_nengine_ejectcalls : kEjectDefaultCalls;
    if (nLevel >= EjectDepth() || nCalls >= nMaxCalls || m_bAbort || (nDeadlineUs > 0 && EjectNowUs() > nDeadlineUs))
        return false;
    const std::size_t nWide =
        m_nengine_ejectwide > 0 ? static_cast<std::size_t>(m_nengine_ejectwide) : kEjectDefaultWide;
    const int nBranch = m_nengine_ejectbranch > 0 ? m_nengine_ejectbranch : kEjectDefaultBranch;
    std::vector<SValueUnits> values;
    std::vector<CPriebeznyProblem*> best;
    if (!ChooseFewestUnits(pUnit, best, nullptr, &moved, nWide, &values)) return false;
    std::stable_sort(values.begin(), values.end(),
                     [](const SValueUnits& a, const SValueUnits& b) { return a.dCost < b.dCost; });
    for (std::size_t k = 0; k < values.size() && k < static_cast<std::size_t>(nBranch); ++k) {
        if (nCalls++ >= nMaxCalls) return false;
        SValueUnits& value = values[k];
        std::sort(value.units.begin(), value.units.end(),
                  [](const CPriebeznyProblem* a, const CPriebeznyProblem* b) { return a->m_nIndex < b->m_nIndex; });
        CAlgRiesenie before(this);
        const std::size_t nMoved = moved.size();
        for (CPriebeznyProblem* pOther : value.units) {
            TakeOffUnit(pOther);
            moved.push_back(pOther);
        }
        moved.push_back(pUnit);
        bool bOk = PlaceAtValueIfClean(pUnit, value.nValue);
        for (std::size_t i = 0; bOk && i < value.units.size(); ++i)
            bOk = EjectPlace(value.units[i], nLevel + 1, moved, nCalls, nBudget, nDeadlineUs);
        if (bOk) return true;
        before.Restore();
        RequireAssignedNow();
        moved.resize(nMoved);
    }
    return false;
}

bool CAlgoritmus::EjectChain(CPriebeznyProblem* pUnit, int nBudget, std::int64_t nDeadlineUs) {
    if (EjectDepth() <= 0 || !m_pBacktrack || pUnit->m_pParameter->GetValue() >= 0) return false;
    ++m_nEjectTried;
    CAlgRiesenie start(this);
    // Every unit the chain has moved or taken off: none of them is taken off again.
    std::vector<CPriebeznyProblem*> moved{pUnit};
    int nCalls = 0;
    // The first unit's own placement failed before the chain was asked for.
    bool bOk = EjectPlace(pUnit, 0, moved, nCalls, nBudget, nDeadlineUs);
    // A unit's placement may move others that stand; every unit the chain moved must stand.
    if (bOk)
        bOk = std::all_of(moved.begin(), moved.end(),
                          [](const CPriebeznyProblem* p) { return p->m_pParameter->GetValue() >= 0; });
    if (bOk) {
        ++m_nEjectMade;
        return true;
    }
    start.Restore();
    RequireAssignedNow();
    return false;
}
