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
// a place that is free. A level's scan of its unit's values passes over unset the values where
// more placed cards of the card's groups or teachers stand than the level may take off, or one
// the chain moved (EjectClosedValues): values the scan itself would pass over, found without
// setting them.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/model/CAlgoritmus.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CParameter.h"
#include "engine/model/CParameterKartaPozicia.h"
#include "engine/search/CAlgRiesenie.h"
#include "engine/search/CBacktrack.h"
#include "engine/search/CPriebeznyProblem.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"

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

std::vector<char> CAlgoritmus::EjectClosedValues(CPriebeznyProblem* pUnit, const std::vector<CPriebeznyProblem*>& avoid,
                                                 std::size_t nMaxUnits) {
    std::vector<char> closed;
    auto* pVariable = DynamicDowncast<CParameterKartaPozicia>(pUnit->m_pParameter);
    auto* pCard = pVariable ? DynamicDowncast<CKartaHelper>(pVariable->GetHelper()) : nullptr;
    if (!pCard || !pCard->m_pKarta || !pCard->m_pKarta->m_pHodina || pCard->m_pKarta->m_pHodina->IsSeminar())
        return closed;
    if (m_ejectGroupMates.empty()) {
        // A group or a teacher of two cards at one period is a collision whatever else holds;
        // sections chosen by students do not say who meets whom and have no mates.
        std::unordered_map<const CObject*, std::vector<CKartaHelper*>> byHolder;
        std::vector<CKartaHelper*> cards;
        for (CObject* p : GetHelpers(HelperKindKarta)) {
            auto* pHelper = DynamicDowncast<CKartaHelper>(p);
            if (!pHelper || !pHelper->m_pPozicia || !pHelper->m_pKarta || !pHelper->m_pKarta->m_pHodina ||
                pHelper->m_pKarta->m_pHodina->IsSeminar())
                continue;
            cards.push_back(pHelper);
            for (CObject* pGroup : pHelper->m_pKarta->m_pHodina->m_lstSkupiny) byHolder[pGroup].push_back(pHelper);
            for (CObject* pTeacher : pHelper->m_pKarta->m_pHodina->m_lstUcitelia) byHolder[pTeacher].push_back(pHelper);
        }
        for (CKartaHelper* pHelper : cards) {
            std::vector<CKartaHelper*>& mates = m_ejectGroupMates[pHelper];
            for (CObject* pGroup : pHelper->m_pKarta->m_pHodina->m_lstSkupiny)
                mates.insert(mates.end(), byHolder[pGroup].begin(), byHolder[pGroup].end());
            for (CObject* pTeacher : pHelper->m_pKarta->m_pHodina->m_lstUcitelia)
                mates.insert(mates.end(), byHolder[pTeacher].begin(), byHolder[pTeacher].end());
            std::sort(mates.begin(), mates.end());
            mates.erase(std::unique(mates.begin(), mates.end()), mates.end());
            mates.erase(std::remove(mates.begin(), mates.end(), pHelper), mates.end());
        }
    }
    const auto found = m_ejectGroupMates.find(pCard);
    if (found == m_ejectGroupMates.end()) return closed;
    // The placed mates' units and places, once for every value.
    struct SPlaced {
        CPriebeznyProblem* pUnit;
        int nWeekKey, nDayKey, nFrom, nTo;
        bool bAvoid;
    };
    std::vector<SPlaced> placed;
    for (CKartaHelper* pMate : found->second) {
        CParameter* pMateVariable = pMate->m_pPozicia;
        CPriebeznyProblem* pMateUnit = pMateVariable->m_pPriebeznyProblem;
        if (!pMateUnit || pMateVariable->IsLocked() || pMateVariable->GetValue() < 0 ||
            !pMateVariable->GetCheckNode()->m_bRequired || pMate->GetDayKey() == 0)
            continue;
        placed.push_back({pMateUnit, pMate->GetWeekKey(), pMate->GetDayKey(), pMate->GetPeriod(),
                          pMate->GetPeriod() + pMate->m_nExtraPeriods,
                          std::find(avoid.begin(), avoid.end(), pMateUnit) != avoid.end()});
    }
    const int nValues = pVariable->GetValueCount();
    closed.assign(static_cast<std::size_t>(std::max(nValues, 0)), 0);
    std::vector<CPriebeznyProblem*> hit;
    for (int v = 0; v < nValues; ++v) {
        int nWeekKey = 0, nDayKey = 0, nPeriod = 0;
        if (!pVariable->Decode(v, nWeekKey, nDayKey, nPeriod)) continue;
        const int nTo = nPeriod + pCard->m_nExtraPeriods;
        hit.clear();
        bool bClosed = false;
        for (const SPlaced& other : placed) {
            if (!(other.nWeekKey & nWeekKey) || !(other.nDayKey & nDayKey) || other.nTo < nPeriod || other.nFrom > nTo)
                continue;
            if (other.bAvoid) {
                bClosed = true;
                break;
            }
            if (std::find(hit.begin(), hit.end(), other.pUnit) == hit.end()) hit.push_back(other.pUnit);
            if (nMaxUnits > 0 && hit.size() > nMaxUnits) {
                bClosed = true;
                break;
            }
        }
        closed[static_cast<std::size_t>(v)] = bClosed ? 1 : 0;
    }
    return closed;
}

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
    if (nLevel > 0) {
        const std::int64_t nPlaceFrom = EjectNowUs();
        const bool bPlaced =
            pUnit->Place(*m_pBacktrack, m_nengine_ejectbudget > 0 ? m_nengine_ejectbudget : nBudget, true, false);
        m_nEjectPlaceUs += EjectNowUs() - nPlaceFrom;
        if (bPlaced) return true;
    }
    const int nMaxCalls = m_nengine_ejectcalls > 0 ? m_nengine_ejectcalls : kEjectDefaultCalls;
    const auto spent = [this]() { return m_nEjectTriesEnd > 0 && m_nTries >= m_nEjectTriesEnd; };
    if (nLevel >= EjectDepth() || nCalls >= nMaxCalls || m_bAbort || spent() ||
        (nDeadlineUs > 0 && EjectNowUs() > nDeadlineUs))
        return false;
    const std::size_t nWide =
        m_nengine_ejectwide > 0 ? static_cast<std::size_t>(m_nengine_ejectwide) : kEjectDefaultWide;
    const int nBranch = m_nengine_ejectbranch > 0 ? m_nengine_ejectbranch : kEjectDefaultBranch;
    std::vector<SValueUnits> values;
    std::vector<CPriebeznyProblem*> best;
    const std::int64_t nScanFrom = EjectNowUs();
    const std::vector<char> closed = EjectClosedValues(pUnit, moved, nWide);
    const bool bAny = ChooseFewestUnits(pUnit, best, nullptr, &moved, nWide, &values, &closed);
    m_nEjectScanUs += EjectNowUs() - nScanFrom;
    m_nEjectValues += pUnit->m_pParameter->GetValueCount();
    m_nEjectValuesKept += static_cast<std::int64_t>(values.size());
    if (!bAny) return false;
    std::stable_sort(values.begin(), values.end(),
                     [](const SValueUnits& a, const SValueUnits& b) { return a.dCost < b.dCost; });
    for (std::size_t k = 0; k < values.size() && k < static_cast<std::size_t>(nBranch); ++k) {
        if (nCalls++ >= nMaxCalls || spent()) return false;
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
    const std::int64_t nFrom = EjectNowUs();
    struct STimer {
        std::int64_t& n;
        std::int64_t nFrom;
        ~STimer() { n += EjectNowUs() - nFrom; }
    } timer{m_nEjectUs, nFrom};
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
