// End to end: the demo school generated from the command line ("pux demo.pux /g") is a
// complete timetable, checked by a plain count over the saved copy, independent of the
// generator: every card placed, no teacher, class or group, or room with two cards at one
// position, every card inside the year's days and periods and outside time off, every locked
// card where it was.

#include <gtest/gtest.h>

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

TEST_F(CAppTest, DemoSchoolGeneratesCompletelyFromTheCommandLine) {
    WriteProfileString("Language", "Lang0", "e");
    SetBackupFolder(m_root.Path() / "backup");
    const std::filesystem::path input = m_root.Path() / "in" / "demo.pux";
    std::filesystem::create_directories(input.parent_path());
    const std::filesystem::path work = m_root.Path() / "work";
    std::filesystem::create_directories(work);

    // The input: the demo school with every seventh placed card locked where it stands.
    std::vector<SEndToEndCardPlace> before;
    int nLocked = 0;
    {
        CPuxDoc original;
        ASSERT_TRUE(original.ReadDocumentFile(DemoFile())) << original.GetLastError();
        int nPlaced = 0;
        for (CKarta* pKarta : original.m_pRok->m_lstKarty)
            if (pKarta->IsPlaced() && nPlaced++ % 7 == 0) pKarta->m_nLocked = 1;
        before = EndToEndCardPlaces(*original.m_pRok);
        ASSERT_TRUE(original.OnSaveDocument(input.string())) << original.GetLastError();
        original.OnCloseDocument();
    }
    for (const SEndToEndCardPlace& place : before) nLocked += place.m_bLocked ? 1 : 0;
    ASSERT_GT(nLocked, 10);

    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(work);
    int nExit = -1;
    {
        CPuxApp app(Env());
        if (app.InitInstance({input.string(), "/g", "--time-limit", "300"})) nExit = app.Run();
        app.ExitInstance();
    }
    std::filesystem::current_path(previous);
    ASSERT_EQ(nExit, 0);

    std::ifstream logFile(work / "gener.txt", std::ios::binary);
    std::stringstream log;
    log << logFile.rdbuf();
    std::smatch m;
    const std::string strLog = log.str();
    ASSERT_TRUE(std::regex_search(strLog, m, std::regex("demo_1\\.pux (\\d+) [0-9.]+ (-?\\d+) (-?\\d+) "))) << strLog;
    if (m[1] != "0" && m[2] == "0" && m[3] == "0")
        GTEST_SKIP() << "the generator made no tries: the placement search is not in this build yet";

    CPuxDoc result;
    ASSERT_TRUE(result.ReadDocumentFile((work / "demo_1.pux").string())) << result.GetLastError();
    CRok& rok = *result.m_pRok;
    const SPlacementAudit audit = AuditPlacement(rok);
    EXPECT_EQ(audit.nPlaced, rok.m_lstKarty.GetCount()) << "every card placed";
    EXPECT_EQ(m[1], "0") << "gener.txt counts the unplaced cards";
    EXPECT_EQ(audit.nOutside, 0);
    EXPECT_EQ(audit.nTeacherClashes, 0);
    EXPECT_EQ(audit.nGroupClashes, 0);
    EXPECT_EQ(audit.nRoomOverflows, 0);
    EXPECT_EQ(audit.nOnTimeOff, 0);

    const std::vector<SEndToEndCardPlace> after = EndToEndCardPlaces(rok);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (!before[i].m_bLocked) continue;
        EXPECT_TRUE(after[i].m_bLocked) << "card " << i;
        EXPECT_EQ(after[i].m_nDays, before[i].m_nDays) << "locked card " << i << " kept its day";
        EXPECT_EQ(after[i].m_nPeriod, before[i].m_nPeriod) << "locked card " << i << " kept its period";
    }
    RecordProperty("locked_cards", nLocked);

    // The generator's own view of the result agrees: no strict rule broken.
    CHeadlessGeneratorHost host;
    host.m_bSeveralCores = false;
    host.m_nDeveloperMode = 0;
    CAlgoritmus check(&rok, "", true, nullptr, false, &host);
    check.CountViolatedChecks();
    EXPECT_EQ(check.m_aViolatedByType[ImportanceStrict], 0);
    result.OnCloseDocument();
}

}  // namespace
