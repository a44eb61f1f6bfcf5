/*
 * Turns numbers, addresses and truth values into short texts; only the yes/no text is translated.
 */
#include "engine/model/SolverText.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "platform/Translate.h"

std::string Int64ToStr(std::int64_t nValue) { return std::to_string(nValue); }

std::string ZeroPaddedToStr(int nValue, int nWidth) {
    char buf[64];
    // The width includes a minus sign: -5 at width 4 gives "-005". The clamp keeps the text within
    // the buffer.
    std::snprintf(buf, sizeof buf, "%0*d", std::clamp(nWidth, 0, 40), nValue);
    return buf;
}

std::string FormatAddressHex(const void* pAddress) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%" PRIXPTR, reinterpret_cast<std::uintptr_t>(pAddress));
    return buf;
}

std::string YesNoText(bool bValue) { return TranslateText(bValue ? "#2917" : "#2918"); }
