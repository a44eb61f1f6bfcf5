// The report grid: columns from a layout (widths, captions, sorting), shading, natural
// sorting with summary records first, and the two exports; the SpreadsheetML file is read
// back by an XML reader of its own (Python's) when one is installed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/XMLNode.h"
#include "model/CReportData.h"
#include "model/CRok.h"
#include "platform/CRecordingDC.h"
#include "platform/FileUtil.h"
#include "platform/Translate.h"
#include "records/CTrieda.h"
#include "students/SummaryRecords.h"
#include "ui/CReport.h"

namespace {

CTrieda* ReportGridClass(CRok& rok, const std::string& name, const std::string& shortName) {
    auto* p = new CTrieda;
    p->SetName(name);
    p->SetShortName(shortName);
    rok.AddTrieda(p, false);
    return p;
}

}  // namespace

TEST(ReportGrid, ColumnsFromALayout) {
    CRok rok;
    CTrieda* pProto = ReportGridClass(rok, "1A", "1A");
    CReportData layout;
    layout.AddColumn(1, -1);
    layout.AddColumn(2, 25)->strScreenCaption = "*";
    layout.AddColumn(987654, 10);  // no such property: no grid column
    layout.m_Columns[0]->nSort = 0;
    layout.m_Columns[1]->nSort = 1;
    CReport grid;
    grid.m_clientRect = CRect(0, 0, 600, 300);
    grid.CreateColumnsFromLayout(layout, *pProto);
    ASSERT_EQ(grid.GetColumnCount(), 2);
    int nWidth = 0;
    grid.GetColumn(0, nullptr, &nWidth);
    EXPECT_EQ(nWidth, 60);
    EXPECT_TRUE(grid.GetReportColumn(0).bAutoSize);
    grid.GetColumn(1, nullptr, &nWidth);
    EXPECT_EQ(nWidth, 150);
    EXPECT_FALSE(grid.GetReportColumn(1).bAutoSize);
    EXPECT_EQ(grid.GetColumnHeading(0), pProto->GetPropertyCaption(1));
    EXPECT_EQ(grid.GetColumnHeading(1), "");
    grid.ApplyLayoutSort(layout);  // the last sorted column wins, decreasing
    ASSERT_EQ(grid.m_sortKeys.size(), 1u);
    EXPECT_EQ(grid.m_sortKeys[0], 1 + CListCtrlEx::kDecreasing);
}

TEST(ReportGrid, ShadingSortingAndSummaryRows) {
    CRok rok;
    CTrieda* p10 = ReportGridClass(rok, "10 a", "x");
    CTrieda* p9 = ReportGridClass(rok, "9 b", "y");
    CTrieda* p2 = ReportGridClass(rok, "2 c", "z");
    CReport grid;
    grid.AddColumn(1, "#1635");
    CObject* pSum = static_cast<CTrieda*>(rok.GetTriedaSum());
    grid.AddRows({p10, p9, p2, pSum});
    EXPECT_EQ(grid.GetRowBackground(0), 0xFFFFFFu);
    EXPECT_EQ(grid.GetRowBackground(1), 0xF5F5F5u);
    EXPECT_EQ(grid.GetRowBackground(2), 0xFFFFFFu);
    grid.RowInfo(0).clrBack = 0xC8FFC8;
    EXPECT_EQ(grid.GetRowBackground(0), RGB(211, 255, 211));
    grid.OnColumnClick(0, false);
    EXPECT_EQ(grid.GetItemData(0), pSum);
    EXPECT_EQ(grid.GetItemText(1, 0), "2 c");
    EXPECT_EQ(grid.GetItemText(2, 0), "9 b");
    EXPECT_EQ(grid.GetItemText(3, 0), "10 a");
    grid.OnColumnClick(0, false);  // decreasing: the summary row stays first
    EXPECT_EQ(grid.GetItemData(0), pSum);
    EXPECT_EQ(grid.GetItemText(1, 0), "10 a");
}

TEST(ReportGrid, Exports) {
    CRok rok;
    CTrieda* pA = ReportGridClass(rok, "a", "b");
    CTrieda* pB = ReportGridClass(rok, "Tom & Ann <3>", "7");
    CTrieda* pC = ReportGridClass(rok, "c", "12.5");
    CReport text;
    text.AddColumn(1, "Name");
    text.AddColumn(2, "Short");
    text.AddRows({pA});
    EXPECT_EQ(text.ExportAsText(","), "a,b,,\n");

    CReport grid;
    grid.AddColumn(1, "Name");
    grid.AddColumn(2, "Short", ReportCellNumber);
    grid.AddRows({pC, pA, pB});
    grid.OnColumnClick(0, false);  // sorted on screen, exported in the order added
    const std::unique_ptr<XMLNode> pBook = grid.ExportToXml("Classes");
    const XMLNode* pTable = pBook->FindChild("Worksheet")->FindChild("Table");
    ASSERT_EQ(pTable->GetChildCount(), 4);
    const XMLNode* pHeader = pTable->GetChild(0);
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(pHeader->GetChild(c)->GetChildValue("ss:StyleID"), "Bold");
        EXPECT_EQ(pHeader->GetChild(c)->FindChild("Data")->GetChildValue("ss:Type"), "String");
    }
    EXPECT_EQ(pTable->GetChild(1)->GetChildValue("ss:StyleID"), "AlternateRow");
    EXPECT_EQ(pTable->GetChild(2)->FindChild("ss:StyleID"), nullptr);
    EXPECT_EQ(pTable->GetChild(3)->GetChildValue("ss:StyleID"), "AlternateRow");
    const XMLNode* pFirst = pTable->GetChild(1);
    EXPECT_EQ(pFirst->FindChild("Cell")->GetChildValue("ss:StyleID"), "Bold");
    EXPECT_EQ(pFirst->FindChild("Cell")->FindChild("Data")->GetValue(), "c");
    EXPECT_EQ(pFirst->GetChild(pFirst->GetChildCount() - 1)->FindChild("Data")->GetChildValue("ss:Type"), "Number");

    // The file opens in another reader: same rows, escaped text intact.
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "pux_report_grid_export.xml";
    ASSERT_TRUE(WriteStringToFile(path, pBook->WriteDocument(65001)));
    if (std::system("python3 -c 'import xml.dom.minidom' > /dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    const std::string script =
        "python3 -c \"import sys, xml.dom.minidom as m; d = m.parse(sys.argv[1]); "
        "ns = 'urn:schemas-microsoft-com:office:spreadsheet'; "
        "rows = d.getElementsByTagNameNS(ns, 'Row'); "
        "cells = [c.firstChild.data if c.firstChild else '' for c in d.getElementsByTagNameNS(ns, 'Data')]; "
        "sys.exit(0 if len(rows) == 4 and 'Tom & Ann <3>' in cells and '12.5' in cells else 1)\" " +
        path.string();
    EXPECT_EQ(std::system(script.c_str()), 0) << ReadFileToString(path);
    std::filesystem::remove(path);
}

TEST(ReportGrid, CellsCompareByTheirColumnsKind) {
    // Rows are plain objects; their texts per column id come from a table.
    std::vector<std::unique_ptr<CTrieda>> rows;
    const std::vector<std::vector<std::string>> texts{{"10 a", "2026-09-01 10:00", "x", "#00FF00"},
                                                      {"9 b", "2026-09-01 9:00", "y", "/opt/pux/dog"},
                                                      {"9 b", "no date", "z", ""}};
    CReport grid;
    std::map<const CObject*, std::size_t> index;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        rows.push_back(std::make_unique<CTrieda>());
        index[rows.back().get()] = i;
    }
    grid.m_cellText = [&](const CObject* p, int nId) { return texts[index.at(p)][static_cast<std::size_t>(nId)]; };
    grid.AddColumn(0, "Text", ReportCellText);
    grid.AddColumn(1, "When", ReportCellDateTime);
    grid.AddColumn(2, "Fixed", ReportCellNoSort);
    grid.AddColumn(3, "Picture", ReportCellImage);
    grid.m_strProgramFolder = "/opt/pux/";
    grid.AddRows({rows[0].get(), rows[1].get(), rows[2].get()});
    const auto cell = [&](std::size_t r, int c) { return grid.GetCellOfObject(rows[r].get(), c); };
    // Leading numbers by value; equal captions 0.
    EXPECT_LT(cell(1, 0)->Compare(*cell(0, 0)), 0);
    EXPECT_EQ(cell(1, 0)->Compare(*cell(2, 0)), 0);
    // 10:00 against 9:00 the same day: the hour's difference; no date sorts before every date.
    EXPECT_EQ(cell(0, 1)->Compare(*cell(1, 1)), 1);
    EXPECT_LT(cell(2, 1)->Compare(*cell(1, 1)), 0);
    EXPECT_EQ(ReadReportDateTime("1.9.2026 8:05:30"), (std::array<int, 6>{2026, 9, 1, 8, 5, 30}));
    // A column that does not sort keeps the rows' order.
    EXPECT_EQ(cell(0, 2)->Compare(*cell(1, 2)), 0);
    grid.m_sortKeys = {2 + CListCtrlEx::kDecreasing};
    grid.SortRows();
    EXPECT_EQ(grid.GetItemData(0), rows[0].get());
    grid.m_sortKeys = {0};
    grid.SortRows();
    EXPECT_EQ(grid.GetItemText(0, 0), "9 b");
    // Image cells: no caption; a colour text is a swatch, a picture name loses the folder.
    auto* pSwatch = DynamicDowncast<CReportItemImage>(cell(0, 3));
    ASSERT_NE(pSwatch, nullptr);
    EXPECT_EQ(pSwatch->m_strCaption, "");
    CRecordingDC dc;
    EXPECT_TRUE(pSwatch->Draw(dc, CRect(0, 0, 40, 20)));
    ASSERT_EQ(dc.GetEntries(DrawKind::FillSolidRect).size(), 1u);
    EXPECT_EQ(dc.GetEntries(DrawKind::FillSolidRect)[0]->colour, RGB(0, 255, 0));
    EXPECT_EQ(dc.GetEntries(DrawKind::FillSolidRect)[0]->rect, CRect(2, 2, 38, 18));
    auto* pPicture = DynamicDowncast<CReportItemImage>(cell(1, 3));
    CRecordingDC pictureDc;
    pPicture->Draw(pictureDc, CRect(0, 0, 40, 20));
    EXPECT_EQ(pPicture->m_strImage, "dog");
}

TEST(ReportGrid, HighlightedRowsFillTheirCellsGreenWhenSelectedElseRed) {
    CRok rok;
    CTrieda* pA = ReportGridClass(rok, "1A", "1A");
    CTrieda* pB = ReportGridClass(rok, "1B", "1B");
    CReport grid;
    grid.AddColumn(1, "Name", ReportCellText, false, 80);
    grid.AddRows({pA, pB});
    grid.RowInfo(0).bHighlight = true;
    grid.RowInfo(1).bHighlight = true;
    grid.m_bShowSelAlways = true;
    grid.SelectItems({0});
    for (int i = 0; i < 2; ++i) {
        CRecordingDC dc;
        CDrawItemStruct dis;
        dis.m_nItemId = i;
        dis.m_pDC = &dc;
        grid.DrawItem(dis);
        const auto fills = dc.GetEntries(DrawKind::FillSolidRect);
        ASSERT_FALSE(fills.empty());
        EXPECT_EQ(fills.back()->colour, i == 0 ? RGB(0xEB, 0xFF, 0xC8) : RGB(0xFF, 0x50, 0x50)) << i;
        const auto textsDrawn = dc.GetEntries(DrawKind::DrawText);
        ASSERT_EQ(textsDrawn.size(), 1u);
        EXPECT_EQ(textsDrawn[0]->text, i == 0 ? "1A" : "1B");
        EXPECT_TRUE(textsDrawn[0]->nFormat & DT_BOTTOM);
    }
}

TEST(ReportLayout, XmlSumAndBlocks) {
    CReportData layout;
    layout.AddColumn(2, 25)->strUserFooterName = "{sum}";
    layout.m_bGroupBySubject = false;
    XMLNode node("Reportdata", "");
    layout.ExchangeXml(node, true);
    CReportData back;
    back.AddColumn(99);
    back.m_nDrawBorders = 7;
    node.FindChild("m_ColorOdd")->SetValue("#FFF");
    node.AddChildInt("m_bGroupBySubject", 1);
    back.ExchangeXml(node, false);
    ASSERT_EQ(back.m_Columns.size(), 1u);
    EXPECT_EQ(back.m_Columns[0]->nWidth, 25);
    EXPECT_EQ(back.m_Columns[0]->nSort, -1);
    EXPECT_EQ(back.m_nDrawBorders, 3);
    EXPECT_EQ(back.m_ColorOdd, 0u);
    EXPECT_TRUE(back.m_bMHodina);  // grouping by subject means descriptor rows

    CRok rok;
    CTrieda* pA = ReportGridClass(rok, "a", "1,5");
    CTrieda* pB = ReportGridClass(rok, "b", "2.5");
    EXPECT_EQ(layout.GetFooterText(2, {pA, pB}), "4");
    EXPECT_EQ(layout.GetFooterText(2, {}), "");
    EXPECT_EQ(CReportData::RowsPerBlock(7, 3), 3);
    EXPECT_EQ(CReportData::RowsPerBlock(7, 0), 7);
}

TEST(ReportLayout, SevenRowsInThreeBlocks) {
    CRok rok;
    std::vector<const CRokObject*> rows;
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g"}) rows.push_back(ReportGridClass(rok, name, name));
    CReportData layout;
    layout.AddColumn(1);
    layout.m_nHeaderHeight = 10;  // 10 % of 1000
    layout.m_ColorOdd = RGB(255, 0, 0);
    layout.m_ColorEven = RGB(0, 0, 255);
    CRecordingDC dc(CSize(3000, 2000));
    FontSpec font;
    font.nHeight = 500;  // far too high: shrunk so that the rows fit
    layout.Draw(dc, 3, rows, font, font, font, CRect(0, 0, 3000, 1000));
    std::map<std::string, CRect> at;
    for (const DrawEntry* e : dc.GetEntries(DrawKind::DrawText)) at[e->text] = e->rect;
    // Three rows a block (3 + 3 + 1), the largest row height (1000 - 100) / 4.
    EXPECT_EQ(at["a"].left, 0);
    EXPECT_EQ(at["d"].left, 1000);
    EXPECT_EQ(at["g"].left, 2000);
    EXPECT_EQ(at["b"].top - at["a"].top, 225);
    EXPECT_EQ(at["e"].top, at["b"].top);
    // Colours alternate by position in the whole list, across blocks.
    std::vector<COLORREF> fills;
    for (const DrawEntry* e : dc.GetEntries(DrawKind::FillSolidRect)) fills.push_back(e->colour);
    ASSERT_EQ(fills.size(), 7u);
    for (std::size_t i = 0; i < fills.size(); ++i)
        EXPECT_EQ(fills[i], i % 2 == 0 ? RGB(255, 0, 0) : RGB(0, 0, 255)) << i;
}

namespace {

/// The widths of the grid's columns, in order.
std::vector<int> ReportGridWidths(const CReport& grid) {
    std::vector<int> widths;
    for (int c = 0, w = 0; c < grid.GetColumnCount(); ++c)
        if (grid.GetColumn(c, nullptr, &w)) widths.push_back(w);
    return widths;
}

}  // namespace

TEST(ReportGrid, FixedColumnsWidenToTheirWholeHeadingsWhenAsked) {
    // The record lists' widths suit the English headings; the Slovak ones were cut
    // ("Skrat..." for "Skratka"). Asked, a fixed column widens to its heading, its margins and
    // the sort mark; a wide enough one and a width the user dragged stay.
    CRecordingDC measure;
    const int nHeading = measure.GetTextExtent("Skratka a dlhá").cx;
    const auto build = [](CReport& grid, bool bWhole, bool bSort) {
        grid.m_bHeadingsWhole = bWhole;
        grid.m_bSortOnClick = bSort;
        grid.AddColumn(1, "Skratka a dlhá", ReportCellText, false, 10);
        grid.AddColumn(2, "X", ReportCellText, false, 90);
    };
    const struct {
        const char* pszWhat;
        bool bWhole;
        bool bSort;
        int nFirst;
    } cases[] = {
        {"not asked", false, true, 10},
        {"asked, with the sort mark", true, true, nHeading + 20},
        {"asked, without sorting", true, false, nHeading + 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        CReport grid;
        build(grid, c.bWhole, c.bSort);
        CRecordingDC dc;
        grid.OnPaint(dc, CRect(0, 0, 2000, 300));
        EXPECT_EQ(ReportGridWidths(grid), (std::vector<int>{c.nFirst, 90}));
    }
    CReport grid;
    build(grid, true, true);
    grid.SetColumnWidth(0, 15);
    CRecordingDC dc;
    grid.OnPaint(dc, CRect(0, 0, 2000, 300));
    EXPECT_EQ(ReportGridWidths(grid), (std::vector<int>{15, 90}));
    // A plain list (the year statistics' teachers) the same way.
    CListCtrlEx list;
    list.m_bHeadingsWhole = true;
    list.InsertColumn(0, "Skratka a dlhá", LVCFMT_LEFT, 10);
    list.OnPaint(dc, CRect(0, 0, 2000, 300));
    int nWidth = 0;
    ASSERT_TRUE(list.GetColumn(0, nullptr, &nWidth));
    EXPECT_EQ(nWidth, nHeading + 8);
}

TEST(ReportGrid, AutoSizeColumnsFitTheirTextsAndShareTheRoomLeft) {
    CRok rok;
    CTrieda* pShort = ReportGridClass(rok, "1A", "x");
    CTrieda* pLong = ReportGridClass(rok, "All classes of the lower school", "yy");
    // Column 0 fixed at 60 (its texts are cut), 1 auto-size from 40 over the long name,
    // 2 auto-size over short texts whose caption is the wider.
    const auto build = [&](CReport& grid) {
        grid.RemoveAllRows();
        grid.RemoveAllColumns();
        grid.AddColumn(1, "Name", ReportCellText, false, 60);
        grid.AddColumn(1, "Name", ReportCellText, true, 40);
        grid.AddColumn(2, "A long caption", ReportCellText, true, 20);
        grid.AddRows({pShort, pLong});
    };
    // What the texts need in the grid's font: a cell's text and 12 pixels, a caption and 20
    // (its margins and the sort mark).
    CRecordingDC measure;
    const int nName = std::max(measure.GetTextExtent("All classes of the lower school").cx + 12,
                               measure.GetTextExtent("Name").cx + 20);
    const int nCaption = std::max(measure.GetTextExtent("yy").cx + 12, measure.GetTextExtent("A long caption").cx + 20);
    ASSERT_GT(nName, 40);
    ASSERT_GT(nCaption, 20);
    struct SCase {
        const char* pszWhat;
        int nClient;
        std::vector<int> expected;
    };
    const int nRoom = 1000 - 60 - nName - nCaption;
    ASSERT_GT(nRoom, 0);
    const SCase cases[] = {
        {"room to share in two shares", 1000, {60, nName + (nRoom + 1) / 2, nCaption + nRoom / 2}},
        {"just no room", 60 + nName + nCaption - 1, {60, nName, nCaption}},
        {"narrower than the long text", nName - 5, {60, nName - 5, std::min(nCaption, nName - 5)}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        CReport grid;
        build(grid);
        CRecordingDC dc;
        grid.OnPaint(dc, CRect(0, 0, c.nClient, 300));
        EXPECT_EQ(ReportGridWidths(grid), c.expected);
    }

    CReport grid;
    build(grid);
    CRecordingDC dc;
    grid.OnPaint(dc, CRect(0, 0, 3000, 300));
    // A longer text later: the column grows at the next paint.
    pShort->SetName("The first class of the upper school and then some more");
    const int nLonger = measure.GetTextExtent(pShort->GetName()).cx + 12;
    grid.RefreshAllRows();
    grid.OnPaint(dc, CRect(0, 0, 60 + nLonger + nCaption, 300));
    EXPECT_EQ(ReportGridWidths(grid), (std::vector<int>{60, nLonger, nCaption}));
    // A width the user drags keeps; the other auto-size column takes the room.
    grid.SetColumnWidth(1, 77);
    grid.OnPaint(dc, CRect(0, 0, 900, 300));
    EXPECT_EQ(ReportGridWidths(grid), (std::vector<int>{60, 77, 900 - 60 - 77}));
    EXPECT_TRUE(grid.IsColumnWidthSet(1));
    // Made again, the columns fit their texts again.
    build(grid);
    EXPECT_FALSE(grid.IsColumnWidthSet(1));
    grid.OnPaint(dc, CRect(0, 0, 60 + nLonger + nCaption, 300));
    EXPECT_EQ(ReportGridWidths(grid), (std::vector<int>{60, nLonger, nCaption}));
    // A fill column takes the room itself: the auto-size columns keep to their texts.
    grid.m_nFillColumn = 0;
    grid.OnPaint(dc, CRect(0, 0, 3000, 300));
    EXPECT_EQ(ReportGridWidths(grid), (std::vector<int>{3000 - nLonger - nCaption, nLonger, nCaption}));
}

// A report draws a record's time-off miniature only in a column that asks for it: the students
// dialog's class pane drew the class's week under the count of its fourth column ("Unplaced").
TEST(ReportGrid, TheTimeOffMiniatureOnlyWhereAColumnAsksForIt) {
    CRok rok;
    CTrieda* pClass = ReportGridClass(rok, "1A", "1A");
    const auto greenFills = [pClass](bool bAsked) {
        CReport grid;
        for (int nId : {1, 2, 22003, 22000}) grid.AddColumn(nId, "#1635", ReportCellNumber, false, 80);
        if (bAsked) grid.m_nTimeOffColumn = 3;  // as a record list's "Time off" column does
        grid.AddRows({pClass});
        CRecordingDC dc;
        grid.OnPaint(dc, CRect(0, 0, 400, 100));
        std::size_t n = 0;
        for (const DrawEntry* p : dc.GetEntries(DrawKind::FillSolidRect)) n += p->colour == RGB(0, 255, 0) ? 1 : 0;
        return n;
    };
    EXPECT_GT(greenFills(true), 0u) << "a column that asks for it shows the week";
    EXPECT_EQ(greenFills(false), 0u) << "the count stands alone";
}
