#include "app/OpenPassword.h"

#include <algorithm>
#include <cstring>
#include <ostream>

#include <termios.h>
#include <unistd.h>

bool IsOpenPasswordMatch(const std::string& stored, const std::string& entered) {
    // Every byte of the longer text is looked at, whatever matched before.
    const std::size_t n = std::max(stored.size(), entered.size());
    unsigned char diff = stored.size() == entered.size() ? 0 : 1;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char a = i < stored.size() ? static_cast<unsigned char>(stored[i]) : 0;
        const unsigned char b = i < entered.size() ? static_cast<unsigned char>(entered[i]) : 0;
        diff = static_cast<unsigned char>(diff | (a ^ b));
    }
    return diff == 0;
}

void WipeSecretText(std::string& text) {
    if (!text.empty()) ::explicit_bzero(text.data(), text.size());
    text.clear();
    text.shrink_to_fit();
}

EOpenPasswordAnswer AskOpenPasswordOnTerminal(const std::string& stored, const std::string& fileName,
                                              std::ostream& prompt, int nInputFd) {
    if (!::isatty(nInputFd)) return EOpenPasswordAnswer::NoTerminal;
    termios saved{};
    const bool bHaveMode = ::tcgetattr(nInputFd, &saved) == 0;
    if (bHaveMode) {
        termios quiet = saved;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        quiet.c_lflag |= ECHONL;
        ::tcsetattr(nInputFd, TCSANOW, &quiet);
    }
    // The question goes to the terminal itself, so it shows even when the error output goes
    // to a file; the stream takes it when the terminal was opened for reading only.
    const std::string question = "Password of " + fileName + ": ";
    if (::write(nInputFd, question.data(), question.size()) != static_cast<ssize_t>(question.size()))
        prompt << question << std::flush;
    // Read byte by byte into a buffer of fixed size, so no copy of the text is left behind.
    char buffer[1024];
    std::size_t nLength = 0;
    bool bEnded = false;
    bool bLine = false;
    while (nLength < sizeof buffer) {
        char c = 0;
        const ssize_t n = ::read(nInputFd, &c, 1);
        if (n <= 0) {
            bEnded = true;
            break;
        }
        if (c == '\n' || c == '\r') {
            bLine = true;
            break;
        }
        buffer[nLength++] = c;
    }
    if (bHaveMode) ::tcsetattr(nInputFd, TCSANOW, &saved);
    if (!bLine && !bEnded) {
        // Longer than any password we take: the rest of the line is dropped.
        for (char c = 0; ::read(nInputFd, &c, 1) == 1 && c != '\n';) {}
    }
    std::string entered(buffer, nLength);
    ::explicit_bzero(buffer, sizeof buffer);
    if (bEnded && nLength == 0) return EOpenPasswordAnswer::NotGiven;
    const bool bRight = IsOpenPasswordMatch(stored, entered);
    WipeSecretText(entered);
    return bRight ? EOpenPasswordAnswer::Right : EOpenPasswordAnswer::Wrong;
}

std::string DescribeOpenPasswordRefusal(EOpenPasswordAnswer answer, const std::string& fileName) {
    switch (answer) {
    case EOpenPasswordAnswer::NoTerminal:
        return "The file " + fileName +
               " is protected by an open password, and there is no terminal to ask for it on; it was not opened.";
    case EOpenPasswordAnswer::Wrong: return "The password of " + fileName + " is wrong; the file was not opened.";
    case EOpenPasswordAnswer::NotGiven:
        return "The password of " + fileName + " was not given; the file was not opened.";
    case EOpenPasswordAnswer::Right: break;
    }
    return {};
}
