#include "platform/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>

#include <fmt/format.h>

namespace fs = std::filesystem;

namespace {

constexpr int kSafeFileMaxLinks = 40;  // as the kernel's own limit for one path

std::atomic<unsigned> g_nSafeFileCounter{0};

/// When this program started (taken while its statics are set up).
const timespec g_safeFileProgramStart = [] {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return ts;
}();

bool SafeFileAllDigits(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos && s.size() <= 10;
}

/// The pid of a temporary name of the target's name (".NAME.PID.N.tmp~"), else 0.
long SafeFileTempPid(const std::string& entry, const std::string& name) {
    const std::string prefix = "." + name + ".";
    const std::string suffix = ".tmp~";
    if (entry.size() <= prefix.size() + suffix.size() || entry.compare(0, prefix.size(), prefix) != 0 ||
        entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    const std::string middle = entry.substr(prefix.size(), entry.size() - prefix.size() - suffix.size());
    const std::size_t dot = middle.find('.');
    if (dot == std::string::npos || !SafeFileAllDigits(middle.substr(0, dot)) ||
        !SafeFileAllDigits(middle.substr(dot + 1)))
        return 0;
    return std::strtol(middle.substr(0, dot).c_str(), nullptr, 10);
}

std::string SafeFileErrnoText(int nError) { return std::strerror(nError); }

/// The process's file-creation mask, read without changing it (umask() would, for a
/// moment, for every thread).
mode_t SafeFileCurrentUmask() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8)) & 0777;
    return 022;
}

std::string SafeFileTempName(const std::string& name, unsigned nCounter) {
    return fmt::format(".{}.{}.{}.tmp~", name, ::getpid(), nCounter);
}

bool SafeFileWriteAll(int fd, const char* p, std::size_t n, int& nError) {
    std::size_t done = 0;
    while (done < n) {
        const ssize_t k = ::write(fd, p + done, n - done);
        if (k < 0) {
            if (errno == EINTR) continue;
            nError = errno;
            return false;
        }
        if (k == 0) {
            nError = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(k);
    }
    return true;
}

/// Closes a descriptor when it goes out of scope.
struct SafeFileDescriptor {
    int fd = -1;
    ~SafeFileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

/// Puts the new file (tmp) in the place of the old one (name) in one step and removes the old
/// one. A rename over an existing file makes the file system write the new content out at once
/// (ext4 does, to save programs that never flush): about half a millisecond for a small log,
/// the cost the unflushed replace declines. The exchange keeps what the rename promises, a
/// reader sees the old file or the new one, without that write. False when the exchange is
/// not possible here (an older kernel or another file system, the target gone): the caller
/// renames.
bool SafeFileExchange(int nDirFd, const std::string& tmp, const std::string& name) {
#ifdef RENAME_EXCHANGE
    if (::renameat2(nDirFd, tmp.c_str(), nDirFd, name.c_str(), RENAME_EXCHANGE) != 0) return false;
    // What came out is the old target, a plain file unless it changed since it was looked at:
    // anything else goes back, and the rename then decides as it always did.
    struct stat st {};
    if (::fstatat(nDirFd, tmp.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) {
        // Not given back: the new file stands at the name all the same.
        return ::renameat2(nDirFd, tmp.c_str(), nDirFd, name.c_str(), RENAME_EXCHANGE) != 0;
    }
    ::unlinkat(nDirFd, tmp.c_str(), 0);
    return true;
#else
    (void)nDirFd;
    (void)tmp;
    (void)name;
    return false;
#endif
}

}  // namespace

int SafeFile::RemoveStaleTemps(const fs::path& target) {
    const std::string name = target.filename().string();
    if (name.empty()) return 0;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    DIR* pDir = ::opendir(folder.c_str());
    if (!pDir) return 0;
    int nRemoved = 0;
    while (const dirent* pEntry = ::readdir(pDir)) {
        const std::string entry = pEntry->d_name;
        const long nPid = SafeFileTempPid(entry, name);
        if (nPid <= 0 || nPid == static_cast<long>(::getpid())) continue;
        struct stat st {};
        if (::fstatat(::dirfd(pDir), entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        const bool bOlder =
            st.st_mtim.tv_sec < g_safeFileProgramStart.tv_sec ||
            (st.st_mtim.tv_sec == g_safeFileProgramStart.tv_sec && st.st_mtim.tv_nsec < g_safeFileProgramStart.tv_nsec);
        if (!bOlder) continue;
        // A process of that number still running may be saving right now.
        if (::kill(static_cast<pid_t>(nPid), 0) == 0 || errno == EPERM) continue;
        if (::unlinkat(::dirfd(pDir), entry.c_str(), 0) == 0) ++nRemoved;
    }
    ::closedir(pDir);
    return nRemoved;
}

fs::path SafeFile::ResolveTarget(const fs::path& path, std::string& error) {
    fs::path p = path;
    for (int i = 0; i <= kSafeFileMaxLinks; ++i) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        std::error_code ec;
        const fs::path link = fs::read_symlink(p, ec);
        if (ec) {
            error = ec.message();
            return {};
        }
        p = link.is_absolute() ? link : p.parent_path() / link;
    }
    error = SafeFileErrnoText(ELOOP);
    return {};
}

std::vector<fs::path> SafeFile::NextTempNames(const fs::path& target, int nCount) {
    std::vector<fs::path> names;
    const unsigned nFirst = g_nSafeFileCounter.load();
    const std::string name = target.filename().string();
    for (int i = 0; i < nCount; ++i)
        names.push_back(target.parent_path() / SafeFileTempName(name, nFirst + static_cast<unsigned>(i)));
    return names;
}

bool SafeFile::Replace(const fs::path& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
    return Replace(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

bool SafeFile::Replace(const fs::path& path, std::string_view bytes, std::string& error) {
    return Replace(path, bytes, error, true);
}

bool SafeFile::Replace(const fs::path& path, std::string_view bytes, std::string& error, bool bFlush) {
    error.clear();
    if (path.empty()) {
        error = "No file name was given";
        return false;
    }
    const fs::path target = ResolveTarget(path, error);
    if (target.empty()) return false;
    const std::string name = target.filename().string();
    if (name.empty() || name == "." || name == "..") {
        error = "It is a folder, not a file";
        return false;
    }
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");

    SafeFileDescriptor dir;
    dir.fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir.fd < 0) {
        error = SafeFileErrnoText(errno);
        return false;
    }

    // What is there now decides the new file's permissions, and whether it may be replaced.
    struct stat old {};
    const bool bExists = ::fstatat(dir.fd, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (!bExists && errno != ENOENT) {
        error = SafeFileErrnoText(errno);
        return false;
    }
    if (bExists) {
        if (S_ISDIR(old.st_mode)) {
            error = "It is a folder, not a file";
            return false;
        }
        if (!S_ISREG(old.st_mode)) {
            error = "It is not a regular file";
            return false;
        }
        if ((old.st_mode & 0222) == 0) {
            error = "The file is read-only";
            return false;
        }
        if (::faccessat(dir.fd, name.c_str(), W_OK, AT_EACCESS) != 0) {
            error = errno == EACCES ? std::string("The file is read-only") : SafeFileErrnoText(errno);
            return false;
        }
    }
    const mode_t mode = bExists ? (old.st_mode & 07777) : (0666 & ~SafeFileCurrentUmask());

    // A fresh temporary file beside the target. O_EXCL never opens what is already there,
    // a symbolic link included; a taken name moves on to the next.
    std::string tmp;
    SafeFileDescriptor file;
    for (int attempt = 0; attempt < kTempAttempts && file.fd < 0; ++attempt) {
        tmp = SafeFileTempName(name, g_nSafeFileCounter.fetch_add(1));
        file.fd = ::openat(dir.fd, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (file.fd < 0 && errno != EEXIST) {
            error = SafeFileErrnoText(errno);
            return false;
        }
    }
    if (file.fd < 0) {
        error = "No temporary file could be created beside it";
        return false;
    }

    auto Fail = [&](int nError) {
        error = SafeFileErrnoText(nError);
        if (file.fd >= 0) {
            ::close(file.fd);
            file.fd = -1;
        }
        ::unlinkat(dir.fd, tmp.c_str(), 0);
        return false;
    };

    // Owner and group as before where allowed (a user may only give the file to a group of
    // his own), then the permission bits: chown may clear the set-id bits, chmod restores them.
    if (bExists && ::fchown(file.fd, old.st_uid, old.st_gid) != 0) {
        const int nIgnored = ::fchown(file.fd, static_cast<uid_t>(-1), old.st_gid);
        (void)nIgnored;
    }
    if (::fchmod(file.fd, mode) != 0) return Fail(errno);
    int nError = 0;
    if (!SafeFileWriteAll(file.fd, bytes.data(), bytes.size(), nError)) return Fail(nError);
    if (bFlush && ::fsync(file.fd) != 0) return Fail(errno);
    const int fd = file.fd;
    file.fd = -1;
    if (::close(fd) != 0) return Fail(errno);
    if (!bFlush && bExists && SafeFileExchange(dir.fd, tmp, name)) {
        RemoveStaleTemps(target);
        return true;
    }
    if (::renameat(dir.fd, tmp.c_str(), dir.fd, name.c_str()) != 0) return Fail(errno);
    // The rename itself reaches the disk only with the folder.
    if (bFlush && ::fsync(dir.fd) != 0 && errno != EINVAL) {
        error = SafeFileErrnoText(errno);
        return false;
    }
    RemoveStaleTemps(target);
    return true;
}
