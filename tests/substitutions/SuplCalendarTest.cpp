// The school-year calendar, the timetable versions over it and the mapping of calendar days
// onto the timetable's days and weeks.

#include <gtest/gtest.h>

#include "SuplFixture.h"

using namespace suplfix;

namespace {

struct CalendarCase {
    int nDay, nMonth, nYear;
    int nExpectedDays;
};

TEST(SuplCalendar, DayCountFollowsTheFebruaryOfTheSchoolYear) {
    const CalendarCase cases[] = {
        {1, 9, 2023, 366},  // February 2024
        {1, 9, 2024, 365},
        {1, 3, 2024, 365},  // February 2025
        {1, 2, 2024, 366},  // February 2024 itself
    };
    for (const auto& c : cases) {
        CSuplDoc doc;
        doc.m_today = {c.nYear, c.nMonth, c.nDay};
        doc.m_nStartDay = c.nDay;
        doc.m_nStartMonth = c.nMonth;
        doc.m_nStartYear = c.nYear;
        doc.BuildYearCalendar();
        EXPECT_EQ(doc.m_nDayCount, c.nExpectedDays) << c.nDay << "." << c.nMonth << "." << c.nYear;
        // The last day is the day before the start date one year on.
        const CDenInfo& last = doc.m_calendar[static_cast<std::size_t>(doc.m_nDayCount - 1)];
        EXPECT_EQ(last.m_nYear, c.nYear + 1);
        EXPECT_EQ(last.m_nMonth, c.nMonth == 1 ? 12 : c.nMonth - 1 + (c.nDay > 1 ? 1 : 0));
    }
}

TEST(SuplCalendar, DatesWeekdaysAndLookups) {
    SuplYear y;
    const CSuplDoc& doc = y.doc;
    EXPECT_EQ(doc.m_calendar[0].m_nWeekday, 4);  // Friday
    EXPECT_EQ(doc.m_calendar[kMonday].m_nWeekday, 0);
    const int nApril = doc.FindDayIndex(31, 4, 2024, 0);  // no 31 April: steps back to the 30th
    ASSERT_GE(nApril, 0);
    EXPECT_EQ(doc.m_calendar[static_cast<std::size_t>(nApril)].m_nDay, 30);
    EXPECT_EQ(doc.m_calendar[static_cast<std::size_t>(nApril)].m_nMonth, 4);
    const int nLeap = doc.FindDayIndex(29, 2, 2024, 0);
    EXPECT_EQ(doc.m_calendar[static_cast<std::size_t>(nLeap)].m_nDay, 29);
    EXPECT_EQ(doc.DateStamp(0), 20230901);
    EXPECT_EQ(doc.NextSchoolDay(0), kMonday);  // Friday -> Monday
    EXPECT_EQ(doc.NextSchoolDay(doc.m_nDayCount - 2), doc.m_nDayCount - 1);
}

TEST(SuplCalendar, WithoutAStartDateTheSchoolYearOfToday) {
    struct {
        int nMonth, nExpectedYear;
    } cases[] = {{7, 2023}, {8, 2024}, {1, 2023}, {12, 2024}};
    for (const auto& c : cases) {
        CSuplDoc doc;
        doc.BuildYearCalendar(2024, c.nMonth, 15);
        EXPECT_EQ(doc.m_nStartYear, c.nExpectedYear) << c.nMonth;
        EXPECT_EQ(doc.m_nStartMonth, 9);
        EXPECT_EQ(doc.m_nStartDay, 1);
    }
}

TEST(SuplCalendar, CurrentDayFromToday) {
    CSuplDoc doc;
    doc.m_nStartDay = 1;
    doc.m_nStartMonth = 9;
    doc.m_nStartYear = 2023;
    doc.BuildYearCalendar(2023, 8, 20);  // before day 0
    EXPECT_EQ(doc.m_nCurrentDay, 0);
    doc.BuildYearCalendar(2023, 9, 4);
    EXPECT_EQ(doc.m_nCurrentDay, 3);
    doc.m_nKeepCurrentDay = 0;
    doc.BuildYearCalendar(2023, 9, 2);  // Saturday moves on to Monday
    EXPECT_EQ(doc.m_nCurrentDay, 3);
}

TEST(SuplVersions, ValidVersionAndSplit) {
    SuplYear y;
    CSuplDoc& doc = y.doc;
    ASSERT_EQ(doc.m_versions.m_versions.size(), 2u);
    CSuplPuxvrh* first = doc.m_versions.m_versions[0].get();
    CSuplPuxvrh* second = doc.m_versions.m_versions[1].get();
    EXPECT_EQ(doc.GetVersionForDay(99), first);
    EXPECT_EQ(doc.GetVersionForDay(100), second);
    EXPECT_EQ(first->m_nLastDay, 99);

    auto v = std::make_unique<CSuplPuxvrh>(&doc);
    v->m_nStartDay = 40;
    v->m_nLastDay = 60;
    v->m_strFileName = "new.pxq";
    doc.m_versions.AddVersion(std::move(v));
    std::vector<std::pair<int, int>> ranges;
    for (const auto& p : doc.m_versions.m_versions) ranges.emplace_back(p->m_nStartDay, p->m_nLastDay);
    const std::vector<std::pair<int, int>> expected{{0, 39}, {40, 60}, {61, 99}, {100, doc.m_nDayCount - 1}};
    EXPECT_EQ(ranges, expected);
    EXPECT_EQ(doc.m_versions.m_versions[2]->m_strName, first->m_strName);

    // A version that starts on day 0 and covers the whole first one replaces it.
    auto w = std::make_unique<CSuplPuxvrh>(&doc);
    w->m_nStartDay = 0;
    w->m_nLastDay = 99;
    doc.m_versions.AddVersion(std::move(w));
    EXPECT_EQ(doc.m_versions.m_versions.size(), 2u);

    // Removing the day-0 version with fix start moves the next one to day 0.
    doc.m_versions.RemoveVersion(doc.m_versions.m_versions[0].get(), true);
    ASSERT_EQ(doc.m_versions.m_versions.size(), 1u);
    EXPECT_EQ(doc.m_versions.m_versions[0]->m_nStartDay, 0);
}

TEST(SuplVersions, FileNamesAndDuplicateNames) {
    EXPECT_EQ(CSuplPuxvrh::MakeFileName(1000, "school.pux"), "1000_school.pxq");
    EXPECT_EQ(CSuplPuxvrh::MakeFileName(1000, "school"), "1000_school.pxq");
    EXPECT_EQ(CSuplPuxvrh::MakeFileName(1000, ".pux"), "1000_.pxq");

    SuplYear y;
    auto pDoc = MakeTimetable();
    auto* dup = new CTrieda;
    dup->AttachToRok(pDoc->m_pRok);
    dup->m_strName = dup->m_strShortName = "1A";
    pDoc->m_pRok->AddTrieda(dup, true);
    auto v = std::make_unique<CSuplPuxvrh>(&y.doc);
    v->m_nStartDay = 200;
    v->AdoptDocument(std::move(pDoc));
    std::string error;
    EXPECT_FALSE(y.doc.ApplyTimetableVersion(std::move(v), error));
    EXPECT_NE(error.find(" '1A'"), std::string::npos) << error;
    EXPECT_EQ(y.doc.m_versions.m_versions.size(), 2u);
}

TEST(SuplCalendar, TimetableDayMapping) {
    {
        // An A/B fortnight: the second week's days are 5 to 9. The first week is the one of
        // day 0 (Friday 1 September, timetable day 4), so Monday 4 September is in week 2.
        SuplYear y(10);
        CSuplDoc& doc = y.doc;
        EXPECT_EQ(doc.m_calendar[0].m_nTimetableDay, 4);
        EXPECT_EQ(doc.m_calendar[kMonday].m_nTimetableDay, 5);
        EXPECT_EQ(doc.m_calendar[kMonday + 4].m_nTimetableDay, 9);
        EXPECT_EQ(doc.m_calendar[kMonday + 7].m_nTimetableDay, 0);
        EXPECT_EQ(doc.m_calendar[kMonday + 5].m_nTimetableDay, -1);  // Saturday: no lessons
    }
    {
        SuplYear y(5);
        CSuplDoc& doc = y.doc;
        EXPECT_EQ(doc.m_calendar[kMonday + 4].m_nTimetableDay, 4);  // Friday
        doc.ShiftTimetableDay(1, true, kMonday + 4);
        EXPECT_EQ(doc.m_calendar[kMonday + 4].m_nTimetableDay, 0);
        EXPECT_EQ(doc.m_calendar[kMonday + 3].m_nTimetableDay, 3);
    }
}

TEST(SuplIntervals, DayRangesOfTheIntervalKinds) {
    SuplYear y;
    CSuplDoc& doc = y.doc;
    int a = 0, b = 0;
    doc.m_nCurrentDay = kMonday + 5;  // Saturday 9 September
    doc.GetDayRange(4, a, b);
    EXPECT_EQ(a, kMonday);
    EXPECT_EQ(b, kMonday + 4);
    doc.m_nCurrentDay = 0;  // the year starts on a Friday: no Monday before
    doc.GetDayRange(4, a, b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    doc.m_nCurrentDay = doc.m_nDayCount - 1;
    doc.GetDayRange(7, a, b);
    EXPECT_EQ(b, doc.m_nDayCount - 1);
    doc.m_nCurrentDay = 30;  // 1 October
    doc.GetDayRange(11, a, b);
    EXPECT_EQ(a, 30);
    EXPECT_EQ(b, 30);
    doc.m_nPrintFirstDay = doc.m_nPrintLastDay = -1;
    doc.m_nCurrentDay = 12;
    doc.GetDayRange(12, a, b);
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, 12);
    EXPECT_EQ(doc.m_nPrintFirstDay, 12);
}

}  // namespace
