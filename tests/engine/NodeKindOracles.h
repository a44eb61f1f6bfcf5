#pragma once
// The node kinds of the generator's network as kinds of the property harness
// (NetworkOracle.h): how each is wired over random sources and its value at a
// position computed from scratch from the sources' expected values.
//
// A node at level L holds one value per unit of L; kinds that read their sources
// (filters, thresholds, maxima, logic) read them at the first position of the unit,
// kinds that add (sums, counts, constant multiples) add each finer unit once.

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "NetworkOracle.h"
#include "engine/expressions/CSIntegerChangeSTyp.h"
#include "engine/expressions/CSIntegerFilter.h"
#include "engine/expressions/CSIntegerLogic.h"
#include "engine/expressions/CSIntegerMinMax.h"
#include "engine/expressions/CSIntegerShift.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/expressions/CSIntegerVertical.h"

namespace pux_oracle {

namespace kinds {

inline int Wrap(std::int64_t v) { return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v))); }

/// The first position of the unit of a level that holds a position.
inline int UnitStartOf(const COracleNetwork& net, int nLevel, int nPosition) {
    const int nStride = net.Pool().GetStride(nLevel);
    return nPosition / nStride * nStride;
}

/// A source's expected value at the first position of the node's unit.
inline int AtUnit(const COracleNetwork& net, const SOracleNode& n, int nSource, int nPosition) {
    return net.Expected(nSource, UnitStartOf(net, n.m_nLevel, nPosition));
}

/// How many finer units of the source are at least 1 in the node's unit.
inline int CountOverUnit(const COracleNetwork& net, int nNodeLevel, int nSource, int nPosition) {
    int v = 0;
    net.ForEachUnitOfSource(nNodeLevel, net.Node(nSource).m_nLevel, nPosition, [&](int q) { v += net.Expected(nSource, q) >= 1; });
    return v;
}

}  // namespace kinds

inline SOracleKind SumKind() {
    SOracleKind k;
    k.m_strName = "sum";
    k.m_nMinSources = 1;
    k.m_nMaxSources = 3;
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng& rng) -> CSInteger* {
        auto* p = new CSIntegerSum(n.m_nLevel, &net.Owner());
        if (RandInt(rng, 0, 1)) p->BindPool(&net.Pool());
        for (std::size_t i = 0; i < n.m_sources.size(); ++i) {
            const int s = n.m_sources[i];
            // A node both positive and negative in one sum is a builder error: repeats keep their sign.
            int nNegative = RandInt(rng, 0, 2) == 0;
            for (std::size_t j = 0; j < i; ++j)
                if (n.m_sources[j] == s) nNegative = n.m_params[j];
            n.m_params.push_back(nNegative);
            if (nNegative)
                p->AddNegativeSource(net.Get(s));
            else
                p->BindAndAddSource(net.Get(s));
        }
        return p;
    };
    k.m_value = [](const COracleNetwork& net, const SOracleNode& n, int pos) {
        std::int64_t v = 0;
        for (std::size_t i = 0; i < n.m_sources.size(); ++i) {
            const int s = net.SumOverUnit(n.m_nLevel, n.m_sources[i], pos);
            v += n.m_params[i] ? -static_cast<std::int64_t>(s) : s;
        }
        return kinds::Wrap(v);
    };
    return k;
}

inline SOracleKind CountKind() {
    SOracleKind k;
    k.m_strName = "count";
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng& rng) -> CSInteger* {
        if (RandInt(rng, 0, 1)) {
            CFastObList sources;
            for (int s : n.m_sources) sources.Add(net.Get(s));
            return CreateSumBoolNode(&net.Pool(), n.m_nLevel, sources, &net.Owner());
        }
        auto* p = new CSIntegerSumBool(n.m_nLevel, &net.Owner());
        for (int s : n.m_sources) p->AddSource(net.Get(s));
        return p;
    };
    k.m_value = [](const COracleNetwork& net, const SOracleNode& n, int pos) {
        int v = 0;
        for (int s : n.m_sources) v += kinds::CountOverUnit(net, n.m_nLevel, s, pos);
        return v;
    };
    return k;
}

inline SOracleKind ConstantKind() {
    SOracleKind k;
    k.m_strName = "constant";
    k.m_nMinSources = k.m_nMaxSources = 0;
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng& rng) -> CSInteger* {
        n.m_params = {RandInt(rng, -2, 3)};
        return new CSIntegerConstant(&net.Pool(), n.m_nLevel, n.m_params[0], &net.Owner());
    };
    k.m_value = [](const COracleNetwork&, const SOracleNode& n, int) { return n.m_params[0]; };
    return k;
}

inline SOracleKind FilterKind() {
    SOracleKind k;
    k.m_strName = "filter";
    k.m_nMinSources = k.m_nMaxSources = 2;
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng& rng) -> CSInteger* {
        CSInteger* pValue = net.Get(n.m_sources[0]);
        CSInteger* pCondition = net.Get(n.m_sources[1]);
        if (RandInt(rng, 0, 1)) {
            n.m_params = {0};
            return new CSIntegerFilter(n.m_nLevel, pValue, pCondition, 0, &net.Owner());
        }
        n.m_params = {RandInt(rng, 0, 1)};
        n.m_nLevel = pValue->m_nSTyp;
        return new CSIntegerFilter(pValue, pCondition, n.m_params[0] != 0, &net.Owner());
    };
    k.m_value = [](const COracleNetwork& net, const SOracleNode& n, int pos) {
        const bool bPass = (kinds::AtUnit(net, n, n.m_sources[1], pos) >= 1) != (n.m_params[0] != 0);
        return bPass ? kinds::AtUnit(net, n, n.m_sources[0], pos) : 0;
    };
    return k;
}

inline SOracleKind ThresholdKind() {
    SOracleKind k;
    k.m_strName = "threshold";
    k.m_nMinSources = 1;
    k.m_nMaxSources = 2;
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng& rng) -> CSInteger* {
        n.m_params = {RandInt(rng, -3, 3)};
        CSInteger* pValue = net.Get(n.m_sources[0]);
        CSInteger* pLimit = n.m_sources.size() > 1 ? net.Get(n.m_sources[1]) : nullptr;
        auto* p = new CSIntegerThreshold(pValue, pLimit, n.m_params[0], &net.Owner());
        n.m_nLevel = p->m_nSTyp;
        return p;
    };
    k.m_value = [](const COracleNetwork& net, const SOracleNode& n, int pos) {
        std::int64_t v = kinds::AtUnit(net, n, n.m_sources[0], pos);
        if (n.m_sources.size() > 1) v -= kinds::AtUnit(net, n, n.m_sources[1], pos);
        const int w = kinds::Wrap(v - n.m_params[0]);
        return std::max(0, w);
    };
    return k;
}

inline SOracleKind MaxKind() {
    SOracleKind k;
    k.m_strName = "max";
    k.m_nMinSources = 0;
    k.m_nMaxSources = 3;
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng&) -> CSInteger* {
        if (n.m_sources.size() == 1) {  // the factory would return the source itself
            auto* p = new CSIntegerMax(n.m_nLevel, &net.Owner());
            p->AddSource(net.Get(n.m_sources[0]));
            return p;
        }
        CFastObList sources;
        for (int s : n.m_sources) sources.Add(net.Get(s));
        return CreateMaxNode(&net.Pool(), n.m_nLevel, sources, &net.Owner());
    };
    k.m_value = [](const COracleNetwork& net, const SOracleNode& n, int pos) {
        int v = 0;
        for (int s : n.m_sources) v = std::max(v, kinds::AtUnit(net, n, s, pos));
        return v;
    };
    return k;
}

inline SOracleKind MinKind() {
    SOracleKind k;
    k.m_strName = "min";
    k.m_nMinSources = 0;
    k.m_nMaxSources = 3;
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng&) -> CSInteger* {
        if (n.m_sources.size() == 1) {
            auto* p = new CSIntegerMin(n.m_nLevel, &net.Owner());
            p->AddSource(net.Get(n.m_sources[0]));
            return p;
        }
        CFastObList sources;
        for (int s : n.m_sources) sources.Add(net.Get(s));
        return CreateMinNode(&net.Pool(), n.m_nLevel, sources, &net.Owner());
    };
    k.m_value = [](const COracleNetwork& net, const SOracleNode& n, int pos) {
        if (n.m_sources.empty()) return 0;  // keeps what it holds
        int v = kSIEmptyMin;
        for (int s : n.m_sources) v = std::min(v, kinds::AtUnit(net, n, s, pos));
        return v;
    };
    return k;
}

/// Shift and rotation kinds: mode 0 day shift, 1 day rotation, 2 period shift.
inline SOracleKind ShiftKind(int nMode) {
    SOracleKind k;
    k.m_strName = nMode == 0 ? "dayshift" : nMode == 1 ? "dayrotate" : "hodinashift";
    k.m_nMinSources = k.m_nMaxSources = 1;
    k.m_build = [nMode](COracleNetwork& net, SOracleNode& n, Rng& rng) -> CSInteger* {
        n.m_params = {RandInt(rng, -3, 3)};
        CSInteger* pSource = net.Get(n.m_sources[0]);
        n.m_nLevel = pSource->m_nSTyp;
        if (nMode == 0) return new CSIntegerDayShift(pSource, n.m_params[0], &net.Owner());
        if (nMode == 1) return new CSIntegerDayRotate(pSource, n.m_params[0], &net.Owner());
        return new CSIntegerHodinaShift(pSource, n.m_params[0], &net.Owner());
    };
    k.m_value = [nMode](const COracleNetwork& net, const SOracleNode& n, int pos) {
        const CSIEkvivalenciaPool& pool = net.Pool();
        const int s = n.m_params[0];
        const int src = n.m_sources[0];
        const int nPeriods = pool.GetDim(STypH);
        const int nDays = pool.GetDim(STypD);
        if (nMode == 2) {
            // A node coarser than a period shows the source where the shift stays in the unit.
            if (n.m_nLevel < STypH) return s >= 0 && s < nPeriods ? net.Expected(src, pos) : 0;
            const int h = pool.GetCoord(STypH, pos) - s;
            return h >= 0 && h < nPeriods ? net.Expected(src, pos - s) : 0;
        }
        const int d = pool.GetCoord(STypD, pos);
        if (nMode == 1) {
            if (n.m_nLevel < STypD) return net.Expected(src, pos);
            const int from = ((d - s) % nDays + nDays) % nDays;
            return net.Expected(src, pos + (from - d) * nPeriods);
        }
        if (n.m_nLevel < STypD) return s >= 0 && s < nDays ? net.Expected(src, pos) : 0;
        return d - s >= 0 && d - s < nDays ? net.Expected(src, pos - s * nPeriods) : 0;
    };
    return k;
}

inline SOracleKind MondayKind() {
    SOracleKind k;
    k.m_strName = "monday";
    k.m_nMinSources = k.m_nMaxSources = 1;
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng& rng) -> CSInteger* {
        n.m_params = {RandInt(rng, STypY, STypD)};
        n.m_nLevel = STypH;
        return new CSIntegerVerticalSumBoolMonday(n.m_params[0], net.Get(n.m_sources[0]), &net.Owner());
    };
    k.m_value = [](const COracleNetwork& net, const SOracleNode& n, int pos) {
        const int nStride = net.Pool().GetStride(n.m_params[0]);
        const int nPeriods = net.Pool().GetDim(STypH);
        if (pos % nStride >= nPeriods) return 0;  // not on the first day of the unit
        int v = 0;
        for (int i = 0; i * nPeriods < nStride; ++i) v += net.Expected(n.m_sources[0], pos + i * nPeriods) >= 1;
        return v;
    };
    return k;
}

inline SOracleKind ToFirstKind() {
    SOracleKind k;
    k.m_strName = "tofirst";
    k.m_nMinSources = k.m_nMaxSources = 1;
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng& rng) -> CSInteger* {
        CSInteger* pSource = net.Get(n.m_sources[0]);
        n.m_nLevel = pSource->m_nSTyp;
        n.m_params = {RandInt(rng, STypY, n.m_nLevel)};
        return new CSIntegerVerticalSumBoolToFirst(n.m_params[0], pSource, &net.Owner());
    };
    k.m_value = [](const COracleNetwork& net, const SOracleNode& n, int pos) {
        const int l = n.m_params[0];
        if (net.Pool().GetCoord(l, pos) != 0) return 0;
        int v = 0;
        for (int u = 0; u < net.Pool().GetDim(l); ++u) v += net.Expected(n.m_sources[0], pos + u * net.Pool().GetStride(l)) >= 1;
        return v;
    };
    return k;
}

/// The vertical count that groups by partition: it counts the source's classes, so its
/// values change when the source's partition does; run it without refinements.
inline SOracleKind VerticalKind() {
    SOracleKind k;
    k.m_strName = "vertical";
    k.m_nMinSources = k.m_nMaxSources = 1;
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng& rng) -> CSInteger* {
        n.m_params = {RandInt(rng, STypY, STypH)};
        auto* p = new CSIntegerVerticalSumBool(n.m_nLevel, n.m_params[0], &net.Owner());
        p->SetSource(net.Get(n.m_sources[0]));
        return p;
    };
    k.m_value = [](const COracleNetwork& net, const SOracleNode& n, int pos) {
        const CSIEkvivalenciaPool& pool = net.Pool();
        const int l = n.m_params[0];
        // The node's class: the counted level's coordinate (when the node holds it) and the period.
        auto key = [&](int p) {
            return std::pair<int, int>{l <= n.m_nLevel ? pool.GetCoord(l, p) : 0, n.m_nLevel == STypH ? pool.GetCoord(STypH, p) : 0};
        };
        const CSInteger* pSource = net.Get(n.m_sources[0]);
        std::set<int> classes;
        for (int q = 0; q < pool.GetPositionCount(); ++q)
            if (key(q) == key(pos) && net.Expected(n.m_sources[0], q) >= 1) classes.insert(pSource->GetClassOf(q));
        return static_cast<int>(classes.size());
    };
    return k;
}

inline SOracleKind NotKind() {
    SOracleKind k;
    k.m_strName = "not";
    k.m_nMinSources = k.m_nMaxSources = 1;
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng&) -> CSInteger* {
        n.m_nLevel = net.Get(n.m_sources[0])->m_nSTyp;
        return new CSIntegerNot(net.Get(n.m_sources[0]), &net.Owner());
    };
    k.m_value = [](const COracleNetwork& net, const SOracleNode& n, int pos) { return net.Expected(n.m_sources[0], pos) < 1 ? 1 : 0; };
    return k;
}

inline SOracleKind OperatorKind() {
    SOracleKind k;
    k.m_strName = "operator";
    k.m_nMinSources = k.m_nMaxSources = 2;
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng& rng) -> CSInteger* {
        n.m_params = {RandInt(rng, 0, 1), RandInt(rng, 0, 1), RandInt(rng, 0, 1)};  // negate left, negate right, and
        n.m_nLevel = net.Get(n.m_sources[0])->m_nSTyp;
        return new CSIntegerOperator(net.Get(n.m_sources[0]), n.m_params[0] != 0, net.Get(n.m_sources[1]), n.m_params[1] != 0,
                                     n.m_params[2] != 0, &net.Owner());
    };
    k.m_value = [](const COracleNetwork& net, const SOracleNode& n, int pos) {
        const bool l = (kinds::AtUnit(net, n, n.m_sources[0], pos) >= 1) != (n.m_params[0] != 0);
        const bool r = (kinds::AtUnit(net, n, n.m_sources[1], pos) >= 1) != (n.m_params[1] != 0);
        return (n.m_params[2] ? (l && r) : (l || r)) ? 1 : 0;
    };
    return k;
}

inline SOracleKind MultiplyKind() {
    SOracleKind k;
    k.m_strName = "multiply";
    k.m_nMinSources = k.m_nMaxSources = 2;
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng&) -> CSInteger* {
        n.m_nLevel = net.Get(n.m_sources[0])->m_nSTyp;
        return new CSIntegerMultiply(net.Get(n.m_sources[0]), net.Get(n.m_sources[1]), &net.Owner());
    };
    k.m_value = [](const COracleNetwork& net, const SOracleNode& n, int pos) {
        return kinds::Wrap(static_cast<std::int64_t>(kinds::AtUnit(net, n, n.m_sources[0], pos)) *
                           kinds::AtUnit(net, n, n.m_sources[1], pos));
    };
    return k;
}

inline SOracleKind ConstantMultiplyKind() {
    SOracleKind k;
    k.m_strName = "constmultiply";
    k.m_nMinSources = k.m_nMaxSources = 1;
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng& rng) -> CSInteger* {
        n.m_params = {RandInt(rng, -3, 3), RandInt(rng, 0, 1)};  // factor, bool source
        CSInteger* pSource = net.Get(n.m_sources[0]);
        if (RandInt(rng, 0, 1))
            return new CSIntegerConstantMultiply(n.m_nLevel, pSource, n.m_params[0], n.m_params[1] != 0, &net.Owner());
        n.m_nLevel = pSource->m_nSTyp;
        return new CSIntegerConstantMultiply(pSource, n.m_params[0], n.m_params[1] != 0, &net.Owner());
    };
    k.m_value = [](const COracleNetwork& net, const SOracleNode& n, int pos) {
        const int s = n.m_sources[0];
        const std::int64_t v = n.m_params[1] ? kinds::CountOverUnit(net, n.m_nLevel, s, pos) : net.SumOverUnit(n.m_nLevel, s, pos);
        return kinds::Wrap(v * n.m_params[0]);
    };
    return k;
}

inline SOracleKind ChangeSTypKind() {
    SOracleKind k;
    k.m_strName = "changestyp";
    k.m_nMinSources = k.m_nMaxSources = 1;
    k.m_levels = {STypH};
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng&) -> CSInteger* {
        return new CSIntegerChangeSTyp(0, net.Get(n.m_sources[0]), &net.Owner());
    };
    k.m_value = [](const COracleNetwork& net, const SOracleNode& n, int pos) { return net.SumOverUnit(STypH, n.m_sources[0], pos); };
    return k;
}

/// Every kind whose values follow the source's values alone (all but the vertical count
/// that groups by partition).
inline std::vector<SOracleKind> AllValueKinds() {
    return {SumKind(),     CountKind(),    ConstantKind(), FilterKind(),   ThresholdKind(), MaxKind(),
            MinKind(),     ShiftKind(0),   ShiftKind(1),   ShiftKind(2),   MondayKind(),    ToFirstKind(),
            NotKind(),     OperatorKind(), MultiplyKind(), ConstantMultiplyKind(), ChangeSTypKind()};
}

}  // namespace pux_oracle
