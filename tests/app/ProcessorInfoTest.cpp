// The processor information of the developer tools: the counts over a system device tree
// written by the test.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AppFixture.h"
#include "app/CXXTestDlg.h"

namespace {

using app_test::CAppTest;

// Builds a small copy of the Linux sysfs layout in the test's own folder. The functions under test
// take the root as an argument, so the results don't depend on the machine running the tests.
class ProcessorInfoTest : public CAppTest {
protected:
    std::string SysRoot() const { return m_root.Folder() + "sys"; }
    void Write(const std::string& relative, const std::string& text) {
        const std::filesystem::path path = std::filesystem::path(SysRoot()) / relative;
        // Parent folders are made on demand, so entries can be written in any order.
        std::filesystem::create_directories(path.parent_path());
        // The newline matches what the kernel puts after sysfs values, so the reader has to cope
        // with it.
        std::ofstream(path) << text << "\n";
    }
    /// One processor: its package, its core's threads and its caches (level, type, shared list).
    void Cpu(int n, const std::string& package, const std::string& siblings,
             std::initializer_list<std::tuple<int, const char*, std::string>> caches) {
        const std::string dir = "devices/system/cpu/cpu" + std::to_string(n) + "/";
        Write(dir + "topology/physical_package_id", package);
        Write(dir + "topology/thread_siblings_list", siblings);
        int nIndex = 0;
        // Folders are numbered by position in the list, not by cache level: data and instruction
        // caches of level 1 become index0 and index1. An empty list writes no cache folder.
        for (const auto& [nLevel, pszType, shared] : caches) {
            const std::string cache = dir + "cache/index" + std::to_string(nIndex++) + "/";
            Write(cache + "level", std::to_string(nLevel));
            Write(cache + "type", pszType);
            Write(cache + "shared_cpu_list", shared);
        }
    }
};

TEST_F(ProcessorInfoTest, CoresOfFourThreadsEachCountEightLogicalProcessors) {
    // Two cores whose thread masks are 0x0F and 0xF0, one package, no NUMA folder.
    for (int n = 0; n < 8; ++n) {
        const std::string core = n < 4 ? "0-3" : "4-7";
        // Every processor repeats the caches it shares, so the tree holds 32 cache folders for 7
        // real caches. They must be told apart by level, type and shared list: two types times two
        // cores give 4 at level 1, two lists give 2 at level 2, and "0-7" gives 1 at level 3.
        Cpu(n, "0", core, {{1, "Data", core}, {1, "Instruction", core}, {2, "Unified", core}, {3, "Unified", "0-7"}});
    }
    Write("devices/system/cpu/online", "0-7");  // not a processor folder
    SProcessorCounts counts;
    ASSERT_TRUE(ReadProcessorCounts(SysRoot(), counts));
    EXPECT_EQ(counts.m_nCores, 2);
    EXPECT_EQ(counts.m_nLogical, 8);
    EXPECT_EQ(counts.m_nPackages, 1);
    EXPECT_EQ(counts.m_nNumaNodes, 1) << "no NUMA information: one node";
    EXPECT_EQ(counts.m_nCaches[0], 4) << "data and instruction caches of each core";
    EXPECT_EQ(counts.m_nCaches[1], 2);
    EXPECT_EQ(counts.m_nCaches[2], 1) << "one cache shared by all";
    EXPECT_EQ(BuildProcessorReport(SysRoot()),
              "\nGetLogicalProcessorInformation results:\r\n"
              "Number of NUMA nodes: 1\r\n"
              "Number of physical processor packages: 1\r\n"
              "Number of processor cores: 2\r\n"
              "Number of logical processors: 8\r\n"
              "Number of processor L1/L2/L3 caches: 4/2/1\r\n");
}

TEST_F(ProcessorInfoTest, PackagesNodesAndOfflineProcessors) {
    Cpu(0, "0", "0", {});
    Cpu(1, "1", "1", {});
    // Processors 2 and 3 name the same siblings and form one core. With the lists "0" and "1" that
    // makes 3 cores for 4 logical processors.
    Cpu(2, "1", "2,3", {});
    Cpu(3, "1", "2,3", {});
    // An offline processor has no topology and is not counted.
    Write("devices/system/cpu/cpu4/online", "0");
    Write("devices/system/node/node0/cpulist", "0");
    Write("devices/system/node/node1/cpulist", "1-3");
    // A file beside the node folders whose name doesn't start with "node"; counting it would give
    // 3 nodes instead of 2.
    Write("devices/system/node/has_cpu", "0-1");
    SProcessorCounts counts;
    ASSERT_TRUE(ReadProcessorCounts(SysRoot(), counts));
    EXPECT_EQ(counts.m_nPackages, 2);
    EXPECT_EQ(counts.m_nCores, 3);
    EXPECT_EQ(counts.m_nLogical, 4);
    EXPECT_EQ(counts.m_nNumaNodes, 2);
}

TEST_F(ProcessorInfoTest, ATreeWithoutProcessorsSaysItIsNotSupported) {
    EXPECT_EQ(BuildProcessorReport(SysRoot()), "\nGetLogicalProcessorInformation is not supported.\n");
    // A processor folder now exists but has no topology, so the count stays at zero and the report
    // is the same as for an empty tree.
    Write("devices/system/cpu/cpu0/online", "1");
    EXPECT_EQ(BuildProcessorReport(SysRoot()), "\nGetLogicalProcessorInformation is not supported.\n");
}

}  // namespace
