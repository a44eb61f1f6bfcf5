// The grid's context menus on a generated school: the title menu's card commands and stars,
// the duty menu's columns, and the card menu's room submenu.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "document/CPuxDoc.h"
#include "document/CUndo.h"
#include "fixtures/SchoolGenerator.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/DialogMenu.h"
#include "platform/Translate.h"
#include "records/CDozor.h"
#include "records/CPohlad.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "ui/CPopupMenu.h"
#include "views/CTriedyView.h"
#include "views/CVPolicko.h"
#include "views/CVRiadok.h"

namespace {

// Clicks a grid view at computed points and checks the menus it tracked and what the chosen
// entries did to the year. Typically a choice is queued, the mouse handler builds the menu and
// takes the choice, and the test then reads the recorded menus, the records and the undo count. A
// choice must therefore be queued before the click that uses it. The queue and the recorded menus
// are reached through free functions and do not belong to a fixture, so the constructor empties
// them. After the view's type is changed, the rows must be rebuilt before a row or a point is
// taken from it.
struct GridMenusFixture {
    CPuxDoc doc;
    CTriedyView view;

    GridMenusFixture() {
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
        view.Create(nullptr, CRect(0, 0, 900, 400), 1000);
        view.OnInitialUpdate(&doc);
        ClearMenuChoices();
        ClearTrackedMenus();
    }
    CRok& Rok() { return *doc.m_pRok; }
    CVRiadok* Row(int i) { return static_cast<CVRiadok*>(view.m_rows.GetAt(i)); }
    // The constructor resets the undo list, so this is the number of steps made since then.
    int UndoSteps() { return doc.GetUndo()->m_UndoList.GetCount(); }
    // A point inside the row's title: 5 from the left edge and 2 under the row's top.
    CPoint Title(int nRow) { return CPoint(5, view.GetRowTop(nRow) + 2); }
    // Goes lesson by lesson in list order, so front() is the first card of the first lesson that
    // has any. The list is new for each call, but the pointers lead to the year's own cards, and
    // changes through them are real.
    std::vector<CKarta*> AllCards() {
        std::vector<CKarta*> out;
        for (CHodina* pHodina : Rok().m_lstHodiny)
            for (CObject* p : pHodina->m_lstKarty) out.push_back(static_cast<CKarta*>(p));
        return out;
    }
    /// Two placed cards of different lessons that stand at the same time.
    bool FindOverlap(CKarta*& pA, CKarta*& pB) {
        const std::vector<CKarta*> cards = AllCards();
        // Stops at the first pair found; two cards of one lesson do not count. When there is none,
        // pA and pB stay as they were given, so the result must be checked before they are used.
        for (CKarta* a : cards)
            for (CKarta* b : cards)
                if (a->m_pHodina != b->m_pHodina && a->IsPlaced() && b->IsPlaced() && a->OverlapsWith(*b)) {
                    pA = a;
                    pB = b;
                    return true;
                }
        return false;
    }
};

// Searches depth first, an entry before its submenu, and matches a part of the text in markup
// entries only. The result points into the given menu, so it must not be used after that menu is
// gone; null means no match.
const CMenuEntry* GridMenusFindMarkup(const CMenuModel& menu, const std::string& part) {
    for (const CMenuEntry& e : menu.m_entries) {
        if (e.m_bMarkup && e.m_strText.find(part) != std::string::npos) return &e;
        if (e.m_pSubmenu)
            if (const CMenuEntry* p = GridMenusFindMarkup(*e.m_pSubmenu, part)) return p;
    }
    return nullptr;
}

}  // namespace

TEST(GridMenus, CardCommandsOfTheSelectionOrTheWholeYearAreOneUndoStep) {
    GridMenusFixture f;
    // From a row's title: only that class's cards are locked.
    QueueMenuChoiceText(TranslateText("#1713"));
    // The menu is tracked inside this call, which is where the queued text is taken.
    f.view.OnRButtonDown(0, f.Title(0));
    CTrieda* pTrieda = f.Row(0)->m_pTrieda;
    CFastObList own;
    pTrieda->GetCards(own, 0);
    for (CObject* p : own) {
        // Only placed cards are held to the lock; what happens to an unplaced one is left open.
        if (static_cast<CKarta*>(p)->IsPlaced()) {
            EXPECT_TRUE(static_cast<CKarta*>(p)->IsLocked());
        }
    }
    EXPECT_EQ(f.UndoSteps(), 1);
    // Catches a command that ignores the clicked row and locks cards of the other classes as well.
    int nLockedElsewhere = 0;
    for (CKarta* p : f.AllCards())
        if (p->IsLocked() && !own.Contains(p)) ++nLockedElsewhere;
    EXPECT_EQ(nLockedElsewhere, 0);

    // With nothing selected the year is the selection: every card, one step.
    f.view.RunSelectionCardCommand(35919, {});
    for (CKarta* p : f.AllCards()) {
        if (p->IsPlaced()) {
            EXPECT_TRUE(p->IsLocked());
        }
    }
    // However many cards were locked, the count goes from 1 to 2.
    EXPECT_EQ(f.UndoSteps(), 2);
    // This has to release the locks that 35919 set. 35918 spares locked cards, and just one card
    // may still be placed after it.
    f.view.RunSelectionCardCommand(35920, {});
    // 35918 takes the unlocked cards off the timetable (as 35917 does) and leaves locked ones.
    CKarta* pKept = f.AllCards().front();
    // Set directly on the card, so it adds no undo step. The count of 4 below is the 2 from before
    // plus one each for 35920 and 35918.
    pKept->m_nLocked = 1;
    f.view.RunSelectionCardCommand(35918, {});
    int nPlaced = 0;
    for (CKarta* p : f.AllCards()) nPlaced += p->IsPlaced() ? 1 : 0;
    EXPECT_EQ(nPlaced, 1);
    EXPECT_TRUE(pKept->IsPlaced());
    EXPECT_EQ(f.UndoSteps(), 4);
    // Takes back 35918 alone, so the cards it took off stand on the timetable again.
    f.doc.OnEditUndo();
    nPlaced = 0;
    for (CKarta* p : f.AllCards()) nPlaced += p->IsPlaced() ? 1 : 0;
    EXPECT_GT(nPlaced, 1);
}

TEST(GridMenus, MixedStarMarksTickNothing) {
    GridMenusFixture f;
    f.Row(0)->m_pTrieda->m_nStarMark = 2;
    f.Row(1)->m_pTrieda->m_nStarMark = 3;
    EXPECT_TRUE(f.view.OnTitleClick(0, 5, f.view.GetRowTop(0) + 2));
    // Ctrl adds the second row to the selection. With one class selected there would be a single
    // mark, and nothing mixed to test.
    EXPECT_TRUE(f.view.OnTitleClick(MK_CONTROL, 5, f.view.GetRowTop(1) + 2));
    f.view.OnRButtonDown(0, f.Title(1));
    // Kept as a copy, because pStars points into it and is still used after the recorded menus
    // have been cleared.
    std::vector<CMenuModel> menus = GetTrackedMenus();
    ASSERT_EQ(menus.size(), 1u);
    const CMenuEntry* pStars = nullptr;
    for (const CMenuEntry& e : menus[0].m_entries)
        if (e.m_pSubmenu && e.m_strText == TranslateText("#4431")) pStars = &e;
    ASSERT_NE(pStars, nullptr);
    // The marks 2 and 3 have no common value, so no entry may carry a tick.
    for (const CMenuEntry& e : pStars->m_pSubmenu->m_entries) EXPECT_FALSE(e.m_bChecked) << e.m_strText;

    // One star for both; then the same mark ticks its entry.
    ClearTrackedMenus();
    QueueMenuChoice(pStars->m_pSubmenu->m_entries.back().m_nId);  // the blue star
    // The menu is built anew here, so the id read from the first menu must stand for the same
    // entry in this one.
    f.view.OnRButtonDown(0, f.Title(1));
    EXPECT_EQ(f.Row(0)->m_pTrieda->m_nStarMark, 4);
    EXPECT_EQ(f.Row(1)->m_pTrieda->m_nStarMark, 4);
    EXPECT_EQ(CTriedyView::GetCommonStarMark({f.Row(0)->m_pTrieda, f.Row(1)->m_pTrieda}), 4);
    // Marks 4 and 4 give 4. The third row was not given the star, so its mark differs and the
    // result is -1.
    EXPECT_EQ(CTriedyView::GetCommonStarMark({f.Row(0)->m_pTrieda, f.Row(2)->m_pTrieda}), -1);
}

TEST(GridMenus, ManyTeachersMakeTheDutyMenuColumnsLonger) {
    // With the six generated teachers this makes 36 and 67, one on each side of the change in
    // column length: the first break comes at entry 20 for 30 extra teachers and at entry 30 for
    // 61.
    for (int nExtra : {30, 61}) {
        GridMenusFixture f;
        for (int i = 0; i < nExtra; ++i) {
            auto* p = new CUcitel;
            // Counting from 100 gives names of equal length, T100 up to T160, so their text order
            // is also their number order.
            p->SetName("T" + std::to_string(100 + i));
            f.Rok().AddUcitel(p);
        }
        f.view.GetPohlad()->m_nType = PohladRooms;
        f.view.RebuildRows(true);
        CUcebna* pUcebna = f.Row(0)->m_pUcebna;
        const int nPeriod = f.Rok().GetFirstPeriod() + 2;
        // One duty on day 0 in this period: the menu under the cell belongs to it, and the text
        // checked later counts exactly one.
        f.Rok().SetDozorCount(pUcebna, -1, -1, 0, nPeriod, false, 1);
        CDozor* pDozor = f.Rok().FindOrAddDozor(pUcebna, -1, -1, 0, nPeriod, false);
        ASSERT_NE(pDozor, nullptr);
        pDozor->m_bLocked = false;
        int x0 = 0;
        int x1 = 0;
        // Finds the column by day and period. If none matched, x0 and x1 would stay 0 and the
        // click would miss the duty's cell.
        for (int i = 0; i < f.view.m_design.GetCount(); ++i)
            if (f.view.m_design.GetCell(i)->m_nDay == 0 && f.view.m_design.GetCell(i)->m_nPeriod == nPeriod)
                f.view.GetCellSpan(f.view.m_design.GetCell(i), x0, x1);
        const CPoint point((x0 + x1) / 2, f.view.GetRowTop(0) + f.view.m_nRowHeight / 2);
        f.view.OnRButtonDown(0, point);
        const std::vector<CMenuModel> menus = GetTrackedMenus();
        ASSERT_EQ(menus.size(), 1u);
        std::vector<int> columnStarts;
        // The index of an entry that opens a column equals the number of entries before it, so the
        // first such index is the length of the first column.
        for (std::size_t i = 0; i < menus[0].m_entries.size(); ++i)
            if (menus[0].m_entries[i].m_bNewColumn) columnStarts.push_back(static_cast<int>(i));
        ASSERT_FALSE(columnStarts.empty());
        EXPECT_EQ(columnStarts.front(), nExtra > 54 ? 30 : 20);

        // Choosing a teacher gives the duty that teacher, in one step (one without duties or
        // limits: the entry is the name alone).
        CUcitel* pUcitel = f.Rok().m_lstUcitelia.GetAt(f.Rok().m_lstUcitelia.GetCount() - 1);
        QueueMenuChoiceText(pUcitel->GetName());
        f.view.OnRButtonDown(0, point);
        EXPECT_EQ(pDozor->m_pUcitel, pUcitel);

        // Its entry now counts the duty, and a limit is shown ("-" for the one not set); the
        // entry without a teacher comes before every teacher.
        pUcitel->m_nMaxDozorovMinut = 90;
        ClearTrackedMenus();
        f.view.OnRButtonDown(0, point);
        const std::vector<CMenuModel> again = GetTrackedMenus();
        ASSERT_EQ(again.size(), 1u);
        // The first bracket holds minutes and number of duties, the second the limits. For a duty
        // of 15 minutes the name would be followed by (15/1) and then by a bracket starting with
        // 90/-.
        const std::string expected = pUcitel->GetName() + " (" + std::to_string(pDozor->GetDurationMinutes()) +
                                     "/1) (90/- " + TranslateText("#3001") + ")";
        int nNoTeacher = -1;
        int nTeacher = -1;
        for (std::size_t i = 0; i < again[0].m_entries.size(); ++i) {
            if (again[0].m_entries[i].m_strText == TranslateText("#3118")) nNoTeacher = static_cast<int>(i);
            if (again[0].m_entries[i].m_strText == expected) nTeacher = static_cast<int>(i);
        }
        // Both positions start at -1, so a missing entry fails as well: the teacher's must be
        // greater than one that is itself at least 0.
        EXPECT_GE(nNoTeacher, 0);
        EXPECT_GT(nTeacher, nNoTeacher) << expected;
    }
}

TEST(GridMenus, RoomSubmenuSectionsSlotsAndLockedNeighbours) {
    GridMenusFixture f;
    CKarta* pKarta = nullptr;
    CKarta* pOther = nullptr;
    // The two cards must stand at the same time, because a room held by one is taken for the other
    // only then.
    ASSERT_TRUE(f.FindOverlap(pKarta, pOther));
    CHodina* pHodina = pKarta->m_pHodina;
    CUcebna* pTaken = f.Rok().m_lstUcebne.GetAt(0);
    CUcebna* pFree = f.Rok().m_lstUcebne.GetAt(1);
    pKarta->ReleaseAllUcebna();
    pOther->ReleaseAllUcebna();
    // Frees the rooms held at this time, so that the one assigned to pOther below is the only one
    // taken. GetCards fills a local list, so removing a room from a card does not disturb the list
    // being walked.
    for (CUcebna* p : f.Rok().m_lstUcebne) {
        CFastObList cards;
        p->GetCards(cards, 0);
        for (CObject* q : cards)
            if (static_cast<CKarta*>(q)->OverlapsWith(*pKarta)) static_cast<CKarta*>(q)->RemoveUcebna(p);
    }
    // The lock matters as much as the room: the entry is expected to be disabled because a locked
    // card holds it.
    pOther->AssignUcebna(pTaken, 0);
    pOther->m_nLocked = 1;
    pHodina->m_nSlotCount = 1;
    for (auto& section : pHodina->m_aSectionUcebne)
        for (CXList& l : section) l.RemoveAll();
    // The first index is the section, the second the slot. Sections 0 and 3 get one room each and
    // the others stay empty, so two of the colours must be found and the third must not.
    pHodina->m_aSectionUcebne[0][0].AddTail(pFree);
    pHodina->m_aSectionUcebne[3][0].AddTail(pTaken);
    {
        CPopupMenu menu;
        CTriedyView::AddRoomSubmenu(menu, pKarta, 0);
        const CMenuModel model = menu.BuildMenuModel();
        ASSERT_EQ(model.m_entries.size(), 1u);
        const CMenuModel& rooms = *model.m_entries[0].m_pSubmenu;
        EXPECT_NE(GridMenusFindMarkup(rooms, "#22B14C"), nullptr);
        EXPECT_NE(GridMenusFindMarkup(rooms, "#FF311D"), nullptr);
        EXPECT_EQ(GridMenusFindMarkup(rooms, "#3498DB"), nullptr) << "an empty section has no bar";
        const CMenuEntry* pTakenEntry = nullptr;
        const CMenuEntry* pFreeEntry = nullptr;
        // Whole texts are compared, so an entry has to show the room's bare name whether it is
        // enabled or not.
        for (const CMenuEntry& e : rooms.m_entries) {
            if (e.m_strText == pTaken->GetName()) pTakenEntry = &e;
            if (e.m_strText == pFree->GetName()) pFreeEntry = &e;
        }
        ASSERT_NE(pTakenEntry, nullptr);
        ASSERT_NE(pFreeEntry, nullptr);
        EXPECT_FALSE(pTakenEntry->m_bEnabled) << "a locked card of the same time keeps its room";
        EXPECT_TRUE(pFreeEntry->m_bEnabled);
        EXPECT_NE(rooms.FindByText(TranslateText("#1723")), nullptr);
        // Choosing the taken room through the view refuses it as well.
        f.view.ChooseCardRoom(pKarta, pTaken, 0);
        // Both sides are checked, since pOther keeping the room would not by itself show that
        // pKarta was refused it.
        EXPECT_TRUE(pOther->HasUcebna(pTaken));
        EXPECT_FALSE(pKarta->HasUcebna(pTaken));
    }
    // Two slots offering 51 rooms: one submenu per slot; one slot never has them.
    for (int nSlots : {1, 2}) {
        pHodina->m_nSlotCount = nSlots;
        for (auto& section : pHodina->m_aSectionUcebne)
            for (CXList& l : section) l.RemoveAll();
        // The same room is added 51 times, so it is the list entries that count, not different
        // rooms. Two slots get 26 and 25 of them, a single slot gets all 51.
        for (int i = 0; i < 51; ++i) pHodina->m_aSectionUcebne[1][i % nSlots].AddTail(pFree);
        CPopupMenu menu;
        CTriedyView::AddRoomSubmenu(menu, pKarta, 0);
        const CMenuModel model = menu.BuildMenuModel();
        const CMenuModel& rooms = *model.m_entries[0].m_pSubmenu;
        int nSubmenus = 0;
        for (const CMenuEntry& e : rooms.m_entries) nSubmenus += e.m_pSubmenu ? 1 : 0;
        EXPECT_EQ(nSubmenus, nSlots == 2 ? 2 : 0) << nSlots;
    }
}

TEST(GridMenus, AFreeCellOffersWaitingCardsOrSaysNoneAndSetsTimeOff) {
    GridMenusFixture f;
    CTrieda* pTrieda = f.Row(0)->m_pTrieda;
    // A free cell of the first row.
    CVPolicko* pFree = nullptr;
    // Takes the first column where the class has no card. The next period must be valid too, which
    // rules out the last one of the day.
    for (int i = 0; i < f.view.m_design.GetCount() && !pFree; ++i) {
        CVPolicko* pCell = f.view.m_design.GetCell(i);
        CFastObList at;
        pTrieda->CollectKartaAtSlot(at, -1, -1, pCell->m_nDay, pCell->m_nPeriod, 0);
        if (at.IsEmpty() && f.Rok().IsValidPeriod(pCell->m_nPeriod + 1)) pFree = pCell;
    }
    ASSERT_NE(pFree, nullptr);
    int x0 = 0;
    int x1 = 0;
    f.view.GetCellSpan(pFree, x0, x1);
    const CPoint at((x0 + x1) / 2, f.view.GetRowTop(0) + f.view.m_nRowHeight / 2);
    // Every card placed: the disabled entry, and nothing happens.
    const int nSteps = f.UndoSteps();
    f.view.OnRButtonDown(0, at);
    std::vector<CMenuModel> menus = GetTrackedMenus();
    ASSERT_EQ(menus.size(), 1u);
    bool bNone = false;
    // Becomes true only if the entry is there and disabled; a missing entry leaves it false.
    for (const CMenuEntry& e : menus[0].m_entries)
        if (e.m_strText == TranslateText("#1711")) bNone = !e.m_bEnabled;
    EXPECT_TRUE(bNone);
    EXPECT_EQ(f.UndoSteps(), nSteps);

    // A card of the class taken off waits; choosing it places it in the cell.
    CFastObList cards;
    pTrieda->GetCards(cards, 0);
    CKarta* pKarta = nullptr;
    // There is no break, so the last fitting card is used. A length of 1 lets it fit into the
    // single cell known to be free.
    for (CObject* p : cards)
        if (static_cast<CKarta*>(p)->GetLength() == 1 && !static_cast<CKarta*>(p)->IsLocked())
            pKarta = static_cast<CKarta*>(p);
    ASSERT_NE(pKarta, nullptr);
    // All other cards are placed, so this is the one card of the class that waits, and the first
    // ordinary entry of the menu must be it.
    UnplaceKarta(pKarta);
    ClearTrackedMenus();
    f.view.OnRButtonDown(0, at);
    menus = GetTrackedMenus();
    ASSERT_EQ(menus.size(), 1u);
    int nCardId = 0;
    std::string cardText;
    // Skips markup, separators, entries without an id and the entry for no waiting cards; the
    // nCardId test keeps the first that is left.
    for (const CMenuEntry& e : menus[0].m_entries)
        if (!e.m_bMarkup && !e.m_bSeparator && e.m_nId && nCardId == 0 && e.m_strText != TranslateText("#1711")) {
            nCardId = e.m_nId;
            cardText = e.m_strText;
        }
    ASSERT_NE(nCardId, 0);
    // The entry says which card it is: its subject and its class, not only an icon.
    EXPECT_NE(cardText.find(pKarta->m_pHodina->m_pPredmet->GetName()), std::string::npos) << cardText;
    EXPECT_NE(cardText.find(pTrieda->GetShortName()), std::string::npos) << cardText;
    QueueMenuChoice(nCardId);
    // The same point again: the menu is rebuilt, and the queued id picks the card from it.
    f.view.OnRButtonDown(0, at);
    EXPECT_TRUE(pKarta->IsPlaced());
    EXPECT_EQ(pKarta->GetDenIndex(), pFree->m_nDay);
    EXPECT_EQ(pKarta->m_nPeriod, pFree->m_nPeriod);
}

TEST(GridMenus, SupervisionPlacesGetAndLoseTheirDutiesAfterAConfirmation) {
    GridMenusFixture f;
    f.view.GetPohlad()->m_nType = PohladSupervision;
    f.view.RebuildRows(true);
    ASSERT_GT(f.view.m_rows.GetCount(), 0);
    CUcebna* pUcebna = f.Row(0)->m_pUcebna;
    ASSERT_NE(pUcebna, nullptr);
    // Walks the year's list on each call, so the number is right after duties have been added or
    // removed.
    const auto dutiesOf = [&] {
        int n = 0;
        for (const CDozor* p : f.Rok().m_lstDozory) n += p->m_pUcebna == pUcebna ? 1 : 0;
        return n;
    };
    const int nBefore = dutiesOf();
    const std::string add = TranslateText("#3122") + " (" + TranslateText("#2707") + ")";
    // Cancel changes nothing.
    SetQuietMode(false);
    ClearQueuedAnswers();
    // The click needs two things ready: the menu takes the queued text, then the confirmation
    // takes this answer, both before OnRButtonDown returns.
    QueueAnswer(IDCANCEL);
    QueueMenuChoiceText(add);
    f.view.OnRButtonDown(0, f.Title(0));
    EXPECT_EQ(dutiesOf(), nBefore);
    QueueAnswer(IDOK);
    QueueMenuChoiceText(add);
    f.view.OnRButtonDown(0, f.Title(0));
    int nColumns = 0;
    // Cells with a negative day belong to no day and are left out. Duties that were there before
    // may raise the number, so it is compared as a minimum.
    for (int i = 0; i < f.view.m_design.GetCount(); ++i) nColumns += f.view.m_design.GetCell(i)->m_nDay >= 0 ? 1 : 0;
    EXPECT_GE(dutiesOf(), nColumns);
    // Removing takes the unlocked ones, a locked one stays.
    for (CDozor* p : f.Rok().m_lstDozory)
        if (p->m_pUcebna == pUcebna) {
            // Locking stops after the first duty of this place, so exactly one must survive the
            // removal.
            p->m_bLocked = true;
            break;
        }
    QueueAnswer(IDOK);
    QueueMenuChoiceText(TranslateText("#3123"));
    f.view.OnRButtonDown(0, f.Title(0));
    EXPECT_EQ(dutiesOf(), 1);
    // The fixture's constructor does not empty the answers, so one left over here could reach a
    // later test.
    ClearQueuedAnswers();
}

TEST(GridMenus, TheCardMenuListsTheCardsRecordsForTimetableFindEditTimeOffAndTests) {
    GridMenusFixture f;
    CTrieda* pTrieda = f.Row(0)->m_pTrieda;
    CFastObList cards;
    pTrieda->GetCards(cards, 0);
    ASSERT_FALSE(cards.IsEmpty());
    auto* pKarta = static_cast<CKarta*>(cards.GetAt(0));
    CVPolicko* pCell = nullptr;
    // The column is found by the card's own day and period, so the click falls on the card and
    // opens its menu.
    for (int i = 0; i < f.view.m_design.GetCount() && !pCell; ++i)
        if (f.view.m_design.GetCell(i)->m_nDay == pKarta->GetDenIndex() &&
            f.view.m_design.GetCell(i)->m_nPeriod == pKarta->m_nPeriod)
            pCell = f.view.m_design.GetCell(i);
    ASSERT_NE(pCell, nullptr);
    int x0 = 0;
    int x1 = 0;
    f.view.GetCellSpan(pCell, x0, x1);
    f.view.OnRButtonDown(0, CPoint((x0 + x1) / 2, f.view.GetRowTop(0) + f.view.m_nRowHeight / 2));
    const std::vector<CMenuModel> menus = GetTrackedMenus();
    ASSERT_EQ(menus.size(), 1u);
    int nWithClass = 0;
    // Looks one level down and compares the full name, so five means five entries for the class
    // across the submenus.
    for (const CMenuEntry& e : menus[0].m_entries)
        if (e.m_pSubmenu)
            for (const CMenuEntry& item : e.m_pSubmenu->m_entries)
                nWithClass += item.m_strText == pTrieda->GetName() ? 1 : 0;
    EXPECT_EQ(nWithClass, 5) << "timetable, find, edit, time off and test each name the class";
}

TEST(GridMenus, TheStudentFeatureAddsTheRowsRequestsByStatus) {
    GridMenusFixture f;
    // Ends just before the numbers, so the entry is found whatever they are and its full text can
    // be compared afterwards.
    const std::string prefix = TranslateText("#3306") + " - ";
    // The recorded menus are copies: the entry is kept by value, not by a pointer into them.
    const auto requestEntry = [&]() -> std::optional<CMenuEntry> {
        // The last recorded menu is the one from the latest click.
        const std::vector<CMenuModel> menus = GetTrackedMenus();
        if (menus.empty()) return std::nullopt;
        for (const CMenuEntry& e : menus.back().m_entries)
            if (e.m_pSubmenu && e.m_strText.rfind(prefix, 0) == 0) return e;
        return std::nullopt;
    };
    // The two clicks differ only in this mode, so the entry's presence can depend on nothing else.
    f.Rok().m_nSpecialMode = 0;
    f.view.OnRButtonDown(0, f.Title(0));
    EXPECT_FALSE(requestEntry().has_value()) << "without the student feature";
    f.Rok().m_nSpecialMode = 1;
    ClearTrackedMenus();
    f.view.OnRButtonDown(0, f.Title(0));
    const std::optional<CMenuEntry> pEntry = requestEntry();
    // Has to stop the test here, because the next line reads the optional's value.
    ASSERT_TRUE(pEntry.has_value());
    EXPECT_EQ(pEntry->m_strText, prefix + "0/0") << "a school without students";
}

TEST(GridMenus, ALeftClickOnADutySlotOpensTheDutyMenuOnce) {
    GridMenusFixture f;
    for (CKarta* p : f.AllCards()) UnplaceKarta(p);  // nothing in the way of the slots
    f.view.GetPohlad()->m_nType = PohladSupervision;
    f.view.RebuildRows(true);
    ASSERT_GT(f.view.m_rows.GetCount(), 0);
    CUcebna* pUcebna = f.Row(0)->m_pUcebna;
    ASSERT_NE(pUcebna, nullptr);
    pUcebna->m_bNeedsSupervision = true;
    const int nPeriod = f.Rok().GetFirstPeriod() + 2;
    int x0 = 0;
    int x1 = 0;
    for (int i = 0; i < f.view.m_design.GetCount(); ++i)
        if (f.view.m_design.GetCell(i)->m_nDay == 0 && f.view.m_design.GetCell(i)->m_nPeriod == nPeriod)
            f.view.GetCellSpan(f.view.m_design.GetCell(i), x0, x1);
    const CPoint point((x0 + x1) / 2, f.view.GetRowTop(0) + f.view.m_nRowHeight / 2);
    // Clears first, then presses and releases, so the returned list holds the menus of both
    // events. A size of 1 shows that only one of them opened a menu.
    const auto click = [&] {
        ClearTrackedMenus();
        f.view.OnLButtonDown(0, point);
        f.view.OnLButtonUp(0, point);
        return GetTrackedMenus();
    };
    // Compares only the start of the text, since an entry may go on after the translated words,
    // and does not look into submenus.
    const auto hasEntry = [](const CMenuModel& menu, const std::string& prefix) {
        for (const CMenuEntry& e : menu.m_entries)
            if (e.m_strText.rfind(prefix, 0) == 0) return true;
        return false;
    };
    // An empty slot: the menu that adds a duty there, on the release.
    std::vector<CMenuModel> menus = click();
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_TRUE(hasEntry(menus[0], TranslateText("#3122")));
    // A duty there: its own menu, once (the press opens it, the release does not again).
    CDozor* pDozor = f.Rok().FindOrAddDozor(pUcebna, -1, -1, 0, nPeriod, false);
    ASSERT_NE(pDozor, nullptr);
    // The duty starts unlocked, so the lock found after the click must come from the chosen entry.
    pDozor->m_bLocked = false;
    QueueMenuChoiceText(TranslateText("#1618"));
    menus = click();
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_TRUE(hasEntry(menus[0], TranslateText("#1618")));
    EXPECT_TRUE(pDozor->m_bLocked);
    // Creating the duty directly adds no step, and the first menu got no choice, so the one step
    // is the lock's.
    EXPECT_EQ(f.UndoSteps(), 1);
    // Outside the supervision view a release opens nothing.
    f.view.GetPohlad()->m_nType = PohladRooms;
    f.view.RebuildRows(true);
    ClearTrackedMenus();
    // A release with no press before it, on another row, now that the rows are rooms.
    f.view.OnLButtonUp(0, CPoint(point.x, f.view.GetRowTop(1) + 2));
    EXPECT_TRUE(GetTrackedMenus().empty());
    // Leaves no queued choice behind for a menu opened by a later test.
    ClearMenuChoices();
}
