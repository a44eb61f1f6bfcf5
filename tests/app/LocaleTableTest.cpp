/*
 * Checks the built-in locale table and the lookups over it. Rows are found by a four-digit
 * hexadecimal id, and the culture name, code page and display name are read from the row found.
 * The last test goes from the environment's locale name back to such an id.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "app/LocaleTable.h"

namespace {

TEST(LocaleTableTest, TellingRows) {
    ASSERT_EQ(GetLocaleTable().size(), 273u);
    const SLocaleRow expected[] = {
        {"0036", "af", "Afrikaans", "Afrikaans", "Afrikaans", "1252", "850", "ZAF", "AFK"},
        {"0436", "af-ZA", "Afrikaans (South Africa)", "Afrikaans", "Afrikaans (Suid Afrika)", "1252", "850", "ZAF", "AFK"},
        {"0405", "cs-CZ", "Czech (Czech Republic)", "Czech", "?eština (?eská republika)", "1250", "852", "CZE", "CSY"},
        {"0409", "en-US", "English (United States)", "English", "English (United States)", "1252", "437", "USA", "ENU"},
        {"041B", "sk-SK", "Slovak (Slovakia)", "Slovak", "sloven?ina (Slovenská republika)", "1250", "852", "SVK", "SKY"},
        {"0478", "ii-CN", "Yi (PRC)", "Yi", std::string(4, '?') + " (" + std::string(7, '?') + ")", "0", "1", "CHN", "III"},
    };
    for (const SLocaleRow& row : expected) {
        const SLocaleRow* pRow = FindLocaleRow(row[LocaleColumnId]);
        ASSERT_NE(pRow, nullptr) << row[0];
        EXPECT_EQ(*pRow, row);
    }
    EXPECT_EQ(GetLocaleTable().front()[LocaleColumnCulture], "af");
    EXPECT_EQ(GetLocaleTable().back()[LocaleColumnCulture], "yo-NG");
}

TEST(LocaleTableTest, LookupIsExactOnTheUpperCaseId) {
    // The id is padded to four digits in upper case, the form the lookup needs: 0x41b becomes
    // "041B".
    EXPECT_EQ(FormatLocaleId(0x41b), "041B");
    EXPECT_EQ(GetLocaleCultureName("041B"), "sk-SK");
    EXPECT_EQ(GetLocaleAnsiCodePage("041B"), "1250");
    // Slovak shows its English name, its native one being stored with a question mark; German
    // below shows the native name.
    EXPECT_EQ(GetLocaleDisplayName(*FindLocaleRow("041B")), "Slovak (Slovakia)");
    EXPECT_EQ(GetLocaleDisplayName(*FindLocaleRow("0407")), "Deutsch (Deutschland)");
    EXPECT_EQ(FindLocaleRow("041b"), nullptr);
    EXPECT_EQ(FindLocaleRow("0C1B"), nullptr);  // not in the table
    EXPECT_EQ(GetLocaleCultureName("041b"), "");
}

TEST(LocaleTableTest, EveryRowIsComplete) {
    std::set<std::string> ids;
    for (const SLocaleRow& row : GetLocaleTable()) {
        for (const std::string& cell : row) EXPECT_FALSE(cell.empty()) << row[0];
        EXPECT_EQ(row[LocaleColumnId].size(), 4u);
        // insert reports false for an id already seen, so a duplicate row fails here.
        EXPECT_TRUE(ids.insert(row[LocaleColumnId]).second) << row[0];
        for (char c : row[LocaleColumnNativeName]) EXPECT_NE(c, '|');
    }
}

TEST(LocaleTableTest, UserLocaleFromTheEnvironment) {
    const char* saved = std::getenv("LC_ALL");
    // Copied before the first setenv, which may invalidate the pointer from getenv; afterwards
    // saved serves only as a null test.
    const std::string keep = saved ? saved : "";
    setenv("LC_ALL", "sk_SK.UTF-8", 1);
    EXPECT_EQ(GetUserDefaultLocaleId(), "041B");
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(GetUserDefaultLocaleId(), "");
    // A variable that was unset is removed again, not left empty. The checks above use EXPECT, so
    // a failure still reaches this line.
    if (saved) setenv("LC_ALL", keep.c_str(), 1); else unsetenv("LC_ALL");
}

}  // namespace
