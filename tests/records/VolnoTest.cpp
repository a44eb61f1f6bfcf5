#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/JSONNode.h"
#include "lessons/CKarta.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "model/CRokObject.h"
#include "model/PositionMask.h"
#include "platform/CArchive.h"
#include "platform/CRecordingDC.h"
#include "platform/Colour.h"
#include "records/CSuplVolno.h"
#include "records/CVolno.h"
#include "records/ISuplArchiveInfo.h"
#include "support/ArchiveTestUtil.h"
#include "support/TestDocument.h"

namespace {

/// A year with T terms, W weeks, D days and P periods, and a record owning a grid.
struct VolnoFixture {
    CTestDocument doc;
    CRok rok{&doc};
    CRokObject owner;
    CVolno grid{VolnoKindTeacher};

    VolnoFixture(int nTerms, int nWeeks, int nDays, int nPeriods, bool bZeroPeriod = false) {
        EXPECT_TRUE(rok.SetObdobieCounts(nTerms, nWeeks, nDays));
        rok.EnableZeroPeriod(bZeroPeriod);
        EXPECT_TRUE(rok.SetPeriodCount(nPeriods));
        owner.AttachOwner(&rok);
        grid.SetOwner(&owner);
    }
    int Cell(int t, int w, int d, int p) { return grid.AccessCellsAt(t, w, d, p, nullptr, CVolno::OpMin); }
    void Set(int t, int w, int d, int p, int v) { grid.AccessCellsAt(t, w, d, p, nullptr, CVolno::OpSet(v)); }
};

std::vector<std::int32_t> ReadInts(CArchive& ar, std::size_t n) {
    std::vector<std::int32_t> v(n);
    for (auto& x : v) ar >> x;
    return v;
}

}  // namespace

// --- archive ---------------------------------------------------------------------------------

TEST(Volno, StoreWholeFourGridAsOneByteThenAllCellsOnceOneChanges) {
    VolnoFixture f(2, 2, 5, 9);  // zero period off: valid periods 1..8
    EXPECT_EQ(f.grid.m_pRok, &f.rok);
    {
        CArchive out;
        f.grid.Serialize(out);
        CArchive in(out.GetBuffer());
        std::int32_t nKind = -1;
        std::uint8_t nHasData = 9;
        in >> nKind >> nHasData;
        EXPECT_EQ(nKind, VolnoKindTeacher);
        EXPECT_EQ(nHasData, 0);
        EXPECT_EQ(in.GetRemaining(), 0u);
    }

    f.Set(1, 0, 3, 5, 0);
    CArchive out;
    f.grid.Serialize(out);
    CArchive in(out.GetBuffer());
    std::int32_t nKind = -1;
    std::uint8_t nHasData = 0;
    in >> nKind >> nHasData;
    EXPECT_EQ(nHasData, 1);
    const auto cells = ReadInts(in, 2 * 2 * 10 * 32);
    EXPECT_EQ(in.GetRemaining(), 0u);
    for (int t = 0; t < 2; ++t)
        for (int w = 0; w < 2; ++w)
            for (int d = 0; d < 10; ++d)
                for (int p = 0; p < 32; ++p) {
                    const int v = cells[static_cast<std::size_t>(((t * 2 + w) * 10 + d) * 32 + p)];
                    const int expected = (p < 1 || p >= 9) ? 6 : (t == 1 && w == 0 && d == 3 && p == 5) ? 0 : 4;
                    ASSERT_EQ(v, expected) << t << "/" << w << "/" << d << "/" << p;
                }

    VolnoFixture g(2, 2, 5, 9);
    CArchive in2(out.GetBuffer());
    g.grid.Serialize(in2);
    EXPECT_TRUE(g.grid.Equals(f.grid));
    EXPECT_EQ(g.Cell(1, 0, 3, 5), 0);
}

TEST(Volno, LoadVersionGates) {
    // Every stored cell gets a value of its own position, so a wrong layout shows.
    auto pattern = [](int t, int w, int d, int p) { return (t * 7 + w * 5 + d * 3 + p) % 3 == 0 ? 0 : 2; };
    struct Case {
        int nVersion;
        bool bWeekCount;   // an int week count follows the kind
        int nHasData;      // -1: no has-data byte
        int nTerms, nDays, nPeriods;
    };
    const Case cases[] = {
        {20, false, -1, 1, 7, 19},   // below 21: no week count, 7 days, 19 periods
        {22, true, -1, 1, 7, 19},    // week count from 21, still 7 days
        {90, true, -1, 1, 10, 19},   // 10 days from 23, 19 periods below 100
        {150, true, -1, 1, 10, 32},  // term 0 only, 10 x 32 per week
        {224, true, -1, 1, 10, 32},
        {225, false, -1, 2, 10, 32},  // all terms, no week count
        {258, false, -1, 2, 10, 32},
        {259, false, 1, 2, 10, 32},  // has-data byte from 259
        {802, false, 1, 2, 10, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nVersion);
        VolnoFixture f(2, 2, 5, 20, true);  // valid periods 0..19
        f.doc.m_nVersion = c.nVersion;
        CArchive out;
        out << std::int32_t{VolnoKindRoom};
        if (c.bWeekCount) out << std::int32_t{2};
        if (c.nHasData >= 0) out << static_cast<std::uint8_t>(c.nHasData);
        for (int t = 0; t < c.nTerms; ++t)
            for (int w = 0; w < 2; ++w)
                for (int d = 0; d < c.nDays; ++d)
                    for (int p = 0; p < c.nPeriods; ++p) out << std::int32_t{pattern(t, w, d, p)};
        CArchive in(out.GetBuffer());
        f.grid.Serialize(in);
        EXPECT_EQ(in.GetRemaining(), 0u);
        EXPECT_EQ(f.grid.m_nKind, VolnoKindRoom);
        for (int t = 0; t < 2; ++t)
            for (int w = 0; w < 2; ++w)
                for (int d = 0; d < 5; ++d)
                    for (int p = 0; p < 20; ++p) {
                        // Old files hold term 0 only: later terms copy the first block, (0, 0).
                        const int expected =
                            p >= c.nPeriods ? 4 : (t < c.nTerms ? pattern(t, w, d, p) : pattern(0, 0, d, p));
                        ASSERT_EQ(f.Cell(t, w, d, p), expected) << t << "/" << w << "/" << d << "/" << p;
                    }
    }
}

TEST(Volno, LoadWithoutDataAndBadInput) {
    {
        // From 259 a zero has-data byte ends the grid: every cell 4, even for a grid that starts at 0.
        VolnoFixture f(1, 1, 5, 9);
        CVolno pos(VolnoKindClassTeacherPos);
        pos.SetOwner(&f.owner);
        EXPECT_EQ(f.Cell(0, 0, 0, 1), 4);
        CArchive out;
        out << std::int32_t{VolnoKindClassTeacherPos} << std::uint8_t{0};
        CArchive in(out.GetBuffer());
        pos.Serialize(in);
        EXPECT_EQ(pos.AccessCells(-1, -1, -1, -1, nullptr, CVolno::OpMin), 4);
        CArchive out2;
        pos.Serialize(out2);
        EXPECT_EQ(out2.GetBuffer().size(), 5u);
    }
    {
        // Values outside 0..4 and periods outside the valid range are ignored.
        VolnoFixture f(1, 1, 5, 9);
        CArchive out;
        out << std::int32_t{0} << std::uint8_t{1};
        for (int i = 0; i < 320; ++i) out << std::int32_t{i == 2 ? 9 : i == 3 ? -1 : i == 4 ? 3 : 0};
        CArchive in(out.GetBuffer());
        f.grid.Serialize(in);
        EXPECT_EQ(f.Cell(0, 0, 0, 2), 4);
        EXPECT_EQ(f.Cell(0, 0, 0, 3), 4);
        EXPECT_EQ(f.Cell(0, 0, 0, 4), 3);
        EXPECT_EQ(f.Cell(0, 0, 0, 5), 0);
        EXPECT_EQ(f.grid.GetBlock(0, 0)->Cell(0, 0), 4);  // the switched-off zero period
    }
    for (std::int32_t nWeeks : {-1, 33, 1000000}) {
        VolnoFixture f(1, 1, 5, 9);
        f.doc.m_nVersion = 150;
        CArchive out;
        out << std::int32_t{0} << nWeeks;
        CArchive in(out.GetBuffer());
        EXPECT_THROW(f.grid.Serialize(in), CArchiveException) << nWeeks;
    }
    {
        VolnoFixture f(1, 1, 5, 9);
        CArchive out;
        out << std::int32_t{0} << std::uint8_t{1} << std::int32_t{4};
        CArchive in(out.GetBuffer());
        EXPECT_THROW(f.grid.Serialize(in), CArchiveException);
    }
}

TEST(Volno, SerializeDropsBlocksOfLostTermsAndWeeks) {
    VolnoFixture f(2, 2, 5, 9);
    f.grid.AccessCells(-1, -1, 1, 1, nullptr, CVolno::OpSet(2));  // touches every term and week
    EXPECT_EQ(f.grid.GetBlockCount(), 4);
    ASSERT_TRUE(f.rok.SetObdobieCounts(2, 1, 5));
    CArchive out;
    f.grid.Serialize(out);
    EXPECT_EQ(f.grid.GetBlockCount(), 2);
    for (int i = 0; i < f.grid.GetBlockCount(); ++i) EXPECT_EQ(f.grid.GetBlockAt(i)->m_nWeek, 0);
}

// --- cells -----------------------------------------------------------------------------------

TEST(Volno, GetBlockCopiesTheFirstBlock) {
    VolnoFixture f(3, 2, 5, 9);
    f.Set(0, 0, 2, 4, 2);
    ASSERT_EQ(f.grid.GetBlockCount(), 1);
    EXPECT_EQ(f.Cell(2, 1, 2, 4), 2);
    ASSERT_EQ(f.grid.GetBlockCount(), 2);
    const CVolnoTT* pBlock = f.grid.GetBlockAt(1);
    EXPECT_EQ(pBlock->m_nTerm, 2);
    EXPECT_EQ(pBlock->m_nWeek, 1);
    EXPECT_EQ(pBlock->m_pVolno, &f.grid);
    // The copy is a block of its own from now on.
    f.Set(2, 1, 2, 4, 0);
    EXPECT_EQ(f.Cell(0, 0, 2, 4), 2);
    EXPECT_EQ(f.grid.GetBlock(2, 1), pBlock);

    CVolno pos(VolnoKindClassTeacherPos);
    EXPECT_EQ(pos.GetBlock(0, 0)->Cell(0, 0), 0);
    EXPECT_EQ(CVolno(VolnoKindClass).GetBlock(0, 0)->Cell(9, 31), 4);
}

TEST(Volno, AccessCellsMasksAndOps) {
    VolnoFixture f(1, 1, 5, 9);  // days 0..4, periods 1..8
    f.Set(0, 0, 1, 3, 2);
    f.Set(0, 0, 7, 3, 0);  // a single day beyond the count is still addressed
    const int kAll = -1;
    struct Case {
        int nDayMask, nPeriod;
        unsigned nOp;
        int nExpected;
    };
    const Case cases[] = {
        {kAll, -1, CVolno::OpMin, 2},           // day 7 is not among "all days" (0..4)
        {1 << 7, 3, CVolno::OpMin, 0},          // one-bit mask names day 7
        {(1 << 1) | (1 << 7), 3, CVolno::OpMin, 2},  // several bits: only days below the count
        {(1 << 2) | (1 << 7), 3, CVolno::OpMin, 4},
        {0, -1, CVolno::OpMin, 6},              // nothing selected
        {0, -1, CVolno::OpMax, 0},
        {0, -1, CVolno::OpTest(4), 0},
        {kAll, 0, CVolno::OpMin, 6},            // the zero period is off
        {kAll, 9, CVolno::OpMin, 6},            // beyond P
        {kAll, -1, CVolno::OpMax, 4},
        {kAll, -1, CVolno::OpTest(2), 1},
        {kAll, -1, CVolno::OpTest(0), 0},
        {1 << 7, -1, CVolno::OpTest(0), 1},
        {kAll, -1, CVolno::OpTest(3), 0},
        {1 << 12, 3, CVolno::OpMin, 6},         // a block holds 10 days
        {kAll, -1, 57u, 2},                     // any other op is the minimum
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.grid.AccessCells(kAll, kAll, c.nDayMask, c.nPeriod, nullptr, c.nOp), c.nExpected)
            << c.nDayMask << " " << c.nPeriod << " " << c.nOp;

    // Setting answers the value set, or 6 when nothing is selected.
    EXPECT_EQ(f.grid.AccessCells(kAll, kAll, kAll, 5, nullptr, CVolno::OpSet(0)), 0);
    EXPECT_EQ(f.grid.AccessCells(kAll, kAll, 0, 5, nullptr, CVolno::OpSet(0)), 6);
    for (int d = 0; d < 5; ++d) EXPECT_EQ(f.Cell(0, 0, d, 5), 0);
    EXPECT_EQ(f.Cell(0, 0, 5, 5), 4);  // beyond D: untouched by "all days"

    // Index form: a negative index means all.
    EXPECT_EQ(f.grid.AccessCellsAt(-1, -1, -1, 5, nullptr, CVolno::OpMax), 0);
    EXPECT_EQ(f.grid.AccessCellsAt(0, 0, 40, 5, nullptr, CVolno::OpMin), 6);

    // Without a year every period 0..31 and one term and week.
    CVolno free(VolnoKindTeacher);
    EXPECT_EQ(free.AccessCellsAt(0, 0, 9, 31, nullptr, CVolno::OpSet(2)), 2);
    EXPECT_EQ(free.AccessCells(-1, -1, -1, -1, nullptr, CVolno::OpMin), 2);
    EXPECT_EQ(free.AccessCellsAt(0, 0, 0, 32, nullptr, CVolno::OpMin), 6);
}

TEST(Volno, MinCellAtReadsAsTheWalkReads) {
    // Two equal grids: one read a cell at a time, the other through the walk with one-bit
    // masks. Values and the blocks made on demand must agree, edges included (indexes past the
    // year's counts, past a block's 10 days, past 31, the switched-off zero period, every period).
    // A third grid is read through one CMinCellReader over the whole sweep (its kept block
    // changes with the term and week): the same values and blocks.
    VolnoFixture a(2, 2, 5, 9), b(2, 2, 5, 9), c(2, 2, 5, 9);
    for (VolnoFixture* f : {&a, &b, &c}) {
        f->Set(0, 0, 1, 3, 2);
        f->Set(1, 1, 7, 8, 0);
        f->Set(0, 0, 4, 1, 1);
    }
    CVolno::CMinCellReader reader(c.grid);
    for (int t : {0, 1, 2, 31, 32, -1})
        for (int w : {0, 1, 3, 32})
            // Cells that do not exist come first: the block of a new term and week must be made
            // even by a read that finds no cell.
            for (int d : {32, 10, 31, 9, 7, 4, 1, 0})
                for (int p : {0, 9, 31, 1, 3, 8, -1}) {
                    const int nWalk = b.grid.AccessCells(IndexToMask(t), IndexToMask(w), IndexToMask(d), p, nullptr,
                                                         CVolno::OpMin);
                    EXPECT_EQ(a.grid.MinCellAt(t, w, d, p), nWalk) << t << " " << w << " " << d << " " << p;
                    ASSERT_EQ(a.grid.GetBlockCount(), b.grid.GetBlockCount()) << t << " " << w << " " << d << " " << p;
                    EXPECT_EQ(reader.MinCellAt(t, w, d, p), nWalk) << "reader " << t << " " << w << " " << d << " " << p;
                    ASSERT_EQ(c.grid.GetBlockCount(), b.grid.GetBlockCount()) << "reader " << t << " " << w << " " << d << " " << p;
                }
    EXPECT_GT(a.grid.GetBlockCount(), 2);  // the sweep did make blocks on demand
}

TEST(Volno, CardScopeAndMinValueOverKarta) {
    VolnoFixture f(2, 2, 5, 9);
    CTerm termDef;
    termDef.m_masks = {1 << 0};  // the lesson may use term 0 only
    VolnoCardScope scope;
    scope.pTermDef = &termDef;
    // A single term outside the lesson's definition answers 0, whatever the op.
    EXPECT_EQ(f.grid.AccessCellsInScope(1 << 1, -1, -1, -1, &scope, CVolno::OpMin), 0);
    EXPECT_EQ(f.grid.AccessCellsInScope(1 << 1, -1, -1, -1, &scope, CVolno::OpMax), 0);
    EXPECT_EQ(f.grid.AccessCellsInScope(1 << 0, -1, -1, -1, &scope, CVolno::OpMin), 4);
    // Without a card the definition does not count.
    EXPECT_EQ(f.grid.AccessCells(1 << 1, -1, -1, -1, nullptr, CVolno::OpMin), 4);

    f.Set(1, 0, 2, 4, 0);  // term 1
    f.Set(0, 1, 3, 4, 0);  // week 1, day 3
    f.Set(0, 0, 2, 3, 4);
    f.Set(0, 0, 2, 4, 2);
    scope = {};
    scope.nTerms = 1 << 0;
    scope.nWeeks = 1 << 0;
    scope.nDays = 1 << 2;
    EXPECT_EQ(f.grid.MinValueOverPlacement(scope, 3, 2), 2);  // cells 4, 2, 4
    EXPECT_EQ(f.grid.MinValueOverPlacement(scope, 3, 0), 4);
    scope.nTerms = 0;  // 0: every term
    EXPECT_EQ(f.grid.MinValueOverPlacement(scope, 3, 2), 0);
    scope.nTerms = 1 << 0;
    scope.nWeeks = 0;
    scope.nDays = (1 << 2) | (1 << 3);
    EXPECT_EQ(f.grid.MinValueOverPlacement(scope, 4, 0), 0);

    CKarta karta;
    karta.m_nPeriod = 4;
    karta.m_nDays = 1 << 2;
    karta.m_nWeeks = 1 << 0;
    EXPECT_EQ(f.grid.MinValueOverKarta(&karta), 4);  // not placed
    karta.m_nPlaced = 1;
    EXPECT_EQ(f.grid.MinValueOverKarta(&karta), 0);  // the card's lesson restricts no term: term 1 counts
    karta.m_nDays = 1 << 1;
    EXPECT_EQ(f.grid.MinValueOverKarta(&karta), 4);
    EXPECT_EQ(f.grid.MinValueOverKarta(nullptr), 4);
}

// --- whole grid ------------------------------------------------------------------------------

TEST(Volno, AssignEqualsAndWholeGridQueries) {
    VolnoFixture f(2, 2, 5, 9);
    f.Set(0, 0, 0, 1, 0);
    f.Set(1, 1, 4, 8, 2);
    EXPECT_FALSE(f.grid.IsSameForAllTerms());
    EXPECT_FALSE(f.grid.HasNoZeroCells());

    CVolno copy(VolnoKindRoom);
    copy.Assign(f.grid);
    EXPECT_EQ(copy.m_nKind, VolnoKindTeacher);
    EXPECT_EQ(copy.m_pOwner, &f.owner);
    EXPECT_EQ(copy.m_pRok, &f.rok);
    ASSERT_EQ(copy.GetBlockCount(), f.grid.GetBlockCount());
    for (int i = 0; i < copy.GetBlockCount(); ++i) {
        EXPECT_EQ(copy.GetBlockAt(i)->m_pVolno, &copy);
        EXPECT_NE(copy.GetBlockAt(i), f.grid.GetBlockAt(i));
    }
    EXPECT_TRUE(copy.Equals(f.grid));
    copy.Assign(copy);
    EXPECT_TRUE(copy.Equals(f.grid));

    // Cells outside the valid periods and days do not count.
    copy.GetBlock(0, 0)->Cell(0, 0) = 3;
    copy.GetBlock(0, 0)->Cell(7, 3) = 3;
    EXPECT_TRUE(copy.Equals(f.grid));
    copy.GetBlock(1, 1)->Cell(4, 8) = 4;
    EXPECT_FALSE(copy.Equals(f.grid));

    f.grid.ReplaceValue(0, 2);
    EXPECT_TRUE(f.grid.HasNoZeroCells());
    EXPECT_EQ(f.Cell(0, 0, 0, 1), 2);

    CVolno same(VolnoKindTeacher);
    same.SetOwner(&f.owner);
    same.AccessCells(-1, 1 << 1, 1 << 2, 3, nullptr, CVolno::OpSet(0));
    EXPECT_TRUE(same.IsSameForAllTerms());

    CVolno pos(VolnoKindClassTeacherPos);
    pos.SetOwner(&f.owner);
    pos.GetBlock(0, 0);
    EXPECT_TRUE(pos.HasNoZeroCells());
}

TEST(Volno, BlockEqualsLeavesOutTheSwitchedOffZeroPeriod) {
    VolnoFixture f(1, 1, 5, 9);
    CVolnoTT a(&f.grid), b(&f.grid);
    a.Reset();
    b.CopyFrom(a);
    b.Cell(0, 0) = 0;   // zero period: off
    b.Cell(5, 3) = 0;   // beyond D
    b.Cell(2, 9) = 0;   // beyond P
    EXPECT_TRUE(a.Equals(b));
    f.rok.EnableZeroPeriod(true);
    EXPECT_FALSE(a.Equals(b));
}

// --- JSON ------------------------------------------------------------------------------------

namespace {
std::string JsonOf(CVolno& grid) {
    JSONNode node(JSONNode::Object);
    grid.ExchangeJson(node, true);
    return node.ToText();
}

std::unique_ptr<JSONNode> ParseJson(const std::string& text) {
    auto p = JSONNode::Parse(text);
    EXPECT_TRUE(p) << text;
    return p;
}
}  // namespace

TEST(Volno, JsonWriteCompressesRepeatedEntries) {
    VolnoFixture f(2, 2, 3, 5);  // zero period off: strings of 5 characters, character 0 repeats period 1
    EXPECT_EQ(JsonOf(f.grid), R"({"timeoff":[[["11111"]]]})");

    f.grid.AccessCells(-1, -1, -1, 1, nullptr, CVolno::OpSet(0));
    f.grid.AccessCells(-1, -1, -1, 2, nullptr, CVolno::OpSet(2));
    EXPECT_EQ(JsonOf(f.grid), R"({"timeoff":[[["00?11"]]]})");

    f.Set(0, 1, 2, 4, 3);
    EXPECT_EQ(JsonOf(f.grid), R"({"timeoff":[[["00?11"],["00?11","00?11","00?1x"]],[["00?11"]]]})");
    f.Set(1, 0, 0, 3, 0);
    EXPECT_EQ(JsonOf(f.grid),
              R"({"timeoff":[[["00?11"],["00?11","00?11","00?1x"]],[["00?01","00?11","00?11"],["00?11"]]]})");
}

TEST(Volno, JsonReadStrings) {
    struct Case {
        const char* pszJson;
        bool bZeroPeriod;
        std::vector<int> expected;  // periods 0..3 of every cell (period 0 left out with it off)
    };
    const Case cases[] = {
        {R"({"timeoff":[[["0?"]]]})", true, {0, 2, 2, 2}},
        {R"({"timeoff":[[[""]]]})", true, {0, 0, 0, 0}},
        {R"({"timeoff":[[["x1?0"]]]})", true, {4, 4, 2, 0}},
        {R"({"timeoff":[[["?0"]]]})", false, {4, 0, 0, 0}},  // character 0 ignored, period 0 unchanged
        {R"({"timeoff":"1111"})", true, {4, 4, 4, 4}},      // not an array: nothing read
        {R"({"timeoff":[]})", true, {4, 4, 4, 4}},
        {R"({"timeoff":[[[]]]})", true, {4, 4, 4, 4}},
        {R"({"timeoff":[[[5]]]})", true, {4, 4, 4, 4}},
        {R"({"other":[[["0"]]]})", true, {4, 4, 4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszJson);
        VolnoFixture f(2, 2, 3, 4, c.bZeroPeriod);
        auto pNode = ParseJson(c.pszJson);
        f.grid.ExchangeJson(*pNode, false);
        for (int t = 0; t < 2; ++t)
            for (int w = 0; w < 2; ++w)
                for (int d = 0; d < 3; ++d)
                    for (int p = 0; p < 4; ++p)
                        ASSERT_EQ(f.grid.GetBlock(t, w)->Cell(d, p), c.expected[static_cast<std::size_t>(p)])
                            << t << "/" << w << "/" << d << "/" << p;
    }
}

TEST(Volno, JsonShorterArraysRepeatTheirLastEntry) {
    VolnoFixture f(3, 2, 3, 4, true);
    auto pNode = ParseJson(R"({"positions":[[["0000","1111"],["????"]]]})");
    f.grid.ExchangeJsonMember(*pNode, "positions", false);
    for (int t = 0; t < 3; ++t) {
        EXPECT_EQ(f.Cell(t, 0, 0, 2), 0);
        EXPECT_EQ(f.Cell(t, 0, 1, 2), 4);
        EXPECT_EQ(f.Cell(t, 0, 2, 2), 4);
        EXPECT_EQ(f.Cell(t, 1, 2, 2), 2);
    }
}

TEST(Volno, JsonRoundTrip) {
    VolnoFixture f(2, 2, 3, 6);
    f.Set(0, 0, 1, 2, 0);
    f.Set(1, 1, 2, 5, 2);
    f.Set(1, 0, 0, 1, 3);  // 3 does not survive: "x" reads back as 4
    JSONNode node(JSONNode::Object);
    f.grid.ExchangeJsonMember(node, "classteacherpos", true);

    VolnoFixture g(2, 2, 3, 6);
    auto pNode = ParseJson(node.ToText());
    g.grid.ExchangeJsonMember(*pNode, "classteacherpos", false);
    EXPECT_EQ(g.Cell(1, 0, 0, 1), 4);
    f.Set(1, 0, 0, 1, 4);
    EXPECT_TRUE(g.grid.Equals(f.grid));
}

// --- substitution grid -----------------------------------------------------------------------

namespace {
struct FakeSuplInfo : ISuplArchiveInfo {
    int m_nVersion = 200;
    std::map<std::string, CObject*> m_teachers;
    int GetSuplArchiveVersion() const override { return m_nVersion; }
    CObject* FindSuplUcitelByName(const std::string& name) const override {
        auto it = m_teachers.find(name);
        return it == m_teachers.end() ? nullptr : it->second;
    }
};
}  // namespace

TEST(SuplVolno, DefaultsAndRoundTrip) {
    FakeSuplInfo info;
    CRokObject teacher;
    teacher.m_strName = "Kim";
    info.m_teachers["Kim"] = &teacher;

    CSuplVolno grid(nullptr, &info);
    EXPECT_EQ(grid.GetRuntimeClass(), RUNTIME_CLASS(CVolno));
    EXPECT_TRUE(grid.IsSubstitutionGrid());
    EXPECT_FALSE(CVolno().IsSubstitutionGrid());
    EXPECT_EQ(grid.m_nKind, 0);
    EXPECT_EQ(grid.m_pRok, nullptr);
    EXPECT_EQ(grid.GetDefaultValue(), 0);
    EXPECT_EQ(grid.AccessCells(-1, -1, -1, -1, nullptr, CVolno::OpMax), 0);

    grid.m_nTermCount = 2;
    grid.m_nWeekCount = 3;
    grid.m_pOwner = &teacher;
    grid.AccessCellsAt(1, 2, 9, 31, nullptr, CVolno::OpSet(kSuplVolnoOvertime));
    grid.AccessCellsAt(0, 1, 0, 0, nullptr, CVolno::OpSet(kSuplVolnoMustBe));

    CSuplVolno back(nullptr, &info);
    ArchiveRoundTrip(grid, back);
    EXPECT_EQ(back.m_pOwner, &teacher);
    EXPECT_EQ(back.m_nTermCount, 2);
    EXPECT_EQ(back.m_nWeekCount, 3);
    EXPECT_EQ(back.AccessCellsAt(1, 2, 9, 31, nullptr, CVolno::OpMin), kSuplVolnoOvertime);
    EXPECT_EQ(back.AccessCellsAt(0, 1, 0, 0, nullptr, CVolno::OpMin), kSuplVolnoMustBe);
    EXPECT_TRUE(back.Equals(grid));
}

TEST(SuplVolno, LoadVersionGates) {
    struct Case {
        int nVersion;
        bool bWeekCount, bTermCount;
        int nDays, nPeriods;
    };
    const Case cases[] = {
        {8, false, false, 7, 19},
        {9, false, false, 10, 19},
        {11, true, false, 10, 19},
        {100, true, false, 10, 32},
        {115, true, true, 10, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nVersion);
        FakeSuplInfo info;
        info.m_nVersion = c.nVersion;
        const int nWeeks = c.bWeekCount ? 2 : 1, nTerms = c.bTermCount ? 2 : 1;
        CArchive out;
        out << std::int32_t{0} << std::string("Nobody");
        if (c.bWeekCount) out << std::int32_t{nWeeks};
        if (c.bTermCount) out << std::int32_t{nTerms};
        for (int t = 0; t < nTerms; ++t)
            for (int w = 0; w < nWeeks; ++w)
                for (int d = 0; d < c.nDays; ++d)
                    for (int p = 0; p < c.nPeriods; ++p) out << std::int32_t{(t + w + d + p) % 4};
        CSuplVolno grid(nullptr, &info);
        CArchive in(out.GetBuffer());
        grid.Serialize(in);
        EXPECT_EQ(in.GetRemaining(), 0u);
        EXPECT_EQ(grid.m_pOwner, nullptr);
        EXPECT_EQ(grid.m_nWeekCount, nWeeks);
        EXPECT_EQ(grid.m_nTermCount, nTerms);
        const int t = nTerms - 1, w = nWeeks - 1, d = c.nDays - 1, p = c.nPeriods - 1;
        EXPECT_EQ(grid.AccessCellsAt(t, w, d, p, nullptr, CVolno::OpMin), (t + w + d + p) % 4);
        EXPECT_EQ(grid.AccessCellsAt(t, w, 9, 31, nullptr, CVolno::OpMin), c.nDays == 10 && c.nPeriods == 32 ? (t + w + 9 + 31) % 4 : 0);
    }

    FakeSuplInfo info;
    CArchive out;
    out << std::int32_t{0} << std::string() << std::int32_t{0};
    CSuplVolno grid(nullptr, &info);
    CArchive in(out.GetBuffer());
    EXPECT_THROW(grid.Serialize(in), CArchiveException);
}

// --- available periods -------------------------------------------------------------------------

TEST(Volno, CountAvailablePeriods) {
    VolnoFixture f(1, 2, 5, 9);  // 5 days x periods 1..8
    EXPECT_EQ(f.owner.CountAvailablePeriods(0), 40);  // no grid: every valid position
    f.owner.m_pVolno = &f.grid;
    f.Cell(0, 1, 0, 1);  // week 1's block starts as all 4
    f.Set(0, 0, 1, 1, 0);
    f.Set(0, 1, 2, 2, 2);
    f.Set(0, 1, 3, 3, 0);
    f.Set(0, 1, 4, 4, 1);
    EXPECT_EQ(f.owner.CountAvailablePeriods(0), 39);
    EXPECT_EQ(f.owner.CountAvailablePeriods(1), 38);
    EXPECT_EQ(f.owner.CountAvailablePeriods(-1), 37);  // available in every week
    ASSERT_TRUE(f.rok.SetObdobieCounts(2, 2, 5));
    EXPECT_EQ(f.owner.CountAvailablePeriods(0), -1);
    f.owner.m_pVolno = nullptr;
}

// --- text of the blocked periods and the miniature -------------------------------------------

TEST(VolnoText, RunsOfOneDayThenRunsOfEveryDay) {
    VolnoFixture f(1, 1, 5, 8, true);
    const std::string first = f.rok.GetDenLabel(0);
    const std::string second = f.rok.GetDenLabel(1);
    const std::string third = f.rok.GetDenLabel(2);
    const std::string last = f.rok.GetDenLabel(4);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(f.grid.GetRangesText(), "");
    for (int d = 0; d < 5; ++d) {
        f.Set(0, 0, d, 1, 0);
        f.Set(0, 0, d, 2, 0);
    }
    f.Set(0, 0, 2, 5, 0);
    EXPECT_EQ(f.grid.GetRangesText(), third + ": 5; " + first + "-" + last + ": 1-2");
    // Two runs on one day, and a second day; "if necessary" is not blocked. A day's run that
    // starts before the periods blocked on every day runs on through them.
    f.Set(0, 0, 2, 7, 0);
    f.Set(0, 0, 1, 0, 0);
    f.Set(0, 0, 3, 4, kVolnoIfNecessary);
    EXPECT_EQ(f.grid.GetRangesText(), second + ": 0-2; " + third + ": 5, 7; " + first + "-" + last + ": 1-2");
}

TEST(VolnoText, EveryTermAndWeekHasItsPartAndEmptyOnesAddNothing) {
    VolnoFixture f(1, 2, 5, 6);
    f.Set(0, 0, 0, 3, 0);
    f.Set(0, 1, 0, 3, 4);
    const std::string day = f.rok.GetDenLabel(0);
    EXPECT_EQ(f.grid.GetRangesText(), day + ": 3");
    f.Set(0, 1, 0, 2, 0);
    f.Set(0, 1, 0, 3, 0);
    // Week 1's run goes on while the period is blocked in every week.
    EXPECT_EQ(f.grid.GetRangesText(), day + ": 3; " + day + ": 2-3");
}

TEST(VolnoMiniature, ColoursOfTheCells) {
    VolnoFixture f(1, 2, 5, 6);
    f.Set(-1, -1, 0, 1, 0);                  // red: 0 everywhere
    f.Set(-1, -1, 0, 2, kVolnoIfNecessary);  // blue: one other value everywhere
    f.Set(0, 0, 0, 3, 0);                    // yellow: 0 in one week, 4 in the other
    EXPECT_EQ(f.grid.GetMiniatureColour(0, 1), RGB(255, 0, 0));
    EXPECT_EQ(f.grid.GetMiniatureColour(0, 2), RGB(0, 0, 255));
    EXPECT_EQ(f.grid.GetMiniatureColour(0, 3), RGB(230, 230, 0));
    EXPECT_EQ(f.grid.GetMiniatureColour(0, 4), RGB(0, 255, 0));

    CRecordingDC dc;
    f.grid.DrawMiniature(&dc, 0, 0, 63, 53);
    // 6 valid periods (the zero period is off: 5) by 5 days, one fill each.
    const auto fills = dc.GetEntries(DrawKind::FillSolidRect);
    ASSERT_EQ(fills.size(), static_cast<std::size_t>(5 * 5));
    EXPECT_EQ(fills[0]->colour, RGB(255, 0, 0));  // day 0, period 1
    EXPECT_EQ(fills[1]->colour, RGB(0, 0, 255));
    EXPECT_EQ(fills[2]->colour, RGB(230, 230, 0));
    EXPECT_EQ(fills[3]->colour, RGB(0, 255, 0));
    EXPECT_EQ(fills[0]->rect.Height(), (53 - 3) / 5);
}
