#include "app/TyvTextFile.h"

#include <climits>

#include "platform/FileUtil.h"

std::vector<std::string> SplitTyvLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            ++i;
            c = '\n';
        }
        line += c;
        if (c == '\n' || line.size() >= kTyvMaxLineLength) {
            lines.push_back(std::move(line));
            line.clear();
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

bool ReadTyvFileLines(const std::filesystem::path& path, std::vector<std::string>& lines) {
    bool bOk = false;
    const std::string bytes = ReadFileToString(path, &bOk);
    if (!bOk) return false;
    lines = SplitTyvLines(bytes);
    return true;
}

std::string ResolveTyvEscapes(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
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

bool IsTyvTextLine(std::string_view line) { return line.size() >= 4 && line[2] == ' ' && line[3] == '['; }

std::string ExtractTyvTextToLastBracket(std::string_view line) {
    if (line.size() <= 4) return {};
    const std::size_t close = line.rfind(']');
    if (close == std::string_view::npos || close == 0) return std::string(line.substr(4));
    if (close < 4) return {};
    return std::string(line.substr(4, close - 4));
}

std::string ExtractTyvTextToFirstBracket(std::string_view line) {
    if (line.size() <= 4) return {};
    const std::size_t close = line.find(']', 4);
    if (close == std::string_view::npos) return {};
    return std::string(line.substr(4, close - 4));
}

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
        if (n > INT_MAX) n = static_cast<long long>(INT_MAX) + 1;  // stays out of every range
    }
    return static_cast<int>(bNegative ? -n : (n > INT_MAX ? INT_MAX : n));
}
