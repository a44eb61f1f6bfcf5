// Substitution mode's start: the substitution folder is made on a first start without a word,
// damaged data are announced once and kept, and the demo school's substitution data open.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AppFixture.h"
#include "app/CPuxApp.h"
#include "platform/MessageBox.h"
#include "substitutions/CSuplDoc.h"

namespace {

struct SubstitutionStartTest : app_test::CAppTest {};

TEST_F(SubstitutionStartTest, FirstStartDamagedDataAndTheDemo) {
    const std::filesystem::path supl = UserFolder() + "supl";
    {
        CPuxApp app(Env());
        ASSERT_TRUE(app.InitInstance({"-Z1"}));
        EXPECT_TRUE(std::filesystem::is_directory(supl));
        EXPECT_TRUE(GetAskedBoxes().empty());
        ASSERT_NE(app.GetSubstitutionDocument(), nullptr);
        EXPECT_GT(app.GetSubstitutionDocument()->m_nDayCount, 0);
        EXPECT_EQ(app.ExitInstance(), 0);
    }
    EXPECT_TRUE(std::filesystem::exists(supl / "main.spl"));  // closing stored it

    std::ofstream(supl / "main.spl", std::ios::binary | std::ios::trunc) << "damaged";
    ClearAskedBoxes();
    {
        CPuxApp app(Env());
        ASSERT_TRUE(app.InitInstance({"-Z1"}));
        const auto boxes = GetAskedBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].m_strText.find("damaged"), std::string::npos);
        EXPECT_EQ(app.ExitInstance(), 0);
    }
    std::ifstream kept(supl / "main.spl.damaged", std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "damaged");

    // The demo's substitution data in the folder: its timetable is the current day's.
    std::filesystem::remove_all(supl);
    std::filesystem::create_directories(supl);
    for (const auto& entry : std::filesystem::directory_iterator(GetProgramDataFolder() / "demos" / "supl"))
        std::filesystem::copy_file(entry.path(), supl / entry.path().filename());
    ClearAskedBoxes();
    CPuxApp app(Env());
    ASSERT_TRUE(app.InitInstance({"-Z1"}));
    EXPECT_TRUE(GetAskedBoxes().empty());
    ASSERT_NE(app.GetSubstitutionDocument(), nullptr);
    EXPECT_NE(app.GetSubstitutionDocument()->GetRokForDay(-1), nullptr);
    EXPECT_EQ(app.ExitInstance(), 0);
}

}  // namespace
