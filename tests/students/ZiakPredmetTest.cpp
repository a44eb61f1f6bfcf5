// Course requests: the archive gates, the seminar group derived from the student's
// lessons, the lock, fulfilment, term overrides, the exchange row, the JSON form and
// the year's linking of requests, and their pick order.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "StudentFixture.h"
#include "core/Importance.h"
#include "core/JSONNode.h"
#include "lessons/CMHodina.h"
#include "model/CProperty.h"
#include "model/DbColumnContext.h"
#include "model/DbFields.h"
#include "platform/CArchive.h"
#include "support/ArchiveTestUtil.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

/// Exchange keys are the records' names.
struct ZiakPredmetNameKeys : IDbColumnContext {
    // The pointer is borrowed: the lookup below walks this year's subject list, so the year has to
    // outlive the context built on it.
    CRok* pRok;
    explicit ZiakPredmetNameKeys(CRok* p) : pRok(p) {}
    std::string GetObjectKeyText(const CRokObject& r, int) const override { return r.GetName(); }
    bool SetObjectKeyText(CRokObject&, int, const std::string&) override { return false; }
    std::string GetCustomFieldName(int) const override { return {}; }
    std::string GetKeyOf(const CRokObject* p, int) const override { return p ? p->GetName() : std::string(); }
    // A linear walk over the year's subjects in list order, so the first of two equal names would
    // win. Other record kinds give null at once, as does a name that no subject carries. The
    // import test leans on this to have "Nothing" refused as an alternative subject.
    CRokObject* FindObjectByKey(int nKind, const std::string& key) const override {
        if (nKind != DbKeySubject) return nullptr;
        for (CPredmet* p : pRok->m_lstPredmety)
            if (p->GetName() == key) return p;
        return nullptr;
    }
};

/// Class A (and B) with math lessons: group 1, 2 and two of group 3 for A, group 5 for B only.
struct Sections : School {
    // Members are initialised in declaration order, so classes and subjects must stay above the
    // lessons built from them, and the lessons above the request. The tests also expect g3a before
    // g3b in their lists, so swapping those two declarations would break them.
    CTrieda* A = AddClass("1.A");
    CTrieda* B = AddClass("1.B");
    CPredmet* math = AddSubject("Math");
    CPredmet* art = AddSubject("Art");
    CHodina* g1 = AddLesson(math, {A}, 1);
    CHodina* g2 = AddLesson(math, {A}, 2);
    CHodina* g3a = AddLesson(math, {A}, 3);
    // The lesson names B before A, so a check that looked at just the first class of a lesson
    // would miss that group 3 has a second lesson open to Eva.
    CHodina* g3b = AddLesson(math, {B, A}, 3);
    CHodina* g5 = AddLesson(math, {B}, 5);
    CHodina* art1 = AddLesson(art, {A}, 1);
    CZiak* z = AddStudent(A, "Eva", "Mala");
    CZiakPredmet* r = Request(z, math);
};

}  // namespace

// --- archive ---------------------------------------------------------------------------------------

TEST(ZiakPredmetArchive, EveryFormatGate) {
    // The versions come in neighbouring pairs around each gate, such as 212 and 213 for the
    // importance, so a gate shifted by one version fails on one side of its pair. 802 stands for a
    // format with every part present.
    for (int v : {210, 211, 212, 213, 280, 281, 321, 322, 332, 333, 802}) {
        SCOPED_TRACE("version " + std::to_string(v));
        Sections s;
        ASSERT_TRUE(s.rok.SetObdobieCounts(3, 1, 5));
        // The overrides are read depending on this flag of the subject, so it must be set before
        // loading. Without it the three numbers written for 281 and later would be left in the
        // stream and taken for the texts that follow.
        s.math->m_bPerStudentParts = true;
        CArchive ar;
        CRokObject common;
        common.m_nRecordId = 9;
        // A bare CRokObject writes the part that records have in common, which leads the request's
        // own fields. The id 9 set on it is what the loaded request must report.
        common.Serialize(ar);
        ar << static_cast<std::int32_t>(s.z->m_nRecordId) << static_cast<std::int32_t>(s.math->m_nRecordId);
        if (v >= 213) ar << std::int32_t{3};
        if (v >= 211) ar << static_cast<std::int32_t>(s.art->m_nRecordId);
        if (v >= 281) ar << std::int32_t{-1} << std::int32_t{0} << std::int32_t{2};
        if (v >= 322) ar << std::string("N") << std::string("P") << std::string("T") << std::string("U");
        if (v >= 333) ar << std::string("G") << std::string("S");

        // The stream carries no version of its own. The loader takes it from the document behind
        // the year, so this must be set before Serialize runs on the reading side.
        s.doc.m_nVersion = v;
        CZiakPredmet r(&s.rok);
        CArchive in(ar.GetBuffer());
        r.Serialize(in);
        // Nothing may be left over: a gate that read too little would still deliver plausible
        // fields before it, and this check is what shows the missed bytes.
        EXPECT_EQ(in.GetRemaining(), 0u);
        EXPECT_EQ(r.m_nRecordId, 9);
        EXPECT_EQ(r.m_pZiak, s.z);
        EXPECT_EQ(r.m_pPredmet, s.math);
        EXPECT_EQ(r.m_nImportance, v >= 213 ? 3 : 1);
        EXPECT_EQ(r.m_pAlternateFor, v >= 211 ? s.art : nullptr);
        // Three terms are set up, so just the first three entries are compared. -1 marks a term
        // without an override, which is also the state a file older than 281 must leave.
        const std::vector<int> overrides(r.m_aTermSection.begin(), r.m_aTermSection.begin() + 3);
        EXPECT_EQ(overrides, v >= 281 ? (std::vector<int>{-1, 0, 2}) : (std::vector<int>{-1, -1, -1}));
        // The hint count is stored second, before the type and the teacher.
        EXPECT_EQ(r.m_strHintNazov + r.m_strHintPocet + r.m_strHintTyp + r.m_strHintUcitel, v >= 322 ? "NPTU" : "");
        EXPECT_EQ(r.m_strHintGroup + r.m_strHintSection, v >= 333 ? "GS" : "");
        // Loading does not link the request.
        EXPECT_FALSE(s.z->m_lstZiakPredmety.Contains(&r));
    }
}

TEST(ZiakPredmetArchive, OverridesOnlyWithTermSectionsAndBadInput) {
    Sections s;
    ASSERT_TRUE(s.rok.SetObdobieCounts(2, 1, 5));
    s.r->m_aTermSection[0] = 4;
    s.r->m_pAlternateFor = s.art;
    s.r->m_strHintPocet = "3";
    for (bool bFlag : {false, true}) {
        SCOPED_TRACE(bFlag);
        // The flag sits on the subject, which the stored and the reloaded request share through
        // the same year. With it off, the 4 in the first term is lost on the way and comes back as
        // -1, while the alternative and the hint survive.
        s.math->m_bPerStudentParts = bFlag;
        CArchive out;
        s.r->Serialize(out);
        CZiakPredmet back(&s.rok);
        CArchive in(out.GetBuffer());
        back.Serialize(in);
        EXPECT_EQ(in.GetRemaining(), 0u);
        EXPECT_EQ(back.m_aTermSection[0], bFlag ? 4 : -1);
        EXPECT_EQ(back.m_pAlternateFor, s.art);
        EXPECT_EQ(back.m_strHintPocet, "3");

        // Every truncation is a clear archive error.
        const Bytes& good = out.GetBuffer();
        // The loop stops before the full size, so n covers each proper prefix, the empty one
        // included. The whole record is the one length that must load.
        for (std::size_t n = 0; n < good.size(); ++n) {
            CZiakPredmet bad(&s.rok);
            CArchive cut(Bytes(good.begin(), good.begin() + static_cast<long>(n)));
            EXPECT_THROW(bad.Serialize(cut), CArchiveException);
        }
    }
    // Unknown ids leave the references null; -1 is no alternative.
    CArchive ar;
    CRokObject().Serialize(ar);
    // Ids 555 and 556 belong to no record of this year, then follow importance 1 and the missing
    // alternative. No overrides come next although the year has two terms: with the subject
    // unresolved there is no flag to ask for them. The six empty strings fill the hint texts.
    ar << std::int32_t{555} << std::int32_t{556} << std::int32_t{1} << std::int32_t{-1};
    for (int i = 0; i < 6; ++i) ar << std::string();
    CZiakPredmet r(&s.rok);
    CArchive in(ar.GetBuffer());
    r.Serialize(in);
    EXPECT_EQ(r.m_pZiak, nullptr);
    EXPECT_EQ(r.m_pPredmet, nullptr);
    EXPECT_EQ(r.m_pAlternateFor, nullptr);
}

// --- seminar group and lock ----------------------------------------------------------------------------

TEST(ZiakPredmetGroups, SetSeminarGroupRules) {
    Sections s;
    // Art is taken first, so art1 heads the student's lesson list from here on. Its presence in
    // the later checks shows that changing the math group leaves lessons of other subjects alone.
    ASSERT_TRUE(s.Request(s.z, s.art)->SetSeminarGroup(1));

    // Both lessons of group 3 that admit the class.
    EXPECT_TRUE(s.r->SetSeminarGroup(3));
    EXPECT_EQ(ListItems(s.z->m_lstHodiny), (std::vector<CObject*>{s.art1, s.g3a, s.g3b}));
    EXPECT_EQ(s.r->GetSeminarGroup(), 3);

    // A locked request moves its lock along.
    EXPECT_TRUE(s.r->SetSeminarGroup(1));
    s.r->RelinkHodina(true);
    EXPECT_TRUE(s.r->IsLocked());
    EXPECT_TRUE(s.r->SetSeminarGroup(2));
    // The lock was taken on g1. After the change to group 2 it must name g2 and nothing else: a
    // lock left on g1 would point at a lesson the student no longer attends.
    EXPECT_EQ(ListItems(s.z->m_lstLockedHodiny), std::vector<CObject*>{s.g2});
    EXPECT_TRUE(s.r->IsLocked());

    // No group: nothing of the subject stays, and the lock is gone.
    EXPECT_TRUE(s.r->SetSeminarGroup(-1));
    EXPECT_EQ(ListItems(s.z->m_lstHodiny), std::vector<CObject*>{s.art1});
    EXPECT_TRUE(s.z->m_lstLockedHodiny.IsEmpty());
    EXPECT_FALSE(s.r->IsLocked());
    EXPECT_EQ(s.r->GetSeminarGroupText(), "---");

    // Group 5 exists only for another class.
    EXPECT_TRUE(s.r->SetSeminarGroup(1));
    // A refused change is not without effect. The student is in group 1 before the call, and
    // afterwards in no math group at all, so a caller cannot treat false as "nothing happened".
    EXPECT_FALSE(s.r->SetSeminarGroup(5));
    EXPECT_EQ(s.r->GetSeminarGroup(), -1);
    EXPECT_EQ(ListItems(s.z->m_lstHodiny), std::vector<CObject*>{s.art1});

    // Unlocking removes; locking copies the current lessons.
    EXPECT_TRUE(s.r->SetSeminarGroup(3));
    s.r->RelinkHodina(true);
    // Locking takes both lessons of group 3, since a group may consist of several lessons and the
    // lock has to cover the whole group.
    EXPECT_EQ(ListItems(s.z->m_lstLockedHodiny), (std::vector<CObject*>{s.g3a, s.g3b}));
    s.r->RelinkHodina(false);
    EXPECT_TRUE(s.z->m_lstLockedHodiny.IsEmpty());
}

TEST(ZiakPredmetGroups, FulfilmentAndPlacement) {
    Sections s;
    CKarta* card = s.AddCard(s.g1, false);
    // With bSimple a group is enough; without it the group's lesson also needs a placed card.
    // Group 1 with an unplaced card is therefore fulfilled in the simple sense and open in the
    // full one. Importances 6 and 4 are fulfilled with no group whatever the cards do.
    struct Case {
        const char* what;
        int nImportance;
        int nGroup;
        bool bPlaced;
        bool bSimple;
        bool bAlternativeWithGroup;
        bool bExpected;
    } cases[] = {
        {"disabled needs no lesson", 6, -1, false, false, false, true},
        {"optimize needs no lesson", 4, -1, false, false, false, true},
        {"no group", 1, -1, false, true, false, false},
        {"group, simple", 1, 1, false, true, false, true},
        {"group, unplaced card", 1, 1, false, false, false, false},
        {"group, placed card", 1, 1, true, false, false, true},
        {"alternative stands in", 1, -1, false, false, true, true},
        {"alternative stands in, simple", 1, -1, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.r->m_nImportance = c.nImportance;
        s.r->SetSeminarGroup(c.nGroup);
        // The one card is reused over the cases and its placed state is written directly, so each
        // case must set it again, just like the importance and the group above.
        card->m_nPlaced = c.bPlaced ? 1 : 0;
        CZiakPredmet* alt = s.Request(s.z, s.art, 5);
        alt->m_pAlternateFor = s.math;
        alt->SetSeminarGroup(c.bAlternativeWithGroup ? 1 : -1);
        EXPECT_EQ(s.r->IsFulfilled(c.bSimple), c.bExpected);
        EXPECT_EQ(s.r->AreHodinaPlaced(), c.nGroup >= 0 && c.bPlaced);
        s.z->RemoveZiakPredmet(s.art);
    }
}

TEST(ZiakPredmetGroups, TermOverrides) {
    Sections s;
    ASSERT_TRUE(s.rok.SetObdobieCounts(3, 1, 5));
    ASSERT_TRUE(s.r->SetSeminarGroup(1));
    // The three entries cover the three meanings: -1 keeps the request's general group, 0 is an
    // override in its own right and must not be mistaken for "none set", and 2 moves the student
    // to another group for that term.
    s.r->m_aTermSection[0] = -1;
    s.r->m_aTermSection[1] = 0;
    s.r->m_aTermSection[2] = 2;

    // Without the subject's term-sections flag the overrides do not apply.
    EXPECT_EQ(s.r->GetDbColumnValue(63, nullptr), "");
    EXPECT_EQ(s.r->GetTermMaskForGroup(1), 0xFFFFFFFFu);
    EXPECT_EQ(s.r->GetTermMaskForGroup(2), 0u);
    EXPECT_EQ(s.r->GetSeminarGroupForTerm(2), 1);

    s.math->m_bPerStudentParts = true;
    EXPECT_EQ(s.r->GetDbColumnValue(63, nullptr), "-,0,2");
    EXPECT_EQ(s.r->GetSeminarGroupForTerm(0), 1);
    EXPECT_EQ(s.r->GetSeminarGroupForTerm(1), 0);
    EXPECT_EQ(s.r->GetSeminarGroupForTerm(2), 2);
    // Bit n of the mask is term n. Group 1 holds in term 0, giving 1 << 0 = 1, and group 2 in term
    // 2, giving 1 << 2 = 4. Term 1 is overridden with 0 and so appears in neither mask.
    EXPECT_EQ(s.r->GetTermMaskForGroup(1), 1u);
    EXPECT_EQ(s.r->GetTermMaskForGroup(2), 4u);
    // The overrides hang on the general group. Once that is gone, term 2 answers -1 although its
    // entry still holds 2.
    s.r->SetSeminarGroup(-1);
    EXPECT_EQ(s.r->GetTermMaskForGroup(2), 0u);
    EXPECT_EQ(s.r->GetSeminarGroupForTerm(2), -1);
}

// --- columns and exchange rows --------------------------------------------------------------------------

TEST(ZiakPredmetColumns, GroupTextsAndQuickPosition) {
    Sections s;
    EXPECT_EQ(s.r->GetColumnText(23004), "");
    EXPECT_EQ(s.r->GetDbColumnValue(DbFieldSeminarGroup, nullptr), "-");
    EXPECT_EQ(s.r->GetDbColumnValue(DbFieldLocked, nullptr), "");
    EXPECT_EQ(s.r->GetColumnText(23003), "unlock");
    EXPECT_EQ(s.r->GetColumnText(23000), "Math");

    s.rok.m_CustomFields.SetValue("Quick position A", "x");
    // The value fits the cards placed below, read as pairs of day plus one and period: day 1,
    // period 3 gives "23" and day 3, period 5 gives "45". The later pair's card is added first, so
    // the text cannot follow the order of adding.
    s.rok.m_CustomFields.SetValue("Quick position B", "2345");
    // Without placed cards the position text is empty: the first letter with no value.
    EXPECT_EQ(s.r->GetColumnText(23018), "C");

    s.AddCard(s.g3b, true, 3, 5);
    s.AddCard(s.g3a, true, 1, 3);
    // An unplaced card of the same group must leave the position columns as they are, or the match
    // with letter B would fail.
    s.AddCard(s.g3a, false);
    ASSERT_TRUE(s.r->SetSeminarGroup(3));
    // From here the columns go by day: 23019 is day 0 with no card and shows "-", 23020 is day 1
    // with period 3, and 23022 is day 3 with period 5.
    EXPECT_EQ(s.r->GetColumnText(23018), "B");
    EXPECT_EQ(s.r->GetColumnText(23019), "-");
    EXPECT_EQ(s.r->GetColumnText(23020), "3");
    EXPECT_EQ(s.r->GetColumnText(23022), "5");
    EXPECT_EQ(s.r->GetDbColumnValue(DbFieldSeminarGroup, nullptr), "3");
    EXPECT_EQ(s.r->GetDbColumnValue(DbFieldLocked, nullptr), "0");
    EXPECT_EQ(s.r->GetSeminarGroupText(), "3");
}

TEST(ZiakPredmetExchange, ImportTable) {
    Sections s;
    ZiakPredmetNameKeys keys(&s.rok);
    ASSERT_TRUE(s.r->SetSeminarGroup(1));
    struct Case {
        int nField;
        const char* value;
        bool bOk;
    } cases[] = {
        {73, "high", true},     {73, "bogus", false},   {74, "Nothing", false}, {74, "Art", true},
        {78, "x", false},       {78, "1", true},        {62, "", false},        {62, "201", false},
        {62, "0", false},       {62, "abc", false},     {62, "5", false},       {62, "-", true},
        {78, "0", false},       {97, "3", true},        {74, "", true},
    };
    // The rows run in order on one request, so a row can depend on those before it: field 78 takes
    // "1" while there is a group, but refuses "0" after field 62 was given "-". Refused rows must
    // change nothing, so importance stays at "high" after "bogus".
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nField) + " " + c.value);
        EXPECT_EQ(s.r->SetDbColumnValue(c.nField, c.value, &keys), c.bOk);
    }
    EXPECT_EQ(s.r->m_nImportance, 2);
    EXPECT_EQ(s.r->m_pAlternateFor, nullptr);
    EXPECT_EQ(s.r->GetSeminarGroup(), 3);  // "3" through the hint section column
    EXPECT_EQ(s.r->m_strHintSection, "");  // which does not store the text
    EXPECT_EQ(s.r->GetDbColumnValue(12, &keys), "Math");
    EXPECT_EQ(s.r->GetDbColumnValue(73, &keys), "high");

    // False does not mean the value was ignored here: the text "0" is kept and the importance
    // drops to 6, the level that needs no lesson.
    EXPECT_FALSE(s.r->SetDbColumnValue(94, "0", &keys));  // stored; the base answers
    EXPECT_EQ(s.r->m_strHintPocet, "0");
    EXPECT_EQ(s.r->m_nImportance, 6);
    s.r->SetDbColumnValue(91, "Course", &keys);
    EXPECT_EQ(s.r->GetDbColumnValue(91, &keys), "Course");
}

// --- JSON -------------------------------------------------------------------------------------------------

TEST(ZiakPredmetJson, WithoutGroupAndRoundTrip) {
    Sections s;
    JSONNode none;
    s.r->ExchangeJson(none, true);
    // The member is written with an empty text rather than left out. The last part of this test
    // relies on that: reading such a node takes the student out of the group.
    EXPECT_EQ(none.FindChild("seminargroup")->GetValueText(), "");
    EXPECT_EQ(none.FindChild("locked")->GetInt(), 0);
    EXPECT_EQ(none.FindChild("alternatefor")->GetValueText(), "");
    EXPECT_EQ(none.FindChild("importance")->GetValueText(), "normal");

    ASSERT_TRUE(s.r->SetSeminarGroup(3));
    s.r->RelinkHodina(true);
    s.r->m_nImportance = 7;
    s.r->m_pAlternateFor = s.art;
    JSONNode out;
    s.r->ExchangeJson(out, true);
    // The text is taken before the request is deleted below, since nothing can be read from the
    // request afterwards.
    const std::string text = out.ToText();

    // Read into a fresh request of the same student: it places and locks the student.
    s.rok.DeleteZiakPredmet(s.r, true);
    EXPECT_TRUE(s.z->m_lstHodiny.IsEmpty());
    // Allocated raw because the year takes it over in AddZiakPredmet. The earlier request had to
    // be deleted first, or the year would refuse this one as a second request for the same student
    // and subject.
    auto* r = new CZiakPredmet(&s.rok);
    auto node = JSONNode::Parse(text);
    ASSERT_TRUE(node);
    r->ExchangeJson(*node, false);
    s.rok.AddZiakPredmet(r);
    ASSERT_TRUE(s.z->m_lstZiakPredmety.Contains(r));
    EXPECT_EQ(r->GetSeminarGroup(), 3);
    EXPECT_TRUE(r->IsLocked());
    JSONNode again;
    r->ExchangeJson(again, true);
    EXPECT_EQ(again.ToText(), text);

    // A request read without a group leaves the student in none.
    auto empty = JSONNode::Parse(none.ToText());
    r->ExchangeJson(*empty, false);
    EXPECT_EQ(r->GetSeminarGroup(), -1);
    EXPECT_FALSE(r->IsLocked());
}

// --- the year's requests -----------------------------------------------------------------------------------

TEST(ZiakPredmetYear, LinkingIsUniquePerStudentAndSubject) {
    Sections s;
    EXPECT_TRUE(s.math->m_lstZiakPredmety.Contains(s.r));
    EXPECT_TRUE(s.rok.m_lstZiakPredmety.IndexOf(s.r) >= 0);
    EXPECT_EQ(s.z->GetZiakPredmet(s.math, true), s.r);  // found, not made again

    // The year will refuse this request, so the test keeps ownership. Handing it over raw, as for
    // an accepted request, would leak it.
    auto second = std::make_unique<CZiakPredmet>(&s.rok);
    second->m_pZiak = s.z;
    second->m_pPredmet = s.math;
    s.rok.AddZiakPredmet(second.get());
    EXPECT_EQ(s.rok.m_lstZiakPredmety.IndexOf(second.get()), -1);
    EXPECT_FALSE(s.z->m_lstZiakPredmety.Contains(second.get()));
    EXPECT_EQ(s.math->m_lstZiakPredmety.GetCount(), 1);

    auto orphan = std::make_unique<CZiakPredmet>(&s.rok);  // no student: never linked
    s.rok.AddZiakPredmet(orphan.get());
    EXPECT_EQ(s.rok.m_lstZiakPredmety.GetCount(), 1);

    ASSERT_TRUE(s.r->SetSeminarGroup(3));
    s.r->RelinkHodina(true);
    // Deleting has to undo the request in five places: the student's lessons, the locked lessons,
    // and the request lists of the student, the subject and the year. A list left out would keep a
    // dangling pointer.
    s.rok.DeleteZiakPredmet(s.r, true);
    EXPECT_TRUE(s.z->m_lstHodiny.IsEmpty());
    EXPECT_TRUE(s.z->m_lstLockedHodiny.IsEmpty());
    EXPECT_TRUE(s.z->m_lstZiakPredmety.IsEmpty());
    EXPECT_TRUE(s.math->m_lstZiakPredmety.IsEmpty());
    EXPECT_TRUE(s.rok.m_lstZiakPredmety.IsEmpty());
}

// --- lesson descriptors and grid rows ---------------------------------------------------------------------

TEST(ZiakPredmetDescriptors, OnePerGroupOpenToTheClassSorted) {
    Sections s;
    // This lesson is added after those of groups 3 and 5, so the descriptor for group 2 has to
    // gather lessons that are not neighbours, while its place still follows its first lesson, g2.
    CHodina* g2b = s.AddLesson(s.math, {s.A}, 2);
    CFastDObList descriptors;
    s.r->CollectGroupDescriptors(descriptors);
    // Groups 1, 2, 3 in the order of their first lessons; group 5 is for class B only.
    ASSERT_EQ(descriptors.GetCount(), 3);
    std::vector<std::vector<CObject*>> lessons;
    for (CObject* d : descriptors) {
        const CFastObList& l = static_cast<CMHodina*>(d)->m_lstHodina;
        lessons.emplace_back(l.begin(), l.end());
    }
    EXPECT_EQ(lessons[0], std::vector<CObject*>{s.g1});
    EXPECT_EQ(lessons[1], (std::vector<CObject*>{s.g2, g2b}));
    EXPECT_EQ(lessons[2], (std::vector<CObject*>{s.g3a, s.g3b}));

    // Sorting puts the smallest group first.
    CObject* first = descriptors.GetAt(0);
    descriptors.SetAt(0, descriptors.GetAt(2));
    descriptors.SetAt(2, first);
    SortDescriptorsBySeminarGroup(descriptors);
    EXPECT_EQ(static_cast<CMHodina*>(descriptors.GetAt(0))->m_lstHodina.GetAt(0), s.g1);
    EXPECT_EQ(static_cast<CMHodina*>(descriptors.GetAt(2))->m_lstHodina.GetAt(0), s.g3a);

    // Filling again empties the owning list first.
    s.r->CollectGroupDescriptors(descriptors);
    EXPECT_EQ(descriptors.GetCount(), 3);
}

TEST(ZiakPredmetDescriptors, GridRowsOfferTheGroupsStillOpen) {
    Sections s;
    // Two cards share day 2, period 4, and the card of group 2 sits one period later. The query
    // for period 4 must therefore give k1 and k3 and leave that one out.
    CKarta* k1 = s.AddCard(s.g1, true, 2, 4);
    s.AddCard(s.g2, true, 2, 5);
    CKarta* k3 = s.AddCard(s.g3b, true, 2, 4);
    CMHodina cell;
    cell.AddHodina(s.g1);
    EXPECT_TRUE(s.z->NeedsPlacementAt(cell));
    CFastObList cards;
    s.z->OnCardsMoved(-1, -1, 2, 4, cards);
    EXPECT_EQ(std::vector<CObject*>(cards.begin(), cards.end()), (std::vector<CObject*>{k1, k3}));

    ASSERT_TRUE(s.r->SetSeminarGroup(1));
    EXPECT_FALSE(s.z->NeedsPlacementAt(cell));
    // Emptied by hand so that the check below sees just what the second call adds. Having joined
    // group 1, the student has no open math group left to be offered.
    cards.RemoveAll();
    s.z->OnCardsMoved(-1, -1, 2, 4, cards);
    EXPECT_TRUE(cards.IsEmpty());
}

TEST(ZiakPredmetColumns, EveryColumnAnswersWithAndWithoutGroup) {
    Sections s;
    s.AddCard(s.g1, true, 0, 2);
    s.AddCard(s.g3a, false);
    CZiak* lonely = s.AddStudent(s.B, "No", "Class");
    lonely->SetTrieda(nullptr);
    CZiakPredmet* orphan = s.Request(lonely, s.math);
    // The three rounds cover no group, a group with a placed card, and a group of two lessons of
    // which one has an unplaced card. Most results are dropped: the point is that the columns
    // answer in these states, also for a student without a class and with no key context.
    for (int nGroup : {-1, 1, 3}) {
        s.r->SetSeminarGroup(nGroup);
        for (CZiakPredmet* r : {s.r, orphan})
            for (int nColumn = 23000; nColumn <= 23028; ++nColumn) r->GetColumnText(nColumn);
        for (CZiak* z : {s.z, lonely}) {
            for (int nColumn = 2001; nColumn <= 2010; ++nColumn) z->GetColumnText(nColumn);
            for (int nField = 0; nField <= 107; ++nField) z->GetDbColumnValue(nField, nullptr);
        }
        for (int nField = 0; nField <= 107; ++nField) s.r->GetDbColumnValue(nField, nullptr);
    }
    EXPECT_EQ(s.r->GetColumnText(23004), "#1101 : 3");
}

TEST(ZiakPredmetProperties, ColumnsInTheirOrder) {
    School s;
    CTrieda* a = s.AddClass("1.A");
    CZiak* z = s.AddStudent(a, "Ann", "Lee");
    CZiakPredmet* r = s.Request(z, s.AddSubject("Art"));
    CXList properties(true);
    r->GetProperties(properties);
    std::vector<int> ids;
    for (CObject* p : properties) ids.push_back(static_cast<const CProperty*>(p)->m_nId);
    // The order of the list is what counts here, not the numbers: 23007 stands before 23006.
    // Sorting the ids before comparing would make the test blind to a changed order.
    EXPECT_EQ(ids, (std::vector<int>{23000, 23004, 23001, 23005, 23007, 23006, 23016, 23017}));
    CXList studentProperties(true);
    z->GetProperties(studentProperties);
    ASSERT_GE(studentProperties.GetCount(), 6);
    EXPECT_EQ(static_cast<const CProperty*>(studentProperties.GetAt(1))->m_nId, 1);
}

TEST(ZiakPredmetOrder, PickOrderIsRankThenUnfulfilledThenSubject) {
    School s;
    CTrieda* a = s.AddClass("1.A");
    CZiak* z = s.AddStudent(a, "Ann", "Lee");
    // Sets up one request with a chosen subject id. A placed one needs both a placed card and the
    // group to count as fulfilled, which is checked at once, because a half set up request would
    // sort as open and give a misleading failure later.
    const auto request = [&](const char* name, int nSubjectId, int nImportance, bool bPlaced) {
        CPredmet* p = s.AddSubject(name);
        p->m_nRecordId = nSubjectId;
        CZiakPredmet* r = s.Request(z, p, nImportance);
        if (bPlaced) {
            s.AddCard(s.AddLesson(p, {a}, 1), true);
            EXPECT_TRUE(r->SetSeminarGroup(1));
            EXPECT_TRUE(r->IsFulfilled(false)) << name;
        }
        return r;
    };
    // Given scrambled; each named by its place in the expected order.
    CZiakPredmet* unknown = request("i", 1, 9, false);
    CZiakPredmet* disabled = request("h", 4, ImportanceDisabled, false);
    CZiakPredmet* normalPlaced = request("e", 5, ImportanceNormal, true);
    CZiakPredmet* alternative2 = request("f", 8, ImportanceAlternative2, false);
    CZiakPredmet* strictOpen = request("a", 7, ImportanceStrict, false);
    CZiakPredmet* high = request("c", 2, ImportanceHigh, false);
    // A large subject id does not spill into the fulfilment: still before the placed request.
    CZiakPredmet* normalOpen = request("d", 1500, ImportanceNormal, false);
    CZiakPredmet* alternative = request("g", 9, ImportanceAlternative, false);
    CZiakPredmet* strictPlaced = request("b", 3, ImportanceStrict, true);
    // The ids work against the wanted order: the open strict request has subject 7 and the placed
    // one subject 3, yet the open one comes first. Being unfulfilled thus outweighs the subject
    // id, and the rank outweighs both.
    std::vector<CZiakPredmet*> all = {unknown, disabled,   normalPlaced, alternative2, strictOpen,
                                      high,    normalOpen, alternative,  strictPlaced};
    const std::vector<CZiakPredmet*> given = all;
    SortCourseRequests(all, 0, static_cast<int>(all.size()) - 1);
    EXPECT_EQ(all, (std::vector<CZiakPredmet*>{strictOpen, strictPlaced, high, normalOpen, normalPlaced, alternative,
                                               alternative2, disabled, unknown}));

    // Only the range moves; an empty or one-request range and a range past the end are safe.
    std::vector<CZiakPredmet*> part = given;
    // Both ends belong to the range. Places 3 to 5 hold alternative2, strictOpen and high, and
    // become strictOpen, high and alternative2, while the other six requests keep their places.
    SortCourseRequests(part, 3, 5);
    EXPECT_EQ(part, (std::vector<CZiakPredmet*>{unknown, disabled, normalPlaced, strictOpen, high, alternative2,
                                                normalOpen, alternative, strictPlaced}));
    for (auto [nFirst, nLast] : std::vector<std::pair<int, int>>{{4, 4}, {5, 2}, {0, -1}, {-3, 0}}) {
        part = given;
        SortCourseRequests(part, nFirst, nLast);
        EXPECT_EQ(part, given) << nFirst << ".." << nLast;
    }
    part = given;
    // The end is cut to the list: just places 7 and 8 are sorted, holding alternative and
    // strictPlaced. These change places, which leaves alternative at the back.
    SortCourseRequests(part, 7, 40);
    EXPECT_EQ(part.back(), alternative);
    std::vector<CZiakPredmet*> none;
    SortCourseRequests(none, 0, -1);
    EXPECT_TRUE(none.empty());
}
