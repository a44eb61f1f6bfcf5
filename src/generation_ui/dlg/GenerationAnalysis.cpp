/*
 * Runs the generator again and again on a worker thread and turns the conflict shares it collects
 * into values the views can colour. The command at the end asks first and then opens the dialog,
 * whose OnInitDialog starts the worker. After each run the worker leaves its result in members
 * under a mutex; a timer of the dialog picks up the newest one, writes it into the document and
 * repaints. Both ways of closing stop and join the worker before a last Publish.
 */
#include "generation_ui/dlg/GenerationAnalysis.h"

#include <algorithm>
#include <chrono>

#include "core/CFastObList.h"
#include "document/CPuxDoc.h"
#include "engine/ObjectGeneration.h"
#include "generation_ui/dlg/ExtendedAnalysis.h"
#include "model/CRok.h"
#include "model/CRokObject.h"
#include "platform/CDC.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "ui/CTyvBox.h"

IMPLEMENT_DYNAMIC(CGenerAnalysisDlg, CMLDialog)

int RunGenerationAnalysisLoop(const std::function<double()>& fnElapsed, const std::function<void(int nBudget)>& fnRun,
                              const std::atomic<bool>& bStop) {
    int nRun = 0;
    // The stop flag is looked at only between runs, so a run under way has to be ended through the
    // generator's own Stop, as StopWorker does.
    for (; !bStop; ++nRun) {
        const double dElapsed = fnElapsed();
        if (!GenerationAnalysisMayRun(nRun, dElapsed)) break;
        fnRun(GenerationAnalysisBudget(dElapsed));
    }
    return nRun;
}

namespace {

void RegisterGenerAnalysisTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_GENER_ANALYSIS;
        t.m_strCaption = "#3981";
        t.m_controls = {
            {IDC_GANALYSIS_TEXT, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE},
            {IDC_GANALYSIS_BAR, EControlKind::OwnerDraw, "", "", 0, 0, {}, CRect(0, 0, 420, 18)},
            {IDCANCEL, EControlKind::Button, "#1007"},
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

/// The minute's bar.
class CGenerAnalysisDlg::CBar : public IOwnerDrawControl {
public:
    explicit CBar(const CGenerAnalysisDlg& dlg) : m_dlg(dlg) {}
    CSize GetPreferredSize() const override { return CSize(420, 18); }
    void OnPaint(CDC& dc, const CRect& client) override {
        dc.FillSolidRect(client, RGB(255, 255, 255));
        CRect fill = client;
        // Multiplying before dividing keeps the whole-number result useful: 300 of 600 ticks on a
        // width of 420 give 210. The cap holds the bar at full width while a last run goes on past
        // the minute.
        fill.right = fill.left + client.Width() * std::min(m_dlg.m_nTicks, kGenerAnalysisTicks) / kGenerAnalysisTicks;
        dc.FillSolidRect(fill, RGB(6, 176, 37));
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
        CBrush hollow;
        hollow.CreateStockObject(NULL_BRUSH);
        dc.SaveDC();
        dc.SelectObject(&pen);
        dc.SelectObject(&hollow);
        dc.Rectangle(client);
        dc.RestoreDC(-1);
    }

private:
    const CGenerAnalysisDlg& m_dlg;
};

CGenerAnalysisDlg::CGenerAnalysisDlg(CPuxDoc* pDoc, CWnd* pParent)
    : CMLDialog(IDD_GENER_ANALYSIS, pParent), m_pDoc(pDoc) {
    RegisterGenerAnalysisTemplate();
}

CGenerAnalysisDlg::~CGenerAnalysisDlg() { StopWorker(); }

// Sets the flag before it reads the pointer, while the worker stores the pointer before it reads
// the flag, so at least one side notices the other. A second call finds no joinable thread and
// does not wait.
void CGenerAnalysisDlg::StopWorker() {
    m_bStop = true;
    if (CObjectGeneration* pRunning = m_pRunning.load()) pRunning->Stop();
    if (m_worker.joinable()) m_worker.join();
}

bool CGenerAnalysisDlg::OnInitDialog() {
    m_pBar = std::make_unique<CBar>(*this);
    SubclassDlgItem(IDC_GANALYSIS_BAR, m_pBar.get());
    CRok* pRok = m_pDoc->m_pRok;
    m_worker = std::thread([this, pRok] {
        const auto tStart = std::chrono::steady_clock::now();
        const auto elapsed = [tStart] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
        };
        // A preset m_fnRun replaces the generator entirely; the two readers may then be empty,
        // which gives no shares and an all-zero grid. Without it all three are set below.
        std::function<void(int)> fnRun = m_fnRun;
        std::function<std::vector<std::pair<CObject*, float>>()> fnRead = m_fnReadShares;
        std::function<std::array<float, 960>()> fnReadGrid = m_fnReadGrid;
        if (!fnRun) {
            // One model for the whole analysis; its counters add up over the runs.
            m_pGenerator = std::make_unique<CObjectGeneration>(pRok);
            fnRun = [this](int nBudget) {
                m_pGenerator->Prepare(-1);
                m_pGenerator->SetRandomRun(nBudget);
                m_pRunning = m_pGenerator.get();
                if (m_bStop) m_pGenerator->Stop();
                CFastObList unplaced;
                m_pGenerator->Run(nullptr, unplaced);
                m_pRunning = nullptr;
            };
            fnRead = [this] { return m_pGenerator->ReadConflictShares(); };
            fnReadGrid = [this] { return m_pGenerator->ReadAnalysisGrid(); };
        }
        RunGenerationAnalysisLoop(
            elapsed,
            [&](int nBudget) {
                fnRun(nBudget);
                std::vector<std::pair<CObject*, float>> shares = fnRead ? fnRead() : decltype(shares){};
                const std::array<float, 960> grid = fnReadGrid ? fnReadGrid() : std::array<float, 960>{};
                std::lock_guard<std::mutex> lock(m_mutex);
                m_shares = std::move(shares);
                // A run without position figures keeps the last grid that had some.
                if (std::any_of(grid.begin(), grid.end(), [](float f) { return f > 0.0f; })) m_grid = grid;
                m_bNewShares = true;
                ++m_nRuns;
            },
            m_bStop);
        m_pGenerator.reset();
        // Set last: whoever sees it finds the final result stored and the generator gone.
        m_bWorkerDone = true;
    });
    SetTimer(5, 100);
    return CMLDialog::OnInitDialog();
}

// Takes copies under the lock and does the longer work on the records and views without it. With
// nothing new it returns at once, so each tick can call it.
void CGenerAnalysisDlg::Publish() {
    std::vector<std::pair<CObject*, float>> shares;
    std::array<float, 960> grid{};
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_bNewShares) return;
        m_bNewShares = false;
        shares = m_shares;
        grid = m_grid;
    }
    static_assert(CPuxDoc::kAnalysisHeatSize == 960, "the analysis grid: 3 blocks of 10 days x 32 periods");
    if (std::any_of(grid.begin(), grid.end(), [](float f) { return f > 0.0f; }))
        std::copy(grid.begin(), grid.end(), m_pDoc->m_AnalysisHeat.begin());
    // Shares of 2, 5 and 10 become 0.2, 0.5 and 1. If all are 0 the values become 0 and nothing is
    // divided.
    float fMax = 0.0f;
    for (const auto& [pObject, fShare] : shares) fMax = std::max(fMax, fShare);
    for (const auto& [pObject, fShare] : shares)
        if (auto* pRecord = dynamic_cast<CRokObject*>(pObject))
            pRecord->AnalysisValue = fMax > 0.0f ? fShare / fMax : 0.0f;
    m_pDoc->UpdateAllViews(0);
}

void CGenerAnalysisDlg::OnTimer(int nId) {
    if (nId != 5) return;
    ++m_nTicks;
    SetDlgItemText(IDC_GANALYSIS_TEXT, TranslateText("#3981") + ": " + std::to_string(m_nRuns.load()));
    GetDlgItem(IDC_GANALYSIS_BAR)->Invalidate();
    Publish();
    if (!m_bWorkerDone) return;
    KillTimer(5);
    StopWorker();
    // Catches a run stored between the first Publish of this tick and the done flag.
    Publish();
    EndDialog(IDOK);
}

void CGenerAnalysisDlg::OnCancel() {
    KillTimer(5);
    // The interrupted run is still read and stored before the join returns, so the Publish below
    // shows it too.
    StopWorker();
    Publish();
    EndDialog(IDCANCEL);
}

void RunGenerationAnalysis(CPuxDoc& doc) {
    if (!doc.m_pRok) return;
    doc.CloseErrorPane();
    doc.ClearPickedLesson();
    doc.SaveUndoAndSetModified();
    if (ShowMessageButtons(nullptr, TranslateText("#3981"), TranslateText("#3982"), "analyze_gener", 1,
                           TranslateText("#3983"), 2, "Cancel") != 1)
        return;
    // Switched on before the dialog opens, since Publish repaints the views while the runs go on.
    doc.m_bShowAnalysis = true;
    CGenerAnalysisDlg dlg(&doc);
    dlg.DoModal();
    doc.UpdateAllViews(0);
    ShowMessageBox(MB_OK, TranslateText("#3980"), "analyze_gener");
}
