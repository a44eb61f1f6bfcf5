/*
 * Plain integer arithmetic on zoom percentages, with no state kept between calls.
 */
#include "ui/ZoomControl.h"

#include <algorithm>

#include "platform/RibbonModel.h"
#include "platform/Translate.h"

int ApplyZoomScroll(int nCode, int nZoom, int nSliderPosition) {
    // Line steps snap to tens first: from 87 up gives 70 and down gives 90, while page steps give
    // 77 and 97.
    const int nTens = nZoom - nZoom % 10;
    switch (nCode) {
        case ZoomLineUp: return std::max(0, nTens - 10);
        case ZoomLineDown: return std::min(400, nTens + 10);
        case ZoomPageUp: return std::max(0, nZoom - 10);
        case ZoomPageDown: return std::min(400, nZoom + 10);
        case ZoomThumbTrack: return nSliderPosition;
        case ZoomTop: return 0;
        case ZoomBottom: return 400;
        default: return nZoom;
    }
}

int ZoomSliderPosition(int nZoom) { return nZoom >= 401 ? 400 : nZoom; }

std::string ZoomPaneText(int nZoom) {
    if (nZoom == -1) return TranslateText("#3510");
    return std::to_string(std::min(nZoom, 400)) + "%";
}

int ZoomKeyStep(int nZoom, bool bIn) {
    const int nFrom = nZoom < 0 ? 100 : nZoom;
    if (!bIn) return std::max(nFrom * 2 / 3, 1);
    const int nTo = nFrom * 3 / 2;
    // Integer division leaves 1 at 1 (3 / 2), so one is added to keep zooming in from stalling.
    return std::min(nTo == nFrom ? nFrom + 1 : nTo, 3000);
}
