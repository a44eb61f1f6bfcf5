#pragma once
// Popup menus of the platform layer as QMenu. Private to the Qt back-end.

#include <string>

#include "platform/DialogModel.h"

class QMenu;
class QWidget;

namespace pux_qt {

/// Fills the QMenu with the entries (submenus included); each choosable action carries its
/// command id as data.
void FillQMenu(QMenu& menu, const CMenuModel& model);
/// Shows the menu at the global point and answers the chosen command id, 0 when dismissed.
int RunPopupMenu(const CMenuModel& model, const CPoint& screenPoint, QWidget* pOwner);

/// What a markup row shows: its text, colours, weight, size and picture.
struct MenuMarkupRow {
    std::string strText;
    std::string strBackground;   ///< "#rrggbb" or empty
    std::string strForeground;
    bool bBold = false;
    int nFontSize = 0;           ///< pixels; 0 the menu's
    std::string strPicture;      ///< picture file, empty for none
};
/// Reads the kit's markup of a menu header row (TextBlock / StackPanel / Image elements);
/// text that is not well-formed markup shows as written.
MenuMarkupRow ParseMenuMarkup(const std::string& markup);

}  // namespace pux_qt
