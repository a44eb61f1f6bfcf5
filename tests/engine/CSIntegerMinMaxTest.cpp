// Maximum and minimum nodes: values and their bounds, the factories, adding sources and
// move proposals.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "TestNodeKinds.h"
#include "engine/expressions/CRiesenieNepriame.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerMinMax.h"

using pux_test::CTestProbe;
using pux_test::CTestRequestProbe;

namespace {

struct MinMaxFixture : ::testing::Test {
    CSIEkvivalenciaPool pool{1, 1, 2, 2};
    CFastDObList owner;
    CTestRequestProbe* NewLeaf(int nValue) {
        auto* p = new CTestRequestProbe(STypY, &owner);
        p->BindPool(&pool);
        p->SetAllValues(nValue);
        return p;
    }
    CSInteger* Build(bool bMax, const std::vector<CTestRequestProbe*>& sources) {
        CFastObList list;
        for (CSInteger* p : sources) list.Add(p);
        return bMax ? CreateMaxNode(&pool, STypY, list, &owner) : CreateMinNode(&pool, STypY, list, &owner);
    }
};

}  // namespace

TEST_F(MinMaxFixture, ValuesTheirBoundsAndChanges) {
    struct Case {
        bool bMax;
        std::vector<int> sources;
        int nExpected;
        int nChangeSource, nChangeDelta;  // then one source changes
        int nExpectedAfter;
    };
    const Case cases[] = {
        {true, {-3, -1}, 0, 1, 4, 3},           // all negative: 0
        {true, {5, 2, 4}, 5, 0, -4, 4},         // the largest falls: the next one takes over
        {true, {5, 2, 4}, 5, 1, 6, 8},
        {true, {}, 0, -1, 0, 0},                // no source: 0
        {false, {2000000, 1500000}, 1000000, 1, -600000, 900000},  // all above 1000000: 1000000
        {false, {3, 1, 2}, 1, 1, 5, 2},         // the smallest rises: the next one takes over
        {false, {3, 1, 2}, 1, 0, -4, -1},
        {false, {}, 0, -1, 0, 0},               // no source: keeps what it holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.bMax ? "max" : "min") << " over " << c.sources.size());
        std::vector<CTestRequestProbe*> sources;
        for (int v : c.sources) sources.push_back(NewLeaf(v));
        CSInteger* pNode = Build(c.bMax, sources);
        EXPECT_EQ(pNode->GetValue(0), c.nExpected);
        if (c.nChangeSource >= 0) sources[static_cast<std::size_t>(c.nChangeSource)]->ApplyChange(0, c.nChangeDelta);
        EXPECT_EQ(pNode->GetValue(3), c.nExpectedAfter);
    }
}

TEST_F(MinMaxFixture, FactoriesReturnALoneSourceItself) {
    CTestRequestProbe* pLeaf = NewLeaf(4);
    const int nBefore = owner.GetCount();
    EXPECT_EQ(Build(true, {pLeaf}), pLeaf);
    EXPECT_EQ(Build(false, {pLeaf}), pLeaf);
    EXPECT_EQ(owner.GetCount(), nBefore);
}

TEST_F(MinMaxFixture, AddingSourcesToAMinimumRecomputesEveryClassAMaximumReplays) {
    auto* pDays = new CSInteger(STypD, &owner);
    pDays->SetEkvivalencia(pool.GetLevelEkvivalencia(STypD));
    pDays->SetClassValue(0, 6);  // day 0: 6, day 1: 0
    auto* pMin = new CSIntegerMin(STypD, &owner);
    pMin->AddSource(NewLeaf(4));
    EXPECT_EQ(pMin->GetValue(0), 4);
    // The new source's 0 on day 1 is not replayed, yet it is the minimum there.
    pMin->AddSource(pDays);
    EXPECT_EQ(pMin->GetValue(0), 4);
    EXPECT_EQ(pMin->GetValue(2), 0);

    auto* pMax = new CSIntegerMax(STypD, &owner);
    pMax->AddSource(NewLeaf(2));
    CTestProbe probe;
    pMax->AddListener(SIListenerInt, &probe);
    probe.m_calls.clear();
    pMax->AddSource(pDays);
    EXPECT_EQ(pMax->GetValue(0), 6);
    EXPECT_EQ(pMax->GetValue(2), 2);
    // Joining the days gives two classes; only day 0 (the replayed 6) changed.
    ASSERT_EQ(probe.m_calls.size(), 1u);
    EXPECT_EQ(probe.m_calls[0].nDelta, 4);
}

TEST_F(MinMaxFixture, AMinimumsLaterSourceFoldsIntoWhatItsSourcesHoldNow) {
    // A source folds itself into the node's values, so those must be the current minimum:
    // the first source replaces what the node held, changes since are followed, and a
    // source that joins a finer partition splits the classes before it folds.
    auto* pMin = new CSIntegerMin(STypD, &owner);
    pMin->BindPool(&pool);
    pMin->SetAllValues(2);  // held before any source: the first source replaces it
    CTestRequestProbe* pFirst = NewLeaf(9);
    pMin->AddSource(pFirst);
    EXPECT_EQ(pMin->GetValue(0), 9);
    pFirst->ApplyChange(0, -2);  // 7 everywhere
    pMin->AddSource(NewLeaf(8));
    EXPECT_EQ(pMin->GetValue(0), 7);
    auto* pDays = new CSInteger(STypD, &owner);
    pDays->SetEkvivalencia(pool.GetLevelEkvivalencia(STypD));
    pDays->SetClassValue(0, 3);   // day 0: 3
    pDays->SetClassValue(1, 12);  // day 1: 12
    pMin->AddSource(pDays);
    EXPECT_EQ(pMin->GetValue(0), 3);
    EXPECT_EQ(pMin->GetValue(2), 7);
    pFirst->ApplyChange(0, 6);  // 13: day 1's minimum is the second source's 8
    EXPECT_EQ(pMin->GetValue(0), 3);
    EXPECT_EQ(pMin->GetValue(2), 8);
}

TEST_F(MinMaxFixture, Proposals) {
    struct Case {
        bool bMax;
        std::vector<int> sources;
        SRiesenieRequest request;
        int nCompound;               // sub-moves of one compound move; 0 none
        std::vector<int> asked;      // sources asked with the request itself
    };
    const Case cases[] = {
        {true, {5, 6, 7}, {0, 2, 0}, 3, {}},     // all above the target: one compound of three
        {true, {5, 1, 0}, {0, 2, 0}, 0, {0}},    // only one above: that source is asked
        {true, {5, 1, 0}, {0, 5, 0}, 0, {}},     // met
        {true, {1, 3}, {0, 4, 1}, 0, {0, 1}},    // raising: every source is asked
        {false, {1, 2, 5}, {0, 3, 1}, 2, {}},    // all below the target must rise together
        {false, {1, 4}, {0, 3, 1}, 0, {0}},
        {false, {1, 4}, {0, 0, 0}, 0, {0, 1}},   // lowering: every source is asked
        {false, {}, {0, 3, 1}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.bMax ? "max" : "min") << (c.request.m_bAtLeast ? " >= " : " <= ") << c.request.m_nTarget);
        std::vector<CTestRequestProbe*> sources;
        for (int v : c.sources) sources.push_back(NewLeaf(v));
        CSInteger* pNode = Build(c.bMax, sources);
        CFastDObList moves;
        pNode->GetRiesenia(c.request, moves);
        ASSERT_EQ(moves.GetCount(), c.nCompound > 0 ? 1 : 0);
        if (c.nCompound > 0) {
            auto* pCompound = DynamicDowncast<CRiesenieNepriameCompound>(moves.GetAt(0));
            ASSERT_NE(pCompound, nullptr);
            EXPECT_EQ(pCompound->GetCount(), c.nCompound);
            for (int i = 0; i < pCompound->GetCount(); ++i) {
                auto* pMove = DynamicDowncast<CRiesenieNepriameSI>(pCompound->GetAt(i));
                ASSERT_NE(pMove, nullptr);
                EXPECT_EQ(pMove->m_nTarget, c.request.m_nTarget);
                EXPECT_EQ(pMove->m_bAtLeast, c.request.m_bAtLeast);
            }
        }
        for (std::size_t i = 0; i < sources.size(); ++i) {
            const bool bAsked = std::find(c.asked.begin(), c.asked.end(), static_cast<int>(i)) != c.asked.end();
            ASSERT_EQ(sources[i]->m_requests.size(), bAsked ? 1u : 0u) << i;
            if (bAsked) {
                EXPECT_EQ(sources[i]->m_requests[0].m_nTarget, c.request.m_nTarget);
            }
        }
    }
}
