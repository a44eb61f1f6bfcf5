// The card pane on generated schools: the entries of cards that wait to be placed, their
// order and stacking, picking an entry and placing it in the grid, the scroll arrows.

#include <gtest/gtest.h>

#include <algorithm>

#include "document/CPuxDoc.h"
#include "fixtures/SchoolGenerator.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/CRecordingDC.h"
#include "records/CPohlad.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"
#include "views/CPuxView.h"
#include "views/CTriedyView.h"
#include "views/CVPolicko.h"
#include "views/CVRiadok.h"

namespace {

struct CardPaneFixture {
    CPuxDoc doc;
    CTriedyView grid;
    std::unique_ptr<CPuxView> pane;

    CardPaneFixture() {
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
        doc.SetModifiedFlag(false);
        grid.Create(nullptr, CRect(0, 0, 900, 400), 1000);
        grid.OnInitialUpdate(&doc);
        pane = std::make_unique<CPuxView>(doc);
        pane->Create(nullptr, CRect(0, 0, 1000, 120), 0xE910);
        pane->OnSize(1000, 120);
    }
    CRok& Rok() { return *doc.m_pRok; }
    /// A lesson of single periods with at least that many cards, all placed and unlocked.
    CHodina* LessonWithCards(int nCards) {
        for (CHodina* p : Rok().m_lstHodiny)
            if (p->m_nLength == 0 && p->m_lstKarty.GetCount() >= nCards && p->m_lstSkupiny.GetCount() > 0) return p;
        return nullptr;
    }
    CPuxViewMHodina* Item(int i) { return static_cast<CPuxViewMHodina*>(pane->GetItems().GetAt(i)); }
    CPoint Middle(const CRect& r) { return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
};

}  // namespace

TEST(CardPaneEntries, SortKeyBySubjectClassAndSeminarGroup) {
    CardPaneFixture f;
    CRok& rok = f.Rok();
    ASSERT_GE(rok.m_lstPredmety.GetCount(), 3);
    ASSERT_GE(rok.m_lstTriedy.GetCount(), 3);
    CHodina hodina;
    hodina.m_pRok = &rok;
    hodina.m_pPredmet = rok.m_lstPredmety.GetAt(2);
    EXPECT_EQ(CPuxView::LessonSortKey(rok, hodina), 200000) << "no class counts position 0";
    CTrieda* pTrieda = rok.m_lstTriedy.GetAt(1);
    ASSERT_GT(pTrieda->m_lstSkupiny.GetCount(), 0);
    hodina.m_lstSkupiny.AddTail(pTrieda->m_lstSkupiny.GetAt(0));
    EXPECT_EQ(CPuxView::LessonSortKey(rok, hodina), 201000);
    // Offered to seminar classes: the first of them, and the seminar group after the multiplication.
    hodina.m_lstSeminarTriedy.AddTail(rok.m_lstTriedy.GetAt(2));
    hodina.m_nSeminarGroup = 4;
    EXPECT_EQ(CPuxView::LessonSortKey(rok, hodina), 202004);
    hodina.m_lstSkupiny.RemoveAll();
    hodina.m_lstSeminarTriedy.RemoveAll();
}

TEST(CardPaneEntries, EqualCardsStackAsOneEntryWithShadows) {
    struct Case {
        int nCount, nShadows;
    };
    for (const Case c : {Case{1, 0}, Case{2, 1}, Case{4, 3}, Case{6, 5}, Case{7, 5}, Case{12, 5}})
        EXPECT_EQ(CPuxView::ShadowLayers(c.nCount), c.nShadows) << c.nCount;

    CardPaneFixture f;
    f.pane->RebuildItems();
    EXPECT_EQ(f.pane->GetItems().GetCount(), 0) << "everything placed: nothing waits";
    CHodina* pHodina = f.LessonWithCards(4);
    ASSERT_NE(pHodina, nullptr);
    for (int i = 0; i < 4; ++i) UnplaceKarta(static_cast<CKarta*>(pHodina->m_lstKarty.GetAt(i)));
    f.pane->RebuildItems();
    ASSERT_EQ(f.pane->GetItems().GetCount(), 1);
    EXPECT_EQ(f.Item(0)->m_nKind, 0);
    EXPECT_EQ(f.Item(0)->m_nCount, 4);
    EXPECT_FALSE(f.Item(0)->m_bDisabled) << "a class row of the grid takes the lesson";

    // Drawn: the card and three grey shadow outlines (two lines each) at 2, 4 and 6 pixels.
    CRecordingDC dc(CSize(1000, 120));
    f.pane->OnPaint(dc);
    const CRect rect = f.Item(0)->m_rect;
    ASSERT_FALSE(rect.IsRectEmpty());
    EXPECT_GE(rect.left, CPuxView::kPanelLeft + CPuxView::kPanelMargin);
    int nShadowLines = 0;
    for (const DrawEntry* e : dc.GetEntries(DrawKind::Line))
        if (e->colour == RGB(127, 127, 127) && e->from.y > rect.bottom - 1) ++nShadowLines;
    EXPECT_EQ(nShadowLines, 3 * 2);
}

TEST(CardPaneEntries, TheLessonGridListsThePlacedCardsTooGreyAndAfterTheCardsToPlace) {
    CardPaneFixture f;
    CHodina* pHodina = f.LessonWithCards(2);
    ASSERT_NE(pHodina, nullptr);
    auto* pKarta = static_cast<CKarta*>(pHodina->m_lstKarty.GetAt(0));
    UnplaceKarta(pKarta);
    int nCards = 0;
    for (CHodina* p : f.Rok().m_lstHodiny) nCards += p->m_lstKarty.GetCount();
    const auto listed = [&]() {
        int n = 0;
        for (int i = 0; i < f.pane->GetItems().GetCount(); ++i)
            if (f.Item(i)->m_nKind == 0) n += f.Item(i)->m_nCount;
        return n;
    };
    f.pane->RebuildItems();
    EXPECT_EQ(listed(), 1) << "a view of classes lists only the card to place";

    f.doc.SetActivePohladByType(PohladLessonGrid);
    f.doc.UpdateAllViews(12);
    ASSERT_TRUE(f.grid.m_bSubjectColumns);
    f.pane->RebuildItems();
    EXPECT_EQ(listed(), nCards) << "the lesson grid lists every card of the selection";
    ASSERT_GT(f.pane->GetItems().GetCount(), 1);
    EXPECT_TRUE(f.Item(0)->m_lstKarta.Contains(pKarta)) << "the card to place comes first";
    EXPECT_FALSE(f.Item(0)->m_bDisabled);
    for (int i = 1; i < f.pane->GetItems().GetCount(); ++i)
        EXPECT_TRUE(f.Item(i)->m_bDisabled) << "placed cards are grey: entry " << i;
    // The entries read as cards of the main view do (their subjects), not as the lesson grid's
    // cells (periods a week, which a card to place does not have: every entry read "0").
    {
        CRecordingDC dc(CSize(1000, 120));
        f.pane->OnPaint(dc);
        const CRect first = f.Item(0)->m_rect;
        ASSERT_FALSE(first.IsRectEmpty());
        std::vector<std::string> inFirst;
        for (const DrawKind kind : {DrawKind::DrawText, DrawKind::TextOut})
            for (const DrawEntry* e : dc.GetEntries(kind))
                if (first.PtInRect(e->rect.CenterPoint()) && !e->text.empty()) inFirst.push_back(e->text);
        EXPECT_NE(std::find(inFirst.begin(), inFirst.end(), pHodina->m_pPredmet->GetShortName()), inFirst.end())
            << ::testing::PrintToString(inFirst);
        EXPECT_EQ(std::find(inFirst.begin(), inFirst.end(), "0"), inFirst.end());
    }

    f.doc.SetActivePohladByType(PohladClasses);
    f.doc.UpdateAllViews(12);
    f.pane->RebuildItems();
    EXPECT_EQ(listed(), 1);
}

TEST(CardPaneInformationBox, AGeneralRefreshKeepsItsCardWhileTheYearHasItsRecords) {
    CardPaneFixture f;
    CHodina* pHodina = f.LessonWithCards(1);
    ASSERT_NE(pHodina, nullptr);
    ASSERT_NE(pHodina->m_pPredmet, nullptr);
    auto* pKarta = static_cast<CKarta*>(pHodina->m_lstKarty.GetAt(0));
    const auto infoTexts = [&] {
        CRecordingDC dc(CSize(1000, 120));
        f.pane->OnPaint(dc);
        std::string texts;
        for (const DrawKind kind : {DrawKind::DrawText, DrawKind::TextOut})
            for (const DrawEntry* e : dc.GetEntries(kind))
                if (f.pane->GetInfoRect().PtInRect(e->rect.CenterPoint())) texts += e->text + "|";
        return texts;
    };
    EXPECT_EQ(infoTexts(), "") << "nothing highlighted";
    CMHodina hover;
    hover.m_pRok = &f.Rok();
    hover.AddKarta(pKarta);
    f.doc.SetHighlightedLesson(hover);
    const std::string shown = infoTexts();
    ASSERT_NE(shown.find(pHodina->m_pPredmet->GetShortName()), std::string::npos) << shown;
    // The refresh of a look or text size change (hint 0), and the structure hints 110 and 122,
    // keep it while its card, lesson, subject, classes, teachers and rooms are the year's.
    for (const int nHint : {0, 110, 122}) {
        f.doc.UpdateAllViews(nHint);
        EXPECT_EQ(infoTexts(), shown) << nHint;
    }
    // A card the year no longer holds is forgotten (its memory may be gone).
    ASSERT_TRUE(f.Rok().m_lstKarty.Remove(pKarta));
    f.doc.UpdateAllViews(0);
    EXPECT_EQ(infoTexts(), "");
    f.Rok().m_lstKarty.Add(pKarta);
    // So is a teacher that left the year, which the box lists through the card's lesson.
    f.doc.SetHighlightedLesson(CMHodina());
    f.doc.SetHighlightedLesson(hover);
    ASSERT_EQ(infoTexts(), shown);
    ASSERT_GT(f.Rok().m_lstUcitelia.GetCount(), 0);
    CUcitel* pUcitel = nullptr;
    for (CUcitel* p : f.Rok().m_lstUcitelia)
        if (!pUcitel && pHodina->m_lstUcitelia.Contains(p)) pUcitel = p;
    ASSERT_NE(pUcitel, nullptr);
    ASSERT_TRUE(f.Rok().m_lstUcitelia.Remove(pUcitel));
    f.doc.UpdateAllViews(0);
    EXPECT_EQ(infoTexts(), "");
    f.Rok().m_lstUcitelia.Add(pUcitel);
}

TEST(CardPaneInteraction, AnEntryIsPickedAndPlacedInTheGrid) {
    CardPaneFixture f;
    CHodina* pHodina = f.LessonWithCards(1);
    ASSERT_NE(pHodina, nullptr);
    auto* pKarta = static_cast<CKarta*>(pHodina->m_lstKarty.GetAt(0));
    const int nDay = pKarta->GetDenIndex();
    const int nPeriod = pKarta->m_nPeriod;
    UnplaceKarta(pKarta);
    f.doc.SaveUndoAndSetModified();
    f.pane->RebuildItems();
    f.pane->LayoutItems(nullptr, nullptr);
    ASSERT_EQ(f.pane->GetItems().GetCount(), 1);
    const CPoint at = f.Middle(f.Item(0)->m_rect);

    f.pane->OnLButtonDown(0, at);
    EXPECT_TRUE(f.doc.m_PickedHodina.m_lstKarta.Contains(pKarta));
    // Holding cards, a click into the pane only drops them; a second click picks again.
    f.pane->OnLButtonDown(0, at);
    EXPECT_TRUE(f.doc.m_PickedHodina.IsEmpty());
    EXPECT_FALSE(pKarta->IsPlaced());
    f.pane->OnLButtonDown(0, at);
    ASSERT_FALSE(f.doc.m_PickedHodina.IsEmpty());
    f.pane->OnRButtonDown(0, at);
    EXPECT_TRUE(f.doc.m_PickedHodina.IsEmpty()) << "a right click drops";
    f.pane->OnLButtonDown(0, at);

    // The class's row in the grid takes it back at its old slot.
    int nRow = -1;
    for (int r = 0; r < f.grid.m_rows.GetCount() && nRow < 0; ++r)
        if (static_cast<CVRiadok*>(f.grid.m_rows.GetAt(r))->GetObject() ==
            static_cast<CSkupina*>(pHodina->m_lstSkupiny.GetAt(0))->m_pTrieda)
            nRow = r;
    ASSERT_GE(nRow, 0);
    CVPolicko* pCell = nullptr;
    for (int i = 0; i < f.grid.m_design.GetCount() && !pCell; ++i)
        if (f.grid.m_design.GetCell(i)->m_nDay == nDay && f.grid.m_design.GetCell(i)->m_nPeriod == nPeriod)
            pCell = f.grid.m_design.GetCell(i);
    ASSERT_NE(pCell, nullptr);
    int x0 = 0;
    int x1 = 0;
    f.grid.GetCellSpan(pCell, x0, x1);
    f.grid.OnLButtonDown(0, CPoint((x0 + x1) / 2, f.grid.GetRowTop(nRow) + f.grid.m_nRowHeight / 2));
    EXPECT_TRUE(pKarta->IsPlaced());
    EXPECT_EQ(pKarta->m_nPeriod, nPeriod);
    // Placed without a room it waits for one: no longer as a card to place.
    f.pane->RebuildItems();
    for (CObject* p : f.pane->GetItems()) {
        const auto* pItem = static_cast<CPuxViewMHodina*>(p);
        EXPECT_TRUE(pItem->m_nKind == 1 || !pItem->m_lstKarta.Contains(pKarta));
    }
    f.doc.OnEditUndo();
    EXPECT_FALSE(pKarta->IsPlaced());
}

TEST(CardPaneInteraction, ArrowsScrollByRowsOnlyWhereRowsStart) {
    CardPaneFixture f;
    // A narrow panel: a few entries a row (the tab row stays left of the down arrow).
    f.pane->MoveWindow(CRect(0, 0, CPuxView::kPanelLeft + 250, 200));
    f.pane->OnSize(CPuxView::kPanelLeft + 250, 200);
    int nUnplaced = 0;
    for (CHodina* p : f.Rok().m_lstHodiny) {
        if (nUnplaced == 12) break;
        if (p->m_lstKarty.GetCount() > 0 && p->m_nLength == 0) {
            UnplaceKarta(static_cast<CKarta*>(p->m_lstKarty.GetAt(0)));
            ++nUnplaced;
        }
    }
    ASSERT_EQ(nUnplaced, 12);
    f.pane->LayoutItems(nullptr, nullptr);
    ASSERT_EQ(f.pane->GetItems().GetCount(), 12);
    EXPECT_EQ(f.pane->GetNeighbourRowStart(-1), -1) << "at the first entry";
    const int nNext = f.pane->GetNeighbourRowStart(+1);
    ASSERT_GT(nNext, 0);
    const CRect down = f.pane->GetDownArrowRect();
    f.pane->OnLButtonDown(0, f.Middle(down));
    EXPECT_EQ(f.pane->GetScrollIndex(), nNext);
    f.pane->OnLButtonDown(0, f.Middle(f.pane->GetUpArrowRect()));
    EXPECT_EQ(f.pane->GetScrollIndex(), 0);
}
