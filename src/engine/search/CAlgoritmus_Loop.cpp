// CAlgoritmus: the placement loop. It walks the search order; each unit gets a direct
// placement with the small budget, then one with the larger budget (relaxed when enabled),
// then a kick-out step that takes colliding earlier units off the timetable and moves the
// failing unit back in the order. Limits of time, failures and budgets stop it; at the end
// the points are optimised and the result written back.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/constraints/ClassConstraints.h"
#include "engine/constraints/TeacherConstraints.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CHelper.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CRiesenie.h"
#include "engine/expressions/CRiesenieNepriame.h"
#include "engine/expressions/CSInteger.h"
#include "engine/expressions/CSIntegerPlacement.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CParameter.h"
#include "engine/model/CTriedaHelper.h"
#include "engine/model/CUcitelHelper.h"
#include "engine/model/IGeneratorHost.h"
#include "engine/search/CAlgRiesenie.h"
#include "engine/search/CBacktrack.h"
#include "engine/search/CMCMaster.h"
#include "engine/search/CPriebeznyProblem.h"
#include "engine/search/MixRandom.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"

namespace {

/// The shortest time between two counts of the violated checks in progress reports that are
/// not final (microseconds): a progress display reads them a few times a second.
constexpr std::int64_t kLoopViolatedCountUs = 100000;

/// The steady clock in microseconds: a limit of 0 seconds is passed as soon as any time has.
std::int64_t LoopNowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

CPriebeznyProblem* LoopUnitAt(const CAlgoritmus& alg, int nIndex) {
    return static_cast<CPriebeznyProblem*>(alg.m_lstSearchOrder.GetAt(nIndex));
}

/// The unit's variable is required, that is, the unit stands placed.
bool LoopIsRequired(const CPriebeznyProblem* pUnit) {
    return pUnit->m_pParameter->GetCheckNode()->m_bRequired != 0;
}

/// The document card of the unit's variable when its helper is a card helper.
CKarta* LoopCardOf(const CPriebeznyProblem* pUnit) {
    auto* pHelper = DynamicDowncast<CKartaHelper>(pUnit->m_pParameter->GetHelper());
    return pHelper ? pHelper->m_pKarta : nullptr;
}

/// How deep the probe follows a collision's indirect moves to the units they would move.
constexpr int kLoopProbeDepth = 4;

/// Rounds in which a pass takes up its given-up units again before it ends, and for how many
/// given-up units at most: the larger of the minimum and one unit in so many.
constexpr int kLoopRetryRounds = 3;
constexpr int kLoopRetryMinUnits = 2;
constexpr int kLoopRetryUnitsPerUnit = 200;

/// The kick-out steps after which a placement loop gives its units up sooner (see "latesteps")
/// where the exchange is in the loop by its rule.
constexpr int kLoopLateStepsByRule = 2000;

/// The repair's placement budgets as parts of the larger budget ("t2"): a pending unit's first
/// try (it failed before, and almost always fails again; the rare success needs a few dozen
/// tries) and the taken-off units' placements (nearly all succeed within ten tries).
constexpr int kLoopRepairFirstDivisor = 10;
constexpr int kLoopRepairReplaceDivisor = 5;
constexpr int kLoopRepairMinBudget = 50;
/// The repair goes back to its best state when so many more units are pending than there.
constexpr std::size_t kLoopRepairDrift = 2;
/// The lane moves one pending card of the repair tries unless "lanetries" says otherwise.
constexpr int kLoopLaneTries = 4;
/// The tries of a freed-days step of the repair unless "freetries" says otherwise.
constexpr std::int64_t kLoopFreeTries = 20000;
/// Steps without a gain after which the walk that followed a group-day move stalls.
constexpr int kLoopGroupDaysStall = 300;
/// Values a group-day move's exact lay may look at.
constexpr int kLoopGroupDaysProbes = 20000;
/// The most given-up units the repair takes up when "repairmax" is not set: the larger of the
/// fixed limit and one unit in so many. A year whose passes give up a few per cent of many units
/// (Malta's 956 cards: 60-110 of 1785 units) still gets its repair; a small year that gives up
/// a sixth of its units ends its passes as before.
constexpr int kLoopRepairMaxUnits = 24;
constexpr int kLoopRepairUnitsPerUnit = 12;
/// "blockorder" below 0: the block order is for a run whose first pass has at most so many units
/// (the larger schools' passes were not measured with it).
constexpr int kLoopBlockOrderMaxUnits = 700;

/// The repair's limit of given-up units for a pass over nUnits units.
std::size_t LoopRepairMax(int nSetting, int nUnits) {
    if (nSetting >= 0) return static_cast<std::size_t>(nSetting);
    return static_cast<std::size_t>(std::max(kLoopRepairMaxUnits, nUnits / kLoopRepairUnitsPerUnit));
}

/// The learnt cap of the larger-budget placements ("t2cap=-1"): the caps it chooses from, the
/// uncapped placements it needs before it caps at all, and how often a placement runs uncapped
/// all the same, so that the learning goes on (a capped one tells nothing of what lies beyond).
constexpr int kLoopCapLadder[] = {50, 100, 150, 200, 300, 400, 600};
constexpr std::size_t kLoopCapMinSamples = 12;
constexpr int kLoopCapExploreEvery = 8;
/// The same for a pass of many units ("bigcaplearn"): the caps below "bigcap" it chooses from,
/// and how often a placement runs at "bigcap" all the same.
constexpr int kLoopBigCapLadder[] = {150, 200, 250, 300};
constexpr int kLoopBigCapExploreEvery = 4;

/// The loop's teacher-week move is tried only when at most so many units are left to place.
constexpr int kLoopTeacherWeekLeft = 8;

constexpr std::int32_t kLoopFewestSalt = 0x4d2a91c3;

/// "bigfirst" by its rule (BigFirstWeight): the weight, and the share of the year's periods
/// (one in so many at least) that the long cards must carry.
constexpr int kBigFirstByRule = 200;
constexpr std::int64_t kBigFirstLongShare = 4;
constexpr std::int32_t kLoopRepairRoundSalt = 1000003;

/// The placement unit of a move's variable: the unit a variable registers with when the run
/// makes it (and leaves when it goes); null for a variable without one.
CPriebeznyProblem* LoopUnitOfVariable(CObject* pVariable) {
    auto* pParameter = DynamicDowncast<CParameter>(pVariable);
    return pParameter ? pParameter->m_pPriebeznyProblem : nullptr;
}

/// The units that a move places, moves or kicks out: a kick-out or a value of a variable
/// names its unit directly. With nDepth above 0 the moves it stands for are followed too: a
/// compound names the units of its parts, an indirect move (a request on a node) those of
/// the node's proposals, nDepth levels down.
/// The units go to the end of hit as met, repeats included.
void LoopCollectMovedUnits(CObject* pMove, int nDepth, std::vector<CPriebeznyProblem*>& hit) {
    if (auto* pKick = DynamicDowncast<CRiesenieVykopni>(pMove)) {
        if (pKick->m_pUnit) hit.push_back(pKick->m_pUnit);
    } else if (auto* pSet = DynamicDowncast<CRiesenieParameter>(pMove)) {
        if (CPriebeznyProblem* pUnit = LoopUnitOfVariable(pSet->m_pParameter)) hit.push_back(pUnit);
    } else if (nDepth <= 0) {
        return;
    } else if (auto* pCompound = DynamicDowncast<CRiesenieNepriameCompound>(pMove)) {
        for (int i = 0; i < pCompound->GetCount(); ++i) LoopCollectMovedUnits(pCompound->GetAt(i), nDepth, hit);
    } else if (auto* pIndirect = DynamicDowncast<CRiesenieNepriameSI>(pMove)) {
        if (!pIndirect->m_pNode) return;
        CFastObList proposals;
        pIndirect->m_pNode->GetRiesenia(pIndirect->GetRequest(), proposals);
        for (CObject* p : proposals) {
            LoopCollectMovedUnits(p, nDepth - 1, hit);
            delete p;
        }
    }
}

/// The placed units other than pUnit that the moves of one collision would move or kick
/// out. A collision whose moves name no such unit directly is followed through its compound
/// and indirect moves: a rule over several cards (cards that must start together) answers
/// its collision only with such moves, and the cards it ties to the unit are the ones that
/// collide with it.
/// The units go to the end of hit, repeats included (LoopSortUnique makes it a set); moved is
/// scratch space, kept by the caller so that a probe of many values allocates once.
/// Answers whether the moves' first level (depth 0) named such a unit.
bool LoopCollectCollidingUnits(const CFastObList& moves, const CPriebeznyProblem* pUnit, std::vector<CPriebeznyProblem*>& hit,
                               std::vector<CPriebeznyProblem*>& moved) {
    for (int nDepth : {0, kLoopProbeDepth}) {
        moved.clear();
        for (CObject* pMove : moves) LoopCollectMovedUnits(pMove, nDepth, moved);
        bool bFound = false;
        for (CPriebeznyProblem* pOther : moved)
            if (pOther != pUnit && LoopIsRequired(pOther)) {
                hit.push_back(pOther);
                bFound = true;
            }
        if (bFound) return nDepth == 0;
    }
    return false;
}

/// What the kick-out probe's walks over the values of one unit remember (LoopWalkViolated).
/// A record is known by its check, node and request, which are all that its direct targets and
/// its moves are asked with.
struct SLoopProbeMemo {
    struct SKey {
        const CCheck* pCheck;
        const CSInteger* pNode;
        int nPosition;
        int nThreshold;
        std::uint8_t nFlags;
        bool operator==(const SKey&) const = default;
    };
    static SKey KeyOf(const CKolizia2* pRecord) {
        return {pRecord->m_pCheck, pRecord->m_pNode, pRecord->m_nPosition, pRecord->m_nThreshold, pRecord->m_nFlags};
    }
    static bool Holds(const std::vector<SKey>& keys, const SKey& key) {
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    }
    /// Records whose direct targets named no placed unit at an earlier value of the unit.
    std::vector<SKey> noDirect;
    /// The records walked at the present value (cleared for each value).
    std::vector<SKey> walked;
};

/// Walks the violated collisions of a tried value: for each, the units its moves would move or
/// kick out go to the end of found (repeats included), then visit(record, index of the first
/// of them) answers whether to go on.
/// The moves' first level is asked of the collision without building them (the kick-out
/// probe asks for every value of a unit, and a teacher's week rule builds thousands of moves);
/// only a collision whose first level names no such unit has its moves built and followed.
/// With a memo (the kick-out probe, whose visit only gathers the units as a set), two shortcuts
/// that name the same set of units: a record met again in the same walk (the same check, node and
/// request in the same network) adds nothing and is not walked again; and a record whose direct
/// targets named no placed unit at an earlier value of the unit has its moves built at once: the
/// direct targets are the variables of the moves' first level (CSInteger::CollectDirectTargets),
/// which the moves' own walk names first, so only the cost of asking them is saved. Such a record
/// that names a unit at the first level after all is asked directly again from then on.
template <class Collisions, class Visit>
void LoopWalkViolated(CBacktrack& backtrack, const Collisions& collisions, const CPriebeznyProblem* pUnit,
                      std::vector<CPriebeznyProblem*>& found, std::vector<CPriebeznyProblem*>& moved, Visit visit,
                      SLoopProbeMemo* pMemo = nullptr) {
    std::vector<CObject*> targets;
    for (CObject* pRecordObject : collisions) {
        auto* pRecord = static_cast<CKolizia2*>(pRecordObject);
        if (!CBacktrack::IsViolated(pRecord)) continue;
        const std::size_t nFrom = found.size();
        SLoopProbeMemo::SKey key{};
        bool bMovesAtOnce = false;
        if (pMemo) {
            key = SLoopProbeMemo::KeyOf(pRecord);
            if (SLoopProbeMemo::Holds(pMemo->walked, key)) {
                if (!visit(pRecord, nFrom)) return;
                continue;
            }
            pMemo->walked.push_back(key);
            bMovesAtOnce = SLoopProbeMemo::Holds(pMemo->noDirect, key);
        }
        if (!bMovesAtOnce) {
            targets.clear();
            backtrack.CollectDirectTargets(pRecord, targets);
            for (CObject* pVariable : targets)
                if (CPriebeznyProblem* pOther = LoopUnitOfVariable(pVariable); pOther && pOther != pUnit && LoopIsRequired(pOther))
                    found.push_back(pOther);
        }
        if (found.size() == nFrom) {
            if (pMemo && !bMovesAtOnce) pMemo->noDirect.push_back(key);
            CFastObList moves;
            backtrack.GenerateMoves(pRecord, moves);
            const bool bFirstLevel = LoopCollectCollidingUnits(moves, pUnit, found, moved);
            for (CObject* pMove : moves) delete pMove;
            if (bMovesAtOnce && bFirstLevel)
                pMemo->noDirect.erase(std::find(pMemo->noDirect.begin(), pMemo->noDirect.end(), key));
        }
        if (!visit(pRecord, nFrom)) return;
    }
}

/// Sorts the units by address and drops the repeats: the order, and the members, a
/// std::set<CPriebeznyProblem*> of them would iterate in.
void LoopSortUnique(std::vector<CPriebeznyProblem*>& units) {
    std::sort(units.begin(), units.end(), std::less<CPriebeznyProblem*>());
    units.erase(std::unique(units.begin(), units.end()), units.end());
}

/// The lessons of every area of the linked helpers that holds the lesson and whose check allows
/// at most one card at a time (a teacher, a group, a single room): the lessons that compete with
/// it for its periods, the lesson itself among them.
template <class TAdd>
void ForAtMostOneLessons(const CFastObList& linked, const CHodina* pHodina, bool bNoTeachers, bool bClassSmallest,
                         TAdd&& add) {
    for (CObject* pLinked : linked) {
        auto* pHelper = DynamicDowncast<CHelper>(pLinked);
        if (!pHelper) continue;
        if (bNoTeachers && DynamicDowncast<CUcitelHelper>(pLinked)) continue;
        // With bClassSmallest a class counts only its smallest such area (the lesson's group),
        // not the area over the whole class that holds every group's lessons.
        const bool bSmallest = bClassSmallest && DynamicDowncast<CTriedaHelper>(pLinked);
        const CPlocha* pSmallest = nullptr;
        for (CObject* pArea : pHelper->m_Plochy) {
            auto* pPlocha = static_cast<CPlocha*>(pArea);
            if (!pPlocha->m_Hodiny.Contains(pHodina)) continue;
            const bool bAtMostOne = std::any_of(pPlocha->m_SimpleChecks.begin(), pPlocha->m_SimpleChecks.end(),
                                                [](CObject* pCheck) { return static_cast<CCheck*>(pCheck)->m_nLimit == 1; });
            if (!bAtMostOne) continue;
            if (!bSmallest)
                add(pPlocha->m_Hodiny);
            else if (!pSmallest || pPlocha->m_Hodiny.GetCount() < pSmallest->m_Hodiny.GetCount())
                pSmallest = pPlocha;
        }
        if (pSmallest) add(pSmallest->m_Hodiny);
    }
}

void LoopAtMostOneLessons(const CFastObList& linked, const CHodina* pHodina, std::set<CObject*>& out,
                          bool bNoTeachers = false, bool bClassSmallest = false) {
    ForAtMostOneLessons(linked, pHodina, bNoTeachers, bClassSmallest,
                        [&out](const CFastObList& lessons) { out.insert(lessons.begin(), lessons.end()); });
}

/// The same lessons in a sorted vector without repeats (a set's order, without its nodes).
void LoopAtMostOneLessons(const CFastObList& linked, const CHodina* pHodina, std::vector<CObject*>& out,
                          bool bNoTeachers, bool bClassSmallest) {
    out.clear();
    ForAtMostOneLessons(linked, pHodina, bNoTeachers, bClassSmallest,
                        [&out](const CFastObList& lessons) { out.insert(out.end(), lessons.begin(), lessons.end()); });
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

}  // namespace

bool CAlgoritmus::RunMainLoop() {
    const bool bSkipPlacement = (m_nSearchFlags & RunFlagNoPlacement) != 0;
    m_nLoopStartUs = LoopNowUs();
    m_nViolatedCountedUs = 0;
    m_nRandomCounter = 0x3c5da636;
    m_bStoppedByLimit = false;

    BuildSearchOrder(*this);
    for (CObject* p : m_lstPriebezneProblemy) static_cast<CPriebeznyProblem*>(p)->m_nKeptValue = -1;
    ResetCapLearning();
    m_EvictTabu.clear();
    m_nEarlyCapStepsLeft = EarlyCapsAllowed() ? m_nengine_earlycap : 0;
    m_OriginalOrder.clear();
    for (CObject* p : m_lstSearchOrder) m_OriginalOrder.push_back(static_cast<CPriebeznyProblem*>(p));
    RefreshChecks(false);
    RelaxChecks(nullptr);
    ReportProgress(false);
    if (m_pMCMaster) {
        m_pMCMaster->SyncUnits();
        m_pMCMaster->SyncValues();
    }

    const std::int64_t nLoopBodyUs = LoopNowUs();
    m_RunPartsUs.nSetUp += nLoopBodyUs - m_nLoopStartUs;
    const std::int64_t nSearchUsAtLoop = m_pBacktrack->m_nStatRunMicros;
    bool bAborted = false;
    // A pass that nearly placed everything gives its given-up units another chance: at the end
    // of the order each takes its place again with a fresh kick-out budget, and the loop walks
    // on from the first of them. The units placed since (often the ones that stood in its way,
    // moved elsewhere) leave room that a new pass from the start would have to find again. With
    // many units given up the rounds only lengthen a pass that fails anyway.
    int nRetryRounds = 0;
    int nPassKickSteps = 0;
    const int nT2AtStart = m_nEngine_t2;
    const int nMaxKickAtStart = m_nEngine_max_vykop;
    const int nMinKickAtStart = m_nEngine_min_vykop;
    // A pass of few units takes smaller kick-out steps (see SmallStepsAllowed).
    const bool bSmallSteps = SmallStepsAllowed();
    if (bSmallSteps) {
        m_nEngine_min_vykop = std::min(m_nEngine_min_vykop, std::max(1, m_nengine_smallmink));
        m_nEngine_max_vykop = std::max(m_nEngine_min_vykop, std::min(m_nEngine_max_vykop, m_nengine_smallmaxk));
    }
    const int nKickTotalAtStart = m_nEngine_max_vykop_celkom;
    bool bLate = false;
    const std::int64_t nLoopKicksAtStart = m_nKickOutSteps;
    const int nLateSteps = m_nengine_latesteps >= 0 ? m_nengine_latesteps
                           : ExchangeInLoop()       ? kLoopLateStepsByRule
                                                    : 0;
    const auto retryGivenUp = [this, &nRetryRounds]() {
        if (m_bAbort || m_bFinish || nRetryRounds >= kLoopRetryRounds) return false;
        const int nUnits = m_lstSearchOrder.GetCount();
        int nGivenUp = 0;
        for (int i = 0; i < nUnits; ++i) nGivenUp += LoopUnitAt(*this, i)->m_bMrtvy ? 1 : 0;
        if (nGivenUp == 0 || nGivenUp > std::max(kLoopRetryMinUnits, nUnits / kLoopRetryUnitsPerUnit)) return false;
        int nFirst = -1;
        for (int i = 0; i < nUnits; ++i) {
            CPriebeznyProblem* pUnit = LoopUnitAt(*this, i);
            if (!pUnit->m_bMrtvy) continue;
            pUnit->m_bMrtvy = 0;
            pUnit->m_nVykop = 0;
            if (nFirst < 0) nFirst = i;
        }
        if (nFirst < 0) return false;
        ++nRetryRounds;
        m_nDepth = nFirst;
        ReportProgress(false);
        return true;
    };
    while (!bSkipPlacement && (m_nDepth < m_lstSearchOrder.GetCount() || retryGivenUp())) {
        if (m_pReference) {
            CountViolatedChecks();
            if (!m_pReference->IsCurrentBetter()) {
                m_bStoppedByLimit = true;
                break;
            }
        }
        if (m_nEngine_stop_pp >= 0 && m_nUnplaced > m_nEngine_stop_pp) {
            m_bStoppedByLimit = true;
            break;
        }
        if (m_nengine_stop_zl >= 0) {
            CountViolatedChecks();
            if (m_nViolated > m_nengine_stop_zl) {
                m_bStoppedByLimit = true;
                break;
            }
        }
        const std::int64_t nNow = LoopNowUs();
        const std::int64_t nElapsed = nNow - m_nLoopStartUs;
        // The time limit bounds the whole run: a later pass gets only what the earlier left.
        const std::int64_t nRunElapsed = m_nPassesStartUs > 0 ? nNow - m_nPassesStartUs : nElapsed;
        if (m_nengine_stop_time >= 0 && nRunElapsed > static_cast<std::int64_t>(m_nengine_stop_time) * 1000000) {
            m_bStoppedByLimit = true;
            break;
        }
        // A placement loop that has run for half the time limit gives its units up sooner, so
        // that it ends and its repair gets the rest of the time: a pass the limit cuts off is
        // written back with every unit it had not reached (Malta: a loop of about 3000 kick-out
        // steps, 90-110 s of processor time alone, cut off under load with 150 cards or more
        // left). A pass that started late is measured from its own start. A pass that widened
        // its budgets is a hard one that its wider searches carry, and is left as it is (Pireus:
        // a loop of 60 s and more that, given up sooner, left 4 cards instead of 2).
        // Where the loop's kick-out steps are counted ("latesteps") the switch comes after so many
        // of them, so that one thread's run does not depend on the machine's speed; the clock's
        // switch stays for a slow machine.
        if (!bLate && !m_bPassWidened &&
            ((m_nengine_stop_time >= 0 && m_nengine_lateloop >= 0 &&
              nElapsed * 100 > static_cast<std::int64_t>(m_nengine_stop_time) * 1000000 * m_nengine_lateloop) ||
             (nLateSteps > 0 && m_nKickOutSteps - nLoopKicksAtStart >= nLateSteps))) {
            bLate = true;
            if (m_nengine_latekicks > 0 && m_nengine_latekicks < m_nEngine_max_vykop_celkom) {
                m_nEngine_max_vykop_celkom = m_nengine_latekicks;
                AddDeveloperLog("late loop: units given up after " + std::to_string(m_nengine_latekicks) +
                                " kick-outs from " + std::to_string(nElapsed / 1000000) + " s of the loop (" +
                                std::to_string(m_nKickOutSteps - nLoopKicksAtStart) + " kick-out steps)\n");
            }
        }
        if (m_bPassCutAtGiveUp && m_nUnplaced > std::max(0, m_nengine_giveupcutunits)) {
            AddDeveloperLog("pass cut at " + std::to_string(m_nUnplaced) + " units given up, after " +
                            std::to_string(m_nKickOutSteps - nLoopKicksAtStart) + " kick-out steps\n");
            m_bStoppedByLimit = true;
            break;
        }
        if (m_nPassTriesCap > 0 && static_cast<std::int64_t>(m_nTries) > m_nPassTriesCap) {
            m_bStoppedByLimit = true;
            break;
        }
        if (m_nengine_stop_time_dokonci >= 0 && nElapsed > static_cast<std::int64_t>(m_nengine_stop_time_dokonci) * 1000000)
            m_bFinish = true;
        ShowFigure(m_nDepthShown, m_nDepth);
        if (m_pSafePoint && (m_pSafePoint->m_bDue.load(std::memory_order_acquire) ||
                             (m_pSafePoint->m_nDueTries >= 0 && m_nTries >= m_pSafePoint->m_nDueTries)))
            m_pSafePoint->Reached();
        if (m_bAbort) {
            bAborted = true;
            break;
        }

        if (PlaceDirect()) continue;
        if (m_bAbort) {
            bAborted = true;
            break;
        }
        CPriebeznyProblem* pUnit = LoopUnitAt(*this, m_nDepth);
        if (pUnit->m_bMrtvy) {
            ++m_nDepth;
            continue;
        }
        if (m_bFinish) {
            GiveUpUnit(pUnit);
            ++m_nDepth;
            continue;
        }
        // "evictloop" with 4: the eviction step before the unit's larger-budget search.
        if ((EvictLoopMode() & 4) && EvictForUnit(pUnit)) {
            ReportProgress(false);
            continue;
        }
        // "evictfirst": a short chain before that search, where the loop's chain runs after it.
        if (EvictFirstForUnit(pUnit)) {
            ReportProgress(false);
            continue;
        }
        if (PlaceWithTries()) continue;
        if (m_bAbort) {
            bAborted = true;
            break;
        }
        // "teacherweekloop": the unit's teacher's week laid again around it; the class cards
        // it took off come right after the unit in the order, to be placed next.
        // Only near a pass's end, with few units left to place: earlier the kick-out's cheaper
        // steps do, and a move for every failing unit made the loop longer.
        if (m_nengine_teacherweekloop > 0 && UnitsLeftToPlace() <= kLoopTeacherWeekLeft && PlaceByTeacherWeek(pUnit))
            continue;
        // "exchangeloop": an exchange of two windows that places the unit with nothing taken off
        // spares the kick-out step.
        if (ExchangeInLoop() && TryExchangeForUnit(pUnit)) {
            ++m_nDepth;
            continue;
        }
        // "evictloop": the units in the unit's way at its cheapest value taken off and placed next.
        if (const int nEvict = EvictLoopMode(); nEvict > 0 && !(nEvict & 4) && EvictForUnit(pUnit)) {
            ReportProgress(false);
            continue;
        }
        const int nCelkom = m_nEngine_max_vykop_celkom;
        const double dRatio = nCelkom > 0 ? static_cast<double>(pUnit->m_nVykop) / nCelkom / pUnit->m_fWeight : 1.0;
        if (dumpfail > 0) {
            if (--dumpfail == 0) return RunFailureDump();
        } else if (dumpfail == -1 && dRatio >= 1.0) {
            return RunFailureDump();
        }
        if (KickOut()) {
            if (m_nEarlyCapStepsLeft > 0) --m_nEarlyCapStepsLeft;
            // A pass that has needed many kick-out steps goes on with wider budgets (twice the
            // larger budget, half the kicks a step) for the rest of its loop and its repair.
            // A pass of many units is left as it is (see WidenAllowed).
            if (m_bPassBasesKept && !m_bPassWidened && m_nengine_widenafter >= 0 && WidenAllowed() &&
                ++nPassKickSteps >= m_nengine_widenafter) {
                // A hard pass widens from the run's kick-out steps unless "smallwidened" keeps
                // the smaller ones.
                if (bSmallSteps && m_nengine_smallwidened <= 0) {
                    m_nEngine_min_vykop = nMinKickAtStart;
                    m_nEngine_max_vykop = nMaxKickAtStart;
                }
                WidenPassBudgets();
                // "widenhard": from here on the contended cards come first in the order's sorts.
                if (m_nengine_widenhard > 0) {
                    AddContentionToUnits(m_nengine_widenhard);
                    SortSearchOrder(*this, m_nDepth, m_lstSearchOrder.GetCount());
                }
                AddDeveloperLog("widened after " + std::to_string(nPassKickSteps) + " kick-out steps: t2=" +
                                std::to_string(m_nEngine_t2) + " maxk=" + std::to_string(m_nEngine_max_vykop) + "\n");
            }
            ReportProgress(false);
            continue;
        }
        if (m_bAbort) {
            bAborted = true;
            break;
        }
        // Retrying with a growing kick-out count ends once the ratio passes 1; without a
        // positive total budget the ratio never grows, so there is no retry.
        if (m_bEngine_zlava_enabled && nCelkom > 0 && pUnit->GetKickRatio() <= 1.0) {
            pUnit->m_nVykop += std::max(1, m_nEngine_max_vykop / 2);
            continue;
        }
        if (dumpfail == -1) return RunFailureDump();
        GiveUpUnit(pUnit);
        ReportProgress(false);
    }

    const std::int64_t nLoopEndUs = LoopNowUs();
    m_RunPartsUs.nLoop += nLoopEndUs - nLoopBodyUs;
    m_RunPartsUs.nLoopSearch += m_pBacktrack->m_nStatRunMicros - nSearchUsAtLoop;
    m_nEngine_max_vykop_celkom = nKickTotalAtStart;
    m_nEarlyCapStepsLeft = 0;
    if (m_nengine_blockunit > 0 && BlockUnitsInUse())
        AddDeveloperLog("blocks: " + std::to_string(m_nBlockMatesPlaced) + " cards placed at their block mate's period, " +
                        std::to_string(m_nBlockMatesKicked) + " taken off with their mate, " +
                        std::to_string(m_nBlockUnitsPlaced) + " units placed at one period (" +
                        std::to_string(m_nBlockUnitTrials) + " periods tried)\n");
    if (m_nEvictTried > 0)
        AddDeveloperLog("eviction steps: " + std::to_string(m_nEvictTried) + " asked, " + std::to_string(m_nEvictMade) +
                        " made, " + std::to_string(m_nEvictChains) + " by chains\n");
    if (!bSkipPlacement && !bAborted && !m_bAbort && !m_bFinish && !m_bStoppedByLimit) {
        const std::int64_t nStart = m_nPassesStartUs > 0 ? m_nPassesStartUs : m_nLoopStartUs;
        RepairInRounds(m_nengine_stop_time >= 0 ? nStart + static_cast<std::int64_t>(m_nengine_stop_time) * 1000000
                                                : 0);
    }
    const std::int64_t nRepairEndUs = LoopNowUs();
    m_RunPartsUs.nRepair += nRepairEndUs - nLoopEndUs;
    // The widened budgets are the placement loop's and the repair's; the end optimisation keeps
    // the pass's own.
    m_nEngine_t2 = nT2AtStart;
    m_nEngine_max_vykop = nMaxKickAtStart;
    m_nEngine_min_vykop = nMinKickAtStart;
    ReportProgress(true);
    const std::int64_t nCountedUs = LoopNowUs();
    m_RunPartsUs.nEndCounts += nCountedUs - nRepairEndUs;
    if (optimize && !m_bStoppedByLimit && !bAborted && !m_bAbort && !m_bFinish && !bSkipPlacement) {
        const std::int64_t nTriesBefore = m_nTries;
        OptimizeByTightening();
        if (m_nEngine_OptimalizujBody == 1)
            OptimizeByPenalty();
        else if (m_nEngine_OptimalizujBody == 2 || m_nEngine_OptimalizujBody == 3)
            OptimizeByWeight();
        m_nTriesOptimization = m_nTries - nTriesBefore;
        AddDeveloperLog("p_TriesOptimalizujNaKonci2=" + std::to_string(m_nTriesOptimization) + "\n");
        ReportProgress(true);
    } else if (bSkipPlacement && !m_bStoppedByLimit && !bAborted && !m_bAbort && !m_bFinish) {
        const std::int64_t nTriesBefore = m_nTries;
        ImprovePlacedTimetable();
        m_nTriesOptimization = m_nTries - nTriesBefore;
        ReportProgress(true);
    }
    const std::int64_t nOptimizedUs = LoopNowUs();
    m_RunPartsUs.nOptimize += nOptimizedUs - nCountedUs;
    ApplySolution();
    m_RunPartsUs.nWriteBack += LoopNowUs() - nOptimizedUs;
    return m_nUnplaced == 0 && !m_bStoppedByLimit && !bAborted;
}

int CAlgoritmus::UnitsLeftToPlace() const {
    int n = 0;
    for (int i = m_nDepth; i < m_lstSearchOrder.GetCount(); ++i) {
        const CPriebeznyProblem* pUnit = LoopUnitAt(*this, i);
        n += !pUnit->m_bMrtvy && !LoopIsRequired(pUnit) ? 1 : 0;
    }
    return n;
}

bool CAlgoritmus::PlaceByTeacherWeek(CPriebeznyProblem* pUnit) {
    std::vector<CPriebeznyProblem*> displaced;
    if (!TeacherWeekMove(pUnit, m_nengine_teacherweekloop, displaced)) return false;
    // The order from the unit's place down: the units before it that stay, the unit, the
    // displaced units, the rest; the loop goes on at the unit (placed, so the next one).
    const std::set<CPriebeznyProblem*> moved(displaced.begin(), displaced.end());
    const int nUnits = m_lstSearchOrder.GetCount();
    int nFirst = m_nDepth;
    for (int i = 0; i < m_nDepth; ++i)
        if (moved.count(LoopUnitAt(*this, i))) {
            nFirst = i;
            break;
        }
    std::vector<CObject*> tail;
    for (int i = nFirst; i < m_nDepth; ++i)
        if (!moved.count(LoopUnitAt(*this, i))) tail.push_back(LoopUnitAt(*this, i));
    const int nUnitAt = nFirst + static_cast<int>(tail.size());
    tail.push_back(pUnit);
    for (CPriebeznyProblem* pOther : displaced) tail.push_back(pOther);
    for (int i = m_nDepth + 1; i < nUnits; ++i)
        if (!moved.count(LoopUnitAt(*this, i))) tail.push_back(LoopUnitAt(*this, i));
    for (std::size_t i = 0; i < tail.size(); ++i) m_lstSearchOrder.SetAt(nFirst + static_cast<int>(i), tail[i]);
    m_nDepth = nUnitAt + 1;
    ReportProgress(false);
    return true;
}

bool CAlgoritmus::RunFailureDump() {
    // The search writes its log to "backtrack.txt" only when the user's settings asked for
    // developer files.
    if (m_pBacktrack) {
        m_pBacktrack->m_bLog = m_bDeveloperFiles;
        m_pBacktrack->m_strLog.clear();
    }
    PlaceWithTries();
    if (m_pBacktrack) m_pBacktrack->m_bLog = 0;
    m_bStoppedByLimit = true;
    ReportProgress(true);
    ApplySolution();
    return false;
}

void CAlgoritmus::GiveUpUnit(CPriebeznyProblem* pUnit) {
    if (pUnit->m_bMrtvy) return;
    pUnit->GiveUp();
    ++m_nUnplaced;
}

bool CAlgoritmus::PlaceDirect() {
    const int nUnits = m_lstSearchOrder.GetCount();
    for (; m_nDepth < nUnits; ++m_nDepth) {
        ShowFigure(m_nDepthShown, m_nDepth);
        if (m_pProgress) {
            if (nUnits != m_nProgressRange) {
                m_pProgress->SetRange(0, nUnits);
                m_nProgressRange = nUnits;
            }
            m_pProgress->SetProgress(m_nDepth);
            m_pProgress->PumpMessages();
        }
        CPriebeznyProblem* pUnit = LoopUnitAt(*this, m_nDepth);
        // The walk passes the placed units again after each kick-out step (a lock and the card's
        // day for each): only the unit it places is shown.
        if (pUnit->m_bMrtvy || LoopIsRequired(pUnit)) continue;
        ShowPlacedKarta(LoopCardOf(pUnit));
        if (pUnit->m_nFirstTouchTries < 0) pUnit->m_nFirstTouchTries = m_nTries;
        if (m_nDepth < static_cast<int>(m_OriginalOrder.size()))
            ++m_OriginalOrder[static_cast<std::size_t>(m_nDepth)]->m_nDirectVisits;
        if (pUnit->m_nKeptValue >= 0 && PlaceAtKeptValue(pUnit)) {
            if (m_nengine_blockunit & 1) PlaceBlockMates(pUnit, m_nDepth);
            continue;
        }
        if ((m_nengine_blockunit & 16) && PlaceBlockUnit(pUnit, m_nDepth)) continue;
        m_pBacktrack->m_nTryCap = m_nEarlyCapStepsLeft > 0 ? std::max(0, m_nengine_earlyt0cap) : std::max(0, m_nengine_t0cap);
        if (m_nengine_blockunit & 64) SnapshotBlockCards(m_BlockValuesBefore);
        // A direct placement that fails hands its trials to the larger-budget placement of the
        // unit that follows (CBacktrack::CarryTrials).
        m_pBacktrack->CarryTrials(m_nRelaxLevel == 0 ? 1 : 0, pUnit);
        const bool bPlaced = pUnit->Place(*m_pBacktrack, m_nEngine_t0, false, false);
        m_pBacktrack->CarryTrials(0, nullptr);
        m_pBacktrack->m_nTryCap = 0;
        if (!bPlaced) return false;
        if (m_nengine_blockunit & 64) FollowMovedBlockCards(m_BlockValuesBefore);
        if (m_nengine_blockunit & 1) PlaceBlockMates(pUnit, m_nDepth);
        if (m_bAbort) return false;
    }
    return true;
}

bool CAlgoritmus::PlaceAtKeptValue(CPriebeznyProblem* pUnit) {
    const int nValue = pUnit->m_nKeptValue;
    pUnit->m_nKeptValue = -1;
    // A value that raises a violated collision sends the unit to its search.
    return PlaceAtValueIfClean(pUnit, nValue);
}

bool CAlgoritmus::PlaceWithTries() {
    if (m_nDepth >= m_lstSearchOrder.GetCount()) return false;
    CPriebeznyProblem* pUnit = LoopUnitAt(*this, m_nDepth);
    if (pUnit->m_bMrtvy) return false;
    if (LoopIsRequired(pUnit)) {
        ++m_nDepth;
        return true;
    }
    if (pUnit->m_nFirstTouchTries < 0) pUnit->m_nFirstTouchTries = m_nTries;

    int nLevel = 0;
    if (m_bEngine_zlava_enabled) {
        double r = pUnit->GetKickRatio();
        const int nCelkom = m_nEngine_max_vykop_celkom;
        if (m_nEngine_Mrtvost == 1) {
            const double dRun = nCelkom > 0 ? (static_cast<double>(m_nRunKickOuts) / 50.0) / nCelkom : 1.0;
            r = std::max(r, dRun);
        } else if (m_nEngine_Mrtvost == 2 || m_nEngine_Mrtvost == 3) {
            for (CObject* p : pUnit->m_lstNeighbours) r = std::max(r, static_cast<CPriebeznyProblem*>(p)->GetKickRatio());
        }
        const double s = m_fEngine_mrtva_stress;
        if (r > s) {
            // A stress of 1 or more leaves no room below the top level: the top level it is.
            nLevel = s < 1.0 ? static_cast<int>(std::ceil(49.0 * (r - s) / (1.0 - s))) : 49;
            nLevel = std::clamp(nLevel, 0, 49);
        }
    }
    m_nRelaxLevel = nLevel;
    int nBudget = m_nEngine_t2;
    if (m_nSearchFlags & RunFlagNoKickOut) nBudget = std::min(nBudget, 150);
    const int nCap = LargerBudgetCap();
    const std::int64_t nTriesBefore = m_nTries;
    m_pBacktrack->m_nTryCap = nCap;
    if (m_nengine_blockunit & 64) SnapshotBlockCards(m_BlockValuesBefore);
    // The unit's direct placement has just failed on this same state (unrelaxed: nLevel 0).
    m_pBacktrack->CarryTrials(nLevel == 0 ? 2 : 0, pUnit);
    const bool bPlaced = pUnit->Place(*m_pBacktrack, nBudget, true, false);
    m_pBacktrack->CarryTrials(0, nullptr);
    m_pBacktrack->m_nTryCap = 0;
    if (bPlaced && (m_nengine_blockunit & 64)) FollowMovedBlockCards(m_BlockValuesBefore);
    // A sample of a learning: the placement LargerBudgetCap marked, or one at "bigcap" where
    // "bigcaplearn" learns below it.
    if (m_bCapSample ||
        (m_nengine_t2cap < 0 && m_nengine_bigcaplearn > 0 && nCap > 0 && nCap == m_nengine_bigcap && !LearntCapAllowed()))
        m_CapSamples.emplace_back(static_cast<int>(m_nTries - nTriesBefore), bPlaced);
    m_bCapSample = false;

    if (nLevel > 0) {
        m_nRelaxLevel = 0;
        if (bPlaced) {
            CFastObList records;
            RelaxChecks(&records);
            if (m_boptimalizujpozlave) TightenAllowances(records, nBudget, false, false);
            records.DeleteAll();
        }
        ReportProgress(false);
    }
    if (bPlaced) {
        if (m_nengine_blockunit & 1) PlaceBlockMates(pUnit, m_nDepth);
        ++m_nDepth;
        return true;
    }
    if (FindWatchUnit()) ++m_nWatchUnitFailures;
    return false;
}

void CAlgoritmus::ResetCapLearning() {
    m_CapSamples.clear();
    m_nCapSearches = 0;
    m_bCapSample = false;
    m_nCapFirstKickTries = -1;
    m_nCapStartTries = m_nTries;
    m_nCapStartKicks = m_nKickOutSteps;
}

int CAlgoritmus::LargerBudgetCap() {
    m_bCapSample = false;
    // A pass that has widened its budgets is a hard one, which its wider searches carry (Greece
    // Gymnasio: capped there, 2 of 6 runs left a card after 60 s against none uncapped).
    if ((m_nSearchFlags & RunFlagNoKickOut) || m_bPassWidened) return 0;
    // The early caps (see EarlyCapsAllowed): no sample is taken meanwhile, so the learning
    // starts once they end.
    if (m_nEarlyCapStepsLeft > 0) return m_nengine_earlyt2cap > 0 && m_nengine_earlyt2cap < m_nEngine_t2 ? m_nengine_earlyt2cap : 0;
    if (m_nengine_t2cap >= 0) return m_nengine_t2cap;
    if (!LearntCapAllowed()) {
        // A pass of many units learns no cap of its own (see LearntCapAllowed); "bigcap" caps it
        // at a fixed number of tries, well above what most successful placements need.
        const int nBig = m_nengine_bigcap > 0 && m_nengine_bigcap < m_nEngine_t2 ? m_nengine_bigcap : 0;
        if (nBig == 0) return nBig;
        if (m_nengine_bigcaplearn > 0) return LearntBigCap(nBig);
        if (m_nengine_midcap <= 0 || m_nengine_midcap >= nBig) return nBig;
        // Where the cards are lanes of several groups in full weeks (the period exchange's rule,
        // ExchangeForm: the Malta school) a kick-out step is dear in time and cheap in tries, and
        // with the lower cap the placement loop ended later: 929 and 941 of 956 cards in 120 s
        // against 939 and 948 (seeds 1 and 2).
        if (ExchangeForm() > 0) return nBig;
        // "midcap": the lower cap, unless the placements run at "bigcap" say that it does not pay,
        // by the learnt cap's rule over the two caps (the tries it saves on them against the
        // successes between the caps, each priced at what a kick-out step has cost the pass).
        // Every eighth placement runs at "bigcap" and is a sample; until twelve are seen the pass
        // takes the lower cap. The price counts the pass's tries from its first kick-out step:
        // those of the walk before it, the first placement of nearly every unit, are no step's
        // cost (with them the price stayed high, and the lower cap out, for the first hundred
        // placements of South Africa's pass).
        ++m_nCapSearches;
        m_bCapSample = m_nCapSearches % kLoopCapExploreEvery == 0;
        if (m_bCapSample) return nBig;
        if (m_CapSamples.size() < kLoopCapMinSamples) return m_nengine_midcap;
        return CapPays(m_nengine_midcap, true) ? m_nengine_midcap : nBig;
    }
    ++m_nCapSearches;
    // What the learning runs without a cap of the ladder is a sample of it.
    m_bCapSample = true;
    const int nCeiling = LearntCapCeiling();
    // The warm-up: a pass of few larger-budget placements spends most of its tries before it
    // holds its twelve samples (Argentina: six to a dozen failures of about 700 tries each, and
    // rarely a twelfth sample), so "capwarm" caps them. A sample capped at c tells the ladder's
    // caps below c exactly what an uncapped one would, and a cap at or above c nothing.
    if (m_CapSamples.size() < kLoopCapMinSamples)
        return m_nengine_capwarm > 0 && m_nengine_capwarm < m_nEngine_t2 ? m_nengine_capwarm : nCeiling;
    if (m_nCapSearches % kLoopCapExploreEvery == 0) return nCeiling;
    // A placement the cap cuts off that would have succeeded costs a kick-out step; what a step
    // has cost the pass so far (its tries over its steps) prices it. The smallest cap whose saved
    // tries over the samples pay for the placements it would have lost wins.
    for (int nCap : kLoopCapLadder) {
        if (nCap < m_nengine_capmin) continue;
        if (nCap >= m_nEngine_t2 || (nCeiling > 0 && nCap >= nCeiling)) break;
        if (CapPays(nCap)) {
            m_bCapSample = false;
            return nCap;
        }
    }
    return nCeiling;
}

int CAlgoritmus::LearntCapCeiling() const {
    return m_nengine_capceiling > 0 && m_nengine_capceiling < m_nEngine_t2 ? m_nengine_capceiling : 0;
}

int CAlgoritmus::LearntBigCap(int nBig) {
    // The samples are the placements capped at nBig itself: every one of them tells what a
    // smaller cap would have saved and lost, as nothing above nBig is ever asked of it. A lost
    // placement is priced at "bigcaplearn" per cent of what a kick-out step has cost the pass.
    ++m_nCapSearches;
    if (m_CapSamples.size() < kLoopCapMinSamples || m_nCapSearches % kLoopBigCapExploreEvery == 0) return nBig;
    for (int nCap : kLoopBigCapLadder) {
        if (nCap >= nBig) break;
        if (CapPays(nCap, false, static_cast<double>(m_nengine_bigcaplearn) / 100.0)) return nCap;
    }
    return nBig;
}

bool CAlgoritmus::CapPays(int nCap, bool bSinceFirstKick, double dPrice) const {
    const std::int64_t nKicks = std::max<std::int64_t>(1, m_nKickOutSteps - m_nCapStartKicks);
    const std::int64_t nFrom = bSinceFirstKick && m_nCapFirstKickTries >= 0 ? m_nCapFirstKickTries : m_nCapStartTries;
    const double dKickCost = static_cast<double>(m_nTries - nFrom) / static_cast<double>(nKicks) * dPrice;
    std::int64_t nSaved = 0;
    int nLost = 0;
    for (const auto& [nTries, bPlaced] : m_CapSamples) {
        if (nTries <= nCap) continue;
        nSaved += nTries - nCap;
        nLost += bPlaced ? 1 : 0;
    }
    return nSaved > 0 && static_cast<double>(nSaved) >= dKickCost * nLost;
}

bool CAlgoritmus::EarlyCapsAllowed() const {
    // Only where the caps are as by default, in a pass of at most "earlyunits" units that can
    // kick out.
    return m_nengine_earlycap > 0 && m_nengine_t2cap < 0 && m_nengine_t0cap <= 0 &&
           (m_nengine_earlyunits < 0 || m_lstSearchOrder.GetCount() <= m_nengine_earlyunits) &&
           (m_nSearchFlags & RunFlagNoKickOut) == 0;
}

bool CAlgoritmus::LearntCapAllowed() const {
    // A pass of many units pays for each placement the cap turns into a kick-out step more than
    // its tries tell (the Malta school's 1785 units: its first pass no longer ended within 120 s;
    // Morocco's 1386 and GYR's steps are dear too), so the learnt cap is for the smaller ones.
    return m_nengine_capunits < 0 || m_lstSearchOrder.GetCount() <= m_nengine_capunits;
}

bool CAlgoritmus::KickOut() {
    if ((m_nSearchFlags & RunFlagNoKickOut) || m_nRunMode == 14) return false;
    const int nUnits = m_lstSearchOrder.GetCount();
    const int d = m_nDepth;
    if (d >= nUnits) return true;
    CPriebeznyProblem* pUnit = LoopUnitAt(*this, d);
    if (pUnit->m_bMrtvy) return false;

    CFastObList candidates;
    CollectKickCandidates(candidates);
    if (m_nEngine_Mrtvost == 2) {
        pUnit->m_lstNeighbours.Clear();
        pUnit->m_lstNeighbours.Append(candidates);
        for (CObject* p : candidates) {
            auto* pOther = static_cast<CPriebeznyProblem*>(p);
            if (pOther->m_lstNeighbours.GetCount() <= 19) pOther->m_lstNeighbours.AddUnique(pUnit);
        }
    } else if (m_nEngine_Mrtvost == 3) {
        const int nKeep = std::max(0, m_nEngine_Suvis_Kolko);
        pUnit->m_lstNeighbours.Clear();
        for (int i = 0; i < candidates.GetCount() && i < nKeep; ++i) pUnit->m_lstNeighbours.Add(candidates.GetAt(i));
        for (CObject* p : candidates) {
            auto* pOther = static_cast<CPriebeznyProblem*>(p);
            if (pOther->m_lstNeighbours.GetCount() < nKeep) pOther->m_lstNeighbours.AddUnique(pUnit);
        }
    }
    if (pUnit->GetKickRatio() >= 1.0) return false;

    SortSearchOrder(*this, 0, d);
    // The candidates and the units taken off are marked on the units for the step (a walk over
    // thousands of units asks of each), and unmarked when it ends.
    for (CObject* pCandidate : candidates) static_cast<CPriebeznyProblem*>(pCandidate)->m_bKickCandidate = 1;
    std::vector<CPriebeznyProblem*> kicked;
    const auto unmark = [&candidates, &kicked]() {
        for (CObject* pCandidate : candidates) static_cast<CPriebeznyProblem*>(pCandidate)->m_bKickCandidate = 0;
        for (CPriebeznyProblem* pKicked : kicked) pKicked->m_bKickedNow = 0;
    };
    const int nBack = std::max(10, static_cast<int>(nUnits * m_fEngine_max_dozadu_percent));
    int k = 0;
    int k0 = 0;
    int nSameCard = 0;
    int p = nUnits - 1;
    bool bStopped = false;
    // "blockunit" with 2: a card's block mates at its period come off with it, counted as units
    // of the step only with 8 (else the block is one piece); they may stand anywhere in the order.
    const bool bBlocks = (m_nengine_blockunit & 2) && BlockUnitsInUse();
    const bool bCountMates = (m_nengine_blockunit & 8) != 0;
    bool bMatesKicked = false;
    std::vector<CPriebeznyProblem*> mates;
    const auto takeOff = [&](CPriebeznyProblem* pOff) {
        TakeOffUnit(pOff);
        kicked.push_back(pOff);
        pOff->m_bKickedNow = 1;
    };
    for (; p >= 0; --p) {
        CPriebeznyProblem* pOther = LoopUnitAt(*this, p);
        if (p != d && pOther->m_bKickCandidate && LoopIsRequired(pOther)) {
            mates.clear();
            if (bBlocks) CollectPlacedBlockMates(pOther, mates);
            // "keepvalue": the unit goes back to its value when nothing stands there any more (see
            // PlaceAtKeptValue); 1 for the units after the failing one, 2 for every unit.
            if (m_nengine_keepvalue >= 2 || (m_nengine_keepvalue == 1 && p > d))
                pOther->m_nKeptValue = pOther->m_pParameter->GetValue();
            takeOff(pOther);
            ++k;
            for (CPriebeznyProblem* pMate : mates) {
                if (!LoopIsRequired(pMate) || pMate->m_bKickedNow) continue;
                pMate->m_nKeptValue = -1;
                takeOff(pMate);
                bMatesKicked = true;
                ++m_nBlockMatesKicked;
                if (bCountMates) ++k;
            }
            if (m_nEngine_VykopMaxZMojej >= 0 && pOther->m_pParameter->GetHelper() == pUnit->m_pParameter->GetHelper())
                ++nSameCard;
        }
        if (p == d) k0 = k;
        if (p < d) {
            int nMaxKick = m_nEngine_max_vykop;
            if (m_nEngine_VykopMaxZMojej >= 0) nMaxKick += std::max(0, nSameCard - m_nEngine_VykopMaxZMojej);
            if ((k - k0 >= m_nEngine_min_vykop && (d - p >= nBack || k >= nMaxKick)) ||
                pUnit->m_nVykop + k - k0 >= m_nEngine_max_vykop_celkom) {
                bStopped = true;
                break;
            }
        }
    }
    if (!bStopped) p = 0;
    if (k == 0) {
        unmark();
        return false;
    }

    // The new order from p: the unit, the kicked units, then the others. Block mates taken off
    // before p move too: from the first of them to p the units that stay come first, placed as
    // they were, and the unit follows them.
    // The kicked units come in the order the walk back took them off: those after the failing
    // unit first, the last placed first, then those before it. "kickorder" 1: in the order they
    // stood (a card's block mates just before it), so that the units the step meant to move,
    // those before the failing unit, search their new places before the units after it take
    // their kept values back (Saudi Arabia: half of the units before it failed last, each
    // bringing a kick-out step of its own). Off by default: Greece Gymnasio's kept values are
    // then taken twice as often and its passes need 1.35-1.4 times the tries (the folder's README).
    if (m_nengine_kickorder == 1) std::reverse(kicked.begin(), kicked.end());
    int nFrom = p;
    if (bMatesKicked)
        for (int i = 0; i < p; ++i)
            if (LoopUnitAt(*this, i)->m_bKickedNow) {
                nFrom = i;
                break;
            }
    p = OrderUnitThenMoved(nFrom, p, pUnit, kicked);
    unmark();

    if (m_nCapFirstKickTries < 0) m_nCapFirstKickTries = m_nTries;
    ++m_nKickOutSteps;
    m_nDepth = p;
    pUnit->m_nVykop += k - k0;
    m_nRunKickOuts += k - k0;
    ++pUnit->m_nNavratov;
    SortSearchOrder(*this, p + 1 + static_cast<int>(kicked.size()), nUnits);
    return true;
}

int CAlgoritmus::OrderUnitThenMoved(int nFrom, int p, CPriebeznyProblem* pUnit,
                                    const std::vector<CPriebeznyProblem*>& moved) {
    const int nUnits = m_lstSearchOrder.GetCount();
    std::vector<CObject*> tail;
    for (int i = nFrom; i < p; ++i)
        if (!LoopUnitAt(*this, i)->m_bKickedNow) tail.push_back(LoopUnitAt(*this, i));
    const int nUnitAt = nFrom + static_cast<int>(tail.size());
    tail.push_back(pUnit);
    for (CPriebeznyProblem* pMoved : moved) tail.push_back(pMoved);
    for (int i = p; i < nUnits; ++i) {
        CPriebeznyProblem* pOther = LoopUnitAt(*this, i);
        if (pOther != pUnit && !pOther->m_bKickedNow) tail.push_back(pOther);
    }
    for (std::size_t i = 0; i < tail.size(); ++i) m_lstSearchOrder.SetAt(nFrom + static_cast<int>(i), tail[i]);
    return nUnitAt;
}

void CAlgoritmus::CollectKickCandidates(CFastObList& out) {
    const int nUnits = m_lstSearchOrder.GetCount();
    const int d = m_nDepth;
    if (d >= nUnits || nUnits == 0) return;
    CPriebeznyProblem* pUnit = LoopUnitAt(*this, d);
    const double dShare = 1.0 - 0.9 * d / nUnits;
    pUnit->m_dBase += dShare;

    for (CObject* p : m_lstPriebezneProblemy) static_cast<CPriebeznyProblem*>(p)->m_fCollisionShare = 0.0f;
    ProbeCollisionShares(pUnit);

    std::vector<CPriebeznyProblem*> found;
    double dSum = 0.0;
    for (CObject* p : m_lstPriebezneProblemy) {
        auto* pOther = static_cast<CPriebeznyProblem*>(p);
        if (pOther->m_fCollisionShare > 0.0f) {
            found.push_back(pOther);
            dSum += pOther->m_fCollisionShare;
        }
    }
    for (CPriebeznyProblem* pOther : found) pOther->m_dBase += pOther->m_fCollisionShare * dShare / dSum;
    std::stable_sort(found.begin(), found.end(), [](const CPriebeznyProblem* a, const CPriebeznyProblem* b) {
        return a->m_fCollisionShare < b->m_fCollisionShare;
    });

    const int nKolko = m_nEngine_Suvis_Kolko;
    std::size_t nKeep = found.size();
    if (nKolko >= 0 && found.size() > static_cast<std::size_t>(nKolko)) {
        nKeep = static_cast<std::size_t>(nKolko);
        if (m_nEngine_Suvis_PuxnychHodin >= 0) {
            nKeep = found.size();
            std::set<CObject*> cards;
            for (std::size_t i = 0; i < found.size(); ++i) {
                cards.insert(found[i]->m_pParameter->GetHelper());
                if (i >= static_cast<std::size_t>(nKolko) &&
                    static_cast<int>(cards.size()) >= m_nEngine_Suvis_PuxnychHodin) {
                    nKeep = i + 1;
                    break;
                }
            }
        }
    }
    for (std::size_t i = 0; i < nKeep; ++i) out.Add(found[i]);

    // The units of cards that share an at-most-one area with the unit's card.
    CKarta* pKarta = LoopCardOf(pUnit);
    auto* pCardHelper = DynamicDowncast<CKartaHelper>(pUnit->m_pParameter->GetHelper());
    if (m_nengine_suvis_pridaj == 1 && pUnit->m_pParameter->m_nTyp == ParameterTypeKartaPozicia && pKarta &&
        pCardHelper) {
        CFastObList linked;
        pCardHelper->CollectLinkedHelpers(linked);
        std::set<CObject*> lessons;
        LoopAtMostOneLessons(linked, pKarta->m_pHodina, lessons);
        if (!lessons.empty()) {
            for (CObject* p : m_lstPriebezneProblemy) {
                auto* pOther = static_cast<CPriebeznyProblem*>(p);
                if (pOther == pUnit || pOther->m_pParameter->m_nTyp != ParameterTypeKartaPozicia) continue;
                CKarta* pOtherKarta = LoopCardOf(pOther);
                if (pOtherKarta && lessons.count(pOtherKarta->m_pHodina)) out.AddUnique(pOther);
            }
        }
    }

    for (CObject* p : m_lstPriebezneProblemy) {
        auto* pOther = static_cast<CPriebeznyProblem*>(p);
        if (LoopIsRequired(pOther)) {
            if (pOther->m_dMultiplier < 0) pOther->m_dMultiplier = 0;
        } else {
            pOther->m_dMultiplier += 5.0 / nUnits;
        }
    }
}

bool CAlgoritmus::SmallStepsAllowed() const {
    // Where every class's week is full (the Italian schools with FET's hard rules binding) a step
    // of 4 to 15 colliding units lays a large part of a class's week again. On the converted
    // schools of at most 700 units steps of 1 to 8 needed fewer tries (Italy 2009 0.65 over 24
    // seeds, DGS-Pro 0.57, Vietnam Le-Qui-Don 0.67, Argentina 0.75); on the larger ones (Hong
    // Kong, GYR, the demo) more.
    if (m_nengine_smallunits == 0 || m_nengine_smallmaxk <= 0) return false;
    return m_nengine_smallunits < 0 || m_lstSearchOrder.GetCount() <= m_nengine_smallunits;
}

int CAlgoritmus::RunValueCompact() {
    if (m_nengine_valuecompact >= 0) return m_nengine_valuecompact;
    // Where the groups taught apart order the cards (Pireus), packing the teachers' days fights
    // the class blocks' day shapes: one thread, 120 s, seeds 1-8, 1 run complete with the
    // positions next to the teachers' cards first against 5 without.
    if (m_nengine_hardfirst < 0 && HardFirstWeight() > 0) return 0;
    return 4;
}

bool CAlgoritmus::BlockOrder() {
    // Where a class's students have no gaps (its teaching block), a group's day is one run of
    // periods and the cards of the most taught groups, and those of several groups, have the
    // fewest places; their teachers' loads say little there (the contention over teachers alone:
    // Italy 2010 1.04 of the tries). On the converted schools of at most 700 units with a block
    // (Italy 2009 and 2010, Greece Gymnasio, Bulgaria Lom) the order by the groups' contention
    // with the cards' positions next to their teachers' cards first ("valuecompact=3") needed
    // fewer tries; on those without a block (DGS-Pro, Argentina, Spain primaria, Vietnam Hung
    // Yen) more.
    if (m_nengine_blockorder >= 0) return m_nengine_blockorder > 0;
    if (m_nBlockOrder < 0) {
        m_nBlockOrder = 0;
        const int nUnits = m_lstPriebezneProblemy.GetCount();
        // Where the rule of the groups taught apart gives "hardfirst" its weight (Pireus), its
        // contention over every area orders the cards and the run keeps its value order: with
        // the block order there, none of 12 runs completed against 2 of 13 before.
        const bool bApartRule = m_nengine_hardfirst < 0 && HardFirstWeight() > 0;
        if (!bApartRule && nUnits > 0 && nUnits <= kLoopBlockOrderMaxUnits) {
            for (CObject* p : GetHelpers(HelperKindTrieda)) {
                auto* pTrieda = DynamicDowncast<CTriedaHelper>(p);
                if (!pTrieda || pTrieda->m_bNoBlok) continue;
                if (std::any_of(pTrieda->m_Podmienky.begin(), pTrieda->m_Podmienky.end(),
                                [](CObject* pCondition) { return DynamicDowncast<CPodmBlok>(pCondition) != nullptr; })) {
                    m_nBlockOrder = 1;
                    break;
                }
            }
            AddDeveloperLog(std::string("block order: ") + (m_nBlockOrder ? "on" : "off") + "\n");
        }
    }
    return m_nBlockOrder > 0;
}

bool CAlgoritmus::WidenAllowed() const {
    // A pass of many units needs many kick-out steps whatever its difficulty (Malta's 1785 units:
    // about 3000 a pass); widened after 200, every later failed placement costs twice as much and
    // each step takes off half as many units, and its placement loop no longer ends within 120 s
    // (Romania's 748 units: a pass cut off by the limit, 50-65 cards fewer).
    return m_nengine_widenunits < 0 || m_lstSearchOrder.GetCount() <= m_nengine_widenunits;
}

int CAlgoritmus::BigFirstWeight() {
    if (m_nengine_bigfirst >= 0) return m_nengine_bigfirst;
    if (m_nBigFirstRule >= 0) return m_nBigFirstRule;
    m_nBigFirstRule = 0;
    if (!BlockOrder()) return m_nBigFirstRule;
    // In a block-order year a long card fits only where each of its groups' blocks has a run of
    // free periods as long as the card (a card of several groups only where all their blocks
    // have one, with its teachers free there). Where long cards carry much of the week (Italy
    // 2009: half its periods, Bulgaria Lom a third), placed among the single cards in the order
    // of their groups' contention they are the cards the kick-out steps fail on again and again;
    // placed first, the single cards fill the blocks around them. Where they are few (Italy
    // 2010: a fifth of its periods; Greece Gymnasio: none) the contention's order stays.
    std::int64_t nPeriods = 0;
    std::int64_t nLong = 0;
    for (CObject* p : GetHelpers(HelperKindKarta)) {
        const auto* pHelper = DynamicDowncast<CKartaHelper>(p);
        if (!pHelper || !pHelper->m_pKarta || !pHelper->m_pKarta->m_pHodina) continue;
        const std::int64_t nLength = pHelper->m_pKarta->m_pHodina->m_nLength + 1;
        nPeriods += nLength;
        if (nLength >= 2) nLong += nLength;
    }
    if (nPeriods > 0 && nLong * kBigFirstLongShare >= nPeriods) m_nBigFirstRule = kBigFirstByRule;
    AddDeveloperLog("bigfirst: " + std::to_string(nLong) + " of " + std::to_string(nPeriods) +
                    " periods in long cards, weight " + std::to_string(m_nBigFirstRule) + "\n");
    return m_nBigFirstRule;
}

int CAlgoritmus::HardFirstWeight() {
    if (m_nengine_hardfirst >= 0) return m_nengine_hardfirst;
    if (m_nHardFirstRule >= 0) return m_nHardFirstRule;
    // By the rule: a class held to one block a day ties its groups together (every group taught
    // from the day's first period, the groups of a division side by side), so where its groups
    // are taught apart, each group's week in its own lessons, the class's days must take one
    // shape across all of them. With the teachers' daily minimums on top (the Greek Pireus
    // school, FET's rules binding: three such classes, every card in one) a pass that places
    // the cards in random order rarely ends (5-6 M tries), and one that places the most
    // contended cards first mostly ends within 1-2 M (bench RESULTS.md, branch s17-pireus).
    struct SClassCount {
        std::size_t nCards = 0;
        bool bTogether = false;
        std::set<const CSkupina*> groups;
    };
    std::unordered_map<const CTrieda*, SClassCount> classes;
    std::size_t nCards = 0;
    for (CObject* p : GetHelpers(HelperKindKarta)) {
        const auto* pHelper = DynamicDowncast<CKartaHelper>(p);
        if (!pHelper || !pHelper->m_pKarta || !pHelper->m_pKarta->m_pHodina) continue;
        ++nCards;
        std::unordered_map<const CTrieda*, int> perClass;
        for (CObject* pGroup : pHelper->m_pKarta->m_pHodina->m_lstSkupiny) {
            const auto* pSkupina = DynamicDowncast<CSkupina>(pGroup);
            if (!pSkupina || !pSkupina->m_pTrieda) continue;
            SClassCount& count = classes[pSkupina->m_pTrieda];
            if (++perClass[pSkupina->m_pTrieda] > 1 || pSkupina->m_bEntireClass) count.bTogether = true;
            count.groups.insert(pSkupina);
        }
        for (const auto& [pTrieda, n] : perClass) ++classes[pTrieda].nCards;
    }
    std::size_t nApart = 0;
    for (const auto& [pTrieda, count] : classes)
        if (pTrieda->m_nManualnyBlok == 0 && !count.bTogether && count.groups.size() >= 2) nApart += count.nCards;
    m_nHardFirstRule = nCards > 0 && nApart * 10 >= nCards * 9 ? 100 : 0;
    AddDeveloperLog("hardfirst: " + std::to_string(nApart) + " of " + std::to_string(nCards) +
                    " cards in block classes whose groups are taught apart, weight " + std::to_string(m_nHardFirstRule) + "\n");
    return m_nHardFirstRule;
}

int CAlgoritmus::TeacherDayWeight() {
    if (m_nengine_hardperday == 0) return 0;
    if (m_nTeacherDayRule < 0) {
        // Where a teacher's one limit is her periods a day, her week can be filled in any order,
        // and what a pass fails on is the clashes of the lessons that share the most teachers,
        // groups and rooms. Placed at random, Hong Kong YCIS (all 76 teachers held to a maximum a
        // day, nothing else) failed them early in the order and laid again much of the week at
        // each kick-out step; placed first, at 300, it needs about half the tries (Belize, the
        // same limits, 0.8), while the order costs the schools whose teachers have no limit
        // (South Africa 1.42 at 100, Spain 2 1.63, Concordia 2016 1.97) or limits of gaps, days or
        // periods in a row (DGS-Pro 1.25, Italy 2010 1.67; bench/RESULTS.md, branch s27-hk).
        // At 300 the contention keeps more of its lead over the base the kick-out steps add:
        // against 300, 100 took Hong Kong 1.11 of the tries (seeds 1-40), 1000 1.03 and 3000 1.11
        // (seeds 1-16).
        int nTeachers = 0;
        int nPerDay = 0;
        int nOther = 0;
        for (CObject* p : GetHelpers(HelperKindUcitel)) {
            const auto* pTeacher = DynamicDowncast<CUcitelHelper>(p);
            if (!pTeacher) continue;
            ++nTeachers;
            bool bPerDay = false;
            bool bOther = false;
            for (CObject* pCondition : pTeacher->m_Podmienky) {
                if (DynamicDowncast<CPodmUcitelMinMaxHodinDen>(pCondition)) bPerDay = true;
                if (DynamicDowncast<CPodmUcitelDiery>(pCondition) || DynamicDowncast<CPodmUcitelDieryDen>(pCondition) ||
                    DynamicDowncast<CPodmUcitelDni>(pCondition) || DynamicDowncast<CPodmUcitelZaSebou>(pCondition))
                    bOther = true;
            }
            nPerDay += bPerDay ? 1 : 0;
            nOther += bOther ? 1 : 0;
        }
        m_nTeacherDayRule = nTeachers > 0 && nPerDay * 10 >= nTeachers * 9 && nOther == 0 ? 1 : 0;
        AddDeveloperLog("hardperday: " + std::to_string(nPerDay) + " of " + std::to_string(nTeachers) +
                        " teachers held to their periods a day, " + std::to_string(nOther) + " with other limits: " +
                        (m_nTeacherDayRule ? "on" : "off") + "\n");
    }
    if (m_nTeacherDayRule == 0) return 0;
    return m_nengine_hardperday > 0 ? m_nengine_hardperday : 300;
}

int CAlgoritmus::ContentionWeight() {
    if (m_nengine_hardfirst >= 0) return m_nengine_hardfirst;
    if (const int nWeight = HardFirstWeight(); nWeight > 0) return nWeight;
    return TeacherDayWeight();
}

void CAlgoritmus::AddContentionToUnits(int nWeight, bool bNoTeachers) {
    if (nWeight < 0) nWeight = ContentionWeight();
    if (nWeight <= 0) return;
    // Per lesson (the cards of a lesson share their areas): the periods of the cards of every
    // lesson that shares an at-most-one area (a teacher, a group, a single room) with it.
    std::unordered_map<const CHodina*, double> byLesson;
    std::vector<std::pair<CPriebeznyProblem*, double>> scores;
    std::vector<CObject*> lessons;
    double dMax = 0.0;
    for (CObject* p : m_lstPriebezneProblemy) {
        auto* pUnit = static_cast<CPriebeznyProblem*>(p);
        if (pUnit->m_pParameter->m_nTyp != ParameterTypeKartaPozicia) continue;
        CKarta* pKarta = LoopCardOf(pUnit);
        auto* pCardHelper = DynamicDowncast<CKartaHelper>(pUnit->m_pParameter->GetHelper());
        if (!pKarta || !pKarta->m_pHodina || !pCardHelper) continue;
        auto it = byLesson.find(pKarta->m_pHodina);
        if (it == byLesson.end()) {
            CFastObList linked;
            if (pCardHelper->m_pHodinaHelper) pCardHelper->m_pHodinaHelper->CollectLinkedHelpers(linked);
            LoopAtMostOneLessons(linked, pKarta->m_pHodina, lessons, bNoTeachers, m_nengine_hardgroup > 0);
            double dPeriods = 0.0;
            for (CObject* pLesson : lessons) {
                const auto* pHodina = static_cast<const CHodina*>(pLesson);
                dPeriods += static_cast<double>(pHodina->m_lstKarty.GetCount()) * (pHodina->m_nLength + 1);
            }
            it = byLesson.emplace(pKarta->m_pHodina, dPeriods).first;
        }
        scores.emplace_back(pUnit, it->second);
        dMax = std::max(dMax, it->second);
    }
    if (dMax <= 0.0) return;
    const double dWeight = nWeight / 100.0;
    for (const auto& [pUnit, dScore] : scores) pUnit->m_dBase += dWeight * dScore / dMax;
}

void CAlgoritmus::AddSizeToUnits(int nWeight) {
    if (nWeight <= 0) return;
    std::vector<std::pair<CPriebeznyProblem*, double>> scores;
    double dMax = 0.0;
    for (CObject* p : m_lstPriebezneProblemy) {
        auto* pUnit = static_cast<CPriebeznyProblem*>(p);
        if (pUnit->m_pParameter->m_nTyp != ParameterTypeKartaPozicia) continue;
        const CKarta* pKarta = LoopCardOf(pUnit);
        if (!pKarta || !pKarta->m_pHodina) continue;
        const double dSize = static_cast<double>(pKarta->m_pHodina->m_lstSkupiny.GetCount()) *
                             std::pow(static_cast<double>(pKarta->m_pHodina->m_nLength + 1), std::max(0, m_nengine_bigfirstpow));
        scores.emplace_back(pUnit, dSize);
        dMax = std::max(dMax, dSize);
    }
    if (dMax <= 0.0) return;
    const double dWeight = nWeight / 100.0;
    for (const auto& [pUnit, dScore] : scores) pUnit->m_dBase += dWeight * dScore / dMax;
}

void CAlgoritmus::ProbeCollisionShares(CPriebeznyProblem* pUnit) {
    CParameter* pVariable = pUnit->m_pParameter;
    if (pVariable->GetValue() >= 0 || pVariable->IsLocked() || !m_pBacktrack) return;
    const bool bOldCollect = m_bCollectKolizie;
    const int nValues = pVariable->GetValueCount();
    std::vector<CPriebeznyProblem*> hit;
    std::vector<CPriebeznyProblem*> moved;
    // Each value is set with a level of the trail open and taken back from it as a search's
    // trial is (TakeBackTrailLevel): the cells and the points' total put back, then the
    // variable's own undo with the network frozen. The network ends as before either way.
    const bool bTrail = m_nengine_trailundo >= 1;
    const bool bBlockMates = (m_nengine_blockunit & 32) && BlockUnitsInUse();
    const bool bCoverBlockers = (m_nengine_coverorder & 16) && CoverOrder();
    SLoopProbeMemo memo;
    for (int v = 0; v < nValues && !m_bAbort; ++v) {
        const std::int64_t nBody = m_nBody;
        STrailMark mark;
        if (bTrail) mark = OpenTrail();
        m_bCollectKolizie = true;
        ClearCollisions();
        try {
            pVariable->SetValue(v);
        } catch (...) {
            m_bCollectKolizie = bOldCollect;
            if (bTrail) CloseTrail(mark);
            throw;
        }
        m_bCollectKolizie = false;
        hit.clear();
        if (m_nengine_kickwide > 0) {
            std::set<CPriebeznyProblem*> wide;
            CollectValueUnits(pUnit, m_nengine_kickwide, false, wide);
            hit.assign(wide.begin(), wide.end());
        } else {
            memo.walked.clear();
            LoopWalkViolated(*m_pBacktrack, m_lstKolizie, pUnit, hit, moved, [](CKolizia2*, std::size_t) { return true; },
                             &memo);
        }
        // "blockunit" with 32: the value is the block's period, so what stands in the way of the
        // card's pending mates there shares the value too.
        if (bBlockMates) ProbeBlockMatesAt(pUnit, hit, moved);
        // "coverorder" with 16: what keeps the cell from being covered with the card there.
        if (bCoverBlockers) ProbeCoverBlockersAt(pUnit, hit);
        LoopSortUnique(hit);
        for (CPriebeznyProblem* pOther : hit) pOther->m_fCollisionShare += 1.0f / static_cast<float>(hit.size());
        if (bTrail)
            TakeBackTrailLevel(mark, nBody, [pVariable] { pVariable->SetValue(-1); });
        else
            pVariable->SetValue(-1);
        ClearCollisions();
    }
    m_bCollectKolizie = bOldCollect;
}

void CAlgoritmus::ProbeBlockMatesAt(CPriebeznyProblem* pUnit, std::vector<CPriebeznyProblem*>& hit,
                                    std::vector<CPriebeznyProblem*>& moved) {
    std::vector<std::pair<CPriebeznyProblem*, int>> mates;
    PendingBlockMatesAt(pUnit, mates);
    const bool bOldCollect = m_bCollectKolizie;
    for (const auto& [pMate, nMateValue] : mates) {
        m_bCollectKolizie = true;
        ClearCollisions();
        pMate->m_pParameter->SetValue(nMateValue);
        m_bCollectKolizie = false;
        LoopWalkViolated(*m_pBacktrack, m_lstKolizie, pMate, hit, moved, [](CKolizia2*, std::size_t) { return true; });
        pMate->m_pParameter->SetValue(-1);
        ClearCollisions();
    }
    m_bCollectKolizie = bOldCollect;
}

bool CAlgoritmus::CollectValueUnits(CPriebeznyProblem* pUnit, int nWide, bool bAllNamed, std::set<CPriebeznyProblem*>& hit) {
    std::set<CPriebeznyProblem*> narrow;
    std::vector<std::pair<CKolizia2*, std::set<CPriebeznyProblem*>>> wide;
    std::vector<CPriebeznyProblem*> found;
    std::vector<CPriebeznyProblem*> moved;
    bool bNamed = true;
    LoopWalkViolated(*m_pBacktrack, m_lstKolizie, pUnit, found, moved, [&](CKolizia2* pRecord, std::size_t nFrom) {
        std::set<CPriebeznyProblem*> one(found.begin() + static_cast<std::ptrdiff_t>(nFrom), found.end());
        found.resize(nFrom);
        if (one.empty()) {
            bNamed = false;
            return !bAllNamed;
        }
        if (nWide > 0 && one.size() > static_cast<std::size_t>(nWide))
            wide.emplace_back(pRecord, std::move(one));
        else
            narrow.insert(one.begin(), one.end());
        return true;
    });
    if (!bNamed && bAllNamed) return false;
    if (!wide.empty()) {
        // A rule over a teacher's whole week (gaps, periods a day) names every card of the
        // teacher, and taking them all off lays the week again from nothing. Often it is broken
        // only because the card's own collisions are still placed: the card on the period of
        // another card of its teacher leaves the teacher's days as they are once that card is
        // off. So the narrow collisions' units come off for a moment, and only the wide rules
        // still broken then name their units.
        std::vector<std::pair<CPriebeznyProblem*, int>> off;
        for (CPriebeznyProblem* pOther : narrow) {
            off.emplace_back(pOther, pOther->m_pParameter->GetValue());
            pOther->SetRequired(false);
            pOther->m_pParameter->SetValue(-1);
        }
        for (const auto& [pRecord, one] : wide)
            if (CBacktrack::IsViolated(pRecord)) hit.insert(one.begin(), one.end());
        for (auto it = off.rbegin(); it != off.rend(); ++it) {
            it->first->m_pParameter->SetValue(it->second);
            it->first->SetRequired(true);
        }
    }
    hit.insert(narrow.begin(), narrow.end());
    return true;
}

bool CAlgoritmus::ChooseFewestUnits(CPriebeznyProblem* pUnit, std::vector<CPriebeznyProblem*>& units, int* pDayKey,
                                    const std::vector<CPriebeznyProblem*>* pAvoid, std::size_t nMaxUnits,
                                    std::vector<SValueUnits>* pAll, const std::vector<char>* pSkip) {
    units.clear();
    if (pDayKey) *pDayKey = 0;
    auto* pCardHelper = DynamicDowncast<CKartaHelper>(pUnit->m_pParameter->GetHelper());
    CParameter* pVariable = pUnit->m_pParameter;
    if (!m_pBacktrack || pVariable->GetValue() >= 0 || pVariable->IsLocked()) return false;
    // For each value, the placed units its collisions would move or kick out; a value with a
    // collision that names none of them cannot be freed this way.
    const bool bOldCollect = m_bCollectKolizie;
    const int nValues = pVariable->GetValueCount();
    double dBest = 0.0;
    bool bChosen = false;
    std::vector<CPriebeznyProblem*> hit;
    std::vector<CPriebeznyProblem*> moved;
    for (int v = 0; v < nValues && !m_bAbort; ++v) {
        if (pSkip && static_cast<std::size_t>(v) < pSkip->size() && (*pSkip)[static_cast<std::size_t>(v)]) {
            ++m_nEjectValuesClosed;
            continue;
        }
        m_bCollectKolizie = true;
        ClearCollisions();
        pVariable->SetValue(v);
        m_bCollectKolizie = false;
        const int nDayKey = pCardHelper ? pCardHelper->GetDayKey() : 0;
        hit.clear();
        bool bFreeable = true;
        if (m_nengine_repairwide > 0) {
            std::set<CPriebeznyProblem*> wide;
            bFreeable = CollectValueUnits(pUnit, m_nengine_repairwide, true, wide);
            hit.assign(wide.begin(), wide.end());
        } else {
            // A collision that names none of the placed units cannot be freed this way.
            LoopWalkViolated(*m_pBacktrack, m_lstKolizie, pUnit, hit, moved, [&](CKolizia2*, std::size_t nFrom) {
                bFreeable = hit.size() > nFrom;
                return bFreeable;
            });
        }
        pVariable->SetValue(-1);
        ClearCollisions();
        if (!bFreeable || hit.empty()) continue;
        LoopSortUnique(hit);
        if (nMaxUnits > 0 && hit.size() > nMaxUnits) continue;
        if (pAvoid && std::any_of(hit.begin(), hit.end(), [pAvoid](CPriebeznyProblem* pOther) {
                return std::find(pAvoid->begin(), pAvoid->end(), pOther) != pAvoid->end();
            }))
            continue;
        // Units these steps took off before cost more, so that two units do not take each
        // other off in turn; the random part breaks ties.
        double dCost = static_cast<double>(MixRandom(static_cast<std::int32_t>(m_nSeed),
                                                     static_cast<std::int32_t>(static_cast<std::uint32_t>(kLoopFewestSalt) +
                                                                               static_cast<std::uint32_t>(m_nRandomCounter++))) &
                                           0xffff) /
                       65536.0;
        for (CPriebeznyProblem* pOther : hit) dCost += 1.0 + pOther->m_nFewestKicked;
        if (pAll) pAll->push_back({dCost, v, hit});
        if (!bChosen || dCost < dBest) {
            bChosen = true;
            units.assign(hit.begin(), hit.end());
            dBest = dCost;
            if (pDayKey) *pDayKey = nDayKey;
        }
    }
    m_bCollectKolizie = bOldCollect;
    // In the units' own order, not the order of their addresses: a fixed seed gives the same run.
    std::sort(units.begin(), units.end(),
              [](const CPriebeznyProblem* a, const CPriebeznyProblem* b) { return a->m_nIndex < b->m_nIndex; });
    return bChosen;
}

bool CAlgoritmus::CollectViolationUnits(CPriebeznyProblem* pUnit, std::set<CPriebeznyProblem*>& hit) {
    std::vector<CPriebeznyProblem*> found;
    std::vector<CPriebeznyProblem*> moved;
    bool bNamed = true;
    LoopWalkViolated(*m_pBacktrack, m_lstKolizie, pUnit, found, moved, [&](CKolizia2*, std::size_t nFrom) {
        bNamed = found.size() > nFrom;
        return bNamed;
    });
    if (!bNamed) return false;
    hit.insert(found.begin(), found.end());
    return true;
}

void CAlgoritmus::AddTeacherDayUnits(CPriebeznyProblem* pUnit, int nDayKey, std::vector<CPriebeznyProblem*>& units) {
    const CKarta* pKarta = LoopCardOf(pUnit);
    if (!pKarta || !pKarta->m_pHodina || nDayKey == 0) return;
    std::set<const CObject*> teachers;
    for (CObject* p : pKarta->m_pHodina->m_lstUcitelia) {
        const auto* pUcitel = static_cast<const CUcitel*>(p);
        if (pUcitel->m_bPeriodsPerDay && pUcitel->m_nMinPeriodsPerDay > 1) teachers.insert(pUcitel);
    }
    if (teachers.empty()) return;
    const std::set<CPriebeznyProblem*> present(units.begin(), units.end());
    for (CObject* p : m_lstSearchOrder) {
        auto* pOther = static_cast<CPriebeznyProblem*>(p);
        if (pOther == pUnit || present.count(pOther) || !LoopIsRequired(pOther) ||
            pOther->m_pParameter->m_nTyp != ParameterTypeKartaPozicia || pOther->m_pParameter->IsLocked())
            continue;
        auto* pHelper = DynamicDowncast<CKartaHelper>(pOther->m_pParameter->GetHelper());
        if (!pHelper || (pHelper->GetDayKey() & nDayKey) == 0 || !pHelper->m_pKarta->m_pHodina) continue;
        const bool bShares = std::any_of(pHelper->m_pKarta->m_pHodina->m_lstUcitelia.begin(),
                                         pHelper->m_pKarta->m_pHodina->m_lstUcitelia.end(),
                                         [&](CObject* pTeacher) { return teachers.count(pTeacher) != 0; });
        if (bShares) units.push_back(pOther);
    }
    std::sort(units.begin(), units.end(),
              [](const CPriebeznyProblem* a, const CPriebeznyProblem* b) { return a->m_nIndex < b->m_nIndex; });
}


void CAlgoritmus::TakeOffUnit(CPriebeznyProblem* pUnit) {
    const bool bOldCollect = m_bCollectKolizie;
    m_bCollectKolizie = true;
    ClearCollisions();
    pUnit->SetRequired(false);
    pUnit->m_pParameter->SetValue(-1);
    ClearCollisions();
    m_bCollectKolizie = bOldCollect;
}

void CAlgoritmus::RepairInRounds(std::int64_t nDeadlineUs) {
    // The block order's value ranking is for the placement loop: in the repair of the Greek Pireus
    // school (its passes end with given-up units) it left more cards unplaced (seeds 1-8: 3298
    // cards against 3322 with the run's own ranking in the repair).
    const int nValueCompact = m_nValueCompact;
    if (m_nengine_blockrepair <= 0) m_nValueCompact = RunValueCompact();
    struct SRestore {
        int& n;
        int nOld;
        ~SRestore() { n = nOld; }
    } restore{m_nValueCompact, nValueCompact};
    const auto countGivenUp = [this]() {
        std::size_t n = 0;
        for (CObject* p : m_lstSearchOrder) n += static_cast<CPriebeznyProblem*>(p)->m_bMrtvy ? 1 : 0;
        return n;
    };
    const std::size_t nGivenUp = countGivenUp();
    if (m_nengine_repairrounds <= 1 || nGivenUp == 0 ||
        nGivenUp > LoopRepairMax(m_nengine_repairmax, m_lstSearchOrder.GetCount())) {
        RepairGivenUp(nDeadlineUs);
        return;
    }
    // Each round starts from the state the placement loop left, with the learnt take-off counts
    // cleared and a walk of its own.
    CAlgRiesenie loopEnd(this);
    loopEnd.Capture();
    std::vector<int> givenUp;
    for (CObject* p : m_lstSearchOrder) givenUp.push_back(static_cast<CPriebeznyProblem*>(p)->m_bMrtvy);
    std::unique_ptr<CAlgRiesenie> pBest;
    std::size_t nBest = nGivenUp + 1;
    for (int nRound = 0; nRound < m_nengine_repairrounds && !m_bAbort; ++nRound) {
        if (nDeadlineUs > 0 && LoopNowUs() > nDeadlineUs) break;
        if (nRound > 0) {
            loopEnd.Restore();
            RequireAssignedNow();
            int i = 0;
            for (CObject* p : m_lstSearchOrder) {
                auto* pUnit = static_cast<CPriebeznyProblem*>(p);
                pUnit->m_bMrtvy = static_cast<std::uint8_t>(givenUp[static_cast<std::size_t>(i++)]);
                if (pUnit->m_bMrtvy) pUnit->SetRequired(false);
                pUnit->m_nFewestKicked = 0;
            }
        }
        const bool bDone = RepairGivenUp(nDeadlineUs, nRound);
        const std::size_t nLeft = countGivenUp();
        if (nLeft < nBest) {
            nBest = nLeft;
            if (!pBest) pBest = std::make_unique<CAlgRiesenie>(this);
            pBest->Capture();
        }
        if (bDone) return;
    }
    if (pBest && countGivenUp() > nBest) {
        pBest->Restore();
        RequireAssignedNow();
        for (CObject* p : m_lstSearchOrder) {
            auto* pUnit = static_cast<CPriebeznyProblem*>(p);
            pUnit->m_bMrtvy = pUnit->m_pParameter->GetValue() < 0 ? 1 : 0;
            if (pUnit->m_bMrtvy) pUnit->SetRequired(false);
        }
        ReportProgress(false);
    }
}

bool CAlgoritmus::RepairGivenUp(std::int64_t nDeadlineUs, int nRound) {
    if ((m_nSearchFlags & RunFlagNoKickOut) || m_nRunMode == 14 || !m_pBacktrack || m_nengine_repair <= 0) return false;
    std::vector<CPriebeznyProblem*> pending;
    for (CObject* p : m_lstSearchOrder) {
        auto* pUnit = static_cast<CPriebeznyProblem*>(p);
        if (pUnit->m_bMrtvy) pending.push_back(pUnit);
    }
    if (pending.empty() || pending.size() > LoopRepairMax(m_nengine_repairmax, m_lstSearchOrder.GetCount()))
        return false;
    const std::size_t nStart = pending.size();
    CAlgRiesenie best(this);
    std::size_t nBest = pending.size();
    const int nSteps = m_nengine_repair * static_cast<int>(pending.size());
    const int nFirstBudget =
        std::min(m_nEngine_t2, std::max(kLoopRepairMinBudget, m_nEngine_t2 / kLoopRepairFirstDivisor));
    const int nReplaceBudget =
        std::min(m_nEngine_t2, std::max(kLoopRepairMinBudget, m_nEngine_t2 / kLoopRepairReplaceDivisor));
    const auto placeOne = [this](CPriebeznyProblem* pUnit, int nBudget) {
        return pUnit->Place(*m_pBacktrack, nBudget, true, false);
    };
    int nStep = 0;
    int nBestStep = 0;
    int nReturns = 0;
    int nStepLimit = nSteps;
    // With "exchangechain", once the walk stalls (or its steps run out) with time left before the
    // run's limit, it goes on from its best state with chains of exchanges: the cards in the
    // pending card's way at a window moved elsewhere by exchanges of their own, then the pending
    // card placed. Where the students' weeks are all full the walk's last steps only trade one
    // pending card for another, and the time left goes to a new pass from nothing that the limit
    // cuts off (Malta).
    const int nChainBlockers = ExchangeChainBlockers();
    const int nLaneWide = LaneWide();
    const int nLaneTries = m_nengine_lanetries > 0 ? m_nengine_lanetries : kLoopLaneTries;
    const int nFreeDays = m_nengine_freedays;
    const std::int64_t nFreeTries = m_nengine_freetries > 0 ? m_nengine_freetries : kLoopFreeTries;
    // Back to the best state, the pending units those it left unplaced.
    auto backToBest = [&] {
        best.Restore();
        RequireAssignedNow();
        pending.clear();
        for (CObject* p : m_lstSearchOrder) {
            auto* pOther = static_cast<CPriebeznyProblem*>(p);
            if (pOther->m_pParameter->GetValue() < 0) pending.push_back(pOther);
        }
    };
    bool bChainStage = false;
    // "groupdays": once stalled, the walk goes on from its best state with group-day moves; after
    // one it drifts from the move's state, and it stalls after fewer steps.
    bool bGroupDays = false;
    std::size_t nDriftFrom = nBest;
    int nStall = m_nengine_repairstall;
    int nChainStageStep = -1;
    std::size_t nChainStagePending = 0;
    for (;;) {
        for (; nStep < nStepLimit && nStep - nBestStep < nStall && !pending.empty() && !m_bAbort;
             ++nStep) {
            if (nDeadlineUs > 0 && LoopNowUs() > nDeadlineUs) break;
            const std::size_t nPick =
                static_cast<std::uint32_t>(MixRandom(static_cast<std::int32_t>(m_nSeed),
                                                     kLoopFewestSalt - 1 - nStep - nRound * kLoopRepairRoundSalt)) %
                pending.size();
            CPriebeznyProblem* pUnit = pending[nPick];
            std::vector<CPriebeznyProblem*> taken;
            // "lanewide": once the walk has gone "lanestall" steps without a gain, the exchange
            // may leave a few cards in the way, taken off and placed again (the lane move).
            const bool bLane = nLaneWide > 0 && nStep - nBestStep >= m_nengine_lanestall;
            // "teacherweek": the card's teacher's whole week laid again around it, the class cards in
            // its way taken off (and placed again below).
            if (!placeOne(pUnit, nFirstBudget) && !TryExchangeForUnit(pUnit, ExchangeForm() >= 2) &&
                !(bLane && TryLaneMoveForUnit(pUnit, static_cast<std::size_t>(nLaneWide), nLaneTries, nReplaceBudget,
                                              nDeadlineUs)) &&
                !(bChainStage && TryExchangeChainForUnit(pUnit, nChainBlockers, nFirstBudget)) &&
                !(m_nengine_ejectpending > 0 && EjectDepth() > 0 && EjectChain(pUnit, nFirstBudget, nDeadlineUs)) &&
                !(m_nengine_teacherweek > 0 && TeacherWeekMove(pUnit, m_nengine_teacherweek, taken))) {
                // "freedays": once the walk has gone "freestall" steps without a gain, the card's
                // classes' and teachers' cards on a day or two are laid again with it, the rest held.
                if (nFreeDays > 0 && nStep - nBestStep >= m_nengine_freestall &&
                    TryFreedDaysForUnit(pUnit, nFreeDays, nFreeTries, nDeadlineUs)) {
                    pending.clear();
                    for (CObject* p : m_lstSearchOrder) {
                        auto* pOther = static_cast<CPriebeznyProblem*>(p);
                        if (pOther->m_pParameter->GetValue() < 0) pending.push_back(pOther);
                    }
                    if (pending.size() < nBest) {
                        best.Capture();
                        nBest = pending.size();
                        nBestStep = nStep;
                        nDriftFrom = nBest;
                    }
                    continue;
                }
                int nDayKey = 0;
                if (!ChooseFewestUnits(pUnit, taken, &nDayKey)) continue;
                // The whole teacher-day: the other cards of the card's teachers with a daily minimum
                // on that day come off too and are laid again around it.
                if (m_nengine_teacherday > 0) AddTeacherDayUnits(pUnit, nDayKey, taken);
                for (CPriebeznyProblem* pOther : taken) {
                    TakeOffUnit(pOther);
                    ++pOther->m_nFewestKicked;
                }
                if (!placeOne(pUnit, m_nEngine_t2)) {
                    for (CPriebeznyProblem* pOther : taken) pending.push_back(pOther);
                    continue;
                }
            }
            pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(nPick));
            // "ejectdepth": a unit its placement cannot put back goes through an ejection chain first.
            for (CPriebeznyProblem* pOther : taken)
                if (!placeOne(pOther, nReplaceBudget) &&
                    !(EjectDepth() > 0 && EjectChain(pOther, nReplaceBudget, nDeadlineUs)))
                    pending.push_back(pOther);
            if (pending.size() < nBest) {
                best.Capture();
                nBest = pending.size();
                nBestStep = nStep;
                nDriftFrom = nBest;
                if (m_nEjectTried > 0)
                    AddDeveloperLog("repair: " + std::to_string(nBest) + " left at step " + std::to_string(nStep) +
                                    ", " + std::to_string((LoopNowUs() - m_nLoopStartUs) / 1000) + " ms\n");
            } else if (bGroupDays && pending.size() < nDriftFrom) {
                nDriftFrom = pending.size();
                nBestStep = nStep;
            } else if (pending.size() >= nDriftFrom + kLoopRepairDrift) {
                // A walk left to itself drifts away from its best state (on the Pireus school it
                // spent most steps 3 to 13 units from it); it goes on from the best state instead,
                // and the learnt counts send it another way.
                backToBest();
                ++nReturns;
                nDriftFrom = nBest;
            }
        }
        if (!bChainStage && nChainBlockers > 0 && !pending.empty() && !m_bAbort && nDeadlineUs > 0 &&
            LoopNowUs() < nDeadlineUs) {
            if (pending.size() > nBest) {
                backToBest();
            }
            bChainStage = true;
            nChainStageStep = nStep;
            nChainStagePending = pending.size();
            nBestStep = nStep;
            nStepLimit = nStep + nSteps;
            continue;
        }
        if (!pending.empty() && !m_bAbort && GroupDaysDue(nDeadlineUs)) {
            backToBest();
            m_nGroupDaysDeadlineUs = nDeadlineUs;
            const bool bLaid = GroupDaysMove(pending, m_nEngine_t2,
                                             m_nengine_groupdaysbudget > 0 ? m_nengine_groupdaysbudget
                                             : m_nengine_groupdaysform >= 3 ? kLoopGroupDaysProbes
                                                                            : nReplaceBudget) > 0;
            if (pending.size() < nBest) {
                best.Capture();
                nBest = pending.size();
            }
            bGroupDays = true;
            nDriftFrom = std::max(nBest, pending.size());
            nStall = m_nengine_groupdaysstall > 0 ? m_nengine_groupdaysstall : kLoopGroupDaysStall;
            nBestStep = nStep;
            // A move that laid nothing left the best state as it was: the next move at once.
            nStepLimit = bLaid || m_nengine_groupdaysform < 3 ? nStep + nSteps : nStep;
            continue;
        }
        // "recreate": once stalled, ruin-and-recreate moves from the best state until the deadline.
        if (!pending.empty() && !m_bAbort && RecreateDue(nDeadlineUs)) {
            backToBest();
            RecreateMoves(nDeadlineUs);
            pending.clear();
            for (CObject* p : m_lstSearchOrder)
                if (static_cast<CPriebeznyProblem*>(p)->m_pParameter->GetValue() < 0)
                    pending.push_back(static_cast<CPriebeznyProblem*>(p));
            if (pending.size() < nBest) {
                best.Capture();
                nBest = pending.size();
            }
            AddDeveloperLog("recreate: " + std::to_string(m_nRecreateMoves) + " moves, " +
                            std::to_string(m_nRecreateTaken) + " cards taken off, " +
                            std::to_string(m_nRecreateAccepted) + " kept, " + std::to_string(m_nRecreateGains) +
                            " gains, " + std::to_string(pending.size()) + " left\n");
        }
        break;
    }
    if (pending.size() > nBest) {
        best.Restore();
        RequireAssignedNow();
    }
    for (CObject* p : m_lstSearchOrder) {
        auto* pUnit = static_cast<CPriebeznyProblem*>(p);
        pUnit->m_bMrtvy = pUnit->m_pParameter->GetValue() < 0 ? 1 : 0;
        if (pUnit->m_bMrtvy) pUnit->SetRequired(false);
    }
    m_nRepairSteps += nStep;
    AddDeveloperLog("repair: " + std::to_string(nStart) + " given up, " + std::to_string(nBest) + " left after " +
                    std::to_string(nStep) + " steps, " + std::to_string(nReturns) + " returns to the best\n");
    if (m_nengine_teacherweek > 0 || m_nengine_teacherweekloop > 0)
        AddDeveloperLog("teacher week: " + std::to_string(m_nTeacherWeekTried) + " searched, " +
                        std::to_string(m_nTeacherWeekMade) + " laid\n");
    if (bGroupDays)
        AddDeveloperLog("group days: " + std::to_string(m_nGroupDaysTried) + " moves, " +
                        std::to_string(m_nGroupDaysTaken) + " cards taken off, " + std::to_string(m_nGroupDaysHoles) +
                        " laid; cover: " + std::to_string(m_nGroupCoverProofs) + " proofs, " +
                        std::to_string(m_nGroupCoverProbes) + " values, " + std::to_string(m_nGroupCoverNodes) +
                        " nodes\n");
    if (m_nFreedTried > 0)
        AddDeveloperLog("freed days: " + std::to_string(m_nFreedTried) + " tried, " + std::to_string(m_nFreedKept) +
                        " kept, " + std::to_string(m_nFreedTaken) + " cards taken off, " +
                        std::to_string(m_nFreedUs / 1000) + " ms\n");
    if (m_nEjectTried > 0)
        AddDeveloperLog("ejection chains: " + std::to_string(m_nEjectTried) + " tried, " +
                        std::to_string(m_nEjectMade) + " made in " + std::to_string(m_nEjectUs / 1000) + " ms (scans " +
                        std::to_string(m_nEjectScanUs / 1000) + " ms, " + std::to_string(m_nEjectValues) + " values, " +
                        std::to_string(m_nEjectValuesKept) + " open, " + std::to_string(m_nEjectValuesClosed) +
                        " closed unset; placements " + std::to_string(m_nEjectPlaceUs / 1000) + " ms)\n");
    if (bChainStage)
        AddDeveloperLog("exchange chains from step " + std::to_string(nChainStageStep) + ": " +
                        std::to_string(nChainStagePending) + " pending, " + std::to_string(m_nExchangeChainTried) +
                        " tried, " + std::to_string(m_nExchangeChainMoved) + " moved, " +
                        std::to_string(m_nExchangeChainMade) + " made\n");
    if (m_nLaneAsked > 0)
        AddDeveloperLog("lane moves: " + std::to_string(m_nLaneAsked) + " cards looked at, " +
                        std::to_string(m_nLaneTried) + " tried (" + std::to_string(m_nLaneRefused) +
                        " refused by the model, " + std::to_string(m_nLaneAgain) +
                        " cards to place again in the others), " + std::to_string(m_nLaneMade) + " made in " +
                        std::to_string(m_nLaneUs / 1000) + " ms\n");
    if (m_nExchangeAsked > 0)
        AddDeveloperLog("exchange: " + std::to_string(m_nExchangeAsked) + " cards looked at, " +
                        std::to_string(m_nExchangeTried) + " exchanges checked, " + std::to_string(m_nExchangeMade) +
                        " made\n");
    ReportProgress(false);
    return nBest == 0;
}

void CAlgoritmus::ReportProgress(bool bFinal) {
    int nUnplaced = 0;
    for (CObject* p : m_lstSearchOrder) {
        auto* pUnit = static_cast<CPriebeznyProblem*>(p);
        if (pUnit->m_bMrtvy)
            ++nUnplaced;
        else if (bFinal && !(LoopIsRequired(pUnit) && pUnit->IsPlaced()))
            ++nUnplaced;
    }
    m_nUnplaced = nUnplaced;
    m_nRelaxLevel = 0;
    // Counting the violated checks walks every check of the model; the count is shown, and read
    // by the batch's comparison of passes after a final report. Between final reports it is
    // counted at most every kLoopViolatedCountUs: a long kick-out walk reports after every
    // successful step, and the walk over the checks used to cost 2-3 % of a run.
    const std::int64_t nNow = LoopNowUs();
    if (bFinal || nNow - m_nViolatedCountedUs >= kLoopViolatedCountUs) {
        CountViolatedChecks();
        m_nViolatedCountedUs = nNow;
    }
    if (m_bBestShown) return;
    ShowFigure(m_nReportedUnplaced, m_nUnplaced);
    ShowFigure(m_nReportedViolated, m_nViolated);
    ShowFigures(m_aReportedByType, m_aViolatedByType);
    ShowFigure(m_nReportedPoints, m_nBody);
}
