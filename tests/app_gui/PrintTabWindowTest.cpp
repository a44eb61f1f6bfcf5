// The print tab's commands from the main window: the report layout (also from the preview's
// tool bar), the preview help and stepping to the next report. Pictures of the dialogs are
// kept for a look.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QPrintPreviewWidget>
#include <QTimer>

#include <filesystem>
#include <utility>

#include "AppGuiTest.h"
#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "document/CPuxDoc.h"
#include "gui/GuiTestUtil.h"
#include "printing/dlg/CPrintPreviewHelpDlg.h"
#include "printing/dlg/CTlacZostavaCellDlg.h"
#include "printing/dlg/CTlacZostavaDlg.h"
#include "printing/render/CTlacZostava.h"
#include "printing/render/CTlacZostavaParts.h"

namespace {

class PrintTabWindowTest : public CAppGuiTest {
protected:
    PrintTabWindowTest() : CAppGuiTest("pux-print-tab-gui-") {}
};

void PrintTabShot(QWidget* p, const std::string& name) {
    p->grab().save(QString::fromStdString((gui_test::ArtifactDir() / name).string()));
}

int PrintTabLastColumnType(const CTlacZostava& report) {
    if (report.m_ColumnTables.GetCount() == 0) return -1;
    const auto* pDef =
        DynamicDowncast<CTlacDefObject>(report.m_ColumnTables.GetAt(report.m_ColumnTables.GetCount() - 1));
    return pDef ? pDef->m_nType : -1;
}

}  // namespace

TEST_F(PrintTabWindowTest, LayoutHelpAndNextReportFromTheRibbonAndThePreview) {
    const std::filesystem::path school = m_root / "school.pux";
    std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", school);
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    CPuxDoc* pDoc = app.OpenDocumentFile(school.string());
    ASSERT_NE(pDoc, nullptr);
    QCoreApplication::processEvents();
    CTlacZostava* pClassReport = pDoc->FindZostava(0);
    ASSERT_NE(pClassReport, nullptr);
    pDoc->m_pCurrentZostava = pClassReport;

    // Modify (42712): the layout of the current report; hiding empty rows is switched.
    const bool bHidWas = pClassReport->m_bHideEmptyRows;
    bool bLayout = false;
    std::string caption;
    gui_test::WhenModalShown([&](QWidget* pDlg) {
        bLayout = true;
        caption = pDlg->windowTitle().toStdString();
        // The tables that print are shown (a report stored without tables prints those of its
        // kind): its first column and row tables are chosen.
        for (int nId : {kReportColumnTableCombos[0], kReportRowTableCombos[0]}) {
            auto* pCombo = gui_test::Ctl<QComboBox>(pDlg, nId);
            ASSERT_NE(pCombo, nullptr);
            EXPECT_FALSE(pCombo->currentText().isEmpty()) << nId;
        }
        auto* pHide = gui_test::Ctl<QCheckBox>(pDlg, IDC_REPORT_TABLES_HIDE_ROWS);
        ASSERT_NE(pHide, nullptr);
        pHide->click();
        QCoreApplication::processEvents();
        PrintTabShot(pDlg, "dialog-report-layout.png");
        gui_test::Ctl<QAbstractButton>(pDlg, IDOK)->click();
    });
    EXPECT_TRUE(app.RunFrameCommand(42712));
    EXPECT_TRUE(bLayout);
    EXPECT_EQ(caption, "Report layout");
    EXPECT_NE(pClassReport->m_bHideEmptyRows, bHidWas);

    // Design (42722): the designs of the record of the current report's first page.
    bool bDesigns = false;
    gui_test::WhenModalShown([&](QWidget* pDlg) {
        bDesigns = true;
        gui_test::Ctl<QAbstractButton>(pDlg, IDOK)->click();
    });
    EXPECT_TRUE(app.RunFrameCommand(42722));
    EXPECT_TRUE(bDesigns);

    // Print style (42734): the preview help; the reset is asked first and No keeps everything.
    bool bHelp = false, bAsked = false;
    gui_test::WhenModalShown([&](QWidget* pDlg) {
        bHelp = true;
        PrintTabShot(pDlg, "dialog-preview-help.png");
        gui_test::WhenModalShown(
            [&](QWidget* pBox) {
                bAsked = true;
                for (QAbstractButton* pButton : pBox->findChildren<QAbstractButton*>())
                    if (pButton->text().contains(QStringLiteral("No"))) {
                        pButton->click();
                        return;
                    }
                pBox->close();
            },
            10000, pDlg);
        gui_test::Ctl<QAbstractButton>(pDlg, IDC_PREVIEW_HELP_RESET)->click();
        gui_test::Ctl<QAbstractButton>(pDlg, IDOK)->click();
    });
    EXPECT_TRUE(app.RunFrameCommand(42734));
    EXPECT_TRUE(bHelp);
    EXPECT_TRUE(bAsked);

    // The preview's "Modify": periods go first in the columns, and come out last.
    bool bPreview = false, bFromPreview = false;
    QTimer watch;
    watch.setInterval(50);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* pModal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!pModal || bPreview || !pModal->findChild<QPrintPreviewWidget*>(QStringLiteral("printPreview"))) return;
        bPreview = true;
        gui_test::WhenModalShown(
            [&](QWidget* pDlg) {
                bFromPreview = true;
                auto* pFirst = gui_test::Ctl<QComboBox>(pDlg, kReportColumnTableCombos[0]);
                auto* pSecond = gui_test::Ctl<QComboBox>(pDlg, kReportColumnTableCombos[1]);
                ASSERT_NE(pFirst, nullptr);
                ASSERT_NE(pSecond, nullptr);
                for (auto [pCombo, nType] : {std::pair{pFirst, 1}, std::pair{pSecond, 0}}) {
                    const int nAt = pCombo->findText(QString::fromStdString(GetReportTableTypeName(nType)));
                    pCombo->setCurrentIndex(nAt);
                    emit pCombo->activated(nAt);  // as the user's choice does
                }
                QCoreApplication::processEvents();
                gui_test::Ctl<QAbstractButton>(pDlg, IDOK)->click();
            },
            10000, pModal);
        for (QAction* pAction : pModal->findChildren<QAction*>())
            if (pAction->objectName() == QStringLiteral("printReportTables")) pAction->trigger();
        QCoreApplication::processEvents();
        pModal->reject();
    });
    watch.start();
    app.RunFrameCommand(57609);
    watch.stop();
    EXPECT_TRUE(bPreview);
    EXPECT_TRUE(bFromPreview);
    EXPECT_EQ(PrintTabLastColumnType(*pClassReport), 1);
    EXPECT_TRUE(pDoc->IsModified());

    // Next (42717): the next report of the gallery opens in the preview.
    CTlacZostava* pBefore = pDoc->m_pCurrentZostava;
    bool bNextPreview = false;
    gui_test::WhenModalShown([&](QWidget* pModal) {
        bNextPreview = true;
        static_cast<QDialog*>(pModal)->reject();
    });
    EXPECT_TRUE(app.RunFrameCommand(42717));
    EXPECT_TRUE(bNextPreview);
    EXPECT_NE(pDoc->m_pCurrentZostava, pBefore);
    // The supervision cell dialog (a double click on a printed duty opens it), for a look.
    CTlacZostava* pTeacherReport = pDoc->FindZostava(1);
    ASSERT_NE(pTeacherReport, nullptr);
    pTeacherReport->EnsureSupervisionCell();
    pTeacherReport->EnsureSupervisionCellItem();
    bool bCell = false;
    gui_test::WhenModalShown([&](QWidget* pDlg) {
        bCell = true;
        PrintTabShot(pDlg, "dialog-supervision-cell.png");
        gui_test::Ctl<QAbstractButton>(pDlg, IDCANCEL)->click();
    });
    CTlacZostavaCellDlg cellDlg(pTeacherReport->m_pCellDozor.get());
    cellDlg.DoModal();
    EXPECT_TRUE(bCell);
    pDoc->SetModifiedFlag(false);
    app.ExitInstance();
}
