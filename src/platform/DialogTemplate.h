#pragma once
// Dialog templates: the static description of a dialog (caption and controls in
// tab order), registered by number. DoModal of a dialog whose template number is
// not registered answers -1. The registry is locked, so tests and batch runs may
// fill it from any thread.

#include <string>
#include <utility>
#include <vector>

#include "platform/Geometry.h"

enum class EControlKind {
    Static,        ///< a text label
    Edit,          ///< a text field
    Button,        ///< a push button
    Check,         ///< a check box
    Radio,         ///< a radio button (one of its group)
    ComboBox,      ///< a combo box with an editable text
    DropDownList,  ///< a combo box whose text is always one of its items
    ListBox,       ///< a list of items
    GroupBox,      ///< a frame with a caption around other controls
    OwnerDraw,     ///< drawn by its IOwnerDrawControl (lists, grids, pictures, calendars)
    Link,          ///< a clickable text (help links); the click opens the link text
};

/// Style flags of a control (any combination).
inline constexpr unsigned DCS_DEFAULT = 0x0001;       ///< the default push button (Enter)
inline constexpr unsigned DCS_MULTILINE = 0x0002;     ///< edit: several lines
inline constexpr unsigned DCS_PASSWORD = 0x0004;      ///< edit: hidden text
inline constexpr unsigned DCS_READONLY = 0x0008;      ///< edit: not editable by the user
inline constexpr unsigned DCS_NUMBER = 0x0010;        ///< edit: digits only
inline constexpr unsigned DCS_MULTISELECT = 0x0020;   ///< list box: several items selectable
inline constexpr unsigned DCS_SORT = 0x0040;          ///< combo / list: items kept sorted by text
inline constexpr unsigned DCS_OWNERDRAWITEMS = 0x0080;///< combo / list: items drawn by the IOwnerDrawControl
inline constexpr unsigned DCS_GROUPSTART = 0x0100;    ///< first control of a radio group / tab group
inline constexpr unsigned DCS_MANUAL = 0x0200;        ///< check / radio: a click leaves the state to the handler
inline constexpr unsigned DCS_TRISTATE = 0x0400;      ///< check: three states
inline constexpr unsigned DCS_RIGHTALIGN = 0x0800;    ///< text aligned right
inline constexpr unsigned DCS_CENTER = 0x1000;        ///< text centred
inline constexpr unsigned DCS_PUSHLIKE = 0x2000;      ///< check / radio shown as a push button
inline constexpr unsigned DCS_HIDDEN = 0x4000;        ///< desc only: starts hidden
inline constexpr unsigned DCS_DISABLED = 0x8000;      ///< desc only: starts disabled
inline constexpr unsigned DCS_NOTRANSLATE = 0x10000;  ///< the dialog base leaves the text as written
/// Layout: beside the control before it in the table, in the same row (a field's unit, the
/// second field of a range, a group's copy button, a row of a grid of fields).
inline constexpr unsigned DCS_SAMEROW = 0x20000;
/// Layout: a text that starts in the field column rather than across the row (the column
/// headings above a grid of fields).
inline constexpr unsigned DCS_FIELDCOLUMN = 0x40000;
/// Layout: a control outside frames that starts a further column of the dialog, to the right
/// of the controls before it (a second list beside the first).
inline constexpr unsigned DCS_NEWCOLUMN = 0x80000;
/// Static: the text as a heading, bold and a little larger (a list's record name over it).
inline constexpr unsigned DCS_HEADING = 0x100000;
/// List box: an item wider than the list is cut with an ellipsis, its whole text the item's
/// tooltip; the list never scrolls sideways.
inline constexpr unsigned DCS_ELIDEITEMS = 0x200000;

/// One control of a dialog template: `{1002, EControlKind::Edit, "", "#1136"}`.
struct CControlDesc {
    CControlDesc() = default;
    CControlDesc(int nId, EControlKind kind, std::string text = {}, std::string label = {}, int nGroup = 0,
                 unsigned nStyle = 0, std::vector<std::string> items = {}, CRect rect = {})
        : m_nId(nId), m_kind(kind), m_strText(std::move(text)), m_strLabel(std::move(label)), m_nGroup(nGroup),
          m_nStyle(nStyle), m_items(std::move(items)), m_rect(rect) {}

    int m_nId = 0;                      ///< control id; -1 for statics that are never addressed
    EControlKind m_kind = EControlKind::Static;
    std::string m_strText;              ///< initial text or text id ("#1234")
    std::string m_strLabel;             ///< a label shown before the control by the automatic layout
    int m_nGroup = 0;                   ///< id of the GroupBox that holds it (0: none)
    unsigned m_nStyle = 0;              ///< DCS_ flags
    std::vector<std::string> m_items;   ///< initial items of combos and lists
    CRect m_rect;                       ///< place in the dialog (pixels); empty: automatic layout
};

/// A dialog template: caption and controls in tab order.
struct CDialogTemplate {
    int m_nId = 0;                      ///< template number
    std::string m_strCaption;           ///< caption text or text id
    std::vector<CControlDesc> m_controls;
    CSize m_size;                       ///< client size in pixels; empty: automatic layout
};

/// Adds or replaces a template under its number.
void RegisterDialogTemplate(const CDialogTemplate& tmpl);
/// The template of that number, or null.
const CDialogTemplate* FindDialogTemplate(int nId);
/// Removes the template of that number (tests).
void UnregisterDialogTemplate(int nId);
