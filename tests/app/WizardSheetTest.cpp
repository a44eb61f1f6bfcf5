// The new-timetable wizard and the record-editing wizard headless, from the document's
// commands: page order and titles, the bottom buttons, the record kind's page and the record
// to preselect, the lists' order (sort keys kept in the document, moved by hand, kept as the
// year's order) and the generate page's ways out.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "document/CPuxDoc.h"
#include "model/CRok.h"
#include "records/CPredmet.h"
#include "records/CUcitel.h"
#include "ui/DialogServices.h"
#include "wizard/dlg/CWizardSheet.h"

namespace app_test {
namespace wizard_sheet_test {

class WizardSheetTest : public CAppTest {
protected:
    void SetUp() override {
        CAppTest::SetUp();
        WriteProfileString("Language", "Lang0", "e");
        WriteProfileString("versioncheck", "Enabled", "0");
        ClearPostedMainWindowCommands();
        std::filesystem::copy_file(DemoFile(), m_root.Folder() + "demo.pux");
        m_pApp = std::make_unique<CPuxApp>(Env());
        ASSERT_TRUE(m_pApp->InitInstance({}));
        m_pDoc = m_pApp->OpenDocumentFile(m_root.Folder() + "demo.pux");
        ASSERT_NE(m_pDoc, nullptr);
    }
    void TearDown() override {
        SetQuietMode(true);
        m_pApp->ExitInstance();
        m_pApp.reset();
        ClearPostedMainWindowCommands();
        CAppTest::TearDown();
    }
    /// What the open wizard shows, checked from inside its run.
    static CWizardSheet& Sheet(CDialog& dlg) { return dynamic_cast<CWizardSheet&>(dlg); }
    static CPuxPage* Shown(CDialog& dlg) { return dynamic_cast<CPuxPage*>(Sheet(dlg).GetActivePage()); }

    std::unique_ptr<CPuxApp> m_pApp;
    CPuxDoc* m_pDoc = nullptr;
};

TEST_F(WizardSheetTest, DataWizardRunsTheListsInOrderToTheGeneratePage) {
    // The step titles count to seven, the full wizard's pages: the basic data and the questions,
    // then each list page in turn; the sheet's own buttons show on the lists only; Finish stands
    // in Next's place on the last page.
    struct Seen {
        int nKind;
        std::string title;
        bool bBottomButtons;
        bool bFinish;
    };
    std::vector<Seen> seen;
    const auto note = [&seen](CDialog& dlg) {
        CWizardSheet& sheet = Sheet(dlg);
        seen.push_back({Shown(dlg)->GetKind(), sheet.GetWindowText(),
                        sheet.GetDlgItem(IDC_WIZARD_SAVE)->IsWindowVisible(),
                        sheet.GetDlgItem(ID_WIZFINISH)->IsWindowVisible()});
    };
    for (int i = 0; i < 6; ++i) {
        QueueCall(note);
        QueueClick(ID_WIZNEXT);
    }
    QueueCall(note);
    QueueClick(ID_WIZBACK);
    QueueCall(note);
    QueueClick(IDCANCEL);
    EXPECT_TRUE(m_pDoc->OnCommand(36942));
    EXPECT_EQ(GetQueuedDialogActionCount(), 0);
    ASSERT_EQ(seen.size(), 8u);
    const int kinds[] = {kPuxPageNoList,   kPuxPageTimetableType, kPuxPageSubjects, kPuxPageClasses,
                         kPuxPageRooms,    kPuxPageTeachers,      kPuxPageGenerate, kPuxPageTeachers};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].nKind, kinds[i]);
        const int nStep[] = {1, 2, 3, 4, 5, 6, 7, 6};
        EXPECT_EQ(seen[i].title, "New timetable - step " + std::to_string(nStep[i]) + " of 7");
        EXPECT_EQ(seen[i].bBottomButtons, i >= 2);
        EXPECT_EQ(seen[i].bFinish, kinds[i] == kPuxPageGenerate);
    }
}

TEST_F(WizardSheetTest, GeneratePageClosesTheWizardBeforeItsCommandRuns) {
    struct Case {
        int nButton;
        int nCommand;
    };
    for (const Case& c : {Case{IDC_WIZARD_GENER_GENERATE, kWizardGenerateCommand},
                          Case{IDC_WIZARD_GENER_TEST, kWizardTestCommand}}) {
        SCOPED_TRACE(c.nButton);
        ClearPostedMainWindowCommands();
        for (int i = 0; i < 6; ++i) QueueClick(ID_WIZNEXT);
        QueueClick(c.nButton);
        EXPECT_TRUE(m_pDoc->OnCommand(36942));
        EXPECT_EQ(GetQueuedDialogActionCount(), 0);
        EXPECT_EQ(GetDialogRuns().back().m_nResult, IDOK);
        EXPECT_EQ(GetPostedMainWindowCommands(), std::vector<int>{c.nCommand});
    }
    // Finish alone posts nothing.
    ClearPostedMainWindowCommands();
    for (int i = 0; i < 6; ++i) QueueClick(ID_WIZNEXT);
    QueueClick(ID_WIZFINISH);
    EXPECT_TRUE(m_pDoc->OnCommand(36942));
    EXPECT_EQ(GetDialogRuns().back().m_nResult, ID_WIZFINISH);
    EXPECT_TRUE(GetPostedMainWindowCommands().empty());
}

TEST_F(WizardSheetTest, RecordCommandsOpenTheirListAndTheNavigationSwitchesLists) {
    std::vector<std::string> titles;
    std::vector<int> kinds;
    const auto note = [&](CDialog& dlg) {
        titles.push_back(Sheet(dlg).GetWindowText());
        kinds.push_back(Shown(dlg)->GetKind());
        // The record-editing wizard has no Back, Next or Finish; Cancel closes it.
        EXPECT_FALSE(Sheet(dlg).GetDlgItem(ID_WIZNEXT)->IsWindowVisible());
        EXPECT_FALSE(Sheet(dlg).GetDlgItem(ID_WIZBACK)->IsWindowVisible());
        EXPECT_EQ(Sheet(dlg).GetDlgItemText(IDCANCEL), "Close");
    };
    QueueCall(note);
    QueueClick(IDC_RECORDLIST_GO_SUBJECTS);
    QueueCall(note);
    QueueClick(IDC_RECORDLIST_GO_ROOMS);
    QueueCall(note);
    QueueClick(IDCANCEL);
    EXPECT_TRUE(m_pDoc->OnCommand(32774));
    EXPECT_EQ(GetQueuedDialogActionCount(), 0);
    EXPECT_EQ(kinds, (std::vector<int>{kPuxPageTeachers, kPuxPageSubjects, kPuxPageRooms}));
    EXPECT_EQ(titles, (std::vector<std::string>{"Teachers", "Subjects", "Rooms"}));
    EXPECT_EQ(GetDialogRuns().back().m_nTemplateId, 62477);
}

TEST_F(WizardSheetTest, EditInWizardSelectsTheRecordOnce) {
    CRok& rok = *m_pDoc->m_pRok;
    ASSERT_GT(rok.m_lstUcitelia.GetCount(), 3);
    CUcitel* pTeacher = rok.m_lstUcitelia.GetAt(rok.m_lstUcitelia.GetCount() - 1);
    std::vector<CObject*> selected;
    QueueCall([&](CDialog& dlg) {
        CPuxPage* pPage = Shown(dlg);
        ASSERT_EQ(pPage->GetKind(), kPuxPageTeachers);
        EXPECT_EQ(Sheet(dlg).m_pPreselect, nullptr) << "used by the first fill";
        selected = pPage->GetList().GetSelectedObjects();
        // A fill after it no longer selects it.
        pPage->GetList().SelectItems({});
        pPage->FillList();
        EXPECT_TRUE(pPage->GetList().GetSelectedObjects().empty());
    });
    QueueClick(IDCANCEL);
    m_pDoc->EditInWizard(1, pTeacher);
    EXPECT_EQ(selected, std::vector<CObject*>{pTeacher});
}

TEST_F(WizardSheetTest, OrderIsMovedSortedKeptPerListAndLocked) {
    CRok& rok = *m_pDoc->m_pRok;
    ASSERT_GT(rok.m_lstPredmety.GetCount(), 2);
    CPredmet* pFirst = rok.m_lstPredmety.GetAt(0);
    CPredmet* pSecond = rok.m_lstPredmety.GetAt(1);
    m_pDoc->SetModifiedFlag(false);
    // The first row up does nothing; the first row down swaps it with the second.
    QueueCall([&](CDialog& dlg) {
        CPuxPage* pPage = Shown(dlg);
        EXPECT_TRUE(pPage->GetDlgItem(IDC_RECORDLIST_UP)->IsWindowVisible());
        EXPECT_FALSE(pPage->GetDlgItem(IDC_RECORDLIST_LOCK_SORT)->IsWindowVisible());
        pPage->GetList().SelectItems({0});
    });
    QueueClick(IDC_RECORDLIST_UP);
    QueueCall([&](CDialog&) {
        EXPECT_EQ(rok.m_lstPredmety.GetAt(0), pFirst);
        EXPECT_FALSE(m_pDoc->IsModified());
    });
    QueueClick(IDC_RECORDLIST_DOWN);
    QueueCall([&](CDialog& dlg) {
        EXPECT_EQ(rok.m_lstPredmety.GetAt(0), pSecond);
        EXPECT_EQ(rok.m_lstPredmety.GetAt(1), pFirst);
        EXPECT_TRUE(m_pDoc->IsModified());
        EXPECT_EQ(Shown(dlg)->GetList().GetSelectedObjects(), std::vector<CObject*>{pFirst}) << "it stays picked";
        // A heading click sorts by the short name, backwards at the second click.
        CReport& list = Shown(dlg)->GetList();
        list.OnColumnClick(1, false);
        list.OnColumnClick(1, false);
        dlg.PumpPostedMessages();
    });
    QueueClick(IDCANCEL);
    EXPECT_TRUE(m_pDoc->OnCommand(32775));
    EXPECT_EQ(m_pDoc->m_SortOrders[3], std::vector<int>{1001}) << "the subjects' slot";
    EXPECT_TRUE(m_pDoc->m_SortOrders[2].empty()) << "the teachers keep theirs";

    // The keys come back with the list; lock keeps the sorted order as the year's and ends
    // the sorting.
    std::vector<std::string> shown;
    QueueCall([&](CDialog& dlg) {
        CPuxPage* pPage = Shown(dlg);
        EXPECT_FALSE(pPage->GetDlgItem(IDC_RECORDLIST_UP)->IsWindowVisible());
        EXPECT_TRUE(pPage->GetDlgItem(IDC_RECORDLIST_LOCK_SORT)->IsWindowVisible());
        for (int i = 0; i < pPage->GetList().GetItemCount(); ++i) shown.push_back(pPage->GetList().GetItemText(i, 1));
    });
    QueueClick(IDC_RECORDLIST_LOCK_SORT);
    QueueCall([&](CDialog& dlg) {
        EXPECT_TRUE(Shown(dlg)->GetDlgItem(IDC_RECORDLIST_UP)->IsWindowVisible());
    });
    QueueClick(IDCANCEL);
    EXPECT_TRUE(m_pDoc->OnCommand(32775));
    EXPECT_TRUE(m_pDoc->m_SortOrders[3].empty());
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(rok.m_lstPredmety.GetCount()));
    for (int i = 0; i < rok.m_lstPredmety.GetCount(); ++i)
        EXPECT_EQ(rok.m_lstPredmety.GetAt(i)->GetShortName(), shown[static_cast<std::size_t>(i)]) << i;
}

}  // namespace wizard_sheet_test
}  // namespace app_test
