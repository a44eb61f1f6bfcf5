// Error items of the generator: grouping equal items, merging long runs, the view filter,
// the points summary and the points per week.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunTestYear.h"
#include "engine/constraints/CChybaItem.h"
#include "engine/model/CAlgoritmus.h"
#include "lessons/CKarta.h"

namespace {

using pux_gen_test::MakeQuietHost;

// The grouping, merging and points tests work on handmade items and counters, with no generation
// run; only the error list test needs placed cards.
struct ErrorItemsFixture : ::testing::Test {
    pux_gen_test::TinyYear year;
    std::unique_ptr<CHeadlessGeneratorHost> host = MakeQuietHost();
    // The generator holds pointers into the year and to the host, so it is declared after both: it
    // is then constructed last and destroyed first.
    CAlgoritmus alg{&year.rok, "", false, nullptr, false, host.get()};

    /// An item with one row for the record.
    CChybaItem* Item(const std::string& strText, std::int64_t nPoints = 0, CObject* pKde = nullptr) {
        // Each item is built on the fixture generator's own pool. Items made here share icon,
        // importance and row count, so two of them differ only in text, points and the record they
        // are about.
        auto* p = new CChybaItem(alg.GetEkvivalenciaPool());
        p->m_pRok = &year.rok;
        p->m_Text = strText;
        p->m_nIkona = 1;
        p->m_nImportance = 3;
        p->m_nBody = nPoints;
        p->m_pKde = pKde;
        auto* pRow = new CChybaItemRiadok(p);
        pRow->m_pRiadokObject = pKde;
        p->m_Riadky.Add(pRow);
        return p;
    }
    // Keeps the list order, so comparing the result checks order and count as well as the texts.
    static std::vector<std::string> Texts(const CFastObList& items) {
        std::vector<std::string> out;
        for (CObject* p : items) out.push_back(static_cast<CChybaItem*>(p)->m_Text);
        return out;
    }
};

// Equal items need not stand side by side. In the third case all five "a" items, the lone first
// one included, become one in the first one's place, while the two "b" items are too few to merge.
TEST_F(ErrorItemsFixture, RunsOfFourOrMoreEqualItemsBecomeOneSummary) {
    struct Case {
        std::vector<std::string> texts;
        std::vector<std::string> expected;
    } cases[] = {
        {{"a", "a", "a"}, {"a", "a", "a"}},
        {{"a", "a", "a", "a"}, {"a"}},
        {{"a", "b", "a", "a", "a", "a", "b"}, {"a", "b", "b"}},
        {{"c", "c", "c", "c", "c", "c"}, {"c"}},
    };
    for (const Case& c : cases) {
        CFastObList items;
        std::int64_t nPoints = 0;
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            // Points differ within a case, which shows that they don't keep equal items apart. The
            // third case gives 1 to 7, so 28 points and seven rows must remain over three items.
            items.Add(Item(c.texts[i], static_cast<std::int64_t>(i + 1)));
            nPoints += static_cast<std::int64_t>(i + 1);
        }
        alg.MergeRepeatedErrorItems(items);
        EXPECT_EQ(Texts(items), c.expected);
        std::int64_t nAfter = 0;
        int nRows = 0;
        for (CObject* p : items) {
            nAfter += static_cast<CChybaItem*>(p)->m_nBody;
            nRows += static_cast<CChybaItem*>(p)->m_Riadky.GetCount();
        }
        EXPECT_EQ(nAfter, nPoints) << "a summary carries the points of its items";
        EXPECT_EQ(nRows, static_cast<int>(c.texts.size())) << "and their rows";
        items.DeleteAll();
    }
}

TEST_F(ErrorItemsFixture, GroupingMergesItemsThatDifferOnlyInPoints) {
    CFastObList items;
    CChybaItem* pLocked = Item("z-locked", 1);
    pLocked->m_bLocked = true;
    // Added first, so its place at the end can only come from sorting.
    items.Add(pLocked);
    items.Add(Item("same", 5, year.t1));
    items.Add(Item("other", 1, year.t1));
    items.Add(Item("same", 7, year.t1));
    CFastObList out;
    alg.GroupErrorItems(out, items);
    ASSERT_EQ(out.GetCount(), 3);
    EXPECT_EQ(Texts(out), (std::vector<std::string>{"other", "same", "z-locked"})) << "locked items sort last";
    // Index 1 relies on the order checked just above. The group's points are the sum 5 + 7, and
    // both original items stay reachable as its members.
    auto* pGroup = static_cast<CChybaItem*>(out.GetAt(1));
    EXPECT_EQ(pGroup->m_nBody, 12);
    EXPECT_EQ(pGroup->m_ZgrcnuteChyby.GetCount(), 2);
    // Only the output list is deleted, since grouping hands the items over to it.
    out.DeleteAll();
}

// The divisor is terms times weeks: 9 points over 2 * 2 give 2, and -7 over 2 give -3, where
// rounding down would give -4.
TEST_F(ErrorItemsFixture, PointsPerWeekRoundsTowardZero) {
    struct Case {
        int nTerms, nWeeks;
        std::int64_t nPoints, expected;
    } cases[] = {{1, 1, -1, -1}, {1, 2, -7, -3}, {2, 2, 9, 2}, {1, 1, 0, 0}};
    for (const Case& c : cases) {
        alg.m_nTermCount = c.nTerms;
        alg.m_nWeekCount = c.nWeeks;
        alg.m_nBody = c.nPoints;
        EXPECT_EQ(alg.PointsPerWeek(), c.expected);
    }
    alg.m_nTermCount = 1;
    alg.m_nWeekCount = 1;
    alg.m_nBody = 0;
}

TEST_F(ErrorItemsFixture, ErrorListStartsWithThePointsAndFollowsTheViewFilter) {
    // Two locked cards of one teacher at one position.
    CHodina* pSecond = year.AddLesson(year.s2, {year.t1}, {year.c2->GetEntireSkupina()}, 1);
    CKarta* pA = year.rok.m_lstKarty.GetAt(0);
    CKarta* pB = nullptr;
    for (CKarta* pKarta : year.rok.m_lstKarty)
        if (pKarta->m_pHodina == pSecond) pB = pKarta;
    ASSERT_NE(pB, nullptr);
    for (CKarta* pKarta : {pA, pB}) {
        ASSERT_TRUE(PlaceKarta(pKarta, 1, 2, 1, 1));
        pKarta->m_nLocked = 1;
    }
    // This generator is constructed once both cards are placed and locked; the fixture's own was
    // constructed before the second lesson existed.
    auto otherHost = MakeQuietHost();
    CAlgoritmus checked(&year.rok, "", false, nullptr, false, otherHost.get());
    const auto aboutTeacher = [](const CFastObList& items, const CObject* pTeacher) {
        for (CObject* p : items)
            if (static_cast<CChybaItem*>(p)->m_pKde == pTeacher) return true;
        return false;
    };

    CFastDObList list;
    // The same list goes into every call below, so each call must replace the earlier contents: a
    // clash left from the call before would fail the mode 2 check.
    checked.BuildErrorList(list, 2, false);
    ASSERT_FALSE(list.IsEmpty());
    auto* pSummary = static_cast<CChybaItem*>(list.GetAt(0));
    EXPECT_EQ(pSummary->m_nKind, 2);
    EXPECT_EQ(pSummary->m_strKey, "points");
    EXPECT_EQ(pSummary->m_nValue, checked.PointsPerWeek());
    EXPECT_TRUE(aboutTeacher(list, year.t1));

    // The selected teacher has no part in the clash, so finding it still listed shows that mode 0
    // ignores the selection.
    checked.m_nSelectorMode = 0;
    checked.m_lstSelectorObjects.Add(year.t2);
    checked.BuildErrorList(list, 2, true);
    EXPECT_TRUE(aboutTeacher(list, year.t1)) << "mode 0 keeps every item";

    checked.m_nSelectorMode = 2;
    checked.BuildErrorList(list, 2, true);
    EXPECT_FALSE(aboutTeacher(list, year.t1)) << "another teacher is selected";

    // The other teacher must go first, or both would be selected. The list is only emptied, as the
    // teachers belong to the year.
    checked.m_lstSelectorObjects.RemoveAll();
    checked.m_lstSelectorObjects.Add(year.t1);
    checked.BuildErrorList(list, 2, true);
    EXPECT_TRUE(aboutTeacher(list, year.t1));
}

}  // namespace
