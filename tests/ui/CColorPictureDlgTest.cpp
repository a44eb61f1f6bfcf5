/*
 * Drives the colour and picture dialog and the custom fields dialog with queued actions, then
 * looks at the record they edit. The tests pin down when an edit reaches the record: colours and
 * the own-fonts switch take effect at once and survive Cancel, while the picture name and custom
 * fields wait for OK. Queued actions run in order inside DoModal, so they must be queued before
 * it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/Defs.h"
#include "model/CCustomFields.h"
#include "platform/FileUtil.h"
#include "records/CUcitel.h"
#include "ui/CColorPictureDlg.h"
#include "ui/CCustomFieldsDlg.h"
#include "ui/DialogKitFixture.h"

namespace {

using ColorPictureDlgTest = DialogKitTest;

TEST_F(ColorPictureDlgTest, ChosenColoursGoIntoTheRecordAtOnceWithThePaletteMark) {
    CUcitel u;
    u.m_rgbColor = RGB(1, 2, 3);
    u.m_bOwnFontColor = true;
    QueueColourChoice(RGB(200, 100, 50));
    QueueClick(IDC_CP_COLOUR);
    QueueCall([](CDialog& d) {
        EXPECT_TRUE(d.GetDlgItem(IDC_CP_PRINT_FONT)->IsWindowVisible());
        EXPECT_FALSE(d.GetDlgItem(IDC_CP_SCREEN_PREVIEW)->IsWindowVisible());  // not asked for
    });
    // Serves the next click only. No colour is left for the click after it, which therefore acts
    // as a cancelled chooser.
    QueueColourChoice(RGB(9, 9, 9));
    QueueClick(IDC_CP_PRINT_FONT2);
    QueueClick(IDC_CP_PRINT_FONT);   // the chooser is cancelled: the colour stays
    QueueClick(IDCANCEL);
    CColorPictureDlg dlg(&u);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The stored value is the chosen colour with the palette mark added, so comparing with the
    // plain RGB value would fail.
    EXPECT_EQ(u.m_rgbColor, RGB(200, 100, 50) | kPaletteRelativeMark);
    EXPECT_EQ(u.m_rgbFontPrint2, RGB(9, 9, 9) | kPaletteRelativeMark);
    // Untouched by the cancelled chooser, and so without the palette mark.
    EXPECT_EQ(u.m_rgbFontPrint, kDefaultFontColour);
}

TEST_F(ColorPictureDlgTest, ClearingOwnFontsZeroesTheScreenColourEvenOnCancel) {
    CUcitel u;
    u.m_bOwnFontColor = true;
    u.m_rgbFontScreen = RGB(10, 20, 30);
    // Unchecking hides the font buttons and changes the record straight away; the Cancel below
    // does not bring the old screen colour back.
    QueueCheck(IDC_CP_OWN_FONTS, BST_UNCHECKED);
    QueueCall([](CDialog& d) { EXPECT_FALSE(d.GetDlgItem(IDC_CP_PRINT_FONT)->IsWindowVisible()); });
    QueueClick(IDCANCEL);
    CColorPictureDlg dlg(&u);
    dlg.DoModal();
    EXPECT_FALSE(u.m_bOwnFontColor);
    EXPECT_EQ(u.m_rgbFontScreen, 0u);
}

TEST_F(ColorPictureDlgTest, PictureIsChosenFromThePicturesFolderAndStoredOnOk) {
    // A data folder of the test's own, so the program's folder stays untouched.
    const char* oldData = std::getenv("PUX_DATA_DIR");
    // Copied because setenv may invalidate the text that getenv returned. Later the pointer serves
    // just to tell whether the variable was set.
    const std::string savedData = oldData ? oldData : "";
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("pux-colour-picture-" + std::to_string(::getpid()));
    ::setenv("PUX_DATA_DIR", data.c_str(), 1);
    // Asked for after PUX_DATA_DIR is set, so that the folder lies under the test's own data
    // folder.
    const std::filesystem::path folder = GetProgramDataFolder() / "pictures";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "colour-picture-test.png";
    // One byte and no real picture: the choice is made by file name.
    std::ofstream(file) << "x";
    CUcitel u;
    // A name with no file in the new folder, so the check after OK shows that it was replaced.
    u.m_strPictureName = "old.png";
    QueueSelectText(IDC_CP_PICTURE, "colour-picture-test.png");
    QueueCall([](CDialog& d) { EXPECT_TRUE(d.GetDlgItem(IDC_CP_PICTURE_CLEAR)->IsWindowVisible()); });
    QueueClick(IDOK);
    CColorPictureDlg dlg(&u);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(u.m_strPictureName, "colour-picture-test.png");
    // Clearing removes the picture; Cancel keeps the record's name.
    QueueClick(IDC_CP_PICTURE_CLEAR);
    // The clear button disappears once there is no picture in the dialog, though the record still
    // has its name.
    QueueCall([](CDialog& d) { EXPECT_FALSE(d.GetDlgItem(IDC_CP_PICTURE_CLEAR)->IsWindowVisible()); });
    QueueClick(IDCANCEL);
    CColorPictureDlg again(&u);
    again.DoModal();
    EXPECT_EQ(u.m_strPictureName, "colour-picture-test.png");
    std::filesystem::remove_all(data);
    // A variable that was not set before is removed again rather than left empty, so later tests
    // see the same environment.
    if (oldData) ::setenv("PUX_DATA_DIR", savedData.c_str(), 1);
    else ::unsetenv("PUX_DATA_DIR");
}

using CustomFieldsDlgTest = DialogKitTest;

TEST_F(CustomFieldsDlgTest, EditsTheFieldsInPlaceAndAddsANewOne) {
    CUcitel u;
    u.CreateCustomFields(CustomFieldTableTeachers);
    // A reference to the record's own fields. The dialogs get its address, so OK changes the
    // record directly.
    CCustomFields& fields = *u.m_pCustomFields;
    fields.SetValueKeepName("Office", "B12");
    fields.SetValueKeepName("Phone", "#2917");   // a value, never a text id
    QueueCall([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_CUSTOM_FIRST_FIELD), "B12");
        // The edit controls have consecutive ids in the order of the fields: Office is the first,
        // Phone the next.
        EXPECT_EQ(d.GetDlgItemText(IDC_CUSTOM_FIRST_FIELD + 1), "#2917");
    });
    QueueSetText(IDC_CUSTOM_FIRST_FIELD, "C3");
    // Name and value are entered separately; OK joins them into a third field beside the two
    // existing ones.
    QueueSetText(IDC_CUSTOM_NEW_NAME, "Locker");
    QueueSetText(IDC_CUSTOM_NEW_VALUE, "17");
    QueueClick(IDOK);
    CCustomFieldsDlg dlg(&fields);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(fields.GetValue("Office"), "C3");
    // Still the literal text after a pass through the dialog and OK, not a translation of it.
    EXPECT_EQ(fields.GetValue("Phone"), "#2917");
    EXPECT_EQ(fields.GetValue("Locker"), "17");

    // A second dialog on the same fields: its edit is dropped by Cancel, so the C3 from the first
    // one stays.
    QueueSetText(IDC_CUSTOM_FIRST_FIELD, "gone");
    QueueClick(IDCANCEL);
    CCustomFieldsDlg cancelled(&fields);
    cancelled.DoModal();
    EXPECT_EQ(fields.GetValue("Office"), "C3");
}

}  // namespace
