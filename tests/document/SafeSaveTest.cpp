// Saving and opening timetable files on a shared disk: the temporary file of a save is
// made exclusively beside the real target (a planted link is never followed), the
// target keeps its permissions, a read-only file is refused, a save through a link
// writes the link's target, and two programs saving one file never mix their bytes.
// Opening names a folder or a pipe for what it is and refuses a file larger than any
// timetable before reading it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "DocumentFixtures.h"
#include "document/Backup.h"
#include "model/CRok.h"
#include "platform/SafeFile.h"
#include "records/CUcitel.h"

using namespace docfix;
namespace fs = std::filesystem;

namespace {

class SafeSave : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("pux-safe-save-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "backup");
        SetBackupFolder(m_dir / "backup");
        m_oldMask = ::umask(022);
    }
    void TearDown() override {
        ::umask(m_oldMask);
        SetBackupFolder({});
        fs::remove_all(m_dir);
    }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    static mode_t ModeOf(const std::string& path) {
        struct stat st {};
        EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
        return st.st_mode & 07777;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void Write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    /// Names in the folder besides the backup folder.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(m_dir))
            if (e.path().filename() != "backup") names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_dir;
    mode_t m_oldMask = 022;
    ScopedBoxes m_boxes;
};

void AddTeachers(CPuxDoc& doc, const std::string& marker, int n) {
    for (int i = 0; i < n; ++i) {
        auto* pUcitel = new CUcitel;
        pUcitel->SetName(marker + std::to_string(i));
        doc.m_pRok->AddUcitel(pUcitel);
    }
}

/// The marker all teachers of a loaded file share; empty when they do not share one.
std::string MarkerOf(const CPuxDoc& doc) {
    std::string marker;
    for (CUcitel* p : doc.m_pRok->m_lstUcitelia) {
        const std::string m = p->GetName().substr(0, 1);
        if (!marker.empty() && m != marker) return {};
        marker = m;
    }
    return marker;
}

}  // namespace

TEST_F(SafeSave, PermissionsAreKeptAndReadOnlyFilesRefused) {
    CPuxDoc doc;
    AddTeachers(doc, "T", 1);

    // A new file takes the usual mode of new files.
    const std::string fresh = Path("fresh.pux");
    ASSERT_TRUE(doc.OnSaveDocument(fresh));
    EXPECT_EQ(ModeOf(fresh), 0644u);

    for (mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0660}}) {
        SCOPED_TRACE(mode);
        const std::string path = Path("private.pux");
        ASSERT_TRUE(doc.OnSaveDocument(path));
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        doc.SetModifiedFlag();
        ASSERT_TRUE(doc.OnSaveDocument(path));
        EXPECT_EQ(ModeOf(path), mode);
    }

    // A read-only file is refused with a message that says so, and stays as it was.
    const std::string locked = Path("locked.pux");
    Write(locked, "keep me");
    ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
    ClearAskedBoxes();
    doc.SetModifiedFlag();
    EXPECT_FALSE(doc.OnSaveDocument(locked));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(Read(locked), "keep me");
    EXPECT_EQ(ModeOf(locked), 0444u);
    ASSERT_EQ(GetAskedBoxes().size(), 1u);
    EXPECT_NE(GetAskedBoxes()[0].m_strText.find("read-only"), std::string::npos) << GetAskedBoxes()[0].m_strText;
    EXPECT_EQ(Entries(), (std::vector<std::string>{"fresh.pux", "locked.pux", "private.pux"}));

    // A folder in the file's place is not replaced either.
    fs::create_directory(Path("folder.pux"));
    EXPECT_FALSE(doc.OnSaveDocument(Path("folder.pux")));
    EXPECT_NE(doc.GetLastError().find("folder"), std::string::npos) << doc.GetLastError();
    EXPECT_TRUE(fs::is_directory(Path("folder.pux")));
}

TEST_F(SafeSave, SavingThroughALinkWritesTheLinksTarget) {
    fs::create_directory(m_dir / "real");
    const std::string real = Path("real/school.pux");
    Write(real, "old");
    ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
    fs::create_symlink("real/school.pux", Path("relative.pux"));
    fs::create_symlink(Path("relative.pux"), Path("chain.pux"));

    CPuxDoc doc;
    AddTeachers(doc, "L", 2);
    ASSERT_TRUE(doc.OnSaveDocument(Path("chain.pux")));
    EXPECT_TRUE(fs::is_symlink(Path("chain.pux")));
    EXPECT_TRUE(fs::is_symlink(Path("relative.pux")));
    EXPECT_EQ(ModeOf(real), 0600u);
    CPuxDoc reread;
    ASSERT_TRUE(reread.ReadDocumentFile(real));
    EXPECT_EQ(reread.m_pRok->m_lstUcitelia.GetCount(), 2);

    // A link to a file that does not exist yet makes that file.
    fs::create_symlink("real/new.pux", Path("dangling.pux"));
    ASSERT_TRUE(doc.OnSaveDocument(Path("dangling.pux")));
    EXPECT_TRUE(fs::is_symlink(Path("dangling.pux")));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Path("real/new.pux"))));
}

TEST_F(SafeSave, PlantedLinksAtTemporaryNamesAreNeverFollowed) {
    const std::string victim = Path("victim.txt");
    Write(victim, "precious");
    const std::string path = Path("school.pux");
    CPuxDoc doc;
    AddTeachers(doc, "P", 1);
    ASSERT_TRUE(doc.OnSaveDocument(path));

    // Links at the next temporary names a save would try, and at the old fixed name.
    std::vector<fs::path> planted = SafeFile::NextTempNames(path, 10);
    planted.push_back(path + ".tmp~");
    for (const fs::path& p : planted) fs::create_symlink(victim, p);
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(Read(victim), "precious");
    for (const fs::path& p : planted) EXPECT_TRUE(fs::is_symlink(p)) << p;
    EXPECT_FALSE(fs::is_symlink(path));

    // With every name it would try taken, the save fails and still touches nothing.
    for (const fs::path& p : SafeFile::NextTempNames(path, SafeFile::kTempAttempts)) fs::create_symlink(victim, p);
    const std::string before = Read(path);
    doc.SetModifiedFlag();
    EXPECT_FALSE(doc.OnSaveDocument(path));
    EXPECT_EQ(Read(victim), "precious");
    EXPECT_EQ(Read(path), before);
    EXPECT_TRUE(doc.IsModified());
}

// Two programs save the same file over and over while a third reads it: every read
// finds one whole timetable of one of the writers, every save reports success (its own
// bytes were complete in place when it ended), and no temporary file is left.
TEST_F(SafeSave, TwoProcessesSavingOneFileNeverMixIt) {
    const std::string path = Path("shared.pux");
    {
        CPuxDoc first;
        AddTeachers(first, "P", 300);
        ASSERT_TRUE(first.OnSaveDocument(path));
    }
    constexpr int kSaves = 40;
    pid_t children[2] = {0, 0};
    const char* markers[2] = {"A", "B"};
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            SetQuietMode(true);
            int nFailed = 0;
            {
                CPuxDoc doc;
                AddTeachers(doc, markers[c], 300);
                for (int i = 0; i < kSaves; ++i) {
                    doc.SetModifiedFlag();
                    if (!doc.OnSaveDocument(path)) ++nFailed;
                }
            }
            ::_exit(nFailed);
        }
    }

    SetQuietMode(true);
    int nReads = 0;
    int status[2] = {-1, -1};
    bool bDone[2] = {false, false};
    while (!bDone[0] || !bDone[1]) {
        for (int c = 0; c < 2; ++c)
            if (!bDone[c] && ::waitpid(children[c], &status[c], WNOHANG) == children[c]) bDone[c] = true;
        CPuxDoc doc;
        ASSERT_TRUE(doc.ReadDocumentFile(path)) << doc.GetLastError();
        const std::string marker = MarkerOf(doc);
        ASSERT_TRUE(marker == "P" || marker == "A" || marker == "B") << "a mixed file";
        ASSERT_EQ(doc.m_pRok->m_lstUcitelia.GetCount(), 300);
        ++nReads;
    }
    SetQuietMode(false);
    EXPECT_GT(nReads, 0);
    for (int c = 0; c < 2; ++c) {
        ASSERT_TRUE(WIFEXITED(status[c]));
        EXPECT_EQ(WEXITSTATUS(status[c]), 0) << "saves of writer " << markers[c] << " reported as failed";
    }
    CPuxDoc last;
    ASSERT_TRUE(last.ReadDocumentFile(path));
    const std::string marker = MarkerOf(last);
    EXPECT_TRUE(marker == "A" || marker == "B");
    EXPECT_EQ(Entries(), std::vector<std::string>{"shared.pux"});
}

TEST_F(SafeSave, OpeningSaysWhatIsNotAFile) {
    SetQuietMode(true);
    fs::create_directory(Path("folder.pux"));
    ASSERT_EQ(::mkfifo(Path("pipe.pux").c_str(), 0600), 0);
    struct Case {
        const char* pszName;
        const char* pszSays;
    };
    for (const Case& c : {Case{"folder.pux", "is a folder"}, Case{"pipe.pux", "is a pipe"},
                          Case{"missing.pux", "does not exist"}}) {
        SCOPED_TRACE(c.pszName);
        CPuxDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(Path(c.pszName)));  // the backup step must not block on the pipe
        EXPECT_NE(doc.GetLastError().find(c.pszSays), std::string::npos) << doc.GetLastError();
        EXPECT_TRUE(doc.GetPathName().empty());
    }
    SetQuietMode(false);
}

// A file larger than any timetable is refused before it is read, and a large file that
// does not begin like a timetable is refused after its first bytes.
TEST_F(SafeSave, HugeFilesAreRefusedWithoutReadingThem) {
    SetQuietMode(true);
    CPuxDoc small;
    const Bytes head = small.SaveToBytes();
    const std::string big = Path("big.pux");
    const std::string word = Path("word.pux");
    {
        std::ofstream out(big, std::ios::binary);
        out.write(reinterpret_cast<const char*>(head.data()), 64);
    }
    Write(word, "this is no timetable at all");
    for (const std::string& p : {big, word})
        ASSERT_EQ(::truncate(p.c_str(), static_cast<off_t>(CPuxDoc::kMaxDocumentBytes + 4096)), 0);

    CPuxDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(big));
    EXPECT_NE(doc.GetLastError().find("too large"), std::string::npos) << doc.GetLastError();
    std::vector<std::uint8_t> bytes;
    std::string reason;
    EXPECT_EQ(CPuxDoc::ReadTimetableBytes(big, bytes, reason), CPuxDoc::FileReadResult::Unreadable);
    EXPECT_TRUE(bytes.empty());
    CPuxDoc doc2;
    EXPECT_FALSE(doc2.OnOpenDocument(word));
    EXPECT_NE(doc2.GetLastError().find("not a timetable"), std::string::npos) << doc2.GetLastError();
    EXPECT_EQ(CPuxDoc::ReadTimetableBytes(word, bytes, reason), CPuxDoc::FileReadResult::HeaderOnly);
    EXPECT_LE(bytes.size(), CPuxDoc::kHeaderCheckBytes);
    // Neither file was backed up: neither can be a timetable.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir / "backup"), fs::directory_iterator()), 0);
    SetQuietMode(false);
}
