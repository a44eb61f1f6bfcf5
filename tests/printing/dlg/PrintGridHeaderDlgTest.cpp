// The header dialogs of a printed grid run headless on the document's print settings.

#include <gtest/gtest.h>

#include "document/CPuxDoc.h"
#include "model/CRok.h"
#include "platform/DialogRunner.h"
#include "printing/CPrintGridParts.h"
#include "printing/CPrintKartyManag.h"
#include "printing/dlg/CPrintMriezkaDlg.h"
#include "printing/render/CTlacZostava.h"
#include "ui/CFontComboDlg.h"
#include "ui/DialogKitFixture.h"
#include "wizard/dlg/CPeriodsDlg.h"

namespace {

// Checks which header dialog a grid kind gets, then drives those dialogs without a screen and
// reads back what they stored. Input goes into a queue first, and DoModal then plays it in order,
// so a queued check sees the state left by the steps queued before it and a closing click must
// come last. A dialog opened from another takes its steps from the same queue. The dialogs edit
// the caller's grid through a pointer, which is why the expectations after DoModal read the grid
// itself, or the report, manager or document for settings kept there.
class PrintGridHeaderDlgTest : public DialogKitTest {};

CPrintMriezka GridHeaderTestGrid(int nKind) {
    CPrintMriezka grid;
    grid.m_nKind = nKind;
    grid.SetDefaults();
    // Set again after SetDefaults, so the returned grid has the requested kind whatever the
    // defaults do to that field.
    grid.m_nKind = nKind;
    return grid;
}

/// A click on the position picker at a point of its client area (cells of 20 x 14).
void GridHeaderClickPosition(int nId, CPoint point) {
    CControlMouseEvent click;
    click.m_kind = EMouseEvent::LButtonDown;
    click.m_point = point;
    QueueMouse(nId, click);
}

}  // namespace

TEST_F(PrintGridHeaderDlgTest, HeaderCellsOpenTheirDialogByKind) {
    // The kind matters as much as the header: kind 15 yields 0 instead of a dialog id for periods
    // but still has a day dialog, and record headers differ between kinds 5, 4 and 14.
    EXPECT_EQ(PrintGridHeaderDialog(EPrintGridHeader::Period, 0), IDD_PRINT_GRID);
    EXPECT_EQ(PrintGridHeaderDialog(EPrintGridHeader::Period, 15), 0);
    EXPECT_EQ(PrintGridHeaderDialog(EPrintGridHeader::Day, 15), IDD_PRINT_GRID_DAYS);
    EXPECT_EQ(PrintGridHeaderDialog(EPrintGridHeader::Record, 5), IDD_PRINT_GRID_DAYS);
    EXPECT_EQ(PrintGridHeaderDialog(EPrintGridHeader::Record, 4), IDD_PRINT_GRID_SUBJECT);
    EXPECT_EQ(PrintGridHeaderDialog(EPrintGridHeader::Record, 14), 0);
}

TEST_F(PrintGridHeaderDlgTest, BellTimesOffDisablesTheirControlsAndOkStores) {
    CPrintMriezka grid = GridHeaderTestGrid(0);
    grid.m_bPrintTimes = 1;
    CPrintMriezkaDlg dlg(&grid, 100);
    QueueCall([](CDialog& d) {
        // A class timetable offers no day font; bell times are on.
        EXPECT_FALSE(d.GetDlgItem(IDC_GRID_DAY_FONT)->IsWindowVisible());
        EXPECT_TRUE(d.GetDlgItem(IDC_GRID_TIME_FONT)->IsWindowEnabled());
    });
    // Queued while bell times are still on; the last expectation shows that this choice is stored
    // even though the times end up off.
    QueueCheck(IDC_GRID_TIMES_TWO_LINES, 1);
    QueueClick(IDC_GRID_PRINT_TIMES);  // a click switches it off
    QueueCall([](CDialog& d) {
        EXPECT_FALSE(d.GetDlgItem(IDC_GRID_TIME_FONT)->IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(IDC_GRID_TIME_POS)->IsWindowVisible());
        EXPECT_TRUE(d.GetDlgItem(IDC_GRID_PERIOD_POS)->IsWindowVisible());
    });
    // 30 / 20 gives column 1 and 7 / 14 gives row 0. The stored 6 is the picker's own number for
    // that cell, not its place in reading order, which would be 2.
    GridHeaderClickPosition(IDC_GRID_PERIOD_POS, CPoint(30, 7));  // the top middle cell: 6
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(grid.m_bPrintTimes, 0);
    EXPECT_EQ(grid.m_nPeriodTextPos, 6);
    EXPECT_EQ(grid.m_bTimesTwoLines, 1);
}

// "Time" in the bell-times frame opens the periods of the document's year (shown only with a
// document); a change there asks for the pages again even when the header dialog is cancelled.
TEST_F(PrintGridHeaderDlgTest, TheTimeButtonOpensThePeriodsOfTheYear) {
    CPrintMriezka grid = GridHeaderTestGrid(0);
    {
        CPrintMriezkaDlg dlg(&grid, 100);
        QueueCall([](CDialog& d) { EXPECT_FALSE(d.GetDlgItem(IDC_GRID_PERIODS)->IsWindowVisible()); });
        QueueClick(IDCANCEL);
        dlg.DoModal();
    }
    CPuxDoc doc;
    CRok& rok = *doc.m_pRok;
    const int nCount = rok.GetPeriodCount();
    // Cleared first, so the modified flag at the end can only come from the change made through
    // the dialog.
    doc.SetModifiedFlag(false);
    CPrintMriezkaDlg dlg(&grid, 100);
    dlg.m_pDoc = &doc;
    QueueCall([](CDialog& d) { EXPECT_TRUE(d.GetDlgItem(IDC_GRID_PERIODS)->IsWindowVisible()); });
    QueueClick(IDC_GRID_PERIODS);
    QueueClick(IDC_PERIODS_ADD);
    QueueSetText(IDC_PERIODS_START, "15:10");
    // This OK closes the periods dialog; the Cancel after it closes the header dialog, so swapping
    // them would change what is tested.
    QueueClick(IDOK);
    QueueClick(IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(dlg.PeriodsChanged());
    EXPECT_EQ(rok.GetPeriodCount(), nCount + 1);
    ASSERT_NE(rok.FindPeriod(nCount, false), nullptr);
    // Only a start was typed, so the last two fields stay at -1. The new period is found at index
    // nCount, one past the old last one.
    EXPECT_EQ(rok.FindPeriod(nCount, false)->m_time, (CBellTime{15, 10, -1, -1}));
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(PrintGridHeaderDlgTest, AFontStaysWhenCancelledTheRestDoesNot) {
    CPrintMriezka grid = GridHeaderTestGrid(7);
    // Kept so the check box can be set to the opposite value below; without a real change, Cancel
    // would prove nothing.
    const std::int32_t nTimes = grid.m_bPrintTimes;
    CPrintMriezkaDlg dlg(&grid, 200);
    QueueCall([](CDialog& d) { EXPECT_TRUE(d.GetDlgItem(IDC_GRID_DAY_FONT)->IsWindowVisible()); });
    // The font button opens the card font dialog: Times New Roman, bold, 20 % of the height.
    QueueClick(IDC_GRID_PERIOD_FONT);
    QueueSelectText(IDC_FONT_COMBO_FACE, "Times New Roman");
    QueueCheck(IDC_FONT_COMBO_BOLD, BST_CHECKED);
    QueueSetText(IDC_FONT_COMBO_PERCENT, "20");
    // Closes the font dialog and writes the font into the grid at once, so the later Cancel does
    // not undo it.
    QueueClick(IDOK);
    QueueCheck(IDC_GRID_PRINT_TIMES, nTimes ? 0 : 1);
    QueueClick(IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(dlg.FontChanged());
    ASSERT_TRUE(grid.m_fontPeriod.m_LogFont.has_value());
    EXPECT_EQ(grid.m_fontPeriod.m_LogFont->lfFaceName, "Times New Roman");
    EXPECT_EQ(grid.m_fontPeriod.m_LogFont->lfWeight, 700);
    EXPECT_DOUBLE_EQ(grid.m_fontPeriod.m_dRatio, 0.2);
    // The font is held as a share of the height: 0.2 * 200 = 40.
    EXPECT_EQ(grid.m_fontPeriod.GetScaledHeight(200), 40);
    EXPECT_EQ(grid.m_bPrintTimes, nTimes);
}

TEST_F(PrintGridHeaderDlgTest, RecordHeaderHidesTheFirstModeAndStoresTheLastChecked) {
    CPrintMriezka grid = GridHeaderTestGrid(5);
    grid.m_nRecordNameMode = 0;
    // Differs from both the old and the new record mode, so a write to the wrong field would show.
    grid.m_nDayNameMode = 1;
    CTlacZostava report;
    CPrintMriezkaDniDlg dlg(&grid, true, &report, 100);
    QueueCall([](CDialog& d) { EXPECT_FALSE(d.GetDlgItem(IDC_GRID_NAME_MODE0)->IsWindowVisible()); });
    QueueCheck(IDC_GRID_NAME_MODE2, 1);
    QueueCheck(IDC_GRID_VERTICAL_DAYS, 1);
    QueueCheck(IDC_GRID_NAME_WRAP, 1);
    QueueCheck(IDC_GRID_NAME_SHRINK, 0);
    // 10 / 20 gives column 0 and 35 / 14 gives row 2.
    GridHeaderClickPosition(IDC_GRID_NAME_POS, CPoint(10, 35));  // the bottom left cell: 3
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(grid.m_nRecordNameMode, 2);
    EXPECT_EQ(grid.m_nDayNameMode, 1);
    // Vertical day names belong to the report, while wrap, shrink and position go to the grid.
    EXPECT_TRUE(report.m_bVerticalDayNames);
    EXPECT_TRUE(grid.m_bNameWrap);
    EXPECT_FALSE(grid.m_bNameShrink);
    EXPECT_EQ(grid.m_nNameTextPos, 3);
}

TEST_F(PrintGridHeaderDlgTest, DayHeaderWithFlagBOffersOnlyTheFirstMode) {
    CPrintMriezka grid = GridHeaderTestGrid(0);
    CPrintMriezkaDniDlg dlg(&grid, false, nullptr, 100, true);
    QueueCall([](CDialog& d) {
        EXPECT_TRUE(d.GetDlgItem(IDC_GRID_NAME_MODE0)->IsWindowVisible());
        EXPECT_FALSE(d.GetDlgItem(IDC_GRID_NAME_MODE1)->IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(IDC_GRID_NAME_MODE2)->IsWindowEnabled());
    });
    // Modes 1 and 2 are cleared before mode 0 is checked, leaving mode 0 as the one choice when OK
    // stores.
    QueueCheck(IDC_GRID_NAME_MODE1, 0);
    QueueCheck(IDC_GRID_NAME_MODE2, 0);
    QueueCheck(IDC_GRID_NAME_MODE0, 1);
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(grid.m_nDayNameMode, 0);
}

TEST_F(PrintGridHeaderDlgTest, SubjectHeaderStoresTheManagersOption) {
    CPrintKartyManag manag(nullptr);
    // A reference into the manager's own array, so the manager must outlive the dialog. The option
    // is expected on the manager, not on this grid.
    CPrintMriezka& grid = manag.m_aGrid[4];
    CPrintPredmetDlg dlg(&grid, &manag, 100);
    QueueCheck(IDC_GRID_SUBJECT_OPTION, 1);
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(manag.m_bSubjectRecordOption, 1);
}
