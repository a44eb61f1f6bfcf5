// The advanced text commands and the shift-lessons tool on a real timetable: the exact
// messages, the case-sensitive command words, the days and blocks swapped, the periods shifted,
// and the advanced settings dialog reached from the ribbon.

#include <gtest/gtest.h>

#include <vector>

#include "AppFixture.h"
#include "app/AdvancedCommands.h"
#include "app/CNastaveniePuxsireneDlg.h"
#include "core/CFastObList.h"
#include "document/CPuxDoc.h"
#include "fixtures/SchoolGenerator.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"

namespace app_test {
namespace {

// Each test starts from a freshly generated small school in which no card is placed and every
// lesson may fall on any one day. A test then places cards by their index, runs a command and
// compares day masks, periods and message boxes, so the expected values depend on this starting
// state.
class AdvancedCommandsTest : public CAppTest {
protected:
    void SetUp() override {
        CAppTest::SetUp();
        SSchoolSize size;
        size.nClasses = 2;
        size.nTeachers = 3;
        size.nRooms = 2;
        size.nLessons = 6;
        size.nStudents = 0;
        m_doc.AdoptRok(GenerateSchool(size, &m_doc));
        CRok& rok = *m_doc.m_pRok;
        // Clears the timetable so that only the cards a test places itself stand in it; one left
        // by the generator could be moved or counted too.
        for (CKarta* pKarta : rok.m_lstKarty) UnplaceKarta(pKarta);
        for (CDen* pDen : rok.m_lstDni)
            if (!m_pAnyOne && pDen->m_nTyp == ObdobieAnyOne) m_pAnyOne = pDen;
        ASSERT_NE(m_pAnyOne, nullptr);
        // The swap commands move only lessons with this definition, so all lessons get it; a test
        // that needs a lesson to stay gives it another one.
        for (CHodina* pHodina : rok.m_lstHodiny) pHodina->m_pDenDef = m_pAnyOne;
        ASSERT_GE(rok.m_lstKarty.GetCount(), 4);
        ASSERT_EQ(rok.GetDenCount(), 5);
    }
    CKarta* Card(int n) { return m_doc.m_pRok->m_lstKarty.GetAt(n); }
    // Days count from 0 here and become a bit, while the commands count from 1: nDay 2 gives the
    // mask 4, the day that swapdays calls 3. A failed placement ends only this helper, not the
    // test, though the test is still marked as failed.
    void Place(int n, int nDay, int nPeriod) { ASSERT_TRUE(PlaceKarta(Card(n), 1 << nDay, nPeriod, -1, -1)); }
    // Gives the newest box, or an empty text when none was shown. A box from an earlier command
    // still counts, so the boxes are cleared first where an old message could pass for the new
    // one.
    std::string LastBox() const { return GetAskedBoxes().empty() ? "" : GetAskedBoxes().back().m_strText; }

    CPuxDoc m_doc;
    CDen* m_pAnyOne = nullptr;
};

TEST_F(AdvancedCommandsTest, IllegalCommandsNameThemselvesAndChangeNothing) {
    Place(0, 0, 2);
    struct SCase {
        const char* pszText;
        const char* pszMessage;
    };
    // swapdpd takes a day, its first period, the number of periods, then the other day and its
    // first period. The three bad calls therefore fail on a block of 33 periods, a block of 0, and
    // a start in period 0 while the zeroth period is off. shiftperiods answers a bad number with a
    // message of its own.
    const SCase cases[] = {
        {"!swapdays 1 9", "Illegal advanced command: swapdays 1 9"},  // 5 days
        {"!swapdays 1", "Illegal advanced command: swapdays 1"},
        {"!SWAPDAYS 1 3", "Illegal advanced command: SWAPDAYS 1 3"},  // case matters
        {"!swapdpd 1 1 33 2 1", "Illegal advanced command: swapdpd 1 1 33 2 1"},
        {"!swapdpd 1 1 0 2 1", "Illegal advanced command: swapdpd 1 1 0 2 1"},
        {"!swapdpd 1 0 1 2 1", "Illegal advanced command: swapdpd 1 0 1 2 1"},  // zero period off
        {"!shiftperiods 0", "Missing or invalid param"},
        {"!shiftperiods 40", "Missing or invalid param"},
        {"!shiftperiods", "Missing or invalid param"},
        {"!nosuchcommand x", "Illegal advanced command: nosuchcommand x"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszText);
        ClearAskedBoxes();
        SAdvancedCommand command;
        ASSERT_TRUE(SplitAdvancedCommand(c.pszText, command));
        RunAdvancedCommand(&m_doc, command.m_strWord, command.m_strParams);
        EXPECT_EQ(LastBox(), c.pszMessage);
        EXPECT_EQ(Card(0)->m_nDays, 1);
        EXPECT_EQ(Card(0)->m_nPeriod, 2);
    }
    // Without an open timetable every command is illegal.
    ClearAskedBoxes();
    RunAdvancedCommand(nullptr, "fixnames", "");
    // The message ends in a space because the word and the empty parameters are still joined by
    // one.
    EXPECT_EQ(LastBox(), "Illegal advanced command: fixnames ");
}

TEST_F(AdvancedCommandsTest, TheTextIsSplitAfterTheBangAndTrimmed) {
    SAdvancedCommand command;
    EXPECT_FALSE(SplitAdvancedCommand("threads=4", command));
    EXPECT_FALSE(SplitAdvancedCommand("", command));
    ASSERT_TRUE(SplitAdvancedCommand("!   fixnames   ", command));
    EXPECT_EQ(command.m_strWord, "fixnames");
    EXPECT_EQ(command.m_strParams, "");
    ASSERT_TRUE(SplitAdvancedCommand("!shiftperiods   -1 4  ", command));
    EXPECT_EQ(command.m_strWord, "shiftperiods");
    // The minus sign and the space between the parameters survive; the outer spaces go.
    EXPECT_EQ(command.m_strParams, "-1 4");
}

TEST_F(AdvancedCommandsTest, SwapsMoveOnlyAnyOneDayCardsAndShiftsKeepTheFirstPeriod) {
    Place(0, 0, 2);
    Place(1, 2, 3);
    Place(2, 1, 4);
    // Days 1 and 3 are bits 0 and 2: card 0 goes from mask 1 to 4, card 1 from 4 to 1, and card 2
    // with mask 2 is on neither.
    RunAdvancedCommand(&m_doc, "swapdays", "1 3");
    EXPECT_EQ(Card(0)->m_nDays, 1 << 2);
    EXPECT_EQ(Card(1)->m_nDays, 1 << 0);
    EXPECT_EQ(Card(2)->m_nDays, 1 << 1);  // neither day
    EXPECT_TRUE(m_doc.IsModified());

    // A lesson fixed to all days stays where it is.
    CDen* pAll = nullptr;
    for (CDen* pDen : m_doc.m_pRok->m_lstDni)
        if (!pAll && pDen->m_nTyp == ObdobieAll) pAll = pDen;
    ASSERT_NE(pAll, nullptr);
    Card(2)->m_pHodina->m_pDenDef = pAll;
    // The day definition belongs to the lesson, so cards of one lesson share it. If card 0 or 1
    // came from card 2's lesson it would be held in place as well, and the expectations inside
    // would not apply.
    if (Card(0)->m_pHodina != Card(2)->m_pHodina && Card(1)->m_pHodina != Card(2)->m_pHodina) {
        RunAdvancedCommand(&m_doc, "swapdays", "2 3");
        EXPECT_EQ(Card(2)->m_nDays, 1 << 1);
        EXPECT_EQ(Card(0)->m_nDays, 1 << 1);  // was on day 3
    }
    // Makes the lesson movable again, so that the block swap below passes card 2 by because of its
    // period and not because of its day definition.
    Card(2)->m_pHodina->m_pDenDef = m_pAnyOne;

    // Blocks: periods 2..3 of day 2 with periods 5..6 of day 4.
    for (CKarta* pKarta : m_doc.m_pRok->m_lstKarty) UnplaceKarta(pKarta);
    Place(0, 1, 2);
    Place(1, 3, 6);
    Place(2, 1, 4);
    // Reads as day 2 from period 2, two periods, with day 4 from period 5. A card keeps its place
    // inside the block: card 1 in period 6 is second in its block, so it lands in period 3, the
    // second of the other.
    RunAdvancedCommand(&m_doc, "swapdpd", "2 2 2 4 5");
    EXPECT_EQ(Card(0)->m_nDays, 1 << 3);
    EXPECT_EQ(Card(0)->m_nPeriod, 5);
    EXPECT_EQ(Card(1)->m_nDays, 1 << 1);
    EXPECT_EQ(Card(1)->m_nPeriod, 3);
    EXPECT_EQ(Card(2)->m_nPeriod, 4);  // outside both blocks

    // Shift -1: the card in the first period stays, later ones move one earlier.
    for (CKarta* pKarta : m_doc.m_pRok->m_lstKarty) UnplaceKarta(pKarta);
    Place(0, 0, 0);
    Place(1, 0, 3);
    ClearAskedBoxes();
    RunAdvancedCommand(&m_doc, "shiftperiods", "-1");
    EXPECT_EQ(LastBox(), "Done");
    EXPECT_EQ(Card(0)->m_nPeriod, 0);
    EXPECT_EQ(Card(1)->m_nPeriod, 2);
}

TEST_F(AdvancedCommandsTest, FixNamesAndLessonsWithoutTeacher) {
    CUcitel* pUcitel = m_doc.m_pRok->m_lstUcitelia.GetAt(0);
    // One name covers a leading space, a tab, a run of spaces and trailing ones; a single space
    // must be left between the words.
    pUcitel->SetName(" Anna\t  Novak  ");
    RunAdvancedCommand(&m_doc, "fixnames", "");
    EXPECT_EQ(pUcitel->GetName(), "Anna Novak");
    EXPECT_EQ(LastBox(), "Done");

    const int nLessons = m_doc.m_pRok->m_lstHodiny.GetCount();
    m_doc.m_pRok->m_lstHodiny.GetAt(0)->m_lstUcitelia.RemoveAll();
    RunAdvancedCommand(&m_doc, "deletelessonswithoutteacher", "");
    EXPECT_EQ(LastBox(), "Removed 1 lessons without teacher");
    EXPECT_EQ(m_doc.m_pRok->m_lstHodiny.GetCount(), nLessons - 1);
}

TEST_F(AdvancedCommandsTest, ShiftToolRefusesABadStartAndMovesFromIt) {
    Place(0, 0, 31);
    Place(1, 0, 0);
    Place(2, 1, 5);
    struct SCase {
        const char* pszFrom;
        int nRadio;
        const char* pszMessage;  ///< the box, or null when the tool closes
    };
    // 33 is refused while 32 is accepted further down, which pins the upper limit. A radio of 0
    // stands for no direction chosen.
    const SCase refused[] = {{"", IDC_TOOLS_POSUN_LATER, "Please input lesson FROM 0 31"},
                             {"33", IDC_TOOLS_POSUN_LATER, "Please input lesson FROM 0 31"},
                             {"-1", IDC_TOOLS_POSUN_LATER, "Please input lesson FROM 0 31"},
                             {"3", 0, "Please select UP or DOWN"}};
    for (const SCase& c : refused) {
        SCOPED_TRACE(c.pszFrom);
        ClearAskedBoxes();
        QueueSetText(IDC_TOOLS_POSUN_FROM, c.pszFrom);
        if (c.nRadio) QueueClick(c.nRadio);
        QueueClick(IDOK);
        // The input is queued before DoModal runs and is taken in this order. A result of IDCANCEL
        // proves that OK left the dialog open; had OK closed it, the result would be IDOK.
        QueueClick(IDCANCEL);  // still open after the message
        CToolsPosunDlg dlg(m_doc);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(LastBox(), c.pszMessage);
    }
    // The runs below share the same cards, so each starts where the one before left them: card 2
    // goes from period 5 to 6 and back to 5.
    auto run = [this](const char* pszFrom, int nRadio) {
        QueueSetText(IDC_TOOLS_POSUN_FROM, pszFrom);
        QueueClick(nRadio);
        QueueClick(IDOK);
        CToolsPosunDlg dlg(m_doc);
        return dlg.DoModal();
    };
    // From 32 nothing moves.
    EXPECT_EQ(run("32", IDC_TOOLS_POSUN_LATER), IDOK);
    EXPECT_EQ(Card(0)->m_nPeriod, 31);
    // +1 from 0: the card of period 31 leaves the timetable, the others move.
    EXPECT_EQ(run("0", IDC_TOOLS_POSUN_LATER), IDOK);
    EXPECT_FALSE(Card(0)->IsPlaced());
    EXPECT_EQ(Card(1)->m_nPeriod, 1);
    EXPECT_EQ(Card(2)->m_nPeriod, 6);
    // -1 from 6: period 1 stays, period 6 goes to 5.
    EXPECT_EQ(run("6", IDC_TOOLS_POSUN_EARLIER), IDOK);
    EXPECT_EQ(Card(1)->m_nPeriod, 1);
    EXPECT_EQ(Card(2)->m_nPeriod, 5);
}

}  // namespace

TEST_F(AdvancedCommandsTest, CommandsWithTheirOwnMessagesChangeNothingWhenTheyRefuse) {
    Place(0, 0, 2);
    struct SCase {
        const char* pszWord;
        const char* pszParams;
        const char* pszMessage;
    };
    const SCase cases[] = {
        {"1to5days", "", "Needs timetable with one day"},  // 5 days
        {"1to9rotatingblocks", "", "Sorry your timetable have to  have 1 day with 9 periods."},
        {"dbcopyid", "teachers Short", "Bad syntax. Correct syntax is !dbcopyid table prefix1 prefix2"},
        {"dbcopyid", "", "Bad syntax. Correct syntax is !dbcopyid table prefix1 prefix2"},
        {"setpartner", "nosuchpartner", "Illegal advanced command: setpartner nosuchpartner"},
        {"setpartner", "!setpartner c", "Partner set"},
        {"logoutwendora", "", "Logged out"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWord);
        ClearAskedBoxes();
        RunAdvancedCommand(&m_doc, c.pszWord, c.pszParams);
        EXPECT_EQ(LastBox(), c.pszMessage);
        // A conversion carried out in spite of its message would show in the number of days or in
        // the card's day mask.
        EXPECT_EQ(m_doc.m_pRok->GetDenCount(), 5);
        EXPECT_EQ(Card(0)->m_nDays, 1);
    }
    // The name format already in use changes no name.
    CUcitel* pUcitel = m_doc.m_pRok->m_lstUcitelia.GetAt(0);
    pUcitel->SetName("Anna Novak");
    // Cleared after SetName, so that what the flag says at the end comes from the command alone.
    // The format passed in is the one the year already has.
    m_doc.SetModifiedFlag(false);
    RunAdvancedCommand(&m_doc, "setjoinnames", std::to_string(m_doc.m_pRok->m_nNameFormat));
    EXPECT_EQ(pUcitel->GetName(), "Anna Novak");
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(AdvancedCommandsTest, PendingCardsGoAndOneDayBecomesFive) {
    CRok& rok = *m_doc.m_pRok;
    // A lesson of two cards with one placed keeps one card; a lesson with none placed goes.
    CHodina* pTwo = nullptr;
    for (CHodina* pHodina : rok.m_lstHodiny)
        if (!pTwo && pHodina->m_lstKarty.GetCount() >= 2) pTwo = pHodina;
    ASSERT_NE(pTwo, nullptr);
    // This becomes the only card placed, since SetUp cleared the rest, so all other lessons and
    // cards must go.
    auto* pPlaced = static_cast<CKarta*>(pTwo->m_lstKarty.GetHead());
    ASSERT_TRUE(PlaceKarta(pPlaced, 1, 3, -1, -1));
    m_doc.SetModifiedFlag(false);
    RunAdvancedCommand(&m_doc, "deletependingcards", "");
    EXPECT_TRUE(m_doc.IsModified()) << "deletependingcards";
    ASSERT_EQ(rok.m_lstHodiny.GetCount(), 1);
    EXPECT_EQ(rok.m_lstHodiny.GetAt(0), pTwo);
    EXPECT_EQ(pTwo->m_nCount, 1);
    EXPECT_EQ(pTwo->m_lstKarty.GetCount(), 1);
    EXPECT_EQ(rok.m_lstKarty.GetCount(), 1);
    EXPECT_TRUE(pPlaced->IsPlaced());
    EXPECT_EQ(pPlaced->m_nPeriod, 3);

    // A one-day timetable: the card takes its period on all five days.
    ASSERT_TRUE(rok.SetObdobieCounts(rok.GetTermCount(), rok.GetTyzdenCount(), 1));
    // Placed afresh in the one-day calendar, so the start doesn't depend on what cutting the days
    // did to the old placement.
    UnplaceKarta(pPlaced);
    ASSERT_TRUE(PlaceKarta(pPlaced, 1, 3, -1, -1));
    ClearAskedBoxes();
    m_doc.SetModifiedFlag(false);
    RunAdvancedCommand(&m_doc, "1to5days", "");
    EXPECT_TRUE(m_doc.IsModified()) << "1to5days";
    EXPECT_TRUE(GetAskedBoxes().empty());
    EXPECT_EQ(rok.GetDenCount(), 5);
    EXPECT_EQ(pTwo->m_pDenDef, rok.FindAllDenEntry());
    EXPECT_TRUE(pPlaced->IsPlaced());
    // 0x1f is bits 0 to 4: one card standing on all five days at once, in step with the lesson's
    // all-days definition.
    EXPECT_EQ(pPlaced->m_nDays, 0x1f);
    EXPECT_EQ(pPlaced->m_nPeriod, 3);
}

TEST_F(AdvancedCommandsTest, OneDayOfNinePeriodsBecomesNineRotatingDays) {
    CRok& rok = *m_doc.m_pRok;
    ASSERT_TRUE(rok.SetObdobieCounts(rok.GetTermCount(), rok.GetTyzdenCount(), 1));
    ASSERT_TRUE(rok.SetPeriodCount(9));
    CHodina* pHodina = Card(0)->m_pHodina;
    pHodina->m_nLength = 0;
    ASSERT_TRUE(PlaceKarta(static_cast<CKarta*>(pHodina->m_lstKarty.GetHead()), 1, 3, -1, -1));
    m_doc.SetModifiedFlag(false);
    RunAdvancedCommand(&m_doc, "1to9rotatingblocks", "");
    EXPECT_TRUE(m_doc.IsModified()) << "1to9rotatingblocks";
    EXPECT_EQ(rok.GetDenCount(), 9);
    ASSERT_EQ(pHodina->m_lstKarty.GetCount(), 8);
    // Period 3 on every day but the third (day index 2).
    int nDays = 0;
    for (CObject* p : pHodina->m_lstKarty) {
        auto* pKarta = static_cast<CKarta*>(p);
        ASSERT_TRUE(pKarta->IsPlaced());
        EXPECT_EQ(pKarta->m_nPeriod, 3);
        nDays |= pKarta->m_nDays;
    }
    // The masks of the eight cards joined together: 0x1ff is nine days, and without bit 2, value
    // 4, it is 0x1fb, which is eight days.
    EXPECT_EQ(nDays, 0x1ff & ~(1 << 2));
}

TEST_F(AdvancedCommandsTest, SeminarNumbersCloseTheirGapsAndStudentsGetAGroupOfEachDivision) {
    // A school of its own, because the fixture's has no students and the later commands work on
    // students and their requests.
    SSchoolSize size;
    size.nClasses = 2;
    size.nTeachers = 3;
    size.nRooms = 2;
    size.nLessons = 6;
    size.nStudents = 6;
    CPuxDoc doc;
    doc.AdoptRok(GenerateSchool(size, &doc));
    CRok& rok = *doc.m_pRok;
    ASSERT_GE(rok.m_lstHodiny.GetCount(), 3);
    // Three lessons of one subject: numbers 2 and 5 in one seminar class, 5 in another.
    CPredmet* pPredmet = rok.m_lstHodiny.GetAt(0)->m_pPredmet;
    CTrieda* pA = rok.m_lstTriedy.GetAt(0);
    CTrieda* pB = rok.m_lstTriedy.GetAt(1);
    CHodina* pLessons[3] = {rok.m_lstHodiny.GetAt(0), rok.m_lstHodiny.GetAt(1), rok.m_lstHodiny.GetAt(2)};
    // Numbers are packed within each class: in the first class 2 becomes 1 and 5 becomes 2, while
    // the 5 in the second class becomes 1, as nothing there stands below it.
    const int numbers[3] = {2, 5, 5};
    CTrieda* classes[3] = {pA, pA, pB};
    for (int i = 0; i < 3; ++i) {
        pLessons[i]->m_pPredmet = pPredmet;
        pLessons[i]->m_lstSeminarTriedy.RemoveAll();
        pLessons[i]->m_lstSeminarTriedy.AddTail(classes[i]);
        pLessons[i]->m_nSeminarGroup = numbers[i];
    }
    // Other lessons of the subject leave their seminar classes, since one with a number in the
    // same class could take a place in the sequence and change the expected result.
    for (CHodina* pHodina : rok.m_lstHodiny)
        if (pHodina != pLessons[0] && pHodina != pLessons[1] && pHodina != pLessons[2] &&
            pHodina->m_pPredmet == pPredmet)
            pHodina->m_lstSeminarTriedy.RemoveAll();
    ClearAskedBoxes();
    doc.SetModifiedFlag(false);
    RunAdvancedCommand(&doc, "packseminargroupnumbers", "");
    EXPECT_EQ(LastBox(), "Done");
    EXPECT_TRUE(doc.IsModified()) << "packseminargroupnumbers";
    // Nothing left to close: nothing changes.
    doc.SetModifiedFlag(false);
    RunAdvancedCommand(&doc, "packseminargroupnumbers", "");
    EXPECT_FALSE(doc.IsModified());

    // A request's section chosen for a term is cleared, and the file counts as changed.
    ASSERT_FALSE(rok.m_lstZiakPredmety.IsEmpty());
    CZiakPredmet* pOverridden = rok.m_lstZiakPredmety.GetAt(0);
    pOverridden->m_aTermSection[0] = 2;
    doc.SetModifiedFlag(false);
    RunAdvancedCommand(&doc, "cleartermsectionoverride", "");
    EXPECT_EQ(pOverridden->m_aTermSection[0], -1);
    EXPECT_TRUE(doc.IsModified()) << "cleartermsectionoverride";
    // The packed numbers are checked only after a further command has run, so this also shows that
    // clearing the sections leaves them alone.
    EXPECT_EQ(pLessons[0]->m_nSeminarGroup, 1);
    EXPECT_EQ(pLessons[1]->m_nSeminarGroup, 2);  // stops above the other lesson of its class
    EXPECT_EQ(pLessons[2]->m_nSeminarGroup, 1);  // another class: nothing holds it back

    // Every student of a class with a division joins one of its groups.
    for (CZiak* pZiak : rok.m_lstZiaci) pZiak->LeaveAllSkupiny();
    // Everyone has just left all groups, so a membership counted below comes from this command.
    RunAdvancedCommand(&doc, "fillrandomstudentsgroups", "");
    EXPECT_EQ(LastBox(), "Students in groups were set to random distribution");
    EXPECT_TRUE(doc.IsModified());
    int nDivisions = 0;
    for (CZiak* pZiak : rok.m_lstZiaci) {
        CTrieda* pTrieda = pZiak->m_pTrieda;
        ASSERT_NE(pTrieda, nullptr);
        for (int k = 1; k < pTrieda->m_nDeleniaCount; ++k) {
            CFastObList groups;
            pTrieda->CollectSkupinaOfDelenie(k, groups);
            // The division made from the students' choices is theirs already: it stays.
            if (!groups.IsEmpty() && static_cast<CSkupina*>(groups.GetAt(0))->m_bAutomatic) continue;
            int nJoined = 0;
            for (CObject* p : groups) nJoined += pZiak->m_lstSkupiny.Contains(p) ? 1 : 0;
            // Exactly one: 0 would mean a student was passed over, 2 that the student stands in
            // two groups of one division.
            EXPECT_EQ(nJoined, 1) << pZiak->GetName() << " division " << k;
            ++nDivisions;
        }
    }
    // Without this, a school with no division to check would pass the loops above untested.
    EXPECT_GT(nDivisions, 0);

    // The term sections of every request go back to no override.
    ASSERT_FALSE(rok.m_lstZiakPredmety.IsEmpty());
    // Sets another entry this time, index 3 instead of 0; the loop below then looks at each entry
    // of each request.
    rok.m_lstZiakPredmety.GetAt(0)->m_aTermSection[3] = 2;
    RunAdvancedCommand(&doc, "cleartermsectionoverride", "");
    EXPECT_EQ(LastBox(), "Done");
    for (const CZiakPredmet* pRequest : rok.m_lstZiakPredmety)
        for (int n : pRequest->m_aTermSection) EXPECT_EQ(n, -1);
}

}  // namespace app_test
