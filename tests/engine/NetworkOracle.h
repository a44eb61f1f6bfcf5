#pragma once
// Property harness of the expression network. A case builds a random tiny
// network from a seed: a random position space, leaf nodes at random levels over
// random partitions with random values, then derived nodes of the registered kinds
// over earlier nodes. It then applies a random stream of leaf changes, now and then
// refining a leaf's partition, and after every step compares every node's value at
// every position with a from-scratch recomputation (each kind's oracle). At the end
// it undoes the stream and checks that every value is back. A failing case reports
// its seed; set PUX_ORACLE_SEED to replay one seed (and PUX_ORACLE_DUMP to print the
// network of a failure).
//
// To test a new node kind, add an SOracleKind: how to wire it over chosen sources and
// how to compute its value at a position from the sources' expected values.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSInteger.h"

namespace pux_oracle {

using Rng = std::mt19937_64;

/// A uniform int in lo..hi.
inline int RandInt(Rng& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

class COracleNetwork;

struct SOracleNode {
    CSInteger* m_pNode = nullptr;
    int m_nKind = -1;               ///< index into the kinds; -1 for a leaf
    int m_nLevel = 0;
    std::vector<int> m_sources;     ///< indexes of earlier nodes
    std::vector<int> m_params;      ///< kind-specific data (for example a sign per source)
    std::vector<int> m_expected;    ///< from-scratch value per position
};

struct SOracleKind {
    std::string m_strName;
    int m_nMinSources = 1;
    int m_nMaxSources = 3;
    /// Levels the kind may take (empty: any).
    std::vector<int> m_levels;
    /// Builds the node over node.m_sources at node.m_nLevel (the kind may change the level
    /// or fill m_params); the node must go into net.Owner().
    std::function<CSInteger*(COracleNetwork& net, SOracleNode& node, Rng& rng)> m_build;
    /// The node's value at a position from its sources' m_expected.
    std::function<int(const COracleNetwork& net, const SOracleNode& node, int nPosition)> m_value;
};

struct SOracleConfig {
    std::vector<SOracleKind> m_kinds;
    int m_nMinLeaves = 2;
    int m_nMaxLeaves = 4;
    int m_nMinDerived = 3;
    int m_nMaxDerived = 8;
    int m_nSteps = 40;
    int m_nMaxDelta = 3;
    int m_nRefinePercent = 5;  ///< chance of a leaf refinement in a step
    int m_nZeroUnionPercent = 0;  ///< chance that a random partition is a zero-union combination
    /// Chance per step that a random node is asked for moves at a random position (the
    /// proposals are deleted; the run checks only that asking is safe and changes no value).
    int m_nProposePercent = 0;
    /// When set, every leaf is attached to this generator before the derived nodes are
    /// built (the wiring passes it on), so its compilation settings apply to the network.
    CAlgoritmusBase* m_pAlgoritmus = nullptr;
    /// Called with -1 once the network is built, then with the step number after every
    /// step of the stream (refinements included) and with m_nSteps after the undo.
    std::function<void(COracleNetwork& net, int nStep)> m_onStep;
};

class COracleNetwork {
public:
    COracleNetwork(int nT, int nW, int nD, int nH) : m_pool(std::make_unique<CSIEkvivalenciaPool>(nT, nW, nD, nH)) {}

    CSIEkvivalenciaPool& Pool() { return *m_pool; }
    const CSIEkvivalenciaPool& Pool() const { return *m_pool; }
    CFastObList& Owner() { return m_owner; }
    const SOracleNode& Node(int i) const { return m_nodes[static_cast<std::size_t>(i)]; }
    SOracleNode& Node(int i) { return m_nodes[static_cast<std::size_t>(i)]; }
    CSInteger* Get(int i) const { return m_nodes[static_cast<std::size_t>(i)].m_pNode; }
    int NodeCount() const { return static_cast<int>(m_nodes.size()); }
    std::vector<SOracleNode>& Nodes() { return m_nodes; }

    /// The expected value of a source at a position.
    int Expected(int nSource, int nPosition) const {
        return m_nodes[static_cast<std::size_t>(nSource)].m_expected[static_cast<std::size_t>(nPosition)];
    }

    /// Visits the positions that stand for the units of the finer of (node level, source
    /// level) inside the node-level unit of a position: a coarser node adds each finer unit
    /// of the source once; a finer node sees the source's value once.
    template <class F>
    void ForEachUnitOfSource(int nNodeLevel, int nSourceLevel, int nPosition, F&& f) const {
        const int nUnit = m_pool->GetStride(nNodeLevel);
        const int nStep = m_pool->GetStride(std::max(nNodeLevel, nSourceLevel));
        const int nStart = nPosition / nUnit * nUnit;
        for (int q = nStart; q < nStart + nUnit; q += nStep) f(q);
    }
    /// The sum of a source's expected values over the node's unit (see ForEachUnitOfSource).
    int SumOverUnit(int nNodeLevel, int nSource, int nPosition) const {
        int s = 0;
        ForEachUnitOfSource(nNodeLevel, Node(nSource).m_nLevel, nPosition, [&](int q) { s += Expected(nSource, q); });
        return s;
    }

private:
    std::unique_ptr<CSIEkvivalenciaPool> m_pool;  // outlives the nodes
    CFastDObList m_owner;
    std::vector<SOracleNode> m_nodes;
};

/// A random canonical partition of the pool, projected to a level. With a zero-union
/// chance, some are zero-union combinations, whose classes do not follow the levels.
inline CSIEkvivalencia* RandomPartition(CSIEkvivalenciaPool& pool, int nLevel, Rng& rng, int nZeroUnionPercent = 0) {
    auto one = [&]() -> CSIEkvivalencia* {
        switch (RandInt(rng, 0, 3)) {
        case 0: return pool.GetLevelEkvivalencia(RandInt(rng, 0, kLevelCount - 1));
        case 1: {
            const int l = RandInt(rng, 1, kLevelCount - 1);
            return pool.GetMaskEkvivalencia(l, RandInt(rng, 0, (1 << pool.GetDim(l)) - 1));
        }
        case 2: return pool.GetFullEkvivalencia();
        default: return pool.GetLevelEkvivalencia(STypY);
        }
    };
    CSIEkvivalencia* p = one();
    if (RandInt(rng, 0, 2) == 0) p = p->CombineWith(one());
    if (nZeroUnionPercent > 0 && RandInt(rng, 0, 99) < nZeroUnionPercent) p = p->CombineWithZeroUnion(one());
    return p->ProjectToLevel(nLevel);
}

namespace detail {

inline void RecomputeLeaf(COracleNetwork& net, SOracleNode& n) {
    for (int p = 0; p < net.Pool().GetPositionCount(); ++p) n.m_expected[static_cast<std::size_t>(p)] = n.m_pNode->GetValue(p);
}

inline void RecomputeDerived(COracleNetwork& net, const SOracleConfig& cfg) {
    for (auto& n : net.Nodes()) {
        if (n.m_nKind < 0) continue;
        const SOracleKind& kind = cfg.m_kinds[static_cast<std::size_t>(n.m_nKind)];
        for (int p = 0; p < net.Pool().GetPositionCount(); ++p) n.m_expected[static_cast<std::size_t>(p)] = kind.m_value(net, n, p);
    }
}

/// Empty when every node equals its expectation, else a description of the first difference.
inline std::string Compare(const COracleNetwork& net, const SOracleConfig& cfg) {
    for (int i = 0; i < net.NodeCount(); ++i) {
        const SOracleNode& n = net.Node(i);
        for (int p = 0; p < net.Pool().GetPositionCount(); ++p) {
            const int v = n.m_pNode->GetValue(p);
            if (v != n.m_expected[static_cast<std::size_t>(p)]) {
                std::ostringstream s;
                s << "node " << i << " (" << (n.m_nKind < 0 ? std::string("leaf") : cfg.m_kinds[static_cast<std::size_t>(n.m_nKind)].m_strName)
                  << " at " << GetLevelLetter(n.m_nLevel) << ") position " << p << ": network " << v << ", oracle "
                  << n.m_expected[static_cast<std::size_t>(p)];
                return s.str();
            }
        }
    }
    return {};
}

inline std::vector<std::vector<int>> Snapshot(const COracleNetwork& net) {
    std::vector<std::vector<int>> all;
    for (int i = 0; i < net.NodeCount(); ++i) {
        std::vector<int> v;
        for (int p = 0; p < net.Pool().GetPositionCount(); ++p) v.push_back(net.Get(i)->GetValue(p));
        all.push_back(std::move(v));
    }
    return all;
}

/// Every node's kind, sources, parameters, values, expectations and classes.
inline std::string Describe(const COracleNetwork& net, const SOracleConfig& cfg) {
    std::ostringstream s;
    const int nPositions = net.Pool().GetPositionCount();
    for (int i = 0; i < net.NodeCount(); ++i) {
        const SOracleNode& n = net.Node(i);
        s << "node " << i << " " << (n.m_nKind < 0 ? std::string("leaf") : cfg.m_kinds[static_cast<std::size_t>(n.m_nKind)].m_strName)
          << " at " << GetLevelLetter(n.m_nLevel) << ", sources";
        for (int k : n.m_sources) s << ' ' << k;
        s << ", params";
        for (int k : n.m_params) s << ' ' << k;
        s << "\n  values  ";
        for (int p = 0; p < nPositions; ++p) s << ' ' << n.m_pNode->GetValue(p);
        s << "\n  expected";
        for (int p = 0; p < nPositions; ++p) s << ' ' << n.m_expected[static_cast<std::size_t>(p)];
        s << "\n  classes ";
        for (int p = 0; p < nPositions; ++p) s << ' ' << n.m_pNode->GetClassOf(p);
        s << '\n';
    }
    return s.str();
}

}  // namespace detail

/// Runs one case; empty on success, else what went wrong (with the seed).
inline std::string RunOracleCase(const SOracleConfig& cfg, std::uint64_t nSeed) {
    Rng rng(nSeed);
    const int nT = RandInt(rng, 1, 2), nW = RandInt(rng, 1, 3), nD = RandInt(rng, 1, 4), nH = RandInt(rng, 1, 4);
    COracleNetwork net(nT, nW, nD, nH);
    CSIEkvivalenciaPool& pool = net.Pool();
    const int nPositions = pool.GetPositionCount();
    auto fail = [&](const std::string& what, const std::string& phase) {
        std::ostringstream s;
        s << "seed=" << nSeed << " (replay: PUX_ORACLE_SEED=" << nSeed << ", with PUX_ORACLE_DUMP=1 for the network) space T"
          << nT << " W" << nW << " D" << nD << " H" << nH << ", " << phase << ": " << what;
        if (std::getenv("PUX_ORACLE_DUMP")) s << '\n' << detail::Describe(net, cfg);
        return s.str();
    };

    // Leaves with initial values.
    const int nLeaves = RandInt(rng, cfg.m_nMinLeaves, cfg.m_nMaxLeaves);
    std::vector<int> leaves;
    for (int i = 0; i < nLeaves; ++i) {
        SOracleNode n;
        n.m_nLevel = RandInt(rng, 0, kLevelCount - 1);
        n.m_pNode = new CSInteger(n.m_nLevel, &net.Owner());
        n.m_pNode->SetEkvivalencia(RandomPartition(pool, n.m_nLevel, rng, cfg.m_nZeroUnionPercent));
        if (cfg.m_pAlgoritmus) n.m_pNode->SetAlgoritmus(cfg.m_pAlgoritmus);
        for (int c = 0; c < n.m_pNode->GetClassCount(); ++c)
            if (RandInt(rng, 0, 1)) n.m_pNode->ApplyChange(c, RandInt(rng, -2, 3));
        n.m_expected.assign(static_cast<std::size_t>(nPositions), 0);
        leaves.push_back(net.NodeCount());
        net.Nodes().push_back(std::move(n));
        detail::RecomputeLeaf(net, net.Nodes().back());
    }

    // Derived nodes over earlier nodes.
    if (!cfg.m_kinds.empty()) {
        const int nDerived = RandInt(rng, cfg.m_nMinDerived, cfg.m_nMaxDerived);
        for (int i = 0; i < nDerived; ++i) {
            SOracleNode n;
            n.m_nKind = RandInt(rng, 0, static_cast<int>(cfg.m_kinds.size()) - 1);
            const SOracleKind& kind = cfg.m_kinds[static_cast<std::size_t>(n.m_nKind)];
            n.m_nLevel = kind.m_levels.empty()
                             ? RandInt(rng, 0, kLevelCount - 1)
                             : kind.m_levels[static_cast<std::size_t>(RandInt(rng, 0, static_cast<int>(kind.m_levels.size()) - 1))];
            const int nSources = RandInt(rng, kind.m_nMinSources, kind.m_nMaxSources);
            for (int k = 0; k < nSources; ++k) n.m_sources.push_back(RandInt(rng, 0, net.NodeCount() - 1));
            n.m_expected.assign(static_cast<std::size_t>(nPositions), 0);
            net.Nodes().push_back(std::move(n));
            SOracleNode& added = net.Nodes().back();
            added.m_pNode = kind.m_build(net, added, rng);
        }
    }
    detail::RecomputeDerived(net, cfg);
    if (std::string e = detail::Compare(net, cfg); !e.empty()) return fail(e, "after building");
    const auto before = detail::Snapshot(net);
    if (cfg.m_onStep) cfg.m_onStep(net, -1);

    // A stream of leaf changes; each remembers the positions of the class it changed.
    struct SStep {
        int nLeaf;
        std::vector<int> positions;
        int nDelta;
    };
    std::vector<SStep> steps;
    for (int s = 0; s < cfg.m_nSteps; ++s) {
        const int nLeaf = leaves[static_cast<std::size_t>(RandInt(rng, 0, nLeaves - 1))];
        SOracleNode& leaf = net.Node(nLeaf);
        if (RandInt(rng, 0, 99) < cfg.m_nRefinePercent) {
            leaf.m_pNode->JoinEkvivalencia(RandomPartition(pool, leaf.m_nLevel, rng, cfg.m_nZeroUnionPercent));
            detail::RecomputeDerived(net, cfg);
            if (std::string e = detail::Compare(net, cfg); !e.empty())
                return fail(e, "after refining leaf " + std::to_string(nLeaf) + " at step " + std::to_string(s));
            if (cfg.m_onStep) cfg.m_onStep(net, s);
            continue;
        }
        const int c = RandInt(rng, 0, leaf.m_pNode->GetClassCount() - 1);
        const int nDelta = RandInt(rng, -cfg.m_nMaxDelta, cfg.m_nMaxDelta);
        SStep step{nLeaf, {}, nDelta};
        for (int p = leaf.m_pNode->GetFirstPosition(c); p >= 0; p = leaf.m_pNode->GetEkvivalencia()->GetNextPosition(p))
            step.positions.push_back(p);
        leaf.m_pNode->ApplyChange(c, nDelta);
        steps.push_back(std::move(step));
        if (cfg.m_nProposePercent > 0 && RandInt(rng, 0, 99) < cfg.m_nProposePercent) {
            CSInteger* pAsked = net.Get(RandInt(rng, 0, net.NodeCount() - 1));
            const SRiesenieRequest request{RandInt(rng, 0, nPositions - 1), RandInt(rng, -2, 4),
                                           static_cast<std::uint8_t>(RandInt(rng, 0, 1))};
            CFastDObList moves;
            pAsked->GetRiesenia(request, moves);
        }
        detail::RecomputeLeaf(net, leaf);
        detail::RecomputeDerived(net, cfg);
        if (std::string e = detail::Compare(net, cfg); !e.empty())
            return fail(e, "after step " + std::to_string(s) + " (leaf " + std::to_string(nLeaf) + ", class " +
                               std::to_string(c) + ", delta " + std::to_string(nDelta) + ")");
        if (cfg.m_onStep) cfg.m_onStep(net, s);
    }

    // Undo the stream. A class may have been split by a later refinement: every class now
    // holding one of the positions takes the change back.
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        CSInteger* pLeaf = net.Get(it->nLeaf);
        std::vector<bool> done(static_cast<std::size_t>(pLeaf->GetClassCount()), false);
        for (int p : it->positions) {
            const int c = pLeaf->GetClassOf(p);
            if (done[static_cast<std::size_t>(c)]) continue;
            done[static_cast<std::size_t>(c)] = true;
            pLeaf->ApplyChange(c, -it->nDelta);
        }
        detail::RecomputeLeaf(net, net.Node(it->nLeaf));
    }
    detail::RecomputeDerived(net, cfg);
    if (std::string e = detail::Compare(net, cfg); !e.empty()) return fail(e, "after undo");
    if (detail::Snapshot(net) != before) return fail("values differ from those before the stream", "after undo");
    if (cfg.m_onStep) cfg.m_onStep(net, cfg.m_nSteps);
    return {};
}

/// Runs nCount cases from a base seed (or only PUX_ORACLE_SEED when set) and reports
/// every failing seed as a test failure.
inline void ExpectOracleCases(const SOracleConfig& cfg, int nCount, std::uint64_t nBaseSeed = 1) {
    if (const char* pSeed = std::getenv("PUX_ORACLE_SEED")) {
        const std::string e = RunOracleCase(cfg, std::strtoull(pSeed, nullptr, 10));
        EXPECT_TRUE(e.empty()) << e;
        return;
    }
    int nFailures = 0;
    for (int i = 0; i < nCount && nFailures < 5; ++i) {
        const std::string e = RunOracleCase(cfg, nBaseSeed + static_cast<std::uint64_t>(i));
        if (!e.empty()) {
            ++nFailures;
            ADD_FAILURE() << e;
        }
    }
}

}  // namespace pux_oracle
