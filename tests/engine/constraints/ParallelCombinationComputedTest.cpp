// Parallel combinations whose counts the generator computes: a relationship with A = 10 and
// B left to the generator over lessons of at most three periods a week gets B = 4 and P = 3 on
// the real constraint.

#include <gtest/gtest.h>

#include "../model/GeneratorTestYear.h"
#include "engine/constraints/ParallelCombinationConstraint.h"
#include "engine/expressions/CHelper.h"
#include "lessons/CVztah.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_gen_test::TinyYear;

TEST(ParallelCombinationComputed, TenPeriodsOverLessonsOfThreeGiveFourCombinationsOfThree) {
    for (int nB : {0, -1}) {
        SCOPED_TRACE(nB);
        TinyYear y;
        y.AddLesson(y.s1, {y.t2}, {y.c2->GetEntireSkupina()}, 3);  // the largest: 3 periods a week
        auto* v = new CVztah;
        v->SetTyp(VztahOman);
        v->m_lstPredmety.AddTail(y.s1);
        v->m_lstPredmety.AddTail(y.s2);
        v->m_nOmanParam1 = 10;
        v->m_nOmanParam2 = nB;
        y.rok.m_lstVztahy.Add(v);
        auto host = MakeQuietHost();
        CAlgoritmus alg(&y.rok, "", false, nullptr, false, host.get());
        const CPodmOman* pOman = nullptr;
        for (CObject* p : alg.m_lstAllHelpers)
            if (auto* pHelper = DynamicDowncast<CHelper>(p))
                for (CObject* q : pHelper->m_Podmienky)
                    if (auto* pRule = DynamicDowncast<CPodmOman>(q)) pOman = pRule;
        ASSERT_NE(pOman, nullptr);
        EXPECT_EQ(pOman->m_nB, 4) << "10 / 3 rounded up";
        EXPECT_EQ(pOman->m_nP, 3) << "10 / 4 rounded up";
        EXPECT_TRUE(pOman->m_lstBigLessons.IsEmpty()) << "no lesson above P";
    }
}

}  // namespace
