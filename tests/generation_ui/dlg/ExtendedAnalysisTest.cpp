// The extended analysis with a scripted run: the first-level slices, the split of a failing
// task and the removal of its now superfluous siblings, the stop after the first failing
// first-level task, the draft settings put back; and the generation analysis's time budget.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "document/CPuxDoc.h"
#include "fixtures/SchoolGenerator.h"
#include "generation_ui/dlg/CGenerationCommands.h"
#include "generation_ui/dlg/CTestExtendedDlg.h"
#include "generation_ui/dlg/ExtendedAnalysis.h"
#include "generation_ui/dlg/MarkupView.h"
#include "lessons/CKarta.h"
#include "model/CDraftZlavaObject.h"
#include "model/CRok.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CTrieda.h"
#include "ui/DialogKitFixture.h"

namespace {

// Slices hold 0-based class positions. Seven classes are cut at 7 / 3 = 2, so the first two slices
// get two classes and the last takes the remaining three; the whole set follows as a fourth slice.
// Six classes stay in one piece.
TEST(ExtendedAnalysisSlices, SevenOrMoreClassesGiveThirdsThenAll) {
    using Slices = std::vector<std::vector<int>>;
    EXPECT_EQ(ExtendedAnalysisSlices(6), (Slices{{0, 1, 2, 3, 4, 5}}));
    EXPECT_EQ(ExtendedAnalysisSlices(7), (Slices{{0, 1}, {2, 3}, {4, 5, 6}, {0, 1, 2, 3, 4, 5, 6}}));
    EXPECT_EQ(ExtendedAnalysisSlices(9), (Slices{{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 1, 2, 3, 4, 5, 6, 7, 8}}));
    // No classes still give one slice, an empty one, rather than an empty list of slices.
    EXPECT_EQ(ExtendedAnalysisSlices(0), (Slices{{}}));
}

// The expected values fit min(6, trunc(60 - elapsed + 0.5)): 57.3 gives trunc(3.2) = 3, 59.6 gives
// trunc(0.9) = 0. Past the minute the result may go negative, since 75.0 gives trunc(-14.5) = -14,
// so callers must not take it for a valid duration.
TEST(GenerationAnalysisBudget, SixSecondsAtMostRoundedOutOfAMinute) {
    const struct {
        double dElapsed;
        int nBudget;
    } cases[] = {{0.0, 6}, {53.9, 6}, {54.6, 5}, {57.3, 3}, {59.4, 1}, {59.6, 0}, {61.0, 0}, {75.0, -14}};
    for (const auto& c : cases) EXPECT_EQ(GenerationAnalysisBudget(c.dElapsed), c.nBudget) << c.dElapsed;
    // Both conditions must hold: a budget above zero (57.3 leaves 3 seconds, 59.6 leaves none) and
    // a first argument below 20.
    EXPECT_TRUE(GenerationAnalysisMayRun(0, 57.3));
    EXPECT_FALSE(GenerationAnalysisMayRun(0, 59.6));
    EXPECT_TRUE(GenerationAnalysisMayRun(19, 1.0));
    EXPECT_FALSE(GenerationAnalysisMayRun(20, 1.0));
}

/// The analysis window ticks until its worker has finished, then closes (or runs fn).
void ExtendedAnalysisWindowRuns(std::function<void(CTestExtendedDlg&)> fn = {}) {
    CDialogAction a;
    a.m_kind = EDialogAction::Call;
    a.m_nTemplateId = IDD_TEST_EXTENDED;
    // fn is captured by value because this call runs later, when the window opens, after the
    // helper has returned.
    a.m_call = [fn](CDialog& d) {
        auto& dlg = dynamic_cast<CTestExtendedDlg&>(d);
        // At most 6000 waits of 10 ms, about a minute, so a worker that never finishes cannot hang
        // the test run. The loop then falls through with the window still unfinished.
        for (int i = 0; i < 6000 && !dlg.m_bFinished; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // The timer is driven by hand, as no real one ticks during a scripted dialog action;
            // the loop condition looks at m_bFinished after each tick.
            d.UserTimer(5);
        }
        if (fn)
            fn(dlg);
        else
            d.UserClick(IDCANCEL);
    };
    // The action only waits in the queue, so this helper has to be called before the command or
    // DoModal that opens the window.
    QueueDialogAction(std::move(a));
}

// Tests build a year in doc first and then construct an analysis or a window on it. The year lives
// in the fixture, so it outlives those locals and the class pointers held by their tasks.
class ExtendedAnalysisTest : public DialogKitTest {
protected:
    // Nothing is placed beforehand and there are two lessons per class, so MakeYear(7) gives a
    // year of 14 lessons.
    void MakeYear(int nClasses) {
        SSchoolSize size;
        size.nClasses = nClasses;
        size.nTeachers = 4;
        size.nRooms = 2;
        size.nLessons = nClasses * 2;
        size.nStudents = 0;
        size.nPlacedPercent = 0;
        doc.AdoptRok(GenerateSchool(size, &doc));
    }
    // Dereferences the document's year unchecked, so a year must have been adopted before the
    // first call.
    CRok& Rok() { return *doc.m_pRok; }
    /// Positions (0-based, in the year's class list) of a task's classes.
    std::vector<int> Positions(const CAnalysisTask& task) {
        // Classes are matched by address. The result keeps the order of the task's objects, and an
        // object that is not in the class list adds nothing, so the result can be shorter than the
        // task.
        std::vector<int> positions;
        std::vector<CObject*> classes;
        for (CObject* p : Rok().m_lstTriedy) classes.push_back(p);
        for (CObject* p : task.m_objects)
            for (size_t i = 0; i < classes.size(); ++i)
                if (classes[i] == p) positions.push_back(static_cast<int>(i));
        return positions;
    }
    /// A run that fails exactly when the task holds every class of the set.
    static std::function<bool(const CAnalysisTask&)> FailsWhenHolding(std::set<CObject*> culprits,
                                                                      std::vector<const CAnalysisTask*>& runs) {
        // The culprits are copied, but runs is held by reference and must still exist whenever the
        // callback is called. The recorded pointers refer to the analysis's own tasks and are good
        // only as long as those are.
        return [culprits, &runs](const CAnalysisTask& task) {
            runs.push_back(&task);
            std::set<CObject*> held(task.m_objects.begin(), task.m_objects.end());
            // One missing culprit is enough to pass: with culprits {2, 3} a task holding only 3
            // returns true, while {1, 2, 3} returns false. An empty culprit set would fail every
            // task.
            for (CObject* p : culprits)
                if (!held.count(p)) return true;
            return false;
        };
    }
    CPuxDoc doc;
};

TEST_F(ExtendedAnalysisTest, AllPassingRunsTheThirdsThenAllInOrder) {
    MakeYear(7);
    CExtendedAnalysis analysis(&Rok());
    analysis.CreateTopTasks(CExtendedAnalysis::StartMask(false, false, false));
    analysis.CreateTopTasks(CExtendedAnalysis::StartMask(false, false, false));  // once per mask
    std::vector<const CAnalysisTask*> runs;
    analysis.m_fnRunTask = [&runs](const CAnalysisTask& task) {
        runs.push_back(&task);
        return true;
    };
    EXPECT_TRUE(analysis.RunAll());
    // Four runs, not eight: the repeated CreateTopTasks call with the same mask added nothing.
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(Positions(*runs[0]), (std::vector<int>{0, 1}));
    EXPECT_EQ(Positions(*runs[1]), (std::vector<int>{2, 3}));
    EXPECT_EQ(Positions(*runs[2]), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(Positions(*runs[3]).size(), 7u);
}

TEST_F(ExtendedAnalysisTest, SixClassesGiveOneTask) {
    MakeYear(6);
    CExtendedAnalysis analysis(&Rok());
    analysis.CreateTopTasks(0xFE080);
    ASSERT_EQ(analysis.m_listTopTasks.size(), 1u);
    EXPECT_EQ(analysis.m_listTopTasks[0]->m_objects.size(), 6u);
}

TEST_F(ExtendedAnalysisTest, FailingSetShrinksToItsCoreAndStopsAtTheFirstFailingTopTask) {
    MakeYear(7);
    std::vector<CObject*> classes;
    // The year's list is copied into a vector so that culprits can be picked by position.
    for (CObject* p : Rok().m_lstTriedy) classes.push_back(p);
    CExtendedAnalysis analysis(&Rok());
    analysis.CreateTopTasks(0xFE080);
    std::vector<const CAnalysisTask*> runs;
    // Classes 3 and 4 (positions 2 and 3) cannot be generated together: the slice "2/3" fails.
    analysis.m_fnRunTask = FailsWhenHolding({classes[2], classes[3]}, runs);
    EXPECT_FALSE(analysis.RunAll());
    EXPECT_TRUE(analysis.m_bFinished);
    // 1/3 passes, 2/3 fails and splits into {3} and {4}, which both pass; the last two
    // first-level tasks never run.
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(Positions(*runs[1]), (std::vector<int>{2, 3}));
    // A split leaves out one class at a time, starting with the first, so {2, 3} yields {3} before
    // {2}.
    EXPECT_EQ(Positions(*runs[2]), (std::vector<int>{3}));
    EXPECT_EQ(Positions(*runs[3]), (std::vector<int>{2}));
    // Index 2 is the last third and index 3 the whole year. The whole year would fail too, as it
    // holds the pair, but the run has already stopped at the smaller set.
    EXPECT_FALSE(analysis.m_listTopTasks[2]->m_bFinished);
    EXPECT_FALSE(analysis.m_listTopTasks[3]->m_bFinished);
    // The failing tasks: only the pair.
    std::vector<std::vector<int>> failed;
    // m_bPassed counts only together with m_bFinished, because the queue also holds tasks that
    // never ran.
    for (CAnalysisTask* p : analysis.m_listQueue)
        if (p->m_bFinished && !p->m_bPassed) failed.push_back(Positions(*p));
    EXPECT_EQ(failed, (std::vector<std::vector<int>>{{2, 3}}));
}

TEST_F(ExtendedAnalysisTest, FailingSiblingRemovesTheOthersOfItsSize) {
    MakeYear(4);
    std::vector<CObject*> classes;
    for (CObject* p : Rok().m_lstTriedy) classes.push_back(p);
    CExtendedAnalysis analysis(&Rok());
    analysis.CreateTopTasks(0xFE080);
    std::vector<const CAnalysisTask*> runs;
    // A single class that cannot be generated: every set holding it fails.
    analysis.m_fnRunTask = FailsWhenHolding({classes[3]}, runs);
    EXPECT_FALSE(analysis.RunAll());
    // The four classes fail; of the four sets of three, the first ({2,3,4}) fails and the
    // other three are removed without a run; then {3,4} fails, removing {2,4}; then {4} fails,
    // removing nothing smaller; {3} passes.
    ASSERT_GE(runs.size(), 3u);
    EXPECT_EQ(Positions(*runs[0]).size(), 4u);
    EXPECT_EQ(Positions(*runs[1]), (std::vector<int>{1, 2, 3}));
    int nRemoved = 0;
    for (CAnalysisTask* p : analysis.m_listQueue) {
        if (p->m_bRemoved) {
            ++nRemoved;
            // Removal hits tasks that are still waiting, so a removed task can never be marked as
            // finished.
            EXPECT_FALSE(p->m_bFinished);
        }
    }
    // The three sets of three that were dropped when {1, 2, 3} failed already make up this lower
    // bound.
    EXPECT_GE(nRemoved, 3);
    // The final failing task has one class, and it is the culprit; it is not split.
    const CAnalysisTask* pLast = nullptr;
    // Each match overwrites the one before, so pLast ends as the last failing task in queue order.
    // This relies on smaller sets being queued behind the larger ones they come from.
    for (CAnalysisTask* p : analysis.m_listQueue)
        if (p->m_bFinished && !p->m_bPassed) pLast = p;
    ASSERT_NE(pLast, nullptr);
    EXPECT_EQ(pLast->m_objects, (std::vector<CObject*>{classes[3]}));
    for (const CAnalysisTask* p : runs) EXPECT_FALSE(p->m_bRemoved);
}

TEST_F(ExtendedAnalysisTest, RestoreGivesBackTheDraftSettings) {
    MakeYear(3);
    Rok().m_bDraftMode = false;
    Rok().m_nRelaxMode = 1;
    Rok().m_nGenerLevel = 2;
    // This group is outside the mask analysed below, so the run has to switch it off. Its active
    // flag and relaxed state are therefore real evidence that the draft was restored.
    Rok().FindZlava(ZlavaRelations)->m_bActive = true;
    Rok().FindZlava(ZlavaRelations)->m_nZlavaState = ZlavaStateRelax;
    CExtendedAnalysis analysis(&Rok());
    // The mask is a combination of group flags; the callback below checks that exactly these two
    // are switched on and that the relations group is not.
    analysis.CreateTopTasks(ZlavaTeacherTimeOff | ZlavaEvenDistribution);
    analysis.m_fnRunTask = [this](const CAnalysisTask&) {
        // The run sees the task's draft: its groups active and strict, the rest off.
        EXPECT_TRUE(Rok().m_bDraftMode);
        EXPECT_TRUE(Rok().FindZlava(ZlavaTeacherTimeOff)->m_bActive);
        EXPECT_TRUE(Rok().FindZlava(ZlavaEvenDistribution)->m_bActive);
        EXPECT_FALSE(Rok().FindZlava(ZlavaRelations)->m_bActive);
        EXPECT_EQ(Rok().FindZlava(ZlavaTeacherTimeOff)->m_nZlavaState, ZlavaStateStrict);
        return true;
    };
    EXPECT_TRUE(analysis.RunAll());
    analysis.RestoreDraft();
    EXPECT_FALSE(Rok().m_bDraftMode);
    EXPECT_EQ(Rok().m_nRelaxMode, 1);
    // The level does not return to the 2 set above: after RestoreDraft it is 1.
    EXPECT_EQ(Rok().m_nGenerLevel, 1);
    EXPECT_TRUE(Rok().FindZlava(ZlavaRelations)->m_bActive);
    EXPECT_EQ(Rok().FindZlava(ZlavaRelations)->m_nZlavaState, ZlavaStateRelax);
    EXPECT_FALSE(Rok().FindZlava(ZlavaTeacherTimeOff)->m_bActive);
}

TEST_F(ExtendedAnalysisTest, CommandRunsTheRealGeneratorOnASmallYearAndPutsTheDraftBack) {
    SSchoolSize size;
    size.nClasses = 3;
    size.nTeachers = 4;
    size.nRooms = 2;
    size.nLessons = 6;
    size.nStudents = 0;
    size.nPlacedPercent = 50;  // part of the timetable stands and must stay as it is
    doc.AdoptRok(GenerateSchool(size, &doc));
    Rok().m_bDraftMode = false;
    Rok().m_nRelaxMode = 1;
    // Reduces each card to its placed count, days and period in list order, so two snapshots
    // compare equal only if no card moved and the list order stayed the same.
    auto placements = [this] {
        std::vector<std::vector<int>> cards;
        for (CKarta* p : Rok().m_lstKarty) cards.push_back({p->m_nPlaced, p->m_nDays, p->m_nPeriod});
        return cards;
    };
    const auto before = placements();
    // Guards the later comparison: with no card placed at the start, an unchanged timetable would
    // prove much less.
    ASSERT_TRUE(std::any_of(before.begin(), before.end(), [](const std::vector<int>& card) { return card[0] != 0; }));
    CGenerationCommands commands;
    // Answers and window actions are used up while RunCommand is running, so both must be queued
    // before it.
    QueueAnswer(1);  // the question: analyse
    ExtendedAnalysisWindowRuns();
    ASSERT_TRUE(commands.RunCommand(doc, 40389));
    // The analysis leaves the timetable as it was.
    EXPECT_EQ(placements(), before);
    const std::vector<CMessageBoxRecord> boxes = GetAskedBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    // The small year can be generated: every task passed and nothing is highlighted.
    EXPECT_EQ(boxes[1].m_strText.rfind(TranslateText("#3993"), 0), 0u) << boxes[1].m_strText;
    for (CTrieda* p : Rok().m_lstTriedy) EXPECT_NE(p->m_nHighlight, 5);
    EXPECT_FALSE(Rok().m_bDraftMode);
    EXPECT_EQ(Rok().m_nRelaxMode, 1);
}

TEST_F(ExtendedAnalysisTest, CommandOnAnOverfullYearNamesFailingClasses) {
    // More lessons than a class's week holds: the real generator cannot place a class alone.
    SSchoolSize size;
    size.nClasses = 1;
    // Teachers and rooms are plentiful, so the week of the single class is what runs out, not the
    // staff or the space.
    size.nTeachers = 40;
    size.nRooms = 40;
    size.nLessons = 70;
    size.nStudents = 0;
    size.nPlacedPercent = 0;
    doc.AdoptRok(GenerateSchool(size, &doc));
    CGenerationCommands commands;
    QueueAnswer(1);
    ExtendedAnalysisWindowRuns();
    ASSERT_TRUE(commands.RunCommand(doc, 40389));
    const std::vector<CMessageBoxRecord> boxes = GetAskedBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].m_strText.rfind(TranslateText("#3992"), 0), 0u) << boxes[1].m_strText;
    int nHighlighted = 0;
    for (CTrieda* p : Rok().m_lstTriedy)
        if (p->m_nHighlight == 5) {
            ++nHighlighted;
            EXPECT_NE(boxes[1].m_strText.find(p->GetNameText()), std::string::npos);
        }
    // The year has one class, so the first task cannot be split and that class is itself the
    // smallest failing set.
    EXPECT_EQ(nHighlighted, 1);
}

TEST_F(ExtendedAnalysisTest, CommandCancelledAtTheQuestionRunsNothing) {
    MakeYear(3);
    CGenerationCommands commands;
    // No window action is queued here: after this answer the command must return without opening
    // the analysis window, leaving the question as the only box.
    QueueAnswer(2);
    ASSERT_TRUE(commands.RunCommand(doc, 40389));
    EXPECT_EQ(GetAskedBoxes().size(), 1u);
}

TEST_F(ExtendedAnalysisTest, ReportNamesTheSmallestFailingSets) {
    MakeYear(4);
    std::vector<CObject*> classes;
    for (CObject* p : Rok().m_lstTriedy) classes.push_back(p);
    CExtendedAnalysis analysis(&Rok());
    analysis.CreateTopTasks(0xFE080);
    std::vector<const CAnalysisTask*> runs;
    // The full set fails, then {1, 2, 3}; of its pairs only {1, 2} fails, and both of its single
    // classes pass.
    analysis.m_fnRunTask = FailsWhenHolding({classes[1], classes[2]}, runs);
    ASSERT_FALSE(analysis.RunAll());
    const std::string strText = ExtendedAnalysisReport(analysis, false);
    const std::string strPair =
        static_cast<CRokObject*>(classes[1])->GetNameText() + "," + static_cast<CRokObject*>(classes[2])->GetNameText();
    // The exact match shows that the larger failing sets, all four classes and {1, 2, 3}, are left
    // out of the report.
    EXPECT_EQ(strText, TranslateText("#3992") + "\r\n" + TranslateText("#3999") + ": " + strPair);
}

TEST_F(ExtendedAnalysisTest, WindowStoppedHalfWayPutsTheDraftBack) {
    MakeYear(7);
    Rok().m_bDraftMode = false;
    Rok().m_nRelaxMode = 1;
    CTestExtendedDlg dlg(&doc);
    // Atomic because the worker increments it while the scripted dialog action polls it from the
    // thread that runs the window.
    std::atomic<int> nRuns{0};
    dlg.m_fnRunTask = [&dlg, &nRuns](const CAnalysisTask&) {
        ++nRuns;
        // A long run that only the stop ends.
        while (!dlg.m_analysis.m_bStop) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return true;
    };
    CDialogAction a;
    a.m_kind = EDialogAction::Call;
    a.m_nTemplateId = IDD_TEST_EXTENDED;
    // Waiting for the first run to begin ensures that the cancel arrives in the middle of the
    // analysis, not before it.
    a.m_call = [&nRuns](CDialog& d) {
        while (nRuns == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        d.UserTimer(5);
        // The click asks its question before it returns, so the answer has to be in the queue
        // first.
        QueueAnswer(IDNO);
        d.UserClick(IDCANCEL);  // asked, answered no: the analysis goes on
        EXPECT_FALSE(d.IsEnded());
        QueueAnswer(IDYES);
        d.UserClick(IDCANCEL);
    };
    QueueDialogAction(std::move(a));
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Seven classes make four first-level tasks; the stop ends the first one, and no other may
    // start, although the callback returned true.
    EXPECT_EQ(nRuns, 1);
    // A stopped analysis does not count as finished, yet the draft settings must be put back all
    // the same.
    EXPECT_FALSE(dlg.m_bFinished);
    EXPECT_FALSE(Rok().m_bDraftMode);
    EXPECT_EQ(Rok().m_nRelaxMode, 1);
    EXPECT_EQ(Rok().m_nGenerLevel, 1);
    // Both boxes are the stop question, answered no and then yes; no result box follows a stopped
    // run.
    EXPECT_EQ(GetAskedBoxes().size(), 2u);
}

TEST_F(ExtendedAnalysisTest, WindowListsTheFailingSetAndFollowsItIntoItsDraft) {
    MakeYear(4);
    Rok().m_bDraftMode = false;
    std::vector<CObject*> classes;
    for (CObject* p : Rok().m_lstTriedy) classes.push_back(p);
    CTestExtendedDlg dlg(&doc);
    std::vector<const CAnalysisTask*> runs;
    dlg.m_fnRunTask = FailsWhenHolding({classes[1], classes[2]}, runs);
    ExtendedAnalysisWindowRuns([&classes](CTestExtendedDlg& d) {
        // The four classes fail, then the three that hold the pair, then the pair: the problem
        // list shows them, the newest first.
        ASSERT_EQ(d.m_shownProblems.size(), 3u);
        EXPECT_EQ(d.m_shownProblems[0]->m_objects, (std::vector<CObject*>{classes[1], classes[2]}));
        EXPECT_EQ(d.GetDlgItem(IDC_TEST_EXT_PROBLEMS)->GetCount(), 3);
        EXPECT_EQ(d.GetDlgItem(IDC_TEST_EXT_LOG)->GetCount(), static_cast<int>(d.m_shownLog.size()));
        // Rows of the list match m_shownProblems by index, so row 0 is the newest and smallest
        // failing set, the pair.
        d.GetDlgItem(IDC_TEST_EXT_PROBLEMS)->SetCurSel(0);
        QueueAnswer(IDYES);
        d.UserClick(IDC_TEST_EXT_SHOW);
    });
    // Following a set closes the window with its own result code, which tells the caller to keep
    // the task's draft instead of the earlier settings.
    EXPECT_EQ(dlg.DoModal(), kTestExtendedFollow);
    EXPECT_EQ(dlg.m_nResultKind, 1);
    ASSERT_EQ(dlg.m_listResult.GetCount(), 2);
    EXPECT_TRUE(Rok().m_bDraftMode) << "the followed set's draft stays";
    EXPECT_EQ(static_cast<CTrieda*>(classes[1])->m_nHighlight, 5);
    EXPECT_EQ(static_cast<CTrieda*>(classes[2])->m_nHighlight, 5);
    // Class 0 was part of the larger failing set, but only the classes of the followed set are
    // highlighted.
    EXPECT_NE(static_cast<CTrieda*>(classes[0])->m_nHighlight, 5);
    const std::vector<CMessageBoxRecord> boxes = GetAskedBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].m_strText.rfind(TranslateText("#3992"), 0), 0u);
    EXPECT_EQ(boxes[1].m_strText, TranslateText("#3988"));
}

TEST(ExtendedAnalysisMask, StartMaskAddsRelationsAndCrossedOutTime) {
    // With all three flags off the mask is 0xFE0C0; turning all of them on adds 0x23, that is the
    // bits 0x20, 0x02 and 0x01.
    EXPECT_EQ(CExtendedAnalysis::StartMask(false, false, false), 0xFE0C0);
    EXPECT_EQ(CExtendedAnalysis::StartMask(true, true, true), 0xFE0E3);
}

}  // namespace

namespace {

TEST(ExtendedAnalysisCards, CardsAreMarkupWithTheirRowsAndTheLink) {
    // Built by hand with no mask bits and no objects, so the cards must also cope with an empty
    // task; the text of #3557 then stands in the row for the objects.
    CAnalysisTask task;
    task.m_nMask = 0;
    task.m_bPassed = false;
    CMarkupView log;
    ASSERT_TRUE(log.SetMarkup(ExtendedAnalysisLogCard(task)));
    EXPECT_GT(log.Layout(nullptr, 600), 40) << "three rows inside a border";
    // Labels and values each come out on a line of their own, so the plain text depends on the
    // order of the rows in the card.
    EXPECT_EQ(log.GetPlainText(), TranslateText("#4347") + ":\n" + TranslateText("#4010") + "\n" +
                                      TranslateText("#4000") + ":\n" + ExtendedAnalysisMaskText(0, 1) + "\n" +
                                      TranslateText("#3999") + ":\n" + TranslateText("#3557") + "\n");
    CMarkupView problem;
    ASSERT_TRUE(problem.SetMarkup(ExtendedAnalysisProblemCard(task)));
    // Layout comes before HitLink because a hit is tested against the positions it works out for
    // this width.
    problem.Layout(nullptr, 600);
    // The link lies on the first row, right of the failure text.
    std::string tag;
    // Probes the first row every 4 pixels and stops at the first link, so the test does not depend
    // on how wide the translated text is.
    for (int x = 0; x < 600 && tag.empty(); x += 4) tag = problem.HitLink(CPoint(x, 10));
    EXPECT_EQ(tag, "show_link");
    EXPECT_EQ(problem.HitLink(CPoint(10, 45)), "");
    // Texts with markup characters stay text.
    CMarkupView escaped;
    // The closing tag lacks its final bracket. Markup that is refused must leave the view without
    // any element, not with a half-built tree.
    EXPECT_FALSE(escaped.SetMarkup("<Border><TextBlock Text=\"a < b\"/></Border"));
    EXPECT_FALSE(escaped.HasElement());
}

}  // namespace
