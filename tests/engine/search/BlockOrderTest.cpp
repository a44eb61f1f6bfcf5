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

}  // namespace
