// Processor cores and the generator's thread count: the thread table, the sysfs
// topology reader (with a hand-made topology), and counts that are never error codes.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "GeneratorTestYear.h"
#include "engine/model/ProcessorCores.h"
#include "platform/FileUtil.h"

namespace {

TEST(ThreadCount, Table) {
    struct Case {
        int nCores;
        bool bSecond;
        int nLessons, nStudents;
        int nThreads, nSpin;
    };
    const Case cases[] = {
        {4, true, 10, 10, 3, 0},     {4, false, 10, 10, 4, 1},    {5, true, 10, 10, 4, 0},    {16, true, 10, 10, 4, 0},
        {2, true, 10, 10, 2, 0},     {7, false, 10, 10, 7, 1},    {64, false, 10, 10, 7, 1},  {6, false, 10, 10, 5, 1},
        {3, false, 10, 10, 3, 1},    {0, false, 10, 10, 1, 1},    {-2, true, 10, 10, 1, 0},   {8, false, 1001, 0, 1, 1},
        {8, false, 1000, 0, 3, 1},   {8, false, 501, 0, 3, 1},    {8, false, 10, 501, 3, 1},  {8, false, 500, 500, 7, 1},
        {3, false, 600, 600, 3, 1},  {2, false, 600, 600, 2, 1},
    };
    for (const Case& c : cases) {
        int nSpin = -7;
        EXPECT_EQ(ComputeEngineThreadCount(c.nCores, c.bSecond, c.nLessons, c.nStudents, &nSpin), c.nThreads)
            << c.nCores << (c.bSecond ? " second " : " first ") << c.nLessons << "/" << c.nStudents;
        EXPECT_EQ(nSpin, c.nSpin);
    }
}

TEST(ThreadCount, EngineSettingsTakeItFromTheHost) {
    pux_gen_test::TinyYear year;
    auto host = pux_gen_test::MakeQuietHost();
    host->m_bSeveralCores = true;
    host->m_nCores = 4;
    struct Case {
        bool bSecond;
        bool bAuxiliary;
        int nThreads;
    };
    for (const Case& c : {Case{true, false, 3}, Case{false, false, 4}, Case{false, true, 1}}) {
        host->m_bSecondThreadTable = c.bSecond;
        CAlgoritmus alg(&year.rok, "", c.bAuxiliary, nullptr, false, host.get());
        EXPECT_EQ(alg.m_nEngineThreads, c.nThreads);
        EXPECT_EQ(alg.m_nengine_spinlockmode, c.bAuxiliary ? 1 : (c.bSecond ? 0 : 1));
    }
    host->m_bSeveralCores = false;
    CAlgoritmus single(&year.rok, "", false, nullptr, false, host.get());
    EXPECT_EQ(single.m_nEngineThreads, 1);
}

TEST(ProcessorCores, CpuLists) {
    struct Case {
        const char* pText;
        std::set<int> cpus;
    };
    const Case cases[] = {{"0-3", {0, 1, 2, 3}}, {"0,2,4-5", {0, 2, 4, 5}}, {"7", {7}}, {"", {}},
                          {"3-1", {}},           {"a", {}},                 {"1,", {1}}, {"0--2", {}}};
    for (const Case& c : cases) EXPECT_EQ(ParseCpuList(c.pText), c.cpus) << c.pText;
}

/// Writes a processor's topology files under root.
void WriteCpu(const std::filesystem::path& root, int nCpu, const std::string& package, const std::string& core) {
    const std::filesystem::path dir = root / ("cpu" + std::to_string(nCpu)) / "topology";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(WriteStringToFile(dir / "physical_package_id", package + "\n"));
    ASSERT_TRUE(WriteStringToFile(dir / "core_id", core + "\n"));
}

TEST(ProcessorCores, SysfsTopology) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("pux_cpus_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    EXPECT_EQ(CountCoresInSysfs(root), 0) << "no topology: 0, never an error code";
    // Two packages of two cores with two threads each: 4 cores, 8 processors.
    int nCpu = 0;
    for (const char* pPackage : {"0", "1"})
        for (const char* pCore : {"0", "1"})
            for (int t = 0; t < 2; ++t) WriteCpu(root, nCpu++, pPackage, pCore);
    std::filesystem::create_directories(root / "cpufreq");
    std::filesystem::create_directories(root / "cpu9");  // no topology
    EXPECT_EQ(CountCoresInSysfs(root), 4);
    EXPECT_EQ(CountCoresInSysfs(root, {0, 1}), 1) << "two threads of one core";
    EXPECT_EQ(CountCoresInSysfs(root, {0, 2, 4}), 3);
    ASSERT_TRUE(WriteStringToFile(root / "online", "0-3\n"));
    EXPECT_EQ(CountCoresInSysfs(root), 2) << "offline processors do not count";
    // The kernel's word that no core runs two threads: each processor is a core; "1" (or
    // anything else) leaves the count to the topology files.
    std::filesystem::create_directories(root / "smt");
    ASSERT_TRUE(WriteStringToFile(root / "smt" / "active", "0\n"));
    EXPECT_EQ(CountCoresInSysfs(root), 4) << "four online processors, one thread each";
    EXPECT_EQ(CountCoresInSysfs(root, {1, 2, 7}), 2) << "the allowed ones among the online";
    ASSERT_TRUE(WriteStringToFile(root / "online", "0-9\n"));
    EXPECT_EQ(CountCoresInSysfs(root), 8) << "cpu9 has no topology";
    ASSERT_TRUE(WriteStringToFile(root / "smt" / "active", "1\n"));
    EXPECT_EQ(CountCoresInSysfs(root), 4);
    std::filesystem::remove_all(root);
}

TEST(ProcessorCores, CountsOfThisMachine) {
    const int nCores = CountProcessorCores();
    EXPECT_GE(nCores, 1);
    EXPECT_LE(nCores, 4096);
    const int nForThreads = GetCoreCountForThreads();
    EXPECT_GE(nForThreads, 1);
    EXPECT_LE(nForThreads, 8);
}

}  // namespace
