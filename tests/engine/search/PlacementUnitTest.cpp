// Placement units: which variables get one, their key and the search order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../model/GeneratorTestYear.h"
#include "engine/expressions/CHelper.h"
#include "engine/model/CParameter.h"
#include "engine/search/CPriebeznyProblem.h"
#include "engine/search/MixRandom.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_gen_test::TinyYear;

/// A variable of four values, unassigned, of a chosen type.
class CUnitTestParameter : public CParameter {
public:
    // Init runs from this body rather than from the base constructor, because during base
    // construction a virtual call would not yet reach the ComputeValueCount override below.
    CUnitTestParameter(CMiniHelper* pHelper, int nType, const std::string& strName) : CParameter(pHelper, nType) {
        m_sName = strName;
        Init();
    }
    int ComputeValueCount() const override { return 4; }
};

// Members are initialised in declaration order and that order matters: alg takes the address of
// year.rok and the host pointer, and MakeHelper needs a finished alg. Destruction runs in reverse,
// so alg goes before the host and the year it points to.
struct PlacementUnitFixture : ::testing::Test {
    TinyYear year;
    std::unique_ptr<CHeadlessGeneratorHost> host = MakeQuietHost();
    CAlgoritmus alg{&year.rok, "", false, nullptr, false, host.get()};
    CHelper* helper = MakeHelper();

    CHelper* MakeHelper() {
        auto* p = new CHelper(&alg);
        p->m_sName = "Karta: 1";
        alg.AddHelper(HelperKindKarta, p);
        return p;
    }
    CFastObList vars;  ///< the test's own variables (the year brings others)

    // The variable goes into vars only, and the tests pass that list to CreatePlacementUnits, so
    // unit counts cover just the variables a test made itself.
    CUnitTestParameter* NewVar(int nType, const std::string& strName) {
        auto* p = new CUnitTestParameter(helper, nType, strName);
        vars.Add(p);
        return p;
    }
    // The cast is unchecked, so call it only after BuildSearchOrder and with an index inside the
    // list.
    CPriebeznyProblem* Order(int i) const { return static_cast<CPriebeznyProblem*>(alg.m_lstSearchOrder.GetAt(i)); }
};

// One variable per lock kind shows that any single lock is enough to keep a variable out; only the
// unlocked one gets a unit.
TEST_F(PlacementUnitFixture, LockedVariablesGetNoUnit) {
    auto* pFree = NewVar(ParameterTypeKartaPozicia, "a");
    auto* pDoc = NewVar(ParameterTypeKartaPozicia, "b");
    auto* pMove = NewVar(ParameterTypeKartaPozicia, "c");
    auto* pRun = NewVar(ParameterTypeKartaPozicia, "d");
    pDoc->m_aLock[ParameterLockDocument] = 1;
    pMove->m_aLock[ParameterLockMove] = 1;
    pRun->m_aLock[ParameterLockRun] = 1;
    CreatePlacementUnits(alg, vars);
    ASSERT_EQ(alg.m_lstPriebezneProblemy.GetCount(), 1);
    auto* pUnit = static_cast<CPriebeznyProblem*>(alg.m_lstPriebezneProblemy.GetAt(0));
    EXPECT_EQ(pUnit->m_pParameter, pFree);
    EXPECT_EQ(pUnit->GetName(), "PP: a");
    EXPECT_EQ(pUnit->GetLogName(), "PP#0 PP: a");
    // The position is -1 until BuildSearchOrder assigns one.
    EXPECT_EQ(pUnit->m_nOriginalIndex, -1);

    pFree->m_aLock[ParameterLockDocument] = 1;
    // A second call replaces the earlier units instead of adding to them, so the count drops from
    // 1 to 0.
    CreatePlacementUnits(alg, vars);
    EXPECT_EQ(alg.m_lstPriebezneProblemy.GetCount(), 0) << "all locked: no units";
    BuildSearchOrder(alg);
    EXPECT_EQ(alg.m_lstSearchOrder.GetCount(), 0);
}

TEST_F(PlacementUnitFixture, KeyFollowsPriorityBaseFactorAndRand) {
    auto* pVar = NewVar(ParameterTypeKartaPozicia, "k");
    auto* pUnit = new CPriebeznyProblem(pVar);
    struct Case {
        double p, f, base, mult;
        int rand;
        double expected;
    };
    // The key is priority + base + factor * multiplier + (rand % 10000) / 100000. In the third
    // case that is 2 + 0.5 + 3 * 0.25 + 0.09999. The remainder keeps its sign, so -23456
    // contributes -0.03456, and 20000 contributes nothing.
    const std::vector<Case> cases = {
        {0.0, 1.0, 0.0, 0.0, 0, 0.0},
        {1.0, 1.0, 0.0, 0.0, 12345, 1.0 + 0.02345},
        {2.0, 3.0, 0.5, 0.25, 9999, 2.0 + 0.5 + 0.75 + 0.09999},
        {1.0, 2.0, 0.0, 1.0, -23456, 1.0 + 2.0 - 0.03456},
        {0.0, 1.0, 0.0, 0.0, 20000, 0.0},
    };
    for (const Case& c : cases) {
        pVar->m_dPriorita = c.p;
        pVar->m_dFaktor = c.f;
        pUnit->m_dBase = c.base;
        pUnit->m_dMultiplier = c.mult;
        pUnit->m_nRand = c.rand;
        EXPECT_NEAR(pUnit->ComputeKey(), c.expected, 1e-12) << "rand " << c.rand;
    }
}

TEST_F(PlacementUnitFixture, OrderLargestKeyFirstAndRepeatable) {
    alg.m_nSeed = 4711;
    std::vector<CUnitTestParameter*> own;
    // Indexes 0, 3, 6 and 9 become seminar variables, which gives the four that must lead the
    // order.
    for (int i = 0; i < 12; ++i) own.push_back(NewVar(i % 3 == 0 ? ParameterTypeSeminarZiakPredmet : ParameterTypeKartaPozicia, "v" + std::to_string(i)));
    for (auto* pVar : own) pVar->m_dPriorita = pVar->m_nTyp == ParameterTypeSeminarZiakPredmet ? 2.0 : 1.0;
    CreatePlacementUnits(alg, vars);
    BuildSearchOrder(alg);
    ASSERT_EQ(alg.m_lstSearchOrder.GetCount(), 12);
    std::vector<std::string> first;
    for (int i = 0; i < 12; ++i) {
        CPriebeznyProblem* pUnit = Order(i);
        first.push_back(pUnit->GetName());
        EXPECT_EQ(pUnit->m_nOriginalIndex, i);
        // The random part comes from the seed and the unit's own index, not from its sorted
        // position, so sorting cannot change it.
        EXPECT_EQ(pUnit->m_nRand, MixRandom(4711, static_cast<std::int32_t>(pUnit->m_nIndex + 0x75f4e8bc)));
        if (i > 0) {
            EXPECT_GE(Order(i - 1)->m_dKey, pUnit->m_dKey);
        }
        // The random part stays below 0.1 in size, so it shuffles units of equal priority but
        // cannot lift a priority 1 unit over a priority 2 one.
        EXPECT_EQ(pUnit->m_pParameter->m_nTyp == ParameterTypeSeminarZiakPredmet, i < 4) << "seminar groups first";
    }
    EXPECT_EQ(alg.m_nDepth, 0);

    CreatePlacementUnits(alg, vars);
    BuildSearchOrder(alg);
    // Names are compared rather than pointers, since the rebuild replaced the units.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(Order(i)->GetName(), first[i]) << "same seed, same order";
}

TEST_F(PlacementUnitFixture, SortRangeLeavesOtherPositions) {
    for (int i = 0; i < 6; ++i) NewVar(ParameterTypeKartaPozicia, "s" + std::to_string(i));
    CreatePlacementUnits(alg, vars);
    BuildSearchOrder(alg);
    CPriebeznyProblem* pHead = Order(0);
    CPriebeznyProblem* pLast = Order(5);
    pLast->m_dBase = 10.0;
    // The end is exclusive: 1 to 6 sorts the last five of six units. The raised base gives pLast
    // the largest key of all, yet it stops at position 1 because position 0 lies outside the
    // range.
    SortSearchOrder(alg, 1, 6);
    EXPECT_EQ(Order(0), pHead);
    EXPECT_EQ(Order(1), pLast);
    // The base changed after the order was built, so this holds only if the sort recomputes the
    // stored keys.
    EXPECT_DOUBLE_EQ(pLast->m_dKey, pLast->ComputeKey());
}

TEST_F(PlacementUnitFixture, RequirementGiveUpAndKickRatio) {
    auto* pVar = NewVar(ParameterTypeKartaPozicia, "g");
    CreatePlacementUnits(alg, vars);
    BuildSearchOrder(alg);
    CPriebeznyProblem* pUnit = Order(0);
    EXPECT_EQ(pVar->GetCheckNode()->m_bRequired, 0) << "unassigned now: not required";
    EXPECT_FALSE(pUnit->IsPlaced());
    EXPECT_EQ(pVar->GetCheckNode()->m_bRequired, 0) << "IsPlaced restores the requirement";
    // While required, the check node counts 1 for an unassigned variable and 0 once it has a
    // value.
    pUnit->SetRequired(true);
    EXPECT_EQ(pVar->GetCheckNode()->GetValue(0), 1);
    pVar->SetValue(2);
    EXPECT_TRUE(pUnit->IsPlaced());
    EXPECT_EQ(pVar->GetCheckNode()->GetValue(0), 0);

    alg.m_nTries = 77;
    // Giving up drops the requirement even though the variable holds a value here, and records the
    // try count of the first time only.
    pUnit->GiveUp();
    EXPECT_EQ(pUnit->m_bMrtvy, 1);
    EXPECT_EQ(pVar->GetCheckNode()->m_bRequired, 0);
    EXPECT_EQ(pUnit->m_nFirstMrtvaTries, 77);
    EXPECT_EQ(pUnit->m_nFirstMrtvaPos, 0);
    alg.m_nTries = 99;
    pUnit->GiveUp();
    EXPECT_EQ(pUnit->m_nFirstMrtvaTries, 77) << "the first give-up stays";

    pUnit->m_nVykop = 3;
    // A zero total yields a ratio of 1 instead of a division by zero; with 12 the ratio is 3 / 12.
    alg.m_nEngine_max_vykop_celkom = 0;
    EXPECT_DOUBLE_EQ(pUnit->GetKickRatio(), 1.0);
    alg.m_nEngine_max_vykop_celkom = 12;
    EXPECT_DOUBLE_EQ(pUnit->GetKickRatio(), 0.25);
    EXPECT_NE(pUnit->Describe().find("Vykop: 3\r\n"), std::string::npos);
}

// The search order repeats for a seed only if equal arguments give equal results; changing either
// argument alone must change the result.
TEST(MixRandomTest, RepeatableAndSpread) {
    EXPECT_EQ(MixRandom(1, 2), MixRandom(1, 2));
    EXPECT_NE(MixRandom(1, 2), MixRandom(1, 3));
    EXPECT_NE(MixRandom(1, 2), MixRandom(2, 2));
}

}  // namespace
