#pragma once
// CPopupMenu: the program's one context menu. The caller builds it on the stack,
// adds entries that carry a value and a data object, tracks it once and reads back
// the chosen entry, so that no command id has to be registered anywhere.
//
// Entries get automatic command ids 3000, 3001, ... per menu tree (the root's
// counter). Besides plain entries a menu holds submenus, group breaks (a pending
// break that the next plain or markup entry of that menu takes), markup rows
// (headers) and icons by skin name. A menu lays its controls out in columns of
// m_nItemsPerColumn: the control after each full column starts a new one.
//
// m_menu is the plain menu that callers may fill with their own command ids;
// its entries are shown after the item controls, and choosing one makes Track
// answer null (the caller reads the id itself through TrackPopupMenu).
//
// Tracking builds a CMenuModel and hands it to the platform's TrackPopupMenu (the
// presenter, or the scripted answers headless).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/CFastObList.h"
#include "platform/CObject.h"
#include "platform/DialogModel.h"

class CPopupMenu;

/// The wrap-row flag of a control: it starts a new column.
inline constexpr unsigned kPopupControlWrapRow = 0x80;

enum class EPopupControlKind { Button, Markup, Popup };

/// One control a menu shows (the kit control of an item).
struct CPopupMenuControl {
    EPopupControlKind m_kind = EPopupControlKind::Button;
    int m_nId = 0;                    ///< command id; 0 for a popup control
    std::string m_strCaption;
    unsigned m_nFlags = 0;            ///< kPopupControlWrapRow
    bool m_bBeginGroup = false;       ///< a group line above the control
    bool m_bEnabled = true;
    bool m_bChecked = false;
    CPopupMenu* m_pSubmenu = nullptr; ///< Popup: the child menu (owned by its item)
};

/// One entry of a popup menu tree; the root menu owns every item of the tree.
class CPopupMenuItem : public CObject {
    DECLARE_DYNAMIC(CPopupMenuItem)
public:
    ~CPopupMenuItem() override;
    CPopupMenuItem(const CPopupMenuItem&) = delete;
    CPopupMenuItem& operator=(const CPopupMenuItem&) = delete;

    CPopupMenu* m_pMenu = nullptr;          ///< the menu the entry was added to
    int m_nId = 0;                          ///< command id; 0 for group breaks and submenu entries
    CPopupMenuControl* m_pControl = nullptr;///< null for group breaks and unknown control kinds
    int m_nValue = 0;                       ///< the caller's value
    CObject* m_pData = nullptr;             ///< the caller's data object (not owned)
    CPopupMenu* m_pSubmenu = nullptr;       ///< the child menu of a submenu entry (owned)
    int m_nExtra1 = -1;                     ///< free for the caller
    int m_nExtra2 = -1;
    int m_nExtra3 = -1;

    /// Gives the entry's command id the skin icon of that name (empty: none).
    void SetIcon(const std::string& iconName);
    /// Enables or disables the entry (its control and its id in the menu's m_menu).
    void Enable(bool bEnable);
    /// Shows or removes a tick before the entry.
    void Check(bool bCheck);

private:
    friend class CPopupMenu;
    CPopupMenuItem() = default;
};

class CPopupMenu : public CWnd {
    DECLARE_DYNAMIC(CPopupMenu)
public:
    static constexpr int kFirstAutoId = 3000;
    /// Value of markup rows (AddMarkupText).
    static constexpr int kMarkupValue = 99999;

    CPopupMenu();
    ~CPopupMenu() override;
    CPopupMenu(const CPopupMenu&) = delete;
    CPopupMenu& operator=(const CPopupMenu&) = delete;

    CMenuModel m_menu;                   ///< entries the caller adds with its own ids
    CFastDObList m_items;                ///< every item of the tree (the root's list only)
    CPopupMenu* m_pRoot;                 ///< the tree's root (this menu for a root)
    CPopupMenuItem* m_pOwnerItem = nullptr;  ///< for a submenu: the parent's item that opens it
    CPopupMenuControl* m_pPopupControl = nullptr;  ///< for a submenu: its popup control in the parent
    int m_nNextId = kFirstAutoId;        ///< next automatic id (the root's counter is used)
    int m_nItemsPerColumn = 20;
    bool m_bBeginGroup = false;          ///< a pending group break

    /// The general adder: a "button" or "markup" entry, or with bPopup a group break
    /// (value 0) or a submenu (other values). The caption is translated.
    CPopupMenuItem* AddItem(int nValue, const std::string& caption, CObject* pData, bool bPopup,
                            const std::string& controlKind);
    /// A plain entry for a well-known command value: caption and icon from the command
    /// table, else from the data record; the caller's caption wins when not empty.
    CPopupMenuItem* AddCommand(int nValue, const std::string& caption = {}, CObject* pData = nullptr);
    /// A plain entry whose command id and value are the id; the text is shown as given.
    /// Null text: nothing is added, null is answered.
    CPopupMenuItem* AddItemWithId(int nId, const char* text);
    /// The same with the text of a string resource (translated).
    CPopupMenuItem* AddItemWithId(int nId, int nStringResource);
    /// Adds a submenu entry and answers the child menu to fill.
    CPopupMenu* AddSubmenu(const std::string& caption);
    /// The next plain or markup entry of this menu starts a new group.
    void AddSeparator();
    /// A row that shows the markup text (not choosable).
    CPopupMenuItem* AddMarkupText(const std::string& markup);
    /// A bold header row on the background colour ("#e3efff").
    CPopupMenuItem* AddHeader(const std::string& text, const std::string& backgroundColour);
    /// A header row with an optional picture at its left.
    CPopupMenuItem* AddPictureHeader(const std::string& text, const std::string& backgroundColour,
                                     const std::string& picturePath, const std::string& fontColour);

    /// Gives the command id a skin icon by name; an empty name removes it.
    void SetItemIcon(int nId, const std::string& iconName);
    /// Gives the id the icon only when it has none.
    void SetItemIconIfMissing(const std::string& iconName, int nId);
    /// The icon name of a command id in this tree, empty when none.
    std::string GetItemIcon(int nId) const;

    /// Removes the entry (its control, its id in m_menu, a submenu with its entries) and deletes it.
    void RemoveItem(CPopupMenuItem* pItem);

    /// Shows the menu at the screen point; the chosen item, or null when the menu was
    /// dismissed or an entry of m_menu was chosen.
    CPopupMenuItem* Track(CWnd* pOwner, int x, int y);

    /// The menu as the platform shows it (controls, then m_menu's entries).
    CMenuModel BuildMenuModel() const;
    /// This menu's own controls in order.
    const std::vector<std::unique_ptr<CPopupMenuControl>>& GetControls() const { return m_controls; }
    CWnd* GetOwnerWindow() const { return m_pOwnerWnd; }

private:
    CPopupMenuItem* CreateItem(const std::string& caption, int nId, bool bPopup, const std::string& controlKind,
                               CPopupMenu* pChild);
    CPopupMenu* MakeSubmenu(const std::string& caption, int nValue);
    void AppendControlsTo(CMenuModel& model) const;
    bool RemoveControl(const CPopupMenuControl* pControl);

    std::vector<std::unique_ptr<CPopupMenuControl>> m_controls;
    std::map<int, std::string> m_icons;  ///< command id -> skin icon name (the root's map is used)
    CWnd* m_pOwnerWnd = nullptr;
};

/// A value prepared for a markup template: "&" becomes "-" (no accelerator mark) and
/// "<", ">", "'" and '"' become entities, so that no text can change the markup.
std::string EscapeMenuMarkupValue(const std::string& value);
/// Fills a markup template in one pass: each placeholder (as "{a}") is replaced by its
/// escaped value; text that a value brings in is never searched for placeholders.
std::string FillMenuMarkupTemplate(const std::string& tmpl,
                                   const std::vector<std::pair<std::string, std::string>>& values);
/// A record's display text in form 2: for a teacher, class, subject or room "(short) name",
/// for others the name.
std::string GetMenuRecordCaption(const CObject* pRecord);
