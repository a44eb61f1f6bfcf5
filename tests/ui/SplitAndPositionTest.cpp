// The split layout nodes over dialog controls and the position control's grid and clicks.

#include <gtest/gtest.h>

#include <vector>

#include "platform/CRecordingDC.h"
#include "platform/DialogControl.h"
#include "ui/CPositionCtrl.h"
#include "ui/CSplitLayoutNode.h"

namespace {

struct SplitPanes {
    CDialogControl a{nullptr, CControlDesc(1, EControlKind::Static)};
    CDialogControl b{nullptr, CControlDesc(2, EControlKind::Static)};
    CDialogControl c{nullptr, CControlDesc(3, EControlKind::Static)};
};

TEST(SplitLayoutNode, PartsClampToTheirMinimaAndAHiddenPartGivesWayWhole) {
    SplitPanes panes;
    auto* pRoot = new CSplitLayoutNode(1);  // side by side
    panes.a.MoveWindow(CRect(0, 0, 100, 50));
    pRoot->SetWindow(1, &panes.a, 40, 30);
    pRoot->SetWindow(2, &panes.b, 60, 20);
    EXPECT_EQ(pRoot->GetMinWidth(), 40 + 60 + 5);
    EXPECT_EQ(pRoot->GetMinHeight(), 30 + 5);
    pRoot->Layout(10, 10, 300, 200);
    EXPECT_EQ(panes.a.GetWindowRect(), CRect(10, 10, 110, 210));
    EXPECT_EQ(panes.b.GetWindowRect(), CRect(115, 10, 310, 210));
    EXPECT_EQ(pRoot->m_rcBar, CRect(110, 10, 115, 210));
    int nCursor = 0;
    EXPECT_EQ(pRoot->HitTest(nCursor, 112, 50), pRoot);
    EXPECT_EQ(nCursor, CSplitLayoutNode::kCursorWestEast);

    // Dragging past the second part's minimum leaves it at its minimum; past the first's too.
    pRoot->MoveBar(290, 50);
    EXPECT_EQ(panes.b.GetWindowRect().Width(), 60);
    pRoot->MoveBar(0, 50);
    EXPECT_EQ(panes.a.GetWindowRect().Width(), 40);

    // A layout smaller than the minimum is enlarged to it.
    pRoot->Layout(0, 0, 50, 10);
    EXPECT_EQ(pRoot->m_nWidth, 105);
    EXPECT_EQ(pRoot->m_nHeight, 35);

    // The second part hidden: the first takes everything and there is no bar.
    pRoot->m_bWindowShown[1] = false;
    pRoot->Layout(0, 0, 300, 200);
    EXPECT_EQ(panes.a.GetWindowRect(), CRect(0, 0, 300, 200));
    EXPECT_TRUE(pRoot->m_rcBar.IsRectEmpty());
    EXPECT_EQ(pRoot->HitTest(nCursor, 112, 50), nullptr);
    pRoot->Delete();
}

TEST(SplitLayoutNode, TheOuterBarWinsOverANestedOne) {
    SplitPanes panes;
    auto* pRoot = new CSplitLayoutNode(0);  // one above the other
    auto* pInner = new CSplitLayoutNode(1);
    panes.a.MoveWindow(CRect(0, 0, 100, 100));
    panes.b.MoveWindow(CRect(0, 0, 100, 100));
    pRoot->SetWindow(1, &panes.a, 10, 10);
    pRoot->SetNode(2, pInner);
    pInner->SetWindow(1, &panes.b, 10, 10);
    pInner->SetWindow(2, &panes.c, 10, 10);
    EXPECT_EQ(pRoot->GetMinHeight(), 10 + (10 + 5) + 5);
    pRoot->Layout(0, 0, 400, 300);
    EXPECT_EQ(panes.c.GetWindowRect(), CRect(105, 105, 400, 300));
    // Make the rectangles overlap: the root's bar is found before the inner one.
    pInner->m_rcBar = CRect(0, 0, 400, 300);
    int nCursor = 0;
    EXPECT_EQ(pRoot->HitTest(nCursor, 50, 102), pRoot);
    EXPECT_EQ(nCursor, CSplitLayoutNode::kCursorNorthSouth);
    EXPECT_EQ(pRoot->HitTest(nCursor, 50, 200), pInner);
    pRoot->Delete();
}

TEST(PositionCtrl, CellsCodesAndClicks) {
    CPositionCtrl ctrl;
    ctrl.Create(100, 61, nullptr, 7, 2);
    EXPECT_EQ(ctrl.m_cells[0], CRect(0, 0, 33, 20));
    EXPECT_EQ(ctrl.m_cells[8], CRect(66, 40, 99, 60));
    const std::vector<int> codes(std::begin(CPositionCtrl::kCodes), std::end(CPositionCtrl::kCodes));
    EXPECT_EQ(codes, (std::vector<int>{1, 6, 2, 7, 0, 8, 3, 5, 4}));
    const auto click = [&](int x, int y) {
        CControlMouseEvent e;
        e.m_kind = EMouseEvent::LButtonDown;
        e.m_point = CPoint(x, y);
        ctrl.OnMouse(e);
    };
    click(50, 30);
    EXPECT_EQ(ctrl.m_nPosition, 0) << "the centre";
    click(5, 50);
    EXPECT_EQ(ctrl.m_nPosition, 3) << "bottom left";
    click(99, 60);  // the right and bottom pixel rows are in no cell
    EXPECT_EQ(ctrl.m_nPosition, 3);
    // The hover cell is grey until the next paint, the chosen one dark.
    CControlMouseEvent move;
    move.m_kind = EMouseEvent::MouseMove;
    move.m_point = CPoint(50, 5);
    ctrl.OnMouse(move);
    EXPECT_EQ(ctrl.m_nHover, 1);
    CRecordingDC dc;
    ctrl.OnPaint(dc, CRect(0, 0, 100, 61));
    EXPECT_EQ(ctrl.m_nHover, -1);
    EXPECT_EQ(ctrl.m_nLastHover, 1);
}

}  // namespace
