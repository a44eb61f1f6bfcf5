// Constants, sums, counts, filters and thresholds: values, change steps, flags and
// move proposals.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "TestNodeKinds.h"
#include "engine/expressions/CRiesenieNepriame.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerFilter.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/expressions/SDumpLinks.h"

using pux_test::CTestProbe;
using pux_test::CTestRequestProbe;
using Call = CTestProbe::SCall;

namespace {

// The pool spans 1 term, 1 week, 5 days and 4 periods, so a test sees 20 positions numbered day *
// 4 + period: day 3, period 1 is position 13. Nodes made with &owner are not deleted by the tests.
// As owner is declared after pool, it is destroyed first, and the pool is still there while owner
// goes.
struct BasicFixture : ::testing::Test {
    CSIEkvivalenciaPool pool{1, 1, 5, 4};
    CFastDObList owner;
    /// A year-level source (one class) that records the requests it is asked.
    CTestRequestProbe* NewLeaf(int nValue, bool bNeverNegative = false) {
        auto* p = new CTestRequestProbe(STypY, &owner);
        // The node is bound to the pool before it gets its value. Its one class then covers all 20
        // positions, so requests to it are expected at position 0, the first position of that
        // class.
        p->BindPool(&pool);
        p->SetAllValues(nValue);
        // The flag is a promise set by hand; nothing here compares it with nValue. Sums read it
        // when they work out their own flags and when they choose which sources to ask.
        p->m_bNeverNegative = bNeverNegative;
        return p;
    }
};

// bAtLeast gives the direction of the request: true asks for a value of at least nTarget, false
// for at most nTarget.
bool IsRequest(const SRiesenieRequest& r, int nPosition, int nTarget, bool bAtLeast) {
    return r.m_nPosition == nPosition && r.m_nTarget == nTarget && r.m_bAtLeast == bAtLeast;
}

// The node is compared by address, so an equal request to another node does not match. A null p or
// a move of another type makes the downcast null and the answer false instead of a crash.
bool IsIndirect(const CObject* p, const CSInteger* pNode, int nPosition, int nTarget, bool bAtLeast) {
    const auto* pMove = DynamicDowncast<CRiesenieNepriameSI>(p);
    return pMove && pMove->m_pNode == pNode && IsRequest(pMove->GetRequest(), nPosition, nTarget, bAtLeast);
}

}  // namespace

TEST_F(BasicFixture, ConstantsHoldOneValueEverywhere) {
    auto* pFive = new CSIntegerConstantD(&pool, 5, &owner);
    EXPECT_TRUE(pFive->m_bConst);
    EXPECT_EQ(pFive->GetClassCount(), 1);
    EXPECT_EQ(pFive->GetValue(17), 5);
    // For this constant the second argument is not the value read back: built with 99, it gives 0
    // at position 3, while the day constant above gives its 5.
    auto* pH = new CSIntegerConstantH(&pool, 99, &owner);
    EXPECT_EQ(pH->m_nSTyp, STypH);
    EXPECT_EQ(pH->GetValue(3), 0);
    CSIntegerConstantW* pW = CreateConstantW(&pool, -2, &owner);
    ASSERT_NE(pW, nullptr);
    EXPECT_EQ(pW->GetValue(0), -2);

    auto* pNode = new CSInteger(STypH, &owner);
    pNode->SetEkvivalencia(pool.GetLevelEkvivalencia(STypH));
    // On the period partition class 2 is period 2 of all five days, so the 8 is also what position
    // 2 (day 0) reads. The copy shares the partition object but has its own values, which is why
    // changing the original to 1 below leaves its 8.
    pNode->SetClassValue(2, 8);
    auto* pCopy = new CSIntegerConstant(pNode, &owner);
    EXPECT_TRUE(pCopy->m_bConst);
    EXPECT_EQ(pCopy->GetEkvivalencia(), pNode->GetEkvivalencia());
    EXPECT_TRUE(pCopy->HasSameValues(pNode));
    pNode->SetClassValue(2, 1);  // a copy, not a listener
    EXPECT_EQ(pCopy->GetValue(2), 8);
}

TEST_F(BasicFixture, SumFactoriesReturnALoneSourceOfTheLevel) {
    CSInteger* pDay = new CSInteger(STypD, &owner);
    pDay->BindPool(&pool);
    CFastObList one;
    one.Add(pDay);
    // A single source already at the wanted level is handed back as it is, without a wrapper. A
    // caller must therefore not assume that the result is a new node or a CSIntegerSum. For the
    // week level the day node does not fit, and a real sum is built around it.
    EXPECT_EQ(CreateSumNode(&pool, STypD, one, &owner), pDay);
    CSInteger* pWeek = CreateSumNode(&pool, STypW, one, &owner);
    EXPECT_NE(pWeek, pDay);
    EXPECT_NE(DynamicDowncast<CSIntegerSum>(pWeek), nullptr);
    EXPECT_EQ(CreateLevelSumNode(pDay, STypD, &owner), pDay);
    EXPECT_EQ(CreateLevelSumNode(pDay, STypY, &owner)->m_nSTyp, STypY);
}

TEST_F(BasicFixture, SumOfPositiveAndNegativeSourcesAndItsFlags) {
    CSInteger* pA = NewLeaf(3, true);
    CSInteger* pB = NewLeaf(5, true);
    auto* pSum = new CSIntegerSum(STypY, &owner);
    pSum->AddSource(pA);
    pSum->AddNegativeSource(pB);
    // The negative source is subtracted: 3 - 5 = -2. The change of -4 then takes pB from 5 to 1,
    // and the sum moves the opposite way by 4, to 3 - 1 = 2.
    EXPECT_EQ(pSum->GetValue(0), -2);
    pB->ApplyChange(0, -4);
    EXPECT_EQ(pSum->GetValue(0), 2);
    // Prepare derives the flags from the kinds of sources, not from the present value. Both leaves
    // promise to be never negative and the sum now holds 2, yet subtracting one of them can take
    // the total below 0, so the promise is not passed on.
    pSum->Prepare();
    EXPECT_FALSE(pSum->m_bNeverNegative);

    struct Case {
        bool bNeverNegative[2];
        bool bZeroed[2];
        bool bExpectNeverNegative, bExpectZeroed;
    };
    // Both flags pass to a sum of positive sources only if both sources have them. One source
    // without the promise is enough to lose it, and the two flags do not affect each other: the
    // second row loses only the first flag, the third only the other.
    const Case cases[] = {
        {{true, true}, {true, true}, true, true},
        {{true, false}, {true, true}, false, true},
        {{true, true}, {false, true}, true, false},
    };
    for (const Case& c : cases) {
        auto* pTotal = new CSIntegerSum(STypY, &owner);
        for (int i = 0; i < 2; ++i) {
            CSInteger* pLeaf = NewLeaf(1, c.bNeverNegative[i]);
            // The leaf flags are in place before Prepare runs on the total, because Prepare is the
            // step whose result the two checks below read.
            pLeaf->m_bZeroedByOneMove = c.bZeroed[i];
            pTotal->AddSource(pLeaf);
        }
        pTotal->Prepare();
        EXPECT_EQ(pTotal->m_bNeverNegative, c.bExpectNeverNegative);
        EXPECT_EQ(pTotal->m_bZeroedByOneMove, c.bExpectZeroed);
    }
}

TEST_F(BasicFixture, CountCountsSourcesAtLeastOne) {
    CSInteger* pSources[] = {NewLeaf(0), NewLeaf(2), NewLeaf(7)};
    CFastObList sources;
    for (CSInteger* p : pSources) sources.Add(p);
    CSIntegerSumBool* pCount = CreateSumBoolNode(&pool, STypY, sources, &owner);
    EXPECT_TRUE(pCount->m_bNeverNegative);
    // Of 0, 2 and 7 two are at least 1. The size of a source does not matter, only on which side
    // of the border between 0 and 1 it lies, so a change step is due only when a source crosses
    // it.
    EXPECT_EQ(pCount->GetValue(0), 2);
    pSources[0]->ApplyChange(0, 1);
    EXPECT_EQ(pCount->GetValue(0), 3);
    pSources[1]->ApplyChange(0, 1);  // 2 -> 3: no crossing
    EXPECT_EQ(pCount->GetValue(0), 3);
    // 7 - 7 = 0 crosses the border downwards, so the count drops by one, from 3 to 2, not by the
    // seven that the source lost.
    pSources[2]->ApplyChange(0, -7);
    EXPECT_EQ(pCount->GetValue(0), 2);
}

TEST_F(BasicFixture, FilterPassesTheValueWhereTheConditionHolds) {
    struct Case {
        bool bInvert;
        int nCondition;
        int nValueBefore;
        int nConditionDelta;
        int nValueAfter;
    };
    // The value source stays at 4 and only the condition moves. A plain filter is open while the
    // condition is at least 1, an inverted one while it is 0. In the fourth row an inverted filter
    // over 3 is closed and reads 0; lowering the condition by 3 opens it and the filter reads 4.
    // In the last row 1 becomes 6, the filter stays open and no step is due.
    const Case cases[] = {{false, 0, 0, 1, 4}, {false, 1, 4, -1, 0}, {true, 0, 4, 1, 0}, {true, 3, 0, -3, 4}, {false, 1, 4, 5, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "invert " << c.bInvert << " condition " << c.nCondition << " by " << c.nConditionDelta);
        CSInteger* pValue = NewLeaf(4);
        CSInteger* pCondition = NewLeaf(c.nCondition);
        auto* pFilter = new CSIntegerFilter(pValue, pCondition, c.bInvert, &owner);
        EXPECT_EQ(pFilter->GetValue(0), c.nValueBefore);
        CTestProbe probe;
        pFilter->AddListener(SIListenerInt, &probe);
        // Calls made while the probe was being attached are dropped, so the list compared below
        // holds only what the condition's change caused.
        probe.m_calls.clear();
        pCondition->ApplyChange(0, c.nConditionDelta);
        EXPECT_EQ(pFilter->GetValue(0), c.nValueAfter);
        // One change step of the whole difference, or none.
        if (c.nValueAfter == c.nValueBefore)
            EXPECT_TRUE(probe.m_calls.empty());
        else
            EXPECT_EQ(probe.m_calls, (std::vector<Call>{{pFilter, 0, c.nValueAfter - c.nValueBefore}}));
        // The probe ends with this pass of the loop while the filter stays in owner until the test
        // is over, so the filter must not keep a pointer to it.
        pFilter->RemoveListener(&probe);
    }
}

TEST_F(BasicFixture, ThresholdGivesTheExcessOverTheLimit) {
    struct Case {
        int nDelta;
        int nValue;
        int nLimit;  // -100: no limit node
        int nExpected;
    };
    // The expected result is max(0, value - limit - constant), with the limit left out when there
    // is no node. The second row gives 5 - 3 - 1 = 1. The first has a negative constant, which
    // adds: 0 + 2 = 2. In the last row 2 - 4 + 1 = -1 is cut to 0.
    const Case cases[] = {{-2, 0, -100, 2}, {1, 5, 3, 1}, {1, 2, 3, 0}, {0, 4, -100, 4}, {0, -4, -100, 0}, {-1, 2, 4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.nValue << " limit " << c.nLimit << " constant " << c.nDelta);
        auto* pValue = new CSInteger(STypH, &owner);
        pValue->SetEkvivalencia(pool.GetLevelEkvivalencia(STypH));
        pValue->SetClassValue(1, c.nValue);  // period 1 of every day
        // A threshold accepts a null limit. When there is one, it has a single class for the whole
        // year while the value differs by period, so the threshold has to combine two different
        // partitions.
        CSInteger* pLimit = c.nLimit == -100 ? nullptr : NewLeaf(c.nLimit);
        auto* pThreshold = new CSIntegerThreshold(pValue, pLimit, c.nDelta, &owner);
        EXPECT_TRUE(pThreshold->m_bNeverNegative);
        EXPECT_EQ(pThreshold->GetValue(pool.GetPosition(0, 0, 3, 1)), c.nExpected);
        // Elsewhere the value is 0.
        const int nZeroValue = std::max(0, -c.nDelta - (pLimit ? c.nLimit : 0));
        // Even a value of 0 can give an excess: with constant -2 and no limit the threshold reads
        // 2 in period 2 as well. With constant -1 and limit 4 it is max(0, 1 - 4) = 0.
        EXPECT_EQ(pThreshold->GetValue(pool.GetPosition(0, 0, 3, 2)), nZeroValue);
        // Period 1 rises by 3 after the threshold was built, so this checks the change step and
        // not the first calculation. The third row goes from 0 to 2 + 3 - 3 - 1 = 1: only the part
        // of the step above 0 may be passed on.
        pValue->ApplyChange(1, 3);
        EXPECT_EQ(pThreshold->GetValue(1), std::max(0, c.nValue + 3 - c.nDelta - (pLimit ? c.nLimit : 0)));
    }
}

TEST_F(BasicFixture, ThresholdFollowsItsValueWhereTheExcessWrapsAroundTheIntegersEnds) {
    // max(0, value - constant) with the machine's wrap: a value near the lowest integer minus a
    // positive constant (or near the highest minus a negative one) wraps to a large positive
    // excess; a change between two such values moves the threshold although both lie at or
    // below the constant. The threshold is its value node's only listener.
    const auto excess = [](int nValue, int nDelta) {
        // The subtraction is done on unsigned numbers because overflow of a signed int is
        // undefined. For INT_MIN + 1 and constant 5 the difference wraps to INT_MAX - 3, a large
        // positive excess.
        const int v = static_cast<int>(static_cast<std::uint32_t>(nValue) - static_cast<std::uint32_t>(nDelta));
        return v < 0 ? 0 : v;
    };
    struct Case {
        int nDelta;
        int nFrom;
        int nTo;
    };
    // The second row starts at INT_MIN + 1, cut to 0, and ends at INT_MAX because INT_MIN + 4 - 5
    // wraps. The third row starts and ends at 0 although the value travels half the range. INT_MAX
    // - 2 with constant -5 wraps the other way, to INT_MIN + 2, and so gives 0.
    const Case cases[] = {{5, INT_MIN + 1, INT_MIN + 2}, {5, INT_MIN + 6, INT_MIN + 4}, {5, INT_MIN + 5, 5},
                          {5, 3, 5},  // stays 0
                          {5, 6, 4},  {-5, INT_MAX - 2, INT_MAX - 3}, {-5, -9, -6}, {-5, INT_MIN, -5},
                          {0, INT_MIN, 0}, {0, -1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "constant " << c.nDelta << " from " << c.nFrom << " to " << c.nTo);
        CSInteger* pValue = NewLeaf(0);
        // The threshold is built while the value is still 0, so both the move to nFrom and the
        // move to nTo reach it as changes.
        auto* pThreshold = new CSIntegerThreshold(pValue, nullptr, c.nDelta, &owner);
        pValue->ApplyChange(0, static_cast<int>(static_cast<std::uint32_t>(c.nFrom)));
        EXPECT_EQ(pThreshold->GetValue(0), excess(c.nFrom, c.nDelta));
        // The step itself may not fit an int: from INT_MIN + 5 to 5 it is 2^31, which wraps to
        // INT_MIN. Adding that step with the same wrap still lands on nTo.
        pValue->ApplyChange(0, static_cast<int>(static_cast<std::uint32_t>(c.nTo) - static_cast<std::uint32_t>(c.nFrom)));
        EXPECT_EQ(pThreshold->GetValue(0), excess(c.nTo, c.nDelta));
        // A threshold built now reads the value afresh.
        EXPECT_EQ((new CSIntegerThreshold(pValue, nullptr, c.nDelta, &owner))->GetValue(0), excess(c.nTo, c.nDelta));
    }
}

TEST_F(BasicFixture, ThresholdDumpShowsItsConstant) {
    auto* pThreshold = new CSIntegerThreshold(NewLeaf(1), nullptr, 3, &owner);
    SDumpLinks entry;
    pThreshold->DumpLinks(entry);
    // An entry without a key set is answered with the keys of its children, and one with m_strKey
    // set to such a key with that child's caption. The constant comes last in the list; a constant
    // of 0 gets no key at all, as the final check shows.
    EXPECT_EQ(entry.m_childKeys.back(), "delta");
    SDumpLinks delta;
    delta.m_strKey = "delta";
    pThreshold->DumpLinks(delta);
    EXPECT_EQ(delta.m_strCaption, "Delta=3");
    SDumpLinks plain;
    (new CSIntegerThreshold(NewLeaf(1), nullptr, 0, &owner))->DumpLinks(plain);
    EXPECT_EQ(std::count(plain.m_childKeys.begin(), plain.m_childKeys.end(), "delta"), 0);
}

TEST_F(BasicFixture, NeverNegativeSumAskedForZeroEmptiesItsSourcesTogether) {
    // Sources above 0: two of them make one compound move; one alone is asked directly.
    struct Case {
        std::vector<int> values;
        int nCompound;                  // sub-moves of the one compound move, 0 for none
        std::vector<int> askedDirectly;  // indexes of sources asked for <= 0
    };
    // The first row has two sources above 0, so one move must empty both; the source at 0 gets no
    // part in it. In the third row a single source is above 0 and there is nothing to join, so it
    // receives the request itself.
    const Case cases[] = {{{2, 1, 0}, 2, {}}, {{1, 1, 1}, 3, {}}, {{3, 0, 0}, 0, {0}}};
    for (const Case& c : cases) {
        auto* pSum = new CSIntegerSum(STypY, &owner);
        std::vector<CTestRequestProbe*> leaves;
        for (int v : c.values) {
            leaves.push_back(NewLeaf(v, true));
            pSum->AddSource(leaves.back());
        }
        pSum->Prepare();
        // The joint emptying rests on this flag: when no source can go below 0, a total of 0 means
        // that all of them are 0.
        ASSERT_TRUE(pSum->m_bNeverNegative);
        CFastDObList moves;
        // The request names position 5, but the sources are expected to be asked at 0: the
        // position is translated to the first one of the source's class, and a year-level source
        // has only one class.
        pSum->GetRiesenia(SRiesenieRequest{5, 0, 0}, moves);
        if (c.nCompound > 0) {
            ASSERT_EQ(moves.GetCount(), 1);
            auto* pCompound = DynamicDowncast<CRiesenieNepriameCompound>(moves.GetAt(0));
            ASSERT_NE(pCompound, nullptr);
            ASSERT_EQ(pCompound->GetCount(), c.nCompound);
            EXPECT_FALSE(pCompound->m_bDirect) << "indirect sub-moves";
            int k = 0;
            for (std::size_t i = 0; i < leaves.size(); ++i)
                if (c.values[i] > 0) {
                    // k advances only for sources above 0, so this also checks that the sub-moves
                    // keep the order in which the sources were added. With values 2, 1, 0 they
                    // belong to leaves 0 and 1.
                    EXPECT_TRUE(IsIndirect(pCompound->GetAt(k++), leaves[i], 0, 0, false));
                }
        } else {
            EXPECT_EQ(moves.GetCount(), 0);
        }
        for (std::size_t i = 0; i < leaves.size(); ++i) {
            const bool bAsked = std::count(c.askedDirectly.begin(), c.askedDirectly.end(), static_cast<int>(i)) > 0;
            // In the compound case the sources' own request lists stay empty: the requests are
            // kept inside the sub-moves. The probe only records, so a direct question leaves moves
            // empty too.
            ASSERT_EQ(leaves[i]->m_requests.size(), bAsked ? 1u : 0u);
            if (bAsked) {
                EXPECT_TRUE(IsRequest(leaves[i]->m_requests[0], 0, 0, false));
            }
        }
    }
}

TEST_F(BasicFixture, SumAsksItsSourcesForOneStep) {
    CTestRequestProbe* pPlus = NewLeaf(2, true);
    CTestRequestProbe* pZero = NewLeaf(0, true);
    CTestRequestProbe* pMinus = NewLeaf(1);
    auto* pSum = new CSIntegerSum(STypY, &owner);
    pSum->AddSource(pPlus);
    pSum->AddSource(pZero);
    pSum->AddNegativeSource(pMinus);  // the sum holds 1
    struct Case {
        int nTarget;
        bool bAtLeast;
        bool bNoRaiseViaPositive, bNoLowerViaNegative;
        std::vector<SRiesenieRequest> plus, zero, minus;
    };
    // From 2 + 0 - 1 = 1, reaching 2 takes one step in any one source: the positive ones to at
    // least 3 or 1, the subtracted one down to at most 0. Reaching 0 turns the directions round:
    // the first source to at most 1, the subtracted one to at least 2. Each of the two flags
    // closes one of these ways and leaves the other open.
    const Case cases[] = {
        {2, true, false, false, {{0, 3, 1}}, {{0, 1, 1}}, {{0, 0, 0}}},
        {0, false, false, false, {{0, 1, 0}}, {}, {{0, 2, 1}}},  // a never-negative source is not asked below 0
        {2, true, true, false, {}, {}, {{0, 0, 0}}},
        {0, false, false, true, {{0, 1, 0}}, {}, {}},
        {1, true, false, false, {}, {}, {}},  // met
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.bAtLeast ? ">= " : "<= ") << c.nTarget);
        // The probes collect requests across calls and the sum is shared by the cases, so without
        // clearing a case would also see the questions of those before it.
        for (CTestRequestProbe* p : {pPlus, pZero, pMinus}) p->m_requests.clear();
        pSum->m_bNoRaiseViaPositive = c.bNoRaiseViaPositive;
        pSum->m_bNoLowerViaNegative = c.bNoLowerViaNegative;
        CFastDObList moves;
        pSum->GetRiesenia(SRiesenieRequest{0, c.nTarget, static_cast<std::uint8_t>(c.bAtLeast)}, moves);
        EXPECT_EQ(moves.GetCount(), 0);
        // The sizes are compared first, which keeps the index within both lists. The order of the
        // requests counts as well.
        auto same = [](const std::vector<SRiesenieRequest>& a, const std::vector<SRiesenieRequest>& b) {
            if (a.size() != b.size()) return false;
            for (std::size_t i = 0; i < a.size(); ++i)
                if (!IsRequest(a[i], b[i].m_nPosition, b[i].m_nTarget, b[i].m_bAtLeast)) return false;
            return true;
        };
        EXPECT_TRUE(same(pPlus->m_requests, c.plus));
        EXPECT_TRUE(same(pZero->m_requests, c.zero));
        EXPECT_TRUE(same(pMinus->m_requests, c.minus));
    }
    // Far from the target: one step-wise move of the sum itself.
    CFastDObList moves;
    // The sum holds 1 and is asked for at least 9, which no single step of a source can reach. The
    // proposal is then one move object instead of questions to the sources.
    pSum->GetRiesenia(SRiesenieRequest{0, 9, 1}, moves);
    ASSERT_EQ(moves.GetCount(), 1);
    EXPECT_NE(DynamicDowncast<CRieseniePostupneSI>(moves.GetAt(0)), nullptr);
}

TEST_F(BasicFixture, CountAsksTheSourcesThatCanCrossOne) {
    CTestRequestProbe* pSources[] = {NewLeaf(0), NewLeaf(2), NewLeaf(-1)};
    auto* pCount = new CSIntegerSumBool(STypY, &owner);
    for (CSInteger* p : pSources) pCount->AddSource(p);
    CFastDObList moves;
    // Sources at 0 and -1 are both asked for at least 1, the border at which they start to count,
    // and not for one more than they hold. The source at 2 counts already and cannot raise the
    // total, so it is left alone.
    pCount->GetRiesenia(SRiesenieRequest{3, 2, 1}, moves);  // holds 1: one step up
    EXPECT_TRUE(pSources[0]->m_requests.size() == 1 && IsRequest(pSources[0]->m_requests[0], 0, 1, true));
    EXPECT_TRUE(pSources[1]->m_requests.empty());
    EXPECT_TRUE(pSources[2]->m_requests.size() == 1 && IsRequest(pSources[2]->m_requests[0], 0, 1, true));
    // To lower the count the source at 2 must go to at most 0. Asking it for 1 would change
    // nothing, because a source at 1 still counts.
    pCount->GetRiesenia(SRiesenieRequest{3, 0, 0}, moves);
    ASSERT_EQ(pSources[1]->m_requests.size(), 1u);
    EXPECT_TRUE(IsRequest(pSources[1]->m_requests[0], 0, 0, false));
    pCount->GetRiesenia(SRiesenieRequest{3, -1, 0}, moves);  // never negative: nothing
    EXPECT_EQ(pSources[1]->m_requests.size(), 1u);
    EXPECT_EQ(moves.GetCount(), 0);
}

TEST_F(BasicFixture, FilterProposals) {
    struct Case {
        int nValue, nCondition;
        bool bInvert, bNoCompound, bConstValue;
        SRiesenieRequest request;
        std::vector<SRiesenieRequest> value, condition;
        bool bCompound;
    };
    // A closed filter gives 0, so closing helps only a request that 0 meets: at most 1, but not at
    // least 5. An inverted filter closes with a condition of at least 1, a plain one with at most
    // 0. In the last two rows a constant value or the m_bNoCompound flag rules out the joint move,
    // and nothing is proposed.
    const Case cases[] = {
        // passing: the value is asked; the condition to close it only where 0 could meet the request
        {3, 1, false, false, false, {0, 5, 1}, {{0, 5, 1}}, {}, false},
        {3, 1, false, false, false, {0, 1, 0}, {{0, 1, 0}}, {{0, 0, 0}}, false},
        {3, 0, true, false, false, {0, 1, 0}, {{0, 1, 0}}, {{0, 1, 1}}, false},
        // closed: a value that already meets the request only needs the filter opened
        {5, 0, false, false, false, {0, 4, 1}, {}, {{0, 1, 1}}, false},
        {5, 2, true, false, false, {0, 4, 1}, {}, {{0, 0, 0}}, false},
        // closed and the value must change too: one compound move
        {1, 0, false, false, false, {0, 4, 1}, {}, {}, true},
        {1, 0, false, false, true, {0, 4, 1}, {}, {}, false},
        {1, 0, false, true, false, {0, 4, 1}, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.nValue << " condition " << c.nCondition << " invert " << c.bInvert);
        CTestRequestProbe* pValue = NewLeaf(c.nValue);
        pValue->m_bConst = c.bConstValue;
        CTestRequestProbe* pCondition = NewLeaf(c.nCondition);
        auto* pFilter = new CSIntegerFilter(pValue, pCondition, c.bInvert, &owner);
        pFilter->m_bNoCompound = c.bNoCompound;
        CFastDObList moves;
        pFilter->GetRiesenia(c.request, moves);
        // The number of requests is asserted before the loop, because the loop indexes the
        // recorded list by the expected one.
        ASSERT_EQ(pValue->m_requests.size(), c.value.size());
        for (std::size_t i = 0; i < c.value.size(); ++i)
            EXPECT_TRUE(IsRequest(pValue->m_requests[i], c.value[i].m_nPosition, c.value[i].m_nTarget, c.value[i].m_bAtLeast));
        ASSERT_EQ(pCondition->m_requests.size(), c.condition.size());
        for (std::size_t i = 0; i < c.condition.size(); ++i)
            EXPECT_TRUE(IsRequest(pCondition->m_requests[i], c.condition[i].m_nPosition, c.condition[i].m_nTarget,
                                  c.condition[i].m_bAtLeast));
        ASSERT_EQ(moves.GetCount(), c.bCompound ? 1 : 0);
        if (c.bCompound) {
            auto* pCompound = DynamicDowncast<CRiesenieNepriameCompound>(moves.GetAt(0));
            ASSERT_NE(pCompound, nullptr);
            ASSERT_EQ(pCompound->GetCount(), 2);
            EXPECT_TRUE(IsIndirect(pCompound->GetAt(0), pCondition, 0, 1, true));  // open first
            // The second part carries the caller's own request, at least 4, unchanged, since an
            // open filter passes the value as it is.
            EXPECT_TRUE(IsIndirect(pCompound->GetAt(1), pValue, 0, 4, true));
        }
    }
}

TEST_F(BasicFixture, ThresholdAsksTheValueAndTheLimitForOneStep) {
    CTestRequestProbe* pValue = NewLeaf(7);
    CTestRequestProbe* pLimit = NewLeaf(3);
    auto* pThreshold = new CSIntegerThreshold(pValue, pLimit, 1, &owner);  // 7 - 3 - 1 = 3
    CFastDObList moves;
    // From 3 to at least 4 is one step: either the value goes from 7 to at least 8, or the limit,
    // which is subtracted, goes from 3 to at most 2. The constant cannot move and gets no
    // question.
    pThreshold->GetRiesenia(SRiesenieRequest{0, 4, 1}, moves);
    ASSERT_EQ(pValue->m_requests.size(), 1u);
    EXPECT_TRUE(IsRequest(pValue->m_requests[0], 0, 8, true));
    ASSERT_EQ(pLimit->m_requests.size(), 1u);
    EXPECT_TRUE(IsRequest(pLimit->m_requests[0], 0, 2, false));
    pThreshold->GetRiesenia(SRiesenieRequest{0, 2, 0}, moves);
    // The request lists are not cleared in this test, so index 1 is the answer to the second call:
    // the value to at most 6 or the limit to at least 4.
    EXPECT_TRUE(IsRequest(pValue->m_requests[1], 0, 6, false));
    EXPECT_TRUE(IsRequest(pLimit->m_requests[1], 0, 4, true));
    pThreshold->m_bNoLimitRaise = true;
    pThreshold->GetRiesenia(SRiesenieRequest{0, 2, 0}, moves);
    // The flag blocks only the limit's way: the value is asked a third time, which the count of 3
    // below confirms, while the limit stays at two requests.
    EXPECT_EQ(pLimit->m_requests.size(), 2u);
    pThreshold->GetRiesenia(SRiesenieRequest{0, -1, 0}, moves);  // never negative
    EXPECT_EQ(pValue->m_requests.size(), 3u);
    EXPECT_EQ(moves.GetCount(), 0);
}

// The threshold reads its limit at its own classes: it must be fine enough for the limit
// before the value's replay reads it, or a copied value stays behind.
TEST_F(BasicFixture, ThresholdOverACoarseValueAndAFineLimit) {
    auto* pValue = new CSInteger(STypW, &owner);
    pValue->BindPool(&pool);
    pValue->SetAllValues(3);
    auto* pLimit = new CSInteger(STypH, &owner);
    pLimit->SetEkvivalencia(pool.GetFullEkvivalencia());
    // The value has one class for the week while the limit differs only at position 0. The
    // threshold must split that position off: 3 + 1 - 2 = 2 there and 3 - 0 - 2 = 1 at the other
    // 19.
    pLimit->SetValue(0, -1);
    auto* pThreshold = new CSIntegerThreshold(pValue, pLimit, 2, &owner);
    EXPECT_EQ(pThreshold->GetValue(0), 2);
    for (int p = 1; p < pool.GetPositionCount(); ++p) EXPECT_EQ(pThreshold->GetValue(p), 1) << p;
}

TEST_F(BasicFixture, SumsAndCountsAskAReboundSourceByItsNewClasses) {
    // The sums and counts keep their sources' translation rows between walks; a source bound
    // to another partition afterwards must be asked by its new classes, as a node built after
    // the rebinding asks it. The source holds 1 on day 1 (positions 4-7): by days it is asked
    // once (position 4), by positions four times.
    struct Case {
        const char* szKind;
        bool bAtLeast;
        std::vector<int> before, after;  // the positions the source is asked at
    };
    const Case cases[] = {
        {"sum", false, {4}, {4, 5, 6, 7}},
        {"count", false, {4}, {4, 5, 6, 7}},
        {"count", true, {0, 8, 12, 16}, {0, 1, 2, 3, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.szKind << (c.bAtLeast ? " raised" : " lowered"));
        auto* pSource = new CTestRequestProbe(STypH, &owner);
        pSource->SetEkvivalencia(pool.GetFullEkvivalencia()->ProjectToLevel(STypD));
        // Without this promise the sum could also ask the days holding 0 to go lower, and the
        // lowered case would list more than day 1.
        pSource->m_bNeverNegative = true;
        for (int p = 4; p < 8; ++p) pSource->SetValue(p, 1);
        auto newNode = [&]() -> CSInteger* {
            if (std::string(c.szKind) == "sum") {
                auto* pSum = new CSIntegerSum(STypW, &owner);
                pSum->BindAndAddSource(pSource);
                pSum->Prepare();
                return pSum;
            }
            auto* pCount = new CSIntegerSumBool(STypW, &owner);
            pCount->BindAndAddSource(pSource);
            return pCount;
        };
        // A request one step from the node's value, so that it asks its sources.
        auto asked = [&](CSInteger* pNode) {
            pSource->m_requests.clear();
            // The value is read anew on each call, because rebinding the source may change what
            // the node holds, and the request has to stay exactly one step away from it.
            const int v = pNode->GetValue(0);
            CFastDObList moves;
            pNode->GetRiesenia(SRiesenieRequest{0, c.bAtLeast ? v + 1 : v - 1, static_cast<std::uint8_t>(c.bAtLeast)}, moves);
            std::vector<int> positions;
            for (const SRiesenieRequest& r : pSource->m_requests) positions.push_back(r.m_nPosition);
            return positions;
        };
        CSInteger* pNode = newNode();
        // This first walk is needed, not just a check: it makes the node store its translation
        // rows, which the rebinding below must make it drop.
        EXPECT_EQ(asked(pNode), c.before);
        pSource->SetEkvivalencia(pool.GetFullEkvivalencia());
        EXPECT_EQ(asked(pNode), c.after);
        EXPECT_EQ(asked(newNode()), c.after);
    }
}

TEST_F(BasicFixture, SumsAndCountsPassAReboundSourcesChangeByItsNewClasses) {
    // The change step keeps the translation rows of the last source that changed from another
    // slot. A source bound to another partition afterwards must be translated by its new
    // classes: the source's class 3 is position 3 (day 0) over the whole year's partition and
    // day 3 over the days' partition. Each node is compared with one built after the
    // rebinding and with the source's own periods added up (counted) by day.
    for (const bool bCount : {false, true}) {
        SCOPED_TRACE(bCount ? "count" : "sum");
        auto* pSource = new CTestRequestProbe(STypH, &owner);
        pSource->SetEkvivalencia(pool.GetFullEkvivalencia());
        auto newNode = [&]() -> CSInteger* {
            if (!bCount) {
                auto* pSum = new CSIntegerSum(STypD, &owner);
                pSum->BindAndAddSource(pSource);
                return pSum;
            }
            auto* pCount = new CSIntegerSumBool(STypD, &owner);
            pCount->BindAndAddSource(pSource);
            return pCount;
        };
        CSInteger* pNode = newNode();
        // The rows are kept only for a source in another slot. If both nodes shared one, the steps
        // below would pass without touching the stored rows.
        ASSERT_NE(pNode->m_nSlot, pSource->m_nSlot);
        // A change from the source's slot and back: the node keeps the rows of that slot.
        pSource->ApplyChange(3, 1);
        EXPECT_EQ(pNode->GetValue(0), 1);
        // Taking the change back leaves the source empty before it is rebound, so the values seen
        // later come only from the change made after that.
        pSource->ApplyChange(3, -1);
        EXPECT_EQ(pNode->GetValue(0), 0);

        pSource->SetEkvivalencia(pool.GetFullEkvivalencia()->ProjectToLevel(STypD));
        ASSERT_NE(pNode->m_nSlot, pSource->m_nSlot);
        // Class 3 now stands for the four periods of day 3: the day's sum rises by 4 * 2 = 8 and
        // its count by 4. With rows left from the old partition the change would be booked on day
        // 0.
        pSource->ApplyChange(3, 2);
        CSInteger* pFresh = newNode();
        for (int nDay = 0; nDay < 5; ++nDay) {
            SCOPED_TRACE(testing::Message() << "day " << nDay);
            // The day's periods added up, or counted where at least 1.
            int nExpected = 0;
            for (int h = 0; h < 4; ++h) {
                const int v = pSource->GetValue(nDay * 4 + h);
                nExpected += bCount ? (v >= 1 ? 1 : 0) : v;
            }
            EXPECT_EQ(pNode->GetValue(nDay * 4), nExpected);
            EXPECT_EQ(pNode->GetValue(nDay * 4), pFresh->GetValue(nDay * 4));
            // The literal numbers pin the result independently of the source's own values, so an
            // error shared by the old node, the fresh one and the source would still show.
            EXPECT_EQ(pNode->GetValue(nDay * 4), nDay == 3 ? (bCount ? 4 : 8) : 0);
        }
    }
}
