// Cards: room slots and the rooms' card lists, the archive form with its version
// gates, the JSON form, the exchange row, list columns and the year's card operations.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CFastObList.h"
#include "core/JSONNode.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "model/DbColumnContext.h"
#include "platform/CArchive.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "support/ArchiveTestUtil.h"
#include "support/TestDocument.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

/// A year with one class (one group), rooms 3, 5 and 8, a two-slot double lesson (id 7)
/// and a one-slot single lesson (id 9), both of the class's group, all terms and weeks.
struct CardYear {
    CTestDocument doc;
    // The declaration order matters here: rok is built with the address of doc, so doc has to be
    // constructed before it and destroyed after it.
    CRok rok{&doc};
    CTrieda* pTrieda = nullptr;
    CSkupina* pSkupina = nullptr;
    CUcebna* r3 = nullptr;
    CUcebna* r5 = nullptr;
    CUcebna* r8 = nullptr;
    CHodina* pDouble = nullptr;
    CHodina* pSingle = nullptr;

    // The steps depend on each other: the class exists before the group that points at it, and
    // AddLesson puts pSkupina into every lesson, so the group is complete before the two lessons
    // are made.
    CardYear() {
        pTrieda = new CTrieda;
        pTrieda->m_nRecordId = 1;
        pTrieda->m_strName = pTrieda->m_strShortName = "1A";
        pTrieda->AttachOwner(&rok);
        rok.m_lstTriedy.Add(pTrieda);
        pSkupina = new CSkupina;
        pSkupina->m_strNazov = "whole";
        pSkupina->m_bEntireClass = 1;
        // The group is linked from three sides: it points at its class, the class lists it, and
        // the year lists it. Test cards reach the class's card list through this chain of lesson,
        // group and class.
        pSkupina->m_pTrieda = pTrieda;
        pTrieda->m_lstSkupiny.AddTail(pSkupina);
        rok.AddSkupina(pSkupina);
        r3 = AddRoom(3, "Room 3", "R3");
        r5 = AddRoom(5, "Room 5", "R5");
        r8 = AddRoom(8, "Lab", "L");
        // The last argument counts the periods after the first one, so length 1 is a lesson of two
        // periods and length 0 a lesson of one. The middle argument is the number of room slots
        // and is set independently of the length.
        pDouble = AddLesson(7, 2, 1);
        pSingle = AddLesson(9, 1, 0);
    }

    CUcebna* AddRoom(int nId, const std::string& name, const std::string& shortName) {
        auto* p = new CUcebna;
        p->m_nRecordId = nId;
        p->m_strName = name;
        p->m_strShortName = shortName;
        rok.AddUcebna(p);
        return p;
    }

    // Gives the lesson the test group and the entries for all terms, weeks and days before handing
    // it to the year. The caller picks the id, which the archive and JSON tests later use to find
    // the lesson again.
    CHodina* AddLesson(int nId, int nSlots, int nLength) {
        auto* p = new CHodina;
        p->m_nRecordId = nId;
        p->AttachToRok(&rok);
        p->m_nSlotCount = nSlots;
        p->m_nLength = nLength;
        p->m_lstSkupiny.AddTail(pSkupina);
        p->m_pTermDef = rok.FindAllTermEntry();
        p->m_pTyzdenDef = rok.FindAllTyzdenEntry();
        p->m_pDenDef = rok.FindAllDenEntry();
        p->m_nTerms = 1;
        rok.AddHodina(p);
        return p;
    }

    // The lesson is set before AddKarta because the year files the card under its lesson and class
    // as well, and m_pHodina is the link it has to follow. The new card is unplaced and holds no
    // room.
    CKarta* NewCard(CHodina* pHodina) {
        auto* p = new CKarta;
        p->m_pHodina = pHodina;
        rok.AddKarta(p);
        return p;
    }

    /// A card of the double lesson, placed on day 2 at period 3 in week 0, rooms 3 and 5.
    CKarta* PlacedCard() {
        CKarta* p = NewCard(pDouble);
        // Days are a bit mask, so day index 2 is 1 << 2 = 4. Placing comes before the rooms
        // because an unplaced card takes none. EXPECT is used since the ASSERT macros need a
        // function returning void.
        EXPECT_TRUE(PlaceKarta(p, 1 << 2, 3, 1, 1));
        p->AssignUcebna(r3, 0);
        p->AssignUcebna(r5, 1);
        return p;
    }
};

/// Every room's card list equals (regardless of order) what a rebuild from the cards gives.
void ExpectRoomListsExact(CRok& rok, const std::string& where) {
    // Rebuilding replaces the list under test, so the kept list is copied first. The rebuilt list
    // then stays in the room, which means a deviation is reported at the step that caused it and
    // does not spread to the following steps.
    for (CUcebna* pUcebna : rok.m_lstUcebne) {
        const CFastObList kept(pUcebna->m_lstKarty);
        pUcebna->RebuildKartaList();
        EXPECT_TRUE(kept.IsEqualUnordered(pUcebna->m_lstKarty)) << where << ", room " << pUcebna->m_strName;
    }
}

// Gives one id for each of the seven slots, with 0 for an empty slot, so no test room may have id
// 0. Each call also checks the invariant that a slot's assigned flag is 1 exactly when the slot
// holds a room.
std::vector<int> SlotIds(const CKarta& k) {
    std::vector<int> ids;
    for (int i = 0; i < CKarta::kSlotCount; ++i) {
        const CUcebna* p = k.GetUcebnaInSlot(i);
        ids.push_back(p ? p->GetRecordId() : 0);
        EXPECT_EQ(k.m_anUcebnaAssigned[static_cast<std::size_t>(i)], p ? 1 : 0) << "slot " << i;
    }
    return ids;
}

/// Loads the bytes into a new card of the year (at the document's version); the card is
/// owned by the returned pointer, not the year.
std::unique_ptr<CKarta> LoadKarta(CRok& rok, const Bytes& bytes, std::size_t* pRemaining = nullptr) {
    auto p = std::make_unique<CKarta>();
    // The owner is attached before reading because the card looks up its lesson and rooms by id in
    // that year, and the version that steers the layout comes from the year's document.
    p->AttachOwner(&rok);
    CArchive ar(bytes);
    p->Serialize(ar);
    // Reached when Serialize returns without throwing. Callers start their variable at 1, so a 0
    // afterwards shows both that this line ran and that every byte was consumed.
    if (pRemaining) *pRemaining = ar.GetRemaining();
    return p;
}

// Builds the expected or hand-made archive bytes through CArchive itself, so that the tests spell
// out the order of the values and leave their encoding to the archive.
class Writer {
public:
    Writer& operator<<(int v) {
        // The fixed width makes each int take four bytes in the archive, which the size
        // calculation for the unplaced card relies on.
        m_ar << static_cast<std::int32_t>(v);
        return *this;
    }
    Writer& operator<<(const char* s) {
        // Converting to std::string selects the archive's text form; an empty text takes one byte
        // there.
        m_ar << std::string(s);
        return *this;
    }
    // Returns a copy of the buffer, so the bytes outlive the Writer, as the garbage case built
    // inside a lambda needs.
    Bytes Bytes_() const { return m_ar.GetBuffer(); }

private:
    CArchive m_ar;
};

// The flag of ExchangeJson gives the direction: true fills the node from the card, false changes
// the card from the node.
std::string JsonOf(CKarta& k) {
    JSONNode node;
    k.ExchangeJson(node, true);
    return node.ToText();
}

void ReadJson(CKarta& k, const std::string& text) {
    std::string error;
    auto node = JSONNode::Parse(text, &error);
    // A failed ASSERT leaves this helper but not the calling test, which goes on with an unchanged
    // card. The ASSERT is also why the function returns void.
    ASSERT_TRUE(node) << error;
    k.ExchangeJson(*node, false);
}

/// Keys are the records' ids; lists join them with ",".
struct IdContext : IDbColumnContext {
    std::string GetObjectKeyText(const CRokObject& record, int) const override { return std::to_string(record.GetRecordId()); }
    bool SetObjectKeyText(CRokObject&, int, const std::string&) override { return false; }
    std::string GetCustomFieldName(int) const override { return {}; }
    // A missing record gives an empty key, not "0", so an absent link cannot be mistaken for a
    // record with that id.
    std::string GetKeyOf(const CRokObject* p, int) const override { return p ? std::to_string(p->GetRecordId()) : ""; }
    std::string GetKeyList(const CFastObList& list, int) const override {
        std::string s;
        // The separator is added once s has content: ids 3 and 5 give "3", then "3,5", and an
        // empty list gives an empty text. The cast requires that the list holds year records.
        for (CObject* p : list) s += (s.empty() ? "" : ",") + std::to_string(static_cast<CRokObject*>(p)->GetRecordId());
        return s;
    }
    // Day indexes count from 0 and exported day numbers from this base, so day index 2 appears as
    // "3" in the row test.
    int GetDayNumberBase() const override { return 1; }
};

// --- archive ----------------------------------------------------------------------------------

TEST(KartaArchive, PlacedTwoSlotCardBytes) {
    CardYear y;
    CKarta* k = y.PlacedCard();
    k->m_nLocked = 1;
    k->m_strText1 = "a";
    k->m_strText2 = "b";
    k->m_strText3 = "c";
    Writer expected;
    // Each slot flag says whether a room id follows the lesson id. Slots 0 and 1 are set here, so
    // exactly two ids are written, and the five empty slots cost nothing beyond their flags.
    expected << -1 << 1 << 1 << 0 << 0 << 0 << 0 << 0  // marker, slot flags
             << 1 << "a" << "b" << 1                   // placed, texts, locked
             << 7 << 3 << 5                            // lesson id, room ids
             << 1 << -1 << 3 << 1 << 0 << 4 << 1       // position block
             << "c";
    EXPECT_EQ(StoreToBytes(*k), expected.Bytes_());
}

// Checks the round trip twice over: named fields one by one, then the whole card by storing the
// copy again and comparing the bytes.
TEST(KartaArchive, RoundTripKeepsEveryStoredField) {
    CardYear y;
    CKarta* k = y.PlacedCard();
    k->m_nLocked = 1;
    k->m_strText1 = "one";
    k->m_strText3 = "three";
    const Bytes bytes = StoreToBytes(*k);
    std::size_t nRemaining = 1;
    auto copy = LoadKarta(y.rok, bytes, &nRemaining);
    EXPECT_EQ(nRemaining, 0u);
    // Comparing pointers works because the copy is loaded into the same year, where id 7 resolves
    // to the very lesson the original card has.
    EXPECT_EQ(copy->m_pHodina, y.pDouble);
    // The outer parentheses are needed: the preprocessor would otherwise split the braced list at
    // its commas into further macro arguments.
    EXPECT_EQ(SlotIds(*copy), (std::vector<int>{3, 5, 0, 0, 0, 0, 0}));
    EXPECT_EQ(copy->m_nPeriod, 3);
    EXPECT_EQ(copy->m_nDays, 4);
    EXPECT_EQ(copy->m_nWeeks, 1);
    EXPECT_EQ(copy->m_nLocked, 1);
    EXPECT_EQ(copy->m_strText1, "one");
    EXPECT_EQ(copy->m_strText3, "three");
    // Storing the copy again also covers stored values that have no check of their own above, such
    // as the second text.
    EXPECT_EQ(StoreToBytes(*copy), bytes);
    // Loading leaves the rooms' lists to the year.
    EXPECT_EQ(y.r3->m_lstKarty.GetCount(), 1);
}

TEST(KartaArchive, UnplacedCardHasNoPositionBlock) {
    CardYear y;
    CKarta* k = y.NewCard(y.pDouble);
    const Bytes bytes = StoreToBytes(*k);
    // The eleven ints are the marker, seven slot flags, the placed flag, the locked flag and the
    // lesson id. With all flags at 0 there are no room ids, so the size is 44 + 3 = 47 bytes.
    EXPECT_EQ(bytes.size(), 4u * 11 + 3);  // 11 ints and three empty texts of one byte each
    auto copy = LoadKarta(y.rok, bytes);
    EXPECT_FALSE(copy->IsPlaced());
    EXPECT_EQ(copy->m_nPeriod, -1);
    EXPECT_EQ(StoreToBytes(*copy), bytes);
}

// One hand-written card and the state expected right after loading, before any old position is
// applied.
struct OldCardCase {
    const char* name;
    int nVersion;
    std::function<void(Writer&)> write;
    // An old card can count as placed while its period is still -1 and its days are 0, because its
    // position waits in the old fields until ApplyOldPosition turns it into masks.
    bool bPlaced;
    int nPeriod;
    int nDays;
    // The cases whose position is out of range keep week mask 1 although they load unplaced, while
    // the card stored as unplaced has 0.
    int nWeeks;
    std::vector<int> rooms;
    const char* text3;
    // Holds the day index read from a layout without masks. Cards with masks, and cards that load
    // unplaced, are expected to have kNoOldDay here.
    int nOldDay;
};

// Each case is one card written by hand in the layout of its version. The versions sit on or next
// to the points where the layout changes, and the later cases keep version 802 and vary one value
// at a time.
TEST(KartaArchive, VersionGatesAndRanges) {
    // Head of the current layout for the double lesson with rooms 3 and 5.
    const auto head7 = [](Writer& w, int nPlaced) {
        // The order is marker, seven flags with slots 0 and 1 set, placed flag, two texts, locked
        // flag, lesson id 7 and the room ids 3 and 5. The position block, if any, and the third
        // text are added by the case.
        w << -1 << 1 << 1 << 0 << 0 << 0 << 0 << 0 << nPlaced << "x" << "y" << 0 << 7 << 3 << 5;
    };
    // In the position block the second int is the old day index, the third the period and the
    // fourth the length; the masks for days and weeks come sixth and seventh. So "1, 2, 3, 1, 0"
    // at version 38 means day 2, period 3, and with no masks present the day ends up in m_nOldDay.
    const std::vector<OldCardCase> cases = {
        {"v37 reads four slot flags", 37,
         [](Writer& w) { w << -1 << 1 << 1 << 0 << 0 << 1 << "x" << "y" << 0 << 7 << 3 << 5 << 1 << 2 << 3 << 1 << 0; },
         true, -1, 0, 1, {3, 5, 0, 0, 0, 0, 0}, "", 2},
        {"v38 reads seven slot flags", 38,
         [&](Writer& w) { head7(w, 1); w << 1 << 2 << 3 << 1 << 0; },
         true, -1, 0, 1, {3, 5, 0, 0, 0, 0, 0}, "", 2},
        {"oldest layout: the first int is slot 0's flag", 30,
         [](Writer& w) { w << 1 << 1 << "x" << "y" << 0 << 7 << 8 << 1 << 4 << 2 << 1 << 0; },
         true, -1, 0, 1, {8, 0, 0, 0, 0, 0, 0}, "", 4},
        {"v21 has no fifth position int", 21,
         [](Writer& w) { w << 1 << 1 << "x" << "y" << 0 << 7 << 8 << 1 << 1 << 5 << 1; },
         true, -1, 0, 1, {8, 0, 0, 0, 0, 0, 0}, "", 1},
        {"v60 reads the third text", 60,
         [&](Writer& w) { head7(w, 1); w << 1 << 2 << 3 << 1 << 0 << "t3"; },
         true, -1, 0, 1, {3, 5, 0, 0, 0, 0, 0}, "t3", 2},
        {"v206 reads the masks", 206,
         [&](Writer& w) { head7(w, 1); w << 1 << -1 << 6 << 1 << 0 << 8 << 1 << "t3"; },
         true, 6, 8, 1, {3, 5, 0, 0, 0, 0, 0}, "t3", CKarta::kNoOldDay},
        {"day 10 loads unplaced", 802,
         [&](Writer& w) { head7(w, 1); w << 1 << 10 << 3 << 1 << 0 << 4 << 1 << ""; },
         false, -1, 0, 1, {0, 0, 0, 0, 0, 0, 0}, "", CKarta::kNoOldDay},
        {"period 32 loads unplaced", 802,
         [&](Writer& w) { head7(w, 1); w << 1 << -1 << 32 << 1 << 0 << 4 << 1 << ""; },
         false, -1, 0, 1, {0, 0, 0, 0, 0, 0, 0}, "", CKarta::kNoOldDay},
        {"length 30 loads unplaced", 802,
         [&](Writer& w) { head7(w, 1); w << 1 << -1 << 3 << 30 << 0 << 4 << 1 << ""; },
         false, -1, 0, 1, {0, 0, 0, 0, 0, 0, 0}, "", CKarta::kNoOldDay},
        {"a negative period loads unplaced", 802,
         [&](Writer& w) { head7(w, 1); w << 1 << -1 << -4 << 1 << 0 << 4 << 1 << ""; },
         false, -1, 0, 1, {0, 0, 0, 0, 0, 0, 0}, "", CKarta::kNoOldDay},
        {"an unknown room id leaves the slot empty", 802,
         [](Writer& w) {
             // Id 99 belongs to no room. It still has to be consumed, or the 5 behind it would not
             // reach slot 1 and the position block would be read from the wrong place. Slot 0's
             // flag was stored as 1 and must be cleared.
             w << -1 << 1 << 1 << 0 << 0 << 0 << 0 << 0 << 1 << "x" << "y" << 0 << 7 << 99 << 5;
             w << 1 << -1 << 3 << 1 << 0 << 4 << 1 << "";
         },
         true, 3, 4, 1, {0, 5, 0, 0, 0, 0, 0}, "", CKarta::kNoOldDay},
        {"an unplaced card holds no room", 802,
         [&](Writer& w) { head7(w, 0); w << ""; },
         false, -1, 0, 0, {0, 0, 0, 0, 0, 0, 0}, "", CKarta::kNoOldDay},
    };
    for (const OldCardCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh year for every case, since the version is set on its document and nothing may
        // carry over to the next layout. The loaded card is declared later and is therefore
        // destroyed before its year.
        CardYear y;
        y.doc.m_nVersion = c.nVersion;
        Writer w;
        c.write(w);
        std::size_t nRemaining = 1;
        auto k = LoadKarta(y.rok, w.Bytes_(), &nRemaining);
        // This is the real check of the version gates: a reader that expects one int too few
        // leaves bytes over, and one that expects too many runs into the end of the archive.
        EXPECT_EQ(nRemaining, 0u);
        EXPECT_EQ(k->IsPlaced(), c.bPlaced);
        EXPECT_EQ(k->m_nPeriod, c.nPeriod);
        EXPECT_EQ(k->m_nDays, c.nDays);
        EXPECT_EQ(k->m_nWeeks, c.nWeeks);
        EXPECT_EQ(SlotIds(*k), c.rooms);
        EXPECT_EQ(k->m_strText3, c.text3);
        EXPECT_EQ(k->m_nOldDay, c.nOldDay);
    }
}

// Version 100 has the third text but not yet the masks, so day 4 and period 2 are held back by
// loading and turned into a position by a separate call.
TEST(KartaArchive, OldPositionIsAppliedByTheYear) {
    CardYear y;
    y.doc.m_nVersion = 100;
    Writer w;
    w << -1 << 1 << 0 << 0 << 0 << 0 << 0 << 0 << 1 << "" << "" << 0 << 9 << 8 << 1 << 4 << 2 << 0 << 0 << "";
    auto k = LoadKarta(y.rok, w.Bytes_());
    // The lesson is the single one with a length of 0, and room 8 is already in slot 0. What is
    // still missing is the position, which loading has put aside.
    EXPECT_EQ(k->m_nOldPeriod, 2);
    EXPECT_TRUE(k->ApplyOldPosition());
    // Day index 4 becomes the mask 1 << 4 = 16, while the period is taken over as it is.
    EXPECT_EQ(k->m_nDays, 1 << 4);
    EXPECT_EQ(k->m_nPeriod, 2);
    EXPECT_TRUE(k->IsPlaced());
    EXPECT_EQ(k->GetUcebnaInSlot(0), y.r8);
    EXPECT_FALSE(k->ApplyOldPosition());  // only once
}

TEST(KartaArchive, DamagedInputThrowsAndNeverCrashes) {
    CardYear y;
    CKarta* k = y.PlacedCard();
    const Bytes bytes = StoreToBytes(*k);
    // Every proper prefix is tried, from no bytes up to all but the last. Each must throw because
    // the third text closes the card, so even the longest prefix ends before the reader is done.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(LoadKarta(y.rok, cut), CArchiveException) << "prefix " << n;
    }
    // A card whose lesson is missing skips its room ids and stays without a lesson.
    Writer w;
    // Slots 0 and 1 are flagged but no lesson has id 555. The ids 3 and 5 must still be read past,
    // or the third text would be taken from the wrong bytes and the remaining count would not be
    // 0.
    w << -1 << 1 << 1 << 0 << 0 << 0 << 0 << 0 << 0 << "" << "" << 0 << 555 << 3 << 5 << "";
    std::size_t nRemaining = 1;
    auto orphan = LoadKarta(y.rok, w.Bytes_(), &nRemaining);
    EXPECT_EQ(nRemaining, 0u);
    EXPECT_EQ(orphan->m_pHodina, nullptr);
    EXPECT_EQ(SlotIds(*orphan), (std::vector<int>(7, 0)));
    // Garbage: either a clear archive error or some card, never a crash.
    const std::vector<Bytes> garbage = {
        Bytes(64, 0xFF), Bytes(64, 0x7F), Bytes(3, 0x01),
        [] { Writer g; g << 12345 << 1 << 0x7FFFFFFF; return g.Bytes_(); }(),
    };
    // Bytes of 0xFF read as -1 in every int and so pass for the marker, 0x7F gives huge positive
    // values, and three bytes are too short for even one int. An exception of another type leaves
    // the loop and fails the test.
    for (const Bytes& b : garbage) {
        try {
            (void)LoadKarta(y.rok, b);
        } catch (const CArchiveException&) {
        }
    }
}

// --- room slots ------------------------------------------------------------------------------------

TEST(KartaSlots, AssignmentRules) {
    CardYear y;
    CKarta* k = y.NewCard(y.pSingle);
    k->AssignUcebna(y.r3, 0);  // unplaced: nothing
    EXPECT_EQ(k->GetUcebnaInSlot(0), nullptr);
    EXPECT_TRUE(y.r3->m_lstKarty.IsEmpty());

    ASSERT_TRUE(PlaceKarta(k, 1, 1, 1, 1));
    k->m_anUcebnaAssigned[1] = 1;
    k->AssignUcebna(y.r3, 1);  // slot 1 of a one-slot lesson: flag cleared, nothing assigned
    EXPECT_EQ(k->m_anUcebnaAssigned[1], 0);
    EXPECT_EQ(k->GetUcebnaInSlot(1), nullptr);
    EXPECT_TRUE(y.r3->m_lstKarty.IsEmpty());
    // The valid slot numbers are 0 to 6, so -1 and 7 are the nearest ones outside. Both must be
    // ignored without touching the card or the room's list.
    k->AssignUcebna(y.r3, -1);
    k->AssignUcebna(y.r3, 7);
    EXPECT_TRUE(y.r3->m_lstKarty.IsEmpty());
    // The card is placed and its single slot is still empty, so being placed is not enough for all
    // rooms to count as assigned.
    EXPECT_FALSE(k->AreAllUcebnaAssigned());

    k->AssignUcebna(y.r3, 0);
    EXPECT_TRUE(k->AreAllUcebnaAssigned());
    EXPECT_TRUE(k->HasUcebna(y.r3));
    EXPECT_FALSE(k->HasUcebna(y.r5));
    EXPECT_EQ(k->GetUcebnaNames(", ", false), "Room 3");
    // Room 3 becomes the class's home classroom: a one-slot card there is labelled " ".
    EXPECT_EQ(k->GetUcebnaLabel(), "R3");
    // Checked before room 3 joins the class's list and again after it, so the change comes from
    // that list and not from the assignment.
    EXPECT_FALSE(k->IsInHomeUcebna());
    y.pTrieda->m_lstUcebne.AddTail(y.r3);
    EXPECT_TRUE(k->IsHomeUcebnaInSlot(0));
    EXPECT_TRUE(k->IsInHomeUcebna());
    EXPECT_EQ(k->GetUcebnaLabel(), " ");
    // A home room in slot 0 does not make slot 1 count as home, since that slot holds no room.
    EXPECT_FALSE(k->IsHomeUcebnaInSlot(1));
}

TEST(KartaSlots, NamesAndListsOfTwoSlots) {
    CardYear y;
    CKarta* k = y.PlacedCard();
    EXPECT_EQ(k->GetUcebnaNames("/", false), "Room 3/Room 5");
    EXPECT_EQ(k->GetUcebnaShortNames(","), "R3,R5");
    EXPECT_EQ(k->GetUcebnaLabel(), "R3,R5");
    CFastObList rooms;
    // The list starts with a room the card does not have. A count of 2 afterwards shows that
    // GetUcebna replaces the content, whereas AppendUcebna below adds to it.
    rooms.Add(y.r8);
    k->GetUcebna(rooms);
    EXPECT_EQ(rooms.GetCount(), 2);
    // Room 3 replaces room 5 in slot 1 and now fills both slots. Appending its two entries to the
    // two already in the list gives 4, and the room in turn lists the card twice, once per slot.
    k->AssignUcebna(y.r3, 1);
    k->AppendUcebna(rooms);
    EXPECT_EQ(rooms.GetCount(), 4);  // duplicates kept
    EXPECT_EQ(y.r3->m_lstKarty.GetCount(), 2);
}

// The operations that can change which card sits in which room. They are written as data so that a
// new sequence needs only a new row.
enum class Op { Place, Assign, Release, Remove, ReleaseAll, Unplace, DeleteRoom, DeleteCard };

// Fields that an operation does not use are ignored: nSlot matters to Assign and Release, nRoom to
// Assign, Remove and DeleteRoom.
struct Step {
    Op op;
    int nCard;  // index into the case's cards
    int nRoom;  // 0: r3, 1: r5, 2: r8, -1: none
    int nSlot;
};

TEST(KartaSlots, RoomCardListsStayExact) {
    // Cards 0 and 1 belong to the double lesson, card 2 to the single one. In the first case room
    // 8 replaces room 3 in slot 0, slot 1 is released twice, and room 3 returns to slot 0; the
    // lists must follow after each of the seven steps.
    const std::vector<std::pair<const char*, std::vector<Step>>> cases = {
        {"assign, replace, release",
         {{Op::Place, 0, -1, 0}, {Op::Assign, 0, 0, 0}, {Op::Assign, 0, 1, 1}, {Op::Assign, 0, 2, 0},
          {Op::Release, 0, -1, 1}, {Op::Release, 0, -1, 1}, {Op::Assign, 0, 0, 0}}},
        {"one room in two slots, removed",
         {{Op::Place, 0, -1, 0}, {Op::Assign, 0, 1, 0}, {Op::Assign, 0, 1, 1}, {Op::Remove, 0, 1, 0},
          {Op::Remove, 0, -1, 0}, {Op::Assign, 0, 1, 1}}},
        {"several cards share a room",
         {{Op::Place, 0, -1, 0}, {Op::Place, 1, -1, 0}, {Op::Place, 2, -1, 0}, {Op::Assign, 0, 0, 0},
          {Op::Assign, 1, 0, 0}, {Op::Assign, 2, 0, 0}, {Op::Release, 0, -1, 0}, {Op::ReleaseAll, 1, -1, 0},
          {Op::Assign, 1, 0, 1}}},
        {"unplacing releases, unplaced cards take nothing",
         {{Op::Place, 0, -1, 0}, {Op::Assign, 0, 0, 0}, {Op::Assign, 0, 1, 1}, {Op::Unplace, 0, -1, 0},
          {Op::Assign, 0, 0, 0}, {Op::Release, 0, -1, 0}, {Op::Place, 0, -1, 0}, {Op::Assign, 0, 2, 1}}},
        {"slots outside the lesson",
         {{Op::Place, 2, -1, 0}, {Op::Assign, 2, 0, 1}, {Op::Assign, 2, 0, 6}, {Op::Assign, 2, 0, 99},
          {Op::Release, 2, -1, -3}, {Op::Assign, 2, 1, 0}}},
        {"deleting a room and a card",
         {{Op::Place, 0, -1, 0}, {Op::Place, 1, -1, 0}, {Op::Assign, 0, 0, 0}, {Op::Assign, 1, 0, 1},
          {Op::Assign, 1, 1, 0}, {Op::DeleteRoom, 0, 0, 0}, {Op::DeleteCard, 1, -1, 0}, {Op::Assign, 0, 1, 1}}},
    };
    for (const auto& [name, steps] : cases) {
        SCOPED_TRACE(name);
        CardYear y;
        std::vector<CKarta*> cards = {y.NewCard(y.pDouble), y.NewCard(y.pDouble), y.NewCard(y.pSingle)};
        std::vector<CUcebna*> rooms = {y.r3, y.r5, y.r8};
        int nStep = 0;
        for (const Step& s : steps) {
            CKarta* k = cards[static_cast<std::size_t>(s.nCard)];
            // A room index of -1 becomes a null pointer, so the row that removes room -1 tests
            // RemoveUcebna with no room at all.
            CUcebna* r = s.nRoom >= 0 ? rooms[static_cast<std::size_t>(s.nRoom)] : nullptr;
            switch (s.op) {
            // The card's index serves as its day, which puts the three cards on days 0, 1 and 2 in
            // the same period, where they do not overlap.
            case Op::Place: (void)PlaceKarta(k, 1 << s.nCard, 2, 1, 1); break;
            case Op::Assign: k->AssignUcebna(r, s.nSlot); break;
            case Op::Release: k->ReleaseUcebna(s.nSlot); break;
            case Op::Remove: k->RemoveUcebna(r); break;
            case Op::ReleaseAll: k->ReleaseAllUcebna(); break;
            case Op::Unplace: UnplaceKarta(k); break;
            case Op::DeleteRoom:
                y.rok.DeleteUcebna(r);
                // The entry is cleared so that a later step cannot reach the deleted room; it
                // would get null instead. Rows must not use a deleted card again, as the
                // operations call methods on it.
                rooms[static_cast<std::size_t>(s.nRoom)] = nullptr;
                break;
            case Op::DeleteCard:
                y.rok.DeleteKarta(k);
                cards[static_cast<std::size_t>(s.nCard)] = nullptr;
                break;
            }
            // Checked after every step and over every room still in the year, not just the one
            // touched, so a stale entry left in another room shows up at once. Steps are numbered
            // from 0.
            ExpectRoomListsExact(y.rok, "step " + std::to_string(nStep++));
        }
    }
}

// --- placing ---------------------------------------------------------------------------------------

TEST(KartaPlace, PlaceAndUnplace) {
    CardYear y;
    CKarta* k = y.NewCard(y.pDouble);
    // The refused calls come first and share one card, so the check that it is still unplaced
    // covers all of them.
    EXPECT_FALSE(PlaceKarta(nullptr, 1, 1, 1, 1));
    EXPECT_FALSE(PlaceKarta(k, 0, 1, 1, 1));   // no day
    EXPECT_FALSE(PlaceKarta(k, 1, -1, 1, 1));  // no period
    EXPECT_FALSE(PlaceKarta(k, 1, 32, 1, 1));
    EXPECT_FALSE(k->IsPlaced());
    ASSERT_TRUE(PlaceKarta(k, 1 << 3, 4, 1, 1));
    EXPECT_FALSE(PlaceKarta(k, 1, 1, 1, 1));  // already placed
    // The second placement asked for period 1 on day 0. The old values 4 and 1 << 3 = 8 show that
    // a refusal leaves the position alone.
    EXPECT_EQ(k->m_nPeriod, 4);
    EXPECT_EQ(k->m_nDays, 8);
    // The last two arguments are day index and period, and -1 matches anything. The card starts at
    // period 4 on day 3 and covers two periods, so 5 is inside, 6 is outside, and day 2 does not
    // match.
    EXPECT_TRUE(k->CoversSlot(-1, -1, -1, -1));
    EXPECT_TRUE(k->CoversSlot(0, 0, 3, 5));
    EXPECT_FALSE(k->CoversSlot(0, 0, 3, 6));
    EXPECT_FALSE(k->CoversSlot(0, 0, 2, 4));

    k->AssignUcebna(y.r8, 0);
    k->m_nLocked = 1;
    UnplaceKarta(k);
    // Unplacing a card with exactly one room remembers that room's full name, "Lab" and not the
    // short "L". It also clears the position and the lock and takes the card out of the room's
    // list.
    EXPECT_EQ(k->m_strLastUcebna, "Lab");
    EXPECT_FALSE(k->IsPlaced());
    EXPECT_EQ(k->m_nPeriod, -1);
    EXPECT_EQ(k->m_nDays, 0);
    EXPECT_EQ(k->m_nLocked, 0);
    EXPECT_TRUE(y.r8->m_lstKarty.IsEmpty());
    // Even the query that matches anything fails for an unplaced card.
    EXPECT_FALSE(k->CoversSlot(-1, -1, -1, -1));

    // Two rooms: the last-room name is not replaced.
    ASSERT_TRUE(PlaceKarta(k, 1, 1, 1, 1));
    k->AssignUcebna(y.r3, 0);
    k->AssignUcebna(y.r5, 1);
    UnplaceKarta(k);
    EXPECT_EQ(k->m_strLastUcebna, "Lab");
}

TEST(KartaPlace, CollisionsOfRecordsCards) {
    CardYear y;
    CKarta* a = y.NewCard(y.pDouble);  // periods 3-4
    CKarta* b = y.NewCard(y.pSingle);
    CKarta* c = y.NewCard(y.pSingle);
    ASSERT_TRUE(PlaceKarta(a, 1 << 1, 3, 1, 1));
    // Placement succeeds although period 4 on this day is already covered by the first card.
    // PlaceKarta does not check for collisions; finding them is left to the functions tested
    // below.
    ASSERT_TRUE(PlaceKarta(b, 1 << 1, 4, 1, 1));
    ASSERT_TRUE(PlaceKarta(c, 1 << 1, 5, 1, 1));
    EXPECT_TRUE(a->OverlapsWith(*b));
    // The first card ends with period 4 and this one starts at 5, so neighbours that merely touch
    // do not overlap.
    EXPECT_FALSE(a->OverlapsWith(*c));
    CFastObList out;
    CollectKartaCollidingFrom(y.rok.m_lstKarty, out, *b);
    EXPECT_EQ(out.GetCount(), 2);  // a and b itself
    out.Clear();
    // Asks for day 1, period 4, where the double card in its second period and the single card in
    // its first are found. The same call again must add nothing.
    CollectKartaAtSlotFrom(y.rok.m_lstKarty, out, 0, 0, 1, 4);
    CollectKartaAtSlotFrom(y.rok.m_lstKarty, out, 0, 0, 1, 4);
    EXPECT_EQ(out.GetCount(), 2);  // no duplicates
}

// --- JSON ----------------------------------------------------------------------------------------

TEST(KartaJson, UnplacedCardAndPlacingByDays) {
    CardYear y;
    CKarta* k = y.NewCard(y.pDouble);
    JSONNode node;
    k->ExchangeJson(node, true);
    // An unplaced card writes empty texts instead of -1 or 0 for its position, so the reader can
    // tell "no position" from a real period 0.
    EXPECT_EQ(node.FindChild("period")->GetValueText(), "");
    EXPECT_EQ(node.FindChild("days")->GetValueText(), "");
    EXPECT_EQ(node.FindChild("weeks")->GetValueText(), "");
    EXPECT_EQ(node.FindChild("lessonid")->GetInt(), 7);
    const JSONNode* pRooms = node.FindChild("classroomids");
    // The array has one entry for each slot of the lesson, two here and not seven. Empty slots are
    // written as empty strings to keep the later slots at their index.
    ASSERT_EQ(pRooms->GetItemCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(pRooms->GetItem(i)->GetKind(), JSONNode::String);
        EXPECT_EQ(pRooms->GetItem(i)->GetValueText(), "");
    }

    // Each character of "days" stands for one day, so the 1 at index 2 in "00100" gives the mask 1
    // << 2 = 4. The classroom entries go by slot: room 5 into slot 0, nothing into slot 1.
    ReadJson(*k, R"({"period": 3, "days": "00100", "weeks": "1", "classroomids": [5, ""]})");
    EXPECT_TRUE(k->IsPlaced());
    EXPECT_EQ(k->m_nDays, 1 << 2);
    EXPECT_EQ(k->GetDenIndex(), 2);
    EXPECT_EQ(k->m_nPeriod, 3);
    EXPECT_EQ(k->m_nWeeks, 1);
    EXPECT_EQ(SlotIds(*k), (std::vector<int>{5, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(y.r5->m_lstKarty.IsEmpty());  // the year rebuilds the lists
}

TEST(KartaJson, RoundTripUnchanged) {
    CardYear y;
    CKarta* k = y.PlacedCard();
    k->m_nLocked = 1;
    const std::string text = JsonOf(*k);
    // The copy has an owner but no lesson and is not registered in the year, so its lesson and
    // rooms can come only from the ids in the text.
    CKarta copy;
    copy.AttachOwner(&y.rok);
    ReadJson(copy, text);
    EXPECT_EQ(JsonOf(copy), text);
    EXPECT_EQ(copy.m_pHodina, y.pDouble);
    EXPECT_EQ(SlotIds(copy), (std::vector<int>{3, 5, 0, 0, 0, 0, 0}));

    // The unplaced form must survive as well: its empty texts have to be read back as no position
    // and written the same way again.
    CKarta* u = y.NewCard(y.pSingle);
    const std::string unplaced = JsonOf(*u);
    CKarta copy2;
    copy2.AttachOwner(&y.rok);
    ReadJson(copy2, unplaced);
    EXPECT_EQ(JsonOf(copy2), unplaced);
}

// Every text is read into a card that is already placed with rooms 3 and 5, so the expected rooms
// show which slots a bad member leaves alone and which it empties.
TEST(KartaJson, BadMembers) {
    struct Case {
        const char* json;
        bool bPlaced;
        std::vector<int> rooms;
    };
    // The rules behind the rows: an unknown numeric id keeps the slot's room, a string or null
    // empties it, entries past the lesson's two slots are ignored, and a value that is no array
    // changes nothing. A position without a valid day or period unplaces the card, which also
    // empties its slots.
    const std::vector<Case> cases = {
        {R"({"period": 2, "days": "01", "classroomids": [99, 8]})", true, {3, 8, 0, 0, 0, 0, 0}},  // 99 keeps slot 0
        {R"({"period": 2, "days": "01", "classroomids": ["8", null]})", true, {0, 0, 0, 0, 0, 0, 0}},
        {R"({"period": 2, "days": "01", "classroomids": [1e30, -5, 8, 8]})", true, {3, 5, 0, 0, 0, 0, 0}},
        {R"({"period": 2, "days": "01", "classroomids": "3"})", true, {3, 5, 0, 0, 0, 0, 0}},
        {R"({"period": 2, "days": "01", "classroomids": [8]})", true, {8, 5, 0, 0, 0, 0, 0}},
        {R"({"period": 99, "days": "01"})", false, {0, 0, 0, 0, 0, 0, 0}},
        {R"({"period": "", "days": "01"})", false, {0, 0, 0, 0, 0, 0, 0}},
        {R"({"period": 2, "days": "zz"})", false, {0, 0, 0, 0, 0, 0, 0}},
        {R"({"period": 2, "days": "00000000000000000000000000000000000000000001"})", false, {0, 0, 0, 0, 0, 0, 0}},
        {R"({"period": 2})", false, {0, 0, 0, 0, 0, 0, 0}},
        {R"({"period": 2, "days": "1", "lessonid": 12345})", true, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        CardYear y;
        CKarta* k = y.PlacedCard();  // rooms 3 and 5 before reading
        ReadJson(*k, c.json);
        EXPECT_EQ(k->IsPlaced(), c.bPlaced);
        EXPECT_EQ(SlotIds(*k), c.rooms);
        if (!k->IsPlaced()) {
            EXPECT_EQ(k->m_nPeriod, -1);
        }
        // Reading leaves the rooms' lists to the year; once rebuilt they stay exact.
        y.rok.RebuildUcebnaCaches();
        // Works on the lists just rebuilt from the slots. In the rows that already ended unplaced
        // this is a repeated unplacing, which must change nothing; in all rows rooms 3 and 5 must
        // end up without cards.
        UnplaceKarta(k);
        ExpectRoomListsExact(y.rok, "after reading");
        EXPECT_TRUE(y.r3->m_lstKarty.IsEmpty());
        EXPECT_TRUE(y.r5->m_lstKarty.IsEmpty());
    }
}

TEST(KartaRooms, TheYearsRebuildGivesEachRoomTheCardsInTheYearsOrder) {
    // Cards in the year's order hold rooms in their slots: one room in both slots of a card, a
    // room in a later card's first slot and an earlier card's second, a card taken off with its
    // rooms; the year's rebuild gives each room the list its own rebuild makes, order and all.
    CardYear y;
    std::vector<CKarta*> cards;
    // Card 3 belongs to the single lesson and has one slot; the other four have two. Each gets a
    // day of its own, so no card is in another's way.
    for (int i = 0; i < 5; ++i) cards.push_back(y.NewCard(i == 3 ? y.pSingle : y.pDouble));
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(PlaceKarta(cards[static_cast<std::size_t>(i)], 1 << (i % 5), 2, 1, 1));
    cards[0]->AssignUcebna(y.r5, 0);
    cards[0]->AssignUcebna(y.r3, 1);
    cards[1]->AssignUcebna(y.r8, 0);
    cards[1]->AssignUcebna(y.r8, 1);
    cards[2]->AssignUcebna(y.r3, 0);
    cards[2]->AssignUcebna(y.r5, 1);
    cards[3]->AssignUcebna(y.r5, 0);
    cards[4]->AssignUcebna(y.r3, 1);
    UnplaceKarta(cards[2]);
    for (CUcebna* pUcebna : y.rok.m_lstUcebne) pUcebna->m_lstKarty.RemoveAll();  // stale lists
    y.rok.RebuildUcebnaCaches();
    for (CUcebna* pUcebna : y.rok.m_lstUcebne) {
        SCOPED_TRACE(pUcebna->m_strName);
        // Copied before the room rebuilds its own list. Comparing vectors is stricter than
        // ExpectRoomListsExact, which ignores the order.
        const std::vector<CObject*> byYear(pUcebna->m_lstKarty.begin(), pUcebna->m_lstKarty.end());
        pUcebna->RebuildKartaList();
        EXPECT_EQ(byYear, std::vector<CObject*>(pUcebna->m_lstKarty.begin(), pUcebna->m_lstKarty.end()));
    }
    // Fixed expectations guard against both rebuilds being wrong in the same way. Card 1 has room
    // 8 in both slots and is listed twice.
    EXPECT_EQ(std::vector<CObject*>(y.r8->m_lstKarty.begin(), y.r8->m_lstKarty.end()),
              (std::vector<CObject*>{cards[1], cards[1]}));
    // Card 2 had room 5 in its second slot but was unplaced, so cards 0 and 3 remain, in the
    // year's order.
    EXPECT_EQ(std::vector<CObject*>(y.r5->m_lstKarty.begin(), y.r5->m_lstKarty.end()),
              (std::vector<CObject*>{cards[0], cards[3]}));
}

// --- exchange row and columns ------------------------------------------------------------------------

TEST(KartaRow, ColumnsAndLockedColumn) {
    CardYear y;
    IdContext ctx;
    CKarta* k = y.PlacedCard();
    EXPECT_EQ(k->GetDbColumnValue(20, &ctx), "7");
    EXPECT_EQ(k->GetDbColumnValue(27, &ctx), "3,5");
    // The value is built from the day index and the context's base, 2 + 1 = 3. The next column
    // also reads "3", but that is the starting period.
    EXPECT_EQ(k->GetDbColumnValue(41, &ctx), "3");  // day 2, day numbers from 1
    EXPECT_EQ(k->GetDbColumnValue(42, &ctx), "3");
    EXPECT_EQ(k->GetDbColumnValue(43, &ctx), "2");
    EXPECT_EQ(k->GetDbColumnValue(72, &ctx), "00100");
    EXPECT_EQ(k->GetDbColumnValue(48, &ctx), "1");
    EXPECT_EQ(k->GetDbColumnValue(71, &ctx), "1");
    // The caller's period replaces the starting one: the card begins at 3, and its second period
    // is asked for as a row of its own.
    EXPECT_EQ(k->GetDbColumnValueForPeriod(42, &ctx, 4), "4");
    EXPECT_EQ(k->GetDbColumnValue(78, &ctx), "0");
    EXPECT_TRUE(k->SetDbColumnValue(78, "1", &ctx));
    EXPECT_TRUE(k->IsLocked());
    EXPECT_TRUE(k->SetDbColumnValue(78, "0", &ctx));
    EXPECT_FALSE(k->IsLocked());

    CKarta* u = y.NewCard(y.pSingle);
    // Locking needs a placed card, so the write is refused. Writing "0" is accepted, as it asks
    // for the state the card already has.
    EXPECT_FALSE(u->SetDbColumnValue(78, "1", &ctx));
    EXPECT_TRUE(u->SetDbColumnValue(78, "0", &ctx));
    EXPECT_EQ(u->GetDbColumnValue(41, &ctx), "");

    // Deleting a row succeeds even if the card has no position. For a placed card it means
    // unplacing and giving back the rooms; the card itself stays in the year and can still be
    // queried afterwards.
    EXPECT_TRUE(u->OnDbRowDeleted());
    EXPECT_TRUE(k->OnDbRowDeleted());
    EXPECT_FALSE(k->IsPlaced());
    EXPECT_TRUE(y.r3->m_lstKarty.IsEmpty());
}

TEST(KartaColumns, Texts) {
    CardYear y;
    CKarta* k = y.PlacedCard();
    CKarta* u = y.NewCard(y.pSingle);
    // The stored length is 1, the number of periods after the first, while the column shows the
    // total of 2. The periods column lists them as "3,4".
    EXPECT_EQ(k->GetColumnText(KartaColumnLength), "2");
    EXPECT_EQ(k->GetColumnText(KartaColumnUcebne), "Room 3,Room 5");
    EXPECT_EQ(k->GetColumnText(KartaColumnUcebneShort), "R3,R5");
    EXPECT_EQ(k->GetColumnText(KartaColumnPeriods), "3,4");
    // Index and number of the same day differ by one: the index counts from 0, the number from 1.
    EXPECT_EQ(k->GetColumnText(KartaColumnDayIndex), "2");
    EXPECT_EQ(k->GetColumnText(KartaColumnDayNumber), "3");
    EXPECT_EQ(k->GetColumnText(KartaColumnStartPeriod), "3");
    EXPECT_EQ(k->GetColumnText(KartaColumnDay), y.rok.FindDenByIndex(2)->GetName());
    // Name columns show "-" for a card without a position, unlike the exchange row, where the day
    // is left empty.
    EXPECT_EQ(u->GetColumnText(KartaColumnDay), "-");
    EXPECT_EQ(u->GetColumnText(KartaColumnWeek), "-");
    EXPECT_EQ(k->GetColumnText(KartaColumnFirstTerm), y.rok.FindTermByIndex(0)->GetName());
}

// --- the year's card operations ------------------------------------------------------------------------

TEST(KartaYear, AddRegistersOnceAndDeleteTakesTheLastLesson) {
    CardYear y;
    // A second group of the same class in the double lesson: the class still lists each card once.
    auto* pHalf = new CSkupina;
    pHalf->m_strNazov = "half";
    pHalf->m_pTrieda = y.pTrieda;
    y.pTrieda->m_lstSkupiny.AddTail(pHalf);
    y.rok.AddSkupina(pHalf);
    y.pDouble->m_lstSkupiny.AddTail(pHalf);
    // Cycles 2 and 3 combine to 6 for the class, so the value reveals which lessons' cards were
    // counted: it drops to 2 once the single lesson's card is gone.
    y.pDouble->m_nWeekCycle = 2;
    y.pSingle->m_nWeekCycle = 3;
    // Matches the two cards added below, so that deleting one of them should leave a count of 1.
    y.pDouble->m_nCount = 2;

    CKarta* a = y.NewCard(y.pDouble);
    y.rok.AddKarta(a);  // twice: still once everywhere
    CKarta* b = y.NewCard(y.pDouble);
    CKarta* c = y.NewCard(y.pSingle);
    EXPECT_EQ(y.rok.m_lstKarty.GetCount(), 3);
    EXPECT_EQ(y.pDouble->m_lstKarty.GetCount(), 2);
    // The double lesson's two cards reach the class through both of its groups. Counting every
    // path would give 2 * 2 + 1 = 5; each card listed once gives 3.
    EXPECT_EQ(y.pTrieda->m_lstKarty.GetCount(), 3);
    EXPECT_EQ(y.pTrieda->m_nWeekCycle, 6);
    // NewCard sets no id, so the year has to give each card its own when it is added.
    EXPECT_NE(a->GetRecordId(), b->GetRecordId());

    ASSERT_TRUE(PlaceKarta(c, 1, 1, 1, 1));
    c->AssignUcebna(y.r3, 0);
    y.rok.DeleteKarta(c);  // the single lesson's last card: the lesson goes too
    // The lesson may be gone by now, so its pointer serves merely as an address to look for and
    // must not be followed.
    EXPECT_EQ(y.rok.m_lstHodiny.IndexOf(y.pSingle), -1);
    EXPECT_EQ(y.rok.m_lstKarty.GetCount(), 2);
    EXPECT_TRUE(y.r3->m_lstKarty.IsEmpty());
    EXPECT_EQ(y.pTrieda->m_nWeekCycle, 2);

    y.rok.DeleteKarta(a);  // not the last: the lesson stays with one meeting fewer
    EXPECT_EQ(y.pDouble->m_lstKarty.GetCount(), 1);
    EXPECT_EQ(y.pDouble->m_nCount, 1);
    EXPECT_EQ(y.pTrieda->m_lstKarty.GetCount(), 1);

    // This card lives on the stack, so the year must recognise that it is not in its list and must
    // not free it.
    CKarta stray;
    y.rok.DeleteKarta(&stray);  // not the year's: left alone
    y.rok.DeleteKarta(nullptr);
    EXPECT_EQ(y.rok.m_lstKarty.GetCount(), 1);
}

// A card read names its lesson by id: each finds its own lesson among many (the year looks
// the id up among the lessons read so far), and where two lessons share an id the card of the
// second is taken for the first's, as the walk over the list took it, and the file is refused.
TEST(KartaYear, ReadCardsFindTheirLessonsById) {
    CardYear y;
    std::vector<CHodina*> lessons = {y.pDouble, y.pSingle};
    // Ids 20, 23 and so on up to 59 make 14 lessons, 16 with the first two. Lessons with an even
    // id get a second card below, so a card attached to the wrong lesson shows up in the counts.
    for (int nId = 20; nId < 60; nId += 3) lessons.push_back(y.AddLesson(nId, 1, 0));
    for (CHodina* pHodina : lessons) {
        y.NewCard(pHodina);
        if (pHodina->m_nRecordId % 2 == 0) y.NewCard(pHodina);
    }
    const std::unique_ptr<CRok> read = YearRoundTrip(y.rok, &y.doc);
    // The loops below use the same index for both lists, so equal sizes are asserted first.
    ASSERT_EQ(read->m_lstHodiny.GetCount(), static_cast<int>(lessons.size()));
    ASSERT_EQ(read->m_lstKarty.GetCount(), y.rok.m_lstKarty.GetCount());
    for (int i = 0; i < read->m_lstHodiny.GetCount(); ++i) {
        CHodina* pRead = read->m_lstHodiny.GetAt(i);
        EXPECT_EQ(pRead->m_nRecordId, lessons[static_cast<std::size_t>(i)]->m_nRecordId);
        EXPECT_EQ(pRead->m_lstKarty.GetCount(), lessons[static_cast<std::size_t>(i)]->m_lstKarty.GetCount());
        // The lesson must be the one in the year just read; a pointer back into the original year
        // would fail here.
        for (CObject* p : pRead->m_lstKarty) EXPECT_EQ(static_cast<CKarta*>(p)->m_pHodina, pRead) << "lesson " << i;
    }
    // Position 5 follows from the order of creation: 7, 9, 20, 23, 26, 29.
    EXPECT_EQ(read->FindHodinaById(29), read->m_lstHodiny.GetAt(5)) << "after the reading: the list's walk";

    // Lesson 32 takes over id 23, so the stored cards of both lessons now name the same id.
    // Storing happens after this change, and the reading of those bytes must throw.
    lessons[6]->m_nRecordId = lessons[3]->m_nRecordId;
    auto damaged = std::make_unique<CRok>(&y.doc);
    CArchive in(StoreYearToBytes(y.rok));
    EXPECT_THROW(damaged->Serialize(in), CArchiveException);
}

TEST(KartaYear, WeekCycleOfCards) {
    CardYear y;
    y.pDouble->m_nWeekCycle = 4;
    CKarta* k = y.NewCard(y.pDouble);
    EXPECT_EQ(KartaWeekCycle(k), 4);
    // The function accepts records of any kind and looks at the lesson only through a card. Given
    // the lesson itself it answers 1, although that lesson's own cycle is 4, and null gives 1 too.
    EXPECT_EQ(KartaWeekCycle(y.pDouble), 1);
    EXPECT_EQ(KartaWeekCycle(nullptr), 1);
}

}  // namespace
