#pragma once
// The generation test: which classes, teachers, subjects and students cannot be generated,
// one object at a time with the rest of the year as it stands. CGenerationTest is the run
// (on a worker thread; the window reads its members and steers it through its flags);
// CTestGenDlg (template 218) shows it. The test leaves the timetable as it was.
//
// Report lines begin with a two-letter code: "oc" a rule the present timetable breaks,
// "hc" an object that can be generated, "sc" one that cannot, "xr" a card the failing run
// could not place, "om" an object passed over.

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/CFastObList.h"
#include "ui/CMLDialog.h"

class CObjectGeneration;
class CPuxDoc;
class CRok;

class CGenerationTest {
public:
    explicit CGenerationTest(CRok* pRok);
    ~CGenerationTest();
    CGenerationTest(const CGenerationTest&) = delete;
    CGenerationTest& operator=(const CGenerationTest&) = delete;

    /// The second try's generator mode: -5 for an object of more than 60 cards in a school day
    /// of more than 11 periods, else -3.
    static int RetryMode(int nCards, int nPeriodsPerDay) { return nCards > 60 && nPeriodsPerDay > 11 ? -5 : -3; }
    /// A class whose students hold this many course requests is passed over (100 or more).
    static bool TooManyCourseRequests(int nRequests) { return nRequests >= 100; }
    static constexpr int kMaxShownLines = 400;

    /// Phase 1 (the rules the present timetable breaks), then the classes, teachers, subjects
    /// and students (phases 2 to 5); scope 1 tests the classrooms (phase 6) alone. False when
    /// it was stopped.
    bool RunTest(int nScope);
    /// One phase over its objects; false when the test was stopped.
    bool TestPhase(int nPhase, const std::vector<CObject*>& objects);

    /// The lines the list shows: of the first 400, those that are neither "xr" nor "oc".
    std::vector<std::string> GetShownLines() const;
    std::vector<std::string> GetLines() const;
    /// 5 (go on to generate) when the classes, teachers and subjects passed, the classrooms did
    /// not fail and nothing is being skipped; else IDCANCEL.
    int GetEndCode() const;
    /// The newest failure line without its code and the count of its card lines.
    std::string GetFailureQuestion() const;

    /// Runs the generator for the object (null: the whole year) in the mode; false with the
    /// document objects it could not place in the list. Default: the year's own generator.
    std::function<bool(CObject* pObject, int nMode, CFastObList& unplaced)> m_fnGenerate;
    /// Phase 1's rules: "place - text" of every broken rule other than placement. Default: the
    /// generator's error list.
    std::function<std::vector<std::string>()> m_fnBrokenRules;

    CRok* m_pRok;
    /// The record behind each "oc" line of the default generator, in line order: the rule's
    /// own record where it has one (a relationship, a teacher's constraints), else the place.
    std::vector<CObject*> m_listBrokenRuleRecords;
    bool m_bInteractive = true;
    std::vector<CObject*> m_listSkip;
    std::array<int, 8> m_aDone{};
    std::array<int, 8> m_aTotal{};
    std::array<int, 8> m_aResult{};
    std::atomic<int> m_nPhase{0};
    std::atomic<bool> m_bSkip{false};
    std::atomic<bool> m_bWaiting{false};
    std::atomic<bool> m_bEsteRaz{false};
    std::atomic<bool> m_bTestWithHint{false};  ///< the next retry runs with relaxed rules
    std::atomic<bool> m_bHintDone{false};      ///< the hint run or an inspect request ended the test
    std::atomic<bool> m_bStopAll{false};
    std::atomic<bool> m_bStoppedByUser{false};
    std::atomic<CObject*> m_pCurrent{nullptr};
    std::vector<CObject*> m_listProblemCards;
    std::string m_strCurrentName;
    std::unique_ptr<CObjectGeneration> m_pGenerator;      ///< the default generator, made on first use
    std::atomic<CObjectGeneration*> m_pRunning{nullptr};  ///< the generator while it runs (the window may stop it)

private:
    void AddLine(const std::string& strLine);
    bool Generate(CObject* pObject, int nMode, CFastObList& unplaced);
    std::vector<std::string> BrokenRules();
    mutable std::mutex m_mutex;  ///< guards the lines and the current name
    std::vector<std::string> m_lines;
};

inline constexpr int IDD_TEST_GEN = 218;
inline constexpr int IDC_TEST_GEN_LIST = 1994;
inline constexpr int IDC_TEST_GEN_PHASE = 1216;
inline constexpr int IDC_TEST_GEN_OBJECT = 1211;
inline constexpr int IDC_TEST_GEN_SKIP = 4;
inline constexpr int IDC_TEST_GEN_ROOMS = 3;  ///< "Test the classrooms": phase 6 on a new worker

inline constexpr int IDD_TEST_HELP = 552;
inline constexpr int IDC_TEST_HELP_TEXT = 1332;

/// What to do about an object the test could not generate (template 552): inspect (1), skip
/// (0), test again (2), again with relaxed rules (4), stop (3); help leaves it open. Closed
/// without a choice it answers skip.
class CTestHelpDlg : public CMLDialog {
    DECLARE_DYNAMIC(CTestHelpDlg)
public:
    explicit CTestHelpDlg(std::string strText, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    std::string m_strText;
    int m_nChoice = 0;
};

/// The test's report list (control 1994): each line's code gives its icon (first letter: 'h' a
/// blue tick, 's' a red cross, 'o' a green question mark, 'x' none and the text indented, '-' a
/// rule across) and its colour (second letter: 'c' black, 's' and 'l' grey, 'm' blue, 'r' red).
class CTestGenErrorList : public IOwnerDrawControl {
public:
    explicit CTestGenErrorList(const std::vector<std::string>& lines) : m_lines(lines) {}
    void OnDrawItem(CDrawItemStruct& item) override;

private:
    const std::vector<std::string>& m_lines;  ///< the shown lines with their codes
};

class CTestGenDlg : public CMLDialog {
    DECLARE_DYNAMIC(CTestGenDlg)
public:
    CTestGenDlg(CPuxDoc* pDoc, CRok* pRok, CWnd* pParent = nullptr);
    ~CTestGenDlg() override;
    bool OnInitDialog() override;
    void OnTimer(int nId) override;
    void OnCancel() override;
    /// Shows the new lines and the phase; at a failure of an interactive test asks what to do.
    void UpdateDisplay();
    /// Waits for the worker to end.
    void JoinWorker();

    CGenerationTest m_test;
    std::atomic<bool> m_bWorkerDone{false};
    /// The choice of the test help dialog at a failure (tests may answer in its place).
    std::function<int(const std::string& strQuestion)> m_fnAskChoice;
    bool m_bFinishedShown = false;

private:
    void OnFinished();
    /// Button 3: the classrooms' phase on a new worker (after a whole or a stopped test).
    void OnRoomsTest();
    /// Button 3 shown and enabled when the year has classrooms (once no worker runs).
    void OfferRoomsTest();
    void StartWorker(int nScope);
    /// The grid shows the first card the failing run could not place (or the object).
    void ShowProblem();
    CPuxDoc* m_pDoc;
    std::thread m_worker;
    int m_nShownLines = 0;
    std::vector<std::string> m_shownLines;  ///< the list's lines with their codes
    CTestGenErrorList m_errorList{m_shownLines};
};

/// The document's test command: the test dialog, then the generation when it ends with 5.
void RunGeneratorTest(CPuxDoc& doc);
