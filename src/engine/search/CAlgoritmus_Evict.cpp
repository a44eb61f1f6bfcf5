// CAlgoritmus: the placement loop's eviction step ("evictloop", "evictwide", "evicttabu"). Where a
// unit's own search fails, before the kick-out step: with "evictloop" 2 an ejection chain (the
// repair's, CAlgoritmus_Eject.cpp) places the unit and every unit it moves, or leaves the timetable
// as it stood; with 8 that is all. Else the step: the unit takes the value whose collisions name the
// fewest placed units (at most "evictwide" of them; a unit these steps took off before costs more,
// and none of the units the last "evicttabu" steps placed is taken off), those units come off and
// are placed next, right after it in the order. Unlike a kick-out step it takes off only the units
// in the unit's way at one value, not the units the walk back through the order finds. The units
// taken off count towards the unit's kick-out total, so a unit that keeps failing is still given
// up; a unit with no such value goes on to the kick-out step as before. With "evictfirst" a chain
// of at most that many tries is asked once more before the unit's larger-budget search, where the
// chain runs after it; the full chain still follows a failed search.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/model/CAlgoritmus.h"
#include "engine/model/CParameter.h"
#include "engine/search/CAlgRiesenie.h"
#include "engine/search/CBacktrack.h"
#include "engine/search/CPriebeznyProblem.h"

namespace {

/// The units one step may take off unless "evictwide" says otherwise.
constexpr std::size_t kEvictDefaultWide = 3;
/// The units of the latest steps that no step takes off unless "evicttabu" says otherwise.
constexpr std::size_t kEvictDefaultTabu = 8;
/// The mode by the rule: the chains alone, after the unit's larger-budget search.
constexpr int kEvictRuleMode = 10;
/// The chains' levels where "ejectdepth" is left to the rule.
constexpr int kEvictChainDepth = 4;
/// The cheapest values a step tries before it leaves the unit to the kick-out step.
constexpr std::size_t kEvictValues = 4;

/// The settings a chain or a step of the placement loop lends its probes, given back when it ends:
/// the value probes count a rule over a teacher's whole week (which names all 16-19 of her cards)
/// only where it is still broken with the value's other collisions off (CollectValueUnits), and the
/// chain has its own depth where the repair has none.
struct SLentChainSettings {
    CAlgoritmus& alg;
    int nRepairWide;
    int nEjectDepth;
    explicit SLentChainSettings(CAlgoritmus& a)
        : alg(a), nRepairWide(a.m_nengine_repairwide), nEjectDepth(a.m_nengine_ejectdepth) {
        if (alg.m_nengine_repairwide <= 0)
            alg.m_nengine_repairwide =
                alg.m_nengine_evictwide > 0 ? alg.m_nengine_evictwide : static_cast<int>(kEvictDefaultWide);
        if (alg.m_nengine_ejectdepth < 0) alg.m_nengine_ejectdepth = kEvictChainDepth;
    }
    ~SLentChainSettings() {
        alg.m_nengine_repairwide = nRepairWide;
        alg.m_nengine_ejectdepth = nEjectDepth;
    }
    SLentChainSettings(const SLentChainSettings&) = delete;
    SLentChainSettings& operator=(const SLentChainSettings&) = delete;
};

}  // namespace

int CAlgoritmus::EvictLoopMode() {
    if (m_nengine_evictloop >= 0) return m_nengine_evictloop;
    // By the rule: where the groups taught apart order the cards (HardFirstWeight), a unit whose
    // search fails is mostly one teacher's card among her days of three to four periods and the
    // class blocks; a chain moves the one or two cards in its way at a period to periods of their
    // own, where a kick-out step takes some fifteen units off.
    return HardFirstWeight() > 0 ? kEvictRuleMode : 0;
}

int CAlgoritmus::EvictFirstTries() const {
    // Off unless asked for: on Pireus it places one in six of the units whose direct placement
    // fails and a pass needs a sixth fewer kick-out steps, but the searches it spares would mostly
    // have placed the unit too, and a step costs more (bench/RESULTS.md, branch s42-pireus).
    return std::max(0, m_nengine_evictfirst);
}

bool CAlgoritmus::EvictFirstForUnit(CPriebeznyProblem* pUnit) {
    const int nMode = EvictLoopMode();
    if (!(nMode & 2) || (nMode & 4) || !m_pBacktrack || pUnit->m_bMrtvy || pUnit->m_pParameter->GetValue() >= 0 ||
        pUnit->GetKickRatio() >= 1.0)
        return false;
    const int nTries = EvictFirstTries();
    if (nTries <= 0) return false;
    // "evictfirstlate": only once the pass has widened its budgets. A pass's first, narrow searches
    // run under a learnt cap and fail within a few hundred tries, about what the chain would cost.
    if (m_nengine_evictfirstlate > 0 && !m_bPassWidened) return false;
    SLentChainSettings lent(*this);
    if (EjectDepth() <= 0) return false;
    m_nEjectTriesEnd = m_nTries + nTries;
    const bool bPlaced = EjectChain(pUnit, m_nEngine_t0, 0);
    m_nEjectTriesEnd = 0;
    if (!bPlaced) return false;
    ++m_nEvictChains;
    ++m_nDepth;
    return true;
}

bool CAlgoritmus::EvictForUnit(CPriebeznyProblem* pUnit) {
    const int nMode = EvictLoopMode();
    if (nMode <= 0 || !m_pBacktrack || pUnit->m_pParameter->GetValue() >= 0) return false;
    if (pUnit->GetKickRatio() >= 1.0) return false;
    const std::size_t nWide =
        m_nengine_evictwide > 0 ? static_cast<std::size_t>(m_nengine_evictwide) : kEvictDefaultWide;
    const std::size_t nTabu =
        m_nengine_evicttabu >= 0 ? static_cast<std::size_t>(m_nengine_evicttabu) : kEvictDefaultTabu;
    ++m_nEvictTried;
    SLentChainSettings lent(*this);
    // 2: an ejection chain first, which places every unit it moves or nothing.
    if ((nMode & 2) && EjectDepth() > 0 && EjectChain(pUnit, m_nEngine_t0, 0)) {
        ++m_nEvictChains;
        ++m_nDepth;
        return true;
    }
    // 8: the chains alone.
    if (nMode & 8) return false;
    std::vector<SValueUnits> values;
    std::vector<CPriebeznyProblem*> best;
    if (!ChooseFewestUnits(pUnit, best, nullptr, nTabu > 0 ? &m_EvictTabu : nullptr, nWide, &values)) return false;
    std::stable_sort(values.begin(), values.end(),
                     [](const SValueUnits& a, const SValueUnits& b) { return a.dCost < b.dCost; });
    for (std::size_t k = 0; k < values.size() && k < kEvictValues; ++k) {
        SValueUnits& value = values[k];
        std::sort(value.units.begin(), value.units.end(),
                  [](const CPriebeznyProblem* a, const CPriebeznyProblem* b) { return a->m_nIndex < b->m_nIndex; });
        CAlgRiesenie before(this);
        for (CPriebeznyProblem* pOther : value.units) TakeOffUnit(pOther);
        if (!PlaceAtValueIfClean(pUnit, value.nValue)) {
            // A rule wider than the named units still refuses the value.
            before.Restore();
            RequireAssignedNow();
            continue;
        }
        for (CPriebeznyProblem* pOther : value.units) {
            ++pOther->m_nFewestKicked;
            pOther->m_nKeptValue = -1;
            pOther->m_bKickedNow = 1;
        }
        // The new order: the units that stay before the unit, the unit, the units taken off, the rest.
        const int d = m_nDepth;
        int nFrom = d;
        for (int i = 0; i < d; ++i)
            if (static_cast<CPriebeznyProblem*>(m_lstSearchOrder.GetAt(i))->m_bKickedNow) {
                nFrom = i;
                break;
            }
        const int nUnitAt = OrderUnitThenMoved(nFrom, d, pUnit, value.units);
        for (CPriebeznyProblem* pOther : value.units) pOther->m_bKickedNow = 0;
        m_nDepth = nUnitAt + 1;
        pUnit->m_nVykop += static_cast<int>(value.units.size());
        m_nRunKickOuts += static_cast<int>(value.units.size());
        ++m_nKickOutSteps;
        ++m_nEvictMade;
        if (nTabu > 0) {
            m_EvictTabu.push_back(pUnit);
            if (m_EvictTabu.size() > nTabu) m_EvictTabu.erase(m_EvictTabu.begin());
        }
        return true;
    }
    return false;
}
