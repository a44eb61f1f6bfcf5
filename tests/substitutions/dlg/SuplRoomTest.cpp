// The room of a lesson taken by a substitute, by every way of taking one: the day's list, the
// edit dialog, the planner's candidate and the generation. The lesson stays in its own room
// unless that room is closed; the record, the day's printout, the day workbook and the XML
// all show it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/XMLNode.h"
#include "platform/DialogRunner.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "spreadsheet/CExcelExport.h"
#include "substitutions/SuplFixture.h"
#include "substitutions/SuplPrint.h"
#include "substitutions/SuplSpreadsheet.h"
#include "substitutions/SuplXml.h"
#include "substitutions/dlg/CSuplDenDlg.h"
#include "substitutions/dlg/CSuplEditDlg.h"
#include "substitutions/dlg/SuplCommands.h"
#include "substitutions/planner/CZWnd.h"
#include "substitutions/planner/dlg/PlannerActions.h"
#include "support/XlsxReader.h"
#include "ui/DialogKitFixture.h"

using namespace suplfix;

namespace {

class SuplRoomTest : public DialogKitTest {};

enum class ETake { DayList, EditDialog, Planner, Generation };

/// Takes a substitute for the day's only lesson record the way the user does it.
void SuplRoomTake(SuplYear& y, ETake how) {
    CSuplCommands commands(y.doc, y.doc.m_folder / "backup");
    CRurazuriziAbstract* r = y.doc.m_records.Day(kMonday).front().get();
    switch (how) {
    case ETake::DayList: {
        QueueSelect(IDC_SUPL_DAY_RECORDS, 0);
        QueueSelect(IDC_SUPL_DAY_CANDIDATES, 0);
        QueueClick(IDC_SUPL_DAY_ACCEPT);
        QueueClick(IDOK);
        CSuplDenDlg dlg(y.doc, commands);
        dlg.DoModal();
        break;
    }
    case ETake::EditDialog: {
        QueueSelect(IDC_SUPL_EDIT_SUBSTITUTE, 1);
        QueueClick(IDOK);
        CSuplEditDlg dlg(y.doc, *r);
        ASSERT_EQ(dlg.DoModal(), IDOK);
        break;
    }
    case ETake::Planner:
    case ETake::Generation: {
        std::unique_ptr<CZWnd> wnd = CreatePlannerWindow(y.doc, commands, y.doc.m_folder / "backup");
        wnd->Create(nullptr, CRect(0, 0, 1024, 700), 0);
        ASSERT_TRUE(wnd->Initialize());
        wnd->ExecuteCommand(1);
        if (how == ETake::Generation) {
            QueueAnswer(11);
            wnd->GenerateSubstitutions();
            break;
        }
        wnd->m_list.m_nSelected = 0;
        wnd->UpdatePanels();
        ASSERT_FALSE(wnd->m_candidateRows.empty());
        QueueClick(IDOK);  // the edit dialog the planner opens on the candidate
        wnd->AcceptCandidate(0);
        break;
    }
    }
}

/// The room as the record, the day's printout, the day workbook and the XML give it.
struct SSuplRoomSeen {
    std::string m_strRecord, m_strPrinted, m_strWorkbook, m_strXml;
};

SSuplRoomSeen SuplRoomSeen(const SuplYear& y) {
    SSuplRoomSeen seen;
    const CRurazuriziAbstract& r = *y.doc.m_records.Day(kMonday).front();
    seen.m_strRecord = r.m_pUcebna ? r.m_pUcebna->m_strName : std::string();
    CSuplPrintout day(y.doc, y.doc.FindPrintReport(0), kMonday, kMonday);
    for (const CSuplPrintout::SRow& row : day.m_rows)
        if (row.m_pRecord == &r) seen.m_strPrinted = day.GetCellText(row, 11);
    const std::string path = (y.doc.m_folder / "day.xlsx").string();
    CExcelExport x;
    std::string error;
    EXPECT_TRUE(x.CreateWorkbook(path, error)) << error;
    WriteDayWorkbook(y.doc, x);
    EXPECT_TRUE(x.Finish(error)) << error;
    SXlsxBook book;
    EXPECT_TRUE(ReadXlsx(path, book, error)) << error;
    if (book.m_sheets.size() == 2) seen.m_strWorkbook = book.m_sheets[1].Value("H6");
    const std::string xml = BuildSubstitutionsXml(y.doc, kMonday, kMonday)->GetXmlText();
    const auto at = xml.find("room=\"");
    if (at != std::string::npos) seen.m_strXml = xml.substr(at + 6, xml.find('"', at + 6) - at - 6);
    return seen;
}

TEST_F(SuplRoomTest, EveryWayOfTakingASubstituteKeepsTheLessonInItsOwnRoomUnlessItIsClosed) {
    struct SCase {
        ETake m_take;
        bool m_bClosed;  ///< R3 closed in the lesson's period
        const char* m_pRoom;
    };
    const SCase cases[] = {
        {ETake::DayList, false, "R3"},    {ETake::EditDialog, false, "R3"}, {ETake::Planner, false, "R3"},
        {ETake::Generation, false, "R3"}, {ETake::DayList, true, ""},       {ETake::EditDialog, true, ""},
        {ETake::Planner, true, ""},       {ETake::Generation, true, ""},
    };
    for (const SCase& c : cases) {
        const std::string label = std::to_string(static_cast<int>(c.m_take)) + (c.m_bClosed ? " closed" : "");
        SuplYear y(5, true);
        y.doc.m_nCurrentDay = kMonday;
        if (c.m_bClosed) y.RoomClosed("R3", kMonday, 1, 1);
        y.Absent("T2", kMonday);
        ASSERT_EQ(y.doc.m_records.Day(kMonday).size(), 1u) << label;
        ASSERT_EQ(y.doc.m_records.Day(kMonday).front()->m_pUcebna, nullptr) << label;
        SuplRoomTake(y, c.m_take);
        const CRurazuriziAbstract& r = *y.doc.m_records.Day(kMonday).front();
        ASSERT_NE(r.m_pSubstitute, nullptr) << label;
        const SSuplRoomSeen seen = SuplRoomSeen(y);
        EXPECT_EQ(seen.m_strRecord, c.m_pRoom) << label;
        EXPECT_EQ(seen.m_strPrinted, c.m_pRoom) << label;
        EXPECT_EQ(seen.m_strWorkbook, c.m_pRoom) << label;
        EXPECT_EQ(seen.m_strXml, c.m_pRoom) << label;
        // The lesson kept in its own room is no change of room in its description.
        EXPECT_EQ(r.GetDescription().find("R3"), std::string::npos) << label << ": " << r.GetDescription();
        EXPECT_EQ(r.m_nState, SuplSettled) << label << ": " << r.m_strWarning;
    }
}

TEST_F(SuplRoomTest, OldRecordsReadAsStoredAndAMovedOrCancelledLessonLeavesAClosedRoom) {
    SuplYear y(5, true);
    y.doc.m_nCurrentDay = kMonday;
    y.Absent("T2", kMonday);
    CRurazuriziAbstract& r = *y.doc.m_records.Day(kMonday).front();
    // A record stored without a room, as data written before kept a taken lesson.
    r.m_pSubstitute = y.T("T3");
    CSuplCommands commands(y.doc, y.doc.m_folder / "backup");
    ASSERT_TRUE(commands.Save());
    std::ifstream in(y.doc.GetMainFile(), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CSuplDoc reread;
    reread.m_folder = y.doc.m_folder;
    std::string error;
    ASSERT_TRUE(reread.LoadFromBytes(bytes, error)) << error;
    ASSERT_EQ(reread.m_records.Day(kMonday).size(), 1u);
    EXPECT_NE(reread.m_records.Day(kMonday).front()->m_pSubstitute, nullptr);
    EXPECT_EQ(reread.m_records.Day(kMonday).front()->m_pUcebna, nullptr) << "read as stored";

    // Moved in the edit dialog to a period in which its room is closed, it leaves the room.
    y.doc.SetSubstitute(&r, y.T("T3"));
    ASSERT_NE(r.m_pUcebna, nullptr);
    y.RoomClosed("R3", kMonday, 2, 2);
    ASSERT_NE(r.m_pUcebna, nullptr) << "closed in another period";
    QueueSelect(IDC_SUPL_EDIT_PERIOD, 2);
    QueueClick(IDOK);
    CSuplEditDlg moved(y.doc, r);
    ASSERT_EQ(moved.DoModal(), IDOK);
    EXPECT_EQ(r.m_nPeriod, 2);
    EXPECT_EQ(r.m_pUcebna, nullptr);
    QueueSelect(IDC_SUPL_EDIT_PERIOD, 1);
    QueueClick(IDOK);
    CSuplEditDlg back(y.doc, r);
    ASSERT_EQ(back.DoModal(), IDOK);
    EXPECT_EQ(r.m_pUcebna, y.doc.FindSuplUcebnaByName("R3")) << "back in its period, back in its room";

    // Cancelled in the edit dialog: a lesson that does not take place is in no room.
    QueueCheck(IDC_SUPL_EDIT_CANCELLED, 1);
    QueueClick(IDOK);
    CSuplEditDlg dlg(y.doc, r);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(r.m_pUcebna, nullptr);
    EXPECT_EQ(SuplRoomSeen(y).m_strXml, "");
}

TEST_F(SuplRoomTest, EditDialogOffersTheRoomsWithTheLessonsOwnFirstAndTakesAnother) {
    SuplYear y(5, true);
    y.doc.m_nCurrentDay = kMonday;
    y.Absent("T2", kMonday);
    CRurazuriziAbstract& r = *y.doc.m_records.Day(kMonday).front();
    // Moved to period 3, where T1's lesson is held in R2.
    r.m_nPeriod = 3;
    QueueCall([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_SUPL_EDIT_ROOM_TEXT), "R3");
        EXPECT_FALSE(d.GetDlgItem(IDC_SUPL_EDIT_REPLACED_ROOM)->IsWindowVisible()) << "one room: nothing to choose";
        const CDialogControl* pRoom = d.GetDlgItem(IDC_SUPL_EDIT_ROOM);
        ASSERT_EQ(pRoom->GetCount(), 4);
        EXPECT_EQ(pRoom->GetItemText(0), "-");
        EXPECT_EQ(pRoom->GetItemText(1), "R3") << "its own room first, chosen";
        EXPECT_EQ(pRoom->GetCurSel(), 1);
        EXPECT_EQ(pRoom->GetItemText(2), "R1");
        EXPECT_EQ(pRoom->GetItemText(3), "R2 (" + TranslateText("#6398") + ")");
    });
    QueueSelect(IDC_SUPL_EDIT_SUBSTITUTE, 1);
    QueueSelect(IDC_SUPL_EDIT_ROOM, 2);
    QueueClick(IDOK);
    CSuplEditDlg dlg(y.doc, r);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(r.m_pUcebna, y.doc.FindSuplUcebnaByName("R1"));
    EXPECT_NE(r.GetDescription().find("R1"), std::string::npos) << r.GetDescription();
    EXPECT_EQ(SuplRoomSeen(y).m_strXml, "R1");
    // "-" chosen: no room, as the user says.
    QueueSelect(IDC_SUPL_EDIT_ROOM, 0);
    QueueClick(IDOK);
    CSuplEditDlg none(y.doc, r);
    ASSERT_EQ(none.DoModal(), IDOK);
    EXPECT_EQ(r.m_pUcebna, nullptr);
}

TEST_F(SuplRoomTest, TheReplacedRoomOfATwoRoomLessonIsChosenKeptAndTaken) {
    // T2's lesson is held in R3 and R4; T2 taught in R4.
    SuplYear y(5, true, true);
    y.doc.m_nCurrentDay = kMonday;
    y.Absent("T2", kMonday);
    auto& r = static_cast<CRurazuriziSKartou&>(*y.doc.m_records.Day(kMonday).front());
    CSuplUcebna* r3 = y.doc.FindSuplUcebnaByName("R3");
    CSuplUcebna* r4 = y.doc.FindSuplUcebnaByName("R4");
    ASSERT_TRUE(r3 && r4);
    EXPECT_EQ(r.GetOriginalRoom(), r3) << "the card's first room until the user says otherwise";
    QueueCall([](CDialog& d) {
        const CDialogControl* pReplaced = d.GetDlgItem(IDC_SUPL_EDIT_REPLACED_ROOM);
        ASSERT_TRUE(pReplaced->IsWindowVisible());
        EXPECT_FALSE(d.GetDlgItem(IDC_SUPL_EDIT_ROOM_TEXT)->IsWindowVisible());
        ASSERT_EQ(pReplaced->GetCount(), 3);
        EXPECT_EQ(pReplaced->GetItemText(1), "R3");
        EXPECT_EQ(pReplaced->GetItemText(2), "R4");
        EXPECT_EQ(pReplaced->GetCurSel(), 1);
        EXPECT_EQ(d.GetDlgItem(IDC_SUPL_EDIT_ROOM)->GetItemText(d.GetDlgItem(IDC_SUPL_EDIT_ROOM)->GetCurSel()), "R3");
    });
    QueueSelect(IDC_SUPL_EDIT_REPLACED_ROOM, 2);
    QueueCall([](CDialog& d) {
        const CDialogControl* pRoom = d.GetDlgItem(IDC_SUPL_EDIT_ROOM);
        EXPECT_EQ(pRoom->GetItemText(pRoom->GetCurSel()), "R4") << "the proposed room follows the replaced one";
    });
    QueueSelect(IDC_SUPL_EDIT_SUBSTITUTE, 1);
    QueueClick(IDOK);
    CSuplEditDlg dlg(y.doc, r);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(r.m_pReplacedUcebna, r4);
    EXPECT_EQ(r.GetOriginalRoom(), r4);
    EXPECT_EQ(r.m_pUcebna, r4) << "the substitute teaches where T2 taught";
    EXPECT_FALSE(r.IsRoomChanged());
    EXPECT_EQ(SuplRoomSeen(y).m_strXml, "R4");

    // Stored and read again, the choice is kept and the dialog shows it.
    CSuplCommands commands(y.doc, y.doc.m_folder / "backup");
    ASSERT_TRUE(commands.Save());
    std::ifstream in(y.doc.GetMainFile(), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CSuplDoc reread;
    reread.m_folder = y.doc.m_folder;
    std::string error;
    ASSERT_TRUE(reread.LoadFromBytes(bytes, error)) << error;
    auto& back = static_cast<CRurazuriziSKartou&>(*reread.m_records.Day(kMonday).front());
    EXPECT_EQ(back.m_pReplacedUcebna, reread.FindSuplUcebnaByName("R4"));
    EXPECT_EQ(back.m_pUcebna, reread.FindSuplUcebnaByName("R4"));
    QueueCall([](CDialog& d) { EXPECT_EQ(d.GetDlgItem(IDC_SUPL_EDIT_REPLACED_ROOM)->GetCurSel(), 2); });
    QueueEndDialog(IDCANCEL);
    CSuplEditDlg again(reread, back);
    again.DoModal();

    // A substitute taken later (the day's list, the planner) goes to the chosen room too;
    // choosing the first room again stores the default.
    r.m_pSubstitute = nullptr;
    r.m_pUcebna = nullptr;
    y.doc.SetSubstitute(&r, y.T("T3"));
    EXPECT_EQ(r.m_pUcebna, r4);
    r.SetOriginalRoom(r3);
    EXPECT_EQ(r.GetOriginalRoom(), r3);
    // A closed room's record offers no choice: the closed room is the one replaced.
    SuplYear closed(5, true, true);
    closed.doc.m_nCurrentDay = kMonday;
    closed.RoomClosed("R4", kMonday);
    ASSERT_FALSE(closed.doc.m_records.Day(kMonday).empty());
    auto& rc = static_cast<CRurazuriziSKartou&>(*closed.doc.m_records.Day(kMonday).front());
    EXPECT_FALSE(rc.HasOriginalRoomChoice());
    EXPECT_EQ(rc.GetOriginalRoom(), closed.doc.FindSuplUcebnaByName("R4"));
}

TEST_F(SuplRoomTest, TwoSubstituteLessonsInOneRoomAtATimeClash) {
    // T1's double lesson keeps R2 at period 3 with its substitute; T2's lesson moved to period
    // 3 stays in its own R3, and given R2 as well it clashes there.
    SuplYear y(5, true);
    y.doc.m_nCurrentDay = kMonday;
    y.Absent("T1", kMonday, 3, 3);
    y.Absent("T2", kMonday);
    CRurazuriziAbstract* pT1 = nullptr;
    CRurazuriziAbstract* pT2 = nullptr;
    for (const auto& p : y.doc.m_records.Day(kMonday))
        if (!p->IsDuty()) (p->GetOriginalTeacher() == y.T("T1") ? pT1 : pT2) = p.get();
    ASSERT_TRUE(pT1 && pT2);
    y.doc.SetSubstitute(pT1, y.T("T3"));
    EXPECT_EQ(pT1->m_pUcebna, y.doc.FindSuplUcebnaByName("R2"));
    pT2->m_nPeriod = 3;
    std::string text;
    EXPECT_FALSE(y.doc.CheckSubstitution(*pT2, text)) << text;
    pT2->m_pUcebna = y.doc.FindSuplUcebnaByName("R2");
    EXPECT_TRUE(y.doc.CheckSubstitution(*pT2, text));
    EXPECT_NE(text.find("*** R2 ***"), std::string::npos) << text;
}

}  // namespace
