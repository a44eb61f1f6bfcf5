// The slider's line of value names: each name under its tick and inside the control, the
// channel above them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/CRecordingDC.h"
#include "ui/CSliderCtrlEx.h"

namespace {

TEST(SliderCtrlEx, ValueNamesStandUnderTheirTicksInsideTheControl) {
    CSliderCtrlEx slider;
    slider.SetRange(1, 3);
    EXPECT_EQ(slider.GetPreferredSize().cy, 26);
    slider.m_valueLabels = {"Normal", "Large", "Huge"};
    EXPECT_EQ(slider.GetPreferredSize().cy, 26 + CSliderCtrlEx::kLabelLineHeight);

    const CRect client(0, 0, 240, 26 + CSliderCtrlEx::kLabelLineHeight);
    CRecordingDC dc;
    slider.OnPaint(dc, client);
    const std::vector<const DrawEntry*> texts = dc.GetEntries(DrawKind::DrawText);
    ASSERT_EQ(texts.size(), 3u);
    const int nLine = client.bottom - CSliderCtrlEx::kLabelLineHeight;
    for (const DrawEntry* e : texts) {
        EXPECT_EQ(e->rect.top, nLine) << e->text;
        EXPECT_EQ(e->rect.bottom, client.bottom) << e->text;
        ASSERT_EQ(e->lines.size(), 1u) << e->text;
        // Every name lies inside the control.
        EXPECT_GE(e->lines[0].rect.left, client.left) << e->text;
        EXPECT_LE(e->lines[0].rect.right, client.right) << e->text;
    }
    // The first starts near the left, the last ends near the right, both clear of the
    // control's edges; the middle one is centred on its tick.
    EXPECT_EQ(texts[0]->text, "Normal");
    EXPECT_EQ(texts[0]->lines[0].rect.left, client.left + CSliderCtrlEx::kLabelMargin);
    EXPECT_EQ(texts[2]->text, "Huge");
    EXPECT_EQ(texts[2]->lines[0].rect.right, client.right - CSliderCtrlEx::kLabelMargin);
    const int nMiddle = slider.ValueToPixel(2, client.Width());
    EXPECT_LE(std::abs((texts[1]->lines[0].rect.left + texts[1]->lines[0].rect.right) / 2 - nMiddle), 1);

    // The channel, its ticks and the thumb stay above the names.
    for (const DrawEntry* e : dc.GetEntries(DrawKind::FillSolidRect))
        if (e->rect.top < nLine) {
            EXPECT_LE(e->rect.bottom, nLine) << e->rect.top;
        }
}

}  // namespace
