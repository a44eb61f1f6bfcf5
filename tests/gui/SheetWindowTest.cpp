// The Qt window of a property sheet: the tab bar of a plain sheet switches pages, only the
// shown page's controls are in the window (the ids repeat between pages), typed text stays in
// a page that was left, Esc on a page cancels the sheet, and a sheet grown to a larger page stays
// on the screen.

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>

#include "GuiTestUtil.h"
#include "platform/CDC.h"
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

namespace {

constexpr int kSmall = 9203;
constexpr int kLarge = 9204;
constexpr int kArea = 1301;

/// A page with a large owner-drawn area.
class CLargePage : public CDialog, public CSheetPage, public IOwnerDrawControl {
public:
    CLargePage() : CDialog(kLarge), CSheetPage(static_cast<CDialog&>(*this)) {}
    bool OnInitDialog() override {
        CDialog::OnInitDialog();
        SubclassDlgItem(kArea, this);
        return true;
    }
    void OnPaint(CDC& dc, const CRect& client) override { dc.FillSolidRect(client, RGB(200, 200, 200)); }
    CSize GetPreferredSize() const override { return CSize(700, 500); }
};

}  // namespace

// A sheet that grows to its next page stays on the screen: the new-timetable wizard, small on its
// first page and placed over the middle of the main window, grew to the questions past the right
// and the bottom of a 1024 x 768 screen and hid its Close button there.
TEST(SheetWindowGrowthTest, ASheetGrownToALargerPageStaysOnTheScreen) {
    ASSERT_TRUE(InstallQtBackend()) << GetQtApplicationError();
    SetQuietMode(false);
    CDialogTemplate small;
    small.m_nId = kSmall;
    small.m_strCaption = "Small";
    small.m_controls = {{kField, EControlKind::Edit, "", "Field"}};
    RegisterDialogTemplate(small);
    CDialogTemplate large;
    large.m_nId = kLarge;
    large.m_strCaption = "Large";
    large.m_controls = {{kArea, EControlKind::OwnerDraw, ""}};
    RegisterDialogTemplate(large);
    CFieldPage first(kSmall);
    CLargePage second;
    CPropertySheet sheet("Wizard");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    sheet.SetWizardMode();
    QRect available, before, after;
    gui_test::WhenModalShown([&](QWidget* pWindow) {
        available = pWindow->screen()->availableGeometry();
        // Near the screen's bottom right corner, as over the lower right part of the main window.
        pWindow->move(available.right() + 1 - pWindow->frameGeometry().width() - 20,
                      available.bottom() + 1 - pWindow->frameGeometry().height() - 20);
        QCoreApplication::processEvents();
        before = pWindow->frameGeometry();
        gui_test::Ctl<QPushButton>(pWindow, ID_WIZNEXT)->click();
        for (int n = 0; n < 10; ++n) QCoreApplication::processEvents();
        after = pWindow->frameGeometry();
        pWindow->close();
    });
    sheet.DoModal();
    EXPECT_GT(after.width(), before.width()) << "the window grew to the larger page";
    EXPECT_GT(after.height(), before.height());
    EXPECT_TRUE(available.contains(after))
        << "window " << after.x() << "," << after.y() << " " << after.width() << "x" << after.height()
        << " on a screen of " << available.width() << "x" << available.height();
    UnregisterDialogTemplate(kSmall);
    UnregisterDialogTemplate(kLarge);
}

}  // namespace sheet_window_test
