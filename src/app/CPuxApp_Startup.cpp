// CPuxApp: start-up, the message loop and exit.

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "app/AppFolders.h"
#include "app/BatchGenerate.h"
#include "app/CFrameErrorPaneSplitter.h"
#include "app/CInitJazykDlg.h"
#include "app/CPictureFileRenderer.h"
#include "app/CPuxApp.h"
#include "app/CTranslateDlg.h"
#include "app/CrashReport.h"
#include "app/LanguageTable.h"
#include "app/LocaleTable.h"
#include "app/PrintCommands.h"
#include "core/UniqueId.h"
#include "core/XMLNode.h"
#include "document/Backup.h"
#include "document/CPuxDoc.h"
#include "document/GenerationFrontEnd.h"
#include "document/PlacementView.h"
#include "generation_ui/dlg/CErrorItemCollector.h"
#include "generation_ui/dlg/CGenerWindowHost.h"
#include "generation_ui/dlg/CGenerationCommands.h"
#include "platform/BatchHeap.h"
#include "platform/CProfile.h"
#include "platform/CTime.h"
#include "platform/FileUtil.h"
#include "platform/InstanceChannel.h"
#include "platform/MainWindowHost.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/dlg/CRecordEditors.h"
#include "substitutions/CSuplDoc.h"
#include "substitutions/dlg/SuplCommands.h"
#include "ui/CMainFrame.h"
#include "ui/CVyberDlg.h"
#include "ui/DialogServices.h"
#include "ui/SkinImage.h"

namespace {

/// The splash window's size.
constexpr int kSplashWidth = 500;
constexpr int kSplashHeight = 278;

/// The locale id whose code page start-up checks: only where the environment names a
/// locale with an 8-bit code page (a UTF-8 system shows every language's texts).
std::string GetLocaleIdForCodePageCheck() {
    // The first variable that is set and not empty decides, in the order POSIX gives them: LC_ALL
    // overrides LC_CTYPE, which overrides LANG. A variable set to an empty text is passed over as
    // if it were not there.
    std::string value;
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* p = std::getenv(name);
        if (p && *p) {
            value = p;
            break;
        }
    }
    // An empty result tells InitInstance to leave the code page check out. The plain "C" and
    // "POSIX" locales name no language, so they end here too.
    if (value.empty() || value == "C" || value == "POSIX") return {};
    std::string lower;
    // The name is lowered so that both spellings are found: "cs_CZ.UTF-8" becomes "cs_cz.utf-8"
    // and gives an empty result, while "cs_CZ.ISO-8859-2" goes on to the locale id. The cast keeps
    // bytes above 127 from reaching tolower as negative values, which it does not accept.
    for (char c : value) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos) return {};
    return GetUserDefaultLocaleId();
}

}  // namespace

// True for 30, 200, 400, 600 and so on. Zero needs the extra test because 0 % 200 is 0 as well,
// and the very first start must not count. CountUsage passes the count from before its own
// increment, so 30 is the 31st counted start.
bool IsAnonymousFeedbackStart(int nUsage) { return nUsage == 30 || (nUsage > 0 && nUsage % 200 == 0); }

// Builds the program up in a fixed order: log and settings, the services the dialogs and documents
// call back, the command line, language and texts, then the window and the files. False means
// there is nothing to run: the files went to a running instance (m_bHandedToRunningInstance is
// set), the main window could not be created, or a file did not open. ExitInstance takes back the
// hooks installed here, so a new one needs its counterpart there.
bool CPuxApp::InitInstance(const std::vector<std::string>& args) {
    m_bInitialised = true;
    m_pHost = GetMainWindowHost();

    m_strRunId = fmt::format("{:016X}", static_cast<unsigned long long>(MakeUniqueId64()));
    m_pLastOpenedDoc = nullptr;
    m_nDpiMode = 1;
    m_rgbButtonFace = RGB(240, 240, 240);

    // The path has to be set before the "Start" entry below, the first one written.
    SetErrorLogPath(m_strTempFolder + "tterror.log");
    // A batch run's start-up entries ("Start", "CmdLine:") go to the log in one rewrite.
    const bool bHoldLog = ParseCommandLine(args).WantsBatchGeneration();
    if (bHoldLog) HoldErrorLogEntries(true);
    WriteErrorLogEntry("Start", "", true);

    LoadDesignSettings();
    // The web addresses come from the settings only; a fresh installation knows none.
    m_strWebSite = GetProfileString("Web", "Site");
    SetHelpSiteAddress(GetProfileString("Web", "HelpSite"));
    GetPuxDocEnvironment().m_strDownloadUrl = GetProfileString("Web", "DownloadSite");
    // This resolver and several hooks below capture this object, so they must not outlive it;
    // ExitInstance replaces them with empty ones.
    SetSkinImageResolver([this](const std::string& name, int nSize) { return GetSkinImagePath(name, nSize); });
    // The window's generations run on the program's generator host.
    m_pGeneratorHost = std::make_shared<CGenerWindowHost>();
    SetGeneratorHost(m_pGeneratorHost);
    SetRecordEditors(&GetDialogRecordEditors());
    // The dialog works on the caller's own selection list. A result other than 1 is reported as no
    // choice made.
    CPuxDoc::SetRoomChooser([](CRok& rok, CObList& selection) {
        CVyberDlg dlg(&rok, 5, &selection);
        return dlg.DoModal() == 1;
    });
    SetErrorItemCollector(&GetApplicationErrorItemCollector());
    InstallErrorPaneModeQuery();
    SetTranslateDialogHandler([this] {
        CTranslateDlg dlg(GetTranslationEngine(), [this] { return SavePersonalTexts(); });
        dlg.DoModal();
    });
    // A command a dialog posts (the wizard's generate page) runs once the dialog has closed.
    SetMainWindowCommandPoster([this](int nId) {
        // The window is looked up when the command is posted, not when the hook is installed,
        // because none exists yet at this point of start-up. Without a main window the command is
        // dropped. The id is captured by value since the inner call runs after this one has
        // returned.
        if (const std::shared_ptr<IMainWindowHost> pMain = GetMainWindowHost(); pMain && pMain->HasMainWindow())
            pMain->PostDelayed(0, [this, nId] { OnFrameCommand(nId); });
    });
    m_pErrorPaneSplitter = std::make_shared<CFrameErrorPaneSplitter>();
    SetErrorPaneSplitter(m_pErrorPaneSplitter.get());

    SetupDataFolders();
    CreateDefaultPalettes();
    SetPictureRenderer(std::make_shared<CPictureFileRenderer>(m_strProgramFolder));

    m_commandLine = ParseCommandLine(args);
    // The generator switches of the command line go into the engine parameter text.
    if (const std::string strSwitches = m_commandLine.GetEngineText(); !strSwitches.empty())
        m_strEngineText += (m_strEngineText.empty() ? "" : " ") + strSwitches;
    m_bTutorialMode = m_commandLine.m_bTutorial;
    m_pGeneratorHost->m_bTutorial = m_bTutorialMode;
    // The switch can only turn automatic mode on; its absence leaves a mode set earlier as it is.
    if (m_commandLine.m_bAuto) m_bAutoMode = true;

    // Opened by the desktop while the program runs already: the files go to it.
    m_pChannel = m_pHost ? GetInstanceChannel() : nullptr;
    // Only a start by the desktop that names files is handed over. Substitution mode keeps its
    // files here, and without a host there is no channel at all.
    if (m_pChannel && m_commandLine.m_bDde && !m_commandLine.m_bSubstMode && !m_commandLine.m_files.empty()) {
        std::vector<std::string> files;
        std::error_code ec;
        // The running instance may have another working directory, so relative names are resolved
        // here: "../b.pux" given in /home/a/plans is sent as /home/a/b.pux. The normalising works
        // on the text alone and does not ask the disk.
        for (const std::string& file : m_commandLine.m_files)
            files.push_back(std::filesystem::absolute(file, ec).lexically_normal().string());
        // Once the files are taken, start-up ends before the splash, the language question and the
        // main window, and this start is not counted as a use.
        if (m_pChannel->SendToRunningInstance(m_strInstanceChannelName, files)) {
            m_bHandedToRunningInstance = true;
            return false;
        }
        // Refused (a folder or a program not the user's own): the files open here.
        if (const std::string refusal = m_pChannel->GetLastRefusal(); !refusal.empty())
            WriteErrorLogEntry("InstanceChannel:", refusal, true);
    }

    // The recent-file list, newest first.
    m_recentFiles.clear();
    // Entries are numbered from 1 to 8. Empty ones are skipped and the list closes up, so File1
    // and File3 alone give a list of two.
    for (int i = 1; i <= 8; ++i) {
        const std::string entry = GetProfileString("Recent File List", "File" + std::to_string(i));
        if (!entry.empty()) m_recentFiles.push_back(entry);
    }

    // The language letter has to stand before the texts are loaded and the first one is translated
    // below. With nothing stored this may put up the language dialog, before any main window
    // exists.
    PickLanguage(GetProfileString("Language", "Lang0"));

    // The start-screen data cached by the last run.
    if (auto pRoot = XMLNode::Parse(ReadFileToString(m_strTempFolder + "start.tyv")))
        m_startScreen = ReadStartScreenData(*pRoot);

    // m_bSplashShown remembers whether there is a splash to take down, both on the failure path of
    // the main window and in the normal course below.
    if (!m_bTutorialMode && m_pHost)
        m_bSplashShown = m_pHost->ShowSplash("pux", GetSkinImagePath("splash", -1) + ".png", kSplashWidth, kSplashHeight);

    // Only the exact text "True" switches the English texts on; "true", "1" or a missing entry
    // leaves them off.
    m_pTranslation->SetEnglishTexts(GetProfileString("Language", "EnglishTexts") == "True");
    LoadLangFile();
    LoadPersonalTexts();

    WriteErrorLogEntry("CmdLine:", m_commandLine.GetText(), true);
    if (bHoldLog) HoldErrorLogEntries(false);

    // Needs the language texts loaded above, and has to come before CreateMainWindow, which takes
    // this name. At most 99 bytes are kept; a shorter name stays whole.
    m_strAppName = TranslateId(62559).substr(0, 99);
    m_strDialogFaceName = TranslateText("#3589");
    // A language whose texts leave the dialog font empty gets Arial.
    if (m_strDialogFaceName.empty()) m_strDialogFaceName = "Arial";

    ApplySchoolFolders();
    SetBackupFolder(m_folders.m_strBackupFolder);

    // The mode holds for the whole run; the trail starts with it and the start count.
    m_nUsage = GetProfileInt("versioncheck", "usage", 0);
    SetActionTrailEnabled(true);
    m_bSubstMode = m_commandLine.m_bSubstMode;
    // A normal start with a stored count of 42 begins the trail with "T42", a substitution start
    // with "S42". The count is the one before this start, because CountUsage raises it only later.
    // The mode must be known by now, since InstallAppCrashHandler copies it as well.
    AppendActionTrail((m_bSubstMode ? "S" : "T") + std::to_string(m_nUsage));
    InstallAppCrashHandler();
    RefreshKitServices();

    if (m_pHost) {
        // This is the one failure that ends start-up while the splash may still be up, so it is
        // taken down here.
        if (!m_pHost->CreateMainWindow(m_strAppName)) {
            if (m_bSplashShown) m_pHost->HideSplash();
            return false;
        }
        m_pHost->SetCloseHandler([this] { return OnMainWindowClose(); });
        m_pHost->SetDropHandler([this](const std::vector<std::string>& files) { OnFilesDropped(files); });
        m_pHost->SetTerminationHandler([this] { OnTerminationRequested(); });
        // Only the document in front decides the title; changes in the others leave it alone.
        GetPuxDocEnvironment().m_ModifiedChanged = [this](CPuxDoc* pDoc) {
            if (pDoc == GetActiveFrameDocument()) ApplyAppTitle();
        };
        // A document without a path has nothing to put in the recent-file list.
        GetPuxDocEnvironment().m_SavedAs = [this](CPuxDoc* pDoc) {
            if (!pDoc || pDoc->GetPathName().empty()) return;
            AddToRecentFiles(pDoc->GetPathName());
            ApplyAppTitle();
        };
        // The galleries show the active document, so another document's request does not refresh
        // them. The title is brought up to date in either case.
        GetPuxDocEnvironment().m_RefreshControls = [this](CPuxDoc* pDoc) {
            if (m_pMainFrame && pDoc && pDoc == GetActiveFrameDocument()) m_pMainFrame->RefreshDocumentGalleries();
            ApplyAppTitle();
        };
        GetPuxDocEnvironment().m_LanguageCode = [this] { return CurrentLanguageCode(); };
        // A code without a row in the language table is ignored and the current language stays.
        GetPuxDocEnvironment().m_SetLanguageCode = [this](const std::string& code) {
            if (const SLanguageRow* pRow = FindLanguageRowByCode(code)) SetLanguage(pRow->m_nLetter);
        };
        CreateMainFrame();
        // Substitution and tutorial runs do not listen, so files opened from the desktop are not
        // sent to them.
        if (m_pChannel && !m_bSubstMode && !m_bTutorialMode &&
            !m_pChannel->Listen(m_strInstanceChannelName, [this](const std::vector<std::string>& files) {
                OnArgumentsFromAnotherStart(files);
            })) {
            // Another program listens, or the channel's folder is refused: this one runs on its own.
            if (const std::string refusal = m_pChannel->GetLastRefusal(); !refusal.empty())
                WriteErrorLogEntry("InstanceChannel:", refusal, true);
            // Dropping the channel leaves ExitInstance nothing to close.
            m_pChannel.reset();
        }
        WriteErrorLogEntry("Subst:", m_bSubstMode ? "Yes" : "No", true);
        WriteErrorLogEntry("Tutor:", m_bTutorialMode ? "Yes" : "No", true);
        WriteErrorLogEntry("m_pMainWnd1:", std::to_string(reinterpret_cast<std::uintptr_t>(m_pHost.get())), true);
    }

    // Until this line ApplyLookToFrame finds no colours here and reads the card shadows from the
    // profile instead.
    m_pColours = std::make_unique<ViewColours>(ReadViewColours());

    // These modes are copied before CountUsage, the file loop and Run, which all go by them.
    m_bCmdLineExport = m_commandLine.m_bExport;
    m_bOpenDetached = m_commandLine.m_bOpenDetached;
    m_bBatchGenerate = m_commandLine.WantsBatchGeneration();
    m_bPrintPdf = m_commandLine.WantsPrintPdf();

    // The splash goes before the steps below, some of which ask questions in message boxes. The
    // host needs no test of its own, because the flag is set only where there is one.
    if (m_bSplashShown) {
        m_pHost->HideSplash();
        m_bSplashShown = false;
    }

    if (!m_bSubstMode) ApplyAppTitle();
    SetLanguage(GetLanguage());

    if (!m_commandLine.m_bDde) PeriodicVersionCheck();
    FirstUseBookkeeping();

    if (m_pHost) m_pHost->ShowMainWindow(true);
    // Comes after the window is shown, so the questions have it behind them, and before the files
    // of the command line, so a recovered timetable is opened ahead of those.
    if (m_pHost && !m_bTutorialMode) OfferCrashReport();
    if (m_bSubstMode) LoadSubstitutionData();

    CountUsage();

    // A tutorial ends its start-up here: files named on the command line, printing, batch
    // generation and the initial help are left out.
    if (m_bTutorialMode) return true;

    if (!m_bSubstMode && !m_commandLine.m_files.empty()) {
        // The window opens the first file; a batch generates every file named, so each opens.
        const std::size_t nFiles = m_bBatchGenerate ? m_commandLine.m_files.size() : 1;
        for (std::size_t i = 0; i < nFiles; ++i) {
            CPuxDoc* pDoc = OpenDocumentFile(m_commandLine.m_files[i]);
            // The first file that cannot be opened ends start-up; in a batch the files after it
            // are not tried and nothing is generated.
            if (!pDoc) {
                TellLastOpenError();
                return false;
            }
            // Without a path and marked as changed, the document stands as a new, unsaved
            // timetable instead of the file it was read from.
            if (m_bOpenDetached) {
                pDoc->SetPathName("");
                pDoc->SetModifiedFlag(true);
                pDoc->SetTitle("generated timetable");
            }
        }
    }

    // Only the first open document is printed, even where a batch has opened several. Having none
    // gives exit code 2. If a batch is asked for as well, its result replaces this exit code
    // below.
    if (m_bPrintPdf) {
        CPuxDoc* pDoc = GetOpenDocuments().empty() ? nullptr : GetOpenDocuments().front();
        if (!pDoc) {
            std::cerr << "pux: --print-pdf needs a timetable file to print\n";
            m_nExitCode = 2;
        } else {
            m_nExitCode = PrintDocumentToPdf(*pDoc, m_commandLine.m_strPrintPdf, m_commandLine.m_nReport, std::cerr);
        }
    }

    if (m_bBatchGenerate) {
        // An installed batch service takes the place of the built-in run; the engine parameter
        // text is passed to the built-in run only.
        if (m_services.m_batchGeneration)
            m_nExitCode = m_services.m_batchGeneration(GetOpenDocuments());
        else
            m_nExitCode = RunBatchGeneration(GetOpenDocuments(), m_strEngineText, std::cerr);
    }

    if (m_pHost) WriteErrorLogEntry("m_pMainWnd2:", std::to_string(reinterpret_cast<std::uintptr_t>(m_pHost.get())), true);

    if (!m_bTutorialMode) {
        const std::string localeId = GetLocaleIdForCodePageCheck();
        if (!localeId.empty()) CheckSystemCodePage(localeId);
        ShowInitialHelp(true);
    }
    return true;
}

// Sets the language from the stored letter, the partner or the user's choice, in that order. The
// start value 'e' stays where none of them gives a letter known to the language table.
void CPuxApp::PickLanguage(const std::string& stored) {
    int nLetter = 'e';
    if (!stored.empty()) {
        // Only the first character of the stored text counts. An unknown letter falls back to 'e'
        // without asking, since the dialog is kept for an empty entry. The cast keeps letters
        // above 127 positive for the table lookup.
        const int c = static_cast<unsigned char>(stored[0]);
        if (FindLanguageRow(c)) nLetter = c;
    } else if (IsSecondPartner()) {
        // This letter is not written to the profile here, unlike a choice made in the dialog.
        nLetter = 'F';
    } else {
        CInitJazykDlg dlg(false);
        dlg.DoModal();
        const int c = dlg.m_nChosenLanguage;
        // The choice is stored only when the table knows it; otherwise 'e' is used and nothing is
        // written here.
        if (FindLanguageRow(c)) {
            nLetter = c;
            WriteProfileString("Language", "Lang0", std::string(1, static_cast<char>(c)));
        }
    }
    m_pTranslation->SetLanguageLetters(nLetter);
    m_nFontCharset = GetLanguageCharset(-1);
    RefreshKitServices();
}

// Counts this start and, on the chosen counts, hands a copy of a recent timetable to the feedback
// service. Starts by the desktop, substitution, tutorial, batch and print runs, and those of a
// support site partner, are not counted.
void CPuxApp::CountUsage() {
    if (m_commandLine.m_bDde || m_bSubstMode || m_bTutorialMode || m_bBatchGenerate || m_bPrintPdf ||
        IsSupportSitePartner())
        return;
    const int nUsage = GetProfileInt("versioncheck", "usage", 0);
    // The new count is stored before any feedback begins, so a start that breaks off during it
    // does not come up with the same number again.
    WriteProfileInt("versioncheck", "usage", nUsage + 1);
    if (!IsAnonymousFeedbackStart(nUsage)) return;
    std::unique_ptr<CPuxDoc> pDoc = LoadRecentDocumentCopy();
    // The service only borrows the document: it is closed on the next line and freed when this
    // method returns. It is closed even where no service is installed.
    if (pDoc && m_services.m_anonymousFeedback) m_services.m_anonymousFeedback(pDoc.get());
    if (pDoc) pDoc->OnCloseDocument();
}

// Tells a first use from a changed version by two profile entries and opens the matching web page.
// The entries are written even where no page may be opened, so a page missed now does not turn up
// at a later start of the same version.
void CPuxApp::FirstUseBookkeeping() {
    const std::string version = GetVersionString(true);
    const bool bOpenPages = m_pHost && IsWebContactAllowed() && !m_strWebSite.empty();
    const std::string lang = LangLetterToCode(GetLanguage());
    if (GetProfileString("versioncheck", "firstuse").empty()) {
        WriteProfileString("versioncheck", "firstuse", std::to_string(CTime::GetCurrentTime().GetTime()));
        if (bOpenPages)
            ShellOpen(BuildWebAddress("/thankyou_install.php", {{"version", version},
                                                               {"lang", lang},
                                                               {"utm_source", "zelqa"},
                                                               {"utm_medium", "zelqa"},
                                                               {"utm_campaign", "thankyou_install.php"}}));
    } else {
        // An installation that has a first use but no last version gives an empty text here, which
        // differs from the current version and so counts as an upgrade.
        const std::string last = GetProfileString("versioncheck", "lastversion");
        if (last != version && bOpenPages)
            ShellOpen(BuildWebAddress("/thankyou_upgrade.php", {{"version", version},
                                                               {"utm_source", "zelqa"},
                                                               {"utm_medium", "zelqa"},
                                                               {"utm_campaign", "thankyou_upgrade.php"},
                                                               {"lastversion", last},
                                                               {"lang", lang}}));
    }
    // Written last, because the comparison above needs the version of the previous start.
    WriteProfileString("versioncheck", "lastversion", version);
}

// Batch and print runs have done their work in InitInstance, so they return its exit code without
// entering the message loop. A run without a main window does the same.
int CPuxApp::Run() {
    if (m_bBatchGenerate || m_bPrintPdf) return m_nExitCode;
    if (m_pHost && m_pHost->HasMainWindow()) m_nExitCode = m_pHost->RunMessageLoop();
    return m_nExitCode;
}

int CPuxApp::ExitInstance() {
    // A second call only returns the exit code; the teardown below happens once.
    if (m_bExited) return m_nExitCode;
    m_bExited = true;
    // The documents close below: nothing of theirs reaches the main window any more.
    GetPuxDocEnvironment().m_ModifiedChanged = {};
    GetPuxDocEnvironment().m_RefreshControls = {};
    GetPuxDocEnvironment().m_SavedAs = {};
    GetPuxDocEnvironment().m_LanguageCode = {};
    GetPuxDocEnvironment().m_SetLanguageCode = {};
    SaveStartScreen(m_strPendingStartScreen, m_startScreen, m_strTempFolder, m_services.m_pDownloader.get(),
                    IsOnlinePartnerDistributor());
    // The windows go before the documents they show.
    CloseDocumentWindows();
    if (m_pSuplDoc) {
        // Closing the substitution data keeps an automatic backup of them.
        m_pSuplDoc->SaveBackup(true, GetBackupFolder());
        ClosePlannerWindow();
        m_pSuplCommands.reset();
        m_pSuplDoc.reset();
    }
    // Each document is closed before the first one is given away, because the next loop leaves the
    // list holding empty pointers.
    for (auto& pDoc : m_documents) pDoc->OnCloseDocument();
    // A batch run ends right after this: its documents' memory goes back with the process's.
    for (auto& pDoc : m_documents) LeaveToProcessEnd(std::move(pDoc));
    m_documents.clear();
    m_pLastOpenedDoc = nullptr;
    if (m_pChannel) {
        m_pChannel->Close();
        m_pChannel.reset();
    }
    // The document windows went first; the main window goes before the frame whose ribbon
    // callbacks its widgets hold.
    if (m_pHost) {
        // The handlers call into this object, so they are emptied before the window is destroyed
        // and its going cannot start another close.
        m_pHost->SetCloseHandler({});
        m_pHost->SetDropHandler({});
        m_pHost->SetTerminationHandler({});
        m_pHost->DestroyMainWindow();
    }
    m_pMainFrame.reset();
    SetSkinImageResolver({});
    // The shared hook is emptied first and the program's own reference after it.
    SetGeneratorHost(nullptr);
    m_pGeneratorHost.reset();
    SetRecordEditors(nullptr);
    CPuxDoc::SetRoomChooser({});
    SetErrorItemCollector(nullptr);
    // The crash handler stays until the documents and the window are gone, so a crash while they
    // close is still reported.
    UninstallCrashHandler();
    SetTranslateDialogHandler({});
    SetMainWindowCommandPoster({});
    SetPictureRenderer(nullptr);
    // The hook holds a bare pointer, so it has to be cleared before the object behind it is
    // released on the next line.
    SetErrorPaneSplitter(nullptr);
    m_pErrorPaneSplitter.reset();
    return m_nExitCode;
}

// The setup takes its values as they are now: the log path, the version and the mode must be
// settled before this call. Only the active document is looked up at the time of a crash.
void CPuxApp::InstallAppCrashHandler() {
    SCrashSetup setup;
    setup.m_strFolder = GetCrashReportFolder();
    setup.m_strVersion = GetVersionString(true);
    setup.m_strErrorLog = GetErrorLogPath();
    setup.m_strDistributorLine = m_strDistributor;
    setup.m_bSubstMode = m_bSubstMode;
    setup.m_saveActiveDocument = [this]() -> std::vector<std::uint8_t> {
        CPuxDoc* pDoc = GetActiveFrameDocument();
        if (!pDoc) return {};
        // The mark is up only while the bytes are made, so an ordinary save afterwards is not
        // taken for a backup copy. Without an active document the result is empty.
        pDoc->m_bBackupCopy = 1;
        std::vector<std::uint8_t> bytes = pDoc->SaveToBytes();
        pDoc->m_bBackupCopy = 0;
        return bytes;
    };
    InstallCrashHandler(std::move(setup));
}

// Asks up to two independent questions about the last crash: whether to send the report, and
// whether to open the recovery copy. Refusing the first does not skip the second.
void CPuxApp::OfferCrashReport() {
    const std::string folder = GetCrashReportFolder();
    const std::optional<SCrashReport> report = FindPendingCrashReport(folder);
    if (!report) return;
    // Offered once, whatever the answers: the files stay in the folder.
    MarkCrashReportOffered(folder);
    SCrashSendSetup send;
    send.m_strWebSite = m_strWebSite;
    send.m_strFeedbackSite = GetProfileString("Web", "FeedbackSite");
    send.m_strVersion = GetVersionString(true);
    send.m_strLanguageCode = GetHelpLanguageCode();
    send.m_recentFiles = m_recentFiles;
    send.m_strDistributorLine = m_strDistributor;
    const std::string address = GetCrashUploadAddress(send);
    const std::string intro =
        "Tyv Loramesh ended unexpectedly the last time it ran. A report of it was kept in\n" + folder + "\n\n";
    // Without an upload address nothing can be sent. The user is then told where the files are,
    // but only if no recovery question follows that can carry the same introduction.
    if (!address.empty()) {
        const std::string question =
            intro + "Do you want to send the report to\n" + address +
            "\n?\n\nIt holds the call stack, the version, your last actions in the program, your two most recent "
            "timetable files and the recovery copy of the timetable that was open. Nothing is sent unless you agree.";
        // Sending depends on a clear Yes; another answer leaves the report in its folder.
        if (tyvBox(question, "Tyv Loramesh", MB_YESNO | MB_ICONQUESTION) == IDYES) SendCrashReport(*report, send);
    } else if (!report->m_bRecoveryCopy) {
        tyvBox(intro + "You can send it to your support with the files of that folder.", "Tyv Loramesh",
               MB_OK | MB_ICONINFORMATION);
    }
    // The introduction appears once in each case. With an address the first question has shown it
    // already; without one, this question is the first the user sees and has to bring it along.
    const std::string recovery = std::string(address.empty() ? intro : "") +
                                 "A recovery copy of the timetable that was open was saved. Do you want to open it?";
    // The tests run from left to right: no copy means no question, and a No opens nothing. The
    // error is told only after a Yes whose file could not be opened.
    if (report->m_bRecoveryCopy && tyvBox(recovery, "Tyv Loramesh", MB_YESNO | MB_ICONQUESTION) == IDYES &&
        !OpenDocumentCopy(folder + "crash.pux", "Recovered after a crash"))
        TellLastOpenError();
}
