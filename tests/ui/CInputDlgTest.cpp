/*
 * Runs the text, radio and date input dialogs through queued actions. The actions are queued first
 * and carried out inside DoModal, in the order they were added. Each dialog gets a pointer to the
 * caller's variable, and the tests check that it is written on OK and left alone on cancel.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "ui/CInputDateDlg.h"
#include "ui/CInputDlg.h"
#include "DialogKitFixture.h"

namespace {

using InputDlgTest = DialogKitTest;

TEST_F(InputDlgTest, TextDialogEditsOnlyOnOk) {
    std::string value = "Seminar";
    {
        CInputDlg dlg(&value, "Name of the field");
        // Runs once the dialog is open and before the queued edit, so it sees the initial value.
        QueueCall([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_INPUT_PROMPT), "Name of the field");
            EXPECT_EQ(d.GetDlgItemText(IDC_INPUT_EDIT), "Seminar");
            EXPECT_EQ(d.GetModel().GetFocusId(), IDC_INPUT_EDIT);
        });
        QueueSetText(IDC_INPUT_EDIT, "Lab");
        QueueClick(IDCANCEL);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(value, "Seminar");
    }
    {
        CInputDlg dlg(&value, "Name of the field");
        // 300 characters go in and 255 must come out, so the excess is cut without an error.
        QueueSetText(IDC_INPUT_EDIT, std::string(300, 'x'));
        QueueKey(VK_RETURN);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(value, std::string(255, 'x'));  // no more than 255 characters
    }
}

TEST_F(InputDlgTest, RadioDialogStartsOnTheFirstOption) {
    int result = 7;
    {
        CInputRadioDlg dlg(&result, "Print", "Portrait", "Landscape");
        // The first option is checked although the variable holds 7: the dialog does not read its
        // start value from the result.
        QueueCall([](CDialog& d) {
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_INPUT_RADIO_FIRST), BST_CHECKED);
            EXPECT_EQ(d.GetDlgItemText(IDC_INPUT_RADIO_SECOND), "Landscape");
            EXPECT_EQ(d.GetDlgItemText(IDC_INPUT_RADIO_PROMPT), "Print");
        });
        QueueClick(IDC_INPUT_RADIO_SECOND);
        QueueClick(IDCANCEL);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(result, 7);
    }
    // The options answer 0 and 1. The variable enters the loop as 7, so the first pass already
    // proves that it was written.
    for (const auto& [clicked, expected] : {std::pair{IDC_INPUT_RADIO_FIRST, 0}, {IDC_INPUT_RADIO_SECOND, 1}}) {
        CInputRadioDlg dlg(&result, "Print", "Portrait", "Landscape");
        QueueClick(clicked);
        QueueClick(IDOK);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(result, expected);
    }
}

CTime LocalTime(int y, int m, int d, int h = 12) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    // -1 lets mktime decide whether summer time applies, so the test holds in any time zone.
    tm.tm_isdst = -1;
    return CTime(static_cast<std::int64_t>(std::mktime(&tm)));
}

TEST_F(InputDlgTest, DateDialogShowsAndBuildsTheDate) {
    CTime date = LocalTime(2003, 9, 1);
    CInputDateDlg dlg(&date);
    QueueCall([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_DATE_DAY), "1");
        EXPECT_EQ(d.GetDlgItemText(IDC_DATE_MONTH), "9");
        EXPECT_EQ(d.GetDlgItemText(IDC_DATE_YEAR), "2003");
        EXPECT_EQ(d.GetDlgItem(IDC_DATE_DAY)->GetCount(), 31);
        EXPECT_EQ(d.GetDlgItem(IDC_DATE_YEAR)->GetItemText(0), "1994");
        // The years start at 1994, so 32 entries reach at least 2025.
        EXPECT_GE(d.GetDlgItem(IDC_DATE_YEAR)->GetCount(), 32);
    });
    // The parts are chosen separately, so a day that the month does not have can be picked.
    QueueSelectText(IDC_DATE_DAY, "31");
    QueueSelectText(IDC_DATE_MONTH, "2");
    QueueSelectText(IDC_DATE_YEAR, "2004");
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // 31 February becomes the month's last day, at 01:01:01 local time
    CTime expected = LocalTime(2004, 2, 29, 1);
    // The expected time is 01:00:00 and 61 seconds make it 01:01:01.
    EXPECT_EQ(date.GetTime(), expected.GetTime() + 61);

    // Esc leaves the date
    CInputDateDlg again(&date);
    QueueKey(VK_ESCAPE);
    EXPECT_EQ(again.DoModal(), IDCANCEL);
    EXPECT_EQ(date.GetTime(), expected.GetTime() + 61);
    EXPECT_GE(CInputDateDlg::GetLastYear(), 2025);
}

}  // namespace
