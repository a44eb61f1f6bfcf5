#pragma once
// The fixed table of Windows locales: 273 rows of nine texts, used to name the user's
// locale, to find a locale's culture name and the ANSI code page of the system locale.
// Rows are found by the locale id as four upper-case hexadecimal digits ("041B");
// the comparison is exact, so "041b" finds nothing.

#include <array>
#include <span>
#include <string>

enum ELocaleColumn {
    LocaleColumnId = 0,          ///< "041B"
    LocaleColumnCulture,         ///< "sk-SK"
    LocaleColumnEnglishName,     ///< "Slovak (Slovakia)"
    LocaleColumnEnglishLanguage, ///< "Slovak"
    LocaleColumnNativeName,      ///< reduced to Windows-1252: a character it lacks is "?"
    LocaleColumnAnsiCodePage,    ///< "1250"; "0" for locales without one
    LocaleColumnOemCodePage,     ///< "852"; "1" for locales without one
    LocaleColumnCountry,         ///< ISO 3166 three letters, "SVK"
    LocaleColumnAbbreviation,    ///< "SKY"
    kLocaleColumns
};

using SLocaleRow = std::array<std::string, kLocaleColumns>;

/// All rows in table order; built on first use, read-only afterwards.
std::span<const SLocaleRow> GetLocaleTable();
/// The first row whose id equals the text exactly; null when none.
const SLocaleRow* FindLocaleRow(const std::string& localeId);
/// A Windows language id as the table's key: "%04x" made upper-case.
std::string FormatLocaleId(unsigned nLanguageId);
/// The row of a culture name ("sk-SK"); null when none.
const SLocaleRow* FindLocaleRowByCulture(const std::string& culture);

/// The name shown for a locale: the native name, or the English name when the native
/// name holds a "?" (a character Windows-1252 lacks).
std::string GetLocaleDisplayName(const SLocaleRow& row);
/// The culture name of a locale id, empty when no row matches.
std::string GetLocaleCultureName(const std::string& localeId);
/// The ANSI code page of a locale id, empty when no row matches.
std::string GetLocaleAnsiCodePage(const std::string& localeId);

/// The locale id of the user's environment (LC_ALL, LC_MESSAGES, LANG, as "sk_SK.UTF-8"),
/// found through the culture name; empty when the environment names no table locale.
std::string GetUserDefaultLocaleId();
