#pragma once
// The program's command line: a timetable file to open and the switches "/dde",
// "/xtutor" (tutorial mode), "/auto", "-Z1" (substitution mode), "-W" (open detached),
// "/g" and "/G" (batch generation), "-Z2" and "-XML_OUT" (command-line export).
//
// A switch counts only as a whole argument. (A search for "/g" anywhere in the command
// line would find it in every path of this system, such as "/home/g...".)

#include <string>
#include <vector>

struct SCommandLine {
    std::vector<std::string> m_args;   ///< the arguments as given
    std::vector<std::string> m_files;  ///< the arguments that are not switches
    bool m_bDde = false;
    bool m_bTutorial = false;          ///< "/xtutor"
    bool m_bAuto = false;              ///< "/auto"
    bool m_bSubstMode = false;         ///< "-Z1"
    bool m_bOpenDetached = false;      ///< "-W"
    bool m_bBatchSwitch = false;       ///< "/g" or "/G"
    bool m_bExport = false;            ///< "-Z2" or "-XML_OUT"
    bool m_bHelp = false;              ///< "--help" or "-h"

    /// The arguments joined by blanks (what the error log records).
    std::string GetText() const;
    bool IsEmpty() const { return m_args.empty(); }
    /// Batch generation runs when "/g" or "/G" is given and none of substitution mode,
    /// the command-line export and tutorial mode is.
    bool WantsBatchGeneration() const { return m_bBatchSwitch && !m_bSubstMode && !m_bExport && !m_bTutorial; }
};

SCommandLine ParseCommandLine(const std::vector<std::string>& args);
/// True for an argument that is one of the switches above.
bool IsApplicationSwitch(const std::string& arg);
/// True when the application shell handles the command line: no arguments (the main
/// window), "--help", or any of the application's switches.
bool IsApplicationShellCommand(const std::vector<std::string>& args);
/// The usage text of "pux --help", listing every switch.
std::string GetCommandLineUsage();
