// Substitution backups: "main.spl" and the version files packed into one ".zipsubst" archive
// of the backup folder, entries under their bare file names.

#include <zlib.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <iterator>

#include <minizip/zip.h>

#include "substitutions/CSuplDoc.h"
#include "substitutions/SuplBackup.h"

namespace {

// Writes the substitution data to disk, packs the resulting files into one zip archive and, after
// an automatic backup, deletes automatic archives that have grown too old. One local time taken in
// SaveBackup supplies the archive's name, the time stamp of its entries and the month that pruning
// counts from. The "autosave_" prefix and ".zipsubst" ending put on by MakeBackupName are what the
// pruning looks for, so these must change together.
bool SuplBackupAddFile(zipFile zf, const std::filesystem::path& path, const std::string& entryName, const std::tm& tm) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    zip_fileinfo info{};
    // A leap second, 60 in std::tm, becomes 0.
    info.tmz_date.tm_sec = static_cast<uInt>(tm.tm_sec % 60);
    info.tmz_date.tm_min = static_cast<uInt>(tm.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(tm.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(tm.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(tm.tm_mon);
    info.tmz_date.tm_year = static_cast<uInt>(tm.tm_year + 1900);
    bool ok = zipOpenNewFileInZip64(zf, entryName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_DEFAULT_COMPRESSION, 0) == ZIP_OK;
    if (ok) {
        ok = zipWriteInFileInZip(zf, bytes.data(), static_cast<unsigned>(bytes.size())) == ZIP_OK;
        // An opened entry is closed even when the write failed; "&& ok" after the call keeps that
        // earlier failure.
        ok = zipCloseFileInZip(zf) == ZIP_OK && ok;
    }
    return ok;
}

}  // namespace

// Expects months 1 to 12. May 2024 gives February 2024; February 2024 gives November 2023.
void SuplBackupPruneLimit(int nYear, int nMonth, int& nLimitYear, int& nLimitMonth) {
    if (nMonth >= 4) {
        nLimitYear = nYear;
        nLimitMonth = nMonth - 3;
    } else {
        nLimitYear = nYear - 1;
        nLimitMonth = nMonth + 9;
    }
}

// Age is judged by the file's last write time, not the date in its name, and in whole months: for
// May 2024 a file written on 31 January goes and one of 1 February stays. A folder that cannot be
// opened gives 0.
int PruneSubstitutionBackups(const std::filesystem::path& folder, int nYear, int nMonth) {
    int nLimitYear = 0, nLimitMonth = 0;
    SuplBackupPruneLimit(nYear, nMonth, nLimitYear, nLimitMonth);
    int nDeleted = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::error_code typeError;
        if (!entry.is_regular_file(typeError)) continue;
        const std::string name = entry.path().filename().string();
        // rfind with position 0 tests the prefix only; backups made by hand lack it and are kept.
        if (name.rfind("autosave_", 0) != 0 || !name.ends_with(".zipsubst")) continue;
        std::error_code timeError;
        const auto written = std::filesystem::last_write_time(entry.path(), timeError);
        if (timeError) continue;
        const std::time_t t =
            std::chrono::system_clock::to_time_t(std::chrono::time_point_cast<std::chrono::system_clock::duration>(
                std::chrono::file_clock::to_sys(written)));
        std::tm tm{};
        localtime_r(&t, &tm);
        const int y = tm.tm_year + 1900, m = tm.tm_mon + 1;
        // The year decides first, so December 2023 is before February 2024 although 12 is greater
        // than 2.
        if (y < nLimitYear || (y == nLimitYear && m < nLimitMonth)) {
            std::error_code removeError;
            if (std::filesystem::remove(entry.path(), removeError)) ++nDeleted;
        }
    }
    return nDeleted;
}

// Later days overwrite earlier ones, so each stamp ends as that of the last day with an absence or
// a record, or 0 when there is none. Numbers are not padded: 7 May, 8:05 gives "5_7__8_5".
std::string CSuplDoc::MakeBackupName(bool bAutomatic, int nYear, int nMonth, int nDay, int nHour, int nMinute) const {
    int nLastAbsence = 0, nLastRecord = 0;
    for (int d = 0; d < m_nDayCount; ++d) {
        if (!CollectAbsencesForDay(d).empty()) nLastAbsence = DateStamp(d);
        if (!m_records.Day(d).empty()) nLastRecord = DateStamp(d);
    }
    char buf[160];
    std::snprintf(buf, sizeof buf, "%ssubst_%d_%d_%d__%d_%d_STAT%d_%dS.zipsubst", bAutomatic ? "autosave_" : "", nYear,
                  nMonth, nDay, nHour, nMinute, nLastAbsence, nLastRecord);
    return buf;
}

std::string CSuplDoc::SaveBackup(bool bAutomatic, const std::filesystem::path& backupFolder) {
    std::string error;
    // The archive is filled from files on disk, so the current data must be written there first.
    if (!SaveSubstitutionData(error)) return {};
    std::error_code ec;
    std::filesystem::create_directories(backupFolder, ec);
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    const std::filesystem::path path =
        backupFolder / MakeBackupName(bAutomatic, tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min);
    zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zf) return {};
    bool ok = SuplBackupAddFile(zf, GetMainFile(), "main.spl", tm);
    for (const auto& p : m_versions.m_versions)
        if (!p->m_strFileName.empty()) SuplBackupAddFile(zf, m_folder / p->m_strFileName, p->m_strFileName, tm);
    // The edited teacher time maps, when there are any.
    if (std::filesystem::exists(m_folder / "timemaps.spl", ec))
        ok = SuplBackupAddFile(zf, m_folder / "timemaps.spl", "timemaps.spl", tm) && ok;
    if (std::filesystem::exists(m_folder / "printrange.spl", ec))
        ok = SuplBackupAddFile(zf, m_folder / "printrange.spl", "printrange.spl", tm) && ok;
    // Closing writes the zip's central directory, so its failure fails the backup; it comes before
    // "&& ok" to run after earlier failures too.
    ok = zipClose(zf, nullptr) == ZIP_OK && ok;
    if (bAutomatic) PruneSubstitutionBackups(backupFolder, tm.tm_year + 1900, tm.tm_mon + 1);
    return ok ? path.string() : std::string();
}
