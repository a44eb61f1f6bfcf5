// The last-period family of the advanced relationships (rule type 33: at most N distinct
// positions a week where the set's cards end) on a small year of double-period cards: the
// generated timetable keeps it by an independent count, a timetable without the rule breaks
// it, and the count itself keeps and breaks on placements written by hand.

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "../model/GeneratorTestYear.h"
#include "AdvancedRuleChecker.h"
#include "GenerateYear.h"
#include "core/Importance.h"
#include "engine/constraints/AdvancedRelationConstraints.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CHelper.h"
#include "lessons/CVztahAdv.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_gen_test::TinyYear;
using namespace pux_adv_check;

/// Ending times a week: the distinct (day, period) cells where the set's cards end, beyond the
/// allowed number.
int EndCellsBeyond(const SPlacedCards& cards, const SAdvSet& set, int nAllowed) {
    std::set<std::pair<int, int>> ends;
    for (const SPlacedCard& c : cards)
        if (AdvCheckIn(c, set)) ends.insert({c.m_nDay, c.End()});
    return std::max(0, static_cast<int>(ends.size()) - nAllowed);
}

/// 1A's Sport and 2A's Music, two double-period cards each; with bRule the whole school's
/// Sport and Music end at no more than two positions a week (strict).
struct SLastPeriodYear {
    TinyYear y;
    CPredmet* pSport = nullptr;
    CPredmet* pMusic = nullptr;
    CHodina* pSportLesson = nullptr;
    CHodina* pMusicLesson = nullptr;

    explicit SLastPeriodYear(bool bRule) {
        pSport = y.AddSubject("Sport");
        pMusic = y.AddSubject("Music");
        pSportLesson = y.AddLesson(pSport, {y.t1}, {y.c1->GetEntireSkupina()}, 2);
        pMusicLesson = y.AddLesson(pMusic, {y.t2}, {y.c2->GetEntireSkupina()}, 2);
        pSportLesson->m_nLength = 1;
        pMusicLesson->m_nLength = 1;
        if (!bRule) return;
        auto* v = new CVztahAdv;
        v->SetOwner(&y.rok);
        v->m_nType = 33;
        v->m_nParam1 = 2;
        v->m_nApplyTo = 2;
        v->m_nImportance = ImportanceStrict;
        v->m_bAllPredmetA = 0;
        v->m_lstPredmetA.AddTail(pSport);
        v->m_lstPredmetA.AddTail(pMusic);
        y.rok.m_lstVztahyAdv.Add(v);
    }
    int Broken() const {
        return EndCellsBeyond(pux_rule_check::CollectPlacedCards(y.rok), {pSport, pMusic}, 2);
    }
};

TEST(LastPeriodRule, TheGeneratedTimetableKeepsTheEndsAndOneWithoutTheRuleBreaksThem) {
    ASSERT_EQ(CVztahAdv::GetCheckType(33), CheckTypeMaxLastPeriodsPerWeek);
    auto host = MakeQuietHost();
    SLastPeriodYear year(true);
    ASSERT_EQ(year.pSportLesson->GetPeriodsPerCard(), 2);
    int nChecks = 0;
    EXPECT_TRUE(pux_gen_test::GenerateYear(year.y.rok, host.get(), 1, {}, [&](CAlgoritmus& alg) {
        for (CObject* p : alg.m_lstAllHelpers)
            if (auto* pHelper = DynamicDowncast<CHelper>(p))
                for (CObject* q : pHelper->m_Podmienky)
                    if (auto* pRule = DynamicDowncast<CPodmVztahAdv2>(q)) nChecks += pRule->m_lstChecks.GetCount();
    }));
    EXPECT_EQ(nChecks, 1);
    EXPECT_EQ(pux_rule_check::CountUnplacedCards(year.y.rok), 0);
    EXPECT_EQ(year.Broken(), 0);
    bool bBroken = false;
    for (unsigned nSeed = 1; nSeed <= 12 && !bBroken; ++nSeed) {
        SLastPeriodYear without(false);
        pux_gen_test::GenerateYear(without.y.rok, host.get(), nSeed);
        bBroken = without.Broken() > 0;
    }
    EXPECT_TRUE(bBroken) << "without the rule no timetable broke it: the count would not catch it";
}

TEST(LastPeriodRule, TheCountKeepsAndBreaksOnPlacementsWrittenByHand) {
    SLastPeriodYear year(true);
    const auto at = [](const CHodina* pHodina, int nDay, int nPeriod) {
        SPlacedCard card;
        card.m_pHodina = pHodina;
        card.m_nDay = nDay;
        card.m_nPeriod = nPeriod;
        return card;
    };
    const CHodina* s = year.pSportLesson;
    const CHodina* m = year.pMusicLesson;
    const SAdvSet set = {year.pSport, year.pMusic};
    EXPECT_EQ(EndCellsBeyond({at(s, 0, 1), at(s, 2, 3), at(m, 0, 1), at(m, 2, 3)}, set, 2), 0) << "two shared ends";
    EXPECT_EQ(EndCellsBeyond({at(s, 0, 1), at(s, 2, 3), at(m, 0, 0), at(m, 2, 3)}, set, 2), 1)
        << "Music ends one period earlier on Monday";
    EXPECT_EQ(EndCellsBeyond({at(s, 0, 1), at(s, 2, 3), at(m, 0, 2), at(m, 2, 2)}, set, 2), 2)
        << "four different ends";
}

}  // namespace
