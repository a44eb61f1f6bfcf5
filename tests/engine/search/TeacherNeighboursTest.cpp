// The "valuecompact" value order's count: how many cards of the card's teachers stand right
// before or after a place (CKartaHelper::CountTeacherNeighbours), and the same count read from
// the card's table for a ranking's epoch (CountTeacherNeighboursAt).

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

TEST(TeacherNeighbours, TheEpochsTableCountsWhatTheDirectCountDoes) {
    // The asked card: a double lesson of Kral and Maly in 3A. Their other cards stand on days 0,
    // 2 and 4, one unplaced; a card of both teachers counts twice.
    TinyYear y;
    y.rok.SetPeriodCount(6);
    CTrieda* pClass = y.AddClass("3A");
    CUcitel* pKral = y.AddTeacher("Kral");
    CUcitel* pMaly = y.AddTeacher("Maly");
    CHodina* pAsked = y.AddLesson(y.s1, {pKral, pMaly}, {pClass->GetEntireSkupina()});
    pAsked->m_nLength = 1;
    CHodina* pSingle = y.AddLesson(y.s1, {pKral}, {y.c1->GetEntireSkupina()});
    CHodina* pDouble = y.AddLesson(y.s2, {pKral}, {y.c2->GetEntireSkupina()});
    pDouble->m_nLength = 1;
    CHodina* pBoth = y.AddLesson(y.s2, {pKral, pMaly}, {y.c1->GetEntireSkupina()});
    CHodina* pMalyOnly = y.AddLesson(y.s2, {pMaly}, {y.c2->GetEntireSkupina()});
    CHodina* pUnplaced = y.AddLesson(y.s1, {pKral}, {y.c2->GetEntireSkupina()});
    (void)pUnplaced;
    CHeadlessGeneratorHost host;
    host.m_nDeveloperMode = 0;
    CAlgoritmus alg(&y.rok, "", false, nullptr, false, &host);
    alg.BuildModel();
    ASSERT_FALSE(alg.m_bModelRefused);
    const auto card = [&](CHodina* p) {
        return static_cast<CKartaHelper*>(alg.GetHelperAs<CHodinaHelper>(p)->m_Karty.GetAt(0));
    };
    // A card's value at a day and the day's period counted from 0.
    const auto valueAt = [&](CHodina* p, int nDay, int nPeriod) {
        CParameterKartaPozicia* pPozicia = card(p)->m_pPozicia;
        const int nValue = nDay * pPozicia->m_nP + nPeriod;
        int nWeek = 0;
        int nDayKey = 0;
        int nFirst = -1;
        int nAt = -1;
        EXPECT_TRUE(pPozicia->Decode(0, nWeek, nDayKey, nFirst));
        EXPECT_TRUE(pPozicia->Decode(nValue, nWeek, nDayKey, nAt));
        EXPECT_EQ(nAt - nFirst, nPeriod);
        EXPECT_EQ(nDayKey, 1 << nDay);
        return nValue;
    };
    card(pSingle)->m_pPozicia->SetValue(valueAt(pSingle, 0, 0));
    card(pDouble)->m_pPozicia->SetValue(valueAt(pDouble, 4, 0));
    card(pBoth)->m_pPozicia->SetValue(valueAt(pBoth, 2, 2));
    card(pMalyOnly)->m_pPozicia->SetValue(valueAt(pMalyOnly, 0, 3));
    CKartaHelper* pCard = card(pAsked);
    const int nValues = pCard->m_pPozicia->ComputeValueCount();
    ASSERT_GT(nValues, 0);

    // Every value, counted directly and through one epoch's table (the first count of an epoch
    // is made directly, the later ones from the table).
    const auto expectTableAsDirect = [&](const char* pszStage) {
        SCOPED_TRACE(pszStage);
        const std::uint64_t nEpoch = CKartaHelper::NextValueOrderEpoch();
        for (int nValue = 0; nValue < nValues; ++nValue) {
            int nWeek = 0;
            int nDayKey = 0;
            int nPeriod = -1;
            ASSERT_TRUE(pCard->m_pPozicia->Decode(nValue, nWeek, nDayKey, nPeriod));
            int nSameDirect = -7;
            int nSameTable = -7;
            const int nDirect = pCard->CountTeacherNeighbours(nWeek, nDayKey, nPeriod, &nSameDirect);
            EXPECT_EQ(pCard->CountTeacherNeighboursAt(nValue, nEpoch, &nSameTable), nDirect) << "value " << nValue;
            EXPECT_EQ(nSameTable, nSameDirect) << "value " << nValue;
            EXPECT_EQ(pCard->CountTeacherNeighboursAt(nValue, nEpoch), nDirect) << "value " << nValue;
        }
    };
    expectTableAsDirect("as placed");

    struct SCase {
        const char* pszName;
        int nDay;
        int nPeriod;
        int nNext;
        int nSameDay;
    };
    const SCase cases[] = {
        {"after Kral's single and before Maly's card", 0, 1, 2, 2},
        {"beside none on a day they teach", 0, 2, 0, 2},
        {"after Kral's double", 4, 2, 1, 1},
        {"before the card of both teachers: twice", 2, 0, 2, 2},
        {"a day nobody teaches", 1, 1, 0, 0},
    };
    const std::uint64_t nEpoch = CKartaHelper::NextValueOrderEpoch();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        int nSameDay = -7;
        EXPECT_EQ(pCard->CountTeacherNeighboursAt(valueAt(pAsked, c.nDay, c.nPeriod), nEpoch, &nSameDay), c.nNext);
        EXPECT_EQ(nSameDay, c.nSameDay);
    }

    // A card moved between two epochs: the new epoch's table follows it.
    card(pSingle)->m_pPozicia->SetValue(-1);
    card(pSingle)->m_pPozicia->SetValue(valueAt(pSingle, 3, 0));
    expectTableAsDirect("the single moved to day 3");
    EXPECT_EQ(pCard->CountTeacherNeighboursAt(valueAt(pAsked, 0, 1), CKartaHelper::NextValueOrderEpoch()), 1);

    // Teachers who do not count (no limit of gaps in this year): no mates, either way.
    EXPECT_EQ(pCard->CountTeacherNeighbours(1, 1, 1, nullptr, CKartaHelper::TeacherMatesWeekGaps), -1);
    EXPECT_EQ(pCard->CountTeacherNeighboursAt(3, CKartaHelper::NextValueOrderEpoch(), nullptr,
                                              CKartaHelper::TeacherMatesWeekGaps),
              -1);
}

}  // namespace
