// The placement loop: its limits (time, failures), the end optimisation it runs or skips,
// the relaxed retries that must end, and the progress figures.

#include <gtest/gtest.h>

#include <string>

#include "../../support/PlacementAudit.h"
#include "RunTestYear.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/search/CPriebeznyProblem.h"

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

}  // namespace
