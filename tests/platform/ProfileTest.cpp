/*
 * Exercises the settings file through its string, integer and registry-style functions and through
 * CProfile objects on a given path. The fixture points the global path override at a file in a
 * fresh scratch folder, so that reads and writes stay away from the user's own settings. The tests
 * cover what survives a round trip, which lines a rewrite leaves alone, which names are refused
 * and how the location is chosen. Threads and processes then write one file at the same time. The
 * last test covers the read-once mode, where reads are served from a copy until a write takes in
 * the file as it then stands.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/CProfile.h"
#include "platform/FileUtil.h"

namespace fs = std::filesystem;

namespace {

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("pux-profile-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        // The cfg folder is not created here, so the first write has to create the parent folder
        // itself.
        m_path = m_dir / "cfg" / "pux.ini";
        SetProfilePathOverride(m_path);
    }
    void TearDown() override {
        // The override is global; left in place, it would point later code at the deleted folder.
        SetProfilePathOverride({});
        fs::remove_all(m_dir);
    }
    std::string FileText() const { return ReadFileToString(m_path); }

    fs::path m_dir;
    fs::path m_path;
};

/// Sets an environment variable for the scope and puts the old value back.
class EnvGuard {
public:
    // A null value removes the variable for the scope, which differs from setting it to an empty
    // string.
    EnvGuard(const char* name, const char* value) : m_name(name) {
        // The old value is copied, as the pointer from getenv may not survive the setenv below. If
        // the variable was not set, m_old stays empty and the destructor removes the variable
        // again.
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~EnvGuard() {
        if (m_old) ::setenv(m_name, m_old->c_str(), 1);
        else ::unsetenv(m_name);
    }
    // A copy would put the old value back a second time, possibly after other code has changed the
    // variable.
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the guard, as a string literal does.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST_F(ProfileTest, ValuesRoundTripAndRewritesKeepOneLine) {
    // Apart from Plain, these are values a simple line format could lose or misread. Line breaks
    // must be escaped to stay on one line, and then the backslash must be escaped too: the "\n" in
    // "C:\new\table\" would otherwise come back as a line break. Blanks at both ends, further
    // equals signs and a value that looks like a section header must come back unchanged.
    const std::vector<std::pair<std::string, std::string>> values = {
        {"Plain", "Arial"},
        {"Utf8", "Učiteľ Ťažký ü €"},
        {"Lines", "first\nsecond\r\nthird"},
        {"Backslashes", "C:\\new\\table\\"},
        {"Blanks", "  padded  "},
        {"Empty", ""},
        {"Equals", "a=b=c"},
        {"Brackets", "[Section]"},
        {"EscapeLike", "\\n is not a line break"},
    };
    for (const auto& [entry, value] : values) ASSERT_TRUE(WriteProfileString("Settings", entry, value)) << entry;
    ASSERT_TRUE(WriteProfileInt("Develop", "Quorvex", 1));
    // INT_MIN has no positive counterpart in int, so a reader that parsed the digits first and
    // then changed the sign would overflow.
    ASSERT_TRUE(WriteProfileInt("Develop", "Low", INT_MIN));

    // The default "?" equals none of the values, so the entry Empty also shows that a stored empty
    // string is not taken for a missing one.
    for (const auto& [entry, value] : values) EXPECT_EQ(GetProfileString("Settings", entry, "?"), value) << entry;
    EXPECT_EQ(GetProfileInt("Develop", "Quorvex", 0), 1);
    EXPECT_EQ(GetProfileInt("Develop", "Low", 0), INT_MIN);

    // Names match without regard to case; rewriting changes the line in place.
    EXPECT_EQ(GetProfileString("settings", "PLAIN", "?"), "Arial");
    ASSERT_TRUE(WriteProfileString("SETTINGS", "plain", "Verdana"));
    EXPECT_EQ(GetProfileString("Settings", "Plain"), "Verdana");
    // The file keeps the spelling of the first write: the value changes under [Settings] and
    // Plain, and neither a second section nor a second entry in the other case appears.
    const std::string text = FileText();
    EXPECT_EQ(text.find("Arial"), std::string::npos);
    EXPECT_EQ(text.find("[SETTINGS]"), std::string::npos);
    EXPECT_NE(text.find("\nPlain=Verdana\n"), std::string::npos);
    EXPECT_EQ(text.find("plain="), std::string::npos);

    // Missing file, section or entry give the default.
    EXPECT_EQ(GetProfileString("Settings", "Missing", "dflt"), "dflt");
    EXPECT_EQ(GetProfileString("Nowhere", "Plain", "dflt"), "dflt");
    EXPECT_EQ(GetProfileInt("Develop", "Missing", 42), 42);
}

TEST_F(ProfileTest, AnUnchangedValueLeavesTheFileAsItIs) {
    ASSERT_TRUE(WriteProfileString("Settings", "Plain", "Arial"));
    ASSERT_TRUE(WriteProfileString("Settings", "Lines", "first\nsecond"));
    // A replace puts a new file under the old name, so the inode number reveals a write even if
    // the bytes are the same. It gives 0 when the file cannot be examined.
    const auto inode = [&] {
        struct stat st {};
        return ::stat(m_path.c_str(), &st) == 0 ? st.st_ino : ino_t{0};
    };
    const ino_t nBefore = inode();
    const std::string text = FileText();
    // The same values (an escaped one among them, names in another case): no replacement.
    EXPECT_TRUE(WriteProfileString("Settings", "Plain", "Arial"));
    EXPECT_TRUE(WriteProfileString("SETTINGS", "lines", "first\nsecond"));
    EXPECT_EQ(inode(), nBefore);
    EXPECT_EQ(FileText(), text);
    // A changed value is written as before.
    EXPECT_TRUE(WriteProfileString("Settings", "Plain", "Verdana"));
    // The old file still exists while its replacement is created, so the two cannot share an inode
    // number.
    EXPECT_NE(inode(), nBefore);
    EXPECT_EQ(GetProfileString("Settings", "Plain"), "Verdana");
}

TEST_F(ProfileTest, IntegersThatAreNotWholeNumbersGiveTheDefault) {
    // Blanks around the number and a single sign are accepted, but the whole text has to be a
    // number: "12abc" gives the default 99 and not 12. 99999999999 is beyond the largest 32-bit
    // int, 2147483647, and gives the default instead of a cut-off value.
    const std::pair<const char*, int> cases[] = {
        {"12", 12}, {" -7 ", -7}, {"+3", 3}, {"+-3", 99}, {"12abc", 99}, {"abc", 99}, {"", 99}, {"99999999999", 99}, {"1.5", 99},
    };
    for (const auto& [text, expected] : cases) {
        ASSERT_TRUE(WriteProfileString("Init", "Value", text));
        EXPECT_EQ(GetProfileInt("Init", "Value", 99), expected) << '"' << text << '"';
    }
}

TEST_F(ProfileTest, DamagedLinesAreSkippedAndKept) {
    fs::create_directories(m_path.parent_path());
    // The text opens with a UTF-8 byte order mark and has CR LF line ends, neither of which may
    // end up in a name or value. The header without its closing bracket ends [Settings] but opens
    // no section, so Lost can be found under neither name.
    ASSERT_TRUE(WriteStringToFile(m_path,
                                  "\xEF\xBB\xBF"
                                  "Orphan=before any section\r\n"
                                  "[Settings]\r\n"
                                  "; a comment\r\n"
                                  "Skin=Blue\r\n"
                                  "this line is damaged\r\n"
                                  "=no name\r\n"
                                  "  Font = Arial\r\n"
                                  "[Broken\r\n"
                                  "Lost=under a damaged header\r\n"
                                  "[Language]\r\n"
                                  "Letter=s\r\n"));
    EXPECT_EQ(GetProfileString("Settings", "Skin"), "Blue");
    // Blanks around the name are dropped, but the one after the equals sign belongs to the value.
    // Values with leading blanks could not make the round trip otherwise.
    EXPECT_EQ(GetProfileString("Settings", "Font"), " Arial");
    EXPECT_EQ(GetProfileString("Language", "Letter"), "s");
    EXPECT_EQ(GetProfileString("Broken", "Lost", "none"), "none");
    EXPECT_EQ(GetProfileString("Settings", "Lost", "none"), "none");
    EXPECT_EQ(GetProfileString("", "Orphan", "none"), "none");

    // A write adds to the right section and leaves every other line as it was.
    ASSERT_TRUE(WriteProfileString("Settings", "Size", "10"));
    ASSERT_TRUE(WriteProfileString("Loramesh", "QozUser", "x"));
    const std::string text = FileText();
    for (const char* kept : {"; a comment", "this line is damaged", "=no name", "[Broken", "Lost=under"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept;
    // The new entry has to stand before the damaged header, because that line ends [Settings];
    // further down, it would not be found again. A section that does not exist yet goes behind the
    // existing ones.
    EXPECT_LT(text.find("Size=10"), text.find("[Broken"));
    EXPECT_GT(text.find("[Loramesh]"), text.find("Letter=s"));
    EXPECT_EQ(GetProfileString("Settings", "Size"), "10");
    EXPECT_EQ(GetProfileString("Language", "Letter"), "s");
}

TEST_F(ProfileTest, UnstorableNamesAndUnwritableFilesFailWithoutHarm) {
    ASSERT_TRUE(WriteProfileString("Settings", "Skin", "Blue"));
    const std::string before = FileText();
    // Names that would not come back from the file as written. An equals sign ends the entry name
    // early, a line break splits the line, a leading blank is trimmed on reading, and a leading
    // "[" or ";" turns the entry into a header or a comment. Refusing them has to leave the file
    // untouched.
    const std::pair<const char*, const char*> badNames[] = {
        {"", "Entry"}, {"Settings", ""}, {"Settings", "a=b"}, {"Settings", "line\nbreak"},
        {"Sec\ntion", "Entry"}, {" Settings", "Entry"}, {"Settings", "[Entry"}, {"Settings", ";Entry"},
    };
    for (const auto& [section, entry] : badNames) {
        EXPECT_FALSE(WriteProfileString(section, entry, "v")) << section << "/" << entry;
    }
    EXPECT_EQ(FileText(), before);

    // A profile path that is a folder cannot be written and stays a folder.
    SetProfilePathOverride(m_dir);
    EXPECT_FALSE(WriteProfileString("Settings", "Skin", "Red"));
    EXPECT_TRUE(fs::is_directory(m_dir));
}

TEST_F(ProfileTest, RegistryValuesNestTheKeyAndReadAtMost99Bytes) {
    ASSERT_TRUE(RegWriteString("Loramesh", "QozUser", "Positions", "1,2,3"));
    EXPECT_EQ(RegReadString("Loramesh", "QozUser", "Positions"), "1,2,3");
    // The first two arguments are joined with a backslash into one section name, so the plain
    // profile functions reach the same value under that name.
    EXPECT_NE(FileText().find("[Loramesh\\QozUser]\nPositions=1,2,3\n"), std::string::npos);
    EXPECT_EQ(GetProfileString("Loramesh\\QozUser", "Positions"), "1,2,3");
    // There is no default to pass here, so a missing value reads as an empty string, just like a
    // stored empty one.
    EXPECT_EQ(RegReadString("Loramesh", "QozUser", "Missing"), "");
    EXPECT_EQ(RegReadString("Loramesh", "Other", "Positions"), "");

    const std::string ascii(150, 'x');
    ASSERT_TRUE(RegWriteString("Loramesh", "QozUser", "Long", ascii));
    EXPECT_EQ(RegReadString("Loramesh", "QozUser", "Long"), std::string(99, 'x'));
    // 98 ASCII bytes, then a two-byte character that would straddle the limit: it is left out whole.
    ASSERT_TRUE(RegWriteString("Loramesh", "QozUser", "Cut", std::string(98, 'a') + "žž"));
    EXPECT_EQ(RegReadString("Loramesh", "QozUser", "Cut"), std::string(98, 'a'));
    // The limit applies to registry-style reads only: the file holds all 150 bytes and the plain
    // read returns them.
    EXPECT_EQ(GetProfileString("Loramesh\\QozUser", "Long"), ascii);
}

TEST_F(ProfileTest, LocationFollowsOverrideThenEnvironment) {
    // The fixture's override outranks the environment and has to be cleared before the variables
    // can have an effect.
    SetProfilePathOverride({});
    {
        EnvGuard pux("PUX_CONFIG_HOME", "/cfg/pux");
        EnvGuard xdg("XDG_CONFIG_HOME", "/cfg/xdg");
        // With both variables set, PUX_CONFIG_HOME wins. The file lies directly in that folder,
        // while the two more general locations below add a Tyv folder.
        EXPECT_EQ(GetProfilePath(), fs::path("/cfg/pux/pux.ini"));
        SetProfilePathOverride("/over/ride.ini");
        EXPECT_EQ(GetProfilePath(), fs::path("/over/ride.ini"));
        SetProfilePathOverride({});
    }
    {
        EnvGuard pux("PUX_CONFIG_HOME", nullptr);
        EnvGuard xdg("XDG_CONFIG_HOME", "/cfg/xdg");
        EXPECT_EQ(GetProfilePath(), fs::path("/cfg/xdg/Tyv/pux.ini"));
    }
    {
        EnvGuard pux("PUX_CONFIG_HOME", nullptr);
        EnvGuard xdg("XDG_CONFIG_HOME", nullptr);
        // With both configuration variables removed, the path falls back to .config in the home
        // folder, the default of the XDG base directory convention.
        EnvGuard home("HOME", "/home/tester");
        EXPECT_EQ(GetProfilePath(), fs::path("/home/tester/.config/Tyv/pux.ini"));
    }

    // The environment variable really moves the file.
    EnvGuard pux("PUX_CONFIG_HOME", (m_dir / "env").c_str());
    ASSERT_TRUE(WriteProfileString("versioncheck", "Last", "2024"));
    EXPECT_TRUE(fs::exists(m_dir / "env" / "pux.ini"));
    EXPECT_EQ(CProfile(m_dir / "env" / "pux.ini").GetString("versioncheck", "Last"), "2024");
}

TEST_F(ProfileTest, ConcurrentWritersLoseNothing) {
    // 6 threads write 15 entries each, 90 in all, into one file. Each write reads the file,
    // changes a line and replaces the whole, so two writes that overlapped without a lock would
    // drop one of the entries.
    constexpr int kThreads = 6;
    constexpr int kWrites = 15;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kWrites; ++i)
                WriteProfileInt("Thread" + std::to_string(t), "Entry" + std::to_string(i), t * 100 + i);
        });
    for (auto& thread : threads) thread.join();
    // The value names its writer: thread 2 stores 207 in Entry7. The default -1 is never written,
    // so a lost entry cannot pass for a stored one.
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kWrites; ++i)
            EXPECT_EQ(GetProfileInt("Thread" + std::to_string(t), "Entry" + std::to_string(i), -1), t * 100 + i);
}

TEST_F(ProfileTest, ProgramsWritingTheSameFileAtOnceLoseNothing) {
    // Two starts of the program at once (the second hands its file to the first and counts its
    // own use while the first records the file): each writer's keys all reach the file.
    constexpr int kWriters = 3;
    // 3 processes write 40 entries each, 120 in all. A lock that only holds between the threads of
    // one process would not keep these writers apart.
    constexpr int kWrites = 40;
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child has to leave through _exit. If it returned from the test body, it would run
        // TearDown and delete the folder the other writers are still using.
        if (pid == 0) {
            // The write stands to the left of && in the loop, so it runs even after an earlier one
            // has failed, and one failure is enough to keep bAll false.
            bool bAll = true;
            for (int i = 0; i < kWrites; ++i)
                bAll = WriteProfileInt("Writer" + std::to_string(w), "Entry" + std::to_string(i), w * 100 + i) && bAll;
            ::_exit(bAll ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int nStatus = 0;
        ASSERT_EQ(::waitpid(pid, &nStatus, 0), pid);
        // A child ends with 0 only if all its writes reported success, so a reported failure shows
        // up here and a silently lost entry in the count below.
        EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0);
    }
    // Lost entries are counted and checked once, so a failure gives their number instead of up to
    // 120 separate messages.
    int nMissing = 0;
    for (int w = 0; w < kWriters; ++w)
        for (int i = 0; i < kWrites; ++i)
            nMissing += GetProfileInt("Writer" + std::to_string(w), "Entry" + std::to_string(i), -1) == w * 100 + i ? 0 : 1;
    EXPECT_EQ(nMissing, 0);
}

}  // namespace

namespace {

TEST_F(ProfileTest, ABatchReadsTheFileOnceAndSeesItsOwnWrites) {
    ASSERT_TRUE(WriteProfileString("Web", "Site", "first"));
    ASSERT_TRUE(WriteProfileInt("versioncheck", "usage", 3));
    SetProfileFilesReadOnce(true);
    // This first read fills the copy that the following reads are served from.
    EXPECT_EQ(GetProfileString("Web", "Site"), "first");
    // Another program rewrites the file: the batch keeps what it read.
    ASSERT_TRUE(WriteStringToFile(m_path, "[Web]\nSite=second\n[versioncheck]\nusage=9\n"));
    EXPECT_EQ(GetProfileString("Web", "Site"), "first");
    EXPECT_EQ(GetProfileInt("versioncheck", "usage"), 3);
    // Writing what its copy holds writes nothing: the other program's file stays as it is.
    ASSERT_TRUE(WriteProfileString("Web", "Site", "first"));
    EXPECT_EQ(ReadFileToString(m_path), "[Web]\nSite=second\n[versioncheck]\nusage=9\n");
    // Its own write goes over the file as it now stands and is read back.
    ASSERT_TRUE(WriteProfileString("Language", "Lang0", "d"));
    EXPECT_EQ(GetProfileString("Language", "Lang0"), "d");
    // The write added Lang0 to the file's current content and renewed the copy: Site goes from
    // "first" to "second" and usage from 3 to 9. Writing out the old copy instead would have
    // undone the other program's change.
    EXPECT_EQ(GetProfileString("Web", "Site"), "second");
    EXPECT_EQ(GetProfileInt("versioncheck", "usage"), 9);
    // Another file (a test's override) is read once on its own.
    const fs::path other = m_dir / "other.ini";
    ASSERT_TRUE(WriteStringToFile(other, "[A]\nb=1\n"));
    // Copies are kept by file, so reading this one neither returns nor disturbs the values of the
    // first.
    EXPECT_EQ(CProfile(other).GetInt("A", "b"), 1);
    // The mode is global and the fixture does not reset it, so it has to be switched off here or
    // later tests would be served from copies.
    SetProfileFilesReadOnce(false);
    ASSERT_TRUE(WriteStringToFile(m_path, "[Web]\nSite=third\n"));
    EXPECT_EQ(GetProfileString("Web", "Site"), "third") << "off again: every read reads the file";
}

}  // namespace
