/*
 * Checks how language-file lines become interface texts and how text ids, inline segments and
 * plain texts are turned into what the user sees. File bytes are first cut into lines, the
 * engine's language is set, and the lines then fill its tables, which the lookups read. One engine
 * can be loaded again for another language, and several tests rely on that. CLangRes takes a
 * different route, reading its own file from a path into a table of its own. The last test
 * installs an engine behind the free functions and removes it again at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "app/CLangRes.h"
#include "app/CTranslationEngine.h"
#include "app/LanguageTable.h"
#include "app/TyvTextFile.h"
#include "AppTestUtil.h"

namespace {

std::vector<std::string> Lines(const std::string& text) { return SplitTyvLines(text); }

/// An engine for the language with the given lines loaded.
void Load(CTranslationEngine& engine, int nLanguage, const std::string& file) {
    // The language comes first because it decides which lines of the file count: the same lines
    // give "Otvorit" as the own text for 's' and no own text for 'h'.
    engine.SetLanguageLetters(nLanguage);
    engine.LoadLangLines(Lines(file));
}

// The limit counts the line feed but not the CR dropped before it. kLessOne plus "\r\n" is one
// byte over the limit as read, yet still gives one line, while kMax plus "\n" leaves its line feed
// to stand as a line by itself.
TEST(TyvTextFileTest, LinesAreCutAtTheirLineFeedOrAtTheLongestLine) {
    const std::string kMax(kTyvMaxLineLength, 'x');
    const std::string kLessOne(kTyvMaxLineLength - 1, 'x');
    const struct {
        const char* m_pszWhat;
        std::string m_bytes;
        std::vector<std::string> m_lines;
    } cases[] = {
        {"nothing", "", {}},
        {"lines with their line feeds, the last without", "a\nbc\nd", {"a\n", "bc\n", "d"}},
        {"CR LF gives one line feed; a lone CR stays", "a\r\nb\rc\r\n\r", {"a\n", "b\rc\n", "\r"}},
        {"empty lines", "\n\r\n\n", {"\n", "\n", "\n"}},
        {"a line of the longest length with its line feed", kLessOne + "\n" + "y", {kLessOne + "\n", "y"}},
        {"a longer line goes on as a further line", kMax + "yz\n", {kMax, "yz\n"}},
        {"its line feed just past the longest length", kMax + "\n", {kMax, "\n"}},
        {"a CR LF at the longest length ends the line", kLessOne + "\r\nq", {kLessOne + "\n", "q"}},
        {"a CR at the longest length without a line feed", kLessOne + "\rq", {kLessOne + "\r", "q"}},
        {"a CR LF right inside the longest length", kLessOne.substr(1) + "\r\n", {kLessOne.substr(1) + "\n"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitTyvLines(c.m_bytes), c.m_lines) << c.m_pszWhat;
}

TEST(TyvTextFileTest, TheThreeEscapesAreResolvedAndAnyOtherBackslashStays) {
    // The doubled backslashes are C++ spelling, so "a\\nb" is a backslash and an n in the file. A
    // backslash does not escape another one: in "\\\\n" the first stays as it is and the second
    // still joins the n into a line feed.
    const std::pair<const char*, const char*> cases[] = {
        {"plain", "plain"}, {"a\\nb", "a\nb"}, {"\\t\\r", "\t\r"}, {"a\\x\\", "a\\x\\"}, {"\\\\n", "\\\n"}, {"", ""},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(ResolveTyvEscapes(line), expected) << line;
}

TEST(TranslationEngineTest, TextIdsOutOfRangeShowMarksAndShortTextsStayPlain) {
    CTranslationEngine engine;
    Load(engine, 'e', "#1000\nEN [first]\n#6999\nEN [last]\n");
    // Valid ids run from 1000 to 6999. Length decides before the number does: "#12" has three
    // characters and stays plain, whereas "#999" has four, is taken for an id and shows the marks.
    // Whatever follows the digits is ignored, as in "#1000 and more".
    const std::pair<const char*, const char*> cases[] = {
        {"#999", "???"},   {"#7000", "???"}, {"#abcd", "???"}, {"#12", "#12"},
        {"#1000", "first"}, {"#6999", "last"}, {"#1000 and more", "first"}, {"", ""},
        {"#1001", ""},      // a valid id without text shows nothing
        {"Plain", "Plain"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(engine.TranslateText(text), expected) << text;
}

TEST(TranslationEngineTest, InlineSegmentsFollowTheLanguageAndItsFallback) {
    CTranslationEngine engine;
    struct Case {
        const char* text;
        int nLanguage;
        const char* expected;
    };
    // Text before the first marker is the Slovak one, and each marker opens the segment of its
    // letter. A segment that is present but empty counts as found, so "[e][h]C" gives 's' an empty
    // text rather than a fallback.
    const Case cases[] = {
        {"A[e]B[h]C", 's', "A"},        {"A[e]B[h]C", 'e', "B"},      {"A[e]B[h]C", 'h', "C"},
        {"[e][h]C", 's', ""},           {"[e][h]C", 'h', "C"},        {"Trieda[e]Class", 'e', "Class"},
        {"Trieda[e]Class", 's', "Trieda"}, {"Trieda[e]Class", 'h', "Class"},  // fallback 'e'
        {"Trieda", 'h', "Trieda"},      // no segment: the whole text
        {"A[h]B", 'a', "A[h]B"},        // neither the language nor 'e': whole, markers included
    };
    for (const Case& c : cases) {
        // Inline texts carry their own translations, so changing the letters is enough here and no
        // lines are loaded.
        engine.SetLanguageLetters(c.nLanguage);
        EXPECT_EQ(engine.TranslateText(c.text), c.expected) << c.text << " for " << char(c.nLanguage);
    }
}

TEST(TranslationEngineTest, AmericanTermsOnlyInUsEnglishAndOnlyWholeWords) {
    CTranslationEngine engine;
    engine.SetLanguageLetters(kLanguageUsEnglish);
    // A slash or a bracket ends a word, so "lessons/lesson(s)" changes twice and the "(s)" stays.
    // Since "room" inside "classroom" is not a whole word, text that is already American is not
    // changed a second time. The capital letter is carried over.
    const std::pair<const char*, const char*> cases[] = {
        {"Rooms and a room", "Classrooms and a classroom"},
        {"classroom", "classroom"},
        {"room of the classroom", "classroom of the classroom"},
        {"Subjects: subject, lessons/lesson(s)", "Courses: course, sections/section(s)"},
        {"bedroom", "bedroom"},
    };
    for (const auto& [text, expected] : cases) {
        // The replacement works in place, so each case needs a string of its own.
        std::string s = text;
        engine.ReplaceTerminology(s);
        EXPECT_EQ(s, expected) << text;
    }
    // Texts from the table get the same replacement on their way out. US English reads the EN
    // lines and has 'e' as its fallback.
    Load(engine, kLanguageUsEnglish, "#1100\nEN [Rooms and a room]\n");
    EXPECT_EQ(engine.TranslateText("#1100"), "Classrooms and a classroom");
    EXPECT_EQ(engine.GetFallbackLanguage(), 'e');

    engine.SetLanguageLetters('e');
    std::string s = "Rooms and a room";
    engine.ReplaceTerminology(s);
    EXPECT_EQ(s, "Rooms and a room");
}

TEST(TranslationEngineTest, LanguageFileFillsTheTablesForTheLanguage) {
    const std::string file = "/ comment\n#1005\r\nEN [Open]\r\nSK [Otvorit]\r\n";
    CTranslationEngine engine;
    Load(engine, 's', file);
    EXPECT_EQ(engine.GetText(1005), "Otvorit");
    EXPECT_EQ(engine.GetTextEnglish(1005), "Open");
    EXPECT_EQ(engine.GetTextOwn(1005), "Otvorit");

    // Loading again must leave nothing of the former language: the file has no Hungarian line, so
    // the own text is empty and "Otvorit" is gone.
    Load(engine, 'h', file);
    EXPECT_EQ(engine.GetFallbackLanguage(), 'e');
    EXPECT_EQ(engine.GetText(1005), "Open");
    EXPECT_EQ(engine.GetTextOwn(1005), "");
}

TEST(TranslationEngineTest, LanguageFileLineRules) {
    struct Case {
        const char* name;
        int nLanguage;
        const char* file;
        const char* text;  // expected text of id 1005
        const char* own;
    };
    const Case cases[] = {
        {"empty own line keeps the fallback", 's', "#1005\nEN [Open]\nSK []\n", "Open", ""},
        {"a blank own line replaces it", 's', "#1005\nEN [Open]\nSK [ ]\n", " ", " "},
        {"cut at the last bracket", 'e', "#1005\nEN [a]b]\n", "a]b", "a]b"},
        {"no bracket: to the line end", 'e', "#1005\nEN [abc\n", "abc\n", "abc\n"},
        {"second own line wins", 's', "#1005\nSK [one]\nSK [two]\n", "two", "two"},
        {"first English line wins", 'h', "#1005\nEN [one]\nEN [two]\n", "one", ""},
        {"Czech falls back to Slovak", 'c', "#1005\nEN [Open]\nSK [Otvorit]\n", "Otvorit", ""},
        {"Brazilian stands in for Portuguese", 'P', "#1005\nEN [Open]\nBR [Abrir]\n", "Abrir", ""},
        {"Arabic stands in for Omani", kLanguageOman, "#1005\nEN [Open]\nAR [Iftah]\n", "Iftah", ""},
        {"escapes", 'e', "#1005\nEN [a\\nb\\tc\\rd\\xe]\n", "a\nb\tc\rd\\xe", "a\nb\tc\rd\\xe"},
        {"lines under an invalid id are skipped", 'e', "#999\nEN [x]\n#1005\nEN [y]\n", "y", "y"},
        {"other languages are skipped", 'e', "#1005\nDE [Offnen]\n", "", ""},
    };
    for (const Case& c : cases) {
        // A new engine for each case keeps the texts of id 1005 from one case out of the next.
        CTranslationEngine engine;
        Load(engine, c.nLanguage, c.file);
        EXPECT_EQ(engine.GetText(1005), c.text) << c.name;
        EXPECT_EQ(engine.GetTextOwn(1005), c.own) << c.name;
    }
    CTranslationEngine engine;
    // The fallback depends on the language alone, so it is right even when there are no lines to
    // load.
    Load(engine, 'c', "");
    EXPECT_EQ(engine.GetFallbackLanguage(), 's');
    Load(engine, 'a', "");
    EXPECT_EQ(engine.GetFallbackLanguage(), 'e');
}

TEST(TranslationEngineTest, AliasShowsAnEarlierTextAndIsNeverNoted) {
    CTranslationEngine engine;
    // An alias takes its target's text at the moment its line is read. Id 1005 is already filled
    // when 1006 refers to it, but 1008 is still empty when 1007 does, and filling it later does
    // not reach back.
    Load(engine, 'e', "#1005\nEN [Open]\n#1006\n -> #1005\n#1007\n -> #1008\n#1008\nEN [late]\n");
    EXPECT_EQ(engine.GetText(1006), "Open");
    EXPECT_EQ(engine.GetTextEnglish(1006), "Open");
    // The own table holds the arrow as a mark instead of the text, which tells an alias from an
    // ordinary entry.
    EXPECT_EQ(engine.GetTextOwn(1006), "->");
    EXPECT_EQ(engine.GetText(1007), "");  // the target stands later in the file
    EXPECT_EQ(engine.TranslateText("#1006"), "Open");
    EXPECT_EQ(engine.GetRecentTextIds(), std::vector<int>{});
    EXPECT_EQ(engine.TranslateText("#1005"), "Open");
    EXPECT_EQ(engine.GetRecentTextIds(), std::vector<int>{1005});
}

TEST(TranslationEngineTest, EnglishTextsAndPersonalTexts) {
    CTranslationEngine engine;
    Load(engine, 's', "#1005\nEN [room]\nSK [miestnost]\n#1006\nSK [len po slovensky]\n");
    engine.SetEnglishTexts(true);
    EXPECT_EQ(engine.TranslateText("#1005"), "room");
    EXPECT_EQ(engine.TranslateText("#1006"), "");  // no stand-in from the own language
    // A personal text comes before the table in both modes, so it shows even where the English
    // table has nothing for the id.
    ASSERT_TRUE(engine.AcceptPersonalText(1006, "moje"));
    EXPECT_EQ(engine.TranslateText("#1006"), "moje");
    engine.SetEnglishTexts(false);
    EXPECT_EQ(engine.TranslateText("#1006"), "moje");

    // US English: the personal text is replaced only when English texts are shown.
    Load(engine, kLanguageUsEnglish, "#1005\nEN [room]\n");
    ASSERT_TRUE(engine.AcceptPersonalText(1005, "my room"));
    EXPECT_EQ(engine.TranslateText("#1005"), "my room");
    engine.SetEnglishTexts(true);
    EXPECT_EQ(engine.TranslateText("#1005"), "my classroom");
}

TEST(TranslationEngineTest, ReverseLookupAndTranslateIfTextId) {
    CTranslationEngine engine;
    Load(engine, 'e', "#1200\nEN [Teacher:]\n#1300\nEN [Teacher]\n#6100\nEN [Late]\n#1050\nEN [Name]\n");
    // The lookup disregards the closing colon, so "Teacher" already matches "Teacher:" at 1200,
    // and the exact match at 1300 is not reached.
    EXPECT_EQ(engine.FindTextId("Teacher"), 1200);
    EXPECT_EQ(engine.TextToTextId("Teacher"), "#1200");
    EXPECT_EQ(engine.FindTextId("Late"), -1);  // ids from 6000 are never found
    EXPECT_EQ(engine.TextToTextId("Nobody"), "Nobody");
    EXPECT_EQ(engine.FindTextId(""), -1);

    // Unlike TranslateText, this leaves ids from 6000 as they are: "#6100" comes back unchanged
    // although it has the text "Late". An id below 1000 still gives the marks, and short or plain
    // texts pass through.
    const std::pair<const char*, const char*> cases[] = {
        {"#1050", "Name"}, {"#500", "???"}, {"#12", "#12"}, {"#6100", "#6100"}, {"ab", "ab"}, {"My field", "My field"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(engine.TranslateIfTextId(text), expected) << text;
}

TEST(TranslationEngineTest, RecentTextsKeepTheNewest301OnTheInterfaceThreadOnly) {
    CTranslationEngine engine;
    std::string file;
    for (int id = 1000; id < 1400; ++id) file += "#" + std::to_string(id) + "\nEN [t" + std::to_string(id) + "]\n";
    Load(engine, 'e', file);
    // The join ends the worker before the list is read, so the empty list shows that its call was
    // not noted, not that it came too late.
    std::thread([&engine] { engine.TranslateText("#1000"); }).join();
    EXPECT_TRUE(engine.GetRecentTextIds().empty());

    // Of the 400 ids asked for, the newest 301 remain, 1399 down to 1099, newest first. Asking for
    // 1399 again adds no second entry, and 1079, noted earlier and since pushed out, does not come
    // back.
    for (int id = 1000; id < 1400; ++id) engine.TranslateText("#" + std::to_string(id));
    engine.TranslateText("#1399");
    engine.TranslateText("#1079");
    const std::vector<int> ids = engine.GetRecentTextIds();
    ASSERT_EQ(ids.size(), 301u);
    EXPECT_EQ(ids.front(), 1399);
    EXPECT_EQ(ids.back(), 1099);
}

TEST(LangResTest, OwnTableWithEnglishFallback) {
    app_test::CScopedFolder folder;
    const auto path = folder / "lang_q.tyv";
    struct Case {
        const char* file;
        const char* text;
        const char* expected;
    };
    // The rules match the engine's: the first EN line and the last own line win, an alias shows an
    // earlier text, and ids below 1000 give the marks. The last two cases need nothing from the
    // file.
    const Case cases[] = {
        {"#1003\nEN [Yes]\nHU [Igen]\n", "#1003", "Igen"},
        {"#1003\nEN [Yes]\n", "#1003", "Yes"},
        {"#1003\nEN [Yes]\nEN [Ja]\n", "#1003", "Yes"},
        {"#1003\nHU [Igen]\nHU [Persze]\n", "#1003", "Persze"},
        {"#1003\nEN [Yes]\n#1004\n -> #1003\n", "#1004", "Yes"},
        {"", "#0999", "???"},
        {"", "Yes[h]Igen", "Igen"},
    };
    for (const Case& c : cases) {
        app_test::WriteBytes(path, c.file);
        CLangRes res;
        // Language and path are plain members and have to be set before Load, which works from
        // them.
        res.m_nLanguage = 'h';
        res.m_strPath = path.string();
        res.Load();
        EXPECT_EQ(res.TranslateText(c.text), c.expected) << c.file;
    }
    // A file that is not there leaves the table empty, so a valid id shows nothing instead of the
    // marks.
    CLangRes missing;
    missing.m_strPath = (folder / "none.tyv").string();
    missing.Load();
    EXPECT_EQ(missing.TranslateText("#1003"), "");
}

}  // namespace

namespace {

TEST(TranslationHookTest, TheInstalledEngineAnswersThePlatformCalls) {
    auto engine = std::make_shared<CTranslationEngine>();
    engine->SetLanguageLetters('e');
    engine->LoadLangLines(SplitTyvLines("#1200\nEN [Teacher:]\n#1050\nEN [Name %s]\n"));
    // From here the free functions answer from this engine, so its language and lines are set up
    // beforehand.
    SetTranslationEngine(engine);
    EXPECT_EQ(TranslateText("#7000"), "???");
    EXPECT_EQ(FindTextId("Teacher"), 1200);
    EXPECT_EQ(TextToTextId("Teacher"), "#1200");
    EXPECT_EQ(TextToTextId("Pupil"), "Pupil");
    EXPECT_EQ(TranslateIfTextId("#1200"), "Teacher:");
    EXPECT_EQ(TranslateIfTextId("#6100"), "#6100");
    EXPECT_EQ(TranslateIfTextId("#500"), "???");
    EXPECT_EQ(TranslateIfTextId("#12"), "#12");
    // The inserted argument is not scanned for placeholders again, so its own "%s" reaches the
    // result unchanged.
    EXPECT_EQ(FormatTranslated("#1050", "Ann %s"), "Name Ann %s");
    EXPECT_EQ(TranslateId(62559), "");  // the resource's text id has no text in this table
    // The installed engine is shared by the whole program, so it is taken out again to keep it
    // from later tests. Without one, a lookup reports -1, as for a text that is not found.
    SetTranslationEngine(nullptr);
    EXPECT_EQ(FindTextId("Teacher"), -1);
}

}  // namespace
