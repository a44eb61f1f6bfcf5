// Subjects and subject types: archive forms of every format version, the load-time
// repairs, the old default names, the JSON form, the exchange row and the year's
// subject operations.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CRecord.h"
#include "core/JSONNode.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CPrintTextKarta.h"
#include "model/CCustomFields.h"
#include "model/CRok.h"
#include "model/DbColumnContext.h"
#include "model/DbFields.h"
#include "platform/CArchive.h"
#include "platform/CodePage.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CGrade.h"
#include "records/CPredmet.h"
#include "records/CTypPredmetu.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"
#include "students/CZiakPredmet.h"
#include "support/ArchiveTestUtil.h"
#include "support/TestDocument.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using i32 = std::int32_t;

// The three UTF-8 bytes of U+FFFD, the replacement character. Test names are built by joining this
// constant between literals, so a hex escape cannot swallow the letters that follow it.
const std::string kFffd = "\xEF\xBF\xBD";

// Both flags start false, so a plain SubjectDoc behaves as an ordinary document; a test switches
// on just the behaviour it needs before it loads.
struct SubjectDoc : CTestDocument {
    bool m_bWorker = false;
    bool m_bLegacyNames = false;
    bool IsWorkerCopy() const override { return m_bWorker; }
    bool TranslatesLegacyNames() const override { return m_bLegacyNames; }
};

/// A year whose document answers a settable version and flags, with rooms 5 and 12.
struct SubjectYear {
    // The member order matters: rok keeps the address of doc, and the room initialisers below call
    // AddRoom, which uses rok. Moving doc or the rooms above rok would use an object before it is
    // constructed.
    SubjectDoc doc;
    CRok rok{&doc};
    CUcebna* pRoom5 = AddRoom(5, "Lab");
    CUcebna* pRoom12 = AddRoom(12, "Gym");

    // The id is set before the room joins the year, so the year sees 5 or 12 and has no need to
    // give one. The fixture does not delete the room after handing it over.
    CUcebna* AddRoom(int nId, const std::string& name) {
        auto* p = new CUcebna;
        p->m_nRecordId = nId;
        p->m_strName = name;
        rok.AddUcebna(p);
        return p;
    }
    // An nId of 0 lets the year give the next free id, which AddGivesIdsAndFindersMatchExactly
    // checks; any other value is meant to stand as it is.
    CPredmet* AddSubject(int nId, const std::string& name) {
        auto* p = new CPredmet;
        p->m_nRecordId = nId;
        p->m_strName = name;
        rok.AddPredmet(p);
        return p;
    }
    /// A subject of the year read from the bytes at the document's version.
    std::unique_ptr<CPredmet> Load(const Bytes& bytes, std::size_t* pRemaining = nullptr) {
        auto p = std::make_unique<CPredmet>();
        // The owner must be attached before Serialize, because the load depends on the year: its
        // document answers the format version and the flags, and its lists supply grades and
        // subject types.
        p->AttachOwner(&rok);
        CArchive in(bytes);
        // 65001 is the UTF-8 code page, the same one the stored bytes were written with.
        in.SetCodePage(65001);
        p->Serialize(in);
        // Zero bytes left means the load consumed the row exactly; a gate off by one version would
        // leave bytes over or run past the end. When Serialize throws, this line is skipped and
        // the unique_ptr frees the subject.
        if (pRemaining) *pRemaining = in.GetRemaining();
        return p;
    }
};

// Reads one cell through the accessor the tests also write with; passing OpMin in place of OpSet
// makes the call a query.
int Cell(CVolno& volno, int nDay, int nPeriod) { return volno.AccessCellsAt(0, 0, nDay, nPeriod, nullptr, CVolno::OpMin); }

/// A time-off grid (kind 1) in the form a document of that version holds: every cell 4
/// but day 1, period 2, which is 0.
void WriteOldGrid(CArchive& ar, int v) {
    // The header has three forms: kind and week count up to 224, the kind alone from 225 to 258,
    // and kind plus a one-byte flag from 259.
    ar << i32{1};
    if (v <= 224)
        ar << i32{1};  // week count
    else if (v >= 259)
        ar << std::uint8_t{1};  // has data
    // The grid is a fixed 10 days by 32 periods, so 320 four-byte values follow the header
    // whatever the version. The single 0 at day 1, period 2 shows that days and periods are not
    // swapped on load.
    for (int d = 0; d < 10; ++d)
        for (int p = 0; p < 32; ++p) ar << i32{d == 1 && p == 2 ? 0 : 4};
}

/// A subject as a document of version v stores it: every item the version carries, each
/// away from its default.
Bytes WriteOldSubject(int v, i32 nTypId = -1, i32 nLegacyCount = 2) {
    // Items must be written in exactly the order the load reads them, as the row holds no tags or
    // lengths that could resynchronise a reader. A new item needs its own version gate here and a
    // matching expectation in EveryVersionGateReadsExactlyItsItems.
    CArchive ar;
    ar.SetCodePage(65001);
    // The base part is the same bytes for every v. Its name "Base" differs from the subject's own
    // "Physics", so a load that kept the base name would be noticed; "base.png" shows when the
    // later picture item is not used.
    CRokObject base;
    base.m_nRecordId = 7;
    base.m_strName = "Base";
    base.m_strPictureName = "base.png";
    base.Serialize(ar);
    ar << std::string("Physics") << std::string("Ph");
    if (v >= 55) ar << std::string("second");
    ar << nTypId;
    if (v >= 6) {
        ar << i32{1};
        // Three values that just rows from 6 to 268 carry. No test looks at them afterwards, but
        // they have to be consumed or everything after them shifts by twelve bytes.
        if (v < 269) ar << i32{11} << i32{12} << i32{13};
        ar << i32{4};
        // Both forms are a count followed by ids. From 269 it is three ids, with the special room
        // 10006 between two ordinary ones; before that it is two ids, of which 77 names no room.
        // Another nLegacyCount changes the count while two ids still follow, which gives a damaged
        // row.
        if (v >= 269)
            ar << i32{3} << i32{5} << i32{10006} << i32{12};
        else
            ar << nLegacyCount << i32{5} << i32{77};
    }
    if (v >= 16) ar << i32{9};
    if (v >= 45) ar << i32{1};
    // Written for every version from 113, although the load uses the value just below 205. Later
    // rows still hold the item, so it must be read past.
    if (v >= 113) ar << std::string("pic.png");
    if (v >= 116) WriteOldGrid(ar, v);
    if (v >= 222) ar << i32{30};
    if (v >= 231) ar << i32{150};
    if (v >= 232) ar << i32{1};
    if (v >= 257) ar << i32{1};
    if (v >= 281) ar << std::uint8_t{1};
    if (v >= 282) ar << i32{4};
    if (v >= 297) ar << std::string("abc");
    if (v >= 302) ar << std::uint8_t{1} << std::uint8_t{1};
    if (v >= 306) ar << std::string("x");
    if (v >= 308) ar << i32{1};
    if (v >= 309) ar << std::string("N7");
    if (v >= 328) ar << i32{12};
    return ar.GetBuffer();
}

/// A subject with every stored field away from its default.
void FillSubject(CPredmet& p, SubjectYear& y) {
    // The year given must be the one the subject will be compared or stored with, since the grade
    // and the rooms are pointers into it. Values are chosen to differ from the defaults, so a
    // field lost on the way shows up as a default in ExpectSameSubject.
    p.m_nRecordId = 3;
    p.m_strName = "Chemistry";
    p.m_strShortName = "Ch";
    p.m_strName2 = "second";
    p.m_strPictureName = "flask";
    p.m_rgbColor = 0x00123456;  // a plain colour: JSON carries RGB only
    p.m_bNeedsPreparation = 1;
    p.m_nMaxQuestionMarked = 2;
    p.m_nDistributionLevel = DistributionSuperstrict;
    p.m_nReserved = 5;
    p.m_bDoubleCanSpanBreak = 1;
    p.m_bPerStudentParts = true;
    p.m_bTemporary = true;
    p.m_strTemporaryKey = "k";
    p.m_nMaxStudents = 24;
    p.m_nMinStudents = 6;
    p.m_nContractWeight = 125;
    p.m_bCanBeOverLunch = 1;
    p.m_pGrade = y.rok.m_lstGrades.FindById(9);
    p.m_bHiddenInLists = true;
    p.m_bDistrib = 1;
    p.m_strNumber = "C-12";
    p.SetCustomText3375("note");
    p.m_pCustomFields->SetValueKeepName("Partner_ID", "P-1");
    // The order 12, special, 5 is deliberately not ascending, so a store or load that sorted the
    // rooms would fail the comparison.
    p.GetUcebne().AddTail(y.pRoom12);
    p.GetUcebne().AddTail(y.rok.GetSpecialUcebnaByKind(UcebnaSpecialBad));
    p.GetUcebne().AddTail(y.pRoom5);
    // Two different marks in two different cells; both lie inside the range that ExpectSameSubject
    // compares.
    p.m_pVolno->AccessCellsAt(0, 0, 2, 3, nullptr, CVolno::OpSet(kVolnoUnavailable));
    p.m_pVolno->AccessCellsAt(0, 0, 4, 1, nullptr, CVolno::OpSet(kVolnoIfNecessary));
}

// Compares by value and by record id rather than by pointer, so the two subjects may belong to
// different years. Pass bArchive as false for a JSON copy, which does not carry the items in the
// first block.
void ExpectSameSubject(CPredmet& a, CPredmet& b, bool bArchive) {
    EXPECT_EQ(a.m_nRecordId, b.m_nRecordId);
    EXPECT_EQ(a.m_strName, b.m_strName);
    EXPECT_EQ(a.m_strShortName, b.m_strShortName);
    if (bArchive) {
        // Items only the archive carries.
        EXPECT_EQ(a.m_strName2, b.m_strName2);
        EXPECT_EQ(a.m_bPerStudentParts, b.m_bPerStudentParts);
        EXPECT_EQ(a.m_bHiddenInLists, b.m_bHiddenInLists);
        EXPECT_EQ(a.m_nReserved, b.m_nReserved);
        // -1 stands for no grade, so a missing grade on one side alone is a mismatch instead of a
        // null access.
        EXPECT_EQ(a.m_pGrade ? a.m_pGrade->GetRecordId() : -1, b.m_pGrade ? b.m_pGrade->GetRecordId() : -1);
    }
    EXPECT_EQ(a.m_strPictureName, b.m_strPictureName);
    EXPECT_EQ(a.m_rgbColor, b.m_rgbColor);
    EXPECT_EQ(a.m_bNeedsPreparation, b.m_bNeedsPreparation);
    EXPECT_EQ(a.m_nMaxQuestionMarked, b.m_nMaxQuestionMarked);
    EXPECT_EQ(a.m_nDistributionLevel, b.m_nDistributionLevel);
    EXPECT_EQ(a.m_bDoubleCanSpanBreak, b.m_bDoubleCanSpanBreak);
    EXPECT_EQ(a.m_bTemporary, b.m_bTemporary);
    EXPECT_EQ(a.m_strTemporaryKey, b.m_strTemporaryKey);
    EXPECT_EQ(a.m_nMaxStudents, b.m_nMaxStudents);
    EXPECT_EQ(a.m_nMinStudents, b.m_nMinStudents);
    EXPECT_EQ(a.m_nContractWeight, b.m_nContractWeight);
    EXPECT_EQ(a.m_bCanBeOverLunch, b.m_bCanBeOverLunch);
    EXPECT_EQ(a.m_bDistrib, b.m_bDistrib);
    EXPECT_EQ(a.m_strNumber, b.m_strNumber);
    EXPECT_EQ(a.GetCustomText3375(), b.GetCustomText3375());
    EXPECT_EQ(a.GetCustomFieldValue("Partner_ID"), b.GetCustomFieldValue("Partner_ID"));
    EXPECT_EQ(ListRecordIds(a.GetUcebne()), ListRecordIds(b.GetUcebne()));
    // Days 0 to 4 and periods 1 to 8 are compared, which covers the marks FillSubject sets at 2/3
    // and 4/1.
    for (int d = 0; d < 5; ++d)
        for (int p = 1; p < 9; ++p) EXPECT_EQ(Cell(*a.m_pVolno, d, p), Cell(*b.m_pVolno, d, p)) << d << "/" << p;
}

/// Restores the language letter and the translations a test set.
struct TranslationGuard {
    // Taken when the guard is constructed, so the guard has to be declared before the test calls
    // SetLanguageLetter. Language and translations outlive a single test, and a leftover would
    // change the names that later tests load.
    char m_cLetter = GetLanguageLetter();
    std::vector<std::string> m_ids;
    void Register(const std::string& id, const std::string& text) {
        RegisterTranslation(id, text);
        m_ids.push_back(id);
    }
    // An id is restored by registering it as its own text, which is how an untranslated id reads:
    // "#2581" gives "#2581". A text registered earlier for the same id is not brought back.
    ~TranslationGuard() {
        SetLanguageLetter(m_cLetter);
        for (const std::string& id : m_ids) RegisterTranslation(id, id);
    }
};

}  // namespace

// --- archive ---------------------------------------------------------------------------------------

TEST(PredmetArchive, EveryVersionGateReadsExactlyItsItems) {
    // Gates are probed in pairs, the last version without an item and the first with it, such as
    // 54 and 55. The three grid headers are covered too: 116 to 222 have the week count, 230 to
    // 257 the kind alone, and 268 onwards the flag byte.
    const int versions[] = {1,   5,   6,   15,  16,  44,  45,  54,  55,  112, 113, 115, 116,
                            204, 205, 221, 222, 230, 231, 232, 256, 257, 268, 269, 280, 281,
                            282, 296, 297, 301, 302, 305, 306, 307, 308, 309, 327, 328, 802};
    for (const int v : versions) {
        SCOPED_TRACE(v);
        SubjectYear y;
        y.doc.m_nVersion = v;
        // Starts at 1 so that the zero checked below can come just from Load.
        std::size_t nRemaining = 1;
        auto p = y.Load(WriteOldSubject(v), &nRemaining);
        EXPECT_EQ(nRemaining, 0u);

        EXPECT_EQ(p->m_nRecordId, 7);
        EXPECT_EQ(p->m_strName, "Physics");
        EXPECT_EQ(p->m_strShortName, "Ph");
        EXPECT_EQ(p->m_strName2, v >= 55 ? "second" : "");
        EXPECT_EQ(p->m_bNeedsPreparation, v >= 6 ? 1 : 0);
        EXPECT_EQ(p->m_nMaxQuestionMarked, v >= 6 ? 4 : -1);
        // From 269 the ids are visible in the room list straight after the load, before anything
        // is resolved. Older ids wait in m_aLegacyUcebnaIds and the room list stays empty until
        // ResolvePendingUcebnaIds runs.
        const std::vector<int> rooms = v >= 269 ? std::vector<int>{5, 10006, 12} : std::vector<int>{};
        const std::vector<int> legacyIds = v >= 6 && v < 269 ? std::vector<int>{5, 77} : std::vector<int>{};
        EXPECT_EQ(ListRecordIds(p->GetUcebne()), rooms);
        EXPECT_EQ(p->m_aLegacyUcebnaIds, legacyIds);
        EXPECT_EQ(p->m_nReserved, v >= 16 ? 9 : 0);
        EXPECT_EQ(p->m_bDoubleCanSpanBreak, v >= 45 ? 1 : 0);
        // From 113 to 204 the subject's own picture item replaces the base one. From 205 the item
        // is read and dropped, so "base.png" stays.
        EXPECT_EQ(p->m_strPictureName, v >= 113 && v < 205 ? "pic.png" : "base.png");
        // 4 is the value of an untouched cell, so rows before 116, which have no grid, give 4
        // here, and later ones give the stored 0. The neighbouring cell checks that the mark did
        // not spread.
        EXPECT_EQ(Cell(*p->m_pVolno, 1, 2), v >= 116 ? 0 : 4);
        EXPECT_EQ(Cell(*p->m_pVolno, 1, 3), 4);
        EXPECT_EQ(p->m_nMaxStudents, v >= 222 ? 30 : -1);
        EXPECT_EQ(p->m_nContractWeight, v >= 231 ? 150 : 100);
        EXPECT_EQ(p->m_bCanBeOverLunch, v >= 232 ? 1 : 0);
        // The row stores 1, which is DistributionLow; without the item the constructor's strict
        // level remains.
        EXPECT_EQ(p->m_nDistributionLevel, v >= 257 ? DistributionLow : DistributionStrict);
        EXPECT_EQ(p->m_bPerStudentParts, v >= 281);
        EXPECT_EQ(p->m_pGrade, v >= 282 ? y.rok.m_lstGrades.FindById(4) : nullptr);
        EXPECT_EQ(p->GetCustomText3375(), v >= 297 ? "abc" : "");
        EXPECT_EQ(p->m_bTemporary, v >= 302);
        EXPECT_EQ(p->m_bHiddenInLists, v >= 302);
        EXPECT_EQ(p->m_strTemporaryKey, v >= 306 ? "x" : "");
        EXPECT_EQ(p->m_bDistrib, v >= 308 ? 1 : 0);
        EXPECT_EQ(p->m_strNumber, v >= 309 ? "N7" : "");
        EXPECT_EQ(p->m_nMinStudents, v >= 328 ? 12 : -1);
        EXPECT_EQ(p->m_pLegacyTyp, nullptr);
        EXPECT_EQ(p->m_pVolno->m_pOwner, p.get());
    }
}

// Loading alone does not finish the rooms: ResolvePendingUcebnaIds has to follow once the year's
// rooms are known. From the old ids 5 and 77 it keeps room 5, drops 77 without an error and
// empties the pending list.
TEST(PredmetArchive, RoomsResolveAgainstRoomsThenSpecialRoomsAndLegacyIdsSkipUnknownRooms) {
    {
        SubjectYear y;
        y.doc.m_nVersion = 268;
        auto p = y.Load(WriteOldSubject(268));
        p->ResolvePendingUcebnaIds();
        EXPECT_EQ(ListRecordIds(p->GetUcebne()), std::vector<int>{5});
        EXPECT_EQ(p->GetUcebne().GetAt(0), y.pRoom5);
        EXPECT_TRUE(p->m_aLegacyUcebnaIds.empty());
    }
    {
        SubjectYear y;
        y.doc.m_nVersion = 269;
        auto p = y.Load(WriteOldSubject(269));
        p->ResolvePendingUcebnaIds();
        ASSERT_EQ(p->GetUcebne().GetCount(), 3);
        // Object identity is what counts here, as the ids were already right before resolving.
        // 10006 must become the year's own special room, not a separate object with the same id.
        EXPECT_EQ(p->GetUcebne().GetAt(0), y.pRoom5);
        EXPECT_EQ(p->GetUcebne().GetAt(1), y.rok.GetSpecialUcebnaByKind(UcebnaSpecialNormal));
        EXPECT_EQ(p->GetUcebne().GetAt(2), y.pRoom12);
    }
}

// The document keeps its default version, so this covers the form that is written today, while the
// older forms come from WriteOldSubject.
TEST(PredmetArchive, CurrentVersionRoundTripKeepsEveryStoredField) {
    SubjectYear y;
    CPredmet src;
    src.AttachOwner(&y.rok);
    FillSubject(src, y);
    auto dst = y.Load(StoreToBytes(src, 65001));
    dst->ResolvePendingUcebnaIds();
    ExpectSameSubject(src, *dst, true);
    EXPECT_EQ(dst->m_pGrade, src.m_pGrade);
    EXPECT_EQ(dst->m_pLegacyTyp, nullptr);
    EXPECT_TRUE(dst->m_lstCompanions.IsEmpty());
    // Storing the loaded copy gives the same bytes again.
    EXPECT_EQ(StoreToBytes(*dst, 65001), StoreToBytes(src, 65001));
}

// The override changes what is written and not the subject itself: the file holds "Mathematics"
// and "U12" is lost to the reader. The override is not an item of its own, so the loaded subject
// has an empty one.
TEST(PredmetArchive, StoredNameOverridesAreWrittenInPlaceOfTheNames) {
    SubjectYear y;
    CPredmet src;
    src.AttachOwner(&y.rok);
    src.m_strName = "U12";
    src.m_strShortName = "C";
    src.m_strStoredName = "Mathematics";
    auto dst = y.Load(StoreToBytes(src, 65001));
    EXPECT_EQ(dst->m_strName, "Mathematics");
    EXPECT_EQ(dst->m_strShortName, "C");  // an empty override writes the short name
    EXPECT_TRUE(dst->m_strStoredName.empty());
}

TEST(PredmetArchive, OldSubjectTypeGivesItsGridAndUnknownTypesAreIgnored) {
    struct Case {
        int v;
        i32 nTypId;
        int nExpectCell23;  // the type's mark
        int nExpectCell12;  // the grid row's own mark (from 116)
    };
    // Before 116 a row has no grid, so type 3 lends its mark at 2/3 and the cell at 1/2 stays 4.
    // Type 99 is not in the year and leaves the default grid. At 116 the row's own grid wins even
    // though type 3 exists, so 2/3 is 4 and 1/2 is 0.
    const Case cases[] = {{100, 3, 0, 4}, {100, 99, 4, 4}, {116, 3, 4, 0}, {802, -1, 4, 0}};
    for (const Case& c : cases) {
        // Packs both numbers into one trace value: version 100 with type 99 shows as 100099.
        SCOPED_TRACE(c.v * 1000 + c.nTypId);
        SubjectYear y;
        auto* pTyp = new CTypPredmetu;
        pTyp->m_nRecordId = 3;
        y.rok.AddTypPredmetu(pTyp);
        // The mark must be set before the load, because the subject takes the type's grid while it
        // is being read.
        pTyp->m_pVolno->AccessCellsAt(0, 0, 2, 3, nullptr, CVolno::OpSet(kVolnoUnavailable));
        y.doc.m_nVersion = c.v;
        auto p = y.Load(WriteOldSubject(c.v, c.nTypId));
        EXPECT_EQ(Cell(*p->m_pVolno, 2, 3), c.nExpectCell23);
        EXPECT_EQ(Cell(*p->m_pVolno, 1, 2), c.nExpectCell12);
        // A grid taken from a type has to be re-homed: it must point to the subject and carry the
        // subject's kind, or later changes would act on behalf of the type.
        EXPECT_EQ(p->m_pVolno->m_pOwner, p.get());
        EXPECT_EQ(p->m_pVolno->m_nKind, VolnoKindSubject);
        EXPECT_EQ(p->m_pLegacyTyp, nullptr);
        EXPECT_EQ(Cell(*pTyp->m_pVolno, 2, 3), 0);  // the type keeps its own grid
    }
}

// Group sizes outside 0 to 1000 become -1 and weights outside 0 to 100000 become 100. In a scratch
// document the stored values come back untouched, however odd they are.
TEST(PredmetArchive, LoadCapsGroupSizesAndWeightExceptInInternalCopies) {
    struct Case {
        i32 nMax, nMin, nWeight;
        int nExpectMax, nExpectMin, nExpectWeight;
    };
    // The first row is one past each upper limit and the second sits on the limits, so it must
    // survive. The last row shows that fields are repaired independently: a maximum of -1 does not
    // disturb a minimum of 3, and weight 0 is valid.
    const Case cases[] = {
        {1001, 1001, 100001, -1, -1, 100},
        {1000, 0, 100000, 1000, 0, 100000},
        {-5, -2, -1, -1, -1, 100},
        {-1, 3, 0, -1, 3, 0},
    };
    for (const Case& c : cases) {
        for (const bool bScratch : {false, true}) {
            SCOPED_TRACE(std::to_string(c.nMax) + (bScratch ? " scratch" : ""));
            SubjectYear y;
            y.doc.m_bScratch = bScratch;
            CPredmet src;
            src.AttachOwner(&y.rok);
            src.m_nMaxStudents = c.nMax;
            src.m_nMinStudents = c.nMin;
            src.m_nContractWeight = c.nWeight;
            auto p = y.Load(StoreToBytes(src, 65001));
            EXPECT_EQ(p->m_nMaxStudents, bScratch ? c.nMax : c.nExpectMax);
            EXPECT_EQ(p->m_nMinStudents, bScratch ? c.nMin : c.nExpectMin);
            EXPECT_EQ(p->m_nContractWeight, bScratch ? c.nWeight : c.nExpectWeight);
        }
    }
}

// The bytes hold "abc" in both runs, so the difference comes from the document's answer alone.
// Version 297 is the first that carries the text, which makes it the last item of the row.
TEST(PredmetArchive, WorkerCopyDoesNotTakeTheCustomTextRow) {
    for (const bool bWorker : {false, true}) {
        SCOPED_TRACE(bWorker);
        SubjectYear y;
        y.doc.m_bWorker = bWorker;
        y.doc.m_nVersion = 297;
        auto p = y.Load(WriteOldSubject(297));
        EXPECT_EQ(p->GetCustomText3375(), bWorker ? "" : "abc");
    }
}

TEST(PredmetArchive, EmptyCustomTextMakesNoField) {
    SubjectYear y;
    CPredmet src;
    src.AttachOwner(&y.rok);
    // Clears whatever the constructor may have put there, so that an empty text is stored. Loading
    // that text must not create a field with an empty value.
    src.m_pCustomFields->RemoveAll();
    auto p = y.Load(StoreToBytes(src, 65001));
    EXPECT_TRUE(p->m_pCustomFields->IsEmpty());
}

// The two characters are treated differently: code 31 becomes a space and code 1 is removed, so
// "Ma", 31, "th", 1 loads as "Ma th".
TEST(PredmetArchive, ControlCharactersAndCode31AreCleanedOnLoad) {
    SetQuietMode(true);
    SubjectYear y;
    CPredmet src;
    src.AttachOwner(&y.rok);
    src.m_strName = "Ma\x1Fth\x01";
    src.m_strShortName = "M\x1F";
    auto p = y.Load(StoreToBytes(src, 65001));
    EXPECT_EQ(p->m_strName, "Ma th");
    EXPECT_EQ(p->m_strShortName, "M ");
    // Quiet mode outlasts the test, so it is switched off again; the checks above are EXPECTs,
    // which do not return early and skip this.
    SetQuietMode(false);
}

TEST(PredmetArchive, DamagedInputRaisesArchiveErrors) {
    SubjectYear y;
    CPredmet src;
    src.AttachOwner(&y.rok);
    FillSubject(src, y);
    const Bytes good = StoreToBytes(src, 65001);
    // Every cut-off point: a clear archive error, never a crash or a leak.
    for (std::size_t n = 0; n < good.size(); ++n) {
        Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(y.Load(cut), CArchiveException) << n;
    }
    // A legacy room count that the archive cannot hold, or a negative one.
    y.doc.m_nVersion = 268;
    // Two ids follow the count in each case. 1000 ids would take 4000 bytes, far more than the
    // roughly 1300 left in the row, so the count has to be checked against the remaining data;
    // 0x7FFFFFFF would also overflow a 32-bit size if multiplied by four.
    for (const i32 nCount : {i32{-1}, i32{1000}, i32{0x7FFFFFFF}})
        EXPECT_THROW(y.Load(WriteOldSubject(268, -1, nCount)), CArchiveException) << nCount;
}

TEST(PredmetArchive, UnknownGradeIdGivesNoGrade) {
    SubjectYear y;
    CPredmet src;
    src.AttachOwner(&y.rok);
    // The grade is not added to the year, so the stored id 777 finds nothing on load and the
    // result is null rather than an error. Since no list holds it, the test deletes it itself.
    auto* pGrade = new CGrade;
    pGrade->m_nRecordId = 777;
    src.m_pGrade = pGrade;
    auto p = y.Load(StoreToBytes(src, 65001));
    EXPECT_EQ(p->m_pGrade, nullptr);
    delete pGrade;
}

// --- old default names -----------------------------------------------------------------------------

TEST(PredmetLegacyNames, NamesMatchOnlyWithTheReplacementCharacterBytes) {
    TranslationGuard guard;
    guard.Register("#2580", "English");
    guard.Register("#2589", "Mathematics");
    guard.Register("#2603", "Geography");
    guard.Register("#2594", "X");
    struct Case {
        std::string name;
        std::string expectName;
        std::string expectShort;
    };
    // Unless its row sets another length, the short name is the first two characters of the
    // resulting name: "Mathematics" gives "Ma" and the untranslated "#2581" gives "#2". The same
    // cut applies when nothing matched, so "Angl..." gives "An".
    const Case cases[] = {
        {"Anglick" + kFffd + " jazyk", "English", "En"},
        {"Angol nyelv", "English", "En"},
        {"Matematika", "Mathematics", "Ma"},
        {"F" + kFffd + "ldrajz", "Geography", "G"},  // row 24 keeps its "G"
        {"Zemepis", "Geography", "G"},
        {"Pr" + kFffd + "rodopis", "X", "X"},         // one character gives one character
        {"Biol" + kFffd + "gia", "#2581", "#2"},      // untranslated ids stay as they are
        {"Anglick? jazyk", "Anglick? jazyk", "An"},   // a '?' is no replacement character
        {"Anglick\xC3\xA1 jazyk", "Anglick\xC3\xA1 jazyk", "An"},
        {"Anglick" + kFffd + "jazyk", "Anglick" + kFffd + "jazyk", "An"},
        {"\xC4\x8C" "e\xC5\xA1tina", "\xC4\x8C" "e\xC5\xA1tina", "\xC4\x8C" "e"},  // whole characters
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // "old" shows that the short name is overwritten in every case, even to an empty string
        // when the name is empty.
        std::string name = c.name, shortName = "old";
        TranslateLegacyPredmetName(c.name, name, shortName);
        EXPECT_EQ(name, c.expectName);
        EXPECT_EQ(shortName, c.expectShort);
    }
}

TEST(PredmetLegacyNames, LoadTranslatesOnlyWithTheFlagAndOutsideLanguageS) {
    TranslationGuard guard;
    guard.Register("#2586", "Chemistry");
    struct Case {
        bool bFlag;
        char cLanguage;
        bool bTranslated;
    };
    // Translation needs both the flag and a language other than 's'. The third row fails on the
    // language alone and the last on the flag alone.
    const Case cases[] = {{true, 'e', true}, {true, 'h', true}, {true, 's', false}, {false, 'e', false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.cLanguage) + (c.bFlag ? " flag" : ""));
        SetLanguageLetter(c.cLanguage);
        SubjectYear y;
        y.doc.m_bLegacyNames = c.bFlag;
        CPredmet src;
        src.AttachOwner(&y.rok);
        src.m_strName = "Ch" + kFffd + "mia";  // the bytes travel raw through a UTF-8 archive
        src.m_strShortName = "CH";
        auto p = y.Load(StoreToBytes(src, 65001));
        EXPECT_EQ(p->m_strName, c.bTranslated ? "Chemistry" : src.m_strName);
        // When translation is off the stored short name "CH" must stay too.
        // TranslateLegacyPredmetName rewrites the short name even without a match, so the load
        // must not call it in that case.
        EXPECT_EQ(p->m_strShortName, c.bTranslated ? "Ch" : "CH");
    }
}

TEST(PredmetLegacyNames, EightBitFilesMatchByTheBytesTheyHold) {
    // Old files store the bytes EF BF BD inside texts of an 8-bit code page, which decodes
    // them into other letters; subject and subject-type names still match.
    TranslationGuard guard;
    guard.Register("#2586", "Chemistry");
    SetLanguageLetter('e');
    const int nCodePage = 1250;
    // Decoding the raw bytes with the code page gives the text such a file would show after
    // loading. Storing it again with the same code page puts EF BF BD back into the archive.
    const std::string chemistry = CodePageToUtf8("Ch\xEF\xBF\xBDmia", nCodePage);
    const std::string hard = CodePageToUtf8("Neh\xEF\xBF\xBDz tant\xEF\xBF\xBDrgy", nCodePage);
    // Confirms that the decoded text really differs from the UTF-8 form. If they were equal, the
    // test would pass without the match by bytes being exercised.
    ASSERT_NE(chemistry, "Ch" + kFffd + "mia");

    SubjectYear y;
    y.doc.m_bLegacyNames = true;
    CPredmet src;
    src.m_strName = chemistry;
    src.m_strShortName = "CH";
    CTypPredmetu typ;
    typ.m_strName = hard;
    for (const bool bType : {false, true}) {
        SCOPED_TRACE(bType ? "type" : "subject");
        // Writer and reader must use the same code page; with another one the bytes would decode
        // to different letters and the name would not match.
        CArchive out;
        out.SetCodePage(nCodePage);
        if (bType)
            typ.Serialize(out);
        else
            src.Serialize(out);
        CArchive in(out.GetBuffer());
        in.SetCodePage(nCodePage);
        if (bType) {
            CTypPredmetu dst;
            // The owner is needed before reading, because the subject's renaming asks the document
            // for its legacy-names flag.
            dst.AttachOwner(&y.rok);
            dst.Serialize(in);
            EXPECT_EQ(dst.m_strName, "Difficult");
        } else {
            CPredmet dst;
            dst.AttachOwner(&y.rok);
            dst.Serialize(in);
            EXPECT_EQ(dst.m_strName, "Chemistry");
            EXPECT_EQ(dst.m_strShortName, "Ch");
        }
    }
}

// Unlike subjects, types are renamed without the document's flag, which stays false here, and also
// in language 's'. Only the long name changes; the short name "T" is kept.
TEST(TypPredmetu, OldDefaultNamesAreRenamedInEveryLanguage) {
    TranslationGuard guard;
    struct Case {
        std::string name;
        std::string expect;
    };
    const Case cases[] = {
        {"Teljesen szabad", "Easy"},
        {kFffd + "pln" + kFffd + " vo" + kFffd + "no", "Easy"},
        {"Vo" + kFffd + "n" + kFffd + " predmet", "Easy"},
        {"Neh" + kFffd + "z tant" + kFffd + "rgy", "Difficult"},
        {kFffd + "a" + kFffd + "k" + kFffd + " predmet", "Difficult"},
        {"K" + kFffd + "nny" + kFffd + " tant" + kFffd + "rgy", "Normal"},
        {"Neh?z tant?rgy", "Neh?z tant?rgy"},
        {"Hard", "Hard"},
    };
    for (const char cLanguage : {'e', 's', 'h'}) {
        SetLanguageLetter(cLanguage);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(1, cLanguage) + " " + c.name);
            SubjectYear y;
            CTypPredmetu src;
            src.m_strName = c.name;
            src.m_strShortName = "T";
            auto dst = std::make_unique<CTypPredmetu>();
            dst->AttachOwner(&y.rok);
            CArchive in(StoreToBytes(src, 65001));
            in.SetCodePage(65001);
            dst->Serialize(in);
            EXPECT_EQ(dst->m_strName, c.expect);
            EXPECT_EQ(dst->m_strShortName, "T");
        }
    }
    // A translation of the resource's text id wins over the English fallback.
    guard.Register("#1687", "Leicht");
    std::string name = "Teljesen szabad";
    // The input is passed as a separate copy, so that writing the output cannot change the text
    // still being matched.
    EXPECT_TRUE(TranslateLegacyTypPredmetuName(std::string(name), name));
    EXPECT_EQ(name, "Leicht");
}

TEST(TypPredmetu, RoundTripKeepsNamesAndGrid) {
    SubjectYear y;
    CTypPredmetu src;
    src.AttachOwner(&y.rok);
    src.m_nRecordId = 4;
    src.m_strName = "Heavy";
    src.m_strShortName = "H";
    src.m_pVolno->AccessCellsAt(0, 0, 3, 5, nullptr, CVolno::OpSet(kVolnoIfNecessary));
    CTypPredmetu dst;
    dst.AttachOwner(&y.rok);
    // No code page is set on this reader; the names are plain ASCII and read the same.
    CArchive in(StoreToBytes(src, 65001));
    dst.Serialize(in);
    EXPECT_EQ(in.GetRemaining(), 0u);
    EXPECT_EQ(dst.m_nRecordId, 4);
    EXPECT_EQ(dst.m_strName, "Heavy");
    EXPECT_EQ(dst.m_strShortName, "H");
    EXPECT_EQ(Cell(*dst.m_pVolno, 3, 5), kVolnoIfNecessary);
    // A loaded grid must belong to the loaded type, not to the source it was copied from.
    EXPECT_EQ(dst.m_pVolno->m_pOwner, &dst);
    EXPECT_EQ(StoreToBytes(dst, 65001), StoreToBytes(src, 65001));
}

// --- JSON --------------------------------------------------------------------------------------------

TEST(PredmetJson, RoundTripKeepsEveryField) {
    SubjectYear y;
    CPredmet src;
    src.AttachOwner(&y.rok);
    FillSubject(src, y);
    JSONNode node;
    // The second argument picks the direction: true writes the subject into the node, false reads
    // it back.
    src.ExchangeJson(node, true);
    const std::string text = node.ToText();

    // Going through text rather than reusing the node checks the writer and the parser together,
    // including number and string forms.
    auto parsed = JSONNode::Parse(text);
    ASSERT_TRUE(parsed);
    CPredmet dst;
    dst.AttachOwner(&y.rok);
    dst.ExchangeJson(*parsed, false);
    ExpectSameSubject(src, dst, false);

    JSONNode again;
    dst.ExchangeJson(again, true);
    // Equal text covers anything written that ExpectSameSubject leaves out when it is told to
    // compare the JSON items.
    EXPECT_EQ(again.ToText(), text);
    // The special room is written by its keyword.
    EXPECT_NE(text.find("\"*bad\""), std::string::npos);
}

TEST(PredmetJson, DistributionLevelNames) {
    const std::pair<const char*, int> names[] = {{"default", -1}, {"off", 0},    {"low", 1},
                                                 {"medium", 2},   {"strict", 3}, {"superstrict", 4}};
    for (const auto& [name, nLevel] : names) {
        SCOPED_TRACE(name);
        CPredmet p;
        p.m_nDistributionLevel = nLevel;
        JSONNode node;
        p.ExchangeJson(node, true);
        EXPECT_EQ(node.FindChild("constraints")->FindChild("distributionlevel")->GetValueText(), name);

        CPredmet q;
        // 99 is no level, so the check below passes just when the read really assigned one;
        // "strict" is also the default and could otherwise pass unnoticed.
        q.m_nDistributionLevel = 99;
        q.ExchangeJson(node, false);
        EXPECT_EQ(q.m_nDistributionLevel, nLevel);
    }
    // A word outside the list leaves the old level 2 in place instead of falling back to the
    // default.
    auto node = JSONNode::Parse(R"({"constraints":{"distributionlevel":"extreme"}})");
    CPredmet q;
    q.m_nDistributionLevel = 2;
    q.ExchangeJson(*node, false);
    EXPECT_EQ(q.m_nDistributionLevel, 2);
}

TEST(PredmetJson, LabelsAndEnumsRead) {
    // The check receives a subject preset to the values set in the loop below, so a result of 7, 8
    // or 9 means that the read left the field alone.
    struct Case {
        const char* json;
        std::function<void(const CPredmet&)> check;
    };
    // Weights are stored in hundredths: 1.5 reads as 150 and 0.333 as 33. 1e300 does not fit an
    // int, so the case asks just for a positive result. An empty student limit and "*" for marked
    // questions both give -1.
    const Case cases[] = {
        {R"({"distrib":"U"})", [](const CPredmet& p) { EXPECT_EQ(p.m_bDistrib, 1); }},
        {R"({"distrib":""})", [](const CPredmet& p) { EXPECT_EQ(p.m_bDistrib, 0); }},
        {R"({"distrib":"x"})", [](const CPredmet& p) { EXPECT_EQ(p.m_bDistrib, 7); }},
        {R"({"constraints":{"maxquestionmarked":"*"}})",
         [](const CPredmet& p) { EXPECT_EQ(p.m_nMaxQuestionMarked, -1); }},
        {R"({"constraints":{"minstudents":"","maxstudents":""}})",
         [](const CPredmet& p) {
             EXPECT_EQ(p.m_nMinStudents, -1);
             EXPECT_EQ(p.m_nMaxStudents, -1);
         }},
        {R"({"contract_weight":1.5})", [](const CPredmet& p) { EXPECT_EQ(p.m_nContractWeight, 150); }},
        {R"({"contract_weight":0.333})", [](const CPredmet& p) { EXPECT_EQ(p.m_nContractWeight, 33); }},
        {R"({"contract_weight":1e300})", [](const CPredmet& p) { EXPECT_GT(p.m_nContractWeight, 0); }},
        // Without "constraints" the read ends there: the limits keep their values.
        {R"({"number":"n1"})",
         [](const CPredmet& p) {
             EXPECT_EQ(p.m_strNumber, "n1");
             EXPECT_EQ(p.m_nMaxQuestionMarked, 8);
         }},
        {R"({"constraints":5,"metaclassroomids":7})", [](const CPredmet& p) { EXPECT_EQ(p.m_nMaxQuestionMarked, 8); }},
        // Values of the wrong kind are passed over; room entries that name no room are left out.
        {R"({"timeoff":"x","picture":[],"metaclassroomids":["*nope","abc",null,5,"*home"],
             "constraints":{"maxstudents":{},"distributionlevel":[1],"maxquestionmarked":"3"}})",
         [](const CPredmet& p) {
             EXPECT_EQ(ListRecordIds(p.GetUcebne()), (std::vector<int>{5, 10001}));
             EXPECT_EQ(p.m_nMaxStudents, 9);
             EXPECT_EQ(p.m_nDistributionLevel, DistributionStrict);
             EXPECT_EQ(p.m_nMaxQuestionMarked, 3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        auto node = JSONNode::Parse(c.json);
        ASSERT_TRUE(node);
        // A fresh year for each case lets id 5 and "*home" resolve to real rooms; "*home" comes
        // back as 10001, while unknown words, null and plain text add nothing.
        SubjectYear y;
        CPredmet p;
        p.AttachOwner(&y.rok);
        p.m_bDistrib = 7;
        p.m_nMaxQuestionMarked = 8;
        p.m_nMinStudents = p.m_nMaxStudents = 9;
        p.ExchangeJson(*node, false);
        c.check(p);
    }
}

// The archive load replaces a weight of -1 by 100, but the JSON read has no such repair, so -50
// must come back unchanged.
TEST(PredmetJson, NegativeWeightsSurviveARoundTrip) {
    CPredmet p;
    p.m_nContractWeight = -50;
    JSONNode node;
    p.ExchangeJson(node, true);
    CPredmet q;
    q.ExchangeJson(node, false);
    EXPECT_EQ(q.m_nContractWeight, -50);
}

// --- exchange row ------------------------------------------------------------------------------------

TEST(PredmetExchange, NumberAndPartnerId) {
    CPredmet p;
    EXPECT_TRUE(p.SetDbColumnValue(DbFieldNumber, "17", nullptr));
    EXPECT_EQ(p.GetDbColumnValue(DbFieldNumber, nullptr), "17");
    EXPECT_TRUE(p.SetDbColumnValue(DbFieldPartnerId, "PX", nullptr));
    EXPECT_EQ(p.GetDbColumnValue(DbFieldPartnerId, nullptr), "PX");
    // An empty partner id is refused and the earlier "PX" stays. The column has no storage of its
    // own; it reads and writes the custom field Partner_ID, as the next check shows.
    EXPECT_FALSE(p.SetDbColumnValue(DbFieldPartnerId, "", nullptr));
    EXPECT_EQ(p.GetCustomFieldValue("Partner_ID"), "PX");
    EXPECT_TRUE(p.SetDbColumnValue(DbColumnName, "Art", nullptr));
    EXPECT_EQ(p.GetDbColumnValue(DbColumnName, nullptr), "Art");
}

// --- the year's subject operations ----------------------------------------------------------------

namespace {
/// The year stored and read back into a fresh year (whose own rooms the load replaces).
std::unique_ptr<SubjectYear> SubjectYearRoundTrip(SubjectYear& y) {
    CArchive out;
    y.rok.Serialize(out);
    // Returned by pointer because the year inside holds the address of its own document, so the
    // object must not move. In the result look rooms up with FindById: pRoom5 and pRoom12 were set
    // before the load and do not refer to the loaded rooms.
    auto z = std::make_unique<SubjectYear>();
    CArchive in(out.GetBuffer());
    z->rok.Serialize(in);
    EXPECT_EQ(in.GetRemaining(), 0u);
    return z;
}
}  // namespace

TEST(PredmetYear, YearRoundTripKeepsSubjectsAndTypes) {
    SubjectYear y;
    CPredmet* pSrc = y.AddSubject(0, "");
    // This replaces the id the year gave with 3, so the round trip also shows that ids are kept
    // and not renumbered.
    FillSubject(*pSrc, y);
    // The rooms are left out here because the next test checks them by identity in the new year.
    pSrc->GetUcebne().RemoveAll();
    auto* pTyp = new CTypPredmetu;
    pTyp->m_strName = "Light";
    y.rok.AddTypPredmetu(pTyp);

    auto z = SubjectYearRoundTrip(y);
    ASSERT_EQ(z->rok.m_lstPredmety.GetCount(), 1);
    CPredmet* pDst = z->rok.m_lstPredmety[0];
    ExpectSameSubject(*pSrc, *pDst, true);
    // The grade must be the new year's own object; a pointer back into the old year would outlive
    // it.
    EXPECT_EQ(pDst->m_pGrade, z->rok.m_lstGrades.FindById(9));
    EXPECT_EQ(pDst->m_pVolno->m_pRok, &z->rok);
    EXPECT_EQ(pDst->m_pVolno->m_pOwner, pDst);
    ASSERT_EQ(z->rok.m_lstTypyPredmetov.GetCount(), 1);
    EXPECT_EQ(z->rok.m_lstTypyPredmetov[0]->m_strName, "Light");
}

TEST(PredmetYear, YearResolvesTheAllowedRoomsOfCurrentFiles) {
    SubjectYear y;
    CPredmet* pSrc = y.AddSubject(0, "Art");
    pSrc->GetUcebne().AddTail(y.pRoom12);
    pSrc->GetUcebne().AddTail(y.rok.GetSpecialUcebnaByKind(UcebnaSpecialBad));
    pSrc->GetUcebne().AddTail(y.pRoom5);

    auto z = SubjectYearRoundTrip(y);
    CPredmet* pDst = z->rok.m_lstPredmety[0];
    // The count is asserted first so that the indexed reads below stay in range. The order 12,
    // special, 5 must survive, and each entry must be an object of the new year.
    ASSERT_EQ(pDst->GetUcebne().GetCount(), 3);
    EXPECT_EQ(pDst->GetUcebne().GetAt(0), z->rok.m_lstUcebne.FindById(12));
    EXPECT_EQ(pDst->GetUcebne().GetAt(1), z->rok.GetSpecialUcebnaByKind(UcebnaSpecialBad));
    EXPECT_EQ(pDst->GetUcebne().GetAt(2), z->rok.m_lstUcebne.FindById(5));
}

TEST(PredmetYear, AddGivesIdsAndFindersMatchExactly) {
    SubjectYear y;
    CPredmet* pA = y.AddSubject(0, "Art");
    CPredmet* pB = y.AddSubject(0, "Biology");
    EXPECT_EQ(pA->m_nRecordId, 1);
    EXPECT_EQ(pB->m_nRecordId, 2);
    EXPECT_EQ(pA->m_pRok, &y.rok);
    EXPECT_EQ(pA->m_pVolno->m_pRok, &y.rok);
    // Adding a subject the year already has must leave the list as it is; a second entry would
    // make the same object appear twice.
    y.rok.AddPredmet(pA);  // twice: nothing happens
    EXPECT_EQ(y.rok.m_lstPredmety.GetCount(), 2);
    EXPECT_EQ(y.rok.FindPredmetByName("Biology"), pB);
    // The search is case-sensitive, so "biology" does not find "Biology".
    EXPECT_EQ(y.rok.FindPredmetByName("biology"), nullptr);
    EXPECT_EQ(y.rok.FindPredmetByDisplayedName("Art"), pA);
}

TEST(PredmetYear, DeleteRemovesEveryReference) {
    SubjectYear y;
    CPredmet* pMath = y.AddSubject(0, "Math");
    CPredmet* pArt = y.AddSubject(0, "Art");
    // The companion list and m_aCompanionCounts run in parallel by index: Math has 5 and Art has
    // 3.
    pArt->m_lstCompanions.AddTail(pMath);
    pArt->m_lstCompanions.AddTail(pArt);
    pArt->m_aCompanionCounts[0] = 5;
    pArt->m_aCompanionCounts[1] = 3;

    auto* pUcitel = new CUcitel;
    y.rok.AddUcitel(pUcitel);
    pUcitel->m_lstPredmety.AddTail(pArt);
    pUcitel->m_lstPredmety.AddTail(pMath);

    auto* pMathLesson = new CHodina;
    pMathLesson->m_pPredmet = pMath;
    y.rok.m_lstHodiny.Add(pMathLesson);
    auto* pArtLesson = new CHodina;
    pArtLesson->m_pPredmet = pArt;
    y.rok.m_lstHodiny.Add(pArtLesson);

    auto* pRequest = new CZiakPredmet;
    pRequest->m_pPredmet = pMath;
    y.rok.m_lstZiakPredmety.Add(pRequest);
    auto* pOther = new CZiakPredmet;
    // This request is for Art and merely names Math as its alternate target. It must survive the
    // deletion with the link cleared, while the request for Math itself goes away.
    pOther->m_pPredmet = pArt;
    pOther->m_pAlternateFor = pMath;
    y.rok.m_lstZiakPredmety.Add(pOther);

    // pMath is not used after this call. Its lesson, its request and its place in the teacher's
    // list go with it, and the results are checked through the remaining objects.
    y.rok.DeletePredmet(pMath);
    EXPECT_EQ(y.rok.m_lstPredmety.GetCount(), 1);
    EXPECT_EQ(ListRecordIds(pUcitel->m_lstPredmety), std::vector<int>{pArt->m_nRecordId});
    ASSERT_EQ(y.rok.m_lstHodiny.GetCount(), 1);
    EXPECT_EQ(y.rok.m_lstHodiny[0], pArtLesson);
    ASSERT_EQ(y.rok.m_lstZiakPredmety.GetCount(), 1);
    EXPECT_EQ(pOther->m_pAlternateFor, nullptr);
    ASSERT_EQ(pArt->m_lstCompanions.GetCount(), 1);
    EXPECT_EQ(pArt->m_lstCompanions.GetAt(0), pArt);
    // Removing the entry at index 0 must also shift the counts, so Art's 3 moves to the front.
    // Without the shift Art would take over the 5, and column 20005 would show "5 - Art".
    EXPECT_EQ(pArt->m_aCompanionCounts[0], 3);
    EXPECT_EQ(pArt->GetColumnText(20005), "3 - Art");
    EXPECT_EQ(pArt->GetColumnText(20006), "");

    // The subject lives on the stack and belongs to no year, so the call must not delete it.
    CPredmet stranger;
    y.rok.DeletePredmet(&stranger);  // not the year's: left alone
    EXPECT_EQ(y.rok.m_lstPredmety.GetCount(), 1);
}

TEST(PredmetYear, DeletingARoomKeepsTheSectionsOfAllowedRooms) {
    SubjectYear y;
    CPredmet* p = y.AddSubject(0, "Art");
    CUcebna* pNormal = y.rok.GetSpecialUcebnaByKind(UcebnaSpecialNormal);
    p->GetUcebne().AddTail(y.pRoom5);
    p->GetUcebne().AddTail(pNormal);
    p->GetUcebne().AddTail(y.pRoom12);
    y.rok.RemoveUcebnaFromPredmety(y.pRoom12);
    // A special room heads the ordinary rooms that follow it. In 5, Normal, 12 the removal of 12
    // leaves Normal with nothing behind it, so the head goes too and 5 is left.
    EXPECT_EQ(ListRecordIds(p->GetUcebne()), std::vector<int>{5});  // an emptied section loses its head
}

TEST(PredmetYear, LessonsAndNewChrId) {
    SubjectYear y;
    CPredmet* p = y.AddSubject(0, "Art");
    CPredmet* pOtherSubject = y.AddSubject(0, "Math");
    auto* pWithCard = new CHodina;
    pWithCard->m_pPredmet = p;
    pWithCard->m_pPrintText = std::make_unique<CPrintTextKarta>();
    y.rok.m_lstHodiny.Add(pWithCard);
    auto* pNoCard = new CHodina;
    pNoCard->m_pPredmet = p;
    pNoCard->m_pPrintText = std::make_unique<CPrintTextKarta>();
    y.rok.m_lstHodiny.Add(pNoCard);
    auto* pMath = new CHodina;
    pMath->m_pPredmet = pOtherSubject;
    y.rok.m_lstHodiny.Add(pMath);
    auto* pKarta = new CKarta;
    // The lessons and the card are added straight to the year's lists, so the test has to make the
    // links itself, in both directions between card and lesson.
    pKarta->m_pHodina = pWithCard;
    pWithCard->m_lstKarty.AddTail(pKarta);
    y.rok.m_lstKarty.Add(pKarta);

    CObList lessons;
    // Gathers from the year's lessons by their subject pointer; the subject's own m_lstHodiny is
    // still empty at this point, yet two are found.
    p->CollectLessons(lessons);
    EXPECT_EQ(lessons.GetCount(), 2);
    EXPECT_TRUE(p->IsInLesson(pNoCard, 0));
    EXPECT_FALSE(p->IsInLesson(pMath, 0));
    // The argument may be any object; one that is not a lesson, here the subject itself, gives
    // false.
    EXPECT_FALSE(p->IsInLesson(p, 0));

    p->m_lstHodiny.AddTail(pNoCard);
    CFastObList own;
    own.Add(pMath);
    // GetLessons reads the subject's own list instead and empties the target first: the Math
    // lesson put in beforehand is gone and just the one listed lesson remains.
    p->GetLessons(own, 0);
    ASSERT_EQ(own.GetCount(), 1);
    EXPECT_EQ(own.GetAt(0), pNoCard);

    const std::int64_t nOld = p->m_nChrId;
    // Besides taking a new id, this drops the prepared print text of the subject's lessons that
    // have a card. The lesson without cards keeps its text.
    p->NewChrId();
    EXPECT_NE(p->m_nChrId, nOld);
    EXPECT_EQ(pWithCard->m_pPrintText, nullptr);
    EXPECT_NE(pNoCard->m_pPrintText, nullptr);
}
