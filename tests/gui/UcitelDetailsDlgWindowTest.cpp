// The teacher details dialog as a real Qt window: a limit checkbox clicked through Qt
// enables its field, and OK writes the typed limit into the teacher.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <vector>

#include "GuiTestUtil.h"
#include "model/CRok.h"
#include "platform/DialogModel.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CUcitel.h"
#include "records/dlg/CUcitelDetailsDlg.h"

namespace {

using gui_test::Ctl;

// Both tests open the dialog over a teacher held on the stack, drive its widgets with clicks and
// key events, and compare the teacher's fields once DoModal returns. The steps are handed to
// WhenModalShown beforehand, because DoModal holds the test until the window closes. The fixture
// installs the Qt backend and then fills the translation table, whose entries the first test's
// title check relies on; teardown clears the table before it removes the backend.
class UcitelDetailsDlgWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(InstallQtBackend()) << GetQtApplicationError();
        SetQuietMode(false);
        ClearTranslations();
        // The language file's English texts, so the pictures show what users read; the texts
        // the checks name are set on top of them.
        gui_test::LoadEnglishTexts();
        const std::pair<const char*, const char*> texts[] = {
            {"#1206", "Teacher details"}, {"#1208", "Teacher"},        {"#1209", "Workload"},
            {"#1212", "Limit gaps"},      {"#1213", "Limit days"},     {"#1218", "Limit consecutive"},
            {"#2650", "Periods a day"},   {"#1216", "Copy..."},        {"#1870", "No limit"},
            {"#3333", "OK"},              {"#1207", "Cancel"},
        };
        for (const auto& [id, text] : texts) RegisterTranslation(id, text);
    }
    void TearDown() override {
        ClearTranslations();
        UninstallQtBackend();
    }
};

TEST_F(UcitelDetailsDlgWindowTest, CheckingDaysLimitThroughQtEnablesFieldAndOkSaves) {
    CRok rok;
    CUcitel u;
    u.m_pRok = &rok;
    u.m_strName = "Ada Lovelace";
    // The number is set but its flag m_bMaxDaysWeek is not, so the test expects the field to start
    // disabled until the checkbox is clicked.
    u.m_nMaxDaysWeek = 5;
    CUcitelDetailyDlg dlg(&u);
    bool bChecked = false;
    gui_test::WhenModalShown([&](QWidget* pWindow) {
        bChecked = true;
        EXPECT_EQ(pWindow->windowTitle(), QStringLiteral("Teacher details - Ada Lovelace"));
        auto* pCheck = Ctl<QCheckBox>(pWindow, IDC_UD_DAYS_CHECK);
        auto* pDays = Ctl<QLineEdit>(pWindow, IDC_UD_DAYS);
        auto* pQuestion = Ctl<QComboBox>(pWindow, IDC_UD_QUESTION);
        ASSERT_TRUE(pCheck && pDays && pQuestion);
        EXPECT_EQ(pQuestion->count(), 7);
        EXPECT_FALSE(pDays->isEnabled());
        pCheck->click();
        EXPECT_TRUE(pDays->isEnabled());
        pDays->setFocus();
        // With the old text selected, the typed 4 replaces it; without the selection the 4 would
        // be added to the text already there.
        pDays->selectAll();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_4, Qt::NoModifier, QStringLiteral("4"));
        QApplication::sendEvent(pDays, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_4, Qt::NoModifier, QStringLiteral("4"));
        QApplication::sendEvent(pDays, &release);
        EXPECT_EQ(pDays->text(), QStringLiteral("4"));
        const std::string png = (gui_test::ArtifactDir() / "teacher-details-dialog.png").string();
        // The picture is taken after the typing and before OK, while the window is still open and
        // shows the new limit.
        EXPECT_TRUE(pWindow->grab().save(QString::fromStdString(png)));
        Ctl<QPushButton>(pWindow, IDOK)->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(bChecked);
    // OK has to store two things: the flag that the click turned on and the number, which went
    // from 5 to 4.
    EXPECT_EQ(u.m_bMaxDaysWeek, 1);
    EXPECT_EQ(u.m_nMaxDaysWeek, 4);
}

// The press is delivered before sendEvent returns, so a Tab has already moved the focus when the
// caller next asks for the focus widget. The release still goes to the widget that got the press.
void DetailsSendKey(QWidget* pTarget, int nKey) {
    QKeyEvent press(QEvent::KeyPress, nKey, Qt::NoModifier);
    QApplication::sendEvent(pTarget, &press);
    QKeyEvent release(QEvent::KeyRelease, nKey, Qt::NoModifier);
    QApplication::sendEvent(pTarget, &release);
}

// Tab follows the layout: a limit's checkbox, its copy button beside it, then its field and
// the next limit below; Esc cancels and leaves the teacher alone.
TEST_F(UcitelDetailsDlgWindowTest, TabFollowsTheRowsAndEscCancels) {
    CRok rok;
    CUcitel u;
    u.m_pRok = &rok;
    u.m_strName = "Ada Lovelace";
    // The limit is on from the start so that its field is enabled; Qt's Tab order passes over
    // disabled widgets, and the field would be missing from the recorded order.
    u.m_bMaxDaysWeek = 1;
    u.m_nMaxDaysWeek = 5;
    CUcitelDetailyDlg dlg(&u);
    std::vector<QString> order;
    gui_test::WhenModalShown([&](QWidget* pWindow) {
        auto* pCheck = Ctl<QCheckBox>(pWindow, IDC_UD_DAYS_CHECK);
        ASSERT_NE(pCheck, nullptr);
        pCheck->setFocus();
        for (int i = 0; i < 4; ++i) {
            // The name is noted before each Tab, so the first entry is the checkbox itself and
            // three Tabs supply the other three; the fourth Tab's target is not recorded.
            order.push_back(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
            DetailsSendKey(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // The copy button stands in the checkbox's row, right of it; the field below both.
        auto* pCopy = Ctl<QPushButton>(pWindow, IDC_UD_COPY_DAYS);
        auto* pDays = Ctl<QLineEdit>(pWindow, IDC_UD_DAYS);
        // Positions are taken in the window's coordinates, which makes them comparable even if the
        // widgets have different parents.
        const QPoint check = pCheck->mapTo(pWindow, QPoint(0, 0));
        const QPoint copy = pCopy->mapTo(pWindow, QPoint(0, 0));
        const QPoint days = pDays->mapTo(pWindow, QPoint(0, 0));
        // Middles are compared rather than tops, since a checkbox and a button may differ in
        // height: a box at y 100, 20 high, and a button at y 96, 28 high, both have their middle
        // at 110.
        EXPECT_NEAR(check.y() + pCheck->height() / 2, copy.y() + pCopy->height() / 2, 4);
        EXPECT_GT(copy.x(), check.x() + pCheck->width() / 2);
        EXPECT_GT(days.y(), check.y());
        pDays->setFocus();
        pDays->selectAll();
        DetailsSendKey(pDays, Qt::Key_2);
        DetailsSendKey(pDays, Qt::Key_Escape);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Rebuilds the object name a control gets from its id, so id 1301 would give "ctl1301", to
    // match the names collected from the focus widgets.
    const auto name = [](int nId) { return QStringLiteral("ctl%1").arg(nId); };
    EXPECT_EQ(order, (std::vector<QString>{name(IDC_UD_DAYS_CHECK), name(IDC_UD_COPY_DAYS), name(IDC_UD_DAYS),
                                           name(IDC_UD_PERIODS_CHECK)}));
    EXPECT_EQ(u.m_nMaxDaysWeek, 5);
}

}  // namespace
