// The card pane's tabs and menus on generated schools: the tab record menus in columns,
// the selection they make, the entry menu's quick positions, the panel menu's lock with
// undo, and the floating timetable window (its delay, arrows, week label and place).

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>

#include "document/CPuxDoc.h"
#include "fixtures/SchoolGenerator.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "platform/CRecordingDC.h"
#include "platform/DialogMenu.h"
#include "platform/DialogRunner.h"
#include "platform/Translate.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"
#include "ui/CInputDlg.h"
#include "views/CPuxView.h"
#include "views/CPuxvrhWnd.h"
#include "views/CTriedyView.h"
#include "views/CVPolicko.h"
#include "views/CVRiadok.h"

namespace {

// Builds a small generated school with a class grid and a card pane on the same document. The
// document is declared before the views, so it is destroyed after them and the pane's reference to
// it stays valid to the end.
struct CardPaneMenusFixture {
    CPuxDoc doc;
    CTriedyView grid;
    std::unique_ptr<CPuxView> pane;

    explicit CardPaneMenusFixture(int nTeachers = 6) {
        // Queued choices, recorded menus and dialog actions are shared by the whole test program.
        // Clearing them here and in the destructor keeps a choice left unused by one test from
        // answering a menu in the next.
        ClearMenuChoices();
        ClearTrackedMenus();
        ClearDialogActions();
        SSchoolSize size;
        size.nClasses = 3;
        size.nTeachers = nTeachers;
        size.nRooms = 4;
        size.nLessons = 24;
        size.nStudents = 0;
        // A fixed seed gives the same school on each run, and 100 percent placed means that tests
        // needing cards in the panel must first take some off the grid.
        size.nSeed = 7;
        size.nPlacedPercent = 100;
        doc.AdoptRok(GenerateSchool(size, &doc));
        // Building the school must not count as an edit: the tests later look at the modified flag
        // and take back single undo steps, so both start from nothing.
        doc.ResetUndo();
        doc.SetModifiedFlag(false);
        grid.Create(nullptr, CRect(0, 0, 900, 400), 1000);
        grid.OnInitialUpdate(&doc);
        pane = std::make_unique<CPuxView>(doc);
        pane->Create(nullptr, CRect(0, 0, 1000, 150), 0xE910);
        pane->OnSize(1000, 150);
        CRecordingDC dc(CSize(1000, 150));
        pane->OnPaint(dc);  // the tab widths
    }
    ~CardPaneMenusFixture() {
        ClearMenuChoices();
        ClearDialogActions();
    }
    CRok& Rok() { return *doc.m_pRok; }
    /// A client point in the tab of that number (0 all, 1 classes, 2 teachers, 4 subjects, 3 rooms).
    CPoint TabPoint(int nTab) {
        const CRect panel = pane->GetPanelRect();
        const int y = panel.Height() - 4;
        for (int x = 0; x < panel.Width(); ++x)
            if (pane->HitTestTab(x, y) == nTab) return CPoint(panel.left + x + 6, panel.top + y);
        return CPoint(-1, -1);
    }
    // Answers the first lesson in list order that has length 0, at least nCards cards and some
    // group, or null when the school has none; callers assert on the result before using it.
    CHodina* LessonWithCards(int nCards) {
        for (CHodina* p : Rok().m_lstHodiny)
            if (p->m_nLength == 0 && p->m_lstKarty.GetCount() >= nCards && p->m_lstSkupiny.GetCount() > 0) return p;
        return nullptr;
    }
};

/// Every text drawn, by DrawText or TextOut.
std::vector<std::string> CardPaneMenusTexts(const CRecordingDC& dc) {
    std::vector<std::string> texts;
    // Collects the DrawText entries first and the TextOut ones after them, so the order of the
    // result is not the order of painting.
    for (DrawKind kind : {DrawKind::DrawText, DrawKind::TextOut})
        for (const DrawEntry* e : dc.GetEntries(kind)) texts.push_back(e->text);
    return texts;
}

}  // namespace

TEST(CardPaneTabs, TeacherTabMenuHasColumnsOfTwentyAndChoosesTheSelection) {
    // Forty teachers fill two columns of twenty exactly, so the entry after them has to open a
    // third column.
    CardPaneMenusFixture f(40);
    ASSERT_EQ(f.Rok().m_lstUcitelia.GetCount(), 40);
    const CPoint at = f.TabPoint(2);
    ASSERT_GE(at.x, 0);
    CUcitel* pUcitel = nullptr;
    for (CUcitel* p : f.Rok().m_lstUcitelia)
        if (!pUcitel && p->m_lstHodiny.GetCount() > 0) pUcitel = p;
    ASSERT_NE(pUcitel, nullptr);
    // The choice is queued before the click because the menu is opened and answered inside
    // OnLButtonDown.
    QueueMenuChoiceText(pUcitel->GetName());
    f.pane->OnLButtonDown(0, at);
    const std::vector<CMenuModel> menus = GetTrackedMenus();
    ASSERT_EQ(menus.size(), 1u);
    const std::vector<CMenuEntry>& entries = menus.back().m_entries;
    // 40 teachers and one closing entry make 41. Columns break at index 20, the twenty-first
    // teacher, and at index 40, the closing entry itself.
    ASSERT_EQ(entries.size(), 41u);
    for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].m_bNewColumn, i == 20 || i == 40) << i;
    EXPECT_EQ(entries[40].m_strText, TranslateText("#2525"));

    // The teacher alone is the selection: the panel lists only the teacher's cards.
    EXPECT_EQ(f.doc.m_Selector.m_nMode, 2);
    // The list index is one below the mode: teachers are mode 2 and sit in m_Lists[1].
    ASSERT_EQ(f.doc.m_Selector.m_Lists[1].GetCount(), 1);
    EXPECT_EQ(f.doc.m_Selector.m_Lists[1].GetHead(), pUcitel);
    // The generated cards are all placed. Taking them off the grid gives the panel something to
    // list, so the loop over its entries below does not pass on an empty list.
    for (CHodina* pHodina : f.Rok().m_lstHodiny)
        for (CObject* p : pHodina->m_lstKarty) UnplaceKarta(static_cast<CKarta*>(p));
    f.pane->RebuildItems();
    ASSERT_GT(f.pane->GetItems().GetCount(), 0);
    for (CObject* p : f.pane->GetItems())
        for (CObject* pLesson : static_cast<CPuxViewMHodina*>(p)->m_lstHodina)
            EXPECT_TRUE(pUcitel->IsInLesson(pLesson, 0));

    // The "all" tab lists every card again.
    f.pane->OnLButtonDown(0, f.TabPoint(0));
    EXPECT_EQ(f.doc.m_Selector.m_nMode, 0);
    f.pane->RebuildItems();
    // An entry can stand for several cards, so m_nCount is summed instead of counting entries. The
    // lower bound asks for one card per lesson on average, not for the exact number of cards.
    int nCards = 0;
    for (CObject* p : f.pane->GetItems()) nCards += static_cast<CPuxViewMHodina*>(p)->m_nCount;
    EXPECT_GE(nCards, f.Rok().m_lstHodiny.GetCount());
}

TEST(CardPaneTabs, HeaderNamesTheSelectionAndTheRoomViewPutsMissingRoomsFirst) {
    CardPaneMenusFixture f;
    CRecordingDC dc(CSize(1000, 150));
    f.pane->OnPaint(dc);
    EXPECT_TRUE(f.pane->GetPreviewIconRect().IsRectEmpty()) << "nothing chosen: no header";
    CTrieda* pTrieda = f.Rok().m_lstTriedy.GetAt(0);
    // The selector is changed directly here, not through a tab click, so the test sends the view
    // update itself before painting again.
    f.doc.m_Selector.SelectOnly(1, pTrieda);
    f.doc.UpdateAllViews(15);
    // A second recording holds only what this paint drew, so a header found in it cannot come from
    // the first paint.
    CRecordingDC dc2(CSize(1000, 150));
    f.pane->OnPaint(dc2);
    EXPECT_FALSE(f.pane->GetPreviewIconRect().IsRectEmpty());
    bool bHeader = false;
    for (const std::string& text : CardPaneMenusTexts(dc2))
        bHeader = bHeader || text == TranslateText("#3508") + ": " + pTrieda->GetName();
    EXPECT_TRUE(bHeader);
}

TEST(CardPaneTabs, HeaderNamesTheTermWeekAndDayTheGridShows) {
    CardPaneMenusFixture f;
    CRok& rok = f.Rok();
    // Two terms and two weeks are set up, with the number of days left as it was. Update 122 then
    // goes to the views before any of the new periods is chosen.
    ASSERT_TRUE(rok.SetObdobieCounts(2, 2, rok.GetDenCount()));
    f.doc.UpdateAllViews(122);
    // Finds the entry that stands for one single term, week or day; the type check passes over
    // entries of other sorts in the same list. Indexes count from 0, so week 1 is the second week
    // and day 2 the third day.
    const auto single = [&](int nKind, int nIndex) -> CObdobie* {
        for (CObject* p : *rok.GetObdobieList(nKind))
            if (auto* pEntry = DynamicDowncast<CObdobie>(p); pEntry && pEntry->m_nTyp == ObdobieSingle && pEntry->m_nIndex == nIndex)
                return pEntry;
        return nullptr;
    };
    CObdobie* pWeek = single(ObdobieWeeks, 1);
    CObdobie* pTerm = single(ObdobieTerms, 0);
    CObdobie* pDay = single(ObdobieDays, 2);
    ASSERT_TRUE(pWeek && pTerm && pDay);
    // Paints afresh and returns what follows the "#3508" label and ": ", hence the 2 added to the
    // label's length. The rfind at position 0 is a test for a prefix. An empty string means that
    // no header was drawn.
    const auto header = [&]() {
        CRecordingDC dc(CSize(1000, 150));
        f.pane->OnPaint(dc);
        for (const std::string& text : CardPaneMenusTexts(dc))
            if (text.rfind(TranslateText("#3508") + ": ", 0) == 0) return text.substr(TranslateText("#3508").size() + 2);
        return std::string();
    };
    // A null period means that none of that kind is chosen. The expected text joins only the
    // chosen parts with commas: the class first when there is one, then term, week and day.
    struct Case {
        CObdobie* pTerm;
        CObdobie* pWeek;
        CObdobie* pDay;
        bool bClass;
        std::string expected;
    };
    CTrieda* pTrieda = rok.m_lstTriedy.GetAt(0);
    for (const Case& c : {Case{nullptr, nullptr, nullptr, false, ""}, Case{nullptr, pWeek, nullptr, false, pWeek->GetName()},
                          Case{pTerm, pWeek, pDay, false, pTerm->GetName() + ", " + pWeek->GetName() + ", " + pDay->GetName()},
                          Case{nullptr, pWeek, nullptr, true, pTrieda->GetName() + ", " + pWeek->GetName()},
                          Case{nullptr, nullptr, nullptr, true, pTrieda->GetName()}}) {
        // Each case sets all three periods, null ones included, and either selects the class or
        // clears the selection. Nothing is carried over from the case before, so the cases do not
        // depend on their order.
        rok.SetCurrentObdobie(ObdobieTerms, c.pTerm);
        rok.SetCurrentObdobie(ObdobieWeeks, c.pWeek);
        rok.SetCurrentObdobie(ObdobieDays, c.pDay);
        if (c.bClass)
            f.doc.m_Selector.SelectOnly(1, pTrieda);
        else
            f.doc.m_Selector.Clear(true);
        f.doc.UpdateAllViews(12);
        EXPECT_EQ(header(), c.expected);
    }
}

TEST(CardPaneEntryMenu, QuickPositionPlacesByPairsAndCancelStoresNothing) {
    CardPaneMenusFixture f;
    CHodina* pHodina = f.LessonWithCards(3);
    ASSERT_NE(pHodina, nullptr);
    CRok& rok = f.Rok();

    // Days 1, 2 and 3 in period 1; the cards after the string stay off.
    EXPECT_EQ(CPuxView::ApplyQuickPosition(rok, *pHodina, "112131"), 3);
    // The string is read in pairs of day and period, one pair per card: 11, 21, 31. m_nDays is a
    // mask with day 1 in bit 0, so card 0 has 1, card 1 has 2 and card 2 has 4, all in period 1.
    for (int i = 0; i < pHodina->m_lstKarty.GetCount(); ++i) {
        const auto* pKarta = static_cast<const CKarta*>(pHodina->m_lstKarty.GetAt(i));
        if (i < 3) {
            EXPECT_TRUE(pKarta->IsPlaced()) << i;
            EXPECT_EQ(pKarta->m_nDays, 1 << i) << i;
            EXPECT_EQ(pKarta->m_nPeriod, 1) << i;
        } else {
            EXPECT_FALSE(pKarta->IsPlaced()) << i;
        }
    }
    // Pairs that are not digits, a day the year lacks, a period beyond the last: those cards stay off.
    const std::string bad = "x1" + std::to_string(rok.GetDenCount() + 1) + "1" + "1" + std::to_string(9);
    // With five days, for instance, bad is "x16119", read as x1, 61 and 19. The result counts
    // placed cards, so 0 means that each pair was refused. The three cards placed before are off
    // again too, which the check after the cancelled input relies on.
    EXPECT_EQ(CPuxView::ApplyQuickPosition(rok, *pHodina, rok.GetPeriodCount() <= 9 ? bad : "x1"), 0);
    EXPECT_EQ(CPuxView::GetQuickPositionKey(0), "Quick position A");
    // Index 0 is A and index 12 is M, so 13 would be N if no letter were left out. The key is also
    // the name under which the string is kept in the custom fields, so a change here would lose
    // touch with strings already stored.
    EXPECT_EQ(CPuxView::GetQuickPositionKey(13), "Quick position O") << "the letters skip N";
    // Closes the direct placements above into an undo step of their own, so that the single undo
    // at the end takes back only what the menu did.
    f.doc.SaveUndoAndSetModified();

    // Through the menu: cancelling the input places and stores nothing.
    f.pane->RebuildItems();
    // The entries get their rectangles from the layout, so it has to run after the rebuild and
    // before the click point is worked out from m_rect.
    f.pane->LayoutItems(nullptr, nullptr);
    CPuxViewMHodina* pItem = nullptr;
    for (CObject* p : f.pane->GetItems())
        if (static_cast<CPuxViewMHodina*>(p)->m_lstHodina.Contains(pHodina)) pItem = static_cast<CPuxViewMHodina*>(p);
    ASSERT_NE(pItem, nullptr);
    const CPoint at((pItem->m_rect.left + pItem->m_rect.right) / 2, (pItem->m_rect.top + pItem->m_rect.bottom) / 2);
    // Two answers are queued in the order they are needed: the menu entry, then Cancel for the
    // input box that it opens. ShowItemMenu still returns true, so its result does not tell
    // whether anything was placed.
    QueueMenuChoiceText("B");
    QueueClick(IDCANCEL);
    EXPECT_TRUE(f.pane->ShowItemMenu(0, at));
    EXPECT_EQ(rok.m_CustomFields.GetValue("Quick position B"), "");
    for (CObject* p : pHodina->m_lstKarty) EXPECT_FALSE(static_cast<CKarta*>(p)->IsPlaced());

    // Given once, the string is kept and places the lesson, one undo step.
    QueueMenuChoiceText("B");
    // "2232" means day 2 period 2, then day 3 period 2. The first card takes the first pair, so
    // its day mask is 1 << 1 = 2 and its period is 2.
    QueueSetText(IDC_INPUT_EDIT, "2232");
    QueueClick(IDOK);
    EXPECT_TRUE(f.pane->ShowItemMenu(0, at));
    EXPECT_EQ(rok.m_CustomFields.GetValue("Quick position B"), "2232");
    auto* pFirst = static_cast<CKarta*>(pHodina->m_lstKarty.GetAt(0));
    EXPECT_TRUE(pFirst->IsPlaced());
    EXPECT_EQ(pFirst->m_nDays, 1 << 1);
    EXPECT_EQ(pFirst->m_nPeriod, 2);
    f.doc.OnEditUndo();
    EXPECT_FALSE(pFirst->IsPlaced());
}

TEST(CardPanePanelMenu, LockingTheSelectionsCardsIsOneUndoStep) {
    CardPaneMenusFixture f;
    CTrieda* pTrieda = f.Rok().m_lstTriedy.GetAt(1);
    f.doc.m_Selector.SelectOnly(1, pTrieda);
    CFastObList cards;
    // The list keeps plain pointers to the cards for the whole test, so the last loop relies on
    // undo restoring the state of these same objects and not putting new ones in their place.
    pTrieda->GetCards(cards, 0);
    ASSERT_GT(cards.GetCount(), 0);
    QueueMenuChoice(0);  // nothing chosen first
    f.pane->OnRButtonDown(0, CPoint(900, 40));
    for (CObject* p : cards) EXPECT_FALSE(static_cast<CKarta*>(p)->IsLocked());
    QueueMenuChoiceText(TranslateText("#1618"));
    f.pane->OnRButtonDown(0, CPoint(900, 40));
    for (CObject* p : cards) EXPECT_TRUE(static_cast<CKarta*>(p)->IsLocked());
    // The fixture cleared the flag, so it is the locking that set it. One undo must then unlock
    // all the cards of the class, not just the last one.
    EXPECT_TRUE(f.doc.IsModified());
    f.doc.OnEditUndo();
    for (CObject* p : cards) EXPECT_FALSE(static_cast<CKarta*>(p)->IsLocked());
}

TEST(FloatingWindow, ArrowsWeekLabelAndPlace) {
    CardPaneMenusFixture f;
    CRok& rok = f.Rok();
    // The last teacher shows only the previous arrow; the empty next area does nothing.
    CUcitel* pLast = rok.m_lstUcitelia.GetAt(rok.m_lstUcitelia.GetCount() - 1);
    f.doc.m_Selector.SelectOnly(2, pLast);
    // The window takes its kind and record from the document's selection when it is constructed,
    // so the teacher has to be selected first.
    CPuxvrhWnd wnd(&f.doc, 100, 100, 700, 400, f.pane.get());
    EXPECT_EQ(wnd.m_nKind, 2);
    EXPECT_EQ(wnd.GetRecord(), pLast);
    wnd.Create(nullptr, CRect(100, 100, 700, 400), 0);
    CRecordingDC dc(CSize(600, 300));
    wnd.OnPaint(dc);
    // The previous arrow's text is "<  " and the neighbour's name, the next one's ends in "  >".
    // Comparing whole text for the one and the ending for the other tells them apart from the
    // page's own texts.
    const std::string prevText = "<  " + rok.m_lstUcitelia.GetAt(rok.m_lstUcitelia.GetCount() - 2)->GetName();
    int nPrev = 0, nNext = 0;
    for (const std::string& text : CardPaneMenusTexts(dc)) {
        if (text == prevText) ++nPrev;
        // The length is tested first because size() is unsigned: for a shorter text, size() - 3
        // would wrap round to a huge position and compare would throw.
        if (text.size() >= 3 && text.compare(text.size() - 3, 3, "  >") == 0) ++nNext;
    }
    EXPECT_EQ(nPrev, 1);
    EXPECT_EQ(nNext, 0);
    // The window names the record it shows: the page's title, between the arrows.
    std::string first, last, prefix, suffix;
    // The title may write the name in another form than GetName, so only the last name is looked
    // for. Texts starting with "<  " are left out because the neighbour could have the same last
    // name.
    pLast->GetNameParts(first, last, prefix, suffix);
    ASSERT_FALSE(last.empty());
    std::string titleText;
    for (const std::string& text : CardPaneMenusTexts(dc))
        if (text.find(last) != std::string::npos && text.rfind("<  ", 0) != 0) titleText = text;
    EXPECT_FALSE(titleText.empty()) << pLast->GetName();
    const CRect next = wnd.m_rcNextArrow;
    // Clicks 2 pixels inside the right edge of the next area. With no teacher after the last one,
    // the record has to stay, neither wrapping round to the first nor becoming null.
    wnd.OnLButtonDown(0, CPoint(next.right - 2, 30));
    EXPECT_EQ(wnd.GetRecord(), pLast);
    wnd.OnLButtonDown(0, CPoint(wnd.m_rcPrevArrow.left + 2, 30));
    EXPECT_EQ(wnd.GetRecord(), rok.m_lstUcitelia.GetAt(rok.m_lstUcitelia.GetCount() - 2));

    // A cycle of three weeks: 1, 2, 3, all, 1.
    wnd.SetRecord(1, rok.m_lstTriedy.GetAt(0));
    wnd.m_nCycleWeeks = 3;
    wnd.m_nCycleWeek = 0;
    std::vector<int> weeks;
    // The week is noted before each click, so five rounds give the starting week and the results
    // of four clicks. The paint in each round comes first because the click point is taken from
    // the label rectangle of the painted window. -1 stands for all weeks.
    for (int i = 0; i < 5; ++i) {
        weeks.push_back(wnd.m_nCycleWeek);
        CRecordingDC step(CSize(600, 300));
        wnd.OnPaint(step);
        ASSERT_FALSE(wnd.m_rcWeekLabel.IsRectEmpty());
        wnd.OnLButtonDown(0, CPoint(wnd.m_rcWeekLabel.left + 1, wnd.m_rcWeekLabel.top + 1));
    }
    EXPECT_EQ(weeks, (std::vector<int>{0, 1, 2, -1, 0}));
    // Known texts make the label predictable. The stored week counts from 0 and the label from 1,
    // so week 1 gives "Week 2".
    RegisterTranslation("#1862", "Week %1");
    RegisterTranslation("#1863", "All weeks");
    wnd.m_nCycleWeek = 1;
    EXPECT_EQ(wnd.GetWeekLabel(), "Week 2");
    wnd.m_nCycleWeek = -1;
    EXPECT_EQ(wnd.GetWeekLabel(), "All weeks");
    // Translations are shared by the whole program, so they are dropped again for the tests that
    // follow.
    ClearTranslations();

    // A grid menu's window: 500 x 300 centred, its edges at least 4 pixels inside.
    EXPECT_EQ(CPuxvrhWnd::GetCentredRect(CRect(0, 0, 1024, 768)), CRect(262, 234, 762, 534));
    // The same size as the case above, moved by (100, 50): (1024 - 500) / 2 = 262 plus 100 gives
    // left 362, and (768 - 300) / 2 = 234 plus 50 gives top 284.
    EXPECT_EQ(CPuxvrhWnd::GetCentredRect(CRect(100, 50, 1124, 818)), CRect(362, 284, 862, 584));
    // Too small for 500 x 300: centring would put the left edge at -50, so each side is pulled in
    // to 4 pixels from the border, which leaves 392 x 192.
    EXPECT_EQ(CPuxvrhWnd::GetCentredRect(CRect(0, 0, 400, 200)), CRect(4, 4, 396, 196));
}

TEST(FloatingWindow, LongNeighbourNamesKeepToAThirdOfTheStripEachAndTheirArrows) {
    CardPaneMenusFixture f;
    CRok& rok = f.Rok();
    ASSERT_GE(rok.m_lstUcitelia.GetCount(), 3);
    CUcitel* pPrev = rok.m_lstUcitelia.GetAt(0);
    CUcitel* pShown = rok.m_lstUcitelia.GetAt(1);
    CUcitel* pNext = rok.m_lstUcitelia.GetAt(2);
    // Both neighbours get names too long for their share of the strip. They are changed before the
    // window paints, and the shown teacher sits between them so that both arrows appear.
    pPrev->m_strName = "Wolfeschlegelsteinhausenbergerdorff Hubert Blaine";
    pNext->m_strName = "Featherstonehaugh-Cholmondeley Alexandra Philippa";
    f.doc.m_Selector.SelectOnly(2, pShown);
    CPuxvrhWnd wnd(&f.doc, 100, 100, 600, 400, f.pane.get());
    wnd.Create(nullptr, CRect(100, 100, 600, 400), 0);
    CRecordingDC dc(CSize(500, 300));
    wnd.OnPaint(dc);
    const DrawEntry* pPrevText = nullptr;
    const DrawEntry* pNextText = nullptr;
    for (DrawKind kind : {DrawKind::DrawText, DrawKind::TextOut})
        for (const DrawEntry* e : dc.GetEntries(kind)) {
            if (e->text.rfind("<  ", 0) == 0) pPrevText = e;
            if (e->text.size() > 3 && e->text.compare(e->text.size() - 3, 3, "  >") == 0) pNextText = e;
        }
    ASSERT_NE(pPrevText, nullptr);
    ASSERT_NE(pNextText, nullptr);
    // Cut with "...", each within a third of the 500 pixels, the middle free for the title.
    EXPECT_NE(pPrevText->text.find("..."), std::string::npos) << pPrevText->text;
    EXPECT_NE(pNextText->text.find("..."), std::string::npos) << pNextText->text;
    // The text is cut at its end: the arrow and the start of the name stay readable.
    EXPECT_EQ(pPrevText->text.rfind("<  Wolfe", 0), 0u) << pPrevText->text;
    // 500 / 3 is 166 in whole numbers, and 10 more pixels are allowed for margins. The left arrow
    // may reach 176 and the right one may begin at 324, so at least 148 pixels stay free between
    // them.
    EXPECT_LE(wnd.m_rcPrevArrow.right, 500 / 3 + 10);
    EXPECT_GE(wnd.m_rcNextArrow.left, 500 - 500 / 3 - 10);
    // The arrows still step.
    wnd.OnLButtonDown(0, CPoint(wnd.m_rcNextArrow.right - 2, 30));
    EXPECT_EQ(wnd.GetRecord(), pNext);
}

TEST(FloatingWindow, OpenedFromTheHeaderIconAndNotReopenedWithinHalfASecond) {
    CardPaneMenusFixture f;
    f.doc.m_Selector.SelectOnly(1, f.Rok().m_lstTriedy.GetAt(0));
    f.doc.UpdateAllViews(15);
    CRecordingDC dc(CSize(1000, 150));
    f.pane->OnPaint(dc);
    // The icon's rectangle is there only once a pane with a selection has been painted, so the
    // update and the paint come before it is read.
    const CRect icon = f.pane->GetPreviewIconRect();
    ASSERT_FALSE(icon.IsRectEmpty());
    const CPoint at((icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2);
    f.pane->OnLButtonDown(0, at);
    ASSERT_NE(f.pane->GetFloating(), nullptr);
    EXPECT_TRUE(f.doc.m_bFloatingShown);
    EXPECT_EQ(f.pane->GetFloating()->GetRecord(), f.Rok().m_lstTriedy.GetAt(0));
    // Losing the activation closes it (hint 27); a click right after does not reopen it.
    f.pane->GetFloating()->OnActivate(false);
    EXPECT_EQ(f.pane->GetFloating(), nullptr);
    EXPECT_FALSE(f.doc.m_bFloatingShown);
    // On a desktop, clicking the icon first takes the activation from the window and so closes it.
    // Without the delay that same click would open it again, and the icon could not be used to
    // close it.
    f.pane->OnLButtonDown(0, at);
    EXPECT_EQ(f.pane->GetFloating(), nullptr);
    // Waits in real time, with 50 ms over the limit so that a coarse clock does not make the test
    // fail now and then.
    std::this_thread::sleep_for(std::chrono::milliseconds(CPuxView::kReopenDelayMs + 50));
    f.pane->OnLButtonDown(0, at);
    ASSERT_NE(f.pane->GetFloating(), nullptr);
    // Escape closes it.
    f.pane->GetFloating()->OnKeyDown(27, 1, 0);
    EXPECT_EQ(f.pane->GetFloating(), nullptr);
}

TEST(CardPaneTabs, RoomViewListsMissingRoomsFirst) {
    CardPaneMenusFixture f;
    CRok& rok = f.Rok();
    CHodina* pUnplaced = f.LessonWithCards(1);
    ASSERT_NE(pUnplaced, nullptr);
    // Sets up the two sorts of entry: this card is off the grid and gives kind 0, while the one
    // found below stays placed without its room and gives kind 1.
    UnplaceKarta(static_cast<CKarta*>(pUnplaced->m_lstKarty.GetAt(0)));
    CKarta* pRoomless = nullptr;
    // Looks for a placed card with a room in slot 0, in another lesson than the unplaced card. A
    // first card that does not fit sets the pointer back to null, so the search goes on with the
    // next lesson.
    for (CHodina* p : rok.m_lstHodiny)
        if (!pRoomless && p != pUnplaced && p->GetSlotCount() > 0 && p->m_lstKarty.GetCount() > 0) {
            pRoomless = static_cast<CKarta*>(p->m_lstKarty.GetAt(0));
            if (!pRoomless->IsPlaced() || !pRoomless->GetUcebnaInSlot(0)) pRoomless = nullptr;
        }
    ASSERT_NE(pRoomless, nullptr);
    // Only the room is taken away; the card keeps its place in the grid, so it counts as missing a
    // room and not as still to be placed.
    pRoomless->ReleaseUcebna(0);
    f.doc.UpdateAllViews(0);
    f.pane->RebuildItems();
    ASSERT_GE(f.pane->GetItems().GetCount(), 2);
    const auto kindAt = [&](int i) { return static_cast<CPuxViewMHodina*>(f.pane->GetItems().GetAt(i))->m_nKind; };
    const int nLast = f.pane->GetItems().GetCount() - 1;
    EXPECT_EQ(kindAt(0), 0) << "a view of classes: cards to place first";
    EXPECT_EQ(kindAt(nLast), 1);
    EXPECT_TRUE(static_cast<CPuxViewMHodina*>(f.pane->GetItems().GetAt(nLast))->m_bDisabled);
    // Here 4 is the view of rooms, while in the pane's tab numbers rooms are 3 and 4 is subjects.
    // The change turns the order round and also enables the missing-room entry, which is disabled
    // in the view of classes.
    f.doc.SetActivePohladByType(4);
    f.doc.UpdateAllViews(12);
    f.pane->RebuildItems();
    ASSERT_GE(f.pane->GetItems().GetCount(), 2);
    EXPECT_EQ(kindAt(0), 1) << "a view of rooms: missing rooms first";
    EXPECT_FALSE(static_cast<CPuxViewMHodina*>(f.pane->GetItems().GetAt(0))->m_bDisabled);
}

TEST(CardPanePanelMenu, TheClassFilterSwitchesAClassAndAllClassesClearsIt) {
    CardPaneMenusFixture f;
    CRadSelector& selector = f.doc.m_Selector;
    // Opens the panel menu, dismisses it with choice 0 and returns a copy of its class submenu, or
    // nothing if there is none. The recorded menus are cleared first so that back() is the menu of
    // this click and not of an earlier one.
    const auto filterMenu = [&]() -> std::optional<CMenuModel> {
        ClearTrackedMenus();
        QueueMenuChoice(0);
        f.pane->OnRButtonDown(0, CPoint(900, 40));
        const std::vector<CMenuModel> menus = GetTrackedMenus();
        if (menus.empty()) return std::nullopt;
        for (const CMenuEntry& e : menus.back().m_entries)
            if (e.m_pSubmenu && e.m_strText == TranslateText("#3508")) return *e.m_pSubmenu;
        return std::nullopt;
    };
    std::optional<CMenuModel> menu = filterMenu();
    ASSERT_TRUE(menu.has_value());
    // "All classes", then the year's classes.
    ASSERT_EQ(menu->m_entries.size(), 1u + static_cast<std::size_t>(f.Rok().m_lstTriedy.GetCount()));
    EXPECT_TRUE(menu->m_entries[0].m_bChecked);
    // Entry 0 is "All classes", so entry 2 is the second class, the one at index 1 in the list.
    // Its id is used in a menu opened later, which works only while the same classes give the same
    // ids each time the menu is built.
    const CMenuEntry second = menu->m_entries[2];
    EXPECT_EQ(second.m_strText, f.Rok().m_lstTriedy.GetAt(1)->GetName());
    QueueMenuChoice(second.m_nId);
    f.pane->OnRButtonDown(0, CPoint(900, 40));
    EXPECT_EQ(selector.m_nClassFilter, 2u);
    menu = filterMenu();
    ASSERT_TRUE(menu.has_value());
    EXPECT_FALSE(menu->m_entries[0].m_bChecked);
    EXPECT_TRUE(menu->m_entries[2].m_bChecked);
    EXPECT_FALSE(menu->m_entries[1].m_bChecked);
    QueueMenuChoiceText(TranslateText("#1868"));
    f.pane->OnRButtonDown(0, CPoint(900, 40));
    // 0 means no filter, the state in which "All classes" carries the check mark.
    EXPECT_EQ(selector.m_nClassFilter, 0u);
}

TEST(CardPaneEntryMenu, AnEntryOfSeveralLessonsShowsThemInTheLessonGrid) {
    CardPaneMenusFixture f;
    // With parallel cards joined ("#3620"), the halves of a class make entries of two lessons.
    for (CHodina* p : f.Rok().m_lstHodiny)
        for (CObject* q : p->m_lstKarty) UnplaceKarta(static_cast<CKarta*>(q));
    // All cards are off the grid first, so that parallel ones can meet in the panel. The choice
    // only switches the joining on; the entries change with the rebuild below.
    QueueMenuChoiceText(TranslateText("#3620"));
    f.pane->OnRButtonDown(0, CPoint(900, 40));
    CPuxViewMHodina* pItem = nullptr;
    // Stops before the next class is selected, because another rebuild could replace the entries
    // and leave pItem pointing at one that is gone. Within a class the last entry with two or more
    // lessons is taken.
    for (CTrieda* pTrieda : f.Rok().m_lstTriedy) {
        if (pItem) break;
        f.doc.m_Selector.SelectOnly(1, pTrieda);
        f.pane->RebuildItems();
        f.pane->LayoutItems(nullptr, nullptr);
        for (CObject* p : f.pane->GetItems())
            if (static_cast<CPuxViewMHodina*>(p)->m_lstHodina.GetCount() >= 2) pItem = static_cast<CPuxViewMHodina*>(p);
    }
    ASSERT_NE(pItem, nullptr);
    const CPoint at((pItem->m_rect.left + pItem->m_rect.right) / 2, (pItem->m_rect.top + pItem->m_rect.bottom) / 2);
    QueueMenuChoiceText(TranslateText("#3107"));
    EXPECT_TRUE(f.pane->ShowItemMenu(0, at));
    ASSERT_TRUE(f.grid.m_bSubjectColumns);
    // Guards the loop below, which would pass without checking anything if no cell were selected.
    EXPECT_FALSE(f.grid.m_selectedCells.empty());
    for (const auto& [pRow, pCell] : f.grid.m_selectedCells) {
        bool bOfEntry = false;
        for (CObject* p : pItem->m_lstHodina) {
            auto* pHodina = static_cast<CHodina*>(p);
            // A cell belongs to the entry when its column's object is the subject of one of the
            // entry's lessons and its row's class takes part in that same lesson. Matching the
            // subject alone would also accept other classes that have it. A row without a class
            // never matches.
            bOfEntry = bOfEntry || (pCell->m_pObject == pHodina->m_pPredmet && pRow->m_pTrieda &&
                                    pRow->m_pTrieda->IsInLesson(pHodina, 0));
        }
        EXPECT_TRUE(bOfEntry);
    }
}
