// The lessons menu's conversions between single and double periods, and automatic
// placement of a lesson's unplaced cards, over a small year of one class.

#include <gtest/gtest.h>

#include <string>

#include "document/CPuxDoc.h"
#include "document/LessonMenu.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/MessageBox.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"
#include "students/CZiak.h"

namespace {

/// One class with its whole-class group, one teacher, one subject; 5 days of 8 periods.
class LessonConversionYear : public ::testing::Test {
protected:
    // Makes the records by hand and links them from both ends, because the conversions follow
    // those links: the class goes into the year's class list, and the group gets its class and its
    // entry in the class's list and the year's. The asked boxes are cleared first, so that Boxes()
    // holds only what this test causes.
    void SetUp() override {
        SetQuietMode(false);
        ClearQueuedAnswers();
        ClearAskedBoxes();
        CRok& rok = *m_doc.m_pRok;
        trieda = new CTrieda;
        trieda->m_nRecordId = 1;
        trieda->m_strName = trieda->m_strShortName = "1A";
        trieda->AttachOwner(&rok);
        rok.m_lstTriedy.Add(trieda);
        whole = new CSkupina;
        whole->m_strNazov = "whole";
        whole->m_bEntireClass = 1;
        whole->m_pTrieda = trieda;
        trieda->m_lstSkupiny.AddTail(whole);
        rok.AddSkupina(whole);
        ucitel = new CUcitel;
        ucitel->m_nRecordId = 1;
        ucitel->m_strName = ucitel->m_strShortName = "T1";
        rok.AddUcitel(ucitel);
        predmet = new CPredmet;
        predmet->m_nRecordId = 1;
        predmet->m_strName = predmet->m_strShortName = "Ma";
        rok.AddPredmet(predmet);
    }
    void TearDown() override { ClearAskedBoxes(); }

    // Length 0 is a single period and 1 a double; the count is the number of cards. Lessons made
    // here share teacher, group and subject, so two of them differ only in length and count, which
    // is what makes a single lesson and a double lesson twins. The cards are created last, from
    // the count set above, so AddLesson(0, 3) ends with three cards.
    CHodina* AddLesson(int nLength, int nCount) {
        CRok& rok = *m_doc.m_pRok;
        auto* h = new CHodina;
        h->AttachToRok(&rok);
        h->m_pPredmet = predmet;
        h->m_lstUcitelia.AddTail(ucitel);
        h->m_lstSkupiny.AddTail(whole);
        h->m_nLength = nLength;
        h->m_nCount = nCount;
        rok.AddHodina(h);
        rok.CreateMissingKarta(h);
        return h;
    }
    // Hands over one lesson through the lesson list and no cards;
    // DeleteCommandsTakeTheLessonsOrTheCards uses the card list instead. With bReportAlways left
    // false, a box shows up only when nothing could be converted.
    bool Convert(int nCommand, CHodina* h, bool bReportAlways = false) {
        CObList lessons;
        lessons.AddTail(h);
        return m_doc.ConvertSingleDoubleLessons(nCommand, nullptr, &lessons, bReportAlways);
    }
    /// The first lesson of the year other than the given one.
    CHodina* OtherThan(const CHodina* h) const {
        // Takes the first match in list order, so the answer is unambiguous only with two lessons
        // in the year; callers assert LessonCount() == 2 beforehand.
        for (CHodina* p : m_doc.m_pRok->m_lstHodiny)
            if (p != h) return p;
        return nullptr;
    }
    // Passes the bare pointer on without reading through it, because the tests ask about lessons
    // that a conversion has just taken out of the year.
    bool InYear(CHodina* h) const { return m_doc.m_pRok->m_lstHodiny.IndexOf(h) >= 0; }
    int LessonCount() const { return m_doc.m_pRok->m_lstHodiny.GetCount(); }
    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const auto& box : GetAskedBoxes()) texts.push_back(box.m_strText);
        return texts;
    }

    CPuxDoc m_doc;
    CTrieda* trieda = nullptr;
    CSkupina* whole = nullptr;
    CUcitel* ucitel = nullptr;
    CPredmet* predmet = nullptr;
};

TEST_F(LessonConversionYear, SinglesJoinTheirDoubleTwin) {
    CHodina* twin = AddLesson(1, 1);
    CHodina* singles = AddLesson(0, 2);
    // Two singles make exactly one double, so nothing is left of the single lesson: it leaves the
    // year and the twin's count and cards go from 1 to 2.
    EXPECT_TRUE(Convert(LessonMenuSinglesAsDouble, singles));
    EXPECT_FALSE(InYear(singles));
    EXPECT_EQ(twin->m_nCount, 2);
    EXPECT_EQ(twin->m_lstKarty.GetCount(), 2);
    EXPECT_EQ(LessonCount(), 1);
    EXPECT_TRUE(Boxes().empty()) << "a successful conversion is silent unless asked to report";

    // Five singles: three stay, the twin gains one double.
    CHodina* five = AddLesson(0, 5);
    // One command converts one pair, not as many as would fit: 5 - 2 = 3 singles remain and the
    // twin goes from 2 to 3. The periods taught stay equal, 5 + 2 * 2 = 9 before and 3 + 3 * 2 = 9
    // after.
    EXPECT_TRUE(Convert(LessonMenuSinglesAsDouble, five, true));
    // Has to stop the test on failure, since the next lines read fields of a lesson that would no
    // longer be in the year.
    ASSERT_TRUE(InYear(five));
    EXPECT_EQ(five->m_nCount, 3);
    EXPECT_EQ(five->m_nLength, 0);
    EXPECT_EQ(five->m_lstKarty.GetCount(), 3);
    EXPECT_EQ(twin->m_nCount, 3);
    // The number in the text counts changed lessons, not cards or periods; the wording stays
    // plural for 1.
    EXPECT_EQ(Boxes(), std::vector<std::string>{"1 lessons changed."});
}

TEST_F(LessonConversionYear, SinglesWithoutTwinMakeANewDoubleForTheStudents) {
    CHodina* singles = AddLesson(0, 3);
    CRok& rok = *m_doc.m_pRok;
    auto addStudent = [&](const char* name, bool bRequests) {
        auto* z = new CZiak;
        z->m_strName = name;
        z->m_pTrieda = trieda;
        rok.AddZiak(z);
        // The request for the subject is the only difference between the two students. Both attend
        // the single lesson, so the checks at the end show that the new double goes to a student
        // by request and not merely by attendance.
        if (bRequests) z->GetZiakPredmet(predmet, true);
        z->m_lstHodiny.AddTail(singles);
        return z;
    };
    CZiak* requesting = addStudent("Anna", true);
    CZiak* other = addStudent("Ben", false);

    // With no double to join, two of the three singles become a new lesson of one double, and one
    // single stays in the old lesson.
    EXPECT_TRUE(Convert(LessonMenuSinglesAsDouble, singles));
    ASSERT_EQ(LessonCount(), 2);
    EXPECT_EQ(singles->m_nCount, 1);
    CHodina* created = OtherThan(singles);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->m_nLength, 1);
    EXPECT_EQ(created->m_nCount, 1);
    EXPECT_EQ(created->m_lstKarty.GetCount(), 1);
    EXPECT_EQ(created->m_pPredmet, predmet);
    EXPECT_TRUE(requesting->m_lstHodiny.Contains(created));
    EXPECT_FALSE(other->m_lstHodiny.Contains(created));
}

TEST_F(LessonConversionYear, NothingToConvertIsReportedWithItsNote) {
    CHodina* one = AddLesson(0, 1);
    // The answer is true although nothing changed: it says that the command was recognised, not
    // that it had an effect. Only the unknown command 12345 below gives false.
    EXPECT_TRUE(Convert(LessonMenuSinglesAsDouble, one));
    EXPECT_EQ(one->m_nCount, 1);
    // This box appears without bReportAlways. The texts are compared exactly, and the two commands
    // differ: this one has a full stop after "changed", the next one has none.
    EXPECT_EQ(Boxes(), std::vector<std::string>{"0 lessons changed.\n\nNote: Lesson has to have at least 2 single "
                                                "cards that can be converted to double lesson"});
    ClearAskedBoxes();
    EXPECT_TRUE(Convert(LessonMenuDoubleToSingles, one));
    EXPECT_EQ(Boxes(),
              std::vector<std::string>{"0 lessons changed\n\nNote: Lesson has to have at least 1 double lesson"});
    EXPECT_FALSE(m_doc.ConvertSingleDoubleLessons(12345, nullptr, nullptr, true));
}

TEST_F(LessonConversionYear, DoubleGoesIntoItsSingleTwinOrANewPair) {
    CHodina* singles = AddLesson(0, 1);
    CHodina* dbl = AddLesson(1, 1);
    // One double counts as two singles, so the twin goes from 1 to 1 + 2 = 3 and the emptied
    // double lesson leaves the year.
    EXPECT_TRUE(Convert(LessonMenuDoubleToSingles, dbl));
    EXPECT_FALSE(InYear(dbl));
    EXPECT_EQ(singles->m_nCount, 3);

    // Removes the twin, so that the next conversion has no single lesson to join and must create
    // one.
    m_doc.m_pRok->DeleteHodina(singles, true);
    CHodina* two = AddLesson(1, 2);
    EXPECT_TRUE(Convert(LessonMenuDoubleToSingles, two));
    // Again one card per command: one of the two doubles stays, the other becomes a new lesson
    // with two single cards.
    EXPECT_EQ(two->m_nCount, 1);
    ASSERT_EQ(LessonCount(), 2);
    CHodina* created = OtherThan(two);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->m_nLength, 0);
    EXPECT_EQ(created->m_nCount, 2);
    EXPECT_EQ(created->m_lstKarty.GetCount(), 2);
}

TEST_F(LessonConversionYear, DeleteCommandsTakeTheLessonsOrTheCards) {
    CHodina* h = AddLesson(0, 3);
    CObList cards;
    cards.AddTail(h->m_lstKarty.GetAt(0));
    EXPECT_TRUE(m_doc.ConvertSingleDoubleLessons(LessonMenuDeleteCards, &cards, nullptr, true));
    EXPECT_EQ(h->m_lstKarty.GetCount(), 2);
    // The list still points to the card that the first command removed, so it is emptied before
    // the next card goes in.
    cards.RemoveAll();
    cards.AddTail(h->m_lstKarty.GetAt(0));
    // A single card is enough to name its lesson: the whole lesson goes, including the card that
    // was not in the list.
    EXPECT_TRUE(m_doc.ConvertSingleDoubleLessons(LessonMenuDeleteLessons, &cards, nullptr, true));
    EXPECT_EQ(LessonCount(), 0);
}

TEST_F(LessonConversionYear, AutomaticPlacementKeepsToTheAllowedPeriods) {
    CRok& rok = *m_doc.m_pRok;
    const int nPeriods = rok.GetPeriodCount();
    // With six or more periods, period 4 is not the last one and stays off. With five, the last
    // period would be 4, and 3..4 would become an open start on day 0.
    ASSERT_GE(nPeriods, 6);
    // The class is off everywhere except day 0 at periods 0, 1, 3 and the last, and day 1
    // at periods 2 and 3.
    auto setCell = [&](int d, int p, int v) {
        // The day is passed as a bit mask and the period as a plain index; value 0 turns the cell
        // off and 1 allows it.
        trieda->m_pVolno->AccessCells(-1, -1, 1 << d, p, nullptr, CVolno::OpSet(v));
    };
    for (int d = 0; d < rok.GetDenCount(); ++d)
        for (int p = 0; p < nPeriods; ++p) setCell(d, p, 0);
    for (int p : {0, 1, 3, nPeriods - 1}) setCell(0, p, 1);
    setCell(1, 2, 1);
    setCell(1, 3, 1);

    // With the zero period off, day 0 has no start for a double: 0 is not used, 1..2 and
    // 3..4 cross an off period in their second period, and the last period cannot start one.
    rok.m_nZeroPeriodOff = 1;
    CHodina* dbl = AddLesson(1, 2);
    // Answers true although one of the two cards finds no start, so callers must look at the cards
    // to learn what was placed.
    EXPECT_TRUE(m_doc.PlaceLessonAutomatically(dbl));
    auto* k0 = static_cast<CKarta*>(dbl->m_lstKarty.GetAt(0));
    auto* k1 = static_cast<CKarta*>(dbl->m_lstKarty.GetAt(1));
    ASSERT_TRUE(k0->IsPlaced());
    // m_nDays is a mask: 2 is 1 << 1, thus day 1. The card covers periods 2 and 3, the only two
    // neighbouring open cells there.
    EXPECT_EQ(k0->m_nDays, 2);
    EXPECT_EQ(k0->m_nPeriod, 2);
    EXPECT_FALSE(k1->IsPlaced()) << "no other free start; it stays unplaced";

    // With the zero period in use, the second card takes day 0 at period 0.
    rok.m_nZeroPeriodOff = 0;
    // Only the unplaced card is handled; the first keeps its position from the earlier call. Day 0
    // now offers periods 0 and 1 together, and the mask 1 below is day 0.
    EXPECT_TRUE(m_doc.PlaceLessonAutomatically(dbl));
    ASSERT_TRUE(k1->IsPlaced());
    EXPECT_EQ(k1->m_nDays, 1);
    EXPECT_EQ(k1->m_nPeriod, 0);
    EXPECT_TRUE(k0->IsPlaced());
    EXPECT_EQ(k0->m_nPeriod, 2);
}

}  // namespace
