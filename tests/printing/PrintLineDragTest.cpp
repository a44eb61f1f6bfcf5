// Dragging the lines of a printed grid in the preview: the print grid's part sizes and the
// report's sizes in ten-thousandths of its grid.

#include <gtest/gtest.h>

#include "printing/CPrintGridParts.h"
#include "printing/render/CTlacZostava.h"

TEST(PrintLineDragTest, GridPartsFollowTheDrag) {
    const CRect grid(100, 200, 1100, 1200);
    CPrintMriezka g;
    g.m_nPartSize[2] = 50;
    g.ApplyDrag(2, 2, -1, CPoint(0, 400), 0, 30, grid);  // shared by three rows
    EXPECT_EQ(g.m_nPartSize[2], 60);
    g.ApplyDrag(2, 0, -1, CPoint(0, 400), 0, 30, grid);  // count 0: the whole drag
    EXPECT_EQ(g.m_nPartSize[2], 90);
    g.m_nPartSize[3] = 40;
    g.ApplyDrag(3, 1, -1, CPoint(500, 0), 9, 100, grid);  // a column takes only the horizontal drag
    EXPECT_EQ(g.m_nPartSize[3], 44);
    g.ApplyDrag(0, 0, 120, CPoint(300, 200), 10, 5, grid);  // measured from the reference position
    EXPECT_EQ(g.m_nPartSize[0], 190);
    g.ApplyDrag(0, 0, -1, CPoint(300, 200), 10, 5, grid);  // from the grid's left edge
    EXPECT_EQ(g.m_nPartSize[0], 210);
    g.ApplyDrag(1, 0, -1, CPoint(100, 260), 0, -10, grid);
    EXPECT_EQ(g.m_nPartSize[1], 50);
    g.ApplyDrag(4, 0, 500, CPoint(100, 230), 0, 0, grid);  // the upper band ignores the reference
    EXPECT_EQ(g.m_nPartSize[4], 30);
}

TEST(PrintLineDragTest, ReportSizesGrowByTheirShareOfTheGrid) {
    const CRect grid(0, 0, 2000, 1000);
    CTlacZostava report;
    report.m_nHeaderWidth = 1000;
    EXPECT_TRUE(report.ResizeByDrag(0, 200, 999, grid));  // a tenth of the width
    EXPECT_EQ(report.m_nHeaderWidth, 2000);
    EXPECT_TRUE(report.ResizeByDrag(1, 999, -50, grid));  // five hundredths of the height
    EXPECT_EQ(report.m_nHeaderHeight, 500);
    EXPECT_TRUE(report.ResizeByDrag(2, 0, 5000, grid));  // kept within 100..9900
    EXPECT_EQ(report.m_nCellHeight, 9900);
    EXPECT_TRUE(report.ResizeByDrag(3, -5000, 0, grid));
    EXPECT_EQ(report.m_nCellWidth, 100);
    EXPECT_FALSE(report.ResizeByDrag(3, -10, 0, grid));  // already at the bound
    EXPECT_FALSE(report.ResizeByDrag(5, 100, 100, grid));
    EXPECT_FALSE(report.ResizeByDrag(0, 100, 0, CRect()));  // an empty grid changes nothing
}
