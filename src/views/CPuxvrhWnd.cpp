// The floating timetable window: a record's printed timetable in a small popup.

#include "views/CPuxvrhWnd.h"

#include <algorithm>
#include <memory>

#include "core/CFastObList.h"
#include "document/CPuxDoc.h"
#include "model/CRok.h"
#include "platform/CDC.h"
#include "platform/MainWindowHost.h"
#include "platform/Translate.h"
#include "printing/CFilter.h"
#include "printing/render/CTlacZostava.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "students/CZiak.h"
#include "ui/DialogServices.h"

namespace {

constexpr int kPuxvrhButton = 15;  ///< a title-bar button is 15 x 13
constexpr int kPuxvrhButtonH = 13;
constexpr int kPuxvrhTitle = 20;  ///< the content starts below the title strip

/// The name as wide as nMax at most: cut at a character boundary with "..." after it.
std::string PuxvrhFitName(const CDC& dc, const std::string& name, int nMax) {
    // A name that already fits is returned whole; only a longer one enters the loop and gets the
    // dots.
    if (dc.GetTextExtent(name).cx <= nMax) return name;
    std::string cut = name;
    while (!cut.empty()) {
        // One whole letter off the end: its UTF-8 continuation bytes, then its first byte.
        while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80) cut.pop_back();
        // A two-byte letter such as 0xC3 0xA9 loses 0xA9 in the inner loop and 0xC3 here, so no
        // half letter is ever measured or drawn.
        if (!cut.empty()) cut.pop_back();
        // The dots are measured together with the cut name, so the width limit holds for the text
        // as drawn. When not even one letter fits, the loop runs until the name is empty and the
        // result is "..." alone, which may be wider than nMax.
        if (dc.GetTextExtent(cut + "...").cx <= nMax) break;
    }
    return cut + "...";
}

}  // namespace

// Takes the first record of the selector's current list, if there is one. Otherwise m_nKind stays
// 0, GetRecord gives null, and OnPaint draws just the frame and the buttons.
CPuxvrhWnd::CPuxvrhWnd(CPuxDoc* pDoc, int left, int top, int right, int bottom, CViewWindow* pParent)
    : m_rcRestore(left, top, right, bottom), m_rcWindow(left, top, right, bottom), m_pDoc(pDoc), m_pParent(pParent) {
    if (!m_pDoc) return;
    const CRadSelector& selector = m_pDoc->m_Selector;
    const int nMode = selector.m_nMode;
    const CObList* pList = selector.GetListOfMode(nMode);
    if (nMode == 5 || !pList || pList->IsEmpty()) return;
    SetRecord(nMode, pList->GetHead());
}

// A main window of 1024 x 768 gives left 262, top 234, right 762 and bottom 534, all relative to
// its own corner. One of 300 x 200 is too small for 500 x 300 and gives 4, 4, 296, 196.
CRect CPuxvrhWnd::GetCentredRect(const CRect& main) {
    // Within the main window (its own coordinates), then on the screen.
    const int nWidth = main.Width();
    const int nHeight = main.Height();
    const int left = std::max(4, nWidth / 2 - 250);
    const int top = std::max(4, nHeight / 2 - 150);
    // The floor of left + 1 (and top + 1 below) keeps the rectangle from being empty or inverted
    // when the main window is only a few pixels large.
    const int right = std::max(left + 1, std::min(left + 500, nWidth - 4));
    const int bottom = std::max(top + 1, std::min(top + 300, nHeight - 4));
    return CRect(main.left + left, main.top + top, main.left + right, main.top + bottom);
}

// The result also indexes the list table in OnLButtonDown, so these numbers and the order of that
// table must change together.
int CPuxvrhWnd::GetPrintKind(int nKind) {
    switch (nKind) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 3;
    case 4: return 4;
    case 6: return 2;
    default: return -1;
    }
}

// Each kind has its own pointer, and setting one leaves the others as they were; m_nKind decides
// which of them counts. An unknown kind returns before anything changes, so the window keeps its
// present record.
void CPuxvrhWnd::SetRecord(int nKind, CObject* pRecord) {
    switch (nKind) {
    case 1: m_pTrieda = DynamicDowncast<CTrieda>(pRecord); break;
    case 2: m_pUcitel = DynamicDowncast<CUcitel>(pRecord); break;
    case 3: m_pUcebna = DynamicDowncast<CUcebna>(pRecord); break;
    case 4: m_pPredmet = DynamicDowncast<CPredmet>(pRecord); break;
    case 6: m_pZiak = DynamicDowncast<CZiak>(pRecord); break;
    default: return;
    }
    m_nKind = nKind;
    // Must come after the pointer and m_nKind are set, because ComputeCycleWeeks reads both.
    m_nCycleWeeks = ComputeCycleWeeks();
}

CObject* CPuxvrhWnd::GetRecord() const {
    switch (m_nKind) {
    case 1: return m_pTrieda;
    case 2: return m_pUcitel;
    case 3: return m_pUcebna;
    case 4: return m_pPredmet;
    case 6: return m_pZiak;
    default: return nullptr;
    }
}

// The result is at least 1 in every branch, so a stored cycle of 0 still counts as one week and
// OnPaint then shows no week label.
int CPuxvrhWnd::ComputeCycleWeeks() const {
    if (m_nKind == 1) return m_pTrieda ? std::max(1, m_pTrieda->m_nWeekCycle) : 1;
    if (m_nKind == 2) return 1;
    const CRok* pRok = m_pDoc ? m_pDoc->m_pRok : nullptr;
    return pRok ? std::max(1, pRok->GetCycleLength(false)) : 1;
}

std::string CPuxvrhWnd::GetWeekLabel() const {
    if (m_nCycleWeek < 0) return TranslateText("#1863");
    std::string text = TranslateText("#1862");
    // Weeks are counted from 0 inside and from 1 on the screen: m_nCycleWeek 0 is shown as 1.
    const std::string number = std::to_string(m_nCycleWeek + 1);
    // The search goes on behind the inserted number, so the loop replaces each "%1" once and
    // cannot run over its own output.
    for (std::size_t i = text.find("%1"); i != std::string::npos; i = text.find("%1", i + number.size()))
        text.replace(i, 2, number);
    return text;
}

const CFastObList* CPuxvrhWnd::GetKindList() const {
    const CRok* pRok = m_pDoc ? m_pDoc->m_pRok : nullptr;
    if (!pRok) return nullptr;
    switch (m_nKind) {
    case 1: return &pRok->m_lstTriedy;
    case 2: return &pRok->m_lstUcitelia;
    case 3: return &pRok->m_lstUcebne;
    case 4: return &pRok->m_lstPredmety;
    case 6: return &pRok->m_lstZiaci;
    default: return nullptr;
    }
}

// The list does not wrap round: in a list of three, the record at index 2 has no next one, since 3
// is not below the count. A record that is no longer in the list has no neighbours either.
CObject* CPuxvrhWnd::GetNeighbour(int nDirection) const {
    const CFastObList* pList = GetKindList();
    CObject* pRecord = GetRecord();
    if (!pList || !pRecord) return nullptr;
    const int i = pList->Find(pRecord);
    if (i < 0) return nullptr;
    const int j = i + nDirection;
    return j >= 0 && j < pList->GetCount() ? pList->GetAt(j) : nullptr;
}

// Painting, layout and clicks all ask this one test. The button rectangles are computed in
// LayoutButtons, so m_fnPrint has to be set before ShowWindowAt for the first layout to include
// the two buttons.
bool CPuxvrhWnd::HasPrintButtons() const { return !IsSubstitutionMode() && m_fnPrint != nullptr; }

void CPuxvrhWnd::ShowWindowAt() {
    Create(nullptr, m_rcWindow, 0);
    // The layout measures the client area, so the window has to be created first.
    LayoutButtons();
    if (std::shared_ptr<IMainWindowHost> pHost = GetMainWindowHost()) pHost->ShowPopupWindow(*this);
}

// In a normal window 500 wide, the maximise button covers x 455 to 470, close 473 to 488, print
// 437 to 452 and preview 419 to 434. Every move is 18 pixels: a button's 15 plus a gap of 3.
void CPuxvrhWnd::LayoutButtons() {
    const int w = GetClientRect().Width();
    const int x = m_bMaximized ? w - 50 : w - 45;
    const int y = m_bMaximized ? 8 : 4;
    m_rcMaxButton = CRect(x, y, x + kPuxvrhButton, y + kPuxvrhButtonH);
    // Restore and maximise share one place; OnLButtonDown tells them apart by m_bMaximized.
    m_rcRestoreButton = m_rcMaxButton;
    m_rcCloseButton = m_rcMaxButton;
    m_rcCloseButton.OffsetRect(18, 0);
    if (HasPrintButtons()) {
        m_rcPrintButton = m_rcMaxButton;
        m_rcPrintButton.OffsetRect(-18, 0);
        m_rcPreviewButton = m_rcMaxButton;
        m_rcPreviewButton.OffsetRect(-36, 0);
    } else {
        // An empty rectangle contains no point, so buttons that are not drawn cannot be hit.
        m_rcPrintButton = CRect();
        m_rcPreviewButton = CRect();
    }
}

void CPuxvrhWnd::OnSize(int /*cx*/, int /*cy*/) {
    LayoutButtons();
    Invalidate();
}

// Besides drawing, this sets the rectangles of the two arrows and of the week label. OnLButtonDown
// tests clicks against them, so what can be clicked is what the last paint laid out.
void CPuxvrhWnd::OnPaint(CDC& dc) {
    const CRect client = GetClientRect();
    const int w = client.Width();
    const int h = client.Height();
    // Everything selected into the context lives until the context is restored.
    const CPen frame(PS_SOLID, 2, RGB(0, 0, 0));
    const CBrush white(RGB(255, 255, 255));
    CFont font;
    font.CreateFont(14, FW_BOLD, false, "Arial");
    const int nSaved = dc.SaveDC();
    dc.FillSolidRect(client, RGB(255, 255, 255));
    dc.SelectObject(&frame);
    dc.SelectObject(&white);
    // The height is rounded down to an even number: 301 becomes 300.
    dc.Rectangle(0, 0, w, h & ~1);
    dc.SetBkMode(TRANSPARENT);
    CObject* pRecord = GetRecord();
    if (pRecord && m_pDoc) {
        // The record's page of a fresh copy of its print report, drawn as on paper.
        // A stored report without tables draws the built-in layout of its kind, as printing does.
        std::unique_ptr<CTlacZostava> pSource(m_pDoc->CreateZostavaCopy(GetPrintKind(m_nKind)));
        std::unique_ptr<CTlacZostava> pReport = pSource ? m_pDoc->MakePrintCopy(*pSource) : nullptr;
        if (pReport) {
            // The page grid is set before Prepare, and the page groups are searched only after it.
            pReport->m_nPagesAcross = 1;
            pReport->m_nPagesDown = 1;
            pReport->Prepare();
            int nPage = -1;
            // The first page group that holds the record wins. If none does, nPage stays -1 and
            // the timetable area stays white, while the arrows and buttons are still drawn.
            for (std::size_t i = 0; i < pReport->m_pageGroups.size(); ++i)
                if (pReport->m_pageGroups[i].Contains(pRecord)) {
                    nPage = static_cast<int>(i);
                    break;
                }
            if (nPage >= 0) {
                STlacRenderArgs args;
                args.m_bCountOnly = false;
                args.m_pDC = &dc;
                args.m_nPage = nPage;
                args.m_nMode = 1;
                args.m_sheet = CRect(0, kPuxvrhTitle, w, h);
                // The report renders inside its own saved state, so the pens, fonts and colours it
                // selects do not reach the arrows and the week label drawn below.
                const int nLevel = dc.SaveDC();
                pReport->Render(args);
                dc.RestoreDC(nLevel);
            }
        }

        // The neighbours of the same kind.
        dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(0x80, 0x80, 0x80));
        const auto* pPrev = DynamicDowncast<CRecord>(GetNeighbour(-1));
        const auto* pNext = DynamicDowncast<CRecord>(GetNeighbour(+1));
        // Each neighbour keeps to a third of the strip, so that its middle stays free for the
        // page's title: a longer name is cut with "...", the arrows stay.
        const int nNameMax = std::max(40, (w - 20) / 3) - dc.GetTextExtent("<  ").cx;
        // In a window 500 wide a third of the strip is (500 - 20) / 3 = 160 pixels, and the
        // arrow's own width is taken off that before the name is fitted.
        const std::string prevText = pPrev ? "<  " + PuxvrhFitName(dc, pPrev->GetName(), nNameMax) : std::string();
        const std::string nextText = pNext ? PuxvrhFitName(dc, pNext->GetName(), nNameMax) + "  >" : std::string();
        const CSize prevSize = pPrev ? dc.GetTextExtent(prevText) : CSize();
        const CSize nextSize = pNext ? dc.GetTextExtent(nextText) : CSize();
        const int nWidest = std::max(prevSize.cx, nextSize.cx);
        const int nHighest = std::max(prevSize.cy, nextSize.cy);
        // Both arrow rectangles are set even where a neighbour is missing; a click there finds no
        // neighbour in GetNeighbour and changes nothing. The left one uses the larger of the two
        // text sizes.
        m_rcPrevArrow = CRect(5, 25, nWidest + 10, nHighest + 30);
        m_rcNextArrow = CRect(w - nextSize.cx - 10, 25, w - 5, nextSize.cy + 30);
        if (pPrev) dc.DrawText(prevText, m_rcPrevArrow, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
        if (pNext) dc.TextOut(m_rcNextArrow.left, 27, nextText);

        // The week label steps through the cycle's weeks.
        m_rcWeekLabel = CRect();
        if (m_nCycleWeeks > 1) {
            const std::string label = GetWeekLabel();
            const CSize size = dc.GetTextExtent(label);
            // The label ends 30 pixels left of the leftmost button shown: the preview button when
            // there are print buttons, otherwise the maximise button.
            const CRect& anchor = HasPrintButtons() ? m_rcPreviewButton : m_rcMaxButton;
            m_rcWeekLabel = CRect(anchor.left - size.cx - 30, anchor.top, anchor.left - 30, anchor.bottom);
            dc.DrawText(label, m_rcWeekLabel, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
    // The buttons come last, so that they lie on top of whatever the report has drawn.
    DrawButtons(dc);
    dc.RestoreDC(nSaved);
}

void CPuxvrhWnd::DrawButtons(CDC& dc) {
    // The program has no bitmap resources: the buttons are drawn with lines.
    const CPen pen(PS_SOLID, 1, RGB(0x40, 0x40, 0x40));
    const CBrush face(RGB(0xE8, 0xE8, 0xE8));
    const int nSaved = dc.SaveDC();
    dc.SelectObject(&pen);
    dc.SelectObject(&face);
    const auto box = [&](const CRect& r) { dc.Rectangle(r); };
    const auto line = [&](int x1, int y1, int x2, int y2) {
        dc.MoveTo(x1, y1);
        dc.LineTo(x2, y2);
    };
    const CRect& m = m_rcMaxButton;
    box(m);
    if (m_bMaximized) {
        line(m.left + 5, m.top + 3, m.right - 3, m.top + 3);
        line(m.right - 3, m.top + 3, m.right - 3, m.bottom - 5);
        dc.Rectangle(m.left + 3, m.top + 5, m.right - 5, m.bottom - 3);
    } else {
        dc.Rectangle(m.left + 3, m.top + 3, m.right - 3, m.bottom - 3);
        // A second line under the top edge makes it look like the title bar of a window.
        line(m.left + 3, m.top + 4, m.right - 3, m.top + 4);
    }
    const CRect& c = m_rcCloseButton;
    box(c);
    // LineTo leaves out its end point, which is why the two strokes have different offsets. In a
    // button 15 wide the first runs over columns 4 to 10 and the second back over 10 to 4, so the
    // cross is symmetrical.
    line(c.left + 4, c.top + 3, c.right - 4, c.bottom - 3);
    line(c.right - 5, c.top + 3, c.left + 3, c.bottom - 3);
    if (!HasPrintButtons()) {
        dc.RestoreDC(nSaved);
        return;
    }
    const CRect& p = m_rcPrintButton;
    box(p);
    dc.Rectangle(p.left + 4, p.top + 2, p.right - 4, p.top + 6);
    dc.Rectangle(p.left + 2, p.top + 6, p.right - 2, p.bottom - 3);
    const CRect& v = m_rcPreviewButton;
    box(v);
    dc.Rectangle(v.left + 3, v.top + 2, v.left + 10, v.top + 9);
    line(v.left + 9, v.top + 8, v.right - 3, v.bottom - 2);
    dc.RestoreDC(nSaved);
}

void CPuxvrhWnd::RequestClose() {
    // The opener may destroy the window (and this function with it): call a copy, last.
    const std::function<void()> fnClose = m_fnClose;
    if (fnClose) fnClose();
}

void CPuxvrhWnd::OnLButtonDown(unsigned /*nFlags*/, CPoint point) {
    // Steps to a neighbour of the same kind and repaints; at either end of the list it does
    // nothing.
    const auto step = [&](int nDirection) {
        CObject* pNeighbour = GetNeighbour(nDirection);
        if (!pNeighbour) return;
        SetRecord(m_nKind, pNeighbour);
        // The chosen week is kept if the new record's cycle has it. Index 3 of a four-week class
        // falls back to 0 at a class with two weeks, while -1 for all weeks passes both tests and
        // stays.
        if (m_nKind == 2 ? m_nCycleWeek > 0 : m_nCycleWeek >= m_nCycleWeeks) m_nCycleWeek = 0;
        Invalidate();
    };
    if (m_rcPrevArrow.PtInRect(point)) {
        step(-1);
        return;
    }
    if (m_rcNextArrow.PtInRect(point)) {
        step(+1);
        return;
    }
    if (m_rcWeekLabel.PtInRect(point)) {
        // With a cycle of two weeks the clicks run through -1, 0, 1 and back to -1, so all weeks
        // is one stop of the round.
        if (++m_nCycleWeek >= m_nCycleWeeks) m_nCycleWeek = -1;
        Invalidate();
        return;
    }
    if (m_bMaximized && m_rcRestoreButton.PtInRect(point)) {
        m_bMaximized = false;
        m_rcWindow = m_rcRestore;
        MoveWindow(m_rcWindow);
        LayoutButtons();
        Invalidate();
        return;
    }
    if (!m_bMaximized && m_rcMaxButton.PtInRect(point)) {
        const std::shared_ptr<IMainWindowHost> pHost = GetMainWindowHost();
        CRect main = pHost ? pHost->GetMainWindowScreenRect() : CRect();
        // Without a main window to measure, the maximised window takes a fixed 1024 x 768.
        if (main.IsRectEmpty()) main = CRect(0, 0, 1024, 768);
        // The present rectangle is saved before it is overwritten, as it is the one the restore
        // button returns to.
        m_rcRestore = m_rcWindow;
        m_rcWindow = main;
        m_bMaximized = true;
        MoveWindow(m_rcWindow);
        // Has to follow both the change of m_bMaximized and the move, since the button positions
        // depend on the flag and on the new width.
        LayoutButtons();
        Invalidate();
        return;
    }
    if (m_rcCloseButton.PtInRect(point)) {
        RequestClose();
        return;
    }
    if (!HasPrintButtons()) return;
    const bool bPrint = m_rcPrintButton.PtInRect(point);
    if (!bPrint && !m_rcPreviewButton.PtInRect(point)) return;
    // The print filter takes the record shown; its report becomes the current one.
    CPuxDoc* pDoc = m_pDoc;
    CObject* pRecord = GetRecord();
    const int nPrintKind = GetPrintKind(m_nKind);
    const std::function<void(bool)> fnPrint = m_fnPrint;
    RequestClose();
    // Also keeps -1 from being used as an index into the list table below.
    if (!pDoc || !pRecord || nPrintKind < 0) return;
    CFilter& filter = pDoc->GetPrintFilter();
    // Records from an earlier print are dropped first, so that the report covers just this one.
    filter.ResetRecords();
    CFilterList* pLists[] = {&filter.m_classes, &filter.m_teachers, &filter.m_students, &filter.m_rooms,
                             &filter.m_subjects};
    pLists[nPrintKind]->SetObjects({pRecord});
    pDoc->SetCurrentZostava(nPrintKind);
    // The copy cannot be empty here: HasPrintButtons has already tested m_fnPrint above.
    fnPrint(bPrint);
}

void CPuxvrhWnd::OnKeyDown(unsigned nChar, unsigned /*nRepCnt*/, unsigned /*nFlags*/) {
    if (nChar == 27) RequestClose();
}

void CPuxvrhWnd::OnActivate(bool bActive) {
    // In substitution mode the window stays open when it loses the activation.
    if (bActive || IsSubstitutionMode() || !m_pDoc) return;
    m_pDoc->UpdateAllViews(27);  // the owner drops the window: nothing may follow
}
