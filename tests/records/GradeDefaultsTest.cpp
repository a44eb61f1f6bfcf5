/*
 * Exercises the records a year holds as soon as it is constructed: its default colour table, its
 * twenty grades and its eight importance objects. The colour tests feed lists of used colours to
 * the defaults record and expect the first table entry whose colour is still free. The grade tests
 * send single grades and the year's whole list through an archive, where a grade's number survives
 * but its names are built again from that number. The last test checks the texts and level
 * matching of importance objects without needing a year.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CFastObList.h"
#include "core/Importance.h"
#include "model/CRok.h"
#include "model/CRokObject.h"
#include "model/RecordPalette.h"
#include "platform/CArchive.h"
#include "platform/Translate.h"
#include "records/CDefNastavenie.h"
#include "records/CGrade.h"
#include "records/CImportanceObj.h"
#include "support/ArchiveTestUtil.h"
#include "support/TestDocument.h"

// --- palette ---------------------------------------------------------------------------------

namespace {
/// Records with the given colours, and a plain list over them.
struct ColouredRecords {
    // Owns the objects, while the list below gets their raw pointers. Holding them by unique_ptr
    // keeps the addresses valid when the vector grows, and declaring the list second means it is
    // destroyed before the records it points to.
    std::vector<std::unique_ptr<CRokObject>> records;
    CFastObList list;
    explicit ColouredRecords(const std::vector<COLORREF>& colours) {
        for (COLORREF c : colours) {
            records.push_back(std::make_unique<CRokObject>());
            records.back()->m_rgbColor = c;
            list.Add(records.back().get());
        }
    }
};
}  // namespace

TEST(DefNastavenie, PickUnusedColour) {
    CDefNastavenie defaults;
    EXPECT_EQ(defaults.m_aColours, DefaultRecordColours);
    const auto entry = [&](int i) { return DefaultRecordColours[static_cast<std::size_t>(i)]; };

    struct Case {
        std::vector<COLORREF> used;
        COLORREF expected;
    };
    // Colours are compared by value, not by table index. Using entries 0, 1, 2 and 4 therefore
    // gives entry 5, as entry 3 repeats the colour of entry 0. In the last case entry 3 takes
    // entry 0 with it and entry 1 is used, which leaves entry 2.
    const Case cases[] = {
        {{}, entry(0)},
        {{entry(1), entry(2)}, entry(0)},
        {{entry(0)}, entry(1)},
        {{entry(0), entry(1), entry(2), entry(4)}, entry(5)},  // entry 3 holds entry 0's colour
        {{entry(3), entry(1), 0x00123456}, entry(2)},
    };
    for (const Case& c : cases) {
        ColouredRecords records(c.used);
        EXPECT_EQ(defaults.PickUnusedColourInList(&records.list), c.expected) << c.used.size();
    }
    EXPECT_EQ(defaults.PickUnusedColourInList(nullptr), entry(0));
    EXPECT_EQ(defaults.PickUnusedColour(nullptr), entry(0));

    // Every colour taken: a random plain colour.
    ColouredRecords all(std::vector<COLORREF>(DefaultRecordColours.begin(), DefaultRecordColours.end()));
    // The pick is random here, so one draw would prove little. Twenty draws check that the top
    // byte of the COLORREF stays zero, leaving a plain RGB value.
    for (int i = 0; i < 20; ++i) {
        const COLORREF c = defaults.PickUnusedColourInList(&all.list);
        EXPECT_EQ(c >> 24, 0u);
    }
}

// --- the records of a new year ---------------------------------------------------------------

TEST(RokDefaults, NewYearHoldsGradesImportanceAndDefaults) {
    CTestDocument doc;
    CRok rok(&doc);

    ASSERT_EQ(rok.m_lstGrades.GetCount(), 20);
    for (int n = 1; n <= 20; ++n) {
        const CGrade* pGrade = rok.m_lstGrades[n - 1];
        EXPECT_EQ(pGrade->m_nGrade, n);
        EXPECT_EQ(pGrade->m_nRecordId, n);
        EXPECT_EQ(pGrade->m_pRok, &rok);
        EXPECT_EQ(pGrade->m_strName, TranslateText("#3665") + " " + std::to_string(n));
        EXPECT_EQ(pGrade->m_strShortName, TranslateText("#3666") + " " + std::to_string(n));
        EXPECT_EQ(pGrade->GetLinkedObject(), nullptr);
        ASSERT_TRUE(pGrade->m_pCustomFields);
        EXPECT_EQ(pGrade->m_pCustomFields->m_nTable, kGradeCustomFieldTable);
    }
    EXPECT_EQ(rok.m_lstGrades.FindById(5)->m_nGrade, 5);

    // Levels in list order, which is not ascending: the first four run down from 3 to 0, then 4 to
    // 7 follow. The null text marks the one object whose name is a literal instead of a translated
    // string.
    const int levels[] = {3, 2, 1, 0, 4, 5, 6, 7};
    const char* texts[] = {"#3073", "#3066", "#3064", "#3065", "#3309", "#3310", "#3311", nullptr};
    ASSERT_EQ(rok.m_lstImportance.GetCount(), 8);
    for (int i = 0; i < 8; ++i) {
        const CImportanceObj* p = rok.m_lstImportance[i];
        EXPECT_EQ(p->GetLevel(), levels[i]);
        EXPECT_EQ(p->m_pRok, &rok);
        EXPECT_EQ(p->m_strName, texts[i] ? TranslateText(texts[i]) : std::string("Alternative 2 to"));
    }

    ASSERT_TRUE(rok.m_pDefNastavenie);
    EXPECT_EQ(rok.m_pDefNastavenie->m_pRok, &rok);
    EXPECT_EQ(rok.m_pDefNastavenie->m_aColours, DefaultRecordColours);
}

// --- grades ----------------------------------------------------------------------------------

TEST(Grade, LoadRenamesFromTheNumber) {
    // The record id and the grade number differ, so mixing them up would show. The stored names
    // are deliberately unlike the generated ones, because loading must discard them.
    CGrade grade;
    grade.m_nRecordId = 12;
    grade.m_nGrade = 5;
    grade.m_strName = "Jahrgang 5";
    grade.m_strShortName = "J5";
    CGrade back;
    ArchiveRoundTrip(grade, back);
    EXPECT_EQ(back.m_nRecordId, 12);
    EXPECT_EQ(back.m_nGrade, 5);
    EXPECT_EQ(back.m_strName, GetGradeName(5));
    EXPECT_EQ(back.m_strShortName, GetGradeShortName(5));
    EXPECT_EQ(GetGradeName(5), TranslateText("#3665") + " 5");

    // Column 80 gives the grade number and refuses writes, so the grade stays 5 after the attempt
    // with "7". Column 5 is the name and accepts them.
    EXPECT_EQ(back.GetDbColumnValue(80, nullptr), "5");
    EXPECT_EQ(back.GetDbColumnValue(5, nullptr), GetGradeName(5));
    EXPECT_TRUE(back.SetDbColumnValue(5, "Fifth", nullptr));
    EXPECT_EQ(back.m_strName, "Fifth");
    EXPECT_FALSE(back.SetDbColumnValue(80, "7", nullptr));
    EXPECT_EQ(back.m_nGrade, 5);

    // A truncated grade raises the archive's error.
    CArchive out;
    grade.Serialize(out);
    std::vector<std::uint8_t> bytes = out.GetBuffer();
    bytes.resize(bytes.size() - 2);
    CArchive in(bytes);
    CGrade broken;
    EXPECT_THROW(broken.Serialize(in), CArchiveException);
}

TEST(Grade, YearGradeListRoundTrip) {
    CTestDocument doc;
    CRok rok(&doc);
    rok.m_lstGrades.Delete(rok.m_lstGrades[19]);
    rok.m_lstGrades[0]->m_strName = "Old name";
    CArchive out;
    // SerializeGrades is a private archive step; the grade list's form is the list's own.
    rok.m_lstGrades.Serialize(out, &rok);

    // This year already holds its own 20 grades. Ending up with 19 shows that loading replaces the
    // list instead of adding to it.
    CRok other(&doc);
    CArchive in(out.GetBuffer());
    other.m_lstGrades.Serialize(in, &other);
    ASSERT_EQ(other.m_lstGrades.GetCount(), 19);
    EXPECT_EQ(other.m_lstGrades[0]->m_strName, GetGradeName(1));
    EXPECT_EQ(other.m_lstGrades[18]->m_nGrade, 19);
    EXPECT_EQ(other.m_lstGrades[18]->m_pRok, &other);
}

// --- importance objects ------------------------------------------------------------------------

TEST(ImportanceObj, ColumnTexts) {
    struct Case {
        int nTotal, nUnplaced;
        const char* pszExpected;
    };
    // The percentage is the placed share: 2 of 8 unplaced leaves 6/8 = 75.00%. Nothing unplaced
    // gives "100%" without decimals, and a total of 0 gives no percentage, which also avoids
    // dividing by zero.
    const Case cases[] = {
        {8, 2, "2(75.00%)"},
        {8, 0, "0(100%)"},
        {0, 0, "0"},
        {3, 3, "3(0.00%)"},
        {3, 1, "1(66.67%)"},
    };
    for (const Case& c : cases) EXPECT_EQ(CImportanceObj::FormatUnplacedText(c.nTotal, c.nUnplaced), c.pszExpected);

    EXPECT_TRUE(CImportanceObj::MatchesLevel(2, 2));
    EXPECT_FALSE(CImportanceObj::MatchesLevel(2, 3));
    // The "all levels" value matches -1 to 3 but leaves out 4 to 7.
    for (int i : {-1, 0, 1, 2, 3}) EXPECT_TRUE(CImportanceObj::MatchesLevel(kImportanceAllLevels, i)) << i;
    for (int i : {4, 5, 6, 7}) EXPECT_FALSE(CImportanceObj::MatchesLevel(kImportanceAllLevels, i)) << i;

    CImportanceObj obj;
    obj.m_nRecordId = ImportanceHigh;
    obj.m_strName = "High";
    EXPECT_EQ(obj.GetColumnText(ImportanceColumnName), GetImportanceText(ImportanceHigh));
    EXPECT_EQ(obj.GetColumnText(ImportanceColumnUnplaced), "0");
    EXPECT_EQ(obj.GetColumnText(1), "High");
}
