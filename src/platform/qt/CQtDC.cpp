// The device context on QPainter.

#include "platform/qt/CQtDC.h"

#include <QCoreApplication>
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QPaintEngine>
#include <QPointer>
#include <QTextLayout>
#include <QThread>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <QBrush>
#include <QPen>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>

#include <fmt/format.h>

#include <unordered_map>

#include "platform/qt/QtConvert.h"
#include "platform/qt/QtKeptTables.h"

using namespace pux_qt;

struct CQtDC::FontEntry {
    QFont font;
    QString key;  ///< the font's key (QFont::key), for the tables of shaped lines and widths
    double dAscent = 0;
    double dDescent = 0;
    double dUnderlinePos = 1;
    double dLineWidth = 1;
    int nHeight = kDefaultFontHeight;  ///< the line height asked for
    /// Widths measured with this font on this context's device, by text: a grid or a page
    /// measures the same short texts again and again.
    std::unordered_map<std::string, int> widths;
    /// The font's metrics on this context's device, made at the first width measured: each
    /// metrics object made afresh resolves its font engine again (the font database and its
    /// substitutions), which cost a preview's pages more than the measuring itself.
    std::optional<QFontMetricsF> metrics;
};

namespace {

/// The shaped line of a text as the painter lays it out: its glyph runs and the line's ascent
/// above the baseline.
struct SShapedLine {
    QList<QGlyphRun> runs;
    qreal dAscent = 0;
};

/// Whether a text drawn by the painter may come from the shaped lines kept: a plain left-to-right
/// line (no character of a right-to-left script or beyond, no underline or strike-out) on the
/// screen's raster engine with no turn or scale, painted by the window's thread. Anything else is
/// laid out by the painter each time.
bool CanKeepShapedLine(const QPainter& painter, const QFont& font, const QString& text) {
    const QCoreApplication* pApp = QCoreApplication::instance();
    if (!pApp || QThread::currentThread() != pApp->thread()) return false;
    if (font.underline() || font.strikeOut() || font.overline()) return false;
    // Left to right, or by the text, which holds no right-to-left character.
    if (painter.layoutDirection() == Qt::RightToLeft) return false;
    const QPaintEngine* pEngine = painter.paintEngine();
    if (!pEngine || pEngine->type() != QPaintEngine::Raster) return false;
    if (painter.transform().type() > QTransform::TxTranslate) return false;
    for (const QChar c : text)
        if (c.unicode() >= 0x0590 || c.unicode() < 0x20) return false;
    return true;
}

/// The shaped lines of the texts the screen draws, by device resolution, font and text: a grid
/// repaints the same short texts on every paint, and shaping them was most of its work. The
/// lines go with the application object whose fonts they hold.
const SShapedLine& ShapedLine(const QFont& font, const QString& fontKey, const QString& text, QPaintDevice* pDevice) {
    QHash<QString, SShapedLine>& s_lines = ApplicationTable<SShapedLine>();
    const QString key = QString::number(pDevice ? pDevice->logicalDpiY() : 0) + u'|' + fontKey + u'|' + text;
    if (const auto it = s_lines.constFind(key); it != s_lines.constEnd()) return it.value();
    if (s_lines.size() >= 20000) s_lines.clear();
    QTextLayout layout(text, font, pDevice);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) line.setPosition(QPointF(0, 0));
    layout.endLayout();
    SShapedLine shaped;
    shaped.runs = layout.glyphRuns();
    // The glyphs stand on the line's baseline, wherever the layout put it.
    for (const QGlyphRun& run : shaped.runs)
        if (!run.positions().isEmpty()) {
            shaped.dAscent = run.positions().front().y();
            break;
        }
    return *s_lines.insert(key, std::move(shaped));
}

/// The widths texts measured on every context so far, by the device's resolution, the font and
/// the text: each paint and each printed page makes a context of its own, and measuring the same
/// names again on each was much of their work. Any thread may measure (a print job's), so the
/// table takes a lock; it is emptied at 50 000 texts.
CLockedTable<int>& MeasuredWidths() {
    static CLockedTable<int>& s_widths = *new CLockedTable<int>(50000);  // never destroyed (see ApplicationTable)
    return s_widths;
}

QString MeasuredWidthKey(const QString& fontKey, const QString& text, const QPaintDevice* pDevice) {
    const QString dpi = pDevice ? QString::number(pDevice->logicalDpiX()) + u'x' + QString::number(pDevice->logicalDpiY())
                                : QStringLiteral("-");
    return dpi + u'|' + fontKey + u'|' + text;
}

/// The fonts made so far by every context, by the device's resolution and the font asked for
/// (with the application's face for a font that names none); kept with a lock, emptied at 2 000.
struct SFontMetrics {
    QFont font;
    QString key;
    double dAscent = 0;
    double dDescent = 0;
    double dUnderlinePos = 1;
    double dLineWidth = 1;
    int nHeight = 0;
};

CLockedTable<SFontMetrics>& SharedFonts() {
    static CLockedTable<SFontMetrics>& s_fonts = *new CLockedTable<SFontMetrics>(2000);  // never destroyed (see ApplicationTable)
    return s_fonts;
}

QString SharedFontKey(const std::string& specKey, bool bApplicationFace, const QPaintDevice* pDevice) {
    QString key = (pDevice ? QString::number(pDevice->logicalDpiY()) : QStringLiteral("-")) + u'|' + ToQString(specKey);
    if (bApplicationFace) key += u'|' + QGuiApplication::font().key();
    return key;
}

}  // namespace

CQtDC::CQtDC(QPainter& painter) : m_pPainter(&painter) {
    if (painter.device()) m_surface = CSize(painter.device()->width(), painter.device()->height());
}

CQtDC::CQtDC(QPainter& painter, CSize surface) : m_pPainter(&painter), m_surface(surface) {}

CQtDC::CQtDC(QPaintDevice& device) : m_pOwnPainter(std::make_unique<QPainter>()), m_pPainter(m_pOwnPainter.get()) {
    if (m_pOwnPainter->begin(&device)) m_surface = CSize(device.width(), device.height());
}

CQtDC::~CQtDC() { End(); }

bool CQtDC::IsValid() const { return m_pPainter && m_pPainter->isActive(); }

void CQtDC::End() {
    if (m_pOwnPainter && m_pOwnPainter->isActive()) m_pOwnPainter->end();
}

QFont CQtDC::MakeQFont(const FontSpec& spec) const { return GetFontEntry(spec).font; }

FontSpec CQtDC::FontSpecOf(const QFont& font) {
    FontSpec spec;
    spec.nHeight = std::max(1, QFontMetrics(font).height());
    spec.nWeight = std::clamp(static_cast<int>(font.weight()), 1, 1000);
    spec.bItalic = font.italic();
    spec.bUnderline = font.underline();
    spec.bStrikeOut = font.strikeOut();
    spec.strFace = FromQString(font.family());
    return spec;
}

const CQtDC::FontEntry& CQtDC::GetFontEntry(const FontSpec& spec) const {
    if (m_pLastFont && spec == m_lastFontSpec) return *m_pLastFont;
    const FontKey key{spec.nHeight, spec.nWeight, spec.bItalic, spec.bUnderline, spec.bStrikeOut, spec.strFace};
    auto it = m_fonts.find(key);
    if (it != m_fonts.end()) {
        m_lastFontSpec = spec;
        m_pLastFont = it->second.get();
        return *it->second;
    }

    const QPaintDevice* pDevice = m_pPainter && m_pPainter->isActive() ? m_pPainter->device() : nullptr;
    const auto metrics = [pDevice](const QFont& f) {
        return pDevice ? QFontMetricsF(f, pDevice) : QFontMetricsF(f);
    };
    // A font made for another context on a device of this resolution is the same font: its
    // metrics are read once (a print preview makes a context a page and tries many sizes).
    const QString shared = SharedFontKey(fmt::format("{}|{}|{}{}{}|{}", spec.nHeight, spec.nWeight, spec.bItalic,
                                                     spec.bUnderline, spec.bStrikeOut, spec.strFace),
                                         spec.strFace.empty(), pDevice);
    auto entry = std::make_unique<FontEntry>();
    if (SFontMetrics known; SharedFonts().Find(shared, known)) {
        entry->font = known.font;
        entry->key = known.key;
        entry->dAscent = known.dAscent;
        entry->dDescent = known.dDescent;
        entry->dUnderlinePos = known.dUnderlinePos;
        entry->dLineWidth = known.dLineWidth;
        entry->nHeight = known.nHeight;
        m_lastFontSpec = spec;
        m_pLastFont = entry.get();
        return *m_fonts.emplace(key, std::move(entry)).first->second;
    }
    const int nHeight = std::max(1, std::abs(spec.nHeight));
    entry->nHeight = nHeight;
    QFont font = spec.strFace.empty() ? QGuiApplication::font() : QFont(ToQString(spec.strFace));
    font.setWeight(static_cast<QFont::Weight>(std::clamp(spec.nWeight == FW_DONTCARE ? FW_NORMAL : spec.nWeight, 1, 1000)));
    font.setItalic(spec.bItalic);
    font.setUnderline(spec.bUnderline);
    font.setStrikeOut(spec.bStrikeOut);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    // Scale the face so that ascent plus descent fill the line height.
    font.setPixelSize(nHeight);
    const double dNatural = metrics(font).height();
    int nPixels = dNatural > 0 ? std::max(1, static_cast<int>(std::lround(nHeight * nHeight / dNatural))) : nHeight;
    font.setPixelSize(nPixels);
    while (nPixels > 1 && metrics(font).height() > nHeight + 0.5) font.setPixelSize(--nPixels);
    const QFontMetricsF fm = metrics(font);
    entry->font = font;
    entry->key = font.key();
    entry->dAscent = fm.ascent();
    entry->dDescent = fm.descent();
    entry->dUnderlinePos = std::max(1.0, fm.underlinePos());
    entry->dLineWidth = std::max(1.0, fm.lineWidth());
    SharedFonts().Keep(shared, SFontMetrics{entry->font, entry->key, entry->dAscent, entry->dDescent, entry->dUnderlinePos,
                                        entry->dLineWidth, entry->nHeight});
    m_lastFontSpec = spec;
    m_pLastFont = entry.get();
    return *m_fonts.emplace(key, std::move(entry)).first->second;
}

const std::string& CQtDC::GetMeasureDomain() const {
    if (!m_measureDomain.empty()) return m_measureDomain;
    // The keys MeasureText's widths and GetFontEntry's fonts are kept by, less the font's own.
    const QPaintDevice* pDevice = m_pPainter && m_pPainter->isActive() ? m_pPainter->device() : nullptr;
    const QString dpi = pDevice
                            ? QString::number(pDevice->logicalDpiX()) + u'x' + QString::number(pDevice->logicalDpiY())
                            : QStringLiteral("-");
    m_measureDomain = "qt " + FromQString(dpi + u'|' + QGuiApplication::font().key());
    return m_measureDomain;
}

CSize CQtDC::MeasureText(const FontSpec& font, std::string_view text) const {
    const FontEntry& entry = GetFontEntry(font);
    if (text.empty()) return CSize(0, entry.nHeight);
    auto& widths = const_cast<FontEntry&>(entry).widths;
    const auto it = widths.find(std::string(text));
    if (it != widths.end()) return CSize(it->second, entry.nHeight);
    const QPaintDevice* pDevice = m_pPainter && m_pPainter->isActive() ? m_pPainter->device() : nullptr;
    const QString qtext = ToQString(text);
    const QString key = MeasuredWidthKey(entry.key, qtext, pDevice);
    int nWidth = 0;
    if (!MeasuredWidths().Find(key, nWidth)) {
        std::optional<QFontMetricsF>& fm = const_cast<FontEntry&>(entry).metrics;
        if (!fm) fm.emplace(pDevice ? QFontMetricsF(entry.font, pDevice) : QFontMetricsF(entry.font));
        nWidth = static_cast<int>(std::ceil(fm->horizontalAdvance(qtext) - 1e-6));
        MeasuredWidths().Keep(key, nWidth);
    }
    widths.emplace(std::string(text), nWidth);
    return CSize(nWidth, entry.nHeight);
}

CRect CQtDC::GetSurfaceRect() const { return CRect(CPoint(0, 0), m_surface); }

bool CQtDC::BeginPrimitive(const CRect* pExtraClip, const CRect* pInk) {
    if (!IsValid()) return false;
    CRect clip = GetEffectiveClip();
    if (pExtraClip) {
        CRect extra = *pExtraClip;
        extra.NormalizeRect();
        clip.IntersectRect(clip, extra);
    }
    if (clip.IsRectEmpty()) return false;
    // A primitive wholly inside the clip draws the same pixels without it: the painter is
    // neither saved nor clipped (a printout's page records every save, clip and restore).
    if (pInk && !pInk->IsRectEmpty()) {
        CRect inside;
        inside.IntersectRect(clip, *pInk);
        if (inside == *pInk) {
            // The smoothing the primitive is drawn with, as a saved one sets it (a saved
            // primitive sets its own and gives this back).
            if (m_pPainter->testRenderHint(QPainter::Antialiasing) != m_bSmoothShapes)
                m_pPainter->setRenderHint(QPainter::Antialiasing, m_bSmoothShapes);
            m_bPrimitiveSaved = false;
            return true;
        }
    }
    m_pPainter->save();
    m_pPainter->setRenderHint(QPainter::Antialiasing, m_bSmoothShapes);
    m_pPainter->setClipRect(ToQRect(clip), Qt::IntersectClip);
    m_bPrimitiveSaved = true;
    return true;
}

void CQtDC::EndPrimitive() {
    if (m_bPrimitiveSaved) m_pPainter->restore();
    m_bPrimitiveSaved = false;
}

void CQtDC::OnFillSolidRect(const CRect& rect, COLORREF crColour) {
    CRect r = rect;
    r.NormalizeRect();
    if (r.IsRectEmpty() || !BeginPrimitive(nullptr, &r)) return;
    m_pPainter->fillRect(ToQRect(r), ToQColor(crColour));
    EndPrimitive();
}

void CQtDC::OnFillRect(const CRect& rect, const BrushSpec& brush) {
    if (brush.nStyle == BS_NULL) return;
    OnFillSolidRect(rect, brush.crColour);
}

void CQtDC::OnRectangle(const CRect& rect) {
    CRect r = rect;
    r.NormalizeRect();
    if (r.IsRectEmpty() || !BeginPrimitive(nullptr, &r)) return;
    const State& state = GetState();
    const bool bPen = state.pen.nStyle != PS_NULL;
    // The outline lies inside the rectangle; without a pen the fill stops one pixel short
    // of the right and bottom edges, as GDI's does.
    const int w = bPen ? std::min({std::max(1, state.pen.nWidth), (r.Width() + 1) / 2, (r.Height() + 1) / 2}) : 0;
    CRect inner = r;
    if (bPen)
        inner.DeflateRect(w, w);
    else
        inner.DeflateRect(0, 0, 1, 1);
    if (state.brush.nStyle != BS_NULL && !inner.IsRectEmpty())
        m_pPainter->fillRect(ToQRect(inner), ToQColor(state.brush.crColour));
    if (bPen) {
        const QColor pen = ToQColor(state.pen.crColour);
        m_pPainter->fillRect(QRect(r.left, r.top, r.Width(), w), pen);
        m_pPainter->fillRect(QRect(r.left, r.bottom - w, r.Width(), w), pen);
        m_pPainter->fillRect(QRect(r.left, r.top + w, w, r.Height() - 2 * w), pen);
        m_pPainter->fillRect(QRect(r.right - w, r.top + w, w, r.Height() - 2 * w), pen);
    }
    EndPrimitive();
}

void CQtDC::OnLine(const CPoint& from, const CPoint& to) {
    const PenSpec& pen = GetState().pen;
    if (pen.nStyle == PS_NULL || from == to) return;
    const int w = std::max(1, pen.nWidth);
    const QColor colour = ToQColor(pen.crColour);
    const int nBefore = (w - 1) / 2;  // pen pixels above or left of the line
    // A line along an axis is a filled rectangle: from the start point up to, not including,
    // the end point.
    QRect band;
    if (from.y == to.y)
        band = QRect(from.x < to.x ? from.x : to.x + 1, from.y - nBefore, std::abs(to.x - from.x), w);
    else if (from.x == to.x)
        band = QRect(from.x - nBefore, from.y < to.y ? from.y : to.y + 1, w, std::abs(to.y - from.y));
    const CRect ink(band.left(), band.top(), band.left() + band.width(), band.top() + band.height());
    if (!BeginPrimitive(nullptr, band.isNull() ? nullptr : &ink)) return;
    if (!band.isNull()) {
        m_pPainter->fillRect(band, colour);
    } else {
        // A slanted line: stop one step short of the end point along the longer axis.
        const double dx = to.x - from.x;
        const double dy = to.y - from.y;
        const double steps = std::max(std::abs(dx), std::abs(dy));
        const QPointF end(to.x - dx / steps, to.y - dy / steps);
        QPen qpen(colour);
        qpen.setWidth(w == 1 ? 0 : w);
        qpen.setCapStyle(Qt::SquareCap);
        m_pPainter->setPen(qpen);
        m_pPainter->drawLine(QPointF(from.x, from.y), end);
    }
    EndPrimitive();
}

void CQtDC::OnGradient(const CRect& rect, COLORREF crFrom, COLORREF crTo, bool bVertical) {
    CRect r = rect;
    r.NormalizeRect();
    if (r.IsRectEmpty() || !BeginPrimitive(nullptr, &r)) return;
    // The first colour on the first pixel row or column, the second on the last.
    QLinearGradient gradient = bVertical ? QLinearGradient(0, r.top + 0.5, 0, r.bottom - 0.5)
                                         : QLinearGradient(r.left + 0.5, 0, r.right - 0.5, 0);
    gradient.setColorAt(0, ToQColor(crFrom));
    gradient.setColorAt(1, ToQColor(crTo));
    m_pPainter->fillRect(ToQRect(r), QBrush(gradient));
    EndPrimitive();
}

void CQtDC::DrawTextLine(const FontEntry& font, const TextLine& line) {
    const State& state = GetState();
    if (state.nBkMode == OPAQUE && !line.rect.IsRectEmpty())
        m_pPainter->fillRect(ToQRect(line.rect), ToQColor(state.crBk));
    if (line.strText.empty()) return;
    // Centre the face's ascent plus descent in the line.
    const double dTop = line.rect.top + (font.nHeight - (font.dAscent + font.dDescent)) / 2.0;
    const double dBaseline = dTop + font.dAscent;
    // A painter's font set again is written again to a recorded page: only a new one is set.
    if (m_pPainter->font() != font.font) m_pPainter->setFont(font.font);
    m_pPainter->setPen(ToQColor(state.crText));
    const QString qtext = ToQString(line.strText);
    if (CanKeepShapedLine(*m_pPainter, font.font, qtext)) {
        const SShapedLine& shaped = ShapedLine(font.font, font.key, qtext, m_pPainter->device());
        const QPointF origin(line.rect.left, dBaseline - shaped.dAscent);
        for (const QGlyphRun& run : shaped.runs) m_pPainter->drawGlyphRun(origin, run);
    } else {
        m_pPainter->drawText(QPointF(line.rect.left, dBaseline), qtext);
    }
    if (line.nUnderline >= 0 && static_cast<std::size_t>(line.nUnderline) < line.strText.size()) {
        const std::string_view text = line.strText;
        const auto start = static_cast<std::size_t>(line.nUnderline);
        std::size_t end = start + 1;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
        const int x = line.rect.left + MeasureText(state.font, text.substr(0, start)).cx;
        const int w = MeasureText(state.font, text.substr(start, end - start)).cx;
        const int y = static_cast<int>(std::lround(dBaseline + font.dUnderlinePos));
        m_pPainter->fillRect(QRect(x, y, std::max(1, w), static_cast<int>(std::lround(font.dLineWidth))),
                             ToQColor(state.crText));
    }
}

namespace {

/// Where a line's glyphs may draw: its box widened by half the font's height on every side
/// (the overhang of italics and of accents above capitals stays well inside it).
CRect TextInkBounds(const CRect& line, int nFontHeight) {
    CRect ink = line;
    ink.NormalizeRect();
    const int nMargin = nFontHeight / 2 + 2;
    ink.InflateRect(nMargin, nMargin);
    return ink;
}

}  // namespace

void CQtDC::OnDrawText(std::string_view, const CRect& rect, unsigned nFormat, const TextLayout& layout) {
    const bool bClip = !(nFormat & DT_NOCLIP);
    const FontEntry& font = GetFontEntry(GetState().font);
    CRect ink;
    for (const TextLine& line : layout.lines) ink.UnionRect(ink, TextInkBounds(line.rect, font.nHeight));
    if (!BeginPrimitive(bClip ? &rect : nullptr, &ink)) return;
    for (const TextLine& line : layout.lines) DrawTextLine(font, line);
    EndPrimitive();
}

void CQtDC::OnTextOut(const CPoint& at, std::string_view text, const CSize& extent) {
    const int nEscapement = GetState().font.nEscapement;
    // A turned line is drawn through a turned painter: saved.
    const CRect ink = TextInkBounds(CRect(at, extent), GetFontEntry(GetState().font).nHeight);
    if (!BeginPrimitive(nullptr, nEscapement == 0 ? &ink : nullptr)) return;
    if (nEscapement != 0) {
        // Turned about its point: the line is laid out along x and rotated counter-clockwise.
        m_pPainter->translate(at.x, at.y);
        m_pPainter->rotate(-nEscapement / 10.0);
        DrawTextLine(GetFontEntry(GetState().font), TextLine{std::string(text), CRect(CPoint(0, 0), extent), -1});
    } else {
        DrawTextLine(GetFontEntry(GetState().font), TextLine{std::string(text), CRect(at, extent), -1});
    }
    EndPrimitive();
}

void CQtDC::OnPolygon(const std::vector<CPoint>& points) {
    if (!BeginPrimitive()) return;
    const State& state = GetState();
    QPolygon polygon;
    for (const CPoint& p : points) polygon << QPoint(p.x, p.y);
    m_pPainter->setPen(state.pen.nStyle == PS_NULL
                           ? QPen(Qt::NoPen)
                           : QPen(ToQColor(state.pen.crColour), std::max(1, state.pen.nWidth)));
    m_pPainter->setBrush(state.brush.nStyle == BS_NULL ? QBrush(Qt::NoBrush) : QBrush(ToQColor(state.brush.crColour)));
    m_pPainter->drawPolygon(polygon);
    EndPrimitive();
}

CPictureDrawResult CQtDC::OnDrawPicture(const std::string& path, const CRect& rect, bool bFit, bool bActualSize) {
    // Qt's image readers know the format by the content (PNG, JPEG, GIF; SVG with its plugin).
    QImageReader reader(ToQString(path));
    reader.setDecideFormatFromContent(true);
    const QSize own = reader.size();
    CSize ownSize(own.width(), own.height());
    CPictureDrawResult result;
    if (ownSize.cx <= 0 || ownSize.cy <= 0) {
        // Some readers only know the size after reading.
        const QImage probe(ToQString(path));
        if (probe.isNull()) return result;
        ownSize = CSize(probe.width(), probe.height());
    }
    const CRect place = PlacePicture(ownSize, rect, bFit, bActualSize);
    if (place.IsRectEmpty()) return result;
    QImageReader scaled(ToQString(path));
    scaled.setDecideFormatFromContent(true);
    // A scalable format is rendered at the size it is shown; the others are scaled smoothly.
    if (scaled.supportsOption(QImageIOHandler::ScaledSize)) scaled.setScaledSize(QSize(place.Width(), place.Height()));
    const QImage image = scaled.read();
    if (image.isNull()) return result;
    if (!BeginPrimitive()) {
        result.m_occupied = place;
        result.m_pictureSize = ownSize;
        return result;
    }
    m_pPainter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    m_pPainter->drawImage(ToQRect(place), image);
    EndPrimitive();
    result.m_bDrawn = true;
    result.m_occupied = place;
    result.m_pictureSize = ownSize;
    return result;
}
