/*
 * Fills the about box from the application object and the user's locale. The constructor registers
 * the control layout and connects two buttons to application commands; OnInitDialog then writes
 * the texts, since the static and edit controls are registered empty. BuildInfoText gathers the
 * facts line by line and embeds BuildLocaleText, so the locale shown on its own and the one inside
 * the block agree.
 */
#include "app/CAboutDlg.h"

#include <thread>

#include "app/CPuxApp.h"
#include "app/LanguageTable.h"
#include "app/LocaleTable.h"
#include "platform/DialogTemplate.h"
#include "platform/Translate.h"

namespace {

// The static's initialiser runs the lambda on the first call only, so opening the dialog again
// doesn't register the template a second time.
void RegisterAboutTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_ABOUT;
        t.m_strCaption = "#1630";
        t.m_controls.push_back({IDC_ABOUT_TITLE, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE});
        t.m_controls.push_back({IDC_ABOUT_VERSION, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE});
        t.m_controls.push_back({IDC_ABOUT_LOCALE, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE});
        t.m_controls.push_back(
            {IDC_ABOUT_INFO, EControlKind::Edit, "", "", 0, DCS_MULTILINE | DCS_READONLY | DCS_NOTRANSLATE});
        t.m_controls.push_back({IDC_ABOUT_PORTAL, EControlKind::Edit, "", "", 0, DCS_HIDDEN | DCS_NOTRANSLATE});
        t.m_controls.push_back({IDC_ABOUT_SUPPORT, EControlKind::Button, "#2808"});
        t.m_controls.push_back(
            {IDC_ABOUT_PROCESSOR, EControlKind::Button, "#6887", "", 0, DCS_SAMEROW});
        t.m_controls.push_back({IDOK, EControlKind::Button, "OK", "", 0, DCS_DEFAULT | DCS_SAMEROW | DCS_NOTRANSLATE});
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

/// Whether the program runs under a Windows emulation layer (never on this system).
bool AboutRunsUnderEmulation() { return false; }

int AboutProcessorCores() {
    // The library may return 0 when it can't determine the count; that case is reported as one
    // core.
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(n);
}

}  // namespace

// The three fixed locales are tested before the table, so a table row for them has no effect on
// this text. A locale found in neither gets #3634.
std::string GetAboutCountryText() {
    const std::string localeId = GetUserDefaultLocaleId();
    if (localeId == "0407") return "Deutschland";
    // The name is written as UTF-8 bytes. A hex escape runs on through any hex digits after it, so
    // check the next letter when editing one.
    if (localeId == "0C07") return "\xc3\x96sterreich";
    if (localeId == "041B") return "Slovensk\xc3\xa9 \xc5\xa1pecifik\xc3\xa1";
    if (const SLocaleRow* pRow = FindLocaleRow(localeId)) return GetLocaleDisplayName(*pRow);
    return TranslateText("#3634");
}

CAboutDlg::CAboutDlg(CPuxApp& app, CWnd* pParent) : CMLDialog(IDD_ABOUT, pParent), m_app(app) {
    RegisterAboutTemplate();
    // Ends this dialog first and then runs the command, whereas the processor button leaves the
    // box open.
    OnCommandHandler(IDC_ABOUT_SUPPORT, BN_CLICKED, [this] {
        // The technical-support sheet is an application command.
        EndDialog(IDOK);
        m_app.RunFrameCommand(36941);
    });
    // The processor counts open over this dialog (an application command of the developer tools).
    OnCommandHandler(IDC_ABOUT_PROCESSOR, BN_CLICKED, [this] { m_app.RunFrameCommand(45762); });
}

std::string CAboutDlg::BuildLocaleText() const {
    return GetAboutCountryText() + " / " + LangLetterToUpperCode(m_app.GetLanguage());
}

std::string CAboutDlg::BuildInfoText() const {
    const std::string version = m_app.GetVersionString(true);
    std::string text = "Version: " + version + "\r\n";
    // An empty distributor adds no line, so the lines after it have no fixed position in the
    // block.
    if (!m_app.m_strDistributor.empty()) text += m_app.m_strDistributor + "\r\n";
    text += "Path:" + m_app.m_strProgramFolder + "\r\n";
    text += "Cores:" + std::to_string(AboutProcessorCores()) + "\r\n";
    text += "Apple:" + TranslateText(AboutRunsUnderEmulation() ? "#2917" : "#2918") + "\r\n";
    text += "Locale:" + BuildLocaleText() + "\r\n";
    text += "Path substitution:" + m_app.GetSubstDataPath() + "\r\n";
    text += "Path design:" + m_app.GetDataFolders().m_strDesignsFolder + "\r\n";
    text += "Path backup:" + m_app.GetDataFolders().m_strBackupFolder + "\r\n";
    return text;
}

bool CAboutDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    const std::string title = m_app.m_bSubstMode ? TranslateText("#2119") : TranslateText("#1079");
    SetDlgItemText(IDC_ABOUT_TITLE, title + " " + m_app.GetVersionString(false));
    SetDlgItemText(IDC_ABOUT_VERSION, "Version: " + m_app.GetVersionString(true));
    SetDlgItemText(IDC_ABOUT_LOCALE, BuildLocaleText());
    SetDlgItemText(IDC_ABOUT_INFO, BuildInfoText());
    return true;
}
