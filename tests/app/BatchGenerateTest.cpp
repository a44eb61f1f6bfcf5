// Batch generation from the command line: the generator switches, the copy saved in the
// current folder, the logs gener.txt and final.txt, and the failures that end the batch.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../support/PlacementAudit.h"
#include "AppFixture.h"
#include "app/BatchGenerate.h"
#include "app/CommandLine.h"
#include "app/PuxApplication.h"
#include "document/CPuxDoc.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "model/RokTypes.h"
#include "platform/BatchHeap.h"
#include "platform/FileUtil.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"

namespace {

using app_test::CAppTest;

/// Makes a folder the current folder for the scope.
class CBatchTestWorkFolder {
public:
    explicit CBatchTestWorkFolder(const std::filesystem::path& folder) : m_previous(std::filesystem::current_path()) {
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
    }
    ~CBatchTestWorkFolder() { std::filesystem::current_path(m_previous); }
    CBatchTestWorkFolder(const CBatchTestWorkFolder&) = delete;
    CBatchTestWorkFolder& operator=(const CBatchTestWorkFolder&) = delete;

private:
    std::filesystem::path m_previous;
};

std::string BatchTestRead(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> BatchTestFolderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(BatchCommandLineTest, GeneratorSwitchesGoIntoTheEngineText) {
    struct Case {
        std::vector<std::string> args;
        std::string engineText;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {{"plan.pux", "/g", "--threads", "4", "--seed", "12", "--time-limit", "30"},
         "threads=4 rndseed=12 stoptime=30",
         {"plan.pux"}},
        {{"--time-limit=0", "-g", "plan.pux"}, "stoptime=0", {"plan.pux"}},
        {{"/g", "my-Z1-plan.pux"}, "", {"my-Z1-plan.pux"}},
        {{"/G", "--seed=7", "/home/g/plan.pux"}, "rndseed=7", {"/home/g/plan.pux"}},
        {{"/g", "--repeat", "plan.pux", "--time-limit", "60"}, "stoptime=60 batchmode=1", {"plan.pux"}},
    };
    for (const Case& c : cases) {
        const SCommandLine cl = ParseCommandLine(c.args);
        EXPECT_EQ(cl.GetEngineText(), c.engineText) << cl.GetText();
        EXPECT_EQ(cl.m_files, c.files) << cl.GetText();
        EXPECT_FALSE(cl.m_bSubstMode) << "a switch inside a file name switches nothing";
        EXPECT_TRUE(cl.m_strError.empty()) << cl.m_strError;
        EXPECT_TRUE(IsApplicationShellCommand(c.args));
    }

    for (const std::vector<std::string>& bad : {std::vector<std::string>{"/g", "--threads"},
                                                {"/g", "--threads", "9"},
                                                {"/g", "--threads", "0"},
                                                {"/g", "--seed", "x"},
                                                {"/g", "--seed", "0"},
                                                {"/g", "--time-limit", "-1"},
                                                {"/g", "--time-limit=5s"},
                                                {"/g", "--frobnicate", "plan.pux"},
                                                {"plan.pux", "/g", "/q"},
                                                {"-Z1", "-x"}}) {
        const SCommandLine cl = ParseCommandLine(bad);
        EXPECT_FALSE(cl.m_strError.empty()) << cl.GetText();
        std::ostringstream out, err;
        EXPECT_EQ(RunPuxApplication(bad, out, err), 2) << cl.GetText();
        EXPECT_NE(err.str().find(cl.m_strError), std::string::npos);
    }
}

TEST(BatchCommandLineTest, CopyNameIsTheTitleInTheCurrentFolder) {
    const std::pair<const char*, const char*> cases[] = {
        {"plan", "plan_1.pux"},
        {"plan.pux", "plan_1.pux"},
        {"/srv/x/plan.pux", "plan_1.pux"},
        {"my-Z1-plan.pux", "my-Z1-plan_1.pux"},
        {".pux", ".pux_1.pux"},
        {"..", "timetable_1.pux"},
    };
    for (const auto& [title, name] : cases) EXPECT_EQ(GetBatchCopyName(title, 1), name) << title;
}

/// A class of the year with its entire-class group.
CTrieda* BatchTestAddClass(CRok& rok, const std::string& strName) {
    auto* pTrieda = new CTrieda;
    pTrieda->AttachToRok(&rok);
    pTrieda->m_strName = pTrieda->m_strShortName = strName;
    pTrieda->CreateDefaultSkupina(true);
    rok.AddTrieda(pTrieda, true);
    return pTrieda;
}

/// A lesson of the class's entire group with its cards (nLength periods each).
void BatchTestAddLesson(CRok& rok, CPredmet* pPredmet, CUcitel* pUcitel, CTrieda* pTrieda, int nCount, int nLength) {
    auto* p = new CHodina;
    p->AttachToRok(&rok);
    p->m_pPredmet = pPredmet;
    p->m_lstUcitelia.AddTail(pUcitel);
    p->m_lstSkupiny.AddTail(pTrieda->GetEntireSkupina());
    p->m_nCount = nCount;
    p->m_nLength = nLength - 1;
    rok.AddHodina(p);
    rok.CreateMissingKarta(p);
}

struct BatchGenerateFixture : CAppTest {
    std::filesystem::path Work() const { return m_root.Path() / "work"; }
    /// The demo school copied to in/plan.pux.
    std::filesystem::path PlanFile() const {
        const std::filesystem::path plan = m_root.Path() / "in" / "plan.pux";
        std::filesystem::create_directories(plan.parent_path());
        if (!std::filesystem::exists(plan)) std::filesystem::copy_file(DemoFile(), plan);
        return plan;
    }
    void SetUp() override {
        CAppTest::SetUp();
        WriteProfileString("Language", "Lang0", "e");
        SetBackupFolder(m_root.Path() / "backup");
    }
    /// Runs the application on the arguments in the work folder; the exit code.
    int RunApp(const std::vector<std::string>& args) {
        CBatchTestWorkFolder here(Work());
        CPuxApp app(Env());
        if (!app.InitInstance(args)) return -1;
        const int nCode = app.Run();
        app.ExitInstance();
        return nCode;
    }
    /// What a run printed, with its exit code.
    struct SCapturedRun {
        int nExit;
        std::string strOut;
        std::string strErr;
    };
    /// RunApp with standard output and standard error captured.
    SCapturedRun RunAppCaptured(const std::vector<std::string>& args) {
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        const int nExit = RunApp(args);
        std::string strOut = testing::internal::GetCapturedStdout();
        return {nExit, std::move(strOut), testing::internal::GetCapturedStderr()};
    }
};

TEST_F(BatchGenerateFixture, BatchWithoutAFileWritesNothing) {
    EXPECT_EQ(RunApp({"/g"}), 0);
    EXPECT_TRUE(BatchTestFolderNames(Work()).empty());
}

TEST_F(BatchGenerateFixture, BatchSavesTheCopyHereAndLogsTheRun) {
    const std::filesystem::path plan = PlanFile();
    const std::string original = BatchTestRead(plan);
    // Longer texts of an older run: each file ends up holding the new text alone.
    std::filesystem::create_directories(Work());
    for (const char* pName : {"final.txt", "profile.txt", "cards.txt", "order.txt"})
        ASSERT_TRUE(WriteStringToFile(Work() / pName, std::string(300, 'z') + "\r\n"));
    // A time limit of 0 stops the placement at once: this test is about the files.
    ASSERT_EQ(RunApp({plan.string(), "/g", "--seed", "7", "--time-limit", "0"}), 0);
    ASSERT_EQ(RunApp({plan.string(), "/g", "--seed", "7", "--time-limit", "0"}), 0);

    EXPECT_EQ(BatchTestFolderNames(Work()), (std::vector<std::string>{"cards.txt", "final.txt", "gener.txt",
                                                                      "order.txt", "plan_1.pux", "profile.txt"}));
    EXPECT_EQ(BatchTestFolderNames(plan.parent_path()), std::vector<std::string>{"plan.pux"});
    EXPECT_EQ(BatchTestRead(plan), original) << "the opened file is not overwritten";

    CPuxDoc copy;
    ASSERT_TRUE(copy.ReadDocumentFile((Work() / "plan_1.pux").string())) << copy.GetLastError();
    EXPECT_FALSE(copy.m_pRok->m_bNahodneGener) << "the batch runs with the fixed seed, and the copy keeps it";
    copy.OnCloseDocument();

    // gener.txt grows by one block per run.
    const std::string strLog = BatchTestRead(Work() / "gener.txt");
    const std::string strBlock =
        "-------------------------------\n"
        "Timetable:  plan\\.pux\n"
        "Parameters: rndseed=7 stoptime=0\n"
        "plan_1\\.pux \\d+ \\d+\\.\\d{3} -?\\d+ -?\\d+ -?\\d+ 0 time:-?\\d+\n";
    EXPECT_TRUE(std::regex_match(strLog, std::regex("(" + strBlock + "){2}"))) << strLog;

    const std::string strFinal = BatchTestRead(Work() / "final.txt");
    EXPECT_TRUE(std::regex_match(
        strFinal, std::regex("TotalTime:-?\\d+\r\nTotalTries:-?\\d+\r\nTotalTPS:([0-9.]+|inf|-?nan)\r\n")))
        << strFinal;
    EXPECT_EQ(BatchTestRead(Work() / "profile.txt"), "@@@---\n\n");
    EXPECT_EQ(BatchTestRead(Work() / "order.txt"), "@@@---\n\n");
    EXPECT_EQ(BatchTestRead(Work() / "cards.txt"), "");
}

TEST_F(BatchGenerateFixture, AFileNamedRelativeToTheFolderGivesBackupsWithItsName) {
    const std::filesystem::path plan = PlanFile();
    std::filesystem::create_directories(Work());
    // Named from the work folder: the copy goes there, and its backup carries the copy's name
    // (a name without its folder once gave every batch backup the name "noname").
    ASSERT_EQ(RunApp({"../in/plan.pux", "/g", "--seed", "7", "--time-limit", "0"}), 0);
    EXPECT_TRUE(std::filesystem::exists(Work() / "plan_1.pux"));
    std::vector<std::string> backups;
    for (const auto& entry : std::filesystem::directory_iterator(GetBackupFolder()))
        backups.push_back(entry.path().filename().string());
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_TRUE(std::regex_match(backups[0], std::regex(R"(timetable_\d+_\d+_\d+__\d+_\d+_plan_1_save\.ziptt)")))
        << backups[0];
}

/// Placed cards of the year that leave a slot with rooms to choose empty: a plain count.
int BatchTestCardsWithoutRoom(CRok& rok) {
    int nCount = 0;
    for (CKarta* pKarta : rok.m_lstKarty) {
        if (!pKarta->IsPlaced() || !pKarta->m_pHodina) continue;
        bool bEmpty = false;
        for (int nSlot = 0; nSlot < std::min(pKarta->m_pHodina->GetSlotCount(), CKarta::kSlotCount); ++nSlot)
            bEmpty = bEmpty || (!pKarta->m_pHodina->GetSlotList(nSlot).IsEmpty() && !pKarta->IsSlotUsed(nSlot));
        nCount += bEmpty ? 1 : 0;
    }
    return nCount;
}

TEST_F(BatchGenerateFixture, ResultLineNamesPlacedCardsWithoutARoom) {
    // Two cards of the demo locked in place with their rooms taken away: a locked card keeps
    // its place and its rooms, so they stay without a room, yet they stand in the timetable.
    const std::filesystem::path plan = PlanFile();
    {
        CPuxDoc doc;
        ASSERT_TRUE(doc.ReadDocumentFile(plan.string())) << doc.GetLastError();
        int nLocked = 0;
        for (CKarta* pKarta : doc.m_pRok->m_lstKarty) {
            if (nLocked == 2) break;
            if (!pKarta->IsPlaced() || !pKarta->m_pHodina || pKarta->m_pHodina->GetSlotList(0).IsEmpty()) continue;
            pKarta->ReleaseAllUcebna();
            pKarta->m_nLocked = 1;
            ++nLocked;
        }
        ASSERT_EQ(nLocked, 2);
        ASSERT_EQ(BatchTestCardsWithoutRoom(*doc.m_pRok), 2);
        ASSERT_TRUE(doc.OnSaveDocument(plan.string())) << doc.GetLastError();
        doc.OnCloseDocument();
    }

    // A time limit of 0 stops the placement at once, so only the locked cards stand.
    testing::internal::CaptureStdout();
    const int nExit = RunApp({plan.string(), "/g", "--time-limit", "0"});
    const std::string strOut = testing::internal::GetCapturedStdout();
    ASSERT_EQ(nExit, 0);
    CPuxDoc copy;
    ASSERT_TRUE(copy.ReadDocumentFile((Work() / "plan_1.pux").string())) << copy.GetLastError();
    int nPlaced = 0;
    for (CKarta* pKarta : copy.m_pRok->m_lstKarty) nPlaced += pKarta->IsPlaced() ? 1 : 0;
    EXPECT_EQ(BatchTestCardsWithoutRoom(*copy.m_pRok), 2);
    const std::string strCards = std::to_string(copy.m_pRok->m_lstKarty.GetCount());
    copy.OnCloseDocument();
    EXPECT_TRUE(std::regex_match(strOut, std::regex("plan_1\\.pux: " + std::to_string(nPlaced) + " of " + strCards +
                                                    " cards placed, 2 of them without a room in \\d+\\.\\d\\d s "
                                                    "\\(\\d+ tries\\), \\d+ wishes not kept\n")))
        << strOut;

    // The demo generated as it is: every placed card has its rooms, and the line says nothing of rooms.
    std::filesystem::remove_all(plan.parent_path());
    testing::internal::CaptureStdout();
    ASSERT_EQ(RunApp({PlanFile().string(), "/g", "--time-limit", "0"}), 0);
    const std::string strPlain = testing::internal::GetCapturedStdout();
    EXPECT_EQ(strPlain.find("without a room"), std::string::npos) << strPlain;
}

/// Every card's place read from the document: placed, days, period and the room of each slot.
std::vector<std::string> BatchTestPlaces(const CRok& rok) {
    std::vector<std::string> out;
    for (const CKarta* pKarta : rok.m_lstKarty) {
        std::string strPlace = pKarta->IsPlaced() ? std::to_string(pKarta->m_nDays) + "/" + std::to_string(pKarta->m_nPeriod)
                                                  : std::string("-");
        for (int k = 0; k < CKarta::kSlotCount; ++k) {
            const CUcebna* pUcebna = pKarta->GetUcebnaInSlot(k);
            strPlace += " " + (pUcebna ? pUcebna->GetShortName() : std::string("."));
        }
        out.push_back(strPlace);
    }
    return out;
}

/// A plain count over the placed cards: pairs that share a day and a period and a teacher, or
/// students (the same group, a class's entire group, or groups of two divisions of one class).
int BatchTestDoubleBookings(const CRok& rok) {
    std::vector<const CKarta*> placed;
    for (const CKarta* pKarta : rok.m_lstKarty)
        if (pKarta->IsPlaced() && pKarta->m_pHodina) placed.push_back(pKarta);
    const auto studentsMeet = [](const CSkupina& a, const CSkupina& b) {
        return &a == &b ||
               (a.m_pTrieda == b.m_pTrieda && (a.m_bEntireClass || b.m_bEntireClass || a.m_nDelenie != b.m_nDelenie));
    };
    int nClashes = 0;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            const CKarta& a = *placed[i];
            const CKarta& b = *placed[j];
            if ((a.m_nDays & b.m_nDays) == 0) continue;
            if (a.m_nPeriod + a.GetLength() <= b.m_nPeriod || b.m_nPeriod + b.GetLength() <= a.m_nPeriod) continue;
            bool bShared = false;
            for (CObject* pA : a.m_pHodina->m_lstUcitelia)
                for (CObject* pB : b.m_pHodina->m_lstUcitelia) bShared = bShared || pA == pB;
            for (CObject* pA : a.m_pHodina->m_lstSkupiny)
                for (CObject* pB : b.m_pHodina->m_lstSkupiny)
                    bShared = bShared || studentsMeet(*static_cast<CSkupina*>(pA), *static_cast<CSkupina*>(pB));
            nClashes += bShared ? 1 : 0;
        }
    }
    return nClashes;
}

TEST_F(BatchGenerateFixture, PassesSideBySideGiveCompleteTimetablesThatAPlainCountConfirms) {
    // A kick-out budget this small, and no repair at a pass's end, makes many passes on the
    // demo end with cards left over. With a seed whose first pass fails and a later one places
    // everything (found on one thread), four workers ("busycores=1": whatever the machine's
    // load) complete as well: the first complete pass wins. With two passes allowed and both
    // failing, the result keeps the fewest cards left of the two.
    const std::string strBudget = "batchmode=1 m_nEngine_max_vykop_celkom=1 m_nEngine_t2=1 repair=0 busycores=1";
    const auto probe = [&](int nSeed, const std::string& strCap) {
        CBatchTestWorkFolder here(Work() / ("probe" + std::to_string(nSeed) + strCap));
        CPuxDoc doc;
        EXPECT_TRUE(doc.ReadDocumentFile(PlanFile().string())) << doc.GetLastError();
        SBatchTotals totals;
        const SBatchRunResult r = BatchGenerateDocument(
            doc, strBudget + strCap + " rndseed=" + std::to_string(nSeed) + " threads=1", totals, nullptr);
        doc.OnCloseDocument();
        return r;
    };
    for (const std::string& strCap : {std::string(), std::string(" m_nengine_batchmode_maxstagnacia=2")}) {
        int nSeed = 0;
        for (int n = 1; n <= 120 && nSeed == 0; ++n) {
            const SBatchRunResult r = probe(n, strCap);
            if (strCap.empty() ? r.m_nWinningPass > 0 && r.m_bComplete : !r.m_bComplete) nSeed = n;
        }
        ASSERT_NE(nSeed, 0) << "no seed among 1-120 makes the first pass fail" << strCap;
        const std::string strWeak = strBudget + " rndseed=" + std::to_string(nSeed);
        SBatchRunResult results[2];
        const int nThreads[2] = {1, 4};
        for (int i = 0; i < 2; ++i) {
            CBatchTestWorkFolder here(Work() / ("threads" + std::to_string(nThreads[i]) + strCap));
            CPuxDoc doc;
            ASSERT_TRUE(doc.ReadDocumentFile(PlanFile().string())) << doc.GetLastError();
            SBatchTotals totals;
            results[i] = BatchGenerateDocument(doc, strWeak + strCap + " threads=" + std::to_string(nThreads[i]),
                                               totals, nullptr);
            ASSERT_TRUE(results[i].m_bRan);
            const std::vector<std::string> places = BatchTestPlaces(*doc.m_pRok);
            // The saved copy holds the timetable; a plain count over it agrees with the line.
            CPuxDoc saved;
            ASSERT_TRUE(saved.ReadDocumentFile((Work() / ("threads" + std::to_string(nThreads[i]) + strCap) /
                                                results[i].m_strSavedName)
                                                   .string()))
                << saved.GetLastError();
            EXPECT_EQ(BatchTestPlaces(*saved.m_pRok), places);
            const auto nUnplaced = std::count_if(places.begin(), places.end(),
                                                 [](const std::string& strPlace) { return strPlace[0] == '-'; });
            EXPECT_EQ(nUnplaced, results[i].m_nUnplacedCards) << nThreads[i] << strCap;
            EXPECT_EQ(BatchTestDoubleBookings(*saved.m_pRok), 0) << nThreads[i] << strCap;
            saved.OnCloseDocument();
            doc.OnCloseDocument();
        }
        // One worker runs its passes one after the other: every pass before the one written
        // back failed (and with two allowed and none complete, both), and the tries in all
        // are the result's pass's and the failed ones'.
        EXPECT_EQ(results[0].m_nFailedPasses, results[0].m_bComplete ? results[0].m_nWinningPass : 2) << strCap;
        EXPECT_GT(results[0].m_nAllTries, results[0].m_nTries) << strCap;
        if (results[1].m_nAllTries >= 0) {
            EXPECT_GE(results[1].m_nAllTries, results[1].m_nTries) << strCap;
        }
        if (strCap.empty()) {
            EXPECT_GT(results[0].m_nWinningPass, 0) << "the first pass must fail for this test";
            EXPECT_TRUE(results[0].m_bComplete);
            EXPECT_TRUE(results[1].m_bComplete);
            EXPECT_EQ(results[1].m_nUnplacedCards, 0);
        } else {
            // Two passes ran; the line names the one written back, the one with fewer cards left
            // (the later of equal ones).
            EXPECT_GE(results[0].m_nWinningPass, 0);
            EXPECT_LE(results[0].m_nWinningPass, 1);
            EXPECT_FALSE(results[0].m_bComplete);
            // Both passes ran side by side; the one with fewer cards left is kept.
            EXPECT_LE(results[1].m_nUnplacedCards, results[0].m_nUnplacedCards);
        }
    }
}

TEST_F(BatchGenerateFixture, AModelLeftToTheProcessEndSavesTheSameCopy) {
    // A batch process leaves its last model unfreed (the system takes the memory back when the
    // process ends); the copy it saves is the one a freed model gives, seed for seed.
    std::vector<std::string> places[2];
    for (int i = 0; i < 2; ++i) {
        SetFreeingLeftToProcessEnd(i == 1);
        CBatchTestWorkFolder here(Work() / ("left" + std::to_string(i)));
        CPuxDoc doc;
        ASSERT_TRUE(doc.ReadDocumentFile(PlanFile().string())) << doc.GetLastError();
        SBatchTotals totals;
        const SBatchRunResult r = BatchGenerateDocument(doc, "rndseed=5 stoptime=0", totals, nullptr, true);
        ASSERT_TRUE(r.m_bSaved) << r.m_strError;
        CPuxDoc saved;
        ASSERT_TRUE(saved.ReadDocumentFile((Work() / ("left" + std::to_string(i)) / r.m_strSavedName).string()))
            << saved.GetLastError();
        places[i] = BatchTestPlaces(*saved.m_pRok);
        EXPECT_EQ(places[i], BatchTestPlaces(*doc.m_pRok));
        saved.OnCloseDocument();
        doc.OnCloseDocument();
    }
    SetFreeingLeftToProcessEnd(false);
    EXPECT_EQ(places[0], places[1]);
}

TEST_F(BatchGenerateFixture, LogsThatCannotBeOpenedEndTheBatch) {
    const std::filesystem::path plan = PlanFile();
    // A folder where gener.txt should be: nothing is generated or written, the reason is told.
    std::filesystem::create_directories(Work() / "gener.txt");
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunApp({plan.string(), "/g", "--time-limit", "0"}), 1);
    const std::string strErr = testing::internal::GetCapturedStderr();
    EXPECT_NE(strErr.find("pux: The file gener.txt cannot be written in " + Work().string() + ": Is a directory."),
              std::string::npos)
        << strErr;
    EXPECT_EQ(BatchTestFolderNames(Work()), std::vector<std::string>{"gener.txt"});
    std::filesystem::remove(Work() / "gener.txt");

    // A folder where final.txt should be: the batch ends with exit code 1 and says why.
    std::filesystem::create_directories(Work() / "final.txt");
    CBatchTestWorkFolder here(Work());
    CPuxDoc doc;
    ASSERT_TRUE(doc.ReadDocumentFile(plan.string()));
    std::ostringstream err;
    EXPECT_EQ(RunBatchGeneration({&doc}, "stoptime=0", err), 1);
    EXPECT_EQ(err.str(), "Cannot open file: final.txt\n");
    EXPECT_TRUE(std::filesystem::exists("plan_1.pux"));
    doc.OnCloseDocument();
}

TEST_F(BatchGenerateFixture, AProgramWithoutItsLanguageFileSaysSoAndStillGenerates) {
    const std::filesystem::path plan = PlanFile();
    std::filesystem::remove(ProgramFolder() + "lang/lang.tyv");
    const SCapturedRun run = RunAppCaptured({plan.string(), "/g", "--time-limit", "0"});
    EXPECT_EQ(run.nExit, 0);
    EXPECT_EQ(run.strErr.find("pux: warning: The language file cannot be read: " + ProgramFolder() + "lang/lang.tyv\n"),
              0u)
        << run.strErr;
    EXPECT_TRUE(std::filesystem::exists(Work() / "plan_1.pux"));
}

TEST_F(BatchGenerateFixture, FailuresToWriteAreToldWithANonZeroExit) {
    const std::filesystem::path plan = PlanFile();
    // A current folder that is gone: nothing can be written there.
    {
        const std::filesystem::path gone = Work() / "gone";
        CBatchTestWorkFolder here(gone);
        std::filesystem::remove(gone);
        CPuxDoc doc;
        ASSERT_TRUE(doc.ReadDocumentFile(plan.string()));
        std::ostringstream err;
        EXPECT_EQ(RunBatchGeneration({&doc}, "stoptime=0", err), 1);
        EXPECT_EQ(err.str(),
                  "pux: The file gener.txt cannot be written in the current folder: No such file or directory.\n");
        doc.OnCloseDocument();
    }
    EXPECT_FALSE(std::filesystem::exists(Work() / "gone"));

    // A copy that cannot be saved (a folder holds its name): the reason, exit code 1, and
    // no temporary file of the save is left in the folder.
    std::filesystem::create_directories(Work() / "plan_1.pux");
    const auto [nExit, strOut, strErr] = RunAppCaptured({plan.string(), "/g", "--time-limit", "0"});
    EXPECT_EQ(nExit, 1);
    EXPECT_NE(strErr.find("pux: The file plan_1.pux cannot be saved: It is a folder, not a file.\n"), std::string::npos)
        << strErr;
    EXPECT_NE(strOut.find(", not saved"), std::string::npos) << strOut;
    EXPECT_EQ(BatchTestFolderNames(Work()), (std::vector<std::string>{"cards.txt", "final.txt", "gener.txt",
                                                                      "order.txt", "plan_1.pux", "profile.txt"}));
    EXPECT_TRUE(std::filesystem::is_empty(Work() / "plan_1.pux"));
    std::filesystem::remove(Work() / "plan_1.pux");

    // A gener.txt that opens but cannot take the run's lines (a full disk, here the full
    // device): the copy is saved, the lost log is told, exit code 1.
    if (std::filesystem::exists("/dev/full")) {
        std::filesystem::remove(Work() / "gener.txt");
        std::filesystem::create_symlink("/dev/full", Work() / "gener.txt");
        const SCapturedRun full = RunAppCaptured({plan.string(), "/g", "--time-limit", "0"});
        EXPECT_EQ(full.nExit, 1);
        EXPECT_NE(full.strErr.find("pux: The file gener.txt cannot be written in " + Work().string() +
                                   ": No space left on device.\n"),
                  std::string::npos)
            << full.strErr;
        EXPECT_EQ(full.strOut.find(", not saved"), std::string::npos) << full.strOut;
        EXPECT_TRUE(std::filesystem::is_regular_file(Work() / "plan_1.pux"));
    }
}

TEST_F(BatchGenerateFixture, EveryFileNamedIsGeneratedAndAFolderIsNamedAsOne) {
    const std::filesystem::path plan = PlanFile();
    const std::filesystem::path second = plan.parent_path() / "second.pux";
    std::filesystem::copy_file(plan, second);
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunApp({plan.string(), second.string(), "/g", "--time-limit", "0"}), 0);
    const std::string strOut = testing::internal::GetCapturedStdout();
    EXPECT_NE(strOut.find("plan_1.pux: "), std::string::npos) << strOut;
    EXPECT_NE(strOut.find("second_1.pux: "), std::string::npos) << strOut;
    EXPECT_TRUE(std::filesystem::is_regular_file(Work() / "plan_1.pux"));
    EXPECT_TRUE(std::filesystem::is_regular_file(Work() / "second_1.pux"));

    // A folder in the second place: the start fails with the reason, and nothing is generated.
    std::filesystem::remove_all(Work());
    const std::filesystem::path folder = plan.parent_path() / "folder.pux";
    std::filesystem::create_directories(folder);
    CBatchTestWorkFolder here(Work());
    CPuxApp app(Env());
    EXPECT_FALSE(app.InitInstance({plan.string(), folder.string(), "/g"}));
    app.ExitInstance();
    EXPECT_EQ(app.GetLastOpenError(), folder.string() + " is a folder, not a timetable file.");
    EXPECT_TRUE(BatchTestFolderNames(Work()).empty());
}

TEST_F(BatchGenerateFixture, CardsPastTheDaysEndAreTakenOffAndCountedUnplaced) {
    // One day of nine periods: an 8-period card from period 1 and a 1-period card at period 6;
    // then the day is cut to period 1 alone. Neither card fits any longer.
    const std::filesystem::path file = m_root.Path() / "in" / "short.pux";
    std::filesystem::create_directories(file.parent_path());
    {
        CPuxDoc doc;
        CRok& rok = *doc.m_pRok;
        ASSERT_TRUE(rok.SetObdobieCounts(1, 1, 1));
        auto* pPredmet = new CPredmet;
        pPredmet->m_strName = pPredmet->m_strShortName = "Lab";
        rok.AddPredmet(pPredmet);
        auto* pUcitel = new CUcitel;
        pUcitel->m_strName = pUcitel->m_strShortName = "Kim";
        rok.AddUcitel(pUcitel);
        CTrieda* pTrieda = BatchTestAddClass(rok, "1A");
        const int nLengths[] = {8, 1};
        const int nPeriods[] = {1, 6};
        for (int i = 0; i < 2; ++i) BatchTestAddLesson(rok, pPredmet, pUcitel, pTrieda, 1, nLengths[i]);
        for (int i = 0; i < 2; ++i) ASSERT_TRUE(PlaceKarta(rok.m_lstKarty.GetAt(i), 1, nPeriods[i], -1, -1)) << i;
        ASSERT_TRUE(rok.SetPeriodCount(2));
        ASSERT_TRUE(rok.m_lstKarty.GetAt(0)->IsPlaced()) << "the fixture needs cards left past the day's end";
        ASSERT_TRUE(doc.OnSaveDocument(file.string())) << doc.GetLastError();
        doc.OnCloseDocument();
    }
    const auto [nExit, strOut, strErr] = RunAppCaptured({file.string(), "/g", "--seed", "3"});
    EXPECT_EQ(nExit, 0) << strErr;
    EXPECT_NE(strErr.find("pux: warning: short.pux: the card Lab 1A Kim (periods 1-8"), std::string::npos) << strErr;
    EXPECT_NE(strErr.find("pux: warning: short.pux: the card Lab 1A Kim (period 6"), std::string::npos) << strErr;
    // The generator may place the short card again (the long one fits nowhere); the line
    // counts what the copy holds.
    std::smatch match;
    ASSERT_TRUE(std::regex_search(strOut, match, std::regex("^short_1\\.pux: (\\d) of 2 cards placed"))) << strOut;

    // A plain look at the saved copy: no card stands past the day's end.
    CPuxDoc copy;
    ASSERT_TRUE(copy.ReadDocumentFile((Work() / "short_1.pux").string())) << copy.GetLastError();
    int nPlaced = 0;
    for (const CKarta* pKarta : copy.m_pRok->m_lstKarty) {
        if (!pKarta->IsPlaced()) continue;
        ++nPlaced;
        EXPECT_LE(pKarta->m_nPeriod + pKarta->GetLength(), copy.m_pRok->GetPeriodCount());
        EXPECT_EQ(pKarta->GetLength(), 1);
    }
    EXPECT_EQ(nPlaced, std::stoi(match[1].str()));
    copy.OnCloseDocument();
}

TEST_F(BatchGenerateFixture, AYearSavedAfterItsCalendarWasCutReadsAgainAndGenerates) {
    // Two weeks, five days, periods 1-6: one teacher's cards in week B, in both weeks, on the
    // fifth day, in period 6 and in period 1. Cut to one week, four days and periods 1-5, the
    // year keeps the cards of both weeks (in the one week) and of period 1; saved and read
    // again, it holds them there, and a run places every card inside what is left.
    const std::filesystem::path file = m_root.Path() / "in" / "cut.pux";
    std::filesystem::create_directories(file.parent_path());
    struct Place {
        int nDays, nPeriod, nWeeks;
        bool bStays;
    };
    const Place places[] = {{0b00001, 2, 0b10, false},
                            {0b00010, 2, 0b11, true},
                            {0b10000, 1, 0b01, false},
                            {0b00100, 6, 0b11, false},
                            {0b01000, 1, 0b11, true}};
    int nStay = 0;
    {
        CPuxDoc doc;
        CRok& rok = *doc.m_pRok;
        ASSERT_TRUE(rok.SetObdobieCounts(1, 2, 5));
        ASSERT_TRUE(rok.SetPeriodCount(7));
        auto* pAnyWeek = new CTyzden;
        pAnyWeek->m_strName = pAnyWeek->m_strShortName = "A or B";
        pAnyWeek->SetAnyOne(2);
        ASSERT_TRUE(rok.AddObdobie(pAnyWeek));
        auto* pPredmet = new CPredmet;
        pPredmet->m_strName = pPredmet->m_strShortName = "Lab";
        rok.AddPredmet(pPredmet);
        auto* pUcitel = new CUcitel;
        pUcitel->m_strName = pUcitel->m_strShortName = "Kim";
        rok.AddUcitel(pUcitel);
        CTrieda* pTrieda = BatchTestAddClass(rok, "1A");
        pTrieda->m_nManualnyBlok = 2;  // five lessons: no class block to build
        for (const Place& place : places) {
            BatchTestAddLesson(rok, pPredmet, pUcitel, pTrieda, 1, 1);
            CHodina* pHodina = rok.m_lstHodiny.GetAt(rok.m_lstHodiny.GetCount() - 1);
            if (place.nWeeks != 0b11) pHodina->m_pTyzdenDef = pAnyWeek;
            ASSERT_TRUE(PlaceKarta(rok.m_lstKarty.GetLast(), place.nDays, place.nPeriod, -1, place.nWeeks));
            nStay += place.bStays ? 1 : 0;
        }
        const CRok::SCalendarCounts after{1, 1, 4, 1, 6};
        ASSERT_EQ(rok.CountKartaOutsideTheCalendar(after), 5 - nStay);
        ASSERT_TRUE(rok.SetObdobieCounts(1, 1, 4));
        ASSERT_TRUE(rok.SetPeriodCount(6));
        ASSERT_EQ(rok.TakeOffKartaOutsideTheDays(), 5 - nStay);
        ASSERT_TRUE(doc.OnSaveDocument(file.string())) << doc.GetLastError();
        doc.OnCloseDocument();
    }
    {
        CPuxDoc doc;
        ASSERT_TRUE(doc.ReadDocumentFile(file.string())) << doc.GetLastError();
        const CRok& rok = *doc.m_pRok;
        ASSERT_EQ(rok.GetTyzdenCount(), 1);
        ASSERT_EQ(rok.m_lstKarty.GetCount(), 5);
        for (int i = 0; i < 5; ++i) {
            const CKarta& karta = *rok.m_lstKarty.GetAt(i);
            EXPECT_EQ(karta.IsPlaced(), places[i].bStays) << i;
            if (!karta.IsPlaced()) continue;
            EXPECT_EQ(karta.m_nDays, places[i].nDays) << i;
            EXPECT_EQ(karta.m_nPeriod, places[i].nPeriod) << i;
            EXPECT_EQ(karta.m_nWeeks, 0b01) << i;
        }
        EXPECT_EQ(AuditPlacement(*doc.m_pRok).nOutside, 0);
        doc.OnCloseDocument();
    }
    const auto [nExit, strOut, strErr] = RunAppCaptured({file.string(), "/g", "--seed", "3"});
    EXPECT_EQ(nExit, 0) << strErr;
    EXPECT_EQ(strErr.find("warning"), std::string::npos) << strErr;
    EXPECT_EQ(strOut.rfind("cut_1.pux: 5 of 5 cards placed", 0), 0u) << strOut;
    CPuxDoc copy;
    ASSERT_TRUE(copy.ReadDocumentFile((Work() / "cut_1.pux").string())) << copy.GetLastError();
    const SPlacementAudit a = AuditPlacement(*copy.m_pRok);
    EXPECT_EQ(a.nPlaced, 5);
    EXPECT_EQ(a.nOutside, 0);
    EXPECT_EQ(a.nTeacherClashes, 0);
    EXPECT_EQ(a.nGroupClashes, 0);
    copy.OnCloseDocument();
}

TEST_F(BatchGenerateFixture, RulesTheModelCannotHoldAreToldOnceForAllTheClassesTheyName) {
    // Classes with the no-gaps block and only two lessons a week: a block of three periods
    // cannot be reached, so the model switches the rule off. The batch says so on standard
    // error, one line for the text with the classes it names.
    const std::filesystem::path file = m_root.Path() / "in" / "small.pux";
    std::filesystem::create_directories(file.parent_path());
    const std::vector<std::string> classes = {"1A", "1B", "1C", "1D", "1E", "1F", "1G"};
    {
        CPuxDoc doc;
        CRok& rok = *doc.m_pRok;
        auto* pPredmet = new CPredmet;
        pPredmet->m_strName = pPredmet->m_strShortName = "Art";
        rok.AddPredmet(pPredmet);
        for (const std::string& strName : classes) {
            auto* pUcitel = new CUcitel;
            pUcitel->m_strName = pUcitel->m_strShortName = "T" + strName;
            rok.AddUcitel(pUcitel);
            BatchTestAddLesson(rok, pPredmet, pUcitel, BatchTestAddClass(rok, strName), 2, 1);
        }
        ASSERT_TRUE(doc.OnSaveDocument(file.string())) << doc.GetLastError();
        doc.OnCloseDocument();
    }
    const auto [nExit, strOut, strErr] = RunAppCaptured({file.string(), "/g", "--seed", "3"});
    EXPECT_EQ(nExit, 0) << strErr;
    EXPECT_NE(strOut.find("small_1.pux: 14 of 14 cards placed"), std::string::npos) << strOut;
    std::vector<std::string> lines;
    std::istringstream in(strErr);
    for (std::string strLine; std::getline(in, strLine);)
        if (strLine.rfind("pux: warning: small.pux: ", 0) == 0) lines.push_back(strLine);
    const auto named = std::count_if(lines.begin(), lines.end(), [](const std::string& strLine) {
        return strLine.find(": 1A, 1B, 1C, 1D, 1E and 2 more") != std::string::npos;
    });
    EXPECT_EQ(named, 1) << strErr;
    EXPECT_EQ(strErr.find("Using engine parameters"), std::string::npos) << strErr;
}

TEST_F(BatchGenerateFixture, ARunOfCardsWithoutARoomToChooseFromIsCompleteAfterItsFirstPass) {
    // Three classes without a home classroom, each with a lesson of four cards kept to
    // "Home classroom": every slot has nothing to choose from. Repeated passes end with the
    // first one, complete (they used to run all of their hundred passes); the line and the
    // warning name the cards, and a plain count over the saved copy agrees.
    const std::filesystem::path file = m_root.Path() / "in" / "homeless.pux";
    std::filesystem::create_directories(file.parent_path());
    {
        CPuxDoc doc;
        CRok& rok = *doc.m_pRok;
        auto* pPredmet = new CPredmet;
        pPredmet->m_strName = pPredmet->m_strShortName = "Art";
        rok.AddPredmet(pPredmet);
        for (const char* pszName : {"1A", "1B", "1C"}) {
            auto* pUcitel = new CUcitel;
            pUcitel->m_strName = pUcitel->m_strShortName = std::string("T") + pszName;
            rok.AddUcitel(pUcitel);
            BatchTestAddLesson(rok, pPredmet, pUcitel, BatchTestAddClass(rok, pszName), 4, 1);
        }
        for (CHodina* pHodina : rok.m_lstHodiny) {
            pHodina->m_nSlotCount = 1;
            pHodina->SetSlotSpecialUcebna(UcebnaSpecialHome, 0, true);
            ASSERT_TRUE(pHodina->m_aResolvedUcebne[0].IsEmpty());
        }
        ASSERT_TRUE(doc.OnSaveDocument(file.string())) << doc.GetLastError();
        doc.OnCloseDocument();
    }
    {
        CBatchTestWorkFolder here(Work() / "passes");
        CPuxDoc doc;
        ASSERT_TRUE(doc.ReadDocumentFile(file.string())) << doc.GetLastError();
        SBatchTotals totals;
        const SBatchRunResult r = BatchGenerateDocument(doc, "batchmode=1 rndseed=3 threads=1", totals, nullptr);
        doc.OnCloseDocument();
        EXPECT_TRUE(r.m_bComplete);
        EXPECT_EQ(r.m_nWinningPass, 0);
        EXPECT_EQ(r.m_nFailedPasses, 0);
        EXPECT_EQ(r.m_nUnplacedCards, 0);
        EXPECT_EQ(r.m_nPlacedWithoutRoom, 12);
        CPuxDoc saved;
        ASSERT_TRUE(saved.ReadDocumentFile((Work() / "passes" / r.m_strSavedName).string())) << saved.GetLastError();
        const SPlacementAudit audit = AuditPlacement(*saved.m_pRok);
        EXPECT_EQ(audit.nPlaced, 12);
        EXPECT_EQ(audit.nNoRoomToChoose, 12);
        EXPECT_EQ(audit.nWithoutRoom + audit.nTeacherClashes + audit.nGroupClashes + audit.nOutside, 0);
        saved.OnCloseDocument();
    }
    const auto [nExit, strOut, strErr] = RunAppCaptured({file.string(), "/g", "--seed", "3"});
    EXPECT_EQ(nExit, 0) << strErr;
    EXPECT_TRUE(
        std::regex_match(strOut, std::regex("homeless_1\\.pux: 12 of 12 cards placed, 12 of them without a room "
                                            "in \\d+\\.\\d\\d s \\(\\d+ tries\\), \\d+ wishes not kept\n")))
        << strOut;
    EXPECT_NE(strErr.find("pux: warning: homeless.pux: The lesson has no room to choose from: its cards stand without "
                          "a room: Art 1A T1A, Art 1B T1B, Art 1C T1C\n"),
              std::string::npos)
        << strErr;
}

}  // namespace
