#include "core/UniqueId.h"

#include <atomic>
#include <chrono>
#include <random>

namespace {

constexpr std::uint64_t kMask63 = (std::uint64_t{1} << 63) - 1;

// A bijection of the 63-bit numbers (xor-shifts and odd multipliers modulo 2^63),
// so distinct inputs give distinct ids.
std::uint64_t Mix63(std::uint64_t x) {
    x &= kMask63;
    x ^= x >> 31;
    x = (x * 0x7FB5D329728EA185ULL) & kMask63;
    x ^= x >> 27;
    x = (x * 0x81DADEF4BC2DD44DULL) & kMask63;
    x ^= x >> 33;
    return x;
}

std::uint64_t ProcessBase() {
    std::random_device device;
    const std::uint64_t random = (std::uint64_t{device()} << 32) ^ device();
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return random ^ static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

}  // namespace

std::int64_t MakeUniqueId64() {
    static const std::uint64_t s_base = ProcessBase();
    static std::atomic<std::uint64_t> s_counter{0};
    for (;;) {
        // The odd step keeps successive inputs distinct modulo 2^63.
        const std::uint64_t n = s_counter.fetch_add(1, std::memory_order_relaxed);
        const std::uint64_t id = Mix63(s_base + n * 0x9E3779B97F4A7C15ULL);
        if (id != 0) return static_cast<std::int64_t>(id);
    }
}
