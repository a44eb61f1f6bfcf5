#include "document/Backup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <system_error>

#include <minizip/zip.h>

#include "core/StringUtil.h"
#include "document/CPuxDoc.h"
#include "platform/CArchive.h"
#include "platform/FileUtil.h"

namespace fs = std::filesystem;

namespace {

/// Longest base name, reason and entry stem kept in a name, in bytes; with the fixed
/// parts the archive's name stays well below the 255 bytes file systems allow.
constexpr std::size_t kMaxNamePart = 96;
/// Suffixes tried after the plain name ("_2" .. "_999").
constexpr int kMaxNameTries = 999;

std::mutex g_folderMutex;
fs::path g_backupFolder;

/// The bytes of a plain file no larger than any timetable. A folder, pipe or device, or a
/// larger file, is not copied: it cannot be a timetable, and reading a pipe could block.
bool BackupReadPlainFile(const std::string& path, std::string& bytes) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::uint64_t>(st.st_size) > CPuxDoc::kMaxDocumentBytes)
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    char chunk[65536];
    while (ok) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        bytes.append(chunk, static_cast<std::size_t>(n));
        ok = bytes.size() <= CPuxDoc::kMaxDocumentBytes;
    }
    ::close(fd);
    return ok;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t hit = text.find(from, pos);
        if (hit == std::string::npos) break;
        out.append(text, pos, hit - pos);
        out += to;
        pos = hit + from.size();
    }
    out.append(text, pos, std::string::npos);
    text = std::move(out);
}

/// Cuts a UTF-8 text to at most n bytes without splitting a character.
void CutUtf8(std::string& text, std::size_t n) {
    if (text.size() <= n) return;
    std::size_t cut = n;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
}

/// One part of a file name: separators and control characters become "_", a ".."
/// run too, and the part is cut to kMaxNamePart bytes.
std::string CleanNamePart(std::string text) {
    for (char& c : text)
        if (IsSeparator(c) || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
    while (text.find("..") != std::string::npos) ReplaceAll(text, "..", "_");
    CutUtf8(text, kMaxNamePart);
    return text;
}

/// The path of the n-th try: the plain name, then "<stem>_<n>.ziptt".
std::string NumberedName(const std::string& fileName, int n) {
    if (n <= 1) return fileName;
    const std::size_t dot = fileName.rfind('.');
    const std::string stem = dot == std::string::npos ? fileName : fileName.substr(0, dot);
    const std::string ext = dot == std::string::npos ? std::string() : fileName.substr(dot);
    return stem + "_" + std::to_string(n) + ext;
}

/// Creates the file only when it does not exist yet. True when this call created it.
bool ReserveFile(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

/// Whether the n-th name of the file is taken (anything at all stands there).
bool NumberedNameTaken(const fs::path& folder, const std::string& fileName, int n) {
    struct stat st {};
    return ::lstat((folder / NumberedName(fileName, n)).c_str(), &st) == 0 || errno != ENOENT;
}

/// The number to try first: where the run of taken names 1, 2, ... ends. The names of a minute
/// are taken in order, one per save, so a batch of runs within a minute finds its number by
/// doubling and halving, a few looks instead of one try per earlier save. A gap (a backup
/// removed by hand) only means a free number is found there.
int FirstFreeNameNumber(const fs::path& folder, const std::string& fileName) {
    if (!NumberedNameTaken(folder, fileName, 1)) return 1;
    int nTaken = 1;  // known taken
    int nFree = 2;   // to look at; known free once the doubling stops
    while (nFree <= kMaxNameTries && NumberedNameTaken(folder, fileName, nFree)) {
        nTaken = nFree;
        nFree *= 2;
    }
    nFree = std::min(nFree, kMaxNameTries + 1);
    while (nFree - nTaken > 1) {
        const int nMiddle = nTaken + (nFree - nTaken) / 2;
        if (NumberedNameTaken(folder, fileName, nMiddle))
            nTaken = nMiddle;
        else
            nFree = nMiddle;
    }
    return nFree;
}

/// Writes the zip with its single entry into an existing (reserved) file.
bool WriteZipFile(const fs::path& path, const std::string& entryName, std::string_view bytes,
                  const SBackupStamp& stamp) {
    zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zf) return false;
    zip_fileinfo info{};
    info.tmz_date.tm_sec = static_cast<uInt>(std::clamp(stamp.nSecond, 0, 59));
    info.tmz_date.tm_min = static_cast<uInt>(std::clamp(stamp.nMinute, 0, 59));
    info.tmz_date.tm_hour = static_cast<uInt>(std::clamp(stamp.nHour, 0, 23));
    info.tmz_date.tm_mday = static_cast<uInt>(std::clamp(stamp.nDay, 1, 31));
    info.tmz_date.tm_mon = static_cast<uInt>(std::clamp(stamp.nMonth, 1, 12) - 1);
    info.tmz_date.tm_year = static_cast<uInt>(std::clamp(stamp.nYear, 1980, 2107));
    const int zip64 = bytes.size() >= 0xFFFFFFFFu ? 1 : 0;
    bool ok = zipOpenNewFileInZip64(zf, entryName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_BEST_SPEED, zip64) == ZIP_OK;
    if (ok) {
        constexpr std::size_t kChunk = 1u << 20;
        for (std::size_t pos = 0; ok && pos < bytes.size(); pos += kChunk) {
            const std::size_t n = std::min(kChunk, bytes.size() - pos);
            ok = zipWriteInFileInZip(zf, bytes.data() + pos, static_cast<unsigned>(n)) == ZIP_OK;
        }
        ok = zipCloseFileInZip(zf) == ZIP_OK && ok;
    }
    ok = zipClose(zf, nullptr) == ZIP_OK && ok;
    return ok;
}

fs::path DefaultBackupFolder() {
    if (const char* p = std::getenv("PUX_BACKUP_DIR"); p && *p) return fs::path(p);
    if (const char* p = std::getenv("XDG_DATA_HOME"); p && *p) return fs::path(p) / "pux" / "backup";
    if (const char* p = std::getenv("HOME"); p && *p) return fs::path(p) / ".local" / "share" / "pux" / "backup";
    return fs::temp_directory_path() / "pux-backup";
}

}  // namespace

SBackupStamp MakeBackupStamp(CTime time) {
    const std::time_t t = static_cast<std::time_t>(time.GetTime());
    std::tm tm{};
    SBackupStamp stamp;
    if (!localtime_r(&t, &tm)) return stamp;
    stamp.nYear = tm.tm_year + 1900;
    stamp.nMonth = tm.tm_mon + 1;
    stamp.nDay = tm.tm_mday;
    stamp.nHour = tm.tm_hour;
    stamp.nMinute = tm.tm_min;
    stamp.nSecond = std::min(tm.tm_sec, 59);
    return stamp;
}

std::string GetBackupBaseName(const std::string& pathOrTitle) {
    const auto it = std::find_if(pathOrTitle.rbegin(), pathOrTitle.rend(), IsSeparator);
    if (it == pathOrTitle.rend()) return "noname";
    std::string base(it.base(), pathOrTitle.end());
    ReplaceAll(base, ".pux", "");
    base = CleanNamePart(base);
    return base.empty() ? std::string("noname") : base;
}

std::string MakeBackupFileName(const SBackupStamp& stamp, const std::string& pathOrTitle, const std::string& reason) {
    const std::string text = GetBackupBaseName(pathOrTitle) + "_" + CleanNamePart(reason);
    return "timetable_" + std::to_string(stamp.nYear) + "_" + std::to_string(stamp.nMonth) + "_" +
           std::to_string(stamp.nDay) + "__" + std::to_string(stamp.nHour) + "_" + std::to_string(stamp.nMinute) +
           "_" + text + ".ziptt";
}

std::string MakeBackupEntryName(const std::string& pathOrTitle) {
    std::string stem = CleanNamePart(ReplaceDotsAndColons(pathOrTitle));
    if (stem.empty()) stem = "noname";
    return stem + ".pux";
}

fs::path WriteBackupZip(const fs::path& folder, const std::string& fileName, const std::string& entryName,
                        std::string_view bytes, const SBackupStamp& stamp) {
    if (folder.empty() || fileName.empty() || !CreateFolderTree(folder.string())) return {};
    // A name must stay a plain file of the folder, whatever the caller built it from. The
    // numbered names only add "_<n>" before the extension, so the plain name's check holds
    // for them (the check resolves the folder's links: once, not once per taken name).
    if (fileName.find_first_of("/\\") != std::string::npos || !IsPathInside(folder, fileName)) return {};
    // From the first free number on, one by one: another save may take a name first.
    for (int n = FirstFreeNameNumber(folder, fileName); n <= kMaxNameTries; ++n) {
        const std::string name = NumberedName(fileName, n);
        if (name.find_first_of("/\\") != std::string::npos) return {};
        const fs::path path = folder / name;
        if (!ReserveFile(path)) {
            if (errno == EEXIST) continue;
            return {};
        }
        if (WriteZipFile(path, entryName, bytes, stamp)) return path;
        std::error_code ec;
        fs::remove(path, ec);
        return {};
    }
    return {};
}

fs::path SaveBackupOfFile(const fs::path& folder, const std::string& path, const std::string& reason, CTime time) {
    std::string bytes;
    if (!BackupReadPlainFile(path, bytes)) return {};
    const SBackupStamp stamp = MakeBackupStamp(time);
    return WriteBackupZip(folder, MakeBackupFileName(stamp, path, reason), kBackupCopyEntryName, bytes, stamp);
}

fs::path SaveBackupOfWrittenFile(const fs::path& folder, const std::string& path, const std::string& reason,
                                 std::string_view bytes, CTime time) {
    const SBackupStamp stamp = MakeBackupStamp(time);
    return WriteBackupZip(folder, MakeBackupFileName(stamp, path, reason), kBackupCopyEntryName, bytes, stamp);
}

fs::path SaveBackupOfBytes(const fs::path& folder, const std::string& pathOrTitle, const std::string& reason,
                           const std::string& bytes, CTime time) {
    const SBackupStamp stamp = MakeBackupStamp(time);
    return WriteBackupZip(folder, MakeBackupFileName(stamp, pathOrTitle, reason), MakeBackupEntryName(pathOrTitle),
                          bytes, stamp);
}

fs::path GetBackupFolder() {
    std::lock_guard lock(g_folderMutex);
    return g_backupFolder.empty() ? DefaultBackupFolder() : g_backupFolder;
}

void SetBackupFolder(const fs::path& folder) {
    std::lock_guard lock(g_folderMutex);
    g_backupFolder = folder;
}

// --- the document's backup --------------------------------------------------------------

void CPuxDoc::SaveLocalBackup(const std::string& path, bool bSerialize, const std::string& reason) {
    // A backup never stops or fails its caller.
    try {
        const fs::path folder = GetBackupFolder();
        const CTime now = CTime::GetCurrentTime();
        if (!bSerialize) {
            SaveBackupOfFile(folder, path, reason, now);
            return;
        }
        std::vector<std::uint8_t> data;
        m_bBackupCopy = 1;
        try {
            data = SaveToBytes();
        } catch (...) {
            m_bBackupCopy = 0;
            throw;
        }
        m_bBackupCopy = 0;
        SaveBackupOfBytes(folder, path, reason, std::string(data.begin(), data.end()), now);
    } catch (...) {
    }
}

std::string CPuxDoc::SaveLocalBackupOfWritten(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                              const std::string& reason) {
    try {
        return SaveBackupOfWrittenFile(GetBackupFolder(), path, reason,
                                       std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                       CTime::GetCurrentTime())
            .string();
    } catch (...) {
    }
    return {};
}
