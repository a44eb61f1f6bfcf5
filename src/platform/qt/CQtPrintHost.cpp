// Printing, print preview and PDF files on Qt.

#include "platform/qt/CQtPrintHost.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QEvent>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRubberBand>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

#include "platform/Translate.h"
#include "platform/qt/CQtDC.h"
#include "platform/qt/QtApp.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/QtInput.h"

using namespace pux_qt;

namespace {

// Page numbers are 0-based here. A job without the callback is printed in portrait throughout.
QPageLayout::Orientation QtPrintOrientation(const SPrintJob& job, int nPage) {
    return job.m_isLandscape && job.m_isLandscape(nPage) ? QPageLayout::Landscape : QPageLayout::Portrait;
}

/// Draws the pages nFirst..nLast (all: -1) of the job on a paged device whose painter is
/// begun on it; the device's orientation is set before each page (before the first by the
/// caller).
bool QtPrintPages(QPagedPaintDevice& device, QPainter& painter, const SPrintJob& job, int nDpi, int nFirst = -1,
                  int nLast = -1, bool bPreview = false) {
    // The drawing context gets a square as long as the longer side of the sheet, so portrait and
    // landscape pages both fit the same context. For 210 x 297 mm at 300 dpi that is 297 / 25.4 *
    // 300 = 3507.9, cut to 3507, plus 2 for the rounding: 3509 dots.
    const double dLong = std::max(job.m_dWidthMm, job.m_dHeightMm) / 25.4 * nDpi;
    const int nSide = static_cast<int>(dLong) + 2;
    CQtDC dc(painter, CSize(nSide, nSide));
    // The preview shows the printer's pages scaled down to the screen: a grid line a few
    // printer dots wide is less than a pixel there and, drawn sharp, vanished or stayed by
    // where it fell.
    dc.SetSmoothShapes(bPreview);
    // The defaults of -1 become the first and last page, and a last page beyond the end is cut to
    // the end. With no pages nLast becomes -1, the loop does not run and the result is true, so
    // callers test for an empty job themselves.
    if (nFirst < 0) nFirst = 0;
    if (nLast < 0 || nLast >= job.m_nPages) nLast = job.m_nPages - 1;
    for (int nPage = nFirst; nPage <= nLast; ++nPage) {
        // The orientation has to be set before newPage, because a layout change takes effect with
        // the page that is started next. The first page is already open once the painter has
        // begun, which is why its layout is the caller's task.
        if (nPage > nFirst) {
            device.setPageOrientation(QtPrintOrientation(job, nPage));
            if (!device.newPage()) return false;
        }
        // Measured again for each page, since width and height swap with the orientation. It is
        // the full sheet without margins, at the same resolution as the drawing, with its origin
        // at the corner.
        const QRect full = device.pageLayout().fullRectPixels(nDpi);
        const CRect sheet(0, 0, full.width(), full.height());
        // Whatever the page callback changes in the context is undone before the next page, so
        // pages do not depend on each other's state.
        const int nLevel = dc.SaveDC();
        if (job.m_drawPage) job.m_drawPage(dc, nPage, sheet);
        dc.RestoreDC(nLevel);
    }
    return true;
}

// The layout for jobs that start at page 0. The margins are zero because the page callback is
// given the whole sheet.
QPageLayout QtPrintFirstLayout(const SPrintJob& job) {
    const QPageSize pageSize(QSizeF(job.m_dWidthMm, job.m_dHeightMm), QPageSize::Millimeter);
    return QPageLayout(pageSize, QtPrintOrientation(job, 0), QMarginsF(0, 0, 0, 0));
}

// The same paper for a given page, with that page's own orientation. The width and height are
// those of the portrait sheet; the landscape orientation swaps them.
QPageLayout QtPrintLayoutOf(const SPrintJob& job, int nPage) {
    const QPageSize pageSize(QSizeF(job.m_dWidthMm, job.m_dHeightMm), QPageSize::Millimeter);
    return QPageLayout(pageSize, QtPrintOrientation(job, nPage), QMarginsF(0, 0, 0, 0));
}

// Takes a printer that is already set up, and must set the document name and layout before the
// painter begins, since the painter opens the first page.
bool QtPrintToPrinter(QPrinter& printer, const SPrintJob& job) {
    // The pages the print dialog asked for (1-based there).
    int nFirst = 0, nLast = job.m_nPages - 1;
    // With 12 pages, a request for 3 to 5 gives nFirst 2 and nLast 4. A start of 20 is cut to page
    // 12, index 11. A missing end means the last page, and an end before the start prints just the
    // start page.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        nFirst = std::min(printer.fromPage(), job.m_nPages) - 1;
        nLast = std::max(nFirst, std::min(printer.toPage() > 0 ? printer.toPage() : job.m_nPages, job.m_nPages) - 1);
    }
    // Puts the origin at the corner of the paper instead of the printable area, to match the sheet
    // rectangle handed to the page callback.
    printer.setFullPage(true);
    // The layout of the first page to be printed, not of page 0: QtPrintPages leaves that page's
    // orientation to its caller, and a range may start at a landscape page.
    printer.setPageLayout(QtPrintLayoutOf(job, nFirst));
    if (!job.m_strTitle.empty()) printer.setDocName(ToQString(job.m_strTitle));
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const bool bOk = QtPrintPages(printer, painter, job, printer.resolution(), nFirst, nLast);
    painter.end();
    return bOk;
}

/// A text of the language file ("#6000") in the user's language.
QString PreviewText(const char* pszTextId) { return ToQString(TranslateText(pszTextId)); }

/// The preview window: the report ticks and the legend on the left, the pages on the right,
/// a tool bar with zoom, page turning, print and export.
class CQtPrintPreviewDialog : public QDialog {
public:
    // Keeps copies of the job and the options, since Rebuild replaces the job while the dialog is
    // open. The host is held by reference and must outlive the dialog.
    CQtPrintPreviewDialog(CQtPrintHost& host, const SPrintJob& job, const SPrintPreviewOptions& options)
        : QDialog(QApplication::activeWindow()), m_host(host), m_job(job), m_options(options),
          m_printer(QPrinter::HighResolution) {
        setWindowTitle(ToQString(options.m_strCaption));
        // With the PDF format the resolution and page geometry do not come from an installed
        // printer. The mouse code converts points with this printer's resolution, so it has to
        // agree with what PaintPages draws.
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        m_printer.setFullPage(true);
        m_printer.setPageLayout(QtPrintFirstLayout(m_job));
        auto* pLayout = new QVBoxLayout(this);
        auto* pBar = new QToolBar(this);
        pLayout->addWidget(pBar);
        auto* pSplitter = new QSplitter(this);
        pLayout->addWidget(pSplitter, 1);

        auto* pSide = new QWidget(pSplitter);
        auto* pSideLayout = new QVBoxLayout(pSide);
        pSideLayout->setContentsMargins(0, 0, 0, 0);
        // Group 0 and group 1 become a list of their own, each left out when it has no choices.
        for (int nGroup = 0; nGroup < 2; ++nGroup) {
            bool bAny = false;
            for (const SPrintPreviewChoice& choice : options.m_choices) bAny = bAny || choice.m_nGroup == nGroup;
            if (!bAny) continue;
            pSideLayout->addWidget(new QLabel(nGroup == 0 ? PreviewText("#6007") : PreviewText("#6008"), pSide));
            auto* pList = new QListWidget(pSide);
            pList->setObjectName(nGroup == 0 ? QStringLiteral("printReports") : QStringLiteral("printFilter"));
            for (std::size_t i = 0; i < options.m_choices.size(); ++i) {
                const SPrintPreviewChoice& choice = options.m_choices[i];
                if (choice.m_nGroup != nGroup) continue;
                auto* pItem = new QListWidgetItem(ToQString(choice.m_strCaption), pList);
                pItem->setFlags(pItem->flags() | Qt::ItemIsUserCheckable);
                pItem->setCheckState(choice.m_bChecked ? Qt::Checked : Qt::Unchecked);
                // The item remembers its index in m_choices, because its row in the list differs
                // from that index as soon as both groups are present. CurrentChecks and
                // OnEditFilter find the choice through it.
                pItem->setData(Qt::UserRole, static_cast<int>(i));
                m_items.push_back(pItem);
            }
            // Connected after the list is filled, so that setting the first check states does not
            // start a rebuild. At this point the preview widget does not exist yet.
            connect(pList, &QListWidget::itemChanged, this, [this] { OnChoicesChanged(); });
            pSideLayout->addWidget(pList, 1);
        }
        if (!options.m_legend.empty()) {
            pSideLayout->addWidget(new QLabel(PreviewText("#1119"), pSide));
            QStringList lines;
            for (const std::string& line : options.m_legend) lines << ToQString(line);
            auto* pLegend = new QLabel(lines.join(QLatin1Char('\n')), pSide);
            pLegend->setObjectName(QStringLiteral("printLegend"));
            pLegend->setWordWrap(true);
            pLegend->setAlignment(Qt::AlignTop | Qt::AlignLeft);
            pSideLayout->addWidget(pLegend);
        }
        if (options.m_choices.empty() && options.m_legend.empty()) pSide->hide();

        m_pView = new QPrintPreviewWidget(&m_printer, pSplitter);
        m_pView->setObjectName(QStringLiteral("printPreview"));
        // The widget asks for the pages whenever it builds the preview, also after updatePreview
        // in Rebuild, so drawing has this single entry.
        connect(m_pView, &QPrintPreviewWidget::paintRequested, this,
                [this](QPrinter* pPrinter) { PaintPages(*pPrinter); });
        pSplitter->setStretchFactor(1, 1);

        pBar->addAction(PreviewText("#6000"), this, [this] { m_pView->zoomIn(); });
        pBar->addAction(PreviewText("#6001"), this, [this] { m_pView->zoomOut(); });
        pBar->addAction(PreviewText("#6002"), this, [this] { m_pView->fitToWidth(); });
        pBar->addAction(PreviewText("#6003"), this, [this] { m_pView->fitInView(); });
        pBar->addSeparator();
        // The widget counts pages from 1, unlike the job, hence the lower limit of 1.
        pBar->addAction(PreviewText("#6004"), this,
                        [this] { m_pView->setCurrentPage(std::max(1, m_pView->currentPage() - 1)); });
        m_pPageLabel = new QLabel(pBar);
        pBar->addWidget(m_pPageLabel);
        pBar->addAction(PreviewText("#6005"), this, [this] {
            m_pView->setCurrentPage(std::min(m_pView->pageCount(), m_pView->currentPage() + 1));
        });
        pBar->addSeparator();
        if (m_options.m_editFilter) {
            QAction* pFilter = pBar->addAction(PreviewText("#6006"), this, [this] { OnEditFilter(); });
            pFilter->setObjectName(QStringLiteral("printFilterDialog"));
        }
        // The commands of the printouts get a tool bar row of their own under the first one.
        QToolBar* pCommands = pBar;
        // With commands present this bar goes in at layout index 1, between the first bar and the
        // splitter; otherwise pCommands stays the first bar and the loop adds nothing to it.
        if (!m_options.m_commands.empty()) {
            pCommands = new QToolBar(this);
            pCommands->setObjectName(QStringLiteral("printCommands"));
            pLayout->insertWidget(1, pCommands);
        }
        for (const SPrintPreviewCommand& command : m_options.m_commands) {
            QAction* pAction =
                pCommands->addAction(ToQString(TranslateCaption(command.m_strCaption)), this, [this, command] {
                    // A command gets the 0-based page: while the view shows page 3 it receives 2.
                    // It returns true when the printout has changed and must be made again.
                    if (command.m_run && command.m_run(std::max(0, m_pView->currentPage() - 1))) Rebuild();
                });
            pAction->setObjectName(ToQString(command.m_strName));
        }
        pBar->addAction(PreviewText("#1510"), this, [this] { OnPrint(); });
        pBar->addAction(PreviewText("#6009"), this, [this] { OnExportPdf(); });
        pBar->addSeparator();
        pBar->addAction(PreviewText("#1200"), this, [this] { accept(); });
        connect(m_pView, &QPrintPreviewWidget::previewChanged, this, [this] { UpdatePageLabel(); });
        // The preview widget has no mouse interface of its own, so its inner graphics view is
        // looked up. If none is found m_pGraphics stays null, and the drags, menus and double
        // clicks are simply absent.
        if (QGraphicsView* pGraphics = m_pView->findChild<QGraphicsView*>()) {
            m_pGraphics = pGraphics;
            // The filter sits on the viewport because a scroll area receives its mouse events
            // there, not on the view itself.
            pGraphics->viewport()->installEventFilter(this);
            // Moves without a button pressed show whether a line can be dragged.
            pGraphics->viewport()->setMouseTracking(true);
        }
        resize(1000, 720);
    }

    /// The page items of the view, in sheet order.
    std::vector<QGraphicsItem*> PageItems() const {
        // The position of an item in the result is its 0-based sheet number. Child items are left
        // out, as a page is a top-level item of the scene.
        std::vector<QGraphicsItem*> pages;
        if (!m_pGraphics || !m_pGraphics->scene()) return pages;
        for (QGraphicsItem* pItem : m_pGraphics->scene()->items())
            if (!pItem->parentItem()) pages.push_back(pItem);
        // The scene returns items in stacking order, so they are sorted from top to bottom and,
        // within a row, from left to right. SheetPointAt uses the same order; if one changed
        // alone, the drag frames would appear on the wrong sheet.
        std::sort(pages.begin(), pages.end(), [](QGraphicsItem* a, QGraphicsItem* b) {
            return a->pos().y() != b->pos().y() ? a->pos().y() < b->pos().y() : a->pos().x() < b->pos().x();
        });
        return pages;
    }

    /// A point of a sheet (device units) in its page item's coordinates.
    QPointF SheetToItem(QGraphicsItem* pPage, int nPage, const CPoint& point) const {
        // The inverse of the conversion in SheetPointAt, including the one-unit margin. With an
        // item 602 wide starting at 0 and a sheet 6000 dots wide, x = 3000 gives 0 + 1 + 600 *
        // 3000 / 6000 = 301.
        const QRectF bounds = pPage->boundingRect();
        const QRect full = QtPrintLayoutOf(m_job, nPage).fullRectPixels(m_printer.resolution());
        return {bounds.left() + 1 + (bounds.width() - 2) * point.x / std::max(1, full.width()),
                bounds.top() + 1 + (bounds.height() - 2) * point.y / std::max(1, full.height())};
    }

    /// The dragged line where the mouse has taken it: its ends moved by the drag so far.
    void ShowDragLine(const QPoint& viewPoint) {
        int nPage = 0;
        CPoint point;
        // Off the sheet where the drag began, the line stays where it was last drawn. Without
        // known line ends there is nothing to draw, though the drag itself goes on.
        if (!m_bDragLine || !SheetPointAt(viewPoint, nPage, point) || nPage != m_nDragPage) return;
        const std::vector<QGraphicsItem*> pages = PageItems();
        if (nPage >= static_cast<int>(pages.size())) return;
        QGraphicsItem* pPage = pages[static_cast<std::size_t>(nPage)];
        // The shift is counted from the press point, not from the previous mouse move, so rounding
        // errors do not add up during a drag.
        const int dx = point.x - m_dragFrom.x, dy = point.y - m_dragFrom.y;
        // A line moves across itself only: a vertical line sideways, a horizontal one up or down.
        const bool bVertical = std::abs(m_dragLine2.x - m_dragLine1.x) < std::abs(m_dragLine2.y - m_dragLine1.y);
        // Ends at (500, 100) and (500, 900) differ by 0 across and 800 down, so the line is
        // vertical and takes just dx. This limits what is shown; the callback on release gets the
        // full mouse point.
        const CPoint shift(bVertical ? dx : 0, bVertical ? 0 : dy);
        const auto toView = [&](const CPoint& p) {
            return m_pGraphics->mapFromScene(pPage->mapToScene(SheetToItem(pPage, nPage, p)));
        };
        const QPoint a = toView(CPoint(m_dragLine1.x + shift.x, m_dragLine1.y + shift.y));
        const QPoint b = toView(CPoint(m_dragLine2.x + shift.x, m_dragLine2.y + shift.y));
        // The two ends may come in either order, so the rectangle is normalized before its thin
        // side is set to two pixels, which keeps the line visible at any zoom.
        QRect band = QRect(a, b).normalized();
        if (bVertical)
            band.setWidth(2);
        else
            band.setHeight(2);
        // Created at the first drag and then reused; the viewport owns it as its parent.
        if (!m_pDragLine) m_pDragLine = new QRubberBand(QRubberBand::Line, m_pGraphics->viewport());
        m_pDragLine->setGeometry(band);
        m_pDragLine->show();
    }

    void HideDragLine() {
        if (m_pDragLine) m_pDragLine->hide();
    }

    /// The sheet (0-based) and the point in its device units under a point of the pages'
    /// view; false when no page is there.
    bool SheetPointAt(const QPoint& viewPoint, int& nPage, CPoint& point) const {
        // The base of the mouse functions below: they turn a view point into a sheet and a
        // position through it, and give up when it returns false. nPage and point are left
        // untouched in that case.
        if (!m_pGraphics || !m_pGraphics->scene()) return false;
        const QPointF scenePoint = m_pGraphics->mapToScene(viewPoint);
        // The pages are the scene's top-level items, one under the other (or side by side).
        std::vector<QGraphicsItem*> pages;
        for (QGraphicsItem* pItem : m_pGraphics->scene()->items())
            if (!pItem->parentItem()) pages.push_back(pItem);
        // Must stay the same order as in PageItems, because the index found here is used there to
        // pick the page item.
        std::sort(pages.begin(), pages.end(), [](QGraphicsItem* a, QGraphicsItem* b) {
            return a->pos().y() != b->pos().y() ? a->pos().y() < b->pos().y() : a->pos().x() < b->pos().x();
        });
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const QRectF bounds = pages[i]->boundingRect();
            const QPointF local = pages[i]->mapFromScene(scenePoint);
            // Gaps between the pages belong to no sheet. Items no larger than their margins are
            // skipped too, which keeps the divisions below away from zero.
            if (!bounds.contains(local) || bounds.width() <= 2 || bounds.height() <= 2) continue;
            nPage = static_cast<int>(i);
            // Each page has its own orientation, so the sheet size is taken for the page that was
            // hit.
            const QPageLayout layout = QtPrintLayoutOf(m_job, nPage);
            const QRect full = layout.fullRectPixels(m_printer.resolution());
            // The page item's rectangle has a one-unit margin on each side.
            const double fx = (local.x() - bounds.left() - 1) / (bounds.width() - 2);
            // The fraction of the sheet is scaled to device units: in an item 602 wide starting at
            // 0, x = 301 gives (301 - 1) / 600 = 0.5, which on a sheet 6000 dots wide is 3000. A
            // point on the margin itself lands slightly outside the sheet: x = 0 gives -10.
            const double fy = (local.y() - bounds.top() - 1) / (bounds.height() - 2);
            point = CPoint(static_cast<int>(fx * full.width()), static_cast<int>(fy * full.height()));
            return true;
        }
        return false;
    }

    /// A double click at a point of the pages' view (what the preview's double click does).
    void DoubleClickAt(const QPoint& viewPoint) {
        // The callback does the work and returns true when the pages have to be made again.
        int nPage = 0;
        CPoint point;
        if (m_options.m_onDoubleClick && SheetPointAt(viewPoint, nPage, point) &&
            m_options.m_onDoubleClick(nPage, point))
            Rebuild();
    }

    /// How many sheet device units five pixels of the view are at a point.
    int SheetTolerance(const QPoint& viewPoint) const {
        // Converts the point and the one five pixels to its right, and takes the difference, so
        // the tolerance follows the zoom. If a pixel covers 4 dots the result is about 20; zoomed
        // in to 2 dots a pixel it is about 10.
        int nPage = 0, nOther = 0;
        CPoint a, b;
        // Near the right edge the second point may miss the sheet or hit its neighbour; the
        // smallest tolerance is used then, as the difference would mean nothing.
        if (!SheetPointAt(viewPoint, nPage, a) || !SheetPointAt(viewPoint + QPoint(5, 0), nOther, b) || nOther != nPage)
            return 1;
        return std::max(1, b.x - a.x);
    }

    /// The edges of an object's rectangle a press takes (1 left, 2 top, 4 right, 8 bottom), 0
    /// inside it (the whole object moves).
    static int ObjectEdgesAt(const CRect& rect, const CPoint& point, int nGrip) {
        // The bits of both directions add up to a corner: 3 is top left, 6 top right, 9 bottom
        // left and 12 bottom right. On a rectangle from x = 100 to 300 with a grip of 10, x = 295
        // sets 4. Where an object is so narrow that both sides are within reach, the left one
        // wins, and likewise the top.
        int n = 0;
        if (std::abs(point.x - rect.left) <= nGrip)
            n |= 1;
        else if (std::abs(point.x - rect.right) <= nGrip)
            n |= 4;
        if (std::abs(point.y - rect.top) <= nGrip)
            n |= 2;
        else if (std::abs(point.y - rect.bottom) <= nGrip)
            n |= 8;
        return n;
    }

    /// The dragged object's rectangle with the mouse at a point of its sheet.
    CRect DraggedObjectRect(const CPoint& point) const {
        // Shared by the frame shown during the drag and the result on release, so the object ends
        // up where its frame was. Works from the rectangle at the press and the whole distance
        // since then.
        const int dx = point.x - m_objFrom.x, dy = point.y - m_objFrom.y;
        CRect r = m_objRect;
        if (m_nObjEdges == 0) {
            r.OffsetRect(dx, dy);
            return r;
        }
        // Just the edges that were taken move. With edges 12, a rectangle (100, 100, 300, 200) and
        // a drag by (20, 10), the result is (100, 100, 320, 210).
        if (m_nObjEdges & 1) r.left += dx;
        if (m_nObjEdges & 4) r.right += dx;
        if (m_nObjEdges & 2) r.top += dy;
        if (m_nObjEdges & 8) r.bottom += dy;
        // An edge pulled past the opposite one turns the rectangle over; this puts left before
        // right and top before bottom again, which the size test below relies on.
        r.NormalizeRect();
        // Never smaller than eight pixels of the view.
        const int nMin = std::max(1, m_nDragTolerance * 8 / 5);
        // A rectangle that is too small grows to the right and downwards; its left and top edges
        // keep their place.
        if (r.Width() < nMin) r.right = r.left + nMin;
        if (r.Height() < nMin) r.bottom = r.top + nMin;
        return r;
    }

    /// The frame of the dragged object where the mouse has taken it.
    void ShowDragObject(const QPoint& viewPoint) {
        int nPage = 0;
        CPoint point;
        // Outside the object's own sheet the frame stays at its last place, while a release there
        // puts the object back.
        if (!SheetPointAt(viewPoint, nPage, point) || nPage != m_nObjPage) return;
        const std::vector<QGraphicsItem*> pages = PageItems();
        if (nPage >= static_cast<int>(pages.size())) return;
        QGraphicsItem* pPage = pages[static_cast<std::size_t>(nPage)];
        const CRect r = DraggedObjectRect(point);
        const auto toView = [&](const CPoint& p) {
            return m_pGraphics->mapFromScene(pPage->mapToScene(SheetToItem(pPage, nPage, p)));
        };
        const QRect band = QRect(toView(r.TopLeft()), toView(r.BottomRight())).normalized();
        // Made once and kept for later drags, with the viewport as its owner.
        if (!m_pDragObject) {
            m_pDragObject = new QRubberBand(QRubberBand::Rectangle, m_pGraphics->viewport());
            m_pDragObject->setObjectName(QStringLiteral("printDragObject"));
        }
        m_pDragObject->setGeometry(band);
        m_pDragObject->show();
    }

    /// A press on a movable object starts moving it, on its edge or corner resizing it.
    bool PressOnObject(const QPoint& viewPoint) {
        // Both callbacks are required here, so ReleaseObject, which runs after a successful press,
        // can call m_onObjectDrag without testing it.
        if (!m_options.m_objectAt || !m_options.m_onObjectDrag) return false;
        int nPage = 0;
        CPoint point;
        CRect rect;
        if (!SheetPointAt(viewPoint, nPage, point) || !m_options.m_objectAt(nPage, point, rect)) return false;
        rect.NormalizeRect();
        // Fixed at the press and used for the edge test and the minimum size, so both keep the
        // same scale during the whole drag.
        m_nDragTolerance = SheetTolerance(viewPoint);
        // A page of 0 or more marks the object drag as running; eventFilter sends moves and
        // releases to it as long as that holds.
        m_nObjPage = nPage;
        m_objFrom = point;
        m_objRect = rect;
        m_nObjEdges = ObjectEdgesAt(rect, point, m_nDragTolerance);
        return true;
    }

    /// The release of an object: it goes where the mouse has taken it (on the same sheet).
    void ReleaseObject(const QPoint& viewPoint) {
        // The drag is ended before the callback is called, so mouse events that arrive while it
        // runs are not taken for part of the drag. The page is kept in a local for the call.
        const int nObjPage = m_nObjPage;
        m_nObjPage = -1;
        if (m_pDragObject) m_pDragObject->hide();
        int nPage = 0;
        CPoint point;
        // Released off the sheet, the object counts as not moved: the distance becomes zero. The
        // callback is called all the same, as it is after a plain click on the object.
        if (!SheetPointAt(viewPoint, nPage, point) || nPage != nObjPage) point = m_objFrom;
        if (m_options.m_onObjectDrag(nObjPage, m_objFrom, DraggedObjectRect(point))) Rebuild();
    }

    /// The right-click menu at a point of the pages' view.
    void ContextMenuAt(const QPoint& viewPoint, const QPoint& globalPoint) {
        // The page under the mouse is what counts here, not the current page that the tool bar
        // commands use.
        int nPage = 0;
        CPoint point;
        if (!m_options.m_contextMenu || !SheetPointAt(viewPoint, nPage, point)) return;
        const std::vector<SPrintPreviewCommand> entries = m_options.m_contextMenu(nPage, point);
        // No entries at this point means no menu, rather than an empty one.
        if (entries.empty()) return;
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("printContextMenu"));
        for (const SPrintPreviewCommand& entry : entries) {
            // An entry with neither caption nor function stands for a separator.
            if (entry.m_strCaption.empty() && !entry.m_run) {
                menu.addSeparator();
                continue;
            }
            QAction* pAction = menu.addAction(ToQString(TranslateCaption(entry.m_strCaption)));
            pAction->setObjectName(ToQString(entry.m_strName));
            // The entry is captured by value together with the page that was clicked, so the
            // action does not depend on where the mouse is when it is chosen. A result of true
            // rebuilds the pages.
            connect(pAction, &QAction::triggered, this, [this, entry, nPage] {
                if (entry.m_run && entry.m_run(nPage)) Rebuild();
            });
        }
        menu.exec(globalPoint);
    }

    /// A press on a draggable line starts a drag; true when it did.
    bool PressAt(const QPoint& viewPoint) {
        // Objects go before lines: where both lie under the mouse the object is taken, and just
        // one of the two drags can be running.
        if (PressOnObject(viewPoint)) return true;
        if (!m_options.m_isLineAt || !m_options.m_onDrag) return false;
        int nPage = 0;
        CPoint point;
        if (!SheetPointAt(viewPoint, nPage, point)) return false;
        const int nTolerance = SheetTolerance(viewPoint);
        if (!m_options.m_isLineAt(nPage, point, nTolerance)) return false;
        // Setting the page starts the line drag for eventFilter. The press point and tolerance are
        // kept because the release hands them to the callback, which can find the same line again
        // with them.
        m_nDragPage = nPage;
        m_dragFrom = point;
        m_nDragTolerance = nTolerance;
        // The ends are needed just to show the line while it moves. If they are not available the
        // drag still works, without the visible line.
        m_bDragLine = m_options.m_lineEnds && m_options.m_lineEnds(nPage, point, nTolerance, m_dragLine1, m_dragLine2);
        return true;
    }

    /// The release of a drag: the line goes where the mouse is (on the same sheet).
    void ReleaseAt(const QPoint& viewPoint) {
        // Ended before the callback for the same reason as in ReleaseObject.
        const int nDragPage = m_nDragPage;
        m_nDragPage = -1;
        HideDragLine();
        int nPage = 0;
        CPoint point;
        // A click without movement, or a release off the sheet, changes nothing. This differs from
        // objects, whose callback is told in either case.
        if (!SheetPointAt(viewPoint, nPage, point) || nPage != nDragPage || point == m_dragFrom) return;
        if (m_options.m_onDrag(nPage, m_dragFrom, point, m_nDragTolerance)) Rebuild();
    }

protected:
    // Returning true keeps an event from the graphics view, so a drag does not also trigger the
    // view's own mouse handling. Events that are not used go on to the base class.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
        if (m_pGraphics && pWatched == m_pGraphics->viewport() && pEvent->type() == QEvent::MouseButtonDblClick) {
            DoubleClickAt(static_cast<QMouseEvent*>(pEvent)->position().toPoint());
            return true;
        }
        if (m_pGraphics && pWatched == m_pGraphics->viewport()) {
            // Null for events that are not mouse events, which is why each mouse branch tests it
            // first.
            const auto* pMouse = dynamic_cast<QMouseEvent*>(pEvent);
            // A press that hits neither an object nor a line goes on to the view as usual.
            if (pMouse && pEvent->type() == QEvent::MouseButtonPress && pMouse->button() == Qt::LeftButton &&
                PressAt(pMouse->position().toPoint()))
                return true;
            if (pEvent->type() == QEvent::ContextMenu) {
                const auto* pMenu = static_cast<QContextMenuEvent*>(pEvent);
                ContextMenuAt(pMenu->pos(), pMenu->globalPos());
                return true;
            }
            // The object branches come before the line branches and return, so the cursor stays as
            // it was at the press while an object is moved or resized.
            if (pMouse && pEvent->type() == QEvent::MouseButtonRelease && m_nObjPage >= 0) {
                ReleaseObject(pMouse->position().toPoint());
                return true;
            }
            if (pMouse && pEvent->type() == QEvent::MouseMove && m_nObjPage >= 0) {
                ShowDragObject(pMouse->position().toPoint());
                return true;
            }
            if (pMouse && pEvent->type() == QEvent::MouseButtonRelease && m_nDragPage >= 0) {
                ReleaseAt(pMouse->position().toPoint());
                return true;
            }
            if (pMouse && pEvent->type() == QEvent::MouseMove) {
                // Over a draggable line (or while dragging one) the cursor says it can be moved.
                int nPage = 0;
                CPoint point;
                const QPoint at = pMouse->position().toPoint();
                // While a line is being dragged the cursor keeps its shape even when the mouse has
                // left the line. The page test comes first and short-circuits, so the point is not
                // necessarily filled in afterwards.
                const bool bLine = m_nDragPage >= 0 || (m_options.m_isLineAt && SheetPointAt(at, nPage, point) &&
                                                        m_options.m_isLineAt(nPage, point, SheetTolerance(at)));
                CRect object;
                // The point is worked out again, because the line test above may have skipped it.
                // Objects take precedence over lines, in the same order as in PressAt.
                if (m_options.m_objectAt && SheetPointAt(at, nPage, point) &&
                    m_options.m_objectAt(nPage, point, object)) {
                    // Over a design object: a move inside it, a resize on its edges and corners.
                    object.NormalizeRect();
                    const int nEdges = ObjectEdgesAt(object, point, SheetTolerance(at));
                    Qt::CursorShape shape = Qt::SizeAllCursor;
                    // 3 is left and top, 12 right and bottom: both corners lie on the falling
                    // diagonal. 6 and 9 are the corners of the rising one. With 0 the cursor stays
                    // the one for moving.
                    if (nEdges == 3 || nEdges == 12)
                        shape = Qt::SizeFDiagCursor;
                    else if (nEdges == 6 || nEdges == 9)
                        shape = Qt::SizeBDiagCursor;
                    else if (nEdges == 1 || nEdges == 4)
                        shape = Qt::SizeHorCursor;
                    else if (nEdges == 2 || nEdges == 8)
                        shape = Qt::SizeVerCursor;
                    m_pGraphics->viewport()->setCursor(shape);
                } else if (bLine)
                    m_pGraphics->viewport()->setCursor(Qt::SizeAllCursor);
                else
                    m_pGraphics->viewport()->unsetCursor();
                // Consumed during a line drag alone; a plain move has set the cursor and still
                // reaches the view.
                if (m_nDragPage >= 0) {
                    ShowDragLine(at);
                    return true;
                }
            }
        }
        return QDialog::eventFilter(pWatched, pEvent);
    }

private:
    void PaintPages(QPrinter& printer) {
        // With no pages the painter is not begun, so nothing is drawn.
        if (m_job.m_nPages <= 0) return;
        // The same printer is used for each pass, and the last pass left it with the orientation
        // of its last page. Without this reset, page 0 could come out in the wrong orientation.
        printer.setPageLayout(QtPrintFirstLayout(m_job));
        QPainter painter;
        if (!painter.begin(&printer)) return;
        // Draws the whole job with smooth shapes switched on, which printing and export leave off.
        QtPrintPages(printer, painter, m_job, printer.resolution(), -1, -1, true);
        painter.end();
    }

    void UpdatePageLabel() {
        m_pPageLabel->setText(QStringLiteral(" %1 / %2 ").arg(m_pView->currentPage()).arg(m_pView->pageCount()));
    }

    // Returns the states in the order of m_choices, whatever the order of the lists, because the
    // callbacks know the choices by that index.
    std::vector<bool> CurrentChecks() const {
        std::vector<bool> checks(m_options.m_choices.size(), false);
        for (QListWidgetItem* pItem : m_items) {
            const auto i = static_cast<std::size_t>(pItem->data(Qt::UserRole).toInt());
            if (i < checks.size()) checks[i] = pItem->checkState() == Qt::Checked;
        }
        return checks;
    }

    void OnEditFilter() {
        // Called without a test because the action that leads here is added just when the callback
        // is set. It gets the present checks and returns the new ones.
        const std::vector<bool> checks = m_options.m_editFilter(CurrentChecks());
        // An empty answer leaves the checks and the pages as they are.
        if (checks.empty()) return;
        for (QListWidgetItem* pItem : m_items) {
            const auto i = static_cast<std::size_t>(pItem->data(Qt::UserRole).toInt());
            if (i >= checks.size()) continue;
            // Without the blocker each changed item would report itself and rebuild the whole job.
            // The lists stay silent instead, and one rebuild follows at the end.
            const QSignalBlocker block(pItem->listWidget());
            pItem->setCheckState(checks[i] ? Qt::Checked : Qt::Unchecked);
        }
        OnChoicesChanged();
    }

    void OnChoicesChanged() { Rebuild(); }

    // The common end of changes to the printout: the job is made anew from the checks, then
    // updatePreview has the widget ask for the pages, which PaintPages draws from the new job.
    // Without a rebuild callback the preview stays as it is.
    void Rebuild() {
        if (!m_options.m_rebuild) return;
        // The job must be replaced before the update, as both the drawing and the conversion of
        // mouse points read m_job.
        m_job = m_options.m_rebuild(CurrentChecks());
        m_pView->updatePreview();
    }

    static std::string TranslateCaption(const std::string& caption) { return TranslateText(caption); }

    void OnPrint() {
        std::string strError;
        // False with an empty error means that the user cancelled the print dialog, which needs no
        // message.
        if (!m_host.PrintWithDialog(m_job, strError) && !strError.empty())
            QMessageBox::warning(this, windowTitle(), ToQString(strError));
    }

    void OnExportPdf() {
        // The timetable's name proposed, as the ribbon's export does (the field stood empty).
        const QString proposed =
            m_job.m_strTitle.empty() ? QString() : ToQString(m_job.m_strTitle) + QStringLiteral(".pdf");
        const QString path =
            pux_qt::AskSaveFilePath(this, PreviewText("#6010"), proposed, QStringLiteral("PDF (*.pdf)"));
        // An empty path means that the file dialog was cancelled.
        if (path.isEmpty()) return;
        std::string strError;
        if (!m_host.ExportPdf(FromQString(path), m_job, strError))
            QMessageBox::warning(this, windowTitle(), ToQString(strError));
    }

    CQtPrintHost& m_host;
    // The job now shown; printing and export use it too, so they follow the checks made in this
    // window.
    SPrintJob m_job;
    SPrintPreviewOptions m_options;
    int m_nDragPage = -1;  ///< the sheet of the line being dragged, -1 none
    // Where the press took the line, in device units of its sheet.
    CPoint m_dragFrom;
    int m_nDragTolerance = 1;
    bool m_bDragLine = false;  ///< the ends of the dragged line are known
    CPoint m_dragLine1, m_dragLine2;
    QRubberBand* m_pDragLine = nullptr;  ///< the line shown while dragging (a child of the view)
    int m_nObjPage = -1;                 ///< the sheet of the object being moved or resized, -1 none
    // The press point in device units of the sheet, from which the distance of the drag is
    // counted.
    CPoint m_objFrom;
    CRect m_objRect;                       ///< its rectangle when the press took it
    int m_nObjEdges = 0;                   ///< the edges taken (0: the whole object moves)
    QRubberBand* m_pDragObject = nullptr;  ///< the object's frame shown while dragging
    QPrinter m_printer;
    QPrintPreviewWidget* m_pView = nullptr;
    QGraphicsView* m_pGraphics = nullptr;
    // The items of both lists together; the lists own them, and each carries its choice index as
    // data.
    std::vector<QListWidgetItem*> m_items;
    QLabel* m_pPageLabel = nullptr;
};

}  // namespace

// Returns true once the complete file is in place. On failure strError holds a text for the user,
// and a file that already stood at the path is kept.
bool CQtPrintHost::ExportPdf(const std::string& path, const SPrintJob& job, std::string& strError) {
    strError.clear();
    if (job.m_nPages <= 0) {
        strError = TranslateText("#6012");
        return false;
    }
    if (!EnsureQtApplication()) {
        strError = TranslateText("#6016") + " " + GetQtApplicationError();
        return false;
    }
    // QSaveFile writes to a temporary file and puts it in place of the target on commit, so a
    // failed export does not leave half a PDF there.
    QSaveFile file(ToQString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        strError = FormatTranslatedId(6014, path) + " " + FromQString(file.errorString());
        return false;
    }
    bool bOk = true;
    {
        // The writer lives in its own block: the painter and then the writer are finished before
        // the commit below, so the PDF is complete when the file is put in place.
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("pux"));
        if (!job.m_strTitle.empty()) writer.setTitle(ToQString(job.m_strTitle));
        // The page callback gets sheets measured at the job's own resolution here, whereas a
        // printer uses its device resolution. The same value is passed to QtPrintPages, since
        // sheet size and drawing have to match.
        writer.setResolution(job.m_nDpi);
        bOk = writer.setPageLayout(QtPrintFirstLayout(job));
        if (bOk) {
            QPainter painter;
            // Drawing is skipped if the painter cannot begin. The painter may still be active
            // after a failed page, hence the test before end.
            bOk = painter.begin(&writer) && QtPrintPages(writer, painter, job, job.m_nDpi);
            if (painter.isActive()) painter.end();
        }
    }
    // The commit is not tried after a failed drawing. If bOk is still true inside the branch, it
    // was the commit that failed, and the file's own error text explains it; otherwise the
    // temporary file is discarded.
    if (!bOk || !file.commit()) {
        if (bOk)
            strError = FormatTranslatedId(6014, path) + " " + FromQString(file.errorString());
        else {
            file.cancelWriting();
            strError = FormatTranslatedId(6015, path);
        }
        return false;
    }
    return true;
}

// False has two meanings: with a text in strError the job was empty or printing failed, with an
// empty one the user cancelled. OnPrint tells them apart this way.
bool CQtPrintHost::PrintWithDialog(const SPrintJob& job, std::string& strError) {
    strError.clear();
    if (job.m_nPages <= 0) {
        strError = TranslateText("#6012");
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    // The printer chosen earlier in PrinterSetup is offered; without one Qt's default stays.
    if (!m_strPrinterName.empty()) printer.setPrinterName(ToQString(m_strPrinterName));
    // Set before the dialog so that it opens with the job's paper and orientation.
    // QtPrintToPrinter sets the layout again afterwards, for the first page of the chosen range.
    printer.setPageLayout(QtPrintFirstLayout(job));
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    // Limits the page range in the dialog to the job's pages, counted from 1.
    dialog.setMinMax(1, job.m_nPages);
    if (dialog.exec() != QDialog::Accepted) return false;
    if (!QtPrintToPrinter(printer, job)) {
        strError = TranslateText("#6013");
        return false;
    }
    return true;
}

// Uses the print dialog just to choose a printer; nothing is printed. A cancelled dialog returns
// false with an empty strError and keeps the earlier choice.
bool CQtPrintHost::PrinterSetup(std::string& strError) {
    strError.clear();
    QPrinter printer(QPrinter::HighResolution);
    if (!m_strPrinterName.empty()) printer.setPrinterName(ToQString(m_strPrinterName));
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    // Printing to a file and page ranges belong to a particular job, so they are not offered here.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setWindowTitle(PreviewText("#6011"));
    if (dialog.exec() != QDialog::Accepted) return false;
    // The name alone is kept, in this object; other settings made in the dialog are dropped with
    // the local printer.
    m_strPrinterName = FromQString(printer.printerName());
    return true;
}

// Runs the preview as a modal dialog and returns when it is closed. The dialog works on its own
// copies, so a rebuilt job does not reach the caller's.
void CQtPrintHost::ShowPreview(const SPrintJob& job, const SPrintPreviewOptions& options) {
    CQtPrintPreviewDialog dialog(*this, job, options);
    dialog.exec();
}
