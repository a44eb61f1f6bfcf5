/*
 * Divides a rectangle between two parts, each a window or a nested node, with a movable bar
 * between them; orientation 1 puts the parts side by side, 0 stacks them. Layout passes rectangles
 * down the tree and records each node's place and bar, which HitTest and MoveBar then rely on, so
 * a layout must come first. The divider's position is not stored as such: Layout reads it back
 * from the current size of the first window, and MoveBar therefore resizes that window before
 * laying out again.
 */
#include "ui/CSplitLayoutNode.h"

#include <algorithm>

#include "platform/DialogControl.h"

void CSplitLayoutNode::SetNode(int nSide, CSplitLayoutNode* pNode) {
    // Side 2 is the second part; any other number means the first. A node that was there before is
    // replaced, not deleted.
    const int i = nSide == 2 ? 1 : 0;
    m_pPart[i] = pNode;
    m_nKind[i] = kPartNode;
}

void CSplitLayoutNode::SetWindow(int nSide, CDialogControl* pWindow, int nMinWidth, int nMinHeight) {
    const int i = nSide == 2 ? 1 : 0;
    m_pPart[i] = pWindow;
    m_nKind[i] = kPartWindow;
    m_nMinWidth[i] = nMinWidth;
    m_nMinHeight[i] = nMinHeight;
}

// Frees the nested nodes before this one, leaving the windows alone. Nodes must come from new and
// hang in one place only, or they would be deleted twice; the pointer is dead after the call.
void CSplitLayoutNode::Delete() {
    for (int i = 0; i < 2; ++i)
        if (CSplitLayoutNode* p = Node(i)) p->Delete();
    delete this;
}

// A nested node answers with its own flag, not with the state of its parts. A part that was never
// set counts as hidden.
bool CSplitLayoutNode::IsPartShown(int i) const {
    if (m_nKind[i] == kPartWindow) return m_bWindowShown[i];
    if (const CSplitLayoutNode* p = Node(i)) return p->m_bShown;
    return false;
}

int CSplitLayoutNode::PartMinWidth(int i) const {
    if (const CSplitLayoutNode* p = Node(i)) return p->GetMinWidth();
    return m_nKind[i] == kPartWindow ? m_nMinWidth[i] : 0;
}

int CSplitLayoutNode::PartMinHeight(int i) const {
    if (const CSplitLayoutNode* p = Node(i)) return p->GetMinHeight();
    return m_nKind[i] == kPartWindow ? m_nMinHeight[i] : 0;
}

// Minimums add up along the split, and the larger one counts across it: 100 and 150 need 250 plus
// kBar side by side, but 150 plus kBar when stacked. Hidden parts are counted too.
int CSplitLayoutNode::GetMinWidth() const {
    const int a = PartMinWidth(0);
    const int b = PartMinWidth(1);
    return (m_nOrientation == 1 ? a + b : std::max(a, b)) + kBar;
}

int CSplitLayoutNode::GetMinHeight() const {
    const int a = PartMinHeight(0);
    const int b = PartMinHeight(1);
    return (m_nOrientation == 0 ? a + b : std::max(a, b)) + kBar;
}

// Follows the first parts down to the innermost node and measures its first window as it stands on
// screen. Layout uses the result as the wanted size of the first part; without a window there it
// is 0.
int CSplitLayoutNode::GetFirstWindowWidth() const {
    const CSplitLayoutNode* p = this;
    while (const CSplitLayoutNode* pNext = p->Node(0)) p = pNext;
    const CDialogControl* pWindow = p->Window(0);
    return pWindow ? pWindow->GetWindowRect().Width() : 0;
}

int CSplitLayoutNode::GetFirstWindowHeight() const {
    const CSplitLayoutNode* p = this;
    while (const CSplitLayoutNode* pNext = p->Node(0)) p = pNext;
    const CDialogControl* pWindow = p->Window(0);
    return pWindow ? pWindow->GetWindowRect().Height() : 0;
}

// Counterpart of GetFirstWindowWidth: the nodes passed on the way get the width as well, and the
// window keeps its left edge and height.
void CSplitLayoutNode::SetFirstWindowWidth(int nWidth) {
    CSplitLayoutNode* p = this;
    while (CSplitLayoutNode* pNext = p->Node(0)) {
        pNext->m_nWidth = nWidth;
        p = pNext;
    }
    if (CDialogControl* pWindow = p->Window(0)) {
        const CRect r = pWindow->GetWindowRect();
        pWindow->MoveWindow(CRect(r.left, r.top, r.left + nWidth, r.bottom));
    }
}

void CSplitLayoutNode::SetFirstWindowHeight(int nHeight) {
    CSplitLayoutNode* p = this;
    while (CSplitLayoutNode* pNext = p->Node(0)) {
        pNext->m_nHeight = nHeight;
        p = pNext;
    }
    if (CDialogControl* pWindow = p->Window(0)) {
        const CRect r = pWindow->GetWindowRect();
        pWindow->MoveWindow(CRect(r.left, r.top, r.right, r.top + nHeight));
    }
}

// Works only when the first part is itself a window; otherwise it returns false and leaves both
// outputs untouched.
bool CSplitLayoutNode::GetFirstPaneSize(int& nWidth, int& nHeight) const {
    const CDialogControl* pWindow = Window(0);
    if (!pWindow) return false;
    nWidth = pWindow->GetWindowRect().Width();
    nHeight = pWindow->GetWindowRect().Height();
    // With the second part hidden, Layout gives the first one the whole node, so its measured size
    // along the split says nothing about the divider; the remembered size replaces it.
    if (!IsSecondShown()) (m_nOrientation == 0 ? nHeight : nWidth) = m_nRememberedFirstSize;
    return true;
}

CSplitLayoutNode* CSplitLayoutNode::HitTest(int& nCursor, int x, int y) {
    // The outer bar wins where bars of nested nodes overlap.
    if (m_rcBar.PtInRect(CPoint(x, y))) {
        nCursor = m_nOrientation == 0 ? kCursorNorthSouth : kCursorWestEast;
        return this;
    }
    for (int i = 0; i < 2; ++i)
        if (CSplitLayoutNode* p = Node(i))
            if (CSplitLayoutNode* pHit = p->HitTest(nCursor, x, y)) return pHit;
    return nullptr;
}

void CSplitLayoutNode::MoveBar(int x, int y) {
    if (m_nOrientation == 0) {
        // The second part's minimum is applied last and wins if both cannot be met. With top 0,
        // height 400 and minimums 100 and 150, dragging to 300 gives 250, which Layout's own limit
        // then lowers by kBar.
        y = std::min(std::max(y, m_nTop + PartMinHeight(0)), m_nTop + m_nHeight - PartMinHeight(1));
        SetFirstWindowHeight(y - m_nTop);
    } else {
        x = std::min(std::max(x, m_nLeft + PartMinWidth(0)), m_nLeft + m_nWidth - PartMinWidth(1));
        SetFirstWindowWidth(x - m_nLeft);
    }
    // The same rectangle again: only the division inside it changes, taken from the window just
    // resized.
    Layout(m_nLeft, m_nTop, m_nWidth, m_nHeight);
}

void CSplitLayoutNode::PlacePart(int i, const CRect& rect) {
    if (CSplitLayoutNode* p = Node(i)) {
        p->Layout(rect.left, rect.top, rect.Width(), rect.Height());
    } else if (CDialogControl* pWindow = Window(i)) {
        pWindow->MoveWindow(rect);
        pWindow->Invalidate();
    }
}

void CSplitLayoutNode::Layout(int nLeft, int nTop, int nWidth, int nHeight) {
    // Down the chain of second parts that are nodes, without recursion.
    CSplitLayoutNode* pNode = this;
    while (pNode) {
        CSplitLayoutNode& n = *pNode;
        const bool bFirst = n.IsFirstShown();
        const bool bSecond = n.IsSecondShown();
        // With nothing to show, the node keeps the geometry of its last layout.
        if (!bFirst && !bSecond) return;
        // A node never gets less than its minimum, so it can reach beyond the rectangle it was
        // given when that is too small.
        nWidth = std::max(nWidth, n.GetMinWidth());
        nHeight = std::max(nHeight, n.GetMinHeight());
        n.m_nLeft = nLeft;
        n.m_nTop = nTop;
        n.m_nWidth = nWidth;
        n.m_nHeight = nHeight;
        CRect first;
        CRect second;
        if (n.m_nOrientation == 1) {
            // Caps the first part so that the second keeps its minimum: width 400 and a second
            // minimum of 150 leave at most 250 minus kBar. As the width was raised to the node's
            // minimum above, this cap is never below the first part's minimum.
            const int nFirst = std::min(n.GetFirstWindowWidth(), nWidth - kBar - n.PartMinWidth(1));
            int nSecondLeft = nLeft;
            if (bFirst && bSecond) {
                first = CRect(nLeft, nTop, nLeft + nFirst, nTop + nHeight);
                nSecondLeft = nLeft + nFirst + kBar;
                second = CRect(nSecondLeft, nTop, nLeft + nWidth, nTop + nHeight);
            } else if (bFirst) {
                first = CRect(nLeft, nTop, nLeft + nWidth, nTop + nHeight);
            } else {
                second = CRect(nLeft, nTop, nLeft + nWidth, nTop + nHeight);
            }
            n.m_rcBar = CRect(nSecondLeft - kBar, nTop, nSecondLeft, nTop + nHeight);
        } else {
            const int nFirst = std::min(n.GetFirstWindowHeight(), nHeight - kBar - n.PartMinHeight(1));
            int nSecondTop = nTop;
            if (bFirst && bSecond) {
                first = CRect(nLeft, nTop, nLeft + nWidth, nTop + nFirst);
                nSecondTop = nTop + nFirst + kBar;
                second = CRect(nLeft, nSecondTop, nLeft + nWidth, nTop + nHeight);
            } else if (bFirst) {
                first = CRect(nLeft, nTop, nLeft + nWidth, nTop + nHeight);
            } else {
                second = CRect(nLeft, nTop, nLeft + nWidth, nTop + nHeight);
            }
            n.m_rcBar = CRect(nLeft, nSecondTop - kBar, nLeft + nWidth, nSecondTop);
        }
        // With one part shown, the bar computed above would lie outside the node, so it is cleared
        // and cannot be grabbed.
        if (!(bFirst && bSecond && n.m_bBarActive)) n.m_rcBar = CRect();
        // A first part that is a node is laid out by recursion here; only the chain of second
        // parts runs in the loop.
        if (bFirst) n.PlacePart(0, first);
        if (!bSecond) return;
        if (CSplitLayoutNode* pNext = n.Node(1)) {
            // The second part's rectangle becomes the input of the next round, which applies that
            // node's own minimums to it.
            nLeft = second.left;
            nTop = second.top;
            nWidth = second.Width();
            nHeight = second.Height();
            pNode = pNext;
        } else {
            n.PlacePart(1, second);
            return;
        }
    }
}
