#pragma once
// Crash reports in their safe form. When the program faults (a bad memory access, an abort,
// a bad instruction or arithmetic fault on any thread), the handler writes a report into the
// user's data folder: the stack, the version, the description of the run, and a recovery copy
// of the open timetable; then the process ends as the fault would have ended it. Nothing is
// sent from the handler. At the next start the program offers the report: it is uploaded only
// when the user agrees, each time, to the address the question shows.
//
// Files of the report folder ("<user folder>crash/"):
//   report.txt   the facts of the fault ("signal", "address", "version", "mode" lines); its
//                presence marks a report not offered yet (report.offered once it was)
//   stack.txt    the signal, the fault address and the call stack
//   popis.txt    the description (distributor line, the action trail, "TimeTable" or "Subst",
//                the operating system)
//   crash.pux    the recovery copy of the timetable that was open (when one was)
// Sending packs "puxcrash.zip" ("error.txt", "dump.mdmp") and "puxplus.zip" ("popis.txt",
// "file0.pux", "file1.pux", "stack.mdmp", "crash.pux") beside them.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

/// What the handler needs to know when a fault comes.
struct SCrashSetup {
    std::string m_strFolder;           ///< the report folder, "/" at the end
    std::string m_strVersion;          ///< the version text
    std::string m_strErrorLog;         ///< the error log file
    std::string m_strDistributorLine;  ///< the installation's distributor (none in this build)
    bool m_bSubstMode = false;
    /// The archive of the open timetable for the recovery copy; empty when none is open.
    std::function<std::vector<std::uint8_t>()> m_saveActiveDocument;
};

/// Installs the handler (again: replaces the setup). The first fault uninstalls it, so a fault
/// inside the handler ends the process at once.
void InstallCrashHandler(SCrashSetup setup);
void UninstallCrashHandler();

/// The description: distributor line, CR LF, (empty), CR LF CR LF, the trail, "\r\nSubst\r\n"
/// or "\r\nTimeTable\r\n", the operating system.
std::string BuildCrashDescription(const std::string& distributorLine, const std::string& trail, bool bSubstMode,
                                  const std::string& osDescription);
/// The operating system: kernel name, release, version and machine.
std::string GetOsDescription();

/// A report a crash kept.
struct SCrashReport {
    std::string m_strFolder;  ///< its folder, "/" at the end
    int m_nSignal = 0;
    std::string m_strAddress;      ///< the fault address as a signed decimal number
    std::string m_strVersion;      ///< the version that crashed
    bool m_bRecoveryCopy = false;  ///< crash.pux holds a timetable
};
/// The report of the folder when it has not been offered yet.
std::optional<SCrashReport> FindPendingCrashReport(const std::string& folder);
/// The report is not offered again (its files stay).
void MarkCrashReportOffered(const std::string& folder);

/// Where and how a report is sent.
struct SCrashSendSetup {
    std::string m_strWebSite;                ///< the maker's site: "/helper/cr.php", "/thankyou_creport.php"
    std::string m_strFeedbackSite;           ///< the feedback server: "/feedback.php"
    std::string m_strVersion;                ///< the running version
    std::string m_strLanguageCode;           ///< two letters
    std::vector<std::string> m_recentFiles;  ///< newest first
    std::string m_strDistributorLine;
};
/// The address the report goes to ("<feedback site>/feedback.php").
std::string GetCrashUploadAddress(const SCrashSendSetup& setup);
/// Sends the report; the caller has asked the user, who agreed. Without an answer from the
/// crash-report service nothing is packed and 1 comes back after the update message; a failed
/// upload gives 0 (the user is told); 1 when both parts went.
int SendCrashReport(const SCrashReport& report, const SCrashSendSetup& setup);
