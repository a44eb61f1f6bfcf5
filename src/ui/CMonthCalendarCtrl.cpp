/*
 * Draws a grid of months, turns clicks and keys into a selected day or range, and converts days to
 * and from local time and text. OnPaint and HitTest work out the same layout in opposite
 * directions, so a change to one needs the same change in the other. Mouse and keyboard both end
 * in Pick, which checks the allowed span, moves the selection, scrolls the months and notifies the
 * dialog last. The functions at the end of the file use no calendar state.
 */
#include "ui/CMonthCalendarCtrl.h"

#include <algorithm>
#include <ctime>
#include <string>

#include <fmt/format.h>

#include "platform/CTime.h"
#include "platform/Dialog.h"
#include "platform/Translate.h"

IMPLEMENT_DYNAMIC(CMonthCalendarCtrl, CObject)

namespace {

using namespace std::chrono;

constexpr COLORREF kCalendarBack = RGB(255, 255, 255);
constexpr COLORREF kCalendarTitle = RGB(230, 238, 250);
constexpr COLORREF kCalendarSelected = RGB(0, 120, 215);
constexpr COLORREF kCalendarDisabled = RGB(200, 200, 200);

sys_days CalendarFirstOfMonth(sys_days day) {
    const year_month_day ymd{day};
    return sys_days{ymd.year() / ymd.month() / 1};
}

/// Monday 0 .. Sunday 6.
int CalendarWeekdayIndex(sys_days day) {
    // c_encoding counts Sunday as 0, so adding 6 turns Monday's 1 into 0 and Sunday's 0 into 6.
    return static_cast<int>((weekday{day}.c_encoding() + 6) % 7);
}

}  // namespace

bool CMonthCalendarCtrl::Attach(CDialog* pDialog, int nId) {
    if (!pDialog || !pDialog->SubclassDlgItem(nId, this)) return false;
    m_pDialog = pDialog;
    m_pControl = pDialog->GetDlgItem(nId);
    // The default Day, 1 January 1970, means that no month was chosen yet; a month set before
    // attaching is kept.
    if (m_firstMonth == Day{}) ShowMonthOf(floor<days>(system_clock::now()));
    return true;
}

void CMonthCalendarCtrl::SetMonthGrid(int nRows, int nColumns) {
    m_nRows = std::max(1, nRows);
    m_nColumns = std::max(1, nColumns);
    if (m_pControl) m_pControl->Invalidate();
}

void CMonthCalendarCtrl::ShowMonthOf(Day day) {
    m_firstMonth = CalendarFirstOfMonth(day);
    if (m_pControl) m_pControl->Invalidate();
}

void CMonthCalendarCtrl::SetRange(std::optional<Day> from, std::optional<Day> to) {
    m_min = from;
    m_max = to;
}

void CMonthCalendarCtrl::SetSingleSelection(bool bSingle) {
    m_bSingle = bSingle;
    if (bSingle) m_selEnd = m_selStart;
}

void CMonthCalendarCtrl::SetSelection(std::optional<Day> first, std::optional<Day> last) {
    m_selStart = first;
    // Without a last day the selection is the first day alone, and two absent days clear it.
    m_selEnd = m_bSingle ? first : (last ? last : first);
    if (m_pControl) m_pControl->Invalidate();
}

bool CMonthCalendarCtrl::IsAllowed(Day day) const {
    return (!m_min || day >= *m_min) && (!m_max || day <= *m_max);
}

year_month CMonthCalendarCtrl::MonthAt(int nIndex) const {
    const year_month_day first{m_firstMonth};
    // Month arithmetic carries into the next year: with September 2026 shown first, index 4 is
    // January 2027.
    return year_month{first.year(), first.month()} + months{nIndex};
}

// Finds the month block first, then the cell in it, then takes off the empty cells before the 1st.
// Blocks repeat every 192 by 156 pixels. With September 2026 shown first, the point (200, 60)
// falls in block 1, October, at x 8 and y 22 below the headings. That is cell 7; October starts on
// a Thursday, so 7 - 3 = 4 gives 5 October, a Monday.
std::optional<CMonthCalendarCtrl::Day> CMonthCalendarCtrl::HitTest(const CPoint& point) const {
    const int nStepX = MonthWidth() + kMonthGap;
    const int nStepY = MonthHeight() + kMonthGap;
    // Division rounds towards zero, so a point slightly left of or above the grid would otherwise
    // count as the first block.
    if (point.x < 0 || point.y < 0) return std::nullopt;
    const int nCol = point.x / nStepX;
    const int nRow = point.y / nStepY;
    if (nCol >= m_nColumns || nRow >= m_nRows) return std::nullopt;
    const int x = point.x - nCol * nStepX;
    const int y = point.y - nRow * nStepY - kTitleHeight - kWeekdayHeight;
    // Leaves out the gap beside a month, its title and its headings. Six rows are enough for every
    // month: at most 6 empty cells and 31 days make 37 of 42.
    if (x >= MonthWidth() || y < 0 || y >= 6 * kCellHeight) return std::nullopt;
    const year_month month = MonthAt(nRow * m_nColumns + nCol);
    const sys_days first{month / 1};
    const int nCell = (y / kCellHeight) * 7 + x / kCellWidth - CalendarWeekdayIndex(first);
    const int nDays = static_cast<int>(static_cast<unsigned>(year_month_day_last{month / last}.day()));
    if (nCell < 0 || nCell >= nDays) return std::nullopt;
    return first + days{nCell};
}

void CMonthCalendarCtrl::OnPaint(CDC& dc, const CRect& client) {
    dc.FillSolidRect(client, kCalendarBack);
    dc.SetBkMode(TRANSPARENT);
    std::optional<Day> lo = m_selStart, hi = m_selEnd ? m_selEnd : m_selStart;
    // Shift can leave the end before the start. Only these copies are put in order; the members
    // keep the direction for the next extension.
    if (lo && hi && *hi < *lo) std::swap(lo, hi);
    for (int r = 0; r < m_nRows; ++r)
        for (int c = 0; c < m_nColumns; ++c) {
            const year_month month = MonthAt(r * m_nColumns + c);
            const int left = c * (MonthWidth() + kMonthGap);
            const int top = r * (MonthHeight() + kMonthGap);
            const CRect title(left, top, left + MonthWidth(), top + kTitleHeight - 2);
            dc.FillSolidRect(title, kCalendarTitle);
            dc.SetTextColor(RGB(0, 0, 0));
            dc.DrawText(CalendarMonthTitle(month), title, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            for (int w = 0; w < 7; ++w) {
                const CRect heading(left + w * kCellWidth, top + kTitleHeight, left + (w + 1) * kCellWidth,
                                    top + kTitleHeight + kWeekdayHeight);
                dc.SetTextColor(w >= 5 ? RGB(160, 0, 0) : RGB(90, 90, 90));
                dc.DrawText(Utf8Left(m_weekdayNames[static_cast<std::size_t>(w)], 2), heading,
                            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            }
            const sys_days first{month / 1};
            const int nOffset = CalendarWeekdayIndex(first);
            const int nDays = static_cast<int>(static_cast<unsigned>(year_month_day_last{month / last}.day()));
            for (int d = 0; d < nDays; ++d) {
                // Cells count from the Monday of the first row: in a month starting on a Tuesday
                // the 7th has cell 7, the Monday of the second row.
                const int nCell = nOffset + d;
                const int nDaysTop = top + kTitleHeight + kWeekdayHeight;
                const CRect cell(left + (nCell % 7) * kCellWidth, nDaysTop + (nCell / 7) * kCellHeight,
                                 left + (nCell % 7 + 1) * kCellWidth, nDaysTop + (nCell / 7 + 1) * kCellHeight);
                const Day day = first + days{d};
                const bool bSelected = lo && hi && day >= *lo && day <= *hi;
                if (bSelected) dc.FillSolidRect(cell, kCalendarSelected);
                // Selected comes before disabled, because SetSelection does not check the span and
                // may select days outside it.
                dc.SetTextColor(bSelected ? RGB(255, 255, 255) : IsAllowed(day) ? RGB(0, 0, 0) : kCalendarDisabled);
                dc.DrawText(std::to_string(d + 1), cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            }
        }
}

void CMonthCalendarCtrl::Pick(Day day, bool bExtend) {
    if (!IsAllowed(day)) return;
    if (bExtend && !m_bSingle && m_selStart) {
        // The start stays as the anchor and only the end moves, in either direction.
        m_selEnd = day;
    } else {
        m_selStart = m_selEnd = day;
    }
    // A picked day outside the shown months brings its month into view.
    const sys_days shownEnd{MonthAt(m_nRows * m_nColumns) / 1};
    if (day < m_firstMonth) ShowMonthOf(day);
    else if (day >= shownEnd) m_firstMonth = CalendarFirstOfMonth(sys_days{MonthAt(1) / 1});
    if (m_pControl) {
        m_pControl->Invalidate();
        // Comes after all changes, so a handler reads the new selection and months. It is sent
        // even if the same day is picked again.
        m_pControl->Notify(MCN_SELCHANGE);
    }
}

bool CMonthCalendarCtrl::OnMouse(const CControlMouseEvent& event) {
    if (event.m_kind != EMouseEvent::LButtonDown) return false;
    const std::optional<Day> day = HitTest(event.m_point);
    if (day) Pick(*day, (event.m_nFlags & MK_SHIFT) != 0);
    // A left press that hits no day still counts as handled.
    return true;
}

bool CMonthCalendarCtrl::OnKey(const CControlKeyEvent& event) {
    if (event.m_kind != EKeyEvent::KeyDown) return false;
    int nStep = 0;
    const bool bExtendKey = (event.m_nFlags & MK_SHIFT) != 0;
    if (event.m_nChar == VK_PRIOR || event.m_nChar == VK_NEXT) {
        // A month back or on, to the same day (or the month's last one).
        const std::optional<Day> fromDay = bExtendKey && m_selEnd ? m_selEnd : m_selStart;
        const year_month_day ymd{fromDay ? *fromDay : floor<days>(system_clock::now())};
        const year_month target = year_month{ymd.year(), ymd.month()} + months{event.m_nChar == VK_PRIOR ? -1 : 1};
        const day lastDay = year_month_day_last{target / last}.day();
        // The day is cut to the target month's length: a month on from 31 January 2026 is 28
        // February.
        Pick(sys_days{target / std::min(ymd.day(), lastDay)}, bExtendKey);
        return true;
    }
    switch (event.m_nChar) {
    case VK_LEFT: nStep = -1; break;
    case VK_RIGHT: nStep = 1; break;
    case VK_UP: nStep = -7; break;
    case VK_DOWN: nStep = 7; break;
    default: return false;
    }
    const bool bExtend = (event.m_nFlags & MK_SHIFT) != 0;
    const std::optional<Day> from = bExtend && m_selEnd ? m_selEnd : m_selStart;
    // With nothing selected, an arrow key picks today itself without taking the step.
    Pick(from ? *from + days{nStep} : floor<days>(system_clock::now()), bExtend);
    return true;
}

CSize CMonthCalendarCtrl::GetPreferredSize() const {
    // Gaps lie only between months: the default 3 rows of 5 need 950 by 458 pixels.
    return CSize(m_nColumns * MonthWidth() + (m_nColumns - 1) * kMonthGap, m_nRows * MonthHeight() + (m_nRows - 1) * kMonthGap);
}

std::string CalendarMonthTitle(year_month month) {
    static constexpr const char* kMonthTextIds[12] = {"#2200", "#2201", "#2202", "#2203", "#2204", "#2205",
                                                      "#2206", "#2207", "#2208", "#2209", "#2210", "#2211"};
    static constexpr const char* kEnglishMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                                       "July",    "August",   "September", "October", "November", "December"};
    const unsigned nMonth = static_cast<unsigned>(month.month());
    // A month number outside 1 to 12 would read past the name tables, so only the year is given.
    if (nMonth < 1 || nMonth > 12) return std::to_string(static_cast<int>(month.year()));
    std::string name = TranslateText(kMonthTextIds[nMonth - 1]);
    // Without a language file the id would come back as it is: the English name stands in.
    if (name.empty() || ParseTextId(name) >= 0) name = kEnglishMonths[nMonth - 1];
    return name + " " + std::to_string(static_cast<int>(month.year()));
}

std::array<std::string, 7> LocaleWeekdayNames() {
    std::array<std::string, 7> names;
    for (int i = 0; i < 7; ++i) {
        std::tm t{};
        // "%a" needs no other field than the weekday, which counts from Sunday as 0: i = 0 gives
        // 1, Monday, and i = 6 gives 0, Sunday.
        t.tm_wday = (i + 1) % 7;  // Monday first
        char buffer[64] = {};
        names[static_cast<std::size_t>(i)] = std::strftime(buffer, sizeof buffer, "%a", &t) ? buffer : "";
    }
    return names;
}

std::optional<sys_days> LocalDayOf(const CTime& time) {
    if (time.GetTime() == 0) return std::nullopt;
    const std::time_t t = static_cast<std::time_t>(time.GetTime());
    std::tm local{};
    if (!localtime_r(&t, &local)) return std::nullopt;
    return sys_days{year{local.tm_year + 1900} / month{static_cast<unsigned>(local.tm_mon + 1)} /
                    day{static_cast<unsigned>(local.tm_mday)}};
}

CTime LocalTimeOfDay(sys_days dayValue) {
    const year_month_day ymd{dayValue};
    std::tm local{};
    local.tm_year = static_cast<int>(ymd.year()) - 1900;
    local.tm_mon = static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
    local.tm_mday = static_cast<int>(static_cast<unsigned>(ymd.day()));
    local.tm_hour = local.tm_min = local.tm_sec = 1;
    // Lets mktime decide whether summer time applies on that day. A fixed 0 would shift summer
    // days by the summer time difference.
    local.tm_isdst = -1;
    return CTime(static_cast<std::int64_t>(std::mktime(&local)));
}

std::string FormatCalendarDay(sys_days dayValue) {
    const year_month_day ymd{dayValue};
    // Day first without leading zeros, as the planner and the substitution prints write days.
    return fmt::format("{}.{}.{}", static_cast<unsigned>(ymd.day()), static_cast<unsigned>(ymd.month()),
                       static_cast<int>(ymd.year()));
}

std::optional<sys_days> ParseCalendarDay(const std::string& text) {
    // Three numbers split by one kind of separator: "-" year first, "." or "/" day first.
    int parts[3] = {0, 0, 0};
    char separator = 0;
    std::size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos) return std::nullopt;
    for (int k = 0; k < 3; ++k) {
        const std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        // One to four digits for each number, which also keeps std::stoi within range.
        if (i == start || i - start > 4) return std::nullopt;
        parts[k] = std::stoi(text.substr(start, i - start));
        if (k < 2) {
            if (i >= text.size() || (text[i] != '-' && text[i] != '.' && text[i] != '/')) return std::nullopt;
            if (separator && text[i] != separator) return std::nullopt;
            separator = text[i++];
        }
    }
    if (text.find_first_not_of(" \t", i) != std::string::npos) return std::nullopt;
    // "2026-09-01" is read as 2026, 9, 1 and "1.9.2026" as 1, 9, 2026, so the month is the middle
    // number either way.
    const int y = separator == '-' ? parts[0] : parts[2];
    const int m = parts[1];
    const int d = separator == '-' ? parts[2] : parts[0];
    // Also refuses short years and the wrong order: in "2026.9.1" the year would be 1.
    if (y < 1900 || y > 2200) return std::nullopt;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
    // Refuses days the month does not have, such as 31.4.2026 or 29.2.2026.
    if (!ymd.ok()) return std::nullopt;
    return sys_days{ymd};
}
