/*
 * Reads, writes and draws print designs, pages made of positioned objects with text, borders,
 * pictures or a legend, and manages their folders on disk. A design is loaded from its def.xml
 * into a list of objects it owns; drawing hands each object the page rectangle, from which it
 * works out its own place, and then expands the placeholders of its text from the record being
 * printed. Object rectangles are kept in millionths of the page, so one design fits any paper and
 * resolution. The free functions at the end list, check, copy and save designs, all below the
 * folder held by PrintDesignFolders, which has to be set first.
 */
#include "printing/CPrintTemplate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <string_view>

#include "core/Colour.h"
#include "core/StringUtil.h"
#include "core/XMLNode.h"
#include "lessons/CHodina.h"
#include "lessons/CMHodina.h"
#include "model/CCustomFields.h"
#include "model/CProperty.h"
#include "model/CRok.h"
#include "model/CRokObject.h"
#include "platform/CObList.h"
#include "platform/FileUtil.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "printing/PrintText.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"

namespace {

/// Object rectangles are kept within ten pages around the page, margins within 0..100 %.
constexpr int kDesignRectLimit = 10'000'000;
/// A placeholder expansion stops after this many replacements or this text length.
constexpr int kDesignMaxExpansions = 1000;
// ExpandText tests this before a replacement, not after it, so a result can exceed it by the last
// value inserted.
constexpr std::size_t kDesignMaxExpandedLength = 64 * 1024;
// 72 segments make one short line for every 5 degrees.
constexpr int kDesignEllipseSegments = 72;

// Converting a double outside the range of int is undefined, so the value is first held within two
// thousand million either way. NaN, the one value unequal to itself, becomes 0.
int DesignClampToInt(double d) {
    if (!(d == d)) return 0;
    d = std::clamp(d, -2'000'000'000.0, 2'000'000'000.0);
    return static_cast<int>(d);
}

/// The record-kind captions of placeholders, as text ids.
constexpr const char* kDesignCaptions[] = {"#1035", "#1048", "#1011", "#1092", "#3148", "#2604"};

// A font without m_LogFont writes no children at all; DesignReadFont takes such an empty node as
// "no font set", so this state survives a save and a load. The ratio is not stored in that case.
void DesignWriteFont(const CPrintFont& font, XMLNode& node) {
    if (!font.m_LogFont) return;
    const SLogFont& lf = *font.m_LogFont;
    node.AddChildDouble("ratio", font.m_dRatio);
    node.AddChildInt("lfHeight", lf.lfHeight);
    node.AddChildInt("lfWidth", lf.lfWidth);
    node.AddChildInt("lfEscapement", lf.lfEscapement);
    node.AddChildInt("lfOrientation", lf.lfOrientation);
    node.AddChildInt("lfWeight", lf.lfWeight);
    node.AddChildInt("lfItalic", lf.lfItalic);
    node.AddChildInt("lfUnderline", lf.lfUnderline);
    node.AddChildInt("lfStrikeOut", lf.lfStrikeOut);
    node.AddChildInt("lfCharSet", lf.lfCharSet);
    node.AddChildInt("lfOutPrecision", lf.lfOutPrecision);
    node.AddChildInt("lfClipPrecision", lf.lfClipPrecision);
    node.AddChildInt("lfQuality", lf.lfQuality);
    node.AddChildInt("lfPitchAndFamily", lf.lfPitchAndFamily);
    node.AddChildText("lfFaceName", lf.lfFaceName);
}

// Starts from a fresh SLogFont, so a value absent from the file gets its default and not what the
// font held before. The ratio is different: absent, it keeps its old value.
void DesignReadFont(CPrintFont& font, const XMLNode& node) {
    font.m_LogFont.reset();
    if (node.GetChildCount() == 0) return;
    SLogFont lf;
    for (int i = 0; i < node.GetChildCount(); ++i) {
        const XMLNode* c = node.GetChild(i);
        const std::string& n = c->GetName();
        const std::string& v = c->GetValue();
        // Keeps the low eight bits: "300" gives 44 and "-1" gives 255.
        const auto byteOf = [&v] { return static_cast<std::uint8_t>(ParseDesignInt(v) & 0xFF); };
        if (n == "ratio") {
            // The ratio is a share of a height, so anything beyond 1 either way, or not finite,
            // falls back to 0.05. A negative ratio is let through here; the drawing code turns it
            // positive.
            double d = std::atof(v.c_str());
            if (!std::isfinite(d) || d > 1.0 || d < -1.0) d = 0.05;
            font.m_dRatio = d;
        } else if (n == "lfHeight")
            lf.lfHeight = ParseDesignInt(v);
        else if (n == "lfWidth")
            lf.lfWidth = ParseDesignInt(v);
        else if (n == "lfEscapement")
            lf.lfEscapement = ParseDesignInt(v);
        else if (n == "lfOrientation")
            lf.lfOrientation = ParseDesignInt(v);
        else if (n == "lfWeight")
            lf.lfWeight = std::clamp(ParseDesignInt(v), 0, 1000);
        else if (n == "lfItalic")
            lf.lfItalic = byteOf();
        else if (n == "lfUnderline")
            lf.lfUnderline = byteOf();
        else if (n == "lfStrikeOut")
            lf.lfStrikeOut = byteOf();
        else if (n == "lfCharSet")
            lf.lfCharSet = byteOf();
        else if (n == "lfOutPrecision")
            lf.lfOutPrecision = byteOf();
        else if (n == "lfClipPrecision")
            lf.lfClipPrecision = byteOf();
        else if (n == "lfQuality")
            lf.lfQuality = byteOf();
        else if (n == "lfPitchAndFamily")
            lf.lfPitchAndFamily = byteOf();
        else if (n == "lfFaceName")
            lf.lfFaceName = v.substr(0, 31);
    }
    // Set after the loop, so a node whose children all have unknown names still yields a default
    // font and not an unset one.
    font.m_LogFont = lf;
}

/// The scan shared by the placeholder operations: calls f(open, close) for each placeholder;
/// f answers where the scan goes on, or npos to stop.
template <class F>
void DesignScanPlaceholders(const std::string& text, F&& f) {
    // The callback may edit the very text being scanned: size and positions are read anew on each
    // round, and the position it returns must fit the edited text. An opening brace without a
    // closing one ends the scan. The first closing brace ends a placeholder, so "{a{b}" is one
    // placeholder with the body "a{b".
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t open = text.find('{', pos);
        if (open == std::string::npos) return;
        const std::size_t close = text.find('}', open);
        if (close == std::string::npos) return;
        pos = f(open, close);
        if (pos == std::string::npos) return;
    }
}

/// The device pixels of r centimetres divided by 30, at least 1.
int DesignLineUnit(int nDpi, int r) {
    // At 600 dpi r = 1 gives 600 / 2.54 / 30 = 7.87, cut to 7, and r = 2 gives 15. r = 0 gives 0,
    // which the minimum raises to 1.
    const int n = static_cast<int>(r * nDpi / 2.54 / 30.0);
    return std::max(1, n);
}

}  // namespace

// One instance for the whole program, created at the first call and handed out by reference, so a
// change made through it is seen by all later path building. Names are appended to strDesigns with
// no separator between, so it must end with one.
SPrintDesignFolders& PrintDesignFolders() {
    static SPrintDesignFolders folders;
    return folders;
}

// A logo set by hand wins and is returned without a look at the disk. Otherwise the first of the
// two names that exists in the "general" folder is taken; an empty result means no logo is drawn.
std::string GetPrintDesignLogoPath() {
    const SPrintDesignFolders& f = PrintDesignFolders();
    if (!f.strLogo.empty()) return f.strLogo;
    if (f.strDesigns.empty()) return {};
    for (const char* name : {"SchoolLogo.png", "SchoolLogo_template.png"}) {
        const std::string path = f.strDesigns + "general/" + name;
        // The overload with an error code reports an unreadable path as "no such file" where the
        // other one would throw.
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return {};
}

int ParseDesignInt(const std::string& text) {
    // Unsigned decimal read into 32 bits: a leading "-" wraps, digits stop at the first other
    // character; an empty or non-numeric text gives 0.
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    // A single sign is accepted, directly before the digits: "- 5" gives 0.
    bool bNeg = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) bNeg = text[i++] == '-';
    std::uint32_t v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        v = v * 10u + static_cast<std::uint32_t>(text[i] - '0');
    // Negation is done on the unsigned value, where wrapping is defined: 5 becomes 0xFFFFFFFB,
    // which reads as -5. In the same way "4294967295" comes out as -1.
    if (bNeg) v = 0u - v;
    return static_cast<int>(v);
}

// Takes "#" and six digits and ignores what follows them. Text that is too short, lacks the "#" or
// cannot be converted gives 0, which is black.
COLORREF ParseDesignColor(const std::string& text) {
    if (text.size() < 7 || text[0] != '#') return 0;
    COLORREF c = 0;
    return HexToColour(text.substr(0, 7), c) ? c : 0;
}

// LoadPrintDesignXml and LoadPrintDesignQuietly refuse these four names before touching the disk.
// The match is exact, unlike the prefix test in IsBuiltInPrintDesignName, which covers these four
// as well.
bool IsInternalTablePrintDesignName(const std::string& name) {
    return name == "internal_table_tr" || name == "internal_table_tr_teacher" ||
           name == "internal_table_tr_teacher_extra" || name == "internal_table_tr_dailyattendance";
}

// CheckNewPrintDesignName uses this to keep a new design from taking one of these names. The
// comparison is case-sensitive.
bool IsBuiltInPrintDesignName(const std::string& name) {
    static const char* const names[] = {"generic",
                                        "general",
                                        "A_Sample_School",
                                        "A_Sample_School with Legends",
                                        "A_Sample_School with Lessons table",
                                        "Sample Blue",
                                        "Sample Blue 2",
                                        "Sample Blue 2 with Legends",
                                        "Sample Blue 2 with Lessons table",
                                        "Sample Green",
                                        "Sample Grey",
                                        "Sample Handwritten"};
    for (const char* n : names)
        if (name == n) return true;
    // 14 is the length of "internal_table", so any name beginning with it counts as built in.
    return name.size() >= 14 && name.compare(0, 14, "internal_table") == 0;
}

// Splits at the first colon, but just when the text before it is a known caption, as an id or in
// the interface language. "#1035:#1635" gives caption "#1035" and field "#1635". With an unknown
// head the caption stays empty and the field is the whole body, colon included, so a custom field
// may have a colon in its name. The caption is handed back as the id whichever form was given.
void SplitDesignPlaceholder(const std::string& body, std::string& caption, std::string& field) {
    caption.clear();
    field = body;
    const std::size_t colon = body.find(':');
    if (colon == std::string::npos) return;
    const std::string head = body.substr(0, colon);
    for (const char* id : kDesignCaptions) {
        if (head == id || head == TrimTrailingPunctuation(TranslateText(id))) {
            caption = id;
            field = body.substr(colon + 1);
            return;
        }
    }
}

// Three sources, in this order: the id "#1635" is the record's name, another text id is looked up
// among the record's properties, and other text names a custom field. A text id that matches no
// property gives an empty text, with no second try as a custom field.
std::string GetDesignFieldText(const CRokObject& record, const std::string& field) {
    if (field == "#1635") return record.GetName();
    if (ParseTextId(field) > 0) {
        const std::string caption = TrimTrailingPunctuation(TranslateText(field));
        CObList props;
        record.GetProperties(props);
        record.GetExtraProperties(props);
        std::string value;
        bool bFound = false;
        for (int i = 0; i < props.GetCount(); ++i) {
            auto* pProp = static_cast<CProperty*>(props.GetAt(i));
            // A property's caption may be the id itself or words already translated, so both forms
            // are compared, the words without their trailing punctuation. The first match wins.
            if (!bFound && !pProp->m_strCaption.empty() &&
                (pProp->m_strCaption == field || TrimTrailingPunctuation(pProp->m_strCaption) == caption)) {
                value = record.GetColumnText(pProp->m_nId);
                bFound = true;
            }
            // The properties belong to this function once the list is filled. The loop therefore
            // runs on after a match: leaving it early would leak the rest.
            delete pProp;
        }
        return value;
    }
    return record.GetCustomFieldValue(field);
}

// --- the object ---------------------------------------------------------------------------------------

CPrintTemplateObj::CPrintTemplateObj() {
    // All three fonts start at 5 % of the height they are later measured against.
    for (CPrintFont* f : {&m_font, &m_fontHeader, &m_fontFooter}) f->SetDefaultFont(0.05);
}

CPrintTemplateObj::~CPrintTemplateObj() = default;

// m_rect counts in millionths of the page: on a page 5000 wide starting at 0, a right edge of
// 500000 lands on 2500. The arithmetic is in double because 1000000 times 5000 would overflow an
// int.
CRect CPrintTemplateObj::GetRectOnPage() const {
    const CRect& P = m_rectPage;
    const CRect& R = m_rect;
    const double w = static_cast<double>(P.right) - P.left;
    const double h = static_cast<double>(P.bottom) - P.top;
    return CRect(DesignClampToInt(R.left / 10000.0 / 100.0 * w + P.left),
                 DesignClampToInt(R.top / 10000.0 / 100.0 * h + P.top),
                 DesignClampToInt(R.right / 10000.0 / 100.0 * w + P.left),
                 DesignClampToInt(R.bottom / 10000.0 / 100.0 * h + P.top));
}

// The inverse of GetRectOnPage, rounded to the nearest millionth: a left edge at 1250 on a page
// 5000 wide is stored as 250000. A page without width or height counts as 1 unit, which avoids a
// division by zero. m_rectPage must already hold the page that the rectangle refers to.
void CPrintTemplateObj::SetRectOnPage(const CRect& rect) {
    const CRect& P = m_rectPage;
    const double w = std::max(1.0, static_cast<double>(P.right) - P.left);
    const double h = std::max(1.0, static_cast<double>(P.bottom) - P.top);
    const auto part = [](double value) { return DesignClampToInt(std::floor(value * 1000000.0 + 0.5)); };
    m_rect = CRect(part((rect.left - P.left) / w), part((rect.top - P.top) / h), part((rect.right - P.left) / w),
                   part((rect.bottom - P.top) / h));
}

// Not const: a missing font is filled in and a negative ratio is made positive in the object
// itself, so both changes reach the file at the next save.
FontSpec CPrintTemplateObj::CreateTextFont() {
    if (!m_font.m_LogFont) {
        SLogFont lf;
        lf.lfHeight = 20;
        lf.lfFaceName = kPrintFontFace;
        m_font.m_LogFont = lf;
    }
    if (m_font.m_dRatio < 0) m_font.m_dRatio = -m_font.m_dRatio;
    // The ratio applies to the height of the page, not of the object, unless a fixed height other
    // than -1 is set. A page 7000 high with ratio 0.05 gives 350. The result is held at 3 or more,
    // so a tiny page still gets a usable font.
    const double base =
        m_font.m_nFixedHeight != -1 ? m_font.m_nFixedHeight : static_cast<double>(m_rectPage.bottom) - m_rectPage.top;
    int nHeight = DesignClampToInt(base * m_font.m_dRatio + 0.5);
    if (nHeight <= 3) nHeight = 3;
    return m_font.MakeFontSpec(nHeight);
}

// The code v packs pattern and thickness: (v - 1) / 3 is 0 for solid, 1 for dashes and 2 for dots,
// and the remainder r is one of three thicknesses. So 5 is a dashed line of thickness 1. Zero or
// less draws nothing, and codes above 9 are drawn solid.
void CPrintTemplateObj::DrawLine(CDC& dc, int v, int x1, int y1, int x2, int y2) {
    if (v <= 0) return;
    const int q = (v - 1) / 3;
    const int r = (v - 1) % 3;
    // An object outside a design has no device to ask, so 600 dpi is assumed.
    const int nDpi = m_pTemplate ? m_pTemplate->m_nDeviceDpi : 600;
    const int unit = DesignLineUnit(nDpi, r);
    // Lines never run far outside the page: a damaged file cannot make the loops below long.
    CRect clip = m_rectPage;
    // The margin keeps lines lying exactly on the page edge inside the clip.
    clip.InflateRect(10, 10);
    const CPen* pOld = nullptr;
    if (q == 0 || q > 2) {
        // The unit already grows with r and is multiplied by r again: at 600 dpi the widths for r
        // = 0, 1 and 2 are 1, 7 and 30.
        CPen pen(PS_SOLID, std::max(1, r * unit), m_lineColor);
        pOld = dc.SelectObject(&pen);
        dc.MoveTo(x1, y1);
        dc.LineTo(x2, y2);
        // The old pen goes back before the local one is destroyed, so the device context is not
        // left pointing at a dead pen.
        dc.SelectObject(pOld);
        return;
    }
    // Both pens live until the old pen is selected again.
    CPen pen(PS_SOLID, 1, m_lineColor);
    CPen thick(PS_SOLID, std::max(1, r * unit), m_lineColor);
    pOld = dc.SelectObject(&pen);
    // Horizontal dots are filled row by row with the thin pen; dotted lines in other directions go
    // to the branch below.
    if (q == 2 && y1 == y2) {
        // Dots drawn by hand: d long, h rows high, one every s units.
        const int d = unit;
        const int h = std::max(1, static_cast<int>(r * nDpi / 2.54 / 30.0));
        // At 600 dpi and r = 1 a dot is 7 by 7 pixels and the next starts 23 further on. The
        // minimum of 4 keeps the loop advancing and the dots apart when r is 0.
        const int s = std::max(4, static_cast<int>(r * nDpi / 2.54 / 10.0));
        int xa = x1;
        // Skips whole steps alone, so the dots that are drawn sit where they would have been had
        // the run begun at x1.
        if (xa < clip.left) xa += (clip.left - xa) / s * s;
        // Stopping at the clip bounds the loop. A dot that would pass the end is left out, not
        // shortened, and the run goes left to right, so x1 has to be the left end.
        const int xEnd = std::min(x2, clip.right);
        for (int xb = xa + d; xb <= xEnd; xa += s, xb += s)
            for (int y = y1; y < y1 + h; ++y) {
                dc.MoveTo(xa, y);
                dc.LineTo(xb, y);
            }
    } else {
        // Dashes (and vertical dots): pieces along the line.
        const int nOn = q == 1 ? 6 * std::max(1, unit) : std::max(1, unit);
        // Dashes are 6 units drawn and 3 left open, dots 1 drawn and 3 open. At 600 dpi and r = 1
        // the unit is 7, so a dash is 42 long and the next one starts at 63.
        const int nStep = q == 1 ? 9 * std::max(1, unit) : 4 * std::max(1, unit);
        const double len = std::hypot(static_cast<double>(x2) - x1, static_cast<double>(y2) - y1);
        // Bounds the number of pieces: a line longer than four times the clip's width plus height
        // is drawn up to that length from its first end.
        const double maxLen = 4.0 * (static_cast<double>(clip.Width()) + clip.Height());
        dc.SelectObject(&thick);
        // A line of length 0 does not enter the loop, so the divisions by len below are never by
        // zero.
        for (double t = 0; t < std::min(len, maxLen); t += nStep) {
            // The last piece is cut at the end of the line.
            const double e = std::min(len, t + nOn);
            dc.MoveTo(DesignClampToInt(x1 + (x2 - x1) * t / len), DesignClampToInt(y1 + (y2 - y1) * t / len));
            dc.LineTo(DesignClampToInt(x1 + (x2 - x1) * e / len), DesignClampToInt(y1 + (y2 - y1) * e / len));
        }
    }
    dc.SelectObject(pOld);
}

// Left and right are vertical, so with a dotted code they take the piecewise branch of DrawLine,
// while top and bottom get the hand-filled dots.
void CPrintTemplateObj::DrawBorderLines(CDC& dc, const CRect& r) {
    DrawLine(dc, m_lineLeft, r.left, r.top, r.left, r.bottom);
    DrawLine(dc, m_lineTop, r.left, r.top, r.right, r.top);
    DrawLine(dc, m_lineRight, r.right, r.top, r.right, r.bottom);
    DrawLine(dc, m_lineBottom, r.left, r.bottom, r.right, r.bottom);
}

// The code is packed as in DrawLine, but the quotient picks a shape: 0 a horizontal line through
// the middle, 1 the rising diagonal, 2 the falling one, 3 an ellipse. So 11 gives k = 10, shape 3,
// thickness 1. The line itself is solid in each case, and higher shapes draw nothing.
void CPrintTemplateObj::DrawMiddleLine(CDC& dc, const CRect& r) {
    if (m_lineMiddle <= 0) return;
    const int k = m_lineMiddle - 1;
    const int shape = k / 3;
    const int thick = k % 3;
    const int nDpi = m_pTemplate ? m_pTemplate->m_nDeviceDpi : 600;
    // At 600 dpi the three thicknesses come to 1, 14 and 45 pixels, wider than DrawLine makes them
    // from the same remainders.
    CPen pen(PS_SOLID, (thick + 1) * DesignLineUnit(nDpi, thick), m_lineColor);
    const CPen* pOld = dc.SelectObject(&pen);
    switch (shape) {
    case 0: {
        const int y = (r.top + r.bottom) / 2;
        dc.MoveTo(r.left, y);
        dc.LineTo(r.right, y);
        break;
    }
    case 1:
        dc.MoveTo(r.left, r.bottom);
        dc.LineTo(r.right, r.top);
        break;
    case 2:
        dc.MoveTo(r.left, r.top);
        dc.LineTo(r.right, r.bottom);
        break;
    case 3: {
        // The ellipse inscribed in the rectangle, as a closed run of short lines.
        const double cx = (static_cast<double>(r.left) + r.right) / 2.0;
        const double cy = (static_cast<double>(r.top) + r.bottom) / 2.0;
        const double rx = (static_cast<double>(r.right) - r.left) / 2.0;
        const double ry = (static_cast<double>(r.bottom) - r.top) / 2.0;
        // The upper bound is included: the last point falls on the first again and closes the
        // curve.
        for (int i = 0; i <= kDesignEllipseSegments; ++i) {
            const double a = 2.0 * 3.14159265358979323846 * i / kDesignEllipseSegments;
            const int x = DesignClampToInt(std::lround(cx + rx * std::cos(a)));
            const int y = DesignClampToInt(std::lround(cy + ry * std::sin(a)));
            if (i == 0)
                dc.MoveTo(x, y);
            else
                dc.LineTo(x, y);
        }
        break;
    }
    default: break;
    }
    dc.SelectObject(pOld);
}

// m_strBmp is a bare file name inside the design's own folder, the form CopyPictureIntoPrintDesign
// hands back. Without a design there is no folder to look in and nothing is drawn.
void CPrintTemplateObj::DrawPicture(CDC& dc) {
    if (!m_pTemplate) return;
    const std::string file = PrintDesignFolders().strDesigns + m_pTemplate->m_strName + "/" + m_strBmp;
    dc.DrawPicture(file, GetRectOnPage(), false, false);
}

// Grouping needs a lesson legend (type 8) and both flags of its report data; with either flag off
// each lesson has its own row.
bool CPrintTemplateObj::IsLegendGroupedBySubject() const {
    return m_LegendaType == 8 && m_pReportData && m_pReportData->m_bGroupBySubject && m_pReportData->m_bMHodina;
}

// Gives the lessons behind each row of a lesson legend; other legend types get an empty result.
// The first lesson of a group stands for the row: CollectLegendRecords returns it as the record
// and DrawLegend finds the row's texts by it, so the groups must come out the same in both.
std::vector<std::vector<CHodina*>> CPrintTemplateObj::CollectLegendLessonGroups(const CRokObject* pRecord) const {
    std::vector<std::vector<CHodina*>> groups;
    if (!pRecord || m_LegendaType != 8) return groups;
    CFastObList lessons;
    pRecord->GetLessons(lessons, 0);
    const bool bGrouped = IsLegendGroupedBySubject();
    std::vector<const CObject*> subjects;  // the subject of each group, when grouped
    for (CObject* p : lessons) {
        auto* pHodina = static_cast<CHodina*>(p);
        if (bGrouped) {
            // subjects runs parallel to groups: the index found here is the index of the group.
            // Lessons without a subject share the null entry and so form one group.
            const auto it = std::find(subjects.begin(), subjects.end(), pHodina->m_pPredmet);
            if (it != subjects.end()) {
                groups[static_cast<std::size_t>(it - subjects.begin())].push_back(pHodina);
                continue;
            }
            subjects.push_back(pHodina->m_pPredmet);
        } else if (std::any_of(groups.begin(), groups.end(),
                               [pHodina](const std::vector<CHodina*>& g) { return g.front() == pHodina; })) {
            // Ungrouped, a lesson listed twice yields one row. Looking at the front is enough, as
            // each group then holds a single lesson.
            continue;
        }
        groups.push_back({pHodina});
    }
    return groups;
}

// Turns the record's lessons into the rows of the legend: subjects for type 0, rooms for 2,
// teachers for 3, the lessons themselves for 8. An unknown type or a missing record gives no rows.
std::vector<const CRokObject*> CPrintTemplateObj::CollectLegendRecords(const CRokObject* pRecord) const {
    std::vector<const CRokObject*> records;
    if (!pRecord) return records;
    if (IsLegendGroupedBySubject()) {
        // The grouped order is kept.
        for (const std::vector<CHodina*>& group : CollectLegendLessonGroups(pRecord)) records.push_back(group.front());
        return records;
    }
    CFastObList lessons;
    pRecord->GetLessons(lessons, 0);
    const auto add = [&records](const CRokObject* p) {
        // Many lessons share a subject, teacher or room, so repeats are dropped here, as are
        // lessons that have none.
        if (p && std::find(records.begin(), records.end(), p) == records.end()) records.push_back(p);
    };
    for (CObject* p : lessons) {
        const auto* pHodina = static_cast<const CHodina*>(p);
        switch (m_LegendaType) {
        case 0: add(pHodina->m_pPredmet); break;
        case 3:
            for (CObject* pUcitel : pHodina->m_lstUcitelia) add(static_cast<const CRokObject*>(pUcitel));
            break;
        case 2:
            // The second bound protects the array index: m_aResolvedUcebne is not read past
            // kMaxSlots, whatever the slot count says.
            for (int i = 0; i < pHodina->GetSlotCount() && i < CHodina::kMaxSlots; ++i)
                for (CObject* pUcebna : pHodina->m_aResolvedUcebne[static_cast<std::size_t>(i)])
                    add(static_cast<const CRokObject*>(pUcebna));
            break;
        case 8: add(pHodina); break;
        default: break;
        }
    }
    // By short name and name, byte by byte; equal keys keep their order.
    std::stable_sort(records.begin(), records.end(), [](const CRokObject* a, const CRokObject* b) {
        return a->GetShortName() + a->GetName() < b->GetShortName() + b->GetName();
    });
    return records;
}

// Gives the text of one column of a lesson row through the same kind of descriptor that DrawLegend
// builds, so a caller holding a group gets the wording without drawing. The record, if there is
// one, is the context in which the lessons are described.
std::string LegendLessonText(CRokObject* pRecord, const std::vector<CHodina*>& group, int nId) {
    CMHodina descriptor;
    if (pRecord) descriptor.SetContextObject(pRecord);
    for (CHodina* pHodina : group) descriptor.AddHodina(pHodina);
    return descriptor.GetTextById(nId);
}

// Needs m_pReportData, which Draw checks before calling.
void CPrintTemplateObj::DrawLegend(CDC& dc, CRokObject* pRecord) {
    const CRect r = GetRectOnPage();
    const double dHeight = static_cast<double>(r.Height());
    // Unlike the text font, legend fonts are sized by the height of the object itself: 2000 high
    // at ratio 0.05 gives 100. A ratio of 0 counts as 0.05, and no font goes below 3.
    const auto fontOf = [dHeight](CPrintFont& font) {
        if (font.m_dRatio < 0) font.m_dRatio = -font.m_dRatio;
        const double dRatio = font.m_dRatio > 0 ? font.m_dRatio : 0.05;
        return font.MakeFontSpec(std::max(3, DesignClampToInt(dHeight * dRatio + 0.5)));
    };
    const FontSpec body = fontOf(m_font), header = fontOf(m_fontHeader), footer = fontOf(m_fontFooter);
    const COLORREF crOld = dc.SetTextColor(m_fontColor);
    // A lesson legend's rows speak through lesson descriptors: of the lesson, or of every lesson
    // of its subject when grouped.
    std::vector<std::pair<const CRokObject*, std::unique_ptr<CMHodina>>> descriptors;
    for (const std::vector<CHodina*>& group : CollectLegendLessonGroups(pRecord)) {
        auto pDescriptor = std::make_unique<CMHodina>();
        pDescriptor->SetContextObject(pRecord);
        for (CHodina* pHodina : group) pDescriptor->AddHodina(pHodina);
        descriptors.emplace_back(group.front(), std::move(pDescriptor));
    }
    // Row texts are redirected for lesson legends alone; for the other types the list is empty and
    // the report data keeps its usual way of reading a record. The callback refers to the local
    // list, so it must not outlive this call.
    if (!descriptors.empty())
        m_pReportData->m_rowText = [&descriptors](const CRokObject* pRow, int nId) {
            for (auto& [pFirst, pDescriptor] : descriptors)
                if (pFirst == pRow) return pDescriptor->GetTextById(nId);
            return std::string();
        };
    // A design file may hold any count of blocks: at most twenty are drawn.
    m_pReportData->Draw(dc, std::clamp(m_nColumns, 1, 20), CollectLegendRecords(pRecord), body, header, footer, r);
    // Dropped before the descriptors are destroyed; left in place, the next use of the report data
    // would reach into freed memory.
    m_pReportData->m_rowText = nullptr;
    dc.SetTextColor(crOld);
}

// Paints from back to front: fill, borders, middle line, picture, text. The fill has to come first
// or it would cover the lines. A legend with report data takes its own path and gets none of these
// layers.
void CPrintTemplateObj::Draw(CDC& dc, CRokObject* pRecord) {
    if (m_nTyp == 3 && m_pReportData) {
        DrawLegend(dc, pRecord);
        return;
    }
    const CRect r = GetRectOnPage();
    if (m_bgColor != kPrintNoFillColor) dc.FillSolidRect(r, m_bgColor);
    DrawBorderLines(dc, r);
    DrawMiddleLine(dc, r);
    // Changes the stored text, not a copy, so a design drawn once is saved with the new id.
    ReplaceAllText(m_text, "#1050", "#1635");
    // These texts are markers, not words. The branch returns even when there is no record or
    // picture, so the marker itself is not printed. Both markers show the picture of the record
    // passed in.
    if (m_text == kDesignRecordPicture || m_text == kDesignClassTeacherPicture) {
        std::string file;
        if (pRecord && !pRecord->m_strPictureName.empty())
            file = PrintDesignFolders().strPictures + "/" + pRecord->m_strPictureName;
        if (!file.empty()) dc.DrawPicture(file, r, true, true);
        return;
    }
    if (m_text == kDesignSchoolLogo) {
        const std::string logo = GetPrintDesignLogoPath();
        // The flag is set by DrawObjects before any object is drawn; an object drawn without a
        // design shows no logo.
        if (m_pTemplate && m_pTemplate->m_bPrintLogo && !logo.empty()) dc.DrawPicture(logo, r, true, false);
        return;
    }
    if (!m_strBmp.empty()) DrawPicture(dc);
    CFont font;
    // The local font must stay alive until the old one is selected again at the end.
    font.CreateFontIndirect(CreateTextFont());
    const CFont* pOldFont = dc.SelectObject(&font);
    SPrintTextBox box;
    box.m_rcPage = r;
    box.m_anMargin = {m_Padding.left, m_Padding.top, m_Padding.right, m_Padding.bottom};
    box.m_nLineBreak = 0;
    const COLORREF crOld = dc.SetTextColor(m_fontColor);
    const int nOldBkMode = dc.SetBkMode(TRANSPARENT);
    const std::string text = ExpandText(pRecord);
    if (!text.empty()) FitAndDrawText(dc, box, text, m_align, -1, false, true, true, false, -1.0);
    dc.SetBkMode(nOldBkMode);
    dc.SetTextColor(crOld);
    dc.SelectObject(pOldFont);
}

// Creates the tracker at first use and refreshes it from the current page rectangle, so it has to
// run after m_rectPage is set. DrawObjects calls it on each pass in design mode.
void CPrintTemplateObj::UpdateTracker() {
    if (!m_pTracker) m_pTracker = std::make_unique<SObjTracker>();
    m_pTracker->m_rcPage = GetRectOnPage();
    m_pTracker->m_bSelected = m_bSelected;
}

// --- placeholders -------------------------------------------------------------------------------------

std::string CPrintTemplateObj::ExpandText(const CRokObject* pRecord) const {
    // Works on a copy, so the object keeps its placeholders for the next record.
    std::string text = m_text;
    int nReplaced = 0;
    DesignScanPlaceholders(text, [&](std::size_t open, std::size_t close) -> std::size_t {
        // Inserted values are scanned again, so a custom field whose value names itself would go
        // on for ever without these limits. When one is reached, the remaining placeholders stay
        // in the text as they are.
        if (++nReplaced > kDesignMaxExpansions || text.size() > kDesignMaxExpandedLength) return std::string::npos;
        const std::string body = text.substr(open + 1, close - open - 1);
        std::string value;
        if (body.size() > 1 && body[0] == '!') {
            // Takes exactly five characters after the "!", the length of an id such as "#3157";
            // anything further in the braces is ignored.
            value = TranslateText(body.substr(1, 5));
        } else {
            std::string caption, field;
            SplitDesignPlaceholder(body, caption, field);
            // This caption means the school year's own custom fields. With the other captions the
            // field is read from the record being printed, whatever kind the caption names.
            if (caption == "#3148") {
                if (pRecord && pRecord->m_pRok) value = pRecord->m_pRok->m_CustomFields.GetValue(field);
            } else if (pRecord) {
                value = GetDesignFieldText(*pRecord, field);
            }
        }
        // A placeholder with no value is replaced by nothing and so leaves no trace on the page.
        text.replace(open, close - open + 1, value);
        // Going on at the start of the inserted value, not behind it, is what lets a value contain
        // placeholders.
        return open;
    });
    return text;
}

// The form shown for editing: ids inside braces become words in the interface language, and the
// braces stay. Custom field names are not ids and remain as typed. SetTextFromDisplay is the way
// back.
std::string CPrintTemplateObj::GetDisplayText() const {
    std::string text = m_text;
    DesignScanPlaceholders(text, [&](std::size_t open, std::size_t close) -> std::size_t {
        std::string caption, field;
        SplitDesignPlaceholder(text.substr(open + 1, close - open - 1), caption, field);
        std::string shownCaption = TranslateIfTextId(caption);
        const std::string shownField = TranslateIfTextId(field);
        // Without a translated part the placeholder is not rewritten, so its punctuation is left
        // alone too.
        if (shownField != field || shownCaption != caption) {
            if (!shownCaption.empty()) shownCaption = TrimTrailingPunctuation(shownCaption) + ":";
            text.replace(open, close - open + 1, "{" + shownCaption + TrimTrailingPunctuation(shownField) + "}");
        }
        // The replacement still starts with a brace, so the scan must move past it or it would
        // find the same one for ever.
        return open + 1;
    });
    return text;
}

void CPrintTemplateObj::SetTextFromDisplay(const std::string& value) {
    // A placeholder shown as it was keeps its stored form (another text id may read the same).
    std::map<std::string, std::string> shownToStored;
    DesignScanPlaceholders(m_text, [&](std::size_t open, std::size_t close) -> std::size_t {
        // A temporary object holding one placeholder gives its display form through the same code
        // that produced the text on screen. If two stored forms read alike, emplace keeps the
        // first.
        CPrintTemplateObj one;
        one.m_text = m_text.substr(open, close - open + 1);
        shownToStored.emplace(one.GetDisplayText(), one.m_text);
        return close + 1;
    });
    // From here m_text holds the edited text; the map had to be built from the old one before this
    // line.
    m_text = value;
    DesignScanPlaceholders(m_text, [&](std::size_t open, std::size_t close) -> std::size_t {
        std::string caption, field;
        if (const auto it = shownToStored.find(m_text.substr(open, close - open + 1)); it != shownToStored.end()) {
            m_text.replace(open, close - open + 1, it->second);
            return open + 1;
        }
        SplitDesignPlaceholder(m_text.substr(open + 1, close - open - 1), caption, field);
        if (!caption.empty()) caption += ":";
        // A newly typed field becomes an id if its words are known. Otherwise the placeholder
        // stays exactly as typed, its caption words included, and works as a custom field name;
        // SplitDesignPlaceholder accepts such a caption when the text is expanded.
        const int id = FindTextId(field);
        if (id != -1) m_text.replace(open, close - open + 1, "{" + caption + "#" + std::to_string(id) + "}");
        return open + 1;
    });
}

// --- file form of an object ------------------------------------------------------------------------------

void CPrintTemplateObj::ExchangeXml(XMLNode& node, bool bWrite) {
    // One method serves both directions, but the two halves list the names separately: a new value
    // has to be added to each. m_nTyp goes out first because the reader's rule for the timetable
    // area depends on it.
    if (bWrite) {
        node.AddChildInt("m_nTyp", m_nTyp);
        node.AddChildText("m_text", m_text);
        node.AddChildText("m_strBmp", m_strBmp);
        node.AddChildInt("m_rect.left", m_rect.left);
        node.AddChildInt("m_rect.top", m_rect.top);
        node.AddChildInt("m_rect.right", m_rect.right);
        node.AddChildInt("m_rect.bottom", m_rect.bottom);
        node.AddChildInt("m_align", m_align);
        node.AddChildInt("m_Padding.left", m_Padding.left);
        node.AddChildInt("m_Padding.top", m_Padding.top);
        node.AddChildInt("m_Padding.right", m_Padding.right);
        node.AddChildInt("m_Padding.bottom", m_Padding.bottom);
        const std::pair<const char*, CPrintFont*> fonts[] = {
            {"font", &m_font}, {"fontheader", &m_fontHeader}, {"fontfooter", &m_fontFooter}};
        for (const auto& [name, pFont] : fonts) {
            XMLNode* pNode = node.AddChild(name);
            pNode->SetElement();
            DesignWriteFont(*pFont, *pNode);
        }
        node.AddChildColor("m_bgColor", m_bgColor)->SetElement();
        node.AddChildColor("m_fontColor", m_fontColor)->SetElement();
        node.AddChildColor("m_lineColor", m_lineColor)->SetElement();
        node.AddChildInt("m_lineTop", m_lineTop)->SetElement();
        node.AddChildInt("m_lineBottom", m_lineBottom)->SetElement();
        node.AddChildInt("m_lineLeft", m_lineLeft)->SetElement();
        node.AddChildInt("m_lineRight", m_lineRight)->SetElement();
        node.AddChildInt("m_lineMiddle", m_lineMiddle)->SetElement();
        // -1 marks an object that is no legend; it writes no legend values, and the reader ignores
        // them for such an object.
        if (m_LegendaType != -1) {
            node.AddChildInt("m_bUseColors", m_bUseColors)->SetElement();
            node.AddChildInt("m_bUsePictures", m_bUsePictures)->SetElement();
            node.AddChildInt("m_LegendaType", m_LegendaType)->SetElement();
            node.AddChildInt("m_nColumns", m_nColumns)->SetElement();
        }
        node.AddChildInt("m_bAutoFont", m_bAutoFont)->SetElement();
        node.AddChildInt("m_bOnTop", m_bOnTop)->SetElement();
        if (m_nTyp == 3 && m_pReportData) m_pReportData->ExchangeXml(*node.AddChild("Reportdata"), true);
        return;
    }
    // The version comes from the design, so the object must be attached and the file's head read
    // before this. An object on its own reads as the current version.
    const int nVersion = m_pTemplate ? m_pTemplate->m_nVersion : kPrintDesignVersion;
    // Sides missing from the file end up as -1 and not as an earlier value.
    m_Padding = CRect(-1, -1, -1, -1);
    const auto rectValue = [](const std::string& v) {
        return std::clamp(ParseDesignInt(v), -kDesignRectLimit, kDesignRectLimit);
    };
    // -1 is let through because it is what an unset side holds; larger values stop at 100.
    const auto paddingValue = [](const std::string& v) { return std::clamp(ParseDesignInt(v), -1, 100); };
    for (int i = 0; i < node.GetChildCount(); ++i) {
        const XMLNode* c = node.GetChild(i);
        const std::string& n = c->GetName();
        const std::string& v = c->GetValue();
        if (n == "m_nTyp")
            m_nTyp = ParseDesignInt(v);
        else if (n == "m_align")
            m_align = ParseDesignInt(v);
        else if (n == "m_text")
            m_text = v;
        else if (n == "m_strBmp")
            m_strBmp = v;
        else if (n == "m_rect.left")
            m_rect.left = rectValue(v);
        else if (n == "m_rect.top")
            m_rect.top = rectValue(v);
        else if (n == "m_rect.right")
            m_rect.right = rectValue(v);
        else if (n == "m_rect.bottom")
            m_rect.bottom = rectValue(v);
        else if (n == "m_Padding.left")
            m_Padding.left = paddingValue(v);
        else if (n == "m_Padding.top")
            m_Padding.top = paddingValue(v);
        else if (n == "m_Padding.right")
            m_Padding.right = paddingValue(v);
        else if (n == "m_Padding.bottom")
            m_Padding.bottom = paddingValue(v);
        else if (n == "font")
            DesignReadFont(m_font, *c);
        else if (n == "fontheader")
            DesignReadFont(m_fontHeader, *c);
        else if (n == "fontfooter")
            DesignReadFont(m_fontFooter, *c);
        else if (n == "m_bgColor")
            m_bgColor = ParseDesignColor(v);
        else if (n == "m_fontColor")
            m_fontColor = ParseDesignColor(v);
        else if (n == "m_lineColor")
            m_lineColor = ParseDesignColor(v);
        else if (n == "m_lineTop")
            m_lineTop = ParseDesignInt(v);
        else if (n == "m_lineBottom")
            m_lineBottom = ParseDesignInt(v);
        else if (n == "m_lineLeft")
            m_lineLeft = ParseDesignInt(v);
        else if (n == "m_lineRight")
            m_lineRight = ParseDesignInt(v);
        else if (n == "m_lineMiddle")
            m_lineMiddle = ParseDesignInt(v);
        // Applied at each child, so for files before version 11 these four values hold whatever
        // the file says, and m_bAutoFont is not read from them.
        if (nVersion < 11) {
            m_LegendaType = 0;
            m_bUseColors = 0;
            m_bUsePictures = 0;
            m_nColumns = 2;
        } else {
            // LoadFromXmlText sets the type to 0 for a legend node before reading; that is what
            // opens this branch.
            if (m_LegendaType != -1) {
                if (n == "m_bUseColors")
                    m_bUseColors = ParseDesignInt(v);
                else if (n == "m_bUsePictures")
                    m_bUsePictures = ParseDesignInt(v);
                else if (n == "m_LegendaType")
                    m_LegendaType = ParseDesignInt(v);
                else if (n == "m_nColumns")
                    m_nColumns = ParseDesignInt(v);
            }
            if (n == "m_bAutoFont") m_bAutoFont = ParseDesignInt(v);
        }
        if (nVersion < 20)
            m_bOnTop = 0;
        else if (n == "m_bOnTop")
            m_bOnTop = ParseDesignInt(v);
        // Keeps the top 2.5 % of the page free above the timetable area: a top of 10000 becomes
        // 25000. Tested after each child, so it holds in whichever order type and rectangle
        // arrive.
        if (m_nTyp == 0 && m_rect.top < 25000) m_rect.top = 25000;
        if (n == "Reportdata" && m_LegendaType != -1) {
            // Created when the node turns up, so a legend saved without report data stays without
            // it, and Draw then treats it as an ordinary object.
            if (!m_pReportData) m_pReportData = std::make_unique<CReportData>();
            m_pReportData->ExchangeXml(*const_cast<XMLNode*>(c), false);
        }
    }
    // Runs last, when the values of all children are in place.
    AfterXmlLoad();
}

// --- the design ------------------------------------------------------------------------------------------

CPrintTemplate::CPrintTemplate() { Reset(); }

CPrintTemplate::~CPrintTemplate() = default;

// Takes ownership and sets the back pointer on which drawing and loading rely. The returned
// pointer stays valid while the list grows, since the list moves its smart pointers and not the
// objects.
CPrintTemplateObj* CPrintTemplate::AddObject(std::unique_ptr<CPrintTemplateObj> pObj) {
    pObj->m_pTemplate = this;
    m_objects.push_back(std::move(pObj));
    return m_objects.back().get();
}

// Adds the title in the top 9 % of the page, the subtitle from 10 to 19 % and the timetable area
// from 20 % down. Existing objects are kept, so calling it on a filled design adds a second set.
void CPrintTemplate::AddDefaultObjects() {
    auto area = std::make_unique<CPrintTemplateObj>();
    area->m_nTyp = 0;
    area->m_rect = CRect(0, 200000, 1000000, 1000000);
    AddObject(std::move(area));
    auto title = std::make_unique<CPrintTemplateObj>();
    title->m_nTyp = 1;
    title->m_rect = CRect(0, 0, 1000000, 90000);
    title->m_text = TranslateText("#3157");
    // "#1635" is the id that GetDesignFieldText answers with the name of the record.
    ReplaceAllText(title->m_text, "%1", "#1635");
    title->m_font.SetDefaultFont(0.05);
    AddObject(std::move(title));
    auto subtitle = std::make_unique<CPrintTemplateObj>();
    subtitle->m_nTyp = 1;
    subtitle->m_rect = CRect(0, 100000, 1000000, 190000);
    subtitle->m_text = TranslateText("#3188");
    subtitle->m_font.SetDefaultFont(0.05);
    subtitle->m_fontColor = 0x0E0030;
    AddObject(std::move(subtitle));
}

// The first object of type 0 counts; null when the design has none, which a caller must expect.
CPrintTemplateObj* CPrintTemplate::FindTimetableArea() const {
    for (const auto& p : m_objects)
        if (p->m_nTyp == 0) return p.get();
    return nullptr;
}

std::string CPrintTemplate::GetFilePath() const { return PrintDesignFolders().strDesigns + m_strName + "/def.xml"; }

// Writes the current format version, not the one the design was read with: values missing in an
// old file have their defaults by now. The "rtl" value goes out as it stands, but loading sets it
// back to 0.
std::string CPrintTemplate::WriteXmlText() const {
    XMLNode root;
    XMLNode* pHead = root.AddChild("head");
    pHead->AddChildInt("version", kPrintDesignVersion);
    pHead->AddChildText("name", m_strName);
    pHead->AddChildInt("rtl", m_bRtl);
    for (const auto& p : m_objects)
        p->ExchangeXml(*root.AddChild(p->m_nTyp == 3 ? "PrintObjectLegend" : "PrintObject"), true);
    // The exchange method is shared with loading and so is not const; in this direction it is
    // called to write.
    const_cast<CPrintTemplate*>(this)->CPrintTemplateColors::ExchangeXml(*root.AddChild("VuriZavivOettings"), true);
    std::string text = root.GetDocumentText(false);
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        // Lines end with a carriage return and a line feed in the file; the sixteenth reserved
        // above leaves room for the added characters.
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// pError may be null. It is filled on failure alone, so a caller should go by the return value.
bool CPrintTemplate::WritePrintDesignXml(std::string* pError) const {
    const std::string path = GetFilePath();
    if (!WriteStringToFile(path, WriteXmlText())) {
        if (pError) *pError = "Cannot open file: " + path;
        return false;
    }
    return true;
}

// The old objects go before the text is parsed: after a failure the design is empty, not
// unchanged. Values the file does not mention, such as the version or the colours, keep what the
// design held, so a fresh design is the better start.
bool CPrintTemplate::LoadFromXmlText(const std::string& bytes) {
    m_objects.clear();
    m_bModified = false;
    std::unique_ptr<XMLNode> pRoot = XMLNode::Parse(bytes);
    if (!pRoot) return false;
    // The head is searched for by name and read first, since the objects need m_nVersion to know
    // which rules apply.
    if (const XMLNode* pHead = pRoot->FindChild("head")) {
        for (int i = 0; i < pHead->GetChildCount(); ++i) {
            const XMLNode* c = pHead->GetChild(i);
            if (c->GetName() == "version")
                m_nVersion = c->GetValueInt();
            else if (c->GetName() == "rtl")
                m_bRtl = c->GetValueInt();
        }
    }
    for (int i = 0; i < pRoot->GetChildCount(); ++i) {
        XMLNode* c = pRoot->GetChild(i);
        if (c->GetName() != "PrintObject" && c->GetName() != "PrintObjectLegend") continue;
        auto pObj = std::make_unique<CPrintTemplateObj>();
        if (c->GetName() == "PrintObjectLegend") {
            pObj->m_nTyp = 3;
            pObj->m_LegendaType = 0;
        }
        // Attached before it is read: ExchangeXml asks the design for the version.
        CPrintTemplateObj* p = AddObject(std::move(pObj));
        p->ExchangeXml(*c, false);
    }
    if (XMLNode* pColors = pRoot->FindChild("VuriZavivOettings")) CPrintTemplateColors::ExchangeXml(*pColors, false);
    m_bRtl = 0;  // follows the interface's direction, which the program keeps left to right
    return true;
}

bool CPrintTemplate::LoadPrintDesignXml() {
    m_objects.clear();
    // Internal designs have no file to read; false comes back without a message, but the objects
    // are already gone.
    if (IsInternalTablePrintDesignName(m_strName)) return false;
    const std::string path = GetFilePath();
    bool bOk = false;
    const std::string bytes = ReadFileToString(path, &bOk);
    if (!bOk) {
        // The message appears when the file cannot be read. A file that is read but cannot be
        // parsed returns false silently.
        AfxMessageBox(FormatTranslated(TranslateText("#3154"), path));
        return false;
    }
    return LoadFromXmlText(bytes);
}

// Draws the free objects in list order, later ones over earlier ones. The timetable area and
// objects with m_bOnTop of 1 are passed over and just receive their page rectangle.
void CPrintTemplate::DrawObjects(CDC& dc, CRokObject* pRecord, const CRect& rcPage) {
    m_rectPage = rcPage;
    m_pRecord = pRecord;
    for (const auto& p : m_objects)
        if (p->m_text == kDesignSchoolLogo) m_bPrintLogo = true;
    for (const auto& p : m_objects) {
        p->m_rectPage = rcPage;
        if (p->m_nTyp != 0 && p->m_bOnTop != 1) p->Draw(dc, pRecord);
    }
    // A second pass, so the frames lie above all the objects drawn in the first.
    for (const auto& p : m_objects) {
        if (!m_bHasPreview) continue;
        if (m_bDesignMode) {
            p->UpdateTracker();
            const SObjTracker& t = *p->m_pTracker;
            CRect rc = t.m_rcPage;
            rc.NormalizeRect();
            // The frames and handles are sized for the screen: the preview shows the page at
            // roughly a tenth of the device's resolution.
            const int nUnit = std::max(1, m_nDeviceDpi / 75);
            // At 600 dpi the unit is 8, so the frame stands 8 pixels outside the object. The
            // rectangle had to be normalised before, or an inverted one would shrink here.
            rc.InflateRect(nUnit, nUnit);
            CPen pen(PS_SOLID, t.m_bSelected ? 2 * nUnit : nUnit, 0xF02C00);
            const CPen* pOld = dc.SelectObject(&pen);
            dc.MoveTo(rc.left, rc.top);
            dc.LineTo(rc.right, rc.top);
            dc.LineTo(rc.right, rc.bottom);
            dc.LineTo(rc.left, rc.bottom);
            dc.LineTo(rc.left, rc.top);
            dc.SelectObject(pOld);
            if (t.m_bSelected) {
                // Eight red handles on the corners and sides.
                const int s = 8 * nUnit;
                // Read after the widening, so the handles sit on the frame and not on the object.
                // At 600 dpi each is 64 pixels wide, 32 to either side of its point.
                const int cx = (rc.left + rc.right) / 2, cy = (rc.top + rc.bottom) / 2;
                for (const CPoint& pt :
                     {rc.TopLeft(), CPoint(cx, rc.top), CPoint(rc.right, rc.top), CPoint(rc.right, cy),
                      rc.BottomRight(), CPoint(cx, rc.bottom), CPoint(rc.left, rc.bottom), CPoint(rc.left, cy)})
                    dc.FillSolidRect(CRect(pt.x - s / 2, pt.y - s / 2, pt.x + s / 2, pt.y + s / 2), 0x0000FF);
            }
        } else {
            // Outside design mode the trackers are discarded, so none is left with an old
            // position.
            p->m_pTracker.reset();
        }
    }
}

// The designs are the sub-folders; "general", which holds the school logo, and names starting with
// "internal_" are left out. The names are sorted by bytes, so capitals come before small letters.
// An error while reading ends the list early without a message.
std::vector<std::string> ListPrintDesigns() {
    std::vector<std::string> names;
    std::error_code ec;
    const std::string folder = PrintDesignFolders().strDesigns;
    if (folder.empty()) return names;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_directory(ec)) continue;
        const std::string name = it->path().filename().string();
        if (name == "general" || name.rfind("internal_", 0) == 0) continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Picks the year's list that matches the record's actual class, for applying a design to all
// records of a kind. The pointers stay owned by the year; a record without a year or of another
// kind gives an empty result.
std::vector<CRokObject*> PrintDesignKindRecords(const CRokObject& record) {
    std::vector<CRokObject*> out;
    CRok* pRok = record.m_pRok;
    if (!pRok) return out;
    const auto take = [&out](const auto& list) {
        for (auto* p : list) out.push_back(p);
    };
    if (dynamic_cast<const CTrieda*>(&record))
        take(pRok->m_lstTriedy);
    else if (dynamic_cast<const CUcitel*>(&record))
        take(pRok->m_lstUcitelia);
    else if (dynamic_cast<const CUcebna*>(&record))
        take(pRok->m_lstUcebne);
    else if (dynamic_cast<const CPredmet*>(&record))
        take(pRok->m_lstPredmety);
    return out;
}

// Takes the named design away from the records of the year, for use when it no longer exists; an
// empty name clears all designs. The comparison is by exact name in each of the 40 slots.
void ClearPrintDesignName(CRok& rok, const std::string& name) {
    const auto clear = [&name](CRokObject* p) {
        for (int nSlot = 0; nSlot < 40; ++nSlot)
            if (!p->GetPrintDesignName(nSlot).empty() && (name.empty() || p->GetPrintDesignName(nSlot) == name))
                p->SetPrintDesignName(nSlot, {});
    };
    for (auto* p : rok.m_lstTriedy) clear(p);
    for (auto* p : rok.m_lstUcitelia) clear(p);
    for (auto* p : rok.m_lstUcebne) clear(p);
    for (auto* p : rok.m_lstPredmety) clear(p);
}

// For callers that can do without the design: each failure gives null and no message box, unlike
// LoadPrintDesignXml.
std::unique_ptr<CPrintTemplate> LoadPrintDesignQuietly(const std::string& name) {
    if (name.empty() || IsInternalTablePrintDesignName(name)) return nullptr;
    auto p = std::make_unique<CPrintTemplate>();
    p->m_strName = name;
    bool bOk = false;
    const std::string bytes = ReadFileToString(p->GetFilePath(), &bOk);
    if (!bOk || !p->LoadFromXmlText(bytes)) return nullptr;
    return p;
}

// An empty result means the name can be used; otherwise the result is the message for the user.
// The test for an empty name must stay first, because front() and back() need at least one
// character. The characters refused are those Windows does not allow in file names.
std::string CheckNewPrintDesignName(const std::string& name) {
    if (name.empty() || name.find_first_of("/\\:*?\"<>|") != std::string::npos || name == "." || name == ".." ||
        name.front() == ' ' || name.back() == ' ' || name == kStandardDesignName || IsBuiltInPrintDesignName(name) ||
        name == "general" || name.rfind("internal_", 0) == 0)
        return "#3173";
    std::error_code ec;
    // Any file or folder of that name counts as taken. With no design folder set, this test is
    // skipped.
    if (!PrintDesignFolders().strDesigns.empty() && std::filesystem::exists(PrintDesignFolders().strDesigns + name, ec))
        return kPrintDesignExistsText;
    return {};
}

// An existing target is accepted and its files of the same name are replaced. A failure part way
// leaves the files already copied in place. A source folder that does not exist copies nothing and
// is no error.
bool CopyPrintDesignFolder(const std::string& from, const std::string& to, std::string* pError) {
    const std::string folder = PrintDesignFolders().strDesigns;
    std::error_code ec;
    const std::filesystem::path target = folder + to;
    std::filesystem::create_directories(target, ec);
    if (ec) {
        if (pError) *pError = "Cannot create folder: " + target.string();
        return false;
    }
    // Only the files of the design's own folder: a design keeps no sub-folders.
    for (std::filesystem::directory_iterator it(folder + from, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        // Kept apart from ec, which controls the loop, so a failed copy is reported and not taken
        // for the end of the folder.
        std::error_code copyError;
        std::filesystem::copy_file(it->path(), target / it->path().filename(),
                                   std::filesystem::copy_options::overwrite_existing, copyError);
        if (copyError) {
            if (pError) *pError = "Cannot open file: " + (target / it->path().filename()).string();
            return false;
        }
    }
    return true;
}

bool SavePrintDesignAs(CPrintTemplate& design, const std::string& name, std::string* pError) {
    // The pictures and other files of the design go with it; its file then carries the new name.
    if (!design.m_strName.empty() && !CopyPrintDesignFolder(design.m_strName, name, pError)) return false;
    std::error_code ec;
    // Needed for a design that has no name yet, as nothing was copied for it; for the others the
    // folder is already there.
    std::filesystem::create_directories(PrintDesignFolders().strDesigns + name, ec);
    const std::string old = design.m_strName;
    // Both the path and the name inside the file come from m_strName, so it is exchanged for the
    // write and then put back: the design in memory keeps its old name whether or not the write
    // succeeds. The def.xml that came along with the copy is overwritten here.
    design.m_strName = name;
    const bool bOk = design.WritePrintDesignXml(pError);
    design.m_strName = old;
    return bOk;
}

// Judges by the first bytes, not by the extension. A file shorter than 8 bytes is refused, and the
// BMP mark is just the two letters "BM", so true says the start looks right, not that the picture
// can be decoded.
bool IsPrintDesignPictureFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[8] = {};
    if (!in.read(head, sizeof head)) return false;
    const auto starts = [&head](std::string_view magic) { return std::string_view(head, magic.size()) == magic; };
    return starts("\x89PNG\r\n\x1a\n") || starts("\xFF\xD8\xFF") || starts("BM") || starts("GIF87a") ||
           starts("GIF89a");
}

// The picture must pass the test before a folder is made or a file replaced. A different picture
// of the same name in the design's folder is overwritten.
bool CopyPictureIntoPrintDesign(const std::string& design, const std::string& source, std::string& name,
                                std::string* pError) {
    const std::filesystem::path from(source);
    if (!IsPrintDesignPictureFile(source)) {
        if (pError) *pError = "The file cannot be read as a picture (PNG, JPEG, BMP or GIF): " + source;
        return false;
    }
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(PrintDesignFolders().strDesigns + design);
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path target = folder / from.filename();
    // The user may pick a picture that already lies in the design's folder; copying a file onto
    // itself would fail. If the target does not exist yet, the call gives false and the copy goes
    // ahead.
    if (!std::filesystem::equivalent(from, target, ec)) {
        std::error_code copyError;
        std::filesystem::copy_file(from, target, std::filesystem::copy_options::overwrite_existing, copyError);
        if (copyError) {
            if (pError) *pError = "Cannot open file: " + target.string();
            return false;
        }
    }
    // Set on success alone, and without a path: DrawPicture puts the design's folder in front, so
    // the design can be copied under another name.
    name = from.filename().string();
    return true;
}
