// Markup templates: the text ids inside them translated, the menu names' ampersands.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "platform/Translate.h"
#include "ui/CMarkups.h"

namespace {

// Looks up the whole text as the key and hands it back unchanged when there is no entry, so an
// unknown id passes through as it is.
struct SMarkupsTexts : ITranslationEngine {
    std::map<std::string, std::string> texts;
    std::string TranslateText(const std::string& text) const override {
        const auto it = texts.find(text);
        return it == texts.end() ? text : it->second;
    }
};

class MarkupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps two test programs running at once out of each other's files; tests
        // within one program share the folder name, so TearDown has to remove it.
        m_folder = std::filesystem::temp_directory_path() / ("pux-markups-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        auto engine = std::make_shared<SMarkupsTexts>();
        // The text of #2 holds a placeholder itself: {#2} first becomes "Two {#1}", and only a
        // second look at the result gives "Two One".
        engine->texts = {{"#1", "One"}, {"#2", "Two {#1}"}};
        SetTranslationEngine(engine);
    }
    void TearDown() override {
        SetTranslationEngine(nullptr);
        std::filesystem::remove_all(m_folder);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is written
    // out before a template is read.
    void Write(const std::string& name, const std::string& text) { std::ofstream(m_folder / name) << text; }
    std::string Folder() const { return m_folder.string() + "/"; }
    std::filesystem::path m_folder;
};

TEST_F(MarkupsTest, TemplatesTranslateEveryPlaceholderAndTranslationsAgain) {
    Write("pux_popischyby.xaml", "<a>{#1}</a><b>{#1}</b>");
    Write("pux_popischyby_group.xaml", "<c>{#2}</c>");
    Write("pux_dialog.xaml", "<d>{#3</d>");  // no closing brace: the rest stays
    Write("pux_supldate.xaml", "<e>{#1}</e>");
    const CMarkups markups(Folder());
    EXPECT_EQ(markups.GetTemplate(MarkupErrorDescription), "<a>One</a><b>One</b>");
    EXPECT_EQ(markups.GetTemplate(MarkupErrorGroup), "<c>Two One</c>");
    EXPECT_EQ(markups.GetTemplate(MarkupCheckInfo), "") << "a missing file gives an empty template";
    EXPECT_EQ(markups.GetTemplate(MarkupDialogHeader), "<d>{#3</d>");
    EXPECT_EQ(markups.GetTemplate(MarkupSubstitutionDate), "<e>{#1}</e>") << "translation stopped at the broken one";
}

TEST(MarkupsMenuText, AmpersandsOfTheNameBecomeHyphens) {
    EXPECT_EQ(ReplaceInMenuText("Open %s and %s", "%s", "R&D"), "Open R-D and R-D");
    // Only the inserted name loses its ampersands; the one in the menu text marks the access key
    // and has to stay.
    EXPECT_EQ(ReplaceInMenuText("&File", "%s", "x"), "&File");
    EXPECT_EQ(GetMarkupIcons().size(), 16u);
    EXPECT_EQ(GetMarkupIcons().front().first, 120);
}

}  // namespace
