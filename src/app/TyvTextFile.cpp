/*
 * Cuts language files into lines and takes the text, escapes and numbers out of them. The
 * splitting works on one byte buffer that is edited in place, and the lines are views into it; the
 * variants returning strings copy those views. The remaining functions each work on a single line
 * and keep no state.
 */
#include "app/TyvTextFile.h"

#include <algorithm>
#include <climits>

#include "platform/FileUtil.h"

std::vector<std::string_view> SplitTyvLinesInPlace(std::string& bytes) {
    // Each line is cut out whole: up to its LF (a CR LF gives the line one LF, written over the
    // CR), or at kTyvMaxLineLength characters. A CR LF always ends a line, so before the end
    // every character of a line is one byte of the file.
    std::vector<std::string_view> lines;
    lines.reserve(bytes.size() / 16 + 1);
    // The buffer is overwritten but never resized from here on, so pBytes and the views already
    // stored stay valid.
    const std::size_t nBytes = bytes.size();
    char* const pBytes = bytes.data();
    std::size_t i = 0;
    while (i < nBytes) {
        const std::size_t nWindow = std::min(nBytes - i, kTyvMaxLineLength);
        const std::string_view window(pBytes + i, nWindow);
        const std::size_t nFeed = window.find('\n');
        if (nFeed != std::string_view::npos) {
            if (nFeed > 0 && window[nFeed - 1] == '\r') {
                // For "A", CR, LF the CR at index 1 becomes the LF, the line is the first two
                // bytes, and i moves on by three.
                pBytes[i + nFeed - 1] = '\n';
                lines.push_back(window.substr(0, nFeed));
            } else {
                lines.push_back(window.substr(0, nFeed + 1));
            }
            i += nFeed + 1;
            continue;
        }
        // The line's last character a CR LF just past the window: it ends the line as its LF.
        if (nWindow == kTyvMaxLineLength && window.back() == '\r' && i + nWindow < nBytes &&
            pBytes[i + nWindow] == '\n') {
            // With 2998 characters before a CR LF, the window ends on the CR. Without this case
            // the LF would come out as an extra empty line.
            pBytes[i + nWindow - 1] = '\n';
            lines.push_back(window);
            i += nWindow + 1;
            continue;
        }
        // Either the unterminated end of the file or a full window of an overlong line. A line of
        // 2999 characters followed by a bare LF therefore yields a second line holding just the
        // LF.
        lines.push_back(window);
        i += nWindow;
    }
    return lines;
}

std::vector<std::string> SplitTyvLines(std::string_view bytes) {
    std::string copy(bytes);
    std::vector<std::string> lines;
    for (const std::string_view line : SplitTyvLinesInPlace(copy)) lines.emplace_back(line);
    return lines;
}

// The views point into the caller's bytes, which must stay unmoved and unchanged while lines is in
// use. On failure lines keeps its old content.
bool ReadTyvFileLineViews(const std::filesystem::path& path, std::string& bytes, std::vector<std::string_view>& lines) {
    bool bOk = false;
    bytes = ReadFileToString(path, &bOk);
    if (!bOk) return false;
    lines = SplitTyvLinesInPlace(bytes);
    return true;
}

bool ReadTyvFileLines(const std::filesystem::path& path, std::vector<std::string>& lines) {
    std::string bytes;
    std::vector<std::string_view> views;
    if (!ReadTyvFileLineViews(path, bytes, views)) return false;
    lines.assign(views.begin(), views.end());
    return true;
}

std::string ResolveTyvEscapes(std::string_view line) {
    if (line.find('\\') == std::string_view::npos) return std::string(line);
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Doubling a backslash does not protect it: two backslashes and an "n" give one backslash
        // and a line feed. A backslash at the very end is copied.
        if (line[i] == '\\' && i + 1 < line.size()) {
            const char next = line[i + 1];
            if (next == 'n' || next == 't' || next == 'r') {
                out += next == 'n' ? '\n' : next == 't' ? '\t' : '\r';
                ++i;
                continue;
            }
        }
        out += line[i];
    }
    return out;
}

// The two code characters themselves are not checked.
bool IsTyvTextLine(std::string_view line) { return line.size() >= 4 && line[2] == ' ' && line[3] == '['; }

std::string_view ExtractTyvTextViewToLastBracket(std::string_view line) {
    if (line.size() <= 4) return {};
    const std::size_t close = line.rfind(']');
    // For 'EN [Open]' close is 8, so the four characters from index 4 are returned.
    if (close == std::string_view::npos || close == 0) return line.substr(4);
    if (close < 4) return {};
    return line.substr(4, close - 4);
}

std::string ExtractTyvTextToLastBracket(std::string_view line) {
    return std::string(ExtractTyvTextViewToLastBracket(line));
}

// Differs from the last-bracket version when the text holds a "]": 'EN [a]b]' gives "a" here and
// "a]b" there.
std::string ExtractTyvTextToFirstBracket(std::string_view line) {
    if (line.size() <= 4) return {};
    const std::size_t close = line.find(']', 4);
    if (close == std::string_view::npos) return {};
    return std::string(line.substr(4, close - 4));
}

// The caller passes the text after the "#"; with the "#" still in front the result is 0.
int ReadTextIdNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                               text[i] == '\v' || text[i] == '\f'))
        ++i;
    bool bNegative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        bNegative = text[i] == '-';
        ++i;
    }
    long long n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        n = n * 10 + (text[i] - '0');
        // Pinning n at one past INT_MAX keeps further digits from overflowing it. The final result
        // is then INT_MAX, or INT_MIN after a minus sign.
        if (n > INT_MAX) n = static_cast<long long>(INT_MAX) + 1;  // stays out of every range
    }
    return static_cast<int>(bNegative ? -n : (n > INT_MAX ? INT_MAX : n));
}
