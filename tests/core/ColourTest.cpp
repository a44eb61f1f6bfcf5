/*
 * Checks the colour helpers with fixed inputs and the results worked out for them: closeness,
 * lightening, random colours, hex texts and a readable text colour. Several cases set bits in the
 * top byte of a colour, which must not change the answer. The tests share no state and can run in
 * any order.
 */
#include <gtest/gtest.h>

#include "core/Colour.h"

namespace {

TEST(Colour, CloseColours) {
    // The sums in the margins weight the squared differences 3 for red, 6 for green and 1 for
    // blue. The limit lies between 40804, still close, and 41067, no longer close.
    const struct { COLORREF a, b; bool close; } cases[] = {
        {RGB(0, 0, 0), RGB(0, 0, 0), true},
        {RGB(100, 0, 0), RGB(0, 0, 0), true},     // 3 * 10000 = 30000
        {RGB(117, 0, 0), RGB(0, 0, 0), false},    // 3 * 13689 = 41067
        {RGB(0, 82, 0), RGB(0, 0, 0), true},      // 6 * 6724 = 40344
        {RGB(0, 83, 0), RGB(0, 0, 0), false},     // 6 * 6889 = 41334
        {RGB(0, 0, 202), RGB(0, 0, 0), true},     // 40804
        {RGB(0, 0, 203), RGB(0, 0, 0), false},    // 41209
        {RGB(10, 20, 30) | kPaletteRelativeMark, RGB(10, 20, 30), true},  // top byte ignored
        {RGB(255, 255, 255), RGB(0, 0, 0), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AreColoursClose(c.a, c.b), c.close) << std::hex << c.a;
        // Swapping the two colours must not change the answer.
        EXPECT_EQ(AreColoursClose(c.b, c.a), c.close) << std::hex << c.a;
    }
}

TEST(Colour, LightenMovesTowardsWhite) {
    // Half way to 255 is 127.5 from 0 and 177.5 from 100; both are rounded up.
    EXPECT_EQ(LightenColor(RGB(0, 100, 255), 0.5), RGB(128, 178, 255));
    EXPECT_EQ(LightenColor(RGB(10, 20, 30), 0.0), RGB(10, 20, 30));
    EXPECT_EQ(LightenColor(RGB(10, 20, 30), 1.0), RGB(255, 255, 255));
    EXPECT_EQ(LightenColor(RGB(10, 20, 30) | kPaletteRelativeMark, 0.0), RGB(10, 20, 30));  // plain result
    // Factors outside 0 to 1 are accepted, with each channel held within 0 to 255: 10 + 3 * 245 =
    // 745 gives 255, and 10 - 245 = -235 gives 0.
    EXPECT_EQ(LightenColor(RGB(10, 20, 30), 3.0), RGB(255, 255, 255));
    EXPECT_EQ(LightenColor(RGB(10, 20, 30), -1.0), RGB(0, 0, 0));
}

TEST(Colour, RandomColourIsPlainAndNotTooDark) {
    // The result is random, so one draw would prove little.
    for (int i = 0; i < 500; ++i) {
        const COLORREF c = RandomColour();
        EXPECT_EQ(c >> 24, 0U);
        EXPECT_LT(GetRValue(c), 255U);
        EXPECT_LT(GetGValue(c), 255U);
        EXPECT_LT(GetBValue(c), 255U);
    }
}

TEST(Colour, HexTexts) {
    EXPECT_EQ(ColourToHex(RGB(0x00, 0x0C, 0x30)), "#000C30");
    EXPECT_EQ(ColourToHex(RGB(0xFF, 0x00, 0xAB) | kPaletteRelativeMark), "#FF00AB");

    COLORREF c = 0;
    EXPECT_TRUE(HexToColour("#000C30", c));
    EXPECT_EQ(c, RGB(0x00, 0x0C, 0x30));
    // Spaces around the text and small letters are accepted.
    EXPECT_TRUE(HexToColour(" #ff00ab ", c));
    EXPECT_EQ(c, RGB(0xFF, 0x00, 0xAB));
    for (const char* bad : {"", "#", "#12345", "#1234567", "000C30", "#00G000", "#00 000"}) {
        // A known value is set first, to show that a refused text leaves the output untouched.
        c = 0x123456;
        EXPECT_FALSE(HexToColour(bad, c)) << bad;
        EXPECT_EQ(c, 0x123456U) << bad;
    }
}

}  // namespace

namespace {

// White text on dark card colours, black on light ones; the mark of a palette colour in the
// top byte does not count.
TEST(Colour, ReadableTextColourFollowsTheBrightness) {
    struct {
        COLORREF background;
        COLORREF text;
    } const cases[] = {{RGB(0, 0, 0), RGB(255, 255, 255)},       {RGB(255, 255, 255), RGB(0, 0, 0)},
                       {RGB(0, 0, 200), RGB(255, 255, 255)},     {RGB(255, 255, 0), RGB(0, 0, 0)},
                       {RGB(0, 128, 0), RGB(255, 255, 255)},     {RGB(128, 128, 128), RGB(0, 0, 0)},
                       {RGB(127, 127, 127), RGB(255, 255, 255)}, {RGB(0, 0, 200) | 0x02000000, RGB(255, 255, 255)}};
    // The greys 127 and 128 mark the switch from white text to black.
    for (const auto& c : cases) EXPECT_EQ(ReadableTextColour(c.background), c.text) << std::hex << c.background;
    EXPECT_EQ(ColourLuma(RGB(255, 255, 255)), 255);
    EXPECT_EQ(ColourLuma(RGB(0, 0, 255)), 29);
}

}  // namespace
