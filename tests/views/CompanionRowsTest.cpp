// The grid's companion band on a generated school: its height from the year's settings,
// the supervision view's single row, the held lesson's records with pinned records first,
// a deleted pinned teacher clearing every pin, the rooms a roomless card could take, Shift.

#include <gtest/gtest.h>

#include <vector>

#include "document/CPuxDoc.h"
#include "fixtures/SchoolGenerator.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/CRecordingDC.h"
#include "platform/DialogRunner.h"
#include "records/CPohlad.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "views/CTriedyView.h"
#include "views/CVRiadok.h"

namespace {

// Runs a document and a grid view on one small generated year and checks what the view puts in the
// band above its rows. A test switches the band on through the document's commands, picks a
// lesson's card with Hold, then reads the row count, the height and m_companionRows from the view.
// The year has to be in the document before the view's first update. Changes made directly in the
// year are announced with UpdateAllViews, so they must come before that call.
struct CompanionFixture {
    CPuxDoc doc;
    CTriedyView view;

    CompanionFixture() {
        SSchoolSize size;
        size.nClasses = 3;
        size.nTeachers = 6;
        size.nRooms = 4;
        size.nLessons = 24;
        size.nStudents = 0;
        size.nSeed = 7;
        size.nPlacedPercent = 100;
        doc.AdoptRok(GenerateSchool(size, &doc));
        doc.ResetUndo();
        view.Create(nullptr, CRect(0, 0, 900, 400), 1000);
        view.OnInitialUpdate(&doc);
    }
    CRok& Rok() { return *doc.m_pRok; }
    /// Switches the band on with that many rows through the document's commands.
    void ShowRows(int nCount) {
        // 41340 is a toggle: sent without this check, it would switch off a band that is already
        // on.
        if (!Rok().m_bPreviewRows) doc.OnPreviewRowsOption(41340);
        // The count travels in the command number, so three rows are 41341 + 3 = 41344.
        doc.OnPreviewRowsOption(41341 + nCount);
    }
    /// A lesson with a teacher and a class, other than the one given.
    CHodina* Lesson(const CHodina* pNot = nullptr) {
        // The first match in list order wins. A teacher other than pNot's lets a test tell two
        // lessons apart by their teacher row. Null means no match, so callers assert on it.
        for (CHodina* p : Rok().m_lstHodiny)
            if (p != pNot && p->m_lstUcitelia.GetCount() == 1 && p->m_lstSkupiny.GetCount() == 1 &&
                (!pNot || p->m_lstUcitelia.GetAt(0) != pNot->m_lstUcitelia.GetAt(0)))
                return p;
        return nullptr;
    }
    // The lesson needs at least one card, because the first one is taken without a check.
    void Hold(CHodina* p) {
        CObList cards;
        cards.AddTail(p->m_lstKarty.GetAt(0));
        doc.SetPickedCards(cards, false);
    }
    // The index is not checked here, so a test asserts the row count first.
    CVRiadok* Row(int i) { return static_cast<CVRiadok*>(view.m_companionRows.GetAt(i)); }
};

}  // namespace

TEST(CompanionRows, BandHeightFollowsTheCountAndTheSupervisionViewGivesOneRow) {
    struct Case {
        int nCount, nHeight;
    };
    // A height is 20 per row plus 8: 3 * 20 + 8 = 68 and 13 * 20 + 8 = 268. No rows is the
    // exception and gives 0, not 8.
    for (const Case c : {Case{0, 0}, Case{1, 28}, Case{3, 68}, Case{13, 268}})
        EXPECT_EQ(CTriedyView::GetCompanionBandHeight(c.nCount, 20), c.nHeight) << c.nCount;

    CompanionFixture f;
    EXPECT_EQ(f.view.m_nCompanionHeight, 0) << "off by default";
    // Taken while the band is still off, as the base for the shift of 68 checked below.
    const int nTop = f.view.GetRowTop(0);
    f.ShowRows(3);
    EXPECT_EQ(f.view.m_nCompanionRowCount, 3);
    EXPECT_EQ(f.view.m_nCompanionHeight, 68);
    EXPECT_EQ(f.view.GetRowTop(0), nTop + 68) << "the rows start under the band";

    CPohlad* pSupervision = nullptr;
    for (CPohlad* p : f.Rok().m_lstPohlady)
        if (p->m_nType == PohladSupervision) pSupervision = p;
    ASSERT_NE(pSupervision, nullptr);
    f.doc.OnPreviewRowsOption(41340);  // the switch off: the supervision view keeps its row
    // The band option is off by now, so the single row, 20 + 8 = 28 high, can come only from the
    // kind of view.
    f.Rok().SetCurrentPohlad(pSupervision);
    f.doc.UpdateAllViews(12);
    EXPECT_EQ(f.view.m_nCompanionRowCount, 1);
    EXPECT_EQ(f.view.m_nCompanionHeight, 28);
}

TEST(CompanionRows, HeldLessonsRecordsWithPinnedFirstAndKeptWhenDropped) {
    CompanionFixture f;
    f.ShowRows(3);
    CHodina* pFirst = f.Lesson();
    ASSERT_NE(pFirst, nullptr);
    f.Hold(pFirst);
    // A view of classes: the class and the teacher, no subject row.
    ASSERT_EQ(f.view.m_companionRows.GetCount(), 2);
    EXPECT_NE(f.Row(0)->m_pTrieda, nullptr);
    EXPECT_EQ(f.Row(1)->m_pUcitel, pFirst->m_lstUcitelia.GetAt(0));

    // The teacher's title is clicked: pinned.
    const int y = GetGridHeaderHeight(f.view.m_nDisplaySize) + 20 + 10;
    // Band rows are 20 high and start right under the header, so 20 + 10 is the middle of the
    // second one, the teacher's.
    f.view.OnLButtonDown(0, CPoint(5, y));
    ASSERT_TRUE(f.view.m_pinnedTeachers.Contains(pFirst->m_lstUcitelia.GetAt(0)));
    CRecordingDC dc(CSize(900, 400));
    // Nothing drawn is compared; drawing just has to get through with a pinned row in the band.
    f.view.OnDraw(dc);

    // Dropping keeps the rows; another lesson shows the pinned teacher first.
    f.doc.ClearPickedLesson();
    EXPECT_EQ(f.view.m_companionRows.GetCount(), 2);
    CHodina* pSecond = f.Lesson(pFirst);
    ASSERT_NE(pSecond, nullptr);
    f.Hold(pSecond);
    // One pinned row plus the second lesson's class and teacher make three. Lesson(pFirst) picked
    // a different teacher, so the pinned row cannot be mistaken for the lesson's own.
    ASSERT_EQ(f.view.m_companionRows.GetCount(), 3);
    EXPECT_EQ(f.Row(0)->m_pUcitel, pFirst->m_lstUcitelia.GetAt(0));
    EXPECT_NE(f.Row(1)->m_pTrieda, nullptr);
    EXPECT_EQ(f.Row(2)->m_pUcitel, pSecond->m_lstUcitelia.GetAt(0));

    // The pinned teacher is deleted: every pin goes, and the band empties.
    f.view.m_pinnedClasses.Add(f.Row(1)->m_pTrieda);
    // With no lesson held, an empty band at the end shows that no pin feeds it any more. The class
    // pinned just above still exists, yet its pin has to go too.
    f.doc.ClearPickedLesson();
    f.Rok().DeleteUcitel(static_cast<CUcitel*>(pFirst->m_lstUcitelia.GetAt(0)));
    f.doc.UpdateAllViews(122);
    EXPECT_TRUE(f.view.m_pinnedTeachers.IsEmpty());
    EXPECT_TRUE(f.view.m_pinnedClasses.IsEmpty());
    EXPECT_TRUE(f.view.m_companionRows.IsEmpty());
}

TEST(CompanionRows, ACardWithoutItsRoomBringsTheRoomsItCouldTake) {
    CompanionFixture f;
    f.ShowRows(8);
    f.Rok().m_bPreviewRowsOption = true;
    CHodina* pHodina = nullptr;
    // The lesson needs a slot, rooms to choose from in slot 0 and a card to hold; the first one
    // that qualifies is kept.
    for (CHodina* p : f.Rok().m_lstHodiny)
        if (!pHodina && p->GetSlotCount() > 0 && !p->m_aResolvedUcebne[0].IsEmpty() && p->m_lstKarty.GetCount() > 0)
            pHodina = p;
    ASSERT_NE(pHodina, nullptr);
    auto* pKarta = static_cast<CKarta*>(pHodina->m_lstKarty.GetAt(0));
    pKarta->ReleaseUcebna(0);
    ASSERT_EQ(pKarta->GetUcebnaInSlot(0), nullptr);
    f.Hold(pHodina);
    std::vector<CObject*> rooms;
    for (CObject* p : f.view.m_companionRows)
        if (static_cast<CVRiadok*>(p)->m_pUcebna) rooms.push_back(static_cast<CVRiadok*>(p)->m_pUcebna);
    // Without this check the loop below would pass on an empty list.
    ASSERT_FALSE(rooms.empty());
    for (CObject* p : rooms) EXPECT_TRUE(pHodina->m_aResolvedUcebne[0].Contains(p));
    // Without the room option no room rows come.
    f.Rok().m_bPreviewRowsOption = false;
    // Dropping the lesson and holding it again makes the view build its rows under the changed
    // option.
    f.doc.ClearPickedLesson();
    f.Hold(pHodina);
    for (CObject* p : f.view.m_companionRows) EXPECT_EQ(static_cast<CVRiadok*>(p)->m_pUcebna, nullptr);
}

TEST(CompanionRows, ShiftFollowsTheLessonUnderTheMouse) {
    CompanionFixture f;
    f.ShowRows(3);
    CHodina* pHeld = f.Lesson();
    ASSERT_NE(pHeld, nullptr);
    CHodina* pHover = f.Lesson(pHeld);
    ASSERT_NE(pHover, nullptr);
    f.Hold(pHeld);
    // Highlights the other lesson without moving the mouse: its card goes into the document's
    // highlight, and the update tells the view.
    CMHodina hover;
    hover.m_pRok = &f.Rok();
    hover.AddKarta(static_cast<CKarta*>(pHover->m_lstKarty.GetAt(0)));
    f.doc.m_HighlightedHodina.Assign(hover);
    f.doc.UpdateAllViews(121);
    ASSERT_GE(f.view.m_companionRows.GetCount(), 2);
    EXPECT_EQ(f.Row(1)->m_pUcitel, pHeld->m_lstUcitelia.GetAt(0)) << "without Shift: the held lesson";
    // The held state and the key message must agree, so Shift is set in both; 0x10 is its virtual
    // key code.
    SetHeldModifiers(MK_SHIFT);
    f.view.OnKeyDown(0x10, 1, MK_SHIFT);
    EXPECT_TRUE(f.view.m_bFollowHighlight);
    ASSERT_GE(f.view.m_companionRows.GetCount(), 2);
    EXPECT_EQ(f.Row(1)->m_pUcitel, pHover->m_lstUcitelia.GetAt(0));
    SetHeldModifiers(0);
    // No key-up is sent: a mouse move with Shift no longer held is enough to end the following.
    f.view.OnMouseMove(0, CPoint(1, 1));
    EXPECT_FALSE(f.view.m_bFollowHighlight);
}

TEST(CompanionRows, PointsInTheBandFindTheCompanionRowsAndTheRowsBelowAreUnmoved) {
    CompanionFixture f;
    f.ShowRows(3);
    CHodina* pLesson = f.Lesson();
    ASSERT_NE(pLesson, nullptr);
    f.Hold(pLesson);
    ASSERT_EQ(f.view.m_companionRows.GetCount(), 2);
    const int H = f.view.GetHeaderHeight();
    double dFraction = -1;
    // The first row covers offsets 0 to 19, so 25 lies 5 into the second: 5 / 20 = 0.25.
    EXPECT_EQ(f.view.RowFromPoint(H + 25, &dFraction, true), f.Row(1));
    EXPECT_DOUBLE_EQ(dFraction, 0.25);
    EXPECT_EQ(f.view.RowFromPoint(H + 5, nullptr, true), f.Row(0));
    EXPECT_EQ(f.view.RowFromPoint(H + 45, nullptr, true), nullptr) << "the band's third row is empty";
    EXPECT_EQ(f.view.RowFromPoint(H + 5, nullptr, false), nullptr) << "without companions the band holds no row";
    // Just past the band's end, 68 + 1 under the header, where both values of the flag must find
    // the same grid row.
    const int nBelow = H + f.view.m_nCompanionHeight + 1;
    EXPECT_EQ(f.view.RowFromPoint(nBelow, nullptr, true), f.view.m_rows.GetAt(0));
    EXPECT_EQ(f.view.RowFromPoint(nBelow, nullptr, false), f.view.m_rows.GetAt(0));
}
