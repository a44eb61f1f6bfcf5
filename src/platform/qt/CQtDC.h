#pragma once
// CQtDC: the device context on QPainter, for windows (inside a paint event),
// images (PNG export) and paged devices (PDF, printers).
//
// The base lays text out; this class measures text with the device's font
// metrics and paints the primitives pixel-exact (no antialiasing of shapes),
// in device pixels. A font's height is its line height: the face is scaled so
// that its ascent plus descent fill that many pixels. A QGuiApplication must
// exist (fonts need one); EnsureQtApplication() makes one.

#include <map>
#include <memory>
#include <string>

#include "platform/CDC.h"

class QPainter;
class QPaintDevice;
class QFont;

class CQtDC : public CDC {
public:
    /// Draws with a painter the caller has begun and keeps; the surface is the painter's
    /// device rectangle unless given.
    explicit CQtDC(QPainter& painter);
    CQtDC(QPainter& painter, CSize surface);
    /// Begins its own painter on the device (a widget inside its paint event, an image, a
    /// PDF writer or a printer) and ends it when destroyed. IsValid() tells whether the
    /// painter could begin.
    explicit CQtDC(QPaintDevice& device);
    ~CQtDC() override;

    bool IsValid() const;
    QPainter& GetPainter() { return *m_pPainter; }
    /// Ends the own painter early (a paged device's last page is written then); drawing
    /// afterwards does nothing.
    void End();
    /// Shapes drawn smoothed (antialiased): for a picture that is shown scaled down, such as the
    /// print preview's pages, where a line thinner than a screen pixel would otherwise vanish.
    void SetSmoothShapes(bool bSmooth) { m_bSmoothShapes = bSmooth; }

    /// The Qt font this context draws a font description with.
    QFont MakeQFont(const FontSpec& spec) const;
    /// The description that draws like the widget's font: its face, weight, slant and line
    /// height (what an owner-drawn item of a dialog's control is drawn with, so it matches the
    /// control's own texts and the size the control measured for them).
    static FontSpec FontSpecOf(const QFont& font);
    /// The device's resolution and the application's font (the face of a font that names
    /// none): what a text's width depends on besides its font (see MeasureText).
    const std::string& GetMeasureDomain() const override;

protected:
    CSize MeasureText(const FontSpec& font, std::string_view text) const override;
    CRect GetSurfaceRect() const override;
    void OnFillSolidRect(const CRect& rect, COLORREF crColour) override;
    void OnFillRect(const CRect& rect, const BrushSpec& brush) override;
    void OnRectangle(const CRect& rect) override;
    void OnLine(const CPoint& from, const CPoint& to) override;
    void OnPolygon(const std::vector<CPoint>& points) override;
    void OnGradient(const CRect& rect, COLORREF crFrom, COLORREF crTo, bool bVertical) override;
    void OnDrawText(std::string_view text, const CRect& rect, unsigned nFormat, const TextLayout& layout) override;
    void OnTextOut(const CPoint& at, std::string_view text, const CSize& extent) override;
    CPictureDrawResult OnDrawPicture(const std::string& path, const CRect& rect, bool bFit, bool bActualSize) override;

private:
    struct FontEntry;
    const FontEntry& GetFontEntry(const FontSpec& spec) const;
    /// Saves the painter, clips it to the effective clip (and the extra rectangle) and
    /// answers false, restoring, when nothing is left to draw into. A primitive whose pixels
    /// (pInk) lie wholly inside the clip is drawn without saving or clipping the painter.
    bool BeginPrimitive(const CRect* pExtraClip = nullptr, const CRect* pInk = nullptr);
    void EndPrimitive();
    void DrawTextLine(const FontEntry& font, const TextLine& line);

    std::unique_ptr<QPainter> m_pOwnPainter;
    QPainter* m_pPainter = nullptr;
    CSize m_surface;
    bool m_bSmoothShapes = false;
    bool m_bPrimitiveSaved = false;  ///< the primitive being drawn saved the painter
    /// What makes one font of the context: its height, weight, style and face.
    struct FontKey {
        int nHeight = 0;
        int nWeight = 0;
        bool bItalic = false;
        bool bUnderline = false;
        bool bStrikeOut = false;
        std::string strFace;
        auto operator<=>(const FontKey&) const = default;
    };
    mutable std::map<FontKey, std::unique_ptr<FontEntry>> m_fonts;
    /// The font asked for last and its entry: drawing asks for one font many times in a row.
    mutable FontSpec m_lastFontSpec;
    mutable const FontEntry* m_pLastFont = nullptr;
    mutable std::string m_measureDomain;  ///< made when first asked
};
