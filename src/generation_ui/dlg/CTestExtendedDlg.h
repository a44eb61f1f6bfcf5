#pragma once
// The window of the extended analysis (template 786): the analysis runs on a worker thread
// while the window shows a card per finished task (log list, newest first), the tasks that
// failed (problem list) and two bars (activity and first-level tasks). The worker's runs work
// on the generator's model only, so the timetable stays as it was; the year's draft entries
// are the running task's and go back when the window closes, unless the user follows a
// failing set into a generation for it (end code -5).

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "generation_ui/dlg/ExtendedAnalysis.h"
#include "generation_ui/dlg/MarkupView.h"
#include "platform/CObList.h"
#include "ui/CMLDialog.h"

class CObjectGeneration;
class CPuxDoc;

inline constexpr int IDD_TEST_EXTENDED = 786;
inline constexpr int IDC_TEST_EXT_PROBLEMS = 2264;
inline constexpr int IDC_TEST_EXT_LOG = 2265;
inline constexpr int IDC_TEST_EXT_ACTIVITY = 2266;
inline constexpr int IDC_TEST_EXT_TASKS = 2267;
inline constexpr int IDC_TEST_EXT_SHOW = 2263;
/// The end code of a followed failing set: the document generates its classes.
inline constexpr int kTestExtendedFollow = -5;

/// The markup of a log card: a border in green (passed) or red, three rows of label and value.
std::string ExtendedAnalysisLogCard(const CAnalysisTask& task);
/// The markup of a problem card: a red border, "Problem", the failure, the show link, the rules
/// in force and the classes.
std::string ExtendedAnalysisProblemCard(const CAnalysisTask& task);

/// "Classes: " and the rules in force of a mask ("#4009" for none).
std::string ExtendedAnalysisMaskText(int nMask, int nKind);
/// The short names of a task's objects joined with ","; "#3557" for none.
std::string ExtendedAnalysisObjectsText(const CAnalysisTask& task);

class CTestExtendedDlg : public CMLDialog {
    DECLARE_DYNAMIC(CTestExtendedDlg)
public:
    explicit CTestExtendedDlg(CPuxDoc* pDoc, CWnd* pParent = nullptr);
    ~CTestExtendedDlg() override;
    bool OnInitDialog() override;
    void OnTimer(int nId) override;
    /// Before the end asks whether to stop; then closes with the cancel code.
    void OnCancel() override;
    /// Stops and joins the worker, puts the draft back (not for -5) and ends the dialog.
    virtual void CloseAnalysis(int nCode);
    /// Follows the selected failing set: asks, gives the year the set's draft entries and ends
    /// with -5 (the document then generates the set's classes).
    void OnShowLink();

    CExtendedAnalysis m_analysis;
    /// Runs one task off the window's thread; default: a fresh generator model for the task.
    std::function<bool(const CAnalysisTask& task)> m_fnRunTask;
    std::atomic<bool> m_bWorkerDone{false};
    bool m_bFinished = false;
    bool m_bPassed = false;
    /// What a followed link asks the document to generate (kind 1: classes).
    CObList m_listResult;
    int m_nResultKind = 0;
    /// The tasks the two lists show, in the lists' order (newest first).
    std::vector<const CAnalysisTask*> m_shownLog;
    std::vector<const CAnalysisTask*> m_shownProblems;
    int m_nActivity = 0;
    int m_nTopDone = 0;
    int m_nTopCount = 0;

private:
    class CBar;
    void RefreshReport();
    void Finish();
    void StopWorker();
    CPuxDoc* m_pDoc;
    std::thread m_worker;
    std::atomic<CObjectGeneration*> m_pRunning{nullptr};
    bool m_bClosed = false;
    std::vector<std::unique_ptr<IOwnerDrawControl>> m_painters;
    std::unique_ptr<CMarkupCardList> m_pLogCards;
    std::unique_ptr<CMarkupCardList> m_pProblemCards;
};
