#pragma once
// The program's command line: a timetable file to open and the switches "/dde",
// "/xtutor" (tutorial mode), "/auto", "-Z1" (substitution mode), "-W" (open detached),
// "/g", "/G" and "-g" (batch generation), "-Z2" and "-XML_OUT" (command-line export), and the
// batch generation's "--threads N", "--seed N" and "--time-limit S" (each also as
// "--threads=N") and "--repeat" (new passes until one places every card), which go into the
// engine parameter text.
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
    bool m_bBatchSwitch = false;       ///< "/g", "/G" or "-g"
    bool m_bExport = false;            ///< "-Z2" or "-XML_OUT"
    bool m_bHelp = false;              ///< "--help" or "-h"
    int m_nThreads = 0;                ///< "--threads N": generator threads, 1..8; 0 not given
    int m_nSeed = 0;                   ///< "--seed N": the run seed; 0 not given
    int m_nTimeLimit = -1;             ///< "--time-limit S": seconds; -1 not given
    bool m_bRepeat = false;            ///< "--repeat": new passes until one places every card
    std::string m_strPrintPdf;         ///< "--print-pdf OUT.pdf": print to that PDF file and quit
    int m_nReport = -1;                ///< "--report N": the report kind to print; -1 the selected ones
    std::string m_strError;            ///< a wrong switch or value; empty when all are sound

    /// The arguments joined by blanks (what the error log records).
    std::string GetText() const;
    bool IsEmpty() const { return m_args.empty(); }
    /// The engine parameter text of "--threads", "--seed", "--time-limit" and "--repeat"
    /// ("threads=N rndseed=N stoptime=S batchmode=1", only those given); empty when none is.
    std::string GetEngineText() const;
    /// Batch generation runs when "/g" or "/G" is given and none of substitution mode,
    /// the command-line export and tutorial mode is.
    bool WantsBatchGeneration() const {
        return m_bBatchSwitch && !m_bSubstMode && !m_bExport && !m_bTutorial && m_strPrintPdf.empty();
    }
    /// Printing to a PDF file runs without windows.
    bool WantsPrintPdf() const { return !m_strPrintPdf.empty(); }
};

SCommandLine ParseCommandLine(const std::vector<std::string>& args);
/// True for an argument that is one of the switches above.
bool IsApplicationSwitch(const std::string& arg);
/// True for an argument that is meant as a switch but is none of the program's: it begins
/// with "-", or it is "/" and a word without a dot that names no file ("/q"). A file whose
/// name begins with "-" is named "./-x.pux".
bool LooksLikeUnknownSwitch(const std::string& arg);
/// True when the application shell handles the command line: no arguments (the main
/// window), "--help", or any of the application's switches.
bool IsApplicationShellCommand(const std::vector<std::string>& args);
/// The usage text of "pux --help", listing every switch.
std::string GetCommandLineUsage();
