// The document's placement state: held and highlighted lessons and their hints, the
// error pane and its splitter rows, the pick cursor's shape, colliding cards, the
// automatic filling of a card's rooms and the tutorial's teacher filter.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "document/CPuxDoc.h"
#include "document/Placement.h"
#include "document/PlacementView.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CMHodina.h"
#include "model/CRok.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"

namespace {

// Stands in for the program's views and keeps each hint in order of arrival, so a test can check
// either how often a hint came or the exact sequence. Blinks are counted apart from the hints, and
// repaint requests are dropped.
struct CHintView : IPuxDocView, ITriedyView {
    std::vector<int> hints;
    int nBlinks = 0;
    void OnUpdate(CPuxDoc*, int nHint, CObject*) override { hints.push_back(nHint); }
    void RepaintKarta(CKarta*) override {}
    void RepaintObjectRows(CObject*) override {}
    void StartBlink() override { ++nBlinks; }
    int Count(int nHint) const { return static_cast<int>(std::count(hints.begin(), hints.end(), nHint)); }
};

// Row 0 is the part above and row 1 the error pane. New sizes go to set and leave current alone,
// so a test decides itself what the document measures next. The -1 in set shows a row that was
// never sized.
struct CFakeSplitter : IErrorPaneSplitter {
    int current[2] = {400, 100};
    int minimum[2] = {50, 20};
    int set[2] = {-1, -1};
    int nLayouts = 0;
    void GetRowInfo(int nRow, int& nCurrent, int& nMinimum) const override {
        nCurrent = current[nRow];
        nMinimum = minimum[nRow];
    }
    void SetRowInfo(int nRow, int nIdeal, int nMinimum) override {
        set[nRow] = nIdeal;
        // The document may change a row's size but has to hand its minimum back as it read it.
        EXPECT_EQ(nMinimum, minimum[nRow]);
    }
    void RecalcLayout() override { ++nLayouts; }
};

/// A document whose year has two classes (1A: entire class and two halves of division 1;
/// 2B: entire class), teachers T1 and T2, rooms R1 and R2, and lessons with one card each.
class PlacementYear : public ::testing::Test {
protected:
    // Builds the records in dependency order: classes first, since each group needs its class.
    // Whole-class groups are in division 0 and the two halves share division 1, which the
    // collision test relies on.
    void SetUp() override {
        m_doc.AddView(&m_view);
        CRok& rok = *m_doc.m_pRok;
        c1 = AddTrieda(1, "1A");
        c2 = AddTrieda(2, "2B");
        whole1 = AddSkupina(c1, "whole", 0, true);
        half1a = AddSkupina(c1, "boys", 1, false);
        half1b = AddSkupina(c1, "girls", 1, false);
        whole2 = AddSkupina(c2, "whole", 0, true);
        t1 = AddUcitel(1, "T1");
        t2 = AddUcitel(2, "T2");
        r1 = AddRoom(1, "R1");
        r2 = AddRoom(2, "R2");
        (void)rok;
    }
    // The view is declared after the document and is therefore destroyed before it; detaching it
    // here keeps the document from holding a dead pointer.
    void TearDown() override { m_doc.RemoveView(&m_view); }

    CTrieda* AddTrieda(int nId, const char* name) {
        auto* p = new CTrieda;
        p->m_nRecordId = nId;
        p->m_strName = p->m_strShortName = name;
        p->AttachOwner(m_doc.m_pRok);
        m_doc.m_pRok->m_lstTriedy.Add(p);
        return p;
    }
    // Every group gets 30 students, the halves too; FreeRoomsFillEmptySlots weighs this number
    // against room capacity.
    CSkupina* AddSkupina(CTrieda* pTrieda, const char* name, int nDelenie, bool bEntire) {
        auto* p = new CSkupina;
        p->m_strNazov = name;
        p->m_nDelenie = nDelenie;
        p->m_bEntireClass = bEntire ? 1 : 0;
        p->m_pTrieda = pTrieda;
        p->m_nZiakCount = 30;
        pTrieda->m_lstSkupiny.AddTail(p);
        m_doc.m_pRok->AddSkupina(p);
        return p;
    }
    CUcitel* AddUcitel(int nId, const char* name) {
        auto* p = new CUcitel;
        p->m_nRecordId = nId;
        p->m_strName = p->m_strShortName = name;
        m_doc.m_pRok->AddUcitel(p);
        return p;
    }
    CUcebna* AddRoom(int nId, const char* name) {
        auto* p = new CUcebna;
        p->m_nRecordId = nId;
        p->m_strName = p->m_strShortName = name;
        m_doc.m_pRok->AddUcebna(p);
        return p;
    }
    /// A lesson with one card, placed on day 0 at the period unless it is -1.
    CKarta* AddCard(CUcitel* pUcitel, CSkupina* pSkupina, int nPeriod, int nLength = 0,
                    std::vector<CUcebna*> rooms = {}) {
        CRok& rok = *m_doc.m_pRok;
        auto* h = new CHodina;
        h->AttachToRok(&rok);
        h->m_lstUcitelia.AddTail(pUcitel);
        h->m_lstSkupiny.AddTail(pSkupina);
        h->m_nLength = nLength;
        h->m_nCount = 1;
        // All given rooms become alternatives of the single slot 0, in the order passed, and that
        // order later decides which one is tried first. They are only candidates: a card occupies
        // a room after AssignUcebna. Without rooms the lesson has no slot at all.
        h->m_nSlotCount = rooms.empty() ? 0 : 1;
        for (CUcebna* r : rooms) h->GetSlotList(0).AddTail(r);
        rok.AddHodina(h);
        // Runs after the slot list is filled and before the card is created, so that the card
        // starts from a complete lesson.
        h->RebuildSlotUcebna();
        rok.CreateMissingKarta(h);
        auto* k = static_cast<CKarta*>(h->m_lstKarty.GetAt(0));
        if (nPeriod >= 0) {
            // The 1 is the day mask of day 0. Placing does not refuse a position that is already
            // taken, which lets the tests stack colliding cards on one period.
            EXPECT_TRUE(PlaceKarta(k, 1, nPeriod, h->m_nTerms, -1));
        }
        return k;
    }

    CPuxDoc m_doc;
    CHintView m_view;
    CTrieda *c1 = nullptr, *c2 = nullptr;
    CSkupina *whole1 = nullptr, *half1a = nullptr, *half1b = nullptr, *whole2 = nullptr;
    CUcitel *t1 = nullptr, *t2 = nullptr;
    CUcebna *r1 = nullptr, *r2 = nullptr;
};

TEST_F(PlacementYear, HeldAndHighlightedLessonsSendTheirHints) {
    CKarta* k = AddCard(t1, whole1, 1);
    CMHodina held;
    held.AddHodina(k->m_pHodina);
    // Set beforehand so that the check below proves that holding a lesson clears it.
    m_doc.m_bPickedByProblem = 1;
    m_doc.SetPickedLesson(held);
    // Holding the same lesson again changes nothing and sends no second hint.
    m_doc.SetPickedLesson(held);
    EXPECT_EQ(m_view.Count(HintPickedChanged), 1);
    EXPECT_EQ(m_doc.m_bPickedByProblem, 0);
    EXPECT_EQ(m_doc.m_PickedHodina.m_pRok, m_doc.m_pRok);
    EXPECT_EQ(m_doc.m_PickedHodina.GetSingleHodina(), k->m_pHodina);

    // Holding cards always tells the views, and blinks only when asked.
    CObList cards;
    cards.AddTail(k);
    // The same card is added twice on purpose; the held set keeps it once, as the count of 1 below
    // shows.
    cards.AddTail(k);
    m_doc.SetPickedCards(cards, false);
    m_doc.SetPickedCards(cards, true);
    // One hint from SetPickedLesson and one from each SetPickedCards call: 1 + 2 = 3. Unlike
    // lessons, cards are not compared with what is already held.
    EXPECT_EQ(m_view.Count(HintPickedChanged), 3);
    EXPECT_EQ(m_view.nBlinks, 1);
    EXPECT_EQ(m_doc.m_PickedHodina.m_nFocus, 13);
    EXPECT_EQ(m_doc.m_PickedHodina.m_lstKarta.GetCount(), 1);

    m_view.hints.clear();
    m_doc.SetHighlightedLesson(held);
    // A repeated highlight is silent, as with held lessons; the second highlight hint counted
    // below comes from ShowObject dropping it.
    m_doc.SetHighlightedLesson(held);
    EXPECT_EQ(m_view.Count(HintHighlightChanged), 1);
    m_doc.ShowObject(nullptr, false);  // drops the held set and the highlight
    EXPECT_TRUE(m_doc.m_PickedHodina.IsEmpty());
    EXPECT_TRUE(m_doc.m_HighlightedHodina.IsEmpty());
    EXPECT_EQ(m_view.Count(HintHighlightChanged), 2);
}

TEST_F(PlacementYear, PickObjectLessonsTakesLessonsWithCardsThroughTheFilter) {
    CKarta* a = AddCard(t1, whole1, 1);
    CKarta* b = AddCard(t1, whole2, 2);
    m_doc.PickObjectLessons(t1);
    EXPECT_EQ(m_doc.m_PickedHodina.m_lstHodina.GetCount(), 2);
    // The teacher has a lesson with each class, so the plain call holds both. Given card b, only
    // the lesson of that card passes.
    m_doc.PickObjectLessonsForCard(t1, b);
    ASSERT_EQ(m_doc.m_PickedHodina.m_lstHodina.GetCount(), 1);
    EXPECT_EQ(m_doc.m_PickedHodina.m_lstHodina.GetAt(0), b->m_pHodina);
    (void)a;
}

TEST_F(PlacementYear, ErrorPaneTogglesAndSizesItsRow) {
    CFakeSplitter splitter;
    // The document keeps using this local object until it is unregistered, so the test resets the
    // pointer to null before the object goes out of scope.
    SetErrorPaneSplitter(&splitter);
    CKarta* k = AddCard(t1, whole1, 1);
    CObList one;
    one.AddTail(k);

    // The comparison (mode 2) keeps the held lesson; the first opening doubles row 1.
    m_doc.SetPickedCards(one, false);
    m_doc.ShowErrorPane(2, 0);
    EXPECT_FALSE(m_doc.m_PickedHodina.IsEmpty());
    EXPECT_EQ(m_doc.m_bErrorPaneOpen, 1);
    EXPECT_EQ(m_doc.m_nErrorPaneMode, 2);
    EXPECT_EQ(m_view.Count(HintErrorPaneOpened), 1);
    // The two heights differ: the open height is what row 1 measured (100), the pane height is the
    // doubled wish (200). Row 0 gets the rest, 400 + 100 - 200 = 300.
    EXPECT_EQ(m_doc.m_nErrorPaneOpenHeight, 100);
    EXPECT_EQ(m_doc.m_nErrorPaneHeight, 200);
    EXPECT_EQ(splitter.set[0], 300);
    EXPECT_EQ(splitter.set[1], 200);
    EXPECT_EQ(splitter.nLayouts, 1);

    // An open pane closes even though the mode asked for is another one, and closing sends no
    // opened hint, so the count stays 1.
    m_doc.ShowErrorPane(1, 0);  // open: the command closes it
    EXPECT_EQ(m_doc.m_bErrorPaneOpen, 0);
    EXPECT_EQ(m_view.Count(HintErrorPaneOpened), 1);

    // Any other mode drops the held lesson; a small frame gives the pane 90 % of both rows.
    m_doc.m_nErrorPaneHeight = 200;
    // The rows now total 150, less than the wished height of 200. The pane is cut to 90 %, 135,
    // and row 0 keeps 15, which is below its minimum of 50.
    splitter.current[0] = 100;
    splitter.current[1] = 50;
    m_doc.ShowErrorPane(0, 1);
    EXPECT_TRUE(m_doc.m_PickedHodina.IsEmpty());
    EXPECT_EQ(m_doc.m_bErrorPaneOption, 1);
    EXPECT_EQ(splitter.set[0], 15);
    EXPECT_EQ(splitter.set[1], 135);
    SetErrorPaneSplitter(nullptr);

    // Headless, the pane's state still follows.
    m_doc.ShowErrorPane(3, 0);
    // The pane was left open by the call before, so the first headless call closes it and the
    // second opens it again in mode 3.
    EXPECT_EQ(m_doc.m_bErrorPaneOpen, 0);
    m_doc.ShowErrorPane(3, 0);
    EXPECT_EQ(m_doc.m_bErrorPaneOpen, 1);
    EXPECT_EQ(m_doc.m_nErrorPaneMode, 3);
}

TEST(ErrorPaneRows, UnknownRowHeightLeavesTheSplitterAlone) {
    // The 7s are markers: a false answer must leave the row sizes as the caller had them. The
    // remembered height is still written, from -1 to 0.
    int nRemembered = -1, nRow0 = 7, nRow1 = 7;
    EXPECT_FALSE(ComputeErrorPaneRows(nRemembered, 300, 0, nRow0, nRow1));
    EXPECT_EQ(nRemembered, 0);
    EXPECT_EQ(nRow0, 7);
}

TEST_F(PlacementYear, PickCursorShape) {
    CKarta* single = AddCard(t1, whole1, 1, 0);
    CKarta* twoPeriods = AddCard(t2, whole2, 1, 1);
    CMHodina a, b;
    a.AddKarta(single);
    b.AddHodina(twoPeriods->m_pHodina);

    // The size is held to one pixel less than the cursor: 32 wanted in a cursor of 32 gives 31.
    // The hot spot is the middle, rounded down, 31 / 2 = 15.
    SPickCursorLayout s = ComputePickCursorLayout(a, false, 32, 32, 32, 32);
    EXPECT_EQ(s.nWidth, 31);
    EXPECT_EQ(s.nHeight, 31);
    EXPECT_EQ(s.nHotX, 15);
    EXPECT_EQ(s.nHotY, 15);
    EXPECT_FALSE(s.bPlus);
    EXPECT_EQ(s.frameRgb[0], 127);

    // A size that fits is taken as it is, 21 by 9, with the hot spot at 21 / 2 = 10 and 9 / 2 = 4.
    // The second argument asks for the plus sign.
    s = ComputePickCursorLayout(b, true, 32, 32, 21, 9);
    EXPECT_EQ(s.nWidth, 21);
    EXPECT_EQ(s.nHeight, 9);
    EXPECT_EQ(s.nHotX, 10);
    EXPECT_EQ(s.nHotY, 4);
    EXPECT_EQ((std::vector<int>{s.frameRgb[0], s.frameRgb[1], s.frameRgb[2]}), (std::vector<int>{255, 255, 0}));
    ASSERT_TRUE(s.bPlus);
    // Reads the lines as eight numbers in a row, two end points per line: a horizontal stroke from
    // (15, 3) to (20, 3) and a vertical one from (18, 2) to (18, 5). The stroke ends at x = 20,
    // the last column of the 21-wide frame.
    EXPECT_EQ((std::vector<int>(&s.plusLines[0][0], &s.plusLines[0][0] + 8)),
              (std::vector<int>{15, 3, 20, 3, 18, 2, 18, 5}));
}

// Each of the three colliding cards shares exactly one thing with x, so a broken check for
// teachers, groups or rooms cannot hide behind another. The remaining cards differ in period or
// are not placed.
TEST_F(PlacementYear, CollidingCardsThroughTeachersGroupsAndRooms) {
    CKarta* x = AddCard(t1, whole1, 2, 0, {r1});
    // Listing r1 as a candidate does not occupy it; without the assignment here and on sameRoom
    // the two cards would not meet in a room.
    x->AssignUcebna(r1, 0);
    CKarta* sameTeacher = AddCard(t1, whole2, 2);
    CKarta* halfOfClass = AddCard(t2, half1a, 2);
    CKarta* sameRoom = AddCard(t2, whole2, 2, 0, {r1});
    sameRoom->AssignUcebna(r1, 0);
    AddCard(t2, whole2, 3);                 // another period
    AddCard(t1, whole1, -1);                // not placed
    CKarta* otherHalf = AddCard(t2, half1b, 5);
    CKarta* firstHalf = AddCard(t1, half1a, 5);

    CObList out;
    out.AddTail(x);  // emptied first
    EXPECT_EQ(m_doc.GetCollidingCards(x, out), 3);
    EXPECT_FALSE(out.Contains(x));
    for (CKarta* k : {sameTeacher, halfOfClass, sameRoom}) EXPECT_TRUE(out.Contains(k));

    // Halves of one division can meet at once; a half and its entire class cannot.
    EXPECT_TRUE(CanKartaShareSlot(*otherHalf, *firstHalf));
    // These two stand on the same period with different teachers and no rooms, so only their
    // groups could collide, and halves of one division do not.
    EXPECT_EQ(m_doc.GetCollidingCards(otherHalf, out), 0);
    EXPECT_FALSE(CanKartaShareSlot(*halfOfClass, *x));
    // A card cannot share a slot with itself, yet it is left out of its own list of collisions
    // above.
    EXPECT_FALSE(CanKartaShareSlot(*x, *x));
}

TEST_F(PlacementYear, FreeRoomsFillEmptySlots) {
    CUcebna* small = AddRoom(3, "small");
    small->m_nCapacity = 10;  // the lesson has 30 students
    CUcebna* shared = AddRoom(4, "shared");
    shared->m_nMaxCardsPerPosition = 2;
    CUcebna* blocked = r2;
    ASSERT_NE(blocked->m_pVolno, nullptr);
    // Closes the room at day 0, period 2, where all placed cards of this test stand.
    blocked->m_pVolno->AccessCellsAt(-1, -1, 0, 2, nullptr, CVolno::OpSet(0));

    CKarta* there = AddCard(t2, whole2, 2, 0, {shared, r1});
    // Uses up the first of the shared room's two places, so the next card tests whether the second
    // is still offered.
    there->AssignUcebna(shared, 0);
    CKarta* k = AddCard(t1, whole1, 2, 0, {blocked, small, shared, r1});
    // Pass 1: the blocked room and the small room are passed over; the shared room takes a second card.
    EXPECT_TRUE(AssignFreeRoomsToKarta(k));
    // The order of candidates decides, not emptiness: the half-taken shared room is chosen
    // although r1, later in the list, is completely free.
    EXPECT_EQ(k->GetUcebnaInSlot(0), shared);
    EXPECT_TRUE(shared->m_lstKarty.Contains(k));
    EXPECT_TRUE(AssignFreeRoomsToKarta(k));  // a filled slot stays as it is
    EXPECT_EQ(k->GetUcebnaInSlot(0), shared);

    // Pass 2: with only rooms that are too small or occupied, the first free room that is not blocked.
    CKarta* m = AddCard(t1, whole2, 2, 0, {blocked, small});
    EXPECT_TRUE(AssignFreeRoomsToKarta(m));
    // No candidate passes the first time, because one is blocked and the other has 10 places for
    // 30 students. The second pass drops only the size condition, so the small room is taken and
    // the blocked one is still refused.
    EXPECT_EQ(m->GetUcebnaInSlot(0), small);

    // Nothing free: the slot stays empty and the answer is false.
    CKarta* n = AddCard(t2, half1a, 2, 0, {blocked});
    EXPECT_FALSE(AssignFreeRoomsToKarta(n));
    EXPECT_EQ(n->GetUcebnaInSlot(0), nullptr);
    CKarta* unplaced = AddCard(t2, half1a, -1, 0, {r1});
    // A card without a position needs no room yet, which counts as success and not as a failure to
    // find one.
    EXPECT_TRUE(AssignFreeRoomsToKarta(unplaced));
}

TEST_F(PlacementYear, TutorialTeacherFilter) {
    m_doc.m_Selector.m_nMode = 4;
    m_doc.m_Selector.m_Lists[3].AddTail(c1);
    // The value is a zero-based position in the teacher list, not a record id: 1 selects T2, whose
    // id is 2.
    m_doc.m_nTutorialTeacher = 1;
    m_doc.OnTutorialTeacherFilter();
    EXPECT_EQ(m_doc.m_Selector.m_nMode, 2);
    // Mode 2 goes with list index 1, just as mode 4 was set up with index 3: a mode uses the list
    // one below its number.
    ASSERT_EQ(m_doc.m_Selector.m_Lists[1].GetCount(), 1);
    EXPECT_EQ(m_doc.m_Selector.m_Lists[1].GetAt(0), t2);
    EXPECT_EQ(m_view.hints, (std::vector<int>{15, 26}));

    m_view.hints.clear();
    m_doc.m_nTutorialTeacher = 7;  // no such teacher
    // A position beyond the teacher list is ignored entirely: no hints go out and the earlier
    // filter on T2 stays in force.
    m_doc.OnTutorialTeacherFilter();
    EXPECT_TRUE(m_view.hints.empty());
    EXPECT_EQ(m_doc.m_Selector.m_nMode, 2);

    m_doc.m_nTutorialTeacher = -1;
    // -1 removes the filter: mode 0 and every list empty, including the class put into list 3 at
    // the start. The views get the same two hints in the same order as when a filter is set.
    m_doc.OnTutorialTeacherFilter();
    EXPECT_EQ(m_doc.m_Selector.m_nMode, 0);
    for (const CObList& list : m_doc.m_Selector.m_Lists) EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(m_view.hints, (std::vector<int>{15, 26}));
}

}  // namespace
