/*
 * Presents stored files as records and prunes the folders they lie in. ScanFolderForFiles makes a
 * record for each matching file and sets its path; the time text and the backup dates are filled
 * by separate calls to ReadFileTime and ParseDateStamps, which both work from that path. The
 * column and property methods of the backup record add their own entries to those of the plain
 * file record. DeleteFilesCreatedBefore works on the disk alone, with the same wildcard matching
 * as the scan.
 */
#include "document/FileRokObj.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <system_error>

#include "model/CProperty.h"
#include "platform/CObList.h"
#include "platform/Translate.h"

namespace {

/// The integer of the text between the first `before` from p and the next `after`; the
/// position of `after` goes to pEnd (npos when a delimiter is missing, and then 0 comes back).
int FileRokIntBetween(const std::string& text, std::size_t p, const std::string& before, const std::string& after,
                      std::size_t* pEnd) {
    *pEnd = std::string::npos;
    // With "STAT" and "_", the text "STAT20240115_20240119S" gives 20240115 and leaves *pEnd on
    // the underscore, where a second search can start.
    const std::size_t start = text.find(before, p);
    if (start == std::string::npos) return 0;
    const std::size_t end = text.find(after, start + before.size());
    if (end == std::string::npos) return 0;
    *pEnd = end;
    const std::string digits = text.substr(start + before.size(), end - start - before.size());
    // atoi answers 0 for text that does not begin with a number, and FormatDateStamp makes an
    // empty date of that.
    return std::atoi(digits.c_str());
}

/// Whether the name matches a pattern of "*" and "?" wildcards.
bool FileRokMatches(const std::string& name, const std::string& pattern) {
    // star is the place of the last "*" met in the pattern, mark the place in the name up to which
    // that star has swallowed characters.
    std::size_t n = 0, p = 0, star = std::string::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string::npos) {
            // On a mismatch the last star takes one character more and matching resumes behind it.
            // With "*.ziptt" and "a.b.ziptt" the first dot leads to a mismatch at "b"; the star
            // then grows until the second dot fits.
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::tm FileRokLocalTime(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

/// The time a file was made: its birth time where the file system keeps one, else its last
/// status change.
bool FileRokCreationTime(const std::filesystem::path& path, std::time_t& out) {
    struct statx sx {};
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_CTIME, &sx) != 0) return false;
    // The mask tells whether the file system delivered a birth time, so the mask decides and not
    // the value.
    out = (sx.stx_mask & STATX_BTIME) ? static_cast<std::time_t>(sx.stx_btime.tv_sec)
                                      : static_cast<std::time_t>(sx.stx_ctime.tv_sec);
    return true;
}

}  // namespace

std::string FormatDateStamp(int nStamp) {
    if (nStamp < 1) return {};
    // 20240115 splits into 20240115 / 10000 = 2024, 115 / 100 = 1 and the remainder 15.
    const std::chrono::year_month_day ymd{std::chrono::year(nStamp / 10000),
                                          std::chrono::month(static_cast<unsigned>(nStamp % 10000 / 100)),
                                          std::chrono::day(static_cast<unsigned>(nStamp % 100))};
    // ok() knows month lengths and leap years, so 20230229 gives an empty text.
    if (!ymd.ok()) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()));
    return text;
}

std::string CFileRokObj::GetColumnText(int nColumn) const {
    if (nColumn >= 29000 && nColumn <= 29002) return m_strPath;
    if (nColumn == kFileRokColumnTime) return m_strTimeText;
    return CRokObject::GetColumnText(nColumn);
}

void CFileRokObj::GetProperties(CObList& out) const {
    CRokObject::GetProperties(out);
    out.AddTail(new CProperty(kFileRokColumnPath, TranslateText("#3738"), PropertyKindText));
    out.AddTail(new CProperty(kFileRokColumnTime, TranslateText("#3739"), PropertyKindDateTime));
    AddCustomFieldProperties(out, 0);
}

void CFileRokObj::ReadFileTime() {
    struct stat st {};
    if (stat(m_strPath.c_str(), &st) != 0) return;
    const std::tm tm = FileRokLocalTime(st.st_mtime);
    char text[64];
    // struct tm counts years from 1900 and months from 0.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min);
    m_strTimeText = text;
}

std::string CFileRokObjSuplBackup::GetColumnText(int nColumn) const {
    switch (nColumn) {
    case kFileRokColumnSecondDate: return m_strSecondDate;
    case kFileRokColumnFirstDate: return m_strFirstDate;
    case kFileRokColumnKind: return GetKindText();
    default: return CFileRokObj::GetColumnText(nColumn);
    }
}

void CFileRokObjSuplBackup::GetProperties(CObList& out) const {
    CFileRokObj::GetProperties(out);
    out.AddTail(new CProperty(kFileRokColumnKind, TranslateText("#3861"), PropertyKindText));
    out.AddTail(new CProperty(kFileRokColumnFirstDate, TranslateText("#3740"), PropertyKindText));
    out.AddTail(new CProperty(kFileRokColumnSecondDate, TranslateText("#3741"), PropertyKindText));
}

void CFileRokObjSuplBackup::ParseDateStamps() {
    const std::string name = std::filesystem::path(m_strPath).filename().string();
    std::size_t end = std::string::npos;
    const int nFirst = FileRokIntBetween(name, 0, "STAT", "_", &end);
    // -1 stays when the name has no first stamp to go on from, and FormatDateStamp turns it into
    // an empty text.
    int nSecond = -1;
    if (end != std::string::npos && end >= 1) {
        std::size_t secondEnd = std::string::npos;
        // The search starts on the underscore that ended the first stamp, so the same character
        // opens the second.
        nSecond = FileRokIntBetween(name, end, "_", "S", &secondEnd);
    }
    m_strFirstDate = FormatDateStamp(nFirst);
    m_strSecondDate = FormatDateStamp(nSecond);
}

std::string CFileRokObjSuplBackup::GetKindText() const {
    if (m_strPath.find("autosave") != std::string::npos) return TranslateText("#3862");
    if (m_strPath.find("zipsubst") != std::string::npos) return TranslateText("#3863");
    return TranslateText("#2544");
}

void ScanFolderForFiles(const std::function<std::unique_ptr<CFileRokObj>()>& make, CObList& out,
                        const std::filesystem::path& folder, const std::string& pattern) {
    const std::string match = pattern.empty() ? "*" : pattern;
    std::error_code ec;
    // With the error_code, a folder that cannot be opened gives an iterator already at its end,
    // and the loop does not run.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::error_code typeError;
        if (!entry.is_regular_file(typeError)) continue;
        const std::string name = entry.path().filename().string();
        if (!FileRokMatches(name, match)) continue;
        std::unique_ptr<CFileRokObj> pRecord = make();
        pRecord->m_strPath = (folder / name).string();
        // The list gets a bare pointer; from here on this function no longer frees the record.
        out.AddTail(pRecord.release());
    }
}

int DeleteFilesCreatedBefore(const std::filesystem::path& folder, const std::string& prefix, const std::string& pattern,
                             int nYear, int nMonth) {
    const std::string match = pattern.empty() ? "*" : pattern;
    int nDeleted = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::error_code typeError;
        if (!entry.is_regular_file(typeError)) continue;
        const std::string name = entry.path().filename().string();
        // rfind from position 0 can match only at the start, so this is a prefix test; an empty
        // prefix lets every name through.
        if (!FileRokMatches(name, match) || name.rfind(prefix, 0) != 0) continue;
        std::time_t made = 0;
        // A file whose time cannot be read is kept.
        if (!FileRokCreationTime(entry.path(), made)) continue;
        const std::tm tm = FileRokLocalTime(made);
        const int y = tm.tm_year + 1900, m = tm.tm_mon + 1;
        // For 2024 and 3, a file made in February 2024 or December 2023 goes, and one made on 1
        // March 2024 stays.
        if (y < nYear || (y == nYear && m < nMonth)) {
            std::error_code removeError;
            if (std::filesystem::remove(entry.path(), removeError)) ++nDeleted;
        }
    }
    return nDeleted;
}
