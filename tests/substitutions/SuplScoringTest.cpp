// Criteria weights, candidate ranking, statistics texts, backups and their pruning.

#include <gtest/gtest.h>

#include <minizip/unzip.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>

#include "SuplFixture.h"
#include "records/CVolno.h"
#include "substitutions/SuplBackup.h"
#include "substitutions/SuplRanking.h"
#include "substitutions/SuplXml.h"

using namespace suplfix;

namespace {

TEST(SuplCriteria, WeightsFromSettings) {
    struct {
        int nSetting, nWeight;
    } cases[] = {{49, 49},     {50, 50},     {74, 290},    {75, 300},  {121, 4900}, {122, 5000},
                 {166, 49000}, {167, 50000}, {500, 50000}, {-10, -10}, {0, 0}};
    for (const auto& c : cases) EXPECT_EQ(CriterionWeightFromSetting(c.nSetting), c.nWeight) << c.nSetting;
    CSuplDoc doc;
    doc.m_criteriaSettings.fill(74);
    doc.ApplyCriteriaWeights();
    for (std::size_t i = 0; i < 13; ++i) EXPECT_EQ(doc.m_criteriaWeights[i], i == 6 ? 74 : 290) << i;
    doc.ResetCriteriaWeightSettings();  // setting 9 keeps its value
    doc.ApplyCriteriaWeights();
    const std::array<int, 13> expected{10, 3, 10, 70, 30, 100, -200000, 10000, 10, 290, 10000, 30, 50000};
    EXPECT_EQ(doc.m_criteriaWeights, expected);
}

TEST(SuplRanking, GapValues) {
    auto cells = [](std::initializer_list<int> busy) {
        std::vector<int> c(32, SuplCellFree);
        for (int p : busy) c[static_cast<std::size_t>(p)] = SuplCellLesson;
        return c;
    };
    EXPECT_EQ(ComputeGapValue(cells({1, 4}), 3), 1);   // fills a gap
    EXPECT_EQ(ComputeGapValue(cells({1}), 3), -1);     // stays one period longer
    EXPECT_EQ(ComputeGapValue(cells({6}), 3), -2);     // comes two periods earlier
    EXPECT_EQ(ComputeGapValue(cells({}), 3), 0);       // no other lesson that day
    EXPECT_EQ(ComputeGapValue(cells({3}), 3), -1000);  // busy
    auto c = cells({});
    c[3] = SuplCellCancelled;
    EXPECT_EQ(ComputeGapValue(c, 3), 5);  // his own lesson does not take place
    EXPECT_EQ(ComputeGapValue(cells({}), -1), 0);
}

TEST(SuplRanking, GapValuesWithDutiesInBreaks) {
    std::vector<int> periods(32, SuplCellFree), breaks(32, SuplCellFree);
    periods[1] = periods[4] = SuplCellLesson;
    // A lesson at 3 between lessons at 1 and 4 with a duty in the break before 3: the duty
    // closes the way back, so he is busy right before.
    breaks[3] = SuplCellOther;
    EXPECT_EQ(ComputeGapValue(periods, breaks, 3, 0), 1);
    breaks[3] = SuplCellFree;
    periods[1] = SuplCellFree;
    EXPECT_EQ(ComputeGapValue(periods, breaks, 3, 0), 0);  // right before his lesson at 4
    // The same lesson with a duty in the break before 2: busy before, one free period (2).
    breaks[2] = SuplCellOther;
    EXPECT_EQ(ComputeGapValue(periods, breaks, 3, 0), 1);
    // A duty record in the break before 3 (side 1): busy when he has a duty there himself,
    // 5 when his own duty there is covered by someone else.
    std::vector<int> none(32, SuplCellFree);
    std::vector<int> own(32, SuplCellFree);
    own[3] = SuplCellOther;
    EXPECT_EQ(ComputeGapValue(none, own, 3, 1), -1000);
    own[3] = SuplCellCancelled;
    EXPECT_EQ(ComputeGapValue(none, own, 3, 1), 5);
    // Lessons at 2 and 3 around the break: the duty fills the gap between them.
    std::vector<int> around(32, SuplCellFree);
    around[2] = around[3] = SuplCellLesson;
    EXPECT_EQ(ComputeGapValue(around, none, 3, 1), 1);
    // Only a lesson after the break: he comes earlier by the period count up to it (none).
    std::vector<int> after(32, SuplCellFree);
    after[3] = SuplCellLesson;
    EXPECT_EQ(ComputeGapValue(after, none, 3, 1), 0);
    // Only a lesson before: free from period 3 on, he stays longer.
    std::vector<int> before(32, SuplCellFree);
    before[2] = SuplCellLesson;
    EXPECT_EQ(ComputeGapValue(before, none, 3, 1), 0);
}

TEST(SuplRanking, BusyCandidatesLoseAndTheChosenOneComesFirst) {
    SuplYear y;
    CSuplDoc& doc = y.doc;
    y.Absent("T2", kMonday);  // T2's lesson at period 1
    ASSERT_EQ(doc.m_records.Day(kMonday).size(), 1u);
    CRurazuriziAbstract& r = *doc.m_records.Day(kMonday).front();
    // Put T1 on a lesson at period 1 too: he is busy then.
    r.m_nPeriod = 3;  // moved onto T1's double lesson
    auto rows = BuildCandidateList(doc, r);
    ASSERT_EQ(rows.size(), 2u);  // T1 and T3; the absent teacher is no candidate
    EXPECT_EQ(rows.back().m_pUcitel, y.T("T1"));
    EXPECT_EQ(rows.back().m_scores[0], -200000);
    EXPECT_EQ(rows.front().m_pUcitel, y.T("T3"));
    // Chosen, T1 comes first and gets -1000 x W instead.
    doc.SetSubstitute(&r, y.T("T1"));
    rows = BuildCandidateList(doc, r);
    EXPECT_EQ(rows.front().m_pUcitel, y.T("T1"));
    EXPECT_EQ(rows.front().m_scores[0], -1000 * doc.m_criteriaWeights[0]);
    // Chosen while free, T3 keeps the gap and the periods left he had before: the record
    // itself is no clash of its own substitute and takes none of his periods. Only the
    // month's count takes it as one he covers.
    doc.SetSubstitute(&r, nullptr);
    rows = BuildCandidateList(doc, r);
    ASSERT_EQ(rows.front().m_pUcitel, y.T("T3"));
    std::vector<int> expected = rows.front().m_scores;
    expected[8] -= doc.m_criteriaWeights[8];
    doc.SetSubstitute(&r, y.T("T3"));
    rows = BuildCandidateList(doc, r);
    ASSERT_EQ(rows.front().m_pUcitel, y.T("T3"));
    EXPECT_EQ(rows.front().m_scores, expected);
    EXPECT_GT(rows.front().m_nTotal, 0);
    doc.SetSubstitute(&r, y.T("T1"));
    // Not allowed to substitute.
    y.T("T3")->m_nMaySubstitute = 0;
    rows = BuildCandidateList(doc, r);
    EXPECT_EQ(rows.back().m_scores[6], doc.m_criteriaWeights[6]);
}

TEST(SuplRanking, TeachersAwayAtThePeriodAreNoCandidates) {
    // T1's double lesson at periods 3 and 4 needs a substitute; T2 and T3 are the others.
    struct SCase {
        const char* pszName;
        int nFirst, nLast;  // T3's absence on the day (0..32: the whole day)
        bool bT3Offered;
    };
    const SCase cases[] = {
        {"T3 away the whole day", 0, 32, false},
        {"T3 away at periods 3 to 5", 3, 5, false},
        {"T3 away at periods 6 to 8 only", 6, 8, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        SuplYear y;
        y.doc.m_nCurrentDay = kMonday;
        y.Absent("T1", kMonday);
        y.Absent("T3", kMonday, c.nFirst, c.nLast);
        CRurazuriziAbstract* r = nullptr;
        for (const auto& p : y.doc.m_records.Day(kMonday))
            if (!p->IsDuty() && p->GetOriginalTeacher() == y.T("T1") && !r) r = p.get();
        ASSERT_NE(r, nullptr);
        std::vector<std::string> names;
        for (const CSuplCandidate& row : BuildCandidateList(y.doc, *r)) names.push_back(row.m_pUcitel->m_strName);
        EXPECT_NE(std::find(names.begin(), names.end(), "T2"), names.end());
        EXPECT_EQ(std::find(names.begin(), names.end(), "T3") != names.end(), c.bT3Offered);
        EXPECT_EQ(std::find(names.begin(), names.end(), "T1"), names.end());
    }
}

TEST(SuplRanking, ALessonInAClosedRoomStillKeepsItsTeacherBusy) {
    // T2 teaches card 1 at period 1 in R1, which is closed: a record for the lesson, nobody
    // chosen. T2 still teaches it there (elsewhere) unless the record gives it to another.
    struct SCase {
        const char* pszName;
        std::function<void(SuplYear&, CRurazuriziAbstract&)> apply;
        int nCell;
    };
    const std::vector<SCase> cases = {
        {"nobody chosen", [](SuplYear&, CRurazuriziAbstract&) {}, SuplCellLesson},
        {"T2 keeps it", [](SuplYear& y, CRurazuriziAbstract& r) { y.doc.SetSubstitute(&r, y.T("T2")); },
         SuplCellSubstitution},
        {"T3 takes it", [](SuplYear& y, CRurazuriziAbstract& r) { y.doc.SetSubstitute(&r, y.T("T3")); },
         SuplCellCancelled},
        {"cancelled", [](SuplYear&, CRurazuriziAbstract& r) { r.m_nCancelled = 1; }, SuplCellCancelled},
        {"T2 away too", [](SuplYear& y, CRurazuriziAbstract&) { y.Absent("T2", kMonday); }, SuplCellCancelled},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        SuplYear y;
        y.doc.m_nCurrentDay = kMonday;
        CRok* pRok = y.doc.GetRokForDay(kMonday);
        auto* k = static_cast<CKarta*>(pRok->m_lstKarty.GetAt(1));
        k->m_apUcebna[0] = pRok->FindUcebnaByName("R1", true);
        k->m_anUcebnaAssigned[0] = 1;
        auto a = std::make_unique<CChybajuci>();
        a->m_nKind = AbsentRoom;
        a->m_pUcebna = y.doc.FindSuplUcebnaByName("R1");
        a->m_nFirstDay = a->m_nLastDay = kMonday;
        y.doc.AddAbsence(std::move(a));
        ASSERT_EQ(y.doc.m_records.Day(kMonday).size(), 1u);
        c.apply(y, *y.doc.m_records.Day(kMonday).front());
        EXPECT_EQ(BuildTeacherDay(y.doc, *y.T("T2"), kMonday, nullptr)[1], c.nCell);
    }
}

// Rooms R2 and R3 beside R1 in the Monday timetable: T1's double (card 0, periods 3 and 4) in
// R2, T2's lesson (card 1, class 2A) moved to period 3 in R3; R2 closed on Monday.
struct SuplRoomYear : SuplYear {
    CRok* pRok = nullptr;
    SuplRoomYear() {
        doc.m_nCurrentDay = kMonday;
        pRok = doc.GetRokForDay(kMonday);
        for (const char* name : {"R2", "R3"}) {
            auto* u = new CUcebna;
            u->m_strName = u->m_strShortName = name;
            pRok->AddUcebna(u);
        }
        doc.SyncWithTimetable(*pRok);
        InRoom(0, "R2");
        InRoom(1, "R3");
        Card(1)->m_nPeriod = 3;
        auto a = std::make_unique<CChybajuci>();
        a->m_nKind = AbsentRoom;
        a->m_pUcebna = doc.FindSuplUcebnaByName("R2");
        a->m_nFirstDay = a->m_nLastDay = kMonday;
        doc.AddAbsence(std::move(a));
    }
    CKarta* Card(int n) const { return static_cast<CKarta*>(pRok->m_lstKarty.GetAt(n)); }
    void InRoom(int nCard, const char* room) const {
        Card(nCard)->m_apUcebna[0] = pRok->FindUcebnaByName(room, true);
        Card(nCard)->m_anUcebnaAssigned[0] = 1;
    }
    CSuplUcebna* R(const char* name) const { return doc.FindSuplUcebnaByName(name); }
    CRurazuriziAbstract* At(int nPeriod) const {
        for (const auto& r : doc.m_records.Day(kMonday))
            if (r->m_nPeriod == nPeriod && r->m_pAbsence && r->m_pAbsence->m_nKind == AbsentRoom) return r.get();
        return nullptr;
    }
    std::vector<std::string> Names(const CRurazuriziAbstract& r) const {
        std::vector<std::string> out;
        for (const CSuplCandidate& c : BuildCandidatesFor(doc, r)) {
            EXPECT_EQ(c.m_pUcitel, nullptr);
            out.push_back(c.m_pUcebna->m_strName + (c.m_bBusy ? "*" : ""));
        }
        return out;
    }
};

TEST(SuplRanking, RoomCandidatesOfALessonInAClosedRoom) {
    SuplRoomYear y;
    CRurazuriziAbstract* p3 = y.At(3);
    CRurazuriziAbstract* p4 = y.At(4);
    ASSERT_NE(p3, nullptr);
    ASSERT_NE(p4, nullptr);
    EXPECT_TRUE(WantsRoomCandidates(*p3));
    // The closed room is no candidate; a room taken at that time ranks after the free ones
    // (marked *), each group in the document's order.
    EXPECT_EQ(y.Names(*p3), (std::vector<std::string>{"R1", "R3*"}));
    EXPECT_EQ(y.Names(*p4), (std::vector<std::string>{"R1", "R3"}));
    const auto rows = BuildRoomCandidateList(y.doc, *p3);
    EXPECT_EQ(rows[0].m_nTotal, kRoomFreeScore);
    EXPECT_EQ(rows[1].m_nTotal, kRoomTakenScore);
    EXPECT_EQ(BuildRoomDay(y.doc, *y.R("R3"), kMonday)[3], SuplCellLesson);
    EXPECT_EQ(BuildRoomDay(y.doc, *y.R("R2"), kMonday)[3], SuplCellFree) << "closed";

    // Taking R1: the lesson's own teacher teaches it there, with the type given; R1 is then
    // taken at period 3 for others and stays first (chosen) for the record itself.
    CTypSuplovania* pMoved = y.doc.FindMovedType();
    ASSERT_NE(pMoved, nullptr);
    y.doc.SetRecordRoom(p3, y.R("R1"), pMoved);
    EXPECT_EQ(p3->m_pUcebna, y.R("R1"));
    EXPECT_EQ(p3->m_pSubstitute, y.T("T1"));
    EXPECT_EQ(p3->m_pType, pMoved);
    EXPECT_EQ(p3->m_nState, SuplSettled);
    EXPECT_EQ(BuildRoomDay(y.doc, *y.R("R1"), kMonday)[3], SuplCellLesson);
    EXPECT_EQ(BuildRoomDay(y.doc, *y.R("R1"), kMonday, p3)[3], SuplCellFree);
    EXPECT_EQ(y.Names(*p3), (std::vector<std::string>{"R1", "R3*"}));
    EXPECT_TRUE(BuildRoomCandidateList(y.doc, *p3).front().m_bChosen);
    EXPECT_EQ(y.Names(*p4), (std::vector<std::string>{"R1", "R3"})) << "another period";

    // T2's lesson at period 3 cancelled: R3 is free then.
    y.Absent("T2", kMonday);
    CRurazuriziAbstract* pT2 = nullptr;
    for (const auto& r : y.doc.m_records.Day(kMonday))
        if (r->m_nPeriod == 3 && r->m_pAbsence && r->m_pAbsence->m_nKind == AbsentTeacher) pT2 = r.get();
    ASSERT_NE(pT2, nullptr);
    EXPECT_FALSE(WantsRoomCandidates(*pT2));
    pT2->m_nCancelled = 1;
    EXPECT_EQ(BuildRoomDay(y.doc, *y.R("R3"), kMonday)[3], SuplCellCancelled);
    EXPECT_EQ(y.Names(*p3), (std::vector<std::string>{"R1", "R3"}));
    pT2->m_nCancelled = 0;

    // Another lesson given R1 at that time takes it over: the first one loses its room and
    // its substitute; a teacher away then is not made its substitute.
    y.doc.SetSubstitute(pT2, y.T("T3"));
    y.doc.SetRecordRoom(pT2, y.R("R1"), pMoved);
    EXPECT_EQ(pT2->m_pUcebna, y.R("R1"));
    EXPECT_EQ(pT2->m_pSubstitute, y.T("T3"));
    EXPECT_EQ(p3->m_pUcebna, nullptr);
    EXPECT_EQ(p3->m_pSubstitute, nullptr);
    EXPECT_EQ(p3->m_nState, SuplOpen);
    y.Absent("T1", kMonday);
    y.doc.SetRecordRoom(p4, y.R("R3"), pMoved);
    EXPECT_EQ(p4->m_pUcebna, y.R("R3"));
    EXPECT_EQ(p4->m_pSubstitute, nullptr);
}

TEST(SuplRanking, ALessonWithoutClassesKeepsItsTeacherBusy) {
    // T2 has a lesson without classes (a meeting) at period 3, when T1's double lesson needs a
    // substitute: T2 is busy then, and the check names his lesson (as one he could take along:
    // a lesson without classes has none that the substituted one lacks).
    SuplYear y;
    y.doc.m_nCurrentDay = kMonday;
    CRok& rok = *y.doc.GetRokForDay(kMonday);
    auto* h = new CHodina;
    h->AttachToRok(&rok);
    h->m_pPredmet = static_cast<CPredmet*>(rok.m_lstPredmety.GetAt(0));
    h->m_lstUcitelia.AddTail(rok.FindUcitelByName("T2"));
    h->m_nLength = 0;
    h->m_nSeminar = 0;
    rok.AddHodina(h);
    rok.CreateMissingKarta(h);
    PlaceKarta(static_cast<CKarta*>(h->m_lstKarty.GetAt(0)), 1, 3, 1, 1);
    y.Absent("T1", kMonday);
    CRurazuriziAbstract* r = nullptr;
    for (const auto& p : y.doc.m_records.Day(kMonday))
        if (!p->IsDuty() && p->m_nPeriod == 3 && !r) r = p.get();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(BuildTeacherDay(y.doc, *y.T("T2"), kMonday, nullptr)[3], SuplCellLesson);
    bool bFound = false;
    for (const CSuplCandidate& row : BuildCandidateList(y.doc, *r))
        if (row.m_pUcitel == y.T("T2")) {
            bFound = true;
            EXPECT_TRUE(row.m_bBusy);
        }
    EXPECT_TRUE(bFound);
    y.doc.SetSubstitute(r, y.T("T2"));
    std::string text;
    EXPECT_TRUE(y.doc.CheckSubstitution(*r, text));
    EXPECT_NE(text.find("3. MA T2"), std::string::npos) << text;
}

TEST(SuplRanking, StableSortWithTheChosenRowFirst) {
    std::vector<CSuplCandidate> rows(5);
    const int totals[] = {10, 30, 10, 30, 5};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].m_nTotal = totals[i];
        rows[i].m_scores = {static_cast<int>(i)};  // the building order
    }
    rows[4].m_bChosen = true;
    SortCandidates(rows);
    std::vector<int> order;
    for (const auto& r : rows) order.push_back(r.m_scores[0]);
    EXPECT_EQ(order, (std::vector<int>{4, 1, 3, 0, 2}));
}

TEST(SuplStatistics, RanksSharesAndPointsText) {
    std::vector<int> ranks;
    std::vector<double> shares;
    ComputeRanksAndShares({4, 4, 2}, ranks, shares);
    EXPECT_EQ(ranks, (std::vector<int>{1, 1, 3}));
    EXPECT_EQ(shares, (std::vector<double>{40, 40, 20}));
    ComputeRanksAndShares({0, 0}, ranks, shares);
    EXPECT_EQ(ranks, (std::vector<int>{1, 1}));
    EXPECT_EQ(shares, (std::vector<double>{0, 0}));
    EXPECT_EQ(FormatPointsText(12, 2, 3.5, 8, 3), "12 (2*3.50+8-3)");
    EXPECT_EQ(FormatPointsText(12, 2, 3.5, 8, 3, 5), "12 (2*3.50+8-3+5)");
    EXPECT_EQ(FormatPointsText(12, 2, 3.5, 8, 3, -5), "12 (2*3.50+8-3-5)");
}

std::vector<std::string> ZipEntries(const std::string& path) {
    std::vector<std::string> names;
    unzFile zf = unzOpen64(path.c_str());
    if (!zf) return names;
    for (int rc = unzGoToFirstFile(zf); rc == UNZ_OK; rc = unzGoToNextFile(zf)) {
        char name[256];
        unzGetCurrentFileInfo64(zf, nullptr, name, sizeof name, nullptr, 0, nullptr, 0);
        names.emplace_back(name);
    }
    unzClose(zf);
    return names;
}

TEST(SuplBackup, NameEntriesAndPruning) {
    SuplYear y;
    CSuplDoc& doc = y.doc;
    EXPECT_EQ(doc.MakeBackupName(true, 2024, 9, 17, 14, 5), "autosave_subst_2024_9_17__14_5_STAT0_0S.zipsubst");
    y.Absent("T1", 17);  // Monday 18 September 2023
    auto a = std::make_unique<CChybajuci>();
    a->m_pUcitel = y.T("T3");
    a->m_nFirstDay = a->m_nLastDay = 19;  // a Wednesday: no lesson of T3, no record
    doc.AddAbsence(std::move(a));
    EXPECT_EQ(doc.MakeBackupName(true, 2024, 9, 17, 14, 5),
              "autosave_subst_2024_9_17__14_5_STAT20230920_20230918S.zipsubst");
    EXPECT_EQ(doc.MakeBackupName(false, 2024, 1, 2, 3, 4), "subst_2024_1_2__3_4_STAT20230920_20230918S.zipsubst");

    // The example of a school year from 1 September 2024: absences up to 20 September, records
    // up to 18 September.
    CSuplDoc year24;
    year24.m_today = {2024, 9, 1};
    year24.m_nStartDay = 1;
    year24.m_nStartMonth = 9;
    year24.m_nStartYear = 2024;
    year24.BuildYearCalendar();
    auto a24 = std::make_unique<CChybajuci>();
    a24->m_nFirstDay = 15;
    a24->m_nLastDay = 19;
    year24.m_absences.push_back(std::move(a24));
    year24.m_records.NewCardRecord(17, 0, 0, 1, nullptr);
    EXPECT_EQ(year24.MakeBackupName(true, 2024, 9, 17, 14, 5),
              "autosave_subst_2024_9_17__14_5_STAT20240920_20240918S.zipsubst");

    const auto folder = doc.m_folder / "backup";
    const std::string path = doc.SaveBackup(false, folder);
    ASSERT_FALSE(path.empty());
    std::vector<std::string> expected{"main.spl"};
    for (const auto& v : doc.m_versions.m_versions) expected.push_back(v->m_strFileName);
    EXPECT_EQ(ZipEntries(path), expected);

    int ly = 0, lm = 0;
    SuplBackupPruneLimit(2024, 5, ly, lm);
    EXPECT_EQ(std::make_pair(ly, lm), std::make_pair(2024, 2));
    SuplBackupPruneLimit(2024, 2, ly, lm);
    EXPECT_EQ(std::make_pair(ly, lm), std::make_pair(2023, 11));

    // In May 2024: January files with the prefix go; others stay.
    auto touch = [&](const std::string& name, int nMonth) {
        const auto p = folder / name;
        std::ofstream(p) << "x";
        std::tm tm{};
        tm.tm_year = 2024 - 1900;
        tm.tm_mon = nMonth - 1;
        tm.tm_mday = 15;
        tm.tm_hour = 12;
        const auto t = std::chrono::system_clock::from_time_t(std::mktime(&tm));
        std::filesystem::last_write_time(p, std::chrono::file_clock::from_sys(t));
    };
    touch("autosave_old.zipsubst", 1);
    touch("autosave_recent.zipsubst", 2);
    touch("requested_old.zipsubst", 1);
    touch("autosave_old.ziptt", 1);
    EXPECT_EQ(PruneSubstitutionBackups(folder, 2024, 5), 1);
    EXPECT_FALSE(std::filesystem::exists(folder / "autosave_old.zipsubst"));
    EXPECT_TRUE(std::filesystem::exists(folder / "autosave_recent.zipsubst"));
    EXPECT_TRUE(std::filesystem::exists(folder / "requested_old.zipsubst"));
    EXPECT_TRUE(std::filesystem::exists(folder / "autosave_old.ziptt"));
}

}  // namespace

namespace {

// T2 is away on the Mondays 4 and 11 September (his 2A lesson at period 1); T1 covers the
// first with a type that costs 2 points and counts towards a quota of 3; the reason earns 5.
struct SuplStatsYear : SuplYear {
    CRurazuriziAbstract* first = nullptr;
    CRurazuriziAbstract* second = nullptr;
    SuplStatsYear() {
        doc.m_reasons.front()->m_nPoints = 5;
        CTypSuplovania& type = *doc.m_types.front();
        type.m_nPoints = 2;
        type.m_nQuota = 1;
        type.m_nQuotaNumber = 3;
        for (int d : {kMonday, kMonday + 7}) {
            CChybajuci* a = Absent("T2", d);
            a->m_pDovod = doc.m_reasons.front().get();
        }
        first = doc.m_records.Day(kMonday).front().get();
        second = doc.m_records.Day(kMonday + 7).front().get();
        doc.SetSubstitute(first, T("T1"));
        first->m_pType = &type;
    }
};

TEST(SuplStatistics, MonthToDateCounts) {
    SuplStatsYear y;
    CSuplDoc& doc = y.doc;
    EXPECT_EQ(doc.CountSubstitutionsMonthToDate(*y.T("T1"), kMonday + 7, false), 1);
    EXPECT_EQ(doc.CountSubstitutionsMonthToDate(*y.T("T1"), kMonday + 7, true), 0);  // duties apart
    EXPECT_EQ(doc.CountMissedMonthToDate(*y.T("T2"), kMonday + 7, false), 2);
    EXPECT_EQ(doc.CountMissedMonthToDate(*y.T("T2"), kMonday, false), 1);
    // 1 October: the first of a month covers that one day only.
    EXPECT_EQ(doc.FirstDayOfMonth(30), 30);
    EXPECT_EQ(doc.CountMissedMonthToDate(*y.T("T2"), 30, false), 0);
    // A cancelled record still counts as missed but no longer as covered.
    y.first->m_nCancelled = 1;
    EXPECT_EQ(doc.CountSubstitutionsMonthToDate(*y.T("T1"), kMonday + 7, false), 0);
    EXPECT_EQ(doc.CountMissedMonthToDate(*y.T("T2"), kMonday + 7, false), 2);
}

TEST(SuplStatistics, SharesAndRanksOfTheMonth) {
    SuplStatsYear y;
    CSuplDoc& doc = y.doc;
    doc.m_nCurrentDay = kMonday + 7;
    doc.SetSubstitute(y.second, y.T("T1"));  // the statistics follow the choice
    EXPECT_EQ(y.T("T1")->m_nLessonCount, 2);
    EXPECT_EQ(y.T("T1")->m_nLessonRank, 1);
    EXPECT_DOUBLE_EQ(y.T("T1")->m_dLessonShare, 100.0);
    EXPECT_EQ(y.T("T3")->m_nLessonRank, 2);
    EXPECT_EQ(y.T("T2")->m_nLessonRank, 2);
    EXPECT_DOUBLE_EQ(y.T("T3")->m_dLessonShare, 0.0);
    EXPECT_EQ(y.T("T1")->m_nDutyRank, 1);  // no duty minutes: all share rank 1
    // Two lessons over the three teachers, all of whom may substitute.
    EXPECT_DOUBLE_EQ(doc.GetAverageSubstitutionCount(false), 2.0 / 3.0);
    y.T("T2")->m_nMaySubstitute = 0;
    EXPECT_DOUBLE_EQ(doc.GetAverageSubstitutionCount(false), 1.0);
}

TEST(SuplStatistics, PointsAccountOverRanges) {
    SuplStatsYear y;
    CSuplDoc& doc = y.doc;
    doc.m_nCurrentDay = kMonday + 2;  // Wednesday 6 September
    auto s = doc.GetPointsStats(*y.T("T1"), "week");
    EXPECT_EQ(s.m_nSubstitutionPoints, 2);
    EXPECT_EQ(s.m_nQuotaSubstitutions, 1);
    EXPECT_DOUBLE_EQ(s.m_dWeeks, 1.0);
    EXPECT_EQ(s.m_nMonths, 1);
    EXPECT_EQ(doc.GetPointsStats(*y.T("T2"), "week").m_nAbsencePoints, 5);
    EXPECT_EQ(doc.GetPointsStats(*y.T("T2"), "month").m_nAbsencePoints, 10);
    EXPECT_EQ(doc.GetPointsStats(*y.T("T2"), "month").m_nMonths, 1);
    // On the Monday itself the week is still Monday to Sunday.
    doc.m_nCurrentDay = kMonday + 7;
    EXPECT_EQ(doc.GetPointsStats(*y.T("T2"), "week").m_nAbsencePoints, 5);
    const auto year = doc.GetPointsStats(*y.T("T2"), "year");
    EXPECT_EQ(year.m_nAbsencePoints, 10);
    EXPECT_EQ(year.m_nMonths, 12);
    // Any other text: the days given. A holiday adds no points and no school day.
    doc.m_calendar[kMonday].m_nHoliday = 1;
    s = doc.GetPointsStats(*y.T("T2"), "", kMonday, kMonday + 6);
    EXPECT_EQ(s.m_nAbsencePoints, 0);
    EXPECT_DOUBLE_EQ(s.m_dWeeks, 0.8);
    EXPECT_EQ(doc.GetTotalQuota(), 3);

    // The text: required periods not set count as 0, so d is the actual periods a week.
    doc.m_calendar[kMonday].m_nHoliday = 0;
    doc.m_nCurrentDay = kMonday + 2;
    CUcitel* pT1 = y.T("T1")->Resolve(doc.GetRokForDay(kMonday + 2));
    ASSERT_NE(pT1, nullptr);
    const int nActual = static_cast<int>(pT1->GetUvazokTotal());
    EXPECT_EQ(doc.GetPointsText(*y.T("T1"), "week"), FormatPointsText(nActual + 2, nActual, 1.0, 2, 0));
    pT1->m_dContract = nActual + 3;
    y.T("T1")->m_nBasePoints = 4;
    EXPECT_EQ(doc.GetPointsText(*y.T("T1"), "week"), "3 (-3*1.00+2-0)");  // base points only for the year
    // Nothing carries points: no text.
    doc.m_reasons.front()->m_nPoints = 0;
    doc.m_types.front()->m_nPoints = 0;
    EXPECT_EQ(doc.GetPointsText(*y.T("T1"), "week"), "");
}

TEST(SuplRanking, StatisticsAndCapacityCriteria) {
    SuplStatsYear y;
    CSuplDoc& doc = y.doc;
    doc.m_criteriaWeights[10] = 7;
    // A third and fourth absent value on the second Monday: T1 for the last period, and the
    // room (classes and rooms count as one value).
    y.Absent("T1", kMonday + 7, 8, 8);
    auto room = std::make_unique<CChybajuci>();
    room->m_nKind = AbsentRoom;
    room->m_pUcebna = doc.FindSuplUcebnaByName("R1");
    room->m_nFirstDay = room->m_nLastDay = kMonday + 7;
    doc.AddAbsence(std::move(room));
    CRok* pRok = doc.GetRokForDay(kMonday + 7);
    CUcitel* pT3 = y.T("T3")->Resolve(pRok);
    pT3->m_nOption2700 = 1;  // resource teacher
    pT3->m_bMaxConsecutive = 1;
    pT3->m_nMaxConsecutive = 0;
    const auto rows = BuildCandidateList(doc, *y.second);
    ASSERT_EQ(rows.size(), 2u);
    const CSuplCandidate& t1 = rows[0].m_pUcitel == y.T("T1") ? rows[0] : rows[1];
    const CSuplCandidate& t3 = rows[0].m_pUcitel == y.T("T3") ? rows[0] : rows[1];
    const auto& W = doc.m_criteriaWeights;
    // Covered once this month and missed nothing.
    EXPECT_EQ(t1.m_scores[8], -W[8]);
    EXPECT_EQ(t3.m_scores[8], 0);
    // The year's points: 0 - 2 + (3 - 1) x 100, and 0 - 0 + 3 x 100.
    EXPECT_EQ(t1.m_scores[9], 198);
    EXPECT_EQ(t3.m_scores[9], 300);
    // Capacity of 9 periods: T1 teaches 2 and would teach 1 more, T3 1 and 1 more.
    EXPECT_EQ(t1.m_scores[11], 6 * W[11]);
    EXPECT_EQ(t3.m_scores[11], 7 * W[11]);
    // Resource teacher with three absent values; the run limit of 0 is exceeded.
    EXPECT_EQ(t3.m_scores[10], 7);
    EXPECT_EQ(t1.m_scores[10], 0);
    EXPECT_EQ(t3.m_scores[4], -W[4]);
    EXPECT_EQ(t1.m_scores[4], 0);
    for (const auto& r : rows) {
        int nSum = 0;
        for (int v : r.m_scores) nSum += v;
        EXPECT_EQ(r.m_nTotal, nSum);
    }
}

}  // namespace

namespace {

TEST(SuplRanking, CriteriaOfTheTeacherTimeMaps) {
    SuplYear y;
    CSuplDoc& doc = y.doc;
    y.Absent("T2", kMonday);  // 2A at period 1
    CRurazuriziAbstract& r = *doc.m_records.Day(kMonday).front();
    CRok* pRok = doc.GetRokForDay(kMonday);
    CUcitel* pT1 = y.T("T1")->Resolve(pRok);
    CUcitel* pT3 = y.T("T3")->Resolve(pRok);
    ASSERT_TRUE(pT1 && pT3 && pT1->m_pVolno && pT3->m_pVolno);
    // Timetable grid: T3 unavailable on Monday period 1, T1 marked 1 there; "if necessary"
    // (2) and available (4) mean nothing to the substitutions.
    pT3->m_pVolno->AccessCellsAt(0, 0, 0, 1, nullptr, CVolno::OpSet(0));
    pT1->m_pVolno->AccessCellsAt(0, 0, 0, 1, nullptr, CVolno::OpSet(1));
    pT1->m_pVolno->AccessCellsAt(0, 0, 0, 2, nullptr, CVolno::OpSet(2));
    EXPECT_EQ(doc.GetTimeMapValue(*y.T("T3"), kMonday, 1), 2);
    EXPECT_EQ(doc.GetTimeMapValue(*y.T("T1"), kMonday, 1), 1);
    EXPECT_EQ(doc.GetTimeMapValue(*y.T("T1"), kMonday, 2), 0);
    EXPECT_EQ(doc.GetTimeMapValue(*y.T("T1"), kMonday, 5), 0);
    EXPECT_EQ(doc.GetTimeMapValue(*y.T("T1"), kMonday + 1, 1), 0);  // Tuesday
    EXPECT_EQ(doc.GetTimeMapValue(*y.T("T1"), kMonday + 5, 1), 0);  // Saturday: no timetable day
    const auto rows = BuildCandidateList(doc, r);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.front().m_pUcitel, y.T("T1"));  // on duty for substitutions, and T3 may not
    EXPECT_EQ(rows.front().m_scores[7], doc.m_criteriaWeights[7]);
    EXPECT_EQ(rows.front().m_scores[6], 0);
    EXPECT_EQ(rows.back().m_scores[6], doc.m_criteriaWeights[6]);
    EXPECT_EQ(rows.back().m_scores[7], 0);
}

}  // namespace

namespace {

TEST(SuplRanking, MergeableWithHisOwnLesson) {
    SuplYear y;
    CSuplDoc& doc = y.doc;
    y.Absent("T3", kMonday);  // 1A at period 6
    CRurazuriziAbstract& r = *doc.m_records.Day(kMonday).front();
    r.m_nPeriod = 3;  // moved onto T1's double lesson, also 1A
    auto score = [&](const char* name) {
        for (const auto& row : BuildCandidateList(doc, r))
            if (row.m_pUcitel == y.T(name)) return row.m_scores[5];
        return -1;
    };
    EXPECT_EQ(score("T1"), doc.m_criteriaWeights[5]);
    EXPECT_EQ(score("T2"), 0);  // free at period 3
    // The subject is not to be merged.
    doc.FindSuplPredmetByName("MA")->m_nMergeAllowed = 0;
    EXPECT_EQ(score("T1"), 0);
}

}  // namespace

namespace {

TEST(SuplStatistics, SummaryCountsOverARange) {
    SuplStatsYear y;
    CSuplDoc& doc = y.doc;
    CDovodChybania* pReason = doc.m_reasons.front().get();
    CTypSuplovania* pType = doc.m_types.front().get();
    int nDays = -1;
    EXPECT_EQ(doc.CountAbsenceRecords(*y.T("T2"), 0, 30, pReason, nDays), 2);
    EXPECT_EQ(nDays, 2);
    EXPECT_EQ(doc.CountAbsenceRecords(*y.T("T2"), 0, kMonday + 6, pReason, nDays), 1);
    EXPECT_EQ(doc.CountAbsenceRecords(*y.T("T2"), 0, 30, nullptr, nDays), 0);  // another reason
    EXPECT_EQ(doc.CountSubstituteRecords(*y.T("T1"), 0, 30, pType, nDays), 1);
    EXPECT_EQ(doc.CountSubstituteRecords(*y.T("T3"), 0, 30, pType, nDays), 0);  // took none: 0
    EXPECT_EQ(nDays, 0);
    // A cancelled substitution still counts by its type; a holiday does not.
    y.first->m_nCancelled = 1;
    EXPECT_EQ(doc.CountSubstituteRecords(*y.T("T1"), 0, 30, pType, nDays), 1);
    doc.m_calendar[kMonday].m_nHoliday = 1;
    EXPECT_EQ(doc.CountSubstituteRecords(*y.T("T1"), 0, 30, pType, nDays), 0);
    EXPECT_EQ(doc.CountAbsenceRecords(*y.T("T2"), 0, 30, pReason, nDays), 1);

    // T1 away on a Monday: his duty in the break before period 3 is missed, cancelled or not;
    // the substitute counts it only while it is not cancelled.
    doc.m_calendar[kMonday].m_nHoliday = 0;
    y.Absent("T1", kMonday + 14);
    CRurazuriziAbstract* pDuty = nullptr;
    for (const auto& r : doc.m_records.Day(kMonday + 14))
        if (r->IsDuty()) pDuty = r.get();
    ASSERT_NE(pDuty, nullptr);
    const int nLength = static_cast<const CRurazuriziDozor&>(*pDuty).GetDozor()->GetDurationMinutes();
    doc.SetSubstitute(pDuty, y.T("T3"));
    int nCount = 0, nMinutes = 0;
    doc.CountMissedDuties(*y.T("T1"), 0, 30, nCount, nMinutes);
    EXPECT_EQ(std::make_pair(nCount, nMinutes), std::make_pair(1, nLength));
    doc.CountDutySubstitutions(*y.T("T3"), 0, 30, nCount, nMinutes);
    EXPECT_EQ(std::make_pair(nCount, nMinutes), std::make_pair(1, nLength));
    pDuty->m_nCancelled = 1;
    doc.CountMissedDuties(*y.T("T1"), 0, 30, nCount, nMinutes);
    EXPECT_EQ(nCount, 1);
    doc.CountDutySubstitutions(*y.T("T3"), 0, 30, nCount, nMinutes);
    EXPECT_EQ(std::make_pair(nCount, nMinutes), std::make_pair(0, 0));
}

}  // namespace

namespace {

TEST(SuplTimeMaps, EditedMapsAreStoredAndReadBack) {
    SuplYear y;
    CSuplUcitel& t3 = *y.T("T3");
    EXPECT_EQ(y.doc.GetTimeMapValue(t3, kMonday, 6), 0);
    std::string error;
    ASSERT_TRUE(y.doc.SaveSubstitutionData(error)) << error;
    EXPECT_FALSE(std::filesystem::exists(y.doc.m_folder / "timemaps.spl"));  // nothing edited
    // The time-off dialog marks Monday's period 6 (value 3) in the first version's map.
    CVolno* pMap = y.doc.GetTimeMapForDay(t3, kMonday);
    ASSERT_NE(pMap, nullptr);
    const CDenInfo& e = y.doc.m_calendar[kMonday];
    pMap->AccessCellsAt(e.m_nTerm, e.m_nWeek, e.m_nTimetableDay, 6, nullptr, CVolno::OpSet(3));
    EXPECT_EQ(y.doc.GetTimeMapValue(t3, kMonday, 6), 3);
    ASSERT_TRUE(y.doc.SaveSubstitutionData(error)) << error;
    ASSERT_TRUE(std::filesystem::exists(y.doc.m_folder / "timemaps.spl"));

    ESuplLoad result = ESuplLoad::Created;
    std::string message;
    auto pDoc = LoadSubstitutionData(y.doc.m_folder, result, message);
    ASSERT_EQ(result, ESuplLoad::Loaded) << message;
    EXPECT_TRUE(message.empty()) << message;
    const CSuplUcitel* pT3 = pDoc->FindTeacher("T3");
    ASSERT_NE(pT3, nullptr);
    EXPECT_EQ(pDoc->GetTimeMapValue(*pT3, kMonday, 6), 3);
    EXPECT_EQ(pDoc->GetTimeMapValue(*pT3, kMonday, 5), 0);
    EXPECT_EQ(pDoc->GetTimeMapValue(*pT3, 100 + kMonday, 6), 0);  // the second version's map is its own

    // A damaged file is kept aside with a message; the timetables' grids stand in.
    {
        std::ofstream bad(y.doc.m_folder / "timemaps.spl", std::ios::binary | std::ios::trunc);
        bad << "xx";
    }
    auto pAgain = LoadSubstitutionData(y.doc.m_folder, result, message);
    ASSERT_EQ(result, ESuplLoad::Loaded);
    EXPECT_FALSE(message.empty());
    EXPECT_TRUE(std::filesystem::exists(y.doc.m_folder / "timemaps.spl.damaged"));
    EXPECT_EQ(pAgain->GetTimeMapValue(*pAgain->FindTeacher("T3"), kMonday, 6), 0);
}

/// A timetable version added after a teacher's grid was edited: the grids are made again for
/// the new versions, and the edited one keeps its values, in the data and in what is stored.
TEST(SuplTimeMaps, AnEditedMapSurvivesANewTimetableVersion) {
    SuplYear y;
    CSuplUcitel& t3 = *y.T("T3");
    CVolno* pMap = y.doc.GetTimeMapForDay(t3, kMonday);
    ASSERT_NE(pMap, nullptr);
    const CDenInfo& e = y.doc.m_calendar[kMonday];
    pMap->AccessCellsAt(e.m_nTerm, e.m_nWeek, e.m_nTimetableDay, 6, nullptr, CVolno::OpSet(3));
    std::string error;
    ASSERT_TRUE(y.doc.SaveSubstitutionData(error)) << error;
    auto v = std::make_unique<CSuplPuxvrh>(&y.doc);
    v->m_strName = "v200";
    v->m_nStartDay = 200;
    v->m_nLastDay = y.doc.m_nDayCount - 1;
    v->m_strFileName = CSuplPuxvrh::MakeFileName(1200, "school.pux");
    v->AdoptDocument(MakeTimetable(5));
    v->SaveDocument();
    ASSERT_TRUE(y.doc.ApplyTimetableVersion(std::move(v), error)) << error;
    EXPECT_EQ(y.doc.GetTimeMapValue(t3, kMonday, 6), 3);
    ASSERT_TRUE(y.doc.SaveSubstitutionData(error)) << error;
    ESuplLoad result = ESuplLoad::Created;
    std::string message;
    auto pDoc = LoadSubstitutionData(y.doc.m_folder, result, message);
    ASSERT_EQ(result, ESuplLoad::Loaded) << message;
    EXPECT_EQ(pDoc->GetTimeMapValue(*pDoc->FindTeacher("T3"), kMonday, 6), 3) << "the edit was lost when stored";
}

}  // namespace
