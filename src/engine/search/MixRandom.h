#pragma once
// MixRandom: the generator's stateless pseudo-random mix of a seed and a counter. The
// same pair gives the same value on every platform and in every thread.

#include <cstdint>

/// Four rounds of table mixing of a and b (signed 32-bit, wrap-around); answers a.
std::int32_t MixRandom(std::int32_t nA, std::int32_t nB);
