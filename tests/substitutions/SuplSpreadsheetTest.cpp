// The spreadsheet workbooks of the substitutions, written to .xlsx and read back with a real
// reader: the day workbook, and the summary's type, reason, count, duty, balance and teacher
// sheets over the fixture's year.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include "SuplFixture.h"
#include "platform/Translate.h"
#include "spreadsheet/CExcelExport.h"
#include "substitutions/SuplSpreadsheet.h"
#include "support/XlsxReader.h"

using namespace suplfix;

namespace {

/// Writes the sheets with the function into a workbook and reads it back.
template <typename F>
SXlsxBook SuplSheetRoundTrip(const CSuplDoc& doc, const std::string& name, F write) {
    const std::string path = (doc.m_folder / name).string();
    CExcelExport x;
    std::string error;
    EXPECT_TRUE(x.CreateWorkbook(path, error)) << error;
    write(x);
    EXPECT_TRUE(x.Finish(error)) << error;
    SXlsxBook book;
    EXPECT_TRUE(ReadXlsx(path, book, error)) << error;
    return book;
}

/// The reader's cell name ("B5") of a column index and row.
std::string SuplSheetCell(int nCol, int nRow) {
    std::string n = CExcelExport::GetCellName(nCol, nRow);
    for (char& ch : n) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return n;
}

int SuplSheetInt(const SXlsxSheet& s, const std::string& cell) {
    const std::string v = s.Value(cell);
    EXPECT_TRUE(s.Cell(cell).m_bNumber) << cell << " holds \"" << v << "\"";
    return v.empty() ? -999999 : std::stoi(v);
}

/// Monday: T1 is away all day (his double lesson and his duty need cover); T2 takes the
/// first period of the double lesson as a plain substitution.
struct SuplSheetYear : SuplYear {
    CRurazuriziAbstract* pTaken = nullptr;
    SuplSheetYear() {
        CChybajuci* a = Absent("T1", kMonday);
        a->m_pDovod = doc.m_reasons[0].get();
        for (const auto& r : doc.m_records.Day(kMonday))
            if (!r->IsDuty() && !pTaken) pTaken = r.get();
        pTaken->m_pType = doc.m_types[0].get();
        doc.SetSubstitute(pTaken, T("T2"));
        doc.m_nCurrentDay = kMonday;
        doc.m_nPrintFirstDay = kMonday;
        doc.m_nPrintLastDay = kMonday + 4;
    }
};

TEST(SuplSpreadsheet, DayWorkbook) {
    SuplSheetYear y;
    // A record without absence (a lesson kept by hand) shows "?" as its reason.
    y.doc.m_records.NewCardRecord(kMonday, 2, 0, 6, nullptr);
    const SXlsxBook book = SuplSheetRoundTrip(y.doc, "day.xlsx", [&](CExcelExport& x) { WriteDayWorkbook(y.doc, x); });
    ASSERT_EQ(book.m_sheets.size(), 2u);
    const SXlsxSheet& absences = book.m_sheets[0];
    EXPECT_EQ(absences.m_strName, TranslateText("#1995"));
    EXPECT_EQ(absences.Value("A1"), TranslateText("#1995"));
    EXPECT_TRUE(absences.IsMerged("A1:E1"));
    EXPECT_TRUE(absences.IsMerged("A2:E2"));
    EXPECT_EQ(absences.Value("A2"), FormatDayLong(y.doc, kMonday));
    EXPECT_EQ(absences.Value("B5"), TranslateText("#1996"));
    EXPECT_EQ(absences.Value("A6"), "T1");
    EXPECT_EQ(absences.Value("B6"), y.doc.m_reasons[0]->m_strName);
    EXPECT_EQ(absences.Value("C6"), TranslateText("#2010"));
    EXPECT_EQ(absences.Value("A7"), "");

    const SXlsxSheet& records = book.m_sheets[1];
    EXPECT_EQ(records.m_strName, TranslateText("#2086"));
    EXPECT_EQ(records.Value("H5"), TranslateText("#1092"));
    const auto& day = y.doc.m_records.Day(kMonday);
    ASSERT_EQ(day.size(), 4u);  // the double lesson's two periods, the duty, the kept lesson
    int nQuestion = 0;
    for (int i = 0; i < 4; ++i) {
        const std::string row = std::to_string(6 + i);
        const CRurazuriziAbstract& r = *day[static_cast<std::size_t>(i)];
        EXPECT_EQ(records.Value("A" + row), r.m_pAbsence ? "T1" : "") << row;
        EXPECT_EQ(records.Value("B" + row), r.m_pAbsence ? y.doc.m_reasons[0]->m_strName : "?") << row;
        if (&r == y.pTaken) {
            EXPECT_EQ(records.Value("F" + row), y.doc.m_types[0]->m_strShortName);
            EXPECT_EQ(records.Value("G" + row), "T1->T2");
        }
        nQuestion += records.Value("B" + row) == "?";
    }
    EXPECT_EQ(nQuestion, 1);
    EXPECT_EQ(records.Value("A10"), "");
}

TEST(SuplSpreadsheet, DayWithoutAbsencesHasOnlyTheHeaders) {
    SuplYear y;
    y.doc.m_nCurrentDay = kMonday + 1;
    const SXlsxBook book =
        SuplSheetRoundTrip(y.doc, "empty.xlsx", [&](CExcelExport& x) { WriteDayWorkbook(y.doc, x); });
    ASSERT_EQ(book.m_sheets.size(), 2u);
    EXPECT_EQ(book.m_sheets[0].Value("A5"), TranslateText("#1995"));
    EXPECT_EQ(book.m_sheets[0].Value("A6"), "");
    EXPECT_EQ(book.m_sheets[1].Value("A6"), "");
}

TEST(SuplSpreadsheet, BalanceSheetFormulas) {
    SuplSheetYear y;
    const SXlsxBook book =
        SuplSheetRoundTrip(y.doc, "balance.xlsx", [&](CExcelExport& x) { WriteTeacherBalanceSheet(y.doc, x); });
    const SXlsxSheet* s = book.Find(TranslateText("#2844"));
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->IsMerged("A1:E1"));
    EXPECT_TRUE(s->Cell("A1").m_bBold);
    EXPECT_TRUE(s->Cell("A2").m_bItalic);
    EXPECT_EQ(s->m_strOrientation, "landscape");
    EXPECT_TRUE(s->IsMerged("B5:D5"));
    EXPECT_TRUE(s->IsMerged("H5:H6"));
    EXPECT_EQ(s->Value("E6"), TranslateText("#2529"));
    EXPECT_EQ(s->m_widths.at("B"), 10);
    // One row per teacher from row 7, in list order.
    ASSERT_EQ(s->Value("A7"), "T1");
    ASSERT_EQ(s->Value("A8"), "T2");
    ASSERT_EQ(s->Value("A9"), "T3");
    for (int row = 7; row <= 9; ++row) {
        const std::string r = std::to_string(row);
        const int B = SuplSheetInt(*s, "B" + r), C = SuplSheetInt(*s, "C" + r), D = SuplSheetInt(*s, "D" + r);
        const int E = SuplSheetInt(*s, "E" + r), F = SuplSheetInt(*s, "F" + r), G = SuplSheetInt(*s, "G" + r);
        const int H = SuplSheetInt(*s, "H" + r), I = SuplSheetInt(*s, "I" + r);
        EXPECT_EQ(C, D - B) << r;  // P - Y
        EXPECT_EQ(F, G - E) << r;  // (P - A) - (Y - X)
        EXPECT_EQ(I, H + G) << r;  // S + (P - A)
    }
    // T1: his double lesson plans 2 periods; the absence caused 3 records (2 periods, 1 duty).
    EXPECT_EQ(SuplSheetInt(*s, "D7"), 2);
    EXPECT_EQ(SuplSheetInt(*s, "G7"), 2 - 3);
    // T2 took one substitution: H and I; his own single lesson gives P 1.
    EXPECT_EQ(SuplSheetInt(*s, "H8"), 1);
    EXPECT_EQ(SuplSheetInt(*s, "I8"), 1 + 1);

    // A holiday adds nothing to P and A.
    y.doc.m_calendar[kMonday].m_nHoliday = 1;
    const SXlsxBook holiday =
        SuplSheetRoundTrip(y.doc, "holiday.xlsx", [&](CExcelExport& x) { WriteTeacherBalanceSheet(y.doc, x); });
    const SXlsxSheet* h = holiday.Find(TranslateText("#2844"));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(SuplSheetInt(*h, "D7"), 0);
    EXPECT_EQ(SuplSheetInt(*h, "G7"), 0);
}

TEST(SuplSpreadsheet, CountSheet) {
    SuplSheetYear y;
    const int nR = static_cast<int>(y.doc.m_reasons.size()), nT = static_cast<int>(y.doc.m_types.size());
    const int w = nR + nT + 5;
    const SXlsxBook book =
        SuplSheetRoundTrip(y.doc, "count.xlsx", [&](CExcelExport& x) { WriteAbsenceCountSheet(y.doc, x); });
    const SXlsxSheet* s = book.Find(TranslateText("#1676"));
    ASSERT_NE(s, nullptr);
    auto cell = SuplSheetCell;
    auto column = [&](int c) { return cell(c, 0); };
    EXPECT_EQ(s->Value(cell(nR + 1, 5)), TranslateText("#2694"));
    EXPECT_EQ(s->Value(cell(w, 5)), TranslateText("#2689"));
    EXPECT_EQ(s->m_widths.at(column(1)), std::max(118 / w - 1, 5));
    EXPECT_TRUE(s->Cell(cell(nR + 3, 6)).m_bBold);
    EXPECT_FALSE(s->Cell(cell(1, 6)).m_bBold);
    // T1: 2 card records of his absence with the first reason (the duty is no card record).
    ASSERT_EQ(s->Value("A6"), "T1");
    EXPECT_EQ(SuplSheetInt(*s, cell(1, 6)), 2);
    EXPECT_EQ(SuplSheetInt(*s, cell(nR + 3, 6)), 2);
    EXPECT_EQ(SuplSheetInt(*s, cell(nR + 1, 6)) + SuplSheetInt(*s, cell(nR + 2, 6)), 2);
    // T2 took one of the first type.
    EXPECT_EQ(SuplSheetInt(*s, cell(nR + 4, 7)), 1);
    EXPECT_EQ(SuplSheetInt(*s, cell(nR + nT + 4, 7)), 1);
    EXPECT_EQ(SuplSheetInt(*s, cell(w, 7)), 1 - SuplSheetInt(*s, cell(nR + 2, 7)));
    // The frame reaches the last teacher row's bottom.
    EXPECT_EQ(s->Cell(cell(w, 8)).m_strBorder[3], "thin");
}

TEST(SuplSpreadsheet, TeacherSheetBlocks) {
    SuplSheetYear y;
    const SXlsxBook book =
        SuplSheetRoundTrip(y.doc, "teachers.xlsx", [&](CExcelExport& x) { WriteTeacherSubstitutionSheet(y.doc, x); });
    const SXlsxSheet* s = book.Find(TranslateText("#2900"));
    ASSERT_NE(s, nullptr);
    // T1's block: name row 4, headings row 5, the two missed periods rows 6 and 7 (the duty
    // is not listed), totals row 8.
    EXPECT_EQ(s->Value("A4"), "T1");
    EXPECT_TRUE(s->IsMerged("B4:E4"));
    EXPECT_TRUE(s->IsMerged("F4:I4"));
    EXPECT_EQ(s->Value("B6"), FormatDayLong(y.doc, kMonday));
    EXPECT_EQ(s->Value("B7"), FormatDayLong(y.doc, kMonday));
    EXPECT_EQ(s->Value("E6"), y.doc.m_reasons[0]->m_strName);
    EXPECT_EQ(s->Value("B8"), TranslateText("#2143") + ":");
    EXPECT_EQ(SuplSheetInt(*s, "C8"), 2);
    EXPECT_EQ(SuplSheetInt(*s, "G8"), 0);
    // T2's block starts at row 11 with one taken substitution on the right side only.
    EXPECT_EQ(s->Value("A11"), "T2");
    EXPECT_EQ(s->Value("B13"), "");
    EXPECT_EQ(s->Value("B14"), TranslateText("#2143") + ":");
    EXPECT_EQ(s->Value("F13"), FormatDayLong(y.doc, kMonday));
    EXPECT_EQ(s->Value("I13"), y.doc.m_types[0]->m_strName);
    EXPECT_EQ(SuplSheetInt(*s, "G14"), 1);
    EXPECT_EQ(SuplSheetInt(*s, "C14"), 0);
    // T3 has nothing: totals at S+2, the next block would start at S+5.
    EXPECT_EQ(s->Value("A17"), "T3");
    EXPECT_EQ(SuplSheetInt(*s, "C19"), 0);
    EXPECT_TRUE(s->Cell("A17").m_bBold);
}

TEST(SuplSpreadsheet, SummaryWorkbookSheetsAndDuties) {
    SuplSheetYear y;
    const std::string path = (y.doc.m_folder / "summary.xlsx").string();
    std::string error;
    ASSERT_TRUE(ExportSummaryToSpreadsheet(y.doc, kMonday, kMonday + 4, path, error)) << error;
    SXlsxBook book;
    ASSERT_TRUE(ReadXlsx(path, book, error)) << error;
    std::vector<std::string> names;
    for (const auto& s : book.m_sheets) names.push_back(s.m_strName);
    EXPECT_EQ(names,
              (std::vector<std::string>{TranslateText("#2114"), TranslateText("#2113"), TranslateText("#1676"),
                                        TranslateText("#3295"), TranslateText("#2844"), TranslateText("#2900")}));
    const SXlsxSheet& types = book.m_sheets[0];
    const int nT = static_cast<int>(y.doc.m_types.size());
    EXPECT_EQ(types.Value("B5"), y.doc.m_types[0]->m_strName);
    EXPECT_EQ(types.Value(SuplSheetCell(1 + nT, 5)), TranslateText("#2143"));
    EXPECT_EQ(SuplSheetInt(types, "B7"), 1);  // T2
    EXPECT_EQ(SuplSheetInt(types, "B6"), 0);  // T1 took none
    const SXlsxSheet& duties = book.m_sheets[3];
    EXPECT_TRUE(duties.IsMerged("A5:A6"));
    EXPECT_EQ(duties.Value("A7"), "T1");
    EXPECT_EQ(SuplSheetInt(duties, "B7"), 1);  // his duty went uncovered
    EXPECT_GT(SuplSheetInt(duties, "C7"), 0);
    EXPECT_EQ(SuplSheetInt(duties, "D8"), 0);
    EXPECT_EQ(duties.Cell("B7").m_strBorder[0], "thin");
    EXPECT_EQ(y.doc.m_nPrintFirstDay, kMonday);  // the range stays chosen
}

TEST(SuplSpreadsheet, TextsOfDaysAndRanges) {
    SuplYear y;
    const std::string monday = FormatDayLong(y.doc, kMonday);
    EXPECT_EQ(monday, TranslateText("#1692") + " 4. " + TranslateText("#2208") + " 2023");
    EXPECT_EQ(FormatDayRangeLong(y.doc, kMonday, kMonday), monday + " - " + monday);
    EXPECT_EQ(FormatDayLong(y.doc, -5), "");
}

}  // namespace
