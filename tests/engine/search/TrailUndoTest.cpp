// The kick-out search ranks a move by applying it and taking it back. With the network's trail
// the values the change touched are put back from where it recorded them and the move's own undo
// runs with the network frozen. Whatever way the move is taken back, the whole network must end
// exactly as it was: every value of every node reachable from the checks and the variables,
// the points' total and the variables themselves. A second run takes the moves back by
// propagation ("trailundo=0") and must leave the same states. The kick-out walk's own moves are
// taken back the same way ("trailundo=2"): whole generations must give the same timetable and
// tries with every setting.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "core/CFastObList.h"
#include "document/CPuxDoc.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CSIntegerPlacement.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CParameter.h"
#include "engine/model/IGeneratorHost.h"
#include "engine/search/CBacktrack.h"
#include "engine/search/CPriebeznyProblem.h"
#include "fixtures/SchoolGenerator.h"
#include "model/CRok.h"
#include "lessons/CKarta.h"
#include "platform/FileUtil.h"
#include "records/CUcitel.h"

namespace {

/// Everything of the network a trial may touch, in a fixed order: each reachable node's values,
/// the points' total, each variable's value and locks.
struct STrailNetworkState {
    std::vector<int> values;
    std::vector<int> variables;
    std::int64_t nBody = 0;
    bool operator==(const STrailNetworkState&) const = default;
};

/// The nodes reachable from the variables' and the checks' nodes through sources and
/// listeners, each once, in the order found.
std::vector<CSInteger*> TrailNetworkNodes(CAlgoritmus& alg) {
    std::vector<CSInteger*> nodes;
    std::unordered_set<const CSInteger*> seen;
    auto visit = [&](CObject* p) {
        auto* pNode = DynamicDowncast<CSInteger>(p);
        if (pNode && seen.insert(pNode).second) nodes.push_back(pNode);
    };
    for (CObject* p : alg.m_lstParametre) {
        auto* pVariable = static_cast<CParameter*>(p);
        visit(pVariable->GetUnassignedNode());
        visit(pVariable->GetCheckNode());
        for (CSInteger* pNode : pVariable->m_ValueNodes) visit(pNode);
        for (CObject* pNode : pVariable->m_lstDependents) visit(pNode);
    }
    for (CObject* p : alg.m_lstChecks) {
        auto* pCheck = static_cast<CCheck*>(p);
        visit(pCheck->m_pBody);
        visit(pCheck->m_pPenalty);
        visit(pCheck->m_pTolerance.get());
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        CSInteger* pNode = nodes[i];
        CFastObList sources;
        pNode->GetSources(sources);
        for (CObject* pSource : sources) visit(pSource);
        for (CObject* pListener : pNode->m_IntListeners) visit(pListener);
        for (CObject* pListener : pNode->m_BoolListeners) visit(pListener);
    }
    return nodes;
}

STrailNetworkState TrailNetworkStateOf(CAlgoritmus& alg, const std::vector<CSInteger*>& nodes) {
    STrailNetworkState state;
    for (const CSInteger* pNode : nodes) {
        state.values.push_back(pNode->GetClassCount());
        for (int c = 0; c < pNode->GetClassCount(); ++c) state.values.push_back(pNode->GetClassValue(c));
    }
    for (CObject* p : alg.m_lstParametre) {
        const auto* pVariable = static_cast<const CParameter*>(p);
        state.variables.push_back(pVariable->GetValue());
        for (std::uint8_t nLock : pVariable->m_aLock) state.variables.push_back(nLock);
    }
    state.nBody = alg.m_nBody;
    return state;
}

struct STrailRun {
    std::vector<STrailNetworkState> applied;  ///< the state after each trial's apply
    int nTrials = 0;
    int nWholeTrails = 0;    ///< trials taken back from the trail
    int nChanged = 0;        ///< trials whose apply changed the state
};

/// A whole generation of the year, then trials of moving cards (a few values each, unplacing
/// included) and of rooms, each taken back; every undo must give back the state before it.
STrailRun TrailRunTrials(CRok& rok, const std::string& strEngine, int nStride) {
    CHeadlessGeneratorHost host;
    host.m_bSeveralCores = false;
    host.m_nDeveloperMode = 0;
    CAlgoritmus alg(&rok, strEngine + " rndseed=5", false, nullptr, false, &host);
    alg.BuildModel();
    CFastObList objects;
    objects.Add(&rok);
    alg.Run(objects, 0);
    CBacktrack& search = *alg.m_pBacktrack;
    const std::vector<CSInteger*> nodes = TrailNetworkNodes(alg);
    STrailRun run;
    int nVariable = 0;
    for (CObject* p : alg.m_lstParametre) {
        auto* pVariable = static_cast<CParameter*>(p);
        if (pVariable->IsLocked() || pVariable->GetValueCount() < 2 || nVariable++ % nStride != 0) continue;
        const int nCount = pVariable->GetValueCount();
        for (const int nValue : {-1, 0, nCount / 2, nCount - 1}) {
            if (nValue == pVariable->GetValue()) continue;
            SCOPED_TRACE(pVariable->m_sName + " to " + std::to_string(nValue));
            const STrailNetworkState before = TrailNetworkStateOf(alg, nodes);
            CRiesenieParameter move(pVariable, nValue);
            ++run.nTrials;
            CBacktrack::STrial trial;
            if (!search.ApplyTrial(move, trial, 1)) continue;
            run.applied.push_back(TrailNetworkStateOf(alg, nodes));
            run.nChanged += run.applied.back() == before ? 0 : 1;
            search.UndoTrial(move, trial);
            run.nWholeTrails += trial.m_bWhole ? 1 : 0;
            if (!(TrailNetworkStateOf(alg, nodes) == before)) {
                ADD_FAILURE() << "the network differs after the undo";
                return run;
            }
        }
    }
    return run;
}

std::unique_ptr<CRok> TrailSchool() {
    SSchoolSize size;
    size.nClasses = 6;
    size.nTeachers = 12;
    size.nLessons = 110;
    size.nStudents = 0;
    size.bCompleteTimetable = true;
    std::unique_ptr<CRok> pRok = GenerateSchool(size);
    // The teachers' day limits bring thresholds and day scans into the network.
    for (CUcitel* pUcitel : pRok->m_lstUcitelia) {
        pUcitel->m_bPeriodsPerDay = 1;
        pUcitel->m_nMinPeriodsPerDay = 2;
        pUcitel->m_nMaxPeriodsPerDay = 5;
    }
    return pRok;
}

/// Both ways of taking trials back over fresh years from makeYear (each trying every
/// nStride-th variable), once for each compilation setting.
void ExpectTrialsTakenBackExactly(const std::function<CRok&()>& makeYear, int nStride,
                                  const std::vector<std::string>& jits) {
    for (const std::string& strJit : jits) {
        SCOPED_TRACE(strJit);
        const std::string strRules = strJit + " importance:CPodmUcitelMinMaxHodinDen=strict";
        const STrailRun trail = TrailRunTrials(makeYear(), strRules, nStride);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        EXPECT_GT(trail.nChanged, trail.nTrials / 2) << "the trials changed nothing: the test shows nothing";
        EXPECT_GT(trail.nWholeTrails, trail.nChanged / 2) << "the trail was hardly ever whole";
        const STrailRun propagated = TrailRunTrials(makeYear(), strRules + " trailundo=0", nStride);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        EXPECT_EQ(propagated.nWholeTrails, 0);
        // The same trials from the same states: the applies agree too.
        EXPECT_TRUE(trail.applied == propagated.applied);
    }
}

}  // namespace

TEST(TrailUndo, TakesTrialsBackExactlyOnTheFixturesSchool) {
    std::vector<std::unique_ptr<CRok>> years;
    ExpectTrialsTakenBackExactly([&]() -> CRok& { return *years.emplace_back(TrailSchool()); }, 3,
                                 // Interpreted, and compiled after a few changes (through the
                                 // register allocator and assembled directly): the compiled
                                 // steps write the trail too.
                                 {"jit=0", "jit=1 m_nengine_jitcompilecount=3", "jit=2 m_nengine_jitcompilecount=3"});
}

TEST(TrailUndo, TakesTrialsBackExactlyOnTheDemo) {
    // The demo's rules: rooms, buildings, students' sections, classes' blocks and gaps.
    const std::string path = (GetProgramDataFolder() / "demos" / "demo.pux").string();
    std::vector<std::unique_ptr<CPuxDoc>> documents;
    ExpectTrialsTakenBackExactly(
        [&]() -> CRok& {
            CPuxDoc& doc = *documents.emplace_back(std::make_unique<CPuxDoc>());
            EXPECT_TRUE(doc.ReadDocumentFile(path)) << doc.GetLastError();
            return *doc.m_pRok;
        },
        97, {"jit=0"});
    for (auto& pDoc : documents) pDoc->OnCloseDocument();
}

TEST(TrailUndo, WholeGenerationsAgreeWithPropagatedUndos) {
    // The walk's moves, nested around the rankings' trials, and the trials alone.
    struct SGeneration {
        std::vector<std::tuple<bool, int, int>> places;
        std::int64_t nTries = 0;
        bool operator==(const SGeneration&) const = default;
    };
    auto generate = [](const std::string& strEngine, unsigned nSeed) {
        std::unique_ptr<CRok> pRok = TrailSchool();
        CHeadlessGeneratorHost host;
        host.m_bSeveralCores = false;
        host.m_nDeveloperMode = 0;
        CAlgoritmus alg(pRok.get(), strEngine + " importance:CPodmUcitelMinMaxHodinDen=strict rndseed=" + std::to_string(nSeed),
                        false, nullptr, false, &host);
        alg.BuildModel();
        CFastObList objects;
        objects.Add(pRok.get());
        alg.Run(objects, 0);
        alg.ApplySolution();
        SGeneration generation;
        generation.nTries = alg.m_nTries;
        for (CKarta* pKarta : pRok->m_lstKarty) generation.places.emplace_back(pKarta->IsPlaced(), pKarta->m_nDays, pKarta->m_nPeriod);
        return generation;
    };
    for (const std::string strJit : {"jit=0", "jit=1 m_nengine_jitcompilecount=3"})
        for (const unsigned nSeed : {2U, 9U}) {
            SCOPED_TRACE(strJit + ", seed " + std::to_string(nSeed));
            const SGeneration propagated = generate(strJit + " trailundo=0", nSeed);
            EXPECT_GT(propagated.nTries, 0);
            EXPECT_TRUE(generate(strJit + " trailundo=1", nSeed) == propagated);
            EXPECT_TRUE(generate(strJit + " trailundo=2", nSeed) == propagated);
        }
}

TEST(TrailUndo, NestedLevelsFallBackToPropagationAfterABreak) {
    // A rebinding or rewiring (here: BreakTrail itself) makes every level open at that moment fall
    // back to the propagated undo, and only those; the network ends as it was either way.
    enum EBreak { BreakNone, BreakInInner, BreakBeforeInner };
    for (const EBreak eBreak : {BreakNone, BreakInInner, BreakBeforeInner}) {
        SCOPED_TRACE("break " + std::to_string(eBreak));
        std::unique_ptr<CRok> pRok = TrailSchool();
        CHeadlessGeneratorHost host;
        host.m_bSeveralCores = false;
        host.m_nDeveloperMode = 0;
        CAlgoritmus alg(pRok.get(), "jit=0 rndseed=4", false, nullptr, false, &host);
        alg.BuildModel();
        CFastObList objects;
        objects.Add(pRok.get());
        alg.Run(objects, 0);
        const std::vector<CSInteger*> nodes = TrailNetworkNodes(alg);
        std::vector<CParameter*> variables;
        for (CObject* p : alg.m_lstParametre) {
            auto* pVariable = static_cast<CParameter*>(p);
            if (!pVariable->IsLocked() && pVariable->GetValueCount() >= 2 && pVariable->GetValue() >= 0) variables.push_back(pVariable);
            if (variables.size() == 2) break;
        }
        ASSERT_EQ(variables.size(), 2U);
        CRiesenieParameter outer(variables[0], -1);
        CRiesenieParameter inner(variables[1], (variables[1]->GetValue() + 1) % variables[1]->GetValueCount());
        CBacktrack& search = *alg.m_pBacktrack;
        const STrailNetworkState before = TrailNetworkStateOf(alg, nodes);
        CBacktrack::STrial outerTrial;
        CBacktrack::STrial innerTrial;
        ASSERT_TRUE(search.ApplyTrial(outer, outerTrial, 2));
        if (eBreak == BreakBeforeInner) alg.BreakTrail();
        const STrailNetworkState afterOuter = TrailNetworkStateOf(alg, nodes);
        EXPECT_FALSE(afterOuter == before);
        ASSERT_TRUE(search.ApplyTrial(inner, innerTrial, 2));
        EXPECT_FALSE(TrailNetworkStateOf(alg, nodes) == afterOuter);
        if (eBreak == BreakInInner) alg.BreakTrail();
        search.UndoTrial(inner, innerTrial);
        EXPECT_EQ(innerTrial.m_bWhole, eBreak != BreakInInner);
        EXPECT_TRUE(TrailNetworkStateOf(alg, nodes) == afterOuter);
        search.UndoTrial(outer, outerTrial);
        EXPECT_EQ(outerTrial.m_bWhole, eBreak == BreakNone);
        EXPECT_TRUE(TrailNetworkStateOf(alg, nodes) == before);
        // The next level starts whole again.
        CBacktrack::STrial again;
        ASSERT_TRUE(search.ApplyTrial(inner, again, 2));
        search.UndoTrial(inner, again);
        EXPECT_TRUE(again.m_bWhole);
        EXPECT_TRUE(TrailNetworkStateOf(alg, nodes) == before);
    }
}

TEST(TrailUndo, KickOutProbeLeavesTheNetworkAndAgreesWithPropagatedUndos) {
    // The kick-out step's probe sets each value of a unit that failed and takes it back: from
    // the trail ("trailundo" 1 or more) or by propagation (0). Both must leave the network as it
    // was and give every unit the same collision share.
    auto probe = [](const std::string& strEngine) {
        std::unique_ptr<CRok> pRok = TrailSchool();
        CHeadlessGeneratorHost host;
        host.m_bSeveralCores = false;
        host.m_nDeveloperMode = 0;
        CAlgoritmus alg(pRok.get(), strEngine + " importance:CPodmUcitelMinMaxHodinDen=strict rndseed=3", false, nullptr,
                        false, &host);
        alg.BuildModel();
        CFastObList objects;
        objects.Add(pRok.get());
        alg.Run(objects, 0);
        const std::vector<CSInteger*> nodes = TrailNetworkNodes(alg);
        std::vector<float> shares;
        int nVariable = 0;
        for (CObject* p : alg.m_lstParametre) {
            auto* pVariable = static_cast<CParameter*>(p);
            if (pVariable->IsLocked() || pVariable->GetValue() < 0 || !pVariable->m_pPriebeznyProblem ||
                nVariable++ % 7 != 0)
                continue;
            const int nValue = pVariable->GetValue();
            pVariable->SetValue(-1);
            for (CObject* pUnit : alg.m_lstPriebezneProblemy) static_cast<CPriebeznyProblem*>(pUnit)->m_fCollisionShare = 0.0f;
            const STrailNetworkState before = TrailNetworkStateOf(alg, nodes);
            alg.ProbeCollisionShares(pVariable->m_pPriebeznyProblem);
            EXPECT_TRUE(TrailNetworkStateOf(alg, nodes) == before) << pVariable->m_sName;
            for (CObject* pUnit : alg.m_lstPriebezneProblemy) shares.push_back(static_cast<CPriebeznyProblem*>(pUnit)->m_fCollisionShare);
            pVariable->SetValue(nValue);
        }
        return shares;
    };
    for (const std::string strJit : {"jit=0", "jit=1 m_nengine_jitcompilecount=3", "jit=2 m_nengine_jitcompilecount=3"}) {
        SCOPED_TRACE(strJit);
        const std::vector<float> propagated = probe(strJit + " trailundo=0");
        EXPECT_TRUE(std::any_of(propagated.begin(), propagated.end(), [](float f) { return f > 0.0f; }))
            << "no value collided: the test shows nothing";
        EXPECT_TRUE(probe(strJit + " trailundo=1") == propagated);
    }
}
