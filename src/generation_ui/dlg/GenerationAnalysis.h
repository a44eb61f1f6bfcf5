#pragma once
// The generation analysis: the generator runs again and again over the whole year with random
// choices for about a minute (at most 6 s a run, at most 20 runs) on a worker thread, and
// after every run the classes, teachers and rooms get their share of the conflicts the search
// met (AnalysisValue, 0..1 of the largest), which the views colour while the document's
// analysis display is on. The runs work on the generator's model: the timetable stays as it
// was. The window shows the minute's progress and stops the analysis on request.

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "ui/CMLDialog.h"

class CObject;
class CObjectGeneration;
class CPuxDoc;

/// The runs of the analysis: while GenerationAnalysisMayRun allows another run after the
/// seconds elapsed (fnElapsed), runs one with its budget in whole seconds (fnRun); stops when
/// bStop is set. The number of runs made.
int RunGenerationAnalysisLoop(const std::function<double()>& fnElapsed, const std::function<void(int nBudget)>& fnRun,
                              const std::atomic<bool>& bStop);

inline constexpr int IDD_GENER_ANALYSIS = 40386;
inline constexpr int IDC_GANALYSIS_BAR = 2271;
inline constexpr int IDC_GANALYSIS_TEXT = 2272;
/// The ticks of the minute the bar shows (one each 100 ms).
inline constexpr int kGenerAnalysisTicks = 600;

class CGenerAnalysisDlg : public CMLDialog {
    DECLARE_DYNAMIC(CGenerAnalysisDlg)
public:
    explicit CGenerAnalysisDlg(CPuxDoc* pDoc, CWnd* pParent = nullptr);
    ~CGenerAnalysisDlg() override;
    bool OnInitDialog() override;
    void OnTimer(int nId) override;
    /// Stops the analysis; what it found so far stays on the records.
    void OnCancel() override;
    /// Writes the newest shares into the records (0..1 of the largest) and the newest position
    /// figures into the document's analysis grid, and repaints the views.
    void Publish();

    /// Runs one run of the budget; default: the year's generator model with random choices.
    std::function<void(int nBudget)> m_fnRun;
    /// The shares after a run (the default reads the generator's counters).
    std::function<std::vector<std::pair<CObject*, float>>()> m_fnReadShares;
    /// The position figures after a run, by day and period (the default reads the generator's
    /// three position nodes); a grid without a figure above 0 leaves the document's as it is.
    std::function<std::array<float, 960>()> m_fnReadGrid;
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bWorkerDone{false};
    std::atomic<int> m_nRuns{0};
    int m_nTicks = 0;

private:
    class CBar;
    void StopWorker();
    CPuxDoc* m_pDoc;
    std::thread m_worker;
    std::unique_ptr<CObjectGeneration> m_pGenerator;
    std::atomic<CObjectGeneration*> m_pRunning{nullptr};
    std::mutex m_mutex;  ///< guards the shares
    std::vector<std::pair<CObject*, float>> m_shares;
    std::array<float, 960> m_grid{};
    bool m_bNewShares = false;
    std::unique_ptr<IOwnerDrawControl> m_pBar;
};

/// The document's generation-analysis command: asks, runs the window, tells the end; the
/// analysis display is on from then on.
void RunGenerationAnalysis(CPuxDoc& doc);
