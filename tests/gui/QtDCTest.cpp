// The device context on QPainter: pixels of fills and shapes, text measure and
// wrapping, PNG and PDF files.

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPicture>

#include <filesystem>
#include <fstream>

#include "GuiTestUtil.h"
#include "platform/qt/CQtDC.h"
#include "platform/qt/QtExport.h"

namespace {

// The tests below spell these channel values out again for Qt's own colours, such as QColor(220,
// 30, 40) for the red and qRgb(30, 60, 200) for the blue. A colour changed here has to change
// there too, or exact pixel comparisons fail.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(220, 30, 40);
constexpr COLORREF kGreen = RGB(20, 160, 60);
constexpr COLORREF kBlue = RGB(30, 60, 200);

// Rebuilds the colour from its channels through RGB, so that it compares directly with the
// constants above; the alpha of Qt's pixel is dropped. The coordinates must lie inside the image.
COLORREF PixelAt(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return RGB(static_cast<unsigned>(qRed(p)), static_cast<unsigned>(qGreen(p)), static_cast<unsigned>(qBlue(p)));
}

/// Whether any pixel in the rectangle differs from white.
bool HasInk(const QImage& image, const CRect& r) {
    // The rectangle is cut to the image first, so a caller may pass one that runs past the edges.
    // Right and bottom are exclusive, and an empty rectangle counts as having no ink.
    for (int y = std::max(0, r.top); y < std::min(image.height(), r.bottom); ++y)
        for (int x = std::max(0, r.left); x < std::min(image.width(), r.right); ++x)
            if (PixelAt(image, x, y) != kWhite) return true;
    return false;
}

// Gives each test a fresh white picture of 200 by 120 pixels, since googletest makes a new fixture
// object per test. Tests that draw on it finish the context, by closing its block or calling End,
// before they read pixels back.
class QtDCTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes googletest skip the test body, so no test paints or asks for
        // fonts without the Qt application.
        ASSERT_TRUE(EnsureQtApplication()) << GetQtApplicationError();
        m_image = QImage(200, 120, QImage::Format_RGB32);
        // A new QImage holds uninitialised pixels; without the fill, the checks for untouched
        // white would read leftovers.
        m_image.fill(Qt::white);
    }
    QImage m_image;
};

TEST_F(QtDCTest, FillsShapesAndLinesCoverExactlyTheirPixels) {
    {
        CQtDC dc(m_image);
        ASSERT_TRUE(dc.IsValid());
        dc.FillSolidRect(CRect(10, 10, 50, 40), kRed);
        CPen pen(PS_SOLID, 1, kBlue);
        CBrush brush(kGreen);
        dc.SelectObject(&pen);
        dc.SelectObject(&brush);
        dc.Rectangle(60, 10, 90, 30);
        dc.MoveTo(10, 60);
        dc.LineTo(40, 60);  // the end point stays out
        dc.FillGradientRect(CRect(100, 10, 200, 20), RGB(0, 0, 0), kWhite, GRADIENT_FILL_RECT_H);
        // Clipped: only the clip's part of the fill shows.
        dc.SaveDC();
        dc.IntersectClipRect(120, 50, 130, 60);
        dc.FillSolidRect(CRect(100, 40, 160, 80), kBlue);
        // Drops the clip set since SaveDC. Left in place, it would swallow the hollow rectangle at
        // (10, 80), which lies wholly outside 120..130 by 50..60.
        dc.RestoreDC(-1);
        // A hollow brush fills nothing.
        dc.SelectStockObject(NULL_BRUSH);
        dc.Rectangle(10, 80, 40, 110);
    }
    struct Case {
        int x, y;
        COLORREF colour;
    };
    // Right and bottom edges are exclusive: the fill of 10..50 by 10..40 ends with pixel (49, 39),
    // so (50, 39) and (49, 40) stay white. The rectangle of 60..90 by 10..30 has its blue border
    // at 60 and 89 across, with green from 61 to 88 between them.
    const Case cases[] = {
        {10, 10, kRed},    {49, 39, kRed},     {50, 39, kWhite},  {49, 40, kWhite},  {9, 10, kWhite},
        {60, 10, kBlue},   {89, 29, kBlue},    {90, 29, kWhite},  {61, 11, kGreen},  {88, 28, kGreen},
        {10, 60, kBlue},   {39, 60, kBlue},    {40, 60, kWhite},  {10, 61, kWhite},  {9, 60, kWhite},
        {120, 50, kBlue},  {129, 59, kBlue},   {119, 50, kWhite}, {130, 59, kWhite}, {120, 60, kWhite},
        {10, 80, kBlue},   {39, 109, kBlue},   {20, 95, kWhite},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PixelAt(m_image, c.x, c.y), c.colour) << "at " << c.x << "," << c.y;
    // The gradient runs from black at its left edge to white at its right edge.
    EXPECT_EQ(PixelAt(m_image, 100, 15), RGB(0, 0, 0));
    EXPECT_EQ(PixelAt(m_image, 199, 15), kWhite);
    // Column 150 is halfway through the gradient's 100..200, so a value near 127 is expected; the
    // bounds leave room for rounding and interpolation. One channel is enough because black to
    // white runs through greys.
    const unsigned mid = GetRValue(PixelAt(m_image, 150, 15));
    EXPECT_GT(mid, 100u);
    EXPECT_LT(mid, 160u);
}

/// Draws one primitive of the table on the context (fills, a rectangle, lines, a gradient,
/// italic texts whose glyphs overhang their box).
void DrawPrimitive(CDC& dc, int nKind, const CRect& r) {
    CPen pen(PS_SOLID, 3, kBlue);
    CBrush brush(kGreen);
    CFont font;
    // The font is as tall as the box, so the text scales with the place: 25 for the box of 45..70,
    // and 19 for the smaller second box inside it. Nothing fits the width, so long text may run
    // out at the right, which the clip test wants.
    font.CreateFont(r.Height(), 700, true, "Arial");
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    dc.SelectObject(&font);
    dc.SetTextColor(kRed);
    dc.SetBkMode(TRANSPARENT);
    switch (nKind) {
    case 0: dc.FillSolidRect(r, kRed); break;
    case 1: dc.Rectangle(r.left, r.top, r.right, r.bottom); break;
    case 2:
        dc.MoveTo(r.left, r.top + 2);
        dc.LineTo(r.right, r.top + 2);
        dc.MoveTo(r.left + 2, r.top);
        dc.LineTo(r.left + 2, r.bottom);
        break;
    case 3: dc.FillGradientRect(r, RGB(0, 0, 0), kWhite, GRADIENT_FILL_RECT_V); break;
    case 4: dc.TextOut(r.left, r.top, "fjÁgy"); break;
    // The default branch takes kind 5 and anything above it. A new primitive needs its own case
    // here and a higher bound in the loop of the test below, or it is never drawn.
    default: dc.DrawText("fjÁgy Wq", r, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP); break;
    }
}

TEST_F(QtDCTest, PrimitivesInsideOrAcrossTheClipDrawTheClippedPaintersPixels) {
    // Each primitive inside the clip, close to its edge, and across it: drawn with the clip it
    // leaves what the unclipped drawing leaves inside the clip, and nothing outside it.
    const CRect clip(40, 30, 160, 90);
    // Against the clip of 40..160 by 30..90, the first place is well inside, the second starts one
    // pixel in from the top left corner, the third crosses the left and bottom edges, and the
    // fourth the top and right edges.
    const CRect places[] = {CRect(60, 45, 120, 70), CRect(41, 31, 100, 52), CRect(20, 60, 90, 110),
                            CRect(130, 20, 190, 50)};
    for (int nKind = 0; nKind < 6; ++nKind)
        for (const CRect& place : places)
            for (const bool bSmooth : {false, true}) {
                QImage clipped(200, 120, QImage::Format_RGB32);
                clipped.fill(Qt::white);
                // Copied after the fill, so both pictures start white. QImage shares its data
                // until one copy is written to, so painting on one leaves the other alone.
                QImage whole = clipped;
                {
                    CQtDC dc(clipped);
                    dc.SetSmoothShapes(bSmooth);
                    dc.IntersectClipRect(clip);
                    DrawPrimitive(dc, nKind, place);
                    // A second, smaller primitive overlaps the first on the same context, so
                    // drawing over already painted pixels is compared as well, which matters where
                    // smoothed edges blend.
                    DrawPrimitive(dc, nKind, CRect(place.left + 3, place.top + 4, place.right - 5, place.bottom - 2));
                }
                {
                    CQtDC dc(whole);
                    dc.SetSmoothShapes(bSmooth);
                    DrawPrimitive(dc, nKind, place);
                    DrawPrimitive(dc, nKind, CRect(place.left + 3, place.top + 4, place.right - 5, place.bottom - 2));
                }
                // Differences are counted and checked once per combination, so a broken primitive
                // gives one failure with its kind, place and smoothing instead of one for each
                // pixel.
                int nDiffer = 0;
                for (int y = 0; y < clipped.height(); ++y)
                    for (int x = 0; x < clipped.width(); ++x) {
                        const bool bInside = clip.PtInRect(CPoint(x, y));
                        const QRgb want = bInside ? whole.pixel(x, y) : QColor(Qt::white).rgb();
                        if (clipped.pixel(x, y) != want) ++nDiffer;
                    }
                EXPECT_EQ(nDiffer, 0) << "primitive " << nKind << " at " << place.left << "," << place.top
                                      << (bSmooth ? ", smooth" : "");
            }
}

TEST_F(QtDCTest, APreviewPagesFillsReplaySmoothedAsThePaintersOwn) {
    // A preview records its pages and shows them scaled: a fill the page records without a
    // clip of its own still carries the smoothing, and replays as the smooth painter's fill.
    const CRect r(13, 17, 57, 41);
    QPicture recorded;
    {
        QPainter painter(&recorded);
        // The context is declared after the painter and so goes first; the painter then ends with
        // the block, which completes the recording before it is replayed.
        CQtDC dc(painter, CSize(200, 120));
        dc.SetSmoothShapes(true);
        dc.FillSolidRect(r, kRed);
        dc.MoveTo(70, 23);
        dc.LineTo(130, 23);
    }
    QPicture reference;
    {
        QPainter painter(&reference);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.fillRect(QRect(r.left, r.top, r.Width(), r.Height()), QColor(220, 30, 40));
        // The line from 70 to 130 leaves out its end point, so it covers columns 70 to 129: a fill
        // 60 wide and 1 high.
        painter.fillRect(QRect(70, 23, 60, 1), QColor(0, 0, 0));  // the default pen
    }
    const auto replay = [](const QPicture& picture) {
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // At this scale the edges fall between pixels: the left edge 13 lands at 4.81 and the
        // right edge 57 at 21.09. Smoothed and sharp fills therefore give different pixels, and a
        // lost smoothing hint shows.
        painter.scale(0.37, 0.37);
        painter.drawPicture(0, 0, picture);
        return image;
    };
    EXPECT_EQ(replay(recorded), replay(reference));
}

TEST_F(QtDCTest, FontsFillTheirLineHeightAndTextWrapsInsideItsRectangle) {
    CQtDC dc(m_image);
    for (const int nHeight : {10, 16, 24}) {
        CFont font;
        font.CreateFont(nHeight, FW_NORMAL, false, "");
        dc.SelectObject(&font);
        EXPECT_EQ(dc.GetTextExtent("Mg").cy, nHeight);
        EXPECT_LE(QFontMetricsF(dc.MakeQFont(font.GetSpec()), &m_image).height(), nHeight + 0.5);
        EXPECT_GT(dc.GetTextExtent("Mathematics").cx, dc.GetTextExtent("Math").cx);
        // The font is local to this pass, so the context is put back on a stock font before the
        // selected one is destroyed.
        dc.SelectStockObject(SYSTEM_FONT);
    }
    CFont font;
    font.CreateFont(16, FW_BOLD, false, "");
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kBlue);
    const CRect box(10, 10, 140, 110);
    const std::string text = "Mathematics and physics in the afternoon, &room 12";
    const TextLayout layout = dc.LayoutText(text, box, DT_WORDBREAK);
    ASSERT_GE(layout.lines.size(), 3u);
    for (const TextLine& line : layout.lines) EXPECT_LE(line.rect.right, box.right) << line.strText;
    dc.DrawText(text, box, DT_WORDBREAK);
    // The context is still in scope here, unlike in the tests that close a block around it, so
    // painting is ended explicitly before the image is read.
    dc.End();
    // Every laid-out line leaves ink in its own band, and nothing is drawn outside the box.
    for (const TextLine& line : layout.lines) EXPECT_TRUE(HasInk(m_image, line.rect)) << line.strText;
    EXPECT_FALSE(HasInk(m_image, CRect(140, 0, 200, 120)));
    // Lines are 16 high from the box's top at 10, with 2 pixels of slack: after three lines,
    // everything from row 60 down must be white.
    EXPECT_FALSE(HasInk(m_image, CRect(0, 10 + 16 * static_cast<int>(layout.lines.size()) + 2, 200, 120)));
}

TEST_F(QtDCTest, TextsDrawnAgainOnTheScreenStandWhereThePaintersOwnLineStands) {
    // Each text on a line of its own, its face's ascent plus descent centred in the line's
    // height; the reference is the painter's own text drawn at that baseline.
    struct SCase {
        const char* pszText;
        int nHeight;
        int nWeight;
    };
    const SCase cases[] = {
        {"Mathematics 5A", 13, FW_NORMAL},
        {"PE/CS", 11, FW_BOLD},
        {"\xC3\x84rzte \xC3\xBC\xC3\x9F fi", 16, FW_NORMAL},
        {"Physics, chemistry and sport", 12, FW_NORMAL},
        {"x", 21, FW_NORMAL},
    };
    const QSize size(220, 130);
    QImage reference(size, QImage::Format_RGB32);
    reference.fill(Qt::white);
    {
        QImage scratch(size, QImage::Format_RGB32);
        CQtDC dc(scratch);  // only for the fonts it makes
        QPainter painter(&reference);
        painter.setPen(QColor(qRgb(30, 60, 200)));
        int y = 2;
        for (const SCase& c : cases) {
            CFont font;
            font.CreateFont(c.nHeight, c.nWeight, false, "");
            const QFont face = dc.MakeQFont(font.GetSpec());
            const QFontMetricsF fm(face, &reference);
            painter.setFont(face);
            // Qt draws at the baseline, so the spare height is halved and the ascent added. With
            // height 16, ascent 11 and descent 3, the baseline would stand 1 + 11 = 12 below y.
            painter.drawText(QPointF(3, y + (c.nHeight - (fm.ascent() + fm.descent())) / 2.0 + fm.ascent()),
                             QString::fromUtf8(c.pszText));
            y += c.nHeight + 4;
        }
    }
    // Guards the comparison below: without it, two blank images would count as equal.
    ASSERT_TRUE(HasInk(reference, CRect(0, 0, size.width(), size.height())));
    // Through the context twice, each on a white image: the first lays the lines out, the
    // second takes them from what the first kept.
    for (int nPass = 0; nPass < 2; ++nPass) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            CQtDC dc(image);
            int y = 2;
            for (const SCase& c : cases) {
                CFont font;
                font.CreateFont(c.nHeight, c.nWeight, false, "");
                dc.SelectObject(&font);
                dc.SetBkMode(TRANSPARENT);
                dc.SetTextColor(kBlue);
                dc.DrawText(c.pszText, CRect(3, y, size.width(), y + c.nHeight), DT_SINGLELINE | DT_LEFT | DT_TOP | DT_NOCLIP);
                dc.SelectStockObject(SYSTEM_FONT);
                // Must advance just as the reference loop does, or every line after the first is
                // compared at the wrong height.
                y += c.nHeight + 4;
            }
        }
        int nDiffer = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) nDiffer += image.pixel(x, y) != reference.pixel(x, y);
        EXPECT_EQ(nDiffer, 0) << "pass " << nPass;
    }
}

TEST_F(QtDCTest, ExportsPngAndPdfAndRefusesUnwritablePaths) {
    const auto draw = [](CDC& dc) {
        dc.FillSolidRect(CRect(0, 0, 300, 40), RGB(227, 239, 255));
        CPen pen(PS_SOLID, 2, kBlue);
        dc.SelectObject(&pen);
        dc.SelectStockObject(NULL_BRUSH);
        dc.Rectangle(10, 50, 290, 190);
        dc.SetBkMode(TRANSPARENT);
        dc.DrawText("Timetable", CRect(0, 0, 300, 40), DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        dc.DrawText("Monday: mathematics, physics, chemistry, history and a long afternoon of sport", CRect(20, 60, 280, 180),
                    DT_WORDBREAK | DT_END_ELLIPSIS);
    };
    const std::filesystem::path dir = gui_test::ArtifactDir();
    const std::string png = (dir / "qtdc-drawing.png").string();
    ASSERT_TRUE(RenderToPng(png, CSize(300, 200), draw));
    QImage image(QString::fromStdString(png));
    ASSERT_EQ(image.size(), QSize(300, 200));
    EXPECT_EQ(PixelAt(image, 2, 2), RGB(227, 239, 255));
    EXPECT_EQ(PixelAt(image, 10, 100), kBlue);

    const std::string pdf = (dir / "qtdc-drawing.pdf").string();
    int nPagesDrawn = 0;
    ASSERT_TRUE(RenderToPdf(pdf, PdfPageSetup{}, 2, [&](CDC& dc, int nPage) {
        // Pages must arrive in order and count from 0; the counter moves on with each call and
        // ends at the page count checked below.
        EXPECT_EQ(nPage, nPagesDrawn++);
        // An A4 page at 96 dpi.
        EXPECT_NEAR(dc.GetClipBox().Width(), 794, 2);
        EXPECT_NEAR(dc.GetClipBox().Height(), 1123, 2);
        draw(dc);
    }));
    EXPECT_EQ(nPagesDrawn, 2);
    std::ifstream in(pdf, std::ios::binary);
    std::string head(5, '\0');
    in.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");

    const std::string bad = (dir / "no-such-folder" / "x.png").string();
    EXPECT_FALSE(RenderToPng(bad, CSize(10, 10), draw));
    // No draw function is given, so the refusal has to come before any page is drawn.
    EXPECT_FALSE(RenderToPdf((dir / "no-such-folder" / "x.pdf").string(), PdfPageSetup{}, 1, nullptr));
    EXPECT_FALSE(RenderToPng((dir / "empty.png").string(), CSize(0, 10), draw));
    EXPECT_FALSE(std::filesystem::exists(dir / "no-such-folder"));
}

// Picture files drawn through Qt's image readers: fitted (aspect kept, centred), at their own
// size, stretched, clipped; a file that is no picture draws nothing and says so.
TEST_F(QtDCTest, PictureFilesAreDrawnFittedAtOwnSizeOrStretched) {
    const std::filesystem::path folder = gui_test::ArtifactDir();
    const std::string png = (folder / "dc-picture-4x2.png").string();
    QImage picture(4, 2, QImage::Format_RGB32);
    // Two red columns, then two blue ones: the colour at a point shows which part of the picture
    // landed there.
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y) picture.setPixel(x, y, x < 2 ? qRgb(220, 30, 40) : qRgb(30, 60, 200));
    ASSERT_TRUE(picture.save(QString::fromStdString(png), "PNG"));
    const std::string notPicture = (folder / "dc-not-a-picture.png").string();
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // DrawPicture reads it.
    std::ofstream(notPicture) << "plain text";
    {
        CQtDC dc(m_image);
        const CPictureDrawResult fitted = dc.DrawPicture(png, CRect(0, 0, 40, 40), true, false);
        EXPECT_TRUE(fitted.m_bDrawn);
        // The 4x2 picture grows tenfold to 40x20, the most the width allows, and the spare 20 rows
        // are split evenly, giving rows 10 to 30.
        EXPECT_EQ(fitted.m_occupied, CRect(0, 10, 40, 30));
        EXPECT_EQ(fitted.m_pictureSize, CSize(4, 2));
        const CPictureDrawResult own = dc.DrawPicture(png, CRect(50, 0, 90, 40), false, true);
        EXPECT_EQ(own.m_occupied, CRect(50, 0, 54, 2));
        const CPictureDrawResult stretched = dc.DrawPicture(png, CRect(100, 0, 140, 40), false, false);
        EXPECT_EQ(stretched.m_occupied, CRect(100, 0, 140, 40));
        dc.IntersectClipRect(CRect(150, 0, 160, 40));
        dc.DrawPicture(png, CRect(150, 0, 190, 40), false, false);
        EXPECT_FALSE(dc.DrawPicture(notPicture, CRect(0, 50, 40, 90), true, false).m_bDrawn);
        EXPECT_FALSE(dc.DrawPicture((folder / "no-such-picture.png").string(), CRect(0, 50, 40, 90), true, false).m_bDrawn);
    }
    EXPECT_EQ(PixelAt(m_image, 5, 20), kRed);
    EXPECT_EQ(PixelAt(m_image, 35, 20), kBlue);
    EXPECT_EQ(PixelAt(m_image, 20, 5), kWhite);    // above the fitted picture
    EXPECT_EQ(PixelAt(m_image, 50, 0), kRed);
    EXPECT_EQ(PixelAt(m_image, 53, 1), kBlue);
    EXPECT_EQ(PixelAt(m_image, 55, 1), kWhite);
    // Row 35 tells stretched from fitted: a fitted picture would end at row 30 and leave this
    // pixel white.
    EXPECT_EQ(PixelAt(m_image, 105, 35), kRed);
    EXPECT_EQ(PixelAt(m_image, 135, 35), kBlue);
    EXPECT_EQ(PixelAt(m_image, 155, 20), kRed);
    EXPECT_EQ(PixelAt(m_image, 165, 20), kWhite);  // outside the clip
    EXPECT_FALSE(HasInk(m_image, CRect(0, 50, 40, 90)));
}

}  // namespace
