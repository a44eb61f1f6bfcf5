// Printing from the main window: the ribbon's Print preview on the demo school shows the
// class timetables with the reports to tick and the legend; the preview is kept as a picture.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPrintPreviewWidget>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>
#include <filesystem>

#include "AppGuiTest.h"
#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "document/CPuxDoc.h"
#include "model/CRok.h"
#include "platform/FileUtil.h"

namespace {

class PrintWindowTest : public CAppGuiTest {
protected:
    PrintWindowTest() : CAppGuiTest("pux-print-gui-") {}
};

QMainWindow* PrintTestMainWindow() {
    for (QWidget* p : QApplication::topLevelWidgets())
        if (auto* pWindow = qobject_cast<QMainWindow*>(p)) return pWindow;
    return nullptr;
}

std::filesystem::path PrintTestArtifacts() {
    const char* dir = std::getenv("PUX_ARTIFACT_DIR");
    std::filesystem::path path =
        dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path() / "pux-artifacts";
    std::filesystem::create_directories(path);
    return path;
}

}  // namespace

TEST_F(PrintWindowTest, PrintPreviewFromTheRibbonShowsTheClassTimetables) {
    const std::filesystem::path school = m_root / "school.pux";
    std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", school);
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    QMainWindow* pWindow = PrintTestMainWindow();
    ASSERT_NE(pWindow, nullptr);
    pWindow->resize(1024, 768);
    CPuxDoc* pDoc = app.OpenDocumentFile(school.string());
    ASSERT_NE(pDoc, nullptr);
    QCoreApplication::processEvents();

    int nPages = -1;
    QString title;
    int nTicks = 0;
    int nRecords = 0;
    int nPagesFiltered = -1;
    bool bLegend = false;
    bool bSeen = false;
    QTimer watch;
    watch.setInterval(50);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* pModal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!pModal || bSeen) return;
        auto* pView = pModal->findChild<QPrintPreviewWidget*>(QStringLiteral("printPreview"));
        if (!pView) return;
        bSeen = true;
        pModal->resize(1024, 768);
        pView->updatePreview();
        QCoreApplication::processEvents();
        nPages = pView->pageCount();
        title = pModal->windowTitle();
        if (auto* pReports = pModal->findChild<QListWidget*>(QStringLiteral("printReports")))
            for (int i = 0; i < pReports->count(); ++i)
                nTicks += pReports->item(i)->checkState() == Qt::Checked ? 1 : 0;
        if (auto* pFilter = pModal->findChild<QListWidget*>(QStringLiteral("printFilter"))) {
            nRecords = pFilter->count();
            // Leaving the first class out of the print filter leaves its page out.
            pFilter->item(0)->setCheckState(Qt::Unchecked);
            QCoreApplication::processEvents();
            pView->updatePreview();
            nPagesFiltered = pView->pageCount();
        }
        auto* pLegend = pModal->findChild<QLabel*>(QStringLiteral("printLegend"));
        bLegend = pLegend && !pLegend->text().isEmpty();
        pModal->grab().save(QString::fromStdString((PrintTestArtifacts() / "print_preview_window.png").string()));
        pModal->reject();
    });
    watch.start();
    // The ribbon's Print preview button (the quick-access bar and the File tab hold it).
    QAbstractButton* pButton = nullptr;
    for (QToolButton* p : pWindow->findChildren<QToolButton*>(QStringLiteral("cmd_57609")))
        if (!pButton) pButton = p;
    if (pButton)
        pButton->click();
    else
        app.RunFrameCommand(57609);
    watch.stop();
    EXPECT_TRUE(bSeen) << "no preview window";
    EXPECT_EQ(nPages, pDoc->m_pRok->m_lstTriedy.GetCount());
    EXPECT_TRUE(title.contains(QStringLiteral("Print preview"))) << title.toStdString();
    EXPECT_GE(nTicks, 1);
    const CRok& rok = *pDoc->m_pRok;
    EXPECT_EQ(nRecords, rok.m_lstTriedy.GetCount() + rok.m_lstUcitelia.GetCount() + rok.m_lstUcebne.GetCount());
    EXPECT_EQ(nPagesFiltered, rok.m_lstTriedy.GetCount() - 1);
    EXPECT_TRUE(bLegend);
    // Closing the preview leaves the school open and unchanged.
    EXPECT_EQ(app.GetActiveFrameDocument(), pDoc);
    EXPECT_FALSE(pDoc->IsModified());
    app.ExitInstance();
}
