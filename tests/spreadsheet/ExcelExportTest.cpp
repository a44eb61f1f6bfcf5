/*
 * Checks the workbook writer through its static naming helpers and through a real file that
 * ReadXlsx reads back. CreateWorkbook has to come first and Finish last; the calls between them
 * act on the active sheet, which AddWorksheet changes. Cell positions are a zero-based column
 * followed by a one-based row. Both failure cases expect false, whether the folder is missing or
 * no workbook was made.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "spreadsheet/CExcelExport.h"
#include "support/XlsxReader.h"

namespace {

// All files go to one folder below the system's temporary directory; create_directories accepts a
// folder left by an earlier run.
std::filesystem::path ExcelTestPath(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / "pux_excel_test";
    std::filesystem::create_directories(dir);
    return dir / name;
}

TEST(ExcelExport, CellNames) {
    // Letters have no zero digit, so "z" (25) is followed by "aa" (26), and three letters start at
    // 26 + 26 * 26 = 702.
    const std::pair<int, const char*> cases[] = {{0, "a"},   {25, "z"},  {26, "aa"},  {27, "ab"},
                                                 {51, "az"}, {52, "ba"}, {701, "zz"}, {702, "aaa"}};
    for (const auto& [nCol, name] : cases) EXPECT_EQ(CExcelExport::GetCellName(nCol), name) << nCol;
    EXPECT_EQ(CExcelExport::GetCellName(4, 12), "e12");
}

TEST(ExcelExport, SheetNamesAreCutAndCleaned) {
    EXPECT_EQ(CExcelExport::MakeSheetName(std::string(40, 'x')), std::string(28, 'x'));
    // Cut by characters, not bytes: 30 two-byte letters keep 28 letters.
    std::string accents;
    for (int i = 0; i < 30; ++i) accents += "\xC3\xA1";
    EXPECT_EQ(CExcelExport::MakeSheetName(accents), accents.substr(0, 56));
    EXPECT_EQ(CExcelExport::MakeSheetName("a/b:c?"), "a_b_c_");
    EXPECT_EQ(CExcelExport::MakeSheetName(""), "Sheet");
}

TEST(ExcelExport, WrittenWorkbookReadsBack) {
    const auto path = ExcelTestPath("book.xlsx");
    CExcelExport x;
    std::string error;
    ASSERT_TRUE(x.CreateWorkbook(path.string(), error)) << error;
    x.RenameActiveSheet("First");
    x.SetPageSetup(true, true, "Left", "&D", "Page &P/&N");
    x.SetSmallFont();
    x.SetCellText(0, 1, "Title = of the sheet");
    // The last two arguments are further columns and rows: 0 + 4 reaches E and 1 + 0 stays in row
    // 1, giving A1:E1.
    x.MergeCells(0, 1, 4, 0);
    x.SetBold(0, 1, 0, 1);
    x.SetCellText(1, 6, "42");
    // Leading zeros would be lost in a number, so this cell has to stay text, while "42" becomes
    // numeric.
    x.SetCellText(2, 6, "007");
    x.SetItalic(0, 2, 0, 2);
    // Columns 1 to 3 and rows 5 to 6 are B5:D6, and weight 3 reads back as "medium".
    x.SetRangeBorder(1, 5, 3, 6, CExcelExport::EdgeAll, 3);
    x.SetColumnWidth(1, 10);
    x.AddWorksheet(std::string(30, 'L') + "ong");
    x.SetCellText(0, 1, "second");
    x.AddWorksheet("First");  // reused, not a third sheet
    x.SetCellText(0, 3, "back");
    // The column is made bold before D9 has any text, so the later cell must take over the
    // column's format.
    x.SetColumnsBold(3, 3);
    x.SetCellText(3, 9, "bold by column");
    ASSERT_TRUE(x.Finish(error)) << error;

    SXlsxBook book;
    ASSERT_TRUE(ReadXlsx(path.string(), book, error)) << error;
    ASSERT_EQ(book.m_sheets.size(), 2u);
    const SXlsxSheet& first = book.m_sheets[0];
    EXPECT_EQ(first.m_strName, "First");
    EXPECT_EQ(book.m_sheets[1].m_strName, std::string(28, 'L'));
    EXPECT_EQ(first.Value("A1"), "Title - of the sheet");  // no formulas ever
    EXPECT_TRUE(first.IsMerged("A1:E1"));
    EXPECT_TRUE(first.Cell("A1").m_bBold);
    EXPECT_EQ(first.Cell("A1").m_dSize, 8);  // columns A to K small
    EXPECT_TRUE(first.Cell("B6").m_bNumber);
    EXPECT_EQ(first.Value("B6"), "42");
    EXPECT_FALSE(first.Cell("C6").m_bNumber);
    EXPECT_EQ(first.Value("A3"), "back");
    EXPECT_TRUE(first.Cell("D9").m_bBold);
    // Outer edges only: B5 has left and top, C5 only top, D6 right and bottom.
    EXPECT_EQ(first.Cell("B5").m_strBorder[0], "medium");
    // The border array is ordered left, top, right, bottom.
    EXPECT_EQ(first.Cell("B5").m_strBorder[1], "medium");
    EXPECT_EQ(first.Cell("C5").m_strBorder[0], "");
    EXPECT_EQ(first.Cell("C5").m_strBorder[1], "medium");
    EXPECT_EQ(first.Cell("D6").m_strBorder[2], "medium");
    EXPECT_EQ(first.Cell("D6").m_strBorder[3], "medium");
    EXPECT_EQ(first.m_widths.at("B"), 10);
    EXPECT_EQ(first.m_strOrientation, "landscape");
    EXPECT_TRUE(first.m_bCentreHorizontally);
    EXPECT_EQ(first.m_strHeader, "Left|&D|Page &P/&N");
}

TEST(ExcelExport, UnwritableFolderFails) {
    CExcelExport x;
    std::string error;
    // The bad path is reported when the workbook is created, not first at Finish.
    EXPECT_FALSE(x.CreateWorkbook("/nonexistent-folder/book.xlsx", error));
    EXPECT_FALSE(error.empty());
    CExcelExport never;
    EXPECT_FALSE(never.Finish(error));  // no workbook made: nothing reported as written
}

}  // namespace
