/*
 * Holds a table's rows, columns, sort keys and skin pictures in CZList and shows them through
 * CZTable. The table works on a reference to the list, so the list must outlive it, and selection
 * and scroll position live in the list. LoadFromSkin fills the bitmap sets and AddColumn links
 * them to columns by name as plain pointers, so the skin is loaded first and the columns are added
 * again after a reload. Sort puts the rows themselves in order, so a row index means the same in
 * storage, hit tests and painting. Column widths grow during Paint, and the hit tests use the
 * widths of the last one.
 */
#include "substitutions/planner/ZList.h"

#include <algorithm>
#include <cstring>
#include <locale>

#include "core/XMLNode.h"
#include "platform/CDC.h"
#include "substitutions/planner/ZSkin.h"

// --- small records --------------------------------------------------------------------------------

int CZSortValue::Compare(const CZSortValue& other) const {
    // The kind of this value decides how both are compared, so a column needs keys of one kind.
    // Texts follow the collation of the current C locale.
    if (!m_bText) return m_nNumber - other.m_nNumber;
    const int n = std::strcoll(m_strText.c_str(), other.m_strText.c_str());
    return n < 0 ? -1 : (n > 0 ? 1 : 0);
}

// Reads "value0"/"img0", "value1"/"img1" and so on up to the first missing half: with pairs 0, 1
// and 3, the last is not reached. A picture that fails to load drops its value as well, which
// keeps m_values and m_pictures parallel.
void CZColumnBitmapValues::LoadFromSkin(const XMLNode* pElement, const CZSkin* pSkin) {
    if (!pElement || pElement->GetName() != "column") return;
    m_strName = pElement->GetChildValue("name");
    for (int n = 0;; ++n) {
        const XMLNode* pValue = pElement->FindChild("value" + std::to_string(n));
        const XMLNode* pImg = pElement->FindChild("img" + std::to_string(n));
        if (!pValue || !pImg) break;
        if (!pSkin) continue;
        auto pPicture = pSkin->LoadBitmap(pImg->GetValue());
        if (!pPicture || !pPicture->HasBitmap()) continue;
        m_values.push_back(pValue->GetValue());
        m_pictures.push_back(std::move(pPicture));
    }
}

// --- the list ----------------------------------------------------------------------------------------

CZList::CZList() = default;
CZList::~CZList() = default;

// An index already in use replaces that column, and one past the end fills the gap with default
// columns. The look is kept by pointer and must outlive the column; without one, or with a width
// of 0 in it, the column is 40 wide.
void CZList::AddColumn(int nIndex, const std::string& header, CZColumnLook* pLook) {
    if (nIndex >= kMaxColumns) return;
    SColumn c;
    c.m_strHeader = header;
    c.m_nWidth = pLook && pLook->m_nWidth != 0 ? pLook->m_nWidth : 40;
    c.m_pLook = pLook;
    if (pLook) {
        pLook->m_nOrder = nIndex;
        if (!pLook->m_strBitmapSet.empty())
            for (const auto& p : m_bitmapValues)
                if (p->m_strName == pLook->m_strBitmapSet) c.m_pBitmapValues = p.get();
    }
    if (nIndex >= static_cast<int>(m_columns.size())) m_columns.resize(static_cast<std::size_t>(nIndex) + 1);
    m_columns[static_cast<std::size_t>(nIndex)] = std::move(c);
}

// Only column 0 creates rows, so it has to be filled first: with 3 rows, text for row 3, column 1
// is dropped, while text for row 3, column 0 adds the row.
void CZList::SetCellText(int nRow, int nColumn, const std::string& text) {
    if (nColumn < 0 || nColumn >= kMaxColumns || nRow < 0) return;
    if (nColumn == 0 && nRow >= GetRowCount()) {
        if (GetRowCount() >= kMaxRows) return;
        m_rows.resize(static_cast<std::size_t>(nRow) + 1);
    }
    if (nRow >= GetRowCount()) return;
    SCell& c = m_rows[static_cast<std::size_t>(nRow)].cells[static_cast<std::size_t>(nColumn)];
    c.text = text;
    // Replaces the whole key, so a number set earlier is lost; SetSortNumber has to follow the
    // text.
    c.key = CZSortValue{text, 0, true};
}

void CZList::SetCellCheck(int nRow, int nColumn, bool bSet) {
    SetCellText(nRow, nColumn, bSet ? "1" : "0");
    SetSortNumber(nRow, nColumn, bSet ? 1 : 0);
}

void CZList::SetSortNumber(int nRow, int nColumn, int nNumber) {
    if (nRow < 0 || nRow >= GetRowCount() || nColumn < 0 || nColumn >= kMaxColumns) return;
    m_rows[static_cast<std::size_t>(nRow)].cells[static_cast<std::size_t>(nColumn)].key.SetNumber(nNumber);
}

void CZList::SetCellColour(int nRow, int nColumn, COLORREF colour) {
    if (nRow < 0 || nRow >= GetRowCount() || nColumn < 0 || nColumn >= kMaxColumns) return;
    m_rows[static_cast<std::size_t>(nRow)].cells[static_cast<std::size_t>(nColumn)].colour = colour;
}

// Returns a reference, so an index out of range needs the static string to refer to. A reference
// to a real cell holds until the rows change.
const std::string& CZList::GetCellText(int nRow, int nColumn) const {
    static const std::string empty;
    if (nRow < 0 || nRow >= GetRowCount() || nColumn < 0 || nColumn >= kMaxColumns) return empty;
    return m_rows[static_cast<std::size_t>(nRow)].cells[static_cast<std::size_t>(nColumn)].text;
}

COLORREF CZList::GetCellColour(int nRow, int nColumn) const {
    if (nRow < 0 || nRow >= GetRowCount() || nColumn < 0 || nColumn >= kMaxColumns) return 0;
    return m_rows[static_cast<std::size_t>(nRow)].cells[static_cast<std::size_t>(nColumn)].colour;
}

// Unlike the other getters this one does not check its indexes; Sort tests the column before
// calling it.
const CZSortValue& CZList::GetSortValue(int nRow, int nColumn) const {
    return m_rows[static_cast<std::size_t>(nRow)].cells[static_cast<std::size_t>(nColumn)].key;
}

// The selection and the scroll position are row indexes and would point past the end if they were
// kept.
void CZList::ClearRows() {
    m_rows.clear();
    m_nSelected = -1;
    m_nLastSelected = -1;
    m_nTopRow = 0;
}

// Exchanges the complete row records, so texts, keys and colours move together.
void CZList::SwapRows(int a, int b) {
    if (a == b) return;
    std::swap(m_rows[static_cast<std::size_t>(a)], m_rows[static_cast<std::size_t>(b)]);
}

// An exchange sort: after each pass of i, the first row in order among the rest stands at i. It
// compares n(n - 1) / 2 pairs, 4950 for 100 rows, and rows with equal keys may change places.
void CZList::Sort() {
    if (m_sortColumns.empty()) return;
    const int n = GetRowCount();
    for (int i = 0; i + 1 < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            int nResult = 0;
            for (const CZSortColumn& s : m_sortColumns) {
                if (s.m_nColumn < 0 || s.m_nColumn >= kMaxColumns) continue;
                // Row j is compared with row i, so a negative result means j belongs first. Later
                // sort columns are looked at only while the earlier ones are equal.
                nResult = GetSortValue(j, s.m_nColumn).Compare(GetSortValue(i, s.m_nColumn));
                if (s.m_nDirection == 0) nResult = -nResult;
                if (nResult != 0) break;
            }
            if (nResult < 0) SwapRows(i, j);
        }
}

// A column already in the list flips its direction and keeps its rank, whatever bAppend says. From
// empty, column 2 twice gives {2, 0}; column 4 appended then gives {2, 0}, {4, 1}, and without
// appending just {4, 1}. The rows move only when Sort is called.
void CZList::AddSortColumn(int nColumn, bool bAppend) {
    for (CZSortColumn& s : m_sortColumns)
        if (s.m_nColumn == nColumn) {
            s.m_nDirection = s.m_nDirection == 1 ? 0 : 1;
            return;
        }
    if (!bAppend) m_sortColumns.clear();
    m_sortColumns.push_back({nColumn, 1});
}

void CZList::LoadFromSkin(const CZSkin* pSkin, const std::string& tableName) {
    m_rowBackgrounds.clear();
    m_pHeaderBackground.reset();
    if (!pSkin) return;
    if (const XMLNode* pTable = pSkin->FindElement("table", tableName)) {
        // The position in m_rowBackgrounds is the row state that Paint looks up: "table_row" is 0,
        // "table_row_1" is 1. Reading stops at the first gap so that the numbers keep matching.
        for (int n = 0; n < 10; ++n) {
            const XMLNode* p = pSkin->FindBackground(n == 0 ? "table_row" : "table_row_" + std::to_string(n), pTable);
            if (!p) break;
            auto pBack = std::make_unique<CPozadie>(pSkin);
            pBack->Load(p);
            m_rowBackgrounds.push_back(std::move(pBack));
        }
        // Frees the sets that existing columns may point to, so those columns have to be added
        // again.
        m_bitmapValues.clear();
        for (int i = 0; i < pTable->GetChildCount(); ++i)
            if (pTable->GetChild(i)->GetName() == "column") {
                auto pValues = std::make_unique<CZColumnBitmapValues>();
                pValues->LoadFromSkin(pTable->GetChild(i), pSkin);
                m_bitmapValues.push_back(std::move(pValues));
            }
        if (const XMLNode* p = pSkin->FindBackground("table_header", pTable)) {
            m_pHeaderBackground = std::make_unique<CPozadie>(pSkin);
            m_pHeaderBackground->Load(p);
        }
        return;
    }
    // Without an element for this table, the skin's general backgrounds are used. There is one row
    // background then, so every state looks the same, and the bitmap sets stay as they were.
    if (const XMLNode* p = pSkin->FindBackground("table_row")) {
        auto pBack = std::make_unique<CPozadie>(pSkin);
        pBack->Load(p);
        m_rowBackgrounds.push_back(std::move(pBack));
    }
    if (const XMLNode* p = pSkin->FindBackground("table_header")) {
        m_pHeaderBackground = std::make_unique<CPozadie>(pSkin);
        m_pHeaderBackground->Load(p);
    }
}

// --- the table component ---------------------------------------------------------------------------

CZTable::CZTable(IZOwner* pOwner, CZList& list, std::string name)
    : CZAbstractLayout(pOwner, 0), m_list(list), m_strName(std::move(name)) {
    // Negative sizes tell the split layout that the table may stretch; a fixed neighbour gets its
    // size and the table the rest.
    m_preferred = CSize(-200, -100);
}

// Counts whole rows below the header; std::max covers a rectangle lower than the header.
int CZTable::GetVisibleRowCount() const {
    return std::max(0, (m_rect.Height() - CZList::kHeaderHeight) / CZList::kRowHeight);
}

// Gives -1 outside the table or below the last row and -2 on the header. SelectRow ignores just
// the -1, so a header hit has to be handled before calling it.
int CZTable::HitRow(int x, int y) const {
    if (!HitTest(x, y)) return -1;
    if (y < m_rect.top + CZList::kHeaderHeight) return -2;
    const int n = m_list.m_nTopRow + (y - m_rect.top - CZList::kHeaderHeight) / CZList::kRowHeight;
    return n < m_list.GetRowCount() ? n : -1;
}

// Adds up the widths from the left edge: with the edge at 10 and widths 40 and 60, x = 55 falls in
// 50 to 110, which is column 1.
int CZTable::HitColumn(int x) const {
    int left = m_rect.left;
    for (int c = 0; c < m_list.GetColumnCount(); ++c) {
        const int w = m_list.Column(c).m_nWidth;
        if (x >= left && x < left + w) return c;
        left += w;
    }
    return -1;
}

// The row is placed relative to m_nTopRow, so a row scrolled out above gets a rectangle above the
// first visible one. The column must exist.
CRect CZTable::GetCellRect(int nRow, int nColumn) const {
    int left = m_rect.left;
    for (int c = 0; c < nColumn; ++c) left += m_list.Column(c).m_nWidth;
    const int top = m_rect.top + CZList::kHeaderHeight + (nRow - m_list.m_nTopRow) * CZList::kRowHeight;
    return CRect(left, top, left + m_list.Column(nColumn).m_nWidth, top + CZList::kRowHeight);
}

// Scrolls just far enough to show the row: with 10 visible rows from 0, selecting 14 sets the top
// to 14 - 10 + 1 = 5. Taking at least one visible row keeps this working in a very low table.
void CZTable::SelectRow(int nRow) {
    if (nRow == -1) return;
    m_list.m_nSelected = nRow;
    const int nVisible = std::max(1, GetVisibleRowCount());
    if (nRow < m_list.m_nTopRow) m_list.m_nTopRow = nRow;
    if (nRow >= m_list.m_nTopRow + nVisible) m_list.m_nTopRow = nRow - nVisible + 1;
}

// Measures with the font selected in dc, so the header font must be selected first. Room for the
// sort mark is always included, so a column does not change width when it becomes sorted.
void CZTable::FitHeaders(const CDC& dc) {
    for (int c = 0; c < m_list.GetColumnCount(); ++c) {
        CZList::SColumn& col = m_list.Column(c);
        const std::string& caption = col.m_strHeader;
        // A two-letter abbreviation ("P.") gives way in a narrow column instead (see Paint).
        if (caption.empty() || (caption.size() == 2 && caption[1] == '.')) continue;
        const int nNeeded = dc.GetTextExtent(caption).cx + 2 * kHeaderPadding + kSortMarkReserve;
        col.m_nWidth = std::max(col.m_nWidth, nNeeded);
    }
}

// Measures all rows, not just the visible ones, so scrolling does not change the widths. The limit
// applies to the measured width alone; a column that is already wider keeps its width. The 5 is
// the left inset used by DrawCell.
void CZTable::FitTexts(const CDC& dc) {
    for (int c = 0; c < m_list.GetColumnCount(); ++c) {
        CZList::SColumn& col = m_list.Column(c);
        if (!col.m_bFitTexts || col.m_nCellKind != ZCellText) continue;
        int nNeeded = 0;
        for (int r = 0; r < m_list.GetRowCount(); ++r) {
            // The empty day's message has no record: it runs on over the empty cells instead.
            if (!m_list.GetItemData(r)) continue;
            const std::string& text = m_list.GetCellText(r, c);
            if (!text.empty()) nNeeded = std::max(nNeeded, dc.GetTextExtent(text).cx + 5 + kHeaderPadding);
        }
        col.m_nWidth = std::max(col.m_nWidth, std::min(nNeeded, CZList::kMaxFitWidth));
    }
}

void CZTable::Paint(CDC& dc) {
    // RestoreDC at the end also deselects the local fonts before they are destroyed. The clip cuts
    // off columns and the last row where they reach past the table.
    const int nSaved = dc.SaveDC();
    dc.IntersectClipRect(m_rect);
    CFont bold;
    bold.CreateFont(14, 700, false, "Tahoma");
    CFont normal;
    normal.CreateFont(14, 400, false, "Tahoma");
    // Header.
    const CRect header(m_rect.left, m_rect.top, m_rect.right, m_rect.top + CZList::kHeaderHeight);
    dc.FillSolidRect(header, RGB(0xDD, 0xE7, 0xEE));
    if (m_list.m_pHeaderBackground) m_list.m_pHeaderBackground->Draw(dc, header);
    dc.SelectObject(&bold);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0x1A, 0x1E, 0x51));
    // Both fitting steps run before the columns are drawn, because positions come from the widths,
    // and each needs its own font selected: bold for headers, normal for cells.
    FitHeaders(dc);
    dc.SelectObject(&normal);
    FitTexts(dc);
    dc.SelectObject(&bold);
    int left = m_rect.left;
    for (int c = 0; c < m_list.GetColumnCount(); ++c) {
        const int w = m_list.Column(c).m_nWidth;
        int nMark = 0;
        for (const CZSortColumn& s : m_list.m_sortColumns)
            if (s.m_nColumn == c) nMark = s.m_nDirection == 1 ? 1 : 2;
        const int reserve = nMark ? kSortMarkReserve : 0;
        std::string caption = m_list.Column(c).m_strHeader;
        if (caption.size() == 2 && caption[1] == '.' && dc.GetTextExtent(caption).cx > w - reserve) caption.clear();
        const CRect item(left, header.top, left + w - reserve, header.bottom);
        dc.DrawText(caption, item, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        if (nMark) {
            // A small triangle: up for the smallest key first, down for the largest.
            const int cx = left + w - 8, cy = (header.top + header.bottom) / 2;
            const CPoint up[] = {{cx - 4, cy + 2}, {cx + 4, cy + 2}, {cx, cy - 3}};
            const CPoint down[] = {{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 3}};
            CBrush brush(RGB(0x1A, 0x1E, 0x51));
            const CBrush* pOldBrush = dc.SelectObject(&brush);
            dc.Polygon(nMark == 1 ? up : down, 3);
            // The local brush must be out of the context before the block ends and destroys it.
            dc.SelectObject(pOldBrush);
        }
        const CPen edge(PS_SOLID, 1, RGB(0xC5, 0xBD, 0xC5));
        const CPen* pOld = dc.SelectObject(&edge);
        dc.MoveTo(left + w - 1, header.top + 3);
        dc.LineTo(left + w - 1, header.bottom - 3);
        dc.SelectObject(pOld);
        left += w;
    }
    // Rows.
    if (!m_bBusy) {
        dc.SelectObject(&normal);
        // One row more than fits whole, so that a partly visible last row is drawn too.
        const int nVisible = GetVisibleRowCount() + 1;
        for (int r = m_list.m_nTopRow; r < m_list.GetRowCount() && r < m_list.m_nTopRow + nVisible; ++r) {
            const int top = header.bottom + (r - m_list.m_nTopRow) * CZList::kRowHeight;
            const CRect row(m_rect.left, top, m_rect.right, top + CZList::kRowHeight);
            if (r == m_list.m_nSelected) {
                // A COLORREF has blue in the high byte, so 0xEEE7DD equals RGB(0xDD, 0xE7, 0xEE),
                // the fill of the header.
                dc.FillSolidRect(row, 0xEEE7DD);
                dc.FillSolidRect(CRect(row.left, row.bottom - 1, row.right, row.bottom), 0xFA0000);
            } else if (!m_list.m_rowBackgrounds.empty()) {
                const int nState = r < CZList::kMaxRows ? m_list.GetRowState(r) : 0;
                // A state without a background of its own uses the first: with three loaded, state
                // 2 takes the third and state 5 the first.
                const std::size_t n = nState >= 0 && nState < static_cast<int>(m_list.m_rowBackgrounds.size())
                                          ? static_cast<std::size_t>(nState)
                                          : 0;
                m_list.m_rowBackgrounds[n]->Draw(dc, row);
            } else {
                dc.FillSolidRect(row, 0xF02828);
                dc.FillSolidRect(CRect(row.left, row.bottom - 1, row.right, row.bottom), 0xFA0000);
            }
            for (int c = 0; c < m_list.GetColumnCount(); ++c) DrawCell(dc, r, c, GetCellRect(r, c));
        }
    }
    dc.RestoreDC(nSaved);
}

void CZTable::DrawCell(CDC& dc, int nRow, int nColumn, const CRect& cell) {
    const CZList::SColumn& col = m_list.Column(nColumn);
    const std::string& text = m_list.GetCellText(nRow, nColumn);
    auto drawImage = [&](const std::string& name, const CRect& rect) {
        if (m_fnImagePath) dc.DrawPicture(m_fnImagePath(name), rect, true, false);
    };
    switch (col.m_nCellKind) {
    case ZCellCheck:
    case ZCellButton: {
        // Just the text "0" in a check cell picks picture B; an empty check cell and every button
        // show picture A.
        const std::string& picture =
            col.m_nCellKind == ZCellCheck && text == "0" ? col.m_strPictureB : col.m_strPictureA;
        // Centres a 16 x 16 picture: a cell from 0 to 40 gives (0 + 40 - 16) / 2 = 12, so it spans
        // 12 to 28.
        const int cx = (cell.left + cell.right - 16) / 2, cy = (cell.top + cell.bottom - 16) / 2;
        drawImage(picture, CRect(cx, cy, cx + 16, cy + 16));
        break;
    }
    case ZCellImage: {
        static const std::pair<const char*, const char*> kImages[] = {{"puxvrh", "schedule"},
                                                                      {"reason_absence", "reason_absence"},
                                                                      {"subst_type", "type_subst"},
                                                                      {"teacher", "teacher"},
                                                                      {"subject", "subject"}};
        const CRect rect(cell.left, cell.bottom - 18, cell.right, cell.bottom - 2);
        for (const auto& [from, to] : kImages)
            if (text == from) {
                drawImage(to, rect);
                return;
            }
        // The linked set acts only as a switch here; the pictures come from m_fnImagePath under
        // fixed names. Other texts leave the cell empty.
        if (col.m_pBitmapValues) {
            if (text == "vyriesene")
                drawImage("ok", rect);
            else if (text == "kolizia")
                drawImage("no", rect);
            else if (text == "spojene")
                drawImage("add", rect);
        }
        break;
    }
    default: {
        dc.SetTextColor(m_list.GetCellColour(nRow, nColumn));
        // 4 centres and 5 aligns right; other values, including the 3 used without a look, align
        // left.
        const int nAlign = col.m_pLook ? col.m_pLook->m_nAlign : 3;
        CRect r = cell;
        unsigned format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
        if (nAlign == 4)
            format |= DT_CENTER;
        else if (nAlign == 5)
            format |= DT_RIGHT;
        else {
            r.left += 5;
            // A left-aligned text runs on over the empty text cells after it (the empty day's
            // message in the second column is longer than the column).
            for (int c = nColumn + 1; !text.empty() && c < m_list.GetColumnCount(); ++c) {
                const CZList::SColumn& next = m_list.Column(c);
                if (next.m_nCellKind == ZCellCheck || next.m_nCellKind == ZCellButton ||
                    next.m_nCellKind == ZCellImage || !m_list.GetCellText(nRow, c).empty())
                    break;
                // Two empty text columns of 40 and 60 after the cell widen the rectangle by 100.
                // Backgrounds are painted per row before the cells, so the empty cells drawn next
                // do not cover the text.
                r.right += next.m_nWidth;
            }
        }
        dc.DrawText(text, r, format);
        // Puts the text colour back to black so that this cell's colour does not carry over.
        dc.SetTextColor(0);
        break;
    }
    }
}
