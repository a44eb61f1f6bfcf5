// The division-space heuristic on real classes: a class of two divisions whose weekly positions
// are at most 1.2 times its weekly target gets CPodmH_TriedaMiestoPreDelenia, one above does not,
// and a class of one division never does.

#include <gtest/gtest.h>

#include <vector>

#include "../model/GeneratorTestYear.h"
#include "engine/constraints/SpaceHeuristics.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSInteger.h"
#include "engine/model/CTriedaHelper.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_gen_test::TinyYear;

TEST(DivisionSpaceHeuristic, BuiltUpToOnePointTwoPositionsPerTargetPeriod) {
    struct SCase {
        const char* m_pszName;
        int m_nWholeCards;  ///< cards of 2A's new whole-class lesson (beside its one Art card)
        bool m_bHalves;     ///< 2A also has a division in two halves with five cards each
        int m_nTarget;      ///< the class's weekly target
        bool m_bBuilt;
    };
    const SCase cases[] = {
        {"30 positions for 25: exactly 1.2", 19, true, 25, true},
        {"30 positions for 24: 1.25", 18, true, 24, false},
        {"30 positions for 34: tight", 28, true, 34, true},
        {"a single division", 28, false, 29, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.m_pszName);
        TinyYear y;
        y.rok.SetPeriodCount(7);  // six usable periods a day: 30 positions a week
        if (c.m_bHalves) {
            const int nDelenie = y.c2->m_nDeleniaCount;
            std::vector<CSkupina*> halves;
            for (const char* pszName : {"a", "b"}) {
                auto* pGroup = new CSkupina;
                pGroup->m_strNazov = pszName;
                pGroup->m_nDelenie = nDelenie;
                pGroup->m_pTrieda = y.c2;
                y.c2->AddSkupina(pGroup);
                y.rok.AddSkupina(pGroup);
                halves.push_back(pGroup);
            }
            y.c2->RenumberSkupina();
            y.AddLesson(y.s1, {y.t1}, {halves[0]}, 5);
            y.AddLesson(y.s2, {y.t2}, {halves[1]}, 5);
        }
        y.AddLesson(y.s1, {y.t1}, {y.c2->GetEntireSkupina()}, c.m_nWholeCards);
        auto host = MakeQuietHost();
        CAlgoritmus alg(&y.rok, "", false, nullptr, false, host.get());
        auto* pTrieda = alg.GetHelperAs<CTriedaHelper>(y.c2);
        ASSERT_NE(pTrieda, nullptr);
        EXPECT_EQ(pTrieda->GetAggregate(PAK_TYZDEN_POZICII)->GetMaxValue(), 30);
        CSInteger* pTarget = pTrieda->GetAggregate(PAK_TYZDEN_TARGETSUMBOOL_HEURISTIKA);
        ASSERT_NE(pTarget, nullptr);
        EXPECT_EQ(pTarget->GetMaxValue(), c.m_nTarget);
        int nBuilt = 0;
        for (CObject* p : pTrieda->m_Podmienky) nBuilt += DynamicDowncast<CPodmH_TriedaMiestoPreDelenia>(p) ? 1 : 0;
        EXPECT_EQ(nBuilt, c.m_bBuilt ? 1 : 0);
        EXPECT_EQ(NeedsDivisionSpaceHeuristic(pTrieda), c.m_bBuilt);
    }
}

}  // namespace
