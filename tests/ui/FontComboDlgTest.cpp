/*
 * Runs the font dialog inside its own DoModal: the Queue calls only store steps, which run in the
 * order queued once DoModal starts, so each check sees what the step before it left. Slider,
 * percent text and m_dRatio show one value, and a change to the slider or the text must reach the
 * others.
 */
#include <gtest/gtest.h>

#include "DialogKitFixture.h"
#include "ui/CFontComboDlg.h"

namespace {

using FontComboDlgTest = DialogKitTest;

TEST_F(FontComboDlgTest, SliderAndPercentFollowEachOther) {
    CFontComboDlg dlg;
    dlg.m_dRatio = 0.1;
    int nApplied = 0;
    dlg.m_fnApply = [&](const CFontComboDlg&) { ++nApplied; };
    QueueCall([&](CDialog& d) {
        auto& f = static_cast<CFontComboDlg&>(d);
        EXPECT_EQ(d.GetDlgItemText(IDC_FONT_COMBO_PERCENT), "10");
        EXPECT_FALSE(d.GetDlgItem(IDC_FONT_COMBO_VERTICAL)->IsWindowVisible());
        // Slider positions are hundredths of a percent: 2500 is the ratio 0.25, and 12.5 typed
        // below gives 1250.
        f.OnSliderScroll(kFontComboThumbTrack, 2500);
        EXPECT_DOUBLE_EQ(f.m_dRatio, 0.25);
        EXPECT_EQ(d.GetDlgItemText(IDC_FONT_COMBO_PERCENT), "25");
        // One step left goes to the start; one step right adds one.
        f.OnSliderScroll(kFontComboLineLeft, 0);
        EXPECT_EQ(f.m_slider.GetPos(), 0);
        EXPECT_DOUBLE_EQ(f.m_dRatio, 0.0);
        f.OnSliderScroll(kFontComboLineRight, 0);
        EXPECT_EQ(f.m_slider.GetPos(), 1);
        f.OnSliderScroll(kFontComboRight, 0);
        EXPECT_EQ(d.GetDlgItemText(IDC_FONT_COMBO_PERCENT), "100");
    });
    // 150 is refused with the message and keeps the ratio; 12.5 is taken.
    QueueSetText(IDC_FONT_COMBO_PERCENT, "150");
    QueueCall([&](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_FONT_COMBO_MESSAGE), "Please input number from 0-100");
        EXPECT_DOUBLE_EQ(static_cast<CFontComboDlg&>(d).m_dRatio, 1.0);
    });
    QueueSetText(IDC_FONT_COMBO_PERCENT, "12.5");
    QueueCall([&](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_FONT_COMBO_MESSAGE), "");
        EXPECT_EQ(static_cast<CFontComboDlg&>(d).m_slider.GetPos(), 1250);
    });
    QueueClick(IDC_FONT_COMBO_BOLD);
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_DOUBLE_EQ(dlg.m_dRatio, 0.125);
    EXPECT_TRUE(dlg.m_bBold);
    // A single call at IDOK would leave the count at 1, so this shows that changes reach m_fnApply
    // while the dialog is open.
    EXPECT_GT(nApplied, 3);
    EXPECT_EQ(CFontComboDlg::FormatPercent(0.333), "33.3");
}

}  // namespace
