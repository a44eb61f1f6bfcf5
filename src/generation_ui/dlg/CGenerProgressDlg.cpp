/*
 * Runs one timetable generation on a worker thread and shows its progress from a timer on the
 * window's thread. OnInitDialog builds the run context, the host and the generator, and starts the
 * worker after them; a caller can supply m_fnRun to run something else in the generator's place.
 * Each tick shows the worker's queued messages and copies a set of figures into the dialog, from
 * which the painters draw. The worker sets m_bDone as its last act, and the next tick joins it and
 * closes the dialog. A stop sets the request flag, tells the generator and joins too, since the
 * worker uses members of the dialog.
 */
#include "generation_ui/dlg/CGenerProgressDlg.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "document/CPuxDoc.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/CDC.h"
#include "platform/CProfile.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "ui/SkinImage.h"

IMPLEMENT_DYNAMIC(CGenerProgressDlg, CMLDialog)
IMPLEMENT_DYNAMIC(CGenZrus, CMLDialog)

namespace {

/// The button-face colour behind the indicator rows.
constexpr COLORREF kGenerProgressButtonFace = RGB(240, 240, 240);

std::int64_t GenerProgressNowMs() {
    // A steady clock does not jump when the system time is changed. Its values mean something only
    // as differences.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

/// A plain read of a counter the worker writes: whole, possibly one step old.
template <class T>
T GenerProgressRead(T& value) {
    return std::atomic_ref<T>(value).load(std::memory_order_relaxed);
}

// The owner-drawn controls are mere places here; OnInitDialog gives each of them its painter.
void RegisterGenerProgressTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_GENER_PROGRESS;
        t.m_strCaption = "#1129";
        t.m_controls.push_back({IDC_GENER_STATUS, EControlKind::Static, ""});
        t.m_controls.push_back({IDC_GENER_BAR_MAIN, EControlKind::OwnerDraw, "", "#1132", 0, 0, {}, CRect(0, 0, 360, 18)});
        t.m_controls.push_back({IDC_GENER_BAR_PASS, EControlKind::OwnerDraw, "", "", 0, 0, {}, CRect(0, 0, 360, 10)});
        t.m_controls.push_back({IDC_GENER_CARD_PANEL, EControlKind::OwnerDraw, "", "", 0, 0, {}, CRect(0, 0, 360, 64)});
        t.m_controls.push_back({IDC_GENER_CARD_TEXT, EControlKind::Static, "", "", 0, DCS_CENTER | DCS_HIDDEN});
        t.m_controls.push_back({IDC_GENER_HISTORY, EControlKind::OwnerDraw, "", "", 0, 0, {}, CRect(0, 0, 360, 90)});
        t.m_controls.push_back({IDC_GENER_INDICATORS, EControlKind::OwnerDraw, "", "", 0, 0, {}, CRect(0, 0, 360, 80)});
        t.m_controls.push_back({IDC_GENER_NOTE, EControlKind::Static, ""});
        t.m_controls.push_back({IDC_GENER_ANIMATION, EControlKind::Static, "", "", 0, DCS_HIDDEN});
        t.m_controls.push_back({IDC_GENER_DEVELOPER, EControlKind::Button, "@", "", 0, DCS_HIDDEN});
        t.m_controls.push_back({IDC_GENER_FINISH_LATER, EControlKind::Button, "#1133", "", 0, DCS_HIDDEN});
        t.m_controls.push_back({IDC_GENER_STOP, EControlKind::Button, "#1130"});
        t.m_controls.push_back({-1, EControlKind::Static, "?Gener_progress"});
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

// StopGeneration reads the three buttons as stop now (IDYES), finish the current pass (IDNO) and
// go on (IDCANCEL).
void RegisterGenZrusTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_GEN_ZRUS;
        t.m_strCaption = "#1079";
        t.m_controls.push_back({IDC_GEN_ZRUS_TEXT, EControlKind::Static, "#1487"});
        t.m_controls.push_back({IDYES, EControlKind::Button, "#1485", "", 0, DCS_DEFAULT});
        t.m_controls.push_back({IDNO, EControlKind::Button, "#1488"});
        t.m_controls.push_back({IDCANCEL, EControlKind::Button, "#1486"});
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

/// Paints one of the dialog's drawn controls.
class CGenerProgressDlg::CPainter : public IOwnerDrawControl {
public:
    // The dialog keeps its painters in m_painters, so the reference holds for as long as a painter
    // is in use.
    CPainter(const CGenerProgressDlg& dlg, int nId) : m_dlg(dlg), m_nId(nId) {}
    CSize GetPreferredSize() const override {
        switch (m_nId) {
        case IDC_GENER_BAR_MAIN: return CSize(380, 18);
        case IDC_GENER_BAR_PASS: return CSize(380, 8);
        case IDC_GENER_CARD_PANEL: return CSize(380, 60);
        case IDC_GENER_HISTORY: return CSize(380, 90);
        default: return CSize(380, 78);  // five indicator rows of 16 pixels
        }
    }
    // Painting works from what UpdateProgress last stored in the dialog and does not ask the
    // generator for new figures.
    void OnPaint(CDC& dc, const CRect& client) override {
        switch (m_nId) {
        case IDC_GENER_BAR_MAIN: m_dlg.DrawBar(dc, client, m_dlg.m_barMain, true); break;
        case IDC_GENER_BAR_PASS: m_dlg.DrawBar(dc, client, m_dlg.m_barPass, false); break;
        case IDC_GENER_HISTORY: m_dlg.DrawHistoryGraph(dc, client); break;
        case IDC_GENER_INDICATORS: m_dlg.DrawIndicators(dc, client); break;
        case IDC_GENER_CARD_PANEL: m_dlg.DrawCardPanel(dc, client); break;
        default: break;
        }
    }

private:
    const CGenerProgressDlg& m_dlg;
    int m_nId;
};

/// The host of one run of the dialog: the installed host for everything, but the run's
/// messages (given on the worker thread) go to the user-interface thread through the run's
/// queue and show at the next tick; the worker goes on with the default answer.
class CGenerProgressRunHost : public IGeneratorHost {
public:
    // Holds the run context by reference, so the context must outlive this host and the generator
    // that uses it.
    CGenerProgressRunHost(std::shared_ptr<IGeneratorHost> pHost, CProgressInfo& info)
        : m_pHost(std::move(pHost)), m_info(info) {}

    bool IsBatchMode() const override { return m_pHost->IsBatchMode(); }
    bool IsTutorialRunning() const override { return m_pHost->IsTutorialRunning(); }
    std::string GetEngineParameters() const override { return m_pHost->GetEngineParameters(); }
    void SetEngineParameters(const std::string& strText) override { m_pHost->SetEngineParameters(strText); }
    std::vector<std::filesystem::path> GetParameterFileFolders() const override {
        return m_pHost->GetParameterFileFolders();
    }
    bool AllowsSeveralCores() const override { return m_pHost->AllowsSeveralCores(); }
    bool UsesSecondThreadTable() const override { return m_pHost->UsesSecondThreadTable(); }
    int GetProcessorCoreCount() const override { return m_pHost->GetProcessorCoreCount(); }
    bool IsProgressWindowSuppressed() const override { return m_pHost->IsProgressWindowSuppressed(); }
    bool IsCloudDialogOpen() const override { return m_pHost->IsCloudDialogOpen(); }
    bool IsDeveloperMode() const override { return m_pHost->IsDeveloperMode(); }
    std::unique_ptr<IGeneratorProgress> CreateProgress() override { return m_pHost->CreateProgress(); }
    void AddActivityLine(const std::string& text) override { m_pHost->AddActivityLine(text); }
    int ShowMessage(const std::string& strText, unsigned nStyle) override {
        // The answer the user gives later is dropped, because the worker has already gone on with
        // the default. The closure shares ownership of the installed host, so it stays valid even
        // if this run host is gone when the message is shown.
        m_info.PostToGui([pHost = m_pHost, strText, nStyle] { pHost->ShowMessage(strText, nStyle); });
        return GetDefaultButton(nStyle);
    }
    void SetProfilingValue(int nValue) override { m_pHost->SetProfilingValue(nValue); }
    int GetProfilingValue() const override { return m_pHost->GetProfilingValue(); }
    void SetSaveFileValue(int nValue) override { m_pHost->SetSaveFileValue(nValue); }
    int GetSaveFileValue() const override { return m_pHost->GetSaveFileValue(); }

private:
    std::shared_ptr<IGeneratorHost> m_pHost;
    CProgressInfo& m_info;
};

// --- the run context -----------------------------------------------------------------------------

void CProgressInfo::RunGenerator() {
    // This is the body of the worker thread. It writes to the dialog and to this record without a
    // lock, so the window must not use the final figures before it has joined the worker.
    CGenerProgressDlg& dlg = *m_pOwner;
    m_lstObjects.RemoveAll();
    // Mode 0 or below takes the whole year. Otherwise nulls and repeats are dropped: A, null, A, B
    // becomes A, B.
    if (dlg.m_nMode <= 0) {
        m_lstObjects.Add(dlg.m_pRok);
    } else {
        for (CObject* p : dlg.m_listObjects)
            if (p && !m_lstObjects.Contains(p)) m_lstObjects.Add(p);
    }
    try {
        // An exception that left a thread's function would end the program, so it is caught here
        // and counts as a failed run.
        m_bResult = dlg.m_fnRun ? dlg.m_fnRun(*this) : dlg.DefaultRun(*this);
    } catch (...) {
        m_bResult = false;
    }
    // The final figures go into this record; the window copies them once the worker has ended.
    if (dlg.m_bHasResult) {
        m_nFinalUnplaced = dlg.m_result.m_nUnplacedUnits;
        m_nFinalRelaxed = dlg.m_result.m_nRelaxed;
        m_nFinalTries = dlg.m_result.m_nTries;
    } else {
        SGenerFigures f;
        if (dlg.m_fnReadFigures && dlg.m_fnReadFigures(f)) {
            m_nFinalUnplaced = f.nUnplaced;
            m_nFinalRelaxed = f.nRelaxed;
            m_nFinalTries = f.nTries;
        }
    }
    // This must stay the last statement. The release order pairs with the acquire in OnTimer, so a
    // tick that sees true also sees the writes made above.
    dlg.m_bDone.store(true, std::memory_order_release);
}

void CProgressInfo::DeleteGenerator() {
    if (!m_pOwner) return;
    // The worker runs inside this object, so it must not be released while a run is going on.
    m_pOwner->m_pGenerator.reset();
}

// May be called from the worker. The function waits in the queue until the window's thread calls
// RunGuiCalls.
void CProgressInfo::PostToGui(std::function<void()> fn) {
    std::lock_guard lock(m_guiMutex);
    m_guiCalls.push_back(std::move(fn));
}

void CProgressInfo::RunGuiCalls() {
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard lock(m_guiMutex);
        // The calls are taken out under the lock and run without it. A message box can stay open
        // for long, and with the lock held the worker would block in PostToGui. A call posted in
        // the meantime waits for the next round.
        calls.swap(m_guiCalls);
    }
    for (auto& fn : calls) fn();
}

// --- the dialog ----------------------------------------------------------------------------------

CGenerProgressDlg::CGenerProgressDlg(CRok* pRok, int nMode, const CFastObList* pObjects, CWnd* pParent)
    : CMLDialog(IDD_GENER_PROGRESS, pParent), m_pRok(pRok), m_nMode(nMode) {
    RegisterGenerProgressTemplate();
    // Only the pointers are copied: the caller's list may go away afterwards, but the objects must
    // last for the run.
    if (pObjects)
        for (CObject* p : *pObjects) m_listObjects.Add(p);
    OnCommandHandler(IDC_GENER_STOP, BN_CLICKED, [this] {
        // A caller that set m_fnStopAll takes over the button, and this dialog's own question is
        // then not asked.
        if (m_fnStopAll)
            m_fnStopAll();
        else
            StopGeneration(true);
    });
    OnCommandHandler(IDC_GENER_FINISH_LATER, BN_CLICKED, [this] { OnFinishLater(); });
    OnCommandHandler(IDC_GENER_UPDATE, BN_CLICKED, [this] { UpdateProgress(); });
    // The developer's button asks for the generator's data dialog once the run has ended.
    OnCommandHandler(IDC_GENER_DEVELOPER, BN_CLICKED, [this] { m_bDeveloper = true; });
}

CGenerProgressDlg::~CGenerProgressDlg() {
    // A dialog closed in any other way still never leaves a worker behind.
    if (m_worker.joinable()) {
        // Destroying a std::thread that is still joinable ends the program, so the join cannot be
        // left out. Asking for the stop first keeps the wait from lasting the whole run.
        if (m_pInfo) m_pInfo->m_bStopRequested = true;
        if (m_pGenerator) m_pGenerator->Stop();
        m_worker.join();
    }
    // Messages that the worker queued before it ended are still shown.
    if (m_pInfo) m_pInfo->RunGuiCalls();
    if (auto* pDoc = m_pRok ? dynamic_cast<CPuxDoc*>(m_pRok->m_pDocument) : nullptr) {
        // The document's stop function refers to this dialog, so it must be removed before the
        // dialog is gone.
        pDoc->m_bGenerating = false;
        pDoc->m_fnStopGenerating = nullptr;
    }
    m_nIconId = kRestIcon;
}

// The order matters: the host needs m_pInfo, the generator needs the host, and the worker needs
// all of them and the figure reader. The thread is therefore started after everything it touches
// has been set.
bool CGenerProgressDlg::OnInitDialog() {
    const bool bDeveloperProfile = GetProfileInt("Develop", "Quorvex", 0) != 0;
    m_bDeveloper = false;
    GetDlgItem(IDC_GENER_DEVELOPER)->ShowWindow(bDeveloperProfile ? SW_SHOW : SW_HIDE);
    if (auto* pDoc = m_pRok ? dynamic_cast<CPuxDoc*>(m_pRok->m_pDocument) : nullptr) {
        pDoc->m_bGenerating = true;
        // Closing the program while the run goes on stops it as Stop does; the window ends
        // the run as after a stop, and the program closes after it.
        pDoc->m_fnStopGenerating = [this] {
            // This just asks for the stop and does not wait. The worker then ends, and the tick
            // that sees m_bDone joins it and closes the dialog.
            if (m_pInfo) m_pInfo->m_bStopRequested = true;
            if (m_pGenerator) m_pGenerator->Stop();
        };
    }
    for (int nId : {IDC_GENER_BAR_MAIN, IDC_GENER_BAR_PASS, IDC_GENER_HISTORY, IDC_GENER_INDICATORS,
                    IDC_GENER_CARD_PANEL}) {
        // The vector holds pointers, so the address given to the control stays valid when the
        // vector grows.
        m_painters.push_back(std::make_unique<CPainter>(*this, nId));
        SubclassDlgItem(nId, m_painters.back().get());
    }
    m_barMain = SBar();
    m_barPass = SBar();
    m_pInfo = std::make_unique<CProgressInfo>(this);
    SetDlgItemText(IDC_GENER_NOTE, "");
    m_nUiStartMs = GenerProgressNowMs();
    // A scripted run gets no generator. m_pGenerator then stays null, which is why the other
    // methods test it before use.
    if (!m_fnRun && m_pRok) {
        SGenerateRequest request;
        request.m_pRok = m_pRok;
        if (m_nMode > 0)
            for (CObject* p : m_listObjects)
                if (p) request.m_objects.Add(p);
        request.m_strEngineText = m_strEngineParams;
        // The mask takes just the mode bits from the year's stored value. The flags added below
        // belong to this run and are not written back to the year.
        request.m_nRunFlags = m_pRok->m_nGenerMode & kGenerateModeMask;
        if (m_bKeepPlacement) request.m_nRunFlags |= kGenerateKeepPlacement;
        if (m_bImprove) request.m_nRunFlags |= kGenerateNoPlacement;
        request.m_bWithCardDetails = true;
        m_pRunHost = std::make_unique<CGenerProgressRunHost>(GetGeneratorHost(), *m_pInfo);
        // The request carries a plain pointer, so m_pRunHost must stay alive as long as the
        // generator.
        request.m_pHost = m_pRunHost.get();
        m_pGenerator = std::make_unique<CGeneration>(std::move(request));
    }
    // A reader set by the caller before the dialog opens is kept; otherwise the figures come from
    // the generator.
    if (!m_fnReadFigures) m_fnReadFigures = [this](SGenerFigures& f) { return ReadGeneratorFigures(f); };
    // The thread holds a plain pointer to the context. This is valid because both FinishWorker and
    // the destructor join the thread before the context can go.
    m_worker = std::thread([info = m_pInfo.get()] { info->RunGenerator(); });
    SetTimer(1, kTimerMs);
    m_strStatus.clear();
    return CMLDialog::OnInitDialog();
}

// Runs on the worker thread, called by RunGenerator when no m_fnRun is set.
bool CGenerProgressDlg::DefaultRun(CProgressInfo& info) {
    if (!m_pGenerator) return false;
    // A stop may have been asked for before the worker got here, so the request is passed on
    // before the run begins.
    if (info.m_bStopRequested) m_pGenerator->Stop();
    m_result = m_pGenerator->Run();
    // Set after Run has returned, so a run that throws leaves it as it was and RunGenerator turns
    // to the figure reader.
    m_bHasResult = true;
    return m_result.m_bSucceeded;
}

bool CGenerProgressDlg::ReadGeneratorFigures(SGenerFigures& f) const {
    // False when there is no generator or it has no figures yet; UpdateProgress then leaves the
    // display as it is.
    return m_pGenerator && m_pGenerator->ReadFigures(f);
}

void CGenerProgressDlg::OnTimer(int nId) {
    if (nId != 1) return;
    if (m_pInfo) m_pInfo->RunGuiCalls();
    // The figures are shown once more before the worker is joined, and FinishWorker then replaces
    // them with the final ones. IDOK says that the worker has ended, not that it succeeded: a
    // failed run also comes through here, and the outcome is in m_bResult.
    if (m_bDone.load(std::memory_order_acquire)) {
        UpdateProgress();
        FinishWorker();
        EndDialog(IDOK);
        return;
    }
    UpdateProgress();
}

// Serves both the normal end and a stop. The timer goes first so that no tick arrives in the
// middle, and the joinable test makes a second call harmless to the thread.
void CGenerProgressDlg::FinishWorker() {
    KillTimer(1);
    if (m_pInfo) m_pInfo->m_bStopRequested = true;
    if (m_worker.joinable()) m_worker.join();
    if (m_pInfo) {
        // After the join the worker can post nothing more, so this round empties its queue for
        // good.
        m_pInfo->RunGuiCalls();
        // A negative value means that the run delivered no final figures; those of the last tick
        // then stay.
        if (m_pInfo->m_nFinalRelaxed >= 0) {
            m_nUnplaced = m_pInfo->m_nFinalUnplaced;
            m_nRelaxed = m_pInfo->m_nFinalRelaxed;
            m_nTries = m_pInfo->m_nFinalTries;
        }
    }
    if (auto* pDoc = m_pRok ? dynamic_cast<CPuxDoc*>(m_pRok->m_pDocument) : nullptr) {
        pDoc->m_bGenerating = false;
        pDoc->m_fnStopGenerating = nullptr;
    }
}

// Tells how much of an indicator's bar is filled. Kind 1 is logarithmic: 100 gives 0, 10 000 gives
// 0.5 and 1 000 000 fills it, and the lower bound of 1 keeps the logarithm defined at zero. Kinds
// 2 and 3 are linear and full at 20, so 5 gives 0.25.
double CGenerProgressDlg::IndicatorFraction(int nKind, double dValue) {
    double d = 0.5;
    if (nKind == 1)
        d = (std::log10(std::max(1.0, dValue)) - 2.0) * 0.25;
    else if (nKind == 2 || nKind == 3)
        d = dValue / 20.0;
    return std::clamp(d, 0.0, 1.0);
}

// There are two series of four icons, the second for more than one unplaced card, and the share
// picks the quarter. With 3 unplaced and position 50 of 80, the share 0.625 gives quarter 2 and
// the id kBaseIcon + 6. The clamp keeps a full share in the last quarter, where 4 would leave the
// series.
int CGenerProgressDlg::ProgressIconId(int nUnplaced, int nPos, int nMax) {
    const int s = nUnplaced > 1 ? 1 : 0;
    const float fShare = nMax > 0 ? static_cast<float>(nPos) / static_cast<float>(nMax) : 0.0f;
    const int q = std::clamp(static_cast<int>(fShare * 4.0f), 0, 3);
    return kBaseIcon + 4 * s + q;
}

void CGenerProgressDlg::AddHistorySample(int nPos, int nMax) {
    // The position moves on before the write, so m_nHistoryPos is the index of the newest sample
    // and the oldest one is overwritten.
    m_nHistoryPos = (m_nHistoryPos + 1) % kHistorySize;
    const float fShare = nMax > 0 ? static_cast<float>(nPos) / static_cast<float>(nMax) : 0.0f;
    // Samples are thousandths of the whole: 30 of 40 is stored as 750. A maximum of zero counts as
    // no progress.
    const int nSample = static_cast<int>(fShare * 1000.0f);
    m_aHistory[static_cast<std::size_t>(m_nHistoryPos)] = nSample;
    m_nHistoryMax = std::max(m_nHistoryMax, nSample);
}

std::string CGenerProgressDlg::FormatCardText(const CKarta* pKarta, int nDen, int nPeriod) {
    if (!pKarta) return {};
    std::string strFirst;
    // A negative day means that the card has no slot, and a fixed text takes the place of the day
    // and period.
    if (nDen >= 0) {
        const CRok* pRok = pKarta->m_pHodina ? pKarta->m_pHodina->m_pRok : nullptr;
        const std::string strDay = pRok ? pRok->GetDenNameByIndex(nDen) : std::string();
        strFirst = strDay + " " + std::to_string(nPeriod) + TranslateText("#1773");
    } else {
        strFirst = TranslateText("#1765");
    }
    const CHodina* pHodina = pKarta->m_pHodina;
    const std::string strSubject = pHodina ? pHodina->GetPredmetText(false) : std::string();
    const std::string strLabels = pHodina ? pHodina->m_strWorkTexts[0] + " " + pHodina->m_strWorkTexts[1] : std::string();
    const std::string strTeachers = pHodina ? pHodina->GetUcitelText() : std::string();
    // The line breaks are written even when a part is empty, so a card without a lesson still
    // gives four lines.
    return strFirst + "\n" + strSubject + "\n" + strLabels + "\n" + strTeachers;
}

std::string CGenerProgressDlg::FormatStatusLine(const SGenerFigures& f, bool bImprove) {
    // The first case that applies wins: the generator's own text, then a run without a maximum
    // yet, improving, optimising, and last the count. A position of 130 with a maximum of 120 is
    // shown as 120 / 120.
    if (!f.strStatus.empty()) return f.strStatus;
    if (f.nProgressMax <= 0) return TranslateText("#6301");
    // An improve pass places no card: it lowers the points of the cards as they stand.
    if (bImprove) return TranslateText("#6281");
    if (f.bOptimizing) return TranslateText("#6315");
    return TranslateText("#6314") + ": " + std::to_string(std::clamp(f.nProgressPos, 0, f.nProgressMax)) + " / " +
           std::to_string(f.nProgressMax);
}

std::string CGenerProgressDlg::IndicatorCaption(int nRow) {
    // The order must match the rows in DrawIndicators, which passes its row number here. A number
    // outside 0 to 4 gives an empty text.
    static const char* const kCaptions[] = {"#6310", "#2770", "#6311", "#6312", "#6313"};
    return nRow >= 0 && nRow < 5 ? TranslateText(kCaptions[nRow]) : std::string();
}

// Copies one set of figures into the dialog and repaints what depends on it. Without figures it
// returns before changing anything, so the counters and the history do not move.
void CGenerProgressDlg::UpdateProgress() {
    SGenerFigures f;
    if (!m_fnReadFigures || !m_fnReadFigures(f)) return;
    m_figures = f;
    ++m_nUpdates;
    m_nUnplaced = f.nUnplaced;
    m_nRelaxed = f.nRelaxed;
    m_nTries = f.nTries;
    m_aViolations = f.aViolations;
    // The dialog's own start time stands in until the generator reports one. Both must come from
    // the same clock as GenerProgressNowMs, or the difference means nothing.
    const std::int64_t nStart = f.nStartMs > 0 ? f.nStartMs : m_nUiStartMs;
    const std::int64_t nElapsed = GenerProgressNowMs() - nStart;
    // Multiplying first keeps the precision of the whole-number division: 4500 tries in 3000 ms
    // give 1500 per second. The test avoids a division by zero on the first tick.
    m_nTriesPerSecond = nElapsed > 0 ? static_cast<int>(f.nTries * 1000 / nElapsed) : 0;
    if (f.bOptimizing || m_bImprove) SetDlgItemText(IDC_GENER_STOP, "#1783");
    m_strStatus = f.strStatus;
    SetDlgItemText(IDC_GENER_STATUS, FormatStatusLine(f, m_bImprove));

    // The bar is repainted when the position has moved, which saves work on idle ticks.
    if (f.nProgressPos != m_barMain.nShownPos) {
        m_barMain.nMax = std::clamp(f.nProgressMax, 0, 0xFFFF);
        m_barMain.nPos = f.nProgressPos;
        m_barMain.nShownPos = f.nProgressPos;
        GetDlgItem(IDC_GENER_BAR_MAIN)->Invalidate();
    }
    // The first update goes in even if the position equals the starting value, so that the control
    // gets its proper enabled state. A pass of fewer than two steps has no progress to show, so
    // its bar is emptied and disabled.
    if (f.nPassPos != m_barPass.nShownPos || m_nUpdates == 1) {
        if (f.nPassMax < 2) {
            m_barPass.bEnabled = false;
            m_barPass.nMax = 1;
            m_barPass.nPos = 0;
        } else {
            m_barPass.bEnabled = true;
            m_barPass.nMax = f.nPassMax;
            m_barPass.nPos = f.nPassPos;
        }
        GetDlgItem(IDC_GENER_BAR_PASS)->EnableWindow(m_barPass.bEnabled);
        m_barPass.nShownPos = f.nPassPos;
        GetDlgItem(IDC_GENER_BAR_PASS)->Invalidate();
    }
    // A tick without a card leaves the last one on show. The pointer is kept for DrawCardPanel, so
    // the card must stay alive while the dialog can paint.
    if (f.pCard && f.pCard != m_pShownCard) {
        SetDlgItemText(IDC_GENER_CARD_TEXT, FormatCardText(f.pCard, f.nCardDen, f.nCardPeriod));
        m_pShownCard = f.pCard;
        GetDlgItem(IDC_GENER_CARD_PANEL)->Invalidate();
    }
    AddHistorySample(f.nProgressPos, f.nProgressMax);
    // Each tick adds a sample, but the graph is repainted only at odd positions, about every
    // second tick.
    if (m_nHistoryPos % 2 == 1) GetDlgItem(IDC_GENER_HISTORY)->Invalidate();
    GetDlgItem(IDC_GENER_INDICATORS)->Invalidate();
    m_nIconId = ProgressIconId(f.nUnplaced, f.nProgressPos, f.nProgressMax);
}

void CGenerProgressDlg::StopGeneration(bool bAsk) {
    // Also while the model is still being built: the run then ends before it places anything.
    CGeneration* pGenerator = m_pGenerator.get();
    const bool bScripted = m_fnRun != nullptr;
    if (!pGenerator && !bScripted) return;
    // The timer rests while the question is open, or a tick could close this dialog underneath it.
    // The worker goes on meanwhile; if it ends, m_bDone stays set and the first tick after the
    // restart closes the dialog.
    KillTimer(1);
    if (bAsk) {
        CGenZrus ask(m_figures.bOptimizing, this);
        const int nAnswer = ask.DoModal();
        if (nAnswer == IDNO) {
            // The generator is asked to finish its pass and the run goes on. The dialog closes
            // later, through the tick that sees m_bDone.
            if (pGenerator) pGenerator->FinishPass();
            if (m_pInfo) m_pInfo->m_bFinishRequested = true;
            SetTimer(1, kTimerMs);
            return;
        }
        // Any other answer, such as closing the question, changes nothing and restarts the timer.
        if (nAnswer != IDYES) {
            SetTimer(1, kTimerMs);
            return;
        }
    }
    // The flag reaches a scripted run and a worker that has not started the generator yet; Stop
    // reaches one that is already running. FinishWorker then waits for the worker, so the window
    // does not respond until it has ended.
    if (m_pInfo) m_pInfo->m_bStopRequested = true;
    if (pGenerator) pGenerator->Stop();
    FinishWorker();
    EndDialog(IDCANCEL);
}

void CGenerProgressDlg::OnFinishLater() {
    // Makes the same two requests as the answer IDNO in StopGeneration, without asking first.
    if (m_pGenerator) m_pGenerator->FinishPass();
    if (m_pInfo) m_pInfo->m_bFinishRequested = true;
}

void CGenerProgressDlg::OnCancel() {
    // While cards are being improved, cancelling the dialog does nothing; the Stop button still
    // works.
    if (m_bImprove) return;
    StopGeneration(true);
}

// --- drawing -------------------------------------------------------------------------------------

void CGenerProgressDlg::DrawBar(CDC& dc, const CRect& rect, const SBar& bar, bool bShowShare) const {
    dc.FillSolidRect(rect, RGB(255, 255, 255));
    if (bar.bEnabled && bar.nMax > 0) {
        const double dShare = std::clamp(static_cast<double>(bar.nPos) / bar.nMax, 0.0, 1.0);
        CRect fill = rect;
        // Adding 0.5 rounds to the nearest pixel: 25 of 80 on a width of 360 is 112.5 and fills
        // 113.
        fill.right = fill.left + static_cast<int>(rect.Width() * dShare + 0.5);
        dc.FillSolidRect(fill, RGB(6, 176, 37));
    }
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, bar.bEnabled ? RGB(128, 128, 128) : RGB(200, 200, 200));
    CBrush hollow;
    // A hollow brush makes Rectangle draw just the frame; a filled one would cover the bar.
    hollow.CreateStockObject(NULL_BRUSH);
    // The pen, brush and font are locals of this function. Restoring the saved state at the end
    // takes them out of the device context before they are destroyed.
    dc.SaveDC();
    dc.SelectObject(&pen);
    dc.SelectObject(&hollow);
    dc.Rectangle(rect);
    // The percentage is cut off, not rounded: 199 of 200 reads 99 %, and 100 % appears only for a
    // full bar.
    if (bShowShare && bar.bEnabled && bar.nMax > 0) {
        // The share written over the bar, so an empty bar still reads as 0 %.
        const int nPercent = static_cast<int>(std::clamp(static_cast<double>(bar.nPos) / bar.nMax, 0.0, 1.0) * 100.0);
        CFont font;
        font.CreateFont(11, FW_NORMAL, false, "Arial");
        dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(0, 0, 0));
        dc.DrawText(std::to_string(nPercent) + " %", rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    }
    dc.RestoreDC(-1);
}

void CGenerProgressDlg::DrawHistoryGraph(CDC& dc, const CRect& rect) const {
    const int nHeight = rect.Height();
    // Converts thousandths into pixels: at a height of 90, the sample 750 becomes 67.
    const double dScale = nHeight / 1000.0;
    dc.SaveDC();
    // The best-progress gauge.
    dc.FillSolidRect(CRect(rect.left, rect.top, rect.left + 7, rect.bottom), RGB(0, 0, 0));
    dc.FillSolidRect(CRect(rect.left + 1, rect.top + 1, rect.left + 6, rect.bottom), RGB(192, 192, 192));
    const int nBest = static_cast<int>(m_nHistoryMax * dScale);
    dc.FillSolidRect(CRect(rect.left + 1, rect.bottom - nBest, rect.left + 4, rect.bottom), RGB(0, 192, 0));
    // The plot area and its grid.
    const CRect plot(rect.left + 8, rect.top, rect.right, rect.bottom);
    dc.FillSolidRect(plot, RGB(0, 0, 0));
    CPen grid;
    grid.CreatePen(PS_SOLID, 1, RGB(0, 128, 0));
    dc.SelectObject(&grid);
    for (int x = plot.left + 4 * (m_nHistoryPos % 3); x < plot.right; x += 16) {
        dc.MoveTo(x, plot.top);
        dc.LineTo(x, plot.bottom);
    }
    for (int y = plot.top; y < plot.bottom; y += 8) {
        dc.MoveTo(plot.left, y);
        dc.LineTo(plot.right, y);
    }
    // The curve: every third sample, newest at the right.
    CPen red, yellow, green;
    red.CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    yellow.CreatePen(PS_SOLID, 1, RGB(255, 255, 0));
    green.CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
    // The index is rounded down to a multiple of 3, so the curve passes through the same samples
    // from one repaint to the next, and x makes up for the remainder. At position 100, sample 99
    // lies two pixels from the right edge, at 101 three and at 102 four, so the curve moves left
    // by one pixel per sample.
    int nIndex = m_nHistoryPos - m_nHistoryPos % 3;
    int x = plot.right - 1 - m_nHistoryPos % 3;
    bool bFirst = true;
    CPoint last;
    for (int n = 0; n < kHistorySize / 3 && x >= plot.left; ++n, x -= 3) {
        const int nSample = m_aHistory[static_cast<std::size_t>(nIndex)];
        const int h = std::max(0, static_cast<int>(nSample * dScale));
        const CPoint pt(x, plot.bottom - h);
        // The first point has nothing to connect to, and a sample less than one pixel high draws
        // no line.
        if (!bFirst && h >= 1) {
            // The colour follows the height in thirds: in a graph 90 pixels high, below 30 is red,
            // from 60 up is yellow and between them green.
            dc.SelectObject(h < nHeight / 3 ? &red : (h >= 2 * nHeight / 3 ? &yellow : &green));
            dc.MoveTo(last);
            dc.LineTo(pt);
        }
        bFirst = false;
        last = pt;
        nIndex -= 3;
        // Goes round the ring while staying on multiples of 3: in a ring of 300 samples, -3
        // becomes 297.
        if (nIndex < 0) nIndex += kHistorySize - kHistorySize % 3;
    }
    dc.RestoreDC(-1);
}

void CGenerProgressDlg::DrawIndicators(CDC& dc, const CRect& rect) const {
    dc.FillSolidRect(rect, kGenerProgressButtonFace);
    struct SRow {
        const char* pszIcon;
        std::int64_t nValue;
        int nKind;
    };
    // The rows must keep the order of the captions in IndicatorCaption. The last number is the
    // kind, which selects both the scale and the colour of the bar.
    const SRow rows[] = {{"overtime", m_nTriesPerSecond, 1},
                         {"importance_strict", m_nUnplaced, 2},
                         {"importance_high", m_aViolations[2], 3},
                         {"importance_normal", m_aViolations[1], 3},
                         {"importance_low", m_aViolations[0], 3}};
    int y = rect.top;
    int nRow = 0;
    for (const SRow& row : rows) {
        // The rectangle reaches to the bottom of the control, but DrawIndicatorRow uses its top 12
        // pixels, so a step of 16 leaves a gap of 4.
        DrawIndicatorRow(dc, CRect(rect.left, y, rect.right, rect.bottom), row.pszIcon, row.nValue, row.nKind,
                         IndicatorCaption(nRow++));
        y += 16;
    }
}

void CGenerProgressDlg::DrawIndicatorRow(CDC& dc, const CRect& rect, const std::string& strIcon, std::int64_t nValue,
                                         int nKind, const std::string& strCaption) const {
    const CRect row(rect.left, rect.top, rect.right, rect.top + 12);
    dc.FillSolidRect(row, kGenerProgressButtonFace);
    if (!strIcon.empty())
        DrawPictureFileInto(dc, ResolveSkinImage(strIcon, 16), CRect(row.left, row.top, row.left + 12, row.top + 12),
                            true, false);
    const CRect bar(row.left + 16, row.top, row.right, row.bottom);
    COLORREF cr = RGB(128, 255, 128);
    if (nKind == 2) cr = RGB(255, 128, 128);
    if (nKind == 3) cr = RGB(128, 128, 255);
    // The fraction limits just the bar. The number written over it is the real value, so 35
    // unplaced cards fill the bar and still read as 35.
    const double dFraction = IndicatorFraction(nKind, static_cast<double>(nValue));
    dc.FillSolidRect(bar, RGB(255, 255, 255));
    dc.FillSolidRect(CRect(bar.left, bar.top, bar.left + static_cast<int>(bar.Width() * dFraction + 0.5), bar.bottom),
                     cr);
    CFont font;
    font.CreateFont(11, FW_NORMAL, false, "Arial");
    dc.SaveDC();
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.DrawText(std::to_string(nValue), CRect(bar.left + 3, bar.top, bar.right, bar.bottom - 1),
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    // What the row counts, at the bar's right end.
    if (!strCaption.empty()) {
        dc.SetTextColor(RGB(64, 64, 64));
        dc.DrawText(strCaption, CRect(bar.left + 3, bar.top, bar.right - 3, bar.bottom - 1),
                    DT_SINGLELINE | DT_RIGHT | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    dc.RestoreDC(-1);
}

void CGenerProgressDlg::DrawCardPanel(CDC& dc, const CRect& rect) const {
    const int w = rect.Width();
    dc.FillSolidRect(rect, RGB(0, 0, 0));
    const CRect inner(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1);
    dc.FillSolidRect(inner, RGB(128, 128, 128));
    dc.FillSolidRect(CRect(inner.left, inner.top, inner.right, inner.top + 1), RGB(255, 255, 255));
    dc.FillSolidRect(CRect(inner.left, inner.top, inner.left + 1, inner.bottom), RGB(255, 255, 255));
    // The strip of unplaced cards against the kick-out bound.
    const int m = m_figures.nMaxKickOuts > 0 ? m_figures.nMaxKickOuts : 1;
    // The width used up by unplaced cards: on a width of 360 with a bound of 20, five cards take
    // 90 pixels.
    const int g = static_cast<int>(static_cast<float>(w) / static_cast<float>(m) * static_cast<float>(m_nUnplaced));
    const CRect strip(inner.left, inner.top + 1, inner.right, inner.top + 5);
    dc.FillSolidRect(strip, RGB(192, 192, 192));
    // The coloured part shrinks as more cards are unplaced. It is green up to half the bound, red
    // beyond it, and gone once the bound is reached.
    if (g < w)
        dc.FillSolidRect(CRect(strip.left, strip.top, std::max(strip.left, strip.right - g - 1), strip.bottom),
                         g * 2 <= w ? RGB(0, 192, 0) : RGB(255, 0, 0));
    // Before the first card has been reported, the panel shows the strip alone.
    if (!m_pShownCard) return;
    const CHodina* pHodina = m_pShownCard->m_pHodina;
    const CRect card(rect.left + 4, strip.bottom + 3, rect.left + 32, rect.bottom - 4);
    dc.FillSolidRect(card, RGB(255, 255, 224));
    const std::string lines[4] = {pHodina ? pHodina->GetPredmetText(false) : std::string(),
                                  pHodina ? pHodina->m_strWorkTexts[0] : std::string(),
                                  pHodina ? pHodina->m_strWorkTexts[1] : std::string(),
                                  pHodina ? pHodina->GetUcitelText() : std::string()};
    CFont font;
    font.CreateFont(14, FW_NORMAL, false, "Arial");
    dc.SaveDC();
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 0));
    const int nTop = strip.bottom + 2;
    // The space below the strip is shared by four lines: a panel 60 pixels high leaves 50, so each
    // line gets 12. The minimum of 1 keeps the text rectangles from turning over in a very low
    // panel.
    const int nQuarter = std::max(1, (rect.bottom - 2 - nTop) / 4);
    for (int i = 0; i < 4; ++i)
        dc.DrawText(lines[i], CRect(card.right + 4, nTop + i * nQuarter, rect.right - 6, nTop + (i + 1) * nQuarter),
                    DT_SINGLELINE | DT_RIGHT | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    dc.RestoreDC(-1);
}

// --- the stop question ---------------------------------------------------------------------------

CGenZrus::CGenZrus(bool bOptimizing, CWnd* pParent) : CMLDialog(IDD_GEN_ZRUS, pParent), m_bOptimizing(bOptimizing) {
    RegisterGenZrusTemplate();
    // Both answers end the question with their own id, which StopGeneration compares with IDYES
    // and IDNO.
    for (int nId : {IDYES, IDNO})
        OnCommandHandler(nId, BN_CLICKED, [this, nId] { EndDialog(nId); });
}

bool CGenZrus::OnInitDialog() {
    // While the run is optimising, the choice to finish the pass is hidden, which leaves stopping
    // or going on. The text and the caption of the stop button change to match.
    if (m_bOptimizing) {
        SetDlgItemText(IDYES, "#1783");
        GetDlgItem(IDNO)->ShowWindow(SW_HIDE);
        SetDlgItemText(IDC_GEN_ZRUS_TEXT, "#3927");
    }
    return CMLDialog::OnInitDialog();
}
