/*
 * Runs the extended analysis on a worker thread and reports its tasks as they finish. OnInitDialog
 * prepares the tasks and the run callback and then starts the worker; a 200 ms timer calls
 * RefreshReport, which reads the task queue under the analysis mutex, and Finish once the worker
 * is done. The worker's tasks change the year's draft entries, so StopWorker has to come before
 * the draft is restored or replaced. Closing puts the earlier draft back, except when the user
 * follows a problem: then that task's draft stays in the year.
 */
#include "generation_ui/dlg/CTestExtendedDlg.h"

#include <algorithm>

#include "document/CPuxDoc.h"
#include "engine/ObjectGeneration.h"
#include "generation_ui/dlg/MarkupView.h"
#include "platform/CDC.h"
#include "model/CDraftZlavaObject.h"
#include "model/CRok.h"
#include "model/CRokObject.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "ui/CTyvBox.h"

IMPLEMENT_DYNAMIC(CTestExtendedDlg, CMLDialog)

std::string ExtendedAnalysisMaskText(int nMask, int nKind) {
    // Each set bit appends a text with its separator, and group headings come before the bits they
    // cover. The loop near the end trims the last comma and space. Mask 0x3 gives the heading
    // #1033, a colon, then #1026 and #1038 with a comma between them, and the kind's name goes in
    // front of the whole.
    std::string text;
    const auto add = [&text](const char* pszId, const char* pszAfter) { text += TranslateText(pszId) + pszAfter; };
    if (nMask == 0) add("#4009", "");
    if (nMask & 0x10) add("#1085", " ");
    if (nMask & 0xF) add("#1033", ": ");
    if (nMask & 0x2) add("#1026", ", ");
    if (nMask & 0x1) add("#1038", ", ");
    if (nMask & 0x8) add("#1021", ", ");
    if (nMask & 0x4) add("#1019", ", ");
    // The heading appears if at least one of the three bits below it is set, so it is not left
    // without an item after it.
    if (nMask & (0x40400 | 0x80)) add("#3071", ": ");
    if (nMask & 0x80) add("#1038", ", ");
    if (nMask & 0x40000) add("#1026", ", ");
    if (nMask & 0x400) add("#1021", ", ");
    if (nMask & 0x20) add("#1400", ", ");
    if (nMask & 0x40) add("#2994", ", ");
    while (!text.empty() && (text.back() == ' ' || text.back() == ',')) text.pop_back();
    // Kinds other than 2 and 3 take the text #1026.
    const char* pszKind = nKind == 2 ? "#1038" : (nKind == 3 ? "#1085" : "#1026");
    return TranslateText(pszKind) + ": " + text;
}

std::string ExtendedAnalysisObjectsText(const CAnalysisTask& task) {
    // A task without objects gets a text of its own, so that the row in the card is not blank.
    if (task.m_objects.empty()) return TranslateText("#3557");
    std::string text;
    for (CObject* p : task.m_objects) {
        if (!text.empty()) text += ",";
        // The cast is unchecked: a task's list must hold CRokObject instances and nothing else.
        text += static_cast<CRokObject*>(p)->GetShortName();
    }
    return text;
}

namespace {

/// The text as markup attribute text.
std::string ExtendedAnalysisEscape(const std::string& text) {
    // Writes into a new string in one pass, so the ampersand that begins a replacement is not
    // itself escaped again. The double quote is covered because the attributes are delimited by
    // it; other bytes, including those of multi-byte characters, pass unchanged.
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Escapes both the label and the value, so callers hand over plain text and must not escape it
// themselves.
std::string ExtendedAnalysisRow(const std::string& label, const std::string& value) {
    return "<StackPanel Orientation=\"Horizontal\"><TextBlock FontWeight=\"Bold\" Foreground=\"Navy\" Text=\"" +
           ExtendedAnalysisEscape(label) + "\"/><TextBlock Margin=\"6, 0, 0, 0\" Text=\"" +
           ExtendedAnalysisEscape(value) + "\"/></StackPanel>";
}

}  // namespace

// The frame colour and the result row both come from m_bPassed; the mask and the object names
// follow in the same form as in the problem card.
std::string ExtendedAnalysisLogCard(const CAnalysisTask& task) {
    return std::string("<Border BorderThickness=\"2\" BorderBrush=\"") + (task.m_bPassed ? "green" : "red") +
           "\" Margin=\"2\" Padding=\"3\"><StackPanel>" +
           ExtendedAnalysisRow(TranslateText("#4347") + ":", TranslateText(task.m_bPassed ? "#3333" : "#4010")) +
           ExtendedAnalysisRow(TranslateText("#4000") + ":", ExtendedAnalysisMaskText(task.m_nMask, task.m_nKind)) +
           ExtendedAnalysisRow(TranslateText("#3999") + ":", ExtendedAnalysisObjectsText(task)) +
           "</StackPanel></Border>";
}

// Has no passing variant, since RefreshReport builds it for failed tasks alone. The first row is
// written out by hand because it carries a hyperlink beside the label and value, so its texts are
// escaped one by one here.
std::string ExtendedAnalysisProblemCard(const CAnalysisTask& task) {
    return "<Page><Page.Resources><Style x:Key=\"hyp\"/></Page.Resources>"
           "<Border BorderThickness=\"2\" BorderBrush=\"red\" Margin=\"2\" Padding=\"3\"><StackPanel>"
           "<StackPanel Orientation=\"Horizontal\"><TextBlock FontWeight=\"Bold\" Foreground=\"Navy\" Text=\"" +
           ExtendedAnalysisEscape(TranslateText("#3742")) + "\"/><TextBlock Margin=\"6, 0, 0, 0\" Text=\"" +
           ExtendedAnalysisEscape(TranslateText("#4010")) +
           "\"/><TextBlock Padding=\"32, 0, 8, 0\"><Hyperlink Tag=\"show_link\">" +
           ExtendedAnalysisEscape(TranslateText("#3998")) + "</Hyperlink></TextBlock></StackPanel>" +
           ExtendedAnalysisRow(TranslateText("#4000") + ":", ExtendedAnalysisMaskText(task.m_nMask, task.m_nKind)) +
           ExtendedAnalysisRow(TranslateText("#3999") + ":", ExtendedAnalysisObjectsText(task)) +
           "</StackPanel></Border></Page>";
}

namespace {

void RegisterTestExtendedTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_TEST_EXTENDED;
        t.m_strCaption = "#3997";
        t.m_size = CSize(660, 520);
        // Gives a control description its own rectangle, for the lists and bars that need a set
        // size.
        auto at = [](CControlDesc d, CRect r) {
            d.m_rect = r;
            return d;
        };
        t.m_controls = {
            {2268, EControlKind::GroupBox, "#4381"},
            at({IDC_TEST_EXT_PROBLEMS, EControlKind::ListBox, "", "", 2268, DCS_NOTRANSLATE | DCS_OWNERDRAWITEMS},
               CRect(0, 0, 620, 150)),
            {IDC_TEST_EXT_SHOW, EControlKind::Button, "#3998", "", 2268},
            {2269, EControlKind::GroupBox, "#4003"},
            at({IDC_TEST_EXT_LOG, EControlKind::ListBox, "", "", 2269, DCS_NOTRANSLATE | DCS_OWNERDRAWITEMS},
               CRect(0, 0, 620, 190)),
            {2270, EControlKind::GroupBox, "#4001"},
            at({IDC_TEST_EXT_ACTIVITY, EControlKind::OwnerDraw, "", "", 2270}, CRect(0, 0, 620, 8)),
            at({IDC_TEST_EXT_TASKS, EControlKind::OwnerDraw, "", "", 2270}, CRect(0, 0, 620, 16)),
            {IDCANCEL, EControlKind::Button, "#1200"},
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

/// One of the two bars: the activity (wraps at 100) or the first-level tasks done.
class CTestExtendedDlg::CBar : public IOwnerDrawControl {
public:
    // Keeps a reference to the dialog and reads the counters at each paint, so the dialog has to
    // invalidate the control and need not pass it values.
    CBar(const CTestExtendedDlg& dlg, bool bTasks) : m_dlg(dlg), m_bTasks(bTasks) {}
    CSize GetPreferredSize() const override { return CSize(620, m_bTasks ? 16 : 8); }
    void OnPaint(CDC& dc, const CRect& client) override {
        dc.FillSolidRect(client, RGB(255, 255, 255));
        int nPos = m_dlg.m_nActivity;
        int nMax = 100;
        if (m_bTasks) {
            nPos = m_dlg.m_nTopDone;
            // With no first-level tasks the maximum becomes 1, which avoids a division by zero and
            // leaves the bar empty.
            nMax = std::max(1, m_dlg.m_nTopCount);
        }
        CRect fill = client;
        // The division is done in double: 3 of 4 tasks on a width of 620 fill 465 pixels. The
        // clamp keeps the fill inside the control if the position passes the maximum.
        fill.right = fill.left + static_cast<int>(client.Width() * std::clamp(double(nPos) / nMax, 0.0, 1.0));
        dc.FillSolidRect(fill, RGB(6, 176, 37));
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
        CBrush hollow;
        // Rectangle also fills its inside with the current brush; the null brush keeps it from
        // painting over the bar.
        hollow.CreateStockObject(NULL_BRUSH);
        dc.SaveDC();
        dc.SelectObject(&pen);
        dc.SelectObject(&hollow);
        dc.Rectangle(client);
        if (m_bTasks) {
            CFont font;
            font.CreateFont(11, FW_NORMAL, false, "Arial");
            dc.SelectObject(&font);
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(RGB(0, 0, 0));
            dc.DrawText(std::to_string(m_dlg.m_nTopDone) + " / " + std::to_string(m_dlg.m_nTopCount), client,
                        DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
        }
        // Undoes the latest SaveDC, so the pen and brush made above are out of the device context
        // before they are destroyed.
        dc.RestoreDC(-1);
    }

private:
    const CTestExtendedDlg& m_dlg;
    bool m_bTasks;
};

// The document is dereferenced in the initialiser list, so pDoc must not be null here.
CTestExtendedDlg::CTestExtendedDlg(CPuxDoc* pDoc, CWnd* pParent)
    : CMLDialog(IDD_TEST_EXTENDED, pParent), m_analysis(pDoc->m_pRok), m_pDoc(pDoc) {
    RegisterTestExtendedTemplate();
    OnCommandHandler(IDC_TEST_EXT_SHOW, BN_CLICKED, [this] { OnShowLink(); });
    OnCommandHandler(IDC_TEST_EXT_PROBLEMS, LBN_DBLCLK, [this] { OnShowLink(); });
}

// Covers a dialog destroyed without passing through CloseAnalysis. When m_bClosed is set the fate
// of the draft is already decided, and restoring it here would undo a followed problem. The worker
// must be joined in either case, because destroying a joinable std::thread ends the program.
CTestExtendedDlg::~CTestExtendedDlg() {
    StopWorker();
    if (!m_bClosed) m_analysis.RestoreDraft();
}

// Sets the flag first and then stops the run in progress, if there is one. The join waits until
// the worker has returned, so the caller may block for a moment. A second call finds no joinable
// thread and passes through.
void CTestExtendedDlg::StopWorker() {
    m_analysis.m_bStop = true;
    if (CObjectGeneration* pRunning = m_pRunning.load()) pRunning->Stop();
    if (m_worker.joinable()) m_worker.join();
}

bool CTestExtendedDlg::OnInitDialog() {
    CRok* pRok = m_pDoc->m_pRok;
    // The two card lists draw the list boxes' items; RefreshReport adds to a card list and to its
    // control together, so that their order stays the same.
    m_pLogCards = std::make_unique<CMarkupCardList>();
    m_pProblemCards = std::make_unique<CMarkupCardList>();
    SubclassDlgItem(IDC_TEST_EXT_LOG, m_pLogCards.get());
    SubclassDlgItem(IDC_TEST_EXT_PROBLEMS, m_pProblemCards.get());
    for (int nId : {IDC_TEST_EXT_ACTIVITY, IDC_TEST_EXT_TASKS}) {
        m_painters.push_back(std::make_unique<CBar>(*this, nId == IDC_TEST_EXT_TASKS));
        SubclassDlgItem(nId, m_painters.back().get());
    }
    // Time off of classes and teachers is always in force: without crossed-out time the groups
    // change nothing.
    m_analysis.CreateTopTasks(
        CExtendedAnalysis::StartMask(pRok->m_lstVztahy.GetCount() + pRok->m_lstVztahyAdv.GetCount() > 0, true, true));
    // Taken before the worker starts; it is the fixed maximum of the task bar.
    m_nTopCount = static_cast<int>(m_analysis.m_listTopTasks.size());
    // Called on the worker thread from within RunAll, so it must not touch the controls. If the
    // dialog's own m_fnRunTask is set, it replaces the generator run.
    m_analysis.m_fnRunTask = [this, pRok](const CAnalysisTask& task) {
        if (m_fnRunTask) return m_fnRunTask(task);
        // The model is built from the task's draft entries, which the analysis has just given
        // the year; its runs never write into the timetable.
        CObjectGeneration generator(pRok);
        generator.Prepare(1);
        // Publishes the local generator so that StopWorker can interrupt it; the pointer is
        // cleared again before the generator goes out of scope.
        m_pRunning = &generator;
        // Counterpart of StopWorker, which sets the flag before it reads the pointer. If the stop
        // came before the pointer was published, StopWorker could not see this generator, and this
        // check stops it instead.
        if (m_analysis.m_bStop) generator.Stop();
        const bool bPassed = generator.RunObjects(task.m_objects);
        m_pRunning = nullptr;
        return bPassed;
    };
    // There is nothing to follow yet; RefreshReport enables the button with the first failed task.
    GetDlgItem(IDC_TEST_EXT_SHOW)->EnableWindow(false);
    // Started after the tasks and the callback are in place, since RunAll uses both from its first
    // moment.
    m_worker = std::thread([this] {
        m_bPassed = m_analysis.RunAll();
        // Set after m_bPassed, so a tick that sees the worker done also finds the result written.
        m_bWorkerDone = true;
    });
    SetTimer(5, 200);
    return CMLDialog::OnInitDialog();
}

void CTestExtendedDlg::OnTimer(int nId) {
    if (nId != 5) return;
    // Runs from 1 to 100 and starts again at 1. It shows that the dialog is alive, not how much is
    // done.
    m_nActivity = m_nActivity >= 100 ? 1 : m_nActivity + 1;
    RefreshReport();
    // m_bFinished keeps Finish from running a second time.
    if (m_bWorkerDone && !m_bFinished) Finish();
}

void CTestExtendedDlg::RefreshReport() {
    // The worker works on the same queue and tasks, so the lock is held for the whole refresh,
    // including the building of the cards.
    std::lock_guard<std::mutex> lock(m_analysis.GetMutex());
    int nTopDone = 0;
    for (const auto& pTop : m_analysis.m_listTopTasks) nTopDone += pTop->m_bFinished;
    m_nTopDone = nTopDone;
    CDialogControl* pLog = GetDlgItem(IDC_TEST_EXT_LOG);
    CDialogControl* pProblems = GetDlgItem(IDC_TEST_EXT_PROBLEMS);
    // Goes through the whole queue at each tick and skips tasks already shown. They are recognised
    // by address, so the task objects must stay where they are while the dialog uses them.
    for (const CAnalysisTask* pTask : m_analysis.m_listQueue) {
        if (!pTask->m_bFinished) continue;
        if (std::find(m_shownLog.begin(), m_shownLog.end(), pTask) == m_shownLog.end()) {
            // The newest card first.
            m_shownLog.insert(m_shownLog.begin(), pTask);
            if (m_pLogCards) m_pLogCards->InsertFront(ExtendedAnalysisLogCard(*pTask));
            // The line's own text (what a reader of the list hears) is short: the card says the rest.
            pLog->InsertString(0, TranslateText(pTask->m_bPassed ? "#3333" : "#4010") + ": " +
                                      ExtendedAnalysisObjectsText(*pTask));
        }
        if (!pTask->m_bPassed &&
            std::find(m_shownProblems.begin(), m_shownProblems.end(), pTask) == m_shownProblems.end()) {
            // The newest problem goes to the front of both this vector and the list box, so row i
            // of the list stands for m_shownProblems[i]. OnShowLink depends on that match.
            m_shownProblems.insert(m_shownProblems.begin(), pTask);
            if (m_pProblemCards) m_pProblemCards->InsertFront(ExtendedAnalysisProblemCard(*pTask));
            pProblems->InsertString(0, ExtendedAnalysisObjectsText(*pTask));
            // Selects the newest problem, also when the user had picked another row before.
            pProblems->SetCurSel(0);
            GetDlgItem(IDC_TEST_EXT_SHOW)->EnableWindow(true);
        }
    }
    for (int nId : {IDC_TEST_EXT_ACTIVITY, IDC_TEST_EXT_TASKS}) GetDlgItem(nId)->Invalidate();
}

// Called from the timer once the worker has reported its end, so the join has next to nothing to
// wait for. The second RefreshReport picks up tasks that finished after the tick's own refresh.
void CTestExtendedDlg::Finish() {
    m_bFinished = true;
    if (m_worker.joinable()) m_worker.join();
    RefreshReport();
    // Fills the bar even if some first-level tasks were not marked finished; it must follow
    // RefreshReport, which sets the counted value.
    m_nTopDone = m_nTopCount;
    KillTimer(5);
    // The smallest failing sets are highlighted in the views.
    if (!m_bPassed) {
        CRok* pRok = m_pDoc->m_pRok;
        for (CRokObject* p : pRok->m_lstTriedy)
            if (p->m_nHighlight == 5) p->m_nHighlight = 0;
        // Zero stands for "none found yet". With failing sets of 4, 2 and 2 objects the smallest
        // size is 2, and the next loop highlights both sets of two.
        size_t nSmallest = 0;
        for (const CAnalysisTask* p : m_analysis.m_listQueue)
            if (p->m_bFinished && !p->m_bPassed && (nSmallest == 0 || p->m_objects.size() < nSmallest))
                nSmallest = p->m_objects.size();
        for (const CAnalysisTask* p : m_analysis.m_listQueue)
            if (p->m_bFinished && !p->m_bPassed && p->m_objects.size() == nSmallest)
                for (CObject* pObject : p->m_objects) static_cast<CRokObject*>(pObject)->m_nHighlight = 5;
        m_pDoc->UpdateAllViews(0);
    }
    // Brings the button in line with the final list: it stays disabled when no task failed.
    GetDlgItem(IDC_TEST_EXT_SHOW)->EnableWindow(!m_shownProblems.empty());
    // In quiet mode the report is left out, so no message box waits for an answer.
    if (!IsQuietMode()) ShowMessageBox(MB_OK, ExtendedAnalysisReport(m_analysis, m_bPassed), "analyze_extended");
}

// While the analysis runs, an answer other than Yes leaves it running; once it has finished, the
// dialog closes without a question.
void CTestExtendedDlg::OnCancel() {
    if (!m_bFinished && ShowMessageBox(MB_YESNOCANCEL, TranslateText("#3990")) != IDYES) return;
    CloseAnalysis(IDCANCEL);
}

// The common way out for cancelling and following. The timer goes first, then the worker, and the
// draft is restored last, because a running task could still change it. kTestExtendedFollow skips
// the restore to keep the draft that OnShowLink applied.
void CTestExtendedDlg::CloseAnalysis(int nCode) {
    KillTimer(5);
    StopWorker();
    if (nCode != kTestExtendedFollow) m_analysis.RestoreDraft();
    m_bClosed = true;
    EndDialog(nCode);
}

// Turns the chosen problem into the dialog's result. With no row selected the index is negative
// and nothing happens.
void CTestExtendedDlg::OnShowLink() {
    const int nSel = GetDlgItem(IDC_TEST_EXT_PROBLEMS)->GetCurSel();
    if (nSel < 0 || nSel >= static_cast<int>(m_shownProblems.size())) return;
    if (ShowMessageBox(MB_YESNOCANCEL, TranslateText("#3988")) != IDYES) return;
    // The worker has to be gone before ApplyTaskDraft, or its next task would replace the draft
    // applied here.
    StopWorker();
    const CAnalysisTask& task = *m_shownProblems[static_cast<std::size_t>(nSel)];
    CRok* pRok = m_pDoc->m_pRok;
    m_analysis.ApplyTaskDraft(task);
    pRok->m_nGenerLevel = 1;
    // The result is a copy of the task's object pointers, so it can be read without the task
    // itself; the objects stay the year's.
    m_listResult.RemoveAll();
    for (CObject* p : task.m_objects) m_listResult.AddTail(p);
    // The result numbers the kinds differently from the task: 2 and 3 change places, and the rest
    // become 1.
    m_nResultKind = task.m_nKind == 2 ? 3 : (task.m_nKind == 3 ? 2 : 1);
    // Takes away highlight 5 alone and leaves other highlight values as they are. It runs over the
    // three lists before the chosen objects are marked, so no mark from another problem remains in
    // them.
    const auto clear = [](const auto& list) {
        for (CRokObject* p : list)
            if (p->m_nHighlight == 5) p->m_nHighlight = 0;
    };
    clear(pRok->m_lstTriedy);
    clear(pRok->m_lstUcebne);
    clear(pRok->m_lstUcitelia);
    for (CObject* p : task.m_objects) static_cast<CRokObject*>(p)->m_nHighlight = 5;
    CloseAnalysis(kTestExtendedFollow);
}
