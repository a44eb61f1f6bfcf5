#pragma once
// CGeneratorRandom: a generator's own pseudo-random source, in place of the run-time
// library's process-wide one. Each generator owns one; it is seeded with the time at
// construction and with the run seed before each pass, and it serves range values
// of the engine text, random choices of the search and the duty annealing. The same
// seed gives the same sequence on every platform.

#include <cstdint>
#include <random>

class CGeneratorRandom {
public:
    /// The largest value Next returns.
    static constexpr int kMax = 0x7FFF;

    explicit CGeneratorRandom(std::uint32_t nSeed = 1) { Seed(nSeed); }
    void Seed(std::uint32_t nSeed) { m_engine.seed(nSeed); }
    /// The next value, 0 .. kMax.
    int Next() { return static_cast<int>(m_engine() >> 17); }
    /// A seed from the clock.
    static std::uint32_t TimeSeed();

private:
    std::mt19937 m_engine;
};
