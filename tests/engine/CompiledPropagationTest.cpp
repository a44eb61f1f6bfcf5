// Compiled propagation: the real code generator against the interpreted path. The
// property test runs the same random networks and change streams (the oracle harness)
// once with jit=0, with jit=1 and with jit=2 (code assembled directly) and compares, step by step, every value, every
// notification a listener hears and every collision record. The unit tests pin the
// counting, release and inlining rules on real compiled code.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CheckTestDoubles.h"
#include "CurriculumOracles.h"
#include "NetworkOracle.h"
#include "NodeKindOracles.h"
#include "TestNodeKinds.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CSJitAsmCompiler.h"

using namespace pux_oracle;
using pux_test::CTestAlgoritmus;
using pux_test::CTestPodmienka;
using pux_test::CTestProbe;
using pux_test::CTestSum;

namespace {

CSJitAsmCompiler* ProcessCompiler() { return static_cast<CSJitAsmCompiler*>(GetProcessJitCompiler()); }

/// Writes every notification it hears into a shared log.
class CJitTestRecorder : public CScriptObject {
public:
    CJitTestRecorder(std::ostringstream& log, int nNode, char cKind) : m_log(log), m_nNode(nNode), m_cKind(cKind) {}
    void OnSourceChanged(CSInteger*, int nIndex, int nDelta) override {
        m_log << m_cKind << m_nNode << ':' << nIndex << ':' << nDelta << ' ';
    }

private:
    std::ostringstream& m_log;
    int m_nNode;
    char m_cKind;
};

struct SJitRunResult {
    std::string m_strError;
    std::vector<std::string> m_trace;
    long m_nCompiled = 0;
};

/// One oracle case with the generator's compilation settings; the trace holds, per step,
/// every value, the notifications heard and the collision records made.
/// nJit 3 is "jit=2" with the code made on the compiling thread ("jitworker=2"); every node's
/// step is also assembled both ways at the last step and the bytes compared.
SJitRunResult RunJitCase(const SOracleConfig& base, std::uint64_t nSeed, int nJit, int nCompileCount, int nListenerLimit) {
    SJitRunResult result;
    CTestAlgoritmus alg(nullptr);
    alg.m_pJitCompiler = ProcessCompiler();
    alg.m_nJit = nJit == 3 ? 2 : nJit;
    alg.m_nEngine_JitWorker = nJit == 3 ? 2 : 0;
    alg.m_nEngine_JitCompileCount = nCompileCount;
    alg.m_nEngine_JitCompileCountListeners = nListenerLimit;
    std::ostringstream log;
    std::vector<std::unique_ptr<CJitTestRecorder>> recorders;
    std::unique_ptr<CTestPodmienka> pPodm;
    std::vector<CCheck*> checks;
    const long nBefore = ProcessCompiler()->GetCompiledCount();

    SOracleConfig cfg = base;
    cfg.m_pAlgoritmus = &alg;
    cfg.m_onStep = [&](COracleNetwork& net, int nStep) {
        if (nStep < 0) {
            // Listeners on every node and a check on every third one, collecting.
            alg.SetEkvivalenciaPool(&net.Pool());
            pPodm = std::make_unique<CTestPodmienka>(&alg);
            for (int i = 0; i < net.NodeCount(); ++i) {
                recorders.push_back(std::make_unique<CJitTestRecorder>(log, i, 'b'));
                net.Get(i)->AddListener(SIListenerBool, recorders.back().get());
                recorders.push_back(std::make_unique<CJitTestRecorder>(log, i, 'i'));
                net.Get(i)->AddListener(SIListenerInt, recorders.back().get());
                if (i % 3 == 1) checks.push_back(CreateNodeCheck(pPodm.get(), net.Get(i), i % 2));
            }
            alg.m_bCollectKolizie = true;
        }
        std::ostringstream s;
        s << "step " << nStep << " heard " << log.str() << "\n values";
        log.str({});
        for (int i = 0; i < net.NodeCount(); ++i)
            for (int p = 0; p < net.Pool().GetPositionCount(); ++p) s << ' ' << net.Get(i)->GetValue(p);
        s << "\n collisions";
        for (CObject* o : alg.m_lstKolizie) {
            const auto* k = static_cast<const CKolizia2*>(o);
            int nCheck = -1;
            for (std::size_t c = 0; c < checks.size(); ++c)
                if (checks[c] == k->m_pCheck) nCheck = static_cast<int>(c);
            s << " (" << nCheck << ' ' << k->m_nPosition << ' ' << k->m_nThreshold << ' ' << *k->m_pValueCell << ')';
        }
        alg.m_lstKolizie.RemoveAll();
        result.m_trace.push_back(s.str());
        if (nStep == cfg.m_nSteps && nJit == 3) {
            // The record replayed writes the bytes the walk writes directly (for nodes not
            // compiled or waiting: a walk registers contents, which the root's code owns).
            for (int i = 0; i < net.NodeCount(); ++i) {
                CSInteger* pNode = net.Get(i);
                if (pNode->m_pJitCode || pNode->m_bJitPending || !pNode->m_JitContents.IsEmpty()) continue;
                const std::vector<std::uint8_t> direct = ProcessCompiler()->AssembleChangeStepForTest(*pNode, false);
                const std::vector<std::uint8_t> replayed = ProcessCompiler()->AssembleChangeStepForTest(*pNode, true);
                if (direct != replayed || direct.empty())
                    result.m_strError = "node " + std::to_string(i) + ": the replayed record wrote other bytes (" +
                                        std::to_string(replayed.size()) + " against " + std::to_string(direct.size()) +
                                        ")";
            }
        }
        if (nStep == cfg.m_nSteps) {
            alg.m_bCollectKolizie = false;
            pPodm.reset();  // the checks go while their bodies still exist
        }
    };
    result.m_strError = RunOracleCase(cfg, nSeed);
    // The compiling thread's last jobs count with this case, not with the next one.
    if (nJit == 3 && !ProcessCompiler()->WaitUntilWorkerIdle(10000))
        result.m_strError += " the compiling thread never ended";
    result.m_nCompiled = ProcessCompiler()->GetCompiledCount() - nBefore;
    return result;
}

/// Runs seeds with jit=0, 1 and 2 and expects equal traces; returns the functions compiled.
long ExpectCompiledEqualsInterpreted(const SOracleConfig& cfg, int nCases, std::uint64_t nBaseSeed) {
    long nCompiled = 0;
    int nFailures = 0;
    for (int i = 0; i < nCases && nFailures < 3; ++i) {
        const std::uint64_t nSeed = nBaseSeed + static_cast<std::uint64_t>(i);
        const int nCount = 1 + static_cast<int>(nSeed % 4);
        const int nLimit = 1 + static_cast<int>(nSeed % 7);
        const SJitRunResult interpreted = RunJitCase(cfg, nSeed, 0, nCount, nLimit);
        EXPECT_EQ(interpreted.m_nCompiled, 0) << "seed " << nSeed;
        // Both ways of making code: through the register allocator (1) and assembled directly (2),
        // and assembled on the compiling thread from the walk's record (3).
        for (const int nJit : {1, 2, 3}) {
            const SJitRunResult compiled = RunJitCase(cfg, nSeed, nJit, nCount, nLimit);
            nCompiled += compiled.m_nCompiled;
            bool bOk = interpreted.m_strError.empty() && compiled.m_strError.empty() && interpreted.m_trace == compiled.m_trace;
            if (bOk) continue;
            ++nFailures;
            ADD_FAILURE() << "seed " << nSeed << " jit " << nJit << " compile count " << nCount << " listener limit "
                          << nLimit << "\ninterpreted: " << interpreted.m_strError << "\ncompiled: " << compiled.m_strError;
            for (std::size_t s = 0; s < std::min(interpreted.m_trace.size(), compiled.m_trace.size()); ++s)
                if (interpreted.m_trace[s] != compiled.m_trace[s]) {
                    ADD_FAILURE() << "first difference\ninterpreted " << interpreted.m_trace[s] << "\ncompiled    "
                                  << compiled.m_trace[s];
                    break;
                }
        }
    }
    return nCompiled;
}

}  // namespace

TEST(CompiledPropagation, RandomNetworksGiveTheInterpretedValuesNotificationsAndCollisions) {
    if (!ProcessCompiler()) GTEST_SKIP() << "no code generator on this build or processor";
    SOracleConfig cfg;
    cfg.m_kinds = AllValueKinds();
    cfg.m_nRefinePercent = 10;
    const long nCompiled = ExpectCompiledEqualsInterpreted(cfg, 150, 700000);
    EXPECT_GT(nCompiled, 150);  // the streams really ran through compiled code
}

TEST(CompiledPropagation, DeepNetworksOfTheCompiledKindsInlineFar) {
    if (!ProcessCompiler()) GTEST_SKIP() << "no code generator on this build or processor";
    SOracleConfig cfg;
    const std::vector<std::string> compiled = {"sum",      "count", "constmultiply", "filter", "threshold",
                                               "max",      "min",   "operator",      "krajna", "vyber"};
    std::vector<SOracleKind> all = AllValueKinds();
    for (SOracleKind& k : AllShapeKinds()) all.push_back(std::move(k));
    for (SOracleKind& k : CurriculumKinds()) all.push_back(std::move(k));
    for (SOracleKind& k : all)
        if (std::find(compiled.begin(), compiled.end(), k.m_strName) != compiled.end()) cfg.m_kinds.push_back(std::move(k));
    ASSERT_EQ(cfg.m_kinds.size(), compiled.size());
    ASSERT_FALSE(cfg.m_kinds.empty());
    cfg.m_nMinDerived = 10;
    cfg.m_nMaxDerived = 25;
    cfg.m_nSteps = 30;
    ExpectCompiledEqualsInterpreted(cfg, 80, 710000);
}

// Every other kind is called from compiled code; the day-shape and curriculum kinds among the
// compiled ones, over partitions that do not follow the levels.
TEST(CompiledPropagation, CalledKindsAmongCompiledOnesOverIrregularPartitions) {
    if (!ProcessCompiler()) GTEST_SKIP() << "no code generator on this build or processor";
    SOracleConfig cfg;
    cfg.m_kinds = AllValueKinds();
    for (SOracleKind& k : AllShapeKinds()) cfg.m_kinds.push_back(std::move(k));
    for (SOracleKind& k : CurriculumKinds()) cfg.m_kinds.push_back(std::move(k));
    cfg.m_nZeroUnionPercent = 20;
    cfg.m_nRefinePercent = 10;
    cfg.m_nMaxDerived = 12;
    ExpectCompiledEqualsInterpreted(cfg, 120, 720000);
}

// --- the counting, release and inlining rules on real code ---------------------------------

namespace {

struct RealJitFixture : ::testing::Test {
    CSIEkvivalenciaPool pool{1, 1, 2, 3};  // 6 positions
    CAlgoritmusBase alg{&pool};
    CFastDObList owner;
    void SetUp() override {
        if (!ProcessCompiler()) GTEST_SKIP() << "no code generator on this build or processor";
        alg.m_pJitCompiler = ProcessCompiler();
        alg.m_nEngine_JitCompileCount = 5;
        alg.m_nEngine_JitCompileCountListeners = 3;
        // The compiling thread is shared by the process: an earlier test's jobs still on it
        // would come back (or be released) in the middle of this one.
        ASSERT_TRUE(ProcessCompiler()->WaitUntilWorkerIdle(10000));
    }
    /// A node with one class per period (6 classes).
    CSInteger* Leaf() {
        auto* p = new CSInteger(STypH, &owner);
        p->SetEkvivalencia(pool.GetFullEkvivalencia());
        p->SetAlgoritmus(&alg);
        return p;
    }
    CTestSum* SumOf(CSInteger* pSource, int nLevel = STypH) {
        auto* p = new CTestSum(nLevel, &owner);
        p->AddSource(pSource);
        return p;
    }
};

}  // namespace

TEST_F(RealJitFixture, TheFifthChangeRunsCompiledWithTheInterpretedEffect) {
    CSInteger* pLeaf = Leaf();
    CTestSum* pDay = SumOf(pLeaf, STypD);
    CTestProbe boolProbe;
    CTestProbe intProbe;
    pLeaf->AddListener(SIListenerBool, &boolProbe);
    pDay->AddListener(SIListenerInt, &intProbe);
    for (int i = 0; i < 4; ++i) pLeaf->ApplyChange(1, i == 3 ? -2 : 0);
    EXPECT_EQ(pLeaf->m_pJitCode, nullptr);
    pLeaf->ApplyChange(4, 3);  // the fifth change: compiled, a crossing at class 4
    ASSERT_NE(pLeaf->m_pJitCode, nullptr);
    EXPECT_TRUE(pLeaf->m_JitContents.Contains(pDay));  // the sum is inlined
    pLeaf->ApplyChange(1, 3);  // -2 -> 1: +1 for the bool listener
    pLeaf->ApplyChange(4, -3);  // 3 -> 0: -1
    pLeaf->ApplyChange(4, 0);   // int listeners hear 0 only from a same-slot sum: the day sum hears nothing
    EXPECT_EQ(pLeaf->GetValue(4), 0);
    EXPECT_EQ(pLeaf->GetValue(1), 1);
    EXPECT_EQ(pDay->GetValue(0), 1);  // day 0: periods 0..2
    EXPECT_EQ(pDay->GetValue(3), 0);
    using Call = CTestProbe::SCall;
    EXPECT_EQ(boolProbe.m_calls, (std::vector<Call>{{pLeaf, 4, 1}, {pLeaf, 1, 1}, {pLeaf, 4, -1}}));
    EXPECT_EQ(intProbe.m_calls,
              (std::vector<Call>{{pDay, 0, -2}, {pDay, 1, 3}, {pDay, 0, 3}, {pDay, 1, -3}}));
}

TEST_F(RealJitFixture, WithJitOffNothingCompilesWhateverTheCount) {
    alg.m_nJit = 0;
    CSInteger* pLeaf = Leaf();
    const long nBefore = ProcessCompiler()->GetCompiledCount();
    for (int i = 0; i < 50; ++i) pLeaf->ApplyChange(i % 6, 1);
    EXPECT_EQ(pLeaf->m_pJitCode, nullptr);
    EXPECT_EQ(ProcessCompiler()->GetCompiledCount(), nBefore);
}

TEST_F(RealJitFixture, AddingAListenerFreesTheCodeUntilAnotherFullCount) {
    CSInteger* pLeaf = Leaf();
    CTestSum* pSum = SumOf(pLeaf);
    for (int i = 0; i < 5; ++i) pLeaf->ApplyChange(0, 1);
    ASSERT_NE(pLeaf->m_pJitCode, nullptr);
    const std::size_t nUsed = ProcessCompiler()->GetAllocatedSize();
    EXPECT_GT(nUsed, 0u);
    CTestProbe probe;
    pLeaf->AddListener(SIListenerInt, &probe);
    EXPECT_EQ(pLeaf->m_pJitCode, nullptr);
    EXPECT_TRUE(pLeaf->m_JitContents.IsEmpty());
    EXPECT_FALSE(pSum->m_JitDependents.Contains(pLeaf));
    EXPECT_LT(ProcessCompiler()->GetAllocatedSize(), nUsed);  // the code went back to the memory manager
    for (int i = 0; i < 4; ++i) pLeaf->ApplyChange(0, 1);
    EXPECT_EQ(pLeaf->m_pJitCode, nullptr);
    pLeaf->ApplyChange(0, 1);
    EXPECT_NE(pLeaf->m_pJitCode, nullptr);
    EXPECT_EQ(pSum->GetValue(0), 10);
    EXPECT_EQ(probe.m_calls.back().nDelta, 1);
}

TEST_F(RealJitFixture, ListenersAreInlinedBelowTheLimitAndCalledAtIt) {
    for (int nListeners : {2, 3}) {
        SCOPED_TRACE(nListeners);
        CSInteger* pLeaf = Leaf();
        std::vector<CTestSum*> sums;
        for (int k = 0; k < nListeners; ++k) sums.push_back(SumOf(pLeaf));
        ASSERT_TRUE(pLeaf->CompileJit());
        for (CTestSum* pSum : sums) EXPECT_EQ(pLeaf->m_JitContents.Contains(pSum), nListeners < 3);
        pLeaf->ApplyChange(2, 7);
        for (CTestSum* pSum : sums) EXPECT_EQ(pSum->GetValue(2), 7);
    }
}

TEST_F(RealJitFixture, TwoSumsIntoOneNodeMakeTheSecondReferenceACall) {
    CSInteger* pLeaf = Leaf();
    CTestSum* pA = SumOf(pLeaf);
    CTestSum* pB = SumOf(pLeaf);
    auto* pTop = new CTestSum(STypH, &owner);
    pTop->AddSource(pA);
    pTop->AddSource(pB);
    ASSERT_TRUE(pLeaf->CompileJit());
    EXPECT_TRUE(pLeaf->m_JitContents.Contains(pA));
    EXPECT_TRUE(pLeaf->m_JitContents.Contains(pB));
    EXPECT_TRUE(pTop->m_JitDependents.Contains(pLeaf));  // inlined once through A
    EXPECT_EQ(pTop->m_JitDependents.GetCount(), 2);       // and in its own code, made for B's call
    EXPECT_NE(pTop->m_pJitCode, nullptr);  // the called node got code of its own
    pLeaf->ApplyChange(5, 4);
    EXPECT_EQ(pTop->GetValue(5), 8);
    EXPECT_EQ(pTop->GetValue(0), 0);
}

namespace {

/// Waits (at most 10 s) until every step handed to the compiling thread so far is made and
/// back, and the generator's finished list holds some. A list that is merely not empty may
/// hold an earlier job's step while the one the test waits for is still queued.
bool WaitForFinishedJit(CAlgoritmusBase& alg) {
    return ProcessCompiler()->WaitUntilWorkerIdle(10000) && alg.GetJitFinishedList() &&
           !alg.GetJitFinishedList()->IsEmpty();
}

}  // namespace

TEST_F(RealJitFixture, CodeMadeOnTheCompilingThreadComesAtALaterChangeWithTheInterpretedEffect) {
    alg.m_nEngine_JitWorker = 2;
    CSInteger* pLeaf = Leaf();
    CTestSum* pDay = SumOf(pLeaf, STypD);
    CTestProbe boolProbe;
    pLeaf->AddListener(SIListenerBool, &boolProbe);
    for (int i = 0; i < 5; ++i) pLeaf->ApplyChange(1, i == 4 ? 2 : 0);  // the fifth: the walk recorded
    EXPECT_EQ(pLeaf->m_pJitCode, nullptr);
    ASSERT_TRUE(pLeaf->m_bJitPending);
    EXPECT_TRUE(pLeaf->m_JitContents.Contains(pDay));  // the contents are the walk's, kept from now on
    EXPECT_EQ(alg.GetJitPendingCount(), 1u);
    ASSERT_TRUE(WaitForFinishedJit(alg));
    EXPECT_EQ(pLeaf->m_pJitCode, nullptr);  // installed only by the node's own thread
    pLeaf->ApplyChange(4, 3);               // the next change takes the code and runs through it
    ASSERT_NE(pLeaf->m_pJitCode, nullptr);
    EXPECT_FALSE(pLeaf->m_bJitPending);
    EXPECT_EQ(alg.GetJitPendingCount(), 0u);
    pLeaf->ApplyChange(1, -2);  // 2 -> 0: -1 for the bool listener
    EXPECT_EQ(pDay->GetValue(0), 0);
    EXPECT_EQ(pDay->GetValue(3), 3);
    using Call = CTestProbe::SCall;
    EXPECT_EQ(boolProbe.m_calls, (std::vector<Call>{{pLeaf, 1, 1}, {pLeaf, 4, 1}, {pLeaf, 1, -1}}));
}

TEST_F(RealJitFixture, RewiringWhileTheCodeIsMadeDropsItAndTheNodeCountsAgain) {
    alg.m_nEngine_JitWorker = 2;
    CSInteger* pLeaf = Leaf();
    CTestSum* pSum = SumOf(pLeaf);
    for (int i = 0; i < 5; ++i) pLeaf->ApplyChange(0, 1);
    ASSERT_TRUE(pLeaf->m_bJitPending);
    // A listener on a node inside the code being made: the code would miss it.
    CTestProbe probe;
    pSum->AddListener(SIListenerInt, &probe);
    EXPECT_FALSE(pLeaf->m_bJitPending);
    EXPECT_TRUE(pLeaf->m_JitContents.IsEmpty());
    EXPECT_EQ(alg.GetJitPendingCount(), 0u);
    ASSERT_TRUE(WaitForFinishedJit(alg));
    alg.InstallFinishedJit();  // the dropped code is released, no node takes it
    const std::size_t nUsed = ProcessCompiler()->GetAllocatedSize();
    for (int i = 0; i < 4; ++i) pLeaf->ApplyChange(0, 1);  // counts from 0 again; the old code is not taken
    EXPECT_EQ(pLeaf->m_pJitCode, nullptr);
    EXPECT_FALSE(pLeaf->m_bJitPending);
    pLeaf->ApplyChange(0, 1);  // a full count: a new walk, with the listener
    ASSERT_TRUE(pLeaf->m_bJitPending);
    ASSERT_TRUE(WaitForFinishedJit(alg));
    pLeaf->ApplyChange(0, 1);
    ASSERT_NE(pLeaf->m_pJitCode, nullptr);
    EXPECT_LE(ProcessCompiler()->GetAllocatedSize(), nUsed + 4096);  // one function's more, no more
    EXPECT_EQ(pSum->GetValue(0), 11);
    EXPECT_EQ(probe.m_calls.size(), 7u);  // the value it joined at, then every change, the compiled one too
    EXPECT_EQ(probe.m_calls.back().nDelta, 1);
}

TEST_F(RealJitFixture, StepsMadeOneAfterAnotherOnTheCompilingThreadEachHaveTheirOwnEffectAndCountInTheMemoryInUse) {
    // The jobs' records are handed back emptied and walked into again: each node's code must
    // be its own walk's alone, and the memory in use must follow code placed on the compiling
    // thread and code released here.
    alg.m_nEngine_JitWorker = 2;
    // Every sum inlined: a called sum would get code of its own on the compiling thread, and
    // its change in the leaf's fifth could install the leaf's code before it is looked at.
    alg.m_nEngine_JitCompileCountListeners = 4;
    const std::size_t nBefore = ProcessCompiler()->GetAllocatedSize();
    std::vector<CSInteger*> leaves;
    std::vector<CTestSum*> sums;
    for (int n = 0; n < 12; ++n) {
        leaves.push_back(Leaf());
        sums.push_back(SumOf(leaves.back(), n % 2 == 0 ? STypH : STypD));
        for (int k = 0; k < n % 3; ++k) SumOf(leaves.back());  // walks of different lengths, one to three sums
    }
    for (std::size_t n = 0; n < leaves.size(); ++n) {
        for (int i = 0; i < 5; ++i) leaves[n]->ApplyChange(static_cast<int>(n % 6), 1);
        ASSERT_TRUE(leaves[n]->m_bJitPending) << n;
        ASSERT_TRUE(WaitForFinishedJit(alg)) << n;  // made before the next walk: its job comes back
    }
    for (std::size_t n = 0; n < leaves.size(); ++n) {
        leaves[n]->ApplyChange(static_cast<int>((n + 1) % 6), static_cast<int>(n) + 1);
        ASSERT_NE(leaves[n]->m_pJitCode, nullptr) << n;
        leaves[n]->ApplyChange(static_cast<int>((n + 1) % 6), 2);  // through the code
    }
    for (std::size_t n = 0; n < leaves.size(); ++n) {
        SCOPED_TRACE(n);
        const int nAt = static_cast<int>(n % 6);
        const int nNext = static_cast<int>((n + 1) % 6);
        const auto leafAt = [&](int c) { return c == nAt ? 5 : c == nNext ? static_cast<int>(n) + 3 : 0; };
        for (int c = 0; c < 6; ++c) {
            EXPECT_EQ(leaves[n]->GetValue(c), leafAt(c));
            // A day's sum holds its three periods (positions 0-2 and 3-5).
            const int nDay = c / 3 * 3;
            EXPECT_EQ(sums[n]->GetValue(c),
                      n % 2 == 0 ? leafAt(c) : leafAt(nDay) + leafAt(nDay + 1) + leafAt(nDay + 2));
        }
    }
    const std::size_t nWith = ProcessCompiler()->GetAllocatedSize();
    EXPECT_GE(nWith, nBefore + leaves.size() * 16);  // the code made there is counted here
    owner.DeleteAll();
    EXPECT_LT(ProcessCompiler()->GetAllocatedSize(), nWith);  // and so is its release
}

namespace {

/// A value test's body: the leaf's value at the position the value names, plus the value, plus
/// 100 when that is above the budget.
struct SLeafValueTest : CSJitValueTestBody {
    SLeafValueTest(CScriptObject& root, CSInteger& leaf) : m_root(root), m_leaf(leaf) {}
    void Emit(CSJitEmitter& cc, SJitVar value, SJitVar budget, SJitVar result) override {
        const SJitVar cell = cc.NewVar();
        const SJitLabel end = cc.NewLabel();
        m_leaf.EmitJitLoadValue(&m_root, cc, value, cell);
        cc.Copy(result, cell);
        cc.AddVar(result, value);
        cc.JumpIfVar(result, EJitCond::Le, budget, end);
        cc.AddImm(result, 100);
        cc.Bind(end);
    }
    CScriptObject& m_root;
    CSInteger& m_leaf;
};

}  // namespace

TEST_F(RealJitFixture, AValueTestMadeOnTheCompilingThreadComesAtTheNextInstallWithTheDirectAnswers) {
    alg.m_nEngine_JitWorker = 2;
    CSInteger* pLeaf = Leaf();
    for (int c = 0; c < 6; ++c) pLeaf->ApplyChange(c, 10 * c);
    CScriptObject direct;
    CScriptObject root;
    SLeafValueTest directBody(direct, *pLeaf);
    SLeafValueTest body(root, *pLeaf);
    const SJitValueTestFn pDirect = ProcessCompiler()->CompileValueTest(direct, pLeaf, directBody, true);
    ASSERT_NE(pDirect, nullptr);
    SJitValueTestFn pTest = nullptr;
    bool bPending = false;
    ASSERT_EQ(ProcessCompiler()->CompileValueTestOnWorker(root, pLeaf, body, alg, &pTest, &bPending),
              CSJitCompiler::EWorkerCompile::Started);
    EXPECT_TRUE(bPending);
    EXPECT_EQ(pTest, nullptr);                        // the caller answers interpreted meanwhile
    EXPECT_TRUE(root.m_JitContents.Contains(pLeaf));  // the walk's contents, from the start
    EXPECT_EQ(alg.GetJitPendingTestCount(), 1u);
    ASSERT_TRUE(WaitForFinishedJit(alg));
    EXPECT_EQ(pTest, nullptr);  // installed only by the generator's thread
    alg.InstallFinishedJit();
    ASSERT_NE(pTest, nullptr);
    EXPECT_FALSE(bPending);
    EXPECT_EQ(alg.GetJitPendingTestCount(), 0u);
    for (int v = 0; v < 6; ++v)
        for (int nBudget : {0, 25, 1000}) {
            SCOPED_TRACE(v * 10000 + nBudget);
            EXPECT_EQ(pTest(v, nBudget), pDirect(v, nBudget));
            EXPECT_EQ(pTest(v, nBudget), 11 * v + (11 * v > nBudget ? 100 : 0));
        }
    ProcessCompiler()->Release(reinterpret_cast<SJitChangeFn>(reinterpret_cast<void (*)()>(pTest)));
    ProcessCompiler()->Release(reinterpret_cast<SJitChangeFn>(reinterpret_cast<void (*)()>(pDirect)));
    root.ClearJitContents();
    direct.ClearJitContents();
}

TEST_F(RealJitFixture, AValueTestCancelledOrForgottenWhileItsCodeIsMadeGetsNone) {
    alg.m_nEngine_JitWorker = 2;
    CSInteger* pLeaf = Leaf();
    CScriptObject root;
    SLeafValueTest body(root, *pLeaf);
    SJitValueTestFn pTest = nullptr;
    bool bPending = false;
    ASSERT_EQ(ProcessCompiler()->CompileValueTestOnWorker(root, pLeaf, body, alg, &pTest, &bPending),
              CSJitCompiler::EWorkerCompile::Started);
    alg.CancelJitPendingTest(root);  // what the variable's FreeJit does when its contents change
    EXPECT_FALSE(bPending);
    EXPECT_EQ(alg.GetJitPendingTestCount(), 0u);
    ASSERT_TRUE(WaitForFinishedJit(alg));
    const std::size_t nWithCode = ProcessCompiler()->GetAllocatedSize();
    alg.InstallFinishedJit();  // the code comes for nobody and is released
    EXPECT_EQ(pTest, nullptr);
    EXPECT_LT(ProcessCompiler()->GetAllocatedSize(), nWithCode);
    root.ClearJitContents();

    // A forked helper forgets what was on its way: nothing waits, the contents go.
    ASSERT_EQ(ProcessCompiler()->CompileValueTestOnWorker(root, pLeaf, body, alg, &pTest, &bPending),
              CSJitCompiler::EWorkerCompile::Started);
    ASSERT_TRUE(WaitForFinishedJit(alg));
    alg.ForgetPendingJit();
    EXPECT_FALSE(bPending);
    EXPECT_EQ(alg.GetJitPendingTestCount(), 0u);
    EXPECT_TRUE(root.m_JitContents.IsEmpty());
    alg.InstallFinishedJit();  // the new list is empty: nothing is written
    EXPECT_EQ(pTest, nullptr);
}

TEST_F(RealJitFixture, ANodeThatGoesWhileItsCodeIsMadeLeavesNothingBehind) {
    alg.m_nEngine_JitWorker = 2;
    CSInteger* pLeaf = Leaf();
    SumOf(pLeaf);
    for (int i = 0; i < 5; ++i) pLeaf->ApplyChange(0, 1);
    ASSERT_TRUE(pLeaf->m_bJitPending);
    owner.DeleteAll();
    EXPECT_EQ(alg.GetJitPendingCount(), 0u);
    ASSERT_TRUE(WaitForFinishedJit(alg));
    alg.InstallFinishedJit();  // the code for the gone node is released, nothing is written
    EXPECT_EQ(alg.GetJitPendingCount(), 0u);
}

TEST_F(RealJitFixture, CodeMemoryIsNeverWritableAndExecutableAtOnce) {
    CSInteger* pLeaf = Leaf();
    SumOf(pLeaf);
    ASSERT_TRUE(pLeaf->CompileJit());
    const auto nCode = reinterpret_cast<std::uintptr_t>(reinterpret_cast<void*>(pLeaf->m_pJitCode));
    std::ifstream maps("/proc/self/maps");
    if (!maps) GTEST_SKIP() << "no /proc/self/maps here";
    std::string line;
    bool bFound = false;
    int nWritableExecutable = 0;
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        std::string range, perms;
        fields >> range >> perms;
        const std::size_t dash = range.find('-');
        const auto nFrom = std::stoull(range.substr(0, dash), nullptr, 16);
        const auto nTo = std::stoull(range.substr(dash + 1), nullptr, 16);
        const bool bWriteExec = perms.find('w') != std::string::npos && perms.find('x') != std::string::npos;
        nWritableExecutable += bWriteExec;
        if (nCode < nFrom || nCode >= nTo) continue;
        bFound = true;
        EXPECT_EQ(perms.substr(0, 3), "r-x") << line;
    }
    EXPECT_TRUE(bFound);
    EXPECT_EQ(nWritableExecutable, 0) << "no mapping of the process is writable and executable";
}
