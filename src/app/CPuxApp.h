#pragma once
// CPuxApp: the application object. Start-up (InitInstance) brings the program up in a
// fixed order: the error log, the design settings, the program and data folders, the
// command line, the profile and recent files, the user-interface language, the splash
// window, the language texts, the mode, the main window, the first-use bookkeeping, the
// command line's file and the start screen. ExitInstance and the destructor undo it.
//
// The application keeps the process-wide state that the rest of the program reads through
// it: the language (through its translation engine, installed as the platform's
// translation hook), the mode, the folders, the design settings, the colours of the
// timetable views and the palettes. Headless (no main-window host installed) it starts and
// ends the same way without windows.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/CTranslationEngine.h"
#include "app/DataFolders.h"
#include "app/DesignSettings.h"
#include "app/StartScreen.h"
#include "model/RecordPalette.h"
#include "platform/Colour.h"

class CMainFrame;
class CChildFrame;
class CFrameErrorPaneSplitter;
class CGenerationCommands;
class CGenerWindowHost;
class CPuxDoc;
class CSuplCommands;
class CSuplDoc;
class CPuxvrhWnd;
class CZWnd;
class IInstanceChannel;
class IMainWindowHost;
struct SCommandUiState;

/// Where the application finds its installation and keeps its files.
struct SAppEnvironment {
    std::string m_strProgramFolder;  ///< the installation's data folder, "/" at the end
    std::string m_strUserFolder;     ///< the user's writable data folder, "/" at the end
    std::string m_strTempFolder;     ///< the user's private temporary folder, "/" at the end
    /// The folders of this system (AppFolders.h).
    static SAppEnvironment FromSystem();
};

/// Colours and theme of the timetable views.
struct ViewColours {
    int m_nTheme = 0;                                ///< the GUI kit's theme number
    COLORREF m_rgbBackground = RGB(206, 206, 211);
    COLORREF m_rgbPanel = RGB(121, 121, 144);
    COLORREF m_rgbInfoCard = RGB(144, 144, 161);
    COLORREF m_rgbFace = RGB(240, 240, 240);         ///< the system's 3-D face colour
    COLORREF m_rgbHighlight = RGB(236, 233, 216);
    int m_nCardShadows = 1;
};
/// The colours from the profile section "Settings" ("m_XTTheme", "m_PuxvrhBackColor",
/// "m_PuxvrhPanelColor", "m_PuxvrhInfoCardColor", "CardShadows"); missing values keep the
/// defaults. The stored theme maps 0->1, 1->0, 2->2, 3->3, 4->10; other values give 1.
ViewColours ReadViewColours();

/// What other subsystems plug into the application; each may stay empty.
struct SAppServices {
    /// Asks the update server whether a newer version exists (with data of the document,
    /// which may be null); false when it has no result. Never runs downloaded code.
    std::function<bool(CPuxDoc*)> m_versionCheck;
    /// Shows the anonymous questionnaire for the document.
    std::function<void(CPuxDoc*)> m_anonymousFeedback;
    /// Runs the batch generation over the open timetables; answers the exit code.
    std::function<int(const std::vector<CPuxDoc*>&)> m_batchGeneration;
    /// Downloads the start screen's pictures.
    std::shared_ptr<IStartScreenDownloader> m_pDownloader;
    /// Lets open documents rename their default-named objects after a language switch
    /// (the ten old texts in their fixed order).
    std::function<void(CPuxDoc&, const std::vector<std::string>&)> m_renameDefaultObjects;
};

class CPuxApp {
public:
    explicit CPuxApp(SAppEnvironment env = SAppEnvironment::FromSystem());
    virtual ~CPuxApp();
    CPuxApp(const CPuxApp&) = delete;
    CPuxApp& operator=(const CPuxApp&) = delete;

    // --- start-up and exit ------------------------------------------------------------
    /// Brings the program up; false when it must end (the main window cannot be made, or the
    /// file named on the command line cannot be opened).
    bool InitInstance(const std::vector<std::string>& args);
    /// The message loop while the main window is open; 0 at once headless (or the exit code
    /// a batch run posted).
    int Run();
    /// Waits for background work, saves the start-screen data, frees what the application
    /// keeps; answers the exit code.
    int ExitInstance();

    // --- languages and texts ------------------------------------------------------------
    CTranslationEngine& GetTranslationEngine() { return *m_pTranslation; }
    const CTranslationEngine& GetTranslationEngine() const { return *m_pTranslation; }
    int GetLanguage() const { return m_pTranslation->GetLanguage(); }
    /// True when the text is exactly the two code characters of the current language ("EN");
    /// case matters.
    bool IsCurrentLanguageCode(const std::string& text) const;
    int GetFallbackLanguage() const { return m_pTranslation->GetFallbackLanguage(); }
    /// Loads "lang/lang.tyv" of the program folder for the current language; shows "#2568"
    /// when it cannot be read (the tables keep what they held).
    void LoadLangFile();
    /// Loads the personal translations of the current language (GetPersonalTranslationPath).
    SPersonalLoadResult LoadPersonalTexts();
    bool SavePersonalTexts();
    /// Switches the user-interface language (texts, fallback, layout direction, face name,
    /// title); the caller writes "Language"/"Lang0" when the choice is to last.
    void SetLanguage(int nLetter);
    /// The forced setting when it is not -1, else whether the language reads right to left.
    bool IsRightToLeft() const;
    /// The character set of a letter (negative: the current language); -1 for '*'.
    int GetLanguageCharset(int nLetter) const;
    /// True for the languages 'G', 'H', 'T' and 'E'.
    bool IsLanguageGHTE() const;
    /// The two code characters of the current language ("SK"), empty when not in the table.
    std::string CurrentLanguageCode() const;
    /// The user folder, "lang_personal_" and the current code, without an extension.
    std::string GetPersonalTranslationPath() const;
    /// The path of the language file.
    std::string GetLangFilePath() const;
    /// The character set that fonts use (set with the language).
    int GetFontCharset() const { return m_nFontCharset; }
    /// The dialogs' face name: the translation of "#3589" ("Arial" before the texts load).
    const std::string& GetDialogFaceName() const { return m_strDialogFaceName; }

    // --- folders ------------------------------------------------------------------------
    const SDataFolders& GetDataFolders() const { return m_folders; }
    /// The folder set-up: defaults, then "path.tyv" (the user's profile folder first, then
    /// the program folder); refused redirections are written to the error log.
    void SetupDataFolders();
    /// Adapts the designs, substitution and backup folders to m_strSchoolId.
    void ApplySchoolFolders();
    std::string GetSubstDataPath() const;
    /// Substitution mode: loads "main.spl" of the substitution folder (a first start makes the
    /// folder; damaged data are kept beside and announced once) and sets up the commands.
    void LoadSubstitutionData();
    CSuplDoc* GetSubstitutionDocument() const { return m_pSuplDoc.get(); }
    /// The substitution planner window shown in substitution mode (null otherwise, or when no
    /// skin of the planner loads).
    CZWnd* GetPlannerWindow() const { return m_pPlanner.get(); }
    CPuxvrhWnd* GetPlannerFloatingTimetable() const { return m_pSuplFloating.get(); }
    /// Takes the planner out of the main window and closes it.
    void ClosePlannerWindow();
    /// The designs folder + "general/".
    std::string GetGeneralDesignsFolder() const;
    /// "SchoolLogo.png", else "SchoolLogo_template.png" of the general designs folder (full
    /// path or bare name), else empty.
    std::string GetSchoolLogoPath(bool bFullPath) const;
    /// The pictures folder (empty name), a name holding a separator unchanged, else the
    /// name in the pictures folder.
    std::string GetPicturePath(const std::string& name) const;

    // --- design and skins ----------------------------------------------------------------
    void LoadDesignSettings();
    void SaveDesignSettings() const;
    void SetSkinName(const std::string& name);
    /// The path of a skin picture with its fallbacks; empty when there is none.
    std::string GetSkinImagePath(const std::string& name, int nSize) const;
    /// Tells the user when the system's code page does not fit the language; true when told.
    bool CheckSystemCodePage(const std::string& systemLocaleId);
    /// The partner's first-run help page (only for the partner keeping a support site).
    void ShowInitialHelp(bool bOnlyFirstTime);

    // --- commands and version -------------------------------------------------------------
    /// "2025.4.1" with the dot form, else "2025 " (with the blank).
    std::string GetVersionString(bool bDotForm);
    /// The title: "#1079" (or "#2119" in substitution mode) translated, a blank, the version.
    std::string GetAppTitle() const;
    /// Puts the title on the main window when it begins with "Tyv" and is longer than 8.
    void ApplyAppTitle();
    /// Every five days, when the user's settings allow and an update service is plugged in,
    /// asks "#3010" and runs the version check.
    void PeriodicVersionCheck();
    /// The version check at once; without a result the maker's website opens.
    void OnCheckForUpdates();
    /// A copy of the most recent document, read without a window; null when there is none.
    std::unique_ptr<CPuxDoc> LoadRecentDocumentCopy();
    /// Opens the recent file of a command 57616..57631; false in substitution mode.
    bool OpenRecentFile(int nCommandId);
    /// The help page ("?SubstHelp" in substitution mode, else the start page).
    void OpenHelp();
    /// File New: a new empty timetable in the main window, which opens its settings sheet.
    void OnFileNew();
    /// A new empty timetable document kept by the application and shown (no settings sheet).
    CPuxDoc* NewTimetableDocument();
    /// The demo files: a list of the installation's example timetables; the chosen one opens.
    void OnDemoFiles();
    /// Help > Language: the language dialog; the chosen language applies at once and lasts.
    void OnChooseLanguage();
    /// The About dialog.
    void OnAbout();
    /// Command 36941: the technical-support sheet.
    void OnTechnicalSupport();
    /// Runs a command as the ribbon does (the main frame's route); false without a main frame
    /// or when no one runs it.
    bool RunFrameCommand(int nId);
    /// Opens a timetable file into a new document kept by the application; null (reason in
    /// GetLastOpenError) when it cannot be read or its open password is not given (asked in a
    /// dialog with a main window, else on the terminal of m_nPasswordInputFd).
    CPuxDoc* OpenDocumentFile(const std::string& path);
    const std::string& GetLastOpenError() const { return m_strLastOpenError; }
    /// Shows the reason of the last failed open in a message box, unless the document's read
    /// has shown it already (a damaged, foreign or newer file says why itself): one box a refusal.
    void TellLastOpenError();
    /// Opens a copy of a timetable (a recovery copy, a backup) under the title: it has no file
    /// name, so saving asks for one, and it never enters the recent-file list. Null as
    /// OpenDocumentFile.
    CPuxDoc* OpenDocumentCopy(const std::string& path, const std::string& title);
    /// The report folder of crashes ("crash/" in the user folder).
    std::string GetCrashReportFolder() const { return m_strUserFolder + "crash/"; }
    /// Offers the report a crash of an earlier run kept: sending it (only when the user agrees)
    /// and opening its recovery copy. Nothing when there is none.
    void OfferCrashReport();
    /// The advanced settings' text stored: a "!" text runs as an advanced command on the active
    /// timetable and is emptied; any other text becomes the generator's parameter text.
    void ApplyAdvancedSettingsText();
    /// Lists the local timetable backups; the chosen one opens titled "Backup recovered from"
    /// and its time, under the temporary folder, never in the recent-file list. False when
    /// nothing opened.
    bool RestoreTimetableBackup();
    /// The open timetable documents, oldest first.
    std::vector<CPuxDoc*> GetOpenDocuments() const;
    /// The document the user works in (the last one opened), null when none.
    CPuxDoc* GetActiveFrameDocument() const { return m_pLastOpenedDoc; }
    /// The main frame of the main window; null when headless.
    CMainFrame* GetMainFrame() const { return m_pMainFrame.get(); }
    /// The recent-file list, newest first (at most 8 entries).
    const std::vector<std::string>& GetRecentFiles() const { return m_recentFiles; }
    /// Puts the path at the front of the recent-file list and stores the list.
    void AddToRecentFiles(const std::string& path);

    // --- helpers ----------------------------------------------------------------------------
    /// The text and "/" onto the user-action trail (while the trail records).
    void AppendActionTrail(const std::string& text);
    /// The text onto the trail; a trail past 10000 characters is emptied first.
    void AppendActionTrailRaw(const std::string& text);
    bool IsPartnerEdition() const { return !m_strDistributor.empty() && m_strDistributor == m_strPartner1; }
    bool IsSecondPartner() const { return !m_strDistributor.empty() && m_strDistributor == m_strPartner2; }
    bool IsThirdPartner() const { return !m_strDistributor.empty() && m_strDistributor == m_strPartner3; }
    bool IsSupportSitePartner() const { return IsThirdPartner(); }
    bool IsOnlinePartnerDistributor() const { return IsPartnerEdition(); }
    /// Whether the user's settings allow the program to contact the maker's website on its
    /// own (profile "versioncheck"/"Enabled", off unless "1").
    bool IsWebContactAllowed() const;
    /// Asked when the user closes the main window: unsaved personal translations are offered
    /// for saving; false keeps the window open.
    bool OnMainWindowClose();
    /// Closes the main window again once no generation runs and no dialog stands over it.
    void CloseOnceGenerationEnded();
    /// The arguments of a later start, handed over by the desktop ("/dde"): their timetable
    /// files open here and the main window comes to the front.
    void OnArgumentsFromAnotherStart(const std::vector<std::string>& args);
    /// Files dropped on the main window: each opens as File > Open opens it (a file that
    /// cannot be opened says why); nothing in substitution mode.
    void OnFilesDropped(const std::vector<std::string>& files);
    /// The system ends the program (a logout, a shutdown, kill): every timetable with unsaved
    /// changes leaves a backup of itself as it is (reason "ended"), to be opened again from
    /// File > Backup; nothing is asked.
    void OnTerminationRequested();

    // --- state read by the rest of the program ------------------------------------------------
    SAppServices m_services;
    SCommandLine m_commandLine;
    bool m_bSubstMode = false;        ///< substitution mode ("-Z1"), fixed for the run
    bool m_bAutoMode = false;         ///< "/auto"
    bool m_bTutorialMode = false;     ///< "/xtutor"
    bool m_bCmdLineExport = false;    ///< "-Z2" or "-XML_OUT"
    bool m_bBatchGenerate = false;    ///< batch generation requested and allowed
    bool m_bPrintPdf = false;         ///< "--print-pdf": print the file to a PDF file and quit
    bool m_bOpenDetached = false;     ///< "-W"
    bool m_bNewDocumentFromCommand = false;
    bool m_bLoadingDocument = false;  ///< set while the version check loads a document copy
    std::string m_strAdvancedText;
    std::string m_strEngineText;
    std::string m_strProgramFolder;
    std::string m_strUserFolder;
    std::string m_strTempFolder;
    std::string m_strRunId;           ///< 16 hexadecimal digits, fresh at every start
    std::string m_strAppName;         ///< the translation of string resource 62559 (at most 99 characters)
    std::unique_ptr<ViewColours> m_pColours;
    COLORREF m_rgbButtonFace = RGB(240, 240, 240);
    std::array<COLORREF, kRecordPaletteSize> m_palDefault{};
    std::array<COLORREF, kRecordPaletteSize> m_palDefault2{};
    SDesignSettings m_design;
    int m_nDpiMode = 1;
    std::string m_strSchoolId;
    std::string m_strDistributor;     ///< the installation's distributor (none in this build)
    std::string m_strInstallerToRun;  ///< a downloaded installer; never started by the program
    std::string m_strWebSite;         ///< the maker's website: "[Web] Site" of the profile, none by default
    SStartScreenData m_startScreen;
    std::string m_strPendingStartScreen;
    int m_nUsage = 0;                 ///< the start counter read at start-up
    std::string m_strBuildTag;        ///< stored when the version text is first built
    int m_nExitCode = 0;
    /// The files of this start went to the program already running; nothing else to do.
    bool m_bHandedToRunningInstance = false;
    /// The name under which the running program receives later starts' files.
    std::string m_strInstanceChannelName;
    /// Where a start without a window reads an open password from (a terminal only).
    int m_nPasswordInputFd = 0;

private:
    CPuxDoc* OpenTimetable(const std::string& path, bool bRecentFile);
    /// Installs the crash handler with this run's facts and its recovery copy of the active document.
    void InstallAppCrashHandler();
    bool AskOpenPassword(const CPuxDoc& doc, const std::string& path);
    void CreateDefaultPalettes();
    void PickLanguage(const std::string& stored);
    void CountUsage();
    void FirstUseBookkeeping();
    void RefreshKitServices();
    /// The maker's website + path + "?" + the URL-encoded pairs joined by "&".
    std::string BuildWebAddress(const std::string& path,
                                const std::vector<std::pair<std::string, std::string>>& query) const;
    std::shared_ptr<IMainWindowHost> Host() const { return m_pHost; }
    /// Builds the main frame's ribbon in the main window (when the back-end has a ribbon host).
    void CreateMainFrame();
    /// Shows the active document in the main frame.
    void ShowDocumentInFrame();
    /// The ribbon commands the application answers (open, demo file, save, close, help).
    bool OnFrameCommand(int nId);
    /// The enabled state of the commands that need a document or an undo step.
    bool GetFrameCommandState(int nId, SCommandUiState& state);
    /// The zoom the user set: kept in the shown timetable's current view definition.
    void OnFrameZoom(int nZoom);
    /// Save as: asks for the file, saves there; the document then carries that path.
    bool SaveActiveDocumentAs();
    /// Shows the ribbon's print tab with the document's reports (the current one the only
    /// selected one).
    void ShowPrintTab(CPuxDoc& doc);
    /// A report of the print tab's gallery was chosen: it becomes current and is previewed.
    bool OnPrintReportChosen(int nIndex);
    void OpenFileFromFrame(const std::string& path);
    /// The look commands: ribbon colours 692-695, font sizes 696-699, skins 2298, 2299, 2358
    /// and 2359, right to left 717, card shadows 5210, the reset 5211; false for other ids
    /// (CPuxApp_Look.cpp).
    bool OnLookCommand(int nId);
    /// Hands the design settings and the view colours to the main frame.
    void ApplyLookToFrame();
    /// Closes the active document after asking to save its changes.
    void CloseActiveDocument();
    /// Closes the document, with bAskToSave after asking to save its changes (Cancel keeps it).
    void CloseDocument(CPuxDoc* pDoc, bool bAskToSave);
    /// Takes every document's window out of the main window and destroys it (before the
    /// documents go).
    void CloseDocumentWindows();

    std::shared_ptr<CTranslationEngine> m_pTranslation;
    std::shared_ptr<IMainWindowHost> m_pHost;
    bool m_bCloseAfterGeneration = false;      ///< a close waits for a running generation to end
    std::shared_ptr<int> m_pAliveToken = std::make_shared<int>(0);  ///< expires with the program object
    std::shared_ptr<CMainFrame> m_pMainFrame;  ///< the ribbon, zoom and find box of the main window
    std::shared_ptr<IInstanceChannel> m_pChannel;
    /// The document's view of the shown document window's splitter (the error pane's rows).
    std::shared_ptr<CFrameErrorPaneSplitter> m_pErrorPaneSplitter;
    SDataFolders m_folders;
    /// The generation front end of the documents the program opens or makes (declared before
    /// the documents, so that it outlives them).
    std::unique_ptr<CGenerationCommands> m_pGenerationCommands;
    /// The generator's host of the window's generations, installed while the program runs.
    std::shared_ptr<CGenerWindowHost> m_pGeneratorHost;
    std::vector<std::unique_ptr<CPuxDoc>> m_documents;
    CPuxDoc* m_pLastOpenedDoc = nullptr;
    /// The window of each open document while the main window shows documents; declared
    /// after the documents so that the windows go first.
    std::map<const CPuxDoc*, std::unique_ptr<CChildFrame>> m_childFrames;
    /// In substitution mode: the substitution document of the substitution folder and the
    /// commands of the substitution ribbon on it (LoadSubstitutionData).
    std::unique_ptr<CSuplDoc> m_pSuplDoc;
    std::unique_ptr<CSuplCommands> m_pSuplCommands;
    std::unique_ptr<CZWnd> m_pPlanner;
    /// The planner's floating timetable window (one at a time).
    std::shared_ptr<CPuxvrhWnd> m_pSuplFloating;
    std::string m_strLastOpenError;
    bool m_bLastOpenErrorTold = false;  ///< the document's read has shown m_strLastOpenError's reason
    std::vector<std::string> m_recentFiles;
    std::string m_strDialogFaceName = "Arial";
    int m_nFontCharset = 0;
    bool m_bSplashShown = false;
    bool m_bInitialised = false;
    bool m_bExited = false;
    std::string m_strPartner1, m_strPartner2, m_strPartner3;
};

/// The application object of the process, null when there is none.
CPuxApp* GetPuxApp();
/// True for the start counts (read before the increment) at which start-up offers the
/// anonymous questionnaire: 30 and every positive multiple of 200.
bool IsAnonymousFeedbackStart(int nUsage);
