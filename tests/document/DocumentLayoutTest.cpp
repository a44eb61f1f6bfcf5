// The saved file read field by field by the file layout (DocumentLayout.h):
// a new document, the bundled demo school and a year with every kind of record end
// exactly at the closing magic; older format versions written from the same layout
// still open.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "DocumentFixtures.h"
#include "DocumentLayoutVisitors.h"
#include "RichDocument.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"
#include "students/CZiakPredmet.h"
#include "platform/FileUtil.h"

using namespace docfix;
using namespace doclayout;

namespace {

/// Walks the bytes; "" when they follow the layout to the last byte, else where they do not.
std::string WalkDocument(LayoutWalker& walker) {
    try {
        LayoutDocument(walker);
    } catch (const LayoutError& e) {
        return e.what();
    }
    if (walker.Remaining() != 0) return std::to_string(walker.Remaining()) + " bytes after the closing magic";
    return {};
}

std::string WalkDocument(const Bytes& bytes) {
    LayoutWalker walker(bytes);
    return WalkDocument(walker);
}

}  // namespace

TEST(DocumentLayout, NewDocumentFollowsTheLayout) {
    ScopedBoxes boxes;
    CPuxDoc doc;
    EXPECT_EQ(WalkDocument(doc.SaveToBytes()), "");
}

TEST(DocumentLayout, DemoSchoolFollowsTheLayout) {
    bool ok = false;
    const std::string file = ReadFileToString(GetProgramDataFolder() / "demos" / "demo.pux", &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(WalkDocument(Bytes(file.begin(), file.end())), "");
}

TEST(DocumentLayout, YearWithEveryKindOfRecordFollowsTheLayout) {
    ScopedBoxes boxes;
    auto pDoc = richdoc::MakeRichDocument();
    const Bytes bytes = pDoc->SaveToBytes();
    LayoutWalker walker(bytes);
    EXPECT_EQ(WalkDocument(walker), "");
    // The walk met every kind of record.
    EXPECT_EQ(walker.m_nTerms, 2);
    EXPECT_EQ(walker.m_nWeeks, 2);
    EXPECT_GE(walker.m_nGridsWithCells, 40);
    int nPartsRequests = 0;
    for (CZiakPredmet* p : pDoc->m_pRok->m_lstZiakPredmety) nPartsRequests += p->m_pPredmet->m_bPerStudentParts ? 1 : 0;
    EXPECT_GE(nPartsRequests, 1);
    EXPECT_EQ(walker.m_nTermSectionRequests, nPartsRequests);
    EXPECT_EQ(walker.m_counts["card"], pDoc->m_pRok->m_lstKarty.GetCount());
    EXPECT_EQ(walker.m_counts["class teacher positions"], pDoc->m_pRok->m_lstTriedy.GetCount());
    EXPECT_EQ(walker.m_counts["section"], 6);
    EXPECT_EQ(walker.m_counts["positions A"], 12);
    EXPECT_EQ(walker.m_counts["positions B"], 12);
    // The two of the fixture's report, the attendance sheet's four rows, the class list's two
    // columns and the duty list's classes column.
    EXPECT_EQ(walker.m_counts["extra item"], 2 + 4 + 2 + 1);
    EXPECT_EQ(walker.m_counts["saved selection"], 6);
    // What the walk read comes back whole through the program's reader, too.
    CPuxDoc reread;
    std::size_t nRemaining = 1;
    ASSERT_TRUE(Load(reread, bytes, &nRemaining));
    EXPECT_EQ(nRemaining, 0u);
    EXPECT_EQ(WalkDocument(reread.SaveToBytes()), "");
    EXPECT_EQ(reread.m_pRok->m_lstVztahy.GetCount(), 18);
    EXPECT_EQ(reread.m_pRok->m_lstVztahyAdv.GetCount(), 12);
    EXPECT_EQ(reread.m_pRok->m_lstCourseGroups.GetCount(), 3);
    EXPECT_EQ(reread.m_pRok->m_lstSeminare.GetCount(), 2);
    EXPECT_FALSE(reread.m_pRok->m_lstVztahy.GetAt(1)->m_bEnabled);
    EXPECT_NE(reread.m_pRok->m_lstHodiny.GetAt(0)->m_pPrintText, nullptr);
}

namespace {

/// Every format version at which some field of the layout comes or goes, and the one
/// before each: found by writing fixtures until no new gate turns up.
std::vector<int> LayoutGateVersions() {
    std::set<int> versions{1, kCurrentFileVersion};
    std::set<int> done;
    while (true) {
        std::set<int> next = versions;
        for (int v : versions) {
            if (done.count(v)) continue;
            done.insert(v);
            LayoutFixtureWriter writer(v);
            LayoutDocument(writer);
            for (int g : writer.Gates())
                for (int c : {g - 1, g})
                    if (c >= 1 && c <= kCurrentFileVersion) next.insert(c);
        }
        if (next == versions) break;
        versions = next;
    }
    return {versions.begin(), versions.end()};
}

}  // namespace

// A small year of one record of each kind, written by the layout in the form of
// every version at a gate (and the one before it): each opens, uses up its bytes and comes
// back with its records.
TEST(DocumentLayout, OlderVersionsWrittenFromTheTablesStillOpen) {
    ScopedBoxes boxes;
    SetQuietMode(true);
    const std::vector<int> versions = LayoutGateVersions();
    EXPECT_GT(versions.size(), 100u);
    for (int v : versions) {
        SCOPED_TRACE("version " + std::to_string(v));
        LayoutFixtureWriter writer(v);
        LayoutDocument(writer);
        const Bytes& bytes = writer.GetBytes();
        EXPECT_EQ(WalkDocument(bytes), "");
        CPuxDoc doc;
        std::size_t nRemaining = 1;
        try {
            ASSERT_TRUE(Load(doc, bytes, &nRemaining));
        } catch (const std::exception& e) {
            ADD_FAILURE() << "refused: " << e.what();
            continue;
        }
        EXPECT_EQ(nRemaining, 0u);
        EXPECT_EQ(doc.m_nFileVersion, v);
        const CRok& rok = *doc.m_pRok;
        ASSERT_EQ(rok.m_lstUcitelia.GetCount(), 1);
        EXPECT_EQ(rok.m_lstUcitelia.GetAt(0)->GetName(), "Adams");
        ASSERT_EQ(rok.m_lstTriedy.GetCount(), 1);
        EXPECT_EQ(rok.m_lstTriedy.GetAt(0)->GetName(), "1A");
        EXPECT_EQ(rok.m_lstUcebne.GetCount(), 1);
        ASSERT_GE(rok.m_lstPredmety.GetCount(), 1);  // a seminar adds the subject of its lesson
        EXPECT_EQ(rok.m_lstPredmety.GetAt(0)->GetName(), "Math");
        EXPECT_GE(rok.m_lstHodiny.GetCount(), 1);
        EXPECT_EQ(rok.m_lstZiaci.GetCount(), 1);
        EXPECT_EQ(rok.m_lstZiakPredmety.GetCount(), 1);
        EXPECT_EQ(rok.m_lstVztahy.GetCount(), v >= 9 ? 1 : 0);
        EXPECT_EQ(rok.m_lstVztahyAdv.GetCount(), 1);
        EXPECT_EQ(rok.m_lstCourseGroups.GetCount(), v >= 276 ? 1 : 0);
        EXPECT_EQ(rok.m_lstSeminare.GetCount(), v > 12 ? 1 : 0);
        EXPECT_EQ(doc.m_QuestionAnswers.GetCount(), 17);
        EXPECT_EQ(doc.GetQuestionAnswer(8000), v >= 314 ? 1 : -1);
        // And it saves again in the current layout.
        EXPECT_EQ(WalkDocument(doc.SaveToBytes()), "");
        ClearAskedBoxes();
    }
    SetQuietMode(false);
}
