#pragma once
// Numbers read from and written to the texts of dialogs, the same under every
// process locale: "," and "." both separate the decimals, whatever the desktop's
// number format (a running Qt application sets the C library's locale from it).

#include <cstddef>
#include <string>
#include <string_view>

/// The decimal number at the start of the text (after blanks; a sign; digits with "." or ","
/// before the decimals; an exponent). 0 when the text does not start with a number. pUsed,
/// when given, receives the number of characters read, blanks included (0 when none).
double ParseLeadingDecimal(std::string_view text, std::size_t* pUsed = nullptr);
/// The shortest text that reads back as the same value, with "." before the decimals.
std::string FormatDecimal(double value);
