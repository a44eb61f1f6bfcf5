/*
 * Shows records as rows of a sortable grid and writes them out as text or as a spreadsheet.
 * Columns come first, from AddColumn or a layout; AddRows then ties objects to list rows, and
 * RefreshRow builds their cells and copies the captions into the list. m_reportColumns runs
 * parallel to the list's columns, while m_rowInfo is keyed by object, so cells, colours and
 * heights stay with their record when a sort moves rows. m_addedOrder keeps the order of adding,
 * which the exports follow. The last part draws the headings of seminar and timetable columns.
 */
#include "ui/CReport.h"

#include <algorithm>

#include "core/Colour.h"
#include "core/StringUtil.h"
#include "core/XMLNode.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CProperty.h"
#include "model/CReportData.h"
#include "model/CRok.h"
#include "model/CRokObject.h"
#include "platform/CObList.h"
#include "platform/FileChooser.h"
#include "platform/FileUtil.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "ui/ReportColors.h"

namespace {

const CRokObject* ReportRecordOf(const CObject* p) { return dynamic_cast<const CRokObject*>(p); }

// The record's own m_pRok decides. An object that is no CRokObject, or a record without m_pRok,
// counts as an ordinary row, so CompareRows can ask this of whatever a row holds.
bool ReportIsSummary(const CObject* p) {
    const CRokObject* pRecord = ReportRecordOf(p);
    return pRecord && pRecord->m_pRok && pRecord->m_pRok->IsSummaryRecord(pRecord);
}

}  // namespace

CReportColorTable& ReportColors() {
    // The table is filled at the first call and shared from then on. Callers get a reference to
    // the one table, so a colour changed through it changes for all reports.
    static CReportColorTable table = [] {
        CReportColorTable t;
        InitReportColors(t);
        return t;
    }();
    return table;
}

CReport::~CReport() = default;

CReport::CReport() {
    m_bSortOnClick = true;
    // Its columns say what they show: a record's time-off miniature only in a column that asks
    // for it (the record pages' "Time off"), not under the fourth column's figures.
    m_nTimeOffColumn = kNoTimeOffColumn;
    // The default source of cell texts, asked with a column's nID and not its index. An object
    // that is no CRokObject gives an empty text; a dialog that shows other objects has to put its
    // own function here.
    m_cellText = [](const CObject* p, int nId) {
        const CRokObject* pRecord = ReportRecordOf(p);
        return pRecord ? pRecord->GetColumnText(nId) : std::string();
    };
}

int CReport::AddColumn(int nId, const std::string& caption, int nKind, bool bAutoSize, int nWidth) {
    // The list column and the m_reportColumns entry are both added at the end, so one index serves
    // for both. Much of the code below indexes m_reportColumns with a list column unchecked, so a
    // column added to the list by another way would break it.
    const int n = InsertColumn(GetColumnCount(), TranslateText(caption),
                               nKind == ReportCellNumber ? LVCFMT_RIGHT : LVCFMT_LEFT, nWidth);
    SColumn c;
    c.nID = nId;
    c.nKind = nKind;
    // The untranslated caption is kept beside the translated heading in the list, because
    // DrawSeminarNameColumnHeader translates it afresh at each drawing.
    c.strCaption = caption;
    c.bAutoSize = bAutoSize;
    // The given width is also the least width of an auto-size column in MeasureAutoColumn, so a
    // negative one becomes 0 and sets no limit.
    c.nGivenWidth = std::max(0, nWidth);
    m_reportColumns.push_back(c);
    return n;
}

void CReport::SetColumnMaxPercent(int nCol, int nPercent) {
    // The percentage caps what FitColumns lets the column's texts ask for: 30 in a grid 600 wide
    // stops the measuring at 180 pixels. A larger given width still wins over the cap.
    if (nCol >= 0 && nCol < static_cast<int>(m_reportColumns.size()))
        m_reportColumns[static_cast<std::size_t>(nCol)].nMaxPercent = std::clamp(nPercent, 1, 100);
}

void CReport::SetColumnObject(int nCol, const CObject* pObject) {
    if (nCol >= 0 && nCol < static_cast<int>(m_reportColumns.size()))
        m_reportColumns[static_cast<std::size_t>(nCol)].pObject = pObject;
}

// Replaces the columns by those of the layout, in the layout's order. The prototype's properties
// supply caption and kind for an id; a layout column whose id matches no property gets no column.
// Rows that are already there lose their cells in RemoveAllColumns and need RefreshAllRows
// afterwards.
void CReport::CreateColumnsFromLayout(const CReportData& layout, const CRokObject& prototype) {
    const int W = m_clientRect.Width();
    m_bDescriptorMode = layout.m_bMHodina;
    CObList defs;
    prototype.GetProperties(defs);
    RemoveAllColumns();
    for (const auto& pCol : layout.m_Columns) {
        for (int i = 0; i < defs.GetCount(); ++i) {
            const auto* pDef = static_cast<const CProperty*>(defs.GetAt(i));
            if (pDef->m_nId != pCol->nID) continue;
            // Layout widths are percentages of the grid: in a grid 800 wide, 25 gives 200 pixels,
            // and -1, which marks an auto-size column, starts at 80.
            const int p = pCol->nWidth == -1 ? 10 : pCol->nWidth;
            // An auto-size column starts at a tenth of the grid and grows to its texts.
            const int n = AddColumn(pCol->nID, pDef->m_strCaption, pDef->m_nKind, pCol->nWidth == -1,
                                    static_cast<int>(static_cast<double>(W) * p / 100.0));
            std::string caption;
            // The heading set here replaces the one AddColumn made from the property. A caption of
            // "*" asks for an empty heading, while an empty caption falls back on the layout's
            // header text.
            if (!pCol->strScreenCaption.empty())
                caption = pCol->strScreenCaption == "*" ? std::string() : pCol->strScreenCaption;
            else
                caption = layout.GetHeaderText(pCol->nID, &prototype);
            SetColumnHeading(n, caption);
        }
    }
    // GetProperties hands over its objects, and the list does not free them itself. They go only
    // here, since the loop above reads ids, captions and kinds from them for every layout column.
    for (int i = 0; i < defs.GetCount(); ++i) delete defs.GetAt(i);
}

void CReport::ApplyLayoutSort(const CReportData& layout) {
    for (std::size_t i = 0; i < layout.m_Columns.size(); ++i) {
        const int nSort = layout.m_Columns[i]->nSort;
        if (nSort == -1) continue;
        // A key packs column and direction into one number: column 2 is 2 when increasing and
        // kDecreasing + 2 when decreasing. The assignment replaces the whole list, so the last
        // column with a sort decides. A layout without a sort leaves the earlier keys in force.
        m_sortKeys = {static_cast<int>(i) + (nSort == 1 ? kDecreasing : 0)};
    }
    SortRows();
    Invalidate();
}

// Gives the width an auto-size column would like, between its given width and nCap. Only the kinds
// that show text have their rows measured; the others go by heading and given width alone.
int CReport::MeasureAutoColumn(const CDC& dc, int nCol, int nCap) const {
    const SColumn& column = m_reportColumns[static_cast<std::size_t>(nCol)];
    // The heading: its text 4 pixels in at each side, and room for the sort mark.
    int nWidth = std::max(column.nGivenWidth, dc.GetTextExtent(GetColumnHeading(nCol)).cx + 8 + 12);
    const bool bText = column.nKind == ReportCellText || column.nKind == ReportCellNumber ||
                       column.nKind == ReportCellNoSort || column.nKind == ReportCellDateTime ||
                       column.nKind == ReportCellDivision;
    if (bText) {
        // The cells draw 4 pixels in at each side; the list's own texts leave 12 pixels.
        const int nInset = ColumnTextInset(nCol) + 12;
        // Measuring stops once the cap is reached, as longer texts could not widen the column any
        // more; in a long list this saves most of the work.
        for (int i = 0; i < GetItemCount() && nWidth < nCap; ++i) {
            const std::string text = GetItemText(i, nCol);
            if (!text.empty()) nWidth = std::max(nWidth, dc.GetTextExtent(text).cx + nInset);
        }
    }
    // The given width may exceed the cap, the heading may not: with a cap of 150, a given width of
    // 200 and a heading that needs 260, the column gets 200.
    return std::min(nWidth, std::max(nCap, column.nGivenWidth));
}

// Sets the widths of the auto-size columns in two stages: measure the texts, then share out the
// room left over. A column for which IsColumnWidthSet is true keeps its width and takes no share,
// though it still counts in the total.
void CReport::FitColumns(const CDC& dc) {
    WidenColumnsToHeadings(dc, [this](int c) {
        return c < static_cast<int>(m_reportColumns.size()) && m_reportColumns[static_cast<std::size_t>(c)].bAutoSize;
    });
    std::vector<int> autoColumns;
    for (int c = 0; c < GetColumnCount() && c < static_cast<int>(m_reportColumns.size()); ++c)
        if (m_reportColumns[static_cast<std::size_t>(c)].bAutoSize && !IsColumnWidthSet(c)) autoColumns.push_back(c);
    if (autoColumns.empty()) return;
    const int nClient = m_clientRect.Width();
    // The width of a sample text stands in for the font: when it differs from the last one, the
    // stored widths were measured in another font and are of no more use.
    const int nProbe = dc.GetTextExtent("Xg").cx;
    // Measuring goes through the rows of each column, so the results are kept until the texts, the
    // font, the number of columns or the grid's width change. The sharing below is worked out at
    // every call.
    if (m_nFittedTexts != GetTextsVersion() || m_nFittedProbe != nProbe ||
        m_fittedWidths.size() != static_cast<std::size_t>(GetColumnCount()) || m_nFittedWidth != nClient) {
        // -1 marks a column that was not measured; the total below then takes its present width
        // from the list.
        m_fittedWidths.assign(static_cast<std::size_t>(GetColumnCount()), -1);
        for (int c : autoColumns)
            m_fittedWidths[static_cast<std::size_t>(c)] = MeasureAutoColumn(
                dc, c, std::max(nClient * m_reportColumns[static_cast<std::size_t>(c)].nMaxPercent / 100, 1));
        m_nFittedTexts = GetTextsVersion();
        m_nFittedProbe = nProbe;
        m_nFittedWidth = nClient;
    }
    // The room the columns leave of the grid goes to the auto-size columns in equal shares
    // (the first ones a pixel more); a fill column takes it itself.
    int nTotal = 0;
    for (int c = 0; c < GetColumnCount(); ++c) {
        int nWidth = 0;
        GetColumn(c, nullptr, &nWidth);
        const int nFitted = m_fittedWidths[static_cast<std::size_t>(c)];
        nTotal += nFitted >= 0 ? nFitted : nWidth;
    }
    const bool bShare = m_bAutoSizeTakesRoom && m_nFillColumn < 0 && !m_bFillLastColumn && nTotal < nClient;
    const int nRoom = bShare ? nClient - nTotal : 0;
    const int nCount = static_cast<int>(autoColumns.size());
    for (int k = 0; k < nCount; ++k) {
        const int c = autoColumns[static_cast<std::size_t>(k)];
        // The shares add up to the room exactly: with 10 pixels for three columns, nRoom / nCount
        // gives 3 to each and the remainder of 1 goes to the first, so they grow by 4, 3 and 3.
        PlaceColumnWidth(c, m_fittedWidths[static_cast<std::size_t>(c)] + nRoom / nCount + (k < nRoom % nCount ? 1 : 0));
    }
}

std::string CReport::CellText(const CObject* pObject, int nCol) const {
    // nCol must be a valid column, as it is not checked. Without a text function the result is
    // empty.
    return m_cellText ? m_cellText(pObject, m_reportColumns[static_cast<std::size_t>(nCol)].nID) : std::string();
}

void CReport::CreateCells(CObject* pObject) {
    SRowInfo& info = m_rowInfo[pObject];
    // Starts after the cells the row already has, so a second call adds only what is missing and
    // existing cells keep their state. A cell's place in the vector is its column, which is why
    // they are made strictly in order.
    for (int c = static_cast<int>(info.cells.size()); c < GetColumnCount(); ++c) {
        // The dialog's own cells first (the student lists' kinds), then the grid's.
        std::unique_ptr<CReportItem> pCell = m_createItem ? m_createItem(*this, pObject, c) : nullptr;
        if (!pCell) switch (m_reportColumns[static_cast<std::size_t>(c)].nKind) {
            case ReportCellImage: pCell = std::make_unique<CReportItemImage>(this, pObject, c); break;
            case ReportCellCheckBox: pCell = std::make_unique<CReportItemCheckBox>(this, pObject, c); break;
            default: break;
            }
        // A plain item serves when neither m_createItem nor the column's kind gives one, so no
        // cell pointer in the vector is null; RefreshRow and SyncCaptions rely on that and
        // dereference without a test.
        if (!pCell) pCell = std::make_unique<CReportItem>(this, pObject, c);
        info.cells.push_back(std::move(pCell));
    }
}

CReportItem* CReport::GetCellOfObject(const CObject* pObject, int nCol) {
    // Uses find and not the index operator, so asking about an unknown object adds no empty entry
    // to m_rowInfo. Null also comes back for a column whose cell has not been built yet.
    const auto it = m_rowInfo.find(pObject);
    if (it == m_rowInfo.end() || nCol < 0 || nCol >= static_cast<int>(it->second.cells.size())) return nullptr;
    return it->second.cells[static_cast<std::size_t>(nCol)].get();
}

CReportItem* CReport::GetCell(int nItem, int nCol) {
    // nItem is a place on screen and means another object after a sort; a caller that wants to
    // hold on to a row should keep the object and use GetCellOfObject.
    if (nItem < 0 || nItem >= GetItemCount()) return nullptr;
    return GetCellOfObject(GetItemData(nItem), nCol);
}

const CReport::SRowInfo* CReport::FindRowInfo(const CObject* pObject) const {
    const auto it = m_rowInfo.find(pObject);
    return it == m_rowInfo.end() ? nullptr : &it->second;
}

// Copies texts from the list back into the cells, the opposite way to RefreshRow. A text that was
// set in the list directly is thus in the cell's caption too before SortRows compares cells.
void CReport::SyncCaptions() {
    for (int i = 0; i < GetItemCount(); ++i) {
        const auto it = m_rowInfo.find(GetItemData(i));
        if (it == m_rowInfo.end()) continue;
        for (std::size_t c = 0; c < it->second.cells.size() && static_cast<int>(c) < GetColumnCount(); ++c)
            it->second.cells[c]->m_strCaption = GetItemText(i, static_cast<int>(c));
    }
}

void CReport::RefreshRow(int nItem) {
    CObject* pObject = GetItemData(nItem);
    // CreateCells has to come first: the loop below indexes a cell for every list column without a
    // check, and columns may have been added since the row was built.
    CreateCells(pObject);
    SRowInfo& info = m_rowInfo[pObject];
    for (int c = 0; c < GetColumnCount(); ++c) {
        CReportItem& cell = *info.cells[static_cast<std::size_t>(c)];
        cell.RefreshCaption();
        SetItemText(nItem, c, cell.m_strCaption);
    }
    const CRokObject* pRecord = ReportRecordOf(pObject);
    // Rows count as inactive when column id 14 of their record reads "1", but never in descriptor
    // mode. The flag greys the text and, in rows with a colour of their own, pales the background.
    info.bInactive = !m_bDescriptorMode && pRecord && pRecord->GetColumnText(14) == "1";
}

void CReport::RemoveAllColumns() {
    DeleteAllColumns();
    m_reportColumns.clear();
    // Cells are made for a certain column, so they cannot outlive the columns. The row entries
    // themselves stay, and with them a row's own colour and height; RefreshRow builds new cells.
    for (auto& [pObject, info] : m_rowInfo) info.cells.clear();
}

void CReport::RemoveAllRows() {
    // Forgets the rows in all three places that know them. Own colours and heights go with
    // m_rowInfo and must be set again for rows added later; the objects are not deleted here.
    DeleteAllItems();
    m_addedOrder.clear();
    m_rowInfo.clear();
}

void CReport::AddRows(const std::vector<CObject*>& objects) {
    for (CObject* p : objects) {
        const int n = InsertItem(GetItemCount(), std::string());
        // The object must be attached before RefreshRow, which finds it through the item. The grid
        // keeps plain pointers in the list, m_addedOrder and m_rowInfo, so an object has to live
        // until its row is removed.
        SetItemData(n, p);
        m_addedOrder.push_back(p);
        RefreshRow(n);
    }
    // One sort after the last row, not one per row; this also keeps n valid while the rows are
    // being filled. Without sort keys, new rows stay at the end in the order given.
    if (!m_sortKeys.empty()) SortRows();
}

void CReport::RefreshAllRows() {
    // Takes over new texts but does not sort, so a row whose sort text changed keeps its place
    // until SortRows runs.
    for (int i = 0; i < GetItemCount(); ++i) RefreshRow(i);
    Invalidate();
}

bool CReport::IsObjectSelected(const CObject* pObject) const {
    for (int i : GetSelectedItems())
        if (GetItemData(i) == pObject) return true;
    return false;
}

std::vector<CObject*> CReport::GetSelectedObjects() const {
    std::vector<CObject*> out;
    for (int i : GetSelectedItems()) out.push_back(GetItemData(i));
    return out;
}

CObject* CReport::GetFirstSelectedObject() const {
    const std::vector<int> sel = GetSelectedItems();
    return sel.empty() ? nullptr : GetItemData(sel.front());
}

void CReport::SelectObject(const CObject* pObject) {
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItemData(i) == pObject) {
            SelectItems({i});
            EnsureVisible(i);
            return;
        }
    // An object that is not in the grid, null included when no row holds it, clears the selection
    // instead of leaving the old one.
    SelectItems({});
}

int CReport::CompareRows(int a, int b) {
    const bool bSumA = ReportIsSummary(GetItemData(a));
    const bool bSumB = ReportIsSummary(GetItemData(b));
    // Summary records come before the keys are looked at, so they stay on top in decreasing order
    // as well.
    if (bSumA != bSumB) return bSumA ? -1 : 1;
    for (int key : m_sortKeys) {
        // Undoes the packing of ApplyLayoutSort: the remainder is the column, and a key of
        // kDecreasing or more turns the result round. Later keys count only while the earlier ones
        // find the rows equal.
        const int nCol = key % kDecreasing;
        const CReportItem* pA = GetCell(a, nCol);
        const CReportItem* pB = GetCell(b, nCol);
        // A comparison supplied by the dialog takes the place of the cells' own for all columns.
        // Where a cell is missing on either side, the column counts as equal and the next key
        // decides.
        const int r = m_compareColumn ? m_compareColumn(GetItemData(a), GetItemData(b), nCol)
                      : pA && pB      ? pA->Compare(*pB)
                                      : 0;
        if (r == 0) continue;
        return key >= kDecreasing ? -r : r;
    }
    return 0;
}

void CReport::SortRows() {
    // Must come before the sort, since CompareRows works on the cells. With no sort keys the sort
    // still brings summary records to the top.
    SyncCaptions();
    SortItemsEx([this](int a, int b) { return CompareRows(a, b); });
}

int CReport::GetItemHeight(int nItem) const {
    const SRowInfo* pInfo = nItem >= 0 && nItem < GetItemCount() ? FindRowInfo(GetItemData(nItem)) : nullptr;
    // -1 means the row has no height of its own and takes the grid's.
    return pInfo && pInfo->nRowHeight != -1 ? pInfo->nRowHeight : m_nRowHeight;
}

bool CReport::DrawCell(CDC& dc, int nItem, int nCol, const CRect& rc, bool /*bHighlight*/) {
    CReportItem* pCell = GetCell(nItem, nCol);
    if (!pCell) return false;
    // The saved state keeps fonts, colours and modes a cell selects from reaching the cells drawn
    // after it.
    const int nSaved = dc.SaveDC();
    const bool bDrawn = pCell->Draw(dc, rc);
    dc.RestoreDC(nSaved);
    return bDrawn;
}

bool CReport::DrawColumnHeader(CDC& dc, int nCol, const CRect& rc) {
    const int nKind = m_reportColumns[static_cast<std::size_t>(nCol)].nKind;
    // False tells the caller that nothing was drawn here; only these two kinds have headings of
    // their own.
    if (nKind != ReportCellSeminarName && nKind != ReportCellStudentTimetable) return false;
    dc.FillSolidRect(rc, ListColours::kButtonFace);
    const int nSaved = dc.SaveDC();
    if (nKind == ReportCellSeminarName)
        DrawSeminarNameColumnHeader(dc, *this, nCol, rc);
    else
        DrawStudentPuxvrhColumnHeader(dc, *this, nCol, rc);
    dc.RestoreDC(nSaved);
    return true;
}

COLORREF CReport::GetRowBackground(int nItem) const {
    const SRowInfo* pInfo = FindRowInfo(GetItemData(nItem));
    const bool bInactiveRow = pInfo && pInfo->bInactive;
    const COLORREF clrOwn = pInfo ? pInfo->clrBack : 0xFFFFFF;
    const bool bOdd = nItem % 2 == 1;
    COLORREF back = bOdd ? kReportAlternateColor : RGB(255, 255, 255);
    // White stands for "no colour of its own", so a row set to white shows the usual stripes.
    // Stripes go by the place on screen and survive a sort. An own colour is striped too: full in
    // odd rows, a little lighter in even ones.
    if (clrOwn != 0xFFFFFF) back = bOdd ? clrOwn : LightenColor(clrOwn, 0.2);
    // An inactive row is paled much more, 0.7 or 0.8 instead of none or 0.2, and still keeps its
    // stripes. Without a colour of its own it shows its state through the text colour only.
    if (bInactiveRow && clrOwn != 0xFFFFFF) back = LightenColor(clrOwn, bOdd ? 0.7 : 0.8);
    return back;
}

COLORREF CReport::GetRowTextColour(int nItem) const {
    const auto it = m_rowInfo.find(GetItemData(nItem));
    return it != m_rowInfo.end() && it->second.bInactive ? RGB(0xC2, 0xC2, 0xC2) : RGB(0, 0, 0);
}

namespace {

/// The display index of each row's object.
std::map<const CObject*, int> ReportRowIndexes(const CReport& report) {
    std::map<const CObject*, int> rows;
    // Built once per export, so that finding a row does not mean a search through the list for
    // every cell. If an object is in two rows, emplace keeps the first.
    for (int i = 0; i < report.GetItemCount(); ++i) rows.emplace(report.GetItemData(i), i);
    return rows;
}

/// The caption of the object's cell as the grid shows it.
std::string ReportExportCaption(const CReport& report, const std::map<const CObject*, int>& rows,
                                const CObject* pObject, int nCol) {
    const auto it = rows.find(pObject);
    // The list's text comes first because it may have been set directly; CellText serves for an
    // object that has no row in the list.
    return it != rows.end() ? report.GetItemText(it->second, nCol) : report.CellText(pObject, nCol);
}

}  // namespace

std::string CReport::ExportAsText(const std::string& suffix) const {
    std::string out;
    const std::map<const CObject*, int> rows = ReportRowIndexes(*this);
    for (const CObject* p : m_addedOrder) {
        // A comma follows every caption, the last one too, and the suffix comes after it: captions
        // A and B with suffix x give "A,B,x". There is no heading line.
        for (int c = 0; c < GetColumnCount(); ++c) out += ReportExportCaption(*this, rows, p, c) + ",";
        out += suffix + "\n";
    }
    return out;
}

// Builds an Excel 2003 XML workbook with one sheet: styles first, then a heading row, then the
// rows in the order of adding. Cells refer to styles by ss:ID, so a name that GetExportStyle
// returns must be declared among the styles here. The caller owns the tree.
std::unique_ptr<XMLNode> CReport::ExportToXml(const std::string& sheetName) const {
    auto pBook = std::make_unique<XMLNode>("Workbook", "");
    pBook->SetPrefix("<?mso-application progid=\"Excel.Sheet\"?>\n");
    pBook->AddChildText("xmlns", "urn:schemas-microsoft-com:office:spreadsheet");
    pBook->AddChildText("xmlns:ss", "urn:schemas-microsoft-com:office:spreadsheet");
    XMLNode* pStyles = pBook->AddChild("Styles");
    XMLNode* pBold = pStyles->AddChild("Style");
    pBold->AddChildText("ss:ID", "Bold");
    pBold->AddChild("Font")->AddChildText("ss:Bold", "1");
    XMLNode* pAlt = pStyles->AddChild("Style");
    pAlt->AddChildText("ss:ID", "AlternateRow");
    XMLNode* pInterior = pAlt->AddChild("Interior");
    pInterior->AddChildText("ss:Color", ColourToHex(kReportAlternateColor));
    pInterior->AddChildText("ss:Pattern", "Solid");
    // The seminar cells' own styles: a group chosen, a group left.
    for (const auto& [name, colour] : {std::pair<const char*, COLORREF>{"SeminarSelected", RGB(0xD7, 0xE1, 0xFF)},
                                       std::pair<const char*, COLORREF>{"SeminarLeft", RGB(0xFF, 0xD7, 0xCD)}}) {
        XMLNode* pStyle = pStyles->AddChild("Style");
        pStyle->AddChildText("ss:ID", name);
        XMLNode* pFill = pStyle->AddChild("Interior");
        pFill->AddChildText("ss:Color", ColourToHex(colour));
        pFill->AddChildText("ss:Pattern", "Solid");
    }
    XMLNode* pSheet = pBook->AddChild("Worksheet");
    // Excel allows at most 31 characters in a sheet name.
    pSheet->AddChildText("ss:Name", sheetName.substr(0, 31));
    XMLNode* pTable = pSheet->AddChild("Table");
    const auto addCell = [](XMLNode* pRow, const std::string& text, int nIndex, const std::string& type,
                            const std::string& style) {
        XMLNode* pCell = pRow->AddChild("Cell");
        pCell->AddChildInt("ss:Index", nIndex);
        if (!style.empty()) pCell->AddChildText("ss:StyleID", style);
        XMLNode* pData = pCell->AddChildText("Data", text);
        pData->SetElement();
        pData->SetAttribute("ss:Type", type);
        // A number column keeps text that is no number as text.
        if (type == "Number" && (text.empty() || ParseDecimalText(text) == 0.0) && text != "0")
            pData->SetAttribute("ss:Type", "String");
    };
    const std::map<const CObject*, int> rows = ReportRowIndexes(*this);
    XMLNode* pHeader = pTable->AddChild("Row");
    for (int c = 0; c < GetColumnCount(); ++c) addCell(pHeader, GetColumnHeading(c), c + 1, "String", "Bold");
    for (std::size_t r = 0; r < m_addedOrder.size(); ++r) {
        XMLNode* pRow = pTable->AddChild("Row");
        if (r % 2 == 0) pRow->AddChildText("ss:StyleID", "AlternateRow");
        for (int c = 0; c < GetColumnCount(); ++c) {
            const std::string type =
                m_reportColumns[static_cast<std::size_t>(c)].nKind == ReportCellNumber ? "Number" : "String";
            const auto itInfo = m_rowInfo.find(m_addedOrder[r]);
            const CReportItem* pCell = itInfo != m_rowInfo.end() && c < static_cast<int>(itInfo->second.cells.size())
                                           ? itInfo->second.cells[static_cast<std::size_t>(c)].get()
                                           : nullptr;
            // The first column is bold whatever style its cell asks for. In the others, an empty
            // style leaves the attribute out, so the row's own style shows through.
            const std::string style = c == 0 ? std::string("Bold") : pCell ? pCell->GetExportStyle() : std::string();
            addCell(pRow, ReportExportCaption(*this, rows, m_addedOrder[r], c), c + 1, type, style);
        }
    }
    return pBook;
}

bool CReport::ExportToFile(const std::string& sheetName) {
    const std::optional<std::string> path =
        AskSaveFileName(TranslateText("#2672"), sheetName + ".xml", "XML Spreadsheet (*.xml)|*.xml||");
    // False covers both a cancelled file dialog and a failed write; only the failed write shows a
    // message.
    if (!path || path->empty()) return false;
    // 65001 is the Windows code page number of UTF-8.
    if (!WriteStringToFile(*path, ExportToXml(sheetName)->WriteDocument(65001))) {
        AfxMessageBox("Cannot open file: " + *path, MB_ICONERROR);
        return false;
    }
    return true;
}

// --- headings of the seminar and timetable columns -------------------------------------------------

bool ReportUsesPeriodColumns(const CRok& rok) {
    // Finds out whether a heading by periods says more than one by days: it does when more than
    // half of the lessons have placed cards on every day.
    const int nDays = rok.GetDenCount();
    if (nDays <= 0) return false;
    // One bit per day: 5 days give 31, binary 11111. From 31 days on the shift would overflow an
    // int, so all bits are set instead.
    const int nAllDays = nDays >= 31 ? -1 : (1 << nDays) - 1;
    int nLessons = 0;
    int nDaily = 0;
    for (CHodina* pHodina : rok.m_lstHodiny) {
        ++nLessons;
        int nMask = 0;
        for (CObject* p : pHodina->m_lstKarty) {
            const auto* pKarta = static_cast<const CKarta*>(p);
            // Cards that are not placed add no days. The masks of a lesson's cards are joined, so
            // with 5 days one card on 00111 and another on 11000 together make the lesson a daily
            // one.
            if (pKarta->m_nPlaced) nMask |= pKarta->m_nDays;
        }
        if ((nMask & nAllDays) == nAllDays) ++nDaily;
    }
    // Strictly more than half: 3 of 5 lessons are enough, 2 of 4 are not, and a timetable without
    // lessons gives false.
    return nDaily * 2 > nLessons;
}

SReportSlotGeometry ComputeReportSlotGeometry(const CRok& rok, int nWidth) {
    // Divides the column into equal slots and a summary at the right. With period columns all days
    // share one set of slots; otherwise each day has its own. Width 960 with 5 days of 8 periods
    // makes 40 slots of (960 - 150) / 40 = 20 pixels and leaves 160 for the summary.
    SReportSlotGeometry g;
    g.bPeriodColumns = ReportUsesPeriodColumns(rok);
    g.nDays = g.bPeriodColumns ? 1 : std::max(1, rok.GetDenCount());
    g.nZero = rok.IsZeroPeriodOff() ? 1 : 0;
    g.nPeriods = std::max(0, rok.GetPeriodCount() - g.nZero);
    g.nSlots = g.nPeriods * g.nDays;
    g.nSlotWidth = g.nSlots > 0 ? std::max(0, nWidth - 150) / g.nSlots : 0;
    // The summary takes the pixels the division left over, so slots and summary fill the width
    // exactly. In a column of 150 pixels or less the slots get 0 and the summary has it all.
    g.nSummaryWidth = nWidth - g.nSlotWidth * g.nSlots;
    return g;
}

namespace {

/// The heading font ("Segoe UI", 12 pixels), the heading colour and a transparent background.
void ReportSelectHeadingFont(CDC& dc, CFont& font) {
    // The font belongs to the caller, since it has to exist for as long as the device context
    // draws with it, which is longer than this call.
    font.CreateFont(-12, FW_NORMAL, false, "Segoe UI");
    dc.SelectObject(&font);
    dc.SetTextColor(ReportColors().Get("ReportHeaderFont"));
    dc.SetBkMode(TRANSPARENT);
}

void ReportVerticalLine(CDC& dc, int x, int top, int bottom) {
    dc.MoveTo(x, top);
    dc.LineTo(x, bottom);
}

}  // namespace

void DrawSeminarNameColumnHeader(CDC& dc, const CReport& report, int nCol, const CRect& rc) {
    CFont font;
    ReportSelectHeadingFont(dc, font);
    dc.DrawText(TranslateText(report.GetReportColumn(nCol).strCaption), CRect(rc.left, rc.top + 3, rc.right, rc.bottom),
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    dc.SetTextColor(RGB(0, 0, 0));
    CPen pen(PS_SOLID, 1, ReportColors().Get("ReportZvislaCiara"));
    const CPen* pOld = dc.SelectObject(&pen);
    ReportVerticalLine(dc, rc.left, rc.top, rc.bottom);
    // The pen is a local object, so the old one goes back before this one is destroyed.
    dc.SelectObject(pOld);
}

void DrawStudentPuxvrhColumnHeader(CDC& dc, const CReport& report, int /*nCol*/, const CRect& rc) {
    CFont font;
    ReportSelectHeadingFont(dc, font);
    CPen pen(PS_SOLID, 1, ReportColors().Get("ReportZvislaCiara"));
    const CPen* pOld = dc.SelectObject(&pen);
    const unsigned nFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    // Without m_pRok there are no slots to work out, and the summary takes 150 pixels at the
    // right, or the whole column when that is narrower.
    const int nSummaryLeft = report.m_pRok
                                 ? rc.right - ComputeReportSlotGeometry(*report.m_pRok, rc.Width()).nSummaryWidth
                                 : rc.right - std::min(150, rc.Width());
    if (report.m_pRok) {
        const CRok& rok = *report.m_pRok;
        const SReportSlotGeometry g = ComputeReportSlotGeometry(rok, rc.Width());
        int x = rc.left;
        if (g.bPeriodColumns) {
            // Starts at period 1 when the zero period is off, while x still starts at the left
            // edge; the headings so match the slots counted in nPeriods.
            for (int p = g.nZero; p < rok.GetPeriodCount(); ++p, x += g.nSlotWidth) {
                ReportVerticalLine(dc, x, rc.top, rc.bottom);
                dc.DrawText(rok.GetPeriodOrBreakName(p, false, true), CRect(x, rc.top + 3, x + g.nSlotWidth, rc.bottom),
                            nFormat);
            }
        } else {
            // One heading spans all the periods of a day: 8 slots of 20 pixels make blocks of 160,
            // and five of them end at 800, where the summary of a 960-pixel column begins.
            const int nBlock = g.nSlotWidth * g.nPeriods;
            for (int d = 0; d < g.nDays; ++d, x += nBlock) {
                ReportVerticalLine(dc, x, rc.top, rc.bottom);
                dc.DrawText(rok.GetDenNameByIndex(d, false), CRect(x, rc.top + 3, x + nBlock, rc.bottom), nFormat);
            }
        }
    }
    ReportVerticalLine(dc, nSummaryLeft, rc.top, rc.bottom);
    dc.DrawText(TranslateText("#1746"), CRect(nSummaryLeft, rc.top + 3, rc.right, rc.bottom), nFormat);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SelectObject(pOld);
}
