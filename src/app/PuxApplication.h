#pragma once
// The application shell's entry point for main(): "--help", and the application run
// (start-up, the message loop while the main window is open, exit). A GUI back-end, when
// the program has one, is installed by main() before the call; without it the run is
// headless.

#include <iosfwd>
#include <string>
#include <vector>

/// True when the command line needs windows (no help, no batch generation, no export).
bool WantsApplicationWindows(const std::vector<std::string>& args);
/// Runs the application over the arguments (without the program name); answers the exit
/// code: 0 after a normal run, 1 when start-up failed or there was nothing to show.
int RunPuxApplication(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
