#pragma once
// CMonthCalendarCtrl: the kit's month calendar, drawn through CDC on an owner-drawn
// control of a dialog: a grid of months (3 rows of 5 by default) of day numbers,
// Monday first. A click picks a day, Shift+click (or Shift+arrows) stretches the
// selection into a range unless the calendar picks single days; arrows move the
// picked day. Days outside the allowed span are shown grey and cannot be picked.
// A change of the selection reaches the dialog as MCN_SELCHANGE.

#include <array>
#include <chrono>
#include <optional>
#include <string>

#include "platform/CDC.h"
#include "platform/CObject.h"
#include "platform/CTime.h"
#include "platform/DialogModel.h"

/// Sent to the dialog when the user changed the calendar's selection.
inline constexpr int MCN_SELCHANGE = -749;

/// The locale's short day names (the time locale of the process), Monday first.
std::array<std::string, 7> LocaleWeekdayNames();

/// A month's title above its days: its name in the program's language and the year
/// ("September 2026"); the English name while no language has a text for it.
std::string CalendarMonthTitle(std::chrono::year_month month);

class CMonthCalendarCtrl : public CObject, public IOwnerDrawControl {
    DECLARE_DYNAMIC(CMonthCalendarCtrl)
public:
    using Day = std::chrono::sys_days;

    /// Attaches the calendar to an owner-drawn control of the dialog; false when it is missing.
    bool Attach(CDialog* pDialog, int nId);

    /// Months shown: rows by columns (at least 1 by 1).
    void SetMonthGrid(int nRows, int nColumns);
    /// The first month shown is the month of the day.
    void ShowMonthOf(Day day);
    Day GetFirstShownMonth() const { return m_firstMonth; }
    /// Only days from..to can be picked (either may be absent).
    void SetRange(std::optional<Day> from, std::optional<Day> to);
    /// One day only: a range collapses to its first day.
    void SetSingleSelection(bool bSingle);
    /// Selects first..last (program change: no notification); a reversed range is kept as given.
    void SetSelection(std::optional<Day> first, std::optional<Day> last);
    std::optional<Day> GetSelectionStart() const { return m_selStart; }
    std::optional<Day> GetSelectionEnd() const { return m_selEnd; }
    /// The headings of the weekday columns, Monday first (the year's day names, say); each is
    /// shown by its first two characters. Until set: the locale's short day names.
    void SetWeekdayNames(const std::array<std::string, 7>& names) { m_weekdayNames = names; }
    const std::array<std::string, 7>& GetWeekdayNames() const { return m_weekdayNames; }
    /// The day under the point (client coordinates), or none.
    std::optional<Day> HitTest(const CPoint& point) const;
    bool IsAllowed(Day day) const;

    // IOwnerDrawControl
    void OnPaint(CDC& dc, const CRect& client) override;
    bool OnMouse(const CControlMouseEvent& event) override;
    bool OnKey(const CControlKeyEvent& event) override;
    CSize GetPreferredSize() const override;

    /// Wide enough for the widest two-letter weekday heading ("We") with room at both sides.
    static constexpr int kCellWidth = 26;
    static constexpr int kCellHeight = 18;
    static constexpr int kTitleHeight = 22;
    static constexpr int kMonthGap = 10;
    static constexpr int kWeekdayHeight = 16;

private:
    int MonthWidth() const { return 7 * kCellWidth; }
    int MonthHeight() const { return kTitleHeight + kWeekdayHeight + 6 * kCellHeight; }
    /// The month shown at that place of the grid.
    std::chrono::year_month MonthAt(int nIndex) const;
    void Pick(Day day, bool bExtend);

    CDialog* m_pDialog = nullptr;
    CDialogControl* m_pControl = nullptr;
    int m_nRows = 3;
    int m_nColumns = 5;
    Day m_firstMonth{};
    std::optional<Day> m_min, m_max, m_selStart, m_selEnd;
    bool m_bSingle = false;
    std::array<std::string, 7> m_weekdayNames = LocaleWeekdayNames();
};

/// The day of a time in local time; none for the time 0 (no date).
std::optional<std::chrono::sys_days> LocalDayOf(const CTime& time);
/// The day at 01:01:01 local time (the time the date dialogs store).
CTime LocalTimeOfDay(std::chrono::sys_days day);
/// "1.9.2026": the program's form of a day (the planner's days are written so).
std::string FormatCalendarDay(std::chrono::sys_days day);
/// Reads "2026-09-01", "1.9.2026" or "1/9/2026" (blanks around allowed); none for other texts
/// and for days that do not exist.
std::optional<std::chrono::sys_days> ParseCalendarDay(const std::string& text);
