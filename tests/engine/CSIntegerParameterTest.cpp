// Decision-variable nodes: the value of a variable as network values, and the moves
// that change it.

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "CheckTestDoubles.h"
#include "TestNodeKinds.h"
#include "engine/expressions/CPositionServices.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerParameter.h"
#include "engine/expressions/CSIntegerPlacement.h"

using pux_test::CTestAlgoritmus;

namespace {

// Checks how nodes attached to one decision variable turn its state into numbers and propose moves
// that change it. Each fixture test gets a fresh variable with value indices 0 to 5, unassigned at
// -1, over a pool of three terms, two weeks, two days and two periods. A test sets the variable,
// then reads its nodes by position or through a listener, or hands them a request and inspects the
// moves collected.
struct ParameterFixture : ::testing::Test {
    CSIEkvivalenciaPool pool{3, 2, 2, 2};
    CTestAlgoritmus alg{&pool};
    CFastDObList nodes;
    CParameterNetworkBase var{&alg, 6, &nodes};

    /// Records every delta a node sends to a listener of a kind.
    struct Probe : CScriptObject {
        std::vector<int> deltas;
        void OnSourceChanged(CSInteger*, int, int nDelta) override { deltas.push_back(nDelta); }
    };
    // Returns the number of moves, or -100 as soon as one is not a parameter move to -1. Comparing
    // the result with an expected count therefore checks the kind of move as well.
    static int Proposals(CSInteger* pNode, SRiesenieRequest request) {
        CFastDObList moves;
        pNode->GetRiesenia(request, moves);
        for (CObject* p : moves) {
            const auto* pMove = DynamicDowncast<CRiesenieParameter>(p);
            if (!pMove || pMove->m_nValue != -1) return -100;
        }
        return moves.GetCount();
    }
};

}  // namespace

TEST_F(ParameterFixture, NewVariableIsUnassignedAndItsNodeFollowsTheValue) {
    CSInteger* pUnassigned = var.GetUnassignedNode();
    EXPECT_EQ(pUnassigned->GetSTyp(), STypY);
    EXPECT_EQ(pUnassigned->GetValue(0), 1);
    EXPECT_TRUE(pUnassigned->m_bNeverNegative && pUnassigned->m_bZeroedByOneMove);
    Probe probe;
    pUnassigned->AddListener(SIListenerBool, &probe);  // the replay sends the present 1
    var.SetValue(0);
    EXPECT_EQ(pUnassigned->GetValue(0), 0);
    var.SetValue(-1);
    EXPECT_EQ(pUnassigned->GetValue(0), 1);
    // 1 is the replay on registration, -1 the assignment to 0, and the last 1 the return to
    // unassigned.
    EXPECT_EQ(probe.deltas, (std::vector<int>{1, -1, 1}));
    var.SetValue(-7);  // any negative index unassigns
    EXPECT_EQ(var.GetValue(), -1);
    // Index 6 is the first one past the six values. The throw must leave the stored value as it
    // was.
    EXPECT_THROW(var.SetValue(6), std::out_of_range);
    EXPECT_EQ(var.GetValue(), -1);
    // The probe is local while the node belongs to the fixture's variable, so it must be detached
    // before it goes out of scope.
    pUnassigned->RemoveListener(&probe);
}

TEST_F(ParameterFixture, CheckNodeNeedsTheRequiredFlag) {
    CSIntegerParameterCheckPrideleny* pCheck = var.GetCheckNode();
    EXPECT_EQ(pCheck->GetValue(0), 0);  // not required yet
    var.SetValue(2);
    var.SetValue(-1);
    EXPECT_EQ(pCheck->GetValue(0), 0);
    // The flag takes effect at once: the variable is already at -1, so the node rises to 1 without
    // another SetValue.
    pCheck->SetRequired(true);
    EXPECT_EQ(pCheck->GetValue(0), 1);
    var.SetValue(1);
    EXPECT_EQ(pCheck->GetValue(0), 0);
    var.SetValue(-1);
    EXPECT_EQ(pCheck->GetValue(0), 1);
    pCheck->SetRequired(false);  // a kick-out move
    EXPECT_EQ(pCheck->GetValue(0), 0);
    CFastObList sources;
    pCheck->GetSources(sources);
    ASSERT_EQ(sources.GetCount(), 1);
    EXPECT_EQ(sources.GetAt(0), var.GetUnassignedNode());
}

TEST_F(ParameterFixture, ChangingTheValueChangesOnlyTheOldAndNewValueNodes) {
    // Sized up front because the nodes keep pointers to the elements; growing the vector after
    // registration would leave them dangling.
    std::vector<Probe> probes(6);
    for (int v = 0; v < 6; ++v) var.GetValueNode(v)->AddListener(SIListenerInt, &probes[static_cast<std::size_t>(v)]);
    EXPECT_EQ(var.GetValueNode(2), var.GetValueNode(2));  // cached
    EXPECT_EQ(var.GetValueNode(6), nullptr);
    EXPECT_EQ(var.GetValueNode(-1), nullptr);
    EXPECT_EQ(static_cast<CSInteger*>(var.GetValueNode(4))->m_sName, "Par=4");
    var.SetValue(2);
    // Drops the deltas from registration and from the assignment to 2, so only the step from 2 to
    // 5 is compared.
    for (Probe& p : probes) p.deltas.clear();
    var.SetValue(5);
    for (int v = 0; v < 6; ++v) {
        // Node 2 sends one -1 and node 5 one +1. The other four must stay silent, since even a
        // delta of 0 would make their lists differ.
        const std::vector<int> expected = v == 2 ? std::vector<int>{-1} : v == 5 ? std::vector<int>{1} : std::vector<int>{};
        EXPECT_EQ(probes[static_cast<std::size_t>(v)].deltas, expected) << v;
    }
    for (int v = 0; v < 6; ++v) var.GetValueNode(v)->RemoveListener(&probes[static_cast<std::size_t>(v)]);
}

TEST_F(ParameterFixture, TableNodeReadsItsCopyAndNeverPastItsEnd) {
    std::vector<int> table{7, 8, 9};  // shorter than the six values
    auto* pNode = new CSIntegerParameterToInt(&var, table, &nodes);
    table[0] = 100;  // the node keeps its own copy
    // An unassigned variable has no table entry, so the node reads 0.
    EXPECT_EQ(pNode->GetValue(0), 0);
    var.SetValue(0);
    EXPECT_EQ(pNode->GetValue(0), 7);
    var.SetValue(2);
    EXPECT_EQ(pNode->GetValue(0), 9);
    var.SetValue(5);
    EXPECT_EQ(pNode->GetValue(0), 0);
}

TEST_F(ParameterFixture, SetFromMaskGivesOneBitPerTerm) {
    CSIntegerParameterIntDenT node(&var);
    node.SetAlgoritmus(&alg);
    // Bit t stands for term t, so 0b101 selects terms 0 and 2.
    node.SetFromMask(0b101);
    std::vector<int> values;
    for (int t = 0; t < 3; ++t) values.push_back(node.GetValue(pool.GetPosition(t, 1, 1, 1)));
    EXPECT_EQ(values, (std::vector<int>{1, 0, 1}));
    // A new mask replaces the former one; merging the two would give 1 in all three terms.
    node.SetFromMask(0b010);
    values.clear();
    // Read at another week, day and period than before, as the value depends on the term alone.
    for (int t = 0; t < 3; ++t) values.push_back(node.GetValue(pool.GetPosition(t, 0, 0, 0)));
    EXPECT_EQ(values, (std::vector<int>{0, 1, 0}));
}

TEST_F(ParameterFixture, ProposalsUnassignFreeVariablesOnly) {
    auto* pTable = new CSIntegerParameterToInt(&var, {3, 4, 5, 6, 7, 8}, &nodes);
    CSIntegerParameterIntDenT term(&var);
    term.SetAlgoritmus(&alg);
    var.SetValue(3);
    CSInteger* pThree = var.GetValueNode(3);
    CSInteger* pFour = var.GetValueNode(4);
    struct Case {
        const char* what;
        CSInteger* pNode;
        SRiesenieRequest request;
        int nMoves;
    };
    // Requests hold position, target and an at-least flag. With the variable at 3 the table node
    // reads 6, and unassigning brings it to 0: at most 0 earns one move, while at most -1 stays
    // out of reach. The unassigned node can rise to 1 but not to 2. Requests already met get
    // nothing.
    const Case cases[] = {
        {"unassigned: at least 1", var.GetUnassignedNode(), {0, 1, 1}, 1},
        {"unassigned: at least 2", var.GetUnassignedNode(), {0, 2, 1}, 0},
        {"unassigned: at most 0", var.GetUnassignedNode(), {0, 0, 0}, 0},
        {"value node at 1: at most 0", pThree, {0, 0, 0}, 1},
        {"value node at 0: at most 0", pFour, {0, 0, 0}, 0},
        {"value node: at least 1", pThree, {0, 1, 1}, 0},
        {"table: at most 0", pTable, {0, 0, 0}, 1},
        {"table: at most -1", pTable, {0, -1, 0}, 0},
        {"table: at least 9", pTable, {0, 9, 1}, 0},
        {"term: at most 0, assigned", &term, {0, 0, 0}, 1},
        {"term: at most -1", &term, {0, -1, 0}, 0},
        {"term: at least 1", &term, {0, 1, 1}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Proposals(c.pNode, c.request), c.nMoves) << c.what;
    // One nonzero lock entry is enough to silence every node of the variable.
    var.m_aLock[2] = 1;
    for (const Case& c : cases) EXPECT_EQ(Proposals(c.pNode, c.request), 0) << "locked: " << c.what;
    // Unlocked again, so that the empty answer below comes from the value -1 and not from the
    // lock.
    var.m_aLock[2] = 0;
    var.SetValue(-1);
    EXPECT_EQ(Proposals(&term, {0, 0, 0}), 0) << "term: unassigned already";
}

TEST_F(ParameterFixture, TermSectionsFollowDefaultAndOverrides) {
    CZiakSeminarPredmetHelperBase student(&alg);
    student.m_pChoice = &var;
    student.m_SectionKeys = {10, 11, 12, 13, 14, 15};
    CParameterNetworkBase override1(&alg, 6, &nodes);
    student.m_Overrides = {nullptr, &override1, nullptr};
    // Keys run parallel to the terms, and -1 means no override. Only term 1 has one, with key 12,
    // which differs from the node's section 11.
    student.m_OverrideKeys = {-1, 12, -1};
    auto* pNode = new CSIntegerTermSectionOverride(&student, 11, &nodes);
    auto terms = [&] {
        std::vector<int> v;
        for (int t = 0; t < 3; ++t) v.push_back(pNode->GetValue(pool.GetPosition(t, 0, 0, 0)));
        return v;
    };
    EXPECT_EQ(terms(), (std::vector<int>{0, 0, 0}));  // no default section
    student.m_nDefaultSection = 11;
    // The section fields are written directly, so the change has to be announced before the node
    // is read.
    student.NotifyChoiceChanged();
    EXPECT_EQ(terms(), (std::vector<int>{1, 0, 1}));  // term 1 is overridden to 12
    student.m_OverrideKeys[1] = -1;
    student.NotifyChoiceChanged();
    // Without its override key, term 1 falls back to the default section 11 and counts too.
    EXPECT_EQ(terms(), (std::vector<int>{1, 1, 1}));

    // Requests of term 1: unassign the choice, then every other value of the term's override
    // variable except its present value and this option's index (1).
    var.SetValue(1);
    override1.SetValue(3);
    CFastDObList moves;
    pNode->GetRiesenia({pool.GetPosition(1, 0, 0, 0), 0, 0}, moves);
    std::vector<std::pair<CObject*, int>> got;
    for (CObject* p : moves) got.emplace_back(static_cast<CRiesenieParameter*>(p)->m_pParameter, static_cast<CRiesenieParameter*>(p)->m_nValue);
    // The override variable offers -1 to 5 in ascending order, less 1 and its present 3. The
    // comparison is ordered, so the move on the choice must come first.
    const std::vector<std::pair<CObject*, int>> expected{{&var, -1},       {&override1, -1}, {&override1, 0},
                                                         {&override1, 2}, {&override1, 4},  {&override1, 5}};
    EXPECT_EQ(got, expected);
    CFastDObList none;
    pNode->GetRiesenia({0, 1, 1}, none);  // an at-least request above 0 is not served
    EXPECT_EQ(none.GetCount(), 0);
}

TEST(RelationLabel, FirstSecondKindAndDetail) {
    EXPECT_EQ(BuildRelationLabel("1.A Math", "1.B Math", "Same time", "(2)"), "[1.A Math | 1.B Math] Same time (2)");
}
