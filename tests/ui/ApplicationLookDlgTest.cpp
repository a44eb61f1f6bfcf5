/*
 * Runs the look dialog without a user: the actions are queued first, and DoModal then works
 * through them. The checks compare the caller's SLookColours, the profile entries and the colours
 * that SLookColours::Current returns. The fixture sends the profile to a temporary file, so the
 * settings of the program itself stay out of the tests.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "DialogKitFixture.h"
#include "platform/CProfile.h"
#include "platform/DialogRunner.h"
#include "ui/CApplicationLookDlg.h"

namespace {

class ApplicationLookDlgTest : public DialogKitTest {
protected:
    void SetUp() override {
        DialogKitTest::SetUp();
        m_path = std::filesystem::temp_directory_path() / ("pux-look-" + std::to_string(::getpid()) + ".ini");
        // The process id in the name keeps test processes that run at the same time from sharing a
        // profile.
        SetProfilePathOverride(m_path);
    }
    void TearDown() override {
        SetProfilePathOverride({});
        std::filesystem::remove(m_path);
        // Comes after the override is lifted, so that colours saved by one test do not stay
        // current for the next.
        SLookColours::Reload();
        DialogKitTest::TearDown();
    }
    std::filesystem::path m_path;
};

TEST_F(ApplicationLookDlgTest, OkTakesTheColoursAndSavesThem) {
    SLookColours look;
    look.m_rgbPanel = RGB(1, 2, 3);
    CApplicationLookDlg dlg(look);
    QueueCall([](CDialog& d) {
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_LOOK_SHADOWS), BST_CHECKED);
        EXPECT_FALSE(d.GetDlgItem(IDC_LOOK_THEME_FIRST)->IsWindowVisible()) << "themes are hidden";
    });
    // The colour is queued ahead of the click that opens the chooser, so the answer is ready when
    // it is asked for.
    QueueColourChoice(RGB(10, 20, 30));
    QueueClick(IDC_LOOK_BACK);
    QueueCheck(IDC_LOOK_SHADOWS, BST_UNCHECKED);
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(look.m_rgbBack, RGB(10, 20, 30));
    EXPECT_EQ(look.m_rgbPanel, RGB(1, 2, 3));
    EXPECT_FALSE(look.m_bCardShadows);
    // The fallbacks, 0 here and 1 below, differ from the expected values, so a missing entry fails
    // the test.
    EXPECT_EQ(GetProfileInt("Settings", "m_PuxvrhBackColor", 0), static_cast<int>(RGB(10, 20, 30)));
    EXPECT_EQ(GetProfileInt("Settings", "CardShadows", 1), 0);
    // The views paint with what was saved, also when it is read back from the profile.
    EXPECT_EQ(SLookColours::Current().m_rgbBack, RGB(10, 20, 30));
    // Up to here the colours could come from memory; after the reload they must come from the
    // profile.
    SLookColours::Reload();
    EXPECT_EQ(SLookColours::Current().m_rgbBack, RGB(10, 20, 30));
    EXPECT_EQ(SLookColours::Current().m_rgbPanel, RGB(1, 2, 3));
    EXPECT_FALSE(SLookColours::Current().m_bCardShadows);
}

TEST_F(ApplicationLookDlgTest, DefaultsStayAfterCancelAndAChosenColourDoesNot) {
    SLookColours look;
    // Both start values differ from the defaults, so the checks below show that the button has
    // written to the caller's object.
    look.m_rgbBack = RGB(1, 1, 1);
    look.m_bCardShadows = false;
    CApplicationLookDlg dlg(look);
    QueueClick(IDC_LOOK_DEFAULTS);
    QueueColourChoice(RGB(9, 9, 9));
    QueueClick(IDC_LOOK_PANEL);
    QueueClick(IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(dlg.m_bDefaultsApplied);
    EXPECT_EQ(look.m_rgbBack, RGB(206, 206, 211));
    // The default panel colour, not the RGB(9, 9, 9) chosen after it: Cancel drops the choice but
    // not the defaults.
    EXPECT_EQ(look.m_rgbPanel, RGB(121, 121, 144));
    EXPECT_TRUE(look.m_bCardShadows);
}

}  // namespace
