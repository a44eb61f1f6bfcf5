/*
 * Checks the country control without a window: drawing sets its rectangles, and mouse points are
 * then tested against them.
 */
#include <gtest/gtest.h>

#include "DialogKitFixture.h"
#include "platform/CRecordingDC.h"
#include "platform/DialogMenu.h"
#include "ui/CCountryControl.h"

namespace {

using CountryControlTest = DialogKitTest;

TEST_F(CountryControlTest, HotRectangleEdgesMissingMapAndTheContinentMenu) {
    CCountryControl control("/nonexistent/");
    EXPECT_TRUE(control.m_rcHot.IsRectEmpty()) << "zero until the first draw";
    CRecordingDC dc;
    control.Draw(dc);
    EXPECT_FALSE(control.m_bMapRead);
    // Hits count from the left and top edges up to, but not including, 200 and 150, so (199, 149)
    // is the last point inside.
    EXPECT_EQ(control.m_rcHot, CRect(40, 100, 200, 150));
    EXPECT_EQ(control.m_rcMap, CRect(50, 200, 1500, 600));
    EXPECT_TRUE(control.OnMouseMove(CPoint(199, 149)));
    EXPECT_FALSE(control.OnMouseMove(CPoint(200, 120))) << "the right edge is outside";
    EXPECT_FALSE(control.OnMouseMove(CPoint(100, 150))) << "the bottom edge is outside";
    ClearMenuChoices();
    ClearTrackedMenus();
    // A click outside the hot rectangle returns 0 and opens no menu.
    EXPECT_EQ(control.OnClick(CPoint(10, 10)), 0);
    EXPECT_TRUE(GetTrackedMenus().empty());
    QueueMenuChoiceText("North america");
    EXPECT_EQ(control.OnClick(CPoint(50, 120)), 2);
    ASSERT_EQ(GetTrackedMenus().size(), 1u);
    EXPECT_NE(GetTrackedMenus()[0].FindByText("Europe"), nullptr);
    const auto copy = control.Clone();
    // A clone starts without the hot state and rectangle, as if not yet drawn.
    EXPECT_FALSE(copy->m_bHot);
    EXPECT_TRUE(copy->m_rcHot.IsRectEmpty());
}

}  // namespace
