#pragma once
// The nine-place position picker of the print dialogs (card parts, design objects, report
// cells, grid headers): one size for all, set up over an owner-drawn control of the dialog.

#include <functional>
#include <memory>

#include "platform/Geometry.h"

class CMLDialog;
class CPositionCtrl;

/// The size of a position picker: three cells of 20 x 14 and the closing line.
inline const CRect kPrintPositionRect(0, 0, 61, 43);

/// Puts a picker on the dialog's owner-drawn control with the position (clamped to 0..8);
/// fnChanged runs after each click. The dialog keeps the picker while it is open.
std::unique_ptr<CPositionCtrl> CreatePrintPositionPicker(CMLDialog& dialog, int nId, int nPosition,
                                                         std::function<void()> fnChanged = {});
