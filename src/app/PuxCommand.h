#pragma once
// The program's command line, read by main(): the version, or one timetable file
// loaded headless with its summary printed. The GUI and the batch commands join
// here as they come.

#include <iosfwd>
#include <string>
#include <vector>

/// The command line: "--version" prints the version; one file name loads the file and
/// prints its summary. Returns the process exit code: 0 on success, 1 when the file
/// cannot be read or is refused (the reason goes to err), 2 for a wrong command line. A file
/// with an open password is summarised only when the password is typed on the terminal.
/// Message boxes are answered quietly.
int RunPuxCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

inline constexpr const char* kPuxVersionText = "pux 0.1.0";
