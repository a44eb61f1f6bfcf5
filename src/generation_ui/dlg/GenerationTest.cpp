/*
 * Finds out which single objects cannot be generated: a worker thread runs the generator for one
 * class, teacher, subject and student after another, or for the rooms alone, and logs the outcome
 * as coded text lines. The dialog polls from a timer, appends new lines to its list and, when the
 * worker waits at a failed object, asks the user and answers through flags. The log is shared
 * under a mutex; the problem cards are read only after the worker has been joined. The command at
 * the end opens the dialog and, after a passed test, hands over to the generation.
 */
#include "generation_ui/dlg/GenerationTest.h"

#include <algorithm>
#include <chrono>

#include "document/CPuxDoc.h"
#include "document/GenerationFrontEnd.h"
#include "engine/ObjectGeneration.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/CDC.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "students/CZiak.h"
#include "ui/CTyvBox.h"
#include "ui/HelpLinks.h"

IMPLEMENT_DYNAMIC(CTestGenDlg, CMLDialog)
IMPLEMENT_DYNAMIC(CTestHelpDlg, CMLDialog)

namespace {

/// The phase's success and failure text ids (phases 2 to 6).
std::pair<const char*, const char*> TestGenTexts(int nPhase) {
    switch (nPhase) {
    case 2: return {"#1786", "#1784"};
    case 3: return {"#1787", "#1788"};
    case 4: return {"#1798", "#1794"};
    case 5: return {"#3963", "#3964"};
    // Phase 6, the rooms.
    default: return {"#2779", "#2780"};
    }
}

std::string TestGenFormat(const char* pszId, const std::string& strName) {
    std::string text = TranslateText(pszId);
    // Only the first %1 is replaced: "Class %1 passed" with 5.A gives "Class 5.A passed". A text
    // without the mark still names the object, as "text: 5.A".
    const std::size_t pos = text.find("%1");
    if (pos == std::string::npos) return text + ": " + strName;
    return text.replace(pos, 2, strName);
}

/// A card as the card lines name it: "(short) name" of its subject, then its classes.
std::string TestGenCardCaption(const CObject* pObject) {
    const auto* pKarta = dynamic_cast<const CKarta*>(pObject);
    const auto* pRecord = dynamic_cast<const CRokObject*>(pObject);
    // A card without a lesson or subject falls through to the record's own name, and an object
    // that is no record gives an empty text.
    if (pKarta && pKarta->m_pHodina && pKarta->m_pHodina->m_pPredmet) {
        const CPredmet* pPredmet = pKarta->m_pHodina->m_pPredmet;
        std::string text = "(" + pPredmet->GetShortName() + ") " + pPredmet->GetName();
        CObList classes;
        pKarta->m_pHodina->CollectTrieda(classes, false);
        for (CObject* p : classes) text += " " + static_cast<CTrieda*>(p)->GetName();
        return text;
    }
    return pRecord ? pRecord->GetName() : std::string();
}

// Indexed by the phase number. Phase 0 is before the start and 7 after the last phase, so both
// have no text.
const char* const kTestGenPhaseTexts[8] = {"", "#1802", "#1790", "#1791", "#1796", "#2604", "#1085", ""};

}  // namespace

// --- the run -------------------------------------------------------------------------------------

CGenerationTest::CGenerationTest(CRok* pRok) : m_pRok(pRok) {}

// Defined here, where CObjectGeneration is a complete type, as the owning pointer needs it to
// delete the generator.
CGenerationTest::~CGenerationTest() = default;

// The first two characters of a line are codes for OnDrawItem: the first picks the icon, the
// second the text colour, and the text starts at the third. So "hc" is a tick with black text,
// "sc" a cross with black text, "om" a question mark with blue text, and "xr" an indented red line
// without an icon.
void CGenerationTest::AddLine(const std::string& strLine) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.push_back(strLine);
}

std::vector<std::string> CGenerationTest::GetLines() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A copy, because the worker may append while the caller still reads.
    return m_lines;
}

std::vector<std::string> CGenerationTest::GetShownLines() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> shown;
    // The limit counts the raw lines, before the card and rule lines are left out: "hcA", "scB",
    // "xrC" give two shown lines. Since the log only grows at its end, an earlier result is always
    // the beginning of a later one, which UpdateDisplay relies on.
    const std::size_t nBound = std::min<std::size_t>(m_lines.size(), kMaxShownLines);
    for (std::size_t i = 0; i < nBound; ++i)
        if (m_lines[i].compare(0, 2, "xr") != 0 && m_lines[i].compare(0, 2, "oc") != 0) shown.push_back(m_lines[i]);
    return shown;
}

int CGenerationTest::GetEndCode() const {
    // Classes, teachers and subjects must have passed, while for the rooms 0, not tested, is
    // enough: 1, 1, 1 and 0 give 5. A stopped phase has 0 and so leads to IDCANCEL.
    const bool bPassed = m_aResult[2] > 0 && m_aResult[3] > 0 && m_aResult[4] > 0 && m_aResult[6] >= 0;
    return bPassed && !m_bSkip ? 5 : IDCANCEL;
}

std::string CGenerationTest::GetFailureQuestion() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    int nCards = 0;
    // Card lines follow their failure line, so walking back counts the cards of the latest failure
    // before reaching its text: "sc5.A", "xr..", "xr.." give 5.A and the number 2. The worker
    // starts waiting only after it has written the whole block. Without a failure line the
    // question is empty.
    for (auto it = m_lines.rbegin(); it != m_lines.rend(); ++it) {
        if (it->compare(0, 2, "xr") == 0) ++nCards;
        if (it->compare(0, 2, "sc") == 0)
            return it->substr(2) + "\r\n" + TranslateText("#1249") + " " + std::to_string(nCards);
    }
    return {};
}

bool CGenerationTest::Generate(CObject* pObject, int nMode, CFastObList& unplaced) {
    if (m_fnGenerate) return m_fnGenerate(pObject, nMode, unplaced);
    // Built on first use and kept for the following runs; StartWorker's thread drops it when the
    // test is over.
    if (!m_pGenerator) m_pGenerator = std::make_unique<CObjectGeneration>(m_pRok);
    m_pGenerator->Prepare(nMode);
    // Lets the dialog's thread call Stop while Run is busy; outside a run the pointer is null and
    // there is nothing to stop.
    m_pRunning = m_pGenerator.get();
    const bool bOk = m_pGenerator->Run(pObject, unplaced);
    m_pRunning = nullptr;
    return bOk;
}

// Reads the state the last Generate left in the generator, so a run has to come first; without a
// generator the list is empty. On this path m_listBrokenRuleRecords gets one entry for each
// returned text, in the same order.
std::vector<std::string> CGenerationTest::BrokenRules() {
    if (m_fnBrokenRules) return m_fnBrokenRules();
    std::vector<std::string> rules;
    if (!m_pGenerator) return rules;
    for (const CErrorItemView& item : m_pGenerator->ListErrorItems(2)) {
        if (item.GetKind() == 2 || item.GetIcon() != 1) continue;
        const auto placementOnly = [](const CErrorItemView& rule) {
            return rule.GetRuleName() == "CPodmKartaUmiestnena" || rule.GetRuleName() == "CPodmZiakPredmetPrideleny";
        };
        bool bPlacement = placementOnly(item);
        if (!bPlacement && item.IsGroup()) {
            // A group is left out only if all its members are placement rules; one other member is
            // enough to report it. A group without members is left out as well.
            bPlacement = true;
            for (const CErrorItemView& member : item.GetMembers()) bPlacement = bPlacement && placementOnly(member);
        }
        if (bPlacement) continue;
        rules.push_back(item.GetColumnText(23201) + " - " + item.GetColumnText(23202));
        CObject* pRecord = item.GetSettingsRecord();
        // A rule that belongs to no record, or just to the year as a whole, is tied to its place
        // instead.
        if (!pRecord || pRecord == m_pRok) pRecord = item.GetPlace();
        m_listBrokenRuleRecords.push_back(pRecord);
    }
    return rules;
}

// Scope 1 tests only the rooms, any other value runs phases 1 to 5. The counts are cleared but
// m_aResult is not, so a rooms test after the main test keeps the earlier results for GetEndCode
// and OnFinished. Returns false when stopped or without a year; a failed object alone does not
// make it false.
bool CGenerationTest::RunTest(int nScope) {
    m_aDone.fill(0);
    m_aTotal.fill(0);
    if (!m_pRok) return false;
    if (nScope == 1) {
        m_aTotal[6] = m_pRok->m_lstUcebne.GetCount();
        m_nPhase = 6;
        return TestPhase(6, std::vector<CObject*>(m_pRok->m_lstUcebne.begin(), m_pRok->m_lstUcebne.end()));
    }
    std::vector<CObject*> classes(m_pRok->m_lstTriedy.begin(), m_pRok->m_lstTriedy.end());
    std::vector<CObject*> teachers(m_pRok->m_lstUcitelia.begin(), m_pRok->m_lstUcitelia.end());
    std::vector<CObject*> subjects(m_pRok->m_lstPredmety.begin(), m_pRok->m_lstPredmety.end());
    std::vector<CObject*> students;
    bool bRequests = false;
    for (CZiak* p : m_pRok->m_lstZiaci) {
        students.push_back(p);
        bRequests |= !p->m_lstZiakPredmety.IsEmpty();
    }
    // If no student has a course request, phase 5 gets an empty list and passes without a run.
    if (!bRequests) students.clear();
    m_aTotal[2] = static_cast<int>(classes.size());
    m_aTotal[3] = static_cast<int>(teachers.size());
    m_aTotal[4] = static_cast<int>(subjects.size());
    m_aTotal[5] = static_cast<int>(students.size());

    // Phase 1: the rules the present timetable breaks (never stops the test).
    m_nPhase = 1;
    m_aResult[1] = 1;
    CFastObList unplaced;
    Generate(nullptr, -1, unplaced);
    // The result of phase 1 is information only; neither GetEndCode nor OnFinished looks at it.
    for (const std::string& rule : BrokenRules()) {
        AddLine("oc" + rule);
        m_aResult[1] = -1;
    }
    // In phase order, starting at phase 2: phase 4 takes entry 2, the subjects.
    const std::vector<CObject*>* lists[] = {&classes, &teachers, &subjects, &students};
    for (int nPhase = 2; nPhase <= 5; ++nPhase) {
        m_nPhase = nPhase;
        if (!TestPhase(nPhase, *lists[nPhase - 2])) return false;
        // A relaxed run has ended the test, so the remaining phases are left out and OnTimer goes
        // on to show the problem.
        if (m_bHintDone) return true;
    }
    m_nPhase = 7;
    return true;
}

// Generates each object by itself, tries a failed one a second time and, if that fails too, logs
// it and in interactive mode waits for the user. The phase's result starts at 1 and becomes -1
// with the first object given up; later successes do not raise it again. Returns false only on a
// stop, so the next phase follows even after failures.
bool CGenerationTest::TestPhase(int nPhase, const std::vector<CObject*>& objects) {
    const auto [pszPassed, pszFailed] = TestGenTexts(nPhase);
    m_bEsteRaz = false;
    m_aResult[static_cast<std::size_t>(nPhase)] = 1;
    int& nResult = m_aResult[static_cast<std::size_t>(nPhase)];
    for (CObject* pObject : objects) {
        if (m_bStopAll) {
            // A failure already found outweighs the stop; only a result still at 1 goes back to 0,
            // which counts as not passed.
            if (nResult == 1) nResult = 0;
            return false;
        }
        const auto* pRecord = dynamic_cast<const CRokObject*>(pObject);
        const std::string strName = pRecord ? pRecord->GetName() : std::string();
        // An object on the skip list enters the loop below with the flag set and is logged as
        // skipped, even if its run succeeds.
        m_bSkip = std::find(m_listSkip.begin(), m_listSkip.end(), pObject) != m_listSkip.end();
        m_pCurrent = pObject;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_strCurrentName = strName;
        }
        ++m_aDone[static_cast<std::size_t>(nPhase)];
        if (nPhase == 2) {
            CFastObList students;
            static_cast<CTrieda*>(pObject)->CollectZiak(students);
            int nRequests = 0;
            for (CObject* p : students) nRequests += static_cast<CZiak*>(p)->m_lstZiakPredmety.GetCount();
            // The requests of all students of the class are added up: three students with 4, 5 and
            // 6 make 15. A class with too many gets a note and no run, and does not count as a
            // failure.
            if (TooManyCourseRequests(nRequests)) {
                AddLine("om" + strName + " (" + TranslateText("#3778") + ")");
                continue;
            }
        }
        // Such a student is passed over without a run or a line, but is already counted as done.
        if (nPhase == 5 && static_cast<CZiak*>(pObject)->m_lstZiakPredmety.IsEmpty()) continue;

        CFastObList unplaced;
        bool bOk = Generate(pObject, -1, unplaced);
        bool bRetried = false;
        // Each round looks at a skip first, then at success, then at the user's answer. A skipped
        // run usually returns as failed, so testing bOk first would send it into the second try.
        for (;;) {
            if (m_bSkip) {
                m_bSkip = false;
                AddLine("om" + strName + " (" + TranslateText("#2739") + ")");
                break;
            }
            if (bOk) {
                // Passed students get no line; only failures and skips are logged for them.
                if (nPhase != 5) AddLine("hc" + TestGenFormat(pszPassed, strName));
                break;
            }
            if (m_bEsteRaz && m_bTestWithHint) {
                // One run with relaxed rules ends the test; its cards are the problem.
                m_bEsteRaz = false;
                m_bTestWithHint = false;
                // If the relaxed run succeeds, the list keeps the cards of the last failed try, so
                // there is still something to show.
                if (!Generate(pObject, -4, unplaced)) m_listProblemCards.assign(unplaced.begin(), unplaced.end());
                m_bHintDone = true;
                return true;
            }
            // The first failure always gets a second try; after that only the user's answer opens
            // another.
            if (!bRetried || m_bEsteRaz) {
                // The second try, with more effort for a large object in a long day.
                m_bEsteRaz = false;
                bRetried = true;
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_strCurrentName = strName + " (2)";
                }
                CFastObList cards;
                if (pRecord) pRecord->GetCards(cards, 0);
                bOk = Generate(pObject, RetryMode(cards.GetCount(), m_pRok->GetPeriodCount()), unplaced);
                // Success and skip are handled at the top of the loop; only a plain failure goes
                // on to the report.
                if (bOk || m_bSkip) continue;
            }
            // It cannot be generated.
            AddLine("sc" + TestGenFormat(pszFailed, strName));
            // Copied now, because unplaced is used again by the run after the loop.
            m_listProblemCards.assign(unplaced.begin(), unplaced.end());
            for (CObject* pCard : unplaced) AddLine("xr" + TestGenCardCaption(pCard));
            if (m_bInteractive) {
                // Hands over to the dialog, whose timer sees the flag, sets the answer and clears
                // the flag last. The worker checks every 200 ms, and a stop ends the wait too.
                m_bWaiting = true;
                while (m_bWaiting && !m_bStopAll) std::this_thread::sleep_for(std::chrono::milliseconds(200));
                // Back to the top with bOk still false, where m_bEsteRaz leads to another try or,
                // together with m_bTestWithHint, to the relaxed run.
                if (m_bEsteRaz && !m_bStopAll) continue;
            }
            nResult = -1;
            break;
        }
        Generate(nullptr, -1, unplaced);
        m_pCurrent = nullptr;
    }
    return true;
}

// --- the dialog ------------------------------------------------------------------------------------

namespace {

void RegisterTestGenTemplate() {
    // The initialiser of a local static runs once, so opening the dialog again does not register
    // the template twice. The rooms button starts hidden until OfferRoomsTest shows it.
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_TEST_GEN;
        t.m_strCaption = "#1368";
        t.m_size = CSize(640, 460);
        auto at = [](CControlDesc d, CRect r) {
            d.m_rect = r;
            return d;
        };
        t.m_controls = {
            at({IDC_TEST_GEN_PHASE, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE}, CRect(10, 10, 630, 32)),
            at({IDC_TEST_GEN_OBJECT, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE}, CRect(10, 36, 630, 58)),
            at({IDC_TEST_GEN_LIST, EControlKind::ListBox, "", "", 0, DCS_NOTRANSLATE | DCS_OWNERDRAWITEMS},
               CRect(10, 62, 630, 410)),
            at({IDC_TEST_GEN_SKIP, EControlKind::Button, "#2739"}, CRect(10, 420, 120, 445)),
            at({IDC_TEST_GEN_ROOMS, EControlKind::Button, "#2735", "", 0, DCS_HIDDEN}, CRect(130, 420, 300, 445)),
            at({IDCANCEL, EControlKind::Button, "#1200"}, CRect(530, 420, 630, 445)),
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

CTestGenDlg::CTestGenDlg(CPuxDoc* pDoc, CRok* pRok, CWnd* pParent)
    : CMLDialog(IDD_TEST_GEN, pParent), m_test(pRok), m_pDoc(pDoc) {
    RegisterTestGenTemplate();
    OnCommandHandler(IDC_TEST_GEN_SKIP, BN_CLICKED, [this] {
        // Set before the run is stopped, so that the worker finds the skip when Run returns and
        // does not take it for a failure.
        m_test.m_bSkip = true;
        if (CObjectGeneration* pRunning = m_test.m_pRunning.load()) pRunning->Stop();
    });
    OnCommandHandler(IDC_TEST_GEN_ROOMS, BN_CLICKED, [this] { OnRoomsTest(); });
}

// The worker uses m_test and must be gone before the members are destroyed. It may be waiting for
// an answer or be inside a run, so the wait is released and the generator stopped before the join.
CTestGenDlg::~CTestGenDlg() {
    m_test.m_bStopAll = true;
    m_test.m_bWaiting = false;
    if (CObjectGeneration* pRunning = m_test.m_pRunning.load()) pRunning->Stop();
    JoinWorker();
}

void CTestGenDlg::JoinWorker() {
    if (m_worker.joinable()) m_worker.join();
}

void CTestGenErrorList::OnDrawItem(CDrawItemStruct& item) {
    // The item number indexes m_lines; a row without a line there is not painted.
    if (item.m_nItemId < 0 || !item.m_pDC || item.m_nItemId >= static_cast<int>(m_lines.size())) return;
    CDC& dc = *item.m_pDC;
    const std::string& line = m_lines[static_cast<std::size_t>(item.m_nItemId)];
    const CRect r = item.m_rcItem;
    dc.SaveDC();
    dc.FillSolidRect(r, (item.m_nItemState & ODS_SELECTED) ? RGB(160, 160, 160) : RGB(255, 255, 255));
    // Missing code characters count as blanks, which means no icon and black text.
    const char cIcon = line.size() > 0 ? line[0] : ' ';
    const char cColour = line.size() > 1 ? line[1] : ' ';
    const int x = r.left + 4;
    // Centres an icon 9 high: a row of 21 puts it 6 below the top.
    const int y = r.top + (r.Height() - 9) / 2;
    CPen pen;
    if (cIcon == 'h') {
        pen.CreatePen(PS_SOLID, 2, RGB(0, 0, 255));
        dc.SelectObject(&pen);
        dc.MoveTo(x, y + 4);
        dc.LineTo(x + 3, y + 8);
        dc.LineTo(x + 9, y);
    } else if (cIcon == 's') {
        pen.CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
        dc.SelectObject(&pen);
        dc.MoveTo(x, y);
        dc.LineTo(x + 8, y + 8);
        dc.MoveTo(x + 8, y);
        dc.LineTo(x, y + 8);
    } else if (cIcon == 'o') {
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(0, 160, 0));
        dc.TextOut(x, r.top + 1, "?");
    } else if (cIcon == '-') {
        pen.CreatePen(PS_SOLID, 1, RGB(160, 160, 160));
        dc.SelectObject(&pen);
        dc.MoveTo(r.left + 2, r.top + r.Height() / 2);
        dc.LineTo(r.right - 2, r.top + r.Height() / 2);
    }
    COLORREF crText = RGB(0, 0, 0);
    if (cColour == 's' || cColour == 'l') crText = RGB(160, 160, 160);
    if (cColour == 'm') crText = RGB(0, 0, 255);
    if (cColour == 'r') crText = RGB(255, 0, 0);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(crText);
    // The codes are cut off before drawing. Card lines start at 44 instead of 18, so they stand
    // indented under the failure they belong to.
    if (line.size() > 2 && cIcon != '-') dc.TextOut(r.left + (cIcon == 'x' ? 44 : 18), r.top + 1, line.substr(2));
    dc.RestoreDC(-1);
}

bool CTestGenDlg::OnInitDialog() {
    SubclassDlgItem(IDC_TEST_GEN_LIST, &m_errorList);
    // The worker and the timer first: the base's initialisation shows the dialog.
    StartWorker(0);
    return CMLDialog::OnInitDialog();
}

void CTestGenDlg::StartWorker(int nScope) {
    // Assigning to a std::thread that is still joinable ends the program, so the previous worker
    // is joined first. The flags are cleared before the new one starts, or its done flag could be
    // overwritten.
    JoinWorker();
    m_bWorkerDone = false;
    m_bFinishedShown = false;
    m_worker = std::thread([this, nScope] {
        m_test.RunTest(nScope);
        // The generator was the worker's: it goes with it.
        m_test.m_pGenerator.reset();
        // Comes after the results and the release of the generator, so that OnTimer can join with
        // hardly any wait and read them.
        m_bWorkerDone = true;
    });
    SetTimer(1, 500);
}

void CTestGenDlg::OfferRoomsTest() {
    CDialogControl* pRooms = GetDlgItem(IDC_TEST_GEN_ROOMS);
    // Called both after a finished and after a stopped test; a year without rooms never gets the
    // button.
    if (!pRooms || !m_test.m_pRok || m_test.m_pRok->m_lstUcebne.IsEmpty()) return;
    pRooms->ShowWindow(SW_SHOW);
    pRooms->EnableWindow(true);
}

void CTestGenDlg::OnRoomsTest() {
    if (!m_bWorkerDone || !m_test.m_pRok || m_test.m_pRok->m_lstUcebne.IsEmpty()) return;
    if (CDialogControl* pRooms = GetDlgItem(IDC_TEST_GEN_ROOMS)) pRooms->EnableWindow(false);
    // A stop of the main test must not suppress the closing message of this one.
    m_test.m_bStoppedByUser = false;
    StartWorker(1);
    UpdateDisplay();
}

void CTestGenDlg::UpdateDisplay() {
    const int nPhase = m_test.m_nPhase;
    GetDlgItem(IDC_TEST_GEN_PHASE)
        ->SetWindowText(nPhase >= 1 && nPhase <= 6 ? TranslateText(kTestGenPhaseTexts[nPhase]) : "");
    std::string strName;
    if (nPhase >= 2 && nPhase <= 6 && !m_bWorkerDone) strName = m_test.m_strCurrentName;
    GetDlgItem(IDC_TEST_GEN_OBJECT)->SetWindowText(strName);
    const std::vector<std::string> lines = m_test.GetShownLines();
    CDialogControl* pList = GetDlgItem(IDC_TEST_GEN_LIST);
    // Adds only what is new: with 5 lines shown and 7 available, entries 5 and 6 are appended. The
    // list box gets the text without its codes, while m_shownLines keeps them.
    for (std::size_t i = static_cast<std::size_t>(m_nShownLines); i < lines.size(); ++i) {
        m_shownLines.push_back(lines[i]);
        pList->AddString(lines[i].substr(2));
    }
    m_nShownLines = static_cast<int>(lines.size());
    // Selecting the last line makes the list follow the progress.
    if (!lines.empty()) pList->SetCurSel(m_nShownLines - 1);
    GetDlgItem(IDCANCEL)->SetWindowText(TranslateText(m_bWorkerDone ? "#3333" : "#1007"));
}

void CTestGenDlg::OnTimer(int nId) {
    if (nId != 1) return;
    // Done first, so the failure and its text are on view before the question opens.
    UpdateDisplay();
    if (m_test.m_bWaiting) {
        // If interactive mode was switched off during a wait, the worker is released without an
        // answer and goes on to the next object.
        if (!m_test.m_bInteractive) {
            m_test.m_bWaiting = false;
            return;
        }
        // The question runs its own message loop, in which another tick would find the worker
        // still waiting and ask a second time.
        KillTimer(1);
        int nChoice = 0;
        if (m_fnAskChoice) {
            nChoice = m_fnAskChoice(m_test.GetFailureQuestion());
        } else {
            CTestHelpDlg help(m_test.GetFailureQuestion(), this);
            help.DoModal();
            nChoice = help.m_nChoice;
        }
        // The answer is set before m_bWaiting is cleared, since the worker reads it as soon as its
        // wait ends.
        if (nChoice == 2 || nChoice == 4) m_test.m_bEsteRaz = true;
        if (nChoice == 4) m_test.m_bTestWithHint = true;
        if (nChoice == 1) {
            // Inspect: the test ends and the grid shows the object's cards.
            m_test.m_bHintDone = true;
            m_test.m_bStopAll = true;
            m_test.m_bWaiting = false;
            // Released from its wait, the worker still finishes the current object and ends at its
            // next stop check; only then may its problem cards be read.
            JoinWorker();
            ShowProblem();
            EndDialog(IDOK);
            return;
        }
        if (nChoice == 3) {
            m_test.m_bWaiting = false;
            OnCancel();
            return;
        }
        m_test.m_bWaiting = false;
        SetTimer(1, 500);
    }
    if (m_test.m_bHintDone && m_bWorkerDone) {
        // The relaxed run ended the test: the grid shows its problem cards.
        KillTimer(1);
        JoinWorker();
        ShowProblem();
        // RunGeneratorTest goes on to the generation only for 5, so this value just closes the
        // window with the problem on view.
        EndDialog(4);
        return;
    }
    // The timer goes on after the end, and the flag keeps the closing steps from running at each
    // tick.
    if (m_bWorkerDone && !m_bFinishedShown) OnFinished();
}

void CTestGenDlg::ShowProblem() {
    if (!m_pDoc) return;
    // Prefers the first card that found no place; without one it falls back to the object under
    // test, if there still is one.
    CObject* pFirst = m_test.m_listProblemCards.empty() ? m_test.m_pCurrent.load() : m_test.m_listProblemCards.front();
    if (pFirst) m_pDoc->ShowObject(pFirst, true);
}

void CTestGenDlg::OnFinished() {
    // Set before any message box opens, because the timer still ticks during it and would come
    // here again.
    m_bFinishedShown = true;
    JoinWorker();
    UpdateDisplay();
    OfferRoomsTest();
    // The smallest value decides: 1, -1, 1 gives -1 and reports the failure, 1, 1, 1 reports
    // success, and 1, 0, 0 shows neither message unless students or rooms failed.
    const int m = std::min({m_test.m_aResult[2], m_test.m_aResult[3], m_test.m_aResult[4]});
    const bool bFailed = m < 0 || m_test.m_aResult[5] < 0 || m_test.m_aResult[6] < 0;
    if (IsQuietMode()) return;
    if (!bFailed && m > 0) {
        if (!m_test.m_bStoppedByUser)
            ShowMessageBox(MB_OK, m_test.m_listSkip.empty()
                                      ? TranslateText("#1807")
                                      : "Test has finished, but it had to skip some objects that cannot "
                                        "be generated (overbooked courses, no sections etc)");
    } else if (bFailed) {
        ShowMessageBox(MB_OK | MB_ICONINFORMATION, TranslateText("#1808"));
    }
}

void CTestGenDlg::OnCancel() {
    // While the worker runs, cancelling only stops the test and leaves the window open with its
    // lines; cancelling again closes it.
    if (!m_bWorkerDone) {
        m_test.m_bStopAll = true;
        m_test.m_bStoppedByUser = true;
        m_test.m_bWaiting = false;
        if (CObjectGeneration* pRunning = m_test.m_pRunning.load()) pRunning->Stop();
        JoinWorker();
        // Cleared after the join, when the worker can no longer write them. A stopped test thus
        // cannot end with 5 and start the generation.
        for (int i = 2; i <= 6; ++i) m_test.m_aResult[static_cast<std::size_t>(i)] = 0;
        // Taken back so that a rooms test started afterwards does not stop at its first object.
        m_test.m_bStopAll = false;
        UpdateDisplay();
        KillTimer(1);
        // Keeps OnFinished from reporting an end the user brought about.
        m_bFinishedShown = true;
        OfferRoomsTest();
        return;
    }
    KillTimer(1);
    EndDialog(m_test.GetEndCode());
}

namespace {

void RegisterTestHelpTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_TEST_HELP;
        t.m_strCaption = "#1368";
        t.m_controls = {
            CControlDesc(IDC_TEST_HELP_TEXT, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE),
            CControlDesc(1761, EControlKind::Button, "#3078", "", 0, DCS_DEFAULT),
            CControlDesc(1759, EControlKind::Button, "#3082"),
            CControlDesc(1762, EControlKind::Button, "#3080"),
            CControlDesc(1169, EControlKind::Button, "#3081"),
            CControlDesc(1763, EControlKind::Button, "#3083"),
            CControlDesc(1765, EControlKind::Button, "#3084"),
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

CTestHelpDlg::CTestHelpDlg(std::string strText, CWnd* pParent)
    : CMLDialog(IDD_TEST_HELP, pParent), m_strText(std::move(strText)) {
    RegisterTestHelpTemplate();
    // The numbers are the answers CTestGenDlg::OnTimer acts on: 0 goes on with the next object, 1
    // ends the test and shows the problem, 2 tries once more, 3 stops the test, 4 makes one
    // relaxed run that ends it.
    const std::pair<int, int> choices[] = {{1761, 1}, {1759, 0}, {1762, 2}, {1169, 4}, {1765, 3}};
    for (const auto& [nId, nChoice] : choices)
        OnCommandHandler(nId, BN_CLICKED, [this, nChoice = nChoice] {
            m_nChoice = nChoice;
            EndDialog(IDOK);
        });
    // Opens the help and leaves the question open, since no choice has been made yet.
    OnCommandHandler(1763, BN_CLICKED, [] { OpenHelpLink("?TestFailHelpDlg"); });
}

bool CTestHelpDlg::OnInitDialog() {
    GetDlgItem(IDC_TEST_HELP_TEXT)->SetWindowText(m_strText);
    return CMLDialog::OnInitDialog();
}

void RunGeneratorTest(CPuxDoc& doc) {
    if (!doc.m_pRok) return;
    // The test writes its own timetable back: placed cards that are not locked may move.
    const bool bUnlocked = std::any_of(doc.m_pRok->m_lstKarty.begin(), doc.m_pRok->m_lstKarty.end(),
                                       [](CKarta* p) { return p->IsPlaced() && !p->IsLocked(); });
    // Asked only if some placed card is not locked; with all placed cards locked, or none placed,
    // the test starts at once.
    if (bUnlocked && tyvBox(TranslateText("#1799"), "", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    CTestGenDlg dlg(&doc, doc.m_pRok);
    // Only GetEndCode gives 5; the ways out that show a problem return IDOK or 4, and the command
    // ends there.
    const int nResult = dlg.DoModal();
    // A passed test goes on to the generation through its start dialog, which may still be
    // cancelled: OK ran the whole generation at once and replaced the timetable unasked.
    if (nResult == 5)
        if (IGenerationFrontEnd* pFrontEnd = doc.GetGenerationFrontEnd()) pFrontEnd->OnGenerate(doc);
}
