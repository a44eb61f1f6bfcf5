/*
 * Finds service setters in header text with regular expressions and compares them with the rows of
 * a Markdown table. Two independent inputs are built first: FindServiceSlotsInTree maps each slot
 * to its header, and ParseServiceTable turns the table into rows with their line numbers.
 * CheckServiceTable then compares them in both directions and opens the source files that the rows
 * name. Nothing here throws on a mismatch; problems come back as lines of text, and an empty list
 * means agreement.
 */
#include "ServiceTable.h"

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string ServiceReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The text with comments blanked out (strings are kept: headers declare no slots in them).
std::string ServiceStripComments(const std::string& text) {
    std::string out = text;
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        if (out[i] == '/' && out[i + 1] == '/') {
            while (i < out.size() && out[i] != '\n') out[i++] = ' ';
        } else if (out[i] == '/' && out[i + 1] == '*') {
            while (i + 1 < out.size() && !(out[i] == '*' && out[i + 1] == '/')) {
                if (out[i] != '\n') out[i] = ' ';
                ++i;
            }
            if (i + 1 < out.size()) out[i] = out[i + 1] = ' ';
        }
    }
    return out;
}

// The carriage return is cut at the end because files are read in binary mode; a marker line with
// a Windows line ending still compares equal.
std::string ServiceTrim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::vector<std::string> FindServiceSlots(const std::string& headerText) {
    // A declaration that starts a line (so not a member), returns void and takes one
    // parameter that installs an implementation.
    static const std::regex declaration(R"(^void (Set[A-Z]\w*)\(([^)]*)\))", std::regex::multiline);
    static const std::regex installs(
        R"(std::shared_ptr<\s*(const\s+)?I[A-Z]\w*\s*>|\bI[A-Z]\w*\s*\*|std::function<|\w+Fn\b)");
    std::vector<std::string> slots;
    const std::string text = ServiceStripComments(headerText);
    // The iterator points into the stripped text, so that has to be a named variable that outlives
    // the loop. A setter such as SetName(const std::string& s) matches the declaration but not the
    // installs pattern, and is dropped.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), declaration); it != std::sregex_iterator(); ++it)
        if (std::regex_search((*it)[2].str(), installs)) slots.push_back((*it)[1].str());
    return slots;
}

std::map<std::string, std::string> FindServiceSlotsInTree(const fs::path& srcRoot) {
    std::map<std::string, std::string> slots;
    for (const auto& entry : fs::recursive_directory_iterator(srcRoot)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".h") continue;
        // The map is keyed by name alone, so a slot declared in two headers has one entry, with
        // the header visited last.
        for (const std::string& slot : FindServiceSlots(ServiceReadText(entry.path())))
            slots[slot] = fs::relative(entry.path(), srcRoot).generic_string();
    }
    return slots;
}

std::vector<SServiceRow> ParseServiceTable(const std::string& markdown) {
    std::vector<SServiceRow> rows;
    std::istringstream in(markdown);
    std::string line;
    int nLine = 0;
    bool bInTable = false;
    bool bSeenRow = false;
    static const std::regex slotCell(R"(^`(Set[A-Z]\w*)`$)");
    while (std::getline(in, line)) {
        ++nLine;
        if (!bInTable) {
            bInTable = ServiceTrim(line) == "<!-- services -->";
            continue;
        }
        const std::string trimmed = ServiceTrim(line);
        // Lines between the marker and the table are skipped; once a row has been seen, the first
        // line without a leading bar ends the reading, so later tables are not picked up.
        if (trimmed.empty() || trimmed[0] != '|') {
            if (bSeenRow) break;  // the table ended
            continue;
        }
        bSeenRow = true;
        std::vector<std::string> cells;
        std::size_t start = 1;
        // A cell counts when a bar closes it: "| a | b |" gives "a" and "b", and text after the
        // last bar is dropped.
        for (std::size_t bar = trimmed.find('|', start); bar != std::string::npos; bar = trimmed.find('|', start)) {
            cells.push_back(ServiceTrim(trimmed.substr(start, bar - start)));
            start = bar + 1;
        }
        std::smatch m;
        // The heading and the dashes row fail this test, as their first cell is not a setter name
        // in backticks.
        if (cells.size() < 4 || !std::regex_match(cells[0], m, slotCell)) continue;
        rows.push_back({m[1].str(), cells[1], cells[2], cells[3], nLine});
    }
    return rows;
}

std::vector<std::string> CheckServiceTable(const std::map<std::string, std::string>& slots,
                                           const std::vector<SServiceRow>& rows, const fs::path& repoRoot) {
    std::vector<std::string> problems;
    std::set<std::string> listed;
    static const std::regex sourceFile(R"(`(src/[^`]+\.(cpp|h))`)");
    for (const SServiceRow& row : rows) {
        const std::string where = "ARCHITECTURE.md:" + std::to_string(row.m_nLine) + ": " + row.m_strSlot;
        // A repeated row is reported but still goes through the remaining checks.
        if (!listed.insert(row.m_strSlot).second) problems.push_back(where + " has two rows");
        if (!slots.count(row.m_strSlot)) problems.push_back(where + " is no service slot of src/ (remove the row)");
        if (row.m_strInterface.empty() || row.m_strProgram.empty() || row.m_strTests.empty())
            problems.push_back(where + " has an empty cell");
        // Just paths in backticks that begin with src/ and end in .cpp or .h are followed up;
        // other wording in the cell is accepted as it is.
        for (auto it = std::sregex_iterator(row.m_strProgram.begin(), row.m_strProgram.end(), sourceFile);
             it != std::sregex_iterator(); ++it) {
            const fs::path file = repoRoot / (*it)[1].str();
            if (!fs::is_regular_file(file))
                problems.push_back(where + ": the installer " + (*it)[1].str() + " does not exist");
            else if (ServiceReadText(file).find(row.m_strSlot + "(") == std::string::npos)
                problems.push_back(where + ": " + (*it)[1].str() + " never calls it");
        }
    }
    // Has to come after the loop over the rows, which fills the set of listed names.
    for (const auto& [slot, header] : slots)
        if (!listed.count(slot))
            problems.push_back("src/" + header + ": the service slot " + slot +
                               " has no row in the services table of ARCHITECTURE.md");
    return problems;
}
