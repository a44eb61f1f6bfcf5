// Placing a unit, the kick-out search tries the values of its variable by their random score
// parts and stops at the first that leaves no collision, when that value is sure to rank
// first; otherwise it ranks them all. Both ways must give the same timetable and the same
// tries: a differential run over the same school and seed, the placements read back from the
// cards themselves. Where the shortcut gives up, the ranking takes the trials it made.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/CFastObList.h"
#include "document/CPuxDoc.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/IGeneratorHost.h"
#include "engine/search/CBacktrack.h"
#include "DifferentialSearchSchool.h"
#include "fixtures/SchoolGenerator.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/FileUtil.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"

namespace {

using RankingShortcutPlace = pux_differential_test::CardPlace;

struct SRankingShortcutRun {
    std::vector<RankingShortcutPlace> places;
    std::int64_t nTries = 0;
    std::uint64_t nFoundAtOnce = 0;
    std::uint64_t nMemoTrials = 0;
};

SRankingShortcutRun RankingShortcutGenerate(CRok& rok, unsigned nSeed, bool bRankEveryMove,
                                            const std::string& strExtra = {}) {
    CHeadlessGeneratorHost host;
    host.m_bSeveralCores = false;
    host.m_nDeveloperMode = 0;
    std::string strText = "rndseed=" + std::to_string(nSeed);
    if (!strExtra.empty()) strText = strExtra + " " + strText;
    CAlgoritmus alg(&rok, strText, false, nullptr, false, &host);
    alg.BuildModel();
    alg.m_pBacktrack->m_bRankEveryMove = bRankEveryMove ? 1 : 0;
    CFastObList objects;
    objects.Add(&rok);
    alg.Run(objects, 0);
    SRankingShortcutRun run;
    run.nTries = alg.m_nTries;
    run.nFoundAtOnce = alg.m_pBacktrack->m_nStatFoundAtOnce;
    run.nMemoTrials = alg.m_pBacktrack->m_nStatMemoTrials;
    alg.ApplySolution();
    run.places = pux_differential_test::CardPlacesWithRooms(rok);
    return run;
}

int RankingShortcutPlaced(const SRankingShortcutRun& run) {
    int n = 0;
    for (const RankingShortcutPlace& place : run.places) n += std::get<0>(place) ? 1 : 0;
    return n;
}

/// The fixtures' school with a third of its sound timetable taken away, and, in the second
/// shape, every teacher held to 2-5 periods on each day he teaches, strictly.
std::unique_ptr<CRok> RankingShortcutSchool(bool bTeacherDays) {
    return pux_differential_test::DifferentialSearchSchool(bTeacherDays ? 2 : 0);
}

TEST(RankingShortcut, GivesTheTimetableOfAFullRankingOnTheFixturesSchool) {
    for (const bool bTeacherDays : {false, true})
        for (const unsigned nSeed : {3U, 8U}) {
            SCOPED_TRACE("teacher days " + std::to_string(bTeacherDays) + ", seed " + std::to_string(nSeed));
            const std::string strExtra = bTeacherDays ? "importance:CPodmUcitelMinMaxHodinDen=strict" : "";
            std::unique_ptr<CRok> pFull = RankingShortcutSchool(bTeacherDays);
            const SRankingShortcutRun full = RankingShortcutGenerate(*pFull, nSeed, true, strExtra);
            std::unique_ptr<CRok> pShort = RankingShortcutSchool(bTeacherDays);
            const SRankingShortcutRun shortcut = RankingShortcutGenerate(*pShort, nSeed, false, strExtra);
            EXPECT_GT(RankingShortcutPlaced(full), 0);
            EXPECT_EQ(full.nFoundAtOnce, 0U);
            EXPECT_GT(shortcut.nFoundAtOnce, 0U) << "the shortcut was never taken: the test shows nothing";
            EXPECT_GT(shortcut.nMemoTrials, 0U) << "no ranking took the shortcut's trials: the test shows nothing";
            EXPECT_EQ(shortcut.nTries, full.nTries);
            EXPECT_EQ(shortcut.places, full.places);
        }
}

TEST(RankingShortcut, GivesTheTimetableOfAFullRankingOnTheDemo) {
    const std::string path = (GetProgramDataFolder() / "demos" / "demo.pux").string();
    CPuxDoc full;
    ASSERT_TRUE(full.ReadDocumentFile(path)) << full.GetLastError();
    const SRankingShortcutRun fullRun = RankingShortcutGenerate(*full.m_pRok, 11, true);
    CPuxDoc shortcut;
    ASSERT_TRUE(shortcut.ReadDocumentFile(path)) << shortcut.GetLastError();
    const SRankingShortcutRun shortcutRun = RankingShortcutGenerate(*shortcut.m_pRok, 11, false);
    EXPECT_GT(shortcutRun.nFoundAtOnce, 0U);
    EXPECT_GT(shortcutRun.nMemoTrials, 0U);
    EXPECT_EQ(shortcutRun.nTries, fullRun.nTries);
    EXPECT_EQ(shortcutRun.places, fullRun.places);
    shortcut.OnCloseDocument();
    full.OnCloseDocument();
}

}  // namespace
