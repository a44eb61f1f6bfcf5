// The executable: "pux --version", "pux FILE.pux" to load a timetable headless and print
// a short summary of it, and the application shell for "pux" (the main window) and the
// application's switches.

#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/PuxApplication.h"
#include "app/PuxCommand.h"
#ifdef PUX_HAVE_QT
#include "platform/qt/QtApp.h"
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (IsApplicationShellCommand(args)) {
#ifdef PUX_HAVE_QT
        if (WantsApplicationWindows(args)) InstallQtBackend(argc, argv);
#endif
        return RunPuxApplication(args, std::cout, std::cerr);
    }
    return RunPuxCommand(args, std::cout, std::cerr);
}
