/*
 * Holds the process-wide settings and hooks that dialogs read, in two function-local statics, each
 * with its own mutex. Accessors lock for the length of one call and hand strings and lists out as
 * copies, so callers keep no reference into shared state. Installed callbacks are copied under the
 * lock and run after it is released. The translation pass over a dialog's controls takes neither
 * lock and changes just the dialog it is given.
 */
#include "ui/DialogServices.h"

#include <mutex>

#include "platform/DialogModel.h"
#include "platform/Translate.h"

namespace {

/// A trail longer than this is emptied before the next entry.
constexpr std::size_t kMaxTrail = 10000;

struct Services {
    std::mutex mutex;
    bool bRightToLeft = false;
    bool bTrailEnabled = true;
    std::string strTrail;
    std::function<void()> translateDialog;
    std::string strHelpSite;  ///< none until the settings name one
    std::string strLanguageCode = "en";
    bool bSubstitutionMode = false;
    int nDisplayFontSize = 12;
    bool bHeaderAvailable = false;
    std::string strHeaderTemplate;
};

// Built on the first call, which C++ makes thread-safe; the fields are handed out unlocked, so
// callers lock the mutex first.
Services& S() {
    static Services s;
    return s;
}

bool IsTranslatedKind(EControlKind kind) {
    switch (kind) {
    case EControlKind::Static:
    case EControlKind::Button:
    case EControlKind::Check:
    case EControlKind::Radio:
    case EControlKind::GroupBox:
        return true;
    default:
        return false;
    }
}

/// The first five characters translated, the rest kept; texts of up to 4 characters unchanged.
std::string TranslatePrefixed(const std::string& text) {
    if (Utf8Length(text) <= 4)
        return text;
    // A text of exactly five characters is translated whole, with an empty tail. The cut uses
    // head.size() because substr counts bytes, and five characters may fill more than five.
    const std::string head = Utf8Left(text, 5);
    return TranslateText(head) + text.substr(head.size());
}

}  // namespace

void SetRightToLeftLayout(bool bRightToLeft) {
    std::lock_guard lock(S().mutex);
    S().bRightToLeft = bRightToLeft;
}

bool IsRightToLeftLayout() {
    std::lock_guard lock(S().mutex);
    return S().bRightToLeft;
}

void SetActionTrailEnabled(bool bEnabled) {
    std::lock_guard lock(S().mutex);
    S().bTrailEnabled = bEnabled;
}

bool IsActionTrailEnabled() {
    std::lock_guard lock(S().mutex);
    return S().bTrailEnabled;
}

void AppendActionTrailRaw(const std::string& text) {
    std::lock_guard lock(S().mutex);
    if (!S().bTrailEnabled)
        return;
    std::string& trail = S().strTrail;
    // Tested before appending, so one entry may carry the trail past the limit: at 10000 bytes it
    // still grows, at 10001 it is emptied first.
    if (trail.size() > kMaxTrail)
        trail.clear();
    trail += text;
}

void AppendActionTrail(const std::string& text) {
    // No lock is held here, because AppendActionTrailRaw takes it itself and std::mutex is not
    // recursive.
    AppendActionTrailRaw(text);
    AppendActionTrailRaw("/");
}

int AppendActionTrailId(int nId) {
    AppendActionTrail(std::to_string(nId));
    return 0;
}

std::string GetActionTrail() {
    std::lock_guard lock(S().mutex);
    return S().strTrail;
}

void ClearActionTrail() {
    std::lock_guard lock(S().mutex);
    S().strTrail.clear();
}

namespace {
struct SMainWindowCommands {
    std::mutex mutex;
    std::function<void(int)> poster;
    std::vector<int> posted;
};
SMainWindowCommands& MainWindowCommands() {
    static SMainWindowCommands s;
    return s;
}
}  // namespace

void SetMainWindowCommandPoster(std::function<void(int)> fn) {
    std::lock_guard lock(MainWindowCommands().mutex);
    MainWindowCommands().poster = std::move(fn);
}

void PostMainWindowCommand(int nId) {
    std::function<void(int)> fn;
    {
        std::lock_guard lock(MainWindowCommands().mutex);
        // Keeps the last 1000 commands: the 1001st call drops the oldest before adding its own.
        if (MainWindowCommands().posted.size() >= 1000)
            MainWindowCommands().posted.erase(MainWindowCommands().posted.begin());
        MainWindowCommands().posted.push_back(nId);
        fn = MainWindowCommands().poster;
    }
    // Called with the lock released, so the poster may itself post a command or install another
    // poster without deadlock.
    if (fn) fn(nId);
}

std::vector<int> GetPostedMainWindowCommands() {
    std::lock_guard lock(MainWindowCommands().mutex);
    return MainWindowCommands().posted;
}

void ClearPostedMainWindowCommands() {
    std::lock_guard lock(MainWindowCommands().mutex);
    MainWindowCommands().posted.clear();
}

void SetTranslateDialogHandler(std::function<void()> fn) {
    std::lock_guard lock(S().mutex);
    S().translateDialog = std::move(fn);
}

bool ShowTranslateDialog() {
    std::function<void()> fn;
    {
        std::lock_guard lock(S().mutex);
        fn = S().translateDialog;
    }
    // Calling an empty std::function would throw std::bad_function_call, so a missing handler is
    // answered with false.
    if (!fn)
        return false;
    fn();
    return true;
}

void SetHelpSiteAddress(const std::string& address) {
    std::lock_guard lock(S().mutex);
    S().strHelpSite = address;
}

std::string GetHelpSiteAddress() {
    std::lock_guard lock(S().mutex);
    return S().strHelpSite;
}

void SetHelpLanguageCode(const std::string& code) {
    std::lock_guard lock(S().mutex);
    S().strLanguageCode = code;
}

std::string GetHelpLanguageCode() {
    std::lock_guard lock(S().mutex);
    return S().strLanguageCode;
}

void SetSubstitutionMode(bool bOn) {
    std::lock_guard lock(S().mutex);
    S().bSubstitutionMode = bOn;
}

bool IsSubstitutionMode() {
    std::lock_guard lock(S().mutex);
    return S().bSubstitutionMode;
}

void SetDisplayFontSize(int nSize) {
    std::lock_guard lock(S().mutex);
    S().nDisplayFontSize = nSize;
}

int GetDisplayFontSize() {
    std::lock_guard lock(S().mutex);
    return S().nDisplayFontSize;
}

void SetDialogHeaderTemplate(bool bAvailable, const std::string& markup) {
    std::lock_guard lock(S().mutex);
    S().bHeaderAvailable = bAvailable;
    // Markup passed along with false is dropped, so the template getter gives an empty string
    // while the flag is off.
    S().strHeaderTemplate = bAvailable ? markup : std::string();
}

bool HasDialogHeaderTemplate() {
    std::lock_guard lock(S().mutex);
    return S().bHeaderAvailable;
}

std::string GetDialogHeaderTemplate() {
    std::lock_guard lock(S().mutex);
    return S().strHeaderTemplate;
}

void TranslateDialogControls(CDialog& dlg) {
    dlg.SetWindowText(TranslatePrefixed(dlg.GetWindowText()));
    for (auto& c : dlg.GetModel().GetControls()) {
        // Labels come before the kind test because they are translated for every control, even one
        // marked DCS_NOTRANSLATE; the continue below spares just the window text.
        if (!c->GetLabel().empty())
            c->SetLabel(TranslateText(c->GetLabel()));
        if (!IsTranslatedKind(c->GetKind()) || (c->GetStyle() & DCS_NOTRANSLATE))
            continue;
        c->SetWindowText(TranslatePrefixed(c->GetWindowText()));
    }
}
