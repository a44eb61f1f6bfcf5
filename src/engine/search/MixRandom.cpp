/*
 * Mixes two 32-bit integers into one through a 256-entry permutation that is computed at compile
 * time. MixRandom updates its two values in turn, and each MixRandomStep combines a shifted value,
 * the other value and one table entry. Nothing is kept between calls.
 */
#include "engine/search/MixRandom.h"

#include <array>

namespace {

/// A fixed permutation of 0..255: the first eight entries are fixed, the rest follow a
/// Fisher-Yates shuffle driven by a linear congruential sequence of a fixed seed.
constexpr std::array<std::uint8_t, 256> MakeMixRandomTable() {
    std::array<std::uint8_t, 256> table{};
    constexpr std::array<int, 8> kHead{137, 150, 40, 165, 158, 141, 228, 112};
    std::array<bool, 256> used{};
    for (int i = 0; i < 8; ++i) {
        table[i] = static_cast<std::uint8_t>(kHead[i]);
        used[kHead[i]] = true;
    }
    int n = 8;
    for (int v = 0; v < 256; ++v)
        if (!used[v]) table[n++] = static_cast<std::uint8_t>(v);
    std::uint32_t state = 0x2545F491u;
    // Stopping above 8 and drawing j from 8..i keeps the eight fixed entries in place; at i = 9, j
    // is 8 or 9.
    for (int i = 255; i > 8; --i) {
        state = state * 1664525u + 1013904223u;
        const int j = 8 + static_cast<int>((state >> 8) % static_cast<std::uint32_t>(i - 8 + 1));
        const std::uint8_t t = table[i];
        table[i] = table[j];
        table[j] = t;
    }
    return table;
}

constexpr std::array<std::uint8_t, 256> kMixRandomTable = MakeMixRandomTable();

inline std::int32_t MixRandomStep(std::int32_t nShifted, std::int32_t nOther, std::int32_t nIndexed) {
    // Unsigned addition wraps where signed addition would overflow, and the mask gives an index of
    // 0..255 for negative values too.
    const std::uint32_t sum = static_cast<std::uint32_t>(nShifted >> 8) + static_cast<std::uint32_t>(nOther) +
                              kMixRandomTable[static_cast<std::uint32_t>(nIndexed) & 255u];
    return static_cast<std::int32_t>(sum);
}

}  // namespace

std::int32_t MixRandom(std::int32_t nA, std::int32_t nB) {
    for (int round = 0; round < 4; ++round) {
        nB = MixRandomStep(nB, nA, nB);
        nA = MixRandomStep(nA, nB, nA);
        nB = MixRandomStep(nB, nA, nB);
        nA = MixRandomStep(nA, nB, nA);
    }
    return nA;
}
