/*
 * Checks how a teacher record, CUcitel, survives its archive form, its JSON form and the database
 * row, how its name is composed and split, and how its year, CRok, adds, finds and deletes
 * teachers. Archive input comes from two sources: round trips of a teacher filled by
 * MakeEditedTeacher, and byte streams that WriteOldTeacher builds for a chosen format version and
 * LoadedTeacher reads back. The form tests attach the teacher to a year before reading or writing,
 * because the file version and the name format are settings reached through that year. The
 * language letter is shared by the whole process, so the test that changes it puts it back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/JSONNode.h"
#include "core/PersonName.h"
#include "model/CCustomFields.h"
#include "model/CRok.h"
#include "model/DbColumnContext.h"
#include "model/DbFields.h"
#include "platform/CArchive.h"
#include "platform/Translate.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"
#include "support/ArchiveTestUtil.h"
#include "support/TestDocument.h"

namespace {

// The accented letters are spelled as UTF-8 bytes, so the tests do not depend on the encoding of
// the source. Keeping them as separate strings also matters for texts such as "Kov" + kA + "csn":
// written in one literal, the hex escape would swallow the following c as a further digit.
const std::string kA = "\xC3\xA1";  // a with acute
const std::string kE = "\xC3\xA9";  // e with acute

/// A year on a test document whose format version the test sets.
struct YearFixture {
    // The document must stay the first member: members are built in order and destroyed in
    // reverse, so the year gets the address of a finished document and is gone before it.
    CTestDocument doc;
    CRok rok{&doc};
};

/// A teacher of the year with every field away from its default.
CUcitel* MakeEditedTeacher(CRok& rok) {
    // The teacher is attached to the year but not added to its list, so the caller owns the
    // returned pointer. Tests either hold it in a unique_ptr or pass it to AddUcitel, and must not
    // do both.
    auto* t = new CUcitel;
    t->AttachOwner(&rok);
    t->m_nRecordId = 4;
    t->m_strName = "Mgr. Eva Mal" + kA;
    t->m_strShortName = "EM";
    t->m_strName2 = "second";
    t->m_strFirstName = "Eva";
    t->m_strLastName = "Mal" + kA;
    t->m_strNamePrefix = "Mgr.";
    t->m_strNameSuffix = "";
    t->m_bNameParts = true;
    t->m_dContract = 22.5;
    // Several limits are a flag and a number. The flag says whether the limit applies, and the
    // number is stored even when it does not, so both halves are set here and compared separately.
    t->m_bMaxGapsWeek = 1;
    t->m_nMaxGapsWeek = 4;
    t->m_nMaxConsecutive = 5;
    t->m_bMaxDaysWeek = 1;
    t->m_bMaxConsecutive = 1;
    t->m_nMaxDaysWeek = 3;
    t->m_nOption1221 = 1;
    // This is a code, not a number of gaps: the JSON form writes code 2 as 1, code 1 as 2 and code
    // 0 as "*".
    t->m_nMaxGapsDayCode = 2;
    // 0 is written as "M" in JSON. A new teacher starts with 1, written as "F", so a lost value
    // would show.
    t->m_nGender = 0;
    t->m_nOption2700 = 1;
    t->m_nOption2740 = 1;
    t->m_bOption2741 = 1;
    t->m_nOption2741 = 6;
    t->m_nOption2745 = 1;
    t->m_nOption2743 = 1;
    t->m_bPeriodsPerDay = 1;
    t->m_nMinPeriodsPerDay = 2;
    t->m_nMaxPeriodsPerDay = 6;
    t->m_bMaxQuestionMarked = 1;
    t->m_nMaxQuestionMarked = 2;
    t->m_nMinDozorovPocet = 1;
    t->m_nMinDozorovMinut = 30;
    t->m_nMaxDozorovPocet = 4;
    t->m_nMaxDozorovMinut = 90;
    t->m_bPrechodyBudov = 1;
    t->m_nMaxPrechodovBudovDen = 2;
    t->m_nMaxPrechodovBudovTyzden = 5;
    t->m_strEmail = "eva@example.org";
    t->m_strMobile = "+421 900 111 222";
    t->m_nBell = 2;
    t->m_strNumber = "N7";
    t->m_pCustomFields->SetValueKeepName("Partner_ID", "P-1");
    // Two places of the grid get two different states, so the Equals call at the end of
    // ExpectSameTeacher notices a state that is lost or moved.
    t->m_pVolno->AccessCellsAt(0, 0, 1, 2, nullptr, CVolno::OpSet(kVolnoUnavailable));
    t->m_pVolno->AccessCellsAt(0, 0, 3, 4, nullptr, CVolno::OpSet(kVolnoIfNecessary));
    return t;
}

/// The fields of two teachers that a form carries: all of them for the archive; the JSON
/// form leaves out the options, the second text, the e-mail and the mobile.
void ExpectSameTeacher(const CUcitel& a, CUcitel& b, bool bArchive = true) {
    if (bArchive) {
        EXPECT_EQ(a.m_strName2, b.m_strName2);
        EXPECT_EQ(a.m_nOption1221, b.m_nOption1221);
        EXPECT_EQ(a.m_nOption2700, b.m_nOption2700);
        EXPECT_EQ(a.m_nOption2740, b.m_nOption2740);
        EXPECT_EQ(a.m_bOption2741, b.m_bOption2741);
        EXPECT_EQ(a.m_nOption2741, b.m_nOption2741);
        EXPECT_EQ(a.m_nOption2743, b.m_nOption2743);
        EXPECT_EQ(a.m_nOption2745, b.m_nOption2745);
        EXPECT_EQ(a.m_strEmail, b.m_strEmail);
        EXPECT_EQ(a.m_strMobile, b.m_strMobile);
        // Compared for the archive alone, since JSON keeps just the low 24 bits of a colour. The
        // JSON test compares the masked value itself.
        EXPECT_EQ(a.m_rgbColor, b.m_rgbColor);
    }
    EXPECT_EQ(a.m_nRecordId, b.m_nRecordId);
    EXPECT_EQ(a.m_strName, b.m_strName);
    EXPECT_EQ(a.m_strShortName, b.m_strShortName);
    EXPECT_EQ(a.m_strFirstName, b.m_strFirstName);
    EXPECT_EQ(a.m_strLastName, b.m_strLastName);
    EXPECT_EQ(a.m_strNamePrefix, b.m_strNamePrefix);
    EXPECT_EQ(a.m_strNameSuffix, b.m_strNameSuffix);
    EXPECT_EQ(a.m_bNameParts, b.m_bNameParts);
    EXPECT_EQ(a.m_dContract, b.m_dContract);
    EXPECT_EQ(a.m_bMaxGapsWeek, b.m_bMaxGapsWeek);
    EXPECT_EQ(a.m_nMaxGapsWeek, b.m_nMaxGapsWeek);
    EXPECT_EQ(a.m_nMaxConsecutive, b.m_nMaxConsecutive);
    EXPECT_EQ(a.m_bMaxDaysWeek, b.m_bMaxDaysWeek);
    EXPECT_EQ(a.m_bMaxConsecutive, b.m_bMaxConsecutive);
    EXPECT_EQ(a.m_nMaxDaysWeek, b.m_nMaxDaysWeek);
    EXPECT_EQ(a.m_nMaxGapsDayCode, b.m_nMaxGapsDayCode);
    EXPECT_EQ(a.m_nGender, b.m_nGender);
    EXPECT_EQ(a.m_bPeriodsPerDay, b.m_bPeriodsPerDay);
    EXPECT_EQ(a.m_nMinPeriodsPerDay, b.m_nMinPeriodsPerDay);
    EXPECT_EQ(a.m_nMaxPeriodsPerDay, b.m_nMaxPeriodsPerDay);
    EXPECT_EQ(a.m_bMaxQuestionMarked, b.m_bMaxQuestionMarked);
    EXPECT_EQ(a.m_nMaxQuestionMarked, b.m_nMaxQuestionMarked);
    EXPECT_EQ(a.m_nMinDozorovPocet, b.m_nMinDozorovPocet);
    EXPECT_EQ(a.m_nMinDozorovMinut, b.m_nMinDozorovMinut);
    EXPECT_EQ(a.m_nMaxDozorovPocet, b.m_nMaxDozorovPocet);
    EXPECT_EQ(a.m_nMaxDozorovMinut, b.m_nMaxDozorovMinut);
    EXPECT_EQ(a.m_bPrechodyBudov, b.m_bPrechodyBudov);
    EXPECT_EQ(a.m_nMaxPrechodovBudovDen, b.m_nMaxPrechodovBudovDen);
    EXPECT_EQ(a.m_nMaxPrechodovBudovTyzden, b.m_nMaxPrechodovBudovTyzden);
    EXPECT_EQ(a.m_nBell, b.m_nBell);
    EXPECT_EQ(a.m_strNumber, b.m_strNumber);
    EXPECT_EQ(a.GetCustomFieldValue("Partner_ID"), b.GetCustomFieldValue("Partner_ID"));
    EXPECT_TRUE(b.m_pVolno->Equals(*a.m_pVolno));
}

// --- hand-written archives of old format versions --------------------------------------------

/// A teacher's grid as an archive of version V holds it: every cell available.
void PutOldGrid(CArchive& ar, int V) {
    // The items must match what the reader expects for V in number and order. They carry no tags,
    // so one integer too many or too few would shift everything written after the grid.
    PutInt32(ar, 0);  // kind
    if (V >= 21 && V <= 224) PutInt32(ar, 1);  // week count
    if (V >= 259) {
        // From version 259 a single zero byte stands for a grid whose cells all hold 4, and no
        // cells follow.
        ar << std::uint8_t{0};  // no data: every cell 4
        return;
    }
    // Below version 23 this gives 7 * 19 = 133 cells, from 23 to 99 it gives 10 * 19 = 190, and
    // from 100 on 10 * 32 = 320. The cells are written one integer apiece.
    const int nCells = V < 225 ? (V < 23 ? 7 : 10) * (V < 100 ? 19 : 32) : 10 * 32;
    for (int i = 0; i < nCells; ++i) PutInt32(ar, 4);
}

// Holds the values that individual tests vary; the rest of the record is fixed in WriteOldTeacher.
// The default name has blanks at both ends, so a plain load also shows that the reader trims it.
struct OldTeacherValues {
    std::string name = "  Eva Mal" + kA + " ";
    int nColour = 0x123456;
    double dContract = 22.5;
};

/// A teacher record written item by item as a file of version V carries it.
std::vector<std::uint8_t> WriteOldTeacher(int V, const OldTeacherValues& v = {}) {
    // Items are appended in the order in which the reader takes them, and a gate leaves an item
    // out entirely when version V does not have it. A new item has to go in at its place in the
    // file, not at the place its version number suggests.
    CArchive ar;
    // The base part is written in the same way for all versions. Its colour and picture differ
    // from the teacher's own items further down, so a test can tell which of the two the reader
    // kept.
    CRokObject base;
    base.m_nRecordId = 12;
    base.m_rgbColor = 0xABCDEF;
    base.m_strPictureName = "basepic";
    base.Serialize(ar);
    ar << v.name << std::string("EM");
    if (V > 54) ar << std::string("second");
    PutInt32(ar, 0);
    PutInt32(ar, v.nColour);
    // Both flags come before both maxima, so the pairs are interleaved: flag, flag, then 4 for the
    // gaps and 3 for the days.
    PutInt32(ar, 1);  // weekly-gaps flag
    PutInt32(ar, 1);  // days-per-week flag
    PutInt32(ar, 4);  // weekly-gaps maximum
    PutInt32(ar, 3);  // days-per-week maximum
    PutOldGrid(ar, V);
    // Here the maximum, 5, comes before its flag, the reverse of the other flagged limits.
    if (V > 3) { PutInt32(ar, 5); PutInt32(ar, 1); }
    if (V > 5) { PutInt32(ar, 1); PutInt32(ar, 2); }
    // The last two integers are the screen and print font colours. Files above version 202 still
    // carry them, but the reader then keeps the default font colour, so they must be written even
    // where they have no effect.
    if (V > 6) { PutInt32(ar, 0); PutInt32(ar, 0x111111); PutInt32(ar, 0x222222); }
    if (V > 7) {
        // Both lists are a count followed by that many ids.
        PutInt32(ar, 1); PutInt32(ar, 50);           // one subject, unknown
        PutInt32(ar, 2); PutInt32(ar, 4); PutInt32(ar, 9);  // two classes
    }
    if (V > 9) PutInt32(ar, 0);
    if (V > 22) { PutInt32(ar, 1); PutInt32(ar, 2); PutInt32(ar, 6); }
    if (V > 27) PutInt32(ar, 1);
    if (V > 35) { PutInt32(ar, 1); PutInt32(ar, 2); }
    if (V > 42) { PutInt32(ar, 1); PutInt32(ar, 1); PutInt32(ar, 5); }
    if (V > 43) PutInt32(ar, 1);
    if (V > 45) PutInt32(ar, 1);
    if (V > 57) { PutInt32(ar, 1); PutInt32(ar, 2); }
    // This item belongs to version 120 and later but stands before those of 113 and 114. The order
    // follows the file, so sorting these lines by version would break the loads.
    if (V > 119) PutInt32(ar, 3);
    // The duty maxima, number and minutes, came one version before the minima and precede them in
    // the file.
    if (V > 112) { PutInt32(ar, 4); PutInt32(ar, 90); }
    if (V > 113) { PutInt32(ar, 1); PutInt32(ar, 30); }
    // The picture name replaces the base one up to version 205. Later files still hold the item,
    // and the reader passes over it.
    if (V > 115) ar << std::string("pic");
    // Versions 200 to 211 have no contract item, hence the two separate ranges.
    if ((V >= 125 && V <= 199) || V > 211) ar << v.dContract;
    if (V > 267) ar << std::string("eva@example.org") << std::string("0900");
    // Two room ids follow the count 2: 3 and -1.
    if (V > 268) { PutInt32(ar, 2); PutInt32(ar, 3); PutInt32(ar, -1); }
    if (V > 287) PutInt32(ar, 2);
    if (V > 308) ar << std::string("N7");
    if (V > 309) {
        // The suffix is stored before the prefix, so "PhD." ends up in m_strNameSuffix and "Mgr."
        // in m_strNamePrefix.
        ar << std::string("Eva") << std::string("Mal" + kA) << std::string("PhD.") << std::string("Mgr.");
        ar << std::uint8_t{1};
    }
    return ar.GetBuffer();
}

/// Loads a teacher record of version V into a teacher of a year of that version.
struct LoadedTeacher {
    // The year is declared before the teacher, so the teacher, which points to it, is destroyed
    // first.
    YearFixture year;
    CUcitel t;
    // Bytes left unread after the load. Zero means that the reader took exactly the items that
    // WriteOldTeacher wrote for the version.
    std::size_t nLeft = 0;
    LoadedTeacher(int V, const std::vector<std::uint8_t>& bytes) {
        // The version has to be set before Serialize runs. The record bytes do not contain it, so
        // the reader's gates depend on the document behind the year.
        year.doc.m_nVersion = V;
        t.AttachOwner(&year.rok);
        CArchive in(bytes);
        t.Serialize(in);
        nLeft = in.GetRemaining();
    }
};

TEST(UcitelArchive, EveryVersionGateReadsItsItemsOrTheOlderDefaults) {
    // The versions stand on both sides of the gates checked below: a gate V > 54, for example, is
    // tried with 54, where the item is absent, and with 55, where it is read. A new gate needs its
    // own pair here.
    const int versions[] = {3,   4,   5,   6,   7,   8,   9,   10,  22,  23,  27,  28,  35,  36,  42,  43,
                            44,  45,  46,  54,  55,  57,  58,  112, 113, 114, 115, 116, 119, 120, 124, 125,
                            199, 200, 202, 203, 205, 206, 211, 212, 258, 259, 267, 268, 269, 287, 288, 308,
                            309, 310, kCurrentFileVersion};
    for (int V : versions) {
        SCOPED_TRACE("version " + std::to_string(V));
        LoadedTeacher l(V, WriteOldTeacher(V));
        const CUcitel& t = l.t;
        // Checked first because a leftover means the reader skipped an item, which makes the field
        // mismatches below easier to explain.
        EXPECT_EQ(l.nLeft, 0u);
        EXPECT_EQ(t.m_nRecordId, 12);
        EXPECT_EQ(t.m_strName, "Eva Mal" + kA);
        EXPECT_EQ(t.m_strShortName, "EM");
        EXPECT_EQ(t.m_strName2, V > 54 ? "second" : "");
        // Up to version 202 the teacher's own colour wins and gets the palette mark. From 203 on
        // the colour of the base part stays, without the mark.
        EXPECT_EQ(t.m_rgbColor, V <= 202 ? (0x123456u | kPaletteRelativeMark) : 0xABCDEFu);
        EXPECT_EQ(t.m_bMaxGapsWeek, 1);
        EXPECT_EQ(t.m_bMaxDaysWeek, 1);
        EXPECT_EQ(t.m_nMaxGapsWeek, 4);
        EXPECT_EQ(t.m_nMaxDaysWeek, 3);
        EXPECT_EQ(t.m_nMaxConsecutive, V > 3 ? 5 : 7);
        EXPECT_EQ(t.m_bMaxConsecutive, V > 3 ? 1 : 0);
        EXPECT_EQ(t.m_nOption1221, V > 5 ? 1 : 0);
        EXPECT_EQ(t.m_nMaxGapsDayCode, V > 5 ? 2 : 0);
        // Font colours count from version 7, where they first appear, to 202. Outside that range
        // both fields must hold the default colour.
        const bool bOldFonts = V > 6 && V <= 202;
        EXPECT_EQ(t.m_rgbFontScreen, bOldFonts ? (0x111111u | kPaletteRelativeMark) : kDefaultFontColour);
        EXPECT_EQ(t.m_rgbFontPrint, bOldFonts ? (0x222222u | kPaletteRelativeMark) : kDefaultFontColour);
        EXPECT_TRUE(t.m_lstPredmety.IsEmpty());  // the subject id matches no subject
        // A teacher loaded alone cannot turn class ids into classes, so the ids wait in this
        // vector until a load of the whole year resolves them.
        EXPECT_EQ(t.m_aPendingTriedaIds, V > 7 ? std::vector<int>({4, 9}) : std::vector<int>());
        EXPECT_EQ(t.m_nGender, V > 9 ? 0 : 1);  // older files guess from the name
        EXPECT_EQ(t.m_bPeriodsPerDay, V > 22 ? 1 : 0);
        EXPECT_EQ(t.m_nMinPeriodsPerDay, V > 22 ? 2 : 0);
        EXPECT_EQ(t.m_nMaxPeriodsPerDay, V > 22 ? 6 : 20);
        EXPECT_EQ(t.m_nOption2700, V > 27 ? 1 : 0);
        EXPECT_EQ(t.m_bMaxQuestionMarked, V > 35 ? 1 : 0);
        EXPECT_EQ(t.m_nMaxQuestionMarked, V > 35 ? 2 : 3);
        EXPECT_EQ(t.m_bOption2741, V > 42 ? 1 : 0);
        EXPECT_EQ(t.m_nOption2740, V > 42 ? 1 : 0);
        EXPECT_EQ(t.m_nOption2741, V > 42 ? 5 : 3);
        EXPECT_EQ(t.m_nOption2743, V > 43 ? 1 : 0);
        EXPECT_EQ(t.m_nOption2745, V > 45 ? 1 : 0);
        EXPECT_EQ(t.m_bPrechodyBudov, V > 57 ? 1 : 0);
        EXPECT_EQ(t.m_nMaxPrechodovBudovDen, V > 57 ? 2 : -1);
        EXPECT_EQ(t.m_nMaxPrechodovBudovTyzden, V > 119 ? 3 : -1);
        EXPECT_EQ(t.m_nMaxDozorovPocet, V > 112 ? 4 : -1);
        EXPECT_EQ(t.m_nMaxDozorovMinut, V > 112 ? 90 : -1);
        EXPECT_EQ(t.m_nMinDozorovPocet, V > 113 ? 1 : -1);
        EXPECT_EQ(t.m_nMinDozorovMinut, V > 113 ? 30 : -1);
        EXPECT_EQ(t.m_strPictureName, V > 115 && V <= 205 ? "pic" : "basepic");
        const bool bContract = (V >= 125 && V <= 199) || V > 211;
        EXPECT_EQ(t.m_dContract, bContract ? 22.5 : kUnsetDecimal);
        EXPECT_EQ(t.m_strEmail, V > 267 ? "eva@example.org" : "");
        // Rooms are handled differently from classes: the ids go straight into the room list and
        // can be read back from it, although this year has no room with id 3.
        EXPECT_EQ(ListRecordIds(t.GetUcebne()), V > 268 ? std::vector<int>({3, -1}) : std::vector<int>());
        EXPECT_EQ(t.m_nBell, V > 287 ? 2 : -1);
        EXPECT_EQ(t.m_strNumber, V > 308 ? "N7" : "");
        EXPECT_EQ(t.m_strFirstName, V > 309 ? "Eva" : "");
        EXPECT_EQ(t.m_strLastName, V > 309 ? "Mal" + kA : "");
        EXPECT_EQ(t.m_strNameSuffix, V > 309 ? "PhD." : "");
        EXPECT_EQ(t.m_strNamePrefix, V > 309 ? "Mgr." : "");
        // A new teacher has this flag set, so the reader must clear it for files without name
        // parts. Otherwise the empty parts would count as the real name.
        EXPECT_EQ(t.m_bNameParts, V > 309);
    }
}

TEST(UcitelArchive, OldFilesGuessTheGenderFromTheName) {
    // Expected is 1 when an ending is found and 0 otherwise. The minimum of three is counted in
    // characters, not bytes: J with a-acute already takes three bytes but has two characters, so
    // it gives 0.
    struct Case {
        std::string name;
        char lang;
        int expected;
    } cases[] = {
        {"Jana Nov" + kA, 'e', 1},          // a word ending in a-acute
        {"Ivanova Anna", 'e', 1},           // "ova" followed by a blank
        {"Anna Ivanova", 'e', 1},           // "ova" at the end of the name
        {"Peter Novak", 'e', 0},
        {"Ov" + kA, 'e', 1},                // three characters
        {"J" + kA, 'e', 0},                 // two characters
        {"JANA NOV\xC3\x81", 'e', 0},       // upper-case A-acute does not count
        {"Anna IVANOVA", 'e', 0},
        {"Kov" + kA + "csn" + kE + " Anna", 'h', 1},
        {"Jana Nov" + kA, 'h', 0},          // with 'h' only "ne-acute" counts
        {"", 'e', 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The letter must be set before the load, because the guess is made while the record is
        // read.
        SetLanguageLetter(c.lang);
        OldTeacherValues v;
        v.name = c.name;
        // Version 9 is the last one without a stored gender. From version 10 the item in the
        // record would be used and the name would not matter.
        LoadedTeacher l(9, WriteOldTeacher(9, v));
        EXPECT_EQ(l.t.m_nGender, c.expected);
    }
    // The letter outlives this test, so it is put back for those that run after it.
    SetLanguageLetter('e');
}

TEST(UcitelArchive, ContractAndColourGates) {
    // In the older range exactly -1 means no contract: in version 150, -1 becomes the unset value
    // while -2 and 0 are kept. From version 212 a stored -1 is expected back as it is. In versions
    // 124, 200 and 211 the writer leaves the item out, so the field must be unset whatever dStored
    // says.
    struct Case {
        int V;
        double dStored;
        double dExpected;
    } contracts[] = {
        {124, 22.5, kUnsetDecimal}, {125, 22.5, 22.5}, {150, -1.0, kUnsetDecimal}, {150, -2.0, -2.0},
        {199, 0.0, 0.0},            {200, 22.5, kUnsetDecimal}, {211, 22.5, kUnsetDecimal},
        {212, -1.0, -1.0},          {212, 22.5, 22.5},
    };
    for (const Case& c : contracts) {
        SCOPED_TRACE(c.V);
        OldTeacherValues v;
        v.dContract = c.dStored;
        LoadedTeacher l(c.V, WriteOldTeacher(c.V, v));
        EXPECT_EQ(l.nLeft, 0u);
        EXPECT_EQ(l.t.m_dContract, c.dExpected);
    }
    // A black colour of a file before version 35 becomes a random plain colour.
    OldTeacherValues black;
    black.nColour = 0;
    LoadedTeacher l34(34, WriteOldTeacher(34, black));
    // The replacement colour is random, so the test cannot compare its value and checks just that
    // the palette mark is absent.
    EXPECT_EQ(l34.t.m_rgbColor & kPaletteRelativeMark, 0u);
    LoadedTeacher l35(35, WriteOldTeacher(35, black));
    // From version 35 black is kept: 0 combined with the mark is the mark itself.
    EXPECT_EQ(l35.t.m_rgbColor, kPaletteRelativeMark);
}

TEST(UcitelArchive, RoundTripKeepsEveryField) {
    YearFixture y;
    std::unique_ptr<CUcitel> src(MakeEditedTeacher(y.rok));
    // Storing trims the name in the source object, not in a copy. That is why the last check looks
    // at src, and why src and dst agree although blanks were added here.
    src->m_strName = "  " + src->m_strName + " ";
    CUcitel dst;
    dst.AttachOwner(&y.rok);
    ArchiveRoundTrip(*src, dst);
    ExpectSameTeacher(*src, dst);  // the name was trimmed before storing
    EXPECT_EQ(src->m_strName, "Mgr. Eva Mal" + kA);
}

TEST(UcitelArchive, KeptNamesAreStoredInPlaceOfTheShownCodes) {
    YearFixture y;
    std::unique_ptr<CUcitel> src(MakeEditedTeacher(y.rok));
    // While saved names are present, the visible name and short name are mere codes. The archive
    // must write the saved texts, or "T001" and "T1" would replace the real name for good.
    src->m_strSavedName = src->m_strName;
    src->m_strSavedShortName = "EM";
    src->m_strName = "T001";
    src->m_strShortName = "T1";
    CUcitel dst;
    dst.AttachOwner(&y.rok);
    ArchiveRoundTrip(*src, dst);
    EXPECT_EQ(dst.m_strName, "Mgr. Eva Mal" + kA);
    EXPECT_EQ(dst.m_strShortName, "EM");
}

TEST(UcitelArchive, YearResolvesClassesAndRoomsAndSkipsUnknownIds) {
    // Resolving ids needs the whole year: classes, rooms and teachers go into one archive, and the
    // references are rebuilt against the records of the loaded year.
    CRok src;
    for (int id : {5, 7}) {
        auto* c = new CTrieda;
        c->m_nRecordId = id;
        c->m_strName = "class " + std::to_string(id);
        src.AddTrieda(c, false);
    }
    auto* room = new CUcebna;
    room->m_nRecordId = 3;
    room->m_strName = "Lab";
    src.AddUcebna(room);
    // These two records have ids that the year does not know, so their ids reach the archive but
    // match nothing on loading.
    CTrieda strayClass;  // not in the year
    strayClass.m_nRecordId = 99;
    CUcebna strayRoom;
    strayRoom.m_nRecordId = 77;

    CUcitel* t = MakeEditedTeacher(src);
    src.AddUcitel(t);
    // The order 7, 99, 5 is deliberately not ascending. The loaded list must be 7, 5, which shows
    // that the order is kept and the unknown id is dropped without leaving a gap.
    t->m_lstTriedy.AddTail(src.m_lstTriedy.FindById(7));
    t->m_lstTriedy.AddTail(&strayClass);
    t->m_lstTriedy.AddTail(src.m_lstTriedy.FindById(5));
    // The year supplies this special room by itself; the test never adds it.
    CUcebna* pTeachersRoom = src.GetSpecialUcebnaByKind(UcebnaSpecialTeacher);
    ASSERT_NE(pTeachersRoom, nullptr);
    t->GetUcebne().AddTail(room);
    t->GetUcebne().AddTail(&strayRoom);
    t->GetUcebne().AddTail(pTeachersRoom);

    CArchive out;
    src.Serialize(out);
    CRok dst;
    CArchive in(out.GetBuffer());
    dst.Serialize(in);
    EXPECT_EQ(in.GetRemaining(), 0u);

    ASSERT_EQ(dst.m_lstUcitelia.GetCount(), 1);
    CUcitel* u = dst.m_lstUcitelia.GetAt(0);
    ExpectSameTeacher(*t, *u);
    // Once the classes are resolved, the waiting ids must be gone, or a later pass could add the
    // classes again.
    EXPECT_TRUE(u->m_aPendingTriedaIds.empty());
    ASSERT_EQ(u->m_lstTriedy.GetCount(), 2);
    EXPECT_EQ(u->m_lstTriedy.GetAt(0), dst.m_lstTriedy.FindById(7));
    EXPECT_EQ(u->m_lstTriedy.GetAt(1), dst.m_lstTriedy.FindById(5));
    ASSERT_EQ(u->GetUcebne().GetCount(), 2);
    EXPECT_EQ(u->GetUcebne().GetAt(0), dst.m_lstUcebne.FindById(3));
    // The reference has to lead to the special room of the loaded year, not to the one in the
    // source year.
    EXPECT_EQ(u->GetUcebne().GetAt(1), dst.GetSpecialUcebnaByKind(UcebnaSpecialTeacher));
    EXPECT_FALSE(u->GetUcebne().HasPlaceholders());
}

TEST(UcitelArchive, DamagedRecordsRaiseAnArchiveError) {
    const std::vector<std::uint8_t> full = WriteOldTeacher(kCurrentFileVersion);
    // Every cut short of the whole record fails cleanly inside the year's list reader.
    for (std::size_t n = 0; n < full.size(); ++n) {
        YearFixture y;
        CArchive ar;
        // The list reader expects the number of records first; the record bytes follow it
        // directly.
        ar << std::int32_t{1};
        ar.Write(full.data(), n);
        CArchive in(ar.GetBuffer());
        EXPECT_THROW(y.rok.m_lstUcitelia.Serialize(in, &y.rok), CArchiveException) << "cut at " << n;
    }
    // An id count that the rest of the data cannot hold.
    YearFixture y;
    // This record is valid up to the class count. After the base part and three strings come six
    // integers, the grid, and seven more integers: two, two and three for the gates above versions
    // 3, 5 and 6. The next integer is then the subject count.
    CArchive ar;
    CRokObject().Serialize(ar);
    ar << std::string("A") << std::string("B") << std::string("");
    for (int i = 0; i < 6; ++i) PutInt32(ar, 0);
    PutOldGrid(ar, kCurrentFileVersion);
    for (int i = 0; i < 7; ++i) PutInt32(ar, 0);
    PutInt32(ar, 0);           // subjects
    // 2147483647 ids of four bytes would need about 8 GB. The load has to end in an archive error,
    // not in a failed allocation.
    PutInt32(ar, 0x7FFFFFFF);  // classes
    CUcitel t;
    t.AttachOwner(&y.rok);
    CArchive in(ar.GetBuffer());
    EXPECT_THROW(t.Serialize(in), CArchiveException);
}

// --- JSON ---------------------------------------------------------------------------------

TEST(UcitelJson, RoundTripKeepsEveryFieldAndTheText) {
    YearFixture y;
    std::unique_ptr<CUcitel> src(MakeEditedTeacher(y.rok));
    // Reading JSON composes the name from the parts, so the source name is first brought to the
    // same form. Otherwise the two names could differ in format alone.
    src->m_strName = src->FormatFullName();
    JSONNode first;
    src->ExchangeJson(first, true);
    CUcitel dst;
    dst.AttachOwner(&y.rok);
    dst.ExchangeJson(first, false);
    ExpectSameTeacher(*src, dst, false);
    EXPECT_EQ(dst.m_rgbColor, src->m_rgbColor & 0xFFFFFFu);
    JSONNode second;
    dst.ExchangeJson(second, true);
    // Comparing the two texts also covers members that ExpectSameTeacher does not look at.
    EXPECT_EQ(first.ToText(), second.ToText());
}

TEST(UcitelJson, ConstraintsForms) {
    YearFixture y;
    CUcitel t;
    t.AttachOwner(&y.rok);
    // Writes the teacher into a new node and returns the constraints as text. The comparison is
    // exact, so the order of members and the difference between 4 and "4" both count.
    auto written = [&]() {
        JSONNode node;
        t.ExchangeJson(node, true);
        return node.FindChild("constraints")->ToText();
    };
    // With no limits set, three notations appear: "i" for weekly gaps and consecutive periods, "*"
    // for other flagged limits, and an empty text for numbers that are -1.
    EXPECT_EQ(written(),
              R"({"maxgapsweek":"i","maxgapsday":"*","maxconsecutiveperiods":"i","minperiodsday":"*",)"
              R"("maxperiodsday":"*","maxdaysweek":"*","m_nMinDozorovPocet":"","m_nMinDozorovMinut":"",)"
              R"("m_nMaxDozorovPocet":"","m_nMaxDozorovMinut":"","m_nMaxPrechodovBudovDen":"",)"
              R"("m_nMaxPrechodovBudovTyzden":"","maxquestionmarked":"*"})");
    t.m_bMaxGapsWeek = 1;
    t.m_nMaxGapsWeek = 150;
    t.m_nMaxGapsDayCode = 2;
    t.m_bMaxConsecutive = 1;
    t.m_nMaxConsecutive = 4;
    t.m_bPeriodsPerDay = 1;
    t.m_nMinPeriodsPerDay = 0;
    t.m_nMaxPeriodsPerDay = 6;
    t.m_bMaxDaysWeek = 1;
    t.m_nMaxDaysWeek = 4;
    t.m_bPrechodyBudov = 1;
    t.m_nMaxPrechodovBudovTyzden = 3;
    t.m_bMaxQuestionMarked = 1;
    // A weekly gap limit of 150 is written as "*", like no limit, and the daily minimum 0 also
    // becomes "*" although its flag is on. Daily periods, days per week and question-marked
    // periods are written as quoted numbers; consecutive periods and weekly building changes as
    // plain ones.
    EXPECT_EQ(written(),
              R"({"maxgapsweek":"*","maxgapsday":1,"maxconsecutiveperiods":4,"minperiodsday":"*",)"
              R"("maxperiodsday":"6","maxdaysweek":"4","m_nMinDozorovPocet":"","m_nMinDozorovMinut":"",)"
              R"("m_nMaxDozorovPocet":"","m_nMaxDozorovMinut":"","m_nMaxPrechodovBudovDen":"",)"
              R"("m_nMaxPrechodovBudovTyzden":3,"maxquestionmarked":"3"})");
    t.m_nMaxGapsDayCode = 1;
    EXPECT_NE(written().find(R"("maxgapsday":2)"), std::string::npos);

    // The cases run one after another on the same teacher, so a row expects the fields it does not
    // mention to keep the values of the row before. Rows cannot be reordered or removed on their
    // own.
    struct ReadCase {
        const char* constraints;
        // A flag and its number change separately: "i" clears the weekly-gaps flag but leaves 100,
        // and "*" for days clears the flag but leaves 4. A daily gap value of 5 has no code and
        // gives 0. A minimum of "2" with a maximum of "*" switches the daily limit on with the
        // range 2 to 32. Building changes are off when both texts are empty.
        int bGaps, nGaps, nGapsDayCode, bPerDay, nMin, nMax, bDays, nDays, bBuild, nBuildDay, nBuildWeek;
    } cases[] = {
        {R"({"maxgapsweek":"*"})", 1, 100, 1, 1, 0, 6, 1, 4, 1, -1, 3},
        {R"({"maxgapsweek":"i","maxgapsday":5})", 0, 100, 0, 1, 0, 6, 1, 4, 1, -1, 3},
        {R"({"maxgapsweek":3,"maxgapsday":1})", 1, 3, 2, 1, 0, 6, 1, 4, 1, -1, 3},
        {R"({"maxgapsday":"*","minperiodsday":"*","maxperiodsday":"*"})", 1, 3, 0, 0, 0, 6, 1, 4, 1, -1, 3},
        {R"({"maxgapsday":2,"minperiodsday":"2","maxperiodsday":"*"})", 1, 3, 1, 1, 2, 32, 1, 4, 1, -1, 3},
        {R"({"maxdaysweek":"*","m_nMaxPrechodovBudovDen":"","m_nMaxPrechodovBudovTyzden":""})",
         1, 3, 1, 1, 2, 32, 0, 4, 0, -1, -1},
        {R"({"maxdaysweek":"5","m_nMaxPrechodovBudovDen":1})", 1, 3, 1, 1, 2, 32, 1, 5, 1, 1, -1},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.constraints);
        auto node = JSONNode::Parse(std::string(R"({"constraints":)") + c.constraints + "}");
        ASSERT_TRUE(node);
        t.ExchangeJson(*node, false);
        EXPECT_EQ(t.m_bMaxGapsWeek, c.bGaps);
        EXPECT_EQ(t.m_nMaxGapsWeek, c.nGaps);
        EXPECT_EQ(t.m_nMaxGapsDayCode, c.nGapsDayCode);
        EXPECT_EQ(t.m_bPeriodsPerDay, c.bPerDay);
        EXPECT_EQ(t.m_nMinPeriodsPerDay, c.nMin);
        EXPECT_EQ(t.m_nMaxPeriodsPerDay, c.nMax);
        EXPECT_EQ(t.m_bMaxDaysWeek, c.bDays);
        EXPECT_EQ(t.m_nMaxDaysWeek, c.nDays);
        EXPECT_EQ(t.m_bPrechodyBudov, c.bBuild);
        EXPECT_EQ(t.m_nMaxPrechodovBudovDen, c.nBuildDay);
        EXPECT_EQ(t.m_nMaxPrechodovBudovTyzden, c.nBuildWeek);
    }
}

TEST(UcitelJson, ScalarMembers) {
    YearFixture y;
    CUcitel t;
    t.AttachOwner(&y.rok);
    JSONNode node;
    t.ExchangeJson(node, true);
    // Unset values are written as empty texts, so a reader can tell "cleared" from "not
    // mentioned".
    EXPECT_EQ(node.FindChild("contract")->ToText(), R"("")");
    EXPECT_EQ(node.FindChild("bell")->ToText(), R"("")");
    EXPECT_EQ(node.FindChild("gender")->ToText(), R"("F")");

    auto node2 = JSONNode::Parse(R"({"contract":"22.5","bell":3,"gender":"M"})");
    t.ExchangeJson(*node2, false);
    EXPECT_EQ(t.m_dContract, 22.5);
    EXPECT_EQ(t.m_nBell, 3);
    EXPECT_EQ(t.m_nGender, 0);
    // Reading a bell number for a teacher also switches on the year's own bell times; the read
    // changes more than the teacher.
    EXPECT_TRUE(y.rok.m_bOwnBellTimes);
    // An empty text resets contract and bell to unset. The unknown gender "x" is ignored, so the 0
    // read from "M" stays.
    auto node3 = JSONNode::Parse(R"({"contract":"","bell":"","gender":"x"})");
    t.ExchangeJson(*node3, false);
    EXPECT_EQ(t.m_dContract, kUnsetDecimal);
    EXPECT_EQ(t.m_nBell, -1);
    EXPECT_EQ(t.m_nGender, 0);
    // A missing member leaves the field alone, unlike an empty text, which clears it.
    auto node4 = JSONNode::Parse(R"({})");
    t.m_dContract = 20;
    t.ExchangeJson(*node4, false);
    EXPECT_EQ(t.m_dContract, 20);
}

TEST(UcitelJson, IdListsAppendKnownRecordsAndSkipUnknownOnes) {
    CRok rok;
    auto* c = new CTrieda;
    c->m_nRecordId = 5;
    rok.AddTrieda(c, false);
    auto* room = new CUcebna;
    room->m_nRecordId = 3;
    rok.AddUcebna(room);
    CUcebna* pSpecial = rok.GetSpecialUcebnaByKind(UcebnaSpecialTeacher);
    ASSERT_NE(pSpecial, nullptr);
    CUcitel t;
    t.AttachOwner(&rok);
    t.GetUcebne().AddTail(room);
    // In the class list, the text "77" and the null yield no class. In the room list, 99 is
    // unknown, and the last id is that of the year's special room, which must be found as well.
    auto node = JSONNode::Parse(R"({"classids":[5,"77",null],"classroomids":[3,99,)" +
                                std::to_string(pSpecial->m_nRecordId) + "]}");
    t.ExchangeJson(*node, false);
    EXPECT_EQ(ListRecordIds(t.m_lstTriedy), std::vector<int>({5}));
    ASSERT_EQ(t.GetUcebne().GetCount(), 3);
    // Reading appends to the list and does not remove duplicates: the room that was there before
    // appears again for id 3.
    EXPECT_EQ(t.GetUcebne().GetAt(0), room);
    EXPECT_EQ(t.GetUcebne().GetAt(1), room);
    EXPECT_EQ(t.GetUcebne().GetAt(2), pSpecial);
}

TEST(UcitelJson, NameIsComposedFromThePartsItCarries) {
    YearFixture y;
    y.rok.m_nNameFormat = 0;
    // Returns nothing because ASSERT_TRUE can be used only in a function without a return value.
    // The assertion stops a failed parse before the node is used.
    auto read = [](CUcitel& t, const char* text) {
        auto node = JSONNode::Parse(text);
        ASSERT_TRUE(node);
        t.ExchangeJson(*node, false);
    };
    {  // parts in the node give the name in the year's format
        CUcitel t;
        t.AttachOwner(&y.rok);
        read(t, R"({"name":"ignored","firstname":"Eva","lastname":"Nov","nameprefix":"Ing."})");
        // The parts win over the "name" member. Format 0 shows no titles, so "Ing." does not
        // appear.
        EXPECT_EQ(t.m_strName, "Eva Nov");
        EXPECT_TRUE(t.m_bNameParts);
    }
    {  // a name without parts is kept (the parts are then derived from it)
        CUcitel t;
        t.AttachOwner(&y.rok);
        read(t, R"({"name":"Eva Nov"})");
        EXPECT_EQ(t.m_strName, "Eva Nov");
        EXPECT_FALSE(t.m_bNameParts);
        // The last name is derived from the full name when asked for, and this column can be read
        // without a table.
        EXPECT_EQ(t.GetDbColumnValue(DbFieldLastName, nullptr), "Nov");
    }
    {  // a node without name and parts leaves both
        CUcitel t;
        t.AttachOwner(&y.rok);
        t.m_strName = "Solo";
        t.m_bNameParts = false;
        read(t, R"({"number":"5"})");
        EXPECT_EQ(t.m_strName, "Solo");
        EXPECT_FALSE(t.m_bNameParts);
    }
    {  // a name whose titles the format does not show survives a write and a read
        // Format 2 shows last and first name without titles. Rebuilding the name from its parts
        // would lose "Mgr." and "PhD.", so the read must keep the full text and leave the parts
        // flag off.
        y.rok.m_nNameFormat = 2;
        CUcitel src;
        src.AttachOwner(&y.rok);
        src.m_strName = "Mgr. Nov" + kA + " Eva PhD.";
        src.m_bNameParts = false;
        JSONNode node;
        src.ExchangeJson(node, true);
        EXPECT_EQ(node.FindChild("nameprefix")->GetValueText(), "Mgr.");
        CUcitel dst;
        dst.AttachOwner(&y.rok);
        dst.ExchangeJson(node, false);
        EXPECT_EQ(dst.m_strName, src.m_strName);
        EXPECT_FALSE(dst.m_bNameParts);
    }
}

// --- names --------------------------------------------------------------------------------

TEST(UcitelName, FormatsComposeAndSplitThroughTheYearsSetting) {
    // The index is the format code. Codes 4 to 6 put the suffix in front and the prefix at the
    // end; the other codes with titles keep the usual order.
    const char* expected[kNameFormatCount] = {
        "Jana Nov", "Nov, Jana", "Nov Jana", "Mgr. Jana Nov PhD.",
        "PhD. Nov, Jana Mgr.", "PhD. Nov Jana Mgr.", "PhD. Nov Jana, Mgr.", "Mgr. Nov Jana PhD.",
    };
    YearFixture y;
    CUcitel t;
    t.AttachOwner(&y.rok);
    t.m_strFirstName = "Jana";
    t.m_strLastName = "Nov";
    t.m_strNamePrefix = "Mgr.";
    t.m_strNameSuffix = "PhD.";
    for (int nCode = 0; nCode < kNameFormatCount; ++nCode) {
        SCOPED_TRACE(nCode);
        y.rok.m_nNameFormat = nCode;
        EXPECT_EQ(t.FormatFullName(), expected[nCode]);
        // A code passed in takes precedence over the year's setting, whatever the loop has set.
        EXPECT_EQ(t.FormatFullName(4), expected[4]);

        // The way back: this teacher has just a full name, and the split must follow the year's
        // format, since "Nov Jana" and "Jana Nov" cannot be told apart by the text.
        CUcitel named;
        named.AttachOwner(&y.rok);
        named.m_strName = expected[nCode];
        named.m_bNameParts = false;
        std::string first, last, prefix, suffix;
        named.GetNameParts(first, last, prefix, suffix);
        EXPECT_EQ(first, "Jana");
        EXPECT_EQ(last, "Nov");
    }
    // An empty first name: code 1 gives the last name alone.
    y.rok.m_nNameFormat = 1;
    t.m_strFirstName.clear();
    EXPECT_EQ(t.FormatFullName(), "Nov");
}

// --- exchange row -------------------------------------------------------------------------

struct FakeTable : IDbColumnContext {
    // Stands in for the table that a row belongs to. The number of decimals and the separator can
    // be changed during a test; object keys and custom field names are answered with nothing.
    int nDecimals = 2;
    char cSeparator = '.';
    std::string GetObjectKeyText(const CRokObject&, int) const override { return {}; }
    bool SetObjectKeyText(CRokObject&, int, const std::string&) override { return false; }
    std::string GetCustomFieldName(int) const override { return {}; }
    int GetDecimals() const override { return nDecimals; }
    char GetDecimalSeparator() const override { return cSeparator; }
};

TEST(UcitelRow, FieldsReadAndWrite) {
    YearFixture y;
    // In format 1 the last name stands before the comma, so "Eva" is the first name of the text
    // set below.
    y.rok.m_nNameFormat = 1;
    FakeTable table;
    CUcitel t;
    t.AttachOwner(&y.rok);
    t.m_strName = "Nov" + kA + ", Eva";
    t.m_bNameParts = false;
    // Parts derived for the row only.
    EXPECT_EQ(t.GetDbColumnValue(DbFieldFirstName, &table), "Eva");
    EXPECT_EQ(t.GetDbColumnValue(DbFieldLastName, &table), "Nov" + kA);
    // Reading a column must not fill the stored parts, or merely exporting a row would change the
    // record.
    EXPECT_TRUE(t.m_strFirstName.empty());

    // A row writes the text, checks whether it was accepted, and reads the column back. The rows
    // share one teacher, so after a refused text the previous value must still be there: "f"
    // leaves "M", and "many" leaves "22.50". "*" is accepted as no contract, while an empty text
    // is refused.
    struct Case {
        int nField;
        const char* in;
        bool bTaken;
        const char* out;
    } cases[] = {
        {DbFieldFirstName, "Jana", true, "Jana"},
        {DbFieldNamePrefix, "Ing.", true, "Ing."},
        {DbFieldNameSuffix, "CSc.", true, "CSc."},
        {DbFieldEmail, "a@b.c", true, "a@b.c"},
        {DbFieldMobile, "0900", true, "0900"},
        {DbFieldNumber, "17", true, "17"},
        {DbFieldGender, "M", true, "M"},
        {DbFieldGender, "f", false, "M"},
        {DbFieldGender, "F", true, "F"},
        {DbFieldContractPeriods, "*", true, "*"},
        {DbFieldContractPeriods, "22.5", true, "22.50"},
        {DbFieldContractPeriods, "", false, "22.50"},
        {DbFieldContractPeriods, "many", false, "22.50"},
        {DbFieldPartnerId, "", false, ""},
        {DbFieldPartnerId, "X-9", true, "X-9"},
        {DbFieldName, "Renamed", true, "Renamed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nField) + " " + c.in);
        EXPECT_EQ(t.SetDbColumnValue(c.nField, c.in, &table), c.bTaken);
        EXPECT_EQ(t.GetDbColumnValue(c.nField, &table), c.out);
    }
    // The partner column has no field of its own; it is stored in this custom field.
    EXPECT_EQ(t.GetCustomFieldValue("Partner_ID"), "X-9");

    // Text is read and written with the table's settings: "18,5" is 18.5 with a comma as
    // separator, and one decimal gives the same text back.
    table.nDecimals = 1;
    table.cSeparator = ',';
    EXPECT_TRUE(t.SetDbColumnValue(DbFieldContractPeriods, "18,5", &table));
    EXPECT_EQ(t.m_dContract, 18.5);
    EXPECT_EQ(t.GetDbColumnValue(DbFieldContractPeriods, &table), "18,5");

    t.m_strFirstName.clear();
    t.m_strLastName.clear();
    // The flag is set by hand, so the check below shows that the call clears it.
    t.m_bNameParts = true;
    t.ClearNamePartsIfEmpty();
    EXPECT_FALSE(t.m_bNameParts);
}

TEST(UcitelTexts, ContractAndMinMax) {
    CUcitel t;
    EXPECT_EQ(t.GetContractText(), "");
    // This text ignores the table's decimals and has no trailing zeros: 22 stays "22" and 20.25
    // keeps both digits.
    t.m_dContract = 22.5;
    EXPECT_EQ(t.GetContractText(), "22.5");
    t.m_dContract = 22;
    EXPECT_EQ(t.GetColumnText(27002), "22");
    t.m_dContract = 20.25;
    EXPECT_EQ(t.GetContractText(), "20.25");
    EXPECT_EQ(FormatMinMaxText(2, 4), "2-4");
    // -1 means that the side has no limit. The remaining side is shown after a word of its own,
    // and a text of its own stands for no limit on either side.
    EXPECT_EQ(FormatMinMaxText(-1, 4), TranslateText("#3001") + " 4");
    EXPECT_EQ(FormatMinMaxText(2, -1), TranslateText("#3002") + " 2");
    EXPECT_EQ(FormatMinMaxText(-1, -1), TranslateText("#1870"));
}

// --- the year's teacher operations ------------------------------------------------------------

TEST(RokUcitelia, AddFindAndDelete) {
    YearFixture y;
    auto* a = new CUcitel;
    a->m_strName = "Eva Nov";
    a->m_strShortName = "EN";
    auto* b = new CUcitel;
    // This id is given in advance and must survive adding, while the other teacher, added without
    // one, receives 1.
    b->m_nRecordId = 9;
    b->m_strName = "Ivan Kral";
    b->m_strShortName = "IK";
    y.rok.AddUcitel(a);
    y.rok.AddUcitel(b);
    y.rok.AddUcitel(a);  // a second add changes nothing
    EXPECT_TRUE(y.doc.m_bModified);
    ASSERT_EQ(y.rok.m_lstUcitelia.GetCount(), 2);
    EXPECT_EQ(a->m_pRok, &y.rok);
    // Adding has to link the teacher's grid to the year as well, not the teacher alone.
    EXPECT_EQ(a->m_pVolno->m_pRok, &y.rok);
    EXPECT_EQ(a->m_nRecordId, 1);
    EXPECT_EQ(b->m_nRecordId, 9);

    EXPECT_EQ(y.rok.FindUcitelByName("Ivan Kral"), b);
    // The search distinguishes upper and lower case.
    EXPECT_EQ(y.rok.FindUcitelByName("ivan kral"), nullptr);
    EXPECT_EQ(y.rok.FindUcitelByShortName("EN"), a);
    EXPECT_EQ(y.rok.FindUcitelByShortName("Eva Nov"), nullptr);
    EXPECT_EQ(y.rok.FindUcitelByDisplayedName("Eva Nov"), a);

    CUcitel stranger;
    // This teacher lives on the stack, so the year must recognise that it does not own it and must
    // not free it.
    y.rok.DeleteUcitel(&stranger);  // not of this year: left alone
    // The pointer is not used after this call; the checks below search by short name instead.
    y.rok.DeleteUcitel(a);
    ASSERT_EQ(y.rok.m_lstUcitelia.GetCount(), 1);
    EXPECT_EQ(y.rok.FindUcitelByShortName("EN"), nullptr);
}

TEST(UcitelRecord, DefaultsAndNote) {
    CUcitel t;
    EXPECT_EQ(t.GetObjectTypeCode(), ObjectTypeTeacher);
    EXPECT_EQ(t.m_nTableType, RokTableTeachers);
    EXPECT_EQ(t.m_pVolno->m_nKind, VolnoKindTeacher);
    EXPECT_EQ(t.m_pVolno->m_pOwner, &t);
    EXPECT_EQ(t.m_dContract, kUnsetDecimal);
    EXPECT_TRUE(t.m_bNameParts);
    // Without a note of its own the teacher shows a text chosen by gender, here for the default 1
    // and next for 0.
    EXPECT_EQ(t.GetNoteText(), TranslateText("#2843"));
    t.m_nGender = 0;
    EXPECT_EQ(t.GetNoteText(), TranslateText("#1048"));
    // A note of blanks counts as empty, so the gender text stays.
    t.m_pCustomFields->SetValue("#3487", " ");
    EXPECT_EQ(t.GetNoteText(), TranslateText("#1048"));
    t.m_pCustomFields->SetValue("#3487", "on leave");
    EXPECT_EQ(t.GetNoteText(), "on leave");

    const std::int64_t nOld = t.m_nChrId;
    t.m_pCustomFields->SetValueKeepName("Wendora ID", "w-1");
    // A new id also empties the custom field set just above, since that value belongs to the old
    // identity.
    t.NewChrId();
    EXPECT_NE(t.m_nChrId, nOld);
    EXPECT_EQ(t.GetCustomFieldValue("Wendora ID"), "");
}

}  // namespace
