// The device context's state and text layout, seen through the recording back-end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CRecordingDC.h"

namespace {

/// A context with a 10-pixel font: characters 6 pixels wide, lines 10 high.
struct Dc {
    CRecordingDC dc;
    CFont font;
    Dc() {
        font.CreateFont(10, FW_NORMAL, false, "Arial");
        dc.SelectObject(&font);
    }
};

// Takes just the shown texts, in line order, so a test can compare where lines break apart from
// where they are placed.
std::vector<std::string> ShownLines(const DrawEntry& entry) {
    std::vector<std::string> lines;
    for (const TextLine& line : entry.lines) lines.push_back(line.strText);
    return lines;
}

}  // namespace

TEST(RecordingDCTest, SelectObjectAnswersThePreviousAndEntriesCarryTheState) {
    CRecordingDC dc;
    CPen red(PS_SOLID, 3, RGB(255, 0, 0));
    CPen blue(PS_SOLID, 0, RGB(0, 0, 255));
    CPen uncreated;
    // The first selection hands back the stock pen; the pointer is kept to select that pen again
    // before the rectangle.
    const CPen* pStock = dc.SelectObject(&red);
    ASSERT_NE(pStock, nullptr);
    EXPECT_EQ(pStock->GetSpec(), (PenSpec{PS_SOLID, 1, RGB(0, 0, 0)}));  // the stock black pen
    EXPECT_EQ(dc.SelectObject(&blue), &red);
    EXPECT_EQ(dc.SelectObject(&uncreated), nullptr);  // refused, blue stays
    EXPECT_EQ(dc.GetPenSpec().nWidth, 1);              // width 0 draws 1 pixel
    EXPECT_FALSE(CPen().CreatePen(2, 1, 0));           // only solid and null pens

    // MoveTo records nothing. LineTo starts at the current position and moves it to its end point,
    // which gives the entry its from and to.
    dc.MoveTo(1, 2);
    dc.LineTo(5, 2);
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(5, 2));
    // Changing the pen here must not touch the line already recorded: entry 0 stays blue while
    // entry 1 is black, because an entry keeps the state of its own drawing call.
    dc.SelectObject(pStock);
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(0, 0, 8, 4);
    CBrush hollow;
    hollow.CreateStockObject(NULL_BRUSH);
    dc.FillRect(CRect(0, 0, 5, 5), &hollow);  // fills nothing
    dc.FillRect(CRect(0, 0, 5, 5), nullptr);
    // Mode 7 is refused and records nothing. The next call must succeed, since the checks below
    // read its entry at index 2.
    EXPECT_FALSE(dc.FillGradientRect(CRect(0, 0, 5, 5), 0, 0, 7));
    ASSERT_TRUE(dc.FillGradientRect(CRect(0, 0, 5, 5), RGB(255, 255, 255), RGB(0, 0, 0), GRADIENT_FILL_RECT_V));

    const auto& e = dc.GetEntries();
    // Three entries remain: line, rectangle and vertical gradient. The assertion stops the test
    // before a missing entry is indexed, and Describe shows what was recorded instead.
    ASSERT_EQ(e.size(), 3u) << dc.Describe();
    EXPECT_EQ(e[0].kind, DrawKind::Line);
    EXPECT_EQ(e[0].from, CPoint(1, 2));
    EXPECT_EQ(e[0].to, CPoint(5, 2));
    EXPECT_EQ(e[0].colour, RGB(0, 0, 255));
    EXPECT_EQ(e[1].kind, DrawKind::Rectangle);
    EXPECT_EQ(e[1].pen.crColour, RGB(0, 0, 0));
    EXPECT_EQ(e[1].brush.nStyle, BS_NULL);
    EXPECT_EQ(e[2].kind, DrawKind::Gradient);
    EXPECT_TRUE(e[2].bVertical);
    EXPECT_EQ(e[2].colour2, RGB(0, 0, 0));
}

TEST(RecordingDCTest, SaveAndRestoreBringBackObjectsColoursAndClip) {
    Dc d;
    CRecordingDC& dc = d.dc;
    CFont big;
    big.CreateFont(-20, FW_BOLD, true, "Arial");
    // The sign of the requested height is dropped, so -20 is stored as 20.
    EXPECT_EQ(big.GetSpec().nHeight, 20);

    // This save comes before any change, so restoring it brings back the 10-pixel font, black
    // text, opaque background and full clip that the last entry checks.
    const int nFirst = dc.SaveDC();
    dc.SelectObject(&big);
    dc.SetTextColor(RGB(1, 2, 3));
    // The setter answers the previous mode. An unknown mode answers 0 and changes nothing, as
    // entry 1 shows by still being transparent.
    EXPECT_EQ(dc.SetBkMode(TRANSPARENT), OPAQUE);
    EXPECT_EQ(dc.SetBkMode(7), 0);
    EXPECT_EQ(dc.IntersectClipRect(10, 10, 50, 50), SIMPLEREGION);
    const int nSecond = dc.SaveDC();
    EXPECT_EQ(nSecond, nFirst + 1);
    // Clips only intersect: (10,10,50,50) and (60,60,70,70) share no point, so the clip becomes
    // empty. Text drawn under it is still recorded, with that empty clip.
    EXPECT_EQ(dc.IntersectClipRect(60, 60, 70, 70), NULLREGION);
    dc.TextOut(12, 12, "x");
    // Minus one undoes the latest save, here nSecond, which leaves nFirst as the only one to
    // restore by its number.
    EXPECT_TRUE(dc.RestoreDC(-1));
    EXPECT_EQ(dc.GetClipBox(), CRect(10, 10, 50, 50));
    dc.TextOut(12, 12, "y");
    EXPECT_TRUE(dc.RestoreDC(nFirst));
    EXPECT_FALSE(dc.RestoreDC(nFirst));  // already dropped
    EXPECT_FALSE(dc.RestoreDC(0));
    dc.TextOut(12, 12, "z");

    const auto& e = dc.GetEntries();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_TRUE(e[0].clip.IsRectEmpty());
    EXPECT_EQ(e[1].clip, CRect(10, 10, 50, 50));
    EXPECT_EQ(e[1].font.nHeight, 20);
    EXPECT_TRUE(e[1].font.bItalic);
    EXPECT_EQ(e[1].colour, RGB(1, 2, 3));
    EXPECT_EQ(e[1].nBkMode, TRANSPARENT);
    EXPECT_EQ(e[1].rect, CRect(12, 12, 24, 32));  // one 12-pixel character, 20 high
    EXPECT_EQ(e[2].font, d.font.GetSpec());
    EXPECT_EQ(e[2].colour, RGB(0, 0, 0));
    EXPECT_EQ(e[2].nBkMode, OPAQUE);
    // The unrestricted clip is this 10000-pixel square, not an empty rectangle; an empty clip
    // means that nothing shows.
    EXPECT_EQ(e[2].clip, CRect(0, 0, 10000, 10000));
}

TEST(RecordingDCTest, FixedMetricsCountCharacters) {
    Dc d;
    EXPECT_EQ(d.dc.GetTextExtent("abc"), CSize(18, 10));
    // Width counts UTF-8 characters, not bytes: six bytes make three letters, 3 * 6 = 18.
    EXPECT_EQ(d.dc.GetTextExtent("\xC4\x8D\xC5\xA1\xC5\xBE"), CSize(18, 10));  // three two-byte letters
    // Empty text has no width but keeps the height of a line.
    EXPECT_EQ(d.dc.GetTextExtent(""), CSize(0, 10));
    // The three widths fit six tenths of the height, rounded to nearest: 8.4 gives 8, 9.6 gives 10
    // and 0.6 gives 1.
    EXPECT_EQ(CRecordingDC::CharWidth(14), 8);
    EXPECT_EQ(CRecordingDC::CharWidth(16), 10);
    EXPECT_EQ(CRecordingDC::CharWidth(1), 1);
}

TEST(RecordingDCTest, DrawTextLaysOutLikeTheFramework) {
    struct Case {
        const char* what;
        std::string text;
        CRect rect;
        unsigned nFormat;
        std::vector<std::string> lines;
        CRect firstLine;
        // Distance from the rectangle's top to the bottom of the text, not just the text's height:
        // one line centred in 30 pixels ends at 20.
        int nResult;
    };
    const CRect box(0, 0, 100, 30);
    // Centring halves the free space: (100 - 66) / 2 = 17. A 30-pixel width holds five characters,
    // so "a b" (18) fits but "a b cd" (36) breaks before "cd". With an ellipsis the dots count
    // too: 48 pixels hold eight characters, "Hello" plus three dots. When two lines fit, the
    // second takes the cut, giving "tw...". A closing line break adds no empty line.
    const Case cases[] = {
        {"left", "Hello world", box, DT_SINGLELINE, {"Hello world"}, {0, 0, 66, 10}, 10},
        {"centre", "Hello world", box, DT_SINGLELINE | DT_CENTER, {"Hello world"}, {17, 0, 83, 10}, 10},
        {"right", "Hello world", box, DT_SINGLELINE | DT_RIGHT, {"Hello world"}, {34, 0, 100, 10}, 10},
        {"vcentre", "Hello world", box, DT_SINGLELINE | DT_VCENTER, {"Hello world"}, {0, 10, 66, 20}, 20},
        {"bottom", "Hello world", box, DT_SINGLELINE | DT_BOTTOM, {"Hello world"}, {0, 20, 66, 30}, 30},
        {"vcentre needs single line", "ab", box, DT_VCENTER, {"ab"}, {0, 0, 12, 10}, 10},
        {"word break", "Hello world", {0, 0, 40, 30}, DT_WORDBREAK, {"Hello", "world"}, {0, 0, 30, 10}, 20},
        {"words share a line", "a b cd efg", {0, 0, 30, 30}, DT_WORDBREAK, {"a b", "cd", "efg"}, {0, 0, 18, 10}, 30},
        {"long word alone", "a verylongword b", {0, 0, 30, 30}, DT_WORDBREAK,
         {"a", "verylongword", "b"}, {0, 0, 6, 10}, 30},
        {"breaks end lines", "a\r\nb\nc\n", box, 0, {"a", "b", "c"}, {0, 0, 6, 10}, 30},
        {"single line shows breaks as blanks", "a\nb", box, DT_SINGLELINE, {"a b"}, {0, 0, 18, 10}, 10},
        {"end ellipsis", "Hello world", {0, 0, 48, 10}, DT_SINGLELINE | DT_END_ELLIPSIS,
         {"Hello..."}, {0, 0, 48, 10}, 10},
        {"ellipsis not needed", "Hello", {0, 0, 48, 10}, DT_SINGLELINE | DT_END_ELLIPSIS, {"Hello"}, {0, 0, 30, 10}, 10},
        {"ellipsis on the last line that fits", "one two three four", {0, 0, 30, 20},
         DT_WORDBREAK | DT_END_ELLIPSIS, {"one", "tw..."}, {0, 0, 18, 10}, 20},
        {"ellipsis cuts a long word", "a verylongword", {0, 0, 30, 30}, DT_WORDBREAK | DT_END_ELLIPSIS,
         {"a", "ve..."}, {0, 0, 6, 10}, 20},
        {"only dots fit", "abcdef", {0, 0, 13, 10}, DT_SINGLELINE | DT_END_ELLIPSIS, {".."}, {0, 0, 12, 10}, 10},
        {"prefix", "&File", box, DT_SINGLELINE, {"File"}, {0, 0, 24, 10}, 10},
        {"double ampersand", "A&&B", box, DT_SINGLELINE, {"A&B"}, {0, 0, 18, 10}, 10},
        {"no prefix", "&File", box, DT_SINGLELINE | DT_NOPREFIX, {"&File"}, {0, 0, 30, 10}, 10},
        {"empty text", "", box, 0, {""}, {0, 0, 0, 10}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh context for each case keeps its entry at index 0 and lets no state pass to the
        // next case.
        Dc d;
        CRect rect = c.rect;
        EXPECT_EQ(d.dc.DrawText(c.text, rect, c.nFormat), c.nResult);
        // DrawText can write to its rectangle, so the case is copied first; without DT_CALCRECT it
        // must come back unchanged.
        EXPECT_EQ(rect, c.rect);
        ASSERT_EQ(d.dc.GetEntries().size(), 1u);
        const DrawEntry& e = d.dc.GetEntries()[0];
        EXPECT_EQ(e.kind, DrawKind::DrawText);
        // The entry keeps the text as passed, with its ampersands and line breaks; what is shown
        // stands in its lines.
        EXPECT_EQ(e.text, c.text);
        EXPECT_EQ(e.nFormat, c.nFormat);
        EXPECT_EQ(ShownLines(e), c.lines);
        ASSERT_FALSE(e.lines.empty());
        EXPECT_EQ(e.lines[0].rect, c.firstLine);
    }

    // The prefix mark survives as the underlined character.
    Dc d;
    d.dc.DrawText("Save &as", box, DT_SINGLELINE);
    // The index counts in the shown text "Save as", where the marked "a" follows five characters.
    EXPECT_EQ(d.dc.GetEntries()[0].lines[0].nUnderline, 5);
}

TEST(RecordingDCTest, CalcRectMeasuresWithoutDrawing) {
    Dc d;
    CRect single(5, 5, 100, 100);
    EXPECT_EQ(d.dc.DrawText("abc", single, DT_SINGLELINE | DT_CALCRECT), 10);
    // Left and top stay, right becomes 5 + 18 and bottom 5 + 10. The result is the height 10, not
    // the bottom 15.
    EXPECT_EQ(single, CRect(5, 5, 23, 15));

    CRect wrapped(0, 0, 40, 5);  // the height grows to the text's
    // Forty pixels hold six characters, so each word gets its own line, and the width shrinks to
    // the widest, 5 * 6 = 30. Measuring ignores the ellipsis flag, else the low rectangle would
    // cut the text.
    EXPECT_EQ(d.dc.DrawText("Hello big world", wrapped, DT_WORDBREAK | DT_CALCRECT | DT_END_ELLIPSIS), 30);
    EXPECT_EQ(wrapped, CRect(0, 0, 30, 30));

    CRect longWord(0, 0, 20, 10);  // a word wider than the rectangle widens it
    // A word is not broken inside, so its eight characters need 48 pixels.
    d.dc.DrawText("abcdefgh", longWord, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(longWord, CRect(0, 0, 48, 10));
    EXPECT_TRUE(d.dc.GetEntries().empty());
}

TEST(RecordingDCTest, TextIsClippedToItsRectangleAndTheContextClip) {
    Dc d;
    d.dc.IntersectClipRect(0, 0, 50, 50);
    d.dc.DrawText("x", CRect(40, 40, 80, 80), 0);
    // DT_NOCLIP lifts the limit of the text's own rectangle only; the context's clip still
    // applies.
    d.dc.DrawText("x", CRect(40, 40, 80, 80), DT_NOCLIP);
    // A null region removes the clip set above, so the fill gets the full one.
    d.dc.SelectClipRgn(nullptr);
    // The arguments are position and size, so the recorded right and bottom are 1 + 3 and 2 + 4.
    d.dc.FillSolidRect(1, 2, 3, 4, RGB(9, 9, 9));
    const auto& e = d.dc.GetEntries();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].clip, CRect(40, 40, 50, 50));
    EXPECT_EQ(e[1].clip, CRect(0, 0, 50, 50));
    EXPECT_EQ(e[2].rect, CRect(1, 2, 4, 6));
    EXPECT_EQ(e[2].clip, CRect(0, 0, 10000, 10000));
    EXPECT_EQ(d.dc.GetBkColor(), RGB(255, 255, 255));  // a solid fill leaves the background colour
}
