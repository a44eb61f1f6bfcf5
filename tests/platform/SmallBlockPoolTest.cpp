// The batch process's pool of small blocks: blocks of every class apart and aligned, freed
// blocks reused by their own class only, the figure in use equal to what the system allocator
// would count (the helpers' "helperlargeheap" reads it), a used-up range refusing.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/SmallBlockPool.h"

namespace {

#if defined(__linux__)
constexpr bool kLinux = true;
#else
constexpr bool kLinux = false;
#endif

using small_block_pool::CSmallBlockPool;
using small_block_pool::kChunkBytes;
using small_block_pool::SSmallBlockCache;

struct SPoolFixture : ::testing::Test {
    static constexpr std::size_t kChunks = 40;  // the first holds the chunks' classes
    void SetUp() override {
        m_pRange.reset(static_cast<char*>(std::aligned_alloc(kChunkBytes, kChunks * kChunkBytes)));
        m_pool.Attach(m_pRange.get(), kChunks * kChunkBytes);
        ASSERT_TRUE(m_pool.IsActive());
    }
    struct SFree {
        void operator()(char* p) const { std::free(p); }
    };
    std::unique_ptr<char, SFree> m_pRange;
    CSmallBlockPool m_pool;
};

TEST_F(SPoolFixture, BlocksOfEveryClassAreApartAlignedAndCountedAsTheSystemWould) {
    // Around the classes' edges (8 bytes a class, 16 between blocks) and the system's rounding
    // (its chunk: size + 8 rounded up to 16, at least 32).
    const std::size_t aSizes[] = {0,  1,    8,    9,    16,   17,   24,   25,   40,  41,
                                  56, 1016, 1023, 1024, 1025, 1032, 1033, 2047, 2048};
    const std::int64_t aSystem[] = {32, 32,   32,   32,   32,   32,   32,   48,   48,  64,
                                    64, 1024, 1040, 1040, 1040, 1040, 1056, 2064, 2064};
    SSmallBlockCache cache;
    std::vector<std::pair<unsigned char*, std::size_t>> blocks;
    std::int64_t nExpected = 0;
    for (int nRound = 0; nRound < 3; ++nRound) {
        for (std::size_t k = 0; k < std::size(aSizes); ++k) {
            EXPECT_EQ(CSmallBlockPool::SystemChunkBytes(aSizes[k]), aSystem[k]) << aSizes[k];
            auto* p = static_cast<unsigned char*>(m_pool.Allocate(cache, aSizes[k]));
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(m_pool.Holds(p));
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u) << aSizes[k];
            std::memset(p, static_cast<int>(blocks.size() + 1), aSizes[k]);
            blocks.emplace_back(p, aSizes[k]);
            nExpected += aSystem[k];
        }
    }
    EXPECT_EQ(m_pool.BytesInUse(), nExpected);
    // Every block still holds its own bytes: no two overlap.
    for (std::size_t b = 0; b < blocks.size(); ++b)
        for (std::size_t i = 0; i < blocks[b].second; ++i)
            ASSERT_EQ(blocks[b].first[i], static_cast<unsigned char>(b + 1)) << "block " << b << " byte " << i;
    for (const auto& [p, n] : blocks) m_pool.Free(cache, p);
    EXPECT_EQ(m_pool.BytesInUse(), 0);
}

TEST_F(SPoolFixture, AFreedBlockGoesBackToItsOwnClassOnly) {
    SSmallBlockCache cache;
    void* p24 = m_pool.Allocate(cache, 24);
    void* p32 = m_pool.Allocate(cache, 32);
    m_pool.Free(cache, p24);
    EXPECT_NE(m_pool.Allocate(cache, 32), p24) << "a 32-byte block is not taken from the 17-24 byte class";
    EXPECT_EQ(m_pool.Allocate(cache, 17), p24) << "the same class (17-24 bytes) takes it back";
    m_pool.Free(cache, p32);
    EXPECT_EQ(m_pool.Allocate(cache, 25), p32);
}

TEST_F(SPoolFixture, BlocksFreedByAnotherThreadsCacheKeepTheSumAndAUsedUpRangeRefuses) {
    SSmallBlockCache mine;
    SSmallBlockCache other;
    std::vector<void*> blocks;
    // 39 chunks of 8 KiB, eight 1024-byte blocks each.
    while (void* p = m_pool.Allocate(mine, 1024)) blocks.push_back(p);
    EXPECT_EQ(blocks.size(), (kChunks - 1) * (kChunkBytes / 1024));
    EXPECT_EQ(m_pool.Allocate(other, 8), nullptr) << "no chunk left for another class";
    EXPECT_EQ(m_pool.BytesInUse(), static_cast<std::int64_t>(blocks.size()) * 1040);
    m_pool.Free(other, blocks.back());
    EXPECT_EQ(m_pool.BytesInUse(), static_cast<std::int64_t>(blocks.size() - 1) * 1040);
    EXPECT_EQ(m_pool.Allocate(other, 1017), blocks.back())
        << "the freeing cache hands it out again (1017-1024 bytes: one class)";
    EXPECT_EQ(m_pool.BytesInUse(), static_cast<std::int64_t>(blocks.size()) * 1040);
}

TEST(SmallBlockPool, AClassTableOfItsOwnLeavesEveryChunkOfTheRangeToBlocks) {
    constexpr std::size_t kChunks = 8;
    struct SFree {
        void operator()(char* p) const { std::free(p); }
    };
    std::unique_ptr<char, SFree> range(static_cast<char*>(std::aligned_alloc(kChunkBytes, kChunks * kChunkBytes)));
    std::vector<std::uint16_t> table(kChunks, 0);
    CSmallBlockPool pool;
    pool.Attach(range.get(), kChunks * kChunkBytes, table.data());
    ASSERT_TRUE(pool.IsActive());
    SSmallBlockCache cache;
    // The largest class: four blocks a chunk, the first at the range's start.
    std::vector<void*> blocks;
    while (void* p = pool.Allocate(cache, 2048)) blocks.push_back(p);
    ASSERT_EQ(blocks.size(), kChunks * (kChunkBytes / 2048));
    EXPECT_EQ(blocks.front(), static_cast<void*>(range.get()));
    EXPECT_EQ(table.front(), small_block_pool::kClassCount);
    // A freed block of the largest class comes back to a size of the same class only.
    pool.Free(cache, blocks[5]);
    EXPECT_EQ(pool.Allocate(cache, 2040), nullptr) << "2033-2040 bytes: the class below, no chunk left";
    EXPECT_EQ(pool.Allocate(cache, 2041), blocks[5]);
}

TEST_F(SPoolFixture, HoldsOnlyItsOwnRange) {
    std::unique_ptr<char[]> outside(new char[16]);
    const char* pBase = m_pRange.get();
    EXPECT_FALSE(m_pool.Holds(nullptr));
    EXPECT_FALSE(m_pool.Holds(outside.get()));
    EXPECT_FALSE(m_pool.Holds(pBase + kChunks * kChunkBytes));
    EXPECT_TRUE(m_pool.Holds(pBase + kChunks * kChunkBytes - 1));
    EXPECT_FALSE(CSmallBlockPool().Holds(pBase)) << "a pool not attached holds nothing";
}

TEST(SmallBlockPool, AHugePageProbeAnswersByTheTimeItsPageTook) {
    // The probe backs a page of its own and gives it back; it answers false where the page took
    // longer than the bound (a bound below zero: always) and true within a bound no backing
    // reaches, wherever the system backs pages on request.
    constexpr bool bBacks = kLinux && !SMALL_BLOCK_POOL_SANITIZED;
    const struct {
        std::int64_t nBoundMicros;
        bool bExpected;
    } aCases[] = {{-1, false}, {std::int64_t{60} * 1000000, bBacks}};
    for (const auto& c : aCases)
        EXPECT_EQ(small_block_pool::HugePageComesBacked(c.nBoundMicros), c.bExpected) << c.nBoundMicros;
}

}  // namespace
