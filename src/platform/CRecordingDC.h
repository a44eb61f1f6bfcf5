#pragma once
// CRecordingDC: the headless device context. It draws nothing; it records every
// drawing call as a semantic entry (what, where, in which colours, with which
// text, flags and font, under which clip) for tests and batch checks to inspect,
// and measures text with fixed metrics: every character (UTF-8 code point) is
// CharWidth(h) = round(0.6 x h) pixels wide and a line is h pixels high, h being
// the font's height.

#include <string>
#include <vector>

#include "platform/CDC.h"

enum class DrawKind {
    FillSolidRect,  ///< rect, colour
    FillRect,       ///< rect, brush (colour = the brush's)
    Rectangle,      ///< rect, pen, brush (colour = the brush's)
    Line,           ///< from, to, pen (colour = the pen's)
    Gradient,       ///< rect, colour (start), colour2 (end), bVertical
    DrawText,       ///< rect, text, format, lines, font, colour (text), bk mode and colour
    TextOut,        ///< rect (the text's box), text, lines (one), font, colour, bk mode and colour
    Polygon,        ///< points, rect (their bounds), pen, brush (colour = the brush's)
};

/// One recorded call with the state it was drawn in.
struct DrawEntry {
    DrawKind kind = DrawKind::FillSolidRect;
    CRect rect;
    CPoint from;
    CPoint to;
    COLORREF colour = 0;   ///< the fill, line or text colour (see DrawKind)
    COLORREF colour2 = 0;  ///< the gradient's end colour
    bool bVertical = false;
    PenSpec pen;
    BrushSpec brush;
    FontSpec font;
    std::string text;      ///< as given
    unsigned nFormat = 0;
    std::vector<TextLine> lines;  ///< the text as laid out
    int nBkMode = OPAQUE;
    COLORREF bkColour = 0;
    std::vector<CPoint> points;  ///< a polygon's corners
    CRect clip;            ///< the clip in force (DrawText's own rectangle included unless DT_NOCLIP)

    /// All shown lines joined with "\n".
    std::string ShownText() const;
};

class CRecordingDC : public CDC {
public:
    /// A surface of that size at (0, 0).
    explicit CRecordingDC(CSize surface = CSize(10000, 10000)) : m_surface(surface) {}

    /// Character width of the fixed metrics for a font height: round(0.6 x height), at least 1.
    static int CharWidth(int nHeight);

    const std::vector<DrawEntry>& GetEntries() const { return m_entries; }
    /// The entries of one kind, in drawing order.
    std::vector<const DrawEntry*> GetEntries(DrawKind kind) const;
    void ClearEntries() { m_entries.clear(); }
    /// One line per entry, for failure messages.
    std::string Describe() const;

protected:
    CSize MeasureText(const FontSpec& font, std::string_view text) const override;
    CRect GetSurfaceRect() const override { return CRect(CPoint(0, 0), m_surface); }
    void OnFillSolidRect(const CRect& rect, COLORREF crColour) override;
    void OnFillRect(const CRect& rect, const BrushSpec& brush) override;
    void OnRectangle(const CRect& rect) override;
    void OnLine(const CPoint& from, const CPoint& to) override;
    void OnGradient(const CRect& rect, COLORREF crFrom, COLORREF crTo, bool bVertical) override;
    void OnPolygon(const std::vector<CPoint>& points) override;
    void OnDrawText(std::string_view text, const CRect& rect, unsigned nFormat, const TextLayout& layout) override;
    void OnTextOut(const CPoint& at, std::string_view text, const CSize& extent) override;

private:
    DrawEntry& Add(DrawKind kind);

    CSize m_surface;
    std::vector<DrawEntry> m_entries;
};
