// The planner window over the small substitution year, headless: its list modes and columns,
// the day's placeholder row, the generation of substitutions, the refusals of removals, the
// related grids' proposed moves, and accepting a candidate.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "lessons/CHodina.h"
#include "platform/CRecordingDC.h"
#include "platform/DialogMenu.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "substitutions/SuplFixture.h"
#include "substitutions/SuplMan.h"
#include "substitutions/SuplPrint.h"
#include "substitutions/SuplPuxMan.h"
#include "substitutions/planner/CZWnd.h"
#include "substitutions/planner/ZPanels.h"

namespace {

/// The planner's dialogs answered as a user would: the edit dialog with OK or Cancel.
class PlannerTestActions : public IZPlannerActions {
public:
    explicit PlannerTestActions(CSuplDoc& doc) : m_doc(doc) {}
    void NewAbsence() override {}
    void NewReason() override {}
    void NewType() override {}
    void NewVersion() override {}
    bool EditRecord(CRurazuriziAbstract&) override { return m_bEditOk; }
    bool EditReason(CDovodChybania&) override { return true; }
    bool EditType(CTypSuplovania&) override { return true; }
    bool ShowBackups() override { return false; }
    bool ChangeLesson(const CKarta*, int) override { return false; }
    int PickDay() override { return m_nPickedDay; }
    int m_nPickedDay = -1;
    bool EditSettings() override {
        m_doc.m_criteriaSettings[0] = 60;
        return true;
    }
    void GoToToday() override {}
    bool Save() override {
        ++m_nSaves;
        return true;
    }
    bool RunCommand(int) override { return false; }
    std::string GetImagePath(const std::string&) override { return {}; }
    void PrintDay() override { ++m_nPrints; }
    bool AskPrintRange() override {
        ++m_nRangeQuestions;
        return m_bRangeAnswer;
    }
    bool EditPrintGrid(CTlacZostavaSupl& report) override {
        m_pGridReport = &report;
        return true;
    }
    CTlacZostavaSupl* m_pGridReport = nullptr;
    bool EditPrintColumn(CTlacStlpec& column) override {
        m_pEditedColumn = &column;
        column.m_strTitle = "Who";
        return true;
    }
    CTlacStlpec* m_pEditedColumn = nullptr;
    bool ConfirmMoves(const std::vector<std::pair<std::string, const CHodina*>>& rows) override {
        m_moveRows = rows;
        return m_bMovesOk;
    }
    std::vector<std::pair<std::string, const CHodina*>> m_moveRows;
    bool m_bMovesOk = true;
    bool EditPrintColumns(int) override { return true; }
    void Export(int nCode) override { m_exports.push_back(nCode); }
    bool EditDayNote() override {
        m_doc.m_dayNotes[static_cast<std::size_t>(m_doc.m_nCurrentDay)] = "Trip of 2A";
        return true;
    }
    bool EditTimeOff(CSuplUcitel& ucitel) override {
        m_pTimeOff = &ucitel;
        return true;
    }
    bool AskText(const std::string& prompt, std::string& text) override {
        m_prompts.push_back(prompt);
        if (m_typed.empty()) return false;
        text = m_typed.front();
        m_typed.erase(m_typed.begin());
        return true;
    }
    std::vector<std::string> m_typed;  ///< the answers of the text dialog; none: Cancel
    std::vector<std::string> m_prompts;
    void SaveAutomaticBackup() override { ++m_nBackups; }
    int m_nBackups = 0;
    int m_nPrints = 0;
    std::vector<int> m_exports;
    CSuplUcitel* m_pTimeOff = nullptr;
    CSuplDoc& m_doc;
    bool m_bEditOk = true;
    int m_nRangeQuestions = 0;
    bool m_bRangeAnswer = false;
    int m_nSaves = 0;
};

class PlannerWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_skins = std::filesystem::path(PUX_PLANNER_SKINS);
        CZSkin::SetSkinsFolderOverride(m_skins);
        ClearAskedBoxes();
        ClearQueuedAnswers();
        m_year.doc.m_nCurrentDay = suplfix::kMonday;
        m_wnd.Create(nullptr, CRect(0, 0, 1024, 700), 0);
        ASSERT_TRUE(m_wnd.Initialize());
    }
    void TearDown() override {
        CZSkin::SetSkinsFolderOverride({});
        ClearQueuedAnswers();
    }
    std::vector<CRurazuriziAbstract*> Records() {
        std::vector<CRurazuriziAbstract*> out;
        for (auto& p : m_year.doc.m_records.Day(suplfix::kMonday)) out.push_back(p.get());
        return out;
    }
    std::string LastBox() const {
        const auto boxes = GetAskedBoxes();
        return boxes.empty() ? std::string() : boxes.back().m_strText;
    }

    std::filesystem::path m_skins;
    suplfix::SuplYear m_year;
    PlannerTestActions m_actions{m_year.doc};
    CZWnd m_wnd{m_year.doc, m_actions};
};

TEST_F(PlannerWindowTest, ModesBuildTheirColumnsAndAnEmptyDayShowsThePlaceholder) {
    EXPECT_EQ(m_wnd.m_nMode, PlannerAbsences);
    EXPECT_EQ(m_wnd.m_list.GetColumnCount(), 0);
    ASSERT_TRUE(m_wnd.ExecuteCommand(1));
    EXPECT_EQ(m_wnd.m_nMode, PlannerSubstitutions);
    EXPECT_EQ(m_wnd.m_list.GetColumnCount(), 9);
    ASSERT_EQ(m_wnd.m_list.GetRowCount(), 1);
    EXPECT_EQ(m_wnd.m_list.GetCellText(0, 2), "#2070");
    EXPECT_EQ(m_wnd.m_list.GetItemData(0), nullptr);
    // The user's column width stays while the mode stays; another mode builds its own.
    m_wnd.m_list.Column(2).m_nWidth = 123;
    m_wnd.Refresh(false);
    EXPECT_EQ(m_wnd.m_list.Column(2).m_nWidth, 123);
    ASSERT_TRUE(m_wnd.ExecuteCommand(4));
    EXPECT_EQ(m_wnd.m_list.GetColumnCount(), 5);
    EXPECT_EQ(m_wnd.m_list.GetRowCount(), static_cast<int>(m_year.doc.m_reasons.size()));
    ASSERT_TRUE(m_wnd.ExecuteCommand(3));
    EXPECT_EQ(m_wnd.m_list.GetRowCount(), 2);
    // Back to the substitutions: the stored width comes back with the look.
    ASSERT_TRUE(m_wnd.ExecuteCommand(1));
    EXPECT_EQ(m_wnd.m_list.Column(2).m_nWidth, 123);
}

TEST_F(PlannerWindowTest, RowsFollowTheDayAndSortByPeriod) {
    m_year.Absent("T1", suplfix::kMonday);
    m_wnd.ExecuteCommand(1);
    ASSERT_EQ(m_wnd.m_list.GetRowCount(), static_cast<int>(Records().size()));
    ASSERT_GE(m_wnd.m_list.GetRowCount(), 2);
    for (int r = 0; r + 1 < m_wnd.m_list.GetRowCount(); ++r)
        EXPECT_LE(m_wnd.m_list.GetSortValue(r, 1).m_nNumber, m_wnd.m_list.GetSortValue(r + 1, 1).m_nNumber);
    for (int r = 0; r < m_wnd.m_list.GetRowCount(); ++r) {
        EXPECT_NE(m_wnd.m_list.GetItemData(r), nullptr);
        EXPECT_EQ(m_wnd.m_list.GetCellText(r, 2), "T1");
    }
}

TEST_F(PlannerWindowTest, DutyRowReadsSupervisionWithoutClass) {
    // T1's lessons of periods 2 and 3 and his duty in the break before period 3.
    m_year.Absent("T1", suplfix::kMonday, 2, 3);
    m_wnd.ExecuteCommand(1);
    int nDuties = 0;
    for (int r = 0; r < m_wnd.m_list.GetRowCount(); ++r) {
        const auto* p = static_cast<const CRurazuriziAbstract*>(m_wnd.m_list.GetItemData(r));
        ASSERT_NE(p, nullptr);
        if (!p->IsDuty()) {
            EXPECT_NE(m_wnd.m_list.GetCellText(r, 3), "-");
            continue;
        }
        ++nDuties;
        EXPECT_EQ(m_wnd.m_list.GetCellText(r, 3), "-");
        EXPECT_EQ(m_wnd.m_list.GetCellText(r, 4), "#3294") << "not the duty's description";
    }
    EXPECT_EQ(nDuties, 1);
}

TEST_F(PlannerWindowTest, GenerationAnswersClearOrKeepSettledRecords) {
    m_year.Absent("T1", suplfix::kMonday);
    m_wnd.ExecuteCommand(1);
    auto records = Records();
    ASSERT_GE(records.size(), 2u);
    // One record settled by hand with T3.
    CRurazuriziAbstract* pKept = nullptr;
    for (CRurazuriziAbstract* r : records)
        if (!r->IsDuty()) pKept = r;
    ASSERT_NE(pKept, nullptr);
    m_year.doc.SetSubstitute(pKept, m_year.T("T3"));
    m_year.doc.EvaluateRecord(*pKept);
    ASSERT_EQ(pKept->m_nState, SuplSettled);
    // The best free candidate of each record, by the ranking itself.
    auto best = [&](CRurazuriziAbstract* r) -> CSuplUcitel* {
        const auto rows = BuildCandidateList(m_year.doc, *r);
        const auto it = std::find_if(rows.begin(), rows.end(), [](const CSuplCandidate& c) { return !c.m_bBusy; });
        return it == rows.end() ? nullptr : it->m_pUcitel;
    };

    QueueAnswer(11);
    m_wnd.GenerateSubstitutions();
    EXPECT_EQ(pKept->m_pSubstitute, m_year.T("T3")) << "answer 11 keeps a settled record";
    for (CRurazuriziAbstract* r : records) {
        if (r == pKept) continue;
        EXPECT_NE(r->m_pSubstitute, nullptr) << r->GetDescription();
        EXPECT_NE(r->m_pType, nullptr);
    }
    EXPECT_EQ(LastBox(), "Substitutions was generated");

    // Answer 12 clears every record first: the kept one gets the ranking's own choice.
    m_year.doc.SetSubstitute(pKept, m_year.T("T3"));
    pKept->m_nState = SuplSettled;
    QueueAnswer(12);
    pKept->m_pSubstitute = nullptr;
    CSuplUcitel* pBest = best(pKept);
    m_year.doc.SetSubstitute(pKept, m_year.T("T3"));
    pKept->m_nState = SuplSettled;
    m_wnd.GenerateSubstitutions();
    EXPECT_EQ(pKept->m_pSubstitute, pBest);

    // Answer 13 changes nothing.
    QueueAnswer(13);
    const int nSaves = m_actions.m_nSaves;
    m_wnd.GenerateSubstitutions();
    EXPECT_EQ(m_actions.m_nSaves, nSaves);
}

TEST_F(PlannerWindowTest, RemovalsOfTheLastReasonAndVersionAreRefused) {
    while (m_year.doc.m_reasons.size() > 1) m_year.doc.m_reasons.pop_back();
    m_wnd.ExecuteCommand(4);
    m_wnd.m_list.m_nSelected = 0;
    m_wnd.RemoveSelectedItem();
    EXPECT_EQ(LastBox(),
              "You cannot remove the last reasons of absence, the software needs to have at least one reason.");
    EXPECT_EQ(m_year.doc.m_reasons.size(), 1u);

    m_wnd.ExecuteCommand(3);
    m_wnd.m_list.m_nSelected = 1;
    QueueAnswer(IDYES);
    m_wnd.RemoveSelectedItem();
    ASSERT_EQ(m_year.doc.m_versions.m_versions.size(), 1u);
    m_wnd.m_list.m_nSelected = 0;
    m_wnd.RemoveSelectedItem();
    EXPECT_EQ(LastBox(),
              "It is not possible to remove the last timetable. You can add new one to replace this one, "
              "or you can start a new substitution.");
    EXPECT_EQ(m_year.doc.m_versions.m_versions.size(), 1u);

    // Nothing selected: "#1633".
    m_wnd.m_list.m_nSelected = -1;
    m_wnd.RemoveSelectedItem();
    EXPECT_EQ(LastBox(), "#1633");
}

TEST_F(PlannerWindowTest, MovesAreProposedUnlessASecondTeacherStillTeaches) {
    m_year.Absent("T1", suplfix::kMonday);
    m_wnd.ExecuteCommand(1);
    auto selectDouble = [&] {
        for (int r = 0; r < m_wnd.m_list.GetRowCount(); ++r) {
            auto* p = static_cast<CRurazuriziAbstract*>(m_wnd.m_list.GetItemData(r));
            if (p && !p->IsDuty() && p->m_nPeriod == 3) {
                m_wnd.m_list.m_nSelected = r;
                m_wnd.UpdatePanels();
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(selectDouble());
    CZSuvisPuxvrh* pGrid = m_wnd.m_pCandidates->GetGrid(0);
    ASSERT_NE(pGrid->m_pTrieda, nullptr);
    EXPECT_EQ(pGrid->m_strTitle, "1A");
    // T3's lesson at period 6 moves into the gap at 3.
    ASSERT_EQ(pGrid->m_moves.size(), 1u);
    EXPECT_EQ(pGrid->m_moves[0].m_nFrom, 6);
    EXPECT_EQ(pGrid->m_moves[0].m_nTo, 3);
    EXPECT_FALSE(m_wnd.m_candidateRows.empty());

    // A click on T3's lesson in the grid offers to substitute it: a record of its own.
    m_wnd.OnSize(1024, 700);
    CRecordingDC dc(CSize(1024, 700));
    m_wnd.OnPaint(dc);
    const auto it = std::find_if(pGrid->m_items.begin(), pGrid->m_items.end(),
                                 [](const SZGridItem& i) { return i.m_nPeriod == 6; });
    ASSERT_NE(it, pGrid->m_items.end());
    ASSERT_FALSE(it->m_rect.IsRectEmpty());
    const std::size_t nBefore = Records().size();
    m_actions.m_bEditOk = false;
    QueueMenuChoice(32782);
    pGrid->OnLButtonDown(0, it->m_rect.CenterPoint().x, it->m_rect.CenterPoint().y);
    EXPECT_EQ(Records().size(), nBefore) << "cancelled: taken away again";
    m_actions.m_bEditOk = true;
    QueueMenuChoice(32782);
    ASSERT_TRUE(selectDouble());
    m_wnd.OnPaint(dc);
    const auto again =
        std::find_if(m_wnd.m_pCandidates->GetGrid(0)->m_items.begin(), m_wnd.m_pCandidates->GetGrid(0)->m_items.end(),
                     [](const SZGridItem& i) { return i.m_nPeriod == 6; });
    m_wnd.m_pCandidates->GetGrid(0)->OnLButtonDown(0, again->m_rect.CenterPoint().x, again->m_rect.CenterPoint().y);
    EXPECT_EQ(Records().size(), nBefore + 1);

    // The double lesson with a second teacher: no moves under a teacher's absence.
    CRok* pRok = m_year.doc.GetRokForDay(suplfix::kMonday);
    CKarta* pCard = static_cast<CRurazuriziSKartou*>(m_wnd.GetSelectedRecord())->GetKarta();
    ASSERT_NE(pCard, nullptr);
    pCard->m_pHodina->m_lstUcitelia.AddTail(pRok->m_lstUcitelia.GetAt(1));
    ASSERT_TRUE(selectDouble());
    EXPECT_TRUE(m_wnd.m_pCandidates->GetGrid(0)->m_moves.empty());
}

/// The moves advisor from the grid's lesson that a proposed move takes away: it lists the
/// lesson leaving and the move; Cancel changes nothing, OK cancels the lesson at its period and
/// moves the later lesson into the gap (its own teacher, the type of moved lessons), stored.
TEST_F(PlannerWindowTest, MovesAdvisorCarriesTheProposedMovesOut) {
    m_year.Absent("T1", suplfix::kMonday);
    m_wnd.ExecuteCommand(1);
    m_wnd.OnSize(1024, 700);
    const auto selectDouble = [&]() -> CRurazuriziAbstract* {
        for (int r = 0; r < m_wnd.m_list.GetRowCount(); ++r) {
            auto* p = static_cast<CRurazuriziAbstract*>(m_wnd.m_list.GetItemData(r));
            if (p && !p->IsDuty() && p->m_nPeriod == 3) {
                m_wnd.m_list.m_nSelected = r;
                m_wnd.UpdatePanels();
                return p;
            }
        }
        return nullptr;
    };
    const auto clickLessonAt6 = [&](int nChoice) {
        CRecordingDC dc(CSize(1024, 700));
        m_wnd.OnPaint(dc);
        CZSuvisPuxvrh* pGrid = m_wnd.m_pCandidates->GetGrid(0);
        const auto it = std::find_if(pGrid->m_items.begin(), pGrid->m_items.end(),
                                     [](const SZGridItem& i) { return i.m_nPeriod == 6; });
        ASSERT_NE(it, pGrid->m_items.end());
        QueueMenuChoice(nChoice);
        pGrid->OnLButtonDown(0, it->m_rect.CenterPoint().x, it->m_rect.CenterPoint().y);
    };
    CRurazuriziAbstract* pMoved = selectDouble();
    ASSERT_NE(pMoved, nullptr);
    ASSERT_EQ(m_wnd.m_pCandidates->GetGrid(0)->m_moves.size(), 1u);
    const std::size_t nBefore = Records().size();
    const int nSaves = m_actions.m_nSaves;
    // Cancelled: nothing changes.
    m_actions.m_bMovesOk = false;
    clickLessonAt6(32781);
    ASSERT_EQ(m_actions.m_moveRows.size(), 2u);
    EXPECT_EQ(m_actions.m_moveRows[0].first, "3. -> " + TranslateText("#1476"));
    EXPECT_EQ(m_actions.m_moveRows[1].first, "6. -> 3.");
    ASSERT_NE(m_actions.m_moveRows[1].second, nullptr);
    EXPECT_EQ(m_actions.m_moveRows[1].second->GetUcitelText(false, true), "T3");
    EXPECT_EQ(Records().size(), nBefore);
    EXPECT_EQ(pMoved->m_nCancelled, 0);
    EXPECT_EQ(m_actions.m_nSaves, nSaves);
    // Carried out.
    m_actions.m_bMovesOk = true;
    pMoved = selectDouble();
    ASSERT_NE(pMoved, nullptr);
    clickLessonAt6(32781);
    ASSERT_EQ(Records().size(), nBefore + 1);
    EXPECT_EQ(pMoved->m_nCancelled, 1) << "the lesson leaves its period";
    EXPECT_EQ(m_actions.m_nSaves, nSaves + 1);
    CRurazuriziSKartou* pMove = nullptr;
    for (CRurazuriziAbstract* r : Records())
        if (!r->IsDuty() && !r->m_pAbsence) pMove = static_cast<CRurazuriziSKartou*>(r);
    ASSERT_NE(pMove, nullptr);
    EXPECT_EQ(pMove->GetOriginalPeriod(), 6);
    EXPECT_EQ(pMove->m_nPeriod, 3);
    ASSERT_NE(pMove->m_pSubstitute, nullptr);
    EXPECT_EQ(pMove->m_pSubstitute->m_strName, "T3");
    ASSERT_NE(pMove->m_pType, nullptr);
    EXPECT_EQ(pMove->m_pType->m_nMove, 1);
    EXPECT_EQ(m_wnd.m_nMode, PlannerSubstitutions);
    // Stored and read again alike.
    const auto bytes = m_year.doc.SaveToBytes();
    CSuplDoc again;
    again.m_folder = m_year.doc.m_folder;
    again.m_today = m_year.doc.m_today;
    std::string error;
    ASSERT_TRUE(again.LoadFromBytes(bytes, error)) << error;
    bool bFound = false;
    for (const auto& r : again.m_records.Day(suplfix::kMonday))
        if (!r->IsDuty() && !r->m_pAbsence && r->m_nPeriod == 3 && r->m_pSubstitute &&
            r->m_pSubstitute->m_strName == "T3")
            bFound = true;
    EXPECT_TRUE(bFound) << "the moved lesson is stored";
    // A move is taken back like any other record: removed from the list.
    m_year.doc.RemoveSubstitution(suplfix::kMonday, pMove);
    EXPECT_EQ(Records().size(), nBefore);
}

TEST_F(PlannerWindowTest, AcceptingACandidateKeepsItOnlyWhenTheDialogSaysOk) {
    m_year.Absent("T1", suplfix::kMonday);
    m_wnd.ExecuteCommand(1);
    m_wnd.m_list.m_nSelected = 0;
    m_wnd.UpdatePanels();
    CRurazuriziAbstract* pRecord = m_wnd.GetSelectedRecord();
    ASSERT_NE(pRecord, nullptr);
    ASSERT_FALSE(m_wnd.m_candidateRows.empty());
    CSuplUcitel* pFirst = m_wnd.m_candidateRows.front().m_pUcitel;
    m_actions.m_bEditOk = false;
    m_wnd.AcceptCandidate(0);
    EXPECT_EQ(pRecord->m_pSubstitute, nullptr);
    m_actions.m_bEditOk = true;
    const int nSaves = m_actions.m_nSaves;
    m_wnd.AcceptCandidate(0);
    EXPECT_EQ(pRecord->m_pSubstitute, pFirst);
    EXPECT_EQ(m_actions.m_nSaves, nSaves + 1);
}

/// The teachers list's row menu: "Merge" asks for the teacher that the selected one joins;
/// Cancel, or a name that finds no other teacher, changes nothing; a found one takes the
/// teacher's absences and substitutions and its name as alternative name, the teacher leaves
/// the list, after an automatic backup, stored. Then the kept teacher's menu offers to clear
/// the alternative name, which empties it.
TEST_F(PlannerWindowTest, TeachersRowMenuMergesATeacherIntoAnotherAndClearsItsAlternativeName) {
    CSuplDoc& doc = m_year.doc;
    CSuplUcitel* pT1 = doc.FindTeacher("T1");
    CSuplUcitel* pT2 = doc.FindTeacher("T2");
    CSuplUcitel* pT3 = doc.FindTeacher("T3");
    ASSERT_TRUE(pT1 && pT2 && pT3);
    CChybajuci* pAbsence = m_year.Absent("T2", suplfix::kMonday);
    m_year.Absent("T3", suplfix::kMonday);
    // T2's lesson is given to T1, T3's to T2.
    for (CRurazuriziAbstract* r : Records()) {
        if (r->IsDuty()) continue;
        if (r->GetOriginalTeacher() == pT2) doc.SetSubstitute(r, pT1);
        if (r->GetOriginalTeacher() == pT3) doc.SetSubstitute(r, pT2);
    }
    const auto substitutesOf = [&](const CSuplUcitel* p) {
        int n = 0;
        for (CRurazuriziAbstract* r : Records()) n += r->m_pSubstitute == p ? 1 : 0;
        return n;
    };
    ASSERT_EQ(substitutesOf(pT2), 1);
    const int nT1Before = substitutesOf(pT1);
    ASSERT_TRUE(m_wnd.ExecuteCommand(2));
    const auto rowMenu = [&](const CSuplUcitel* p, int nChoice) {
        int nRow = -1;
        for (int r = 0; r < m_wnd.m_list.GetRowCount(); ++r)
            if (m_wnd.m_list.GetItemData(r) == p) nRow = r;
        EXPECT_GE(nRow, 0);
        ClearTrackedMenus();
        QueueMenuChoice(nChoice);
        if (nRow >= 0) m_wnd.OnRButtonDown(0, m_wnd.m_pTable->GetCellRect(nRow, 1).CenterPoint());
        std::vector<std::string> texts;
        for (const CMenuModel& menu : GetTrackedMenus())
            for (const CMenuEntry& e : menu.m_entries) texts.push_back(e.m_strText);
        return texts;
    };
    // The time off is the row's button, not a menu entry.
    for (int r = 0; r < m_wnd.m_list.GetRowCount(); ++r)
        if (m_wnd.m_list.GetItemData(r) == pT3) m_wnd.OnLButtonDown(0, m_wnd.m_pTable->GetCellRect(r, 3).CenterPoint());
    EXPECT_EQ(m_actions.m_pTimeOff, pT3);
    EXPECT_EQ(rowMenu(pT2, 0), (std::vector<std::string>{TranslateText("#6752"), TranslateText("#6753"),
                                                         TranslateText("#6754"), TranslateText("#6970")}));
    const int nSaves = m_actions.m_nSaves;
    struct SCase {
        std::vector<std::string> typed;
        const char* pszBox;
    };
    // Cancelled; a name nobody has; the teacher's own name.
    const SCase refused[] = {{{}, nullptr}, {{"Nobody"}, "#6973"}, {{"T2"}, "#6973"}};
    for (const SCase& c : refused) {
        ClearAskedBoxes();
        m_actions.m_typed = c.typed;
        rowMenu(pT2, 16);
        EXPECT_EQ(LastBox(), c.pszBox ? TranslateText(c.pszBox) : "");
        EXPECT_EQ(doc.m_teachers.size(), 3u);
        EXPECT_EQ(m_actions.m_nSaves, nSaves);
        EXPECT_EQ(m_actions.m_nBackups, 0);
    }
    EXPECT_EQ(m_actions.m_prompts.back(), TranslateText("#6972"));

    // Into T1, found by name.
    m_actions.m_typed = {"T1"};
    rowMenu(pT2, 16);
    EXPECT_EQ(LastBox(), TranslateText("#6974"));
    EXPECT_EQ(m_actions.m_nBackups, 1);
    EXPECT_EQ(m_actions.m_nSaves, nSaves + 1);
    ASSERT_EQ(doc.m_teachers.size(), 2u);
    EXPECT_EQ(doc.FindTeacher("T2"), pT1) << "T2 is found as T1's alternative name";
    EXPECT_EQ(pT1->m_strAltName, "T2");
    EXPECT_EQ(pAbsence->m_pUcitel, pT1);
    EXPECT_EQ(substitutesOf(pT1), nT1Before + 1);
    for (int r = 0; r < m_wnd.m_list.GetRowCount(); ++r) EXPECT_NE(m_wnd.m_list.GetCellText(r, 1), "T2");

    // The kept teacher's menu clears the alternative name.
    const std::vector<std::string> texts = rowMenu(pT1, 17);
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[4], TranslateText("#6971") + "T2");
    EXPECT_EQ(LastBox(), TranslateText("#6975"));
    EXPECT_TRUE(pT1->m_strAltName.empty());
    EXPECT_EQ(m_actions.m_nSaves, nSaves + 2);
    EXPECT_EQ(rowMenu(pT1, 0).size(), 4u);
}

TEST_F(PlannerWindowTest, RowMenuCancelsAndHeaderSwitchesShortNames) {
    m_year.Absent("T1", suplfix::kMonday);
    m_wnd.ExecuteCommand(1);
    int nRow = -1;
    for (int r = 0; r < m_wnd.m_list.GetRowCount(); ++r)
        if (auto* p = static_cast<CRurazuriziAbstract*>(m_wnd.m_list.GetItemData(r)); p && !p->IsDuty()) nRow = r;
    ASSERT_GE(nRow, 0);
    auto* pRecord = static_cast<CRurazuriziAbstract*>(m_wnd.m_list.GetItemData(nRow));
    QueueMenuChoice(10);
    m_wnd.OnRButtonDown(0, m_wnd.m_pTable->GetCellRect(nRow, 2).CenterPoint());
    EXPECT_EQ(pRecord->m_nCancelled, 1);
    for (int r = 0; r < m_wnd.m_list.GetRowCount(); ++r)
        if (m_wnd.m_list.GetItemData(r) == pRecord) {
            EXPECT_EQ(m_wnd.m_list.GetCellText(r, 5), "#2044");
            EXPECT_EQ(m_wnd.m_list.GetCellColour(r, 1), 0xA0A0A0u);
        }
    // A right click on the absentee's header: short names after a yes.
    CZColumnLook* pLook = m_wnd.GetColumnLook(PlannerSubstitutions, 1);
    ASSERT_EQ(pLook->m_nShortNames, 0);
    QueueAnswer(IDNO);
    const CRect header = m_wnd.m_pTable->GetCellRect(0, 2);
    m_wnd.OnRButtonUp(0, CPoint(header.CenterPoint().x, m_wnd.m_pTable->GetRect().top + 5));
    EXPECT_EQ(pLook->m_nShortNames, 0);
    QueueAnswer(IDYES);
    m_wnd.OnRButtonUp(0, CPoint(header.CenterPoint().x, m_wnd.m_pTable->GetRect().top + 5));
    EXPECT_EQ(pLook->m_nShortNames, 1);
}

TEST_F(PlannerWindowTest, RowMenusShowOnlyTextsOfTheTranslationTable) {
    // Without a translation table every text shows its id: an entry that does not start with
    // one would stay English in another language.
    m_year.Absent("T1", suplfix::kMonday);
    const auto entryTexts = [&](int nRow) {
        ClearTrackedMenus();
        m_wnd.OnRButtonDown(0, m_wnd.m_pTable->GetCellRect(nRow, 2).CenterPoint());
        std::vector<std::string> texts;
        for (const CMenuModel& menu : GetTrackedMenus())
            for (const CMenuEntry& e : menu.m_entries) texts.push_back(e.m_strText);
        return texts;
    };
    const auto lessonRow = [&] {
        for (int r = 0; r < m_wnd.m_list.GetRowCount(); ++r)
            if (auto* p = static_cast<CRurazuriziAbstract*>(m_wnd.m_list.GetItemData(r)); p && !p->IsDuty()) return r;
        return -1;
    };
    struct SMenuCase {
        const char* what;
        int nCommand;
        std::size_t nEntries;
    };
    // The substitutions: the lesson change, the cancelled mark; the reasons and types: sort,
    // up, down, delete; the teachers: sort, up, down, merge.
    for (const SMenuCase& c : {SMenuCase{"a substitution", 1, 2}, SMenuCase{"a reason", 4, 4},
                               SMenuCase{"a type", 5, 4}, SMenuCase{"a teacher", 2, 4}}) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(m_wnd.ExecuteCommand(c.nCommand));
        const int nRow = c.nCommand == 1 ? lessonRow() : 0;
        ASSERT_GE(nRow, 0);
        ASSERT_NE(m_wnd.m_list.GetItemData(nRow), nullptr);
        const std::vector<std::string> texts = entryTexts(nRow);
        EXPECT_EQ(texts.size(), c.nEntries);
        for (const std::string& text : texts) EXPECT_EQ(text.substr(0, 1), "#") << text;
    }
    // A cancelled record offers to clear the mark instead of setting it.
    ASSERT_TRUE(m_wnd.ExecuteCommand(1));
    const int nRow = lessonRow();
    ASSERT_GE(nRow, 0);
    auto* pRecord = static_cast<CRurazuriziAbstract*>(m_wnd.m_list.GetItemData(nRow));
    pRecord->m_nCancelled = 0;
    const std::vector<std::string> set = entryTexts(nRow);
    pRecord->m_nCancelled = 1;
    const std::vector<std::string> clear = entryTexts(nRow);
    ASSERT_EQ(set.size(), clear.size());
    EXPECT_NE(set.back(), clear.back());
    for (const std::string& text : clear) EXPECT_EQ(text.substr(0, 1), "#") << text;
    // A duty's row (T1's duty before period 3) offers the lesson change alone, which opens
    // nothing without a card.
    int nDutyRow = -1;
    for (int r = 0; r < m_wnd.m_list.GetRowCount(); ++r)
        if (auto* p = static_cast<CRurazuriziAbstract*>(m_wnd.m_list.GetItemData(r)); p && p->IsDuty()) nDutyRow = r;
    ASSERT_GE(nDutyRow, 0);
    EXPECT_EQ(entryTexts(nDutyRow), std::vector<std::string>{"#3196"});
    const int nSaves = m_actions.m_nSaves;
    QueueMenuChoice(12);
    m_wnd.OnRButtonDown(0, m_wnd.m_pTable->GetCellRect(nDutyRow, 2).CenterPoint());
    EXPECT_EQ(m_actions.m_nSaves, nSaves);
}

TEST_F(PlannerWindowTest, DaysStepOverWeekendsAndWrapAtTheEnds) {
    m_wnd.ExecuteCommand(1);
    m_wnd.GoToDay(suplfix::kMonday + 4);  // Friday
    m_wnd.NextDay();
    EXPECT_EQ(m_year.doc.m_nCurrentDay, suplfix::kMonday + 7);
    m_wnd.PreviousDay();
    EXPECT_EQ(m_year.doc.m_nCurrentDay, suplfix::kMonday + 4);
    ClearAskedBoxes();
    m_wnd.GoToDay(0);
    m_wnd.PreviousDay();
    ASSERT_EQ(GetAskedBoxes().size(), 1u) << "the span of the school year";
    EXPECT_LT(m_year.doc.m_nCurrentDay, m_year.doc.m_nDayCount - 1);
    EXPECT_GT(m_year.doc.m_nCurrentDay, m_year.doc.m_nDayCount - 5);
    m_wnd.GoToDay(m_year.doc.m_nDayCount - 1);
    m_wnd.NextDay();
    EXPECT_EQ(GetAskedBoxes().size(), 2u);
    EXPECT_LT(m_year.doc.m_nCurrentDay, 4);
    // A date picked from the ribbon; a cancelled pick leaves the day.
    m_actions.m_nPickedDay = 40;
    ASSERT_TRUE(m_wnd.OnFrameCommand(5248));
    EXPECT_EQ(m_year.doc.m_nCurrentDay, 40);
    m_actions.m_nPickedDay = -1;
    m_wnd.OnFrameCommand(5248);
    EXPECT_EQ(m_year.doc.m_nCurrentDay, 40);
}

TEST_F(PlannerWindowTest, SettingsGiveTheCriteriaTheirWeights) {
    ASSERT_TRUE(m_wnd.OnFrameCommand(2211));
    EXPECT_EQ(m_year.doc.m_criteriaWeights[0], 150);
}

TEST(PlannerSkinTest, NoLoadableSkinIsSaidAndNothingOpens) {
    const auto empty = std::filesystem::temp_directory_path() / ("pux_noskins_" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    CZSkin::SetSkinsFolderOverride(empty);
    ClearAskedBoxes();
    suplfix::SuplYear year;
    PlannerTestActions actions(year.doc);
    CZWnd wnd(year.doc, actions);
    EXPECT_FALSE(wnd.Initialize());
    ASSERT_FALSE(GetAskedBoxes().empty());
    EXPECT_EQ(GetAskedBoxes().back().m_strText, "Error occurred while loading skin - no correct skin available");
    CZSkin::SetSkinsFolderOverride({});
    std::filesystem::remove_all(empty);
}

TEST(PlannerSkinTest, OurSkinsLoadWithBlueBookFirst) {
    CZSkin::SetSkinsFolderOverride(PUX_PLANNER_SKINS);
    std::vector<std::string> names;
    CZSkin::ListSkinNames(names);
    EXPECT_NE(std::find(names.begin(), names.end(), "Blue Book"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Sand"), names.end());
    for (const std::string& name : {std::string("Blue Book"), std::string("Sand")}) {
        CZSkin skin;
        ASSERT_TRUE(skin.Load(name)) << name;
        CPozadie header(&skin);
        header.Load(skin.FindBackground("table_header", skin.FindElement("table", "tabulka_zosit")));
        ASSERT_NE(header.m_pImage, nullptr) << name;
        EXPECT_TRUE(header.m_pImage->HasBitmap()) << name;
        EXPECT_NE(skin.FindSplitter("vertical"), nullptr);
    }
    CZSkin::SetSkinsFolderOverride({});
}

}  // namespace

TEST_F(PlannerWindowTest, RibbonPrintExportAndNoteReachTheirCommands) {
    m_year.Absent("T1", suplfix::kMonday);
    m_wnd.ExecuteCommand(1);
    bool bEnabled = false, bChecked = false;
    for (int nId : {2188, 2203, 41177, 42750, 45754, 2214, 2217})
        EXPECT_TRUE(m_wnd.GetCommandState(nId, bEnabled, bChecked) && bEnabled) << nId;
    // Print preview: the day's sheet replaces the list; the print command prints, the days move
    // within the preview, any other command leaves it.
    bool bTabShown = false;
    m_wnd.m_onPrintPreview = [&bTabShown](bool bShow) { bTabShown = bShow; };
    EXPECT_TRUE(m_wnd.OnFrameCommand(2188));
    EXPECT_TRUE(m_wnd.IsPrintPreviewShown());
    EXPECT_TRUE(bTabShown);
    CRecordingDC dc(CSize(1024, 700));
    m_wnd.OnPaint(dc);
    bool bSheetHasTeacher = false;
    for (const DrawEntry* e : dc.GetEntries(DrawKind::DrawText)) bSheetHasTeacher |= e->text == "T1";
    EXPECT_TRUE(bSheetHasTeacher);
    EXPECT_TRUE(m_wnd.OnFrameCommand(42750));
    EXPECT_EQ(m_actions.m_nPrints, 1);
    EXPECT_TRUE(m_wnd.OnFrameCommand(5240));
    EXPECT_TRUE(m_wnd.IsPrintPreviewShown());
    EXPECT_EQ(m_year.doc.m_nCurrentDay, suplfix::kMonday + 1);
    EXPECT_TRUE(m_wnd.OnFrameCommand(2193));
    EXPECT_FALSE(m_wnd.IsPrintPreviewShown());
    EXPECT_FALSE(bTabShown);
    EXPECT_EQ(m_wnd.m_nMode, PlannerTypes);
    // Exports and publishing go to the export side.
    EXPECT_TRUE(m_wnd.OnFrameCommand(2203));
    EXPECT_TRUE(m_wnd.OnFrameCommand(41177));
    EXPECT_TRUE(m_wnd.ExecuteCommand(35));
    EXPECT_EQ(m_actions.m_exports, (std::vector<int>{2203, 39, 35}));
    // The note of the day is stored with the data.
    const int nSaves = m_actions.m_nSaves;
    EXPECT_TRUE(m_wnd.OnFrameCommand(2217));
    EXPECT_EQ(m_year.doc.m_dayNotes[static_cast<std::size_t>(m_year.doc.m_nCurrentDay)], "Trip of 2A");
    EXPECT_EQ(m_actions.m_nSaves, nSaves + 1);
}

/// The preview's galleries: a report chosen prints over its own interval, an interval chosen
/// gives the current report its days; the choices show as the galleries' current entries and
/// the print kind is kept with the data (the range follows the current day again).
TEST_F(PlannerWindowTest, PreviewGalleriesChooseTheReportAndItsDays) {
    m_year.Absent("T1", suplfix::kMonday);
    m_wnd.ExecuteCommand(1);
    int nShown = 0;
    m_wnd.m_onPrintPreview = [&nShown](bool bShow) { nShown += bShow ? 1 : 0; };
    const auto current = [](const std::vector<CZWnd::SGalleryEntry>& entries) {
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].m_bCurrent) return static_cast<int>(i);
        return -1;
    };
    const auto texts = [&] {
        CRecordingDC dc(CSize(1024, 700));
        m_wnd.OnPaint(dc);
        std::vector<std::string> out;
        for (const DrawEntry* e : dc.GetEntries(DrawKind::TextOut)) out.push_back(e->text);
        for (const DrawEntry* e : dc.GetEntries(DrawKind::DrawText)) out.push_back(e->text);
        return out;
    };
    const auto has = [](const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    };
    CSuplDoc& doc = m_year.doc;
    // The ribbon's summary of substitutions: the month of the current day.
    bool bEnabled = false, bChecked = false;
    for (int nId :
         {41317, 41318, 41319, 41320, 42716, 42717, CZWnd::kReportGalleryFirstId, CZWnd::kIntervalGalleryFirstId + 4})
        EXPECT_TRUE(m_wnd.GetCommandState(nId, bEnabled, bChecked) && bEnabled) << nId;
    EXPECT_TRUE(m_wnd.OnFrameCommand(41319));
    ASSERT_TRUE(m_wnd.IsPrintPreviewShown());
    EXPECT_GE(nShown, 1);
    EXPECT_EQ(doc.m_nPrintKind, 2);
    EXPECT_EQ(doc.m_nPrintFirstDay, 0);  // 1 September
    EXPECT_EQ(doc.m_nPrintLastDay, 29);  // 30 September
    const auto reports = m_wnd.GetReportGallery();
    ASSERT_EQ(reports.size(), doc.m_printReports.size());
    ASSERT_GE(current(reports), 0);
    EXPECT_EQ(doc.m_printReports[static_cast<std::size_t>(current(reports))]->m_nKind, 2);
    EXPECT_EQ(CSuplDoc::kPrintIntervalKinds[static_cast<std::size_t>(current(m_wnd.GetIntervalGallery()))], 7);
    auto shown = texts();
    EXPECT_TRUE(has(shown, GetPrintTitle(doc, 2)));
    EXPECT_TRUE(has(shown, "T3")) << "a row per teacher";
    // The day interval from the gallery, in the preview.
    EXPECT_TRUE(m_wnd.OnFrameCommand(CZWnd::kIntervalGalleryFirstId + 0));
    EXPECT_TRUE(m_wnd.IsPrintPreviewShown());
    EXPECT_EQ(doc.m_nPrintFirstDay, suplfix::kMonday);
    EXPECT_EQ(doc.m_nPrintLastDay, suplfix::kMonday);
    EXPECT_EQ(current(m_wnd.GetIntervalGallery()), 0);
    // The week: Monday to Friday.
    EXPECT_TRUE(m_wnd.OnFrameCommand(CZWnd::kIntervalGalleryFirstId + 1));
    EXPECT_EQ(doc.m_nPrintFirstDay, suplfix::kMonday);
    EXPECT_EQ(doc.m_nPrintLastDay, suplfix::kMonday + 4);
    // The range the user picks is asked for; cancelled, the range stays.
    EXPECT_TRUE(m_wnd.OnFrameCommand(CZWnd::kIntervalGalleryFirstId + 4));
    EXPECT_EQ(m_actions.m_nRangeQuestions, 1);
    EXPECT_EQ(doc.m_nPrintFirstDay, suplfix::kMonday);
    EXPECT_EQ(doc.m_nPrintLastDay, suplfix::kMonday + 4);
    // The day's substitutions from the report gallery: back to its own interval, the day.
    const auto it = std::find_if(doc.m_printReports.begin(), doc.m_printReports.end(),
                                 [](const auto& p) { return p->m_nKind == 0; });
    ASSERT_NE(it, doc.m_printReports.end());
    const int nDayReport = static_cast<int>(it - doc.m_printReports.begin());
    EXPECT_TRUE(m_wnd.OnFrameCommand(CZWnd::kReportGalleryFirstId + nDayReport));
    EXPECT_TRUE(m_wnd.IsPrintPreviewShown());
    EXPECT_EQ(doc.m_nPrintKind, 0);
    EXPECT_EQ(doc.m_nPrintFirstDay, suplfix::kMonday);
    EXPECT_EQ(doc.m_nPrintLastDay, suplfix::kMonday);
    shown = texts();
    EXPECT_TRUE(has(shown, "T1"));
    EXPECT_TRUE(has(shown, FormatPrintedDayLine(doc, suplfix::kMonday)));
    // One sheet: the page buttons stay on it.
    EXPECT_TRUE(m_wnd.OnFrameCommand(42717));
    EXPECT_EQ(m_wnd.m_nPreviewPage, 0);
    EXPECT_TRUE(m_wnd.IsPrintPreviewShown());
    // The absences' summary from the ribbon over a week; stored and read again.
    EXPECT_TRUE(m_wnd.OnFrameCommand(41320));
    EXPECT_EQ(doc.m_nPrintKind, 3);
    EXPECT_TRUE(m_wnd.OnFrameCommand(CZWnd::kIntervalGalleryFirstId + 1));
    const auto bytes = doc.SaveToBytes();
    CSuplDoc again;
    again.m_folder = doc.m_folder;
    again.m_today = {2023, 9, 4};
    std::string error;
    ASSERT_TRUE(again.LoadFromBytes(bytes, error)) << error;
    EXPECT_EQ(again.m_nPrintKind, 3);
    EXPECT_EQ(again.SaveToBytes(), bytes) << "what was read is stored alike";
    // The right button on the sheet opens the settings of the shown report's table; its
    // answer is stored.
    const int nSavesBefore = m_actions.m_nSaves;
    m_wnd.OnRButtonDown(0, CPoint(512, 300));
    EXPECT_EQ(m_actions.m_pGridReport, doc.GetCurrentPrintReport());
    EXPECT_EQ(m_actions.m_pGridReport->m_nKind, 3);
    EXPECT_EQ(m_actions.m_nSaves, nSavesBefore + 1);
    m_actions.m_pGridReport = nullptr;
    m_wnd.OnRButtonDown(0, CPoint(2, 300));  // beside the sheet
    EXPECT_EQ(m_actions.m_pGridReport, nullptr);
    // Leaving the preview.
    EXPECT_TRUE(m_wnd.OnFrameCommand(42718));
    EXPECT_FALSE(m_wnd.IsPrintPreviewShown());
}

TEST_F(PlannerWindowTest, AbsencesOfThePreviousSchoolDayAreCopiedAfterAYes) {
    // Friday (day 0) is the school day before Monday; the weekend between is skipped.
    auto one = [&](const std::string& t, int nFirst, int nLast) {
        auto a = std::make_unique<CChybajuci>();
        a->m_pUcitel = m_year.T(t);
        a->m_nFirstDay = nFirst;
        a->m_nLastDay = nLast;
        return m_year.doc.AddAbsence(std::move(a));
    };
    one("T1", 0, 0);
    one("T2", 0, 1);  // several days: not copied
    one("T3", 0, 0);
    one("T3", suplfix::kMonday, suplfix::kMonday);  // away on Monday already: not copied twice
    const std::size_t nBefore = m_year.doc.m_absences.size();
    QueueAnswer(IDNO);
    m_wnd.OnFrameCommand(2214);
    EXPECT_EQ(m_year.doc.m_absences.size(), nBefore);
    QueueAnswer(IDYES);
    m_wnd.OnFrameCommand(2214);
    ASSERT_EQ(m_year.doc.m_absences.size(), nBefore + 1);
    const CChybajuci& copy = *m_year.doc.m_absences.back();
    EXPECT_EQ(copy.m_pUcitel, m_year.T("T1"));
    EXPECT_EQ(copy.m_nFirstDay, suplfix::kMonday);
    EXPECT_EQ(copy.m_nLastDay, suplfix::kMonday);
    EXPECT_FALSE(m_year.doc.m_records.Day(suplfix::kMonday).empty());  // T1's lessons need covering
    // Day 0 has no day before it.
    m_year.doc.m_nCurrentDay = 0;
    EXPECT_EQ(m_year.doc.CopyAbsencesFromPreviousDay(), 0);
}

TEST_F(PlannerWindowTest, CandidateMenuSubstitutesTheCandidatesLessonOrShowsHisTimetable) {
    m_year.Absent("T1", suplfix::kMonday);
    m_wnd.ExecuteCommand(1);
    int nRow = -1;
    for (int r = 0; r < m_wnd.m_list.GetRowCount(); ++r)
        if (auto* p = static_cast<CRurazuriziAbstract*>(m_wnd.m_list.GetItemData(r)); p && !p->IsDuty()) nRow = r;
    ASSERT_GE(nRow, 0);
    const void* pRecord = m_wnd.m_list.GetItemData(nRow);
    // The point of T3's row at period 6 in the candidate list.
    auto t3AtPeriod6 = [&] {
        for (int r = 0; r < m_wnd.m_list.GetRowCount(); ++r)
            if (m_wnd.m_list.GetItemData(r) == pRecord) m_wnd.m_list.m_nSelected = r;
        m_wnd.UpdatePanels();
        m_wnd.Layout();
        const auto it = std::find_if(m_wnd.m_candidateRows.begin(), m_wnd.m_candidateRows.end(),
                                     [&](const CSuplCandidate& c) { return c.m_pUcitel == m_year.T("T3"); });
        EXPECT_NE(it, m_wnd.m_candidateRows.end());
        const int nCandidate = static_cast<int>(it - m_wnd.m_candidateRows.begin());
        const CZKtoSuplList& list = *m_wnd.m_pCandidates;
        const CPoint point(list.m_listRect.left + 1 + list.m_nNameWidth + 6 * list.m_nPeriodWidth + 2,
                           list.m_listRect.top + (nCandidate - list.m_nTopRow) * CZKtoSuplList::kItemHeight + 5);
        EXPECT_EQ(list.HitCandidate(point.x, point.y), nCandidate);
        return point;
    };
    const CPoint atPeriod6 = t3AtPeriod6();
    // T3 teaches 1A in period 6: his lesson gets a record of its own.
    const std::size_t nRecords = Records().size();
    QueueMenuChoice(32781);
    m_wnd.OnRButtonDown(0, atPeriod6);
    ASSERT_EQ(Records().size(), nRecords + 1);
    bool bT3Lesson = false;
    for (CRurazuriziAbstract* r : Records())
        if (!r->IsDuty() && r->GetOriginalTeacher() == m_year.T("T3") && r->m_nPeriod == 6) bT3Lesson = true;
    EXPECT_TRUE(bT3Lesson);
    // The timetable entry shows the candidate's timetable of the day's version in the floating
    // window, at the day's week.
    CPuxDoc* pShownDoc = nullptr;
    int nShownKind = -1, nShownWeek = -2;
    CObject* pShown = nullptr;
    m_wnd.m_onShowTimetable = [&](CPuxDoc& doc, int nKind, CObject* pTimetableRecord, int nWeek) {
        pShownDoc = &doc;
        nShownKind = nKind;
        pShown = pTimetableRecord;
        nShownWeek = nWeek;
    };
    QueueMenuChoice(5219);
    m_wnd.OnRButtonDown(0, t3AtPeriod6());
    ASSERT_NE(pShownDoc, nullptr);
    EXPECT_EQ(pShownDoc, m_year.doc.GetVersionForDay(-1)->GetDocument());
    EXPECT_EQ(nShownKind, 2);
    EXPECT_EQ(pShown, m_year.T("T3")->Resolve(m_year.doc.GetRokForDay(-1)));
    EXPECT_EQ(nShownWeek, -1) << "a timetable of one week";
    EXPECT_EQ(m_actions.m_pTimeOff, nullptr);
    // The right button on the lesson's title: the absent teacher's timetable.
    pShown = nullptr;
    ASSERT_NE(m_wnd.m_pTitle, nullptr);
    ASSERT_FALSE(m_wnd.m_pTitle->GetRect().IsRectEmpty());
    m_wnd.OnRButtonUp(0, m_wnd.m_pTitle->GetRect().CenterPoint());
    EXPECT_EQ(nShownKind, 2);
    EXPECT_EQ(pShown, m_year.T("T1")->Resolve(m_year.doc.GetRokForDay(-1)));
}

/// The ribbon's object drop-downs list the teachers, classes and rooms of the day's version;
/// an entry shows its timetable in the floating window.
TEST_F(PlannerWindowTest, ObjectDropdownsListTheDaysRecordsAndShowTheirTimetables) {
    CZWnd::SObjectLists lists;
    int nLists = 0;
    m_wnd.m_onObjectLists = [&](const CZWnd::SObjectLists& l) {
        lists = l;
        ++nLists;
    };
    m_wnd.ExecuteCommand(1);
    ASSERT_EQ(nLists, 1);
    EXPECT_EQ(lists.m_teachers, (std::vector<std::string>{"T1", "T2", "T3"}));
    EXPECT_EQ(lists.m_classes, (std::vector<std::string>{"1A", "2A"}));
    EXPECT_EQ(lists.m_rooms, (std::vector<std::string>{"R1"}));
    m_wnd.Refresh(true);
    EXPECT_EQ(nLists, 1) << "told again only when the lists change";
    bool bEnabled = false, bChecked = false;
    EXPECT_TRUE(m_wnd.GetCommandState(2221, bEnabled, bChecked) && bEnabled);
    EXPECT_TRUE(m_wnd.GetCommandState(CZWnd::kObjectListFirstId + 1000, bEnabled, bChecked) && bEnabled);
    std::vector<std::pair<int, CObject*>> shown;
    m_wnd.m_onShowTimetable = [&](CPuxDoc&, int nKind, CObject* pRecord, int) { shown.emplace_back(nKind, pRecord); };
    const CRok* pRok = m_year.doc.GetRokForDay(-1);
    EXPECT_TRUE(m_wnd.OnFrameCommand(CZWnd::kObjectListFirstId + 2));         // T3
    EXPECT_TRUE(m_wnd.OnFrameCommand(CZWnd::kObjectListFirstId + 1000 + 1));  // 2A
    EXPECT_TRUE(m_wnd.OnFrameCommand(CZWnd::kObjectListFirstId + 2000));      // R1
    EXPECT_TRUE(m_wnd.OnFrameCommand(CZWnd::kObjectListFirstId + 2000 + 5));  // none there
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], (std::pair<int, CObject*>{2, m_year.T("T3")->Resolve(pRok)}));
    EXPECT_EQ(shown[1], (std::pair<int, CObject*>{1, m_year.doc.FindSuplTriedaByName("2A")->Resolve(pRok)}));
    EXPECT_EQ(shown[2], (std::pair<int, CObject*>{3, m_year.doc.FindSuplUcebnaByName("R1")->Resolve(pRok)}));
}

// The candidates' name column: the layout's 35 px while the names fit, as wide as the widest
// name shown otherwise, never so wide that a period column loses room for its label; the
// period columns share the rest and end inside the list.
TEST_F(PlannerWindowTest, CandidateStatisticsStayWithinTheCriteriaPanel) {
    m_year.Absent("T1", suplfix::kMonday);
    m_wnd.ExecuteCommand(1);
    m_wnd.m_list.m_nSelected = 0;
    m_wnd.UpdatePanels();
    ASSERT_FALSE(m_wnd.m_candidateRows.empty());
    m_wnd.m_nCandidate = 0;
    // The window as wide as the screen, high enough for the statistics under the criteria.
    for (const int nWidth : {1024, 1600}) {
        SCOPED_TRACE(nWidth);
        m_wnd.MoveWindow(CRect(0, 0, nWidth, 1100));
        CRecordingDC dc(CSize(nWidth, 1100));
        m_wnd.OnPaint(dc);
        const CRect panel = m_wnd.m_pCriteria->GetRect();
        const DrawEntry* pLabel = nullptr;
        const DrawEntry* pFigures = nullptr;
        for (const DrawEntry* e : dc.GetEntries(DrawKind::TextOut)) {
            if (!panel.PtInRect(e->rect.TopLeft())) continue;
            if (e->text == "#2142") pLabel = e;
            if (e->text.find('%') != std::string::npos) pFigures = e;
        }
        ASSERT_NE(pLabel, nullptr) << dc.Describe();
        ASSERT_NE(pFigures, nullptr) << "the count, share and rank";
        EXPECT_LE(pFigures->rect.right, panel.right) << pFigures->text << " cut off at the panel's edge";
        const bool bApart = pFigures->rect.top >= pLabel->rect.bottom || pFigures->rect.left >= pLabel->rect.right;
        EXPECT_TRUE(bApart) << "the figures over their label";
    }
}

TEST_F(PlannerWindowTest, CandidateNameColumnFitsTheWidestNameWithinTheList) {
    m_year.Absent("T1", suplfix::kMonday);
    m_wnd.ExecuteCommand(1);
    m_wnd.m_list.m_nSelected = 0;
    m_wnd.UpdatePanels();
    ASSERT_NE(m_wnd.GetSelectedRecord(), nullptr);
    CSuplUcitel* pT3 = m_year.T("T3");
    ASSERT_NE(pT3, nullptr);
    const int nChar = CRecordingDC::CharWidth(14);
    struct Case {
        std::string name;
        int nWidth;  ///< the name column's width; 0: as much as the period labels leave
    } const cases[] = {
        {"T3", CZKtoSuplList::kNameWidth},
        {"Ko34", 4 * nChar + 8},
        {"Novak", 5 * nChar + 8},
        {std::string(39, 'W'), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pT3->m_strShortName = c.name;
        m_wnd.UpdatePanels();
        ASSERT_NE(std::find_if(m_wnd.m_candidateRows.begin(), m_wnd.m_candidateRows.end(),
                               [&](const CSuplCandidate& r) { return r.m_pUcitel == pT3; }),
                  m_wnd.m_candidateRows.end());
        m_wnd.OnSize(1024, 700);
        CRecordingDC dc(CSize(1024, 700));
        m_wnd.OnPaint(dc);
        const CZKtoSuplList& list = *m_wnd.m_pCandidates;
        const int nLabel = static_cast<int>(std::to_string(list.m_nPeriodCount - 1).size() + 1) * nChar + 2;
        if (c.nWidth > 0) {
            EXPECT_EQ(list.m_nNameWidth, c.nWidth);
            const auto texts = dc.GetEntries(DrawKind::DrawText);
            const auto shown = std::find_if(texts.begin(), texts.end(),
                                            [&](const DrawEntry* e) { return e->text == c.name; });
            ASSERT_NE(shown, texts.end());
            EXPECT_GE((*shown)->rect.Width(), static_cast<int>(c.name.size()) * nChar);
        } else {
            EXPECT_LT(list.m_nNameWidth, static_cast<int>(c.name.size()) * nChar + 8);
            EXPECT_EQ(list.m_nPeriodWidth, nLabel);
        }
        EXPECT_GE(list.m_nPeriodWidth, nLabel);
        EXPECT_LE(list.m_listRect.left + 1 + list.m_nNameWidth + list.m_nPeriodCount * list.m_nPeriodWidth,
                  list.m_listRect.right);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(list.GetGrid(i)->m_nTitleWidth, list.m_nNameWidth);
    }
}
