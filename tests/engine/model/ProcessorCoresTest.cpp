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

// Checks the thread count table, the generator settings that use it, the CPU list parser, the
// sysfs core counter and the control group quota reader against values worked out by hand. The
// sysfs and quota tests build a small tree in the temporary folder and change it one step at a
// time, so an expectation can depend on files written many lines above it. Both readers take the
// root folder as an argument, which lets a test point them at such a tree. The last test asks the
// real machine and can therefore check ranges only.
TEST(ThreadCount, Table) {
    struct Case {
        int nCores;
        bool bSecond;
        int nLessons, nStudents;
        int nThreads, nSpin;
    };
    // The rows sit on both sides of each step. With 8 cores, 500 lessons and 500 students still
    // give 7 threads, 501 of either give 3, and 1001 lessons give 1. The 3 is a ceiling, since 2
    // cores with 600 lessons stay at 2. Core counts of 0 and -2 still give one thread.
    const Case cases[] = {
        {4, true, 10, 10, 3, 0},     {4, false, 10, 10, 4, 1},    {5, true, 10, 10, 4, 0},    {16, true, 10, 10, 4, 0},
        {2, true, 10, 10, 2, 0},     {7, false, 10, 10, 7, 1},    {64, false, 10, 10, 7, 1},  {6, false, 10, 10, 5, 1},
        {3, false, 10, 10, 3, 1},    {0, false, 10, 10, 1, 1},    {-2, true, 10, 10, 1, 0},   {8, false, 1001, 0, 1, 1},
        {8, false, 1000, 0, 3, 1},   {8, false, 501, 0, 3, 1},    {8, false, 10, 501, 3, 1},  {8, false, 500, 500, 7, 1},
        {3, false, 600, 600, 3, 1},  {2, false, 600, 600, 2, 1},
    };
    for (const Case& c : cases) {
        // -7 is neither of the expected values 0 and 1, so a call that leaves the output unwritten
        // fails below.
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
    // With 4 cores the second table gives 3 threads and the first gives 4. An auxiliary generator
    // gets 1 from the same host that gives a normal one 4.
    for (const Case& c : {Case{true, false, 3}, Case{false, false, 4}, Case{false, true, 1}}) {
        host->m_bSecondThreadTable = c.bSecond;
        // The settings are there right after construction, so the host must be set up before this
        // line; no model build is needed.
        CAlgoritmus alg(&year.rok, "", c.bAuxiliary, nullptr, false, host.get());
        EXPECT_EQ(alg.m_nEngineThreads, c.nThreads);
        EXPECT_EQ(alg.m_nengine_spinlockmode, c.bAuxiliary ? 1 : (c.bSecond ? 0 : 1));
    }
    // m_nCores is still 4, so the single thread can only come from this flag.
    host->m_bSeveralCores = false;
    CAlgoritmus single(&year.rok, "", false, nullptr, false, host.get());
    EXPECT_EQ(single.m_nEngineThreads, 1);
}

TEST(ProcessorCores, CpuLists) {
    struct Case {
        const char* pText;
        std::set<int> cpus;
    };
    // A reversed range, a word and a doubled dash give an empty set, while the trailing comma in
    // "1," keeps the 1 read before it.
    const Case cases[] = {{"0-3", {0, 1, 2, 3}}, {"0,2,4-5", {0, 2, 4, 5}}, {"7", {7}}, {"", {}},
                          {"3-1", {}},           {"a", {}},                 {"1,", {1}}, {"0--2", {}}};
    for (const Case& c : cases) EXPECT_EQ(ParseCpuList(c.pText), c.cpus) << c.pText;
}

/// Writes a processor's topology files under root.
void WriteCpu(const std::filesystem::path& root, int nCpu, const std::string& package, const std::string& core) {
    const std::filesystem::path dir = root / ("cpu" + std::to_string(nCpu)) / "topology";
    std::filesystem::create_directories(dir);
    // A failed ASSERT leaves only this helper; the calling test records the failure and goes on.
    ASSERT_TRUE(WriteStringToFile(dir / "physical_package_id", package + "\n"));
    ASSERT_TRUE(WriteStringToFile(dir / "core_id", core + "\n"));
}

TEST(ProcessorCores, SysfsTopology) {
    // The process id keeps runs that overlap in time out of each other's tree.
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("pux_cpus_" + std::to_string(::getpid()));
    // Leftovers of an earlier run would add processors. The folder is not made again here, so the
    // first check meets a missing root.
    std::filesystem::remove_all(root);
    EXPECT_EQ(CountCoresInSysfs(root), 0) << "no topology: 0, never an error code";
    // Two packages of two cores with two threads each: 4 cores, 8 processors.
    int nCpu = 0;
    // Gives cpu0 and cpu1 to package 0 core 0, cpu2 and cpu3 to package 0 core 1, and cpu4 to cpu7
    // to package 1. Core ids repeat between the packages, so counting core ids alone would give 2
    // and not 4.
    for (const char* pPackage : {"0", "1"})
        for (const char* pCore : {"0", "1"})
            for (int t = 0; t < 2; ++t) WriteCpu(root, nCpu++, pPackage, pCore);
    // The name starts like a processor's folder but no number follows, so it must not be counted.
    std::filesystem::create_directories(root / "cpufreq");
    std::filesystem::create_directories(root / "cpu9");  // no topology
    EXPECT_EQ(CountCoresInSysfs(root), 4);
    EXPECT_EQ(CountCoresInSysfs(root, {0, 1}), 1) << "two threads of one core";
    // cpu0 and cpu4 share core id 0 and differ only in the package.
    EXPECT_EQ(CountCoresInSysfs(root, {0, 2, 4}), 3);
    // Leaves cpu0 to cpu3, which are the two cores of package 0.
    ASSERT_TRUE(WriteStringToFile(root / "online", "0-3\n"));
    EXPECT_EQ(CountCoresInSysfs(root), 2) << "offline processors do not count";
    // The kernel's word that no core runs two threads: each processor is a core; "1" (or
    // anything else) leaves the count to the topology files.
    std::filesystem::create_directories(root / "smt");
    ASSERT_TRUE(WriteStringToFile(root / "smt" / "active", "0\n"));
    EXPECT_EQ(CountCoresInSysfs(root), 4) << "four online processors, one thread each";
    // cpu7 is allowed but offline, so cpu1 and cpu2 remain.
    EXPECT_EQ(CountCoresInSysfs(root, {1, 2, 7}), 2) << "the allowed ones among the online";
    // The list now also names cpu8, which has no folder at all.
    ASSERT_TRUE(WriteStringToFile(root / "online", "0-9\n"));
    EXPECT_EQ(CountCoresInSysfs(root), 8) << "cpu9 has no topology";
    ASSERT_TRUE(WriteStringToFile(root / "smt" / "active", "1\n"));
    EXPECT_EQ(CountCoresInSysfs(root), 4);
    std::filesystem::remove_all(root);
}

/// Writes one file of a control group under root, its folders made.
void WriteGroupFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(WriteStringToFile(file, text + "\n"));
}

TEST(ProcessorCores, ControlGroupQuota) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("pux_quota_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    // A unified hierarchy at /sys/fs/cgroup (a container's: its root is its own group) and a
    // version 1 processor controller at a mount point with a blank in its name.
    const std::string mounts =
        "30 23 0:26 / /sys/fs/cgroup rw,nosuid shared:4 - cgroup2 cgroup2 rw,nsdelegate\n"
        "33 32 0:29 / /sys/fs/cgroup/cpu\\040v1 rw,relatime - cgroup cgroup rw,cpu,cpuacct\n"
        "34 32 0:30 / /sys/fs/cgroup/memory rw,relatime - cgroup cgroup rw,memory\n"
        "35 23 0:31 / /proc rw - proc proc rw\n";
    // No leading slash here: appending an absolute path would drop root and lead to the machine's
    // own hierarchy.
    const std::filesystem::path v2 = root / "sys/fs/cgroup";
    // The mount table writes the blank as \040, so the reader must decode it to find this folder.
    const std::filesystem::path v1 = root / "sys/fs/cgroup/cpu v1";
    const std::string v2Only = "0::/jobs/run\n";
    EXPECT_EQ(CountQuotaCores(mounts, v2Only, root), 0) << "no files: no quota";
    WriteGroupFile(v2 / "jobs/run/cpu.max", "max 100000");
    EXPECT_EQ(CountQuotaCores(mounts, v2Only, root), 0) << "max: no quota";
    // The group's own file still says max, so the limit comes from the parent: 250000 / 100000 =
    // 2.5, cut to 2.
    WriteGroupFile(v2 / "jobs/cpu.max", "250000 100000");
    EXPECT_EQ(CountQuotaCores(mounts, v2Only, root), 2) << "a parent's 2.5 processors: two whole ones";
    // 0.5 cut to a whole number would be 0, which means no quota, so the result is raised to 1.
    WriteGroupFile(v2 / "jobs/run/cpu.max", "50000 100000");
    EXPECT_EQ(CountQuotaCores(mounts, v2Only, root), 1) << "half a processor is still one";
    // The group alone would allow 4, the parent still allows 2.
    WriteGroupFile(v2 / "jobs/run/cpu.max", "400000 100000");
    EXPECT_EQ(CountQuotaCores(mounts, v2Only, root), 2) << "the tightest of the group and its parents";
    WriteGroupFile(v2 / "jobs/run/cpu.max", "garbage");
    EXPECT_EQ(CountQuotaCores(mounts, v2Only, root), 2) << "an unreadable file is no quota";

    // Version 1: the group of the hierarchy whose controllers include "cpu".
    const std::string both = "5:memory:/jobs\n4:cpu,cpuacct:/batch\n0::/jobs/run\n";
    WriteGroupFile(v1 / "batch/cpu.cfs_quota_us", "-1");
    WriteGroupFile(v1 / "batch/cpu.cfs_period_us", "100000");
    EXPECT_EQ(CountQuotaCores(mounts, both, root), 2) << "-1: no quota in version 1";
    // 100000 / 100000 = 1, below the 2 that the version 2 parent still gives.
    WriteGroupFile(v1 / "batch/cpu.cfs_quota_us", "100000");
    EXPECT_EQ(CountQuotaCores(mounts, both, root), 1) << "both hierarchies: the tighter";
    // Without the version 2 files the 1 below comes from version 1 alone.
    std::filesystem::remove_all(v2 / "jobs");
    EXPECT_EQ(CountQuotaCores(mounts, both, root), 1);
    EXPECT_EQ(CountQuotaCores(mounts, "4:cpu,cpuacct:/other\n", root), 0) << "another group";
    EXPECT_EQ(CountQuotaCores(mounts, "", root), 0);
    EXPECT_EQ(CountQuotaCores("", both, root), 0);

    // A mount of a part of the tree shows only the groups below its root.
    const std::string part = "40 23 0:26 /jobs /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n";
    // The mount shows /jobs as its root, so the group /jobs/run is found at run below the mount
    // point.
    WriteGroupFile(v2 / "run/cpu.max", "300000 100000");
    EXPECT_EQ(CountQuotaCores(part, "0::/jobs/run\n", root), 3);
    // A plain comparison of the first letters would cut /jobs off, find the run folder and report
    // 3.
    EXPECT_EQ(CountQuotaCores(part, "0::/jobsrun\n", root), 0) << "not below the mount's root";
    std::filesystem::remove_all(root);
}

TEST(ProcessorCores, CountsOfThisMachine) {
    const int nCores = CountProcessorCores();
    EXPECT_GE(nCores, 1);
    EXPECT_LE(nCores, 4096);
    const int nForThreads = GetCoreCountForThreads();
    EXPECT_GE(nForThreads, 1);
    EXPECT_LE(nForThreads, 8);
    const int nQuota = ProcessQuotaCores();
    EXPECT_GE(nQuota, 0);
    // 0 stands for no quota, so the cap holds only for a positive value.
    if (nQuota > 0) {
        EXPECT_LE(nCores, nQuota) << "the quota caps the count";
    }
}

}  // namespace
