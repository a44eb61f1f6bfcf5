/*
 * Sizes, paints and routes mouse events through a tree of components in which layouts own their
 * children. Sizes flow up: a layout asks its children for minimum and preferred sizes and combines
 * them. Rectangles flow down: SetRect on a layout runs DoLayout, which calls SetRect on the
 * children. A negative preferred size marks a part that may stretch, a positive one a fixed part,
 * and a negative minimum means not computed yet. Dragging a splitter moves just the bar; the
 * release turns its place into a ratio and lays the panes out again.
 */
#include "substitutions/planner/ZComponent.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/XMLNode.h"
#include "platform/CDC.h"
#include "substitutions/planner/ZSkin.h"

// The skin pointer is fetched once, so the owner must have its skin before it builds components.
// The owner is kept as a plain pointer and has to outlive them.
CZComponent::CZComponent(IZOwner* pOwner) : m_pOwner(pOwner), m_pSkin(pOwner ? pOwner->GetSkin() : nullptr) {}

// Defined here because the header only forward-declares CPozadie, and unique_ptr needs the full
// type to delete it.
CZComponent::~CZComponent() = default;

// A configured minimum counts only when both sides are positive: 50 x 0 gives 1 x 1. The result is
// not negative, so IsMinKnown holds afterwards.
void CZComponent::CalcMinSize() {
    m_minSize = m_configuredMin.cx > 0 && m_configuredMin.cy > 0 ? m_configuredMin : CSize(1, 1);
}

void CZComponent::Draw(CDC& dc) {
    if (!m_bVisible) return;
    if (m_pBackground) m_pBackground->Draw(dc, m_rect);
    Paint(dc);
}

// A stored size with a zero side, such as 0 x 30, has no area and is therefore computed again on
// each call. The base CalcPreferredSize does nothing, so a plain component without a size ends up
// with 0 x 0.
CSize CZComponent::GetPreferredSize() {
    if (!IsPreferredKnown()) CalcPreferredSize();
    return m_preferred.value_or(CSize(0, 0));
}

void CZComponent::SetBackground(std::unique_ptr<CPozadie> pBackground) { m_pBackground = std::move(pBackground); }

// --- layout base ---------------------------------------------------------------------------------

CZAbstractLayout::CZAbstractLayout(IZOwner* pOwner, int nCapacity)
    : CZComponent(pOwner), m_children(static_cast<std::size_t>(nCapacity), nullptr) {}

// Goes over the whole vector rather than m_nCount entries, so children set by PlaceChild are freed
// too; empty entries are null.
CZAbstractLayout::~CZAbstractLayout() {
    for (CZComponent* p : m_children) delete p;
}

// Ownership passes to the layout even when it is full: the child is then deleted, and the caller
// must not use its pointer again.
void CZAbstractLayout::AddChild(CZComponent* pChild) {
    if (m_nCount >= static_cast<int>(m_children.size())) {
        delete pChild;
        return;
    }
    delete m_children[static_cast<std::size_t>(m_nCount)];
    m_children[static_cast<std::size_t>(m_nCount++)] = pChild;
}

// The index must lie within the capacity, and the new child must not be the one already there,
// since that one is deleted first. m_nCount stays as it is, so the base Paint passes over this
// entry while the mouse handlers still reach it.
void CZAbstractLayout::PlaceChild(int nIndex, CZComponent* pChild) {
    delete m_children[static_cast<std::size_t>(nIndex)];
    m_children[static_cast<std::size_t>(nIndex)] = pChild;
}

void CZAbstractLayout::SetRect(const CRect& rect) {
    m_rect = rect;
    DoLayout();
}

void CZAbstractLayout::Paint(CDC& dc) {
    for (int i = 0; i < m_nCount; ++i)
        if (CZComponent* p = m_children[static_cast<std::size_t>(i)]) p->Draw(dc);
}

// The mouse handlers search every entry, counted or not. HitTest leaves out the right and bottom
// edges, so a point on the edge shared by two panes goes to just one of them.
void CZAbstractLayout::OnLButtonDown(unsigned nFlags, int x, int y) {
    for (CZComponent* p : m_children)
        if (p && p->HitTest(x, y)) p->OnLButtonDown(nFlags, x, y);
}

void CZAbstractLayout::OnMouseMove(unsigned nFlags, int x, int y) {
    for (CZComponent* p : m_children)
        if (p && p->HitTest(x, y)) p->OnMouseMove(nFlags, x, y);
}

void CZAbstractLayout::OnLButtonUp(unsigned nFlags, int x, int y) {
    for (CZComponent* p : m_children)
        if (p && p->HitTest(x, y)) p->OnLButtonUp(nFlags, x, y);
}

void CZAbstractLayout::OnRButtonUp(unsigned nFlags, int x, int y) {
    for (CZComponent* p : m_children)
        if (p && p->HitTest(x, y)) p->OnRButtonUp(nFlags, x, y);
}

// --- split layout -------------------------------------------------------------------------------------

CZLayout::~CZLayout() = default;

// Needs m_bHorizontalBar set beforehand, as it picks the skin element. Without a skin or a
// matching element the current width and background stay; an element without "pozadie" drops the
// old background, and DrawSplitter falls back to the plain bar.
void CZLayout::LoadSplitter() {
    if (!m_pSkin) return;
    const XMLNode* p = m_pSkin->FindSplitter(m_bHorizontalBar ? "horizontal" : "vertical");
    if (!p) return;
    if (const XMLNode* w = p->FindChild("width")) m_nBarWidth = w->GetValueInt();
    m_pBarBackground.reset();
    if (const XMLNode* b = p->FindChild("pozadie")) {
        m_pBarBackground = std::make_unique<CPozadie>(m_pSkin);
        m_pBarBackground->Load(b);
    }
}

// Adds the minimums along the split and takes the larger across it. With a horizontal bar of 5,
// panes of 100 x 50 and 80 x 30 give 100 x 85.
void CZLayout::CalcMinSize() {
    CZComponent* a = m_children[0];
    CZComponent* b = m_children[1];
    if (!a || !b) return;
    if (a->m_minSize.cx < 0 && a->m_minSize.cy < 0) a->CalcMinSize();
    if (b->m_minSize.cx < 0 && b->m_minSize.cy < 0) b->CalcMinSize();
    const int bar = m_bNoBar ? 0 : m_nBarWidth;
    if (m_bHorizontalBar)
        m_minSize = CSize(std::max(a->m_minSize.cx, b->m_minSize.cx), a->m_minSize.cy + b->m_minSize.cy + bar);
    else
        m_minSize = CSize(a->m_minSize.cx + b->m_minSize.cx + bar, std::max(a->m_minSize.cy, b->m_minSize.cy));
    // A configured minimum replaces the computed one, even when it is smaller.
    if (m_configuredMin.cx > 0 && m_configuredMin.cy > 0) m_minSize = m_configuredMin;
}

// Combines magnitudes first and puts the sign back per axis, so one stretching pane makes the pair
// stretch. With a horizontal bar of 5, (-200, 30) and (100, -100) give 200 across and 30 + 100 + 5
// = 135 along, stored as (-200, -135).
void CZLayout::CalcPreferredSize() {
    CZComponent* a = m_children[0];
    CZComponent* b = m_children[1];
    if (!a || !b) return;
    a->CalcPreferredSize();
    b->CalcPreferredSize();
    const CSize pa = a->GetPreferredSize(), pb = b->GetPreferredSize();
    int along, across;
    if (m_bHorizontalBar) {
        along = std::abs(pa.cy) + std::abs(pb.cy);
        across = std::abs(pa.cx) > std::abs(pb.cx) ? std::abs(pa.cx) : std::abs(pb.cx);
    } else {
        along = std::abs(pa.cx) + std::abs(pb.cx);
        across = std::abs(pa.cy) > std::abs(pb.cy) ? std::abs(pa.cy) : std::abs(pb.cy);
    }
    if (!m_bNoBar) along += m_nBarWidth;
    int cx = m_bHorizontalBar ? across : along;
    int cy = m_bHorizontalBar ? along : across;
    if (pa.cx < 0 || pb.cx < 0) cx = -cx;
    if (pa.cy < 0 || pb.cy < 0) cy = -cy;
    m_preferred = CSize(cx, cy);
}

void CZLayout::DoLayout() {
    CZComponent* a = m_children[0];
    CZComponent* b = m_children[1];
    if (!a || !b) return;
    if (!a->IsMinKnown()) a->CalcMinSize();
    if (!b->IsMinKnown()) b->CalcMinSize();
    const bool hz = m_bHorizontalBar;
    const int lo = hz ? m_rect.top : m_rect.left;
    const int hi = hz ? m_rect.bottom : m_rect.right;
    const int extent = hi - lo;
    const int m0 = hz ? a->m_minSize.cy : a->m_minSize.cx;
    const int m1 = hz ? b->m_minSize.cy : b->m_minSize.cx;
    // A reference, so the steps below update the member for the current direction. When none of
    // them applies, for example with a zero size, the split of the previous layout remains.
    int& split = hz ? m_nSplitY : m_nSplitX;
    const int e = m_nRequest1 != 0 ? m_nRequest1 : (hz ? a->GetPreferredHeight() : a->GetPreferredWidth());
    const int h = m_nRequest2 != 0 ? m_nRequest2 : (hz ? b->GetPreferredHeight() : b->GetPreferredWidth());
    // Equal signs share the space in proportion: extent 300 with -100 and -200 puts the split at
    // lo + 100. The product is taken in long long so that it cannot overflow int.
    if (static_cast<long long>(e) * h > 0)
        split = lo + static_cast<int>(static_cast<double>(extent) / (std::abs(e) + std::abs(h)) * std::abs(e));
    // With opposite signs the positive pane gets its size and the other the rest: extent 300 with
    // 40 and -100 gives lo + 40, with -100 and 40 it gives hi - 40.
    if (e > 0 && h < 0 && std::abs(e) < extent)
        split = lo + std::abs(e);
    else if (e < 0 && h > 0 && std::abs(h) < extent)
        split = hi - std::abs(h);
    // Comes after the size rules so that the user's drag overrides them, and before the minimums
    // so that they still limit it.
    if (m_bUseRatio) split = static_cast<int>(static_cast<double>(extent) * m_dRatio + lo);
    // If both minimums fit, the split is pushed inside them: extent 200, minimums 50 and 80 and a
    // ratio of 0.9 give lo + 180, then hi - 80 = lo + 120. If they do not, the first pane has
    // priority.
    if (m0 + m1 < extent) {
        if (split - lo < m0) split = lo + m0;
        if (hi - split < m1) split = hi - m1;
    } else if (m0 < extent) {
        split = lo + m0;
    }
    const int bar = m_bNoBar ? 0 : m_nBarWidth;
    if (hz) {
        a->SetRect(CRect(m_rect.left, m_rect.top, m_rect.right, split));
        if (!m_bNoBar) m_bar = CRect(m_rect.left, split, m_rect.right, split + bar);
        b->SetRect(CRect(m_rect.left, split + bar, m_rect.right, m_rect.bottom));
    } else {
        a->SetRect(CRect(m_rect.left, m_rect.top, split, m_rect.bottom));
        if (!m_bNoBar) m_bar = CRect(split, m_rect.top, split + bar, m_rect.bottom);
        b->SetRect(CRect(split + bar, m_rect.top, m_rect.right, m_rect.bottom));
    }
}

void CZLayout::Paint(CDC& dc) {
    if (!m_bNoBar) DrawSplitter(dc);
    if (m_children[0] && m_children[1]) {
        m_children[0]->Draw(dc);
        m_children[1]->Draw(dc);
    }
}

void CZLayout::DrawSplitter(CDC& dc) {
    const CPoint from(m_bar.left, m_bar.top);
    const CPoint to = m_bHorizontalBar ? CPoint(m_bar.right, m_bar.top) : CPoint(m_bar.left, m_bar.bottom);
    if (m_bDragging) {
        // The two end points span no thickness, so std::max widens the line to one pixel.
        dc.FillSolidRect(CRect(from.x, from.y, std::max(to.x, from.x + 1), std::max(to.y, from.y + 1)),
                         RGB(255, 255, 255));
        return;
    }
    if (m_pBarBackground) {
        m_pBarBackground->Draw(dc, m_bar);
        return;
    }
    dc.FillSolidRect(m_bar, RGB(180, 180, 180));
    const CPen frame(PS_SOLID, 1, RGB(20, 20, 20));
    // The old pen has to be selected again before the local frame pen is destroyed.
    const CPen* pOld = dc.SelectObject(&frame);
    dc.MoveTo(m_bar.left, m_bar.top);
    dc.LineTo(m_bar.right - 1, m_bar.top);
    dc.LineTo(m_bar.right - 1, m_bar.bottom - 1);
    dc.LineTo(m_bar.left, m_bar.bottom - 1);
    dc.LineTo(m_bar.left, m_bar.top);
    dc.SelectObject(pOld);
    dc.FillSolidRect(CRect(from.x, from.y, std::max(to.x, from.x + 1), std::max(to.y, from.y + 1)), RGB(255, 255, 255));
}

// Widens a thin bar to 6 pixels so that it can be grabbed: edges 100 and 102 have the centre 101
// and become 98 and 104. The default width of 5 stays as it is.
CRect CZLayout::GetSplitterHitRect() const {
    CRect r = m_bar;
    if (r.Width() < 5) {
        const int c = (r.left + r.right) / 2;
        r.left = c - 3;
        r.right = c + 3;
    }
    if (r.Height() < 5) {
        const int c = (r.top + r.bottom) / 2;
        r.top = c - 3;
        r.bottom = c + 3;
    }
    return r;
}

void CZLayout::ShowLine() {
    if (!m_pOwner) return;
    const CPoint to = m_bHorizontalBar ? CPoint(m_bar.right, m_bar.top) : CPoint(m_bar.left, m_bar.bottom);
    m_pOwner->ShowDragLine(CPoint(m_bar.left, m_bar.top), to);
}

void CZLayout::OnLButtonDown(unsigned nFlags, int x, int y) {
    const CRect hit = GetSplitterHitRect();
    if (!m_bNoBar && x >= hit.left && x < hit.right && y >= hit.top && y < hit.bottom) {
        if (m_pOwner) {
            m_pOwner->ShowSizingCursor(m_bHorizontalBar);
            m_pOwner->CaptureMouse(true);
        }
        m_bDragging = true;
    }
    CZAbstractLayout::OnLButtonDown(nFlags, x, y);
}

void CZLayout::OnMouseMove(unsigned nFlags, int x, int y) {
    if (m_bDragging) {
        // Holds the bar inside the layout: with edges 0 and 400 and a width of 5, x = -20 becomes
        // 5 and x = 450 becomes 395. The panes keep their rectangles until the button is released.
        if (x <= m_rect.left) x = m_rect.left + m_nBarWidth;
        if (x >= m_rect.right) x = m_rect.right - m_nBarWidth;
        if (y <= m_rect.top) y = m_rect.top + m_nBarWidth;
        if (y >= m_rect.bottom) y = m_rect.bottom - m_nBarWidth;
        if (m_bHorizontalBar)
            m_bar = CRect(m_rect.left, y, m_rect.right, y + m_nBarWidth);
        else
            m_bar = CRect(x, m_rect.top, x + m_bar.Width(), m_rect.bottom);
        ShowLine();
        return;
    }
    const CRect hit = GetSplitterHitRect();
    if (!m_bNoBar && x >= hit.left && x < hit.right && y >= hit.top && y < hit.bottom) {
        if (m_pOwner) m_pOwner->ShowSizingCursor(m_bHorizontalBar);
        return;
    }
    CZAbstractLayout::OnMouseMove(nFlags, x, y);
}

void CZLayout::OnLButtonUp(unsigned nFlags, int x, int y) {
    if (!m_bDragging) {
        CZAbstractLayout::OnLButtonUp(nFlags, x, y);
        return;
    }
    m_bDragging = false;
    if (m_pOwner) m_pOwner->CaptureMouse(false);
    m_bUseRatio = true;
    // The ratio undoes the formula in DoLayout: top 100, bottom 500 and y = 200 give 0.25, and 400
    // * 0.25 + 100 is 200 again. Being a share, it also carries over to later sizes of the window.
    m_dRatio = m_bHorizontalBar ? static_cast<double>(y - m_rect.top) / (m_rect.bottom - m_rect.top)
                                : static_cast<double>(x - m_rect.left) / (m_rect.right - m_rect.left);
    DoLayout();
    if (m_pOwner) m_pOwner->InvalidateArea(m_rect);
}

// --- margin layout ----------------------------------------------------------------------------------

void CZMarginLayout::DoLayout() {
    CZComponent* c = m_children[0];
    if (!c) return;
    const CSize pref = c->GetPreferredSize();
    const int W = m_rect.Width(), H = m_rect.Height();
    int l = m_nLeft, r = m_nRight, t = m_nTop, b = m_nBottom;
    if (m_bPercent) {
        l = static_cast<int>(static_cast<double>(W * m_nLeft) / 100);
        r = static_cast<int>(static_cast<double>(W * m_nRight) / 100);
        t = static_cast<int>(static_cast<double>(H * m_nTop) / 100);
        b = static_cast<int>(static_cast<double>(H * m_nBottom) / 100);
    }
    // Margins give way before the child does: a width of 100, a preferred width of 80 and margins
    // of 20 make 120, so both shrink to (100 - 80) / 2 = 10. A child as wide as the area or wider
    // gets no margins.
    if (pref.cx + l + r > W) l = r = pref.cx < W ? (W - pref.cx) / 2 : 0;
    if (pref.cy + t + b > H) t = b = pref.cy < H ? (H - pref.cy) / 2 : 0;
    CRect inner = m_rect;
    // Margins that would cross are left out on that axis, so the rectangle cannot turn inside out.
    if (m_rect.left + l <= m_rect.right - r) {
        inner.left += l;
        inner.right -= r;
    }
    if (m_rect.top + t <= m_rect.bottom - b) {
        inner.top += t;
        inner.bottom -= b;
    }
    c->SetRect(inner);
}

// Per cent margins are shares of the outer size, so the child's size is scaled up: 80 with margins
// of 10 and 10 becomes 80 / 80 * 100 = 100. Opposite margins must add up to less than 100.
void CZMarginLayout::CalcPreferredSize() {
    CZComponent* c = m_children[0];
    if (!c) return;
    c->CalcPreferredSize();
    const CSize p = c->GetPreferredSize();
    if (!m_bPercent)
        m_preferred = CSize(p.cx + m_nLeft + m_nRight, p.cy + m_nTop + m_nBottom);
    else
        m_preferred = CSize(static_cast<int>(p.cx / static_cast<double>(100 - m_nRight - m_nLeft) * 100),
                            static_cast<int>(p.cy / static_cast<double>(100 - m_nBottom - m_nTop) * 100));
    CalcMinSize();
}

void CZMarginLayout::CalcMinSize() {
    CZComponent* c = m_children[0];
    const bool bConfigured = m_configuredMin.cx > 0 && m_configuredMin.cy > 0;
    if (!c) {
        m_minSize = bConfigured ? m_configuredMin : CSize(0, 0);
        return;
    }
    if (c->m_minSize.cx < 0 && c->m_minSize.cy < 0) c->CalcMinSize();
    m_minSize = bConfigured ? m_configuredMin : c->m_minSize;
}

// Draws entry 0 directly because PlaceChild does not count it, and the base Paint stops at
// m_nCount.
void CZMarginLayout::Paint(CDC& dc) {
    if (m_children[0]) m_children[0]->Draw(dc);
}
