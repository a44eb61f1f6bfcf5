// The main frame of the main window: its ribbon built when the window is made, the open
// document shown in it, and the commands the application answers itself.

#include "app/CPuxApp.h"
#include "generation_ui/dlg/CGenerationCommands.h"
#include "substitutions/dlg/SuplCommands.h"

#include <algorithm>
#include <cstdlib>

#include "app/AdvancedCommands.h"
#include "app/CAboutDlg.h"
#include "app/CFrameErrorPaneSplitter.h"
#include "app/CInitJazykDlg.h"
#include "app/CNastaveniePuxsireneDlg.h"
#include "app/CSettingsSheet.h"
#include "app/CTechSupSheet.h"
#include "app/CTipDlg.h"
#include "app/CXXTestDlg.h"
#include "app/DesignSettings.h"
#include "app/LanguageTable.h"
#include "app/PrintCommands.h"
#include "document/CPositionsRecord.h"
#include "document/CPuxDoc.h"
#include "document/CRokPohladList.h"
#include "document/Comparison.h"
#include "document/GenerationFrontEnd.h"
#include "generation_ui/dlg/CardDeveloperCommands.h"
#include "model/CRok.h"
#include "platform/CProfile.h"
#include "platform/FileChooser.h"
#include "platform/MainWindowHost.h"
#include "platform/MessageBox.h"
#include "platform/RibbonModel.h"
#include "platform/Translate.h"
#include "printing/render/CTlacZostava.h"
#include "records/CPohlad.h"
#include "records/dlg/CDozorGenerDlg.h"
#include "substitutions/planner/CZWnd.h"
#include "ui/CMainFrame.h"
#include "ui/DialogServices.h"
#include "ui/HelpLinks.h"
#include "views/CChildFrame.h"
#include "views/CPuxView.h"
#include "views/CTriedyView.h"
#include "wizard/dlg/CNastavenieSheet.h"

void CPuxApp::CreateMainFrame() {
    const std::shared_ptr<IRibbonHost> pRibbonHost = GetRibbonHost();
    if (!pRibbonHost) return;
    const std::string vendorFolder = m_strProgramFolder + "skins/vendor/";
    m_pMainFrame = std::make_shared<CMainFrame>(
        [this](const std::string& name) { return GetSkinImagePath(name, -1); }, vendorFolder);
    CCommandTable& table = m_pMainFrame->GetCommandTable();
    table.SetDistributorName(m_strDistributor);
    table.SetVendorIconExists(FileExists(vendorFolder + "vendor_32.png"));
    table.SetOnlinePartner(IsOnlinePartnerDistributor());
    m_pMainFrame->SetCommandHandler([this](int nId) { return OnFrameCommand(nId); });
    m_pMainFrame->SetStartScreenSource([this] { return m_recentFiles; }, m_strProgramFolder,
                                       [this](const std::string& path) { OpenFileFromFrame(path); });
    m_pMainFrame->SetCommandStateProvider(
        [this](int nId, SCommandUiState& state) { return GetFrameCommandState(nId, state); });
    m_pMainFrame->SetZoomHandler([this](int nZoom) { OnFrameZoom(nZoom); });
    m_pMainFrame->SetFindHandler([this](const CRokObjectBase* pRecord) {
        // The shown timetable's card pane lists the first match's cards.
        CPuxDoc* pDoc = m_bSubstMode ? nullptr : GetActiveFrameDocument();
        auto it = pDoc ? m_childFrames.find(pDoc) : m_childFrames.end();
        if (it == m_childFrames.end() || !it->second) return;
        if (auto* pPane = dynamic_cast<CPuxView*>(it->second->GetCardPane()))
            pPane->SelectObjectInPanel(const_cast<CRokObjectBase*>(pRecord));
    });
    SRibbonLayoutOptions options;
    options.m_bSubstitutionMode = m_bSubstMode;
    options.m_cLanguage = static_cast<char>(GetLanguage());
    options.m_strDistributor = m_strDistributor;
    options.m_nFontSize = m_design.m_nFontSize;
    if (!m_pMainFrame->CreateRibbon(options, pRibbonHost)) {
        m_pMainFrame.reset();
        return;
    }
    ApplyLookToFrame();
    m_pMainFrame->SetRecentFiles(m_recentFiles);
    m_pMainFrame->UpdateCommandStates();
}

namespace {

/// The view definition the grid of the document shows (the document's current one, else the
/// year's).
CPohlad* AppFrameCurrentPohlad(CPuxDoc& doc) {
    if (doc.GetPohladList())
        if (auto* p = DynamicDowncast<CPohlad>(doc.GetPohladList()->GetCurrentPohlad())) return p;
    return doc.m_pRok ? doc.m_pRok->GetCurrentPohlad() : nullptr;
}

/// The document commands the main window passes to the active document: undo and redo, the
/// generator's commands, the developer statistics, the record lists, the new-timetable wizard, the year's record
/// commands and the error pane's modes (the check, the constraints of the record, the selection display).
constexpr int kAppFrameDocumentCommands[] = {57643, 57644, 32772, 36940, 37958, 45773, 45772, 32774, 32775, 32777,
                                             32776, 36942, 32778, 35905, 41152, 45768, 35935, 38961, 41023, 41141,
                                             41148, 41460, 35906, 35907, 41140, 41008, 42501, 42732, 41154};

bool AppFrameIsDocumentCommand(int nId) {
    if ((nId >= 41340 && nId <= 41354) || nId == 42499) return true;  // the preview rows
    if (nId == 35782 || nId == 35783) return true;                    // the view definitions
    return std::find(std::begin(kAppFrameDocumentCommands), std::end(kAppFrameDocumentCommands), nId) !=
           std::end(kAppFrameDocumentCommands);
}

}  // namespace

bool CPuxApp::RunFrameCommand(int nId) { return m_pMainFrame && m_pMainFrame->OnCommand(nId); }

bool CPuxApp::GetFrameCommandState(int nId, SCommandUiState& state) {
    if (m_bSubstMode && m_pPlanner && m_pPlanner->GetCommandState(nId, state.m_bEnabled, state.m_bChecked)) return true;
    if (m_bSubstMode && CSuplCommands::IsCommand(nId)) {
        state.m_bEnabled = m_pSuplCommands != nullptr && m_pSuplCommands->IsEnabled(nId);
        return true;
    }
    CPuxDoc* pDoc = m_bSubstMode ? nullptr : GetActiveFrameDocument();
    if (AppFrameIsDocumentCommand(nId)) {
        CPuxDoc::SCommandState docState;
        state.m_bEnabled = pDoc && pDoc->GetCommandState(nId, docState) && docState.bEnabled;
        state.m_bChecked = pDoc && docState.bChecked;
        return true;
    }
    switch (nId) {
    case 57602:
    case 57603:
    case 57604:
    case 41308:
    case 41311:
    case 38979:
    case 32780:
    case 41157:
    case 690:
    case 57607:
    case 57609:
    case 35936:
    case 57606:
    case 42712:
    case 42716:
    case 42717:
    case 42722:
    case 42723:
    case 42724:
    case 42730:
    case 42731:
    case 42734:
    case 2188:
    // The generation test, the advisor and the statistics work on a timetable.
    case 37955:
    case 36943:
    case 41149:
    case 35926: state.m_bEnabled = pDoc != nullptr; return true;
    // Commands of the timetable that have nothing to work on while none is open: the save
    // and e-mail menus, the online ones, the analysis, the room assignment, the zoom and week
    // menus, the comparison and the print filter. The substitution window answers for its own.
    case 691:
    case 5232:
    case 715:
    case 57612:
    case 1965:
    case 41175:
    case 42735:
    case 32773:
    case 40385:
    case 40386:
    case 40389:
    case 1990:
    case 38980:
    case 38981:
    case 38982:
    case 38984:
    case 1991:
    case 689:
    case 42721:
        if (m_bSubstMode) return false;
        state.m_bEnabled = pDoc != nullptr;
        return true;
    case 37959:  // assigning classrooms needs rooms to assign
        if (m_bSubstMode) return false;
        state.m_bEnabled = pDoc != nullptr && pDoc->m_pRok && !pDoc->m_pRok->m_lstUcebne.IsEmpty();
        return true;
    case 41158: state.m_bEnabled = pDoc != nullptr && !pDoc->GetPathName().empty(); return true;
    case 40387:
        state.m_bEnabled = pDoc != nullptr;
        state.m_bChecked = pDoc != nullptr && pDoc->m_bShowAnalysis;
        return true;
    default: break;
    }
    // The import and export menus (688, 687) and their formats: each format's command is the
    // timetable's own (an import reads into the open timetable, an export writes it), so with
    // none open neither menu has anything to work on.
    if (nId == 687 || nId == 688 || (nId >= 5001 && nId <= 5099) || (nId >= 5101 && nId <= 5199)) {
        if (m_bSubstMode) return false;
        state.m_bEnabled = pDoc != nullptr;
        return true;
    }
    return false;
}

void CPuxApp::OnFrameZoom(int nZoom) {
    CPuxDoc* pDoc = GetActiveFrameDocument();
    if (!pDoc || m_bSubstMode) return;
    CPohlad* pPohlad = AppFrameCurrentPohlad(*pDoc);
    if (!pPohlad || pPohlad->m_nRowHeightPercent == nZoom) return;
    pPohlad->m_nRowHeightPercent = nZoom;
    pDoc->UpdateAllViews(51);
}

void CPuxApp::ShowDocumentInFrame() {
    ApplyAppTitle();
    if (!m_pMainFrame) return;
    CPuxDoc* pDoc = GetActiveFrameDocument();
    m_pMainFrame->SetDocument(pDoc ? pDoc->GetPrintRok() : nullptr, pDoc ? pDoc->GetTitle() : std::string());
    const CPohlad* pPohlad = pDoc && !m_bSubstMode ? AppFrameCurrentPohlad(*pDoc) : nullptr;
    m_pMainFrame->ShowZoom(pPohlad ? pPohlad->m_nRowHeightPercent : 100);
    m_pMainFrame->UpdateCommandStates();
    if (!pDoc || m_bSubstMode) {
        if (m_pErrorPaneSplitter) m_pErrorPaneSplitter->SetSplitter(nullptr);
        m_pMainFrame->SetDocumentWindow(m_bSubstMode ? m_pPlanner.get() : nullptr);
        return;
    }
    std::unique_ptr<CChildFrame>& pFrame = m_childFrames[pDoc];
    if (!pFrame) {
        SChildFrameViews views;
        views.faceName = m_strDialogFaceName;
        views.makeGrid = [this, nFontSize = m_design.m_nFontSize](CPuxDoc& doc) -> std::unique_ptr<CViewWindow> {
            auto pGrid = std::make_unique<CTriedyView>();
            pGrid->m_nDisplaySize = nFontSize;
            pGrid->m_fnSetStatusText = [this](const std::string& text) {
                if (m_pMainFrame) m_pMainFrame->SetPaneText(CMainFrame::kStatusMessagePane, text);
            };
            pGrid->m_fnDozorGenerator = [](CRok& rok) { return RunDozorGenerator(rok); };
            pGrid->m_cardDeveloperCommands = GetCardDeveloperCommands();
            pGrid->m_fnCardDeveloperCommand = [pDoc = &doc](int nCommand, CKarta* pKarta, CRok& rok) {
                RunCardDeveloperCommand(nCommand, pKarta, rok, pDoc->GetPathName());
            };
            pGrid->OnInitialUpdate(&doc);
            return pGrid;
        };
        views.makeCardPane = [](CPuxDoc& doc) -> std::unique_ptr<CViewWindow> {
            auto pPane = std::make_unique<CPuxView>(doc);
            pPane->m_fnPrint = [](CPuxDoc& d, bool bPrint) {
                if (bPrint)
                    PrintDocumentWithDialog(d);
                else
                    ShowDocumentPrintPreview(d);
            };
            return pPane;
        };
        pFrame = std::make_unique<CChildFrame>(*pDoc, m_design.m_nFontSize, std::move(views));
        pFrame->CreateFrame(nullptr, CRect(0, 0, 1000, 700));
    }
    m_pMainFrame->SetDocumentWindow(pFrame.get());
    if (m_pErrorPaneSplitter) m_pErrorPaneSplitter->SetSplitter(&pFrame->GetSplitter());
    // With several documents open, showing one starts again from the first ribbon tab.
    if (m_documents.size() > 1) m_pMainFrame->SelectFirstTab();
}

bool CPuxApp::OnFrameCommand(int nId) {
    if (m_bSubstMode && m_pPlanner && m_pPlanner->OnFrameCommand(nId)) {
        // Data restored from a backup are read again now that the planner's command is over.
        if (m_pPlanner->m_bReloadRequested) LoadSubstitutionData();
        return true;
    }
    if (m_bSubstMode && m_pSuplCommands && CSuplCommands::IsCommand(nId)) return m_pSuplCommands->Run(nId);
    // The active document's window has the first word on the commands it knows.
    if (CPuxDoc* pActive = m_bSubstMode ? nullptr : GetActiveFrameDocument()) {
        auto it = m_childFrames.find(pActive);
        if (it != m_childFrames.end() && it->second->OnCommand(nId)) return true;
        if (pActive->OnGalleryCommand(nId)) return true;
        if (IGenerationFrontEnd* pFrontEnd = pActive->GetGenerationFrontEnd();
            pFrontEnd && pFrontEnd->RunCommand(*pActive, nId))
            return true;
        if (AppFrameIsDocumentCommand(nId) && pActive->OnCommand(nId)) {
            m_pMainFrame->UpdateCommandStates();
            return true;
        }
    } else if (nId == 57643 || nId == 57644) {
        return true;  // nothing to undo without a document (the command is disabled)
    }
    if (OnLookCommand(nId)) return true;
    if (nId >= kFirstRecentFileCommand && nId <= kLastRecentFileCommand) return OpenRecentFile(nId);
    if (nId >= CMainFrame::kPrintReportFirstId &&
        nId < CMainFrame::kPrintReportFirstId + CMainFrame::kPrintReportMaxCount)
        return OnPrintReportChosen(nId - CMainFrame::kPrintReportFirstId);
    switch (nId) {
    case 41321:
    case 41322:
    case 41323: OpenHelp(); return true;
    case 57600:
        if (m_bSubstMode) return false;
        OnFileNew();
        return true;
    case 57601: {
        if (m_bSubstMode) return false;
        const std::optional<std::string> path =
            AskOpenFileName(FinishCommandText("#1586"), {}, FinishCommandText("#1000") + " (*.pux)");
        if (path) OpenFileFromFrame(*path);
        return true;
    }
    case 41186:
        if (m_bSubstMode) return false;
        OnDemoFiles();
        return true;
    case 57603: {
        CPuxDoc* pDoc = GetActiveFrameDocument();
        if (!pDoc) return true;
        if (pDoc->GetPathName().empty()) {
            SaveActiveDocumentAs();
            return true;
        }
        // A failed save has told the user already.
        if (pDoc->DoFileSave()) ShowDocumentInFrame();
        return true;
    }
    case 57604:
        if (GetActiveFrameDocument()) SaveActiveDocumentAs();
        return true;
    case 57602: CloseActiveDocument(); return true;
    case 57664: OnAbout(); return true;
    case 42745: ShowTranslateDialog(); return true;
    case 41157:
    case 41158: {
        CPuxDoc* pDoc = m_bSubstMode ? nullptr : GetActiveFrameDocument();
        if (!pDoc) return true;
        if (nId == 41158)
            CompareWithSavedFile(*pDoc);
        else
            CompareWithChosenFile(*pDoc);
        return true;
    }
    case 109: {
        CTipDlg dlg(m_strProgramFolder, GetLanguage());
        dlg.DoModal();
        return true;
    }
    case 5235:
        if (m_bSubstMode) return false;
        RestoreTimetableBackup();
        return true;
    case 41308: {
        CPuxDoc* pDoc = m_bSubstMode ? nullptr : GetActiveFrameDocument();
        if (!pDoc) return true;  // disabled without a timetable
        CNastaveniePuxsireneDlg dlg(*pDoc, m_strAdvancedText);
        if (dlg.DoModal() == IDOK) ApplyAdvancedSettingsText();
        pDoc->UpdateAllViews(0);
        ShowDocumentInFrame();
        return true;
    }
    case 36941: OnTechnicalSupport(); return true;
    case 41147: {
        // The timetable file the shown timetable offers (a copy: opening may close the document).
        CPuxDoc* pDoc = m_bSubstMode ? nullptr : GetActiveFrameDocument();
        const std::string path = pDoc ? pDoc->m_strResultFile : std::string();
        if (!path.empty()) OpenFileFromFrame(path);
        return !m_bSubstMode;
    }
    case 45762: {
        CXXTestDlg dlg;
        dlg.DoModal();
        return true;
    }
    case 42483: OpenHelpLink("?preview_rows"); return true;
    case 5231:
        // Opening from the online service needs the service's client, which this build has not.
        tyvBox(
            "Timetables kept on the online service cannot be opened in this version: it has no online "
            "service. Open a timetable file with File, Open instead.",
            "", MB_OK | MB_ICONINFORMATION);
        return true;
    case 38979: {
        CPuxDoc* pDoc = m_bSubstMode ? nullptr : GetActiveFrameDocument();
        CPohlad* pPohlad = pDoc ? AppFrameCurrentPohlad(*pDoc) : nullptr;
        if (!pPohlad) return true;  // disabled without a timetable
        // Rows fitted to the window (-1) start from 100 %, as the zoom keys do: "1" is no zoom
        // the dialog would take back.
        CZoomTViewDlg dlg(pPohlad->m_nRowHeightPercent < 0 ? 100 : pPohlad->m_nRowHeightPercent);
        if (dlg.DoModal() == IDOK) OnFrameZoom(dlg.m_nZoom);
        pDoc->UpdateAllViews(51);
        if (m_pMainFrame) m_pMainFrame->ShowZoom(pPohlad->m_nRowHeightPercent);
        return true;
    }
    case 32780: {
        CPuxDoc* pDoc = m_bSubstMode ? nullptr : GetActiveFrameDocument();
        if (!pDoc) return true;  // disabled without a timetable
        pDoc->ClearPickedLesson();
        CNastavenieSheet sheet(*pDoc);
        if (sheet.DoModal() == IDOK) pDoc->UpdateAllViews(12);
        ShowDocumentInFrame();
        return true;
    }
    case 41311: {
        CPuxDoc* pDoc = m_bSubstMode ? nullptr : GetActiveFrameDocument();
        if (!pDoc) return true;  // disabled without a timetable
        bool bEnglishTexts = m_pTranslation->GetEnglishTexts();
        CSettingsSheet sheet(*pDoc, bEnglishTexts);
        if (sheet.DoModal() == IDOK) m_pTranslation->SetEnglishTexts(bEnglishTexts);
        pDoc->UpdateAllViews(12);
        ShowDocumentInFrame();
        return true;
    }
    case 690:
    case 57607:
    case 2188:
        if (CPuxDoc* pDoc = m_bSubstMode ? nullptr : GetActiveFrameDocument()) PrintDocumentWithDialog(*pDoc);
        return !m_bSubstMode;
    case 57609:
        if (CPuxDoc* pDoc = m_bSubstMode ? nullptr : GetActiveFrameDocument()) {
            AppendActionTrailRaw("PP");
            AppendActionTrailRaw("/");
            ++GetApplicationPositions().m_nCounters[PositionsRecord::PrintPreview];
            if (pDoc->m_Positions) ++pDoc->m_Positions->m_nCounters[PositionsRecord::PrintPreview];
            ShowPrintTab(*pDoc);
            ShowDocumentPrintPreview(*pDoc);
            ShowPrintTab(*pDoc);  // the preview's ticks may have chosen other reports
        }
        return !m_bSubstMode;
    case 42721:
        if (CPuxDoc* pDoc = m_bSubstMode ? nullptr : GetActiveFrameDocument()) EditDocumentPrintFilter(*pDoc);
        return !m_bSubstMode;
    case 35936:
        if (CPuxDoc* pDoc = m_bSubstMode ? nullptr : GetActiveFrameDocument()) ChooseDocumentPrintReports(*pDoc);
        return !m_bSubstMode;
    case 42718:
        if (m_pMainFrame && m_pMainFrame->IsPrintTabShown()) m_pMainFrame->UpdatePrintTab(false, {});
        return true;
    case 57606:
        if (!m_bSubstMode) ChoosePrinter();
        return !m_bSubstMode;
    case 42712:
    case 42722:
    case 42723:
    case 42724:
    case 42730:
    case 42731:
    case 42734:
        if (CPuxDoc* pDoc = m_bSubstMode ? nullptr : GetActiveFrameDocument()) {
            MakeCurrentReportTheOnlySelected(*pDoc);
            RunPrintTabCommand(*pDoc, nId);
        }
        return !m_bSubstMode;
    case 42716:
    case 42717:
        // The report before or after the current one in the print tab's gallery, in the preview.
        if (CPuxDoc* pDoc = m_bSubstMode ? nullptr : GetActiveFrameDocument()) {
            const std::vector<CTlacZostava*> reports = GetGalleryPrintReports(*pDoc, CurrentLanguageCode() == "SK");
            const auto it = std::find(reports.begin(), reports.end(), pDoc->m_pCurrentZostava);
            int nIndex = it == reports.end() ? 0 : static_cast<int>(it - reports.begin()) + (nId == 42717 ? 1 : -1);
            nIndex = std::clamp(nIndex, 0, std::max(0, static_cast<int>(reports.size()) - 1));
            OnPrintReportChosen(nIndex);
        }
        return !m_bSubstMode;
    case 41009: OnChooseLanguage(); return true;
    default: return false;
    }
}

bool CPuxApp::SaveActiveDocumentAs() {
    CPuxDoc* pDoc = GetActiveFrameDocument();
    if (!pDoc) return false;
    // The document's save tells the application (recent files, title); cancelled or failed: shown.
    if (!pDoc->DoFileSaveAs(pDoc->GetProposedFileName())) return false;
    ShowDocumentInFrame();
    return true;
}

bool CPuxApp::IsCurrentLanguageCode(const std::string& text) const {
    return text.size() == 2 && LanguageCodeMatches(GetLanguage(), text);
}

void CPuxApp::OnTechnicalSupport() {
    STechSupFacts facts;
    facts.m_strTitle = GetAppTitle() + " " + GetVersionString(true);
    facts.m_strDistributor = m_strDistributor;
    facts.m_strWebSite = m_strWebSite;
    facts.m_strHelpSite = GetProfileString("Web", "HelpSite");
    facts.m_strMail = GetProfileString("Web", "SupportMail");
    facts.m_strCrashFolder = GetCrashReportFolder();
    facts.m_strErrorLog = m_strTempFolder + "tterror.log";
    facts.m_strBackupFolder = GetDataFolders().m_strBackupFolder;
    CTechSupSheet sheet(std::move(facts));
    sheet.DoModal();
}

void CPuxApp::OnAbout() {
    CAboutDlg dlg(*this);
    dlg.DoModal();
}

void CPuxApp::OnChooseLanguage() {
    // The dialog switches the language when it closes (the ribbon, the title and the open
    // timetables' default names follow) and writes it to the profile.
    CInitJazykDlg dlg(true);
    dlg.DoModal();
    ShowDocumentInFrame();
}

CPuxDoc* CPuxApp::NewTimetableDocument() {
    auto pDoc = std::make_unique<CPuxDoc>();
    if (!pDoc->OnNewDocument()) {
        pDoc->OnCloseDocument();
        return nullptr;
    }
    if (pDoc->GetTitle().empty()) pDoc->SetTitle(FinishCommandText("#1000"));
    pDoc->SetGenerationFrontEnd(m_pGenerationCommands.get());
    m_pLastOpenedDoc = pDoc.get();
    m_documents.push_back(std::move(pDoc));
    ShowDocumentInFrame();
    return m_pLastOpenedDoc;
}

void CPuxApp::OnFileNew() {
    m_bNewDocumentFromCommand = true;
    CPuxDoc* pDoc = NewTimetableDocument();
    if (pDoc && m_bNewDocumentFromCommand) {
        // The new timetable's data is entered in the new-timetable wizard.
        const CPuxDoc::SWizardEnd end = pDoc->RunNewTimetableWizardToItsEnd();
        // Close (or Esc) leaves no new timetable behind: one the user entered nothing in goes
        // at once; after entries the user is asked to save them first (Cancel keeps it open).
        // A timetable saved from the wizard's own button stays.
        if (end.bCancelled && pDoc->GetPathName().empty() &&
            std::any_of(m_documents.begin(), m_documents.end(), [pDoc](const auto& p) { return p.get() == pDoc; }))
            CloseDocument(pDoc, end.bChanged);
        ShowDocumentInFrame();
    }
    m_bNewDocumentFromCommand = false;
}

void CPuxApp::CloseDocumentWindows() {
    if (m_pErrorPaneSplitter) m_pErrorPaneSplitter->SetSplitter(nullptr);
    if (m_pMainFrame) m_pMainFrame->SetDocumentWindow(nullptr);
    m_childFrames.clear();
}

void CPuxApp::OpenFileFromFrame(const std::string& path) {
    if (CPuxDoc* pDoc = OpenDocumentFile(path)) {
        AppendActionTrail("o:" + pDoc->GetPathName());
        return;
    }
    TellLastOpenError();
}

void CPuxApp::ShowPrintTab(CPuxDoc& doc) {
    if (!m_pMainFrame) return;
    MakeCurrentReportTheOnlySelected(doc);
    std::vector<CMainFrame::SPrintGalleryEntry> entries;
    for (const CTlacZostava* p : GetGalleryPrintReports(doc, CurrentLanguageCode() == "SK"))
        entries.push_back({p->GetKindName(), p == doc.m_pCurrentZostava, {}});
    m_pMainFrame->UpdatePrintTab(true, entries);
}

bool CPuxApp::OnPrintReportChosen(int nIndex) {
    CPuxDoc* pDoc = m_bSubstMode ? nullptr : GetActiveFrameDocument();
    if (!pDoc) return false;
    const std::vector<CTlacZostava*> reports = GetGalleryPrintReports(*pDoc, CurrentLanguageCode() == "SK");
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= reports.size()) return true;
    CTlacZostava* pChosen = reports[static_cast<std::size_t>(nIndex)];
    ChoosePrintReport(*pDoc, *pChosen);
    ShowPrintTab(*pDoc);
    // The preview shows the chosen report from its first page at the zoom it opens with.
    ShowDocumentPrintPreview(*pDoc);
    ShowPrintTab(*pDoc);
    return true;
}

void CPuxApp::CloseActiveDocument() { CloseDocument(GetActiveFrameDocument(), true); }

void CPuxApp::CloseDocument(CPuxDoc* pDoc, bool bAskToSave) {
    if (!pDoc || (bAskToSave && !pDoc->SaveModified())) return;
    if (m_pErrorPaneSplitter) m_pErrorPaneSplitter->SetSplitter(nullptr);
    if (m_pMainFrame && m_pMainFrame->IsPrintTabShown()) m_pMainFrame->UpdatePrintTab(false, {});
    if (m_pMainFrame) m_pMainFrame->SetDocumentWindow(nullptr);
    m_childFrames.erase(pDoc);
    pDoc->OnCloseDocument();
    std::erase_if(m_documents, [pDoc](const std::unique_ptr<CPuxDoc>& p) { return p.get() == pDoc; });
    m_pLastOpenedDoc = m_documents.empty() ? nullptr : m_documents.back().get();
    ShowDocumentInFrame();
}

void CPuxApp::ApplyAdvancedSettingsText() {
    SAdvancedCommand command;
    if (!SplitAdvancedCommand(m_strAdvancedText, command)) {
        m_strEngineText = m_strAdvancedText;
        return;
    }
    RunAdvancedCommand(m_bSubstMode ? nullptr : GetActiveFrameDocument(), command.m_strWord, command.m_strParams);
    m_strAdvancedText.clear();
}
