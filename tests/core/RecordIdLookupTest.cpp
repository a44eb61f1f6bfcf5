// Records found by id: the plain search of a list and the lookup a file's load makes once.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/CFastObList.h"
#include "core/CRecord.h"

namespace {

struct RecordIdLookupTest : ::testing::Test {
    std::vector<std::unique_ptr<CPlaceholderRecord>> records;
    CRecord* Make(int nId) {
        records.push_back(std::make_unique<CPlaceholderRecord>(nId));
        return records.back().get();
    }
};

TEST_F(RecordIdLookupTest, TheLookupGivesWhatTheSearchGives) {
    CFastObList groups, teachers, other;
    CRecord* g1 = Make(1);
    CRecord* g7 = Make(7);
    CRecord* g7Later = Make(7);  // a repeated id: the first one counts
    for (CRecord* r : {g1, g7, g7Later}) groups.Add(r);
    CRecord* t3 = Make(3);
    teachers.Add(t3);
    CRecord* o3 = Make(3);
    other.Add(o3);

    struct Case {
        const CFastObList* pList;
        int nId;
        CRecord* pWanted;
    };
    const Case cases[] = {{&groups, 1, g1}, {&groups, 7, g7},      {&groups, 2, nullptr}, {&teachers, 3, t3},
                          {&teachers, 1, nullptr}, {&other, 3, o3}, {&other, 9, nullptr}};
    for (const Case& c : cases) EXPECT_EQ(FindRecordById(*c.pList, c.nId), c.pWanted) << "search " << c.nId;
    {
        const CRecordIdLookup lookup({&groups, &teachers});
        for (const Case& c : cases) EXPECT_EQ(FindRecordById(*c.pList, c.nId), c.pWanted) << "lookup " << c.nId;
        // A list that grew since the lookup was made is searched: its new record is found.
        CRecord* g9 = Make(9);
        groups.Add(g9);
        EXPECT_EQ(FindRecordById(groups, 9), g9);
        {
            const CRecordIdLookup inner({&other});
            EXPECT_EQ(FindRecordById(other, 3), o3);
            EXPECT_EQ(FindRecordById(teachers, 3), t3) << "the outer lookup still answers";
        }
    }
    // Gone with its scope: a record added now is found by the search.
    CRecord* t5 = Make(5);
    teachers.Add(t5);
    EXPECT_EQ(FindRecordById(teachers, 5), t5);
}

}  // namespace
