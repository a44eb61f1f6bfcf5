#pragma once
// Colour values as the drawing interface takes them: 0x00BBGGRR. The top byte may
// carry a mark (0x02 palette-relative); drawing ignores it.

/// A colour: red in bits 0-7, green in 8-15, blue in 16-23, a mark in the top byte.
using COLORREF = unsigned int;
constexpr COLORREF RGB(unsigned r, unsigned g, unsigned b) { return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16); }
constexpr unsigned GetRValue(COLORREF c) { return c & 0xFF; }
constexpr unsigned GetGValue(COLORREF c) { return (c >> 8) & 0xFF; }
constexpr unsigned GetBValue(COLORREF c) { return (c >> 16) & 0xFF; }
/// The colour without its top-byte mark.
constexpr COLORREF ToPlainColour(COLORREF c) { return c & 0xFFFFFF; }
