#pragma once
// Right-to-left drawing of the views: a context that mirrors what a view draws in its own
// left-to-right coordinates.

#include <string>
#include <string_view>
#include <vector>

#include "platform/CDC.h"

/// A context that draws into another one mirrored within the width [0, right): a pixel column
/// x lands on right - 1 - x. Texts keep their glyphs; a text aligned to the left is aligned to
/// the right and back, and horizontal gradients run the other way. Before each primitive the
/// target gets the state of this context (pen, brush, font, colours, the clip mirrored within
/// the target's own clip).
class CViewMirrorDC final : public CDC {
public:
    CViewMirrorDC(CDC& target, int nRight, int nHeight) : m_target(target), m_nRight(nRight), m_nHeight(nHeight) {
        m_nBase = m_target.SaveDC();
        const CRect box = MirrorRect(m_target.GetClipBox());
        SelectClipRgn(&box);
    }
    ~CViewMirrorDC() override { m_target.RestoreDC(m_nBase); }

protected:
    CSize MeasureText(const FontSpec& font, std::string_view text) const override {
        CFont measured;
        measured.CreateFontIndirect(font);
        const int nSaved = m_target.SaveDC();
        m_target.SelectObject(&measured);
        const CSize size = m_target.GetTextExtent(text);
        m_target.RestoreDC(nSaved);
        return size;
    }
    CRect GetSurfaceRect() const override { return CRect(0, 0, m_nRight, m_nHeight); }
    void OnFillSolidRect(const CRect& rect, COLORREF crColour) override {
        Sync();
        m_target.FillSolidRect(MirrorRect(rect), crColour);
    }
    void OnFillRect(const CRect& rect, const BrushSpec& brush) override {
        Sync();
        if (brush.nStyle == BS_NULL) return;
        const CBrush fill(brush.crColour);
        m_target.FillRect(MirrorRect(rect), &fill);
    }
    void OnRectangle(const CRect& rect) override {
        Sync();
        m_target.Rectangle(MirrorRect(rect));
    }
    void OnLine(const CPoint& from, const CPoint& to) override {
        Sync();
        m_target.MoveTo(MirrorPoint(from));
        m_target.LineTo(MirrorPoint(to));
    }
    void OnGradient(const CRect& rect, COLORREF crFrom, COLORREF crTo, bool bVertical) override {
        Sync();
        if (bVertical)
            m_target.FillGradientRect(MirrorRect(rect), crFrom, crTo, GRADIENT_FILL_RECT_V);
        else
            m_target.FillGradientRect(MirrorRect(rect), crTo, crFrom, GRADIENT_FILL_RECT_H);
    }
    void OnPolygon(const std::vector<CPoint>& points) override {
        Sync();
        std::vector<CPoint> mirrored;
        mirrored.reserve(points.size());
        for (const CPoint& point : points) mirrored.push_back(MirrorPoint(point));
        m_target.Polygon(mirrored.data(), static_cast<int>(mirrored.size()));
    }
    void OnDrawText(std::string_view text, const CRect& rect, unsigned nFormat, const TextLayout& /*layout*/) override {
        Sync();
        unsigned nMirrored = nFormat & ~(DT_CENTER | DT_RIGHT);
        if (nFormat & DT_CENTER)
            nMirrored |= DT_CENTER;
        else if (!(nFormat & DT_RIGHT))
            nMirrored |= DT_RIGHT;
        m_target.DrawText(text, MirrorRect(rect), nMirrored);
    }
    void OnTextOut(const CPoint& at, std::string_view text, const CSize& extent) override {
        Sync();
        // A text written upward spans its height across x, one along x its width.
        const int nAcross = GetFontSpec().nEscapement != 0 ? extent.cy : extent.cx;
        m_target.TextOut(m_nRight - at.x - nAcross, at.y, text);
    }
    CPictureDrawResult OnDrawPicture(const std::string& path, const CRect& rect, bool bFit, bool bActualSize) override {
        Sync();
        return m_target.DrawPicture(path, MirrorRect(rect), bFit, bActualSize);
    }

private:
    CRect MirrorRect(const CRect& rect) const {
        return CRect(m_nRight - rect.right, rect.top, m_nRight - rect.left, rect.bottom);
    }
    CPoint MirrorPoint(const CPoint& point) const { return CPoint(m_nRight - 1 - point.x, point.y); }

    /// The target draws with this context's state, clipped to its own clip and this one's.
    void Sync() {
        m_target.RestoreDC(m_nBase);
        m_nBase = m_target.SaveDC();
        const CRect clip = MirrorRect(GetEffectiveClip());
        m_target.IntersectClipRect(clip);
        m_pen.CreatePen(GetPenSpec().nStyle, GetPenSpec().nWidth, GetPenSpec().crColour);
        if (GetBrushSpec().nStyle == BS_NULL)
            m_brush.CreateStockObject(NULL_BRUSH);
        else
            m_brush.CreateSolidBrush(GetBrushSpec().crColour);
        m_font.CreateFontIndirect(GetFontSpec());
        m_target.SelectObject(&m_pen);
        m_target.SelectObject(&m_brush);
        m_target.SelectObject(&m_font);
        m_target.SetTextColor(GetTextColor());
        m_target.SetBkColor(GetBkColor());
        m_target.SetBkMode(GetBkMode());
    }

    CDC& m_target;
    int m_nRight;
    int m_nHeight;
    int m_nBase = 0;
    CPen m_pen;
    CBrush m_brush;
    CFont m_font;
};
