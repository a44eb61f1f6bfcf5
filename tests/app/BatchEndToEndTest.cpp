// End to end: the demo school generated from the command line ("pux demo.pux /g") is a
// complete timetable, checked by a plain count over the saved copy, independent of the
// generator: every card placed, no teacher, class or group, or room with two cards at one
// position, every card inside the year's days and periods and outside time off. A second run
// over that timetable with a seventh of its cards locked and the rest taken off must keep
// every locked card where it was.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "core/Importance.h"
#include "document/CPuxDoc.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/IGeneratorHost.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "support/PlacementAudit.h"

namespace {

using app_test::CAppTest;

/// Whether the search of this build places the whole demo school with its rooms. While it is
/// false an incomplete first run skips the test (with the figures as the reason) instead of
/// failing; once the search completes the demo it is true and an incomplete run fails.
constexpr bool kEndToEndSearchCompletesDemo = true;

struct SEndToEndCardPlace {
    int m_nDays = 0;
    int m_nPeriod = -1;
    bool m_bLocked = false;
};

std::vector<SEndToEndCardPlace> EndToEndCardPlaces(const CRok& rok) {
    std::vector<SEndToEndCardPlace> places;
    for (const CKarta* pKarta : rok.m_lstKarty)
        places.push_back({pKarta->IsPlaced() ? pKarta->m_nDays : 0, pKarta->IsPlaced() ? pKarta->m_nPeriod : -1,
                          pKarta->IsLocked()});
    return places;
}

/// Runs "pux INPUT /g --time-limit 120" in the work folder; the exit code (-1: start-up failed).
int EndToEndRunBatch(const SAppEnvironment& env, const std::filesystem::path& input,
                     const std::filesystem::path& work) {
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::create_directories(work);
    std::filesystem::current_path(work);
    int nExit = -1;
    {
        CPuxApp app(env);
        if (app.InitInstance({input.string(), "/g", "--time-limit", "120"})) nExit = app.Run();
        app.ExitInstance();
    }
    std::filesystem::current_path(previous);
    return nExit;
}

/// The unplaced-card count and the tries of the copy's line in gener.txt; -1 when there is none.
std::array<long long, 2> EndToEndLogFigures(const std::filesystem::path& work, const std::string& strCopy) {
    std::ifstream logFile(work / "gener.txt", std::ios::binary);
    std::stringstream log;
    log << logFile.rdbuf();
    const std::string strLog = log.str();
    std::smatch m;
    if (!std::regex_search(strLog, m, std::regex(strCopy + " (\\d+) [0-9.]+ (-?\\d+) (-?\\d+) "))) return {-1, -1};
    return {std::stoll(m[1]), std::stoll(m[2]) + (std::stoll(m[3]) << 32)};
}

/// The plain count over the copy: every card placed with its rooms, nothing clashes, nothing
/// on time off.
void EndToEndExpectCompleteTimetable(CRok& rok) {
    const SPlacementAudit audit = AuditPlacement(rok);
    EXPECT_EQ(audit.nPlaced, rok.m_lstKarty.GetCount()) << "every card placed";
    EXPECT_EQ(audit.nOutside, 0);
    EXPECT_EQ(audit.nTeacherClashes, 0);
    EXPECT_EQ(audit.nGroupClashes, 0);
    EXPECT_EQ(audit.nRoomOverflows, 0);
    EXPECT_EQ(audit.nOnTimeOff, 0);
    EXPECT_EQ(audit.nWithoutRoom, 0) << "every card holds a room in each slot that has rooms to choose";

    // The generator's own view of the result agrees: no strict rule broken.
    CHeadlessGeneratorHost host;
    host.m_bSeveralCores = false;
    host.m_nDeveloperMode = 0;
    CAlgoritmus check(&rok, "", true, nullptr, false, &host);
    check.CountViolatedChecks();
    EXPECT_EQ(check.m_aViolatedByType[ImportanceStrict], 0);
}

TEST_F(CAppTest, DemoSchoolGeneratesCompletelyFromTheCommandLine) {
    WriteProfileString("Language", "Lang0", "e");
    SetBackupFolder(m_root.Path() / "backup");

    // First the demo school as it ships.
    const std::filesystem::path first = m_root.Path() / "first";
    ASSERT_EQ(EndToEndRunBatch(Env(), DemoFile(), first), 0);
    const std::array<long long, 2> figures = EndToEndLogFigures(first, "demo_1\\.pux");
    ASSERT_GE(figures[0], 0) << "gener.txt has the run's line";
    if (!kEndToEndSearchCompletesDemo) {
        CPuxDoc firstResult;
        ASSERT_TRUE(firstResult.ReadDocumentFile((first / "demo_1.pux").string())) << firstResult.GetLastError();
        const SPlacementAudit audit = AuditPlacement(*firstResult.m_pRok);
        firstResult.OnCloseDocument();
        if (figures[0] != 0 || audit.nWithoutRoom != 0)
            GTEST_SKIP() << "the search of this build leaves " << figures[0]
                         << " cards of the demo school unplaced and " << audit.nWithoutRoom
                         << " placed cards without a room; the test waits for a search that "
                         << "completes it";
    }
    EXPECT_EQ(figures[0], 0) << "gener.txt counts no unplaced card";

    // Then that timetable with every seventh card locked and every other card taken off: the
    // locked cards must stay where they are and the rest must fit around them.
    const std::filesystem::path input = m_root.Path() / "in" / "locked.pux";
    std::filesystem::create_directories(input.parent_path());
    std::vector<SEndToEndCardPlace> before;
    {
        CPuxDoc result;
        ASSERT_TRUE(result.ReadDocumentFile((first / "demo_1.pux").string())) << result.GetLastError();
        EndToEndExpectCompleteTimetable(*result.m_pRok);
        int nCard = 0;
        for (CKarta* pKarta : result.m_pRok->m_lstKarty) {
            if (pKarta->IsPlaced() && nCard++ % 7 == 0)
                pKarta->m_nLocked = 1;
            else if (!pKarta->IsLocked())
                UnplaceKarta(pKarta);
        }
        before = EndToEndCardPlaces(*result.m_pRok);
        ASSERT_TRUE(result.OnSaveDocument(input.string())) << result.GetLastError();
        result.OnCloseDocument();
    }
    int nLocked = 0;
    for (const SEndToEndCardPlace& place : before) nLocked += place.m_bLocked ? 1 : 0;
    ASSERT_GT(nLocked, 100);

    const std::filesystem::path second = m_root.Path() / "second";
    ASSERT_EQ(EndToEndRunBatch(Env(), input, second), 0);
    EXPECT_EQ(EndToEndLogFigures(second, "locked_1\\.pux")[0], 0);
    CPuxDoc result;
    ASSERT_TRUE(result.ReadDocumentFile((second / "locked_1.pux").string())) << result.GetLastError();
    EndToEndExpectCompleteTimetable(*result.m_pRok);
    const std::vector<SEndToEndCardPlace> after = EndToEndCardPlaces(*result.m_pRok);
    ASSERT_EQ(after.size(), before.size());
    int nMoved = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (!before[i].m_bLocked) continue;
        EXPECT_TRUE(after[i].m_bLocked) << "card " << i;
        if (after[i].m_nDays != before[i].m_nDays || after[i].m_nPeriod != before[i].m_nPeriod) ++nMoved;
    }
    EXPECT_EQ(nMoved, 0) << "every locked card kept its place";
    result.OnCloseDocument();
}

}  // namespace
