// Printing from the main window: the ribbon's Print preview on the demo school shows the
// class timetables with the reports to tick and the legend; the preview is kept as a picture.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPrintPreviewWidget>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <cstdlib>
#include <filesystem>

#include "AppGuiTest.h"
#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "app/PrintCommands.h"
#include "document/CPuxDoc.h"
#include "model/CRok.h"
#include "platform/CProfile.h"
#include "platform/FileUtil.h"
#include "printing/CFilter.h"
#include "printing/render/CTlacZostava.h"
#include "ui/CMainFrame.h"

namespace {

// Runs the real application on a copy of the demo school and checks the print preview, the print
// tab's gallery and the print filter; one test needs only a bare document. A preview is modal, so
// the command that opens it does not return until it closes. The window tests therefore start a 50
// ms timer first; its callback finds the active modal dialog by its child widgets, notes what it
// sees in variables of the test and rejects the dialog. The checks on those variables follow once
// the command has returned. A command run without such a timer would leave the dialog open and the
// test waiting.
class PrintWindowTest : public CAppGuiTest {
protected:
    PrintWindowTest() : CAppGuiTest("pux-print-gui-") {}
};

// Takes the first top-level widget that is a QMainWindow, so it relies on the application having
// one main window. It gives null before the window exists, which is why the callers assert the
// result.
QMainWindow* PrintTestMainWindow() {
    for (QWidget* p : QApplication::topLevelWidgets())
        if (auto* pWindow = qobject_cast<QMainWindow*>(p)) return pWindow;
    return nullptr;
}

// Gives the folder for the pictures, from PUX_ARTIFACT_DIR or else a folder under the system's
// temporary one. The folder is created here because saving a picture does not create missing
// folders; a folder that already exists is no error.
std::filesystem::path PrintTestArtifacts() {
    const char* dir = std::getenv("PUX_ARTIFACT_DIR");
    // A variable that is set but empty counts as not set; otherwise the path would be empty and
    // there would be no folder to create.
    std::filesystem::path path =
        dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path() / "pux-artifacts";
    std::filesystem::create_directories(path);
    return path;
}

}  // namespace

TEST_F(PrintWindowTest, PrintPreviewFromTheRibbonShowsTheClassTimetables) {
    const std::filesystem::path school = m_root / "school.pux";
    // The test opens its own copy, so the shipped demo stays as it is. copy_file throws if the
    // target already exists, so m_root must not hold a school.pux yet.
    std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", school);
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    QMainWindow* pWindow = PrintTestMainWindow();
    ASSERT_NE(pWindow, nullptr);
    pWindow->resize(1024, 768);
    CPuxDoc* pDoc = app.OpenDocumentFile(school.string());
    ASSERT_NE(pDoc, nullptr);
    // Lets events queued while the document opened run before the preview is asked for.
    QCoreApplication::processEvents();

    // Starts at -1 so that a preview that was never read differs from one with zero pages.
    int nPages = -1;
    QString title;
    int nTicks = 0;
    int nRecords = 0;
    int nPagesFiltered = -1;
    bool bLegend = false;
    bool bSeen = false;
    QTimer watch;
    watch.setInterval(50);
    // Runs inside the preview's own event loop while RunFrameCommand is still waiting. It writes
    // to the test's locals by reference, so those must outlive the timer.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* pModal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!pModal || bSeen) return;
        auto* pView = pModal->findChild<QPrintPreviewWidget*>(QStringLiteral("printPreview"));
        if (!pView) return;
        // Set before anything that processes events, because the timer may fire again while this
        // callback is still at work on the open dialog.
        bSeen = true;
        pModal->resize(1024, 768);
        // Renders the pages anew, so that the count read below belongs to the present state of the
        // dialog.
        pView->updatePreview();
        QCoreApplication::processEvents();
        nPages = pView->pageCount();
        title = pModal->windowTitle();
        if (auto* pReports = pModal->findChild<QListWidget*>(QStringLiteral("printReports")))
            for (int i = 0; i < pReports->count(); ++i)
                nTicks += pReports->item(i)->checkState() == Qt::Checked ? 1 : 0;
        // The list holds records of several kinds in one run with the classes first, so row 0 is a
        // class. With 12 classes the page count should go from 12 to 11.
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
        // Ends the modal loop, which lets the command that opened the preview return to the test.
        pModal->reject();
    });
    watch.start();
    // The ribbon's Print preview button (the quick-access bar and the File tab hold it).
    QAbstractButton* pButton = nullptr;
    // More than one button can carry this object name; the first one found is clicked. Without one
    // the command is run directly, so the preview is tested either way.
    for (QToolButton* p : pWindow->findChildren<QToolButton*>(QStringLiteral("cmd_57609")))
        if (!pButton) pButton = p;
    if (pButton)
        pButton->click();
    else
        app.RunFrameCommand(57609);
    watch.stop();
    EXPECT_TRUE(bSeen) << "no preview window";
    // One page for each class; a value of -1 here means the callback never got as far as reading
    // the count.
    EXPECT_EQ(nPages, pDoc->m_pRok->m_lstTriedy.GetCount());
    EXPECT_TRUE(title.contains(QStringLiteral("Print preview"))) << title.toStdString();
    EXPECT_GE(nTicks, 1);
    const CRok& rok = *pDoc->m_pRok;
    // The filter offers the records of all three lists, not just those the current report prints.
    EXPECT_EQ(nRecords, rok.m_lstTriedy.GetCount() + rok.m_lstUcitelia.GetCount() + rok.m_lstUcebne.GetCount());
    EXPECT_EQ(nPagesFiltered, rok.m_lstTriedy.GetCount() - 1);
    EXPECT_TRUE(bLegend);
    // Closing the preview leaves the school open and unchanged.
    EXPECT_EQ(app.GetActiveFrameDocument(), pDoc);
    // A class was unticked in the filter above, so this also checks that a filter change does not
    // mark the document as modified.
    EXPECT_FALSE(pDoc->IsModified());
    app.ExitInstance();
}

namespace {

/// Closes the next preview window that opens, after noting its page count and keeping a
/// picture of it.
struct SPrintTestPreviewWatch {
    // Stays -1 until a preview has been seen.
    int m_nPages = -1;
    // Tells the test that a preview was met, and keeps the callback from handling a second one or
    // entering twice.
    bool m_bSeen = false;
    // Owned by the watch, so leaving its scope stops the timer and drops the connection. The
    // callback holds this object's address, so the watch must stay where it was built.
    QTimer m_timer;
    explicit SPrintTestPreviewWatch(const std::string& picture) {
        m_timer.setInterval(50);
        // The name is captured by value because the constructor's reference may be gone when the
        // timer fires. An empty name keeps no picture.
        QObject::connect(&m_timer, &QTimer::timeout, [this, picture] {
            auto* pModal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!pModal || m_bSeen) return;
            auto* pView = pModal->findChild<QPrintPreviewWidget*>(QStringLiteral("printPreview"));
            if (!pView) return;
            m_bSeen = true;
            pModal->resize(1024, 768);
            pView->updatePreview();
            QCoreApplication::processEvents();
            m_nPages = pView->pageCount();
            if (!picture.empty())
                pModal->grab().save(QString::fromStdString((PrintTestArtifacts() / picture).string()));
            pModal->reject();
        });
        m_timer.start();
    }
};

}  // namespace

// The preview in the Slovak window: its tool bars, side panes and legend speak Slovak (no
// English text left), and every tool bar text shows whole at 1024 x 768.
TEST_F(PrintWindowTest, PrintPreviewSpeaksSlovak) {
    // Written before the application starts, as InitInstance must already come up in this
    // language; the check on GetLanguage() below confirms that it did.
    WriteProfileString("Language", "Lang0", "s");
    const std::filesystem::path school = m_root / "school.pux";
    std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", school);
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    ASSERT_EQ(app.GetLanguage(), 's');
    CPuxDoc* pDoc = app.OpenDocumentFile(school.string());
    ASSERT_NE(pDoc, nullptr);
    QCoreApplication::processEvents();
    QStringList shown;
    bool bSeen = false;
    QTimer watch;
    watch.setInterval(50);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* pModal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!pModal || bSeen || !pModal->findChild<QPrintPreviewWidget*>(QStringLiteral("printPreview"))) return;
        bSeen = true;
        pModal->resize(1024, 768);
        // Lets the tool bars lay themselves out at the new width. A tool bar hides the buttons
        // that do not fit, and the visibility check below depends on that.
        QCoreApplication::processEvents();
        for (QToolBar* pBar : pModal->findChildren<QToolBar*>())
            for (QAction* pAction : pBar->actions()) {
                // Separators and actions without a text have nothing to compare.
                if (pAction->isSeparator() || pAction->text().isEmpty()) continue;
                shown << pAction->text();
                if (QWidget* pButton = pBar->widgetForAction(pAction)) {
                    EXPECT_TRUE(pButton->isVisible()) << "\"" << pAction->text().toStdString() << "\" is cut off";
                }
            }
        // A label with several lines is split so that each line is an entry of its own; the checks
        // below look for whole entries, such as one line of the legend.
        for (QLabel* pLabel : pModal->findChildren<QLabel*>())
            if (pLabel->isVisible()) shown << pLabel->text().split(QLatin1Char('\n'));
        pModal->grab().save(QString::fromStdString((PrintTestArtifacts() / "print_preview_sk.png").string()));
        pModal->reject();
    });
    watch.start();
    app.RunFrameCommand(57609);
    watch.stop();
    // Must stop the test here: with an empty list the checks for absent English texts would pass
    // without having looked at anything.
    ASSERT_TRUE(bSeen) << "no preview window";
    // contains() on the list matches a whole entry exactly, so a changed ellipsis or accent fails
    // the check.
    for (const char* pszSlovak : {"Priblížiť", "Oddialiť", "Na šírku strany", "Celá strana", "Predchádzajúca strana",
                                  "Ďalšia strana", "Filter tlače...", "Tlačiť...", "Export do PDF...", "Zavrieť",
                                  "Zostavy na tlač", "Filter tlače", "Legenda", "Predmet: v strede"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(pszSlovak)))
            << pszSlovak << " in " << shown.join("|").toStdString();
    for (const char* pszEnglish :
         {"Zoom in", "Zoom out", "Fit width", "Whole page", "Previous page", "Next page", "Print filter...", "Print...",
          "Export to PDF...", "Close", "Reports to print", "Print filter", "Legend"})
        EXPECT_FALSE(shown.contains(QString::fromUtf8(pszEnglish))) << pszEnglish;
    // Looks for the place words inside each entry, since a legend line has other text before its
    // place. Case counts, and a longer word that contains one of these also fails.
    for (const QString& text : shown)
        for (const char* pszPlace : {"middle", "top", "bottom", "left", "right"})
            EXPECT_FALSE(text.contains(QLatin1String(pszPlace))) << text.toStdString();
    app.ExitInstance();
}

TEST_F(PrintWindowTest, PrintTabListsTheReportsAndPreviewsTheChosenOne) {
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
    // The tab is hidden until the first preview, so finding it shown later is the preview's doing.
    EXPECT_FALSE(app.GetMainFrame()->IsPrintTabShown());

    {
        // The block ends this watch before the next one is made; two live watches would both react
        // to the same preview.
        SPrintTestPreviewWatch watch("");
        app.RunFrameCommand(57609);
        EXPECT_TRUE(watch.m_bSeen);
    }
    // After the preview the print tab stays with the reports, the current one chosen and the
    // only one selected.
    ASSERT_TRUE(app.GetMainFrame()->IsPrintTabShown());
    // The ribbon is built again on every change: the gallery is the one on the shown page.
    QCoreApplication::processEvents();
    QComboBox* pGallery = nullptr;
    // Combo boxes of hidden pages may carry the same object name. Visibility is asked relative to
    // the main window, and the last visible match is taken.
    for (QComboBox* p : pWindow->findChildren<QComboBox*>(QStringLiteral("cmd_42710")))
        if (p->isVisibleTo(pWindow)) pGallery = p;
    ASSERT_NE(pGallery, nullptr);
    // An item's id is kPrintReportFirstId plus the report's index in this list, so the id
    // kPrintReportFirstId + 3 stands for listed[3].
    const std::vector<CTlacZostava*> listed = GetGalleryPrintReports(*pDoc, false);
    int nItems = 0;
    int nTeachers = -1;
    for (int i = 0; i < pGallery->count(); ++i) {
        const int nId = pGallery->itemData(i).toInt();
        // Items with a lower id are not reports and are not counted.
        if (nId < CMainFrame::kPrintReportFirstId) continue;
        const auto k = static_cast<std::size_t>(nId - CMainFrame::kPrintReportFirstId);
        // Stops before listed[k] could be read past its end.
        ASSERT_LT(k, listed.size());
        EXPECT_EQ(pGallery->itemText(i).toStdString(), listed[k]->GetKindName());
        // Keeps the combo box row, not the index in listed; the two differ if an item that is no
        // report comes earlier.
        if (listed[k]->m_nTyp == 1) nTeachers = i;
        ++nItems;
    }
    // The loop only checks the items that are there; this catches reports that the combo box
    // lacks.
    EXPECT_EQ(static_cast<std::size_t>(nItems), listed.size());
    ASSERT_NE(pDoc->m_pCurrentZostava, nullptr);
    EXPECT_EQ(pGallery->currentText().toStdString(), pDoc->m_pCurrentZostava->GetKindName());
    int nSelected = 0;
    for (CObject* p : pDoc->m_Zostavy) nSelected += static_cast<CTlacZostava*>(p)->m_bSelected ? 1 : 0;
    EXPECT_EQ(nSelected, 1);
    pWindow->grab().save(QString::fromStdString((PrintTestArtifacts() / "print_tab_window.png").string()));

    // Choosing the teacher timetables in the gallery previews them: a page a teacher.
    ASSERT_GE(nTeachers, 0);
    {
        SPrintTestPreviewWatch watch("print_tab_teachers_preview.png");
        // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice,
        // so the signal is emitted by hand.
        pGallery->setCurrentIndex(nTeachers);
        emit pGallery->activated(nTeachers);
        // The preview may open during the signal or later from the event loop, so both are allowed
        // for. The wait gives up after 200 rounds of 10 ms, about two seconds plus the time spent
        // on events.
        for (int i = 0; i < 200 && !watch.m_bSeen; ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        EXPECT_TRUE(watch.m_bSeen);
        EXPECT_EQ(watch.m_nPages, pDoc->m_pRok->m_lstUcitelia.GetCount());
    }
    EXPECT_EQ(pDoc->m_pCurrentZostava->m_nTyp, 1);

    // Close print preview hides the tab again.
    app.RunFrameCommand(42718);
    EXPECT_FALSE(app.GetMainFrame()->IsPrintTabShown());
    app.ExitInstance();
}

// Checks which report kinds the gallery lists, and in which order, for both values of its flag.
// The document's report list is rearranged first, so that an order of the gallery's own can be
// told from the document's order.
TEST(PrintGalleryTest, ListsTheReportsByInterfaceAndStudents) {
    CPuxDoc doc;
    doc.OnNewDocument();
    ASSERT_TRUE(doc.m_pRok);
    // The expected lists below are those of a document with no entries here, so this is made sure
    // of first.
    ASSERT_EQ(doc.m_pRok->m_lstZiaci.GetCount(), 0);
    auto kinds = [&doc](bool bSlovak) {
        std::vector<int> out;
        for (const CTlacZostava* p : GetGalleryPrintReports(doc, bSlovak)) out.push_back(p->m_nTyp);
        return out;
    };
    // A kind 16 report at the end, and the class timetables moved behind it.
    auto* pMaster = doc.CreateZostavaCopy(16);
    doc.m_Zostavy.AddTail(pMaster);
    CObject* pClasses = doc.FindZostava(0);
    // Takes the report out and puts the same object back at the tail, so the document's list now
    // ends with kinds 16 and 0.
    doc.m_Zostavy.RemoveAt(doc.m_Zostavy.Find(pClasses));
    doc.m_Zostavy.AddTail(pClasses);
    const std::vector<int> other = kinds(false);
    for (int nHidden : {2, 16, 17, 24, 26, 27, 28})
        EXPECT_EQ(std::count(other.begin(), other.end(), nHidden), 0) << nHidden;
    // Kind 16 is left out here, so kind 0 comes last: this list follows the document's order.
    EXPECT_EQ(other.back(), 0);
    const std::vector<int> slovak = kinds(true);
    ASSERT_GE(slovak.size(), 2U);
    // Kind 0 leads although it is last in the document, so with the flag set the order is not the
    // document's.
    EXPECT_EQ(slovak[0], 0);
    EXPECT_EQ(slovak[1], 22);
    // The report put in front must not be listed a second time at its place in the document.
    EXPECT_EQ(std::count(slovak.begin(), slovak.end(), 0), 1);
    EXPECT_EQ(std::count(slovak.begin(), slovak.end(), 24), 0);
    // Kind 16 depends on the flag: listed here, left out above. Kind 24 is left out of both lists.
    EXPECT_EQ(std::count(slovak.begin(), slovak.end(), 16), 1);
}

TEST_F(PrintWindowTest, PrintFilterIsKeptAndOpensFromThePreviewAndTheRibbon) {
    const std::filesystem::path school = m_root / "school.pux";
    std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", school);
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    QMainWindow* pWindow = PrintTestMainWindow();
    ASSERT_NE(pWindow, nullptr);
    CPuxDoc* pDoc = app.OpenDocumentFile(school.string());
    ASSERT_NE(pDoc, nullptr);
    QCoreApplication::processEvents();
    const int nClasses = pDoc->m_pRok->m_lstTriedy.GetCount();

    // The filter dialog, wherever it opens: its texts noted, then "all" and OK (or Cancel).
    bool bAllAndOk = true;
    // Counts the times the handler below meets the dialog; each time it also closes it, so the
    // number stands for dialogs opened.
    int nFilterDialogs = 0;
    QString classesCount;
    QTimer filterWatch;
    filterWatch.setInterval(50);
    // This timer runs through the whole test beside the one for the preview. Each knows its own
    // dialog, this one by object name and the other by its child widgets, so they can work while
    // the filter dialog lies over the preview.
    QObject::connect(&filterWatch, &QTimer::timeout, [&] {
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal || pModal->objectName() != QStringLiteral("dialog713") || !pModal->isVisible()) return;
        ++nFilterDialogs;
        // Read before the button for "all" is clicked, so the text still tells the filter that was
        // kept from the first preview.
        if (auto* pCount = pModal->findChild<QLabel*>(QStringLiteral("ctl2021"))) classesCount = pCount->text();
        auto* pDialog = qobject_cast<QDialog*>(pModal);
        if (bAllAndOk) {
            pModal->grab().save(QString::fromStdString((PrintTestArtifacts() / "print_filter_dialog.png").string()));
            if (auto* pAll = pModal->findChild<QAbstractButton*>(QStringLiteral("ctl1544"))) pAll->click();
            if (auto* pOk = pModal->findChild<QAbstractButton*>(QStringLiteral("ctl1"))) pOk->click();
        } else if (pDialog) {
            pDialog->reject();
        }
    });
    filterWatch.start();

    // First preview: the first class is left out of the filter.
    bool bFirst = false;
    QTimer watch;
    watch.setInterval(50);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* pModal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!pModal || bFirst || !pModal->findChild<QPrintPreviewWidget*>(QStringLiteral("printPreview"))) return;
        bFirst = true;
        if (auto* pFilter = pModal->findChild<QListWidget*>(QStringLiteral("printFilter")))
            pFilter->item(0)->setCheckState(Qt::Unchecked);
        // Lets the change to the filter take effect before the preview is closed.
        QCoreApplication::processEvents();
        pModal->reject();
    });
    watch.start();
    app.RunFrameCommand(57609);
    watch.stop();
    ASSERT_TRUE(bFirst);
    // The preview was rejected, yet the document holds the changed filter: rejecting closes the
    // window and does not undo the ticks.
    EXPECT_FALSE(pDoc->GetPrintFilter().m_classes.m_bAll);
    EXPECT_EQ(static_cast<int>(pDoc->GetPrintFilter().m_classes.GetObjects().size()), nClasses - 1);

    // Second preview: the filter is kept; its dialog makes every class print again.
    bool bSecond = false;
    bool bKeptUnticked = false;
    int nPagesKept = -1;
    int nPagesAll = -1;
    bool bTickedAgain = false;
    QTimer watch2;
    watch2.setInterval(50);
    QObject::connect(&watch2, &QTimer::timeout, [&] {
        auto* pModal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!pModal || bSecond) return;
        auto* pView = pModal->findChild<QPrintPreviewWidget*>(QStringLiteral("printPreview"));
        auto* pFilter = pModal->findChild<QListWidget*>(QStringLiteral("printFilter"));
        auto* pAction = pModal->findChild<QAction*>(QStringLiteral("printFilterDialog"));
        if (!pView || !pFilter || !pAction) return;
        bSecond = true;
        pView->updatePreview();
        // Counted before the dialog opens, so it shows the filter as the first preview left it.
        nPagesKept = pView->pageCount();
        bKeptUnticked = pFilter->item(0)->checkState() == Qt::Unchecked;
        // Opens the filter dialog over the preview, and filterWatch presses its buttons. That
        // timer must be running, or the dialog would stay open.
        pAction->trigger();
        QCoreApplication::processEvents();
        pView->updatePreview();
        nPagesAll = pView->pageCount();
        bTickedAgain = pFilter->item(0)->checkState() == Qt::Checked;
        pModal->reject();
    });
    watch2.start();
    app.RunFrameCommand(57609);
    watch2.stop();
    ASSERT_TRUE(bSecond);
    EXPECT_TRUE(bKeptUnticked);
    EXPECT_EQ(nPagesKept, nClasses - 1);
    EXPECT_EQ(nFilterDialogs, 1);
    // The number is looked for anywhere in the text, so the wording around it is free to change.
    EXPECT_TRUE(classesCount.contains(QString::number(nClasses - 1))) << classesCount.toStdString();
    EXPECT_EQ(nPagesAll, nClasses);
    EXPECT_TRUE(bTickedAgain);
    EXPECT_TRUE(pDoc->GetPrintFilter().IsAll());

    // The print tab's Filter button opens the same dialog; Cancel keeps the filter.
    ASSERT_TRUE(app.GetMainFrame()->IsPrintTabShown());
    // The handler reads this flag by reference, so from here on it rejects the dialog instead of
    // accepting it.
    bAllAndOk = false;
    app.RunFrameCommand(42721);
    EXPECT_EQ(nFilterDialogs, 2);
    EXPECT_TRUE(pDoc->GetPrintFilter().IsAll());
    filterWatch.stop();
    EXPECT_FALSE(pDoc->IsModified());
    app.ExitInstance();
}

TEST_F(PrintWindowTest, PrintFilterDayLeavesTheOtherDaysOutOfTheAttendanceSheets) {
    const std::filesystem::path school = m_root / "school.pux";
    std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", school);
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    CPuxDoc* pDoc = app.OpenDocumentFile(school.string());
    ASSERT_NE(pDoc, nullptr);
    QCoreApplication::processEvents();
    CTlacZostava* pAttendance = pDoc->FindZostava(26);
    ASSERT_NE(pAttendance, nullptr);
    // Makes this report the current one, so that the preview opened below prints it.
    pDoc->SetCurrentZostava(26);
    const CRok& rok = *pDoc->m_pRok;
    const int nAcross = pAttendance->m_nPagesAcross * pAttendance->m_nPagesDown;
    const int nClasses = rok.m_lstTriedy.GetCount();
    // Rounds up, as a partly filled sheet still counts. With two pages to a sheet, 5 days and 3
    // classes make 15 pages and (15 + 1) / 2 = 8 sheets; one day makes 3 pages and 2 sheets.
    const auto sheets = [nAcross](int nPages) { return (nPages + nAcross - 1) / nAcross; };

    // The filter dialog: the second day and OK.
    int nDayItems = -1;
    QTimer filterWatch;
    filterWatch.setInterval(50);
    QObject::connect(&filterWatch, &QTimer::timeout, [&] {
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal || pModal->objectName() != QStringLiteral("dialog713") || !pModal->isVisible()) return;
        auto* pDay = pModal->findChild<QComboBox*>(QStringLiteral("ctl1300"));
        if (!pDay) return;
        nDayItems = pDay->count();
        // The day is found by its name rather than its row, so the order in the combo box does not
        // matter. Index 1 is the second day, as the index counts from zero.
        const int nDay = pDay->findText(QString::fromStdString(rok.FindDenByIndex(1)->GetName()));
        pDay->setCurrentIndex(nDay);
        // Selecting by code does not emit activated, so it is emitted as a user's choice would do.
        emit pDay->activated(nDay);
        pModal->grab().save(QString::fromStdString((PrintTestArtifacts() / "print_filter_one_day.png").string()));
        if (auto* pOk = pModal->findChild<QAbstractButton*>(QStringLiteral("ctl1"))) pOk->click();
    });
    filterWatch.start();

    int nPagesAll = -1;
    int nPagesOneDay = -1;
    bool bSeen = false;
    QTimer watch;
    watch.setInterval(50);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* pModal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!pModal || bSeen) return;
        auto* pView = pModal->findChild<QPrintPreviewWidget*>(QStringLiteral("printPreview"));
        auto* pAction = pModal->findChild<QAction*>(QStringLiteral("printFilterDialog"));
        if (!pView || !pAction) return;
        bSeen = true;
        pView->updatePreview();
        // Taken before the dialog narrows the filter, as the number to compare the single day
        // with.
        nPagesAll = pView->pageCount();
        pAction->trigger();
        QCoreApplication::processEvents();
        pView->updatePreview();
        nPagesOneDay = pView->pageCount();
        pModal->resize(1024, 768);
        pModal->grab().save(QString::fromStdString((PrintTestArtifacts() / "print_preview_one_day.png").string()));
        pModal->reject();
    });
    watch.start();
    app.RunFrameCommand(57609);
    watch.stop();
    filterWatch.stop();
    ASSERT_TRUE(bSeen);
    // The combo box is compared with the length of m_lstDni, while the page count below uses
    // GetDenCount(); the two are separate figures here.
    EXPECT_EQ(nDayItems, rok.m_lstDni.GetCount());
    // A sheet holds two pages; a page a day and class.
    EXPECT_EQ(nPagesAll, sheets(rok.GetDenCount() * nClasses));
    EXPECT_EQ(nPagesOneDay, sheets(nClasses));
    // Compares pointers: the filter refers to the school's own day object, not to a copy of it.
    EXPECT_EQ(pDoc->GetPrintFilter().m_pDay, rok.FindDenByIndex(1));
    app.ExitInstance();
}
