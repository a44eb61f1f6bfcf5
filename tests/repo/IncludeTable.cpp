/*
 * Checks which folders of a source tree may include which others, and whether the libraries agree
 * with that. ExtractIncludeTable cuts the rules out of a markdown document and ParseIncludeTable
 * turns them into rows, which CheckIncludes holds against the #include lines on disk and
 * FindIncludeCircles searches for cycles. A second path reads a markdown table of libraries and
 * the CMake text, then compares the two with each other and the libraries with the rows.
 * IncludeFolderMatches is the one glob rule behind the folder patterns of both paths. Findings
 * come back as lists, empty when nothing was found.
 */
#include "IncludeTable.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The carriage return counts as a blank, so a table line with a CRLF ending trims like any other.
std::string TrimIncludeText(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::vector<std::string> SplitIncludeWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// A file that cannot be opened reads as empty text, so CheckIncludes finds no includes in it and
// goes on.
std::string ReadIncludeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The slash in the prefix keeps a folder such as "testsuite" from counting as a test folder.
bool IsTestFolder(const std::string& folder) { return folder == "tests" || folder.rfind("tests/", 0) == 0; }

/// The folder (root-relative, "src/" dropped) that an #include "name" of the file resolves
/// to, or empty when the file exists nowhere.
std::string ResolveIncludeFolder(const fs::path& root, const fs::path& file, const std::string& name) {
    auto FolderOf = [&root](const fs::path& found) {
        std::string rel = fs::relative(found.parent_path(), root).generic_string();
        if (rel.rfind("src/", 0) == 0) rel = rel.substr(4);
        return rel;
    };
    // The first base that holds the file wins: the including file's own folder, then src/, then
    // tests/. Normalising removes the dots, so "../core/A.h" included from src/ui becomes
    // src/core/A.h and gives the folder "core".
    for (const fs::path& base : {file.parent_path(), root / "src", root / "tests"}) {
        const fs::path candidate = (base / name).lexically_normal();
        // With an error code, a path that cannot be queried counts as no file instead of throwing,
        // and the next base is tried.
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return FolderOf(candidate);
    }
    return {};
}

bool RowAllows(const SIncludeRow& row, const std::string& folder) {
    return std::any_of(row.m_allowed.begin(), row.m_allowed.end(),
                       [&folder](const std::string& p) { return IncludeFolderMatches(p, folder); });
}

}  // namespace

bool IncludeFolderMatches(const std::string& pattern, const std::string& folder) {
    // Glob with "*" only: match the pieces between the stars in order.
    std::size_t p = 0, f = 0, star = std::string::npos, mark = 0;
    while (f < folder.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = f;
        } else if (p < pattern.size() && pattern[p] == folder[f]) {
            ++p;
            ++f;
        } else if (star != std::string::npos) {
            // On a mismatch the last star takes one character more and the rest is tried again.
            // For "a*c" against "abcc", the star first takes "b", the pattern ends with one "c"
            // left over, so the star takes "bc" and the last "c" fits. Earlier stars need no
            // second try.
            p = star + 1;
            f = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The folder is used up here, so what is left of the pattern may only have been stars.
    return p == pattern.size();
}

// An exact row wins over a pattern wherever it stands in the table; among patterns the first match
// wins. The result points into m_rows, so it must not be used after rows are added.
const SIncludeRow* SIncludeTable::FindRow(const std::string& folder) const {
    for (const SIncludeRow& row : m_rows)
        if (row.m_strFolder == folder) return &row;
    for (const SIncludeRow& row : m_rows)
        if (row.m_strFolder.find('*') != std::string::npos && IncludeFolderMatches(row.m_strFolder, folder)) return &row;
    return nullptr;
}

// Gives the rule back in nearly the form it has in the table, so that a violation can quote it. A
// row that allows nothing says so instead of ending at the colon.
std::string SIncludeTable::RowText(const SIncludeRow& row) {
    std::string text = row.m_strFolder + ":";
    for (const std::string& a : row.m_allowed) text += " " + a;
    if (row.m_allowed.empty()) text += " (nothing)";
    return text;
}

std::string ExtractIncludeTable(const std::string& markdown) {
    const std::string open = "```include-table";
    const auto start = markdown.find(open);
    if (start == std::string::npos) return {};
    const auto body = markdown.find('\n', start);
    if (body == std::string::npos) return {};
    // The search starts at the newline that ends the opening fence, so a block with no lines
    // between its fences is found too and gives empty text. Without a closing fence the result is
    // empty as well.
    const auto end = markdown.find("\n```", body);
    if (end == std::string::npos) return {};
    return markdown.substr(body + 1, end - body);
}

// Lines with faults are added to errors and parsing goes on, so one run shows them all. Line
// numbers count from the first line of the text passed in, not of the document around it. For
// example, "ui: core model" followed by an indented "records" makes one row that allows three
// folders.
SIncludeTable ParseIncludeTable(const std::string& text, std::vector<std::string>& errors) {
    SIncludeTable table;
    std::istringstream in(text);
    int nLine = 0;
    // The row that an indented line continues. It points into m_rows, which may move its elements
    // when it grows, so it is set anew after each push_back.
    SIncludeRow* pLast = nullptr;
    std::set<std::string> seen;
    for (std::string line; std::getline(in, line);) {
        ++nLine;
        const auto hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        if (TrimIncludeText(line).empty()) continue;
        // Indentation is tested on the untrimmed line, since it is the only mark of a
        // continuation. The line is not empty here, because blank ones were skipped above.
        if (line[0] == ' ' || line[0] == '\t') {  // goes on with the row above
            if (!pLast) {
                errors.push_back("line " + std::to_string(nLine) + ": continuation without a row");
                continue;
            }
            for (std::string& w : SplitIncludeWords(line)) pLast->m_allowed.push_back(w);
            continue;
        }
        const auto colon = line.find(':');
        if (colon == std::string::npos) {
            errors.push_back("line " + std::to_string(nLine) + ": no ':' in \"" + TrimIncludeText(line) + "\"");
            // Forgetting the row keeps a following indented line from being added to the row
            // before the faulty one; it is reported instead. The circle and qt lines do the same,
            // so they cannot be continued.
            pLast = nullptr;
            continue;
        }
        const std::string folder = TrimIncludeText(line.substr(0, colon));
        const std::vector<std::string> allowed = SplitIncludeWords(line.substr(colon + 1));
        if (folder == "circle") {  // each circle line declares one group
            table.m_circles.push_back(allowed);
            pLast = nullptr;
            continue;
        }
        if (folder == "qt") {
            // Several qt lines add up to one list of patterns.
            table.m_qt.insert(table.m_qt.end(), allowed.begin(), allowed.end());
            pLast = nullptr;
            continue;
        }
        // A repeated folder is reported but its row is still stored; FindRow returns the first of
        // them.
        if (!seen.insert(folder).second) errors.push_back("line " + std::to_string(nLine) + ": folder " + folder + " twice");
        table.m_rows.push_back({folder, allowed, nLine});
        pLast = &table.m_rows.back();
    }
    return table;
}

std::vector<SIncludeViolation> CheckIncludes(const fs::path& root, const SIncludeTable& table) {
    std::vector<SIncludeViolation> out;
    // This pattern takes quoted names only. Angle brackets matter just for names starting with Q,
    // which the next pattern catches; other system headers match neither and are ignored.
    static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
    static const std::regex kQtInclude(R"re(^\s*#\s*include\s*<(Q[A-Za-z0-9_]*)[/>])re");
    std::vector<fs::path> files;
    for (const char* top : {"src", "tests"}) {
        std::error_code ec;
        if (!fs::is_directory(root / top, ec)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
        }
    }
    // Directory iteration has no fixed order; sorting makes the list of violations the same on
    // each run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string rel = fs::relative(file, root).generic_string();
        std::string folder = fs::relative(file.parent_path(), root).generic_string();
        if (folder.rfind("src/", 0) == 0) folder = folder.substr(4);
        else if (folder == "src") folder = "";
        const bool bTest = IsTestFolder(folder);
        // The program folder that a test folder stands for: "tests/ui" gives "ui", since "tests/"
        // has six characters.
        const std::string mirrored = bTest ? (folder == "tests" ? "" : folder.substr(6)) : folder;
        // A test folder's own row goes first; without one it falls back on the row of the folder
        // it mirrors.
        const SIncludeRow* pRow = table.FindRow(folder);
        if (!pRow && bTest) pRow = table.FindRow(mirrored);

        std::istringstream in(ReadIncludeFile(file));
        int nLine = 0;
        for (std::string line; std::getline(in, line);) {
            ++nLine;
            // A cheap test that spares most lines the regular expressions.
            if (line.find("include") == std::string::npos) continue;
            std::smatch m;
            if (std::regex_search(line, m, kQtInclude)) {
                // The Qt rule looks only at the qt patterns, never at the folder's row, so a row
                // cannot grant Qt. With no qt line in the table each Qt include is reported.
                const bool bQtFolder = std::any_of(table.m_qt.begin(), table.m_qt.end(),
                                                   [&folder](const std::string& p) { return IncludeFolderMatches(p, folder); });
                if (!bQtFolder) {
                    std::string rule = "qt:";
                    for (const std::string& q : table.m_qt) rule += " " + q;
                    out.push_back({rel, nLine, "#include <" + std::string(m[1]) + ">: only the Qt back-end includes Qt (rule \"" +
                                                   rule + "\")"});
                }
                continue;
            }
            if (!std::regex_search(line, m, kInclude)) continue;
            const std::string name = m[1];
            const std::string target = ResolveIncludeFolder(root, file, name);
            auto Report = [&](const std::string& why) {
                out.push_back({rel, nLine, "#include \"" + name + "\": " + why});
            };
            if (target.empty()) {
                Report("no such file under the including folder, src/ or tests/");
                continue;
            }
            // Files of one folder may include each other without a rule, so this comes before the
            // test for a missing row.
            if (target == folder) continue;
            if (bTest) {
                // Tests need no rule for the support folders, the fixtures or the folder they
                // mirror: tests/ui may include ui even when no row says so.
                if (target == "tests/support" || target.rfind("tests/support/", 0) == 0 || target == "fixtures" ||
                    target == mirrored)
                    continue;
            } else if (IsTestFolder(target)) {
                Report("program code may not include test code (" + target + ")");
                continue;
            }
            // Reported only once an include really leaves the folder, and then for each such
            // include.
            if (!pRow) {
                Report("folder " + folder + " has no row in the include table");
                continue;
            }
            // A test folder may use the helpers of the test folders its row allows.
            const std::string checked = bTest && IsTestFolder(target) ? target.substr(6) : target;
            if (RowAllows(*pRow, checked)) continue;
            Report((bTest ? "test folder " : "folder ") + folder + " may not include " + target + " (rule \"" +
                   SIncludeTable::RowText(*pRow) + "\")");
        }
    }
    return out;
}

// Looks for cycles in what the rows allow, not in the includes that files really have. An empty
// result means that the allowed includes have no cycle apart from the declared circles.
std::vector<std::string> FindIncludeCircles(const SIncludeTable& table) {
    // Nodes are the rows; each declared circle counts as one node.
    auto NodeOf = [&](const std::string& folder) {
        for (const std::vector<std::string>& circle : table.m_circles) {
            if (std::find(circle.begin(), circle.end(), folder) == circle.end()) continue;
            std::string name;
            // A circle of a and b becomes the node "a+b". Both folders get the same name, which
            // merges their edges.
            for (const std::string& f : circle) name += (name.empty() ? "" : "+") + f;
            return name;
        }
        return folder;
    };
    std::map<std::string, std::set<std::string>> edges;
    for (const SIncludeRow& row : table.m_rows) {
        const std::string from = NodeOf(row.m_strFolder);
        // Creates the node even if it allows nothing. As each edge leads to a row's node, the
        // lookups in Visit then find their key and add none while the last loop walks the map.
        edges[from];
        for (const std::string& allowed : row.m_allowed)
            for (const SIncludeRow& other : table.m_rows)
                if (other.m_strFolder == allowed || IncludeFolderMatches(allowed, other.m_strFolder)) {
                    const std::string to = NodeOf(other.m_strFolder);
                    // An edge to itself is dropped, which is what lets the members of a declared
                    // circle include each other and a pattern match its own row.
                    if (to != from) edges[from].insert(to);
                }
    }
    // Depth-first search; a grey node reached again closes a circle.
    std::vector<std::string> circles;
    std::map<std::string, int> colour;  // 0 white, 1 grey, 2 black
    std::vector<std::string> path;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(const std::string&)> Visit = [&](const std::string& node) {
        colour[node] = 1;
        path.push_back(node);
        for (const std::string& next : edges[node]) {
            if (colour[next] == 1) {
                std::string text;
                // The path from the grey node onwards is the circle. With core allowing ui and ui
                // allowing core, the path is core, ui when core is met again, giving "core -> ui
                // -> core".
                for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it) text += *it + " -> ";
                circles.push_back(text + next);
            } else if (colour[next] == 0) {
                Visit(next);
            }
        }
        path.pop_back();
        // Black nodes are not entered again: whatever they reach has been searched, so a second
        // way to them adds no new circle.
        colour[node] = 2;
    };
    // Starts from each node not yet seen, so parts of the graph without a link between them are
    // searched too.
    for (const auto& [node, targets] : edges)
        if (colour[node] == 0) Visit(node);
    return circles;
}

// --- the rows against the libraries -------------------------------------------------------

std::vector<SIncludeLibrary> ParseLibraryTable(const std::string& markdown) {
    static const std::regex kCode(R"(`([^`]+)`)");
    std::vector<SIncludeLibrary> libraries;
    std::istringstream in(markdown);
    for (std::string line; std::getline(in, line);) {
        // Takes only rows whose first cell starts with a library name in backticks; headers,
        // rulers and prose are passed over.
        if (line.rfind("| `pux_", 0) != 0) continue;
        std::vector<std::string> cells;
        std::size_t pos = 1;
        for (auto bar = line.find('|', pos); bar != std::string::npos; bar = line.find('|', pos)) {
            cells.push_back(line.substr(pos, bar - pos));
            pos = bar + 1;
        }
        if (cells.size() < 3) continue;
        auto Codes = [](const std::string& cell) {
            std::vector<std::string> out;
            for (std::sregex_iterator it(cell.begin(), cell.end(), kCode), end; it != end; ++it)
                out.push_back((*it)[1]);
            return out;
        };
        const std::vector<std::string> names = Codes(cells[0]);
        if (names.size() != 1) continue;
        SIncludeLibrary library{names.front(), Codes(cells[1]), {}};
        // Only the project's own libraries are kept. ParseCMakeLibraryLinks filters by the same
        // prefix, which makes the two sets comparable.
        for (const std::string& link : Codes(cells[2]))
            if (link.rfind("pux_", 0) == 0) library.m_links.push_back(link);
        libraries.push_back(std::move(library));
    }
    return libraries;
}

std::map<std::string, std::set<std::string>> ParseCMakeLibraryLinks(const std::string& cmake) {
    static const std::regex kLayer(R"(pux_layer\((pux_\w+)\s+DIRS\s+[^)]*?DEPS\s+([^)]*)\))");
    static const std::regex kLink(R"(target_link_libraries\((pux_\w+)\s+(?:PUBLIC|PRIVATE|INTERFACE)\s+([^)]*)\))");
    static const std::regex kAdd(R"(add_library\((pux_\w+)\s)");
    std::map<std::string, std::set<std::string>> out;
    auto AddLinks = [&out](const std::string& library, const std::string& words) {
        // Links gather in one set per library, so several calls for the same library add up. Words
        // such as PRIVATE among the arguments fall to the prefix test.
        std::set<std::string>& links = out[library];
        for (const std::string& word : SplitIncludeWords(words))
            if (word.rfind("pux_", 0) == 0) links.insert(word);
    };
    for (std::sregex_iterator it(cmake.begin(), cmake.end(), kLayer), end; it != end; ++it)
        AddLinks((*it)[1], (*it)[2]);
    for (std::sregex_iterator it(cmake.begin(), cmake.end(), kLink), end; it != end; ++it) AddLinks((*it)[1], (*it)[2]);
    // The bare lookup enters a library that links nothing with an empty set, so CheckLibraryLinks
    // can tell it from one that CMake does not name.
    for (std::sregex_iterator it(cmake.begin(), cmake.end(), kAdd), end; it != end; ++it) out[(*it)[1]];
    return out;
}

std::vector<std::string> CheckRowsAgainstLibraries(const SIncludeTable& table,
                                                   const std::vector<SIncludeLibrary>& libraries,
                                                   const std::vector<std::string>& folders) {
    std::vector<std::string> out;
    auto LibraryOf = [&libraries](const std::string& folder) -> const SIncludeLibrary* {
        // The first library with a matching folder pattern owns the folder, so the order of the
        // table decides where patterns overlap.
        for (const SIncludeLibrary& library : libraries)
            for (const std::string& pattern : library.m_folders)
                if (IncludeFolderMatches(pattern, folder)) return &library;
        return nullptr;
    };
    for (const SIncludeRow& row : table.m_rows) {
        const SIncludeLibrary* pOwn = LibraryOf(row.m_strFolder);
        if (!pOwn) continue;  // an executable, a test folder or a folder not built yet
        // The library and every library it reaches through its links.
        std::set<std::string> reached{pOwn->m_strName};
        // Follows links until no new name turns up: if pux_a links pux_b and that links pux_c, all
        // three are reached. A name is queued only when first inserted, so libraries that link
        // each other do not loop forever.
        for (std::vector<std::string> todo{pOwn->m_strName}; !todo.empty();) {
            const std::string name = todo.back();
            todo.pop_back();
            for (const SIncludeLibrary& library : libraries)
                if (library.m_strName == name)
                    for (const std::string& link : library.m_links)
                        if (reached.insert(link).second) todo.push_back(link);
        }
        for (const std::string& allowed : row.m_allowed)
            for (const std::string& folder : folders) {
                if (!IncludeFolderMatches(allowed, folder)) continue;
                const SIncludeLibrary* pTheirs = LibraryOf(folder);
                // A folder that belongs to no library is reported as well, without a library name
                // in the message.
                if (pTheirs && reached.count(pTheirs->m_strName)) continue;
                out.push_back("line " + std::to_string(row.m_nLine) + ": " + row.m_strFolder + " (" + pOwn->m_strName +
                              ") may include " + folder + (pTheirs ? " (" + pTheirs->m_strName + ")" : "") +
                              ", which its library does not link");
            }
    }
    return out;
}

std::vector<std::string> CheckLibraryLinks(const std::vector<SIncludeLibrary>& libraries,
                                           const std::map<std::string, std::set<std::string>>& cmake) {
    std::vector<std::string> out;
    for (const SIncludeLibrary& library : libraries) {
        const auto it = cmake.find(library.m_strName);
        if (it == cmake.end()) {
            out.push_back(library.m_strName + " is in the table of libraries but not in src/CMakeLists.txt");
            continue;
        }
        // As a set, the order and repetition of links in the table do not count. The comparison is
        // exact: a link too many is reported just like one too few.
        const std::set<std::string> table(library.m_links.begin(), library.m_links.end());
        if (table == it->second) continue;
        std::string built;
        for (const std::string& link : it->second) built += (built.empty() ? "" : " ") + link;
        out.push_back(library.m_strName + ": the table of libraries names other links than src/CMakeLists.txt (" +
                      (built.empty() ? "none" : built) + ")");
    }
    return out;
}
