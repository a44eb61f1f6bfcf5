// The block order ("blockorder"): where a class keeps its teaching block, a run orders its cards
// by their groups' contention (their teachers' lessons left out) and values them next to their
// teachers' cards first; the rule decides it once from the year, and the keys override it.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/CFastObList.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/IGeneratorHost.h"
#include "engine/search/CPriebeznyProblem.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "../model/GeneratorTestYear.h"

namespace {

using pux_gen_test::TinyYear;

struct SBlockOrderRun {
    bool bOrder = false;
    int nValueCompact = 0;
    int nBigFirst = 0;
    std::map<const CHodina*, double> baseOf;  ///< each lesson's units' start base (the last one read)
};

/// One pass over the year with the keys; the start base of the units is read before the loop
/// changes it, from the first order the pass kept.
SBlockOrderRun RunBlockOrder(TinyYear& y, const std::string& keys) {
    CHeadlessGeneratorHost host;
    host.m_bSeveralCores = false;
    host.m_nDeveloperMode = 0;
    CAlgoritmus alg(&y.rok, "rndseed=3 batchmode=1 stoptime=1000 " + keys, false, nullptr, false, &host);
    alg.BuildModel();
    CFastObList objects;
    objects.Add(&y.rok);
    alg.Run(objects, 0);
    SBlockOrderRun run;
    run.bOrder = alg.BlockOrder();
    run.nValueCompact = alg.ValueCompact();
    run.nBigFirst = alg.BigFirstWeight();
    for (CObject* p : alg.m_lstPriebezneProblemy) {
        auto* pUnit = static_cast<CPriebeznyProblem*>(p);
        auto* pHelper = DynamicDowncast<CKartaHelper>(pUnit->m_pParameter->GetHelper());
        if (pHelper && pHelper->m_pKarta) run.baseOf[pHelper->m_pKarta->m_pHodina] = pUnit->m_dBase;
    }
    return run;
}

TEST(BlockOrder, TheRuleTurnsItOnWhereAClassKeepsItsBlockAndTheKeysOverrideIt) {
    // Class 3A teaches six periods a day; with its block kept (mode 0) the rule turns the order
    // on. The tiny year's other classes have no block (mode 2).
    struct SCase {
        const char* pszKeys;
        bool bBlock;
        bool bOrder;
        int nValueCompact;
    };
    const SCase cases[] = {
        // Without a value order of its own the block order ranks as "valuecompact=3".
        {"valuecompact=0", true, true, 3},
        {"valuecompact=0", false, false, 0},
        {"valuecompact=0 blockorder=0", true, false, 0},
        {"valuecompact=0 blockorder=1", false, true, 3},
        // A value order the keys or the defaults set is kept.
        {"", true, true, 4},
        {"valuecompact=1", true, true, 1},
        {"valuecompact=2", false, false, 2},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string("keys \"") + c.pszKeys + "\"" + (c.bBlock ? " block" : ""));
        TinyYear y;
        CTrieda* pBusy = y.AddClass("3A");
        pBusy->m_nManualnyBlok = c.bBlock ? 0 : 2;
        y.AddLesson(y.s1, {y.AddTeacher("Kral")}, {pBusy->GetEntireSkupina()}, 30);
        const SBlockOrderRun run = RunBlockOrder(y, c.pszKeys);
        EXPECT_EQ(run.bOrder, c.bOrder);
        EXPECT_EQ(run.nValueCompact, c.nValueCompact);
    }
}

TEST(BlockOrder, TheGroupsContentionLeavesTheTeachersLessonsOut) {
    // Class 1A's lessons: Math by a teacher who also teaches 2A twelve periods, Art by one who
    // teaches only 1A. Their group is the same, so the block order gives both lessons' units the
    // same start base; the contention over every area ("hardfirst") puts Math first.
    TinyYear y;
    CUcitel* pBusyTeacher = y.AddTeacher("Kral");
    CUcitel* pOwnTeacher = y.AddTeacher("Maly");
    CHodina* pMath = y.AddLesson(y.s1, {pBusyTeacher}, {y.c1->GetEntireSkupina()}, 2);
    CHodina* pArt = y.AddLesson(y.s2, {pOwnTeacher}, {y.c1->GetEntireSkupina()}, 2);
    y.AddLesson(y.s2, {pBusyTeacher}, {y.c2->GetEntireSkupina()}, 12);

    const SBlockOrderRun block = RunBlockOrder(y, "blockorder=1");
    ASSERT_TRUE(block.baseOf.count(pMath) && block.baseOf.count(pArt));
    // The loop's own learning adds to the base only where a unit was kicked out or failed; the
    // tiny year places everything at once.
    EXPECT_GT(block.baseOf.at(pMath), 0.0);
    EXPECT_DOUBLE_EQ(block.baseOf.at(pMath), block.baseOf.at(pArt));

    const SBlockOrderRun every = RunBlockOrder(y, "blockorder=0 hardfirst=30");
    EXPECT_GT(every.baseOf.at(pMath), every.baseOf.at(pArt));
}

TEST(BlockOrder, LongCardsComeFirstByTheRuleWhereTheyCarryAQuarterOfThePeriods) {
    // Class 3A keeps its block (or not) and has single periods of Math and double periods of Art;
    // the tiny year's own lessons add three single periods. Nothing fails in these years, so the
    // units' bases are the order's start bases. The rule orders the long cards first
    // only in a block-order year whose cards of two periods or more carry at least a quarter of
    // its periods; "bigfirst" set overrides it.
    struct SCase {
        const char* pszKeys;
        bool bBlock;
        int nSingles;
        int nDoubles;
        int nBigFirst;
    };
    const SCase cases[] = {
        {"", true, 15, 3, 200},  // 6 of 24 periods in doubles: a quarter
        {"", true, 16, 3, 0},    // 6 of 25
        {"", false, 15, 3, 0},   // no block: no block order, no rule
        {"bigfirst=0", true, 15, 3, 0},
        {"bigfirst=40", false, 16, 3, 40},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string("keys \"") + c.pszKeys + "\"" + (c.bBlock ? " block" : "") + " singles " +
                     std::to_string(c.nSingles) + " doubles " + std::to_string(c.nDoubles));
        TinyYear y;
        CTrieda* pBusy = y.AddClass("3A");
        pBusy->m_nManualnyBlok = c.bBlock ? 0 : 2;
        CHodina* pSingle = y.AddLesson(y.s1, {y.AddTeacher("Kral")}, {pBusy->GetEntireSkupina()}, c.nSingles);
        CHodina* pDouble = y.AddLesson(y.s2, {y.AddTeacher("Maly")}, {pBusy->GetEntireSkupina()}, c.nDoubles);
        pDouble->m_nLength = 1;
        const SBlockOrderRun run = RunBlockOrder(y, c.pszKeys);
        EXPECT_EQ(run.nBigFirst, c.nBigFirst);
        ASSERT_TRUE(run.baseOf.count(pSingle) && run.baseOf.count(pDouble));
        if (c.nBigFirst > 0)
            EXPECT_GT(run.baseOf.at(pDouble), run.baseOf.at(pSingle));
        else
            EXPECT_DOUBLE_EQ(run.baseOf.at(pDouble), run.baseOf.at(pSingle));
    }
}

}  // namespace
