/*
 * Turns the embedded text into rows once and answers locale lookups from them. The first call that
 * needs the table splits the text into lines, then each line at its bars into columns, and the
 * finished vector is shared by all lookups. Searches run front to back, so the first of several
 * equal rows wins. The environment lookup rewrites a POSIX locale name as a culture name and
 * searches by culture, not by id.
 */
#include "app/LocaleTable.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/CodePage.h"

namespace {

constexpr const char kLocaleTableText[] =
#include "app/LocaleTableData.inc"
    ;

/// The text as Windows-1252 can hold it: every character it lacks becomes "?".
std::string ReduceToWindows1252(const std::string& text) {
    return CodePageToUtf8(Utf8ToCodePage(text, 1252), 1252);
}

std::vector<SLocaleRow> BuildLocaleRows() {
    std::vector<SLocaleRow> rows;
    const std::string text = kLocaleTableText;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        SLocaleRow row;
        std::size_t from = 0;
        for (int c = 0; c < kLocaleColumns; ++c) {
            const std::size_t bar = line.find('|', from);
            row[static_cast<std::size_t>(c)] = line.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
            // Once no bar is left, the start moves to the end of the line, where substr still
            // yields an empty text instead of throwing. So "a|b" fills two columns and leaves the
            // others empty.
            from = bar == std::string::npos ? line.size() : bar + 1;
        }
        row[LocaleColumnNativeName] = ReduceToWindows1252(row[LocaleColumnNativeName]);
        rows.push_back(std::move(row));
    }
    return rows;
}

const std::vector<SLocaleRow>& LocaleRows() {
    // Not changed after this, so row pointers and spans handed out stay valid until static objects
    // are destroyed.
    static const std::vector<SLocaleRow> s_rows = BuildLocaleRows();
    return s_rows;
}

}  // namespace

std::span<const SLocaleRow> GetLocaleTable() { return LocaleRows(); }

const SLocaleRow* FindLocaleRow(const std::string& localeId) {
    for (const SLocaleRow& row : LocaleRows())
        if (row[LocaleColumnId] == localeId) return &row;
    return nullptr;
}

std::string FormatLocaleId(unsigned nLanguageId) {
    char buffer[16];
    // Pads to at least four digits: 0x41B gives "041B".
    std::snprintf(buffer, sizeof buffer, "%04X", nLanguageId);
    return buffer;
}

const SLocaleRow* FindLocaleRowByCulture(const std::string& culture) {
    for (const SLocaleRow& row : LocaleRows())
        if (row[LocaleColumnCulture] == culture) return &row;
    return nullptr;
}

std::string GetLocaleDisplayName(const SLocaleRow& row) {
    const std::string& native = row[LocaleColumnNativeName];
    return native.find('?') == std::string::npos ? native : row[LocaleColumnEnglishName];
}

std::string GetLocaleCultureName(const std::string& localeId) {
    const SLocaleRow* pRow = FindLocaleRow(localeId);
    return pRow ? (*pRow)[LocaleColumnCulture] : std::string();
}

std::string GetLocaleAnsiCodePage(const std::string& localeId) {
    const SLocaleRow* pRow = FindLocaleRow(localeId);
    return pRow ? (*pRow)[LocaleColumnAnsiCodePage] : std::string();
}

std::string GetUserDefaultLocaleId() {
    std::string value;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* p = std::getenv(name);
        if (p && *p) {
            value = p;
            break;
        }
    }
    // "sk_SK.UTF-8@euro" -> "sk-SK"
    value = value.substr(0, value.find_first_of(".@"));
    for (char& c : value)
        if (c == '_') c = '-';
    // The first variable with text decides: LC_ALL=C.UTF-8 is cut to "C" and ends here, even when
    // LANG names a locale.
    if (value.empty() || value == "C" || value == "POSIX") return {};
    const SLocaleRow* pRow = FindLocaleRowByCulture(value);
    // Retries with the language alone, so an unmatched "sk-XX" is looked up as "sk".
    if (!pRow) pRow = FindLocaleRowByCulture(value.substr(0, value.find('-')));
    return pRow ? (*pRow)[LocaleColumnId] : std::string();
}
