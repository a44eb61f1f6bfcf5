#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/PuxApplication.h"
#include "document/CPuxDoc.h"
#include "fixtures/SchoolGenerator.h"
#include "printing/render/CTlacZostava.h"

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

TEST(CommandLineTest, HelpNamesEveryReportKindANewTimetablePrints) {
    // The help named kinds 0, 1, 3 and 5 only. The numbers of the --report lines (single ones
    // and ranges "a-b"), up to the next switch.
    std::ostringstream out, err;
    ASSERT_EQ(RunPuxApplication({"--help"}, out, err), 0);
    const std::string help = out.str();
    const std::size_t from = help.find("--report N");
    ASSERT_NE(from, std::string::npos);
    const std::size_t to = help.find("\n  -", from);
    const std::string text = help.substr(from, to == std::string::npos ? std::string::npos : to - from);
    std::set<int> named;
    for (std::size_t i = 0; i < text.size();) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        std::size_t end = i;
        const int a = std::stoi(text.substr(i), &end);
        i += end;
        int b = a;
        if (i + 1 < text.size() && text[i] == '-' && std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
            b = std::stoi(text.substr(i + 1), &end);
            i += 1 + end;
        }
        for (int k = a; k <= b; ++k) named.insert(k);
    }
    CPuxDoc doc;
    SSchoolSize size;
    size.nClasses = 1;
    size.nTeachers = 1;
    size.nRooms = 1;
    size.nLessons = 1;
    size.nStudents = 0;
    doc.AdoptRok(GenerateSchool(size, &doc));
    ASSERT_GT(doc.m_Zostavy.GetCount(), 0);
    for (CObject* p : doc.m_Zostavy) {
        const int nKind = static_cast<CTlacZostava*>(p)->m_nTyp;
        EXPECT_TRUE(named.contains(nKind)) << "kind " << nKind << " (" << GetPrintKindName(nKind) << ")";
    }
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

TEST(CommandLineTest, SwitchesThatTheRunWouldPassOverAreRefused) {
    // Each was dropped without a word: a second file beside --print-pdf was not printed, /g beside
    // it generated nothing, and a window start took no notice of --report or the generator's
    // switches. Each is now a message on standard error and exit code 2, before any file opens.
    struct SCase {
        std::vector<std::string> args;
        const char* pszMessage;
    };
    const SCase cases[] = {
        {{"a.pux", "b.pux", "--print-pdf", "out.pdf"}, "--print-pdf prints one timetable file, not 2"},
        {{"a.pux", "/g", "--print-pdf", "out.pdf"}, "--print-pdf and /g cannot be combined"},
        {{"a.pux", "--report", "3"}, "--report goes with --print-pdf"},
        {{"a.pux", "--seed", "4"}, "go with /g"},
        {{"a.pux", "--threads=2"}, "go with /g"},
        {{"a.pux", "--repeat"}, "go with /g"},
        {{"a.pux", "--time-limit", "0"}, "go with /g"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszMessage);
        std::ostringstream out, err;
        EXPECT_EQ(RunPuxApplication(c.args, out, err), 2);
        EXPECT_NE(err.str().find(c.pszMessage), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
    }
    // Their right company is no error.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"a.pux", "--print-pdf", "out.pdf", "--report", "3"},
          std::vector<std::string>{"a.pux", "b.pux", "/g", "--seed", "4", "--threads=2", "--repeat", "--time-limit", "0"}})
        EXPECT_EQ(ParseCommandLine(args).m_strError, "") << args.back();
}

}  // namespace
