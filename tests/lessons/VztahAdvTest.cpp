// Advanced card relationships: defaults, the type and apply-to tables, texts, the class
// grid test, the version gates of the archive form, the JSON form, the year's deletes
// and whole-year round trips.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/JSONNode.h"
#include "fixtures/SchoolGenerator.h"
#include "lessons/CMHodina.h"
#include "lessons/CVztahAdv.h"
#include "model/CRok.h"
#include "platform/CArchive.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "students/CZiak.h"
#include "support/ArchiveTestUtil.h"
#include "support/TestDocument.h"

namespace {

/// A small year: two records of each kind the relationship names.
struct Year {
    CTestDocument doc;
    // The record members below call helpers that use `rok` while the struct is still being built.
    // Members are initialised in declaration order, so `doc` and `rok` must stay at the top and
    // the classes must come before the students that join them.
    CRok rok{&doc};
    CUcitel* t1 = Add<CUcitel>("T1");
    CUcitel* t2 = Add<CUcitel>("T2");
    CTrieda* c1 = AddClass("1A");
    CTrieda* c2 = AddClass("1B");
    CPredmet* s1 = Add<CPredmet>("Ma");
    CPredmet* s2 = Add<CPredmet>("En");
    CUcebna* r1 = Add<CUcebna>("R1");
    CUcebna* r2 = Add<CUcebna>("R2");
    CZiak* z1 = AddStudent(c1, "Anna");
    CZiak* z2 = AddStudent(c2, "Boris");

    template <class T>
    T* Add(const std::string& name) {
        auto* p = new T;
        // The long name differs from the short one, so an expected text such as "T1, T2" also
        // proves that short names are shown.
        p->m_strName = name + " long";
        p->m_strShortName = name;
        // The type picks the matching list of the year at compile time. A type without a branch
        // here would be created and returned without entering the year.
        if constexpr (std::is_same_v<T, CUcitel>) rok.AddUcitel(p);
        if constexpr (std::is_same_v<T, CPredmet>) rok.AddPredmet(p);
        if constexpr (std::is_same_v<T, CUcebna>) rok.AddUcebna(p);
        return p;
    }
    CTrieda* AddClass(const std::string& name) {
        auto* p = new CTrieda;
        // The class is tied to the year before its default groups are made, and it joins the
        // year's list after that.
        p->AttachToRok(&rok);
        p->m_strName = p->m_strShortName = name;
        p->CreateDefaultSkupina(false);
        rok.AddTrieda(p, true);
        return p;
    }
    CZiak* AddStudent(CTrieda* pTrieda, const std::string& name) {
        auto* z = new CZiak(&rok);
        z->m_strFirstName = name;
        z->m_strLastName = "Novak";
        // The display name is put together from first and last name, so both must be set before
        // this line.
        z->m_strName = z->FormatFullName();
        rok.AddZiak(z);
        z->SetTrieda(pTrieda);
        return z;
    }
    /// A new relationship owned by the year's list.
    CVztahAdv* AddVztah() {
        auto* p = new CVztahAdv;
        // Setting the owner also creates the two position grids, which are null until then. Code
        // that touches the grids relies on this call.
        p->SetOwner(&rok);
        rok.m_lstVztahyAdv.Add(p);
        return p;
    }
};

std::string ToJson(CVztahAdv& v) {
    JSONNode node;
    // One method serves both directions, true for writing and false for reading. That is why even
    // the writing helper needs a relationship it may change.
    v.ExchangeJson(node, true);
    return node.ToText();
}

void FromJson(CVztahAdv& v, const std::string& text) {
    auto node = JSONNode::Parse(text);
    // A failed assertion leaves this helper but not the calling test, so text that cannot be
    // parsed is reported and the relationship stays as it was.
    ASSERT_TRUE(node) << text;
    v.ExchangeJson(*node, false);
}

/// A relationship with every field away from its default.
void FillAll(Year& y, CVztahAdv& v) {
    // The relationship needs an owner before this call, because the last two lines write into its
    // position grids. Type 22 is one with a side B, so both halves of the data matter.
    v.m_nApplyTo = 3;
    v.m_bAllUcitelA = 0;
    v.m_lstUcitelA.AddTail(y.t1);
    v.m_bAllUcitelB = 0;
    v.m_lstUcitelB.AddTail(y.t2);
    v.m_bAllTriedaA = 0;
    v.m_lstTriedaA.AddTail(y.c1);
    v.m_bAllTriedaB = 0;
    v.m_lstTriedaB.AddTail(y.c2);
    v.m_bAllPredmetA = 0;
    v.m_lstPredmetA.AddTail(y.s1);
    v.m_lstPredmetA.AddTail(y.s2);
    v.m_bAllPredmetB = 1;  // the flag stands, the selection is kept
    v.m_lstPredmetB.AddTail(y.s2);
    v.m_nFilterA = 5;
    v.m_nFilterB = 6;
    v.m_bAllUcebne = 0;
    v.m_lstUcebne.AddTail(y.r2);
    v.m_bZiaci = 1;
    v.m_lstZiaci.AddTail(y.z2);
    v.m_nType = 22;
    v.m_nParam1 = 4;
    v.m_nParam2 = -2;
    v.m_nImportance = 3;
    v.m_strNote = "note";
    v.m_nPoradie = 9;
    v.m_bEnabled = false;
    v.m_rgbColor = RGB(0x12, 0x34, 0x56);
    // The two grids get different values at different places, so a swap of A and B would show up
    // in a comparison.
    v.m_pPositionsA->AccessCellsAt(0, 0, 2, 3, nullptr, CVolno::OpSet(0));
    v.m_pPositionsB->AccessCellsAt(0, 0, 4, 1, nullptr, CVolno::OpSet(2));
}

// --- defaults and the tables -----------------------------------------------------------------

TEST(VztahAdv, NewRelationshipAndItsOwner) {
    CVztahAdv v;
    // Type 81 is the last valid number and has an empty name, so a new relationship shows no type
    // until one is chosen.
    EXPECT_EQ(v.m_nType, 81);
    EXPECT_EQ(v.m_nApplyTo, 0);
    for (int flag : {v.m_bAllUcitelA, v.m_bAllUcitelB, v.m_bAllTriedaA, v.m_bAllTriedaB, v.m_bAllPredmetA,
                     v.m_bAllPredmetB, v.m_bAllUcebne})
        EXPECT_EQ(flag, 1);
    EXPECT_EQ(v.m_bZiaci, 0);
    EXPECT_EQ(v.m_nImportance, 1);
    EXPECT_EQ(v.m_nPoradie, -1);
    EXPECT_EQ(v.m_rgbColor, RGB(255, 255, 255));
    EXPECT_TRUE(v.m_bEnabled);
    // The grids appear with the owner; the second half of the test checks that each points back to
    // this relationship and to the year.
    EXPECT_FALSE(v.m_pPositionsA);
    EXPECT_EQ(v.GetTypeName(v.m_nType), "");

    Year y;
    v.SetOwner(&y.rok);
    EXPECT_EQ(v.m_pRok, &y.rok);
    EXPECT_EQ(v.m_nTableType, 12);
    EXPECT_STREQ(v.GetJsonTableName(), "cardrelationships");
    for (CVolno* pGrid : {v.m_pPositionsA.get(), v.m_pPositionsB.get()}) {
        ASSERT_TRUE(pGrid);
        EXPECT_EQ(pGrid->m_nKind, VolnoKindRelation);
        EXPECT_EQ(pGrid->m_pOwner, &v);
        EXPECT_EQ(pGrid->m_pRok, &y.rok);
    }
}

TEST(VztahAdv, TypeNamesAndCheckKinds) {
    // Untranslated text ids come back as themselves; one translated id shows it is translated.
    RegisterTranslation("#3453", "Gaps");
    struct Row {
        const char* name;
        int nCheck;
    };
    // The position in the table is the type number, so a row must not be moved or inserted in the
    // middle. A check kind of -1 means the type has none.
    const Row rows[CVztahAdv::kTypeCount] = {
        {"#3458", 14}, {"#3486", 34}, {"#2978", -1}, {"Gaps (#3452)", 5}, {"#3460", 21},
        {"#3461", 22}, {"#3472", 40}, {"#3478", 63}, {"#3478 (#3876)", 64}, {"#3459", 19},
        {"#3454", 8}, {"#3087", -1}, {"#3456", 11}, {"#3455", 9}, {"#3484 (A=B)", 50},
        {"#3098", 4}, {"#3451", 2}, {"#3240", 61}, {"#3463 (#3452)", 27}, {"#3464", 28},
        {"#3462", 24}, {"#3485", 33}, {"#3475 (#3474)", 43}, {"#3471", 39}, {"#3290", 67},
        {"#3291", 66}, {"#4437", 52}, {"#3480", 53}, {"#3461 (Israel)", 69}, {"Gaps", 6},
        {"#3626 (A<B)", 54}, {"#3733", 56}, {"#3736", 12}, {"#3737", 13}, {"#3759", 46},
        {"#3767", -1}, {"#3451 (#3879)", 3}, {"#3472 (A&B)", -1}, {"#3456 (#3457)", 10}, {"#3868", -1},
        {"#3873", 47}, {"#3874", 48}, {"#3875", 49}, {"#3869", -1}, {"#3864", -1},
        {"#3865", -1}, {"#3866", -1}, {"#3867", -1}, {"#3914", 26}, {"#3916", -1},
        {"#3917", -1}, {"#3918", -1}, {"#4187", -1}, {"#4188", -1}, {"#3971", 68},
        {"#4189", -1}, {"#4190", -1}, {"#4191", -1}, {"#4192", -1}, {"#4260", -1},
        {"#4261", -1}, {"#4266", -1}, {"#4318", -1}, {"#4319", -1}, {"#4320", -1},
        {"#4293", -1}, {"#4294", -1}, {"#4304", 72}, {"#4306", 74}, {"#4305", 73},
        {"#4307", 75}, {"#4369", -1}, {"#4368", -1}, {"Max free days between cards per all weeks", 25},
        {"#3910", 16}, {"#4442", -1}, {"#3475", 57}, {"#4443", -1}, {"#4444", -1},
        {"#4447", -1}, {"#4449", 65}, {"", -1},
    };
    // Types 3 and 29 share the translated id: one shows "Gaps (#3452)" and the other plain "Gaps".
    // This proves that the lookup happens inside a composed name as well.
    for (int t = 0; t < CVztahAdv::kTypeCount; ++t) {
        EXPECT_EQ(CVztahAdv::GetTypeName(t), rows[t].name) << "type " << t;
        EXPECT_EQ(CVztahAdv::GetCheckKind(t), rows[t].nCheck) << "type " << t;
    }
    // Valid types run from 0 to 81, so 82 is the first number past the end. Such numbers give an
    // empty name and no check kind.
    for (int t : {-1, 82, 1000}) {
        EXPECT_EQ(CVztahAdv::GetTypeName(t), "");
        EXPECT_EQ(CVztahAdv::GetCheckKind(t), -1);
    }
    // Translations are shared by the whole test program. Mapping the id to itself restores the
    // untranslated result for later tests.
    RegisterTranslation("#3453", "#3453");
}

TEST(VztahAdv, ApplyToNamesAndTypeParts) {
    const char* names[] = {"#3053", "#3054", "#3085", "#3088", "#3115", "#3681", "#3682", "#3880",
                           "#3891", "#3892", "#3893", "#4333", "#4332", "#3054#4334", "#4331"};
    for (int a = 0; a < 15; ++a) EXPECT_EQ(CVztahAdv::GetApplyToName(a), names[a]) << a;
    // Unlike an unknown type, an unknown apply-to value is shown with its number.
    EXPECT_EQ(CVztahAdv::GetApplyToName(15), "???15");
    EXPECT_EQ(CVztahAdv::GetApplyToName(-1), "??" "?-1");

    // Which parts each type uses, as sets over all 82 types.
    auto typesWhere = [](const std::function<bool(int)>& f) {
        // The numbers are collected in ascending order, so each expected list must be sorted too.
        // One type changed in any table shows up as a difference in the list.
        std::vector<int> out;
        for (int t = 0; t < CVztahAdv::kTypeCount; ++t)
            if (f(t)) out.push_back(t);
        return out;
    };
    using V = std::vector<int>;
    EXPECT_EQ(typesWhere(CVztahAdv::HasSideB), (V{1, 11, 14, 21, 22, 30, 34, 37, 40, 41, 42, 44, 45, 49, 76}));
    EXPECT_EQ(typesWhere(CVztahAdv::HasNoSideA), (V{2, 35, 44, 45, 46, 47, 52, 53, 62, 65, 66}));
    // The predicate is negated where most types use the part, which keeps the listed set to the
    // exceptions.
    EXPECT_EQ(typesWhere([](int t) { return !CVztahAdv::UsesParam1(t); }),
              (V{2, 21, 34, 35, 40, 41, 42, 44, 45, 46, 47, 49, 55, 60, 62, 63, 64, 65, 66, 76, 81}));
    EXPECT_EQ(typesWhere(CVztahAdv::UsesParam2), (V{10, 11}));
    EXPECT_EQ(typesWhere([](int t) { return !CVztahAdv::UsesPositions(t); }),
              (V{2, 35, 44, 45, 46, 47, 50, 51, 52, 53, 62, 65, 66, 71, 72, 81}));
    EXPECT_EQ(typesWhere([](int t) { return CVztahAdv::UsesUcebne(t, 0); }), (V{39, 50, 51}));
    // With 0 as the second argument three types use rooms; with 4 all 82 do, whatever the type.
    EXPECT_EQ(typesWhere([](int t) { return CVztahAdv::UsesUcebne(t, 4); }).size(), 82u);
    EXPECT_EQ(typesWhere([](int t) { return !CVztahAdv::GetParamLabel(t).empty(); }),
              (V{0, 1, 10, 11, 14, 22, 26, 32, 33, 74}));
    EXPECT_EQ(CVztahAdv::GetParamLabel(74), "#2926");
    EXPECT_EQ(CVztahAdv::GetParamLabel(11), "#2928");
    EXPECT_EQ(CVztahAdv::GetParamLabel(33), "#3097");
    EXPECT_EQ(CVztahAdv::GetTypeDescription(10), "#4357");
    EXPECT_EQ(CVztahAdv::GetTypeDescription(11), "#4439");
    EXPECT_EQ(CVztahAdv::GetTypeDescription(12), "");
}

// --- texts ---------------------------------------------------------------------------------

TEST(VztahAdv, TypeAndInfoTexts) {
    CVztahAdv v;
    struct Case {
        int nType, nParam1, nParam2, nImportance;
        const char* text;
    };
    const Case cases[] = {
        {3, 0, 0, 1, "#3453 (#3452): 0"},     // always shows param1
        {1, 0, 0, 1, "#3486"},                // shows param1 only when not 0
        {1, 5, 0, 1, "#3486: 5"},
        {10, 2, 3, 2, "#3066 - #3454: 2 / 3"},
        {81, 0, 0, 0, "#3065 - "},
        {11, 0, -1, 4, "#3087 / -1"},
    };
    // One object serves all rows, so each row sets all four fields. Type 10 with parameters 2 and
    // 3 and importance 2 builds up as "#3066 - ", the name "#3454", ": 2" and " / 3". Importance 1
    // and 4 add no prefix.
    for (const Case& c : cases) {
        v.m_nType = c.nType;
        v.m_nParam1 = c.nParam1;
        v.m_nParam2 = c.nParam2;
        v.m_nImportance = c.nImportance;
        EXPECT_EQ(v.GetTypeText(), c.text) << c.nType;
    }
    // The type is still 11 from the last row. Parameter 7 must not appear, while the importance
    // prefix does.
    v.m_nParam1 = 7;
    v.m_nImportance = 0;
    EXPECT_EQ(v.GetInfoText(), "#3065 - #3087");  // no parameters in the info text
}

TEST(VztahAdv, ConditionObjectsSubjectsAndCaption) {
    Year y;
    CVztahAdv& v = *y.AddVztah();
    // From here on the two sides differ on purpose: teachers are limited on side A, classes on
    // side B, and subjects on both. A text that reads the wrong side gives a different result.
    v.m_nType = 14;  // has a side B
    v.m_bAllUcitelA = 0;
    v.m_lstUcitelA.AddTail(y.t1);
    v.m_lstUcitelA.AddTail(y.t2);
    v.m_lstUcitelB.AddTail(y.t2);  // ignored: all teachers B
    v.m_bAllTriedaB = 0;
    v.m_lstTriedaB.AddTail(y.c2);
    v.m_bAllPredmetA = 0;
    v.m_lstPredmetA.AddTail(y.s1);
    v.m_bAllPredmetB = 0;
    v.m_lstPredmetB.AddTail(y.s2);
    v.m_nParam1 = 2;

    const char* conditions[] = {"T1, T2", "#1868", "#3756", "#1868", "#3116", "#2604: #1868", "Grades: #1868",
                                "#3202: #1868", "T1, T2", "T1, T2", "Ma", "Section numbers",
                                "Section numbers per subject", "", "#1032"};
    // The index into the expected texts is the apply-to value. Values 0, 8 and 9 name the
    // teachers, 1 and 3 the classes, and 10 the subjects, while 13 has no condition text.
    for (int a = 0; a < 15; ++a) {
        v.m_nApplyTo = a;
        EXPECT_EQ(v.GetConditionText(), conditions[a]) << a;
    }
    v.m_nApplyTo = 99;
    EXPECT_EQ(v.GetConditionText(), "");

    v.m_nApplyTo = 0;
    // The objects text leaves out what the condition text already names. For value 0 that is the
    // teachers, so the classes of both sides remain, followed by parameter 2 with its label. Value
    // 1 keeps the teachers instead, and value 2 shows both.
    EXPECT_EQ(v.GetObjectsText(), "#1868 - 1B | 2 #3097");
    v.m_nApplyTo = 1;
    EXPECT_EQ(v.GetObjectsText(), "T1, T2 - #3055 | 2 #3097");
    v.m_nApplyTo = 2;
    EXPECT_EQ(v.GetObjectsText(), "T1, T2 - #3055 | #1868 - 1B | 2 #3097");
    EXPECT_EQ(v.GetSubjectsText(), "Ma - En");
    v.m_nApplyTo = 10;
    // With value 10 the subjects are the condition, and side B disappears from the subjects text
    // even though type 14 has one.
    EXPECT_EQ(v.GetSubjectsText(), "Ma");
    v.m_nType = 0;  // no side B, no param1 part
    v.m_nApplyTo = 4;
    EXPECT_EQ(v.GetObjectsText(), "T1, T2 | #1868");
    v.m_bAllPredmetA = 1;
    EXPECT_EQ(v.GetSubjectsText(), "#1297");
    v.m_nApplyTo = 10;
    // The text for all subjects depends on where it stands: "#3590" as a condition, "#1297" in the
    // subjects text.
    EXPECT_EQ(v.GetConditionText(), "#3590");

    // Selecting every teacher with the all-flag keeps the list but shows the all-text.
    v.m_bAllUcitelA = 1;
    v.m_nApplyTo = 8;
    EXPECT_EQ(v.GetConditionText(), "#3055");
    EXPECT_EQ(v.GetTeachersText(), "#1300");
    EXPECT_EQ(v.GetTeachers2Text(), "#1300");
    v.m_bAllUcitelA = 0;
    EXPECT_EQ(v.GetTeachersText(), "T1, T2");

    v.m_nType = 5;
    // The caption is a stored string that plain field writes do not refresh, so it has to be
    // rebuilt after each change. For type 5 it joins the teachers of side A and the type name with
    // " - ".
    v.BuildCaption();
    EXPECT_EQ(v.m_strCaption, "T1, T2 - #3461");
    v.m_nType = 2;  // the subjects stand first
    v.BuildCaption();
    EXPECT_EQ(v.m_strCaption, "#1300 - #2978");
}

TEST(VztahAdv, StudentsText) {
    Year y;
    CVztahAdv& v = *y.AddVztah();
    // The untranslated id has no place for a number, so a format with "%d" is registered to make
    // the count visible.
    RegisterTranslation("#3381", "%d students");
    v.m_bAllTriedaA = 0;
    v.m_lstTriedaA.AddTail(y.c2);
    EXPECT_EQ(v.GetStudentsText(), "#2604: 1B");
    v.m_bZiaci = 1;
    // Once students are selected individually, the class list no longer matters, and an empty
    // selection reads as zero students.
    EXPECT_EQ(v.GetStudentsText(), "0 students");
    const std::string a = y.z1->GetName(), b = y.z2->GetName();
    const std::vector<std::string> expected = {a, a + "," + b, a + "," + b + "," + a, "4 students"};
    for (const std::string& text : expected) {
        // The current count picks the student, so Anna and Boris alternate and the list keeps
        // repeats. Up to three entries are named; the fourth switches the text to a count.
        v.m_lstZiaci.AddTail(v.m_lstZiaci.GetCount() % 2 ? y.z2 : y.z1);
        EXPECT_EQ(v.GetStudentsText(), text);
    }
    RegisterTranslation("#3381", "#3381");
}

// --- the class grid's test -------------------------------------------------------------------

TEST(VztahAdv, ContainsByApplyToAndSides) {
    Year y;
    CVztahAdv& v = *y.AddVztah();
    v.m_nType = 0;
    v.m_bAllTriedaA = 0;
    v.m_lstTriedaA.AddTail(y.c1);
    v.m_bAllPredmetA = 0;
    v.m_lstPredmetA.AddTail(y.s1);
    CMHodina cell;
    cell.m_pTrieda = y.c1;
    cell.m_pPredmet = y.s1;
    for (int a = 0; a < 15; ++a) {
        v.m_nApplyTo = a;
        // Class and subject of the cell match side A in each round, so the apply-to value alone
        // decides. The values left out give false even with a perfect match.
        const bool bExpected = a == 1 || a == 2 || a == 3 || a == 6 || a == 7 || a == 10;
        EXPECT_EQ(v.Contains(cell), bExpected) << "apply-to " << a;
    }

    // Value 1 is one of the matching values, so from here on the results depend on the lists and
    // flags.
    v.m_nApplyTo = 1;
    cell.m_pTrieda = y.c2;
    EXPECT_FALSE(v.Contains(cell));
    v.m_bAllTriedaA = 1;  // every class, even none
    EXPECT_TRUE(v.Contains(cell));
    cell.m_pTrieda = nullptr;
    EXPECT_TRUE(v.Contains(cell));
    // A cell without a class can match through the all-classes flag, but a cell without a subject
    // cannot match.
    cell.m_pPredmet = nullptr;
    EXPECT_FALSE(v.Contains(cell));
    // A subject covered only through the all-subjects flag does not match.
    cell.m_pPredmet = y.s1;
    v.m_bAllPredmetA = 1;
    EXPECT_FALSE(v.Contains(cell));

    // Side B counts only for the types that have one.
    v.m_bAllPredmetB = 0;
    v.m_lstPredmetB.AddTail(y.s1);
    // Side A cannot match any more because of its all-subjects flag, and type 0 ignores side B.
    // Changing to type 1 brings side B in, whose classes are still unrestricted.
    EXPECT_FALSE(v.Contains(cell));
    v.m_nType = 1;
    EXPECT_TRUE(v.Contains(cell));
    v.m_bAllTriedaB = 0;
    v.m_lstTriedaB.AddTail(y.c2);
    cell.m_pTrieda = y.c1;
    // Class and subject must match on the same side. Side A accepts the class but not the subject,
    // side B the subject but not class 1A, so the two halves do not add up to a match.
    EXPECT_FALSE(v.Contains(cell));
}

// --- copies and subjects ------------------------------------------------------------------------

TEST(VztahAdv, CopyFromTakesTheRuleAndDeepCopiesTheGrids) {
    Year y;
    CVztahAdv& src = *y.AddVztah();
    FillAll(y, src);
    src.BuildCaption();
    CVztahAdv copy;
    // The target has no owner of its own; the copy gives it the year and its own grids, as the
    // checks below show.
    copy.CopyFrom(src);

    EXPECT_EQ(ToJson(copy), [&] {
        // Colour and order are not copied: compare with the source carrying the copy's.
        const COLORREF colour = src.m_rgbColor;
        const int order = src.m_nPoradie;
        // The source borrows the copy's colour and order for one export and gets its own back
        // before the lambda returns, so the later checks see it unchanged.
        src.m_rgbColor = copy.m_rgbColor;
        src.m_nPoradie = copy.m_nPoradie;
        std::string text = ToJson(src);
        src.m_rgbColor = colour;
        src.m_nPoradie = order;
        return text;
    }());
    EXPECT_EQ(copy.m_rgbColor, RGB(255, 255, 255));
    EXPECT_EQ(copy.m_nPoradie, -1);
    EXPECT_EQ(copy.m_pRok, &y.rok);
    EXPECT_EQ(copy.m_strCaption, src.m_strCaption);
    // The JSON form leaves out the students, and it hides the side B subjects behind the all-flag,
    // so the text comparison above cannot cover these two lists.
    EXPECT_TRUE(copy.m_lstZiaci.IsSameSet(src.m_lstZiaci));
    EXPECT_TRUE(copy.m_lstPredmetB.IsSameSet(src.m_lstPredmetB));
    ASSERT_NE(copy.m_pPositionsA.get(), src.m_pPositionsA.get());
    EXPECT_EQ(copy.m_pPositionsA->m_pOwner, &copy);
    EXPECT_TRUE(copy.m_pPositionsA->Equals(*src.m_pPositionsA));
    EXPECT_TRUE(copy.m_pPositionsB->Equals(*src.m_pPositionsB));
    // Writing to a cell that `FillAll` did not touch separates the grids. If the copy shared its
    // cells with the source, they would still be equal.
    src.m_pPositionsA->AccessCellsAt(0, 0, 0, 1, nullptr, CVolno::OpSet(0));
    EXPECT_FALSE(copy.m_pPositionsA->Equals(*src.m_pPositionsA));
}

TEST(VztahAdv, GetSubjectsBySide) {
    Year y;
    CVztahAdv& v = *y.AddVztah();
    CFastObList out;
    // A teacher is put in first to show that the call empties the list. With the all-flag set, the
    // result is as long as the year's subject list.
    out.Add(y.t1);
    v.GetSubjects(out, false);
    EXPECT_EQ(out.GetCount(), y.rok.m_lstPredmety.GetCount());
    v.m_bAllPredmetB = 0;
    v.m_lstPredmetB.AddTail(y.s2);
    v.GetSubjects(out, true);
    ASSERT_EQ(out.GetCount(), 1);
    EXPECT_EQ(out.GetAt(0), y.s2);
}

// --- the archive form -----------------------------------------------------------------------

/// What a hand-written stream of one format version carries, as the version gates say.
struct Gate {
    int nVersion;
    bool bCommon, bSideB, bRooms, bFilters, bNote, bZiaci, bOrder;
    int nTypeStored, nTypeLoaded;
    bool bWhite;  ///< the colour is set to white after loading
};

/// A position grid of kind 5 with every cell available, in the form of the version.
void WriteGrid(CArchive& ar, int nVersion) {
    // The size depends on the version. From 259 on, one zero byte after the kind stands for the
    // whole grid. Version 255 has the kind and 10 * 32 = 320 cells, 321 integers in all; version
    // 100 also has the week count, which makes 322.
    PutInt32(ar, VolnoKindRelation);
    if (nVersion >= 259) {
        ar << std::uint8_t{0};
        return;
    }
    int nDays = 10, nPeriods = 32;
    if (nVersion < 225 && nVersion >= 21) PutInt32(ar, 1);  // weeks
    if (nVersion < 100) nPeriods = 19;
    if (nVersion < 23) nDays = 7;
    for (int i = 0; i < nDays * nPeriods; ++i) PutInt32(ar, kVolnoAvailable);
}

std::vector<std::uint8_t> WriteStream(const Year& y, const Gate& g) {
    CArchive ar;
    // The stream has no field names, so the order of these writes is the format itself. A value in
    // the wrong place or behind the wrong gate would shift everything after it.
    if (g.bCommon) {
        CRokObject common;
        common.m_nRecordId = 42;
        // Name, id, colour and enabled switch are chosen to differ from what the test puts into
        // the target, so each check can tell stored values from kept ones.
        common.m_strName = "stored";
        common.m_rgbColor = RGB(1, 2, 3);
        common.m_bEnabled = false;
        common.Serialize(ar);
    }
    for (int flag : {0, 0, 0, 0, 0}) PutInt32(ar, flag);  // all teachers A, classes A/B, subjects A/B
    PutIdList(ar, {y.c1->m_nRecordId, 999});              // classes A (999 names no class)
    PutIdList(ar, {y.c2->m_nRecordId});                   // classes B
    PutIdList(ar, {y.s1->m_nRecordId});                   // subjects A
    PutIdList(ar, {y.s2->m_nRecordId});                   // subjects B
    PutIdList(ar, {y.t1->m_nRecordId});                   // teachers A
    PutInt32(ar, g.nTypeStored);
    PutInt32(ar, 3);
    PutInt32(ar, 4);
    WriteGrid(ar, g.nVersion);
    WriteGrid(ar, g.nVersion);
    if (g.bSideB) {
        PutInt32(ar, 0);
        PutIdList(ar, {y.t2->m_nRecordId});
        PutInt32(ar, 7);  // apply-to
        PutInt32(ar, 2);  // importance
    }
    if (g.bRooms) {
        PutInt32(ar, 0);
        PutIdList(ar, {y.r2->m_nRecordId});
    }
    if (g.bFilters) {
        PutInt32(ar, 5);
        PutInt32(ar, 6);
    }
    if (g.bNote) ar << std::string("stored note");
    if (g.bZiaci) {
        PutInt32(ar, 1);
        // The -1 names no student and must be dropped on loading, just as 999 is for the classes.
        PutIdList(ar, {y.z2->m_nRecordId, -1});
    }
    if (g.bOrder) PutInt32(ar, 8);
    return ar.GetBuffer();
}

TEST(VztahAdv, ArchiveVersionGates) {
    //  version  common sideB  rooms  filter note   ziaci  order  stored loaded white
    const Gate gates[] = {
        {100, false, false, false, false, false, false, false, 8, 9, true},
        {101, false, true, false, false, false, false, false, 12, 13, true},
        {107, false, true, false, false, false, false, false, 7, 7, true},
        {108, false, true, true, false, false, false, false, 7, 7, true},
        {118, false, true, true, false, false, false, false, 7, 7, true},
        {119, false, true, true, true, false, false, false, 7, 7, true},
        {220, false, true, true, true, false, false, false, 8, 9, true},
        {221, true, true, true, true, false, false, false, 8, 9, true},
        {255, true, true, true, true, false, false, false, 8, 9, true},
        {255, true, true, true, true, false, false, false, 7, 7, true},
        {256, true, true, true, true, false, false, false, 8, 8, true},
        {283, true, true, true, true, false, false, false, 80, 80, true},
        {284, true, true, true, true, true, false, false, 80, 80, true},
        {331, true, true, true, true, true, false, false, 80, 80, true},
        {332, true, true, true, true, true, true, false, 80, 80, true},
        {500, true, true, true, true, true, true, false, 80, 80, true},
        {501, true, true, true, true, true, true, true, 80, 80, true},
        {502, true, true, true, true, true, true, true, 80, 80, false},
        {801, true, true, true, true, true, true, true, 81, 81, false},
        {802, true, true, true, true, true, true, true, 81, 81, false},
    };
    // Most rows come in pairs around a version where a part was added, such as 107 and 108 for the
    // rooms. Before version 256, types from 8 up are stored one lower: 8 loads as 9 and 12 as 13,
    // while 7 stays. From 256 on the number is taken as it is.
    for (const Gate& g : gates) {
        SCOPED_TRACE(g.nVersion);
        Year y;
        const std::vector<std::uint8_t> bytes = WriteStream(y, g);
        // Loading takes the format version from the document, so it must be set before `Serialize`
        // runs. The ids in the stream belong to the same year, where they can be found again.
        y.doc.m_nVersion = g.nVersion;

        // A relationship whose fields show what loading keeps.
        CVztahAdv v;
        v.SetOwner(&y.rok);
        v.m_strName = "kept";
        v.m_lstUcitelB.AddTail(y.t1);
        v.m_bAllUcitelB = 0;
        v.m_nApplyTo = 9;
        v.m_nImportance = 3;
        v.m_bAllUcebne = 0;
        v.m_nFilterA = 11;
        v.m_strNote = "kept note";
        v.m_nPoradie = 5;
        v.m_rgbColor = RGB(9, 9, 9);

        CArchive in(bytes);
        v.Serialize(in);
        // Nothing may be left over: a gate that is missed in reading would leave bytes behind even
        // if the fields looked right.
        EXPECT_EQ(in.GetRemaining(), 0u);

        EXPECT_EQ(v.m_strName, g.bCommon ? "stored" : "kept");
        EXPECT_EQ(v.m_nRecordId, g.bCommon ? 42 : 0);
        EXPECT_EQ(v.m_nType, g.nTypeLoaded);
        EXPECT_EQ(v.m_nParam1, 3);
        EXPECT_EQ(v.m_nParam2, 4);
        ASSERT_EQ(v.m_lstTriedaA.GetCount(), 1);  // the unknown id is dropped
        EXPECT_EQ(v.m_lstTriedaA.GetAt(0), y.c1);
        EXPECT_EQ(v.m_lstPredmetB.GetAt(0), y.s2);
        EXPECT_EQ(v.m_lstUcitelA.GetAt(0), y.t1);
        EXPECT_EQ(v.m_bAllPredmetA, 0);
        EXPECT_EQ(v.m_pPositionsA->AccessCellsAt(0, 0, 0, 1, nullptr, CVolno::OpMin), kVolnoAvailable);
        if (g.bSideB) {
            EXPECT_EQ(v.m_bAllUcitelB, 0);
            ASSERT_EQ(v.m_lstUcitelB.GetCount(), 1);
            EXPECT_EQ(v.m_lstUcitelB.GetAt(0), y.t2);
            EXPECT_EQ(v.m_nApplyTo, 7);
            EXPECT_EQ(v.m_nImportance, 2);
        } else {
            // Streams without this part reset it to the defaults; the teacher, flag, apply-to
            // value and importance set before loading must not survive.
            EXPECT_EQ(v.m_bAllUcitelB, 1);
            EXPECT_TRUE(v.m_lstUcitelB.IsEmpty());
            EXPECT_EQ(v.m_nApplyTo, 0);
            EXPECT_EQ(v.m_nImportance, 1);
        }
        EXPECT_EQ(v.m_bAllUcebne, g.bRooms ? 0 : 1);
        if (g.bRooms) {
            EXPECT_EQ(v.m_lstUcebne.GetAt(0), y.r2);
        }
        // Filters and note behave differently from the parts above: if the stream lacks them, the
        // values from before loading stay.
        EXPECT_EQ(v.m_nFilterA, g.bFilters ? 5 : 11);
        EXPECT_EQ(v.m_strNote, g.bNote ? "stored note" : "kept note");
        EXPECT_EQ(v.m_bZiaci, g.bZiaci ? 1 : 0);
        EXPECT_EQ(v.m_lstZiaci.GetCount(), g.bZiaci ? 1 : 0);
        // The order falls back to -1 when it is not stored, although the target held 5.
        EXPECT_EQ(v.m_nPoradie, g.bOrder ? 8 : -1);
        EXPECT_EQ(v.m_bEnabled, !g.bCommon);  // the stored switch comes with the common part
        // Before version 502 the colour becomes white even where the common part has stored one,
        // so RGB(1, 2, 3) shows up from 502 on.
        EXPECT_EQ(v.m_rgbColor, g.bWhite ? RGB(255, 255, 255) : RGB(1, 2, 3));
        // Loading rebuilds the caption, and it uses the converted type number rather than the
        // stored one.
        EXPECT_EQ(v.m_strCaption, "T1 - " + CVztahAdv::GetTypeName(g.nTypeLoaded));
    }
}

TEST(VztahAdv, DamagedStreamsRaiseArchiveErrors) {
    Year y;
    CVztahAdv& src = *y.AddVztah();
    FillAll(y, src);
    CArchive out;
    src.Serialize(out);
    const std::vector<std::uint8_t> bytes = out.GetBuffer();

    // Every truncation is refused with an archive error.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        CVztahAdv v;
        v.SetOwner(&y.rok);
        CArchive in(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)));
        EXPECT_THROW(v.Serialize(in), CArchiveException) << "length " << n;
    }
    // A list count beyond the data (here the classes A count of an old stream) is refused.
    CArchive bad;
    for (int i = 0; i < 5; ++i) PutInt32(bad, 1);
    // In version 200 the stream starts directly with the five flags, so this integer is read as
    // the count of the first id list. Loading must stop there with an exception, as no ids follow.
    PutInt32(bad, 0x7FFFFFFF);
    y.doc.m_nVersion = 200;
    CVztahAdv v;
    v.SetOwner(&y.rok);
    CArchive in(bad.GetBuffer());
    EXPECT_THROW(v.Serialize(in), CArchiveException);
}

// --- the JSON form ---------------------------------------------------------------------------

TEST(VztahAdv, JsonTypeText) {
    const std::pair<const char*, int> cases[] = {
        {R"({"typ":"a_12"})", 12},  {R"({"typ":"a_7x"})", 7},  {R"({"typ":"n_5"})", 5},
        {R"({"typ":"12"})", 0},     {R"({"typ":12})", 0},      {R"({"typ":"a_"})", 0},
        {R"({"typ":"a_abc"})", 0},  {R"({})", 0},              {R"({"typ":"a_81"})", 81},
    };
    for (const auto& [text, nType] : cases) {
        CVztahAdv v;
        // The starting value 50 shows that the type is overwritten in each case, even when the
        // member is missing. A letter, an underscore and leading digits are accepted, so "a_7x"
        // gives 7; the other forms give 0.
        v.m_nType = 50;
        FromJson(v, text);
        EXPECT_EQ(v.m_nType, nType) << text;
    }
    CVztahAdv v;
    v.m_nType = 73;
    auto node = JSONNode::Parse(ToJson(v));
    // Writing uses the "a_" prefix, although reading accepts "n_" as well.
    EXPECT_EQ(node->FindChild("typ")->GetValueText(), "a_73");
}

TEST(VztahAdv, JsonIdArraysWithAllFlags) {
    Year y;
    CVztahAdv& v = *y.AddVztah();
    v.m_bAllUcitelA = 0;
    v.m_lstUcitelA.AddTail(y.t1);
    const std::string t2 = std::to_string(y.t2->m_nRecordId);

    // [""]: every teacher; the selection stays.
    FromJson(v, R"({"teacherids":[""]})");
    EXPECT_EQ(v.m_bAllUcitelA, 1);
    // The flag takes over without touching the list, so T1 is still selected underneath.
    EXPECT_EQ(v.m_lstUcitelA.GetCount(), 1);
    // Ids: the flag is cleared and the list holds the records found (unknown ids are left out).
    FromJson(v, R"({"teacherids":[)" + t2 + R"(, 999, ")" + t2 + R"("]})");
    EXPECT_EQ(v.m_bAllUcitelA, 0);
    // The same id is given once as a number and once as text. Both forms are understood, the
    // record enters the list once, and 999 is skipped.
    ASSERT_EQ(v.m_lstUcitelA.GetCount(), 1);
    EXPECT_EQ(v.m_lstUcitelA.GetAt(0), y.t2);
    // A missing member changes nothing; a non-array member is ignored.
    FromJson(v, R"({"teacher2ids":[]})");
    EXPECT_EQ(v.m_lstUcitelA.GetAt(0), y.t2);
    FromJson(v, R"({"teacherids":5})");
    EXPECT_EQ(v.m_lstUcitelA.GetCount(), 1);
    // []: no teacher selected, the flag cleared.
    v.m_bAllUcitelA = 1;
    FromJson(v, R"({"teacherids":[]})");
    EXPECT_EQ(v.m_bAllUcitelA, 0);
    EXPECT_TRUE(v.m_lstUcitelA.IsEmpty());
    // This goes back to the earlier call with an empty "teacher2ids" array, which cleared the side
    // B flag and left side A alone.
    EXPECT_EQ(v.m_bAllUcitelB, 0);

    // Written: the all-flag as [""], else the ids.
    v.m_bAllTriedaA = 1;
    v.m_lstTriedaA.AddTail(y.c1);
    v.m_bAllUcebne = 0;
    v.m_lstUcebne.AddTail(y.r2);
    auto node = JSONNode::Parse(ToJson(v));
    // The class selected under the all-flag does not appear, so the JSON form loses a selection
    // hidden by the flag.
    EXPECT_EQ(node->FindChild("classids")->ToText(), R"([""])");
    EXPECT_EQ(node->FindChild("classroomids")->ToText(), "[" + std::to_string(y.r2->m_nRecordId) + "]");
    EXPECT_EQ(node->FindChild("teacherids")->ToText(), "[]");
}

TEST(VztahAdv, JsonRoundTripAndKeyOrder) {
    Year y;
    CVztahAdv& src = *y.AddVztah();
    FillAll(y, src);
    const std::string text = ToJson(src);

    auto node = JSONNode::Parse(text);
    const std::vector<std::string> keys = {"typ", "applyto", "param1", "param2", "subjectids", "subject2ids",
                                           "classids", "class2ids", "teacherids", "teacher2ids", "classroomids",
                                           "positions", "positions2", "importance", "note", "disabled",
                                           "filter", "filter2", "color_back", "poradie"};
    // The count is asserted first because the loop uses it to index the list of keys.
    ASSERT_EQ(node->GetMemberCount(), static_cast<int>(keys.size()));
    for (int i = 0; i < node->GetMemberCount(); ++i) EXPECT_EQ(node->GetMemberKey(i), keys[i]);

    CVztahAdv copy;
    // The ids in the text are looked up in the owner's year, so the copy needs the owner before it
    // reads.
    copy.SetOwner(&y.rok);
    FromJson(copy, text);
    // Writing the copy again must give the same text, which covers all exported members at once.
    // The checks after it look at the fields directly.
    EXPECT_EQ(ToJson(copy), text);
    EXPECT_EQ(copy.m_nType, 22);
    EXPECT_FALSE(copy.m_bEnabled);
    EXPECT_TRUE(copy.m_lstPredmetA.IsSameSet(src.m_lstPredmetA));
    EXPECT_TRUE(copy.m_pPositionsA->Equals(*src.m_pPositionsA));
    EXPECT_TRUE(copy.m_pPositionsB->Equals(*src.m_pPositionsB));
    EXPECT_TRUE(copy.m_lstZiaci.IsEmpty());  // students are not part of the JSON form
    // Reading rebuilds the caption, so it is right without a call to `BuildCaption` here.
    EXPECT_EQ(copy.m_strCaption, "T1 - #3475 (#3474)");
}

// --- the year's deletes ---------------------------------------------------------------------------

TEST(VztahAdv, DeletingARecordTakesItOutOfEveryList) {
    // Each case gets a fresh year, so the table cannot hold record pointers. It holds functions
    // that pick or delete the record in the year passed to them.
    struct Case {
        const char* what;
        std::function<void(Year&)> del;
        std::function<const CObject*(Year&)> record;
    };
    const Case cases[] = {
        {"teacher", [](Year& y) { y.rok.DeleteUcitel(y.t1); }, [](Year& y) -> const CObject* { return y.t1; }},
        {"class", [](Year& y) { y.rok.DeleteTrieda(y.c1); }, [](Year& y) -> const CObject* { return y.c1; }},
        {"subject", [](Year& y) { y.rok.DeletePredmet(y.s1); }, [](Year& y) -> const CObject* { return y.s1; }},
        {"room", [](Year& y) { y.rok.DeleteUcebna(y.r1); }, [](Year& y) -> const CObject* { return y.r1; }},
        {"student", [](Year& y) { y.rok.DeleteZiak(y.z1); }, [](Year& y) -> const CObject* { return y.z1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Year y;
        // The address is taken before the delete. Afterwards it serves for comparison alone and
        // must not be dereferenced.
        const CObject* pGone = c.record(y);
        std::vector<CVztahAdv*> rels;
        // Two relationships make sure that the delete walks the whole list of the year and does
        // not stop at the first one.
        for (int i = 0; i < 2; ++i) {
            CVztahAdv* v = y.AddVztah();
            v->m_nType = 5;
            v->m_bAllUcitelA = 0;
            // The record goes into all eight lists, whatever its kind, so a list forgotten by the
            // delete is found in each of the five cases.
            for (CXList* pList : {&v->m_lstUcitelA, &v->m_lstUcitelB, &v->m_lstTriedaA, &v->m_lstTriedaB,
                                  &v->m_lstPredmetA, &v->m_lstPredmetB, &v->m_lstUcebne, &v->m_lstZiaci})
                pList->AddTail(const_cast<CObject*>(pGone));
            v->m_lstUcitelA.AddTail(y.t2);
            v->BuildCaption();
            rels.push_back(v);
        }
        c.del(y);
        for (CVztahAdv* v : rels) {
            for (CXList* pList : {&v->m_lstUcitelA, &v->m_lstUcitelB, &v->m_lstTriedaA, &v->m_lstTriedaB,
                                  &v->m_lstPredmetA, &v->m_lstPredmetB, &v->m_lstUcebne, &v->m_lstZiaci})
                EXPECT_FALSE(pList->Contains(pGone));
            // The caption was built while the deleted record still stood before T2, so this text
            // also proves that the delete rebuilds it.
            EXPECT_EQ(v->m_strCaption, "T2 - #3461");
        }
        EXPECT_TRUE(rels[0]->m_lstUcitelA.Contains(y.t2));
        // The year stores and reloads without the deleted record.
        const auto bytes = StoreYearToBytes(y.rok);
        CTestDocument doc;
        CRok again(&doc);
        CArchive in(bytes);
        again.Serialize(in);
        ASSERT_EQ(again.m_lstVztahyAdv.GetCount(), 2);
        // One teacher comes back, T2, so neither the delete nor the storing left a trace of the
        // removed entry.
        EXPECT_EQ(again.m_lstVztahyAdv.GetAt(0)->m_lstUcitelA.GetCount(), 1);
    }
}

// --- whole years ---------------------------------------------------------------------------------

/// Stores the year, reads it into a new year and stores that again: the bytes must agree,
/// and every relationship must come back with its records.
void ExpectYearRoundTrip(CRok& rok) {
    const auto bytes = StoreYearToBytes(rok);
    CTestDocument doc;
    CRok copy(&doc);
    CArchive in(bytes);
    copy.Serialize(in);
    EXPECT_EQ(in.GetRemaining(), 0u);
    // Storing the loaded copy again and comparing bytes covers fields that the checks below do not
    // name.
    const auto again = StoreYearToBytes(copy);
    EXPECT_EQ(again.size(), bytes.size());
    // The form with four iterators stops at the shorter range, so differing sizes are no problem.
    // It would accept a mere prefix, which is why the sizes are compared separately.
    const auto diff = std::mismatch(again.begin(), again.end(), bytes.begin(), bytes.end());
    EXPECT_TRUE(diff.first == again.end()) << "first difference at byte " << (diff.first - again.begin());
    ASSERT_EQ(copy.m_lstVztahyAdv.GetCount(), rok.m_lstVztahyAdv.GetCount());
    for (int i = 0; i < rok.m_lstVztahyAdv.GetCount(); ++i) {
        CVztahAdv* a = rok.m_lstVztahyAdv.GetAt(i);
        CVztahAdv* b = copy.m_lstVztahyAdv.GetAt(i);
        EXPECT_EQ(b->m_pRok, &copy);
        EXPECT_EQ(b->m_pPositionsA->m_pOwner, b);
        EXPECT_EQ(b->m_strCaption, a->m_strCaption);
        // Students and rooms are compared here one by one, because the JSON text has no students
        // and hides rooms selected under the all-flag.
        EXPECT_EQ(b->m_lstZiaci.GetCount(), a->m_lstZiaci.GetCount());
        EXPECT_EQ(b->m_lstUcebne.GetNamesText(",", true), a->m_lstUcebne.GetNamesText(",", true));
        // The JSON form read into the copy's year writes the same text.
        CVztahAdv fromJson;
        // The copy's year becomes the owner, so the ids written from the first year are looked up
        // among the loaded records. The same text comes out only if the records kept their ids.
        fromJson.SetOwner(&copy);
        FromJson(fromJson, ToJson(*a));
        EXPECT_EQ(ToJson(fromJson), ToJson(*a));
    }
}

TEST(VztahAdv, SmallYearRoundTrips) {
    Year y;
    FillAll(y, *y.AddVztah());
    y.AddVztah();  // all defaults, type 81
    CVztahAdv& third = *y.AddVztah();
    // Type 44 has a side B but no side A, which adds a shape that the first two relationships do
    // not have.
    third.m_nType = 44;
    third.m_bAllPredmetB = 0;
    third.m_lstPredmetB.AddTail(y.s1);
    // Loading builds captions by itself, so the stored year needs its own up to date before the
    // two are compared.
    for (CVztahAdv* v : y.rok.m_lstVztahyAdv) v->BuildCaption();
    ExpectYearRoundTrip(y.rok);
}

TEST(VztahAdv, GeneratedSchoolWithRelationshipsRoundTrips) {
    SSchoolSize size;
    size.nClasses = 8;
    size.nTeachers = 16;
    size.nRooms = 10;
    size.nLessons = 120;
    size.nStudents = 120;
    auto rok = GenerateSchool(size);
    // One relationship of every type, each naming a few of the school's records.
    for (int t = 0; t < CVztahAdv::kTypeCount; ++t) {
        auto* v = new CVztahAdv;
        // The owner comes first because it creates the grid that is written further down.
        v->SetOwner(rok.get());
        v->m_nType = t;
        v->m_nApplyTo = t % CVztahAdv::kApplyToCount;
        // The remainders spread the values over the types. Type 23 gets parameters 3 and 2,
        // importance 3 and order 24, and is enabled, since 23 % 4 is 3.
        v->m_nParam1 = t % 5;
        v->m_nParam2 = t % 3;
        v->m_nImportance = t % 5;
        v->m_nPoradie = t + 1;
        v->m_bEnabled = t % 4 != 0;
        // Odd types carry the all-flag together with a selected teacher, so the archive has to
        // keep a selection that the flag hides.
        v->m_bAllUcitelA = t % 2;
        // The remainder wraps around when there are more types than records; with 16 teachers,
        // type 20 gets index 4. The lists must not be empty, or the remainder would divide by
        // zero.
        v->m_lstUcitelA.AddTail(rok->m_lstUcitelia.GetAt(t % rok->m_lstUcitelia.GetCount()));
        v->m_bAllTriedaB = 0;
        v->m_lstTriedaB.AddTail(rok->m_lstTriedy.GetAt(t % rok->m_lstTriedy.GetCount()));
        v->m_bAllPredmetA = 0;
        v->m_lstPredmetA.AddTail(rok->m_lstPredmety.GetAt(t % rok->m_lstPredmety.GetCount()));
        v->m_bAllUcebne = 0;
        v->m_lstUcebne.AddTail(rok->m_lstUcebne.GetAt(t % rok->m_lstUcebne.GetCount()));
        v->m_bZiaci = 1;
        v->m_lstZiaci.AddTail(rok->m_lstZiaci.GetAt(t % rok->m_lstZiaci.GetCount()));
        // The operators run from left to right, so the cell value is (t % 3) * 2, which gives 0, 2
        // or 4.
        v->m_pPositionsA->AccessCellsAt(-1, -1, t % 5, 1 + t % 7, nullptr, CVolno::OpSet(t % 3 * 2));
        v->BuildCaption();
        // The year's list takes the relationship here, as in `AddVztah`, with the caption already
        // built for the comparison after loading.
        rok->m_lstVztahyAdv.Add(v);
    }
    ExpectYearRoundTrip(*rok);
}

}  // namespace
