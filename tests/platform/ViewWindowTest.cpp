// Windows of the program's own drawing without a display: the tree, sizes, invalidation
// and timers of CViewWindow, the row layout and bar dragging of CSplitterWnd, and the
// polygon and upward text of the recording context.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/CRecordingDC.h"
#include "platform/ViewWindow.h"

namespace {

/// A window that counts its size events.
class SizeCountingWindow : public CViewWindow {
public:
    void OnSize(int cx, int cy) override { sizes.push_back(CSize(cx, cy)); }
    std::vector<CSize> sizes;
};

}  // namespace

TEST(ViewWindow, TreeSizesTimersAndInvalidation) {
    CViewWindow parent;
    parent.Create(nullptr, CRect(0, 0, 300, 200), 0);
    auto child = std::make_unique<SizeCountingWindow>();
    child->Create(&parent, CRect(10, 10, 110, 60), 7);
    EXPECT_EQ(parent.GetDlgItem(7), child.get());
    EXPECT_EQ(child->GetClientRect(), CRect(0, 0, 100, 50));
    child->MoveWindow(CRect(20, 10, 120, 60));  // moved, same size: no size event
    child->MoveWindow(CRect(20, 10, 220, 60));
    EXPECT_EQ(child->sizes, std::vector<CSize>({CSize(100, 50), CSize(200, 50)}));

    child->SetTimer(12, 200);
    child->SetTimer(14, 900000);
    child->KillTimer(14);
    EXPECT_EQ(child->GetTimers(), (std::map<int, int>{{12, 200}}));

    child->InvalidateRect(CRect(0, 0, 5, 5));
    child->Invalidate();
    EXPECT_EQ(child->GetInvalidateCount(), 2);
    EXPECT_EQ(child->GetInvalidRects(), std::vector<CRect>({CRect(0, 0, 5, 5), CRect(0, 0, 200, 50)}));

    child.reset();  // a destroyed child leaves its parent
    EXPECT_TRUE(parent.GetChildren().empty());
}

TEST(SplitterWnd, RowsByIdealHeightWithMinimumsAndADraggedBar) {
    CSplitterWnd splitter;
    splitter.Create(nullptr, CRect(0, 0, 400, 300), 1);
    CViewWindow upper, lower;
    upper.Create(&splitter, CRect(0, 0, 10, 10), 1);
    lower.Create(&splitter, CRect(0, 0, 10, 10), 2);
    splitter.SetRowInfo(0, 200, 20);
    splitter.SetRowInfo(1, 94, 20);
    splitter.RecalcLayout();
    const int bar = CSplitterWnd::kBarHeight;
    EXPECT_EQ(upper.GetWindowRect(), CRect(0, 0, 400, 200));
    EXPECT_EQ(lower.GetWindowRect(), CRect(0, 200 + bar, 400, 300));
    int cyCur = 0, cyMin = 0;
    ASSERT_TRUE(splitter.GetRowInfo(1, cyCur, cyMin));
    EXPECT_EQ(cyCur, 100 - bar);
    EXPECT_EQ(cyMin, 20);
    EXPECT_FALSE(splitter.GetRowInfo(2, cyCur, cyMin));

    // An upper row that would squeeze the lower one below its minimum gives way.
    splitter.SetRowInfo(0, 290, 20);
    splitter.RecalcLayout();
    EXPECT_EQ(lower.GetWindowRect().Height(), 20);

    // Dragging the bar from its middle to y = 150 sets the upper row to 150 - the grip.
    splitter.SetRowInfo(0, 200, 20);
    splitter.RecalcLayout();
    splitter.OnLButtonDown(0, CPoint(50, 202));
    EXPECT_TRUE(splitter.HasCapture());
    splitter.OnLButtonUp(0, CPoint(50, 152));
    EXPECT_FALSE(splitter.HasCapture());
    EXPECT_EQ(upper.GetWindowRect().Height(), 150);
    EXPECT_EQ(lower.GetWindowRect(), CRect(0, 150 + bar, 400, 300));
    // A press away from the bar drags nothing.
    splitter.OnLButtonDown(0, CPoint(50, 40));
    splitter.OnLButtonUp(0, CPoint(50, 90));
    EXPECT_EQ(upper.GetWindowRect().Height(), 150);

    CRecordingDC dc;
    splitter.OnPaint(dc);
    const auto fills = dc.GetEntries(DrawKind::FillSolidRect);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills[0]->rect, CRect(0, 150, 400, 150 + bar));
}

TEST(RecordingDC, PolygonAndUpwardText) {
    CRecordingDC dc;
    CBrush brush(RGB(1, 2, 3));
    dc.SelectObject(&brush);
    const CPoint points[] = {CPoint(16, 7), CPoint(0, 15), CPoint(0, 71), CPoint(16, 79)};
    EXPECT_TRUE(dc.Polygon(points, 4));
    EXPECT_FALSE(dc.Polygon(points, 1));
    FontSpec spec;
    spec.nHeight = 13;
    spec.nEscapement = 900;
    CFont font;
    font.CreateFontIndirect(spec);
    dc.SelectObject(&font);
    dc.TextOut(1, 71, "Classes");

    const auto polygons = dc.GetEntries(DrawKind::Polygon);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0]->rect, CRect(0, 7, 16, 79));
    EXPECT_EQ(polygons[0]->colour, RGB(1, 2, 3));
    EXPECT_EQ(polygons[0]->points.size(), 4u);
    const auto texts = dc.GetEntries(DrawKind::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    // Seven characters of 8 px run upward from y = 71; the glyphs stand right of x = 1.
    EXPECT_EQ(texts[0]->rect, CRect(1, 71 - 56, 14, 71));
}
