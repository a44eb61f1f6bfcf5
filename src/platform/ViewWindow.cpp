/*
 * Keeps a tree of view windows whose state lives here and is mirrored to a platform peer when one
 * is attached, so the windows also work without one. Calls update the window's own fields first
 * and then tell the peer; size changes from either side end in OnSize. Parents and children point
 * at each other without owning, and creation order is child order. The splitter builds on this:
 * its rows are its children in that order, and a drag of a bar changes the wished row heights,
 * from which RecalcLayout places the panes.
 */
#include "platform/ViewWindow.h"

#include <algorithm>

#include "platform/CDC.h"

CViewWindow::CViewWindow() = default;

CViewWindow::~CViewWindow() {
    // Children are not deleted, only cut loose, so that none keeps a pointer to this window; the
    // parent's list drops it for the same reason.
    for (CViewWindow* pChild : m_children) pChild->m_pParent = nullptr;
    if (m_pParent) std::erase(m_pParent->m_children, this);
    m_pPeer.reset();
}

// May be called again to move the window to another parent: it leaves the old list first and joins
// the end of the new one. OnSize runs even when the size is the same as before.
void CViewWindow::Create(CViewWindow* pParent, const CRect& rect, int nId) {
    if (m_pParent) std::erase(m_pParent->m_children, this);
    m_pParent = pParent;
    m_nId = nId;
    m_rect = rect;
    m_bVisible = true;
    if (pParent) {
        pParent->m_children.push_back(this);
        if (pParent->m_pPeer) pParent->m_pPeer->CreateChildPeer(*this);
    }
    OnSize(rect.Width(), rect.Height());
}

// Looks at direct children only, and the first created wins when ids repeat.
CViewWindow* CViewWindow::GetDlgItem(int nId) const {
    for (CViewWindow* p : m_children)
        if (p->m_nId == nId) return p;
    return nullptr;
}

void CViewWindow::MoveWindow(const CRect& rect) {
    const bool bSized = rect.Width() != m_rect.Width() || rect.Height() != m_rect.Height();
    // Stored before the peer is told: if the peer reports the same size back, SetSizeFromPeer sees
    // no change and OnSize does not run twice.
    m_rect = rect;
    if (m_pPeer) m_pPeer->SetGeometry(rect);
    if (bSized) OnSize(rect.Width(), rect.Height());
}

// The peer already has this size, so it is not told again; the top left corner stays.
void CViewWindow::SetSizeFromPeer(int cx, int cy) {
    if (cx == m_rect.Width() && cy == m_rect.Height()) return;
    m_rect.right = m_rect.left + cx;
    m_rect.bottom = m_rect.top + cy;
    OnSize(cx, cy);
}

void CViewWindow::ShowWindow(bool bShow) {
    m_bVisible = bShow;
    if (m_pPeer) m_pPeer->SetVisible(bShow);
}

void CViewWindow::Invalidate() {
    ++m_nInvalidations;
    // The area is recorded with or without a peer, which gets null for the whole window.
    m_invalid.push_back(GetClientRect());
    if (m_pPeer) m_pPeer->Invalidate(nullptr);
}

void CViewWindow::InvalidateRect(const CRect& rect) {
    ++m_nInvalidations;
    m_invalid.push_back(rect);
    if (m_pPeer) m_pPeer->Invalidate(&rect);
}

void CViewWindow::SetTimer(int nId, int nMilliseconds) {
    // Remembered so that AttachPeer can start the timer on a peer that comes later; the same id
    // replaces the interval.
    m_timers[nId] = nMilliseconds;
    if (m_pPeer) m_pPeer->SetTimer(nId, nMilliseconds);
}

void CViewWindow::KillTimer(int nId) {
    m_timers.erase(nId);
    if (m_pPeer) m_pPeer->KillTimer(nId);
}

void CViewWindow::SetScrollSizes(int nTotal, int nPage, int nLine) {
    m_nScrollTotal = std::max(0, nTotal);
    m_nScrollPage = std::max(0, nPage);
    m_nScrollLine = std::max(1, nLine);
    if (m_pPeer) m_pPeer->SetScrollBar(m_nScrollTotal, m_nScrollPage, m_nScrollLine, m_nScrollPos);
}

void CViewWindow::SetScrollPos(int nPos) {
    m_nScrollPos = std::max(0, nPos);
    if (m_pPeer) m_pPeer->SetScrollBar(m_nScrollTotal, m_nScrollPage, m_nScrollLine, m_nScrollPos);
}

void CViewWindow::ScrollWindow(int dy, const CRect& area) {
    if (m_pPeer) m_pPeer->ScrollWindow(dy, area);
}

// Without a peer the corners of this window and its ancestors are added up: point (1, 2) in a
// child at (10, 20) of a top window at (100, 50) gives (111, 72).
CPoint CViewWindow::ClientToScreen(const CPoint& point) const {
    if (m_pPeer) return m_pPeer->ClientToScreen(point);
    CPoint p = point;
    for (const CViewWindow* w = this; w; w = w->m_pParent) {
        p.x += w->m_rect.left;
        p.y += w->m_rect.top;
    }
    return p;
}

void CViewWindow::SetCursorPos(const CPoint& screen) {
    m_lastCursor = screen;
    if (m_pPeer) m_pPeer->SetCursorPos(screen);
}

void CViewWindow::SetFocus() {
    if (m_pPeer) m_pPeer->SetFocus();
}

void CViewWindow::SetCapture() {
    m_bCapture = true;
    if (m_pPeer) m_pPeer->SetCapture(true);
}

void CViewWindow::ReleaseCapture() {
    m_bCapture = false;
    if (m_pPeer) m_pPeer->SetCapture(false);
}

void CViewWindow::AttachPeer(std::unique_ptr<IViewWindowPeer> pPeer) {
    m_pPeer = std::move(pPeer);
    if (!m_pPeer) return;
    // Timers set and a dialog embedded before the peer existed are handed over now; a null peer
    // just detaches.
    for (const auto& [nId, nMs] : m_timers) m_pPeer->SetTimer(nId, nMs);
    if (m_pEmbedded) m_pPeer->EmbedDialog(m_pEmbedded);
}

void CViewWindow::EmbedDialog(CDialog* pDlg) {
    if (pDlg == m_pEmbedded) return;
    m_pEmbedded = pDlg;
    if (m_pPeer) m_pPeer->EmbedDialog(pDlg);
}

// --- CSplitterWnd -------------------------------------------------------------------------------

CSplitterWnd::SRowInfo& CSplitterWnd::Row(int nRow) {
    if (nRow >= static_cast<int>(m_rows.size())) m_rows.resize(static_cast<std::size_t>(nRow) + 1);
    return m_rows[static_cast<std::size_t>(nRow)];
}

void CSplitterWnd::SetRowInfo(int nRow, int cyIdeal, int cyMin) {
    if (nRow < 0) return;
    Row(nRow) = {std::max(cyIdeal, 0), std::max(cyMin, 0)};
}

// Gives the pane's present height, not the wished one. Without a pane the outputs stay untouched.
bool CSplitterWnd::GetRowInfo(int nRow, int& cyCur, int& cyMin) const {
    CViewWindow* pPane = GetPane(nRow);
    if (!pPane) return false;
    cyCur = pPane->GetWindowRect().Height();
    cyMin = nRow < static_cast<int>(m_rows.size()) ? m_rows[static_cast<std::size_t>(nRow)].cyMin : 0;
    return true;
}

CViewWindow* CSplitterWnd::GetPane(int nRow) const {
    const auto& children = GetChildren();
    return nRow >= 0 && nRow < static_cast<int>(children.size()) ? children[static_cast<std::size_t>(nRow)] : nullptr;
}

// Places the rows from the top; the last one takes whatever is left, whatever its ideal. With a
// client height of 300, an ideal of 250 and a second row's minimum of 100, the first row gets 200
// less the bar height and the second 100.
void CSplitterWnd::RecalcLayout() {
    const CRect client = GetClientRect();
    const int nRows = GetRowCount();
    int y = 0;
    for (int i = 0; i < nRows; ++i) {
        // A copy, because the Row(k) calls below may grow the list and leave a reference dangling.
        const SRowInfo info = Row(i);
        const bool bLast = i == nRows - 1;
        int cy = bLast ? client.Height() - y : std::max(info.cyIdeal, info.cyMin);
        // Later rows keep their minimum while there is room for it.
        int nLaterMin = 0;
        for (int k = i + 1; k < nRows; ++k) nLaterMin += Row(k).cyMin + kBarHeight;
        if (!bLast) cy = std::max(0, std::min(cy, client.Height() - y - nLaterMin));
        cy = std::max(cy, 0);
        GetPane(i)->MoveWindow(CRect(0, y, client.Width(), y + cy));
        y += cy + kBarHeight;
    }
    Invalidate();
}

void CSplitterWnd::OnSize(int, int) { RecalcLayout(); }

void CSplitterWnd::OnPaint(CDC& dc) {
    // The bars between the rows; the rows paint themselves.
    for (int i = 0; i + 1 < GetRowCount(); ++i) {
        const CRect row = GetPane(i)->GetWindowRect();
        const CRect bar(0, row.bottom, GetClientRect().Width(), row.bottom + kBarHeight);
        dc.FillSolidRect(bar, RGB(0xD6, 0xDB, 0xE9));
        dc.FillSolidRect(CRect(0, bar.bottom - 1, bar.right, bar.bottom), RGB(0xA0, 0xA8, 0xB8));
    }
}

// Answers the row above the bar hit, or -1; the last row has no bar.
int CSplitterWnd::HitBar(CPoint point) const {
    for (int i = 0; i + 1 < GetRowCount(); ++i) {
        const int nTop = GetPane(i)->GetWindowRect().bottom;
        if (point.y >= nTop && point.y < nTop + kBarHeight) return i;
    }
    return -1;
}

void CSplitterWnd::OnLButtonDown(unsigned, CPoint point) {
    m_nDragRow = HitBar(point);
    if (m_nDragRow < 0) return;
    // How far below the row's edge the bar was gripped; taken off again at release, so a click
    // without movement leaves the height alone.
    m_nDragOffset = point.y - GetPane(m_nDragRow)->GetWindowRect().bottom;
    SetCapture();
}

// Nothing moves during the drag; the layout changes when the button is released.
void CSplitterWnd::OnMouseMove(unsigned, CPoint) {}

void CSplitterWnd::OnLButtonUp(unsigned, CPoint point) {
    if (m_nDragRow < 0) return;
    const int nRow = m_nDragRow;
    m_nDragRow = -1;
    ReleaseCapture();
    const CRect row = GetPane(nRow)->GetWindowRect();
    // With the row's top at 0 and its height 100, a grip at 102 and a release at 132 give 132 - 2
    // - 0 = 130. A row of 80 below then shrinks by 30 to 50, unless its minimum is higher.
    const int cyNew = std::max(point.y - m_nDragOffset - row.top, Row(nRow).cyMin);
    Row(nRow).cyIdeal = cyNew;
    // The row below gives or takes the difference, so it keeps its place at the bottom.
    if (CViewWindow* pBelow = GetPane(nRow + 1)) {
        const int cyBelow = pBelow->GetWindowRect().Height() - (cyNew - row.Height());
        Row(nRow + 1).cyIdeal = std::max(cyBelow, Row(nRow + 1).cyMin);
    }
    RecalcLayout();
}
