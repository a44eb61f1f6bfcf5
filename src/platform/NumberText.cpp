/*
 * Converts between text and double without asking the C library's locale. Parsing copies the
 * leading number into a buffer in one fixed notation and gives that to std::from_chars, so the
 * scan decides which syntax is accepted.
 */
#include "platform/NumberText.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include <fmt/format.h>

double ParseLeadingDecimal(std::string_view text, std::size_t* pUsed) {
    if (pUsed) *pUsed = 0;
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool bNegative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        bNegative = text[i] == '-';
        ++i;
    }
    // Copy the number's characters with "." for the separator; std::from_chars never asks the locale.
    std::string digits;
    bool bSeparator = false;
    bool bDigit = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits += c;
            bDigit = true;
        } else if ((c == '.' || c == ',') && !bSeparator) {
            // Both separators share one allowance, so digits cannot be grouped: "1,234.5" stops at
            // the "." and reads as 1.234 with 5 characters used.
            digits += '.';
            bSeparator = true;
        } else {
            break;
        }
    }
    // Blanks, a sign or a lone separator make no number, and pUsed keeps its 0.
    if (!bDigit) return 0.0;
    // An exponent counts only when digits follow it.
    if (i + 1 < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
        const std::size_t nDigitsAt = j;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') exponent += text[j++];
        if (j > nDigitsAt) {
            digits += exponent;
            // The position moves only here: "2em" reads as 2 with 1 character used, leaving "em"
            // to the caller.
            i = j;
        }
    }
    double value = 0.0;
    const std::from_chars_result result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (result.ec == std::errc::result_out_of_range) value = HUGE_VAL;  // too large: the callers refuse it
    else if (result.ec != std::errc()) return 0.0;
    if (pUsed) *pUsed = i;
    // std::from_chars accepts no leading "+", so the sign stays out of the buffer and is applied
    // last.
    return bNegative ? -value : value;
}

std::string FormatDecimal(double value) {
    return fmt::format("{}", value);
}
