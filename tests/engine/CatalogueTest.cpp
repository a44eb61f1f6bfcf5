// The area aggregate catalogue: names, which kinds have recipes, and the edge, span,
// sequence, between, gap and building kinds against a from-scratch recomputation.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AreaTestWorld.h"
#include "NetworkOracle.h"
#include "engine/expressions/CSIntegerBuilding.h"

using pux_test::AreaWorld;

// Two directions are checked: a sample of kinds against literal names, then each kind number
// through its name and back. The kinds shown as PV50, PV51 and PV99 have no keyword, only a name
// built from their number.
TEST(CatalogueNames, KeywordsAndNumbers) {
    struct Case {
        int nKind;
        const char* pName;
    };
    const Case cases[] = {{PAK_DEN_PRVAHODINA, "DEN_PRVAHODINA"},
                          {PAK_DEN_POSLEDNAFIRSTPOS, "DEN_POSLEDNAFIRSTPOS"},
                          {PAK_DEN_RANGE, "DEN_RANGE"},
                          {PAK_ROK_TYZDNOVYRANGE, "ROK_TYZDNOVYRANGE"},
                          {PAK_POS_GAP, "POS_GAP"},
                          {PAK_DEN_TERM_DNOVADIERA, "DEN_TERM_DNOVADIERA"},
                          {PAK_POHLAVIE_A, "PV50"},
                          {PAK_POHLAVIE_B, "PV51"},
                          {PAK_DEN_BUILDINGCHANGES, "DEN_BUILDINGCHANGES"},
                          {PAK_BUILDINGCHANGES_NEEDEDTIME_CHECK1, "BUILDINGCHANGES_NEEDEDTIME_CHECK1"},
                          {PAK_DEN_PRVAIBAPOZICIA, "DEN_PRVAIBAPOZICIA"},
                          {PAK_DEN_POSLEDNAIBAPOZICIA, "DEN_POSLEDNAIBAPOZICIA"},
                          {PAK_POS_NA_KRIZIKOCH, "PV99"}};
    for (const Case& c : cases) EXPECT_EQ(CPlocha::GetAggregateName(c.nKind), c.pName);
    // Every keyword finds its kind again; the numbered names find nothing.
    for (int k = 0; k < PAK_KIND_COUNT; ++k) {
        const std::string name = CPlocha::GetAggregateName(k);
        // Searching from index 0 with rfind can match only at the start, so this is a prefix test.
        // The round trip also shows that no two keywords are equal, since a shared name would lead
        // back to one kind for both.
        EXPECT_EQ(CPlocha::FindAggregateKind(name), name.rfind("PV", 0) == 0 ? -1 : k) << name;
    }
}

namespace {

// Two terms of two weeks of three days of four periods, 48 positions in all. The pool must stay
// declared before w, because members are initialised in declaration order and w is built from it.
struct CatalogueFixture : ::testing::Test {
    CSIEkvivalenciaPool pool{2, 2, 3, 4};
    AreaWorld w{pool, 3};
    CPlocha* Own() { return w.owner->GetOwnPlocha(); }
};

}  // namespace

TEST_F(CatalogueFixture, EveryKindHasARecipeButThoseOnlyAHelperSupplies) {
    w.alg.m_lstBudovy.Add(w.L(0));  // any object stands for a building
    // The loop runs one step past each end of the valid range, so -1 and PAK_KIND_COUNT must both
    // answer null.
    for (int k = -1; k <= PAK_KIND_COUNT; ++k) {
        // These numbers are written out by hand and have to follow the enum if kinds are added or
        // moved. The comparison below works both ways: it fails for a missing recipe and also for
        // a node where none is expected.
        const bool bHelperOnly = (k >= 49 && k <= 53) || k == 97 || k == 98;
        const bool bOutside = k < 0 || k >= PAK_KIND_COUNT;
        EXPECT_EQ(Own()->GetAggregate(k) == nullptr, bHelperOnly || bOutside) << CPlocha::GetAggregateName(k);
    }
    // Kind 83 is the generator's node itself; the edges of the usable periods follow it.
    EXPECT_EQ(Own()->GetAggregate(PAK_IBAPOZICIE), w.alg.m_pPozicie);
    // With period 0 of that day made unusable, periods 1 to 3 remain, so the first edge moves to 1
    // and the last stays at 3.
    w.alg.m_pPozicie->SetValue(pool.GetPosition(1, 1, 2, 0), 0);
    EXPECT_EQ(Own()->GetAggregate(PAK_DEN_PRVAIBAPOZICIA)->GetValue(pool.GetPosition(1, 1, 2, 0)), 1);
    EXPECT_EQ(Own()->GetAggregate(PAK_DEN_POSLEDNAIBAPOZICIA)->GetValue(pool.GetPosition(1, 1, 2, 0)), 3);
}

namespace {

/// The from-scratch value of a kind of an area over lessons, at a position: the area's
/// positions come from the lessons' leaves (kinds 0-3) filtered by the mask.
int ScratchKind(int nKind, AreaWorld& w, const std::vector<int>& lessons, const CSInteger* pMask, int p) {
    const CSIEkvivalenciaPool& pool = w.pool;
    const int H = pool.GetDim(STypH), D = pool.GetDim(STypD), W = pool.GetDim(STypW);
    auto inMask = [&](int q) { return !pMask || pMask->GetValue(q) >= 1; };
    // Sums one leaf kind over the given lessons. The mask only lets a position through or blanks
    // it to 0; its value is not multiplied in.
    auto leaf = [&](int nLeafKind, int q) {
        int v = 0;
        for (int i : lessons) v += w.H(i)->Leaf(nLeafKind)->GetValue(q);
        return inMask(q) ? v : 0;
    };
    auto pos = [&](int q) { return leaf(PAK_POS, q); };
    // For a masked area the mask replaces the general usable periods; the two are not combined.
    auto usable = [&](int q) { return pMask ? pMask->GetValue(q) : w.alg.m_pPozicie->GetValue(q); };
    // Positions run through periods first, then days, weeks and terms, so dividing and multiplying
    // back finds the start of a unit. With H=4, D=3, W=2, position 30 has its day start at 28 and
    // its week and term starts at 24.
    auto dayStart = [&](int q) { return q / H * H; };
    auto weekStart = [&](int q) { return q / (D * H) * (D * H); };
    auto termStart = [&](int q) { return q / (W * D * H) * (W * D * H); };
    // First (last) period of the day where f >= 1; H (-1) when none.
    auto edge = [&](bool bLast, int q, const std::function<int(int)>& f) {
        const int s = dayStart(q);
        // The values for an empty day are chosen so that first is greater than last, which makes
        // both span and between come out as 0 without a special case.
        int e = bLast ? -1 : H;
        for (int h = 0; h < H; ++h)
            if (f(s + h) >= 1) {
                if (bLast) e = h;
                else if (e == H) e = h;
            }
        return e;
    };
    auto daySum = [&](int q) {
        int v = 0;
        for (int h = 0; h < H; ++h) v += pos(dayStart(q) + h);
        return v;
    };
    auto weekSum = [&](int q) {
        int v = 0;
        for (int r = 0; r < D * H; ++r) v += pos(weekStart(q) + r);
        return v;
    };
    // Index of the first (last) sub-unit of n units of size nSize from s whose f >= 1.
    auto border = [&](bool bLast, int s, int n, int nSize, const std::function<int(int)>& f) {
        // f is asked at the first position of each sub-unit. For days and weeks that is enough,
        // because daySum and weekSum round to the start of their unit themselves.
        int e = bLast ? -1 : n;
        for (int k = 0; k < n; ++k)
            if (f(s + k * nSize) >= 1) {
                if (bLast) e = k;
                else if (e == n) e = k;
            }
        return e;
    };
    // First 1 and last 3 give 3. An empty day of four periods has first 4 and last -1, which gives
    // -4 and is raised to 0.
    auto span = [](int nLast, int nFirst) { return std::max(0, nLast - nFirst + 1); };
    auto daySpan = [&](int q) { return span(edge(true, q, pos), edge(false, q, pos)); };
    auto weekDayBorder = [&](bool bLast, int q) { return border(bLast, weekStart(q), D, H, daySum); };
    // Days are numbered through the whole term here, not within their week: with D=3, day 1 of
    // week 1 is number 4.
    auto termDayBorder = [&](bool bLast, int q) { return border(bLast, termStart(q), W * D, H, daySum); };
    auto between = [](int k, int nFirst, int nLast, int n) { return k >= std::max(nFirst, 0) && k <= std::min(nLast, n - 1) ? 1 : 0; };
    // A run of units where f >= 1 inside a parent of n units of size nSize: its length at its first unit.
    auto run = [&](int q, int nUnit, int n, const std::function<int(int)>& f) {
        // Rounding to the unit's start makes all positions of one unit read the same value.
        const int u = q / nUnit * nUnit;
        const int nParent = nUnit * n;
        const int s = u / nParent * nParent;
        if (f(u) < 1) return 0;
        // Only the first unit of a run carries its length. The test u > s keeps a run from joining
        // the previous parent's last unit, and keeps position 0 from looking at -1. Periods 0, 1
        // and 3 occupied out of four give 2, 0, 0, 1.
        if (u > s && f(u - nUnit) >= 1) return 0;
        int len = 0;
        for (int r = u; r < s + nParent && f(r) >= 1; r += nUnit) ++len;
        return len;
    };
    const int h = pool.GetCoord(STypH, p);
    const int d = pool.GetCoord(STypD, p);
    switch (nKind) {
    case PAK_DEN_PRVAHODINA: return edge(false, p, pos);
    case PAK_DEN_POSLEDNAHODINA: return edge(true, p, pos);
    case PAK_DEN_PRVALASTPOS: return edge(false, p, [&](int q) { return leaf(PAK_LASTPOS, q); });
    case PAK_DEN_POSLEDNAFIRSTPOS: return edge(true, p, [&](int q) { return leaf(PAK_FIRSTPOS, q); });
    case PAK_TYZDEN_PRVAHODINA: return border(false, weekStart(p), D * H, 1, pos);
    case PAK_TYZDEN_POSLEDNAHODINA: return border(true, weekStart(p), D * H, 1, pos);
    case PAK_TYZDEN_PRVYDEN: return weekDayBorder(false, p);
    case PAK_TYZDEN_POSLEDNYDEN: return weekDayBorder(true, p);
    case PAK_TERM_PRVYDEN: return termDayBorder(false, p);
    case PAK_TERM_POSLEDNYDEN: return termDayBorder(true, p);
    // Weeks are counted from position 0 through all terms, so the result is the same for every p.
    case PAK_ROK_PRVYTYZDEN: return border(false, 0, pool.GetDim(STypT) * W, D * H, weekSum);
    case PAK_ROK_POSLEDNYTYZDEN: return border(true, 0, pool.GetDim(STypT) * W, D * H, weekSum);
    case PAK_DEN_RANGE: return daySpan(p);
    case PAK_TYZDEN_DNOVYRANGE: return span(weekDayBorder(true, p), weekDayBorder(false, p));
    case PAK_TERM_DNOVYRANGE: return span(termDayBorder(true, p), termDayBorder(false, p));
    // Adds up the separate day spans, so empty days between count nothing: days spanning 3, 0 and
    // 2 periods give 5.
    case PAK_TYZDEN_RANGE: {
        int v = 0;
        for (int k = 0; k < D; ++k) v += daySpan(weekStart(p) + k * H);
        return v;
    }
    case PAK_ROK_TYZDNOVYRANGE:
        return span(ScratchKind(PAK_ROK_POSLEDNYTYZDEN, w, lessons, pMask, p),
                    ScratchKind(PAK_ROK_PRVYTYZDEN, w, lessons, pMask, p));
    case PAK_DEN_SEKVENCIA: return run(p, H, D, daySum);
    case PAK_POS_SEKVENCIA: return run(p, 1, H, pos);
    case PAK_POS_RANGE: return between(h, edge(false, p, pos), edge(true, p, pos), H);
    // A gap is a free position between the day's first and last occupied one. Periods 0 and 3
    // occupied give a range of 1, 1, 1, 1 and gaps of 0, 1, 1, 0.
    case PAK_POS_GAP: return pos(p) >= 1 ? 0 : ScratchKind(PAK_POS_RANGE, w, lessons, pMask, p);
    case PAK_DEN_DNOVYRANGE: return between(d, weekDayBorder(false, p), weekDayBorder(true, p), D);
    case PAK_DEN_DNOVADIERA: return daySum(p) >= 1 ? 0 : ScratchKind(PAK_DEN_DNOVYRANGE, w, lessons, pMask, p);
    case PAK_DEN_TERM_DNOVYRANGE:
        // The day index must be numbered through the term in the same way as termDayBorder does
        // it: with D=3, day 2 of week 1 is 5.
        return between(pool.GetCoord(STypW, p) * D + d, termDayBorder(false, p), termDayBorder(true, p), W * D);
    case PAK_DEN_TERM_DNOVADIERA:
        return daySum(p) >= 1 ? 0 : ScratchKind(PAK_DEN_TERM_DNOVYRANGE, w, lessons, pMask, p);
    case PAK_DEN_PRVAIBAPOZICIA: return edge(false, p, usable);
    case PAK_DEN_POSLEDNAIBAPOZICIA: return edge(true, p, usable);
    // A kind without a case here shows up as a mismatch in the comparison instead of passing by
    // chance with 0.
    default: return -999;
    }
}

}  // namespace

TEST(CatalogueRecipes, EdgesSpansRunsAndGapsEqualRecomputation) {
    std::vector<int> kinds;
    // Takes in every number between the two kinds, so a kind inserted into this stretch of the
    // enum also needs a case in ScratchKind.
    for (int k = PAK_DEN_PRVAHODINA; k <= PAK_DEN_TERM_DNOVADIERA; ++k) kinds.push_back(k);
    kinds.push_back(PAK_DEN_PRVAIBAPOZICIA);
    kinds.push_back(PAK_DEN_POSLEDNAIBAPOZICIA);
    for (std::uint64_t nSeed = 1; nSeed <= 30; ++nSeed) {
        pux_oracle::Rng rng(nSeed);
        using pux_oracle::RandInt;
        // Dimensions may come out as 1, which covers units where the first and last sub-unit are
        // the same.
        CSIEkvivalenciaPool pool(RandInt(rng, 1, 2), RandInt(rng, 1, 3), RandInt(rng, 1, 4), RandInt(rng, 1, 4));
        AreaWorld w(pool, RandInt(rng, 1, 3));
        const int nLessons = static_cast<int>(w.lessons.size());
        std::vector<int> all;
        for (int i = 0; i < nLessons; ++i) all.push_back(i);
        CSInteger* pMask = w.Mask({{RandInt(rng, 0, pool.GetDim(STypD) - 1), RandInt(rng, 0, pool.GetDim(STypH) - 1)}});
        CPlocha* pOwn = w.owner->GetOwnPlocha();
        CPlocha* pMasked = w.owner->FindPlochaWithMask(w.owner->m_Hodiny, pMask);
        const CSInteger* pMaskNode = pMasked->m_pMask;  // null when the mask came out full
        // One draw in four changes leaf kind 2 or 3 instead of PAK_POS, so the edges taken from
        // other leaves move too. The value is 0 or 1, so a step may also clear a position or
        // change nothing.
        auto randomPlacement = [&] {
            const int nKind = RandInt(rng, 0, 3) == 0 ? RandInt(rng, 2, 3) : PAK_POS;
            w.Set(RandInt(rng, 0, nLessons - 1), nKind, RandInt(rng, 0, pool.GetPositionCount() - 1), RandInt(rng, 0, 1));
        };
        // These placements come before any aggregate is requested, so compare(-1) meets nodes
        // built over occupied positions, while the later steps check that values follow changes.
        for (int s = 0; s < 4; ++s) randomPlacement();
        // A failed ASSERT returns only from this lambda, which must therefore return void; the
        // remaining steps and seeds still run.
        auto compare = [&](int nStep) {
            for (CPlocha* pArea : {pOwn, pMasked})
                for (int k : kinds) {
                    CSInteger* pNode = pArea->GetAggregate(k);
                    ASSERT_NE(pNode, nullptr) << k;
                    const CSInteger* pAreaMask = pArea == pOwn ? nullptr : pMaskNode;
                    for (int p = 0; p < pool.GetPositionCount(); ++p)
                        ASSERT_EQ(pNode->GetValue(p), ScratchKind(k, w, all, pAreaMask, p))
                            << "seed " << nSeed << " step " << nStep << (pArea == pOwn ? "" : " masked") << " kind "
                            << CPlocha::GetAggregateName(k) << " position " << p;
                }
        };
        compare(-1);
        for (int s = 0; s < 20; ++s) {
            randomPlacement();
            compare(s);
        }
    }
}

TEST_F(CatalogueFixture, MaskedAreaTakesItsEdgesFromTheMaskedPositions) {
    // The pairs are day and period taken out of the mask, so day 0 keeps periods 1 and 2.
    CSInteger* pMask = w.Mask({{0, 0}, {0, 3}});
    CPlocha* pMasked = w.owner->FindPlochaWithMask(w.owner->m_Hodiny, pMask);
    ASSERT_NE(pMasked->m_pMask, nullptr);
    const int pFirst = pool.GetPosition(0, 0, 0, 0);
    w.Set(0, PAK_POS, pFirst, 1);                           // outside the mask
    w.Set(1, PAK_POS, pool.GetPosition(0, 0, 0, 2), 1);  // inside
    // The own area sees both lessons and starts at period 0. The masked one sees only the lesson
    // at period 2, which is both its first and last, hence a range of 1.
    EXPECT_EQ(Own()->GetAggregate(PAK_DEN_PRVAHODINA)->GetValue(pFirst), 0);
    EXPECT_EQ(pMasked->GetAggregate(PAK_DEN_PRVAHODINA)->GetValue(pFirst), 2);
    EXPECT_EQ(pMasked->GetAggregate(PAK_DEN_RANGE)->GetValue(pFirst), 1);
    // The usable periods of a masked area are its mask's.
    EXPECT_EQ(pMasked->GetAggregate(PAK_IBAPOZICIE), pMasked->m_pMask);
    EXPECT_EQ(pMasked->GetAggregate(PAK_DEN_PRVAIBAPOZICIA)->GetValue(pFirst), 1);
    EXPECT_EQ(pMasked->GetAggregate(PAK_DEN_POSLEDNAIBAPOZICIA)->GetValue(pFirst), 2);
    // Recipe-B kinds are the parent's, unmasked.
    EXPECT_EQ(pMasked->GetAggregate(PAK_TYZDEN_MAXNEUMIESTNENYCH), Own()->GetAggregate(PAK_TYZDEN_MAXNEUMIESTNENYCH));
}

TEST_F(CatalogueFixture, BuildingChangesAndTheTimeToChange) {
    CObject* pNorth = w.L(0);  // stand-ins for two building helpers
    CObject* pSouth = w.L(1);
    w.alg.m_lstBudovy.Add(pNorth);
    w.alg.m_lstBudovy.Add(pSouth);
    w.alg.m_nBuildingChangePeriods = 1;
    // Requested after the buildings are added and before any position is set, so the counts below
    // also show that the node follows later changes.
    CSInteger* pChanges = Own()->GetAggregate(PAK_DEN_BUILDINGCHANGES);
    ASSERT_NE(pChanges, nullptr);
    EXPECT_EQ(pChanges->GetSTyp(), STypD);
    ASSERT_EQ(w.alg.m_buildingNodes.size(), 2u);
    ASSERT_EQ(Own()->m_BuildingNodes.GetCount(), 2);
    CSInteger* pNorthNode = w.alg.m_buildingNodes[0].second;
    CSInteger* pSouthNode = w.alg.m_buildingNodes[1].second;
    // North at period 0, south at period 1 of Monday: one change that day, one in the week.
    pNorthNode->SetValue(pool.GetPosition(0, 0, 0, 0), 1);
    pSouthNode->SetValue(pool.GetPosition(0, 0, 0, 1), 1);
    EXPECT_EQ(pChanges->GetValue(pool.GetPosition(0, 0, 0, 0)), 1);
    EXPECT_EQ(pChanges->GetValue(pool.GetPosition(0, 0, 1, 0)), 0);
    // Read at day 2, away from the change on day 0: the weekly count is the same at all positions
    // of the week.
    EXPECT_EQ(Own()->GetAggregate(PAK_TYZDEN_BUILDINGCHANGES)->GetValue(pool.GetPosition(0, 0, 2, 3)), 1);
    // North stretched by the change time still covers period 1, where south begins.
    CSInteger* pNeeded = Own()->GetAggregate(PAK_BUILDINGCHANGES_NEEDEDTIME_CHECK1);
    // With a change time of 1, north covers periods 0 and 1 and south covers 1 and 2. They overlap
    // at period 1, giving 2, and south alone leaves 1 at period 2.
    EXPECT_EQ(pNeeded->GetValue(pool.GetPosition(0, 0, 0, 1)), 2);
    EXPECT_EQ(pNeeded->GetValue(pool.GetPosition(0, 0, 0, 2)), 1);
}
