/*
 * Turns colours into "#RRGGBB" text and back, and derives new colours from their red, green and
 * blue bytes. Each function works on the three channels alone and rebuilds any colour it returns
 * with RGB, so the top byte of a COLORREF has no influence. The functions stand alone, except that
 * ReadableTextColour decides by ColourLuma; the only lasting state is the random engine, one per
 * thread.
 */
#include "core/Colour.h"

#include <cmath>
#include <random>

#include <fmt/core.h>

namespace {

int ColourHexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

unsigned LightenPart(unsigned c, double dFactor) {
    const double v = std::round(c + (255.0 - c) * dFactor);
    // Clamping comes before the cast because converting a negative or NaN double to unsigned is
    // undefined.
    if (!(v > 0.0)) return 0;  // also NaN
    return v >= 255.0 ? 255U : static_cast<unsigned>(v);
}

}  // namespace

bool AreColoursClose(COLORREF a, COLORREF b) {
    const int dr = static_cast<int>(GetRValue(a)) - static_cast<int>(GetRValue(b));
    const int dg = static_cast<int>(GetGValue(a)) - static_cast<int>(GetGValue(b));
    const int db = static_cast<int>(GetBValue(a)) - static_cast<int>(GetBValue(b));
    // Two greys 64 apart give 10 * 4096 = 40960 and are not close; 63 apart give 39690 and are.
    return 3 * dr * dr + 6 * dg * dg + db * db < 40960;
}

COLORREF LightenColor(COLORREF colour, double dFactor) {
    return RGB(LightenPart(GetRValue(colour), dFactor), LightenPart(GetGValue(colour), dFactor),
               LightenPart(GetBValue(colour), dFactor));
}

COLORREF RandomColour() {
    thread_local std::mt19937 engine{std::random_device{}()};
    std::uniform_int_distribution<unsigned> draw(0, 32767);
    unsigned r = 0, g = 0, b = 0;
    for (int i = 0; i < 50; ++i) {
        r = draw(engine) % 255;
        g = draw(engine) % 255;
        b = draw(engine) % 255;
        if (r + g + b >= 100) break;
    }
    return RGB(r, g, b);
}

std::string ColourToHex(COLORREF colour) {
    return fmt::format("#{:02X}{:02X}{:02X}", GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

bool HexToColour(const std::string& text, COLORREF& colour) {
    std::size_t first = text.find_first_not_of(" \t\r\n");
    std::size_t last = text.find_last_not_of(" \t\r\n");
    if (first == std::string::npos || last - first + 1 != 7 || text[first] != '#') return false;
    unsigned parts[3];
    for (int i = 0; i < 3; ++i) {
        const int hi = ColourHexDigit(text[first + 1 + 2 * i]);
        const int lo = ColourHexDigit(text[first + 2 + 2 * i]);
        if (hi < 0 || lo < 0) return false;
        parts[i] = static_cast<unsigned>(hi * 16 + lo);
    }
    // Assigned only once all three pairs have proved valid.
    colour = RGB(parts[0], parts[1], parts[2]);
    return true;
}

int ColourLuma(COLORREF colour) {
    const int r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
    // The weights add up to 1000, and the added 500 rounds to the nearest whole number.
    return (299 * r + 587 * g + 114 * b + 500) / 1000;
}

COLORREF ReadableTextColour(COLORREF background) {
    return ColourLuma(background) < 128 ? RGB(255, 255, 255) : RGB(0, 0, 0);
}
