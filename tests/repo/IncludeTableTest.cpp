// The include table of ARCHITECTURE.md holds for every file of src/ and tests/, and
// the table draws the folders in layers (no circle but the declared one). The
// checker itself is tried on a small tree with a forbidden include.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "IncludeTable.h"

namespace fs = std::filesystem;

namespace {

// A path that cannot be opened yields an empty string, not an error, so callers need a check of
// their own: RepositoryTable expects a non-empty block, and the library test demands a minimum
// number of parsed libraries.
std::string ReadRepoText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Problems are recorded with the non-fatal EXPECT and ADD_FAILURE, because gtest's ASSERT macros
// need a function returning void. They count against the calling test, which still receives the
// table, perhaps an empty one, and has to guard whatever it relies on.
SIncludeTable RepositoryTable() {
    const std::string block = ExtractIncludeTable(ReadRepoText(fs::path(PUX_SOURCE_DIR) / "ARCHITECTURE.md"));
    EXPECT_FALSE(block.empty()) << "ARCHITECTURE.md has no include-table block";
    std::vector<std::string> errors;
    SIncludeTable table = ParseIncludeTable(block, errors);
    for (const std::string& e : errors) ADD_FAILURE() << "include table, " << e;
    return table;
}

/// A throw-away source tree.
class IncludeTree {
public:
    // The process id keeps test processes running side by side apart, and clearing the folder
    // first drops leftovers of an earlier run that had the same id. Two trees alive in one process
    // would share the folder, and the destructor of either one, or of a copy, deletes it for both.
    IncludeTree() : m_root(fs::temp_directory_path() / ("pux-include-table-" + std::to_string(::getpid()))) {
        fs::remove_all(m_root);
    }
    ~IncludeTree() { fs::remove_all(m_root); }
    void Write(const std::string& rel, const std::string& text) {
        // An ofstream creates no folders, so the parents have to come first. The temporary stream
        // closes at the end of its statement, which puts the text on disk before a later
        // CheckIncludes reads it.
        fs::create_directories((m_root / rel).parent_path());
        std::ofstream(m_root / rel) << text;
    }
    const fs::path& Root() const { return m_root; }

private:
    fs::path m_root;
};

}  // namespace

TEST(IncludeTable, TheProgramReachesTheGeneratorOnlyThroughItsFrontDoor) {
    // The program around the engine (its batch and its window's generation dialogs) includes
    // the front door's folder and no folder inside the engine.
    const SIncludeTable table = RepositoryTable();
    for (const char* pFolder : {"app", "generation_ui", "generation_ui/dlg"}) {
        // Adds the folder's name to each failure in this round of the loop, since the checks below
        // do not print it themselves. A missing row ends the whole test, so the folders after it
        // are not looked at.
        SCOPED_TRACE(pFolder);
        const SIncludeRow* pRow = table.FindRow(pFolder);
        ASSERT_NE(pRow, nullptr);
        EXPECT_NE(std::find(pRow->m_allowed.begin(), pRow->m_allowed.end(), "engine"), pRow->m_allowed.end());
        // rfind with position 0 is a prefix test: "engine/search" gives 0 and fails, while
        // "engine" gives npos and passes. The entry without a slash is the front door required
        // just above.
        for (const std::string& allowed : pRow->m_allowed)
            EXPECT_NE(allowed.rfind("engine/", 0), 0u) << SIncludeTable::RowText(*pRow);
    }
}

TEST(IncludeTable, EveryIncludeOfTheRepositoryKeepsTheTable) {
    const SIncludeTable table = RepositoryTable();
    // Stops here when no table was read; otherwise each folder would count as having no row, and
    // the real cause would drown in violations.
    ASSERT_FALSE(table.m_rows.empty());
    for (const SIncludeViolation& v : CheckIncludes(PUX_SOURCE_DIR, table))
        ADD_FAILURE() << v.m_strFile << ":" << v.m_nLine << ": " << v.m_strText;
}

TEST(IncludeTable, TheTableDrawsLayersWithOneDeclaredCircle) {
    const SIncludeTable table = RepositoryTable();
    ASSERT_FALSE(table.m_circles.empty());
    // Compares vectors, so the order of the folders in the circle line matters as well as their
    // names.
    EXPECT_EQ(table.m_circles.front(), (std::vector<std::string>{"model", "records", "lessons", "students"}));
    for (const std::string& circle : FindIncludeCircles(table)) ADD_FAILURE() << "circle outside the model: " << circle;
    // The generator never sees the user interface, and nothing below the document sees it.
    for (const char* folder : {"engine/expressions", "engine/model", "engine/constraints", "engine/search", "document",
                               "printing", "model", "records", "core", "platform"}) {
        const SIncludeRow* pRow = table.FindRow(folder);
        ASSERT_NE(pRow, nullptr) << folder;
        for (const std::string& allowed : pRow->m_allowed)
            EXPECT_FALSE(IncludeFolderMatches(allowed, "ui") || IncludeFolderMatches(allowed, "records/dlg"))
                << folder << " may include " << allowed;
    }
}

TEST(IncludeTable, EveryRowAllowsOnlyWhatItsLibraryLinks) {
    const std::string architecture = ReadRepoText(fs::path(PUX_SOURCE_DIR) / "ARCHITECTURE.md");
    const std::vector<SIncludeLibrary> libraries = ParseLibraryTable(architecture);
    // Guards against a pass without any checking: with no libraries parsed, each folder would lie
    // outside every library, and such rows are let through.
    ASSERT_GT(libraries.size(), 8u);
    const auto cmake = ParseCMakeLibraryLinks(ReadRepoText(fs::path(PUX_SOURCE_DIR) / "src" / "CMakeLists.txt"));
    for (const std::string& problem : CheckLibraryLinks(libraries, cmake)) ADD_FAILURE() << problem;
    std::vector<std::string> folders;
    const fs::path src = fs::path(PUX_SOURCE_DIR) / "src";
    // The folders that hold sources (a folder with only a dlg folder below it is none).
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        // Paths are taken relative to src/ with forward slashes, the form the table uses:
        // src/records/dlg/Dlg.cpp gives "records/dlg". The search below keeps one entry per folder
        // however many sources it holds.
        const std::string folder = fs::relative(entry.path().parent_path(), src).generic_string();
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    }
    for (const std::string& problem : CheckRowsAgainstLibraries(RepositoryTable(), libraries, folders))
        ADD_FAILURE() << "include table, " << problem;
}

TEST(IncludeTable, RowsAndLinksOfTheLibrariesAreCompared) {
    const std::vector<SIncludeLibrary> libraries = ParseLibraryTable(
        "| library | folders | links |\n"
        "|---|---|---|\n"
        "| `pux_base` | `base` | fmt |\n"
        "| `pux_top` | `top`, `top/*` | `pux_mid`, zlib |\n"
        "| `pux_mid` | `mid` | `pux_base` |\n"
        "| `pux_side` | `side` | `pux_base` |\n");
    // Rows keep their order, so index 1 is pux_top. Its zlib link is dropped because it is not one
    // of the project's libraries.
    ASSERT_EQ(libraries.size(), 4u);
    EXPECT_EQ(libraries[1].m_folders, (std::vector<std::string>{"top", "top/*"}));
    EXPECT_EQ(libraries[1].m_links, (std::vector<std::string>{"pux_mid"}));
    std::vector<std::string> errors;
    const SIncludeTable table = ParseIncludeTable(
        "base :\n"
        "mid : base side\n"
        "top/x : base mid later\n"
        "tool : top side\n",
        errors);
    ASSERT_TRUE(errors.empty());
    // A link reached through another library counts; a folder not built yet and a row outside
    // every library (a tool) pass.
    EXPECT_EQ(CheckRowsAgainstLibraries(table, libraries, {"base", "mid", "side", "top", "top/x", "tool"}),
              (std::vector<std::string>{
                  "line 2: mid (pux_mid) may include side (pux_side), which its library does not link"}));
    // Links come from both the DEPS of pux_layer and target_link_libraries, so pux_top ends up
    // with pux_mid and pux_side, while the table names pux_mid alone. pux_side is built without
    // links although the table gives it pux_base, hence "(none)". pux_base agrees, since fmt is
    // left out on both sides.
    const auto cmake = ParseCMakeLibraryLinks(
        "pux_layer(pux_base DIRS base DEPS fmt::fmt)\n"
        "pux_layer(pux_mid DIRS mid DEPS pux_base)\n"
        "pux_layer(pux_top DIRS top DEPS pux_mid)\n"
        "add_library(pux_side STATIC ${side})\n"
        "target_link_libraries(pux_top PRIVATE pux_side zlib)\n");
    EXPECT_EQ(CheckLibraryLinks(libraries, cmake),
              (std::vector<std::string>{
                  "pux_top: the table of libraries names other links than src/CMakeLists.txt (pux_mid pux_side)",
                  "pux_side: the table of libraries names other links than src/CMakeLists.txt (none)"}));
}

TEST(IncludeTable, ForbiddenAndUnknownIncludesAreNamedWithFileLineAndRule) {
    IncludeTree tree;
    tree.Write("src/platform/Base.h", "#pragma once\n");
    tree.Write("src/core/Text.h", "#pragma once\n#include \"platform/Base.h\"\n");
    tree.Write("src/platform/Bad.cpp", "// a lower folder reaching up\n#include <string>\n#include \"core/Text.h\"\n");
    // <queue> must not be taken for a Qt header: the rule looks for a capital Q after the bracket.
    // The next file includes Qt from the folder that the qt line permits and has to stay silent.
    tree.Write("src/core/Window.cpp", "#include <QWidget>\n#include <queue>\n");
    tree.Write("src/platform/qt/Window.cpp", "#include <QWidget>\n#include <QtGui/QPainter>\n");
    tree.Write("src/core/Missing.cpp", "#include \"core/Nothing.h\"\n");
    tree.Write("src/stray/Stray.cpp", "#include \"core/Text.h\"\n");
    tree.Write("src/records/dlg/Dlg.cpp", "#include \"core/Text.h\"\n#include \"ui/Kit.h\"\n");
    tree.Write("src/ui/Kit.h", "#pragma once\n");
    // src/core holds no Helper.h, so the name resolves to tests/core/Helper.h, and the include is
    // refused as test code. TextTest.cpp below reaches the same header from its own folder, which
    // is allowed.
    tree.Write("src/core/Uses.cpp", "#include \"core/Helper.h\"\n");
    tree.Write("tests/core/Helper.h", "#pragma once\n");
    tree.Write("tests/core/TextTest.cpp", "#include \"Helper.h\"\n#include \"core/Text.h\"\n#include \"ui/Kit.h\"\n");
    std::vector<std::string> errors;
    const SIncludeTable table = ParseIncludeTable(
        "# folder : may include\n"
        "qt       : platform/qt\n"
        "platform :\n"
        "platform/qt : platform\n"
        "core     : platform\n"
        "ui       : platform\n"
        "         core\n"
        "*/dlg    : core ui\n",
        errors);
    EXPECT_TRUE(errors.empty());

    std::vector<std::string> found;
    for (const SIncludeViolation& v : CheckIncludes(tree.Root(), table))
        found.push_back(v.m_strFile + ":" + std::to_string(v.m_nLine) + ": " + v.m_strText);
    // The whole list is compared, so a file missing from it is thereby tested as allowed. The
    // found entries are not sorted here, so CheckIncludes itself has to deliver them in path
    // order, whatever order the file system lists them in.
    const std::vector<std::string> expected = {
        "src/core/Missing.cpp:1: #include \"core/Nothing.h\": no such file under the including folder, src/ or tests/",
        "src/core/Uses.cpp:1: #include \"core/Helper.h\": program code may not include test code (tests/core)",
        "src/core/Window.cpp:1: #include <QWidget>: only the Qt back-end includes Qt (rule \"qt: platform/qt\")",
        "src/platform/Bad.cpp:3: #include \"core/Text.h\": folder platform may not include core (rule \"platform: "
        "(nothing)\")",
        "src/stray/Stray.cpp:1: #include \"core/Text.h\": folder stray has no row in the include table",
        "tests/core/TextTest.cpp:3: #include \"ui/Kit.h\": test folder tests/core may not include ui (rule \"core: "
        "platform\")",
    };
    EXPECT_EQ(found, expected);
}

TEST(IncludeTable, CirclesOutsideTheDeclaredOneAreFound) {
    std::vector<std::string> errors;
    const SIncludeTable layered = ParseIncludeTable(
        "circle : model records\nmodel : records core\nrecords : model core\ncore :\nui : model records core\n", errors);
    EXPECT_TRUE(FindIncludeCircles(layered).empty());
    // The "*" of ui covers core and also ui itself. A folder including itself is no circle, so one
    // circle is expected, not two.
    const SIncludeTable broken = ParseIncludeTable("core : ui\nui : *\n", errors);
    EXPECT_EQ(FindIncludeCircles(broken), (std::vector<std::string>{"core -> ui -> core"}));
    EXPECT_TRUE(errors.empty());
    // Parsing adds to the same error list that was just found empty, so the count of 2 belongs to
    // this call: one for the second "core" row and one for the line without a colon.
    ParseIncludeTable("core : ui\ncore : platform\nno colon here\n", errors);
    EXPECT_EQ(errors.size(), 2u);
}

TEST(IncludeTable, FolderPatterns) {
    struct Case {
        const char* pattern;
        const char* folder;
        bool bMatch;
    };
    for (const Case& c : {Case{"*/dlg", "records/dlg", true}, Case{"*/dlg", "exchange/backends/dlg", true},
                          Case{"*/dlg", "records", false}, Case{"engine/*", "engine/search", true},
                          Case{"engine/*", "engine", false}, Case{"core", "core", true}, Case{"core", "corex", false}})
        EXPECT_EQ(IncludeFolderMatches(c.pattern, c.folder), c.bMatch) << c.pattern << " " << c.folder;
}
