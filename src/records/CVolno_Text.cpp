// The read-only views of a time-off grid: the text of its blocked periods and its miniature.

#include <algorithm>
#include <string>
#include <vector>

#include "model/CRok.h"
#include "platform/CDC.h"
#include "platform/Colour.h"
#include "records/CTrieda.h"
#include "records/CVolno.h"

namespace {

/// "5" or "1-2".
std::string VolnoRunText(int nFirst, int nLast) {
    return nFirst == nLast ? std::to_string(nFirst) : std::to_string(nFirst) + "-" + std::to_string(nLast);
}

// Without a year the name falls back to the one-based day number, so day 0 becomes "1".
std::string VolnoDayName(const CRok* pRok, int nDay) {
    return pRok ? pRok->GetDenLabel(nDay) : std::to_string(nDay + 1);
}

// The separator goes in only between parts. Callers pass only non-empty parts, since an empty one
// would leave a dangling separator.
void VolnoAppend(std::string& text, const std::string& separator, const std::string& part) {
    if (!text.empty()) text += separator;
    text += part;
}

}  // namespace

// Works in two steps per term and week on a table of open cells: periods blocked on every day are
// collected first and taken out of the table, then the runs of single days are gathered. Pieces
// carry no term or week label and equal ones are not merged, so two weeks that block only Monday's
// period 3 in a five-day year give "Mo: 3; Mo: 3".
std::string CVolno::GetRangesText() {
    const int nDays = GetDayCount();
    if (nDays <= 0) return {};
    const int nDaysShown = std::max(nDays, 5);
    const int nFirst = GetFirstPeriod();
    const int nPeriods = GetPeriodCount();
    const int nWeeks = GetWeekCount();
    const int nPairs = GetTermCount() * nWeeks;
    std::string result;
    for (int p = 0; p < nPairs; ++p) {
        // With 2 weeks, pair 3 is term 1, week 1. A week count of 0 makes nPairs 0, so the
        // division is never reached.
        const int t = p / nWeeks;
        const int w = p % nWeeks;
        // open[d][k]: the cell is not 0 (a day beyond the year's days selects nothing: open).
        std::vector<std::vector<bool>> open(static_cast<std::size_t>(nDaysShown),
                                            std::vector<bool>(CVolnoTT::kPeriods, true));
        for (int d = 0; d < nDaysShown && d < CVolnoTT::kDays; ++d)
            for (int k = 0; k < nPeriods; ++k) open[d][k] = AccessCells(1 << t, 1 << w, 1 << d, k, nullptr, OpMin) != 0;
        // Part A: the periods blocked on every day.
        std::string partA;
        for (int k = nFirst; k < nPeriods;) {
            // Tests the year's own days only; the days added to reach five stay open in the table
            // and would turn the answer to false.
            auto blockedEverywhere = [&](int n) {
                for (int d = 0; d < nDays; ++d)
                    if (open[d][n]) return false;
                return true;
            };
            if (!blockedEverywhere(k)) {
                ++k;
                continue;
            }
            int nEnd = k;
            while (nEnd + 1 < nPeriods && blockedEverywhere(nEnd + 1)) ++nEnd;
            // Blocked periods 1, 2 and 4 come out as "1-2, 4".
            VolnoAppend(partA, ", ", VolnoRunText(k, nEnd));
            k = nEnd + 1;
        }
        if (!partA.empty()) {
            partA = VolnoDayName(m_pRok, 0) + "-" + VolnoDayName(m_pRok, nDaysShown - 1) + ": " + partA;
            // Marks these periods open on the shown days so that no run of part B starts at them.
            // This has to wait until part A is complete, because its search reads the same table.
            for (int k = nFirst; k < nPeriods; ++k) {
                bool bAll = true;
                for (int d = 0; d < nDays; ++d) bAll = bAll && !open[d][k];
                if (bAll)
                    for (int d = 0; d < nDaysShown; ++d) open[d][k] = true;
            }
        }
        // Part B: the runs of each day.
        std::string partB;
        for (int d = 0; d < nDaysShown; ++d) {
            std::string runs;
            for (int k = nFirst; k < nPeriods;) {
                if (open[d][k]) {
                    ++k;
                    continue;
                }
                int nEnd = k + 1;
                while (nEnd < nPeriods && AccessCells(-1, -1, 1 << d, nEnd, nullptr, OpMin) == 0) ++nEnd;
                VolnoAppend(runs, ", ", VolnoRunText(k, nEnd - 1));
                k = nEnd;
            }
            if (!runs.empty()) VolnoAppend(partB, "; ", VolnoDayName(m_pRok, d) + ": " + runs);
        }
        std::string pair = partB;
        // Single-day runs stand before the every-day runs, as in "Tu: 5; Mo-Fr: 1-2".
        if (!partB.empty() && !partA.empty()) pair += "; ";
        pair += partA;
        // A term and week without blocked periods adds nothing (no empty "; " pieces).
        if (!pair.empty()) VolnoAppend(result, "; ", pair);
    }
    return result;
}

// Comparing minimum and maximum first settles the mixed cells, so the later tests need nMin alone:
// 4 in one week and 0 in another is yellow, 2 everywhere is blue. An empty selection yields 6 and
// 0, hence yellow too.
COLORREF CVolno::GetMiniatureColour(int nDay, int nPeriod) {
    const int nMin = AccessCells(-1, -1, 1 << nDay, nPeriod, nullptr, OpMin);
    const int nMax = AccessCells(-1, -1, 1 << nDay, nPeriod, nullptr, OpMax);
    if (nMin != nMax) return RGB(230, 230, 0);
    if (nMin == kVolnoUnavailable) return RGB(255, 0, 0);
    if (nMin == kVolnoAvailable) return RGB(0, 255, 0);
    return RGB(0, 0, 255);
}

void CVolno::DrawMiniature(CDC* pDC, int nLeft, int nTop, int nRight, int nBottom, const std::string& discontPicture) {
    if (!pDC) return;
    const int nFirst = GetFirstPeriod();
    const int nColumns = GetPeriodCount() - nFirst;
    const int nRows = std::min(GetDayCount(), static_cast<int>(CVolnoTT::kDays));
    if (nColumns <= 0 || nRows <= 0) return;
    // The 3 pixels are kept for the black frame on both sides and the white line beyond it. A
    // width of 103 with 10 columns gives 10 per column; any remainder of the division stays
    // unpainted at the right and bottom.
    const int nRowHeight = (nBottom - nTop - 3) / nRows;
    const int nColumnWidth = (nRight - nLeft - 3) / nColumns;
    // A rectangle too small for one pixel per cell is left untouched.
    if (nRowHeight <= 0 || nColumnWidth <= 0) return;
    const int x0 = nLeft + 1;
    const int y0 = nTop + 1;
    for (int d = 0; d < nRows; ++d)
        for (int c = 0; c < nColumns; ++c)
            pDC->FillSolidRect(CRect(x0 + c * nColumnWidth, y0 + d * nRowHeight, x0 + (c + 1) * nColumnWidth,
                                     y0 + (d + 1) * nRowHeight),
                               GetMiniatureColour(d, c + nFirst));
    const int x1 = x0 + nColumns * nColumnWidth;
    const int y1 = y0 + nRows * nRowHeight;
    CPen grey(PS_SOLID, 1, RGB(128, 128, 128));
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    const CPen* pOld = pDC->SelectObject(&grey);
    // Starts at 1 because the outer edges belong to the frame drawn next.
    for (int c = 1; c < nColumns; ++c) {
        pDC->MoveTo(x0 + c * nColumnWidth, y0);
        pDC->LineTo(x0 + c * nColumnWidth, y1);
    }
    for (int d = 1; d < nRows; ++d) {
        pDC->MoveTo(x0, y0 + d * nRowHeight);
        pDC->LineTo(x1, y0 + d * nRowHeight);
    }
    pDC->SelectObject(&black);
    pDC->MoveTo(x0 - 1, y0 - 1);
    pDC->LineTo(x1, y0 - 1);
    pDC->LineTo(x1, y1);
    pDC->LineTo(x0 - 1, y1);
    pDC->LineTo(x0 - 1, y0 - 1);
    pDC->SelectObject(&white);
    pDC->MoveTo(x0 - 1, y1 + 1);
    pDC->LineTo(x1 + 1, y1 + 1);
    // LineTo leaves out its end point, so aiming at y0 - 2 makes the white line reach the height
    // of the frame's top edge.
    pDC->LineTo(x1 + 1, y0 - 2);
    // The pens are locals, so the previous one must be selected again before they go out of scope.
    pDC->SelectObject(pOld);
    if (m_nKind == VolnoKindClass && !discontPicture.empty())
        if (const auto* pTrieda = dynamic_cast<const CTrieda*>(m_pOwner); pTrieda && pTrieda->m_nManualnyBlok > 0) {
            // Centres a 16 by 11 picture on the given rectangle, not on the painted cells, which
            // may be smaller. It comes last so that nothing covers it.
            const int cx = (nLeft + nRight) / 2;
            const int cy = (nTop + nBottom) / 2;
            pDC->DrawPicture(discontPicture, CRect(cx - 8, cy - 5, cx + 8, cy + 6), false, true);
        }
}
