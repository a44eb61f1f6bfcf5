// The check's model kept between the check, the advisor and the generation dialog: one model
// while the year stands, a new one after an edit, after its undo, after a change the document
// never heard of and after other interface texts, and every list the kept model gives equal to
// the list of a model built afresh.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "document/CPuxDoc.h"
#include "fixtures/SchoolGenerator.h"
#include "generation_ui/dlg/CAdvisorTask.h"
#include "generation_ui/dlg/CErrorItemCollector.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/Translate.h"
#include "students/CZiak.h"
#include "ui/DialogKitFixture.h"

namespace {

/// The quick check's engine text (the document's).
constexpr const char* kQuickCheckParams =
    "m_nEngine_OptimalizujBody=2 threads=1 jit=0 t2=1000 m_nengine_max_vykop_celkom=40";

/// What a list of error items shows: every column of every item and member, its kind, value,
/// icon, settings key and rows.
std::vector<std::string> Describe(const std::vector<CErrorItemView>& items) {
    std::vector<std::string> lines;
    const auto add = [&lines](const CErrorItemView& item, const std::string& prefix) {
        std::string line = prefix + std::to_string(item.GetKind()) + "|" + std::to_string(item.GetValue()) + "|" +
                           std::to_string(item.GetIcon()) + "|" + item.GetSettingsKey() + "|" + item.GetDetails();
        for (int nColumn = 23200; nColumn <= 23209; ++nColumn) line += "|" + item.GetColumnText(nColumn);
        const std::vector<CObject*> rows = item.GetRowRecords();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            line += "|row " + std::to_string(i) + ":";
            for (const std::vector<int>& day : item.GetFaultPeriods(static_cast<int>(i))) {
                line += " /";
                for (int nPeriod : day) line += " " + std::to_string(nPeriod);
            }
        }
        lines.push_back(line);
    };
    for (const CErrorItemView& item : items) {
        add(item, "");
        for (const CErrorItemView& member : item.GetMembers()) add(member, "  ");
    }
    return lines;
}

/// The document's error list as Describe shows it.
std::vector<std::string> DescribeErrorList(const CPuxDoc& doc) {
    std::vector<CErrorItemView> items;
    for (CObject* p : doc.m_ErrorList)
        if (const auto* pEntry = dynamic_cast<const CErrorListEntry*>(p)) items.push_back(pEntry->Item());
    return Describe(items);
}

class KeptCheckModelTest : public DialogKitTest {
protected:
    void SetUp() override {
        DialogKitTest::SetUp();
        SSchoolSize size;
        size.nClasses = 4;
        size.nTeachers = 8;
        size.nLessons = 40;
        size.nStudents = 0;
        size.bCompleteTimetable = true;
        size.nPlacedPercent = 100;
        doc.AdoptRok(GenerateSchool(size, &doc));
        SetErrorItemCollector(&GetApplicationErrorItemCollector());
        doc.TakeUndoCheckpoint();
    }
    void TearDown() override {
        SetErrorItemCollector(nullptr);
        DialogKitTest::TearDown();
    }
    CRok& Rok() { return *doc.m_pRok; }
    std::vector<std::string> Check() {
        doc.RebuildErrorList();
        return DescribeErrorList(doc);
    }
    /// Two placed cards of one class in different places: the first is put where the second
    /// stands, a clash the check names.
    bool FindClash(CKarta*& pMoved, CKarta*& pTarget) {
        for (CKarta* a : Rok().m_lstKarty)
            for (CKarta* b : Rok().m_lstKarty)
                if (a != b && a->IsPlaced() && b->IsPlaced() && a->m_pHodina != b->m_pHodina &&
                    a->m_pHodina->GetMainTrieda() && a->m_pHodina->GetMainTrieda() == b->m_pHodina->GetMainTrieda() &&
                    a->GetLength() == b->GetLength() && (a->m_nPeriod != b->m_nPeriod || a->m_nDays != b->m_nDays)) {
                    pMoved = a;
                    pTarget = b;
                    return true;
                }
        return false;
    }
    CPuxDoc doc;
};

TEST_F(KeptCheckModelTest, TheCheckTheAdvisorAndTheGenerationDialogShareOneModelWhileTheYearStands) {
    const std::vector<std::string> first = Check();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(CountKeptCheckModelBuilds(doc), 1);
    // The check dialog, the advisor and the generation dialog's advisor all ask again.
    EXPECT_EQ(Check(), first);
    BuildAdvisorTasks(doc);
    BuildAdvisorTasks(doc);
    EXPECT_EQ(DescribeErrorList(doc), first);
    EXPECT_EQ(CountKeptCheckModelBuilds(doc), 1);
    const auto advice = [this] {
        std::vector<std::string> messages;
        for (CObject* p : doc.m_Advisors) {
            const auto* pTask = static_cast<const CAdvisorTask*>(p);
            messages.push_back(std::to_string(pTask->m_bFound) + pTask->GetMessage());
        }
        return messages;
    };
    const std::vector<std::string> kept = advice();
    // The advisor over a model built afresh says the same.
    doc.NoteYearChanged();
    BuildAdvisorTasks(doc);
    EXPECT_EQ(CountKeptCheckModelBuilds(doc), 1);
    EXPECT_EQ(advice(), kept);
    // Each answer of the kept model is what a model built afresh answers.
    EXPECT_EQ(Describe(CheckTimetable(Rok(), kQuickCheckParams, 0)), first);
}

TEST_F(KeptCheckModelTest, AnEditAndItsUndoEachBuildTheModelAgain) {
    const std::vector<std::string> before = Check();
    CKarta* pMoved = nullptr;
    CKarta* pTarget = nullptr;
    ASSERT_TRUE(FindClash(pMoved, pTarget));
    // The grid's move: the card put down where the other stands, an undo step, the file changed.
    UnplaceKarta(pMoved);
    ASSERT_TRUE(
        PlaceKarta(pMoved, pTarget->m_nDays, pTarget->m_nPeriod, pMoved->m_pHodina->m_nTerms, pTarget->m_nWeeks));
    doc.SaveUndoAndSetModified();
    const std::vector<std::string> clashed = Check();
    EXPECT_NE(clashed, before) << "a stale model shows the timetable before the move";
    EXPECT_EQ(CountKeptCheckModelBuilds(doc), 1) << "the edit let the old model go";
    doc.OnEditUndo();
    EXPECT_EQ(Check(), before) << "a stale model shows the clash that the undo took back";
    doc.OnEditRedo();
    EXPECT_EQ(Check(), clashed);
}

TEST_F(KeptCheckModelTest, AChangeTheDocumentNeverHeardOfIsSeenInTheYear) {
    const std::vector<std::string> before = Check();
    CKarta* pMoved = nullptr;
    CKarta* pTarget = nullptr;
    ASSERT_TRUE(FindClash(pMoved, pTarget));
    const std::uint64_t nMark = doc.GetChangeMark();
    // Written straight into the card: no modification, no undo step.
    pMoved->SetPosition(pTarget->m_nDays, pTarget->m_nPeriod, pMoved->m_pHodina->m_nTerms, pTarget->m_nWeeks);
    ASSERT_EQ(doc.GetChangeMark(), nMark);
    const std::vector<std::string> after = Check();
    EXPECT_NE(after, before) << "the kept model must not answer for a year that reads otherwise";
    EXPECT_EQ(CountKeptCheckModelBuilds(doc), 2);
    EXPECT_EQ(Describe(CheckTimetable(Rok(), kQuickCheckParams, 0)), after);
}

TEST_F(KeptCheckModelTest, OtherInterfaceTextsOrAnotherYearBuildAgain) {
    Check();
    ASSERT_EQ(CountKeptCheckModelBuilds(doc), 1);
    RegisterTranslation("#4457", "Points of the week");
    const std::vector<std::string> renamed = Check();
    EXPECT_EQ(CountKeptCheckModelBuilds(doc), 2);
    ASSERT_FALSE(renamed.empty());
    EXPECT_NE(renamed.front().find("Points of the week"), std::string::npos) << renamed.front();
    // Another year adopted: the model of the old one goes with it.
    SSchoolSize size;
    size.nClasses = 2;
    size.nTeachers = 4;
    size.nLessons = 10;
    size.nStudents = 0;
    doc.AdoptRok(GenerateSchool(size, &doc));
    EXPECT_EQ(CountKeptCheckModelBuilds(doc), 0);
    Check();
    EXPECT_EQ(CountKeptCheckModelBuilds(doc), 1);
}

TEST_F(KeptCheckModelTest, TheDemoSchoolsListsFromTheKeptModelAreAFreshModelsLists) {
    const char* pszData = std::getenv("PUX_DATA_DIR");
    if (!pszData) GTEST_SKIP() << "PUX_DATA_DIR names no data folder";
    CPuxDoc demo;
    ASSERT_TRUE(demo.OnOpenDocument(std::string(pszData) + "/demos/demo.pux"));
    demo.RebuildErrorList();
    const std::vector<std::string> first = DescribeErrorList(demo);
    EXPECT_GT(first.size(), 5u) << "the demo's timetable breaks rules the check lists";
    demo.m_bErrorPaneOption = 1;
    demo.RebuildErrorList();
    demo.m_bErrorPaneOption = 0;
    demo.RebuildErrorList();
    demo.RebuildErrorList();
    EXPECT_EQ(CountKeptCheckModelBuilds(demo), 1);
    EXPECT_EQ(DescribeErrorList(demo), first);
    EXPECT_EQ(Describe(CheckTimetable(*demo.m_pRok, kQuickCheckParams, 0)), first);
}

}  // namespace

namespace {

/// The items the check lists about a record, as Describe shows them (the members left out).
std::vector<std::string> PlacedAt(const CPuxDoc& doc, const CObject* pRecord, bool bClassOfStudents) {
    std::vector<std::string> lines;
    for (CObject* p : doc.m_ErrorList) {
        const auto* pEntry = dynamic_cast<const CErrorListEntry*>(p);
        if (!pEntry) continue;
        CObject* pPlace = pEntry->Item().GetPlace();
        const auto* pZiak = dynamic_cast<const CZiak*>(pPlace);
        if (pPlace == pRecord || (bClassOfStudents && pZiak && pZiak->m_pTrieda == pRecord))
            lines.push_back(Describe({pEntry->Item()}).front());
    }
    return lines;
}

/// The single items of the error list (a group's members in its place), as Describe shows them.
std::vector<std::string> SingleItems(const CPuxDoc& doc) {
    std::vector<std::string> lines;
    for (CObject* p : doc.m_ErrorList)
        if (const auto* pEntry = dynamic_cast<const CErrorListEntry*>(p)) {
            if (!pEntry->Item().IsGroup()) lines.push_back(Describe({pEntry->Item()}).front());
            for (const CErrorItemView& member : pEntry->Item().GetMembers())
                lines.push_back(Describe({member}).front());
        }
    return lines;
}

TEST_F(KeptCheckModelTest, TheConstraintsOfTheRecordListTheChosenRecordsItemsOnly) {
    const char* pszData = std::getenv("PUX_DATA_DIR");
    if (!pszData) GTEST_SKIP() << "PUX_DATA_DIR names no data folder";
    CPuxDoc demo;
    ASSERT_TRUE(demo.OnOpenDocument(std::string(pszData) + "/demos/demo.pux"));
    demo.m_nErrorPaneMode = 0;
    demo.RebuildErrorList();
    const std::vector<std::string> whole = DescribeErrorList(demo);
    const std::vector<std::string> wholeSingle = SingleItems(demo);
    CRok& rok = *demo.m_pRok;
    struct SCase {
        const char* pszName;
        int nMode;
        CObject* pRecord;
    };
    const SCase cases[] = {
        {"a teacher", 2, rok.m_lstUcitelia.GetAt(0)},
        {"a class", 1, rok.m_lstTriedy.GetAt(0)},
        {"a student", 6, rok.m_lstZiaci.GetAt(0)},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Every item about the record stays (a class keeps its students' items too) ...
        const std::vector<std::string> own = PlacedAt(demo, c.pRecord, c.nMode == 1);
        demo.m_Selector.SelectOnly(c.nMode, c.pRecord);
        demo.m_bErrorPaneOpen = true;
        demo.m_nErrorPaneMode = 1;
        demo.RebuildErrorList();
        EXPECT_EQ(PlacedAt(demo, c.pRecord, c.nMode == 1), own);
        // ... and the list is the whole school's check less the other records' items.
        const std::vector<std::string> listed = SingleItems(demo);
        EXPECT_LT(listed.size(), wholeSingle.size());
        for (std::size_t i = 1; i < listed.size(); ++i)
            EXPECT_NE(std::find(wholeSingle.begin(), wholeSingle.end(), listed[i]), wholeSingle.end()) << listed[i];
        demo.m_nErrorPaneMode = 0;
        demo.m_bErrorPaneOpen = false;
        demo.RebuildErrorList();
        EXPECT_EQ(DescribeErrorList(demo), whole) << "the check itself still lists everything";
    }
}

}  // namespace
