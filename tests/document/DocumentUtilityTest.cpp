// The document's small commands on a generated school: the name swap (twice restores every
// name; "trans.txt" pairs change names instead of codes), locking and unlocking all cards
// (each an undo step of its own), the separate-name repair and the lessons menu's room entries.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "document/CPuxDoc.h"
#include "document/LessonMenu.h"
#include "fixtures/SchoolGenerator.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/MessageBox.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "students/CZiak.h"

namespace {

// Gives each test its own document with a small generated school and a private current folder. The
// current folder and the queued message box answers belong to the process, not to the fixture
// object, so TearDown has to put the first back and clear the second.
class DocumentUtilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetQuietMode(false);
        ClearQueuedAnswers();
        ClearAskedBoxes();
        SSchoolSize size;
        size.nClasses = 2;
        size.nTeachers = 3;
        size.nRooms = 2;
        size.nLessons = 6;
        size.nStudents = 2;
        m_doc.AdoptRok(GenerateSchool(size, &m_doc));
        // Cleared after the school is adopted, so that a later modified flag can come only from
        // the command under test.
        m_doc.SetModifiedFlag(false);
        // The translation file is read from the current folder.
        m_old = std::filesystem::current_path();
        m_dir = std::filesystem::temp_directory_path() / ("pux-utility-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
        std::filesystem::current_path(m_dir);
    }
    void TearDown() override {
        // The folder has to be left before it is removed: some platforms refuse to delete the
        // current folder, and others would leave the process in one that no longer exists.
        std::filesystem::current_path(m_old);
        std::filesystem::remove_all(m_dir);
        ClearQueuedAnswers();
    }
    // Takes a snapshot of the names and short names of subjects, teachers, rooms and classes. It
    // is keyed by the object's address, so comparing two snapshots also notices names that ended
    // up on the wrong record; the records must not be replaced in between.
    std::map<const CRokObject*, std::pair<std::string, std::string>> Names() const {
        std::map<const CRokObject*, std::pair<std::string, std::string>> names;
        const CRok& rok = *m_doc.m_pRok;
        for (const CPredmet* p : rok.m_lstPredmety) names[p] = {p->GetName(), p->GetShortName()};
        for (const CUcitel* p : rok.m_lstUcitelia) names[p] = {p->GetName(), p->GetShortName()};
        for (const CUcebna* p : rok.m_lstUcebne) names[p] = {p->GetName(), p->GetShortName()};
        for (const CTrieda* p : rok.m_lstTriedy) names[p] = {p->GetName(), p->GetShortName()};
        return names;
    }

    CPuxDoc m_doc;
    std::filesystem::path m_old, m_dir;
};

TEST_F(DocumentUtilityTest, HidingNamesTwiceRestoresThemAndTranslationsReplaceCodes) {
    CRok& rok = *m_doc.m_pRok;
    const auto before = Names();
    // There is no "trans.txt" in the folder yet, so every checked name becomes a code made from
    // the position counted from 1: the teacher at index 2 is "U3", the room at index 1 "C2", and a
    // subject has the bare number.
    ASSERT_TRUE(m_doc.OnCommand(41023));
    EXPECT_EQ(rok.m_lstUcitelia.GetAt(2)->GetName(), "U3");
    EXPECT_EQ(rok.m_lstUcitelia.GetAt(2)->GetShortName(), "U3");
    EXPECT_EQ(rok.m_lstPredmety.GetAt(0)->GetName(), "1");
    EXPECT_EQ(rok.m_lstUcebne.GetAt(1)->GetName(), "C2");
    EXPECT_EQ(rok.m_lstTriedy.GetAt(0)->GetName(), "T1");
    ASSERT_TRUE(m_doc.OnCommand(41023));
    EXPECT_EQ(Names(), before);
    // Restoring also empties the saved names, so nothing of the first swap is left over for the
    // next one.
    for (const CPredmet* p : rok.m_lstPredmety) EXPECT_TRUE(p->m_strSavedName.empty());

    // With the pair "Mathematics Maths" the subject keeps a translated name, no code.
    std::ofstream("trans.txt") << "Mathematics Maths\n";
    // Gives the subjects known names, whatever the generator called them, so that the pair matches
    // only the one renamed below and the last check can work out the expected name from the short
    // name.
    for (CPredmet* p : rok.m_lstPredmety) p->SetName("Subject " + p->GetShortName());
    CPredmet* pMaths = rok.m_lstPredmety.GetAt(1);
    pMaths->SetName("Mathematics A");
    pMaths->SetShortName("MA");
    m_doc.SwapNames(true);
    EXPECT_EQ(pMaths->GetName(), "Maths A");
    EXPECT_EQ(pMaths->GetShortName(), "MA");  // the short name was not changed by a pair
    EXPECT_EQ(rok.m_lstPredmety.GetAt(0)->GetName(), "1");
    // The translated subject at index 1 still counts in the numbering, so this one is "3" and not
    // "2".
    EXPECT_EQ(rok.m_lstPredmety.GetAt(2)->GetName(), "3");
    // The second call restores the original although the translation file is still there; it does
    // not translate the names once more.
    m_doc.SwapNames(true);
    EXPECT_EQ(pMaths->GetName(), "Mathematics A");

    // Without hiding, names no pair changes stay as they are.
    m_doc.SwapNames(false);
    EXPECT_EQ(pMaths->GetName(), "Maths A");
    // With false no codes are given out: only the pair's translation is applied, and this subject,
    // which no pair matches, keeps its full name.
    EXPECT_EQ(rok.m_lstPredmety.GetAt(0)->GetName(), "Subject " + rok.m_lstPredmety.GetAt(0)->GetShortName());
}

TEST_F(DocumentUtilityTest, NameTranslationsApplyInTurnToTheFirstOccurrence) {
    // Each line holds the text to find and its replacement. The pairs are applied in the order of
    // the file, each to the result of the one before.
    std::ofstream("pairs.txt") << "aa b\nba c\nzz y\n";
    std::string text = "aaaa";
    EXPECT_TRUE(ApplyNameTranslations(text, "pairs.txt"));
    // Replacing every "aa" would give "bb", which the second pair could not match. The third pair
    // finds nothing, yet the result is true because an earlier one changed the text.
    EXPECT_EQ(text, "ca");  // "aa" once gives "baa", the next pair works on that
    std::string other = "xyz";
    // A single "z" does not match "zz". False means that the text was not changed, and a file that
    // does not exist gives the same answer as one without a fitting pair.
    EXPECT_FALSE(ApplyNameTranslations(other, "pairs.txt"));
    EXPECT_FALSE(ApplyNameTranslations(other, "missing.txt"));
    EXPECT_EQ(other, "xyz");
}

TEST_F(DocumentUtilityTest, LockingAndUnlockingAllAskAndMarkTheTimetableModified) {
    CRok& rok = *m_doc.m_pRok;
    CKarta* pKarta = nullptr;
    // Keeps the first placed card as the witness for all the checks below.
    for (CKarta* p : rok.m_lstKarty)
        if (!pKarta && p->IsPlaced()) pKarta = p;
    ASSERT_NE(pKarta, nullptr);
    // The answer is queued before the command because the question comes up inside OnCommand.
    // After a No the card stays unlocked and the document unmodified.
    QueueAnswer(IDNO);
    m_doc.OnCommand(35906);
    EXPECT_FALSE(pKarta->IsLocked());
    EXPECT_FALSE(m_doc.IsModified());
    QueueAnswer(IDYES);
    m_doc.OnCommand(35906);
    EXPECT_TRUE(pKarta->IsLocked());
    EXPECT_TRUE(m_doc.IsModified());
    // Everything locked already: the question comes, nothing changes.
    m_doc.SetModifiedFlag(false);
    // Emptied so that the count of one below covers only the question of the next command.
    ClearAskedBoxes();
    QueueAnswer(IDYES);
    m_doc.OnCommand(35906);
    EXPECT_EQ(GetAskedBoxes().size(), 1u);
    EXPECT_FALSE(m_doc.IsModified());
    // Unlocking is a change of the file as locking is: closing without saving must ask.
    QueueAnswer(IDNO);
    m_doc.OnCommand(35907);
    EXPECT_TRUE(pKarta->IsLocked());
    EXPECT_FALSE(m_doc.IsModified());
    QueueAnswer(IDYES);
    m_doc.OnCommand(35907);
    EXPECT_FALSE(pKarta->IsLocked());
    EXPECT_TRUE(m_doc.IsModified());
    // Nothing locked any more: the question comes, nothing changes.
    m_doc.SetModifiedFlag(false);
    QueueAnswer(IDYES);
    m_doc.OnCommand(35907);
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(DocumentUtilityTest, LockingAndUnlockingAllAreUndoStepsOfTheirOwn) {
    // A card taken off is one step; locking all and unlocking all are one step each, as the
    // lock of one card is: Undo takes back the lock alone, Redo brings it back. Before, the
    // lock joined the step before it, so Undo also put the card back and Redo lost the locks.
    CRok& rok = *m_doc.m_pRok;
    // These pointers are used again after each undo and redo, so the undo has to put the state
    // back into the same card objects instead of making new ones.
    std::vector<CKarta*> placed;
    for (CKarta* p : rok.m_lstKarty)
        if (p->IsPlaced()) placed.push_back(p);
    // One card is taken off and at least one must remain; with none left, "all locked" and "none
    // locked" would both be 0 and the steps would prove nothing.
    ASSERT_GE(placed.size(), 2u);
    CKarta* pTaken = placed.back();
    placed.pop_back();
    // The undo history starts from the full timetable. The step is saved after the card is taken
    // off, which is the order the document expects: change first, then save.
    m_doc.ResetUndo();
    UnplaceKarta(pTaken);
    m_doc.SaveUndoAndSetModified();
    // Captures the list by reference and counts afresh on each call, so it gives the state after
    // the latest command.
    const auto locked = [&placed] {
        std::size_t n = 0;
        for (const CKarta* p : placed) n += p->IsLocked() ? 1 : 0;
        return n;
    };
    struct SStep {
        const char* what;
        int nCommand;  ///< 35906 lock all (answered Yes), 35907 unlock all, 57643 undo, 57644 redo
        std::size_t nLocked;
    };
    // After the last row the history stands just behind the taking off of the card: the two undos
    // have taken back the unlock and then the lock. That is why one more undo after the loop
    // reaches the card itself.
    const SStep steps[] = {
        {"lock all", 35906, placed.size()}, {"undo the lock", 57643, 0},        {"redo the lock", 57644, placed.size()},
        {"unlock all", 35907, 0},           {"undo the unlock", 57643, placed.size()},
        {"undo the lock again", 57643, 0},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.what);
        // Only these two commands ask. An answer queued for an undo or redo would stay in the
        // queue and be taken by a later question.
        if (step.nCommand == 35906 || step.nCommand == 35907) QueueAnswer(IDYES);
        m_doc.OnCommand(step.nCommand);
        EXPECT_EQ(locked(), step.nLocked);
        EXPECT_FALSE(pTaken->IsPlaced());  // the step before stays
        // Locking all passes over cards that are not placed.
        EXPECT_FALSE(pTaken->IsLocked());
    }
    m_doc.OnCommand(57643);  // and then that step
    EXPECT_TRUE(pTaken->IsPlaced());
}

// The flag is dropped only where both the first and the last name are empty; a last name alone is
// enough to keep it.
TEST_F(DocumentUtilityTest, SeparateNamesStayWhileOneNameIsThere) {
    CRok& rok = *m_doc.m_pRok;
    ASSERT_GE(rok.m_lstZiaci.GetCount(), 2);
    CZiak* pLastOnly = rok.m_lstZiaci.GetAt(0);
    CZiak* pNone = rok.m_lstZiaci.GetAt(1);
    pLastOnly->m_strFirstName.clear();
    pLastOnly->m_strLastName = "Novak";
    pLastOnly->m_bSplitName = true;
    pNone->m_strFirstName.clear();
    pNone->m_strLastName.clear();
    pNone->m_bSplitName = true;
    m_doc.ResetNameSplitFlags();
    EXPECT_TRUE(pLastOnly->m_bSplitName);
    EXPECT_FALSE(pNone->m_bSplitName);
}

TEST_F(DocumentUtilityTest, RoomEntriesChangeNothingWhenTheSelectionIsCancelled) {
    CRok& rok = *m_doc.m_pRok;
    CHodina* pHodina = rok.m_lstHodiny.GetAt(0);
    CObList lessons;
    lessons.AddTail(pHodina);
    CUcebna* pRoom = rok.m_lstUcebne.GetAt(0);
    const int nSlots = pHodina->GetSlotCount();
    // The chooser is static and so shared by all documents. Returning false stands for a cancelled
    // selection, which must leave both the slots and the modified flag untouched.
    CPuxDoc::SetRoomChooser([](CRok&, CObList&) { return false; });
    EXPECT_FALSE(m_doc.ConvertSingleDoubleLessons(LessonMenuRoomsFromSelection, nullptr, &lessons, true));
    EXPECT_EQ(pHodina->GetSlotCount(), nSlots);
    EXPECT_FALSE(m_doc.IsModified());
    CPuxDoc::SetRoomChooser([pRoom](CRok&, CObList& selection) {
        selection.AddTail(pRoom);
        return true;
    });
    EXPECT_TRUE(m_doc.ConvertSingleDoubleLessons(LessonMenuSameRoomsForAllSlots, nullptr, &lessons, true));
    EXPECT_TRUE(m_doc.IsModified());
    // Makes sure that the loop below has at least one slot to check.
    ASSERT_GE(pHodina->GetSlotCount(), 1);
    for (int k = 0; k < pHodina->GetSlotCount(); ++k) EXPECT_TRUE(pHodina->m_aSlotUcebne[k].Contains(pRoom));
    // The chooser set above holds a pointer to a room of this test's school, so it must not
    // outlive the test.
    CPuxDoc::SetRoomChooser({});
}

}  // namespace

namespace {

TEST_F(DocumentUtilityTest, PreviewRowCountsNeedTheSwitchAndTravelWithTheFile) {
    CRok& rok = *m_doc.m_pRok;
    CPuxDoc::SCommandState state;
    ASSERT_TRUE(m_doc.GetCommandState(41345, state));
    EXPECT_FALSE(state.bEnabled);  // the switch is off
    // The command is known, so OnCommand returns true even while it is disabled, but the count
    // stays 1 instead of becoming 4.
    EXPECT_TRUE(m_doc.OnCommand(41345));
    EXPECT_EQ(rok.m_nPreviewRowCount, 1);
    EXPECT_TRUE(m_doc.OnCommand(41340));
    EXPECT_TRUE(rok.m_bPreviewRows);
    // The count is the command number less 41341, so 41342 gives 1 and 41354 gives 13. Each
    // command must work straight after the one before, whichever count is set.
    for (int nId = 41342; nId <= 41354; ++nId) {
        EXPECT_TRUE(m_doc.OnCommand(nId));
        EXPECT_EQ(rok.m_nPreviewRowCount, nId - 41341);
        ASSERT_TRUE(m_doc.GetCommandState(nId, state));
        EXPECT_TRUE(state.bEnabled && state.bChecked) << nId;
    }
    EXPECT_TRUE(m_doc.OnCommand(42499));
    EXPECT_TRUE(rok.m_bPreviewRowsOption);
    CPuxDoc copy;
    ASSERT_TRUE(copy.LoadFromBytes(m_doc.SaveToBytes()));
    EXPECT_TRUE(copy.m_pRok->m_bPreviewRows);
    // 13 is what the last pass of the loop left behind.
    EXPECT_EQ(copy.m_pRok->m_nPreviewRowCount, 13);
    EXPECT_TRUE(copy.m_pRok->m_bPreviewRowsOption);
}

}  // namespace

namespace {

// Lessons held by class groups become lessons held by a class. Classes whose names start with the
// same character share one new subject and the first such class.
TEST_F(DocumentUtilityTest, StandardLessonsBecomeStudentBasedByTheClassInitial) {
    SSchoolSize size;
    size.nClasses = 3;
    size.nTeachers = 2;
    size.nRooms = 1;
    // No generated lessons, so the only group number in use is the 7 set below and the numbers
    // given out can be foretold.
    size.nLessons = 0;
    size.nStudents = 0;
    CPuxDoc doc;
    doc.AdoptRok(GenerateSchool(size, &doc));
    CRok& rok = *doc.m_pRok;
    ASSERT_EQ(rok.m_lstTriedy.GetCount(), 3);
    const char* names[] = {"1A", "1B", "2A"};
    // The first character decides: 1A and 1B belong together, 2A stands apart.
    for (int i = 0; i < 3; ++i) rok.m_lstTriedy.GetAt(i)->SetName(names[i]);
    auto* pBiology = new CPredmet;
    pBiology->SetName("Biology");
    pBiology->SetShortName("Bio");
    rok.AddPredmet(pBiology);
    std::vector<CHodina*> lessons;
    for (int i = 0; i < 3; ++i) {
        auto* pHodina = new CHodina;
        pHodina->AttachToRok(&rok);
        pHodina->m_pPredmet = pBiology;
        CSkupina* pWhole = rok.m_lstTriedy.GetAt(i)->GetEntireSkupina();
        ASSERT_NE(pWhole, nullptr);
        pHodina->m_lstSkupiny.AddTail(pWhole);
        rok.AddHodina(pHodina);
        lessons.push_back(pHodina);
    }
    // A lesson that is student-based already stays as it is.
    auto* pSeminar = new CHodina;
    pSeminar->AttachToRok(&rok);
    pSeminar->m_pPredmet = pBiology;
    pSeminar->m_lstSeminarTriedy.AddTail(rok.m_lstTriedy.GetAt(2));
    pSeminar->m_nSeminarGroup = 7;
    rok.AddHodina(pSeminar);
    // Counted after "Biology" was added, so the two extra subjects are exactly "Biology 1" and
    // "Biology 2".
    const int nSubjects = rok.m_lstPredmety.GetCount();

    ClearAskedBoxes();
    doc.ConvertStandardToStudentBased();
    EXPECT_TRUE(GetAskedBoxes().empty());
    ASSERT_EQ(rok.m_lstPredmety.GetCount(), nSubjects + 2);
    // The second lesson was held by 1B but is expected under 1A, the first class in the year with
    // the initial 1.
    const CTrieda* expectedClass[] = {rok.m_lstTriedy.GetAt(0), rok.m_lstTriedy.GetAt(0), rok.m_lstTriedy.GetAt(2)};
    const char* expectedSubject[] = {"Biology 1", "Biology 1", "Biology 2"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(lessons[i]->m_lstSkupiny.IsEmpty());
        ASSERT_EQ(lessons[i]->m_lstSeminarTriedy.GetCount(), 1);
        EXPECT_EQ(lessons[i]->m_lstSeminarTriedy.GetAt(0), expectedClass[i]);
        EXPECT_EQ(lessons[i]->m_pPredmet->GetName(), expectedSubject[i]);
        EXPECT_EQ(lessons[i]->m_nSeminar, 1);
        // Each lesson gets a number of its own, here 8, 9 and 10, even the two that share a
        // subject and a class.
        EXPECT_EQ(lessons[i]->m_nSeminarGroup, 8 + i);  // after the seminar lesson's 7
    }
    EXPECT_EQ(lessons[0]->m_pPredmet, lessons[1]->m_pPredmet);  // made once
    // The original subject has to survive the conversion, because this lesson still points to it.
    EXPECT_EQ(pSeminar->m_pPredmet, pBiology);
    EXPECT_EQ(pSeminar->m_nSeminarGroup, 7);
}

}  // namespace
