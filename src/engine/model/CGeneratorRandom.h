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
    /// The next value, 0 .. kMax (from the path stream while one is open).
    int Next() {
        ++m_nDraws;
        if (m_bPathStream) {
            m_nPathState = m_nPathState * 1664525u + 1013904223u;
            return static_cast<int>((m_nPathState >> 16) & static_cast<std::uint32_t>(kMax));
        }
        return static_cast<int>(m_engine() >> 17);
    }
    /// Until ClosePathStream, Next draws from a stream of its own started from the seed, and
    /// the main sequence stays where it is. The kick-out search opens one at each node from
    /// the node's seed, so a random choice there depends only on the search path: every
    /// thread of a split search makes the same one, and a search leaves the main sequence as
    /// it found it.
    void OpenPathStream(std::uint32_t nSeed) {
        m_bPathStream = true;
        m_nPathState = nSeed;
    }
    void ClosePathStream() { m_bPathStream = false; }
    bool IsPathStreamOpen() const { return m_bPathStream; }
    /// The values drawn so far, from either sequence (a search that reuses what it learnt on a
    /// path asks whether anything was drawn meanwhile).
    std::uint64_t GetDrawCount() const { return m_nDraws; }
    /// A seed from the clock.
    static std::uint32_t TimeSeed();

private:
    std::mt19937 m_engine;
    bool m_bPathStream = false;
    std::uint32_t m_nPathState = 0;
    std::uint64_t m_nDraws = 0;
};
