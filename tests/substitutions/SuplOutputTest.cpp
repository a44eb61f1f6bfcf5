// Outputs: the printed day (heading, absence lists, rows) through the recording context, the
// XML export, and loading the substitution folder (missing and damaged data).

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "SuplFixture.h"
#include "core/XMLNode.h"
#include "platform/CRecordingDC.h"
#include "platform/FileUtil.h"
#include "platform/PrintHost.h"
#include "platform/Translate.h"
#include "substitutions/SuplPrint.h"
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
    EXPECT_EQ(SuplOutputTexts(holiday).size(), 2u);  // title and date line, no lists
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

}  // namespace
