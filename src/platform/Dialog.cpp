/*
 * Runs dialogs: data exchange between members and controls, opening and ending, timers, command
 * and message dispatch, and the playing of user actions. Open loads the template into the model,
 * calls OnInitDialog and delivers what was posted; DoModal then hands over to the presenter or,
 * without one, to the scripted runner. A User action checks that the control is usable, changes
 * the model and then notifies through OnCommand, where registered handlers come before the
 * built-in OK and Cancel. OnOK saves through UpdateData and ends the dialog only if the exchange
 * succeeds. EndDialog only sets the result and a flag, which DoModal reads when the run returns.
 */
#include "platform/Dialog.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include <fmt/format.h>

#include "platform/CDC.h"
#include "platform/DialogRunner.h"
#include "platform/NumberText.h"

IMPLEMENT_DYNAMIC(CWnd, CObject)
IMPLEMENT_DYNAMIC(CDialog, CWnd)

namespace {

/// Thrown by CDataExchange::Fail, caught by UpdateData.
struct DataExchangeFailure {};

// Cuts blanks, tabs and line ends from both ends. A text of nothing else must return early, since
// there is no last character to measure to. For two spaces, "12" and a space, first is 2 and last
// is 3, so two characters are kept.
std::string TrimExchangedText(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

void ShowDataExchangeFailure(const std::string& text) {
    tyvBox(text, "", MB_OK | MB_ICONWARNING);
}

}  // namespace

// --- data exchange ---------------------------------------------------------------------------------

void CDataExchange::Fail() {
    // The throw unwinds out of DoDataExchange, so the exchanges after the failing one do not run.
    // UpdateData catches it, so Fail belongs only inside an exchange that UpdateData started, and
    // a DoDataExchange that catches everything would have to rethrow it.
    throw DataExchangeFailure{};
}

void DDX_Text(CDataExchange* pDX, int nId, std::string& value) {
    pDX->PrepareCtrl(nId);
    if (pDX->m_bSaveAndValidate)
        value = pDX->m_pDlgWnd->GetDlgItemText(nId);
    else
        pDX->m_pDlgWnd->SetDlgItemText(nId, value);
}

// On saving, the member changes only after the text has passed every test; a failed exchange
// leaves it as it was.
void DDX_Text(CDataExchange* pDX, int nId, int& value) {
    pDX->PrepareCtrl(nId);
    if (!pDX->m_bSaveAndValidate) {
        pDX->m_pDlgWnd->SetDlgItemText(nId, std::to_string(value));
        return;
    }
    const std::string text = TrimExchangedText(pDX->m_pDlgWnd->GetDlgItemText(nId));
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // The end pointer must reach the terminator, so "12a" is refused although strtol reads 12 from
    // it. ERANGE covers what long cannot hold, and the two bounds cover platforms where long is
    // wider than int: there 3000000000 parses but is refused here.
    if (text.empty() || *end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) {
        // The message comes before Fail because Fail does not return; the focus moves to the
        // control once the box has closed.
        ShowDataExchangeFailure("Please enter an integer.");
        pDX->Fail();
    }
    value = static_cast<int>(v);
}

void DDX_Text(CDataExchange* pDX, int nId, double& value) {
    pDX->PrepareCtrl(nId);
    if (!pDX->m_bSaveAndValidate) {
        pDX->m_pDlgWnd->SetDlgItemText(nId, FormatDecimal(value));
        return;
    }
    std::string text = TrimExchangedText(pDX->m_pDlgWnd->GetDlgItemText(nId));
    std::size_t nUsed = 0;
    const double v = ParseLeadingDecimal(text, &nUsed);
    // The parser has to use the whole trimmed text, so one that stops at the x of "1.5x" is
    // refused. Infinities and NaN are refused too, which keeps them out of the member.
    if (text.empty() || nUsed != text.size() || !std::isfinite(v)) {
        ShowDataExchangeFailure("Please enter a number.");
        pDX->Fail();
    }
    value = v;
}

void DDX_Check(CDataExchange* pDX, int nId, int& value) {
    pDX->PrepareCtrl(nId);
    if (pDX->m_bSaveAndValidate)
        value = pDX->m_pDlgWnd->IsDlgButtonChecked(nId);
    else
        pDX->m_pDlgWnd->CheckDlgButton(nId, value);
}

// Goes through the int version with a temporary. When saving, only BST_CHECKED gives true, so the
// third state of a tri-state box is read as false.
void DDX_Check(CDataExchange* pDX, int nId, bool& value) {
    int n = value ? BST_CHECKED : BST_UNCHECKED;
    DDX_Check(pDX, nId, n);
    value = n == BST_CHECKED;
}

// The value is a position in the group, not a control id. When saving, the first checked radio
// wins and -1 means none; when loading, a value outside the group, such as -1, matches no position
// and unchecks them all.
void DDX_Radio(CDataExchange* pDX, int nId, int& value) {
    pDX->PrepareCtrl(nId);
    const auto group = pDX->m_pDlgWnd->GetModel().GetRadioGroup(nId);
    if (pDX->m_bSaveAndValidate) {
        value = -1;
        for (std::size_t i = 0; i < group.size(); ++i)
            if (group[i]->GetCheck() == BST_CHECKED) {
                value = static_cast<int>(i);
                break;
            }
        return;
    }
    for (std::size_t i = 0; i < group.size(); ++i)
        group[i]->SetCheck(static_cast<int>(i) == value ? BST_CHECKED : BST_UNCHECKED);
}

void DDX_CBIndex(CDataExchange* pDX, int nId, int& index) {
    pDX->PrepareCtrl(nId);
    CDialogControl* c = pDX->m_pDlgWnd->GetDlgItem(nId);
    // A missing control leaves the member untouched, in both directions.
    if (!c)
        return;
    if (pDX->m_bSaveAndValidate)
        index = c->GetCurSel();
    else
        c->SetCurSel(index);
}

void DDX_LBIndex(CDataExchange* pDX, int nId, int& index) {
    DDX_CBIndex(pDX, nId, index);
}

void DDX_CBString(CDataExchange* pDX, int nId, std::string& value) {
    pDX->PrepareCtrl(nId);
    CDialogControl* c = pDX->m_pDlgWnd->GetDlgItem(nId);
    if (!c)
        return;
    if (pDX->m_bSaveAndValidate) {
        value = c->GetWindowText();
        return;
    }
    // Looks for the value in the list first. If it is not there, a combo with an edit part shows
    // it as typed text, while a drop-down list has nowhere to put it and keeps its selection.
    if (c->SelectString(-1, value) == CB_ERR && c->GetKind() != EControlKind::DropDownList)
        c->SetWindowText(value);
}

// Works on the control named by the last PrepareCtrl, so it must directly follow the DDX_ call for
// that control. The saved text is measured with Utf8Length, in characters as the message says, not
// by its size in bytes.
void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int nChars) {
    if (!pDX->m_bSaveAndValidate) {
        if (CDialogControl* c = pDX->m_pDlgWnd->GetDlgItem(pDX->m_nIdLastControl))
            c->LimitText(nChars);
        return;
    }
    if (Utf8Length(value) > nChars) {
        ShowDataExchangeFailure(fmt::format("Please enter no more than {} characters.", nChars));
        pDX->Fail();
    }
}

// Checks only on saving. The DDX_ call before it has already stored the value, so the member holds
// the out-of-range number when this fails.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int nMin, int nMax) {
    if (pDX->m_bSaveAndValidate && (value < nMin || value > nMax)) {
        ShowDataExchangeFailure(fmt::format("Please enter an integer between {} and {}.", nMin, nMax));
        pDX->Fail();
    }
}

// --- CDialog ---------------------------------------------------------------------------------------

CDialog::CDialog(int nTemplateId, CWnd* pParent) : m_nTemplateId(nTemplateId), m_pParent(pParent) {
    m_model.SetOwner(this);
}

CDialog::~CDialog() {
    // A modeless dialog destroyed while shown: the presenter lets go of it first.
    if (m_bOpen)
        if (auto presenter = GetDialogPresenter())
            presenter->ShowModeless(*this, false);
    m_model.SetListener(nullptr);
}

bool CDialog::LoadTemplate() {
    const CDialogTemplate* tmpl = FindDialogTemplate(m_nTemplateId);
    if (!tmpl)
        return false;
    m_model.LoadTemplate(*tmpl);
    return true;
}

// Common start of DoModal, Create and CreateEmbedded. Result, end flag and queue are reset first,
// so the same object can be opened again. Messages posted before opening are dropped, while those
// posted by OnInitDialog are kept and delivered at the end.
bool CDialog::Open() {
    m_bEnded = false;
    m_nModalResult = -1;
    m_posted.clear();
    if (!LoadTemplate())
        return false;
    // Set before OnInitDialog, so code there sees the dialog as open. If it throws, the callers
    // clear the flag again.
    m_bOpen = true;
    // Remembered so that a focus chosen by OnInitDialog can be told from the template's own; only
    // the latter is adjusted below.
    const int nFirstFocus = m_model.GetFocusId();
    OnInitDialog();
    // A dialog that opens on a radio group, the focus left where the template put it: the
    // focus stands on the group's tab stop (its chosen radio), where Tab would bring it.
    if (m_model.GetFocusId() == nFirstFocus)
        if (const CDialogControl* c = m_model.Find(nFirstFocus); c && c->GetKind() == EControlKind::Radio && !m_model.IsTabStop(*c))
            for (const CDialogControl* p : m_model.RadioGroupOf(nFirstFocus))
                if (m_model.IsTabStop(*p)) {
                    m_model.SetFocusId(p->GetDlgCtrlID());
                    break;
                }
    PumpPostedMessages();
    return true;
}

// Answers the code given to EndDialog. Exceptions from opening or running stop here and become -1.
// A run that failed to open returns early and is not recorded; every other run is, including one
// that threw.
int CDialog::DoModal() {
    bool bRanOut = false;
    try {
        if (!Open())
            return -1;
        // OnInitDialog or a message it posted may already have ended the dialog; then nothing is
        // run and its result stands.
        if (!m_bEnded) {
            if (auto presenter = GetDialogPresenter())
                presenter->RunModal(*this);
            else
                bRanOut = RunScriptedDialog(*this);
        }
        // A runner that returns without an EndDialog call counts as a cancel.
        if (!m_bEnded)
            EndDialog(IDCANCEL);
    } catch (...) {
        m_nModalResult = -1;
        m_bEnded = true;
    }
    m_bOpen = false;
    RecordDialogRun(*this, bRanOut);
    return m_nModalResult;
}

bool CDialog::Create() {
    try {
        if (!Open())
            return false;
    } catch (...) {
        m_bOpen = false;
        return false;
    }
    if (auto presenter = GetDialogPresenter())
        presenter->ShowModeless(*this, true);
    return true;
}

// Like Create, but the presenter is not told, since another window shows the controls.
bool CDialog::CreateEmbedded() {
    try {
        return Open();
    } catch (...) {
        m_bOpen = false;
        return false;
    }
}

// Does nothing on a dialog that is not open, so a second call is harmless.
void CDialog::DestroyWindow() {
    if (!m_bOpen)
        return;
    if (auto presenter = GetDialogPresenter())
        presenter->ShowModeless(*this, false);
    m_bOpen = false;
}

bool CDialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

// When validation fails the dialog stays open, with the focus on the control that failed.
void CDialog::OnOK() {
    if (UpdateData(true))
        EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

// Searches from the newest registration to the oldest and stops at the first match, which is how a
// derived dialog's handler hides its base's. A handler for IDOK or IDCANCEL therefore replaces the
// calls to OnOK and OnCancel below.
bool CDialog::OnCommand(int nId, int nCode) {
    for (auto it = m_commandHandlers.rbegin(); it != m_commandHandlers.rend(); ++it)
        if (const auto& h = *it; nId >= h.nFirst && nId <= h.nLast && nCode == h.nCode) {
            h.fn(nId);
            return true;
        }
    if (nCode == BN_CLICKED && nId == IDOK) {
        OnOK();
        return true;
    }
    if (nCode == BN_CLICKED && nId == IDCANCEL) {
        OnCancel();
        return true;
    }
    return false;
}

bool CDialog::PreTranslateKey(const CControlKeyEvent& /*event*/) {
    return false;
}

std::intptr_t CDialog::OnMessage(unsigned nMsg, std::uintptr_t wParam, std::intptr_t lParam) {
    for (auto it = m_messageHandlers.rbegin(); it != m_messageHandlers.rend(); ++it)
        if (it->first == nMsg)
            return it->second(wParam, lParam);
    return 0;
}

// Runs DoDataExchange in the given direction and turns Fail into false. Members saved before the
// failing control keep their new values, so a false answer does not mean that nothing changed.
// Other exceptions pass through.
bool CDialog::UpdateData(bool bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const DataExchangeFailure&) {
        // The id is still 0 if the exchange failed before any control was prepared; the focus then
        // stays where it is.
        if (dx.m_nIdLastControl)
            m_model.SetFocusId(dx.m_nIdLastControl);
        return false;
    }
    return true;
}

// Nothing is closed or unwound here, so the rest of the calling handler still runs, and a later
// call replaces the result.
void CDialog::EndDialog(int nResult) {
    m_nModalResult = nResult;
    m_bEnded = true;
}

// Stored as a range of one id, so that OnCommand has a single kind of entry to search; the wrapper
// drops the id.
void CDialog::OnCommandHandler(int nId, int nCode, std::function<void()> fn) {
    m_commandHandlers.push_back({nId, nId, nCode, [f = std::move(fn)](int) { f(); }});
}

void CDialog::OnCommandRangeHandler(int nFirst, int nLast, int nCode, std::function<void(int)> fn) {
    m_commandHandlers.push_back({nFirst, nLast, nCode, std::move(fn)});
}

void CDialog::OnMessageHandler(unsigned nMsg, std::function<std::intptr_t(std::uintptr_t, std::intptr_t)> fn) {
    m_messageHandlers.emplace_back(nMsg, std::move(fn));
}

std::intptr_t CDialog::SendMessage(unsigned nMsg, std::uintptr_t wParam, std::intptr_t lParam) {
    return OnMessage(nMsg, wParam, lParam);
}

void CDialog::PostMessage(unsigned nMsg, std::uintptr_t wParam, std::intptr_t lParam) {
    m_posted.push_back({nMsg, wParam, lParam});
}

void CDialog::PumpPostedMessages() {
    // A handler may post again; a bound keeps a message that re-posts itself from hanging.
    for (int round = 0; round < 1000 && !m_posted.empty(); ++round) {
        // The queue is emptied into a batch before delivery, because a handler that posts would
        // otherwise grow the vector being walked. What it posts goes into the next round.
        std::vector<PostedMessage> batch;
        batch.swap(m_posted);
        for (const auto& m : batch)
            OnMessage(m.nMsg, m.wParam, m.lParam);
    }
}

namespace {
// Uses the steady clock, so a change of the system time neither fires timers early nor holds them
// back.
std::int64_t DialogTimerNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

// Removing the old entry first keeps one entry per id. The last tick is set to now, so the first
// tick comes a full interval later; intervals below 1 ms are raised to 1.
void CDialog::SetTimer(int nId, int nMilliseconds) {
    KillTimer(nId);
    m_timers.push_back({nId, std::max(1, nMilliseconds), DialogTimerNowMs()});
}

void CDialog::KillTimer(int nId) {
    std::erase_if(m_timers, [nId](const TimerEntry& t) { return t.nId == nId; });
}

bool CDialog::HasTimer(int nId) const {
    return std::any_of(m_timers.begin(), m_timers.end(), [nId](const TimerEntry& t) { return t.nId == nId; });
}

void CDialog::UserTimer(int nId) {
    if (!HasTimer(nId) || m_bEnded) return;
    // The tick time is noted before OnTimer, so the handler's own running time counts towards the
    // next interval. The loop is finished by then, which lets OnTimer start or kill timers freely.
    for (TimerEntry& t : m_timers)
        if (t.nId == nId) t.nLastTickMs = DialogTimerNowMs();
    OnTimer(nId);
    PumpPostedMessages();
}

// Collects the due ids before ticking any, since OnTimer may change the timer list; UserTimer
// checks again and skips a timer killed meanwhile. Missed intervals are not made up: with an
// interval of 100, a last tick at 1000 and now at 1350, there is one tick, not three.
void CDialog::FireDueTimers() {
    const std::int64_t nNow = DialogTimerNowMs();
    std::vector<int> due;
    for (const TimerEntry& t : m_timers)
        if (nNow - t.nLastTickMs >= t.nMilliseconds) due.push_back(t.nId);
    for (int nId : due) UserTimer(nId);
}

std::string CDialog::GetDlgItemText(int nId) const {
    const CDialogControl* c = m_model.Find(nId);
    return c ? c->GetWindowText() : std::string();
}

void CDialog::SetDlgItemText(int nId, const std::string& text) {
    if (CDialogControl* c = m_model.Find(nId))
        c->SetWindowText(text);
}

void CDialog::CheckDlgButton(int nId, int nCheck) {
    if (CDialogControl* c = m_model.Find(nId))
        c->SetCheck(nCheck);
}

int CDialog::IsDlgButtonChecked(int nId) const {
    const CDialogControl* c = m_model.Find(nId);
    return c ? c->GetCheck() : BST_UNCHECKED;
}

// Sets every control whose id lies in the range, whatever its kind, so the range must hold only
// the radios of the group. An nCheck outside the range unchecks them all.
void CDialog::CheckRadioButton(int nFirst, int nLast, int nCheck) {
    for (auto& c : m_model.GetControls()) {
        const int id = c->GetDlgCtrlID();
        if (id >= nFirst && id <= nLast)
            c->SetCheck(id == nCheck ? BST_CHECKED : BST_UNCHECKED);
    }
}

int CDialog::GetCheckedRadioButton(int nFirst, int nLast) const {
    for (const auto& c : m_model.GetControls()) {
        const int id = c->GetDlgCtrlID();
        if (id >= nFirst && id <= nLast && c->GetCheck() == BST_CHECKED)
            return id;
    }
    return 0;
}

void CDialog::NextDlgCtrl(bool bPrevious) {
    // An id of 0 means there is nowhere to go, and the focus stays.
    if (const int id = m_model.GetNextTabId(bPrevious)) m_model.MoveFocusTo(id);
}

void CDialog::ClientToScreen(CPoint& point) const {
    if (const auto presenter = GetDialogPresenter()) presenter->MapDialogPoint(*this, point, true);
}

void CDialog::ScreenToClient(CPoint& point) const {
    if (const auto presenter = GetDialogPresenter()) presenter->MapDialogPoint(*this, point, false);
}

bool CDialog::SubclassDlgItem(int nId, IOwnerDrawControl* p) {
    CDialogControl* c = m_model.Find(nId);
    if (!c)
        return false;
    c->SetOwnerDraw(p);
    return true;
}

// --- user actions ------------------------------------------------------------------------------

namespace {

// The common gate of the user actions: null unless the control exists, is visible and is enabled.
CDialogControl* UsableDialogControl(CDialog& dlg, int nId) {
    CDialogControl* c = dlg.GetDlgItem(nId);
    return c && c->IsWindowVisible() && c->IsWindowEnabled() ? c : nullptr;
}

}  // namespace

bool CDialog::UserFocus(int nId) {
    CDialogControl* c = UsableDialogControl(*this, nId);
    if (!c)
        return false;
    const int old = m_model.GetFocusId();
    if (old == nId)
        return true;
    // The focus moves before either notification, so both handlers already see the new control as
    // focused. The old control is told first. Only edits and combos are notified, and focusing the
    // control that already has the focus sends nothing.
    m_model.SetFocusId(nId);
    if (CDialogControl* o = m_model.Find(old)) {
        if (o->GetKind() == EControlKind::Edit)
            OnCommand(old, EN_KILLFOCUS);
        else if (IsComboControlKind(o->GetKind()))
            OnCommand(old, CBN_KILLFOCUS);
    }
    if (c->GetKind() == EControlKind::Edit)
        OnCommand(nId, EN_SETFOCUS);
    else if (IsComboControlKind(c->GetKind()))
        OnCommand(nId, CBN_SETFOCUS);
    return true;
}

// Applies the control's own rules before storing: with DCS_NUMBER and a limit of 2, "1a2b3"
// becomes "123" and then "12". A text that ends up equal to the present one still succeeds but
// sends no change notification.
bool CDialog::UserSetText(int nId, const std::string& text) {
    CDialogControl* c = UsableDialogControl(*this, nId);
    if (!c || (c->GetStyle() & DCS_READONLY))
        return false;
    if (c->GetKind() != EControlKind::Edit && c->GetKind() != EControlKind::ComboBox)
        return false;
    UserFocus(nId);
    std::string value = text;
    if (c->GetStyle() & DCS_NUMBER)
        value.erase(std::remove_if(value.begin(), value.end(), [](char ch) { return ch < '0' || ch > '9'; }), value.end());
    if (c->GetLimitText() > 0)
        value = Utf8Left(value, c->GetLimitText());
    if (value == c->GetWindowText())
        return true;
    c->SetWindowText(value);
    OnCommand(nId, c->GetKind() == EControlKind::Edit ? EN_CHANGE : CBN_EDITCHANGE);
    return true;
}

bool CDialog::UserClick(int nId) {
    CDialogControl* c = UsableDialogControl(*this, nId);
    if (!c)
        return false;
    switch (c->GetKind()) {
    case EControlKind::Button:
        UserFocus(nId);
        OnCommand(nId, BN_CLICKED);
        return true;
    case EControlKind::Check:
        UserFocus(nId);
        // With DCS_MANUAL the state is left to the click handler. Otherwise a tri-state box goes
        // 0, 1, 2 and back to 0, and a plain one turns any checked state into 0.
        if (!(c->GetStyle() & DCS_MANUAL)) {
            const int next = (c->GetStyle() & DCS_TRISTATE) ? (c->GetCheck() + 1) % 3 : (c->GetCheck() ? 0 : 1);
            c->SetCheck(next);
        }
        OnCommand(nId, BN_CLICKED);
        return true;
    case EControlKind::Radio:
        UserFocus(nId);
        if (!(c->GetStyle() & DCS_MANUAL))
            m_model.CheckRadioInGroup(*c);
        OnCommand(nId, BN_CLICKED);
        return true;
    case EControlKind::Link:
        OnCommand(nId, STN_CLICKED);
        return true;
    case EControlKind::OwnerDraw: {
        const CPoint centre = c->GetClientRect().CenterPoint();
        // Played as a press and release in the middle of the control. The answer is true even if
        // the behaviour ignores both.
        UserMouse(nId, {EMouseEvent::LButtonDown, centre, MK_LBUTTON, 0});
        UserMouse(nId, {EMouseEvent::LButtonUp, centre, 0, 0});
        return true;
    }
    default:
        return false;
    }
}

// Sets the state directly, without regard to DCS_MANUAL, and sends BN_CLICKED even if the state
// was already the wanted one. Checking a radio goes through its group so that the others are
// unchecked.
bool CDialog::UserCheck(int nId, int nCheck) {
    CDialogControl* c = UsableDialogControl(*this, nId);
    if (!c || (c->GetKind() != EControlKind::Check && c->GetKind() != EControlKind::Radio))
        return false;
    UserFocus(nId);
    if (c->GetKind() == EControlKind::Radio && nCheck == BST_CHECKED)
        m_model.CheckRadioInGroup(*c);
    else
        c->SetCheck(nCheck);
    OnCommand(nId, BN_CLICKED);
    return true;
}

bool CDialog::UserSelect(int nId, int nIndex) {
    CDialogControl* c = UsableDialogControl(*this, nId);
    if (!c || !IsListControlKind(c->GetKind()) || nIndex < 0 || nIndex >= c->GetCount())
        return false;
    UserFocus(nId);
    // A plain click in a multiple-selection list replaces the selection, so the old one is cleared
    // before the item is selected.
    if (c->GetStyle() & DCS_MULTISELECT) {
        c->SetSel(-1, false);
        c->SetSel(nIndex, true);
    }
    c->SetCurSel(nIndex);
    if (IsComboControlKind(c->GetKind())) {
        OnCommand(nId, CBN_SELCHANGE);
        OnCommand(nId, CBN_SELENDOK);
    } else {
        OnCommand(nId, LBN_SELCHANGE);
    }
    return true;
}

bool CDialog::UserDoubleClick(int nId, int nIndex) {
    if (!UserSelect(nId, nIndex))
        return false;
    OnCommand(nId, LBN_DBLCLK);
    return true;
}

// Offers the key to PreTranslateKey, then to the focused owner-drawn control, and only then treats
// it as a dialog key. Events other than KeyDown end after the first two, so one key press does not
// act twice.
bool CDialog::UserKey(const CControlKeyEvent& event) {
    if (PreTranslateKey(event))
        return true;
    if (CDialogControl* focused = UsableDialogControl(*this, m_model.GetFocusId()))
        if (IOwnerDrawControl* od = focused->GetOwnerDraw(); od && od->OnKey(event))
            return true;
    if (event.m_kind != EKeyEvent::KeyDown)
        return false;
    // Looked up again because the handlers above may have moved the focus or disabled the control.
    CDialogControl* focused = UsableDialogControl(*this, m_model.GetFocusId());
    switch (event.m_nChar) {
    case VK_RETURN: {
        if (focused && focused->GetKind() == EControlKind::Button)
            return UserClick(focused->GetDlgCtrlID());
        if (focused && focused->GetKind() == EControlKind::Edit && (focused->GetStyle() & DCS_MULTILINE))
            return UserSetText(focused->GetDlgCtrlID(), focused->GetWindowText() + "\n");
        // The first button marked as default takes Enter, with IDOK as the fallback. If that
        // control exists but is disabled or hidden the key is refused; if there is no such
        // control, the command is sent all the same.
        int id = IDOK;
        for (const auto& c : m_model.GetControls())
            if (c->GetKind() == EControlKind::Button && (c->GetStyle() & DCS_DEFAULT)) {
                id = c->GetDlgCtrlID();
                break;
            }
        if (const CDialogControl* target = m_model.Find(id); target && !(target->IsWindowEnabled() && target->IsWindowVisible()))
            return false;
        OnCommand(id, BN_CLICKED);
        return true;
    }
    case VK_ESCAPE:
        // Only a disabled Cancel button blocks Esc; a hidden or absent one does not.
        if (const CDialogControl* cancel = m_model.Find(IDCANCEL); cancel && !cancel->IsWindowEnabled())
            return false;
        OnCommand(IDCANCEL, BN_CLICKED);
        return true;
    case VK_TAB:
        NextDlgCtrl((event.m_nFlags & MK_SHIFT) != 0);
        return true;
    case VK_SPACE:
        if (focused && (focused->GetKind() == EControlKind::Button || focused->GetKind() == EControlKind::Check ||
                        focused->GetKind() == EControlKind::Radio))
            return UserClick(focused->GetDlgCtrlID());
        return false;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        if (!focused || focused->GetKind() != EControlKind::Radio) return false;
        // The arrow keys choose within the radio group, round it, passing over those a user
        // cannot reach.
        const std::vector<CDialogControl*> group = m_model.GetRadioGroup(focused->GetDlgCtrlID());
        const auto n = static_cast<std::ptrdiff_t>(group.size());
        const std::ptrdiff_t at = std::find(group.begin(), group.end(), focused) - group.begin();
        const std::ptrdiff_t step = event.m_nChar == VK_RIGHT || event.m_nChar == VK_DOWN ? 1 : -1;
        for (std::ptrdiff_t k = 1; k < n; ++k) {
            // Adding n before the second remainder keeps the index from going negative: in a group
            // of three, left from position 0 gives -1, then 2. As k stops below n, the search
            // never comes back to the starting radio.
            CDialogControl* next = group[static_cast<std::size_t>(((at + step * k) % n + n) % n)];
            if (UsableDialogControl(*this, next->GetDlgCtrlID())) return UserClick(next->GetDlgCtrlID());
        }
        // The key is consumed even if no other radio can be reached.
        return true;
    }
    default:
        return false;
    }
}

bool CDialog::UserMouse(int nId, const CControlMouseEvent& event) {
    CDialogControl* c = UsableDialogControl(*this, nId);
    if (!c || !c->GetOwnerDraw())
        return false;
    // Only a button press moves the focus, before the behaviour sees the event; moves and releases
    // leave it alone.
    if (event.m_kind == EMouseEvent::LButtonDown || event.m_kind == EMouseEvent::RButtonDown)
        UserFocus(nId);
    IOwnerDrawControl* od = c->GetOwnerDraw();
    if (od->OnMouse(event))
        return true;
    // The context menu is asked for only when the behaviour did not take the release itself.
    if (event.m_kind == EMouseEvent::RButtonUp)
        return od->OnContextMenu(event.m_point);
    return false;
}

void CDialog::UserClose() {
    OnCommand(IDCANCEL, BN_CLICKED);
}

void CDialog::PaintControl(int nId, CDC& dc, int nScrollWidth, int nScrollHeight) {
    CDialogControl* c = m_model.Find(nId);
    if (!c || !c->GetOwnerDraw())
        return;
    IOwnerDrawControl* od = c->GetOwnerDraw();
    CRect client = c->GetClientRect();
    // The scroll bar's share is taken off, but never past the opposite edge, so the rectangle
    // cannot turn inside out. A width of 100 less 16 leaves 84; a width of 10 leaves 0.
    client.right = std::max(client.left, client.right - std::max(0, nScrollWidth));
    client.bottom = std::max(client.top, client.bottom - std::max(0, nScrollHeight));
    if (!(c->GetStyle() & DCS_OWNERDRAWITEMS)) {
        od->OnPaint(dc, client);
        return;
    }
    // Items are stacked from the top until one would start at or below the bottom edge. With a
    // height of 50 and items of 20 the tops are 0, 20 and 40: the third reaches past the edge and
    // a fourth is not drawn.
    int y = 0;
    for (int i = 0; i < c->GetCount() && y < client.bottom; ++i) {
        // A measured height of 0 or less means the behaviour has no opinion, and the control's
        // common item height is used.
        const int h = od->OnMeasureItem(i) > 0 ? od->OnMeasureItem(i) : c->GetItemHeight();
        CDrawItemStruct item;
        item.m_nCtlId = nId;
        item.m_nItemId = i;
        item.m_nItemState = (c->GetSel(i) > 0 ? ODS_SELECTED : 0) | (c->IsWindowEnabled() ? 0 : ODS_DISABLED);
        item.m_pDC = &dc;
        item.m_rcItem = CRect(0, y, client.right, y + h);
        item.m_nItemData = c->GetItemData(i);
        od->OnDrawItem(item);
        y += h;
    }
}
