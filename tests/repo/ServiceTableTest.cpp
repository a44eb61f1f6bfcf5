// Every process-wide service slot of src/ has a row in the services table of
// ARCHITECTURE.md, and the installers the table names call it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ServiceTable.h"

namespace fs = std::filesystem;

// The slots come from the sources and the rows from the document, and CheckServiceTable compares
// the two in both directions.
TEST(ServiceTable, EverySlotOfTheSourcesHasARowAndItsInstallerCallsIt) {
    std::ifstream in(fs::path(PUX_SOURCE_DIR) / "ARCHITECTURE.md", std::ios::binary);
    ASSERT_TRUE(in) << "ARCHITECTURE.md is missing";
    std::ostringstream text;
    text << in.rdbuf();
    const auto slots = FindServiceSlotsInTree(fs::path(PUX_SOURCE_DIR) / "src");
    // A scan that finds too few slots stops the test here, before an incomplete map is compared
    // with the table.
    ASSERT_GE(slots.size(), 10u);
    EXPECT_TRUE(slots.count("SetPictureRenderer"));
    const auto rows = ParseServiceTable(text.str());
    // ADD_FAILURE does not end the test, so one run lists every problem found.
    for (const std::string& problem : CheckServiceTable(slots, rows, PUX_SOURCE_DIR)) ADD_FAILURE() << problem;
}

TEST(ServiceTable, SlotsAreFreeSettersThatTakeAnImplementation) {
    // The first five declarations are expected back. The other five differ from them by a bool
    // parameter, a path by reference, the indentation of a member, a comment marker, and a bool
    // result with three parameters.
    const std::string header = R"(
void SetPictureRenderer(std::shared_ptr<IPictureRenderer> renderer);
void SetTranslationEngine(std::shared_ptr<const ITranslationEngine> engine);
void SetErrorPaneSplitter(IErrorPaneSplitter* pSplitter);
void SetTranslateDialogHandler(std::function<void()> fn);
void SetFileChooser(FileChooserFn fn);
void SetQuietMode(bool bQuiet);
void SetBackupFolder(const std::filesystem::path& folder);
    void SetRenderer(std::shared_ptr<IPictureRenderer> renderer);
// void SetCommented(IThing* p);
bool SetDialogSkinPicture(const std::string& folder, const std::string& name, CPictureButton& control);
)";
    EXPECT_EQ(FindServiceSlots(header),
              (std::vector<std::string>{"SetPictureRenderer", "SetTranslationEngine", "SetErrorPaneSplitter",
                                        "SetTranslateDialogHandler", "SetFileChooser"}));
}

TEST(ServiceTable, MissingStaleAndUninstalledRowsAreReported) {
    // Only rows below the services marker count and the blank line ends the table, so SetNotThis
    // and SetAfterTheTable are not read and three rows remain.
    const std::string markdown = R"(
| service | interface | program | tests |
|---|---|---|---|
| `SetNotThis` | x | y | z |

<!-- services -->
| service | interface | program | tests |
|---|---|---|---|
| `SetA` | `IA` | `src/nowhere/Missing.cpp` | fakes |
| `SetGone` | `IGone` | the frame | fakes |
| `SetC` | `IC` |  | fakes |

| `SetAfterTheTable` | x | y | z |
)";
    const auto rows = ParseServiceTable(markdown);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].m_strSlot, "SetA");
    const std::map<std::string, std::string> slots = {{"SetA", "a/A.h"}, {"SetB", "b/B.h"}, {"SetC", "c/C.h"}};
    const auto problems = CheckServiceTable(slots, rows, PUX_SOURCE_DIR);
    // Problems of the rows come first, in table order, then slots without a row. "the frame" names
    // no source path and adds no problem of its own, which keeps the total at four.
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_NE(problems[0].find("Missing.cpp does not exist"), std::string::npos);
    EXPECT_NE(problems[1].find("SetGone is no service slot"), std::string::npos);
    EXPECT_NE(problems[2].find("SetC has an empty cell"), std::string::npos);
    EXPECT_NE(problems[3].find("SetB has no row"), std::string::npos);
}
