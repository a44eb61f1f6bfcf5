/*
 * Runs dialogs without a window by playing queued actions against them, and holds the presenter
 * that replaces this when installed. The Queue functions fill one first-in, first-out list;
 * RunScriptedDialog takes actions from its front, applies each through the dialog's User methods
 * and stops when the dialog ends or no action fits. Presenter, actions, run records and opened
 * targets share one mutex, which is released before an action or a presenter call runs. Colour
 * choices have their own queue and mutex.
 */
#include "platform/DialogRunner.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <optional>

namespace {

struct SDialogRunnerState {
    std::mutex mutex;
    std::shared_ptr<IDialogPresenter> presenter;
    std::deque<CDialogAction> actions;
    std::vector<CDialogRunRecord> runs;
    std::vector<std::string> shellOpened;
};

SDialogRunnerState& DialogRunnerState() {
    static SDialogRunnerState state;
    return state;
}

// Caps the run records and the opened shell targets separately; at 1000 entries the oldest goes
// before a new one is added.
constexpr std::size_t kMaxDialogRecords = 1000;

}  // namespace

// Reads caption and result at the time of the call, so it belongs after the dialog has ended.
void RecordDialogRun(const CDialog& dlg, bool bRanOut) {
    auto& s = DialogRunnerState();
    std::lock_guard lock(s.mutex);
    if (s.runs.size() >= kMaxDialogRecords)
        s.runs.erase(s.runs.begin());
    s.runs.push_back({dlg.GetTemplateId(), dlg.GetModel().GetCaption(), dlg.GetModalResult(), bRanOut});
}

namespace {

// Looks at the front action only. If that is meant for another template it stays queued and
// nothing is answered, even when a later action would fit. For example, with a front action for
// template 200, a dialog showing only template 100 gets none, and the action waits for a later
// dialog.
std::optional<CDialogAction> PopScriptedAction(const CDialog& dlg) {
    auto& s = DialogRunnerState();
    std::lock_guard lock(s.mutex);
    if (s.actions.empty())
        return std::nullopt;
    if (s.actions.front().m_nTemplateId != 0 && !dlg.ShowsTemplate(s.actions.front().m_nTemplateId))
        return std::nullopt;
    CDialogAction action = std::move(s.actions.front());
    s.actions.pop_front();
    return action;
}

// End and Call stay on the dialog itself: the m_nId of End is a result code, so looking up a
// control by it would be meaningless. A key belongs to no control and therefore asks for the
// target with id 0.
void ApplyScriptedAction(CDialog& sheet, const CDialogAction& a) {
    // A property sheet hands the actions on its shown page's controls (and keys) to the page.
    CDialog& dlg = a.m_kind == EDialogAction::End || a.m_kind == EDialogAction::Call
                       ? sheet
                       : sheet.ActionTarget(a.m_kind == EDialogAction::Key ? 0 : a.m_nId);
    switch (a.m_kind) {
    case EDialogAction::SetText:
        dlg.UserSetText(a.m_nId, a.m_strText);
        break;
    case EDialogAction::Click:
        dlg.UserClick(a.m_nId);
        break;
    case EDialogAction::Check:
        dlg.UserCheck(a.m_nId, a.m_nValue);
        break;
    case EDialogAction::Select:
        dlg.UserSelect(a.m_nId, a.m_nValue);
        break;
    // The text becomes an index only now, when the action plays, so it is matched against the list
    // as earlier actions left it. A missing control makes the action do nothing.
    case EDialogAction::SelectText:
        if (const CDialogControl* c = dlg.GetDlgItem(a.m_nId))
            dlg.UserSelect(a.m_nId, c->FindStringExact(-1, a.m_strText));
        break;
    case EDialogAction::DoubleClick:
        dlg.UserDoubleClick(a.m_nId, a.m_nValue);
        break;
    case EDialogAction::Key:
        dlg.UserKey(a.m_key);
        break;
    case EDialogAction::Mouse:
        dlg.UserMouse(a.m_nId, a.m_mouse);
        break;
    case EDialogAction::End:
        dlg.EndDialog(a.m_nId);
        break;
    case EDialogAction::Call:
        if (a.m_call)
            a.m_call(dlg);
        break;
    }
}

}  // namespace

// Answers false when the dialog ended by itself or through an action, including one that had
// already ended before the call; then no action is consumed.
bool RunScriptedDialog(CDialog& dlg) {
    while (!dlg.IsEnded()) {
        auto action = PopScriptedAction(dlg);
        if (!action) {
            // Closing goes through the dialog's own handling first, which may end it with its own
            // result. If it is still open afterwards, IDCANCEL ends it, so the run cannot hang for
            // lack of actions.
            dlg.UserClose();
            if (!dlg.IsEnded())
                dlg.EndDialog(IDCANCEL);
            return true;
        }
        ApplyScriptedAction(dlg, *action);
        // Delivers what the action posted before the next one is taken, so the following action
        // meets the dialog in its updated state.
        dlg.PumpPostedMessages();
    }
    return false;
}

// --- presenter and shell ------------------------------------------------------------------------

void SetDialogPresenter(std::shared_ptr<IDialogPresenter> presenter) {
    auto& s = DialogRunnerState();
    std::lock_guard lock(s.mutex);
    s.presenter = std::move(presenter);
}

// Answers a shared_ptr copy, which keeps the presenter alive during a caller's call even if
// another is installed meanwhile.
std::shared_ptr<IDialogPresenter> GetDialogPresenter() {
    auto& s = DialogRunnerState();
    std::lock_guard lock(s.mutex);
    return s.presenter;
}

namespace {
std::atomic<unsigned> g_nHeldModifiers{0};
}  // namespace

unsigned GetHeldModifiers() {
    if (auto presenter = GetDialogPresenter()) return presenter->GetHeldModifiers();
    return g_nHeldModifiers.load();
}

void SetHeldModifiers(unsigned nFlags) { g_nHeldModifiers = nFlags; }

// The target is recorded before the open is tried, so the record also holds targets that failed to
// open. Without a presenter the answer is true.
bool ShellOpen(const std::string& target) {
    auto& s = DialogRunnerState();
    std::shared_ptr<IDialogPresenter> presenter;
    {
        std::lock_guard lock(s.mutex);
        if (s.shellOpened.size() >= kMaxDialogRecords)
            s.shellOpened.erase(s.shellOpened.begin());
        s.shellOpened.push_back(target);
        // Read directly because GetDialogPresenter would lock the same non-recursive mutex again.
        presenter = s.presenter;
    }
    return presenter ? presenter->OpenShellTarget(target) : true;
}

std::vector<std::string> GetShellOpened() {
    auto& s = DialogRunnerState();
    std::lock_guard lock(s.mutex);
    return s.shellOpened;
}

void ClearShellOpened() {
    auto& s = DialogRunnerState();
    std::lock_guard lock(s.mutex);
    s.shellOpened.clear();
}

// --- scripted runner queues -------------------------------------------------------------------------

void QueueDialogAction(CDialogAction action) {
    auto& s = DialogRunnerState();
    std::lock_guard lock(s.mutex);
    s.actions.push_back(std::move(action));
}

void QueueSetText(int nId, const std::string& text) {
    CDialogAction a;
    a.m_kind = EDialogAction::SetText;
    a.m_nId = nId;
    a.m_strText = text;
    QueueDialogAction(std::move(a));
}

void QueueClick(int nId) {
    CDialogAction a;
    a.m_kind = EDialogAction::Click;
    a.m_nId = nId;
    QueueDialogAction(std::move(a));
}

void QueueCheck(int nId, int nCheck) {
    CDialogAction a;
    a.m_kind = EDialogAction::Check;
    a.m_nId = nId;
    a.m_nValue = nCheck;
    QueueDialogAction(std::move(a));
}

void QueueSelect(int nId, int nIndex) {
    CDialogAction a;
    a.m_kind = EDialogAction::Select;
    a.m_nId = nId;
    a.m_nValue = nIndex;
    QueueDialogAction(std::move(a));
}

void QueueSelectText(int nId, const std::string& text) {
    CDialogAction a;
    a.m_kind = EDialogAction::SelectText;
    a.m_nId = nId;
    a.m_strText = text;
    QueueDialogAction(std::move(a));
}

void QueueDoubleClick(int nId, int nIndex) {
    CDialogAction a;
    a.m_kind = EDialogAction::DoubleClick;
    a.m_nId = nId;
    a.m_nValue = nIndex;
    QueueDialogAction(std::move(a));
}

// Queues a key press only; no release follows it.
void QueueKey(unsigned nVirtualKey, unsigned nFlags) {
    CDialogAction a;
    a.m_kind = EDialogAction::Key;
    a.m_key = {EKeyEvent::KeyDown, nVirtualKey, nFlags};
    QueueDialogAction(std::move(a));
}

void QueueMouse(int nId, const CControlMouseEvent& event) {
    CDialogAction a;
    a.m_kind = EDialogAction::Mouse;
    a.m_nId = nId;
    a.m_mouse = event;
    QueueDialogAction(std::move(a));
}

// The result travels in m_nId, which ApplyScriptedAction passes to EndDialog.
void QueueEndDialog(int nResult) {
    CDialogAction a;
    a.m_kind = EDialogAction::End;
    a.m_nId = nResult;
    QueueDialogAction(std::move(a));
}

void QueueCall(std::function<void(CDialog&)> fn) {
    CDialogAction a;
    a.m_kind = EDialogAction::Call;
    a.m_call = std::move(fn);
    QueueDialogAction(std::move(a));
}

// Counts what is still waiting; actions left when a dialog ends carry over to the next one unless
// ClearDialogActions drops them.
int GetQueuedDialogActionCount() {
    auto& s = DialogRunnerState();
    std::lock_guard lock(s.mutex);
    return static_cast<int>(s.actions.size());
}

void ClearDialogActions() {
    auto& s = DialogRunnerState();
    std::lock_guard lock(s.mutex);
    s.actions.clear();
}

std::vector<CDialogRunRecord> GetDialogRuns() {
    auto& s = DialogRunnerState();
    std::lock_guard lock(s.mutex);
    return s.runs;
}

void ClearDialogRuns() {
    auto& s = DialogRunnerState();
    std::lock_guard lock(s.mutex);
    s.runs.clear();
}

// --- colour chooser ----------------------------------------------------------------------------------

namespace {

struct SColourChoiceState {
    std::mutex mutex;
    std::deque<COLORREF> queued;
};

SColourChoiceState& ColourChoiceState() {
    static SColourChoiceState s;
    return s;
}

}  // namespace

// A presenter answers alone and leaves the queued colours untouched. Without one, an empty queue
// counts as cancelled and colour keeps its value.
bool ChooseColour(COLORREF& colour, CWnd* pOwner) {
    if (const std::shared_ptr<IDialogPresenter> presenter = GetDialogPresenter())
        return presenter->ChooseColour(colour, pOwner);
    auto& s = ColourChoiceState();
    std::lock_guard lock(s.mutex);
    if (s.queued.empty()) return false;
    colour = s.queued.front();
    s.queued.pop_front();
    return true;
}

void QueueColourChoice(COLORREF colour) {
    auto& s = ColourChoiceState();
    std::lock_guard lock(s.mutex);
    s.queued.push_back(colour);
}

void ClearColourChoices() {
    auto& s = ColourChoiceState();
    std::lock_guard lock(s.mutex);
    s.queued.clear();
}
