// A generation depends only on the document, its settings and the seed: generating another
// school in the same process before it, or reading the same file a second time (its records
// then lie at other addresses), gives the same placements. The placements are read back
// from the cards themselves (days, period and room names), not from the generator.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "../constraints/GenerateYear.h"
#include "RunTestYear.h"
#include "document/CPuxDoc.h"
#include "fixtures/SchoolGenerator.h"
#include "DifferentialSearchSchool.h"
#include "lessons/CKarta.h"
#include "platform/FileUtil.h"
#include "records/CUcebna.h"

namespace {

using RunIndependencePlace = pux_differential_test::CardPlace;

/// Every card's placed flag, days, period and room names, in card order.
std::vector<RunIndependencePlace> RunIndependencePlaces(CRok& rok) { return pux_differential_test::CardPlacesWithRooms(rok); }

/// The application's own engine text on one thread.
std::unique_ptr<CHeadlessGeneratorHost> RunIndependenceHost() {
    auto pHost = std::make_unique<CHeadlessGeneratorHost>();
    pHost->m_bSeveralCores = false;
    pHost->m_nDeveloperMode = 0;
    return pHost;
}

int RunIndependencePlaced(const std::vector<RunIndependencePlace>& places) {
    int n = 0;
    for (const RunIndependencePlace& place : places) n += std::get<0>(place) ? 1 : 0;
    return n;
}

/// The small year generated from the seed.
std::vector<RunIndependencePlace> RunIndependenceSmallYear(unsigned nSeed) {
    pux_run_test::RunTestYear year(36);
    auto pHost = RunIndependenceHost();
    pux_gen_test::GenerateYear(year.rok, pHost.get(), nSeed);
    return RunIndependencePlaces(year.rok);
}

/// The fixtures' school (a fifth of its sound timetable taken away) generated from the seed.
void RunIndependenceOtherSchool(unsigned nSeed) {
    SSchoolSize size;
    size.nClasses = 8;
    size.nTeachers = 16;
    size.nLessons = 160;
    size.nStudents = 0;
    size.bCompleteTimetable = true;
    std::unique_ptr<CRok> pRok = GenerateSchool(size);
    auto pHost = RunIndependenceHost();
    pux_gen_test::GenerateYear(*pRok, pHost.get(), nSeed);
}

TEST(RunIndependence, SmallYearGivesTheSamePlacementsAfterAnotherSchool) {
    const std::vector<RunIndependencePlace> first = RunIndependenceSmallYear(5);
    ASSERT_EQ(RunIndependencePlaced(first), static_cast<int>(first.size()));
    ASSERT_NE(RunIndependenceSmallYear(6), first) << "the seed decides the timetable";
    RunIndependenceOtherSchool(9);
    EXPECT_EQ(RunIndependenceSmallYear(5), first);
    RunIndependenceOtherSchool(5);
    RunIndependenceOtherSchool(9);
    EXPECT_EQ(RunIndependenceSmallYear(5), first);
}

TEST(RunIndependence, DemoReadTwiceGivesTheSamePlacementsWithAnotherSchoolBetween) {
    const std::string path = (GetProgramDataFolder() / "demos" / "demo.pux").string();
    auto pHost = RunIndependenceHost();
    // The first document stays open, so the second read puts its records at other addresses.
    CPuxDoc first;
    ASSERT_TRUE(first.ReadDocumentFile(path)) << first.GetLastError();
    pux_gen_test::GenerateYear(*first.m_pRok, pHost.get(), 11);
    const std::vector<RunIndependencePlace> firstPlaces = RunIndependencePlaces(*first.m_pRok);
    ASSERT_GT(RunIndependencePlaced(firstPlaces), 0);

    RunIndependenceSmallYear(3);
    RunIndependenceOtherSchool(7);

    CPuxDoc second;
    ASSERT_TRUE(second.ReadDocumentFile(path)) << second.GetLastError();
    ASSERT_NE(first.m_pRok, second.m_pRok);
    pux_gen_test::GenerateYear(*second.m_pRok, pHost.get(), 11);
    EXPECT_EQ(RunIndependencePlaces(*second.m_pRok), firstPlaces);
    second.OnCloseDocument();
    first.OnCloseDocument();
}

TEST(RunIndependence, AnEarlierModelOverTheSameDocumentChangesNothing) {
    const std::string path = (GetProgramDataFolder() / "demos" / "demo.pux").string();
    auto pHost = RunIndependenceHost();
    CPuxDoc fresh;
    ASSERT_TRUE(fresh.ReadDocumentFile(path)) << fresh.GetLastError();
    pux_gen_test::GenerateYear(*fresh.m_pRok, pHost.get(), 11);
    const std::vector<RunIndependencePlace> freshPlaces = RunIndependencePlaces(*fresh.m_pRok);

    // A model built over the document before (its year keeps what the model shared with it)
    // does not change the next generation.
    CPuxDoc used;
    ASSERT_TRUE(used.ReadDocumentFile(path)) << used.GetLastError();
    {
        CAlgoritmus earlier(used.m_pRok, "rndseed=3", false, nullptr, false, pHost.get());
        earlier.BuildModel();
    }
    pux_gen_test::GenerateYear(*used.m_pRok, pHost.get(), 11);
    EXPECT_EQ(RunIndependencePlaces(*used.m_pRok), freshPlaces);
    used.OnCloseDocument();
    fresh.OnCloseDocument();
}

}  // namespace
