// The generator's statistics: the developer report's figures (no division by zero), the
// statistics tree's conditions, the counters' reset and the batch run's file appends.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "../model/GeneratorTestYear.h"
#include "engine/model/CAlgoritmus.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_gen_test::TinyYear;

/// The report's lines (split at CR LF); fails the test when a line ends in a bare LF.
std::vector<std::string> StatsTestLines(const std::string& strReport) {
    std::vector<std::string> lines;
    std::size_t nStart = 0;
    // Text that ends in a line end gives no extra empty line, because nStart then equals the size.
    while (nStart < strReport.size()) {
        const std::size_t nEnd = strReport.find('\n', nStart);
        // A last piece without LF is kept whole and is not checked for a CR.
        if (nEnd == std::string::npos) {
            lines.push_back(strReport.substr(nStart));
            break;
        }
        // nEnd > nStart is tested first, so the character before the LF is read only when it
        // belongs to this line. EXPECT is used because ASSERT cannot stand in a function that
        // returns a value.
        EXPECT_TRUE(nEnd > nStart && strReport[nEnd - 1] == '\r')
            << "line without CR: " << strReport.substr(nStart, nEnd - nStart);
        // Drops the character before the LF: for "ab\r\n" nEnd is 3 and the length is 3 - 0 - 1 =
        // 2. A lone LF gives an empty line instead of a length below zero.
        lines.push_back(strReport.substr(nStart, nEnd > nStart ? nEnd - nStart - 1 : 0));
        nStart = nEnd + 1;
    }
    return lines;
}

// Compares whole lines, since a search for "Tries:  1" inside the text would also match
// "Mini-Tries:  1".
bool StatsTestHasLine(const std::vector<std::string>& lines, const std::string& strLine) {
    for (const std::string& s : lines)
        if (s == strLine) return true;
    return false;
}

// The order of the members matters: alg takes pointers to year and host, so it is built after them
// and destroyed before them. Each test gets a new set, with its counters at their starting values.
struct StatisticsFixture : ::testing::Test {
    TinyYear year;
    std::unique_ptr<CHeadlessGeneratorHost> host = MakeQuietHost();
    CAlgoritmus alg{&year.rok, "", false, nullptr, false, host.get()};
};

TEST_F(StatisticsFixture, TimerTableHasItsNames) {
    EXPECT_EQ(alg.m_aTimers[0].m_strName, "ries_bts");
    EXPECT_EQ(alg.m_aTimers[16].m_strName, "Backtrack_Kolizie_MinTries");
    EXPECT_EQ(alg.m_aTimers[25].m_strName, "JIT_Compile");
    EXPECT_EQ(alg.m_aTimers[26].m_strName, "Temp0");
    EXPECT_EQ(alg.m_aTimers[35].m_strName, "Temp9");
    for (const SGeneratorTimer& timer : alg.m_aTimers) {
        EXPECT_EQ(timer.m_nTime, 0);
        EXPECT_EQ(timer.m_nCount, 0);
    }
}

TEST_F(StatisticsFixture, ReportBeforeAnyTryDividesByOneNotZero) {
    const std::string strReport = alg.GetDeveloperReport();
    const std::vector<std::string> lines = StatsTestLines(strReport);
    // ASSERT stops the test here, because lines[0] would read outside an empty list.
    ASSERT_GT(lines.size(), 40u);
    EXPECT_EQ(lines[0], "Algoritmus: ----------------------------------");
    EXPECT_TRUE(StatsTestHasLine(lines, "Tries:  1"));
    EXPECT_TRUE(StatsTestHasLine(lines, "Time: 0.000   Tps: 0.0"));
    EXPECT_TRUE(StatsTestHasLine(lines, "Stress:  0 0.0%"));
    EXPECT_TRUE(StatsTestHasLine(lines, "Mini-Tries:  1"));
    EXPECT_TRUE(StatsTestHasLine(lines, "mT/T:  1.000"));
    EXPECT_TRUE(StatsTestHasLine(lines, "Checkonly/T:  0.00  FC/CO:  0.0%"));
    EXPECT_TRUE(StatsTestHasLine(lines, "0:     0.000s    0.000ms/T   0.0000ms/mT    0.0%           0  ries_bts"));
    // Searching the whole report also covers the timer lines and ratios that are not compared
    // above.
    EXPECT_EQ(strReport.find("nan"), std::string::npos);
    EXPECT_EQ(strReport.find("inf"), std::string::npos);
}

TEST_F(StatisticsFixture, ReportShowsCountersAndTimers) {
    // 2000 tries in 500 ms give 4000.0 a second, and 50 stresses are 2.5% of the tries.
    alg.m_nTries = 2000;
    alg.m_nTimeTotal = 500;
    // The low word is 500, so mT/T is 500 / 2000 = 0.250.
    alg.m_nStatMovesApplied = (std::uint64_t{7} << 32) + 500;  // mini tries: only the low word counts
    alg.m_nStress = 50;
    alg.m_nCheckOnly = 4000;
    // FC/CO is (1500 - 500) / 4000 = 25.0%, and Checkonly/T is 4000 / 2000 = 2.00.
    alg.m_nStatMovesEvaluated = 1500;  // 1000 passed the quick check
    alg.m_nStatMovesQuickRejected = 500;
    alg.m_nSeed = 1733597268;
    // Timer 0 is the base of the percentages, so its own line shows 100.0%. Its 250 ms give 0.125
    // ms a try and 0.5 ms a mini try.
    alg.m_aTimers[0].m_nTime = 250;
    alg.m_aTimers[0].m_nCount = 3;
    // 25 ms over 2000 tries is 0.0125, printed as 0.013; against timer 0 it is 25 / 250 = 10.0%.
    alg.m_aTimers[6].m_nTime = 25;
    alg.m_aTimers[6].m_nCount = 12345;
    const std::vector<std::string> lines = StatsTestLines(alg.GetDeveloperReport());
    const std::vector<std::string> expected = {
        "RndSeed: 1733597268",
        "Tries:  2000",
        "Time: 0.500   Tps: 4000.0",
        "Stress:  50 2.5%",
        "Mini-Tries:  500",
        "mT/T:  0.250",
        "Checkonly/T:  2.00  FC/CO:  25.0%",
        "0:     0.250s    0.125ms/T   0.5000ms/mT  100.0%           3  ries_bts",
        "6:     0.025s    0.013ms/T   0.0500ms/mT   10.0%       12345  Ries T0",
        "35:     0.000s    0.000ms/T   0.0000ms/mT    0.0%           0  Temp9",
    };
    for (const std::string& line : expected) EXPECT_TRUE(StatsTestHasLine(lines, line)) << line;
}

TEST_F(StatisticsFixture, ResetClearsRunCountersButNotThePoints) {
    alg.m_nTries = 5;
    alg.m_nTriesPP = 5;
    alg.m_nStatMovesEvaluated = 5;
    alg.m_nStatMovesQuickRejected = 5;
    alg.m_nStatMovesApplied = 5;
    alg.m_nStatMovesIndirect = 5;
    alg.m_nStatBranchings = 5;
    alg.m_nTimeTotal = 5;
    alg.m_nTimeTotalCPU = 5;
    alg.m_nNavratov = 5;
    alg.m_nErrors = 5;
    alg.m_nBody = 77;
    alg.ResetStatistics();
    // Each counter was set to 5, so one that the reset missed would show in the sum.
    EXPECT_EQ(alg.m_nTries + alg.m_nTriesPP + alg.m_nTimeTotal + alg.m_nTimeTotalCPU + alg.m_nNavratov + alg.m_nErrors,
              0);
    // The move counters are unsigned and are summed apart from the signed ones above.
    EXPECT_EQ(alg.m_nStatMovesEvaluated + alg.m_nStatMovesQuickRejected + alg.m_nStatMovesApplied +
                  alg.m_nStatMovesIndirect + alg.m_nStatBranchings,
              0u);
    EXPECT_EQ(alg.m_nBody, 77) << "the points are the state's, not a run counter";
}

TEST_F(StatisticsFixture, StatisticsTreeNeedsAModeAndAtMostAThousandLessons) {
    alg.m_aTimers[0].m_nTime = 200;
    alg.m_aTimers[1].m_nTime = 50;
    alg.m_aTimers[1].m_nCount = 4;

    alg.BuildStatisticsXml();
    EXPECT_EQ(alg.GetStatisticsXml().GetChildCount(), 0) << "no developer, batch or profile mode";

    struct Case {
        bool bDeveloper, bBatch;
        int nProfile;
    };
    // Each case turns on one condition and turns the other two off, so each is shown to be enough
    // alone.
    for (const Case& c : {Case{true, false, 0}, Case{false, true, 0}, Case{false, false, 1}}) {
        host->m_nDeveloperMode = c.bDeveloper ? 1 : 0;
        host->m_bBatchMode = c.bBatch;
        host->SetProfilingValue(c.nProfile);
        alg.BuildStatisticsXml();
        const XMLNode& tree = alg.GetStatisticsXml();
        // Three nodes a timer: count, time and percentage, so timer 1 takes children 3 to 5. The
        // number stays the same on each rebuild, so a build replaces the old tree and does not add
        // to it.
        ASSERT_EQ(tree.GetChildCount(), 3 * kGeneratorTimerCount);
        EXPECT_EQ(tree.GetName(), "statistics");
        const XMLNode* pCount = tree.GetChild(3);
        EXPECT_EQ(pCount->GetChildValue("id"), "timer1_count");
        EXPECT_EQ(pCount->GetChildValue("description"), "Update struktur");
        EXPECT_EQ(pCount->GetChildValue("value"), "4");
        EXPECT_EQ(tree.GetChild(4)->GetChildValue("value"), "50.000000");
        EXPECT_EQ(tree.GetChild(5)->GetChildValue("id"), "timer1_time_percent");
        // 50 of timer 0's 200 is 25%.
        EXPECT_EQ(tree.GetChild(5)->GetChildValue("value"), "25.000000");
    }

    // Up to 1000 lessons the tree is filled; one more leaves it empty.
    host->m_bBatchMode = true;
    while (year.rok.m_lstHodiny.GetCount() < 1000) year.AddLesson(year.s1, {year.t1}, {year.c1->GetEntireSkupina()}, 0);
    // The year now has exactly 1000 lessons. They were added after alg was constructed, so the
    // limit is checked against the document at the time of the build.
    alg.BuildStatisticsXml();
    EXPECT_EQ(alg.GetStatisticsXml().GetChildCount(), 3 * kGeneratorTimerCount);
    year.AddLesson(year.s1, {year.t1}, {year.c1->GetEntireSkupina()}, 0);
    alg.BuildStatisticsXml();
    // The nodes of the previous build are gone too, not just left as they were.
    EXPECT_EQ(alg.GetStatisticsXml().GetChildCount(), 0);
    // The limit holds for the tree only; the text report is still written.
    EXPECT_NE(alg.GetDeveloperReport().find("CPU Cores: "), std::string::npos);
}

/// A slave thread's link to its master, as the slave threads give it.
struct CStatsTestSlaveLink : CGenerThread {
    // Not owned; the test sets it before it passes the link to the slave's constructor.
    CAlgoritmus* m_pMaster = nullptr;
    int GetGenerThreadNumber() const override { return 1; }
    CAlgoritmus* GetMasterAlgoritmus() const override { return m_pMaster; }
};

// The slave's 100 is measured against the master's 400, which gives 25%. Against its own first
// timer it would be 100%.
TEST_F(StatisticsFixture, SlavePercentagesAreOfTheMastersFirstTimer) {
    host->m_bBatchMode = true;
    CStatsTestSlaveLink link;
    link.m_pMaster = &alg;
    TinyYear slaveYear;
    CAlgoritmus slave{&slaveYear.rok, "", false, &link, false, host.get()};
    SetGeneratorThreadNumber(0);  // the constructor set this thread's number to the slave's
    alg.m_aTimers[0].m_nTime = 400;
    slave.m_aTimers[0].m_nTime = 100;
    slave.BuildStatisticsXml();
    ASSERT_EQ(slave.GetStatisticsXml().GetChildCount(), 3 * kGeneratorTimerCount);
    EXPECT_EQ(slave.GetStatisticsXml().GetChild(2)->GetChildValue("value"), "25.000000");
}

TEST_F(StatisticsFixture, AppendTextToFileOnlyInBatchModeAndOnlyHere) {
    // The process number in the name keeps test runs at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("pux-stats-" + std::to_string(::getpid()));
    // The subfolder exists, so "sub/x.txt" below cannot fail merely because its folder is missing.
    std::filesystem::create_directories(dir / "sub");
    const std::filesystem::path previous = std::filesystem::current_path();
    // AppendTextToFile takes a bare name, which lands in the current folder, so the test moves
    // there first.
    std::filesystem::current_path(dir);

    EXPECT_FALSE(alg.AppendTextToFile("gener2.txt", "x"));
    EXPECT_FALSE(std::filesystem::exists("gener2.txt")) << "outside batch mode nothing is written";

    host->m_bBatchMode = true;
    EXPECT_TRUE(alg.AppendTextToFile("gener2.txt", "a\r\n"));
    EXPECT_TRUE(alg.AppendTextToFile("gener2.txt", "b\r\n"));
    // Opened as binary so that CR LF is compared as written.
    std::ifstream in("gener2.txt", std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), "a\r\nb\r\n");

    // Batch mode is on here, so it is the name that is refused: a path with a folder, a parent, an
    // absolute path or an empty name.
    for (const char* name : {"sub/x.txt", "../x.txt", "/tmp/x.txt", "..", ""})
        EXPECT_FALSE(alg.AppendTextToFile(name, "x")) << name;
    EXPECT_FALSE(std::filesystem::exists(dir / "sub" / "x.txt"));
    EXPECT_FALSE(alg.AppendTextToFile("sub", "x")) << "a folder cannot be opened: ignored";

    alg.SetStatusText("Count: 3");
    EXPECT_EQ(alg.GetStatusText(), "Count: 3");

    // The old folder is restored before the temporary one is deleted. The checks above are all
    // EXPECT, so a failed one still reaches this cleanup.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(dir);
}

}  // namespace
