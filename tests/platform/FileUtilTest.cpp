/*
 * Exercises the file helpers on the real file system: whole-file reads and writes, folder
 * creation, the data folder lookup, the path containment check and the replacement of a file in
 * one step. The fixture gives each test a scratch folder of its own, so counting the entries there
 * shows whether a write left a temporary file behind. The SafeFile tests share that fixture
 * through an empty subclass. Two tests change state of the whole process, a size limit with its
 * signal and an environment variable, and put it back before they end.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "platform/FileUtil.h"
#include "platform/SafeFile.h"

namespace fs = std::filesystem;

namespace {

class FileUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time apart, the test name keeps
        // the tests of one run apart. Ids are reused, so the folder is cleared first in case an
        // older run left it.
        m_dir = fs::temp_directory_path() /
                ("pux-fileutil-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Counts the direct entries of the scratch folder, links and subfolders included, without
    // going into them.
    int FileCount() const {
        int n = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(m_dir)) ++n;
        return n;
    }

    fs::path m_dir;
};

TEST_F(FileUtilTest, WriteReadAndAppend) {
    const fs::path file = m_dir / "a.txt";
    // The explicit length carries the string past its embedded NUL: 4 letters, CR, LF, NUL, 6
    // letters and the byte FF make 14.
    const std::string bytes("line\r\n\0binary\xFF", 14);
    ASSERT_TRUE(WriteStringToFile(file, bytes, false));
    bool ok = false;
    EXPECT_EQ(ReadFileToString(file, &ok), bytes);
    EXPECT_TRUE(ok);

    ASSERT_TRUE(WriteStringToFile(file, "tail", true));
    EXPECT_EQ(ReadFileToString(file), bytes + "tail");
    ASSERT_TRUE(WriteStringToFile(file, "new", false));
    EXPECT_EQ(ReadFileToString(file), "new");
    ASSERT_TRUE(WriteStringToFile(m_dir / "b.txt", "created by append", true));
    EXPECT_EQ(FileCount(), 2);  // no temporary file left behind

    // ok is set to true before each failing read, so a false afterwards comes from the call. The
    // empty result alone would look the same as an empty file.
    ok = true;
    EXPECT_EQ(ReadFileToString(m_dir / "missing.txt", &ok), "");
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_EQ(ReadFileToString(m_dir, &ok), "");
    EXPECT_FALSE(ok);
    // A write does not create missing parent folders, and a folder cannot be overwritten as a
    // file.
    EXPECT_FALSE(WriteStringToFile(m_dir / "no" / "folder.txt", "x", false));
    EXPECT_FALSE(WriteStringToFile(m_dir, "x", false));
}

TEST_F(FileUtilTest, FailedWriteLeavesTheOldFile) {
    const fs::path file = m_dir / "keep.txt";
    ASSERT_TRUE(WriteStringToFile(file, "old content", false));

    // A file-size limit makes the write fail part-way, as a full disk would.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Crossing the limit raises SIGXFSZ, which ends the process by default. While it is ignored,
    // the write returns an error that the helper can handle.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit goes down; the hard limit stays, so the old value can be set again
    // without privileges.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is checked only after the limit is lifted, because a file the test framework
    // writes to would be held to the same 4096 bytes.
    const bool written = WriteStringToFile(file, std::string(100000, 'x'), false);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadFileToString(file), "old content");
    EXPECT_EQ(FileCount(), 1);
}

TEST_F(FileUtilTest, CreateFolderTreeTrimsAndCreatesParents) {
    const std::string base = m_dir.string();
    // Blank, backslash, slash, CR and LF at the end are all cut, in whatever mix they come, so the
    // last folder is "c" and not "c ".
    EXPECT_TRUE(CreateFolderTree(base + "/a/b/c \\/\r\n"));
    EXPECT_TRUE(fs::is_directory(m_dir / "a" / "b" / "c"));
    EXPECT_FALSE(fs::exists(m_dir / "a" / "b" / "c "));
    EXPECT_TRUE(CreateFolderTree(base + "/a/b"));  // already there
    ASSERT_TRUE(WriteStringToFile(m_dir / "file", "x", false));
    // A plain file in the place of a parent makes the call fail, and so does a path of which
    // nothing is left after trimming.
    EXPECT_FALSE(CreateFolderTree(base + "/file/sub"));
    EXPECT_FALSE(CreateFolderTree(" \r\n"));
}

TEST_F(FileUtilTest, ProgramDataFolderFromEnvironmentOrBesideTheProgram) {
    const char* saved = std::getenv("PUX_DATA_DIR");
    // Copied at once, since the pointer from getenv may no longer be valid after the setenv and
    // unsetenv calls below.
    const std::string restore = saved ? saved : "";
    ::setenv("PUX_DATA_DIR", m_dir.c_str(), 1);
    EXPECT_EQ(GetProgramDataFolder(), m_dir);
    ::unsetenv("PUX_DATA_DIR");
    const fs::path found = GetProgramDataFolder();
    EXPECT_EQ(found.filename(), "data");
    EXPECT_TRUE(found.is_absolute());
    if (saved) ::setenv("PUX_DATA_DIR", restore.c_str(), 1);
}

TEST_F(FileUtilTest, IsPathInsideTable) {
    fs::create_directories(m_dir / "sub");
    const fs::path outside = m_dir.parent_path();
    fs::create_directory_symlink(outside, m_dir / "out");
    fs::create_directory_symlink(m_dir / "sub", m_dir / "in");
    // This sibling lies outside m_dir, so TearDown does not reach it and the last line of the test
    // removes it.
    fs::create_directories(m_dir.string() + "x");

    // Dots and links are resolved before the comparison, and a backslash separates folders like a
    // slash. "sub/../x" goes one down and one up and stays inside, while "sub/../../x" ends one
    // level above the base. "in" links to a folder inside and passes, "out" links to the parent
    // and fails. The target need not exist, and "." is the base itself, but an empty path is
    // refused.
    const std::pair<std::string, bool> cases[] = {
        {"file.txt", true},
        {"sub/x.png", true},
        {"sub/../x", true},
        {"./sub/.", true},
        {".", true},
        {"new/folder/file", true},
        {"in/x", true},
        {"../x", false},
        {"sub/../../x", false},
        {"..\\x", false},
        {"sub\\..\\..\\x", false},
        {"/etc/passwd", false},
        {"out/x", false},
        {"out", false},
        {"", false},
        {(m_dir / "sub" / "y").string(), true},
        {m_dir.string() + "x/y", false},  // a sibling whose name starts like the base
    };
    for (const auto& [candidate, expected] : cases)
        EXPECT_EQ(IsPathInside(m_dir, candidate), expected) << '"' << candidate << '"';
    EXPECT_TRUE(IsPathInside(m_dir.string() + "/", "sub"));
    // Here the base is the link to sub, so one step up already leaves it, although m_dir would
    // still contain the result.
    EXPECT_FALSE(IsPathInside(m_dir / "in", "../x"));
    fs::remove_all(m_dir.string() + "x");
}

}  // namespace

namespace {

class SafeFileTest : public FileUtilTest {};

}  // namespace

// Only plain files are read; writing replaces the file a link points to and keeps its mode.
TEST_F(SafeFileTest, PlainFilesOnlyAndLinksWrittenThrough) {
    const fs::path pipe = m_dir / "pipe";
    // Opening a pipe for reading normally waits for a writer. None exists here, so a reader that
    // did not check the file type first would hang the test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    bool ok = true;
    EXPECT_EQ(ReadFileToString(pipe, &ok), "");  // refused at once, not blocked
    EXPECT_FALSE(ok);
    EXPECT_FALSE(WriteStringToFile(pipe, "x", false));

    const fs::path real = m_dir / "real.ini";
    ASSERT_TRUE(WriteStringToFile(real, "old", false));
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    // The link's target is relative and has to be resolved from the folder of the link, not from
    // the current folder of the process.
    fs::create_symlink("real.ini", m_dir / "link.ini");
    ASSERT_TRUE(WriteStringToFile(m_dir / "link.ini", "new", false));
    EXPECT_TRUE(fs::is_symlink(m_dir / "link.ini"));
    EXPECT_EQ(ReadFileToString(real), "new");
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    std::string reason;
    // Renaming over a file needs write permission on its folder only, so the missing write bits
    // have to be checked for explicitly to get this refusal.
    ASSERT_EQ(::chmod(real.c_str(), 0444), 0);
    EXPECT_FALSE(SafeFile::Replace(real, std::string_view("x"), reason));
    EXPECT_EQ(reason, "The file is read-only");
    EXPECT_EQ(ReadFileToString(real), "new");
    EXPECT_EQ(FileCount(), 3);
}

// Flushed or not (a setting or a log), a replace is one step: the name holds the old file or
// the new one; a reader of the old file and a hard link to it keep the old bytes; the mode
// stays; nothing is left beside it.
TEST_F(SafeFileTest, AReplaceFlushedOrNotSwapsWholeFiles) {
    for (const bool bFlush : {true, false}) {
        const fs::path file = m_dir / (bFlush ? "flushed.ini" : "unflushed.ini");
        const fs::path hard = m_dir / (bFlush ? "flushed.old" : "unflushed.old");
        std::string reason;
        ASSERT_TRUE(SafeFile::Replace(file, std::string_view("old"), reason, bFlush)) << reason;
        ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
        fs::create_hard_link(file, hard);
        const int fdReader = ::open(file.c_str(), O_RDONLY);
        ASSERT_GE(fdReader, 0);
        ASSERT_TRUE(SafeFile::Replace(file, std::string_view("new content"), reason, bFlush)) << reason;
        EXPECT_EQ(ReadFileToString(file), "new content") << bFlush;
        EXPECT_EQ(ReadFileToString(hard), "old") << bFlush;
        // The buffer holds 8 bytes and the read returns 3, the length of "old". Had the file been
        // overwritten in place, the descriptor would deliver 8 of the 11 new bytes.
        char buf[8] = {};
        EXPECT_EQ(::read(fdReader, buf, sizeof buf), 3) << bFlush;
        ::close(fdReader);
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u) << bFlush;
    }
    EXPECT_EQ(FileCount(), 4);
}

TEST_F(SafeFileTest, ASaveRemovesTheStaleTemporaryFilesOfItsDocument) {
    // A process that has ended: the number of a child that exited.
    const pid_t child = ::fork();
    // _exit leaves the child at once, without the exit handlers and buffered output it copied from
    // the test program.
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    int nStatus = 0;
    ::waitpid(child, &nStatus, 0);
    const std::string dead = std::to_string(child);
    const auto plant = [&](const std::string& name, bool bOld) {
        const fs::path p = m_dir / name;
        ASSERT_TRUE(WriteStringToFile(p, "half a timetable"));
        if (!bOld) return;
        // The access time is left alone and the modification time goes back 3600 seconds, one
        // hour.
        const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
    };
    // Apart from the counter in the name, each of the later four files differs from this one in a
    // single condition: age, running process, document or form of the name. Each condition is thus
    // shown to protect a file by itself.
    plant(".plan.pux." + dead + ".3.tmp~", true);                         // killed save: removed
    plant(".plan.pux." + dead + ".4.tmp~", false);                        // newer than this program: kept
    plant(".plan.pux." + std::to_string(::getppid()) + ".5.tmp~", true);  // its process runs: kept
    plant(".other.pux." + dead + ".3.tmp~", true);                        // another document: kept
    plant(".plan.pux.x.3.tmp~", true);                                    // not a name of a save: kept
    std::string error;
    ASSERT_TRUE(SafeFile::Replace(m_dir / "plan.pux", std::string_view("new"), error)) << error;
    EXPECT_FALSE(fs::exists(m_dir / (".plan.pux." + dead + ".3.tmp~")));
    for (const std::string& kept :
         {".plan.pux." + dead + ".4.tmp~", ".plan.pux." + std::to_string(::getppid()) + ".5.tmp~",
          ".other.pux." + dead + ".3.tmp~", std::string(".plan.pux.x.3.tmp~")})
        EXPECT_TRUE(fs::exists(m_dir / kept)) << kept;
}
