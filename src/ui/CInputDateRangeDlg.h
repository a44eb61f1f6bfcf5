#pragma once
// Asks for a date range (or one date) on the month calendar, with the first and the
// last day also as texts that can be typed.

#include <chrono>
#include <optional>

#include "platform/CTime.h"
#include "ui/CComboBoxDatePicker.h"
#include "ui/CMLDialog.h"
#include "ui/CMonthCalendarCtrl.h"

inline constexpr int IDD_INPUT_DATE_RANGE = 768;
inline constexpr int IDC_DATE_RANGE_CALENDAR = 2194;
inline constexpr int IDC_DATE_RANGE_START = 2195;
inline constexpr int IDC_DATE_RANGE_END = 2196;
inline constexpr int IDC_DATE_RANGE_END_LABEL = 2197;
inline constexpr int IDC_DATE_RANGE_HINT = 2198;
inline constexpr int IDC_DATE_RANGE_START_LABEL = 2199;

/// IDOK stores the first and the last day (01:01:01 local time) through the pointers, kept
/// within earliest..latest; IDCANCEL leaves them. A time of 0 stands for "no date" (either
/// way); in single-date mode only the start is asked for and stored.
class CInputDateRangeDlg : public CMLDialog {
public:
    CInputDateRangeDlg(CTime* pStart, CTime* pEnd, CTime earliest, CTime latest, bool bSingleDate,
                       CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;

    CMonthCalendarCtrl& GetCalendar() { return m_calendar; }

private:
    using Day = std::chrono::sys_days;
    /// A typed date: the calendar selects it (an unreadable text: today).
    void OnDateTyped(int nId);
    /// The focus left a date field: a readable date is written in the program's form.
    void OnDateFieldLeft(int nId);
    /// The calendar's selection written into the two texts.
    void OnCalendarChanged();
    void ShowSelection();
    /// A date field's drop-down calendar closed: the big calendar follows the two fields.
    void OnDatePicked();

    CTime* m_pStart;
    CTime* m_pEnd;
    std::optional<Day> m_earliest, m_latest, m_start, m_end;
    bool m_bSingle;
    CMonthCalendarCtrl m_calendar;
    CComboBoxDatePicker m_startPicker, m_endPicker;
};
