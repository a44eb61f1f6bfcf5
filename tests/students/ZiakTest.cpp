// The student record: its archive form with every format gate, its JSON form, group
// membership, list columns, exchange fields, the class move, the year's student
// operations and the summary records.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "StudentFixture.h"
#include "core/JSONNode.h"
#include "model/DbFields.h"
#include "platform/CArchive.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CVolno.h"
#include "students/SummaryRecords.h"
#include "support/ArchiveTestUtil.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

/// A time-off grid of one term and week as files of that version carry it, with cell
/// (day 1, period 3) unavailable.
void WriteVolno(CArchive& ar, int nVersion) {
    // After the kind and, from 259, one extra byte comes a fixed grid of 10 days by 32 periods,
    // 320 numbers in all. The loop must write every cell, because no count is stored. 0 marks the
    // unavailable cell and 4 is the value of an untouched one.
    ar << std::int32_t{VolnoKindStudent};
    if (nVersion >= 259) ar << std::uint8_t{1};
    for (int d = 0; d < 10; ++d)
        for (int p = 0; p < 32; ++p) ar << std::int32_t{(d == 1 && p == 3) ? 0 : 4};
}

// Members are built in declaration order, so the class comes before its groups and lessons. L1 and
// L2 become the student's lessons, while L3 is kept out of them to test the locked list. G serves
// as the old single group and G2 as the stored group list.
struct GateSchool : School {
    CTrieda* A = AddClass("1.A");
    CPredmet* math = AddSubject("Math");
    CPredmet* art = AddSubject("Art");
    CHodina* L1 = AddLesson(math, {A}, 1);
    CHodina* L2 = AddLesson(art, {A}, 1);
    CHodina* L3 = AddLesson(art, {A}, 2);
    CSkupina* G = Group(A, 1, 1);
    CSkupina* G2 = Group(A, 2, 0);
    CSkupina* entire = A->GetEntireSkupina();

    /// A student record as a file of the version carries it.
    Bytes Stream(int v) const {
        // The record is put together by hand, field by field, because a student writes itself in
        // one layout while the gates need many. The order of these lines is the file layout, so a
        // new field has to go exactly where the loader reads it.
        CArchive ar;
        CRokObject common;
        common.m_nRecordId = 7;
        common.m_strName = "Novak Jan";
        common.Serialize(ar);
        ar << std::string("Novak Jan");
        if (v >= 60) ar << std::string("N17") << std::string("extra");
        ar << static_cast<std::int32_t>(A->m_nRecordId);
        // Below 58 the place of the lesson list is taken by electives: a count, then for each a
        // common record part and a seminar id. The loader cannot turn id 5 into a lesson and is
        // expected to keep it in m_aLegacySeminarIds.
        if (v >= 58) {
            PutIdList(ar, {L1->m_nRecordId, L2->m_nRecordId});
        } else {
            ar << std::int32_t{1};  // one elective: a common record part and the seminar's id
            CRokObject elective;
            elective.Serialize(ar);
            ar << std::int32_t{5};
        }
        if (v >= 40) ar << static_cast<std::int32_t>(G->m_nRecordId);
        // L3 is listed as locked without being a lesson of the student, so the loader has to
        // filter the locked list against the lessons read earlier.
        if (v >= 59) PutIdList(ar, {L2->m_nRecordId, L3->m_nRecordId});
        if (v >= 64) ar << std::string("DB9");
        if (v >= 204) ar << std::uint8_t{'F'};
        if (v >= 242) PutIdList(ar, {G2->m_nRecordId});
        if (v >= 258) WriteVolno(ar, v);
        if (v >= 268) ar << std::string("a@b.c") << std::string("0900");
        // The flag comes first, then first name, last name, an empty text and the prefix. First
        // and last name are stored in the opposite order to the full name "Novak Jan".
        if (v >= 311) ar << std::uint8_t{1} << std::string("Jan") << std::string("Novak") << std::string("")
                         << std::string("Ing.");
        return ar.GetBuffer();
    }
};

}  // namespace

// --- archive ------------------------------------------------------------------------------------

TEST(ZiakArchive, EveryFormatGate) {
    for (int v : {39, 40, 57, 58, 59, 60, 63, 64, 203, 204, 241, 242, 257, 258, 259, 267, 268, 310, 311, 802}) {
        SCOPED_TRACE("version " + std::to_string(v));
        GateSchool s;
        s.doc.m_nVersion = v;
        CArchive in(s.Stream(v));
        auto* z = new CZiak;
        // The student must know its year before it reads: the record holds ids that are looked up
        // there, and the format version is taken from the year's document.
        z->AttachOwner(&s.rok);
        z->Serialize(in);
        s.rok.AddZiak(z);
        EXPECT_EQ(in.GetRemaining(), 0u);

        EXPECT_EQ(z->m_nRecordId, 7);
        EXPECT_EQ(z->m_strName, "Novak Jan");
        EXPECT_EQ(z->m_strNumber, v >= 60 ? "N17" : "");
        EXPECT_EQ(z->m_strExtra, v >= 60 ? "extra" : "");
        EXPECT_EQ(z->m_pTrieda, s.A);
        if (v >= 58) {
            EXPECT_EQ(ListItems(z->m_lstHodiny), (std::vector<CObject*>{s.L1, s.L2}));
            EXPECT_TRUE(z->m_aLegacySeminarIds.empty());
        } else {
            EXPECT_TRUE(z->m_lstHodiny.IsEmpty());
            EXPECT_EQ(z->m_aLegacySeminarIds, std::vector<int>{5});
        }
        EXPECT_EQ(z->m_pOldSkupina, v >= 40 ? s.G : nullptr);
        // Locked lessons exist from 59 and only as a subset of the lessons (L3 is not one).
        EXPECT_EQ(ListItems(z->m_lstLockedHodiny), v >= 59 ? std::vector<CObject*>{s.L2} : std::vector<CObject*>{});
        EXPECT_EQ(z->m_strDbId, v >= 64 ? "DB9" : "");
        EXPECT_EQ(z->m_cGender, v >= 204 ? 'F' : '?');

        // Groups: the stored list from 242; before, the entire class (and the old group from 40).
        std::vector<CObject*> groups;
        // Version 39 gives the entire class alone, 241 gives G and the entire class, and 242 gives
        // G and G2. From 242 the stored list is taken as it stands, so the entire class is not
        // added on top.
        if (v >= 40) groups.push_back(s.G);
        groups.push_back(v >= 242 ? static_cast<CObject*>(s.G2) : s.entire);
        EXPECT_EQ(ListItems(z->m_lstSkupiny), groups);
        // Membership is kept on both sides, so the group must list the student as well as the
        // student the group.
        for (CObject* g : groups) EXPECT_TRUE(static_cast<CSkupina*>(g)->m_lstZiaci.Contains(z));

        // Combining the cell with OpMin reads it. Before 258 the file has no grid, so the student
        // must still have one with the default 4 rather than none.
        EXPECT_EQ(z->m_pVolno->AccessCellsAt(0, 0, 1, 3, nullptr, CVolno::OpMin), v >= 258 ? 0 : 4);
        EXPECT_EQ(z->m_strEmail, v >= 268 ? "a@b.c" : "");
        EXPECT_EQ(z->m_strMobile, v >= 268 ? "0900" : "");
        EXPECT_EQ(z->m_bSplitName, v >= 311);
        EXPECT_EQ(z->m_strFirstName, v >= 311 ? "Jan" : "");
        EXPECT_EQ(z->m_strLastName, v >= 311 ? "Novak" : "");
        EXPECT_EQ(z->m_strPrefix, v >= 311 ? "Ing." : "");
    }
}

TEST(ZiakArchive, SplitFlagWithoutPartsIsClearedUnlessWorkingCopy) {
    for (bool bScratch : {false, true}) {
        School s;
        CTrieda* a = s.AddClass("1.A");
        CZiak* src = s.AddStudent(a, "", "");
        src->m_strName = "Lone Name";
        // Builds a contradictory record: the flag claims split names while the parts are empty. A
        // normal load has to resolve it by clearing the flag, but a working copy must give back
        // exactly what was stored.
        src->m_bSplitName = true;
        CArchive out;
        src->Serialize(out);

        s.doc.m_bScratch = bScratch;
        CZiak dst(&s.rok);
        CArchive in(out.GetBuffer());
        dst.Serialize(in);
        EXPECT_EQ(dst.m_bSplitName, bScratch);
        EXPECT_EQ(dst.m_strName, "Lone Name");
        // Reading has joined this student to groups of the class although it was never added to
        // the year. It leaves them here, before it goes out of scope, so that no group keeps a
        // pointer to it.
        dst.LeaveAllSkupiny();
    }
}

namespace {
/// Two identical schools: a student with groups, lessons, a locked lesson and requests.
struct RoundTripSchool : School {
    // The archive refers to classes, subjects, lessons and groups by id. Building both schools
    // through the same steps gives matching records the same ids, which is what lets bytes from
    // one school be resolved in the other.
    CTrieda* A = AddClass("1.A");
    CPredmet* math = AddSubject("Math");
    CPredmet* art = AddSubject("Art");
    CHodina* m1 = AddLesson(math, {A}, 1);
    CHodina* m2 = AddLesson(math, {A}, 2);
    CHodina* a1 = AddLesson(art, {A}, 1);
};
}  // namespace

TEST(ZiakArchive, StudentWithRequestsRoundTripsUnchanged) {
    RoundTripSchool src;
    CZiak* z = src.AddStudent(src.A, "Eva", "Mala");
    z->m_strNumber = "42";
    z->m_cGender = 'F';
    z->m_strEmail = "eva@school";
    z->JoinSkupina(School::Group(src.A, 1, 0));
    CZiakPredmet* rm = src.Request(z, src.math);
    rm->m_strHintNazov = "M-1";
    rm->m_strHintSection = "2";
    ASSERT_TRUE(rm->SetSeminarGroup(2));
    // Locks the lesson of group 2, so the round trip has a locked list that is not empty. It has
    // to follow SetSeminarGroup, as the lock copies the lessons held at that moment.
    rm->RelinkHodina(true);
    CZiakPredmet* ra = src.Request(z, src.art, 5);
    ra->m_pAlternateFor = src.math;
    ASSERT_TRUE(ra->SetSeminarGroup(1));
    z->m_pVolno->AccessCellsAt(0, 0, 2, 2, nullptr, CVolno::OpSet(0));

    // Writes the student, then the number of requests and the requests in list order. The reading
    // loop below mirrors this layout, and the same function serves for the comparison, so both
    // byte runs are built alike.
    auto store = [](CZiak& student) {
        CArchive ar;
        student.Serialize(ar);
        ar << static_cast<std::int32_t>(student.m_lstZiakPredmety.GetCount());
        for (CObject* p : student.m_lstZiakPredmety) p->Serialize(ar);
        return ar.GetBuffer();
    };
    const Bytes bytes = store(*z);

    RoundTripSchool dst;
    CArchive in(bytes);
    auto* z2 = new CZiak;
    z2->AttachOwner(&dst.rok);
    z2->Serialize(in);
    // The student has to be in the year before its requests are read, because a request stores
    // just the student's id and looks it up there. Reading them earlier would leave m_pZiak null
    // and the requests unlinked.
    dst.rok.AddZiak(z2);
    std::int32_t n = 0;
    in >> n;
    for (int i = 0; i < n; ++i) {
        auto* r = new CZiakPredmet(&dst.rok);
        r->Serialize(in);
        dst.rok.AddZiakPredmet(r);
    }
    EXPECT_EQ(in.GetRemaining(), 0u);
    // Comparing the bytes covers the stored fields without naming them one by one. They show ids
    // but not whether both ends of a link are set, which is why the pointers are checked
    // separately below.
    EXPECT_EQ(store(*z2), bytes);

    // The links came back too.
    EXPECT_EQ(z2->m_pTrieda, dst.A);
    EXPECT_EQ(ListItems(z2->m_lstHodiny), (std::vector<CObject*>{dst.m2, dst.a1}));
    ASSERT_EQ(z2->m_lstZiakPredmety.GetCount(), 2);
    auto* r2 = static_cast<CZiakPredmet*>(z2->m_lstZiakPredmety.GetAt(0));
    EXPECT_EQ(r2->m_pPredmet, dst.math);
    EXPECT_EQ(r2->GetSeminarGroup(), 2);
    EXPECT_TRUE(r2->IsLocked());
    EXPECT_TRUE(dst.math->m_lstZiakPredmety.Contains(r2));
    EXPECT_TRUE(School::Group(dst.A, 1, 0)->m_lstZiaci.Contains(z2));
}

TEST(ZiakArchive, DamagedRecordThrowsAndLeavesNoGroupBehind) {
    GateSchool s;
    const Bytes good = s.Stream(802);
    // Every truncation, and counts that the data cannot hold.
    std::vector<Bytes> bad;
    // The cuts are taken seven bytes apart, starting with the empty record. The cut that loses
    // just the last byte is added separately, since the steps need not hit it.
    for (std::size_t n = 0; n < good.size(); n += 7) bad.emplace_back(good.begin(), good.begin() + static_cast<long>(n));
    bad.emplace_back(good.begin(), good.end() - 1);
    for (const Bytes& bytes : bad) {
        auto z = std::make_unique<CZiak>(&s.rok);
        CArchive in(bytes);
        EXPECT_THROW(z->Serialize(in), CArchiveException);
        // A record that fails late may already have joined groups. Destroying the student must
        // take it out of them again, and the loop over the groups proves it for each cut.
        z.reset();
        for (CSkupina* g : s.rok.m_lstSkupiny) EXPECT_TRUE(g->m_lstZiaci.IsEmpty());
    }
    {
        CArchive ar;
        CRokObject().Serialize(ar);
        ar << std::string("x") << std::string("") << std::string("");
        // The lesson count claims 0x7FFFFFFF entries and the data ends right after it. The loader
        // must fail with an archive error instead of trusting the count, for example by reserving
        // room for that many.
        ar << static_cast<std::int32_t>(s.A->m_nRecordId) << std::int32_t{0x7FFFFFFF};
        CZiak z(&s.rok);
        CArchive in(ar.GetBuffer());
        EXPECT_THROW(z.Serialize(in), CArchiveException);
    }
    // Ids that name nothing are passed over.
    {
        CArchive ar;
        CRokObject().Serialize(ar);
        ar << std::string("x") << std::string("") << std::string("") << std::int32_t{999};
        PutIdList(ar, {998, -1});
        ar << std::int32_t{997};
        PutIdList(ar, {996});
        // The gender byte is neither M nor F and must come back as "?". The unknown ids around it
        // leave null pointers and empty lists, but their bytes still have to be consumed for the
        // later fields to line up.
        ar << std::string("") << std::uint8_t{'Q'};
        PutIdList(ar, {995});
        WriteVolno(ar, 802);
        ar << std::string("") << std::string("") << std::uint8_t{0};
        for (int i = 0; i < 4; ++i) ar << std::string("");
        CZiak z(&s.rok);
        CArchive in(ar.GetBuffer());
        z.Serialize(in);
        EXPECT_EQ(z.m_pTrieda, nullptr);
        EXPECT_TRUE(z.m_lstHodiny.IsEmpty());
        EXPECT_TRUE(z.m_lstSkupiny.IsEmpty());
        EXPECT_EQ(z.m_pOldSkupina, nullptr);
        EXPECT_EQ(z.m_cGender, '?');
    }
}

// --- JSON -------------------------------------------------------------------------------------------

TEST(ZiakJson, WriteReadWriteIsStable) {
    School s;
    CTrieda* a = s.AddClass("1.A");
    CTrieda* b = s.AddClass("1.B");
    CZiak* z = s.AddStudent(a, "Eva", "Mala");
    z->m_strPrefix = "Bc.";
    // The prefix was set directly on the student, so the full name has to be rebuilt by hand.
    // Otherwise the stored name would not match its parts and the second writing could differ from
    // the first.
    z->m_strName = z->FormatFullName();
    z->m_strNumber = "N5";
    z->m_cGender = 'F';
    z->JoinSkupina(School::Group(a, 2, 1));
    JSONNode out;
    z->ExchangeJson(out, true);
    EXPECT_EQ(out.FindChild("sufix")->GetValueText(), "");
    EXPECT_EQ(out.FindChild("gender")->GetValueText(), "F");
    EXPECT_EQ(out.FindChild("classid")->GetInt(), a->m_nRecordId);

    // The reader starts in class B with empty names. The JSON has to move it to class A, whose
    // groups it can join only once the class is set.
    CZiak* z2 = s.AddStudent(b, "", "");
    std::string error;
    auto parsed = JSONNode::Parse(out.ToText(), &error);
    ASSERT_TRUE(parsed) << error;
    z2->ExchangeJson(*parsed, false);
    EXPECT_EQ(z2->m_pTrieda, a);
    EXPECT_TRUE(z2->m_lstSkupiny.Contains(School::Group(a, 2, 1)));
    EXPECT_TRUE(z2->m_lstSkupiny.Contains(a->GetEntireSkupina()));
    EXPECT_TRUE(School::Group(a, 2, 1)->m_lstZiaci.Contains(z2));
    JSONNode again;
    z2->ExchangeJson(again, true);
    EXPECT_EQ(again.ToText(), out.ToText());
}

TEST(ZiakJson, NamesGenderAndMissingMembers) {
    School s;
    CTrieda* a = s.AddClass("1.A");
    CZiak* z = s.AddStudent(a, "", "");
    // A student without split names is split once on writing; the parts stay.
    z->m_bSplitName = false;
    z->m_strName = "Kral Peter";
    JSONNode out;
    // Writing is not free of side effects: a student without split names gets its first and last
    // name filled from "Kral Peter", where the first word is the last name.
    z->ExchangeJson(out, true);
    EXPECT_EQ(z->m_strLastName, "Kral");
    EXPECT_EQ(z->m_strFirstName, "Peter");
    EXPECT_EQ(out.FindChild("gender"), nullptr);  // "?" has no member

    struct Case {
        const char* json;
        char gender;
        const char* name;
    } cases[] = {
        {R"({"gender":"X","firstname":"A","lastname":"B"})", 'M', "B A"},
        {R"({"gender":"F","firstname":"A","lastname":"B"})", 'F', "B A"},
        {R"({"lastname":"Solo"})", 'M', "Solo"},
        // A node with only a name keeps it: the parts come from it.
        {R"({"name":"Horak Jan"})", 'M', "Horak Jan"},
    };
    // Every row gets a fresh student with gender M, so an unknown letter or a missing member shows
    // as an unchanged M. The name is rebuilt as last name, then first name, which turns "A" and
    // "B" into "B A".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        CZiak* r = s.AddStudent(a, "", "");
        r->m_cGender = 'M';
        auto node = JSONNode::Parse(c.json);
        ASSERT_TRUE(node);
        r->ExchangeJson(*node, false);
        EXPECT_EQ(r->m_cGender, c.gender);
        EXPECT_EQ(r->m_strName, c.name);
        EXPECT_TRUE(r->m_bSplitName);
        EXPECT_EQ(r->m_pTrieda, a);  // no "classid": the class stays
    }
}

// --- groups -------------------------------------------------------------------------------------------

TEST(ZiakGroups, JoinSetClassAndMembership) {
    School s;
    CTrieda* a = s.AddClass("1.A");
    CTrieda* b = s.AddClass("1.B");
    CZiak* z = s.AddStudent(a, "Eva", "Mala");
    CSkupina* a10 = School::Group(a, 1, 0);
    CSkupina* a11 = School::Group(a, 1, 1);
    CSkupina* a20 = School::Group(a, 2, 0);
    EXPECT_EQ(ListItems(z->m_lstSkupiny), std::vector<CObject*>{a->GetEntireSkupina()});

    z->JoinSkupina(a10);
    z->JoinSkupina(a20);
    z->JoinSkupina(a11);  // leaves a10: same division
    z->JoinSkupina(School::Group(b, 1, 0));  // another class: nothing
    z->JoinSkupina(a->GetEntireSkupina());   // entire class: nothing
    // The order tells the history: a10 is removed when a11 arrives, and a11 is appended, so it
    // stands behind a20 although a10 was joined first.
    EXPECT_EQ(ListItems(z->m_lstSkupiny), (std::vector<CObject*>{a->GetEntireSkupina(), a20, a11}));
    EXPECT_FALSE(a10->m_lstZiaci.Contains(z));
    EXPECT_TRUE(a11->m_lstZiaci.Contains(z));

    // 1 means the student is in the group. -1 rules it out, either because another group of the
    // same division is taken or because the group belongs to another class.
    EXPECT_EQ(z->GetSkupinaMembership(a11), 1);
    EXPECT_EQ(z->GetSkupinaMembership(a10), -1);
    EXPECT_EQ(z->GetSkupinaMembership(School::Group(a, 2, 1)), -1);
    EXPECT_EQ(z->GetSkupinaMembership(School::Group(b, 1, 0)), -1);

    // The text is a list parted by "|" and an entry has to match as a whole. With "x" directly
    // before the name there is one longer entry, which must not match.
    EXPECT_TRUE(z->HasSkupinaInText("x|" + a11->GetName()));
    EXPECT_FALSE(z->HasSkupinaInText("x" + a11->GetName()));

    // Groups belong to one class, so changing the class drops all the old ones and leaves the
    // student in the new entire class, with the group's own student list updated too.
    z->SetTrieda(b);
    EXPECT_EQ(ListItems(z->m_lstSkupiny), std::vector<CObject*>{b->GetEntireSkupina()});
    EXPECT_FALSE(a11->m_lstZiaci.Contains(z));
    EXPECT_TRUE(b->GetEntireSkupina()->m_lstZiaci.Contains(z));
}

TEST(ZiakGroups, DeletingGroupsAndClassesReachesStudents) {
    School s;
    CTrieda* a = s.AddClass("1.A");
    CTrieda* b = s.AddClass("1.B");
    CPredmet* math = s.AddSubject("Math");
    CZiak* za = s.AddStudent(a, "A", "A");
    CZiak* zb = s.AddStudent(b, "B", "B");
    s.Request(za, math);
    s.Request(zb, math);
    CSkupina* g = School::Group(a, 1, 0);
    za->JoinSkupina(g);
    // The old group is a second, separate pointer to the same group. Deleting the group has to
    // clear it along with the membership, or it would dangle.
    za->m_pOldSkupina = g;
    EXPECT_TRUE(s.rok.DeleteSkupina(g, false));
    EXPECT_FALSE(za->m_lstSkupiny.Contains(g));
    EXPECT_EQ(za->m_pOldSkupina, nullptr);

    // Deleting the class takes its students and their requests with it, so za must not be used
    // after this line. The subject both students asked for survives with the request of zb alone.
    s.rok.DeleteTrieda(a);
    ASSERT_EQ(s.rok.m_lstZiaci.GetCount(), 1);
    EXPECT_EQ(s.rok.m_lstZiaci.GetAt(0), zb);
    ASSERT_EQ(s.rok.m_lstZiakPredmety.GetCount(), 1);
    EXPECT_EQ(s.rok.m_lstZiakPredmety.GetAt(0)->m_pZiak, zb);
    EXPECT_EQ(math->m_lstZiakPredmety.GetCount(), 1);
}

// --- columns and exchange fields -------------------------------------------------------------------------

TEST(ZiakColumns, CountsAndSubjectColumn) {
    School s;
    CTrieda* a = s.AddClass("1.A");
    CPredmet* math = s.AddSubject("Math");
    CPredmet* art = s.AddSubject("Art");
    CPredmet* bio = s.AddSubject("Bio");
    CPredmet* chem = s.AddSubject("Chem");
    CHodina* m1 = s.AddLesson(math, {a}, 1);
    s.AddCard(m1, true, 0, 2);
    s.AddLesson(bio, {a}, 1);
    CZiak* z = s.AddStudent(a, "Eva", "Mala");
    z->m_strNumber = "77";
    ASSERT_TRUE(s.Request(z, math)->SetSeminarGroup(1));  // placed: fulfilled
    s.Request(z, art);                                    // no group: unfulfilled
    ASSERT_TRUE(s.Request(z, bio, 5)->SetSeminarGroup(1)); // needs no lesson, not active
    // Math and art are the two requests counted. Bio has a group but importance 5, which takes it
    // out of the total, so the second number is 2 and not 3.
    EXPECT_EQ(z->GetColumnText(2007), "1/2");
    EXPECT_EQ(z->GetColumnText(2004), "1");
    EXPECT_EQ(z->GetColumnText(2005), "2");
    EXPECT_EQ(z->GetColumnText(2002), "1.A");
    EXPECT_EQ(z->GetColumnText(2010), "77");
    EXPECT_EQ(z->GetSubjectColumnText(chem), "");
    // The three answers must stay apart: an empty text for a subject not requested, -1 for a
    // request without a group, and the group number otherwise.
    EXPECT_EQ(z->GetSubjectColumnText(art), "-1");
    EXPECT_EQ(z->GetSubjectColumnText(math), "1");
}

TEST(ZiakColumns, GenderFieldAcceptsLettersAndTranslatedWords) {
    RegisterTranslation("#4302", "Male");
    RegisterTranslation("#4303", "Female");
    RegisterTranslation("#1056", "boy");
    RegisterTranslation("#3517", "girl");
    School s;
    CZiak* z = s.AddStudent(s.AddClass("1.A"), "A", "B");
    struct Case {
        const char* text;
        bool ok;
        char gender;
    } cases[] = {{"Male", true, 'M'}, {"Female", true, 'F'}, {" Boy", true, 'M'}, {"Girl", true, 'F'},
                 {"M", true, 'M'},    {"F", true, 'F'},      {"x", false, 'F'}, {"", false, 'F'}};
    // The rows share one student, so the refused texts "x" and "" expect the F left by the row
    // before them: a refusal must not reset the gender. " Boy" shows that a leading space and the
    // letter case do not matter.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(z->SetDbColumnValue(DbFieldGender, c.text, nullptr), c.ok);
        EXPECT_EQ(z->m_cGender, c.gender);
        EXPECT_EQ(z->GetDbColumnValue(DbFieldGender, nullptr), std::string(1, c.gender));
    }
    // Translations are registered globally, so they are removed here to keep them from reaching
    // the tests that run afterwards.
    ClearTranslations();
    // Names: the split of the name stands in for empty parts without changing the student.
    z->m_strFirstName.clear();
    z->m_strLastName.clear();
    z->m_strName = "Novak Jan";
    EXPECT_EQ(z->GetDbColumnValue(DbFieldLastName, nullptr), "Novak");
    EXPECT_EQ(z->GetDbColumnValue(DbFieldFirstName, nullptr), "Jan");
    EXPECT_TRUE(z->m_strLastName.empty());
    EXPECT_FALSE(z->SetDbColumnValue(9, "1.A", nullptr));
}

// --- moving between classes ------------------------------------------------------------------------------

TEST(ZiakMove, MissingCourseAsksAndKeepsOrDropsTheGroup) {
    for (int nAnswer : {IDYES, IDNO}) {
        SCOPED_TRACE(nAnswer);
        School s;
        CTrieda* a = s.AddClass("1.A");
        CTrieda* b = s.AddClass("1.B");
        CPredmet* math = s.AddSubject("Math");
        CPredmet* art = s.AddSubject("Art");
        // Math has no lesson for class B, so the move has to ask about it. Art is taught there,
        // but in group 3 instead of the student's group 1, so that request can be settled without
        // a question.
        CHodina* m2 = s.AddLesson(math, {a}, 2);
        CHodina* artA = s.AddLesson(art, {a}, 1);
        CHodina* artB = s.AddLesson(art, {b}, 3);
        CZiak* z = s.AddStudent(a, "Eva", "Mala");
        ASSERT_TRUE(s.Request(z, math)->SetSeminarGroup(2));
        ASSERT_TRUE(s.Request(z, art)->SetSeminarGroup(1));

        ClearAskedBoxes();
        // The answer must be queued before the move, because the question is asked inside the
        // call. The asked boxes are shared by the tests, hence the clearing before and after.
        QueueAnswer(nAnswer);
        EXPECT_TRUE(MoveZiakToTrieda(z, b, true));
        ASSERT_EQ(GetAskedBoxes().size(), 1u);  // only for math: B has art lessons
        EXPECT_EQ(z->m_pTrieda, b);
        // Art: B has a lesson of the subject but not group 1: the student takes B's group.
        EXPECT_EQ(z->GetZiakPredmet(art, false)->GetSeminarGroup(), 3);
        EXPECT_FALSE(z->m_lstHodiny.Contains(artA));
        EXPECT_TRUE(z->m_lstHodiny.Contains(artB));
        // Yes opens the old lesson to class B, which is what allows the student to keep group 2.
        // No leaves the lesson as it was and takes away the group, but the math request itself
        // remains.
        if (nAnswer == IDYES) {
            EXPECT_TRUE(m2->m_lstSeminarTriedy.Contains(b));
            EXPECT_EQ(z->GetZiakPredmet(math, false)->GetSeminarGroup(), 2);
        } else {
            EXPECT_FALSE(m2->m_lstSeminarTriedy.Contains(b));
            EXPECT_EQ(z->GetZiakPredmet(math, false)->GetSeminarGroup(), -1);
        }
        ClearAskedBoxes();
    }
}

TEST(ZiakLessons, RequestsGroupsAndCards) {
    School s;
    CTrieda* a = s.AddClass("1.A");
    CTrieda* b = s.AddClass("1.B");
    CPredmet* math = s.AddSubject("Math");
    CPredmet* art = s.AddSubject("Art");
    CHodina* m1 = s.AddLesson(math, {a, b}, 1);
    CHodina* m2 = s.AddLesson(math, {a, b}, 2);
    CHodina* groupLesson = s.AddLesson(art, {}, -1);
    // This lesson has no class and no seminar group. It reaches students solely through the linked
    // group, the other way of attending beside course requests.
    groupLesson->m_lstSkupiny.AddTail(School::Group(a, 1, 0));
    CKarta* k1 = s.AddCard(m1, true);
    CKarta* k2 = s.AddCard(m2, true);
    CZiak* z = s.AddStudent(a, "Eva", "Mala");
    ASSERT_TRUE(s.Request(z, math)->SetSeminarGroup(1));

    EXPECT_EQ(z->FindZiakPredmetForHodina(m2), z->GetZiakPredmet(math, false));
    // The lesson test is wider than the card test: m2 counts as a lesson of the student, who
    // requests math, although group 1 was chosen. For cards the chosen group decides, so k1
    // matches and k2 does not.
    EXPECT_TRUE(z->IsInLesson(m2, 0));            // requests the subject taught to its class
    EXPECT_TRUE(z->IsInLesson(groupLesson, 0));   // no group of division 1 yet
    z->JoinSkupina(School::Group(a, 1, 1));
    EXPECT_FALSE(z->IsInLesson(groupLesson, 0));  // in the other group of the division
    EXPECT_TRUE(z->IsInCard(k1, 0));
    EXPECT_FALSE(z->IsInCard(k2, 0));

    CFastObList own;
    z->AppendLessons(own, 0);
    // The student attends m1 through the request, yet the list stays empty: lessons taken through
    // requests are not appended here. After the change to the other group of the division, the
    // group lesson is the one entry.
    EXPECT_EQ(own.GetCount(), 0);
    z->JoinSkupina(School::Group(a, 1, 0));
    z->AppendLessons(own, 0);
    ASSERT_EQ(own.GetCount(), 1);
    EXPECT_EQ(own.GetAt(0), groupLesson);
}

TEST(ZiakLessons, WorkloadByTerm) {
    School s;
    ASSERT_TRUE(s.rok.SetObdobieCounts(2, 1, 5));
    CTrieda* a = s.AddClass("1.A");
    CPredmet* math = s.AddSubject("Math");
    CHodina* m1 = s.AddLesson(math, {a}, 1);
    // The length is stored one lower than the number of periods. Two periods taught three times a
    // week give the 6 expected for the first term.
    m1->m_nLength = 1;  // two periods
    m1->m_nCount = 3;
    m1->m_pDenDef = s.rok.FindDenByIndex(0);
    m1->m_pTermDef = s.rok.FindTermByIndex(0);  // the first term only
    // A mask with bit 0 for the first term, which leaves the second term at 0 in "6|0".
    m1->m_nTerms = 1;
    CZiak* z = s.AddStudent(a, "Eva", "Mala");
    s.Request(z, math);  // no group: counted as group 1
    std::string text;
    std::vector<int> totals;
    z->GetUvazokByTerm(text, -6, &totals);
    EXPECT_EQ(text, "6|0");
    EXPECT_EQ(totals, (std::vector<int>{6, 0}));
    text.clear();
    // Here the importance is 2, which the student's request does not have, so both terms are 0.
    // The terms still appear, and passing null for the totals is allowed.
    z->GetUvazokByTerm(text, 2, nullptr);
    EXPECT_EQ(text, "0|0");
}

// --- the year's student operations -------------------------------------------------------------------------

TEST(ZiakYear, RebuildGroupsByIdenticalChoices) {
    School s;
    CTrieda* a = s.AddClass("1.A");
    CPredmet* math = s.AddSubject("Math");
    CPredmet* art = s.AddSubject("Art");
    CHodina* m1 = s.AddLesson(math, {a}, 1);
    CHodina* m2 = s.AddLesson(math, {a}, 2);
    CZiak* z1 = s.AddStudent(a, "A", "A");
    CZiak* z2 = s.AddStudent(a, "B", "B");
    CZiak* z3 = s.AddStudent(a, "C", "C");
    CZiak* z4 = s.AddStudent(a, "D", "D");
    // z4 is left without requests on purpose. Having chosen nothing also counts as a choice
    // pattern, so z4 ends up in a group of its own.
    for (CZiak* z : {z1, z2, z3}) s.Request(z, math);
    s.Request(z3, art, 6);  // disabled requests do not count
    z1->GetZiakPredmet(math, false)->SetSeminarGroup(1);
    z2->GetZiakPredmet(math, false)->SetSeminarGroup(2);
    z3->GetZiakPredmet(math, false)->SetSeminarGroup(1);

    // The second round starts with the groups of the first still there. They have to be replaced:
    // groups piling up would show as six instead of three, and as a higher division number.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        s.rok.RebuildStudentGroups();
        std::vector<CSkupina*> automatic;
        for (CSkupina* g : s.rok.m_lstSkupiny)
            if (g->m_bAutomatic) automatic.push_back(g);
        ASSERT_EQ(automatic.size(), 3u);  // {z1, z3}, {z2}, {z4}
        EXPECT_EQ(automatic[0]->m_strNazov, "G1");
        EXPECT_EQ(automatic[1]->m_strNazov, "G2");
        EXPECT_EQ(automatic[2]->m_strNazov, "G3");
        // z1 and z3 share a group because both are in math group 1. The disabled art request of z3
        // is ignored, else z3 would differ from z1 and there would be four groups.
        EXPECT_EQ(ListItems(automatic[0]->m_lstZiaci), (std::vector<CObject*>{z1, z3}));
        EXPECT_EQ(ListItems(automatic[1]->m_lstZiaci), std::vector<CObject*>{z2});
        EXPECT_EQ(ListItems(automatic[2]->m_lstZiaci), std::vector<CObject*>{z4});
        const int nDelenie = automatic[0]->m_nDelenie;
        EXPECT_EQ(nDelenie, 3);  // after divisions 0, 1 and 2
        for (CSkupina* g : automatic) {
            EXPECT_EQ(g->m_nDelenie, nDelenie);
            EXPECT_EQ(g->m_pTrieda, a);
            EXPECT_TRUE(a->m_lstSkupiny.Contains(g));
        }
        EXPECT_TRUE(m1->m_lstSkupiny.Contains(automatic[0]));
        EXPECT_TRUE(m2->m_lstSkupiny.Contains(automatic[1]));
        EXPECT_EQ(m1->m_lstSkupiny.GetCount(), 1);
        // The class starts with divisions 0, 1 and 2, and the automatic groups together take one
        // more, number 3, which makes 4.
        EXPECT_EQ(a->m_nDeleniaCount, 4);
    }
    // Once the choices are gone, so are the groups.
    for (CZiak* z : {z1, z2, z3}) z->RemoveZiakPredmet(math);
    // The disabled request has to go as well, so that no student has a request left. The rebuild
    // then removes the automatic groups, unlinks them from the lessons and gives the division
    // back.
    z3->RemoveZiakPredmet(art);
    s.rok.RebuildStudentGroups();
    for (CSkupina* g : s.rok.m_lstSkupiny) EXPECT_FALSE(g->m_bAutomatic);
    EXPECT_TRUE(m1->m_lstSkupiny.IsEmpty());
    EXPECT_EQ(a->m_nDeleniaCount, 3);
}

TEST(ZiakYear, ForeignLessonsCountsAndDeletion) {
    School s;
    CTrieda* a = s.AddClass("1.A");
    CTrieda* b = s.AddClass("1.B");
    CPredmet* math = s.AddSubject("Math");
    CHodina* mA = s.AddLesson(math, {a}, 1);
    CHodina* mB = s.AddLesson(math, {b}, 1);
    s.AddCard(mA, true);
    CZiak* z = s.AddStudent(a, "Eva", "Mala");
    CZiakPredmet* r = s.Request(z, math);
    ASSERT_TRUE(r->SetSeminarGroup(1));
    // The lesson of class B is put straight into both lists, since SetSeminarGroup would not let a
    // student of class A in. The cleanup must remove it from both and keep mA.
    z->m_lstHodiny.AddTail(mB);
    z->m_lstLockedHodiny.AddTail(mB);
    s.rok.RemoveZiakFromForeignHodina();
    EXPECT_EQ(ListItems(z->m_lstHodiny), std::vector<CObject*>{mA});
    EXPECT_TRUE(z->m_lstLockedHodiny.IsEmpty());

    CZiak* y = s.AddStudent(b, "Jan", "Novy");
    s.Request(y, math, 2);
    s.Request(y, s.AddSubject("Art"), 4);
    // -6 takes in several importances at once, here the two math requests, while the art request
    // with 4 is left out. A plain number such as 4 or 2 counts just the requests with that
    // importance. The second argument narrows the count to unfulfilled ones.
    EXPECT_EQ(s.rok.CountStudentSubjects(-6, false), 2);
    EXPECT_EQ(s.rok.CountStudentSubjects(-6, true), 1);  // y's math has no lesson
    EXPECT_EQ(s.rok.CountStudentSubjects(4, false), 1);
    EXPECT_EQ(s.rok.CountStudentSubjects(2, true), 1);

    // Both requests of the deleted student go with it, which leaves the math request of the other
    // student in the year and in the subject.
    s.rok.DeleteZiak(y);
    EXPECT_EQ(s.rok.m_lstZiakPredmety.GetCount(), 1);
    EXPECT_EQ(math->m_lstZiakPredmety.GetCount(), 1);
    EXPECT_TRUE(b->GetEntireSkupina()->m_lstZiaci.IsEmpty());
}

// --- summary records -------------------------------------------------------------------------------------

TEST(SummaryRecords, StandForAllRecordsOfTheirKind) {
    School s;
    CZiakSum* ziakSum = s.rok.GetZiakSum();
    ASSERT_NE(ziakSum, nullptr);
    EXPECT_EQ(ziakSum->GetRealObject(), nullptr);
    EXPECT_TRUE(s.rok.IsSummaryRecord(s.rok.GetTriedaSum()));
    EXPECT_TRUE(s.rok.IsSummaryRecord(s.rok.GetGlobalSum()));
    EXPECT_EQ(s.rok.m_lstSummary.GetCount(), 7);

    CTrieda* a = s.AddClass("1.A");
    CPredmet* math = s.AddSubject("Math");
    CPredmet* art = s.AddSubject("Art");
    CHodina* m1 = s.AddLesson(math, {a}, 1);
    CHodina* m2 = s.AddLesson(art, {a}, 1);
    CZiak* z1 = s.AddStudent(a, "A", "A");
    CZiak* z2 = s.AddStudent(a, "B", "B");
    s.Request(z1, math);
    s.Request(z1, art);  // both open
    s.Request(z2, math);  // one open request is not counted
    ASSERT_TRUE(s.Request(z2, art)->SetSeminarGroup(1));
    // A summary record has no data of its own and is represented by the first record of its kind.
    // With no students in the year, as above, there is none and the answer is null.
    EXPECT_EQ(ziakSum->GetRealObject(), z1);
    EXPECT_EQ(s.rok.GetTriedaSum()->GetRealObject(), a);
    EXPECT_EQ(s.rok.GetHodinaSum()->GetRealObject(), m1);

    CFastObList ofStudents, ofTeachers;
    ziakSum->AppendLessons(ofStudents, 0);
    s.rok.GetUcitelSum()->AppendLessons(ofTeachers, 0);
    for (const CFastObList* lessons : {&ofStudents, &ofTeachers}) {
        // Both students request the same two subjects, yet each lesson is expected once, in the
        // order of the year.
        ASSERT_EQ(lessons->GetCount(), 2);
        EXPECT_EQ(lessons->GetAt(0), m1);
        EXPECT_EQ(lessons->GetAt(1), m2);
    }

    CTriedaSum* triedaSum = s.rok.GetTriedaSum();
    // The limit is two open requests: z1 has two and counts, z2 has one and does not. All four
    // requests enter the total below, whether open or not.
    EXPECT_EQ(triedaSum->CountZiakWithOpenRequests(), 1);
    EXPECT_EQ(triedaSum->CountZiakPredmety(), 4);
    EXPECT_EQ(triedaSum->GetZiakPredmetyText(), "1/1");
    CFastObList all;
    EXPECT_EQ(triedaSum->CollectEntireZiak(&all, false), 2);
    EXPECT_EQ(all.GetCount(), 2);
    EXPECT_EQ(s.rok.GetPredmetSum()->GetSummaryText(), "1/1");
}

// --- the whole year ------------------------------------------------------------------------------------------

TEST(ZiakYear, ArchiveRoundTripOfTheYearKeepsStudentsAndRequests) {
    RoundTripSchool src;
    CZiak* z = src.AddStudent(src.A, "Eva", "Mala");
    z->JoinSkupina(School::Group(src.A, 2, 1));
    ASSERT_TRUE(src.Request(z, src.math)->SetSeminarGroup(2));
    src.Request(z, src.art, 6)->m_strHintGroup = "x";
    CZiak* y = src.AddStudent(src.A, "Jan", "Novy");
    // The student has no group yet, so there is no lesson to lock. The request must still be
    // stored and come back like the others.
    src.Request(y, src.math)->RelinkHodina(true);
    src.rok.RebuildStudentGroups();

    CArchive out;
    src.rok.Serialize(out);
    // The second year gets a document of its own and starts without the records of the first, so
    // whatever it holds afterwards must come from the archive.
    CTestDocument doc;
    CRok dst(&doc);
    CArchive in(out.GetBuffer());
    dst.Serialize(in);
    EXPECT_EQ(in.GetRemaining(), 0u);
    CArchive again;
    dst.Serialize(again);
    // Writing the loaded year again must give identical bytes, which also covers the automatic
    // groups made above and the order of the records.
    EXPECT_EQ(again.GetBuffer(), out.GetBuffer());

    ASSERT_EQ(dst.m_lstZiaci.GetCount(), 2);
    ASSERT_EQ(dst.m_lstZiakPredmety.GetCount(), 3);
    CZiak* z2 = dst.m_lstZiaci.GetAt(0);
    ASSERT_EQ(z2->m_lstZiakPredmety.GetCount(), 2);
    auto* r = static_cast<CZiakPredmet*>(z2->m_lstZiakPredmety.GetAt(0));
    EXPECT_EQ(r->GetSeminarGroup(), 2);
    EXPECT_TRUE(r->m_pPredmet->m_lstZiakPredmety.Contains(r));
    EXPECT_EQ(z2->m_lstSkupiny.GetCount(), src.rok.m_lstZiaci.GetAt(0)->m_lstSkupiny.GetCount());
}

TEST(ZiakYear, DamagedRequestsAreDroppedOnLoad) {
    RoundTripSchool src;
    CZiak* z = src.AddStudent(src.A, "Eva", "Mala");
    src.Request(z, src.math);
    // A request whose subject is gone and a second one for the same subject.
    auto* lost = new CZiakPredmet(&src.rok);
    lost->m_pZiak = z;
    lost->m_nRecordId = 50;
    // Adding straight to the list goes round AddZiakPredmet, which would refuse a request without
    // a subject or a second one for the same pair. This is how the damaged state gets into the
    // archive.
    src.rok.m_lstZiakPredmety.Add(lost);
    auto* twice = new CZiakPredmet(&src.rok);
    twice->m_pZiak = z;
    twice->m_pPredmet = src.math;
    twice->m_nRecordId = 51;
    src.rok.m_lstZiakPredmety.Add(twice);

    CArchive out;
    src.rok.Serialize(out);
    CTestDocument doc;
    CRok dst(&doc);
    CArchive in(out.GetBuffer());
    dst.Serialize(in);
    // Three requests were stored and one remains: the one without a subject and the repeated one
    // are dropped while the year loads, and the student's own list must agree.
    ASSERT_EQ(dst.m_lstZiakPredmety.GetCount(), 1);
    EXPECT_EQ(dst.m_lstZiaci.GetAt(0)->m_lstZiakPredmety.GetCount(), 1);
}
