/*
 * Makes a seed from the clock, folding the tick count's upper 32 bits in.
 */
#include "engine/model/CGeneratorRandom.h"

#include <chrono>

std::uint32_t CGeneratorRandom::TimeSeed() {
    const auto nTicks = std::chrono::system_clock::now().time_since_epoch().count();
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(nTicks) ^ (static_cast<std::uint64_t>(nTicks) >> 32));
}
