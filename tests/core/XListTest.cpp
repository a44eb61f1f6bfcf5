/*
 * Reads and writes record lists as ids and checks the list operations on names, removal and sets.
 * The stream is a 32-bit count followed by that many 32-bit ids. On reading, an id becomes a
 * record at once through a lookup list, or a placeholder that a later resolve step swaps for the
 * real record. The named records are locals of each test, which the lists only point to.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/CFastObList.h"
#include "core/CRecord.h"
#include "core/CXList.h"
#include "platform/CArchive.h"

namespace {

struct CXListNamed : CRecord {
    CXListNamed(int id, std::string name, std::string shortName = {})
        : m_nId(id), m_strName(std::move(name)), m_strShort(std::move(shortName)) {}
    int GetRecordId() const override { return m_nId; }
    const std::string& GetName() const override { return m_strName; }
    const std::string& GetShortName() const override { return m_strShort; }
    int m_nId;
    std::string m_strName, m_strShort;
};

// Writes the bytes through CArchive itself, so they have the layout that SerializeIds reads and
// can be compared with its output.
std::vector<std::uint8_t> IdArchive(const std::vector<std::int32_t>& ids) {
    CArchive ar;
    ar << static_cast<std::int32_t>(ids.size());
    for (auto id : ids) ar << id;
    return ar.GetBuffer();
}

TEST(XList, SerializeIdsReadsOutOfRangeAndUnknownIdsAsNull) {
    CXListNamed a(5, "A"), b(199999, "B");
    CFastObList lookup;
    lookup.Add(&a);
    lookup.Add(&b);

    CXList list;
    CArchive in(IdArchive({5, -1, 200000, 199999, 77}));
    list.SerializeIds(in, &lookup);
    ASSERT_EQ(list.GetCount(), 5);
    EXPECT_EQ(list.GetAt(0), &a);
    EXPECT_EQ(list.GetAt(1), nullptr);
    EXPECT_EQ(list.GetAt(2), nullptr);  // above the highest record id
    EXPECT_EQ(list.GetAt(3), &b);
    EXPECT_EQ(list.GetAt(4), nullptr);  // not in the lookup list

    CArchive out;
    list.SerializeIds(out, &lookup);
    // Every null is written as -1, so the ids 200000 and 77 from the input are not kept.
    EXPECT_EQ(out.GetBuffer(), IdArchive({5, -1, -1, 199999, -1}));
}

TEST(XList, PlaceholdersCarryIdsUntilResolved) {
    CXList list;
    CArchive in(IdArchive({7, -1, 300000, 8}));
    list.SerializeIds(in, nullptr, true);
    ASSERT_EQ(list.GetCount(), 4);
    ASSERT_TRUE(list.HasPlaceholders());
    EXPECT_EQ(static_cast<CRecord*>(list.GetAt(0))->GetRecordId(), 7);
    EXPECT_EQ(list.GetAt(1), nullptr);
    EXPECT_EQ(list.GetAt(2), nullptr);

    CXList copy(list);  // copies get their own placeholders (ASan checks no double delete)

    CXListNamed seven(7, "Seven");
    CFastObList lookup;
    lookup.Add(&seven);
    // The list holds 7, null, null and 8. Nulls stay in place and only the unmatched placeholder
    // is removed, which leaves three entries.
    list.ResolvePlaceholders(lookup);  // 8 matches nothing and goes
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetAt(0), &seven);
    EXPECT_FALSE(list.HasPlaceholders());
}

TEST(XList, TruncatedIdListIsAnArchiveError) {
    auto bytes = IdArchive({1, 2, 3});
    // Two bytes less leaves the third id half present.
    bytes.resize(bytes.size() - 2);
    CXList list;
    CArchive in(bytes);
    EXPECT_THROW(list.SerializeIds(in, nullptr, true), CArchiveException);
    CArchive huge(IdArchive({}));
    // A huge count with no ids behind it must end in the exception too.
    std::vector<std::uint8_t> hugeCount = {0xFF, 0xFF, 0xFF, 0x7F};
    CArchive in2(hugeCount);
    EXPECT_THROW(list.SerializeIds(in2, nullptr), CArchiveException);
}

TEST(XList, NamesIntersectionAndRemoval) {
    CXListNamed a(1, "Alpha", "A"), b(2, "", "B"), c(3, "Gamma", "");
    CXList list;
    list.AddTail(&a);
    list.AddTail(&b);
    list.AddTail(&c);
    list.AddTail(&a);
    // A record whose chosen name is empty is left out together with its separator, while repeated
    // records are named again.
    EXPECT_EQ(list.GetNamesText(", ", false), "Alpha, Gamma, Alpha");
    EXPECT_EQ(list.GetNamesText("/", true), "A/B/A");

    // One call removes both entries of the record, so the second call finds none and returns
    // false.
    EXPECT_TRUE(list.RemoveAllOf(&a));
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_FALSE(list.RemoveAllOf(&a));

    CXList other;
    other.AddTail(&c);
    other.AddTail(&a);
    other.AddTail(&b);
    list.IntersectWith(other);  // takes the other list's order
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetAt(0), &c);
    EXPECT_EQ(list.GetAt(1), &b);
    CXList same;
    same.AddTail(&b);
    same.AddTail(&c);
    // The order differs here, c and b against b and c, and does not matter for a set.
    EXPECT_TRUE(list.IsSameSet(same));
}

}  // namespace
