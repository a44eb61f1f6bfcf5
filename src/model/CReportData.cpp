/*
 * Stores a report layout as XML children, works out its header and footer texts and paints the
 * table onto a device context. One method per class both reads and writes, chosen by bWrite. Draw
 * settles the sizes first (bands, rows per block, row height, body font) and then calls DrawRow
 * for header, body and footer in that order. DrawRow takes band texts from GetHeaderText and
 * GetFooterText and body texts from the row. It draws with the font and pen that Draw has
 * selected, so those must be set before each group of rows.
 */
#include "model/CReportData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/Colour.h"
#include "core/StringUtil.h"
#include "core/XMLNode.h"
#include "model/CRokObject.h"
#include "platform/Translate.h"

namespace {

/// Unsigned decimal into 32 bits ("-1" reads back as -1); 0 for an empty or other text.
int ReportDataParseInt(const std::string& text) {
    // Reading stops at the first character that is no digit, so "12px" gives 12. The sum is
    // unsigned because wrapping is defined there: "4294967295" comes back as -1.
    std::size_t i = 0;
    bool bNeg = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) bNeg = text[i++] == '-';
    std::uint32_t v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        v = v * 10u + static_cast<std::uint32_t>(text[i] - '0');
    return static_cast<int>(bNeg ? 0u - v : v);
}

// Judges a longer text by its first 7 characters. A short text, a missing "#" or a failed
// conversion gives 0, which is black.
COLORREF ReportDataParseColor(const std::string& text) {
    if (text.size() < 7 || text[0] != '#') return 0;
    COLORREF c = 0;
    return HexToColour(text.substr(0, 7), c) ? c : 0;
}

// DrawRow uses pair 0 for the header, 1 for body rows and 2 for the footer, and axis 0 for
// horizontal padding. Pair 2 with axis 0 gives "m_nPadding20". The key is part of the stored form,
// so changing it loses saved paddings.
std::string ReportDataPaddingKey(int nPair, int nAxis) {
    return "m_nPadding" + std::to_string(nPair) + std::to_string(nAxis);
}

}  // namespace

double ParseDecimalText(const std::string& text) {
    std::string t = text;
    // strtod then reads the longest numeric start of the text: "1,5" gives 1.5 and "12 h" gives
    // 12.
    std::replace(t.begin(), t.end(), ',', '.');
    char* end = nullptr;
    const double d = std::strtod(t.c_str(), &end);
    // An end pointer still at the start means that no number was read. The finite test turns "inf"
    // and "nan" into 0, so one cell cannot spoil a footer total.
    return (end == t.c_str() || !std::isfinite(d)) ? 0.0 : d;
}

// strScreenCaption and nSort are not part of the stored form, so a column read from XML has their
// defaults.
void CReportDataColumn::ExchangeXml(XMLNode& node, bool bWrite) {
    if (bWrite) {
        node.AddChildInt("nID", nID);
        node.AddChildInt("nWidth", nWidth);
        node.AddChildText("strUserHeaderName", strUserHeaderName);
        node.AddChildText("strUserFooterName", strUserFooterName);
        return;
    }
    // A member without a matching child keeps its value, so a new column stays at -1 for id and
    // width. Unknown names are passed over.
    for (int i = 0; i < node.GetChildCount(); ++i) {
        const XMLNode* c = node.GetChild(i);
        if (c->GetName() == "nID")
            nID = ReportDataParseInt(c->GetValue());
        else if (c->GetName() == "nWidth")
            nWidth = ReportDataParseInt(c->GetValue());
        else if (c->GetName() == "strUserHeaderName")
            strUserHeaderName = c->GetValue();
        else if (c->GetName() == "strUserFooterName")
            strUserFooterName = c->GetValue();
    }
}

CReportDataColumn* CReportData::AddColumn(int nId, int nWidth) {
    auto p = std::make_unique<CReportDataColumn>();
    p->nID = nId;
    p->nWidth = nWidth;
    // The vector holds unique_ptrs, so the returned pointer survives later additions. It ends with
    // its column, for example at the clear() when a layout is read.
    m_Columns.push_back(std::move(p));
    return m_Columns.back().get();
}

const CReportDataColumn* CReportData::FindColumn(int nId) const {
    for (const auto& c : m_Columns)
        if (c->nID == nId) return c.get();
    return nullptr;
}

void CReportData::ExchangeXml(XMLNode& node, bool bWrite) {
    struct SFlag {
        const char* name;
        bool* p;
    };
    // The tables map element names to members. A new flag or integer needs an entry here and a
    // line in the write branch; a colour needs just its entry, as both directions loop over that
    // table.
    const SFlag flags[] = {{"m_bPrintFooter", &m_bPrintFooter},
                           {"m_bPrintHeader", &m_bPrintHeader},
                           {"m_bSummaryBellow", &m_bSummaryBellow},
                           {"m_bGroupBySubject", &m_bGroupBySubject},
                           {"m_bMHodina", &m_bMHodina}};
    struct SInt {
        const char* name;
        int* p;
    };
    const SInt ints[] = {{"m_nDrawBorders", &m_nDrawBorders},
                         {"m_nDrawMainBorder", &m_nDrawMainBorder},
                         {"m_nHeaderHeight", &m_nHeaderHeight},
                         {"m_nFooterHeight", &m_nFooterHeight}};
    struct SColor {
        const char* name;
        COLORREF* p;
    };
    const SColor colors[] = {{"m_ColorHeader", &m_ColorHeader},
                             {"m_ColorFooter", &m_ColorFooter},
                             {"m_ColorOdd", &m_ColorOdd},
                             {"m_ColorEven", &m_ColorEven},
                             {"m_fontColorLegenda", &m_fontColorLegenda},
                             {"m_fontColorHeader", &m_fontColorHeader},
                             {"m_fontColorFooter", &m_fontColorFooter}};
    if (bWrite) {
        node.AddChildInt("m_bPrintFooter", m_bPrintFooter ? 1 : 0);
        node.AddChildInt("m_bPrintHeader", m_bPrintHeader ? 1 : 0);
        node.AddChildInt("m_nDrawBorders", m_nDrawBorders);
        node.AddChildInt("m_nDrawMainBorder", m_nDrawMainBorder);
        node.AddChildInt("m_bSummaryBellow", m_bSummaryBellow ? 1 : 0);
        node.AddChildInt("m_bGroupBySubject", m_bGroupBySubject ? 1 : 0);
        node.AddChildInt("m_bMHodina", m_bMHodina ? 1 : 0);
        node.AddChildInt("m_nHeaderHeight", m_nHeaderHeight);
        node.AddChildInt("m_nFooterHeight", m_nFooterHeight);
        for (int p = 0; p < 3; ++p)
            for (int a = 0; a < 2; ++a) node.AddChildInt(ReportDataPaddingKey(p, a), m_nPadding[p][a]);
        for (const SColor& c : colors) node.AddChildColor(c.name, *c.p);
        XMLNode* pColumns = node.AddChild("columns");
        for (const auto& c : m_Columns) c->ExchangeXml(*pColumns->AddChild("column"), true);
        return;
    }
    // Without this, reading into a used layout would append to its old columns. The other members
    // are not reset: one whose element is absent keeps its present value.
    m_Columns.clear();
    for (int i = 0; i < node.GetChildCount(); ++i) {
        XMLNode* c = node.GetChild(i);
        const std::string& n = c->GetName();
        for (const SFlag& f : flags)
            if (n == f.name) *f.p = ReportDataParseInt(c->GetValue()) != 0;
        for (const SInt& f : ints)
            if (n == f.name) *f.p = ReportDataParseInt(c->GetValue());
        for (const SColor& f : colors)
            if (n == f.name) *f.p = ReportDataParseColor(c->GetValue());
        for (int p = 0; p < 3; ++p)
            for (int a = 0; a < 2; ++a)
                if (n == ReportDataPaddingKey(p, a)) m_nPadding[p][a] = ReportDataParseInt(c->GetValue());
        if (n == "columns") {
            for (int k = 0; k < c->GetChildCount(); ++k) {
                if (c->GetChild(k)->GetName() != "column") continue;
                auto pCol = std::make_unique<CReportDataColumn>();
                pCol->ExchangeXml(*c->GetChild(k), false);
                m_Columns.push_back(std::move(pCol));
            }
        }
        // Tested after each child so that the order of elements does not matter: a later
        // m_bMHodina of 0 is switched on again while grouping is on.
        if (m_bGroupBySubject) m_bMHodina = true;
    }
}

std::string CReportData::GetHeaderText(int nId, const CRokObject* pSource) const {
    const CReportDataColumn* pCol = FindColumn(nId);
    if (!pCol) return {};
    if (pCol->strUserHeaderName != "{}") return pCol->strUserHeaderName;
    // Grouped lesson rows and calls without a source object take their caption from
    // m_pCaptionSource. Draw passes the first row as source, so a table without rows ends up there
    // too.
    const CRokObject* pCaption = ((m_bGroupBySubject && m_bMHodina) || !pSource) ? m_pCaptionSource : pSource;
    return pCaption ? pCaption->GetPropertyCaption(nId) : std::string();
}

std::string CReportData::GetFooterText(int nId, const std::vector<const CRokObject*>& rows) const {
    const CReportDataColumn* pCol = FindColumn(nId);
    if (!pCol || pCol->strUserFooterName == "{}") return {};
    if (pCol->strUserFooterName != "{sum}") return pCol->strUserFooterName;
    // Lesson descriptor rows total their periods in the lesson legends; record rows add up.
    if (m_bMHodina || rows.empty() || !rows.front()) return {};
    // Texts that are no number add 0, so "2", "1,5" and "x" total 3.5. A total of 0 leaves the
    // footer empty.
    double dTotal = 0;
    for (const CRokObject* p : rows)
        if (p) dTotal += ParseDecimalText(p->GetColumnText(nId));
    return dTotal == 0 ? std::string() : FormatDecimal2(dTotal);
}

int CReportData::RowsPerBlock(int nCount, int nBlocks) {
    nBlocks = std::max(1, nBlocks);
    // Rounds up so that all rows find a place: 7 rows in 3 blocks give 2 + 1 = 3, filled as 3, 3
    // and 1.
    int r = nCount / nBlocks + (nCount % nBlocks != 0 ? 1 : 0);
    return std::max(1, r);
}

void CReportData::Draw(CDC& dc, int nBlocks, const std::vector<const CRokObject*>& rows, const FontSpec& body,
                       const FontSpec& header, const FontSpec& footer, const CRect& rect) {
    const int n = std::max(1, nBlocks);
    const int count = static_cast<int>(rows.size());
    const int W = rect.Width();
    const int H = rect.Height();
    const int r = RowsPerBlock(count, n);
    // At -1 the band follows its font, so a font height of 20 gives 24. Otherwise it is a
    // percentage of the whole rectangle: 10 with H = 500 gives 50.
    const auto bandHeight = [H](bool bOn, int nPercent, const FontSpec& font) {
        if (!bOn) return 0;
        return nPercent == -1 ? static_cast<int>(std::abs(font.nHeight) * 1.2) : nPercent * H / 100;
    };
    const int hHeader = bandHeight(m_bPrintHeader, m_nHeaderHeight, header);
    const int hFooter = bandHeight(m_bPrintFooter, m_nFooterHeight, footer);
    // Dividing by r + 1 keeps one row's height spare: with 400 left for the body and r = 7, a row
    // may take 50. If 1.2 times the font height exceeds that, the row shrinks to 50 and the font
    // to 50 / 1.2, cut to 41. This must precede the creation of fBody.
    const int maxRow = (H - hFooter - hHeader) / (r + 1);
    double rowHeight = std::abs(body.nHeight) * 1.2;
    FontSpec bodyFont = body;
    if (rowHeight > maxRow) {
        rowHeight = maxRow;
        bodyFont.nHeight = std::max(1, static_cast<int>(maxRow / 1.2));
    }
    int top = rect.top;
    const CRect headerBand(rect.left, top, rect.right, top + hHeader);
    if (m_bPrintHeader) top += hHeader;
    const int bodyBottom = m_bSummaryBellow ? rect.bottom - hFooter : top + static_cast<int>(r * rowHeight);
    const CRect footerBand(rect.left, bodyBottom, rect.right, bodyBottom + hFooter);
    CPen inner(PS_SOLID, std::max(1, m_nDrawBorders), 0);
    CPen frame(PS_SOLID, std::max(1, m_nDrawMainBorder), 0);
    const CPen* pOldPen = dc.SelectObject(&inner);
    CFont fHeader, fFooter, fBody;
    fHeader.CreateFontIndirect(header);
    fFooter.CreateFontIndirect(footer);
    fBody.CreateFontIndirect(bodyFont);
    const CFont* pOldFont = dc.SelectObject(&fHeader);
    const CRokObject* pFirst = rows.empty() ? nullptr : rows.front();
    // Multiplying before dividing keeps the bands gapless up to the right edge: W = 100 and n = 3
    // give edges at 0, 33, 66 and 100.
    const auto span = [&](int k, int t, int b) {
        return CRect(rect.left + W * k / n, t, rect.left + W * (k + 1) / n, b);
    };
    if (m_bPrintHeader)
        for (int k = 0; k < n; ++k) DrawRow(dc, pFirst, rows, true, false, span(k, headerBand.top, headerBand.bottom));
    dc.SelectObject(&fBody);
    const int blockWidth = W / n;
    int offset = 0, index = 0;
    for (int i = 0; i < count; ++i) {
        if (index == r) {
            offset += blockWidth;
            index = 0;
        }
        // Both edges come from index * rowHeight rather than from summed, truncated heights, so
        // the bottom of one row is the top of the next.
        const CRect rc(rect.left + offset, static_cast<int>(top + index * rowHeight), rect.left + offset + blockWidth,
                       static_cast<int>(top + (index + 1) * rowHeight));
        dc.SelectObject(&inner);
        DrawRow(dc, rows[static_cast<std::size_t>(i)], rows, false, false, rc);
        if (m_nDrawBorders != 0) {
            if (index != 0) {
                dc.MoveTo(rc.left, rc.top);
                dc.LineTo(rc.right, rc.top);
            }
            if (index == count - 1) {
                dc.MoveTo(rc.left, rc.bottom);
                dc.LineTo(rc.right, rc.bottom);
            }
        }
        ++index;
    }
    if (m_bPrintFooter) {
        dc.SelectObject(&fFooter);
        for (int k = 0; k < n; ++k) DrawRow(dc, pFirst, rows, false, true, span(k, footerBand.top, footerBand.bottom));
        dc.SelectObject(&fBody);
    }
    // The frames come last so that they lie over the fills and grid lines of the rows.
    dc.SelectObject(&frame);
    const auto outline = [&dc](const CRect& b) {
        dc.MoveTo(b.left, b.top);
        dc.LineTo(b.right, b.top);
        dc.LineTo(b.right, b.bottom);
        dc.LineTo(b.left, b.bottom);
        dc.LineTo(b.left, b.top);
    };
    if (m_bPrintHeader && m_nDrawMainBorder != 0) outline(headerBand);
    if (m_bPrintFooter && m_nDrawMainBorder != 0) outline(footerBand);
    if (m_nDrawMainBorder > 0) outline(CRect(rect.left, top, rect.right, bodyBottom));
    // The old font and pen go back before the local ones are destroyed at the end of the function,
    // since a device context must not keep a deleted object selected.
    dc.SelectObject(pOldFont);
    dc.SelectObject(pOldPen);
}

void CReportData::DrawRow(CDC& dc, const CRokObject* pRow, const std::vector<const CRokObject*>& rows, bool bHeader,
                          bool bFooter, const CRect& rc) {
    const int pair = bFooter ? 2 : (bHeader ? 0 : 1);
    COLORREF back = 0xFFFFFF, text = 0;
    if (bFooter) {
        back = m_ColorFooter;
        text = m_fontColorFooter;
    } else if (bHeader) {
        back = m_ColorHeader;
        text = m_fontColorHeader;
    } else {
        // The row's place is found by its pointer, and place 0 counts as odd. A row listed twice
        // takes the colour of its first place both times.
        const auto it = std::find(rows.begin(), rows.end(), pRow);
        const bool bOdd = it != rows.end() && (it - rows.begin()) % 2 == 0;
        back = bOdd ? m_ColorOdd : m_ColorEven;
        text = m_fontColorLegenda;
    }
    // White means no fill, so whatever is already drawn below stays visible.
    if (back != 0xFFFFFF) dc.FillSolidRect(rc, back);
    dc.SetTextColor(text);
    // A column without a width of its own (-1: sized to its texts on screen) takes 10 parts.
    const auto widthOf = [](const CReportDataColumn& c) { return c.nWidth > 0 ? c.nWidth : 10; };
    double sum = 0;
    for (const auto& c : m_Columns) sum += widthOf(*c);
    // Each column weighs at least 1, so the sum is 0 just for a layout without columns.
    if (sum == 0) return;
    // Widths 20, -1 and 10 weigh 20 + 10 + 10 = 40. In a row 400 wide the scale is 10 and the
    // cells get 200, 100 and 100.
    const double scale = rc.Width() / sum;
    double x = rc.left;
    for (std::size_t i = 0; i < m_Columns.size(); ++i) {
        const CReportDataColumn& col = *m_Columns[i];
        const double w = widthOf(col) * scale;
        const CRect cell(static_cast<int>(x), rc.top, static_cast<int>(x + w), rc.bottom);
        x += w;
        std::string s;
        if (bFooter)
            s = TranslateText(GetFooterText(col.nID, rows));
        else if (bHeader)
            s = TranslateText(GetHeaderText(col.nID, pRow));
        else if (pRow) {
            if (m_rowText) s = m_rowText(pRow, col.nID);
            if (s.empty()) s = pRow->GetColumnText(col.nID);
        }
        // Horizontal padding is a percentage of the whole row, not of the cell: 2 in a row 400
        // wide moves each cell's text box in by 8 on both sides.
        const double padX = rc.Width() * m_nPadding[pair][0] / 100.0;
        const double padY = rc.Height() * m_nPadding[pair][1] / 100.0;
        const CRect box(static_cast<int>(cell.left + padX), static_cast<int>(rc.top + padY),
                        static_cast<int>(cell.right - padX), static_cast<int>(rc.bottom + padY));
        // Column id 6 shows its text as a colour and id 3 as a picture. Their headers are drawn as
        // normal text, while their footer cells stay empty.
        if (col.nID == 6 && !bHeader) {
            COLORREF c = 0;
            if (!bFooter && HexToColour(s, c)) {
                dc.FillSolidRect(cell, c);
                dc.Rectangle(cell);
            }
        } else if (col.nID == 3 && !bHeader) {
            if (!bFooter && !s.empty()) dc.DrawPicture(s, box, true, false);
        } else {
            dc.DrawText(s, box, DT_LEFT | DT_TOP | DT_SINGLELINE);
        }
        if (i + 1 < m_Columns.size() && m_nDrawBorders != 0) {
            dc.MoveTo(cell.right, rc.top);
            dc.LineTo(cell.right, rc.bottom);
        }
    }
}
