// CScriptLinks keeps its first entry inline and moves to the heap at the second: every
// operation must give the entries a plain vector would, across that boundary and back.

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "engine/expressions/CScriptObject.h"

namespace {

std::vector<CObject*> Entries(const CScriptLinks& links) { return {links.begin(), links.end()}; }

}  // namespace

TEST(ScriptLinks, AddsAndRemovesAsAVectorDoes) {
    CObject objects[9];
    auto* a = &objects[0];
    struct SCase {
        const char* name;
        int nAdd;                    // objects[0..nAdd) appended in order
        int nRemove;                 // then this one removed (-1: none)
        bool bFast;                  // by RemoveFast (the last entry moves into its place)
        std::vector<int> expected;   // indexes into objects
    };
    const SCase cases[] = {
        {"empty", 0, -1, false, {}},
        {"one inline", 1, -1, false, {0}},
        {"one removed", 1, 0, false, {}},
        {"second moves to the heap", 2, -1, false, {0, 1}},
        {"first of two removed in order", 2, 0, false, {1}},
        {"first of five removed in order", 5, 0, false, {1, 2, 3, 4}},
        {"middle of nine removed fast", 9, 4, true, {0, 1, 2, 3, 8, 5, 6, 7}},
        {"last of nine removed fast", 9, 8, true, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"absent one not removed", 3, 7, false, {0, 1, 2}},
    };
    for (const SCase& c : cases) {
        CScriptLinks links;
        for (int i = 0; i < c.nAdd; ++i) links.Add(a + i);
        if (c.nRemove >= 0) {
            const bool bFound = c.bFast ? links.RemoveFast(a + c.nRemove) : links.Remove(a + c.nRemove);
            EXPECT_EQ(bFound, c.nRemove < c.nAdd) << c.name;
        }
        std::vector<CObject*> expected;
        for (int i : c.expected) expected.push_back(a + i);
        EXPECT_EQ(Entries(links), expected) << c.name;
        EXPECT_EQ(links.GetCount(), static_cast<int>(expected.size())) << c.name;
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(links.Contains(a + i), std::find(expected.begin(), expected.end(), a + i) != expected.end())
                << c.name << " " << i;
        // A copy holds the same entries and stays apart from the original.
        CScriptLinks copy(links);
        CScriptLinks assigned;
        assigned.Add(a + 8);
        assigned = links;
        links.Add(a + 8);
        EXPECT_EQ(Entries(copy), expected) << c.name;
        EXPECT_EQ(Entries(assigned), expected) << c.name;
    }
}

TEST(ScriptLinks, AddUniqueAndClearAcrossTheHeap) {
    CObject objects[6];
    CScriptLinks links;
    for (CObject& o : objects) EXPECT_TRUE(links.AddUnique(&o));
    for (CObject& o : objects) EXPECT_FALSE(links.AddUnique(&o));
    EXPECT_EQ(links.GetCount(), 6);
    links.Clear();
    EXPECT_TRUE(links.IsEmpty());
    EXPECT_EQ(links.begin(), links.end());
    links.Add(&objects[3]);
    EXPECT_EQ(Entries(links), std::vector<CObject*>{&objects[3]});
}
