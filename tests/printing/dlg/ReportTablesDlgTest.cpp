// The report layout dialog (tables of pages, columns and rows, repeats and calendar tables
// taken out, defaults of the kind) and the preview help (the reset of every print setting
// after a question) run headless on a generated school.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "document/CPuxDoc.h"
#include "fixtures/SchoolGenerator.h"
#include "model/CRok.h"
#include "platform/DialogRunner.h"
#include "platform/FontChooser.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "printing/CPrintKartaStyle.h"
#include "printing/CPrintKartyManag.h"
#include "printing/dlg/CPrintPreviewHelpDlg.h"
#include "printing/dlg/CTlacZostavaCellDlg.h"
#include "printing/dlg/CTlacZostavaDlg.h"
#include "printing/render/CTlacZostava.h"
#include "printing/render/CTlacZostavaParts.h"
#include "records/CTrieda.h"
#include "ui/DialogKitFixture.h"

namespace {

class ReportTablesDlgTest : public DialogKitTest {};

std::unique_ptr<CPuxDoc> ReportTablesDocument() {
    auto pDoc = std::make_unique<CPuxDoc>();
    SSchoolSize size;
    size.nClasses = 2;
    size.nTeachers = 2;
    size.nRooms = 1;
    size.nLessons = 4;
    size.nStudents = 0;
    pDoc->AdoptRok(GenerateSchool(size, pDoc.get()));
    return pDoc;
}

std::vector<int> ReportTablesTypes(const CXList& list) {
    std::vector<int> types;
    for (CObject* p : list) {
        const auto* pDef = DynamicDowncast<CTlacDefObject>(p);
        types.push_back(pDef ? pDef->m_nType : -1);
    }
    return types;
}

CTlacZostavaExtraItem* ReportTablesExtraColumn(CTlacZostava& report, int nContent) {
    auto* p = new CTlacZostavaExtraItem;
    p->m_nContent = nContent;
    report.m_ExtraColumns.AddTail(p);
    return p;
}

/// A click on the picker's middle-right cell (position 8; cells of 20 x 14).
void ReportTablesClickMiddleRight(int nId) {
    CControlMouseEvent click;
    click.m_kind = EMouseEvent::LButtonDown;
    click.m_point = CPoint(50, 21);
    QueueMouse(nId, click);
}

}  // namespace

TEST_F(ReportTablesDlgTest, TheChoiceIsStoredWithoutRepeatsAndCalendarTablesOnOneSide) {
    auto pDoc = ReportTablesDocument();
    CTlacZostava* pReport = pDoc->FindZostava(0);
    ASSERT_NE(pReport, nullptr);
    struct SCase {
        const char* name;
        SReportTablesChoice choice;
        std::vector<int> page, columns, rows;
    };
    const auto choice = [](std::array<int, 3> page, std::array<int, 3> columns, std::array<int, 3> rows) {
        SReportTablesChoice c;
        c.page = page;
        c.columns = columns;
        c.rows = rows;
        return c;
    };
    const SCase cases[] = {
        // The same table in two column slots stays once, in the first slot's place.
        {"repeat", choice({4, -1, -1}, {5, 1, 5}, {0, -1, -1}), {4}, {5, 1}, {0}},
        // Days as a page table leave the columns.
        {"days on pages", choice({0, -1, -1}, {0, 4, 1}, {5, -1, -1}), {0}, {4, 1}, {5}},
        // Weeks in rows and columns stay in the rows only.
        {"weeks in rows", choice({4, -1, -1}, {2, 1, -1}, {2, -1, -1}), {4}, {1}, {2}},
        // The periods go last on their side.
        {"periods last", choice({4, -1, -1}, {1, 0, -1}, {5, -1, -1}), {4}, {0, 1}, {5}},
        // No table at all is allowed.
        {"empty", choice({-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}), {}, {}, {}},
    };
    for (const SCase& c : cases) {
        ApplyReportTablesChoice(*pReport, c.choice);
        EXPECT_EQ(ReportTablesTypes(pReport->m_PageTables), c.page) << c.name;
        EXPECT_EQ(ReportTablesTypes(pReport->m_ColumnTables), c.columns) << c.name;
        EXPECT_EQ(ReportTablesTypes(pReport->m_RowTables), c.rows) << c.name;
    }
    // Without fitting the rows the report keeps its cell height.
    SReportTablesChoice fixed = choice({4, -1, -1}, {1, -1, -1}, {0, -1, -1});
    fixed.bFitRows = false;
    fixed.bHideEmptyColumns = true;
    fixed.nCellType = 2;
    ApplyReportTablesChoice(*pReport, fixed);
    EXPECT_EQ(pReport->m_bFixedCellHeight, 1);
    EXPECT_EQ(pReport->m_bFixedCellWidth, 0);
    EXPECT_TRUE(pReport->m_bHideEmptyColumns);
    EXPECT_FALSE(pReport->m_bHideEmptyRows);
    EXPECT_EQ(pReport->m_nCellType, 2);
}

TEST_F(ReportTablesDlgTest, TakingATableOutDropsExtraColumnsTheRowsNoLongerHave) {
    auto pDoc = ReportTablesDocument();
    CTlacZostava* pReport = pDoc->FindZostava(0);
    ASSERT_NE(pReport, nullptr);
    ApplyReportTablesChoice(*pReport, [] {
        SReportTablesChoice c;
        c.page = {0, -1, -1};
        c.columns = {1, -1, -1};
        c.rows = {5, -1, -1};
        return c;
    }());
    ReportTablesExtraColumn(*pReport, -203);       // a special content stays
    ReportTablesExtraColumn(*pReport, 1);          // a teacher's property stays
    ReportTablesExtraColumn(*pReport, 987654321);  // no property of a teacher
    const CObject* pDays = nullptr;
    for (CObject* p : pDoc->m_ZostavaObjects)
        if (static_cast<CTlacDefObject*>(p)->m_nType == 0) pDays = p;
    pReport->RemoveTableAndPruneExtraColumns(pReport->m_ColumnTables, pDays);
    std::vector<int> contents;
    for (CObject* p : pReport->m_ExtraColumns) contents.push_back(static_cast<CTlacZostavaExtraItem*>(p)->m_nContent);
    EXPECT_EQ(contents, (std::vector<int>{-203, 1}));
    // Without records in the rows no extra column is left.
    pReport->m_RowTables.RemoveAll();
    pReport->RemoveTableAndPruneExtraColumns(pReport->m_ColumnTables, pDays);
    EXPECT_EQ(pReport->m_ExtraColumns.GetCount(), 0);
}

TEST_F(ReportTablesDlgTest, TheDialogShowsAndStoresTheTables) {
    auto pDoc = ReportTablesDocument();
    CTlacZostava* pReport = pDoc->FindZostava(0);
    ASSERT_NE(pReport, nullptr);
    const std::vector<int> rowsBefore = ReportTablesTypes(pReport->m_RowTables);
    // Cancel leaves the report as it was.
    {
        CTlacZostavaDlg dlg(pDoc.get(), pReport);
        QueueSelect(kReportRowTableCombos[0], 0);
        QueueClick(IDCANCEL);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(ReportTablesTypes(pReport->m_RowTables), rowsBefore);
    }
    CTlacZostavaDlg dlg(pDoc.get(), pReport);
    std::string firstRow;
    int nCellTypes = 0, nCellType = -1;
    QueueCall([&](CDialog& d) {
        const CDialogControl* pRow = d.GetDlgItem(kReportRowTableCombos[0]);
        firstRow = pRow->GetItemText(pRow->GetCurSel());
        const CDialogControl* pCell = d.GetDlgItem(IDC_REPORT_TABLES_CELL_TYPE);
        nCellTypes = pCell->GetCount();
        nCellType = pCell->GetCurSel();
        EXPECT_EQ(d.GetDlgItem(kReportColumnTableCombos[2])->GetCurSel(), 0);  // "none"
    });
    // Columns: teachers twice, then periods; rows: days; hide empty rows.
    QueueSelectText(kReportColumnTableCombos[0], GetReportTableTypeName(5));
    QueueSelectText(kReportColumnTableCombos[1], GetReportTableTypeName(5));
    QueueSelectText(kReportColumnTableCombos[2], GetReportTableTypeName(1));
    QueueCheck(IDC_REPORT_TABLES_HIDE_ROWS, 1);
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_FALSE(rowsBefore.empty());
    EXPECT_NE(rowsBefore.front(), -1);
    EXPECT_FALSE(firstRow.empty());
    EXPECT_EQ(firstRow, GetReportTableTypeName(rowsBefore.front()));
    EXPECT_EQ(nCellTypes, 3);
    EXPECT_EQ(nCellType, 0);
    EXPECT_EQ(ReportTablesTypes(pReport->m_ColumnTables), (std::vector<int>{5, 1}));
    EXPECT_TRUE(pReport->m_bHideEmptyRows);
    EXPECT_TRUE(pDoc->IsModified());
}

/// A report stored without tables (an older file) shows what it prints, and an unchanged OK
/// keeps printing it so: the class list keeps its built-in columns, portrait and header width
/// (OK stored the tables alone before, and the list printed the names only, landscape, for good).
TEST_F(ReportTablesDlgTest, OkOnAReportStoredWithoutTablesKeepsItsBuiltInLayout) {
    auto pDoc = ReportTablesDocument();
    CTlacZostava* pList = pDoc->FindZostava(28);
    ASSERT_NE(pList, nullptr);
    pList->ResetToDefaults();  // as an older file holds it: no table, no column, landscape
    ASSERT_EQ(pList->m_RowTables.GetCount(), 0);
    CTlacZostavaDlg dlg(pDoc.get(), pList);
    std::string firstRow;
    QueueCall([&](CDialog& d) {
        const CDialogControl* pRow = d.GetDlgItem(kReportRowTableCombos[0]);
        firstRow = pRow->GetItemText(pRow->GetCurSel());
    });
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(firstRow, GetReportTableTypeName(4));
    EXPECT_EQ(ReportTablesTypes(pList->m_RowTables), (std::vector<int>{4}));
    EXPECT_FALSE(pList->m_bLandscape);
    EXPECT_EQ(pList->m_nHeaderWidth, 2500);
    EXPECT_EQ(pList->m_ExtraColumns.GetCount(), 2);  // the class teacher and the home classroom
}

TEST_F(ReportTablesDlgTest, DefaultsRebuildTheFirstReportOfTheKind) {
    auto pDoc = ReportTablesDocument();
    CTlacZostava* pFirst = pDoc->FindZostava(0);
    ASSERT_NE(pFirst, nullptr);
    auto* pSecond = new CTlacZostava;
    pSecond->m_pRok = pDoc->m_pRok;
    pSecond->m_nTyp = 0;
    pDoc->m_Zostavy.AddTail(pSecond);
    const std::vector<int> columns = ReportTablesTypes(pFirst->m_ColumnTables);
    pFirst->m_ColumnTables.RemoveAll();
    pFirst->m_nCellType = 2;
    CTlacZostavaDlg dlg(pDoc.get(), pSecond);
    QueueClick(IDC_REPORT_TABLES_DEFAULTS);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(ReportTablesTypes(pFirst->m_ColumnTables), columns);
    EXPECT_EQ(pFirst->m_nCellType, 0);
    EXPECT_EQ(pSecond->m_ColumnTables.GetCount(), 0);  // the edited second report is left alone
}

TEST_F(ReportTablesDlgTest, PreviewHelpResetsEveryPrintSettingOnlyOnYes) {
    auto pDoc = ReportTablesDocument();
    CPrintKartyManag* pManag = pDoc->GetCardPrintSettings();
    ASSERT_NE(pManag, nullptr);
    CTlacZostava* pReport = pDoc->FindZostava(0);
    ASSERT_NE(pReport, nullptr);
    CTrieda* pClass = pDoc->m_pRok->m_lstTriedy.GetAt(0);
    const auto dirty = [&] {
        pManag->m_aGrid[6].m_nRecordNameMode = 1;
        pManag->m_listStyles.AddTail(CPrintKartaStyle::CreateForKind(nullptr, 0, 1));
        pReport->m_CardStyles.AddTail(CPrintKartaStyle::CreateForKind(nullptr, 0, 1));
        pClass->m_rgbColor = 0x123456;
    };
    dirty();
    for (int nAnswer : {IDNO, IDCANCEL}) {
        CPrintPreviewHelpDlg dlg(pManag);
        QueueAnswer(nAnswer);
        QueueClick(IDC_PREVIEW_HELP_RESET);
        QueueClick(IDOK);
        dlg.DoModal();
        EXPECT_FALSE(dlg.WasReset());
        EXPECT_EQ(pReport->m_CardStyles.GetCount(), 1);
        EXPECT_EQ(pClass->m_rgbColor, 0x123456);
    }
    CPrintPreviewHelpDlg dlg(pManag);
    QueueAnswer(IDYES);
    QueueClick(IDC_PREVIEW_HELP_RESET);
    QueueCall([](CDialog& d) { EXPECT_TRUE(d.GetDlgItem(IDOK) != nullptr); });  // it stays open
    QueueClick(IDOK);
    dlg.DoModal();
    EXPECT_TRUE(dlg.WasReset());
    EXPECT_EQ(pManag->m_aGrid[6].m_nRecordNameMode, 2);
    EXPECT_EQ(pManag->m_listStyles.GetCount(), 0);
    EXPECT_EQ(pReport->m_CardStyles.GetCount(), 0);
    EXPECT_NE(pClass->m_rgbColor, 0x123456);
}

TEST_F(ReportTablesDlgTest, SupervisionCellPositionContentAndACappedSize) {
    EXPECT_EQ(ClampReportCellFontHeight(-200), -133);
    EXPECT_EQ(ClampReportCellFontHeight(-133), -133);
    EXPECT_EQ(ClampReportCellFontHeight(-20), -20);
    EXPECT_DOUBLE_EQ(ReportCellSizeRatio(-200, 1000.0), 0.133);
    CTlacZostava report;
    report.m_nTyp = 1;
    report.EnsureSupervisionCell();
    CTlacZostavaCell& cell = *report.m_pCellDozor;
    cell.m_fBaseHeight = 1000.0;
    ASSERT_EQ(cell.m_Items.GetCount(), 1);
    auto& item = *static_cast<CTlacZostavaCellItem*>(cell.m_Items.GetAt(0));
    const int nContent = item.m_nContent;
    // A font of height 200 is kept at 133; Cancel keeps the size but not the other choices.
    {
        CTlacZostavaCellDlg dlg(&cell);
        FontSpec big;
        big.nHeight = 200;
        QueueFontChooserAnswer(big);
        QueueClick(IDC_REPORT_CELL_FONT);
        ReportTablesClickMiddleRight(IDC_REPORT_CELL_POSITION);
        QueueClick(IDCANCEL);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
    EXPECT_DOUBLE_EQ(item.m_fRelSize, 0.133);
    EXPECT_EQ(item.m_nPosition, 0);
    EXPECT_EQ(item.m_nContent, nContent);
    CTlacZostavaCellDlg dlg(&cell);
    ReportTablesClickMiddleRight(IDC_REPORT_CELL_POSITION);
    QueueSelectText(IDC_REPORT_CELL_CONTENT, TranslateText(nContent == 5 ? "#1048" : "#1092"));
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(item.m_nPosition, 8);
    EXPECT_EQ(item.m_nContent, nContent == 5 ? 2 : 5);
}
