#pragma once
// The table of process-wide services: every free function Set... that a header of src/
// declares at the start of a line and that installs an implementation (its parameter is an
// interface I... held by pointer, a std::function or a ...Fn callback type) is a service
// slot, and ARCHITECTURE.md lists each in its "services" table with the interface, who
// installs it in the program and who in the tests. A row that names a file of src/ in its
// program column names the file whose code installs the service.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

/// The service slots of one header's text, in order (comments are skipped).
std::vector<std::string> FindServiceSlots(const std::string& headerText);
/// Slot name -> header (below the root, "/"-separated) for every header of the tree.
std::map<std::string, std::string> FindServiceSlotsInTree(const std::filesystem::path& srcRoot);

struct SServiceRow {
    std::string m_strSlot;       ///< "SetPictureRenderer"
    std::string m_strInterface;  ///< the interface cell as written
    std::string m_strProgram;    ///< who installs it in the program
    std::string m_strTests;      ///< who installs it in the tests
    int m_nLine = 0;
};
/// The rows of the markdown table that follows the line "<!-- services -->" (first cell
/// `SetName`).
std::vector<SServiceRow> ParseServiceTable(const std::string& markdown);

/// What is missing or wrong, one line each: a slot without a row, a row without a slot, a
/// row with an empty cell, a program installer file that does not exist or never calls the
/// slot. repoRoot is the folder that holds src/.
std::vector<std::string> CheckServiceTable(const std::map<std::string, std::string>& slots,
                                           const std::vector<SServiceRow>& rows, const std::filesystem::path& repoRoot);
