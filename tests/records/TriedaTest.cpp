// Classes: the archive form and its version gates, the JSON form, the exchange row,
// attachment, the default colour, the week cycle and the year's class operations.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/JSONNode.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CCustomFields.h"
#include "model/CRok.h"
#include "model/DbColumnContext.h"
#include "model/DbFields.h"
#include "model/RecordPalette.h"
#include "platform/CArchive.h"
#include "records/CGrade.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"
#include "students/CSeminar.h"
#include "support/ArchiveTestUtil.h"
#include "support/TestDocument.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Mark expected on the colours read from old files. The version test ORs it onto the plain RGB
// values of kFileColours before comparing.
constexpr COLORREF kMark = kPaletteRelativeMark;

// The new room is handed to the year through AddUcebna and the tests do not delete it. The
// returned pointer is for setting up references and for comparing identity later.
CUcebna* AddTriedaRoom(CRok& rok, int nId, const std::string& shortName) {
    auto* p = new CUcebna;
    p->m_nRecordId = nId;
    p->m_strName = "Room " + shortName;
    p->m_strShortName = shortName;
    rok.AddUcebna(p);
    return p;
}

// The id is chosen by the caller so that exchange keys can be predicted: teacher 51 is "k51" in
// FakeContext.
CUcitel* AddTriedaTeacher(CRok& rok, int nId, const std::string& name) {
    auto* p = new CUcitel;
    p->m_nRecordId = nId;
    p->m_strName = name;
    rok.AddUcitel(p);
    return p;
}

// Adds a group straight to the year, with no class set here. A class takes it over later, when a
// class part that lists its id is read.
CSkupina* AddTriedaGroup(CRok& rok, int nId, const std::string& name, int nDelenie, bool bEntire = false) {
    auto* p = new CSkupina;
    p->m_nRecordId = nId;
    p->m_strNazov = name;
    p->m_nDelenie = nDelenie;
    p->m_bEntireClass = bEntire ? 1 : 0;
    rok.AddSkupina(p);
    return p;
}

/// A class of the year with the default groups, added to the year with them.
CTrieda* AddTriedaClass(CRok& rok, const std::string& name, bool bWithGroups = true) {
    auto* p = new CTrieda;
    // Attached to the year before the default groups are created. AddTrieda comes last with true,
    // so the year lists the groups as well. A class made this way has five: the entire-class group
    // and two in each of divisions 1 and 2.
    p->AttachToRok(&rok);
    p->m_strName = name;
    p->m_strShortName = name;
    if (bWithGroups) p->CreateDefaultSkupina(false);
    rok.AddTrieda(p, true);
    return p;
}

/// A time-off grid as a file of version V holds it (the year: 1 term, 1 week, periods 1..8).
void WriteGrid(CArchive& ar, int nVersion, int nKind, const std::function<int(int, int)>& cell) {
    PutInt32(ar, nKind);
    // Versions 21 to 224 hold one more number between the kind and the cells. Older and newer
    // files go straight on, so a reader that misses either end of the range shifts the whole grid.
    if (nVersion >= 21 && nVersion <= 224) PutInt32(ar, 1);
    int nDays = CVolnoTT::kDays, nPeriods = CVolnoTT::kPeriods;
    // The grid shape depends on the version: before 23 it has 7 days, before 100 it has 19
    // periods, otherwise the present constants hold. Version 22 thus writes 7 x 19 cells, and
    // version 50 writes kDays x 19. From 259 a single byte precedes the cells, while 225 to 258
    // have neither extra.
    if (nVersion < 225) {
        if (nVersion < 23) nDays = 7;
        if (nVersion < 100) nPeriods = 19;
    } else if (nVersion >= 259) {
        ar << std::uint8_t{1};
    }
    // Cells run day by day, with the periods inside a day. Period 0 and those from 9 on lie
    // outside the test year and are written as kVolnoNoCell, so the cell function is asked for
    // periods 1 to 8 alone.
    for (int d = 0; d < nDays; ++d)
        for (int p = 0; p < nPeriods; ++p) PutInt32(ar, p >= 1 && p < 9 ? cell(d, p) : kVolnoNoCell);
}

// A single 0 among 4s, at day 1, period 2. Reading the grid with a wrong day or period count moves
// the 0, and the checks of periods 2 and 3 then fail.
int MainCell(int d, int p) { return d == 1 && p == 2 ? 0 : 4; }
// The reverse pattern at another place, 4 at day 0, period 3 among 0s, so that the two grids of a
// class cannot be mistaken for each other.
int TeacherPosCell(int d, int p) { return d == 0 && p == 3 ? 4 : 0; }

// Three different values, so that swapped colours show up as a failure.
constexpr COLORREF kFileColours[3] = {0x102030, 0x405060, 0x708090};

/// The class part of a file of version V, after the given common part; nManual is the block mode.
Bytes ClassFile(CRokObject& common, int nVersion, int nManual, const std::vector<int>& groupIds, int nRoomId) {
    CArchive ar;
    // The qualified call writes the base part even when a whole CTrieda is passed in, as
    // StoreWritesTheCurrentLayout does. A plain call would go through the class's own Serialize
    // and write the class part twice.
    common.CRokObject::Serialize(ar);
    const bool bCurrent = nVersion == kCurrentFileVersion;
    // From 248 the class part stands between two marker strings; the closing one is written last.
    if (nVersion >= 248) ar << std::string("CLASSTT");
    ar << std::string("7.A") << std::string("7A");
    if (nVersion >= 55) ar << std::string("second");
    // Number of divisions, which counts division 0 with the entire-class group. The group ids
    // follow, preceded by their count.
    PutInt32(ar, 2);
    PutInt32(ar, static_cast<int>(groupIds.size()));
    for (int nId : groupIds) PutInt32(ar, nId);
    WriteGrid(ar, nVersion, VolnoKindClass, MainCell);
    if (nVersion >= 6) {
        PutInt32(ar, 1);
        PutInt32(ar, 1);
        PutInt32(ar, 9);
    }
    if (nVersion >= 7)
        for (COLORREF c : kFileColours) PutInt32(ar, bCurrent ? 0 : static_cast<int>(c));
    if (nVersion >= 18) PutInt32(ar, 1);
    if (nVersion >= 20)
        for (int v : {1, 4, 6, 1}) PutInt32(ar, v);
    // Older files carry 7 here, yet the version test expects m_nLegacyValue to be 1 after each
    // load, so the 7 must not reach the class.
    if (nVersion >= 32) PutInt32(ar, bCurrent ? 1 : 7);
    // Block mode and limits. From 57 the earliest day start (2) sits between the mode and the
    // other three numbers, not at the end, so version 56 reads mode, 3, 4, 8 and version 57 reads
    // mode, 2, 3, 4, 8.
    if (nVersion >= 33) {
        PutInt32(ar, nManual);
        if (nVersion >= 57) PutInt32(ar, 2);
        for (int v : {3, 4, 8}) PutInt32(ar, v);
    }
    if (nVersion >= 36) {
        PutInt32(ar, 1);
        PutInt32(ar, 6);
    }
    if (nVersion >= 37) {
        PutInt32(ar, 1);
        WriteGrid(ar, nVersion, VolnoKindClassTeacherPos, TeacherPosCell);
    }
    if (nVersion >= 47) ar << std::string("adv");
    // The first three numbers are the periods-per-day switch with its range 2 to 7, the last two
    // the extra limit's switch and value.
    if (nVersion >= 57)
        for (int v : {1, 2, 7, 1, 4}) PutInt32(ar, v);
    // Rooms are a count followed by ids, here one. The ids become room pointers later, in
    // ResolvePendingUcebnaIds.
    if (nVersion >= 111) {
        PutInt32(ar, 1);
        PutInt32(ar, nRoomId);
    }
    if (nVersion >= 113) ar << std::uint8_t{0};
    if (nVersion >= 247) PutInt32(ar, 2);
    if (nVersion >= 249) PutInt32(ar, 5);
    if (nVersion >= 309) ar << std::string("N1");
    if (nVersion >= 248) ar << std::string("CLASSTT_END");
    return ar.GetBuffer();
}

/// A year of a document whose format version the test sets, with three groups and a room.
struct OldFileYear {
    // The order of the members matters: the year takes the document's address, and the groups and
    // the room are added to the year. They are built from top to bottom and destroyed in reverse.
    CTestDocument doc;
    CRok rok{&doc};
    // Ids 11 to 13 and 21 are the ones Load writes into the file. The entire-class group stands in
    // division 0, A and B share division 1.
    CSkupina* pEntire = AddTriedaGroup(rok, 11, "All", 0, true);
    CSkupina* pA = AddTriedaGroup(rok, 12, "A", 1);
    CSkupina* pB = AddTriedaGroup(rok, 13, "B", 1);
    CUcebna* pRoom = AddTriedaRoom(rok, 21, "R1");

    /// Reads the class part of a file of version V into the class (attached to the year).
    void Load(CTrieda& cls, int nVersion, int nManual) {
        // The common part gets palette colours 9 to 11, which differ from kFileColours, so a test
        // can tell which of the two places a loaded colour came from.
        CRokObject common;
        common.m_nRecordId = 4;
        common.m_rgbColor = GetRecordPaletteColour(9);
        common.m_rgbFontScreen = GetRecordPaletteColour(10);
        common.m_rgbFontPrint = GetRecordPaletteColour(11);
        const Bytes bytes = ClassFile(common, nVersion, nManual, {11, 12, 13}, 21);
        // ClassFile writes no version number of its own, so the reader learns from the document
        // which gates apply. The version has to be set before Serialize, and the class attached to
        // the year first so that group and grade ids can be looked up.
        doc.m_nVersion = nVersion;
        cls.AttachToRok(&rok);
        CArchive in(bytes);
        cls.Serialize(in);
        // Nothing may be left over. A gate set one version too high leaves its bytes unread, even
        // where the fields read so far look right.
        EXPECT_EQ(in.GetRemaining(), 0u) << "version " << nVersion;
        // Second step of a load: until this call the room ids are only pending, so the tests look
        // at m_lstUcebne after it.
        cls.ResolvePendingUcebnaIds();
    }
};

// --- archive --------------------------------------------------------------------------------

TEST(TriedaArchive, EveryVersionGateOfTheClassPart) {
    // Versions come mostly in pairs around a change, such as 5 and 6, 56 and 57 or 308 and 309:
    // the first must still give the default, the second the value from the file. The pair 205 and
    // 206 is there for the colours. A new gate needs both of its neighbours here.
    const int versions[] = {5,   6,   7,   17,  18,  19,  20,  31,  32,  33,  35,  36,  37,  46,  47,  54, 55,
                            56,  57,  110, 111, 112, 113, 205, 206, 246, 247, 248, 249, 308, 309, 801, 802};
    for (int nVersion : versions) {
        SCOPED_TRACE("version " + std::to_string(nVersion));
        // Each version gets a fresh year, because loading claims the groups and a claimed group is
        // not given to a second class. The class is declared after the year and is therefore
        // destroyed before it.
        OldFileYear y;
        CTrieda cls;
        y.Load(cls, nVersion, 1);
        // True when the file is new enough for a gate. Each expectation below pairs the value from
        // ClassFile with the default that an older file must leave in place.
        auto At = [nVersion](int nGate) { return nVersion >= nGate; };

        EXPECT_EQ(cls.m_nRecordId, 4);
        EXPECT_EQ(cls.m_strName, "7.A");
        EXPECT_EQ(cls.m_strShortName, "7A");
        EXPECT_EQ(cls.m_strName2, At(55) ? "second" : "");
        ASSERT_EQ(cls.m_lstSkupiny.GetCount(), 3);
        EXPECT_EQ(cls.m_lstSkupiny.GetAt(1), y.pA);
        // The file lists bare group ids, so the link back to the class has to be set while
        // loading. The index 1 is B's place within division 1, after A.
        EXPECT_EQ(y.pB->m_pTrieda, &cls);
        EXPECT_EQ(y.pB->m_nIndex, 1);
        EXPECT_EQ(cls.m_nDeleniaCount, 2);
        // Day 1, period 2 holds the single 0 of MainCell and period 3 its neighbouring 4. Together
        // they prove the position, not just the presence, of the cell.
        EXPECT_EQ(cls.m_pVolno->AccessCellsAt(0, 0, 1, 2, nullptr, CVolno::OpMin), 0);
        EXPECT_EQ(cls.m_pVolno->AccessCellsAt(0, 0, 1, 3, nullptr, CVolno::OpMin), 4);

        EXPECT_EQ(cls.m_bDruheHodiny, At(6) ? 1 : 0);
        EXPECT_EQ(cls.m_bMaxNeedsPreparation, At(6) ? 1 : 0);
        EXPECT_EQ(cls.m_nMaxNeedsPreparation, At(6) ? 9 : 5);
        // The class part's own colours count for versions 7 to 205 only. Before 7 there are none,
        // and from 206 the common part's colours win although the class part still has the three
        // slots. Version 205 gives 0x102030 with the mark, version 206 gives palette entry 9.
        const bool bOldColours = At(7) && nVersion <= 205;
        EXPECT_EQ(cls.m_rgbColor, bOldColours ? (kFileColours[0] | kMark) : GetRecordPaletteColour(9));
        EXPECT_EQ(cls.m_rgbFontScreen, bOldColours ? (kFileColours[1] | kMark) : GetRecordPaletteColour(10));
        EXPECT_EQ(cls.m_rgbFontPrint, bOldColours ? (kFileColours[2] | kMark) : GetRecordPaletteColour(11));
        EXPECT_EQ(cls.m_bKoncitNaraz, At(18) ? 1 : 0);
        EXPECT_EQ(cls.m_bLunch, At(20) ? 1 : 0);
        EXPECT_EQ(cls.m_nLunchPeriodFrom, At(20) ? 4 : 5);
        EXPECT_EQ(cls.m_nLunchPeriodTo, At(20) ? 6 : 7);
        EXPECT_EQ(cls.m_bSecondLunch, At(20) ? 1 : 0);
        EXPECT_EQ(cls.m_nLegacyValue, 1);
        EXPECT_EQ(cls.m_nManualnyBlok, At(33) ? 1 : 0);
        // This limit has a later gate than its neighbours: versions 33 to 56 carry the block mode
        // without it and must leave -1.
        EXPECT_EQ(cls.m_nMaxVyucOd, At(57) ? 2 : -1);
        EXPECT_EQ(cls.m_nMinBlokOd, At(33) ? 3 : 1);
        EXPECT_EQ(cls.m_nMinBlokDo, At(33) ? 4 : 5);
        EXPECT_EQ(cls.m_nMaxVyucDo, At(33) ? 8 : -1);
        EXPECT_EQ(cls.m_bMaxQuestionMarked, At(36) ? 1 : 0);
        EXPECT_EQ(cls.m_nMaxQuestionMarked, At(36) ? 6 : 3);
        EXPECT_EQ(cls.m_bClassTeacherPos, At(37) ? 1 : 0);
        // Without the second grid, period 3 reads 0 like the rest, so the default class-teacher
        // grid is all 0 where the main one would hold 4.
        EXPECT_EQ(cls.m_VolnoClassTeacher.AccessCellsAt(0, 0, 0, 3, nullptr, CVolno::OpMin), At(37) ? 4 : 0);
        EXPECT_EQ(cls.m_VolnoClassTeacher.AccessCellsAt(0, 0, 0, 4, nullptr, CVolno::OpMin), 0);
        EXPECT_EQ(cls.m_strAdvanced, At(47) ? "adv" : "");
        EXPECT_EQ(cls.m_bPeriodsPerDay, At(57) ? 1 : 0);
        EXPECT_EQ(cls.m_nMinPeriodsPerDay, At(57) ? 2 : 0);
        EXPECT_EQ(cls.m_nMaxPeriodsPerDay, At(57) ? 7 : 32);
        EXPECT_EQ(cls.m_bExtraLimit, At(57) ? 1 : 0);
        EXPECT_EQ(cls.m_nExtraLimit, At(57) ? 4 : 5);
        EXPECT_EQ(cls.m_lstUcebne.GetCount(), At(111) ? 1 : 0);
        if (At(111)) {
            EXPECT_EQ(cls.m_lstUcebne.GetAt(0), y.pRoom);
        }
        // The switch is on by default and the file's 0 turns it off, hence the reversed condition.
        EXPECT_EQ(cls.m_bPrintSubjectPictures, !At(113));
        EXPECT_EQ(cls.m_nBell, At(247) ? 2 : 0);
        // The file holds an id, and the class must end up pointing at the year's own grade object
        // with that id.
        EXPECT_EQ(cls.m_pGrade, At(249) ? y.rok.m_lstGrades.FindById(5) : nullptr);
        EXPECT_EQ(cls.m_strNumber, At(309) ? "N1" : "");
    }
}

TEST(TriedaArchive, BlockModeZeroDropsTheDayLimits) {
    // Version 40 carries no earliest day start; mode 0 also drops the latest day end.
    for (int nManual : {0, 1}) {
        OldFileYear y;
        CTrieda cls;
        y.Load(cls, 40, nManual);
        EXPECT_EQ(cls.m_nManualnyBlok, nManual);
        // Version 40 lies between the gates 33 and 57, so the mode and three limits are read while
        // the earliest start keeps its default.
        EXPECT_EQ(cls.m_nMaxVyucOd, -1);
        // The file says 8 in both passes. With mode 0 the loaded value is given up for -1, but the
        // block minimum of 3 checked below survives either mode.
        EXPECT_EQ(cls.m_nMaxVyucDo, nManual == 0 ? -1 : 8);
        EXPECT_EQ(cls.m_nMinBlokOd, 3);
    }
}

TEST(TriedaArchive, StoreWritesTheCurrentLayout) {
    // A class read from the hand-written current layout stores exactly those bytes again.
    OldFileYear y;
    CTrieda cls;
    y.Load(cls, kCurrentFileVersion, 1);
    CArchive out;
    cls.Serialize(out);
    // The loaded class itself serves as the common part, so both sides start with the same base
    // bytes. The comparison then covers the class part, including the zeros in the colour slots,
    // the 1 in the legacy slot and the room id written from the resolved list.
    EXPECT_EQ(out.GetBuffer(), ClassFile(cls, kCurrentFileVersion, 1, {11, 12, 13}, 21));
}

TEST(TriedaArchive, HiddenNamesAreStoredInsteadOfTheShownOnes) {
    CTestDocument doc;
    CRok rok(&doc);
    CTrieda* pCls = AddTriedaClass(rok, "T3");
    // With the saved names set, the shown name "T3" must not get into the file. After loading, the
    // saved names have become the shown ones and the saved fields are empty again.
    pCls->m_strSavedName = "7.A";
    pCls->m_strSavedShortName = "7A";
    CRok copy(&doc);
    LoadYearFromBytes(copy, StoreYearToBytes(rok));
    ASSERT_EQ(copy.m_lstTriedy.GetCount(), 1);
    EXPECT_EQ(copy.m_lstTriedy[0]->m_strName, "7.A");
    EXPECT_EQ(copy.m_lstTriedy[0]->m_strShortName, "7A");
    EXPECT_TRUE(copy.m_lstTriedy[0]->m_strSavedName.empty());
    EXPECT_TRUE(copy.m_lstTriedy[0]->m_strSavedShortName.empty());
}

/// Every field of a class and its groups that the archive or JSON carries, compared.
void ExpectSameClass(const CTrieda& a, const CTrieda& b, bool bArchiveOnly) {
    EXPECT_EQ(a.m_nRecordId, b.m_nRecordId);
    EXPECT_EQ(a.m_strName, b.m_strName);
    EXPECT_EQ(a.m_strShortName, b.m_strShortName);
    EXPECT_EQ(a.m_nChrId, b.m_nChrId);
    // Compares red, green and blue without the top byte, where the palette mark sits. The archive
    // branch further down compares the whole value.
    EXPECT_EQ(a.m_rgbColor & 0xFFFFFF, b.m_rgbColor & 0xFFFFFF);
    EXPECT_EQ(a.GetCustomFieldValue("#3232"), b.GetCustomFieldValue("#3232"));
    // A failed ASSERT leaves this helper but not the calling test. It is used before loops and
    // pointer access, where going on would read past a list or through null.
    ASSERT_EQ(a.m_lstUcebne.GetCount(), b.m_lstUcebne.GetCount());
    // Rooms are matched by id and in order, since a class loaded into a copied year points at that
    // year's own room objects.
    for (int i = 0; i < a.m_lstUcebne.GetCount(); ++i)
        EXPECT_EQ(static_cast<CRecord*>(a.m_lstUcebne.GetAt(i))->GetRecordId(),
                  static_cast<CRecord*>(b.m_lstUcebne.GetAt(i))->GetRecordId());
    EXPECT_EQ(a.m_bPrintSubjectPictures, b.m_bPrintSubjectPictures);
    EXPECT_EQ(a.m_nBell, b.m_nBell);
    // Both grades must be missing or both present, which makes the access to b's grade below valid
    // once a's is known to be set.
    ASSERT_EQ(a.m_pGrade == nullptr, b.m_pGrade == nullptr);
    if (a.m_pGrade) {
        EXPECT_EQ(a.m_pGrade->m_nGrade, b.m_pGrade->m_nGrade);
    }
    EXPECT_EQ(a.m_nManualnyBlok, b.m_nManualnyBlok);
    EXPECT_EQ(a.m_nMinBlokOd, b.m_nMinBlokOd);
    EXPECT_EQ(a.m_nMinBlokDo, b.m_nMinBlokDo);
    EXPECT_EQ(a.m_nMaxVyucOd, b.m_nMaxVyucOd);
    EXPECT_EQ(a.m_nMaxVyucDo, b.m_nMaxVyucDo);
    EXPECT_EQ(a.m_bDruheHodiny, b.m_bDruheHodiny);
    EXPECT_EQ(a.m_bKoncitNaraz, b.m_bKoncitNaraz);
    EXPECT_EQ(a.m_bLunch, b.m_bLunch);
    EXPECT_EQ(a.m_nLunchPeriodFrom, b.m_nLunchPeriodFrom);
    EXPECT_EQ(a.m_nLunchPeriodTo, b.m_nLunchPeriodTo);
    EXPECT_EQ(a.m_bMaxQuestionMarked, b.m_bMaxQuestionMarked);
    EXPECT_EQ(a.m_nMaxQuestionMarked, b.m_nMaxQuestionMarked);
    EXPECT_EQ(a.m_bPeriodsPerDay, b.m_bPeriodsPerDay);
    EXPECT_EQ(a.m_nMinPeriodsPerDay, b.m_nMinPeriodsPerDay);
    EXPECT_EQ(a.m_nMaxPeriodsPerDay, b.m_nMaxPeriodsPerDay);
    EXPECT_EQ(a.m_bMaxNeedsPreparation, b.m_bMaxNeedsPreparation);
    EXPECT_EQ(a.m_nMaxNeedsPreparation, b.m_nMaxNeedsPreparation);
    EXPECT_EQ(a.m_bClassTeacherPos, b.m_bClassTeacherPos);
    auto& aVolno = const_cast<CTrieda&>(a);
    auto& bVolno = const_cast<CTrieda&>(b);
    EXPECT_TRUE(aVolno.m_pVolno->Equals(*bVolno.m_pVolno));
    EXPECT_TRUE(aVolno.m_VolnoClassTeacher.Equals(bVolno.m_VolnoClassTeacher));
    // These fields are compared after an archive round trip alone; the JSON test passes false
    // because its form does not carry them over.
    if (bArchiveOnly) {
        EXPECT_EQ(a.m_strName2, b.m_strName2);
        EXPECT_EQ(a.m_nDeleniaCount, b.m_nDeleniaCount);
        EXPECT_EQ(a.m_bSecondLunch, b.m_bSecondLunch);
        EXPECT_EQ(a.m_nLegacyValue, b.m_nLegacyValue);
        EXPECT_EQ(a.m_strAdvanced, b.m_strAdvanced);
        EXPECT_EQ(a.m_bExtraLimit, b.m_bExtraLimit);
        EXPECT_EQ(a.m_nExtraLimit, b.m_nExtraLimit);
        EXPECT_EQ(a.m_strNumber, b.m_strNumber);
        EXPECT_EQ(a.m_rgbColor, b.m_rgbColor);
        ASSERT_EQ(a.m_lstSkupiny.GetCount(), b.m_lstSkupiny.GetCount());
        for (int i = 0; i < a.m_lstSkupiny.GetCount(); ++i) {
            const auto* ga = static_cast<const CSkupina*>(a.m_lstSkupiny.GetAt(i));
            const auto* gb = static_cast<const CSkupina*>(b.m_lstSkupiny.GetAt(i));
            EXPECT_EQ(ga->m_nRecordId, gb->m_nRecordId);
            EXPECT_EQ(ga->m_strNazov, gb->m_strNazov);
            EXPECT_EQ(ga->m_nDelenie, gb->m_nDelenie);
            EXPECT_EQ(ga->m_nIndex, gb->m_nIndex);
            EXPECT_EQ(ga->m_bEntireClass, gb->m_bEntireClass);
            EXPECT_EQ(ga->m_bAutomatic, gb->m_bAutomatic);
            EXPECT_EQ(ga->m_nZiakCount, gb->m_nZiakCount);
            EXPECT_EQ(ga->m_nSeminarId, gb->m_nSeminarId);
            EXPECT_EQ(ga->m_strName2, gb->m_strName2);
            // The copied groups must point at the copied class. A link left on the original would
            // pass the other comparisons.
            EXPECT_EQ(gb->m_pTrieda, &b);
        }
    }
}

/// A year with two classes whose fields are all away from their defaults.
struct FullYear {
    CTestDocument doc;
    CRok rok{&doc};
    CUcebna* pRoom1 = AddTriedaRoom(rok, 31, "R1");
    CUcebna* pRoom2 = AddTriedaRoom(rok, 32, "R2");
    // The constructor fills pA alone. pB stays as AddTriedaClass makes it, and the exchange test
    // relies on pB having no grade.
    CTrieda* pA = AddTriedaClass(rok, "1.A");
    CTrieda* pB = AddTriedaClass(rok, "1.B");

    FullYear() {
        CTrieda& c = *pA;
        c.m_strName2 = "second";
        // Needs more than 32 bits, so a form that cuts the id to an int fails the comparison.
        c.m_nChrId = 0x1234567890LL;
        c.m_rgbColor = RGB(10, 200, 30);
        c.m_pCustomFields->SetValue("#3232", "level 1");
        // Room 32 goes in before room 31, so that sorting by id on the way through a file would be
        // noticed. The exchange column has to give "k32,k31" for the same reason.
        c.m_lstUcebne.AddTail(pRoom2);
        c.m_lstUcebne.AddTail(pRoom1);
        c.m_bPrintSubjectPictures = false;
        c.m_nBell = 1;
        c.m_pGrade = rok.m_lstGrades.FindById(7);
        c.m_nManualnyBlok = 1;
        c.m_nMinBlokOd = 2;
        c.m_nMinBlokDo = 6;
        c.m_nMaxVyucOd = 3;
        c.m_nMaxVyucDo = 8;
        c.m_bDruheHodiny = 1;
        c.m_bKoncitNaraz = 1;
        c.m_bLunch = 1;
        c.m_nLunchPeriodFrom = 4;
        c.m_nLunchPeriodTo = 6;
        c.m_bSecondLunch = 1;
        c.m_bMaxQuestionMarked = 1;
        c.m_nMaxQuestionMarked = 2;
        c.m_bPeriodsPerDay = 1;
        c.m_nMinPeriodsPerDay = 3;
        c.m_nMaxPeriodsPerDay = 7;
        c.m_bMaxNeedsPreparation = 1;
        c.m_nMaxNeedsPreparation = 4;
        c.m_bClassTeacherPos = 1;
        // One cell of 4 in a grid of 0s, so the class-teacher grid has content that a round trip
        // could lose.
        c.m_VolnoClassTeacher.AccessCellsAt(0, 0, 2, 3, nullptr, CVolno::OpSet(4));
        c.m_pVolno->AccessCellsAt(0, 0, 1, 1, nullptr, CVolno::OpSet(0));
        c.m_pVolno->AccessCellsAt(0, 0, 4, 8, nullptr, CVolno::OpSet(2));
        c.m_strAdvanced = "advanced";
        c.m_bExtraLimit = 1;
        c.m_nExtraLimit = 9;
        c.m_strNumber = "017";
        auto* pGroup = static_cast<CSkupina*>(c.m_lstSkupiny.GetAt(2));
        pGroup->m_nZiakCount = 12;
        pGroup->m_bAutomatic = 1;
        // The seminar is attached and put in the year's list before the group refers to it, which
        // gives the round trip a group with a seminar id to compare.
        auto* pSeminar = new CSeminar;
        pSeminar->AttachOwner(&rok);
        pSeminar->m_sPredmetName = "Seminar";
        rok.m_lstSeminare.Add(pSeminar);
        pGroup->SetSeminar(pSeminar);
        pGroup->m_strName2 = "g2";
    }
};

TEST(TriedaArchive, ClassWithGroupsRoundTripsThroughTheYear) {
    FullYear y;
    CRok copy(&y.doc);
    LoadYearFromBytes(copy, StoreYearToBytes(y.rok));
    ASSERT_EQ(copy.m_lstTriedy.GetCount(), 2);
    // Two classes with five default groups each.
    EXPECT_EQ(copy.m_lstSkupiny.GetCount(), 10);
    ExpectSameClass(*y.pA, *copy.m_lstTriedy[0], true);
    ExpectSameClass(*y.pB, *copy.m_lstTriedy[1], true);
    // Neither class has any cards, which gives the neutral cycle of 1.
    EXPECT_EQ(copy.m_lstTriedy[0]->m_nWeekCycle, 1);
}

TEST(TriedaArchive, DamagedClassPartsFailCleanlyOrAreRepaired) {
    FullYear y;
    // The loop below cuts this good file shorter and shorter, by a 64th of the remaining length
    // but at least one byte. From 6400 bytes it steps by 100, and below 128 it tries each length,
    // so the start of the file is tested most closely. The full length is left out because it
    // loads.
    const Bytes good = StoreYearToBytes(y.rok);
    // Every cut inside the year raises an archive exception; the half-read year is safe to destroy.
    for (std::size_t n = good.size() - 1; n > 0; n -= std::max<std::size_t>(1, n / 64)) {
        // A new year for each cut, destroyed at the end of the pass in whatever state the
        // exception left it.
        CRok copy(&y.doc);
        CArchive in(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)));
        EXPECT_THROW(copy.Serialize(in), CArchiveException) << "cut at " << n;
    }

    OldFileYear o;
    CRokObject common;
    // A negative group count and the largest int. Both must end in an archive exception, not in a
    // huge allocation or a loop that runs on without data.
    for (int nBadCount : {-1, 0x7FFFFFFF}) {
        CArchive ar;
        common.CRokObject::Serialize(ar);
        // A layout from 248 on, written by hand up to the group count: marker, name, short name,
        // second name, one division. The file ends right after the bad count.
        ar << std::string("CLASSTT") << std::string("x") << std::string("x") << std::string("");
        PutInt32(ar, 1);
        PutInt32(ar, nBadCount);
        CTrieda cls;
        cls.AttachToRok(&o.rok);
        CArchive in(ar.GetBuffer());
        EXPECT_THROW(cls.Serialize(in), CArchiveException);
    }

    // Unknown group, room and grade ids are left out; a group listed twice counts once.
    CTrieda cls;
    CRokObject plain;
    o.doc.m_nVersion = kCurrentFileVersion;
    // Of the ids 11, 99, 11 and 12 two groups remain: 99 is not in the year and the second 11 is a
    // repeat. Room 77 does not exist either, so the room list ends up empty.
    CArchive in(ClassFile(plain, kCurrentFileVersion, 1, {11, 99, 11, 12}, 77));
    cls.AttachToRok(&o.rok);
    cls.Serialize(in);
    cls.ResolvePendingUcebnaIds();
    EXPECT_EQ(cls.m_lstSkupiny.GetCount(), 2);
    EXPECT_EQ(cls.m_lstUcebne.GetCount(), 0);

    // A group another class has claimed stays with that class.
    CTrieda other;
    CArchive in2(ClassFile(plain, kCurrentFileVersion, 1, {12, 13}, 21));
    other.AttachToRok(&o.rok);
    other.Serialize(in2);
    // The file asks for 12 and 13, but 12 already belongs to cls from the step above, so 13 is the
    // one group that joins.
    ASSERT_EQ(other.m_lstSkupiny.GetCount(), 1);
    EXPECT_EQ(other.m_lstSkupiny.GetAt(0), o.pB);
    EXPECT_EQ(o.pA->m_pTrieda, &cls);
}

TEST(TriedaArchive, YearDropsEmptyDivisionsAndUnclaimedGroups) {
    CTestDocument doc;
    CRok rok(&doc);
    CTrieda* pCls = AddTriedaClass(rok, "1.A");
    // Remove division 1's groups behind the class's back: division 2 is left after a gap.
    CFastObList division1;
    // The groups are first gathered in a list of their own, because the loop below removes them
    // from m_lstSkupiny and must not walk the list it changes.
    pCls->CollectSkupinaOfDelenie(1, division1);
    for (CObject* p : division1) pCls->m_lstSkupiny.RemoveAllOf(p);
    auto* pStray = AddTriedaGroup(rok, 0, "stray", 1);
    // Removing groups from the class did not take them out of the year: five default groups plus
    // the stray one.
    EXPECT_EQ(rok.m_lstSkupiny.GetCount(), 6);

    CRok copy(&doc);
    LoadYearFromBytes(copy, StoreYearToBytes(rok));
    const CTrieda* pLoaded = copy.m_lstTriedy[0];
    // Divisions 0 and 2 were left, and the gap is closed on the way through the file, so the old
    // division 2 is now division 1 with its two groups. With the entire-class group that makes the
    // three groups expected below.
    EXPECT_EQ(pLoaded->m_nDeleniaCount, 2);
    EXPECT_EQ(pLoaded->GetDivisionsText(), pLoaded->GetDelenieText(0) + "," + pLoaded->GetDelenieText(1));
    EXPECT_EQ(pLoaded->CountSkupinaInDelenie(1), 2);
    EXPECT_EQ(copy.m_lstSkupiny.GetCount(), 3);  // the two of division 1 and the stray one are gone
    EXPECT_EQ(copy.m_lstSkupiny.FindById(pStray->m_nRecordId), nullptr);
}

// --- JSON -----------------------------------------------------------------------------------

std::unique_ptr<JSONNode> ToJson(CRokObject& record) {
    // The second argument of ExchangeJson gives the direction: true fills the node from the
    // record, false reads the record from the node.
    auto node = std::make_unique<JSONNode>();
    record.ExchangeJson(*node, true);
    return node;
}

TEST(TriedaJson, ClassAndGroupsRoundTripFieldByField) {
    FullYear y;
    y.pA->m_rgbColor = RGB(10, 200, 30);
    auto node = ToJson(*y.pA);
    const std::string text = node->ToText();

    CTrieda cls;
    cls.AttachToRok(&y.rok);
    // Reads into a class attached to the same year, so room and grade ids find the same objects,
    // but the class is not added to the year.
    cls.ExchangeJson(*JSONNode::Parse(text), false);
    ExpectSameClass(*y.pA, cls, false);
    // Writing the copy again must give the same text. This also covers members that
    // ExpectSameClass does not look at.
    EXPECT_EQ(ToJson(cls)->ToText(), text);

    for (CObject* p : y.pA->m_lstSkupiny) {
        auto* pGroup = static_cast<CSkupina*>(p);
        const std::string groupText = ToJson(*pGroup)->ToText();
        CSkupina read;
        // The group needs the year before reading, as its JSON names the class by reference. The
        // lookup must return pA itself, the class listed in the year.
        read.m_pRok = &y.rok;
        read.ExchangeJson(*JSONNode::Parse(groupText), false);
        EXPECT_EQ(read.m_pTrieda, y.pA);
        EXPECT_EQ(read.m_strNazov, pGroup->m_strNazov);
        EXPECT_EQ(read.m_nDelenie, pGroup->m_nDelenie);
        EXPECT_EQ(read.m_bEntireClass, pGroup->m_bEntireClass);
        EXPECT_EQ(read.m_nZiakCount, pGroup->m_nZiakCount);
        EXPECT_EQ(ToJson(read)->ToText(), groupText);
    }
}

TEST(TriedaJson, ConstraintTextsAndLabels) {
    struct Case {
        const char* json;
        // Expected switch and bounds per row. "d" as lunch start leaves lunch off with the default
        // 5, while the end still becomes 6; 3 and 6 switch it on. "*" leaves one bound open: "*"
        // and "6" mean 0 to 6, "2" and "*" mean 2 to 32.
        int lunch, lunchFrom, lunchTo, perDay, minDay, maxDay, question, questionValue;
    };
    // The class starts with lunch 0/5/7, periods per day 0/0/32 and question-marked 0/3.
    const Case cases[] = {
        {R"({"lunch_periodfrom":"d","lunch_periodto":"6"})", 0, 5, 6, 0, 0, 32, 0, 3},
        {R"({"lunch_periodfrom":"3","lunch_periodto":"6"})", 1, 3, 6, 0, 0, 32, 0, 3},
        {R"({"minperiodsday":"*","maxperiodsday":"6"})", 0, 5, 7, 1, 0, 6, 0, 3},
        {R"({"minperiodsday":"2","maxperiodsday":"*"})", 0, 5, 7, 1, 2, 32, 0, 3},
        {R"({"maxquestionmarked":"4"})", 0, 5, 7, 0, 0, 32, 1, 4},
        {R"({"maxquestionmarked":"*"})", 0, 5, 7, 0, 0, 32, 0, 3},
    };
    CTestDocument doc;
    CRok rok(&doc);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        CTrieda cls;
        cls.AttachToRok(&rok);
        // Switched on by hand so that an expected 0 has to come from the read. It must go off for
        // "*" and also when the constraints lack "maxquestionmarked", as the first four rows show.
        cls.m_bMaxQuestionMarked = 1;
        auto node = JSONNode::Parse(std::string(R"({"constraints":)") + c.json + "}");
        ASSERT_TRUE(node);
        cls.ExchangeJson(*node, false);
        EXPECT_EQ(cls.m_bLunch, c.lunch);
        EXPECT_EQ(cls.m_nLunchPeriodFrom, c.lunchFrom);
        EXPECT_EQ(cls.m_nLunchPeriodTo, c.lunchTo);
        EXPECT_EQ(cls.m_bPeriodsPerDay, c.perDay);
        EXPECT_EQ(cls.m_nMinPeriodsPerDay, c.minDay);
        EXPECT_EQ(cls.m_nMaxPeriodsPerDay, c.maxDay);
        EXPECT_EQ(cls.m_bMaxQuestionMarked, c.question);
        EXPECT_EQ(cls.m_nMaxQuestionMarked, c.questionValue);
        EXPECT_EQ(cls.m_bClassTeacherPos, 0);
    }
}

TEST(TriedaJson, MissingMembersAndUnknownReferences) {
    FullYear y;
    CTrieda& c = *y.pA;
    // No "constraints": every constraint stays; unknown grade and rooms give none.
    auto node = JSONNode::Parse(R"({"grade":99,"classroomids":[31,999],"bell":2})");
    c.ExchangeJson(*node, false);
    EXPECT_EQ(c.m_nManualnyBlok, 1);
    EXPECT_EQ(c.m_bLunch, 1);
    EXPECT_EQ(c.m_bClassTeacherPos, 1);
    // FullYear had set grade 7, so an unknown id clears the grade. The exchange row behaves
    // differently: there an unknown grade is refused and the old one stays.
    EXPECT_EQ(c.m_pGrade, nullptr);
    // The old list of rooms 32 and 31 is replaced, not added to: 31 is found, 999 is dropped.
    ASSERT_EQ(c.m_lstUcebne.GetCount(), 1);
    EXPECT_EQ(c.m_lstUcebne.GetAt(0), y.pRoom1);
    EXPECT_TRUE(y.rok.m_bOwnBellTimes);

    // A class-teacher grid of only 4s reads as "not in use".
    auto allFour = JSONNode::Parse(R"({"constraints":{"classteacherpos":[[["11111111"]]]}})");
    // The switch was still 1 after the first read, so it is this grid that turns it off.
    c.ExchangeJson(*allFour, false);
    EXPECT_EQ(c.m_bClassTeacherPos, 0);
}

// --- exchange row ---------------------------------------------------------------------------

/// Keys are "k" + record id; key lists join them with ",".
struct FakeContext : IDbColumnContext {
    CRok* pRok;
    explicit FakeContext(CRok* p) : pRok(p) {}
    std::string GetObjectKeyText(const CRokObject&, int) const override { return {}; }
    bool SetObjectKeyText(CRokObject&, int, const std::string&) override { return false; }
    std::string GetCustomFieldName(int) const override { return {}; }
    std::string GetKeyOf(const CRokObject* p, int) const override { return "k" + std::to_string(p->m_nRecordId); }
    std::string GetKeyList(const CFastObList& records, int nKind) const override {
        std::string text;
        // Joins in list order with a comma between keys. An empty list gives an empty text.
        for (CObject* p : records) text += (text.empty() ? "" : ",") + GetKeyOf(static_cast<CRokObject*>(p), nKind);
        return text;
    }
    CRokObject* FindObjectByKey(int nKind, const std::string& key) const override {
        // Rejects keys without the "k" or without anything after it, so that stoi does not get an
        // empty text.
        if (key.size() < 2 || key[0] != 'k') return nullptr;
        const int nId = std::stoi(key.substr(1));
        switch (nKind) {
        case DbKeyTeacher: return pRok->m_lstUcitelia.FindById(nId);
        case DbKeyRoom: return pRok->m_lstUcebne.FindById(nId);
        // Kind 35 stands for grades here; keys of a kind not listed find nothing.
        case 35: return pRok->m_lstGrades.FindById(nId);
        default: return nullptr;
        }
    }
    // Splits at commas and leaves out keys that find no record. With "k31,k77" the parts end at 3
    // and 7, then pos becomes 8 and the loop stops. An empty text makes one pass with an empty
    // key, which finds nothing.
    void ResolveKeyList(const std::string& keys, int nKind, CFastObList& out) const override {
        std::size_t pos = 0;
        while (pos <= keys.size()) {
            // After the last comma find returns npos, and min turns that into the end of the text.
            const std::size_t end = std::min(keys.find(',', pos), keys.size());
            if (CRokObject* p = FindObjectByKey(nKind, keys.substr(pos, end - pos))) out.Add(p);
            pos = end + 1;
        }
    }
};

TEST(TriedaExchange, RowColumns) {
    FullYear y;
    FakeContext ctx(&y.rok);
    CTrieda& c = *y.pA;
    CUcitel* pOld = AddTriedaTeacher(y.rok, 51, "Old");
    CUcitel* pNew = AddTriedaTeacher(y.rok, 52, "New");
    // The link is held by the teacher: a class has a class teacher when it is in that teacher's
    // m_lstTriedy.
    pOld->m_lstTriedy.AddTail(&c);

    EXPECT_EQ(c.GetDbColumnValue(DbFieldTeacherId, &ctx), "k51");
    // Setting the column moves the class from the old teacher's list to the new one's. An unknown
    // key returns false and must leave the present teacher in place.
    EXPECT_TRUE(c.SetDbColumnValue(DbFieldTeacherId, "k52", &ctx));
    EXPECT_FALSE(pOld->m_lstTriedy.Contains(&c));
    EXPECT_EQ(c.GetTriednyUcitel(), pNew);
    EXPECT_FALSE(c.SetDbColumnValue(DbFieldTeacherId, "k99", &ctx));
    EXPECT_EQ(c.GetTriednyUcitel(), pNew);

    EXPECT_EQ(c.GetDbColumnValue(DbFieldClassroomIds, &ctx), "k32,k31");
    // Unlike the teacher column, a key list with an unknown entry still succeeds: k77 is dropped
    // and the rest replaces the old list. The text is made from short names, hence "R1" and not
    // "Room R1".
    EXPECT_TRUE(c.SetDbColumnValue(DbFieldClassroomIds, "k31,k77", &ctx));
    EXPECT_EQ(c.GetUcebneText(), "R1");

    // Commas part the days, and a character's place in its day is the period. In day 0 the "?" at
    // place 1 gives 2 and the "0" at place 2 gives 0. Day 1 is empty and keeps what it had.
    EXPECT_TRUE(c.SetDbColumnValue(DbFieldTimeOff, "1?0x,,0", &ctx));
    EXPECT_EQ(c.m_pVolno->AccessCellsAt(0, 0, 0, 1, nullptr, CVolno::OpMin), 2);
    EXPECT_EQ(c.m_pVolno->AccessCellsAt(0, 0, 0, 2, nullptr, CVolno::OpMin), 0);
    EXPECT_EQ(c.m_pVolno->AccessCellsAt(0, 0, 1, 1, nullptr, CVolno::OpMin), 0);  // unchanged from FullYear
    EXPECT_EQ(c.m_pVolno->AccessCellsAt(0, 0, 2, 0, nullptr, CVolno::OpMin), 6);  // the zero period is off
    EXPECT_TRUE(c.SetDbColumnValue(DbFieldTimeOff, std::string(40, ',') + "0000", &ctx));  // past day 9: ignored

    // The class has no count of its own; the column shows that of its entire-class group, and -1
    // comes out as an empty text.
    auto* pEntire = c.GetEntireSkupina();
    pEntire->m_nZiakCount = 25;
    EXPECT_EQ(c.GetDbColumnValue(DbFieldStudentCount, &ctx), "25");
    pEntire->m_nZiakCount = -1;
    EXPECT_EQ(c.GetDbColumnValue(DbFieldStudentCount, &ctx), "");

    EXPECT_EQ(c.GetDbColumnValue(DbFieldClassLevel, &ctx), "level 1");
    // The class level lives in the custom field "#3232", so the column and the field must show the
    // same text.
    EXPECT_TRUE(c.SetDbColumnValue(DbFieldClassLevel, "level 2", &ctx));
    EXPECT_EQ(c.GetCustomFieldValue("#3232"), "level 2");

    EXPECT_EQ(c.GetDbColumnValue(DbFieldGrade, &ctx), "7");
    EXPECT_EQ(c.GetDbColumnValue(DbFieldGradeId, &ctx), "k7");
    EXPECT_FALSE(c.SetDbColumnValue(DbFieldGrade, "", &ctx));  // a grade is never cleared
    EXPECT_EQ(c.m_pGrade->m_nGrade, 7);
    // There is no grade 42, so the column is refused. The same holds for key k55 in the id column
    // below.
    EXPECT_FALSE(c.SetDbColumnValue(DbFieldGrade, "42", &ctx));
    EXPECT_TRUE(c.SetDbColumnValue(DbFieldGrade, "3", &ctx));
    EXPECT_EQ(c.m_pGrade->m_nGrade, 3);
    EXPECT_TRUE(c.SetDbColumnValue(DbFieldGradeId, "k4", &ctx));
    EXPECT_EQ(c.GetGradeName(), GetGradeName(4));
    EXPECT_FALSE(c.SetDbColumnValue(DbFieldGradeId, "k55", &ctx));
    EXPECT_TRUE(y.pB->SetDbColumnValue(DbFieldGrade, "", &ctx));
    EXPECT_EQ(y.pB->GetGradeName(), "???");

    EXPECT_TRUE(c.SetDbColumnValue(DbFieldNumber, "99", &ctx));
    EXPECT_EQ(c.GetDbColumnValue(DbFieldNumber, &ctx), "99");
    // An empty text is refused while the class has no partner id; a real one is stored and read
    // back.
    EXPECT_FALSE(c.SetDbColumnValue(DbFieldPartnerId, "", &ctx));
    EXPECT_TRUE(c.SetDbColumnValue(DbFieldPartnerId, "P-1", &ctx));
    EXPECT_EQ(c.GetDbColumnValue(DbFieldPartnerId, &ctx), "P-1");
    EXPECT_EQ(c.GetDbColumnValue(DbFieldName, &ctx), "1.A");
}

// --- attachment, queries, colour, week cycle ------------------------------------------------------

struct QuestionDocument : CTestDocument {
    int nGapsAnswer = -1;
    // Answers item 9000 with the value the test sets and other items with -1, which is also the
    // starting value.
    int GetQuestionAnswer(int nItemId) const override { return nItemId == 9000 ? nGapsAnswer : -1; }
};

TEST(Trieda, AttachToRokSetsTheBlockModeForNoGapsAndSpecialModes) {
    struct Case {
        int nGapsAnswer, nSpecialMode, nExpected;
    };
    // Mode 2 results from the answer 0 or from special mode 1 or 2. The answers -1 and 1 and
    // special mode 3 leave it at 0.
    for (const Case& c : {Case{-1, 0, 0}, Case{1, 0, 0}, Case{0, 0, 2}, Case{-1, 1, 2}, Case{-1, 2, 2}, Case{-1, 3, 0}}) {
        QuestionDocument doc;
        // Answer and special mode have to be set before AttachToRok, which derives the block mode
        // from them at that moment.
        doc.nGapsAnswer = c.nGapsAnswer;
        CRok rok(&doc);
        rok.m_nSpecialMode = c.nSpecialMode;
        CTrieda cls;
        // A value other than 1, so that the reset during attaching can be seen.
        cls.m_nWeekCycle = 4;
        cls.AttachToRok(&rok);
        EXPECT_EQ(cls.m_nManualnyBlok, c.nExpected) << c.nGapsAnswer << "/" << c.nSpecialMode;
        EXPECT_EQ(cls.m_nWeekCycle, 1);
        EXPECT_EQ(cls.m_pVolno->m_pRok, &rok);
        EXPECT_EQ(cls.m_VolnoClassTeacher.m_pRok, &rok);
        // The class-teacher grid is a member of the class, not a separate object, and needs its
        // owner set as well as the year.
        EXPECT_EQ(cls.m_VolnoClassTeacher.m_pOwner, &cls);
    }
}

TEST(Trieda, ClassTeacherQueries) {
    CTestDocument doc;
    CRok rok(&doc);
    CTrieda* pCls = AddTriedaClass(rok, "1.A");
    EXPECT_EQ(pCls->GetTriednyUcitel(), nullptr);
    EXPECT_EQ(pCls->GetTriednyUcitelName(), "");
    AddTriedaTeacher(rok, 1, "Ann");
    CUcitel* pBob = AddTriedaTeacher(rok, 2, "Bob");
    CUcitel* pCyd = AddTriedaTeacher(rok, 3, "Cyd");
    // Cyd receives the class before Bob does, yet Bob must be found first: the order of the
    // teachers in the year decides, not the order of assignment.
    pCyd->m_lstTriedy.AddTail(pCls);
    pBob->m_lstTriedy.AddTail(pCls);
    EXPECT_EQ(pCls->GetTriednyUcitel(), pBob);
    EXPECT_EQ(pCls->GetTriednyUcitelName(), "Bob");
    EXPECT_EQ(pCls->GetTriednyUcitelText(), "Bob, Cyd");
}

TEST(Trieda, PickDefaultColour) {
    auto Entry = GetRecordPaletteColour;
    struct Case {
        const char* what;
        std::vector<COLORREF> used;  ///< colours of the classes already in the year
        COLORREF expected;           ///< 0: a random one of entries 0..127
    };
    // Filler colours that only bring up the number of classes. The search starts at the entry
    // whose index equals that number, so 80 classes lead to entry 80.
    std::vector<COLORREF> eighty(80, RGB(1, 1, 1));
    std::vector<COLORREF> wrap(80, RGB(1, 1, 1));
    // Overwrites the first fillers with the entries from 80 to the end of the palette. The count
    // stays at 80, the search starts at entry 80, finds the rest used and has to go on from entry
    // 0.
    for (int i = 80; i < kRecordPaletteSize; ++i) wrap[static_cast<std::size_t>(i - 80)] = Entry(i);
    const Case cases[] = {
        {"empty year", {}, 0x020000FF},
        {"second class", {Entry(0)}, Entry(1)},
        {"80 classes: still sequential", eighty, Entry(80)},
        {"81 classes: random", std::vector<COLORREF>(81, RGB(1, 1, 1)), 0},
        {"entries n..132 used: wraps to 0", wrap, Entry(0)},
        {"entry 3 shares entry 0's colour", {Entry(0), RGB(1, 1, 1), RGB(1, 1, 1)}, Entry(4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTestDocument doc;
        CRok rok(&doc);
        for (COLORREF colour : c.used) {
            CTrieda* p = AddTriedaClass(rok, "c", false);
            // Set after adding, so the class keeps exactly this colour whatever it had before.
            p->m_rgbColor = colour;
        }
        // A fixed result needs one try. The random choice is drawn 40 times, each time with a new
        // class, as one lucky draw would prove little.
        for (int nTry = 0; nTry < (c.expected ? 1 : 40); ++nTry) {
            CTrieda cls;
            cls.AttachToRok(&rok);
            cls.PickDefaultColour();
            if (c.expected) {
                EXPECT_EQ(cls.m_rgbColor, c.expected);
            } else {
                bool bInFirst128 = false;
                for (int i = 0; i < 128; ++i) bInFirst128 |= Entry(i) == cls.m_rgbColor;
                EXPECT_TRUE(bInFirst128);
            }
        }
    }
}

/// A card of a lesson that repeats every nCycle weeks (not in any year).
struct CycleCard {
    // The card points at the lesson beside it, so a copied or moved CycleCard would leave its card
    // pointing into the old object.
    CHodina lesson;
    CKarta card;
    explicit CycleCard(int nCycle) {
        lesson.m_nWeekCycle = nCycle;
        card.m_pHodina = &lesson;
    }
};

TEST(Trieda, WeekCycleIsTheLcmOfTheCardsLessonsCycles) {
    struct Case {
        std::vector<int> cycles;
        int expected;
    };
    // 4 and 6 give 12 and not 24, so the common factor counts once; 5, 7 and 8 give 280. In the
    // last case 0 and 9 are left out and 3 remains, where 9 taken into account would have given 9.
    for (const Case& c : {Case{{}, 1}, Case{{2, 3}, 6}, Case{{4, 6}, 12}, Case{{2, 2, 1}, 2}, Case{{5, 7, 8}, 280},
                          Case{{0, 9, 3}, 3}}) {
        // The class list keeps card addresses, so the cards are allocated one by one and stay put
        // when the vector grows. They are declared before the class and thus outlive it.
        std::vector<std::unique_ptr<CycleCard>> cards;
        CTrieda cls;
        for (int n : c.cycles) {
            cards.push_back(std::make_unique<CycleCard>(n));
            cls.m_lstKarty.AddTail(&cards.back()->card);
        }
        cls.RecalcWeekCycle();
        EXPECT_EQ(cls.m_nWeekCycle, c.expected);
        if (c.expected == 6) {  // the cycle-3 lesson's card goes: back to 2
            cls.m_lstKarty.RemoveAllOf(&cards[1]->card);
            // The cycle is worked out anew from the cards present, which is how it can shrink:
            // without the 3, the 6 falls back to 2.
            cls.RecalcWeekCycle();
            EXPECT_EQ(cls.m_nWeekCycle, 2);
        }
    }
}

// --- the year's class operations ------------------------------------------------------------

TEST(RokTriedy, AddAndDeleteKeepTheGroupListsInStep) {
    CTestDocument doc;
    CRok rok(&doc);
    CTrieda* pA = AddTriedaClass(rok, "1.A");
    CTrieda* pB = AddTriedaClass(rok, "1.B");
    EXPECT_EQ(rok.m_lstSkupiny.GetCount(), 10);
    for (CObject* p : pA->m_lstSkupiny) {
        EXPECT_TRUE(rok.m_lstSkupiny.IndexOf(static_cast<CSkupina*>(p)) >= 0);
        // Adding the class together with its groups passes their ownership to the year; the class
        // goes on listing them.
        EXPECT_FALSE(pA->OwnsSkupina(static_cast<CSkupina*>(p)));
        EXPECT_GT(static_cast<CSkupina*>(p)->m_nRecordId, 0);
    }
    EXPECT_NE(pA->m_nRecordId, pB->m_nRecordId);

    // A class added without its groups keeps them; the year does not list them.
    auto* pC = new CTrieda;
    pC->AttachToRok(&rok);
    pC->CreateDefaultSkupina(true);
    rok.AddTrieda(pC, false);
    EXPECT_EQ(rok.m_lstSkupiny.GetCount(), 10);
    EXPECT_TRUE(pC->OwnsSkupina(pC->GetEntireSkupina()));
    // The year refuses to delete a group it does not list and returns false, so this one remains
    // with its class.
    EXPECT_FALSE(rok.DeleteSkupina(pC->GetEntireSkupina(), true));

    auto* pGroup = static_cast<CSkupina*>(pA->m_lstSkupiny.GetAt(1));
    // The group must leave both lists in one call: the class goes from 5 to 4, the year from 10 to
    // 9. pGroup is not to be used afterwards.
    EXPECT_TRUE(rok.DeleteSkupina(pGroup, true));
    EXPECT_EQ(pA->m_lstSkupiny.GetCount(), 4);
    EXPECT_EQ(rok.m_lstSkupiny.GetCount(), 9);

    CUcitel* pTeacher = AddTriedaTeacher(rok, 1, "T");
    pTeacher->m_lstTriedy.AddTail(pA);
    pTeacher->m_lstTriedy.AddTail(pB);
    // Deleting the class takes its four remaining groups along, 9 down to 5, and removes it from
    // the teacher's list, where a dangling pointer would otherwise stay. The two classes left are
    // pB and pC.
    rok.DeleteTrieda(pA);
    EXPECT_EQ(rok.m_lstTriedy.GetCount(), 2);
    EXPECT_EQ(rok.m_lstSkupiny.GetCount(), 5);
    for (CSkupina* p : rok.m_lstSkupiny) EXPECT_EQ(p->m_pTrieda, pB);
    ASSERT_EQ(pTeacher->m_lstTriedy.GetCount(), 1);
    EXPECT_EQ(pTeacher->m_lstTriedy.GetAt(0), pB);
    rok.DeleteTrieda(pC);  // its own groups go with it
    CTrieda stranger;
    rok.DeleteTrieda(&stranger);  // not of the year: nothing happens
    EXPECT_EQ(rok.m_lstTriedy.GetCount(), 1);
}

TEST(RokTriedy, FindersByName) {
    CTestDocument doc;
    CRok rok(&doc);
    CTrieda* pLower = AddTriedaClass(rok, "1.a", false);
    CTrieda* pUpper = AddTriedaClass(rok, "1.A", false);
    pUpper->m_strShortName = "Ix";
    // True asks for the exact spelling. False accepts another case too, but an exact match goes
    // first: "1.a" finds pLower while both classes are there, and pUpper once pLower is gone.
    EXPECT_EQ(rok.FindTriedaByName("1.A", true), pUpper);
    EXPECT_EQ(rok.FindTriedaByName("1.A", false), pUpper);
    EXPECT_EQ(rok.FindTriedaByName("1.a", false), pLower);
    EXPECT_EQ(rok.FindTriedaByName("1.B", false), nullptr);
    // Takes the class out of the list without deleting it; it is put back below, so the year has
    // it again at the end.
    rok.m_lstTriedy.Remove(pLower);
    EXPECT_EQ(rok.FindTriedaByName("1.a", true), nullptr);
    EXPECT_EQ(rok.FindTriedaByName("1.a", false), pUpper);
    rok.m_lstTriedy.Add(pLower);
    EXPECT_EQ(rok.FindTriedaByShortNameNoCase("IX"), pUpper);
    // The whole short name has to match, not just its beginning.
    EXPECT_EQ(rok.FindTriedaByShortNameNoCase("I"), nullptr);
}

}  // namespace

// --- the day-count limit ------------------------------------------------------------------

TEST(TriedaMaxDni, KeptInTheCustomFieldsThroughTheArchiveAndJson) {
    FullYear y;
    EXPECT_EQ(y.pA->GetMaxDni(), -1) << "off in a new class";
    y.pA->SetMaxDni(3);
    y.pB->SetMaxDni(0);
    // The limit has no field of its own in the class: it is kept as text among the custom fields,
    // which is why the archive and JSON carry it without an entry for it.
    EXPECT_EQ(y.pA->GetCustomFieldValue(CTrieda::kMaxDniField), "3");

    CRok copy(&y.doc);
    LoadYearFromBytes(copy, StoreYearToBytes(y.rok));
    EXPECT_EQ(copy.m_lstTriedy[0]->GetMaxDni(), 3);
    EXPECT_EQ(copy.m_lstTriedy[1]->GetMaxDni(), 0) << "0 is a limit too (one day for the generator)";

    CTrieda fromJson;
    fromJson.AttachToRok(&y.rok);
    fromJson.ExchangeJson(*JSONNode::Parse(ToJson(*y.pA)->ToText()), false);
    EXPECT_EQ(fromJson.GetMaxDni(), 3);

    // Off again: the field goes; a text that is no day count reads as off.
    y.pA->SetMaxDni(-1);
    EXPECT_EQ(y.pA->GetMaxDni(), -1);
    // Switching off removes the field and does not leave an empty one behind, so FindField returns
    // a negative index.
    EXPECT_LT(y.pA->m_pCustomFields->FindField(CTrieda::kMaxDniField), 0);
    for (const char* pText : {"", "x", "-2", "3 days"}) {
        // Writes the text past SetMaxDni, as a file or a user might supply it. "3 days" must not
        // be read as 3, and a negative number counts as off.
        y.pA->m_pCustomFields->SetValueKeepName(CTrieda::kMaxDniField, pText);
        EXPECT_EQ(y.pA->GetMaxDni(), -1) << '"' << pText << '"';
    }
}
