// The network against its oracle: random tiny networks of sums, bool counts and
// level changes driven by random streams of leaf changes and undone again.

#include <gtest/gtest.h>

#include "NetworkOracle.h"
#include "TestNodeKinds.h"
#include "engine/expressions/CSIntegerChangeSTyp.h"

using namespace pux_oracle;
using pux_test::CTestBoolCount;
using pux_test::CTestSum;

namespace {

// The sign drawn for each source while wiring goes into m_params at the same index, and m_value
// later reads it from there, so the two lists must stay equally long.
SOracleKind SumKind() {
    SOracleKind k;
    k.m_strName = "sum";
    k.m_nMinSources = 1;
    k.m_nMaxSources = 3;
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng& rng) -> CSInteger* {
        auto* p = new CTestSum(n.m_nLevel, &net.Owner());
        if (RandInt(rng, 0, 1)) p->BindPool(&net.Pool());
        for (std::size_t i = 0; i < n.m_sources.size(); ++i) {
            const int s = n.m_sources[i];
            // A node both positive and negative in one sum is a builder error: repeats keep their sign.
            int nNegative = RandInt(rng, 0, 2) == 0;
            // With sources 2, 5, 2 and a first sign of 1, the third entry gets 1 whatever it drew.
            for (std::size_t j = 0; j < i; ++j)
                if (n.m_sources[j] == s) nNegative = n.m_params[j];
            n.m_params.push_back(nNegative);
            if (nNegative)
                p->AddNegativeSource(net.Get(s));
            else
                p->AddSource(net.Get(s));
        }
        return p;
    };
    k.m_value = [](const COracleNetwork& net, const SOracleNode& n, int pos) {
        int v = 0;
        for (std::size_t i = 0; i < n.m_sources.size(); ++i) {
            // A day node over a period source holding 1, 0, 2 adds all three and gets 3, or -3 for
            // a negative source.
            const int s = net.SumOverUnit(n.m_nLevel, n.m_sources[i], pos);
            v += n.m_params[i] ? -s : s;
        }
        return v;
    };
    return k;
}

SOracleKind BoolCountKind() {
    SOracleKind k;
    k.m_strName = "count";
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng&) -> CSInteger* {
        auto* p = new CTestBoolCount(n.m_nLevel, &net.Owner());
        for (int s : n.m_sources) p->AddSource(net.Get(s));
        return p;
    };
    k.m_value = [](const COracleNetwork& net, const SOracleNode& n, int pos) {
        int v = 0;
        // Source values 2, 0, -1 add one to the count, and a source listed twice is counted twice.
        for (int s : n.m_sources)
            net.ForEachUnitOfSource(n.m_nLevel, net.Node(s).m_nLevel, pos, [&](int q) { v += net.Expected(s, q) >= 1; });
        return v;
    };
    return k;
}

SOracleKind ChangeSTypKind() {
    SOracleKind k;
    k.m_strName = "changestyp";
    k.m_nMinSources = k.m_nMaxSources = 1;
    // The build step leaves m_nLevel alone, so this one-entry list is what makes the recorded
    // level equal the period level that later nodes see.
    k.m_levels = {STypH};
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng&) -> CSInteger* {
        return new CSIntegerChangeSTyp(0, net.Get(n.m_sources[0]), &net.Owner());
    };
    k.m_value = [](const COracleNetwork& net, const SOracleNode& n, int pos) {
        return net.SumOverUnit(STypH, n.m_sources[0], pos);
    };
    return k;
}

}  // namespace

// Runs seeds 1 to 400 with the default sizes, stopping early once five seeds have failed.
TEST(NetworkProperty, IncrementalValuesMatchOracleAndUndoRestores) {
    SOracleConfig cfg;
    cfg.m_kinds = {SumKind(), BoolCountKind(), ChangeSTypKind()};
    ExpectOracleCases(cfg, 400);
}

// Uses seeds from 100000 on, so no seed is shared with the test above. Long chains of derived
// nodes meet a leaf refinement in about every fourth step, which puts the weight on splitting
// classes under nodes that already hold values.
TEST(NetworkProperty, DeepNetworksWithFrequentRefinement) {
    SOracleConfig cfg;
    cfg.m_kinds = {SumKind(), BoolCountKind(), ChangeSTypKind()};
    cfg.m_nMinDerived = 10;
    cfg.m_nMaxDerived = 20;
    cfg.m_nRefinePercent = 25;
    cfg.m_nSteps = 25;
    ExpectOracleCases(cfg, 150, 100000);
}
