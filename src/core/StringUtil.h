#pragma once
// Text and number helpers shared by the whole program. Texts are UTF-8;
// numbers are formatted without regard to the locale (always "." as the
// decimal point).

#include <cstdint>
#include <string>
#include <string_view>

/// Decimal text of the value.
std::string IntToStr(int nValue);
/// The value with that many decimals (0 to 15; a negative count gives 0).
std::string DoubleToStr(double dValue, int nDecimals);
/// As DoubleToStr, padded on the left with blanks to at least nMinWidth characters.
std::string FloatToStr(double dValue, int nDecimals, int nMinWidth);
/// Two decimals without trailing "0", "." and ","; kUnsetDecimal gives an empty text.
std::string FormatDecimal2(double dValue);
/// The text when the value is -1, otherwise the value's decimal text.
std::string IntToTextOrDefault(int nValue, const std::string& text);
/// Leading integer of the text by C atoi rules (leading white space, sign, digits);
/// 0 when there is none; saturates at the int range instead of overflowing.
int TextToInt(std::string_view text);

/// Reads "a-b" (a, b), "a+" or "a-" (a, -1), "b" or "-b" (-1, b) and "" (-1, -1) from the
/// trimmed text; negative results become -1. Malformed text gives (-1, -1) and false.
bool ParseNumberRange(const std::string& text, int& nFrom, int& nTo);
/// The inverse of ParseNumberRange: "a-b", "a+" (no upper bound), "b" (no lower bound),
/// empty when both are negative.
std::string FormatNumberRange(int nFrom, int nTo);

/// Clock formats of FormatClockTime.
enum ClockFormat : int {
    ClockFormat24 = 0,  ///< "8:05", "14:30"
    ClockFormat12 = 1,  ///< "8:05 AM", "2:30 PM", "12:00 AM" for midnight
};
/// Clock text of the time in the format (codes other than ClockFormat12 give 24-hour text).
std::string FormatClockTime(int nHour, int nMinute, int nFormat);
/// "start - end"; when both end in the same " AM"/" PM", the start's is left out.
std::string FormatTimeRange(int nStartHour, int nStartMinute, int nEndHour, int nEndMinute, int nFormat);

/// Removes leading and trailing white space (blank, tab, CR, LF, VT, FF) in place.
void TrimSpaces(std::string& text);
/// A copy without trailing ' ', '.', ':' and '>'; the first character always stays.
std::string TrimTrailingPunctuation(const std::string& text);
/// Removes every blank, tab, backspace, CR and LF in place.
void RemoveWhitespace(std::string& text);
/// A copy with every "." and ":" replaced by "_".
std::string ReplaceDotsAndColons(const std::string& text);
/// Replaces every occurrence of the pattern, left to right; inserted text is never searched
/// again (a value holding the pattern stays as it is). An empty pattern changes nothing.
void ReplaceAllText(std::string& text, const std::string& pattern, const std::string& value);

/// Comparison in the user's collation locale (LC_COLLATE): 1 less, 2 equal, 3 greater.
/// Under the "C"/"POSIX" locale it orders by letters without case and accents
/// first, then with accents, then by case and bytes.
int CompareTextLocale(const std::string& a, const std::string& b);
/// A text to compare with many others (CompareTextLocale): its folded forms made once.
struct SLocaleTextKey {
    std::string m_strText;
    std::string m_strFold;  ///< case-folded (the "C" locale's second key)
    std::string m_strBase;  ///< case-folded letters without accents (its first key)
};
SLocaleTextKey MakeLocaleTextKey(const std::string& text);
/// The same as CompareTextLocale(a, key.m_strText).
int CompareTextLocale(const std::string& a, const SLocaleTextKey& key);
/// The same as CompareTextLocale(a.m_strText, b.m_strText), both texts prepared.
int CompareTextLocale(const SLocaleTextKey& a, const SLocaleTextKey& b);
/// As CompareTextLocale, but leading numbers (after leading blanks) compare by value
/// first, so "9.A" comes before "10.A".
int CompareNatural(const std::string& a, const std::string& b);

/// Replaces every character with code 31 by a blank; when that changed the text and
/// the program is not in quiet mode, tells the user in a message box. True when changed.
bool ReplaceSpecialCharsInName(std::string& text);

/// Searches the start delimiter from max(nPos, 0) and the end delimiter after it; returns
/// the text between them and sets nPos to the end delimiter's index. When either is
/// missing the result is empty and nPos is unchanged.
std::string ExtractBetween(const std::string& text, const std::string& startDelim,
                           const std::string& endDelim, int& nPos);
/// ExtractBetween from position 0.
std::string ExtractBetweenFromStart(const std::string& text, const std::string& startDelim,
                                    const std::string& endDelim);
/// TextToInt of ExtractBetween (0 when nothing is found); nPos as there.
int ExtractIntBetween(const std::string& text, const std::string& startDelim,
                      const std::string& endDelim, int& nPos);

/// The low nCount bits (0 to 64) of the mask as "0"/"1", lowest bit first.
std::string MaskToBitString(std::uint64_t mask, int nCount);
/// The reverse: character i sets bit i when it is '1'; other characters are clear bits;
/// characters past the 64th are ignored.
std::uint64_t BitStringToMask(const std::string& text);

/// The text without trailing blanks, then without a trailing run of ':', then of '.', then
/// of ',', and finally without surrounding blanks.
std::string TrimLabel(const std::string& text);
/// TrimLabel, then lower-cased (ASCII letters).
std::string TrimLabelLower(const std::string& text);

/// Lower-case form for case-insensitive matching: ASCII, Latin-1, Latin Extended-A,
/// Greek and Cyrillic capitals are folded; other characters and invalid bytes are kept.
std::string FoldCaseUtf8(std::string_view text);
/// Case-insensitive comparison of FoldCaseUtf8 forms: negative, 0 or positive.
int CompareNoCase(std::string_view a, std::string_view b);
bool EqualsNoCase(std::string_view a, std::string_view b);
/// Compares two "/"-separated number lists such as grade lists "5/6/7": each part read as a
/// decimal integer (no leading digits: 0; separators in a row count as one), at most the
/// first 30 numbers of each; the first difference (first minus second) over the length of
/// the shorter list, 0 when none. So 5/6 against 5/7 gives -1, 10 against 9 gives 1 and 5
/// against 5/7 gives 0.
int CompareSlashNumbers(std::string_view a, std::string_view b);
