// CPuxApp: design settings, skin pictures, data folders and the start-up checks of the
// system code page and the partner's first-run help.

#include <filesystem>

#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "app/LanguageTable.h"
#include "app/LocaleTable.h"
#include "platform/CProfile.h"
#include "platform/DialogModel.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "printing/CPrintTemplate.h"
#include "ui/CTyvBox.h"

namespace {

/// The code page that a language's texts need, empty for the languages that need none.
std::string GetCodePageNeededByLanguage(int nLetter) {
    // Letters that share a code page fall through to one return. A letter without a case gives an
    // empty string, which CheckSystemCodePage takes as nothing to check.
    switch (nLetter) {
    case 's':
    case 'c':
    case 'p': return "1250";
    case 'R': return "1251";
    case 'o': return "1256";
    case kLanguageSimplifiedChinese: return "936";
    default: return {};
    }
}

}  // namespace

// The leading :: reaches the free function, which the member of the same name hides inside the
// class.
void CPuxApp::LoadDesignSettings() { m_design = ::LoadDesignSettings(); }

void CPuxApp::SaveDesignSettings() const { ::SaveDesignSettings(m_design); }

// The name is normalised before it is stored, because GetSkinImagePath passes the stored name on
// as it is.
void CPuxApp::SetSkinName(const std::string& name) { m_design.m_strSkinName = NormaliseSkinName(name); }

std::string CPuxApp::GetSkinImagePath(const std::string& name, int nSize) const {
    return FindSkinImagePath(m_strProgramFolder, m_design.m_strSkinName, name, nSize);
}

void CPuxApp::SetupDataFolders() {
    SDataFolderContext ctx{m_strProgramFolder, m_strUserFolder, m_strTempFolder, ReadAllowedDataRoots()};
    const std::string userPathFile = (GetProfilePath().parent_path() / "path.tyv").string();
    std::vector<std::string> refused;
    m_folders = ::SetupDataFolders(ctx, {userPathFile, m_strProgramFolder + "path.tyv"}, &refused);
    // One entry names every refused line: the log keeps one line per key.
    std::string strRefused;
    // The separator goes in front of every line but the first: "a" and "b" become "a | b".
    for (const std::string& line : refused) strRefused += (strRefused.empty() ? "" : " | ") + line;
    if (!strRefused.empty()) WriteErrorLogEntry("path.tyv refused:", strRefused, true);
    // The print designs keep their own copies of these paths, so they must be set again whenever
    // m_folders changes.
    PrintDesignFolders().strDesigns = m_folders.m_strDesignsFolder;
    PrintDesignFolders().strPictures = GetPicturePath({});
}

// Call this after SetupDataFolders, which assigns m_folders as a whole and would discard the
// school's folders. The pictures path depends on the program folder alone, so only the designs
// path is copied again.
void CPuxApp::ApplySchoolFolders() {
    SDataFolderContext ctx{m_strProgramFolder, m_strUserFolder, m_strTempFolder, ReadAllowedDataRoots()};
    ::ApplySchoolFolders(m_folders, ctx, m_strSchoolId);
    PrintDesignFolders().strDesigns = m_folders.m_strDesignsFolder;
}

std::string CPuxApp::GetSubstDataPath() const { return ::GetSubstDataPath(m_folders); }

// The subfolder is appended directly, so m_strDesignsFolder has to end with a separator.
std::string CPuxApp::GetGeneralDesignsFolder() const { return m_folders.m_strDesignsFolder + "general/"; }

std::string CPuxApp::GetSchoolLogoPath(bool bFullPath) const {
    const std::string folder = GetGeneralDesignsFolder();
    // The order decides: the template logo is used only when SchoolLogo.png does not exist.
    for (const char* name : {"SchoolLogo.png", "SchoolLogo_template.png"})
        if (FileExists(folder + name)) return bFullPath ? folder + name : std::string(name);
    return {};
}

std::string CPuxApp::GetPicturePath(const std::string& name) const {
    const std::string folder = m_strProgramFolder + "pictures/";
    if (name.empty()) return folder;
    // A name with a separator counts as a path and is returned unchanged; a bare "a.png" gets the
    // pictures folder in front.
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return name;
    return folder + name;
}

// Returns true only when the message was shown. Language 'R' needs 1251, so a system on 1250 gets
// the box and one on 1251 returns false.
bool CPuxApp::CheckSystemCodePage(const std::string& systemLocaleId) {
    const std::string systemCodePage = GetLocaleAnsiCodePage(systemLocaleId);
    const int nLanguage = GetLanguage();
    const std::string needed = GetCodePageNeededByLanguage(nLanguage);
    if (needed.empty() || systemCodePage == needed) return false;

    // The language letter is sent as its decimal character code: 'R' on a 1250 system gives
    // "?lang=82&cp=1250".
    const std::string address = BuildWebAddress(
        "/wrongcodepage_direct.php", {{"lang", std::to_string(nLanguage)}, {"cp", systemCodePage}});
    std::string content = TranslateText("#4233");
    // Without the program's website in the settings there is no page to point to.
    const bool bLink = !m_strWebSite.empty();
    const std::string link = bLink ? "<A HREF=\"" + address + "\">" + address + "</A>" : std::string();
    // The 6 is the length of "%HELP%". Without a website the link is empty, so the placeholder
    // just disappears from the text.
    if (const std::size_t at = content.find("%HELP%"); at != std::string::npos)
        content.replace(at, 6, link);
    else if (bLink)
        content += "\n\n<A HREF=\"" + address + "\">" + TranslateText("Help") + "</A>";

    CTyvBox box;
    box.m_data.m_strWindowTitle = "Tyv Loramesh";
    box.m_data.m_strMainInstruction = "Tyv Loramesh";
    box.m_data.m_strContent = content;
    box.m_data.m_bEnableHyperlinks = true;
    box.m_data.m_buttons = {{IDOK, "OK"}};
    if (bLink) box.m_data.m_buttons.push_back({IDHELP, "Help"});
    // Help opens the page and shows the box again; any other answer ends the loop.
    for (;;) {
        // Read before DoModal, so that it tells whether an answer was waiting for this showing of
        // the box.
        const bool bUser = GetDialogPresenter() || (!IsQuietMode() && GetQueuedAnswerCount() > 0);
        if (box.DoModal() != IDHELP) break;
        ShellOpen(address);
        if (!bUser) break;  // nobody would ever answer otherwise
    }
    return true;
}

void CPuxApp::ShowInitialHelp(bool bOnlyFirstTime) {
    if (!IsSupportSitePartner()) return;
    if (RegReadString("Loramesh", "Init", "ShowedInitialHelp") == "1" && bOnlyFirstTime) return;
    // The mark is written before the consent and window checks, so a first run that opens no page
    // counts too.
    RegWriteString("Loramesh", "Init", "ShowedInitialHelp", "1");
    if (!IsWebContactAllowed() || !m_pHost) return;
    ShellOpen(BuildWebAddress("/support.php", {{"utm_source", "zelqa"},
                                              {"utm_medium", "zelqa"},
                                              {"utm_campaign", "partner"},
                                              {"version", GetVersionString(true)},
                                              {"lang", LangLetterToCode(GetLanguage())}}));
}
