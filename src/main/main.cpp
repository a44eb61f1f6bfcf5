// The executable: "pux --version", "pux FILE.pux" to load a timetable headless and print
// a short summary of it, and the application shell for "pux" (the main window) and the
// application's switches. The Qt back-end is a module loaded only when windows are wanted.

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/PuxApplication.h"
#include "app/PuxCommand.h"
#include "platform/BatchHeap.h"
#ifdef PUX_HAVE_QT
#include "main/QtBackendLoader.h"
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (IsApplicationShellCommand(args)) {
#ifdef PUX_HAVE_QT
        if (ParseCommandLine(args).WantsPrintPdf()) {
            // PDF files are drawn by the window module, without windows.
            std::string strError;
            if (!LoadQtPrintingModule(strError))
                std::cerr << "pux: cannot load the drawing module: " << strError << "\n";
        } else if (WantsApplicationWindows(args)) {
            // Without the module the program stays headless, as without a display.
            std::string strError;
            if (!LoadQtBackendModule(argc, argv, strError) && !strError.empty())
                std::cerr << "pux: cannot load the window system: " << strError << "\n";
        }
#endif
        const int nExitCode = RunPuxApplication(args, std::cout, std::cerr);
        if (IsFreeingLeftToProcessEnd()) {
            // A batch run has saved and closed everything, and leaves its memory to the
            // system: the destructors of the program's tables would free it piece by piece.
            std::cout.flush();
            std::cerr.flush();
            std::fflush(nullptr);
            std::_Exit(nExitCode);
        }
        return nExitCode;
    }
    return RunPuxCommand(args, std::cout, std::cerr);
}
