// The substitution printout definitions: the print reports with their archive gates and the
// column tables with their defaults, rebuilt reason and type tables and width normalising.

#include <gtest/gtest.h>

#include "SuplFixture.h"
#include "platform/CArchive.h"
#include "platform/Translate.h"
#include "substitutions/SuplPrintColumns.h"

using namespace suplfix;

namespace {

/// A report written at the version and read back at it.
CTlacZostavaSupl SuplReportAtVersion(const CTlacZostavaSupl& in, int nVersion, const std::string& heading) {
    // Serialize works in both directions and is not const, so the const input is copied before
    // writing. A default CArchive writes, and one built over a buffer reads. Version and heading
    // are passed again for reading, so both sides go through the same gates.
    CTlacZostavaSupl copy = in;
    CArchive out;
    copy.Serialize(out, nVersion, heading);
    CArchive back(out.GetBuffer());
    CTlacZostavaSupl read;
    read.Serialize(back, nVersion, heading);
    return read;
}

// Kinds 0, 1, 2, 3 and 6 take their name from the translation table. Kind 4 stands for the rest:
// it shows its own stored name, has no picture and gives -1 as its interval.
TEST(SuplPrintReports, NamesPicturesAndIntervals) {
    struct {
        int nKind;
        std::string name, picture;
        int nInterval;
    } cases[] = {{0, TranslateText("#2076"), "printout_single_teacher", 0},
                 {1, TranslateText("#2077"), "printout_single_class", 0},
                 {2, TranslateText("#2078"), "reason_absence", 7},
                 {3, TranslateText("#2079"), "parameters", 7},
                 {6, TranslateText("#3193"), "printout_single_teacher", 0},
                 {4, "own", "", -1}};
    for (const auto& c : cases) {
        CTlacZostavaSupl r;
        r.m_nKind = c.nKind;
        // The same stored name is set for each kind, so a known kind returning its translated text
        // proves that m_strName is ignored for it.
        r.m_strName = "own";
        EXPECT_EQ(r.GetName(), c.name) << c.nKind;
        EXPECT_EQ(r.GetPictureFile(), c.picture) << c.nKind;
        EXPECT_EQ(r.GetDefaultIntervalType(), c.nInterval) << c.nKind;
    }
}

TEST(SuplPrintReports, VersionGates) {
    CTlacZostavaSupl full;
    full.m_nKind = 1;
    // The flags are set to the opposite of what a report holds when they are not read. A value
    // that comes back changed was therefore not stored at that version.
    full.m_bListTeachers = false;
    full.m_bListClasses = true;
    full.m_strHeadingTeachers = "Away";
    full.m_strHeadingClasses = "Classes";  // no colon
    full.m_strHeadingOthers = "Oth:ers";
    full.m_bInlineOthers = true;
    full.m_bShortClasses = true;
    full.m_bSkipFlagged = true;
    full.m_bColumnOption = true;

    // 133: the kind alone; defaults, and the document's print heading first.
    const CTlacZostavaSupl v133 = SuplReportAtVersion(full, 133, "Printed heading");
    EXPECT_EQ(v133.m_nKind, 1);
    EXPECT_TRUE(v133.m_bListTeachers);
    EXPECT_FALSE(v133.m_bListClasses);
    // At 133 the teachers' heading is the argument exactly as passed, without an added colon. The
    // other two headings fall back to translated texts with a colon appended, so "Classes" and
    // "Oth:ers" are lost.
    EXPECT_EQ(v133.m_strHeadingTeachers, "Printed heading");
    EXPECT_EQ(v133.m_strHeadingOthers, TranslateText("#3779") + ":");
    EXPECT_EQ(v133.m_strHeadingClasses, TranslateText("#3780") + ":");

    // From 134 the list flags survive the trip, but the teachers' heading still comes from the
    // argument: "Away" is written by the caller's report and "H" is read.
    const CTlacZostavaSupl v134 = SuplReportAtVersion(full, 134, "H");
    EXPECT_FALSE(v134.m_bListTeachers);
    EXPECT_TRUE(v134.m_bListClasses);
    EXPECT_EQ(v134.m_strHeadingTeachers, "H");

    // 137: a heading without any colon gets one; one with a colon anywhere stays.
    const CTlacZostavaSupl v137 = SuplReportAtVersion(full, 137, "H");
    EXPECT_EQ(v137.m_strHeadingClasses, "Classes:");
    EXPECT_EQ(v137.m_strHeadingOthers, "Oth:ers");
    EXPECT_TRUE(v137.m_bInlineOthers);
    EXPECT_FALSE(v137.m_bShortClasses);
    // The colon is added only for the older layout: the same "Classes" that becomes "Classes:" at
    // 137 comes back untouched at 138.
    const CTlacZostavaSupl v138 = SuplReportAtVersion(full, 138, "H");
    EXPECT_EQ(v138.m_strHeadingClasses, "Classes");

    // Each remaining flag is checked on both sides of its gate: short classes is missing at 137
    // and present at 139, skip flagged is missing at 139 and present at 143, and the column option
    // is missing at 143 and present at 144.
    const CTlacZostavaSupl v139 = SuplReportAtVersion(full, 139, "H");
    EXPECT_TRUE(v139.m_bShortClasses);
    EXPECT_FALSE(v139.m_bSkipFlagged);
    const CTlacZostavaSupl v143 = SuplReportAtVersion(full, 143, "H");
    EXPECT_TRUE(v143.m_bSkipFlagged);
    EXPECT_FALSE(v143.m_bColumnOption);
    EXPECT_TRUE(SuplReportAtVersion(full, 144, "H").m_bColumnOption);
}

// Valid reports keep their order and the missing standard kinds are appended after them. From
// 10001, 4, -1, 2 the first and third are dropped, 4 and 2 stay, and 0, 1, 6, 3 follow; 2 is not
// added again. Kind 4 is kept although it is not one of the five.
TEST(SuplPrintReports, KindsOutsideTheRangeAreDroppedAndTheFiveEnsured) {
    std::vector<std::unique_ptr<CTlacZostavaSupl>> reports;
    for (int nKind : {10001, 4, -1, 2}) {
        reports.push_back(std::make_unique<CTlacZostavaSupl>());
        reports.back()->m_nKind = nKind;
    }
    NormalizeSuplPrintReports(reports);
    std::vector<int> kinds;
    for (const auto& r : reports) kinds.push_back(r->m_nKind);
    EXPECT_EQ(kinds, (std::vector<int>{4, 2, 0, 1, 6, 3}));
}

TEST(SuplPrintReports, StoredWithTheSubstitutionData) {
    SuplYear y;
    // The result is dereferenced without a check, so the fixture's document must already hold a
    // report of kind 6.
    y.doc.FindPrintReport(6)->m_bListOthers = true;
    y.doc.FindPrintReport(6)->m_strHeadingOthers = "Rooms away:";
    const std::vector<std::uint8_t> bytes = y.doc.SaveToBytes();
    CSuplDoc reread;
    reread.m_folder = y.doc.m_folder;
    std::string error;
    ASSERT_TRUE(reread.LoadFromBytes(bytes, error)) << error;
    // Loading must not add the standard kinds a second time to those read from the bytes, so the
    // count stays at five.
    ASSERT_EQ(reread.m_printReports.size(), 5u);
    ASSERT_NE(reread.FindPrintReport(6), nullptr);
    EXPECT_TRUE(reread.FindPrintReport(6)->m_bListOthers);
    EXPECT_EQ(reread.FindPrintReport(6)->m_strHeadingOthers, "Rooms away:");
}

TEST(SuplPrintSettings, ColumnsAndGridsAreStoredWithTheData) {
    SuplYear y;
    // Position and key are different things: in the default table 0 the column at position 7 has
    // key 6. The key is asserted first so that the edits below are known to hit the intended
    // column.
    CTlacStlpec& substitute = y.doc.m_printColumns.m_columns[0][7];
    ASSERT_EQ(substitute.m_nKey, 6);
    substitute.m_nVisible = 0;
    substitute.m_strTitle = "Cover";
    y.doc.m_printColumns.m_sortKeys[0] = {2, -1, -1, -1};
    y.doc.m_printGrids[3].m_nPrint = 0;
    y.doc.m_printGrids[3].m_rowHeight.m_dRatio = 0.25;
    const std::vector<std::uint8_t> bytes = y.doc.SaveToBytes();
    CSuplDoc reread;
    reread.m_folder = y.doc.m_folder;
    std::string error;
    ASSERT_TRUE(reread.LoadFromBytes(bytes, error)) << error;
    const CTlacStlpec& c = reread.m_printColumns.m_columns[0][7];
    EXPECT_EQ(c.m_nVisible, 0);
    EXPECT_EQ(c.m_strTitle, "Cover");
    EXPECT_EQ(reread.m_printColumns.m_sortKeys[0][0], 2);
    EXPECT_EQ(reread.m_printGrids[3].m_nPrint, 0);
    EXPECT_DOUBLE_EQ(reread.m_printGrids[3].m_rowHeight.m_dRatio, 0.25);
    // Grid 0 was not touched, so it shows that the change to grid 3 stays with its own table.
    EXPECT_EQ(reread.m_printGrids[0].m_nPrint, 1);
    // The reasons' table follows the data's reasons after reading.
    EXPECT_EQ(reread.m_printColumns.m_counts[3], y.doc.m_printColumns.m_counts[3]);
    // Reading and writing again changes nothing more.
    const std::vector<std::uint8_t> again = reread.SaveToBytes();
    CSuplDoc third;
    third.m_folder = y.doc.m_folder;
    ASSERT_TRUE(third.LoadFromBytes(again, error)) << error;
    // Comparing the bytes of a second save catches any value that loading would alter or normalise
    // differently each time, including fields not checked one by one above.
    EXPECT_EQ(third.SaveToBytes(), again);
}

TEST(SuplPrintSettings, NoStoredSettingsKeepTheDefaultsAndElevenGridsKeepTen) {
    CTlacStlpceManag defaults;
    defaults.SetDefaultColumns();
    {
        // A count of 0 reads nothing more.
        CArchive out;
        out.WriteInt(0);
        // This marker must be the next value read after the settings. If the reader took anything
        // beyond the count, ReadInt would not return 12345.
        out.WriteInt(12345);
        CArchive in(out.GetBuffer());
        std::array<CZPrintMriezka, kSuplColumnTables> grids{};
        CTlacStlpceManag columns;
        // The defaults are set before reading because a count of 0 leaves the columns as they are
        // and does not fill them.
        columns.SetDefaultColumns();
        SerializeSuplPrintSettings(in, grids, columns);
        EXPECT_EQ(in.ReadInt(), 12345);
        EXPECT_EQ(columns.m_counts, defaults.m_counts);
    }
    // Eleven grids: the eleventh is read and dropped, the columns follow.
    CArchive out;
    out.WriteInt(11);
    for (int i = 0; i < 11; ++i) {
        CZPrintMriezka g;
        // Each grid gets its own number, so grid 9 must come back as 109. The surplus one carries
        // 110 and still has to be consumed in full, or the column data would be read from its
        // bytes.
        g.m_nPrint = 100 + i;
        g.Serialize(out);
    }
    defaults.Serialize(out);
    out.WriteInt(777);
    CArchive in(out.GetBuffer());
    std::array<CZPrintMriezka, kSuplColumnTables> grids{};
    CTlacStlpceManag columns;
    SerializeSuplPrintSettings(in, grids, columns);
    EXPECT_EQ(grids[9].m_nPrint, 109);
    EXPECT_EQ(columns.m_counts, defaults.m_counts);
    // The marker after the columns proves that the grids and columns were read to their exact end.
    EXPECT_EQ(in.ReadInt(), 777);
}

struct SuplColumnRow {
    int nKey, nVisible, nStart, nEnd, nOption;
    std::string title;
};

// Compares a table position by position, so the order of the rows matters as well as their
// content. The size is asserted first to keep the loop within the filled columns; a failed
// assertion leaves only this helper, and the calling test goes on.
void SuplExpectTable(const CTlacStlpceManag& m, int nTable, const std::vector<SuplColumnRow>& rows) {
    ASSERT_EQ(m.m_counts[static_cast<std::size_t>(nTable)], static_cast<int>(rows.size())) << nTable;
    for (std::size_t p = 0; p < rows.size(); ++p) {
        const CTlacStlpec& c = m.m_columns[static_cast<std::size_t>(nTable)][p];
        const SuplColumnRow& r = rows[p];
        EXPECT_EQ(c.m_nKey, r.nKey) << nTable << ":" << p;
        EXPECT_EQ(c.m_nVisible, r.nVisible) << nTable << ":" << p;
        EXPECT_EQ(c.m_nStart, r.nStart) << nTable << ":" << p;
        EXPECT_EQ(c.m_nEnd, r.nEnd) << nTable << ":" << p;
        EXPECT_EQ(c.m_nOption, r.nOption) << nTable << ":" << p;
        EXPECT_EQ(c.m_strTitle, r.title) << nTable << ":" << p;
        EXPECT_EQ(c.m_nAlign, 0);
    }
}

// In each table listed here the visible columns join without gaps from 0 to 100. Hidden columns do
// not take part in that: most sit at 100 to 100, but key 5 of table 0 overlaps visible ones at 56
// to 72.
TEST(SuplPrintColumns, DefaultTablesCellByCell) {
    CTlacStlpceManag m;
    m.SetDefaultColumns();
    auto T = [](const char* id) { return TranslateText(id); };
    SuplExpectTable(m, 0,
                    {{0, 1, 0, 15, 0, T("#1995")},
                     {2, 1, 15, 27, 0, T("#2036")},
                     {1, 1, 27, 35, 1, T("#2035")},
                     {9, 1, 35, 47, 1, T("#2037")},
                     {3, 1, 47, 60, 1, T("#2038")},
                     {4, 1, 60, 72, 1, T("#2039")},
                     {5, 0, 56, 72, 0, T("#2040")},
                     {6, 1, 72, 90, 0, T("#2041")},
                     {7, 1, 90, 100, 0, T("#2042")},
                     {8, 0, 100, 100, 0, T("#2099")},
                     {11, 0, 100, 100, 1, T("#1092")},
                     {12, 0, 100, 100, 1, T("#1101")}});
    EXPECT_EQ(m.m_sortKeys[0], (std::array<int, 4>{0, 2, -1, -1}));
    EXPECT_EQ(m.m_sortFlags[0], (std::array<int, 4>{1, 0, 0, 0}));
    // Table 6 has the columns with keys 6 and 0 in each other's places compared with table 0, and
    // it sorts by key 6 first.
    EXPECT_EQ(m.m_columns[6][0].m_nKey, 6);
    EXPECT_EQ(m.m_columns[6][0].m_strTitle, T("#2041"));
    EXPECT_EQ(m.m_columns[6][7].m_nKey, 0);
    EXPECT_EQ(m.m_columns[6][7].m_strTitle, T("#1995"));
    EXPECT_EQ(m.m_sortKeys[6][0], 6);
    SuplExpectTable(m, 1,
                    {{1, 1, 0, 20, 0, T("#2038")},
                     {0, 1, 20, 30, 0, T("#2036")},
                     {2, 1, 30, 50, 0, T("#2034")},
                     {3, 1, 50, 70, 1, T("#2037")},
                     {4, 1, 70, 100, 0, T("#2090")},
                     {5, 0, 100, 100, 0, T("#2099")},
                     {6, 0, 100, 100, 0, T("#1092")},
                     {7, 0, 100, 100, 0, T("#1101")}});
    EXPECT_EQ(m.m_sortKeys[1], (std::array<int, 4>{1, 0, -1, -1}));
    SuplExpectTable(m, 4,
                    {{0, 1, 0, 20, 0, T("#2036")},
                     {1, 1, 20, 40, 1, T("#2038")},
                     {2, 1, 40, 60, 1, T("#2037")},
                     {3, 1, 60, 80, 0, T("#2212")},
                     {4, 1, 80, 100, 1, T("#1092")},
                     {5, 0, 0, 20, 0, T("#2099")}});
    SuplExpectTable(m, 5,
                    {{1, 1, 0, 20, 0, T("#2036")},
                     {0, 1, 20, 40, 1, T("#2038")},
                     {3, 1, 40, 50, 1, T("#2037")},
                     {2, 1, 50, 60, 1, T("#2212")},
                     {4, 1, 60, 80, 1, "Povodna ucebna"},
                     {5, 1, 80, 100, 1, "Nahradna ucebna"}});
    // Tables 2 and 3 stay empty here because their columns depend on the document's types and
    // reasons; the Build methods fill them.
    EXPECT_EQ(m.m_counts[2], 0);
    EXPECT_EQ(m.m_counts[3], 0);
    EXPECT_FALSE(m.HasVisibleRoomColumn(0));
    m.m_columns[0][10].m_nVisible = 1;  // the rooms column (key 11)
    EXPECT_TRUE(m.HasVisibleRoomColumn(0));
    m.m_columns[0][10].m_nVisible = 0;
    // The search starts after the given position, so -1 finds position 0. From 5 it skips the
    // hidden position 6 and returns 7, and past the end it returns null.
    EXPECT_EQ(m.GetNextVisibleColumn(0, -1)->m_nPosition, 0);
    EXPECT_EQ(m.GetNextVisibleColumn(0, 5)->m_nPosition, 7);
    EXPECT_EQ(m.GetNextVisibleColumn(0, 12), nullptr);
    // Of the twelve columns, positions 6, 9, 10 and 11 are hidden, which leaves 8. Table 10 is one
    // past the last table and counts as 0.
    EXPECT_EQ(m.CountVisibleColumns(0), 8);
    EXPECT_EQ(m.CountVisibleColumns(10), 0);
}

TEST(SuplPrintColumns, WidthsNormalised) {
    CTlacStlpceManag m;
    // Lays out visible columns with the given start and end in table 7, normalises them and
    // returns the resulting spans.
    auto lay = [&](std::vector<std::pair<int, int>> spans) {
        m.m_counts[7] = static_cast<int>(spans.size());
        for (std::size_t i = 0; i < spans.size(); ++i) {
            CTlacStlpec& c = m.m_columns[7][i];
            c.m_nKey = static_cast<int>(i);
            c.m_nVisible = 1;
            c.m_nStart = spans[i].first;
            c.m_nEnd = spans[i].second;
        }
        m.NormalizeColumnWidths(7);
        std::vector<std::pair<int, int>> out;
        for (std::size_t i = 0; i < spans.size(); ++i)
            out.emplace_back(m.m_columns[7][i].m_nStart, m.m_columns[7][i].m_nEnd);
        return out;
    };
    using V = std::vector<std::pair<int, int>>;
    EXPECT_EQ(lay({{0, 20}, {20, 45}, {45, 60}, {60, 100}}), (V{{0, 20}, {20, 45}, {45, 60}, {60, 100}}));
    // Spans that join from 0 to 100 were left alone above. Here the second ends at 50 but the
    // third starts at 45, so all widths are discarded and four equal shares of 25 are given.
    EXPECT_EQ(lay({{0, 20}, {20, 50}, {45, 60}, {60, 100}}), (V{{0, 25}, {25, 50}, {50, 75}, {75, 100}}));
    // The last span runs backwards. Three equal shares are cut in whole numbers at 33 and 66, and
    // the last column ends at 100, so it takes the remainder and is 34 wide.
    EXPECT_EQ(lay({{0, 0}, {0, 10}, {10, 5}}), (V{{0, 33}, {33, 66}, {66, 100}}));
}

TEST(SuplPrintColumns, ReasonTableKeepsSettingsByTitleAndStopsAtSixty) {
    CTlacStlpceManag m;
    std::vector<std::unique_ptr<CDovodChybania>> reasons;
    for (int i = 0; i < 70; ++i) {
        reasons.push_back(std::make_unique<CDovodChybania>());
        reasons.back()->m_strName = "R" + std::to_string(i);
    }
    m.BuildAbsenceReasonColumns(reasons);
    // One leading and two trailing columns are always kept, so of the 70 reasons only 57 fit: 1 +
    // 57 + 2 = 60. Reason i stands at position i + 1 with key 3 * (i + 1), which puts R56 at
    // position 57 with key 171.
    EXPECT_EQ(m.m_counts[3], 60);
    EXPECT_EQ(m.m_columns[3][0].m_strTitle, TranslateText("#2043"));
    EXPECT_EQ(m.m_columns[3][1].m_nKey, 3);
    EXPECT_EQ(m.m_columns[3][57].m_nKey, 3 * 57);
    EXPECT_EQ(m.m_columns[3][57].m_strTitle, "R56");
    EXPECT_EQ(m.m_columns[3][58].m_nKey, 2);
    EXPECT_EQ(m.m_columns[3][58].m_strTitle, TranslateText("#2143"));
    EXPECT_EQ(m.m_columns[3][59].m_nKey, 1);
    EXPECT_EQ(m.m_columns[3][59].m_nVisible, 0);
    EXPECT_EQ(m.m_sortKeys[3][0], 0);

    // Two reasons: R1 hidden by the user keeps that after a rebuild that moves it; a renamed
    // reason loses its settings.
    reasons.resize(2);
    m.BuildAbsenceReasonColumns(reasons);
    EXPECT_EQ(m.m_counts[3], 5);
    m.m_columns[3][2].m_nVisible = 0;  // R1
    m.m_columns[3][1].m_nVisible = 0;  // R0
    // After the swap R1 moves from position 2 to 1 and its key from 6 to 3, so only its title can
    // link it to the old hidden setting. "R0 renamed" matches no earlier title and starts visible
    // again.
    std::swap(reasons[0], reasons[1]);
    reasons[1]->m_strName = "R0 renamed";
    m.BuildAbsenceReasonColumns(reasons);
    EXPECT_EQ(m.m_columns[3][1].m_strTitle, "R1");
    EXPECT_EQ(m.m_columns[3][1].m_nVisible, 0);
    EXPECT_EQ(m.m_columns[3][2].m_nVisible, 1);

    std::vector<std::unique_ptr<CTypSuplovania>> types(3);
    for (auto& t : types) t = std::make_unique<CTypSuplovania>();
    m.BuildSubstitutionTypeColumns(types);
    // Three types also give five columns, but the keys are spaced differently: position 3 has key
    // 6, where the reason table would have 9. The last column has key 1 in both tables.
    EXPECT_EQ(m.m_counts[2], 5);
    EXPECT_EQ(m.m_columns[2][3].m_nKey, 6);
    EXPECT_EQ(m.m_columns[2][4].m_nKey, 1);
    EXPECT_EQ(m.m_sortKeys[2][1], -1);
}

TEST(SuplPrintColumns, ArchiveRoundTripAddsMissingColumns) {
    CTlacStlpceManag m;
    m.SetDefaultColumns();
    // An older table 0 without the rooms and groups columns.
    m.m_counts[0] = 10;
    m.m_counts[6] = 0;
    CArchive out;
    m.Serialize(out);
    CArchive back(out.GetBuffer());
    CTlacStlpceManag read;
    read.Serialize(back);
    ASSERT_EQ(read.m_counts[0], 12);
    const CTlacStlpec* rooms = read.FindColumnByKey(0, 11);
    ASSERT_NE(rooms, nullptr);
    EXPECT_EQ(rooms->m_nVisible, 0);
    EXPECT_EQ(rooms->m_nStart, 100);
    EXPECT_EQ(rooms->m_nEnd, 100);
    EXPECT_EQ(read.m_counts[6], 12);  // an empty table 6 gets its defaults
    // Counts beyond the tables are damaged data.
    CArchive bad;
    // The first number is the count of tables, and 11 is one too many. Unlike surplus grids, which
    // are read and dropped, this is refused with an exception.
    bad.WriteInt(11);
    CArchive badBack(bad.GetBuffer());
    CTlacStlpceManag refused;
    EXPECT_THROW(refused.Serialize(badBack), CArchiveException);
}

}  // namespace
