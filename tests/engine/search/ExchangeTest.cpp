// The period exchange ("exchange"): a pending card whose class has no window free for all its
// groups gets one when two windows change places for the closed set of cards in its way; the
// model's checks have the last word, and a refused exchange leaves every card where it stood.
// Checked by a plain count over the document.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "../../support/PlacementAudit.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CParameterKartaPozicia.h"
#include "engine/search/CPriebeznyProblem.h"
#include "lessons/CKarta.h"
#include "records/CVolno.h"
#include "../model/GeneratorTestYear.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_gen_test::SplitInto;
using pux_gen_test::SplitInTwo;
using pux_gen_test::TinyYear;

struct SExchangeCase {
    const char* pszKeys;
    bool bSameTeacher;   ///< both groups' cards have one teacher: no exchange keeps him free
    bool bTimeOff;       ///< the first group's teacher is off at the second period
    bool bMade;
    int nPendingValue;   ///< where the whole-class card stands afterwards (-1 anywhere, when made)
};

TEST(Exchange, TwoWindowsChangePlacesForTheCardsInTheWayOfAPendingCard) {
    // One day; class 3A in two groups. Group A has a card at the first period, group B one at
    // the second, so the whole-class card has no period free for both groups. Exchanging the two
    // periods for group A's card (or B's) frees one.
    const SExchangeCase cases[] = {
        {"exchange=1", false, false, true, -1},
        // The model's check refuses moving A's card onto its teacher's time off; moving B's
        // card to the first period is left.
        {"exchange=1", false, true, true, 1},
        // One teacher for both groups' cards: either exchange puts both of his cards at one period.
        {"exchange=1", true, false, false, -1},
        {"exchange=0", false, false, false, -1},
    };
    for (const SExchangeCase& c : cases) {
        SCOPED_TRACE(std::string(c.pszKeys) + (c.bSameTeacher ? " same teacher" : "") + (c.bTimeOff ? " time off" : ""));
        TinyYear y(1, 1, 1);
        CTrieda* pClass = y.AddClass("3A");
        const std::vector<CSkupina*> groups = SplitInTwo(y, pClass);
        CUcitel* pTeacherA = y.AddTeacher("A teacher");
        CUcitel* pTeacherB = c.bSameTeacher ? pTeacherA : y.AddTeacher("B teacher");
        CUcitel* pTeacherWhole = y.AddTeacher("Whole");
        CHodina* pWhole = y.AddLesson(y.s1, {pTeacherWhole}, {pClass->GetEntireSkupina()}, 1);
        CHodina* pA = y.AddLesson(y.s2, {pTeacherA}, {groups[0]}, 1);
        CHodina* pB = y.AddLesson(y.s2, {pTeacherB}, {groups[1]}, 1);
        const int nFirst = y.rok.GetFirstPeriod();
        if (c.bTimeOff) pTeacherA->m_pVolno->AccessCellsAt(-1, -1, 0, nFirst + 1, nullptr, CVolno::OpSet(0));

        auto host = MakeQuietHost();
        CAlgoritmus alg(&y.rok, c.pszKeys, false, nullptr, false, host.get());
        const auto position = [&](CHodina* pHodina) {
            return alg.GetHelperAs<CKartaHelper>(pHodina->m_lstKarty.GetHead())->m_pPozicia;
        };
        int nWeekKey = 0;
        int nDayKey = 0;
        int nPeriod = -1;
        ASSERT_TRUE(position(pA)->Decode(1, nWeekKey, nDayKey, nPeriod));
        ASSERT_EQ(nPeriod, nFirst + 1) << "value 1 is the second period, where the time off lies";
        position(pA)->SetValue(0);
        position(pB)->SetValue(1);
        CreatePlacementUnits(alg, alg.m_lstParametre);
        BuildSearchOrder(alg);
        CPriebeznyProblem* pPending = position(pWhole)->m_pPriebeznyProblem;
        ASSERT_NE(pPending, nullptr);

        EXPECT_EQ(alg.TryExchangeForUnit(pPending), c.bMade);
        if (c.bMade) {
            EXPECT_GE(position(pWhole)->GetValue(), 0);
            if (c.nPendingValue >= 0) {
                EXPECT_EQ(position(pWhole)->GetValue(), c.nPendingValue);
            }
            EXPECT_EQ(position(pA)->GetValue(), position(pB)->GetValue()) << "the two groups now share a period";
            EXPECT_EQ(alg.m_nExchangeMade, 1);
        } else {
            EXPECT_EQ(position(pWhole)->GetValue(), -1);
            EXPECT_EQ(position(pA)->GetValue(), 0) << "a refused exchange leaves the cards where they stood";
            EXPECT_EQ(position(pB)->GetValue(), 1);
            EXPECT_EQ(alg.m_nExchangeMade, 0);
        }
        alg.ApplySolution();
        const SPlacementAudit audit = AuditPlacement(y.rok);
        EXPECT_EQ(audit.nPlaced, c.bMade ? 3 : 2);
        EXPECT_EQ(audit.nTeacherClashes + audit.nGroupClashes + audit.nOnTimeOff + audit.nOutside, 0);
    }
}

TEST(Exchange, ASetClosedOverTeachersAlsoMovesTheCardThatHoldsThePendingCardsTeacher) {
    // As above, group A's card at the first period, group B's at the second; the whole-class
    // card's teacher teaches class 4A at the first period, and B's teacher class 5A there. Over
    // the students alone neither exchange does: A's card away leaves the teacher busy at the
    // first period, B's card cannot come to it. Closed over the teachers too, the 4A card (or
    // the 5A card) changes places as well.
    for (const bool bTeachers : {false, true}) {
        SCOPED_TRACE(bTeachers ? "students and teachers" : "students");
        TinyYear y(1, 1, 1);
        CTrieda* pClass = y.AddClass("3A");
        const std::vector<CSkupina*> groups = SplitInTwo(y, pClass);
        CUcitel* pTeacherA = y.AddTeacher("A teacher");
        CUcitel* pTeacherB = y.AddTeacher("B teacher");
        CUcitel* pTeacherWhole = y.AddTeacher("Whole");
        CHodina* pWhole = y.AddLesson(y.s1, {pTeacherWhole}, {pClass->GetEntireSkupina()}, 1);
        CHodina* pA = y.AddLesson(y.s2, {pTeacherA}, {groups[0]}, 1);
        CHodina* pB = y.AddLesson(y.s2, {pTeacherB}, {groups[1]}, 1);
        CHodina* p4A = y.AddLesson(y.s2, {pTeacherWhole}, {y.AddClass("4A")->GetEntireSkupina()}, 1);
        CHodina* p5A = y.AddLesson(y.s2, {pTeacherB}, {y.AddClass("5A")->GetEntireSkupina()}, 1);

        auto host = MakeQuietHost();
        CAlgoritmus alg(&y.rok, "exchange=1", false, nullptr, false, host.get());
        const auto position = [&](CHodina* pHodina) {
            return alg.GetHelperAs<CKartaHelper>(pHodina->m_lstKarty.GetHead())->m_pPozicia;
        };
        position(pA)->SetValue(0);
        position(pB)->SetValue(1);
        position(p4A)->SetValue(0);
        position(p5A)->SetValue(0);
        CreatePlacementUnits(alg, alg.m_lstParametre);
        BuildSearchOrder(alg);
        CPriebeznyProblem* pPending = position(pWhole)->m_pPriebeznyProblem;
        ASSERT_NE(pPending, nullptr);

        EXPECT_EQ(alg.TryExchangeForUnit(pPending, bTeachers), bTeachers);
        if (bTeachers) {
            EXPECT_GE(position(pWhole)->GetValue(), 0);
            EXPECT_EQ(position(pA)->GetValue(), position(pB)->GetValue());
        } else {
            EXPECT_EQ(position(pWhole)->GetValue(), -1);
            EXPECT_EQ(position(pA)->GetValue(), 0);
            EXPECT_EQ(position(pB)->GetValue(), 1);
            EXPECT_EQ(position(p4A)->GetValue(), 0);
        }
        alg.ApplySolution();
        const SPlacementAudit audit = AuditPlacement(y.rok);
        EXPECT_EQ(audit.nPlaced, bTeachers ? 5 : 4);
        EXPECT_EQ(audit.nTeacherClashes + audit.nGroupClashes + audit.nOnTimeOff + audit.nOutside, 0);
    }
}

TEST(Exchange, AChainOfTwoExchangesMovesACardInTheWayFirst) {
    // One day of four periods for class 3A, in groups A and B. A has a double lesson at periods
    // 0-1 and a card at 2 (free at 3); B has cards at 1, 2 and 3 (free at 0). The whole-class card
    // fits at 3 only when B's card there leaves, and the teacher of that card is off at 0: no
    // single exchange does it (the double lesson reaches outside any window of one period, B's
    // other cards would come to 3). A chain does: B's card at 3 goes to 1 by an exchange of its
    // own, B's card at 1 to 0, then the whole-class card to 3. With the teachers of B's other
    // cards and of the whole-class card off at 0 too the card has no place at all: the chains
    // tried are undone, and every card stays where it stood.
    for (const bool bAllOff : {false, true}) {
        SCOPED_TRACE(bAllOff ? "no place at all" : "one teacher off at 0");
        TinyYear y(1, 1, 1);
        CTrieda* pClass = y.AddClass("3A");
        const std::vector<CSkupina*> groups = SplitInTwo(y, pClass);
        CUcitel* pWholeTeacher = y.AddTeacher("Whole");
        CHodina* pWhole = y.AddLesson(y.s1, {pWholeTeacher}, {pClass->GetEntireSkupina()}, 1);
        CHodina* pDouble = y.AddLesson(y.s2, {y.AddTeacher("Double")}, {groups[0]}, 1);
        pDouble->m_nLength = 1;
        CHodina* pA2 = y.AddLesson(y.s2, {y.AddTeacher("A2")}, {groups[0]}, 1);
        std::vector<CHodina*> b;
        std::vector<CUcitel*> bTeachers;
        for (const char* pszName : {"B1", "B2", "B3"}) {
            bTeachers.push_back(y.AddTeacher(pszName));
            b.push_back(y.AddLesson(y.s2, {bTeachers.back()}, {groups[1]}, 1));
        }
        const int nFirst = y.rok.GetFirstPeriod();
        for (int q = nFirst + 4; q < y.rok.GetPeriodCount(); ++q)
            pClass->m_pVolno->AccessCellsAt(-1, -1, 0, q, nullptr, CVolno::OpSet(0));
        for (std::size_t i = bAllOff ? 0 : 2; i < 3; ++i)
            bTeachers[i]->m_pVolno->AccessCellsAt(-1, -1, 0, nFirst, nullptr, CVolno::OpSet(0));
        if (bAllOff) pWholeTeacher->m_pVolno->AccessCellsAt(-1, -1, 0, nFirst, nullptr, CVolno::OpSet(0));

        auto host = MakeQuietHost();
        CAlgoritmus alg(&y.rok, "exchange=2", false, nullptr, false, host.get());
        const auto position = [&](CHodina* pHodina) {
            return alg.GetHelperAs<CKartaHelper>(pHodina->m_lstKarty.GetHead())->m_pPozicia;
        };
        position(pDouble)->SetValue(0);
        position(pA2)->SetValue(2);
        for (int i = 0; i < 3; ++i) position(b[static_cast<std::size_t>(i)])->SetValue(i + 1);
        CreatePlacementUnits(alg, alg.m_lstParametre);
        BuildSearchOrder(alg);
        CPriebeznyProblem* pPending = position(pWhole)->m_pPriebeznyProblem;
        ASSERT_NE(pPending, nullptr);

        EXPECT_FALSE(alg.TryExchangeForUnit(pPending, true)) << "no single exchange places it";
        EXPECT_EQ(alg.TryExchangeChainForUnit(pPending, 8, 100), !bAllOff);
        EXPECT_GT(alg.m_nExchangeChainTried, 0);
        if (!bAllOff) {
            EXPECT_EQ(position(pWhole)->GetValue(), 3);
            EXPECT_EQ(alg.m_nExchangeChainMade, 1);
        } else {
            EXPECT_EQ(position(pWhole)->GetValue(), -1);
            EXPECT_EQ(position(pDouble)->GetValue(), 0) << "a refused chain leaves the cards where they stood";
            EXPECT_EQ(position(pA2)->GetValue(), 2);
            for (int i = 0; i < 3; ++i) EXPECT_EQ(position(b[static_cast<std::size_t>(i)])->GetValue(), i + 1);
        }
        alg.ApplySolution();
        const SPlacementAudit audit = AuditPlacement(y.rok);
        EXPECT_EQ(audit.nPlaced, bAllOff ? 5 : 6);
        EXPECT_EQ(audit.nTeacherClashes + audit.nGroupClashes + audit.nOnTimeOff + audit.nOutside, 0);
    }
}

struct SRuleCase {
    const char* pszKeys;
    bool bLanes;        ///< each class also has a lesson of three parallel groups
    int nFreePeriods;   ///< periods of the day class 1A keeps beside its cards (not time off)
    int nForm;
};

TEST(Exchange, TheRuleSwitchesItOnWhereFullWeeksAreTaughtInParallelLanes) {
    // One day. Class 1A has two whole-class cards, class 2A one; with lanes each class is also
    // split into three groups taught together on two cards (three groups a card). Every period
    // of the day beyond the classes' lessons is time off of the class, so every group's week is
    // full, unless 1A keeps free periods.
    const SRuleCase cases[] = {
        {"", true, 0, 2},
        // A period 1A may be taught but is not: most of its groups' weeks are not full.
        {"", true, 1, 0},
        // Full weeks of cards of one group each: the kick-out search moves them as well.
        {"", false, 0, 0},
        // The keys override the rule either way.
        {"exchange=0", true, 0, 0},
        {"exchange=1", false, 1, 1},
    };
    for (const SRuleCase& c : cases) {
        SCOPED_TRACE(std::string("keys \"") + c.pszKeys + "\"" + (c.bLanes ? " lanes" : "") + " free " +
                     std::to_string(c.nFreePeriods));
        TinyYear y(1, 1, 1);
        int nTaught1A = 2;
        int nTaught2A = 1;
        if (c.bLanes) {
            for (CTrieda* pClass : {y.c1, y.c2}) {
                const std::vector<CSkupina*> groups = SplitInto(y, pClass, {"A", "B", "C"});
                y.AddLesson(y.s2, {y.AddTeacher(pClass->m_strName + " lanes")}, groups, 2);
            }
            nTaught1A += 2;
            nTaught2A += 2;
        }
        const int nFirst = y.rok.GetFirstPeriod();
        const int nLast = y.rok.GetPeriodCount();
        ASSERT_GT(nLast - nFirst, nTaught1A + 1) << "the day has room for the free period";
        for (int q = nFirst; q < nLast; ++q) {
            if (q >= nFirst + nTaught1A + c.nFreePeriods) y.c1->m_pVolno->AccessCellsAt(-1, -1, 0, q, nullptr, CVolno::OpSet(0));
            if (q >= nFirst + nTaught2A) y.c2->m_pVolno->AccessCellsAt(-1, -1, 0, q, nullptr, CVolno::OpSet(0));
        }
        auto host = MakeQuietHost();
        CAlgoritmus alg(&y.rok, c.pszKeys, false, nullptr, false, host.get());
        EXPECT_EQ(alg.ExchangeForm(), c.nForm);
    }
}

}  // namespace
