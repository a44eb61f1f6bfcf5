#pragma once
// CGenerProgressDlg: runs one generation on a worker thread and shows it while it
// runs (template 148). The worker builds the generator over the school year and
// runs it; the dialog never touches the generator's model: twice a second its timer
// reads the generator's counters into a snapshot (the figures), paints the bars,
// the card being placed, a history graph of the progress and five indicator rows.
// Stop, finish-the-pass and cancel reach the generator through its atomic flags. The
// worker makes no user-interface call itself: what it has for the window goes into
// the run context's queue (CProgressInfo::PostToGui) and the timer runs it on the
// user-interface thread.
//
// CProgressInfo is the context of one run; CGenZrus the stop question (template 336).

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/CFastObList.h"
#include "engine/Generator.h"
#include "ui/CMLDialog.h"

class CKarta;
class CPuxDoc;
class CRok;
class CGenerProgressDlg;

inline constexpr int IDD_GENER_PROGRESS = 148;
inline constexpr int IDC_GENER_ANIMATION = 1061;
inline constexpr int IDC_GENER_STOP = 1064;
inline constexpr int IDC_GENER_FINISH_LATER = 1067;
inline constexpr int IDC_GENER_BAR_MAIN = 1065;
inline constexpr int IDC_GENER_BAR_PASS = 1066;
inline constexpr int IDC_GENER_CARD_TEXT = 1197;
inline constexpr int IDC_GENER_STATUS = 1821;
inline constexpr int IDC_GENER_NOTE = 1824;
inline constexpr int IDC_GENER_DEVELOPER = 1848;
inline constexpr int IDC_GENER_HISTORY = 1390;
inline constexpr int IDC_GENER_INDICATORS = 1391;
inline constexpr int IDC_GENER_CARD_PANEL = 1394;
inline constexpr int IDD_GEN_ZRUS = 336;
inline constexpr int IDC_GEN_ZRUS_TEXT = 1232;
/// The command that runs one progress update (as a timer tick does).
inline constexpr int IDC_GENER_UPDATE = 106;

/// What the dialog shows of a running generator: one reading per tick.
using SGenerFigures = SGeneratorFigures;

/// The context of one generation run: what the worker generates, its result, and the
/// queue of calls the worker hands to the user-interface thread.
class CProgressInfo : public CObject {
public:
    explicit CProgressInfo(CGenerProgressDlg* pOwner) : m_pOwner(pOwner) {}

    /// The worker's body: collects the objects, builds and runs the generator, copies the
    /// final figures into the dialog and marks it done (last).
    void RunGenerator();
    /// Deletes the owner's generator (its model) once its worker has ended.
    void DeleteGenerator();
    /// Queues a call for the user-interface thread (any thread may call it).
    void PostToGui(std::function<void()> fn);
    /// Runs the queued calls (user-interface thread only).
    void RunGuiCalls();

    CGenerProgressDlg* m_pOwner;
    CFastObList m_lstObjects;               ///< what the generator works on (not owned)
    bool m_bResult = false;
    std::atomic<bool> m_bStopRequested{false};
    std::atomic<bool> m_bFinishRequested{false};  ///< the run is to finish its current pass
    // The run's final figures, written by the worker before the dialog's done flag.
    int m_nFinalUnplaced = 0;
    int m_nFinalRelaxed = -1;               ///< -1: the run left none
    std::int64_t m_nFinalTries = 0;

private:
    std::mutex m_guiMutex;
    std::vector<std::function<void()>> m_guiCalls;
};

class CGenerProgressDlg : public CMLDialog {
    DECLARE_DYNAMIC(CGenerProgressDlg)
public:
    static constexpr int kHistorySize = 2000;
    static constexpr int kTimerMs = 500;
    static constexpr int kBaseIcon = 316;     ///< icons 316..323 of the main window
    static constexpr int kRestIcon = 314;

    /// School year, scope (0 the whole year, 5 the objects of the list), the objects (may be null).
    CGenerProgressDlg(CRok* pRok, int nMode, const CFastObList* pObjects, CWnd* pParent = nullptr);
    ~CGenerProgressDlg() override;

    bool OnInitDialog() override;
    void OnTimer(int nId) override;
    /// Esc and the close box: ignored in improve mode, else the stop question.
    void OnCancel() override;
    /// Reads the figures and repaints what changed (nothing before the generator exists).
    void UpdateProgress();
    /// Stops the run: with bAsk the question first (answer 6 stops, 7 lets the pass finish,
    /// others go on). Nothing while there is no generator.
    void StopGeneration(bool bAsk);
    /// Button 1067: the generator finishes its current pass and ends.
    void OnFinishLater();

    // --- what the drawing computes (also for tests) --------------------------------------------
    /// The filled share of an indicator row (0..1): kind 1 (log10(max(1,v)) - 2) / 4, kinds 2
    /// and 3 v / 20, others 0.5.
    static double IndicatorFraction(int nKind, double dValue);
    /// The main window's icon: 316 + 4 s + q (s: more than one card unplaced; q: quarter of progress).
    static int ProgressIconId(int nUnplaced, int nPos, int nMax);
    /// The card panel's four lines: the card's place (nDen -1: not placed) and its lesson.
    static std::string FormatCardText(const CKarta* pKarta, int nDen, int nPeriod);
    /// The status line: the generator's own text, else what the run is doing by its figures.
    static std::string FormatStatusLine(const SGenerFigures& f, bool bImprove = false);
    /// The translated caption of indicator row 0..4 (tries per second, unplaced cards, broken
    /// rules of high, normal and low importance).
    static std::string IndicatorCaption(int nRow);
    /// Adds a progress sample (per mille) to the history ring.
    void AddHistorySample(int nPos, int nMax);

    // --- caller settings -------------------------------------------------------------------------
    std::string m_strEngineParams;
    bool m_bKeepPlacement = false;    ///< run flag 0x100
    bool m_bImprove = false;          ///< run flag 0x800; Esc and the close box are ignored
    /// The improve dialog's stop: in improve mode the Stop button ends the whole improvement,
    /// not only this pass (the dialog would start the next one).
    std::function<void()> m_fnStopAll;
    /// Runs the generator on the worker (the default builds one over the year and runs it).
    /// A caller may put in a scripted run; it gets the context and answers the result.
    std::function<bool(CProgressInfo&)> m_fnRun;
    /// Reads the figures of the running generator (the default reads m_pGenerator).
    std::function<bool(SGenerFigures&)> m_fnReadFigures;

    // --- state the caller reads after the dialog --------------------------------------------
    CRok* m_pRok;
    int m_nMode;
    CFastObList m_listObjects;
    bool m_bDeveloper = false;
    std::unique_ptr<CProgressInfo> m_pInfo;
    /// The default run's host: the installed host, with the run's messages shown on this
    /// thread (declared before the generator, which uses it).
    std::unique_ptr<IGeneratorHost> m_pRunHost;
    /// The generator of the default run (made before the worker starts; its model is built on
    /// the worker). Null with a scripted run.
    std::unique_ptr<CGeneration> m_pGenerator;
    /// The default run's result, written by the worker before m_bDone; valid when m_bHasResult.
    SGenerateResult m_result;
    bool m_bHasResult = false;
    std::atomic<bool> m_bDone{false};
    int m_nUnplaced = 0;
    int m_nRelaxed = -1;               ///< -1 until the first update
    std::int64_t m_nTries = 0;
    int m_nTriesPerSecond = 0;
    std::array<int, 8> m_aViolations{};
    std::string m_strStatus;
    CKarta* m_pShownCard = nullptr;
    std::array<int, kHistorySize> m_aHistory{};
    int m_nHistoryPos = 0;
    int m_nHistoryMax = 0;
    int m_nUpdates = 0;
    int m_nIconId = kRestIcon;         ///< the icon the main window should show
    SGenerFigures m_figures;           ///< the last reading

    /// A drawn progress bar (controls 1065 and 1066).
    struct SBar {
        int nMax = 100;
        int nPos = 0;
        int nShownPos = -1;
        bool bEnabled = true;
    };
    SBar m_barMain;
    SBar m_barPass;

private:
    class CPainter;
    bool ReadGeneratorFigures(SGenerFigures& f) const;
    bool DefaultRun(CProgressInfo& info);
    void DrawBar(CDC& dc, const CRect& rect, const SBar& bar, bool bShowShare) const;
    void DrawHistoryGraph(CDC& dc, const CRect& rect) const;
    void DrawIndicators(CDC& dc, const CRect& rect) const;
    void DrawIndicatorRow(CDC& dc, const CRect& rect, const std::string& strIcon, std::int64_t nValue,
                          int nKind, const std::string& strCaption = {}) const;
    void DrawCardPanel(CDC& dc, const CRect& rect) const;
    void FinishWorker();

    std::thread m_worker;
    std::vector<std::unique_ptr<IOwnerDrawControl>> m_painters;
    std::int64_t m_nUiStartMs = 0;
    friend class CProgressInfo;
};

/// The stop question: 6 stop, 7 finish the pass, 2 go on.
class CGenZrus : public CMLDialog {
    DECLARE_DYNAMIC(CGenZrus)
public:
    explicit CGenZrus(bool bOptimizing, CWnd* pParent = nullptr);
    bool OnInitDialog() override;

private:
    bool m_bOptimizing;
};
