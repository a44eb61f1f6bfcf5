/*
 * Runs and paints a report list with columns, rows, sorting, check boxes and selection on a dialog
 * control it attaches to. Rows hold texts, a data pointer and state bits. Painting takes its
 * rectangles from the row and column geometry helpers, and mouse input is mapped back through the
 * same heights and widths, so the two must change together. User input alters row state and
 * reports it through Notify, while SetItemState alters it silently. OnPaint settles the client
 * size, column widths and scroll position before it draws, and paging and tooltips later rely on
 * those results.
 */
#include "ui/CListCtrlEx.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <numeric>

#include "core/StringUtil.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CMHodina.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "model/CRokObject.h"
#include "platform/FileUtil.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"
#include "ui/SkinImage.h"

IMPLEMENT_DYNAMIC(CListCtrlEx, CObject)

namespace {

/// The UTF-8 text cut to at most n characters.
std::string CutText(const std::string& text, int n) { return Utf8Left(text, n); }

/// Byte offset of the start of the last character of a non-empty UTF-8 text.
std::size_t LastCharStart(const std::string& text) {
    // The text must not be empty, or size() - 1 wraps round. Bytes of the form 10xxxxxx continue a
    // character, so the loop steps back over them: for the two bytes C3 A9 it starts at A9 and
    // stops at C3, offset 0.
    std::size_t i = text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
    return i;
}

}  // namespace

// --- free functions --------------------------------------------------------------------------------

int FindListItemByData(const CListCtrlEx& list, const CObject* pData) {
    // Compares pointers, not contents, and the first match wins. The result is 0 both for a match
    // in the first row and for no match, so a caller that must tell them apart has to check the
    // row's data itself.
    for (int i = 0; i < list.GetItemCount(); ++i)
        if (list.GetItemData(i) == pData) return i;
    return 0;
}

// Returns the text unchanged when it fits with the margin, otherwise a shortened text with "..."
// behind it. With a width of 60, a margin of 12 and dots 9 wide, characters are dropped until the
// rest is at most 39 wide. One character is kept even if that is still too wide, so the result can
// exceed the width.
std::string FitTextToWidth(const CDC& dc, const std::string& text, int nWidth, int nMargin) {
    if (text.empty()) return text;
    if (dc.GetTextExtent(text).cx + nMargin <= nWidth) return text;
    const int nDots = dc.GetTextExtent("...").cx;
    std::string kept = text;
    // Cut one character at a time, keeping at least one.
    while (Utf8Length(kept) > 1 && dc.GetTextExtent(kept).cx + nDots + nMargin > nWidth)
        kept.erase(LastCharStart(kept));
    return kept + "...";
}

void DrawVolnoGrid(CDC& dc, const CRect& rect, const CObject* pRecord) {
    const auto* pRec = DynamicDowncast<CRokObject>(pRecord);
    // A null record, one of another type, one without an m_pVolno and an empty rectangle all draw
    // nothing, so callers need no checks of their own.
    if (!pRec || !pRec->m_pVolno || rect.IsRectEmpty()) return;
    pRec->m_pVolno->DrawMiniature(&dc, rect.left, rect.top, rect.right, rect.bottom, ResolveSkinImage("discont", 16));
}

// --- CListCtrlEx: control and columns --------------------------------------------------------------

CListCtrlEx::CListCtrlEx() { m_header.m_pList = this; }

CListCtrlEx::~CListCtrlEx() {
    // Takes the list out of the control only while it is still the control's owner-draw object, so
    // a later replacement is not undone. The control is read here, so it must still exist when the
    // list is destroyed.
    if (m_pControl && m_pControl->GetOwnerDraw() == this) m_pControl->SetOwnerDraw(nullptr);
}

bool CListCtrlEx::Attach(CDialog* pDialog, int nId) {
    if (!pDialog || !pDialog->SubclassDlgItem(nId, this)) return false;
    m_pDialog = pDialog;
    m_pControl = pDialog->GetDlgItem(nId);
    const CRect rc = m_pControl->GetClientRect();
    // An empty client rectangle is not taken over; the earlier size stays in use for paging and
    // widths until OnPaint brings the real one.
    if (!rc.IsRectEmpty()) m_clientRect = rc;
    return true;
}

int CListCtrlEx::GetDlgCtrlID() const { return m_pControl ? m_pControl->GetDlgCtrlID() : 0; }

void CListCtrlEx::Invalidate() {
    if (m_pControl) m_pControl->Invalidate();
}

int CListCtrlEx::InsertColumn(int nCol, const std::string& heading, int nFormat, int nWidth) {
    // A position outside the range is moved to the nearest end, so the returned index may differ
    // from the one asked for.
    nCol = std::clamp(nCol, 0, GetColumnCount());
    Column c;
    c.strHeading = heading;
    c.nFormat = nFormat & LVCFMT_JUSTIFYMASK;
    c.nWidth = std::max(0, nWidth);
    c.nHeaderFormat = static_cast<unsigned>(c.nFormat);
    m_columns.insert(m_columns.begin() + nCol, c);
    ++m_nTextsVersion;
    // Keeps the row texts under their columns. A row with two texts gets an empty one put in for a
    // new column 1, but is left alone for a new column 2, since GetItemText reads a missing text
    // as empty.
    for (Row& r : m_rows)
        if (static_cast<int>(r.texts.size()) > nCol) r.texts.insert(r.texts.begin() + nCol, std::string());
    return nCol;
}

bool CListCtrlEx::GetColumn(int nCol, int* pFormat, int* pWidth) const {
    if (nCol < 0 || nCol >= GetColumnCount()) return false;
    if (pFormat) *pFormat = m_columns[static_cast<std::size_t>(nCol)].nFormat;
    if (pWidth) *pWidth = m_columns[static_cast<std::size_t>(nCol)].nWidth;
    return true;
}

// Gives the fill column what the others leave of the client width: 300 pixels with 180 taken gives
// it 120, but never less than m_nFillMinWidth. An index out of range means there is no fill
// column. Unlike ShownColumnWidth, this overwrites the stored width.
void CListCtrlEx::FitFillColumn() {
    if (m_nFillColumn < 0 || m_nFillColumn >= GetColumnCount()) return;
    int nOthers = 0;
    for (int i = 0; i < GetColumnCount(); ++i)
        if (i != m_nFillColumn) nOthers += m_columns[static_cast<std::size_t>(i)].nWidth;
    m_columns[static_cast<std::size_t>(m_nFillColumn)].nWidth = std::max(m_nFillMinWidth, m_clientRect.Width() - nOthers);
}

bool CListCtrlEx::SetColumnWidth(int nCol, int nWidth) {
    if (nCol < 0 || nCol >= GetColumnCount()) return false;
    m_columns[static_cast<std::size_t>(nCol)].nWidth = std::max(0, nWidth);
    // Marks the width as chosen, by a caller or by dragging the heading, so WidenColumnsToHeadings
    // leaves it as it is. PlaceColumnWidth sets a width without this mark.
    m_columns[static_cast<std::size_t>(nCol)].bWidthSet = true;
    return true;
}

bool CListCtrlEx::IsColumnWidthSet(int nCol) const {
    return nCol >= 0 && nCol < GetColumnCount() && m_columns[static_cast<std::size_t>(nCol)].bWidthSet;
}

void CListCtrlEx::PlaceColumnWidth(int nCol, int nWidth) {
    if (nCol >= 0 && nCol < GetColumnCount()) m_columns[static_cast<std::size_t>(nCol)].nWidth = std::max(0, nWidth);
}

void CListCtrlEx::FitColumns(const CDC& dc) {
    WidenColumnsToHeadings(dc, [](int) { return false; });
}

// Widens columns that are too narrow for their heading and never narrows one. Columns with a
// chosen width, and those for which bSized returns true, are passed over. A heading 50 pixels wide
// needs 58, or 70 when the list sorts on a click.
void CListCtrlEx::WidenColumnsToHeadings(const CDC& dc, const std::function<bool(int)>& bSized) {
    if (!m_bHeadingsWhole) return;
    for (int c = 0; c < GetColumnCount(); ++c) {
        if (bSized(c) || IsColumnWidthSet(c)) continue;
        // The 8 pixels match the 4 pixels OnPaint leaves free on each side of a heading, so the
        // two values have to change together.
        const int nNeeded = dc.GetTextExtent(GetColumnHeading(c)).cx + 8 + (m_bSortOnClick ? 12 : 0);
        if (m_columns[static_cast<std::size_t>(c)].nWidth < nNeeded) PlaceColumnWidth(c, nNeeded);
    }
}

int CListCtrlEx::ColumnTextInset(int nCol) const { return nCol == 0 ? StateImageWidth() + m_nSmallImageCx : 0; }

void CListCtrlEx::SetColumnHeading(int nCol, const std::string& heading) {
    if (nCol < 0 || nCol >= GetColumnCount()) return;
    m_columns[static_cast<std::size_t>(nCol)].strHeading = heading;
    ++m_nTextsVersion;
}

std::string CListCtrlEx::GetColumnHeading(int nCol) const {
    return nCol >= 0 && nCol < GetColumnCount() ? m_columns[static_cast<std::size_t>(nCol)].strHeading
                                               : std::string();
}

unsigned CListCtrlEx::GetHeaderFormat(int nCol) const {
    return nCol >= 0 && nCol < GetColumnCount() ? m_columns[static_cast<std::size_t>(nCol)].nHeaderFormat : 0;
}

void CListCtrlEx::SetHeaderFormat(int nCol, unsigned nFormat) {
    if (nCol >= 0 && nCol < GetColumnCount()) m_columns[static_cast<std::size_t>(nCol)].nHeaderFormat = nFormat;
}

void CListCtrlEx::DeleteAllColumns() {
    m_columns.clear();
    ++m_nTextsVersion;
    // Drops the texts of the rows as well, including the first column's, but keeps the rows with
    // their data and state.
    for (Row& r : m_rows) r.texts.clear();
}

namespace {
/// Pixels the left and right arrows scroll the columns.
constexpr int kListKeyScrollStep = 20;
}  // namespace

// Gives the left edge in client coordinates, so it is negative for columns scrolled out to the
// left. Called with the column count it gives the right edge of the last column; adding m_nScrollX
// to that yields the total width, as the horizontal scrolling code does.
int CListCtrlEx::ColumnLeft(int nCol) const {
    int x = -m_nScrollX;
    for (int i = 0; i < nCol && i < GetColumnCount(); ++i) x += ShownColumnWidth(i);
    return x;
}

// The width used for drawing and hit tests, which can exceed the stored one. With
// m_bFillLastColumn the last column stretches to the client's edge: a client width of 400 with 250
// in the others shows a stored 100 as 150. The index is not checked, so callers must pass an
// existing column.
int CListCtrlEx::ShownColumnWidth(int nCol) const {
    const int nWidth = m_columns[static_cast<std::size_t>(nCol)].nWidth;
    if (!m_bFillLastColumn || nCol + 1 != GetColumnCount()) return nWidth;
    int nOthers = 0;
    for (int i = 0; i < nCol; ++i) nOthers += m_columns[static_cast<std::size_t>(i)].nWidth;
    return std::max(nWidth, m_clientRect.Width() - nOthers);
}

// --- rows ----------------------------------------------------------------------------------------------

int CListCtrlEx::InsertItem(int nItem, const std::string& text, int nImage) {
    nItem = std::clamp(nItem, 0, GetItemCount());
    Row r;
    r.texts.push_back(text);
    r.nImage = nImage;
    // State image 1 is the unticked box; state image 0 would draw no box at all. Rows inserted
    // while m_bCheckBoxes is off therefore start without one.
    if (m_bCheckBoxes) r.nState = INDEXTOSTATEIMAGEMASK(1);
    m_rows.insert(m_rows.begin() + nItem, std::move(r));
    // Keeps the anchor of Shift selections on the same row, which has moved down by one if the new
    // row went in at or above it.
    if (m_nAnchor >= nItem) ++m_nAnchor;
    ++m_nTextsVersion;
    return nItem;
}

bool CListCtrlEx::DeleteItem(int nItem) {
    if (nItem < 0 || nItem >= GetItemCount()) return false;
    m_rows.erase(m_rows.begin() + nItem);
    ++m_nTextsVersion;
    // The anchor follows its row: deleting the row itself clears it, and deleting one above moves
    // it up by one. A stale anchor would make the next Shift click select the wrong range.
    if (m_nAnchor == nItem) m_nAnchor = -1;
    else if (m_nAnchor > nItem) --m_nAnchor;
    return true;
}

void CListCtrlEx::DeleteAllItems() {
    m_rows.clear();
    m_nAnchor = -1;
    m_nTopIndex = 0;
    ++m_nTextsVersion;
}

bool CListCtrlEx::SetItemText(int nItem, int nSubItem, const std::string& text) {
    if (nItem < 0 || nItem >= GetItemCount() || nSubItem < 0) return false;
    auto& texts = m_rows[static_cast<std::size_t>(nItem)].texts;
    // Texts are stored only as far as they have been set, so writing column 4 of a row with one
    // text first adds empty ones up to it.
    if (static_cast<int>(texts.size()) <= nSubItem) texts.resize(static_cast<std::size_t>(nSubItem) + 1);
    // Counts real changes only, so writing the same text again leaves the version number as it
    // was. The comparison has to come before the assignment.
    if (texts[static_cast<std::size_t>(nSubItem)] != text) ++m_nTextsVersion;
    texts[static_cast<std::size_t>(nSubItem)] = text;
    return true;
}

std::string CListCtrlEx::GetItemText(int nItem, int nSubItem) const {
    if (nItem < 0 || nItem >= GetItemCount() || nSubItem < 0) return {};
    const auto& texts = m_rows[static_cast<std::size_t>(nItem)].texts;
    return nSubItem < static_cast<int>(texts.size()) ? texts[static_cast<std::size_t>(nSubItem)] : std::string();
}

bool CListCtrlEx::SetItemData(int nItem, CObject* pData) {
    if (nItem < 0 || nItem >= GetItemCount()) return false;
    m_rows[static_cast<std::size_t>(nItem)].pData = pData;
    return true;
}

CObject* CListCtrlEx::GetItemData(int nItem) const {
    return nItem >= 0 && nItem < GetItemCount() ? m_rows[static_cast<std::size_t>(nItem)].pData : nullptr;
}

// Gives null both for an empty row and for data that is not a CRokObject, which lets lists hold
// other kinds of object beside records.
CRokObject* CListCtrlEx::GetItemRecord(int nItem) const { return DynamicDowncast<CRokObject>(GetItemData(nItem)); }

int CListCtrlEx::GetItemImage(int nItem) const {
    return nItem >= 0 && nItem < GetItemCount() ? m_rows[static_cast<std::size_t>(nItem)].nImage : 0;
}

// Replaces only the bits in nMask and keeps the rest, so a selection change does not touch the
// focus or the check box. The index is not checked. A notification goes out only if bNotify is set
// and the state really changed, so selecting a selected row again is silent.
void CListCtrlEx::ChangeState(int nItem, unsigned nState, unsigned nMask, bool bNotify) {
    Row& r = m_rows[static_cast<std::size_t>(nItem)];
    const unsigned old = r.nState;
    r.nState = (old & ~nMask) | (nState & nMask);
    if (bNotify && old != r.nState) Notify(LVN_ITEMCHANGED, nItem, 0, old, r.nState);
}

bool CListCtrlEx::SetItemState(int nItem, unsigned nState, unsigned nMask) {
    // Index -1 addresses all rows at once, and succeeds on an empty list too.
    if (nItem == -1) {
        for (int i = 0; i < GetItemCount(); ++i) ChangeState(i, nState, nMask, false);
        return true;
    }
    if (nItem < 0 || nItem >= GetItemCount()) return false;
    // At most one row should have the focus, so setting it on one row first takes it from the
    // others. Clearing the focus does not need this step.
    if ((nMask & LVIS_FOCUSED) && (nState & LVIS_FOCUSED))
        for (Row& r : m_rows) r.nState &= ~LVIS_FOCUSED;
    ChangeState(nItem, nState, nMask, false);
    return true;
}

unsigned CListCtrlEx::GetItemState(int nItem, unsigned nMask) const {
    return nItem >= 0 && nItem < GetItemCount() ? m_rows[static_cast<std::size_t>(nItem)].nState & nMask : 0;
}

bool CListCtrlEx::SetCheck(int nItem, bool bCheck) {
    // The state image sits in the state bits from bit 12 upwards: 2 is ticked and stored as
    // 0x2000, 1 is unticked and stored as 0x1000. GetCheck shifts back by the same 12 bits.
    return SetItemState(nItem, INDEXTOSTATEIMAGEMASK(bCheck ? 2 : 1), LVIS_STATEIMAGEMASK);
}

bool CListCtrlEx::GetCheck(int nItem) const { return (GetItemState(nItem, LVIS_STATEIMAGEMASK) >> 12) == 2; }

std::vector<int> CListCtrlEx::GetSelectedItems() const {
    std::vector<int> out;
    for (int i = 0; i < GetItemCount(); ++i)
        if (m_rows[static_cast<std::size_t>(i)].nState & LVIS_SELECTED) out.push_back(i);
    return out;
}

// Replaces the whole selection without notifying the control. Indexes out of range are ignored,
// and the focus and the anchor stay where they were.
void CListCtrlEx::SelectItems(const std::vector<int>& items) {
    for (Row& r : m_rows) r.nState &= ~LVIS_SELECTED;
    for (int i : items)
        if (i >= 0 && i < GetItemCount()) m_rows[static_cast<std::size_t>(i)].nState |= LVIS_SELECTED;
    Invalidate();
}

int CListCtrlEx::GetFocusedItem() const {
    for (int i = 0; i < GetItemCount(); ++i)
        if (m_rows[static_cast<std::size_t>(i)].nState & LVIS_FOCUSED) return i;
    return -1;
}

void CListCtrlEx::SetSmallImageSize(int cx, int cy) {
    m_nSmallImageCx = std::max(0, cx);
    m_nSmallImageCy = std::max(0, cy);
    // The row height only grows here, so that the image fits; a smaller image set later does not
    // shrink the rows again.
    m_nRowHeight = std::max(m_nRowHeight, m_nSmallImageCy);
}

// --- geometry ------------------------------------------------------------------------------------------

int CListCtrlEx::GetItemHeight(int /*nItem*/) const { return m_nRowHeight; }

// The default draws nothing and returns false, which makes DrawItem paint the cell in the standard
// way. A result of true means the cell is finished and its text is skipped.
bool CListCtrlEx::DrawCell(CDC& /*dc*/, int /*nItem*/, int /*nCol*/, const CRect& /*rc*/, bool /*bHighlight*/) {
    return false;
}

bool CListCtrlEx::DrawColumnHeader(CDC& /*dc*/, int /*nCol*/, const CRect& /*rc*/) { return false; }

// Adds up row heights from the first visible row, as rows may differ in height; only one of the
// loops runs. With a header of 20, rows of 18 and top index 3, row 5 is at 56 and row 1 at -16,
// above the visible area.
int CListCtrlEx::RowTop(int nItem) const {
    int top = m_nHeaderHeight;
    for (int i = m_nTopIndex; i < nItem; ++i) top += GetItemHeight(i);
    for (int i = nItem; i < m_nTopIndex; ++i) top -= GetItemHeight(i);
    return top;
}

CRect CListCtrlEx::GetItemRect(int nItem, int nCode) const {
    const int top = RowTop(nItem);
    const int nHeight = GetItemHeight(nItem);
    // The icon and label both lie inside the first column. With a state image of 16, an image of
    // 20 and a column of 100, unscrolled, the icon spans 16 to 36 and the label 36 to 100. In a
    // column too narrow for them the label gets width 0, not a negative one.
    const int col0 = (GetColumnCount() > 0 ? ShownColumnWidth(0) : 0) - m_nScrollX;
    const int iconLeft = StateImageWidth() - m_nScrollX;
    const int iconRight = iconLeft + m_nSmallImageCx;
    switch (nCode) {
    case LVIR_ICON: return CRect(iconLeft, top, iconRight, top + nHeight);
    case LVIR_LABEL: return CRect(iconRight, top, std::max(iconRight, col0), top + nHeight);
    default: return CRect(-m_nScrollX, top, ColumnLeft(GetColumnCount()), top + nHeight);
    }
}

// Finds the first row from the top index whose lower edge lies below the point, then the column by
// its shown width. The header, the space below the last row and the space right of the last column
// all give -1. pSubItem is written only on a hit, so callers preset it.
int CListCtrlEx::HitTest(const CPoint& point, int* pSubItem) const {
    if (point.y < m_nHeaderHeight || point.x < 0) return -1;
    int nItem = m_nTopIndex;
    for (int top = m_nHeaderHeight; nItem < GetItemCount(); ++nItem) {
        top += GetItemHeight(nItem);
        if (point.y < top) break;
    }
    if (nItem < 0 || nItem >= GetItemCount()) return -1;
    int nCol = -1;
    int x = -m_nScrollX;
    for (int i = 0; i < GetColumnCount(); ++i) {
        const int w = ShownColumnWidth(i);
        if (point.x >= x && point.x < x + w) {
            nCol = i;
            break;
        }
        x += w;
    }
    if (nCol < 0) return -1;
    if (pSubItem) *pSubItem = nCol;
    return nItem;
}

// --- sorting ------------------------------------------------------------------------------------------

void CListCtrlEx::SortByColumn(int nColumn, bool bAddKey) {
    // A sort key holds the column and the direction in one number: the plain column for
    // increasing, the column plus kDecreasing for decreasing. Column numbers must therefore stay
    // below kDecreasing.
    if (nColumn < 0 || nColumn >= kDecreasing) return;
    // Sorting by the last key's column again flips its direction and keeps the keys before it.
    // With keys 1 and 3, choosing 3 leaves 1 in place and turns 3 into 3 + kDecreasing; choosing
    // it once more turns it back.
    if (!m_sortKeys.empty() && m_sortKeys.back() % kDecreasing == nColumn) {
        int& last = m_sortKeys.back();
        last = last >= kDecreasing ? nColumn : nColumn + kDecreasing;
        return;
    }
    if (bAddKey) {
        // A column that already serves as an earlier key is not added twice, since a second key on
        // it could never decide anything.
        for (int key : m_sortKeys)
            if (key % kDecreasing == nColumn) return;
        m_sortKeys.push_back(nColumn);
        return;
    }
    m_sortKeys.assign(1, nColumn);
}

// Goes through the keys in order, and the first one that finds a difference decides. A
// CompareNatural result of 2 counts as equal; 1 becomes -1 for an increasing key and 1 for a
// decreasing one. Rows equal under all keys give 0.
int CListCtrlEx::CompareItems(int nIndex1, int nIndex2, CListCtrlEx* pList) {
    if (!pList) return 0;
    for (int key : pList->m_sortKeys) {
        const int nCol = key % kDecreasing;
        const int r = CompareNatural(pList->GetItemText(nIndex1, nCol), pList->GetItemText(nIndex2, nCol));
        if (r == 2) continue;
        return key >= kDecreasing ? 2 - r : r - 2;
    }
    return 0;
}

void CListCtrlEx::SortItemsEx(const std::function<int(int, int)>& compare) {
    // Sorts a list of indexes first and moves the rows afterwards, because the compare function
    // reads rows by index and needs them to stay put meanwhile. The stable sort keeps equal rows
    // in their previous order.
    std::vector<int> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(a, b) < 0; });
    std::vector<Row> sorted;
    sorted.reserve(m_rows.size());
    for (int i : order) sorted.push_back(std::move(m_rows[static_cast<std::size_t>(i)]));
    m_rows = std::move(sorted);
    // The anchor is a row position, and after sorting that position may hold another row.
    m_nAnchor = -1;
}

void CListCtrlEx::SortRows() {
    SortItemsEx([this](int a, int b) { return CompareItems(a, b, this); });
}

COLORREF CListCtrlEx::GetRowBackground(int nItem) const {
    // A row's own colour wins while the colours are kept one per row.
    if (m_rowColours.size() == m_rows.size() && nItem >= 0 && nItem < static_cast<int>(m_rows.size()))
        return m_rowColours[static_cast<std::size_t>(nItem)];
    // Stripes go by position and not by record, so they still alternate after sorting. The size
    // test above ignores m_rowColours once its length no longer matches the rows.
    return nItem % 2 == 0 ? ListColours::kEvenRow : ListColours::kWindow;
}

COLORREF CListCtrlEx::GetRowTextColour(int /*nItem*/) const { return RGB(0, 0, 0); }

bool CListCtrlEx::OnColumnClick(int nSubItem, bool bCtrl) {
    // A list that does not sort by itself only passes the click on, with the column as subitem,
    // and the result false says nothing was sorted.
    if (!m_bSortOnClick) {
        Notify(LVN_COLUMNCLICK, -1, nSubItem);
        return false;
    }
    SortByColumn(nSubItem, bCtrl);
    SortRows();
    // Sent after the rows are in their new order, so a handler already sees the final positions.
    Notify(LVN_ENDSCROLL, -1, -1);
    Invalidate();
    return true;
}

// --- marks, pictures, focus ---------------------------------------------------------------------------

void CListCtrlEx::ResetItemMarks() {
    // Both mark lists get one entry per row, because DrawItem uses the marks only while both
    // lengths equal the row count. After rows are added or removed, the marks do not show until
    // this has run again.
    m_rowMarks1.assign(m_rows.size(), 0);
    m_rowMarks2.assign(m_rows.size(), 0);
    Invalidate();
}

// Sets the picture drawn in the icon area of the rows, not a background behind the list. An empty
// name turns these pictures off. It does not repaint.
void CListCtrlEx::SetBackgroundPicture(const std::string& file) { m_strIconPicture = file; }

void CListCtrlEx::OnSetFocus() {
    m_bHasFocus = true;
    // A click focuses the list in its dialog too, as it does on the screen.
    if (m_pControl) m_pControl->SetFocus();
    Invalidate();
}

bool CListCtrlEx::HasFocus() const {
    // When the control belongs to a dialog model, the model's focus id decides; the flag kept by
    // OnSetFocus and OnKillFocus counts only without one.
    if (m_pControl && m_pControl->GetModel()) return m_pControl->GetModel()->GetFocusId() == m_pControl->GetDlgCtrlID();
    return m_bHasFocus;
}

void CListCtrlEx::OnKillFocus() {
    m_bHasFocus = false;
    Invalidate();
}

// --- drawing --------------------------------------------------------------------------------------------

void CListCtrlEx::DrawCheckBox(CDC& dc, const CRect& at, bool bChecked) const {
    // The box is 12 pixels square, 2 in from the left and centred in height: in a row 20 high it
    // covers 4 to 16. The tick's points are relative to this box.
    const CRect box(at.left + 2, at.top + (at.Height() - 12) / 2, at.left + 14, at.top + (at.Height() - 12) / 2 + 12);
    CPen pen(PS_SOLID, 1, RGB(80, 80, 80));
    CBrush brush(RGB(255, 255, 255));
    CPen tick(PS_SOLID, 2, RGB(0, 0, 0));
    const CPen* pOldPen = dc.SelectObject(&pen);
    const CBrush* pOldBrush = dc.SelectObject(&brush);
    dc.Rectangle(box);
    if (bChecked) {
        dc.SelectObject(&tick);
        dc.MoveTo(box.left + 2, box.top + 6);
        dc.LineTo(box.left + 5, box.top + 9);
        dc.LineTo(box.left + 10, box.top + 3);
    }
    // The pen and brush are local objects, so the old ones must be selected again before they go
    // out of scope.
    dc.SelectObject(pOldPen);
    dc.SelectObject(pOldBrush);
}

std::string CListCtrlEx::IconPathFor(const CRokObject* pRecord) const {
    if (const auto* pPredmet = DynamicDowncast<CPredmet>(pRecord)) {
        // A subject shows its own picture, else the skin's subject picture. The list's
        // icon picture stays as it was for the rows after it.
        if (!pPredmet->m_strPictureName.empty()) return pPredmet->m_strPictureName;
        return ResolveSkinImage("subject", 16);
    }
    return m_strIconPicture;
}

void CListCtrlEx::DrawIconArea(CDC& dc, int nItem, const CRect& rcIcon, COLORREF crRow, COLORREF /*crBack*/) const {
    const Row& row = m_rows[static_cast<std::size_t>(nItem)];
    const CRect rcRow = GetItemRect(nItem, LVIR_BOUNDS);
    const unsigned nStateImage = (row.nState & LVIS_STATEIMAGEMASK) >> 12;
    // The check box comes before the returns below, so a list without small images still shows it.
    if (nStateImage && m_bCheckBoxes)
        DrawCheckBox(dc, CRect(rcRow.left, rcRow.top, rcRow.left + 16, rcRow.bottom), nStateImage == 2);
    if (m_nSmallImageCx <= 0 || rcRow.Width() <= 1) return;

    CRokObject* pRecord = GetItemRecord(nItem);
    if (pRecord && (m_bColorBoxes || DynamicDowncast<CUcitel>(pRecord))) {
        CPen pen(PS_SOLID, 1, crRow);
        CBrush brush(pRecord->GetColor());
        const CPen* pOldPen = dc.SelectObject(&pen);
        const CBrush* pOldBrush = dc.SelectObject(&brush);
        // The colour box starts 17 pixels in, just right of the 16 pixels the picture takes, so
        // both can be seen in one row.
        dc.Rectangle(rcIcon.left + 17, rcIcon.top + 1, rcIcon.left + 34, rcIcon.top + 19);
        dc.SelectObject(pOldPen);
        dc.SelectObject(pOldBrush);
    }
    if (m_strIconPicture.empty()) return;  // image-list images: the back-end has none to draw
    const int mid = rcIcon.top + rcIcon.Height() / 2;
    const CRect rcPic(rcIcon.left, mid - 8, rcIcon.left + 16, mid + 8);
    // In this mode the picture marks the rows whose data pointer also occurs in m_pPartnerList;
    // other rows get none. The partner list is searched for each row drawn, so the cost grows with
    // its length.
    if (m_bPartnerMarks) {
        if (!m_pPartnerList || !row.pData) return;
        bool bInPartner = false;
        for (int i = 0; i < m_pPartnerList->GetItemCount() && !bInPartner; ++i)
            bInPartner = m_pPartnerList->GetItemData(i) == row.pData;
        if (!bInPartner) return;
        // A bare name is looked up in the list icons of the skins; a full path is taken as it is.
        std::string path = m_strIconPicture;
        const std::filesystem::path folder = GetProgramDataFolder() / "skins" / "listicons";
        if (std::filesystem::path(path).is_relative()) {
            // A relative name that leads out of the list icon folder, for example through "..",
            // draws nothing.
            if (!IsPathInside(folder, folder / path)) return;
            path = (folder / path).string();
        }
        DrawPictureFileInto(dc, path, rcPic, true, false);
        return;
    }
    DrawPictureFileInto(dc, IconPathFor(pRecord), rcPic, true, false);
}

void CListCtrlEx::DrawCard(CDC& dc, CRokObject* pRecord, CRect rc, bool bHighlight, COLORREF crRow) const {
    dc.FillSolidRect(rc, bHighlight ? ListColours::kHighlight : crRow);
    const int w = rc.Width() - 5;
    const int h = rc.Height() - 4;
    rc = CRect(rc.left + 2, rc.top + 2, rc.left + 2 + w, rc.top + 2 + h);
    auto* pHodina = DynamicDowncast<CHodina>(pRecord);
    if (!pHodina || !pHodina->m_pRok || w <= 0 || h <= 0) return;
    CKarta* pKarta = nullptr;
    // Takes the first card that belongs to this CHodina; without a card only the background filled
    // above remains.
    for (CKarta* k : pHodina->m_pRok->m_lstKarty)
        if (k->m_pHodina == pHodina) {
            pKarta = k;
            break;
        }
    if (!pKarta) return;
    // A card covering a single period is drawn at half width, so longer ones stand out.
    const int width = pHodina->GetPeriodsPerCard() > 1 ? w : w / 2;
    int n = 1;
    int band = 0;
    if (const CTrieda* pTrieda = pHodina->GetMainTrieda()) {
        for (CObject* p : pHodina->m_lstSkupiny) {
            // The cast is unchecked, so m_lstSkupiny may hold nothing but CSkupina objects. The
            // first one belonging to the main CTrieda fixes the number of bands and the band used.
            const auto* pSkupina = static_cast<const CSkupina*>(p);
            if (pSkupina->m_pTrieda != pTrieda) continue;
            n = pTrieda->CountSkupinaInDelenie(pSkupina->m_nDelenie);
            band = pSkupina->m_nIndex;
            break;
        }
    }
    // A count outside 1 to 10 falls back to one band over the full height. The clamp then keeps
    // the band inside the card: with a height of 40, two bands and band 1, the card covers the
    // lower 20 pixels.
    if (n < 1 || n > 10) n = 1, band = 0;
    band = std::clamp(band, 0, n - 1);
    const int bandHeight = h / n;
    const CRect rcCard(rc.left, rc.top + band * bandHeight, rc.left + width, rc.top + (band + 1) * bandHeight);
    CMHodina desc;
    desc.SetContextObject(pHodina);
    desc.AddKarta(pKarta);
    desc.Draw(dc, rcCard, CardViewStyle(), false, false, false, false, true);
}

bool CListCtrlEx::DrawPattern(CDC& dc, const CRect& rc, const CObject* pEntry) const {
    const auto* pObdobie = DynamicDowncast<CObdobie>(pEntry);
    // False means nothing was drawn, either for a missing entry or for one of type ObdobieAll;
    // DrawColumn tells these two apart.
    if (!pObdobie || pObdobie->m_nTyp == ObdobieAll) return false;
    const int nCount = pObdobie->GetYearCount();
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush brush(RGB(255, 255, 255));
    const CPen* pOldPen = dc.SelectObject(&pen);
    const CBrush* pOldBrush = dc.SelectObject(&brush);
    for (int i = 0; i < nCount; ++i) {
        // The boxes are 14 pixels wide and adjoin: the first runs from 4 to 18 and the second from
        // 18 to 32. A black filling marks an index the entry contains.
        const CRect box(rc.left + 4 + 14 * i, rc.top + 2, rc.left + 18 + 14 * i, rc.top + 16);
        dc.Rectangle(box);
        dc.FillSolidRect(CRect(box.left + 2, box.top + 2, box.right - 1, box.bottom - 1),
                         pObdobie->ContainsIndex(i) ? RGB(0, 0, 0) : RGB(255, 255, 255));
    }
    dc.SelectObject(pOldPen);
    dc.SelectObject(pOldBrush);
    return true;
}

void CListCtrlEx::DrawColumn(CDC& dc, int nItem, int nCol, const CRect& rc, bool bHighlight, CRokObject* pRecord) {
    bool bSkipText = false;
    if (pRecord) {
        auto* pHodina = DynamicDowncast<CHodina>(pRecord);
        auto* pUcebna = DynamicDowncast<CUcebna>(pRecord);
        if (nCol == m_nTimeOffColumn)
            DrawVolnoGrid(dc, CRect(rc.left + 2, rc.top + 2, rc.right - 2, rc.bottom - 2), pRecord);
        if (nCol == m_nIconColumn && pUcebna) {
            // Marks of 11 by 12 pixels, then the classes that use the room as a classroom.
            int x = rc.left;
            // The text is fetched once and used twice: if it is not empty it brings the first
            // mark, and it is written after the marks. Each mark moves x on by 12, so absent marks
            // leave no gap.
            const std::string classes = pUcebna->GetTriedaWithUcebnaText();
            auto mark = [&](COLORREF fill, COLORREF line) {
                const CRect box(x + 4, rc.top + 4, x + 15, rc.top + 16);
                dc.FillSolidRect(box, fill);
                CPen pen(PS_SOLID, 1, line);
                const CPen* pOld = dc.SelectObject(&pen);
                dc.MoveTo(box.left + 2, box.top + box.Height() / 2);
                dc.LineTo(box.right - 2, box.top + box.Height() / 2);
                dc.SelectObject(pOld);
                x += 12;
            };
            if (!classes.empty()) mark(RGB(150, 90, 40), RGB(255, 255, 255));     // house
            if (pUcebna->IsShared()) mark(RGB(220, 30, 30), RGB(255, 255, 255));  // no entry
            if (pUcebna->m_bNeedsSupervision) mark(RGB(40, 170, 60), RGB(255, 255, 255));  // triangle
            if (!classes.empty()) {
                dc.SetTextColor(bHighlight ? m_crHighlightText : GetRowTextColour(nItem));
                CRect rcText(x + 5, rc.top, rc.right - 6, rc.bottom);
                dc.DrawText(FitTextToWidth(dc, classes, rcText.Width(), 0), rcText,
                            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
            }
            // The cell is complete here, so a text stored for this column is not drawn over the
            // marks.
            return;
        }
        // With no time-off column chosen, column 3 takes that part for these three record types.
        // The method goes on afterwards, so a text stored in the cell is drawn on top of the grid.
        if (m_nTimeOffColumn == -1 && nCol == 3 &&
            (pUcebna || DynamicDowncast<CTrieda>(pRecord) || DynamicDowncast<CPredmet>(pRecord)))
            DrawVolnoGrid(dc, rc, pRecord);
        if (pHodina && (nCol == m_nWeeksColumn || nCol == m_nTermsColumn)) {
            const CObdobie* pEntry = nCol == m_nWeeksColumn ? static_cast<const CObdobie*>(pHodina->m_pTyzdenDef)
                                                            : static_cast<const CObdobie*>(pHodina->m_pTermDef);
            // The text is held back only for ObdobieAll, which leaves the cell empty. A missing
            // entry still shows the cell's text, and so does a cell whose pattern was drawn.
            if (!DrawPattern(dc, rc, pEntry)) bSkipText = pEntry && pEntry->m_nTyp == ObdobieAll;
        }
    }
    if (bSkipText) return;
    if (nCol == m_nPictureNameColumn || nCol == m_nPictureNameColumn2 || nCol == m_nPictureNameColumn3) {
        // A picture's name is never shown as text: the picture, or nothing.
        const std::string name = GetItemText(nItem, nCol);
        // The picture fills the row height less 2 pixels, within 8 to 16: a row of 20 gives 16 and
        // a row of 12 gives 10.
        const int nSize = std::max(8, std::min(16, rc.Height() - 2));
        if (!name.empty())
            DrawPictureFileInto(dc, ResolveSkinImage(name, 16),
                                CRect(rc.left + 2, rc.top + (rc.Height() - nSize) / 2, rc.left + 2 + nSize,
                                      rc.top + (rc.Height() - nSize) / 2 + nSize),
                                true, false);
        return;
    }
    const std::string text = CutText(GetItemText(nItem, nCol), kMaxItemText);
    if (text.empty()) return;
    dc.SetTextColor(bHighlight ? m_crHighlightText : GetRowTextColour(nItem));
    const std::string shown = FitTextToWidth(dc, text, rc.Width(), 12);
    unsigned align = DT_LEFT;
    // Only a text that fits whole follows the column's alignment. A shortened one stays on the
    // left, so that its beginning remains in view. The margin of 12 above is the 6 pixels left
    // free on each side.
    if (shown == text) {
        const int fmt = m_columns[static_cast<std::size_t>(nCol)].nFormat;
        if (fmt == LVCFMT_RIGHT) align = DT_RIGHT;
        else if (fmt == LVCFMT_CENTER) align = DT_CENTER;
    }
    const CRect rcText(rc.left + 6, rc.top, rc.right - 6, rc.bottom);
    dc.DrawText(shown, rcText, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP);
}

void CListCtrlEx::DrawItem(CDrawItemStruct& dis) {
    const int nItem = dis.m_nItemId;
    if (!dis.m_pDC || nItem < 0 || nItem >= GetItemCount()) return;
    CDC& dc = *dis.m_pDC;
    // Colours, background mode and pens change below, so the context is saved here and restored at
    // the end; otherwise one row's settings would carry over to the next.
    const int nSaved = dc.SaveDC();
    const COLORREF crRow = GetRowBackground(nItem);
    const Row& row = m_rows[static_cast<std::size_t>(nItem)];
    const unsigned state = row.nState;
    // A selected row is highlighted only while the list has the focus, unless m_bShowSelAlways is
    // set. A drop target is highlighted in either case.
    const bool bHighlight =
        ((HasFocus() || m_bShowSelAlways) && (state & LVIS_SELECTED)) || (state & LVIS_DROPHILITED);

    CRect rcBounds = GetItemRect(nItem, LVIR_BOUNDS);
    const CRect rcLabel = GetItemRect(nItem, LVIR_LABEL);
    const CRect rcIcon = GetItemRect(nItem, LVIR_ICON);
    // The row's fill starts at the label, and the icon area is filled separately, so the check box
    // strip left of the icon keeps the window colour from OnPaint.
    rcBounds.left = rcLabel.left;

    COLORREF crBack = crRow;
    if (bHighlight) {
        dc.SetTextColor(m_crHighlightText);
        dc.SetBkColor(m_crHighlight);
        crBack = m_crHighlight;
    } else if (m_rowMarks1.size() == m_rows.size() && m_rowMarks2.size() == m_rows.size()) {
        // The highlight comes before both marks, and the first mark before the second when a row
        // has both.
        if (m_rowMarks1[static_cast<std::size_t>(nItem)] == 1) crBack = m_crMark1;
        else if (m_rowMarks2[static_cast<std::size_t>(nItem)] == 1) crBack = m_crMark2;
    }
    dc.FillSolidRect(rcBounds, crBack);
    if (!rcIcon.IsRectEmpty()) dc.FillSolidRect(rcIcon, crBack);

    CRokObject* pRecord = GetItemRecord(nItem);
    if (m_bCardMode) DrawCard(dc, pRecord, rcIcon, bHighlight, crRow);
    else DrawIconArea(dc, nItem, rcIcon, crRow, crBack);

    // First column: its text, or the picture it names.
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(bHighlight ? m_crHighlightText : GetRowTextColour(nItem));
    const std::string text = CutText(row.texts.empty() ? std::string() : row.texts[0], kMaxItemText);
    // DrawCell gets the first chance to paint the cell. The background mode is set again
    // afterwards because it may have changed it, and the columns that follow expect transparent
    // text.
    if (GetColumnCount() > 0 && DrawCell(dc, nItem, 0, rcLabel, bHighlight)) {
        dc.SetBkMode(TRANSPARENT);
    } else if (m_nPictureNameColumn == 0) {
        DrawColumn(dc, nItem, 0, rcLabel, bHighlight, pRecord);
    } else {
        const std::string shown = FitTextToWidth(dc, text, rcLabel.Width(), 4);
        const CRect rcText(rcLabel.left + 2, rcLabel.top, rcLabel.right - 2, rcLabel.bottom);
        if (!shown.empty()) dc.DrawText(shown, rcText, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP);
    }

    // Further columns.
    int x = rcLabel.right;
    for (int nCol = 1; nCol < GetColumnCount(); ++nCol) {
        const int w = ShownColumnWidth(nCol);
        const CRect rc(x, rcBounds.top, x + w, rcBounds.bottom);
        x += w;
        if (!DrawCell(dc, nItem, nCol, rc, bHighlight)) DrawColumn(dc, nItem, nCol, rc, bHighlight, pRecord);
    }
    // Drawn last so that the line lies over the texts. By now x is the right edge of the last
    // column, so the line runs from the first label across all the columns.
    if (m_rowStruckOut.size() == m_rows.size() && m_rowStruckOut[static_cast<std::size_t>(nItem)] == 1) {
        CPen pen(PS_SOLID, 1, bHighlight ? ListColours::kHighlightText : RGB(0, 0, 0));
        const CPen* pOld = dc.SelectObject(&pen);
        const int y = rcBounds.top + rcBounds.Height() / 2;
        dc.MoveTo(rcLabel.left, y);
        dc.LineTo(x, y);
        dc.SelectObject(pOld);
    }
    dc.RestoreDC(nSaved);
}

void CListCtrlEx::OnPaint(CDC& dc, const CRect& client) {
    // The size has to be stored first, because the fill column, the last column's width and the
    // scroll limit are all worked out from it.
    m_clientRect = client;
    // Headings are widened before the fill column takes the remaining space; in the reverse order
    // it would be measured against outdated widths and the columns could run past the edge.
    FitColumns(dc);
    FitFillColumn();
    dc.FillSolidRect(client, ListColours::kWindow);
    OnHScroll(m_nScrollX);  // a wider control or narrower columns need less scrolling
    int x = -m_nScrollX;
    for (int i = 0; i < GetColumnCount(); ++i) {
        const int w = ShownColumnWidth(i);
        const CRect rc(x, 0, x + w, m_nHeaderHeight);
        // Three ways to paint a heading, tried in order: the column's own drawing, the header
        // object for HDF_OWNERDRAW columns, and the plain caption on a button-coloured ground.
        if (DrawColumnHeader(dc, i, rc)) {
            // painted by the column itself
        } else if (m_columns[static_cast<std::size_t>(i)].nHeaderFormat & HDF_OWNERDRAW) {
            m_header.DrawItem(dc, i, rc, false);
        } else {
            dc.FillSolidRect(rc, ListColours::kButtonFace);
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(RGB(0, 0, 0));
            dc.DrawText(m_columns[static_cast<std::size_t>(i)].strHeading, CRect(rc.left + 4, rc.top, rc.right - 4, rc.bottom),
                        DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        }
        x += w;
    }
    int nTop = m_nHeaderHeight;
    // Starts at the top index and goes on while a row's upper edge is inside the client area, so a
    // partly visible last row is still painted. Rows further down cost nothing.
    for (int i = m_nTopIndex; i < GetItemCount() && nTop < client.Height(); nTop += GetItemHeight(i), ++i) {
        CDrawItemStruct dis;
        dis.m_nCtlId = GetDlgCtrlID();
        dis.m_nItemId = i;
        dis.m_pDC = &dc;
        dis.m_rcItem = GetItemRect(i, LVIR_BOUNDS);
        dis.m_nItemState = (GetItemState(i, LVIS_SELECTED) ? ODS_SELECTED : 0u) |
                           (GetItemState(i, LVIS_FOCUSED) ? ODS_FOCUS : 0u);
        DrawItem(dis);
    }
    // The cells whose texts did not fit (4 pixels in at each side): their tooltips.
    m_cutCells.clear();
    nTop = m_nHeaderHeight;
    for (int i = m_nTopIndex; i < GetItemCount() && nTop < client.Height() && !m_toolTipColumns.empty();
         nTop += GetItemHeight(i), ++i)
        for (const int nCol : m_toolTipColumns)
            if (nCol >= 0 && nCol < GetColumnCount())
                if (const std::string text = GetItemText(i, nCol);
                    !text.empty() && dc.GetTextExtent(text).cx + 8 > ShownColumnWidth(nCol))
                    m_cutCells.emplace_back(i, nCol);
    if (GetItemCount() == 0 && !m_strEmptyText.empty()) {
        // An empty list says so, centred below the header and 5 pixels inside, wrapped.
        const CRect rc(client.left + 5, client.top + m_nHeaderHeight + 5, client.right - 5, client.bottom - 5);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(0, 0, 0));
        dc.DrawText(m_strEmptyText, rc, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    }
}

// --- user input --------------------------------------------------------------------------------------------

void CListCtrlEx::Notify(int nCode, int nItem, int nSubItem, unsigned nOld, unsigned nNew) {
    // Row or subitem -1 means that the event concerns no row or no column.
    m_nNotifyItem = nItem;
    m_nNotifySubItem = nSubItem;
    m_nNotifyOldState = nOld;
    m_nNotifyNewState = nNew;
    if (m_pControl) m_pControl->Notify(nCode);
}

void CListCtrlEx::SetSelection(int nItem, unsigned nMods) {
    // Shift selects the range from the anchor and leaves the anchor in place, so another Shift
    // click spans anew from the same row: with anchor 2, row 5 selects 2 to 5 and then row 1
    // selects 1 to 2. Without an anchor, Shift acts like Ctrl or a plain click.
    if (nMods & MK_SHIFT && m_nAnchor >= 0) {
        const int lo = std::min(m_nAnchor, nItem);
        const int hi = std::max(m_nAnchor, nItem);
        for (int i = 0; i < GetItemCount(); ++i)
            ChangeState(i, i >= lo && i <= hi ? LVIS_SELECTED : 0, LVIS_SELECTED, true);
    } else if (nMods & MK_CONTROL) {
        ChangeState(nItem, GetItemState(nItem, LVIS_SELECTED) ^ LVIS_SELECTED, LVIS_SELECTED, true);
        m_nAnchor = nItem;
    } else {
        // The other rows are cleared before the new one is selected, so handlers told of the
        // changes never see two rows selected on the way. nItem must be a valid row here, as
        // ChangeState does not check it.
        for (int i = 0; i < GetItemCount(); ++i)
            if (i != nItem) ChangeState(i, 0, LVIS_SELECTED, true);
        ChangeState(nItem, LVIS_SELECTED, LVIS_SELECTED, true);
        m_nAnchor = nItem;
    }
    // The focus moves to the clicked row in all three cases, without a notification of its own.
    for (Row& r : m_rows) r.nState &= ~LVIS_FOCUSED;
    if (nItem >= 0) m_rows[static_cast<std::size_t>(nItem)].nState |= LVIS_FOCUSED;
}

int CListCtrlEx::RowsFittingFrom(int nFirst) const {
    // Rows past the last count as rows of the list's row height, so a short list's page is
    // what a full one would show.
    const int nRoom = m_clientRect.Height() - m_nHeaderHeight;
    const int nCount = GetItemCount();
    int nRows = 0;
    // Counts whole rows only: a client height of 120 with a header of 20 leaves 100, which holds
    // five rows of 18, as the sixth would need 108. Heights below 1 count as 1, and the limit on
    // nRows ends the loop in any case.
    for (int i = std::max(0, nFirst), nUsed = 0; nRows < 100000; ++i, ++nRows) {
        nUsed += std::max(1, i < nCount ? GetItemHeight(i) : m_nRowHeight);
        if (nUsed > nRoom) break;
    }
    // At least one row, so that paging moves on even in a control too low for a whole row.
    return std::max(1, nRows);
}

int CListCtrlEx::FirstRowEndingAt(int nLast) const {
    // As many rows as fit, ending with the row nLast (the row itself even when it is higher).
    const int nRoom = m_clientRect.Height() - m_nHeaderHeight;
    // Walks upwards from nLast: with 100 pixels of room and rows of 18, row 9 as the last gives
    // row 5 as the first. The second part of the break condition lets nLast itself through,
    // however high it is.
    int nFirst = nLast + 1;
    for (int nUsed = 0; nFirst > 0;) {
        const int nHeight = std::max(1, GetItemHeight(nFirst - 1));
        if (nUsed + nHeight > nRoom && nFirst <= nLast) break;
        nUsed += nHeight;
        --nFirst;
    }
    return nFirst;
}

int CListCtrlEx::GetCountPerPage() const { return RowsFittingFrom(m_nTopIndex); }

void CListCtrlEx::EnsureVisible(int nItem) {
    if (nItem < 0 || nItem >= GetItemCount()) return;
    // Scrolls as little as needed: a row above the view becomes the first one, a row below it the
    // last one, and a visible row changes nothing. It does not repaint; OnKey does that
    // afterwards.
    if (nItem < m_nTopIndex) m_nTopIndex = nItem;
    else if (nItem >= m_nTopIndex + GetCountPerPage()) m_nTopIndex = FirstRowEndingAt(nItem);
}

bool CListCtrlEx::GetVScrollInfo(CScrollInfo& info) const {
    info.m_nMin = 0;
    info.m_nMax = std::max(0, GetItemCount() - 1);
    // The page ends the bar where the last rows just fit (rows of their own heights).
    const int nLastTop = GetItemCount() > 0 ? FirstRowEndingAt(GetItemCount() - 1) : 0;
    // A scroll bar's highest position is the maximum less the page plus 1. With 20 rows of which
    // the last five fit, the page is 5 and the highest position 19 - 5 + 1 = 15, the same limit
    // OnVScroll clamps to.
    info.m_nPage = nLastTop > 0 ? GetItemCount() - nLastTop : GetCountPerPage();
    info.m_nPos = m_nTopIndex;
    return true;
}

void CListCtrlEx::OnVScroll(int nPos) {
    const int nLastTop = GetItemCount() > 0 ? FirstRowEndingAt(GetItemCount() - 1) : 0;
    m_nTopIndex = std::clamp(nPos, 0, nLastTop);
    Invalidate();
}

bool CListCtrlEx::GetHScrollInfo(CScrollInfo& info) const {
    const int nTotal = ColumnLeft(GetColumnCount()) + m_nScrollX;
    // False means the columns fit and no horizontal bar is needed.
    if (nTotal <= m_clientRect.Width()) return false;
    info.m_nMin = 0;
    info.m_nMax = nTotal - 1;
    info.m_nPage = std::max(1, m_clientRect.Width());
    info.m_nPos = m_nScrollX;
    return true;
}

void CListCtrlEx::OnHScroll(int nPos) {
    const int nTotal = ColumnLeft(GetColumnCount()) + m_nScrollX;
    const int nScroll = std::clamp(nPos, 0, std::max(0, nTotal - m_clientRect.Width()));
    // Stops here when nothing changes. OnPaint calls this method on each paint, and repainting
    // without this test would ask for the next paint without end.
    if (nScroll == m_nScrollX) return;
    m_nScrollX = nScroll;
    Invalidate();
}

std::string CListCtrlEx::GetToolTipText(const CPoint& point) const {
    if (point.y >= m_nHeaderHeight) {
        int nCol = -1;
        const int nItem = HitTest(point, &nCol);
        // Only cells that OnPaint found too narrow for their text have a tooltip. The list of them
        // dates from the last paint and covers just the columns in m_toolTipColumns.
        if (nItem < 0 || std::find(m_cutCells.begin(), m_cutCells.end(), std::pair(nItem, nCol)) == m_cutCells.end())
            return {};
        return GetItemText(nItem, nCol);
    }
    if (point.y < 0) return {};
    CHeaderToolInfo info;
    return m_header.OnToolHitTest(point, &info) >= 0 ? info.m_strText : std::string();
}

bool CListCtrlEx::OnMouse(const CControlMouseEvent& event) {
    const CPoint pt = event.m_point;
    // A heading's right edge drags the column's width.
    if (m_nResizeColumn >= 0) {
        if (event.m_kind == EMouseEvent::MouseMove && (event.m_nFlags & MK_LBUTTON)) {
            // The grab value is the pointer's position less the width at the press, so the edge
            // does not jump. For a column from 100 to 180 pressed at 182 it is 102, and moving to
            // 202 gives a width of 100. Below 8 pixels the column could hardly be caught again.
            SetColumnWidth(m_nResizeColumn, std::max(8, pt.x - m_nResizeGrab));
            Invalidate();
            return true;
        }
        // A move without the button held also ends the drag, in case the release never reached the
        // list.
        if (event.m_kind == EMouseEvent::LButtonUp || event.m_kind == EMouseEvent::MouseMove) {
            m_nResizeColumn = -1;
            return true;
        }
    }
    if (event.m_kind == EMouseEvent::LButtonDown && pt.y >= 0 && pt.y < m_nHeaderHeight)
        for (int c = 0; c < GetColumnCount(); ++c) {
            const int nRight = ColumnLeft(c) + ShownColumnWidth(c);
            // The edges are tested before the heading click below, so a press within 3 pixels of
            // one starts a drag and does not sort.
            if (std::abs(pt.x - nRight) <= 3) {
                m_nResizeColumn = c;
                m_nResizeGrab = pt.x - ShownColumnWidth(c);
                return true;
            }
        }
    if (event.m_kind == EMouseEvent::LButtonDown && pt.y >= 0 && pt.y < m_nHeaderHeight) {
        CHeaderToolInfo info;
        const int nCol = m_header.OnToolHitTest(pt, &info);
        if (nCol >= 0) OnColumnClick(nCol, (event.m_nFlags & MK_CONTROL) != 0);
        return true;
    }
    if (event.m_kind == EMouseEvent::RButtonDown && pt.y >= 0 && pt.y < m_nHeaderHeight) {
        // A right click on a heading: no row, the heading's column.
        CHeaderToolInfo info;
        // The horizontal scroll offset is added, so the stored point is measured from the left
        // edge of the first column and not from that of the control.
        m_ptNotify = CPoint(pt.x + m_nScrollX, pt.y);
        Notify(NM_RCLICK, -1, m_header.OnToolHitTest(pt, &info));
        return true;
    }
    int nSub = -1;
    const int nItem = HitTest(pt, &nSub);
    switch (event.m_kind) {
    case EMouseEvent::LButtonDown:
        // The focus comes first, as it decides whether the selection made below is drawn
        // highlighted.
        if (!HasFocus()) OnSetFocus();
        if (nItem < 0) {
            // A click beside the rows clears the selection, but not with Ctrl or Shift held, so a
            // near miss does not lose a selection of several rows.
            if (!(event.m_nFlags & (MK_CONTROL | MK_SHIFT)))
                for (int i = 0; i < GetItemCount(); ++i) ChangeState(i, 0, LVIS_SELECTED, true);
            Notify(NM_LIST_SELCHANGED, -1, -1);
            Notify(NM_CLICK, -1, -1);
            Invalidate();
            return true;
        }
        // A click on the check box changes the tick alone; the selection, focus and anchor stay,
        // and NM_LIST_SELCHANGED is not sent. NM_CLICK follows in both cases.
        if (m_bCheckBoxes && pt.x < StateImageWidth()) {
            const bool bCheck = !GetCheck(nItem);
            ChangeState(nItem, INDEXTOSTATEIMAGEMASK(bCheck ? 2 : 1), LVIS_STATEIMAGEMASK, true);
        } else {
            SetSelection(nItem, event.m_nFlags);
            Notify(NM_LIST_SELCHANGED, nItem, nSub);
        }
        Notify(NM_CLICK, nItem, nSub);
        Invalidate();
        return true;
    case EMouseEvent::LButtonDblClk:
        // Sent outside the rows too, with row -1, so handlers have to check the row.
        Notify(NM_DBLCLK, nItem, nSub);
        return true;
    case EMouseEvent::RButtonDown:
        m_ptNotify = CPoint(pt.x + m_nScrollX, pt.y);
        Notify(NM_RCLICK, nItem, nSub);
        return true;
    case EMouseEvent::MouseWheel:
        // One wheel notch has a delta of 120, which makes three rows; a positive delta scrolls up.
        // OnVScroll keeps the result in range.
        OnVScroll(m_nTopIndex - event.m_nWheelDelta / 40);
        return true;
    default: return false;
    }
}

bool CListCtrlEx::OnKey(const CControlKeyEvent& event) {
    if (event.m_kind != EKeyEvent::KeyDown || GetItemCount() == 0) return false;
    // Without a focused row this is -1, and the limits below turn it into a valid row: Up, Down
    // and Page Up all lead to row 0, while Page Down counts from row 0.
    int nFocus = GetFocusedItem();
    switch (event.m_nChar) {
    case VK_UP: nFocus = std::max(0, nFocus - 1); break;
    case VK_DOWN: nFocus = std::min(GetItemCount() - 1, nFocus + 1); break;
    case VK_HOME: nFocus = 0; break;
    case VK_END: nFocus = GetItemCount() - 1; break;
    case VK_PRIOR: nFocus = std::max(0, nFocus - GetCountPerPage()); break;
    case VK_NEXT: nFocus = std::min(GetItemCount() - 1, std::max(0, nFocus) + GetCountPerPage()); break;
    case VK_LEFT:
    case VK_RIGHT:
        // Columns wider than the control: the arrows scroll them.
        OnHScroll(m_nScrollX + (event.m_nChar == VK_LEFT ? -kListKeyScrollStep : kListKeyScrollStep));
        return true;
    case VK_SPACE:
        // Space toggles the focused row's tick and leaves the selection alone. Without check boxes
        // the key counts as not handled.
        if (m_bCheckBoxes && nFocus >= 0) {
            ChangeState(nFocus, INDEXTOSTATEIMAGEMASK(GetCheck(nFocus) ? 1 : 2), LVIS_STATEIMAGEMASK, true);
            Invalidate();
            return true;
        }
        return false;
    default: return false;
    }
    // Only Shift is passed on, so moving with Ctrl held selects the new row alone and does not
    // toggle it.
    SetSelection(nFocus, event.m_nFlags & MK_SHIFT);
    Notify(NM_LIST_SELCHANGED, nFocus, 0);
    EnsureVisible(nFocus);
    Invalidate();
    return true;
}
