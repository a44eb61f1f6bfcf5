#include "platform/CProfile.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <map>
#include <mutex>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

#include "platform/FileUtil.h"

namespace fs = std::filesystem;

namespace {

std::mutex s_fileMutex;  // one read-modify-write at a time, for every profile file
std::mutex s_pathMutex;
fs::path s_overridePath;

std::string Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return std::string(s.substr(first, last - first + 1));
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string Escape(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

/// Undoes Escape; an unknown escape stays as written.
std::string Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[i + 1];
        if (next == '\\') out += '\\';
        else if (next == 'n') out += '\n';
        else if (next == 'r') out += '\r';
        else { out += '\\'; out += next; }
        ++i;
    }
    return out;
}

bool IsStorableName(const std::string& name, bool bEntry) {
    if (name.empty() || Trim(name) != name) return false;
    if (name.find_first_of("\r\n") != std::string::npos) return false;
    if (bEntry && (name.find('=') != std::string::npos || name[0] == '[' || name[0] == ';' || name[0] == '#'))
        return false;
    return true;
}

/// One line of the file as read; lines that are not entries are kept as they stand.
struct Line {
    enum Kind { other, header, entry } kind = other;
    std::string text;
    std::string name;   ///< section name (header) or entry name (entry)
    std::string value;  ///< unescaped value (entry)
    int nSection = -1;  ///< index of the header line an entry belongs to
};

std::vector<Line> Parse(const std::string& content) {
    std::vector<Line> lines;
    int nSection = -1;  // -1: before any header or after a damaged one; such entries are ignored
    std::size_t pos = 0;
    if (content.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;
    while (pos < content.size()) {
        std::size_t end = content.find('\n', pos);
        if (end == std::string::npos) end = content.size();
        Line line;
        line.text = content.substr(pos, end - pos);
        if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
        pos = end + 1;

        const std::string trimmed = Trim(line.text);
        if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#') {
            // blank or comment
        } else if (trimmed[0] == '[') {
            const std::string name = trimmed.back() == ']' ? Trim(trimmed.substr(1, trimmed.size() - 2)) : "";
            if (name.empty()) {
                nSection = -1;  // damaged header: its entries cannot be placed
            } else {
                line.kind = Line::header;
                line.name = name;
                nSection = static_cast<int>(lines.size());
            }
        } else if (const auto eq = line.text.find('='); eq != std::string::npos && nSection >= 0) {
            line.name = Trim(std::string_view(line.text).substr(0, eq));
            if (!line.name.empty()) {
                line.kind = Line::entry;
                line.value = Unescape(std::string_view(line.text).substr(eq + 1));
                line.nSection = nSection;
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

const Line* FindEntry(const std::vector<Line>& lines, const std::string& section, const std::string& entry) {
    for (const Line& line : lines)
        if (line.kind == Line::entry && EqualNoCase(line.name, entry) &&
            EqualNoCase(lines[static_cast<std::size_t>(line.nSection)].name, section))
            return &line;
    return nullptr;
}

/// Profile files read once (SetProfileFilesReadOnce): each path's lines as last read or
/// written by this process. Under s_fileMutex.
bool s_bReadOnce = false;
std::map<fs::path, std::vector<Line>> s_readOnce;

/// The file's lines: from the file, or (read once) from the copy kept since its first read.
const std::vector<Line>& ReadProfileLines(const fs::path& path, std::vector<Line>& fresh) {
    if (!s_bReadOnce) {
        fresh = Parse(ReadFileToString(path));
        return fresh;
    }
    auto it = s_readOnce.find(path);
    if (it == s_readOnce.end()) it = s_readOnce.emplace(path, Parse(ReadFileToString(path))).first;
    return it->second;
}

/// Another start of the program may write the same file at the same time (a second start
/// hands its file to the first and counts its own use while the first records the file in its
/// recent list): each read-modify-write holds an advisory lock on a file beside the profile, so
/// neither replaces the file with a copy that misses the other's change. Where the lock file
/// cannot be made (a read-only folder) the write goes on without it.
class CProfileFileLock {
public:
    explicit CProfileFileLock(const fs::path& path) {
        const std::string strLock = path.string() + ".lock";
        m_fd = ::open(strLock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0) return;
        while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~CProfileFileLock() {
        if (m_fd >= 0) ::close(m_fd);
    }
    CProfileFileLock(const CProfileFileLock&) = delete;
    CProfileFileLock& operator=(const CProfileFileLock&) = delete;

private:
    int m_fd = -1;
};

fs::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    struct passwd pw {};
    struct passwd* result = nullptr;
    char buf[4096];
    if (::getpwuid_r(::getuid(), &pw, buf, sizeof buf, &result) == 0 && result && result->pw_dir)
        return result->pw_dir;
    return ".";
}

}  // namespace

std::string CProfile::GetString(const std::string& section, const std::string& entry, const std::string& def) const {
    std::lock_guard lock(s_fileMutex);
    std::vector<Line> fresh;
    const Line* line = FindEntry(ReadProfileLines(m_path, fresh), section, entry);
    return line ? line->value : def;
}

int CProfile::GetInt(const std::string& section, const std::string& entry, int def) const {
    const std::string text = Trim(GetString(section, entry, ""));
    std::string_view digits = text;
    if (digits.size() > 1 && digits[0] == '+' && digits[1] != '-') digits.remove_prefix(1);
    int value = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size()) return def;
    return value;
}

bool CProfile::WriteString(const std::string& section, const std::string& entry, const std::string& value) const {
    if (!IsStorableName(section, false) || !IsStorableName(entry, true) || m_path.empty()) return false;
    std::lock_guard lock(s_fileMutex);
    if (s_bReadOnce) {
        // Read once: the copy already says so, and nothing is written (a batch run's exit sets
        // the same few keys again; each check under the lock read the file for nothing).
        const auto it = s_readOnce.find(m_path);
        const Line* found = it == s_readOnce.end() ? nullptr : FindEntry(it->second, section, entry);
        if (found && found->text == found->name + "=" + Escape(value)) return true;
    }
    if (m_path.has_parent_path() && !CreateFolderTree(m_path.parent_path().string())) return false;
    const CProfileFileLock fileLock(m_path);
    bool bRead = false;
    const std::string content = ReadFileToString(m_path, &bRead);
    std::error_code ec;
    if (!bRead && fs::exists(m_path, ec)) return false;  // unreadable: never overwrite it blindly
    std::vector<Line> lines = Parse(content);

    const std::string newText = entry + "=" + Escape(value);
    if (const Line* found = FindEntry(lines, section, entry)) {
        Line& line = lines[static_cast<std::size_t>(found - lines.data())];
        const std::string strText = line.name + "=" + Escape(value);
        // The file already says so: nothing to replace (start-up writes a dozen unchanged keys).
        if (line.text == strText) return true;
        line.text = strText;
    } else {
        std::size_t header = lines.size();
        for (std::size_t i = 0; i < lines.size() && header == lines.size(); ++i)
            if (lines[i].kind == Line::header && EqualNoCase(lines[i].name, section)) header = i;
        if (header < lines.size()) {
            // after the last non-blank line of the section's block
            std::size_t at = header + 1;
            for (std::size_t i = header + 1; i < lines.size(); ++i) {
                const std::string trimmed = Trim(lines[i].text);
                if (!trimmed.empty() && trimmed[0] == '[') break;
                if (!trimmed.empty()) at = i + 1;
            }
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), Line{Line::other, newText, "", "", -1});
        } else {
            if (!lines.empty() && !Trim(lines.back().text).empty()) lines.push_back(Line{});
            lines.push_back(Line{Line::other, "[" + section + "]", "", "", -1});
            lines.push_back(Line{Line::other, newText, "", "", -1});
        }
    }

    std::string out;
    for (const Line& line : lines) out += line.text + "\n";
    const bool bWritten = WriteStringToFile(m_path, out, false);
    // The copy read once follows the file as this process writes it.
    if (s_bReadOnce) s_readOnce.erase(m_path);
    return bWritten;
}

bool CProfile::WriteInt(const std::string& section, const std::string& entry, int value) const {
    return WriteString(section, entry, std::to_string(value));
}

fs::path GetProfilePath() {
    {
        std::lock_guard lock(s_pathMutex);
        if (!s_overridePath.empty()) return s_overridePath;
    }
    if (const char* env = std::getenv("PUX_CONFIG_HOME"); env && *env) return fs::path(env) / "pux.ini";
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "Tyv" / "pux.ini";
    return HomeFolder() / ".config" / "Tyv" / "pux.ini";
}

void SetProfileFilesReadOnce(bool bOnce) {
    std::lock_guard lock(s_fileMutex);
    s_bReadOnce = bOnce;
    s_readOnce.clear();
}

void SetProfilePathOverride(const fs::path& path) {
    std::lock_guard lock(s_pathMutex);
    s_overridePath = path;
}

std::string GetProfileString(const std::string& section, const std::string& entry, const std::string& def) {
    return CProfile(GetProfilePath()).GetString(section, entry, def);
}

int GetProfileInt(const std::string& section, const std::string& entry, int def) {
    return CProfile(GetProfilePath()).GetInt(section, entry, def);
}

bool WriteProfileString(const std::string& section, const std::string& entry, const std::string& value) {
    return CProfile(GetProfilePath()).WriteString(section, entry, value);
}

bool WriteProfileInt(const std::string& section, const std::string& entry, int value) {
    return CProfile(GetProfilePath()).WriteInt(section, entry, value);
}

namespace {
std::string RegSection(const std::string& section, const std::string& key) {
    return key.empty() ? section : section + "\\" + key;
}
}  // namespace

std::string RegReadString(const std::string& section, const std::string& key, const std::string& valueName) {
    std::string text = GetProfileString(RegSection(section, key), valueName, "");
    constexpr std::size_t kMaxBytes = 99;
    if (text.size() > kMaxBytes) {
        std::size_t cut = kMaxBytes;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text.resize(cut);
    }
    return text;
}

bool RegWriteString(const std::string& section, const std::string& key, const std::string& valueName,
                    const std::string& text) {
    return WriteProfileString(RegSection(section, key), valueName, text);
}
