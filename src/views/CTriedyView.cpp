// The grid view: rows, layout, scrolling, geometry, repainting and revealing.

#include "views/CTriedyView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "document/CPuxDoc.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CMHodina.h"
#include "model/CRok.h"
#include "platform/CObList.h"
#include "platform/CRecordingDC.h"
#include "printing/render/CTTRowRenderer.h"
#include "records/CPohlad.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"
#include "ui/CPopupMenu.h"
#include "ui/DialogServices.h"
#include "views/CVPolicko.h"
#include "views/CVRiadok.h"

namespace {

/// The four size classes of the display size: below 15, 15..17, 18..20, from 21.
int TriedySizeClass(int nDisplaySize) {
    if (nDisplaySize < 15) return 0;
    if (nDisplaySize < 18) return 1;
    if (nDisplaySize < 21) return 2;
    return 3;
}

// Pixel heights at 100 percent, one for each size class; RecalcLayout scales them by the view's
// percentage.
constexpr int kTriedyBaseRowHeight[4] = {27, 34, 42, 53};

}  // namespace

// Uses the same size classes as the rows and the header font, so all three change at the same
// display sizes.
int GetGridHeaderHeight(int nDisplaySize) {
    constexpr int kHeights[4] = {26, 33, 40, 47};
    return kHeights[TriedySizeClass(nDisplaySize)];
}

// Blends from grey (192, 192, 192) at 0 to orange red (255, 68, 0) at 1; values outside that range
// are clamped. For 0.5 the factor f is 1 - 0.0625 = 0.9375, which gives (251, 76, 12).
COLORREF GetGridHeatColour(double dValue) {
    const double v = std::clamp(dValue, 0.0, 1.0);
    // The fourth power makes the colour change early: a value of 0.1 is already about a third of
    // the way (0.34).
    const double f = 1.0 - std::pow(1.0 - v, 4.0);
    const auto channel = [f](int base, int target) { return static_cast<int>(base + (target - base) * f + 0.5); };
    return RGB(channel(0xC0, 0xFF), channel(0xC0, 0x44), channel(0xC0, 0x00));
}

// The width left of the scroll bar is the base of all column positions and of the mirroring, so
// layout, hit tests and repaints have to use this and not the plain client rectangle.
CRect CTriedyView::GetGridClientRect() const {
    CRect rect = GetClientRect();
    if (HasScrollBar()) rect.right = std::max(rect.left, rect.right - kScrollBarWidth);
    return rect;
}

CTriedyView::CTriedyView() : m_pRenderer(std::make_unique<CTTRowRenderer>()) {
    m_uiFont.CreateFont(13, FW_NORMAL, false, "Arial");
    CreateHeaderFont();
}

CTriedyView::~CTriedyView() {
    // The view leaves the document before its rows go, so that no update can reach it half torn
    // down.
    Detach();
    m_rows.RemoveAll();
}

void CTriedyView::OnInitialUpdate(CPuxDoc* pDoc) {
    // A second call with the same document does not register the view again; another document
    // first detaches the old one.
    if (m_pDoc != pDoc) {
        Detach();
        m_pDoc = pDoc;
        if (m_pDoc) m_pDoc->AddView(this);
    }
    m_bRightToLeft = IsRightToLeftLayout();
    // The display size may have been given before (the main window does so): the header font
    // follows it.
    CreateHeaderFont();
    RebuildRows(true);
    SetTimer(kBackupTimer, kBackupInterval);
}

// May be called repeatedly: once m_pDoc is null only the timers are stopped again.
void CTriedyView::Detach() {
    KillTimer(kBackupTimer);
    KillTimer(kBlinkTimer);
    if (m_pDoc) m_pDoc->RemoveView(this);
    m_pDoc = nullptr;
}

void CTriedyView::SetDisplaySize(int nSize) {
    m_nDisplaySize = nSize;
    CreateHeaderFont();
    // The base row height depends on the size class, so rows and scroll range have to be computed
    // anew.
    RecalcLayout();
    Invalidate();
}

void CTriedyView::CreateHeaderFont() {
    switch (TriedySizeClass(m_nDisplaySize)) {
        case 0: m_headerFont.CreateFont(9, FW_BOLD, false, "Small Fonts"); break;
        case 1: m_headerFont.CreateFont(13, FW_BOLD, false, "Arial"); break;
        case 2: m_headerFont.CreateFont(15, FW_BOLD, false, "Arial"); break;
        default: m_headerFont.CreateFont(21, FW_BOLD, false, "Arial"); break;
    }
}

// Tries the document's list of views first, then the current one of m_pRok, and last a definition
// of its own. Each path returns an object, so the result is not null even without a document.
CPohlad* CTriedyView::GetPohlad() const {
    if (m_pDoc && m_pDoc->GetPohladList())
        if (auto* p = DynamicDowncast<CPohlad>(m_pDoc->GetPohladList()->GetCurrentPohlad())) return p;
    if (m_pDoc && m_pDoc->m_pRok && m_pDoc->m_pRok->GetCurrentPohlad()) return m_pDoc->m_pRok->GetCurrentPohlad();
    // The own definition is made on first need, hence the const_cast in a const method. It belongs
    // to this view and is reused afterwards.
    if (!m_pOwnPohlad) {
        auto* pSelf = const_cast<CTriedyView*>(this);
        pSelf->m_pOwnPohlad = std::make_unique<CPohlad>(PohladClasses);
    }
    CRok* pRok = m_pDoc ? m_pDoc->m_pRok : nullptr;
    // When the document has got another CRok since the last call, the own definition is moved over
    // to it and its object kinds are refreshed.
    if (m_pOwnPohlad->m_pRok != pRok) {
        m_pOwnPohlad->m_pRok = pRok;
        m_pOwnPohlad->UpdateObjectKinds();
    }
    return m_pOwnPohlad.get();
}

// --- rows and layout ----------------------------------------------------------------------------

void CTriedyView::RebuildRows(bool bReload) {
    // With bReload the row objects are asked for again; without it only the columns and the layout
    // are redone and the rows stay.
    CPohlad* pPohlad = GetPohlad();
    CFastObList objects;
    bool bChanged = false;
    // Kept from before the change, to notice below that the view has just left the lesson grid.
    const bool bWasSubjectColumns = m_bSubjectColumns;
    if (bReload && pPohlad) {
        pPohlad->GetRowObjects(objects);
        m_bSubjectColumns = pPohlad->m_nType == PohladLessonGrid;
        // A different count settles it at once; otherwise the objects are compared place by place,
        // so a mere change of order also counts. If nothing differs, the existing rows are kept.
        bChanged = objects.GetCount() != m_rows.GetCount();
        for (int i = 0; !bChanged && i < m_rows.GetCount(); ++i)
            bChanged = static_cast<CVRiadok*>(m_rows.GetAt(i))->GetObject() != objects.GetAt(i);
    }
    if (m_bSubjectColumns) {
        const int n = m_pDoc && m_pDoc->m_pRok ? m_pDoc->m_pRok->m_lstPredmety.GetCount() : 0;
        // Up to 60 subjects stay in one part. From 61 on there is one part for each 45 begun: 61
        // gives 2, 100 gives 3, and 451 would give 11 but is held at 10.
        m_nColumnParts = n > 60 ? std::min(10, (n - 1) / 45 + 1) : 1;
        // The part shown is brought into range before the columns are built, since the number of
        // parts may just have fallen. Any negative value becomes -1.
        if (m_nColumnPart >= m_nColumnParts) m_nColumnPart = m_nColumnParts - 1;
        if (m_nColumnPart < 0) m_nColumnPart = -1;
        m_design.BuildSubjectColumns(m_pDoc, this);
    } else {
        m_design.Build(m_pDoc, pPohlad);
        // Selector mode 5 is given up together with the lesson grid: the selector goes back to
        // mode 0 and its lists are emptied.
        if (bWasSubjectColumns && m_pDoc && m_pDoc->m_Selector.m_nMode == 5) {
            m_pDoc->m_Selector.m_nMode = 0;
            for (CObList& list : m_pDoc->m_Selector.m_Lists) list.RemoveAll();
        }
    }
    if (bReload && bChanged) {
        m_rows.RemoveAll();
        for (CObject* p : objects) {
            auto* pRow = new CVRiadok;
            // All rows point to the view's one design, so rebuilding the columns in place reaches
            // them without new rows.
            pRow->m_pDesign = &m_design;
            pRow->SetObject(p);
            m_rows.Add(pRow);
        }
    }
    // The flags are passed to IsInCard and IsInLesson whenever a row is matched with a card.
    // Special mode 1 gives 6, mode 2 gives 4, and the lesson grid adds bit 2, so mode 2 in the
    // lesson grid also gives 6.
    const int nMode = m_pDoc && m_pDoc->m_pRok ? m_pDoc->m_pRok->m_nSpecialMode : 0;
    m_nLessonFlags = nMode == 1 ? 6 : nMode == 2 ? 4 : 0;
    if (m_bSubjectColumns) m_nLessonFlags |= 2;
    // Rows and cells may just have been replaced, so pointers to the old ones must not survive the
    // rebuild.
    m_pHoverCell = nullptr;
    m_pHoverRow = nullptr;
    m_selectedCells.clear();
    UpdateCompanionRowCount();
    RecalcLayout();
    NotifyLessonGridBar(bReload);
    UpdateWorkloadStatus(bWasSubjectColumns && !m_bSubjectColumns);

    // The titles are measured on a recording context, so the width is known without waiting for a
    // paint.
    CRecordingDC measure;
    UpdateTitleWidth(measure);
    Invalidate();
    // Comes last, as finding and scrolling to the rows needs the new rows and their height.
    if (m_pDoc && !m_pDoc->m_PickedHodina.IsEmpty()) ShowPickedLessonRows();
}

// Returns whether the width has changed. RebuildRows ignores the answer because it repaints
// everything anyway.
bool CTriedyView::UpdateTitleWidth(CDC& dc) {
    // The title column fits the widest title in the UI font, within 28..100 pixels.
    const int nSaved = dc.SaveDC();
    dc.SelectObject(&m_uiFont);
    int nWidest = 0;
    for (CObject* p : m_rows) nWidest = std::max(nWidest, dc.GetTextExtent(static_cast<CVRiadok*>(p)->GetTitle()).cx);
    dc.RestoreDC(nSaved);
    // A widest title of 50 pixels gives a column of 54, one of 10 gives 28 and one of 150 gives
    // 100.
    const int nWidth = std::clamp(nWidest + 4, 28, 100);
    if (nWidth == m_nTitleWidth) return false;
    m_nTitleWidth = nWidth;
    return true;
}

void CTriedyView::RecalcLayout() {
    const CRect client = GetGridClientRect();
    const int H = GetHeaderHeight();
    const CPohlad* pPohlad = GetPohlad();
    const int p = pPohlad ? pPohlad->m_nRowHeightPercent : 100;
    const int nRows = m_rows.GetCount();
    int nHeight;
    // A negative percentage means that all rows share the visible height: 600 pixels less a header
    // of 33 leave 567, so 20 rows become 28 high. Otherwise the percentage scales the base height
    // of the size class.
    if (p < 0) nHeight = nRows > 0 ? (client.Height() - m_nCompanionHeight - H) / nRows : 10;
    else nHeight = static_cast<int>(p / 100.0 * kTriedyBaseRowHeight[TriedySizeClass(m_nDisplaySize)]);
    // A row takes at most nine tenths of the view and at least 4 pixels. The lower limit also
    // keeps m_nRowHeight from being 0, as scrolling and hit testing divide by it.
    nHeight = std::min(nHeight, static_cast<int>(client.Height() * 0.9));
    m_nRowHeight = std::max(nHeight, 4);
    if (m_pDoc) m_pDoc->m_nCellHeight = m_nRowHeight;

    int h = H + m_nCompanionHeight + m_nRowHeight * nRows;
    // Blank space is added at the end so that the last scroll position is a whole number of rows.
    // With a view of 600, a header of 33 and 30 rows of 34, h is 1053; 16 whole rows fit, 23 is
    // added, and 1076 - 600 = 476 is exactly 14 rows.
    if (client.Height() < h) {
        const int nWhole = (client.Height() - m_nCompanionHeight - H) / m_nRowHeight;
        h += client.Height() - m_nRowHeight * std::max(0, nWhole) - m_nCompanionHeight - H;
    }
    m_nContentHeight = h;
    const bool bHadBar = HasScrollBar();
    SetScrollSizes(h, 8 * m_nRowHeight, m_nRowHeight);
    if (bHadBar != HasScrollBar()) Invalidate();  // the columns change width with the bar
    // A whole number of rows, and never past the end (fewer rows after a rebuild).
    int nPos = std::min(GetScrollPos(), std::max(0, h - client.Height()));
    nPos -= nPos % m_nRowHeight;
    if (nPos != GetScrollPos()) SetScrollPos(nPos);
}

// Returns false just for a scroll code it does not know; a move that ends where it began still
// counts as handled.
bool CTriedyView::OnScroll(int nCode, int nPos) {
    const CRect client = GetGridClientRect();
    const int H = GetHeaderHeight();
    const int nRowsTop = H + m_nCompanionHeight;
    // The rows move under a resting mouse, so the hovered cell would no longer be the right one.
    SetHover(nullptr, nullptr);
    // A page is the number of whole rows in view, and at least one, so paging moves on even when
    // the view is lower than a single row.
    const int nPage = std::max(1, (client.Height() - nRowsTop) / m_nRowHeight) * m_nRowHeight;
    const int nOld = GetScrollPos();
    int nNew = nOld;
    switch (nCode) {
        case SB_LINEUP: nNew = nOld - m_nRowHeight; break;
        case SB_LINEDOWN: nNew = nOld + m_nRowHeight; break;
        case SB_PAGEUP: nNew = nOld - nPage; break;
        case SB_PAGEDOWN: nNew = nOld + nPage; break;
        case SB_THUMBTRACK: nNew = nPos; break;
        case SB_TOP:
        case SB_BOTTOM:
            InvalidateRect(CRect(0, nRowsTop, client.right, client.bottom));
            nNew = nCode == SB_TOP ? 0 : m_nContentHeight;  // the end, however long the view
            break;
        default: return false;
    }
    // Any position is rounded down to a row boundary: a thumb at 100 with rows of 34 becomes 68.
    nNew -= nNew % m_nRowHeight;
    // The order of the two limits matters: when everything fits, the upper limit can be negative,
    // and the second line then brings it back to 0.
    nNew = std::min(nNew, m_nContentHeight - client.Height());
    nNew = std::max(nNew, 0);
    const int nMove = nNew - nOld;
    if (nMove == 0) return true;
    // For a move shorter than the view the pixels are shifted and only the strip that comes free
    // is repainted: 34 down in a view 600 high repaints 566 to 600. A longer move leaves nothing
    // to reuse.
    if (std::abs(nMove) < client.Height()) {
        const CRect area(0, nRowsTop, client.right, client.bottom);
        ScrollWindow(-nMove, area);
        if (nMove > 0) InvalidateRect(CRect(0, std::max(nRowsTop, client.bottom - nMove), client.right, client.bottom));
        else InvalidateRect(CRect(0, nRowsTop, client.right, std::min(client.bottom, nRowsTop - nMove)));
        // The title column's row lines and the header stay as they are.
    } else {
        Invalidate();
    }
    SetScrollPos(nNew);
    return true;
}

// --- geometry ---------------------------------------------------------------------------------------

int CTriedyView::GetRowIndex(const CVRiadok* pRow) const { return m_rows.Find(pRow); }

// Client position of a row's top edge; it may lie above the header or below the window. The index
// may equal the row count, which gives the bottom of the last row. Row 16 of height 34, with a
// header of 33, no companion band and a scroll position of 68, starts at 509.
int CTriedyView::GetRowTop(int i) const {
    return i * m_nRowHeight + m_nCompanionHeight + GetHeaderHeight() - GetScrollPos();
}

// False has two meanings. For a row that is not in m_rows the outputs are left alone; for one
// scrolled out of view they are filled all the same, which ScrollRowsIntoView relies on.
bool CTriedyView::GetRowSpan(const CVRiadok* pRow, int& top, int& bottom) const {
    const int i = GetRowIndex(pRow);
    if (i < 0) return false;
    top = GetRowTop(i);
    bottom = GetRowTop(i + 1);
    return bottom > GetHeaderHeight() + m_nCompanionHeight && top < GetGridClientRect().Height();
}

// A cell stores its start and end as fractions of the width right of the titles. With 900 pixels
// and a title column of 100, a cell from 0.25 to 0.5 spans 300 to 500.
void CTriedyView::GetCellSpan(const CVPolicko* pCell, int& x0, int& x1) const {
    const int nWidth = GetGridClientRect().right - m_nTitleWidth;
    x0 = static_cast<int>(nWidth * pCell->m_dStart) + m_nTitleWidth;
    x1 = static_cast<int>(nWidth * pCell->m_dEnd) + m_nTitleWidth;
}

CVRiadok* CTriedyView::RowFromPoint(int y, double* pFraction, bool bCompanion) const {
    // The companion band does not scroll: its rows lie right below the header.
    const int yBand = y - GetHeaderHeight();
    // Without bCompanion a point in the band falls through to the test for a negative y2 below and
    // gives null.
    if (bCompanion && yBand >= 0 && yBand < m_nCompanionHeight && m_nCompanionRowHeight > 0) {
        const int nIndex = yBand / m_nCompanionRowHeight;
        if (nIndex >= m_companionRows.GetCount()) return nullptr;
        if (pFraction) *pFraction = static_cast<double>(yBand % m_nCompanionRowHeight) / m_nCompanionRowHeight;
        return static_cast<CVRiadok*>(m_companionRows.GetAt(nIndex));
    }
    int y2 = yBand - m_nCompanionHeight;
    if (y2 < 0) return nullptr;
    // Only the ordinary rows add the scroll position. The fraction returned is the place within
    // the row, from 0 at its top to just under 1.
    y2 += GetScrollPos();
    const int nIndex = y2 / m_nRowHeight;
    if (nIndex >= m_rows.GetCount()) return nullptr;
    if (pFraction) *pFraction = static_cast<double>(y2 % m_nRowHeight) / m_nRowHeight;
    return static_cast<CVRiadok*>(m_rows.GetAt(nIndex));
}

CVPolicko* CTriedyView::CellFromPoint(const CVRiadok* pRow, int x) const {
    // Points in the title column belong to a row but to no cell.
    const int x2 = x - m_nTitleWidth;
    const int nWidth = GetGridClientRect().right - m_nTitleWidth;
    if (x2 < 0 || nWidth <= 0) return nullptr;
    const CVRiadokDesign& design = pRow && pRow->m_pDesign ? *pRow->m_pDesign : m_design;
    const double f = static_cast<double>(x2) / nWidth;
    for (int i = 0; i < design.GetCount(); ++i) {
        CVPolicko* pCell = design.GetCell(i);
        // Both ends count as inside, so a point exactly on a shared border goes to the earlier
        // cell.
        if (pCell->m_dStart <= f && f <= pCell->m_dEnd) return pCell;
    }
    return nullptr;
}

// Row and cell are returned together or not at all. The fraction may have been written even when
// the result is false, so it counts only after true.
bool CTriedyView::HitTest(int x, int y, CVRiadok*& pRow, CVPolicko*& pCell, double* pFraction, bool bCompanion) const {
    pRow = RowFromPoint(y, pFraction, bCompanion);
    pCell = pRow ? CellFromPoint(pRow, x) : nullptr;
    if (!pRow || !pCell) {
        pRow = nullptr;
        pCell = nullptr;
        return false;
    }
    return true;
}

// --- repainting -------------------------------------------------------------------------------------

void CTriedyView::InvalidateRow(const CVRiadok* pRow) {
    int top = 0;
    int bottom = 0;
    if (GetRowSpan(pRow, top, bottom)) InvalidateRect(CRect(0, top, 10000, bottom));
}

void CTriedyView::InvalidateObjectRow(const CObject* pObject) {
    // Goes through all rows without stopping, so an object shown in several rows is repainted in
    // each.
    for (CObject* p : m_rows) {
        auto* pRow = static_cast<CVRiadok*>(p);
        if (pRow->GetObject() == pObject) InvalidateRow(pRow);
    }
}

void CTriedyView::InvalidateCell(const CVRiadok* pRow, const CVPolicko* pCell) {
    int top = 0;
    int bottom = 0;
    // A missing cell or a row out of view needs no repaint.
    if (!pCell || !GetRowSpan(pRow, top, bottom)) return;
    int x0 = 0;
    int x1 = 0;
    GetCellSpan(pCell, x0, x1);
    // The extra pixel takes in column x1 itself, where the next cell begins.
    InvalidateRect(CRect(x0, top, x1 + 1, bottom));
    // In the lesson grid a change in one cell also repaints the last column of the row. That
    // column has to be a summary cell, because m_bSummary is what ends the recursion.
    if (m_bSubjectColumns && !pCell->m_bSummary && m_design.GetCount() > 0)
        InvalidateCell(pRow, m_design.GetCell(m_design.GetCount() - 1));
}

void CTriedyView::InvalidateRowTitles() { InvalidateRect(CRect(0, 0, m_nTitleWidth, 10000)); }

void CTriedyView::InvalidateColumnHeader(const CVPolicko* pCell) {
    const int H = GetHeaderHeight();
    // Without a cell the whole header is repainted.
    if (!pCell) {
        InvalidateRect(CRect(0, 0, 10000, H));
        return;
    }
    int x0 = 0;
    int x1 = 0;
    GetCellSpan(pCell, x0, x1);
    InvalidateRect(CRect(x0, 0, x1 + 1, H));
}

// Appends to out one rectangle for each visible row and each day the card covers; rectangles
// already in out stay. A card in two classes' rows on one day gives two rectangles.
void CTriedyView::CollectCardRects(const CKarta* pKarta, std::vector<CRect>& out) const {
    if (!pKarta) return;
    std::vector<const CVRiadok*> rows;
    for (CObject* p : m_rows) {
        auto* pRow = static_cast<CVRiadok*>(p);
        const auto* pRecord = DynamicDowncast<CRokObject>(pRow->GetObject());
        if (pRecord && pRecord->IsInCard(pKarta, m_nLessonFlags)) rows.push_back(pRow);
    }
    if (rows.empty()) return;
    const int n = m_design.GetCount();
    int i = 0;
    // Each pass handles one run of neighbouring cells of the same day, from i up to j, so a
    // rectangle never reaches across two days.
    while (i < n) {
        const CVPolicko* pFirst = m_design.GetCell(i);
        const CVPolicko* pCovFirst = nullptr;
        const CVPolicko* pCovLast = nullptr;
        int j = i;
        for (; j < n && m_design.GetCell(j)->IsSameDay(*pFirst); ++j) {
            const CVPolicko* pCell = m_design.GetCell(j);
            if (pKarta->CoversSlot(pCell->m_nTerm, pCell->m_nWeek, pCell->m_nDay, pCell->m_nPeriod)) {
                // Only the first and last covered cells are kept: periods 2 and 3 give one
                // rectangle from the start of 2 to the end of 3.
                if (!pCovFirst) pCovFirst = pCell;
                pCovLast = pCell;
            }
        }
        if (pCovFirst) {
            int x0 = 0;
            int x1 = 0;
            // Takes the edge not wanted from each call: the left edge comes from the first cell,
            // the right edge from the last.
            int dummy = 0;
            GetCellSpan(pCovFirst, x0, dummy);
            GetCellSpan(pCovLast, dummy, x1);
            for (const CVRiadok* pRow : rows) {
                int top = 0;
                int bottom = 0;
                if (GetRowSpan(pRow, top, bottom)) out.emplace_back(x0, top, x1, bottom);
            }
        }
        i = j;
    }
}

void CTriedyView::InvalidateCardRects(const CKarta* pKarta) {
    std::vector<CRect> rects;
    CollectCardRects(pKarta, rects);
    for (CRect rect : rects) {
        // At the smallest row height of 4 the area is widened: a row from 100 to 104 repaints 96
        // to 106. The bottom has to be set first, as it is derived from the old top.
        if (rect.Height() >= 1 && rect.Height() <= 4) {
            rect.bottom = rect.top + 6;
            rect.top -= 4;
        }
        InvalidateRect(rect);
    }
}

// --- finding and revealing -----------------------------------------------------------------------------

CVRiadok* CTriedyView::FindRowByObject(const CObject* pObject) const {
    for (CObject* p : m_rows)
        if (static_cast<CVRiadok*>(p)->GetObject() == pObject) return static_cast<CVRiadok*>(p);
    return nullptr;
}

// Scrolls by as few whole rows as bring the row into view, and not at all if it is there already
// or is not in m_rows.
void CTriedyView::EnsureRowVisible(const CVRiadok* pRow) {
    const int i = GetRowIndex(pRow);
    if (i < 0) return;
    const int top = GetRowTop(i);
    const int bottom = GetRowTop(i + 1);
    const int nWindow = GetGridClientRect().Height();
    const int H = GetHeaderHeight();
    int f = 0;
    // Negative, so it scrolls up: a top at -35 under a header of 33 with rows of 34 gives -2.
    if (top < H + m_nCompanionHeight) f = (top - m_nCompanionHeight - H) / m_nRowHeight;
    // Rounded up to whole rows: with a window of 600 a bottom at 634 needs one row and at 635 two.
    // If the row sticks out at both ends, this line decides.
    if (bottom > nWindow) f = (bottom - nWindow - 1) / m_nRowHeight + 1;
    // Going through OnScroll keeps the limits, the row boundaries and the reset of the hover in
    // one place.
    if (f != 0) OnScroll(SB_THUMBTRACK, GetScrollPos() + f * m_nRowHeight);
}

void CTriedyView::ScrollRowsIntoView(const CFastObList& rows) {
    const int nWindow = GetGridClientRect().Height();
    // One row fully in view is enough to leave the scroll position as it is, so the grid does not
    // jump while the user already sees a fitting row.
    for (CObject* p : rows) {
        int top = 0;
        int bottom = 0;
        if (GetRowIndex(static_cast<CVRiadok*>(p)) < 0) return;
        GetRowSpan(static_cast<CVRiadok*>(p), top, bottom);
        if (bottom < nWindow && top >= GetHeaderHeight() + m_nCompanionHeight) return;
    }
    // Runs from the last row to the first, so that the first row has the final say when they do
    // not all fit.
    for (int i = rows.GetCount() - 1; i >= 0; --i) EnsureRowVisible(static_cast<CVRiadok*>(rows.GetAt(i)));
}

bool CTriedyView::ShowRecordRows(const std::vector<CObject*>& records) {
    CFastObList taken;
    for (CObject* p : m_rows) {
        auto* pRow = static_cast<CVRiadok*>(p);
        if (std::find(records.begin(), records.end(), pRow->GetObject()) != records.end()) taken.Add(pRow);
    }
    // False tells the caller that none of the records has a row here; nothing is scrolled or
    // repainted then.
    if (taken.IsEmpty()) return false;
    ScrollRowsIntoView(taken);
    Invalidate();
    return true;
}

// Puts the mouse cursor on a placed card. The row and cell passed in are kept if the card really
// lies there; otherwise the first fitting ones are searched, and if there are none nothing moves.
void CTriedyView::SelectCard(CKarta* pKarta, CVRiadok* pRow, CVPolicko* pCell) {
    if (!pKarta || !pKarta->IsPlaced()) return;
    const auto isIn = [&](const CVRiadok* p) {
        const auto* pRecord = p ? DynamicDowncast<CRokObject>(p->GetObject()) : nullptr;
        return pRecord && pRecord->IsInCard(pKarta, m_nLessonFlags);
    };
    if (!isIn(pRow)) {
        pRow = nullptr;
        for (CObject* p : m_rows)
            if (isIn(static_cast<CVRiadok*>(p))) {
                pRow = static_cast<CVRiadok*>(p);
                break;
            }
        if (!pRow) return;
        EnsureRowVisible(pRow);
    }
    if (!pCell || !pKarta->CoversSlot(pCell->m_nTerm, pCell->m_nWeek, pCell->m_nDay, pCell->m_nPeriod)) {
        pCell = nullptr;
        for (int i = 0; i < m_design.GetCount() && !pCell; ++i) {
            CVPolicko* p = m_design.GetCell(i);
            if (pKarta->CoversSlot(p->m_nTerm, p->m_nWeek, p->m_nDay, p->m_nPeriod)) pCell = p;
        }
        if (!pCell) return;
    }
    // Scrolling has to come first, because the cursor position is computed from the row's place on
    // the screen.
    EnsureRowVisible(pRow);
    MoveCursorToCell(pRow, pCell);
}

void CTriedyView::MoveCursorToCell(const CVRiadok* pRow, const CVPolicko* pCell) {
    int top = 0;
    int bottom = 0;
    if (!pCell || !GetRowSpan(pRow, top, bottom)) return;
    int x0 = 0;
    int x1 = 0;
    GetCellSpan(pCell, x0, x1);
    // Aims at the middle of the cell; ClientToScreen mirrors the point in the right-to-left
    // layout.
    SetCursorPos(ClientToScreen(CPoint((x0 + x1) / 2, (top + bottom) / 2)));
}

bool CTriedyView::ShowPickedLessonRows() {
    if (!m_pDoc) return false;
    CFastObList rows;
    CMHodina& held = m_pDoc->m_PickedHodina;
    for (CObject* p : m_rows) {
        const auto* pRecord = DynamicDowncast<CRokObject>(static_cast<CVRiadok*>(p)->GetObject());
        if (!pRecord) continue;
        for (CObject* pCard : held.m_lstKarta) {
            const auto* pKarta = static_cast<const CKarta*>(pCard);
            // Only cards without a place count. One match is enough, and the break keeps a row
            // from being added twice.
            if (!pKarta->IsPlaced() && pKarta->m_pHodina && pRecord->IsInLesson(pKarta->m_pHodina, m_nLessonFlags)) {
                rows.Add(p);
                break;
            }
        }
    }
    if (rows.IsEmpty()) return false;
    ScrollRowsIntoView(rows);
    return true;
}

void CTriedyView::ShowColumnPart(int nPart) {
    m_nColumnPart = nPart;
    // The same limits as in RebuildRows: too high a part becomes the last one, any negative value
    // becomes -1.
    if (m_nColumnPart >= m_nColumnParts) m_nColumnPart = m_nColumnParts - 1;
    if (m_nColumnPart < 0) m_nColumnPart = -1;
    // The row objects have not changed, so only the columns are built again.
    RebuildRows(false);
}

bool CTriedyView::ScrollToHodina(const CMHodina& /*hodina*/) { return ShowPickedLessonRows(); }

CObject* CTriedyView::GetRowObjectOf(const CMHodina& hodina) {
    if (hodina.m_pZiak) return reinterpret_cast<CObject*>(hodina.m_pZiak);
    if (hodina.m_pTrieda) return reinterpret_cast<CObject*>(hodina.m_pTrieda);
    // A class from the list is returned only if a row shows it, and only the first is tried; the
    // student and the single class above are returned without that check.
    if (!hodina.m_lstTrieda.IsEmpty() && FindRowByObject(hodina.m_lstTrieda.GetAt(0))) return hodina.m_lstTrieda.GetAt(0);
    return nullptr;
}

CPopupMenuItem* CTriedyView::TrackPopupMenuAt(CPopupMenu* pMenu, int x, int y) {
    // The menu is tracked in screen coordinates, while x and y are the grid's own, not yet
    // mirrored.
    const CPoint screen = ClientToScreen(CPoint(x, y));
    return pMenu->Track(nullptr, screen.x, screen.y);
}

// --- document hints -----------------------------------------------------------------------------------

void CTriedyView::OnUpdate(CPuxDoc* /*pDoc*/, int nHint, CObject* pHint) {
    switch (nHint) {
        case 12: RebuildRows(true); break;
        case 13:
        case 104:
            // A card without a place has no rectangle in the grid, so it needs no repaint.
            if (auto* pKarta = DynamicDowncast<CKarta>(pHint); pKarta && pKarta->IsPlaced()) InvalidateCardRects(pKarta);
            break;
        case 14:
            InvalidateRowTitles();
            InvalidateColumnHeader(nullptr);
            RebuildCompanionRows(nullptr);
            break;
        case 15: InvalidateRowTitles(); break;
        // Listed so that this hint does not reach the default, which would repaint the whole grid
        // for nothing.
        case 26: break;
        case 51:
            RecalcLayout();
            Invalidate();
            break;
        case 107:
            // An object without a row in this view is ignored.
            if (const CVRiadok* pRow = FindRowByObject(pHint)) EnsureRowVisible(pRow);
            break;
        case 121:
            // While following, the companion rows show the lesson under the mouse.
            if (m_bFollowHighlight) RebuildCompanionRows(nullptr);
            break;
        case 52: UpdateCompanionRowCount(); break;
        case 0:
            // The layout direction follows the program's (a general refresh follows its toggle).
            if (m_bRightToLeft != IsRightToLeftLayout()) SetRightToLeft(IsRightToLeftLayout());
            [[fallthrough]];
        case 122:
            // A general refresh or a change of the year's structure may have removed records
            // that rows show: the rows follow the view definition again before repainting.
            RebuildRows(true);
            break;
        // A hint not known here repaints everything, without rebuilding the rows.
        default: Invalidate(); break;
    }
}

// --- right-to-left layout ----------------------------------------------------------------------------

void CTriedyView::SetRightToLeft(bool bRightToLeft) {
    if (bRightToLeft == m_bRightToLeft) return;
    m_bRightToLeft = bRightToLeft;
    // The base method repaints the entire window, since every column changes its place.
    CViewWindow::Invalidate();
}

// The mapping is its own inverse, so it serves both mouse positions and drawing: with a width of
// 800, 0 becomes 799 and 799 becomes 0.
int CTriedyView::MirrorX(int x) const {
    // A pixel column x of the grid's width W stands at W - 1 - x.
    return m_bRightToLeft ? GetGridClientRect().right - 1 - x : x;
}

void CTriedyView::InvalidateRect(const CRect& rect) {
    if (!m_bRightToLeft) {
        CViewWindow::InvalidateRect(rect);
        return;
    }
    const int nRight = GetGridClientRect().right;
    // The edges swap roles, and no 1 is subtracted because the right edge is exclusive: 10 to 20
    // in a width of 800 becomes 780 to 790.
    CViewWindow::InvalidateRect(CRect(nRight - rect.right, rect.top, nRight - rect.left, rect.bottom));
}

CPoint CTriedyView::ClientToScreen(const CPoint& point) const {
    return CViewWindow::ClientToScreen(CPoint(MirrorX(point.x), point.y));
}

// --- the lesson grid's workload line -------------------------------------------------------------------

namespace {

/// Periods with at most two decimals, trailing zeros dropped ("4", "4.5", "4.25").
std::string TriedyFormatPeriods(double dPeriods) {
    char buffer[64];
    // Two decimals are always written, so the stripping stops at the point at the latest and never
    // reaches the whole part: "10.00" becomes "10." and then "10".
    std::snprintf(buffer, sizeof buffer, "%.2f", dPeriods);
    std::string text = buffer;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

std::string GetWorkloadStatusText(const CRok& rok) {
    double dTaught = 0.0;
    double dWithoutTeacher = 0.0;
    for (const CHodina* pHodina : rok.m_lstHodiny) {
        const double dPeriods = pHodina->GetPeriodsPerWeekFor(-1, -1);
        // A lesson counts once for each of its teachers: two teachers with 3 periods add 6. One
        // without a teacher adds its periods once, to the other sum.
        const int nTeachers = pHodina->m_lstUcitelia.GetCount();
        if (nTeachers > 0)
            dTaught += nTeachers * dPeriods;
        else
            dWithoutTeacher += dPeriods;
    }
    double dContracts = 0.0;
    for (const CUcitel* pUcitel : rok.m_lstUcitelia)
        if (pUcitel->m_dContract > 0.0) dContracts += pUcitel->m_dContract;
    // With 6 periods taught, contracts of 22 and 1.5 periods unassigned, the text is "Contract:
    // 6/22, Without teacher: 1.5". The last two parts are dropped when their sums are 0.
    std::string text = "Contract: " + TriedyFormatPeriods(dTaught);
    if (dContracts > 0.0) text += "/" + TriedyFormatPeriods(dContracts);
    if (dWithoutTeacher > 0.0) text += ", Without teacher: " + TriedyFormatPeriods(dWithoutTeacher);
    return text;
}

void CTriedyView::UpdateWorkloadStatus(bool bLeft) {
    if (!m_fnSetStatusText) return;
    // The line is rewritten on each rebuild of the lesson grid but cleared only once, on leaving
    // it, so that rebuilds in other views do not wipe a text set elsewhere.
    if (m_bSubjectColumns && m_pDoc && m_pDoc->m_pRok)
        m_fnSetStatusText(GetWorkloadStatusText(*m_pDoc->m_pRok));
    else if (bLeft)
        m_fnSetStatusText({});  // the line belongs to the lesson grid only
}
