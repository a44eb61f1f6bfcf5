#include "app/CPuxApp.h"
#include "substitutions/CSuplDoc.h"
#include "substitutions/dlg/SuplCommands.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "app/AppFolders.h"
#include "app/LanguageTable.h"
#include "document/CPuxDoc.h"
#include "generation_ui/dlg/CGenerWindowHost.h"
#include "generation_ui/dlg/CGenerationCommands.h"
#include "platform/BatchHeap.h"
#include "platform/CProfile.h"
#include "platform/InstanceChannel.h"
#include "platform/MainWindowHost.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "substitutions/planner/CZWnd.h"
#include "ui/CMainFrame.h"
#include "ui/DialogServices.h"
#include "views/CChildFrame.h"

namespace {

CPuxApp* g_pPuxApp = nullptr;

/// The string resources whose texts name default objects, in the order documents expect
/// them after a language switch.
constexpr int kDefaultNameResources[] = {63095, 63096, 62500, 62501, 63092, 63087, 63088, 63089, 62485, 63179};

}  // namespace

CPuxApp* GetPuxApp() { return g_pPuxApp; }

SAppEnvironment SAppEnvironment::FromSystem() {
    SAppEnvironment env;
    env.m_strProgramFolder = GetProgramFolder();
    env.m_strUserFolder = GetUserDataFolder();
    env.m_strTempFolder = GetTempFolder();
    return env;
}

ViewColours ReadViewColours() {
    ViewColours c;
    const auto read = [](const char* name, COLORREF def) {
        return static_cast<COLORREF>(GetProfileInt("Settings", name, static_cast<int>(def)));
    };
    const int nStored = GetProfileInt("Settings", "m_XTTheme", 0);
    switch (nStored) {
    case 0: c.m_nTheme = 1; break;
    case 1: c.m_nTheme = 0; break;
    case 2: c.m_nTheme = 2; break;
    case 3: c.m_nTheme = 3; break;
    case 4: c.m_nTheme = 10; break;
    default: c.m_nTheme = 1; break;
    }
    c.m_rgbBackground = read("m_PuxvrhBackColor", c.m_rgbBackground);
    c.m_rgbPanel = read("m_PuxvrhPanelColor", c.m_rgbPanel);
    c.m_rgbInfoCard = read("m_PuxvrhInfoCardColor", c.m_rgbInfoCard);
    c.m_nCardShadows = GetProfileInt("Settings", "CardShadows", c.m_nCardShadows);
    return c;
}

CPuxApp::CPuxApp(SAppEnvironment env)
    : m_strProgramFolder(WithTrailingSlash(env.m_strProgramFolder)),
      m_strUserFolder(WithTrailingSlash(env.m_strUserFolder)),
      m_strTempFolder(WithTrailingSlash(env.m_strTempFolder)),
      m_strInstanceChannelName(GetDefaultInstanceChannelName()),
      m_pTranslation(std::make_shared<CTranslationEngine>()),
      m_pGenerationCommands(std::make_unique<CGenerationCommands>()) {
    g_pPuxApp = this;
    // After a language switch the open timetables rename what still carries a default name.
    m_services.m_renameDefaultObjects = [](CPuxDoc& doc, const std::vector<std::string>& oldTexts) {
        doc.RetranslateDefaultNames(oldTexts);
    };
    SetTranslationEngine(m_pTranslation);
    // The trail of this run starts once start-up knows the mode.
    ClearActionTrail();
    SetActionTrailEnabled(false);
    RefreshKitServices();
}

CPuxApp::~CPuxApp() {
    if (m_bInitialised && !m_bExited) ExitInstance();
    if (m_bInitialised) {
        // The end of the program: the DPI mode and the design settings are kept. A
        // downloaded installer is never started by the program itself.
        RegWriteString("Loramesh", "Design", "DPI2", std::to_string(m_nDpiMode));
        SaveDesignSettings();
    }
    GetPuxDocEnvironment().m_ModifiedChanged = {};
    GetPuxDocEnvironment().m_RefreshControls = {};
    GetPuxDocEnvironment().m_SavedAs = {};
    GetPuxDocEnvironment().m_LanguageCode = {};
    GetPuxDocEnvironment().m_SetLanguageCode = {};
    CloseDocumentWindows();
    for (auto& pDoc : m_documents) pDoc->OnCloseDocument();
    m_documents.clear();
    SetTranslationEngine(nullptr);
    // A batch run leaves the language tables (some 24 000 texts) to the process's end too.
    LeaveToProcessEnd(m_pTranslation);
    SetActionTrailEnabled(true);
    SetDisplayFontSize(12);
    SetLanguageLetter('e');
    SetFallbackLanguageLetter('e');
    if (g_pPuxApp == this) g_pPuxApp = nullptr;
}

void CPuxApp::RefreshKitServices() {
    const int nLanguage = GetLanguage();
    SetLanguageLetter(static_cast<char>(nLanguage));
    SetFallbackLanguageLetter(static_cast<char>(GetFallbackLanguage()));
    SetRightToLeftLayout(IsRightToLeft());
    const std::string code = LangLetterToCode(nLanguage);
    SetHelpLanguageCode(code.empty() ? "en" : code);
    SetSubstitutionMode(m_bSubstMode);
    SetDisplayFontSize(NormaliseFontSize(m_design.m_nFontSize));
}

// --- languages -------------------------------------------------------------------------------

std::string CPuxApp::GetLangFilePath() const { return m_strProgramFolder + "lang/lang.tyv"; }

void CPuxApp::LoadLangFile() {
    m_nFontCharset = GetLanguageCharset(-1);
    if (!m_pTranslation->LoadLangFile(GetLangFilePath())) {
        std::string text = TranslateText("#2568");
        // Without the file there is no text to show: the reason is given in English.
        if (text.empty()) text = "The language file cannot be read: " + GetLangFilePath();
        tyvBox(text, "", MB_OK | MB_ICONERROR);
        // A run without a window shows no box: its messages would come out with empty texts,
        // so the reason goes to standard error once, at the start.
        if (m_commandLine.WantsBatchGeneration() || m_commandLine.WantsPrintPdf())
            std::cerr << "pux: warning: " << text << "\n";
    }
    RefreshKitServices();
}

SPersonalLoadResult CPuxApp::LoadPersonalTexts() {
    return m_pTranslation->LoadPersonalTexts(GetPersonalTranslationPath());
}

bool CPuxApp::SavePersonalTexts() { return m_pTranslation->SavePersonalTexts(GetPersonalTranslationPath()); }

std::string CPuxApp::CurrentLanguageCode() const { return LangLetterToUpperCode(GetLanguage()); }

std::string CPuxApp::GetPersonalTranslationPath() const {
    return m_strUserFolder + "lang_personal_" + CurrentLanguageCode();
}

void CPuxApp::SetLanguage(int nLetter) {
    if (nLetter != GetLanguage()) {
        m_design.m_nForceRtl = -1;
        if (m_bSubstMode) {
            m_pTranslation->SetLanguageLetters(nLetter);
            LoadLangFile();
            LoadPersonalTexts();
        } else {
            std::vector<std::string> oldTexts;
            for (int nResource : kDefaultNameResources) oldTexts.push_back(TranslateId(nResource));
            m_pTranslation->SetLanguageLetters(nLetter);
            LoadLangFile();
            LoadPersonalTexts();
            if (m_services.m_renameDefaultObjects)
                for (auto& pDoc : m_documents) m_services.m_renameDefaultObjects(*pDoc, oldTexts);
        }
    }
    m_strDialogFaceName = TranslateText("#3589");
    if (m_strDialogFaceName.empty()) m_strDialogFaceName = "Arial";
    RefreshKitServices();
    ApplyAppTitle();
    if (m_pMainFrame) m_pMainFrame->RefreshCommandTexts();
}

bool CPuxApp::IsRightToLeft() const {
    if (m_design.m_nForceRtl != -1) return m_design.m_nForceRtl == 1;
    return IsRightToLeftLanguage(GetLanguage());
}

int CPuxApp::GetLanguageCharset(int nLetter) const {
    return GetLanguageRowCharset(nLetter < 0 ? GetLanguage() : nLetter);
}

bool CPuxApp::IsLanguageGHTE() const {
    const int n = GetLanguage();
    return n == 'G' || n == 'H' || n == 'T' || n == 'E';
}

// --- helpers ----------------------------------------------------------------------------------

void CPuxApp::AppendActionTrail(const std::string& text) {
    AppendActionTrailRaw(text);
    AppendActionTrailRaw("/");
}

void CPuxApp::AppendActionTrailRaw(const std::string& text) { ::AppendActionTrailRaw(text); }

bool CPuxApp::IsWebContactAllowed() const { return GetProfileString("versioncheck", "Enabled", "0") == "1"; }

bool CPuxApp::OnMainWindowClose() {
    // A generation that runs is stopped first (as its Stop does) and the window stays until its
    // run has ended and its dialogs are answered; then the close comes again and asks about
    // the unsaved timetables as always. Nothing is saved or closed under a running worker.
    bool bGenerating = false;
    for (CPuxDoc* pDoc : GetOpenDocuments())
        if (pDoc->m_bGenerating.load()) {
            bGenerating = true;
            if (pDoc->m_fnStopGenerating) pDoc->m_fnStopGenerating();
        }
    if (bGenerating) {
        if (!m_bCloseAfterGeneration && m_pHost) {
            m_bCloseAfterGeneration = true;
            CloseOnceGenerationEnded();
        }
        return false;
    }
    // Every timetable with unsaved changes is asked about, as File > Close asks: Cancel (or a
    // save that failed or was cancelled) keeps the window open with what was not saved yet. A
    // quiet run (automatic, the tests' ends) answers nothing and writes no timetable.
    if (!IsQuietMode())
        for (CPuxDoc* pDoc : GetOpenDocuments())
            if (!pDoc->SaveModified()) return false;
    if (!m_pTranslation->m_bPersonalTextsChanged) return true;
    const int nAnswer = tyvBox("Save translation changes to harddrive?", "", MB_YESNOCANCEL | MB_ICONQUESTION);
    if (nAnswer == IDCANCEL) return false;
    if (nAnswer == IDYES && SavePersonalTexts()) tyvBox("Translation changes have been saved");
    return true;
}

void CPuxApp::CloseOnceGenerationEnded() {
    // The program object may be gone before the call comes (a test's program ends): the token
    // dies with it.
    m_pHost->PostDelayed(200, [this, alive = std::weak_ptr<int>(m_pAliveToken)] {
        if (alive.expired()) return;
        bool bGenerating = false;
        for (CPuxDoc* pDoc : GetOpenDocuments()) bGenerating |= pDoc->m_bGenerating.load();
        if (bGenerating || m_pHost->IsModalDialogOpen()) {
            CloseOnceGenerationEnded();
            return;
        }
        m_bCloseAfterGeneration = false;
        m_pHost->CloseMainWindow();
    });
}

void CPuxApp::OnArgumentsFromAnotherStart(const std::vector<std::string>& args) {
    const SCommandLine cl = ParseCommandLine(args);
    if (m_bSubstMode) return;
    for (const std::string& file : cl.m_files) {
        if (!OpenDocumentFile(file)) TellLastOpenError();
    }
    if (m_pHost) m_pHost->ShowMainWindow(true);
}

void CPuxApp::OnFilesDropped(const std::vector<std::string>& files) {
    if (m_bSubstMode) return;
    for (const std::string& file : files) OpenFileFromFrame(file);
}

void CPuxApp::OnTerminationRequested() {
    if (m_bSubstMode) return;
    for (CPuxDoc* pDoc : GetOpenDocuments())
        if (pDoc->IsModified())
            pDoc->SaveLocalBackup(pDoc->GetPathName().empty() ? pDoc->GetTitle() : pDoc->GetPathName(), true, "ended");
    WriteErrorLogEntry("Ended:", "by the system", true);
}

void CPuxApp::CreateDefaultPalettes() {
    std::copy(DefaultRecordColours.begin(), DefaultRecordColours.end(), m_palDefault.begin());
    m_palDefault2 = m_palDefault;
}
