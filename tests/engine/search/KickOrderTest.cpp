// The order a kick-out step leaves behind ("kickorder"): the failing unit first, then the units
// the step took off, in the order its walk back took them off (0, the default) or in the order
// they stood (1); a unit that stood after the failing one keeps its value for later.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/model/CAlgoritmus.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CParameterKartaPozicia.h"
#include "engine/search/CPriebeznyProblem.h"
#include "lessons/CKarta.h"
#include "records/CVolno.h"
#include "../model/GeneratorTestYear.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_gen_test::TinyYear;

CPriebeznyProblem* UnitOf(CAlgoritmus& alg, CHodina* pHodina, int nCard) {
    return alg.GetHelperAs<CKartaHelper>(pHodina->m_lstKarty.GetAt(nCard))->m_pPozicia->m_pPriebeznyProblem;
}

TEST(KickOrder, TheTakenOffUnitsFollowTheFailingUnitInTheOrderTheyStood) {
    // One day. Teacher X teaches class 3A's lesson X, three cards at the first three periods;
    // class 4A's card V with the same teacher may stand only there. The order: X's first card,
    // V (the loop's place), X's third card, its second. V's step takes off the three cards in its
    // way: the second and the third (after V: their values kept), then the first (before V: to
    // move).
    struct SCase {
        const char* pszKeys;
        bool bAsTheyStood;
    };
    for (const SCase& c : {SCase{"", false}, SCase{"kickorder=0", false}, SCase{"kickorder=1", true}}) {
        SCOPED_TRACE(std::string("keys: ") + c.pszKeys);
        TinyYear y(1, 1, 1);
        CUcitel* pTeacher = y.AddTeacher("X teacher");
        CTrieda* p3A = y.AddClass("3A");
        CTrieda* p4A = y.AddClass("4A");
        CHodina* pX = y.AddLesson(y.s1, {pTeacher}, {p3A->GetEntireSkupina()}, 3);
        CHodina* pV = y.AddLesson(y.s2, {pTeacher}, {p4A->GetEntireSkupina()}, 1);
        const int nFirst = y.rok.GetFirstPeriod();
        for (int q = nFirst + 3; q < y.rok.GetPeriodCount(); ++q)
            p4A->m_pVolno->AccessCellsAt(-1, -1, 0, q, nullptr, CVolno::OpSet(0));
        auto host = MakeQuietHost();
        CAlgoritmus alg(&y.rok, c.pszKeys, false, nullptr, false, host.get());
        alg.BuildModel();
        CreatePlacementUnits(alg, alg.m_lstParametre);
        BuildSearchOrder(alg);
        CPriebeznyProblem* pX0 = UnitOf(alg, pX, 0);
        CPriebeznyProblem* pX1 = UnitOf(alg, pX, 1);
        CPriebeznyProblem* pX2 = UnitOf(alg, pX, 2);
        CPriebeznyProblem* pPending = UnitOf(alg, pV, 0);
        ASSERT_TRUE(alg.PlaceAtValueIfClean(pX0, 0));
        ASSERT_TRUE(alg.PlaceAtValueIfClean(pX1, 1));
        ASSERT_TRUE(alg.PlaceAtValueIfClean(pX2, 2));
        std::vector<CObject*> order{pX0, pPending, pX2, pX1};
        for (CObject* p : alg.m_lstSearchOrder)
            if (std::find(order.begin(), order.end(), p) == order.end()) order.push_back(p);
        for (std::size_t i = 0; i < order.size(); ++i) alg.m_lstSearchOrder.SetAt(static_cast<int>(i), order[i]);
        alg.m_nDepth = 1;
        ASSERT_FALSE(pPending->Place(*alg.m_pBacktrack, 0, false, false));
        ASSERT_TRUE(alg.KickOut());

        for (CPriebeznyProblem* pCard : {pX0, pX1, pX2}) EXPECT_EQ(pCard->m_pParameter->GetValue(), -1);
        EXPECT_EQ(pX1->m_nKeptValue, 1) << "the cards after V keep their values";
        EXPECT_EQ(pX2->m_nKeptValue, 2) << "the cards after V keep their values";
        EXPECT_EQ(pX0->m_nKeptValue, -1) << "the card before V is to move";
        // From the loop's new place: V, then the cards taken off.
        const int d = alg.m_nDepth;
        ASSERT_LE(d + 4, alg.m_lstSearchOrder.GetCount());
        EXPECT_EQ(alg.m_lstSearchOrder.GetAt(d), pPending);
        const std::vector<CObject*> expected =
            c.bAsTheyStood ? std::vector<CObject*>{pX0, pX2, pX1} : std::vector<CObject*>{pX1, pX2, pX0};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(alg.m_lstSearchOrder.GetAt(d + 1 + i), expected[static_cast<std::size_t>(i)]) << "kicked " << i;
        for (int i = 0; i < d; ++i)
            EXPECT_GE(static_cast<CPriebeznyProblem*>(alg.m_lstSearchOrder.GetAt(i))->m_pParameter->GetValue(), 0)
                << "position " << i << " before the loop's place is placed";
        EXPECT_EQ(alg.m_lstSearchOrder.GetCount(), static_cast<int>(order.size())) << "every unit once";
    }
}

}  // namespace
