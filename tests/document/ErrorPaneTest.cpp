// The error pane and the document's commands around it: the pane's height as the user
// left it, the quick check's error list, showing one error item (switching the view
// definition when the grid cannot show it), the command table and the usage counters
// that the checks count.

#include <gtest/gtest.h>

#include <algorithm>

#include "DocumentFixtures.h"
#include "document/CPositionsRecord.h"
#include "document/PlacementView.h"
#include "model/CRok.h"
#include "online/CFeedback.h"
#include "platform/CProfile.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"

using namespace docfix;

namespace {

struct SPaneSplitter : IErrorPaneSplitter {
    int current[2] = {400, 100};
    int minimum[2] = {50, 20};
    void GetRowInfo(int nRow, int& nCurrent, int& nMinimum) const override {
        nCurrent = current[nRow];
        nMinimum = minimum[nRow];
    }
    void SetRowInfo(int nRow, int nIdeal, int) override { current[nRow] = nIdeal; }
    void RecalcLayout() override {}
};

struct SPaneGrid : IPuxDocView, ITriedyView {
    std::vector<std::pair<int, CObject*>> hints;
    int nRedraws = 0;
    void OnUpdate(CPuxDoc*, int nHint, CObject* pHint) override { hints.emplace_back(nHint, pHint); }
    void RepaintKarta(CKarta*) override {}
    void RepaintObjectRows(CObject*) override {}
    void RedrawAllRows() override { ++nRedraws; }
};

struct SPaneMainView : IPuxDocView, IPuxView {
    void OnUpdate(CPuxDoc*, int, CObject*) override {}
};

/// Three view definitions: classes (type 0), teachers (3), rooms (4).
struct SPaneViewDefs : IPohladList {
    CObject defs[3];
    int types[3] = {0, 3, 4};
    CObject* pCurrent = &defs[0];
    CObject* GetCurrentPohlad() const override { return pCurrent; }
    int GetPohladType(const CObject* p) const override {
        for (int i = 0; i < 3; ++i)
            if (p == &defs[i]) return types[i];
        return -1;
    }
    CObject* FindFirstPohladOfType(int nType) const override {
        for (int i = 0; i < 3; ++i)
            if (types[i] == nType) return const_cast<CObject*>(&defs[i]);
        return nullptr;
    }
    void SetCurrentPohlad(CObject* p) override { pCurrent = p; }
};

/// An error item about some records; the grid shows it only under the given view definition.
struct SPaneError : CObject, IErrorItem {
    std::vector<CObject*> records;
    SPaneViewDefs* pDefs = nullptr;
    int nShownUnderType = 3;
    int* pShows = nullptr;
    CObject* CloneErrorItem() const override {
        auto* p = new SPaneError;
        *p = *this;
        return p;
    }
    bool ShowRowsInGrid(ITriedyView*) override {
        ++*pShows;
        return pDefs->GetPohladType(pDefs->pCurrent) == nShownUnderType;
    }
    std::vector<CObject*> GetErrorRecords() const override { return records; }
};

struct SPaneCollector : IErrorItemCollector {
    std::string params;
    int nMode = -1, nOption = -1;
    void CollectErrorItems(CRok&, const std::string& p, int mode, int option, CXList& out) override {
        params = p;
        nMode = mode;
        nOption = option;
        out.AddTail(new CObject);
        out.AddTail(new CObject);
    }
};

}  // namespace

TEST(ErrorPane, ClosingRemembersTheHeightTheUserLeft) {
    ScopedBoxes boxes;
    SPaneSplitter splitter;
    SetErrorPaneSplitter(&splitter);
    CPuxDoc doc;
    doc.ShowErrorPane(0, 0);
    EXPECT_EQ(splitter.current[1], 200);  // the first opening: twice the row
    splitter.current[0] = 420;            // the user drags the pane to 180 pixels
    splitter.current[1] = 180;
    doc.CloseErrorPane();
    EXPECT_EQ(doc.m_nErrorPaneHeight, 180);
    splitter.current[0] = 580;
    splitter.current[1] = 20;
    doc.ShowErrorPane(0, 0);
    EXPECT_EQ(splitter.current[1], 180);
    EXPECT_EQ(splitter.current[0], 420);
    SetErrorPaneSplitter(nullptr);
}

TEST(ErrorPane, RebuildErrorListAsksTheQuickCheck) {
    ScopedBoxes boxes;
    CPuxDoc doc;
    doc.m_ErrorList.AddTail(new CObject);
    doc.RebuildErrorList();  // no generator behind it: the list is emptied
    EXPECT_TRUE(doc.m_ErrorList.IsEmpty());

    SPaneCollector collector;
    SetErrorItemCollector(&collector);
    for (const auto& [nMode, nExpected] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{2, 0}, std::pair{3, 3}}) {
        doc.m_nErrorPaneMode = nMode;
        doc.m_bErrorPaneOption = 1;
        doc.RebuildErrorList();
        EXPECT_EQ(collector.nMode, nExpected);
        EXPECT_EQ(collector.nOption, 1);
        EXPECT_EQ(doc.m_ErrorList.GetCount(), 2);
    }
    EXPECT_EQ(collector.params, "m_nEngine_OptimalizujBody=2 threads=1 jit=0 t2=1000 m_nengine_max_vykop_celkom=40");
    SetErrorItemCollector(nullptr);
}

TEST(ErrorPane, ShowErrorItemSwitchesToAViewThatShowsIt) {
    ScopedBoxes boxes;
    CPuxDoc doc;
    SPaneGrid grid;
    SPaneViewDefs defs;
    doc.AddView(&grid);
    doc.SetPohladList(&defs);
    auto* pTrieda = new CTrieda;
    doc.m_pRok->AddTrieda(pTrieda, false);
    auto* pUcitel = new CUcitel;
    doc.m_pRok->AddUcitel(pUcitel);

    // The item names a plain object, then a teacher, then a class: the teacher's view is taken.
    int nShows = 0;
    CObject plain;
    SPaneError item;
    item.records = {&plain, pUcitel, pTrieda};
    item.pDefs = &defs;
    item.pShows = &nShows;
    doc.ShowErrorItem(&item);
    EXPECT_EQ(defs.pCurrent, &defs.defs[1]);
    EXPECT_EQ(nShows, 2);
    EXPECT_EQ(grid.nRedraws, 1);
    ASSERT_NE(doc.m_pCurrentError, nullptr);
    EXPECT_NE(doc.m_pCurrentError, &item);  // the document keeps a copy
    const CObject* pFirst = doc.m_pCurrentError;
    ASSERT_FALSE(grid.hints.empty());
    EXPECT_EQ(grid.hints.back(), (std::pair<int, CObject*>{110, doc.m_pCurrentError}));
    EXPECT_EQ(std::count_if(grid.hints.begin(), grid.hints.end(), [](auto& h) { return h.first == 12; }), 1);

    // Shown at once under the current view: no switch; the old item is told, then dropped.
    grid.hints.clear();
    nShows = 0;
    doc.ShowErrorItem(&item);
    EXPECT_EQ(nShows, 1);
    ASSERT_EQ(grid.hints.size(), 2u);
    EXPECT_EQ(grid.hints[0].first, 110);
    EXPECT_EQ(grid.hints[0].second, pFirst);
    EXPECT_EQ(grid.hints[1].second, doc.m_pCurrentError);

    // The type of the current view, and a type that no view has, change nothing.
    grid.hints.clear();
    doc.SetActivePohladByType(3);
    doc.SetActivePohladByType(8);
    EXPECT_EQ(defs.pCurrent, &defs.defs[1]);
    EXPECT_TRUE(grid.hints.empty());
    doc.SetActivePohladByType(4);
    EXPECT_EQ(defs.pCurrent, &defs.defs[2]);
    EXPECT_EQ(grid.hints.size(), 1u);
    doc.RemoveView(&grid);
}

TEST(ErrorPane, FindPuxViewTakesTheFirstMainView) {
    CPuxDoc doc;
    SPaneGrid grid;
    SPaneMainView first, second;
    EXPECT_EQ(FindPuxView(doc), nullptr);
    doc.AddView(&grid);
    doc.AddView(&first);
    doc.AddView(&second);
    EXPECT_EQ(FindPuxView(doc), &first);
    EXPECT_EQ(FindTriedyView(doc), &grid);
}

TEST(DocumentCommands, TableRunsCommandsAndGivesTheirState) {
    ScopedBoxes boxes;
    CPuxDoc doc;
    CPuxDoc::SCommandState state;
    EXPECT_FALSE(doc.OnCommand(1));
    EXPECT_FALSE(doc.GetCommandState(1, state));
    for (int nId : CPuxDoc::GetCommandIds()) EXPECT_TRUE(doc.GetCommandState(nId, state)) << nId;

    ASSERT_TRUE(doc.GetCommandState(57643, state));
    EXPECT_FALSE(state.bEnabled);  // nothing to undo yet
    EXPECT_TRUE(doc.OnCommand(57643));

    ASSERT_TRUE(doc.OnCommand(42732));
    EXPECT_EQ(doc.m_bErrorPaneOpen, 1);
    EXPECT_EQ(doc.m_nErrorPaneMode, 3);
    ASSERT_TRUE(doc.GetCommandState(35935, state));
    EXPECT_TRUE(state.bChecked);
    ASSERT_TRUE(doc.OnCommand(42732));
    EXPECT_EQ(doc.m_bErrorPaneOpen, 0);
    // The constraints of the record with no record chosen: the user is told to choose one,
    // and no pane opens (it showed the whole school's check).
    ClearAskedBoxes();
    ASSERT_TRUE(doc.OnCommand(42501));
    EXPECT_EQ(doc.m_bErrorPaneOpen, 0);
    ASSERT_EQ(GetAskedBoxes().size(), 1u);
    EXPECT_EQ(GetAskedBoxes().front().m_strText, TranslateText(CPuxDoc::kChooseRecordFirst));
    CUcitel teacher;
    doc.m_Selector.SelectOnly(2, &teacher);
    ASSERT_TRUE(doc.OnCommand(42501));
    EXPECT_EQ(doc.m_bErrorPaneOpen, 1);
    EXPECT_EQ(doc.m_nErrorPaneMode, 1);
    doc.m_Selector.Clear(true);
    ASSERT_TRUE(doc.OnCommand(42501));  // the open list closes, chosen or not
    EXPECT_EQ(doc.m_bErrorPaneOpen, 0);
    EXPECT_EQ(GetAskedBoxes().size(), 1u);
}

TEST(DocumentCommands, ChecksAreCountedInBothUsageRecordsAndTravelInTheFile) {
    ScopedBoxes boxes;
    ClearPositionsRecord(GetApplicationPositions());
    CPuxDoc doc;
    doc.OnCommand(35935);
    EXPECT_EQ(doc.m_nErrorPaneMode, 0);
    EXPECT_EQ(doc.m_bErrorPaneOpen, 1);
    doc.OnCommand(38993);
    CPuxDoc::TutorialFileName() = "lesson1.pxq";
    doc.OnCommand(38993);  // skipped while the tutorial runs
    CPuxDoc::TutorialFileName().clear();
    EXPECT_EQ(doc.m_Positions->m_nCounters[PositionsRecord::Kontrola], 2);
    EXPECT_EQ(GetApplicationPositions().m_nCounters[PositionsRecord::Kontrola], 2);
    EXPECT_EQ(doc.m_pFeedback->m_nCounters[CFeedback::Kontrola], 2);

    // A working copy counts for the application only.
    CPuxDoc copy;
    copy.m_bScratchCopy = true;
    copy.CountAction(PositionsRecord::Gener);
    EXPECT_EQ(copy.m_Positions->m_nCounters[PositionsRecord::Gener], 0);
    EXPECT_EQ(GetApplicationPositions().m_nCounters[PositionsRecord::Gener], 1);

    // The file carries the document's counters and the saver's; the application's record
    // goes to the profile and comes back.
    CPuxDoc reread;
    ASSERT_TRUE(Load(reread, doc.SaveToBytes()));
    EXPECT_EQ(reread.m_Positions->m_nCounters[PositionsRecord::Kontrola], 2);
    EXPECT_EQ(reread.m_strSaverPositions, FormatPositionsRecord(GetApplicationPositions()));
    const PositionsRecord counted = GetApplicationPositions();
    SaveApplicationPositions(counted);  // what an earlier run left in the profile
    ClearPositionsRecord(GetApplicationPositions());
    {
        ApplicationPositionsRun run;
        EXPECT_EQ(GetApplicationPositions(), counted);
        doc.CountAction(PositionsRecord::Test);
    }
    PositionsRecord loaded;
    LoadApplicationPositions(loaded);
    EXPECT_EQ(loaded.m_nCounters[PositionsRecord::Test], 1);
    EXPECT_EQ(loaded.m_nCounters[PositionsRecord::Kontrola], 2);
    GetApplicationPositions() = counted;

    WriteProfileInt("Develop", "Quorvex", 1);
    ClearAskedBoxes();
    reread.OnCommand(45772);
    ASSERT_EQ(GetAskedBoxes().size(), 1u);
    const std::string text = GetAskedBoxes()[0].m_strText;
    EXPECT_EQ(text, reread.FormatDeveloperStatistics());
    EXPECT_NE(text.find("Kontrola:   2/2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Gener:   0/1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("PublishTimeTable   :0/0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n\nKontrola:2\n"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 5), "Use:0");
    WriteProfileInt("Develop", "Quorvex", 0);
    ClearAskedBoxes();
    reread.OnCommand(45772);
    EXPECT_TRUE(GetAskedBoxes().empty());
    ClearPositionsRecord(GetApplicationPositions());
}
