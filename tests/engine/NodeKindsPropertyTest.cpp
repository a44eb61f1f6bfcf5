// Every node kind against its oracle: random tiny networks mixing all kinds, driven by
// random streams of leaf changes and undone again (see NetworkOracle.h). A failure
// prints its seed; PUX_ORACLE_SEED replays one.

#include <gtest/gtest.h>

#include "NodeKindOracles.h"

using namespace pux_oracle;

TEST(NodeKindsProperty, MixedNetworksMatchTheirOraclesAndUndoRestores) {
    SOracleConfig cfg;
    cfg.m_kinds = AllValueKinds();
    cfg.m_nProposePercent = 20;
    ExpectOracleCases(cfg, 400, 200000);
}

TEST(NodeKindsProperty, DeepNetworksWithFrequentRefinement) {
    SOracleConfig cfg;
    cfg.m_kinds = AllValueKinds();
    cfg.m_nMinDerived = 10;
    cfg.m_nMaxDerived = 25;
    cfg.m_nRefinePercent = 25;
    cfg.m_nSteps = 25;
    ExpectOracleCases(cfg, 200, 300000);
}

// Zero-union partitions do not follow the levels: the positional kinds must keep whole
// classes moving onto whole classes themselves.
TEST(NodeKindsProperty, PartitionsThatDoNotFollowTheLevels) {
    SOracleConfig cfg;
    cfg.m_kinds = AllValueKinds();
    cfg.m_nZeroUnionPercent = 50;
    cfg.m_nRefinePercent = 15;
    cfg.m_nMaxDerived = 12;
    ExpectOracleCases(cfg, 300, 400000);
}

// The vertical count of classes depends on the source's partition, so the stream keeps
// the partitions as built.
TEST(NodeKindsProperty, VerticalCountOfClassesAmongTheOtherKinds) {
    SOracleConfig cfg;
    cfg.m_kinds = AllValueKinds();
    for (int i = 0; i < 4; ++i) cfg.m_kinds.push_back(VerticalKind());
    cfg.m_nRefinePercent = 0;
    cfg.m_nZeroUnionPercent = 30;
    cfg.m_nProposePercent = 20;
    ExpectOracleCases(cfg, 300, 500000);
}
// The positional kinds alone over such partitions, where their faults would show most.
TEST(NodeKindsProperty, PositionalKindsOverPartitionsThatDoNotFollowTheLevels) {
    SOracleConfig cfg;
    cfg.m_kinds = {ShiftKind(0), ShiftKind(1), ShiftKind(2), MondayKind(), ToFirstKind()};
    cfg.m_nZeroUnionPercent = 100;
    cfg.m_nRefinePercent = 15;
    cfg.m_nMaxDerived = 6;
    ExpectOracleCases(cfg, 800, 600000);
}

// The day-shape kinds (edges, spans, sequences, blocks, gaps, building changes) among the
// value kinds, with refinements and move requests.
TEST(NodeKindsProperty, DayShapeKindsMatchTheirOracles) {
    SOracleConfig cfg;
    cfg.m_kinds = AllShapeKinds();
    for (SOracleKind& kind : AllValueKinds()) cfg.m_kinds.push_back(std::move(kind));
    cfg.m_nMaxDerived = 12;
    cfg.m_nRefinePercent = 10;
    cfg.m_nProposePercent = 30;
    ExpectOracleCases(cfg, 500, 700000);
}

// Day-shape kinds read whole days and neighbouring periods: partitions that do not follow
// the levels (zero unions, masks) are where a class read for another would show. Each kind
// alone, so that every case exercises it.
TEST(NodeKindsProperty, EachDayShapeKindOverPartitionsThatDoNotFollowTheLevels) {
    std::uint64_t nSeed = 810000;
    for (const SOracleKind& kind : AllShapeKinds()) {
        SCOPED_TRACE(kind.m_strName);
        SOracleConfig cfg;
        cfg.m_kinds = {kind};
        cfg.m_nZeroUnionPercent = 100;
        cfg.m_nRefinePercent = 20;
        cfg.m_nMinDerived = 2;
        cfg.m_nMaxDerived = 5;
        cfg.m_nProposePercent = 20;
        ExpectOracleCases(cfg, 150, nSeed);
        nSeed += 1000;
    }
}

// --- lesson load, curriculum, card, room and decision-variable kinds --------------------------

#include "CurriculumOracles.h"

TEST(NodeKindsProperty, CurriculumKindsAmongTheOtherKinds) {
    SOracleConfig cfg;
    cfg.m_kinds = AllValueKinds();
    for (SOracleKind& k : CurriculumKinds()) {
        cfg.m_kinds.push_back(k);
        cfg.m_kinds.push_back(std::move(k));  // twice: they meet each other more often
    }
    cfg.m_nProposePercent = 20;
    cfg.m_nRefinePercent = 10;
    cfg.m_nZeroUnionPercent = 20;
    ExpectOracleCases(cfg, 400, 700000);
}

// Card and room positions, lesson load and the variable nodes follow placement events and
// values: random streams of placements, rooms, term masks, values and choices, then undone.
TEST(NodeKindsProperty, EventDrivenKindsFollowTheModelAndUndoRestores) {
    if (const char* pSeed = std::getenv("PUX_ORACLE_SEED")) {
        const std::string e = RunEventCase(std::strtoull(pSeed, nullptr, 10));
        EXPECT_TRUE(e.empty()) << e;
        return;
    }
    int nFailures = 0;
    for (std::uint64_t nSeed = 800000; nSeed < 800300 && nFailures < 5; ++nSeed) {
        const std::string e = RunEventCase(nSeed);
        if (!e.empty()) {
            ++nFailures;
            ADD_FAILURE() << e;
        }
    }
}
