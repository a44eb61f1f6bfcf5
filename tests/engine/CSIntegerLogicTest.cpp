// Negation, AND / OR, products and constant multiples: values, change steps, flags and
// move proposals.

#include <gtest/gtest.h>

#include <vector>

#include "TestNodeKinds.h"
#include "engine/expressions/CRiesenieNepriame.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerLogic.h"

using pux_test::CTestProbe;
using pux_test::CTestRequestProbe;

namespace {

// Shared setup of one week of three days of two periods, so positions run from 0 to 5. Nodes are
// built against the owner list, and the pool is declared before that list so that it is destroyed
// after it.
struct LogicFixture : ::testing::Test {
    CSIEkvivalenciaPool pool{1, 1, 3, 2};
    CFastDObList owner;
    // Makes a source that holds one value and records the requests it receives in m_requests. At
    // the default year level a single change reaches all positions, which is why tests may change
    // position 0 and read position 3 or 5.
    CTestRequestProbe* NewLeaf(int nValue, int nLevel = STypY) {
        auto* p = new CTestRequestProbe(nLevel, &owner);
        p->BindPool(&pool);
        p->SetAllValues(nValue);
        return p;
    }
};

// Compares target and direction only; the position of the request is not checked here.
bool IsRequest(const SRiesenieRequest& r, int nTarget, bool bAtLeast) { return r.m_nTarget == nTarget && r.m_bAtLeast == bAtLeast; }

}  // namespace

// The negation is 1 while its source is below 1 and 0 otherwise, so only a source change that
// passes between 1 and 0 may reach listeners.
TEST_F(LogicFixture, NotFollowsOnlyCrossingsOfOne) {
    CTestRequestProbe* pSource = NewLeaf(2);
    auto* pNot = new CSIntegerNot(pSource, &owner);
    EXPECT_EQ(pNot->GetValue(0), 0);
    CTestProbe probe;
    // The recorded calls are not cleared after attaching, so the emptiness check below also
    // requires that attaching to a node holding 0 reports nothing.
    pNot->AddListener(SIListenerInt, &probe);
    pSource->ApplyChange(0, -1);  // 2 -> 1: no crossing, no step
    EXPECT_EQ(pNot->GetValue(0), 0);
    EXPECT_TRUE(probe.m_calls.empty());
    pSource->ApplyChange(0, -1);
    EXPECT_EQ(pNot->GetValue(0), 1);
    EXPECT_EQ(pNot->GetValue(5), 1);
    // The probe is local to this test while the node stays in the fixture's list, so the probe
    // must be detached before it goes out of scope.
    pNot->RemoveListener(&probe);
}

// Checks each row twice: once with an operator built over zeros that follows two changes, once
// with an operator built over the final values. Both must agree, so incremental updates and
// initial evaluation cannot drift apart.
TEST_F(LogicFixture, OperatorTruthTable) {
    struct Case {
        bool bAnd, bNegLeft, bNegRight;
        int nLeft, nRight;
        int nExpected;
    };
    // An operand counts as true from 1 upwards, and negation applies after that test. So 4 AND NOT
    // 0 gives 1, while -2 AND 1 gives 0 because -2 is not true.
    const Case cases[] = {
        {false, true, false, 0, 0, 1},  // OR with the left negated holds 1 before any change
        {true, true, true, 0, 0, 1},    {true, false, true, 0, 0, 0},   {false, false, false, 0, 0, 0},
        {true, false, false, 1, 2, 1},  {true, false, false, 1, 0, 0},  {false, false, false, 0, 3, 1},
        {true, false, true, 4, 0, 1},   {false, true, true, 1, 1, 0},   {true, false, false, -2, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.bAnd ? "AND" : "OR") << " neg " << c.bNegLeft << c.bNegRight << " over " << c.nLeft
                                        << ", " << c.nRight);
        CSInteger* pLeft = NewLeaf(0);
        CSInteger* pRight = NewLeaf(0);
        auto* pOperator = new CSIntegerOperator(pLeft, c.bNegLeft, pRight, c.bNegRight, c.bAnd, &owner);
        EXPECT_TRUE(pOperator->m_bNeverNegative);
        // ApplyChange takes a difference, not a value; as the leaves start at 0, the difference
        // equals the operand value of the row.
        pLeft->ApplyChange(0, c.nLeft);
        pRight->ApplyChange(0, c.nRight);
        EXPECT_EQ(pOperator->GetValue(3), c.nExpected);
        // Built over the present values, it agrees.
        auto* pFresh = new CSIntegerOperator(pLeft, c.bNegLeft, pRight, c.bNegRight, c.bAnd, &owner);
        EXPECT_EQ(pFresh->GetValue(3), c.nExpected);
    }
}

TEST_F(LogicFixture, ProductsAndConstantMultiples) {
    CSInteger* pA = NewLeaf(3);
    CSInteger* pB = NewLeaf(-2);
    auto* pProduct = new CSIntegerMultiply(pA, pB, &owner);
    EXPECT_EQ(pProduct->GetValue(0), -6);
    // Moves the second factor from -2 to 2, so the product must go from -6 to 3 x 2 = 6, crossing
    // zero on the way.
    pB->ApplyChange(0, 4);
    EXPECT_EQ(pProduct->GetValue(0), 6);

    struct Case {
        int nFactor;
        bool bBool;
        int nSource;
        int nExpected;
        bool bNeverNegative;
    };
    // In bool mode a positive source counts once, whatever its size: 5 with factor -2 gives -2,
    // not -10. The never-negative flag is expected only when the source carries it and the factor
    // is not negative, so factor 0 keeps it.
    const Case cases[] = {{3, false, 2, 6, true}, {3, true, 2, 3, true}, {-2, false, 2, -4, false},
                          {-2, true, 5, -2, false}, {3, false, -1, -3, false}, {0, true, 1, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "factor " << c.nFactor << (c.bBool ? " bool " : " int ") << c.nSource);
        CSInteger* pSource = NewLeaf(c.nSource);
        // Set before the multiple is built, because the node's own flag is checked straight after
        // construction and depends on this one.
        pSource->m_bNeverNegative = c.nSource >= 0;
        auto* pNode = new CSIntegerConstantMultiply(pSource, c.nFactor, c.bBool, &owner);
        EXPECT_EQ(pNode->GetValue(0), c.nExpected);
        EXPECT_EQ(pNode->m_bNeverNegative, c.bNeverNegative);
    }
    // A coarser multiple adds each finer unit: a day of two periods at 1 each gives 2 x factor.
    auto* pPeriods = new CSInteger(STypH, &owner);
    pPeriods->SetEkvivalencia(pool.GetFullEkvivalencia());
    auto* pDays = new CSIntegerConstantMultiply(STypD, pPeriods, 5, false, &owner);
    // Positions 2 and 3 are the two periods of day 1, so that day becomes 5 + 5 = 10 while day 0,
    // read at position 0, stays 0.
    pPeriods->SetValue(2, 1);
    pPeriods->SetValue(3, 1);
    EXPECT_EQ(pDays->GetValue(2), 10);
    EXPECT_EQ(pDays->GetValue(0), 0);
}

TEST_F(LogicFixture, NotAndOperatorProposals) {
    // Not: the source gets the inverted request; unreachable or met requests propose nothing.
    struct NotCase {
        int nSource;
        SRiesenieRequest request;
        int nAsked;  // -1 nothing, else the target asked of the source (at-most for 0)
    };
    // Requests read as position, target, at-least. A source of 2 makes the negation 0, so asking
    // for at least 1 becomes "source at most 0". Targets 2 and -1 lie outside what a negation can
    // hold, and at most 0 is already met there.
    const NotCase notCases[] = {{2, {0, 1, 1}, 0}, {0, {0, 0, 0}, 1}, {2, {0, 2, 1}, -1}, {2, {0, 0, 0}, -1}, {0, {0, -1, 0}, -1}};
    for (const NotCase& c : notCases) {
        CTestRequestProbe* pSource = NewLeaf(c.nSource);
        auto* pNot = new CSIntegerNot(pSource, &owner);
        CFastDObList moves;
        pNot->GetRiesenia(c.request, moves);
        ASSERT_EQ(pSource->m_requests.size(), c.nAsked < 0 ? 0u : 1u);
        if (c.nAsked >= 0) {
            // The expected target also gives the direction: 1 must be asked as at-least, 0 as
            // at-most.
            EXPECT_TRUE(IsRequest(pSource->m_requests[0], c.nAsked, c.nAsked == 1));
        }
    }

    // A row expects either one compound move or direct requests to the operands; with neither, the
    // operator must propose nothing.
    struct OpCase {
        bool bAnd, bNegLeft, bNegRight, bNoRaise;
        int nLeft, nRight;
        SRiesenieRequest request;
        bool bCompound;
        std::vector<SRiesenieRequest> left, right;  // asked directly
    };
    // A negated operand gets the inverted request: in the OR row over 0 and 3 the left is asked
    // for at least 1, the negated right for at most 0. In the AND row with a negated right operand
    // of 0, that side is already true, so only the left is asked.
    const OpCase opCases[] = {
        // AND to 1: both false make one compound move; one true leaves only the other's request
        {true, false, false, false, 0, 0, {0, 1, 1}, true, {}, {}},
        {true, false, false, false, 1, 0, {0, 1, 1}, false, {}, {{0, 1, 1}}},
        {true, false, true, false, 0, 0, {0, 1, 1}, false, {{0, 1, 1}}, {}},
        // OR to 1: alternatives
        {false, false, true, false, 0, 3, {0, 1, 1}, false, {{0, 1, 1}}, {{0, 0, 0}}},
        // AND to 0: alternatives; OR to 0: both together
        {true, false, false, false, 1, 1, {0, 0, 0}, false, {{0, 0, 0}}, {{0, 0, 0}}},
        {false, false, false, false, 1, 1, {0, 0, 0}, true, {}, {}},
        // no raising, met, out of range
        {true, false, false, true, 0, 0, {0, 1, 1}, false, {}, {}},
        {false, false, false, false, 1, 0, {0, 1, 1}, false, {}, {}},
        {false, false, false, false, 0, 0, {0, 2, 1}, false, {}, {}},
    };
    for (const OpCase& c : opCases) {
        SCOPED_TRACE(testing::Message() << (c.bAnd ? "AND" : "OR") << " over " << c.nLeft << ", " << c.nRight << " to "
                                        << c.request.m_nTarget);
        CTestRequestProbe* pLeft = NewLeaf(c.nLeft);
        CTestRequestProbe* pRight = NewLeaf(c.nRight);
        auto* pOperator = new CSIntegerOperator(pLeft, c.bNegLeft, pRight, c.bNegRight, c.bAnd, &owner);
        // Set after construction and before the request; it concerns proposals, and the row using
        // it expects an otherwise valid raise to yield nothing.
        pOperator->m_bNoRaise = c.bNoRaise;
        CFastDObList moves;
        pOperator->GetRiesenia(c.request, moves);
        ASSERT_EQ(moves.GetCount(), c.bCompound ? 1 : 0);
        if (c.bCompound) {
            auto* pCompound = DynamicDowncast<CRiesenieNepriameCompound>(moves.GetAt(0));
            ASSERT_NE(pCompound, nullptr);
            ASSERT_EQ(pCompound->GetCount(), 2);
            auto* pFirst = DynamicDowncast<CRiesenieNepriameSI>(pCompound->GetAt(0));
            auto* pSecond = DynamicDowncast<CRiesenieNepriameSI>(pCompound->GetAt(1));
            ASSERT_TRUE(pFirst && pSecond);
            EXPECT_EQ(pFirst->m_pNode, pLeft);
            EXPECT_EQ(pSecond->m_pNode, pRight);
            // Neither compound row negates an operand, so the sub-moves aim at 1 for AND and 0 for
            // OR. A compound row with a negated left operand would need the opposite target here.
            EXPECT_EQ(pFirst->m_nTarget, c.bAnd ? 1 : 0);
        }
        // Compound rows list no direct requests, so these size checks also prove that the operands
        // were not asked in addition. They must stop the test on a mismatch, since the loops index
        // the recorded requests by the expected count.
        ASSERT_EQ(pLeft->m_requests.size(), c.left.size());
        for (std::size_t i = 0; i < c.left.size(); ++i)
            EXPECT_TRUE(IsRequest(pLeft->m_requests[i], c.left[i].m_nTarget, c.left[i].m_bAtLeast));
        ASSERT_EQ(pRight->m_requests.size(), c.right.size());
        for (std::size_t i = 0; i < c.right.size(); ++i)
            EXPECT_TRUE(IsRequest(pRight->m_requests[i], c.right[i].m_nTarget, c.right[i].m_bAtLeast));
    }
}

// A small gap is closed by asking each factor, as alternatives, to move by one; a larger gap gives
// a step-wise move instead.
TEST_F(LogicFixture, ProductProposals) {
    struct Case {
        int nFirst, nSecond;
        SRiesenieRequest request;
        std::vector<SRiesenieRequest> first, second;
        int nStepMoves;
    };
    // With 2 x 3 = 6 and target 7, either 3 x 3 = 9 or 2 x 4 = 8 is enough, so the factors are
    // asked for 3 and 4. For at most 5 they are asked for 1 and 2, giving 3 or 4. With both at 0,
    // raising one factor still gives 0.
    const Case cases[] = {
        {0, 0, {0, 1, 1}, {}, {}, 0},                     // both factors 0: nothing raises it one step
        {2, 3, {0, 7, 1}, {{0, 3, 1}}, {{0, 4, 1}}, 0},
        {2, 3, {0, 5, 0}, {{0, 1, 0}}, {{0, 2, 0}}, 0},
        {2, 3, {0, 9, 1}, {}, {}, 1},                     // far: a step-wise move
        {2, 3, {0, 6, 1}, {}, {}, 0},                     // met
    };
    for (const Case& c : cases) {
        CTestRequestProbe* pFirst = NewLeaf(c.nFirst);
        CTestRequestProbe* pSecond = NewLeaf(c.nSecond);
        auto* pProduct = new CSIntegerMultiply(pFirst, pSecond, &owner);
        CFastDObList moves;
        pProduct->GetRiesenia(c.request, moves);
        EXPECT_EQ(moves.GetCount(), c.nStepMoves);
        ASSERT_EQ(pFirst->m_requests.size(), c.first.size());
        ASSERT_EQ(pSecond->m_requests.size(), c.second.size());
        for (std::size_t i = 0; i < c.first.size(); ++i)
            EXPECT_TRUE(IsRequest(pFirst->m_requests[i], c.first[i].m_nTarget, c.first[i].m_bAtLeast));
        for (std::size_t i = 0; i < c.second.size(); ++i)
            EXPECT_TRUE(IsRequest(pSecond->m_requests[i], c.second[i].m_nTarget, c.second[i].m_bAtLeast));
    }
}

// All rows use factor 3, so an int source of 1 starts the node at 3 and a bool source can give
// only 0 or 3.
TEST_F(LogicFixture, ConstantMultipleProposals) {
    struct Case {
        bool bBool;
        int nSource;
        SRiesenieRequest request;
        int nAsked;  // target asked of the source, -100 nothing
        bool bAskedAtLeast;
        int nStepMoves;
    };
    // At least 5 asks the source for 2, which gives 6; at most 1 asks for 0. In bool mode at least
    // 2 needs only a source of 1, which gives 3. Lowering from a source of 2 asks for 0 directly,
    // as a source of 1 would still give 3.
    const Case cases[] = {
        {false, 1, {0, 8, 1}, -100, false, 1},  // rise by 5 with factor 3: step-wise
        {false, 1, {0, 5, 1}, 2, true, 0},      // rise by 2: one more of the source
        {false, 1, {0, 1, 0}, 0, false, 0},     // lower by 2: one less
        {false, 1, {0, 3, 1}, -100, false, 0},  // met
        {true, 0, {0, 2, 1}, 1, true, 0},       // bool: raise up to the factor
        {true, 0, {0, 4, 1}, -100, false, 0},   // above the factor: nothing
        {true, 2, {0, 0, 0}, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.bBool ? "bool " : "int ") << c.nSource << (c.request.m_bAtLeast ? " >= " : " <= ")
                                        << c.request.m_nTarget);
        CTestRequestProbe* pSource = NewLeaf(c.nSource);
        auto* pNode = new CSIntegerConstantMultiply(pSource, 3, c.bBool, &owner);
        CFastDObList moves;
        pNode->GetRiesenia(c.request, moves);
        EXPECT_EQ(moves.GetCount(), c.nStepMoves);
        if (c.nStepMoves > 0) {
            EXPECT_NE(DynamicDowncast<CRieseniePostupneSI>(moves.GetAt(0)), nullptr);
        }
        // When a step-wise move is proposed the source must not be asked as well, so those rows
        // expect no recorded request.
        ASSERT_EQ(pSource->m_requests.size(), c.nAsked == -100 ? 0u : 1u);
        if (c.nAsked != -100) {
            EXPECT_TRUE(IsRequest(pSource->m_requests[0], c.nAsked, c.bAskedAtLeast));
        }
    }
}
