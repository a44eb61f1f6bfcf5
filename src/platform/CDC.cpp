// The device context's state, objects and text layout.

#include "platform/CDC.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <utility>

// --- objects ---------------------------------------------------------------------------------------

bool CPen::CreatePen(int nStyle, int nWidth, COLORREF crColour) {
    // The style is checked before anything is stored, so a refused call leaves an earlier pen of
    // this object intact and still created.
    if (nStyle != PS_SOLID && nStyle != PS_NULL) return false;
    // The width is raised to at least 1, as PenSpec demands: 0 and -3 both become 1.
    m_spec = PenSpec{nStyle, std::max(nWidth, 1), crColour};
    m_bCreated = true;
    return true;
}

bool CPen::CreateStockObject(int nIndex) {
    switch (nIndex) {
    case WHITE_PEN: return CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    case BLACK_PEN: return CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    case NULL_PEN: return CreatePen(PS_NULL, 1, RGB(0, 0, 0));
    default: return false;
    }
}

bool CBrush::CreateSolidBrush(COLORREF crColour) {
    m_spec = BrushSpec{BS_SOLID, crColour};
    m_bCreated = true;
    return true;
}

bool CBrush::CreateStockObject(int nIndex) {
    switch (nIndex) {
    case WHITE_BRUSH: return CreateSolidBrush(RGB(255, 255, 255));
    case BLACK_BRUSH: return CreateSolidBrush(RGB(0, 0, 0));
    case NULL_BRUSH:
        // CreateSolidBrush would set BS_SOLID, so the hollow brush fills in its own description.
        // It must also set m_bCreated, or SelectObject would refuse it.
        m_spec = BrushSpec{BS_NULL, RGB(0, 0, 0)};
        m_bCreated = true;
        return true;
    default: return false;
    }
}

bool CFont::CreateFont(int nHeight, int nWeight, bool bItalic, const std::string& strFace, bool bUnderline,
                       bool bStrikeOut) {
    // Direction cannot be given here: nEscapement keeps its default 0, and a turned font has to go
    // through CreateFontIndirect.
    FontSpec spec;
    spec.nHeight = nHeight == 0 ? kDefaultFontHeight : std::abs(nHeight);
    spec.nWeight = nWeight == FW_DONTCARE ? FW_NORMAL : std::clamp(nWeight, 1, 1000);
    spec.bItalic = bItalic;
    spec.bUnderline = bUnderline;
    spec.bStrikeOut = bStrikeOut;
    spec.strFace = strFace;
    return CreateFontIndirect(spec);
}

bool CFont::CreateFontIndirect(const FontSpec& spec) {
    // The member copy is normalised, not the caller's spec, so GetSpec can differ from what was
    // passed: a height of -20 is kept as 20, 0 as 16, and a weight of 1200 as 1000.
    m_spec = spec;
    if (m_spec.nHeight == 0) m_spec.nHeight = kDefaultFontHeight;
    m_spec.nHeight = std::abs(m_spec.nHeight);
    m_spec.nWeight = m_spec.nWeight == FW_DONTCARE ? FW_NORMAL : std::clamp(m_spec.nWeight, 1, 1000);
    m_bCreated = true;
    return true;
}

bool CFont::CreateStockObject(int nIndex) {
    if (nIndex != SYSTEM_FONT && nIndex != DEFAULT_GUI_FONT) return false;
    return CreateFontIndirect(FontSpec{});
}

namespace {

// Builds a stock object by value for the statics below. The result of CreateStockObject is
// dropped, so nIndex must be one that T knows; otherwise the object stays uncreated and cannot be
// selected.
template <class T>
T MakeStock(int nIndex) {
    T object;
    object.CreateStockObject(nIndex);
    return object;
}

/// The shared stock objects (never changed after creation).
const CGdiObject* GetStockObject(int nIndex) {
    // Function-local statics are built once, on the first call, even when several threads arrive
    // together. They last until the program ends, so the pointers that contexts hold and hand back
    // from SelectObject stay valid.
    static const CPen whitePen = MakeStock<CPen>(WHITE_PEN);
    static const CPen blackPen = MakeStock<CPen>(BLACK_PEN);
    static const CPen nullPen = MakeStock<CPen>(NULL_PEN);
    static const CBrush whiteBrush = MakeStock<CBrush>(WHITE_BRUSH);
    static const CBrush blackBrush = MakeStock<CBrush>(BLACK_BRUSH);
    static const CBrush nullBrush = MakeStock<CBrush>(NULL_BRUSH);
    static const CFont systemFont = MakeStock<CFont>(SYSTEM_FONT);
    switch (nIndex) {
    case WHITE_PEN: return &whitePen;
    case BLACK_PEN: return &blackPen;
    case NULL_PEN: return &nullPen;
    case WHITE_BRUSH: return &whiteBrush;
    case BLACK_BRUSH: return &blackBrush;
    case NULL_BRUSH: return &nullBrush;
    case SYSTEM_FONT:
    // Both font indexes share one object, so pointers cannot tell which of the two was selected.
    case DEFAULT_GUI_FONT: return &systemFont;
    // The null passes through SelectStockObject to SelectObject, which answers null and changes
    // nothing.
    default: return nullptr;
    }
}

// --- UTF-8 and text pieces -----------------------------------------------------------------------

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

/// The start of the character before byte i (0 at the start).
std::size_t PrevCharStart(std::string_view text, std::size_t i) {
    if (i == 0) return 0;
    // Steps back over UTF-8 continuation bytes so that a cut never splits a character. With the
    // bytes 61 C3 A9 and i = 3, it passes A9 and stops at C3, answering 1.
    --i;
    while (i > 0 && IsContinuationByte(text[i])) --i;
    return i;
}

// Testing single bytes works in UTF-8 because the bytes of a longer character are all 0x80 or
// above. Line breaks need no test here: SplitParagraphs has removed or replaced them.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimRight(std::string_view text) {
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

/// A paragraph with its prefix marks taken out.
struct Paragraph {
    std::string text;
    int nUnderline = -1;  ///< byte offset of the marked character
};

Paragraph StripPrefixes(std::string_view text, bool bPrefixes) {
    Paragraph para;
    if (!bPrefixes) {
        para.text = text;
        return para;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lone "&" at the very end has no character to mark and is kept as text.
        if (text[i] != '&' || i + 1 >= text.size()) {
            para.text += text[i];
            continue;
        }
        ++i;  // "&&" shows one "&"; "&x" marks x
        // The offset is taken before the character is appended, so it counts in the stripped text:
        // "A&&B&C" becomes "A&BC" with the mark at 3. Just the first mark is kept. For a
        // multi-byte character this is its lead byte; the loop copies the remaining bytes as
        // ordinary text.
        if (text[i] != '&' && para.nUnderline < 0) para.nUnderline = static_cast<int>(para.text.size());
        para.text += text[i];
    }
    return para;
}

/// The paragraphs of the text: split at line breaks, or with them turned into blanks.
std::vector<std::string_view> SplitParagraphs(std::string_view text, bool bSingleLine, std::string& flattened) {
    std::vector<std::string_view> out;
    if (bSingleLine) {
        // The view returned here points into flattened, so the caller's string must outlive the
        // result. In the other branch the views point into text itself. Each break byte is
        // replaced singly, so CR LF leaves two blanks.
        flattened.assign(text);
        std::replace(flattened.begin(), flattened.end(), '\r', ' ');
        std::replace(flattened.begin(), flattened.end(), '\n', ' ');
        out.push_back(flattened);
        return out;
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        out.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // The rest after the last break is a paragraph unless it is empty, yet there is always at
    // least one: "a\n" gives one, "a\n\nb" three, and an empty text one empty paragraph.
    if (start < text.size() || out.empty()) out.push_back(text.substr(start));
    return out;
}

}  // namespace

// --- the device context -----------------------------------------------------------------------------

CDC::CDC() {
    // The counter is atomic so that contexts made on different threads get different numbers, and
    // so different measure domains.
    static std::atomic<unsigned long long> s_nContexts{0};
    m_nSerial = ++s_nContexts;
    m_state.pPen = GetStockObject(BLACK_PEN);
    m_state.pBrush = GetStockObject(WHITE_BRUSH);
    m_state.pFont = GetStockObject(SYSTEM_FONT);
    m_state.pen = static_cast<const CPen*>(m_state.pPen)->GetSpec();
    m_state.brush = static_cast<const CBrush*>(m_state.pBrush)->GetSpec();
    m_state.font = static_cast<const CFont*>(m_state.pFont)->GetSpec();
}

CDC::~CDC() = default;

const std::string& CDC::GetMeasureDomain() const {
    if (m_ownDomain.empty()) m_ownDomain = "context " + std::to_string(m_nSerial);
    return m_ownDomain;
}

const CPen* CDC::SelectObject(const CPen* pPen) {
    if (!pPen || !pPen->IsCreated()) return nullptr;
    // The cast holds because pPen is given nothing but pens: the stock pen in the constructor, the
    // argument here, or a saved state's pen in RestoreDC. The brush and font overloads rely on the
    // same rule.
    const auto* pOld = static_cast<const CPen*>(m_state.pPen);
    m_state.pPen = pPen;
    m_state.pen = pPen->GetSpec();
    return pOld;
}

const CBrush* CDC::SelectObject(const CBrush* pBrush) {
    if (!pBrush || !pBrush->IsCreated()) return nullptr;
    const auto* pOld = static_cast<const CBrush*>(m_state.pBrush);
    m_state.pBrush = pBrush;
    m_state.brush = pBrush->GetSpec();
    return pOld;
}

const CFont* CDC::SelectObject(const CFont* pFont) {
    if (!pFont || !pFont->IsCreated()) return nullptr;
    const auto* pOld = static_cast<const CFont*>(m_state.pFont);
    m_state.pFont = pFont;
    m_state.font = pFont->GetSpec();
    return pOld;
}

const CGdiObject* CDC::SelectObject(const CGdiObject* pObject) {
    if (!pObject) return nullptr;
    switch (pObject->GetObjectKind()) {
    // The cast chooses the overload for the kind; without it the call would come straight back to
    // this function.
    case OBJ_PEN: return SelectObject(static_cast<const CPen*>(pObject));
    case OBJ_BRUSH: return SelectObject(static_cast<const CBrush*>(pObject));
    case OBJ_FONT: return SelectObject(static_cast<const CFont*>(pObject));
    default: return nullptr;
    }
}

const CGdiObject* CDC::SelectStockObject(int nIndex) { return SelectObject(GetStockObject(nIndex)); }

COLORREF CDC::SetTextColor(COLORREF crColour) { return std::exchange(m_state.crText, crColour); }

COLORREF CDC::SetBkColor(COLORREF crColour) { return std::exchange(m_state.crBk, crColour); }

int CDC::SetBkMode(int nMode) {
    // 0 is neither mode, so the caller can tell a refusal from a previous mode.
    if (nMode != TRANSPARENT && nMode != OPAQUE) return 0;
    return std::exchange(m_state.nBkMode, nMode);
}

int CDC::SaveDC() {
    m_saved.push_back(m_state);
    return static_cast<int>(m_saved.size());
}

bool CDC::RestoreDC(int nSavedDC) {
    const int nLevels = static_cast<int>(m_saved.size());
    // A negative number counts back from the latest level. With three saved, -1 gives level 3 and
    // -3 gives level 1, while -4 gives 0 and is refused below.
    const int nLevel = nSavedDC < 0 ? nLevels + 1 + nSavedDC : nSavedDC;
    if (nSavedDC == 0 || nLevel < 1 || nLevel > nLevels) return false;
    // The state is copied out before the resize destroys it. Restoring level 2 of 3 takes index 1
    // and leaves one saved state. The object pointers come back too, so objects selected at the
    // time of SaveDC must still exist if they are to be selected back later.
    m_state = m_saved[static_cast<std::size_t>(nLevel - 1)];
    m_saved.resize(static_cast<std::size_t>(nLevel - 1));
    return true;
}

CRect CDC::GetEffectiveClip() const { return m_state.clip ? *m_state.clip : GetSurfaceRect(); }

int CDC::IntersectClipRect(const CRect& rect) {
    CRect r = rect;
    r.NormalizeRect();
    CRect clip;
    clip.IntersectRect(GetEffectiveClip(), r);
    // An empty result is stored as a clip as well. An unset optional means the whole surface, an
    // empty rectangle means nothing, so the two must not be mixed up.
    m_state.clip = clip;
    return clip.IsRectEmpty() ? NULLREGION : SIMPLEREGION;
}

int CDC::SelectClipRgn(const CRect* pRect) {
    if (!pRect) {
        m_state.clip.reset();
        return GetSurfaceRect().IsRectEmpty() ? NULLREGION : SIMPLEREGION;
    }
    CRect r = *pRect;
    r.NormalizeRect();
    // The rectangle is not cut to the surface, so GetClipBox can report an area reaching beyond
    // it. An empty one still counts as a set clip.
    m_state.clip = r.IsRectEmpty() ? CRect() : r;
    return m_state.clip->IsRectEmpty() ? NULLREGION : SIMPLEREGION;
}

int CDC::GetClipBox(CRect* pRect) const {
    const CRect clip = GetEffectiveClip();
    if (pRect) *pRect = clip;
    return clip.IsRectEmpty() ? NULLREGION : SIMPLEREGION;
}

CRect CDC::GetClipBox() const { return GetEffectiveClip(); }

CPoint CDC::MoveTo(int x, int y) { return std::exchange(m_state.pos, CPoint(x, y)); }

bool CDC::LineTo(int x, int y) {
    const CPoint from = m_state.pos;
    // The position moves before the back-end is called, so during OnLine the state already holds
    // the end point; the start is handed over separately.
    m_state.pos = CPoint(x, y);
    OnLine(from, m_state.pos);
    return true;
}

bool CDC::Rectangle(const CRect& rect) {
    OnRectangle(rect);
    return true;
}

bool CDC::Polygon(const CPoint* pPoints, int nCount) {
    if (!pPoints || nCount < 2) return false;
    OnPolygon(std::vector<CPoint>(pPoints, pPoints + nCount));
    return true;
}

void CDC::FillSolidRect(const CRect& rect, COLORREF crColour) { OnFillSolidRect(rect, crColour); }

void CDC::FillRect(const CRect& rect, const CBrush* pBrush) {
    if (!pBrush || !pBrush->IsCreated() || pBrush->GetSpec().nStyle == BS_NULL) return;
    OnFillRect(rect, pBrush->GetSpec());
}

bool CDC::FillGradientRect(const CRect& rect, COLORREF crFrom, COLORREF crTo, int nMode) {
    if (nMode != GRADIENT_FILL_RECT_H && nMode != GRADIENT_FILL_RECT_V) return false;
    OnGradient(rect, crFrom, crTo, nMode == GRADIENT_FILL_RECT_V);
    return true;
}

int CDC::DrawText(std::string_view text, CRect& rect, unsigned nFormat) {
    // Layout comes first in both cases, so measuring with DT_CALCRECT and drawing follow the same
    // rules, except that measuring leaves out the ellipsis.
    const TextLayout layout = LayoutText(text, rect, nFormat);
    if (nFormat & DT_CALCRECT) {
        rect = layout.calcRect;
        return layout.nResult;
    }
    OnDrawText(text, rect, nFormat, layout);
    return layout.nResult;
}

int CDC::DrawText(std::string_view text, const CRect& rect, unsigned nFormat) {
    // The non-const overload needs a rectangle it may change. With DT_CALCRECT the extent goes
    // into this copy, so the caller gets just the returned height.
    CRect copy = rect;
    return DrawText(text, copy, nFormat);
}

bool CDC::TextOut(int x, int y, std::string_view text) {
    OnTextOut(CPoint(x, y), text, MeasureText(m_state.font, text));
    return true;
}

CSize CDC::GetTextExtent(std::string_view text) const { return MeasureText(m_state.font, text); }

TextLayout CDC::LayoutText(std::string_view text, const CRect& rect, unsigned nFormat) const {
    const FontSpec& font = m_state.font;
    const bool bSingle = (nFormat & DT_SINGLELINE) != 0;
    const bool bWrap = (nFormat & DT_WORDBREAK) && !bSingle;
    const bool bCalc = (nFormat & DT_CALCRECT) != 0;
    // Measuring must report the size of the uncut text, so DT_CALCRECT switches the ellipsis off.
    const bool bEllipsis = (nFormat & DT_END_ELLIPSIS) && !bCalc;
    const int nWidth = rect.Width();
    const auto width = [&](std::string_view s) { return MeasureText(font, s).cx; };

    TextLayout layout;
    layout.nLineHeight = MeasureText(font, {}).cy;
    const int nLineHeight = layout.nLineHeight;

    // Lines: paragraphs, then word breaks.
    std::string flattened;
    for (std::string_view source : SplitParagraphs(text, bSingle, flattened)) {
        const Paragraph para = StripPrefixes(source, !(nFormat & DT_NOPREFIX));
        // This view is good for one paragraph's turn of the loop, which is why addLine copies its
        // piece into the line.
        const std::string_view s = para.text;
        const auto addLine = [&](std::size_t from, std::size_t to) {
            TextLine line;
            line.strText = std::string(s.substr(from, to - from));
            // The mark is turned from a paragraph offset into a line offset: mark 7 in a line
            // starting at 5 becomes 2. A mark outside this piece leaves the line at -1.
            if (para.nUnderline >= 0 && static_cast<std::size_t>(para.nUnderline) >= from &&
                static_cast<std::size_t>(para.nUnderline) < to)
                line.nUnderline = para.nUnderline - static_cast<int>(from);
            layout.lines.push_back(std::move(line));
        };
        if (!bWrap) {
            addLine(0, s.size());
            continue;
        }
        std::size_t pos = 0;
        // Lets an empty paragraph through once, so that a blank line in the text takes up a line
        // in the layout.
        bool bFirst = true;
        while (bFirst || pos < s.size()) {
            bFirst = false;
            // The longest run of whole words that fits; at least one word.
            std::size_t end = pos;
            std::size_t i = pos;
            while (i < s.size() && IsBlank(s[i])) ++i;  // leading blanks belong to the first word
            while (i < s.size()) {
                std::size_t wordEnd = i;
                while (wordEnd < s.size() && !IsBlank(s[wordEnd])) ++wordEnd;
                // The whole piece from pos is measured each time, not a sum of word widths. With
                // one unit per character and a width of 7, "one two three" accepts "one" and "one
                // two", refuses the full 13, and breaks with "three" left for the next line.
                const bool bFits = width(TrimRight(s.substr(pos, wordEnd - pos))) <= nWidth;
                if (!bFits && end > pos) break;
                end = wordEnd;
                // Reached when the line's first word is too wide: it has been taken whole and
                // nothing may join it.
                if (!bFits) break;
                i = wordEnd;
                while (i < s.size() && IsBlank(s[i])) ++i;
            }
            // Moving end to the paragraph's end guarantees progress; otherwise the outer loop
            // would stay at pos forever. The piece then trims to an empty line.
            if (end == pos) end = s.size();  // only blanks are left
            const std::string_view piece = TrimRight(s.substr(pos, end - pos));
            addLine(pos, pos + piece.size());
            pos = end;
            while (pos < s.size() && IsBlank(s[pos])) ++pos;
        }
    }

    // Ellipsis: too many lines, then too wide lines.
    const auto cutToFit = [&](TextLine& line, bool bForce) {
        if (!bForce && width(line.strText) <= nWidth) return;
        // kept is a view into the line's own text, so that text must not change until the new
        // string has been built from it below.
        std::string_view kept = line.strText;
        while (true) {
            const std::string_view trimmed = TrimRight(kept);
            if (width(std::string(trimmed) + "...") <= nWidth || trimmed.empty()) {
                kept = trimmed;
                break;
            }
            // One whole character goes per round, and trimmed was not empty, so the loop must end.
            // With one unit per character and a width of 8, "Hello world" shrinks to "Hello ",
            // whose trimmed form with the dots is exactly 8.
            kept = kept.substr(0, PrevCharStart(kept, kept.size()));
        }
        std::string dots = "...";
        // Once no text is left, the dots themselves are shortened: a width with room for two gives
        // "..", and no width gives an empty line.
        if (kept.empty())
            while (!dots.empty() && width(dots) > nWidth) dots.pop_back();
        line.strText = std::string(kept) + dots;
        // A mark in the part cut off would now underline a dot or lie past the end.
        if (line.nUnderline >= static_cast<int>(kept.size())) line.nUnderline = -1;
        layout.bEllipsis = true;
    };
    if (bEllipsis) {
        // The height test also guards the division below.
        if (!bSingle && nLineHeight > 0) {
            // Whole lines count: a height of 50 with lines of 16 has room for 3, and a height of
            // 10 still keeps 1.
            const std::size_t nFit = static_cast<std::size_t>(std::max(1, rect.Height() / nLineHeight));
            if (layout.lines.size() > nFit) {
                layout.lines.resize(nFit);
                // The cut is forced because text after this line was dropped, which the dots must
                // show even when the line itself fits.
                cutToFit(layout.lines.back(), true);
            }
        }
        for (TextLine& line : layout.lines) cutToFit(line, false);
    }

    // Places.
    const int nLines = static_cast<int>(layout.lines.size());
    int y = rect.top;
    if (bSingle && (nFormat & DT_BOTTOM))
        y = rect.bottom - nLineHeight;
    else if (bSingle && (nFormat & DT_VCENTER))
        y = rect.top + (rect.Height() - nLineHeight) / 2;
    int nWidest = 0;
    for (TextLine& line : layout.lines) {
        // Measured again because the ellipsis may have changed the text. A line wider than the
        // rectangle gets an x left of it when centred or right-aligned.
        const int w = width(line.strText);
        nWidest = std::max(nWidest, w);
        int x = rect.left;
        if (nFormat & DT_CENTER)
            x = rect.left + (nWidth - w) / 2;
        else if (nFormat & DT_RIGHT)
            x = rect.right - w;
        line.rect = CRect(x, y, x + w, y + nLineHeight);
        y += nLineHeight;
    }
    const int nTextHeight = nLines * nLineHeight;
    // Keeps the given top-left corner and takes the widest line, so the result can be narrower or
    // wider than the rectangle passed in.
    layout.calcRect = CRect(rect.left, rect.top, rect.left + nWidest, rect.top + nTextHeight);
    layout.nResult = nTextHeight;
    // For a rectangle 40 high and a line of 16, DT_VCENTER puts the line at 12 and answers 28, and
    // DT_BOTTOM answers 40.
    if (bSingle && (nFormat & (DT_VCENTER | DT_BOTTOM)) && !layout.lines.empty())
        layout.nResult = layout.lines.back().rect.bottom - rect.top;
    return layout;
}

// --- pictures ---------------------------------------------------------------------------------------

CRect CDC::PlacePicture(const CSize& picture, const CRect& rect, bool bFit, bool bActualSize) {
    // Also keeps the divisions below from meeting a zero size.
    if (picture.cx <= 0 || picture.cy <= 0) return {};
    if (bFit) {
        // The larger scale that keeps the whole picture inside, centred.
        const double scale = std::min(static_cast<double>(rect.Width()) / picture.cx,
                                      static_cast<double>(rect.Height()) / picture.cy);
        // Sizes are rounded to the nearest pixel but never vanish. A 200x100 picture in a 100x100
        // rectangle becomes 100x50, placed 25 below the top; a 1000x2 picture there would round to
        // a height of 0 and is kept at 1.
        const int cx = std::max(1, static_cast<int>(picture.cx * scale + 0.5));
        const int cy = std::max(1, static_cast<int>(picture.cy * scale + 0.5));
        const int x = rect.left + (rect.Width() - cx) / 2;
        const int y = rect.top + (rect.Height() - cy) / 2;
        return CRect(x, y, x + cx, y + cy);
    }
    // Tested after bFit, so bFit wins when both are set. The picture may reach beyond the
    // rectangle here.
    if (bActualSize) return CRect(rect.left, rect.top, rect.left + picture.cx, rect.top + picture.cy);
    return rect;
}

CPictureDrawResult CDC::DrawPicture(const std::string& path, const CRect& rect, bool bFit, bool bActualSize) {
    // An empty path or rectangle is answered here with m_bDrawn false, without calling the
    // back-end.
    if (path.empty() || rect.Width() <= 0 || rect.Height() <= 0) return {};
    return OnDrawPicture(path, rect, bFit, bActualSize);
}
