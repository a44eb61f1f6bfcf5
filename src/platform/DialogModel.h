#pragma once
// The dialog runtime: dialogs whose controls are addressed by id, in the shape of
// the framework's dialog classes, with the control state kept here rather than in
// windows. A dialog is built from a template (caption and controls in order),
// runs modally through an installable presenter and ends with a result code.
//
// - CControlDesc / CDialogTemplate: the static description of a dialog. Templates
//   are registered by number (RegisterDialogTemplate); DoModal of a dialog whose
//   template number is not registered answers -1.
// - CDialogControl: one control's live state (text, check, selection, items with
//   item data, visibility, enabled, focus); its setters tell the model's listener
//   (the Qt back-end keeps its widgets in step through it).
// - CDialog: the dialog object that derived dialogs extend (OnInitDialog,
//   DoDataExchange, OnOK, OnCancel, command handlers by control id and
//   notification code, messages by number, EndDialog).
// - IDialogPresenter: runs a modal dialog (and popup menus and task dialogs). The
//   Qt back-end shows real windows. Without one, the scripted runner plays queued
//   actions (set text of 1002, press 1, choose an item, ...) against the dialog;
//   when the script runs out before the dialog ended, the dialog is cancelled.
// - Owner-drawn controls attach an IOwnerDrawControl: it paints through CDC and
//   takes mouse and key events.
//
// Dialogs run on the user-interface thread; the registries and queues are locked so
// that tests and batch runs may fill them from anywhere.
//
// Program changes (SetWindowText, SetCurSel, SetCheck) never notify the dialog's
// handlers; user actions (User* members, which both the presenter and the scripted
// runner use) change the state and then notify, as the framework's controls do.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/CObject.h"
#include "platform/Geometry.h"
#include "platform/MessageBox.h"

class CDC;
class CDialog;
class CDialogModel;

// --- control kinds, styles, notification codes ----------------------------------------------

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
};

// --- templates --------------------------------------------------------------------------------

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
    std::vector<CControlItem> m_items;
    CRect m_rect;
    IOwnerDrawControl* m_pOwnerDraw = nullptr;
};

/// Told about every change of an open dialog's state (the presenter).
class IDialogModelListener {
public:
    virtual ~IDialogModelListener() = default;
    /// id 0 with DCC_CAPTION or DCC_LAYOUT: the dialog itself.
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
    /// The next (or previous) visible, enabled control after the focused one in tab order,
    /// skipping statics and group boxes; 0 when there is none.
    int GetNextTabId(bool bPrevious = false) const;

    void SetListener(IDialogModelListener* p) { m_pListener = p; }
    IDialogModelListener* GetListener() const { return m_pListener; }
    /// The dialog that notifications go to (set by CDialog).
    void SetOwner(CDialog* p) { m_pOwner = p; }
    CDialog* GetOwner() const { return m_pOwner; }

    void NotifyChanged(int nId, unsigned what);

private:
    std::string m_strCaption;
    CSize m_size;
    bool m_bRightToLeft = false;
    int m_nFocusId = 0;
    std::vector<std::unique_ptr<CDialogControl>> m_controls;
    IDialogModelListener* m_pListener = nullptr;
    CDialog* m_pOwner = nullptr;
};

// --- windows and dialogs ----------------------------------------------------------------------

/// The base of windows that own dialogs and menus (frames, views, dialogs).
class CWnd : public CObject {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd() = default;
    ~CWnd() override = default;
};

/// Data exchange between a dialog's members and its controls (DoDataExchange).
class CDataExchange {
public:
    CDataExchange(CDialog* pDlg, bool bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlg) {}
    /// Marks the exchange failed (the focus goes to the last prepared control) and stops it.
    [[noreturn]] void Fail();
    /// Names the control the next checks are about.
    void PrepareCtrl(int nId) { m_nIdLastControl = nId; }

    bool m_bSaveAndValidate;   ///< true: controls -> members
    CDialog* m_pDlgWnd;
    int m_nIdLastControl = 0;
};

void DDX_Text(CDataExchange* pDX, int nId, std::string& value);
/// Integers: a text that is not a whole number shows a message and fails the exchange.
void DDX_Text(CDataExchange* pDX, int nId, int& value);
void DDX_Text(CDataExchange* pDX, int nId, double& value);
void DDX_Check(CDataExchange* pDX, int nId, int& value);
void DDX_Check(CDataExchange* pDX, int nId, bool& value);
/// Radio group starting at nId: index of the checked radio (-1 none).
void DDX_Radio(CDataExchange* pDX, int nId, int& value);
void DDX_CBIndex(CDataExchange* pDX, int nId, int& index);
void DDX_LBIndex(CDataExchange* pDX, int nId, int& index);
void DDX_CBString(CDataExchange* pDX, int nId, std::string& value);
/// Loading limits the edit of the last exchanged control; saving fails when the text is longer.
void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int nChars);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int nMin, int nMax);

/// Number of characters (code points) of a UTF-8 text.
int Utf8Length(const std::string& text);
/// The text cut after at most nChars characters, never inside a character.
std::string Utf8Left(const std::string& text, int nChars);

/// A dialog: a template number, its controls, its handlers and its modal run.
class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    explicit CDialog(int nTemplateId = 0, CWnd* pParent = nullptr);
    ~CDialog() override;

    /// Opens the dialog on its registered template, runs it through the presenter (or the
    /// scripted runner) and answers the EndDialog code; -1 when the template is missing or
    /// an exception left the run.
    virtual int DoModal();
    /// Opens the dialog modeless (the presenter shows it); false when the template is missing.
    virtual bool Create();
    /// Closes a modeless dialog.
    virtual void DestroyWindow();

    virtual bool OnInitDialog();      ///< the base runs UpdateData(false); answers true
    virtual void DoDataExchange(CDataExchange* /*pDX*/) {}
    virtual void OnOK();              ///< UpdateData(true), then EndDialog(IDOK)
    virtual void OnCancel();          ///< EndDialog(IDCANCEL)
    /// A command from a control: the registered handler, else IDOK/IDCANCEL clicks go to
    /// OnOK/OnCancel. True when something handled it.
    virtual bool OnCommand(int nId, int nCode);
    /// A key before the focused control sees it; true when consumed (the base consumes nothing).
    virtual bool PreTranslateKey(const CControlKeyEvent& event);
    /// A program message (SendMessage); the registered handler's answer, else 0.
    virtual std::intptr_t OnMessage(unsigned nMsg, std::uintptr_t wParam, std::intptr_t lParam);

    bool UpdateData(bool bSaveAndValidate = true);
    void EndDialog(int nResult);
    bool IsEnded() const { return m_bEnded; }
    int GetModalResult() const { return m_nModalResult; }
    bool IsOpen() const { return m_bOpen; }
    int GetTemplateId() const { return m_nTemplateId; }
    CWnd* GetParent() const { return m_pParent; }

    // handlers (register in the constructor); of several that match, the one registered
    // last runs, so a derived dialog's handler replaces its base's
    void OnCommandHandler(int nId, int nCode, std::function<void()> fn);
    void OnCommandRangeHandler(int nFirst, int nLast, int nCode, std::function<void(int)> fn);
    void OnMessageHandler(unsigned nMsg, std::function<std::intptr_t(std::uintptr_t, std::intptr_t)> fn);
    std::intptr_t SendMessage(unsigned nMsg, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);
    /// Queued and delivered after the current user action (PumpPostedMessages).
    void PostMessage(unsigned nMsg, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);
    void PumpPostedMessages();

    // controls
    CDialogModel& GetModel() { return m_model; }
    const CDialogModel& GetModel() const { return m_model; }
    CDialogControl* GetDlgItem(int nId) { return m_model.Find(nId); }
    const CDialogControl* GetDlgItem(int nId) const { return m_model.Find(nId); }
    std::string GetDlgItemText(int nId) const;
    void SetDlgItemText(int nId, const std::string& text);
    void CheckDlgButton(int nId, int nCheck);
    int IsDlgButtonChecked(int nId) const;
    void CheckRadioButton(int nFirst, int nLast, int nCheck);
    int GetCheckedRadioButton(int nFirst, int nLast) const;  ///< 0 when none
    std::string GetWindowText() const { return m_model.GetCaption(); }
    void SetWindowText(const std::string& text) { m_model.SetCaption(text); }
    void GotoDlgCtrl(int nId) { m_model.SetFocusId(nId); }
    /// Moves the focus to the next (or previous) control in tab order.
    void NextDlgCtrl(bool bPrevious = false);
    /// Attaches an owner-drawn behaviour to a control; false when the control is missing.
    bool SubclassDlgItem(int nId, IOwnerDrawControl* p);

    // user actions: what the presenter and the scripted runner do (state change, then notify)
    /// Each answers false when the action could not happen (no such control, hidden,
    /// disabled, read-only, wrong kind, bad index): a user could not have done it.
    /// Types a text: cut at the control's limit, EN_CHANGE (CBN_EDITCHANGE for combos).
    bool UserSetText(int nId, const std::string& text);
    /// Clicks: buttons send BN_CLICKED; check boxes toggle and radios check themselves
    /// (unchecking their group) first; links open their text. Disabled or hidden: nothing.
    bool UserClick(int nId);
    /// Sets a check box's state and sends BN_CLICKED.
    bool UserCheck(int nId, int nCheck);
    /// Selects an item of a combo or list (its text for drop-down lists), sends *_SELCHANGE.
    bool UserSelect(int nId, int nIndex);
    /// Double-clicks an item of a list or combo (selects it, then LBN_DBLCLK).
    bool UserDoubleClick(int nId, int nIndex);
    /// A key: PreTranslateKey, then the focused owner-drawn control, then the dialog keys
    /// (Enter: the default button or IDOK; Esc: IDCANCEL; Tab: next control).
    bool UserKey(const CControlKeyEvent& event);
    /// A mouse event on an owner-drawn control.
    bool UserMouse(int nId, const CControlMouseEvent& event);
    /// Moves the focus to the control: EN_KILLFOCUS/CBN_KILLFOCUS to the one that had it,
    /// EN_SETFOCUS/CBN_SETFOCUS to the new one.
    bool UserFocus(int nId);
    /// The close box: as Esc.
    void UserClose();
    /// Paints an owner-drawn control into the DC (rect: the client rectangle).
    void PaintControl(int nId, CDC& dc);

protected:
    /// Loads the template into the model; false when it is missing. A dialog without a
    /// registered template may override it to build its controls in code.
    virtual bool LoadTemplate();
    int m_nTemplateId;
    CWnd* m_pParent;

private:
    struct CommandHandler {
        int nFirst, nLast, nCode;
        std::function<void(int)> fn;
    };
    struct PostedMessage {
        unsigned nMsg;
        std::uintptr_t wParam;
        std::intptr_t lParam;
    };
    bool Open();

    CDialogModel m_model;
    std::vector<CommandHandler> m_commandHandlers;
    std::vector<std::pair<unsigned, std::function<std::intptr_t(std::uintptr_t, std::intptr_t)>>> m_messageHandlers;
    std::vector<PostedMessage> m_posted;
    bool m_bEnded = false;
    bool m_bOpen = false;
    int m_nModalResult = -1;
};

// --- popup menus as data ---------------------------------------------------------------------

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

// --- task dialogs (the message box of the program) --------------------------------------------

/// A task dialog as data: the presenter shows it, the headless path answers it.
struct CTaskDialogData {
    std::string m_strWindowTitle;
    std::string m_strMainInstruction;          ///< empty: none
    std::string m_strContent;                  ///< may hold <A HREF="...">text</A> links
    std::vector<std::pair<int, std::string>> m_buttons;  ///< (id, text) in order
    bool m_bCommandLinks = false;              ///< buttons shown as command links with icons
    bool m_bAllowCancel = true;                ///< Esc and the close box answer IDCANCEL
    bool m_bEnableHyperlinks = true;
    std::string m_strVerificationText;         ///< empty: no check box
    bool m_bVerificationChecked = false;       ///< in: initial state; out: state at the end
    int m_nIcon = MB_ICONINFORMATION;          ///< MB_ICON* value
    /// Called when a link of the content is clicked; the box stays open.
    std::function<void(const std::string&)> m_onHyperlink;
};

/// Shows the task dialog and answers the id of the button that ended it (IDCANCEL for Esc).
/// Headless: through the message-box service (its queued answers, quiet mode and record);
/// without a queued answer the first button answers.
int ShowTaskDialog(CTaskDialogData& data, CWnd* pOwner = nullptr);

// --- presenter --------------------------------------------------------------------------------

/// The back-end that shows dialogs, menus and task dialogs (the Qt back-end).
class IDialogPresenter {
public:
    virtual ~IDialogPresenter() = default;
    /// Shows the open dialog modally and feeds the user's actions into it (CDialog::User*)
    /// until dlg.IsEnded(); answers when it ended. A dialog may end during OnInitDialog;
    /// then RunModal is not called.
    virtual void RunModal(CDialog& dlg) = 0;
    /// Shows (bShow) or closes a modeless dialog.
    virtual void ShowModeless(CDialog& /*dlg*/, bool /*bShow*/) {}
    /// Shows a popup menu; the chosen command id or 0.
    virtual int TrackPopupMenu(const CMenuModel& menu, const CPoint& screenPoint, CWnd* pOwner) = 0;
    /// Shows a task dialog; the button id (IDCANCEL for Esc when cancelling is allowed).
    virtual int ShowTaskDialog(CTaskDialogData& data, CWnd* pOwner) = 0;
    /// Opens a web address, "mailto:" address or file with the desktop's default program.
    virtual bool OpenShellTarget(const std::string& /*target*/) { return false; }
};

/// Installs the presenter; null returns to the scripted runner.
void SetDialogPresenter(std::shared_ptr<IDialogPresenter> presenter);
std::shared_ptr<IDialogPresenter> GetDialogPresenter();

/// Opens a web address, "mailto:" address or file with the default program (the presenter's
/// OpenShellTarget). Headless: only recorded. Every target is recorded.
bool ShellOpen(const std::string& target);
std::vector<std::string> GetShellOpened();
void ClearShellOpened();

// --- the scripted runner (headless) ------------------------------------------------------------

enum class EDialogAction { SetText, Click, Check, Select, SelectText, DoubleClick, Key, Mouse, End, Call };

/// One queued user action for the next dialog run headless.
struct CDialogAction {
    EDialogAction m_kind = EDialogAction::Click;
    int m_nId = 0;                  ///< control id (End: the end code)
    std::string m_strText;          ///< SetText, SelectText
    int m_nValue = 0;               ///< Check: the state; Select/DoubleClick: the index
    CControlKeyEvent m_key;
    CControlMouseEvent m_mouse;
    std::function<void(CDialog&)> m_call;   ///< Call: runs with the open dialog (inspect or act)
    int m_nTemplateId = 0;          ///< 0: any dialog; else only a dialog of that template
};

void QueueDialogAction(CDialogAction action);
void QueueSetText(int nId, const std::string& text);
void QueueClick(int nId);
void QueueCheck(int nId, int nCheck);
void QueueSelect(int nId, int nIndex);
void QueueSelectText(int nId, const std::string& text);
void QueueDoubleClick(int nId, int nIndex);
void QueueKey(unsigned nVirtualKey, unsigned nFlags = 0);
void QueueMouse(int nId, const CControlMouseEvent& event);
void QueueEndDialog(int nResult);
void QueueCall(std::function<void(CDialog&)> fn);
int GetQueuedDialogActionCount();
void ClearDialogActions();

/// Queues the command id that the next headless popup menu answers.
void QueueMenuChoice(int nCommandId);
/// Queues the text of the entry that the next headless popup menu answers.
void QueueMenuChoiceText(const std::string& text);
void ClearMenuChoices();
/// The menus tracked so far, oldest first (at most the last 100).
std::vector<CMenuModel> GetTrackedMenus();
void ClearTrackedMenus();

/// One dialog run, as recorded.
struct CDialogRunRecord {
    int m_nTemplateId = 0;
    std::string m_strCaption;   ///< at the end of the run
    int m_nResult = 0;
    bool m_bScriptRanOut = false;  ///< the runner cancelled it for want of actions
};
std::vector<CDialogRunRecord> GetDialogRuns();
void ClearDialogRuns();
