// Print designs and card styles from the print preview of the main window: the design dialog
// from the preview's tool bar, a designed page with a frame and the school logo, and a double
// click on a card that edits its card style (refused without printed parts, then changed).
// Pictures of the dialogs and of the designed page are kept for a look.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFontMetrics>
#include <QFileDialog>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <utility>

#include "AppGuiTest.h"
#include "RecordListRows.h"
#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "core/StringUtil.h"
#include "document/CPuxDoc.h"
#include "gui/GuiTestUtil.h"
#include "model/CReportData.h"
#include "model/CRok.h"
#include "platform/FileChooser.h"
#include "platform/FileUtil.h"
#include "platform/Translate.h"
#include "platform/qt/CQtDC.h"
#include "platform/qt/QtDialogWindow.h"
#include "printing/CPrintKartaStyle.h"
#include "printing/CPrintTemplate.h"
#include "printing/dlg/CLegendaDlg.h"
#include "printing/dlg/CPrintKartaDlg.h"
#include "printing/dlg/CPrintTemplateDlg.h"
#include "printing/dlg/CPrintTemplateObjDlg.h"
#include "printing/dlg/CTlacZostavyDlg.h"
#include "printing/render/CTlacZostava.h"
#include "printing/render/ReportPrintJob.h"
#include "records/CTrieda.h"
#include "records/dlg/CRecordEditors.h"
#include "wizard/dlg/CWizardSheet.h"
#include "ui/CFontComboDlg.h"
#include "ui/CInputDlg.h"

namespace {

// Drives the application through its own commands and dialogs with simulated mouse and key events,
// then checks what reached the document and the design files on disk. The tests start CPuxApp on a
// copy of the demo document; the preview tests also write a design with WriteFramedDesign first. A
// command that opens a modal window returns when that window closes, so the actions on it are
// queued beforehand, as a timer or a WhenModalShown handler. The handlers record flags and texts
// in locals of the test, which are checked after the command has returned. Page positions are
// fractions that DesignTestPagePoint turns into view points, and they have to agree with the
// rectangles in WriteFramedDesign.
class PrintDesignWindowTest : public CAppGuiTest {
protected:
    PrintDesignWindowTest() : CAppGuiTest("pux-design-gui-") {}
};

// Takes the first QMainWindow among the application's top level widgets, so it finds something
// only after InitInstance has made the window. Without one it gives nullptr, which the callers
// assert against.
QMainWindow* DesignTestMainWindow() {
    for (QWidget* p : QApplication::topLevelWidgets())
        if (auto* pWindow = qobject_cast<QMainWindow*>(p)) return pWindow;
    return nullptr;
}

// Saves the widget as a picture in the artifact folder. The file name also decides about a check:
// a name that starts with "dialog-" has the widget's texts examined too, while names such as
// "print-preview-designed.png" or "print-design-mode-menu.png" give a picture alone. Choose the
// prefix with that in mind when a shot is added.
void DesignTestShot(QWidget* p, const std::string& name) {
    p->grab().save(QString::fromStdString((gui_test::ArtifactDir() / name).string()));
    // A dialog's texts read as the other dialogs' (colons, captions, capitals, no text ids).
    if (name.rfind("dialog-", 0) == 0) {
        EXPECT_EQ(gui_test::TextFaults(p), std::vector<std::string>()) << name;
    }
}

/// A design with the timetable area, a framed title of the record's name, the school logo, a
/// dashed frame with an ellipse, and a text of the school's name.
void WriteFramedDesign(const std::string& name) {
    CPrintTemplate design;
    design.m_strName = name;
    // Builds one object and hands its ownership to the design; the pointer that comes back stays
    // usable for further settings while the design lives. The order of the calls is the order in
    // m_objects, which the tests index: 0 timetable area, 1 title, 2 logo, 3 oval, 4 dashed frame,
    // 5 legend.
    auto add = [&design](int nTyp, CRect rect, const std::string& text) {
        auto p = std::make_unique<CPrintTemplateObj>();
        p->m_nTyp = nTyp;
        p->m_rect = rect;
        p->m_text = text;
        return design.AddObject(std::move(p));
    };
    // Rectangles are in millionths of the page, so this area runs from 3 % to 97 % across and from
    // 23 % to 82 % down. The tests click at fractions such as 0.3 and 0.1 that are chosen from
    // these numbers; moving an object here means moving those points too.
    add(0, CRect(30000, 230000, 970000, 820000), "");
    // The placeholder is stored by its text ids. The object's dialog shows it as {Class:Name}
    // instead, and the first test checks both forms.
    CPrintTemplateObj* pTitle = add(1, CRect(30000, 30000, 640000, 190000), "Timetable of {#1035:#1635}");
    pTitle->m_font.SetAppFont(0.06);
    pTitle->m_lineTop = pTitle->m_lineBottom = pTitle->m_lineLeft = pTitle->m_lineRight = 3;
    pTitle->m_lineColor = RGB(20, 60, 140);
    pTitle->m_fontColor = RGB(20, 60, 140);
    pTitle->m_bgColor = RGB(230, 238, 250);
    pTitle->m_align = 7;
    pTitle->m_Padding = CRect(3, 0, 0, 0);
    // The constant as the text makes this object print the school logo. The first test looks for
    // the logo's colour inside this rectangle.
    add(1, CRect(800000, 20000, 970000, 200000), kDesignSchoolLogo);
    // Spans 66 % to 78 % across and 4 % to 18 % down, so the point (0.72, 0.11) lies at its
    // centre. Its text serves as its mark: the last test proves the deletion by finding no object
    // with it.
    CPrintTemplateObj* pOval = add(1, CRect(660000, 40000, 780000, 180000), "2026/27");
    pOval->m_lineMiddle = 11;
    pOval->m_lineColor = RGB(200, 60, 40);
    pOval->m_font.SetAppFont(0.03);
    // This frame encloses both the timetable area and the legend. The legend is added after it and
    // so lies above it, which lets a double click at (0.5, 0.9) reach the legend. The frame starts
    // at 21.5 % down, leaving a free strip below the title that ends at 19 %.
    CPrintTemplateObj* pDashed = add(1, CRect(20000, 215000, 980000, 970000), "");
    pDashed->m_lineTop = pDashed->m_lineBottom = 5;
    pDashed->m_lineColor = RGB(120, 120, 120);
    // A legend of the subjects under the timetable, in two blocks.
    CPrintTemplateObj* pLegend = add(3, CRect(30000, 835000, 970000, 960000), "");
    pLegend->m_LegendaType = 0;
    pLegend->m_nColumns = 2;
    // The legend's columns and colours live in a report data object of its own, which has to exist
    // before the settings below are made.
    pLegend->m_pReportData = std::make_unique<CReportData>();
    pLegend->m_pReportData->m_nDrawBorders = 1;
    pLegend->m_pReportData->m_nDrawMainBorder = 2;
    pLegend->m_pReportData->m_ColorHeader = RGB(230, 238, 250);
    pLegend->m_pReportData->m_ColorEven = RGB(245, 245, 245);
    for (auto [nId, nWidth] : {std::pair{6, 4}, std::pair{2, 10}, std::pair{1, 30}})
        pLegend->m_pReportData->AddColumn(nId, nWidth);
    for (CPrintFont* pFont : {&pLegend->m_font, &pLegend->m_fontHeader}) pFont->SetAppFont(0.13);
    // A design lives in a folder of its own name, as def.xml. The name is joined directly to
    // strDesigns, which therefore has to end with a separator. An existing folder is no error
    // here.
    std::filesystem::create_directories(PrintDesignFolders().strDesigns + name);
    // ASSERT_TRUE leaves the function by a plain return, so this helper has to stay void. The
    // caller runs on after a failure here.
    ASSERT_TRUE(design.WritePrintDesignXml());
}

/// A school logo: a shield with the letters of the school.
void WriteSchoolLogo() {
    QImage logo(240, 240, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    // The fill is the exact colour that the first test searches for on the drawn page; change both
    // together. The transparent ground leaves the corners around the disc uncoloured.
    painter.setBrush(QColor(20, 60, 140));
    painter.setPen(QPen(QColor(240, 190, 40), 10));
    painter.drawEllipse(15, 15, 210, 210);
    painter.setPen(QColor(255, 255, 255));
    QFont font = painter.font();
    font.setPixelSize(90);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 240, 240), Qt::AlignCenter, QStringLiteral("NS"));
    // Painting is ended before the image is saved, so the file holds the finished picture.
    painter.end();
    // The logo goes to the folder "general" beside the folders of the designs, not into one
    // design's folder. The last test picks the same file again as a picture for an object.
    const std::filesystem::path folder = std::filesystem::path(PrintDesignFolders().strDesigns) / "general";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(logo.save(QString::fromStdString((folder / "SchoolLogo.png").string())));
}

/// The view point of a fraction of the preview's first page.
bool DesignTestPagePoint(QGraphicsView* pView, double fx, double fy, QPoint& at) {
    // Looks the page up afresh on each call, because the preview can rebuild its scene when it is
    // updated. Pages are the items without a parent, and the first page is the one with the
    // smallest y. An empty scene gives false.
    QGraphicsItem* pFirst = nullptr;
    for (QGraphicsItem* p : pView->scene()->items())
        if (!p->parentItem() && (!pFirst || p->pos().y() < pFirst->pos().y())) pFirst = p;
    if (!pFirst) return false;
    const QRectF b = pFirst->boundingRect();
    // The fraction is laid over the page less one unit at each edge, so that 0 and 1 still fall on
    // the page. With a width of 102 and fx 0.3 the point is 1 + 0.3 * 100 = 31 units from the left
    // edge.
    const QPointF scene =
        pFirst->mapToScene(QPointF(b.left() + 1 + fx * (b.width() - 2), b.top() + 1 + fy * (b.height() - 2)));
    // Rounds to whole view pixels, which is why the checks of dragged rectangles allow a
    // tolerance. The point is written even when it lies outside the viewport; then the result is
    // false, and the callers call fitInView first to have the whole page in view.
    at = pView->mapFromScene(scene);
    return pView->viewport()->rect().contains(at);
}

}  // namespace

TEST_F(PrintDesignWindowTest, DesignedPagesAndCardStylesFromThePreview) {
    const std::filesystem::path school = m_root / "school.pux";
    // The test edits and modifies the document, so it works on a copy under m_root and the demo
    // keeps its content. The user and temp folders given to the application lie under m_root as
    // well.
    std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", school);
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    QMainWindow* pWindow = DesignTestMainWindow();
    ASSERT_NE(pWindow, nullptr);
    pWindow->resize(1024, 768);
    CPuxDoc* pDoc = app.OpenDocumentFile(school.string());
    ASSERT_NE(pDoc, nullptr);
    // Lets the events queued by opening the document run before the test builds on its state.
    QCoreApplication::processEvents();
    // With an empty folder the design and the logo would be written relative to the working
    // directory, so the test stops here. The folders are asked for after InitInstance, which has
    // set up the application by then.
    ASSERT_FALSE(PrintDesignFolders().strDesigns.empty());
    WriteFramedDesign("Framed");
    WriteSchoolLogo();
    CRok& rok = *pDoc->m_pRok;
    // With a single class, applying the design to this class and to all classes would be the same
    // thing, and the scope question would prove nothing.
    ASSERT_GT(rok.m_lstTriedy.GetCount(), 1);
    CTrieda* pFirst = *rok.m_lstTriedy.begin();
    CTlacZostava* pClassReport = pDoc->FindZostava(0);
    ASSERT_NE(pClassReport, nullptr);
    pDoc->m_pCurrentZostava = pClassReport;
    // Assigns the result of the comparison: true for the class report, false for the other
    // reports. With one report selected, the first page of the preview is that of the first class,
    // which the checks on pFirst rely on.
    for (CObject* p : pDoc->m_Zostavy) static_cast<CTlacZostava*>(p)->m_bSelected = p == pClassReport;

    // The preview: its design command applies "Framed" to the first class; a double click on a
    // card edits the card's style.
    bool bSettings = false, bHeader = false, bExtra = false, bPlacement = false, bObject = false;
    std::string objectText;
    bool bPreview = false, bDesigns = false, bScope = false, bCardDialog = false, bRefused = false, bCardFont = false;
    std::string applyCaption, refusal;
    QTimer watch;
    // The preview command does not return while the preview is open, so the work on it has to come
    // from its event loop. The timer looks every 50 ms for the modal preview and then runs the
    // whole scenario in one tick.
    watch.setInterval(50);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* pModal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Ticks come before the preview is up and after the scenario has begun; both end here or
        // at the check for the preview widget. bPreview is set before anything else runs events,
        // so the scenario takes place once.
        if (!pModal || bPreview) return;
        auto* pView = pModal->findChild<QPrintPreviewWidget*>(QStringLiteral("printPreview"));
        if (!pView) return;
        bPreview = true;
        pModal->resize(1024, 768);
        pView->updatePreview();
        QCoreApplication::processEvents();
        // Print designs: pick "Framed", apply it to this class only, close.
        gui_test::WhenModalShown([&](QWidget* pDesigns) {
            bDesigns = true;
            auto* pList = gui_test::Ctl<QComboBox>(pDesigns, IDC_DESIGNS_LIST);
            ASSERT_NE(pList, nullptr);
            const int nFramed = pList->findText(QStringLiteral("Framed"));
            // A call of setCurrentIndex does not emit activated, the signal Qt reserves for a
            // choice by the user, hence the separate emit. If the name were not in the list,
            // findText would give -1 and the selection would be cleared.
            pList->setCurrentIndex(nFramed);
            emit pList->activated(nFramed);  // as the user's choice does
            QCoreApplication::processEvents();
            auto* pApply = gui_test::Ctl<QAbstractButton>(pDesigns, IDC_DESIGNS_APPLY);
            // The caption is read while the dialog lives and after the choice, because it names
            // both the chosen design and the class, for example "Apply design Framed to" and the
            // name of the class.
            applyCaption = pApply->text().toStdString();
            DesignTestShot(pDesigns, "dialog-print-designs.png");
            // Apply asks for the scope in a further modal dialog, so its answer is queued before
            // the click. The nested calls hand over the dialog that is already open. OK accepts
            // the scope that the dialog offers at first.
            gui_test::WhenModalShown(
                [&](QWidget* pScope) {
                    bScope = true;
                    gui_test::Ctl<QAbstractButton>(pScope, IDOK)->click();
                },
                10000, pDesigns);
            pApply->click();
            gui_test::Ctl<QAbstractButton>(pDesigns, IDOK)->click();
        });
        // Actions are found by their object name, not by their text, so neither the language nor a
        // changed caption matters. A name that matches nothing triggers nothing, and the flag of
        // the dialog stays false.
        for (QAction* pAction : pModal->findChildren<QAction*>())
            if (pAction->objectName() == QStringLiteral("printDesigns")) pAction->trigger();
        QCoreApplication::processEvents();
        // Print settings: looked at and cancelled.
        gui_test::WhenModalShown([&](QWidget* pSettings) {
            bSettings = true;
            DesignTestShot(pSettings, "dialog-print-settings.png");
            gui_test::Ctl<QAbstractButton>(pSettings, IDCANCEL)->click();
        });
        for (QAction* pAction : pModal->findChildren<QAction*>())
            if (pAction->objectName() == QStringLiteral("printSettings")) pAction->trigger();
        QCoreApplication::processEvents();
        // Extra rows and columns of the current printout: looked at and cancelled.
        gui_test::WhenModalShown([&](QWidget* pExtra) {
            bExtra = true;
            DesignTestShot(pExtra, "dialog-extra-rows-columns.png");
            gui_test::Ctl<QAbstractButton>(pExtra, IDCANCEL)->click();
        });
        for (QAction* pAction : pModal->findChildren<QAction*>())
            if (pAction->objectName() == QStringLiteral("printExtraItems")) pAction->trigger();
        QCoreApplication::processEvents();
        // The placement dialog gets the same treatment: opened from its action, pictured and
        // cancelled, so that nothing on the page moves before the double clicks below.
        gui_test::WhenModalShown([&](QWidget* pPlacement) {
            bPlacement = true;
            DesignTestShot(pPlacement, "dialog-placement.png");
            gui_test::Ctl<QAbstractButton>(pPlacement, IDCANCEL)->click();
        });
        for (QAction* pAction : pModal->findChildren<QAction*>())
            if (pAction->objectName() == QStringLiteral("printPlacement")) pAction->trigger();
        QCoreApplication::processEvents();
        // Brings the page back into view and draws it again with the applied design. The double
        // clicks below need both: a point outside the viewport is refused, and the title has to be
        // on the page to be hit.
        pView->fitInView();
        pView->updatePreview();
        QCoreApplication::processEvents();
        DesignTestShot(pModal, "print-preview-designed.png");

        // The pages are shown by a QGraphicsView inside the preview widget. Mouse events are sent
        // to its viewport, since that is where Qt delivers them for a scrolling view.
        auto* pGraphics = pView->findChild<QGraphicsView*>();
        ASSERT_NE(pGraphics, nullptr);
        // A double click on the design's title edits the object; OK saves the design.
        gui_test::WhenModalShown(
            [&](QWidget* pObject) {
                bObject = true;
                DesignTestShot(pObject, "dialog-design-object.png");
                auto* pText = gui_test::Ctl<QLineEdit>(pObject, IDC_DESIGNOBJ_TEXT);
                ASSERT_NE(pText, nullptr);
                // Read before typing, so it holds the text as the dialog translates it for the
                // user, with {Class:Name} in place of the ids.
                objectText = pText->text().toStdString();
                pText->setFocus();
                // Puts the cursor at the end without a selection; a selected text would be
                // replaced by the first typed letter instead of being extended.
                pText->end(false);
                for (const QChar c : QStringLiteral(" - 2026/27")) {
                    // The key code is 0 and the letter travels as the event's text, which is what
                    // a QLineEdit inserts. This way no key has to be found for letters such as the
                    // slash.
                    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                    QApplication::sendEvent(pText, &press);
                }
                gui_test::Ctl<QAbstractButton>(pObject, IDOK)->click();
            },
            10000, pModal);
        QPoint titleAt;
        // The point lies in the title, which covers 3 % to 64 % across and 3 % to 19 % down. The
        // double click is sent after its handler has been queued, since the object's dialog is
        // modal.
        if (DesignTestPagePoint(pGraphics, 0.3, 0.1, titleAt)) {
            QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(titleAt),
                            pGraphics->viewport()->mapToGlobal(QPointF(titleAt)), Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
            QCoreApplication::sendEvent(pGraphics->viewport(), &dbl);
        }
        QCoreApplication::processEvents();
        // A double click on the page header edits what the header shows.
        gui_test::WhenModalShown(
            [&](QWidget* pHeader) {
                bHeader = true;
                DesignTestShot(pHeader, "dialog-page-header.png");
                gui_test::Ctl<QAbstractButton>(pHeader, IDCANCEL)->click();
            },
            10000, pModal);
        QPoint headerAt;
        // At 20.5 % down the point is below the title, which ends at 19 %, and above the dashed
        // frame, which starts at 21.5 %. No object of the design is hit there, so the double click
        // goes to the page header.
        if (DesignTestPagePoint(pGraphics, 0.5, 0.205, headerAt)) {
            QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(headerAt),
                            pGraphics->viewport()->mapToGlobal(QPointF(headerAt)), Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
            QCoreApplication::sendEvent(pGraphics->viewport(), &dbl);
        }
        QCoreApplication::processEvents();
        // The card style: nothing printed is refused, then the time alone prints at the right.
        gui_test::WhenModalShown(
            [&](QWidget* pCard) {
                bCardDialog = true;
                DesignTestShot(pCard, "dialog-card-style.png");
                // Set to all opens a modal dialog over the card dialog, so its answer is queued
                // first. It is cancelled, and the style stays a matter of this card's dialog.
                gui_test::WhenModalShown(
                    [&](QWidget* pAll) {
                        DesignTestShot(pAll, "dialog-card-set-to-all.png");
                        gui_test::Ctl<QAbstractButton>(pAll, IDCANCEL)->click();
                    },
                    10000, pCard);
                gui_test::Ctl<QAbstractButton>(pCard, IDC_CARDSTYLE_SET_TO_ALL)->click();
                // A part's font button opens the card font dialog.
                gui_test::WhenModalShown(
                    [&](QWidget* pFont) {
                        // The bold button is the sign that the card font dialog came up and not
                        // some other window.
                        bCardFont = gui_test::Ctl<QAbstractButton>(pFont, IDC_FONT_COMBO_BOLD) != nullptr;
                        DesignTestShot(pFont, "dialog-card-font.png");
                        gui_test::Ctl<QAbstractButton>(pFont, IDCANCEL)->click();
                    },
                    10000, pCard);
                gui_test::Ctl<QAbstractButton>(pCard, kCardStyleParts[0].nFont)->click();
                for (const SCardStylePart& part : kCardStyleParts) {
                    auto* pCheck = gui_test::Ctl<QCheckBox>(pCard, part.nCheck);
                    // A click toggles the box, so it is given to ticked parts alone. After the
                    // loop no part is printed, whatever the style held before.
                    if (pCheck->isChecked()) pCheck->click();
                }
                gui_test::WhenModalShown(
                    [&](QWidget* pBox) {
                        bRefused = true;
                        // The message is found by a piece of its wording among the labels of the
                        // box, and compared as a whole with kCardStyleEmptyText after the command.
                        // If no label fits, refusal stays empty and that comparison fails.
                        for (QLabel* pLabel : pBox->findChildren<QLabel*>())
                            if (pLabel->text().contains(QStringLiteral("not possible")))
                                refusal = pLabel->text().toStdString();
                        pBox->close();
                    },
                    10000, pCard);
                // This OK is refused because no part is ticked: after the message the dialog is
                // still open, and the lines below go on working in it.
                gui_test::Ctl<QAbstractButton>(pCard, IDOK)->click();
                // Index 6 is the time. It was unticked by the loop above, so one click turns it on
                // as the sole printed part.
                gui_test::Ctl<QCheckBox>(pCard, kCardStyleParts[6].nCheck)->click();
                // The time's position picker: its middle-right cell (cells of 20 x 14).
                QWidget* pPosition = gui_test::Ctl<QWidget>(pCard, kCardStyleParts[6].nPosition);
                ASSERT_NE(pPosition, nullptr);
                // With cells of 20 x 14 the point falls into the third column (40 to 60) and the
                // second row (14 to 28), near the middle of the cell. The saved style is expected
                // to hold position 8 for it.
                const QPointF right(50, 21);
                QMouseEvent press(QEvent::MouseButtonPress, right, pPosition->mapToGlobal(right), Qt::LeftButton,
                                  Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(pPosition, &press);
                QCoreApplication::processEvents();
                DesignTestShot(pCard, "dialog-card-style-time-only.png");
                gui_test::Ctl<QAbstractButton>(pCard, IDOK)->click();
            },
            10000, pModal);
        // A cell of the timetable may hold no card, so points are tried in steps of 8 % down and 7
        // % across until one opens the card dialog. bCardDialog stops both loops; without a hit
        // they end after 77 points and the check says that no card was hit.
        for (double fy = 0.40; fy < 0.95 && !bCardDialog; fy += 0.08)
            for (double fx = 0.22; fx < 0.95 && !bCardDialog; fx += 0.07) {
                QPoint at;
                if (!DesignTestPagePoint(pGraphics, fx, fy, at)) continue;
                QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(at),
                                pGraphics->viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton, Qt::LeftButton,
                                Qt::NoModifier);
                QCoreApplication::sendEvent(pGraphics->viewport(), &dbl);
            }
        QCoreApplication::processEvents();
        DesignTestShot(pModal, "print-preview-card-style-changed.png");
        // Closes the preview, which lets the command below return to the test.
        pModal->reject();
    });
    // Started right before the command and stopped right after it, because the command holds the
    // test until the preview has been rejected by the timer's handler.
    watch.start();
    app.RunFrameCommand(57609);
    watch.stop();
    EXPECT_TRUE(bPreview);
    EXPECT_TRUE(bDesigns);
    EXPECT_TRUE(bScope);
    EXPECT_TRUE(bSettings);
    EXPECT_TRUE(bHeader);
    EXPECT_TRUE(bExtra);
    EXPECT_TRUE(bPlacement);
    EXPECT_TRUE(bObject);
    EXPECT_EQ(objectText, "Timetable of {Class:Name}");  // placeholders in their shown form
    {
        // Reads the design again from disk into a new object; the name decides which folder is
        // loaded. This proves that OK in the object's dialog wrote the file, with the typed ending
        // added and the placeholder turned back into its ids.
        CPrintTemplate saved;
        saved.m_strName = "Framed";
        ASSERT_TRUE(saved.LoadPrintDesignXml());
        EXPECT_EQ(saved.m_objects[1]->m_text, "Timetable of {#1035:#1635} - 2026/27");
    }
    EXPECT_EQ(applyCaption, "Apply design Framed to " + pFirst->GetName());
    // The design was applied to this class through the scope question, so the class itself has to
    // carry the name now.
    EXPECT_EQ(pFirst->GetPrintDesignName(0), "Framed");
    EXPECT_TRUE(bCardDialog) << "no card was hit";
    EXPECT_TRUE(bCardFont);
    EXPECT_TRUE(bRefused);
    EXPECT_EQ(refusal, kCardStyleEmptyText);
    // The edited style of the document's report prints the time alone, at the right.
    bool bTimeOnly = false;
    // The card that was hit may use one of several styles, so it is enough that one of them fits:
    // parts 0 to 5 off, part 6 (the time) on and at position 8. The indices are those of
    // kCardStyleParts.
    for (CObject* p : pClassReport->m_CardStyles) {
        const auto* s = static_cast<const CPrintKartaStyle*>(p);
        bool bOthers = false;
        for (int i = 0; i < 6; ++i) bOthers = bOthers || s->m_abEnabled[static_cast<std::size_t>(i)];
        if (!bOthers && s->m_abEnabled[6] && s->m_anPos[6] == 8) bTimeOnly = true;
    }
    EXPECT_TRUE(bTimeOnly);
    EXPECT_TRUE(pDoc->IsModified());

    // The printed reports from the ribbon's command: a click on the second row switches it on.
    auto* pSecond = static_cast<CTlacZostava*>(pDoc->m_Zostavy.GetAt(1));
    // The earlier state is kept and compared with the later one, so the check holds whether the
    // click switches the report on or off.
    const bool bWasSelected = pSecond->m_bSelected;
    bool bReports = false;
    gui_test::WhenModalShown([&](QWidget* pReports) {
        bReports = true;
        QWidget* pGrid = gui_test::Ctl<QWidget>(pReports, IDC_PRINT_REPORTS_GRID);
        ASSERT_NE(pGrid, nullptr);
        // The header is 20 pixels high and a row 22: the first row runs from 20 to 42, the second
        // from 42 to 64, and 20 + 22 + 11 = 53 is its middle. Other row heights in the grid need
        // another point here.
        const QPointF at(60, 20 + 22 + 11);
        QMouseEvent press(QEvent::MouseButtonPress, at, pGrid->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(pGrid, &press);
        // A full click needs the release as well. Its last state is NoButton, because after the
        // release no button is held down.
        QMouseEvent release(QEvent::MouseButtonRelease, at, pGrid->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(pGrid, &release);
        QCoreApplication::processEvents();
        DesignTestShot(pReports, "dialog-printed-reports.png");
        // Every report's name shows whole (its cell draws it 4 pixels in at each side), and the
        // dialog stays within a 1024 x 768 screen.
        {
            // The Qt window wraps the dialog object, and the grid's data are reached through that
            // object. Either cast gives nullptr for another kind of window, which the assertion
            // catches before the grid is used.
            auto* pDialogWindow = dynamic_cast<pux_qt::CQtDialogWindow*>(pReports);
            auto* pDlg = pDialogWindow ? dynamic_cast<CTlacZostavyDlg*>(&pDialogWindow->GetDialog()) : nullptr;
            ASSERT_NE(pDlg, nullptr);
            const CReport& grid = pDlg->GetGrid();
            const QFontMetrics metrics(pGrid->font());
            int nWidth = 0;
            ASSERT_TRUE(grid.GetColumn(1, nullptr, &nWidth));
            // Makes sure that the loop over the rows has something to measure; with an empty grid
            // it would pass without a single comparison.
            ASSERT_GT(grid.GetItemCount(), 10);
            for (int i = 0; i < grid.GetItemCount(); ++i) {
                const std::string name = grid.GetItemText(i, 1);
                EXPECT_GE(nWidth, metrics.horizontalAdvance(QString::fromStdString(name)) + 8) << "cuts " << name;
            }
            EXPECT_LE(pReports->width(), 1024);
            EXPECT_LE(pReports->height(), 768);
        }
        gui_test::Ctl<QAbstractButton>(pReports, IDOK)->click();
    });
    // Opens the printed reports dialog and returns after the handler's OK, so the selection can be
    // compared right afterwards. The handler has to be queued before this call.
    app.RunFrameCommand(35936);
    EXPECT_TRUE(bReports);
    EXPECT_NE(pSecond->m_bSelected, bWasSelected);

    // The designed page of the first class, drawn at 150 dots per inch.
    std::unique_ptr<CTlacZostava> pCopy = pDoc->MakePrintCopy(*pClassReport);
    CReportPrintJob job({pCopy.get()});
    ASSERT_GT(job.GetSheetCount(), 0);
    // A landscape A4 page at 150 dots per inch: 297 mm / 25.4 * 150 is about 1754 and 210 mm /
    // 25.4 * 150 about 1240. The image starts with undefined pixels and is therefore filled with
    // white.
    QImage page(1754, 1240, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        // The inner block ends the painter and the device context before the pixels are read
        // below. The context uses the painter and is destroyed first, as it is declared second.
        QPainter painter(&page);
        CQtDC dc(painter, CSize(page.width(), page.height()));
        job.DrawSheet(dc, 0, CRect(0, 0, page.width(), page.height()));
    }
    EXPECT_NE(pCopy->m_pPageDesign, nullptr);
    // Tests the pointer once more, because EXPECT_NE above reports a null pointer but does not
    // stop the test.
    EXPECT_TRUE(pCopy->m_pPageDesign && pCopy->m_pPageDesign->m_bPrintLogo);
    // The logo's blue shows in the logo object's rectangle (top right).
    bool bLogo = false;
    // The logo's rectangle is 80 % to 97 % of 1754, about 1403 to 1701, and 2 % to 20 % of 1240,
    // about 25 to 248; the samples stay inside it. The title's frame has the same colour but ends
    // at 64 %, about 1123, so it cannot be taken for the logo.
    for (int y = 30; y < 240 && !bLogo; y += 4)
        for (int x = 1410; x < 1700 && !bLogo; x += 4) bLogo = page.pixelColor(x, y) == QColor(20, 60, 140);
    EXPECT_TRUE(bLogo);
    page.save(QString::fromStdString((gui_test::ArtifactDir() / "designed-page-with-logo.png").string()));
    app.ExitInstance();
}

// The teachers' record list exports itself from its right-click menu as a spreadsheet that
// another XML reader opens.
TEST_F(PrintDesignWindowTest, RecordListExportsFromItsMenu) {
    const std::filesystem::path school = m_root / "school.pux";
    std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", school);
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    CPuxDoc* pDoc = app.OpenDocumentFile(school.string());
    ASSERT_NE(pDoc, nullptr);
    QCoreApplication::processEvents();
    const std::filesystem::path out = m_root / "teachers.xml";
    // Replaces the question for the file name by a fixed answer, so the export writes to this path
    // without a file dialog that would have to be operated.
    SetSaveFileChooser([&out](const std::string&, const std::string&,
                              const std::string&) -> std::optional<std::string> { return out.string(); });
    QStringList entries;
    QTimer menuWatch;
    menuWatch.setInterval(20);
    // The menu opens while the right click below is being handled, so it is answered from a timer.
    // The entries collected at the first sight of the menu also serve as the sign that it has been
    // dealt with, and later ticks do nothing.
    QObject::connect(&menuWatch, &QTimer::timeout, [&] {
        auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!pMenu || !entries.isEmpty()) return;
        QAction* pExport = nullptr;
        for (QAction* pAction : pMenu->actions()) {
            entries << pAction->text();
            if (pAction->text() == QStringLiteral("Export")) pExport = pAction;
        }
        // Without the entry the menu is closed, so that the list is not left waiting behind it.
        // The check after the command then fails and prints the entries that were there.
        if (!pExport) {
            pMenu->close();
            return;
        }
        pMenu->setActiveAction(pExport);
        // Posted and not sent: the handler returns first, and the menu then takes the keys in its
        // own loop, as from a keyboard. Qt deletes posted events itself, which is why they are
        // made with new.
        QCoreApplication::postEvent(pMenu, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
        QCoreApplication::postEvent(pMenu, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
    });
    menuWatch.start();
    int nRows = 0;
    gui_test::WhenModalShown([&](QWidget* pList) {
        CPuxPage* pDlg = record_list_test::Dialog(pList);
        ASSERT_NE(pDlg, nullptr);
        // Taken while the dialog is open, since the number of rows in the exported file is
        // measured against it after the dialog has gone.
        nRows = pDlg->GetList().GetItemCount();
        // The controls are named "ctl" followed by their id, so the list is found by its id
        // without regard to its class or place.
        auto* pWidget = pList->findChild<QWidget*>(QStringLiteral("ctl%1").arg(IDC_RECORDLIST_LIST));
        ASSERT_NE(pWidget, nullptr);
        const QPointF at(40, 40);
        QMouseEvent press(QEvent::MouseButtonPress, at, pWidget->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        // The right press at (40, 40) in the list brings up the menu that menuWatch answers. The
        // list is closed after that, which ends the command.
        QCoreApplication::sendEvent(pWidget, &press);
        QCoreApplication::processEvents();
        gui_test::Ctl<QAbstractButton>(pList, IDCANCEL)->click();  // Close
    });
    app.RunFrameCommand(32774);
    menuWatch.stop();
    EXPECT_TRUE(entries.contains(QStringLiteral("Export"))) << entries.join(QLatin1Char('|')).toStdString();
    // An assertion, because the file is read next and there is nothing to examine without it.
    ASSERT_TRUE(std::filesystem::exists(out));
    const std::string text = ReadFileToString(out);
    EXPECT_NE(text.find("urn:schemas-microsoft-com:office:spreadsheet"), std::string::npos);
    // The second opinion on the file needs python3 with its XML module. Where that command does
    // not end with 0, this part is left out and the search for the namespace above is the whole
    // check.
    if (std::system("python3 -c 'import xml.dom.minidom' > /dev/null 2>&1") == 0) {
        // Parses the file and ends with 0 if the number of Row elements is one more than the
        // list's rows: 30 rows in the list need 31 in the file. A file that cannot be parsed
        // raises an error in python, which gives another exit code and fails the check as well.
        const std::string check =
            "python3 -c \"import sys, xml.dom.minidom as m; d = m.parse(sys.argv[1]); "
            "rows = d.getElementsByTagNameNS('urn:schemas-microsoft-com:office:spreadsheet', 'Row'); "
            "sys.exit(0 if len(rows) == int(sys.argv[2]) + 1 else 1)\" " +
            out.string() + " " + std::to_string(nRows);
        EXPECT_EQ(std::system(check.c_str()), 0);
    }
    app.ExitInstance();
}

TEST_F(PrintDesignWindowTest, DesignModeMovesAndResizesObjectsInThePreview) {
    const std::filesystem::path school = m_root / "school.pux";
    std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", school);
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    QMainWindow* pWindow = DesignTestMainWindow();
    ASSERT_NE(pWindow, nullptr);
    pWindow->resize(1024, 768);
    CPuxDoc* pDoc = app.OpenDocumentFile(school.string());
    ASSERT_NE(pDoc, nullptr);
    QCoreApplication::processEvents();
    WriteFramedDesign("Framed");
    WriteSchoolLogo();
    CTrieda* pFirst = *pDoc->m_pRok->m_lstTriedy.begin();
    CTlacZostava* pClassReport = pDoc->FindZostava(0);
    ASSERT_NE(pClassReport, nullptr);
    pDoc->m_pCurrentZostava = pClassReport;
    for (CObject* p : pDoc->m_Zostavy) static_cast<CTlacZostava*>(p)->m_bSelected = p == pClassReport;
    // The class gets the design directly, without the dialog, so the preview opens with a designed
    // page at once. The design's file was written above and has to be there before the preview
    // draws.
    pFirst->SetPrintDesignName(0, "Framed");

    bool bPreview = false, bDesigns = false, bAsked = false, bMenu = false, bLegend = false, bNewLegend = false;
    QStringList menuEntries;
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
        // The designs dialog: the design in use is edited in the preview after the explanation.
        gui_test::WhenModalShown([&](QWidget* pDesigns) {
            bDesigns = true;
            // The button has to be visible here, as the class shown already prints with a design
            // that can be edited.
            auto* pEdit = gui_test::Ctl<QAbstractButton>(pDesigns, IDC_DESIGNS_EDIT);
            ASSERT_NE(pEdit, nullptr);
            EXPECT_TRUE(pEdit->isVisible());
            gui_test::WhenModalShown(
                [&](QWidget* pBox) {
                    bAsked = true;
                    DesignTestShot(pBox, "print-design-edit-question.png");
                    // Buttons of a message box are named "button" followed by their id, so OK is
                    // found without its caption.
                    if (auto* pOk = pBox->findChild<QAbstractButton*>(QStringLiteral("button%1").arg(IDOK)))
                        pOk->click();
                },
                10000, pDesigns);
            // The explanation box opens during this click. The handler presses no OK afterwards:
            // Edit has to close the designs dialog by itself, or the trigger below would not
            // return.
            pEdit->click();
        });
        for (QAction* pAction : pModal->findChildren<QAction*>())
            if (pAction->objectName() == QStringLiteral("printDesigns")) pAction->trigger();
        QCoreApplication::processEvents();
        // The preview may have been laid out anew when the editing began, so the page is fitted
        // again before points on it are computed.
        pView->fitInView();
        QCoreApplication::processEvents();
        auto* pGraphics = pView->findChild<QGraphicsView*>();
        ASSERT_NE(pGraphics, nullptr);
        QWidget* pPort = pGraphics->viewport();
        // Sends one left button event to the view. The last argument is the state of the buttons
        // after the event: held for the press and the move, none for the release. A move without
        // the held button would not count as dragging.
        const auto mouse = [&](QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons) {
            QMouseEvent e(type, QPointF(at), pPort->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(pPort, &e);
        };
        // The title (3 % to 64 % across, 3 % to 19 % down) is taken in its middle and moved a
        // tenth of the page to the right.
        QPoint from, to;
        // From 0.3 to 0.4 is a tenth of the page, or 100000 units: the title's left goes from
        // 30000 to 130000 and its right from 640000 to 740000. Both points share the height 0.1,
        // so top and bottom stay.
        ASSERT_TRUE(DesignTestPagePoint(pGraphics, 0.3, 0.1, from));
        ASSERT_TRUE(DesignTestPagePoint(pGraphics, 0.4, 0.1, to));
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        mouse(QEvent::MouseMove, to, Qt::LeftButton);
        DesignTestShot(pModal, "print-design-mode-dragging.png");
        mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
        QCoreApplication::processEvents();
        // Its bottom edge is taken just inside and pulled down by 6.3 % of the page.
        QPoint edge, lower;
        // The title now covers 13 % to 74 % across and ends at 19 % down; 0.187 is inside but
        // close enough to take the edge and not the whole object. The pull of 0.25 - 0.187 = 0.063
        // moves the bottom from 190000 to 253000.
        ASSERT_TRUE(DesignTestPagePoint(pGraphics, 0.4, 0.187, edge));
        ASSERT_TRUE(DesignTestPagePoint(pGraphics, 0.4, 0.25, lower));
        mouse(QEvent::MouseButtonPress, edge, Qt::LeftButton);
        mouse(QEvent::MouseMove, lower, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, lower, Qt::NoButton);
        QCoreApplication::processEvents();
        DesignTestShot(pModal, "print-design-mode.png");
        // A double click on the legend: its dialog; the lessons, one row a subject.
        gui_test::WhenModalShown(
            [&](QWidget* pLegend) {
                bLegend = true;
                // These two clicks change the legend's kind and its grouping. The checks at the
                // end find them in the saved file as the kind 8 and m_bGroupBySubject.
                gui_test::Ctl<QAbstractButton>(pLegend, IDC_LEGEND_LESSONS)->click();
                gui_test::Ctl<QAbstractButton>(pLegend, IDC_LEGEND_GROUP)->click();
                QCoreApplication::processEvents();
                DesignTestShot(pLegend, "dialog-legend.png");
                // The preview's columns share the list's whole width (no empty strip at the
                // right, nothing to scroll across), each in its printed share.
                auto* pDialogWindow = dynamic_cast<pux_qt::CQtDialogWindow*>(pLegend);
                auto* pDlg = pDialogWindow ? dynamic_cast<CLegendaDlg*>(&pDialogWindow->GetDialog()) : nullptr;
                ASSERT_NE(pDlg, nullptr);
                const CListCtrlEx& preview = pDlg->GetPreview();
                QWidget* pPreview = gui_test::Ctl<QWidget>(pLegend, IDC_LEGEND_PREVIEW);
                ASSERT_NE(pPreview, nullptr);
                ASSERT_GT(preview.GetColumnCount(), 2);
                int nSum = 0;
                // Adds up the widths of the columns that can be read. The width and the counter
                // are local to the loop, so nothing is carried over into the checks.
                for (int c = 0, w = 0; c < preview.GetColumnCount(); ++c)
                    if (preview.GetColumn(c, nullptr, &w)) nSum += w;
                const int nScrollBar = 24;  // at most, beside the rows
                EXPECT_LE(nSum, pPreview->width());
                // Allows for a scroll bar and for one pixel lost per column when shares are
                // rounded down. With a list 500 wide and 3 columns the sum has to lie between 473
                // and 500.
                EXPECT_GE(nSum, pPreview->width() - nScrollBar - preview.GetColumnCount());
                gui_test::Ctl<QAbstractButton>(pLegend, IDOK)->click();
            },
            10000, pModal);
        QPoint legendAt;
        // The legend covers 83.5 % to 96 % down. The dashed frame is at this point too but lies
        // beneath it, so the double click opens the legend's dialog.
        ASSERT_TRUE(DesignTestPagePoint(pGraphics, 0.5, 0.9, legendAt));
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(legendAt), pPort->mapToGlobal(QPointF(legendAt)),
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pPort, &dbl);
        QCoreApplication::processEvents();
        DesignTestShot(pModal, "print-design-mode-legend.png");
        // The right-click menu: a new legend, edited at once and kept with OK.
        QTimer::singleShot(200, [&] {
            auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!pMenu) return;
            // Queued before the entry is triggered, because the new legend opens its dialog at
            // once. The legend is accepted as it is offered; the checks expect it as the object
            // with index 6.
            gui_test::WhenModalShown(
                [&](QWidget* pNew) {
                    bNewLegend = gui_test::Ctl<QAbstractButton>(pNew, IDC_LEGEND_TEACHERS) != nullptr;
                    gui_test::Ctl<QAbstractButton>(pNew, IDOK)->click();
                },
                10000, pModal);
            for (QAction* pAction : pMenu->actions())
                if (pAction->objectName() == QStringLiteral("printDesignNewLegend")) pAction->trigger();
            // Closing the menu lets the context menu event below return.
            pMenu->close();
        });
        {
            QPoint empty;
            ASSERT_TRUE(DesignTestPagePoint(pGraphics, 0.4, 0.5, empty));
            QContextMenuEvent menu(QContextMenuEvent::Mouse, empty, pPort->mapToGlobal(empty));
            QCoreApplication::sendEvent(pPort, &menu);
            QCoreApplication::processEvents();
        }
        // The right-click menu on the title: the object's properties and the end of editing.
        QTimer::singleShot(200, [&] {
            auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!pMenu) return;
            bMenu = true;
            // Collected in the order of the menu without its separators; the check below compares
            // names and order exactly, so a new entry has to be added there as well.
            for (QAction* pAction : pMenu->actions())
                if (!pAction->isSeparator()) menuEntries << pAction->objectName();
            DesignTestShot(pMenu, "print-design-mode-menu.png");
            // Ends the editing without using the entry for saving. The checks after the command
            // read the design from disk, so the changes have to have been written by then.
            for (QAction* pAction : pMenu->actions())
                if (pAction->objectName() == QStringLiteral("printDesignModeEnd")) pAction->trigger();
            pMenu->close();
        });
        QPoint title;
        // After the move and the pull the title covers 13 % to 74 % across and 3 % to 25.3 % down,
        // so the point still hits it and the menu offers the entries for an object.
        ASSERT_TRUE(DesignTestPagePoint(pGraphics, 0.4, 0.1, title));
        QContextMenuEvent menu(QContextMenuEvent::Mouse, title, pPort->mapToGlobal(title));
        QCoreApplication::sendEvent(pPort, &menu);
        QCoreApplication::processEvents();
        DesignTestShot(pModal, "print-design-mode-ended.png");
        pModal->reject();
    });
    watch.start();
    app.RunFrameCommand(57609);
    watch.stop();
    EXPECT_TRUE(bPreview);
    EXPECT_TRUE(bDesigns);
    EXPECT_TRUE(bAsked);
    EXPECT_TRUE(bMenu);
    EXPECT_EQ(menuEntries, (QStringList{"printDesignSave", "printDesignModeEnd", "printDesignSaveAs",
                                        "printDesignRemove", "printDesignNewText", "printDesignNewLegend",
                                        "printDesignDelete", "printDesignToBack", "printDesignObject"}));
    CPrintTemplate saved;
    saved.m_strName = "Framed";
    ASSERT_TRUE(saved.LoadPrintDesignXml());
    ASSERT_GT(saved.m_objects.size(), 1U);
    // Moved by a tenth of the page and its bottom pulled down (within a view pixel or two).
    const CRect& r = saved.m_objects[1]->m_rect;
    // The tolerance of 3000 is 0.3 % of the page. On a page drawn 700 pixels wide one pixel is
    // about 1429 units, so that is roughly two pixels of rounding.
    EXPECT_NEAR(r.left, 130000, 3000);
    EXPECT_NEAR(r.right, 740000, 3000);
    EXPECT_NEAR(r.top, 30000, 3000);
    EXPECT_NEAR(r.bottom, 253000, 3000);
    // The legend lists the lessons, one row a subject.
    EXPECT_TRUE(bLegend);
    // The six objects of WriteFramedDesign and the new legend. It is an assertion since the
    // indices 5 and 6 are used below.
    ASSERT_EQ(saved.m_objects.size(), 7U);
    const CPrintTemplateObj& legend = *saved.m_objects[5];
    EXPECT_EQ(legend.m_LegendaType, 8);
    ASSERT_NE(legend.m_pReportData, nullptr);
    EXPECT_TRUE(legend.m_pReportData->m_bGroupBySubject);
    // The new legend of the teachers, saved with the design.
    EXPECT_TRUE(bNewLegend);
    EXPECT_EQ(saved.m_objects[6]->m_nTyp, 3);
    EXPECT_EQ(saved.m_objects[6]->m_LegendaType, 3);
}

TEST_F(PrintDesignWindowTest, DesignsDialogSavesSavesAsAndCopiesFromThePreview) {
    const std::filesystem::path school = m_root / "school.pux";
    std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", school);
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    QMainWindow* pWindow = DesignTestMainWindow();
    ASSERT_NE(pWindow, nullptr);
    pWindow->resize(1024, 768);
    CPuxDoc* pDoc = app.OpenDocumentFile(school.string());
    ASSERT_NE(pDoc, nullptr);
    QCoreApplication::processEvents();
    WriteFramedDesign("Framed");
    CTrieda* pFirst = *pDoc->m_pRok->m_lstTriedy.begin();
    CTlacZostava* pClassReport = pDoc->FindZostava(0);
    ASSERT_NE(pClassReport, nullptr);
    pDoc->m_pCurrentZostava = pClassReport;
    for (CObject* p : pDoc->m_Zostavy) static_cast<CTlacZostava*>(p)->m_bSelected = p == pClassReport;
    pFirst->SetPrintDesignName(0, "Framed");

    // Types a name into the name question the next button asks.
    const auto answerName = [](QWidget* pParent, const QString& name, bool* pAsked) {
        gui_test::WhenModalShown(
            [name, pAsked](QWidget* pAsk) {
                *pAsked = true;
                gui_test::TypeText(pAsk, IDC_INPUT_EDIT, name);
                gui_test::Ctl<QAbstractButton>(pAsk, IDOK)->click();
            },
            10000, pParent);
    };
    bool bPreview = false, bDesigns = false, bSaveAsAsked = false, bCopyAsked = false;
    bool bSaveShown = false, bCopyShown = false, bLogoButtons = false;
    QString afterSaveAs, afterCopy;
    QTimer watch;
    watch.setInterval(50);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* pModal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!pModal || bPreview) return;
        auto* pView = pModal->findChild<QPrintPreviewWidget*>(QStringLiteral("printPreview"));
        if (!pView) return;
        bPreview = true;
        pModal->resize(1024, 768);
        pView->updatePreview();
        QCoreApplication::processEvents();
        gui_test::WhenModalShown([&](QWidget* pDesigns) {
            bDesigns = true;
            auto* pList = gui_test::Ctl<QComboBox>(pDesigns, IDC_DESIGNS_LIST);
            auto* pSave = gui_test::Ctl<QAbstractButton>(pDesigns, IDC_DESIGNS_SAVE);
            auto* pSaveAs = gui_test::Ctl<QAbstractButton>(pDesigns, IDC_DESIGNS_SAVE_AS);
            auto* pCopy = gui_test::Ctl<QAbstractButton>(pDesigns, IDC_DESIGNS_COPY);
            ASSERT_TRUE(pList && pSave && pSaveAs && pCopy);
            // Read while the dialog is on the screen: isVisible is true for a control only when
            // its window is shown as well.
            bSaveShown = pSave->isVisible() && pSaveAs->isVisible();
            bCopyShown = pCopy->isVisible() && pCopy->isEnabled();
            DesignTestShot(pDesigns, "dialog-print-designs-in-use.png");
            // No answer is queued for this click, as Save writes the design under the name it has
            // and asks nothing.
            pSave->click();
            QCoreApplication::processEvents();
            answerName(pDesigns, QStringLiteral("Framed blue"), &bSaveAsAsked);
            pSaveAs->click();
            QCoreApplication::processEvents();
            // After saving under a new name the list has to stand on that name. The copy is then
            // made from this design and not from "Framed".
            afterSaveAs = pList->currentText();
            answerName(pDesigns, QStringLiteral("Framed green"), &bCopyAsked);
            pCopy->click();
            QCoreApplication::processEvents();
            afterCopy = pList->currentText();
            // The school logo prints: its buttons show.
            gui_test::Ctl<QAbstractButton>(pDesigns, IDC_DESIGNS_LOGO)->click();
            QCoreApplication::processEvents();
            bLogoButtons = gui_test::Ctl<QAbstractButton>(pDesigns, IDC_DESIGNS_LOGO_CHOOSE)->isVisible();
            DesignTestShot(pDesigns, "dialog-print-designs-copied.png");
            gui_test::Ctl<QAbstractButton>(pDesigns, IDOK)->click();
        });
        for (QAction* pAction : pModal->findChildren<QAction*>())
            if (pAction->objectName() == QStringLiteral("printDesigns")) pAction->trigger();
        QCoreApplication::processEvents();
        DesignTestShot(pModal, "print-preview-saved-as.png");
        pModal->reject();
    });
    watch.start();
    app.RunFrameCommand(57609);
    watch.stop();
    EXPECT_TRUE(bPreview);
    EXPECT_TRUE(bDesigns);
    EXPECT_TRUE(bSaveShown);
    EXPECT_TRUE(bCopyShown);
    EXPECT_TRUE(bSaveAsAsked);
    EXPECT_TRUE(bCopyAsked);
    EXPECT_EQ(afterSaveAs, QStringLiteral("Framed blue"));
    EXPECT_EQ(afterCopy, QStringLiteral("Framed green"));
    EXPECT_TRUE(bLogoButtons);
    // Save wrote the design as the preview holds it; saved as, it is the same design under the
    // new name; the copy is the same file again. The class prints with the saved-as one.
    const std::string saved = ReadFileToString(PrintDesignFolders().strDesigns + "Framed/def.xml");
    std::string renamed = saved;
    // The name inside the file is the one difference allowed between the saved design and the one
    // saved under the new name. The rest is compared letter by letter.
    ReplaceAllText(renamed, "name=\"Framed\"", "name=\"Framed blue\"");
    EXPECT_EQ(ReadFileToString(PrintDesignFolders().strDesigns + "Framed blue/def.xml"), renamed);
    // The copy is compared with the same text, so it still carries the name "Framed blue" inside.
    // It loads as "Framed green" all the same, which shows that the folder decides and not the
    // name in the file.
    EXPECT_EQ(ReadFileToString(PrintDesignFolders().strDesigns + "Framed green/def.xml"), renamed);
    CPrintTemplate back;
    back.m_strName = "Framed green";
    ASSERT_TRUE(back.LoadPrintDesignXml());
    EXPECT_EQ(back.m_objects.size(), 6U);
    // Saving under a new name moves the class to the new design; copying does not, although the
    // list in the dialog ends on the copy.
    EXPECT_EQ(pFirst->GetPrintDesignName(0), "Framed blue");
}

TEST_F(PrintDesignWindowTest, DesignModeMenuDeletesSendsBackSavesAsAndRemovesTheDesign) {
    const std::filesystem::path school = m_root / "school.pux";
    std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", school);
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    QMainWindow* pWindow = DesignTestMainWindow();
    ASSERT_NE(pWindow, nullptr);
    pWindow->resize(1024, 768);
    CPuxDoc* pDoc = app.OpenDocumentFile(school.string());
    ASSERT_NE(pDoc, nullptr);
    QCoreApplication::processEvents();
    // A design of a name that comes with the program: it is never changed on disk.
    WriteFramedDesign("Sample Blue");
    // Kept to prove at the end that refused changes and the saving under another name left this
    // file as it was, byte for byte.
    const std::string builtIn = ReadFileToString(PrintDesignFolders().strDesigns + "Sample Blue/def.xml");
    CTrieda* pFirst = *pDoc->m_pRok->m_lstTriedy.begin();
    CTlacZostava* pClassReport = pDoc->FindZostava(0);
    ASSERT_NE(pClassReport, nullptr);
    pDoc->m_pCurrentZostava = pClassReport;
    for (CObject* p : pDoc->m_Zostavy) static_cast<CTlacZostava*>(p)->m_bSelected = p == pClassReport;
    pFirst->SetPrintDesignName(0, "Sample Blue");

    // The texts of the message boxes shown, in order.
    QStringList boxes;
    // Queues the answer to one message box and notes its text. The button number is copied since
    // the handler runs after this call has returned, while boxes belongs to the test and is shared
    // by all the answers, so it shows which messages came and in which order.
    const auto answerBox = [&boxes](QWidget* pParent, int nButton) {
        gui_test::WhenModalShown(
            [&boxes, nButton](QWidget* pBox) {
                QString text;
                for (QLabel* pLabel : pBox->findChildren<QLabel*>()) text += pLabel->text();
                boxes << text;
                if (auto* p = pBox->findChild<QAbstractButton*>(QStringLiteral("button%1").arg(nButton))) p->click();
            },
            10000, pParent);
    };
    WriteSchoolLogo();
    const std::string logo = PrintDesignFolders().strDesigns + "general/SchoolLogo.png";
    bool bPreview = false, bChooser = false, bPictureSaved = false;
    QStringList afterSave, afterRemove;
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
        QWidget* pPort = pGraphics->viewport();
        // Opens the right-click menu at a fraction of the first page and runs one entry; before
        // it runs, `before` may queue answers to what the entry asks. Gives the entries shown.
        const auto runMenu = [&](double fx, double fy, const QString& entry, const std::function<void()>& before) {
            QStringList shown;
            QTimer::singleShot(200, [&, entry] {
                auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (!pMenu) return;
                for (QAction* pAction : pMenu->actions())
                    if (!pAction->isSeparator()) shown << pAction->objectName();
                if (entry == QStringLiteral("printDesignDelete"))
                    DesignTestShot(pMenu, "print-design-mode-menu-full.png");
                // Runs before the entry is triggered, because an entry that asks something does
                // not return until its question is answered. An empty function means that no
                // question is expected.
                if (before) before();
                for (QAction* pAction : pMenu->actions())
                    if (pAction->objectName() == entry) pAction->trigger();
                pMenu->close();
            });
            QPoint at;
            EXPECT_TRUE(DesignTestPagePoint(pGraphics, fx, fy, at));
            QContextMenuEvent menu(QContextMenuEvent::Mouse, at, pPort->mapToGlobal(at));
            QCoreApplication::sendEvent(pPort, &menu);
            QCoreApplication::processEvents();
            return shown;
        };
        // Enters the design mode from the page's own menu, with no answer queued: this way brings
        // up no message, and boxes is later expected to hold exactly the three from the other
        // entries.
        runMenu(0.3, 0.1, QStringLiteral("printDesignMode"), {});
        // Deleting the oval of a built-in design is refused.
        runMenu(0.72, 0.11, QStringLiteral("printDesignDelete"), [&] { answerBox(pModal, IDOK); });
        // Saving it asks for a new name after the refusal; the class then prints with the copy.
        runMenu(0.3, 0.1, QStringLiteral("printDesignSave"), [&] {
            // The entry brings up two windows one after the other, first the refusal and then the
            // question for a name. Both answers are queued here in that order, the second with the
            // longer limit.
            answerBox(pModal, IDOK);
            gui_test::WhenModalShown(
                [](QWidget* pAsk) {
                    gui_test::TypeText(pAsk, IDC_INPUT_EDIT, QStringLiteral("Blue copy"));
                    gui_test::Ctl<QAbstractButton>(pAsk, IDOK)->click();
                },
                20000, pModal);
        });
        // The oval of the copy gets a picture through the real file chooser: copied into the
        // copy's folder and drawn on the page.
        gui_test::WhenModalShown(
            [&](QWidget* pObject) {
                gui_test::WhenModalShown(
                    [&](QWidget* pChooser) {
                        auto* pFiles = qobject_cast<QFileDialog*>(pChooser);
                        if (!pFiles) return;
                        // "fileNameEdit" is the name Qt gives to the name field inside its own
                        // file dialog. A native dialog of the platform would have no such child,
                        // and bChooser would stay false.
                        auto* pName = pFiles->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                        if (!pName) return;
                        bChooser = true;
                        pName->setText(QString::fromStdString(logo));
                        // The keys are posted, so this handler is left before the chooser accepts
                        // the name and closes. Qt takes over the events and deletes them.
                        QCoreApplication::postEvent(pName, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, {}));
                        QCoreApplication::postEvent(pName, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, {}));
                    },
                    10000, pObject);
                // Opens the file chooser and returns when it has closed; the handler for it is
                // queued above. The picture is then in the object's dialog, and OK takes it over.
                gui_test::Ctl<QAbstractButton>(pObject, IDC_DESIGNOBJ_PICTURE_CHOOSE)->click();
                QCoreApplication::processEvents();
                DesignTestShot(pObject, "dialog-design-object-picture.png");
                gui_test::Ctl<QAbstractButton>(pObject, IDOK)->click();
            },
            10000, pModal);
        QPoint ovalAt;
        ASSERT_TRUE(DesignTestPagePoint(pGraphics, 0.72, 0.11, ovalAt));
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(ovalAt), pPort->mapToGlobal(QPointF(ovalAt)),
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pPort, &dbl);
        QCoreApplication::processEvents();
        DesignTestShot(pModal, "print-design-page-with-picture.png");
        // Read while the editing is still going on, without the entry for saving: OK in the
        // object's dialog has to have written the picture's file name into the copy already.
        const std::string withPicture = ReadFileToString(PrintDesignFolders().strDesigns + "Blue copy/def.xml");
        bPictureSaved = withPicture.find("SchoolLogo.png") != std::string::npos;
        // The copy is the design now: the title goes beneath the others, the oval is deleted.
        runMenu(0.3, 0.1, QStringLiteral("printDesignToBack"), {});
        runMenu(0.72, 0.11, QStringLiteral("printDesignDelete"), {});
        DesignTestShot(pModal, "print-design-mode-after-menu.png");
        // Saving the copy ends the editing; then the design is removed from the class, after the
        // question.
        runMenu(0.5, 0.5, QStringLiteral("printDesignSave"), {});
        afterSave = runMenu(0.5, 0.5, QStringLiteral("printDesignRemove"), [&] { answerBox(pModal, IDYES); });
        afterRemove = runMenu(0.5, 0.5, QString(), {});
        pModal->reject();
    });
    watch.start();
    app.RunFrameCommand(57609);
    watch.stop();
    EXPECT_TRUE(bPreview);
    EXPECT_TRUE(bChooser);
    EXPECT_TRUE(bPictureSaved);
    // The picture has to be copied byte for byte. Comparing inside EXPECT_TRUE keeps the contents
    // of the two PNG files out of a failure message.
    EXPECT_TRUE(ReadFileToString(PrintDesignFolders().strDesigns + "Blue copy/SchoolLogo.png") ==
                ReadFileToString(logo));
    // One refusal for the deletion, one for the saving and the question before the removal. The
    // count is asserted because the three texts are indexed below, and the failure message prints
    // what was shown.
    ASSERT_EQ(boxes.size(), 3) << boxes.join(" | ").toStdString();
    EXPECT_EQ(boxes[0].toStdString(), TranslateText("#3173"));
    EXPECT_EQ(boxes[1].toStdString(), TranslateText("#3173"));
    EXPECT_TRUE(boxes[2].startsWith(QStringLiteral("Do you want to remove the design from this object?")));
    // The built-in design is as it was; the copy lost its oval and has the title first.
    EXPECT_EQ(ReadFileToString(PrintDesignFolders().strDesigns + "Sample Blue/def.xml"), builtIn);
    CPrintTemplate copy;
    copy.m_strName = "Blue copy";
    ASSERT_TRUE(copy.LoadPrintDesignXml());
    // The six written objects less the oval. The title has moved from index 1 to index 0, which
    // pushed the timetable area, an object of the type 0, to index 1.
    ASSERT_EQ(copy.m_objects.size(), 5U);
    EXPECT_EQ(copy.m_objects[0]->m_text, "Timetable of {#1035:#1635}");
    EXPECT_EQ(copy.m_objects[1]->m_nTyp, 0);
    for (const auto& p : copy.m_objects) EXPECT_NE(p->m_text, "2026/27");
    // Outside the design mode the menu has just these two entries, so this also shows that saving
    // the copy ended the editing.
    EXPECT_EQ(afterSave, (QStringList{"printDesignMode", "printDesignRemove"}));
    // Without a design the page offers no design menu.
    EXPECT_EQ(pFirst->GetPrintDesignName(0), "");
    EXPECT_TRUE(afterRemove.isEmpty()) << afterRemove.join(",").toStdString();
}
