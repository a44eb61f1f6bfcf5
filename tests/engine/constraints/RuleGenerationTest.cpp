// One generated timetable per rule family: a small year where the rule bites is generated
// from several seeds and the independent checker (RuleChecker.h, plain counts over the placed
// cards) confirms the rule holds in each; the same year without the rule must be able to
// break it, so a rule that does nothing is caught. Each rule is asked for as binding, the way
// a user would: a rule of normal importance is a wish the search may leave broken. The
// checker itself is tested on placements written by hand.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../model/GeneratorTestYear.h"
#include "GenerateYear.h"
#include "RuleChecker.h"
#include "core/Importance.h"
#include "engine/expressions/CHelper.h"
#include "engine/model/CPodmienka.h"
#include "lessons/CVztah.h"
#include "model/CDraftZlavaObject.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_gen_test::TinyYear;
using namespace pux_rule_check;

/// Generates the year from the seed and writes the result into it; false when the run did
/// not place everything.
bool RuleGenerate(CRok& rok, IGeneratorHost* pHost, unsigned nSeed) {
    return pux_gen_test::GenerateYear(rok, pHost, nSeed);
}

// --- the small years where each rule bites ------------------------------------------------------------

/// Draft mode that holds the group of nKey strictly and every other group relaxed: that one
/// rule made binding, the others keep their importance (the years mark no position).
void RuleHoldGroupStrictly(CRok& rok, int nKey) {
    rok.m_bDraftMode = true;
    for (CDraftZlavaObject* pEntry : rok.m_lstZlava) pEntry->SetState(true, pEntry->GetKey() != nKey);
    rok.FindZlava(nKey)->SetState(true, false);
}

/// A year of one rule family, with the rule or without it, and how far a timetable breaks it.
struct SRuleYear {
    std::unique_ptr<TinyYear> m_pYear = std::make_unique<TinyYear>();
    std::function<int(const SPlacedCards&)> m_measure;
};

SRuleYear MakeTeacherGapsYear(bool bRule) {
    SRuleYear r;
    TinyYear& y = *r.m_pYear;
    for (int i = 0; i < 3; ++i) y.AddLesson(y.s2, {y.t1}, {y.c1->GetEntireSkupina()}, 1);
    y.rok.m_bUcitelDiery = bRule;
    y.t1->m_bMaxGapsWeek = 1;
    y.t1->m_nMaxGapsWeek = 0;
    RuleHoldGroupStrictly(y.rok, ZlavaTeacherGaps);
    const CUcitel* pUcitel = y.t1;
    r.m_measure = [pUcitel](const SPlacedCards& cards) { return TeacherMaxGapsInADay(cards, pUcitel); };
    return r;
}

SRuleYear MakeSpreadYear(bool bRule) {
    SRuleYear r;
    TinyYear& y = *r.m_pYear;
    CHodina* pMath = y.rok.m_lstHodiny.GetAt(0);
    pMath->m_nCount = 5;
    y.rok.CreateMissingKarta(pMath);
    y.s1->m_nDistributionLevel = bRule ? 3 : 0;
    y.s1->m_nDistributionImportance = ImportanceStrict;
    y.s2->m_nDistributionLevel = 0;  // 2A's Art is not part of the rule
    const CTrieda* pTrieda = y.c1;
    const CPredmet* pPredmet = y.s1;
    r.m_measure = [pTrieda, pPredmet](const SPlacedCards& cards) {
        return std::max(0, SubjectMaxPeriodsInADay(cards, pTrieda, pPredmet) - 1);
    };
    return r;
}

SRuleYear MakeOwnSpreadYear(bool bRule) {
    // Five cards on five days with the lesson's own setting: at most two a day, and two that
    // share a day stand side by side.
    SRuleYear r;
    TinyYear& y = *r.m_pYear;
    CHodina* pMath = y.rok.m_lstHodiny.GetAt(0);
    pMath->m_nCount = 5;
    pMath->m_nDistribution = bRule ? 1 : 0;
    y.rok.CreateMissingKarta(pMath);
    y.s1->m_nDistributionLevel = bRule ? 3 : 0;
    y.s1->m_nDistributionImportance = ImportanceStrict;
    y.s2->m_nDistributionLevel = 0;
    const CHodina* pLesson = pMath;
    r.m_measure = [pLesson](const SPlacedCards& cards) {
        int nBroken = 0;
        for (const auto& [day, periods] :
             RuleOccupied(cards, [&](const SPlacedCard& c) { return c.m_pHodina == pLesson; })) {
            const int nSpan = *periods.rbegin() - *periods.begin() + 1;
            nBroken += nSpan - static_cast<int>(periods.size()) + std::max(0, static_cast<int>(periods.size()) - 2);
        }
        return nBroken;
    };
    return r;
}

SRuleYear MakeSameTimeYear(bool bRule) {
    SRuleYear r;
    TinyYear& y = *r.m_pYear;
    CPredmet* pSport = y.AddSubject("Sport");
    CPredmet* pMusic = y.AddSubject("Music");
    y.AddLesson(pSport, {y.t1}, {y.c1->GetEntireSkupina()}, 2);
    y.AddLesson(pMusic, {y.t2}, {y.c2->GetEntireSkupina()}, 2);
    if (bRule) {
        auto* pVztah = new CVztah;
        pVztah->SetTyp(VztahPredmetyMusiaNaraz);
        pVztah->m_lstPredmety.AddTail(pSport);
        pVztah->m_lstPredmety.AddTail(pMusic);
        pVztah->m_nImportance = 3;
        y.rok.m_lstVztahy.Add(pVztah);
    }
    r.m_measure = [pSport, pMusic](const SPlacedCards& cards) { return SubjectsApart(cards, pSport, pMusic); };
    return r;
}

SRuleYear MakeCapacityYear(bool bRule) {
    SRuleYear r;
    TinyYear& y = *r.m_pYear;
    auto* pSmall = new CUcebna;
    pSmall->m_strName = pSmall->m_strShortName = "Small";
    // Without the rule the generator knows neither capacity.
    pSmall->m_nCapacity = bRule ? 20 : -1;
    y.rok.AddUcebna(pSmall);
    y.room->m_nCapacity = bRule ? 30 : -1;
    CUcebna* pBig = y.room;
    y.c1->GetEntireSkupina()->m_nZiakCount = 25;
    CHodina* pMath = y.rok.m_lstHodiny.GetAt(0);
    pMath->m_nSlotCount = 1;
    pMath->GetSlotList(0).AddTail(pSmall);
    pMath->GetSlotList(0).AddTail(y.room);
    pMath->RebuildSlotUcebna();
    RuleHoldGroupStrictly(y.rok, ZlavaGroup2048);
    r.m_measure = [pSmall, pBig](const SPlacedCards& cards) {
        pSmall->m_nCapacity = 20;
        pBig->m_nCapacity = 30;
        return CapacityShortfall(cards);
    };
    return r;
}

SRuleYear MakeFirstOfDayYear(bool bRule) {
    SRuleYear r;
    TinyYear& y = *r.m_pYear;
    y.rok.SetObdobieCounts(1, 1, 1);
    CPredmet* pReading = y.AddSubject("Reading");
    y.AddLesson(pReading, {y.t2}, {y.c1->GetEntireSkupina()}, 1);
    if (bRule) {
        auto* pVztah = new CVztah;
        pVztah->SetTyp(VztahPrvaAleboPosledna);
        pVztah->m_lstPredmety.AddTail(pReading);
        pVztah->m_nPrvaAleboPosledna = 0;
        y.rok.m_lstVztahy.Add(pVztah);
    }
    const CTrieda* pTrieda = y.c1;
    r.m_measure = [pTrieda, pReading](const SPlacedCards& cards) {
        return SubjectNotFirstOfDay(cards, pTrieda, pReading);
    };
    return r;
}

SRuleYear MakeClassDaysYear(bool bRule) {
    // Six cards of 1A, at most two days a week with lessons.
    SRuleYear r;
    TinyYear& y = *r.m_pYear;
    CHodina* pMath = y.rok.m_lstHodiny.GetAt(0);
    pMath->m_nCount = 6;
    y.rok.CreateMissingKarta(pMath);
    y.s1->m_nDistributionLevel = 0;
    y.c1->SetMaxDni(bRule ? 2 : -1);
    const CTrieda* pTrieda = y.c1;
    r.m_measure = [pTrieda](const SPlacedCards& cards) {
        std::set<int> days;
        for (const SPlacedCard& card : cards)
            if (RuleHasClass(card.m_pHodina, pTrieda)) days.insert(card.m_nDay);
        return std::max(0, static_cast<int>(days.size()) - 2);
    };
    return r;
}

SRuleYear MakeTeacherPeriodsADayYear(bool bRule) {
    // Four single cards of a teacher who may teach on five days and needs at least two periods
    // on a day he teaches: he can teach on two days at most, so the rule's "at least the
    // allowed days" must not ask for more than that.
    SRuleYear r;
    TinyYear& y = *r.m_pYear;
    CHodina* pMath = y.rok.m_lstHodiny.GetAt(0);
    pMath->m_nCount = 4;
    y.rok.CreateMissingKarta(pMath);
    y.t1->m_bPeriodsPerDay = bRule ? 1 : 0;
    y.t1->m_nMinPeriodsPerDay = 2;
    y.t1->m_nMaxPeriodsPerDay = 6;
    y.t1->m_bMaxDaysWeek = 1;
    y.t1->m_nMaxDaysWeek = 5;
    RuleHoldGroupStrictly(y.rok, ZlavaTeacherLoadPerDay);
    const CUcitel* pUcitel = y.t1;
    r.m_measure = [pUcitel](const SPlacedCards& cards) {
        int nShortDays = 0;
        for (const auto& [day, periods] :
             RuleOccupied(cards, [&](const SPlacedCard& c) { return RuleHasTeacher(c.m_pHodina, pUcitel); }))
            nShortDays += periods.size() < 2 ? 1 : 0;
        return nShortDays;
    };
    return r;
}

struct SRuleFamily {
    const char* m_pszName;
    SRuleYear (*m_make)(bool bRule);
    const char* m_pszRule;  ///< the internal name of the constraint that carries the rule
};

/// The checks of the model's constraints of that internal name.
int RuleCheckCount(const CAlgoritmus& alg, const std::string& strName) {
    int n = 0;
    for (CObject* p : alg.m_lstAllHelpers)
        if (auto* pHelper = DynamicDowncast<CHelper>(p))
            for (CObject* q : pHelper->m_Podmienky)
                if (static_cast<CPodmienka*>(q)->m_sName == strName) n += static_cast<CPodmienka*>(q)->m_lstChecks.GetCount();
    return n;
}

const std::vector<SRuleFamily>& RuleFamilies() {
    static const std::vector<SRuleFamily> families = {
        {"teacher without gaps", MakeTeacherGapsYear, "CPodmUcitelDiery"},
        {"a subject spread over the days", MakeSpreadYear, "CPodmVztahRovnomerne"},
        {"a lesson's own spread: pairs side by side", MakeOwnSpreadYear, "CPodmVztahRovnomerne"},
        {"two subjects at the same time", MakeSameTimeYear, "CPodmPredmetyMusiaNaraz"},
        {"rooms that seat the class", MakeCapacityYear, "CPodmKartaUcebnaKapacita"},
        {"a subject first of the day", MakeFirstOfDayYear, "CPodmVztahPrvaAleboPosledna"},
        {"a class on at most two days", MakeClassDaysYear, "CPodmTriedaMaxDni"},
        {"a teacher's periods a day with few periods", MakeTeacherPeriodsADayYear, "CPodmUcitelMinMaxHodinDen"},
    };
    return families;
}

TEST(RuleGeneration, EachFamilyHoldsInAGeneratedTimetableAndBreaksWithoutIt) {
    // The years build and their model takes them, with and without the rule.
    auto host = MakeQuietHost();
    host->m_bBatchMode = true;  // a fixed seed is asked for on purpose: no warning box
    for (const SRuleFamily& family : RuleFamilies()) {
        SCOPED_TRACE(family.m_pszName);
        for (bool bRule : {true, false}) {
            SRuleYear year = family.m_make(bRule);
            CAlgoritmus alg(&year.m_pYear->rok, "", false, nullptr, false, host.get());
            alg.BuildModel();
            EXPECT_FALSE(alg.m_bModelRefused);
            EXPECT_EQ(RuleCheckCount(alg, family.m_pszRule) > 0, bRule) << "the rule's checks exist exactly with the rule";
            EXPECT_EQ(year.m_measure(CollectPlacedCards(year.m_pYear->rok)), 0) << "nothing placed breaks nothing";
        }
    }
    // Both ways a timetable is generated: the command line's batch run (no end optimisation
    // unless asked for) and the user's run from the window (which shows the fixed-seed box,
    // recorded here, and optimises at the end). A binding rule holds in either, from any seed.
    for (const SRuleFamily& family : RuleFamilies()) {
        SCOPED_TRACE(family.m_pszName);
        bool bBroken = false;
        for (bool bBatch : {true, false}) {
            SCOPED_TRACE(bBatch ? "batch run" : "run from the window");
            host->m_bBatchMode = bBatch;
            for (unsigned nSeed = 1; nSeed <= 8; ++nSeed) {
                SCOPED_TRACE(nSeed);
                SRuleYear year = family.m_make(true);
                EXPECT_TRUE(RuleGenerate(year.m_pYear->rok, host.get(), nSeed));
                EXPECT_EQ(CountUnplacedCards(year.m_pYear->rok), 0);
                EXPECT_EQ(year.m_measure(CollectPlacedCards(year.m_pYear->rok)), 0);
            }
            for (unsigned nSeed = 1; nSeed <= 12 && !bBroken; ++nSeed) {
                SRuleYear without = family.m_make(false);
                RuleGenerate(without.m_pYear->rok, host.get(), nSeed);
                bBroken = without.m_measure(CollectPlacedCards(without.m_pYear->rok)) > 0;
            }
        }
        EXPECT_TRUE(bBroken)
            << "without the rule no timetable broke it: the checker would not catch a rule that does nothing";
    }
}

// --- the checker on placements written by hand ------------------------------------------------------------

struct RuleCheckerFixture : ::testing::Test {
    TinyYear y;
    CHodina* math = y.rok.m_lstHodiny.GetAt(0);  // 1A, Novak, two cards
    CHodina* art = y.rok.m_lstHodiny.GetAt(1);   // 2A, Horak, one card

    static SPlacedCard At(const CHodina* pHodina, int nDay, int nPeriod) {
        SPlacedCard card;
        card.m_pHodina = pHodina;
        card.m_nDay = nDay;
        card.m_nPeriod = nPeriod;
        return card;
    }
};

TEST_F(RuleCheckerFixture, TeacherGapsAndSubjectsPerDay) {
    CHodina* pMore = y.AddLesson(y.s2, {y.t1}, {y.c1->GetEntireSkupina()}, 1);
    struct SCase {
        const char* m_pszWhat;
        SPlacedCards m_cards;
        int m_nGaps;
        int m_nMathPerDay;
    };
    const std::vector<SCase> cases = {
        {"in a row", {At(math, 0, 1), At(math, 0, 2), At(pMore, 0, 3)}, 0, 2},
        {"one free period", {At(math, 0, 1), At(pMore, 0, 3)}, 1, 1},
        {"two free periods, other days apart", {At(math, 0, 1), At(pMore, 0, 4), At(math, 1, 6)}, 2, 1},
        {"other teachers do not count", {At(math, 0, 1), At(art, 0, 3)}, 0, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.m_pszWhat);
        EXPECT_EQ(TeacherMaxGapsInADay(c.m_cards, y.t1), c.m_nGaps);
        EXPECT_EQ(SubjectMaxPeriodsInADay(c.m_cards, y.c1, y.s1), c.m_nMathPerDay);
    }
}

TEST_F(RuleCheckerFixture, SameTimeFirstOfDayFollowingAndCapacity) {
    CHodina* pArt1 = y.AddLesson(y.s2, {y.t2}, {y.c1->GetEntireSkupina()}, 1);
    EXPECT_EQ(SubjectsApart({At(math, 0, 2), At(art, 0, 2)}, y.s1, y.s2), 0);
    EXPECT_EQ(SubjectsApart({At(math, 0, 2), At(math, 1, 2), At(art, 0, 2)}, y.s1, y.s2), 1);
    EXPECT_EQ(SubjectsApart({At(math, 0, 2), At(art, 0, 3)}, y.s1, y.s2), 2);

    EXPECT_EQ(SubjectNotFirstOfDay({At(math, 0, 1), At(pArt1, 0, 2)}, y.c1, y.s1), 0);
    EXPECT_EQ(SubjectNotFirstOfDay({At(math, 0, 3), At(pArt1, 0, 2), At(math, 1, 5)}, y.c1, y.s1), 1);
    EXPECT_EQ(SubjectNotFirstOfDay({At(math, 0, 3), At(art, 0, 1)}, y.c1, y.s1), 0) << "2A's card is not 1A's day";

    EXPECT_EQ(SubjectsFollowing({At(math, 0, 1), At(math, 0, 2)}, y.c1, {y.s1}), 1);
    EXPECT_EQ(SubjectsFollowing({At(math, 0, 1), At(math, 0, 3)}, y.c1, {y.s1}), 0);
    EXPECT_EQ(SubjectsFollowing({At(math, 0, 1), At(pArt1, 0, 2)}, y.c1, {y.s1, y.s2}), 1);

    y.c1->GetEntireSkupina()->m_nZiakCount = 25;
    auto* pSmall = new CUcebna;
    pSmall->m_nCapacity = 20;
    y.rok.AddUcebna(pSmall);
    y.room->m_nCapacity = 30;
    SPlacedCard inSmall = At(math, 0, 1);
    inSmall.m_rooms = {pSmall};
    SPlacedCard inBig = At(math, 1, 1);
    inBig.m_rooms = {y.room};
    EXPECT_EQ(CapacityShortfall({inBig}), 0);
    EXPECT_EQ(CapacityShortfall({inBig, inSmall}), 5);
    inSmall.m_rooms = {pSmall, pSmall};
    EXPECT_EQ(CapacityShortfall({inSmall}), 0) << "two slots seat 40";
}

TEST_F(RuleCheckerFixture, ReadsTheYearsPlacedCards) {
    auto* pKarta = static_cast<CKarta*>(math->m_lstKarty.GetAt(1));
    ASSERT_TRUE(PlaceKarta(pKarta, 1 << 2, 3, 1, 1));
    const SPlacedCards cards = CollectPlacedCards(y.rok);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].m_pHodina, math);
    EXPECT_EQ(cards[0].m_nDay, 2);
    EXPECT_EQ(cards[0].m_nPeriod, 3);
    EXPECT_EQ(CountUnplacedCards(y.rok), 2);
}

}  // namespace
