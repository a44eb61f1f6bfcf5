// The generation test headless with a scripted generator: the report lines of passed,
// failed and skipped objects, the second try's mode, the course-request limit, the 400
// shown lines, the end code, and a run that never waits when it is not interactive.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "../../support/PlacementAudit.h"
#include "core/StringUtil.h"
#include "document/CPuxDoc.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/IGeneratorHost.h"
#include "fixtures/SchoolGenerator.h"
#include "generation_ui/dlg/CRokStatDlg.h"
#include "generation_ui/dlg/GenerationTest.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/Translate.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "ui/DialogKitFixture.h"

namespace {

// Shared ground for the tests that need a year: SetUp builds a small one inside doc, and Script
// swaps the real generator for a predictable one. A test that doesn't call Script runs the real
// generator.
class GenerationTestTest : public DialogKitTest {
protected:
    void SetUp() override {
        DialogKitTest::SetUp();
        SSchoolSize size;
        size.nClasses = 3;
        size.nTeachers = 4;
        size.nRooms = 2;
        size.nLessons = 12;
        size.nStudents = 0;
        // With nothing placed in advance, every card starts off the timetable; the home classroom
        // test asserts this before it runs.
        size.nPlacedPercent = 0;
        doc.AdoptRok(GenerateSchool(size, &doc));
    }
    /// A generator that fails for the objects given (on every try) and records the modes.
    void Script(CGenerationTest& test, std::set<CObject*> failing) {
        // The set is captured by value because callers pass temporaries, while modes and doc are
        // reached through this, so the fixture has to outlive the run. The dialog tests read modes
        // only after DoModal has returned, when the worker no longer adds to it.
        test.m_fnGenerate = [this, failing](CObject* pObject, int nMode, CFastObList& unplaced) {
            modes.push_back(nMode);
            // Clearing first means a success hands back an empty list and a failure exactly one
            // card, which is why the tests expect a single "xr" line for each failing object.
            unplaced.RemoveAll();
            if (!failing.count(pObject)) return true;
            // The card is the year's first one, whichever object failed, so the year needs at
            // least one card.
            unplaced.Add(doc.m_pRok->m_lstKarty.GetAt(0));
            return false;
        };
        test.m_fnBrokenRules = [] { return std::vector<std::string>{"Novak - Two cards at one time"}; };
    }
    // Counts the lines that begin with a code. The code has to be two characters long: compare
    // takes at most two from the line, so a longer code would never be equal. An empty line is
    // harmless, as position 0 is valid in it.
    static int Count(const std::vector<std::string>& lines, const char* pszCode) {
        int n = 0;
        for (const std::string& line : lines) n += line.compare(0, 2, pszCode) == 0;
        return n;
    }
    CPuxDoc doc;
    // One entry for each call of the scripted generator, second tries included, in call order. It
    // grows over successive runs until a test clears it.
    std::vector<int> modes;
};

TEST_F(GenerationTestTest, EveryObjectPassesAndTheGenerationMayFollow) {
    CGenerationTest test(doc.m_pRok);
    Script(test, {});
    EXPECT_TRUE(test.RunTest(0));
    const std::vector<std::string> lines = test.GetLines();
    // One "hc" line for each class, teacher and subject. Classrooms are not in the sum because
    // RunTest(0) leaves them to RunTest(1).
    EXPECT_EQ(Count(lines, "hc"), doc.m_pRok->m_lstTriedy.GetCount() + doc.m_pRok->m_lstUcitelia.GetCount() +
                                      doc.m_pRok->m_lstPredmety.GetCount());
    EXPECT_EQ(Count(lines, "oc"), 1);
    EXPECT_EQ(test.m_aResult[1], -1) << "phase 1 found a broken rule and went on";
    EXPECT_EQ(test.m_nPhase.load(), 7);
    // The broken rule sets result 1 to -1 but does not spoil the end code, which stays 5 when
    // every object could be generated.
    EXPECT_EQ(test.GetEndCode(), 5);
    EXPECT_EQ(Count(test.GetShownLines(), "oc"), 0) << "the list leaves the rule lines out";
}

TEST_F(GenerationTestTest, AFailingTeacherIsRecordedWithItsCardsAndTheTestGoesOn) {
    CGenerationTest test(doc.m_pRok);
    // RunTest is called directly on the test's own thread, so nobody could answer a question about
    // the failing teacher.
    test.m_bInteractive = false;
    CUcitel* pTeacher = doc.m_pRok->m_lstUcitelia.GetAt(1);
    CTrieda* pSkipped = doc.m_pRok->m_lstTriedy.GetAt(0);
    test.m_listSkip.push_back(pSkipped);
    Script(test, {pTeacher});
    EXPECT_TRUE(test.RunTest(0));
    const std::vector<std::string> lines = test.GetLines();
    // An ASSERT, because the loop below overwrites bNamed at each "sc" line and so gives a clear
    // verdict only when there is exactly one.
    ASSERT_EQ(Count(lines, "sc"), 1);
    EXPECT_EQ(Count(lines, "xr"), 1);
    bool bNamed = false;
    for (const std::string& line : lines)
        if (line.compare(0, 2, "sc") == 0) bNamed = line.find(pTeacher->GetName()) != std::string::npos;
    EXPECT_TRUE(bNamed) << "the failure line names the teacher";
    // The results are indexed by phase: 3 is the teachers, 4 the subjects and 6 the classrooms,
    // with 1 for passed and -1 for failed.
    EXPECT_EQ(test.m_aResult[3], -1);
    EXPECT_EQ(test.m_aResult[4], 1) << "the subjects were still tested";
    EXPECT_EQ(Count(lines, "om"), 1) << "the skipped class";
    EXPECT_EQ(test.GetEndCode(), IDCANCEL);
    EXPECT_NE(test.GetFailureQuestion().find(pTeacher->GetName()), std::string::npos);
    EXPECT_NE(std::find(modes.begin(), modes.end(), -3), modes.end()) << "the second try";
}

TEST(GenerationTestRules, RetryModeCourseLimitAndShownLines) {
    // Mode -5 needs both a first value above 60 and a second of at least 12. The next two lines
    // each miss one limit by one and fall back to -3.
    EXPECT_EQ(CGenerationTest::RetryMode(61, 12), -5);
    EXPECT_EQ(CGenerationTest::RetryMode(60, 12), -3);
    EXPECT_EQ(CGenerationTest::RetryMode(61, 11), -3);
    EXPECT_TRUE(CGenerationTest::TooManyCourseRequests(100));
    EXPECT_FALSE(CGenerationTest::TooManyCourseRequests(99));
    CGenerationTest test(nullptr);
    // The generator would succeed for anything, so the false result below can come only from the
    // null year.
    test.m_fnGenerate = [](CObject*, int, CFastObList&) { return true; };
    EXPECT_FALSE(test.RunTest(0)) << "no year";
}

}  // namespace

namespace {

TEST(RokStatRules, StableOrderColourAndTimeForm) {
    std::vector<SRokStat::STeacher> rows(5);
    const int b[] = {3, 1, 3, 0, 1};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].nB = b[i];
        rows[i].nA = static_cast<int>(i);  // the original position
    }
    std::vector<int> order;
    for (const SRokStat::STeacher& row : SortTeachersByB(rows)) order.push_back(row.nA);
    // Ascending by nB: position 3 has 0, positions 1 and 4 have 1, positions 0 and 2 have 3. A
    // sort that is not stable could swap the members of either pair.
    EXPECT_EQ(order, (std::vector<int>{3, 1, 4, 0, 2})) << "equal values keep the year's order";
    EXPECT_EQ(GetForbiddenCountColour(0), 0x02000000ul);
    EXPECT_EQ(GetForbiddenCountColour(1), 0x020000FFul);
    setenv("TZ", "UTC", 1);
    // The C library takes up the changed TZ here. Second 0 is midnight on Thursday, January 1 1970
    // in UTC; a zone west of it would give the evening before and break the expected texts.
    tzset();
    // The time as a user reads it, the names in the program's language.
    RegisterTranslation("#1659", "Thursday");
    RegisterTranslation("#2200", "January");
    EXPECT_EQ(FormatStatTime(0), "0:00, Thursday, January 1");
    // 13 * 3600 + 5 * 60 is 47100 seconds, so 13:05, which the 12-hour form shows as 1:05 PM.
    EXPECT_EQ(FormatStatTime(13 * 3600 + 5 * 60, ClockFormat12), "1:05 PM, Thursday, January 1");
    // Registering the same keys again replaces the English names.
    RegisterTranslation("#1659", "Štvrtok");
    RegisterTranslation("#2200", "Január");
    EXPECT_EQ(FormatStatTime(13 * 3600 + 5 * 60), "13:05, Štvrtok, Január 1");
    // The translations outlive this test, so they are removed before another test can meet them.
    ClearTranslations();
}

TEST_F(GenerationTestTest, StatisticsOfAYearCountItsCards) {
    CRok& rok = *doc.m_pRok;
    const SRokStat stat = ComputeRokStat(rok, true);
    int nUnplaced = 0;
    // Counted here card by card, so the statistics are checked against the year itself and not
    // against their own sum.
    for (CKarta* p : rok.m_lstKarty) nUnplaced += !p->IsPlaced();
    EXPECT_EQ(stat.nCards, rok.m_lstKarty.GetCount());
    EXPECT_EQ(stat.nUnplaced, nUnplaced);
    EXPECT_EQ(stat.nTeachers, rok.m_lstUcitelia.GetCount());
    EXPECT_EQ(static_cast<int>(stat.teachers.size()), stat.nTeachers);
}

}  // namespace

namespace {

// Queues a function to run inside the dialog with the given template. It has to be called before
// DoModal, which blocks until the dialog ends; locals captured by reference are therefore still
// alive when the function runs.
void TestGenQueueFor(int nTemplateId, std::function<void(CDialog&)> fn) {
    CDialogAction a;
    a.m_kind = EDialogAction::Call;
    a.m_nTemplateId = nTemplateId;
    a.m_call = std::move(fn);
    QueueDialogAction(std::move(a));
}

TEST_F(GenerationTestTest, TheDialogAsksAtAFailureAndTheRelaxedRunEndsWithCode4) {
    CTestGenDlg dlg(&doc, doc.m_pRok);
    CUcitel* pTeacher = doc.m_pRok->m_lstUcitelia.GetAt(0);
    Script(dlg.m_test, {pTeacher});
    std::string question;
    // Stands in for the question box: keeps the text for the check below and answers 4, which
    // leads to a last run in mode -4 and becomes the dialog's end code.
    dlg.m_fnAskChoice = [&question](const std::string& text) {
        question = text;
        return 4;
    };
    TestGenQueueFor(IDD_TEST_GEN, [](CDialog& d) {
        // The worker runs beside the dialog, so each turn sleeps and then fires the timer by hand
        // to let the dialog take up its progress. 3000 turns of 10 ms limit the wait to about 30
        // seconds.
        for (int i = 0; i < 3000 && !d.IsEnded(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            d.UserTimer(1);
        }
    });
    EXPECT_EQ(dlg.DoModal(), 4);
    EXPECT_NE(question.find(pTeacher->GetName()), std::string::npos) << question;
    EXPECT_EQ(modes.back(), -4) << "the relaxed run";
}

TEST_F(GenerationTestTest, TheClassroomsAreTestedOnRequestAfterTheTest) {
    // The button "Test the classrooms" is hidden while the test runs and shown when it has
    // ended; a click tests every classroom on a new worker (a line each) and the closing code
    // follows: a classroom that cannot be generated keeps the generation from following.
    // Before, the dialog offered no classroom phase at all.
    struct SCase {
        const char* what;
        bool bRoomFails;
        int nEnd;
    };
    for (const SCase& c : {SCase{"every classroom passes", false, 5}, SCase{"the second classroom fails", true, IDCANCEL}}) {
        SCOPED_TRACE(c.what);
        CRok& rok = *doc.m_pRok;
        ASSERT_GE(rok.m_lstUcebne.GetCount(), 2);
        CObject* pFailing = rok.m_lstUcebne.GetAt(1);
        CTestGenDlg dlg(&doc, &rok);
        dlg.m_test.m_bInteractive = false;
        // The classroom is in the failing set from the start, yet the end code before the click is
        // 5 in both cases, since the first run does not generate classrooms.
        Script(dlg.m_test, c.bRoomFails ? std::set<CObject*>{pFailing} : std::set<CObject*>{});
        bool bHiddenWhileRunning = false, bOffered = false, bDisabledWhileTesting = false, bOfferedAgain = false;
        std::vector<std::string> lines;
        std::size_t nBefore = 0;
        int nRoomResult = 0;
        // Waits for both the worker's end and the dialog's display of it. The second call, after
        // the click, works only because the click starts a new round and the flags no longer both
        // stand.
        const auto waitForTheEnd = [](CDialog& d, CTestGenDlg& t) {
            for (int i = 0; i < 3000 && !(t.m_bWorkerDone && t.m_bFinishedShown); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                d.UserTimer(1);
            }
        };
        TestGenQueueFor(IDD_TEST_GEN, [&](CDialog& d) {
            bHiddenWhileRunning = !d.GetDlgItem(IDC_TEST_GEN_ROOMS)->IsWindowVisible();
            waitForTheEnd(d, dlg);
            const CDialogControl* pRooms = d.GetDlgItem(IDC_TEST_GEN_ROOMS);
            bOffered = pRooms->IsWindowVisible() && pRooms->IsWindowEnabled();
            EXPECT_EQ(dlg.m_test.GetEndCode(), 5) << "before the classrooms";
            // Marks where the classroom lines begin, as the second run appends to the same report.
            nBefore = dlg.m_test.GetLines().size();
            EXPECT_TRUE(d.UserClick(IDC_TEST_GEN_ROOMS));
            // Read straight after the click, before a timer turn can show the end and enable the
            // button again.
            bDisabledWhileTesting = !pRooms->IsWindowEnabled();
            waitForTheEnd(d, dlg);
            bOfferedAgain = pRooms->IsWindowVisible() && pRooms->IsWindowEnabled();
            lines = dlg.m_test.GetLines();
            nRoomResult = dlg.m_test.m_aResult[6];
            // The worker has ended, so one click closes the dialog. The end code still comes from
            // the test's result: 5 in the first case, although the button was Cancel.
            d.UserClick(IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), c.nEnd);
        EXPECT_TRUE(bHiddenWhileRunning);
        EXPECT_TRUE(bOffered);
        EXPECT_TRUE(bDisabledWhileTesting);
        EXPECT_TRUE(bOfferedAgain) << "the classrooms may be tested again";
        // One line for each classroom, in the year's order, after the lines of the test.
        ASSERT_GE(lines.size(), nBefore);
        std::vector<std::string> roomLines, expected;
        for (std::size_t i = nBefore; i < lines.size(); ++i) roomLines.push_back(lines[i].substr(0, 2));
        for (CObject* p : rok.m_lstUcebne) {
            // With two classrooms and the second failing, the expected codes are hc, sc, xr.
            expected.push_back(p == pFailing && c.bRoomFails ? "sc" : "hc");
            if (c.bRoomFails && p == pFailing) expected.push_back("xr");  // its card the run could not place
        }
        EXPECT_EQ(roomLines, expected);
        // k moves on only at lines that name a classroom; an "xr" line belongs to the classroom
        // before it. The bound on k keeps GetAt inside the list if there are more lines than
        // expected.
        for (std::size_t i = nBefore, k = 0; i < lines.size() && k < static_cast<std::size_t>(rok.m_lstUcebne.GetCount()); ++i)
            if (lines[i].compare(0, 2, "xr") != 0) {
                EXPECT_NE(lines[i].find(rok.m_lstUcebne.GetAt(static_cast<int>(k++))->GetName()), std::string::npos) << lines[i];
            }
        EXPECT_EQ(nRoomResult, c.bRoomFails ? -1 : 1);
        modes.clear();
    }
}

/// Every card's place and rooms, in the year's order.
std::vector<std::string> TestGenCardPlaces(const CRok& rok) {
    std::vector<std::string> places;
    for (CKarta* p : rok.m_lstKarty) {
        std::string text = std::to_string(p->m_nPlaced) + "/" + std::to_string(p->m_nWeeks) + "/" +
                           std::to_string(p->m_nDays) + "/" + std::to_string(p->m_nPeriod);
        // Rooms are written as addresses, so two snapshots can be compared only within the same
        // year object and the same run of the program.
        for (int i = 0; i < p->GetLessonSlotCount(); ++i)
            text += "/" + std::to_string(reinterpret_cast<std::uintptr_t>(p->GetUcebnaInSlot(i)));
        places.push_back(text);
    }
    return places;
}

TEST_F(GenerationTestTest, AHomeClassroomSlotOfAClassWithoutOneFailsNoClass) {
    // The lesson dialog's default room choice for every lesson, "Home classroom", in a year
    // whose classes have none: a whole generation places every card without a room, so no
    // class, teacher or subject is one that cannot be generated.
    CRok& rok = *doc.m_pRok;
    for (CTrieda* pClass : rok.m_lstTriedy) pClass->m_lstUcebne.RemoveAll();
    for (CHodina* pHodina : rok.m_lstHodiny) {
        // Every slot list is emptied before the special choice is set, so "Home classroom" is the
        // only choice left, and it resolves to no room, as the ASSERT confirms.
        for (int nSlot = 0; nSlot < CHodina::kMaxSlots; ++nSlot) pHodina->GetSlotList(nSlot).RemoveAll();
        pHodina->m_nSlotCount = 1;
        pHodina->SetSlotSpecialUcebna(UcebnaSpecialHome, 0, true);
        ASSERT_TRUE(pHodina->m_aResolvedUcebne[0].IsEmpty());
    }
    for (CKarta* pKarta : rok.m_lstKarty) ASSERT_FALSE(pKarta->IsPlaced());

    CGenerationTest test(&rok);
    test.m_bInteractive = false;
    ASSERT_TRUE(test.RunTest(0));
    EXPECT_EQ(test.m_nPhase.load(), 7);
    const std::vector<std::string> lines = test.GetLines();
    EXPECT_EQ(Count(lines, "sc"), 0);
    EXPECT_EQ(Count(lines, "xr"), 0);
    EXPECT_EQ(Count(lines, "hc"), rok.m_lstTriedy.GetCount() + rok.m_lstUcitelia.GetCount() + rok.m_lstPredmety.GetCount());
    EXPECT_EQ(test.GetEndCode(), 5);

    // The whole run, counted over the cards: all placed, none clashing, none with a room.
    auto pHost = std::make_unique<CHeadlessGeneratorHost>();
    pHost->m_strEngineParameters.clear();
    pHost->m_bSeveralCores = false;
    pHost->m_nCores = 1;
    {
        // The algorithm gets a plain pointer to the host, so the host is declared outside this
        // block and outlives it. The block ends the algorithm before the audit reads the cards.
        CAlgoritmus alg(&rok, "", false, nullptr, false, pHost.get());
        CFastObList unplaced;
        // A null object asks for the whole year instead of a single class, teacher or subject.
        EXPECT_TRUE(alg.RunForObject(nullptr, unplaced));
        EXPECT_TRUE(unplaced.IsEmpty());
    }
    const SPlacementAudit audit = AuditPlacement(rok);
    EXPECT_EQ(audit.nPlaced, rok.m_lstKarty.GetCount());
    // Cards with no room to choose are counted apart from cards that lack a room, so all of them
    // appear here and none in the next count.
    EXPECT_EQ(audit.nNoRoomToChoose, rok.m_lstKarty.GetCount());
    EXPECT_EQ(audit.nWithoutRoom, 0);
    EXPECT_EQ(audit.nTeacherClashes + audit.nGroupClashes + audit.nOutside + audit.nOnTimeOff, 0);
}

TEST_F(GenerationTestTest, TheRealGeneratorLeavesTheTimetableAsItWas) {
    // Half of the cards stand on the timetable, the rest wait for the generator: every run
    // of the test places cards in its model, none of them in the user's timetable.
    SSchoolSize size;
    size.nClasses = 4;
    size.nTeachers = 6;
    size.nRooms = 4;
    size.nLessons = 28;
    size.nStudents = 0;
    size.nPlacedPercent = 50;
    // Replaces the year from SetUp, so the snapshot and all pointers are taken after this line.
    doc.AdoptRok(GenerateSchool(size, &doc));
    const std::vector<std::string> before = TestGenCardPlaces(*doc.m_pRok);
    int nUnplaced = 0;
    for (CKarta* p : doc.m_pRok->m_lstKarty) nUnplaced += !p->IsPlaced();
    // Without waiting cards the generator would have nothing to place, and an unchanged timetable
    // would prove nothing.
    ASSERT_GT(nUnplaced, 0);

    CGenerationTest test(doc.m_pRok);
    test.m_bInteractive = false;
    EXPECT_TRUE(test.RunTest(0));
    EXPECT_EQ(test.m_nPhase.load(), 7);
    EXPECT_GT(test.GetLines().size(), 0u);
    EXPECT_EQ(TestGenCardPlaces(*doc.m_pRok), before) << "after a whole test";
    // The classrooms' phase: a line for each classroom, and the timetable still as it was.
    const std::vector<std::string> first = test.GetLines();
    EXPECT_TRUE(test.RunTest(1));
    EXPECT_EQ(test.m_nPhase.load(), 6);
    const std::vector<std::string> all = test.GetLines();
    ASSERT_GE(all.size(), first.size());
    const std::vector<std::string> rooms(all.begin() + static_cast<std::ptrdiff_t>(first.size()), all.end());
    // The real generator may pass or fail a classroom, so the sum of both codes is checked; "xr"
    // lines are left out of it.
    EXPECT_EQ(Count(rooms, "hc") + Count(rooms, "sc"), doc.m_pRok->m_lstUcebne.GetCount());
    EXPECT_NE(test.m_aResult[6], 0);
    EXPECT_EQ(TestGenCardPlaces(*doc.m_pRok), before) << "after the classrooms";

    // Stopped half way by the dialog's cancel button, then closed.
    CTestGenDlg dlg(&doc, doc.m_pRok);
    dlg.m_test.m_bInteractive = false;
    TestGenQueueFor(IDD_TEST_GEN, [](CDialog& d) {
        d.UserTimer(1);
        d.UserClick(IDCANCEL);  // stops the worker
        d.UserClick(IDCANCEL);  // closes
    });
    const int nEnd = dlg.DoModal();
    // Both codes are accepted because the worker's progress at the first click depends on timing.
    EXPECT_TRUE(nEnd == IDCANCEL || nEnd == 5) << nEnd;
    EXPECT_EQ(TestGenCardPlaces(*doc.m_pRok), before) << "after a cancel";
}

TEST_F(GenerationTestTest, TheHelpDialogsChoices) {
    struct Case {
        int nClick;
        int nChoice;
    } cases[] = {{IDCANCEL, 0}, {1761, 1}, {1762, 2}, {1169, 4}, {1765, 3}, {1759, 0}};
    for (const Case& c : cases) {
        CTestHelpDlg help("Teacher X cannot be generated.");
        TestGenQueueFor(IDD_TEST_HELP, [&c](CDialog& d) { d.UserClick(c.nClick); });
        help.DoModal();
        EXPECT_EQ(help.m_nChoice, c.nChoice) << c.nClick;
    }
}

}  // namespace
