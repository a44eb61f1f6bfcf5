/*
 * Checks how a command id becomes the caption, icon, tooltip and key of a ribbon control, and how
 * the icon files behind the icon names are read. The table computes a row from translations,
 * exchange back-ends and a few switches, and ApplyCommandInfo copies it onto a control. The loader
 * turns an id and an icon name into files by size and remembers which ids it has handled. The last
 * test joins both through the ribbon layout.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/Translate.h"
#include "ui/CCommandTable.h"
#include "ui/CRibbonLayout.h"

namespace {

// Translations are global, so they are cleared after each test to keep one test's texts out of the
// next.
class CommandTableTest : public ::testing::Test {
protected:
    void TearDown() override { ClearTranslations(); }
};

// Traces the clean-up of menu texts: "Save...\tCtrl+S" is cut at the tab to "Save..." and then
// loses its dots. A trailing colon or " >" goes as well.
TEST_F(CommandTableTest, TextsAreTranslatedCutAtTheTabAndTrimmed) {
    RegisterTranslation("#1588", "Save...\tCtrl+S");
    RegisterTranslation("#1586", "&Open");
    // A text that is nothing but a dot is kept, as trimming it would leave the command without a
    // caption.
    RegisterTranslation("#1587", ".");
    RegisterTranslation("#3269", "Help:");
    RegisterTranslation("#3026", "Ask us >");
    CCommandTable table;
    EXPECT_EQ(table.GetCommandInfo(57603).m_strCaption, "Save");
    EXPECT_EQ(table.GetCommandInfo(57603).m_strIconName, "save");
    EXPECT_EQ(table.GetCommandInfo(57602).m_strCaption, ".");
    EXPECT_EQ(table.GetCommandInfo(57601).m_strCaption, "&Open");
    const SCommandInfo help = table.GetCommandInfo(41175);
    EXPECT_EQ(help.m_strCaption, "Help");
    EXPECT_EQ(help.m_strDescription, "Ask us");

    SRibbonControl open;
    open.m_nId = 57601;
    table.ApplyCommandInfo(open);
    EXPECT_EQ(open.m_strCaption, "&Open");
    // The tooltip is the caption without its ampersand, a line break, then the description. The
    // break stays even when the description is empty.
    EXPECT_EQ(open.m_strTooltip, "Open\n");
    SRibbonControl helpControl;
    helpControl.m_nId = 41175;
    table.ApplyCommandInfo(helpControl);
    EXPECT_EQ(helpControl.m_strTooltip, "Help\nAsk us");

    SRibbonControl unknown;
    // No row exists for this id: the control keeps its own caption, but the description and the
    // tooltip are still overwritten.
    unknown.m_nId = 12345;
    unknown.m_strCaption = "kept";
    unknown.m_strDescription = "gone";
    table.ApplyCommandInfo(unknown);
    EXPECT_EQ(unknown.m_strCaption, "kept");
    EXPECT_EQ(unknown.m_strDescription, "");
    EXPECT_EQ(unknown.m_strTooltip, "\n");
}

TEST_F(CommandTableTest, EveryCommandKeyIsInTheTableOnce) {
    // The program's own keys, and the desktop's standard keys of the commands that have none.
    const std::map<int, std::string> own{{57600, "Ctrl+N"},
                                         {41158, "Ctrl+L"},
                                         {42732, "Ctrl+I"},
                                         {41140, "Ctrl+Shift+A"},
                                         {41023, "Ctrl+Alt+Shift+E"},
                                         {41141, "Ctrl+Shift+W"},
                                         {41147, "Ctrl+Shift+O"},
                                         {41171, "Ctrl+Shift+E"},
                                         {45769, "Ctrl+Shift+I"},
                                         {45759, "Ctrl+Alt+Shift+B"},
                                         {45764, "Ctrl+Alt+Shift+F"},
                                         {41362, "Ctrl+D"},
                                         {38984, "Num+/"},
                                         {38991, "Num++"},
                                         {38992, "Num+-"},
                                         {41148, "Num+*"},
                                         {41174, "Ctrl+Alt+Shift+D"}};  // the developer's data view
    // An id belongs to this map or to the one above, not both, so a command listed with both sorts
    // of key would fail the comparison at the end.
    const std::map<int, EStandardKey> standard{{57601, EStandardKey::Open},   {57603, EStandardKey::Save},
                                               {57604, EStandardKey::SaveAs}, {57602, EStandardKey::Close},
                                               {57665, EStandardKey::Quit},   {57643, EStandardKey::Undo},
                                               {57644, EStandardKey::Redo},   {42704, EStandardKey::Find},
                                               {57607, EStandardKey::Print},  {41321, EStandardKey::HelpContents}};
    CCommandTable table;
    std::map<int, std::string> foundOwn;
    std::map<int, EStandardKey> foundStandard;
    for (const SRibbonAccelerator& accelerator : table.GetAccelerators()) {
        EXPECT_TRUE(table.HasRow(accelerator.m_nId));
        // Two booleans that differ mean exactly one is true: an entry has either its own key text
        // or a standard key, never both and never neither.
        EXPECT_NE(accelerator.m_strKeys.empty(), accelerator.m_standardKey == EStandardKey::None) << accelerator.m_nId;
        // emplace reports false for an id already present, which is how a second entry for the
        // same command is caught.
        if (!accelerator.m_strKeys.empty())
            EXPECT_TRUE(foundOwn.emplace(accelerator.m_nId, accelerator.m_strKeys).second);
        else
            EXPECT_TRUE(foundStandard.emplace(accelerator.m_nId, accelerator.m_standardKey).second);
    }
    // Comparing whole maps finds missing, extra and changed keys alike, so a new shortcut has to
    // be added to the lists above.
    EXPECT_EQ(foundOwn, own);
    EXPECT_EQ(foundStandard, standard);
}

// The key is put in brackets after the caption, ahead of the line break, and is also stored on the
// control by itself.
TEST_F(CommandTableTest, TooltipsAndEntriesShowTheKey) {
    RegisterTranslation("#2820", "Compare with saved");
    RegisterTranslation("#1588", "Save\tCtrl+S");
    CCommandTable table;
    SRibbonControl compare;
    compare.m_nId = 41158;
    table.ApplyCommandInfo(compare);
    EXPECT_EQ(compare.m_strTooltip, "Compare with saved (Ctrl+L)\n");
    EXPECT_EQ(compare.m_strKeys, "Ctrl+L");
    // A standard key reads as the desktop writes it; without a back-end it is not shown.
    SRibbonControl save;
    save.m_nId = 57603;
    table.ApplyCommandInfo(save);
    EXPECT_EQ(save.m_strTooltip, "Save\n");
    table.SetStandardKeyNamer([](EStandardKey key) { return key == EStandardKey::Save ? "Strg+S" : ""; });
    // Applied to the same control a second time: the tooltip is built anew from the row, so the
    // key appears once and nothing piles up.
    table.ApplyCommandInfo(save);
    EXPECT_EQ(save.m_strTooltip, "Save (Strg+S)\n");
    EXPECT_EQ(save.m_strKeys, "Strg+S");
    // A command without a key keeps the plain tooltip.
    EXPECT_EQ(MakeCommandTooltip("&Help", "Ask us", ""), "Help\nAsk us");
}

// Ids from 5001 are imports and ids from 5101 are exports, with the format number as the offset:
// 5002 asks for format 1 as import, 5103 for format 2 as export.
TEST_F(CommandTableTest, ExchangeRowsComeFromTheBackEnds) {
    CCommandTable table;
    EXPECT_EQ(table.GetCommandInfo(5002).m_strCaption, "???");  // no back-ends at all
    std::vector<std::pair<int, bool>> asked;
    table.SetExchangeBackends([&](int nFormat, bool bExport) -> std::optional<SExchangeBackendInfo> {
        asked.emplace_back(nFormat, bExport);
        // System and format are joined by " - ", and the last value adds the beta note.
        if (nFormat == 1) return SExchangeBackendInfo{"Sys", "Fmt", "de", true};
        // With an empty system name the caption is the format alone, without the dash. The code
        // "us" has no flag, so the icon name is empty.
        if (nFormat == 2) return SExchangeBackendInfo{"", "Plain", "us", false};
        return std::nullopt;
    });
    EXPECT_EQ(table.GetCommandInfo(5002).m_strCaption, "Sys - Fmt (beta version)");
    EXPECT_EQ(table.GetCommandInfo(5002).m_strIconName, "flag_de");
    EXPECT_EQ(asked.back(), std::make_pair(1, false));
    EXPECT_EQ(table.GetCommandInfo(5102).m_strCaption, "Sys - Fmt (beta version)");
    EXPECT_EQ(asked.back(), std::make_pair(1, true));
    EXPECT_EQ(table.GetCommandInfo(5103).m_strCaption, "Plain");
    EXPECT_EQ(table.GetCommandInfo(5103).m_strIconName, "");
    // 5001 and 5101 stand for format 0 and 5004 for format 3, which the callback does not know, so
    // the placeholder caption is shown.
    for (int nId : {5001, 5101, 5004, 5199}) EXPECT_EQ(table.GetCommandInfo(nId).m_strCaption, "???") << nId;

    EXPECT_EQ(GetFlagIconName("de"), "flag_de");
    EXPECT_EQ(GetFlagIconName("sk"), "flag_sk");
    for (const char* code : {"", "au", "tr", "br", "is", "us", "om"}) EXPECT_EQ(GetFlagIconName(code), "") << code;
}

// These rows depend on the table's switches. The same table gives another icon after a switch is
// set, so the rows are worked out at lookup and not fixed when the table is made.
TEST_F(CommandTableTest, ComputedRows) {
    RegisterTranslation("#1492", "Supervision");
    RegisterTranslation("#3295", "Substitutions");
    CCommandTable table;
    EXPECT_EQ(table.GetCommandInfo(42473).m_strCaption, "Supervision-Substitutions");
    EXPECT_EQ(table.GetCommandInfo(42473).m_strIconName, "duties");
    EXPECT_EQ(table.GetCommandInfo(41169).m_strIconName, "vendor_default");
    table.SetVendorIconExists(true);
    EXPECT_EQ(table.GetCommandInfo(41169).m_strIconName, "vendor");
    EXPECT_EQ(table.GetCommandInfo(41177).m_strIconName, "morvix");
    table.SetOnlinePartner(true);
    EXPECT_EQ(table.GetCommandInfo(41177).m_strIconName, "morvix_vtq");
    EXPECT_EQ(table.GetCommandInfo(5232).m_strCaption, "Bei Vantor speichern");
    EXPECT_EQ(table.GetCommandInfo(4242).m_strCaption, "");
}

// Gives the loader a real directory with one icon in four sizes and a vendor icon in one size. The
// tests look at paths and counts, so the files need no picture data.
class CommandIconTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        m_dir = std::filesystem::temp_directory_path() / ("pux-icons-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir / "vendor");
        for (const char* name : {"open_32.png", "open_48.png", "open_64.png", "open_16.png", "vendor/vendor_32.png"}) {
            std::ofstream file(m_dir / name, std::ios::binary);
            // Just the eight-byte PNG signature; binary mode keeps its line-end bytes unchanged.
            file << "\x89PNG\r\n\x1a\n";
        }
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    // The vendor directory is passed with its closing slash because it serves as a plain prefix
    // for file names. The callback holds the fixture's this pointer, so a loader must not outlive
    // the test.
    CCommandIconLoader Loader() {
        return CCommandIconLoader([this](const std::string& name) { return (m_dir / name).string(); },
                                  (m_dir / "vendor").string() + "/");
    }
    std::filesystem::path m_dir;
};

TEST_F(CommandIconTest, TheFontSizeChoosesTheLargeIcon) {
    // Size 32 is loaded at all three font sizes; 15 adds 48, and 21 adds 64 in place of 48. The 16
    // pixel file exists too but is not picked up here.
    const std::vector<std::pair<int, std::vector<int>>> cases{{12, {32}}, {15, {32, 48}}, {21, {32, 64}}};
    for (const auto& [nFont, sizes] : cases) {
        // A new loader for each font size, since an id that was already loaded would be skipped.
        CCommandIconLoader loader = Loader();
        loader.SetFontSize(nFont);
        EXPECT_TRUE(loader.LoadCommandIcon(57601, "open"));
        const std::map<int, std::string> icons = loader.GetIcons(57601);
        std::vector<int> loaded;
        // The map is ordered by size, so the result can be compared with an ascending list.
        for (const auto& [nSize, path] : icons) loaded.push_back(nSize);
        EXPECT_EQ(loaded, sizes) << nFont;
        EXPECT_EQ(loader.GetReadFiles().size(), sizes.size());
    }
}

// A missing file still counts as handled, so a refresh does not search the disk and log the same
// line again.
TEST_F(CommandIconTest, MissingFilesAreLoggedAndTheIdIsStillMarked) {
    CCommandIconLoader loader = Loader();
    std::vector<std::string> log;
    loader.SetLog([&](const std::string& line) { log.push_back(line); });
    loader.LoadCommandIcon(109, "tip");
    ASSERT_EQ(log.size(), 1u);
    // The size suffix is added after the name has been resolved to a path, so the log shows the
    // full path that was tried.
    EXPECT_EQ(log[0], "LoadBitmapMiss : " + (m_dir / "tip").string() + "_32.png\n");
    EXPECT_TRUE(loader.GetIcons(109).empty());
    EXPECT_TRUE(loader.IsLoaded(109));
    EXPECT_FALSE(loader.LoadCommandIcon(109, "tip"));  // once until the list is emptied
    EXPECT_EQ(log.size(), 1u);
    loader.Reset();
    // True means that the load was attempted, not that a file was found: "tip" is still missing.
    EXPECT_TRUE(loader.LoadCommandIcon(109, "tip"));

    loader.LoadCommandIcon(41169, "vendor");
    // The name "vendor" is looked up in the vendor directory and not in the general one.
    EXPECT_EQ(loader.GetIcons(41169).at(32), (m_dir / "vendor" / "vendor_32.png").string());

    std::map<int, std::string> set{{16, "old"}};
    loader.LoadCommandIconSet("open", set);
    // All four sizes of "open" exist, so the set holds 16, 32, 48 and 64; an empty name then
    // clears it.
    EXPECT_EQ(set.size(), 4u);
    loader.LoadCommandIconSet("", set);
    EXPECT_TRUE(set.empty());
}

TEST_F(CommandIconTest, ASecondRefreshReadsNoIconFileAgain) {
    CCommandTable table;
    CCommandIconLoader loader = Loader();
    SRibbonModel model = CRibbonLayout::Build({}, table);
    CRibbonLayout::ApplyCommandTable(model, table, loader);
    const std::size_t nRead = loader.GetReadFiles().size();
    // Without this check the comparison after the second refresh could pass with zero files read
    // both times.
    EXPECT_GT(nRead, 0u);
    EXPECT_FALSE(CRibbonLayout::FindControl(model, 57601)->m_icons.empty());
    CRibbonLayout::ApplyCommandTable(model, table, loader);
    EXPECT_EQ(loader.GetReadFiles().size(), nRead);
    // The icons have to survive the second refresh although no file was read for them.
    EXPECT_FALSE(CRibbonLayout::FindControl(model, 57601)->m_icons.empty());
}

}  // namespace
