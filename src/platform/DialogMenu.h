#pragma once
// Popup menus as data: entries with command ids, separators, checks, icons and
// submenus, shown by the presenter. Headless, queued choices answer them and every
// tracked menu is recorded, so tests can check what a menu offered.

#include <memory>
#include <string>
#include <vector>

#include "platform/Geometry.h"

class CWnd;

struct CMenuModel;

/// One entry of a popup menu.
struct CMenuEntry {
    int m_nId = 0;                 ///< command id answered when chosen; 0 for separators
    std::string m_strText;         ///< shown as given (translated by the caller); markup rows hold markup
    bool m_bSeparator = false;
    bool m_bEnabled = true;
    bool m_bChecked = false;
    bool m_bMarkup = false;        ///< a row showing markup text, not choosable
    bool m_bBeginGroup = false;    ///< a group line above the entry
    bool m_bNewColumn = false;     ///< the entry starts a new column
    std::string m_strIcon;         ///< picture file path, empty for none
    std::shared_ptr<CMenuModel> m_pSubmenu;  ///< entries of a submenu
};

/// A popup menu: entries in order.
struct CMenuModel {
    std::vector<CMenuEntry> m_entries;

    CMenuEntry& Append(int nId, const std::string& text);
    CMenuEntry& AppendSeparator();
    /// Adds a submenu entry and answers the submenu.
    CMenuModel& AppendSubmenu(const std::string& text);
    /// The entry with that command id, in submenus too; null when none.
    const CMenuEntry* FindById(int nId) const;
    CMenuEntry* FindById(int nId);
    /// The first choosable entry whose text equals the text (submenus too); null when none.
    const CMenuEntry* FindByText(const std::string& text) const;
};

/// Shows the menu at the screen point and answers the chosen command id, 0 when dismissed.
/// Headless: the next queued menu choice (QueueMenuChoice), else 0; a queued id that the
/// menu does not hold as an enabled entry answers 0.
int TrackPopupMenu(const CMenuModel& menu, const CPoint& screenPoint, CWnd* pOwner = nullptr);

/// Queues the command id that the next headless popup menu answers.
void QueueMenuChoice(int nCommandId);
/// Queues the text of the entry that the next headless popup menu answers.
void QueueMenuChoiceText(const std::string& text);
void ClearMenuChoices();
/// The menus tracked so far, oldest first (at most the last 100).
std::vector<CMenuModel> GetTrackedMenus();
void ClearTrackedMenus();
