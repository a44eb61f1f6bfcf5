/*
 * Resolves the program, user data and temporary folders from environment variables and system
 * defaults, and keeps a keyed error log in which a new entry replaces older lines holding its key.
 * Entries go to the set log path or, without one, to a file in the temporary folder. One mutex
 * guards the log path, the hold flag and the waiting entries; while the hold is on, entries queue
 * up, and releasing it merges them into the log at once.
 */
#include "app/AppFolders.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "platform/FileUtil.h"

namespace {

std::string EnvValue(const char* name) {
    // A variable that is set but empty counts as unset, so callers fall through to their next
    // choice.
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : std::string();
}

// Not recursive: code holding it must not call GetErrorLogPath, which locks it too. Both log
// functions therefore fetch the path before they lock.
std::mutex g_appLogMutex;
std::string g_strAppLogPath;

/// True when the folder exists as a real folder (not a link) owned by this user and closed
/// to others; a missing folder is made so.
bool PreparePrivateFolder(const std::filesystem::path& path) {
    ::mkdir(path.c_str(), 0700);
    // The mkdir result is ignored because an existing folder is the usual case; this check
    // decides. lstat does not follow a link, so a link under this name fails S_ISDIR.
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return false;
    // Any group or other bit triggers the chmod: 0755 & 077 is 055, so the folder is set to 0700.
    if ((st.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) != 0) return false;
    return true;
}

}  // namespace

std::string WithTrailingSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

std::string GetProgramFolder() { return WithTrailingSlash(GetProgramDataFolder().string()); }

std::string GetUserDataFolder() {
    std::string folder = EnvValue("PUX_USER_DATA_DIR");
    if (folder.empty()) {
        const std::string xdg = EnvValue("XDG_DATA_HOME");
        if (!xdg.empty()) {
            folder = xdg + "/Tyv/pux";
        } else {
            const std::string home = EnvValue("HOME");
            folder = (home.empty() ? std::filesystem::temp_directory_path().string() : home) + "/.local/share/Tyv/pux";
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return WithTrailingSlash(folder);
}

std::string GetTempFolder() {
    const std::string given = EnvValue("PUX_TEMP_DIR");
    if (!given.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(given, ec);
        return WithTrailingSlash(given);
    }
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    // The user id keeps users apart and the name stable between runs: id 1000 gives "pux-1000".
    const std::filesystem::path folder = base / ("pux-" + std::to_string(::getuid()));
    if (PreparePrivateFolder(folder)) return WithTrailingSlash(folder.string());
    // Someone else holds that name: a fresh private folder for this run.
    std::string pattern = (base / "pux-XXXXXX").string();
    // mkdtemp replaces the X's inside pattern itself, so pattern then holds the real folder name.
    if (::mkdtemp(pattern.data())) return WithTrailingSlash(pattern);
    return WithTrailingSlash(base.string());
}

void SetErrorLogPath(const std::string& path) {
    std::lock_guard lock(g_appLogMutex);
    g_strAppLogPath = path;
}

std::string GetErrorLogPath() {
    {
        std::lock_guard lock(g_appLogMutex);
        if (!g_strAppLogPath.empty()) return g_strAppLogPath;
    }
    return GetTempFolder() + "tterror.log";
}

namespace {

struct SErrorLogLine {
    std::string m_strKey;
    std::string m_strLine;
};
bool g_bErrorLogHeld = false;
std::vector<SErrorLogLine> g_heldErrorLogLines;

/// One rewrite of the log for the entries in order: each drops the lines that hold its key
/// (an empty key drops none) and adds its own line at the end.
void RewriteErrorLog(const std::string& path, const std::vector<SErrorLogLine>& entries) {
    bool bRead = false;
    std::string text = ReadFileToString(path, &bRead);
    if (!bRead) text.clear();
    for (const SErrorLogLine& entry : entries) {
        std::string kept;
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            // A last line without a line break ends at the text's end; start then passes the size
            // and the loop stops.
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(start, end - start);
            if (!line.empty() && (entry.m_strKey.empty() || line.find(entry.m_strKey) == std::string::npos))
                kept += line + "\n";
            start = end + 1;
        }
        // The result feeds the next entry, so a later entry also replaces an earlier one of the
        // same batch. With key "a", "a 1\nb 2\n" and the new line "a 3" become "b 2\na 3\n".
        text = kept + entry.m_strLine + "\n";
    }
    WriteStringToFile(path, text);
}

}  // namespace

void WriteErrorLogEntry(const std::string& key, const std::string& text, bool bTimeStamp) {
    const std::string path = GetErrorLogPath();
    std::string line = key;
    if (!text.empty()) line += " " + text;
    if (bTimeStamp) {
        // Taken at the call, so a held entry keeps the time it was reported, not the time of the
        // release.
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        line += fmt::format(" [{:04}-{:02}-{:02} {:02}:{:02}:{:02}]", local.tm_year + 1900, local.tm_mon + 1,
                            local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    }
    std::lock_guard lock(g_appLogMutex);
    if (g_bErrorLogHeld) {
        g_heldErrorLogLines.push_back({key, std::move(line)});
        return;
    }
    // Still under the lock, as two threads rewriting at once could lose each other's lines.
    RewriteErrorLog(path, {{key, std::move(line)}});
}

void HoldErrorLogEntries(bool bHold) {
    const std::string path = GetErrorLogPath();
    std::lock_guard lock(g_appLogMutex);
    g_bErrorLogHeld = bHold;
    if (bHold || g_heldErrorLogLines.empty()) return;
    RewriteErrorLog(path, g_heldErrorLogLines);
    g_heldErrorLogLines.clear();
}
