// File objects of the school year: the dates and kind of a substitution backup read from its
// name, the folder scan, and the pruning of old automatic backups at a month's cut-off.

#include <gtest/gtest.h>

#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "document/FileRokObj.h"
#include "platform/CObList.h"
#include "platform/Translate.h"

namespace {

namespace fs = std::filesystem;

TEST(FileRokObj, SubstitutionBackupNamesGiveTheirDatesAndKind) {
    struct SCase {
        const char* pszName;
        const char* pszFirst;
        const char* pszSecond;
        const char* pszKind;
    };
    const SCase cases[] = {
        {"autosave_school_STAT20240228_20240301S.zipsubst", "2024-02-28", "2024-03-01", "#3862"},
        {"backup_STAT0_20240301S.zipsubst", "", "2024-03-01", "#3863"},
        {"school.zipsubst", "", "", "#3863"},
        {"STAT20240230_20240301S", "", "2024-03-01", "#2544"},  // no 30 February
        {"", "", "", "#2544"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        CFileRokObjSuplBackup backup;
        backup.m_strPath = std::string("/backups/") + c.pszName;
        if (!*c.pszName) backup.m_strPath.clear();
        backup.ParseDateStamps();
        EXPECT_EQ(backup.GetColumnText(kFileRokColumnFirstDate), c.pszFirst);
        EXPECT_EQ(backup.GetColumnText(kFileRokColumnSecondDate), c.pszSecond);
        EXPECT_EQ(backup.GetColumnText(kFileRokColumnKind), TranslateText(c.pszKind));
    }
    CFileRokObjSuplBackup backup;
    CObList properties;
    backup.GetProperties(properties);
    EXPECT_GE(properties.GetCount(), 5);
    for (CObject* p : properties) delete p;
}

class FileRokFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = fs::temp_directory_path() / ("pux-file-rok-" + std::to_string(::getpid()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder / "folder.ziptt");
        for (const char* name : {"a.ziptt", "b.ziptt", "c.pux", "autosave_1.zipsubst", "manual.zipsubst"})
            std::ofstream(m_folder / name) << "x";
    }
    void TearDown() override { fs::remove_all(m_folder); }
    fs::path m_folder;
};

TEST_F(FileRokFolderTest, ScanListsTheMatchingFilesWithTheirTimes) {
    CObList files;
    ScanFolderForFiles([] { return std::make_unique<CFileRokObj>(); }, files, m_folder, "*.ziptt");
    ASSERT_EQ(files.GetCount(), 2);  // not the folder named like one
    for (CObject* p : files) {
        auto* pFile = static_cast<CFileRokObj*>(p);
        EXPECT_EQ(fs::path(pFile->m_strPath).extension(), ".ziptt");
        pFile->ReadFileTime();
        EXPECT_EQ(pFile->m_strTimeText.size(), 16u);  // "YYYY-MM-DD HH:MM"
        delete p;
    }
    CObList none;
    ScanFolderForFiles([] { return std::make_unique<CFileRokObj>(); }, none, m_folder / "missing", "");
    EXPECT_EQ(none.GetCount(), 0);
}

TEST_F(FileRokFolderTest, TheCutOffDeletesAutomaticBackupsMadeBeforeItsMonthOnly) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    const int nYear = tm.tm_year + 1900;
    // A cut-off in January of this year keeps what was made this year.
    EXPECT_EQ(DeleteFilesCreatedBefore(m_folder, "autosave_", "*.zipsubst", nYear, 1), 0);
    EXPECT_TRUE(fs::exists(m_folder / "autosave_1.zipsubst"));
    // A cut-off in January of next year deletes it (made in this year's months, December too),
    // never the manual backup.
    EXPECT_EQ(DeleteFilesCreatedBefore(m_folder, "autosave_", "*.zipsubst", nYear + 1, 1), 1);
    EXPECT_FALSE(fs::exists(m_folder / "autosave_1.zipsubst"));
    EXPECT_TRUE(fs::exists(m_folder / "manual.zipsubst"));
    EXPECT_TRUE(fs::exists(m_folder / "a.ziptt"));
}

}  // namespace
