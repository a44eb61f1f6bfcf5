#pragma once
// The live state of an open dialog's controls: CDialogControl (text, check,
// selection, items with item data, visibility, enabled, focus) and CDialogModel,
// the controls of one dialog in tab order. Setters tell the model's listener (the
// Qt back-end keeps its widgets in step through it). Owner-drawn controls attach an
// IOwnerDrawControl that paints through CDC and takes mouse and key events.
//
// Program changes (SetWindowText, SetCurSel, SetCheck) never notify the dialog's
// handlers; the dialog's user actions (CDialog::User*) do.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/DialogTemplate.h"
#include "platform/Geometry.h"

class CDC;
class CDialog;
class CDialogModel;

/// Notification codes (the framework's values), sent with the control id.
inline constexpr int BN_CLICKED = 0;
inline constexpr int BN_DOUBLECLICKED = 5;
inline constexpr int EN_SETFOCUS = 0x0100;
inline constexpr int EN_KILLFOCUS = 0x0200;
inline constexpr int EN_CHANGE = 0x0300;
inline constexpr int CBN_SELCHANGE = 1;
inline constexpr int CBN_DBLCLK = 2;
inline constexpr int CBN_SETFOCUS = 3;
inline constexpr int CBN_KILLFOCUS = 4;
inline constexpr int CBN_EDITCHANGE = 5;
inline constexpr int CBN_DROPDOWN = 7;
inline constexpr int CBN_CLOSEUP = 8;
inline constexpr int CBN_SELENDOK = 9;
inline constexpr int LBN_SELCHANGE = 1;
inline constexpr int LBN_DBLCLK = 2;
inline constexpr int STN_CLICKED = 0;

/// List and combo results.
inline constexpr int LB_ERR = -1;
inline constexpr int CB_ERR = -1;

/// ShowWindow commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOW = 5;

/// Check states.
inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;
inline constexpr int BST_INDETERMINATE = 2;

/// Virtual keys used by dialogs.
inline constexpr unsigned VK_BACK = 0x08;
inline constexpr unsigned VK_TAB = 0x09;
inline constexpr unsigned VK_RETURN = 0x0D;
inline constexpr unsigned VK_ESCAPE = 0x1B;
inline constexpr unsigned VK_SPACE = 0x20;
inline constexpr unsigned VK_PRIOR = 0x21;
inline constexpr unsigned VK_NEXT = 0x22;
inline constexpr unsigned VK_END = 0x23;
inline constexpr unsigned VK_HOME = 0x24;
inline constexpr unsigned VK_LEFT = 0x25;
inline constexpr unsigned VK_UP = 0x26;
inline constexpr unsigned VK_RIGHT = 0x27;
inline constexpr unsigned VK_DOWN = 0x28;
inline constexpr unsigned VK_DELETE = 0x2E;
inline constexpr unsigned VK_F1 = 0x70;

/// Modifier and button flags of mouse and key events.
inline constexpr unsigned MK_LBUTTON = 0x0001;
inline constexpr unsigned MK_RBUTTON = 0x0002;
inline constexpr unsigned MK_SHIFT = 0x0004;
inline constexpr unsigned MK_CONTROL = 0x0008;
inline constexpr unsigned MK_ALT = 0x0020;

/// Owner-draw item states.
inline constexpr unsigned ODS_SELECTED = 0x0001;
inline constexpr unsigned ODS_DISABLED = 0x0004;
inline constexpr unsigned ODS_CHECKED = 0x0008;
inline constexpr unsigned ODS_FOCUS = 0x0010;
inline constexpr unsigned ODS_COMBOBOXEDIT = 0x1000;

/// Parts of a control that changed (IDialogModelListener).
inline constexpr unsigned DCC_TEXT = 0x0001;
inline constexpr unsigned DCC_CHECK = 0x0002;
inline constexpr unsigned DCC_SELECTION = 0x0004;
inline constexpr unsigned DCC_ITEMS = 0x0008;
inline constexpr unsigned DCC_VISIBLE = 0x0010;
inline constexpr unsigned DCC_ENABLED = 0x0020;
inline constexpr unsigned DCC_REDRAW = 0x0040;   ///< an owner-drawn control asks to be painted again
inline constexpr unsigned DCC_FOCUS = 0x0080;
inline constexpr unsigned DCC_STYLE = 0x0100;
inline constexpr unsigned DCC_RECT = 0x0200;
inline constexpr unsigned DCC_ADDED = 0x0400;    ///< a control was added after the dialog opened
inline constexpr unsigned DCC_CAPTION = 0x0800;  ///< the dialog's caption (id 0)
inline constexpr unsigned DCC_LAYOUT = 0x1000;   ///< the dialog's layout flags (id 0)
/// The dialog (id 0) is to be painted now, as its controls stand: the program works on in
/// the user-interface thread meanwhile (a progress window).
inline constexpr unsigned DCC_PAINT = 0x2000;

/// Kinds that hold items (combos, lists, owner-drawn lists).
bool IsListControlKind(EControlKind kind);
/// Combo boxes (editable or drop-down lists).
bool IsComboControlKind(EControlKind kind);

/// Number of characters (code points) of a UTF-8 text.
int Utf8Length(const std::string& text);
/// The text cut after at most nChars characters, never inside a character.
std::string Utf8Left(const std::string& text, int nChars);

// --- events of owner-drawn controls ---------------------------------------------------------

enum class EMouseEvent { LButtonDown, LButtonUp, LButtonDblClk, RButtonDown, RButtonUp, MouseMove, MouseWheel };

struct CControlMouseEvent {
    EMouseEvent m_kind = EMouseEvent::LButtonDown;
    CPoint m_point;          ///< in the control's client coordinates
    unsigned m_nFlags = 0;   ///< MK_ flags
    int m_nWheelDelta = 0;   ///< MouseWheel: +120 per notch away from the user
};

enum class EKeyEvent { KeyDown, KeyUp, Char };

struct CControlKeyEvent {
    EKeyEvent m_kind = EKeyEvent::KeyDown;
    unsigned m_nChar = 0;    ///< virtual key (KeyDown/KeyUp) or character code (Char)
    unsigned m_nFlags = 0;   ///< MK_SHIFT, MK_CONTROL, MK_ALT
};

/// One item to draw of an owner-drawn list or combo (item -1: the empty control / the
/// combo's edit part with ODS_COMBOBOXEDIT).
struct CDrawItemStruct {
    int m_nCtlId = 0;
    int m_nItemId = -1;
    unsigned m_nItemState = 0;   ///< ODS_ flags
    CDC* m_pDC = nullptr;
    CRect m_rcItem;
    std::uintptr_t m_nItemData = 0;
};

/// A scroll bar's state: positions nMin..nMax, nPage of them shown at once from nPos.
struct CScrollInfo {
    int m_nMin = 0;
    int m_nMax = 0;
    int m_nPage = 1;
    int m_nPos = 0;
};

/// The behaviour of an owner-drawn control; attached to a control, not owned by it.
/// The presenter paints every control that has one through it (kind OwnerDraw, and any
/// other kind it is attached to, such as flat buttons and help links), and passes it the
/// mouse events over the control. Clicks on buttons, checks, radios and links still come
/// to the dialog as UserClick, so the painter of a button only keeps its pushed look (kind
/// OwnerDraw gets no UserClick from the presenter: its clicks are its mouse events).
class IOwnerDrawControl {
public:
    virtual ~IOwnerDrawControl() = default;
    /// Paints the whole control (kind OwnerDraw, or owner-drawn buttons).
    virtual void OnPaint(CDC& /*dc*/, const CRect& /*client*/) {}
    /// Paints one item of an owner-drawn combo or list.
    virtual void OnDrawItem(CDrawItemStruct& /*item*/) {}
    /// The height of the item's row in pixels; 0 takes the control's item height.
    virtual int OnMeasureItem(int /*item*/) { return 0; }
    /// A mouse event; true when handled.
    virtual bool OnMouse(const CControlMouseEvent& /*event*/) { return false; }
    /// A key event while the control has the focus; true when handled (consumed).
    virtual bool OnKey(const CControlKeyEvent& /*event*/) { return false; }
    /// The right-click / context-menu key at the point (client coordinates); true when handled.
    virtual bool OnContextMenu(const CPoint& /*point*/) { return false; }
    /// The size the control would like for the automatic layout; empty for the default.
    virtual CSize GetPreferredSize() const { return {}; }
    /// The vertical scroll bar the control wants (rows, say): its range, page and position.
    /// False for none; the presenter then gives the control its whole width.
    virtual bool GetVScrollInfo(CScrollInfo& /*info*/) const { return false; }
    /// The user moved the scroll bar to the position.
    virtual void OnVScroll(int /*nPos*/) {}
    /// The horizontal scroll bar the control wants (columns wider than the control): range in
    /// pixels, page and position. False for none.
    virtual bool GetHScrollInfo(CScrollInfo& /*info*/) const { return false; }
    /// The user moved the horizontal scroll bar to the position.
    virtual void OnHScroll(int /*nPos*/) {}
    /// The tooltip at the point (client coordinates); empty for none.
    virtual std::string GetToolTipText(const CPoint& /*point*/) const { return {}; }
};

// --- live controls --------------------------------------------------------------------------

/// One item of a combo or list.
struct CControlItem {
    std::string m_strText;
    std::uintptr_t m_nData = 0;
    bool m_bSelected = false;  ///< multi-selection lists
};

/// One control of an open dialog, in the shape of the framework's control classes.
class CDialogControl {
public:
    CDialogControl(CDialogModel* pModel, const CControlDesc& desc);

    int GetDlgCtrlID() const { return m_nId; }
    EControlKind GetKind() const { return m_kind; }
    const std::string& GetLabel() const { return m_strLabel; }
    void SetLabel(const std::string& label);
    int GetGroup() const { return m_nGroup; }
    unsigned GetStyle() const { return m_nStyle; }
    void ModifyStyle(unsigned remove, unsigned add);
    CDialogModel* GetModel() const { return m_pModel; }

    // window state
    std::string GetWindowText() const { return m_strText; }
    void SetWindowText(const std::string& text);
    bool IsWindowVisible() const { return m_bVisible; }
    void ShowWindow(int nCmd);   ///< SW_HIDE or SW_SHOW
    bool IsWindowEnabled() const { return m_bEnabled; }
    void EnableWindow(bool bEnable = true);
    void SetFocus();
    /// The control's place in the dialog (pixels); the presenter sets it after layout.
    CRect GetWindowRect() const { return m_rect; }
    void MoveWindow(const CRect& rect);
    /// The client rectangle (0, 0, width, height).
    CRect GetClientRect() const { return CRect(0, 0, m_rect.Width(), m_rect.Height()); }
    /// Asks the presenter to paint the control again.
    void Invalidate();

    // edit
    void LimitText(int nChars);       ///< user input is cut at this many characters; 0 no limit
    int GetLimitText() const { return m_nLimitText; }

    // check and radio
    int GetCheck() const { return m_nCheck; }
    void SetCheck(int nCheck);

    // combo and list items
    int GetCount() const { return static_cast<int>(m_items.size()); }
    int AddString(const std::string& text);   ///< index of the new item (sorted with DCS_SORT)
    int InsertString(int nIndex, const std::string& text);  ///< -1 appends
    int DeleteString(int nIndex);             ///< count left, or LB_ERR
    void ResetContent();
    std::string GetItemText(int nIndex) const;  ///< empty for a bad index
    std::string GetLBText(int nIndex) const { return GetItemText(nIndex); }
    bool SetItemText(int nIndex, const std::string& text);
    std::uintptr_t GetItemData(int nIndex) const;   ///< 0 for a bad index
    int SetItemData(int nIndex, std::uintptr_t data);  ///< 0, or LB_ERR for a bad index
    void* GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
    int SetItemDataPtr(int nIndex, void* p) { return SetItemData(nIndex, reinterpret_cast<std::uintptr_t>(p)); }
    int GetCurSel() const { return m_nCurSel; }
    /// Selects the item (-1: none); a drop-down list takes its text. Answers the index or CB_ERR.
    int SetCurSel(int nIndex);
    /// Index of the first item from nStart+1 on (wrapping) whose text equals (case-insensitive), or -1.
    int FindStringExact(int nStart, const std::string& text) const;
    /// Index of the first item whose text begins with the text (case-insensitive), or -1.
    int FindString(int nStart, const std::string& text) const;
    int SelectString(int nStart, const std::string& text);  ///< FindString then SetCurSel
    int FindItemData(std::uintptr_t data) const;            ///< first item with that data, or -1
    // multi-selection lists
    int GetSel(int nIndex) const;   ///< >0 selected, 0 not, LB_ERR bad index
    int SetSel(int nIndex, bool bSelect = true);  ///< -1: all items
    std::vector<int> GetSelItems() const;
    int GetItemHeight() const { return m_nItemHeight; }
    void SetItemHeight(int nHeight);
    /// Combo: the least width of its dropped list (0: as wide as the box).
    int GetDroppedWidth() const { return m_nDroppedWidth; }
    void SetDroppedWidth(int nWidth) { m_nDroppedWidth = nWidth > 0 ? nWidth : 0; }
    const std::vector<CControlItem>& GetItems() const { return m_items; }

    // owner drawing
    void SetOwnerDraw(IOwnerDrawControl* p) { m_pOwnerDraw = p; }
    IOwnerDrawControl* GetOwnerDraw() const { return m_pOwnerDraw; }

    /// Sends a notification from this control to its dialog (owner-drawn controls report
    /// their own selection changes this way).
    void Notify(int nCode);

private:
    void Changed(unsigned what);

    CDialogModel* m_pModel;
    int m_nId;
    EControlKind m_kind;
    std::string m_strLabel;
    int m_nGroup;
    unsigned m_nStyle;
    std::string m_strText;
    bool m_bVisible;
    bool m_bEnabled;
    int m_nCheck = 0;
    int m_nCurSel = -1;
    int m_nLimitText = 0;
    int m_nItemHeight = 16;
    int m_nDroppedWidth = 0;
    std::vector<CControlItem> m_items;
    CRect m_rect;
    IOwnerDrawControl* m_pOwnerDraw = nullptr;
};

/// Told about every change of an open dialog's state (the presenter).
class IDialogModelListener {
public:
    virtual ~IDialogModelListener() = default;
    /// id 0 with DCC_CAPTION, DCC_LAYOUT or DCC_PAINT: the dialog itself.
    virtual void OnControlChanged(int nId, unsigned what) = 0;
};

/// The controls of one open dialog, in tab order, with the caption and focus.
class CDialogModel {
public:
    CDialogModel() = default;
    CDialogModel(const CDialogModel&) = delete;
    CDialogModel& operator=(const CDialogModel&) = delete;

    /// Replaces everything with the template's caption and controls.
    void LoadTemplate(const CDialogTemplate& tmpl);
    /// Adds a control (after the dialog opened too); answers it.
    CDialogControl& AddControl(const CControlDesc& desc);
    /// Inserts a control at that place of the tab order (past the end: appends); answers it.
    CDialogControl& InsertControl(std::size_t nIndex, const CControlDesc& desc);
    /// Place of the control in the tab order, or -1.
    int IndexOf(int nId) const;

    CDialogControl* Find(int nId);
    const CDialogControl* Find(int nId) const;
    std::vector<std::unique_ptr<CDialogControl>>& GetControls() { return m_controls; }
    const std::vector<std::unique_ptr<CDialogControl>>& GetControls() const { return m_controls; }

    const std::string& GetCaption() const { return m_strCaption; }
    void SetCaption(const std::string& text);
    CSize GetSize() const { return m_size; }
    void SetSize(const CSize& size) { m_size = size; }
    bool IsRightToLeft() const { return m_bRightToLeft; }
    void SetRightToLeft(bool b);

    int GetFocusId() const { return m_nFocusId; }
    void SetFocusId(int nId);
    /// Moves the focus as the dialog itself does (a field it goes to, Enter acting as Tab): a
    /// field reached so shows its text selected, so what is typed next replaces it.
    void MoveFocusTo(int nId);
    /// Whether the focused control was reached by MoveFocusTo and its text is still to be
    /// selected; answers once.
    bool TakeTextSelection(int nId);
    /// Whether Tab stops at the control: a visible, enabled control other than a static or a
    /// group box; of a radio group only the checked radio, or the first usable one while none
    /// a user can reach is checked (the group is one stop, the arrow keys choose within it).
    bool IsTabStop(const CDialogControl& control) const;
    /// The next (or previous) tab stop after the focused control in tab order, outside the
    /// focused radio's group; 0 when there is none.
    int GetNextTabId(bool bPrevious = false) const;

    void SetListener(IDialogModelListener* p) { m_pListener = p; }
    IDialogModelListener* GetListener() const { return m_pListener; }
    /// The dialog that notifications go to (set by CDialog).
    void SetOwner(CDialog* p) { m_pOwner = p; }
    CDialog* GetOwner() const { return m_pOwner; }

    void NotifyChanged(int nId, unsigned what);

    /// The radio buttons of the group that holds the control, in tab order: the run of
    /// radio buttons around it, split where a radio has DCS_GROUPSTART. Empty for a control
    /// that is not a radio button.
    std::vector<CDialogControl*> GetRadioGroup(int nId);
    std::vector<const CDialogControl*> RadioGroupOf(int nId) const;
    /// Checks the radio button and unchecks the others of its group.
    void CheckRadioInGroup(CDialogControl& radio);

private:
    std::string m_strCaption;
    CSize m_size;
    bool m_bRightToLeft = false;
    int m_nFocusId = 0;
    int m_nSelectTextId = 0;  ///< the control MoveFocusTo went to, until its text is selected
    std::vector<std::unique_ptr<CDialogControl>> m_controls;
    IDialogModelListener* m_pListener = nullptr;
    CDialog* m_pOwner = nullptr;
};
