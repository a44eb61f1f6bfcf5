// The view window: client area, invalidation and the vertical scroll state.

#include "platform/CViewWnd.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CViewWnd, CWnd)

CRect CViewWnd::GetClientRect() const {
    const CSize size = m_pHost ? m_pHost->GetClientSize() : m_headlessSize;
    return CRect(0, 0, size.cx, size.cy);
}

void CViewWnd::SetClientSize(int cx, int cy) {
    // Negative sizes become 0. The size is stored even while a host is attached and counts again
    // once the view is headless, but OnSize is called here just for the headless case.
    m_headlessSize = CSize(std::max(0, cx), std::max(0, cy));
    if (!m_pHost) OnSize(m_headlessSize.cx, m_headlessSize.cy);
}

void CViewWnd::InvalidateRect(const CRect& rect, bool /*bErase*/) {
    if (m_pHost) m_pHost->Invalidate(rect);
    else m_invalid.push_back(rect);
}

void CViewWnd::Invalidate(bool bErase) {
    const CRect client = GetClientRect();
    InvalidateRect(client, bErase);
}

void CViewWnd::UpdateWindow() {
    if (m_pHost) m_pHost->UpdateWindow();
}

void CViewWnd::ScrollWindow(int dy, const CRect& area) {
    if (m_pHost) m_pHost->ScrollWindow(dy, area);
}

CPoint CViewWnd::ClientToScreen(const CPoint& point) const {
    return m_pHost ? m_pHost->ClientToScreen(point) : point;
}

// The host is borrowed, not owned: nothing here deletes it, so it must outlive its attachment.
// Timers started earlier are still in m_timers and start on the new host.
void CViewWnd::AttachHost(IViewWindowHost* pHost) {
    m_pHost = pHost;
    if (m_pHost)
        for (const auto& [nId, nInterval] : m_timers) m_pHost->SetTimer(nId, nInterval);
}

void CViewWnd::SetCursorPos(const CPoint& screen) {
    m_lastCursor = screen;
    if (m_pHost) m_pHost->SetCursorPos(screen);
}

void CViewWnd::SetScrollSizes(int nTotal, int nPage, int nLine) {
    // The lower limits keep the total and the line step at 1 or more.
    m_nScrollTotal = std::max(1, nTotal);
    m_nScrollPage = std::max(0, nPage);
    m_nScrollLine = std::max(1, nLine);
    SyncScrollBar();
}

void CViewWnd::SetScrollPos(int nPos) {
    // No upper limit is applied here; a caller that wants the position within total minus page
    // must see to it.
    m_nScrollPos = std::max(0, nPos);
    SyncScrollBar();
}

void CViewWnd::SyncScrollBar() {
    if (m_pHost) m_pHost->SetScrollBar(m_nScrollTotal, m_nScrollPage, m_nScrollLine, m_nScrollPos);
}

void CViewWnd::SetTimer(int nId, int nMilliseconds) {
    // Recorded with a host too, so GetTimerInterval answers alike in both modes; a repeated id
    // replaces the interval.
    m_timers[nId] = nMilliseconds;
    if (m_pHost) m_pHost->SetTimer(nId, nMilliseconds);
}

void CViewWnd::KillTimer(int nId) {
    m_timers.erase(nId);
    if (m_pHost) m_pHost->KillTimer(nId);
}

int CViewWnd::GetTimerInterval(int nId) const {
    const auto it = m_timers.find(nId);
    return it == m_timers.end() ? 0 : it->second;
}
