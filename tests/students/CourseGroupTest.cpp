// Course groups and their sections: the archive form with every format gate (and the
// repair of the oldest layout), the per-subject seminar groups, lessons and teachers of
// sections, names and list columns, exchange rows, the JSON form, the subjects' deletion
// and a whole year with course groups through the archive and JSON.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "StudentFixture.h"
#include "core/JSONNode.h"
#include "model/DbColumnContext.h"
#include "model/DbFields.h"
#include "platform/CArchive.h"
#include "records/CUcitel.h"
#include "students/CCourseGroup.h"
#include "students/CCourseGroupSection.h"

// The students tests do not link the fixtures library, so the school generator is built in.
#include "fixtures/SchoolGenerator.h"
#include "support/ArchiveTestUtil.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using i32 = std::int32_t;

// Layouts up to 277 refer to a subject by this unique id, later ones by its record id, so math and
// art need known values here.
constexpr std::int64_t kMathChrId = 0x1111222233334444;
constexpr std::int64_t kArtChrId = 0x5555666677778888;

/// Keys are the records' names; lessons are keyed "L<record id>".
struct NameKeys : IDbColumnContext {
    CRok* pRok;
    explicit NameKeys(CRok* p) : pRok(p) {}
    std::string GetObjectKeyText(const CRokObject& r, int) const override { return r.GetName(); }
    bool SetObjectKeyText(CRokObject&, int, const std::string&) override { return false; }
    std::string GetCustomFieldName(int) const override { return {}; }
    // Used for writing keys and for finding records by them, so both directions agree. A null
    // record gives an empty key.
    static std::string Key(const CRokObject* p) {
        if (!p) return {};
        if (DynamicDowncast<CHodina>(p)) return "L" + std::to_string(p->m_nRecordId);
        return p->GetName();
    }
    std::string GetKeyOf(const CRokObject* p, int) const override { return Key(p); }
    std::string GetKeyList(const CFastObList& records, int) const override {
        std::string text;
        for (CObject* p : records) {
            if (!text.empty()) text += ",";
            text += Key(static_cast<CRokObject*>(p));
        }
        return text;
    }
    // Records are added in the order of the keys. A key that matches nothing is skipped without a
    // sign, and as the search does not stop at a match, records sharing a name are all added.
    void ResolveKeyList(const std::string& keys, int nKind, CFastObList& out) const override {
        std::size_t pos = 0;
        // The last key ends at the text's size and moves pos one past it, which ends the loop:
        // "Biology,Math higher" has 19 characters, so pos goes 0, 8, 20. Empty text still makes
        // one pass with an empty key.
        while (pos <= keys.size()) {
            std::size_t end = keys.find(',', pos);
            if (end == std::string::npos) end = keys.size();
            const std::string key = keys.substr(pos, end - pos);
            pos = end + 1;
            // Any kind other than subjects is looked up among the lessons.
            const CFastObList* pList = nKind == DbKeySubject ? static_cast<const CFastObList*>(&pRok->m_lstPredmety)
                                                             : &pRok->m_lstHodiny;
            for (CObject* p : *pList)
                if (Key(static_cast<CRokObject*>(p)) == key) out.Add(p);
        }
    }
};

/// Classes A and B; subjects with seminar lessons: math groups 1, 2 (and a second group-1
/// lesson), art groups 1, 2, bio group 1; an ordinary math lesson without seminar classes.
struct Courses : School {
    // Members are initialized in the order of declaration, so classes and subjects must stay above
    // the lessons that use them.
    CTrieda* A = AddClass("1.A");
    CTrieda* B = AddClass("1.B");
    CPredmet* math = AddSubject("Math higher");
    CPredmet* art = AddSubject("Art");
    CPredmet* bio = AddSubject("Biology");
    CHodina* math1 = AddLesson(math, {A}, 1);
    CHodina* math1b = AddLesson(math, {B}, 1);
    CHodina* math2 = AddLesson(math, {A, B}, 2);
    // It has seminar group 1 like math1, but no seminar classes, so it shows that the group number
    // alone does not make a lesson match.
    CHodina* plain = AddLesson(math, {}, 1);
    CHodina* art1 = AddLesson(art, {A}, 1);
    CHodina* art2 = AddLesson(art, {A}, 2);
    CHodina* bio1 = AddLesson(bio, {B}, 1);
    CUcitel* t1 = AddTeacher("Kovac");
    CUcitel* t2 = AddTeacher("Mala");

    // Runs after all the records above exist. Both teachers end up on more than one lesson, which
    // gives the collecting of teachers duplicates to remove.
    Courses() {
        math->m_nChrId = kMathChrId;
        art->m_nChrId = kArtChrId;
        math1->m_lstUcitelia.AddTail(t1);
        art2->m_lstUcitelia.AddTail(t2);
        art2->m_lstUcitelia.AddTail(t1);
        math2->m_lstUcitelia.AddTail(t2);
    }

    CUcitel* AddTeacher(const std::string& name) {
        auto* p = new CUcitel;
        p->m_strName = name;
        p->m_strShortName = name.substr(0, 2);
        rok.AddUcitel(p);
        return p;
    }

    /// A group of the year with the subjects.
    CCourseGroup* AddGroup(std::initializer_list<CPredmet*> subjects) {
        auto* g = new CCourseGroup;
        g->AttachOwner(&rok);
        // The id is taken before the group joins the list, so the group itself does not count
        // among the ids in use.
        g->m_nRecordId = rok.m_lstCourseGroups.GetNextFreeId();
        // Repeated subjects are kept: {math, art, math} makes three entries, and math then has the
        // occurrences 0 and 1.
        for (CPredmet* p : subjects) g->m_lstPredmet.AddTail(p);
        rok.m_lstCourseGroups.Add(g);
        return g;
    }

    /// A group of this year read from the bytes at the document's version.
    std::unique_ptr<CCourseGroup> Load(const Bytes& bytes, std::size_t* pRemaining = nullptr) {
        auto g = std::make_unique<CCourseGroup>();
        // The owner has to be attached before reading, as the subjects are looked up in its year
        // and the version comes from its document.
        g->AttachOwner(&rok);
        CArchive in(bytes);
        // When damaged bytes make this throw, the unique_ptr frees the partly read group.
        g->Serialize(in);
        if (pRemaining) *pRemaining = in.GetRemaining();
        return g;
    }
};

// The common part is written by CRokObject itself, so the layouts built by hand start at the
// derived record's own fields.
void WriteCommon(CArchive& ar, int nId, const std::string& name) {
    CRokObject base;
    base.m_nRecordId = nId;
    base.m_strName = name;
    base.Serialize(ar);
}

/// A subject as a version-277 document stores it whole (only the unique id matters here).
void WriteSubject277(CArchive& ar, std::int64_t nChrId) {
    CRokObject base;
    base.m_nRecordId = 90;
    base.m_nChrId = nChrId;
    base.Serialize(ar);
    ar << std::string("Copy") << std::string("Co") << std::string("");  // names, second name
    // The explicit types fix the width of each stored value. A plain literal of another type would
    // shift everything read after it.
    ar << i32{-1};                                                      // subject type
    ar << i32{0} << i32{-1} << i32{0};                                  // limits, empty room list
    ar << i32{0} << i32{0} << std::string("");                         // reserved, span, picture
    ar << i32{1} << std::uint8_t{1};                                     // time-off grid
    // The grid holds 10 * 32 = 320 ints, and all must be present for the next subject to start at
    // the right place.
    for (int i = 0; i < 10 * 32; ++i) ar << i32{4};
    ar << i32{-1} << i32{100} << i32{0} << i32{3};  // max students, weight, lunch, distribution
}

/// A group as a document of version v stores it: every flag set, capacity 25, short name
/// "SN". From 277 on the subjects are math and art (at 277 as whole subjects, with one the
/// year does not know between them) and nSections sections (number 3, capacity 15, groups
/// 4 and 5); up to 276 two sections of the oldest layout (math number 2, none number 7).
Bytes WriteGroup(int v, i32 nMathId = 0, i32 nArtId = 0, i32 nSections = 1) {
    // The conditions follow the order of the stored fields, not the order of the versions. A gate
    // such as v > 300 means that the field first appears at version 301.
    CArchive ar;
    WriteCommon(ar, 5, "Block");
    // The oldest layout puts its sections before the name. Each is the unique id of one subject
    // and a number; the id -1 stands for no subject.
    if (v <= 276) {
        ar << i32{2};
        ar << kMathChrId << i32{2};
        ar << std::int64_t{-1} << i32{7};
    }
    // The name is stored a second time, after the one in the common part.
    ar << std::string("Block");
    ar << std::uint8_t{1} << std::uint8_t{1};
    if (v > 300) ar << std::uint8_t{1} << std::uint8_t{1} << std::uint8_t{1};
    if (v > 304) ar << std::uint8_t{1};
    if (v > 276) ar << i32{25};
    if (v == 277) {
        ar << i32{3};
        WriteSubject277(ar, kMathChrId);
        WriteSubject277(ar, 0x0badbadbadbadbad);
        WriteSubject277(ar, kArtChrId);
    }
    // From 278 on the subjects are a count followed by record ids.
    if (v > 277) ar << i32{2} << nMathId << nArtId;
    if (v > 276) {
        ar << nSections;
        // A section stores no count of its own for the seminar groups: there is one int for each
        // subject entry of the group, here 4 for math and 5 for art.
        for (i32 i = 0; i < nSections; ++i) ar << i32{3} << i32{15} << i32{4} << i32{5};
    }
    if (v > 279) ar << std::string("SN");
    // This flag was not put next to the others but at the very end, behind the short name.
    if (v > 313) ar << std::uint8_t{1};
    return ar.GetBuffer();
}

// Takes the record ids from the fixture, so the subjects can be found again in the same year. At
// 277 and below these ids are not written.
Bytes WriteGroup(int v, const Courses& s, i32 nSections = 1) {
    return WriteGroup(v, s.math->m_nRecordId, s.art->m_nRecordId, nSections);
}

CCourseGroupSection* Section(const CCourseGroup& g, int i) { return g.GetSection(i); }

}  // namespace

// --- archive ---------------------------------------------------------------------------------------

TEST(CourseGroupArchive, WritesTheCurrentLayoutInOrder) {
    Courses s;
    // Math is entered twice to show that the repeated entry is stored as well and gets its own
    // seminar group.
    CCourseGroup* g = s.AddGroup({s.math, s.art, s.math});
    g->m_strName = "Block A";
    g->m_strShortName = "BA";
    g->m_bSamePeriod = true;
    g->m_bConsecutivePeriods = true;
    g->m_bDifferentTerms = true;
    g->m_bSamePositions = true;
    g->m_nMaxStudents = 25;
    // Constructing a section with a group also puts it into that group; no separate call adds it.
    auto* sec = new CCourseGroupSection(g, 2, &s.rok);
    sec->m_nMaxStudents = 20;
    // The second argument counts the occurrences of this subject, not the positions in the list:
    // math 0 is the first entry of the group, and math 1 is the third.
    sec->SetSeminarGroupText(s.math, 0, "1");
    sec->SetSeminarGroupText(s.art, 0, "2");
    sec->SetSeminarGroupText(s.math, 1, "3");

    CArchive in(StoreToBytes(*g));
    CRokObject common;
    // Reading the common part first leaves the archive at the group's own fields.
    common.Serialize(in);
    EXPECT_EQ(common.m_strName, "Block A");
    std::string name;
    in >> name;
    EXPECT_EQ(name, "Block A");
    // same period, same students, consecutive, same day, then different terms before same term
    std::vector<int> flags;
    // The flags set and unset above alternate in the stored order, so two neighbours written in
    // the wrong order would show.
    for (int i = 0; i < 6; ++i) {
        std::uint8_t b = 0;
        in >> b;
        flags.push_back(b);
    }
    EXPECT_EQ(flags, (std::vector<int>{1, 0, 1, 0, 1, 0}));
    // Eleven ints: the capacity, the subject count with three ids, the section count, the
    // section's number and capacity, and three seminar groups.
    std::vector<i32> ints(1 + 4 + 1 + 2 + 3);
    for (i32& n : ints) in >> n;
    EXPECT_EQ(ints, (std::vector<i32>{25, 3, s.math->m_nRecordId, s.art->m_nRecordId, s.math->m_nRecordId, 1, 2, 20,
                                      1, 2, 3}));
    std::string shortName;
    in >> shortName;
    EXPECT_EQ(shortName, "BA");
    std::uint8_t samePositions = 0;
    in >> samePositions;
    EXPECT_EQ(samePositions, 1);
    EXPECT_EQ(in.GetRemaining(), 0u);
}

// Loads a group written by hand at versions on both sides of the gates and expects absent fields
// to keep their defaults. The pairs are 276/277, 279/280, 300/301, 304/305 and 313/314; the
// current version is read too.
TEST(CourseGroupArchive, ReadsEveryVersionGate) {
    struct Case {
        int v;
        bool bThree;     // consecutive periods, same day, different terms
        bool bSameTerm;
        int nMax;
        const char* pszShort;
        bool bSamePositions;
    };
    const Case cases[] = {
        {276, false, false, 0, "", false},  {277, false, false, 25, "", false}, {279, false, false, 25, "", false},
        {280, false, false, 25, "SN", false}, {300, false, false, 25, "SN", false}, {301, true, false, 25, "SN", false},
        {304, true, false, 25, "SN", false}, {305, true, true, 25, "SN", false},  {313, true, true, 25, "SN", false},
        {314, true, true, 25, "SN", true},   {kCurrentFileVersion, true, true, 25, "SN", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        Courses s;
        // The bytes carry no version of their own here. Load reads by the document's version, so
        // it must equal the one given to WriteGroup.
        s.doc.m_nVersion = c.v;
        // Starts at a value other than 0, so the check below cannot pass unless Load has set it.
        std::size_t nRemaining = 99;
        auto g = s.Load(WriteGroup(c.v, s), &nRemaining);
        EXPECT_EQ(nRemaining, 0u);
        EXPECT_EQ(g->m_strName, "Block");
        EXPECT_TRUE(g->m_bSamePeriod);
        EXPECT_TRUE(g->m_bSameStudents);
        EXPECT_EQ(g->m_bConsecutivePeriods, c.bThree);
        EXPECT_EQ(g->m_bSameDay, c.bThree);
        EXPECT_EQ(g->m_bDifferentTerms, c.bThree);
        EXPECT_EQ(g->m_bSameTerm, c.bSameTerm);
        // At 276 no capacity is stored and the group has 0, whereas the sections of that layout
        // get -1.
        EXPECT_EQ(g->m_nMaxStudents, c.nMax);
        EXPECT_EQ(g->m_strShortName, c.pszShort);
        EXPECT_EQ(g->m_bSamePositions, c.bSamePositions);
        if (c.v <= 276) {
            // The oldest layout: sections of one subject each (the one without a subject
            // stays without); the subject joins the group.
            EXPECT_EQ(ListItems(g->m_lstPredmet), (std::vector<CObject*>{s.math}));
            ASSERT_EQ(g->GetSectionCount(), 2);
            EXPECT_EQ(Section(*g, 0)->m_pOldPredmet, s.math);
            EXPECT_EQ(Section(*g, 0)->m_nNumber, 2);
            EXPECT_EQ(Section(*g, 0)->m_nMaxStudents, -1);
            EXPECT_EQ(Section(*g, 0)->m_pGroup, g.get());
            EXPECT_EQ(Section(*g, 1)->m_pOldPredmet, nullptr);
            EXPECT_EQ(Section(*g, 1)->m_nNumber, 7);
        } else {
            // At 277 the unknown whole subject is dropped.
            EXPECT_EQ(ListItems(g->m_lstPredmet), (std::vector<CObject*>{s.math, s.art}));
            // The three subjects stored at 277 are followed by only two seminar groups per
            // section. The dropped subject takes no int, otherwise the 5 would not reach art and
            // the data would run short.
            ASSERT_EQ(g->GetSectionCount(), 1);
            const CCourseGroupSection* sec = Section(*g, 0);
            EXPECT_EQ(sec->m_pGroup, g.get());
            EXPECT_EQ(sec->m_nNumber, 3);
            EXPECT_EQ(sec->m_nMaxStudents, 15);
            EXPECT_EQ(sec->GetSeminarGroup(s.math, 0), 4);
            EXPECT_EQ(sec->GetSeminarGroup(s.art, 0), 5);
        }
    }
}

// A group of the oldest layout is loaded, saved in the current layout and loaded again. The old
// section number 2 then also serves as the seminar group of math.
TEST(CourseGroupArchive, OldSectionsKeepTheirSubjectWhenSavedAgain) {
    Courses s;
    s.doc.m_nVersion = 276;
    auto old = s.Load(WriteGroup(276));
    // Raised before the new bytes are read, because Load goes by the document's version.
    s.doc.m_nVersion = kCurrentFileVersion;
    auto again = s.Load(StoreToBytes(*old));
    ASSERT_EQ(again->GetSectionCount(), 2);
    EXPECT_EQ(ListItems(again->m_lstPredmet), (std::vector<CObject*>{s.math}));
    // The section of math keeps math as its subject; the other has no seminar group of it.
    EXPECT_EQ(Section(*again, 0)->GetSeminarGroup(s.math, 0), 2);
    EXPECT_EQ(Section(*again, 1)->GetSeminarGroup(s.math, 0), -1);
    // Saving the converted group once more gives the same bytes, so nothing changes further after
    // the first conversion.
    EXPECT_EQ(StoreToBytes(*again), StoreToBytes(*old));
}

// The occurrences decide where a seminar group belongs. Two entries of math must come back as 1
// and 2 and not be merged, and a group without entries has no place for any.
TEST(CourseGroupArchive, RepeatedSubjectAndSubjectlessGroupRoundTrip) {
    Courses s;
    CCourseGroup* g = s.AddGroup({s.math, s.math});
    auto* sec = new CCourseGroupSection(g, 0, &s.rok);
    sec->SetSeminarGroupText(s.math, 0, "1");
    sec->SetSeminarGroupText(s.math, 1, "2");
    auto copy = s.Load(StoreToBytes(*g));
    EXPECT_EQ(Section(*copy, 0)->GetSeminarGroup(s.math, 0), 1);
    EXPECT_EQ(Section(*copy, 0)->GetSeminarGroup(s.math, 1), 2);

    // Without subjects a section carries no per-subject ints and reads back without entries.
    CCourseGroup* empty = s.AddGroup({});
    auto* bare = new CCourseGroupSection(empty, 0, &s.rok);
    bare->SetSeminarGroupText(s.art, 0, "4");  // an entry of no subject entry: not stored
    auto back = s.Load(StoreToBytes(*empty));
    ASSERT_EQ(back->GetSectionCount(), 1);
    EXPECT_TRUE(Section(*back, 0)->m_lstSectionPredmet.IsEmpty());
}

TEST(CourseGroupArchive, DamagedDataRaisesAnArchiveError) {
    Courses s;
    CCourseGroup* g = s.AddGroup({s.math, s.art});
    auto* sec = new CCourseGroupSection(g, 0, &s.rok);
    sec->SetSeminarGroupText(s.art, 0, "1");
    const Bytes good = StoreToBytes(*g);
    // Cuts the data at every third length, beginning with no bytes at all. Each cut must throw and
    // not return a group that is only partly read.
    for (std::size_t n = 0; n < good.size(); n += 3) {
        const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(s.Load(cut), CArchiveException) << n;
    }
    // A negative section count, and one the data cannot hold.
    EXPECT_THROW(s.Load(WriteGroup(kCurrentFileVersion, s, -1)), CArchiveException);
    // With no sections the count is directly followed by the short name and the last flag, so the
    // count can be replaced by cutting a tail of known size.
    const Bytes bad = WriteGroup(kCurrentFileVersion, s, 0);
    Bytes huge = bad;
    huge.resize(huge.size() - 4 - 3 - 1);  // the count, the short name "SN" and the flag
    // The bytes are in little-endian order and make 0x40000000, more than a billion sections with
    // no data behind them.
    for (int b : {0x00, 0x00, 0x00, 0x40}) huge.push_back(static_cast<std::uint8_t>(b));
    EXPECT_THROW(s.Load(huge), CArchiveException);
}

// --- sections and their seminar groups ---------------------------------------------------------------

TEST(CourseGroupSection, SeminarGroupTextReadsTheLeadingNumber) {
    // Digits are read from the first character up to the first other one, so "12 3x T" gives 12
    // and " 5" gives nothing. Values from 1 to 10000 are accepted and everything else becomes -1,
    // including a number too large for an int.
    const std::pair<const char*, int> cases[] = {
        {"12 3x T", 12}, {"7", 7}, {"1", 1}, {"10000", 10000}, {"10001", -1}, {"0", -1},
        {"-3", -1},      {"abc", -1}, {"", -1}, {" 5", -1},     {"8abc", 8}, {"99999999999", -1},
    };
    Courses s;
    CCourseGroup* g = s.AddGroup({s.math});
    auto* sec = new CCourseGroupSection(g, 0, &s.rok);
    // All cases write to the same occurrence, so this also checks that an invalid text replaces an
    // earlier valid number by -1.
    for (const auto& [text, nExpected] : cases) {
        sec->SetSeminarGroupText(s.math, 0, text);
        EXPECT_EQ(sec->GetSeminarGroup(s.math, 0), nExpected) << '"' << text << '"';
    }
    // Still one entry; a further occurrence appends a second.
    EXPECT_EQ(sec->m_lstSectionPredmet.GetCount(), 1);
    sec->SetSeminarGroupText(s.math, 1, "6");
    EXPECT_EQ(sec->m_lstSectionPredmet.GetCount(), 2);
    EXPECT_EQ(sec->GetSeminarGroup(s.math, 1), 6);
    // Asking for an occurrence that has no entry answers -1, the same as an entry without a
    // seminar group.
    EXPECT_EQ(sec->GetSeminarGroup(s.math, 2), -1);
    EXPECT_EQ(sec->GetSeminarGroup(s.art, 0), -1);
    // A later occurrence of a subject without entries: the earlier ones get entries without
    // a seminar group, so the value stays with its occurrence.
    sec->SetSeminarGroupText(s.art, 2, "9");
    // Two entries of math and three of art, where the occurrences 0 and 1 were added only to hold
    // the place.
    EXPECT_EQ(sec->m_lstSectionPredmet.GetCount(), 5);
    EXPECT_EQ(sec->GetSeminarGroup(s.art, 0), -1);
    EXPECT_EQ(sec->GetSeminarGroup(s.art, 1), -1);
    EXPECT_EQ(sec->GetSeminarGroup(s.art, 2), 9);
}

// A number above zero is kept as given. Zero or less asks for the next one, which is the highest
// number in the group plus one and not the count of sections: after 1 and 5 comes 6.
TEST(CourseGroupSection, NumbersFollowTheHighestSection) {
    Courses s;
    CCourseGroup* g = s.AddGroup({});
    EXPECT_EQ(g->AddSection()->m_nNumber, 1);
    auto* five = new CCourseGroupSection(g, 5, &s.rok);
    EXPECT_EQ(five->m_nNumber, 5);
    EXPECT_EQ(five->m_nMaxStudents, -1);
    EXPECT_EQ(five->m_pRok, &s.rok);
    EXPECT_EQ((new CCourseGroupSection(g, 0, &s.rok))->m_nNumber, 6);
    EXPECT_EQ(g->AddSection()->m_nNumber, 7);
    EXPECT_EQ(g->GetSectionCount(), 4);
    EXPECT_EQ(g->FindSection(5), five);
    // Without a group there is no highest number to follow, so the numbering starts at 1.
    CCourseGroupSection loose(nullptr, -2, nullptr);
    EXPECT_EQ(loose.m_nNumber, 1);
}

// A lesson belongs to a section when its subject and seminar group match an entry and it has
// seminar classes. Lists over the whole group hold each lesson and teacher once, although the
// third section repeats lessons of the first.
TEST(CourseGroupSection, LessonsAndTeachersOfTheSections) {
    Courses s;
    CCourseGroup* g = s.AddGroup({s.math, s.art});
    auto* first = g->AddSection();
    first->SetSeminarGroupText(s.math, 0, "1");  // math1, math1b (not the plain lesson)
    first->SetSeminarGroupText(s.art, 0, "2");   // art2
    auto* second = g->AddSection();
    second->SetSeminarGroupText(s.math, 0, "2");  // math2
    second->SetSeminarGroupText(s.art, 0, "x");   // none
    auto* third = g->AddSection();
    third->SetSeminarGroupText(s.math, 0, "1");  // the same lessons again

    CFastObList lessons;
    first->GetLessons(lessons, 0);
    // The lessons follow the order in which the section's seminar groups were set: math before
    // art.
    EXPECT_EQ(ListItems(lessons), (std::vector<CObject*>{s.math1, s.math1b, s.art2}));

    CFastObList all;
    g->CollectSectionLessons(all);
    EXPECT_EQ(ListItems(all), (std::vector<CObject*>{s.math1, s.math1b, s.art2, s.math2}));

    CFastObList teachers;
    g->CollectUcitel(teachers);
    // The lessons give Kovac, then Mala and Kovac, then Mala again; each teacher stays at the
    // place where he was first met.
    EXPECT_EQ(ListItems(teachers), (std::vector<CObject*>{s.t1, s.t2}));
    EXPECT_EQ(g->GetColumnText(29604), "Kovac, Mala");
}

// --- names, columns, filling from subjects -----------------------------------------------------------

TEST(CourseGroup, NameAndListColumns) {
    Courses s;
    CCourseGroup* g = s.AddGroup({s.math, s.art});
    s.math->m_strShortName = "Ma";
    s.art->m_strShortName = "Ar";
    // A group without a name of its own is shown by the short names of its subjects. Once
    // m_strName is set, it takes precedence.
    EXPECT_EQ(g->GetName(), "Ma + Ar");
    EXPECT_EQ(g->GetColumnText(29600), "Ma + Ar");
    g->m_strName = "Electives";
    EXPECT_EQ(g->GetName(), "Electives");

    g->AddSection();
    g->AddSection();
    EXPECT_EQ(g->GetColumnText(29601), "2");
    EXPECT_EQ(g->GetColumnText(29602), "");
    g->m_bSameStudents = true;
    g->m_bSameDay = true;
    g->m_bSamePositions = true;
    EXPECT_EQ(g->GetColumnText(29602), "Same students, Same day, Same positions");
    EXPECT_EQ(g->GetColumnText(29603), "Ma,Ar");
    // The two sections have no seminar groups yet, so there are no lessons to take teachers from.
    EXPECT_EQ(g->GetColumnText(29604), "");
    // A column id that the group does not know gives empty text.
    EXPECT_EQ(g->GetColumnText(1), "");
}

// The name is the common beginning of the subjects' names, and the subject with the fewest seminar
// groups limits the sections: math has two and mathBasic three, so two are made.
TEST(CourseGroup, FillFromSubjectsNamesAndAddsSections) {
    Courses s;
    CPredmet* mathBasic = s.AddSubject("Math basic");
    s.AddLesson(mathBasic, {s.A}, 1);
    s.AddLesson(mathBasic, {s.A}, 2);
    s.AddLesson(mathBasic, {s.A}, 3);  // math has no group 3: two sections
    CCourseGroup* g = s.AddGroup({s.math, mathBasic});
    g->FillFromSubjects();
    // "Math higher" and "Math basic" share "Math " with a space at the end, which is dropped.
    EXPECT_EQ(g->m_strName, "Math");
    ASSERT_EQ(g->GetSectionCount(), 2);
    EXPECT_EQ(Section(*g, 1)->m_nNumber, 2);
    // The new sections are only numbered; choosing the seminar groups is left to the caller.
    EXPECT_TRUE(Section(*g, 0)->m_lstSectionPredmet.IsEmpty());

    // No common beginning gives an empty name; two or more sections stop everything.
    CCourseGroup* other = s.AddGroup({s.art, s.bio});
    other->m_strName = "old";
    other->FillFromSubjects();
    EXPECT_EQ(other->m_strName, "");
    EXPECT_EQ(other->GetSectionCount(), 1);  // bio has only group 1
    // The group has two sections by now, so the second call must leave without touching even the
    // name.
    g->m_strName = "kept";
    g->FillFromSubjects();
    EXPECT_EQ(g->m_strName, "kept");
    CCourseGroup* none = s.AddGroup({});
    none->FillFromSubjects();
    EXPECT_EQ(none->GetSectionCount(), 0);
}

// --- exchange rows ---------------------------------------------------------------------------------

TEST(CourseGroupExchange, GroupColumns) {
    Courses s;
    NameKeys keys(&s.rok);
    CCourseGroup* g = s.AddGroup({s.math, s.art});
    EXPECT_EQ(g->GetDbColumnValue(DbFieldSubjectIds, &keys), "Math higher,Art");
    EXPECT_TRUE(g->SetDbColumnValue(DbFieldSubjectIds, "Biology,Math higher", &keys));
    // Setting the column replaces the old list, in the order of the keys; art is gone.
    EXPECT_EQ(ListItems(g->m_lstPredmet), (std::vector<CObject*>{s.bio, s.math}));

    g->m_nMaxStudents = -1;
    // In exchange rows "*" stands for -1, no limit.
    EXPECT_EQ(g->GetDbColumnValue(DbFieldCapacity, &keys), "*");
    EXPECT_TRUE(g->SetDbColumnValue(DbFieldCapacity, "12", &keys));
    EXPECT_EQ(g->m_nMaxStudents, 12);
    // An empty cell counts as success and leaves the capacity as it was.
    EXPECT_TRUE(g->SetDbColumnValue(DbFieldCapacity, "", &keys));
    EXPECT_EQ(g->m_nMaxStudents, 12);
    EXPECT_TRUE(g->SetDbColumnValue(DbFieldCapacity, "*", &keys));
    EXPECT_EQ(g->m_nMaxStudents, -1);

    g->m_bSameStudents = true;
    g->m_bSameTerm = true;
    g->m_bSamePositions = true;
    // Column 65 has no entry for m_bSamePositions, although it is set above.
    EXPECT_EQ(g->GetDbColumnValue(65, &keys),
              "samestudents:1,sameperiod:0,consecutiveperiods:0,sameday:0,sameterm:1,differentterms:0");

    CCourseGroup* h = s.AddGroup({});
    // The call answers false because of the names it does not know, yet the known ones around them
    // are applied. "samewdp" is a key of the JSON form only, so m_bSamePositions stays unset.
    EXPECT_FALSE(h->SetDbColumnValue(65, "sameday:1,,bogus:1,samewdp:1,differentterms:1", &keys));
    EXPECT_TRUE(h->m_bSameDay);
    EXPECT_TRUE(h->m_bDifferentTerms);
    EXPECT_FALSE(h->m_bSamePositions);
    // Names in the text change their flags in both directions, so 0 clears a flag set earlier.
    EXPECT_TRUE(h->SetDbColumnValue(65, "sameterm:1,sameday:0", &keys));
    EXPECT_TRUE(h->m_bSameTerm);
    EXPECT_FALSE(h->m_bSameDay);

    EXPECT_EQ(g->GetDbColumnValue(DbFieldName, &keys), "");  // the base answers the rest
}

TEST(CourseGroupExchange, SectionColumns) {
    Courses s;
    NameKeys keys(&s.rok);
    CCourseGroup* g = s.AddGroup({s.math, s.art, s.math});
    g->m_strName = "Block";
    auto* sec = new CCourseGroupSection(g, 4, &s.rok);
    sec->SetSeminarGroupText(s.math, 0, "1");
    sec->SetSeminarGroupText(s.art, 0, "2");
    sec->SetSeminarGroupText(s.math, 1, "1");  // a lesson matching twice is listed twice
    const std::string m1 = "L" + std::to_string(s.math1->m_nRecordId);
    const std::string m1b = "L" + std::to_string(s.math1b->m_nRecordId);
    const std::string a2 = "L" + std::to_string(s.art2->m_nRecordId);
    // Each lesson is compared with every entry in turn. Both entries of math have group 1, so m1
    // and m1b come twice in a row; unlike in GetLessons, repeats are kept.
    EXPECT_EQ(sec->GetDbColumnValue(21, &keys), m1 + "," + m1 + "," + m1b + "," + m1b + "," + a2);
    EXPECT_EQ(sec->GetDbColumnValue(84, &keys), "Block");
    EXPECT_EQ(sec->GetDbColumnValue(86, &keys), "4");
    EXPECT_EQ(sec->GetDbColumnValue(DbFieldCapacity, &keys), "*");
    EXPECT_TRUE(sec->SetDbColumnValue(DbFieldCapacity, "30", &keys));
    EXPECT_EQ(sec->m_nMaxStudents, 30);
    // The section number can be read as a column but not set through it.
    EXPECT_FALSE(sec->SetDbColumnValue(86, "9", &keys));

    // Reading lessons: new (subject, group) pairs are appended; a lesson of another subject
    // or without seminar classes fails but the rest is applied; nothing is removed.
    auto* fresh = new CCourseGroupSection(g, 0, &s.rok);
    fresh->SetSeminarGroupText(s.math, 0, "2");
    const std::string m2 = "L" + std::to_string(s.math2->m_nRecordId);
    const std::string b1 = "L" + std::to_string(s.bio1->m_nRecordId);
    const std::string pl = "L" + std::to_string(s.plain->m_nRecordId);
    // Traced by lesson: m2 is the pair (math, 2) already present, b1 fails because Biology is not
    // a subject of the group, a2 appends (art, 2), pl fails for want of seminar classes, and the
    // second a2 adds nothing.
    EXPECT_FALSE(fresh->SetDbColumnValue(21, m2 + "," + b1 + "," + a2 + "," + pl + "," + a2, &keys));
    ASSERT_EQ(fresh->m_lstSectionPredmet.GetCount(), 2);
    EXPECT_EQ(fresh->GetSeminarGroup(s.math, 0), 2);
    EXPECT_EQ(fresh->GetSeminarGroup(s.art, 0), 2);
    // The pair (math, 1) is new although math has an entry, so it becomes the second occurrence of
    // math.
    EXPECT_TRUE(fresh->SetDbColumnValue(21, m1, &keys));
    EXPECT_EQ(fresh->GetSeminarGroup(s.math, 1), 1);
}

// --- JSON ------------------------------------------------------------------------------------------

TEST(CourseGroupJson, RoundTripAndLabels) {
    Courses s;
    CCourseGroup* g = s.AddGroup({s.math, s.art});
    EXPECT_STREQ(g->GetJsonTableName(), "coursegroups");
    g->m_strName = "Block";
    g->m_bSameTerm = true;
    g->m_bSamePositions = true;
    g->m_nMaxStudents = -1;
    auto* sec = new CCourseGroupSection(g, 3, &s.rok);
    sec->m_nMaxStudents = 12;
    sec->SetSeminarGroupText(s.math, 0, "2");
    sec->SetSeminarGroupText(s.art, 0, "none");  // -1

    JSONNode node;
    // The second argument gives the direction: true writes the record to the node, false reads it
    // from there.
    g->ExchangeJson(node, true);
    const JSONNode* c = node.FindChild("constraints");
    ASSERT_TRUE(c);
    std::vector<std::string> keys;
    for (int i = 0; i < c->GetMemberCount(); ++i) keys.push_back(c->GetMemberKey(i));
    // The order of the members is part of the check, not only their presence.
    EXPECT_EQ(keys, (std::vector<std::string>{"sameperiod", "consecutiveperiods", "sameday", "sameterm",
                                              "samestudents", "differentterms", "samewdp", "maxstudents"}));
    EXPECT_EQ(c->FindChild("samewdp")->GetInt(), 1);
    // No limit is written as a string, while a real capacity such as the section's 12 comes back
    // as a number.
    EXPECT_EQ(c->FindChild("maxstudents")->GetKind(), JSONNode::String);
    const JSONNode* entry = node.FindChild("sections")->GetItem(0)->FindChild("subjects")->GetItem(1);
    EXPECT_EQ(entry->FindChild("seminargroup")->GetKind(), JSONNode::String);
    EXPECT_EQ(entry->FindChild("seminargroup")->GetValueText(), "");

    // Going through text puts the writer and the parser of JSON under test as well.
    auto parsed = JSONNode::Parse(node.ToText());
    ASSERT_TRUE(parsed);
    CCourseGroup back;
    // The new record is not in the year's list of groups, but it needs the year to find the
    // subjects again.
    back.AttachOwner(&s.rok);
    back.ExchangeJson(*parsed, false);
    EXPECT_EQ(back.m_strName, "Block");
    EXPECT_EQ(ListItems(back.m_lstPredmet), (std::vector<CObject*>{s.math, s.art}));
    EXPECT_TRUE(back.m_bSameTerm);
    EXPECT_TRUE(back.m_bSamePositions);
    EXPECT_FALSE(back.m_bSameDay);
    EXPECT_EQ(back.m_nMaxStudents, -1);
    ASSERT_EQ(back.GetSectionCount(), 1);
    const CCourseGroupSection* bs = back.GetSection(0);
    EXPECT_EQ(bs->m_pGroup, &back);
    EXPECT_EQ(bs->m_nNumber, 3);
    EXPECT_EQ(bs->m_nMaxStudents, 12);
    EXPECT_EQ(bs->GetSeminarGroup(s.math, 0), 2);
    EXPECT_EQ(bs->GetSeminarGroup(s.art, 0), 0);  // "" reads back as 0

    // Without "constraints" the flags stay; the sections read are appended to those present.
    parsed->RemoveMember("constraints");
    back.m_bSameDay = true;
    back.ExchangeJson(*parsed, false);
    EXPECT_TRUE(back.m_bSameDay);
    EXPECT_EQ(back.GetSectionCount(), 2);
    // Unlike the sections, the subjects are replaced on reading, so the second pass does not
    // double them.
    EXPECT_EQ(ListItems(back.m_lstPredmet), (std::vector<CObject*>{s.math, s.art}));
}

// --- the year ------------------------------------------------------------------------------------------

TEST(CourseGroupYear, DeletingASubjectLeavesTheGroupsAndSections) {
    Courses s;
    CCourseGroup* g = s.AddGroup({s.math, s.art, s.math});
    auto* sec = g->AddSection();
    sec->SetSeminarGroupText(s.math, 0, "1");
    sec->SetSeminarGroupText(s.art, 0, "2");
    sec->SetSeminarGroupText(s.math, 1, "2");
    s.rok.DeletePredmet(s.math);
    // Both occurrences of math have left the group.
    EXPECT_EQ(ListItems(g->m_lstPredmet), (std::vector<CObject*>{s.art}));
    // The section loses its two math entries too. Had they stayed, its entries would no longer
    // correspond to the group's subjects.
    ASSERT_EQ(sec->m_lstSectionPredmet.GetCount(), 1);
    EXPECT_EQ(sec->GetSeminarGroup(s.art, 0), 2);
}

// Seminar lessons and two course groups are added to a generated school, which is then copied
// through the archive and compared byte by byte. After that each group goes through JSON into a
// record attached to the copy.
TEST(CourseGroupYear, GeneratedYearWithCourseGroupsRoundTrips) {
    CTestDocument doc;
    auto rok = GenerateSchool(SSchoolSize{6, 10, 8, 60, 60, 3, 80}, &doc);
    // Seminar lessons for the first three subjects, groups 1 and 2, and a course group of them.
    std::vector<CPredmet*> subjects;
    for (int i = 0; i < 3; ++i) subjects.push_back(rok->m_lstPredmety.GetAt(i));
    for (CPredmet* p : subjects)
        for (int nGroup = 1; nGroup <= 2; ++nGroup) {
            auto* h = new CHodina;
            h->m_pPredmet = p;
            // The seminar class is what makes this a seminar lesson; without one the sections
            // would not find it.
            h->m_lstSeminarTriedy.AddTail(rok->m_lstTriedy.GetAt(nGroup));
            h->m_nSeminarGroup = nGroup;
            h->m_nSeminar = 1;
            h->m_lstUcitelia.AddTail(rok->m_lstUcitelia.GetAt(nGroup));
            rok->AddHodina(h);
            rok->CreateMissingKarta(h);
        }
    for (int k = 0; k < 2; ++k) {
        auto* g = new CCourseGroup;
        g->AttachOwner(rok.get());
        g->m_nRecordId = k + 1;
        for (CPredmet* p : subjects) g->m_lstPredmet.AddTail(p);
        // The first subject is entered again at the end, so the archive has to carry a repeated
        // subject within a whole year too.
        g->m_lstPredmet.AddTail(subjects[0]);
        g->FillFromSubjects();
        // Set after FillFromSubjects, which writes the name itself and would overwrite this one.
        g->m_strName = "Electives " + std::to_string(k + 1);
        // The two groups differ in flags, capacity and name, so mixing them up on reading would
        // show.
        g->m_bSamePeriod = k == 0;
        g->m_bSameTerm = k == 1;
        g->m_nMaxStudents = 30 + k;
        g->GetSection(0)->SetSeminarGroupText(subjects[1], 0, "1");
        // This sets the second occurrence of the first subject; the first occurrence gets an entry
        // without a seminar group.
        g->GetSection(1)->SetSeminarGroupText(subjects[0], 1, "2");
        rok->m_lstCourseGroups.Add(g);
    }
    ASSERT_EQ(rok->m_lstCourseGroups.GetAt(0)->GetSectionCount(), 2);

    const Bytes bytes = StoreToBytes(*rok);
    CTestDocument doc2;
    CRok copy(&doc2);
    CArchive in(bytes);
    copy.Serialize(in);
    EXPECT_EQ(in.GetRemaining(), 0u);
    // Saving the copy must reproduce the bytes exactly, which covers all stored records and not
    // only the fields checked below.
    EXPECT_EQ(StoreToBytes(copy), bytes);
    ASSERT_EQ(copy.m_lstCourseGroups.GetCount(), 2);
    const CCourseGroup* g = copy.m_lstCourseGroups.GetAt(0);
    EXPECT_EQ(g->m_strName, "Electives 1");
    EXPECT_TRUE(g->m_bSamePeriod);
    EXPECT_EQ(g->m_lstPredmet.GetCount(), 4);
    // Compares pointers: the repeated entry must refer to the subject of the copied year, not to a
    // duplicate or to the source's record.
    EXPECT_EQ(g->m_lstPredmet.GetAt(3), copy.m_lstPredmety.GetAt(0));
    EXPECT_EQ(g->GetSection(1)->GetSeminarGroup(copy.m_lstPredmety.GetAt(0), 1), 2);
    CFastObList lessons;
    g->CollectSectionLessons(lessons);
    EXPECT_EQ(lessons.GetCount(), 2);  // group 1 of the second subject, group 2 of the first

    // Every group's JSON form is stable through a fresh record of the copy.
    for (CCourseGroup* src : rok->m_lstCourseGroups) {
        JSONNode first;
        src->ExchangeJson(first, true);
        const std::string text = first.ToText();
        auto parsed = JSONNode::Parse(text);
        ASSERT_TRUE(parsed);
        CCourseGroup fresh;
        // Attached to the copy, so the subjects named in the text have to be found among the
        // copied records.
        fresh.AttachOwner(&copy);
        fresh.ExchangeJson(*parsed, false);
        JSONNode second;
        fresh.ExchangeJson(second, true);
        // An entry without a seminar group is written as "" and reads back as 0. For the texts to
        // match, that 0 has to be written as "" again.
        EXPECT_EQ(second.ToText(), text);
    }
}
