#pragma once
// CDC: the device context through which all drawing goes, in the shape of the
// framework's GDI device context so that drawing code reads the same: fonts,
// pens and brushes selected into the context, text and background colours, text
// with the GDI format flags, rectangles, lines, two-colour gradients and
// rectangular clipping, with SaveDC/RestoreDC.
//
// The base class keeps the whole drawing state and lays text out (wrapping,
// ellipsis, alignment, prefixes) with the back-end's text measure, so every
// back-end breaks and places text alike. A back-end supplies the measure and the
// primitives (the On* members). CRecordingDC is the headless back-end of the
// tests; the Qt back-end paints with QPainter.
//
// Objects selected into a context: the context copies what it draws with (the
// pen's, brush's and font's description) at selection, so drawing never reads
// the object again. SelectObject answers the object selected before (the
// context's stock object at first), for selecting it back; an object handed
// back that way must still exist when it is selected again.
//
// Colours: the top byte of a COLORREF (the palette-relative mark) is ignored when
// drawing; the recording back-end keeps colours as they were given.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CObject.h"
#include "platform/Colour.h"
#include "platform/Geometry.h"

// --- constants (GDI values) -------------------------------------------------------------------

/// Background modes: text cells are left as they are / filled with the background colour.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

/// DrawText format flags.
inline constexpr unsigned DT_TOP = 0x0000;
inline constexpr unsigned DT_LEFT = 0x0000;
inline constexpr unsigned DT_CENTER = 0x0001;
inline constexpr unsigned DT_RIGHT = 0x0002;
inline constexpr unsigned DT_VCENTER = 0x0004;   ///< with DT_SINGLELINE only
inline constexpr unsigned DT_BOTTOM = 0x0008;    ///< with DT_SINGLELINE only
inline constexpr unsigned DT_WORDBREAK = 0x0010;
inline constexpr unsigned DT_SINGLELINE = 0x0020;
inline constexpr unsigned DT_NOCLIP = 0x0100;
inline constexpr unsigned DT_CALCRECT = 0x0400;
inline constexpr unsigned DT_NOPREFIX = 0x0800;
inline constexpr unsigned DT_END_ELLIPSIS = 0x8000;

/// Pen styles.
inline constexpr int PS_SOLID = 0;
inline constexpr int PS_NULL = 5;
/// Brush styles.
inline constexpr int BS_SOLID = 0;
inline constexpr int BS_NULL = 1;
inline constexpr int BS_HOLLOW = BS_NULL;

/// Stock objects.
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEFAULT_GUI_FONT = 17;

/// Font weights.
inline constexpr int FW_DONTCARE = 0;
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;

/// Gradient directions: colour changing from left to right / from top to bottom.
inline constexpr int GRADIENT_FILL_RECT_H = 0;
inline constexpr int GRADIENT_FILL_RECT_V = 1;

/// Clip results.
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;

/// Object kinds (CGdiObject::GetObjectKind).
inline constexpr int OBJ_PEN = 1;
inline constexpr int OBJ_BRUSH = 2;
inline constexpr int OBJ_FONT = 6;

// --- object descriptions ------------------------------------------------------------------------

struct PenSpec {
    int nStyle = PS_SOLID;   ///< PS_SOLID or PS_NULL
    int nWidth = 1;          ///< pixels, at least 1
    COLORREF crColour = 0;
    friend bool operator==(const PenSpec&, const PenSpec&) = default;
};

struct BrushSpec {
    int nStyle = BS_SOLID;   ///< BS_SOLID or BS_NULL (nothing is filled)
    COLORREF crColour = 0;
    friend bool operator==(const BrushSpec&, const BrushSpec&) = default;
};

/// Line height of the context's first font.
inline constexpr int kDefaultFontHeight = 16;

struct FontSpec {
    int nHeight = kDefaultFontHeight;  ///< line height in pixels, at least 1
    int nWeight = FW_NORMAL;           ///< 1..1000; FW_DONTCARE reads as FW_NORMAL
    bool bItalic = false;
    bool bUnderline = false;
    bool bStrikeOut = false;
    std::string strFace;               ///< family name; empty: the back-end's default face
    /// Direction of the text in tenths of a degree counter-clockwise: 0 along x, 900 upward
    /// (TextOut then runs from its point towards smaller y, the glyphs' tops to the left).
    int nEscapement = 0;
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// --- objects ---------------------------------------------------------------------------------------

/// A pen, brush or font. It can be selected once created (a Create* call succeeded).
class CGdiObject : public CObject {
public:
    virtual int GetObjectKind() const = 0;
    bool IsCreated() const { return m_bCreated; }
    /// Back to the uncreated state.
    void DeleteObject() { m_bCreated = false; }

protected:
    bool m_bCreated = false;
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int nStyle, int nWidth, COLORREF crColour) { CreatePen(nStyle, nWidth, crColour); }
    /// PS_SOLID or PS_NULL; a width below 1 draws 1 pixel wide. False for another style.
    bool CreatePen(int nStyle, int nWidth, COLORREF crColour);
    /// WHITE_PEN, BLACK_PEN or NULL_PEN; false for another index.
    bool CreateStockObject(int nIndex);
    int GetObjectKind() const override { return OBJ_PEN; }
    const PenSpec& GetSpec() const { return m_spec; }

private:
    PenSpec m_spec;
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF crColour) { CreateSolidBrush(crColour); }
    bool CreateSolidBrush(COLORREF crColour);
    /// WHITE_BRUSH, BLACK_BRUSH or NULL_BRUSH; false for another index.
    bool CreateStockObject(int nIndex);
    int GetObjectKind() const override { return OBJ_BRUSH; }
    const BrushSpec& GetSpec() const { return m_spec; }

private:
    BrushSpec m_spec;
};

class CFont : public CGdiObject {
public:
    CFont() = default;
    /// A font of that line height in pixels (a negative height counts as its size; 0 gives
    /// the default height), weight (FW_*; out of range clamped to 1..1000), slant and face.
    bool CreateFont(int nHeight, int nWeight, bool bItalic, const std::string& strFace, bool bUnderline = false,
                    bool bStrikeOut = false);
    bool CreateFontIndirect(const FontSpec& spec);
    /// SYSTEM_FONT or DEFAULT_GUI_FONT (both the default spec); false for another index.
    bool CreateStockObject(int nIndex);
    int GetObjectKind() const override { return OBJ_FONT; }
    const FontSpec& GetSpec() const { return m_spec; }

private:
    FontSpec m_spec;
};

// --- text layout -------------------------------------------------------------------------------------

/// One laid-out line of DrawText.
struct TextLine {
    std::string strText;   ///< the text shown (prefix marks removed, ellipsis added)
    CRect rect;            ///< where it stands: its measured width, one line high
    int nUnderline = -1;   ///< byte offset in strText of the "&"-marked character, -1 none
};

struct TextLayout {
    std::vector<TextLine> lines;
    int nLineHeight = 0;
    int nResult = 0;       ///< DrawText's answer (see CDC::DrawText)
    CRect calcRect;        ///< the rectangle DT_CALCRECT gives
    bool bEllipsis = false;  ///< some text was replaced by "..."
};

// --- the device context ---------------------------------------------------------------------------

/// What drawing a picture file gave.
struct CPictureDrawResult {
    bool m_bDrawn = false;   ///< the file was loaded and drawn
    CRect m_occupied;        ///< where the picture stands
    CSize m_pictureSize;     ///< the picture's own size in pixels
};

class CDC {
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // --- objects ----------------------------------------------------------------------------
    /// Selects a created object and answers the one selected before; null (nothing changes)
    /// for a null or uncreated object.
    const CPen* SelectObject(const CPen* pPen);
    const CBrush* SelectObject(const CBrush* pBrush);
    const CFont* SelectObject(const CFont* pFont);
    /// By the object's kind.
    const CGdiObject* SelectObject(const CGdiObject* pObject);
    /// Selects a stock object (see the stock indexes); null for an unknown index.
    const CGdiObject* SelectStockObject(int nIndex);
    const PenSpec& GetPenSpec() const { return m_state.pen; }
    const BrushSpec& GetBrushSpec() const { return m_state.brush; }
    const FontSpec& GetFontSpec() const { return m_state.font; }

    // --- colours and modes --------------------------------------------------------------------
    /// Each answers the previous value. A background mode other than TRANSPARENT and OPAQUE
    /// is refused (answer 0, nothing changes).
    COLORREF SetTextColor(COLORREF crColour);
    COLORREF SetBkColor(COLORREF crColour);
    int SetBkMode(int nMode);
    COLORREF GetTextColor() const { return m_state.crText; }
    COLORREF GetBkColor() const { return m_state.crBk; }
    int GetBkMode() const { return m_state.nBkMode; }

    // --- state stack ----------------------------------------------------------------------------
    /// Saves objects, colours, modes, clip and current position; answers the new level (1, 2, ...).
    int SaveDC();
    /// A level from SaveDC, or a negative count back from the latest (-1 the latest): that
    /// state comes back and it and the later ones are dropped. False for no such level.
    bool RestoreDC(int nSavedDC);

    // --- clipping ---------------------------------------------------------------------------------
    /// The clip becomes its common part with the rectangle: SIMPLEREGION, or NULLREGION when
    /// nothing is left (then nothing is drawn until the clip is restored or removed).
    int IntersectClipRect(const CRect& rect);
    int IntersectClipRect(int l, int t, int r, int b) { return IntersectClipRect(CRect(l, t, r, b)); }
    /// Null removes the clip; a rectangle replaces it (answer as IntersectClipRect).
    int SelectClipRgn(const CRect* pRect);
    /// The clip's box (the whole surface without a clip).
    int GetClipBox(CRect* pRect) const;
    CRect GetClipBox() const;

    // --- lines and shapes -------------------------------------------------------------------------
    /// Answers the previous current position.
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(const CPoint& p) { return MoveTo(p.x, p.y); }
    /// A line with the pen from the current position up to (not including) the point, which
    /// becomes the current position.
    bool LineTo(int x, int y);
    bool LineTo(const CPoint& p) { return LineTo(p.x, p.y); }
    CPoint GetCurrentPosition() const { return m_state.pos; }
    /// Outline with the pen, inside with the brush; the outline of a 1-pixel pen covers
    /// left..right-1 and top..bottom-1.
    bool Rectangle(const CRect& rect);
    bool Rectangle(int l, int t, int r, int b) { return Rectangle(CRect(l, t, r, b)); }
    /// A closed polygon through the points: filled with the brush, outlined with the pen.
    bool Polygon(const CPoint* pPoints, int nCount);

    // --- fills --------------------------------------------------------------------------------------
    /// Fills with the colour; the background colour stays as it was.
    void FillSolidRect(const CRect& rect, COLORREF crColour);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF crColour) { FillSolidRect(CRect(x, y, x + cx, y + cy), crColour); }
    /// Fills with the brush (a hollow or uncreated brush fills nothing).
    void FillRect(const CRect& rect, const CBrush* pBrush);
    /// From the first colour at the left (GRADIENT_FILL_RECT_H) or top (GRADIENT_FILL_RECT_V)
    /// edge to the second at the opposite edge. False for another mode.
    bool FillGradientRect(const CRect& rect, COLORREF crFrom, COLORREF crTo, int nMode);

    // --- text ---------------------------------------------------------------------------------------
    /// Draws text in the rectangle by the DT_* flags (see LayoutText); with DT_CALCRECT draws
    /// nothing and sets the rectangle to the text's extent. Answers the text's height, or with
    /// DT_SINGLELINE and DT_VCENTER or DT_BOTTOM the offset from the rectangle's top to the
    /// bottom of the text.
    int DrawText(std::string_view text, CRect& rect, unsigned nFormat);
    int DrawText(std::string_view text, const CRect& rect, unsigned nFormat);
    /// One line with its top-left corner at the point (no prefixes, no breaks).
    bool TextOut(int x, int y, std::string_view text);
    /// Width and height of the text as one line in the selected font.
    CSize GetTextExtent(std::string_view text) const;
    /// The layout DrawText would draw, for the selected font:
    /// - Unless DT_NOPREFIX, "&" marks the next character (underlined) and "&&" shows "&".
    /// - Unless DT_SINGLELINE, CR, LF and CR LF end lines (a break at the very end adds no
    ///   line); with it they show as blanks.
    /// - DT_WORDBREAK (not with DT_SINGLELINE): lines break between words (at blanks and tabs;
    ///   the blanks at a break are dropped) so that each fits the width; a word wider than
    ///   the width stands alone on its line.
    /// - DT_END_ELLIPSIS (not with DT_CALCRECT): a line wider than the rectangle is cut and
    ///   ends in "..." (blanks before it dropped); when the lines need more height than the
    ///   rectangle has, the lines that fit (at least one) stay and the last of them ends in
    ///   "...".
    /// - DT_LEFT/DT_CENTER/DT_RIGHT place each line; DT_VCENTER/DT_BOTTOM the single line.
    TextLayout LayoutText(std::string_view text, const CRect& rect, unsigned nFormat) const;
    /// What the context's measurements depend on besides the font and the text: contexts of one
    /// domain measure every text alike, so what was fitted from one context's measurements holds
    /// on another of the domain (a print preview makes a context a page). The base answers a
    /// domain of this context alone.
    virtual const std::string& GetMeasureDomain() const;

    // --- pictures ------------------------------------------------------------------------------
    /// Draws a picture file (PNG, SVG and the other formats the back-end reads) into the
    /// rectangle: scaled into it keeping the aspect ratio and centred when bFit, else at its
    /// own size from the top-left corner when bActualSize, else stretched over it. Clipped as
    /// the other drawing. A file the back-end cannot read, or a back-end without pictures,
    /// draws nothing and answers m_bDrawn false.
    CPictureDrawResult DrawPicture(const std::string& path, const CRect& rect, bool bFit, bool bActualSize);
    /// Where a picture of that size goes in the rectangle (the rules of DrawPicture).
    static CRect PlacePicture(const CSize& picture, const CRect& rect, bool bFit, bool bActualSize);

protected:
    /// The state a context keeps and SaveDC saves.
    struct State {
        const CGdiObject* pPen = nullptr;
        const CGdiObject* pBrush = nullptr;
        const CGdiObject* pFont = nullptr;
        PenSpec pen;
        BrushSpec brush;
        FontSpec font;
        COLORREF crText = 0;
        COLORREF crBk = RGB(255, 255, 255);
        int nBkMode = OPAQUE;
        std::optional<CRect> clip;
        CPoint pos;
    };

    const State& GetState() const { return m_state; }
    /// The clip in force (the surface without a clip).
    CRect GetEffectiveClip() const;

    // --- what a back-end supplies ---------------------------------------------------------------
    /// Width of the text on one line in the font; the height is the font's line height, also
    /// for an empty text.
    virtual CSize MeasureText(const FontSpec& font, std::string_view text) const = 0;
    /// The whole drawing surface.
    virtual CRect GetSurfaceRect() const = 0;
    // The primitives draw with the current state (GetState, GetEffectiveClip).
    virtual void OnFillSolidRect(const CRect& rect, COLORREF crColour) = 0;
    virtual void OnFillRect(const CRect& rect, const BrushSpec& brush) = 0;
    virtual void OnRectangle(const CRect& rect) = 0;
    virtual void OnLine(const CPoint& from, const CPoint& to) = 0;
    virtual void OnGradient(const CRect& rect, COLORREF crFrom, COLORREF crTo, bool bVertical) = 0;
    virtual void OnPolygon(const std::vector<CPoint>& points) = 0;
    /// DrawText's lines; clipped to the rectangle unless DT_NOCLIP is in the format.
    virtual void OnDrawText(std::string_view text, const CRect& rect, unsigned nFormat, const TextLayout& layout) = 0;
    virtual void OnTextOut(const CPoint& at, std::string_view text, const CSize& extent) = 0;
    /// Loads and draws the picture file (PlacePicture gives the place); the base draws none.
    virtual CPictureDrawResult OnDrawPicture(const std::string& /*path*/, const CRect& /*rect*/, bool /*bFit*/,
                                             bool /*bActualSize*/) {
        return {};
    }

private:
    State m_state;
    std::vector<State> m_saved;
    unsigned long long m_nSerial = 0;  ///< this context's number among all made, for its own domain
    mutable std::string m_ownDomain;   ///< made when first asked
};
