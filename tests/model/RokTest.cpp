#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <vector>

#include "model/CRok.h"
#include "model/IRokDocument.h"
#include "platform/Translate.h"

namespace {

std::vector<int> SingleIndexes(const CFastObList& list) {
    std::vector<int> v;
    for (CObject* p : list) {
        auto* e = static_cast<CObdobie*>(p);
        if (e->m_nTyp == ObdobieSingle) v.push_back(e->m_nIndex);
    }
    return v;
}

TEST(Rok, DefaultCalendar) {
    CRok rok;
    EXPECT_EQ(rok.GetTermCount(), 1);
    EXPECT_EQ(rok.GetTyzdenCount(), 1);
    EXPECT_EQ(rok.GetDenCount(), 5);
    EXPECT_EQ(rok.GetPeriodCount(), 9);
    EXPECT_TRUE(rok.IsZeroPeriodOff());
    EXPECT_FALSE(rok.IsValidPeriod(0));
    EXPECT_TRUE(rok.IsValidPeriod(1));
    EXPECT_TRUE(rok.IsValidPeriod(8));
    EXPECT_FALSE(rok.IsValidPeriod(9));
    EXPECT_EQ(rok.m_lstPeriody.GetCount(), 8);
    EXPECT_EQ(rok.GetFileVersion(), kCurrentFileVersion);

    // days: all, Monday..Friday, any one day
    ASSERT_EQ(rok.m_lstDni.GetCount(), 7);
    EXPECT_EQ(rok.m_lstDni[0], rok.FindAllDenEntry());
    EXPECT_EQ(rok.FindAllDenEntry()->GetFirstMask(), 0b11111);
    EXPECT_EQ(rok.m_lstDni[6]->m_nTyp, ObdobieAnyOne);
    EXPECT_EQ(rok.m_lstDni[6]->GetMaskCount(), 5);
    EXPECT_EQ(SingleIndexes(rok.m_lstDni), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(rok.GetDenNameByIndex(0), "Monday");
    EXPECT_EQ(rok.GetDenLabel(4), "Fr");
    EXPECT_EQ(rok.GetDenLabel(5), "");
    EXPECT_EQ(rok.GetDenLabel(10), "");
    rok.m_nDenLabelMode = 1;
    EXPECT_EQ(rok.GetDenLabel(4), "Friday");

    // record ids are distinct within each list
    for (const CFastObList* pList : {rok.GetObdobieList(ObdobieDays), rok.GetObdobieList(ObdobieTerms),
                                     static_cast<const CFastObList*>(&rok.m_lstPeriody)}) {
        std::vector<int> ids;
        for (CObject* p : *pList) ids.push_back(static_cast<CRokObject*>(p)->m_nRecordId);
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
        EXPECT_GT(ids.front(), 0);
    }
}

/// A user's language of a few texts: the days' names, their short names, the days list's
/// whole-week and any-day entries and the weeks' and terms' names; any other text comes back as
/// it was asked.
class CRokSlovakDays final : public ITranslationEngine {
public:
    std::string TranslateText(const std::string& text) const override {
        static const std::map<std::string, std::string> kTexts = {
            {"#1656", "Pondelok"}, {"#1660", "Piatok"}, {"#1662", "Nedeľa"}, {"#6660", "Po"},
            {"#6664", "Pi"},       {"#6666", "Ne"},     {"#6667", "Deň %1"}, {"#6668", "D%1"},
            {"#6669", "Všetky dni"}, {"#6670", "Všetky"}, {"#6671", "Ľubovoľný deň"}, {"#6672", "Ľubovoľný"},
            {"#6731", "Všetky týždne"}, {"#6732", "Týždeň %s"}, {"#6733", "T%s"},
            {"#6734", "Všetky obdobia"}, {"#6735", "Obdobie %s"}, {"#6736", "O%s"}};
        const auto it = kTexts.find(text);
        return it != kTexts.end() ? it->second : text;
    }
};

// A new timetable names its days, weeks and terms in the user's language: the grid's day band, the time-off
// grids and the printouts read these names. A year made while no language is loaded (the
// built-in table answers every id with the id itself) keeps the English names, and a day
// named by the user keeps the user's name.
TEST(Rok, ANewYearNamesItsDaysInTheUsersLanguage) {
    SetTranslationEngine(std::make_shared<CRokSlovakDays>());
    {
        CRok rok;
        EXPECT_EQ(rok.GetDenNameByIndex(0), "Pondelok");
        EXPECT_EQ(rok.GetDenNameByIndex(0, true), "Po");
        EXPECT_EQ(rok.GetDenLabel(4), "Pi");
        EXPECT_EQ(rok.FindAllDenEntry()->GetName(), "Všetky dni");
        EXPECT_EQ(rok.FindAllDenEntry()->GetShortName(), "Všetky");
        EXPECT_EQ(rok.m_lstDni[6]->GetName(), "Ľubovoľný deň");
        EXPECT_EQ(rok.m_lstDni[6]->GetShortName(), "Ľubovoľný");
        // Days added later take the language's names too, the eighth its number.
        ASSERT_TRUE(rok.SetObdobieCounts(1, 1, 8));
        EXPECT_EQ(rok.GetDenNameByIndex(6), "Nedeľa");
        EXPECT_EQ(rok.GetDenNameByIndex(7), "Deň 8");
        EXPECT_EQ(rok.GetDenNameByIndex(7, true), "D8");
        EXPECT_EQ(rok.GetDenNameByIndex(0), "Pondelok") << "the days kept keep their names";
        rok.SetDayNameText(1, "Utorok A;UA");
        EXPECT_EQ(rok.GetDenNameByIndex(1), "Utorok A");
        EXPECT_EQ(rok.GetDenNameByIndex(1, true), "UA");
        EXPECT_EQ(rok.FindAllTyzdenEntry()->GetName(), "Všetky týždne");
        EXPECT_EQ(rok.FindAllTermEntry()->GetName(), "Všetky obdobia");
        ASSERT_TRUE(rok.SetObdobieCounts(2, 2, 8));
        EXPECT_EQ(rok.FindTyzdenByIndex(1)->GetName(), "Týždeň 2");
        EXPECT_EQ(rok.FindTyzdenByIndex(1)->GetShortName(), "T2");
        EXPECT_EQ(rok.FindTermByIndex(1)->GetName(), "Obdobie 2");
        EXPECT_EQ(rok.FindTermByIndex(1)->GetShortName(), "O2");
    }
    SetTranslationEngine(nullptr);
    CRok english;
    EXPECT_EQ(english.GetDenNameByIndex(0), "Monday");
    EXPECT_EQ(english.GetDenNameByIndex(0, true), "Mo");
    EXPECT_EQ(english.FindAllDenEntry()->GetName(), "All days");
    EXPECT_EQ(english.m_lstDni[6]->GetName(), "Any day");
    ASSERT_TRUE(english.SetObdobieCounts(1, 1, 10));
    EXPECT_EQ(english.GetDenNameByIndex(9), "Day 10");
    EXPECT_EQ(english.GetDenNameByIndex(9, true), "D10");
}

TEST(Rok, CalendarFinders) {
    CRok rok;
    ASSERT_TRUE(rok.SetObdobieCounts(2, 3, 5));
    CTyzden* pAll = rok.FindAllTyzdenEntry();
    ASSERT_TRUE(pAll);
    EXPECT_EQ(pAll->GetFirstMask(), 0b111);
    EXPECT_EQ(rok.FindTyzdenByMask(0b111), pAll);
    EXPECT_EQ(rok.FindTyzdenByMask(0b010), rok.FindTyzdenByIndex(1));
    EXPECT_EQ(rok.FindTyzdenByIndex(1)->GetFirstMask(), 0b010);
    EXPECT_EQ(rok.FindTyzdenByIndex(3), nullptr);
    EXPECT_EQ(rok.FindTyzdenByMask(0b011), nullptr);
    EXPECT_EQ(rok.GetTyzdenIndexByMask(0b100), 2);
    EXPECT_EQ(rok.GetTyzdenIndexByMask(0b110), 0);  // none: 0
    EXPECT_EQ(rok.GetTermIndexByMask(0b10), 1);
    EXPECT_EQ(rok.FindTermByIndex(1)->GetName(), "Term 2");
    // the any-one-day entry's first mask is Monday's, but the mask finds the single day
    EXPECT_EQ(rok.FindDenByMask(0b1), rok.FindDenByIndex(0));
    EXPECT_EQ(rok.GetDenIndexByMask(0b1000), 3);
}

TEST(Rok, SetObdobieCountsKeepsWhatStillFits) {
    CRok rok;
    rok.FindDenByIndex(1)->m_strName = "Tue (edited)";
    const int nTuesdayId = rok.FindDenByIndex(1)->m_nRecordId;
    auto* pCombo = new CDen;
    pCombo->m_nTyp = ObdobieCombination;
    pCombo->m_masks = {0b10001};
    rok.AddObdobie(pCombo);
    EXPECT_EQ(pCombo->m_pRok, &rok);
    EXPECT_EQ(pCombo->m_nRecordId, 8);  // after all, five days and any day
    auto* pTermCombo = new CTerm;
    pTermCombo->m_nTyp = ObdobieCombination;
    pTermCombo->m_masks = {0b1};
    rok.AddObdobie(pTermCombo);

    ASSERT_TRUE(rok.SetObdobieCounts(2, 1, 3));
    EXPECT_EQ(rok.GetDenCount(), 3);
    EXPECT_EQ(SingleIndexes(rok.m_lstDni), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(rok.FindDenByIndex(1)->m_nRecordId, nTuesdayId);
    EXPECT_EQ(rok.FindDenByIndex(1)->GetName(), "Tue (edited)");
    EXPECT_EQ(rok.FindAllDenEntry()->GetFirstMask(), 0b111);
    EXPECT_EQ(pCombo->m_masks, std::vector<int>{0b1});  // cut to three days
    int nAny = 0;
    for (CDen* p : rok.m_lstDni)
        if (p->m_nTyp == ObdobieAnyOne) {
            ++nAny;
            EXPECT_EQ(p->GetMaskCount(), 3);  // follows the day count
        }
    EXPECT_EQ(nAny, 1);
    // a change of the term count drops the term combinations
    EXPECT_EQ(rok.m_lstTermy.GetCount(), 3);
    for (CTerm* p : rok.m_lstTermy) EXPECT_NE(p->m_nTyp, ObdobieCombination);

    // growing again adds the missing single days with default names
    ASSERT_TRUE(rok.SetObdobieCounts(2, 1, 6));
    EXPECT_EQ(rok.GetDenNameByIndex(5, true), "Sa");

    // out of range: nothing changes
    for (auto counts : {std::array{0, 1, 5}, std::array{1, 0, 5}, std::array{1, 1, 11}, std::array{13, 1, 5},
                        std::array{1, 33, 5}}) {
        EXPECT_FALSE(rok.SetObdobieCounts(counts[0], counts[1], counts[2]));
        EXPECT_EQ(rok.GetDenCount(), 6);
    }
}

TEST(Rok, PeriodCountAndZeroPeriod) {
    CRok rok;
    auto numbers = [&rok] {
        std::vector<int> v;
        for (CPeriod* p : rok.m_lstPeriody) v.push_back(p->m_bBreak ? -p->m_nNumber : p->m_nNumber);
        return v;
    };
    auto* pBreak = new CPeriod;
    pBreak->m_bBreak = true;
    pBreak->m_nNumber = 4;
    rok.m_lstPeriody.Add(pBreak);  // out of order on purpose: SetPeriodCount sorts

    ASSERT_TRUE(rok.SetPeriodCount(6));
    EXPECT_EQ(numbers(), (std::vector<int>{1, 2, 3, -4, 4, 5}));  // the break sorted before period 4
    ASSERT_TRUE(rok.SetPeriodCount(4));                            // break 4 goes with period 4
    EXPECT_EQ(numbers(), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(rok.SetPeriodCount(1));                           // no valid period would be left
    EXPECT_FALSE(rok.SetPeriodCount(33));

    rok.EnableZeroPeriod(true);
    EXPECT_FALSE(rok.IsZeroPeriodOff());
    EXPECT_TRUE(rok.IsValidPeriod(0));
    EXPECT_EQ(numbers(), (std::vector<int>{0, 1, 2, 3}));
    rok.m_bAllowZeroPeriod = true;
    rok.EnableZeroPeriod(false);
    EXPECT_FALSE(rok.m_bAllowZeroPeriod);
    EXPECT_EQ(numbers(), (std::vector<int>{1, 2, 3}));
}

TEST(Rok, PeriodAndBreakNames) {
    CRok rok;
    rok.FindPeriod(2, false)->m_strName = "Second";
    rok.FindPeriod(2, false)->m_strShortName = "";
    auto* pBreak = new CPeriod;
    pBreak->m_bBreak = true;
    pBreak->m_nNumber = 5;
    pBreak->m_strName = "Lunch";
    pBreak->m_strShortName = "L";
    rok.AddPeriod(pBreak);
    EXPECT_EQ(rok.m_lstPeriody[4], pBreak);

    struct Case {
        int nIndex;
        bool bBreak, bLong;
        const char* pszName;
    } cases[] = {
        {2, false, true, "Second"}, {2, false, false, "Second"},  // short form falls back to the name
        {3, false, true, "3"},      {20, false, true, "20"},      // unknown period: its number
        {5, true, true, "Lunch"},   {5, true, false, "L"},
        {3, true, true, "Second/3"},                              // unknown break: previous name / number
        {21, true, false, "20/21"},
    };
    for (const Case& c : cases) EXPECT_EQ(rok.GetPeriodOrBreakName(c.nIndex, c.bBreak, c.bLong), c.pszName);
}

TEST(Rok, ModeFeaturesAndNumbers) {
    CRok rok;
    struct Case {
        int nMode, nFeature;
        bool bAllowed;
    } cases[] = {{0, 1, false}, {1, 1, true}, {1, 2, true},  {1, 4, true}, {1, 8, false}, {1, 0, false},
                 {2, 1, true},  {2, 2, false}, {2, 4, true}, {2, 5, true}, {2, 6, false}, {3, 1, false}};
    for (const Case& c : cases) {
        rok.m_nSpecialMode = c.nMode;
        EXPECT_EQ(rok.TestModeFeature(c.nFeature), c.bAllowed) << c.nMode << "/" << c.nFeature;
    }
    EXPECT_FALSE(rok.UsesNumbers(RokTableTeachers));
    rok.m_bUseNumbers = true;
    EXPECT_TRUE(rok.UsesNumbers(RokTableTeachers));
    EXPECT_FALSE(rok.UsesNumbers(RokTableClassrooms));
    EXPECT_EQ(rok.GetListByType(RokTablePeriods), &rok.m_lstPeriody);
    EXPECT_EQ(rok.GetListByType(RokTableTeachers), &rok.m_lstUcitelia);
    EXPECT_EQ(rok.GetListByType(RokTableCustomObject), nullptr);
}

TEST(Rok, DocumentInterface) {
    struct CDoc : IRokDocument {
        int GetFileVersion() const override { return 300; }
        bool IsScratchCopy() const override { return false; }
        void SetModifiedFlag(bool b) override { bModified = b; }
        bool bModified = false;
    } doc;
    CRok rok(&doc);
    EXPECT_EQ(rok.GetFileVersion(), 300);
    EXPECT_FALSE(doc.bModified);  // building the new year does not count as a change
    rok.SetPeriodCount(7);
    EXPECT_TRUE(doc.bModified);
}

TEST(Rok, SettingsDefaults) {
    CRok rok;
    EXPECT_EQ(rok.m_nOptionWord, (std::array<int, 10>{0, 0, 1, 0, 1, 0, 6, 0, 20, 1}));
    EXPECT_EQ(rok.m_nMode, 1);
    EXPECT_EQ(rok.m_nUcitelZaSebou, 6);
    EXPECT_EQ(rok.m_nUcitelDiery, 20);
    EXPECT_TRUE(rok.m_bNahodneGener);
    rok.SetSchoolYearText("2024/2025");
    EXPECT_EQ(rok.GetSchoolYearText(), "2024/2025");
    EXPECT_EQ(rok.m_CustomFields.GetFieldName(0), "#1167");
}

}  // namespace

TEST(RokTypes, ObjectTypeCodesOfRecords) {
    CRok rok;
    EXPECT_EQ(GetObjectTypeCode(nullptr), -1);
    EXPECT_EQ(GetObjectTypeCode(&rok), ObjectTypeSchoolYear);
    ASSERT_GT(rok.m_lstDni.GetCount(), 0);
    EXPECT_EQ(GetObjectTypeCode(rok.m_lstDni.GetAt(0)), ObjectTypeDay);
    CObject plain;
    EXPECT_EQ(GetObjectTypeCode(&plain), -1);
    EXPECT_STREQ(GetObjectTypeKeyword(ObjectTypeCard), "lessons");
    EXPECT_STREQ(GetObjectTypeKeyword(ObjectTypeClass), "class");
    EXPECT_STREQ(GetObjectTypeKeyword(99), "");
}

// The grid's current term, week and day: one entry, or all of them; an entry that left its
// list counts as none.
TEST(Rok, CurrentCalendarEntryNarrowsTheGridRange) {
    CRok rok;
    EXPECT_EQ(rok.GetCurrentIndexRange(ObdobieDays), std::make_pair(0, 4));
    EXPECT_EQ(rok.GetCurrentIndexRange(ObdobieWeeks), std::make_pair(0, 0));
    rok.SetCurrentObdobie(ObdobieDays, rok.FindDenByIndex(3));
    EXPECT_EQ(rok.GetCurrentObdobie(ObdobieDays), rok.FindDenByIndex(3));
    EXPECT_EQ(rok.GetCurrentIndexRange(ObdobieDays), std::make_pair(3, 3));
    // The "all days" entry and a combination show every day.
    rok.SetCurrentObdobie(ObdobieDays, rok.FindAllDenEntry());
    EXPECT_EQ(rok.GetCurrentIndexRange(ObdobieDays), std::make_pair(0, 4));
    auto* pCombo = new CDen;
    pCombo->m_nTyp = ObdobieCombination;
    pCombo->m_masks = {0b10001};
    rok.AddObdobie(pCombo);
    rok.SetCurrentObdobie(ObdobieDays, pCombo);
    EXPECT_EQ(rok.GetCurrentIndexRange(ObdobieDays), std::make_pair(0, 4));
    // An entry that is not in the year's list is none.
    CDen stray;
    stray.SetSingle(2);
    rok.SetCurrentObdobie(ObdobieDays, &stray);
    EXPECT_EQ(rok.GetCurrentObdobie(ObdobieDays), nullptr);
    EXPECT_EQ(rok.GetCurrentIndexRange(ObdobieDays), std::make_pair(0, 4));
    EXPECT_EQ(rok.GetCurrentObdobie(7), nullptr);
}

TEST(RokBuildLock, TheYearOwnsItsBuildLockAndItGoesWithTheYear) {
    auto pFirst = std::make_unique<CRok>();
    auto pSecond = std::make_unique<CRok>();
    ASSERT_NE(pFirst->GetBuildLock(), nullptr);
    EXPECT_EQ(pFirst->GetBuildLock(), pFirst->GetBuildLock());
    EXPECT_NE(pFirst->GetBuildLock(), pSecond->GetBuildLock());
    // Nothing keyed by the year's address keeps its lock once the year is gone, so a year
    // made later at that address never shares it.
    std::weak_ptr<std::shared_mutex> lock = pFirst->GetBuildLock();
    pFirst.reset();
    EXPECT_TRUE(lock.expired());
}
