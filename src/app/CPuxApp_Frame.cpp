// The main frame of the main window: its ribbon built when the window is made, the open
// document shown in it, and the commands the application answers itself.

#include "app/CPuxApp.h"

#include "document/CPuxDoc.h"
#include "app/DesignSettings.h"
#include "platform/MainWindowHost.h"
#include "platform/RibbonModel.h"
#include "ui/CMainFrame.h"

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
    m_pMainFrame->SetCommandHandler([this](int nId) {
        switch (nId) {
            case 41175:
            case 41321:
            case 41323: OpenHelp(); return true;
            default: return false;
        }
    });
    SRibbonLayoutOptions options;
    options.m_bSubstitutionMode = m_bSubstMode;
    options.m_cLanguage = static_cast<char>(GetLanguage());
    options.m_strDistributor = m_strDistributor;
    options.m_nFontSize = m_design.m_nFontSize;
    if (!m_pMainFrame->CreateRibbon(options, pRibbonHost)) m_pMainFrame.reset();
}

void CPuxApp::ShowDocumentInFrame() {
    if (!m_pMainFrame) return;
    CPuxDoc* pDoc = GetActiveFrameDocument();
    m_pMainFrame->SetDocument(pDoc ? pDoc->GetPrintRok() : nullptr, pDoc ? pDoc->GetTitle() : std::string());
}
