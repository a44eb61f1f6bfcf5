#include "app/PuxCommand.h"

#include <algorithm>
#include <memory>
#include <ostream>

#include <unistd.h>

#include "app/CommandLine.h"
#include "app/OpenPassword.h"
#include "document/CPuxDoc.h"
#include "document/DocumentSummary.h"
#include "platform/MessageBox.h"

int RunPuxCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && args[0] == "--version") {
        out << kPuxVersionText << " - school timetabling\n";
        return 0;
    }
    if (args.size() != 1 || args[0].empty() || args[0][0] == '-') {
        // The shell takes every switch of the program: anything else here is a wrong one,
        // or a second file.
        const auto unknown = std::find_if(args.begin(), args.end(), LooksLikeUnknownSwitch);
        if (unknown != args.end())
            err << "pux: unknown switch " << *unknown << "\n";
        else if (args.size() > 1)
            err << "pux: one timetable file at a time for its summary\n";
        err << "usage: see pux --help\n";
        return 2;
    }
    const std::string& path = args[0];
    const bool bWasQuiet = IsQuietMode();
    SetQuietMode(true);
    auto pDoc = std::make_unique<CPuxDoc>();
    const bool bOpened = pDoc->ReadDocumentFile(path);  // a look at the file: no backup
    SetQuietMode(bWasQuiet);
    if (!bOpened) {
        err << "pux: " << pDoc->GetLastError() << "\n";
        return 1;
    }
    // Not even a summary of a document whose open password is not given.
    if (!pDoc->m_strPassword.empty()) {
        const EOpenPasswordAnswer answer = AskOpenPasswordOnTerminal(pDoc->m_strPassword, path, err, STDIN_FILENO);
        if (answer != EOpenPasswordAnswer::Right) {
            err << "pux: " << DescribeOpenPasswordRefusal(answer, path) << "\n";
            pDoc->OnCloseDocument();
            return 1;
        }
    }
    out << FormatDocumentSummary(SummarizeDocument(*pDoc));
    pDoc->OnCloseDocument();
    return 0;
}
