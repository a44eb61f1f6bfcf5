// Substitution mode of the application: the substitution document of the substitution
// folder and the commands of the substitution ribbon.

#include "app/CPuxApp.h"
#include "document/Backup.h"
#include "platform/MessageBox.h"
#include "substitutions/CSuplDoc.h"
#include "substitutions/SuplXml.h"
#include "substitutions/dlg/SuplCommands.h"
#include "substitutions/planner/CZWnd.h"
#include "substitutions/planner/dlg/PlannerActions.h"
#include "ui/CMainFrame.h"

void CPuxApp::LoadSubstitutionData() {
    ClosePlannerWindow();
    m_pSuplCommands.reset();
    ESuplLoad result = ESuplLoad::Created;
    std::string message;
    m_pSuplDoc = ::LoadSubstitutionData(std::filesystem::path(m_folders.m_strSubstFolder), result, message);
    // Nothing of the damaged data is lost (they are kept beside); no report leaves the computer.
    if (!message.empty()) tyvBox(message, "", MB_OK | MB_ICONWARNING);
    m_pSuplCommands = std::make_unique<CSuplCommands>(*m_pSuplDoc, GetBackupFolder());
    // The planner fills the main window; without a skin it says so and the ribbon still works.
    m_pPlanner = CreatePlannerWindow(*m_pSuplDoc, *m_pSuplCommands, GetBackupFolder());
    m_pPlanner->Create(nullptr, CRect(0, 0, 1000, 700), 0);
    m_pPlanner->m_onPrintPreview = [this](bool bShow) {
        if (!m_pMainFrame || !m_pPlanner) return;
        const auto entries = [](const std::vector<CZWnd::SGalleryEntry>& from) {
            std::vector<CMainFrame::SPrintGalleryEntry> out;
            for (const auto& e : from) out.push_back({e.m_strCaption, e.m_bCurrent, e.m_strPicture});
            return out;
        };
        m_pMainFrame->ShowSubstitutionPrintTab(bShow, entries(m_pPlanner->GetReportGallery()),
                                               entries(m_pPlanner->GetIntervalGallery()));
    };
    if (m_pPlanner->Initialize())
        m_pPlanner->ExecuteCommand(1);
    else
        m_pPlanner.reset();
    if (m_pMainFrame) {
        m_pMainFrame->SetDocumentWindow(m_pPlanner.get());
        m_pMainFrame->UpdateCommandStates();
    }
}

void CPuxApp::ClosePlannerWindow() {
    if (!m_pPlanner) return;
    if (m_pMainFrame) m_pMainFrame->SetDocumentWindow(nullptr);
    m_pPlanner.reset();
}
