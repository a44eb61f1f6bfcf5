// Command 37959 over the demo: the cards whose classrooms were taken get classrooms again, and
// no card moves (a plain count over the cards); cancel changes nothing.

#include <gtest/gtest.h>

#include <map>

#include "document/CPuxDoc.h"
#include "generation_ui/dlg/CGenerationCommands.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/FileUtil.h"
#include "platform/MessageBox.h"
#include "ui/DialogKitFixture.h"

namespace {

class RoomGenerationTest : public DialogKitTest {};

TEST_F(RoomGenerationTest, MissingClassroomsAreAssignedAndNoCardMoves) {
    CPuxDoc doc;
    ASSERT_TRUE(doc.ReadDocumentFile((GetProgramDataFolder() / "demos" / "demo.pux").string())) << doc.GetLastError();
    CRok& rok = *doc.m_pRok;
    CGenerationCommands commands;
    doc.SetGenerationFrontEnd(&commands);
    // Take the classrooms of the first twenty placed cards that hold all of theirs.
    std::map<CKarta*, std::pair<int, int>> places;
    int nTaken = 0;
    for (CKarta* pKarta : rok.m_lstKarty) {
        if (!pKarta->IsPlaced()) continue;
        places[pKarta] = {pKarta->m_nDays, pKarta->m_nPeriod};
        if (nTaken < 20 && !pKarta->IsLocked() && pKarta->AreAllUcebnaAssigned() && pKarta->GetUcebnaInSlot(0)) {
            pKarta->ReleaseAllUcebna();
            ++nTaken;
        }
    }
    ASSERT_EQ(nTaken, 20);
    const auto countWithout = [&rok] {
        int n = 0;
        for (CKarta* pKarta : rok.m_lstKarty) n += pKarta->IsPlaced() && !pKarta->AreAllUcebnaAssigned() ? 1 : 0;
        return n;
    };
    const int nWithout = countWithout();
    ASSERT_GE(nWithout, 20);

    QueueAnswer(99);  // cancel: nothing
    EXPECT_TRUE(commands.RunCommand(doc, 37959));
    EXPECT_EQ(countWithout(), nWithout);

    QueueAnswer(11);  // only the missing classrooms
    EXPECT_TRUE(commands.RunCommand(doc, 37959));
    EXPECT_LT(countWithout(), nWithout - 10) << "most cards got their classrooms back";
    for (const auto& [pKarta, place] : places) {
        EXPECT_TRUE(pKarta->IsPlaced());
        EXPECT_EQ(pKarta->m_nDays, place.first);
        EXPECT_EQ(pKarta->m_nPeriod, place.second);
    }
    doc.SetGenerationFrontEnd(nullptr);
    doc.OnCloseDocument();
}

}  // namespace
