// Printing the demo school: its class, teacher and room reports to PDF through the Qt print
// host (page counts, every class name in the file's text, page 1 against a stored picture),
// and the print preview window with its report ticks and legend, and thin lines kept when its
// pages are shown scaled down.

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPrintPreviewWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GuiTestUtil.h"
#include "document/CPuxDoc.h"
#include "model/CRok.h"
#include "platform/CDC.h"
#include "platform/FileUtil.h"
#include "platform/MessageBox.h"
#include "platform/qt/CQtPrintHost.h"
#include "printing/render/CTlacZostava.h"
#include "printing/render/ReportPrintJob.h"
#include "records/CTrieda.h"

namespace {

namespace fs = std::filesystem;

/// The standard output of a command; empty when it cannot run.
std::string PrintPdfRun(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
        pclose(p);
    }
    return out;
}

bool PrintPdfHasPoppler() { return std::system("pdftotext -v >/dev/null 2>&1") == 0; }

int PrintPdfPageCount(const fs::path& pdf) {
    std::istringstream in(PrintPdfRun("pdfinfo '" + pdf.string() + "'"));
    for (std::string line; std::getline(in, line);)
        if (line.rfind("Pages:", 0) == 0) return std::stoi(line.substr(6));
    return -1;
}

struct PrintPdfDemo {
    CPuxDoc doc;
    bool bLoaded = false;
    PrintPdfDemo() {
        SetQuietMode(true);
        bLoaded = doc.ReadDocumentFile((GetProgramDataFolder() / "demos" / "demo.pux").string());
        SetQuietMode(false);
    }
    /// Writes the report of the kind as PDF; the number of sheets.
    int Export(int nKind, const fs::path& pdf) {
        std::unique_ptr<CTlacZostava> pCopy = doc.MakePrintCopy(*doc.FindZostava(nKind));
        CReportPrintJob job({pCopy.get()});
        CQtPrintHost host;
        std::string strError;
        EXPECT_TRUE(host.ExportPdf(pdf.string(), job.MakePrintJob("demo"), strError)) << strError;
        return job.GetSheetCount();
    }
};

/// Mean absolute difference of two pictures per channel, 0..255; -1 for different sizes.
double PrintPdfImageDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * x.width() * x.height());
}

}  // namespace

TEST(PrintPdf, DemoReportsToPdf) {
    if (!PrintPdfHasPoppler()) GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo, pdftoppm) are not installed";
    ASSERT_TRUE(EnsureQtApplication());
    gui_test::LoadEnglishTexts();
    PrintPdfDemo demo;
    ASSERT_TRUE(demo.bLoaded);
    const CRok& rok = *demo.doc.m_pRok;
    const fs::path dir = gui_test::ArtifactDir();

    const fs::path classes = dir / "print_demo_classes.pdf";
    EXPECT_EQ(demo.Export(0, classes), rok.m_lstTriedy.GetCount());
    EXPECT_EQ(PrintPdfPageCount(classes), rok.m_lstTriedy.GetCount());
    const std::string text = PrintPdfRun("pdftotext -layout '" + classes.string() + "' -");
    for (const CTrieda* p : rok.m_lstTriedy) EXPECT_NE(text.find(p->GetName()), std::string::npos) << p->GetName();

    const fs::path teachers = dir / "print_demo_teachers.pdf";
    EXPECT_EQ(demo.Export(1, teachers), rok.m_lstUcitelia.GetCount());
    EXPECT_EQ(PrintPdfPageCount(teachers), rok.m_lstUcitelia.GetCount());
    const fs::path rooms = dir / "print_demo_rooms.pdf";
    EXPECT_EQ(demo.Export(3, rooms), rok.m_lstUcebne.GetCount());
    EXPECT_EQ(PrintPdfPageCount(rooms), rok.m_lstUcebne.GetCount());

    // Page 1 of each against its stored picture (the footer's date and the fonts of the
    // machine may differ a little).
    for (const auto& [pdf, reference] :
         {std::pair{classes, "print_demo_classes_p1.png"}, std::pair{teachers, "print_demo_teachers_p1.png"},
          std::pair{rooms, "print_demo_rooms_p1.png"}}) {
        const fs::path stem = dir / fs::path(reference).stem();
        PrintPdfRun("pdftoppm -r 50 -f 1 -l 1 -singlefile -png '" + pdf.string() + "' '" + stem.string() + "'");
        const QImage page(QString::fromStdString(stem.string() + ".png"));
        ASSERT_FALSE(page.isNull()) << stem;
        const fs::path stored = fs::path(PUX_GUI_TEST_DATA) / reference;
        const QImage expected(QString::fromStdString(stored.string()));
        ASSERT_FALSE(expected.isNull()) << "no stored picture " << stored << " (the new one is " << stem << ".png)";
        const double d = PrintPdfImageDifference(page, expected);
        EXPECT_GE(d, 0.0) << "page size " << page.width() << "x" << page.height();
        EXPECT_LT(d, 4.0) << reference;
    }
    ClearTranslations();
}

/// The demo's daily attendance sheet, duty list and class list print their own rows and
/// columns (the demo once held these reports as they were before they had any: the attendance
/// sheet printed only its period numbers, the lists only the names). The lists are portrait.
TEST(PrintPdf, DemoAttendanceAndListsPrintTheirRowsAndColumns) {
    if (!PrintPdfHasPoppler()) GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo, pdftoppm) are not installed";
    ASSERT_TRUE(EnsureQtApplication());
    gui_test::LoadEnglishTexts();
    PrintPdfDemo demo;
    ASSERT_TRUE(demo.bLoaded);
    const CRok& rok = *demo.doc.m_pRok;
    ASSERT_GT(rok.m_lstTriedy.GetCount(), 0);
    const CTrieda* pFirst = rok.m_lstTriedy.GetAt(0);
    struct SCase {
        int nKind;
        bool bPortrait;
        std::vector<std::string> texts;
    };
    const SCase cases[] = {
        {26, false, {"Ders Adı", "Derse Gelmeyen Öğrenci Numaraları", "TOPLAM", "ÖĞRETMENİN İMZASI"}},
        {27, true, {"Class teacher of"}},
        {28, true, {"Class teacher", "Home classroom", pFirst->GetColumnText(22006)}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.nKind);
        const fs::path pdf = gui_test::ArtifactDir() / ("print_demo_kind" + std::to_string(c.nKind) + ".pdf");
        EXPECT_GT(demo.Export(c.nKind, pdf), 0);
        const std::string text = PrintPdfRun("pdftotext -f 1 -l 1 '" + pdf.string() + "' -");
        for (const std::string& wanted : c.texts) {
            ASSERT_FALSE(wanted.empty());
            EXPECT_NE(text.find(wanted), std::string::npos) << wanted << " not in\n" << text;
        }
        std::istringstream info(PrintPdfRun("pdfinfo '" + pdf.string() + "'"));
        double dWidth = 0, dHeight = 0;
        for (std::string line; std::getline(info, line);)
            if (line.rfind("Page size:", 0) == 0) std::sscanf(line.c_str() + 10, " %lf x %lf", &dWidth, &dHeight);
        ASSERT_GT(dWidth, 0.0);
        EXPECT_EQ(dHeight > dWidth, c.bPortrait) << dWidth << " x " << dHeight;
    }
    ClearTranslations();
}

TEST(PrintPdf, PreviewShowsPagesReportTicksAndLegend) {
    ASSERT_TRUE(EnsureQtApplication());
    PrintPdfDemo demo;
    ASSERT_TRUE(demo.bLoaded);
    std::unique_ptr<CTlacZostava> pCopy = demo.doc.MakePrintCopy(*demo.doc.FindZostava(0));
    CReportPrintJob job({pCopy.get()});
    SPrintPreviewOptions options;
    options.m_strCaption = "Print preview";
    options.m_choices = {{"Class timetables", true}, {"Teacher timetables", false}};
    options.m_legend = {"Subject in the middle"};
    std::vector<bool> ticks;
    options.m_rebuild = [&](const std::vector<bool>& checks) {
        ticks = checks;
        return job.MakePrintJob("demo");
    };
    int nPages = 0;
    bool bLegend = false;
    gui_test::WhenModalShown([&](QWidget* pWindow) {
        auto* pView = pWindow->findChild<QPrintPreviewWidget*>(QStringLiteral("printPreview"));
        auto* pFilter = pWindow->findChild<QListWidget*>(QStringLiteral("printReports"));
        auto* pLegend = pWindow->findChild<QLabel*>(QStringLiteral("printLegend"));
        if (pView) {
            pView->updatePreview();
            nPages = pView->pageCount();
        }
        bLegend = pLegend && pLegend->text().contains(QStringLiteral("Subject"));
        if (pFilter && pFilter->count() == 2) pFilter->item(1)->setCheckState(Qt::Checked);
        pWindow->grab().save(QString::fromStdString((gui_test::ArtifactDir() / "print_preview.png").string()));
        pWindow->close();
    });
    CQtPrintHost host;
    host.ShowPreview(job.MakePrintJob("demo"), options);
    EXPECT_EQ(nPages, demo.doc.m_pRok->m_lstTriedy.GetCount());
    EXPECT_TRUE(bLegend);
    EXPECT_EQ(ticks, (std::vector<bool>{true, true}));
}

// The preview shows the printer's pages scaled down: a line a few printer dots thick is less than
// a screen pixel there, and it must still show (drawn sharp, the timetable's grid lines vanished
// or stayed by where they fell, so most of a class timetable's cells had no borders).
TEST(PrintPdf, PreviewShowsEveryThinLineOfAPageScaledDown) {
    ASSERT_TRUE(EnsureQtApplication());
    constexpr int kLines = 40;
    SPrintJob job;
    job.m_strTitle = "lines";
    job.m_nPages = 1;
    job.m_drawPage = [](CDC& dc, int, const CRect& sheet) {
        CPen pen;
        pen.CreatePen(PS_SOLID, std::max(1, sheet.Height() / 1500), RGB(255, 0, 0));
        const CPen* pOld = dc.SelectObject(&pen);
        for (int i = 1; i <= kLines; ++i) {
            const int y = sheet.Height() * i / (kLines + 2);
            dc.MoveTo(sheet.Width() / 10, y);
            dc.LineTo(sheet.Width() * 9 / 10, y);
        }
        dc.SelectObject(pOld);
    };
    SPrintPreviewOptions options;
    options.m_strCaption = "Print preview";
    int nRuns = -1;
    gui_test::WhenModalShown([&](QWidget* pWindow) {
        pWindow->resize(800, 700);
        auto* pView = pWindow->findChild<QPrintPreviewWidget*>(QStringLiteral("printPreview"));
        ASSERT_NE(pView, nullptr);
        pView->fitInView();
        for (int n = 0; n < 10; ++n) QCoreApplication::processEvents();
        const QImage image = pView->grab().toImage().convertToFormat(QImage::Format_RGB32);
        image.save(QString::fromStdString((gui_test::ArtifactDir() / "print_preview_lines.png").string()));
        // The red rows down the middle of the page, a run of touching rows counted once.
        nRuns = 0;
        bool bInRun = false;
        for (int y = 0; y < image.height(); ++y) {
            const QRgb p = image.pixel(image.width() / 2, y);
            const bool bRed = qRed(p) > qGreen(p) + 20 && qRed(p) > qBlue(p) + 20;
            if (bRed && !bInRun) ++nRuns;
            bInRun = bRed;
        }
        pWindow->close();
    });
    CQtPrintHost host;
    host.ShowPreview(job, options);
    EXPECT_EQ(nRuns, kLines) << "see print_preview_lines.png";
}
