// The time-off dialog of a year of two weeks as a real Qt window: the weeks are alike, so the
// same-for-all-weeks box is ticked and the week list hidden; unticked, the list shows whole
// (the window grows to it) with the first week, a click changes that week, the second week
// chosen in the list keeps its own cells and a click there changes only it; OK stores both.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <string>
#include <vector>

#include "GuiTestUtil.h"
#include "model/CRok.h"
#include "model/CRokObject.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CVolno.h"
#include "records/dlg/CVolnoDlg.h"

namespace {

using gui_test::Ctl;

class VolnoDlgWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(InstallQtBackend()) << GetQtApplicationError();
        SetQuietMode(false);
        ClearTranslations();
        gui_test::LoadEnglishTexts();
    }
    void TearDown() override {
        ClearTranslations();
        UninstallQtBackend();
    }
};

/// A click with the button at the centre of the grid's cell (day row, period column).
void VolnoWindowClick(QWidget* pGrid, const CVolnoCtrl& ctrl, int nRow, int nColumn, Qt::MouseButton button) {
    const CRect cell = ctrl.GetCellRect(nRow, nColumn);
    const QPointF at((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, pGrid->mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(pGrid, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, pGrid->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pGrid, &release);
}

TEST_F(VolnoDlgWindowTest, TwoWeeksEditedOneAfterTheOtherThroughTheWeekList) {
    CRok rok;
    ASSERT_TRUE(rok.SetObdobieCounts(1, 2, 5));
    ASSERT_TRUE(rok.SetPeriodCount(8));
    CRokObject owner;
    owner.AttachOwner(&rok);
    CVolno grid(VolnoKindTeacher);
    grid.SetOwner(&owner);
    const int z = rok.GetFirstPeriod();
    CVolnoDlg dlg(&grid, "Ada");
    bool bShown = false;
    gui_test::WhenModalShown([&](QWidget* pWindow) {
        bShown = true;
        auto* pSame = Ctl<QCheckBox>(pWindow, IDC_VOLNO_SAME_WEEKS);
        auto* pWeeks = Ctl<QComboBox>(pWindow, IDC_VOLNO_WEEKS);
        QWidget* pGrid = Ctl<QWidget>(pWindow, IDC_VOLNO_GRID);
        ASSERT_NE(pSame, nullptr);
        ASSERT_NE(pWeeks, nullptr);
        ASSERT_NE(pGrid, nullptr);
        EXPECT_TRUE(pSame->isChecked());
        EXPECT_FALSE(pWeeks->isVisible());
        pSame->click();
        for (int n = 0; n < 5; ++n) QApplication::processEvents();
        EXPECT_TRUE(pWeeks->isVisible());
        // Every entry of the year's weeks, the first week chosen.
        ASSERT_EQ(pWeeks->count(), 3);
        EXPECT_EQ(pWeeks->currentIndex(), 1);
        // The week's name reads whole in the list.
        QStyleOptionComboBox option;
        option.initFrom(pWeeks);
        const QRect text = pWeeks->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, pWeeks);
        EXPECT_LE(pWeeks->fontMetrics().horizontalAdvance(pWeeks->currentText()), text.width())
            << pWeeks->currentText().toStdString();
        VolnoWindowClick(pGrid, *dlg.GetCtrl(), 0, 0, Qt::RightButton);  // week 1, Monday, first period: "no"
        pWeeks->setCurrentIndex(2);
        Q_EMIT pWeeks->activated(2);
        QApplication::processEvents();
        EXPECT_EQ(dlg.GetCtrl()->GetDisplay(0, 0), 0) << "the second week shows its own cell";
        VolnoWindowClick(pGrid, *dlg.GetCtrl(), 1, 1, Qt::LeftButton);  // week 2, Tuesday, second period: "question"
        pWindow->grab().save(QString::fromStdString((gui_test::ArtifactDir() / "timeoff-two-weeks.png").string()));
        EXPECT_EQ(gui_test::TextFaults(pWindow), std::vector<std::string>());
        for (QAbstractButton* p : pWindow->findChildren<QAbstractButton*>())
            if (p->property("puxControlId").toInt() == IDOK) p->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(bShown);
    const auto cell = [&](int w, int d, int h) { return grid.AccessCellsAt(0, w, d, h, nullptr, CVolno::OpMin); };
    EXPECT_EQ(cell(0, 0, z), kVolnoUnavailable);
    EXPECT_EQ(cell(1, 0, z), kVolnoAvailable);
    EXPECT_EQ(cell(1, 1, z + 1), kVolnoIfNecessary);
    EXPECT_EQ(cell(0, 1, z + 1), kVolnoAvailable);
}

// A year of sixteen periods: the wider grid still fits a 1024 x 768 screen, every period's
// column has its number, and the dialog's texts read as the other dialogs'.
TEST_F(VolnoDlgWindowTest, SixteenPeriodsFitTheSmallestScreen) {
    CRok rok;
    ASSERT_TRUE(rok.SetObdobieCounts(1, 1, 5));
    rok.EnableZeroPeriod(true);
    ASSERT_TRUE(rok.SetPeriodCount(16));
    CRokObject owner;
    owner.AttachOwner(&rok);
    CVolno grid(VolnoKindRoom);
    grid.SetOwner(&owner);
    CVolnoDlg dlg(&grid, "Hall");
    QSize size;
    int nColumns = 0;
    gui_test::WhenModalShown([&](QWidget* pWindow) {
        size = pWindow->size();
        nColumns = dlg.GetCtrl()->GetColumns();
        pWindow->grab().save(QString::fromStdString((gui_test::ArtifactDir() / "timeoff-sixteen-periods.png").string()));
        EXPECT_EQ(gui_test::TextFaults(pWindow), std::vector<std::string>());
        QWidget* pGrid = Ctl<QWidget>(pWindow, IDC_VOLNO_GRID);
        ASSERT_NE(pGrid, nullptr);
        // The last period's cell lies inside the grid's window.
        const CRect last = dlg.GetCtrl()->GetCellRect(0, nColumns - 1);
        EXPECT_LE(last.right, pGrid->width());
        pWindow->close();
    });
    dlg.DoModal();
    EXPECT_TRUE(dlg.IsWide());
    EXPECT_EQ(nColumns, 16);
    EXPECT_LE(size.width(), 1024);
    EXPECT_LE(size.height(), 768);
}

}  // namespace
