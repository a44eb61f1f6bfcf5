#pragma once
// The glossary's check: every class named C... that src/ declares with a body, and every
// interface I... and struct S... that a header of src/ declares outside a class, has a row in
// docs/GLOSSARY.md naming the folder that declares it, and every row names such a type.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

/// Type name -> folders (below src/) whose .h or .cpp files declare it with a body (the
/// interfaces and structs only from headers).
std::map<std::string, std::set<std::string>> FindDeclaredClasses(const std::filesystem::path& srcRoot);
/// The declarations with a body in one file's text, in order (comments are skipped): every
/// `class C...`, and with bTopLevelTypes also every interface I... and struct S... (either
/// word) whose declaration starts a line, that is one outside any class.
std::vector<std::string> FindClassDeclarations(const std::string& text, bool bTopLevelTypes = false);

struct SGlossaryRow {
    std::string m_strClass;
    std::string m_strMeaning;
    std::string m_strFolder;
    int m_nLine = 0;
};
/// The table rows of the glossary whose first cell is a type name (`CName`, `IName`, `SName`).
std::vector<SGlossaryRow> ParseGlossary(const std::string& markdown);

/// What is missing or wrong, one line each; empty when the glossary fits the classes.
std::vector<std::string> CheckGlossary(const std::map<std::string, std::set<std::string>>& classes,
                                       const std::vector<SGlossaryRow>& rows);
