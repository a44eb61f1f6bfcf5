// The headless device context: recorded calls and fixed text metrics.

#include "platform/CRecordingDC.h"

#include <algorithm>

#include <fmt/format.h>

// Joins the lines as laid out, so breaks added by the layout appear here although DrawEntry::text
// lacks them.
std::string DrawEntry::ShownText() const {
    std::string text;
    for (const TextLine& line : lines) {
        // Comparing addresses instead of contents singles out the first line, so a later line with
        // equal text still gets its separator.
        if (&line != &lines.front()) text += '\n';
        text += line.strText;
    }
    return text;
}

// Integer form of the rounding: adding 2 before dividing by 5 rounds to the nearest, so height 12
// gives 38 / 5 = 7 and height 16 gives 50 / 5 = 10. Zero and negative heights end up as 1.
int CRecordingDC::CharWidth(int nHeight) { return std::max(1, (3 * nHeight + 2) / 5); }

// The pointers lead into m_entries, so they hold until the next recorded call or ClearEntries; a
// growing vector may move its entries.
std::vector<const DrawEntry*> CRecordingDC::GetEntries(DrawKind kind) const {
    std::vector<const DrawEntry*> out;
    for (const DrawEntry& entry : m_entries)
        if (entry.kind == kind) out.push_back(&entry);
    return out;
}

CSize CRecordingDC::MeasureText(const FontSpec& font, std::string_view text) const {
    // Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx), which gives one
    // per code point: C3 A9 counts once.
    const auto nChars = std::count_if(text.begin(), text.end(),
                                      [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    return CSize(static_cast<int>(nChars) * CharWidth(font.nHeight), font.nHeight);
}

// Common first step of the On... methods: copies the current drawing state into a new entry, to
// which the caller adds its own data. The reference holds until the next Add, since emplace_back
// may move the entries.
DrawEntry& CRecordingDC::Add(DrawKind kind) {
    const State& state = GetState();
    DrawEntry& entry = m_entries.emplace_back();
    entry.kind = kind;
    entry.pen = state.pen;
    entry.brush = state.brush;
    entry.font = state.font;
    entry.nBkMode = state.nBkMode;
    entry.bkColour = state.crBk;
    entry.clip = GetEffectiveClip();
    return entry;
}

void CRecordingDC::OnFillSolidRect(const CRect& rect, COLORREF crColour) {
    DrawEntry& entry = Add(DrawKind::FillSolidRect);
    entry.rect = rect;
    entry.colour = crColour;
}

void CRecordingDC::OnFillRect(const CRect& rect, const BrushSpec& brush) {
    DrawEntry& entry = Add(DrawKind::FillRect);
    entry.rect = rect;
    // Replaces the brush that Add took from the state, because this call brings its own.
    entry.brush = brush;
    entry.colour = brush.crColour;
}

void CRecordingDC::OnRectangle(const CRect& rect) {
    DrawEntry& entry = Add(DrawKind::Rectangle);
    entry.rect = rect;
    entry.colour = entry.brush.crColour;
}

void CRecordingDC::OnPolygon(const std::vector<CPoint>& points) {
    DrawEntry& entry = Add(DrawKind::Polygon);
    entry.points = points;
    // Needs at least one point. The box starts at the first corner and grows; right and bottom are
    // the largest coordinates themselves, not one past them, so (0,0), (10,5), (4,8) give
    // (0,0,10,8).
    CRect bounds(points.front(), points.front());
    for (const CPoint& p : points) {
        bounds.left = std::min(bounds.left, p.x);
        bounds.top = std::min(bounds.top, p.y);
        bounds.right = std::max(bounds.right, p.x);
        bounds.bottom = std::max(bounds.bottom, p.y);
    }
    entry.rect = bounds;
    entry.colour = entry.brush.crColour;
}

void CRecordingDC::OnLine(const CPoint& from, const CPoint& to) {
    DrawEntry& entry = Add(DrawKind::Line);
    entry.from = from;
    entry.to = to;
    // The ends go in as drawn, without being sorted here.
    entry.rect = CRect(from, to);
    entry.colour = entry.pen.crColour;
}

void CRecordingDC::OnGradient(const CRect& rect, COLORREF crFrom, COLORREF crTo, bool bVertical) {
    DrawEntry& entry = Add(DrawKind::Gradient);
    entry.rect = rect;
    entry.colour = crFrom;
    entry.colour2 = crTo;
    entry.bVertical = bVertical;
}

void CRecordingDC::OnDrawText(std::string_view text, const CRect& rect, unsigned nFormat, const TextLayout& layout) {
    DrawEntry& entry = Add(DrawKind::DrawText);
    entry.rect = rect;
    entry.text = text;
    entry.nFormat = nFormat;
    entry.lines = layout.lines;
    entry.colour = GetTextColor();
    // Text is also cut at its own rectangle here. The edges are put in order on a copy, so
    // entry.rect keeps them as the caller gave them.
    if (!(nFormat & DT_NOCLIP)) {
        CRect r = rect;
        r.NormalizeRect();
        entry.clip.IntersectRect(entry.clip, r);
    }
}

void CRecordingDC::OnTextOut(const CPoint& at, std::string_view text, const CSize& extent) {
    // The extent is measured along the text, so its width becomes the height of an upward box: at
    // (100,200) with extent 50 x 12 the box is (100,150,112,200).
    DrawEntry& entry = Add(DrawKind::TextOut);
    // Text running upward (escapement 900) stands above its point, its top to the left.
    entry.rect = GetState().font.nEscapement == 900 ? CRect(at.x, at.y - extent.cx, at.x + extent.cy, at.y)
                                                     : CRect(at, extent);
    entry.text = text;
    entry.lines.push_back(TextLine{std::string(text), entry.rect, -1});
    entry.colour = GetTextColor();
}

std::string CRecordingDC::Describe() const {
    // Indexed by the DrawKind value, so the names must keep the order of the enum, and a new kind
    // needs its name here.
    static const char* const kNames[] = {"FillSolidRect", "FillRect", "Rectangle", "Line",
                                         "Gradient",      "DrawText", "TextOut",  "Polygon"};
    std::string out;
    for (const DrawEntry& e : m_entries) {
        // The width 8 includes the "0x" prefix, which leaves six digits: 0xff prints as 0x0000ff.
        out += fmt::format("{} ({},{},{},{}) colour {:#08x}", kNames[static_cast<int>(e.kind)], e.rect.left, e.rect.top,
                           e.rect.right, e.rect.bottom, e.colour);
        if (e.kind == DrawKind::Gradient) out += fmt::format(" to {:#08x}{}", e.colour2, e.bVertical ? " vertical" : "");
        if (e.kind == DrawKind::Line || e.kind == DrawKind::Rectangle)
            out += fmt::format(" pen {}px {:#08x}{}", e.pen.nWidth, e.pen.crColour, e.pen.nStyle == PS_NULL ? " null" : "");
        // OnTextOut leaves nFormat at 0, so those entries print format 0x0.
        if (e.kind == DrawKind::DrawText || e.kind == DrawKind::TextOut)
            out += fmt::format(" \"{}\" format {:#x} font {}px", e.ShownText(), e.nFormat, e.font.nHeight);
        out += '\n';
    }
    return out;
}
