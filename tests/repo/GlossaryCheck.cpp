/*
 * Compares the types that C++ source text declares with the rows of a markdown table and words
 * each difference as one line. FindDeclaredClasses walks the tree, reads each .h and .cpp file and
 * hands its text to FindClassDeclarations, which blanks comments and literals before it looks for
 * declarations with a body. ParseGlossary turns the markdown into rows independently of that, and
 * CheckGlossary joins the two results, so either side may be built first. Nothing is kept between
 * calls but one constant regular expression.
 */
#include "GlossaryCheck.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>
#include <string_view>
#include <utility>

namespace fs = std::filesystem;

namespace {

std::string ReadGlossarySource(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

/// The text with comments and the contents of string and character literals blanked.
std::string StripGlossaryComments(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
            // The inner loop stopped on the newline and the outer ++i steps over it, so it is put
            // back here: FindClassDeclarations knows a top-level type by the newline right before
            // it.
            out += '\n';
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const auto end = text.find("*/", i + 2);
            // Lands on the closing slash, which the outer ++i then passes; an unclosed comment
            // swallows the rest of the text.
            i = end == std::string::npos ? text.size() : end + 1;
            out += ' ';
        } else if (c == '"') {
            out += c;
            // A backslash takes the next character with it, so an escaped quote does not end the
            // string.
            for (++i; i < text.size() && text[i] != c; ++i)
                if (text[i] == '\\') ++i;
            out += c;
        } else if (c == '\'' && i + 2 < text.size() && (text[i + 2] == '\'' || text[i + 1] == '\\')) {
            // A character literal ('x', '\n', '\''); a lone quote (a digit separator) stays.
            i += text[i + 1] == '\\' ? 3 : 2;
            // i now stands on the closing quote. Blanking matters for a literal that holds a
            // double quote, which would otherwise open a string and hide the code after it.
            out += "' '";
        } else {
            out += c;
        }
    }
    return out;
}

std::string TrimGlossaryCell(std::string text) {
    // Backticks are trimmed along with blanks, so a cell holding `CRok` gives the bare name that
    // FindClassDeclarations returns.
    const auto first = text.find_first_not_of(" \t`");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t`");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::vector<std::string> FindClassDeclarations(const std::string& text, bool bTopLevelTypes) {
    // By hand rather than by regular expression: this runs over every source file.
    const std::string code = StripGlossaryComments(text);
    auto IsWordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    auto SkipBlanks = [&code](std::size_t i) {
        while (i < code.size() && std::isspace(static_cast<unsigned char>(code[i]))) ++i;
        return i;
    };
    std::vector<std::pair<std::size_t, std::string>> found;
    for (const std::string_view keyword : {std::string_view("class"), std::string_view("struct")}) {
        const std::size_t n = keyword.size();
        for (std::size_t at = code.find(keyword); at != std::string::npos; at = code.find(keyword, at + n)) {
            // Takes whole words only: subclass and class_id contain the keyword but are passed
            // over.
            if ((at > 0 && IsWordChar(code[at - 1])) || (at + n < code.size() && IsWordChar(code[at + n]))) continue;
            // Steps back over blanks to the word before the keyword, so that "enum class CKind" is
            // not taken for a class.
            std::size_t back = at;
            while (back > 0 && std::isspace(static_cast<unsigned char>(code[back - 1]))) --back;
            if (back >= 4 && code.compare(back - 4, 4, "enum") == 0 && (back == 4 || !IsWordChar(code[back - 5])))
                continue;
            std::size_t i = SkipBlanks(at + n);
            const std::size_t nameStart = i;
            while (i < code.size() && IsWordChar(code[i])) ++i;
            const std::string name = code.substr(nameStart, i - nameStart);
            // The second letter must be upper case too: CPlain passes, Config does not. A struct
            // without a name gives an empty string and drops out here.
            if (name.size() < 2 || !std::isupper(static_cast<unsigned char>(name[1]))) continue;
            // Classes C... wherever they are declared with the word class; interfaces I... and
            // structs S... (either word) when they start a line, that is outside any class.
            const bool bClass = name[0] == 'C' && keyword == "class";
            const bool bTopLevel =
                bTopLevelTypes && (name[0] == 'I' || name[0] == 'S') && (at == 0 || code[at - 1] == '\n');
            if (!bClass && !bTopLevel) continue;
            i = SkipBlanks(i);
            if (code.compare(i, 5, "final") == 0 && (i + 5 == code.size() || !IsWordChar(code[i + 5])))
                i = SkipBlanks(i + 5);
            // Skips a base list up to the first of these marks. Only an opening brace then counts
            // as a body, which leaves out forward declarations and template parameters such as
            // "class CType>".
            if (i < code.size() && code[i] == ':')
                while (i < code.size() && std::string_view(";{}()").find(code[i]) == std::string_view::npos) ++i;
            if (i < code.size() && code[i] == '{') found.emplace_back(at, name);
        }
    }
    // The keywords were searched one after the other; sorting by offset brings the names back into
    // text order.
    std::sort(found.begin(), found.end());
    std::vector<std::string> out;
    for (auto& [at, name] : found) out.push_back(std::move(name));
    return out;
}

std::map<std::string, std::set<std::string>> FindDeclaredClasses(const fs::path& srcRoot) {
    std::map<std::string, std::set<std::string>> out;
    for (const auto& entry : fs::recursive_directory_iterator(srcRoot)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const std::string folder = fs::relative(entry.path().parent_path(), srcRoot).generic_string();
        for (const std::string& name : FindClassDeclarations(ReadGlossarySource(entry.path()), ext == ".h"))
            out[name].insert(folder);
    }
    return out;
}

std::vector<SGlossaryRow> ParseGlossary(const std::string& markdown) {
    static const std::regex kName(R"([CIS][A-Z]\w*)");
    std::vector<SGlossaryRow> rows;
    std::istringstream in(markdown);
    int nLine = 0;
    for (std::string line; std::getline(in, line);) {
        ++nLine;
        if (line.empty() || line[0] != '|') continue;
        std::vector<std::string> cells;
        // Starts behind the leading bar and takes a cell only when a bar closes it, so a row of
        // three cells needs four bars.
        std::size_t pos = 1;
        for (auto bar = line.find('|', pos); bar != std::string::npos; bar = line.find('|', pos)) {
            cells.push_back(TrimGlossaryCell(line.substr(pos, bar - pos)));
            pos = bar + 1;
        }
        // The |---| line falls out here, as does a header whose first cell is an ordinary word
        // like "class".
        if (cells.size() < 3 || !std::regex_match(cells[0], kName)) continue;
        rows.push_back({cells[0], cells[1], cells[2], nLine});
    }
    return rows;
}

std::vector<std::string> CheckGlossary(const std::map<std::string, std::set<std::string>>& classes,
                                       const std::vector<SGlossaryRow>& rows) {
    std::vector<std::string> out;
    std::map<std::string, const SGlossaryRow*> byName;
    for (const SGlossaryRow& row : rows) {
        const std::string where = "GLOSSARY.md:" + std::to_string(row.m_nLine) + ": " + row.m_strClass;
        // emplace keeps the first row of a name; a second one is reported and still goes through
        // the checks below.
        if (!byName.emplace(row.m_strClass, &row).second) out.push_back(where + " has a second row");
        if (row.m_strMeaning.empty()) out.push_back(where + " says nothing about the class");
        // A type declared in several folders fits when its row names any one of them.
        const auto it = classes.find(row.m_strClass);
        if (it == classes.end()) {
            out.push_back(where + " is declared nowhere in src/");
        } else if (!it->second.count(row.m_strFolder)) {
            std::string folders;
            for (const std::string& f : it->second) folders += (folders.empty() ? "" : ", ") + f;
            out.push_back(where + " names folder \"" + row.m_strFolder + "\"; it is declared in " + folders);
        }
    }
    // Reading the first folder needs a set that is not empty; FindDeclaredClasses creates a name
    // only together with a folder.
    for (const auto& [name, folders] : classes)
        if (!byName.count(name)) out.push_back(name + " (declared in " + *folders.begin() + ") has no row in GLOSSARY.md");
    return out;
}
