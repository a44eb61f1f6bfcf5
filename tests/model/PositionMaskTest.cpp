#include <gtest/gtest.h>

#include <vector>

#include "model/PositionMask.h"

namespace {

struct MaskCase {
    int nMask;
    int nCount;
    std::vector<int> selected;  // the indexes the mask selects, in rising order
};

// One bit names one index (even beyond the count); any other mask selects the
// indexes below the count whose bits it holds.
const MaskCase kMaskCases[] = {
    {-1, 5, {0, 1, 2, 3, 4}},
    {0, 5, {}},
    {0b100, 5, {2}},
    {0b100, 2, {2}},               // one bit: names index 2 although the count is 2
    {0b10110, 3, {1, 2}},          // bit 4 lies beyond the count
    {0b11, 10, {0, 1}},
    {static_cast<int>(0x80000000u), 5, {31}},  // the sign bit alone names index 31
    {-1, 32, {}},                  // filled below: all 32
    {0x7FFFFFFF, 40, {}},          // filled below: 0..30
};

std::vector<int> Expected(const MaskCase& c) {
    std::vector<int> v = c.selected;
    if (c.nMask == -1 && c.nCount == 32)
        for (int i = 0; i < 32; ++i) v.push_back(i);
    if (c.nMask == 0x7FFFFFFF)
        for (int i = 0; i < 31; ++i) v.push_back(i);
    return v;
}

TEST(PositionMask, SelectsTheIndexesOfTheRule) {
    for (const MaskCase& c : kMaskCases) {
        const std::vector<int> expected = Expected(c);
        SCOPED_TRACE(testing::Message() << "mask " << c.nMask << " count " << c.nCount);

        std::vector<int> visited;
        ForEachIndexInMask(c.nMask, c.nCount, [&](int i) { visited.push_back(i); });
        EXPECT_EQ(visited, expected);

        for (int i = -1; i < 33; ++i) {
            const bool bIn = std::find(expected.begin(), expected.end(), i) != expected.end();
            EXPECT_EQ(MaskSelectsIndex(c.nMask, i, c.nCount), bIn) << "index " << i;
        }
        EXPECT_EQ(CountSelectedIndexes(c.nMask, c.nCount), static_cast<int>(expected.size()));
    }
}

TEST(PositionMask, FullAndCutMasks) {
    EXPECT_EQ(FullMask(0), 0);
    EXPECT_EQ(FullMask(-3), 0);
    EXPECT_EQ(FullMask(5), 0b11111);
    EXPECT_EQ(FullMask(31), 0x7FFFFFFF);
    EXPECT_EQ(FullMask(32), -1);
    EXPECT_EQ(FullMask(99), -1);
    EXPECT_EQ(CutMask(-1, 3), 0b111);
    EXPECT_EQ(MaskSingleIndex(0), -1);
    EXPECT_EQ(MaskSingleIndex(0b1010), -1);
    EXPECT_EQ(MaskSingleIndex(0b1000), 3);
    EXPECT_EQ(IndexToMask(32), 0);
    EXPECT_EQ(IndexToMask(-1), 0);
}

}  // namespace
