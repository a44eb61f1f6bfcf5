// Restoring the substitution data from a backup: the data come back byte for byte; a backup
// without "main.spl" or with an entry outside the folder changes nothing.

#include <gtest/gtest.h>

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "substitutions/SuplFixture.h"
#include "substitutions/planner/SuplRestore.h"

namespace {

// Binary mode keeps newline translation out of the byte comparison. A file that cannot be opened
// reads as an empty string, the same as an empty file.
std::string RestoreTestRead(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Returns void because ASSERT_* needs it; a failed assertion leaves only this helper, and the
// calling test runs on.
void RestoreTestZip(const std::filesystem::path& path,
                    const std::vector<std::pair<std::string, std::string>>& entries) {
    zipFile zf = zipOpen64(path.string().c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zf, nullptr);
    for (const auto& [name, bytes] : entries) {
        ASSERT_EQ(zipOpenNewFileInZip64(zf, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                        Z_DEFAULT_COMPRESSION, 0),
                  ZIP_OK);
        zipWriteInFileInZip(zf, bytes.data(), static_cast<unsigned>(bytes.size()));
        zipCloseFileInZip(zf);
    }
    // Closing writes the central directory, without which the archive could not be read back.
    zipClose(zf, nullptr);
}

TEST(SuplRestoreTest, BackupComesBackAndForeignFilesChangeNothing) {
    suplfix::SuplYear y;
    std::string error;
    ASSERT_TRUE(y.doc.SaveSubstitutionData(error)) << error;
    const std::filesystem::path backups = y.doc.m_folder / "backups";
    const std::string zip = y.doc.SaveBackup(false, backups);
    ASSERT_FALSE(zip.empty());
    const std::string saved = RestoreTestRead(y.doc.m_folder / "main.spl");

    // Changes the data after the backup was taken. The check that main.spl now differs from saved
    // matters: without it, a restore that did nothing would also pass.
    y.Absent("T1", suplfix::kMonday);
    ASSERT_TRUE(y.doc.SaveSubstitutionData(error)) << error;
    ASSERT_NE(RestoreTestRead(y.doc.m_folder / "main.spl"), saved);
    ASSERT_TRUE(RestoreSubstitutionBackup(zip, y.doc.m_folder, error)) << error;
    EXPECT_EQ(RestoreTestRead(y.doc.m_folder / "main.spl"), saved);

    // Baseline for the three refused restores below; the single comparison at the end covers them
    // all.
    const std::string now = RestoreTestRead(y.doc.m_folder / "main.spl");
    const auto foreign = backups / "foreign.zipsubst";
    RestoreTestZip(foreign, {{"notes.txt", "x"}});
    EXPECT_FALSE(RestoreSubstitutionBackup(foreign, y.doc.m_folder, error));
    const auto escaping = backups / "escaping.zipsubst";
    // The valid main.spl comes first, so a restore that wrote entries before checking them all
    // would leave "y" in main.spl and fail the last comparison. The second entry would land beside
    // m_folder, in its parent.
    RestoreTestZip(escaping, {{"main.spl", "y"}, {"../outside.pxq", "z"}});
    EXPECT_FALSE(RestoreSubstitutionBackup(escaping, y.doc.m_folder, error));
    EXPECT_FALSE(std::filesystem::exists(y.doc.m_folder.parent_path() / "outside.pxq"));
    EXPECT_FALSE(RestoreSubstitutionBackup(y.doc.m_folder / "missing.zipsubst", y.doc.m_folder, error));
    EXPECT_EQ(RestoreTestRead(y.doc.m_folder / "main.spl"), now);
}

}  // namespace
