/*
 * Runs the text helpers against tables of inputs and expected results: number texts, ranges, clock
 * times, trimming, comparing, cutting text out and bit masks. Most loops stream the input into the
 * check, so a failing row names itself. Helpers that undo or mirror each other are also run
 * against each other, such as range formatting with range parsing and plain texts with prepared
 * comparison keys. The special character test uses state outside itself, the list of shown boxes
 * and the quiet mode, and so clears or resets both as it goes.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/Defs.h"
#include "core/StringUtil.h"
#include "platform/MessageBox.h"

namespace {

TEST(StringUtil, NumberTexts) {
    EXPECT_EQ(IntToStr(-42), "-42");
    EXPECT_EQ(DoubleToStr(2.5, 2), "2.50");
    // A negative number of decimals gives the rounded whole number: 2.7 becomes "3".
    EXPECT_EQ(DoubleToStr(2.7, -3), "3");
    // The third argument is a minimum width: "3.1" is padded on the left to six characters, while
    // "1234.5" is longer than 2 and is not cut.
    EXPECT_EQ(FloatToStr(3.14159, 1, 6), "   3.1");
    EXPECT_EQ(FloatToStr(1234.5, 1, 2), "1234.5");
    // Only -1 stands for "no number"; -2 is printed as it is.
    EXPECT_EQ(IntToTextOrDefault(-1, "none"), "none");
    EXPECT_EQ(IntToTextOrDefault(-2, "none"), "-2");
    EXPECT_EQ(IntToTextOrDefault(7, "none"), "7");

    // At most two decimals, with trailing zeros dropped: 10.10 gives "10.1". The value -0.001
    // rounds to zero and must lose its minus sign too.
    const struct { double value; const char* text; } decimals[] = {
        {1.5, "1.5"}, {2.0, "2"}, {100.0, "100"}, {0.126, "0.13"}, {-0.001, "0"},
        {10.10, "10.1"}, {-3.25, "-3.25"}, {kUnsetDecimal, ""},
    };
    for (const auto& c : decimals) EXPECT_EQ(FormatDecimal2(c.value), c.text) << c.value;
}

TEST(StringUtil, TextToIntFollowsAtoiAndSaturates) {
    EXPECT_EQ(TextToInt("  -12abc"), -12);
    EXPECT_EQ(TextToInt("+7"), 7);
    EXPECT_EQ(TextToInt("x1"), 0);
    EXPECT_EQ(TextToInt(""), 0);
    // Twenty nines do not fit in 64 bits either, so narrowing a wrapped 64-bit result would not
    // give this limit.
    EXPECT_EQ(TextToInt("99999999999999999999"), INT_MAX);
    EXPECT_EQ(TextToInt("-99999999999999999999"), INT_MIN);
}

TEST(StringUtil, NumberRanges) {
    // In a range -1 marks an open end. "4+" and "4-" both set only the lower bound, and a lone "7"
    // or "-7" sets only the upper one, so a leading minus is never a sign. Blank text is a valid
    // range that is open at both ends.
    const struct { const char* text; int from, to; bool ok; } cases[] = {
        {"3-5", 3, 5, true},   {" 3 - 5 ", 3, 5, true}, {"4+", 4, -1, true}, {"4-", 4, -1, true},
        {"7", -1, 7, true},    {"-7", -1, 7, true},     {"", -1, -1, true},  {"   ", -1, -1, true},
        {"a-5", -1, -1, false}, {"3-5-7", -1, -1, false}, {"1.5", -1, -1, false},
        {"99999999999", -1, -1, false},
    };
    for (const auto& c : cases) {
        // No case expects 99, so these values show that both bounds are written even when the
        // parse fails.
        int from = 99, to = 99;
        EXPECT_EQ(ParseNumberRange(c.text, from, to), c.ok) << c.text;
        EXPECT_EQ(from, c.from) << c.text;
        EXPECT_EQ(to, c.to) << c.text;
    }

    const struct { int from, to; const char* text; } formats[] = {
        {3, 5, "3-5"}, {4, -1, "4+"}, {-1, 7, "7"}, {-1, -1, ""}, {0, 0, "0-0"}, {-5, -9, ""},
    };
    // Each text is parsed back. Negative bounds all count as open, so -5 and -9 give "" and return
    // as -1 and -1, which is why the expected values go through std::max. Zero is a real bound and
    // prints "0-0".
    for (const auto& c : formats) {
        EXPECT_EQ(FormatNumberRange(c.from, c.to), c.text);
        int from = 0, to = 0;
        ASSERT_TRUE(ParseNumberRange(c.text, from, to));
        EXPECT_EQ(from, std::max(c.from, -1));
        EXPECT_EQ(to, std::max(c.to, -1));
    }
}

TEST(StringUtil, ClockTimes) {
    // On the 12-hour clock hours 0 and 12 both print as 12, and 13 becomes 1. An unknown format
    // such as 7 prints like the 24-hour one.
    const struct { int hour, minute, format; const char* text; } cases[] = {
        {8, 5, ClockFormat24, "8:05"},   {14, 30, ClockFormat24, "14:30"}, {24, 0, ClockFormat24, "24:00"},
        {0, 0, ClockFormat12, "12:00 AM"}, {11, 59, ClockFormat12, "11:59 AM"}, {12, 0, ClockFormat12, "12:00 PM"},
        {13, 15, ClockFormat12, "1:15 PM"}, {23, 0, ClockFormat12, "11:00 PM"}, {9, 0, 7, "9:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatClockTime(c.hour, c.minute, c.format), c.text);

    EXPECT_EQ(FormatTimeRange(8, 0, 8, 45, ClockFormat24), "8:00 - 8:45");
    // When both times lie in the same half of the day, AM or PM is written once, at the end. From
    // 11:30 to 12:15 the range crosses noon, so each time needs its own.
    EXPECT_EQ(FormatTimeRange(8, 0, 8, 45, ClockFormat12), "8:00 - 8:45 AM");
    EXPECT_EQ(FormatTimeRange(13, 0, 14, 30, ClockFormat12), "1:00 - 2:30 PM");
    EXPECT_EQ(FormatTimeRange(11, 30, 12, 15, ClockFormat12), "11:30 AM - 12:15 PM");
}

TEST(StringUtil, TrimHelpers) {
    std::string t = " \t a b \r\n";
    TrimSpaces(t);
    EXPECT_EQ(t, "a b");
    t = "   ";
    TrimSpaces(t);
    EXPECT_EQ(t, "");

    // Stripping stops at the last remaining character: "..." leaves "." and ">" stays, so a text
    // made only of punctuation does not vanish.
    const struct { const char* in; const char* out; } punct[] = {
        {"Name: ", "Name"}, {"Next >", "Next"}, {"a.b..", "a.b"}, {"...", "."}, {">", ">"}, {"", ""}, {"x", "x"},
    };
    for (const auto& c : punct) EXPECT_EQ(TrimTrailingPunctuation(c.in), c.out) << c.in;

    // The text holds a backspace (\b), which isspace does not count as white space but which must
    // go as well.
    t = " a\tb\bc\rd\ne f";
    RemoveWhitespace(t);
    EXPECT_EQ(t, "abcdef");

    EXPECT_EQ(ReplaceDotsAndColons("12.3:45.x"), "12_3_45_x");
}

TEST(StringUtil, LocaleAndNaturalCompare) {
    // Results are 1 for before, 2 for equal and 3 for after, so swapping the arguments must give 4
    // minus the result. Leading zeros do not count, and the 21-digit number must compare by value
    // without overflowing.
    const struct { const char* a; const char* b; int natural; } cases[] = {
        {"9.A", "10.A", 1}, {"10.A", "9.A", 3}, {"10.A", "10.B", 1}, {"2", "2", 2},
        {"007 x", "7 x", 2}, {"123456789012345678901", "99", 3}, {"1a", "a", 1},
        {"apple", "Banana", 1}, {"Čech", "Dvořák", 1}, {"čaj", "Cukor", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompareNatural(c.a, c.b), c.natural) << c.a << " / " << c.b;
        EXPECT_EQ(CompareNatural(c.b, c.a), 4 - c.natural) << c.b << " / " << c.a;
    }
    EXPECT_EQ(CompareTextLocale("abc", "abc"), 2);
    EXPECT_EQ(CompareTextLocale("Zebra", "apple"), 3);  // letters before case
    EXPECT_EQ(CompareTextLocale("10", "9"), 1);         // no number rule here
    EXPECT_NE(CompareTextLocale("abc", "ABC"), 2);      // only identical texts are equal
    // A prepared text compares as the text itself, whichever key decides; so do two prepared texts.
    const char* texts[] = {"", "abc", "ABC", "Abc", "abd", "Čech", "Cech", "čech", "Dvořák", "dvorak", "Zebra", "10", "9"};
    for (const char* a : texts)
        for (const char* b : texts) {
            EXPECT_EQ(CompareTextLocale(a, MakeLocaleTextKey(b)), CompareTextLocale(a, b)) << a << " / " << b;
            EXPECT_EQ(CompareTextLocale(MakeLocaleTextKey(a), MakeLocaleTextKey(b)), CompareTextLocale(a, b)) << a << " / " << b;
        }
}

TEST(StringUtil, ExtractBetween) {
    const std::string text = "<a>12</a><a>x</a>";
    int pos = 0;
    EXPECT_EQ(ExtractBetween(text, "<a>", "</a>", pos), "12");
    // The position is left on the end delimiter, not behind it: "12" fills places 3 and 4, so it
    // becomes 5. The next search goes on from there, and a failed one leaves it unchanged.
    EXPECT_EQ(pos, 5);
    EXPECT_EQ(ExtractBetween(text, "<a>", "</a>", pos), "x");
    EXPECT_EQ(pos, 13);
    EXPECT_EQ(ExtractBetween(text, "<a>", "</a>", pos), "");
    EXPECT_EQ(pos, 13);

    pos = -5;  // taken as 0
    EXPECT_EQ(ExtractIntBetween(text, "<a>", "</a>", pos), 12);
    pos = 1000;
    EXPECT_EQ(ExtractBetween(text, "<a>", "</a>", pos), "");
    EXPECT_EQ(pos, 1000);
    pos = 0;
    EXPECT_EQ(ExtractBetween(text, "<b>", "</a>", pos), "");
    EXPECT_EQ(ExtractBetween(text, "<a>", "</b>", pos), "");
    EXPECT_EQ(pos, 0);

    // The end delimiter is searched after the start delimiter, even when it could
    // match inside it.
    EXPECT_EQ(ExtractBetweenFromStart("say \"hi\" now", "\"", "\""), "hi");
    EXPECT_EQ(ExtractBetweenFromStart("<a>v>", "<a>", ">"), "v");
    EXPECT_EQ(ExtractBetweenFromStart("[x]", "[", "]"), "x");
    pos = 0;
    // An empty match also reads as 0. The position moving to 2 is what tells it from no match.
    EXPECT_EQ(ExtractIntBetween("n=;", "n=", ";", pos), 0);
    EXPECT_EQ(pos, 2);
}

TEST(StringUtil, MaskBitStrings) {
    // Bit 0 comes first in the text: 0b1101 has bits 0, 2 and 3 set, which gives "101100" at width
    // 6.
    EXPECT_EQ(MaskToBitString(0b1101, 6), "101100");
    EXPECT_EQ(MaskToBitString(0xFF, 3), "111");
    EXPECT_EQ(MaskToBitString(1, 0), "");
    EXPECT_EQ(MaskToBitString(~std::uint64_t{0}, 100).size(), 64U);
    EXPECT_EQ(BitStringToMask("101100"), 0b1101U);
    EXPECT_EQ(BitStringToMask("0x1?"), 0b0100U);
    // The "1" is at index 64, beyond the last bit of the mask. It must be ignored, since shifting
    // a 64-bit value by 64 is undefined.
    EXPECT_EQ(BitStringToMask(std::string(64, '0') + "1"), 0U);
    EXPECT_EQ(BitStringToMask(MaskToBitString(0x8000000000000001ULL, 64)), 0x8000000000000001ULL);
}

TEST(StringUtil, CaseInsensitiveMatching) {
    EXPECT_TRUE(EqualsNoCase("NOVÁK Ľubomír", "novák ľubomír"));
    EXPECT_TRUE(EqualsNoCase("ŠČŘŽÝÁÍÉ", "ščřžýáíé"));
    EXPECT_TRUE(EqualsNoCase("ÀÖØÞ", "àöøþ"));
    EXPECT_TRUE(EqualsNoCase("ПРИВЕТ Ё", "привет ё"));
    EXPECT_FALSE(EqualsNoCase("Novák", "Novak"));  // accents are kept
    // The multiplication sign stands among the accented capitals in Unicode, but adding the usual
    // 0x20 would turn it into a division sign.
    EXPECT_EQ(FoldCaseUtf8("×"), "×");
    EXPECT_LT(CompareNoCase("abc", "ABD"), 0);
    EXPECT_EQ(FoldCaseUtf8("A\xFF" "B\xC3"), "a\xFF" "b\xC3");  // invalid bytes kept
}

TEST(StringUtil, ReplaceSpecialCharsInNameTellsUnlessQuiet) {
    ClearAskedBoxes();
    std::string name = "Novák";
    EXPECT_FALSE(ReplaceSpecialCharsInName(name));
    EXPECT_TRUE(GetAskedBoxes().empty());

    name = "Jan\x1FNovák\x1F";
    EXPECT_TRUE(ReplaceSpecialCharsInName(name));
    EXPECT_EQ(name, "Jan Novák ");
    const auto boxes = GetAskedBoxes();
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].m_strText, "Special characters replaced in this name:\r\n\r\nJan\x1FNovák\x1F\r\n->\r\nJan Novák ");

    ClearAskedBoxes();
    // Quiet mode drops only the box; the name is still changed.
    SetQuietMode(true);
    name = "a\x1F" "b";
    EXPECT_TRUE(ReplaceSpecialCharsInName(name));
    EXPECT_EQ(name, "a b");
    SetQuietMode(false);
    EXPECT_TRUE(GetAskedBoxes().empty());
}

TEST(StringUtil, CompareSlashNumbers) {
    struct Case {
        const char* a;
        const char* b;
        int nResult;
    };
    // The result is the difference of the first numbers that differ, not just a sign: 12 - 2 gives
    // 10. Numbers missing on one side do not count, so "5" against "5/7" gives 0, and 0 does not
    // mean that the texts are identical.
    const Case cases[] = {{"5/6", "5/7", -1}, {"10", "9", 1},     {"5", "5/7", 0},     {"5//6", "5/6", 0},
                          {"x/3", "0/3", 0},  {"12/4", "2/9", 10}, {"", "7", 0},        {"7/", "7/1", 0}};
    for (const Case& c : cases) EXPECT_EQ(CompareSlashNumbers(c.a, c.b), c.nResult) << c.a << " " << c.b;
    // Only the first 30 numbers count.
    std::string longer;
    for (int i = 0; i < 30; ++i) longer += "1/";
    EXPECT_EQ(CompareSlashNumbers(longer + "9", longer + "1"), 0);
}

}  // namespace
