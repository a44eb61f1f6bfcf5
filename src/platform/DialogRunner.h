#pragma once
// How dialogs, menus and task dialogs are run: through an installable presenter
// (the Qt back-end shows real windows) or, without one, by the scripted runner that
// plays queued user actions (set text of 1002, press 1, choose an item, ...) against
// the open dialog; when the script runs out before the dialog ended, the dialog is
// cancelled. Every run is recorded. The queues and records are locked, so tests
// and batch runs may fill them from any thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Colour.h"
#include "platform/Dialog.h"
#include "platform/DialogMenu.h"
#include "platform/TaskDialog.h"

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
    /// Maps a point between the open dialog's client coordinates and the screen (bToScreen:
    /// client to screen); false when the dialog shows no window (the point is left alone).
    virtual bool MapDialogPoint(const CDialog& /*dlg*/, CPoint& /*point*/, bool /*bToScreen*/) { return false; }
    /// Shows a task dialog; the button id (IDCANCEL for Esc when cancelling is allowed).
    virtual int ShowTaskDialog(CTaskDialogData& data, CWnd* pOwner) = 0;
    /// Opens a web address, "mailto:" address or file with the desktop's default program.
    virtual bool OpenShellTarget(const std::string& /*target*/) { return false; }
    /// The desktop's colour chooser on the colour; false when cancelled (the colour stays).
    virtual bool ChooseColour(COLORREF& /*colour*/, CWnd* /*pOwner*/) { return false; }
    /// The modifier keys held now (MK_SHIFT, MK_CONTROL, MK_ALT).
    virtual unsigned GetHeldModifiers() { return 0; }
};

/// Installs the presenter; null returns to the scripted runner.
void SetDialogPresenter(std::shared_ptr<IDialogPresenter> presenter);
std::shared_ptr<IDialogPresenter> GetDialogPresenter();

/// Opens a web address, "mailto:" address or file with the default program (the presenter's
/// OpenShellTarget). Headless: only recorded. Every target is recorded.
bool ShellOpen(const std::string& target);
std::vector<std::string> GetShellOpened();
void ClearShellOpened();

/// The modifier keys held now (MK_SHIFT, MK_CONTROL, MK_ALT): the presenter's answer;
/// headless the keys a test holds (SetHeldModifiers).
unsigned GetHeldModifiers();
/// Headless: the modifier keys GetHeldModifiers answers (0 releases them).
void SetHeldModifiers(unsigned nFlags);

/// Asks the user for a colour, starting from the given one (the presenter's chooser); true and
/// the new colour when chosen. Headless: the next queued colour (QueueColourChoice), else
/// cancelled.
bool ChooseColour(COLORREF& colour, CWnd* pOwner = nullptr);
/// Queues the colour the next headless colour chooser answers.
void QueueColourChoice(COLORREF colour);
void ClearColourChoices();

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

/// One dialog run, as recorded.
struct CDialogRunRecord {
    int m_nTemplateId = 0;
    std::string m_strCaption;   ///< at the end of the run
    int m_nResult = 0;
    bool m_bScriptRanOut = false;  ///< the runner cancelled it for want of actions
};
std::vector<CDialogRunRecord> GetDialogRuns();
void ClearDialogRuns();

/// Plays queued actions against the open dialog until it ends; cancels it when the script
/// runs out. Answers whether it ran out (CDialog::DoModal without a presenter).
bool RunScriptedDialog(CDialog& dlg);
/// Records the end of a dialog's run (CDialog::DoModal).
void RecordDialogRun(const CDialog& dlg, bool bRanOut);
