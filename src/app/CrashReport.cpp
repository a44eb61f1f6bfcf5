/*
 * Writes a crash report from inside a signal handler and, at a later start, finds that report and
 * uploads it in two archives. InstallCrashHandler must run first: it fills the report folder, the
 * setup and the alternate stack that the handler reads. CrashSignalHandler then writes its files
 * in order of risk, from the plain stack to the recovery copy, and finishes with report.txt.
 * FindPendingCrashReport looks for that file, MarkCrashReportOffered takes it away, and
 * SendCrashReport reads the other files of the folder. The mutex orders installing and
 * uninstalling, while the handler takes no lock.
 */
#include "app/CrashReport.h"

#include <execinfo.h>
#include <fcntl.h>
#include <minizip/zip.h>
#include <signal.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>

#include "app/HttpClient.h"
#include "platform/DialogRunner.h"
#include "platform/FileUtil.h"
#include "platform/MessageBox.h"
#include "ui/DialogServices.h"

namespace {

// Installing and uninstalling both walk this list, so a signal added here is hooked and given back
// alike.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kCrashSaveSeconds = 20;  ///< the time limit of what follows the stack

std::mutex g_crashMutex;
SCrashSetup* g_pCrashSetup = nullptr;  ///< read by the handler; replaced under the mutex
/// The report folder as a C string, ready before any fault (the handler allocates as little as it can).
char g_crashFolder[4096];
// Lets UninstallCrashHandler return at once when no handler is in place.
bool g_bCrashInstalled = false;
/// The alternate stack, so a stack overflow can be reported. Left unwritten (not zeroed) until
/// a fault runs on it: its pages cost nothing before.
std::unique_ptr<char[]> g_crashStack;
// Kept beside the stack because each reinstall passes the size to sigaltstack again, while the
// memory is allocated only the first time.
std::size_t g_nCrashStackSize = 0;

/// Writes the text with plain system calls.
void CrashWriteAll(int fd, const char* p, std::size_t n) {
    // write may take fewer bytes than asked, so the loop goes on with the rest. An error ends it
    // quietly, as the handler has nobody to tell.
    while (n > 0) {
        const ssize_t w = write(fd, p, n);
        if (w <= 0) return;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
}

// The text must end with a zero byte; data with a known length goes straight to CrashWriteAll.
void CrashWriteText(int fd, const char* text) { CrashWriteAll(fd, text, std::strlen(text)); }

/// The path of a file of the report folder, in the caller's buffer.
const char* CrashPath(char (&buffer)[4200], const char* name) {
    // No separator is added, so the folder must end with "/". The folder holds at most 4095
    // characters, which leaves 104 for the name and one for the closing zero in the 4200 bytes.
    std::snprintf(buffer, sizeof buffer, "%s%s", g_crashFolder, name);
    return buffer;
}

int CrashOpen(const char* name) {
    char path[4200];
    // O_TRUNC drops what an earlier crash left under the same name, and 0600 lets only the owner
    // read a newly created file. The caller must test for a negative result and close the
    // descriptor.
    return open(CrashPath(path, name), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
}

void CrashSignalHandler(int nSignal, siginfo_t* pInfo, void*) {
    // SA_RESETHAND put the default action back: a fault from here on ends the process.
    const long nAddress = pInfo ? static_cast<long>(reinterpret_cast<std::intptr_t>(pInfo->si_addr)) : 0;
    char line[256];
    // 1. The stack, with system calls only.
    if (int fd = CrashOpen("stack.txt"); fd >= 0) {
        // The address is printed as a signed number, so one in the upper half comes out negative:
        // with a 64-bit long, 0xffffffffffffffff is written as -1.
        std::snprintf(line, sizeof line, "signal %d (%s) at address %ld\n", nSignal, strsignal(nSignal), nAddress);
        CrashWriteText(fd, line);
        void* frames[64];
        // At most 64 frames are taken; in a deeper stack, such as one from runaway recursion, the
        // outermost callers are missing.
        const int nFrames = backtrace(frames, 64);
        // This variant writes straight to the descriptor. backtrace_symbols would allocate its
        // result, which may hang or fault when the heap is damaged.
        backtrace_symbols_fd(frames, nFrames, fd);
        close(fd);
    }
    // Read without g_crashMutex, since the thread that faulted may be the one holding it. The
    // pointer is null before installing, so each later use tests it.
    SCrashSetup* pSetup = g_pCrashSetup;
    // From here on the handler uses the program's own code, which may wait for a lock the
    // fault left taken: a watchdog ends the process then (the stack is on disk already).
    alarm(kCrashSaveSeconds);
    // 2. The error log as it was, the description; the setup was made before the fault.
    if (pSetup && !pSetup->m_strErrorLog.empty()) {
        // The copy is opened only when the log could be opened, so a missing log creates no empty
        // error.txt.
        const int in = open(pSetup->m_strErrorLog.c_str(), O_RDONLY | O_CLOEXEC);
        const int out = in >= 0 ? CrashOpen("error.txt") : -1;
        char buffer[4096];
        ssize_t n = 0;
        while (out >= 0 && (n = read(in, buffer, sizeof buffer)) > 0)
            CrashWriteAll(out, buffer, static_cast<std::size_t>(n));
        if (out >= 0) close(out);
        if (in >= 0) close(in);
    }
    if (pSetup) {
        if (int fd = CrashOpen("popis.txt"); fd >= 0) {
            // Building the description allocates strings, which is why it comes after the stack is
            // written and while the alarm is running.
            const std::string text = BuildCrashDescription(pSetup->m_strDistributorLine, GetActionTrail(),
                                                           pSetup->m_bSubstMode, GetOsDescription());
            CrashWriteAll(fd, text.data(), text.size());
            close(fd);
        }
    }
    // 3. The recovery copy: the program's state may be damaged, so a watchdog ends the process
    // when storing hangs; the report is on disk already.
    bool bCopy = false;
    if (pSetup && pSetup->m_saveActiveDocument) {
        try {
            // An empty result means there is no timetable to keep. The call may throw, and an
            // exception must not leave a signal handler, so the catch below turns it into "no
            // copy".
            const std::vector<std::uint8_t> bytes = pSetup->m_saveActiveDocument();
            if (!bytes.empty()) {
                if (int fd = CrashOpen("crash.pux"); fd >= 0) {
                    CrashWriteAll(fd, reinterpret_cast<const char*>(bytes.data()), bytes.size());
                    // The copy counts only once fsync has put it on the disk; otherwise the file
                    // is removed below.
                    bCopy = fsync(fd) == 0;
                    close(fd);
                }
            }
        } catch (...) {
            bCopy = false;
        }
    }
    // Stops the watchdog. The one limit of 20 seconds covers the log, the description and the
    // recovery copy together; the short facts file is written without it.
    alarm(0);
    // This also removes a crash.pux of an earlier crash, which FindPendingCrashReport would
    // otherwise take for the recovery copy of this one.
    if (!bCopy) {
        char path[4200];
        unlink(CrashPath(path, "crash.pux"));
    }
    // 4. The facts last: a report counts once they are there.
    if (int fd = CrashOpen("report.txt"); fd >= 0) {
        // The text stops at "version=" because the version has no fixed length and might not fit
        // the 256 bytes of the line; it is written separately. A bad access at address 0 gives
        // "signal=11", "address=0", "mode=TimeTable" on x86 Linux.
        std::snprintf(line, sizeof line, "signal=%d\naddress=%ld\nmode=%s\nversion=", nSignal, nAddress,
                      pSetup && pSetup->m_bSubstMode ? "Subst" : "TimeTable");
        CrashWriteText(fd, line);
        if (pSetup) CrashWriteAll(fd, pSetup->m_strVersion.data(), pSetup->m_strVersion.size());
        CrashWriteText(fd, "\n");
        fsync(fd);
        close(fd);
        char offered[4200];
        // Clears the mark of an earlier report that was already offered, so the folder shows only
        // the state of the new one.
        unlink(CrashPath(offered, "report.offered"));
    }
    // The fault ends the process as it would have without the handler.
    raise(nSignal);
}

// A missing or unreadable file gives an empty string, so callers treat it like an empty one.
std::string CrashReadFile(const std::string& path) {
    bool bRead = false;
    std::string bytes = ReadFileToString(path, &bRead);
    return bRead ? bytes : std::string();
}

/// Packs the entries (name, bytes) into a new zip archive; false when it cannot be written.
bool CrashWriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    std::error_code ec;
    // The error is ignored on purpose: usually there is no old archive to remove.
    std::filesystem::remove(path, ec);
    zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zf) return false;
    bool bOk = true;
    for (const auto& [name, bytes] : entries) {
        zip_fileinfo info{};
        // The call stands to the left of "&& bOk" here and below, so it runs even after an earlier
        // failure and what was opened still gets closed. One failure keeps bOk false to the end.
        bOk = zipOpenNewFileInZip64(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_DEFAULT_COMPRESSION, 0) == ZIP_OK &&
              bOk;
        // An empty entry is still listed in the archive, with no content.
        if (!bytes.empty())
            bOk = zipWriteInFileInZip(zf, bytes.data(), static_cast<unsigned>(bytes.size())) == ZIP_OK && bOk;
        bOk = zipCloseFileInZip(zf) == ZIP_OK && bOk;
    }
    bOk = zipClose(zf, nullptr) == ZIP_OK && bOk;
    // A partly written archive is not left behind for a caller to upload.
    if (!bOk) std::filesystem::remove(path, ec);
    return bOk;
}

std::string CrashUrlEncode(const std::string& value) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    // The bytes must be unsigned: isalnum is undefined for negative values, and c >> 4 has to stay
    // within 0 to 15 to index kHex. A blank becomes "%20", and a two-byte UTF-8 letter becomes two
    // groups, such as "%C3%A9".
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Callers append a path that begins with "/", so removing every slash at the end prevents a double
// one.
std::string CrashTrimSlash(std::string address) {
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address;
}

/// The update message; OK opens the thank-you page (with the query when given).
void CrashShowUpdateMessage(const SCrashSendSetup& setup, const std::string& query) {
    const int nAnswer =
        tyvBox("Please make sure you are using the latest version of Tyv Loramesh - you can download it from " +
                   setup.m_strWebSite,
               "Tyv Loramesh", MB_OKCANCEL | MB_ICONERROR);
    // Without a web site the message is still shown, but OK opens nothing.
    if (nAnswer == IDOK && !setup.m_strWebSite.empty())
        ShellOpen(CrashTrimSlash(setup.m_strWebSite) + "/thankyou_creport.php" + query);
}

}  // namespace

void InstallCrashHandler(SCrashSetup setup) {
    std::lock_guard<std::mutex> lock(g_crashMutex);
    std::error_code ec;
    std::filesystem::create_directories(setup.m_strFolder, ec);
    // Must come before the setup is moved from below, since the move may leave its folder string
    // empty.
    std::snprintf(g_crashFolder, sizeof g_crashFolder, "%s", setup.m_strFolder.c_str());
    SCrashSetup* pOld = g_pCrashSetup;
    // The pointer changes to the new setup before the old one is deleted, so a fault in between
    // finds a complete setup.
    g_pCrashSetup = new SCrashSetup(std::move(setup));
    delete pOld;
    if (!g_crashStack) {
        // The handler and CrashOpen keep buffers of about 4 KB each on this stack, and the
        // callback that stores the timetable runs on it too, hence at least 65536 bytes.
        g_nCrashStackSize = std::max<std::size_t>(SIGSTKSZ, 64 * 1024);
        g_crashStack.reset(new char[g_nCrashStackSize]);
    }
    stack_t altStack{};
    altStack.ss_sp = g_crashStack.get();
    altStack.ss_size = g_nCrashStackSize;
    sigaltstack(&altStack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = CrashSignalHandler;
    // SA_RESETHAND restores the default action on entry, and the signal stays blocked while the
    // handler runs. The raise at the handler's end therefore takes effect when it returns, and
    // ends the process.
    action.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int nSignal : kCrashSignals) sigaction(nSignal, &action, nullptr);
    g_bCrashInstalled = true;
}

void UninstallCrashHandler() {
    std::lock_guard<std::mutex> lock(g_crashMutex);
    if (!g_bCrashInstalled) return;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int nSignal : kCrashSignals) sigaction(nSignal, &action, nullptr);
    // The default actions are back by now, so a new fault no longer reaches the handler and this
    // setup. The alternate stack stays allocated because it is still registered with the system.
    delete g_pCrashSetup;
    g_pCrashSetup = nullptr;
    g_bCrashInstalled = false;
}

std::string BuildCrashDescription(const std::string& distributorLine, const std::string& trail, bool bSubstMode,
                                  const std::string& osDescription) {
    return distributorLine + "\r\n" + std::string() + "\r\n\r\n" + trail +
           (bSubstMode ? "\r\nSubst\r\n" : "\r\nTimeTable\r\n") + osDescription;
}

std::string GetOsDescription() {
    utsname name{};
    if (uname(&name) != 0) return "unknown system";
    return std::string(name.sysname) + " " + name.release + " " + name.version + " " + name.machine;
}

// Only the first "=" splits a line, so a value may contain more of them. Unknown keys such as
// "mode" are skipped, and a missing or empty report.txt means nothing is pending.
std::optional<SCrashReport> FindPendingCrashReport(const std::string& folder) {
    const std::string facts = CrashReadFile(folder + "report.txt");
    if (facts.empty()) return std::nullopt;
    SCrashReport report;
    report.m_strFolder = folder;
    std::size_t start = 0;
    while (start < facts.size()) {
        std::size_t end = facts.find('\n', start);
        if (end == std::string::npos) end = facts.size();
        const std::string line = facts.substr(start, end - start);
        start = end + 1;
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "signal")
            report.m_nSignal = std::atoi(value.c_str());
        else if (key == "address")
            report.m_strAddress = value;
        else if (key == "version")
            report.m_strVersion = value;
    }
    std::error_code ec;
    // On an error file_size returns the largest possible number, which is above 0, so the test of
    // ec is what rules out a missing file.
    report.m_bRecoveryCopy = std::filesystem::file_size(folder + "crash.pux", ec) > 0 && !ec;
    return report;
}

void MarkCrashReportOffered(const std::string& folder) {
    std::error_code ec;
    std::filesystem::rename(folder + "report.txt", folder + "report.offered", ec);
    // When renaming fails the facts are deleted instead, because a report.txt left in place would
    // bring the question back at every start.
    if (ec) std::filesystem::remove(folder + "report.txt", ec);
}

std::string GetCrashUploadAddress(const SCrashSendSetup& setup) {
    return setup.m_strFeedbackSite.empty() ? std::string() : CrashTrimSlash(setup.m_strFeedbackSite) + "/feedback.php";
}

int SendCrashReport(const SCrashReport& report, const SCrashSendSetup& setup) {
    // The crash-report service first: without it nothing is packed.
    const SHttpReply service = setup.m_strWebSite.empty()
                                   ? SHttpReply{false, 0, {}, "no web site"}
                                   : HttpGet(CrashTrimSlash(setup.m_strWebSite) + "/helper/cr.php");
    // The service only has to answer; the content of its reply is not used.
    if (!service.m_bOk) {
        CrashShowUpdateMessage(setup, {});
        return 1;
    }
    const std::string upload = GetCrashUploadAddress(setup);
    // Shared by archive and upload failures: it tells the user and gives the 0 that
    // SendCrashReport returns.
    auto failed = [&upload](const SHttpReply& reply) {
        tyvBox("The crash report could not be sent to " + upload + ": " + reply.m_strError, "Tyv Loramesh",
               MB_OK | MB_ICONERROR);
        return 0;
    };
    const std::string& folder = report.m_strFolder;
    const std::string stack = CrashReadFile(folder + "stack.txt");
    const std::string shortZip = folder + "puxcrash.zip";
    // error.txt may be empty, but dump.mdmp always has content, if only the note that no stack was
    // written.
    if (!CrashWriteZip(shortZip, {{"error.txt", CrashReadFile(folder + "error.txt")},
                                  {"dump.mdmp", stack.empty() ? "no stack was written" : stack}}))
        return failed({false, 0, {}, "the archive " + shortZip + " could not be written"});
    const SHttpReply first =
        HttpPostForm(upload, {{"email", "CRASH " + report.m_strAddress + " " + setup.m_strVersion, {}},
                              {"file", CrashReadFile(shortZip), "puxcrash.zip"}});
    // The second archive is built only after the first upload went through.
    if (!first.m_bOk) return failed(first);

    std::vector<std::pair<std::string, std::string>> entries = {{"popis.txt", CrashReadFile(folder + "popis.txt")}};
    // The number in the name is the place in the list, not a running count: if the newest file
    // cannot be read, the archive holds only "file1.pux".
    for (std::size_t i = 0; i < setup.m_recentFiles.size() && i < 2; ++i) {
        bool bRead = false;
        std::string bytes = ReadFileToString(setup.m_recentFiles[i], &bRead);
        if (bRead) entries.emplace_back("file" + std::to_string(i) + ".pux", std::move(bytes));
    }
    if (!stack.empty()) entries.emplace_back("stack.mdmp", stack);
    if (report.m_bRecoveryCopy) entries.emplace_back("crash.pux", CrashReadFile(folder + "crash.pux"));
    const std::string plusZip = folder + "puxplus.zip";
    if (!CrashWriteZip(plusZip, entries))
        return failed({false, 0, {}, "the archive " + plusZip + " could not be written"});
    // The "PLUS" in front tells this part from the first one. Encoding the distributor line leaves
    // no blanks in it, so it stays one word after the "#".
    const SHttpReply second =
        HttpPostForm(upload, {{"email",
                               "PLUS CRASH " + report.m_strAddress + " " + setup.m_strVersion + " " + std::string() +
                                   " #" + CrashUrlEncode(setup.m_strDistributorLine),
                               {}},
                              {"file", CrashReadFile(plusZip), "puxplus.zip"}});
    if (!second.m_bOk) return failed(second);
    CrashShowUpdateMessage(
        setup, "?version=" + CrashUrlEncode(setup.m_strVersion) + "&lang=" + CrashUrlEncode(setup.m_strLanguageCode));
    return 1;
}
