// What a batch process leaves to its end: kept objects are never destroyed while the process
// lives; without that choice (and always under the address sanitizer) they go at once.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/BatchHeap.h"

namespace {

struct SBatchHeapCounted {
    explicit SBatchHeapCounted(int& nDestroyed) : m_nDestroyed(nDestroyed) {}
    ~SBatchHeapCounted() { ++m_nDestroyed; }
    int& m_nDestroyed;
};

TEST(BatchHeapTest, LeftObjectsLiveToTheProcessEndOnlyWhenChosen) {
    int nDestroyed = 0;
    SetFreeingLeftToProcessEnd(false);
    LeaveToProcessEnd(std::make_unique<SBatchHeapCounted>(nDestroyed));
    EXPECT_EQ(nDestroyed, 1) << "freed at once when the process frees its own";

    SetFreeingLeftToProcessEnd(true);
    const bool bLeft = IsFreeingLeftToProcessEnd();
    static int s_nKeptDestroyed = 0;  // outlives this test: the kept object refers to it
    LeaveToProcessEnd(std::make_unique<SBatchHeapCounted>(s_nKeptDestroyed));
    LeaveToProcessEnd(std::unique_ptr<SBatchHeapCounted>());
    EXPECT_EQ(s_nKeptDestroyed, bLeft ? 0 : 1);
    SetFreeingLeftToProcessEnd(false);
}

}  // namespace

namespace {

// A system's files as HugePagesStayBackedUnder reads them, under a folder of the test's own.
struct SHugePageSystem {
    const char* pszOrder;     ///< page_reporting_order's text; null: no such file
    const char* pszFeatures;  ///< the balloon's features; null: no balloon bound
    bool bBacked;
};

TEST(BatchHeapTest, HugePagesStayBackedUnlessABalloonReportsBlocksOfTheirSize) {
    const SHugePageSystem cases[] = {
        {nullptr, nullptr, true},                // no reporting at all (a machine of its own)
        {"9\n", nullptr, true},                  // reporting built in, no balloon bound
        {"9\n", "0110010100000000\n", false},    // the development machine's balloon
        {"10\n", "0000010000000000\n", false},   // 4 MiB blocks: a freed huge page goes with its neighbour
        {"11\n", "0110010100000000\n", true},    // no block that large: nothing reported
        {"9\n", "0110000100000000\n", true},     // a balloon without the reporting feature
        {"9\n", "01100", true},                  // too short to say
        {"nine\n", "0110010100000000\n", true},  // an order that is no number
    };
    const std::filesystem::path base = std::filesystem::path(testing::TempDir()) / "hugepages";
    int nCase = 0;
    for (const SHugePageSystem& c : cases) {
        const std::filesystem::path root = base / std::to_string(nCase++);
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        if (c.pszOrder) {
            std::filesystem::create_directories(root / "sys/module/page_reporting/parameters");
            std::ofstream(root / "sys/module/page_reporting/parameters/page_reporting_order") << c.pszOrder;
        }
        if (c.pszFeatures) {
            const std::filesystem::path drivers = root / "sys/bus/virtio/drivers/virtio_balloon";
            std::filesystem::create_directories(drivers / "virtio0");
            std::filesystem::create_directories(drivers / "module");  // not a device
            std::ofstream(drivers / "virtio0/features") << c.pszFeatures;
        }
        EXPECT_EQ(HugePagesStayBackedUnder(root), c.bBacked)
            << "order " << (c.pszOrder ? c.pszOrder : "none") << ", features "
            << (c.pszFeatures ? c.pszFeatures : "none");
    }
    std::filesystem::remove_all(base);
}

}  // namespace
