// The month calendar heads its day columns with weekday names: the locale's short names
// until the owner gives its own (the year's day names), each cut to two characters.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <string>
#include <vector>

#include "platform/CRecordingDC.h"
#include "ui/CMonthCalendarCtrl.h"

namespace {

using namespace std::chrono;

std::vector<std::string> CalendarTexts(CMonthCalendarCtrl& calendar) {
    CRecordingDC dc;
    calendar.OnPaint(dc, CRect(CPoint(0, 0), calendar.GetPreferredSize()));
    std::vector<std::string> out;
    for (const DrawEntry* e : dc.GetEntries(DrawKind::DrawText)) out.push_back(e->ShownText());
    return out;
}

}  // namespace

TEST(MonthCalendar, WeekdayHeadingsAboveTheDays) {
    std::setlocale(LC_TIME, "C");
    CMonthCalendarCtrl calendar;
    calendar.SetMonthGrid(1, 1);
    calendar.ShowMonthOf(2026y / September / 1);  // a Tuesday
    std::vector<std::string> texts = CalendarTexts(calendar);
    ASSERT_GE(texts.size(), 8u);
    EXPECT_EQ(texts[0], "2026-09");
    EXPECT_EQ(std::vector<std::string>(texts.begin() + 1, texts.begin() + 8),
              (std::vector<std::string>{"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"}));

    calendar.SetWeekdayNames({"Pondelok", "Utorok", "Streda", "Štvrtok", "Piatok", "Sobota", "Nedeľa"});
    texts = CalendarTexts(calendar);
    EXPECT_EQ(std::vector<std::string>(texts.begin() + 1, texts.begin() + 8),
              (std::vector<std::string>{"Po", "Ut", "St", "Št", "Pi", "So", "Ne"}));

    // The headings push the days down: the first row starts below them.
    const int y = CMonthCalendarCtrl::kTitleHeight + CMonthCalendarCtrl::kWeekdayHeight + 2;
    EXPECT_EQ(calendar.HitTest(CPoint(CMonthCalendarCtrl::kCellWidth + 2, y)), sys_days{2026y / September / 1});
    EXPECT_EQ(calendar.HitTest(CPoint(CMonthCalendarCtrl::kCellWidth + 2, y - 4)), std::nullopt);
}

TEST(MonthCalendar, PageKeysMoveAMonthToTheSameDayOrTheMonthsLast) {
    CMonthCalendarCtrl calendar;
    calendar.SetMonthGrid(1, 1);
    calendar.ShowMonthOf(2026y / January / 1);
    calendar.SetSelection(sys_days{2026y / January / 31}, sys_days{2026y / January / 31});
    CControlKeyEvent key;
    key.m_kind = EKeyEvent::KeyDown;
    key.m_nChar = VK_NEXT;
    EXPECT_TRUE(calendar.OnKey(key));
    EXPECT_EQ(calendar.GetSelectionStart(), sys_days{2026y / February / 28});
    EXPECT_EQ(calendar.GetFirstShownMonth(), sys_days{2026y / February / 1});  // brought into view
    key.m_nChar = VK_PRIOR;
    EXPECT_TRUE(calendar.OnKey(key));
    EXPECT_EQ(calendar.GetSelectionStart(), sys_days{2026y / January / 28});
    EXPECT_EQ(calendar.GetFirstShownMonth(), sys_days{2026y / January / 1});
}
