// Undo snapshots on a generated school year: checkpoints, the depth limit, undo and
// redo of placing, removing and moving cards, rooms and locks, snapshots that no
// longer fit, and the document's undo commands.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "document/CPuxDoc.h"
#include "document/CUndo.h"
#include "document/PlacementView.h"
#include "fixtures/SchoolGenerator.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "records/CDozor.h"
#include "records/CPredmet.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "support/TestDocument.h"

namespace {

/// One card's placement state, with its lesson's terms choice.
struct SCardState {
    // Records are held as ids and positions, not pointers, so a capture stays comparable after
    // undo has deleted and remade the objects.
    int nLesson = 0, nCard = 0, nTerms = 0, nPlaced = 0, nPeriod = 0, nDays = 0, nWeeks = 0, nLocked = 0;
    std::array<int, CKarta::kSlotCount> rooms{};
    // The defaulted comparison covers each field, rooms included, so a field added to the struct
    // takes part without further code.
    bool operator==(const SCardState&) const = default;
};

// The result follows the order of the year's lesson list and of each lesson's cards. Two captures
// are therefore comparable only while those orders hold; a lesson moved within the list counts as
// a difference.
std::vector<SCardState> Capture(const CRok& rok) {
    std::vector<SCardState> out;
    for (const CHodina* pHodina : rok.m_lstHodiny) {
        int i = 0;
        for (CObject* p : pHodina->m_lstKarty) {
            const auto* pKarta = static_cast<const CKarta*>(p);
            SCardState s;
            s.nLesson = pHodina->GetRecordId();
            s.nCard = i++;
            s.nTerms = pHodina->m_nTerms;
            s.nPlaced = pKarta->m_nPlaced;
            // Placement fields are read for placed cards only. Values left over in a card that is
            // off the timetable thus stay 0 here and cannot make two equal states look different.
            if (pKarta->IsPlaced()) {
                s.nPeriod = pKarta->m_nPeriod;
                s.nDays = pKarta->m_nDays;
                s.nWeeks = pKarta->m_nWeeks;
                s.nLocked = pKarta->m_nLocked;
                for (int k = 0; k < CKarta::kSlotCount; ++k) {
                    const CUcebna* pRoom = pKarta->GetUcebnaInSlot(k);
                    // An empty slot is stored as 0, so a lost room shows up as a change from its
                    // id to 0.
                    s.rooms[static_cast<std::size_t>(k)] = pRoom ? pRoom->GetRecordId() : 0;
                }
            }
            out.push_back(s);
        }
    }
    return out;
}

/// Empty when both captures are equal, else where they first differ.
std::string Difference(const std::vector<SCardState>& a, const std::vector<SCardState>& b) {
    // The sizes are compared first because the loop indexes b with positions of a.
    if (a.size() != b.size()) return "card counts " + std::to_string(a.size()) + " / " + std::to_string(b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i])) {
            std::ostringstream s;
            // The text shows slot 0 and leaves out the weeks. When another slot or the weeks
            // differ, the result is still not empty, although the printed pairs may all be equal.
            s << "lesson " << a[i].nLesson << " card " << a[i].nCard << ": placed " << a[i].nPlaced << "/"
              << b[i].nPlaced << " period " << a[i].nPeriod << "/" << b[i].nPeriod << " days " << a[i].nDays << "/"
              << b[i].nDays << " lock " << a[i].nLocked << "/" << b[i].nLocked << " room0 " << a[i].rooms[0] << "/"
              << b[i].rooms[0] << " terms " << a[i].nTerms << "/" << b[i].nTerms;
            return s.str();
        }
    return {};
}

/// A grid view that counts what the undo repaints.
struct CRecordingView : ITriedyView {
    // Counts calls, not cards: one card repainted before and after its change adds 2.
    int nKartaRepaints = 0;
    void RepaintKarta(CKarta*) override { ++nKartaRepaints; }
    void RepaintObjectRows(CObject*) override {}
};

SSchoolSize SmallSchool() {
    SSchoolSize size;
    size.nClasses = 8;
    size.nTeachers = 16;
    size.nRooms = 12;
    size.nLessons = 120;
    size.nStudents = 40;
    size.nSeed = 7;
    return size;
}

// Gives each test a generated year, a CUndo over it and one card that has two allowed rooms. Tests
// change the cards directly and call Checkpoint themselves, since the undo object records a step
// only when told to.
class UndoYear : public ::testing::Test {
protected:
    void SetUp() override {
        m_pRok = GenerateSchool(SmallSchool(), &m_doc);
        // Give one placed single-period lesson a second allowed room, so a card can change rooms.
        for (CHodina* pHodina : m_pRok->m_lstHodiny) {
            CKarta* pPlaced = pHodina->FindPlacedKarta();
            // Passes over lessons without a placed card, with a length other than 0, or whose
            // placed card has no room in slot 0.
            if (!pPlaced || pHodina->m_nLength != 0 || !pPlaced->GetUcebnaInSlot(0)) continue;
            for (CUcebna* pRoom : m_pRok->m_lstUcebne)
                if (pRoom != pPlaced->GetUcebnaInSlot(0)) {
                    pHodina->GetSlotList(0).AddTail(pRoom);
                    // The resolved room list is separate from the slot list and has to be rebuilt
                    // after the slot list changes, or the added room would not count as allowed.
                    pHodina->RebuildSlotUcebna();
                    m_pRoomCard = pPlaced;
                    m_pOtherRoom = pRoom;
                    break;
                }
            break;
        }
        // Stops here when no lesson qualified, before any test dereferences the card.
        ASSERT_NE(m_pRoomCard, nullptr);
        m_nRoomCardDays = m_pRoomCard->m_nDays;
        // Created last, so that the state it starts from already includes the second room. The
        // first Checkpoint compares with that state, which is why a single change followed by one
        // Checkpoint gives one undo step.
        m_pUndo = std::make_unique<CUndo>(m_pRok.get());
    }

    // Returns the placed card number n, counting from 0, or null when there are fewer. n goes down
    // only at placed cards because IsPlaced is tested first: with n = 2, two placed cards are
    // passed over and the third is returned.
    CKarta* PlacedKarta(int n = 0) const {
        for (CKarta* p : m_pRok->m_lstKarty)
            if (p->IsPlaced() && n-- == 0) return p;
        return nullptr;
    }
    CKarta* UnplacedKarta() const {
        for (CKarta* p : m_pRok->m_lstKarty)
            if (!p->IsPlaced()) return p;
        return nullptr;
    }
    /// Moves a placed card to another period of its day, or places an unplaced one on day 0.
    static void Move(CKarta* pKarta, int nPeriod) {
        // Days and weeks are read before the card is taken off. They are bit masks: 1 stands for
        // day 0, and -1 has all bits set, for every week.
        const int nDays = pKarta->IsPlaced() ? pKarta->m_nDays : 1;
        const int nWeeks = pKarta->IsPlaced() ? pKarta->m_nWeeks : -1;
        UnplaceKarta(pKarta);
        // A fatal failure here leaves this helper only, so the calling test goes on. The room is
        // not put back either; a caller that wants it must assign it again.
        ASSERT_TRUE(PlaceKarta(pKarta, nDays, nPeriod, pKarta->m_pHodina->m_nTerms, nWeeks));
    }

public:
    // Starts over with a new year inside one test. The undo object goes before the year it works
    // on, and the card pointer is cleared so that the check in SetUp cannot pass on a pointer into
    // the old year.
    void Rebuild() {
        m_pUndo.reset();
        m_pRok.reset();
        m_pRoomCard = nullptr;
        m_pOtherRoom = nullptr;
        SetUp();
    }

    // These members are public because the breakYear functions reach them through a plain UndoYear
    // reference. Destruction runs in reverse order of declaration: the undo object goes first,
    // then the year, then the document the year was generated for.
    CTestDocument m_doc;
    std::unique_ptr<CRok> m_pRok;
    std::unique_ptr<CUndo> m_pUndo;
    CKarta* m_pRoomCard = nullptr;
    CUcebna* m_pOtherRoom = nullptr;
    // The day mask the room card had at the start, kept so that a test which moves the card can
    // still tell its original day.
    int m_nRoomCardDays = 0;
};

TEST_F(UndoYear, UnchangedCheckpointsLeaveNoTraceAndKeepTheRedoList) {
    CKarta* pKarta = PlacedKarta();
    // Chooses a period that differs from the present one, so that the checkpoint has a change to
    // record.
    Move(pKarta, pKarta->m_nPeriod == 1 ? 2 : 1);
    m_pUndo->Checkpoint();
    ASSERT_EQ(m_pUndo->Undo(), CUndo::StepRestored);
    ASSERT_EQ(m_pUndo->GetRedoCount(), 1);
    const int nUndo = m_pUndo->GetUndoCount();

    m_pUndo->Checkpoint();                 // nothing changed
    pKarta->m_pHodina->m_strName += "x";   // a rename is not part of any snapshot
    m_pUndo->Checkpoint();
    EXPECT_EQ(m_pUndo->GetUndoCount(), nUndo);
    // A real change would drop the redo list. It survives here because both checkpoints found a
    // state equal to the current snapshot.
    EXPECT_EQ(m_pUndo->GetRedoCount(), 1);
    EXPECT_EQ(m_pUndo->Redo(), CUndo::StepRestored);
}

TEST_F(UndoYear, KeepsTheNewestHundredSnapshots) {
    CKarta* pKarta = PlacedKarta();
    const auto start = Capture(*m_pRok);
    std::vector<std::vector<SCardState>> states;
    // One change more than the list can hold, so that exactly one snapshot must fall off.
    for (int i = 0; i < CUndo::kMaxUndo + 1; ++i) {
        // Flipping the lock makes each state differ from the one before it; a checkpoint of an
        // unchanged state would add nothing.
        pKarta->m_nLocked = 1 - pKarta->m_nLocked;
        pKarta->m_strText1 = std::to_string(i);  // outside the snapshot
        m_pUndo->Checkpoint();
        states.push_back(Capture(*m_pRok));
    }
    EXPECT_EQ(m_pUndo->GetUndoCount(), CUndo::kMaxUndo);
    // The loop above recorded kMaxUndo + 1 states. Going back kMaxUndo steps from the last one, at
    // index kMaxUndo, ends at index 0, which is states.front().
    for (int i = 0; i < CUndo::kMaxUndo; ++i) ASSERT_EQ(m_pUndo->Undo(), CUndo::StepRestored);
    // The state before the first change fell off the list: the oldest reachable is after it.
    EXPECT_EQ(Difference(Capture(*m_pRok), states.front()), "");
    EXPECT_NE(Difference(Capture(*m_pRok), start), "");
    EXPECT_EQ(m_pUndo->Undo(), CUndo::StepNothing);
    EXPECT_EQ(m_pUndo->GetRedoCount(), CUndo::kMaxUndo);
}

// The lock is part of a snapshot in its own right: a card that keeps its day, period and rooms
// must still produce a step when just its lock changes.
TEST_F(UndoYear, LockOnlyChangeIsAStep) {
    CKarta* pKarta = PlacedKarta();
    const int nLocked = pKarta->m_nLocked;
    pKarta->m_nLocked = 1 - nLocked;
    m_pUndo->Checkpoint();
    ASSERT_EQ(m_pUndo->GetUndoCount(), 1);
    ASSERT_EQ(m_pUndo->Undo(), CUndo::StepRestored);
    EXPECT_EQ(pKarta->m_nLocked, nLocked);
    ASSERT_EQ(m_pUndo->Redo(), CUndo::StepRestored);
    EXPECT_EQ(pKarta->m_nLocked, 1 - nLocked);
}

TEST_F(UndoYear, RoomOnlyChangeRestoresOnlyTheRoom) {
    CKarta* pKarta = m_pRoomCard;
    CUcebna* pOldRoom = pKarta->GetUcebnaInSlot(0);
    pKarta->m_nLocked = 1;  // taking the card off the timetable would drop the lock
    // Records the lock as a separate step, so that the step undone below contains the room change
    // and nothing else.
    m_pUndo->Checkpoint();
    const int nPeriod = pKarta->m_nPeriod, nDays = pKarta->m_nDays;

    pKarta->AssignUcebna(m_pOtherRoom, 0);
    m_pUndo->Checkpoint();
    CRecordingView view;
    ASSERT_EQ(m_pUndo->Undo(&view), CUndo::StepRestored);
    EXPECT_EQ(pKarta->GetUcebnaInSlot(0), pOldRoom);
    // The link between card and room is kept on both sides, so undo has to update the card lists
    // of both rooms as well as the card's slot.
    EXPECT_TRUE(pOldRoom->m_lstKarty.Contains(pKarta));
    EXPECT_FALSE(m_pOtherRoom->m_lstKarty.Contains(pKarta));
    // A restore that took the card off and placed it again would lose the lock, so the surviving 1
    // shows that only the room was exchanged.
    EXPECT_EQ(pKarta->m_nLocked, 1);
    EXPECT_EQ(pKarta->m_nPeriod, nPeriod);
    EXPECT_EQ(pKarta->m_nDays, nDays);
    EXPECT_EQ(view.nKartaRepaints, 2);  // before and after the room changed
}

TEST_F(UndoYear, EditingSessionUndoesAndRedoesStepByStep) {
    // The generator's sequence for a given seed is fixed by the C++ standard, and pick reduces it
    // with a plain remainder. A standard distribution could give different numbers on another
    // library.
    std::mt19937 rng(11);
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::vector<std::vector<SCardState>> states{Capture(*m_pRok)};
    // Forty steps run through the five kinds of edit eight times, in a fixed rotation; only the
    // cards and some periods are picked by the generator.
    for (int step = 0; step < 40; ++step) {
        switch (step % 5) {
        case 0:  // place a card
            // When no card is off the timetable, the step changes nothing and must leave no entry
            // in the history.
            if (CKarta* p = UnplacedKarta()) Move(p, 1 + pick(5));
            break;
        case 1:  // take a card off
            UnplaceKarta(PlacedKarta(pick(20)));
            break;
        case 2: {  // move a card with its room
            CKarta* p = PlacedKarta(pick(20));
            // The room is read before the move, because Move takes the card off and places it
            // without a room.
            CUcebna* pRoom = p->GetUcebnaInSlot(0);
            Move(p, p->m_nPeriod == 1 ? 3 : 1);
            if (pRoom) p->AssignUcebna(pRoom, 0);
            break;
        }
        case 3:  // switch the room card between its rooms
            m_pRoomCard->AssignUcebna(m_pRoomCard->GetUcebnaInSlot(0) == m_pOtherRoom
                                          ? static_cast<CUcebna*>(m_pRoomCard->m_pHodina->m_aResolvedUcebne[0].GetAt(0))
                                          : m_pOtherRoom,
                                      0);
            break;
        default: {  // lock a card
            CKarta* p = PlacedKarta(pick(20));
            p->m_nLocked = 1 - p->m_nLocked;
        }
        }
        m_pUndo->Checkpoint();
        // A state is stored just when it differs from the last one, the same rule Checkpoint
        // follows. This keeps states in step with the undo list.
        if (Difference(Capture(*m_pRok), states.back()) != "") states.push_back(Capture(*m_pRok));
    }
    // The list also contains the state before the first edit, hence the one extra. With 40 steps
    // the depth limit is not reached, so no snapshot has been dropped.
    ASSERT_EQ(m_pUndo->GetUndoCount() + 1, static_cast<int>(states.size()));

    // The last state is the present one, so the first undo leads to index size - 2. The condition
    // tests i and then lowers it, which lets the body run down to index 0 without the unsigned
    // value wrapping round inside it.
    for (std::size_t i = states.size() - 1; i-- > 0;) {
        ASSERT_EQ(m_pUndo->Undo(), CUndo::StepRestored) << "undo to state " << i;
        ASSERT_EQ(Difference(Capture(*m_pRok), states[i]), "") << "undo to state " << i;
    }
    EXPECT_FALSE(m_pUndo->CanUndo());
    for (std::size_t i = 1; i < states.size(); ++i) {
        ASSERT_EQ(m_pUndo->Redo(), CUndo::StepRestored) << "redo to state " << i;
        ASSERT_EQ(Difference(Capture(*m_pRok), states[i]), "") << "redo to state " << i;
    }
    EXPECT_FALSE(m_pUndo->CanRedo());
    // The rooms' card lists followed every step.
    for (CUcebna* pRoom : m_pRok->m_lstUcebne) {
        // Copies the list as undo and redo left it, then rebuilds it from the cards. The
        // comparison ignores order, since a rebuilt list may hold the same cards in another
        // sequence.
        const CFastObList kept(pRoom->m_lstKarty);
        pRoom->RebuildKartaList();
        EXPECT_TRUE(kept.IsEqualUnordered(pRoom->m_lstKarty)) << pRoom->m_strName;
    }
}

TEST_F(UndoYear, BatchIsOneStep) {
    {
        // The batch records its step when it goes out of scope, which is what the surrounding
        // braces are for: the count is 0 just before the closing brace and 1 after it.
        CUndoBatch batch(m_pUndo.get());
        for (int i = 0; i < 5; ++i) {
            // The card taken off in one round is no longer placed, so the next call finds a
            // different one and five cards change in all.
            UnplaceKarta(PlacedKarta());
            m_pUndo->Checkpoint();  // ignored inside the batch
            {
                // An inner batch that ends must not close the outer one. If it did, the changes
                // would be recorded in several steps.
                CUndoBatch inner(m_pUndo.get());
            }
        }
        EXPECT_EQ(m_pUndo->GetUndoCount(), 0);
    }
    EXPECT_EQ(m_pUndo->GetUndoCount(), 1);
    EXPECT_EQ(m_pUndo->m_bDisabled, 0);
}

TEST_F(UndoYear, ALessonTheHistoryMadeGoesWithItsStepAndComesBackWithRedo) {
    CRok& rok = *m_pRok;
    CPredmet* pMarker = rok.m_lstPredmety.GetAt(0);
    pMarker->m_bTemporary = true;
    CUcitel* pUcitel = rok.m_lstUcitelia.GetAt(0);
    const int nLessons = rok.m_lstHodiny.GetCount();
    // Looks the lesson up by id each time. Undo deletes the lesson and redo makes a new object, so
    // pMade must not be used after the first undo.
    const auto findMade = [&](int nId) -> CHodina* {
        for (CHodina* p : rok.m_lstHodiny)
            if (p->GetRecordId() == nId) return p;
        return nullptr;
    };
    // Another change first: a step of its own that the lesson's undo keeps.
    UnplaceKarta(PlacedKarta(3));
    m_pUndo->Checkpoint();
    const std::vector<SCardState> before = Capture(rok);

    // The key's step: the lesson made, its card placed, one checkpoint.
    CHodina* pMade = MakeTeacherMarkLesson(rok, pMarker, pUcitel, rok.FindAllTermEntry(), rok.FindAllTyzdenEntry());
    ASSERT_EQ(pMade->m_lstKarty.GetCount(), 1);
    // The day argument is a mask, so 2 means the day with index 1; 3 is the period.
    ASSERT_TRUE(PlaceKarta(static_cast<CKarta*>(pMade->m_lstKarty.GetHead()), 2, 3, pMade->m_nTerms, -1));
    const int nId = pMade->GetRecordId();
    // The lesson has to be noted before the checkpoint, so that this step knows the lesson belongs
    // to it. Without the note undo would have no reason to delete it, as the end of this test
    // shows with a lesson that was not noted.
    m_pUndo->NoteMadeLesson(*pMade);
    m_pUndo->Checkpoint();
    const std::vector<SCardState> after = Capture(rok);
    ASSERT_EQ(m_pUndo->GetUndoCount(), 2);

    CRecordingView view;
    ASSERT_EQ(m_pUndo->Undo(&view), CUndo::StepRestored);
    EXPECT_EQ(rok.m_lstHodiny.GetCount(), nLessons) << "undo takes the lesson away";
    EXPECT_EQ(findMade(nId), nullptr);
    EXPECT_EQ(Difference(Capture(rok), before), "") << "the earlier change stays";
    EXPECT_GE(view.nKartaRepaints, 1) << "the card's cell is repainted";
    ASSERT_EQ(m_pUndo->Redo(), CUndo::StepRestored);
    ASSERT_NE(findMade(nId), nullptr) << "redo makes the lesson again";
    EXPECT_EQ(findMade(nId)->m_pPredmet, pMarker);
    EXPECT_TRUE(findMade(nId)->m_lstUcitelia.Contains(pUcitel));
    EXPECT_EQ(Difference(Capture(rok), after), "") << "with its card where it stood";

    // Delete takes the lesson with its last card; undo brings both back, redo deletes again.
    rok.DeleteKarta(static_cast<CKarta*>(findMade(nId)->m_lstKarty.GetHead()));
    m_pUndo->Checkpoint();
    EXPECT_EQ(rok.m_lstHodiny.GetCount(), nLessons);
    ASSERT_EQ(m_pUndo->Undo(), CUndo::StepRestored);
    EXPECT_EQ(Difference(Capture(rok), after), "");
    ASSERT_EQ(m_pUndo->Redo(), CUndo::StepRestored);
    EXPECT_EQ(findMade(nId), nullptr);

    // Undone again, then another lesson takes the id: the redo no longer fits and changes nothing.
    ASSERT_EQ(m_pUndo->Undo(), CUndo::StepRestored);
    ASSERT_EQ(m_pUndo->Undo(), CUndo::StepRestored);
    ASSERT_EQ(findMade(nId), nullptr);
    // This lesson is made outside the history, with neither a note nor a checkpoint. It receives
    // the id that the waiting redo wants to give to its own lesson.
    CHodina* pOther = MakeTeacherMarkLesson(rok, pMarker, rok.m_lstUcitelia.GetAt(1), nullptr, nullptr);
    ASSERT_EQ(pOther->GetRecordId(), nId) << "the next free id";
    const std::vector<SCardState> taken = Capture(rok);
    // Redo must notice the clash before touching anything; otherwise the year would have two
    // lessons with one id, or the new lesson would be overwritten.
    EXPECT_EQ(m_pUndo->Redo(), CUndo::StepFailed);
    EXPECT_EQ(Difference(Capture(rok), taken), "");
    EXPECT_EQ(rok.m_lstHodiny.GetCount(), nLessons + 1);
    EXPECT_EQ(findMade(nId), pOther) << "the other lesson is left alone";
    // And a later step is undone without taking that lesson away: it was not made by the history.
    UnplaceKarta(PlacedKarta(0));
    m_pUndo->Checkpoint();
    ASSERT_EQ(m_pUndo->Undo(), CUndo::StepRestored);
    EXPECT_EQ(findMade(nId), pOther);
}

TEST_F(UndoYear, SnapshotsNameRecordsByIdNotByAddress) {
    CKarta* pKarta = m_pRoomCard;
    std::unique_ptr<CUndo_SavedObject> pSaved(CUndo_SavedObject::SaveLesson(*pKarta->m_pHodina));
    // Ten is the least a snapshot with a placed card can have: four leading values and six for the
    // card.
    ASSERT_GE(pSaved->m_Values.size(), 10u);
    EXPECT_EQ(pSaved->m_Values[0], pKarta->m_pHodina->GetRecordId());
    const int nCard = pKarta->m_pHodina->m_lstKarty.Find(pKarta);
    // Walks the saved values to this card's entry. Four values come first, then one for each
    // unplaced card and six for each placed one. If the card is second and the first is placed,
    // its entry starts at 4 + 6 = 10 and its room id is at index 15.
    std::size_t pos = 4;
    for (int i = 0; i < nCard; ++i)
        pos += static_cast<const CKarta*>(pKarta->m_pHodina->m_lstKarty.GetAt(i))->IsPlaced() ? 6 : 1;
    EXPECT_EQ(pSaved->m_Values[pos + 5], pKarta->GetUcebnaInSlot(0)->GetRecordId());

    // The lesson moves to the end of the year's list (as a lesson edit does): its id still finds it.
    CUcebna* pOldRoom = pKarta->GetUcebnaInSlot(0);
    pKarta->AssignUcebna(m_pOtherRoom, 0);
    m_pUndo->Checkpoint();
    CHodina* pHodina = pKarta->m_pHodina;
    // Removing and adding again changes the lesson's position without changing its id. A snapshot
    // that relied on positions would now restore another lesson's cards.
    m_pRok->m_lstHodiny.Remove(pHodina);
    m_pRok->m_lstHodiny.Add(pHodina);
    ASSERT_EQ(m_pUndo->Undo(), CUndo::StepRestored);
    EXPECT_EQ(pKarta->GetUcebnaInSlot(0), pOldRoom);
}

TEST_F(UndoYear, SnapshotThatNoLongerFitsChangesNothingAndResetsTheHistory) {
    // Each function makes one thing in the year disagree with the snapshot that the next undo is
    // going to restore.
    struct SCase {
        const char* name;
        std::function<void(UndoYear&)> breakYear;
    };
    const SCase cases[] = {
        {"lesson deleted",
         [](UndoYear& t) { t.m_pRok->DeleteHodina(t.m_pRoomCard->m_pHodina, true); }},
        {"card count changed",
         [](UndoYear& t) {
             // Raising the count lets CreateMissingKarta add a card, so the lesson has more cards
             // than the snapshot describes.
             ++t.m_pRoomCard->m_pHodina->m_nCount;
             t.m_pRok->CreateMissingKarta(t.m_pRoomCard->m_pHodina);
         }},
        {"room-slot count changed", [](UndoYear& t) { t.m_pRoomCard->m_pHodina->m_nSlotCount = 2; }},
        {"lesson id no longer unique",
         [](UndoYear& t) {
             for (CHodina* p : t.m_pRok->m_lstHodiny)
                 if (p != t.m_pRoomCard->m_pHodina) {
                     // With two lessons under one id the snapshot cannot tell which one it belongs
                     // to, so it must be refused and not applied to the first match.
                     p->m_nRecordId = t.m_pRoomCard->m_pHodina->GetRecordId();
                     break;
                 }
         }},
        {"saved room no longer allowed",
         [](UndoYear& t) {
             // The state to be restored has the card in the other room, so taking that room off
             // the list is what makes it unacceptable. The resolved list must be rebuilt for the
             // removal to count.
             t.m_pRoomCard->m_pHodina->GetSlotList(0).RemoveAllOf(t.m_pOtherRoom);
             t.m_pRoomCard->m_pHodina->RebuildSlotUcebna();
         }},
        {"saved day no longer allowed",
         [](UndoYear& t) {
             // Only a day the card was not on before the move stays allowed.
             const int nDay = t.m_nRoomCardDays == 1 ? 4 : 0;
             t.m_pRoomCard->m_pHodina->m_pDenDef = t.m_pRok->FindDenByIndex(nDay);
             ASSERT_NE(t.m_pRoomCard->m_pHodina->m_pDenDef, nullptr);
         }},
        {"damaged snapshot",
         [](UndoYear& t) {
             auto* pSaved = static_cast<CUndo_SavedRok*>(t.m_pUndo->m_UndoList.GetLast());
             // Six values keep the four leading ones and two of the first card's, so a placed
             // first card is cut off in the middle.
             for (CObject* p : pSaved->m_Objects) static_cast<CUndo_SavedObject*>(p)->m_Values.resize(6);
         }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild();
        // The undo entry: the card in the other room on another day.
        CKarta* pKarta = m_pRoomCard;
        pKarta->AssignUcebna(m_pOtherRoom, 0);
        m_pUndo->Checkpoint();
        // Picks day mask 2 if the card is on mask 1, and mask 1 otherwise, so the day differs from
        // the present one in both cases.
        const int nDays = pKarta->m_nDays == 1 ? 2 : 1;
        UnplaceKarta(pKarta);
        ASSERT_TRUE(PlaceKarta(pKarta, nDays, 1, pKarta->m_pHodina->m_nTerms, -1));
        m_pUndo->Checkpoint();
        // Going back and forth once before the damage shows that the step fits an intact year, so
        // the failure below comes from breakYear. It also ends with the step on the undo list
        // again.
        ASSERT_EQ(m_pUndo->Undo(), CUndo::StepRestored);
        ASSERT_EQ(m_pUndo->Redo(), CUndo::StepRestored);

        c.breakYear(*this);
        // Captured after the damage, because the damage itself may change cards; the undo must
        // leave this state as it finds it.
        const auto before = Capture(*m_pRok);
        EXPECT_EQ(m_pUndo->Undo(), CUndo::StepFailed);
        EXPECT_EQ(Difference(Capture(*m_pRok), before), "");
        // One snapshot that does not fit discards the whole history, the earlier room step
        // included.
        EXPECT_FALSE(m_pUndo->CanUndo());
        EXPECT_FALSE(m_pUndo->CanRedo());
        // A current snapshot must still exist after the reset, as the next Checkpoint needs a
        // state to compare with.
        ASSERT_NE(m_pUndo->m_pCurrent, nullptr);
    }
}

// --- the document's commands -----------------------------------------------------------------

struct CUndoHintView : IPuxDocView, ITriedyView {
    // Hint numbers in the order they arrive, so a test can ask for the last one whatever came
    // before it.
    std::vector<int> hints;
    void OnUpdate(CPuxDoc*, int nHint, CObject*) override { hints.push_back(nHint); }
    void RepaintKarta(CKarta*) override {}
    void RepaintObjectRows(CObject*) override {}
};

TEST_F(UndoYear, SupervisionDutiesUndoAndRedoAndAGoneTeacherDoesNotFit) {
    // Place, teacher, lock and number of each duty, in list order.
    const auto duties = [&] {
        // Lists the duties as plain numbers, with 0 for a missing place or teacher, so that
        // equality does not depend on the addresses of duties that undo may have made anew.
        std::vector<std::array<int, 5>> out;
        for (const CDozor* p : m_pRok->m_lstDozory)
            out.push_back({p->m_pUcebna ? p->m_pUcebna->GetRecordId() : 0,
                           p->m_pUcitel ? p->m_pUcitel->GetRecordId() : 0, p->m_nDay, p->m_nIndex,
                           p->m_bLocked ? 1 : 0});
        return out;
    };
    CUcebna* pRoom = m_pRok->m_lstUcebne.GetAt(0);
    CUcitel* pFirst = m_pRok->m_lstUcitelia.GetAt(0);
    // A teacher of no other duty, so that only the new duty names it.
    auto* pSecond = new CUcitel;
    pSecond->SetName("Second");
    m_pRok->AddUcitel(pSecond);
    const auto none = duties();
    m_pRok->FindOrAddDozor(pRoom, -1, -1, 0, 2, true)->m_pUcitel = pFirst;
    m_pUndo->Checkpoint();
    const auto one = duties();
    // The second step mixes a change to an existing duty, its teacher and lock, with a newly added
    // duty. Undo has to reverse the first and remove the second together.
    m_pRok->m_lstDozory.GetLast()->m_pUcitel = pSecond;
    m_pRok->m_lstDozory.GetLast()->m_bLocked = true;
    m_pRok->FindOrAddDozor(pRoom, -1, -1, 1, 3, false);
    m_pUndo->Checkpoint();
    const auto two = duties();
    ASSERT_EQ(two.size(), none.size() + 2);

    EXPECT_EQ(m_pUndo->Undo(), CUndo::StepRestored);
    EXPECT_EQ(duties(), one);
    EXPECT_EQ(m_pUndo->Undo(), CUndo::StepRestored);
    EXPECT_EQ(duties(), none);
    EXPECT_EQ(m_pUndo->Redo(), CUndo::StepRestored);
    EXPECT_EQ(m_pUndo->Redo(), CUndo::StepRestored);
    EXPECT_EQ(duties(), two);

    // A snapshot naming a teacher that is gone changes nothing.
    EXPECT_EQ(m_pUndo->Undo(), CUndo::StepRestored);
    // The teacher is taken off the list but not deleted, so the pointer stays valid and the line
    // at the end can give the teacher back to the year.
    m_pRok->m_lstUcitelia.RemoveAt(m_pRok->m_lstUcitelia.Find(pSecond));
    EXPECT_EQ(m_pUndo->Redo(), CUndo::StepFailed) << "the second teacher is gone";
    EXPECT_EQ(duties(), one);
    m_pRok->m_lstUcitelia.Add(pSecond);
}

TEST(UndoDocument, UndoAndRedoCommands) {
    CPuxDoc doc;
    doc.AdoptRok(GenerateSchool(SmallSchool(), &doc));
    // Cleared so that any later modified state comes from the commands under test and not from
    // adopting the year.
    doc.SetModifiedFlag(false);
    CUndoHintView view;
    doc.AddView(&view);
    EXPECT_FALSE(doc.OnUpdateEditUndo());
    doc.OnEditUndo();  // nothing to undo: no hint, not modified
    EXPECT_TRUE(view.hints.empty());
    EXPECT_FALSE(doc.IsModified());

    CKarta* pKarta = nullptr;
    for (CKarta* p : doc.m_pRok->m_lstKarty)
        if (p->IsPlaced()) {
            pKarta = p;
            break;
        }
    ASSERT_NE(pKarta, nullptr);
    const auto before = Capture(*doc.m_pRok);
    UnplaceKarta(pKarta);
    doc.SaveUndoAndSetModified();
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.OnUpdateEditUndo());

    // Cleared again, because undo must mark the document as modified by itself; the flag set with
    // the edit would hide a missing one.
    doc.SetModifiedFlag(false);
    // Pretends the error pane is open, so that the 0 expected after undo proves the command closed
    // it.
    doc.m_bErrorPaneOpen = 1;
    view.hints.clear();
    doc.OnEditUndo();
    EXPECT_EQ(Difference(Capture(*doc.m_pRok), before), "");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.m_bErrorPaneOpen, 0);
    ASSERT_FALSE(view.hints.empty());
    EXPECT_EQ(view.hints.back(), 26);
    EXPECT_FALSE(doc.OnUpdateEditUndo());
    EXPECT_TRUE(doc.OnUpdateEditRedo());

    doc.OnEditRedo();
    // The pointer taken before the undo is still used here: restoring a placement changes the card
    // in place and does not replace the object.
    EXPECT_FALSE(pKarta->IsPlaced());
    EXPECT_TRUE(doc.OnUpdateEditUndo());
    // The view is declared after the document and is therefore destroyed first, so it has to be
    // taken off the document's list before the test ends.
    doc.RemoveView(&view);
}

}  // namespace

namespace {

/// A placed single-period card with a room in slot 0, of a lesson whose slot 0 lists that
/// room; null when the year has none.
CKarta* UndoTestCardWithRoom(CRok& rok, const CKarta* pOther) {
    // pOther may be null, in which case nothing is excluded. Otherwise both that card and the
    // other cards of its lesson are passed over, so the result belongs to a different lesson.
    for (CKarta* pKarta : rok.m_lstKarty) {
        if (pKarta == pOther || !pKarta->IsPlaced() || !pKarta->m_pHodina || pKarta->m_pHodina->m_nLength != 0)
            continue;
        if (pOther && pOther->m_pHodina == pKarta->m_pHodina) continue;
        if (pKarta->GetUcebnaInSlot(0) && pKarta->m_pHodina->GetSlotList(0).Contains(pKarta->GetUcebnaInSlot(0)))
            return pKarta;
    }
    return nullptr;
}

}  // namespace

TEST(UndoLessonEdit, ALessonEditIsAStepAndLaterStepsUndoFromTheStateAfterIt) {
    CPuxDoc doc;
    doc.AdoptRok(GenerateSchool(SmallSchool(), &doc));
    CRok& rok = *doc.m_pRok;
    // Starts the history from the adopted year, so that the count of 1 expected later comes from
    // the lesson edit alone.
    doc.ResetUndo();
    CUndo& undo = *doc.GetUndo();

    // The edit: the lesson's slot 0 offers another room instead of the card's, so the card
    // loses its room (the slot no longer allows it).
    CKarta* pEdited = UndoTestCardWithRoom(rok, nullptr);
    ASSERT_NE(pEdited, nullptr);
    CHodina* pHodina = pEdited->m_pHodina;
    CUcebna* pOldRoom = pEdited->GetUcebnaInSlot(0);
    CUcebna* pNewRoom = nullptr;
    for (CUcebna* pRoom : rok.m_lstUcebne)
        if (pRoom != pOldRoom && !pNewRoom) pNewRoom = pRoom;
    ASSERT_NE(pNewRoom, nullptr);
    pHodina->GetSlotList(0).RemoveAll();
    pHodina->GetSlotList(0).AddTail(pNewRoom);
    pHodina->RebuildSlotUcebna();
    // The edit makes the lesson's cards anew: the card is found again by its place in the list.
    int nEditedIndex = -1;
    for (int i = 0; i < pHodina->m_lstKarty.GetCount(); ++i)
        if (pHodina->m_lstKarty.GetAt(i) == pEdited) nEditedIndex = i;
    ASSERT_GE(nEditedIndex, 0);
    // No checkpoint is called in this test before the count is checked, so ModifyHodina itself has
    // to record the edit as a step.
    ASSERT_TRUE(rok.ModifyHodina(pHodina, false, nullptr, -1, -1));
    ASSERT_GT(pHodina->m_lstKarty.GetCount(), nEditedIndex);
    // The old card pointer must not be used after the edit, since the card may have been replaced;
    // the index noted before leads to its successor.
    pEdited = static_cast<CKarta*>(pHodina->m_lstKarty.GetAt(nEditedIndex));
    ASSERT_TRUE(pEdited->IsPlaced());
    EXPECT_EQ(pEdited->GetUcebnaInSlot(0), nullptr);
    EXPECT_EQ(undo.GetUndoCount(), 1) << "the lesson edit is a step of its own";

    // A card moved after the edit: undo brings it back and leaves the edit as it was.
    CKarta* pMoved = UndoTestCardWithRoom(rok, pEdited);
    ASSERT_NE(pMoved, nullptr);
    const int nPeriod = pMoved->m_nPeriod, nDays = pMoved->m_nDays, nWeeks = pMoved->m_nWeeks;
    CUcebna* pMovedRoom = pMoved->GetUcebnaInSlot(0);
    UnplaceKarta(pMoved);
    // Moves the card by one period: back from any period but the first, and forward from the
    // first, so the target does not fall below the year's first period.
    ASSERT_TRUE(PlaceKarta(pMoved, nDays, nPeriod == rok.GetFirstPeriod() ? nPeriod + 1 : nPeriod - 1,
                           pMoved->m_pHodina->m_nTerms, nWeeks));
    doc.SaveUndoAndSetModified();
    ASSERT_TRUE(undo.CanUndo());
    doc.OnEditUndo();
    EXPECT_EQ(pMoved->m_nPeriod, nPeriod) << "the move is undone";
    EXPECT_EQ(pMoved->GetUcebnaInSlot(0), pMovedRoom);
    // If the history still held the lesson as it was before the edit, undoing the move could bring
    // the old room back here or fail and reset the list. The empty slot and the remaining step
    // rule out both.
    EXPECT_EQ(pEdited->GetUcebnaInSlot(0), nullptr) << "the edit stays";
    EXPECT_TRUE(undo.CanUndo()) << "the history was not reset: the edit's step is still there";
}
