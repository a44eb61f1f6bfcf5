// The supervision-duty generator dialog as a real Qt window: the fourteen sliders show,
// the two spare rows do not, a click at a slider's right end moves it to the top step,
// and OK writes the weights back.

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPushButton>

#include "GuiTestUtil.h"
#include "platform/DialogModel.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CDozoryKriteria.h"
#include "records/dlg/CDozorGenerDlg.h"

namespace {

using gui_test::Ctl;

class DozorGenerDlgWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(InstallQtBackend()) << GetQtApplicationError();
        SetQuietMode(false);
        ClearTranslations();
        // The language file's English texts, so the pictures show what users read; the texts
        // the checks name are set on top of them.
        gui_test::LoadEnglishTexts();
        const std::pair<const char*, const char*> texts[] = {
            {"#3121", "Supervision duties"}, {"#2071", "Criteria"}, {"#3207", "Too few duties"},
            {"#3220", "Same place"},         {"#3333", "OK"},       {"#1007", "Cancel"},
            {"#1345", "Defaults"},
        };
        for (const auto& [id, text] : texts) RegisterTranslation(id, text);
    }
    void TearDown() override {
        ClearTranslations();
        UninstallQtBackend();
    }
};

void ClickAt(QWidget* pWidget, const QPoint& at) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), pWidget->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pWidget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), pWidget->mapToGlobal(QPointF(at)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pWidget, &release);
}

TEST_F(DozorGenerDlgWindowTest, SliderClickedThroughQtSetsItsWeight) {
    CDozoryKriteria year;
    CDozorGenerDlg dlg(&year);
    bool bChecked = false;
    gui_test::WhenModalShown([&](QWidget* pWindow) {
        bChecked = true;
        EXPECT_EQ(pWindow->windowTitle(), QStringLiteral("Supervision duties"));
        QWidget* pFirst = Ctl<QWidget>(pWindow, 1765);
        QWidget* pLast = Ctl<QWidget>(pWindow, 1778);
        QWidget* pSpare = Ctl<QWidget>(pWindow, 1779);
        ASSERT_TRUE(pFirst && pLast && pSpare);
        EXPECT_TRUE(pFirst->isVisible());
        EXPECT_TRUE(pLast->isVisible());
        EXPECT_FALSE(pSpare->isVisible());
        EXPECT_GE(pFirst->width(), 100);
        ClickAt(pLast, QPoint(pLast->width() - 2, pLast->height() / 2));
        EXPECT_EQ(dlg.GetSlider(13).GetPos(), 11);
        ClickAt(pFirst, QPoint(pFirst->width() / 2, pFirst->height() / 2));
        EXPECT_EQ(dlg.GetSlider(0).GetPos(), 0);
        const std::string png = (gui_test::ArtifactDir() / "duty-generator-dialog.png").string();
        EXPECT_TRUE(pWindow->grab().save(QString::fromStdString(png)));
        Ctl<QPushButton>(pWindow, IDOK)->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(bChecked);
    EXPECT_DOUBLE_EQ(year.m_aWeights[13], 100000);
    EXPECT_DOUBLE_EQ(year.m_aWeights[0], 0);
    EXPECT_DOUBLE_EQ(year.m_aWeights[1], -500);
}

}  // namespace
