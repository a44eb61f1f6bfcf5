// Outputs: the printed day (heading, absence lists, rows) through the recording context, the
// XML export, and loading the substitution folder (missing and damaged data).

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <tuple>

#include "SuplFixture.h"
#include "core/XMLNode.h"
#include "platform/CRecordingDC.h"
#include "platform/FileUtil.h"
#include "platform/PrintHost.h"
#include "platform/Translate.h"
#include "substitutions/SuplPrint.h"
#include "substitutions/SuplSpreadsheet.h"
#include "substitutions/SuplXml.h"

using namespace suplfix;

namespace {

int SuplOutputWidth(const std::string& s) { return static_cast<int>(s.size()) * 10; }

TEST(SuplPrint, AbsenceListLines) {
    SuplYear y;
    const int d = kMonday + 1;  // no lessons on Tuesday: only the lists matter
    SAbsenceListStyle style = DefaultAbsenceListStyle(AbsenceListTeachers);
    style.m_strHeading = "Absent:";
    EXPECT_TRUE(LayoutAbsenceList(y.doc, d, AbsenceListTeachers, style, 10000, SuplOutputWidth).empty());
    y.Absent("T1", d);
    EXPECT_EQ(LayoutAbsenceList(y.doc, d, AbsenceListTeachers, style, 10000, SuplOutputWidth),
              (std::vector<std::string>{"Absent:", " T1"}));
    y.Absent("T2", d);
    y.Absent("T3", d);
    const std::string joined = " T1, T2 " + TranslateId(2091) + " T3";
    EXPECT_EQ(LayoutAbsenceList(y.doc, d, AbsenceListTeachers, style, 10000, SuplOutputWidth),
              (std::vector<std::string>{"Absent:", joined}));
    style.m_bInlineHeading = true;
    EXPECT_EQ(LayoutAbsenceList(y.doc, d, AbsenceListTeachers, style, 10000, SuplOutputWidth),
              (std::vector<std::string>{"Absent:" + joined}));
    // Too narrow: a new line begins with the entry itself.
    style.m_bInlineHeading = false;
    EXPECT_EQ(LayoutAbsenceList(y.doc, d, AbsenceListTeachers, style, 8 + 10 * 7, SuplOutputWidth),
              (std::vector<std::string>{"Absent:", " T1, T2", "T3"}));
    // The classes' list holds none of these.
    EXPECT_TRUE(LayoutAbsenceList(y.doc, d, AbsenceListClasses, DefaultAbsenceListStyle(AbsenceListClasses), 10000,
                                  SuplOutputWidth)
                    .empty());
}

TEST(SuplPrint, PartOfTheDayShowsThePeriods) {
    SuplYear y;
    y.Absent("T1", kMonday, 2, 3);
    SAbsenceListStyle style;
    style.m_strHeading = "H";
    EXPECT_EQ(LayoutAbsenceList(y.doc, kMonday, AbsenceListTeachers, style, 10000, SuplOutputWidth),
              (std::vector<std::string>{"H", " T1(2-3)"}));
}

std::vector<std::string> SuplOutputTexts(const CRecordingDC& dc) {
    std::vector<std::string> out;
    for (const DrawEntry* e : dc.GetEntries(DrawKind::TextOut)) out.push_back(e->text);
    return out;
}

TEST(SuplPrint, DayPageAndHoliday) {
    SuplYear y;
    y.Absent("T1", kMonday);
    for (const auto& r : y.doc.m_records.Day(kMonday)) y.doc.SetSubstitute(r.get(), y.T("T3"));
    CRecordingDC dc(CSize(2100, 2970));
    DrawSubstitutionDayPage(y.doc, dc, kMonday, CRect(0, 0, 2100, 2970));
    const auto texts = SuplOutputTexts(dc);
    EXPECT_EQ(texts.front(), TranslateId(1474));
    EXPECT_EQ(texts[1], FormatPrintedDayLine(y.doc, kMonday));
    EXPECT_NE(std::find(texts.begin(), texts.end(), " T1"), texts.end());
    // The table: the visible columns of table 0 as headers, a row per record.
    std::vector<std::string> cells;
    for (const DrawEntry* e : dc.GetEntries(DrawKind::DrawText)) cells.push_back(e->text);
    ASSERT_GE(cells.size(), 8u);
    EXPECT_EQ(cells[0], TranslateText("#1995"));  // the absentee's column comes first
    EXPECT_NE(std::find(cells.begin(), cells.end(), TranslateText("#2041")), cells.end());
    EXPECT_NE(std::find(cells.begin(), cells.end(), "T3"), cells.end());
    EXPECT_NE(std::find(cells.begin(), cells.end(), "1A"), cells.end());
    // A table without visible columns prints neither headers nor cells.
    for (auto& c : y.doc.m_printColumns.m_columns[0]) c.m_nVisible = 0;
    CRecordingDC none(CSize(2100, 2970));
    DrawSubstitutionDayPage(y.doc, none, kMonday, CRect(0, 0, 2100, 2970));
    EXPECT_TRUE(none.GetEntries(DrawKind::DrawText).empty());
    y.doc.m_printColumns.SetDefaultColumns();

    y.doc.m_calendar[kMonday].m_nHoliday = 1;
    EXPECT_EQ(FormatPrintedDayLine(y.doc, kMonday).rfind(TranslateId(3882) + " - ", 0), 0u);
    CRecordingDC holiday(CSize(2100, 2970));
    DrawSubstitutionDayPage(y.doc, holiday, kMonday, CRect(0, 0, 2100, 2970));
    const auto holidayTexts = SuplOutputTexts(holiday);
    ASSERT_GE(holidayTexts.size(), 2u);
    EXPECT_EQ(holidayTexts[1], FormatPrintedDayLine(y.doc, kMonday));
    // Title and date line, no lists: the footer's texts follow.
    EXPECT_TRUE(std::all_of(holidayTexts.begin() + 2, holidayTexts.end(), [](const std::string& t) {
        return t == "Tyv " || t == TranslateText("#2093") || t.rfind(TranslateText("#6601"), 0) == 0;
    }));
    EXPECT_EQ(GetDefaultPrintTitle(2), TranslateId(2114));
    EXPECT_EQ(GetDefaultPrintTitle(12), "");
}

/// Every heading of the day's table shows whole: one wider than its column is drawn smaller
/// instead of being cut ("Reason" read "Reas..." on the printed day).
TEST(SuplPrint, TableHeadingsShowWhole) {
    // The headings as the program shows them (the English texts of the language file).
    std::ifstream in(GetProgramDataFolder() / "lang" / "lang.tyv");
    const std::vector<std::string> ids = {"#1995", "#2035", "#2036", "#2037", "#2038", "#2039", "#2041", "#2042"};
    std::string line, id;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '#') id = line;
        else if (line.rfind("EN [", 0) == 0 && std::find(ids.begin(), ids.end(), id) != ids.end())
            RegisterTranslation(id, line.substr(4, line.rfind(']') - 4));
    }
    SuplYear y;
    y.Absent("T1", kMonday);
    y.doc.m_printColumns.SetDefaultColumns();
    const CTlacStlpceManag& columns = y.doc.m_printColumns;
    std::vector<std::string> titles;
    for (const CTlacStlpec* c = columns.GetNextVisibleColumn(0, -1); c; c = columns.GetNextVisibleColumn(0, c->m_nPosition))
        titles.push_back(c->m_strTitle);
    ASSERT_GE(titles.size(), 5u);
    for (int nWidth : {2100, 2480}) {
        CRecordingDC dc(CSize(nWidth, 2970));
        DrawSubstitutionDayPage(y.doc, dc, kMonday, CRect(0, 0, nWidth, 2970));
        const std::vector<const DrawEntry*> cells = dc.GetEntries(DrawKind::DrawText);
        ASSERT_GE(cells.size(), titles.size());
        for (std::size_t i = 0; i < titles.size(); ++i)
            EXPECT_EQ(cells[i]->ShownText(), titles[i]) << "width " << nWidth << ", column " << i;
    }
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Reason"), titles.end());
    ClearTranslations();
}

/// A cell's text a little wider than its column is drawn smaller instead of being cut: an
/// absent teacher's name read "Gajdos Ja..." on the day's sheet beside empty columns.
TEST(SuplPrint, TableCellsShowWholeWhenASmallerFontHoldsThem) {
    SuplYear y;
    const std::string name = "Gajdosova";
    y.T("T1")->m_strName = name;
    for (const auto& v : y.doc.m_versions.m_versions)
        for (CObject* p : v->GetRok()->m_lstUcitelia)
            if (static_cast<CUcitel*>(p)->m_strName == "T1") static_cast<CUcitel*>(p)->m_strName = name;
    y.Absent(name, kMonday);
    ASSERT_FALSE(y.doc.m_records.Day(kMonday).empty());
    y.doc.m_printColumns.SetDefaultColumns();
    for (int nWidth : {1900, 2100}) {
        CRecordingDC dc(CSize(nWidth, 2970));
        DrawSubstitutionDayPage(y.doc, dc, kMonday, CRect(0, 0, nWidth, 2970));
        int nNames = 0;
        for (const DrawEntry* e : dc.GetEntries(DrawKind::DrawText))
            if (e->text == name) {
                ++nNames;
                EXPECT_EQ(e->ShownText(), name) << "width " << nWidth;
            }
        EXPECT_GE(nNames, 2) << "the absentee's and the teacher's columns";
    }
}

TEST(SuplPrint, TableRowsSortByPeriodAsNumbersAndBreaksBeforeTheirPeriod) {
    SuplYear y;
    y.Absent("T1", kMonday, 2, 3);  // the double lesson's third period and the duty before it
    auto& list = y.doc.m_records.Day(kMonday);
    ASSERT_EQ(list.size(), 2u);
    CRurazuriziAbstract* card = list[0]->IsDuty() ? list[1].get() : list[0].get();
    CRurazuriziAbstract* duty = list[0]->IsDuty() ? list[0].get() : list[1].get();
    CRurazuriziAbstract* late = y.doc.m_records.NewCardRecord(kMonday, 1, 0, 10, nullptr);
    CRurazuriziAbstract* early = y.doc.m_records.NewCardRecord(kMonday, 1, 0, 9, nullptr);
    // Period 9 before 10 (numbers, not texts); the duty in the break before period 3 before the
    // lesson of period 3; equal keys keep their order.
    EXPECT_LT(CompareSuplPrintRows(2, *early, *late), 0);
    EXPECT_LT(CompareSuplPrintRows(2, *duty, *card), 0);
    EXPECT_EQ(CompareSuplPrintRows(2, *card, *card), 0);
    auto& keys = y.doc.m_printColumns.m_sortKeys[0];
    keys = {2, -1, -1, -1};
    const auto rows = SortSuplPrintRows(y.doc, 0, kMonday);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], duty);
    EXPECT_EQ(rows[1], card);
    EXPECT_EQ(rows[2], early);
    EXPECT_EQ(rows[3], late);
    // Cells: the absentee, a missing substitute and absentee as "-", the cancelled lesson.
    EXPECT_EQ(GetSuplPrintCellText(*card, 0), "T1");
    EXPECT_EQ(GetSuplPrintCellText(*card, 6), "-");
    EXPECT_EQ(GetSuplPrintCellText(*late, 0), "-");
    EXPECT_EQ(GetSuplPrintCellText(*card, 3), "1A");
    card->m_nCancelled = 1;
    EXPECT_EQ(GetSuplPrintCellText(*card, 6), TranslateId(2044));
}

/// The texts of the table cells a page drew, in drawing order.
std::vector<std::string> SuplOutputCells(const CRecordingDC& dc) {
    std::vector<std::string> out;
    for (const DrawEntry* e : dc.GetEntries(DrawKind::DrawText)) out.push_back(e->ShownText());
    return out;
}

/// The cells of the row whose first cell is the text (empty when no row begins with it).
std::vector<std::string> SuplOutputRow(const std::vector<std::string>& cells, std::size_t nColumns,
                                       const std::string& first) {
    for (std::size_t i = nColumns; i + nColumns <= cells.size(); i += nColumns)
        if (cells[i] == first)
            return {cells.begin() + static_cast<long>(i), cells.begin() + static_cast<long>(i + nColumns)};
    return {};
}

/// The summaries of a range: one row per teacher, the records of each type he covered (and
/// the days with one) or of each reason his absences caused, by the shared count mode.
TEST(SuplPrint, SummariesCountTheRangePerTeacher) {
    SuplYear y;
    y.doc.RebuildPrintColumnTables();
    CChybajuci* a = y.Absent("T1", kMonday);
    a->m_pDovod = y.doc.m_reasons.front().get();
    int nCards = 0;
    for (const auto& r : y.doc.m_records.Day(kMonday)) {
        if (r->IsDuty()) continue;
        y.doc.SetSubstitute(r.get(), y.T("T3"));
        r->m_pType = y.doc.m_types.front().get();
        ++nCards;
    }
    ASSERT_EQ(nCards, 2);  // the double lesson
    struct SCase {
        int nKind;
        int nMode;
        std::string teacher;
        std::string first;  // the first count column
        std::string total;
    };
    const std::vector<SCase> cases = {
        {2, 0, "T3", "2 (1)", "2 (1)"}, {2, 1, "T3", "2", "2"},         {2, 2, "T3", "1", "1"},
        {2, 0, "T2", "-", "-"},         {3, 0, "T1", "2 (1)", "2 (1)"}, {3, 0, "T3", "-", "-"},
    };
    for (const SCase& c : cases) {
        y.doc.m_nSummaryCountMode = c.nMode;
        CTlacZostavaSupl* pReport = y.doc.FindPrintReport(c.nKind);
        ASSERT_NE(pReport, nullptr);
        CSuplPrintout printout(y.doc, pReport, kMonday - 3, kMonday + 4);
        ASSERT_EQ(printout.m_rows.size(), y.doc.m_teachers.size()) << "a row per listed teacher";
        printout.Paginate(CRect(0, 0, 2100, 2970));
        ASSERT_EQ(printout.m_pages.size(), 1u);
        CRecordingDC dc(CSize(2100, 2970));
        printout.DrawPage(dc, 0, CRect(0, 0, 2100, 2970));
        const auto texts = SuplOutputTexts(dc);
        ASSERT_GE(texts.size(), 2u);
        EXPECT_EQ(texts[0], GetPrintTitle(y.doc, c.nKind));
        EXPECT_EQ(texts[1], FormatDayRangeLong(y.doc, kMonday - 3, kMonday + 4)) << "the range under the title";
        const std::size_t nColumns = static_cast<std::size_t>(y.doc.m_printColumns.CountVisibleColumns(c.nKind));
        const auto cells = SuplOutputCells(dc);
        ASSERT_EQ(cells.size(), nColumns * (1 + y.doc.m_teachers.size())) << "kind " << c.nKind;
        EXPECT_EQ(cells[0], TranslateText("#2043"));
        EXPECT_EQ(cells[1], c.nKind == 2 ? y.doc.m_types.front()->m_strName : y.doc.m_reasons.front()->m_strName);
        const auto row = SuplOutputRow(cells, nColumns, c.teacher);
        ASSERT_EQ(row.size(), nColumns) << c.teacher;
        EXPECT_EQ(row[1], c.first) << "kind " << c.nKind << ", mode " << c.nMode << ", " << c.teacher;
        EXPECT_EQ(row.back(), c.total) << "kind " << c.nKind << ", mode " << c.nMode << ", " << c.teacher;
    }
    // A range that misses the day counts nothing.
    y.doc.m_nSummaryCountMode = 0;
    CSuplPrintout later(y.doc, y.doc.FindPrintReport(2), kMonday + 1, kMonday + 4);
    const auto it = std::find_if(later.m_rows.begin(), later.m_rows.end(),
                                 [&](const CSuplPrintout::SRow& r) { return r.m_pTeacher == y.T("T3"); });
    ASSERT_NE(it, later.m_rows.end());
    EXPECT_EQ(later.GetCellText(*it, 2), "-");
    EXPECT_EQ(later.GetCellText(*it, 1), "-");
}

/// Day printouts: each day of the range starts a page of its own; rows that do not fit go on
/// to the next page, each row printed once; the note of the day comes after its last row and
/// takes that row along to a page with room for it. The printout by class leaves out the
/// duties and has its second heading line.
TEST(SuplPrint, DayPrintoutsPageByDayAndByClass) {
    SuplYear y;
    y.Absent("T1", kMonday);
    CSuplPrintout three(y.doc, y.doc.FindPrintReport(0), kMonday, kMonday + 2);
    three.Paginate(CRect(0, 0, 2100, 2970));
    ASSERT_EQ(three.m_pages.size(), 3u) << "a page per day, also without records";
    EXPECT_EQ(three.m_pages[0].m_nEndRow - three.m_pages[0].m_nFirstRow, 3);
    EXPECT_EQ(three.m_pages[1].m_nDay, kMonday + 1);
    EXPECT_EQ(three.m_pages[1].m_nFirstRow, three.m_pages[1].m_nEndRow);
    // A day whose rows need more than a sheet.
    for (int i = 0; i < 60; ++i) y.doc.m_records.NewCardRecord(kMonday, 1, 0, i % 9, nullptr);
    const int nRows = static_cast<int>(y.doc.m_records.Day(kMonday).size());
    CSuplPrintout many(y.doc, y.doc.FindPrintReport(0), kMonday, kMonday);
    many.Paginate(CRect(0, 0, 2100, 2970));
    ASSERT_GE(many.m_pages.size(), 2u);
    int nPrinted = 0;
    for (std::size_t i = 0; i < many.m_pages.size(); ++i) {
        const auto& page = many.m_pages[i];
        EXPECT_EQ(page.m_nFirstRow, nPrinted) << "page " << i;
        CRecordingDC dc(CSize(2100, 2970));
        many.DrawPage(dc, static_cast<int>(i), CRect(0, 0, 2100, 2970));
        const std::size_t nColumns = static_cast<std::size_t>(y.doc.m_printColumns.CountVisibleColumns(0));
        EXPECT_EQ(SuplOutputCells(dc).size(),
                  nColumns * static_cast<std::size_t>(1 + page.m_nEndRow - page.m_nFirstRow))
            << "every row of the page is drawn, page " << i;
        nPrinted = page.m_nEndRow;
    }
    EXPECT_EQ(nPrinted, nRows);
    // The note: its lines after the last row; a full last page hands a row on.
    y.doc.m_dayNotes[kMonday] = "Trip of 1A\r\nBack at noon";
    CSuplPrintout noted(y.doc, y.doc.FindPrintReport(0), kMonday, kMonday);
    noted.Paginate(CRect(0, 0, 2100, 2970));
    CRecordingDC last(CSize(2100, 2970));
    noted.DrawPage(last, static_cast<int>(noted.m_pages.size()) - 1, CRect(0, 0, 2100, 2970));
    const auto texts = SuplOutputTexts(last);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2], "Trip of 1A");
    EXPECT_EQ(texts.back(), "Back at noon");
    EXPECT_EQ(noted.m_pages.back().m_nEndRow, nRows);
    EXPECT_GE(noted.m_pages.size(), many.m_pages.size());
    // The table's grid not printing notes: none under the rows.
    y.doc.m_printGrids[0].m_nPrint = 0;
    CSuplPrintout without(y.doc, y.doc.FindPrintReport(0), kMonday, kMonday);
    without.Paginate(CRect(0, 0, 2100, 2970));
    CRecordingDC plain(CSize(2100, 2970));
    without.DrawPage(plain, static_cast<int>(without.m_pages.size()) - 1, CRect(0, 0, 2100, 2970));
    const auto plainTexts = SuplOutputTexts(plain);
    EXPECT_EQ(std::find(plainTexts.begin(), plainTexts.end(), "Trip of 1A"), plainTexts.end());
    y.doc.m_printGrids[0].m_nPrint = 1;
    CRecordingDC first(CSize(2100, 2970));
    noted.DrawPage(first, 0, CRect(0, 0, 2100, 2970));
    const auto firstTexts = SuplOutputTexts(first);
    EXPECT_EQ(std::find(firstTexts.begin(), firstTexts.end(), "Trip of 1A"), firstTexts.end())
        << "the note only under the day's last row";

    // By class: table 1, no duty, the class first; its second heading line.
    SuplYear z;
    z.Absent("T1", kMonday);
    CSuplPrintout byClass(z.doc, z.doc.FindPrintReport(1), kMonday, kMonday);
    ASSERT_EQ(byClass.m_nTable, 1);
    ASSERT_EQ(byClass.m_rows.size(), 2u) << "the two lessons, not the duty";
    for (const auto& r : byClass.m_rows) EXPECT_FALSE(r.m_pRecord->IsDuty());
    EXPECT_EQ(byClass.GetCellText(byClass.m_rows[0], 1), "1A");
    EXPECT_EQ(byClass.GetCellText(byClass.m_rows[0], 2), "T1");
    byClass.Paginate(CRect(0, 0, 2100, 2970));
    CRecordingDC dc(CSize(2100, 2970));
    byClass.DrawPage(dc, 0, CRect(0, 0, 2100, 2970));
    const auto heading = SuplOutputTexts(dc);
    ASSERT_GE(heading.size(), 3u);
    EXPECT_EQ(heading[2], TranslateId(2087));
    EXPECT_EQ(SuplOutputCells(dc).front(), TranslateText("#2038")) << "the class column first";
}

/// The grid of a table gives its rows their height (its stored ratio of the table's height,
/// else 5 mm within its bounds) and its cells and note their fonts.
TEST(SuplPrint, TheTablesGridGivesRowHeightsAndFonts) {
    SuplYear y;
    y.Absent("T1", kMonday);
    y.doc.m_dayNotes[kMonday] = "Trip";
    const CRect sheet(0, 0, 2100, 2970);  // 10 pixels a millimetre
    const int nTable = 2970 - 2 * 150;
    const auto rowTops = [&] {
        CSuplPrintout printout(y.doc, y.doc.FindPrintReport(0), kMonday, kMonday);
        printout.Paginate(sheet);
        CRecordingDC dc(CSize(2100, 2970));
        printout.DrawPage(dc, 0, sheet);
        std::vector<const DrawEntry*> cells;
        for (const DrawEntry* e : dc.GetEntries(DrawKind::DrawText)) cells.push_back(e);
        std::vector<int> tops;
        std::vector<int> heights;
        const std::size_t nColumns = static_cast<std::size_t>(y.doc.m_printColumns.CountVisibleColumns(0));
        for (std::size_t i = nColumns; i < cells.size(); i += nColumns) {
            tops.push_back(cells[i]->rect.top);
            heights.push_back(cells[i]->font.nHeight);
        }
        const DrawEntry* pNote = nullptr;
        for (const DrawEntry* e : dc.GetEntries(DrawKind::TextOut))
            if (e->text == "Trip") pNote = e;
        return std::make_tuple(tops, heights, pNote ? pNote->font.nHeight : -1);
    };
    struct SCase {
        double dRatio, dMin, dMax;
        int nPitch;
    };
    for (const SCase& c : {SCase{-1.0, -1.0, -1.0, 50}, SCase{0.03, -1.0, -1.0, static_cast<int>(0.03 * nTable)},
                           SCase{0.0, 0.025, -1.0, static_cast<int>(0.025 * nTable)},
                           SCase{0.0, -1.0, 0.01, static_cast<int>(0.01 * nTable)}}) {
        CZPomerUdaj& r = y.doc.m_printGrids[0].m_rowHeight;
        r.m_dRatio = c.dRatio;
        r.m_dMin = c.dMin;
        r.m_dMax = c.dMax;
        const auto [tops, heights, nNote] = rowTops();
        ASSERT_EQ(tops.size(), 3u);
        EXPECT_EQ(tops[1] - tops[0], c.nPitch) << "ratio " << c.dRatio << ", bounds " << c.dMin << " " << c.dMax;
        EXPECT_EQ(tops[2] - tops[1], c.nPitch);
        EXPECT_EQ(heights[0], 40) << "the plain 4 mm without a table font";
        EXPECT_EQ(nNote, 40);
    }
    y.doc.m_printGrids[0].m_rowHeight = CZPomerUdaj{};
    y.doc.m_printGrids[0].m_tableFont.SetAppFont(0.02);
    y.doc.m_printGrids[0].m_noteFont.SetAppFont(0.03);
    const auto [tops, heights, nNote] = rowTops();
    ASSERT_FALSE(heights.empty());
    EXPECT_EQ(heights[0], static_cast<int>(0.02 * nTable + 0.5));
    EXPECT_EQ(nNote, static_cast<int>(0.03 * nTable + 0.5));
}

/// The report says which absence lists the day prints: the teachers' by default; the
/// classes' with its own heading when switched on, inline and in short names as set.
TEST(SuplPrint, TheReportChoosesTheAbsenceLists) {
    SuplYear y;
    y.Absent("T1", kMonday + 1);
    y.ClassAbsent("1A", kMonday + 1);
    CTlacZostavaSupl& report = *y.doc.FindPrintReport(0);
    const auto texts = [&] {
        CSuplPrintout printout(y.doc, &report, kMonday + 1, kMonday + 1);
        printout.Paginate(CRect(0, 0, 2100, 2970));
        CRecordingDC dc(CSize(2100, 2970));
        printout.DrawPage(dc, 0, CRect(0, 0, 2100, 2970));
        return SuplOutputTexts(dc);
    };
    const auto has = [](const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    };
    auto shown = texts();
    EXPECT_TRUE(has(shown, " T1"));
    EXPECT_FALSE(has(shown, " 1A")) << "the classes' list is off by default";
    report.m_bListOthers = true;
    report.m_bInlineOthers = true;
    report.m_strHeadingOthers = "Classes away:";
    report.m_bListTeachers = false;
    shown = texts();
    EXPECT_FALSE(has(shown, " T1"));
    EXPECT_TRUE(has(shown, "Classes away: 1A"));
}

TEST(SuplPrint, WithoutAPrintHostThePdfFailsWithAReason) {
    SetPrintHost(nullptr);
    SuplYear y;
    std::string error;
    EXPECT_FALSE(PrintSubstitutionsToPdf(y.doc, kMonday, kMonday, "/tmp/none.pdf", error));
    EXPECT_FALSE(error.empty());
}

TEST(SuplXml, ExportOfARange) {
    SuplYear y;
    y.Absent("T1", kMonday, 2, 3);  // a card record and a duty record
    auto& list = y.doc.m_records.Day(kMonday);
    ASSERT_EQ(list.size(), 2u);
    CRurazuriziAbstract* card = list[0]->IsDuty() ? list[1].get() : list[0].get();
    y.doc.SetSubstitute(card, y.T("T2"));
    card->m_strNote = "a \"b\" & <c>\nd";
    y.doc.m_records.NewCardRecord(kMonday + 1, 1, 0, 1, nullptr);  // a record without absence
    const auto root = BuildSubstitutionsXml(y.doc, kMonday, kMonday + 2);
    const std::string text = root->GetXmlText();
    EXPECT_NE(text.find("<date day=\"4\" month=\"9\" year=\"2023\">"), std::string::npos) << text;
    EXPECT_NE(text.find("<subst absent=\"T1\" lesson=\"3\" subject=\"MA\" forms=\"1A\" groups=\"1A\" "
                        "substituting=\"T2\" note=\"a &quot;b&quot; &amp; &lt;c&gt;&#010;d\" room=\"\"/>"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<subst absent=\"T1\" lesson=\"3\" subst_type=\""), std::string::npos) << text;  // the duty
    EXPECT_NE(text.find("<subst absent=\"\" lesson=\"1\""), std::string::npos) << text;
    EXPECT_NE(text.find("<date day=\"6\" month=\"9\" year=\"2023\"/>"), std::string::npos) << text;
    EXPECT_EQ(BuildSubstitutionsXml(y.doc, 5, 4)->GetXmlText().find("<date"), std::string::npos);
}

TEST(SuplLoad, MissingDataMakeTheFolderDamagedDataAreKept) {
    const auto folder = std::filesystem::temp_directory_path() / ("pux_supl_load_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    ESuplLoad result{};
    std::string message;
    auto doc = LoadSubstitutionData(folder / "supl", result, message);
    EXPECT_EQ(result, ESuplLoad::Created);
    EXPECT_TRUE(message.empty());
    EXPECT_TRUE(std::filesystem::is_directory(folder / "supl"));
    EXPECT_GT(doc->m_nDayCount, 0);
    EXPECT_FALSE(doc->m_reasons.empty());

    // Saved and read again.
    std::string error;
    ASSERT_TRUE(doc->SaveSubstitutionData(error)) << error;
    doc = LoadSubstitutionData(folder / "supl", result, message);
    EXPECT_EQ(result, ESuplLoad::Loaded);

    // Damaged: one message, the bytes kept beside.
    std::ofstream(folder / "supl" / "main.spl", std::ios::binary | std::ios::trunc) << "garbage";
    doc = LoadSubstitutionData(folder / "supl", result, message);
    EXPECT_EQ(result, ESuplLoad::Damaged);
    EXPECT_NE(message.find("damaged"), std::string::npos);
    std::ifstream kept(folder / "supl" / "main.spl.damaged");
    std::string content((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "garbage");
    std::filesystem::remove_all(folder);
}

/// The print range lasts from one session to the next beside the data, by its dates; "main.spl"
/// is the same whatever the range; a range that no longer lies in the calendar is dropped.
TEST(SuplLoad, ThePrintRangeIsKeptBesideTheData) {
    SuplYear y;
    std::string error;
    ASSERT_TRUE(y.doc.SaveSubstitutionData(error)) << error;
    const auto mainBytes = y.doc.SaveToBytes();
    EXPECT_FALSE(std::filesystem::exists(y.doc.m_folder / "printrange.spl")) << "no range, no file";
    y.doc.m_nPrintFirstDay = 3;
    y.doc.m_nPrintLastDay = 9;
    ASSERT_TRUE(y.doc.SaveSubstitutionData(error)) << error;
    EXPECT_EQ(y.doc.SaveToBytes(), mainBytes);
    ESuplLoad result{};
    std::string message;
    auto doc = LoadSubstitutionData(y.doc.m_folder, result, message);
    ASSERT_EQ(result, ESuplLoad::Loaded) << message;
    EXPECT_EQ(doc->m_nPrintFirstDay, 3);
    EXPECT_EQ(doc->m_nPrintLastDay, 9);
    int nFirst = -1, nLast = -1;
    doc->GetDayRange(12, nFirst, nLast);
    EXPECT_EQ(nFirst, 3) << "the chosen range is the range interval's";
    EXPECT_EQ(nLast, 9);
    // Packed into the backups.
    const std::string zip = y.doc.SaveBackup(false, y.doc.m_folder / "backups");
    ASSERT_FALSE(zip.empty());
    std::ifstream packed(zip, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(packed)), std::istreambuf_iterator<char>());
    EXPECT_NE(bytes.find("printrange.spl"), std::string::npos);
    // Another school year: the dates are not in its calendar.
    y.doc.m_nStartYear = 2030;
    y.doc.BuildYearCalendar();
    ASSERT_TRUE(y.doc.SaveSubstitutionData(error)) << error;
    std::filesystem::copy_file(y.doc.m_folder / "main.spl", y.doc.m_folder / "main.new");
    y.doc.m_nStartYear = 2023;
    y.doc.BuildYearCalendar();
    ASSERT_TRUE(y.doc.SaveSubstitutionData(error)) << error;
    std::filesystem::rename(y.doc.m_folder / "main.new", y.doc.m_folder / "main.spl");
    doc = LoadSubstitutionData(y.doc.m_folder, result, message);
    ASSERT_EQ(result, ESuplLoad::Loaded) << message;
    EXPECT_EQ(doc->m_nPrintFirstDay, -1);
    EXPECT_EQ(doc->m_nPrintLastDay, -1);
}

}  // namespace
