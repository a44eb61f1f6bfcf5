/*
 * Turns the program's arguments into an SCommandLine and answers questions about single arguments.
 * ParseCommandLine walks the list once, giving number switches and --print-pdf their values,
 * setting flags for the plain switches and collecting the rest as files. It keeps only the first
 * error in m_strError and goes on parsing, then checks which switches may go together. The helpers
 * that recognise switches are shared with LooksLikeUnknownSwitch and IsApplicationShellCommand,
 * and GetEngineText later turns the generator values into "name=value" settings.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <filesystem>

namespace {

/// The generator switches that take a number: name, smallest and largest value.
struct SCommandLineNumberSwitch {
    const char* m_pszName;
    int m_nMin;
    int m_nMax;
};

// Both bounds are inclusive. A new row is recognised everywhere at once, but ParseCommandLine also
// needs a branch for it: its last else stores the number as the time limit.
constexpr SCommandLineNumberSwitch kCommandLineNumberSwitches[] = {
    {"--threads", 1, 8},
    {"--seed", 1, 2147483647},
    {"--time-limit", 0, 2147483647},
    {"--report", 0, 28},
};

/// The switch whose name the argument is or begins with followed by "="; null for none.
const SCommandLineNumberSwitch* FindCommandLineNumberSwitch(const std::string& arg) {
    for (const SCommandLineNumberSwitch& sw : kCommandLineNumberSwitches) {
        const std::string name = sw.m_pszName;
        // Requiring the "=" keeps longer words out: "--seed=5" matches, "--seedling" does not and
        // ends up as an unknown switch.
        if (arg == name || arg.rfind(name + "=", 0) == 0) return &sw;
    }
    return nullptr;
}

/// The whole text as a decimal number within the bounds; false otherwise.
bool ParseCommandLineNumber(const std::string& text, int nMin, int nMax, int& nValue) {
    int n = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), n);
    // from_chars reports overflow through ec and stops at the first character that is no digit, so
    // comparing ptr with the end refuses "8x". It skips no leading blanks and takes no "+". On any
    // failure nValue keeps its old value.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
    if (n < nMin || n > nMax) return false;
    nValue = n;
    return true;
}

// Compared whole and with case: "/G" is listed, "-G" is not and counts as unknown.
constexpr const char* kApplicationSwitches[] = {"/dde", "/xtutor", "/auto", "-Z1", "-W",
                                                "/g",   "/G",      "-g",    "-Z2", "-XML_OUT"};

}  // namespace

// Joins the arguments with single blanks and adds no quotes, so an argument that itself contains a
// blank cannot be told from two.
std::string SCommandLine::GetText() const {
    std::string text;
    for (const std::string& arg : m_args) {
        if (!text.empty()) text += ' ';
        text += arg;
    }
    return text;
}

bool LooksLikeUnknownSwitch(const std::string& arg) {
    // Known switches must be ruled out first, since the test for a leading "-" below would catch
    // them as well. An argument shorter than two characters, such as a lone "-", is not treated as
    // a switch.
    if (arg.size() < 2 || IsApplicationSwitch(arg) || FindCommandLineNumberSwitch(arg) || arg == "--version" ||
        arg == "--help" || arg == "-h" || arg == "--repeat" || arg == "--print-pdf" ||
        arg.rfind("--print-pdf=", 0) == 0)
        return false;
    if (arg[0] == '-') return true;
    // "/q" names a file of the root folder only when there is one.
    std::error_code ec;
    // A second "/" or a "." marks a path, so "/home/a.pux" is never a switch, and "/tmp" is none
    // where that folder exists. The error_code overload does not throw; if the check fails, the
    // argument counts as a switch.
    return arg[0] == '/' && arg.find_first_of("/.", 1) == std::string::npos && !std::filesystem::exists(arg, ec);
}

bool IsApplicationSwitch(const std::string& arg) {
    for (const char* sw : kApplicationSwitches)
        if (arg == sw) return true;
    return false;
}

// Only values that were given appear: zero means no thread count or seed, a negative number no
// time limit. So a limit of 0 still yields "stoptime=0". Four threads, seed 7 and repeat, without
// a limit, give "threads=4 rndseed=7 batchmode=1".
std::string SCommandLine::GetEngineText() const {
    std::string text;
    auto add = [&text](const std::string& token) { text += (text.empty() ? "" : " ") + token; };
    if (m_nThreads > 0) add("threads=" + std::to_string(m_nThreads));
    if (m_nSeed != 0) add("rndseed=" + std::to_string(m_nSeed));
    if (m_nTimeLimit >= 0) add("stoptime=" + std::to_string(m_nTimeLimit));
    if (m_bRepeat) add("batchmode=1");
    return text;
}

SCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    SCommandLine cl;
    cl.m_args = args;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (const SCommandLineNumberSwitch* pSwitch = FindCommandLineNumberSwitch(arg)) {
            const std::string name = pSwitch->m_pszName;
            std::string value;
            // A longer argument can only be the "=" form, because the finder matches nothing else.
            // For "--seed=5" the name has 6 characters, so the value starts at index 7.
            if (arg.size() > name.size()) {
                value = arg.substr(name.size() + 1);
            } else if (i + 1 < args.size()) {
                // Advancing i consumes the next argument, whatever it looks like, so it is not
                // parsed again: in "--seed /g" the "/g" is taken as the value, refused as a
                // number, and does not switch batch generation on.
                value = args[++i];
            }
            int n = 0;
            if (!ParseCommandLineNumber(value, pSwitch->m_nMin, pSwitch->m_nMax, n)) {
                // An earlier message is never overwritten, so the user sees the leftmost problem.
                // The switch's field keeps its default.
                if (cl.m_strError.empty())
                    cl.m_strError = name + " needs a whole number from " + std::to_string(pSwitch->m_nMin) + " to " +
                                    std::to_string(pSwitch->m_nMax) + (value.empty() ? "" : ", not \"" + value + "\"");
                continue;
            }
            if (name == "--report")
                cl.m_nReport = n;
            else if (name == "--threads")
                cl.m_nThreads = n;
            else if (name == "--seed")
                cl.m_nSeed = n;
            else
                cl.m_nTimeLimit = n;
            continue;
        }
        if (arg == "--print-pdf" || arg.rfind("--print-pdf=", 0) == 0) {
            // "--print-pdf" has 11 characters, so anything longer is the "=" form and its value
            // starts at index 12. The other form takes the next argument, or an empty value at the
            // end of the list, which is an error like "--print-pdf=".
            std::string value = arg.size() > 11 ? arg.substr(12) : (i + 1 < args.size() ? args[++i] : "");
            if (value.empty() && cl.m_strError.empty()) cl.m_strError = "--print-pdf needs the PDF file to write";
            cl.m_strPrintPdf = value;
            continue;
        }
        if (arg == "/dde") cl.m_bDde = true;
        else if (arg == "/xtutor") cl.m_bTutorial = true;
        else if (arg == "/auto") cl.m_bAuto = true;
        else if (arg == "-Z1") cl.m_bSubstMode = true;
        else if (arg == "-W") cl.m_bOpenDetached = true;
        else if (arg == "/g" || arg == "/G" || arg == "-g") cl.m_bBatchSwitch = true;
        else if (arg == "-Z2" || arg == "-XML_OUT") cl.m_bExport = true;
        else if (arg == "--help" || arg == "-h") cl.m_bHelp = true;
        else if (arg == "--repeat")
            cl.m_bRepeat = true;
        else if (!LooksLikeUnknownSwitch(arg))
            cl.m_files.push_back(arg);
        else if (cl.m_strError.empty())
            cl.m_strError = "unknown switch " + arg;
    }
    // Switches that the run would pass over without a word are refused, so that nobody
    // takes a run for one it was not.
    if (cl.m_strError.empty()) {
        // Uses the same "was given" tests as GetEngineText; the two must change together if a
        // default changes. The chain below reports one conflict at most, and runs only when
        // parsing found no error, so a more specific message is not replaced.
        const bool bGeneratorSwitch = cl.m_nThreads > 0 || cl.m_nSeed != 0 || cl.m_nTimeLimit >= 0 || cl.m_bRepeat;
        if (cl.WantsPrintPdf() && cl.m_bBatchSwitch)
            cl.m_strError = "--print-pdf and /g cannot be combined (generate first, then print the saved copy)";
        else if (cl.WantsPrintPdf() && cl.m_files.size() > 1)
            cl.m_strError = "--print-pdf prints one timetable file, not " + std::to_string(cl.m_files.size());
        else if (cl.m_nReport >= 0 && !cl.WantsPrintPdf())
            cl.m_strError = "--report goes with --print-pdf";
        else if (bGeneratorSwitch && !cl.m_bBatchSwitch)
            cl.m_strError = "--threads, --seed, --time-limit and --repeat go with /g (batch generation)";
    }
    return cl;
}

// One recognised switch anywhere is enough, and so is an empty list, which opens the main window.
// File names alone give false, as do unknown switches; values are not checked here, only
// ParseCommandLine does that.
bool IsApplicationShellCommand(const std::vector<std::string>& args) {
    if (args.empty()) return true;
    for (const std::string& arg : args)
        if (arg == "--help" || arg == "-h" || IsApplicationSwitch(arg) || FindCommandLineNumberSwitch(arg) ||
            arg == "--repeat" || arg == "--print-pdf" || arg.rfind("--print-pdf=", 0) == 0)
            return true;
    return false;
}

// The ranges and report kinds are written out by hand, so they must be kept in step with
// kCommandLineNumberSwitches, for instance 1 to 8 for --threads and 28 as the last report.
std::string GetCommandLineUsage() {
    return "usage: pux [--version | --help]\n"
           "       pux FILE.pux\n"
           "       pux [SWITCH...] [FILE.pux]\n"
           "\n"
           "Without arguments pux opens its main window (a display is needed).\n"
           "With one timetable file and no switch it loads the file without a window and\n"
           "prints a summary of it.\n"
           "\n"
           "  --version   print the version and exit\n"
           "  --help, -h  print this text and exit\n"
           "  /dde        opened by the desktop: no periodic version check, no start counting\n"
           "  /xtutor     tutorial mode: no splash window, the tutorial starts\n"
           "  /auto       tutorial speeches end by themselves\n"
           "  -Z1         substitution mode: plan substitutions instead of timetables\n"
           "  -W          open FILE.pux detached from its file (saved under a new name)\n"
           "  /g, /G, -g  batch generation: generate every open timetable, save each as\n"
           "              TITLE_1.pux in the current folder, log to gener.txt and final.txt\n"
           "              there, and quit\n"
           "  --threads N     with /g: generator threads (1 to 8)\n"
           "  --seed N        with /g: the run seed (1 and up; the same seed, the same result)\n"
           "  --time-limit S  with /g: stop placing after S seconds (the result so far is saved)\n"
           "  --repeat        with /g: new passes (new seeds) until one places every card or the\n"
           "                  time limit is used up; the best pass is saved\n"
           "  --print-pdf OUT.pdf  print FILE.pux to the PDF file OUT.pdf (its selected reports)\n"
           "  --report N      with --print-pdf: print only the report of kind N:\n"
           "                  0-4 class, teacher, student, classroom and subject timetables;\n"
           "                  5, 6, 7 classes, teachers and classrooms summary; 8, 9, 10 the\n"
           "                  same, compact; 15 lessons; 17, 18 students and subjects summary;\n"
           "                  19, 20 custom (classes, teachers); 21 custom; 22, 23, 24 internal\n"
           "                  tables (class, teacher, teacher twice); 25 teachers' lessons;\n"
           "                  26 daily attendance; 27 duty list; 28 class list\n"
           "  -Z2         command-line export (text); no batch generation (not part of this\n"
           "              version: it says so and exits with code 1)\n"
           "  -XML_OUT    command-line export (XML); the same\n";
}
