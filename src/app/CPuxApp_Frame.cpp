// The main frame of the main window: its ribbon built when the window is made, the open
// document shown in it, and the commands the application answers itself.

#include "app/CPuxApp.h"

#include "document/CPuxDoc.h"
#include "app/DesignSettings.h"
#include "platform/FileChooser.h"
#include "platform/MainWindowHost.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "platform/RibbonModel.h"
#include "ui/CMainFrame.h"
#include "views/CChildFrame.h"
#include "views/CTriedyView.h"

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
    SRibbonLayoutOptions options;
    options.m_bSubstitutionMode = m_bSubstMode;
    options.m_cLanguage = static_cast<char>(GetLanguage());
    options.m_strDistributor = m_strDistributor;
    options.m_nFontSize = m_design.m_nFontSize;
    if (!m_pMainFrame->CreateRibbon(options, pRibbonHost)) m_pMainFrame.reset();
    ApplyLookToFrame();
}

void CPuxApp::ShowDocumentInFrame() {
    ApplyAppTitle();
    if (!m_pMainFrame) return;
    CPuxDoc* pDoc = GetActiveFrameDocument();
    m_pMainFrame->SetDocument(pDoc ? pDoc->GetPrintRok() : nullptr, pDoc ? pDoc->GetTitle() : std::string());
    if (!pDoc || m_bSubstMode) {
        m_pMainFrame->SetDocumentWindow(nullptr);
        return;
    }
    std::unique_ptr<CChildFrame>& pFrame = m_childFrames[pDoc];
    if (!pFrame) {
        SChildFrameViews views;
        views.faceName = m_strDialogFaceName;
        views.makeGrid = [nFontSize = m_design.m_nFontSize](CPuxDoc& doc) -> std::unique_ptr<CViewWindow> {
            auto pGrid = std::make_unique<CTriedyView>();
            pGrid->m_nDisplaySize = nFontSize;
            pGrid->OnInitialUpdate(&doc);
            return pGrid;
        };
        pFrame = std::make_unique<CChildFrame>(*pDoc, m_design.m_nFontSize, std::move(views));
        pFrame->CreateFrame(nullptr, CRect(0, 0, 1000, 700));
    }
    m_pMainFrame->SetDocumentWindow(pFrame.get());
    // With several documents open, showing one starts again from the first ribbon tab.
    if (m_documents.size() > 1) m_pMainFrame->SelectFirstTab();
}

bool CPuxApp::OnFrameCommand(int nId) {
    // The active document's window has the first word on the commands it knows.
    if (CPuxDoc* pActive = GetActiveFrameDocument()) {
        auto it = m_childFrames.find(pActive);
        if (it != m_childFrames.end() && it->second->OnCommand(nId)) return true;
        if (pActive->OnGalleryCommand(nId)) return true;
        // The generation commands belong to the document.
        if ((nId == 32772 || nId == 36940 || nId == 37958 || nId == 45773) && pActive->OnCommand(nId)) return true;
    }
    if (OnLookCommand(nId)) return true;
    switch (nId) {
        case 41175:
        case 41321:
        case 41323: OpenHelp(); return true;
        case 57601: {
            if (m_bSubstMode) return false;
            const std::optional<std::string> path =
                AskOpenFileName(FinishCommandText("#1586"), {}, FinishCommandText("#1000") + " (*.pux)");
            if (path) OpenFileFromFrame(*path);
            return true;
        }
        case 41186:
            if (m_bSubstMode) return false;
            OpenFileFromFrame(m_strProgramFolder + "demos/demo.pux");
            return true;
        case 57603: {
            CPuxDoc* pDoc = GetActiveFrameDocument();
            if (!pDoc) return true;
            if (pDoc->GetPathName().empty()) return false;  // save as needs the save dialog
            if (pDoc->DoFileSave()) ShowDocumentInFrame();
            return true;
        }
        case 57602: CloseActiveDocument(); return true;
        default: return false;
    }
}

void CPuxApp::CloseDocumentWindows() {
    if (m_pMainFrame) m_pMainFrame->SetDocumentWindow(nullptr);
    m_childFrames.clear();
}

void CPuxApp::OpenFileFromFrame(const std::string& path) {
    if (CPuxDoc* pDoc = OpenDocumentFile(path)) {
        AppendActionTrail("o:" + pDoc->GetPathName());
        return;
    }
    tyvBox(m_strLastOpenError, "", MB_OK | MB_ICONERROR);
}

void CPuxApp::CloseActiveDocument() {
    CPuxDoc* pDoc = GetActiveFrameDocument();
    if (!pDoc || !pDoc->SaveModified()) return;
    if (m_pMainFrame) m_pMainFrame->SetDocumentWindow(nullptr);
    m_childFrames.erase(pDoc);
    pDoc->OnCloseDocument();
    std::erase_if(m_documents, [pDoc](const std::unique_ptr<CPuxDoc>& p) { return p.get() == pDoc; });
    m_pLastOpenedDoc = m_documents.empty() ? nullptr : m_documents.back().get();
    ShowDocumentInFrame();
}
