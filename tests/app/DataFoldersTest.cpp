/*
 * Checks how the data folders are worked out from defaults, the text of a path file and a school
 * id. ApplyPathFileText starts from the defaults and replaces a folder only where a line is
 * accepted, SetupDataFolders picks the file to read, and ApplySchoolFolders then fills in the
 * %school_id left in the result. A refused value falls back to the default folder. The paths hang
 * under a scoped folder of the test, and expected folders end with a slash.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AppTestUtil.h"
#include "app/DataFolders.h"

namespace {

class DataFoldersTest : public ::testing::Test {
protected:
    // Program, user and temporary folder, then the list of further folders a path file may lead
    // to. The paths are only put together here; a test that needs one on disk creates it.
    SDataFolderContext Ctx() const {
        return {m_root.Folder() + "program/", m_root.Folder() + "user/", m_root.Folder() + "tmp/",
                {m_root.Folder() + "allowed/"}};
    }
    app_test::CScopedFolder m_root;
};

TEST_F(DataFoldersTest, DefaultsLieInTheUserFolder) {
    const SDataFolders f = GetDefaultDataFolders(Ctx());
    EXPECT_EQ(f.m_strBackupFolder, m_root.Folder() + "user/backup/");
    EXPECT_EQ(f.m_strSubstFolder, m_root.Folder() + "user/supl/");
    EXPECT_EQ(f.m_strDesignsFolder, m_root.Folder() + "user/designs/");
    EXPECT_EQ(f.m_strUploadFolder, m_root.Folder() + "tmp/");
    EXPECT_EQ(GetSubstDataPath(f), m_root.Folder() + "user/supl/main.spl");
}

TEST_F(DataFoldersTest, RedirectionRules) {
    const std::string program = m_root.Folder() + "program/";
    const std::string tmp = m_root.Folder() + "tmp/";
    const std::string allowed = m_root.Folder() + "allowed/";
    const SDataFolders defaults = GetDefaultDataFolders(Ctx());
    struct Case {
        std::string text;
        // A pointer to member lets one table check a different folder in each row.
        std::string SDataFolders::*member;
        std::string expected;
    };
    // A value that starts with a backslash is taken below the program folder: "\data\supl\" gives
    // program/data/supl/, and a doubled first backslash gives the same. Keys are case-sensitive
    // and need their colon, the last of two lines for one key wins, and a missing end slash is
    // added. An empty Backup value gives an empty folder, not the default. %temp works for Upload
    // and Designs but not for Subst.
    const Case cases[] = {
        {"Subst:\\data\\supl\\\n", &SDataFolders::m_strSubstFolder, program + "data/supl/"},
        {"Subst:\\\\data\\supl\\\r\n", &SDataFolders::m_strSubstFolder, program + "data/supl/"},
        {"Upload: %temp\n", &SDataFolders::m_strUploadFolder, tmp},
        {"Upload:%tempXYZ\n", &SDataFolders::m_strUploadFolder, tmp},
        {"Designs:%temp\n", &SDataFolders::m_strDesignsFolder, tmp},
        {"subst:\\data\\supl\\\n", &SDataFolders::m_strSubstFolder, defaults.m_strSubstFolder},
        {"Backup:\n", &SDataFolders::m_strBackupFolder, ""},
        {"Backup " + allowed + "x\n", &SDataFolders::m_strBackupFolder, defaults.m_strBackupFolder},
        {"Backup: " + allowed + "x\n", &SDataFolders::m_strBackupFolder, allowed + "x/"},
        {"Backup:" + allowed + "one/\nBackup:" + allowed + "two/\n", &SDataFolders::m_strBackupFolder,
         allowed + "two/"},
        {"Unknown: x\nBackup: " + allowed + "\n", &SDataFolders::m_strBackupFolder, allowed},
        // Nothing leads out of the allowed folders.
        {"Backup: /etc/\n", &SDataFolders::m_strBackupFolder, defaults.m_strBackupFolder},
        {"Subst:\\..\\..\\etc\\\n", &SDataFolders::m_strSubstFolder, defaults.m_strSubstFolder},
        {"Backup: " + allowed + "../elsewhere/\n", &SDataFolders::m_strBackupFolder, defaults.m_strBackupFolder},
        {"Subst: D:\\supl\\\n", &SDataFolders::m_strSubstFolder, defaults.m_strSubstFolder},
        {"Subst: %temp\n", &SDataFolders::m_strSubstFolder, defaults.m_strSubstFolder},
    };
    for (const Case& c : cases) {
        std::vector<std::string> refused;
        const SDataFolders f = ApplyPathFileText(Ctx(), c.text, &refused);
        EXPECT_EQ(f.*(c.member), c.expected) << c.text;
    }
    std::vector<std::string> refused;
    ApplyPathFileText(Ctx(), "Backup: /etc/\n", &refused);
    // A refused line is handed back whole, with its key but without the line end.
    EXPECT_EQ(refused, std::vector<std::string>{"Backup: /etc/"});
}

TEST_F(DataFoldersTest, ASymbolicLinkCannotLeadOut) {
    // The link must really exist: by its text the path stays below the program folder, and only
    // resolving it shows that it ends in /etc.
    std::filesystem::create_directories(m_root / "program");
    std::filesystem::create_directory_symlink("/etc", m_root / "program" / "link");
    const SDataFolders f = ApplyPathFileText(Ctx(), "Backup:\\link\\\n");
    EXPECT_EQ(f.m_strBackupFolder, GetDefaultDataFolders(Ctx()).m_strBackupFolder);
}

TEST_F(DataFoldersTest, SchoolFolders) {
    const std::string allowed = m_root.Folder() + "allowed/";
    SDataFolders f = ApplyPathFileText(Ctx(), "Backup: " + allowed + "%school_id/backup\nDesigns: " + allowed +
                                                  "designs\nSubst:\\%school_id\\supl\n");
    // ApplySchoolFolders changes its argument, so each case works on a fresh copy of f, in which
    // the placeholder is still unfilled.
    SDataFolders withId = f;
    ApplySchoolFolders(withId, Ctx(), "gym42");
    EXPECT_EQ(withId.m_strBackupFolder, allowed + "gym42/backup/");
    EXPECT_EQ(withId.m_strSubstFolder, m_root.Folder() + "program/gym42/supl/");
    EXPECT_EQ(withId.m_strDesignsFolder, allowed + "designs/");

    SDataFolders withoutId = f;
    ApplySchoolFolders(withoutId, Ctx(), "");
    // With no id the whole folder goes back to its default; the placeholder is not just cut out,
    // which would give allowed/backup/ for every school.
    EXPECT_EQ(withoutId.m_strBackupFolder, GetDefaultDataFolders(Ctx()).m_strBackupFolder);
    EXPECT_EQ(withoutId.m_strSubstFolder, GetDefaultDataFolders(Ctx()).m_strSubstFolder);

    // A school id from outside is never a way out of the folder.
    SDataFolders hostile = f;
    ApplySchoolFolders(hostile, Ctx(), "../../etc");
    EXPECT_EQ(hostile.m_strBackupFolder, GetDefaultDataFolders(Ctx()).m_strBackupFolder);
}

TEST_F(DataFoldersTest, TheFirstReadablePathFileCounts) {
    const std::string allowed = m_root.Folder() + "allowed/";
    app_test::WriteBytes(m_root / "second.tyv", "Backup: " + allowed + "second\n");
    // The missing file is passed over and the second one is used; with no files at all the
    // defaults stay.
    const SDataFolders f =
        SetupDataFolders(Ctx(), {(m_root / "missing.tyv").string(), (m_root / "second.tyv").string()});
    EXPECT_EQ(f.m_strBackupFolder, allowed + "second/");
    EXPECT_EQ(SetupDataFolders(Ctx(), {}).m_strBackupFolder, GetDefaultDataFolders(Ctx()).m_strBackupFolder);
}

}  // namespace
