// The preview's hit tests of print lines and rectangles, and the bar at the current time.

#include <gtest/gtest.h>

#include "model/CPeriod.h"
#include "printing/CPrintManag.h"
#include "printing/render/CTlacRender.h"

TEST(PrintManag, LinesAreHitWithinFourUnits) {
    CPrintManag manag;
    SPrintLine line;
    line.m_p1 = CPoint(0, 100);
    line.m_p2 = CPoint(200, 100);
    manag.AddLine(line);
    EXPECT_NE(manag.FindLineAt(100, 104), nullptr);  // |u| + 0.5 = 4.5
    EXPECT_EQ(manag.FindLineAt(100, 105), nullptr);  // 5.5
    EXPECT_NE(manag.FindLineAt(100, 96), nullptr);
    EXPECT_NE(manag.FindLineAt(204, 100), nullptr);  // beyond an end: the distance to it
    EXPECT_EQ(manag.FindLineAt(206, 100), nullptr);
    // The first line within reach wins; a line of length 0 is never hit.
    SPrintLine second = line;
    second.m_nKind = 7;
    second.m_p1.y = second.m_p2.y = 102;
    manag.AddLine(second);
    EXPECT_EQ(manag.FindLineAt(100, 102)->m_nKind, 0);
    CPrintManag dot;
    SPrintLine point;
    point.m_p1 = point.m_p2 = CPoint(10, 10);
    dot.AddLine(point);
    EXPECT_EQ(dot.FindLineAt(10, 10), nullptr);
    manag.RemoveAllObjects();
    manag.RemoveAllObjects();
    EXPECT_TRUE(manag.m_lines.empty());
}

TEST(PrintManag, ARectangleShowingACellWinsOverTheOneBeneath) {
    CPrintManag manag;
    SPrintHitRect big;
    big.m_rcPage = CRect(0, 0, 100, 100);
    SPrintHitRect cell;
    cell.m_rcPage = CRect(40, 40, 60, 60);
    cell.m_bLinkedCell = true;
    manag.AddRect(big);
    manag.AddRect(cell);
    EXPECT_TRUE(manag.FindRectAt(50, 50)->m_bLinkedCell);
    EXPECT_FALSE(manag.FindRectAt(10, 10)->m_bLinkedCell);
    EXPECT_EQ(manag.FindRectAt(100, 50), nullptr);  // right edge exclusive
}

TEST(PrintRender, CurrentTimeBar) {
    CTlacRender render(nullptr, nullptr);
    render.m_dColumnWidth = 90;
    render.m_dRowHeight = 60;
    CPeriod period;
    period.m_time = CBellTime{8, 0, 8, 45};
    const CRect slot(0, 0, 90, 60);
    render.m_nNowMinutes = 8 * 60 + 15;  // a third into the period
    EXPECT_EQ(render.GetCurrentTimeBar(&period, -1, slot, true), CRect(21, 0, 39, 60));
    render.m_nNowMinutes = 8 * 60 + 45;  // at the far edge, cut to the slot
    EXPECT_EQ(render.GetCurrentTimeBar(&period, -1, slot, true), CRect(81, 0, 90, 60));
    render.m_nNowMinutes = 8 * 60 + 46;
    EXPECT_TRUE(render.GetCurrentTimeBar(&period, -1, slot, true).IsRectEmpty());
    render.m_nNowMinutes = 8 * 60 + 15;  // rows are periods: across the slot
    EXPECT_EQ(render.GetCurrentTimeBar(&period, -1, slot, false), CRect(0, 14, 90, 26));
}
