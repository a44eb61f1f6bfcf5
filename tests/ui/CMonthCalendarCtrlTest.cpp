// The month calendar heads its day columns with weekday names: the locale's short names
// until the owner gives its own (the year's day names), each cut to two characters. Each
// month's title is its name in the program's language and the year.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <string>
#include <vector>

#include "platform/CRecordingDC.h"
#include "platform/Translate.h"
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
    EXPECT_EQ(texts[0], "September 2026");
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

TEST(MonthCalendar, MonthTitlesNameTheMonthInTheProgramsLanguage) {
    ClearTranslations();
    const struct {
        year_month month;
        const char* textId;  // a text given for the month, or none
        const char* text;
        const char* title;
    } cases[] = {
        {2026y / September, nullptr, nullptr, "September 2026"},  // no language file: English
        {2027y / January, nullptr, nullptr, "January 2027"},
        {2026y / December, nullptr, nullptr, "December 2026"},
        {2027y / February, "#2201", "Február", "Február 2027"},
        {2027y / May, "#2204", "Máj", "Máj 2027"},
    };
    for (const auto& c : cases) {
        if (c.textId) {
            ASSERT_TRUE(RegisterTranslation(c.textId, c.text));
        }
        EXPECT_EQ(CalendarMonthTitle(c.month), c.title);
    }

    // Every month of a grid that crosses the year's end shows its own title.
    CMonthCalendarCtrl calendar;
    calendar.SetMonthGrid(1, 3);
    calendar.ShowMonthOf(2026y / November / 15);
    std::vector<std::string> titles;
    for (const std::string& text : CalendarTexts(calendar)) {
        if (text.size() > 4 && text.find(' ') != std::string::npos) titles.push_back(text);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"November 2026", "December 2026", "January 2027"}));
    ClearTranslations();
}
