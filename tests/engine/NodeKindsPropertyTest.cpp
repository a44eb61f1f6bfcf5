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
