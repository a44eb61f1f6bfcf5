// Value operations of a node as a whole and its developer texts.

#include <algorithm>

#include <gtest/gtest.h>

#include "TestNodeKinds.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSInteger.h"
#include "engine/expressions/ExpressionListUtil.h"
#include "engine/expressions/SDumpLinks.h"
#include "model/CRok.h"
#include "records/CVolno.h"

using pux_test::CTestProbe;
using pux_test::CTestSum;
using Call = CTestProbe::SCall;

namespace {

struct ValuesFixture : ::testing::Test {
    // Two weeks of five days and four periods give 40 positions, so a test can tell a value that
    // repeats in both weeks from one that belongs to a single week.
    CSIEkvivalenciaPool pool{1, 2, 5, 4};
    CFastDObList owner;
    CSInteger* NewNode(int nLevel, CSIEkvivalencia* pPartition = nullptr) {
        auto* p = new CSInteger(nLevel, &owner);
        // Without a partition the node gets the year's single class whatever its level. Tests that
        // start this way rely on the called operation to split the node as far as it needs.
        p->SetEkvivalencia(pPartition ? pPartition : pool.GetLevelEkvivalencia(STypY));
        return p;
    }
    // Reading position by position makes nodes with different partitions comparable, since their
    // class numbers do not mean the same thing.
    std::vector<int> Values(const CSInteger* p) const {
        std::vector<int> v;
        for (int i = 0; i < pool.GetPositionCount(); ++i) v.push_back(p->GetValue(i));
        return v;
    }
};

}  // namespace

TEST_F(ValuesFixture, SetAllValuesAppliesOnlyTheDifferences) {
    CSInteger* pNode = NewNode(STypD, pool.GetMaskEkvivalencia(STypD, 0b1));
    pNode->SetClassValue(0, 5);
    pNode->SetClassValue(1, 2);
    CTestProbe probe;
    pNode->AddListener(SIListenerInt, &probe);
    probe.m_calls.clear();
    // Class 0 already holds 5 and must stay silent. Class 1 goes from 2 to 5, so the listener gets
    // one step of 3, not the new value.
    pNode->SetAllValues(5);
    EXPECT_EQ(probe.m_calls, (std::vector<Call>{{pNode, 1, 3}}));
}

TEST_F(ValuesFixture, AssignFromJoinsPartitionsAndCopiesEveryPosition) {
    CSInteger* pSource = NewNode(STypH, pool.GetLevelEkvivalencia(STypH));
    for (int c = 0; c < 4; ++c) pSource->SetClassValue(c, c + 1);
    CSInteger* pTarget = NewNode(STypH, pool.GetLevelEkvivalencia(STypD));
    pTarget->SetClassValue(2, 9);
    // The target is split by day and the source by period, so neither partition can hold the
    // other's values. The target moves to their combination, and its old 9 on day 2 is overwritten
    // like the rest.
    pTarget->AssignFrom(pSource);
    EXPECT_EQ(Values(pTarget), Values(pSource));
    EXPECT_EQ(pTarget->GetEkvivalencia(),
              pool.GetLevelEkvivalencia(STypD)->CombineWith(pool.GetLevelEkvivalencia(STypH)));
    EXPECT_TRUE(pTarget->HasSameValues(pSource));
    // Position 5 is day 1, period 1, where the copied value is 2. One differing position out of 40
    // is enough to make the nodes unequal.
    pTarget->SetValue(5, 0);
    EXPECT_FALSE(pTarget->HasSameValues(pSource));
}

TEST_F(ValuesFixture, AssignFromAnotherPoolReadsAtFirstPositionsWithoutRebinding) {
    // This pool has the same shape as the fixture's but is another object, so its partitions
    // cannot be combined with those of the target. Positions still mean the same in both, and the
    // values can be carried over through them.
    CSIEkvivalenciaPool other(1, 2, 5, 4);
    CSInteger source(STypD);
    source.SetEkvivalencia(other.GetLevelEkvivalencia(STypD));
    source.SetClassValue(3, 4);
    CSInteger* pTarget = NewNode(STypD, pool.GetLevelEkvivalencia(STypD));
    pTarget->AssignFrom(&source);
    EXPECT_EQ(pTarget->GetEkvivalencia(), pool.GetLevelEkvivalencia(STypD));
    EXPECT_EQ(pTarget->GetClassValue(3), 4);
    EXPECT_TRUE(pTarget->HasSameValues(&source));
}

TEST_F(ValuesFixture, SetOneWhereAndAddValuesOf) {
    CSInteger* pOther = NewNode(STypD, pool.GetLevelEkvivalencia(STypD));
    pOther->SetClassValue(1, 3);
    pOther->SetClassValue(2, -1);
    CSInteger* pNode = NewNode(STypD);
    pNode->SetAllValues(7);
    // Day 1 holds 3 and becomes 1; day 2 holds -1, which is not above 0, and keeps its 7. The node
    // starts with one class for the year, so it has to be split before a single day can differ.
    pNode->SetOneWhere(pOther);
    EXPECT_EQ(pNode->GetValue(pool.GetPosition(0, 1, 1, 0)), 1);
    EXPECT_EQ(pNode->GetValue(pool.GetPosition(0, 1, 2, 0)), 7);
    // Adding takes negative values as well: day 1 becomes 1 + 3 = 4, day 2 becomes 7 - 1 = 6, and
    // day 0 stays 7. The checks read week 0 where the earlier ones read week 1, as a day class
    // covers both weeks.
    pNode->AddValuesOf(pOther);
    EXPECT_EQ(pNode->GetValue(pool.GetPosition(0, 0, 1, 2)), 4);
    EXPECT_EQ(pNode->GetValue(pool.GetPosition(0, 0, 2, 2)), 6);
    EXPECT_EQ(pNode->GetValue(pool.GetPosition(0, 0, 0, 2)), 7);
}

TEST_F(ValuesFixture, SetMaskValuesOnDays) {
    CSIEkvivalenciaPool days(1, 1, 5, 1);
    CSInteger node(STypD);
    // Bits 1 and 3 of the mask select days 1 and 3. The node has no partition yet and receives one
    // from this call. With one period a day, position d is day d.
    node.SetMaskValues(&days, 0, 0b1010);
    std::vector<int> v;
    for (int d = 0; d < 5; ++d) v.push_back(node.GetValue(d));
    EXPECT_EQ(v, (std::vector<int>{0, 1, 0, 1, 0}));
    EXPECT_EQ(node.GetEkvivalencia(), days.GetLevelEkvivalencia(STypD));  // the day coordinate only

    CSInteger all(STypD);
    // A mask that holds all five days gives the same value everywhere, so the partition shrinks to
    // a single class holding 1.
    all.SetMaskValues(&days, 0, 0b11111);
    EXPECT_EQ(all.GetClassCount(), 1);
    EXPECT_EQ(all.GetClassValue(0), 1);
}

TEST_F(ValuesFixture, SetMaskValuesOnWeeksShrinksToTheWeek) {
    CSInteger* pNode = new CSInteger(STypW, &owner);
    // Only bit 1 is set, so the whole of week 1 reads 1 and week 0 reads 0. Day and period play no
    // part, which is why two classes are enough.
    pNode->SetMaskValues(&pool, 0, 0b10);
    EXPECT_EQ(pNode->GetEkvivalencia(), pool.GetLevelEkvivalencia(STypW));
    EXPECT_EQ(pNode->GetValue(pool.GetPosition(0, 1, 3, 2)), 1);
    EXPECT_EQ(pNode->GetValue(pool.GetPosition(0, 0, 3, 2)), 0);
}

TEST_F(ValuesFixture, AddOverDaysGivesEachClassTheDeltaOnce) {
    CSInteger* pNode = NewNode(STypH, pool.GetFullEkvivalencia());
    // The masks take every term, week 1 and days 1 and 2; then come the first period, the number
    // of periods and the delta. That makes 1 * 2 * 2 = 4 positions to raise by 3.
    pNode->AddOverDays(-1, 0b10, 0b00110, 1, 2, 3);
    int nChanged = 0;
    for (int p = 0; p < pool.GetPositionCount(); ++p) nChanged += pNode->GetValue(p) == 3;
    EXPECT_EQ(nChanged, 4);  // week 1, days 1 and 2, periods 1 and 2
    EXPECT_EQ(pNode->GetValue(pool.GetPosition(0, 1, 2, 2)), 3);

    // A coarse class met twice gets the delta once, also when a class of a smaller number
    // is first met later in the walk.
    CSInteger* pCoarse = NewNode(STypD, pool.GetMaskEkvivalencia(STypD, 0b00101));
    // The walk visits days 1 and 2 in both weeks. Adding the delta per position instead of per
    // class would give 2 here, not 1.
    pCoarse->AddOverDays(-1, -1, 0b00110, 0, 1, 1);
    EXPECT_EQ(pCoarse->GetValue(pool.GetPosition(0, 0, 1, 0)), 1);
    EXPECT_EQ(pCoarse->GetValue(pool.GetPosition(0, 0, 2, 0)), 1);
}

TEST_F(ValuesFixture, DayScans) {
    CSInteger* pNode = NewNode(STypH, pool.GetFullEkvivalencia());
    pNode->SetValue(pool.GetPosition(0, 1, 3, 0), 8);
    pNode->SetValue(pool.GetPosition(0, 1, 3, 2), -4);
    pNode->SetValue(pool.GetPosition(0, 0, 3, 1), 2);
    struct Case {
        int tm, wm, dm, first, count, max, min;
    };
    // The day read in most rows is day 3: week 1 has 8 in period 0 and -4 in period 2, week 0 has
    // 2 in period 1. Starting at period 1 in week 0, three periods give 2, 0, 0, so the maximum is
    // 2 and the minimum 0. A scan that selects nothing returns the two empty markers.
    const Case cases[] = {
        {0, -1, -1, 0, 4, kSIEmptyMax, kSIEmptyMin},  // empty term mask
        {-1, 0b10, 0b1000, 0, 4, 8, -4},
        {-1, 0b10, 0b1000, 0, 0, 8, 8},               // a count of 0 still reads the first period
        {-1, 0b01, 0b1000, 1, 3, 2, 0},
        {-1, -1, 0b0111, 0, 4, 0, 0},
        {-1, 0b10, 0b1000, 2, 9, 0, -4},              // periods beyond the day are not read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tm << " " << c.wm << " " << c.dm << " " << c.first << " " << c.count);
        EXPECT_EQ(pNode->GetMaxOverDays(c.tm, c.wm, c.dm, c.first, c.count), c.max);
        EXPECT_EQ(pNode->GetMinOverDays(c.tm, c.wm, c.dm, c.first, c.count), c.min);
    }
    // Here days are numbered through the weeks: 5 + 3 is day 3 of week 1. The pool has ten such
    // days, so 99 selects nothing and gives the empty marker.
    EXPECT_EQ(pNode->GetMaxInDay(5 + 3, 0, 4), 8);
    EXPECT_EQ(pNode->GetMaxInDay(5 + 3, 1, 1), 0);
    EXPECT_EQ(pNode->GetMaxInDay(99, 0, 4), kSIEmptyMax);
}

// The day scans walk the selected coordinates by their mask bits; a plain walk over every
// position with its coordinates must agree, on a week of 5 days and on a level of more than
// 32 days, where a mask bit stands for every coordinate of that number modulo 32.
TEST(DayScanAgreement, ScansAgreeWithAPlainWalkOverThePositions) {
    struct PoolCase {
        int nTerms, nWeeks, nDays, nPeriods;
    };
    const PoolCase pools[] = {{2, 2, 5, 4}, {1, 2, 40, 3}};
    struct MaskCase {
        int tm, wm, dm, first, count;
    };
    // A negative first period still uses up the count: from -2, four periods leave only 0 and 1.
    // Bit 6 selects no day of a 5-day week, but days 6 and 38 of the 40-day one. Bit 2 of the term
    // mask matches neither pool, so the empty result is compared too.
    const MaskCase masks[] = {
        {-1, -1, -1, 0, 1},      {0b10, 0b01, 0b00100, 1, 2}, {-1, 0b11, 0b10010, -2, 4}, {1, 1, 1 << 31, 0, 9},
        {-1, 0b10, 0b1000000, 2, 1}, {-1, -1, 0b0110, 3, 5},  {0b100, -1, -1, 0, 2},      {-1, -1, 0, 0, 2},
    };
    for (const PoolCase& pc : pools) {
        CSIEkvivalenciaPool scanPool(pc.nTerms, pc.nWeeks, pc.nDays, pc.nPeriods);
        CFastDObList nodes;
        auto* pNode = new CSInteger(STypH, &nodes);
        pNode->SetEkvivalencia(scanPool.GetFullEkvivalencia());
        // The values run from -11 to 11 and repeat only after 23 positions, so a scan that reads a
        // wrong position is likely to give a different maximum or minimum.
        for (int p = 0; p < scanPool.GetPositionCount(); ++p) pNode->SetValue(p, (p * 37) % 23 - 11);
        for (const MaskCase& m : masks) {
            SCOPED_TRACE(testing::Message() << pc.nDays << " days: " << m.tm << " " << m.wm << " " << m.dm << " "
                                            << m.first << " " << m.count);
            auto has = [](int nMask, int c) { return ((static_cast<unsigned>(nMask) >> (c % 32)) & 1u) != 0; };
            const int nFrom = std::max(m.first, 0);
            // The end is counted from the given first period, not from the clipped one, and a
            // count below 1 is taken as 1. Clipping first would turn -2 and 4 into periods 0 to 3.
            const int nTo = m.first + std::max(m.count, 1);
            // Starting from the empty markers makes the plain walk return the same as the scans
            // when no position matches.
            int nMax = kSIEmptyMax;
            int nMin = kSIEmptyMin;
            for (int p = 0; p < scanPool.GetPositionCount(); ++p) {
                const int h = scanPool.GetCoord(STypH, p);
                if (!has(m.tm, scanPool.GetCoord(STypT, p)) || !has(m.wm, scanPool.GetCoord(STypW, p)) ||
                    !has(m.dm, scanPool.GetCoord(STypD, p)) || h < nFrom || h >= nTo)
                    continue;
                nMax = std::max(nMax, pNode->GetValue(p));
                nMin = std::min(nMin, pNode->GetValue(p));
            }
            EXPECT_EQ(pNode->GetMaxOverDays(m.tm, m.wm, m.dm, m.first, m.count), nMax);
            EXPECT_EQ(pNode->GetMinOverDays(m.tm, m.wm, m.dm, m.first, m.count), nMin);
        }
    }
}

TEST_F(ValuesFixture, MinMaxAndMinPositive) {
    struct Case {
        std::vector<int> values;
        int max, min, minPositive;
    };
    // The smallest positive value skips zeros and negatives, and is 0 when none is above 0, as for
    // 0 and -1. In the last row the minimum and maximum stand at the tenth and eleventh places, so
    // stopping early would miss them.
    const Case cases[] = {
        {{0, -3, 4, 2}, 4, -3, 2},
        {{0, -1}, 0, -1, 0},
        {{7}, 7, 7, 7},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, -9, 10, 3}, 10, -9, 1},
    };
    for (const Case& c : cases) {
        CSIEkvivalenciaPool wide(1, 1, 1, static_cast<int>(c.values.size()));
        CSInteger node(STypH);
        std::vector<int> classes;
        // Each position gets a class of its own, so the listed values are the node's class values
        // one for one.
        for (std::size_t i = 0; i < c.values.size(); ++i) classes.push_back(static_cast<int>(i));
        node.SetEkvivalencia(wide.FromClasses(classes));
        for (std::size_t i = 0; i < c.values.size(); ++i) node.SetClassValue(static_cast<int>(i), c.values[i]);
        EXPECT_EQ(node.GetMaxValue(), c.max);
        EXPECT_EQ(node.GetMinValue(), c.min);
        EXPECT_EQ(node.GetMinPositiveValue(), c.minPositive);
    }
    // A node without a partition has no values to search, and the questions answer 0 instead of
    // failing.
    CSInteger unbound(STypY);
    EXPECT_EQ(unbound.GetMaxValue(), 0);
    EXPECT_EQ(unbound.GetMinPositiveValue(), 0);
}

TEST_F(ValuesFixture, TimeOffGrids) {
    CRok rok;
    ASSERT_TRUE(rok.SetObdobieCounts(1, 2, 5));
    ASSERT_TRUE(rok.SetPeriodCount(4));
    // The pool is taken after the counts are set on the year, because its dimensions have to match
    // the 1 term, 2 weeks, 5 days and 4 periods that the cells below refer to.
    CSIEkvivalenciaPool* pPool = GetEkvivalenciaPool(rok);
    CVolno volno(VolnoKindTeacher);
    volno.m_pRok = &rok;
    volno.AccessCellsAt(0, -1, 2, 3, nullptr, CVolno::OpSet(0));  // a cross on day 2, period 3, every week
    volno.AccessCellsAt(0, 1, 4, 1, nullptr, CVolno::OpSet(2));   // a question mark in week 1

    CSInteger grid(STypH);
    grid.BindPool(pPool);
    // The grid is copied as numbers: the cross reads 0, the question mark 2 and an untouched cell
    // 4. The question mark belongs to week 1 only, so week 0 still has 4 in the same cell.
    grid.SetFromVolno(&volno);
    EXPECT_EQ(grid.GetValue(pPool->GetPosition(0, 0, 2, 3)), 0);
    EXPECT_EQ(grid.GetValue(pPool->GetPosition(0, 1, 4, 1)), 2);
    EXPECT_EQ(grid.GetValue(pPool->GetPosition(0, 0, 4, 1)), 4);

    CAlgoritmusBase alg(pPool);
    CSInteger crosses(STypH);
    // The two last arguments are the lowest and highest cell value to mark with 1, so 0 to 0 picks
    // the crosses. This node was not bound first; it gets its algorithm, and with it the pool,
    // from the call.
    crosses.SetFromVolnoRange(&alg, &volno, 0, 0);
    EXPECT_EQ(crosses.m_pAlgoritmus, &alg);
    for (int p = 0; p < pPool->GetPositionCount(); ++p)
        EXPECT_EQ(crosses.GetValue(p), pPool->GetCoord(STypD, p) == 2 && pPool->GetCoord(STypH, p) == 3 ? 1 : 0) << p;
    EXPECT_FALSE(crosses.GetEkvivalencia()->IsIndependent(STypD));
    EXPECT_TRUE(crosses.GetEkvivalencia()->IsIndependent(STypW));  // shrunk: the same in both weeks

    // A range no cell holds: a node as made stays on the year's one class at 0, and a node
    // that already holds values keeps them (the grid only sets the positions in the range).
    CSInteger none(STypH);
    none.SetFromVolnoRange(&alg, &volno, 7, 9);
    EXPECT_EQ(none.GetEkvivalencia(), pPool->GetLevelEkvivalencia(STypY));
    EXPECT_EQ(none.GetMaxValue(), 0);
    CSInteger kept(STypH);
    // This node is bound by hand because it must hold its 1 before the range is applied; the later
    // call must then leave that value alone.
    kept.SetAlgoritmus(&alg);
    kept.SetAllValues(1);
    kept.SetFromVolnoRange(&alg, &volno, 7, 9);
    EXPECT_EQ(kept.GetMinValue(), 1);
    CSInteger twos(STypH);  // only the question mark's cells are 2
    twos.SetFromVolnoRange(&alg, &volno, 2, 2);
    for (int p = 0; p < pPool->GetPositionCount(); ++p)
        EXPECT_EQ(twos.GetValue(p), pPool->GetCoord(STypW, p) == 1 && pPool->GetCoord(STypD, p) == 4 &&
                                            pPool->GetCoord(STypH, p) == 1 ? 1 : 0) << p;
}

TEST_F(ValuesFixture, DayPatterns) {
    CRok rok;  // the zero period is off: period 0 is left out of the comparison
    CSIEkvivalenciaPool* pPool = GetEkvivalenciaPool(rok);
    CSInteger node(STypH);
    node.SetEkvivalencia(pPool->GetFullEkvivalencia());
    // The value differs from day to day, d + 1, but it is above 0 in period 2 of each day. The
    // pattern looks at where the values stand, not at how large they are, so the days count as
    // equal.
    for (int d = 0; d < pPool->GetDim(STypD); ++d) node.SetValue(pPool->GetPosition(0, 0, d, 2), d + 1);
    EXPECT_TRUE(node.HasSameDayPattern(0, &rok));
    node.SetValue(pPool->GetPosition(0, 0, 3, 0), 1);
    EXPECT_TRUE(node.HasSameDayPatternInWeek(0, 0, &rok));
    // The node is not changed between the two checks. The value in period 0 of day 3 starts to
    // count only because the year now includes that period, so the comparison has to read the
    // setting at each call.
    rok.EnableZeroPeriod(true);
    EXPECT_FALSE(node.HasSameDayPatternInWeek(0, 0, &rok));
}

TEST_F(ValuesFixture, ToStringOfAnUnboundNodeHasNoLevelLine) {
    CSInteger node(STypD);
    // Without a partition there is no table of values to print, but both neighbour headings
    // remain, each with an empty list.
    const std::string s = node.ToString();
    EXPECT_EQ(s.find("STYP: "), std::string::npos);
    EXPECT_NE(s.find("CSInteger\r\n\r\n"), std::string::npos);
    EXPECT_NE(s.find("Computed from:\r\n\r\nDerived:\r\n\r\n"), std::string::npos);
}

TEST_F(ValuesFixture, ToStringShowsValuesFlagsAndNamedNeighbours) {
    CSIEkvivalenciaPool small(1, 1, 2, 3);
    CFastDObList nodes;
    auto* pLeaf = new CSInteger(STypD, &nodes);
    pLeaf->m_sName = "leaf";
    pLeaf->SetEkvivalencia(small.GetLevelEkvivalencia(STypD));
    pLeaf->SetClassValue(1, 4);
    // The text should reach the named leaf behind this node and mention the node only in the
    // number of intermediate objects. Listeners without a name are counted in the same way.
    auto* pMiddle = new CTestSum(STypD, &nodes);  // unnamed: looked through
    pMiddle->AddSource(pLeaf);
    auto* pNode = new CTestSum(STypD, &nodes);
    pNode->m_sName = "total";
    pNode->AddSource(pMiddle);
    pNode->m_bNeverNegative = true;
    CTestProbe named, unnamed;
    named.m_strName = "check";
    pNode->AddListener(SIListenerInt, &named);
    pNode->AddListener(SIListenerBool, &unnamed);
    const std::string s = pNode->ToString();
    // rfind with start 0 finds the text only at the very beginning. The address after the name
    // differs from run to run, so just its 0x is compared.
    EXPECT_EQ(s.rfind("total\r\n0x", 0), 0u);
    // Two days of three periods give two rows of three entries: 0 on day 0 and 4 on day 1, brought
    // up from the leaf through both sums.
    EXPECT_NE(s.find("STYP: D\r\n\r\n0      (0) (0) \r\n4      (4) (4) \r\n\r\n\r\n\r\n"), std::string::npos);
    EXPECT_NE(s.find("never negative\r\n"), std::string::npos);
    EXPECT_EQ(s.find("optimized"), std::string::npos);
    EXPECT_NE(s.find("Computed from:\r\n  leaf\r\n  +1 intermediate object(s)\r\n\r\n"), std::string::npos);
    EXPECT_NE(s.find("Derived:\r\n  check\r\n  +1 intermediate object(s)\r\n\r\n"), std::string::npos);
}

TEST_F(ValuesFixture, DumpLinksOfANode) {
    CSInteger* pSource = NewNode(STypD);
    auto* pNode = new CTestSum(STypD, &owner);
    pNode->AddSource(pSource);
    SDumpLinks request;
    pNode->DumpLinks(request);
    EXPECT_EQ(request.m_strCaption.rfind("SI: 0x", 0), 0u);
    EXPECT_EQ(request.m_strDetails, pNode->ToString());
    // Nothing listens to this node, and its list of keys names only the partition and the sources.
    EXPECT_EQ(request.m_childKeys, (std::vector<std::string>{"ekvivalencia", "sources"}));
    SDumpLinks sources;
    sources.m_strKey = "sources";
    pNode->DumpLinks(sources);
    EXPECT_EQ(sources.m_strCaption, "Sources: 1");
    ASSERT_EQ(sources.m_childObjects.GetCount(), 1);
    EXPECT_EQ(sources.m_childObjects.GetAt(0), pSource);
    SDumpLinks listeners;
    listeners.m_strKey = "intlisteners";
    // The source was given no listener by hand: adding it to the sum made the sum listen to it,
    // which is the one listener counted here.
    pSource->DumpLinks(listeners);
    EXPECT_EQ(listeners.m_strCaption, "Int listeners: 1");
    EXPECT_EQ(pSource->GetDebugName().rfind("CSInteger 0x", 0), 0u);
}

TEST(ExpressionListUtil, HelpersOfTheNetwork) {
    // With no bits to check the answer is true even for a mask of 0. The last case takes all 32
    // bits, the full width of an int, where a plain shift by the count would be undefined.
    EXPECT_TRUE(AllLowBitsSet(0, 0));
    EXPECT_TRUE(AllLowBitsSet(0b0111, 3));
    EXPECT_FALSE(AllLowBitsSet(0b0101, 3));
    EXPECT_TRUE(AllLowBitsSet(-1, 32));

    CObject a, b, c;
    CFastObList la, lb, out;
    la.Add(&a);
    la.Add(&b);
    la.Add(&c);
    lb.Add(&b);
    // Objects of the first list that are missing from the second are appended in their old order.
    // The objects live on the stack and b stands in two lists, so these lists do not own them.
    AppendNotIn(out, la, lb);
    ASSERT_EQ(out.GetCount(), 2);
    EXPECT_EQ(out.GetAt(0), &a);
    EXPECT_EQ(out.GetAt(1), &c);

    struct Keyed : CObject {
        int key;
        explicit Keyed(int k) : key(k) {}
    };
    // The lists cover no element, one, a reversed pair and ten keys with 3 and 2 repeated.
    for (const std::vector<int>& keys : {std::vector<int>{}, {3}, {2, 1}, {5, 3, 9, 1, 3, 7, 0, 8, 2, 2}}) {
        // The unique_ptrs keep the objects alive while the list holds bare pointers. Sorting moves
        // only those pointers.
        std::vector<std::unique_ptr<Keyed>> items;
        CFastObList list;
        for (int k : keys) {
            items.push_back(std::make_unique<Keyed>(k));
            list.Add(items.back().get());
        }
        SortByKey(list, [](const CObject* p) { return static_cast<const Keyed*>(p)->key; });
        std::vector<int> sorted;
        // Only the keys are compared, so the order among objects with equal keys is left open by
        // this test.
        for (CObject* p : list) sorted.push_back(static_cast<Keyed*>(p)->key);
        std::vector<int> expected = keys;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sorted, expected);
    }
}
