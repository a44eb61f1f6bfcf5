/*
 * Drives CPuxApp through start-up, opening, closing and exit, and checks what it leaves in the
 * profile, the log files, the recorded dialogs and the recording main window. The usual order is
 * to store a language so that no first-run dialog appears, install a host if a window matters, and
 * then call InitInstance. Answers are queued before the call that asks, because dialogs and boxes
 * run inside it. Several tests replace entries of m_services with lambdas that count calls or
 * capture arguments. The last two fixtures skip InitInstance and test the error log through the
 * folder set-up and the log functions.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "app/AppFolders.h"
#include "app/CInitJazykDlg.h"
#include "document/CPuxDoc.h"
#include "platform/CTime.h"
#include "platform/Translate.h"
#include "ui/DialogServices.h"

namespace {

using app_test::CAppTest;
using app_test::CRecordingMainWindowHost;

// The two applications share one profile. The inner block ends the first before the second starts,
// so the second finds Lang0 already stored and must not ask again.
TEST_F(CAppTest, FirstStartAsksForTheLanguageOnceAndStoresIt) {
    {
        CPuxApp app(Env());
        QueueCheck(1267, 1);  // Slovak
        QueueClick(IDOK);
        ASSERT_TRUE(app.InitInstance({}));
        EXPECT_TRUE(DialogRan(IDD_INIT_JAZYK));
        EXPECT_EQ(GetProfileString("Language", "Lang0"), "s");
        EXPECT_EQ(app.GetLanguage(), 's');
        EXPECT_EQ(TranslateText("#1007"), "Zrušiť");
        EXPECT_EQ(GetLanguageLetter(), 's');
        EXPECT_EQ(app.ExitInstance(), 0);
    }
    // Without this the record of the first start's dialog would make DialogRan true for the second
    // start as well.
    ClearDialogRuns();
    CPuxApp app(Env());
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_FALSE(DialogRan(IDD_INIT_JAZYK));
    EXPECT_EQ(app.GetLanguage(), 's');
}

TEST_F(CAppTest, ClosingTheFirstRunDialogKeepsTheCheckedLanguage) {
    CPuxApp app(Env());
    ASSERT_TRUE(app.InitInstance({}));  // nobody answers: the dialog is closed
    EXPECT_TRUE(DialogRan(IDD_INIT_JAZYK));
    // No language was chosen, so the one checked when the dialog opens is stored, just as if it
    // had been confirmed.
    EXPECT_EQ(GetProfileString("Language", "Lang0"), "e");
    EXPECT_EQ(TranslateText("#1007"), "Cancel");
}

TEST_F(CAppTest, StoredLanguageAndItsCharset) {
    struct Case {
        const char* stored;
        int nLanguage;
        int nCharset;
    };
    // A stored letter that gives no language of its own falls back: Z starts as 'e' with charset
    // 0. The case of the letter is kept, as R stays 'R'.
    const Case cases[] = {{"s", 's', 238}, {"e", 'e', 0}, {"Z", 'e', 0}, {"R", 'R', 204}};
    for (const Case& c : cases) {
        // Every pass overwrites the letter of the pass before, since the profile lives as long as
        // the test.
        WriteProfileString("Language", "Lang0", c.stored);
        CPuxApp app(Env());
        ASSERT_TRUE(app.InitInstance({}));
        EXPECT_EQ(app.GetLanguage(), c.nLanguage) << c.stored;
        EXPECT_EQ(app.GetFontCharset(), c.nCharset) << c.stored;
        EXPECT_FALSE(DialogRan(IDD_INIT_JAZYK));
    }
}

TEST_F(CAppTest, HeadlessStartAndExitLeaveTheirTraces) {
    WriteProfileString("Language", "Lang0", "e");
    CPuxApp app(Env());
    ASSERT_TRUE(app.InitInstance({"/auto"}));
    // With no host installed there is no window to wait for, and Run() comes back with 0.
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.ExitInstance(), 0);
    const std::string log = ReadFileToString(TempFolder() + "tterror.log");
    EXPECT_NE(log.find("Start"), std::string::npos);
    EXPECT_NE(log.find("CmdLine: /auto"), std::string::npos);
    EXPECT_EQ(app.m_strRunId.size(), 16u);
    EXPECT_TRUE(app.m_bAutoMode);
    EXPECT_EQ(app.m_palDefault, app.m_palDefault2);
    EXPECT_EQ(app.m_palDefault[0], DefaultRecordColours[0]);
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(GetActionTrail().rfind("T0/", 0), 0u);
    // The profile held no count before, so the first start stores 1.
    EXPECT_EQ(GetProfileInt("versioncheck", "usage"), 1);
    EXPECT_EQ(GetProfileString("versioncheck", "lastversion"), "2025.4.1");
    EXPECT_FALSE(GetProfileString("versioncheck", "firstuse").empty());
    EXPECT_EQ(app.GetDialogFaceName(), "Arial");
    EXPECT_TRUE(GetShellOpened().empty());  // no window: no web page opens on its own
}

TEST_F(CAppTest, BatchGenerationOnlyWithoutSubstitutionExportAndTutorial) {
    WriteProfileString("Language", "Lang0", "e");
    struct Case {
        std::vector<std::string> args;
        bool bBatch;
    };
    // The switch works in either letter case, but -Z1, -Z2, -XML_OUT or /xtutor beside it turns
    // batch generation off. A new rule about which switches exclude each other belongs in this
    // table.
    const Case cases[] = {
        {{"/g"}, true},           {{"/G"}, true},           {{"/g", "-Z1"}, false}, {{"/g", "/xtutor"}, false},
        {{"/g", "-Z2"}, false},   {{"/g", "-XML_OUT"}, false}, {{}, false},
        {{"/home/gymnasium.pux"}, false},  // a path is no switch
    };
    for (const Case& c : cases) {
        CPuxApp app(Env());
        int nRuns = 0;
        // Stands in for the real generation, so that only the number of calls matters; the
        // documents passed are ignored.
        app.m_services.m_batchGeneration = [&nRuns](const std::vector<CPuxDoc*>&) {
            ++nRuns;
            return 0;
        };
        // The result is not checked, because only the flag and the run count matter here; the last
        // case names a file that need not exist.
        app.InitInstance(c.args);
        EXPECT_EQ(app.m_bBatchGenerate, c.bBatch) << ParseCommandLine(c.args).GetText();
        EXPECT_EQ(nRuns, c.bBatch ? 1 : 0);
    }
}

TEST_F(CAppTest, StartCountsThatOfferTheQuestionnaire) {
    WriteProfileString("Language", "Lang0", "e");
    // Gives the start a timetable to open, so that the feedback service below can receive a
    // document.
    WriteProfileString("Recent File List", "File1", DemoFile());
    // The count of 30 is a single point, not an offset that repeats: 200 and 400 give true, but
    // 230 gives false.
    const std::pair<int, bool> cases[] = {{0, false},  {29, false}, {30, true},  {199, false},
                                          {200, true}, {230, false}, {400, true}};
    for (const auto& [nUsage, bFeedback] : cases) {
        EXPECT_EQ(IsAnonymousFeedbackStart(nUsage), bFeedback) << nUsage;
        WriteProfileInt("versioncheck", "usage", nUsage);
        CPuxApp app(Env());
        int nCalls = 0;
        // A call with a null document adds 100 instead of 1, so the check below fails for a
        // missing document as well as for a second call.
        app.m_services.m_anonymousFeedback = [&nCalls](CPuxDoc* pDoc) { nCalls += pDoc ? 1 : 100; };
        ASSERT_TRUE(app.InitInstance({}));
        EXPECT_EQ(nCalls, bFeedback ? 1 : 0) << nUsage;
        // The decision uses the count stored before this start: with 30 the service is called, and
        // 31 is what the profile holds afterwards.
        EXPECT_EQ(GetProfileInt("versioncheck", "usage"), nUsage + 1);
    }
    // "/dde" and substitution mode neither count nor ask.
    for (const char* sw : {"/dde", "-Z1"}) {
        // A plain start at 30 would call the service, so the missing call and the unchanged count
        // are both due to the switch.
        WriteProfileInt("versioncheck", "usage", 30);
        CPuxApp app(Env());
        int nCalls = 0;
        app.m_services.m_anonymousFeedback = [&nCalls](CPuxDoc*) { ++nCalls; };
        ASSERT_TRUE(app.InitInstance({sw}));
        EXPECT_EQ(nCalls, 0) << sw;
        EXPECT_EQ(GetProfileInt("versioncheck", "usage"), 30) << sw;
    }
}

TEST_F(CAppTest, TheFileOfTheCommandLineOpens) {
    WriteProfileString("Language", "Lang0", "e");
    {
        // Each application gets its own block, so it is gone before the next one opens the same
        // file.
        CPuxApp app(Env());
        ASSERT_TRUE(app.InitInstance({DemoFile()}));
        ASSERT_EQ(app.GetOpenDocuments().size(), 1u);
        EXPECT_EQ(app.GetActiveFrameDocument(), app.GetOpenDocuments()[0]);
        EXPECT_EQ(app.GetRecentFiles().front(), DemoFile());
        EXPECT_EQ(GetProfileString("Recent File List", "File1"), DemoFile());
    }
    {
        CPuxApp app(Env());
        // With -W the same file opens as a document without a path and already marked as modified,
        // so it is not tied to the file it was read from.
        ASSERT_TRUE(app.InitInstance({"-W", DemoFile()}));
        ASSERT_EQ(app.GetOpenDocuments().size(), 1u);
        EXPECT_EQ(app.GetOpenDocuments()[0]->GetPathName(), "");
        EXPECT_TRUE(app.GetOpenDocuments()[0]->IsModified());
    }
    CPuxApp app(Env());
    // Keeps the failed opening from putting up a box; the reason is read from GetLastOpenError()
    // instead.
    SetQuietMode(true);
    // A file named on the command line that cannot be opened makes the whole start fail, not just
    // the opening.
    EXPECT_FALSE(app.InitInstance({m_root.Folder() + "missing.pux"}));
    EXPECT_NE(app.GetLastOpenError().find("missing.pux"), std::string::npos);
}

TEST_F(CAppTest, WindowTitleSplashAndCloseWithAHost) {
    WriteProfileString("Language", "Lang0", "e");
    auto host = std::make_shared<CRecordingMainWindowHost>();
    SetMainWindowHost(host);
    CPuxApp app(Env());
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_EQ(host->m_strTitle, "Tyv Loramesh 2025 ");
    EXPECT_TRUE(host->m_bVisible);
    EXPECT_TRUE(host->m_bMaximized);
    EXPECT_EQ(host->m_nSplashes, 1);
    // Shown and hidden splashes are counted apart, so equal counts of 1 prove that the splash was
    // taken down again.
    EXPECT_EQ(host->m_nSplashesHidden, 1);
    EXPECT_EQ(host->m_nSplashWidth, 500);
    EXPECT_EQ(host->m_nSplashHeight, 278);
    // The splash picture of the standard skin, which the installation carries.
    EXPECT_EQ(host->m_strSplashPicture, ProgramFolder() + "skins/standard/splash.png");
    EXPECT_TRUE(std::filesystem::is_regular_file(GetProgramDataFolder() / "skins" / "standard" / "splash.png"));

    // Unsaved personal translations: Cancel keeps the window open, Yes saves them.
    app.GetTranslationEngine().AcceptPersonalText(1007, "Stop");
    app.GetTranslationEngine().m_bPersonalTextsChanged = true;
    QueueAnswer(IDCANCEL);
    host->CloseMainWindow();
    EXPECT_TRUE(host->m_bVisible);
    QueueAnswer(IDYES);
    host->CloseMainWindow();
    EXPECT_FALSE(host->m_bVisible);
    // Compared byte for byte: the odd line ends after the text, a doubled carriage return and then
    // an empty line of the same kind, are part of the expected file.
    EXPECT_EQ(ReadFileToString(app.GetPersonalTranslationPath() + ".tyv"), "#1007\r\nEN [Stop]\r\r\n\r\r\n");
    EXPECT_EQ(app.ExitInstance(), 0);
    // CloseMainWindow() only hid the window; it is the exit that destroys it.
    EXPECT_FALSE(host->m_bWindow);

    // A tutorial start shows no splash window.
    CPuxApp tutorial(Env());
    ASSERT_TRUE(tutorial.InitInstance({"/xtutor"}));
    // The host is still the one used above, so the count of 1 comes from the first application and
    // the tutorial start added nothing.
    EXPECT_EQ(host->m_nSplashes, 1);
}

// Closing the main window (its close box, Alt+F4, File > Exit) asks about every timetable with
// unsaved changes, as File > Close does: Cancel keeps the window and the changes, No closes
// without saving, Yes saves first. Two timetables open (File > Open of a second): both are asked.
TEST_F(CAppTest, ClosingTheMainWindowAsksToSaveEveryChangedTimetable) {
    WriteProfileString("Language", "Lang0", "e");
    const std::filesystem::path first = m_root.Folder() + "first.pux";
    const std::filesystem::path second = m_root.Folder() + "second.pux";
    std::filesystem::copy_file(DemoFile(), first);
    std::filesystem::copy_file(DemoFile(), second);
    // Both files are copies of the demo, so this one string is the unsaved state of either.
    const std::string bytes = ReadFileToString(first.string());
    // Picks out the save questions from all recorded boxes. The low four bits of a message box
    // style hold the button set, so masking them ignores icon and default button flags.
    const auto saveQuestions = [] {
        std::vector<std::string> texts;
        for (const CMessageBoxRecord& r : GetAskedBoxes())
            if ((r.m_nStyle & 0xF) == MB_YESNOCANCEL) texts.push_back(r.m_strText);
        return texts;
    };
    struct SCase {
        const char* pszName;
        std::vector<int> answers;  ///< to the questions, in the order asked
        bool bClosed;
        bool bFirstSaved;
        bool bSecondSaved;
        std::size_t nAsked;
    };
    // The second case matters most: a No to the first timetable must not discard it yet, because
    // the Cancel at the second keeps the window and leaves both documents open and modified.
    const SCase cases[] = {
        {"cancel at the first", {IDCANCEL}, false, false, false, 1},
        {"no, then cancel", {IDNO, IDCANCEL}, false, false, false, 2},
        {"no to both", {IDNO, IDNO}, true, false, false, 2},
        {"yes to both", {IDYES, IDYES}, true, true, true, 2},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The last case writes both files, so each case first puts the demo's bytes back;
        // otherwise the comparisons with bytes would depend on the order of the cases.
        std::filesystem::copy_file(DemoFile(), first, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(DemoFile(), second, std::filesystem::copy_options::overwrite_existing);
        // A new host for each case, so that visibility left by one close cannot decide the next.
        auto host = std::make_shared<CRecordingMainWindowHost>();
        SetMainWindowHost(host);
        {
            CPuxApp app(Env());
            ASSERT_TRUE(app.InitInstance({first.string()}));
            ASSERT_NE(app.OpenDocumentFile(second.string()), nullptr);
            ASSERT_EQ(app.GetOpenDocuments().size(), 2u);
            for (CPuxDoc* pDoc : app.GetOpenDocuments()) {
                // Changes real data besides setting the flag, so that a saved file differs from
                // the original bytes and a save can be told from no save.
                pDoc->m_pRok->m_lstUcitelia.GetAt(0)->m_strShortName = "Qz";
                pDoc->SetModifiedFlag(true);
            }
            ClearAskedBoxes();
            for (const int nAnswer : c.answers) QueueAnswer(nAnswer);
            host->CloseMainWindow();
            EXPECT_EQ(host->m_bVisible, !c.bClosed);
            const std::vector<std::string> asked = saveQuestions();
            // Stops the test before asked[0] is read from an empty list.
            ASSERT_EQ(asked.size(), c.nAsked);
            // The questions come in the order of opening: first.pux from the command line, then
            // second.pux.
            EXPECT_NE(asked[0].find("first"), std::string::npos) << asked[0];
            if (c.nAsked > 1) {
                EXPECT_NE(asked[1].find("second"), std::string::npos) << asked[1];
            }
            EXPECT_EQ(ReadFileToString(first.string()) != bytes, c.bFirstSaved);
            EXPECT_EQ(ReadFileToString(second.string()) != bytes, c.bSecondSaved);
            // bFirstSaved can stand for both documents because every case saves both or neither; a
            // case that saves only one would need a flag for each.
            for (CPuxDoc* pDoc : app.GetOpenDocuments()) EXPECT_EQ(pDoc->IsModified(), !c.bFirstSaved);
            // Drops any answer that was not used, so that the exit below cannot take it.
            ClearQueuedAnswers();
            SetQuietMode(true);  // the end of the test answers nothing more
            app.ExitInstance();
            SetQuietMode(false);
        }
        SetMainWindowHost(nullptr);
    }
}

// Opening a timetable the window has open already (File > Open, a recent file, a desktop start
// handing the file over) shows the open one with its unsaved changes instead of reading a second
// copy, whose later save would write the older contents over the newer; by another name of the
// same file (a link) too. Another file still opens beside it.
TEST_F(CAppTest, OpeningAnOpenTimetableAgainShowsTheOpenOne) {
    WriteProfileString("Language", "Lang0", "e");
    auto host = std::make_shared<CRecordingMainWindowHost>();
    SetMainWindowHost(host);
    const std::filesystem::path school = m_root.Folder() + "school.pux";
    const std::filesystem::path link = m_root.Folder() + "link.pux";
    const std::filesystem::path other = m_root.Folder() + "other.pux";
    std::filesystem::copy_file(DemoFile(), school);
    std::filesystem::copy_file(DemoFile(), other);
    // The link has another path text but leads to the same file, so a comparison of names alone
    // would miss it.
    std::filesystem::create_symlink(school, link);
    {
        CPuxApp app(Env());
        ASSERT_TRUE(app.InitInstance({school.string()}));
        CPuxDoc* pDoc = app.GetActiveFrameDocument();
        ASSERT_NE(pDoc, nullptr);
        pDoc->m_pRok->m_lstUcitelia.GetAt(0)->m_strShortName = "Qz";
        pDoc->SetModifiedFlag(true);
        // Opening another file makes it the active one, so the loop below must also bring pDoc
        // back to the front, not merely find it.
        CPuxDoc* pOther = app.OpenDocumentFile(other.string());
        ASSERT_NE(pOther, nullptr);
        EXPECT_NE(pOther, pDoc);
        EXPECT_EQ(app.GetActiveFrameDocument(), pOther);
        for (const std::filesystem::path& again : {school, link}) {
            SCOPED_TRACE(again.string());
            ClearAskedBoxes();
            EXPECT_EQ(app.OpenDocumentFile(again.string()), pDoc);
            EXPECT_EQ(app.GetActiveFrameDocument(), pDoc);
            EXPECT_EQ(app.GetOpenDocuments().size(), 2u);
            EXPECT_TRUE(pDoc->IsModified());
            // A fresh read from disk would bring back the demo's short name; "Qz" exists only in
            // the unsaved document.
            EXPECT_EQ(pDoc->m_pRok->m_lstUcitelia.GetAt(0)->m_strShortName, "Qz");
            EXPECT_TRUE(GetAskedBoxes().empty());
            // Makes the other timetable active again, so the second pass starts from the same
            // state as the first. It is open already, so the count of two must hold for it too.
            app.OpenDocumentFile(other.string());
        }
        // pDoc still has unsaved changes, and nobody answers a question at this exit.
        SetQuietMode(true);
        app.ExitInstance();
        SetQuietMode(false);
    }
    SetMainWindowHost(nullptr);
}

TEST_F(CAppTest, AMainWindowThatCannotBeMadeEndsTheStart) {
    WriteProfileString("Language", "Lang0", "e");
    auto host = std::make_shared<CRecordingMainWindowHost>();
    // Must be set before InitInstance, which is where the window is created.
    host->m_bCanCreate = false;
    SetMainWindowHost(host);
    CPuxApp app(Env());
    EXPECT_FALSE(app.InitInstance({}));
}

TEST_F(CAppTest, TheTitleNeedsItsPrefix) {
    WriteProfileString("Language", "Lang0", "e");
    // Replaces the copied language file by a single text before start-up reads it, so the title
    // text is known and lacks the usual prefix.
    app_test::WriteBytes(ProgramFolder() + "lang/lang.tyv", "#1079\nEN [Other name]\n");
    auto host = std::make_shared<CRecordingMainWindowHost>();
    SetMainWindowHost(host);
    CPuxApp app(Env());
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_EQ(host->m_strTitle, "Other name");  // the creation caption stays
}

TEST_F(CAppTest, SwitchingTheLanguage) {
    WriteProfileString("Language", "Lang0", "e");
    CPuxApp app(Env());
    // The renaming service takes a document by reference, so one has to be open for the switch to
    // call it.
    ASSERT_TRUE(app.InitInstance({DemoFile()}));
    std::vector<std::string> oldTexts;
    app.m_services.m_renameDefaultObjects = [&oldTexts](CPuxDoc&, const std::vector<std::string>& texts) {
        oldTexts = texts;
    };
    // Any value other than -1 would do: it shows that a real change of language resets the forced
    // direction to -1.
    app.m_design.m_nForceRtl = 0;
    app.SetLanguage('s');
    EXPECT_EQ(TranslateText("#1007"), "Zrušiť");
    EXPECT_EQ(app.m_design.m_nForceRtl, -1);
    // The service gets the texts of the language just left, in English, although TranslateText
    // already answers in Slovak. They have to be collected before the new language is loaded.
    EXPECT_EQ(oldTexts, (std::vector<std::string>{"Boys", "Girls", "1. Group", "2. Group", "Entire class", "Difficult",
                                                  "Normal", "Easy", "Teachers", "Rooms"}));
    EXPECT_EQ(GetHelpLanguageCode(), "sk");

    app.m_design.m_nForceRtl = 0;
    app.SetLanguage('s');  // the same letter: the forced setting stays
    EXPECT_EQ(app.m_design.m_nForceRtl, 0);
    EXPECT_FALSE(app.IsRightToLeft());

    app.m_design.m_nForceRtl = 0;
    // The layout turns right to left although the forced setting was 0 just before the switch.
    app.SetLanguage('o');
    EXPECT_TRUE(app.IsRightToLeft());
    EXPECT_TRUE(IsRightToLeftLayout());
    EXPECT_EQ(app.GetFallbackLanguage(), 'e');
}

TEST_F(CAppTest, PersonalTranslationsLoadAtStart) {
    WriteProfileString("Language", "Lang0", "s");
    // The first entry repeats the shipped Slovak text of #1007 and the second differs from it, so
    // only one of the two is a personal translation.
    app_test::WriteBytes(UserFolder() + "lang_personal_SK.tyv", "#1007\nSK [Zrušiť]\n#1011\nSK [Môj predmet]\n");
    CPuxApp app(Env());
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_EQ(TranslateText("#1011"), "Môj predmet");
    ASSERT_EQ(GetAskedBoxes().size(), 1u);
    // The count is 1, not 2, because the entry equal to the shipped text is not accepted.
    EXPECT_EQ(GetAskedBoxes()[0].m_strText.rfind("1 string(s) were accepted", 0), 0u);
    // The file is also written back at start, without the dropped entry and with the line ends of
    // a saved file.
    EXPECT_EQ(ReadFileToString(UserFolder() + "lang_personal_SK.tyv"), "#1011\r\nSK [Môj predmet]\r\r\n\r\r\n");
}

TEST_F(CAppTest, AMissingLanguageFileIsReportedInEnglish) {
    WriteProfileString("Language", "Lang0", "e");
    // The message about the missing file cannot come from that file, which is why its text has to
    // be built in. The start itself still succeeds.
    std::filesystem::remove(ProgramFolder() + "lang/lang.tyv");
    CPuxApp app(Env());
    ASSERT_TRUE(app.InitInstance({}));
    const auto boxes = GetAskedBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes[0].m_strText.find("lang.tyv"), std::string::npos);
    EXPECT_EQ(boxes[0].m_nStyle & MB_ICONMASK, MB_ICONERROR);
}

TEST_F(CAppTest, PeriodicVersionCheckEveryFiveDaysWithConsent) {
    WriteProfileString("Language", "Lang0", "e");
    // The user has switched web contact on and named the website.
    WriteProfileString("versioncheck", "Enabled", "1");
    WriteProfileString("Web", "Site", "https://site.test");
    // The timetable opened from this entry is the document that the check receives later.
    WriteProfileString("Recent File List", "File1", DemoFile());
    auto host = std::make_shared<CRecordingMainWindowHost>();
    SetMainWindowHost(host);
    CPuxApp app(Env());
    ASSERT_TRUE(app.InitInstance({"/dde"}));  // no check during start-up
    int nChecks = 0;
    bool bHadDocument = false;
    // Records both the number of checks and whether a document came with the last one; returning
    // true reports that the check had a result.
    app.m_services.m_versionCheck = [&](CPuxDoc* pDoc) {
        ++nChecks;
        bHadDocument = pDoc != nullptr;
        return true;
    };
    const std::int64_t now = CTime::GetCurrentTime().GetTime();
    ClearAskedBoxes();

    app.PeriodicVersionCheck();  // first time: the time is stored, nothing is asked
    EXPECT_FALSE(GetProfileString("versioncheck", "last").empty());
    EXPECT_TRUE(GetAskedBoxes().empty());

    // Six days of 86400 seconds lie past the five-day limit, so the check is due and the queued
    // Yes lets it run.
    WriteProfileString("versioncheck", "last", std::to_string(now - 6 * 86400));
    QueueAnswer(IDYES);
    app.PeriodicVersionCheck();
    ASSERT_EQ(GetAskedBoxes().size(), 1u);
    EXPECT_EQ(GetAskedBoxes()[0].m_strText, TranslateText("#3010"));
    EXPECT_EQ(nChecks, 1);
    EXPECT_TRUE(bHadDocument);

    WriteProfileString("versioncheck", "last", std::to_string(now + 86400));  // clock set back
    // A time in the future makes the elapsed time negative, which must not count as due. No answer
    // is queued, since no question is expected.
    app.PeriodicVersionCheck();
    EXPECT_EQ(nChecks, 1);

    WriteProfileString("versioncheck", "last", std::to_string(now - 6 * 86400));
    // The question is asked again but refused, so the box count goes to 2 while nChecks stays at
    // 1.
    QueueAnswer(IDNO);
    app.PeriodicVersionCheck();
    EXPECT_EQ(nChecks, 1);

    WriteProfileString("versioncheck", "last", std::to_string(now - 6 * 86400));
    WriteProfileString("versioncheck", "Enabled", "0");
    app.PeriodicVersionCheck();
    // The two boxes are from the Yes and the No above: with Enabled at 0 a due check does not even
    // ask.
    EXPECT_EQ(GetAskedBoxes().size(), 2u);
    EXPECT_EQ(nChecks, 1);

    // The explicit command falls back to the website when the check has no result.
    app.m_services.m_versionCheck = [](CPuxDoc*) { return false; };
    app.OnCheckForUpdates();
    // Guards back(), which must not be called on an empty list.
    ASSERT_FALSE(GetShellOpened().empty());
    EXPECT_EQ(GetShellOpened().back(), "https://site.test");
}

TEST_F(CAppTest, CodePageCheckForLanguagesThatNeedOne) {
    WriteProfileString("Language", "Lang0", "s");
    WriteProfileString("Web", "Site", "https://site.test");
    CPuxApp app(Env());
    ASSERT_TRUE(app.InitInstance({}));
    ClearAskedBoxes();
    // True means that a mismatch was reported. For Slovak, 041B gives false and no box, while 0409
    // gives true and the one box counted below.
    EXPECT_FALSE(app.CheckSystemCodePage("041B"));
    EXPECT_TRUE(app.CheckSystemCodePage("0409"));
    ASSERT_EQ(GetAskedBoxes().size(), 1u);
    EXPECT_NE(GetAskedBoxes()[0].m_strText.find("/wrongcodepage_direct.php?lang=115&cp=1252"), std::string::npos);
    // The placeholder must have been replaced by the address before the text is shown.
    EXPECT_EQ(GetAskedBoxes()[0].m_strText.find("%HELP%"), std::string::npos);
    app.SetLanguage('e');
    // The same 0409 is accepted once the language is English, so the result depends on the pair of
    // language and code page.
    EXPECT_FALSE(app.CheckSystemCodePage("0409"));
}

TEST_F(CAppTest, RecentFilesAndTheActionTrail) {
    WriteProfileString("Language", "Lang0", "e");
    WriteProfileString("Recent File List", "File1", DemoFile());
    CPuxApp app(Env());
    ASSERT_TRUE(app.InitInstance({}));
    // This command number opens the entry stored as File1.
    EXPECT_TRUE(app.OpenRecentFile(57616));
    ASSERT_EQ(app.GetOpenDocuments().size(), 1u);
    EXPECT_NE(GetActionTrail().find("o:" + DemoFile() + "/"), std::string::npos);

    // Eleven chunks of 999 characters make 10989, enough to pass the 10000 mark whatever the trail
    // held before.
    std::string chunk(999, 'x');
    for (int i = 0; i < 11; ++i) app.AppendActionTrail(chunk);
    // The trail may exceed 10000 by about one chunk, hence the extra 1000; the next append must
    // bring it back below 10000.
    EXPECT_LE(GetActionTrail().size(), 10000u + 1000u);
    app.AppendActionTrail("last");
    EXPECT_TRUE(GetActionTrail().size() < 10000u);

    CPuxApp subst(Env());
    ASSERT_TRUE(subst.InitInstance({"-Z1"}));
    // The profile still holds the File1 entry that worked above, so it is the substitution mode
    // that refuses it.
    EXPECT_FALSE(subst.OpenRecentFile(57616));
    EXPECT_TRUE(subst.GetOpenDocuments().empty());
}

}  // namespace

namespace {

struct PathFileRefusalTest : app_test::CAppTest {};

TEST_F(PathFileRefusalTest, TheErrorLogKeepsEveryRefusedLine) {
    ASSERT_TRUE(
        WriteStringToFile(ProgramFolder() + "path.tyv", "Backup: /etc/\nSubst: relative/supl\nDesigns: /root/x\n"));
    CPuxApp app(Env());
    // The folder for the log exists by now, because Env() made it while the application was
    // constructed.
    SetErrorLogPath(TempFolder() + "tterror.log");
    app.SetupDataFolders();
    app.SetupDataFolders();  // a second start: still every line, once each
    const std::string strLog = ReadFileToString(GetErrorLogPath());
    for (const char* pszLine : {"Backup: /etc/", "Subst: relative/supl", "Designs: /root/x"})
        EXPECT_NE(strLog.find(pszLine), std::string::npos) << pszLine << "\n" << strLog;
    // The first and the last match are at the same place, so the line occurs once even after two
    // set-ups.
    EXPECT_EQ(strLog.find("Backup: /etc/"), strLog.rfind("Backup: /etc/")) << strLog;
}

}  // namespace

namespace {

struct ErrorLogHoldTest : app_test::CAppTest {};

TEST_F(ErrorLogHoldTest, HeldEntriesGiveTheLinesOfOneRewriteEach) {
    // The same entries written one by one and held then released leave the same log.
    const std::string strOld = "Start [2026-01-01 08:00:00]\nCmdLine: old [2026-01-01 08:00:00]\nBackup: /etc/\n";
    // With bHold set, the hold starts before the first entry and is still on at return, so the
    // caller has to release it.
    const auto write = [](bool bHold) {
        if (bHold) HoldErrorLogEntries(true);
        WriteErrorLogEntry("Start", "", false);
        WriteErrorLogEntry("Backup:", "/tmp/x", false);
        WriteErrorLogEntry("CmdLine:", "in.pux /g", false);
        WriteErrorLogEntry("", "plain", false);
    };
    Env();  // makes the temporary folder
    SetErrorLogPath(TempFolder() + "one.log");
    ASSERT_TRUE(WriteStringToFile(TempFolder() + "one.log", strOld));
    write(false);
    // The path moves only after one.log is complete. It stays on held.log until the release, so
    // the held entries go there.
    SetErrorLogPath(TempFolder() + "held.log");
    ASSERT_TRUE(WriteStringToFile(TempFolder() + "held.log", strOld));
    write(true);
    EXPECT_EQ(ReadFileToString(TempFolder() + "held.log"), strOld) << "nothing written while held";
    HoldErrorLogEntries(false);
    const std::string strOne = ReadFileToString(TempFolder() + "one.log");
    // Each label replaces its old line: the dated Start and CmdLine lines go, and /etc/ gives way
    // to /tmp/x. The new lines stand in the order written, so Backup now precedes CmdLine. An
    // empty label still leaves the separating space before "plain".
    EXPECT_EQ(strOne, "Start\nBackup: /tmp/x\nCmdLine: in.pux /g\n plain\n");
    EXPECT_EQ(ReadFileToString(TempFolder() + "held.log"), strOne);
}

}  // namespace
