// The record queries on the real records: a room's and a class's lessons and cards, a
// group's lessons, the list columns of cards, classes and importance objects, the checks of
// room capacity and of divisions, the copy of a lesson into another class, and the summary
// records answering through the record interfaces.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordSchool.h"
#include "core/CFastObList.h"
#include "core/StringUtil.h"
#include "model/DbFields.h"
#include "lessons/CMHodina.h"
#include "model/CCustomFields.h"
#include "model/CProperty.h"
#include "model/CSettings.h"
#include "model/RecordPalette.h"
#include "platform/Translate.h"
#include "records/CImportanceObj.h"
#include "records/CVolno.h"
#include "students/CCourseGroup.h"
#include "students/CSeminar.h"
#include "students/SummaryRecords.h"

namespace {

// Copies the pointers in list order, so the comparisons below check identity and order, not only
// membership.
std::vector<CObject*> Items(const CFastObList& list) { return {list.begin(), list.end()}; }

/// Registers translations for one test and takes them back.
struct QueriesTranslations {
    // Ids registered through this object. The destructor needs them, since translations are
    // registered globally and outlast the test.
    std::vector<std::string> m_ids;
    void Register(const std::string& id, const std::string& text) {
        RegisterTranslation(id, text);
        m_ids.push_back(id);
    }
    // Maps each id back to itself instead of to an earlier text. Other tests here expect raw ids
    // such as "#1690" in their results, so a translation left behind could change them.
    ~QueriesTranslations() {
        for (const std::string& id : m_ids) RegisterTranslation(id, id);
    }
};

/// A school with a double mathematics lesson of the whole 1.A in room 1 (its first card on
/// Monday, periods 2 and 3) and a physics lesson of the first half of 1.A whose card stands in
/// room 1 on Monday, period 3.
struct RoomSchool : RecordSchool {
    // Two cards of two periods each, and only room 1 is allowed. The members initialise in
    // declaration order, so both lessons must stay above the cards placed from them.
    CHodina* pMath = AddLesson(math, {Group(a, 0, 0)}, smith, 2, 2, {r1});
    // Both rooms are allowed, but the card is placed in room 1. This lets the tests tell "may use
    // the room" from "stands in the room".
    CHodina* pPhysics = AddLesson(physics, {Group(a, 1, 0)}, jones, 1, 1, {r1, r2});
    CKarta* pDouble = Place(pMath, 0, 0, 2, r1);
    CKarta* pSingle = Place(pPhysics, 0, 0, 3, r1);
};

}  // namespace

// --- rooms ----------------------------------------------------------------------------------------

TEST(RoomQueries, PlacedTwoPeriodCardIsFoundAtEachOfItsPeriods) {
    RoomSchool s;
    struct Case {
        int nPeriod;
        // Number of further periods after nPeriod, so 0 asks for a single period and {1, 3} covers
        // 1 + 3 = 4 periods.
        int nExtra;
        std::vector<CObject*> expect;
    };
    // The double card covers periods 2 and 3 and the single one only period 3. Period 2 therefore
    // gives one card, period 3 both, and periods 1 and 4 none.
    const Case cases[] = {
        {1, 0, {}},
        {2, 0, {s.pDouble}},
        {3, 0, {s.pDouble, s.pSingle}},
        {4, 0, {}},
        {1, 3, {s.pDouble, s.pSingle}},   // periods 1..4
        {-1, 0, {s.pDouble, s.pSingle}},  // any period
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nPeriod);
        // Single-period answers come from a day cache. Clearing it makes each case compute its own
        // answer instead of reusing what the previous case left.
        s.r1->ClearKartaCache();
        CFastObList out;
        s.r1->CollectKartaAt(0, 0, 0, c.nPeriod, c.nExtra, out);
        EXPECT_EQ(Items(out), c.expect);
        CFastObList other;
        s.r1->CollectKartaAt(0, 0, 1, c.nPeriod, c.nExtra, other);  // Tuesday: nothing
        EXPECT_TRUE(other.IsEmpty());
    }
    // Room 2 is allowed for the physics lesson, yet its card stands in room 1, so room 2 has
    // nothing in period 3.
    CFastObList inRoom2;
    s.r2->CollectKartaAt(0, 0, 0, 3, 0, inRoom2);
    EXPECT_TRUE(inRoom2.IsEmpty());
}

// Asks different records which of their cards share time with a given card. The same output list
// is reused throughout, which works only because each call replaces its contents.
TEST(RoomQueries, OverlappingCardsOfOtherLessons) {
    RoomSchool s;
    CFastObList out;
    CollectKartaOverlappingKarta(*s.r1, s.pSingle, out);
    // The card asked about is itself in the result when it belongs to the record.
    EXPECT_EQ(Items(out), (std::vector<CObject*>{s.pDouble, s.pSingle}));
    CollectKartaOverlappingKarta(*s.r2, s.pSingle, out);
    EXPECT_TRUE(out.IsEmpty());
    // The teacher and the class see the same overlap through their own cards.
    CollectKartaOverlappingKarta(*s.smith, s.pSingle, out);
    // Smith teaches only the mathematics lesson, so the physics card asked about is missing here,
    // unlike in the room's answer.
    EXPECT_EQ(Items(out), (std::vector<CObject*>{s.pDouble}));
    CollectKartaOverlappingKarta(*s.a, s.pSingle, out);
    EXPECT_EQ(Items(out), (std::vector<CObject*>{s.pDouble, s.pSingle}));
    // An unplaced card overlaps nothing.
    CollectKartaOverlappingKarta(*s.r1, RecordSchool::Card(s.pMath, 1), out);
    EXPECT_TRUE(out.IsEmpty());
}

// Separates two relations of a room: a lesson belongs to it when the room is among the allowed
// ones, a card only when it is placed there.
TEST(RoomQueries, LessonsCardsAndTheirTexts) {
    RoomSchool s;
    EXPECT_TRUE(s.r1->IsInLesson(s.pMath, 0));
    EXPECT_TRUE(s.r2->IsInLesson(s.pPhysics, 0));
    EXPECT_FALSE(s.r2->IsInLesson(s.pMath, 0));
    EXPECT_FALSE(s.lab->IsInLesson(s.pMath, 0));
    EXPECT_TRUE(s.r1->IsInCard(s.pDouble, 0));
    EXPECT_FALSE(s.r2->IsInCard(s.pSingle, 0));               // allowed, but not standing there
    EXPECT_FALSE(s.r1->IsInCard(RecordSchool::Card(s.pMath, 1), 0));  // unplaced

    CXList lessons;
    s.r1->CollectLessons(lessons);
    EXPECT_EQ(lessons.GetCount(), 2);
    CFastObList viaBase;
    // The physics lesson is reported because it lists room 2, although none of its cards stands
    // there.
    s.r2->GetLessons(viaBase, 0);
    EXPECT_EQ(Items(viaBase), (std::vector<CObject*>{s.pPhysics}));
    CFastObList cards;
    s.r1->GetCards(cards, 0);
    EXPECT_EQ(Items(cards), (std::vector<CObject*>{s.pDouble, s.pSingle}));
    CFastObList allCards;
    s.r1->GetCards(allCards, 1);  // every card of its lessons, placed or not
    EXPECT_EQ(allCards.GetCount(), 3);

    EXPECT_EQ(s.r1->GetHodinyText(), "5");  // 2 x 2 + 1 periods a week
    EXPECT_EQ(s.r1->GetKartyText(), "3");   // the two placed cards
    EXPECT_EQ(s.lab->GetHodinyText(), "0");
    // An unplaced card has no overlap at all, so the condition holds trivially. The placed single
    // card meets the double one in period 3 with no course section joining them, so the next check
    // fails.
    EXPECT_TRUE(s.r1->OverlapsOnlySameSection(RecordSchool::Card(s.pMath, 1)));
    EXPECT_FALSE(s.r1->OverlapsOnlySameSection(s.pSingle));
}

// Pins down how long a stale answer survives. Code that moves cards and then asks for a single
// period must clear the cache first or it may get the old placement.
TEST(RoomQueries, DayCacheKeepsSinglePeriodAnswersUntilTheDayChanges) {
    RoomSchool s;
    CFastObList out;
    // Fills the cache for Monday while the double card is still placed.
    s.r1->CollectKartaAt(0, 0, 0, 2, 0, out);
    EXPECT_EQ(Items(out), (std::vector<CObject*>{s.pDouble}));
    UnplaceKarta(s.pDouble);  // the cache is not told: its callers work on saved copies
    out.Clear();
    // Still reports the card that was just unplaced, because the Monday answer comes from the
    // cache.
    s.r1->CollectKartaAt(0, 0, 0, 2, 0, out);
    EXPECT_EQ(Items(out), (std::vector<CObject*>{s.pDouble}));
    out.Clear();
    s.r1->CollectKartaAt(0, 0, 0, 1, 1, out);  // several periods are computed afresh
    EXPECT_TRUE(out.IsEmpty());
    s.r1->CollectKartaAt(0, 0, 1, 2, 0, out);  // another day replaces the whole cache
    // Monday has to be computed again after the Tuesday query, and the unplaced card is now gone.
    s.r1->CollectKartaAt(0, 0, 0, 2, 0, out);
    EXPECT_TRUE(out.IsEmpty());
}

// Compares the periods of lessons that can go nowhere else with the free positions of a room,
// first for one room and then for a pair.
TEST(RoomQueries, PeriodCapacityChecks) {
    QueriesTranslations t;
    t.Register("#4050", "%1 needs %2 periods and has %3");
    RecordSchool s;
    // The lab is free in 3 positions only; lessons that can only go there need 4 periods.
    s.lab->m_pVolno->AccessCellsAt(-1, -1, -1, -1, nullptr, CVolno::OpSet(kVolnoUnavailable));
    // Reopens Monday periods 1 to 3 after the whole week was closed, which leaves exactly 3 free
    // positions. The order matters, as closing afterwards would remove them again.
    for (int p = 1; p <= 3; ++p) s.lab->m_pVolno->AccessCellsAt(0, 0, 0, p, nullptr, CVolno::OpSet(kVolnoAvailable));
    // 2 cards x 2 periods = 4 periods that fit only in the lab, one more than its 3 positions.
    s.AddLesson(s.math, {RecordSchool::Group(s.a, 0, 0)}, s.smith, 2, 2, {s.lab});
    s.AddLesson(s.art, {RecordSchool::Group(s.a, 0, 0)}, s.smith, 1, 1, {s.lab, s.r1});  // may go elsewhere
    // Starts with text to show that a failed check appends its message after a line break and
    // keeps what was there.
    std::string messages = "earlier";
    EXPECT_FALSE(s.lab->CheckPeriodCapacity(messages));
    EXPECT_EQ(messages, "earlier\r\nLab needs 4 periods and has 3");
    // With two cards allowed per position the lab holds 3 x 2 = 6 periods, enough for 4. A passed
    // check leaves the message empty.
    s.lab->m_nMaxCardsPerPosition = 2;
    std::string none;
    EXPECT_TRUE(s.lab->CheckPeriodCapacity(none));
    EXPECT_TRUE(none.empty());
    // Back to one card per position, because the pair check below counts on the lab offering 3
    // periods.
    s.lab->m_nMaxCardsPerPosition = 1;

    // The pair lab + room 1: room 1 has 40 free positions.
    CXList pair;
    pair.AddTail(s.lab);
    pair.AddTail(s.r1);
    // Stays empty through the passing call, so the later message appears without a leading line
    // break.
    std::string pairMessages;
    EXPECT_TRUE(CheckUcebnaGroupPeriodCapacity(pairMessages, pair, &s.rok));
    // Closing room 1 leaves the pair 3 + 0 positions. The art lesson now counts too, as both its
    // rooms are in the pair: 4 + 1 = 5 periods needed.
    s.r1->m_pVolno->AccessCellsAt(-1, -1, -1, -1, nullptr, CVolno::OpSet(kVolnoUnavailable));
    EXPECT_FALSE(CheckUcebnaGroupPeriodCapacity(pairMessages, pair, &s.rok));
    EXPECT_EQ(pairMessages, "Lab,Room 1 needs 5 periods and has 3");
}

// --- classes and groups --------------------------------------------------------------------------

TEST(ClassAndGroupQueries, TakePartInPlainGroupAndSeminarLessons) {
    RecordSchool s;
    // The arguments after the class are the division and the group within it. Division 0 is the
    // entire class, while divisions 1 and 2 split the same students in different ways.
    CSkupina* whole = RecordSchool::Group(s.a, 0, 0);
    CSkupina* half1 = RecordSchool::Group(s.a, 1, 0);
    CSkupina* half2 = RecordSchool::Group(s.a, 1, 1);
    CSkupina* other1 = RecordSchool::Group(s.a, 2, 0);
    CHodina* plain = s.AddLesson(s.math, {whole}, s.smith, 1, 1, {});
    CHodina* group = s.AddLesson(s.physics, {half1}, s.jones, 1, 1, {});
    // A seminar lesson has no groups. It names its classes and a seminar group number, here 1.
    CHodina* seminar = s.AddLesson(s.art, {}, s.jones, 1, 1, {}, {s.a}, 1);
    const std::vector<CRokObject*> records = {s.a, whole, half1, half2, other1, s.b, RecordSchool::Group(s.b, 0, 0)};
    struct Case {
        CHodina* pLesson;
        // With 0 seminar lessons are ignored; with 2 they count for the class and its groups.
        int nFlags;
        std::vector<bool> expect;  // per record above
    };
    // A group of another division counts as taking part, since it may share students with the
    // first half. Only the second half, from the same division, is excluded.
    const Case cases[] = {
        {plain, 0, {true, true, true, true, true, false, false}},
        {group, 0, {true, true, true, false, true, false, false}},  // the other half never meets it
        {seminar, 0, {false, false, false, false, false, false, false}},
        {seminar, 2, {true, true, true, true, true, false, false}},
    };
    for (const Case& c : cases)
        for (std::size_t i = 0; i < records.size(); ++i)
            EXPECT_EQ(records[i]->IsInLesson(c.pLesson, c.nFlags), c.expect[i])
                << records[i]->GetName() << " in lesson " << c.pLesson->m_nRecordId << " flags " << c.nFlags;

    CFastObList lessons;
    s.a->CollectLessons(lessons, false);
    EXPECT_EQ(Items(lessons), (std::vector<CObject*>{plain, group}));
    // The list is not cleared between the two calls and still ends up with each lesson once.
    s.a->CollectLessons(lessons, true);
    EXPECT_EQ(Items(lessons), (std::vector<CObject*>{plain, group, seminar}));
    CFastObList own;
    s.a->AppendLessons(own, 1);
    EXPECT_EQ(own.GetCount(), 3);
    CFastObList ofHalf2;
    // The second half gets the lesson of the entire class but not the one of the first half.
    half2->GetLessons(ofHalf2, 0);
    EXPECT_EQ(Items(ofHalf2), (std::vector<CObject*>{plain}));
    CFastObList groupOwn;
    // Gives only lessons that name the group itself, so the entire-class lesson is absent although
    // this half takes part in it.
    half1->AppendLessons(groupOwn, 0);
    EXPECT_EQ(Items(groupOwn), (std::vector<CObject*>{group}));
}

TEST(ClassQueries, SeminarLessonsStudentsAndPeriods) {
    RecordSchool s;
    // Added in the order group 2, group 1, group 1, so the sorted result below cannot come from
    // insertion order.
    CHodina* art2 = s.AddLesson(s.art, {}, s.jones, 1, 1, {}, {s.a}, 2);
    CHodina* art1 = s.AddLesson(s.art, {}, s.jones, 1, 1, {}, {s.a, s.b}, 1);
    CHodina* art1b = s.AddLesson(s.art, {}, s.smith, 1, 1, {}, {s.a}, 1);
    CFastObList seminars;
    EXPECT_EQ(s.a->CollectSeminarHodina(&seminars), 3);
    EXPECT_EQ(Items(seminars), (std::vector<CObject*>{art1b, art1, art2}));
    // With a null list the lessons are only counted. Class 1.B takes part in just one of the
    // three.
    EXPECT_EQ(s.b->CollectSeminarHodina(nullptr), 1);

    // One lesson for everybody with 4 periods, then 2 and 3 periods for the two halves of one
    // division.
    s.AddLesson(s.math, {RecordSchool::Group(s.a, 0, 0)}, s.smith, 4, 1, {});
    s.AddLesson(s.physics, {RecordSchool::Group(s.a, 1, 0)}, s.jones, 2, 1, {});
    s.AddLesson(s.physics, {RecordSchool::Group(s.a, 1, 1)}, s.jones, 3, 1, {});
    // 4 + the busier half (3); the halves differ. Seminar lessons count by the class's students'
    // requests, and there are no students yet.
    EXPECT_EQ(s.a->GetPeriodsPerWeekText(), "*7");
    // A group's text counts its own lessons only, without the 4 periods of the entire class.
    EXPECT_EQ(RecordSchool::Group(s.a, 1, 0)->GetPeriodsPerWeekText(), "2");
    std::string text = "untouched";
    // The halves have 2 and 3 periods, so the check fails and replaces the text. This differs from
    // the room capacity check, which appends; on success the text is left as it was.
    EXPECT_FALSE(s.a->CheckDelenieHodinaCounts(text));
    EXPECT_EQ(text, "#1801  #1690 (2)  #1691 (3)");
    std::string fine = "untouched";
    EXPECT_TRUE(s.b->CheckDelenieHodinaCounts(fine));
    EXPECT_EQ(fine, "untouched");

    s.AddStudent(s.a, "Ann", 'F');
    s.AddStudent(s.a, "Bob", 'M');
    s.AddStudent(s.b, "Cid", 'M');
    EXPECT_EQ(s.a->CountZiak(), 2);
    CFastObList students;
    s.a->CollectZiak(students);
    EXPECT_EQ(students.GetCount(), 2);
    EXPECT_EQ(s.a->GetZiakCount(), 2);  // the entire-class group's members
}

// Copying looks up the matching group in the target class, creates a new lesson with its cards and
// links it from that group. When no group matches, the year's lesson list must stay unchanged.
TEST(ClassQueries, CopyLessonIntoAnotherClass) {
    RecordSchool s;
    CHodina* half = s.AddLesson(s.physics, {RecordSchool::Group(s.a, 1, 0)}, s.jones, 2, 2, {s.r1});
    const int nLessons = s.rok.m_lstHodiny.GetCount();
    ASSERT_TRUE(s.b->CopyHodinaFromTrieda(half, s.a));
    ASSERT_EQ(s.rok.m_lstHodiny.GetCount(), nLessons + 1);
    CHodina* copy = s.rok.m_lstHodiny.GetLast();
    ASSERT_EQ(copy->m_lstSkupiny.GetCount(), 1);
    // The first half of 1.A becomes the first half of 1.B, not the source group itself.
    EXPECT_EQ(copy->m_lstSkupiny.GetAt(0), RecordSchool::Group(s.b, 1, 0));
    EXPECT_EQ(copy->m_pPredmet, s.physics);
    EXPECT_EQ(copy->m_nCount, 2);
    EXPECT_EQ(copy->m_nLength, 1);
    EXPECT_EQ(copy->m_lstKarty.GetCount(), 2);
    EXPECT_TRUE(copy->GetSlotList(0).Contains(s.r1));
    // The link must exist in both directions: the lesson lists the group and the group lists the
    // lesson.
    EXPECT_TRUE(RecordSchool::Group(s.b, 1, 0)->m_lstHodiny.Contains(copy));

    // A single-group division whose name the class does not have cannot be copied.
    RecordSchool::Group(s.b, 0, 0)->m_strNazov = "Everyone";
    // This lesson is for the entire class, whose group in 1.B has just been renamed, so the lookup
    // by name finds nothing.
    CHodina* whole = s.AddLesson(s.math, {RecordSchool::Group(s.a, 0, 0)}, s.smith, 1, 1, {});
    const int nBefore = s.rok.m_lstHodiny.GetCount();
    EXPECT_FALSE(s.b->CopyHodinaFromTrieda(whole, s.a));
    EXPECT_EQ(s.rok.m_lstHodiny.GetCount(), nBefore);
}

// Saves a year and loads it into a second one, then checks that a group's seminar pointer leads to
// the loaded object and not to the original.
TEST(ClassQueries, SeminarOfAGroupIsRestoredAfterLoading) {
    RecordSchool s;
    auto* pFirst = new CSeminar;
    pFirst->AttachOwner(&s.rok);
    pFirst->m_nRecordId = 7;
    pFirst->m_sPredmetName = "Art";
    s.rok.m_lstSeminare.Add(pFirst);
    // Same subject name as the first seminar but a different record id, so the name alone could
    // not tell which one the group uses.
    auto* pSecond = new CSeminar;
    pSecond->AttachOwner(&s.rok);
    pSecond->m_nRecordId = 3;
    pSecond->m_sPredmetName = "Art";
    s.rok.m_lstSeminare.Add(pSecond);
    RecordSchool::Group(s.a, 1, 1)->SetSeminar(pSecond);
    CArchive out;
    s.rok.Serialize(out);
    CTestDocument doc;
    // The loaded year gets its own document, keeping its objects apart from those of the source
    // year.
    CRok copy(&doc);
    CArchive in(out.GetBuffer());
    copy.Serialize(in);
    ASSERT_EQ(copy.m_lstSeminare.GetCount(), 2);
    const CTrieda* pA = copy.m_lstTriedy.GetAt(0);
    EXPECT_EQ(RecordSchool::Group(pA, 1, 1)->m_pSeminar, copy.m_lstSeminare.GetAt(1));
    // A group saved without a seminar comes back with a null pointer.
    EXPECT_EQ(RecordSchool::Group(pA, 1, 0)->m_pSeminar, nullptr);
}

// --- list columns -------------------------------------------------------------------------------------

TEST(RecordColumns, TextsOfCardsClassesAndImportanceRows) {
    RecordSchool s;
    s.rok.GetTriedaSum();
    CSkupina* aHalf = RecordSchool::Group(s.a, 1, 0);
    CSkupina* bWhole = RecordSchool::Group(s.b, 0, 0);
    CHodina* shared = s.AddLesson(s.physics, {aHalf, bWhole}, s.jones, 1, 1, {s.r1});
    // A second teacher, so that the teacher columns have to join two names.
    shared->m_lstUcitelia.AddTail(s.smith);
    CHodina* seminar = s.AddLesson(s.art, {}, s.smith, 1, 1, {}, {s.b}, 3);
    s.art->m_strShortName = "A2";
    CHodina* whole = s.AddLesson(s.math, {RecordSchool::Group(s.a, 0, 0)}, s.smith, 2, 1, {s.r1});
    // The lesson's own text takes the place of the subject name in the card's subject column,
    // giving "Algebra".
    whole->m_strOwnSubjectText = "Algebra";
    RecordSchool::Place(whole, 0, 0, 1, s.r1);

    // Students and their requests: Ann requests mathematics (in a placed seminar group) and
    // physics, Bob art, mathematics and physics (importance 4, needing no lesson), all three
    // without a seminar group.
    CHodina* mathSeminar = s.AddLesson(s.math, {}, s.smith, 1, 1, {s.r2}, {s.a}, 1);
    RecordSchool::Place(mathSeminar, 0, 1, 1, s.r2);
    CZiak* ann = s.AddStudent(s.a, "Ann", 'F');
    CZiak* bob = s.AddStudent(s.a, "Bob", 'M');
    s.AddStudent(s.b, "Cid", 'M');
    // Group 1 is the number of the mathematics seminar lesson above. The counts in the table
    // depend on this assignment, so the test stops here if it fails.
    ASSERT_TRUE(s.Request(ann, s.math)->SetSeminarGroup(1));
    s.Request(ann, s.physics, 2);
    s.Request(bob, s.art);
    s.Request(bob, s.math);
    s.Request(bob, s.physics, 4);

    // This row is not stored in the year. Its record id makes it cover all importance levels, and
    // attaching the year gives it the students to count.
    CImportanceObj allLevels;
    allLevels.m_nRecordId = kImportanceAllLevels;
    allLevels.AttachOwner(&s.rok);
    CImportanceObj* all = &allLevels;

    // Cards, classes, summaries and the importance row share one table because their column texts
    // are all read through the common base class.
    struct Case {
        const CRokObject* pRecord;
        int nColumn;
        std::string expect;
    };
    const CKarta* pShared = RecordSchool::Card(shared);
    const CKarta* pSeminar = RecordSchool::Card(seminar);
    const CKarta* pWhole = RecordSchool::Card(whole);
    // Group names show as raw ids because this test registers no translations. Of the five
    // requests four count, and only Ann's mathematics is placed, so 3 remain open and the 25.00%
    // beside them equals 1 of 4.
    const Case cases[] = {
        {pShared, KartaColumnSubject, "Physics"},
        {pShared, KartaColumnSubjectShort, "PH"},
        {pSeminar, KartaColumnSubject, "Art (3)"},
        {pSeminar, KartaColumnSubjectShort, "A2-3"},
        {pWhole, KartaColumnSubject, "Algebra"},
        {pShared, KartaColumnClasses, "1.A,1.B"},
        {pSeminar, KartaColumnClasses, "1.B"},
        {pShared, KartaColumnGroups, "#1690,#1643"},
        {pSeminar, KartaColumnGroups, "#2609"},
        {pSeminar, KartaColumnSeminarGroup, "3"},
        {pShared, KartaColumnSeminarGroup, ""},
        {pShared, KartaColumnClassGroup, "1.A,1.B (#1690/#1643)"},
        {pWhole, KartaColumnClassGroup, "1.A"},
        {pSeminar, KartaColumnClassGroup, "1.B (#2609)"},
        {pShared, KartaColumnGroupsShort, "1.A/1.B"},
        {pSeminar, KartaColumnGroupsShort, "#2825"},
        {pShared, KartaColumnTeachers, "Jones,Smith"},
        {pShared, KartaColumnTeachersShort, "JO,SM"},
        {s.a, 22000, "4"},
        {s.a, 22001, "5"},
        {s.a, 22002, "4/5"},
        {s.a, 22003, "2"},
        {s.a, 22004, "1"},  // Bob; Ann's mathematics has its seminar group, so she has one open
        {s.b, 22004, "0"},
        {s.a, 22012, "1|1"},
        {s.rok.GetTriedaSum(), 22002, "1/1"},
        {s.rok.GetTriedaSum(), 22001, "5"},
        {s.rok.GetTriedaSum(), 22003, "3"},
        {s.rok.GetTriedaSum(), 22000, "4"},
        {all, ImportanceColumnRequests, "4"},  // importance 4 is not counted
        {all, ImportanceColumnUnplaced, "3(25.00%)"},
        {all, ImportanceColumnNoSeminar, "1"},  // Bob
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.pRecord->GetColumnText(c.nColumn), c.expect) << "column " << c.nColumn;

    // Column 57: the class's students; without any, the entire-class group's declared count.
    EXPECT_EQ(s.a->GetDbColumnValue(DbFieldStudentCount, nullptr), "2");
    CTrieda* empty = s.AddClass("2.A");
    // With no students in the class the declared count of the entire-class group is used, here 25.
    RecordSchool::Group(empty, 0, 0)->m_nZiakCount = 25;
    EXPECT_EQ(empty->GetDbColumnValue(DbFieldStudentCount, nullptr), "25");
    // A declared count of -1 means none is given, and the column is blank instead of showing a
    // number.
    RecordSchool::Group(empty, 0, 0)->m_nZiakCount = -1;
    EXPECT_EQ(empty->GetDbColumnValue(DbFieldStudentCount, nullptr), "");
}

// The overload is a student's weekly periods beyond the valid ones: 4 x 3 = 12 against 8 gives 4.
TEST(RecordColumns, StudentsAboveTheValidPeriodsAddUpTheirOverload) {
    RecordSchool s;  // periods 1..8 valid
    CHodina* art = s.AddLesson(s.art, {}, s.smith, 4, 3, {}, {s.a}, 1);
    CZiak* ann = s.AddStudent(s.a, "Ann");
    s.Request(ann, s.art)->SetSeminarGroup(1);
    // Choosing the seminar group must have linked the lesson to the student, otherwise there would
    // be no periods to add up.
    ASSERT_EQ(ann->m_lstHodiny.GetCount(), 1);
    CImportanceObj allLevels;
    allLevels.m_nRecordId = kImportanceAllLevels;
    allLevels.AttachOwner(&s.rok);
    CImportanceObj* all = &allLevels;
    EXPECT_EQ(all->GetColumnText(ImportanceColumnOverload), "4");  // 4 x 3 periods against 8
    // 2 x 3 = 6 periods are fewer than 8, and the shortfall counts as 0, not as -2. The count is
    // changed directly, so the text has to be worked out anew on each call.
    art->m_nCount = 2;
    EXPECT_EQ(all->GetColumnText(ImportanceColumnOverload), "0");
}

// --- summary records -----------------------------------------------------------------------------------

TEST(SummaryRecordQueries, AnswerThroughTheRecordInterfaces) {
    RoomSchool s;
    QueriesTranslations t;
    t.Register("#3591", "All classes");
    // Each summary stands for all records of its kind, so all six must give the same lessons and
    // cards when asked through the base class.
    const std::vector<CRokObject*> summaries = {s.rok.GetTriedaSum(), s.rok.GetPredmetSum(), s.rok.GetUcebnaSum(),
                                                s.rok.GetUcitelSum(), s.rok.GetZiakSum(), s.rok.GetHodinaSum()};
    for (CRokObject* pSum : summaries) {
        CFastObList lessons;
        pSum->GetLessons(lessons, 0);
        EXPECT_EQ(lessons.GetCount(), s.rok.m_lstHodiny.GetCount()) << pSum->GetRuntimeClass()->m_lpszClassName;
        CFastObList cards;
        pSum->CollectKartaAtSlot(cards, 0, 0, 0, 3, 0);
        EXPECT_EQ(Items(cards), (std::vector<CObject*>{s.pDouble, s.pSingle}));
        EXPECT_TRUE(pSum->IsInCard(s.pDouble, 0));
    }
    const CRokObject* pAllClasses = s.rok.GetTriedaSum();
    EXPECT_EQ(pAllClasses->GetNameText(), "All classes");
    EXPECT_EQ(s.a->GetNameText(), "1.A");
    // A summary resolves to a real record, here the first class, while a real class resolves to
    // itself.
    EXPECT_EQ(pAllClasses->GetRealObject(), s.a);
    EXPECT_EQ(s.a->GetRealObject(), s.a);
    // Both lessons together: 2 x 2 + 1 = 5 periods.
    EXPECT_EQ(pAllClasses->GetPeriodsPerWeekText(), "5");
}

// --- card times and looks ---------------------------------------------------------------------------

TEST(CardTimes, ClockTimeOfTheFirstCard) {
    RoomSchool s;
    // Period p runs from 7 + p o'clock to a quarter to the next hour, so period 2 is 9:00 to 9:45
    // and period 3 is 10:00 to 10:45.
    for (int p = 1; p <= 4; ++p) {
        CPeriod* pPeriod = s.rok.FindPeriod(p, false);
        ASSERT_NE(pPeriod, nullptr);
        pPeriod->m_time = {7 + p, 0, 7 + p, 45};
    }
    s.rok.FindPeriod(3, false)->m_dayTimes[0] = {10, 5, 10, 50};  // Monday's own bell
    // The start comes from period 2 and the end from the card's last period, 3, where Monday's own
    // time 10:50 wins over the general 10:45.
    EXPECT_EQ(s.pDouble->GetClockTimeText(true, true), "9:00 - 10:50");
    // The first flag asks for the start and the second for the end; the dash appears only with
    // both.
    EXPECT_EQ(s.pDouble->GetClockTimeText(true, false), "9:00");
    EXPECT_EQ(s.pDouble->GetClockTimeText(false, true), "10:50");
    // In the 12-hour format a range within the morning carries a single AM, after the end time.
    s.rok.m_pSettings->m_nClockFormat = ClockFormat12;
    EXPECT_EQ(s.pSingle->GetClockTimeText(true, true), "10:05 - 10:50 AM");
    CMHodina m;
    m.AddKarta(s.pDouble);
    m.AddKarta(s.pSingle);
    EXPECT_EQ(m.GetText(10, 0), "9:00 - 10:50 AM");
    EXPECT_EQ(RecordSchool::Card(s.pMath, 1)->GetClockTimeText(true, true), "");  // not placed
}

TEST(StudentColour, AStudentOutsideTheListTakesTheNextPosition) {
    RecordSchool s;
    s.AddStudent(s.a, "Ann");
    s.AddStudent(s.a, "Bob");
    // Knows the year but is not added to its student list, which holds two students at positions 0
    // and 1. Its colour is therefore the palette entry 2.
    CZiak loose(&s.rok);
    // Set to show that the student's own colour does not decide the result here.
    loose.m_rgbColor = RGB(1, 2, 3);
    EXPECT_EQ(loose.GetColor(), GetRecordPaletteColour(2));
    EXPECT_EQ(s.rok.m_lstZiaci.GetAt(1)->GetColor(), GetRecordPaletteColour(1));
}

// Two cards in the same room and period are tolerated only if one section of a course group
// contains both seminar groups and the course group asks for a shared time.
TEST(CourseSections, CardsOfOneSectionDoNotCountAsOverlap) {
    RecordSchool s;
    CHodina* art = s.AddLesson(s.art, {}, s.smith, 1, 1, {s.r1}, {s.a}, 1);
    CHodina* music = s.AddLesson(s.physics, {}, s.jones, 1, 1, {s.r1}, {s.a}, 2);
    CKarta* k1 = RecordSchool::Place(art, 0, 0, 1, s.r1);
    CKarta* k2 = RecordSchool::Place(music, 0, 0, 1, s.r1);
    auto* pGroup = new CCourseGroup;
    pGroup->AttachOwner(&s.rok);
    pGroup->m_lstPredmet.AddTail(s.art);
    pGroup->m_lstPredmet.AddTail(s.physics);
    CCourseGroupSection* pSection = pGroup->AddSection();
    // The texts name seminar group numbers: art group 1 and physics group 2, the same numbers the
    // two lessons were created with.
    pSection->SetSeminarGroupText(s.art, 0, "1");
    pSection->SetSeminarGroupText(s.physics, 0, "2");
    s.rok.m_lstCourseGroups.Add(pGroup);
    EXPECT_FALSE(KartaInSameCourseSection(k1, k2));  // neither "same period" nor "same positions"
    EXPECT_FALSE(s.r1->OverlapsOnlySameSection(k1));
    // The section already matches, so this flag alone turns both answers to true.
    pGroup->m_bSamePositions = true;
    EXPECT_TRUE(KartaInSameCourseSection(k1, k2));
    EXPECT_TRUE(s.r1->OverlapsOnlySameSection(k1));
    // The physics lesson is group 2, so a section naming group 5 no longer contains it, and the
    // flag does not help.
    pSection->SetSeminarGroupText(s.physics, 0, "5");
    EXPECT_FALSE(KartaInSameCourseSection(k1, k2));
}

// Checks the order of property ids as well as their presence. Records start with six common ids
// and add their own after them.
TEST(RecordProperties, BaseCardAndClassProperties) {
    QueriesTranslations t;
    t.Register("#1635", "Name");
    t.Register("#1011", "Subject");
    t.Register("#1647", "Short");
    RoomSchool s;
    // A custom field adds one more property to the class, which the test expects at the very end
    // of the list.
    s.a->m_pCustomFields->SetValueKeepName("Level", "3");
    // Reduces a record's properties to their ids. The cast relies on GetProperties adding nothing
    // but CProperty objects.
    const auto ids = [](const CRokObject& record) {
        CXList properties(true);
        record.GetProperties(properties);
        std::vector<int> out;
        for (CObject* p : properties) out.push_back(static_cast<const CProperty*>(p)->m_nId);
        return out;
    };
    EXPECT_EQ(ids(*s.r1), (std::vector<int>{0, 1, 2, 6, 3, 5}));
    const std::vector<int> card = ids(*s.pDouble);
    EXPECT_EQ(std::vector<int>(card.begin(), card.begin() + 10), (std::vector<int>{0, 1, 2, 6, 3, 5, 22005, 22006, 22007, 29100}));
    EXPECT_EQ(card.back(), KartaColumnClassGroup);
    // The caption joins two translated texts with a slash. A common property has a single text,
    // and an unknown id gives an empty caption.
    EXPECT_EQ(s.pDouble->GetPropertyCaption(KartaColumnSubjectShort), "Subject/Short");
    EXPECT_EQ(s.pDouble->GetPropertyCaption(1), "Name");
    EXPECT_EQ(s.pDouble->GetPropertyCaption(4242), "");
    const std::vector<int> cls = ids(*s.a);
    // Skips the six common ids at the front and the custom field at the back, leaving the five
    // that belong to classes.
    EXPECT_EQ(std::vector<int>(cls.begin() + 6, cls.end() - 1), (std::vector<int>{22005, 22006, 22007, 22009, 22008}));
    EXPECT_EQ(cls.back(), CCustomFields::GetFieldColumnId("Level"));
    CXList properties(true);
    s.rok.GetUcebnaSum()->GetProperties(properties);
    // GetAt takes a position, not a property id. In the room's list above, position 3 holds id 6
    // and position 4 holds id 3.
    EXPECT_EQ(static_cast<const CProperty*>(properties.GetAt(3))->m_nKind, PropertyKindText);
    EXPECT_EQ(static_cast<const CProperty*>(properties.GetAt(4))->m_nKind, PropertyKindPicture);
}
