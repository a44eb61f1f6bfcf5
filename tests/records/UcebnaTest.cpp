// Classrooms, buildings, the year's special rooms and sectioned room lists.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/JSONNode.h"
#include "model/CCustomFields.h"
#include "model/CRok.h"
#include "model/DbColumnContext.h"
#include "model/DbFields.h"
#include "model/RecordPalette.h"
#include "platform/CArchive.h"
#include "records/CBudova.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"
#include "records/UcebnaSections.h"
#include "support/ArchiveTestUtil.h"
#include "support/TestDocument.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Checks room and building records kept in a CRok year, driving them through the binary archive,
// JSON, database column texts and the year's own list operations. The small helpers build records
// with known ids and hand them to the year, so tests do not delete them unless they take one back.
// RoomYear supplies a filled room, and ExpectSameRoom compares it with the copy that comes back
// from a round trip. Old archive layouts are written by hand, field by field, and then read by a
// room whose document claims that format version.
CUcebna* AddRoom(CRok& rok, int nId, const std::string& name, const std::string& shortName = {}) {
    auto* p = new CUcebna;
    p->m_nRecordId = nId;
    p->m_strName = name;
    p->m_strShortName = shortName;
    rok.AddUcebna(p);
    return p;
}

CBudova* AddBuilding(CRok& rok, int nId, const std::string& name, const std::string& shortName = {}) {
    auto* p = new CBudova;
    p->m_nRecordId = nId;
    p->m_strName = name;
    p->m_strShortName = shortName;
    rok.AddBudova(p);
    return p;
}

// Unlike a room, which AddUcebna ties to the year, a class goes straight into the year's list
// here, so its owner has to be attached by hand first. The short name repeats the name.
CTrieda* AddClass(CRok& rok, int nId, const std::string& name) {
    auto* p = new CTrieda;
    p->m_nRecordId = nId;
    p->m_strName = name;
    p->m_strShortName = name;
    p->AttachOwner(&rok);
    rok.m_lstTriedy.Add(p);
    return p;
}

CUcitel* AddTeacher(CRok& rok, int nId) {
    auto* p = new CUcitel;
    p->m_nRecordId = nId;
    p->AttachOwner(&rok);
    rok.m_lstUcitelia.Add(p);
    return p;
}

/// A room with every field away from its default, in a year with a building and a neighbour.
struct RoomYear {
    // Declaration order matters: the year takes the address of the document, and the record
    // initialisers below add to the year. Members are built from top to bottom and destroyed in
    // reverse, so the document outlives the year.
    CTestDocument doc;
    CRok rok{&doc};
    CBudova* pBudova = AddBuilding(rok, 4, "Main building", "MB");
    // The neighbour with id 2 is added before the room with id 1, so list position and id do not
    // agree. Tests on a loaded year therefore look rooms up by id.
    CUcebna* pOther = AddRoom(rok, 2, "Lab", "L");
    CUcebna* pRoom = AddRoom(rok, 1, "Room 101", "101");

    RoomYear() {
        pRoom->m_strName2 = "second";
        pRoom->m_nSharedRoom = 1;
        pRoom->m_nCapacity = 28;
        pRoom->m_pBudova = pBudova;
        pRoom->m_bNeedsSupervision = true;
        // The link is set one way only: the neighbour does not list this room, and
        // SyncNearbyUcebna is not called here.
        pRoom->m_lstNearby.AddTail(pOther);
        pRoom->m_nMaxCardsPerPosition = 3;
        pRoom->m_rgbColor = 0x00123456;
        pRoom->m_pCustomFields->SetValueKeepName("Partner_ID", "P-17");
        // The third and fourth arguments are day and period, so day 1 period 2 becomes unavailable
        // and day 3 period 4 becomes if-necessary. Both cells lie inside the range that
        // ExpectSameRoom scans.
        pRoom->m_pVolno->AccessCellsAt(0, 0, 1, 2, nullptr, CVolno::OpSet(kVolnoUnavailable));
        pRoom->m_pVolno->AccessCellsAt(0, 0, 3, 4, nullptr, CVolno::OpSet(kVolnoIfNecessary));
        // The shared flag was set directly on the field after the room had joined the year, so the
        // year's shared list has to be rebuilt to include it.
        rok.RebuildSharedUcebne();
    }
};

// Buildings and nearby rooms are compared by record id, not by pointer, so the two rooms may
// belong to different years. The second name and the colour are not compared; a test that cares
// about them checks them itself.
void ExpectSameRoom(const CUcebna& a, const CUcebna& b) {
    EXPECT_EQ(a.m_nRecordId, b.m_nRecordId);
    EXPECT_EQ(a.m_strName, b.m_strName);
    EXPECT_EQ(a.m_strShortName, b.m_strShortName);
    EXPECT_EQ(a.m_nSharedRoom, b.m_nSharedRoom);
    EXPECT_EQ(a.m_nCapacity, b.m_nCapacity);
    EXPECT_EQ(a.m_bNeedsSupervision, b.m_bNeedsSupervision);
    EXPECT_EQ(a.m_nMaxCardsPerPosition, b.m_nMaxCardsPerPosition);
    EXPECT_EQ(a.m_nSpecialKind, b.m_nSpecialKind);
    EXPECT_EQ(a.GetCustomFieldValue("Partner_ID"), b.GetCustomFieldValue("Partner_ID"));
    // Minus one stands for no building, so two rooms without a building match and neither null
    // pointer is followed.
    EXPECT_EQ(a.m_pBudova ? a.m_pBudova->m_nRecordId : -1, b.m_pBudova ? b.m_pBudova->m_nRecordId : -1);
    // The loop below indexes both lists with one counter, so unequal counts must stop here. A
    // failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(a.m_lstNearby.GetCount(), b.m_lstNearby.GetCount());
    for (int i = 0; i < a.m_lstNearby.GetCount(); ++i)
        EXPECT_EQ(static_cast<CRecord*>(a.m_lstNearby.GetAt(i))->GetRecordId(),
                  static_cast<CRecord*>(b.m_lstNearby.GetAt(i))->GetRecordId());
    // Covers days 0 to 4 and periods 1 to 8, that is 40 cells. A difference outside that block
    // goes unnoticed.
    for (int d = 0; d < 5; ++d)
        for (int p = 1; p < 9; ++p)
            EXPECT_EQ(a.m_pVolno->AccessCellsAt(0, 0, d, p, nullptr, CVolno::OpMin),
                      b.m_pVolno->AccessCellsAt(0, 0, d, p, nullptr, CVolno::OpMin))
                << "day " << d << " period " << p;
}

// --- special rooms ------------------------------------------------------------------------------

TEST(SpecialUcebne, NewYearHasEightWithIdsNamesAndKeywords) {
    struct Row {
        int nKind;
        const char* pszName;
        const char* pszKeyword;
    };
    // Rows stand in kind order because the loop turns the kind into a list position. The first
    // four rooms have a name that differs from the keyword; for the last four the two are the same
    // text.
    const Row rows[] = {{1, "#1067", "*home"},     {2, "#1068", "*shared"}, {3, "#3773", "*teacher"},
                        {4, "#3774", "*subject"},  {5, "*optimal", "*optimal"}, {6, "*normal", "*normal"},
                        {7, "*bad", "*bad"},       {8, "*emergency", "*emergency"}};
    CRok rok;
    ASSERT_EQ(rok.m_lstSpecialUcebne.GetCount(), 8);
    EXPECT_EQ(rok.m_lstUcebne.GetCount(), 0);
    for (const Row& row : rows) {
        // Kinds count from 1 and list positions from 0, so kind 8 sits at position 7 and has
        // record id 10008.
        CUcebna* p = rok.m_lstSpecialUcebne.GetAt(row.nKind - 1);
        SCOPED_TRACE(row.pszKeyword);
        EXPECT_EQ(p->m_nSpecialKind, row.nKind);
        EXPECT_EQ(p->m_nRecordId, 10000 + row.nKind);
        EXPECT_EQ(p->m_strName, row.pszName);
        EXPECT_EQ(p->m_pRok, &rok);
        EXPECT_EQ(rok.GetSpecialUcebnaByKind(row.nKind), p);
        EXPECT_EQ(rok.GetSpecialUcebna(row.nKind), p);
        EXPECT_EQ(rok.GetSpecialUcebnaKind(p), row.nKind);
        // The lookup by id reaches special rooms as well, although the year's ordinary room list
        // is empty.
        EXPECT_EQ(rok.FindUcebnaById(10000 + row.nKind), p);
        EXPECT_STREQ(GetSpecialUcebnaKeyword(rok.GetSpecialUcebnaKind(p)), row.pszKeyword);
    }
    // 0 and 9 lie just outside the valid kinds 1 to 8 and must give null.
    EXPECT_EQ(rok.GetSpecialUcebnaByKind(0), nullptr);
    EXPECT_EQ(rok.GetSpecialUcebnaByKind(9), nullptr);
}

TEST(SpecialUcebne, RoomListsRoundTripThroughJsonKeywords) {
    CRok rok;
    CUcebna* pRoom = AddRoom(rok, 3, "Gym");
    CXList list;
    list.AddTail(pRoom);
    for (CUcebna* p : rok.m_lstSpecialUcebne) list.AddTail(p);

    JSONNode node;
    // With true the call writes the list into the node, with false it reads the node back into the
    // list. An ordinary room becomes its numeric id and a special room its keyword, so one array
    // mixes numbers and texts.
    node.ExchangeUcebnaIds(list, "rooms", true, rok);
    EXPECT_EQ(node.ToText(),
              R"({"rooms":[3,"*home","*shared","*teacher","*subject","*optimal","*normal","*bad","*emergency"]})");

    CXList back;
    back.AddTail(pRoom);  // reading replaces the list
    ASSERT_TRUE(node.ExchangeUcebnaIds(back, "rooms", false, rok));
    EXPECT_EQ(ListItems(back), ListItems(list));

    // An ordinary room with a special kind of its own is still written by id.
    CUcebna impostor;
    impostor.m_nSpecialKind = UcebnaSpecialHome;
    // The kind field alone does not make a room special: this one carries the home kind but is not
    // among the year's special rooms, so the year answers 0.
    EXPECT_EQ(rok.GetSpecialUcebnaKind(&impostor), 0);
}

// --- archive ------------------------------------------------------------------------------------

/// The common record part as the base writes it.
void WriteCommon(CArchive& ar, int nId) {
    // Going through the base class's own Serialize produces the leading part of a record, so the
    // tests only spell out the fields that follow it.
    CRokObject common;
    common.m_nRecordId = nId;
    common.Serialize(ar);
}

/// An all-available grid of kind 3 in the layout of format v (one term, one week).
void WriteGrid(CArchive& ar, int v) {
    ar << std::int32_t{VolnoKindRoom};
    // 320 cells is the size for formats 225 to 258, which have neither the leading count nor the
    // short form.
    int nCells = 10 * 32;
    // From format 259 on, a single zero byte takes the place of the cells, so nothing more may be
    // written.
    if (v >= 259) {
        ar << std::uint8_t{0};
        return;
    }
    // Formats up to 224 put a 1 before the cells, and older ones have smaller grids. Format 41
    // gives 10 * 19 = 190 cells, format 109 gives 10 * 32 = 320.
    if (v <= 224) {
        ar << std::int32_t{1};
        nCells = (v < 23 ? 7 : 10) * (v < 100 ? 19 : 32);
    }
    for (int i = 0; i < nCells; ++i) ar << std::int32_t{kVolnoAvailable};
}

// The stored and the expected capacity are kept apart because the reader changes some values. For
// formats below 42 the stored value is not written at all.
struct OldRoom {
    int v;
    int nCapacityStored;
    int nCapacityExpected;
};

/// A room record as format v writes it: every field the version carries.
Bytes WriteOldRoom(const OldRoom& row) {
    // The stream has no field tags, so order and version gates must match the reader exactly. One
    // field too many or too few shifts whatever comes after it.
    const int v = row.v;
    CArchive ar;
    WriteCommon(ar, 1);
    ar << std::string("Room 7") << std::string("R7");
    if (v >= 55) ar << std::string("second");
    if (v < 111) ar << std::int32_t{1};  // legacy home-class flag
    ar << std::int32_t{1};               // shared
    if (v < 111) ar << std::int32_t{5};  // legacy home-class id
    WriteGrid(ar, v);
    if (v >= 42) ar << std::int32_t{row.nCapacityStored};
    if (v >= 57) ar << std::int32_t{4};  // building id
    if (v >= 110) ar << std::uint8_t{1};
    // The nearby list is a count of 2 followed by the ids 2 and -1. The second id can never name a
    // room, yet both count as entries until they are resolved.
    if (v >= 112) ar << std::int32_t{2} << std::int32_t{2} << std::int32_t{-1};
    if (v >= 269) ar << std::int32_t{UcebnaSpecialSubject};
    if (v >= 272) ar << std::int32_t{3};
    return ar.GetBuffer();
}

TEST(UcebnaArchive, VersionGates) {
    // Versions mostly come in pairs on either side of a gate, such as 109 and 110, or 271 and 272.
    // A stored capacity of 0 is read as -1, unlimited, up to format 117 and stays 0 from 118 on;
    // format 41 has no capacity and also gives -1.
    const OldRoom rows[] = {
        {41, 0, -1},   {42, 0, -1},   {54, 12, 12},  {55, 12, 12},  {56, 12, 12},  {57, 12, 12},
        {109, 12, 12}, {110, 12, 12}, {111, 12, 12}, {112, 12, 12}, {117, 0, -1},  {118, 0, 0},
        {224, 9, 9},   {225, 9, 9},   {259, 9, 9},   {268, 9, 9},   {269, 9, 9},   {271, 9, 9},
        {272, 9, 9},   {802, 0, 0},   {802, -1, -1},
    };
    for (const OldRoom& row : rows) {
        SCOPED_TRACE("format " + std::to_string(row.v) + " capacity " + std::to_string(row.nCapacityStored));
        CTestDocument doc;
        // The reader takes the format from the document behind the year, so the version must be
        // set before the room is read.
        doc.m_nVersion = row.v;
        CRok rok(&doc);
        // The file names building 4 and class 5, so records with these ids must be in the year
        // before Serialize looks for them.
        CBudova* pBudova = AddBuilding(rok, 4, "B");
        CTrieda* pTrieda = AddClass(rok, 5, "1.A");

        CUcebna room;
        room.AttachOwner(&rok);
        CArchive in(WriteOldRoom(row));
        room.Serialize(in);
        // Nothing may be left over. A gate that reads too little would leave bytes here even if
        // the fields checked below happened to look right.
        EXPECT_EQ(in.GetRemaining(), 0u);

        const int v = row.v;
        EXPECT_EQ(room.m_strName, "Room 7");
        EXPECT_EQ(room.m_strShortName, "R7");
        EXPECT_EQ(room.m_strName2, v >= 55 ? "second" : "");
        EXPECT_EQ(room.m_nSharedRoom, 1);
        EXPECT_EQ(room.m_nCapacity, row.nCapacityExpected);
        EXPECT_EQ(room.m_pBudova, v >= 57 ? pBudova : nullptr);
        EXPECT_EQ(room.m_bNeedsSupervision, v >= 110);
        // Two entries are expected although neither id names a room of this year, because reading
        // keeps them as placeholders and resolving is a later step.
        EXPECT_EQ(room.m_lstNearby.GetCount(), v >= 112 ? 2 : 0);
        EXPECT_EQ(room.m_nSpecialKind, v >= 269 ? UcebnaSpecialSubject : 0);
        EXPECT_EQ(room.m_nMaxCardsPerPosition, v >= 272 ? 3 : 1);
        // Below format 111 the record holds a home-class flag and class id 5. Reading turns them
        // into an entry in that class's room list instead of a field on the room.
        EXPECT_EQ(pTrieda->m_lstUcebne.Contains(&room), v < 111);
        EXPECT_EQ(room.m_pVolno->AccessCellsAt(0, 0, 0, 1, nullptr, CVolno::OpMin), kVolnoAvailable);
        pTrieda->m_lstUcebne.RemoveAll();  // the room goes before the year
    }
}

TEST(UcebnaArchive, LegacyHomeClassIsNotWrittenAgainAndUnknownClassIsIgnored) {
    CTestDocument doc;
    doc.m_nVersion = 110;
    CRok rok(&doc);
    CTrieda* pTrieda = AddClass(rok, 6, "2.B");  // the file names class 5
    CUcebna room;
    room.AttachOwner(&rok);
    // Format 110 is the last one that carries the home-class fields, so the reader must still
    // consume id 5 even though no class matches it.
    CArchive in(WriteOldRoom({110, 3, 3}));
    room.Serialize(in);
    EXPECT_TRUE(pTrieda->m_lstUcebne.IsEmpty());

    // The current form carries neither the flag nor the class id.
    CArchive out;
    room.Serialize(out);
    // Reading follows the document's version, so it is raised before the second room is loaded.
    // The store above ran while the version was still 110 and wrote the current layout all the
    // same.
    doc.m_nVersion = kCurrentFileVersion;
    CUcebna again;
    again.AttachOwner(&rok);
    CArchive back(out.GetBuffer());
    again.Serialize(back);
    EXPECT_EQ(back.GetRemaining(), 0u);
    EXPECT_EQ(again.m_nCapacity, 3);
}

TEST(UcebnaArchive, RoomAndBuildingRoundTrip) {
    RoomYear y;
    CUcebna room;
    room.AttachOwner(&y.rok);
    ArchiveRoundTrip(*y.pRoom, room);
    // Nearby ids wait for the year; the room itself resolves them the same way.
    room.m_lstNearby.ResolvePlaceholders(y.rok.m_lstUcebne);
    ExpectSameRoom(*y.pRoom, room);
    // The second name and the colour are checked here because ExpectSameRoom leaves them out.
    EXPECT_EQ(room.m_strName2, "second");
    EXPECT_EQ(room.m_rgbColor, y.pRoom->m_rgbColor);
    EXPECT_EQ(room.m_pBudova, y.pBudova);
    EXPECT_EQ(room.m_lstNearby.GetAt(0), y.pOther);
    EXPECT_EQ(room.m_pVolno->AccessCellsAt(0, 0, 1, 2, nullptr, CVolno::OpMin), kVolnoUnavailable);
    EXPECT_EQ(room.m_pVolno->AccessCellsAt(0, 0, 3, 4, nullptr, CVolno::OpMin), kVolnoIfNecessary);

    CBudova budova;
    budova.AttachOwner(&y.rok);
    ArchiveRoundTrip(*y.pBudova, budova);
    EXPECT_EQ(budova.m_nRecordId, 4);
    EXPECT_EQ(budova.m_strName, "Main building");
    EXPECT_EQ(budova.m_strShortName, "MB");
}

TEST(UcebnaArchive, YearRoundTripResolvesNearbyAndDropsUnknownIds) {
    RoomYear y;
    CUcebna* pGone = AddRoom(y.rok, 3, "Gone");
    y.pRoom->m_lstNearby.AddTail(pGone);
    // The room leaves the year but stays in the nearby list: its id names no room in the file.
    ASSERT_TRUE(y.rok.m_lstUcebne.Remove(pGone));
    // Remove takes the room off the list without deleting it, so the test now owns it and has to
    // free it.
    std::unique_ptr<CUcebna> keep(pGone);
    const Bytes bytes = StoreYearToBytes(y.rok);

    CTestDocument doc;
    CRok rok(&doc);
    LoadYearFromBytes(rok, bytes);
    ASSERT_EQ(rok.m_lstUcebne.GetCount(), 2);
    CUcebna* pRoom = rok.m_lstUcebne.FindById(1);
    ASSERT_NE(pRoom, nullptr);
    // The file held ids 2 and 3 for this room, but only room 2 is in it, so one resolved entry
    // remains.
    ASSERT_EQ(pRoom->m_lstNearby.GetCount(), 1);
    EXPECT_EQ(pRoom->m_lstNearby.GetAt(0), rok.m_lstUcebne.FindById(2));
    EXPECT_FALSE(pRoom->m_lstNearby.HasPlaceholders());
    EXPECT_EQ(pRoom->m_pBudova, rok.m_lstBudovy.FindById(4));
    ASSERT_EQ(rok.m_lstSharedUcebne.GetCount(), 1);
    EXPECT_EQ(rok.m_lstSharedUcebne.GetAt(0), pRoom);
    // The source list still holds two entries against one in the loaded room, so the extra one
    // goes before the comparison. It also means the source no longer points at the removed room
    // when that is freed, which happens before the year is destroyed.
    y.pRoom->m_lstNearby.RemoveAllOf(pGone);
    ExpectSameRoom(*y.pRoom, *pRoom);
}

TEST(UcebnaArchive, StoringWritesOnlyResolvedNearbyRooms) {
    RoomYear y;
    y.pRoom->m_lstNearby.AddTail(nullptr);
    const Bytes bytes = StoreYearToBytes(y.rok);
    // Storing changes the source itself: the list goes from two entries to one.
    EXPECT_EQ(y.pRoom->m_lstNearby.GetCount(), 1);  // the null entry was dropped before writing

    CRok rok;
    LoadYearFromBytes(rok, bytes);
    EXPECT_EQ(rok.m_lstUcebne.FindById(1)->m_lstNearby.GetCount(), 1);
}

TEST(UcebnaArchive, UnnamedBuildingsAreDroppedAndRoomsLeaveThem) {
    CRok src;
    // A short name alone is enough to keep a building. The second building has neither name and is
    // dropped.
    CBudova* pNamed = AddBuilding(src, 1, "", "N");
    CBudova* pUnnamed = AddBuilding(src, 2, "", "");
    CUcebna* pA = AddRoom(src, 1, "A");
    CUcebna* pB = AddRoom(src, 2, "B");
    pA->m_pBudova = pNamed;
    pB->m_pBudova = pUnnamed;
    const Bytes bytes = StoreYearToBytes(src);

    CRok rok;
    LoadYearFromBytes(rok, bytes);
    ASSERT_EQ(rok.m_lstBudovy.GetCount(), 1);
    EXPECT_EQ(rok.m_lstBudovy.GetAt(0)->m_strShortName, "N");
    EXPECT_EQ(rok.m_lstUcebne.FindById(1)->m_pBudova, rok.m_lstBudovy.GetAt(0));
    // Room B stays in the year and only its link to the dropped building is cleared.
    EXPECT_EQ(rok.m_lstUcebne.FindById(2)->m_pBudova, nullptr);
}

TEST(UcebnaArchive, UnknownBuildingIdAndSpecialKindInRoomListAreRepaired) {
    RoomYear y;
    // An ordinary room is given a special kind on purpose. It is then stored twice, once inside
    // the whole year and once as a single record, because the two loads treat the kind
    // differently.
    y.pRoom->m_nSpecialKind = UcebnaSpecialOptimal;
    const Bytes bytes = StoreYearToBytes(y.rok);
    CArchive out;
    y.pRoom->Serialize(out);

    CRok noBuildings;  // building 4 is not in this year
    CUcebna orphan;
    orphan.AttachOwner(&noBuildings);
    CArchive in(out.GetBuffer());
    orphan.Serialize(in);
    EXPECT_EQ(orphan.m_pBudova, nullptr);
    EXPECT_EQ(orphan.m_nSpecialKind, UcebnaSpecialOptimal);  // the record keeps what it read ...

    CRok rok;
    LoadYearFromBytes(rok, bytes);
    EXPECT_EQ(rok.m_lstUcebne.FindById(1)->m_nSpecialKind, UcebnaSpecialNone);  // ... the year's list does not
}

TEST(UcebnaArchive, ControlCharactersAreCleanedUnlessWorkingCopy) {
    for (const bool bScratch : {false, true}) {
        SCOPED_TRACE(bScratch ? "working copy" : "document");
        CTestDocument doc;
        CRok rok(&doc);
        CUcebna src;
        // The hex escape ends after 01 because the letter o is not a hex digit, so the name is R,
        // o, control character, o, m.
        src.m_strName = "Ro\x01om";
        src.m_strShortName = "R\x02";
        CArchive out;
        src.Serialize(out);
        // One stored room feeds both types: the names come right after the common part, so a
        // building can read them and leave the remaining bytes alone. Both objects are created
        // before the first pass, and each pass takes ownership of one.
        for (CObject* p : {static_cast<CObject*>(new CUcebna), static_cast<CObject*>(new CBudova)}) {
            std::unique_ptr<CRokObject> pRecord(static_cast<CRokObject*>(p));
            doc.m_bScratch = bScratch;
            pRecord->AttachOwner(&rok);
            CArchive in(out.GetBuffer());
            pRecord->Serialize(in);
            EXPECT_EQ(pRecord->m_strName, bScratch ? "Ro\x01om" : "Room");
            EXPECT_EQ(pRecord->m_strShortName, bScratch ? "R\x02" : "R");
        }
    }
}

TEST(UcebnaArchive, TruncatedRoomRaisesArchiveError) {
    RoomYear y;
    CArchive out;
    y.pRoom->Serialize(out);
    const Bytes& full = out.GetBuffer();
    // Runs through each proper prefix, from no bytes up to one byte short of the full record. The
    // complete record is left out because it loads normally.
    for (std::size_t n = 0; n < full.size(); ++n) {
        CUcebna room;
        room.AttachOwner(&y.rok);
        CArchive in(Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n)));
        EXPECT_THROW(room.Serialize(in), CArchiveException) << "cut at " << n;
    }
}

TEST(UcebnaArchive, ImpossibleNearbyCountRaisesArchiveError) {
    CArchive ar;
    WriteCommon(ar, 1);
    ar << std::string("A") << std::string("") << std::string("") << std::int32_t{0};
    WriteGrid(ar, kCurrentFileVersion);
    // These are capacity, building id, supervision flag and then a nearby count of 2147483647 with
    // no ids behind it. The reader must raise its archive error instead of trusting the count.
    ar << std::int32_t{-1} << std::int32_t{-1} << std::uint8_t{0} << std::int32_t{0x7FFFFFFF};
    CUcebna room;
    CArchive in(ar.GetBuffer());
    EXPECT_THROW(room.Serialize(in), CArchiveException);
}

TEST(UcebnaArchive, NearbyIdsOutOfRangeLeaveNoEntry) {
    CArchive ar;
    WriteCommon(ar, 1);
    ar << std::string("A") << std::string("") << std::string("") << std::int32_t{0};
    WriteGrid(ar, kCurrentFileVersion);
    ar << std::int32_t{-1} << std::int32_t{-1} << std::uint8_t{0};
    // The count 3 is followed by the ids -1, 200000 and 2, of which only 2 names a room in the
    // year. The line after adds special kind 0 and a card limit of 1 to complete the record.
    ar << std::int32_t{3} << std::int32_t{-1} << std::int32_t{200000} << std::int32_t{2};
    ar << std::int32_t{0} << std::int32_t{1};

    CRok rok;
    CUcebna* pTwo = AddRoom(rok, 2, "Two");
    CUcebna* pRoom = new CUcebna;
    pRoom->AttachOwner(&rok);
    CArchive in(ar.GetBuffer());
    pRoom->Serialize(in);
    EXPECT_EQ(in.GetRemaining(), 0u);
    rok.AddUcebna(pRoom);
    // Reading keeps three entries, including those for ids that cannot match. Only after the
    // resolve and the cache rebuild below is the list down to room 2.
    EXPECT_EQ(pRoom->m_lstNearby.GetCount(), 3);
    pRoom->m_lstNearby.ResolvePlaceholders(rok.m_lstUcebne);
    rok.RebuildUcebnaCaches();
    EXPECT_EQ(ListItems(pRoom->m_lstNearby), std::vector<CObject*>{pTwo});
}

// --- JSON ----------------------------------------------------------------------------------------

TEST(UcebnaJson, RoomRoundTripsFieldByField) {
    RoomYear y;
    JSONNode first;
    y.pRoom->ExchangeJson(first, true);

    CUcebna room;
    room.AttachOwner(&y.rok);
    room.ExchangeJson(first, false);
    ExpectSameRoom(*y.pRoom, room);
    EXPECT_EQ(room.m_pBudova, y.pBudova);
    // Unlike the archive, JSON needs no separate resolve step here: the year is already filled, so
    // the ids turn into rooms during the read.
    EXPECT_EQ(room.m_lstNearby.GetAt(0), y.pOther);

    EXPECT_EQ(room.m_pVolno->AccessCellsAt(0, 0, 1, 2, nullptr, CVolno::OpMin), kVolnoUnavailable);
    EXPECT_EQ(room.m_pVolno->AccessCellsAt(0, 0, 3, 4, nullptr, CVolno::OpMin), kVolnoIfNecessary);

    JSONNode second;
    room.ExchangeJson(second, true);
    // Comparing the written texts also covers members that ExpectSameRoom does not look at.
    EXPECT_EQ(second.ToText(), first.ToText());

    // The card limit and the capacity sit inside the nested constraints object, while the
    // building, shared and supervision members are at the top level.
    const JSONNode* pConstraints = first.FindChild("constraints");
    ASSERT_NE(pConstraints, nullptr);
    EXPECT_EQ(pConstraints->FindChild("maxcardspos")->GetInt(), 3);
    EXPECT_EQ(pConstraints->FindChild("maxstudentspos")->GetInt(), 28);
    EXPECT_EQ(first.FindChild("buildingid")->GetInt(), 4);
    EXPECT_EQ(first.FindChild("sharedroom")->GetInt(), 1);
    EXPECT_EQ(first.FindChild("needssupervision")->GetInt(), 1);
    EXPECT_NE(first.FindChild("timeoff"), nullptr);
}

TEST(UcebnaJson, UnlimitedCapacityIsAnEmptyText) {
    CRok rok;
    CUcebna* pRoom = AddRoom(rok, 1, "A");
    JSONNode node;
    pRoom->ExchangeJson(node, true);
    const JSONNode* pMax = node.FindChild("constraints")->FindChild("maxstudentspos");
    EXPECT_EQ(pMax->GetKind(), JSONNode::String);
    EXPECT_EQ(pMax->GetValueText(), "");
    EXPECT_EQ(node.FindChild("buildingid")->GetValueText(), "");

    CUcebna back;
    back.AttachOwner(&rok);
    // Starting from 30 proves that the -1 comes from reading the empty text and is not just the
    // value a new room starts with.
    back.m_nCapacity = 30;
    back.ExchangeJson(node, false);
    EXPECT_EQ(back.m_nCapacity, -1);
}

TEST(UcebnaJson, MissingMembersKeepFieldsAndUnknownIdsAreLeftOut) {
    RoomYear y;
    // Building 77 does not exist. Of the nearby entries only 2 names a room: 99 is unknown, and a
    // text or a null is no room id.
    auto node = JSONNode::Parse(R"({"name":"X","buildingid":77,"nearbyclassroomids":[2,99,"abc",null]})");
    ASSERT_NE(node, nullptr);
    y.pRoom->ExchangeJson(*node, false);
    EXPECT_EQ(y.pRoom->m_nCapacity, 28);
    EXPECT_EQ(y.pRoom->m_nMaxCardsPerPosition, 3);
    EXPECT_EQ(y.pRoom->m_nSharedRoom, 1);
    // A building id that is present but unknown clears the link, whereas the members absent from
    // this node left their fields as they were.
    EXPECT_EQ(y.pRoom->m_pBudova, nullptr);
    EXPECT_EQ(ListItems(y.pRoom->m_lstNearby), std::vector<CObject*>{y.pOther});

    // A constraints object that is present but empty must behave like missing members, so capacity
    // stays 28 and the nearby list is untouched.
    auto empty = JSONNode::Parse(R"({"constraints":{}})");
    y.pRoom->ExchangeJson(*empty, false);
    EXPECT_EQ(y.pRoom->m_nCapacity, 28);
    EXPECT_EQ(ListItems(y.pRoom->m_lstNearby), std::vector<CObject*>{y.pOther});
}

TEST(UcebnaJson, BuildingRoundTripsWithTheCommonMembers) {
    CRok rok;
    CBudova* pBudova = AddBuilding(rok, 3, "North", "N");
    JSONNode first;
    pBudova->ExchangeJson(first, true);
    CBudova back;
    back.ExchangeJson(first, false);
    EXPECT_EQ(back.m_nRecordId, 3);
    EXPECT_EQ(back.m_strName, "North");
    EXPECT_EQ(back.m_strShortName, "N");
    JSONNode second;
    back.ExchangeJson(second, true);
    EXPECT_EQ(second.ToText(), first.ToText());
}

// --- exchange row --------------------------------------------------------------------------------

struct BuildingContext : IDbColumnContext {
    // The only building this context knows, under the key B-1. It must be set before use: while it
    // is null, a null record would compare equal and be given that key.
    CBudova* pBudova = nullptr;
    std::string GetObjectKeyText(const CRokObject&, int) const override { return {}; }
    bool SetObjectKeyText(CRokObject&, int, const std::string&) override { return false; }
    std::string GetCustomFieldName(int) const override { return {}; }
    std::string GetKeyOf(const CRokObject* pRecord, int nKind) const override {
        return pRecord == pBudova && nKind == DbTableBuilding ? "B-1" : "";
    }
    CRokObject* FindObjectByKey(int nKind, const std::string& key) const override {
        return nKind == DbTableBuilding && key == "B-1" ? pBudova : nullptr;
    }
};

TEST(UcebnaRow, CapacityTexts) {
    struct Row {
        const char* pszText;
        bool bTaken;
        int nCapacity;
    };
    // A star means unlimited, and other text yields its leading number, so "7 seats" gives 7 and
    // "abc" gives 0. Empty and negative texts are refused, and the starting value 12 shows that
    // the field was left alone.
    const Row rows[] = {{"*", true, -1}, {"abc", true, 0}, {"25", true, 25}, {"7 seats", true, 7},
                        {"", false, 12}, {"-3", false, 12}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszText);
        CUcebna room;
        room.m_nCapacity = 12;
        EXPECT_EQ(room.SetDbColumnValue(DbFieldCapacity, row.pszText, nullptr), row.bTaken);
        EXPECT_EQ(room.m_nCapacity, row.nCapacity);
    }
    CUcebna room;
    EXPECT_EQ(room.GetDbColumnValue(DbFieldCapacity, nullptr), "*");
    // The text a room gives for unlimited capacity must be accepted back and mean the same.
    ASSERT_TRUE(room.SetDbColumnValue(DbFieldCapacity, room.GetDbColumnValue(DbFieldCapacity, nullptr), nullptr));
    EXPECT_EQ(room.m_nCapacity, -1);
    room.m_nCapacity = 30;
    EXPECT_EQ(room.GetDbColumnValue(DbFieldCapacity, nullptr), "30");
}

TEST(UcebnaRow, BuildingAndPartnerId) {
    CRok rok;
    CBudova* pBudova = AddBuilding(rok, 1, "B");
    CUcebna* pRoom = AddRoom(rok, 1, "A");
    BuildingContext ctx;
    ctx.pBudova = pBudova;

    EXPECT_EQ(pRoom->GetDbColumnValue(DbFieldBuildingId, &ctx), "");
    EXPECT_TRUE(pRoom->SetDbColumnValue(DbFieldBuildingId, "B-1", &ctx));
    EXPECT_EQ(pRoom->m_pBudova, pBudova);
    EXPECT_EQ(pRoom->GetDbColumnValue(DbFieldBuildingId, &ctx), "B-1");
    // An unknown key is still reported as taken, and it clears the building instead of keeping the
    // old one.
    EXPECT_TRUE(pRoom->SetDbColumnValue(DbFieldBuildingId, "nope", &ctx));
    EXPECT_EQ(pRoom->m_pBudova, nullptr);

    EXPECT_FALSE(pRoom->SetDbColumnValue(DbFieldPartnerId, "", &ctx));
    EXPECT_TRUE(pRoom->SetDbColumnValue(DbFieldPartnerId, "77", &ctx));
    EXPECT_EQ(pRoom->GetDbColumnValue(DbFieldPartnerId, &ctx), "77");
    // The partner id has no field of its own; it is stored as the custom field Partner_ID, the
    // same one RoomYear fills.
    EXPECT_GE(pRoom->m_pCustomFields->FindField("Partner_ID"), 0);
    EXPECT_EQ(pRoom->GetDbColumnValue(DbFieldName, &ctx), "A");
}

// --- the year's operations -----------------------------------------------------------------------

TEST(RokUcebne, AddFindAndColours) {
    CTestDocument doc;
    CRok rok(&doc);
    auto* pA = new CUcebna;
    pA->m_strName = "Physics Lab";
    pA->m_strShortName = "PL";
    pA->m_nSharedRoom = 1;
    // The shared flag is set before the room is added, so the year's shared list picks it up
    // without an explicit rebuild. The id was left unset, and the year assigns 1.
    rok.AddUcebna(pA);
    EXPECT_EQ(pA->m_nRecordId, 1);
    EXPECT_EQ(pA->m_pRok, &rok);
    EXPECT_EQ(pA->m_pVolno->m_pRok, &rok);
    EXPECT_TRUE(doc.m_bModified);
    // Passing id 0 also asks the year for an id, and the next free one is 2.
    CUcebna* pB = AddRoom(rok, 0, "Gym", "G");
    EXPECT_EQ(pB->m_nRecordId, 2);
    EXPECT_EQ(rok.m_lstSharedUcebne.GetCount(), 1);

    EXPECT_EQ(rok.FindUcebnaByName("PL", true), pA);
    // The second argument asks for an exact match of case. With false, both the name and the short
    // name are found in other casing.
    EXPECT_EQ(rok.FindUcebnaByName("physics lab", true), nullptr);
    EXPECT_EQ(rok.FindUcebnaByName("physics lab", false), pA);
    EXPECT_EQ(rok.FindUcebnaByName("g", false), pB);
    EXPECT_EQ(rok.FindUcebnaByName("*home", false), nullptr);

    CFastObList shared;
    rok.CollectSharedUcebna(shared);
    ASSERT_EQ(shared.GetCount(), 1);
    EXPECT_EQ(shared.GetAt(0), pA);

    // Palette positions run through the ordinary rooms first and go on into the special ones. With
    // two ordinary rooms, the first special room gets position 2.
    EXPECT_EQ(pA->GetColor(), GetRecordPaletteColour(0));
    EXPECT_EQ(pB->GetColor(), GetRecordPaletteColour(1));
    EXPECT_EQ(rok.m_lstSpecialUcebne.GetAt(0)->GetColor(), GetRecordPaletteColour(2));
}

TEST(RokUcebne, DeleteRemovesTheRoomFromEveryList) {
    CRok rok;
    CUcebna* pA = AddRoom(rok, 1, "A");
    CUcebna* pB = AddRoom(rok, 2, "B");
    CUcebna* pC = AddRoom(rok, 3, "C");
    pB->m_nSharedRoom = 1;
    rok.RebuildSharedUcebne();
    pA->m_lstNearby.AddTail(pB);
    pA->m_lstNearby.AddTail(pC);
    pC->m_lstNearby.AddTail(pB);
    CTrieda* pTrieda = AddClass(rok, 1, "1.A");
    pTrieda->m_lstUcebne.AddTail(pB);
    pTrieda->m_lstUcebne.AddTail(pA);
    CUcitel* pUcitel = AddTeacher(rok, 1);
    CXList& rooms = pUcitel->GetUcebne();
    rooms.AddTail(pA);
    // The teacher's list becomes A, the bad head, B, so B is the only room in the bad section.
    rooms.AddTail(rok.GetSpecialUcebnaByKind(UcebnaSpecialBad));
    rooms.AddTail(pB);

    // The room is destroyed by this call, so pB must not be used afterwards; the checks below look
    // only at the lists that held it.
    rok.DeleteUcebna(pB);
    EXPECT_EQ(rok.m_lstUcebne.GetCount(), 2);
    EXPECT_EQ(ListItems(pA->m_lstNearby), std::vector<CObject*>{pC});
    EXPECT_TRUE(pC->m_lstNearby.IsEmpty());
    EXPECT_TRUE(rok.m_lstSharedUcebne.IsEmpty());
    EXPECT_EQ(ListItems(pTrieda->m_lstUcebne), std::vector<CObject*>{pA});
    EXPECT_EQ(ListItems(rooms), std::vector<CObject*>{pA});  // the empty bad section lost its head

    // Special rooms and rooms of no year are not the year's to delete.
    rok.DeleteUcebna(rok.GetSpecialUcebnaByKind(UcebnaSpecialHome));
    CUcebna stranger;
    rok.DeleteUcebna(&stranger);
    rok.DeleteUcebna(nullptr);
    EXPECT_EQ(rok.m_lstSpecialUcebne.GetCount(), 8);
    EXPECT_EQ(rok.m_lstUcebne.GetCount(), 2);
}

TEST(UcebnaNearby, SyncKeepsTheRelationSymmetric) {
    CRok rok;
    CUcebna* pA = AddRoom(rok, 1, "A");
    CUcebna* pB = AddRoom(rok, 2, "B");
    CUcebna* pC = AddRoom(rok, 3, "C");
    pC->m_lstNearby.AddTail(pA);  // A no longer lists C
    pA->m_lstNearby.AddTail(pA);
    pA->m_lstNearby.AddTail(pB);
    // The list of the room being synced decides. A drops itself, B gains A because A lists B, and
    // C loses A because A does not list C.
    pA->SyncNearbyUcebna();
    EXPECT_EQ(ListItems(pA->m_lstNearby), std::vector<CObject*>{pB});
    EXPECT_EQ(ListItems(pB->m_lstNearby), std::vector<CObject*>{pA});
    EXPECT_TRUE(pC->m_lstNearby.IsEmpty());
    // A second run must not add A to B's list again.
    pA->SyncNearbyUcebna();
    EXPECT_EQ(pB->m_lstNearby.GetCount(), 1);

    EXPECT_TRUE(pA->IsSameOrNearby(pA));
    EXPECT_TRUE(pA->IsSameOrNearby(pB));
    EXPECT_FALSE(pA->IsSameOrNearby(pC));
    EXPECT_FALSE(pA->IsSameOrNearby(nullptr));
}

TEST(UcebnaClasses, ClassesWithTheRoom) {
    CRok rok;
    CUcebna* pRoom = AddRoom(rok, 1, "A");
    CTrieda* p1 = AddClass(rok, 1, "1.A");
    AddClass(rok, 2, "1.B");
    CTrieda* p3 = AddClass(rok, 3, "1.C");
    // The third class gets the room before the first, yet the result follows the order of classes
    // in the year. The room already in the output list shows that collecting replaces old content.
    p3->m_lstUcebne.AddTail(pRoom);
    p1->m_lstUcebne.AddTail(pRoom);
    CXList out;
    out.AddTail(pRoom);
    pRoom->CollectTriedaWithUcebna(out);
    EXPECT_EQ(ListItems(out), (std::vector<CObject*>{p1, p3}));
    EXPECT_EQ(pRoom->GetTriedaWithUcebnaText(), "1.A, 1.C");
}

// --- sectioned room lists ------------------------------------------------------------------------

struct SectionYear {
    CRok rok;
    CUcebna* a = AddRoom(rok, 1, "A");
    CUcebna* b = AddRoom(rok, 2, "B");
    CUcebna* c = AddRoom(rok, 3, "C");
    CUcebna* head(int nKind) const { return rok.GetSpecialUcebnaByKind(nKind); }
};

TEST(UcebnaSections, SplitAtTheHeads) {
    SectionYear y;
    CXList list;
    for (CObject* p : {static_cast<CObject*>(y.a), static_cast<CObject*>(y.head(7)), static_cast<CObject*>(y.b),
                       static_cast<CObject*>(y.head(5)), static_cast<CObject*>(y.c),
                       static_cast<CObject*>(y.head(UcebnaSpecialHome))})
        list.AddTail(p);
    // The four outputs belong to the heads 5 to 8 in that order. A starts in the optimal part
    // without a head, head 7 moves B to the third list, and head 5 switches back for C. The home
    // room is no section head, so it stays as a normal entry; the heads themselves are not copied.
    CObList s[4];
    SplitUcebnaSections(list, s[0], s[1], s[2], s[3]);
    EXPECT_EQ(ListItems(s[0]), (std::vector<CObject*>{y.a, y.c, y.head(UcebnaSpecialHome)}));
    EXPECT_TRUE(s[1].IsEmpty());
    EXPECT_EQ(ListItems(s[2]), std::vector<CObject*>{y.b});
    EXPECT_TRUE(s[3].IsEmpty());
}

TEST(UcebnaSections, MoveToSection) {
    SectionYear y;
    struct Step {
        CUcebna* pRoom;
        int nSection;
        bool bRemove;
        std::vector<CObject*> expected;
    };
    // Each step starts from the list the previous one left, so their order matters. Optimal rooms
    // lead without a head, and the other sections follow in kind order, each behind its head.
    // Moving a room puts it at the end of its new section, and a head disappears with its last
    // room: removing B also drops head 8.
    const Step steps[] = {
        {y.a, 5, false, {y.a}},
        {y.b, 8, false, {y.a, y.head(8), y.b}},
        {y.c, 6, false, {y.a, y.head(6), y.c, y.head(8), y.b}},
        {y.a, 6, false, {y.head(6), y.c, y.a, y.head(8), y.b}},
        {y.b, 0, true, {y.head(6), y.c, y.a}},
        {y.c, 5, false, {y.c, y.head(6), y.a}},
        {y.a, 5, false, {y.c, y.a}},
    };
    CXList list;
    for (const Step& step : steps) {
        EXPECT_TRUE(y.rok.MoveUcebnaToSection(list, step.pRoom, step.nSection, step.bRemove));
        EXPECT_EQ(ListItems(list), step.expected);
    }
    // Section 4 is not a quality section, a head cannot be moved as a room, and null is refused.
    // The list must stay unchanged in these cases.
    EXPECT_FALSE(y.rok.MoveUcebnaToSection(list, y.a, 4, false));
    EXPECT_FALSE(y.rok.MoveUcebnaToSection(list, y.head(6), 6, false));
    EXPECT_FALSE(y.rok.MoveUcebnaToSection(list, nullptr, 6, false));
    EXPECT_EQ(ListItems(list), (std::vector<CObject*>{y.c, y.a}));
}

TEST(UcebnaSections, QualityNames) {
    EXPECT_EQ(GetUcebnaQualityName(0, false), "#4358");
    EXPECT_EQ(GetUcebnaQualityName(1, true), "#4361");
    EXPECT_EQ(GetUcebnaQualityName(3, false), "#4364");
    // 4 and -1 lie just outside the valid range 0 to 3 and give an empty name instead of failing.
    EXPECT_EQ(GetUcebnaQualityName(4, false), "");
    EXPECT_EQ(GetUcebnaQualityName(-1, true), "");
}

}  // namespace
