// Fonts and fitted texts of printing, measured with the recording context's fixed metrics
// (a character is round(0.6 x h) wide, a line h high).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/CRecordingDC.h"
#include "printing/CPrintFont.h"
#include "printing/PrintText.h"

namespace {

struct PrintTextFixture {
    CRecordingDC dc;
    CFont font;
    explicit PrintTextFixture(int nHeight = 20) {
        font.CreateFont(nHeight, FW_NORMAL, false, "Arial");
        dc.SelectObject(&font);
    }
    std::vector<const DrawEntry*> Texts() const { return dc.GetEntries(DrawKind::TextOut); }
};

/// A recording context of a named measuring domain whose characters are a given width, and
/// which counts its measurements.
class CDomainDC final : public CRecordingDC {
public:
    CDomainDC(std::string domain, int nCharWidth) : m_domain(std::move(domain)), m_nCharWidth(nCharWidth) {}
    const std::string& GetMeasureDomain() const override { return m_domain; }
    mutable int m_nMeasured = 0;

protected:
    CSize MeasureText(const FontSpec& font, std::string_view text) const override {
        ++m_nMeasured;
        return CSize(static_cast<int>(text.size()) * m_nCharWidth * font.nHeight / 20, font.nHeight);
    }

private:
    std::string m_domain;
    int m_nCharWidth;
};

}  // namespace

TEST(PrintText, KeptWrapsAnswerAsAFreshWrapAndGoOnlyToContextsOfTheirDomain) {
    // One context wraps every case in turn, each after the others were kept: each must wrap as
    // a context of its own domain that never wrapped before.
    struct SCase {
        const char* pszText;
        int nWidth;
        double dScale;
        int nLineBreak;
        int nFontHeight;
        const char* pszFace;
    } cases[] = {
        {"abcdefghij xyz", 150, 1.0, 1, 20, "Arial"},   {"abcdefghij xyz", 100, 1.0, 1, 20, "Arial"},
        {"abcdefghij xyz", 150, 0.5, 1, 20, "Arial"},   {"abcdefghij xyz", 150, 1.0, 0, 20, "Arial"},
        {"abcdefghij xyz", 150, 1.0, 1, 30, "Arial"},   {"abcdefghij xyz", 150, 1.0, 1, 20, "Courier"},
        {"abcdefghij xyz!", 150, 1.0, 1, 20, "Arial"},  {"Ma, Fy/Ch; Bi", 60, 0.9, 1, 20, "Arial"},
    };
    CDomainDC kept("shared", 12);
    for (const SCase& c : cases) {
        CFont font;
        font.CreateFont(c.nFontHeight, FW_NORMAL, false, c.pszFace);
        kept.SelectObject(&font);
        const CRect rect(0, 0, c.nWidth, 100);
        const auto lines = WrapPrintText(kept, c.pszText, 20, rect, c.dScale, c.nLineBreak);
        CFont freshFont;
        freshFont.CreateFont(c.nFontHeight, FW_NORMAL, false, c.pszFace);
        CDomainDC alone("alone " + std::to_string(&c - cases), 12);  // nothing kept for it
        alone.SelectObject(&freshFont);
        EXPECT_EQ(lines, WrapPrintText(alone, c.pszText, 20, rect, c.dScale, c.nLineBreak))
            << c.pszText << " at " << c.nWidth << ", " << c.dScale << ", " << c.nFontHeight << " " << c.pszFace;
    }

    // Another context of the domain takes the kept wrap without measuring; a context of
    // another domain, whose characters are twice as wide, wraps for itself.
    CFont font;
    font.CreateFont(20, FW_NORMAL, false, "Arial");
    CDomainDC second("shared", 12);
    second.SelectObject(&font);
    EXPECT_EQ(WrapPrintText(second, "abcdefghij xyz", 20, CRect(0, 0, 150, 100), 1.0, 1),
              (std::vector<std::string>{"abcdefghij", "xyz"}));
    EXPECT_EQ(second.m_nMeasured, 0);
    CDomainDC wide("wide", 24);
    wide.SelectObject(&font);
    EXPECT_EQ(WrapPrintText(wide, "abcdefghij xyz", 20, CRect(0, 0, 150, 100), 1.0, 1),
              (std::vector<std::string>{"abcdef", "ghij", "xyz"}));
    EXPECT_GT(wide.m_nMeasured, 0);
}

TEST(PrintFont, ScaledHeightsNeverFallBelowThreeAndNegativeRatiosTurn) {
    CPrintFont f;
    f.SetAppFont(0.05);
    CFont gdi;
    ASSERT_TRUE(f.CreateScaledFont(gdi, 40));
    EXPECT_EQ(gdi.GetSpec().nHeight, 3);  // 2.5 truncates to 2, raised to 3

    f.m_dRatio = -0.5;
    ASSERT_TRUE(f.CreateScaledFont(gdi, 40));
    EXPECT_EQ(gdi.GetSpec().nHeight, 20);
    EXPECT_DOUBLE_EQ(f.m_dRatio, 0.5);

    f.m_nFixedHeight = 100;
    EXPECT_EQ(f.GetScaledHeight(40), 50);  // the fixed height wins over the reference

    CPrintFont none;  // no font chosen: nothing is made
    none.m_dRatio = 0.5;
    EXPECT_FALSE(none.CreateScaledFont(gdi, 40));
}

TEST(PrintText, LinesSitAtTheirPositionCode) {
    {
        PrintTextFixture t;
        DrawTextLines(t.dc, CRect(0, 0, 200, 100), {"ab", "cd"}, 0, -1.0, -1, false, false);
        const auto texts = t.Texts();
        ASSERT_EQ(texts.size(), 2u);
        // Baselines (text bottoms) at max(0, 50 - 20) + 20 = 50 and 70.
        EXPECT_EQ(texts[0]->rect.bottom, 50);
        EXPECT_EQ(texts[1]->rect.bottom, 70);
    }
    {
        PrintTextFixture t;
        DrawTextLines(t.dc, CRect(0, 0, 200, 100), {"a", "b", "c"}, 4, -1.0, -1, false, false);
        const auto texts = t.Texts();
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(texts[2]->rect.bottom, 100);  // the last line ends on B
        EXPECT_EQ(texts[2]->rect.right, 200);
        EXPECT_EQ(texts[1]->rect.bottom, 100 - 22);
        EXPECT_EQ(texts[0]->rect.bottom, 100 - 44);
    }
    {
        PrintTextFixture t;
        DrawTextLines(t.dc, CRect(0, 0, 200, 100), {"a"}, 9, -1.0, -1, false, false);
        EXPECT_TRUE(t.Texts().empty());  // no such position
    }
}

TEST(PrintText, WrappingRules) {
    PrintTextFixture t;
    // 12 characters of 12 units fit 150; "abcdefghij xyz" breaks after the blank.
    auto lines = WrapPrintText(t.dc, "abcdefghij xyz", 20, CRect(0, 0, 150, 100), 1.0, 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"abcdefghij", "xyz"}));
    lines = WrapPrintText(t.dc, "abcdefghij xyz", 20, CRect(0, 0, 150, 100), 1.0, 0);
    EXPECT_EQ(lines.front(), "abcdefghij ");  // the break character stays without trimming
    // A leading break character: the whole text is one line.
    lines = WrapPrintText(t.dc, " abcdefghijklmnopqrstuvwxyz", 20, CRect(0, 0, 50, 100), 1.0, 1);
    EXPECT_EQ(lines.size(), 1u);
    // A rectangle narrower than 4 units never wraps.
    lines = WrapPrintText(t.dc, "abc def ghi", 20, CRect(0, 0, 3, 100), 1.0, 1);
    EXPECT_EQ(lines.size(), 1u);
    // A word wider than the rectangle is cut into pieces, each as long as fits (2 of 12 units).
    lines = WrapPrintText(t.dc, "abcdefg", 20, CRect(0, 0, 30, 100), 1.0, 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"ab", "cd", "ef", "g"}));
    // More than 50 lines: the 50th reads "...".
    std::string many;
    for (int i = 0; i < 80; ++i) many += "w ";
    lines = WrapPrintText(t.dc, many, 20, CRect(0, 0, 20, 100), 1.0, 1);
    ASSERT_EQ(lines.size(), 50u);
    EXPECT_EQ(lines[49], "...");
    EXPECT_EQ(lines[48], "w");
}

TEST(PrintText, ShrinkingStopsAtTheTwentySecondStep) {
    PrintTextFixture t;
    SPrintTextBox box;
    box.m_rcPage = CRect(0, 0, 1000, 100);
    box.m_anMargin = {0, 0, 0, 0};
    // Fits at once.
    EXPECT_DOUBLE_EQ(FitAndDrawText(t.dc, box, "abc", 0, 20, false, true, true, false, 1.0), 1.0);
    // Can never fit: the text is drawn at 0.9^22 of its size.
    box.m_rcPage = CRect(0, 0, 1000, 1);
    const double dFactor = FitAndDrawText(t.dc, box, "abc", 0, 20000, false, true, false, false, 1.0);
    EXPECT_NEAR(dFactor, std::pow(0.9, 22), 1e-12);
    // Without shrinking nothing changes.
    EXPECT_DOUBLE_EQ(FitAndDrawText(t.dc, box, "abc", 0, 20000, false, false, false, false, 1.0), 1.0);
}

/// A turned (upward) text keeps the margins at both of its ends as a level text keeps them at
/// its sides: it shrinks until it fits the cell's height less a twentieth at the top and at the
/// bottom, and stands centred (the attendance sheet's "Ders Adı" once ran onto the border line).
TEST(PrintText, TurnedTextsKeepTheMarginsAtBothEnds) {
    struct SCase {
        CRect cell;
        int nRef;
        bool bShrinks;
    };
    const SCase cases[] = {
        // 8 characters of round(0.6 x 20) = 12 units: 96 long in a cell 100 high must shrink.
        {CRect(0, 0, 40, 100), 20, true},
        // In a cell 200 high it fits as it is.
        {CRect(10, 50, 50, 250), 20, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.cell.Height());
        PrintTextFixture t;
        SPrintTextBox box;
        box.m_rcPage = c.cell;
        const double dFactor = FitAndDrawText(t.dc, box, "Ders Adi", 0, c.nRef, true, true, true, false, 1.0);
        EXPECT_EQ(dFactor < 1.0, c.bShrinks) << dFactor;
        const auto texts = t.Texts();
        ASSERT_EQ(texts.size(), 1u);
        const CRect& drawn = texts[0]->rect;
        const int nMargin = c.cell.Height() / 20;
        EXPECT_GE(drawn.top, c.cell.top + nMargin) << t.dc.Describe();
        EXPECT_LE(drawn.bottom, c.cell.bottom - nMargin) << t.dc.Describe();
        EXPECT_LE(std::abs((drawn.top - c.cell.top) - (c.cell.bottom - drawn.bottom)), 1) << t.dc.Describe();
    }
}

/// The fitted texts of the printed cards (bCut): they shrink rather than break a word while
/// they are at least half their size, and what does not fit at all is cut with "...".
TEST(PrintText, CutTextsShrinkBeforeBreakingAWordAndEndInAnEllipsis) {
    struct SCase {
        const char* pszText;
        CRect box;
        int nRef;
        const char* pszShown;  ///< the lines drawn, joined by "|"
        bool bShrunk;
    };
    const SCase cases[] = {
        // Two words wrap at the blank at full size (12 units a character).
        {"abcde fgh", CRect(0, 0, 80, 60), 20, "abcde|fgh", false},
        // One word too wide for the box: smaller on one line, not "abcdef|ghij".
        {"abcdefghij", CRect(0, 0, 100, 60), 20, "abcdefghij", true},
        // Nothing fits even at the smallest size: one line, cut with "...".
        {"abcdefghij klmnop", CRect(0, 0, 40, 3), 400, "...", true},
        // Several lines where the box holds one: the first line stays and ends in "...".
        {"ab cd ef gh", CRect(0, 0, 1000, 100), 2000, "ab cd...", true},
    };
    for (const SCase& c : cases) {
        PrintTextFixture t;
        SPrintTextBox box;
        box.m_rcPage = c.box;
        box.m_anMargin = {0, 0, 0, 0};
        const double dFactor = FitAndDrawText(t.dc, box, c.pszText, 1, c.nRef, false, true, true, false, 1.0, true);
        std::string shown;
        for (const DrawEntry* e : t.Texts()) shown += (shown.empty() ? "" : "|") + e->text;
        EXPECT_EQ(shown, c.pszShown) << c.pszText;
        EXPECT_EQ(dFactor < 1.0, c.bShrunk) << c.pszText;
    }
    // A word is cut only where the lines break inside it.
    EXPECT_TRUE(PrintLinesBreakAWord("abcdef", {"abc", "def"}));
    EXPECT_FALSE(PrintLinesBreakAWord("abc def", {"abc", "def"}));
    EXPECT_FALSE(PrintLinesBreakAWord("5A/5B", {"5A/", "5B"}));
}

namespace {

/// A context whose characters have widths of their own (a multi-byte character counts as one,
/// 15 units wide) and which counts its measurements.
class CVariedWidthDC final : public CRecordingDC {
public:
    mutable int m_nMeasured = 0;

protected:
    CSize MeasureText(const FontSpec& font, std::string_view text) const override {
        ++m_nMeasured;
        int nWidth = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if ((c & 0xC0) == 0x80) continue;
            nWidth += c >= 0x80 ? 15 : c == ' ' ? 4 : c == 'i' || c == 'l' ? 3 : c == 'm' || c == 'W' ? 14 : 9;
        }
        return CSize(nWidth * font.nHeight / 20, font.nHeight);
    }
};

/// The break by the piece one character longer at a time (the rule itself, for comparison).
int LinearLineBreak(CDC& dc, const std::string& text, int nStart, double dScale, const CRect& rect) {
    const int nLength = static_cast<int>(text.size());
    if (rect.Width() < 4 || nStart + 1 > nLength) return nLength;
    int nLastBreak = -1;
    int nEnd = nLength;
    for (int i = nStart; i < nLength; ++i) {
        if (IsPrintBreakChar(text[static_cast<std::size_t>(i)])) nLastBreak = i;
        if (i + 1 < nLength && (static_cast<unsigned char>(text[static_cast<std::size_t>(i) + 1]) & 0xC0) == 0x80)
            continue;
        double w = 0, h = 0;
        MeasurePrintText(dc, text.substr(static_cast<std::size_t>(nStart), static_cast<std::size_t>(i - nStart + 1)),
                         20, dScale, w, h);
        if (w > rect.Width()) {
            nEnd = i + 1;
            break;
        }
        if (i + 1 == nLength) return nLength;
    }
    const int m = std::max(3, 2 * (nEnd - nStart) / 3);
    if (nEnd - m > 0 && nLastBreak >= nEnd - m) return nLastBreak + 1;
    int nCut = nEnd - 1;
    while (nCut > nStart && (static_cast<unsigned char>(text[static_cast<std::size_t>(nCut)]) & 0xC0) == 0x80) --nCut;
    if (nCut <= nStart) {
        nCut = nStart + 1;
        while (nCut < nLength && (static_cast<unsigned char>(text[static_cast<std::size_t>(nCut)]) & 0xC0) == 0x80)
            ++nCut;
    }
    return nCut;
}

}  // namespace

TEST(PrintText, LineBreaksFoundByHalvingAreTheBreaksOfTheGrowingPiece) {
    CVariedWidthDC dc;
    CFont font;
    font.CreateFont(20, FW_NORMAL, false, "Arial");
    dc.SelectObject(&font);
    const std::vector<std::string> texts = {"Mathematics",
                                            "Mathematics 5.A / Wimmer, Lill",
                                            "Tělesná výchova chlapci",
                                            "ĽŠČŤŽÝÁÍÉ",
                                            "m",
                                            "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
                                            "a b c d e f g h i j k l",
                                            "Wim;Lil,Tom|Ann:Bo",
                                            "i",
                                            " leading",
                                            "trailing ",
                                            "ab/cd/ef/gh/ij/kl/mn/op"};
    int nCompared = 0;
    for (const std::string& text : texts)
        for (int nWidth : {3, 4, 8, 14, 15, 20, 33, 60, 95, 150, 400})
            for (double dScale : {1.0, 0.9, 0.59})
                for (int nStart = 0; nStart < static_cast<int>(text.size()); ++nStart) {
                    if ((static_cast<unsigned char>(text[static_cast<std::size_t>(nStart)]) & 0xC0) == 0x80) continue;
                    const CRect rect(0, 0, nWidth, 100);
                    EXPECT_EQ(FindPrintLineBreak(dc, text, nStart, 20, dScale, rect),
                              LinearLineBreak(dc, text, nStart, dScale, rect))
                        << "\"" << text << "\" from " << nStart << " in " << nWidth << " at " << dScale;
                    ++nCompared;
                }
    EXPECT_GT(nCompared, 1000);
    // A rest that fits is measured once; a long one that breaks about log2 of its length times.
    const std::string text(64, 'x');
    dc.m_nMeasured = 0;
    EXPECT_EQ(FindPrintLineBreak(dc, text, 0, 20, 1.0, CRect(0, 0, 1000, 100)), 64);
    EXPECT_EQ(dc.m_nMeasured, 1);
    dc.m_nMeasured = 0;
    EXPECT_EQ(FindPrintLineBreak(dc, text, 0, 20, 1.0, CRect(0, 0, 90, 100)), 10);
    EXPECT_LE(dc.m_nMeasured, 8);
}
