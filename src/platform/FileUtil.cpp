/*
 * Reads and writes whole files, creates folders, finds the data folder and tests whether a path
 * lies within another. Plain writes go through SafeFile::Replace, while appends go straight to the
 * file. Failures are reported by return values or the ok flag.
 */
#include "platform/FileUtil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>

#include "platform/SafeFile.h"

namespace fs = std::filesystem;

namespace {

/// Writes all bytes to the descriptor; false on any failure.
bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        // A write may take only part of the text: if 60 of 100 bytes go out, the next round sends
        // the other 40. A signal before anything was written just repeats the call.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool AppendToFile(const fs::path& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, text);
    // close comes first in the condition so that the descriptor is released even after a failed
    // write; its own error also counts as failure.
    ok = ::close(fd) == 0 && ok;
    return ok;
}

fs::path ExecutableFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

}  // namespace

std::string ReadFileToString(const fs::path& path, bool* ok) {
    if (ok) *ok = false;
    // Only a plain file is read: a folder, pipe or device is refused (a pipe would block).
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return {};
    struct stat st {};
    std::string text;
    bool bRead = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    char chunk[65536];
    while (bRead) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Zero is the end of the file and means success; a read error drops the part already
            // collected.
            bRead = n == 0;
            break;
        }
        text.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (!bRead) return {};
    if (ok) *ok = true;
    return text;
}

namespace {
std::atomic<bool> s_bTextFilesFlushed{true};
}  // namespace

void SetTextFilesFlushed(bool bFlushed) { s_bTextFilesFlushed.store(bFlushed, std::memory_order_relaxed); }

bool WriteStringToFile(const fs::path& path, const std::string& text, bool append) {
    if (path.empty()) return false;
    if (append) return AppendToFile(path, text);

    std::string reason;
    return SafeFile::Replace(path, text, reason, s_bTextFilesFlushed.load(std::memory_order_relaxed));
}

bool CreateFolderTree(const std::string& path) {
    std::string trimmed = path;
    while (!trimmed.empty() && std::string_view(" \\/\r\n").find(trimmed.back()) != std::string_view::npos)
        trimmed.pop_back();
    // "/" trims to nothing and counts as existing, while an empty or blank path gives false.
    if (trimmed.empty()) return !path.empty() && path.front() == '/';  // the root folder
    std::error_code ec;
    fs::create_directories(trimmed, ec);
    // The folder's presence decides, not the result of the creation, so a folder that already
    // existed also gives true.
    return fs::is_directory(trimmed, ec);
}

fs::path GetProgramDataFolder() {
    if (const char* env = std::getenv("PUX_DATA_DIR"); env && *env) return fs::path(env);
    std::error_code ec;
    fs::path dir = ExecutableFolder();
    // An installed program: <prefix>/bin/pux with its data in <prefix>/share/pux.
    if (!dir.empty() && fs::is_directory(dir / ".." / "share" / "pux" / "lang", ec))
        return (dir / ".." / "share" / "pux").lexically_normal();
    // For /a/b/c/d/pux this tries data in /a/b/c/d, /a/b/c, /a/b and /a, stopping early at the
    // root.
    for (int up = 0; up <= 3 && !dir.empty(); ++up) {
        if (fs::is_directory(dir / "data", ec)) return (dir / "data").lexically_normal();
        if (!dir.has_parent_path() || dir.parent_path() == dir) break;
        dir = dir.parent_path();
    }
    return fs::absolute("data", ec);
}

bool IsPathInside(const fs::path& base, const fs::path& candidate) {
    if (base.empty() || candidate.empty()) return false;
    std::string text = candidate.string();
    // System calls end a path at the first null byte, so the path checked would differ from the
    // one opened.
    if (text.find('\0') != std::string::npos) return false;
    for (char& c : text)
        if (c == '\\') c = '/';

    std::error_code ec;
    fs::path absBase = fs::absolute(base, ec).lexically_normal();
    if (ec) return false;
    // A base such as "/srv/data/" keeps an empty last part after normalising, which would upset
    // the comparison below; the root "/" is left as it is.
    if (!absBase.has_filename() && absBase.has_relative_path()) absBase = absBase.parent_path();
    // An absolute candidate replaces the base here instead of being appended to it.
    const fs::path joined = (absBase / fs::path(text)).lexically_normal();
    const fs::path realBase = fs::weakly_canonical(absBase, ec);
    if (ec) return false;
    const fs::path realCandidate = fs::weakly_canonical(joined, ec);
    if (ec) return false;

    // Both the written form and the resolved form must stay below the base.
    for (const auto& [b, c] : {std::pair{absBase, joined}, std::pair{realBase, realCandidate}}) {
        // The comparison goes by path parts, not characters: from /a/b, /a/b/c gives "c" and /a/b
        // gives ".", but /a/bc gives "../bc" and is refused.
        const fs::path rel = c.lexically_relative(b);
        if (rel.empty()) return false;
        const auto first = *rel.begin();
        if (first == "..") return false;
    }
    return true;
}
