// Parameter moves on the search side: hash and equality, set and restore on free and
// locked variables, and the per-thread pools they come from.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../model/GeneratorTestYear.h"
#include "engine/expressions/BlockPool.h"
#include "engine/expressions/CHelper.h"
#include "engine/expressions/CRiesenieNepriame.h"
#include "engine/expressions/CSIntegerPlacement.h"
#include "engine/model/CParameter.h"
#include "engine/search/CBacktrack.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_gen_test::TinyYear;

// Checks parameter moves directly against a CBacktrack, without running a search. The fixture
// builds a small year, a generator and one six-valued variable; the tests put that variable into a
// chosen value and lock state, apply a move and undo it. After each step they compare the value,
// the locks and the search's list of changed variables. The last test leaves the search aside and
// counts the free blocks from which moves are allocated.
class CMoveTestParameter : public CParameter {
public:
    // Init is called from this body rather than left to the base constructor, since only from here
    // do virtual calls reach the ComputeValueCount below.
    explicit CMoveTestParameter(CMiniHelper* pHelper) : CParameter(pHelper, ParameterTypeKartaPozicia) {
        m_sName = "m";
        Init();
    }
    int ComputeValueCount() const override { return 6; }
};

// The member order matters: alg takes pointers to year and host, helper is registered with alg,
// and var is built on helper. Reverse destruction also ends alg before the year and host it points
// to.
struct ParameterMovesFixture : ::testing::Test {
    TinyYear year;
    std::unique_ptr<CHeadlessGeneratorHost> host = MakeQuietHost();
    CAlgoritmus alg{&year.rok, "", false, nullptr, false, host.get()};
    CHelper* helper = MakeHelper();
    CMoveTestParameter* var = new CMoveTestParameter(helper);

    CBacktrack& search() { return *alg.m_pBacktrack; }

    CHelper* MakeHelper() {
        auto* p = new CHelper(&alg);
        p->m_sName = "Karta: 1";
        alg.AddHelper(HelperKindKarta, p);
        return p;
    }
};

TEST_F(ParameterMovesFixture, HashAndEquality) {
    auto* pOther = new CMoveTestParameter(helper);
    for (int nValue : {0, 1, 5, -1}) {
        CRiesenieParameter a(var, nValue);
        CRiesenieParameter b(var, nValue);
        CRiesenieParameter c(pOther, nValue);
        // With value 5 and index 2 this gives 5 << 3 = 40, 40 ^ 2 = 42 and 42 << 8 = 10752. The
        // unsigned casts let -1 be shifted with plain wrap-around.
        const auto expected = static_cast<int>(
            ((static_cast<std::uint32_t>(nValue) << 3) ^ static_cast<std::uint32_t>(var->GetIndex())) << 8);
        EXPECT_EQ(a.GetHash(), expected) << nValue;
        EXPECT_EQ(a.GetHash(), b.GetHash());
        EXPECT_TRUE(a.Equals(b));
        EXPECT_FALSE(a.Equals(c)) << "other variable";
    }
    CRiesenieParameter one(var, 1);
    CRiesenieParameter two(var, 2);
    EXPECT_FALSE(one.Equals(two));
    std::unique_ptr<CRiesenieNepriameCompound> compound(AllocRiesenieNepriameCompound());
    EXPECT_EQ(compound->GetHash(), kRiesenieOtherHash);
    EXPECT_FALSE(compound->Equals(*compound)) << "only parameter moves compare equal";
    EXPECT_FALSE(one.Equals(*compound));
}

TEST_F(ParameterMovesFixture, LockedVariableSucceedsOnlyOnItsValue) {
    var->SetValue(3);
    struct Case {
        int lock;
        int value;
        bool ok;
    };
    const std::vector<Case> cases = {
        {ParameterLockDocument, 3, true}, {ParameterLockDocument, 2, false}, {ParameterLockMove, 3, true},
        {ParameterLockRun, 4, false},     {ParameterLockRun, -1, false},
    };
    for (const Case& c : cases) {
        // Clears the lock left by the previous case, so each case tests one kind of lock alone.
        var->m_aLock = {};
        var->m_aLock[c.lock] = 1;
        CRiesenieParameter move(var, c.value);
        CFastObList& changed = search().m_lstChanged;
        EXPECT_EQ(move.DoApply(search()), c.ok) << c.lock << " " << c.value;
        EXPECT_EQ(var->GetValue(), 3) << "a locked variable keeps its value";
        EXPECT_TRUE(changed.IsEmpty());
        // Undo runs even after a refused apply, and must then leave both the value and the foreign
        // lock alone.
        move.DoUndo(search());
        EXPECT_EQ(var->GetValue(), 3);
        EXPECT_EQ(var->m_aLock[c.lock], 1) << "undo keeps a lock it did not set";
    }
}

TEST_F(ParameterMovesFixture, FreeVariableSetAndRestored) {
    var->SetValue(1);
    CFastObList& changed = search().m_lstChanged;
    CRiesenieParameter move(var, 4);
    ASSERT_TRUE(move.DoApply(search()));
    EXPECT_EQ(var->GetValue(), 4);
    EXPECT_EQ(var->m_aLock[ParameterLockMove], 1);
    ASSERT_EQ(changed.GetCount(), 1);
    EXPECT_EQ(changed.GetAt(0), var);

    CRiesenieParameter same(var, 4);
    // Frees the variable again, so that the next apply meets an unlocked variable already at 4 and
    // not a locked one.
    var->m_aLock = {};
    EXPECT_TRUE(same.DoApply(search()));
    EXPECT_EQ(changed.GetCount(), 1) << "no change, no push";
    same.DoUndo(search());
    EXPECT_EQ(changed.GetCount(), 1);

    // Puts back the lock cleared above, so that undo meets the state the first move's apply left:
    // value 4, move lock set, one entry in the changed list.
    var->m_aLock[ParameterLockMove] = 1;
    move.DoUndo(search());
    EXPECT_EQ(var->GetValue(), 1);
    EXPECT_EQ(var->m_aLock[ParameterLockMove], 0);
    EXPECT_TRUE(changed.IsEmpty());

    CRiesenieParameter unassign(var, -1);
    ASSERT_TRUE(unassign.DoApply(search()));
    EXPECT_EQ(var->GetValue(), -1);
    EXPECT_EQ(var->m_aLock[ParameterLockMove], 0) << "unassigning does not lock";
    unassign.DoUndo(search());
    EXPECT_EQ(var->GetValue(), 1);
}

TEST_F(ParameterMovesFixture, PoolsRefillHundredPerThread) {
    std::vector<int> counts;
    // A new thread starts with an empty pool of its own, so moves made on the main thread cannot
    // disturb the counts.
    std::thread worker([&] {
        counts.push_back(CBlockPool<sizeof(CRiesenieParameter)>::GetThreadFreeCount());
        CRiesenieParameter* pMove = AllocRiesenieParameter(var);
        counts.push_back(CBlockPool<sizeof(CRiesenieParameter)>::GetThreadFreeCount());
        delete pMove;
        counts.push_back(CBlockPool<sizeof(CRiesenieParameter)>::GetThreadFreeCount());
        std::vector<CRiesenieParameter*> moves;
        // The pool holds 100 blocks here, so the 101st allocation refills it with another 100 and
        // leaves 99. Deleting all 101 moves then brings the count to 200.
        for (int i = 0; i < 101; ++i) moves.push_back(AllocRiesenieParameter(var));
        counts.push_back(CBlockPool<sizeof(CRiesenieParameter)>::GetThreadFreeCount());
        for (auto* p : moves) delete p;
        counts.push_back(CBlockPool<sizeof(CRiesenieParameter)>::GetThreadFreeCount());
    });
    worker.join();
    EXPECT_EQ(counts, (std::vector<int>{0, 99, 100, 99, 200}));
}

}  // namespace
