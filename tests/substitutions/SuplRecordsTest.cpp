// Rebuilding a day's substitution records from its absences, the absence commands, and the
// texts of the records.

#include <gtest/gtest.h>

#include <algorithm>

#include "SuplFixture.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "substitutions/SuplRanking.h"

using namespace suplfix;

namespace {

std::vector<std::pair<int, int>> CardRecords(const CSuplDoc& doc, int nDay) {
    std::vector<std::pair<int, int>> out;  // (card id, offset)
    for (const auto& r : doc.m_records.Day(nDay))
        if (!r->IsDuty())
            out.emplace_back(static_cast<const CRurazuriziSKartou&>(*r).m_nCardId,
                             static_cast<const CRurazuriziSKartou&>(*r).m_nOffset);
    return out;
}

int DutyRecords(const CSuplDoc& doc, int nDay) {
    return static_cast<int>(std::count_if(doc.m_records.Day(nDay).begin(), doc.m_records.Day(nDay).end(),
                                          [](const auto& r) { return r->IsDuty(); }));
}

TEST(SuplRebuild, TeacherAbsenceMakesARecordPerCoveredPeriod) {
    struct {
        int nFirst, nLast;
        std::vector<std::pair<int, int>> cards;
        int nDuties;
    } cases[] = {
        {2, 3, {{0, 0}}, 1},           // periods 2-3 meet the double lesson at 3 only; the duty before 3
        {4, 4, {{0, 1}}, 0},           // the second half of the double lesson
        {0, 32, {{0, 0}, {0, 1}}, 1},  // the whole day
        {5, 8, {}, 0},                 // nothing of T1's in these periods
        {1, 1, {}, 0},                 // the break before 3 is not touched by period 1
    };
    for (const auto& c : cases) {
        SuplYear y;
        y.Absent("T1", kMonday, c.nFirst, c.nLast);
        EXPECT_EQ(CardRecords(y.doc, kMonday), c.cards) << c.nFirst << "-" << c.nLast;
        EXPECT_EQ(DutyRecords(y.doc, kMonday), c.nDuties) << c.nFirst << "-" << c.nLast;
        // Rebuilding again makes nothing twice.
        y.doc.RebuildDayRecords(kMonday);
        EXPECT_EQ(CardRecords(y.doc, kMonday), c.cards);
        EXPECT_EQ(DutyRecords(y.doc, kMonday), c.nDuties);
    }
}

TEST(SuplRebuild, RecordsOnlyOnDaysTheLessonTakesPlace) {
    SuplYear y;
    y.Absent("T1", kMonday + 1);  // Tuesday: T1 teaches on Mondays only
    EXPECT_TRUE(y.doc.m_records.Day(kMonday + 1).empty());
    y.Absent("T1", 1);  // Saturday
    EXPECT_TRUE(y.doc.m_records.Day(1).empty());
}

TEST(SuplRebuild, LessonsWhoseClassesAreAwayNeedNoSubstitution) {
    SuplYear y;
    y.Absent("T1", kMonday, 3, 4);
    ASSERT_EQ(CardRecords(y.doc, kMonday).size(), 2u);
    y.ClassAbsent("1A", kMonday);  // the class of the double lesson goes on a trip
    EXPECT_TRUE(CardRecords(y.doc, kMonday).empty());
    // A class absence of 2A does not touch T3's lesson in 1A when T3 is away.
    SuplYear z;
    z.ClassAbsent("2A", kMonday);
    z.Absent("T3", kMonday);
    EXPECT_EQ(CardRecords(z.doc, kMonday), (std::vector<std::pair<int, int>>{{2, 0}}));
    z.Absent("T2", kMonday);  // T2 teaches 2A, which is away
    EXPECT_EQ(CardRecords(z.doc, kMonday), (std::vector<std::pair<int, int>>{{2, 0}}));
}

TEST(SuplRebuild, AnAbsentSubstituteLosesTheSubstitutionsOfHisPeriods) {
    SuplYear y;
    y.Absent("T1", kMonday);
    for (const auto& r : y.doc.m_records.Day(kMonday)) y.doc.SetSubstitute(r.get(), y.T("T3"));
    const auto nBefore = y.doc.m_records.Day(kMonday).size();
    y.Absent("T3", kMonday, 4, 4);  // the second half of the double lesson only
    int nKept = 0;
    for (const auto& r : y.doc.m_records.Day(kMonday))
        if (r->m_pSubstitute == y.T("T3")) {
            EXPECT_NE(r->m_nPeriod, 4);
            ++nKept;
        }
    EXPECT_EQ(nKept, static_cast<int>(nBefore) - 1);
}

TEST(SuplRebuild, RemovingTheAbsenceRemovesItsRecords) {
    SuplYear y;
    CChybajuci* a = y.Absent("T1", kMonday);
    ASSERT_FALSE(y.doc.m_records.Day(kMonday).empty());
    y.doc.RemoveAbsence(a);
    EXPECT_TRUE(y.doc.m_records.Day(kMonday).empty());
    EXPECT_TRUE(y.doc.m_absences.empty());
}

TEST(SuplRebuild, DeleteSubstitutionsOfARangeIsLogged) {
    SuplYear y;
    y.Absent("T1", 10);  // Monday 11 September
    ASSERT_FALSE(y.doc.m_records.Day(10).empty());
    for (int d : {9, 11, 12}) y.doc.m_records.NewCardRecord(d, 1, 0, 1, nullptr);
    y.doc.DeleteSubstitutions(10, 12);
    EXPECT_TRUE(y.doc.m_records.Day(10).empty());
    EXPECT_TRUE(y.doc.m_records.Day(11).empty());
    EXPECT_EQ(y.doc.m_records.Day(9).size(), 1u);
    EXPECT_EQ(y.doc.m_records.Day(12).size(), 1u);
    EXPECT_TRUE(y.doc.m_calendar[11].m_nChanged);
    EXPECT_EQ(y.doc.m_log.back(), "Delete substitutions:(10-12)");
}

TEST(SuplRecords, Texts) {
    SuplYear y;
    y.Absent("T1", kMonday);
    auto& list = y.doc.m_records.Day(kMonday);
    auto it = std::find_if(list.begin(), list.end(), [](const auto& p) { return !p->IsDuty(); });
    ASSERT_NE(it, list.end());
    auto& r = static_cast<CRurazuriziSKartou&>(**it);
    ASSERT_EQ(r.m_nOffset, 0);
    EXPECT_EQ(r.GetPeriodText(), "3");
    // Moved from period 2 to 5: the card starts at 3, so its first period moved to 5 reads 3->5;
    // a card record of offset 0 of a card moved from 2 reads "2->5".
    r.m_nPeriod = 5;
    EXPECT_EQ(r.GetPeriodText(), "3->5");
    CKarta* k = r.GetKarta();
    ASSERT_NE(k, nullptr);
    k->m_nPeriod = 2;
    EXPECT_EQ(r.GetPeriodText(), "2->5");
    k->m_nPeriod = 3;
    r.m_nPeriod = 3;
    EXPECT_EQ(r.GetSubstituteText(false), "");
    r.m_pSubstitute = y.T("T1");  // the lesson's own teacher (as for a room absence)
    EXPECT_EQ(r.GetSubstituteText(false), "->");
    r.m_pSubstitute = y.T("T2");
    EXPECT_EQ(r.GetSubstituteText(false), "T1->T2");
    EXPECT_EQ(r.GetSubstituteText(true), "T2");
    EXPECT_EQ(r.GetDescription(), "3. MA T1 1A -> T2");
    r.m_nCancelled = 1;
    const std::string d = r.GetDescription();
    EXPECT_EQ(d.substr(d.size() - (3 + TranslateId(1476).size())), "-> " + TranslateId(1476));
}

TEST(SuplRecords, OccupationMergePriority) {
    struct {
        int nExisting, nNew, nExpected;
    } cases[] = {{4, 2, 2}, {3, 7, 3}, {7, 4, 4}, {2, 3, 2}, {4, 3, 3}, {7, 2, 2}, {4, 5, 4}, {5, 2, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(MergeOccupationType(c.nExisting, c.nNew), c.nExpected) << c.nExisting << "+" << c.nNew;
}

}  // namespace

namespace {

TEST(SuplCheck, ClashesMergesAndNothing) {
    SuplYear y;
    y.Absent("T2", kMonday);  // 2A, period 1
    y.Absent("T3", kMonday);  // 1A, period 6
    CRurazuriziAbstract* r2 = nullptr;
    CRurazuriziAbstract* r3 = nullptr;
    for (const auto& r : y.doc.m_records.Day(kMonday)) (r->GetOriginalTeacher() == y.T("T2") ? r2 : r3) = r.get();
    ASSERT_TRUE(r2 && r3);
    std::string text = "unchanged";
    // T1 is free at period 1.
    y.doc.SetSubstitute(r2, y.T("T1"));
    EXPECT_FALSE(y.doc.CheckSubstitution(*r2, text));
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(r2->m_nState, SuplSettled);
    // Moved onto T1's double lesson in 1A: a clash for the 2A lesson.
    r2->m_nPeriod = 3;
    ASSERT_TRUE(y.doc.CheckSubstitution(*r2, text));
    EXPECT_EQ(text, "*** T1 *** 3. MA T1 1A (1A)");
    y.doc.EvaluateRecord(*r2);
    EXPECT_EQ(r2->m_nState, SuplConflict);
    EXPECT_EQ(r2->m_strWarning, text);
    // The 1A lesson moved there can be taught together with T1's 1A lesson: a merge, no clash.
    y.doc.SetSubstitute(r3, y.T("T1"));
    r3->m_nPeriod = 4;
    ASSERT_TRUE(y.doc.CheckSubstitution(*r3, text));
    EXPECT_EQ(text, "++" + TranslateId(3781) + " : 3. MA T1 1A (1A)");
    y.doc.EvaluateRecord(*r3);
    EXPECT_EQ(r3->m_nState, SuplSettled);
    // Cancelled, or without a period: never.
    r2->m_nCancelled = 1;
    EXPECT_FALSE(y.doc.CheckSubstitution(*r2, text));
    r2->m_nCancelled = 0;
    r2->m_nPeriod = -1;
    EXPECT_FALSE(y.doc.CheckSubstitution(*r2, text));
}

}  // namespace

namespace {

TEST(SuplRebuild, AnAbsentRoomNeedsItsLessonsMoved) {
    SuplYear y;
    // T2's lesson (card 1, period 1) takes place in R1 in the first version.
    CRok* pRok = y.doc.GetRokForDay(kMonday);
    ASSERT_NE(pRok, nullptr);
    auto* k = static_cast<CKarta*>(pRok->m_lstKarty.GetAt(1));
    k->m_apUcebna[0] = pRok->FindUcebnaByName("R1", true);
    ASSERT_NE(k->m_apUcebna[0], nullptr);
    k->m_anUcebnaAssigned[0] = 1;
    auto a = std::make_unique<CChybajuci>();
    a->m_nKind = AbsentRoom;
    a->m_pUcebna = y.doc.FindSuplUcebnaByName(k->m_apUcebna[0]->m_strName);
    ASSERT_NE(a->m_pUcebna, nullptr);
    a->m_nFirstDay = a->m_nLastDay = kMonday;
    y.doc.AddAbsence(std::move(a));
    EXPECT_EQ(CardRecords(y.doc, kMonday), (std::vector<std::pair<int, int>>{{1, 0}}));
    // Only that day, and not in a period the absence leaves out.
    EXPECT_TRUE(y.doc.m_records.Day(kMonday + 7).empty());
    SuplYear z;
    auto* k2 = static_cast<CKarta*>(z.doc.GetRokForDay(kMonday)->m_lstKarty.GetAt(1));
    k2->m_apUcebna[0] = z.doc.GetRokForDay(kMonday)->FindUcebnaByName("R1", true);
    k2->m_anUcebnaAssigned[0] = 1;
    auto b = std::make_unique<CChybajuci>();
    b->m_nKind = AbsentRoom;
    b->m_pUcebna = z.doc.FindSuplUcebnaByName("R1");
    b->m_nFirstDay = b->m_nLastDay = kMonday;
    b->m_nWholeDay = 0;
    b->m_nFirstPeriod = b->m_nLastPeriod = 2;
    z.doc.AddAbsence(std::move(b));
    EXPECT_TRUE(CardRecords(z.doc, kMonday).empty());
}

TEST(SuplRebuild, ALessonOfAnAbsentTeacherInAClosedRoomIsOneRecord) {
    for (const bool bRoomFirst : {false, true}) {
        SCOPED_TRACE(bRoomFirst ? "the room closed first" : "the teacher away first");
        SuplYear y;
        // T2's lesson (card 1, period 1) takes place in R1.
        CRok* pRok = y.doc.GetRokForDay(kMonday);
        auto* k = static_cast<CKarta*>(pRok->m_lstKarty.GetAt(1));
        k->m_apUcebna[0] = pRok->FindUcebnaByName("R1", true);
        k->m_anUcebnaAssigned[0] = 1;
        const auto closeRoom = [&] {
            auto a = std::make_unique<CChybajuci>();
            a->m_nKind = AbsentRoom;
            a->m_pUcebna = y.doc.FindSuplUcebnaByName("R1");
            a->m_nFirstDay = a->m_nLastDay = kMonday;
            y.doc.AddAbsence(std::move(a));
        };
        if (bRoomFirst) closeRoom();
        y.Absent("T2", kMonday);
        if (!bRoomFirst) closeRoom();
        y.doc.RebuildDayRecords(kMonday);
        EXPECT_EQ(CardRecords(y.doc, kMonday), (std::vector<std::pair<int, int>>{{1, 0}}));
        ASSERT_EQ(y.doc.m_records.Day(kMonday).size(), 1u);
        EXPECT_EQ(y.doc.m_records.Day(kMonday).front()->GetOriginalTeacher(), y.T("T2"));
    }
}

}  // namespace

namespace {

TEST(SuplCheck, RoomsTakenByAnotherLesson) {
    SuplYear y;
    CRok* pRok = y.doc.GetRokForDay(kMonday);
    CUcebna* pR1 = pRok->FindUcebnaByName("R1", true);
    for (int nCard : {0, 1}) {  // T1's double lesson (1A, 3-4) and T2's lesson (2A, 1) in R1
        auto* k = static_cast<CKarta*>(pRok->m_lstKarty.GetAt(nCard));
        k->m_apUcebna[0] = pR1;
        k->m_anUcebnaAssigned[0] = 1;
    }
    y.Absent("T2", kMonday);
    CRurazuriziAbstract* r = y.doc.m_records.Day(kMonday).front().get();
    y.doc.SetSubstitute(r, y.T("T3"));
    std::string text;
    EXPECT_FALSE(y.doc.CheckSubstitution(*r, text));
    // Moved to period 3, the room is T1's.
    r->m_nPeriod = 3;
    ASSERT_TRUE(y.doc.CheckSubstitution(*r, text));
    EXPECT_EQ(text, "*** R1 *** 3. MA T1 1A (1A)");
    // With 1A away, T1's lesson does not take place and the room is free.
    y.ClassAbsent("1A", kMonday);
    EXPECT_FALSE(y.doc.CheckSubstitution(*r, text));
}

}  // namespace

namespace {

TEST(SuplCheck, AtOpeningRecordsOutsideTheirAbsence) {
    SuplYear y;
    // A record of T2's Monday absence left on the next Monday, where a second absence of T2
    // covers the day: offered for reattachment first.
    CChybajuci* first = y.Absent("T2", kMonday);
    CChybajuci* second = y.Absent("T2", kMonday + 7);
    auto& next = y.doc.m_records.Day(kMonday + 7);
    ASSERT_EQ(next.size(), 1u);
    next.front()->m_pAbsence = first;
    std::vector<std::string> asked;
    auto answer = [&](int nAnswer) {
        return [&asked, nAnswer](const std::string& text) {
            asked.push_back(text);
            return nAnswer;
        };
    };
    EXPECT_EQ(y.doc.ValidateSubstitutions(answer(IDYES)), 1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].rfind(TranslateId(3932) + "\r\n\r\nT2 11.9.2023", 0), 0u) << asked[0];
    EXPECT_EQ(next.front()->m_pAbsence, second);
    // Without an absence for the day: offered for deletion; No keeps it.
    next.front()->m_pAbsence = first;
    second->m_nFirstDay = second->m_nLastDay = kMonday + 14;
    asked.clear();
    EXPECT_EQ(y.doc.ValidateSubstitutions(answer(IDNO)), 0);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], TranslateId(3931) + "\r\n\r\nT2 11.9.2023");
    EXPECT_EQ(next.size(), 1u);
    EXPECT_EQ(y.doc.ValidateSubstitutions(answer(IDYES)), 1);
    EXPECT_TRUE(next.empty());
    // Data that fit ask nothing.
    asked.clear();
    EXPECT_EQ(y.doc.ValidateSubstitutions(answer(IDYES)), 0);
    EXPECT_TRUE(asked.empty());
}

TEST(SuplCheck, AtOpeningARoomRecordWhoseLessonLeftTheRoom) {
    SuplYear y;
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
    int nAsked = 0;
    auto yes = [&](const std::string& text) {
        ++nAsked;
        EXPECT_EQ(
            text.rfind("This substitution is probably incorrect, do you want to delete it?\r\n\r\nR1\r\n4.9.2023\r\n",
                       0),
            0u);
        return IDYES;
    };
    EXPECT_EQ(y.doc.ValidateSubstitutions(yes), 0);  // still in the room
    EXPECT_EQ(nAsked, 0);
    k->m_apUcebna[0] = nullptr;  // the timetable moved the lesson out
    k->m_anUcebnaAssigned[0] = 0;
    EXPECT_EQ(y.doc.ValidateSubstitutions(yes), 1);
    EXPECT_EQ(nAsked, 1);
    EXPECT_TRUE(y.doc.m_records.Day(kMonday).empty());
}

// A teacher merged into another: the records that replace him (chosen as the teacher replaced)
// and his absences go to the other teacher, he leaves the list, and the grid edited for him
// stays stored under his name. Merging a teacher into himself or into one off the list does
// nothing.
TEST(SuplRebuild, AMergedTeachersRecordsGoToTheTeacherKept) {
    SuplYear y;
    CSuplUcitel* pT1 = y.T("T1");
    CSuplUcitel* pT2 = y.T("T2");
    CChybajuci* pAway = y.Absent("T1", kMonday);
    ASSERT_FALSE(y.doc.m_records.Day(kMonday).empty());
    CRurazuriziAbstract* pRecord = y.doc.m_records.Day(kMonday).front().get();
    pRecord->m_pReplacedUcitel = pT1;
    CVolno* pGrid = y.doc.GetTimeMapForDay(*pT1, kMonday);
    ASSERT_NE(pGrid, nullptr);
    pGrid->AccessCellsAt(0, 0, 0, 1, nullptr, CVolno::OpSet(2));
    CSuplUcitel outside;
    EXPECT_FALSE(y.doc.MergeTeacher(pT1, pT1));
    EXPECT_FALSE(y.doc.MergeTeacher(pT1, &outside));
    EXPECT_FALSE(y.doc.MergeTeacher(&outside, pT2));
    ASSERT_EQ(y.doc.m_teachers.size(), 3u);
    EXPECT_TRUE(pT2->m_strAltName.empty());

    ASSERT_TRUE(y.doc.MergeTeacher(pT1, pT2));
    EXPECT_EQ(y.doc.m_teachers.size(), 2u);
    EXPECT_EQ(pAway->m_pUcitel, pT2);
    EXPECT_EQ(pRecord->m_pReplacedUcitel, pT2);
    EXPECT_EQ(pT2->m_strAltName, "T1");
    EXPECT_EQ(y.T("T1"), pT2);
    bool bStored = false;
    for (const auto& [key, cells] : y.doc.m_storedTimeMaps) bStored = bStored || key.second == "T1";
    EXPECT_TRUE(bStored);
    EXPECT_TRUE(y.doc.GetChangedTimeMaps().empty()) << "no grid is kept for the teacher gone";
}

}  // namespace
