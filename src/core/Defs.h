#pragma once
// Small values shared by the whole program.

/// An optional decimal value that has not been set; texts show it empty, exchange rows as "*".
inline constexpr double kUnsetDecimal = -399823.0;

/// Colour values: 0x00BBGGRR. Program defaults that follow the palette carry this mark in the top byte.
using COLORREF = unsigned int;
inline constexpr COLORREF kPaletteRelativeMark = 0x2000000;
constexpr COLORREF RGB(unsigned r, unsigned g, unsigned b) { return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16); }
constexpr unsigned GetRValue(COLORREF c) { return c & 0xFF; }
constexpr unsigned GetGValue(COLORREF c) { return (c >> 8) & 0xFF; }
constexpr unsigned GetBValue(COLORREF c) { return (c >> 16) & 0xFF; }
