/*
 * Text helpers for number and time formatting, parsing, trimming, searching, bit strings and
 * comparison of UTF-8 text. Case folding and accent removal both run through MapText, which
 * decodes one code point at a time and copies malformed bytes unchanged. The CompareTextLocale
 * overloads and CompareNatural return 1, 2 or 3 for before, equal and after, while CompareNoCase
 * and CompareSlashNumbers return a negative, zero or positive number, so their results must not be
 * mixed. Locale comparison uses the C library's collation when one is set and otherwise falls back
 * to base letters, then folded text, then raw bytes.
 */
#include "core/StringUtil.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <climits>
#include <cstring>

#include <fmt/core.h>

#include "core/Defs.h"
#include "platform/MessageBox.h"

namespace {

// Fixed ASCII tests: they do not depend on the C locale, and no byte of a multi-byte UTF-8
// character passes them.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// ---- UTF-8 ---------------------------------------------------------------

struct CodePoint {
    char32_t c;
    std::size_t len;
    bool valid;
};

bool IsCont(unsigned char b) { return (b & 0xC0) == 0x80; }

// Needs i below s.size(). Malformed input yields the single byte with valid false and length 1, so
// a caller that advances by len still moves forward.
CodePoint Decode(std::string_view s, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    const std::size_t left = s.size() - i;
    if (b0 < 0x80) return {b0, 1, true};
    auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    // Lead bytes C0 and C1 are refused because they could only encode ASCII in two bytes. For C3
    // A9 the result is (3 << 6) | 0x29 = 0xE9.
    if (b0 >= 0xC2 && b0 <= 0xDF && left >= 2 && IsCont(at(1)))
        return {static_cast<char32_t>(((b0 & 0x1F) << 6) | (at(1) & 0x3F)), 2, true};
    if (b0 >= 0xE0 && b0 <= 0xEF && left >= 3 && IsCont(at(1)) && IsCont(at(2))) {
        char32_t c = ((b0 & 0x0F) << 12) | ((at(1) & 0x3F) << 6) | (at(2) & 0x3F);
        // Refuses values that would fit a shorter sequence, and the surrogate range, which is not
        // valid in UTF-8.
        if (c >= 0x800 && (c < 0xD800 || c > 0xDFFF)) return {c, 3, true};
    }
    if (b0 >= 0xF0 && b0 <= 0xF4 && left >= 4 && IsCont(at(1)) && IsCont(at(2)) && IsCont(at(3))) {
        char32_t c = ((b0 & 0x07) << 18) | ((at(1) & 0x3F) << 12) | ((at(2) & 0x3F) << 6) | (at(3) & 0x3F);
        if (c >= 0x10000 && c <= 0x10FFFF) return {c, 4, true};
    }
    return {b0, 1, false};
}

// Simple one-to-one lower-casing for ASCII, Latin-1, Latin Extended-A and the basic Greek and
// Cyrillic capitals; other characters come back unchanged. It does not consult the locale.
char32_t FoldChar(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c < 0xC0) return c;
    if (c <= 0xDE) return c == 0xD7 ? c : c + 32;
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x130) return 'i';
        if (c == 0x178) return 0xFF;
        // In these ranges capitals are even and the small letter follows: 0x10C becomes 0x10D. In
        // the ranges of the next test capitals are odd: 0x17D becomes 0x17E.
        if ((c <= 0x137 && c != 0x131) || (c >= 0x14A && c <= 0x177)) return (c % 2 == 0) ? c + 1 : c;
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 1) ? c + 1 : c;
        return c;
    }
    if (c == 0x386) return 0x3AC;
    if (c >= 0x388 && c <= 0x38A) return c + 37;
    if (c == 0x38C) return 0x3CC;
    if (c == 0x38E || c == 0x38F) return c + 63;
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    return c;
}

// Base letters of the lower-case Latin-1 (U+00E0..U+00FF, with U+00DF) and Latin
// Extended-A (U+0100..U+017F) letters; '*' keeps the character.
constexpr std::string_view kBaseLatin1 = "dnooooo*ouuuuy*s" "aaaaaaaceeeeiiii" "dnooooo*ouuuuy*y";  // U+00D0..U+00FF
// Each piece of 16 letters covers one row of code points, so U+010D is index 13 of the first
// piece, "c".
constexpr std::string_view kBaseExtA =
    "aaaaaaccccccccdd" "ddeeeeeeeeeegggg" "gggghhhhiiiiiiii" "iiiijjkkklllllll"
    "lllnnnnnnnnnoooo" "oooorrrrrrssssss" "ssttttttuuuuuuuu"
    "uuuuwwyyyzzzzzzs";
// BaseLetter indexes the tables with no bounds check of its own, so their sizes must match its two
// ranges exactly.
static_assert(kBaseLatin1.size() == 0x30 && kBaseExtA.size() == 0x80);

char32_t BaseLetter(char32_t c) {
    char base = '*';
    if (c >= 0xD0 && c <= 0xFF) base = kBaseLatin1[c - 0xD0];
    else if (c >= 0x100 && c <= 0x17F) base = kBaseExtA[c - 0x100];
    return base == '*' ? c : static_cast<char32_t>(base);
}

template <class Map>
std::string MapText(std::string_view text, Map map) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        CodePoint cp = Decode(text, i);
        // The map sees only valid code points. A malformed byte must not be re-encoded as a
        // character, so it takes the copying branch below.
        char32_t m = cp.valid ? map(cp.c) : cp.c;
        if (cp.valid && m != cp.c) AppendUtf8(out, m);
        else out.append(text.substr(i, cp.len));
        i += cp.len;
    }
    return out;
}

// Turns a three-way result into the codes of the text comparisons: negative 1, zero 2, positive 3.
int ToCompareCode(int n) { return n < 0 ? 1 : (n > 0 ? 3 : 2); }

bool IsPlainCollation() {
    // A null second argument only queries the locale. In the plain C locales strcoll compares
    // bytes, which would sort accented letters after "z", so callers use their own comparison
    // there.
    const char* loc = std::setlocale(LC_COLLATE, nullptr);
    return !loc || std::strcmp(loc, "C") == 0 || std::strcmp(loc, "POSIX") == 0 || std::strncmp(loc, "C.", 2) == 0;
}

// Digits of the text without leading zeros ("" for zero).
std::string_view SignificantDigits(std::string_view digits) {
    std::size_t i = 0;
    while (i < digits.size() && digits[i] == '0') ++i;
    return digits.substr(i);
}

// Reads a whole non-negative decimal number (digits only, blanks around allowed);
// an empty text gives -1.
bool ParseRangeSide(std::string text, int& nOut) {
    TrimSpaces(text);
    if (text.empty()) {
        nOut = -1;
        return true;
    }
    // Refuses signs, inner blanks and other characters. A number too large for int fails in
    // from_chars below; in both cases nOut keeps its value.
    if (!std::all_of(text.begin(), text.end(), IsDigit)) return false;
    int n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    nOut = n;
    return true;
}

}  // namespace

std::string IntToStr(int nValue) { return std::to_string(nValue); }

std::string DoubleToStr(double dValue, int nDecimals) {
    return fmt::format("{:.{}f}", dValue, std::clamp(nDecimals, 0, 15));
}

std::string FloatToStr(double dValue, int nDecimals, int nMinWidth) {
    // Pads on the left: 3.14159 with 2 decimals and width 8 gives four blanks and "3.14". The
    // clamps keep negative or huge arguments from reaching the formatter.
    return fmt::format("{:>{}.{}f}", dValue, std::clamp(nMinWidth, 0, 1000), std::clamp(nDecimals, 0, 15));
}

std::string FormatDecimal2(double dValue) {
    if (dValue == kUnsetDecimal) return {};
    std::string text = fmt::format("{:.2f}", dValue);
    // Zeros are cut only after a decimal mark: 12.50 becomes "12.5" and 3.00 becomes "3".
    if (text.find_first_of(".,") != std::string::npos) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && (text.back() == '.' || text.back() == ',')) text.pop_back();
    }
    // A small negative such as -0.001 rounds to "-0.00", which the trimming has cut to "-0".
    if (text == "-0") text = "0";
    return text;
}

std::string IntToTextOrDefault(int nValue, const std::string& text) {
    return nValue == -1 ? text : IntToStr(nValue);
}

// Reads the leading integer and ignores what follows: "12abc" gives 12. Text without a leading
// number gives 0, and values outside int are clamped to its limits.
int TextToInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    bool bNegative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) bNegative = text[i++] == '-';
    long long n = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        n = n * 10 + (text[i] - '0');
        // Stops before n can overflow. The limit is INT_MAX + 1 so that the digits of INT_MIN
        // still pass and become INT_MIN once negated.
        if (n > static_cast<long long>(INT_MAX) + 1) break;
    }
    if (bNegative) n = -n;
    return static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX));
}

// An open side is -1: "5+" gives 5 and -1, "3-7" gives 3 and 7, a lone "7" gives -1 and 7, and
// empty text leaves both open. Malformed text returns false with both outputs at -1.
bool ParseNumberRange(const std::string& text, int& nFrom, int& nTo) {
    std::string t = text;
    TrimSpaces(t);
    nFrom = nTo = -1;
    int a = -1, b = -1;
    bool ok;
    if (!t.empty() && t.back() == '+') {
        ok = ParseRangeSide(t.substr(0, t.size() - 1), a);
    } else if (std::size_t dash = t.find('-'); dash != std::string::npos) {
        ok = ParseRangeSide(t.substr(0, dash), a) && ParseRangeSide(t.substr(dash + 1), b);
    } else {
        ok = ParseRangeSide(t, b);
    }
    if (!ok) return false;
    nFrom = std::max(a, -1);
    nTo = std::max(b, -1);
    return true;
}

// Writes forms that ParseNumberRange reads back: 3 and 7 as "3-7", 5 and -1 as "5+", -1 and 7 as
// "7".
std::string FormatNumberRange(int nFrom, int nTo) {
    if (nFrom >= 0 && nTo >= 0) return fmt::format("{}-{}", nFrom, nTo);
    if (nFrom >= 0) return fmt::format("{}+", nFrom);
    if (nTo >= 0) return IntToStr(nTo);
    return {};
}

std::string FormatClockTime(int nHour, int nMinute, int nFormat) {
    if (nFormat == ClockFormat12) {
        // Wraps the hour into 0..23, also for negative values: 24 gives 12 AM and -1 gives 11 PM.
        // The other format prints the hour as passed.
        const int h = ((nHour % 24) + 24) % 24;
        const int h12 = h % 12 == 0 ? 12 : h % 12;
        return fmt::format("{}:{:02} {}", h12, nMinute, h > 11 ? "PM" : "AM");
    }
    return fmt::format("{}:{:02}", nHour, nMinute);
}

std::string FormatTimeRange(int nStartHour, int nStartMinute, int nEndHour, int nEndMinute, int nFormat) {
    std::string start = FormatClockTime(nStartHour, nStartMinute, nFormat);
    const std::string end = FormatClockTime(nEndHour, nEndMinute, nFormat);
    for (const char* mark : {" AM", " PM"}) {
        // Drops a half-day mark that both ends share, blank included: "8:00 AM - 9:30 AM" becomes
        // "8:00 - 9:30 AM". Times without marks stay as they are.
        if (start.ends_with(mark) && end.ends_with(mark)) start.resize(start.size() - 3);
    }
    return start + " - " + end;
}

void ReplaceAllText(std::string& text, const std::string& pattern, const std::string& value) {
    // An empty pattern matches at every position without moving on, so the loop below would never
    // end.
    if (pattern.empty()) return;
    std::string out;
    std::size_t pos = 0;
    for (std::size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern, pos)) {
        out.append(text, pos, at - pos);
        out += value;
        // The search resumes after the match in the unchanged source, so a value that contains the
        // pattern is not replaced again.
        pos = at + pattern.size();
    }
    // The pattern is not empty, so pos is still 0 only when nothing matched.
    if (pos == 0) return;
    out.append(text, pos, std::string::npos);
    text.swap(out);
}

void TrimSpaces(std::string& text) {
    std::size_t first = 0;
    while (first < text.size() && IsSpace(text[first])) ++first;
    std::size_t last = text.size();
    while (last > first && IsSpace(text[last - 1])) --last;
    text = text.substr(first, last - first);
}

std::string TrimTrailingPunctuation(const std::string& text) {
    std::size_t n = text.size();
    // The loop below keeps at least one character, so "..." becomes "." and not an empty text.
    auto isTrailing = [](char c) { return c == ' ' || c == '.' || c == ':' || c == '>'; };
    while (n > 1 && isTrailing(text[n - 1])) --n;
    return text.substr(0, n);
}

void RemoveWhitespace(std::string& text) {
    std::erase_if(text, [](char c) { return c == ' ' || c == '\t' || c == '\b' || c == '\r' || c == '\n'; });
}

std::string ReplaceDotsAndColons(const std::string& text) {
    std::string out = text;
    std::replace_if(out.begin(), out.end(), [](char c) { return c == '.' || c == ':'; }, '_');
    return out;
}

SLocaleTextKey MakeLocaleTextKey(const std::string& text) {
    SLocaleTextKey key{text, FoldCaseUtf8(text), {}};
    // The base letters are taken from the folded text, so m_strFold must be filled first. Storing
    // both forms spares folding the same text again in each comparison.
    key.m_strBase = MapText(key.m_strFold, BaseLetter);
    return key;
}

// Must order texts exactly as the other two overloads do, so a change to one belongs in all three.
int CompareTextLocale(const std::string& a, const SLocaleTextKey& key) {
    const std::string& b = key.m_strText;
    if (a == b) return 2;
    if (!IsPlainCollation()) {
        if (int n = std::strcoll(a.c_str(), b.c_str()); n != 0) return ToCompareCode(n);
        // Collation may call different texts equal; comparing bytes then keeps 2 for identical
        // texts only.
        return ToCompareCode(a.compare(b));
    }
    const std::string foldA = FoldCaseUtf8(a);
    const std::string baseA = MapText(foldA, BaseLetter);
    // Accents count only when the base letters tie, and case only when the folded texts tie as
    // well. "Čáp" and "cap" share the base "cap"; the folded bytes then put "Čáp" after.
    if (int n = baseA.compare(key.m_strBase); n != 0) return ToCompareCode(n);
    if (int n = foldA.compare(key.m_strFold); n != 0) return ToCompareCode(n);
    return ToCompareCode(a.compare(b));
}

int CompareTextLocale(const SLocaleTextKey& keyA, const SLocaleTextKey& keyB) {
    const std::string& a = keyA.m_strText;
    const std::string& b = keyB.m_strText;
    if (a == b) return 2;
    if (!IsPlainCollation()) {
        if (int n = std::strcoll(a.c_str(), b.c_str()); n != 0) return ToCompareCode(n);
        return ToCompareCode(a.compare(b));
    }
    if (int n = keyA.m_strBase.compare(keyB.m_strBase); n != 0) return ToCompareCode(n);
    if (int n = keyA.m_strFold.compare(keyB.m_strFold); n != 0) return ToCompareCode(n);
    return ToCompareCode(a.compare(b));
}

int CompareTextLocale(const std::string& a, const std::string& b) {
    if (a == b) return 2;
    if (!IsPlainCollation()) {
        if (int n = std::strcoll(a.c_str(), b.c_str()); n != 0) return ToCompareCode(n);
        return ToCompareCode(a.compare(b));
    }
    const std::string foldA = FoldCaseUtf8(a), foldB = FoldCaseUtf8(b);
    const std::string baseA = MapText(foldA, BaseLetter), baseB = MapText(foldB, BaseLetter);
    if (int n = baseA.compare(baseB); n != 0) return ToCompareCode(n);
    if (int n = foldA.compare(foldB); n != 0) return ToCompareCode(n);
    return ToCompareCode(a.compare(b));
}

// Compares leading numbers by value and then the remaining text; unless both texts start with
// digits after optional blanks, the whole texts are compared.
int CompareNatural(const std::string& a, const std::string& b) {
    auto split = [](const std::string& s, std::string_view& digits, std::size_t& restPos) {
        std::size_t i = 0;
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        std::size_t j = i;
        while (j < s.size() && IsDigit(s[j])) ++j;
        digits = std::string_view(s).substr(i, j - i);
        restPos = j;
    };
    std::string_view digitsA, digitsB;
    std::size_t restA = 0, restB = 0;
    split(a, digitsA, restA);
    split(b, digitsB, restB);
    if (digitsA.empty() || digitsB.empty()) return CompareTextLocale(a, b);
    const std::string_view numA = SignificantDigits(digitsA), numB = SignificantDigits(digitsB);
    // Without leading zeros the longer number is the larger, so "9A" comes before "10A" and no
    // length of digits can overflow. "007" and "7" tie and give 2, although the texts differ.
    if (numA.size() != numB.size()) return numA.size() < numB.size() ? 1 : 3;
    if (int n = numA.compare(numB); n != 0) return ToCompareCode(n);
    return CompareTextLocale(a.substr(restA), b.substr(restB));
}

bool ReplaceSpecialCharsInName(std::string& text) {
    // Returns false with the text untouched when the character is absent; the message box appears
    // only after a replacement and outside quiet mode.
    if (text.find('\x1F') == std::string::npos) return false;
    const std::string old = text;
    std::replace(text.begin(), text.end(), '\x1F', ' ');
    if (!IsQuietMode()) tyvBox("Special characters replaced in this name:\r\n\r\n" + old + "\r\n->\r\n" + text);
    return true;
}

std::string ExtractBetween(const std::string& text, const std::string& startDelim,
                           const std::string& endDelim, int& nPos) {
    const std::size_t from = static_cast<std::size_t>(std::max(nPos, 0));
    if (from > text.size()) return {};
    const std::size_t start = text.find(startDelim, from);
    if (start == std::string::npos) return {};
    const std::size_t inner = start + startDelim.size();
    const std::size_t end = text.find(endDelim, inner);
    if (end == std::string::npos || end > static_cast<std::size_t>(INT_MAX)) return {};
    // The position is left at the end delimiter, not after it: "<a>x</a>" between "<a>" and "</a>"
    // gives "x" and 4. A failed search leaves nPos unchanged, which tells it from an empty match
    // when the start delimiter is not empty.
    nPos = static_cast<int>(end);
    return text.substr(inner, end - inner);
}

std::string ExtractBetweenFromStart(const std::string& text, const std::string& startDelim,
                                    const std::string& endDelim) {
    int nPos = 0;
    return ExtractBetween(text, startDelim, endDelim, nPos);
}

int ExtractIntBetween(const std::string& text, const std::string& startDelim,
                      const std::string& endDelim, int& nPos) {
    // A missing delimiter gives empty text and so 0, the same as a stored 0.
    return TextToInt(ExtractBetween(text, startDelim, endDelim, nPos));
}

// Character i shows bit i, lowest bit first: mask 5 with 4 characters gives "1010".
std::string MaskToBitString(std::uint64_t mask, int nCount) {
    const int n = std::clamp(nCount, 0, 64);
    std::string out(static_cast<std::size_t>(n), '0');
    for (int i = 0; i < n; ++i) {
        if ((mask >> i) & 1U) out[static_cast<std::size_t>(i)] = '1';
    }
    return out;
}

std::uint64_t BitStringToMask(const std::string& text) {
    std::uint64_t mask = 0;
    // Characters past the 64th are ignored, since shifting a 64-bit value by 64 or more is
    // undefined.
    const std::size_t n = std::min<std::size_t>(text.size(), 64);
    for (std::size_t i = 0; i < n; ++i) {
        if (text[i] == '1') mask |= std::uint64_t{1} << i;
    }
    return mask;
}

std::string FoldCaseUtf8(std::string_view text) { return MapText(text, FoldChar); }

int CompareNoCase(std::string_view a, std::string_view b) {
    return FoldCaseUtf8(a).compare(FoldCaseUtf8(b));
}

bool EqualsNoCase(std::string_view a, std::string_view b) { return CompareNoCase(a, b) == 0; }

namespace {
/// The numbers of a "/"-separated list, at most 30.
std::vector<long long> SlashNumbersOf(std::string_view text) {
    std::vector<long long> out;
    std::size_t i = 0;
    // Runs of slashes count as one separator, and a piece without a leading number counts as 0:
    // "12//3x/-4" gives 12, 3 and -4. Digits stop being added once n reaches 1000000000000, so
    // neither n nor a later difference overflows.
    while (i < text.size() && out.size() < 30) {
        while (i < text.size() && text[i] == '/') ++i;
        if (i >= text.size()) break;
        long long n = 0;
        bool bNegative = false;
        std::size_t j = i;
        if (text[j] == '-' || text[j] == '+') bNegative = text[j++] == '-';
        while (j < text.size() && text[j] >= '0' && text[j] <= '9' && n < 1000000000000LL) n = n * 10 + (text[j++] - '0');
        out.push_back(bNegative ? -n : n);
        while (i < text.size() && text[i] != '/') ++i;
    }
    return out;
}
}  // namespace

int CompareSlashNumbers(std::string_view a, std::string_view b) {
    const std::vector<long long> first = SlashNumbersOf(a);
    const std::vector<long long> second = SlashNumbersOf(b);
    // Only positions present in both lists are compared, so "1/2" and "1/2/3" give 0; a result of
    // 0 does not mean the texts are equal.
    const std::size_t n = std::min(first.size(), second.size());
    for (std::size_t i = 0; i < n; ++i)
        if (first[i] != second[i])
            return static_cast<int>(std::clamp<long long>(first[i] - second[i], INT_MIN, INT_MAX));
    return 0;
}

std::string TrimLabel(const std::string& text) {
    std::string s = text;
    auto trimTrailing = [&s](char c) {
        while (!s.empty() && s.back() == c)
            s.pop_back();
    };
    // Each character is stripped in one pass, in this order, so the order decides the result:
    // "Name.:" becomes "Name", while "Name:." keeps its colon. Blanks uncovered on the way go in
    // the last step.
    trimTrailing(' ');
    trimTrailing(':');
    trimTrailing('.');
    trimTrailing(',');
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string TrimLabelLower(const std::string& text) {
    std::string s = TrimLabel(text);
    // Lowers ASCII letters only; the bytes of accented letters stay as they are, unlike in
    // FoldCaseUtf8.
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}
