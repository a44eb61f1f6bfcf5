#pragma once
// Texts in print rectangles: the nine positions of a text in a rectangle, the lines of a
// text broken to the rectangle's width, and the fitted text that shrinks until it fits.
// Cards, header cells and page texts all draw their texts through FitAndDrawText.
//
// Position codes: 0 middle, 1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right,
// 5 bottom, 6 top, 7 left, 8 right.

#include <array>
#include <string>
#include <vector>

#include "platform/CDC.h"

/// A rectangle that texts are fitted into: its page rectangle, margins in percent (left,
/// top, right, bottom; -1 = 5 %) and whether break characters are trimmed off line ends.
struct SPrintTextBox {
    CRect m_rcPage;
    std::array<int, 4> m_anMargin{-1, -1, -1, -1};
    int m_nLineBreak = 1;
};

/// The most lines a text is broken into; the last of them reads "..." when more are needed.
inline constexpr int kPrintTextMaxLines = 50;

/// The rectangle moved inward on the sides the position names by the margins.
CRect InsetRectForPosition(const CRect& rect, int nPos, const std::array<int, 4>& margins);
/// A single space, "/", ",", ";", "|" or ":".
bool IsPrintBreakChar(char c);
/// Width and height of the text in the selected font scaled to ref x scale (to a tenth of a
/// unit); scale -1 measures in the selected font as it is.
void MeasurePrintText(CDC& dc, const std::string& text, int nRefHeight, double dScale, double& dWidth,
                      double& dHeight);
/// Where the line that starts at nStart ends (exclusive) for the rectangle's width: before the
/// first whole character whose piece from nStart is too wide, or after the last break character
/// in the last third of that piece. A piece is never narrower than a piece it starts with, so
/// the first piece too wide is found by halving (the whole rest measured first).
int FindPrintLineBreak(CDC& dc, const std::string& text, int nStart, int nRefHeight, double dScale,
                       const CRect& rect);
/// The lines of the text for the rectangle's width (at most kPrintTextMaxLines).
std::vector<std::string> WrapPrintText(CDC& dc, const std::string& text, int nRefHeight, const CRect& rect,
                                       double dScale, int nLineBreak);
/// Draws ready lines at the position in the rectangle (already moved inward); the font is
/// the selected one scaled to ref x scale unless scale is -1.
void DrawTextLines(CDC& dc, const CRect& rect, const std::vector<std::string>& lines, int nPos, double dScale,
                   int nRefHeight, bool bVertical, bool bClip);
/// Whether the lines of the text (from WrapPrintText) break inside a word somewhere.
bool PrintLinesBreakAWord(const std::string& text, const std::vector<std::string>& lines);
/// Shortens the lines to the rectangle at ref x scale: the lines below the last that fits
/// in its height go, and the last line kept ends in "..." (cut by whole characters until it
/// fits the width) when lines went or it is too wide. At least one line stays.
void CutPrintLinesToFit(CDC& dc, std::vector<std::string>& lines, int nRefHeight, double dScale,
                        const CRect& rect);
/// Breaks (unless vertical), shrinks by 0.9 until the lines fit (down to 0.9^22) and draws
/// the text at the position of the box, in the selected font scaled to ref x ratio; with
/// bCut a text shrinks down to half its size before it breaks inside a word, and one that
/// does not fit even at the smallest size is shortened to the box (CutPrintLinesToFit).
/// Answers the factor used.
double FitAndDrawText(CDC& dc, const SPrintTextBox& box, const std::string& text, int nPos, int nRefHeight,
                      bool bVertical, bool bShrink, bool bBreakLines, bool bClip, double dRatio,
                      bool bCut = false);
