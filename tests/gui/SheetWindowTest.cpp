// The Qt window of a property sheet: the tab bar of a plain sheet switches pages, only the
// shown page's controls are in the window (the ids repeat between pages), typed text stays in
// a page that was left, and Esc on a page cancels the sheet.

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

#include "GuiTestUtil.h"
#include "platform/DialogModel.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtApp.h"

namespace sheet_window_test {

constexpr int kFirst = 9201;
constexpr int kSecond = 9202;
constexpr int kField = 1002;  ///< on both pages

class CFieldPage : public CDialog, public CSheetPage {
public:
    explicit CFieldPage(int nTemplate) : CDialog(nTemplate), CSheetPage(static_cast<CDialog&>(*this)) {}
};

class SheetWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(InstallQtBackend()) << GetQtApplicationError();
        SetQuietMode(false);
        for (int nId : {kFirst, kSecond}) {
            CDialogTemplate t;
            t.m_nId = nId;
            t.m_strCaption = "Page";
            t.m_controls = {{kField, EControlKind::Edit, "", nId == kFirst ? "First field" : "Second field"}};
            RegisterDialogTemplate(t);
        }
        m_sheet.AddPage(&m_first);
        m_sheet.AddPage(&m_second);
        m_sheet.SetPageTitle(0, "One");
        m_sheet.SetPageTitle(1, "Two");
    }
    void TearDown() override {
        UnregisterDialogTemplate(kFirst);
        UnregisterDialogTemplate(kSecond);
    }

    CFieldPage m_first{kFirst}, m_second{kSecond};
    CPropertySheet m_sheet{"Settings"};
};

TEST_F(SheetWindowTest, TabsSwitchPagesWhoseControlsShareTheirIds) {
    std::vector<std::string> names;
    gui_test::WhenModalShown([&](QWidget* pWindow) {
        names.push_back(pWindow->objectName().toStdString());
        auto* pTabs = pWindow->findChild<QTabBar*>(QStringLiteral("sheetTabs"));
        ASSERT_NE(pTabs, nullptr);
        ASSERT_EQ(pTabs->count(), 2);
        EXPECT_EQ(pTabs->tabText(1), QStringLiteral("Two"));
        gui_test::TypeText(pWindow, kField, QStringLiteral("typed on one"));
        pTabs->setCurrentIndex(1);
        QCoreApplication::processEvents();
        names.push_back(pWindow->objectName().toStdString());
        EXPECT_EQ(m_sheet.GetActiveIndex(), 1);
        // The window holds the shown page's field alone.
        EXPECT_EQ(pWindow->findChildren<QLineEdit*>(QStringLiteral("ctl%1").arg(kField)).size(), 1);
        EXPECT_TRUE(gui_test::Ctl<QLineEdit>(pWindow, kField)->text().isEmpty());
        gui_test::TypeText(pWindow, kField, QStringLiteral("typed on two"));
        pTabs->setCurrentIndex(0);
        QCoreApplication::processEvents();
        EXPECT_EQ(gui_test::Ctl<QLineEdit>(pWindow, kField)->text(), QStringLiteral("typed on one"));
        gui_test::Ctl<QPushButton>(pWindow, IDOK)->click();
    });
    EXPECT_EQ(m_sheet.DoModal(), IDOK);
    EXPECT_EQ(names, (std::vector<std::string>{"dialog9201", "dialog9202"}));
    EXPECT_EQ(m_first.GetDlgItemText(kField), "typed on one");
    EXPECT_EQ(m_second.GetDlgItemText(kField), "typed on two");
}

TEST_F(SheetWindowTest, EscapeOnAPageCancelsTheSheet) {
    gui_test::WhenModalShown([](QWidget* pWindow) {
        QLineEdit* pField = gui_test::Ctl<QLineEdit>(pWindow, kField);
        ASSERT_NE(pField, nullptr);
        pField->setFocus();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(pField, &press);
    });
    EXPECT_EQ(m_sheet.DoModal(), IDCANCEL);
}

}  // namespace sheet_window_test
