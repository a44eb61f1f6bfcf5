/*
 * Order-keeping list difference and a low-bit mask test, both stateless.
 */
#include "engine/expressions/ExpressionListUtil.h"

#include <cstdint>

void AppendNotIn(CFastObList& out, const CFastObList& a, const CFastObList& b) {
    for (CObject* p : a)
        if (!b.Contains(p)) out.Add(p);
}

bool AllLowBitsSet(int nMask, int n) {
    if (n <= 0) return true;
    // Shifting 32 bits by 32 is undefined, hence the full mask; n = 3 wants 7.
    const std::uint32_t want = n >= 32 ? 0xFFFFFFFFu : (std::uint32_t{1} << n) - 1u;
    return (static_cast<std::uint32_t>(nMask) & want) == want;
}
