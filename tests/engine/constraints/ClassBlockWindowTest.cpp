// The class block over groups of unequal weekly loads: the block is sized from the smallest
// group of a division, and the teaching window must still hold the busiest group's week. A
// class split into groups of 31 and 36 periods (periods 1-8 of five days) is generated from a
// fixed seed and checked by a plain count over the result: every card placed, inside the
// day, and no student with a free period between two lessons.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../model/GeneratorTestYear.h"
#include "GenerateYear.h"
#include "engine/model/CTriedaHelper.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "support/GapAudit.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_gen_test::TinyYear;

/// Cards of the year not placed, or placed outside the usable periods.
int BlockWindowCardsAmiss(const CRok& rok) {
    int nAmiss = 0;
    for (const CKarta* pKarta : rok.m_lstKarty) {
        if (!pKarta->IsPlaced()) {
            ++nAmiss;
            continue;
        }
        if (pKarta->m_nPeriod < rok.GetFirstPeriod() || pKarta->m_nPeriod + pKarta->GetLength() > rok.GetPeriodCount())
            ++nAmiss;
    }
    return nAmiss;
}

}  // namespace

TEST(ClassBlockWindow, TheBusiestGroupOfADivisionGetsItsWholeWeek) {
    TinyYear year;
    CTrieda* pTrieda = year.AddClass("9");
    pTrieda->m_nManualnyBlok = 0;
    const std::vector<int> loads{31, 36};
    std::vector<CSkupina*> groups;
    for (std::size_t g = 0; g < loads.size(); ++g) {
        auto* pSkupina = new CSkupina;
        pSkupina->m_strNazov = "9" + std::string(1, static_cast<char>('A' + g));
        pSkupina->m_nDelenie = 1;
        pSkupina->m_pTrieda = pTrieda;
        pTrieda->AddSkupina(pSkupina);
        year.rok.AddSkupina(pSkupina);
        groups.push_back(pSkupina);
    }
    pTrieda->RenumberSkupina();
    // Each group: lessons of five cards (one a day) with a teacher and subject of their own, and
    // one more card for the rest of its load.
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const std::string prefix = groups[g]->m_strNazov;
        int nLeft = loads[g];
        for (int i = 0; nLeft > 0; ++i) {
            const int nCards = std::min(5, nLeft);
            year.AddLesson(year.AddSubject(prefix + "s" + std::to_string(i)), {year.AddTeacher(prefix + "t" + std::to_string(i))},
                           {groups[g]}, nCards);
            nLeft -= nCards;
        }
    }
    auto host = MakeQuietHost();
    EXPECT_TRUE(pux_gen_test::GenerateYear(year.rok, host.get(), 11));
    EXPECT_EQ(BlockWindowCardsAmiss(year.rok), 0) << "every card placed inside the day";
    EXPECT_EQ(CountStudentGaps(year.rok), 0);
}

TEST(ClassBlockWindow, ADayLimitBelowTheWindowsKeepsTheBlockOnTheDaysInUse) {
    // Twelve single cards of one class with the automatic block, on at most three of the five
    // days: the block counts the days with lessons, and each of those is taught without gaps.
    for (unsigned nSeed : {3u, 11u}) {
        SCOPED_TRACE(nSeed);
        TinyYear year;
        CTrieda* pTrieda = year.AddClass("7");
        pTrieda->m_nManualnyBlok = 0;
        pTrieda->SetMaxDni(3);
        for (int i = 0; i < 12; ++i)
            year.AddLesson(year.AddSubject("7s" + std::to_string(i)), {year.AddTeacher("7t" + std::to_string(i))},
                           {pTrieda->GetEntireSkupina()}, 1);
        auto host = MakeQuietHost();
        bool bSwitched = false;
        EXPECT_TRUE(pux_gen_test::GenerateYear(year.rok, host.get(), nSeed, {}, [&](CAlgoritmus& alg) {
            for (CObject* p : alg.GetHelpers(HelperKindTrieda))
                if (auto* pHelper = static_cast<CTriedaHelper*>(p); pHelper->m_pTrieda == pTrieda)
                    bSwitched = pHelper->m_bDayLimitSwitch && pHelper->m_nMaxDays == 3;
        }));
        EXPECT_TRUE(bSwitched) << "the class's active days follow its lessons";
        EXPECT_EQ(BlockWindowCardsAmiss(year.rok), 0);
        std::set<int> days;
        for (const CKarta* pKarta : year.rok.m_lstKarty)
            if (pKarta->IsPlaced() && pKarta->m_pHodina->m_pPredmet->m_strName.rfind("7s", 0) == 0)
                days.insert(pKarta->m_nDays);
        EXPECT_LE(days.size(), 3u);
        EXPECT_EQ(CountStudentGaps(year.rok), 0);
    }
}
