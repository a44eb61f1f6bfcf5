#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/PuxApplication.h"

namespace {

TEST(CommandLineTest, SwitchesAreWholeArguments) {
    const SCommandLine cl = ParseCommandLine({"/dde", "-W", "/home/g/school.pux", "/auto"});
    EXPECT_TRUE(cl.m_bDde);
    EXPECT_TRUE(cl.m_bOpenDetached);
    EXPECT_TRUE(cl.m_bAuto);
    EXPECT_FALSE(cl.m_bBatchSwitch);
    EXPECT_EQ(cl.m_files, std::vector<std::string>{"/home/g/school.pux"});
    EXPECT_EQ(cl.GetText(), "/dde -W /home/g/school.pux /auto");

    EXPECT_TRUE(IsApplicationShellCommand({}));
    EXPECT_TRUE(IsApplicationShellCommand({"--help"}));
    EXPECT_TRUE(IsApplicationShellCommand({"-Z1"}));
    EXPECT_FALSE(IsApplicationShellCommand({"school.pux"}));
    EXPECT_FALSE(IsApplicationShellCommand({"--version"}));
    EXPECT_FALSE(WantsApplicationWindows({"/g", "x.pux"}));
    EXPECT_TRUE(WantsApplicationWindows({}));
}

TEST(CommandLineTest, HelpListsEverySwitch) {
    std::ostringstream out, err;
    EXPECT_EQ(RunPuxApplication({"--help"}, out, err), 0);
    for (const char* sw : {"--version", "--help", "/dde", "/xtutor", "/auto", "-Z1", "-W", "/g", "/G", "-Z2", "-XML_OUT",
                           "FILE.pux"})
        EXPECT_NE(out.str().find(sw), std::string::npos) << sw;
    EXPECT_EQ(err.str(), "");
}

TEST(CommandLineTest, TheExportsThatAreNotBuiltSaySoAndFail) {
    // Neither export is part of this version: each says so and ends with 1, also beside /g
    // (which the export switches turn off), instead of a start that writes nothing and ends with 0.
    const std::vector<std::string> cases[] = {{"-Z2", "school.pux"}, {"-XML_OUT", "school.pux"}, {"/g", "-Z2", "school.pux"}};
    for (const std::vector<std::string>& args : cases) {
        SCOPED_TRACE(args.front());
        std::ostringstream out, err;
        EXPECT_EQ(RunPuxApplication(args, out, err), 1);
        EXPECT_NE(err.str().find("not part of this version"), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
    }
}

}  // namespace
