// CMainFrame: the start screen shown while no timetable is open. Its tiles run the program's
// commands; the recent files and the demo files of the installation open when chosen.

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/Translate.h"
#include "ui/CMainFrame.h"

namespace {

/// The tiles: picture, text and the command each one runs.
struct SStartTile {
    const char* pszPicture;
    const char* pszText;
    int nCommand;
};
constexpr SStartTile kStartTiles[] = {
    {"wizard", "#3233", 57600},      // a new timetable
    {"demofiles", "#3236", 41186},   // the demo school
    {"tutorial", "#3237", 38969},    // the tutorial
    {"onlinehelp", "#3204", 41321},  // the help pages
    {"contactus", "#1631", 36941},   // technical support
};
constexpr int kStartOpenCommand = 57601;

/// The ".pux" files of the folder, by name.
std::vector<std::filesystem::path> StartScreenPuxFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& path = it->path();
        const std::string name = path.filename().string();
        // The extension must follow at least one character.
        if (it->is_regular_file(ec) && name.size() > 4 && name.find(".pux") != std::string::npos) files.push_back(path);
    }
    std::sort(files.begin(), files.end());
    return files;
}

/// The file name with every ".pux" taken out ("Demo-a.pux" gives "Demo-a").
std::string StartScreenDemoCaption(const std::filesystem::path& path) {
    std::string name = path.filename().string();
    for (std::size_t at; (at = name.find(".pux")) != std::string::npos;) name.erase(at, 4);
    return name;
}

}  // namespace

void CMainFrame::SetStartScreenSource(std::function<std::vector<std::string>()> recentFiles, std::string programFolder,
                                      std::function<void(const std::string&)> openFile) {
    m_recentSource = std::move(recentFiles);
    m_strProgramFolder = std::move(programFolder);
    if (!m_strProgramFolder.empty() && m_strProgramFolder.back() != '/') m_strProgramFolder += '/';
    m_openFile = std::move(openFile);
}

std::string CMainFrame::StartScreenPicture(const std::string& name) const {
    std::map<int, std::string> icons;
    m_icons.LoadCommandIconSet(name, icons);
    for (int nSize : {64, 48, 32, 16})
        if (auto it = icons.find(nSize); it != icons.end()) return it->second;
    return {};
}

void CMainFrame::BuildStartScreen() {
    m_startScreen = SStartScreenModel();
    m_startTileCommands.clear();
    m_startRecentCommands.clear();
    m_startRecentFiles.clear();
    m_startDemoFiles.clear();
    for (const SStartTile& tile : kStartTiles) {
        m_startScreen.m_tiles.push_back(
            {FinishCommandText(tile.pszText), {}, StartScreenPicture(tile.pszPicture), false});
        m_startTileCommands.push_back(tile.nCommand);
    }

    // The recent files, newest first, after the entry that opens any file. With none yet the
    // demo files stand in their place.
    m_startScreen.m_strRecentCaption = FinishCommandText("#4394");
    m_startScreen.m_recent.push_back({FinishCommandText("#3235"), {}, StartScreenPicture("open"), false});
    m_startRecentCommands.push_back(kStartOpenCommand);
    m_startRecentFiles.emplace_back();
    std::vector<std::string> recent = m_recentSource ? m_recentSource() : std::vector<std::string>();
    std::erase(recent, std::string());
    if (recent.empty() && !m_strProgramFolder.empty())
        for (const auto& path : StartScreenPuxFiles(m_strProgramFolder + "demos")) recent.push_back(path.string());
    const std::string recentPicture = StartScreenPicture("bell_recent");
    for (const std::string& path : recent) {
        if (path.find(".pxq") != std::string::npos) continue;
        const std::filesystem::path file(path);
        m_startScreen.m_recent.push_back({file.filename().string(), file.parent_path().string(), recentPicture, false});
        m_startRecentCommands.push_back(0);
        m_startRecentFiles.push_back(path);
    }

    // The demo files: the installation's "demos" folder, its countries' folders under
    // "international" and its "tutorial" folder, each group under its heading.
    m_startScreen.m_strDemosCaption = FinishCommandText("#3045");
    if (m_strProgramFolder.empty()) return;
    const std::filesystem::path demos = m_strProgramFolder + "demos";
    struct SDemoGroup {
        std::string heading;
        std::vector<std::filesystem::path> folders;
        const char* pszNumbered;  ///< numbered caption text, null: the file's own name
    };
    std::vector<std::filesystem::path> countries;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(demos / "international", ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec)) countries.push_back(it->path());
    std::sort(countries.begin(), countries.end());
    const SDemoGroup groups[] = {{FinishCommandText("#3227"), {demos}, "#3227"},
                                 {FinishCommandText("#4395"), countries, nullptr},
                                 {FinishCommandText("#1629"), {demos / "tutorial"}, "#3228"}};
    for (const SDemoGroup& group : groups) {
        bool bHeading = false;
        int nNumber = 0;
        for (const std::filesystem::path& folder : group.folders)
            for (const std::filesystem::path& file : StartScreenPuxFiles(folder)) {
                if (!bHeading) {
                    m_startScreen.m_demos.push_back({group.heading, {}, {}, true});
                    m_startDemoFiles.emplace_back();
                    bHeading = true;
                }
                ++nNumber;
                SStartScreenEntry entry;
                if (group.pszNumbered) {
                    entry.m_strCaption = TranslateText(group.pszNumbered) + " " + std::to_string(nNumber);
                    entry.m_strSecondLine = StartScreenDemoCaption(file);
                } else {
                    entry.m_strCaption = folder.filename().string() + " " + std::to_string(nNumber);
                    entry.m_strSecondLine = StartScreenDemoCaption(file);
                }
                entry.m_strPicture = recentPicture;
                m_startScreen.m_demos.push_back(entry);
                m_startDemoFiles.push_back(file.string());
            }
    }
}

void CMainFrame::UpdateRibbonForDocument(bool bStartScreen) {
    m_bStartScreen = bStartScreen;
    if (bStartScreen) BuildStartScreen();
    if (m_pHost) m_pHost->ShowStartScreen(bStartScreen ? &m_startScreen : nullptr);
}

void CMainFrame::OnStartScreenChoice(int nList, int nIndex) {
    if (nIndex < 0) return;
    const auto index = static_cast<std::size_t>(nIndex);
    switch (nList) {
    case StartScreenTiles:
        if (index < m_startTileCommands.size()) OnCommand(m_startTileCommands[index]);
        return;
    case StartScreenRecent:
        if (index >= m_startRecentFiles.size()) return;
        if (m_startRecentCommands[index] != 0) {
            OnCommand(m_startRecentCommands[index]);
        } else if (m_openFile) {
            const std::string path = m_startRecentFiles[index];  // the screen is rebuilt while it opens
            m_openFile(path);
        }
        return;
    case StartScreenDemos:
        if (index < m_startDemoFiles.size() && !m_startDemoFiles[index].empty() && m_openFile) {
            const std::string path = m_startDemoFiles[index];
            m_openFile(path);
        }
        return;
    default: return;
    }
}
