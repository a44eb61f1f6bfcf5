// Damaged substitution archives: a seeded mutator flips, overwrites, inserts and deletes bytes
// of the fixture's saved "main.spl", and the reader must answer every mutant with a clean
// refusal or a document that can be saved again: no crash, no hang (the sanitizer build also
// checks for leaks). A failing mutant prints its seed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "SuplFixture.h"

using namespace suplfix;

namespace {

constexpr unsigned kSuplFuzzSeed = 20261218;
#ifdef NDEBUG
constexpr int kSuplFuzzIterations = 2000;
#else
constexpr int kSuplFuzzIterations = 400;
#endif

int SuplFuzzIterations() {
    const char* p = std::getenv("PUX_FUZZ_ITERATIONS");
    const int n = p ? std::atoi(p) : 0;
    return n > 0 ? n : kSuplFuzzIterations;
}

std::vector<std::uint8_t> SuplMutate(std::vector<std::uint8_t> b, std::mt19937& rng) {
    const int nEdits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < nEdits && !b.empty(); ++e) {
        const std::size_t at = rng() % b.size();
        switch (rng() % 5) {
        case 0: b[at] ^= static_cast<std::uint8_t>(1u << (rng() % 8)); break;
        case 1: b[at] = static_cast<std::uint8_t>(rng()); break;
        case 2: b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(rng())); break;
        case 3: b.erase(b.begin() + static_cast<std::ptrdiff_t>(at)); break;
        default:  // a large count or length
            for (std::size_t i = at; i < std::min(b.size(), at + 4); ++i) b[i] = 0xFF;
        }
    }
    return b;
}

TEST(SuplArchiveFuzz, MutantsAreRefusedOrLoadCleanly) {
    SuplYear y;
    y.Absent("T1", kMonday, 2, 3);
    y.Absent("T3", kMonday + 7);
    const auto bytes = y.doc.SaveToBytes();
    const int n = SuplFuzzIterations();
    int nLoaded = 0;
    for (int i = 0; i < n; ++i) {
        const unsigned seed = kSuplFuzzSeed + static_cast<unsigned>(i);
        std::mt19937 rng(seed);
        const auto mutant = SuplMutate(bytes, rng);
        CSuplDoc doc;
        doc.m_folder = y.doc.m_folder;
        doc.m_today = {2023, 9, 1};
        std::string error;
        bool ok = false;
        try {
            ok = doc.LoadFromBytes(mutant, error);
        } catch (...) {
            ADD_FAILURE() << "an exception escaped the reader, seed " << seed;
            continue;
        }
        if (!ok) {
            EXPECT_FALSE(error.empty()) << "seed " << seed;
            continue;
        }
        ++nLoaded;
        // A loaded mutant is a sound document: every day rebuilds and it saves again.
        for (int d = 0; d < doc.m_nDayCount; d += 7) doc.RebuildDayRecords(d);
        EXPECT_FALSE(doc.SaveToBytes().empty()) << "seed " << seed;
    }
    EXPECT_GT(nLoaded, 0);
}

}  // namespace
