#include "views/CPohladSwitcherView.h"

#include <algorithm>

#include "model/CRok.h"
#include "records/CPohlad.h"
#include "ui/DialogServices.h"
#include "views/CLessonGridDlg.h"
#include "views/CTriedyView.h"
#include "views/ViewMirrorDC.h"

namespace {

/// What the switcher hosts until a grid is given: a white area.
class SwitcherEmptyGrid : public CViewWindow {
public:
    void OnPaint(CDC& dc) override { dc.FillSolidRect(GetClientRect(), RGB(255, 255, 255)); }
};

/// The window under the grid that shows the lesson grid bar's controls.
class SwitcherLessonBarPane : public CViewWindow {
public:
    void OnPaint(CDC& dc) override { dc.FillSolidRect(GetClientRect(), CLessonGridDlg::kBackColour); }
};

}  // namespace

CPohladSwitcherView::CPohladSwitcherView(CPuxDoc& doc, GridFactory makeGrid, std::string faceName)
    : m_doc(doc), m_makeGrid(std::move(makeGrid)) {
    CreateLanguageFont(m_font, kFontHeight, 0, 900, 900, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, faceName);
    m_bRightToLeft = IsRightToLeftLayout();
    m_doc.AddView(this);
}

CPohladSwitcherView::~CPohladSwitcherView() {
    m_doc.RemoveView(this);
    if (auto* pView = dynamic_cast<CTriedyView*>(m_pGrid.get())) pView->m_pLessonGridBar = nullptr;
    if (m_pBarPane) m_pBarPane->EmbedDialog(nullptr);
    m_pBarPane.reset();
    m_pGrid.reset();
    m_pLessonBar.reset();
}

bool CPohladSwitcherView::CreateLanguageFont(CFont& font, int nHeight, int, int nEscapement, int nOrientation,
                                             int nWeight, int, int bUnderline, int, int, int, int, int, int,
                                             const std::string& face) {
    FontSpec spec;
    spec.nHeight = nHeight;
    spec.nWeight = nWeight;
    spec.bUnderline = bUnderline != 0;
    spec.strFace = face;
    spec.nEscapement = nEscapement != 0 ? nEscapement : nOrientation;
    return font.CreateFontIndirect(spec);
}

CRect CPohladSwitcherView::GetGridRect() const {
    CRect rect = GetClientRect();
    if (m_bShowStrip && m_bRightToLeft)
        rect.right = std::max(rect.left, rect.right - kStripWidth - 1);
    else if (m_bShowStrip)
        rect.left += kStripWidth + 1;
    if (IsLessonBarShown()) rect.bottom = std::max(rect.top, rect.bottom - kLessonBarHeight);
    return rect;
}

bool CPohladSwitcherView::IsLessonBarShown() const { return m_pLessonBar && m_pLessonBar->IsBarShown(); }

void CPohladSwitcherView::LayoutChildren() {
    if (m_pGrid) m_pGrid->MoveWindow(GetGridRect());
    if (!m_pBarPane) return;
    const CRect grid = GetGridRect();
    const CRect client = GetClientRect();
    m_pBarPane->MoveWindow(CRect(grid.left, grid.bottom, client.right, client.bottom));
    m_pBarPane->ShowWindow(IsLessonBarShown());
}

void CPohladSwitcherView::OnInitialUpdate(bool bSubstitutionMode) {
    if (bSubstitutionMode || m_pGrid) return;
    m_pGrid = m_makeGrid ? m_makeGrid(m_doc) : nullptr;
    if (!m_pGrid) m_pGrid = std::make_unique<SwitcherEmptyGrid>();
    m_pGrid->Create(this, GetGridRect(), kGridId);
    if (auto* pView = dynamic_cast<CTriedyView*>(m_pGrid.get())) {
        // The lesson grid bar, shown under the grid while it shows its subject columns.
        m_pLessonBar = std::make_unique<CLessonGridDlg>();
        if (m_pLessonBar->CreateBar()) {
            m_pBarPane = std::make_unique<SwitcherLessonBarPane>();
            m_pBarPane->Create(this, CRect(0, 0, 10, kLessonBarHeight), kLessonBarId);
            m_pBarPane->ShowWindow(false);
            m_pBarPane->EmbedDialog(m_pLessonBar.get());
            m_pLessonBar->SetView(pView);
            m_pLessonBar->SetShowHandler([this](bool) { LayoutChildren(); });
            pView->m_pLessonGridBar = m_pLessonBar.get();
            m_pLessonBar->RefreshFromView(true);
        } else {
            m_pLessonBar.reset();
        }
    }
    LayoutChildren();
    Invalidate();
}

void CPohladSwitcherView::OnUpdate(CPuxDoc*, int nHint, CObject*) {
    if (nHint == 123) {
        LayoutChildren();
    } else if (nHint == 12 || nHint == 0) {
        if (nHint == 0 && m_bRightToLeft != IsRightToLeftLayout()) {
            m_bRightToLeft = IsRightToLeftLayout();
            LayoutChildren();
        }
        Invalidate();
    } else if (nHint == 26 && m_pLessonBar) {
        m_pLessonBar->RefreshFromView(true);  // lessons changed elsewhere (the workload list)
    }
}

void CPohladSwitcherView::OnSize(int, int) { LayoutChildren(); }

void CPohladSwitcherView::LayoutTabs(CDC& dc) {
    m_tabs.clear();
    m_bScrolling = false;
    m_nMaxScroll = 0;
    const CRok* pRok = m_doc.GetPrintRok();
    if (!pRok) {
        m_nScroll = 0;
        return;
    }
    const CFont* pOld = static_cast<const CFont*>(dc.SelectObject(&m_font));
    std::vector<int> widths;
    for (CPohlad* p : pRok->m_lstPohlady) {
        if (static_cast<int>(m_tabs.size()) >= kMaxTabs) break;
        if (!p->IsAvailable()) continue;
        STab tab;
        tab.pPohlad = p;
        tab.strName = p->m_strName;
        m_tabs.push_back(tab);
        widths.push_back(dc.GetTextExtent(p->m_strName).cx);
    }
    dc.SelectObject(pOld);
    const int n = static_cast<int>(m_tabs.size());
    int nNames = 0;
    for (const int w : widths) nNames += w;
    // A gap of g either side of each name and 2g before the first: the usual g is 5 (the first
    // name at 15, names 10 apart); a strip too short for that narrows the gaps, and one too
    // short even then scrolls, the names whole, above its two scroll buttons.
    const int nHeight = GetClientRect().Height();
    const auto spacing = [n](int g) { return 3 * g + 2 * g * std::max(0, n - 1); };
    int g = 5;
    while (g > kMinGap && spacing(g) + nNames > nHeight - kTailSpace) --g;
    m_bScrolling = n > 0 && spacing(g) + nNames > nHeight - kTailSpace;
    int y = 2 * g;
    for (int i = 0; i < n; ++i) {
        STab& tab = m_tabs[static_cast<std::size_t>(i)];
        tab.nStart = y + g;
        tab.nEnd = tab.nStart + widths[static_cast<std::size_t>(i)];
        y = tab.nEnd + g;
    }
    if (m_bScrolling) {
        // The strip scrolls by whole tabs: the first tab in view stands where the first of all
        // does, and only the tabs whose names fit whole above the buttons are shown. Scrolled to
        // the end, the last name ends kTailSpace above the buttons (or, a strip shorter than
        // some name, that name is the first in view).
        const int nArea = GetTabsBottom();
        const auto offset = [this](int k) {
            return m_tabs[static_cast<std::size_t>(k)].nStart - m_tabs.front().nStart;
        };
        const auto fitsFrom = [&](int k, int i) {
            return m_tabs[static_cast<std::size_t>(i)].nEnd - offset(k) + kTailSpace <= nArea;
        };
        m_nLastFirst = n - 1;
        while (m_nLastFirst > 0 && fitsFrom(m_nLastFirst - 1, n - 1)) --m_nLastFirst;
        const CPohlad* pCurrent = pRok->GetCurrentPohlad();
        if (pCurrent != m_pShownCurrent) {
            m_pShownCurrent = pCurrent;
            for (int i = 0; i < n; ++i)
                if (m_tabs[static_cast<std::size_t>(i)].pPohlad == pCurrent) {
                    // The current tab whole in view (the first in view when it is not yet).
                    if (i < m_nFirstShown) m_nFirstShown = i;
                    while (m_nFirstShown < i && !fitsFrom(m_nFirstShown, i)) ++m_nFirstShown;
                }
        }
        m_nFirstShown = std::clamp(m_nFirstShown, 0, m_nLastFirst);
        m_nScroll = offset(m_nFirstShown);
        m_nMaxScroll = offset(m_nLastFirst);
    } else {
        m_pShownCurrent = pRok->GetCurrentPohlad();
        m_nFirstShown = 0;
        m_nLastFirst = 0;
        m_nScroll = 0;
    }
    for (STab& tab : m_tabs) {
        tab.nStart -= m_nScroll;
        tab.nEnd -= m_nScroll;
    }
}

bool CPohladSwitcherView::IsTabShown(const STab& tab) const {
    if (!m_bScrolling) return true;
    if (tab.nStart >= 0 && tab.nEnd + kTailSpace <= GetTabsBottom()) return true;
    // A strip shorter than the first name in view shows that name, cut at the buttons.
    return !m_tabs.empty() && &tab == &m_tabs[static_cast<std::size_t>(m_nFirstShown)];
}

int CPohladSwitcherView::GetTabsBottom() const {
    const int nHeight = GetClientRect().Height();
    return m_bScrolling ? std::max(0, nHeight - 2 * kScrollButtonHeight) : nHeight;
}

void CPohladSwitcherView::ScrollTabs(int nTabs) {
    const int nFirst = std::clamp(m_nFirstShown + nTabs, 0, m_nLastFirst);
    if (nFirst == m_nFirstShown || m_tabs.empty()) return;
    m_nFirstShown = nFirst;
    const int nScroll = m_tabs[static_cast<std::size_t>(nFirst)].nStart - m_tabs.front().nStart;
    const int nMove = nScroll - m_nScroll;
    m_nScroll = nScroll;
    for (STab& tab : m_tabs) {
        tab.nStart -= nMove;
        tab.nEnd -= nMove;
    }
    Invalidate();
}

void CPohladSwitcherView::OnPaint(CDC& dc) {
    if (!m_bShowStrip) return;
    if (!m_bRightToLeft) {
        DrawStrip(dc);
        return;
    }
    const CRect client = GetClientRect();
    CViewMirrorDC mirrored(dc, client.right, client.Height());
    DrawStrip(mirrored);
}

void CPohladSwitcherView::DrawStrip(CDC& dc) {
    const CRect client = GetClientRect();
    dc.FillSolidRect(client, kBackColour);
    LayoutTabs(dc);
    const CRok* pRok = m_doc.GetPrintRok();
    const CPohlad* pCurrent = pRok ? pRok->GetCurrentPohlad() : nullptr;

    // The current tab last, so that it lies on top of its neighbours.
    std::vector<const STab*> order;
    const STab* pCurrentTab = nullptr;
    for (const STab& tab : m_tabs) {
        if (tab.pPohlad == pCurrent)
            pCurrentTab = &tab;
        else
            order.push_back(&tab);
    }
    if (pCurrentTab) order.push_back(pCurrentTab);

    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush white(RGB(255, 255, 255));
    CBrush tabBrush(kTabColour);
    const CPen* pOldPen = static_cast<const CPen*>(dc.SelectObject(&black));
    const CBrush* pOldBrush = static_cast<const CBrush*>(dc.SelectObject(&tabBrush));
    const CFont* pOldFont = static_cast<const CFont*>(dc.SelectObject(&m_font));
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    const int nTabsBottom = GetTabsBottom();
    const int nSaved = m_bScrolling ? dc.SaveDC() : 0;
    if (m_bScrolling) dc.IntersectClipRect(CRect(0, 0, kStripWidth + 1, nTabsBottom));
    for (const STab* pTab : order) {
        if (!IsTabShown(*pTab)) continue;  // scrolled out of sight, or its name would be cut
        dc.SelectObject(pTab == pCurrentTab ? &white : &tabBrush);
        const CPoint corners[4] = {CPoint(kStripWidth, pTab->nStart - 8), CPoint(0, pTab->nStart),
                                   CPoint(0, pTab->nEnd), CPoint(kStripWidth, pTab->nEnd + 8)};
        dc.Polygon(corners, 4);
        dc.TextOut((kStripWidth - kFontHeight) / 2, pTab->nEnd, pTab->strName);
    }
    if (m_bScrolling) {
        dc.RestoreDC(nSaved);
        // Two buttons: the upper one scrolls towards the first tabs, the lower one towards the
        // last; a button that can go no further is drawn in grey.
        CBrush face(kBackColour);
        CBrush arrow(RGB(0, 0, 0));
        CBrush spent(RGB(0xA0, 0xA8, 0xB4));
        for (int i = 0; i < 2; ++i) {
            const int top = nTabsBottom + i * kScrollButtonHeight;
            dc.SelectObject(&face);
            const CPoint box[4] = {CPoint(0, top), CPoint(kStripWidth, top), CPoint(kStripWidth, top + kScrollButtonHeight),
                                   CPoint(0, top + kScrollButtonHeight)};
            dc.Polygon(box, 4);
            const bool bCan = i == 0 ? m_nFirstShown > 0 : m_nFirstShown < m_nLastFirst;
            dc.SelectObject(bCan ? &arrow : &spent);
            const int cx = kStripWidth / 2;
            const int cy = top + kScrollButtonHeight / 2;
            const CPoint up[3] = {CPoint(cx - 4, cy + 2), CPoint(cx + 4, cy + 2), CPoint(cx, cy - 2)};
            const CPoint down[3] = {CPoint(cx - 4, cy - 2), CPoint(cx + 4, cy - 2), CPoint(cx, cy + 2)};
            dc.Polygon(i == 0 ? up : down, 3);
        }
    }
    dc.MoveTo(kStripWidth, 0);
    dc.LineTo(kStripWidth, client.bottom);
    dc.SelectObject(pOldFont);
    dc.SelectObject(pOldBrush);
    dc.SelectObject(pOldPen);
}

const CPohladSwitcherView::STab* CPohladSwitcherView::HitTab(int y) const {
    if (y < 0 || y >= GetTabsBottom()) return nullptr;
    for (const STab& tab : m_tabs)
        if (tab.nStart <= y && tab.nEnd >= y && IsTabShown(tab)) return &tab;
    return nullptr;
}

void CPohladSwitcherView::OnLButtonUp(unsigned, CPoint point) {
    if (m_bRightToLeft) point.x = GetClientRect().right - 1 - point.x;
    if (point.x >= kStripWidth) return;
    if (m_bScrolling && point.y >= GetTabsBottom()) {
        ScrollTabs(point.y < GetTabsBottom() + kScrollButtonHeight ? -1 : 1);
        return;
    }
    const STab* pTab = HitTab(point.y);
    const CRok* pRok = m_doc.GetPrintRok();
    if (!pTab || !pRok || pRok->m_lstPohlady.IndexOf(pTab->pPohlad) < 0) return;
    m_doc.SetActivePohlad(pTab->pPohlad);
}

void CPohladSwitcherView::OnMouseWheel(unsigned, int nDelta, CPoint point) {
    if (!m_bShowStrip || !m_bScrolling) return;
    if (m_bRightToLeft) point.x = GetClientRect().right - 1 - point.x;
    if (point.x > kStripWidth) return;
    // A notch (120) away from the user shows the earlier tabs, a tab a notch; a fine wheel's
    // smaller steps add up to a notch.
    m_nWheelRest += nDelta;
    const int nNotches = m_nWheelRest / 120;
    m_nWheelRest -= nNotches * 120;
    ScrollTabs(-nNotches);
}

void CPohladSwitcherView::OnKeyDown(unsigned nChar, unsigned nRepCnt, unsigned nFlags) {
    if (m_pGrid) m_pGrid->OnKeyDown(nChar, nRepCnt, nFlags);
}

void CPohladSwitcherView::OnChar(unsigned nChar, unsigned nRepCnt, unsigned nFlags) {
    if (m_pGrid) m_pGrid->OnChar(nChar, nRepCnt, nFlags);
}
