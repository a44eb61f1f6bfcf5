// What a batch process leaves to its end: kept objects are never destroyed while the process
// lives; without that choice (and always under the address sanitizer) they go at once.

#include <gtest/gtest.h>

#include <memory>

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
