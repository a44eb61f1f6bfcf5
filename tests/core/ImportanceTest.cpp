/*
 * Checks the mapping between importance levels and their keywords, icon names and translated
 * display texts. Levels 0 to 7 must survive the trip to a keyword and back, while levels and texts
 * outside the table must give an empty string or -1.
 */
#include <gtest/gtest.h>

#include "core/Importance.h"
#include "platform/Translate.h"

namespace {

TEST(Importance, KeywordsBothWays) {
    const struct { int level; const char* keyword; const char* icon; } levels[] = {
        {0, "low", "importance_low"},
        {1, "normal", "importance_normal"},
        {2, "high", "importance_high"},
        {3, "strict", "importance_strict"},
        {4, "optimize", "importance_optimize"},
        {5, "alternative", "importance_alternate"},
        {6, "disabled", "importance_disabled"},
        {7, "alternative2", "importance_alternate"},
    };
    for (const auto& c : levels) {
        EXPECT_STREQ(GetImportanceKeyword(c.level), c.keyword);
        EXPECT_EQ(ParseImportanceKeyword(c.keyword), c.level);
        EXPECT_STREQ(GetImportanceIconName(c.level), c.icon);
    }
    // Level -1 has a keyword of its own, but parsing gives -1 both for "default" and for unknown
    // text, so that result alone cannot tell the two apart.
    EXPECT_STREQ(GetImportanceKeyword(-1), "default");
    for (int level : {-6, -2, 8, 99}) {
        EXPECT_STREQ(GetImportanceKeyword(level), "") << level;
        EXPECT_STREQ(GetImportanceIconName(level), "") << level;
    }
    EXPECT_STREQ(GetImportanceIconName(-1), "");
    for (const char* text : {"", "default", "Low", " low", "alternative3", "3"})
        EXPECT_EQ(ParseImportanceKeyword(text), -1) << text;
}

TEST(Importance, DisplayTexts) {
    RegisterTranslation("#3310", "Alternative");
    RegisterTranslation("#3721", "Default");
    RegisterTranslation("#3073", "Strict");
    EXPECT_EQ(GetImportanceText(3), "Strict");
    EXPECT_EQ(GetImportanceText(5), "Alternative");
    EXPECT_EQ(GetImportanceText(7), "Alternative 2");
    EXPECT_EQ(GetImportanceText(-1), "Default");
    EXPECT_FALSE(GetImportanceText(-6).empty());
    EXPECT_EQ(GetImportanceText(42), "");
    // The registered texts outlive the test body unless cleared, and could then change what later
    // tests in the same process see.
    ClearTranslations();
}

}  // namespace
