// The shipped language file against the code: every text id that the program's sources
// use has an English text, and the Slovak texts switch in.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "app/CTranslationEngine.h"
#include "app/TyvTextFile.h"
#include "core/CFastObList.h"
#include "platform/FileUtil.h"
#include "platform/Translate.h"
#include "printing/render/CTlacZostava.h"
#include "records/CUcitel.h"

namespace {

std::filesystem::path DataFolder() { return GetProgramDataFolder(); }

std::filesystem::path LangFilePath() { return DataFolder() / "lang" / "lang.tyv"; }

/// The text ids at the start of the string literals of a C++ source (comments skipped).
void CollectTextIdLiterals(const std::string& s, std::set<int>& ids) {
    std::size_t i = 0;
    const std::size_t n = s.size();
    auto noteLiteral = [&](std::size_t start, std::size_t end) {
        if (end > start + 1 && s[start] == '#' && std::isdigit(static_cast<unsigned char>(s[start + 1])))
            ids.insert(ReadTextIdNumber(std::string_view(s).substr(start + 1, end - start - 1)));
    };
    while (i < n) {
        if (s.compare(i, 2, "//") == 0) {
            i = s.find('\n', i);
            if (i == std::string::npos) break;
        } else if (s.compare(i, 2, "/*") == 0) {
            i = s.find("*/", i + 2);
            if (i == std::string::npos) break;
            i += 2;
        } else if (s[i] == 'R' && i + 1 < n && s[i + 1] == '"' &&
                   (i == 0 || !(std::isalnum(static_cast<unsigned char>(s[i - 1])) || s[i - 1] == '_'))) {
            const std::size_t open = s.find('(', i + 2);
            if (open == std::string::npos) break;
            const std::string close = ")" + s.substr(i + 2, open - i - 2) + "\"";
            const std::size_t end = s.find(close, open + 1);
            if (end == std::string::npos) break;
            noteLiteral(open + 1, end);
            i = end + close.size();
        } else if (s[i] == '"') {
            std::size_t j = i + 1;
            while (j < n && s[j] != '"') j += s[j] == '\\' ? 2 : 1;
            noteLiteral(i + 1, std::min(j, n));
            i = j + 1;
        } else if (s[i] == '\'' && !(i > 0 && std::isalnum(static_cast<unsigned char>(s[i - 1])))) {
            std::size_t j = i + 1;
            while (j < n && s[j] != '\'') j += s[j] == '\\' ? 2 : 1;
            i = j + 1;
        } else {
            ++i;
        }
    }
}

std::set<int> TextIdsUsedBySources() {
    std::set<int> ids;
    const std::filesystem::path src = DataFolder().parent_path() / "src";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".inc")) continue;
        CollectTextIdLiterals(ReadFileToString(entry.path()), ids);
    }
    return ids;
}

/// The ids that have a line of the language code, as the loader reads the file; with
/// bNonEmpty only those whose text is not empty.
std::set<int> TextIdsWithLine(const std::string& code, bool bNonEmpty = false) {
    std::set<int> ids;
    std::vector<std::string> lines;
    EXPECT_TRUE(ReadTyvFileLines(LangFilePath(), lines));
    int nId = -1;
    for (const std::string& raw : lines) {
        const std::string line = ResolveTyvEscapes(raw);
        if (line.empty() || line[0] == '/') continue;
        if (line[0] == '#') nId = ReadTextIdNumber(std::string_view(line).substr(1));
        else if (IsTyvTextLine(line) && line.compare(0, 2, code) == 0 && nId >= kFirstTextId && nId <= kLastTextId &&
                 (!bNonEmpty || !ExtractTyvTextToLastBracket(line).empty()))
            ids.insert(nId);
    }
    return ids;
}

TEST(LanguageFileTest, TheLexerFindsLiteralsAndSkipsComments) {
    std::set<int> ids;
    CollectTextIdLiterals("a(\"#1234\"); // \"#2000\"\n/* \"#3000\" */ b(\"http://x\", \"#4000:\"); c('\"'); "
                          "d(R\"(#5000)\"); e(\"x #6000\"); f(\"#7000\"); g(1'000, \"#1100\");",
                          ids);
    EXPECT_EQ(ids, (std::set<int>{1100, 1234, 4000, 5000, 7000}));
}

TEST(LanguageFileTest, EveryTextIdTheSourcesUseHasAnEnglishText) {
    const std::set<int> used = TextIdsUsedBySources();
    ASSERT_GT(used.size(), 100u);
    const std::set<int> english = TextIdsWithLine("EN");
    std::ostringstream missing;
    for (int id : used)
        if (!english.count(id)) missing << " #" << id;
    EXPECT_EQ(missing.str(), "") << "text ids used in src/ without an English text in data/lang/lang.tyv";
}

TEST(LanguageFileTest, EveryTextIdTheSourcesUseHasASlovakText) {
    // Slovak is the program's second language: a text without its Slovak line shows in English
    // in a Slovak window (the ribbon's "Workload", the check's and the advisor's lines, the
    // settings sheet, the substitution dialogs: 637 texts were missing).
    const std::set<int> used = TextIdsUsedBySources();
    const std::set<int> english = TextIdsWithLine("EN", true);
    const std::set<int> slovak = TextIdsWithLine("SK");
    std::ostringstream missing;
    for (int id : used)
        if (english.count(id) && !slovak.count(id)) missing << " #" << id;
    EXPECT_EQ(missing.str(), "") << "text ids used in src/ without a Slovak text in data/lang/lang.tyv";
}

TEST(LanguageFileTest, EverySlovakTextHasAnEnglishOne) {
    const std::set<int> english = TextIdsWithLine("EN");
    std::ostringstream orphans;
    for (int id : TextIdsWithLine("SK"))
        if (!english.count(id)) orphans << " #" << id;
    EXPECT_EQ(orphans.str(), "");
}

TEST(LanguageFileTest, TheLanguageSwitchChangesTheTexts) {
    CTranslationEngine engine;
    const struct {
        int nLanguage;
        const char* cancel;
        const char* october;  // a month name of the calendar's titles
    } cases[] = {{'e', "Cancel", "October"}, {'s', "Zrušiť", "Október"}, {'c', "Zrušiť", "Október"}, {'h', "Cancel", "October"}};
    for (const auto& c : cases) {
        engine.SetLanguageLetters(c.nLanguage);
        ASSERT_TRUE(engine.LoadLangFile(LangFilePath()));
        EXPECT_EQ(engine.TranslateText("#1007"), c.cancel) << char(c.nLanguage);
        EXPECT_EQ(engine.TranslateText("#2209"), c.october) << char(c.nLanguage);
        EXPECT_EQ(engine.TranslateText("#1079"), "Tyv Loramesh");
    }
}

TEST(LanguageFileTest, AWomanTeachersPageTitleReadsAsAMans) {
    // A teacher's printed page title starts with her note text, which without a note is the word
    // for a woman teacher ("#2843"; a man's is "#1048"). In English that word is "Teacher"; it
    // read "Teacher (female) Novak Anna" before. The Slovak word is the feminine one.
    auto pEngine = std::make_shared<CTranslationEngine>();
    const struct {
        int nLanguage;
        int nGender;
        const char* title;
    } cases[] = {{'e', 1, "Teacher Novak Anna"}, {'e', 0, "Teacher Novak Anna"},
                 {'s', 1, "Učiteľka Novak Anna"}, {'s', 0, "Učiteľ Novak Anna"}};
    for (const auto& c : cases) {
        pEngine->SetLanguageLetters(c.nLanguage);
        ASSERT_TRUE(pEngine->LoadLangFile(LangFilePath()));
        SetTranslationEngine(pEngine);
        CUcitel teacher;
        teacher.m_strFirstName = "Anna";
        teacher.m_strLastName = "Novak";
        teacher.m_nGender = c.nGender;
        CTlacZostava report;
        report.m_nTyp = 1;
        CFastObList page;
        page.Add(&teacher);
        EXPECT_EQ(report.GetPageTitle(page), c.title) << char(c.nLanguage) << " " << c.nGender;
        SetTranslationEngine(nullptr);
    }
}

}  // namespace
