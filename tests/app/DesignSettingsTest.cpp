#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "app/DesignSettings.h"
#include "ui/SkinImage.h"

namespace {

using app_test::CAppTest;

TEST(DesignRulesTest, StoredValuesAreNormalised) {
    // The results are 12, 15 or 21. A size between two of them goes up, not to the nearest: 13
    // gives 15, and 16 gives 21 although 15 is closer. Below 12 the result is 12, and 40 comes
    // down to 21.
    const std::pair<int, int> fontSizes[] = {{14, 15}, {13, 15}, {40, 21}, {16, 21}, {10, 12}, {12, 12}, {15, 15}, {0, 12}};
    for (const auto& [stored, expected] : fontSizes) EXPECT_EQ(NormaliseFontSize(stored), expected) << stored;
    // A number outside the accepted ones becomes 695, even a near miss such as 691.
    const std::pair<int, int> colours[] = {{692, 692}, {695, 695}, {691, 695}, {0, 695}};
    for (const auto& [stored, expected] : colours) EXPECT_EQ(NormaliseRibbonColour(stored), expected) << stored;
    for (const char* skin : {"office", "line", "color", "standard"}) EXPECT_EQ(NormaliseSkinName(skin), skin);
    EXPECT_EQ(NormaliseSkinName("Office"), "office");
    // An unknown name is replaced as a whole, so path text from the profile does not end up in a
    // skin folder's name.
    EXPECT_EQ(NormaliseSkinName("../x"), "office");
    EXPECT_EQ(GetRibbonStyleFile(693), "OFFICE2007BLACK.INI");
    EXPECT_EQ(GetRibbonStyleFile(700), "OFFICE2007AQUA.INI");
}

TEST_F(CAppTest, DesignSettingsRoundTripThroughTheProfile) {
    EXPECT_EQ(LoadDesignSettings().m_nForceRtl, -1);  // absent: automatic
    RegWriteString("Loramesh", "Design", "FontSize", "14");
    RegWriteString("Loramesh", "Design", "Toolbar", "Office");
    // Text without a number ends at 695, the colour that 0 gives in the rules test.
    RegWriteString("Loramesh", "Design", "RibbonColor", "abc");
    RegWriteString("Loramesh", "Design", "ForceRtl", "1");
    SDesignSettings s = LoadDesignSettings();
    EXPECT_EQ(s.m_nFontSize, 15);
    EXPECT_EQ(s.m_strSkinName, "office");
    EXPECT_EQ(s.m_nRibbonColour, 695);
    EXPECT_EQ(s.m_nForceRtl, 1);
    s.m_strSkinName = "line";
    s.m_nFontSize = 21;
    ASSERT_TRUE(SaveDesignSettings(s));
    // Read as raw text to check the stored form itself; loading would normalise the value and
    // could hide a wrong one.
    EXPECT_EQ(RegReadString("Loramesh", "Design", "FontSize"), "21");
    EXPECT_EQ(LoadDesignSettings().m_strSkinName, "line");
}

TEST(SkinImagePathTest, ProbesInOrder) {
    std::vector<std::string> probed;
    std::set<std::string> present;
    // Both containers are captured by reference: assigning present later changes the answers, and
    // probed keeps growing until it is cleared.
    const auto exists = [&](const std::string& path) {
        probed.push_back(path);
        return present.count(path) > 0;
    };
    const std::string p = "/inst/";
    // Nothing exists: the four probes in their order, size 24 asked as 32.
    EXPECT_EQ(FindSkinImagePath(p, "line", "teacher", 24, exists), "");
    // Size 24 already means the 32-pixel file, so the fallback to 32 repeats the same path in each
    // folder. The comparison is exact, so dropping the repeated probe would fail here.
    EXPECT_EQ(probed, (std::vector<std::string>{p + "skins/line/teacher_32.png", p + "skins/line/teacher_32.png",
                                                p + "skins/standard/teacher_32.png",
                                                p + "skins/standard/teacher_32.png"}));
    probed.clear();
    EXPECT_EQ(FindSkinImagePath(p, "line", "teacher", 16, exists), "");
    EXPECT_EQ(probed, (std::vector<std::string>{p + "skins/line/teacher_16.png", p + "skins/line/teacher_32.png",
                                                p + "skins/standard/teacher_16.png",
                                                p + "skins/standard/teacher_32.png"}));

    present = {p + "skins/line/teacher_32.png", p + "skins/standard/teacher_16.png"};
    EXPECT_EQ(FindSkinImagePath(p, "line", "teacher", 24, exists), p + "skins/line/teacher_32.png");
    // The folder outranks the size: the skin's own 32-pixel picture wins over the standard one of
    // exactly 16 pixels.
    EXPECT_EQ(FindSkinImagePath(p, "line", "teacher", 16, exists), p + "skins/line/teacher_32.png");
    EXPECT_EQ(FindSkinImagePath(p, "office", "teacher", 16, exists), p + "skins/standard/teacher_16.png");

    // Standard-only names never come from the current skin.
    present = {p + "skins/line/flag_de_32.png", p + "skins/standard/flag_de_32.png"};
    probed.clear();
    EXPECT_EQ(FindSkinImagePath(p, "line", "flag_de", 16, exists), p + "skins/standard/flag_de_32.png");
    // The result alone would not show this: the current skin's folder must not even be asked,
    // although it holds a matching file.
    for (const std::string& path : probed) EXPECT_EQ(path.find("skins/line/"), std::string::npos) << path;
    EXPECT_EQ(FindSkinImagePath(p, "line", "flag_de", -1, exists), p + "skins/standard/flag_de");

    // No size: the base of the skin when its 32-pixel picture exists, else the standard base.
    present = {p + "skins/line/teacher_32.png"};
    EXPECT_EQ(FindSkinImagePath(p, "line", "teacher", -1, exists), p + "skins/line/teacher");
    // No standard file is present here, so the standard base comes back without a picture behind
    // it.
    EXPECT_EQ(FindSkinImagePath(p, "color", "teacher", -1, exists), p + "skins/standard/teacher");

    EXPECT_EQ(FindSkinImagePath(p, "line", "", 16, exists), "");
    // An absolute path is returned as given, with no skin or size added, though present does not
    // hold it.
    EXPECT_EQ(FindSkinImagePath(p, "line", "/given/path.png", 16, exists), "/given/path.png");
    EXPECT_EQ(FindSkinImagePath(p, "line", "../../secret", 16, exists), "");
}

TEST_F(CAppTest, TheApplicationServesSkinPicturesToTheKit) {
    WriteProfileString("Language", "Lang0", "e");
    RegWriteString("Loramesh", "Design", "Toolbar", "line");
    app_test::WriteBytes(ProgramFolder() + "skins/line/teacher_32.png", "png");
    app_test::WriteBytes(ProgramFolder() + "designs/general/x", "");
    CPuxApp app(Env());
    ASSERT_TRUE(app.InitInstance({}));
    // This free function takes no application, yet it answers with the skin of the running one.
    EXPECT_EQ(ResolveSkinImage("teacher", 24), ProgramFolder() + "skins/line/teacher_32.png");
    EXPECT_EQ(app.GetSkinImagePath("teacher", 16), ProgramFolder() + "skins/line/teacher_32.png");
    EXPECT_EQ(app.GetPicturePath(""), ProgramFolder() + "pictures/");
    EXPECT_EQ(app.GetPicturePath("a.png"), ProgramFolder() + "pictures/a.png");
    EXPECT_EQ(app.GetPicturePath("/x/a.png"), "/x/a.png");

    EXPECT_EQ(app.GetSchoolLogoPath(true), "");
    EXPECT_EQ(app.GetSchoolLogoPath(false), "");
    app_test::WriteBytes(app.GetGeneralDesignsFolder() + "SchoolLogo_template.png", "png");
    // With false the result is the bare file name, with true the full path.
    EXPECT_EQ(app.GetSchoolLogoPath(false), "SchoolLogo_template.png");
    app_test::WriteBytes(app.GetGeneralDesignsFolder() + "SchoolLogo.png", "png");
    // The template is still there, so SchoolLogo.png takes precedence over it. The same
    // application finds both new files, so the lookup is not fixed at start.
    EXPECT_EQ(app.GetSchoolLogoPath(true), app.GetGeneralDesignsFolder() + "SchoolLogo.png");
    app.ExitInstance();
}

}  // namespace
