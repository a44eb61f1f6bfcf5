// The direct targets of a request (CSInteger::CollectDirectTargets), which the kick-out probe
// asks instead of building moves, against the direct moves GetRiesenia puts on its list's
// first level, over the node kinds that answer without building.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/expressions/CRiesenieNepriame.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerFilter.h"
#include "engine/expressions/CSIntegerLogic.h"
#include "engine/expressions/CSIntegerMinMax.h"
#include "engine/expressions/CSIntegerPlacement.h"
#include "engine/expressions/CSIntegerSum.h"

namespace {

/// A leaf whose one proposal, when the request is not met, sets its own variable: a direct move.
class CTestDirectLeaf : public CSInteger {
public:
    // The leaf's own proposal does not depend on the zeroed flag; it is there for the parent
    // nodes, and the cases build the same sum with it on and off to compare them.
    CTestDirectLeaf(bool bZeroedByOneMove, CFastObList* pOwner) : CSInteger(STypY, pOwner) {
        m_bNeverNegative = true;
        m_bZeroedByOneMove = bZeroedByOneMove;
    }

    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override {
        const int v = GetValue(request.m_nPosition);
        // A request already met yields no move, so a parent that asks such a leaf gains no target
        // from it.
        if (request.m_bAtLeast ? v >= request.m_nTarget : v <= request.m_nTarget) return;
        moves.Add(AllocRiesenieParameter(&m_variable));
    }

    // Its address identifies the leaf: the test compares targets by pointer, so each leaf needs a
    // variable of its own.
    CObject m_variable;
};

struct DirectTargetsFixture : ::testing::Test {
    CSIEkvivalenciaPool pool{1, 1, 2, 2};
    CFastDObList owner;
    // The leaves of the case being run, kept so that the final check can recognise their
    // variables.
    std::vector<CTestDirectLeaf*> leaves;

    CTestDirectLeaf* Leaf(int nValue, bool bZeroed = true) {
        auto* p = new CTestDirectLeaf(bZeroed, &owner);
        p->BindPool(&pool);
        // The same value at every position, so the cases can all ask at position 0.
        p->SetAllValues(nValue);
        leaves.push_back(p);
        return p;
    }
    CSInteger* Sum(const std::vector<int>& values, bool bZeroed = true) {
        CFastObList list;
        for (int v : values) list.Add(Leaf(v, bZeroed));
        CSInteger* pSum = CreateSumNode(&pool, STypY, list, &owner);
        // The sum is prepared here, before any request reaches it; the maximum and minimum nodes
        // below are used as created.
        pSum->Prepare();
        return pSum;
    }
    CSInteger* MaxOrMin(bool bMax, const std::vector<int>& values) {
        CFastObList list;
        for (int v : values) list.Add(Leaf(v));
        return bMax ? CreateMaxNode(&pool, STypY, list, &owner) : CreateMinNode(&pool, STypY, list, &owner);
    }
};

// Puts both target lists in one order so that they compare regardless of the order of discovery.
// Duplicates are kept, so a target reported twice on one side only fails the comparison. std::less
// gives a total order even for pointers to unrelated objects, which a plain < does not promise.
std::vector<CObject*> Sorted(std::vector<CObject*> v) {
    std::sort(v.begin(), v.end(), std::less<CObject*>());
    return v;
}

}  // namespace

TEST_F(DirectTargetsFixture, TheTargetsAreTheDirectMovesOfTheListsFirstLevel) {
    struct Case {
        std::string name;
        // Building is deferred to the loop, so that a case's leaves are recorded after the list
        // has been cleared for it.
        std::function<CSInteger*()> build;
        SRiesenieRequest request;
        std::size_t nTargets;  // the direct moves expected at the first level
    };
    // A target is expected only where one source alone can meet the request. For 1,1 to 1,
    // lowering either leaf by one is enough, which gives 2; for 3,3 to 1, the excess of 5 is more
    // than either leaf holds, which gives 0.
    const Case cases[] = {
        // A never-negative sum brought to 0: one compound when two sources are above 0...
        {"sum of 2,0,3 to 0", [&] { return Sum({2, 0, 3}); }, {0, 0, 0}, 0},
        // ...the lone source's own proposal when one is (the leaf is zeroed by one move)...
        {"sum of 2,0 to 0", [&] { return Sum({2, 0}); }, {0, 0, 0}, 1},
        // ...and an indirect move, expanded at once, when the leaf is not.
        {"sum of 2,0 to 0, leaves not zeroed by one move", [&] { return Sum({2, 0}, false); }, {0, 0, 0}, 1},
        {"sum of 1,1 to 1: each source one lower", [&] { return Sum({1, 1}); }, {0, 1, 0}, 2},
        {"sum of 3,3 to 1: a step-wise move", [&] { return Sum({3, 3}); }, {0, 1, 0}, 0},
        {"sum of 1,0 to at least 2: each source one higher", [&] { return Sum({1, 0}); }, {0, 2, 1}, 2},
        {"sum met", [&] { return Sum({1, 0}); }, {0, 1, 0}, 0},
        {"max of 5,1,0 to 2: one source above", [&] { return MaxOrMin(true, {5, 1, 0}); }, {0, 2, 0}, 1},
        {"max of 5,6 to 2: a compound", [&] { return MaxOrMin(true, {5, 6}); }, {0, 2, 0}, 0},
        {"max of 1,3 to at least 4: every source", [&] { return MaxOrMin(true, {1, 3}); }, {0, 4, 1}, 2},
        {"min of 1,4 to at least 3: one source below", [&] { return MaxOrMin(false, {1, 4}); }, {0, 3, 1}, 1},
        {"min of 1,2,5 to at least 3: a compound", [&] { return MaxOrMin(false, {1, 2, 5}); }, {0, 3, 1}, 0},
        {"min of 1,4 to 0: every source", [&] { return MaxOrMin(false, {1, 4}); }, {0, 0, 0}, 2},
        {"count of 1,1,0 to 1", [&] {
             // The count is 2 and must drop to 1, so either leaf holding 1 will do; the leaf at 0
             // has nothing to give.
             auto* p = new CSIntegerSumBool(STypY, &owner);
             p->BindPool(&pool);
             for (int v : {1, 1, 0}) p->AddSource(Leaf(v));
             return static_cast<CSInteger*>(p);
         }, {0, 1, 0}, 2},
        {"threshold of a sum over a limit", [&] {
             // The sum 1 + 1 = 2 exceeds the limit 1 by one, so a single step on any of the three
             // leaves settles it.
             CSInteger* pValue = Sum({1, 1});
             auto* p = new CSIntegerThreshold(pValue, Leaf(1), 0, &owner);
             return static_cast<CSInteger*>(p);
         }, {0, 0, 0}, 3},  // each source one lower, or the limit one higher
        {"threshold raised", [&] {
             auto* p = new CSIntegerThreshold(Sum({1, 0}), Leaf(1), 0, &owner);
             return static_cast<CSInteger*>(p);
         }, {0, 1, 1}, 3},
        {"open filter lowered: the value and the condition", [&] {
             return static_cast<CSInteger*>(new CSIntegerFilter(Leaf(2), Leaf(1), false, &owner));
         }, {0, 0, 0}, 2},
        {"closed filter whose value meets: the condition", [&] {
             return static_cast<CSInteger*>(new CSIntegerFilter(Leaf(1), Leaf(0), false, &owner));
         }, {0, 1, 1}, 1},
        {"closed filter whose value does not meet: a compound", [&] {
             // Opening the condition alone would only let a 0 through, so the value and the
             // condition must both move; their compound holds no direct target at the first level.
             return static_cast<CSInteger*>(new CSIntegerFilter(Leaf(0), Leaf(0), false, &owner));
         }, {0, 1, 1}, 0},
        {"a constant multiple one factor above", [&] {
             // The node shows 2 * 3 = 6 and must come down to 3, so the leaf goes from 2 to 1 in
             // one step. In the next case 9 must come down to 3, two steps of the leaf, and no
             // direct move is expected.
             return static_cast<CSInteger*>(new CSIntegerConstantMultiply(Leaf(2), 3, false, &owner));
         }, {0, 3, 0}, 1},
        {"a constant multiple two factors above", [&] {
             return static_cast<CSInteger*>(new CSIntegerConstantMultiply(Leaf(3), 3, false, &owner));
         }, {0, 3, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier leaves still exist in the owner but must not count as valid targets for this
        // case.
        leaves.clear();
        CSInteger* pNode = c.build();
        CFastObList moves;
        pNode->GetRiesenia(c.request, moves);
        std::vector<CObject*> built;
        // Has to run before the moves are deleted. The collected pointers stay valid afterwards
        // because they refer to the leaves' variables, not to the moves.
        CollectDirectTargetsOf(moves, built);
        moves.DeleteAll();
        std::vector<CObject*> asked;
        pNode->CollectDirectTargets(c.request, asked);
        EXPECT_EQ(Sorted(asked), Sorted(built));
        // Agreement alone would also pass if both ways returned nothing, so the number is checked
        // on its own.
        EXPECT_EQ(asked.size(), c.nTargets);
        // Each target must be a leaf's variable and not an inner node, such as the sum below a
        // threshold.
        for (CObject* p : asked)
            EXPECT_TRUE(std::any_of(leaves.begin(), leaves.end(), [&](CTestDirectLeaf* l) { return &l->m_variable == p; }));
    }
}
