#pragma once
// The start screen's widget: the tiles, the recent files and the demo files side by side.
// Private to the Qt back-end (Qt types).

#include <functional>

#include "platform/RibbonModel.h"

class QWidget;

namespace pux_qt {

/// Builds the start screen; a chosen entry is reported (list, index) once the click's own
/// signal is over, so the report may replace the screen.
QWidget* MakeStartScreen(const SStartScreenModel& screen, std::function<void(int nList, int nIndex)> onChoice,
                         QWidget* pParent);

}  // namespace pux_qt
