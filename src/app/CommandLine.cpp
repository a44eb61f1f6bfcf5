#include "app/CommandLine.h"

namespace {

constexpr const char* kApplicationSwitches[] = {"/dde", "/xtutor", "/auto", "-Z1", "-W",
                                                "/g",   "/G",      "-Z2",   "-XML_OUT"};

}  // namespace

std::string SCommandLine::GetText() const {
    std::string text;
    for (const std::string& arg : m_args) {
        if (!text.empty()) text += ' ';
        text += arg;
    }
    return text;
}

bool IsApplicationSwitch(const std::string& arg) {
    for (const char* sw : kApplicationSwitches)
        if (arg == sw) return true;
    return false;
}

SCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    SCommandLine cl;
    cl.m_args = args;
    for (const std::string& arg : args) {
        if (arg == "/dde") cl.m_bDde = true;
        else if (arg == "/xtutor") cl.m_bTutorial = true;
        else if (arg == "/auto") cl.m_bAuto = true;
        else if (arg == "-Z1") cl.m_bSubstMode = true;
        else if (arg == "-W") cl.m_bOpenDetached = true;
        else if (arg == "/g" || arg == "/G") cl.m_bBatchSwitch = true;
        else if (arg == "-Z2" || arg == "-XML_OUT") cl.m_bExport = true;
        else if (arg == "--help" || arg == "-h") cl.m_bHelp = true;
        else cl.m_files.push_back(arg);
    }
    return cl;
}

bool IsApplicationShellCommand(const std::vector<std::string>& args) {
    if (args.empty()) return true;
    for (const std::string& arg : args)
        if (arg == "--help" || arg == "-h" || IsApplicationSwitch(arg)) return true;
    return false;
}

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
           "  /g, /G      batch generation: generate every open timetable, save each as\n"
           "              TITLE_1.pux in the current folder and quit\n"
           "  -Z2         command-line export (text); no batch generation\n"
           "  -XML_OUT    command-line export (XML); no batch generation\n";
}
