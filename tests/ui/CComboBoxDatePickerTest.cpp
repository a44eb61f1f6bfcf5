// The date fields of the date-range dialog drop down a one-month calendar: the field's date
// (else the one picked before, else today) is selected, OK takes the first day of the
// selection, "None" empties the field, Cancel keeps it; the big calendar follows.

#include <gtest/gtest.h>

#include <chrono>

#include "DialogKitFixture.h"
#include "platform/DialogRunner.h"
#include "ui/CComboBoxDatePicker.h"
#include "ui/CInputDateRangeDlg.h"
#include "ui/CMonthCalendarCtrl.h"

namespace {

using namespace std::chrono;

class DatePickerTest : public DialogKitTest {};

/// The drop-down calendar of the open picker window.
CMonthCalendarCtrl* DatePickerCalendarOf(CDialog& popup) {
    CDialogControl* c = popup.GetDlgItem(IDC_DATE_PICKER_CALENDAR);
    return c ? dynamic_cast<CMonthCalendarCtrl*>(c->GetOwnerDraw()) : nullptr;
}

void QueueDropDown(int nField) {
    QueueCall([nField](CDialog& dlg) { dlg.GetDlgItem(nField)->Notify(CBN_DROPDOWN); });
}

}  // namespace

TEST_F(DatePickerTest, FieldsDropDownACalendar) {
    const sys_days sep3 = 2026y / September / 3;
    const sys_days today = floor<days>(system_clock::now());
    CTime start = LocalTimeOfDay(sep3), end = LocalTimeOfDay(sep3);
    CInputDateRangeDlg dlg(&start, &end, CTime(), CTime(), false);
    std::optional<sys_days> opened[4];
    std::string texts[4];
    std::optional<sys_days> bigStart[4];
    auto record = [&](int n) {
        QueueCall([&, n](CDialog& d) {
            texts[n] = d.GetDlgItemText(IDC_DATE_RANGE_START);
            bigStart[n] = dlg.GetCalendar().GetSelectionStart();
        });
    };
    auto seen = [&](int n) {
        QueueCall([&, n](CDialog& popup) {
            if (CMonthCalendarCtrl* pCal = DatePickerCalendarOf(popup)) opened[n] = pCal->GetSelectionStart();
        });
    };
    // 1. The field's date is selected; a three-day range picked with the keys shows its first day.
    QueueDropDown(IDC_DATE_RANGE_START);
    seen(0);
    QueueKey(VK_RIGHT);
    QueueKey(VK_RIGHT, MK_SHIFT);
    QueueKey(VK_RIGHT, MK_SHIFT);
    QueueClick(IDOK);
    record(0);
    // 2. A field that no longer reads as a date opens on the date picked before; Cancel keeps all.
    QueueCall([](CDialog& d) { d.GetDlgItem(IDC_DATE_RANGE_START)->SetWindowText("soon"); });
    QueueDropDown(IDC_DATE_RANGE_START);
    seen(1);
    QueueClick(IDCANCEL);
    record(1);
    // 3. "None" empties the field.
    QueueDropDown(IDC_DATE_RANGE_START);
    QueueClick(IDC_DATE_PICKER_NONE);
    record(2);
    // 4. The end field with no date picked before and no date typed opens on today.
    QueueCall([](CDialog& d) { d.GetDlgItem(IDC_DATE_RANGE_END)->SetWindowText("x"); });
    QueueDropDown(IDC_DATE_RANGE_END);
    seen(3);
    QueueClick(IDCANCEL);
    QueueClick(IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);

    EXPECT_EQ(opened[0], sep3);
    EXPECT_EQ(texts[0], "4.9.2026");
    EXPECT_EQ(bigStart[0], sys_days{2026y / September / 4});
    EXPECT_EQ(opened[1], sys_days{2026y / September / 4});
    EXPECT_EQ(texts[1], "soon");
    EXPECT_EQ(texts[2], "");
    EXPECT_EQ(opened[3], today);
    EXPECT_EQ(GetQueuedDialogActionCount(), 0);
}
