// Property sheets and wizards headless: pages on templates of their own (with repeated control
// ids), the wizard's page flow, the pages' answers, and the scripted runner's routing.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/DialogModel.h"
#include "platform/MessageBox.h"

namespace dialog_sheet_test {

constexpr int kPageA = 9101;
constexpr int kPageB = 9102;
constexpr int kPageC = 9103;
constexpr int kName = 1002;  ///< an edit on every page: the id repeats
constexpr int kPing = 1003;  ///< a button on page A that posts a message to its page
constexpr unsigned kPingMessage = 0x8000 + 7;

void RegisterPages() {
    for (int nId : {kPageA, kPageB, kPageC}) {
        CDialogTemplate t;
        t.m_nId = nId;
        t.m_strCaption = "Page " + std::to_string(nId);
        t.m_controls = {{kName, EControlKind::Edit, "", "Name"}};
        if (nId == kPageA) t.m_controls.push_back({kPing, EControlKind::Button, "Ping"});
        RegisterDialogTemplate(t);
    }
}

/// A page that records what it was told into a shared log and answers as it is set up to.
class CTestPage : public CDialog, public CSheetPage {
public:
    CTestPage(int nTemplate, std::vector<std::string>& log) : CDialog(nTemplate), CSheetPage(static_cast<CDialog&>(*this)), m_log(log) {
        OnCommandHandler(kPing, BN_CLICKED, [this] { PostMessage(kPingMessage); });
        OnMessageHandler(kPingMessage, [this](std::uintptr_t, std::intptr_t) -> std::intptr_t {
            Note("ping");
            return 0;
        });
    }
    bool OnInitDialog() override {
        Note("init");
        return CDialog::OnInitDialog();
    }
    bool OnSetActive() override {
        Note("set");
        if (m_nButtons) GetSheet()->SetWizardButtons(m_nButtons);
        return m_bAccept;
    }
    bool OnKillActive() override {
        Note("kill");
        return m_bLeave;
    }
    int OnWizardNext() override { return m_nNext; }
    void OnSheetOK() override { Note("ok"); }
    void OnSheetCancel() override { Note("cancel"); }

    bool m_bAccept = true;
    bool m_bLeave = true;
    int m_nNext = 0;
    unsigned m_nButtons = 0;

private:
    void Note(const std::string& what) { m_log.push_back(std::to_string(GetTemplateId() - 9100) + what); }
    std::vector<std::string>& m_log;
};

class DialogSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearDialogActions();
        ClearDialogRuns();
        SetDialogPresenter(nullptr);
        SetQuietMode(false);
        RegisterPages();
        m_sheet.SetWizardMode();
        m_sheet.AddPage(&m_a);
        m_sheet.AddPage(&m_b);
        m_sheet.AddPage(&m_c);
        m_c.m_nButtons = PSWIZB_BACK | PSWIZB_FINISH;
    }
    void TearDown() override { ClearDialogActions(); }

    std::vector<std::string> m_log;
    CTestPage m_a{kPageA, m_log}, m_b{kPageB, m_log}, m_c{kPageC, m_log};
    CPropertySheet m_sheet{"Wizard"};
};

TEST_F(DialogSheetTest, WizardRunsItsPagesInOrderAndFinishTellsOnlyTheShownOnes) {
    QueueClick(ID_WIZNEXT);
    QueueCall([](CDialog& dlg) {
        auto& sheet = dynamic_cast<CPropertySheet&>(dlg);
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        // Back to the first page: it is not opened again.
        sheet.UserClick(ID_WIZBACK);
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        sheet.UserClick(ID_WIZNEXT);
        sheet.UserClick(ID_WIZNEXT);
        // The last page put Finish in the place of Next, and Enter presses it.
        EXPECT_FALSE(sheet.GetDlgItem(ID_WIZNEXT)->IsWindowVisible());
        EXPECT_TRUE(sheet.GetDlgItem(ID_WIZFINISH)->IsWindowVisible());
    });
    QueueKey(VK_RETURN);
    EXPECT_EQ(m_sheet.DoModal(), ID_WIZFINISH);
    const std::vector<std::string> expected = {"1init", "1set", "1kill", "2init", "2set", "2kill", "1set", "1kill",
                                               "2set",  "2kill", "3init", "3set", "1ok",  "2ok",   "3ok"};
    EXPECT_EQ(m_log, expected);
    // The pages' dialogs are closed with the sheet.
    EXPECT_FALSE(m_a.IsPageCreated());
    EXPECT_FALSE(m_c.IsPageCreated());
}

TEST_F(DialogSheetTest, PagesSteerTheFlow) {
    struct Case {
        const char* what;
        int nNext;           ///< page A's OnWizardNext
        bool bBAccepts;      ///< page B's OnSetActive
        bool bALeaves;       ///< page A's OnKillActive
        int nExpectedActive;
    };
    const Case cases[] = {
        {"plain next", 0, true, true, 1},
        {"stay", -1, true, true, 0},
        {"jump to a template", kPageC, true, true, 2},
        {"a page that refuses to come is skipped", 0, false, true, 2},
        {"a page that refuses to go stays", 0, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_a.m_nNext = c.nNext;
        m_b.m_bAccept = c.bBAccepts;
        m_a.m_bLeave = c.bALeaves;
        int nActive = -9;
        QueueClick(ID_WIZNEXT);
        QueueCall([&](CDialog& dlg) { nActive = dynamic_cast<CPropertySheet&>(dlg).GetActiveIndex(); });
        QueueClick(IDCANCEL);
        m_log.clear();
        EXPECT_EQ(m_sheet.DoModal(), IDCANCEL);
        EXPECT_EQ(nActive, c.nExpectedActive);
        EXPECT_EQ(m_log.back(), std::to_string(c.nExpectedActive + 1) + "cancel");
    }
}

TEST_F(DialogSheetTest, ActionsReachTheShownPageWhoseIdsRepeat) {
    QueueSetText(kName, "first");
    QueueClick(kPing);  // the page's posted message is delivered after the action
    QueueClick(ID_WIZNEXT);
    QueueDialogAction([] {
        CDialogAction a;
        a.m_kind = EDialogAction::SetText;
        a.m_nId = kName;
        a.m_strText = "second";
        a.m_nTemplateId = kPageB;  // an action naming the shown page's template is for the sheet
        return a;
    }());
    QueueKey(VK_ESCAPE);  // Esc on a page cancels the sheet
    EXPECT_EQ(m_sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(m_a.GetDlgItemText(kName), "first");
    EXPECT_EQ(m_b.GetDlgItemText(kName), "second");
    EXPECT_NE(std::find(m_log.begin(), m_log.end(), "1ping"), m_log.end());
    EXPECT_EQ(GetQueuedDialogActionCount(), 0);
}

TEST_F(DialogSheetTest, PlainSheetShowsTabsAndEndsWithOkUnlessThePageRefuses) {
    CPropertySheet sheet("Settings");
    CTestPage a(kPageA, m_log), b(kPageB, m_log);
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    sheet.SetPageTitle(1, "Second");
    sheet.SetStartPage(1);
    b.m_bLeave = false;
    QueueCall([](CDialog& dlg) {
        auto& s = dynamic_cast<CPropertySheet&>(dlg);
        EXPECT_EQ(s.GetActiveIndex(), 1);
        EXPECT_EQ(s.GetPageTitle(1), "Second");
        EXPECT_EQ(s.GetDlgItem(ID_WIZNEXT), nullptr);
        EXPECT_FALSE(s.UserSelectPage(0));  // the shown page refuses to go
    });
    QueueClick(IDOK);  // refused as well
    QueueCall([&](CDialog& dlg) {
        b.m_bLeave = true;
        EXPECT_TRUE(dynamic_cast<CPropertySheet&>(dlg).UserSelectPage(0));
    });
    QueueClick(IDOK);
    EXPECT_EQ(sheet.DoModal(), IDOK);
    const std::vector<std::string> expected = {"2init", "2set", "2kill", "2kill", "2kill", "1init", "1set",
                                               "1kill", "1ok",  "2ok"};
    EXPECT_EQ(m_log, expected);
}

}  // namespace dialog_sheet_test
