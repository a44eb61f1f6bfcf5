// The generation progress dialog headless with a scripted generator on its worker
// thread: the end on the first tick, the stop question's answers, Esc in improve
// mode, the second bar, the indicator maths, the icon and the history ring; the small
// progress window's percentage.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ui/DialogKitFixture.h"
#include "generation_ui/dlg/CGenerProgressDlg.h"
#include "ui/CProgressDlg.h"

namespace {

// Drives the generation progress dialog and the small progress window without a screen or a real
// generator. Tests that run the dialog first replace its run and figure callbacks, then queue
// clicks, keys and calls, and only then enter DoModal, which plays the queue in order. The
// scripted run sits on the worker thread and watches the dialog's shared stop and finish flags, so
// a test must raise one of them or script a run that ends at once. The static formatting helpers
// and the history ring are checked by direct calls.
class GenerProgressDlgTest : public DialogKitTest {};

/// Waits until the worker is done, then ticks the timer once.
void TickWhenDone(CDialog& d) {
    // The cast is unchecked, so this may only be queued for the progress dialog itself.
    auto& g = static_cast<CGenerProgressDlg&>(d);
    // The wait is capped at 500 sleeps of 10 ms, about five seconds; after that the tick is sent
    // even if the worker is still running, so a stuck run shows up as a failed expectation in the
    // caller.
    for (int i = 0; i < 500 && !g.m_bDone.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    d.UserTimer(1);
}

/// A scripted generator: fixed figures; the run waits for the dialog's stop or finish flag
/// unless it ends at once.
void ScriptGenerator(CGenerProgressDlg& dlg, bool bEndAtOnce, SGenerFigures figures) {
    // The figures are captured by value because the callback is used during DoModal, long after
    // this function has returned.
    dlg.m_fnReadFigures = [figures](SGenerFigures& f) {
        f = figures;
        return true;
    };
    dlg.m_fnRun = [bEndAtOnce](CProgressInfo& info) {
        // With bEndAtOnce the condition is false at the first check and the run returns
        // immediately; otherwise it polls both flags every 2 ms, so either one releases the
        // worker.
        while (!bEndAtOnce && !info.m_bStopRequested && !info.m_bFinishRequested)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return true;
    };
}

TEST_F(GenerProgressDlgTest, ARunThatEndsEarlyClosesWithOkOnTheFirstTick) {
    CGenerProgressDlg dlg(nullptr, 0, nullptr);
    SGenerFigures f;
    f.nUnplaced = 3;
    f.nRelaxed = 2;
    // This count does not fit in 32 bits, so a narrowing anywhere between the figures and m_nTries
    // would change the value compared below.
    f.nTries = 5000000000LL;
    ScriptGenerator(dlg, true, f);
    QueueCall([](CDialog& d) {
        EXPECT_TRUE(d.HasTimer(1));
        TickWhenDone(d);
        EXPECT_TRUE(d.IsEnded());
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nUnplaced, 3);
    EXPECT_EQ(dlg.m_nRelaxed, 2);
    EXPECT_EQ(dlg.m_nTries, 5000000000LL);
    EXPECT_FALSE(dlg.HasTimer(1));
}

TEST_F(GenerProgressDlgTest, StopQuestionAnswers) {
    struct Case {
        int nAnswer;
        int nResult;
        bool bFinish;
        bool bStop;
    };
    // No lets the run finish and keep its result, so the dialog ends with IDOK; Yes abandons it
    // and the dialog ends with IDCANCEL.
    const Case cases[] = {{IDNO, IDOK, true, false}, {IDYES, IDCANCEL, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nAnswer);
        CGenerProgressDlg dlg(nullptr, 0, nullptr);
        ScriptGenerator(dlg, false, SGenerFigures());
        QueueClick(IDC_GENER_STOP);
        CDialogAction answer;
        answer.m_kind = EDialogAction::Call;
        // Binding the action to the question's template keeps it from being played on the progress
        // dialog underneath.
        answer.m_nTemplateId = IDD_GEN_ZRUS;
        answer.m_call = [&c](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_GEN_ZRUS_TEXT), "#1487");
            d.UserClick(c.nAnswer);
        };
        QueueDialogAction(answer);
        // Only the No answer needs a tick: the finish flag releases the worker, and the next timer
        // event then closes the dialog. After Yes the dialog is expected to end without one.
        if (c.nResult == IDOK) QueueCall(TickWhenDone);
        EXPECT_EQ(dlg.DoModal(), c.nResult);
        EXPECT_EQ(dlg.m_pInfo->m_bFinishRequested.load(), c.bFinish);
        EXPECT_EQ(dlg.m_pInfo->m_bStopRequested.load(), true);  // set when the dialog ends either way
    }
}

TEST_F(GenerProgressDlgTest, GoingOnAfterTheQuestionKeepsRunningAndEscIsIgnoredInImproveMode) {
    CGenerProgressDlg dlg(nullptr, 0, nullptr);
    ScriptGenerator(dlg, false, SGenerFigures());
    QueueClick(IDC_GENER_STOP);
    CDialogAction goOn;
    goOn.m_kind = EDialogAction::Click;
    // IDCANCEL in the question is the third answer: neither finish nor stop, so the scripted run
    // keeps waiting and the dialog stays open.
    goOn.m_nId = IDCANCEL;
    goOn.m_nTemplateId = IDD_GEN_ZRUS;
    QueueDialogAction(goOn);
    QueueCall([](CDialog& d) {
        EXPECT_FALSE(d.IsEnded());
        EXPECT_TRUE(d.HasTimer(1));  // restarted
        static_cast<CGenerProgressDlg&>(d).m_bImprove = true;
    });
    QueueKey(VK_ESCAPE);
    QueueCall([](CDialog& d) {
        EXPECT_FALSE(d.IsEnded());
        // Escape has left the run waiting, so it has to be asked to finish here; otherwise
        // TickWhenDone would use up its whole wait with the worker still busy.
        static_cast<CGenerProgressDlg&>(d).OnFinishLater();
        TickWhenDone(d);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(GenerProgressDlgTest, TheSecondBarIsDisabledBelowTwoPasses) {
    struct Case {
        int nPassPos, nPassMax;
        bool bEnabled;
        int nShownMax, nShownPos;
    };
    // With a pass maximum of 0 or 1 the bar is disabled and shows 0 of 1, even when the position
    // is 1; from two passes on it shows the real figures, here 4 of 10.
    const Case cases[] = {{0, 0, false, 1, 0}, {1, 1, false, 1, 0}, {4, 10, true, 10, 4}};
    for (const Case& c : cases) {
        CGenerProgressDlg dlg(nullptr, 0, nullptr);
        SGenerFigures f;
        f.nPassPos = c.nPassPos;
        f.nPassMax = c.nPassMax;
        f.nProgressPos = 50;
        f.nProgressMax = 100;
        ScriptGenerator(dlg, false, f);
        QueueCall([&c](CDialog& d) {
            auto& g = static_cast<CGenerProgressDlg&>(d);
            // Called directly so that the figures reach the controls while the run is still
            // waiting, with no dependence on the timer.
            g.UpdateProgress();
            EXPECT_EQ(d.GetDlgItem(IDC_GENER_BAR_PASS)->IsWindowEnabled(), c.bEnabled);
            EXPECT_EQ(g.m_barPass.nMax, c.nShownMax);
            EXPECT_EQ(g.m_barPass.nPos, c.nShownPos);
            EXPECT_EQ(g.m_barMain.nPos, 50);
            // 50 of 100 is two quarters, so the icon is 316 + 2; IndicatorMathsAndIcon covers the
            // numbering.
            EXPECT_EQ(g.m_nIconId, 318);
            g.OnFinishLater();
            TickWhenDone(d);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
}

TEST_F(GenerProgressDlgTest, IndicatorMathsAndIcon) {
    struct Fraction {
        int nKind;
        double dValue, dFraction;
    };
    // The kind 1 rows fit a logarithmic scale from 100 to 1e6: 1e4 has exponent 4, and (4 - 2) / 4
    // is 0.5. Values outside a scale are clamped to 0 or 1, which also covers 0, whose logarithm
    // does not exist. An unknown kind such as 7 gives the middle, 0.5.
    const Fraction fractions[] = {{1, 100, 0.0},  {1, 1e6, 1.0}, {1, 1e4, 0.5},  {1, 0, 0.0},  {1, 1e9, 1.0},
                                  {2, 10, 0.5},   {2, 40, 1.0},  {3, 5, 0.25},   {3, -3, 0.0}, {7, 12345, 0.5}};
    for (const Fraction& c : fractions)
        EXPECT_DOUBLE_EQ(CGenerProgressDlg::IndicatorFraction(c.nKind, c.dValue), c.dFraction) << c.nKind << " " << c.dValue;
    struct Icon {
        int nUnplaced, nPos, nMax, nIcon;
    };
    // The rows fit a base of 316 for at most one unplaced card and 320 from two, plus one per full
    // quarter of progress, at most 3: 99 of 100 gives 316 + 3, and 100 of 100 gives 320 + 3 rather
    // than 324. A maximum of 0 stays at the base instead of dividing by zero.
    const Icon icons[] = {{0, 0, 100, 316}, {1, 99, 100, 319}, {2, 25, 100, 321}, {2, 100, 100, 323}, {5, 3, 0, 320}};
    for (const Icon& c : icons)
        EXPECT_EQ(CGenerProgressDlg::ProgressIconId(c.nUnplaced, c.nPos, c.nMax), c.nIcon) << c.nUnplaced << " " << c.nPos;
}

TEST_F(GenerProgressDlgTest, TheHistoryRingWrapsAndKeepsTheBest) {
    CGenerProgressDlg dlg(nullptr, 0, nullptr);
    // Samples are stored in thousandths of the maximum, so this one is 900. The loop below
    // overwrites its slot, yet m_nHistoryMax must still be 900: the best is carried along, not
    // searched for in the ring.
    dlg.AddHistorySample(900, 1000);
    for (int i = 0; i < 10000; ++i) dlg.AddHistorySample(i % 500, 1000);
    EXPECT_EQ(dlg.m_nHistoryPos, 10001 % CGenerProgressDlg::kHistorySize);
    EXPECT_EQ(dlg.m_nHistoryMax, 900);
    EXPECT_EQ(dlg.m_aHistory[1], 9999 % 500);  // the newest sample in slot 10001 mod 2000
    // 1 of 3 is 333.3 thousandths and is cut to 333; it lands in the slot after the previous
    // newest sample.
    dlg.AddHistorySample(1, 3);
    EXPECT_EQ(dlg.m_aHistory[2], 333);
}

TEST_F(GenerProgressDlgTest, TheStatusLineSaysWhatTheRunDoesAndEveryRowHasACaption) {
    struct Case {
        const char* pszStatus;
        int nPos, nMax;
        bool bOptimizing;
        std::string strLine;
    };
    // A status text from the generator wins over everything else. Without one, a maximum of 0
    // gives the text without figures, a position past the maximum is shown as the maximum (12 of
    // 10 becomes 10 / 10), and optimizing replaces the count altogether.
    const Case cases[] = {{"Count: 3", 4, 10, false, "Count: 3"},
                          {"", 0, 0, false, TranslateText("#6301")},
                          {"", 4, 10, false, TranslateText("#6314") + ": 4 / 10"},
                          {"", 12, 10, false, TranslateText("#6314") + ": 10 / 10"},
                          {"", 10, 10, true, TranslateText("#6315")}};
    for (const Case& c : cases) {
        SGenerFigures f;
        f.strStatus = c.pszStatus;
        f.nProgressPos = c.nPos;
        f.nProgressMax = c.nMax;
        f.bOptimizing = c.bOptimizing;
        EXPECT_EQ(CGenerProgressDlg::FormatStatusLine(f), c.strLine) << c.nPos << " " << c.nMax;
    }
    // The line the dialog shows while a scripted run places its cards.
    CGenerProgressDlg dlg(nullptr, 0, nullptr);
    SGenerFigures f;
    f.nProgressPos = 7;
    f.nProgressMax = 20;
    ScriptGenerator(dlg, false, f);
    QueueCall([](CDialog& d) {
        static_cast<CGenerProgressDlg&>(d).UpdateProgress();
        EXPECT_EQ(d.GetDlgItemText(IDC_GENER_STATUS), TranslateText("#6314") + ": 7 / 20");
        static_cast<CGenerProgressDlg&>(d).OnFinishLater();
        TickWhenDone(d);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Valid rows are 0 to 4; the first index past them must give an empty caption.
    for (int nRow = 0; nRow < 5; ++nRow) EXPECT_FALSE(CGenerProgressDlg::IndicatorCaption(nRow).empty()) << nRow;
    EXPECT_EQ(CGenerProgressDlg::IndicatorCaption(1), TranslateText("#2770"));
    EXPECT_TRUE(CGenerProgressDlg::IndicatorCaption(5).empty());
}

TEST_F(GenerProgressDlgTest, ProgressWindowPercentage) {
    struct Case {
        int nPos, nLow, nHigh;
        const char* pszText;
    };
    // A position past the range wraps round, so 150 and 250 of 100 both show 50.00%, while exactly
    // 100 stays at 100.00%. Position 0 shows 1.00%, and an empty range gives 0.00% without a
    // division.
    const Case cases[] = {{0, 0, 100, "1.00%"},   {150, 0, 100, "50.00%"}, {100, 0, 100, "100.00%"},
                          {45, 0, 100, "45.00%"}, {250, 0, 100, "50.00%"}, {3, 0, 0, "0.00%"}};
    for (const Case& c : cases) EXPECT_EQ(CProgressDlg::FormatPercent(c.nPos, c.nLow, c.nHigh), c.pszText) << c.nPos;

    CProgressDlg dlg(-9);
    ASSERT_TRUE(dlg.CreateModelessWithRange(200));
    EXPECT_FALSE(dlg.GetDlgItem(IDC_PROGRESS_BAR)->IsWindowVisible());
    EXPECT_EQ(dlg.GetDlgItemText(IDC_PROGRESS_MESSAGE), "#3038");
    dlg.SetProgress(50);
    // The range set at creation is 200, so 50 is a quarter of it.
    EXPECT_EQ(dlg.GetDlgItemText(IDC_PROGRESS_PERCENT), "25.00%");
    // The window is modeless, so no DoModal return closes it and the test has to destroy it.
    dlg.DestroyWindow();
}

}  // namespace
