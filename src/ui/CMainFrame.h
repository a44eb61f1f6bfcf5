#pragma once

#include <array>
// The main frame: the ribbon of the main window (built from the layout and the command
// table), the status bar's zoom controls and find box, and the document area. It talks to
// the window only through the platform's ribbon host, so it runs headless in tests.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/RibbonModel.h"
#include "ui/CCommandTable.h"
#include "ui/CFindResults.h"
#include "ui/CRibbonLayout.h"

class CRok;
class CViewWindow;

/// A command's state as the ribbon shows it.
struct SCommandUiState {
    bool m_bEnabled = true;
    bool m_bChecked = false;
};

/// The first command of the recent-file list in the file menu (one per entry).
inline constexpr int kFirstRecentFileCommand = 57616;
inline constexpr int kLastRecentFileCommand = 57631;
/// The file menu's recent-file list.
inline constexpr int kRecentFileListId = 1967;

class CMainFrame {
public:
    /// resolveIcon: icon name -> skin image path without size and extension.
    CMainFrame(std::function<std::string(const std::string&)> resolveIcon, std::string vendorFolder);
    ~CMainFrame();

    CCommandTable& GetCommandTable() { return m_table; }
    CCommandIconLoader& GetIconLoader() { return m_icons; }

    /// Builds the ribbon of the mode and shows it through the host (when there is one).
    bool CreateRibbon(const SRibbonLayoutOptions& options, std::shared_ptr<IRibbonHost> host);
    /// Re-applies the command table after a language change; icons already loaded stay.
    void RefreshCommandTexts();
    /// After a skin or font-size change: every icon is read again.
    void SetFontSize(int nFontSize);

    /// The open document's school year and title; null closes the document area.
    void SetDocument(const CRok* pRok, const std::string& title);
    /// Shows the document's window in the document area (null: the summary again).
    void SetDocumentWindow(CViewWindow* pWindow);
    /// Selects the ribbon's first tab.
    void SelectFirstTab();
    /// Refills the view, term, week and day galleries from the open school year (each item
    /// runs the document's gallery command: 35790, 37969, 38801 or 40284 + the record's place
    /// in its list; the current one is ticked) and shows them again.
    void RefreshDocumentGalleries();

    /// One report of the print tab's report gallery: its name and whether it is current.
    struct SPrintGalleryEntry {
        std::string m_strCaption;
        bool m_bCurrent = false;
        std::string m_strPicture;  ///< the icon's name; empty (or none found): the printer
    };
    /// The first command of the report gallery: entry i runs kPrintReportFirstId + i.
    static constexpr int kPrintReportFirstId = 44600;
    static constexpr int kPrintReportMaxCount = 100;
    /// Shows (or hides) the print tab and the close-preview group of the first tab, fills the
    /// report gallery with the entries and selects the print tab (or the first tab again).
    void UpdatePrintTab(bool bShow, const std::vector<SPrintGalleryEntry>& reports);
    bool IsPrintTabShown() const;
    /// Shows (and selects) or hides the substitution print preview's tab; shown, its report
    /// gallery (42746, entry i runs kSuplReportFirstId + i) and its interval gallery (42748,
    /// kSuplIntervalFirstId + i) get the entries.
    void ShowSubstitutionPrintTab(bool bShow, const std::vector<SPrintGalleryEntry>& reports = {},
                                  const std::vector<SPrintGalleryEntry>& intervals = {});
    static constexpr int kSuplReportFirstId = 46700;
    static constexpr int kSuplIntervalFirstId = 46720;
    static constexpr int kSuplGalleryMaxCount = 20;
    /// The substitution ribbon's object drop-downs (2221 teachers, 2222 classes, 2223 rooms):
    /// entry i of list k runs 42752 + 1000 k + i; empty names are left out.
    void SetSubstitutionObjectLists(const std::array<std::vector<std::string>, 3>& lists);

    /// Applies the look: the ticks of its commands, the icon size of its font size, the icons
    /// of its skin (read again when the skin or the font size changed) and the window's colour
    /// scheme and direction (CMainFrame_Look.cpp).
    void ApplyLook(const SRibbonLook& look);
    const SRibbonLook& GetLook() const { return m_look; }

    // --- start screen (CMainFrame_StartScreen.cpp) ----------------------------------------
    /// Where the start screen finds its files: the recent-file list (newest first) and the
    /// program folder, whose "demos" folder holds the demo files; a chosen file goes to
    /// openFile.
    void SetStartScreenSource(std::function<std::vector<std::string>()> recentFiles, std::string programFolder,
                              std::function<void(const std::string&)> openFile);
    /// Shows the start screen, rebuilt from the source (true), or the document area (false).
    void UpdateRibbonForDocument(bool bStartScreen);
    bool IsStartScreenShown() const { return m_bStartScreen; }
    const SStartScreenModel& GetStartScreen() const { return m_startScreen; }
    /// A tile, recent file or demo file was chosen (list: EStartScreenList).
    void OnStartScreenChoice(int nList, int nIndex);

    /// A command from the ribbon, the file menu or the quick-access bar. Answers false when
    /// no one runs it: the user is told that the command is not available yet.
    bool OnCommand(int nId);
    /// A command's keyboard shortcut: the command's own handler, as its ribbon control runs it;
    /// a command whose controls are all hidden, or that is not available yet, does nothing
    /// and says nothing. True when the command ran.
    bool OnAccelerator(int nId);
    /// Commands that the application handles first (answers true when it did).
    void SetCommandHandler(std::function<bool(int)> handler) { m_commandHandler = std::move(handler); }
    /// Gives the state of a command (true when the provider knows the command).
    void SetCommandStateProvider(std::function<bool(int, SCommandUiState&)> provider) {
        m_stateProvider = std::move(provider);
    }
    /// Asks the provider for the state of every command the ribbon shows and passes the
    /// changes to the window (run while the program is idle and after each command).
    void UpdateCommandStates();
    /// The faces of the substitution date popups (5241, 5245): the source gives the current
    /// day's text, read with the command states; a changed text is shown at once.
    void SetDateFaceSource(std::function<std::string()> source) { m_dateFaceSource = std::move(source); }
    /// The state the ribbon shows for the command (enabled when the provider does not know it).
    SCommandUiState GetCommandState(int nId) const;

    /// The file menu's recent-file list: one entry per path, numbered, commands from 57616.
    void SetRecentFiles(const std::vector<std::string>& paths);

    void OnZoomScroll(int nCode, int nPosition);
    void OnZoomPaneClick();
    int GetZoom() const { return m_nZoom; }
    /// The user's zoom: shown, and handed to the zoom handler (the open timetable's view).
    void SetZoom(int nZoom);
    /// Shows a zoom without handing it on (the view definition of the document shown).
    void ShowZoom(int nZoom);
    /// Receives the zoom the user sets (a percentage, -1 fit to window).
    void SetZoomHandler(std::function<void(int)> handler) { m_zoomHandler = std::move(handler); }

    // --- status bar ------------------------------------------------------------------------------
    /// The status bar's panes, left to right: the message pane (id 0), the zoom pane (5218)
    /// and the zoom slider (5217). Pane texts are kept here and shown by the window.
    static constexpr int kStatusMessagePane = 0;
    static constexpr int kStatusZoomPane = 5218;
    static constexpr int kStatusSliderPane = 5217;
    /// The command that shows and hides the status bar (ticked while it is shown).
    static constexpr int kStatusBarCommand = 59393;
    /// Sets the text of the pane with that id and shows it; false for an unknown pane.
    bool SetPaneText(int nPaneId, const std::string& text);
    /// The pane's text (empty for an unknown pane).
    std::string GetPaneText(int nPaneId) const;
    /// The ids of the panes, left to right.
    std::vector<int> GetPaneIds() const;
    /// Shows or hides the status bar at the window's bottom.
    void ShowStatusBar(bool bShow);
    bool IsStatusBarShown() const { return m_bStatusBarShown; }

    void OnFindText(const std::string& text);
    /// Receives the find box's first match (null when nothing matched) after every change of
    /// its text: the open timetable's card pane shows that record.
    void SetFindHandler(std::function<void(const CRokObjectBase*)> handler) { m_findHandler = std::move(handler); }
    const CFindResults& GetFindResults() const { return m_find; }
    const CRokObjectBase* GetFindSelection() const { return m_pFindSelection; }

    const SRibbonModel& GetModel() const { return m_model; }
    bool IsRibbonExpanded() const { return !m_model.m_bMinimised; }

private:
    /// The galleries' items and visibility in the model (CMainFrame_Galleries.cpp).
    void FillDocumentGalleries();
    /// Runs the command; false when nothing handles it (not available yet).
    bool RunCommand(int nId);
    bool IsCommandShown(int nId) const;
    void UpdateZoomPanes();
    void PushModel();
    /// Fills a print gallery with an entry a command from nFirstId on (at most nMaxCount), each
    /// with its picture's icons, else the printer's.
    void FillPrintGallery(int nGallery, int nFirstId, int nMaxCount, const std::vector<SPrintGalleryEntry>& entries);
    std::vector<const CRokObjectBase*> SearchableRecords() const;

    CCommandTable m_table;
    CCommandIconLoader m_icons;
    SRibbonLayoutOptions m_options;
    SRibbonModel m_model;
    std::shared_ptr<IRibbonHost> m_pHost;
    std::function<bool(int)> m_commandHandler;
    std::function<bool(int, SCommandUiState&)> m_stateProvider;
    std::function<void(int)> m_zoomHandler;
    std::function<std::string()> m_dateFaceSource;
    std::function<void(const CRokObjectBase*)> m_findHandler;
    std::map<int, SCommandUiState> m_states;  ///< the states the window shows, by command
    const CRok* m_pRok = nullptr;
    int m_nZoom = 100;
    CFindResults m_find;
    const CRokObjectBase* m_pFindSelection = nullptr;
    struct SStatusPane {
        int m_nId = 0;
        std::string m_strText;
    };
    std::vector<SStatusPane> m_statusPanes{
        {kStatusMessagePane, {}}, {kStatusZoomPane, "100%"}, {kStatusSliderPane, {}}};
    bool m_bStatusBarShown = true;

    void BuildStartScreen();
    /// The largest icon file of the skin picture up to 64 pixels; empty when there is none.
    std::string StartScreenPicture(const std::string& name) const;
    std::function<std::vector<std::string>()> m_recentSource;
    std::string m_strProgramFolder;
    std::function<void(const std::string&)> m_openFile;
    SStartScreenModel m_startScreen;
    std::vector<int> m_startTileCommands;    ///< the command of each tile
    std::vector<int> m_startRecentCommands;  ///< a command, or 0 for a file
    std::vector<std::string> m_startRecentFiles;
    std::vector<std::string> m_startDemoFiles;  ///< empty for headings
    bool m_bStartScreen = false;
    SRibbonLook m_look;
};
