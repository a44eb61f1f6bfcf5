#pragma once
// Colour helpers on COLORREF values (0x00BBGGRR; see Defs.h).

#include <string>

#include "core/Defs.h"

/// True when 3 dR^2 + 6 dG^2 + dB^2 < 40960 (the top byte is ignored).
bool AreColoursClose(COLORREF a, COLORREF b);
/// Each of red, green and blue moved towards white: c + (255 - c) * factor, rounded and
/// kept in 0..255 (a factor above 1 gives white, below 0 darkens). The result is a plain
/// colour (top byte 0).
COLORREF LightenColor(COLORREF colour, double dFactor);
/// A random plain colour that is not too dark: up to 50 draws of red, green and blue
/// (each a number in 0..32767 modulo 255) until their sum is at least 100; the last draw
/// is kept whatever its sum.
COLORREF RandomColour();
/// The perceived brightness of the colour, 0 (black) to 255 (white): 0.299 R + 0.587 G +
/// 0.114 B (the top byte is ignored).
int ColourLuma(COLORREF colour);
/// The text colour that stays readable on the background: white on a background darker than
/// the middle grey (luma below 128), black otherwise. A plain colour.
COLORREF ReadableTextColour(COLORREF background);
/// "#RRGGBB" in upper-case hexadecimal (the top byte is not written).
std::string ColourToHex(COLORREF colour);
inline std::string FormatColorHex(COLORREF colour) { return ColourToHex(colour); }
/// Reads "#RRGGBB" (either case; blanks around allowed) into a plain colour; false and
/// the colour unchanged for any other text.
bool HexToColour(const std::string& text, COLORREF& colour);
