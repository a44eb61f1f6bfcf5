#pragma once
// Position masks: terms, weeks and days travel as 32-bit masks with bit i for
// index i. A mask with exactly one bit names that one index; any other mask
// selects every index below the year's count whose bit it holds, so -1 selects
// all and 0 none.

#include <bit>
#include <cstdint>

/// Bits 0..count-1 set (-1 for a count of 32 or more, 0 for none).
constexpr int FullMask(int nCount) {
    if (nCount <= 0) return 0;
    if (nCount >= 32) return -1;
    return static_cast<int>((std::uint32_t{1} << nCount) - 1u);
}

/// The mask limited to the indexes below the count.
constexpr int CutMask(int nMask, int nCount) { return nMask & FullMask(nCount); }

constexpr int CountMaskBits(int nMask) { return std::popcount(static_cast<std::uint32_t>(nMask)); }

/// The index a mask with exactly one bit names, else -1.
constexpr int MaskSingleIndex(int nMask) {
    const auto m = static_cast<std::uint32_t>(nMask);
    return std::has_single_bit(m) ? std::countr_zero(m) : -1;
}

/// The bit of one index 0..31 (0 for an index out of range).
constexpr int IndexToMask(int nIndex) {
    return nIndex >= 0 && nIndex < 32 ? static_cast<int>(std::uint32_t{1} << nIndex) : 0;
}

/// True when the mask selects the index in a space of nCount indexes.
constexpr bool MaskSelectsIndex(int nMask, int nIndex, int nCount) {
    const int nSingle = MaskSingleIndex(nMask);
    if (nSingle >= 0) return nIndex == nSingle;
    return nIndex >= 0 && nIndex < nCount && nIndex < 32 && (CutMask(nMask, nCount) & IndexToMask(nIndex)) != 0;
}

/// Calls f(index) for every index the mask selects, in rising order.
template <class F>
void ForEachIndexInMask(int nMask, int nCount, F&& f) {
    const int nSingle = MaskSingleIndex(nMask);
    if (nSingle >= 0) {
        f(nSingle);
        return;
    }
    auto m = static_cast<std::uint32_t>(CutMask(nMask, nCount));
    while (m) {
        f(std::countr_zero(m));
        m &= m - 1;
    }
}

/// Number of indexes the mask selects in a space of nCount indexes.
constexpr int CountSelectedIndexes(int nMask, int nCount) {
    return MaskSingleIndex(nMask) >= 0 ? 1 : CountMaskBits(CutMask(nMask, nCount));
}
