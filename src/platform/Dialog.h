#pragma once
// The dialog object that derived dialogs extend (OnInitDialog, DoDataExchange, OnOK,
// OnCancel, command handlers by control id and notification code, messages by
// number, EndDialog), with the data exchange between its members and its controls
// (DDX_ and DDV_ functions) and the user actions that the presenter and the
// scripted runner play against it (User* members: they change the state and then
// notify, as the framework's controls do). Dialogs run on the user-interface thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/CObject.h"
#include "platform/DialogControl.h"
#include "platform/Geometry.h"
#include "platform/MessageBox.h"

class CDC;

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
    /// Opens the dialog without a window of its own: a view window shows its controls
    /// (CViewWindow::EmbedDialog). False when the template is missing.
    bool CreateEmbedded();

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
    /// Delivers the posted messages (a property sheet: its own, then its pages').
    virtual void PumpPostedMessages();
    bool HasPostedMessages() const { return !m_posted.empty(); }
    /// The dialog that a user action on the control goes to (id 0: a key): this one; a
    /// property sheet answers its shown page for the page's controls and for keys.
    virtual CDialog& ActionTarget(int /*nId*/) { return *this; }
    /// Whether a queued action that names this template is meant for this dialog (a property
    /// sheet: also for the page it shows).
    virtual bool ShowsTemplate(int nTemplateId) const { return nTemplateId == m_nTemplateId; }
    /// The dialog's window painted now (DCC_PAINT) while the caller goes on working in the
    /// user-interface thread; headless nothing happens.
    void UpdateWindow() { m_model.NotifyChanged(0, DCC_PAINT); }

    // timers: the presenter fires the due ones on the user-interface thread; headless a test
    // delivers a tick itself (UserTimer)
    /// Starts (or restarts) a repeating timer that calls OnTimer(nId).
    void SetTimer(int nId, int nMilliseconds);
    void KillTimer(int nId);
    bool HasTimer(int nId) const;
    /// One tick of the timer: OnTimer, then the posted messages. Nothing when it is not running.
    void UserTimer(int nId);
    /// Ticks every running timer whose interval has passed since its last tick.
    void FireDueTimers();
    /// A tick of a running timer.
    virtual void OnTimer(int /*nId*/) {}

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
    void GotoDlgCtrl(int nId) { m_model.MoveFocusTo(nId); }
    /// Moves the focus to the next (or previous) control in tab order.
    void NextDlgCtrl(bool bPrevious = false);
    /// Dialog (client) coordinates to screen coordinates, as the presenter places the window;
    /// headless the dialog sits at the screen's origin and the point stays as it is.
    void ClientToScreen(CPoint& point) const;
    /// Screen coordinates to dialog (client) coordinates.
    void ScreenToClient(CPoint& point) const;
    /// A drop-down window: it opens just below this screen rectangle with its right edge at the
    /// rectangle's right edge (none: the presenter places it).
    void SetDropDownAnchor(std::optional<CRect> screenRect) { m_dropDownAnchor = screenRect; }
    std::optional<CRect> GetDropDownAnchor() const { return m_dropDownAnchor; }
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
    /// (Enter: the default button or IDOK; Esc: IDCANCEL; Tab: next control; on a radio
    /// button the arrow keys choose the previous (left, up) or next (right, down) usable radio
    /// of its group, round the group, as a click on it does).
    bool UserKey(const CControlKeyEvent& event);
    /// A mouse event on an owner-drawn control.
    bool UserMouse(int nId, const CControlMouseEvent& event);
    /// Moves the focus to the control: EN_KILLFOCUS/CBN_KILLFOCUS to the one that had it,
    /// EN_SETFOCUS/CBN_SETFOCUS to the new one.
    bool UserFocus(int nId);
    /// The close box: as Esc.
    void UserClose();
    /// Paints an owner-drawn control into the DC (rect: the client rectangle, less the part
    /// a scroll bar takes at the right when nScrollWidth is given, and at the bottom when
    /// nScrollHeight is).
    void PaintControl(int nId, CDC& dc, int nScrollWidth = 0, int nScrollHeight = 0);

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
    struct TimerEntry {
        int nId;
        int nMilliseconds;
        std::int64_t nLastTickMs;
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
    std::vector<TimerEntry> m_timers;
    bool m_bEnded = false;
    bool m_bOpen = false;
    int m_nModalResult = -1;
    std::optional<CRect> m_dropDownAnchor;
};
