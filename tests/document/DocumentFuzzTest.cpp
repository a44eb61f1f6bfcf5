// Damaged timetable files: a seeded mutator flips, overwrites, inserts and deletes
// bytes of a saved generated school, and the loader must answer every mutant with a
// clean refusal (an archive error, the not-a-timetable refusal or the newer-version
// false) or a document that can be saved again: no crash, no hang, no leak (the
// sanitizer build checks the last). A second seed holds every kind of record (course
// groups, seminars, relationships, time-off grids of every kind ...); its mutants are
// aimed at each kind's bytes, found by the layout walk, so every record reader is
// reached with damaged input. A failing mutant prints its seed.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>

#include "DocumentFixtures.h"
#include "DocumentLayoutVisitors.h"
#include "RichDocument.h"
#include "fixtures/SchoolGenerator.h"
#include "model/CRok.h"

using namespace docfix;

namespace {

constexpr unsigned kBaseSeed = 20240611;
// The sanitizer build runs about twenty times slower; PUX_FUZZ_ITERATIONS asks for more.
#ifdef NDEBUG
constexpr int kDefaultIterations = 3000;
#else
constexpr int kDefaultIterations = 600;
#endif

int Iterations() {
    const char* p = std::getenv("PUX_FUZZ_ITERATIONS");
    const int n = p ? std::atoi(p) : 0;
    return n > 0 ? n : kDefaultIterations;
}

/// Aborts the process with the mutant's seed when one load takes far too long.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit) : m_limit(limit), m_thread([this] { Run(); }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(m_mutex);
            m_bStop = true;
        }
        m_cv.notify_all();
        m_thread.join();
    }
    void Start(unsigned seed) {
        std::lock_guard lock(m_mutex);
        m_seed = seed;
        m_started = std::chrono::steady_clock::now();
        m_bBusy = true;
    }
    void Stop() {
        std::lock_guard lock(m_mutex);
        m_bBusy = false;
    }

private:
    void Run() {
        std::unique_lock lock(m_mutex);
        while (!m_bStop) {
            m_cv.wait_for(lock, std::chrono::milliseconds(200));
            if (m_bBusy && std::chrono::steady_clock::now() - m_started > m_limit) {
                std::fprintf(stderr, "mutant with seed %u hangs the loader\n", m_seed);
                std::abort();
            }
        }
    }
    std::chrono::seconds m_limit;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_bStop = false;
    bool m_bBusy = false;
    unsigned m_seed = 0;
    std::chrono::steady_clock::time_point m_started;
    std::thread m_thread;
};

/// One edit of the bytes at pos.
void MutateOnce(Bytes& b, std::size_t pos, std::mt19937& rng) {
    auto Pick = [&rng](std::size_t n) { return static_cast<std::size_t>(rng() % std::max<std::size_t>(n, 1)); };
    switch (rng() % 6) {
    case 0:  // flip bits
        b[pos] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
        break;
    case 1:  // a random byte
        b[pos] = static_cast<std::uint8_t>(rng());
        break;
    case 2: {  // a count-like value over four bytes
        static const std::uint32_t values[] = {0u, 1u, 0xFFu, 0xFFFFu, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 29u, 30u, 803u};
        const std::uint32_t v = values[rng() % std::size(values)];
        for (std::size_t i = 0; i < 4 && pos + i < b.size(); ++i) b[pos + i] = static_cast<std::uint8_t>(v >> (8 * i));
        break;
    }
    case 3: {  // insert bytes
        const std::size_t n = 1 + Pick(8);
        Bytes ins(n);
        for (auto& x : ins) x = static_cast<std::uint8_t>(rng());
        b.insert(b.begin() + static_cast<std::ptrdiff_t>(pos), ins.begin(), ins.end());
        break;
    }
    case 4: {  // delete a run
        const std::size_t n = std::min(b.size() - pos, 1 + Pick(16));
        b.erase(b.begin() + static_cast<std::ptrdiff_t>(pos), b.begin() + static_cast<std::ptrdiff_t>(pos + n));
        break;
    }
    default:  // cut the file
        b.resize(pos);
        break;
    }
}

Bytes Mutate(const Bytes& base, unsigned seed) {
    std::mt19937 rng(seed);
    auto Pick = [&rng](std::size_t n) { return static_cast<std::size_t>(rng() % std::max<std::size_t>(n, 1)); };
    Bytes b = base;
    const int nEdits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < nEdits && !b.empty(); ++e) {
        // Half of the edits go into the document's own header and tail, where the
        // format's items are dense; the rest anywhere in the year.
        std::size_t pos = Pick(b.size());
        if (rng() % 2) pos = rng() % 2 ? Pick(std::min<std::size_t>(b.size(), 64)) : b.size() - 1 - Pick(std::min<std::size_t>(b.size(), 2000));
        MutateOnce(b, pos, rng);
    }
    return b;
}

/// How a loader answered a mutant; false (with the failure added) for an unclean answer.
enum class FuzzOutcome { Loaded, Refused, Unclean };

FuzzOutcome LoadMutant(const Bytes& mutant, unsigned seed) {
    try {
        CPuxDoc doc;
        if (!Load(doc, mutant)) return FuzzOutcome::Refused;
        // What loaded can be written and read back.
        CPuxDoc again;
        if (!Load(again, doc.SaveToBytes())) {
            ADD_FAILURE() << "seed " << seed << ": a loaded mutant does not load again";
            return FuzzOutcome::Unclean;
        }
        return FuzzOutcome::Loaded;
    } catch (const CArchiveException&) {
        return FuzzOutcome::Refused;
    } catch (const CUserException&) {
        return FuzzOutcome::Refused;
    } catch (const std::exception& e) {
        ADD_FAILURE() << "seed " << seed << ": unclean failure: " << e.what();
        return FuzzOutcome::Unclean;
    }
}

}  // namespace

TEST(DocumentFuzz, MutatedFilesFailCleanly) {
    ScopedBoxes boxes;
    SetQuietMode(true);
    SSchoolSize size;
    size.nClasses = 3;
    size.nTeachers = 6;
    size.nRooms = 4;
    size.nLessons = 24;
    size.nStudents = 12;
    size.nSeed = 3;
    Bytes base;
    {
        CPuxDoc doc;
        doc.AdoptRok(GenerateSchool(size));
        doc.m_strPassword = "pw";
        base = doc.SaveToBytes();
    }
    {
        CPuxDoc check;
        ASSERT_TRUE(Load(check, base));  // the unmutated file loads
    }

    Watchdog watchdog(std::chrono::seconds(60));
    int nLoaded = 0, nRefused = 0;
    const int nIterations = Iterations();
    for (int i = 0; i < nIterations; ++i) {
        const unsigned seed = kBaseSeed + static_cast<unsigned>(i);
        const Bytes mutant = Mutate(base, seed);
        watchdog.Start(seed);
        const FuzzOutcome outcome = LoadMutant(mutant, seed);
        if (outcome == FuzzOutcome::Loaded) ++nLoaded;
        if (outcome == FuzzOutcome::Refused) ++nRefused;
        watchdog.Stop();
        if (::testing::Test::HasFailure()) break;
        ClearAskedBoxes();
    }
    EXPECT_GT(nRefused, 0);
    EXPECT_GT(nLoaded, 0);
    std::printf("mutants: %d loaded, %d refused\n", nLoaded, nRefused);
}

// Mutants of a year with every kind of record, each aimed at the bytes of one kind: the
// edit lies inside a record of that kind, so everything before it is intact and the
// kind's reader meets the damage.
TEST(DocumentFuzz, MutantsReachTheReaderOfEveryKindOfRecord) {
    ScopedBoxes boxes;
    SetQuietMode(true);
    Bytes base;
    {
        auto pDoc = richdoc::MakeRichDocument(11, false);
        base = pDoc->SaveToBytes();
    }
    doclayout::LayoutWalker walker(base);
    doclayout::LayoutDocument(walker);
    ASSERT_EQ(walker.Remaining(), 0u);

    const char* const kKinds[] = {
        "course groups",  "section",          "seminars",        "card relationships",
        "advanced card relationships",        "positions A",     "positions B",
        "time-off grid",  "main grid",        "class teacher positions",
        "subject types",  "course requests",  "students",        "lessons",
        "card",           "grades",           "buildings",       "rooms",
        "teachers",       "classes",          "groups",          "subjects",
        "common part",    "settings block",   "card print settings", "print reports",
        "settings record", "saved selection", "questionnaire answers", "supervision duties"};
    const int nPerKind = std::max(8, Iterations() / 40);
    Watchdog watchdog(std::chrono::seconds(60));
    for (const char* pszKind : kKinds) {
        SCOPED_TRACE(pszKind);
        const auto it = walker.m_ranges.find(pszKind);
        ASSERT_NE(it, walker.m_ranges.end()) << "the seed holds no " << pszKind;
        const auto& ranges = it->second;
        int nLoaded = 0, nRefused = 0;
        for (int i = 0; i < nPerKind; ++i) {
            const unsigned seed = kBaseSeed + 100000u + static_cast<unsigned>(i) * 131u +
                                  static_cast<unsigned>(std::hash<std::string>{}(pszKind) % 100000u);
            std::mt19937 rng(seed);
            const auto& [first, end] = ranges[rng() % ranges.size()];
            if (end <= first) continue;
            Bytes mutant = base;
            MutateOnce(mutant, first + rng() % (end - first), rng);
            watchdog.Start(seed);
            const FuzzOutcome outcome = LoadMutant(mutant, seed);
            watchdog.Stop();
            if (outcome == FuzzOutcome::Loaded) ++nLoaded;
            if (outcome == FuzzOutcome::Refused) ++nRefused;
            if (::testing::Test::HasFailure()) return;
            ClearAskedBoxes();
        }
        EXPECT_GT(nLoaded + nRefused, 0);
        std::printf("%s: %d loaded, %d refused\n", pszKind, nLoaded, nRefused);
    }
    SetQuietMode(false);
}
