// The generation analysis: the run budget over the minute, the shares written to the records,
// and the real generator stopped after its first run with the timetable left as it was.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "document/CPuxDoc.h"
#include "fixtures/SchoolGenerator.h"
#include "generation_ui/dlg/CGenerationCommands.h"
#include "generation_ui/dlg/GenerationAnalysis.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"
#include "ui/DialogKitFixture.h"

namespace {

TEST(GenerationAnalysisLoop, BudgetsFollowTheMinuteAndTwentyRunsAtMost) {
    // The clock jumps as the runs say: a run of b seconds takes b seconds.
    double dNow = 0.0;
    std::vector<int> budgets;
    std::atomic<bool> bStop{false};
    const int nRuns = RunGenerationAnalysisLoop([&dNow] { return dNow; },
                                                [&](int nBudget) {
                                                    budgets.push_back(nBudget);
                                                    dNow += nBudget == 6 ? 6.0 : nBudget;
                                                    if (budgets.size() == 9) dNow = 57.3;
                                                },
                                                bStop);
    // Nine runs of 6 s, then 57.3 s gives 3 s (60.3 s: nothing left).
    ASSERT_EQ(nRuns, 10);
    EXPECT_EQ(budgets.back(), 3);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(budgets[static_cast<std::size_t>(i)], 6);

    // 59.6 s elapsed: no run.
    budgets.clear();
    EXPECT_EQ(RunGenerationAnalysisLoop([] { return 59.6; }, [&](int n) { budgets.push_back(n); }, bStop), 0);
    // Quick runs: twenty at most.
    EXPECT_EQ(RunGenerationAnalysisLoop([] { return 1.0; }, [](int) {}, bStop), 20);
    // A stop ends it before the next run.
    bStop = true;
    EXPECT_EQ(RunGenerationAnalysisLoop([] { return 1.0; }, [](int) {}, bStop), 0);
}

class GenerationAnalysisTest : public DialogKitTest {
protected:
    void MakeYear(int nPlacedPercent) {
        SSchoolSize size;
        size.nClasses = 3;
        size.nTeachers = 5;
        size.nRooms = 3;
        size.nLessons = 18;
        size.nStudents = 0;
        size.nPlacedPercent = nPlacedPercent;
        doc.AdoptRok(GenerateSchool(size, &doc));
    }
    std::vector<std::vector<int>> Places() {
        std::vector<std::vector<int>> cards;
        for (CKarta* p : doc.m_pRok->m_lstKarty) cards.push_back({p->m_nPlaced, p->m_nDays, p->m_nPeriod});
        return cards;
    }
    static void TickUntil(int nTemplate, std::function<bool(CGenerAnalysisDlg&)> fnStop) {
        CDialogAction a;
        a.m_kind = EDialogAction::Call;
        a.m_nTemplateId = nTemplate;
        a.m_call = [fnStop](CDialog& d) {
            auto& dlg = dynamic_cast<CGenerAnalysisDlg&>(d);
            for (int i = 0; i < 12000 && !d.IsEnded(); ++i) {
                if (fnStop && fnStop(dlg)) {
                    d.UserClick(IDCANCEL);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                d.UserTimer(5);
            }
        };
        QueueDialogAction(std::move(a));
    }
    CPuxDoc doc;
};

TEST_F(GenerationAnalysisTest, SharesBecomeValuesOfTheLargestAndTheDisplayTurnsOn) {
    MakeYear(0);
    CTrieda* pClass = doc.m_pRok->m_lstTriedy.GetAt(0);
    CUcitel* pTeacher = doc.m_pRok->m_lstUcitelia.GetAt(0);
    CGenerationCommands commands;
    // Quick scripted runs whose class counter grows.
    int nRun = 0;
    CGenerAnalysisDlg dlg(&doc);
    dlg.m_fnRun = [&nRun](int) { ++nRun; };
    dlg.m_fnReadShares = [&] {
        return std::vector<std::pair<CObject*, float>>{{pClass, 2.0f * nRun}, {pTeacher, 8.0f}};
    };
    // The position figures: the teachers' block, day 2, period 3, until the last run finds none.
    dlg.m_fnReadGrid = [&] {
        std::array<float, 960> grid{};
        if (nRun < 20) grid[320 + 2 * 32 + 3] = 1.0f;
        grid[0] = nRun < 20 ? 0.25f : 0.0f;
        return grid;
    };
    TickUntil(IDD_GENER_ANALYSIS, {});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The analysis grid of the document holds the last run with figures.
    EXPECT_FLOAT_EQ(doc.m_AnalysisHeat[320 + 2 * 32 + 3], 1.0f);
    EXPECT_FLOAT_EQ(doc.m_AnalysisHeat[0], 0.25f);
    EXPECT_FLOAT_EQ(doc.m_AnalysisHeat[1], 0.0f);
    EXPECT_EQ(nRun, 20) << "quick runs: twenty at most";
    EXPECT_FLOAT_EQ(pClass->AnalysisValue, 1.0f);  // 40 of 40
    EXPECT_FLOAT_EQ(pTeacher->AnalysisValue, 0.2f);
    EXPECT_LT(doc.m_pRok->m_lstTriedy.GetAt(1)->AnalysisValue, 0.0f) << "no value: untouched";

    // The display switch of the ribbon.
    const bool bBefore = doc.m_bShowAnalysis;
    EXPECT_TRUE(commands.RunCommand(doc, 40387));
    EXPECT_NE(doc.m_bShowAnalysis, bBefore);
}

TEST_F(GenerationAnalysisTest, TheRealGeneratorStoppedAfterItsFirstRunLeavesTheTimetable) {
    MakeYear(50);
    const auto before = Places();
    QueueAnswer(1);  // analyse
    TickUntil(IDD_GENER_ANALYSIS, [](CGenerAnalysisDlg& dlg) { return dlg.m_nRuns >= 1; });
    CGenerationCommands commands;
    EXPECT_TRUE(commands.RunCommand(doc, 40386));
    EXPECT_TRUE(doc.m_bShowAnalysis);
    EXPECT_EQ(Places(), before);
    int nValues = 0;
    for (CTrieda* p : doc.m_pRok->m_lstTriedy) nValues += p->AnalysisValue >= 0.0f;
    EXPECT_EQ(nValues, doc.m_pRok->m_lstTriedy.GetCount()) << "every class has its share";
    const std::vector<CMessageBoxRecord> boxes = GetAskedBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].m_strText.rfind(TranslateText("#3980"), 0), 0u);
}

TEST_F(GenerationAnalysisTest, CancelAtTheQuestionRunsNothing) {
    MakeYear(0);
    QueueAnswer(2);
    CGenerationCommands commands;
    EXPECT_TRUE(commands.RunCommand(doc, 40386));
    EXPECT_FALSE(doc.m_bShowAnalysis);
    EXPECT_EQ(GetAskedBoxes().size(), 1u);
}

}  // namespace
