// The lesson-grid view: one column per subject, a summary column, cell selection.

#include <algorithm>

#include "lessons/CHodina.h"
#include "lessons/CMHodina.h"
#include "lessons/CVztah.h"
#include "lessons/CVztahAdv.h"
#include "lessons/CVztahObject.h"
#include "model/CRok.h"
#include "records/CPohlad.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "document/CPuxDoc.h"
#include "views/CTriedyView.h"
#include "views/CVPolicko.h"
#include "views/CVRiadok.h"

namespace {

// Lessons are fetched per class row with the view's lesson flags, then filtered by subject column
// into a CMHodina, which both the drawing code and cell queries read. Drawing fetches a row's
// lessons once and runs the filter for each column, then paints fills, colour stripes,
// joined-class bars, the relation mark and text in that order, so later layers lie on top. The
// selection is a list of row and cell pointer pairs that painting consults. Showing given lessons
// replaces that selection, scrolls to a match and refreshes the lesson grid bar.
constexpr COLORREF kSubjectCellGrey = RGB(0x80, 0x80, 0x80);
// COLORREF keeps red in the lowest byte, so this is red 255, green 220, blue 220; the 0x02 in the
// top byte is the palette-relative flag of PALETTERGB.
constexpr COLORREF kSubjectCellPink = 0x02DCDCFF;
constexpr COLORREF kSubjectCellFill = RGB(0xE6, 0xE6, 0xE6);

}  // namespace

bool CTriedyView::IsCellSelected(const CVRiadok* pRow, const CVPolicko* pCell) const {
    return std::any_of(m_selectedCells.begin(), m_selectedCells.end(),
                       [&](const auto& pair) { return pair.first == pRow && pair.second == pCell; });
}

// Keeps each row and cell pair at most once in the list. A call that would change nothing returns
// before the invalidation, so repeated selection causes no repaint.
void CTriedyView::SelectCell(CVRiadok* pRow, CVPolicko* pCell, bool bSelect) {
    const auto it = std::find(m_selectedCells.begin(), m_selectedCells.end(), std::make_pair(pRow, pCell));
    if (bSelect) {
        if (it != m_selectedCells.end()) return;
        m_selectedCells.emplace_back(pRow, pCell);
    } else {
        if (it == m_selectedCells.end()) return;
        m_selectedCells.erase(it);
    }
    InvalidateCell(pRow, pCell);
}

// Invalidation has to come before the clear, because the list is the only record here of which
// cells were painted as selected.
void CTriedyView::ClearCellSelection() {
    for (const auto& [pRow, pCell] : m_selectedCells) InvalidateCell(pRow, pCell);
    m_selectedCells.clear();
}

// A null row, null cell or row without a class leaves the list empty, and the filter then returns
// false with hodina cleared. This fetches the class's lessons on each call, so a loop over columns
// should fetch once and call GetCellLessonsFrom instead.
bool CTriedyView::GetCellLessons(const CVRiadok* pRow, const CVPolicko* pCell, CMHodina& hodina) const {
    CFastObList lessons;
    if (pRow && pCell && pRow->m_pTrieda) pRow->m_pTrieda->GetLessons(lessons, m_nLessonFlags);
    return GetCellLessonsFrom(lessons, pRow, pCell, hodina);
}

bool CTriedyView::GetCellLessonsFrom(const CFastObList& rowLessons, const CVRiadok* pRow, const CVPolicko* pCell,
                                     CMHodina& hodina) const {
    // Cleared before the checks, so a caller reusing one object for many cells never sees the
    // previous cell's lessons, even when false is returned.
    hodina.Clear(true);
    if (!pRow || !pCell || !pRow->m_pTrieda) return false;
    // The context is set before any lesson is added and stays when none matches. DrawSubjectCells
    // relies on this: after a false result it still asks hodina for its subject and pupil count.
    hodina.SetContextObject(pRow->m_pTrieda);
    if (pCell->m_pObject) hodina.SetContextObject(pCell->m_pObject);
    for (CObject* p : rowLessons) {
        auto* pHodina = static_cast<CHodina*>(p);
        if (pCell->m_bSummary || pHodina->m_pPredmet == pCell->m_pObject) hodina.AddHodina(pHodina);
    }
    hodina.Validate(CMHodina::kValidLists | CMHodina::kValidPeriods);
    return !hodina.IsEmpty();
}

bool CTriedyView::FillCellDescriptor(const CVRiadok* pRow, const CVPolicko* pCell, CMHodina& hodina) const {
    return GetCellLessons(pRow, pCell, hodina);
}

// A null subject means the summary column, so a lesson without a subject is looked up there.
// Returns null when the design has no matching column.
CVPolicko* CTriedyView::FindSubjectColumn(const CObject* pPredmet) const {
    for (int i = 0; i < m_design.GetCount(); ++i) {
        CVPolicko* pCell = m_design.GetCell(i);
        if (pPredmet ? pCell->m_pObject == pPredmet && !pCell->m_bSummary : pCell->m_bSummary) return pCell;
    }
    return nullptr;
}

void CTriedyView::SetSubjectPage(int nPage) {
    // The column part changes first, so the bar refreshes from the new state of the view.
    ShowColumnPart(nPage);
    NotifyLessonGridBar();
}

void CTriedyView::NotifyLessonGridBar(bool bReload) {
    if (m_pLessonGridBar) m_pLessonGridBar->RefreshFromView(bReload);
}

void CTriedyView::DrawSubjectCells(CDC& dc, const CVRiadok* pRow, int top, int bottom) {
    const CPohlad* pPohlad = GetPohlad();
    CMHodina hodina;
    // The class's lessons once for the row: each cell takes those of its subject.
    CFastObList rowLessons;
    if (pRow && pRow->m_pTrieda) pRow->m_pTrieda->GetLessons(rowLessons, m_nLessonFlags);
    for (int i = 0; i < m_design.GetCount(); ++i) {
        const CVPolicko* pCell = m_design.GetCell(i);
        int x0 = 0;
        int x1 = 0;
        GetCellSpan(pCell, x0, x1);
        const CRect rect(x0 + 1, top + 1, x1, bottom);
        const bool bSelected = IsCellSelected(pRow, pCell);
        if (!GetCellLessonsFrom(rowLessons, pRow, pCell, hodina)) {
            // An empty cell is grey when selected, and pink when its subject has pupils but no
            // lesson here; otherwise nothing is painted.
            if (bSelected) dc.FillSolidRect(rect, kSubjectCellGrey);
            else if (hodina.m_pPredmet && hodina.CountZiakPredmet() > 0) dc.FillSolidRect(rect, kSubjectCellPink);
            continue;
        }
        dc.SetTextColor(bSelected ? RGB(255, 255, 255) : RGB(0, 0, 0));
        dc.SetBkMode(TRANSPARENT);
        if (pCell->m_bSummary) {
            if (bSelected) dc.FillSolidRect(rect, kSubjectCellGrey);
            dc.SelectObject(&m_uiFont);
            dc.DrawText(hodina.GetText(7, 0), rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            continue;
        }
        // The cell is split into one part per seminar group or per group of the division.
        int nParts = 1;
        if (hodina.m_bSeminar && hodina.m_pPredmet) nParts = hodina.GetSeminarGroup();
        else if (hodina.m_nDelenie >= 0 && hodina.m_pTrieda) nParts = hodina.m_pTrieda->CountSkupinaInDelenie(hodina.m_nDelenie);
        // At least one part, since the count is a divisor below.
        nParts = std::max(1, nParts);
        const int h = rect.Height();
        CMHodina part;
        for (int k = 0; k < nParts; ++k) {
            // One pixel is left free between parts, and the rest is shared with rounding. With h =
            // 40 and three parts, 38 pixels are shared and the parts span 0-13, 14-26 and 27-40,
            // the last ending exactly at the cell's bottom.
            const CRect partRect(rect.left, rect.top + k + ((h - nParts + 1) * k + nParts / 2) / nParts, rect.right,
                                 rect.top + k + (nParts / 2 + (k + 1) * (h - nParts + 1)) / nParts);
            CMHodina* pPart = &hodina;
            if (nParts > 1) {
                part.Clear(true);
                hodina.FillForGroup(k, part);
                part.Validate(CMHodina::kValidLists | CMHodina::kValidPeriods);
                pPart = &part;
            }
            // A group without lessons stays unpainted, which shows as a gap in the cell.
            if (pPart->IsEmpty()) continue;
            const bool bNoTeacher = pPart->m_lstUcitel.IsEmpty();
            // A seminar part whose subject has no pupils is pink, like a part without a teacher;
            // selection grey overrides both.
            const bool bUnrequested = pPart->m_bSeminar && pPart->m_pPredmet && pPart->CountZiakPredmet() == 0;
            dc.FillSolidRect(partRect, bSelected                    ? kSubjectCellGrey
                                       : bNoTeacher || bUnrequested ? kSubjectCellPink
                                                                    : kSubjectCellFill);
            COLORREF colours[100];
            int nCount = 0;
            pPart->GetColours(7, 100, colours, nCount, false);
            if (nCount > 0)
                DrawColourStripes(colours, nCount, dc, CRect(partRect.left, partRect.top, partRect.left + 2, partRect.bottom));
            // Mode 0, or no active view record, leaves out the second stripe. The stripes take
            // pixels 0-2 and 2-6 from the left, and the joined-class bar starts at 6, so the three
            // do not overlap.
            const int nMode = pPohlad ? pPohlad->m_nCardColor[0] : 0;
            if (nMode > 0) {
                pPart->GetColours(nMode, 100, colours, nCount, false);
                if (nCount > 0)
                    DrawColourStripes(colours, nCount, dc,
                                      CRect(partRect.left + 2, partRect.top, partRect.left + 6, partRect.bottom));
            }
        }
        DrawJoinedClassBars(dc, pRow, hodina, rect);
        DrawRelationMark(dc, hodina, rect);
        // The view's text lines, right-aligned, one slice each.
        const int nLines = pPohlad ? pPohlad->GetCardLineCount() : 1;
        dc.SelectObject(&m_headerFont);
        for (int k = 0; k < nLines; ++k) {
            const int nKind = pPohlad ? pPohlad->m_nCardText[k] : 7;
            std::string text;
            if (nKind == PohladTextStudentsCount) {
                const int n = hodina.CountZiakPredmet();
                if (n != 0) text = "(" + std::to_string(n) + ")";
            } else if (nKind != 0) {
                text = hodina.GetText(nKind, 0);
            }
            // Multiplying before dividing makes neighbouring slices share an edge and the last
            // reach the bottom: height 40 with three lines gives 0, 13, 26, 40. With zero lines
            // the loop does not run, so there is no division by zero.
            const CRect slice(rect.left, rect.top + rect.Height() * k / nLines, rect.right - 2,
                              rect.top + rect.Height() * (k + 1) / nLines);
            dc.DrawText(text, slice, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
}

// Draws a vertical bar towards the nearest row above and below whose class shares the lesson. A
// bar reaches the cell edge when that row is adjacent and stops two pixels short otherwise. In row
// 4 with partners in rows 1, 3 and 7, the upper bar touches the edge (row 3) and the lower one
// stops short (row 7).
void CTriedyView::DrawJoinedClassBars(CDC& dc, const CVRiadok* pRow, const CMHodina& hodina, const CRect& rect) {
    if (hodina.m_lstTrieda.GetCount() < 2) return;
    const int nRow = m_rows.Find(pRow);
    int nAbove = -1;
    int nBelow = -1;
    for (int i = 0; i < m_rows.GetCount(); ++i) {
        if (i == nRow) continue;
        const CTrieda* pTrieda = static_cast<CVRiadok*>(m_rows.GetAt(i))->m_pTrieda;
        if (!pTrieda || pTrieda == pRow->m_pTrieda || !hodina.m_lstTrieda.Contains(pTrieda)) continue;
        // Rows are walked downwards, so the largest index above and the first index below are the
        // nearest ones.
        if (i < nRow) nAbove = std::max(nAbove, i);
        else if (nBelow < 0) nBelow = i;
    }
    const int x = rect.left + 6;
    const int nMiddle = (rect.top + rect.bottom) / 2;
    if (nAbove >= 0)
        dc.FillSolidRect(CRect(x, nAbove == nRow - 1 ? rect.top : rect.top + 2, x + 2, nMiddle - 1), RGB(0, 0, 0));
    if (nBelow >= 0)
        dc.FillSolidRect(CRect(x, nMiddle + 1, x + 2, nBelow == nRow + 1 ? rect.bottom : rect.bottom - 2), RGB(0, 0, 0));
}

void CTriedyView::DrawRelationMark(CDC& dc, const CMHodina& hodina, const CRect& rect) {
    if (!m_pDoc || !m_pDoc->m_pRok) return;
    bool bAny = false;
    bool bAnyEnabled = false;
    bool bType15 = false;
    bool bType4 = false;
    // A disabled relation counts only towards bAny, so its type never picks the colour. A disabled
    // type 15 beside an enabled type 4 gives blue; if both are disabled the mark is grey.
    const auto consider = [&](const CVztahObject& vztah, int nType) {
        if (!vztah.Contains(hodina)) return;
        bAny = true;
        if (!vztah.m_bEnabled) return;
        bAnyEnabled = true;
        if (nType == 15) bType15 = true;
        if (nType == 4) bType4 = true;
    };
    for (CVztah* p : m_pDoc->m_pRok->m_lstVztahy) consider(*p, p->m_nTyp);
    // The type -1 matches neither special type, so an enabled advanced relation alone gives the
    // green mark.
    for (CVztahAdv* p : m_pDoc->m_pRok->m_lstVztahyAdv) consider(*p, -1);
    if (!bAny) return;
    const COLORREF crMark = bType15 ? RGB(0xFF, 0x9C, 0x00)
                            : bType4 ? RGB(0, 0, 0xFF)
                            : !bAnyEnabled ? RGB(0xC0, 0xC0, 0xC0)
                                           : RGB(0, 0xC0, 0);
    // A right-angled triangle of five pixel rows in the lower right corner.
    for (int r = 0; r < 5; ++r)
        dc.FillSolidRect(CRect(rect.right - 1 - r, rect.bottom - 5 + r, rect.right, rect.bottom - 4 + r), crMark);
}

bool CTriedyView::ShowLessonsBySubject(const std::vector<CHodina*>& lessons) {
    if (!m_pDoc) return false;
    if (!m_bSubjectColumns) m_pDoc->SetActivePohladByType(PohladLessonGrid);
    // Tested again because the switch must have turned subject columns on before columns can be
    // searched. Failing here leaves the old selection untouched.
    if (!m_bSubjectColumns) return false;
    ClearCellSelection();
    CVRiadok* pFirst = nullptr;
    for (CHodina* pHodina : lessons) {
        CVPolicko* pCell = FindSubjectColumn(pHodina->m_pPredmet);
        if (!pCell) continue;
        for (CObject* p : m_rows) {
            auto* pRow = static_cast<CVRiadok*>(p);
            if (!pRow->m_pTrieda || !pRow->m_pTrieda->IsInLesson(pHodina, m_nLessonFlags)) continue;
            // A lesson shared by several classes selects a cell in each of their rows, while two
            // lessons of one subject in one class select the same cell once.
            SelectCell(pRow, pCell, true);
            if (!pFirst) pFirst = pRow;
        }
    }
    // The row scrolled to is the first match in the order of the lessons, not the topmost: if the
    // first lesson is in row 5 and the second in row 2, row 5 is shown. The result is true even
    // when nothing matched.
    if (pFirst) EnsureRowVisible(pFirst);
    NotifyLessonGridBar();
    return true;
}
