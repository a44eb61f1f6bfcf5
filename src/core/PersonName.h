#pragma once
// Composing a person's full name from its parts by the school year's name format,
// and splitting a full name back into them.
//
// Format codes (P prefix, F first name, L last name, S suffix; a part in brackets is
// written, with its separator, only when it is not empty; L is always written):
//   0  [F ]L            4  [S ]L[, F][ P]
//   1  L[, F]           5  [S ]L[ F][ P]
//   2  L[ F]            6  [S ]L[ F][, P]
//   3  [P ][F ]L[ S]    7  [P ]L[ F][ S]
// A code outside 0..7 (only a damaged file holds one) is treated as code 0.

#include <string>

inline constexpr int kNameFormatCount = 8;

/// The full name of the parts in the format.
std::string FormatPersonName(int nFormat, const std::string& first, const std::string& last,
                             const std::string& prefix, const std::string& suffix);

/// Splits a full name: academic titles (IsNamePrefixTitle / IsNameSuffixTitle, matched
/// as whole blank-separated words, a trailing comma ignored) go to prefix and suffix in
/// the order met; the rest is split by the format:
///  - 1 and 4: last name before the first comma, first name after it; without a comma
///    the whole rest is the last name;
///  - 6: text after the first comma is added to the prefix; the text before it splits as 5;
///  - 0 and 3 (first name first): the first word is the first name, the other words the
///    last name;
///  - 2, 5 and 7 (last name first): the first word is the last name, the other words the
///    first name.
/// A single remaining word is always the last name.
void SplitPersonName(int nFormat, const std::string& fullName, std::string& first, std::string& last,
                     std::string& prefix, std::string& suffix);

/// Titles written before a name ("Ing.", "Mgr.", "prof." ...); case-sensitive.
bool IsNamePrefixTitle(const std::string& word);
/// Titles written after a name ("PhD.", "CSc.", "MBA" ...); case-sensitive.
bool IsNameSuffixTitle(const std::string& word);
