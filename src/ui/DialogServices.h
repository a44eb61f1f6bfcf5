#pragma once
// What the dialog kit needs to know about the running application: the layout
// direction of the user's language, the user-action trail of crash reports, the
// translation editor, the help site and the dialog header template. The
// application sets these at start-up and when the language or mode changes; the
// defaults suit tests and batch runs.

#include <functional>
#include <string>
#include <vector>

#include "core/StringUtil.h"  // TrimLabel, TrimLabelLower

class CDialog;

/// Whether dialogs are laid out right to left (the effective setting of the user's language).
void SetRightToLeftLayout(bool bRightToLeft);
bool IsRightToLeftLayout();

/// The user-action trail carried by crash reports: ids and texts, each followed by "/".
/// Enabled at start; a trail grown past 10000 characters is emptied before the next entry.
void SetActionTrailEnabled(bool bEnabled);
bool IsActionTrailEnabled();
/// The text and "/".
void AppendActionTrail(const std::string& text);
/// The text alone.
void AppendActionTrailRaw(const std::string& text);
/// Appends the id and "/"; answers 0.
int AppendActionTrailId(int nId);
std::string GetActionTrail();
void ClearActionTrail();

/// The user translation editor that Ctrl+T opens in every dialog; the application installs it.
void SetTranslateDialogHandler(std::function<void()> fn);
/// Runs the installed editor; false when none is installed.
bool ShowTranslateDialog();

/// Posts a command to the main window: the application runs it once the event loop is back
/// (after the dialog that posted it closed). Every posted command is recorded; without an
/// installed poster (headless) it is only recorded.
void SetMainWindowCommandPoster(std::function<void(int)> fn);
void PostMainWindowCommand(int nId);
std::vector<int> GetPostedMainWindowCommands();
void ClearPostedMainWindowCommands();

/// The help site's text page (the topic goes into its query key "text").
void SetHelpSiteAddress(const std::string& address);
std::string GetHelpSiteAddress();
/// The two-letter code of the user's language ("en" at start).
void SetHelpLanguageCode(const std::string& code);
std::string GetHelpLanguageCode();
/// Whether the program runs as the substitution planner.
void SetSubstitutionMode(bool bOn);
bool IsSubstitutionMode();
/// The application's display font size (12, 15, 18 or 21; 12 at start): dialogs that stand in
/// for a command bar of that size read it here.
void SetDisplayFontSize(int nSize);
int GetDisplayFontSize();

/// The dialog header template of the markup templates; bAvailable false when the
/// application has no markup templates (then dialogs have no header).
void SetDialogHeaderTemplate(bool bAvailable, const std::string& markup = {});
bool HasDialogHeaderTemplate();
std::string GetDialogHeaderTemplate();

/// Translates the dialog's caption and the texts of its buttons (push buttons, check boxes,
/// radios, group boxes) and static texts: a text longer than 4 characters has its first five
/// characters translated and the rest appended unchanged ("#3333:" gives text 3333 and ":").
/// Controls with DCS_NOTRANSLATE are left alone. The labels that the automatic layout shows
/// before controls are translated whole.
void TranslateDialogControls(CDialog& dlg);
