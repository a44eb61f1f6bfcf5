// The generator snapshot: which state is better, and taking a state back.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "RunTestYear.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CParameter.h"
#include "engine/search/CAlgRiesenie.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_run_test::RunTestYear;

// Field order matters: the cases below fill it by position, as unplaced, violated, type 1, type 2.
struct SFigures {
    int nUnplaced;
    int nViolated;
    int nType1;
    int nType2;
};

// Writes the figures straight into the generator without moving a card, so they need not match the
// model. The other types are cleared first, which leaves only types 1 and 2 to count in a
// comparison.
void SnapshotTestSet(CAlgoritmus& alg, const SFigures& f) {
    alg.m_nUnplaced = f.nUnplaced;
    alg.m_nViolated = f.nViolated;
    alg.m_aViolatedByType.fill(0);
    alg.m_aViolatedByType[1] = f.nType1;
    alg.m_aViolatedByType[2] = f.nType2;
}

// With equal unplaced counts the lower weighted sum wins, and a tie is not better. The snapshot
// {0, 112, 0, 0} weighs 112 and the current {0, 1, 1, 1} weighs 1 + 10 + 100 = 111, so current is
// better.
TEST(Snapshot, IsCurrentBetterWeighsUnplacedFirstThenViolations) {
    pux_gen_test::TinyYear year;
    auto host = MakeQuietHost();
    CAlgoritmus alg(&year.rok, "", false, nullptr, false, host.get());
    struct Case {
        const char* pName;
        SFigures snapshot;
        SFigures current;
        bool bBetter;
    } cases[] = {
        {"one unplaced is never better than none", {0, 500, 50, 50}, {1, 0, 0, 0}, false},
        {"fewer unplaced is better whatever the violations", {2, 0, 0, 0}, {1, 900, 90, 90}, true},
        {"one of type 2 weighs as much as ten of type 1: a tie", {0, 0, 10, 0}, {0, 0, 0, 1}, false},
        {"and as much as a hundred violations: a tie", {0, 100, 0, 0}, {0, 0, 0, 1}, false},
        {"a tie is the other way round too", {0, 0, 0, 1}, {0, 100, 0, 0}, false},
        {"counts sum up: 1 + 10 x 1 + 100 x 1", {0, 112, 0, 0}, {0, 1, 1, 1}, true},
        {"a lower sum is better", {0, 101, 0, 0}, {0, 0, 0, 1}, true},
        {"a higher sum is not", {0, 3, 1, 0}, {0, 3, 1, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        SnapshotTestSet(alg, c.snapshot);
        // The snapshot must be taken between the two calls: it keeps the first figures, while the
        // second call changes what it is compared with.
        CAlgRiesenie snapshot(&alg);
        SnapshotTestSet(alg, c.current);
        EXPECT_EQ(snapshot.IsCurrentBetter(), c.bBetter);
    }
}

TEST(Snapshot, RestoreBringsBackValuesAndFigures) {
    RunTestYear year(20);
    auto host = MakeQuietHost();
    CAlgoritmus alg(&year.rok, "", false, nullptr, false, host.get());
    ASSERT_TRUE(alg.RunAll());
    std::vector<int> values;
    for (CObject* p : alg.m_lstParametre) values.push_back(static_cast<CParameter*>(p)->GetValue());
    // Set after the run and before the snapshot, so the restored figures are known numbers and not
    // whatever the run ended with.
    SnapshotTestSet(alg, {0, 7, 1, 2});
    const std::int64_t nPoints = alg.m_nBody;
    CAlgRiesenie snapshot(&alg);
    EXPECT_EQ(snapshot.m_nCount, alg.m_lstParametre.GetCount());

    // Change some variables, leave the others; the figures change too.
    auto* pFirst = static_cast<CParameter*>(alg.m_lstParametre.GetAt(0));
    auto* pSecond = static_cast<CParameter*>(alg.m_lstParametre.GetAt(1));
    pFirst->SetValue(-1);
    pSecond->SetValue(-1);
    // Comes after the SetValue calls, so the figures differ from the snapshot's whatever those
    // calls did to them.
    SnapshotTestSet(alg, {3, 0, 0, 0});
    snapshot.Restore();
    EXPECT_EQ(alg.m_nUnplaced, 0);
    EXPECT_EQ(alg.m_nViolated, 7);
    EXPECT_EQ(alg.m_aViolatedByType[2], 2);
    std::vector<int> after;
    for (CObject* p : alg.m_lstParametre) after.push_back(static_cast<CParameter*>(p)->GetValue());
    EXPECT_EQ(after, values);
    // The test never writes m_nBody itself, so it checks a total that follows from the variables.
    EXPECT_EQ(alg.m_nBody, nPoints) << "the network follows the restored values";
}

TEST(Snapshot, ThreadTimesAreMeasuredFromTheStart) {
    pux_gen_test::TinyYear year;
    auto host = MakeQuietHost();
    CAlgoritmus alg(&year.rok, "", false, nullptr, false, host.get());
    CAlgRiesenie clock(&alg);
    clock.StartThreadTimes();
    // volatile keeps the compiler from dropping a loop whose result is not used.
    volatile double d = 0;
    for (int i = 0; i < 2000000; ++i) d = d + i * 0.5;
    clock.MeasureThreadTimes();
    // Zero is accepted, since the loop may be too short for the thread clock to register.
    EXPECT_GE(clock.m_nUserMs + clock.m_nKernelMs, 0);
    EXPECT_GE(clock.m_nUserEnd, clock.m_nUserStart);
    // A raw difference of 250000 gives 25.
    EXPECT_EQ(clock.m_nUserMs, (clock.m_nUserEnd - clock.m_nUserStart) / 10000);
}

}  // namespace
