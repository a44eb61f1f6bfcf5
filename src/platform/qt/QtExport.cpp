// PNG and PDF files drawn through CQtDC.

#include "platform/qt/QtExport.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>

#include "platform/qt/CQtDC.h"
#include "platform/qt/QtApp.h"
#include "platform/qt/QtConvert.h"

using namespace pux_qt;

// Runs a caller's drawing through a CQtDC into a picture or onto PDF pages and stores the result
// through a QSaveFile. Both functions check their sizes and the Qt application before they open
// the path, then commit the file or cancel it, so a failure leaves a file already at the path as
// it was. The inner blocks matter: the context, and for a PDF the writer too, must be finished
// before the file is committed.
bool RenderToPng(const std::string& path, CSize size, const std::function<void(CDC&)>& draw, COLORREF crBackground) {
    if (size.cx <= 0 || size.cy <= 0 || size.cx > 32768 || size.cy > 32768 || !EnsureQtApplication()) return false;
    QImage image(size.cx, size.cy, QImage::Format_RGB32);
    // A picture too large for memory comes back null: 32768 x 32768 at four bytes a pixel passes
    // the check above and needs 4 GiB.
    if (image.isNull()) return false;
    image.fill(ToQColor(crBackground));
    {
        CQtDC dc(image);
        if (!dc.IsValid()) return false;
        if (draw) draw(dc);
    }
    QSaveFile file(ToQString(path));
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (!image.save(&file, "PNG")) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool RenderToPdf(const std::string& path, const PdfPageSetup& setup, int nPages,
                 const std::function<void(CDC&, int)>& draw) {
    // Written as !(x > 0) so that a NaN size is refused too, which x <= 0 would let through.
    if (!(setup.dWidthMm > 0) || !(setup.dHeightMm > 0) || setup.nDpi <= 0 || !EnsureQtApplication()) return false;
    QSaveFile file(ToQString(path));
    if (!file.open(QIODevice::WriteOnly)) return false;
    bool bOk = true;
    {
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("pux"));
        if (!setup.strTitle.empty()) writer.setTitle(ToQString(setup.strTitle));
        writer.setResolution(setup.nDpi);
        const QPageSize pageSize(QSizeF(setup.dWidthMm, setup.dHeightMm), QPageSize::Millimeter);
        bOk = writer.setPageLayout(QPageLayout(pageSize, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        if (bOk) {
            CQtDC dc(writer);
            bOk = dc.IsValid();
            // The writer starts on its first page, so newPage runs only between pages: 3 pages
            // call it twice, and 0 or a negative count still gives one page.
            for (int nPage = 0; bOk && nPage < std::max(1, nPages); ++nPage) {
                if (nPage > 0) bOk = writer.newPage();
                if (bOk && draw) {
                    // Each page starts from a fresh drawing state.
                    const int nLevel = dc.SaveDC();
                    draw(dc, nPage);
                    dc.RestoreDC(nLevel);
                }
            }
            dc.End();
        }
    }
    if (!bOk) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
