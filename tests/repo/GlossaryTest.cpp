// docs/GLOSSARY.md has a row for every class named C... that src/ declares with a body
// and every interface I... and struct S... of a header, naming the folder that declares
// it, and no row for a type that is gone.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GlossaryCheck.h"

namespace fs = std::filesystem;

TEST(Glossary, EveryTypeOfTheSourcesHasARow) {
    std::ifstream in(fs::path(PUX_SOURCE_DIR) / "docs" / "GLOSSARY.md", std::ios::binary);
    ASSERT_TRUE(in) << "docs/GLOSSARY.md is missing";
    std::ostringstream text;
    text << in.rdbuf();
    const auto classes = FindDeclaredClasses(fs::path(PUX_SOURCE_DIR) / "src");
    ASSERT_GT(classes.size(), 100u);
    for (const std::string& problem : CheckGlossary(classes, ParseGlossary(text.str()))) ADD_FAILURE() << problem;
}

TEST(Glossary, DeclarationsWithABodyOnly) {
    const std::string code = R"(
class CForward;
class CPlain {
};
class CDerived final : public CPlain, private IThing
{
};
enum class CKind { A };
template <class CType> void F();
// class CInComment {
const char* text = "class CInString {";
char quote = '"';
class CAfterQuote : public CPlain {};
)";
    EXPECT_EQ(FindClassDeclarations(code), (std::vector<std::string>{"CPlain", "CDerived", "CAfterQuote"}));
}

TEST(Glossary, InterfacesAndStructsOutsideClassesOfHeaders) {
    const std::string code = R"(
struct SForward;
class IHost {
public:
    struct SNested {
    };
};
struct SSettings final {
};
struct CStructNamedLikeAClass {
};
enum struct SKind { A };
class SClassStruct : public IHost {};
)";
    EXPECT_EQ(FindClassDeclarations(code, true), (std::vector<std::string>{"IHost", "SSettings", "SClassStruct"}));
    EXPECT_TRUE(FindClassDeclarations(code).empty());  // a .cpp file's own types stay its own
}

TEST(Glossary, MissingStaleAndMisplacedRowsAreNamed) {
    const std::map<std::string, std::set<std::string>> classes = {{"CRok", {"model"}}, {"CKarta", {"lessons"}},
                                                                  {"CUcitel", {"records"}}};
    const auto rows = ParseGlossary(
        "| class | meaning | folder |\n"
        "|---|---|---|\n"
        "| `CRok` | the school year | `model` |\n"
        "| `CKarta` | a card | records |\n"
        "| `CGone` | removed | core |\n");
    const std::vector<std::string> expected = {
        "GLOSSARY.md:4: CKarta names folder \"records\"; it is declared in lessons",
        "GLOSSARY.md:5: CGone is declared nowhere in src/",
        "CUcitel (declared in records) has no row in GLOSSARY.md",
    };
    EXPECT_EQ(CheckGlossary(classes, rows), expected);
}
