// Fitted texts of printing.

#include "printing/PrintText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <unordered_map>

namespace {

/// The selected font at trunc(ref x scale x 10): measuring ten times larger gives sizes to a
/// tenth of a unit.
FontSpec PrintTextScaledFont(const CDC& dc, int nRefHeight, double dScale, int nMultiplier) {
    FontSpec spec = dc.GetFontSpec();
    spec.nHeight = std::max(1, static_cast<int>(nRefHeight * dScale * nMultiplier));
    return spec;
}

int PrintTextMargin(int nPercent, int nSize) { return nPercent == -1 ? nSize / 20 : nSize * nPercent / 100; }

}  // namespace

CRect InsetRectForPosition(const CRect& rect, int nPos, const std::array<int, 4>& m) {
    CRect r = rect;
    const int w = rect.Width(), h = rect.Height();
    const bool bLeft = nPos == 0 || nPos == 1 || nPos == 3 || nPos == 7;
    const bool bRight = nPos == 0 || nPos == 2 || nPos == 4 || nPos == 8;
    const bool bTop = nPos == 1 || nPos == 2 || nPos == 6;
    const bool bBottom = nPos == 3 || nPos == 4 || nPos == 5;
    if (bLeft) r.left += PrintTextMargin(m[0], w);
    if (bTop) r.top += PrintTextMargin(m[1], h);
    if (bRight) r.right -= PrintTextMargin(m[2], w);
    if (bBottom) r.bottom -= PrintTextMargin(m[3], h);
    return r;
}

bool IsPrintBreakChar(char c) { return c == ' ' || c == '/' || c == ',' || c == ';' || c == '|' || c == ':'; }

void MeasurePrintText(CDC& dc, const std::string& text, int nRefHeight, double dScale, double& dWidth,
                      double& dHeight) {
    if (dScale == -1.0) {
        const CSize size = dc.GetTextExtent(text);
        dWidth = size.cx;
        dHeight = size.cy;
        return;
    }
    CFont font;
    font.CreateFontIndirect(PrintTextScaledFont(dc, nRefHeight, dScale, 10));
    const CFont* pOld = dc.SelectObject(&font);
    const CSize size = dc.GetTextExtent(text);
    if (pOld) dc.SelectObject(pOld);
    dWidth = size.cx / 10.0;
    dHeight = size.cy / 10.0;
}

int FindPrintLineBreak(CDC& dc, const std::string& text, int nStart, int nRefHeight, double dScale,
                       const CRect& rect) {
    const int nLength = static_cast<int>(text.size());
    if (rect.Width() < 4 || nStart + 1 > nLength) return nLength;
    // The pieces measured run from nStart to the end of a whole character (a multi-byte
    // character is measured whole).
    std::vector<int> ends;
    ends.reserve(static_cast<std::size_t>(nLength - nStart));
    for (int i = nStart; i < nLength; ++i)
        if (i + 1 == nLength || (static_cast<unsigned char>(text[static_cast<std::size_t>(i) + 1]) & 0xC0) != 0x80)
            ends.push_back(i);
    const auto tooWide = [&](int nLast) {
        double w = 0, h = 0;
        MeasurePrintText(dc,
                         text.substr(static_cast<std::size_t>(nStart), static_cast<std::size_t>(nLast - nStart + 1)),
                         nRefHeight, dScale, w, h);
        return w > rect.Width();
    };
    // A piece is never narrower than a piece it starts with: the first piece too wide is found
    // by halving, the whole rest first (it fits most often).
    if (!tooWide(ends.back())) return nLength;
    std::size_t nLow = 0, nHigh = ends.size() - 1;
    while (nLow < nHigh) {
        const std::size_t nMiddle = (nLow + nHigh) / 2;
        if (tooWide(ends[nMiddle]))
            nHigh = nMiddle;
        else
            nLow = nMiddle + 1;
    }
    const int nEnd = ends[nLow] + 1;
    int nLastBreak = -1;
    for (int i = nStart; i < nEnd; ++i)
        if (IsPrintBreakChar(text[static_cast<std::size_t>(i)])) nLastBreak = i;
    const int m = std::max(3, 2 * (nEnd - nStart) / 3);
    if (nEnd - m > 0 && nLastBreak >= nEnd - m) return nLastBreak + 1;
    // Before the character that did not fit (all of its bytes).
    int nCut = nEnd - 1;
    while (nCut > nStart && (static_cast<unsigned char>(text[static_cast<std::size_t>(nCut)]) & 0xC0) == 0x80) --nCut;
    if (nCut <= nStart) {
        nCut = nStart + 1;
        while (nCut < nLength && (static_cast<unsigned char>(text[static_cast<std::size_t>(nCut)]) & 0xC0) == 0x80)
            ++nCut;
    }
    return nCut;
}

namespace {

std::vector<std::string> WrapPrintTextMeasured(CDC& dc, const std::string& text, int nRefHeight, const CRect& rect,
                                               double dScale, int nLineBreak);

/// The lines texts were wrapped into, by everything the wrap depends on: the context's measuring
/// domain, its font, the reference height, the width, the scale, the break rule and the text. A
/// printout wraps the same card texts in cells of the same size again and again, at every size
/// it tries, and each line of a wrap measures several pieces of its text.
/// Each thread keeps its own (a print job may run beside the window); emptied at 20 000 texts.
std::vector<std::string> WrapPrintTextKept(CDC& dc, const std::string& text, int nRefHeight, const CRect& rect,
                                           double dScale, int nLineBreak) {
    thread_local std::unordered_map<std::string, std::vector<std::string>> s_wrapped;
    const FontSpec& font = dc.GetFontSpec();
    // The numbers as they are in memory (a key made as text cost more than the wraps it saved).
    const std::array<long long, 10> numbers = {font.nHeight,
                                               font.nWeight,
                                               font.nEscapement,
                                               nRefHeight,
                                               rect.Width(),
                                               nLineBreak,
                                               std::bit_cast<long long>(dScale),
                                               font.bItalic,
                                               font.bUnderline,
                                               font.bStrikeOut};
    const std::string& domain = dc.GetMeasureDomain();
    std::string key;
    key.reserve(domain.size() + sizeof numbers + font.strFace.size() + text.size() + 3);
    key.append(domain).push_back('\0');
    key.append(reinterpret_cast<const char*>(&numbers), sizeof numbers);
    key.append(font.strFace).push_back('\0');
    key.append(text);
    if (const auto it = s_wrapped.find(key); it != s_wrapped.end()) return it->second;
    if (s_wrapped.size() >= 20000) s_wrapped.clear();
    std::vector<std::string> lines = WrapPrintTextMeasured(dc, text, nRefHeight, rect, dScale, nLineBreak);
    s_wrapped.emplace(std::move(key), lines);
    return lines;
}

}  // namespace

std::vector<std::string> WrapPrintText(CDC& dc, const std::string& text, int nRefHeight, const CRect& rect,
                                       double dScale, int nLineBreak) {
    if (text.empty()) return {};
    return WrapPrintTextKept(dc, text, nRefHeight, rect, dScale, nLineBreak);
}

namespace {

std::vector<std::string> WrapPrintTextMeasured(CDC& dc, const std::string& text, int nRefHeight, const CRect& rect,
                                               double dScale, int nLineBreak) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    if (IsPrintBreakChar(text[0])) {
        lines.push_back(text);
        return lines;
    }
    int nPos = 0;
    const int nLength = static_cast<int>(text.size());
    while (nPos < nLength) {
        if (IsPrintBreakChar(text[static_cast<std::size_t>(nPos)])) {
            ++nPos;
            continue;
        }
        const int nEnd = FindPrintLineBreak(dc, text, nPos, nRefHeight, dScale, rect);
        std::string line = text.substr(static_cast<std::size_t>(nPos), static_cast<std::size_t>(nEnd - nPos));
        if (nLineBreak != 0) {
            while (!line.empty() && IsPrintBreakChar(line.back())) line.pop_back();
            while (!line.empty() && IsPrintBreakChar(line.front())) line.erase(0, 1);
        }
        if (!line.empty()) {
            if (static_cast<int>(lines.size()) == kPrintTextMaxLines - 1) {
                lines.emplace_back("...");
                break;
            }
            lines.push_back(std::move(line));
        }
        nPos = nEnd == nPos ? nPos + 1 : nEnd;
    }
    return lines;
}

}  // namespace

void DrawTextLines(CDC& dc, const CRect& rect, const std::vector<std::string>& lines, int nPos, double dScale,
                   int nRefHeight, bool bVertical, bool bClip) {
    if (lines.empty() || nPos < 0 || nPos > 8) return;
    const int nLevel = dc.SaveDC();
    CFont font;
    if (dScale != -1.0 && nRefHeight != -1) {
        FontSpec spec = PrintTextScaledFont(dc, nRefHeight, dScale, 1);
        if (bVertical) spec.nEscapement = 900;
        font.CreateFontIndirect(spec);
        dc.SelectObject(&font);
    }
    if (bClip) dc.IntersectClipRect(rect);
    const int L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
    const int n = static_cast<int>(lines.size());
    if (bVertical) {
        const CSize ext = dc.GetTextExtent(lines[0]);
        // Upward text runs from its point towards smaller y, centred on the rectangle.
        dc.TextOut(L + (R - L) / 2 - ext.cy / 2, T + (B - T) / 2 + ext.cx / 2, lines[0]);
        dc.RestoreDC(nLevel);
        return;
    }
    // TextOut places the top-left corner; the positions below are the reference points of the
    // alignment (top or bottom, left or right), turned into the corner here.
    const auto put = [&dc](int x, int y, bool bRight, bool bBottom, const std::string& text, const CSize& ext) {
        dc.TextOut(bRight ? x - ext.cx : x, bBottom ? y - ext.cy : y, text);
    };
    if (nPos == 0 || nPos == 7 || nPos == 8) {
        int h = dc.GetTextExtent(lines[0]).cy;
        if (nPos == 7 && lines[0].empty()) h = dc.GetTextExtent("Aa").cy;
        int y = std::max(T, static_cast<int>((T + B) * 0.5 - h * n * 0.5)) + h;
        for (const std::string& line : lines) {
            const CSize ext = dc.GetTextExtent(line);
            const int x = nPos == 7 ? L : nPos == 8 ? R : (R - ext.cx + L) / 2;
            put(x, y, nPos == 8, true, line, CSize(ext.cx, h));
            y += h;
        }
        dc.RestoreDC(nLevel);
        return;
    }
    for (int i = 0; i < n; ++i) {
        const std::string& line = lines[static_cast<std::size_t>(i)];
        const CSize ext = dc.GetTextExtent(line);
        const int yTop = T + i * (ext.cy + 2);
        const int yBottom = B - (n - 1 - i) * (ext.cy + 2);
        switch (nPos) {
        case 1: put(L, yTop, false, false, line, ext); break;
        case 6: put((R - ext.cx + L) / 2, yTop, false, false, line, ext); break;
        case 2: put(R, yTop, true, false, line, ext); break;
        case 3: put(L, yBottom, false, true, line, ext); break;
        case 4: put(R, yBottom, true, true, line, ext); break;
        case 5:
            put((R - ext.cx + L) / 2, n == 1 ? B : B - 2 + (i + 1 - n) * (ext.cy + 2), false, true, line, ext);
            break;
        default: break;
        }
    }
    dc.RestoreDC(nLevel);
}

bool PrintLinesBreakAWord(const std::string& text, const std::vector<std::string>& lines) {
    std::size_t nFrom = 0;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::size_t nAt = text.find(lines[i], nFrom);
        if (nAt == std::string::npos || lines[i].empty()) return false;
        const std::size_t nEnd = nAt + lines[i].size();
        if (nEnd < text.size() && !IsPrintBreakChar(text[nEnd]) && !IsPrintBreakChar(lines[i].back())) return true;
        nFrom = nEnd;
    }
    return false;
}

void CutPrintLinesToFit(CDC& dc, std::vector<std::string>& lines, int nRefHeight, double dScale,
                        const CRect& rect) {
    if (lines.empty()) return;
    double w = 0, h = 0;
    MeasurePrintText(dc, lines[0], nRefHeight, dScale, w, h);
    // The corner positions put 2 units between lines.
    const double dLine = std::max(1.0, h + 2);
    const auto nFit = static_cast<std::size_t>(std::max(1.0, (rect.Height() + 2) / dLine));
    bool bCut = false;
    if (lines.size() > nFit) {
        lines.resize(nFit);
        bCut = true;
    }
    std::string& last = lines.back();
    MeasurePrintText(dc, last, nRefHeight, dScale, w, h);
    if (!bCut && w <= rect.Width()) return;
    std::string cut = last;
    for (;;) {
        while (!cut.empty() && (IsPrintBreakChar(cut.back()) || cut.back() == '.')) cut.pop_back();
        MeasurePrintText(dc, cut + "...", nRefHeight, dScale, w, h);
        if (cut.empty() || w <= rect.Width()) break;
        // Whole characters only: the continuation bytes go with their first byte.
        while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80) cut.pop_back();
        if (!cut.empty()) cut.pop_back();
    }
    last = cut + "...";
}

double FitAndDrawText(CDC& dc, const SPrintTextBox& box, const std::string& text, int nPos, int nRefHeight,
                      bool bVertical, bool bShrink, bool bBreakLines, bool bClip, double dRatio, bool bCut) {
    CRect rect = InsetRectForPosition(box.m_rcPage, nPos, box.m_anMargin);
    if (bVertical && nPos == 0) {
        // A turned text runs along the height: it keeps the margins at both of its ends too
        // (else its last letter stands on the cell's border line).
        const int h = box.m_rcPage.Height();
        rect.top += PrintTextMargin(box.m_anMargin[1], h);
        rect.bottom -= PrintTextMargin(box.m_anMargin[3], h);
    }
    double dFactor = 1.0;
    std::vector<std::string> lines;
    for (;;) {
        if (bBreakLines && !bVertical)
            lines = WrapPrintText(dc, text, nRefHeight, rect, dRatio * dFactor, box.m_nLineBreak);
        else
            lines.assign(1, text);
        double w = 0, h = 0;
        MeasurePrintText(dc, lines.empty() ? std::string() : lines[0], nRefHeight, dRatio * dFactor, w, h);
        if (bVertical) {
            const double dOldWidth = w;
            w = h;
            h = static_cast<int>(dOldWidth);
        }
        const bool bTooBig = static_cast<double>(lines.size()) * h > rect.Height() || w > rect.Width();
        // A text that may be cut shrinks to half its size rather than break inside a word.
        if (bCut && bShrink && dFactor > 0.5 && lines.size() > 1 && PrintLinesBreakAWord(text, lines)) {
            dFactor *= 0.9;
            continue;
        }
        if (bShrink && dFactor > 0.1 && bTooBig) {
            dFactor *= 0.9;
            continue;
        }
        if (bCut && bTooBig && !bVertical) CutPrintLinesToFit(dc, lines, nRefHeight, dRatio * dFactor, rect);
        break;
    }
    DrawTextLines(dc, rect, lines, nPos, dRatio * dFactor, nRefHeight, bVertical, bClip);
    return dFactor;
}
