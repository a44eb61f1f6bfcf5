// Substitution mode of the application: the substitution document of the substitution
// folder and the commands of the substitution ribbon.

#include "app/CPuxApp.h"

#include <algorithm>
#include "document/Backup.h"
#include "platform/MainWindowHost.h"
#include "platform/MessageBox.h"
#include "substitutions/CSuplDoc.h"
#include "substitutions/SuplXml.h"
#include "substitutions/dlg/SuplCommands.h"
#include "substitutions/planner/CZWnd.h"
#include "substitutions/planner/dlg/PlannerActions.h"
#include "ui/CMainFrame.h"
#include "views/CPuxvrhWnd.h"

static_assert(CZWnd::kReportGalleryFirstId == CMainFrame::kSuplReportFirstId &&
                  CZWnd::kIntervalGalleryFirstId == CMainFrame::kSuplIntervalFirstId,
              "the planner and the main window number the preview's galleries alike");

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
    m_pPlanner->m_onShowTimetable = [this](CPuxDoc& doc, int nKind, CObject* pRecord, int nWeek) {
        // One floating timetable at a time, 480 x 320 in the middle of the main window.
        if (m_pSuplFloating) m_pSuplFloating->ShowWindow(false);
        m_pSuplFloating.reset();
        const std::shared_ptr<IMainWindowHost> pHost = GetMainWindowHost();
        const CRect main = pHost ? pHost->GetMainWindowScreenRect() : CRect(0, 0, 1000, 700);
        const int x = main.left + std::max(0, (main.Width() - 480) / 2);
        const int y = main.top + std::max(0, (main.Height() - 320) / 2);
        m_pSuplFloating = std::make_shared<CPuxvrhWnd>(&doc, x, y, x + 480, y + 320, m_pPlanner.get());
        m_pSuplFloating->SetRecord(nKind, pRecord);
        if (m_pSuplFloating->m_nCycleWeeks > 1 || nWeek < 0) m_pSuplFloating->m_nCycleWeek = nWeek;
        m_pSuplFloating->m_fnClose = [this] {
            if (!m_pSuplFloating) return;
            m_pSuplFloating->ShowWindow(false);
            // The window may be closing from one of its own events: it goes once they are done.
            std::shared_ptr<CPuxvrhWnd> pGone = std::move(m_pSuplFloating);
            if (const std::shared_ptr<IMainWindowHost> pMain = GetMainWindowHost(); pMain && pMain->HasMainWindow())
                pMain->PostDelayed(0, [pGone] {});
        };
        m_pSuplFloating->ShowWindowAt();
    };
    m_pPlanner->m_onObjectLists = [this](const CZWnd::SObjectLists& lists) {
        if (m_pMainFrame) m_pMainFrame->SetSubstitutionObjectLists({lists.m_teachers, lists.m_classes, lists.m_rooms});
    };
    if (m_pPlanner->Initialize())
        m_pPlanner->ExecuteCommand(1);
    else
        m_pPlanner.reset();
    if (m_pMainFrame) {
        m_pMainFrame->SetDateFaceSource([this] { return m_pSuplDoc ? m_pSuplDoc->CurrentDayFace() : std::string(); });
        m_pMainFrame->SetDocumentWindow(m_pPlanner.get());
        m_pMainFrame->UpdateCommandStates();
    }
}

void CPuxApp::ClosePlannerWindow() {
    if (m_pSuplFloating) m_pSuplFloating->ShowWindow(false);
    m_pSuplFloating.reset();
    if (!m_pPlanner) return;
    if (m_pMainFrame) m_pMainFrame->SetDocumentWindow(nullptr);
    m_pPlanner.reset();
}
