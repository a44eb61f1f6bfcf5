// Message boxes of the message-box service, shown as task dialogs (QMessageBox).

#include "platform/qt/CQtMessageBoxPresenter.h"

#include "platform/DialogModel.h"
#include "platform/Translate.h"
#include "platform/qt/QtApp.h"
#include "platform/qt/QtTaskDialog.h"

using namespace pux_qt;

namespace {

/// The translation of a text id, or the fallback while the id has no translation.
std::string TranslateOr(const std::string& textId, const char* fallback) {
    // A result that still parses as a text id means that the lookup found nothing, so it counts as
    // missing just like an empty one. Without the check the user would read "#1007" on a button.
    std::string text = TranslateText(textId);
    return text.empty() || ParseTextId(text) >= 0 ? std::string(fallback) : text;
}

MessageBoxPlan::Icon IconOfStyle(unsigned style) {
    switch (style & MB_ICONMASK) {
    case MB_ICONERROR: return MessageBoxPlan::Icon::Error;
    case MB_ICONQUESTION: return MessageBoxPlan::Icon::Question;
    case MB_ICONWARNING: return MessageBoxPlan::Icon::Warning;
    case MB_ICONINFORMATION: return MessageBoxPlan::Icon::Information;
    default: return MessageBoxPlan::Icon::None;
    }
}

}  // namespace

// Builds the plan from separate parts of the style: the type bits choose the buttons, and the icon
// and the default button are derived on their own. Needs no application object, so Show can call
// it before it knows whether Qt is available.
MessageBoxPlan PlanMessageBox(const std::string& caption, unsigned style) {
    MessageBoxPlan plan;
    const std::string ok = "OK";
    const std::string cancel = TranslateOr("#1007", "Cancel");
    const std::string yes = TranslateOr("#2917", "Yes");
    const std::string no = TranslateOr("#2918", "No");
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: plan.buttons = {{IDOK, ok}, {IDCANCEL, cancel}}; break;
    case MB_YESNOCANCEL: plan.buttons = {{IDYES, yes}, {IDNO, no}, {IDCANCEL, cancel}}; break;
    case MB_YESNO: plan.buttons = {{IDYES, yes}, {IDNO, no}}; break;
    case MB_ABORTRETRYIGNORE:
        plan.buttons = {{IDABORT, "Abort"}, {IDRETRY, "Retry"}, {IDIGNORE, "Ignore"}};
        plan.bEscCancels = false;  // no way out but the three answers
        break;
    case MB_RETRYCANCEL: plan.buttons = {{IDRETRY, "Retry"}, {IDCANCEL, cancel}}; break;
    default: plan.buttons = {{IDOK, ok}}; break;  // MB_OK and unknown types
    }
    plan.icon = IconOfStyle(GetBoxIcon(style));
    plan.nDefault = GetDefaultButton(style);
    // An empty caption falls back to the program's title; a given one passes through the
    // translation, so it may be a text id.
    plan.strTitle = caption.empty() ? TranslateOr("#1079", "pux") : TranslateText(caption);
    return plan;
}

// Translates the plan into task dialog data and returns the id of the button that answered.
int CQtMessageBoxPresenter::Show(const std::string& text, const std::string& caption, unsigned style) {
    const MessageBoxPlan plan = PlanMessageBox(caption, style);
    // Without a Qt application no box can be shown, so the caller gets the default button's id as
    // if the user had accepted it. The plan has to be made first for that.
    if (!EnsureQtApplication()) return plan.nDefault;
    CTaskDialogData data;
    data.m_strWindowTitle = plan.strTitle;
    data.m_strContent = TranslateText(text);
    data.m_bEnableHyperlinks = false;  // a plain text: nothing in it is markup
    data.m_buttons = plan.buttons;
    data.m_bAllowCancel = plan.bEscCancels;
    switch (plan.icon) {
    case MessageBoxPlan::Icon::None: data.m_nIcon = 0; break;
    case MessageBoxPlan::Icon::Information: data.m_nIcon = MB_ICONINFORMATION; break;
    case MessageBoxPlan::Icon::Question: data.m_nIcon = MB_ICONQUESTION; break;
    case MessageBoxPlan::Icon::Warning: data.m_nIcon = MB_ICONWARNING; break;
    case MessageBoxPlan::Icon::Error: data.m_nIcon = MB_ICONERROR; break;
    }
    return RunTaskDialog(data, DefaultOwnerWindow(), plan.nDefault);
}
