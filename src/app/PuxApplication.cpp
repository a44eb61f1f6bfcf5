#include "app/PuxApplication.h"

#include <ostream>

#include "app/CPuxApp.h"
#include "platform/BatchHeap.h"
#include "platform/CProfile.h"
#include "platform/FileUtil.h"
#include "platform/MainWindowHost.h"

bool WantsApplicationWindows(const std::vector<std::string>& args) {
    const SCommandLine cl = ParseCommandLine(args);
    return !cl.m_bHelp && !cl.WantsBatchGeneration() && !cl.m_bExport && !cl.WantsPrintPdf();
}

int RunPuxApplication(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const SCommandLine cl = ParseCommandLine(args);
    if (cl.m_bHelp) {
        out << GetCommandLineUsage();
        return 0;
    }
    if (!cl.m_strError.empty()) {
        err << "pux: " << cl.m_strError << "\n"
            << "usage: see pux --help\n";
        return 2;
    }
    if (cl.m_bExport) {
        // The command-line exports are not built: said, and a failure, rather than a start that
        // writes nothing and ends with 0.
        err << "pux: the command-line export (-Z2, -XML_OUT) is not part of this version; nothing was written\n";
        return 1;
    }
    const bool bHeadless = !GetMainWindowHost();
    // Nobody waits on a batch run's settings and logs: they are written without flushing
    // each to the disk (the timetable copy still is).
    if (cl.WantsBatchGeneration()) {
        SetTextFilesFlushed(false);
        SetProfileFilesReadOnce(true);
        // The pool's pages warmed ahead of the build only for a large school's document.
        PrepareBatchHeap(WantsWarmPool(cl.m_files));
        SetFreeingLeftToProcessEnd(true);
    }
    CPuxApp app;
    if (!app.InitInstance(args)) {
        app.ExitInstance();
        if (app.m_bHandedToRunningInstance) return 0;
        err << "pux: start-up failed";
        if (!app.GetLastOpenError().empty()) err << ": " << app.GetLastOpenError();
        err << "\n";
        return 1;
    }
    int nExitCode = app.Run();
    nExitCode = app.ExitInstance() != 0 ? app.ExitInstance() : nExitCode;
    if (bHeadless && !app.m_bBatchGenerate && !app.m_bCmdLineExport && !cl.WantsPrintPdf()) {
        err << "pux: no display to open the main window on (set DISPLAY or WAYLAND_DISPLAY); see pux --help\n";
        return 1;
    }
    return nExitCode;
}
