// The timetable comparison over a copy of the demo school: its own file flags nothing; a moved
// card is flagged in both timetables and its records listed once; unplaced cards are never
// flagged; a file that is no timetable is said and compares nothing.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "document/CPuxDoc.h"
#include "document/Comparison.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/FileUtil.h"
#include "platform/MessageBox.h"

namespace {

namespace fs = std::filesystem;

class ComparisonTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearAskedBoxes();
        m_file = fs::temp_directory_path() / ("pux-compare-" + std::to_string(::getpid()) + ".pux");
        fs::copy_file(GetProgramDataFolder() / "demos" / "demo.pux", m_file, fs::copy_options::overwrite_existing);
        ASSERT_TRUE(m_doc.OnOpenDocument(m_file.string())) << m_doc.GetLastError();
    }
    void TearDown() override {
        fs::remove(m_file);
        ClearAskedBoxes();
    }
    int Flagged(const CRok& rok) const {
        int n = 0;
        for (const CKarta* p : rok.m_lstKarty) n += p->m_nDifferent;
        return n;
    }
    /// A placed card of a one-period lesson that can move one period later on its day.
    CKarta* MovableCard() {
        for (CKarta* p : m_doc.m_pRok->m_lstKarty)
            if (p->IsPlaced() && p->GetLength() == 1 && p->m_nPeriod + 1 < m_doc.m_pRok->GetPeriodCount() &&
                !p->m_pHodina->m_lstUcitelia.IsEmpty())
                return p;
        return nullptr;
    }

    fs::path m_file;
    CPuxDoc m_doc;
};

TEST_F(ComparisonTest, ItsOwnFileFlagsNothing) {
    ASSERT_TRUE(CompareWithSavedFile(m_doc));
    ASSERT_NE(m_doc.m_pCompareDoc, nullptr);
    EXPECT_EQ(Flagged(*m_doc.m_pRok), 0);
    EXPECT_EQ(Flagged(*m_doc.m_pCompareDoc->m_pRok), 0);
    EXPECT_TRUE(m_doc.m_CompareTeachers.IsEmpty());
    EXPECT_TRUE(m_doc.m_CompareRooms.IsEmpty());
    EXPECT_TRUE(m_doc.m_CompareClasses.IsEmpty());
    EXPECT_EQ(m_doc.m_nErrorPaneMode, 2);
    // Closing the pane lets the other timetable go.
    m_doc.CloseErrorPane();
    EXPECT_EQ(m_doc.m_pCompareDoc, nullptr);
}

TEST_F(ComparisonTest, AMovedCardIsFlaggedInBothAndItsRecordsListedOnce) {
    CKarta* pKarta = MovableCard();
    ASSERT_NE(pKarta, nullptr);
    const int nDays = pKarta->m_nDays, nPeriod = pKarta->m_nPeriod, nWeeks = pKarta->m_nWeeks;
    UnplaceKarta(pKarta);
    ASSERT_TRUE(PlaceKarta(pKarta, nDays, nPeriod + 1, -1, nWeeks));
    // A card taken off the timetable is never flagged here; its placed twin there is.
    CKarta* pOff = nullptr;
    for (CKarta* p : m_doc.m_pRok->m_lstKarty)
        if (p != pKarta && p->IsPlaced() && p->m_pHodina != pKarta->m_pHodina) {
            pOff = p;
            break;
        }
    ASSERT_NE(pOff, nullptr);
    UnplaceKarta(pOff);

    ASSERT_TRUE(CompareWithSavedFile(m_doc));
    EXPECT_EQ(pKarta->m_nDifferent, 1);
    EXPECT_EQ(pOff->m_nDifferent, 0);
    EXPECT_EQ(Flagged(*m_doc.m_pRok), 1);
    EXPECT_EQ(Flagged(*m_doc.m_pCompareDoc->m_pRok), 2);  // the moved card's old place and the card taken off

    // Each record once, and only records of this timetable.
    for (const CObList* pList : {&m_doc.m_CompareTeachers, &m_doc.m_CompareRooms, &m_doc.m_CompareClasses})
        for (CObject* p : *pList) {
            int nTimes = 0;
            for (CObject* q : *pList) nTimes += q == p;
            EXPECT_EQ(nTimes, 1);
        }
    for (CObject* p : pKarta->m_pHodina->m_lstUcitelia) EXPECT_TRUE(m_doc.m_CompareTeachers.Contains(p));
    for (CObject* p : pOff->m_pHodina->m_lstUcitelia) EXPECT_TRUE(m_doc.m_CompareTeachers.Contains(p));
    for (CObject* p : m_doc.m_CompareTeachers) EXPECT_TRUE(m_doc.m_pRok->m_lstUcitelia.Contains(p));
}

TEST_F(ComparisonTest, AFileThatIsNoTimetableIsSaidAndAMissingOneIsNot) {
    const fs::path bad = m_file.string() + ".bad.pux";
    ASSERT_TRUE(WriteStringToFile(bad, "not a timetable"));
    EXPECT_FALSE(LoadComparisonDocument(m_doc, bad.string()));
    ASSERT_FALSE(GetAskedBoxes().empty());
    EXPECT_EQ(m_doc.m_pCompareDoc, nullptr);
    fs::remove(bad);
    ClearAskedBoxes();
    EXPECT_FALSE(LoadComparisonDocument(m_doc, (m_file.string() + ".missing.pux")));
    EXPECT_TRUE(GetAskedBoxes().empty());
    EXPECT_FALSE(CompareWithDocument(m_doc));
}

}  // namespace
