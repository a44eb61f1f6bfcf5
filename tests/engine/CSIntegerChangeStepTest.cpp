// The change step, the listener protocol, rebinding, attachment, preparation,
// move proposals and the hand-over to compiled code.

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "TestNodeKinds.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSInteger.h"
#include "engine/expressions/CSIntegerChangeSTyp.h"

using pux_test::CTestProbe;
using pux_test::CTestSum;
using Call = CTestProbe::SCall;

namespace {

// One term of one week with five days of four periods, so 20 positions. The pool is declared
// before the owner list and is therefore destroyed after it, so the partitions outlive the list of
// nodes that use them.
struct ChangeStepFixture : ::testing::Test {
    CSIEkvivalenciaPool pool{1, 1, 5, 4};
    CFastDObList owner;
    // Binds the node to the pool without attaching an algoritmus. It starts with a single class,
    // so most tests simply change class 0; those that need more classes call SetEkvivalencia
    // first.
    CSInteger* NewNode(int nLevel = STypY) {
        auto* p = new CSInteger(nLevel, &owner);
        p->BindPool(&pool);
        return p;
    }
};

}  // namespace

TEST_F(ChangeStepFixture, BoolListenersHearOnlyCrossingsOfOneIntListenersEveryDelta) {
    struct Case {
        int from, to, boolDelta;  // boolDelta 0: no bool call
    };
    // A bool listener sees only whether the value is above 0. Thus -3 -> 1 is +1 and 1 -> -3 is
    // -1, while 5 -> 2 and -2 -> -1 stay on one side and give no call.
    const Case cases[] = {{0, 5, +1}, {5, 2, 0}, {2, 0, -1}, {-3, 1, +1}, {1, -3, -1}, {1, 1, 0}, {0, 0, 0}, {-2, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        CSInteger* pNode = NewNode();
        pNode->ApplyChange(0, c.from);
        CTestProbe boolProbe, intProbe;
        pNode->AddListener(SIListenerBool, &boolProbe);
        pNode->AddListener(SIListenerInt, &intProbe);
        // Adding a listener replays the current value. Starting from 5, the probes have already
        // heard +1 and 5, which must not count as part of the step under test.
        boolProbe.m_calls.clear();
        intProbe.m_calls.clear();
        pNode->ApplyChange(0, c.to - c.from);
        EXPECT_EQ(pNode->GetClassValue(0), c.to);
        if (c.boolDelta == 0)
            EXPECT_TRUE(boolProbe.m_calls.empty());
        else
            EXPECT_EQ(boolProbe.m_calls, (std::vector<Call>{{pNode, 0, c.boolDelta}}));
        EXPECT_EQ(intProbe.m_calls, (std::vector<Call>{{pNode, 0, c.to - c.from}}));  // a delta of 0 included
    }
}

namespace {
/// Listeners that read the node's value when called, to check the order of the step.
struct OrderProbe : CScriptObject {
    // All four probes write to one log, so the order between them can be seen as well as the order
    // within each kind.
    std::vector<std::string>* pLog;
    std::string tag;
    // Writes tag, delta and the value read during the call. The entry "b1:1@2" shows that the new
    // value 2 was already stored when b1 was told.
    void OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) override {
        pLog->push_back(tag + ":" + std::to_string(nDelta) + "@" + std::to_string(pSource->GetClassValue(nIndex)));
    }
};
}  // namespace

TEST_F(ChangeStepFixture, ValueIsStoredFirstThenBoolThenIntListenersInListOrder) {
    CSInteger* pNode = NewNode();
    std::vector<std::string> log;
    OrderProbe i1, b1, i2, b2;
    i1.pLog = b1.pLog = i2.pLog = b2.pLog = &log;
    i1.tag = "i1", b1.tag = "b1", i2.tag = "i2", b2.tag = "b2";
    // The two kinds are added alternately, so the expected log cannot come from the order of
    // adding alone: bool listeners go first, and within a kind the order of adding holds.
    pNode->AddListener(SIListenerInt, &i1);
    pNode->AddListener(SIListenerBool, &b1);
    pNode->AddListener(SIListenerInt, &i2);
    pNode->AddListener(SIListenerBool, &b2);
    pNode->ApplyChange(0, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"b1:1@2", "b2:1@2", "i1:2@2", "i2:2@2"}));
}

TEST_F(ChangeStepFixture, AddListenerReplaysCurrentValues) {
    CSInteger* pNode = NewNode(STypD);
    // The masks are days {1, 2} and day {3}. Days 0 and 4 are in neither and form class 0, days 1
    // and 2 form class 1 and day 3 is class 2.
    pNode->SetEkvivalencia(pool.GetMaskEkvivalencia(STypD, 0b00110)->CombineWith(pool.GetMaskEkvivalencia(STypD, 0b01000)));
    ASSERT_EQ(pNode->GetClassCount(), 3);
    pNode->ApplyChange(1, 3);
    pNode->ApplyChange(2, -2);
    CTestProbe intProbe, boolProbe;
    pNode->AddListener(SIListenerInt, &intProbe);
    pNode->AddListener(SIListenerBool, &boolProbe);
    // Class 0 holds 0 and is not replayed. The -2 of class 2 goes to the int listener only,
    // because it is not above 0.
    EXPECT_EQ(intProbe.m_calls, (std::vector<Call>{{pNode, 1, 3}, {pNode, 2, -2}}));
    EXPECT_EQ(boolProbe.m_calls, (std::vector<Call>{{pNode, 1, 1}}));
    // The listener hears code 17 before the replay.
    ASSERT_EQ(intProbe.m_events.size(), 1u);
    EXPECT_EQ(intProbe.m_events[0], std::make_pair(int(ScriptEventSourceAttached), static_cast<CObject*>(pNode)));
}

TEST_F(ChangeStepFixture, AddListenerReplaysEveryNonZeroClassOfALongNodeInOrder) {
    // Twenty classes: values at the ends and in the middle of runs of four, four classes
    // after a value that add up to 0, negatives (heard by int listeners only), zeros at the end.
    CSInteger* pNode = NewNode(STypH);
    // With a single week, the projection to periods keeps every position apart: 5 * 4 = 20
    // classes.
    pNode->SetEkvivalencia(pool.GetFullEkvivalencia()->ProjectToLevel(STypH));
    ASSERT_EQ(pNode->GetClassCount(), 20);
    // Classes 5 to 8 hold 3, -3, 0, 0. A replay that tested a group of classes by its sum would
    // take them for empty and lose two calls. Classes 16 to 19 stay 0 and must give none.
    const std::vector<std::pair<int, int>> values = {{0, 2}, {3, -1}, {4, 5}, {5, 3}, {6, -3}, {9, -4}, {10, 1}, {15, 7}};
    for (const auto& [c, v] : values) pNode->ApplyChange(c, v);
    CTestProbe intProbe, boolProbe;
    pNode->AddListener(SIListenerInt, &intProbe);
    pNode->AddListener(SIListenerBool, &boolProbe);
    std::vector<Call> ints, bools;
    for (const auto& [c, v] : values) {
        ints.push_back({pNode, c, v});
        // A bool listener hears 1 whatever the size of the value, so five of the eight values
        // reach it.
        if (v > 0) bools.push_back({pNode, c, 1});
    }
    EXPECT_EQ(intProbe.m_calls, ints);
    EXPECT_EQ(boolProbe.m_calls, bools);
}

TEST_F(ChangeStepFixture, AddingTwiceDoublesAndOneRemoveListenerRemovesBoth) {
    CSInteger* pNode = NewNode();
    CSInteger* pOther = NewNode();
    auto* pSum = new CTestSum(STypY, &owner);
    pSum->AddSource(pNode);
    pSum->AddSource(pNode);
    pSum->AddSource(pOther);
    pNode->ApplyChange(0, 2);
    // The sum is in the node's listener list twice, so a change of 2 arrives twice and gives 4.
    EXPECT_EQ(pSum->GetClassValue(0), 4);
    EXPECT_EQ(pSum->m_Sources.GetCount(), 3);

    // The two sides are treated differently: the node drops both entries for the sum, while the
    // sum drops one of its two entries for the node. The source count goes from 3 to 2, not to 1.
    pNode->RemoveListener(pSum);
    EXPECT_EQ(pNode->m_IntListeners.GetCount(), 0);
    EXPECT_EQ(pSum->m_Sources.GetCount(), 2);  // the first occurrence of the source only
    pNode->ApplyChange(0, 5);
    EXPECT_EQ(pSum->GetClassValue(0), 4);  // accumulated contributions stay
    pOther->ApplyChange(0, 1);
    EXPECT_EQ(pSum->GetClassValue(0), 5);
}

TEST_F(ChangeStepFixture, RemoveListenerMovesTheLastListenerIntoTheFreedPlace) {
    CSInteger* pNode = NewNode();
    CTestProbe a, b, c, d;
    for (CTestProbe* p : {&a, &b, &c, &d}) pNode->AddListener(SIListenerInt, p);
    // The order a, b, c, d becomes a, d, c. Listener order therefore holds only until something is
    // removed, and no listener may rely on it after that.
    pNode->RemoveListener(&b);
    ASSERT_EQ(pNode->m_IntListeners.GetCount(), 3);
    EXPECT_EQ(pNode->m_IntListeners.GetAt(0), &a);
    EXPECT_EQ(pNode->m_IntListeners.GetAt(1), &d);
    EXPECT_EQ(pNode->m_IntListeners.GetAt(2), &c);
}

// The change step reads its listeners from fields kept beside its values: they must follow
// the lists when these grow past their inline room and when listeners are removed.
TEST_F(ChangeStepFixture, EveryListenerHearsAChangeOnceAfterTheListsGrowAndShrink) {
    CSInteger* pNode = NewNode();
    // Both vectors get their full size at once because the node keeps pointers to the elements;
    // growing them later would move the probes.
    std::vector<CTestProbe> ints(14);
    std::vector<CTestProbe> bools(12);
    for (CTestProbe& p : ints) pNode->AddListener(SIListenerInt, &p);
    for (CTestProbe& p : bools) pNode->AddListener(SIListenerBool, &p);
    pNode->ApplyChange(0, 1);
    for (const CTestProbe& p : ints) EXPECT_EQ(p.m_calls, (std::vector<Call>{{pNode, 0, 1}}));
    for (const CTestProbe& p : bools) EXPECT_EQ(p.m_calls, (std::vector<Call>{{pNode, 0, 1}}));

    // Takes out the seven int listeners with even indices and then every bool listener, so one
    // list shrinks and the other becomes empty.
    for (std::size_t i = 0; i < ints.size(); i += 2) pNode->RemoveListener(&ints[i]);
    for (std::size_t i = 0; i < bools.size(); ++i) pNode->RemoveListener(&bools[i]);
    // Going from 1 to 0 is a crossing, so a bool listener left behind by mistake would be heard
    // here. Only the odd int listeners reach two calls.
    pNode->ApplyChange(0, -1);
    for (std::size_t i = 0; i < ints.size(); ++i)
        EXPECT_EQ(ints[i].m_calls.size(), i % 2 == 0 ? 1u : 2u) << "listener " << i;
    for (const CTestProbe& p : bools) EXPECT_EQ(p.m_calls.size(), 1u);
}

// A node left with one int listener and no bool listener takes the step's shortest path (the
// listener called in tail position): it must still hear every delta, 0 included, and a node
// left with none must only store its value.
TEST_F(ChangeStepFixture, TheLastIntListenerHearsEveryDeltaOnceTheOthersLeave) {
    CSInteger* pNode = NewNode();
    CTestProbe kept, gone, boolGone;
    // The listener to be kept is added last, so it has to take over the place of the removed one.
    pNode->AddListener(SIListenerInt, &gone);
    pNode->AddListener(SIListenerBool, &boolGone);
    pNode->AddListener(SIListenerInt, &kept);
    pNode->RemoveListener(&gone);
    pNode->RemoveListener(&boolGone);
    // The value goes 3, 3, -2. The later change of 4, with nobody listening, brings it to 2.
    for (int nDelta : {3, 0, -5}) pNode->ApplyChange(0, nDelta);
    EXPECT_EQ(kept.m_calls, (std::vector<Call>{{pNode, 0, 3}, {pNode, 0, 0}, {pNode, 0, -5}}));
    EXPECT_TRUE(gone.m_calls.empty());
    EXPECT_TRUE(boolGone.m_calls.empty());
    pNode->RemoveListener(&kept);
    pNode->ApplyChange(0, 4);
    EXPECT_EQ(kept.m_calls.size(), 3u);
    EXPECT_EQ(pNode->GetClassValue(0), 2);
}

TEST_F(ChangeStepFixture, DetachFromSourcesLeavesTheSourcesWithoutTheNode) {
    CSInteger* pA = NewNode();
    CSInteger* pB = NewNode();
    auto* pSum = new CTestSum(STypY, &owner);
    pSum->AddSource(pA);
    // A negative source is wired through a different call, yet detaching must undo it as well.
    // Links go on both sides: the sources lose the listener and the sum loses its sources.
    pSum->AddNegativeSource(pB);
    pSum->DetachFromSources();
    EXPECT_TRUE(pA->m_IntListeners.IsEmpty());
    EXPECT_TRUE(pB->m_IntListeners.IsEmpty());
    EXPECT_TRUE(pSum->m_Sources.IsEmpty());
}

TEST_F(ChangeStepFixture, RebindingKeepsValuesByFirstPositionAndSendsCode17) {
    CSInteger* pNode = NewNode(STypD);
    pNode->ApplyChange(0, 7);
    CTestProbe boolProbe, intProbe;
    pNode->AddListener(SIListenerBool, &boolProbe);
    pNode->AddListener(SIListenerInt, &intProbe);
    // Adding the probes already sent them code 17, so the events are cleared to count only the one
    // from rebinding.
    boolProbe.m_events.clear();
    intProbe.m_events.clear();
    // Gives the classes {0}, {1, 2} and {3, 4}. Each takes the value that the old partition had at
    // the new class's first position; the old single class held 7, so all three do.
    pNode->SetEkvivalencia(pool.GetMaskEkvivalencia(STypD, 0b1)->CombineWith(pool.GetMaskEkvivalencia(STypD, 0b110)));
    ASSERT_EQ(pNode->GetClassCount(), 3);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(pNode->GetClassValue(c), 7);
    // One event for each listener, however many classes the node gains.
    EXPECT_EQ(boolProbe.m_events.size(), 1u);
    EXPECT_EQ(intProbe.m_events.size(), 1u);
    // The node keeps its slot in a field, which has to be renewed with the partition or it would
    // point into the old one's numbering.
    EXPECT_EQ(pNode->m_nSlot, pNode->GetEkvivalencia()->PeekSlot(STypD));
}

TEST_F(ChangeStepFixture, AListenerOfAnAttachedNodeIsAttachedBeforeItHearsCode17) {
    CAlgoritmusBase alg(&pool);
    CSInteger* pNode = new CSInteger(STypH, &owner);
    pNode->SetAlgoritmus(&alg);
    EXPECT_TRUE(pNode->IsBound());  // attaching binds to the pool's year partition
    CTestProbe probe;
    pNode->AddListener(SIListenerInt, &probe);
    // The probe notes its algoritmus at the moment the event arrives. A null here would mean that
    // the event was sent before the attachment.
    ASSERT_EQ(probe.m_algoritmusAtEvent.size(), 1u);
    EXPECT_EQ(probe.m_algoritmusAtEvent[0], &alg);
}

TEST_F(ChangeStepFixture, SetAlgoritmusReachesEveryListenerBelow) {
    CSInteger* pLeaf = NewNode(STypH);
    auto* pSum = new CTestSum(STypD, &owner);
    pSum->AddSource(pLeaf);
    auto* pTop = new CTestSum(STypY, &owner);
    pTop->AddSource(pSum);
    CAlgoritmusBase alg(&pool);
    // The sums were wired before there was an algoritmus, so this call must pass it on: from the
    // leaf to the day sum, and from there to the year sum.
    pLeaf->SetAlgoritmus(&alg);
    EXPECT_EQ(pSum->m_pAlgoritmus, &alg);
    EXPECT_EQ(pTop->m_pAlgoritmus, &alg);
}

namespace {
struct CountingSum : CTestSum {
    using CTestSum::CTestSum;
    // Counts calls, so a node finalized twice in one preparation is noticed.
    int nFinalized = 0;
    void Finalize() override { ++nFinalized; }
};
}  // namespace

TEST_F(ChangeStepFixture, PrepareOnACycleEndsAndFinalizesEachNodeOnce) {
    auto* pA = new CountingSum(STypY, &owner);
    auto* pB = new CountingSum(STypY, &owner);
    pA->BindPool(&pool);
    // Each node is both source and listener of the other. Preparation can end only if a node met a
    // second time is skipped.
    pA->AddSource(pB);
    pB->AddSource(pA);
    pA->Prepare();
    EXPECT_EQ(pA->nFinalized, 1);
    EXPECT_EQ(pB->nFinalized, 1);
    EXPECT_TRUE(pA->m_bPrepared && pB->m_bPrepared);
    CTestProbe probe;
    pA->AddListener(SIListenerInt, &probe);  // wiring clears the flag
    EXPECT_FALSE(pA->m_bPrepared);
}

TEST_F(ChangeStepFixture, ProposeStepMove) {
    CSInteger* pNode = NewNode();
    pNode->ApplyChange(0, 5);
    struct Case {
        int target;
        bool atLeast;
        bool result;
        bool proposes;
    };
    // The node holds 5. A target already met returns true without a move, a gap of 1 (>= 6 or <=
    // 4) returns false without a move, and a gap of 3 (>= 8 or <= 2) returns true with one move.
    const Case cases[] = {
        {5, true, true, false}, {3, true, true, false},  {6, true, false, false}, {8, true, true, true},
        {5, false, true, false}, {4, false, false, false}, {2, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.atLeast ? ">= " : "<= ") << c.target);
        CFastDObList moves;
        // The fields are position, target and direction. The position is only carried into the
        // move, as the node has one class.
        const SRiesenieRequest request{3, c.target, static_cast<std::uint8_t>(c.atLeast)};
        EXPECT_EQ(pNode->ProposeStepMove(request, moves), c.result);
        ASSERT_EQ(moves.GetCount(), c.proposes ? 1 : 0);
        if (c.proposes) {
            auto* pMove = DynamicDowncast<CRieseniePostupneSI>(moves.GetAt(0));
            ASSERT_NE(pMove, nullptr);
            EXPECT_EQ(pMove->m_pNode, pNode);
            EXPECT_EQ(pMove->m_nPosition, 3);
            EXPECT_EQ(pMove->m_nTarget, c.target);
            EXPECT_EQ(pMove->m_bAtLeast, c.atLeast);
        }
    }
}

TEST(RieseniePostupneSI, BlocksComeFromAndReturnToTheThreadsFreeList) {
    CSIEkvivalenciaPool pool(1, 1, 1, 1);
    CSInteger node(STypY);
    node.BindPool(&pool);
    auto* pFirst = new CRieseniePostupneSI(&node, {});
    // Read while the first block is in use. Earlier tests on this thread may have left blocks in
    // the list, so the count is compared with itself later and not with 0.
    const int nFree = CRieseniePostupneSI::GetThreadFreeCount();
    EXPECT_GE(nFree, 0);
    EXPECT_LT(nFree, 100);
    delete pFirst;
    EXPECT_EQ(CRieseniePostupneSI::GetThreadFreeCount(), nFree + 1);
    auto* pAgain = new CRieseniePostupneSI(&node, {});
    EXPECT_EQ(pAgain, pFirst);  // the block just returned is taken again
    delete pAgain;
}

// --- hand-over to compiled code ---------------------------------------------------------

namespace {

/// A stand-in code generator: its "compiled" step is a trampoline that runs the node's
/// interpreted step, so the hand-over can be tested without a machine-code back-end.
struct FakeCompiler : CSJitCompiler {
    // A compiled step is a plain function pointer that receives only class and delta, not the
    // node. Each slot therefore has its own trampoline, with the slot number as template argument,
    // and at most four nodes can be compiled at a time.
    static constexpr int kSlots = 4;
    // Static because the trampolines have no object to look in. It outlives a compiler, so the
    // destructor empties it for the next test.
    static inline std::array<CSInteger*, kSlots> s_nodes{};
    template <int K>
    static void Trampoline(int i, int d) {
        ++s_calls;
        // Must be the interpreted step: ApplyChange would see the compiled code and come straight
        // back here.
        s_nodes[K]->ApplyChangeInterpreted(i, d);
    }
    static inline int s_calls = 0;
    std::size_t nAllocated = 0;
    int nCompiled = 0;
    int nReleased = 0;
    // Takes the first free slot and returns its trampoline, or null when all four are taken.
    SJitChangeFn Compile(CSInteger& node) override {
        static const SJitChangeFn fns[kSlots] = {&Trampoline<0>, &Trampoline<1>, &Trampoline<2>, &Trampoline<3>};
        for (int k = 0; k < kSlots; ++k) {
            if (!s_nodes[static_cast<std::size_t>(k)]) {
                s_nodes[static_cast<std::size_t>(k)] = &node;
                // Names the node as part of its own code. This fills both m_JitContents and
                // m_JitDependents of the node.
                node.AddJitContent(&node);
                ++nCompiled;
                return fns[k];
            }
        }
        return nullptr;
    }
    // Finds the slot through the node's m_pJitCode, so the node must still hold the pointer when
    // this runs. Were it cleared first, the slot would stay taken.
    void Release(SJitChangeFn pCode) override {
        ++nReleased;
        for (auto& p : s_nodes)
            if (p && p->m_pJitCode == pCode) p = nullptr;
    }
    // Reports whatever the test has set, so the memory limit can be reached without allocating
    // anything.
    std::size_t GetAllocatedSize() const override { return nAllocated; }
    ~FakeCompiler() override { s_nodes.fill(nullptr); }
};

struct JitFixture : ::testing::Test {
    CSIEkvivalenciaPool pool{1, 1, 1, 1};
    FakeCompiler compiler;
    CAlgoritmusBase alg{&pool};
    // Declared after the pool, compiler and alg, so the list is destroyed before them.
    CFastDObList owner;
    CSInteger* pNode = nullptr;
    CTestProbe boolProbe;
    void SetUp() override {
        // The counter is static and would otherwise carry calls over from the previous test.
        FakeCompiler::s_calls = 0;
        alg.m_pJitCompiler = &compiler;
        alg.m_nEngine_JitCompileCount = 5;
        pNode = new CSInteger(STypY, &owner);
        pNode->SetAlgoritmus(&alg);
        pNode->AddListener(SIListenerBool, &boolProbe);
    }
};

}  // namespace

TEST_F(JitFixture, TheFifthChangeRunsThroughCompiledCodeWithTheSameEffect) {
    // Deltas 0, 0, 0, -1: changes of 0 count towards the threshold too. The value is now -1, and
    // the fifth change is still to come.
    for (int i = 0; i < 4; ++i) pNode->ApplyChange(0, i == 3 ? -1 : 0);
    EXPECT_EQ(pNode->m_pJitCode, nullptr);
    EXPECT_EQ(pNode->m_nChangeCount, 4);
    pNode->ApplyChange(0, 2);  // -1 -> 1: a crossing, through compiled code
    EXPECT_NE(pNode->m_pJitCode, nullptr);
    // The change that reaches the threshold is itself run by the new code, not only the one after
    // it.
    EXPECT_EQ(FakeCompiler::s_calls, 1);
    EXPECT_EQ(pNode->GetClassValue(0), 1);
    EXPECT_EQ(boolProbe.m_calls, (std::vector<Call>{{pNode, 0, 1}}));
    EXPECT_TRUE(pNode->m_JitContents.Contains(pNode));
    EXPECT_TRUE(pNode->m_JitDependents.Contains(pNode));
}

TEST_F(JitFixture, WithJitOffNothingIsCompiled) {
    alg.m_nJit = 0;
    // Four times the threshold, so it is the switch and not the count that prevents compiling.
    for (int i = 0; i < 20; ++i) pNode->ApplyChange(0, 1);
    EXPECT_EQ(pNode->m_pJitCode, nullptr);
    EXPECT_EQ(compiler.nCompiled, 0);
}

TEST_F(JitFixture, PastTheMemoryLimitTheCounterRestarts) {
    // Being exactly at the limit is already enough to refuse.
    compiler.nAllocated = CAlgoritmusBase::kJitMemoryLimit;
    for (int i = 0; i < 5; ++i) pNode->ApplyChange(0, 1);
    EXPECT_EQ(pNode->m_pJitCode, nullptr);
    // The fifth change was applied by the interpreted step, as the value of 5 shows. Starting
    // again from 0 puts off the next attempt instead of repeating it on every change.
    EXPECT_EQ(pNode->m_nChangeCount, 0);
    EXPECT_EQ(pNode->GetClassValue(0), 5);
}

TEST_F(JitFixture, AddingAListenerReleasesTheCodeAndCountingStartsAgain) {
    for (int i = 0; i < 5; ++i) pNode->ApplyChange(0, 1);
    ASSERT_NE(pNode->m_pJitCode, nullptr);
    CTestProbe other;
    // Code made for the old listeners would not call the new one, so wiring must release it.
    pNode->AddListener(SIListenerInt, &other);
    EXPECT_EQ(pNode->m_pJitCode, nullptr);
    EXPECT_EQ(compiler.nReleased, 1);
    EXPECT_TRUE(pNode->m_JitContents.IsEmpty());
    // Four changes are not enough, which shows that the count began again at 0. The fifth compiles
    // the node a second time.
    for (int i = 0; i < 4; ++i) pNode->ApplyChange(0, 1);
    EXPECT_EQ(pNode->m_pJitCode, nullptr);
    pNode->ApplyChange(0, 1);
    EXPECT_NE(pNode->m_pJitCode, nullptr);
    EXPECT_EQ(compiler.nCompiled, 2);
}

TEST_F(JitFixture, RemovingAListenerReleasesTheCodeThatCallsIt) {
    for (int i = 0; i < 5; ++i) pNode->ApplyChange(0, 1);
    ASSERT_NE(pNode->m_pJitCode, nullptr);
    // Code kept after this would go on calling a listener that has left.
    pNode->RemoveListener(&boolProbe);
    EXPECT_EQ(pNode->m_pJitCode, nullptr);
}

TEST(ChangeSTyp, CopiesACoarserSourceIntoEveryPeriod) {
    CSIEkvivalenciaPool pool(1, 2, 3, 4);
    CFastDObList owner;
    auto* pDay = new CSInteger(STypD, &owner);
    pDay->SetEkvivalencia(pool.GetLevelEkvivalencia(STypD));
    // The day partition is shared by both weeks, so this sets day 1 in each of them.
    pDay->ApplyChange(1, 4);
    // Built after the change, so the 4 has to reach it from the source's current values.
    auto* pH = new CSIntegerChangeSTyp(0, pDay, &owner);
    for (int w = 0; w < 2; ++w)
        for (int h = 0; h < 4; ++h) {
            EXPECT_EQ(pH->GetValue(pool.GetPosition(0, w, 1, h)), 4);
            EXPECT_EQ(pH->GetValue(pool.GetPosition(0, w, 2, h)), 0);
        }
    // A later change must follow the same way: day 2 becomes -1 in every period, checked in the
    // second week's last one.
    pDay->ApplyChange(2, -1);
    EXPECT_EQ(pH->GetValue(pool.GetPosition(0, 1, 2, 3)), -1);
    CFastObList sources;
    pH->GetSources(sources);
    EXPECT_EQ(sources.GetCount(), 1);
}
