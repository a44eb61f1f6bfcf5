/*
 * Checks how a text is chosen for the user's language. A "#number" text is looked up in the
 * registered translations, a text with "[letter]" markers yields the segment of the current or the
 * fallback language, and a resource number leads first to its text id. An installed engine answers
 * in place of these lookups. Engine, letters and translations are shared by the whole process, so
 * the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Translate.h"

namespace {

class TranslateTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // Runs before and after each test, so none depends on what another left behind. Both letters
    // become 'e', which the inline cases rely on as fallback.
    static void Reset() {
        SetTranslationEngine(nullptr);
        SetLanguageLetter('e');
        SetFallbackLanguageLetter('e');
        ClearTranslations();
    }
};

TEST_F(TranslateTest, TextIdsUseTheTableAndUnknownIdsStay) {
    EXPECT_EQ(GetLanguageLetter(), 'e');
    ASSERT_TRUE(RegisterTranslation("#2825", "Teacher"));
    ASSERT_TRUE(RegisterTranslation("#1000", "Class %1"));
    // A key must be "#" followed by digits only; anything else is refused.
    EXPECT_FALSE(RegisterTranslation("Teacher", "x"));
    EXPECT_FALSE(RegisterTranslation("#12a", "x"));

    const std::pair<const char*, const char*> cases[] = {
        {"#2825", "Teacher"},
        {"#1000", "Class %1"},
        {"#9999", "#9999"},      // no entry: the id itself
        {"#2825 x", "#2825 x"},  // not exactly an id: a plain text
        {"#", "#"},
        {"", ""},
        {"Plain text", "Plain text"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(TranslateText(text), expected) << text;
    EXPECT_EQ(TranslateId(2825), "Teacher");
    EXPECT_EQ(TranslateId(3589), "#3589");
    // Zero means no text and gives an empty string, while an unknown id such as 3589 shows itself.
    EXPECT_EQ(TranslateId(0), "");
    EXPECT_EQ(ParseTextId("#0042"), 42);
    // The number exceeds a 32-bit int and is reported as -1 instead of wrapping round.
    EXPECT_EQ(ParseTextId("#12345678901"), -1);
}

TEST_F(TranslateTest, InlineTextsGiveTheLanguageSegment) {
    struct Case {
        const char* text;
        char letter;
        const char* expected;
    };
    // Text before the first marker belongs to 's'. A marker opens a segment only if text follows
    // it, so one at the end or right before another does not count. The current letter is tried
    // first, then the fallback, and with neither the whole text stays.
    const Case cases[] = {
        {"[e]Teacher[s]Ucitel", 'e', "Teacher"},
        {"[e]Teacher[s]Ucitel", 's', "Ucitel"},
        {"[e]Teacher[s]Ucitel", 'h', "Teacher"},  // fallback 'e'
        {"Trieda[e]Class", 'e', "Class"},
        {"Trieda[e]Class", 's', "Trieda"},  // the lead text is language 's'
        {"A[e]B[h]C", 's', "A"},
        {"A[e]B[h]C", 'e', "B"},
        {"A[e]B[h]C", 'h', "C"},
        {"[e][h]C", 'h', "C"},
        {"[e][h]C", 's', ""},             // the lead segment is empty
        {"[e][h]C", 'e', "[e][h]C"},      // "[e]" right before "[h]" starts nothing
        {"Trieda[h]Trida", 'x', "Trieda[h]Trida"},  // neither language nor fallback: whole text
        {"Class[e]", 'e', "Class[e]"},    // a marker at the very end starts nothing
        {"Plain", 'h', "Plain"},
        {"a[b", 'e', "a[b"},
        {"[[]]", 'e', "[[]]"},
        {"Žiak[e]Student[h]Tanuló", 'h', "Tanuló"},
    };
    for (const Case& c : cases) {
        SetLanguageLetter(c.letter);
        EXPECT_EQ(TranslateText(c.text), c.expected) << c.text << " in " << c.letter;
    }
    // Both letters are passed in, so the current settings play no part: 'x' has no segment and 'h'
    // supplies "Trida".
    EXPECT_EQ(ExtractLanguageSegment("Trieda[h]Trida", 'x', 'h'), "Trida");
}

TEST_F(TranslateTest, StringResourcesHoldTextIds) {
    const std::pair<int, const char*> known[] = {
        {63225, "#2825"}, {62447, "#1633"}, {63111, "#2627"}, {63173, "#2730"},
    };
    for (const auto& [resource, id] : known) {
        EXPECT_EQ(LoadResourceString(resource), id);
        EXPECT_EQ(LoadTranslatedString(resource), id);  // no translation registered yet
    }
    ASSERT_TRUE(RegisterTranslation("#2825", "Automatic group"));
    EXPECT_EQ(LoadTranslatedString(63225), "Automatic group");
    // TranslateId takes resource numbers as well as text ids: 63225 leads to "#2825" and so to its
    // translation.
    EXPECT_EQ(TranslateId(63225), "Automatic group");

    RegisterStringResource(60001, "#1500");
    RegisterTranslation("#1500", "Classrooms");
    EXPECT_EQ(LoadTranslatedString(60001), "Classrooms");
    SetLanguageLetter('s');
    EXPECT_EQ(LoadTranslatedString("[e]Rooms[s]Ucebne"), "Ucebne");
    EXPECT_EQ(LoadTranslatedString(std::string("#2825")), "Automatic group");
    // The cast selects the pointer overload, where null counts as empty text.
    EXPECT_EQ(LoadTranslatedString(static_cast<const char*>(nullptr)), "");
    // An unknown resource gives an empty string, unlike an unknown text id.
    EXPECT_EQ(LoadResourceString(59999), "");
}

TEST_F(TranslateTest, FormatTranslatedIdReplacesEveryPercentOne) {
    RegisterTranslation("#2730", "Row %1 of lesson %1");
    EXPECT_EQ(FormatTranslatedId(63173, "5"), "Row 5 of lesson 5");
    // Replacing goes on behind the inserted argument, so a "%1" inside it stays as it is.
    EXPECT_EQ(FormatTranslatedId(2730, "%1%1"), "Row %1%1 of lesson %1%1");  // the argument is not expanded
    // An empty translation is a valid entry, so the result is empty and not the id.
    RegisterTranslation("#1763", "");
    EXPECT_EQ(FormatTranslatedId(61699, "Name"), "");
    EXPECT_EQ(FormatTranslatedId(2627, "x"), "#2627");
}

TEST_F(TranslateTest, AnInstalledEngineAnswersEveryCall) {
    class UpperEngine : public ITranslationEngine {
    public:
        // The brackets show that the engine was asked and exactly which text it received.
        std::string TranslateText(const std::string& text) const override { return "<" + text + ">"; }
    };
    SetTranslationEngine(std::make_shared<UpperEngine>());
    EXPECT_EQ(TranslateText("#1633"), "<#1633>");
    // The resource number is turned into its text id before the engine is called, so the engine
    // sees "#1633" and not 62447.
    EXPECT_EQ(TranslateId(62447), "<#1633>");
    EXPECT_EQ(TranslateId(1633), "<#1633>");
    // The engine's answer has no "%1", so the argument does not appear.
    EXPECT_EQ(FormatTranslatedId(63173, "x"), "<#2730>");
    SetTranslationEngine(nullptr);
    EXPECT_EQ(TranslateText("#1633"), "#1633");
}

}  // namespace
