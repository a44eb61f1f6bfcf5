// The grid's developer submenu of a card: offered only in developer mode, and a chosen entry
// reaches the installed command with its number and the card under the mouse; what the
// command moved is one undo step.

#include <gtest/gtest.h>

#include "document/CPuxDoc.h"
#include "document/CUndo.h"
#include "fixtures/SchoolGenerator.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/CProfile.h"
#include "platform/DialogMenu.h"
#include "platform/MessageBox.h"
#include "records/CTrieda.h"
#include "views/CTriedyView.h"
#include "views/CVPolicko.h"
#include "views/CVRiadok.h"

namespace {

TEST(GridDeveloperMenu, OnlyInDeveloperModeAndItReachesTheCard) {
    CPuxDoc doc;
    SSchoolSize size;
    size.nClasses = 2;
    size.nTeachers = 4;
    size.nRooms = 2;
    size.nLessons = 10;
    size.nStudents = 0;
    size.nSeed = 7;
    size.nPlacedPercent = 100;
    doc.AdoptRok(GenerateSchool(size, &doc));
    CTriedyView view;
    view.Create(nullptr, CRect(0, 0, 900, 400), 1000);
    view.OnInitialUpdate(&doc);
    int nRun = -1;
    CKarta* pRunFor = nullptr;
    view.m_cardDeveloperCommands = {{0, "Collisions"}, {7, "Supervision duties"}};
    view.m_fnCardDeveloperCommand = [&](int nCommand, CKarta* pKarta, CRok&) {
        nRun = nCommand;
        pRunFor = pKarta;
    };
    // A placed card of the first row and the point in the middle of its cell.
    auto* pRow = static_cast<CVRiadok*>(view.m_rows.GetAt(0));
    CKarta* pKarta = nullptr;
    CPoint at;
    for (int i = 0; i < view.m_design.GetCount() && !pKarta; ++i) {
        CVPolicko* pCell = view.m_design.GetCell(i);
        int x0 = 0;
        int x1 = 0;
        view.GetCellSpan(pCell, x0, x1);
        const CPoint point((x0 + x1) / 2, view.GetRowTop(0) + view.m_nRowHeight / 2);
        CFastObList cards;
        pRow->m_pTrieda->CollectKartaAtSlot(cards, -1, -1, pCell->m_nDay, pCell->m_nPeriod, 0);
        if (cards.GetCount() == 1 && static_cast<CKarta*>(cards.GetAt(0))->GetLength() == 1) {
            pKarta = static_cast<CKarta*>(cards.GetAt(0));
            at = point;
        }
    }
    ASSERT_NE(pKarta, nullptr);
    SetQuietMode(false);
    ClearMenuChoices();
    ClearTrackedMenus();

    WriteProfileInt("Develop", "Quorvex", 0);
    view.OnRButtonDown(0, at);
    ASSERT_EQ(GetTrackedMenus().size(), 1u);
    EXPECT_EQ(GetTrackedMenus()[0].FindByText("Developer"), nullptr) << "no developer entries outside developer mode";
    EXPECT_EQ(GetTrackedMenus()[0].FindByText("Supervision duties"), nullptr);

    WriteProfileInt("Develop", "Quorvex", 1);
    ClearTrackedMenus();
    QueueMenuChoiceText("Supervision duties");
    view.OnRButtonDown(0, at);
    WriteProfileInt("Develop", "Quorvex", 0);
    ASSERT_EQ(GetTrackedMenus().size(), 1u);
    EXPECT_NE(GetTrackedMenus()[0].FindByText("Collisions"), nullptr);
    EXPECT_EQ(nRun, 7);
    EXPECT_EQ(pRunFor, pKarta);
    ClearMenuChoices();
    ClearTrackedMenus();

    // A command that moves cards is one undo step: Ctrl+Z takes back what it moved and no more
    // (the card taken off by hand before stays off). A command that moves nothing adds no step.
    CKarta* pByHand = nullptr;
    for (CKarta* p : doc.m_pRok->m_lstKarty)
        if (!pByHand && p != pKarta && p->IsPlaced()) pByHand = p;
    ASSERT_NE(pByHand, nullptr);
    doc.TakeUndoCheckpoint();
    UnplaceKarta(pByHand);
    doc.SaveUndoAndSetModified();
    view.m_cardDeveloperCommands = {{0, "Collisions"}, {1, "Place alone"}};
    view.m_fnCardDeveloperCommand = [](int nCommand, CKarta* pFor, CRok&) {
        if (nCommand == 1 && pFor) UnplaceKarta(pFor);  // moves the card
    };
    WriteProfileInt("Develop", "Quorvex", 1);
    const int nStepsBefore = doc.GetUndo()->GetUndoCount();
    QueueMenuChoiceText("Collisions");
    view.OnRButtonDown(0, at);
    EXPECT_EQ(doc.GetUndo()->GetUndoCount(), nStepsBefore) << "nothing moved, no step";
    QueueMenuChoiceText("Place alone");
    view.OnRButtonDown(0, at);
    WriteProfileInt("Develop", "Quorvex", 0);
    ASSERT_FALSE(pKarta->IsPlaced());
    doc.OnEditUndo();
    EXPECT_TRUE(pKarta->IsPlaced()) << "Ctrl+Z takes back what the command moved";
    EXPECT_FALSE(pByHand->IsPlaced()) << "and nothing before it";
    ClearMenuChoices();
    ClearTrackedMenus();
}

}  // namespace
