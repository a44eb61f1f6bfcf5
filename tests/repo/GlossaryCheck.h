#pragma once
// The glossary's check: every class named C... that src/ declares with a body has a
// row in docs/GLOSSARY.md naming the folder that declares it, and every row names
// such a class.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

/// Class name -> folders (below src/) whose .h or .cpp files declare it with a body.
std::map<std::string, std::set<std::string>> FindDeclaredClasses(const std::filesystem::path& srcRoot);
/// The declarations of C... classes with a body in one file's text (comments are skipped).
std::vector<std::string> FindClassDeclarations(const std::string& text);

struct SGlossaryRow {
    std::string m_strClass;
    std::string m_strMeaning;
    std::string m_strFolder;
    int m_nLine = 0;
};
/// The table rows of the glossary whose first cell is a class name (`CName` or CName).
std::vector<SGlossaryRow> ParseGlossary(const std::string& markdown);

/// What is missing or wrong, one line each; empty when the glossary fits the classes.
std::vector<std::string> CheckGlossary(const std::map<std::string, std::set<std::string>>& classes,
                                       const std::vector<SGlossaryRow>& rows);
