// Groups and divisions: the group record's archive form, default groups, lookups by
// name, copying, importing and deleting divisions.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/CStringVector.h"
#include "model/CRok.h"
#include "platform/CArchive.h"
#include "platform/Translate.h"
#include "RecordSchool.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "support/ArchiveTestUtil.h"
#include "support/TestDocument.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Picks by position in the class's list, not by division and index as RecordSchool::Group does, so
// the result depends on the order in which groups were added. With the default groups, 0 is the
// entire class, 1 and 2 are division 1, 3 and 4 are division 2.
CSkupina* Group(const CTrieda& cls, int i) { return static_cast<CSkupina*>(cls.m_lstSkupiny.GetAt(i)); }

// Follows list order, as Divisions and Indexes do, so the same position in the three results
// describes the same group. Comparing whole vectors therefore checks order and count as well as
// values.
std::vector<std::string> Names(const CTrieda& cls) {
    std::vector<std::string> names;
    for (CObject* p : cls.m_lstSkupiny) names.push_back(static_cast<CSkupina*>(p)->m_strNazov);
    return names;
}

std::vector<int> Divisions(const CTrieda& cls) {
    std::vector<int> out;
    for (CObject* p : cls.m_lstSkupiny) out.push_back(static_cast<CSkupina*>(p)->m_nDelenie);
    return out;
}

std::vector<int> Indexes(const CTrieda& cls) {
    std::vector<int> out;
    for (CObject* p : cls.m_lstSkupiny) out.push_back(static_cast<CSkupina*>(p)->m_nIndex);
    return out;
}

/// Appends a group to the class's list by hand (division and index as given) and to the year.
CSkupina* PutGroup(CRok& rok, CTrieda& cls, const std::string& name, int nDelenie, int nIndex) {
    auto* p = new CSkupina;
    p->m_strNazov = name;
    p->m_nDelenie = nDelenie;
    p->m_nIndex = nIndex;
    // Division 0 is the entire-class division, so the flag is derived from the number and can't
    // disagree with it.
    p->m_bEntireClass = nDelenie == 0 ? 1 : 0;
    p->m_pTrieda = &cls;
    // The group goes straight into the list, past CTrieda::AddSkupina, so the caller decides its
    // place and index. The class's m_nDeleniaCount isn't touched here; the caller has to set it.
    cls.m_lstSkupiny.AddTail(p);
    rok.AddSkupina(p);
    return p;
}

// The year takes the document's address, so doc must stay declared before rok: members are built
// in this order and destroyed in reverse, which keeps the document alive for the year's whole
// life.
struct Year {
    CTestDocument doc;
    CRok rok{&doc};
    CTrieda* Add(const std::string& name, bool bEntireOnly = false) {
        auto* p = new CTrieda;
        // The class knows its year before its default groups are made. Adding it with true then
        // brings those groups into the year's list too: two full classes give 10 entries there,
        // which DeleteDelenie counts on.
        p->AttachToRok(&rok);
        p->m_strName = name;
        p->CreateDefaultSkupina(bEntireOnly);
        rok.AddTrieda(p, true);
        return p;
    }
};

// --- the group record ---------------------------------------------------------------------------

TEST(SkupinaArchive, VersionGatesAndLegacyNames) {
    // Each pair stands on the two sides of one gate: 14 and 15 for the seminar id, 28 and 29 for
    // the automatic flag, 63 and 64 for the second name, 115 and 116 for the student count.
    const int versions[] = {14, 15, 28, 29, 63, 64, 115, 116, 802};
    for (int nVersion : versions) {
        SCOPED_TRACE("version " + std::to_string(nVersion));
        CTestDocument doc;
        doc.m_nVersion = nVersion;
        CRok rok(&doc);
        CArchive ar;
        CRokObject common;
        common.m_nRecordId = 8;
        // The qualified call writes just the base part of the record, which comes ahead of the
        // group's own fields. The group fields are then written by hand, so the expected layout
        // doesn't depend on CSkupina's own writer.
        common.CRokObject::Serialize(ar);
        ar << std::string("Chlapci");
        // The order matters because the archive holds bare values: first the entire-class flag
        // (1), then the division (2).
        ar << std::int32_t{1} << std::int32_t{2};
        // A version gets each field whose gate it has reached. Version 28, for example, has the
        // seminar id 33 but no automatic flag, second name or count, and the checks below expect
        // 0, an empty text and -1 for those.
        if (nVersion >= 15) ar << std::int32_t{33};
        if (nVersion >= 29) ar << std::int32_t{1};
        if (nVersion >= 64) ar << std::string("second");
        if (nVersion >= 116) ar << std::int32_t{25};

        CSkupina group;
        // The version was set on the document alone, so the group needs its year as owner to find
        // out which fields the archive holds.
        group.AttachOwner(&rok);
        CArchive in(ar.GetBuffer());
        group.Serialize(in);
        // Catches a gate that opens too late, which would leave bytes unread even if the values
        // looked right.
        EXPECT_EQ(in.GetRemaining(), 0u);
        EXPECT_EQ(group.m_nRecordId, 8);
        // The stored Slovak default name is replaced on reading by the text resource, or by its
        // "#1689" id when no texts are loaded.
        EXPECT_EQ(group.m_strNazov, LoadResourceTextOr(63095, "#1689"));
        EXPECT_EQ(group.m_bEntireClass, 1);
        EXPECT_EQ(group.m_nDelenie, 2);
        EXPECT_EQ(group.m_nSeminarId, nVersion >= 15 ? 33 : -1);
        // Reading keeps the seminar as a bare id; the pointer stays null even when the id is 33.
        EXPECT_EQ(group.m_pSeminar, nullptr);
        EXPECT_EQ(group.m_bAutomatic, nVersion >= 29 ? 1 : 0);
        EXPECT_EQ(group.m_strName2, nVersion >= 64 ? "second" : "");
        EXPECT_EQ(group.m_nZiakCount, nVersion >= 116 ? 25 : -1);

        if (nVersion == kCurrentFileVersion) {  // the store writes the same layout back
            // Reading replaced the name, so the stored one has to be put back before the bytes can
            // match.
            group.m_strNazov = "Chlapci";
            CArchive out;
            group.Serialize(out);
            EXPECT_EQ(out.GetBuffer(), ar.GetBuffer());
        }
    }
}

// Default names of several languages lead to one text, but a different case ("chlapci") or a
// trailing blank ("Chlapci ") makes it the user's own name, which must come through unchanged.
TEST(SkupinaArchive, LegacyNamesAreComparedExactly) {
    struct Case {
        const char* stored;
        std::string expected;
    };
    const Case cases[] = {
        {"Celá trieda", LoadResourceTextOr(63092, "#1643")}, {"Egész osztály", LoadResourceTextOr(63092, "#1643")},
        {"1. Csoport", LoadResourceTextOr(63093, "#1690")},  {"2. Skupina", LoadResourceTextOr(63094, "#1691")},
        {"Fiúk", LoadResourceTextOr(63095, "#1689")},        {"Dievčatá", LoadResourceTextOr(63096, "#1688")},
        {"Lányok", LoadResourceTextOr(63096, "#1688")},      {"chlapci", "chlapci"},
        {"Chlapci ", "Chlapci "},                            {"Seminar", "Seminar"},
    };
    for (const Case& c : cases) {
        // Old files hold these names in their own code page; the archive hands them over as UTF-8.
        CSkupina source;
        source.m_strNazov = c.stored;
        CArchive out;
        // Writer and reader are separate archives and each needs the code page set before
        // Serialize, or the accented names might not arrive as the letters they are compared with.
        out.SetCodePage(65001);
        source.Serialize(out);
        CArchive in(out.GetBuffer());
        in.SetCodePage(65001);
        CSkupina read;
        read.Serialize(in);
        EXPECT_EQ(read.m_strNazov, c.expected) << c.stored;
    }
}

TEST(SkupinaArchive, NegativeDivisionReadsAsZero) {
    CSkupina source;
    // Goes through a save and a load; -7 must come back as 0, not as a negative division.
    source.m_nDelenie = -7;
    CSkupina read;
    ArchiveRoundTrip(source, read);
    EXPECT_EQ(read.m_nDelenie, 0);
}

TEST(Skupina, StudentsCountTextAndShownName) {
    struct Case {
        const char* text;
        int count;
        const char* shown;
    };
    // A count is read from the leading number, with blanks before it and text after it ignored,
    // and is accepted from 1 to 1000. Anything else gives -1, shown as an empty text. The last
    // case is too large for a 32-bit int and must not wrap into a valid count.
    for (const Case& c : {Case{"25", 25, "25"}, Case{" 7 pupils", 7, "7"}, Case{"1000", 1000, "1000"},
                          Case{"1001", -1, ""}, Case{"0", -1, ""}, Case{"-3", -1, ""}, Case{"abc", -1, ""},
                          Case{"99999999999", -1, ""}}) {
        CSkupina group;
        // Starting from 12 shows that a refused text clears the old count to -1 instead of leaving
        // it in place.
        group.m_nZiakCount = 12;
        group.SetZiakCountText(c.text);
        EXPECT_EQ(group.m_nZiakCount, c.count) << c.text;
        EXPECT_EQ(group.GetZiakCountText(), c.shown) << c.text;
    }
    CSkupina group;
    group.m_strNazov = "Chem";
    EXPECT_EQ(group.GetName(), "Chem");
    // A default group named where no texts were loaded shows in the user's language; a name
    // that only starts like a text id is the user's own.
    RegisterTranslation("#1690", "1. Group");
    // Only a "#" followed by nothing but digits is looked up as a text id; one letter or blank
    // more, or no digits at all, and the name is shown as stored.
    for (const auto& [stored, shown] : {std::pair{"#1690", "1. Group"}, std::pair{"#1690a", "#1690a"},
                                        std::pair{"#", "#"}, std::pair{"# 1690", "# 1690"}}) {
        group.m_strNazov = stored;
        EXPECT_EQ(group.GetName(), shown) << stored;
    }
    // The automatic flag takes precedence over the stored name, which at this point is still "#
    // 1690" from the loop.
    group.m_bAutomatic = 1;
    EXPECT_EQ(group.GetName(), LoadResourceTextOr(63227, "#2609"));
}

// --- default groups and division texts ----------------------------------------------------------

TEST(TriedaDivisions, CreateDefaultSkupina) {
    const std::string entire = LoadResourceTextOr(62457, "#1643");
    const std::string first1 = LoadResourceTextOr(62500, "#1690"), second1 = LoadResourceTextOr(62501, "#1691");
    const std::string first2 = LoadResourceTextOr(62499, "#1689"), second2 = LoadResourceTextOr(62498, "#1688");
    // The count includes division 0, so it is the highest division number plus one: divisions 0, 1
    // and 2 give 3. Letter 'F' gets one split where the others get two, and bEntireOnly leaves the
    // entire class alone for either.
    struct Case {
        char letter;
        bool bEntireOnly;
        std::vector<std::string> names;
        std::vector<int> divisions, indexes;
        int count;
    };
    const Case cases[] = {
        {'e', false, {entire, first1, second1, first2, second2}, {0, 1, 1, 2, 2}, {0, 0, 1, 0, 1}, 3},
        {'s', false, {entire, first1, second1, first2, second2}, {0, 1, 1, 2, 2}, {0, 0, 1, 0, 1}, 3},
        {'F', false, {entire, first1, second1}, {0, 1, 1}, {0, 0, 1}, 2},
        {'e', true, {entire}, {0}, {0}, 1},
        {'F', true, {entire}, {0}, {0}, 1},
    };
    // The language letter is shared state outside the test, so it is saved here and put back after
    // the loop for whatever runs next.
    const char saved = GetLanguageLetter();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.letter) + (c.bEntireOnly ? " entire only" : ""));
        // Must come before CreateDefaultSkupina, which decides by the letter which divisions to
        // make.
        SetLanguageLetter(c.letter);
        CTrieda cls;  // no year: the class keeps (and deletes) its groups
        cls.CreateDefaultSkupina(c.bEntireOnly);
        EXPECT_EQ(Names(cls), c.names);
        EXPECT_EQ(Divisions(cls), c.divisions);
        EXPECT_EQ(Indexes(cls), c.indexes);
        EXPECT_EQ(cls.m_nDeleniaCount, c.count);
        EXPECT_EQ(cls.GetEntireSkupina(), Group(cls, 0));
        EXPECT_EQ(Group(cls, 0)->m_bEntireClass, 1);
        for (int i = 1; i < cls.m_lstSkupiny.GetCount(); ++i) EXPECT_EQ(Group(cls, i)->m_bEntireClass, 0);
        for (CObject* p : cls.m_lstSkupiny) EXPECT_EQ(static_cast<CSkupina*>(p)->m_pTrieda, &cls);
    }
    // The checks below expect two splits, so they too need the original letter back rather than
    // the 'F' of the last case.
    SetLanguageLetter(saved);

    CTrieda cls;
    cls.CreateDefaultSkupina(false);
    // Divisions are joined by a bare comma, groups inside a division by a comma and a blank.
    EXPECT_EQ(cls.GetDivisionsText(), entire + "," + first1 + ", " + second1 + "," + first2 + ", " + second2);
    // One automatic group is enough to blank the text of its whole division, although the second
    // group of division 1 is still an ordinary one.
    Group(cls, 1)->m_bAutomatic = 1;
    EXPECT_EQ(cls.GetDelenieText(1), "");
    CStringVector texts;
    texts.Add(entire);
    cls.CollectDeleniaTexts(texts);
    ASSERT_EQ(texts.GetCount(), 2);  // the entire class once, division 1 left out, division 2
    EXPECT_EQ(texts[1], first2 + ", " + second2);
    CTrieda empty;
    EXPECT_EQ(empty.GetDivisionsText(), "");
    EXPECT_EQ(empty.GetEntireSkupina(), nullptr);
}

TEST(TriedaDivisions, RenumberAndAddSkupina) {
    Year y;
    CTrieda* pCls = y.Add("1.A");
    auto* pNew = new CSkupina;
    pNew->m_strNazov = "extra";
    pNew->m_nDelenie = 1;
    // AddSkupina sets the class and finds the place by division, but the year's list is a separate
    // step. The index is settled only by RenumberSkupina, which gives this group 2 after the
    // existing 0 and 1.
    pCls->AddSkupina(pNew);
    y.rok.AddSkupina(pNew);
    EXPECT_EQ(pCls->m_lstSkupiny.GetAt(3), pNew);  // after the last group of division 1
    pCls->RenumberSkupina();
    EXPECT_EQ(Indexes(*pCls), (std::vector<int>{0, 0, 1, 2, 0, 1}));
    EXPECT_EQ(pCls->CountSkupinaInDelenie(1), 3);
    EXPECT_EQ(pNew->m_pTrieda, pCls);
    EXPECT_EQ(pNew->m_pRok, &y.rok);

    EXPECT_FALSE(pCls->HasZiakCountInDelenie(2));
    // Position 5 is the second group of division 2, since the extra group moved it up by one. A
    // single group with a count makes the answer true for the division.
    Group(*pCls, 5)->m_nZiakCount = 14;
    EXPECT_TRUE(pCls->HasZiakCountInDelenie(2));

    auto* pNewDivision = new CSkupina;
    // Division 3 doesn't exist, so this leaves a gap. RenumberSkupina keeps the gap and sets the
    // count to the highest number plus one, 5; closing gaps is the work of RemoveEmptyDelenia.
    pNewDivision->m_nDelenie = 4;
    pCls->AddSkupina(pNewDivision);
    y.rok.AddSkupina(pNewDivision);
    EXPECT_EQ(pCls->m_lstSkupiny.GetTail(), pNewDivision);
    pCls->RenumberSkupina();
    EXPECT_EQ(pCls->m_nDeleniaCount, 5);
}

// --- lookups -------------------------------------------------------------------------------------

TEST(TriedaDivisions, FindSkupinaByName) {
    Year y;
    auto* pCls = new CTrieda;
    pCls->AttachToRok(&y.rok);
    // Added with false because the class has no groups yet; PutGroup registers each one with the
    // year itself.
    y.rok.AddTrieda(pCls, false);
    CSkupina* pWhole = PutGroup(y.rok, *pCls, "Whole", 0, 0);
    CSkupina* pA = PutGroup(y.rok, *pCls, "A", 1, 0);
    CSkupina* pb1 = PutGroup(y.rok, *pCls, "b", 1, 1);
    CSkupina* pb2 = PutGroup(y.rok, *pCls, "b", 2, 0);
    CSkupina* pB2 = PutGroup(y.rok, *pCls, "B", 2, 1);
    // PutGroup doesn't maintain the count, so it is set by hand to cover divisions 0 to 2.
    pCls->m_nDeleniaCount = 3;

    // Without bExactOnly, the first group in list order that matches regardless of case wins, even
    // if an exact match follows: "B" in division 2 finds "b", and "B" only when exact. Known
    // whole-class names in other languages lead to the entire-class group, but their own spelling
    // is compared with case, so "ganze klasse" finds nothing.
    struct Case {
        int nDelenie;  ///< -1: FindSkupinaByName
        const char* name;
        bool bExactOnly;
        CSkupina* expected;
    };
    const Case cases[] = {
        {-1, "Ganze Klasse", false, pWhole}, {-1, "Tutta la classe", true, pWhole},
        {-1, "ganze klasse", false, nullptr}, {-1, "Whole", true, pWhole},
        {1, "B", false, pb1},                 {1, "B", true, nullptr},
        {2, "B", false, pb2},                 {2, "B", true, pB2},
        {-1, "B", true, pB2},                 {-1, "B", false, pb1},
        {-1, "a", false, pA},                 {-1, "a", true, nullptr},
        {7, "A", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nDelenie) + " " + c.name + (c.bExactOnly ? " exact" : ""));
        CSkupina* pFound = c.nDelenie < 0 ? pCls->FindSkupinaByName(c.name, c.bExactOnly)
                                          : pCls->FindSkupinaInDelenie(c.nDelenie, c.name, c.bExactOnly);
        EXPECT_EQ(pFound, c.expected);
    }
}

TEST(TriedaDivisions, FindDelenieBySkupinaNamesAndAddDelenieCopy) {
    Year y;
    CTrieda* pS = y.Add("S");
    CTrieda* pT = y.Add("T", true);

    CFastObList division2;
    // The list serves as a set of names to search for: T has only its entire-class group and so
    // answers -1, while S finds its own division 2.
    pS->CollectSkupinaOfDelenie(2, division2);
    EXPECT_EQ(pT->FindDelenieBySkupinaNames(division2), -1);
    EXPECT_EQ(pS->FindDelenieBySkupinaNames(division2), 2);

    CFastObList single;
    pS->CollectSkupinaOfDelenie(0, single);
    EXPECT_EQ(pT->AddDelenieCopy(single), -1);  // a single group is no division to copy
    EXPECT_EQ(pT->m_nDeleniaCount, 1);

    const int nGroups = y.rok.m_lstSkupiny.GetCount();
    // The copy takes the target's next free number, so division 2 of S becomes division 1 of T.
    EXPECT_EQ(pT->AddDelenieCopy(division2), 1);
    EXPECT_EQ(pT->m_nDeleniaCount, 2);
    EXPECT_EQ(pT->FindDelenieBySkupinaNames(division2), 1);
    // The copies are new records in the year, not the groups of S shared between the classes.
    EXPECT_EQ(y.rok.m_lstSkupiny.GetCount(), nGroups + 2);
    for (int i = 1; i < 3; ++i) {
        CSkupina* pCopy = Group(*pT, i);
        EXPECT_EQ(pCopy->m_nDelenie, 1);
        EXPECT_EQ(pCopy->m_nIndex, i - 1);
        EXPECT_EQ(pCopy->m_bEntireClass, 0);
        EXPECT_EQ(pCopy->m_pTrieda, pT);
        EXPECT_GT(pCopy->m_nRecordId, 0);
        // The year has taken over the copies, so the class must not count them as its own to
        // delete.
        EXPECT_FALSE(pT->OwnsSkupina(pCopy));
    }
}

// --- import and deletion ---------------------------------------------------------------------------

TEST(TriedaDivisions, ImportDeleniaText) {
    // "|" separates divisions and "," groups; blanks around names are cut and empty names dropped.
    // A division left empty uses up no number, so "x||y," puts y in division 2. A division with
    // the same names as an earlier one is skipped in any order ("a,b|b,a"), but a mere subset
    // ("p,q|p") is kept.
    struct Case {
        const char* text;
        std::vector<std::string> names;  ///< after the entire-class group
        std::vector<int> divisions;
        int count;
    };
    const Case cases[] = {
        {" a , b| c,d |a,b ", {"a", "b", "c", "d"}, {1, 1, 2, 2}, 3},
        {"a,b|b,a", {"a", "b"}, {1, 1}, 2},
        {"x||y,", {"x", "y"}, {1, 2}, 3},
        {"||", {}, {}, 1},
        {"", {}, {}, 1},
        {" , ,z", {"z"}, {1}, 2},
        {"p,q|p", {"p", "q", "p"}, {1, 1, 2}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new year for each case, because the import adds to the divisions the class already
        // has.
        Year y;
        CTrieda* pCls = y.Add("1.A", true);
        pCls->ImportDeleniaText(c.text);
        std::vector<std::string> names = Names(*pCls);
        std::vector<int> divisions = Divisions(*pCls);
        // Drops the entire-class group, which y.Add put first, so that the table lists imported
        // groups alone.
        names.erase(names.begin());
        divisions.erase(divisions.begin());
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(divisions, c.divisions);
        EXPECT_EQ(pCls->m_nDeleniaCount, c.count);
        EXPECT_EQ(y.rok.m_lstSkupiny.GetCount(), 1);  // the importer hands the groups to the year
    }

    // A class that never reaches a year takes its imported groups with it.
    auto pLoose = std::make_unique<CTrieda>();
    // No default groups were made here, so the four imported ones are the whole list.
    pLoose->ImportDeleniaText("a,b|c,d");
    EXPECT_EQ(pLoose->m_lstSkupiny.GetCount(), 4);
    pLoose.reset();
}

TEST(TriedaDivisions, DeleteDelenie) {
    Year y;
    CTrieda* pCls = y.Add("1.A");
    CTrieda* pOther = y.Add("1.B");
    const std::vector<std::string> names = Names(*pCls);
    // Takes out positions 1 and 2, then moves division 2 down to 1, so the remaining numbers have
    // no gap.
    pCls->DeleteDelenie(1);
    EXPECT_EQ(Names(*pCls), (std::vector<std::string>{names[0], names[3], names[4]}));
    EXPECT_EQ(Divisions(*pCls), (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(Indexes(*pCls), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(pCls->m_nDeleniaCount, 2);
    // Two classes of five groups less the two deleted: the groups must leave the year's list as
    // well as the class's.
    EXPECT_EQ(y.rok.m_lstSkupiny.GetCount(), 8);
    EXPECT_EQ(pOther->m_lstSkupiny.GetCount(), 5);

    pCls->DeleteDelenie(5);  // no such division: nothing changes
    pCls->DeleteDelenie(-1);
    EXPECT_EQ(pCls->m_nDeleniaCount, 2);
    EXPECT_EQ(pCls->m_lstSkupiny.GetCount(), 3);

    CTrieda loose;  // groups the class owns are deleted by the class itself
    loose.CreateDefaultSkupina(false);
    loose.DeleteDelenie(2);
    EXPECT_EQ(loose.m_lstSkupiny.GetCount(), 3);
    EXPECT_EQ(loose.m_nDeleniaCount, 2);
}

TEST(TriedaDivisions, RemoveEmptyDelenia) {
    // Used divisions move down in order of their numbers while the list order stays: {0, 2, 2, 5}
    // becomes {0, 1, 1, 2} with count 3, and {2, 0} becomes {1, 0}. With 2000000000, work or
    // memory that grows with the division number rather than the number of groups would show. A
    // class with no groups keeps count 0.
    struct Case {
        std::vector<int> divisions;
        int count;
        std::vector<int> expected;
        int expectedCount;
    };
    const Case cases[] = {
        {{0, 2, 2, 5}, 6, {0, 1, 1, 2}, 3},
        {{0, 1, 1, 2}, 3, {0, 1, 1, 2}, 3},
        {{0}, 4, {0}, 1},
        {{2, 0}, 3, {1, 0}, 2},
        {{0, 2000000000}, 2000000001, {0, 1}, 2},
        {{}, 0, {}, 0},
    };
    for (const Case& c : cases) {
        CTrieda cls;
        // The test owns these groups; the class's list gets plain pointers to them.
        std::vector<std::unique_ptr<CSkupina>> groups;
        for (int d : c.divisions) {
            groups.push_back(std::make_unique<CSkupina>());
            groups.back()->m_nDelenie = d;
            cls.m_lstSkupiny.AddTail(groups.back().get());
        }
        cls.m_nDeleniaCount = c.count;
        cls.RemoveEmptyDelenia();
        EXPECT_EQ(Divisions(cls), c.expected);
        EXPECT_EQ(cls.m_nDeleniaCount, c.expectedCount);
        // The vector is destroyed before the class, so without this the class would be left with
        // pointers to deleted groups.
        cls.m_lstSkupiny.RemoveAll();
    }
}

// --- members ---------------------------------------------------------------------------------------

struct FakeStudent : CRecord {
    std::string name;
    explicit FakeStudent(std::string s) : name(std::move(s)) {}
    // Returns a reference, so the text has to live in the object. The sorted collection below gets
    // its names from here.
    const std::string& GetName() const override { return name; }
};

TEST(TriedaDivisions, CollectEntireZiak) {
    CTrieda cls;
    // Neither a null list nor a class without an entire-class group is an error; the count is just
    // 0.
    EXPECT_EQ(cls.CollectEntireZiak(nullptr, true), 0);
    cls.CreateDefaultSkupina(true);
    FakeStudent zoe("Zoe"), adam("adam"), bob("Bob");
    CSkupina* pEntire = cls.GetEntireSkupina();
    for (FakeStudent* p : {&zoe, &adam, &bob}) pEntire->m_lstZiaci.AddTail(p);

    CFastObList list;
    // Bob is in the list beforehand. The result starts with Zoe and holds him once, so the call
    // replaces the contents instead of appending.
    list.Add(&bob);
    EXPECT_EQ(cls.CollectEntireZiak(&list, false), 3);
    EXPECT_EQ(std::vector<CObject*>(list.begin(), list.end()), (std::vector<CObject*>{&zoe, &adam, &bob}));
    EXPECT_EQ(cls.CollectEntireZiak(&list, true), 3);
    // Sorting ignores case: by plain character codes "adam" would come after "Zoe".
    EXPECT_EQ(std::vector<CObject*>(list.begin(), list.end()), (std::vector<CObject*>{&adam, &bob, &zoe}));
    EXPECT_EQ(cls.GetZiakCount(), 3);
}

// A file's lessons find their place in their groups by a binary search (the lists hold only
// lessons put in order there): the same place as the walk over the list, in every order of
// insertion, with equal teachers decided by the subject, equal lessons after each other, and
// teacher texts that differ only by case, accents or a second teacher.
TEST(Skupina, LessonsInOrderByBinarySearchAsByTheWalk) {
    RecordSchool school;
    // These names differ from the school's Smith and Jones by case or by one accent, the near ties
    // where a search and a walk could disagree.
    CUcitel* pSmith2 = school.AddTeacher("smith", "S2");
    CUcitel* pAccent = school.AddTeacher("Jon\xC3\xA9s", "JE");
    CUcitel* pAdams = school.AddTeacher("Adams", "AD");
    CSkupina* pGroup = Group(*school.a, 0);
    struct SLesson {
        CPredmet* pSubject;
        std::vector<CUcitel*> teachers;
    };
    const std::vector<SLesson> lessons = {
        {school.math, {school.smith}}, {school.physics, {school.smith}}, {school.art, {school.smith}},
        {school.math, {school.smith}}, {school.math, {pSmith2}},          {school.art, {school.jones}},
        {school.math, {pAccent}},      {school.math, {school.jones, pAdams}}, {school.physics, {pAdams}},
        {nullptr, {pAdams}},           {school.art, {}},                  {school.math, {school.jones}},
    };
    std::vector<CHodina*> made;
    for (const SLesson& lesson : lessons) {
        // AddLesson accepts a single teacher, so it gets none and the teachers are appended
        // afterwards, which allows lessons with two teachers or none.
        CHodina* pHodina = school.AddLesson(lesson.pSubject, {pGroup}, nullptr, 1, 1, {});
        for (CUcitel* pTeacher : lesson.teachers) pHodina->m_lstUcitelia.AddTail(pTeacher);
        made.push_back(pHodina);
    }
    // The fixed seed repeats the same shuffles on each run with the same library, so a failing
    // round can be reproduced.
    std::mt19937 rng(5);
    for (int nRound = 0; nRound < 20; ++nRound) {
        std::shuffle(made.begin(), made.end(), rng);
        // The walk, called without keys, is the reference. Equal lessons stay in the order they
        // were inserted, so the right result differs by round and can't be a fixed list.
        CSkupina walked;
        CSkupina searched;
        // One set of keys serves all insertions of the round and starts anew with the next.
        CHodinaOrderKeys keys;
        for (CHodina* pHodina : made) {
            walked.AddHodinaSorted(pHodina);
            searched.AddHodinaSorted(pHodina, &keys);
            searched.AddHodinaSorted(pHodina, &keys);  // listed already: not again
        }
        // Stops the test on a wrong count, such as from a lesson listed twice, before the loop
        // compares place by place.
        ASSERT_EQ(searched.m_lstHodiny.GetCount(), static_cast<int>(made.size()));
        for (int i = 0; i < walked.m_lstHodiny.GetCount(); ++i)
            EXPECT_EQ(searched.m_lstHodiny.GetAt(i), walked.m_lstHodiny.GetAt(i)) << "round " << nRound << ", place " << i;
        // The two groups are locals while the lessons belong to the school, so the lists are
        // emptied before the groups go out of scope.
        walked.m_lstHodiny.RemoveAll();
        searched.m_lstHodiny.RemoveAll();
    }
}

}  // namespace
