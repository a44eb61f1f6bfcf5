#pragma once
// Small values shared by the whole program.

#include "platform/Colour.h"

/// An optional decimal value that has not been set; texts show it empty, exchange rows as "*".
inline constexpr double kUnsetDecimal = -399823.0;

/// Colour values: 0x00BBGGRR (COLORREF, RGB and the channel getters live in the drawing layer).
/// Program defaults that follow the palette carry this mark in the top byte.
inline constexpr COLORREF kPaletteRelativeMark = 0x2000000;
