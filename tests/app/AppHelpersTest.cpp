/*
 * Checks three application helpers: trimming menu texts, deleting a folder's files and finding
 * dialog pictures. The last two work on real files in a scoped folder, and the picture test also
 * reads the recorded message boxes.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "AppTestUtil.h"
#include "app/AppHelpers.h"
#include "platform/MessageBox.h"
#include "ui/CPictureButton.h"

namespace {

// Both the part after the tab and the trailing dots go, and so does a trailing colon.
TEST(AppHelpersTest, MenuTextsLoseTheirShortcut) {
    EXPECT_EQ(StripMenuShortcut("Open...\tCtrl+O"), "Open");
    EXPECT_EQ(StripMenuShortcut("Save:"), "Save");
    EXPECT_EQ(StripMenuShortcut(""), "");
}

// The folder itself goes only when nothing is left in it; a subfolder keeps its files and so its
// parent.
TEST(AppHelpersTest, DeleteFolderLeavesSubfolders) {
    app_test::CScopedFolder root;
    app_test::WriteBytes(root / "a" / "one.txt", "1");
    app_test::WriteBytes(root / "a" / "two.txt", "2");
    DeleteFolder((root / "a").string());
    EXPECT_FALSE(std::filesystem::exists(root / "a"));

    app_test::WriteBytes(root / "b" / "one.txt", "1");
    app_test::WriteBytes(root / "b" / "sub" / "kept.txt", "k");
    DeleteFolder((root / "b").string());
    EXPECT_FALSE(std::filesystem::exists(root / "b" / "one.txt"));
    EXPECT_TRUE(std::filesystem::exists(root / "b" / "sub" / "kept.txt"));
}

TEST(AppHelpersTest, DialogPicturesComeFromTheSkinsFolder) {
    app_test::CScopedFolder root;
    const std::string program = root.Folder();
    app_test::WriteBytes(root / "skins" / "dialogs" / "wizard.png", std::string("\x89PNG\r\n\x1a\n", 8) + "rest");
    ClearAskedBoxes();
    CPictureButton button;
    EXPECT_TRUE(SetDialogSkinPicture(program, "wizard", button));
    EXPECT_EQ(button.m_strPicture, program + "skins/dialogs/wizard.png");
    // A full path is accepted as well as a bare name.
    EXPECT_TRUE(SetDialogSkinPicture(program, program + "skins/dialogs/wizard.png", button));
    EXPECT_TRUE(GetAskedBoxes().empty());
    EXPECT_FALSE(SetDialogSkinPicture(program, "missing", button));
    ASSERT_EQ(GetAskedBoxes().size(), 1u);
    EXPECT_EQ(GetAskedBoxes()[0].m_strText, "Missing picture.");
    // An empty name fails silently: the box count stays at 1.
    EXPECT_FALSE(SetDialogSkinPicture(program, "", button));
    EXPECT_EQ(GetAskedBoxes().size(), 1u);
}

}  // namespace
