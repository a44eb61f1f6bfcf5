// The program's command line: the version, a timetable file's summary, and the
// refusals (wrong command line, missing, newer or foreign files).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/PuxCommand.h"
#include "document/CPuxDoc.h"
#include "document/DocumentFixtures.h"
#include "model/CRok.h"
#include "platform/CArchive.h"
#include "records/CTrieda.h"

using namespace docfix;

TEST(CommandLine, SummaryVersionAndRefusals) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("pux-doc-cli-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Uses new streams for each run and overwrites out and err, so the checks after a call see
    // only that call's text. The codes expected below are 0 for success, 1 for a file that can't
    // be summarised and 2 for a wrong command line.
    auto Run = [](std::vector<std::string> args, std::string& out, std::string& err) {
        std::ostringstream o, e;
        const int rc = RunPuxCommand(args, o, e);
        out = o.str();
        err = e.str();
        return rc;
    };
    std::string out, err;
    EXPECT_EQ(Run({"--version"}, out, err), 0);
    // Only the start is compared, so more text may follow the version.
    EXPECT_EQ(out.rfind("pux 0.1.0", 0), 0u);
    EXPECT_EQ(Run({}, out, err), 2);

    CPuxDoc doc;
    doc.m_pRok->SetSchoolYearText("Hill School");
    auto* pTrieda = new CTrieda;
    pTrieda->SetName("1A");
    doc.m_pRok->AddTrieda(pTrieda, false);
    const std::string good = (dir / "good.pux").string();
    {
        CArchive ar(fs::path(good), CArchive::store);
        SerializeDocument(&doc, ar);
        // Closed before the command reads the file back, so that everything stored is on disk.
        ar.Close();
    }
    ASSERT_EQ(Run({good}, out, err), 0) << err;
    EXPECT_NE(out.find("School: Hill School\n"), std::string::npos);
    EXPECT_NE(out.find("Classes: 1\n"), std::string::npos);
    EXPECT_NE(out.find("Placed cards: 0\n"), std::string::npos);
    EXPECT_NE(out.find("Rooms with cards: 0\n"), std::string::npos);
    // The one class has no lessons, so it counts under Classes but not here.
    EXPECT_NE(out.find("Classes with lessons: 0\n"), std::string::npos);

    // With an open password nothing is summarised unless it is typed on a terminal; an input
    // that is no terminal is never read for it.
    doc.m_strPassword = "hidden-pw";
    const std::string locked = (dir / "locked.pux").string();
    {
        CArchive ar(fs::path(locked), CArchive::store);
        SerializeDocument(&doc, ar);
        ar.Close();
    }
    // Keeps the real standard input so it can be put back after the run. The result is stored and
    // checked only after that, so the checks run with the input restored.
    const int nSavedInput = ::dup(STDIN_FILENO);
    const int nNull = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(nNull, 0);
    ::dup2(nNull, STDIN_FILENO);
    const int nLocked = Run({locked}, out, err);
    ::dup2(nSavedInput, STDIN_FILENO);
    ::close(nNull);
    ::close(nSavedInput);
    EXPECT_EQ(nLocked, 1);
    EXPECT_TRUE(out.empty()) << out;
    EXPECT_NE(err.find("protected by an open password"), std::string::npos) << err;
    // The refusal must not give away the password stored in the file.
    EXPECT_EQ(err.find("hidden-pw"), std::string::npos);

    SFixture newer;
    newer.nVersion = 900;
    SFixture word;
    word.magic = "WORD";
    for (const auto& [name, bytes] : {std::pair{"newer.pux", MakeFixture(newer)}, std::pair{"word.pux", MakeFixture(word)}}) {
        const std::string path = (dir / name).string();
        // The stream is a temporary that closes at the end of this statement, so the bytes are
        // written before the run below opens the file.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        EXPECT_EQ(Run({path}, out, err), 1) << name;
        EXPECT_NE(err.find(path), std::string::npos) << err;
        EXPECT_TRUE(out.empty());
    }
    EXPECT_EQ(Run({(dir / "missing.pux").string()}, out, err), 1);
    EXPECT_NE(err.find("does not exist"), std::string::npos) << err;
    // A folder or a pipe is named for what it is.
    EXPECT_EQ(Run({dir.string()}, out, err), 1);
    EXPECT_NE(err.find("is a folder"), std::string::npos) << err;
    // Opening a pipe for reading normally waits for a writer, and none comes here. The command has
    // to recognise the pipe before such an open, or this test would hang instead of failing.
    ASSERT_EQ(::mkfifo((dir / "pipe.pux").c_str(), 0600), 0);
    EXPECT_EQ(Run({(dir / "pipe.pux").string()}, out, err), 1);
    EXPECT_NE(err.find("is a pipe"), std::string::npos) << err;
    // A wrong switch is named, with where the right ones are listed; nothing is loaded.
    const std::pair<std::vector<std::string>, std::string> wrong[] = {
        {{good, "/q"}, "pux: unknown switch /q\n"},
        {{"-x", good}, "pux: unknown switch -x\n"},
        {{"--frobnicate"}, "pux: unknown switch --frobnicate\n"},
        {{good, good}, "pux: one timetable file at a time for its summary\n"},
    };
    // The file good can be summarised, as shown above, so an empty out proves that the command
    // line is refused before any summary is printed. The whole of err is compared, so the usage
    // hint must follow each message exactly.
    for (const auto& [args, message] : wrong) {
        EXPECT_EQ(Run(args, out, err), 2) << message;
        EXPECT_EQ(err, message + "usage: see pux --help\n");
        EXPECT_TRUE(out.empty()) << out;
    }
    fs::remove_all(dir);
}
