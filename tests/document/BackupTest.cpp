// Local zip backups: archive names from path, title, reason and time; the single
// entry and its bytes; two backups of one minute; names that would leave the
// backup folder; and the document's backups on open, save and serialise.

#include <gtest/gtest.h>

#include <unistd.h>

#include <minizip/unzip.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "document/Backup.h"
#include "document/CPuxDoc.h"
#include "fixtures/SchoolGenerator.h"
#include "model/CRok.h"
#include "platform/FileUtil.h"

namespace fs = std::filesystem;

namespace {

/// 3 June 2024, 7:05:30 local time.
CTime JuneMorning() {
    // tm_year counts from 1900 and tm_mon from 0, so 5 is June. With tm_isdst at -1, mktime works
    // out summer time itself; the 0 left by the initialiser would mean standard time, and in a
    // zone with summer time the hour in the names would come out as 8 instead of 7.
    std::tm tm{};
    tm.tm_year = 2024 - 1900;
    tm.tm_mon = 5;
    tm.tm_mday = 3;
    tm.tm_hour = 7;
    tm.tm_min = 5;
    tm.tm_sec = 30;
    tm.tm_isdst = -1;
    return CTime(static_cast<std::int64_t>(std::mktime(&tm)));
}

struct SZipEntry {
    std::string name;
    std::string bytes;
};

/// Every entry of a zip archive, read back with minizip's reader.
std::vector<SZipEntry> ReadZip(const fs::path& path) {
    std::vector<SZipEntry> entries;
    unzFile uf = unzOpen64(path.c_str());
    if (!uf) {
        // ASSERT_* needs a function returning void, so the failure is recorded here and the caller
        // gets an empty list.
        ADD_FAILURE() << "not a zip archive: " << path;
        return entries;
    }
    for (int rc = unzGoToFirstFile(uf); rc == UNZ_OK; rc = unzGoToNextFile(uf)) {
        unz_file_info64 info{};
        char name[512] = {};
        unzGetCurrentFileInfo64(uf, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        // The buffer gets the full uncompressed size, so a single read takes the whole entry.
        SZipEntry entry{name, std::string(static_cast<std::size_t>(info.uncompressed_size), '\0')};
        EXPECT_EQ(unzOpenCurrentFile(uf), UNZ_OK);
        // The call returns the bytes copied or a negative error code, so one comparison catches
        // both a short read and a failed one. minizip compares the CRC on closing only when the
        // entry was read to its end.
        const int n = unzReadCurrentFile(uf, entry.bytes.data(), static_cast<unsigned>(entry.bytes.size()));
        EXPECT_EQ(n, static_cast<int>(entry.bytes.size()));
        EXPECT_EQ(unzCloseCurrentFile(uf), UNZ_OK);  // checks the CRC
        entries.push_back(std::move(entry));
    }
    unzClose(uf);
    return entries;
}

std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // With an error code the iterator does not throw: a folder that does not exist gives an empty
    // list, the same as an empty folder.
    for (const auto& e : fs::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
    // Directory order is unspecified, and callers pick names by index. "." sorts before "_", so
    // "plan_save.ziptt" comes ahead of "plan_save_2.ziptt".
    std::sort(names.begin(), names.end());
    return names;
}

class BackupFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep the folders of parallel runs apart.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_root = fs::temp_directory_path() / ("pux-backup-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        // Only the path is set; the folder itself is not created, so the backup code has to make
        // it.
        m_folder = m_root / "backups";
    }
    void TearDown() override {
        // The setting outlives the document that used it, so it is cleared before its folder is
        // deleted.
        SetBackupFolder({});
        fs::remove_all(m_root);
    }
    fs::path m_root;
    fs::path m_folder;
};

TEST(BackupNames, FromPathTitleReasonAndTime) {
    const SBackupStamp stamp = MakeBackupStamp(JuneMorning());
    // Month, day, hour and minute stand without leading zeros and the seconds are left out, so
    // 7:05:30 gives "7_5" and all backups of that minute share a name. Both kinds of slash
    // separate folders, a doubled ".pux" goes completely, and a path ending in a separator counts
    // as having no name.
    struct {
        const char* pathOrTitle;
        const char* reason;
        const char* expected;
    } const cases[] = {
        {"C:\\School\\plan.pux", "save", "timetable_2024_6_3__7_5_plan_save.ziptt"},
        {"C:\\a\\b.pux", "open", "timetable_2024_6_3__7_5_b_open.ziptt"},
        {"plan.pux", "auto", "timetable_2024_6_3__7_5_noname_auto.ziptt"},  // a title has no separator
        {"C:\\x.pux.pux", "open", "timetable_2024_6_3__7_5_x_open.ziptt"},
        {"/home/ann/plan.pux", "crash", "timetable_2024_6_3__7_5_plan_crash.ziptt"},
        {"/home/ann/", "save", "timetable_2024_6_3__7_5_noname_save.ziptt"},
        {"/home/ann/..", "open", "timetable_2024_6_3__7_5___open.ziptt"},
        {"/home/ann/a\x01.pux", "open", "timetable_2024_6_3__7_5_a__open.ziptt"},
        {"/home/ann/plan.pux", "../../x", "timetable_2024_6_3__7_5_plan_____x.ziptt"},
    };
    for (const auto& c : cases) EXPECT_EQ(MakeBackupFileName(stamp, c.pathOrTitle, c.reason), c.expected) << c.pathOrTitle;

    // Inside the archive the whole path is kept, with each ":", slash and dot turned into "_" and
    // ".pux" added; the ":" and "\" after the drive letter give the two underscores in
    // "C__School".
    EXPECT_EQ(MakeBackupEntryName("plan.pux"), "plan_pux.pux");
    EXPECT_EQ(MakeBackupEntryName("C:\\School\\plan.pux"), "C__School_plan_pux.pux");
    EXPECT_EQ(MakeBackupEntryName("../../etc/passwd"), "______etc_passwd.pux");

    // Linux allows 255 bytes in one file name; title and reason together have 700 here, so they
    // must be shortened.
    const std::string longName = MakeBackupFileName(stamp, "/x/" + std::string(400, 'a') + ".pux", std::string(300, 'r'));
    EXPECT_LT(longName.size(), 255u);
}

TEST_F(BackupFolder, CopyModeHoldsTheFileBytesAsTtPux) {
    // Random bytes include zeros and hardly compress, so treating the content as text or as a C
    // string would show. The fixed seed repeats the same data in each run.
    std::string bytes(100000, '\0');
    std::mt19937 rng(3);
    for (char& c : bytes) c = static_cast<char>(rng());
    const fs::path source = m_root / "b.pux";
    ASSERT_TRUE(WriteStringToFile(source, bytes));

    // Neither "backups" nor "deeper" exists yet, so both levels have to be created.
    const fs::path zip = SaveBackupOfFile(m_folder / "deeper", source.string(), "open", JuneMorning());
    ASSERT_FALSE(zip.empty());
    EXPECT_EQ(zip.filename(), "timetable_2024_6_3__7_5_b_open.ziptt");
    EXPECT_EQ(zip.parent_path(), m_folder / "deeper");
    const auto entries = ReadZip(zip);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "tt.pux");
    // Comparing inside EXPECT_TRUE keeps a failure from printing 100000 bytes.
    EXPECT_TRUE(entries[0].bytes == bytes);
}

TEST_F(BackupFolder, BackupsOfOneMinuteAreAllKept) {
    const fs::path source = m_root / "plan.pux";
    for (const char* content : {"first", "second", "third"}) {
        ASSERT_TRUE(WriteStringToFile(source, content));
        EXPECT_FALSE(SaveBackupOfFile(m_folder, source.string(), "save", JuneMorning()).empty());
    }
    const auto names = FilesIn(m_folder);
    ASSERT_EQ(names, (std::vector<std::string>{"timetable_2024_6_3__7_5_plan_save.ziptt",
                                               "timetable_2024_6_3__7_5_plan_save_2.ziptt",
                                               "timetable_2024_6_3__7_5_plan_save_3.ziptt"}));
    // The oldest backup keeps the plain name; later ones take a number and leave it untouched.
    EXPECT_EQ(ReadZip(m_folder / names[0])[0].bytes, "first");
    EXPECT_EQ(ReadZip(m_folder / names[1])[0].bytes, "second");
    EXPECT_EQ(ReadZip(m_folder / names[2])[0].bytes, "third");
}

TEST_F(BackupFolder, AMinuteWithManyBackupsTakesTheNextNumber) {
    // The numbers taken so far, 1 .. n: the next backup is n + 1, whatever n is.
    const SBackupStamp stamp = MakeBackupStamp(JuneMorning());
    const std::string plain = "timetable_2024_6_3__7_5_plan_save.ziptt";
    const auto numbered = [](int n) {
        return n == 1 ? std::string("timetable_2024_6_3__7_5_plan_save.ziptt")
                      : "timetable_2024_6_3__7_5_plan_save_" + std::to_string(n) + ".ziptt";
    };
    // Counts the numbers in use, whether by planted files or by real backups. At 7, for example, 1
    // to 4 are already there, 5 to 7 are planted and the backup must become 8.
    int nPlanted = 0;
    // The 0 has to come first: that backup creates the folder, which std::ofstream would not do.
    // The last round plants up to 998 and its backup takes 999, the highest number.
    for (const int nTaken : {0, 1, 2, 3, 7, 8, 9, 40, 998}) {
        for (; nPlanted < nTaken; ++nPlanted) std::ofstream(m_folder / numbered(nPlanted + 1)).put('x');
        const fs::path zip = WriteBackupZip(m_folder, plain, "tt.pux", "x", stamp);
        EXPECT_EQ(zip.filename(), numbered(nTaken + 1)) << nTaken << " taken";
        ++nPlanted;
    }
    // Every number taken: no backup, and nothing left behind.
    EXPECT_TRUE(WriteBackupZip(m_folder, plain, "tt.pux", "x", stamp).empty());
    // A leftover temporary file would be the 1000th entry.
    EXPECT_EQ(FilesIn(m_folder).size(), 999u);
}

TEST_F(BackupFolder, NothingIsLeftBehindOrOutsideTheFolder) {
    // A file that cannot be read gives no archive.
    EXPECT_TRUE(SaveBackupOfFile(m_folder, (m_root / "missing.pux").string(), "open", JuneMorning()).empty());
    EXPECT_TRUE(FilesIn(m_folder).empty());
    // Names that would leave the folder are refused.
    const SBackupStamp stamp = MakeBackupStamp(JuneMorning());
    // Only a bare file name is accepted: "sub/inner.ziptt" would stay inside the folder and is
    // still refused, and so is a backslash, which Linux allows in names. Joining an absolute path
    // with "/" drops the folder on its left, so "/tmp/abs.ziptt" would land in /tmp.
    for (const char* name : {"../escape.ziptt", "sub/inner.ziptt", "..\\escape.ziptt", "/tmp/abs.ziptt"})
        EXPECT_TRUE(WriteBackupZip(m_folder, name, "tt.pux", "x", stamp).empty()) << name;
    EXPECT_FALSE(fs::exists(m_root / "escape.ziptt"));
    EXPECT_TRUE(FilesIn(m_folder).empty());
}

TEST_F(BackupFolder, DocumentBacksUpOnOpenSaveAndBySerialising) {
    SetBackupFolder(m_folder);
    SSchoolSize size;
    size.nClasses = 4;
    size.nTeachers = 8;
    size.nRooms = 6;
    size.nLessons = 40;
    size.nStudents = 20;
    const fs::path path = m_root / "b.pux";
    {
        CPuxDoc doc;
        doc.AdoptRok(GenerateSchool(size, &doc));
        ASSERT_TRUE(doc.OnSaveDocument(path.string()));
    }
    bool ok = false;
    const std::string onDisk = ReadFileToString(path, &ok);
    ASSERT_TRUE(ok);

    CPuxDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path.string()));
    std::vector<std::string> open, save;
    // These backups carry the current time, so they are recognised by the end of their names.
    for (const std::string& name : FilesIn(m_folder)) {
        if (name.ends_with("_b_open.ziptt")) open.push_back(name);
        if (name.ends_with("_b_save.ziptt")) save.push_back(name);
    }
    ASSERT_EQ(open.size(), 1u);
    ASSERT_EQ(save.size(), 1u);
    // Both hold the file as it is on disk (the save's is made from the bytes it wrote).
    for (const std::string& name : {open[0], save[0]}) {
        const auto entries = ReadZip(m_folder / name);
        ASSERT_EQ(entries.size(), 1u) << name;
        EXPECT_EQ(entries[0].name, "tt.pux") << name;
        EXPECT_TRUE(entries[0].bytes == onDisk) << name;
    }

    // The automatic backup writes the document itself under its title.
    opened.SetModifiedFlag(true);
    // A title without a separator gives "noname" in the archive name, while the entry inside keeps
    // the title. This backup is no save: the document must stay modified and m_bBackupCopy must be
    // back at 0.
    opened.SaveLocalBackup("plan.pux", true, "auto");
    EXPECT_EQ(opened.m_bBackupCopy, 0);
    EXPECT_TRUE(opened.IsModified());
    std::vector<std::string> autos;
    for (const std::string& name : FilesIn(m_folder))
        if (name.ends_with("_noname_auto.ziptt")) autos.push_back(name);
    ASSERT_EQ(autos.size(), 1u);
    const auto serialised = ReadZip(m_folder / autos[0]);
    ASSERT_EQ(serialised.size(), 1u);
    EXPECT_EQ(serialised[0].name, "plan_pux.pux");
    CPuxDoc copy;
    // Loading the entry into a fresh document shows that it is a complete timetable file; lessons
    // and placed cards are then compared by count.
    ASSERT_TRUE(copy.LoadFromBytes(std::vector<std::uint8_t>(serialised[0].bytes.begin(), serialised[0].bytes.end())));
    EXPECT_EQ(copy.m_pRok->m_lstHodiny.GetCount(), opened.m_pRok->m_lstHodiny.GetCount());
    EXPECT_EQ(copy.GetPlacedCardCount(), opened.GetPlacedCardCount());
}

}  // namespace
