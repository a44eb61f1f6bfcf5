/*
 * Each function here returns a recipe of two halves: m_build wires a real network node over
 * sources that already exist, and m_value works out the same node's value by plain loops over the
 * sources' expected values. The halves communicate through the node record: what the build step
 * draws at random goes into m_params, and a level taken from a source goes into m_nLevel, because
 * the value step and all later nodes read both. Sources are earlier nodes, so their expectations
 * are ready when a node is computed. Results that may leave the int range are computed in 64 bits
 * and reduced by one shared helper. Two list functions at the ends of the sections collect the
 * kinds for the tests.
 */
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

// Reduces a 64-bit result modulo 2^32 to an int, so 3000000000 becomes -1294967296. Working in 64
// bits first keeps the oracle free of signed overflow, which is undefined in C++.
inline int Wrap(std::int64_t v) { return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v))); }

/// The first position of the unit of a level that holds a position.
inline int UnitStartOf(const COracleNetwork& net, int nLevel, int nPosition) {
    const int nStride = net.Pool().GetStride(nLevel);
    // Integer division drops the offset inside the unit: with stride 4, position 10 gives 8.
    return nPosition / nStride * nStride;
}

/// A source's expected value at the first position of the node's unit.
inline int AtUnit(const COracleNetwork& net, const SOracleNode& n, int nSource, int nPosition) {
    // A source finer than the node is read at its first unit only and the rest are ignored. A
    // source at the same level or coarser has one value in the whole unit, so nothing is lost.
    return net.Expected(nSource, UnitStartOf(net, n.m_nLevel, nPosition));
}

/// How many finer units of the source are at least 1 in the node's unit.
inline int CountOverUnit(const COracleNetwork& net, int nNodeLevel, int nSource, int nPosition) {
    int v = 0;
    // A day of four periods holding 2, 0, -1, 5 gives 2. When the source is coarser than the node,
    // the visit makes a single step, so it adds at most 1.
    net.ForEachUnitOfSource(nNodeLevel, net.Node(nSource).m_nLevel, nPosition, [&](int q) { v += net.Expected(nSource, q) >= 1; });
    return v;
}

}  // namespace kinds

// A signed sum over one to three sources at any level. The signs live in m_params, one per source
// in source order.
inline SOracleKind SumKind() {
    SOracleKind k;
    k.m_strName = "sum";
    k.m_nMinSources = 1;
    k.m_nMaxSources = 3;
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng& rng) -> CSInteger* {
        auto* p = new CSIntegerSum(n.m_nLevel, &net.Owner());
        // The coin covers both ways of wiring: the pool bound before the first source is added, or
        // not bound explicitly. The expected value is the same for both.
        if (RandInt(rng, 0, 1)) p->BindPool(&net.Pool());
        for (std::size_t i = 0; i < n.m_sources.size(); ++i) {
            const int s = n.m_sources[i];
            // A node both positive and negative in one sum is a builder error: repeats keep their sign.
            int nNegative = RandInt(rng, 0, 2) == 0;
            // The sign is drawn first and then overwritten if the source occurred before. Sources
            // 4, 4 with a first sign of 0 therefore both end up positive.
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
            // Widened before the minus sign, because the negation of -2147483648 does not fit an
            // int.
            v += n.m_params[i] ? -static_cast<std::int64_t>(s) : s;
        }
        // One reduction at the end is enough: addition modulo 2^32 gives the same result whether
        // it wraps at each step or once.
        return kinds::Wrap(v);
    };
    return k;
}

// Counts source units that are at least 1. It keeps the default of one to three sources and may
// stand at any level.
inline SOracleKind CountKind() {
    SOracleKind k;
    k.m_strName = "count";
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng& rng) -> CSInteger* {
        // Two routes to a counting node, the factory or direct construction. The route is not
        // recorded in m_params, because both must show the same values.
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
        // Repeated sources are added as often as they are listed, so a source drawn twice doubles
        // its share.
        for (int s : n.m_sources) v += kinds::CountOverUnit(net, n.m_nLevel, s, pos);
        return v;
    };
    return k;
}

// A node without sources. Its value is the drawn number at every position, and later nodes may
// take it as a source like any other.
inline SOracleKind ConstantKind() {
    SOracleKind k;
    k.m_strName = "constant";
    k.m_nMinSources = k.m_nMaxSources = 0;
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng& rng) -> CSInteger* {
        // The range reaches below and above 1, so nodes that test a source for at least 1 meet
        // constants on both sides of the test.
        n.m_params = {RandInt(rng, -2, 3)};
        return new CSIntegerConstant(&net.Pool(), n.m_nLevel, n.m_params[0], &net.Owner());
    };
    k.m_value = [](const COracleNetwork&, const SOracleNode& n, int) { return n.m_params[0]; };
    return k;
}

// Passes the first source through where the second one meets the condition, and shows 0 elsewhere.
// m_params[0] says whether the condition is inverted.
inline SOracleKind FilterKind() {
    SOracleKind k;
    k.m_strName = "filter";
    k.m_nMinSources = k.m_nMaxSources = 2;
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng& rng) -> CSInteger* {
        CSInteger* pValue = net.Get(n.m_sources[0]);
        CSInteger* pCondition = net.Get(n.m_sources[1]);
        if (RandInt(rng, 0, 1)) {
            // Nothing is inverted on this route, but the 0 must still be stored because the value
            // step reads m_params[0] unconditionally.
            n.m_params = {0};
            return new CSIntegerFilter(n.m_nLevel, pValue, pCondition, 0, &net.Owner());
        }
        n.m_params = {RandInt(rng, 0, 1)};
        // This constructor is given no level, so the one drawn by the harness is replaced by the
        // value source's. Otherwise the oracle would read its sources at the start of the wrong
        // unit.
        n.m_nLevel = pValue->m_nSTyp;
        return new CSIntegerFilter(pValue, pCondition, n.m_params[0] != 0, &net.Owner());
    };
    k.m_value = [](const COracleNetwork& net, const SOracleNode& n, int pos) {
        // The inequality of two bools acts as exclusive or. A condition of 3 with the inverted
        // flag set gives true != true, so nothing passes; a condition of 0 with the same flag
        // passes.
        const bool bPass = (kinds::AtUnit(net, n, n.m_sources[1], pos) >= 1) != (n.m_params[0] != 0);
        return bPass ? kinds::AtUnit(net, n, n.m_sources[0], pos) : 0;
    };
    return k;
}

// The excess of a value over a limit, floored at 0. With value 5, limit 2 and constant 1 the node
// shows 2; with constant -3 it shows 6.
inline SOracleKind ThresholdKind() {
    SOracleKind k;
    k.m_strName = "threshold";
    k.m_nMinSources = 1;
    k.m_nMaxSources = 2;
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng& rng) -> CSInteger* {
        n.m_params = {RandInt(rng, -3, 3)};
        CSInteger* pValue = net.Get(n.m_sources[0]);
        // With one source there is no limit node, and only the constant is subtracted.
        CSInteger* pLimit = n.m_sources.size() > 1 ? net.Get(n.m_sources[1]) : nullptr;
        auto* p = new CSIntegerThreshold(pValue, pLimit, n.m_params[0], &net.Owner());
        // The constructor chooses the level itself, so it is read back from the finished node
        // instead of being derived here.
        n.m_nLevel = p->m_nSTyp;
        return p;
    };
    k.m_value = [](const COracleNetwork& net, const SOracleNode& n, int pos) {
        std::int64_t v = kinds::AtUnit(net, n, n.m_sources[0], pos);
        if (n.m_sources.size() > 1) v -= kinds::AtUnit(net, n, n.m_sources[1], pos);
        // The wrap comes before the floor, and the order matters: 2147483647 minus a constant of
        // -1 wraps to -2147483648 and then shows 0, not a large positive number.
        const int w = kinds::Wrap(v - n.m_params[0]);
        return std::max(0, w);
    };
    return k;
}

// The largest source value, read at the first position of the node's unit, with 0 as the lower
// bound.
inline SOracleKind MaxKind() {
    SOracleKind k;
    k.m_strName = "max";
    k.m_nMinSources = 0;
    k.m_nMaxSources = 3;
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng&) -> CSInteger* {
        // An entry that merely pointed at its source would carry the level drawn here while its
        // values followed the source's level, so a lone source gets a node of its own.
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
        // Starting at 0 means that sources which are all negative, or no sources at all, give 0.
        int v = 0;
        for (int s : n.m_sources) v = std::max(v, kinds::AtUnit(net, n, s, pos));
        return v;
    };
    return k;
}

// The smallest source value at the unit. It mirrors the maximum in its wiring, but it needs a
// separate rule for the empty case.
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
        // The start value doubles as a ceiling: a source above kSIEmptyMin is cut down to it.
        int v = kSIEmptyMin;
        for (int s : n.m_sources) v = std::min(v, kinds::AtUnit(net, n, s, pos));
        return v;
    };
    return k;
}

/// Shift and rotation kinds: mode 0 day shift, 1 day rotation, 2 period shift.
inline SOracleKind ShiftKind(int nMode) {
    // All three modes share one record layout: m_params[0] is the signed distance and the level is
    // the source's. The mode itself is captured by both lambdas and is not stored in the node.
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
            // The value comes from s periods earlier. With four periods and s = 1, period 3 shows
            // period 2, while period 0 would need period -1 and shows 0. Nothing is carried over
            // from the neighbouring day.
            const int h = pool.GetCoord(STypH, pos) - s;
            return h >= 0 && h < nPeriods ? net.Expected(src, pos - s) : 0;
        }
        const int d = pool.GetCoord(STypD, pos);
        if (nMode == 1) {
            if (n.m_nLevel < STypD) return net.Expected(src, pos);
            // The remainder in C++ keeps the sign of the dividend, hence the second step: with
            // four days, d = 0 and s = 1 give -1, then 3. Distances beyond the number of days are
            // folded in the same way.
            const int from = ((d - s) % nDays + nDays) % nDays;
            // Moving by whole days keeps the period and stays inside the week.
            return net.Expected(src, pos + (from - d) * nPeriods);
        }
        if (n.m_nLevel < STypD) return s >= 0 && s < nDays ? net.Expected(src, pos) : 0;
        // Unlike the rotation, days pushed past either end are lost. The range test must come
        // before the read, because the shifted position would lie in another week or outside the
        // space.
        return d - s >= 0 && d - s < nDays ? net.Expected(src, pos - s * nPeriods) : 0;
    };
    return k;
}

// Counts, period by period, the days of a larger unit on which the source is at least 1, and shows
// the count on the unit's first day. m_params[0] is the level of that larger unit.
inline SOracleKind MondayKind() {
    SOracleKind k;
    k.m_strName = "monday";
    k.m_nMinSources = k.m_nMaxSources = 1;
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng& rng) -> CSInteger* {
        n.m_params = {RandInt(rng, STypY, STypD)};
        // The node is a period node whatever its source is, so the drawn level is replaced.
        n.m_nLevel = STypH;
        return new CSIntegerVerticalSumBoolMonday(n.m_params[0], net.Get(n.m_sources[0]), &net.Owner());
    };
    k.m_value = [](const COracleNetwork& net, const SOracleNode& n, int pos) {
        const int nStride = net.Pool().GetStride(n.m_params[0]);
        const int nPeriods = net.Pool().GetDim(STypH);
        // The remainder is the offset inside the unit, and the first day covers offsets 0 to
        // nPeriods - 1.
        if (pos % nStride >= nPeriods) return 0;  // not on the first day of the unit
        int v = 0;
        // Steps from day to day at a fixed period. With stride 12 and four periods, position 1
        // looks at 1, 5 and 9. A source coarser than a day is counted once for each day.
        for (int i = 0; i * nPeriods < nStride; ++i) v += net.Expected(n.m_sources[0], pos + i * nPeriods) >= 1;
        return v;
    };
    return k;
}

// Collapses one level of the source: the count over all units of that level is shown at the unit
// with coordinate 0, and the others show 0.
inline SOracleKind ToFirstKind() {
    SOracleKind k;
    k.m_strName = "tofirst";
    k.m_nMinSources = k.m_nMaxSources = 1;
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng& rng) -> CSInteger* {
        CSInteger* pSource = net.Get(n.m_sources[0]);
        n.m_nLevel = pSource->m_nSTyp;
        // The collapsed level may not be finer than the source. Its coordinate would then change
        // inside one source unit, and the node could not hold a single value there.
        n.m_params = {RandInt(rng, STypY, n.m_nLevel)};
        return new CSIntegerVerticalSumBoolToFirst(n.m_params[0], pSource, &net.Owner());
    };
    k.m_value = [](const COracleNetwork& net, const SOracleNode& n, int pos) {
        const int l = n.m_params[0];
        if (net.Pool().GetCoord(l, pos) != 0) return 0;
        int v = 0;
        // With three days of two periods and the day level collapsed, position 1 adds up positions
        // 1, 3 and 5.
        for (int u = 0; u < net.Pool().GetDim(l); ++u) v += net.Expected(n.m_sources[0], pos + u * net.Pool().GetStride(l)) >= 1;
        return v;
    };
    return k;
}

/// The vertical count that groups by partition: it counts the source's classes, so its
/// values change when the source's partition does; run it without refinements.
inline SOracleKind VerticalKind() {
    // The oracle needs the live source node here as well as its expected values, because the
    // result depends on which positions share a class.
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
            // Positions with equal pairs belong to one node value. A part that the node does not
            // distinguish is set to 0, so it cannot separate positions.
            return std::pair<int, int>{l <= n.m_nLevel ? pool.GetCoord(l, p) : 0, n.m_nLevel == STypH ? pool.GetCoord(STypH, p) : 0};
        };
        const CSInteger* pSource = net.Get(n.m_sources[0]);
        // A set, because a class is counted once however many of its positions are found. If
        // positions 0 and 4 share a class and both hold 2, they add 1 together.
        std::set<int> classes;
        // The scan covers the whole space, not just the node's unit, since positions in different
        // units can have the same key.
        for (int q = 0; q < pool.GetPositionCount(); ++q)
            if (key(q) == key(pos) && net.Expected(n.m_sources[0], q) >= 1) classes.insert(pSource->GetClassOf(q));
        return static_cast<int>(classes.size());
    };
    return k;
}

// Shows 1 where the source is below 1, so both 0 and -2 give 1. Node and source share a level,
// which is why the source can be read at the position itself.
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

// Joins two conditions by and or by or, each optionally negated. The level is the left source's,
// and a finer right source is read at the first position of the unit.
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
        // A left value of 0 with its negate flag set counts as true. Together with a plain right
        // value of 2, both the and form and the or form give 1.
        const bool l = (kinds::AtUnit(net, n, n.m_sources[0], pos) >= 1) != (n.m_params[0] != 0);
        const bool r = (kinds::AtUnit(net, n, n.m_sources[1], pos) >= 1) != (n.m_params[1] != 0);
        return (n.m_params[2] ? (l && r) : (l || r)) ? 1 : 0;
    };
    return k;
}

// The product of two sources at the level of the first one.
inline SOracleKind MultiplyKind() {
    SOracleKind k;
    k.m_strName = "multiply";
    k.m_nMinSources = k.m_nMaxSources = 2;
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng&) -> CSInteger* {
        n.m_nLevel = net.Get(n.m_sources[0])->m_nSTyp;
        return new CSIntegerMultiply(net.Get(n.m_sources[0]), net.Get(n.m_sources[1]), &net.Owner());
    };
    k.m_value = [](const COracleNetwork& net, const SOracleNode& n, int pos) {
        // The cast on one factor makes the multiplication 64-bit, where two ints always fit. 65536
        // times 65536 is 4294967296, which reduces to 0.
        return kinds::Wrap(static_cast<std::int64_t>(kinds::AtUnit(net, n, n.m_sources[0], pos)) *
                           kinds::AtUnit(net, n, n.m_sources[1], pos));
    };
    return k;
}

// A factor times either the sum or the count of a single source, chosen by the second parameter.
inline SOracleKind ConstantMultiplyKind() {
    SOracleKind k;
    k.m_strName = "constmultiply";
    k.m_nMinSources = k.m_nMaxSources = 1;
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng& rng) -> CSInteger* {
        n.m_params = {RandInt(rng, -3, 3), RandInt(rng, 0, 1)};  // factor, bool source
        CSInteger* pSource = net.Get(n.m_sources[0]);
        // With an explicit level the node may be coarser than its source and has to add several
        // units. With the level taken from the source, there is one unit to read.
        if (RandInt(rng, 0, 1))
            return new CSIntegerConstantMultiply(n.m_nLevel, pSource, n.m_params[0], n.m_params[1] != 0, &net.Owner());
        n.m_nLevel = pSource->m_nSTyp;
        return new CSIntegerConstantMultiply(pSource, n.m_params[0], n.m_params[1] != 0, &net.Owner());
    };
    k.m_value = [](const COracleNetwork& net, const SOracleNode& n, int pos) {
        const int s = n.m_sources[0];
        // For source units 2, 0, 3 and factor -2, the bool form counts two units and gives -4,
        // while the int form adds 5 and gives -10.
        const std::int64_t v = n.m_params[1] ? kinds::CountOverUnit(net, n.m_nLevel, s, pos) : net.SumOverUnit(n.m_nLevel, s, pos);
        return kinds::Wrap(v * n.m_params[0]);
    };
    return k;
}

// Repeats a source on the period level. A day value of 3 shows as 3 on every period of the day,
// since each period sees the source once; it is not divided among them.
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
    // The harness draws a kind by its index in this list, so adding or reordering entries changes
    // the network that a given seed builds. Each shift mode is an entry of its own and is drawn as
    // often as any other kind.
    return {SumKind(),     CountKind(),    ConstantKind(), FilterKind(),   ThresholdKind(), MaxKind(),
            MinKind(),     ShiftKind(0),   ShiftKind(1),   ShiftKind(2),   MondayKind(),    ToFirstKind(),
            NotKind(),     OperatorKind(), MultiplyKind(), ConstantMultiplyKind(), ChangeSTypKind()};
}

}  // namespace pux_oracle

// --- day-shape kinds: edges, spans, sequences, blocks, gaps, buildings -----------------------

#include "engine/expressions/CSIntegerBuilding.h"
#include "engine/expressions/CSIntegerDayShape.h"
#include "engine/expressions/CSIntegerEdge.h"
#include "engine/expressions/CSIntegerGap.h"
#include "engine/expressions/CSIntegerSequence.h"

namespace pux_oracle {

namespace shape {

inline int Dim(const COracleNetwork& net, int l) { return net.Pool().GetDim(l); }
inline int Stride(const COracleNetwork& net, int l) { return net.Pool().GetStride(l); }
// Values of 0 and below both mean free. The position must exist, so callers check the borders of
// the day before they ask.
inline bool On(const COracleNetwork& net, int s, int p) { return net.Expected(s, p) >= 1; }

/// The run value at a unit of a node of the level (runs of units inside the parent, or the
/// unit alone at other levels): runValue(first unit, length), 0 off a run's first unit.
template <class Occupied, class RunValue>
int RunAt(const COracleNetwork& net, int nLevel, int pos, Occupied occupied, RunValue runValue) {
    pos = kinds::UnitStartOf(net, nLevel, pos);
    if (!occupied(pos)) return 0;
    // Runs are formed only over periods and days. At the other levels an occupied unit is a run of
    // length 1.
    if (nLevel != STypH && nLevel != STypD) return runValue(pos, 1);
    const int st = Stride(net, nLevel);
    const int c = net.Pool().GetCoord(nLevel, pos);
    // Only the first unit of a run carries its value. The coordinate test keeps the look back
    // inside the parent, so a run does not continue from the previous day or week.
    if (c > 0 && occupied(pos - st)) return 0;
    // The length grows until a free unit or the end of the parent. Occupancy 1, 1, 0, 1 gives
    // lengths 2, 0, 0, 1.
    int len = 1;
    while (c + len < Dim(net, nLevel) && occupied(pos + len * st)) ++len;
    return runValue(pos, len);
}

}  // namespace shape

/// First (param 0) or last (1) occupied period of the day.
inline SOracleKind KrajnaKind() {
    // The edges are period indexes inside the day: occupancy 0, 1, 1, 0 has first edge 1 and last
    // edge 2.
    SOracleKind k;
    k.m_strName = "krajna";
    k.m_nMinSources = k.m_nMaxSources = 1;
    k.m_levels = {STypD};
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng& rng) -> CSInteger* {
        n.m_params = {RandInt(rng, 0, 1)};
        return new CSIntegerKrajnaHodina(n.m_params[0], net.Get(n.m_sources[0]), &net.Owner());
    };
    k.m_value = [](const COracleNetwork& net, const SOracleNode& n, int pos) {
        const int nH = shape::Dim(net, STypH);
        const int s = kinds::UnitStartOf(net, STypD, pos);
        const int src = n.m_sources[0];
        if (n.m_params[0]) {
            // Scans from the end, and a free day falls through to -1.
            for (int h = nH - 1; h >= 0; --h)
                if (shape::On(net, src, s + h)) return h;
            return -1;
        }
        // A free day gives nH, one past the last period. With -1 as its last edge, the first edge
        // lies behind the last, so a span built from the two is empty.
        for (int h = 0; h < nH; ++h)
            if (shape::On(net, src, s + h)) return h;
        return nH;
    };
    return k;
}

/// First or last source-level unit with the source >= 1 inside each unit of any level.
inline SOracleKind OkrajKind() {
    // The general form of the day edge: node and source may stand at any levels, and the result is
    // an index counted from the start of the node's unit.
    SOracleKind k;
    k.m_strName = "okraj";
    k.m_nMinSources = k.m_nMaxSources = 1;
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng& rng) -> CSInteger* {
        n.m_params = {RandInt(rng, 0, 1)};
        return new CSIntegerOkraj(&net.Pool(), n.m_nLevel, n.m_params[0], net.Get(n.m_sources[0]), &net.Owner());
    };
    k.m_value = [](const COracleNetwork& net, const SOracleNode& n, int pos) {
        const int src = n.m_sources[0];
        // The step is the finer of the two units. If the source is not finer than the node, there
        // is one step, and the result is 0 when occupied, or else 1 for the first edge and -1 for
        // the last.
        const int nSize = shape::Stride(net, std::max(n.m_nLevel, net.Node(src).m_nLevel));
        const int nCount = shape::Stride(net, n.m_nLevel) / nSize;
        // In a week of two days with three periods each, a period source occupied only on the
        // second period of the second day gives index 4.
        const int s = kinds::UnitStartOf(net, n.m_nLevel, pos);
        if (n.m_params[0]) {
            for (int i = nCount - 1; i >= 0; --i)
                if (shape::On(net, src, s + i * nSize)) return i;
            return -1;
        }
        for (int i = 0; i < nCount; ++i)
            if (shape::On(net, src, s + i * nSize)) return i;
        return nCount;
    };
    return k;
}

/// 1 at the units between a first and a last edge (read at the unit), clamped to the parent.
inline SOracleKind MedziKind() {
    // The first source is the lower edge and the second the upper one, both inclusive. An upper
    // edge below the lower one leaves every unit at 0.
    SOracleKind k;
    k.m_strName = "medzi";
    k.m_nMinSources = k.m_nMaxSources = 2;
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng&) -> CSInteger* {
        return new CSIntegerMedzi(n.m_nLevel, net.Get(n.m_sources[0]), net.Get(n.m_sources[1]), &net.Owner());
    };
    k.m_value = [](const COracleNetwork& net, const SOracleNode& n, int pos) {
        // The parent is the unit that the edge indexes count within: the first source's unit, or
        // the node's own if that source is finer. In the latter case there is one unit with index
        // 0.
        const int nParent = std::min(net.Node(n.m_sources[0]).m_nLevel, n.m_nLevel);
        const int nUnits = shape::Stride(net, nParent) / shape::Stride(net, n.m_nLevel);
        const int u = kinds::UnitStartOf(net, n.m_nLevel, pos);
        const int i = u / shape::Stride(net, n.m_nLevel) % nUnits;
        // Sources are arbitrary nodes, so edges may lie outside the parent. Edges -2 and 9 over
        // four units become 0 and 3 and cover them all.
        const int a = std::max(net.Expected(n.m_sources[0], u), 0);
        const int b = std::min(net.Expected(n.m_sources[1], u), nUnits - 1);
        return a <= i && i <= b ? 1 : 0;
    };
    return k;
}

// Adds a fixed number from -3 to 3 to every value of the source, at the source's level.
inline SOracleKind DeltaKind() {
    SOracleKind k;
    k.m_strName = "delta";
    k.m_nMinSources = k.m_nMaxSources = 1;
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng& rng) -> CSInteger* {
        n.m_params = {RandInt(rng, -3, 3)};
        n.m_nLevel = net.Get(n.m_sources[0])->m_nSTyp;
        return new CSIntegerDelta(net.Get(n.m_sources[0]), n.m_params[0], &net.Owner());
    };
    k.m_value = [](const COracleNetwork& net, const SOracleNode& n, int pos) {
        // Widened before the addition, so a source near the int limits wraps in the helper and not
        // in the expression.
        return kinds::Wrap(static_cast<std::int64_t>(net.Expected(n.m_sources[0], pos)) + n.m_params[0]);
    };
    return k;
}

/// Each source value also counted on the next k (previous -k) periods of the day.
inline SOracleKind ExtendKind() {
    // The sign of the parameter gives the direction of the spread and its size the reach; 0 leaves
    // just the source's own value.
    SOracleKind k;
    k.m_strName = "extend";
    k.m_nMinSources = k.m_nMaxSources = 1;
    k.m_levels = {STypH};
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng& rng) -> CSInteger* {
        n.m_params = {RandInt(rng, -3, 3)};
        return new CSIntegerHodinaExtend(net.Get(n.m_sources[0]), n.m_params[0], &net.Owner());
    };
    k.m_value = [](const COracleNetwork& net, const SOracleNode& n, int pos) {
        const int nH = shape::Dim(net, STypH);
        const int h = pos % nH;
        std::int64_t v = 0;
        for (int j = 0; j <= std::abs(n.m_params[0]); ++j) {
            // The oracle gathers instead of spreading: what moves forward by j periods is found j
            // periods back. With parameter 2 and values 1, 0, 0, 5, period 2 shows 1 and period 3
            // shows 5.
            const int q = n.m_params[0] > 0 ? h - j : h + j;
            // Values spread past either end of the day are dropped, not passed to the next or
            // previous day.
            if (q >= 0 && q < nH) v += net.Expected(n.m_sources[0], pos - h + q);
        }
        return kinds::Wrap(v);
    };
    return k;
}

/// Sequence kinds: 0 plain, 1 three periods or two doubles, 2 lessons (over plain leaves no
/// card is ever found, so the lesson-aware kinds count like the plain one).
inline SOracleKind SequenceKind(int nVariant) {
    SOracleKind k;
    k.m_strName = nVariant == 0 ? "sekvencia" : nVariant == 1 ? "sekvencia2doubles" : "sekvencialessons";
    k.m_nMinSources = k.m_nMaxSources = 1;
    k.m_build = [nVariant](COracleNetwork& net, SOracleNode& n, Rng&) -> CSInteger* {
        CSInteger* pSource = net.Get(n.m_sources[0]);
        // The source's level decides how runs are formed: along the day for periods, along the
        // week for days, and not at all for coarser levels.
        n.m_nLevel = pSource->m_nSTyp;
        if (nVariant == 1) return new CSIntegerSekvencia_USA_3PERIODS_OR_2DOUBLES(pSource, &net.Owner());
        if (nVariant == 2) return new CSIntegerSekvencia_USA_LESSONS(pSource, &net.Owner());
        return new CSIntegerSekvencia(pSource, &net.Owner());
    };
    k.m_value = [](const COracleNetwork& net, const SOracleNode& n, int pos) {
        const int src = n.m_sources[0];
        // One expectation serves all three variants. Source values 3, 1, 0, 2 give 2, 0, 0, 1,
        // because the size of a value plays no part beyond being at least 1.
        return shape::RunAt(net, n.m_nLevel, pos, [&](int q) { return shape::On(net, src, q); }, [](int, int len) { return len; });
    };
    return k;
}

/// Runs of A or B that hold both.
inline SOracleKind SequenceABKind() {
    // A run continues while either source is occupied. It gets its length as a value only if each
    // source occurs somewhere in it.
    SOracleKind k;
    k.m_strName = "sekvenciaAB";
    k.m_nMinSources = k.m_nMaxSources = 2;
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng& rng) -> CSInteger* {
        CSInteger* pA = net.Get(n.m_sources[0]);
        CSInteger* pB = net.Get(n.m_sources[1]);
        n.m_nLevel = pA->m_nSTyp;
        if (RandInt(rng, 0, 1)) return new CSIntegerSekvenciaAB(pA, pB, &net.Owner());
        // The second route attaches the sources in separate calls: A through its setter and B by
        // registering the node as a bool listener. Both routes share one expectation.
        auto* p = new CSIntegerSekvenciaAB(pA->m_nSTyp, pB, &net.Owner());
        p->SetSourceA(pA);
        pB->AddListener(SIListenerBool, p);
        return p;
    };
    k.m_value = [](const COracleNetwork& net, const SOracleNode& n, int pos) {
        const int a = n.m_sources[0];
        const int b = n.m_sources[1];
        const int st = shape::Stride(net, n.m_nLevel);
        return shape::RunAt(
            net, n.m_nLevel, pos, [&](int q) { return shape::On(net, a, q) || shape::On(net, b, q); },
            [&](int s, int len) {
                bool bA = false, bB = false;
                // The whole run is searched, so A and B need not overlap. With A on periods 0 and
                // 1 and B on period 2, period 0 shows 3; without B it would show 0.
                for (int i = 0; i < len; ++i) {
                    bA = bA || shape::On(net, a, s + i * st);
                    bB = bB || shape::On(net, b, s + i * st);
                }
                return bA && bB ? len : 0;
            });
    };
    return k;
}

/// Blocks of A and B in a wrong order (param 0) or not mixed (param 1).
inline SOracleKind ZlePoSebeKind() {
    // The wanted order is A before B. Parameter 0 marks the block ends that break it, and
    // parameter 1 marks blocks that do not contain both a pure A and a pure B period.
    SOracleKind k;
    k.m_strName = "zleposebe";
    k.m_nMinSources = k.m_nMaxSources = 2;
    k.m_levels = {STypH};
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng& rng) -> CSInteger* {
        n.m_params = {RandInt(rng, 0, 1)};
        return new CSIntegerZlePoSebe(net.Get(n.m_sources[0]), net.Get(n.m_sources[1]), n.m_params[0], &net.Owner());
    };
    k.m_value = [](const COracleNetwork& net, const SOracleNode& n, int pos) {
        const int nH = shape::Dim(net, STypH);
        const int h = pos % nH;
        const int s0 = pos - h;
        // Encodes a period as 0 free, 1 only A, 2 only B, 3 both. Periods outside the day count as
        // free, which is what ends the two walks to the borders of the block.
        auto state = [&](int q) {
            return q < 0 || q >= nH ? 0 : (net.Expected(n.m_sources[0], s0 + q) > 0 ? 1 : 0) + (net.Expected(n.m_sources[1], s0 + q) > 0 ? 2 : 0);
        };
        if (state(h) == 0) return 0;
        int b = h, e = h;
        while (state(b - 1) != 0) --b;
        while (state(e + 1) != 0) ++e;
        // A block has to open with only A and close with only B. States 1, 1, 2 mark nothing,
        // while 2, 1 mark both periods. A block of one period is marked in every state, since it
        // cannot satisfy both ends.
        if (n.m_params[0] == 0) return (h == b && state(b) != 1) || (h == e && state(e) != 2) ? 1 : 0;
        // In the other mode the result belongs to the block as a whole and is shown on its first
        // period.
        if (h != b) return 0;
        bool bOnlyA = false, bOnlyB = false;
        for (int q = b; q <= e; ++q) {
            bOnlyA = bOnlyA || state(q) == 1;
            bOnlyB = bOnlyB || state(q) == 2;
        }
        // States 1, 3, 2 give 0, because each source has a period of its own; 1, 3, 3 give 1,
        // because B occurs only together with A.
        return bOnlyA && bOnlyB ? 0 : 1;
    };
    return k;
}

/// Gaps longer than the limit (param 1 = 1) or the periods of gaps shorter than it.
inline SOracleKind GapKind() {
    // A gap is a stretch of free periods between two occupied ones on the same day. The first
    // parameter is the limit and the second selects what is added up.
    SOracleKind k;
    k.m_strName = "gap";
    k.m_nMinSources = k.m_nMaxSources = 1;
    k.m_levels = {STypD};
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng& rng) -> CSInteger* {
        n.m_params = {RandInt(rng, -1, 4), RandInt(rng, 0, 1)};
        return new CSIntegerGapLengthNeededCards(net.Get(n.m_sources[0]), n.m_params[0], n.m_params[1] != 0, &net.Owner());
    };
    k.m_value = [](const COracleNetwork& net, const SOracleNode& n, int pos) {
        const int nH = shape::Dim(net, STypH);
        const int s0 = kinds::UnitStartOf(net, STypD, pos);
        int v = 0;
        int nLastBlockEnd = -1;  // the period after the last occupied one seen
        for (int h = 0; h < nH; ++h) {
            if (!shape::On(net, n.m_sources[0], s0 + h)) continue;
            // Free periods before the first occupied one yield 0 here, and those after the last
            // one are never measured, because a gap is closed only by an occupied period.
            const int nGap = nLastBlockEnd >= 0 ? h - nLastBlockEnd : 0;
            // With periods 0 and 3 occupied the gap is 2. Counting mode with limit 1 adds 1, and
            // the other mode with limit 3 adds 2. A gap equal to the limit adds nothing in either
            // mode.
            if (nGap > 0) v += n.m_params[1] ? (nGap > n.m_params[0] ? 1 : 0) : (nGap < n.m_params[0] ? nGap : 0);
            nLastBlockEnd = h + 1;
        }
        return v;
    };
    return k;
}

/// Building changes per day over one to three building nodes.
inline SOracleKind SiteChangesKind() {
    // Each source stands for one building, occupied where its value is above 0. The day's periods
    // are walked in order while the last building used is remembered.
    SOracleKind k;
    k.m_strName = "sitechanges";
    k.m_nMinSources = 1;
    k.m_nMaxSources = 3;
    k.m_levels = {STypD};
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng&) -> CSInteger* {
        auto* p = new CSIntegerSiteChangesPerDay(&net.Owner());
        for (int s : n.m_sources) p->AddSource(net.Get(s));
        return p;
    };
    k.m_value = [](const COracleNetwork& net, const SOracleNode& n, int pos) {
        const int nH = shape::Dim(net, STypH);
        const int s0 = kinds::UnitStartOf(net, STypD, pos);
        int nChanges = 0;
        int nLast = -1;  // the building (node index) of the last single-building period
        for (int h = 0; h < nH; ++h) {
            int nCount = 0, nSite = -1;
            // A source drawn twice is counted twice, so a period it occupies is treated like one
            // with two buildings.
            for (int s : n.m_sources)
                if (net.Expected(s, s0 + h) > 0) {
                    ++nCount;
                    nSite = s;
                }
            if (nCount > 1) {
                // Two buildings in one period add 3. The memory is cleared, so the next period
                // with a single building adds no change of its own.
                nChanges += 1 + nCount;
                nLast = -1;
            } else if (nCount == 1) {
                // Free periods leave the memory untouched, so one building, a free period and then
                // another building still make one change.
                if (nLast >= 0 && nLast != nSite) ++nChanges;
                nLast = nSite;
            }
        }
        return nChanges;
    };
    return k;
}

/// The day count of the day-edge node, as a bool (param 0) or an int (param 1) listener.
inline SOracleKind SumDenOkrajKind() {
    // One node class serves as a count or as a sum, depending on the listener type under which it
    // is attached to its source.
    SOracleKind k;
    k.m_strName = "sumdenokraj";
    k.m_nMinSources = k.m_nMaxSources = 1;
    k.m_levels = {STypD};
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng& rng) -> CSInteger* {
        n.m_params = {RandInt(rng, 0, 1)};
        auto* p = new CSIntegerSumDenOkraj(&net.Owner());
        p->SetSource(net.Get(n.m_sources[0]), n.m_params[0] ? SIListenerInt : SIListenerBool);
        return p;
    };
    k.m_value = [](const COracleNetwork& net, const SOracleNode& n, int pos) {
        // Period values 2, 0, 1 give 3 for the int listener and 2 for the bool listener.
        return n.m_params[0] ? net.SumOverUnit(STypD, n.m_sources[0], pos) : kinds::CountOverUnit(net, STypD, n.m_sources[0], pos);
    };
    return k;
}

/// A day copy switched from the first source to the second (when there are two).
inline SOracleKind SwitchDKind() {
    // Tests replacing a source on a node that already has one. Both sources may be the same node,
    // which makes it a switch to itself.
    SOracleKind k;
    k.m_strName = "switchd";
    k.m_nMinSources = 1;
    k.m_nMaxSources = 2;
    k.m_levels = {STypD};
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng&) -> CSInteger* {
        auto* p = new CSIntegerSwitchD(&net.Owner());
        // The calls follow the source order, so the last source listed is the one that must count
        // afterwards.
        for (int s : n.m_sources) p->SetSource(net.Get(s));
        return p;
    };
    k.m_value = [](const COracleNetwork& net, const SOracleNode& n, int pos) {
        // Only the final source matters; a contribution left over from the first would show up as
        // a difference. A source finer than a day is read at the first period.
        return net.Expected(n.m_sources.back(), kinds::UnitStartOf(net, STypD, pos));
    };
    return k;
}

/// A period between occupied neighbours (previous source before it, next source after it).
inline SOracleKind SingleCardKind() {
    // Shows 1 where both neighbours are occupied. The period's own value is not read, so an
    // occupied period can show 1 too.
    SOracleKind k;
    k.m_strName = "singlecard";
    k.m_nMinSources = k.m_nMaxSources = 2;
    k.m_levels = {STypH};
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng& rng) -> CSInteger* {
        if (RandInt(rng, 0, 1)) return new CSSingleCardRequired(net.Get(n.m_sources[0]), net.Get(n.m_sources[1]), &net.Owner());
        auto* p = new CSSingleCardRequired(&net.Owner());
        p->SetSources(net.Get(n.m_sources[0]), net.Get(n.m_sources[1]));
        return p;
    };
    k.m_value = [](const COracleNetwork& net, const SOracleNode& n, int pos) {
        const int nH = shape::Dim(net, STypH);
        const int h = pos % nH;
        // The border of the day counts as an occupied neighbour. Testing it first also keeps the
        // read from reaching into the previous day or before position 0, and the next line does
        // the same at the other end.
        const bool bBefore = h == 0 || net.Expected(n.m_sources[0], pos - 1) > 0;
        const bool bAfter = h == nH - 1 || net.Expected(n.m_sources[1], pos + 1) > 0;
        return bBefore && bAfter ? 1 : 0;
    };
    return k;
}

/// The block node over start, end, usable and up to two extenders (param: which extenders).
inline SOracleKind BlokKind() {
    // Sources 0 to 2 are the block's first period, its last period and the usable periods. Sources
    // 3 and 4, if drawn, are the extenders.
    SOracleKind k;
    k.m_strName = "blok";
    k.m_nMinSources = 3;
    k.m_nMaxSources = 5;
    k.m_levels = {STypH};
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng& rng) -> CSInteger* {
        // params: start extender source index or -1, end extender source index or -1
        const int nExtra = static_cast<int>(n.m_sources.size()) - 3;
        // Both slots hold indexes of nodes in the network, not places in m_sources, and -1 means
        // that there is no extender.
        n.m_params = {-1, -1};
        if (nExtra == 2) n.m_params = {n.m_sources[3], n.m_sources[4]};
        // A single extra source is put at the start or at the end by chance, so each one-sided
        // case occurs.
        if (nExtra == 1) n.m_params[static_cast<std::size_t>(RandInt(rng, 0, 1))] = n.m_sources[3];
        auto* p = new CSIntegerBlok(&net.Owner());
        p->SetSources(nullptr, net.Get(n.m_sources[0]), net.Get(n.m_sources[1]), net.Get(n.m_sources[2]));
        if (nExtra > 0)
            p->SetExtenders(n.m_params[0] >= 0 ? net.Get(n.m_params[0]) : nullptr, n.m_params[1] >= 0 ? net.Get(n.m_params[1]) : nullptr);
        return p;
    };
    k.m_value = [](const COracleNetwork& net, const SOracleNode& n, int pos) {
        const int nH = shape::Dim(net, STypH);
        const int h = pos % nH;
        const int f = pos - h;
        // Both edges are read at the first period of the day, so an edge source finer than a day
        // counts with that one value.
        int c = net.Expected(n.m_sources[0], f);
        int b = net.Expected(n.m_sources[1], f);
        // The earliest extender period before the start pulls the start to the period right after
        // it. With start 3 and an extender on period 0 the block starts at 1. Period c - 1 is left
        // out because it would not move the start.
        if (n.m_params[0] >= 0 && c > 0)
            for (int j = 0; j < c - 1 && j < nH; ++j)
                if (net.Expected(n.m_params[0], f + j) >= 1) {
                    c = j + 1;
                    break;
                }
        // The mirror image for the end, scanned from the last period down so that the latest
        // extender wins. With four periods, end 1 and an extender on period 3, the block ends at
        // 2.
        if (n.m_params[1] >= 0)
            for (int j = nH - 1; j > b + 1 && j >= 0; --j)
                if (net.Expected(n.m_params[1], f + j) >= 1) {
                    b = j - 1;
                    break;
                }
        // The end is cut to the day. The start needs no such cut, because a start past the last
        // period simply matches no h.
        const int e = std::min(b, nH - 1);
        // Lying between the edges is not enough: an unusable period inside the block shows 0 and
        // splits it visibly.
        return c <= h && h <= e && net.Expected(n.m_sources[2], pos) >= 1 ? 1 : 0;
    };
    return k;
}

/// Every day-shape kind of this section.
inline std::vector<SOracleKind> AllShapeKinds() {
    // Position in this list matters for replaying a seed, as with the value kinds. The sequence
    // kind is entered once per variant, so runs are drawn three times as often as a kind listed
    // once.
    return {KrajnaKind(),      OkrajKind(),      MedziKind(),     DeltaKind(),       ExtendKind(),     SequenceKind(0),
            SequenceKind(1),   SequenceKind(2),  SequenceABKind(), ZlePoSebeKind(),  GapKind(),        SiteChangesKind(),
            SumDenOkrajKind(), SwitchDKind(),    SingleCardKind(), BlokKind()};
}

}  // namespace pux_oracle
