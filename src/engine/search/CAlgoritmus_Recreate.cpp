// CAlgoritmus: ruin and recreate at a pass's end ("recreate", "recreateform", "recreateshare",
// "recreatefreeze", "recreatedays", "recreatetries", "recreatekicks", "recreatelate"). When the
// repair at a pass's end stalls with cards pending, a move takes a region of the timetable off (by
// default a share of the cards at random, those of the pending cards' classes and teachers
// likelier; or a pending card's year on a few days, or every pending card's classes and teachers
// on a few days) and lets the placement loop's own steps place the region and the pending cards
// again within a budget of tries. By default the cards outside the region are held where they
// stand for the move, so that the placements' searches move only the region's cards and no
// kick-out step reaches beyond it; without that hold the loop's kick-out steps take off cards
// anywhere, as in a pass. The move's state is kept when it leaves no more units out than the
// state it started from (or, with "recreatelate", than the state so many moves before: late
// acceptance); else the state goes back. The best state is what the repair keeps.

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <set>
#include <vector>

#include "engine/model/CAlgoritmus.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CParameter.h"
#include "engine/search/CAlgRiesenie.h"
#include "engine/search/CBacktrack.h"
#include "engine/search/CPriebeznyProblem.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"

namespace {

/// Days a region of forms 0 and 1 spans unless "recreatedays" says otherwise.
constexpr int kRecreateDefaultDays = 2;
/// The share of the cards (thousandths) form 2 takes off unless "recreateshare" says otherwise.
constexpr int kRecreateDefaultShare = 60;
/// A move's tries unless "recreatetries" says otherwise.
constexpr int kRecreateDefaultTries = 20000;
/// Form 2: a card of a pending card's classes or teachers is this many times as likely to come off
/// (at most certain).
constexpr int kRecreateNearWeight = 4;

std::int64_t RecreateNowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

CKartaHelper* RecreateHelper(const CPriebeznyProblem* pUnit) {
    if (pUnit->m_pParameter->m_nTyp != ParameterTypeKartaPozicia) return nullptr;
    auto* pHelper = DynamicDowncast<CKartaHelper>(pUnit->m_pParameter->GetHelper());
    if (!pHelper || !pHelper->m_pKarta || !pHelper->m_pKarta->m_pHodina) return nullptr;
    return pHelper;
}

bool RecreatePlaced(const CPriebeznyProblem* pUnit) {
    return pUnit->m_pParameter->GetValue() >= 0 && pUnit->m_pParameter->GetCheckNode()->m_bRequired != 0;
}

void AddClassesOfCard(const CKartaHelper* pHelper, std::set<const CObject*>& classes) {
    for (CObject* p : pHelper->m_pKarta->m_pHodina->m_lstSkupiny) {
        const auto* pGroup = static_cast<const CSkupina*>(p);
        if (pGroup->m_pTrieda) classes.insert(pGroup->m_pTrieda);
    }
}

bool CardSharesClass(const CKartaHelper* pHelper, const std::set<const CObject*>& classes) {
    for (CObject* p : pHelper->m_pKarta->m_pHodina->m_lstSkupiny) {
        const auto* pGroup = static_cast<const CSkupina*>(p);
        if (pGroup->m_pTrieda && classes.count(pGroup->m_pTrieda)) return true;
    }
    return false;
}

bool CardSharesTeacher(const CKartaHelper* pHelper, const std::set<const CObject*>& teachers) {
    for (CObject* p : pHelper->m_pKarta->m_pHodina->m_lstUcitelia)
        if (teachers.count(p)) return true;
    return false;
}

}  // namespace

bool CAlgoritmus::RecreateDue(std::int64_t nDeadlineUs) const {
    if (m_nengine_recreate <= 0 || !m_pBacktrack || nDeadlineUs <= 0) return false;
    const std::int64_t nNow = RecreateNowUs();
    if (nNow >= nDeadlineUs) return false;
    const std::int64_t nStart = m_nPassesStartUs > 0 ? m_nPassesStartUs : m_nLoopStartUs;
    return nNow - nStart >= static_cast<std::int64_t>(m_nengine_recreate) * 1000000;
}

void CAlgoritmus::RecreateRegion(const std::vector<CPriebeznyProblem*>& pending,
                                 std::vector<CPriebeznyProblem*>& region) {
    region.clear();
    const auto draw = [this]() { return GroupDaysDrawFor(m_nSeed, m_nRandomCounter++); };
    std::vector<CPriebeznyProblem*> cards;
    for (CPriebeznyProblem* pUnit : pending)
        if (RecreateHelper(pUnit)) cards.push_back(pUnit);
    // The placed, unlocked card units and the days they use.
    std::vector<CPriebeznyProblem*> placed;
    int nAllDays = 0;
    for (CObject* p : m_lstSearchOrder) {
        auto* pUnit = static_cast<CPriebeznyProblem*>(p);
        CKartaHelper* pHelper = RecreateHelper(pUnit);
        if (!pHelper || pUnit->m_pParameter->IsLocked() || !RecreatePlaced(pUnit)) continue;
        nAllDays |= pHelper->GetDayKey();
        placed.push_back(pUnit);
    }
    if (cards.empty() || placed.empty()) return;
    const int nForm = m_nengine_recreateform;
    if (nForm == 2) {
        // A share of the cards at random, a card of a pending card's classes or teachers more likely.
        std::set<const CObject*> classes;
        std::set<const CObject*> teachers;
        for (CPriebeznyProblem* pUnit : cards) {
            const CKartaHelper* pHelper = RecreateHelper(pUnit);
            AddClassesOfCard(pHelper, classes);
            for (CObject* pTeacher : pHelper->m_pKarta->m_pHodina->m_lstUcitelia) teachers.insert(pTeacher);
        }
        const int nShare = m_nengine_recreateshare > 0 ? m_nengine_recreateshare : kRecreateDefaultShare;
        const double dChance = std::min(1.0, nShare / 1000.0);
        const double dNearChance = std::min(1.0, dChance * kRecreateNearWeight);
        for (CPriebeznyProblem* pUnit : placed) {
            const CKartaHelper* pHelper = RecreateHelper(pUnit);
            const bool bNear = CardSharesClass(pHelper, classes) || CardSharesTeacher(pHelper, teachers);
            if (static_cast<double>(draw() & 0xffffff) < (bNear ? dNearChance : dChance) * 16777216.0)
                region.push_back(pUnit);
        }
        return;
    }
    // Forms 0 and 1: the days, drawn at random among those in use, the first a day of a pending
    // card's value where it could stand.
    std::vector<int> days;
    for (int d = 0; d < 32; ++d)
        if (nAllDays & (1 << d)) days.push_back(d);
    if (days.empty()) return;
    CPriebeznyProblem* pCard = cards[draw() % cards.size()];
    const int nCount = std::min<int>(static_cast<int>(days.size()),
                                     m_nengine_recreatedays > 0 ? m_nengine_recreatedays : kRecreateDefaultDays);
    int nDays = 0;
    for (int i = 0; i < nCount; ++i) {
        const std::size_t j = static_cast<std::size_t>(i) + draw() % (days.size() - static_cast<std::size_t>(i));
        std::swap(days[static_cast<std::size_t>(i)], days[j]);
        nDays |= 1 << days[static_cast<std::size_t>(i)];
    }
    std::set<const CObject*> classes;
    std::set<const CObject*> teachers;
    const CKartaHelper* pCardHelper = RecreateHelper(pCard);
    AddClassesOfCard(pCardHelper, classes);
    for (CObject* pTeacher : pCardHelper->m_pKarta->m_pHodina->m_lstUcitelia) teachers.insert(pTeacher);
    std::vector<std::uint8_t> in(placed.size(), 0);
    if (nForm == 1) {
        // Form 1: every pending card's classes and teachers; their cards on those days, no wider.
        for (CPriebeznyProblem* pUnit : cards) {
            const CKartaHelper* pHelper = RecreateHelper(pUnit);
            AddClassesOfCard(pHelper, classes);
            for (CObject* pTeacher : pHelper->m_pKarta->m_pHodina->m_lstUcitelia) teachers.insert(pTeacher);
        }
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const CKartaHelper* pHelper = RecreateHelper(placed[i]);
            if ((pHelper->GetDayKey() & nDays) == 0) continue;
            if (CardSharesClass(pHelper, classes) || CardSharesTeacher(pHelper, teachers)) region.push_back(placed[i]);
        }
        return;
    }
    // Form 0: the card's year on those days (its classes, widened by the classes of every card
    // there that shares one of them), and the card's teachers' cards on those days.
    for (bool bGrown = true; bGrown;) {
        bGrown = false;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            if (in[i]) continue;
            const CKartaHelper* pHelper = RecreateHelper(placed[i]);
            if ((pHelper->GetDayKey() & nDays) == 0 || !CardSharesClass(pHelper, classes)) continue;
            in[i] = 1;
            const std::size_t nBefore = classes.size();
            AddClassesOfCard(pHelper, classes);
            bGrown = bGrown || classes.size() != nBefore;
        }
    }
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const CKartaHelper* pHelper = RecreateHelper(placed[i]);
        if (!in[i] && (pHelper->GetDayKey() & nDays) != 0 && CardSharesTeacher(pHelper, teachers)) in[i] = 1;
        if (in[i]) region.push_back(placed[i]);
    }
}

bool CAlgoritmus::RecreateLoop(std::int64_t nTries, std::int64_t nDeadlineUs, bool bNoKickOut) {
    const std::int64_t nTriesAtStart = m_nTries;
    const int nUnits = m_lstSearchOrder.GetCount();
    while (m_nDepth < nUnits && !m_bAbort) {
        if (m_nTries - nTriesAtStart >= nTries) break;
        if (nDeadlineUs > 0 && RecreateNowUs() > nDeadlineUs) break;
        if (PlaceDirect()) continue;
        if (m_bAbort) break;
        auto* pUnit = static_cast<CPriebeznyProblem*>(m_lstSearchOrder.GetAt(m_nDepth));
        if (pUnit->m_bMrtvy) {
            ++m_nDepth;
            continue;
        }
        if (PlaceWithTries()) continue;
        if (m_bAbort) break;
        if (!bNoKickOut && KickOut()) continue;
        if (m_bAbort) break;
        const int nCelkom = m_nEngine_max_vykop_celkom;
        if (m_bEngine_zlava_enabled && nCelkom > 0 && pUnit->GetKickRatio() <= 1.0) {
            pUnit->m_nVykop += std::max(1, m_nEngine_max_vykop / 2);
            continue;
        }
        GiveUpUnit(pUnit);
    }
    m_nRelaxLevel = 0;
    // What the loop did not place is pending.
    bool bAll = true;
    for (CObject* p : m_lstSearchOrder) {
        auto* pUnit = static_cast<CPriebeznyProblem*>(p);
        const bool bOut = pUnit->m_pParameter->GetValue() < 0 || pUnit->m_pParameter->GetCheckNode()->m_bRequired == 0;
        if (bOut) {
            if (pUnit->m_pParameter->GetValue() >= 0) TakeOffUnit(pUnit);
            pUnit->SetRequired(false);
            pUnit->m_bMrtvy = 1;
            bAll = false;
        } else {
            pUnit->m_bMrtvy = 0;
        }
    }
    return bAll;
}

std::size_t CAlgoritmus::RecreateMove(const std::vector<CPriebeznyProblem*>& pending, std::int64_t nTries,
                                      std::int64_t nDeadlineUs, const std::vector<CPriebeznyProblem*>* pRegion,
                                      bool bFreeze) {
    std::vector<CPriebeznyProblem*> region;
    if (pRegion)
        region = *pRegion;
    else
        RecreateRegion(pending, region);
    ++m_nRecreateMoves;
    m_nRecreateTaken += static_cast<std::int64_t>(region.size());
    for (CPriebeznyProblem* pUnit : region) TakeOffUnit(pUnit);
    // The order: the units that stand, in their order, then the pending units and the region in
    // the loop's own order; the loop starts at the first unit to place, with fresh kick-out counts.
    const std::set<CPriebeznyProblem*> tailSet = [&] {
        std::set<CPriebeznyProblem*> s(region.begin(), region.end());
        s.insert(pending.begin(), pending.end());
        return s;
    }();
    std::vector<CObject*> order;
    std::vector<CObject*> tail;
    for (CObject* p : m_lstSearchOrder) {
        auto* pUnit = static_cast<CPriebeznyProblem*>(p);
        if (tailSet.count(pUnit) || !RecreatePlaced(pUnit))
            tail.push_back(p);
        else
            order.push_back(p);
    }
    const int nFirst = static_cast<int>(order.size());
    order.insert(order.end(), tail.begin(), tail.end());
    for (std::size_t i = 0; i < order.size(); ++i) m_lstSearchOrder.SetAt(static_cast<int>(i), order[i]);
    // Every unit's kick-out count starts afresh (a unit the pass charged to its total would be
    // given up at its first failure in the move), and none is given up: a unit given up before
    // and placed since (by the repair's walk, or in the state a move went back to) would be
    // passed over by the loop once a kick-out step took it off.
    for (CObject* p : m_lstSearchOrder) {
        auto* pUnit = static_cast<CPriebeznyProblem*>(p);
        pUnit->m_nVykop = 0;
        pUnit->m_nKeptValue = -1;
        pUnit->m_bMrtvy = 0;
    }
    for (CObject* p : tail) static_cast<CPriebeznyProblem*>(p)->SetRequired(false);
    SortSearchOrder(*this, nFirst, m_lstSearchOrder.GetCount());
    m_nDepth = nFirst;
    // "recreatefreeze": the cards that stand outside the region are held where they are for the
    // move (the run's lock, as the run mode's), so that the placements' searches move only the
    // region's cards, and the loop takes no kick-out step.
    std::vector<CParameter*> frozen;
    if (pRegion ? bFreeze : m_nengine_recreatefreeze > 0)
        for (int i = 0; i < nFirst; ++i) {
            CParameter* pParameter = static_cast<CPriebeznyProblem*>(m_lstSearchOrder.GetAt(i))->m_pParameter;
            if (pParameter->m_nTyp != ParameterTypeKartaPozicia || pParameter->m_aLock[ParameterLockRun]) continue;
            pParameter->m_aLock[ParameterLockRun] = 1;
            frozen.push_back(pParameter);
        }
    RecreateLoop(nTries, nDeadlineUs, !frozen.empty());
    for (CParameter* pParameter : frozen) pParameter->m_aLock[ParameterLockRun] = 0;
    std::size_t nLeft = 0;
    for (CObject* p : m_lstSearchOrder) nLeft += static_cast<CPriebeznyProblem*>(p)->m_bMrtvy ? 1 : 0;
    return nLeft;
}

std::size_t CAlgoritmus::RecreateMoves(std::int64_t nDeadlineUs) {
    const auto collectPending = [this](std::vector<CPriebeznyProblem*>& out) {
        out.clear();
        for (CObject* p : m_lstSearchOrder) {
            auto* pUnit = static_cast<CPriebeznyProblem*>(p);
            if (!RecreatePlaced(pUnit)) out.push_back(pUnit);
        }
    };
    std::vector<CPriebeznyProblem*> pending;
    collectPending(pending);
    if (pending.empty()) return 0;
    CAlgRiesenie best(this);
    CAlgRiesenie current(this);
    best.Capture();
    current.Capture();
    std::size_t nBest = pending.size();
    std::size_t nCurrent = nBest;
    const int nLate = std::max(0, m_nengine_recreatelate);
    std::vector<std::size_t> history(static_cast<std::size_t>(std::max(1, nLate)), nCurrent);
    const std::int64_t nTries = m_nengine_recreatetries > 0 ? m_nengine_recreatetries : kRecreateDefaultTries;
    const int nKickTotal = m_nEngine_max_vykop_celkom;
    // "recreatekicks": a unit's kick-out total within a move (0: the pass's).
    const int nMoveKicks = m_nengine_recreatekicks > 0 ? m_nengine_recreatekicks : nKickTotal;
    for (std::int64_t nMove = 0; !m_bAbort && !pending.empty(); ++nMove) {
        if (RecreateNowUs() >= nDeadlineUs) break;
        m_nEngine_max_vykop_celkom = nMoveKicks;
        const std::size_t nLeft = RecreateMove(pending, nTries, nDeadlineUs);
        m_nEngine_max_vykop_celkom = nKickTotal;
        std::size_t& nOld = history[static_cast<std::size_t>(nMove) % history.size()];
        const bool bAccept = nLeft <= nCurrent || (nLate > 0 && nLeft <= nOld);
        if (bAccept) {
            ++m_nRecreateAccepted;
            nCurrent = nLeft;
            current.Capture();
            if (nLeft < nBest) {
                ++m_nRecreateGains;
                nBest = nLeft;
                best.Capture();
            }
        } else {
            current.Restore();
            RequireAssignedNow();
        }
        if (nLate > 0) nOld = nCurrent;
        collectPending(pending);
        ReportProgress(false);
    }
    m_nEngine_max_vykop_celkom = nKickTotal;
    // The best state, its pending units given up.
    best.Restore();
    RequireAssignedNow();
    collectPending(pending);
    for (CObject* p : m_lstSearchOrder) {
        auto* pUnit = static_cast<CPriebeznyProblem*>(p);
        pUnit->m_bMrtvy = RecreatePlaced(pUnit) ? 0 : 1;
        if (pUnit->m_bMrtvy) pUnit->SetRequired(false);
    }
    return pending.size();
}

bool CAlgoritmus::TryFreedDaysForUnit(CPriebeznyProblem* pUnit, int nDays, std::int64_t nTries,
                                      std::int64_t nDeadlineUs) {
    const CKartaHelper* pCardHelper = RecreateHelper(pUnit);
    if (!pCardHelper || nDays <= 0 || !m_pBacktrack || pUnit->m_pParameter->IsLocked()) return false;
    // The first day: the one its value of the fewest placed units in the way puts the card on.
    int nDayKey = 0;
    std::vector<CPriebeznyProblem*> hit;
    if (!ChooseFewestUnits(pUnit, hit, &nDayKey) || nDayKey == 0) return false;
    std::vector<CPriebeznyProblem*> pending;
    std::vector<CPriebeznyProblem*> placed;
    int nAllDays = 0;
    for (CObject* p : m_lstSearchOrder) {
        auto* pOther = static_cast<CPriebeznyProblem*>(p);
        if (!RecreatePlaced(pOther)) {
            pending.push_back(pOther);
            continue;
        }
        const CKartaHelper* pHelper = RecreateHelper(pOther);
        if (!pHelper || pOther->m_pParameter->IsLocked()) continue;
        nAllDays |= pHelper->GetDayKey();
        placed.push_back(pOther);
    }
    // The other days drawn among those in use.
    std::vector<int> days;
    for (int d = 0; d < 32; ++d)
        if ((nAllDays & (1 << d)) && (nDayKey & (1 << d)) == 0) days.push_back(d);
    int nMask = nDayKey;
    for (int i = 1; i < nDays && !days.empty(); ++i) {
        const std::size_t j = GroupDaysDrawFor(m_nSeed, m_nRandomCounter++) % days.size();
        nMask |= 1 << days[j];
        days.erase(days.begin() + static_cast<std::ptrdiff_t>(j));
    }
    std::set<const CObject*> classes;
    std::set<const CObject*> teachers;
    AddClassesOfCard(pCardHelper, classes);
    for (CObject* pTeacher : pCardHelper->m_pKarta->m_pHodina->m_lstUcitelia) teachers.insert(pTeacher);
    std::vector<CPriebeznyProblem*> region;
    for (CPriebeznyProblem* pOther : placed) {
        const CKartaHelper* pHelper = RecreateHelper(pOther);
        if ((pHelper->GetDayKey() & nMask) != 0 &&
            (CardSharesClass(pHelper, classes) || CardSharesTeacher(pHelper, teachers)))
            region.push_back(pOther);
    }
    ++m_nFreedTried;
    m_nFreedTaken += static_cast<std::int64_t>(region.size());
    const std::int64_t nStartUs = RecreateNowUs();
    struct STimed {
        std::int64_t& nUs;
        std::int64_t nStartUs;
        ~STimed() { nUs += RecreateNowUs() - nStartUs; }
    } timed{m_nFreedUs, nStartUs};
    CAlgRiesenie before(this);
    before.Capture();
    const std::size_t nBefore = pending.size();
    const std::size_t nLeft = RecreateMove(pending, nTries, nDeadlineUs, &region, true);
    if (nLeft < nBefore) {
        ++m_nFreedKept;
        ReportProgress(false);
        return true;
    }
    before.Restore();
    RequireAssignedNow();
    for (CObject* p : m_lstSearchOrder) {
        auto* pOther = static_cast<CPriebeznyProblem*>(p);
        pOther->m_bMrtvy = RecreatePlaced(pOther) ? 0 : 1;
        if (pOther->m_bMrtvy) pOther->SetRequired(false);
    }
    ReportProgress(false);
    return false;
}
