// The "valuehole" value order's question to a card: does a place leave the period right after it
// on that day to no other unplaced card of the card's class, while the card itself could start
// there (CKartaHelper::LeavesClassHole)?

#include <gtest/gtest.h>

#include <string>

#include "engine/model/CAlgoritmus.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CParameterKartaPozicia.h"
#include "engine/model/IGeneratorHost.h"
#include "lessons/CHodina.h"
#include "../model/GeneratorTestYear.h"

namespace {

using pux_gen_test::TinyYear;

TEST(ValueHole, APeriodOnlyTheCardCouldTakeIsAHole) {
    // Class 3A: Math by Kral and Art by Maly, one card each. Math is asked about day 0, period 1
    // (so about period 2). Maly's card in 2A and Kral's card in 1A stand where a case puts them.
    struct SCase {
        const char* pszName;
        int nMathPeriod;      ///< the period Math is asked about (-1: the day's last)
        int nMalyElsewhere;   ///< day and period of Maly's card in 2A, as day * 10 + period; -1 unplaced
        int nArt;             ///< Art placed at day * 10 + period; -1 unplaced
        int nKralElsewhere;   ///< Kral's card in 1A; -1 unplaced
        int nBound;           ///< a card can take a period where its penalty is at most this
        bool bHole;
    };
    const SCase cases[] = {
        // A double booking costs 2 in a year without engine text: with a bound of 0 a card
        // cannot take a period its teacher or its class already has.
        {"Maly teaches 2A at period 2: only Math could take it", 1, 2, -1, -1, 0, true},
        {"Maly teaches 2A on another day: Art can take period 2", 1, 12, -1, -1, 0, false},
        {"Art already takes period 2", 1, 12, 2, -1, 0, false},
        {"Art takes period 2, and a class's double booking is within the bound", 1, 12, 2, -1, 1000, false},
        {"Kral teaches 1A at period 2: Math could not take it either", 1, 2, -1, 2, 0, false},
        {"Math ends the day: no period after it", -1, 2, -1, -1, 0, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        TinyYear y;
        y.rok.SetPeriodCount(6);
        CTrieda* pClass = y.AddClass("3A");
        CUcitel* pKral = y.AddTeacher("Kral");
        CUcitel* pMaly = y.AddTeacher("Maly");
        CHodina* pMath = y.AddLesson(y.s1, {pKral}, {pClass->GetEntireSkupina()});
        CHodina* pArt = y.AddLesson(y.s2, {pMaly}, {pClass->GetEntireSkupina()});
        CHodina* pMalyOther = y.AddLesson(y.s2, {pMaly}, {y.c2->GetEntireSkupina()});
        CHodina* pKralOther = y.AddLesson(y.s1, {pKral}, {y.c1->GetEntireSkupina()});
        CHeadlessGeneratorHost host;
        host.m_nDeveloperMode = 0;
        CAlgoritmus alg(&y.rok, "", false, nullptr, false, &host);
        alg.BuildModel();
        ASSERT_FALSE(alg.m_bModelRefused);
        const auto card = [&](CHodina* p) {
            return static_cast<CKartaHelper*>(alg.GetHelperAs<CHodinaHelper>(p)->m_Karty.GetAt(0));
        };
        CKartaHelper* pMathCard = card(pMath);
        const int nP = pMathCard->m_pPozicia->m_nP;
        ASSERT_GE(nP, 4);
        const auto place = [&](CHodina* p, int nAt) {
            if (nAt >= 0) card(p)->m_pPozicia->SetValue((nAt / 10) * nP + nAt % 10);
        };
        place(pMalyOther, c.nMalyElsewhere);
        place(pArt, c.nArt);
        place(pKralOther, c.nKralElsewhere);
        int nWeek = 0;
        int nDay = 0;
        int nPeriod = -1;
        ASSERT_TRUE(pMathCard->m_pPozicia->Decode(c.nMathPeriod >= 0 ? c.nMathPeriod : nP - 1, nWeek, nDay, nPeriod));
        EXPECT_EQ(pMathCard->LeavesClassHole(nWeek, nDay, nPeriod, c.nBound), c.bHole);
    }
}

}  // namespace
