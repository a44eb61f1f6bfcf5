/*
 * Covers the helpers around object lists: joining record names, merging one list into another in
 * sorted order, comparing lists without regard to order, the string vector and the 64-bit id
 * generator. The list tests use stack records and compare joined names or pointers, so the order
 * of a result can be read straight from the expected text.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "core/CFastObList.h"
#include "core/CRecord.h"
#include "core/CStringVector.h"
#include "core/ListUtil.h"
#include "core/UniqueId.h"
#include "platform/CObList.h"

namespace {

struct CNamed : CRecord {
    CNamed(std::string name, std::string shortName, int nKey = 0)
        : m_name(std::move(name)), m_short(std::move(shortName)), m_nKey(nKey) {}
    const std::string& GetName() const override { return m_name; }
    const std::string& GetShortName() const override { return m_short; }
    std::string m_name, m_short;
    int m_nKey;
};

TEST(ListUtil, JoinsNamesByMode) {
    CNamed math("Mathematics", "MAT"), empty("", ""), onlyShort("", "PE"), same("Art", "Art");
    CObject notARecord;
    CObList list;
    // The list type is spelled out because record pointers, a plain object pointer and nullptr
    // share no type that could be deduced.
    for (CObject* p : std::initializer_list<CObject*>{&math, &empty, nullptr, &notARecord, &onlyShort, &same})
        list.AddTail(p);
    CFastObList fast;
    fast.AppendCObList(list);

    // Null, the plain CObject and records with an empty name in the chosen mode vanish together
    // with their separator. In the combined mode "Art" appears once, since both of its names are
    // equal.
    EXPECT_EQ(JoinObListNames(list, ListNameLong), "Mathematics, Art");
    EXPECT_EQ(JoinObListNames(list, ListNameShort), "MAT, PE, Art");
    EXPECT_EQ(JoinObListNames(list, ListNameShortLong), "MAT (Mathematics), PE, Art");
    EXPECT_EQ(JoinFastObListNames(fast, ListNameShortLong), "MAT (Mathematics), PE, Art");
    EXPECT_EQ(JoinFastObListNames(CFastObList(), ListNameLong), "");
}

TEST(ListUtil, InsertAllSortedKeepsSourceOrderOnTies) {
    CNamed d1("d1", "", 1), d3("d3", "", 3), d3b("d3b", "", 3), s0("s0", "", 0), s3a("s3a", "", 3),
        s3b("s3b", "", 3), s2("s2", "", 2), s9("s9", "", 9);
    CObList dest, src;
    for (CNamed* p : {&d1, &d3, &d3b}) dest.AddTail(p);
    for (CNamed* p : {&s3a, &s0, &s9, &s3b, &s2}) src.AddTail(p);
    // The sign of the difference decides the order. The casts are unchecked, so both lists may
    // hold nothing but CNamed.
    auto byKey = [](const CObject* a, const CObject* b) {
        return static_cast<const CNamed*>(a)->m_nKey - static_cast<const CNamed*>(b)->m_nKey;
    };
    // On equal keys new entries go after those already present: s3a and s3b follow d3 and d3b, in
    // source order.
    InsertAllSorted(dest, src, byKey);
    EXPECT_EQ(JoinObListNames(dest, ListNameLong), "s0, d1, s2, d3, d3b, s3a, s3b, s9");

    CObList self;
    self.AddTail(&s0);
    self.AddTail(&s2);
    // Source and destination are the same list, so the merge must not chase the entries it is
    // adding.
    InsertAllSorted(self, self, byKey);  // a list merged into itself
    EXPECT_EQ(JoinObListNames(self, ListNameLong), "s0, s0, s2, s2");
}

TEST(ListUtil, ListsEqualRegardlessOfOrder) {
    CObject a, b, c;
    CObList x, y;
    for (CObject* p : {&a, &b, &a}) x.AddTail(p);
    for (CObject* p : {&a, &a, &b}) y.AddTail(p);
    EXPECT_TRUE(AreListsEqualUnordered(x, y));
    // y becomes b, a, b against a, b, a: the same members, but a occurs once instead of twice.
    y.SetAt(0, &b);  // same count, different multiplicities
    EXPECT_FALSE(AreListsEqualUnordered(x, y));
    y.AddTail(&c);
    EXPECT_FALSE(AreListsEqualUnordered(x, y));
    EXPECT_TRUE(AreListsEqualUnordered(CObList(), CObList()));
}

TEST(StringVector, AddFindAndBounds) {
    CStringVector v;
    EXPECT_EQ(v.Add("a"), 0);
    EXPECT_EQ(v.Add("b"), 1);
    EXPECT_EQ(v.Find("b"), 1);
    EXPECT_EQ(v.Find("z"), -1);
    EXPECT_EQ(v.GetAt(5), "");
    EXPECT_EQ(v.GetAt(-1), "");
    // Reading out of range is handled in two ways: GetAt returns an empty string, operator[]
    // throws.
    EXPECT_THROW(v[2], std::out_of_range);
    v[0] = "A";
    EXPECT_EQ(v.GetAt(0), "A");
    // The vector has two entries, so setting index 3 first fills index 2 with an empty string.
    v.SetAt(3, "d");
    ASSERT_EQ(v.GetCount(), 4);
    EXPECT_EQ(v[2], "");
    v.SetAt(-1, "ignored");
    EXPECT_EQ(v.GetCount(), 4);
    v.RemoveAll();
    EXPECT_TRUE(v.IsEmpty());
}

TEST(UniqueId, PositiveAndDistinctAcrossThreads) {
    constexpr int kThreads = 4, kEach = 5000;
    std::vector<std::vector<std::int64_t>> ids(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it. The outer vector already
        // has its full size and each thread appends to its own inner one, so no lock is needed.
        threads.emplace_back([&ids, t] {
            for (int i = 0; i < kEach; ++i) ids[t].push_back(MakeUniqueId64());
        });
    }
    for (auto& th : threads) th.join();
    std::set<std::int64_t> all;
    for (const auto& list : ids) {
        for (std::int64_t id : list) {
            EXPECT_GT(id, 0);
            all.insert(id);
        }
    }
    // The set drops duplicates, so a size of 4 x 5000 = 20000 proves that all ids differ.
    EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kEach));
}

}  // namespace
