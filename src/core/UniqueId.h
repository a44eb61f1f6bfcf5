#pragma once
// Pseudo-unique 64-bit ids for records.

#include <cstdint>

/// A new id, positive (1 .. 2^63-1) so it keeps its value in signed storage and
/// decimal text. Ids of one run never repeat; across runs the start time and a random
/// seed make a repeat unlikely. Thread-safe.
std::int64_t MakeUniqueId64();
