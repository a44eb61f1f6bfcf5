// Editing a printout in the print preview of the main window: the colours command of the
// preview's tool bar, a double click on the header cells of the printed grid (period and day
// headers) and dragging a line of the grid. Pictures of the dialogs are kept for a look.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPrintPreviewWidget>
#include <QRadioButton>
#include <QRubberBand>
#include <QTimer>

#include <cstdlib>
#include <filesystem>

#include "AppGuiTest.h"
#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "document/CPuxDoc.h"
#include "gui/GuiTestUtil.h"
#include "model/CRok.h"
#include "platform/FileUtil.h"
#include "printing/CFilter.h"
#include "printing/CPrintGridParts.h"
#include "printing/CPrintKartyManag.h"
#include "printing/dlg/CPrintHeaderDlg.h"
#include "printing/dlg/CPrintMriezkaDlg.h"
#include "printing/dlg/CTlacColorsDlg.h"
#include "printing/dlg/CTlacZostavaCellDlg.h"
#include "printing/render/CTlacZostava.h"
#include "printing/render/CTlacZostavaParts.h"
#include "records/CDozor.h"
#include "records/CUcitel.h"
#include "ui/CFontComboDlg.h"

namespace {

// Both timers and modal dialogs shape the tests of this fixture. Each test opens a copy of the
// demo document and starts the preview with a frame command, which does not return while the
// preview is open. All work on the preview therefore runs in the slot of a timer, and the checks
// after the command read the flags and the document that the slot left behind.
class PrintPreviewEditWindowTest : public CAppGuiTest {
protected:
    PrintPreviewEditWindowTest() : CAppGuiTest("pux-preview-edit-gui-") {}
};

// The name decides what happens. "dialog-print-colours.png" is saved and its widget's texts are
// checked, while "print-preview-line-dragged.png" is only saved. A picture of a further dialog
// needs the "dialog-" prefix to have its texts checked.
void PreviewEditShot(QWidget* p, const std::string& name) {
    p->grab().save(QString::fromStdString((gui_test::ArtifactDir() / name).string()));
    // A dialog's texts read as the other dialogs' (colons, captions, capitals, no text ids).
    if (name.rfind("dialog-", 0) == 0) {
        EXPECT_EQ(gui_test::TextFaults(p), std::vector<std::string>()) << name;
    }
}

/// The view point of a fraction of the preview's first page.
bool PreviewEditPagePoint(QGraphicsView* pView, double fx, double fy, QPoint& at) {
    QGraphicsItem* pFirst = nullptr;
    // Pages are the items without a parent, and the first page is the one with the smallest y.
    // Positions are compared because items() follows the stacking order, not the order of the
    // pages.
    for (QGraphicsItem* p : pView->scene()->items())
        if (!p->parentItem() && (!pFirst || p->pos().y() < pFirst->pos().y())) pFirst = p;
    if (!pFirst) return false;
    const QRectF b = pFirst->boundingRect();
    // One unit is left free at each edge, so that fractions 0 and 1 still fall inside the item.
    // With a width of 602, fx 0 gives left + 1, fx 0.5 gives left + 301 and fx 1 gives left + 601.
    const QPointF scene =
        pFirst->mapToScene(QPointF(b.left() + 1 + fx * (b.width() - 2), b.top() + 1 + fy * (b.height() - 2)));
    at = pView->mapFromScene(scene);
    // A point scrolled out of sight gives false although the output is already set, so callers
    // must go by the result.
    return pView->viewport()->rect().contains(at);
}

void PreviewEditMouse(QGraphicsView* pView, QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons) {
    // A move carries no button of its own, as Qt expects; what is held down is told by the
    // separate set of buttons. The global position is derived from the viewport, so both positions
    // agree.
    QMouseEvent event(type, QPointF(at), pView->viewport()->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    // The event goes to the viewport because a graphics view gets its mouse input there. Sending
    // is synchronous: if the handler runs a modal dialog, this call returns only after that dialog
    // has closed.
    QCoreApplication::sendEvent(pView->viewport(), &event);
}

}  // namespace

TEST_F(PrintPreviewEditWindowTest, ColoursHeaderCellsAndDraggedLines) {
    const std::filesystem::path school = m_root / "school.pux";
    // The test changes a copy, so the demo document stays as it is for other tests. copy_file
    // throws if the target exists, so the folder must not hold a school.pux yet.
    std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", school);
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    CPuxDoc* pDoc = app.OpenDocumentFile(school.string());
    ASSERT_NE(pDoc, nullptr);
    QCoreApplication::processEvents();
    CTlacZostava* pReport = pDoc->FindZostava(0);
    ASSERT_NE(pReport, nullptr);
    pDoc->m_pCurrentZostava = pReport;
    // The report is made current and is also left as the only selected one; the flags of all
    // others are cleared.
    for (CObject* p : pDoc->m_Zostavy) static_cast<CTlacZostava*>(p)->m_bSelected = p == pReport;
    // Sizes from before the drag. The last check needs only one of them to have grown, because the
    // first line found may border the header column or a cell column.
    const int nHeaderWidth = pReport->m_nHeaderWidth, nCellWidth = pReport->m_nCellWidth;

    bool bPreview = false, bColours = false, bPeriod = false, bDay = false, bDragged = false, bRubberBand = false;
    QTimer watch;
    watch.setInterval(50);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* pModal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // The flag makes the steps run once: later timeouts leave here. Until then, a timeout
        // without the preview as the active modal dialog just waits for the next one.
        if (!pModal || bPreview) return;
        auto* pView = pModal->findChild<QPrintPreviewWidget*>(QStringLiteral("printPreview"));
        if (!pView) return;
        bPreview = true;
        pModal->resize(1024, 768);
        // The whole page is fitted into the resized view, so that fractions of the page map to
        // points inside the viewport. Events are processed afterwards so that layout and pages are
        // settled before points are computed.
        pView->fitInView();
        pView->updatePreview();
        QCoreApplication::processEvents();
        // The colours of the printout: looked at and cancelled.
        gui_test::WhenModalShown(
            [&](QWidget* pColours) {
                bColours = gui_test::Ctl<QAbstractButton>(pColours, IDC_COLOURS_LINE) != nullptr;
                PreviewEditShot(pColours, "dialog-print-colours.png");
                gui_test::Ctl<QAbstractButton>(pColours, IDCANCEL)->click();
            },
            10000, pModal);
        // The handler for the colours dialog is registered before the action is triggered, since a
        // trigger that runs a modal dialog does not return until something closes it.
        for (QAction* pAction : pModal->findChildren<QAction*>())
            if (pAction->objectName() == QStringLiteral("printColours")) pAction->trigger();
        QCoreApplication::processEvents();

        auto* pGraphics = pView->findChild<QGraphicsView*>();
        ASSERT_NE(pGraphics, nullptr);
        // Double clicks along the header row and the header column: every dialog that opens is
        // looked at and closed.
        QTimer closer;
        // A second timer is needed because the slot of the first is still running here, and Qt
        // does not fire a timer again inside its own slot. This one fires in the event loops of
        // the dialogs that the double clicks open.
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            QWidget* pOpen = QApplication::activeModalWidget();
            // The preview is itself modal and is the active one whenever no other dialog is open,
            // so it must be left out or it would be closed here.
            if (!pOpen || pOpen == pModal || !pOpen->isVisible()) return;
            // Each dialog is recognised by a control it contains, not by its title. The flags
            // ensure one picture per kind; further dialogs are only closed.
            if (gui_test::Ctl<QAbstractButton>(pOpen, IDC_GRID_PERIOD_FONT) && !bPeriod) {
                bPeriod = true;
                PreviewEditShot(pOpen, "dialog-grid-period-header.png");
            } else if (gui_test::Ctl<QRadioButton>(pOpen, IDC_GRID_NAME_MODE1) && !bDay) {
                bDay = true;
                PreviewEditShot(pOpen, "dialog-grid-day-header.png");
            }
            pOpen->close();
        });
        closer.start();
        const auto doubleClick = [&](double fx, double fy) {
            QPoint at;
            if (PreviewEditPagePoint(pGraphics, fx, fy, at)) {
                PreviewEditMouse(pGraphics, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
                QCoreApplication::processEvents();
            }
        };
        // Where the headers lie depends on the layout, so the page is searched: from 12 % down in
        // steps of 2 %, and across each row in steps of 10 %. The closing timer sets the flag
        // while a double click is being handled, which ends both loops.
        for (double fy = 0.12; fy < 0.4 && !bPeriod; fy += 0.02)
            for (double fx = 0.2; fx < 0.9 && !bPeriod; fx += 0.1) doubleClick(fx, fy);
        // The day headers are sought in the left fifth of the page, going down each narrow strip
        // before moving 2 % to the right.
        for (double fx = 0.02; fx < 0.2 && !bDay; fx += 0.02)
            for (double fy = 0.3; fy < 0.9 && !bDay; fy += 0.1) doubleClick(fx, fy);
        closer.stop();

        // A line of the grid: the cursor shows it can be moved; a drag of 30 pixels resizes.
        for (double fx = 0.02; fx < 0.6 && !bDragged; fx += 0.002) {
            QPoint at;
            // The search moves in steps of 0.002 of the page width, about one pixel on a page 500
            // pixels wide, so a thin line is not jumped over. At 60 % of the height it crosses the
            // vertical lines.
            if (!PreviewEditPagePoint(pGraphics, fx, 0.6, at)) continue;
            // A move without a button makes the preview set its cursor for this point; the cursor
            // shape then tells whether a line can be gripped here.
            PreviewEditMouse(pGraphics, QEvent::MouseMove, at, Qt::NoButton);
            if (pGraphics->viewport()->cursor().shape() != Qt::SizeAllCursor) continue;
            PreviewEditMouse(pGraphics, QEvent::MouseButtonPress, at, Qt::LeftButton);
            PreviewEditMouse(pGraphics, QEvent::MouseMove, at + QPoint(30, 0), Qt::LeftButton);
            // While dragging, the line is drawn where the mouse has taken it.
            for (QRubberBand* pBand : pGraphics->viewport()->findChildren<QRubberBand*>()) {
                const QRect band = pBand->geometry();
                // A vertical line follows the mouse sideways; a horizontal one stays.
                const bool bVertical = band.height() > band.width();
                // For a press at x = 200 the line should be near 230, so a band centre from 222 to
                // 238 passes. A horizontal band only has to be visible.
                if (pBand->isVisible() && (!bVertical || std::abs(band.center().x() - (at.x() + 30)) <= 8))
                    bRubberBand = true;
                else
                    ADD_FAILURE() << "line at " << band.x() << "," << band.y() << " " << band.width() << "x"
                                  << band.height() << " for a drag to " << at.x() + 30 << "," << at.y();
            }
            PreviewEditShot(pModal, "print-preview-line-dragging.png");
            // The button being released no longer counts as held, so the set is empty.
            PreviewEditMouse(pGraphics, QEvent::MouseButtonRelease, at + QPoint(30, 0), Qt::NoButton);
            // Checked before events are processed, so the release itself must have hidden the
            // bands.
            for (QRubberBand* pBand : pGraphics->viewport()->findChildren<QRubberBand*>())
                EXPECT_FALSE(pBand->isVisible());
            QCoreApplication::processEvents();
            bDragged = true;
        }
        PreviewEditShot(pModal, "print-preview-line-dragged.png");
        // Ends the modal loop of the preview, which lets the frame command return to the test.
        pModal->reject();
    });
    watch.start();
    app.RunFrameCommand(57609);
    watch.stop();
    EXPECT_TRUE(bPreview);
    EXPECT_TRUE(bColours);
    EXPECT_TRUE(bPeriod) << "no period header cell was hit";
    EXPECT_TRUE(bDay) << "no day header cell was hit";
    EXPECT_TRUE(bDragged) << "no draggable line was found";
    EXPECT_TRUE(bRubberBand) << "no line was drawn while dragging";
    // The vertical line dragged to the right widened the header column or the columns.
    EXPECT_TRUE(pReport->m_nHeaderWidth > nHeaderWidth || pReport->m_nCellWidth > nCellWidth);
    app.ExitInstance();
}

// A double click on a printed supervision duty of a teacher's timetable opens the report's
// supervision cell; what it shows is stored in the document's report.
TEST_F(PrintPreviewEditWindowTest, ADoubleClickOnADutyEditsTheSupervisionCell) {
    const std::filesystem::path school = m_root / "school.pux";
    std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", school);
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    CPuxDoc* pDoc = app.OpenDocumentFile(school.string());
    ASSERT_NE(pDoc, nullptr);
    QCoreApplication::processEvents();
    CTlacZostava* pReport = pDoc->FindZostava(1);  // the teachers' timetables
    ASSERT_NE(pReport, nullptr);
    pDoc->m_pCurrentZostava = pReport;
    for (CObject* p : pDoc->m_Zostavy) static_cast<CTlacZostava*>(p)->m_bSelected = p == pReport;
    // Only a teacher with duties prints.
    const CUcitel* pTeacher = nullptr;
    // The loop does not stop at the first match, so the teacher of the last duty that has one is
    // used.
    for (CDozor* pDozor : pDoc->m_pRok->m_lstDozory)
        if (pDozor->m_pUcitel) pTeacher = pDozor->m_pUcitel;
    ASSERT_NE(pTeacher, nullptr);
    pDoc->GetPrintFilter().m_teachers.SetObjects({pTeacher});

    bool bPreview = false, bCell = false;
    QTimer watch;
    watch.setInterval(50);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* pModal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!pModal || bPreview) return;
        auto* pView = pModal->findChild<QPrintPreviewWidget*>(QStringLiteral("printPreview"));
        if (!pView) return;
        bPreview = true;
        pModal->resize(1024, 768);
        pView->fitInView();
        pView->updatePreview();
        QCoreApplication::processEvents();
        auto* pGraphics = pView->findChild<QGraphicsView*>();
        ASSERT_NE(pGraphics, nullptr);
        // Every dialog a double click opens is closed; the supervision cell's takes the teacher.
        QTimer closer;
        closer.setInterval(1);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            QWidget* pOpen = QApplication::activeModalWidget();
            if (!pOpen || pOpen == pModal || !pOpen->isVisible()) return;
            if (auto* pContent = gui_test::Ctl<QComboBox>(pOpen, IDC_REPORT_CELL_CONTENT); pContent && !bCell) {
                bCell = true;
                pContent->setCurrentIndex(0);  // the teacher
                // Setting the index from code does not emit activated, which Qt keeps for a choice
                // by the user, so the signal is sent by hand.
                emit pContent->activated(0);
                QCoreApplication::processEvents();
                PreviewEditShot(pOpen, "dialog-supervision-cell-from-a-duty.png");
                gui_test::Ctl<QAbstractButton>(pOpen, IDOK)->click();
                // Leaves before the close() below, which is meant for dialogs that are not wanted.
                return;
            }
            pOpen->close();
        });
        closer.start();
        // Duties can be small on the page, so the steps across are 1 %: about 15 rows of 85
        // points. The short interval of the closing timer keeps dialogs opened on the way from
        // holding this up.
        for (double fy = 0.22; fy < 0.95 && !bCell; fy += 0.05)
            for (double fx = 0.1; fx < 0.95 && !bCell; fx += 0.01) {
                QPoint at;
                if (!PreviewEditPagePoint(pGraphics, fx, fy, at)) continue;
                PreviewEditMouse(pGraphics, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
                QCoreApplication::processEvents();
            }
        closer.stop();
        QCoreApplication::processEvents();
        PreviewEditShot(pModal, "print-preview-teacher-duties.png");
        pModal->reject();
    });
    watch.start();
    app.RunFrameCommand(57609);
    watch.stop();
    EXPECT_TRUE(bPreview);
    ASSERT_TRUE(bCell) << "no duty was hit";
    // Both the cell and its first item must exist before the item is read, so these checks stop
    // the test instead of only reporting.
    ASSERT_NE(pReport->m_pCellDozor, nullptr);
    ASSERT_GT(pReport->m_pCellDozor->m_Items.GetCount(), 0);
    // The entry at index 0 of the list is stored as 2: the position in the list is not the stored
    // value.
    EXPECT_EQ(static_cast<CTlacZostavaCellItem*>(pReport->m_pCellDozor->m_Items.GetAt(0))->m_nContent, 2);
    EXPECT_TRUE(pDoc->IsModified());
    // The copy is not to be kept, so it is marked unmodified before the application exits.
    pDoc->SetModifiedFlag(false);
    app.ExitInstance();
}

TEST_F(PrintPreviewEditWindowTest, ADoubleClickOnThePageTitleSetsItsFontAndTheNote) {
    const std::filesystem::path school = m_root / "school.pux";
    std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", school);
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    CPuxDoc* pDoc = app.OpenDocumentFile(school.string());
    ASSERT_NE(pDoc, nullptr);
    QCoreApplication::processEvents();
    CTlacZostava* pReport = pDoc->FindZostava(1);  // the teachers' timetables
    ASSERT_NE(pReport, nullptr);
    pDoc->m_pCurrentZostava = pReport;
    for (CObject* p : pDoc->m_Zostavy) static_cast<CTlacZostava*>(p)->m_bSelected = p == pReport;
    CUcitel* pTeacher = pDoc->m_pRok->m_lstUcitelia.GetAt(0);
    pDoc->GetPrintFilter().m_teachers.SetObjects({pTeacher});
    // Set before the preview opens, as the last check expects the page title to begin with the
    // teacher's note.
    pReport->m_bPageHeaderPrefix = true;

    bool bPreview = false, bHeader = false, bFont = false;
    QTimer watch;
    watch.setInterval(50);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* pModal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!pModal || bPreview) return;
        auto* pView = pModal->findChild<QPrintPreviewWidget*>(QStringLiteral("printPreview"));
        if (!pView) return;
        bPreview = true;
        pModal->resize(1024, 768);
        pView->fitInView();
        pView->updatePreview();
        QCoreApplication::processEvents();
        auto* pGraphics = pView->findChild<QGraphicsView*>();
        ASSERT_NE(pGraphics, nullptr);
        // The header dialog: the title's font (7 % of the page), the note, OK.
        QTimer closer;
        closer.setInterval(1);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            QWidget* pOpen = QApplication::activeModalWidget();
            if (!pOpen || pOpen == pModal || !pOpen->isVisible()) return;
            // The font dialog opens on top of the header dialog and is then the active modal
            // widget, so this branch runs while the header dialog is still open.
            if (pOpen->objectName() == QStringLiteral("dialog734")) {
                bFont = true;
                gui_test::TypeText(pOpen, IDC_FONT_COMBO_PERCENT, QStringLiteral("7"), true);
                QCoreApplication::processEvents();
                gui_test::Ctl<QAbstractButton>(pOpen, IDOK)->click();
                return;
            }
            if (pOpen->objectName() == QStringLiteral("dialog471")) {
                // The header dialog stays open after its texts are typed, and this timer keeps
                // firing. Without this exit a later timeout would type again.
                if (bHeader) return;
                bHeader = true;
                gui_test::TypeText(pOpen, IDC_HEADER_NOTE, QStringLiteral("Head of year"), true);
                PreviewEditShot(pOpen, "dialog-page-header.png");
                // The font dialog runs from a slot of its own, so that this watch sees it.
                QTimer::singleShot(0, pOpen, [pOpen] {
                    // The click on the font button comes back once the font dialog has been
                    // accepted by the timer; only then is the header dialog confirmed.
                    gui_test::Ctl<QAbstractButton>(pOpen, IDC_HEADER_TITLE_FONT)->click();
                    QCoreApplication::processEvents();
                    gui_test::Ctl<QAbstractButton>(pOpen, IDOK)->click();
                });
                return;
            }
            pOpen->close();
        });
        closer.start();
        for (double fy = 0.02; fy < 0.1 && !bHeader; fy += 0.01)
            for (double fx = 0.3; fx < 0.7 && !bHeader; fx += 0.05) {
                QPoint at;
                if (!PreviewEditPagePoint(pGraphics, fx, fy, at)) continue;
                PreviewEditMouse(pGraphics, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
                QCoreApplication::processEvents();
            }
        closer.stop();
        // The pages are drawn again so that the picture shows the title with its new font and
        // note.
        pView->updatePreview();
        QCoreApplication::processEvents();
        PreviewEditShot(pModal, "print-preview-page-title.png");
        pModal->reject();
    });
    watch.start();
    app.RunFrameCommand(57609);
    watch.stop();
    EXPECT_TRUE(bPreview);
    ASSERT_TRUE(bHeader) << "no page header was hit";
    EXPECT_TRUE(bFont);
    const CPrintFont& title = pDoc->GetCardPrintSettings()->m_aHeader[1].m_fontTitle;
    EXPECT_TRUE(title.m_LogFont.has_value());
    // The 7 typed as a percentage is stored as a fraction of the page, 0.07.
    EXPECT_DOUBLE_EQ(title.m_dRatio, 0.07);
    EXPECT_EQ(pTeacher->GetNoteText(), "Head of year");
    CFastObList group;
    group.Add(pTeacher);
    // Searching backwards from position 0 can match only at the start, so 0 means the title begins
    // with the note and a space.
    EXPECT_EQ(pReport->GetPageTitle(group).rfind("Head of year ", 0), 0U);
    pDoc->SetModifiedFlag(false);
    app.ExitInstance();
}
