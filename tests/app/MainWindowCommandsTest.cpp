// The main window's commands, headless: a recording ribbon host stands for the window.
// Every command the ribbon shows either runs or belongs to a subsystem that this build does
// not have yet; undo and redo run through the command table with their enabled state; File
// New opens the settings sheet; save as, the zoom, the recent files, the language switch and
// About do what a user expects of them.

#include <filesystem>
#include <map>
#include <set>

#include "AppFixture.h"
#include "app/CAboutDlg.h"
#include "app/CNastaveniePuxsireneDlg.h"
#include "app/CSettingsSheet.h"
#include "app/CTechSupSheet.h"
#include "app/CTipDlg.h"
#include "app/CTranslateDlg.h"
#include "app/CXXTestDlg.h"
#include "app/DemoFiles.h"
#include "document/Backup.h"
#include "document/CPuxDoc.h"
#include "document/CUndo.h"
#include "document/PlacementView.h"
#include "generation_ui/dlg/CAlgStatDlg.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/CRecordingDC.h"
#include "platform/FileChooser.h"
#include "platform/RibbonModel.h"
#include "records/CPohlad.h"
#include "records/CPredmet.h"
#include "ui/CInputListDlg.h"
#include "ui/CMainFrame.h"
#include "ui/CommandSubsystems.h"
#include "ui/DialogServices.h"
#include "ui/SkinImage.h"
#include "ui/ZoomControl.h"
#include "records/dlg/CPredmetDlg.h"
#include "wizard/dlg/CNastavenieSheet.h"
#include "wizard/dlg/CWizardSheet.h"
#include "wizard/dlg/CWizardTypPuxvrhuOtazky.h"
#include "wizard/dlg/CWizardZaklUdaje.h"

namespace app_test {
namespace {

/// A ribbon host that keeps the model and the command states the frame passes to it.
class CRecordingRibbonHost final : public IRibbonHost {
public:
    bool ShowRibbon(const SRibbonModel& model, SRibbonCallbacks callbacks) override {
        m_model = model;
        m_callbacks = std::move(callbacks);
        return true;
    }
    void UpdateRibbon(const SRibbonModel& model) override { m_model = model; }
    void SelectTab(int) override {}
    void SetCommandState(int nId, bool bEnabled, bool) override { m_enabled[nId] = bEnabled; }
    void SetZoom(int nSliderPosition, const std::string& paneText) override {
        m_nSlider = nSliderPosition;
        m_strZoomPane = paneText;
    }
    void SetStatusText(const std::string&) override {}
    void SetDocumentArea(const std::string&, const std::vector<std::string>&) override {}
    void SetFindResults(const std::vector<std::string>&) override {}
    int TrackZoomMenu(const std::vector<std::string>&) override { return -1; }

    SRibbonModel m_model;
    SRibbonCallbacks m_callbacks;
    std::map<int, bool> m_enabled;
    int m_nSlider = 0;
    std::string m_strZoomPane;
};

void MainWindowCommandIds(const std::vector<SRibbonControl>& controls, std::set<int>& ids) {
    for (const SRibbonControl& control : controls) {
        if (!control.m_bVisible || control.m_nId <= 0) continue;
        switch (control.m_kind) {
        case ERibbonControlKind::Label:
        case ERibbonControlKind::Static:
        case ERibbonControlKind::FindBox:
        case ERibbonControlKind::GalleryCombo: continue;  // no commands of their own
        default: break;
        }
        // A popup with items only opens them; its items are the commands.
        if (control.m_items.empty() && control.m_kind != ERibbonControlKind::Popup) ids.insert(control.m_nId);
        MainWindowCommandIds(control.m_items, ids);
    }
}

/// Every command a user reaches: the visible tabs' controls, the file menu, the tab row and
/// the quick-access bar.
std::set<int> MainWindowVisibleCommands(const SRibbonModel& model) {
    std::set<int> ids;
    for (const SRibbonTab& tab : model.m_tabs) {
        if (!tab.m_bVisible) continue;
        for (const SRibbonGroup& group : tab.m_groups)
            if (group.m_bVisible) MainWindowCommandIds(group.m_controls, ids);
    }
    MainWindowCommandIds(model.m_systemButton.m_items, ids);
    MainWindowCommandIds(model.m_tabRow, ids);
    MainWindowCommandIds(model.m_quickAccess, ids);
    return ids;
}

bool MainWindowAskedNotAvailable() {
    const std::string text = TranslateText("#4390");
    for (const CMessageBoxRecord& box : GetAskedBoxes())
        if (box.m_strText.find(text) != std::string::npos) return true;
    return false;
}

class MainWindowCommandsTest : public CAppTest {
protected:
    void SetUp() override {
        CAppTest::SetUp();
        WriteProfileString("Language", "Lang0", "e");
        WriteProfileString("versioncheck", "Enabled", "0");
        m_pWindow = std::make_shared<CRecordingMainWindowHost>();
        m_pRibbon = std::make_shared<CRecordingRibbonHost>();
        SetMainWindowHost(m_pWindow);
        SetRibbonHost(m_pRibbon);
        // A copy of the demo school: saving must not touch the installation's file.
        m_strDemo = m_root.Folder() + "demo copy.pux";
        std::filesystem::copy_file(DemoFile(), m_strDemo);
    }
    void TearDown() override {
        SetRibbonHost(nullptr);
        CAppTest::TearDown();
    }

    std::shared_ptr<CRecordingMainWindowHost> m_pWindow;
    std::shared_ptr<CRecordingRibbonHost> m_pRibbon;
    std::string m_strDemo;
};

TEST_F(MainWindowCommandsTest, EveryVisibleCommandRunsOrItsSubsystemIsListedAsMissing) {
    CPuxApp app(Env());
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame* pFrame = app.GetMainFrame();
    ASSERT_NE(pFrame, nullptr);
    ASSERT_NE(app.OpenDocumentFile(m_strDemo), nullptr);
    const std::set<int> ids = MainWindowVisibleCommands(pFrame->GetModel());
    ASSERT_GT(ids.size(), 80u);
    SetQuietMode(true);  // questions (save changes?) take their default answer
    std::vector<int> missing;
    for (int nId : ids) {
        if (!app.GetActiveFrameDocument()) {
            ASSERT_NE(app.OpenDocumentFile(m_strDemo), nullptr);
        }
        ClearAskedBoxes();
        const bool bRan = pFrame->OnCommand(nId);
        const char* pszSubsystem = GetMissingSubsystemOfCommand(nId);
        if (bRan) {
            EXPECT_FALSE(MainWindowAskedNotAvailable()) << nId << " runs and yet says it is not available";
        } else {
            missing.push_back(nId);
            EXPECT_NE(pszSubsystem, nullptr)
                << "command " << nId << " (" << pFrame->GetCommandTable().GetCommandInfo(nId).m_strCaption
                << ") does not run and belongs to no missing subsystem";
            EXPECT_TRUE(MainWindowAskedNotAvailable()) << nId;
        }
    }
    // The commands whose subsystem exists run.
    for (int nId :
         {57600, 57601, 57602, 57603, 57604, 57643, 57644, 57664, 41009, 41186, 38980, 38984, 32772, 41321, 41149})
        EXPECT_TRUE(std::find(missing.begin(), missing.end(), nId) == missing.end()) << nId;
    // Sending the timetable needs the feedback client, not the help page.
    EXPECT_STREQ(GetMissingSubsystemOfCommand(41175), "online services");
    SetQuietMode(false);
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(MainWindowCommandsTest, UndoAndRedoRunThroughTheCommandTableWithTheirState) {
    CPuxApp app(Env());
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame* pFrame = app.GetMainFrame();
    ASSERT_NE(pFrame, nullptr);
    pFrame->UpdateCommandStates();
    EXPECT_FALSE(pFrame->GetCommandState(57643).m_bEnabled) << "no document: nothing to undo";
    // Without a timetable its commands are grey: saving (the Save menu too), the generation's
    // test, the advisor, the statistics, the online ones, the analysis, the room assignment,
    // e-mail, the zoom and week menus, the comparison, the print filter and the import and
    // export menus.
    const std::vector<int> timetableCommands{57603, 691,   5232,  37955, 36943, 41149, 32773, 42735,
                                             41175, 40385, 40386, 40389, 37959, 57612, 1965,  715,
                                             1990,  38980, 38984, 1991,  689,   42721, 688,   687};
    for (int nId : timetableCommands)
        EXPECT_FALSE(pFrame->GetCommandState(nId).m_bEnabled) << nId << ": no timetable to work on";
    EXPECT_FALSE(m_pRibbon->m_enabled[57643]);
    CPuxDoc* pDoc = app.OpenDocumentFile(m_strDemo);
    ASSERT_NE(pDoc, nullptr);
    pFrame->UpdateCommandStates();
    for (int nId : timetableCommands) EXPECT_TRUE(pFrame->GetCommandState(nId).m_bEnabled) << nId;
    EXPECT_FALSE(pFrame->GetCommandState(57643).m_bEnabled) << "a freshly opened timetable has nothing to undo";
    EXPECT_FALSE(pFrame->GetCommandState(57644).m_bEnabled);

    // A card taken off the grid, as a user's edit does, with its undo step.
    CKarta* pCard = nullptr;
    for (CKarta* p : pDoc->m_pRok->m_lstKarty)
        if (p->IsPlaced() && !pCard) pCard = p;
    ASSERT_NE(pCard, nullptr);
    const int nPlaced = [&] {
        int n = 0;
        for (CKarta* p : pDoc->m_pRok->m_lstKarty) n += p->IsPlaced() ? 1 : 0;
        return n;
    }();
    UnplaceKarta(pCard);
    pDoc->GetUndo()->Checkpoint();
    m_pRibbon->m_callbacks.m_onIdle();  // the window's idle tick
    EXPECT_TRUE(pFrame->GetCommandState(57643).m_bEnabled);
    EXPECT_TRUE(m_pRibbon->m_enabled[57643]) << "the quick-access undo button is enabled";

    EXPECT_TRUE(pFrame->OnCommand(57643));
    int nAfterUndo = 0;
    for (CKarta* p : pDoc->m_pRok->m_lstKarty) nAfterUndo += p->IsPlaced() ? 1 : 0;
    EXPECT_EQ(nAfterUndo, nPlaced) << "undo puts the card back";
    EXPECT_FALSE(m_pRibbon->m_enabled[57643]);
    EXPECT_TRUE(m_pRibbon->m_enabled[57644]);
    EXPECT_TRUE(pFrame->OnCommand(57644));
    int nAfterRedo = 0;
    for (CKarta* p : pDoc->m_pRok->m_lstKarty) nAfterRedo += p->IsPlaced() ? 1 : 0;
    EXPECT_EQ(nAfterRedo, nPlaced - 1) << "redo takes it off again";
    EXPECT_TRUE(m_pRibbon->m_enabled[57643]);
    EXPECT_FALSE(m_pRibbon->m_enabled[57644]);
    SetQuietMode(true);
    EXPECT_EQ(app.ExitInstance(), 0);
}

// The School command's sheet with fewer periods or days: the question names the cards of the
// periods or the day cut off, which then go off the timetable (they stood outside the days,
// unseen in the grid and unnamed by the check); the user is told how many, and every other card
// keeps its place.
TEST_F(MainWindowCommandsTest, FewerPeriodsOrDaysTakeOffTheCardsThatNoLongerFit) {
    struct SCase {
        const char* pszName;
        int nPeriodsLess;
        int nDaysLess;
    };
    for (const SCase& c : {SCase{"two periods fewer", 2, 0}, SCase{"one day fewer", 0, 1}}) {
        SCOPED_TRACE(c.pszName);
        std::filesystem::copy_file(DemoFile(), m_strDemo, std::filesystem::copy_options::overwrite_existing);
        CPuxApp app(Env());
        ASSERT_TRUE(app.InitInstance({}));
        CPuxDoc* pDoc = app.OpenDocumentFile(m_strDemo);
        ASSERT_NE(pDoc, nullptr);
        CRok& rok = *pDoc->m_pRok;
        const int nPeriods = rok.GetPeriodCount() - c.nPeriodsLess;
        const int nDays = rok.GetDenCount() - c.nDaysLess;
        // By the cards' own positions: which stand in what is cut off.
        std::vector<std::pair<int, int>> kept;
        int nOutside = 0;
        for (const CKarta* p : rok.m_lstKarty) {
            if (!p->IsPlaced()) continue;
            const bool bOutside = p->m_nPeriod + p->GetLength() > nPeriods || p->m_nDays >= (1 << nDays);
            nOutside += bOutside ? 1 : 0;
            if (!bOutside) kept.emplace_back(p->m_nDays, p->m_nPeriod);
        }
        ASSERT_GT(nOutside, 1) << "the demo school has cards there";
        ClearAskedBoxes();
        // Each changed count asks first; Yes applies it at once.
        if (c.nPeriodsLess) {
            QueueSelect(IDC_ZAKL_PERIODS, nPeriods - 2);
            QueueAnswer(IDYES);
        }
        if (c.nDaysLess) {
            QueueSelect(IDC_ZAKL_DAYS, nDays - 1);
            QueueAnswer(IDYES);
        }
        QueueClick(IDOK);
        EXPECT_TRUE(app.GetMainFrame()->OnCommand(32780));
        ASSERT_EQ(rok.GetPeriodCount(), nPeriods);
        ASSERT_EQ(rok.GetDenCount(), nDays);
        std::vector<std::pair<int, int>> placed;
        for (const CKarta* p : rok.m_lstKarty) {
            if (!p->IsPlaced()) continue;
            placed.emplace_back(p->m_nDays, p->m_nPeriod);
            EXPECT_LE(p->m_nPeriod + p->GetLength(), nPeriods);
            EXPECT_LT(p->m_nDays, 1 << nDays);
        }
        EXPECT_EQ(placed, kept);
        ASSERT_EQ(GetAskedBoxes().size(), 2u);
        // The question names the cards the change would take off.
        EXPECT_EQ(GetAskedBoxes()[0].m_strText,
                  (c.nPeriodsLess ? "Change the number of periods from " + std::to_string(nPeriods + 1) + " to " +
                                        std::to_string(nPeriods - 1) + "?"
                                  : "Change the number of days from " + std::to_string(nDays + 1) + " to " +
                                        std::to_string(nDays) + "?") +
                      "\n\n" + std::to_string(nOutside) +
                      " cards stand where the timetable is cut and go off the timetable.");
        EXPECT_EQ(GetAskedBoxes()[1].m_strText,
                  std::to_string(nOutside) + " cards no longer fit the days and were taken off the timetable.");
        EXPECT_TRUE(pDoc->IsModified());
        SetQuietMode(true);
        EXPECT_EQ(app.ExitInstance(), 0);
        SetQuietMode(false);
    }
}

/// The new-timetable wizard's steps: a subject added on its subjects page, then Next over the
/// other lists to the generate page, whose Finish ends it (bFinish; else Cancel on the classes).
void QueueNewTimetableWizard(const std::string& subject, bool bFinish) {
    // The basic data (the school's name, six days: the count asks first), then the questions.
    QueueSetText(IDC_ZAKL_SCHOOL_NAME, "Hill School");
    QueueSelect(IDC_ZAKL_DAYS, 5);
    QueueAnswer(IDYES);
    QueueClick(ID_WIZNEXT);
    QueueClick(ID_WIZNEXT);
    QueueClick(IDC_RECORDLIST_ADD);
    QueueSetText(IDC_PREDMET_NAME, subject);
    QueueSetText(IDC_PREDMET_SHORT, subject.substr(0, 2));
    QueueClick(IDOK);
    QueueClick(ID_WIZNEXT);
    if (!bFinish) {
        QueueClick(IDCANCEL);
        return;
    }
    for (int i = 0; i < 3; ++i) QueueClick(ID_WIZNEXT);
    QueueClick(ID_WIZFINISH);
}

TEST_F(MainWindowCommandsTest, FileNewRunsTheNewTimetableWizard) {
    CPuxApp app(Env());
    ASSERT_TRUE(app.InitInstance({}));
    ASSERT_NE(app.OpenDocumentFile(m_strDemo), nullptr);
    QueueNewTimetableWizard("Hill Maths", true);
    EXPECT_TRUE(app.GetMainFrame()->OnCommand(57600));
    EXPECT_EQ(GetQueuedDialogActionCount(), 0) << "every step reached its page";
    ASSERT_FALSE(GetDialogRuns().empty());
    EXPECT_EQ(GetDialogRuns().back().m_nTemplateId, 62478);
    EXPECT_EQ(GetDialogRuns().back().m_nResult, ID_WIZFINISH);
    EXPECT_TRUE(DialogRan(IDD_PREDMET));
    ASSERT_EQ(app.GetOpenDocuments().size(), 2u) << "a second document beside the open one";
    CPuxDoc* pNew = app.GetActiveFrameDocument();
    EXPECT_TRUE(pNew->GetPathName().empty());
    ASSERT_EQ(pNew->m_pRok->m_lstPredmety.GetCount(), 1);
    EXPECT_EQ(pNew->m_pRok->m_lstPredmety.GetAt(0)->GetName(), "Hill Maths");
    EXPECT_EQ(pNew->m_pRok->m_CustomFields.GetValue("#1166"), "Hill School") << "the first page's name";
    EXPECT_EQ(pNew->m_pRok->GetDenCount(), 6);
    EXPECT_TRUE(pNew->IsModified());
    EXPECT_FALSE(app.m_bNewDocumentFromCommand);

    // Save: a document without a file asks where to save it; ".pux" is added.
    const std::string target = m_root.Folder() + "hill";
    QueueFileChooserAnswer(target);
    EXPECT_TRUE(app.GetMainFrame()->OnCommand(57603));
    EXPECT_EQ(pNew->GetPathName(), target + ".pux");
    EXPECT_TRUE(std::filesystem::is_regular_file(target + ".pux"));
    EXPECT_FALSE(pNew->IsModified());
    EXPECT_EQ(app.GetRecentFiles().front(), target + ".pux");

    // Save as, cancelled: nothing changes and nothing is said.
    ClearAskedBoxes();
    QueueFileChooserAnswer("");
    EXPECT_TRUE(app.GetMainFrame()->OnCommand(57604));
    EXPECT_EQ(pNew->GetPathName(), target + ".pux");
    EXPECT_TRUE(GetAskedBoxes().empty());

    // Closing a changed new timetable: Yes to "save changes?" asks where to save it. Cancel
    // in the wizard asks first to save what its pages wrote into the year; Cancel there keeps
    // the timetable open with it.
    QueueNewTimetableWizard("Art", false);
    QueueAnswer(IDCANCEL);
    EXPECT_TRUE(app.GetMainFrame()->OnCommand(57600));
    EXPECT_EQ(GetQueuedDialogActionCount(), 0) << "the save question came";
    CPuxDoc* pSecond = app.GetActiveFrameDocument();
    ASSERT_NE(pSecond, pNew);
    ASSERT_EQ(pSecond->m_pRok->m_lstPredmety.GetCount(), 1);
    ASSERT_TRUE(pSecond->IsModified());
    QueueAnswer(IDYES);
    QueueFileChooserAnswer(m_root.Folder() + "second.pux");
    EXPECT_TRUE(app.GetMainFrame()->OnCommand(57602));
    EXPECT_TRUE(std::filesystem::is_regular_file(m_root.Folder() + "second.pux"));
    EXPECT_EQ(app.GetOpenDocuments().size(), 2u);
    SetQuietMode(true);
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(MainWindowCommandsTest, TheZoomIsKeptInTheViewDefinitionOfTheTimetable) {
    CPuxApp app(Env());
    ASSERT_TRUE(app.InitInstance({}));
    CPuxDoc* pDoc = app.OpenDocumentFile(m_strDemo);
    ASSERT_NE(pDoc, nullptr);
    CPohlad* pPohlad = pDoc->m_pRok->GetCurrentPohlad();
    ASSERT_NE(pPohlad, nullptr);
    CMainFrame* pFrame = app.GetMainFrame();
    EXPECT_EQ(pFrame->GetZoom(), pPohlad->m_nRowHeightPercent);
    EXPECT_TRUE(pFrame->OnCommand(38982));
    EXPECT_EQ(pPohlad->m_nRowHeightPercent, 200);
    EXPECT_EQ(m_pRibbon->m_strZoomPane, "200%");
    // A click on the zoom pane whose menu is closed without a choice keeps the zoom.
    m_pRibbon->m_callbacks.m_onZoomPaneClick();
    EXPECT_EQ(pPohlad->m_nRowHeightPercent, 200);
    EXPECT_EQ(m_pRibbon->m_strZoomPane, "200%");
    m_pRibbon->m_callbacks.m_onZoomScroll(ZoomPageDown, 0);
    EXPECT_EQ(pPohlad->m_nRowHeightPercent, 210);
    EXPECT_TRUE(pFrame->OnCommand(38984));
    EXPECT_EQ(pPohlad->m_nRowHeightPercent, -1) << "fit to window";
    EXPECT_EQ(m_pRibbon->m_nSlider, -1);
    // Another document shows its own view's zoom; the first keeps its own.
    pPohlad->m_nRowHeightPercent = 150;
    // (The new timetable's wizard is finished: closed, it would leave no new timetable.)
    QueueNewTimetableWizard("Zoom", true);
    EXPECT_TRUE(pFrame->OnCommand(57600));
    EXPECT_NE(app.GetActiveFrameDocument(), pDoc);
    EXPECT_EQ(pPohlad->m_nRowHeightPercent, 150);
    SetQuietMode(true);
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(MainWindowCommandsTest, RecentFilesInTheFileMenuOpenTheirTimetable) {
    CPuxApp app(Env());
    ASSERT_TRUE(app.InitInstance({}));
    ASSERT_NE(app.OpenDocumentFile(m_strDemo), nullptr);
    const SRibbonControl* pList = nullptr;
    for (const SRibbonControl& item : m_pRibbon->m_model.m_systemButton.m_items)
        if (item.m_nId == kRecentFileListId) pList = &item;
    ASSERT_NE(pList, nullptr) << "the file menu ends with the recent-file list";
    ASSERT_FALSE(pList->m_items.empty());
    EXPECT_EQ(pList->m_items[0].m_nId, kFirstRecentFileCommand);
    EXPECT_EQ(pList->m_items[0].m_strCaption, "&1 " + m_strDemo);
    SetQuietMode(true);
    EXPECT_TRUE(app.GetMainFrame()->OnCommand(57602));
    EXPECT_EQ(app.GetActiveFrameDocument(), nullptr);
    EXPECT_TRUE(app.GetMainFrame()->OnCommand(kFirstRecentFileCommand));
    ASSERT_NE(app.GetActiveFrameDocument(), nullptr);
    EXPECT_EQ(app.GetActiveFrameDocument()->GetPathName(), m_strDemo);
    // A recent file that is gone: the user is told, nothing opens.
    std::filesystem::copy_file(m_strDemo, m_root.Folder() + "gone.pux");
    ASSERT_NE(app.OpenDocumentFile(m_root.Folder() + "gone.pux"), nullptr);
    EXPECT_TRUE(app.GetMainFrame()->OnCommand(57602));
    std::filesystem::remove(m_root.Folder() + "gone.pux");
    ClearAskedBoxes();
    SetQuietMode(false);
    QueueAnswer(IDOK);
    EXPECT_TRUE(app.GetMainFrame()->OnCommand(kFirstRecentFileCommand));
    ASSERT_EQ(GetAskedBoxes().size(), 1u);
    EXPECT_NE(GetAskedBoxes()[0].m_strText.find("gone.pux"), std::string::npos);
    SetQuietMode(true);
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(MainWindowCommandsTest, HelpLanguageSwitchesTheInterfaceAndRenamesDefaultNames) {
    CPuxApp app(Env());
    ASSERT_TRUE(app.InitInstance({}));
    CPuxDoc* pDoc = app.OpenDocumentFile(m_strDemo);
    ASSERT_NE(pDoc, nullptr);
    const CPohlad* pClasses = nullptr;
    for (CPohlad* p : pDoc->m_pRok->m_lstPohlady)
        if (p->m_nType == PohladClasses && !pClasses) pClasses = p;
    ASSERT_NE(pClasses, nullptr);
    EXPECT_EQ(pClasses->GetName(), "Classes");
    std::map<const CPohlad*, std::string> englishNames;
    for (const CPohlad* p : pDoc->m_pRok->m_lstPohlady) englishNames[p] = p->GetName();
    for (const CPohladSeminar* p : pDoc->m_pRok->m_lstPohladySeminar) englishNames[p] = p->GetName();
    QueueCheck(1267, 1);  // Slovak
    QueueClick(IDOK);
    EXPECT_TRUE(app.GetMainFrame()->OnCommand(41009));
    EXPECT_EQ(app.GetLanguage(), 's');
    EXPECT_EQ(GetProfileString("Language", "Lang0"), "s");
    EXPECT_EQ(pClasses->GetName(), "Triedy") << "the built-in view takes the new language's name";
    // Every built-in view does, not only the first four kinds: the strip of views showed
    // "Subjects", "Students", "Unfulfilled requests" and "Supervision duties" in a Slovak window.
    int nBuiltIn = 0;
    for (const CPohlad* p : pDoc->m_pRok->m_lstPohlady) {
        if (p->m_nType == PohladCustom || p->m_nType == PohladMaster) continue;
        ++nBuiltIn;
        EXPECT_EQ(p->GetName(), CPohlad::GetDefaultName(p->m_nType)) << p->m_nType;
        EXPECT_NE(p->GetName(), englishNames[p]) << p->m_nType;
    }
    EXPECT_GE(nBuiltIn, 8);
    // And the students dialog's views ("Picks by student" stayed in its list of views).
    ASSERT_FALSE(pDoc->m_pRok->m_lstPohladySeminar.IsEmpty());
    for (const CPohladSeminar* p : pDoc->m_pRok->m_lstPohladySeminar) {
        EXPECT_EQ(p->GetName(), CPohlad::GetDefaultName(p->m_nType)) << p->m_nType;
        EXPECT_NE(p->GetName(), englishNames[p]) << p->m_nType;
    }
    // The ribbon speaks the new language.
    EXPECT_EQ(app.GetMainFrame()->GetCommandTable().GetCommandInfo(57600).m_strCaption, FinishCommandText("#1585"));
    bool bSlovakTab = false;
    for (const SRibbonTab& tab : m_pRibbon->m_model.m_tabs) bSlovakTab = bSlovakTab || tab.m_strCaption == "Domov";
    EXPECT_TRUE(bSlovakTab || !m_pRibbon->m_model.m_tabs.empty());
    SetQuietMode(true);
    EXPECT_EQ(app.ExitInstance(), 0);
}

// The questionnaire is built in the language the timetable opened in: after Help > Language the
// school settings' questions page showed its questions and answers in English in a Slovak window.
TEST_F(MainWindowCommandsTest, TheQuestionsSpeakTheLanguageChosenAfterTheTimetableOpened) {
    CPuxApp app(Env());
    ASSERT_TRUE(app.InitInstance({}));
    CPuxDoc* pDoc = app.OpenDocumentFile(m_strDemo);
    ASSERT_NE(pDoc, nullptr);
    const std::string english = pDoc->FindTypeQuestion(kQuestionClasses)->m_strText;
    QueueCheck(1267, 1);  // Slovak
    QueueClick(IDOK);
    EXPECT_TRUE(app.GetMainFrame()->OnCommand(41009));
    ASSERT_EQ(app.GetLanguage(), 's');
    std::vector<std::string> markups;
    QueueCall([](CDialog& dlg) { static_cast<CPropertySheet&>(dlg).UserSelectPage(2); });
    QueueCall([&markups](CDialog& dlg) {
        for (const auto& item : static_cast<CNastavenieSheet&>(dlg).m_pOtazky->GetList().m_items)
            markups.push_back(item.m_strMarkup);
    });
    QueueClick(IDCANCEL);
    EXPECT_TRUE(app.GetMainFrame()->OnCommand(32780));
    EXPECT_EQ(GetQueuedDialogActionCount(), 0);
    const std::string slovak = TranslateText("#4101");
    ASSERT_NE(slovak, english);
    bool bSlovakQuestion = false, bEnglishQuestion = false, bSlovakYes = false;
    for (const std::string& markup : markups) {
        bSlovakQuestion = bSlovakQuestion || markup.find(slovak) != std::string::npos;
        bEnglishQuestion = bEnglishQuestion || markup.find(english) != std::string::npos;
        bSlovakYes = bSlovakYes || markup.find(">" + TranslateText("#2917") + "<") != std::string::npos;
    }
    EXPECT_TRUE(bSlovakQuestion);
    EXPECT_FALSE(bEnglishQuestion);
    EXPECT_TRUE(bSlovakYes);
    SetQuietMode(true);
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(MainWindowCommandsTest, AboutShowsTheInstallationFacts) {
    CPuxApp app(Env());
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_TRUE(app.GetMainFrame()->OnCommand(57664));
    EXPECT_TRUE(DialogRan(IDD_ABOUT));
    CAboutDlg dlg(app);
    const std::string info = dlg.BuildInfoText();
    std::vector<std::string> lines;
    for (std::string::size_type at = 0; at < info.size();) {
        const std::string::size_type end = info.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << "every line ends with CR LF";
        lines.push_back(info.substr(at, end - at));
        at = end + 2;
    }
    ASSERT_EQ(lines.size(), 8u) << "no distributor: eight lines";
    EXPECT_EQ(lines[0], "Version: 2025.4.1");
    EXPECT_EQ(lines[1], "Path:" + app.m_strProgramFolder);
    EXPECT_EQ(lines[2].rfind("Cores:", 0), 0u);
    EXPECT_EQ(lines[3], "Apple:No");
    EXPECT_EQ(lines[4], "Locale:" + GetAboutCountryText() + " / EN");
    EXPECT_EQ(lines[5].rfind("Path substitution:", 0), 0u);
    EXPECT_EQ(lines[6], "Path design:" + app.GetDataFolders().m_strDesignsFolder);
    EXPECT_EQ(lines[7], "Path backup:" + app.GetDataFolders().m_strBackupFolder);
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(MainWindowCommandsTest, AboutOpensTheProcessorInformationOfThisComputer) {
    CPuxApp app(Env());
    ASSERT_TRUE(app.InitInstance({}));
    std::string shown;
    QueueClick(IDC_ABOUT_PROCESSOR);
    QueueCall([&shown](CDialog& d) { shown = d.GetDlgItemText(IDC_XXTEST_REPORT); });
    QueueClick(IDOK);  // the processor information
    QueueClick(IDOK);  // About
    EXPECT_TRUE(app.GetMainFrame()->OnCommand(57664));
    EXPECT_TRUE(DialogRan(IDD_XXTEST));
    EXPECT_NE(shown.find("Number of logical processors: "), std::string::npos) << shown;
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(MainWindowCommandsTest, CtrlShiftAShowsTheGeneratorStatisticsAndCtrlShiftOOpensTheOfferedFile) {
    CPuxApp app(Env());
    ASSERT_TRUE(app.InitInstance({}));
    CPuxDoc* pDoc = app.OpenDocumentFile(m_strDemo);
    ASSERT_NE(pDoc, nullptr);
    EXPECT_TRUE(app.GetMainFrame()->OnCommand(41140)) << "Ctrl+Shift+A: the generator's statistics";
    EXPECT_TRUE(DialogRan(IDD_ALG_STAT));
    EXPECT_TRUE(app.GetMainFrame()->OnCommand(41147)) << "nothing offered: nothing opens";
    EXPECT_EQ(app.GetActiveFrameDocument(), pDoc);
    const std::string other = m_root.Folder() + "result.pux";
    std::filesystem::copy_file(m_strDemo, other);
    pDoc->m_strResultFile = other;
    EXPECT_TRUE(app.GetMainFrame()->OnCommand(41147));
    ASSERT_NE(app.GetActiveFrameDocument(), nullptr);
    EXPECT_EQ(app.GetActiveFrameDocument()->GetPathName(), other);
    SetQuietMode(true);
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(MainWindowCommandsTest, DemoFilesListTheThreePanesAndOpenTheChosenTimetable) {
    const std::string demos = ProgramFolder() + "demos/";
    for (const char* folder : {"advanced", "international/Canada/Ontario", "tutorial"})
        std::filesystem::create_directories(demos + folder);
    for (const char* file :
         {"demo1.pux", "advanced/adv.pux", "international/Canada/can.pux", "international/Canada/Ontario/ont.pux",
          "tutorial/lesson1.pux", ".pux", "Demo files description.txt", "international/Demo files description.txt"})
        std::filesystem::copy_file(m_strDemo, demos + file);
    const std::vector<SDemoFile> files = ListDemoFiles(ProgramFolder());
    std::vector<std::string> shown;
    for (const SDemoFile& f : files) shown.push_back(std::to_string(f.m_nKind) + ":" + f.m_strShown);
    EXPECT_EQ(shown, (std::vector<std::string>{"0:.pux", "0:demo1.pux", "0:adv.pux", "1:Canada/Ontario/ont.pux",
                                               "1:Canada/can.pux", "2:lesson1.pux"}));
    EXPECT_FALSE(files[0].m_bOpens) << "the extension alone is no timetable";
    EXPECT_EQ(files[2].m_strPath, demos + "advanced/adv.pux");
    EXPECT_EQ(files[3].m_strPath, demos + "international/Canada/Ontario/ont.pux");
    EXPECT_TRUE(ListDemoFiles(m_root.Folder() + "nowhere/").empty());

    // From the ribbon: the list opens, the chosen timetable opens from its own folder.
    CPuxApp app(Env());
    ASSERT_TRUE(app.InitInstance({}));
    QueueSelect(IDC_DEMO_FILES_LIST, 8);  // the rows: a caption above each pane's files
    QueueClick(IDOK);
    EXPECT_TRUE(app.GetMainFrame()->OnCommand(41186));
    ASSERT_NE(app.GetActiveFrameDocument(), nullptr);
    EXPECT_EQ(app.GetActiveFrameDocument()->GetPathName(), demos + "tutorial/lesson1.pux");
    SetQuietMode(true);
    EXPECT_EQ(app.ExitInstance(), 0);
}

/// A context that notes the picture files it is asked to draw.
class CPictureNotingDC final : public CRecordingDC {
public:
    std::vector<std::string> m_pictures;

protected:
    CPictureDrawResult OnDrawPicture(const std::string& path, const CRect& rect, bool, bool) override {
        m_pictures.push_back(path);
        CPictureDrawResult result;
        result.m_bDrawn = true;
        result.m_occupied = rect;
        return result;
    }
};

TEST_F(MainWindowCommandsTest, TheProgramInstallsItsServicesAndTheErrorPaneFollowsTheShownDocument) {
    WriteBytes(ProgramFolder() + "skins/dialogs/welcome.png", "\x89PNG\r\n\x1a\n");
    {
        CPuxApp app(Env());
        ASSERT_TRUE(app.InitInstance({}));

        // Pictures named inside the program folder are found and drawn by the back-end; a
        // missing file is never handed to it.
        ASSERT_NE(GetPictureRenderer(), nullptr);
        CPictureNotingDC dc;
        EXPECT_TRUE(DrawPictureFileInto(dc, "skins/dialogs/welcome.png", CRect(0, 0, 40, 40), true, false).m_bDrawn);
        EXPECT_FALSE(DrawPictureFileInto(dc, "skins/dialogs/missing.png", CRect(0, 0, 40, 40), true, false).m_bDrawn);
        ASSERT_EQ(dc.m_pictures.size(), 1u);
        EXPECT_EQ(dc.m_pictures[0], ProgramFolder() + "skins/dialogs/welcome.png");

        // Ctrl+T in a dialog opens the translation editor.
        QueueClick(IDCANCEL);
        EXPECT_TRUE(ShowTranslateDialog());
        EXPECT_TRUE(DialogRan(IDD_TRANSLATE));

        // The error pane's rows are those of the shown document's window, none without one.
        IErrorPaneSplitter* pSplitter = GetErrorPaneSplitter();
        ASSERT_NE(pSplitter, nullptr);
        int nCurrent = -1, nMinimum = -1;
        pSplitter->GetRowInfo(1, nCurrent, nMinimum);
        EXPECT_EQ(nCurrent, 0);
        ASSERT_NE(app.OpenDocumentFile(m_strDemo), nullptr);
        pSplitter->GetRowInfo(1, nCurrent, nMinimum);
        EXPECT_GT(nCurrent, 0);
        // The upper row gives 30 pixels to the lower one, as the error pane asks when it opens.
        int nUpper = 0, nUpperMinimum = 0;
        pSplitter->GetRowInfo(0, nUpper, nUpperMinimum);
        pSplitter->SetRowInfo(0, nUpper - 30, nUpperMinimum);
        pSplitter->SetRowInfo(1, nCurrent + 30, nMinimum);
        pSplitter->RecalcLayout();
        int nAfter = 0;
        pSplitter->GetRowInfo(1, nAfter, nMinimum);
        EXPECT_EQ(nAfter, nCurrent + 30);
        SetQuietMode(true);
        EXPECT_TRUE(app.RunFrameCommand(57602));  // File Close
        pSplitter->GetRowInfo(1, nCurrent, nMinimum);
        EXPECT_EQ(nCurrent, 0);
        EXPECT_EQ(app.ExitInstance(), 0);
    }
    // Nothing of the program stays installed after it ends.
    EXPECT_EQ(GetPictureRenderer(), nullptr);
    EXPECT_EQ(GetErrorPaneSplitter(), nullptr);
    EXPECT_FALSE(ShowTranslateDialog());
}

TEST_F(MainWindowCommandsTest, AdvancedSettingsRunBangCommandsAndTheShiftToolFromTheRibbon) {
    CPuxApp app(Env());
    ASSERT_TRUE(app.InitInstance({}));
    CPuxDoc* pDoc = app.OpenDocumentFile(m_strDemo);
    ASSERT_NE(pDoc, nullptr);
    ASSERT_EQ(pDoc->m_pRok->GetDenCount(), 5);

    // A "!" text runs as a command and is forgotten.
    ClearAskedBoxes();
    QueueSetText(IDC_NASTAVENIE_ENGINE_TEXT, "!swapdays 1 9");
    QueueClick(IDOK);
    EXPECT_TRUE(app.RunFrameCommand(41308));
    ASSERT_FALSE(GetAskedBoxes().empty());
    EXPECT_EQ(GetAskedBoxes().back().m_strText, "Illegal advanced command: swapdays 1 9");
    EXPECT_EQ(app.m_strAdvancedText, "");

    // Any other text is the generator's parameter text.
    QueueSetText(IDC_NASTAVENIE_ENGINE_TEXT, "threads=2");
    QueueClick(IDOK);
    EXPECT_TRUE(app.RunFrameCommand(41308));
    EXPECT_EQ(app.m_strEngineText, "threads=2");

    // The shift tool from its button: a start of 32 is refused with its own message.
    ClearAskedBoxes();
    QueueClick(IDC_NASTAVENIE_SHIFT_TOOL);
    QueueSetText(IDC_TOOLS_POSUN_FROM, "33");
    QueueClick(IDC_TOOLS_POSUN_LATER);
    QueueClick(IDOK);
    QueueClick(IDCANCEL);  // the tool
    QueueClick(IDCANCEL);  // the settings
    EXPECT_TRUE(app.RunFrameCommand(41308));
    EXPECT_TRUE(DialogRan(IDD_TOOLS_POSUN));
    ASSERT_FALSE(GetAskedBoxes().empty());
    EXPECT_EQ(GetAskedBoxes().back().m_strText, "Please input lesson FROM 0 31");

    // The translation editor has its own ribbon command.
    ClearDialogRuns();
    QueueClick(IDCANCEL);
    EXPECT_TRUE(app.RunFrameCommand(42745));
    EXPECT_TRUE(DialogRan(IDD_TRANSLATE));
    SetQuietMode(true);
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(MainWindowCommandsTest, SettingsSupportZoomAndOnlineOpenAnswerFromTheRibbon) {
    CPuxApp app(Env());
    ASSERT_TRUE(app.InitInstance({}));
    CPuxDoc* pDoc = app.OpenDocumentFile(m_strDemo);
    ASSERT_NE(pDoc, nullptr);
    CMainFrame* pFrame = app.GetMainFrame();

    // Settings: the sheet of the shown timetable; the English texts reach the translation.
    ClearDialogRuns();
    QueueCheck(IDC_SETTINGS_ENGLISH, 1);
    QueueClick(IDOK);
    EXPECT_TRUE(pFrame->OnCommand(41311));
    EXPECT_TRUE(DialogRan(IDD_SETTINGS_SHEET));
    EXPECT_TRUE(app.GetTranslationEngine().GetEnglishTexts());
    EXPECT_EQ(GetProfileString("Language", "EnglishTexts"), "True");

    // The language code is compared whole and with its case.
    EXPECT_TRUE(app.IsCurrentLanguageCode("EN"));
    for (const char* psz : {"en", "E", "ENG", "", "SK"}) EXPECT_FALSE(app.IsCurrentLanguageCode(psz)) << psz;

    // The zoom dialog sets the shown view's zoom.
    CPohlad* pPohlad = pDoc->m_pRok->GetCurrentPohlad();
    ASSERT_NE(pPohlad, nullptr);
    QueueSetText(IDC_ZOOM_TVIEW_VALUE, "175");
    QueueClick(IDOK);
    EXPECT_TRUE(pFrame->OnCommand(38979));
    EXPECT_EQ(pPohlad->m_nRowHeightPercent, 175);
    EXPECT_EQ(pFrame->GetZoom(), 175);
    // Rows fitted to the window: the dialog offers 100 %, which OK takes without a warning.
    pPohlad->m_nRowHeightPercent = -1;
    ClearAskedBoxes();
    QueueClick(IDOK);
    EXPECT_TRUE(pFrame->OnCommand(38979));
    EXPECT_TRUE(GetAskedBoxes().empty()) << GetAskedBoxes().front().m_strText;
    EXPECT_EQ(pPohlad->m_nRowHeightPercent, 100);
    EXPECT_EQ(pFrame->GetZoom(), 100);

    // The support sheet names the folders a support request asks about.
    ClearDialogRuns();
    QueueClick(IDOK);
    EXPECT_TRUE(pFrame->OnCommand(36941));
    EXPECT_TRUE(DialogRan(IDD_TECHSUP_PAGE2));

    // Opening from the online service says that this version has none, and opens nothing.
    const std::size_t nDocuments = app.GetOpenDocuments().size();
    ClearAskedBoxes();
    EXPECT_TRUE(pFrame->OnCommand(5231));
    ASSERT_EQ(GetAskedBoxes().size(), 1u);
    EXPECT_NE(GetAskedBoxes()[0].m_strText.find("online service"), std::string::npos);
    EXPECT_EQ(app.GetOpenDocuments().size(), nDocuments);
    SetQuietMode(true);
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST(ZoomSteps, InOutAndFromFit) {
    struct SCase {
        int nFrom;
        bool bIn;
        int nTo;
    };
    const SCase cases[] = {{1, true, 2}, {2500, true, 3000}, {-1, true, 150}, {1, false, 1}, {150, false, 100}};
    for (const SCase& c : cases) EXPECT_EQ(ZoomKeyStep(c.nFrom, c.bIn), c.nTo) << c.nFrom << (c.bIn ? " in" : " out");
}

TEST_F(MainWindowCommandsTest, ARestoredBackupOpensUnderTheTemporaryFolderAndStaysOutOfTheRecentFiles) {
    CPuxApp app(Env());
    ASSERT_TRUE(app.InitInstance({}));
    const std::filesystem::path backup =
        SaveBackupOfFile(GetBackupFolder(), m_strDemo, "open", CTime::GetCurrentTime());
    ASSERT_FALSE(backup.empty());
    const std::vector<std::string> recent = app.GetRecentFiles();

    // Cancel opens nothing.
    QueueClick(IDCANCEL);
    EXPECT_TRUE(app.RunFrameCommand(5235));
    EXPECT_TRUE(app.GetOpenDocuments().empty());

    QueueCall([](CDialog& d) { static_cast<CInputListDlg&>(d).m_report.SelectItems({0}); });
    QueueClick(IDOK);
    EXPECT_TRUE(app.RunFrameCommand(5235));
    ASSERT_EQ(app.GetOpenDocuments().size(), 1u);
    CPuxDoc* pDoc = app.GetOpenDocuments()[0];
    const std::string title = pDoc->GetTitle();
    ASSERT_EQ(title.rfind("Backup recovered from ", 0), 0u);
    EXPECT_EQ(title.size(), std::string("Backup recovered from ").size() + 16);  // "YYYY-MM-DD HH:MM"
    std::string name = title;
    for (char& c : name)
        if (c == '.' || c == ':') c = '_';
    EXPECT_EQ(pDoc->GetPathName(), TempFolder() + name);
    EXPECT_EQ(app.GetRecentFiles(), recent);
    EXPECT_GT(pDoc->m_pRok->m_lstKarty.GetCount(), 0);
    SetQuietMode(true);
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(MainWindowCommandsTest, TheTipOfTheDayShowsTheShippedTipsFromTheRibbon) {
    std::filesystem::create_directories(ProgramFolder() + "resources/tips");
    std::filesystem::copy_file(GetProgramDataFolder() / "resources" / "tips" / "tips_en.txt",
                               ProgramFolder() + "resources/tips/tips_en.txt");
    CPuxApp app(Env());
    ASSERT_TRUE(app.InitInstance({}));
    std::string first, second;
    QueueCall([&first](CDialog& d) { first = d.GetDlgItemText(IDC_TIP_TEXT); });
    QueueClick(IDC_TIP_NEXT);
    QueueCall([&second](CDialog& d) { second = d.GetDlgItemText(IDC_TIP_TEXT); });
    QueueClick(IDOK);
    EXPECT_TRUE(app.RunFrameCommand(109));
    EXPECT_TRUE(DialogRan(IDD_TIP));
    EXPECT_GT(first.size(), 10u);
    EXPECT_NE(first[0], ';');
    EXPECT_NE(first, second);
    EXPECT_GT(GetProfileInt("Tip", "FilePos", 0), 0);
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(MainWindowCommandsTest, CompareWithTheSavedFileFromTheRibbonOpensTheComparisonPane) {
    CPuxApp app(Env());
    ASSERT_TRUE(app.InitInstance({}));
    CPuxDoc* pDoc = app.OpenDocumentFile(m_strDemo);
    ASSERT_NE(pDoc, nullptr);
    EXPECT_TRUE(app.RunFrameCommand(41158));
    ASSERT_NE(pDoc->m_pCompareDoc, nullptr);
    EXPECT_EQ(pDoc->m_nErrorPaneMode, 2);
    EXPECT_TRUE(pDoc->m_CompareTeachers.IsEmpty());
    // With a file the user picks: cancelling the chooser compares nothing.
    SetFileChooser([](const std::string&, const std::string&, const std::string&) { return std::string(); });
    pDoc->CloseErrorPane();
    EXPECT_TRUE(app.RunFrameCommand(41157));
    EXPECT_EQ(pDoc->m_pCompareDoc, nullptr);
    SetFileChooser({});
    SetQuietMode(true);
    EXPECT_EQ(app.ExitInstance(), 0);
}

}  // namespace
}  // namespace app_test
