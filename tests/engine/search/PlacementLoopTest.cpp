// The placement loop: its limits (time, failures), the end optimisation it runs or skips,
// the relaxed retries that must end, and the progress figures.

#include <gtest/gtest.h>

#include <string>

#include "../../support/PlacementAudit.h"
#include "RunTestYear.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CParameter.h"
#include "engine/search/CPriebeznyProblem.h"
#include "lessons/CHodina.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_run_test::CScopedFolder;
using pux_run_test::PlacedCards;
using pux_run_test::RunTestYear;

const char* const kEndOptimisationNote = "p_TriesOptimalizujNaKonci2=";

TEST(PlacementLoop, StopTimeZeroStopsWithoutEndOptimisation) {
    // The limits are looked at between the steps after a direct placement failed: one try per
    // search makes it fail early.
    RunTestYear year(40);
    auto host = MakeQuietHost();
    CAlgoritmus alg(&year.rok, "stoptime=0 t0=1 t2=1", false, nullptr, false, host.get());
    EXPECT_FALSE(alg.RunAll());
    EXPECT_TRUE(alg.m_bStoppedByLimit);
    EXPECT_EQ(alg.m_strDeveloperLog.find(kEndOptimisationNote), std::string::npos);
    EXPECT_LT(PlacedCards(year.rok), year.rok.m_lstKarty.GetCount());
    EXPECT_LT(alg.m_nDepth, alg.m_lstSearchOrder.GetCount()) << "the depth stays at the first unit not handled";

    // The same year without the limit runs the end optimisation.
    RunTestYear full(40);
    CAlgoritmus whole(&full.rok, "", false, nullptr, false, host.get());
    EXPECT_TRUE(whole.RunAll());
    EXPECT_FALSE(whole.m_bStoppedByLimit);
    EXPECT_NE(whole.m_strDeveloperLog.find(kEndOptimisationNote), std::string::npos);
}

TEST(PlacementLoop, DumpFailStopsAtTheFirstLargerBudgetFailure) {
    // With one try per search the larger-budget placement fails early; without the limit the
    // loop goes on with kick-out steps.
    RunTestYear year(40);
    auto host = MakeQuietHost();
    CAlgoritmus alg(&year.rok, "dumpfail=1 t0=1 t2=1", false, nullptr, false, host.get());
    EXPECT_FALSE(alg.RunAll());
    EXPECT_TRUE(alg.m_bStoppedByLimit);
    EXPECT_EQ(alg.m_nKickOutSteps, 0);
    EXPECT_EQ(alg.dumpfail, 0);
    EXPECT_EQ(alg.m_strDeveloperLog.find(kEndOptimisationNote), std::string::npos);
    EXPECT_EQ(AuditPlacement(year.rok).nTeacherClashes, 0);

    RunTestYear other(40);
    CAlgoritmus goesOn(&other.rok, "t0=1 t2=1", false, nullptr, false, host.get());
    EXPECT_TRUE(goesOn.RunAll());
    EXPECT_GT(goesOn.m_nKickOutSteps, 0);
}

TEST(PlacementLoop, ImpossibleUnitsAreGivenUpEvenWithRelaxedRetries) {
    // Class 1A has 44 cards for 40 positions. The relaxed retries grow a unit's kick-out count
    // until its ratio passes 1, also when half the kick-out size is 0; without a total budget
    // there is no retry at all.
    struct Case {
        const char* pParameters;
    } cases[] = {
        {"t0=1 t2=20 m_nengine_max_vykop_celkom=10"},
        {"t0=1 t2=20 m_bengine_zlava_enabled=1 maxk=1 m_nengine_max_vykop_celkom=10"},
        {"t0=1 t2=20 m_bengine_zlava_enabled=1 m_nengine_max_vykop_celkom=0"},
        {"t0=1 t2=20 m_bengine_zlava_enabled=1 m_nengine_mrtvost=2 m_nengine_max_vykop_celkom=10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pParameters);
        RunTestYear year(40);
        year.AddLesson(year.s1, {year.t5}, {year.c1->GetEntireSkupina()}, 4);
        auto host = MakeQuietHost();
        CAlgoritmus alg(&year.rok, c.pParameters, false, nullptr, false, host.get());
        EXPECT_FALSE(alg.RunAll());
        const SPlacementAudit audit = AuditPlacement(year.rok);
        EXPECT_EQ(audit.nTeacherClashes + audit.nGroupClashes + audit.nOnTimeOff + audit.nOutside, 0);
        EXPECT_GE(alg.m_nUnplaced, 4);
        EXPECT_EQ(alg.m_nUnplaced, year.rok.m_lstKarty.GetCount() - audit.nPlaced);
        EXPECT_EQ(alg.m_nReportedUnplaced, alg.m_nUnplaced);
        EXPECT_EQ(alg.m_nRelaxLevel, 0);
    }
}

TEST(PlacementLoop, AbortEndsThePassAndStillWritesBack) {
    RunTestYear year(30);
    auto host = MakeQuietHost();
    CAlgoritmus alg(&year.rok, "", false, nullptr, false, host.get());
    alg.m_bAbort = true;
    EXPECT_FALSE(alg.RunAll());
    EXPECT_EQ(alg.m_strDeveloperLog.find(kEndOptimisationNote), std::string::npos);
    EXPECT_EQ(PlacedCards(year.rok), 0) << "the emptied timetable is written back";
    EXPECT_EQ(alg.m_nReportedUnplaced, alg.m_lstSearchOrder.GetCount());
}

TEST(PlacementLoop, LargerBudgetCapFixedOrLearnt) {
    // The learnt cap ("t2cap=-1") weighs the tries a cap would have saved on the uncapped
    // larger-budget placements seen against the placements it would have lost, each priced at
    // what a kick-out step has cost the pass (its tries over its steps), and takes the smallest
    // cap of its ladder that pays.
    struct Case {
        const char* pWhat;
        int nFailTries, nPlacedTries;  ///< six samples of each
        std::size_t nSamples;          ///< of those, the first so many
        int nPassTries, nKicks;
        int nExpected;
    } cases[] = {
        {"fewer than twelve seen: the warm-up's cap", 600, 50, 11, 10000, 10, 300},
        {"quick successes: the smallest cap loses none", 600, 50, 12, 10000, 10, 100},
        {"successes that come late cost more than the cap saves", 600, 500, 12, 10000, 10, 0},
        {"cheap kick-out steps: then they pay", 600, 500, 12, 3000, 10, 100},
        {"a cap above the successes", 600, 120, 12, 10000, 10, 150},
        {"no kick-out step yet: the pass's tries price a lost one", 600, 500, 12, 10000, 0, 0},
    };
    RunTestYear year(8);
    auto host = MakeQuietHost();
    CAlgoritmus alg(&year.rok, "t2=1500", false, nullptr, false, host.get());
    EXPECT_EQ(alg.m_nengine_t2cap, -1) << "the learnt cap by default";
    EXPECT_EQ(alg.m_nengine_capunits, 700);
    EXPECT_EQ(alg.m_nengine_capwarm, 300);
    // The learnt cap works only in a pass of at most "capunits" units: a run leaves its units in
    // the order, so the limit can be set on either side of their number.
    ASSERT_TRUE(alg.RunAll());
    const int nUnits = alg.m_lstSearchOrder.GetCount();
    ASSERT_GT(nUnits, 0);
    const auto learn = [&alg](const Case& c) {
        alg.ResetCapLearning();
        for (std::size_t i = 0; i < c.nSamples; ++i)
            alg.m_CapSamples.emplace_back(i % 2 ? c.nPlacedTries : c.nFailTries, i % 2 == 1);
        alg.m_nTries = alg.m_nCapStartTries + c.nPassTries;
        alg.m_nKickOutSteps = alg.m_nCapStartKicks + c.nKicks;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pWhat);
        learn(c);
        EXPECT_EQ(alg.LargerBudgetCap(), c.nExpected);
    }
    // Every eighth placement runs uncapped, so that the learning goes on.
    learn(cases[4]);
    alg.m_nCapSearches = 7;
    EXPECT_EQ(alg.LargerBudgetCap(), 0);
    EXPECT_EQ(alg.LargerBudgetCap(), 150);
    // No cap of the ladder lies below a budget of 100.
    alg.m_nEngine_t2 = 100;
    EXPECT_EQ(alg.LargerBudgetCap(), 0);
    // A fixed cap; 0 none; a pass that has widened its budgets caps nothing.
    alg.m_nengine_t2cap = 200;
    EXPECT_EQ(alg.LargerBudgetCap(), 200);
    alg.m_nengine_t2cap = 0;
    EXPECT_EQ(alg.LargerBudgetCap(), 0);
    alg.m_nEngine_t2 = 1500;
    learn(cases[4]);
    alg.m_nCapSearches = 0;
    alg.m_bPassWidened = true;
    EXPECT_EQ(alg.LargerBudgetCap(), 0);
    alg.m_nengine_t2cap = 200;
    EXPECT_EQ(alg.LargerBudgetCap(), 0);
    // Over "capunits" units the pass learns nothing and, without "bigcap", caps nothing; a fixed
    // cap still holds.
    alg.m_bPassWidened = false;
    alg.m_nengine_t2cap = -1;
    alg.m_nengine_bigcap = 0;
    for (const auto& [nLimit, nExpected] : {std::pair{nUnits, 150}, {nUnits - 1, 0}, {-1, 150}}) {
        SCOPED_TRACE(nLimit);
        alg.m_nengine_capunits = nLimit;
        learn(cases[4]);
        alg.m_nCapSearches = 0;
        EXPECT_EQ(alg.LargerBudgetCap(), nExpected);
    }
    alg.m_nengine_capunits = nUnits - 1;
    alg.m_nengine_t2cap = 200;
    EXPECT_EQ(alg.LargerBudgetCap(), 200);
    // "bigcap" caps a pass over "capunits" units at its fixed number (none at or above the budget);
    // a pass within "capunits" learns as before, and a widened pass caps nothing (here without
    // "midcap", below).
    alg.m_nengine_t2cap = -1;
    alg.m_nengine_bigcap = 400;
    alg.m_nengine_midcap = 0;
    for (const auto& [nLimit, nT2, nExpected] :
         {std::tuple{nUnits - 1, 1500, 400}, {nUnits - 1, 400, 0}, {nUnits, 1500, 150}}) {
        SCOPED_TRACE(nT2);
        alg.m_nengine_capunits = nLimit;
        alg.m_nEngine_t2 = nT2;
        learn(cases[4]);
        alg.m_nCapSearches = 0;
        EXPECT_EQ(alg.LargerBudgetCap(), nExpected);
    }
    alg.m_nengine_capunits = nUnits - 1;
    alg.m_nEngine_t2 = 1500;
    alg.m_bPassWidened = true;
    EXPECT_EQ(alg.LargerBudgetCap(), 0);
    // "midcap": such a pass takes the lower cap unless its placements capped at "bigcap" say it
    // does not pay (the learnt cap's rule over the two caps); every eighth placement runs at
    // "bigcap" and is a sample, and until twelve are seen the pass takes the lower cap.
    alg.m_bPassWidened = false;
    struct MidCase {
        const char* pWhat;
        int nFailTries, nPlacedTries;
        std::size_t nSamples;
        int nPassTries, nKicks, nMidcap, nExpected;
    } midCases[] = {
        {"fewer than twelve samples: midcap while it learns", 400, 300, 11, 10000, 10, 200, 200},
        {"failures at bigcap, quick successes: midcap", 400, 50, 12, 10000, 10, 200, 200},
        {"successes between the caps cost more than it saves", 400, 300, 12, 10000, 10, 200, 400},
        {"cheap kick-out steps pay for them", 400, 300, 12, 1000, 10, 200, 200},
        {"midcap off", 400, 50, 12, 10000, 10, 0, 400},
        {"midcap not below bigcap", 400, 50, 12, 10000, 10, 400, 400},
    };
    for (const MidCase& c : midCases) {
        SCOPED_TRACE(c.pWhat);
        alg.m_nengine_midcap = c.nMidcap;
        learn(Case{c.pWhat, c.nFailTries, c.nPlacedTries, c.nSamples, c.nPassTries, c.nKicks, 0});
        EXPECT_EQ(alg.LargerBudgetCap(), c.nExpected);
        EXPECT_FALSE(alg.m_bCapSample);
    }
    alg.m_nengine_midcap = 200;
    // The tries before the pass's first kick-out step price no step: from there the steps above
    // cost 100 tries each, and the late successes are worth losing.
    learn(Case{"", 400, 300, 12, 10000, 10, 0});
    alg.m_nCapFirstKickTries = alg.m_nCapStartTries + 9000;
    EXPECT_EQ(alg.LargerBudgetCap(), 200);
    learn(Case{"", 400, 300, 12, 10000, 10, 0});
    alg.m_nCapSearches = 7;
    EXPECT_EQ(alg.LargerBudgetCap(), 400) << "every eighth placement teaches";
    EXPECT_TRUE(alg.m_bCapSample);
    EXPECT_EQ(alg.LargerBudgetCap(), 400);
    EXPECT_FALSE(alg.m_bCapSample);
    // "capwarm" caps a learning pass's placements before its twelve samples, and only those;
    // "capceiling" caps what the learning would run uncapped (before the twelve samples without
    // "capwarm", every eighth placement, no cap paying), the learnt cap lying below it. A cap at
    // or above the budget is none.
    alg.m_bPassWidened = false;
    alg.m_nengine_capunits = 700;
    struct CeilingCase {
        const char* pWhat;
        int nWarm, nCeiling, nT2;
        std::size_t nCase, nSearches;
        int nExpected;
    } ceilings[] = {
        {"the warm-up without a cap", 0, 0, 1500, 0, 0, 0},
        {"the warm-up's own cap", 200, 0, 1500, 0, 0, 200},
        {"the warm-up's cap at the budget is none", 1500, 0, 1500, 0, 0, 0},
        {"after the warm-up: every eighth placement uncapped", 200, 0, 1500, 4, 7, 0},
        {"after the warm-up: no cap of the ladder pays", 200, 0, 1500, 2, 0, 0},
        {"the warm-up at the ceiling", 0, 300, 1500, 0, 0, 300},
        {"the warm-up's cap before the ceiling", 200, 300, 1500, 0, 0, 200},
        {"every eighth placement at the ceiling", 0, 300, 1500, 4, 7, 300},
        {"no cap of the ladder pays: the ceiling", 0, 300, 1500, 2, 0, 300},
        {"a learnt cap below the ceiling", 0, 300, 1500, 4, 0, 150},
        {"never above the ceiling", 0, 150, 1500, 4, 0, 150},
        {"a ceiling at the budget is none", 0, 1500, 1500, 2, 0, 0},
    };
    for (const CeilingCase& c : ceilings) {
        SCOPED_TRACE(c.pWhat);
        alg.m_nengine_capwarm = c.nWarm;
        alg.m_nengine_capceiling = c.nCeiling;
        alg.m_nEngine_t2 = c.nT2;
        learn(cases[c.nCase]);
        alg.m_nCapSearches = static_cast<int>(c.nSearches);
        EXPECT_EQ(alg.LargerBudgetCap(), c.nExpected);
    }
    // "capmin": the ladder's lowest caps below it are left out; 50 may be learnt where it pays.
    alg.m_nengine_capwarm = 300;
    alg.m_nengine_capceiling = 0;
    alg.m_nEngine_t2 = 1500;
    for (const auto& [nMin, nExpected] : {std::pair{100, 100}, {50, 50}, {200, 200}}) {
        SCOPED_TRACE(nMin);
        alg.m_nengine_capmin = nMin;
        learn(cases[1]);
        alg.m_nCapSearches = 0;
        EXPECT_EQ(alg.LargerBudgetCap(), nExpected);
    }
    alg.m_nengine_capmin = 100;
    // A widened pass still caps nothing.
    alg.m_nengine_capceiling = 300;
    alg.m_bPassWidened = true;
    EXPECT_EQ(alg.LargerBudgetCap(), 0);
}

TEST(PlacementLoop, EarlyCapsOnlyWhereTheCapsAreTheDefaultsAndUntilTheirSteps) {
    // "earlycap": a pass of at most "earlyunits" units, with "t2cap" and "t0cap" as by default,
    // caps its placements at "earlyt0cap" and "earlyt2cap" for its first so many kick-out steps.
    RunTestYear year(8);
    auto host = MakeQuietHost();
    CAlgoritmus alg(&year.rok, "t2=1500 earlycap=10 earlyt0cap=40 earlyt2cap=50", false, nullptr, false, host.get());
    ASSERT_TRUE(alg.RunAll());
    EXPECT_EQ(alg.m_nEarlyCapStepsLeft, 0) << "the early caps end with the placement loop";
    const int nUnits = alg.m_lstSearchOrder.GetCount();
    ASSERT_GT(nUnits, 1);
    struct Case {
        const char* pWhat;
        int nEarly, nT2cap, nT0cap, nEarlyUnits;
        bool bExpected;
    } cases[] = {
        {"the defaults", 10, -1, 0, 700, true},
        {"off", 0, -1, 0, 700, false},
        {"a fixed larger-budget cap", 10, 200, 0, 700, false},
        {"no larger-budget cap", 10, 0, 0, 700, false},
        {"a direct placements' cap", 10, -1, 30, 700, false},
        {"a pass over earlyunits units", 10, -1, 0, nUnits - 1, false},
        {"earlyunits at the pass's units", 10, -1, 0, nUnits, true},
        {"earlyunits below 0: any pass", 10, -1, 0, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pWhat);
        alg.m_nengine_earlycap = c.nEarly;
        alg.m_nengine_t2cap = c.nT2cap;
        alg.m_nengine_t0cap = c.nT0cap;
        alg.m_nengine_earlyunits = c.nEarlyUnits;
        EXPECT_EQ(alg.EarlyCapsAllowed(), c.bExpected);
    }
    // While steps are left the larger-budget placements take the early cap (none at or above
    // the budget) and no sample; a widened pass caps nothing; then the learning's warm-up.
    alg.m_nengine_earlycap = 10;
    alg.m_nengine_t2cap = -1;
    alg.m_nengine_t0cap = 0;
    alg.m_nengine_earlyunits = 700;
    alg.ResetCapLearning();
    alg.m_nEarlyCapStepsLeft = 3;
    EXPECT_EQ(alg.LargerBudgetCap(), 50);
    EXPECT_FALSE(alg.m_bCapSample);
    EXPECT_EQ(alg.m_nCapSearches, 0);
    alg.m_nEngine_t2 = 50;
    EXPECT_EQ(alg.LargerBudgetCap(), 0);
    alg.m_nEngine_t2 = 1500;
    alg.m_bPassWidened = true;
    EXPECT_EQ(alg.LargerBudgetCap(), 0);
    alg.m_bPassWidened = false;
    alg.m_nEarlyCapStepsLeft = 0;
    EXPECT_EQ(alg.LargerBudgetCap(), 300);
    EXPECT_TRUE(alg.m_bCapSample);
    // Widening ends them.
    alg.m_nEarlyCapStepsLeft = 3;
    alg.WidenPassBudgets();
    EXPECT_EQ(alg.m_nEarlyCapStepsLeft, 0);
}

TEST(PlacementLoop, BigPassLearnsACapBelowBigcap) {
    // "bigcaplearn": a pass over "capunits" units weighs its placements capped at "bigcap" as the
    // learnt cap of the smaller passes does its uncapped ones, a kick-out step priced at
    // bigcaplearn per cent of its tries, and takes the smallest cap of 150-300 that pays.
    struct Case {
        const char* pWhat;
        int nLearn;
        int nPlacedTries;        ///< six successes; six failures ran into the cap (401 tries)
        std::size_t nSamples;    ///< of those, the first so many
        int nPassTries;          ///< over 10 kick-out steps
        int nExpected;
    } cases[] = {
        {"off: the fixed cap", 0, 120, 12, 10000, 400},
        {"fewer than twelve seen: the fixed cap", 100, 120, 11, 10000, 400},
        {"quick successes: the smallest cap loses none", 100, 120, 12, 10000, 150},
        {"a cap above the successes", 100, 220, 12, 10000, 250},
        {"late successes cost more than any smaller cap saves", 100, 350, 12, 10000, 400},
        {"cheap kick-out steps: then they pay", 100, 350, 12, 2000, 150},
        {"the same steps priced at three times their tries", 300, 350, 12, 2000, 400},
    };
    RunTestYear year(8);
    auto host = MakeQuietHost();
    CAlgoritmus alg(&year.rok, "t2=1500", false, nullptr, false, host.get());
    ASSERT_TRUE(alg.RunAll());
    const int nUnits = alg.m_lstSearchOrder.GetCount();
    ASSERT_GT(nUnits, 1);
    alg.m_nengine_capunits = nUnits - 1;
    EXPECT_EQ(alg.m_nengine_bigcap, 400);
    alg.m_nengine_midcap = 0;  // off, the fixed cap is "bigcap" itself
    const auto learn = [&alg](const Case& c) {
        alg.m_nengine_bigcaplearn = c.nLearn;
        alg.ResetCapLearning();
        for (std::size_t i = 0; i < c.nSamples; ++i)
            alg.m_CapSamples.emplace_back(i % 2 ? c.nPlacedTries : 401, i % 2 == 1);
        alg.m_nTries = alg.m_nCapStartTries + c.nPassTries;
        alg.m_nKickOutSteps = alg.m_nCapStartKicks + 10;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pWhat);
        learn(c);
        EXPECT_EQ(alg.LargerBudgetCap(), c.nExpected);
    }
    // Every fourth placement runs at "bigcap", so that the learning goes on.
    learn(cases[2]);
    alg.m_nCapSearches = 3;
    EXPECT_EQ(alg.LargerBudgetCap(), 400);
    EXPECT_EQ(alg.LargerBudgetCap(), 150);
    // No cap below a "bigcap" of 200 but 150; a widened pass caps nothing.
    alg.m_nengine_bigcap = 200;
    learn(cases[3]);
    EXPECT_EQ(alg.LargerBudgetCap(), 200);
    alg.m_bPassWidened = true;
    EXPECT_EQ(alg.LargerBudgetCap(), 0);
}

TEST(PlacementLoop, KeptValueIsTakenOnlyWhereItBreaksNothing) {
    // "keepvalue": a unit a kick-out step took off goes back to its old value when that value
    // breaks nothing, and is left to its search otherwise; the kept value is used once.
    RunTestYear year(40);
    auto host = MakeQuietHost();
    CAlgoritmus alg(&year.rok, "keepvalue=1", false, nullptr, false, host.get());
    ASSERT_TRUE(alg.RunAll());
    // Two placed position units of the same full class: every period of 1A is taken, so the
    // other one's value is a clash.
    CPriebeznyProblem* pFirst = nullptr;
    CPriebeznyProblem* pSecond = nullptr;
    for (CObject* p : alg.m_lstSearchOrder) {
        auto* pUnit = static_cast<CPriebeznyProblem*>(p);
        auto* pHelper = DynamicDowncast<CKartaHelper>(pUnit->m_pParameter->GetHelper());
        if (pUnit->m_pParameter->m_nTyp != ParameterTypeKartaPozicia || !pHelper ||
            !pHelper->m_pKarta->m_pHodina->m_lstSkupiny.Contains(year.c1->GetEntireSkupina()))
            continue;
        (pFirst ? pSecond : pFirst) = pUnit;
        if (pSecond) break;
    }
    ASSERT_TRUE(pFirst && pSecond);
    const int nOwn = pFirst->m_pParameter->GetValue();
    const int nOther = pSecond->m_pParameter->GetValue();
    ASSERT_GE(nOwn, 0);
    ASSERT_NE(nOwn, nOther);
    struct Case {
        const char* pWhat;
        int nKept;
        bool bPlaced;
    } cases[] = {
        {"its own free value", nOwn, true},
        {"a value another card of the class holds", nOther, false},
        {"a value past the variable's values", pFirst->m_pParameter->GetValueCount(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pWhat);
        alg.TakeOffUnit(pFirst);
        pFirst->m_nKeptValue = c.nKept;
        EXPECT_EQ(alg.PlaceAtKeptValue(pFirst), c.bPlaced);
        EXPECT_EQ(pFirst->m_nKeptValue, -1);
        EXPECT_EQ(pFirst->m_pParameter->GetValue(), c.bPlaced ? c.nKept : -1);
        EXPECT_EQ(pFirst->m_pParameter->GetCheckNode()->m_bRequired != 0, c.bPlaced);
        EXPECT_TRUE(alg.m_lstKolizie.IsEmpty());
        if (!c.bPlaced) {
            EXPECT_EQ(pSecond->m_pParameter->GetValue(), nOther) << "the other card keeps its place";
            pFirst->m_pParameter->SetValue(nOwn);
            pFirst->SetRequired(true);
        }
    }
}

TEST(PlacementLoop, CappedPlacementsStillCompleteTheYear) {
    // Tiny caps cut nearly every search that needs tries; the kick-out steps carry the pass.
    for (const char* pParameters :
         {"t2cap=0", "t2cap=1", "t2cap=1 t0cap=1", "t2cap=-1 t0cap=2", "t2cap=1 keepvalue=1", "t2cap=1 keepvalue=2",
          "earlycap=100000 earlyt0cap=1 earlyt2cap=1", "earlycap=3 earlyt0cap=1 earlyt2cap=1 widenafter=2"}) {
        SCOPED_TRACE(pParameters);
        RunTestYear year(40);
        auto host = MakeQuietHost();
        CAlgoritmus alg(&year.rok, pParameters, false, nullptr, false, host.get());
        EXPECT_TRUE(alg.RunAll());
        const SPlacementAudit audit = AuditPlacement(year.rok);
        EXPECT_EQ(audit.nPlaced, year.rok.m_lstKarty.GetCount());
        EXPECT_EQ(audit.nTeacherClashes + audit.nGroupClashes + audit.nOnTimeOff + audit.nOutside, 0);
    }
}

}  // namespace
