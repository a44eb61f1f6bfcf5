#pragma once
// The include table: for each folder, the folders it may include. It lives in the
// repository's ARCHITECTURE.md as a fenced block marked "include-table"; this code
// reads it, checks every #include "..." of src/ and tests/ against it, and checks
// that the table itself draws no circle except the one it declares, and that every row
// allows only what its library links (the table of libraries, which must match
// src/CMakeLists.txt).
//
// Table lines: "folder : allowed folders" (a line that starts with blanks goes on
// with the row above), "circle : folders" for the deliberate circle, "qt : folders"
// for the only folders that may include Qt's headers (<Q...>), "#" comments.
// A folder is a path below src/ ("records/dlg") or a test folder ("tests/gui"). A
// "*" in a folder matches any text, so "*/dlg" is every dialogs folder.
//
// A folder may always include itself. A test folder tests/X follows its own row when
// the table has one, else the row of X; it may include the test helpers of the
// folders that row allows (tests/Y), the shared test support (tests/support) and
// the generated schools (fixtures).

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

struct SIncludeRow {
    std::string m_strFolder;             ///< folder or pattern
    std::vector<std::string> m_allowed;  ///< folders or patterns
    int m_nLine = 0;                     ///< line of the row in the table text
};

struct SIncludeTable {
    std::vector<SIncludeRow> m_rows;
    std::vector<std::vector<std::string>> m_circles;  ///< groups of folders that may include each other
    std::vector<std::string> m_qt;       ///< folders that may include Qt's headers

    /// The row of the folder: its own, else the first pattern row matching it; null when none.
    const SIncludeRow* FindRow(const std::string& folder) const;
    /// The row under which the text of a rule is shown ("records: platform core ...").
    static std::string RowText(const SIncludeRow& row);
};

/// The "include-table" block of a Markdown text; empty when there is none.
std::string ExtractIncludeTable(const std::string& markdown);
/// Reads a table; problems (a line without ":", a folder twice) go to errors.
SIncludeTable ParseIncludeTable(const std::string& text, std::vector<std::string>& errors);
/// True when the folder matches the pattern ("*" matches any text, "/" included).
bool IncludeFolderMatches(const std::string& pattern, const std::string& folder);

struct SIncludeViolation {
    std::string m_strFile;    ///< relative to the root ("src/records/CTrieda.cpp")
    int m_nLine = 0;
    std::string m_strText;    ///< what is wrong, with the rule it breaks
};

/// Every forbidden or unresolvable #include "..." of the .h and .cpp files under
/// root/src and root/tests, and every #include <Q...> outside the Qt folders.
std::vector<SIncludeViolation> CheckIncludes(const std::filesystem::path& root, const SIncludeTable& table);

/// The circles the table draws outside its declared circle (each as "a -> b -> a");
/// empty when the folders can be drawn in layers.
std::vector<std::string> FindIncludeCircles(const SIncludeTable& table);

/// One row of ARCHITECTURE.md's table of libraries: the library, its folders (patterns), and
/// the project's libraries it links (other libraries are left out).
struct SIncludeLibrary {
    std::string m_strName;
    std::vector<std::string> m_folders;
    std::vector<std::string> m_links;
};
/// The rows "| `pux_x` | `folder`, ... | `pux_y`, other |" of a Markdown text.
std::vector<SIncludeLibrary> ParseLibraryTable(const std::string& markdown);
/// Library -> the project's libraries it links, as src/CMakeLists.txt builds them.
std::map<std::string, std::set<std::string>> ParseCMakeLibraryLinks(const std::string& cmake);
/// Every allowed folder of a row that lies outside the row's library and the libraries it
/// reaches through its links (one line each). Rows of folders outside every library
/// (executables, tests) and allowed folders that do not exist (not among folders) pass.
std::vector<std::string> CheckRowsAgainstLibraries(const SIncludeTable& table,
                                                   const std::vector<SIncludeLibrary>& libraries,
                                                   const std::vector<std::string>& folders);
/// Libraries whose links in the table differ from those src/CMakeLists.txt gives them.
std::vector<std::string> CheckLibraryLinks(const std::vector<SIncludeLibrary>& libraries,
                                           const std::map<std::string, std::set<std::string>>& cmake);
