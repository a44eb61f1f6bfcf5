// Painting the grid: frame, header band, row titles and the rows' cards.

#include <algorithm>
#include <cstdio>

#include "document/CPuxDoc.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CMHodina.h"
#include "model/CPeriod.h"
#include "model/CRok.h"
#include "records/CPohlad.h"
#include "records/CPredmet.h"
#include "students/CZiakPredmet.h"
#include "ui/CApplicationLookDlg.h"
#include "views/CPuxView.h"
#include "views/CTriedyView.h"
#include "views/CVPolicko.h"
#include "views/CVRiadok.h"
#include "views/ViewMirrorDC.h"

namespace {

constexpr COLORREF kTriedyGrey = RGB(0x80, 0x80, 0x80);
constexpr COLORREF kTriedyLightGrey = RGB(0xB4, 0xB4, 0xB4);

/// The size class of the display size (0..3).
int TriedyDrawSizeClass(int nDisplaySize) {
    // The result indexes the four-entry tables of the header and day band, so it must stay within
    // 0 to 3. Sizes 17 and 21, for example, give 1 and 3.
    if (nDisplaySize < 15) return 0;
    if (nDisplaySize < 18) return 1;
    if (nDisplaySize < 21) return 2;
    return 3;
}

// The pen stays selected afterwards, so a caller with a local pen must select another or restore
// the context before that pen is destroyed.
void TriedyLine(CDC& dc, const CPen& pen, int x0, int y0, int x1, int y1) {
    dc.SelectObject(&pen);
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
}

/// A 2-pixel frame: the outline less one pixel at the right and bottom, and the same inset by 1.
void TriedyFrame(CDC& dc, const CRect& rect, COLORREF crFrame) {
    CPen pen(PS_SOLID, 1, crFrame);
    dc.SelectObject(&pen);
    dc.SelectStockObject(NULL_BRUSH);
    // A rectangle of 0, 0, 20, 10 gives the outlines 0, 0, 19, 9 and 1, 1, 18, 8. The null brush
    // keeps what is already painted inside.
    dc.Rectangle(rect.left, rect.top, rect.right - 1, rect.bottom - 1);
    dc.Rectangle(rect.left + 1, rect.top + 1, rect.right - 2, rect.bottom - 2);
    // The local pen must not be selected when it goes out of scope. The null brush stays selected
    // for the caller.
    dc.SelectStockObject(BLACK_PEN);
}

/// The colour of a highlight code 1..5 (black for another positive code).
COLORREF TriedyHighlightColour(int nCode) {
    // These are COLORREF values, so the lowest byte is red and the third is blue.
    constexpr COLORREF kColours[5] = {0xBAFFFE, 0xBAC6FF, 0xBAFFCC, 0xFFE0BA, 0xA88A5D};
    return nCode >= 1 && nCode <= 5 ? kColours[nCode - 1] : RGB(0, 0, 0);
}

}  // namespace

// Returns the number of the first record pointer that is set, in the order tested, or 0 if none
// is. DrawRowTitle compares it with the selector's mode, so the numbers must match those modes.
int TriedyRowKind(const CVRiadok* pRow) {
    if (pRow->m_pTrieda) return 1;
    if (pRow->m_pUcitel) return 2;
    if (pRow->m_pUcebna) return 3;
    if (pRow->m_pPredmet) return 4;
    if (pRow->m_pZiak) return 6;
    return 0;
}

// Turns a view definition into the style of its cards. Without a view the default style is
// returned.
CardViewStyle CTriedyView::MakeCardStyle(const CPohlad* pPohlad) {
    CardViewStyle style;
    if (!pPohlad) return style;
    for (int i = 0; i < 3; ++i) style.m_anLabelCodes[i] = pPohlad->m_nCardText[i];
    // Colour kinds 1, 2, 3, 5 and 6 are the descriptor's colouring modes of the same number;
    // no colour (0 or negative) and group names (4, which has no colours of its own) fill plain.
    const int nKind = pPohlad->m_nCardColor[0];
    // Kinds 7 and 8 are passed on as well. Values such as 0, 4 or 9 end as 4, the plain fill.
    style.m_nFillMode =
        nKind == 1 || nKind == 2 || nKind == 3 || nKind == 5 || nKind == 6 || nKind == 7 || nKind == 8 ? nKind : 4;
    return style;
}

// Paints from back to front: background, column lines and headers, day bands, companion band, then
// the rows with their marks, cards and titles. The colours are stored in members first because the
// drawing methods called from here read them.
void CTriedyView::OnDraw(CDC& dc) {
    // The colours and the shadows of the look the user chose, as saved when this paint starts.
    const SLookColours& look = SLookColours::Current();
    m_crBack = look.m_rgbBack;
    m_crPanel = look.m_rgbPanel;
    m_bCardShadows = look.m_bCardShadows;
    const CRect client = GetGridClientRect();
    // This returns before the context is saved, so there is nothing to restore.
    if (m_pDoc && m_pDoc->IsLockedByPassword()) {
        // Its open password was not given: a plain area, nothing of the timetable.
        dc.FillSolidRect(CRect(0, 0, client.right + 2, client.bottom + 2), m_crPanel);
        return;
    }
    const int H = GetHeaderHeight();
    const int nSize = TriedyDrawSizeClass(m_nDisplaySize);
    CRok* pRok = m_pDoc ? m_pDoc->m_pRok : nullptr;
    // Shadows are left out for rows lower than 10 pixels and for years with more than 1000 cards.
    // The user's choice in m_bCardShadows is not altered.
    m_bCardShadowsNow = m_bCardShadows && m_nRowHeight >= 10 && !(pRok && pRok->m_lstKarty.GetCount() > 1000);
    // A new title width (the rows were measured headless when they were made) moves every column.
    // This paint draws with it already: only a paint of part of the window leaves columns drawn
    // at the old width outside it, so only then is the whole window asked for again.
    if (UpdateTitleWidth(dc)) {
        const CRect clip = dc.GetClipBox();
        if (clip.left > 0 || clip.top > 0 || clip.right < client.right || clip.bottom < client.bottom) Invalidate();
    }
    // The card pane sizes its card boxes like the grid's cells. A pane that painted before the
    // grid took the cells' old size (another week, term or day filter, other columns): it paints
    // again at the new one.
    if (m_pDoc && !m_bSubjectColumns) {
        // Both lower bounds of 1 matter: one prevents a division by zero when there are no
        // columns, the other a zero width. A client width of 700 with 35 columns gives 20.
        const int nCellWidth = std::max(1, client.Width() / std::max(1, m_design.GetCount()));
        // The comparison must come before the new sizes are stored. Panes are invalidated only on
        // a real change, otherwise each paint of the grid would make them paint again.
        const bool bResized = nCellWidth != m_pDoc->m_nCellWidth || m_nRowHeight != m_pDoc->m_nCellHeight;
        m_pDoc->m_nCellWidth = nCellWidth;
        m_pDoc->m_nCellHeight = m_nRowHeight;
        if (bResized)
            for (IPuxDocView* pView : m_pDoc->GetViews())
                if (auto* pPane = dynamic_cast<CPuxView*>(pView)) pPane->Invalidate();
    }
    const int nSaved = dc.SaveDC();

    // The frame of the whole client area.
    const CPen grey(PS_SOLID, 1, kTriedyGrey);
    const CPen lightGrey(PS_SOLID, 1, kTriedyLightGrey);
    const CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    const CBrush back(m_crBack);
    dc.SelectObject(&grey);
    dc.SelectObject(&back);
    // The outline lies outside the client area, so what shows is the fill in the background
    // colour.
    dc.Rectangle(-2, -2, client.right + 2, client.bottom + 2);
    dc.SetBkColor(m_crBack);
    dc.SelectObject(&m_headerFont);

    // The scroll position is in pixels and is rounded down to a whole row: 130 with rows of 40
    // starts at row 3. A row height of 0 starts at the first row.
    const int nFirstRow = m_nRowHeight > 0 ? GetScrollPos() / m_nRowHeight : 0;
    const int nRows = m_rows.GetCount();
    // U is the lower edge of the rows if they were drawn in full. With H 40, a companion band of
    // 60 and ten rows of 20 from row 3, it is 40 + 60 + 140 = 240. The bound of 0 covers a scroll
    // position past the last row.
    const int U = H + m_nCompanionHeight + std::max(0, nRows - nFirstRow) * m_nRowHeight;
    TriedyLine(dc, grey, m_nTitleWidth, 0, m_nTitleWidth, U);
    TriedyLine(dc, black, client.right - 1, U, 0, U);
    TriedyLine(dc, grey, m_nTitleWidth + 1, H / 2 + 1, client.right - 2, H / 2 + 1);

    // Columns and the header band.
    const int nCells = m_design.GetCount();
    for (int i = 0; i < nCells; ++i) {
        const CVPolicko* pCell = m_design.GetCell(i);
        int x0 = 0;
        int x1 = 0;
        GetCellSpan(pCell, x0, x1);
        // Subject columns have no days, so they get one black line and their own header, and the
        // day bands below are skipped.
        if (m_bSubjectColumns) {
            TriedyLine(dc, black, x0, 0, x0, client.bottom);
            DrawSubjectHeader(dc, pCell);
            continue;
        }
        DrawPeriodHeader(dc, pCell);
        const CVPolicko* pPrev = i > 0 ? m_design.GetCell(i - 1) : nullptr;
        // Within a day the line leaves out the day band above and the companion band, which draws
        // its own column lines. A new day gets a black line from the very top.
        if (pPrev && pPrev->IsSameDay(*pCell)) {
            TriedyLine(dc, lightGrey, x0, H + m_nCompanionHeight, x0, client.bottom);
            TriedyLine(dc, grey, x0, H / 2 + 2, x0, H);
        } else {
            TriedyLine(dc, black, x0, 0, x0, client.bottom);
        }
    }
    if (!m_bSubjectColumns) {
        const int nWidth = client.right - m_nTitleWidth;
        int i = 0;
        // Each pass takes a run of neighbouring columns of the same day, from i up to but not
        // including j. It advances only because a column counts as being of the same day as
        // itself.
        while (i < nCells) {
            const CVPolicko* pFirst = m_design.GetCell(i);
            int j = i;
            while (j < nCells && m_design.GetCell(j)->IsSameDay(*pFirst)) ++j;
            // The start is a fraction of the width right of the titles. With nWidth 700, m_dStart
            // 0.25 and a title width of 80, left is 176 + 80 = 256.
            const int left = static_cast<int>(nWidth * pFirst->m_dStart + 1) + m_nTitleWidth;
            int right = 0;
            int dummy = 0;
            // The band ends where the next day's first column starts, or at the right edge of the
            // last column.
            if (j < nCells)
                GetCellSpan(m_design.GetCell(j), right, dummy);
            else
                GetCellSpan(m_design.GetCell(j - 1), dummy, right);
            DrawDayBand(dc, left, right, pFirst);
            i = j;
        }
    }
    (void)nSize;

    // This must follow the column lines: the band's fill covers the black day lines that run
    // through it, and the band then draws its own.
    DrawCompanionRows(dc);

    // Rows.
    dc.SelectObject(&m_uiFont);
    const CRect clip = dc.GetClipBox();
    // Here r is the row's index in the list and i its place on the screen, which differ once the
    // grid is scrolled.
    for (int r = nFirstRow, i = 0; r < nRows; ++r, ++i) {
        const int top = H + m_nCompanionHeight + i * m_nRowHeight;
        const int bottom = top + m_nRowHeight;
        if (top >= client.bottom) break;
        auto* pRow = static_cast<CVRiadok*>(m_rows.GetAt(r));
        const CRect rowRect(m_nTitleWidth, top, client.right, bottom);
        // Only the cells are skipped outside the clip box. The title and the row's top line are
        // still drawn.
        if (rowRect.top < clip.bottom && rowRect.bottom > clip.top && rowRect.right > clip.left) {
            if (m_bSubjectColumns)
                DrawSubjectCells(dc, pRow, top, bottom);
            else {
                // Marks are drawn twice, first as a fill under the cards and after the duties as
                // frames and numbers, because cards would hide the fill.
                DrawErrorMarks(dc, pRow, top, bottom, false);
                pRow->DrawCards(this, &dc, nullptr, m_nTitleWidth, top + 1, client.right, bottom);
                pRow->DrawDuties(dc, *this);
                DrawErrorMarks(dc, pRow, top, bottom, true);
            }
        }
        DrawRowTitle(dc, pRow);
        TriedyLine(dc, black, 0, top, client.right - 1, top);
    }
    dc.RestoreDC(nSaved);
}

// Marks the row's cells that the document's current error concerns. With bNumbers false it paints
// only fills, with true only frames and numbers, so the caller needs both calls around the cards.
void CTriedyView::DrawErrorMarks(CDC& dc, const CVRiadok* pRow, int top, int bottom, bool bNumbers) {
    // A current error that is not an IErrorItem gives null here, and nothing is marked.
    const auto* pError = m_pDoc ? dynamic_cast<const IErrorItem*>(m_pDoc->m_pCurrentError) : nullptr;
    if (!pError) return;
    const CObject* pRecord = pRow->GetObject();
    for (int i = 0; i < m_design.GetCount(); ++i) {
        const CVPolicko* pCell = m_design.GetCell(i);
        // GetCellMark may set this; a value still negative means that the cell has no number.
        int nNumber = -1;
        const int nMark =
            pError->GetCellMark(pRecord, pCell->m_nTerm, pCell->m_nWeek, pCell->m_nDay, pCell->m_nPeriod, nNumber);
        if (nMark == 0 && nNumber < 0) continue;
        int x0 = 0;
        int x1 = 0;
        GetCellSpan(pCell, x0, x1);
        const CRect rect(x0 + 1, top + 1, x1, bottom);
        // Mark 1 is red, 2 is orange and other non-zero marks are yellow.
        const COLORREF crMark = nMark == 1 ? RGB(255, 0, 0) : nMark == 2 ? RGB(255, 128, 64) : RGB(255, 230, 110);
        if (!bNumbers) {
            if (nMark != 0) dc.FillSolidRect(rect, crMark);
            continue;
        }
        // Over the cards a frame keeps the mark in sight.
        if (nMark != 0) {
            // The two frames are each two pixels thick and overlap by one, which gives a border
            // three pixels thick.
            CRect frame = rect;
            for (int k = 0; k < 2; ++k) {
                TriedyFrame(dc, frame, crMark);
                frame.DeflateRect(1, 1);
            }
        }
        // A cell can have a number without a mark; it then gets the number and no frame.
        if (nNumber < 0) continue;
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(0, 0, 160));
        dc.DrawText(std::to_string(nNumber), rect, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
    }
}

// Draws a column's period name in the lower part of the header. The fill is chosen in steps, and a
// later one replaces an earlier one: background, analysis colour, hover colour, and the hint for
// held cards.
void CTriedyView::DrawPeriodHeader(CDC& dc, const CVPolicko* pCell) {
    constexpr int kTops[4] = {15, 18, 22, 25};
    const int H = GetHeaderHeight();
    int x0 = 0;
    int x1 = 0;
    GetCellSpan(pCell, x0, x1);
    // Each top is one more than the matching bottom in DrawDayBand, so the two areas do not
    // overlap.
    const CRect rect(x0 + 1, kTops[TriedyDrawSizeClass(m_nDisplaySize)], x1, H);
    COLORREF crFill = m_crBack;
    bool bFrame = false;
    // The day and period limits keep the index below within its table of 10 days by 32 periods.
    if ((m_bStatistics || (m_pDoc && m_pDoc->m_bShowAnalysis)) && m_pDoc && pCell->m_nDay >= 0 && pCell->m_nDay < 10 &&
        pCell->m_nPeriod >= 0 && pCell->m_nPeriod < 32) {
        const CPohlad* pPohlad = GetPohlad();
        const int nType = pPohlad ? pPohlad->GetRowObjectType() : 0;
        const int nTable = nType == ObjectTypeClass     ? 0
                           : nType == ObjectTypeTeacher ? 1
                           : nType == ObjectTypeRoom    ? 2
                                                        : -1;
        const auto value = [&](int t) {
            // Each table takes 320 values. For teachers (table 1), day 2 and period 3 the index is
            // 320 + 64 + 3 = 387. The largest index is 959, so the array needs 960 values.
            return m_pDoc->m_AnalysisHeat[static_cast<std::size_t>(t * 320 + pCell->m_nDay * 32 + pCell->m_nPeriod)];
        };
        // A view of other records shows the highest of the three values. A negative result means
        // no value and leaves the background.
        const float v = nTable >= 0 ? value(nTable) : std::max({value(0), value(1), value(2)});
        if (v >= 0.0f) crFill = GetGridHeatColour(v);
    }
    if (pCell == m_pHoverCell && !m_bStatistics) {
        crFill = 0x0232FFFF;
        bFrame = true;
    }
    // The frame of the hover column stays while cards are held; the fill tells the hint.
    if (m_pDoc && !m_pDoc->m_PickedHodina.IsEmpty()) {
        // While cards are held each column tells whether they can go there.
        const CPohlad* pPohlad = GetPohlad();
        // Without a view the state is 0. States other than 2, 4 and 100 return the fill to the
        // background, so analysis colours vanish while cards are held.
        const int nState = pPohlad ? pPohlad->GetSlotState(m_pDoc->m_PickedHodina, pCell->m_nTerm, pCell->m_nWeek,
                                                           pCell->m_nDay, pCell->m_nPeriod, m_nLessonFlags)
                                   : 0;
        crFill = nState == 2 ? 0x02FF4444 : nState == 4 ? RGB(0, 255, 0) : nState == 100 ? RGB(255, 0, 0) : m_crBack;
    }
    dc.FillSolidRect(rect, crFill);
    if (bFrame) TriedyFrame(dc, rect, 0x0232FFFF);

    std::string caption = "-";
    if (pCell->m_nPeriod >= 0 && pCell->m_pRok) {
        const CPeriod* pPeriod = pCell->m_pRok->FindPeriod(pCell->m_nPeriod, false);
        caption = pPeriod ? pPeriod->GetShortName() : std::to_string(pCell->m_nPeriod) + "???";
    }
    dc.SelectObject(&m_headerFont);
    // A name wider than its narrow column (two digits over two weeks) is drawn in a smaller,
    // narrower font until it fits, rather than cut.
    CFont smaller;
    // The smaller font is declared outside this block because it must still exist when the caption
    // is drawn.
    if (dc.GetTextExtent(caption).cx > rect.Width()) {
        FontSpec spec = m_headerFont.GetSpec();
        // The height may be negative, as font heights often are, so its size is taken without the
        // sign; 0 counts as 13.
        const int nStart = std::abs(spec.nHeight) > 0 ? std::abs(spec.nHeight) : 13;
        // From 13 the heights 12 down to 6 are tried. If even 6 is too wide, the caption is drawn
        // at 6.
        for (int nHeight = nStart - 1; nHeight >= 6; --nHeight) {
            spec.nHeight = nHeight;
            spec.nWeight = FW_NORMAL;
            if (!smaller.CreateFontIndirect(spec)) break;
            dc.SelectObject(&smaller);
            if (dc.GetTextExtent(caption).cx <= rect.Width()) break;
        }
    }
    dc.SetTextColor(kTriedyGrey);
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(caption, rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The header font goes back in before the smaller one is destroyed at the end of the method.
    dc.SelectObject(&m_headerFont);
    if (pCell->m_pRok && pCell->m_pRok->FindPeriod(pCell->m_nPeriod + 1, true)) {
        CPen black(PS_SOLID, 1, RGB(0, 0, 0));
        TriedyLine(dc, black, x1, rect.top, x1, rect.bottom);
        // The stock pen replaces the local one before that goes out of scope.
        dc.SelectStockObject(BLACK_PEN);
    }
}

// Draws one day's caption across the columns of that day. OnDraw passes the outer edges of the
// run, and the band stays a pixel inside them so that the day lines remain.
void CTriedyView::DrawDayBand(CDC& dc, int left, int right, const CVPolicko* pCell) {
    constexpr int kBottoms[4] = {14, 17, 21, 24};
    constexpr int kCaption[4] = {13, 16, 20, 23};
    const int nClass = TriedyDrawSizeClass(m_nDisplaySize);
    const CRect band(left + 1, 0, right - 1, kBottoms[nClass]);
    dc.FillSolidRect(band, m_crBack);
    dc.SelectObject(&m_headerFont);
    const std::string caption = pCell->GetCaption();
    const int nTextHeight = dc.GetTextExtent(caption).cy;
    // Centres the text within the caption height. In class 0 a text 9 high starts at (13 - 9) / 2
    // + 1 = 3 and ends at 12, above the band's bottom at 14.
    const int y = (kCaption[nClass] - nTextHeight) / 2 + 1;
    dc.SetTextColor(kTriedyGrey);
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(caption, CRect(band.left, y, band.right, y + nTextHeight), DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void CTriedyView::DrawSubjectHeader(CDC& dc, const CVPolicko* pCell) {
    const int H = GetHeaderHeight();
    int x0 = 0;
    int x1 = 0;
    GetCellSpan(pCell, x0, x1);
    // Filling from x0 + 1 spares the column line that OnDraw has just drawn.
    dc.FillSolidRect(CRect(x0 + 1, 0, x1, H), m_crBack);
    // The summary column, or one without an object, is headed by an asterisk.
    const std::string title = pCell->m_bSummary || !pCell->m_pObject ? "*" : pCell->m_pObject->GetShortName();
    dc.SelectObject(&m_uiFont);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(title, CRect(x0, 1, x1, H), DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// Draws a row's title with its state in layers: base colour, frame, highlight, name, then the
// counts at the right. A row for which GetRowSpan fails is skipped.
void CTriedyView::DrawRowTitle(CDC& dc, const CVRiadok* pRow) {
    int top = 0;
    int bottom = 0;
    if (!GetRowSpan(pRow, top, bottom)) return;
    const int nSaved = dc.SaveDC();
    CRect rect(0, top + 1, m_nTitleWidth, bottom);
    // This is null when the row's object is not a CRokObject. The title is then drawn without
    // analysis colour, selection, highlight or counts.
    auto* pRecord = DynamicDowncast<CRokObject>(pRow->GetObject());

    COLORREF crBase = m_crBack;
    bool bFrame = false;
    // A negative analysis value means none, and the background stays.
    if ((m_bStatistics || (m_pDoc && m_pDoc->m_bShowAnalysis)) && pRecord && pRecord->AnalysisValue >= 0.0f)
        crBase = GetGridHeatColour(pRecord->AnalysisValue);
    bool bSelected = false;
    if (m_pDoc && pRecord)
        for (const CObList& list : m_pDoc->m_Selector.m_Lists)
            if (list.Contains(pRecord)) bSelected = true;
    if (bSelected) crBase = RGB(0, 255, 255);
    const bool bHover = pRow == m_pHoverRow && !m_bStatistics;
    // Hovering replaces the selection colour as the base.
    if (bHover) {
        crBase = 0x0233FCFF;
        bFrame = true;
    }
    bool bTakesPart = false;
    if (m_pDoc && pRecord)
        for (CObject* p : m_pDoc->m_PickedHodina.m_lstKarta) {
            const auto* pKarta = static_cast<const CKarta*>(p);
            // Only cards not yet placed count here, so holding a placed card does not turn the
            // title green.
            if (!pKarta->IsPlaced() && pKarta->m_pHodina && pRecord->IsInLesson(pKarta->m_pHodina, m_nLessonFlags))
                bTakesPart = true;
        }
    COLORREF crFrame = bFrame ? 0x0233FCFF : 0;
    // When the selector is in the mode of this row's kind, an unselected row keeps its base colour
    // and gets a green frame, which also replaces the hover frame. Otherwise the whole title turns
    // green. bTakesPart can be true only with a document, so m_pDoc needs no test.
    if (bTakesPart && m_pDoc->m_Selector.m_nMode == TriedyRowKind(pRow) && !bSelected) {
        dc.FillSolidRect(rect, crBase);
        crFrame = RGB(0, 255, 0);
        bFrame = true;
    } else {
        dc.FillSolidRect(rect, bTakesPart ? RGB(0, 255, 0) : crBase);
    }
    if (bFrame) TriedyFrame(dc, rect, crFrame);
    if (pRecord && pRecord->m_nHighlight > 0) {
        CRect inner = rect;
        // The inset leaves a rim of the colours beneath. A row both selected and hovered gives 9,
        // so a title 15 high has nothing left inside and the highlight is not painted.
        const int nInset = 3 + (bSelected ? 3 : 0) + (bHover ? 3 : 0);
        inner.DeflateRect(nInset, nInset);
        if (!inner.IsRectEmpty()) dc.FillSolidRect(inner, TriedyHighlightColour(pRecord->m_nHighlight));
    }
    dc.SelectObject(&m_uiFont);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    DrawWrappedText(pRow->GetTitle(), dc, rect, DT_CENTER, DT_VCENTER);
    // Lower titles have no room for the counts. Unplaced cards are counted at the bottom right,
    // open course requests at the top right.
    if (rect.Height() > 15 && pRecord) {
        CFastObList cards;
        pRecord->GetCards(cards, 1);
        int nUnplaced = 0;
        for (CObject* p : cards)
            if (!static_cast<CKarta*>(p)->IsPlaced()) ++nUnplaced;
        if (nUnplaced > 0) {
            dc.SelectObject(&m_headerFont);
            dc.SetTextColor(kTriedyGrey);
            const CRect counts(rect.left, rect.top, rect.right - 1, rect.bottom - 2);
            dc.DrawText(std::to_string(nUnplaced), counts, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
        }
        // Unfulfilled course requests: red when one of them has no seminar group yet, else blue.
        CFastObList requests;
        pRow->GetSubjectRequests(requests, m_nLessonFlags);
        int nOpen = 0;
        bool bWithoutGroup = false;
        for (CObject* p : requests) {
            const auto* pRequest = static_cast<const CZiakPredmet*>(p);
            if (pRequest->IsFulfilled(false)) continue;
            ++nOpen;
            if (pRequest->GetSeminarGroup() < 0) bWithoutGroup = true;
        }
        if (nOpen > 0) {
            dc.SelectObject(&m_headerFont);
            dc.SetTextColor(bWithoutGroup ? RGB(255, 0, 0) : RGB(0, 0, 255));
            const CRect counts(rect.left, rect.top, rect.right - 1, rect.bottom - 2);
            dc.DrawText(std::to_string(nOpen), counts, DT_RIGHT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
    dc.RestoreDC(nSaved);
}

// Paints the grid, mirrored when it runs right to left. OnDraw and the methods it calls keep using
// left-to-right coordinates, and the wrapping context does the mirroring across the grid's width.
void CTriedyView::OnPaint(CDC& dc) {
    if (!m_bRightToLeft) {
        OnDraw(dc);
        return;
    }
    CViewMirrorDC mirrored(dc, GetGridClientRect().right, GetClientRect().Height());
    OnDraw(mirrored);
}
