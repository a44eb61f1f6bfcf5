#pragma once
// Small number texts of the solver's developer texts (beside IntToStr, DoubleToStr and
// FloatToStr of the core).

#include <cstdint>
#include <string>

/// "%I64d" of the description: the decimal text of a 64-bit value.
std::string Int64ToStr(std::int64_t nValue);
/// The decimal text zero-padded to the width ("%0<width>d").
std::string ZeroPaddedToStr(int nValue, int nWidth);
/// The address in upper-case hexadecimal ("%X").
std::string FormatAddressHex(const void* pAddress);
/// The translated "#2917" for true, "#2918" for false.
std::string YesNoText(bool bValue);
