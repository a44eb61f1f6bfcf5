// The solver model's helpers over real records: card positions and their values,
// placement events, terms, room slots, rooms, buildings and room sets, and the model
// build over the generated school.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GeneratorTestYear.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/model/CBudovaHelper.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CMnozinaUcebniHelper.h"
#include "engine/model/CParameterKartaPozicia.h"
#include "engine/model/CParameterKartaUcebna.h"
#include "engine/model/CUcebnaHelper.h"
#include "fixtures/SchoolGenerator.h"
#include "lessons/CKarta.h"
#include "model/CObdobie.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_gen_test::TinyYear;

/// A node that records the events it hears.
class CEventRecorder : public CScriptObject {
public:
    // In the tests below code 2 is a card leaving its cells and code 1 a card entering them.
    void HandleEvent(int nCode, CObject* pSender) override { events.push_back({nCode, pSender}); }
    std::vector<std::pair<int, CObject*>> events;
    // Drops the senders, so a test can compare the bare order of the events.
    std::vector<int> Codes() const {
        std::vector<int> out;
        for (const auto& e : events) out.push_back(e.first);
        return out;
    }
};

struct ModelFixture : ::testing::Test {
    // Declared before alg, as is the host, so that the generator is destroyed first.
    TinyYear year;
    std::unique_ptr<CHeadlessGeneratorHost> host = MakeQuietHost();
    std::unique_ptr<CAlgoritmus> alg;

    // Call it after the test has finished changing the year, since the helpers are made from the
    // records as they are now. A second call replaces the generator, and helper pointers taken
    // before it are then no longer valid.
    void Build() {
        alg = std::make_unique<CAlgoritmus>(&year.rok, "", false, nullptr, false, host.get());
        alg->BuildModel();
    }
    CHodinaHelper* Lesson(CHodina* p) { return alg->GetHelperAs<CHodinaHelper>(p); }
    // Needs Build first and an index below the lesson's card count.
    CKartaHelper* Card(CHodina* p, int i) { return static_cast<CKartaHelper*>(Lesson(p)->m_Karty.GetAt(i)); }
    CUcebna* AddRoom(const std::string& name) {
        auto* p = new CUcebna;
        p->m_strName = p->m_strShortName = name;
        year.rok.AddUcebna(p);
        return p;
    }
    void SetSlotRooms(CHodina* pHodina, int nSlot, std::initializer_list<CUcebna*> rooms) {
        // Only ever raises the slot count, so filling slot 0 does not drop a higher slot. The
        // rooms are added to those the slot already has.
        pHodina->m_nSlotCount = std::max(pHodina->m_nSlotCount, nSlot + 1);
        for (CUcebna* p : rooms) pHodina->GetSlotList(nSlot).AddTail(p);
        pHodina->RebuildSlotUcebna();
    }
};

TEST_F(ModelFixture, BuildsHelpersForEveryRecord) {
    Build();
    EXPECT_FALSE(alg->m_bModelRefused);
    EXPECT_EQ(alg->GetHelpers(HelperKindHodina).GetCount(), year.rok.m_lstHodiny.GetCount());
    EXPECT_EQ(alg->GetHelpers(HelperKindKarta).GetCount(), year.rok.m_lstKarty.GetCount());
    EXPECT_EQ(alg->GetHelpers(HelperKindUcitel).GetCount(), 2);
    EXPECT_EQ(alg->GetHelpers(HelperKindUcebna).GetCount(), 1);
    // An assert, because the next line takes the first element.
    ASSERT_EQ(alg->GetHelpers(HelperKindBudova).GetCount(), 1);
    auto* pBudova = static_cast<CBudovaHelper*>(alg->GetHelpers(HelperKindBudova).GetAt(0));
    // No record stands behind this helper: it is the default building, which takes the rooms that
    // name none.
    EXPECT_EQ(pBudova->m_pBudova, nullptr);
    EXPECT_EQ(pBudova->GetObjectName(false), "B");
    EXPECT_EQ(pBudova->GetObjectName(true), "B (Default building)");
    auto* pRoom = alg->GetHelperAs<CUcebnaHelper>(year.room);
    EXPECT_EQ(pRoom->m_pBudovaHelper, pBudova) << "a room without a building";
    EXPECT_NE(alg->GetNamedNode("GlobalVolno"), nullptr);
}


TEST_F(ModelFixture, PositionValuesOfACard) {
    // A two-period lesson in a day of 8 periods from period 0: 7 start periods.
    year.rok.EnableZeroPeriod(true);
    year.rok.SetPeriodCount(8);
    CHodina* pDouble = year.AddLesson(year.s1, {year.t1}, {year.c2->GetEntireSkupina()});
    // One period beyond the first, so the last start in a day of 8 periods is the seventh.
    pDouble->m_nLength = 1;
    // Two week options, five day options, single periods: 2 x 5 x 8 values.
    year.rok.SetObdobieCounts(1, 2, 5);
    year.rok.SetPeriodCount(8);
    auto* pWeeks = new CTyzden;
    pWeeks->SetAnyOne(2);
    year.rok.AddObdobie(pWeeks);
    CHodina* pSingle = year.AddLesson(year.s2, {year.t2}, {year.c1->GetEntireSkupina()});
    pSingle->m_pTyzdenDef = pWeeks;
    Build();

    CParameterKartaPozicia* pTwo = Card(pDouble, 0)->m_pPozicia;
    EXPECT_EQ(pTwo->m_nP, 7);
    int w = 0, d = 0, h = 0;
    // Value 6 is the last start of the first day, which shows that the period runs fastest through
    // the values.
    ASSERT_TRUE(pTwo->Decode(6, w, d, h));
    EXPECT_EQ(h, 6);
    EXPECT_EQ(d, 1);

    CParameterKartaPozicia* pOne = Card(pSingle, 0)->m_pPozicia;
    EXPECT_EQ(pOne->GetValueCount(), 80);
    // 79 is the last of the 80 values: second week option, fifth day, eighth period. Week and day
    // come back as masks, so the fifth day is 1 << 4, while the period is an index counted from
    // the first period in use, here 0.
    ASSERT_TRUE(pOne->Decode(79, w, d, h));
    EXPECT_EQ(w, pWeeks->m_masks[1]);
    EXPECT_EQ(d, 1 << 4);
    EXPECT_EQ(h, 7);
    EXPECT_EQ(pOne->GetDocumentValue(), -1) << "an unplaced card";
    pOne->SetValue(79);
    EXPECT_EQ(Card(pSingle, 0)->GetDayKey(), 1 << 4);
    // The document value follows the move at once, with no write-back in between.
    EXPECT_EQ(pOne->GetDocumentValue(), 79);
    // 80 is one past the last value and -1 means unassigned; neither can be decoded.
    EXPECT_FALSE(pOne->Decode(80, w, d, h));
    EXPECT_FALSE(pOne->Decode(-1, w, d, h));
    // The decoded period follows the generator's first period in use when that changes.
    CAlgoritmus* pGenerator = pOne->GetAlgoritmus();
    const int nFirst = pGenerator->GetFirstPeriodIndex();
    // The offset is read on each call and not stored in the variable: value 79 turns from period 7
    // into 8 while its day stays the same.
    pGenerator->m_nFirstHodina = nFirst + 1;
    ASSERT_TRUE(pOne->Decode(79, w, d, h));
    EXPECT_EQ(h, 8);
    EXPECT_EQ(d, 1 << 4);
    pGenerator->m_nFirstHodina = nFirst;
    ASSERT_TRUE(pOne->Decode(79, w, d, h));
    EXPECT_EQ(h, 7);
}

TEST_F(ModelFixture, SameLessonPenaltyOnlyForSeveralCards) {
    CHodina* pTwoCards = year.rok.m_lstHodiny.GetAt(0);  // count 2
    CHodina* pOneCard = year.rok.m_lstHodiny.GetAt(1);
    Build();
    CParameterKartaPozicia* pFirst = Card(pTwoCards, 0)->m_pPozicia;
    CParameterKartaPozicia* pSecond = Card(pTwoCards, 1)->m_pPozicia;
    pFirst->SetValue(3);
    // The first card of the lesson already holds value 3, so the second is charged for the same
    // value and for no other.
    EXPECT_EQ(pSecond->GetValuePenalty(3), 1000003);
    EXPECT_EQ(pSecond->GetValuePenalty(4), 0);
    EXPECT_EQ(pFirst->GetValuePenalty(5), 0) << "0 while the variable is assigned";
    EXPECT_EQ(pSecond->GetValuePenalty(-1), 0);
    CParameterKartaPozicia* pAlone = Card(pOneCard, 0)->m_pPozicia;
    pAlone->SetValue(3);
    EXPECT_EQ(pAlone->GetValuePenalty(3), 0);
    // An assigned variable reports 0 anyway, so the check above does not yet tell a one-card
    // lesson apart. Only with the variable unassigned does the 0 come from the lesson having a
    // single card.
    pAlone->SetValue(-1);
    EXPECT_EQ(pAlone->GetValuePenalty(3), 0) << "a one-card lesson never gets the same-lesson code";
}

TEST_F(ModelFixture, MovesSendEveryRemovalBeforeAnyPlacement) {
    CUcebna* pOther = AddRoom("R2");
    CHodina* pHodina = year.rok.m_lstHodiny.GetAt(1);
    SetSlotRooms(pHodina, 0, {year.room, pOther});
    Build();
    CKartaHelper* pKarta = Card(pHodina, 0);
    // Three kinds of listener are compared: one for the card's position, one for its position and
    // rooms together, and one for each room, which hears only cards that enter or leave that room.
    CEventRecorder position;
    CEventRecorder rooms;
    pKarta->AddPositionListener(&position);
    pKarta->RegisterRoomNode(&rooms);
    CEventRecorder inR1;
    CEventRecorder inR2;
    auto* pR1 = alg->GetHelperAs<CUcebnaHelper>(year.room);
    auto* pR2 = alg->GetHelperAs<CUcebnaHelper>(pOther);
    pR1->AddRoomPositionNode(&inR1);
    pR2->AddRoomPositionNode(&inR2);

    pKarta->m_pPozicia->SetValue(2);
    pKarta->GetRoomSlot(0)->m_pParameter->SetValue(0);
    // Clears what the first placement sent, so the lists below hold the move alone.
    position.events.clear();
    rooms.events.clear();
    inR1.events.clear();
    pKarta->m_pPozicia->SetValue(9);  // a direct move of a placed card
    // The removal comes first, so a node that counts cards does not hold the moved card twice in
    // between.
    EXPECT_EQ(position.Codes(), (std::vector<int>{2, 1}));
    EXPECT_EQ(rooms.Codes(), (std::vector<int>{2, 1}));
    // The card keeps its room, yet the room hears it leave the old cells and enter the new ones.
    EXPECT_EQ(inR1.Codes(), (std::vector<int>{2, 1}));
    EXPECT_EQ(pKarta->m_pPozicia->GetValue(), 9);

    position.events.clear();
    rooms.events.clear();
    inR1.events.clear();
    // Value 1 is the second room of the slot's list.
    pKarta->GetRoomSlot(0)->m_pParameter->SetValue(1);  // room R1 -> R2
    EXPECT_TRUE(position.events.empty()) << "position listeners do not hear room changes";
    EXPECT_EQ(rooms.Codes(), (std::vector<int>{2, 1}));
    EXPECT_EQ(inR1.Codes(), (std::vector<int>{2}));
    // This recorder was never cleared: the card had not been in R2 before, so the entry is its
    // first event.
    EXPECT_EQ(inR2.Codes(), (std::vector<int>{1}));
    EXPECT_EQ(pKarta->GetRoom(0), pR2);
    EXPECT_EQ(pKarta->GetRoomSlot(0)->m_pParameter->GetValue(), 1);

    position.events.clear();
    pKarta->m_pPozicia->SetValue(-1);
    // Repeats the removal on the helper itself; the single code 2 below shows that a card already
    // away is not removed twice.
    pKarta->SetPosition(0, 0, -1);  // already away: nothing more
    EXPECT_EQ(position.Codes(), (std::vector<int>{2}));
    // The recorders are locals and die before the fixture's generator, so the model must let go of
    // them here.
    for (auto* p : {&position, &rooms}) pKarta->UnregisterNode(p);
    pR1->UnregisterNode(&inR1);
    pR2->UnregisterNode(&inR2);
}

TEST_F(ModelFixture, TermsAndRoomSlots) {
    year.rok.SetObdobieCounts(2, 1, 5);
    auto* pChoice = new CTerm;
    pChoice->SetAnyOne(2);
    year.rok.AddObdobie(pChoice);
    CHodina* pFree = year.AddLesson(year.s1, {year.t2}, {year.c2->GetEntireSkupina()});
    pFree->m_pTermDef = pChoice;
    CHodina* pLocked = year.AddLesson(year.s2, {year.t2}, {year.c2->GetEntireSkupina()});
    pLocked->m_pTermDef = pChoice;
    // The second option of the term choice, which the variable is expected to show as value 1.
    pLocked->m_nTerms = pChoice->m_masks[1];
    CKarta* pKarta = static_cast<CKarta*>(pLocked->m_lstKarty.GetHead());
    // Arguments: day mask for the third day, period 3, the lesson's term mask and week mask 1.
    ASSERT_TRUE(PlaceKarta(pKarta, 1 << 2, 3, pLocked->m_nTerms, 1));
    // Set before the build, which turns it into a document lock on the card's position and on its
    // lesson's term.
    pKarta->m_nLocked = 1;
    CHodina* pNoSlots = year.rok.m_lstHodiny.GetAt(1);
    pNoSlots->GetSlotList(0).AddTail(year.room);
    // Leaves a room in slot 0 while the count says there are no slots; the helper must still make
    // one slot for it.
    pNoSlots->m_nSlotCount = 0;
    pNoSlots->RebuildSlotUcebna();
    Build();

    CHodinaHelper* pSingle = Lesson(year.rok.m_lstHodiny.GetAt(0));
    EXPECT_EQ(pSingle->m_pTermVariable, nullptr) << "one term option";
    EXPECT_NE(pSingle->m_nTerm, 0);
    EXPECT_EQ(pSingle->m_nRoomSlotCount, 0) << "no room setting";
    CHodinaHelper* pFreeHelper = Lesson(pFree);
    ASSERT_NE(pFreeHelper->m_pTermVariable, nullptr);
    EXPECT_FALSE(pFreeHelper->m_pTermVariable->IsLocked());
    // No term is chosen yet, so the key is 0, unlike the lesson above whose only option is fixed.
    EXPECT_EQ(pFreeHelper->m_nTerm, 0);
    CHodinaHelper* pLockedHelper = Lesson(pLocked);
    ASSERT_NE(pLockedHelper->m_pTermVariable, nullptr);
    EXPECT_TRUE(pLockedHelper->m_pTermVariable->m_aLock[ParameterLockDocument]);
    EXPECT_EQ(pLockedHelper->m_nTerm, pChoice->m_masks[1]);
    EXPECT_EQ(pLockedHelper->m_pTermVariable->GetValue(), 1);
    CKartaHelper* pLockedCard = Card(pLocked, 0);
    EXPECT_TRUE(pLockedCard->m_pPozicia->IsLocked());
    EXPECT_EQ(pLockedCard->GetDayKey(), 1 << 2);
    EXPECT_EQ(pLockedCard->GetPeriod(), 3);
    EXPECT_EQ(Lesson(pNoSlots)->m_nRoomSlotCount, 1) << "a room setting with 0 slots gets 1 slot";

    // A card of a lesson without a term covers nothing; choosing the term places it.
    CKartaHelper* pFreeCard = Card(pFree, 0);
    // The position is accepted while the term is missing, but the card enters no cell until the
    // term is known.
    pFreeCard->m_pPozicia->SetValue(0);
    CSInteger* pPos = pFreeHelper->GetAggregate(PAK_POS);
    EXPECT_EQ(pPos->GetMaxValue(), 0);
    EXPECT_FALSE(pFreeCard->CoversCell(0, 0, 0, year.rok.GetFirstPeriod(), 0));
    CEventRecorder listener;
    pFreeCard->AddPositionListener(&listener);
    listener.events.clear();
    pFreeHelper->m_pTermVariable->SetValue(0);
    // A change of term goes out as a removal and a placement, even though the card covered no cell
    // before it.
    EXPECT_EQ(listener.Codes(), (std::vector<int>{2, 1}));
    EXPECT_EQ(pPos->GetMaxValue(), 1);
    EXPECT_TRUE(pFreeCard->CoversCell(0, 0, 0, year.rok.GetFirstPeriod(), 0));
    // The same cell in the other term stays free.
    EXPECT_FALSE(pFreeCard->CoversCell(1, 0, 0, year.rok.GetFirstPeriod(), 0));
    listener.events.clear();
    pFreeHelper->SetTerm(pFreeHelper->m_nTerm);
    EXPECT_TRUE(listener.events.empty()) << "the same key notifies nobody";
    pFreeCard->UnregisterNode(&listener);
}

TEST_F(ModelFixture, RoomsBuildingsAndRoomSets) {
    CUcebna* pA = AddRoom("A");
    CUcebna* pB = AddRoom("B");
    // Capacities of 0 and below are raised to 1, so such a room still takes one card per cell.
    pA->m_nMaxCardsPerPosition = 0;
    pB->m_nMaxCardsPerPosition = -3;
    year.room->m_nMaxCardsPerPosition = 2;
    CHodina* p0 = year.rok.m_lstHodiny.GetAt(0);
    CHodina* p1 = year.rok.m_lstHodiny.GetAt(1);
    SetSlotRooms(p0, 0, {pA, pB});
    // The same two rooms as for the other lesson, in another order and with one listed twice.
    SetSlotRooms(p1, 0, {pB, pA, pB});
    Build();
    EXPECT_EQ(alg->GetHelperAs<CUcebnaHelper>(pA)->m_nCapacity, 1);
    EXPECT_EQ(alg->GetHelperAs<CUcebnaHelper>(pB)->m_nCapacity, 1);
    EXPECT_EQ(alg->GetHelperAs<CUcebnaHelper>(year.room)->m_nCapacity, 2);
    CHodinaHelperPotrebnaUcebna* pSlot0 = Lesson(p0)->GetRoomSlot(0);
    CHodinaHelperPotrebnaUcebna* pSlot1 = Lesson(p1)->GetRoomSlot(0);
    EXPECT_EQ(pSlot0->m_pMnozina, pSlot1->m_pMnozina) << "the same rooms in another order share one set";
    EXPECT_EQ(pSlot1->m_UcebnaHelpers.GetCount(), 2) << "a room listed twice is listed once";
    EXPECT_EQ(pSlot0->m_pMnozina->m_Users.GetCount(), 2);
    // Two values and not three: the doubled room does not become a second choice.
    EXPECT_EQ(Card(p1, 0)->GetRoomSlot(0)->m_pParameter->GetValueCount(), 2);
    CFastObList all;
    for (CUcebna* p : year.rok.m_lstUcebne) all.Add(p);
    CFastObList found;
    // Every room of the year is offered, so each room set must be found as contained in it.
    FindContainedRoomSets(*alg, all, found);
    EXPECT_EQ(found.GetCount(), alg->GetHelpers(HelperKindMnozinaUcebni).GetCount());
    EXPECT_EQ(alg->GetHelperAs<CUcebnaHelper>(pA)->m_Hodiny.GetCount(), 2);
}

TEST(SolverModelLimits, AYearBeyondTheLimitsIsRefusedWithAWarning) {
    TinyYear year;
    CHodina* pHodina = year.rok.m_lstHodiny.GetAt(0);
    // The limit is 7 slots. The value is set before the build, which refuses the year and makes no
    // lesson helpers.
    pHodina->m_nSlotCount = 9;
    auto host = MakeQuietHost();
    CAlgoritmus alg(&year.rok, "", false, nullptr, false, host.get());
    alg.BuildModel();
    EXPECT_TRUE(alg.m_bModelRefused);
    EXPECT_EQ(alg.GetHelpers(HelperKindHodina).GetCount(), 0);
    // Searches all warnings for the text with both numbers, so other warnings around it do not
    // matter.
    bool bWarned = false;
    for (const std::string& text : pux_gen_test::Warnings(alg))
        bWarned = bWarned || text.find("room slots of a lesson 9 > 7") != std::string::npos;
    EXPECT_TRUE(bWarned);
}

TEST(SolverModelSchool, GeneratedSchoolReadsItsPlacements) {
    SSchoolSize size;
    size.nClasses = 6;
    size.nTeachers = 12;
    size.nRooms = 8;
    size.nLessons = 60;
    size.nStudents = 0;
    pux_gen_test::CTinyDocument doc;
    std::unique_ptr<CRok> pRok = GenerateSchool(size, &doc);
    auto host = MakeQuietHost();
    CAlgoritmus alg(pRok.get(), "", false, nullptr, false, host.get());
    alg.BuildModel();
    ASSERT_FALSE(alg.m_bModelRefused);
    // Counts placed cards in the year and placed helpers in the model apart from each other; the
    // two must agree right after the build, before any variable is set.
    int nPlacedCards = 0;
    int nPlacedHelpers = 0;
    for (CKarta* pKarta : pRok->m_lstKarty) nPlacedCards += pKarta->IsPlaced() ? 1 : 0;
    for (CObject* p : alg.GetHelpers(HelperKindKarta)) nPlacedHelpers += static_cast<CKartaHelper*>(p)->IsPlaced() ? 1 : 0;
    // Without a placed card the comparison below would be 0 against 0 and prove nothing.
    EXPECT_GT(nPlacedCards, 0);
    EXPECT_EQ(nPlacedHelpers, nPlacedCards);
}

}  // namespace
