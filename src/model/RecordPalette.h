#pragma once
// The record palette: the 133 palette-relative colours from which new records
// take their default colour. Entries, not colours, count: some colours occur twice.

#include <array>

#include "core/Defs.h"

inline constexpr int kRecordPaletteSize = 133;

/// The palette in index order (red in bits 0-7, the palette-relative mark 0x02 in the top byte).
extern const std::array<COLORREF, kRecordPaletteSize> DefaultRecordColours;

/// Entry i of the palette; entry 0 for an index out of range.
COLORREF GetRecordPaletteColour(int i);

/// The model's pseudo-random source: a value 0..32767 (per thread, fixed seed).
int RecordRandom();

/// The colour a newly constructed record takes: a random one of entries 0..131.
COLORREF PickRandomRecordColour();
