#pragma once
// The fixed table of user-interface languages: each row a language letter (a printable
// character such as 's' or 'e', or a small number 1..11 for the later languages), the
// two-character code that marks the language's lines in the language files, the
// character set of its fonts and the radio button of the first-run language dialog.

#include <span>
#include <string>
#include <string_view>

/// One row of the language table.
struct SLanguageRow {
    int m_nLetter;          ///< the language letter
    const char* m_szCode;   ///< two characters, "SK", "EN", ...
    int m_nCharset;         ///< the font character set (Windows charset number)
    int m_nChoiceControl;   ///< radio button of the first-run dialog; 0 for none
};

/// The 52 rows in their fixed order.
std::span<const SLanguageRow> GetLanguageTable();
/// The row of a letter, null when the table has none.
const SLanguageRow* FindLanguageRow(int nLetter);
/// The row whose code equals the first two characters given, null when none.
const SLanguageRow* FindLanguageRowByCode(std::string_view code);

/// The character set of a letter: -1 for '*', 0 for a letter not in the table.
int GetLanguageRowCharset(int nLetter);
/// True when the row of that letter carries that code.
bool LanguageCodeMatches(int nLetter, std::string_view code);
/// The lower-case two-letter code of a letter ("sk", "en"); empty when not in the table.
std::string LangLetterToCode(int nLetter);
/// The two code characters of a letter as the table holds them ("SK"); empty when not in the table.
std::string LangLetterToUpperCode(int nLetter);

/// The language whose texts stand in for missing ones: 's' for 'c', 'A' for 'P', 'o' for 7,
/// 'e' for every other language.
int GetFallbackLanguage(int nLetter);
/// The languages written right to left: 'o', 'F', 'B' and 7.
bool IsRightToLeftLanguage(int nLetter);

/// Letters of the table that name languages by number.
inline constexpr int kLanguageUsEnglish = 4;   ///< "US": English with American school terms
inline constexpr int kLanguageExtra = 9;       ///< "EX": translators' notes, no user language
inline constexpr int kLanguageOman = 7;        ///< "OM"
inline constexpr int kLanguageSimplifiedChinese = 11;  ///< "CS"
