// The advanced card relationships as constraints: the rule-type table, the builds that
// depend on N and M, the sides and scopes; the parallel combinations; the space heuristics.
// Per family of rule types a small year is generated and an independent checker
// (AdvancedRuleChecker.h) confirms the rule on the result; the checker is tested on
// placements written by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../model/GeneratorTestYear.h"
#include "AdvancedRuleChecker.h"
#include "GenerateYear.h"
#include "engine/constraints/AdvancedRelationConstraints.h"
#include "engine/constraints/CChybaItem.h"
#include "engine/constraints/ParallelCombinationConstraint.h"
#include "engine/constraints/SpaceHeuristics.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CHelper.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CMnozinaUcebniHelper.h"
#include "engine/model/CRokHelper.h"
#include "fixtures/RelationGenerator.h"
#include "fixtures/SchoolGenerator.h"
#include "lessons/CVztah.h"
#include "lessons/CVztahAdv.h"
#include "model/CDraftZlavaObject.h"
#include "platform/Translate.h"
#include "records/CGrade.h"
#include "records/CVolno.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_gen_test::TinyYear;
using namespace pux_adv_check;

/// A relationship of the type over the whole school (every class, teacher and subject).
CVztahAdv* AdvAdd(TinyYear& y, int nType, int nN, int nM = 0, int nScope = 2) {
    // Starts from the defaults of CVztahAdv and sets just the fields below. Where a test needs
    // narrower lists, it fills them through the returned pointer, normally before BuildModel runs,
    // so that the constraints are built from the finished definition.
    auto* p = new CVztahAdv;
    p->SetOwner(&y.rok);
    p->m_nType = nType;
    p->m_nParam1 = nN;
    p->m_nParam2 = nM;
    // Scope 2 is the default because it makes the whole school a single unit: tests that use it
    // can expect exactly one CPodmVztahAdv2, whatever classes and teachers the year has.
    p->m_nApplyTo = nScope;
    p->m_nImportance = 3;
    y.rok.m_lstVztahyAdv.Add(p);
    return p;
}

/// Limits side A (or B) to the subjects.
void AdvSubjects(CVztahAdv* p, std::vector<CPredmet*> a, std::vector<CPredmet*> b = {}) {
    // Clearing the flag comes with filling the list: the flag stands for every subject, so the
    // list counts once it is 0. Subjects are added as given, repeats included, which one test uses
    // by listing a subject twice.
    p->m_bAllPredmetA = 0;
    for (CPredmet* s : a) p->m_lstPredmetA.AddTail(s);
    // An empty b returns before the flag of side B is touched, so side B keeps its default instead
    // of being limited to no subject. Side A has no such exit: an empty a would leave a cleared
    // flag with an empty list.
    if (b.empty()) return;
    p->m_bAllPredmetB = 0;
    for (CPredmet* s : b) p->m_lstPredmetB.AddTail(s);
}

// Walks the helpers of a built model and, in each, its constraints, keeping those that downcast to
// T. Must follow BuildModel, since the constraints come into being there. The pointers still
// belong to the model, so use them only while alg lives. The size of the result is the number of
// units built for a rule, which is what many tests check.
template <class T>
std::vector<T*> AdvConstraints(const CAlgoritmus& alg) {
    std::vector<T*> out;
    for (CObject* p : alg.m_lstAllHelpers)
        if (auto* pHelper = DynamicDowncast<CHelper>(p))
            for (CObject* q : pHelper->m_Podmienky)
                if (auto* pPodm = DynamicDowncast<T>(q)) out.push_back(pPodm);
    return out;
}

// Lists the check types in the order of m_lstChecks, so a test that compares the result also fixes
// the order: type 75 with N = 2 must give 57 before 52. The static_cast relies on that list
// holding nothing but CCheck objects.
std::vector<int> AdvCheckTypes(const CPodmienka& podm) {
    std::vector<int> out;
    for (CObject* p : podm.m_lstChecks) out.push_back(static_cast<CCheck*>(p)->m_nTyp);
    return out;
}

// --- the rule-type table -------------------------------------------------------------------------

TEST(AdvancedRelationTypes, EveryTypeGivesItsCheckTypeAndWhetherItUsesSetB) {
    // Rule types that the check factory builds; every other type answers -1.
    const std::map<int, int> checkTypes = {{0, CheckTypeMaxDaysPerWeek},
                                           {1, CheckTypeMaxSetsPerDay},
                                           {3, CheckTypeMinPeriodsPerLessonDay},
                                           {4, CheckTypeMaxGapsPerDay},
                                           {5, CheckTypeMaxGapsPerWeek},
                                           {6, CheckTypeMaxPeriodsInRow},
                                           {7, CheckTypeMaxSamePeriodPerWeek},
                                           {8, CheckTypeMaxSamePeriodPerTerm},
                                           {9, CheckTypeMinDaysPerWeek},
                                           {10, CheckTypeMaxPeriodsPerDay},
                                           {12, CheckTypeMinPeriodsPerWeek},
                                           {13, CheckTypeMaxPeriodsPerWeek},
                                           {14, CheckTypeTogether},
                                           {15, CheckTypeMaxCardsAtPosition},
                                           {16, CheckTypeMaxCardsAtAllowed},
                                           {17, CheckTypeMaxDaysSamePeriod},
                                           {18, CheckTypeMaxDaySpanPerPeriod},
                                           {19, CheckTypeMaxDaySpan},
                                           {20, CheckTypeMaxEmptyDaysInWeek},
                                           {21, CheckTypeMaxSetsAtPeriod},
                                           {22, CheckTypeNotDirectlyBefore},
                                           {23, CheckTypeMaxDaysInRow},
                                           {24, CheckTypeMaxRoomsPerDay},
                                           {25, CheckTypeMaxRoomsPerWeek},
                                           {26, CheckTypeGapsFitCards},
                                           {27, CheckTypeNoShortGaps},
                                           {28, CheckTypeMaxGapsPerWeekFromDayStart},
                                           {29, CheckTypeMinPeriodsPerDay},
                                           {30, CheckTypeMaxAWithoutB},
                                           {31, CheckTypeMaxPositionChanges},
                                           {32, CheckTypeMaxFirstPeriodsPerWeek},
                                           {33, CheckTypeMaxLastPeriodsPerWeek},
                                           {34, CheckTypeOneSetBeforeOther},
                                           {36, CheckTypeMaxCardsAtAllowedByCards},
                                           {38, CheckTypeMinPeriodsPerLessonWeek},
                                           {40, CheckTypeABeforeBEachDay},
                                           {41, CheckTypeABeforeBEachWeek},
                                           {42, CheckTypeAOnEarlierDays},
                                           {48, CheckTypeMaxEmptyWeeksInYear},
                                           {54, CheckTypeMaxSubjectsPerDay},
                                           {67, CheckTypeMaxGapsPerWeekFromFirstAllowed},
                                           {68, CheckTypeMaxGapsPerWeekToLastAllowed},
                                           {69, CheckTypeMaxGapsPerDayFromFirstAllowed},
                                           {70, CheckTypeMaxGapsPerDayToLastAllowed},
                                           {73, CheckTypeMaxEmptyDaysInTerm},
                                           {74, CheckTypeMaxDaysPerTerm},
                                           {76, CheckTypeNotDirectlyAfterAny},
                                           {80, CheckTypeMaxRoomsPerYear}};
    // Kept apart from the map above because neither answer follows from the other: 11, 37, 44, 45
    // and 49 use set B although GetCheckType answers -1 for them, while type 0 has a check type
    // and no set B.
    const std::vector<int> twoSets = {1, 11, 14, 21, 22, 30, 34, 37, 40, 41, 42, 44, 45, 49, 76};
    // Every number from 0 to 80 is asked, not just the keys of the map, so that types absent from
    // it, such as 2 or 35, are held to -1 as well.
    for (int t = 0; t <= 80; ++t) {
        SCOPED_TRACE("rule type " + std::to_string(t));
        const auto it = checkTypes.find(t);
        EXPECT_EQ(CVztahAdv::GetCheckType(t), it == checkTypes.end() ? -1 : it->second);
        EXPECT_EQ(CVztahAdv::HasSideB(t), std::find(twoSets.begin(), twoSets.end(), t) != twoSets.end());
    }
    // The first number past the table must answer like a type without a check. A later test also
    // puts type 81 into a relationship and expects no constraint from it.
    EXPECT_EQ(CVztahAdv::GetCheckType(81), -1);
}

// --- builds by N and M -------------------------------------------------------------------------------

struct SAdvBuildCase {
    const char* m_pszWhat;
    int m_nType;
    int m_nN;
    int m_nM;
    std::vector<int> m_checkTypes;  ///< the checks built, by type (-1: the relation's own network)
    int m_nProblemKind;             ///< recorded problem kind, 0 none
    // Independent of whether a check was built: type 50 over every room has none and still answers
    // N = 1, while type 1 answers -1 for N = 0 and 1 for N = 1.
    int m_nLimit;                   ///< GetLimit
};

// One relationship per case over the whole school, built but not generated. The table shows that
// GetCheckType alone does not decide the build: types 1 and 10 have a check type there, yet type 1
// with N = 1 and type 10 with M = 1 build a network of their own, listed as -1.
TEST(AdvancedRelationBuild, TheChecksOfATypeFollowNAndM) {
    const std::vector<SAdvBuildCase> cases = {
        {"type 1 with N = 0: sets never on one day", 1, 0, 0, {34}, 0, -1},
        {"type 1 with N = 1: its own day count", 1, 1, 0, {-1}, 0, 1},
        {"type 10 with M = 0: periods per day", 10, 2, 0, {8}, 0, 2},
        {"type 10 with M = 1: days above N", 10, 2, 1, {-1}, 0, 2},
        {"type 26 with N = 1: no check", 26, 1, 0, {}, ProblemKindDefinition, -1},
        {"type 26 with N = 2", 26, 2, 0, {52}, 0, -1},
        {"type 75 with N = 0: no check", 75, 0, 0, {}, ProblemKindDefinition, -1},
        {"type 75 with N = 1: one check", 75, 1, 0, {57}, 0, -1},
        {"type 75 with N = 2: two checks", 75, 2, 0, {57, 52}, 0, -1},
        {"type 77 with N = 1", 77, 1, 0, {-1}, 0, -1},
        {"type 0: days a week", 0, 3, 0, {14}, 0, 3},
        {"type 37: runs of both sets", 37, 2, 0, {-1}, 0, -1},
        {"type 55: its own sequence limit", 55, 0, 0, {-1}, 0, -1},
        {"type 57: position changes over the year", 57, 1, 0, {-1}, 0, -1},
        {"type 58: buildings a day", 58, 1, 0, {-1}, 0, -1},
        {"type 63: lessons in their order", 63, 0, 0, {-1}, 0, -1},
        {"type 78: terms", 78, 1, 0, {-1}, 0, -1},
        {"type 59: periods of all classes together", 59, 1, 0, {-1}, 0, -1},
        {"type 49: B within the span of A", 49, 0, 0, {-1}, 0, -1},
        {"type 50 over every room: no check", 50, 1, 0, {}, ProblemKindDefinition, 1},
        {"type 71: room sizes", 71, 1, 0, {-1}, 0, -1},
        {"type 21: two sets", 21, 0, 0, {33}, 0, -1},
    };
    // The host is shared by all cases, while the year and the algorithm are made anew in each, so
    // that no relationship of an earlier case stays in the model.
    auto host = MakeQuietHost();
    for (const SAdvBuildCase& c : cases) {
        SCOPED_TRACE(c.m_pszWhat);
        // Declared before alg, which is given a pointer to y.rok: locals are destroyed in reverse
        // order, so the model goes before the year it was built from. The other tests keep the
        // same order.
        TinyYear y;
        AdvAdd(y, c.m_nType, c.m_nN, c.m_nM);
        CAlgoritmus alg(&y.rok, "", false, nullptr, false, host.get());
        alg.BuildModel();
        const auto built = AdvConstraints<CPodmVztahAdv2>(alg);
        // Fatal on purpose, because the next line takes front() of the vector, which is undefined
        // for an empty one.
        ASSERT_EQ(built.size(), 1u) << "the whole school is one unit";
        CPodmVztahAdv2& podm = *built.front();
        EXPECT_EQ(AdvCheckTypes(podm), c.m_checkTypes);
        // For a case without a problem the key asked is 0, and the answer must be false; for types
        // 26, 50 and 75 without a check it is ProblemKindDefinition, and the answer must be true.
        EXPECT_EQ(podm.HasZlavaKey(c.m_nProblemKind), c.m_nProblemKind != 0);
        EXPECT_EQ(podm.GetLimit(), c.m_nLimit);
        // AdvAdd gives the relationship no name, and the text of the constraint is then expected
        // to be the bare type number, for example "26".
        EXPECT_EQ(podm.m_strText, std::to_string(c.m_nType));
        // With scope 2 the constraint hangs on the root helper. This is why later tests take the
        // unit's area from GetRootHelper.
        EXPECT_EQ(podm.GetHelper(), alg.GetRootHelper());
    }
}

// Follows the name an error item gets when the relationship has none: first the text of the type's
// name, and the type number if that text is empty. Type 26 must show "#4437" in the first pass and
// "26" in the second, both put through PrefixProblemKind.
TEST(AdvancedRelationBuild, AnUnnamedRuleItemNamesItsRuleType) {
    // Definitions the rule type cannot use: no check, a problem kind, and no name of their own.
    const struct {
        int m_nType;
        int m_nN;
        const char* m_pszTypeName;  ///< the text id of the type's name
    } cases[] = {{26, 1, "#4437"}, {75, 0, "#4442"}};
    auto host = MakeQuietHost();
    for (const auto& c : cases)
        for (const bool bEmptyName : {false, true}) {
            SCOPED_TRACE(testing::Message() << "rule type " << c.m_nType << (bEmptyName ? ", empty type name" : ""));
            // Done before the model is built, so the empty name is in force both during the build
            // and when the error items are collected.
            if (bEmptyName) RegisterTranslation(c.m_pszTypeName, "");
            TinyYear y;
            AdvAdd(y, c.m_nType, c.m_nN);
            CAlgoritmus alg(&y.rok, "", false, nullptr, false, host.get());
            alg.BuildModel();
            const auto built = AdvConstraints<CPodmVztahAdv2>(alg);
            ASSERT_EQ(built.size(), 1u);
            CFastObList items;
            // Asks the constraint itself, without generating: the definition problem is recorded
            // by the build, so one item is expected although no card has been placed.
            built.front()->CollectErrorItems(items, false);
            ASSERT_EQ(items.GetCount(), 1);
            const std::string strName = bEmptyName ? std::to_string(c.m_nType) : std::string(c.m_pszTypeName);
            EXPECT_EQ(static_cast<CChybaItem*>(items.GetAt(0))->m_Text,
                      PrefixProblemKind(strName, ProblemKindDefinition));
            // The unit stands for the whole year: the relationship is the item's place.
            EXPECT_EQ(static_cast<CChybaItem*>(items.GetAt(0))->m_pKde, built.front()->m_pVztahAdv);
            EXPECT_EQ(static_cast<CChybaItem*>(items.GetAt(0))->GetColumnText(23200), "constraints");
            items.DeleteAll();
            // Translations are registered outside the year and the model and would outlast this
            // pass. Mapping the id to itself gives back the text that the pass without an empty
            // name expects, for the next case and for later tests.
            RegisterTranslation(c.m_pszTypeName, c.m_pszTypeName);
        }
}

// Types 50 and 51 with a room list. Over every room type 50 builds no check, as the table above
// shows; here the list holds one of two rooms, so a period can stand outside it and there is
// something to count.
TEST(AdvancedRelationBuild, ListedRoomsCountThePeriodsOutsideThem) {
    auto host = MakeQuietHost();
    for (int nType : {50, 51}) {
        SCOPED_TRACE("rule type " + std::to_string(nType));
        TinyYear y;
        auto* pOther = new CUcebna;
        pOther->m_strName = pOther->m_strShortName = "R2";
        y.rok.AddUcebna(pOther);
        CHodina* pMath = y.rok.m_lstHodiny.GetAt(0);
        // Math gets one room slot that accepts either R1 or R2. The slot lists are filled first
        // and RebuildSlotUcebna is called last, so that what it derives from them includes both
        // rooms.
        pMath->m_nSlotCount = 1;
        pMath->GetSlotList(0).AddTail(y.room);
        pMath->GetSlotList(0).AddTail(pOther);
        pMath->RebuildSlotUcebna();
        CVztahAdv* v = AdvAdd(y, nType, 1);
        // The flag goes to 0 so that the list holds. With R1 alone listed, a Math card in R2 would
        // be a period outside the listed rooms.
        v->m_bAllUcebne = 0;
        v->m_lstUcebne.AddTail(y.room);
        CAlgoritmus alg(&y.rok, "", false, nullptr, false, host.get());
        alg.BuildModel();
        const auto built = AdvConstraints<CPodmVztahAdv2>(alg);
        ASSERT_EQ(built.size(), 1u);
        ASSERT_EQ(built.front()->m_lstChecks.GetCount(), 1);
        auto* pCheck = static_cast<CCheck*>(built.front()->m_lstChecks.GetAt(0));
        // Type 50 passes N = 1 on as the limit of its check, while the check of type 51 carries
        // -1. GetLimit of the constraint still answers 1 for both, as asserted at the end of the
        // loop.
        EXPECT_EQ(pCheck->m_nLimit, nType == 50 ? 1 : -1);
        // Nothing placed yet: no card stands outside R1, so both rules hold.
        EXPECT_EQ(pCheck->IsSatisfied(), true) << "before placement nothing is in a room";
        EXPECT_EQ(built.front()->GetLimit(), 1);
    }
}

TEST(AdvancedRelationBuild, StudentTypesBuildNothingAndScopesFindTheirUnits) {
    auto host = MakeQuietHost();
    {
        TinyYear y;
        // Both relationships go into one year, so an empty result proves at once that neither type
        // 44 nor the unknown type 81 leaves a constraint behind.
        AdvAdd(y, 44, 0);
        AdvAdd(y, 81, 0);
        CAlgoritmus alg(&y.rok, "", false, nullptr, false, host.get());
        alg.BuildModel();
        EXPECT_TRUE(AdvConstraints<CPodmVztahAdv2>(alg).empty()) << "students' types and no type build nothing here";
    }
    {
        // Class groups: a class of whole-class lessons is one group, a unit over its own lessons.
        TinyYear y;
        // Scope 7 with type 0 and N = 3. The year has two classes with one whole-class lesson
        // each, hence two units whose area holds a single lesson, and no unit may be marked as not
        // split.
        AdvAdd(y, 0, 3, 0, 7);
        CAlgoritmus alg(&y.rok, "", false, nullptr, false, host.get());
        alg.BuildModel();
        const auto built = AdvConstraints<CPodmVztahAdv2>(alg);
        EXPECT_EQ(built.size(), 2u);
        for (CPodmVztahAdv2* p : built) {
            EXPECT_FALSE(p->HasZlavaKey(ProblemKindNotSplit));
            ASSERT_EQ(p->m_lstChecks.GetCount(), 1);
            EXPECT_EQ(static_cast<CCheck*>(p->m_lstChecks.GetAt(0))->m_pPlocha->m_Hodiny.GetCount(), 1);
        }
    }
    // Expected number of units per scope for one fixed rule, type 0 with N = 3, so that a
    // difference between two cases comes from the scope alone. A count of 0 means that the year
    // has nothing for that scope.
    struct SScopeCase {
        int m_nScope;
        size_t m_nUnits;
    };
    // Two teachers, two classes, one room, two subjects, two lessons; no seminar groups, no
    // students and no class in a year group.
    for (const SScopeCase& c : std::vector<SScopeCase>{
             {0, 2}, {1, 2}, {2, 1}, {3, 2}, {4, 1}, {5, 0}, {6, 0}, {8, 2}, {9, 0}, {10, 2}, {11, 0}, {13, 2}, {14, 2}}) {
        SCOPED_TRACE("scope " + std::to_string(c.m_nScope));
        TinyYear y;
        AdvAdd(y, 0, 3, 0, c.m_nScope);
        CAlgoritmus alg(&y.rok, "", false, nullptr, false, host.get());
        alg.BuildModel();
        EXPECT_EQ(AdvConstraints<CPodmVztahAdv2>(alg).size(), c.m_nUnits);
    }
}

/// A year with students and year groups: 1A (Math, Novak) split into two groups with
/// Chemistry (Novak) for the first and Biology (Horak) for the second, and the seminar
/// subject Drama (Horak) that Kral of the first group asks for; 2A (Art, Horak) with Sykora;
/// 3A (Music, Novak) without students. 1A and 2A are in the year group "Lower", 3A in none.
/// Splits the first class into the groups "first" and "second" of a new division.
std::vector<CSkupina*> AdvSplitFirstClass(TinyYear& y) {
    std::vector<CSkupina*> groups;
    // Read once before the loop, so both groups carry the same number and form one division. Taken
    // anew for each group, it could differ if adding a group raised the count, and the groups
    // would fall into separate divisions.
    const int nDelenie = y.c1->m_nDeleniaCount;
    for (const char* pszName : {"first", "second"}) {
        auto* pGroup = new CSkupina;
        pGroup->m_strNazov = pszName;
        pGroup->m_nDelenie = nDelenie;
        pGroup->m_pTrieda = y.c1;
        // A group has to be known to its class and to the year, so it is added to both.
        // RenumberSkupina runs after the loop, when the class holds the complete division.
        y.c1->AddSkupina(pGroup);
        y.rok.AddSkupina(pGroup);
        groups.push_back(pGroup);
    }
    y.c1->RenumberSkupina();
    // In the order of the names: groups[0] is "first" and groups[1] is "second". Callers give
    // Chemistry to the former and Biology to the latter by index.
    return groups;
}

// The pointers refer to objects held by y and are valid as long as this struct is. Lessons are
// added in a fixed order that other code reads by index: 0 Math, 1 Art, 2 Chemistry, 3 Biology, 4
// Music, 5 Drama. A lesson inserted between them would shift the indexes used by the student rule
// test.
struct SAdvStudentYear {
    TinyYear y;
    CTrieda* m_pThird = nullptr;
    CZiak* m_pKral = nullptr;
    CZiak* m_pHora = nullptr;
    CZiak* m_pSykora = nullptr;

    SAdvStudentYear() {
        m_pThird = y.AddClass("3A");
        const std::vector<CSkupina*> groups = AdvSplitFirstClass(y);
        y.AddLesson(y.AddSubject("Chemistry"), {y.t1}, {groups[0]}, 1);
        y.AddLesson(y.AddSubject("Biology"), {y.t2}, {groups[1]}, 1);
        y.AddLesson(y.AddSubject("Music"), {y.t1}, {m_pThird->GetEntireSkupina()}, 1);
        CPredmet* pDrama = y.AddSubject("Drama");
        // The group list is empty because a seminar lesson belongs to no group; its link to 1A is
        // the seminar class list filled below. The scope that matches lessons by their groups
        // therefore leaves Drama out.
        CHodina* pSeminar = y.AddLesson(pDrama, {y.t2}, {}, 1);
        pSeminar->m_lstSeminarTriedy.AddTail(y.c1);
        pSeminar->m_nSeminar = 1;
        pSeminar->m_nSeminarGroup = 1;
        m_pKral = AddStudent(y.c1, "Kral");
        m_pKral->AddSkupinaBothSides(groups[0]);
        // The request is what brings Drama into Kral's lessons. Hora is in the same class but asks
        // for nothing, so his row in the expected table has Biology and Math without Drama.
        m_pKral->GetZiakPredmet(pDrama, true)->m_nImportance = 1;
        m_pHora = AddStudent(y.c1, "Hora");
        m_pHora->AddSkupinaBothSides(groups[1]);
        // Sykora joins no group, so the whole-class lesson Art is all he has.
        m_pSykora = AddStudent(y.c2, "Sykora");
        // Takes the first year group the year already has and renames it, so the fixture needs at
        // least one to exist. 3A is left without one, to show that such a class adds no unit.
        CGrade* pLower = y.rok.m_lstGrades.GetAt(0);
        pLower->m_strName = "Lower";
        y.c1->m_pGrade = pLower;
        y.c2->m_pGrade = pLower;
    }
    CZiak* AddStudent(CTrieda* pTrieda, const std::string& name) {
        auto* z = new CZiak(&y.rok);
        z->m_strLastName = name;
        z->m_strName = name;
        y.rok.AddZiak(z);
        z->SetTrieda(pTrieda);
        return z;
    }
};

/// Per constraint: its helper's name, then the subjects of its side A in name order.
std::vector<std::string> AdvUnitTable(const CAlgoritmus& alg) {
    // Turns a built model into sorted text, so one comparison checks which units exist and which
    // lessons each covers. Kral under scope 5 gives "Ziak: Kral: Chemistry Drama Math".
    std::vector<std::string> out;
    for (CPodmVztahAdv2* p : AdvConstraints<CPodmVztahAdv2>(alg)) {
        std::string row = p->GetHelper()->m_sName + ":";
        std::vector<std::string> subjects;
        // Looks at the first check and its single area. A constraint without checks, or whose
        // first check has no such area, gives a row of the helper's name and a colon, so it still
        // shows up in the comparison instead of vanishing.
        if (!p->m_lstChecks.IsEmpty())
            if (const CPlocha* pArea = static_cast<CCheck*>(p->m_lstChecks.GetAt(0))->m_pPlocha)
                for (CObject* h : pArea->m_Hodiny) subjects.push_back(static_cast<CHodina*>(h)->m_pPredmet->m_strName);
        // Subjects are sorted but not made unique: two lessons of one subject in an area would
        // print its name twice and so be noticed.
        std::sort(subjects.begin(), subjects.end());
        for (const std::string& name : subjects) row += " " + name;
        out.push_back(row);
    }
    // The order in which helpers and constraints are built is not part of what the tests promise,
    // so the rows are sorted before they are compared.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(AdvancedRelationBuild, StudentAndYearGroupScopesTakeTheirCards) {
    struct SCase {
        const char* m_pszWhat;
        int m_nScope;
        // Changes the default relationship after AdvAdd and before BuildModel. It receives the
        // year as a parameter because classes, teachers and students are created afresh for each
        // case and do not exist while the table is written.
        std::function<void(SAdvStudentYear&, CVztahAdv&)> m_setUp;
        std::vector<std::string> m_units;
    };
    auto none = [](SAdvStudentYear&, CVztahAdv&) {};
    // Makes a setup step that limits side A to the picked classes. The returned lambda keeps its
    // own copy of pick, since it is called after this function has returned.
    auto classes = [](std::function<std::vector<CTrieda*>(SAdvStudentYear&)> pick) {
        return [pick](SAdvStudentYear& s, CVztahAdv& v) {
            v.m_bAllTriedaA = 0;
            for (CTrieda* p : pick(s)) v.m_lstTriedaA.AddTail(p);
        };
    };
    // The missing names matter as much as those listed. Per teacher and year group, Novak lacks
    // Music because 3A has no year group, and Horak lacks Drama because the seminar has no group.
    // With 2A and 3A selected, "Lower" shrinks to Art: 1A is not selected and 3A is not in it. In
    // the last case 3A alone keeps a class row, having no students.
    const std::vector<SCase> cases = {
        {"students: every student with his certain and seminar lessons", 5, none,
         {"Ziak: Hora: Biology Math", "Ziak: Kral: Chemistry Drama Math", "Ziak: Sykora: Art"}},
        {"students of a class", 5, classes([](SAdvStudentYear& s) { return std::vector<CTrieda*>{s.y.c2}; }),
         {"Ziak: Sykora: Art"}},
        {"listed students", 5,
         [](SAdvStudentYear& s, CVztahAdv& v) {
             // Both a student list and a class list are set, and they contradict each other: Hora
             // is in 1A, the class listed is 2A. The expected row is Hora's, so the class list
             // must have no effect.
             v.m_bZiaci = 1;
             v.m_lstZiaci.AddTail(s.m_pHora);
             v.m_bAllTriedaA = 0;
             v.m_lstTriedaA.AddTail(s.y.c2);  // the list of students wins over the classes
         },
         {"Ziak: Hora: Biology Math"}},
        {"year groups: each once; a class without one adds none", 6, none,
         {"Grade: Lower: Art Biology Chemistry Drama Math"}},
        {"year group of a selected class, cut to the selected classes", 6,
         classes([](SAdvStudentYear& s) { return std::vector<CTrieda*>{s.y.c2, s.m_pThird}; }), {"Grade: Lower: Art"}},
        {"teachers per year group: lessons with a group of its classes", 9, none,
         {"Ucitel: Horak: Art Biology", "Ucitel: Novak: Chemistry Math"}},
        {"a listed teacher in the year group of a listed class", 9,
         [](SAdvStudentYear& s, CVztahAdv& v) {
             v.m_bAllTriedaA = 0;
             v.m_lstTriedaA.AddTail(s.y.c1);
             v.m_bAllUcitelA = 0;
             v.m_lstUcitelA.AddTail(s.y.t1);
         },
         {"Ucitel: Novak: Chemistry Math"}},
        {"classes by students: a class with students counts through the school", 13, none,
         {"Rok: Art", "Rok: Biology Chemistry Drama Math", "Trieda: 3A: Music"}},
    };
    auto host = MakeQuietHost();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.m_pszWhat);
        SAdvStudentYear s;
        CVztahAdv* v = AdvAdd(s.y, 0, 3, 0, c.m_nScope);
        c.m_setUp(s, *v);
        CAlgoritmus alg(&s.y.rok, "", false, nullptr, false, host.get());
        alg.BuildModel();
        EXPECT_EQ(AdvUnitTable(alg), c.m_units);
    }
}

TEST(AdvancedRuleGeneration, ARuleOverEachStudentHoldsForHisOwnLessons) {
    // At most one period a day for each student: Kral has Math (2), Chemistry and Drama, Hora
    // Math (2) and Biology; nothing limits the class or the teachers that way.
    auto studentDaysBeyond = [](const SAdvStudentYear& s, const SPlacedCards& cards) {
        // The sets are made from the lessons by index: Kral has lessons 0, 2 and 5 (Math,
        // Chemistry, Drama), Hora has 0 and 3 (Math, Biology). Whole subjects can stand for a
        // student's own lessons because each of these subjects has one lesson in this year.
        const CRok& rok = s.y.rok;
        const SAdvSet kral = {rok.m_lstHodiny.GetAt(0)->m_pPredmet, rok.m_lstHodiny.GetAt(2)->m_pPredmet,
                              rok.m_lstHodiny.GetAt(5)->m_pPredmet};
        const SAdvSet hora = {rok.m_lstHodiny.GetAt(0)->m_pPredmet, rok.m_lstHodiny.GetAt(3)->m_pPredmet};
        // Measures both students with a limit of one period a day and adds the results, so 0 is
        // expected with the rule and a positive sum shows that a student had more.
        return PeriodsADayBeyond(cards, kral, 1) + PeriodsADayBeyond(cards, hora, 1);
    };
    auto host = MakeQuietHost();
    {
        SAdvStudentYear s;
        // Type 10 with N = 1 and scope 5, the students. Kral then needs four different days, two
        // for Math and one each for Chemistry and Drama; Hora needs three.
        AdvAdd(s.y, 10, 1, 0, 5);
        EXPECT_TRUE(pux_gen_test::GenerateYear(s.y.rok, host.get(), 1));
        // Checked along with the rule, because a card left unplaced breaks no daily limit: without
        // this line an empty timetable would pass.
        EXPECT_EQ(pux_rule_check::CountUnplacedCards(s.y.rok), 0);
        EXPECT_EQ(studentDaysBeyond(s, pux_rule_check::CollectPlacedCards(s.y.rok)), 0);
    }
    bool bBroken = false;
    // The counter-test: the same year without the rule must break it for some seed. The loop stops
    // at the first timetable that does, and the result of GenerateYear is not looked at, since the
    // placements alone matter here.
    for (unsigned nSeed = 1; nSeed <= 12 && !bBroken; ++nSeed) {
        SAdvStudentYear s;
        pux_gen_test::GenerateYear(s.y.rok, host.get(), nSeed);
        bBroken = studentDaysBeyond(s, pux_rule_check::CollectPlacedCards(s.y.rok)) > 0;
    }
    EXPECT_TRUE(bBroken) << "without the rule no timetable broke it: the checker would not catch it";
}

TEST(AdvancedRelationBuild, SidesCutTheUnitsAreaAndScopesIgnoreTheirOwnLists) {
    TinyYear y;
    CHodina* math = y.rok.m_lstHodiny.GetAt(0);  // 1A, Novak
    CHodina* art = y.rok.m_lstHodiny.GetAt(1);   // 2A, Horak
    // Type 21 with A = Math and B = Art. Adding Horak as the only teacher of side A leaves that
    // side empty, because Math is taught by Novak; side B has no teacher list and keeps Art.
    CVztahAdv* v = AdvAdd(y, 21, 0);
    AdvSubjects(v, {y.s1}, {y.s2});
    v->m_bAllUcitelA = 0;
    v->m_lstUcitelA.AddTail(y.t2);  // side A lists Horak only
    auto host = MakeQuietHost();
    CAlgoritmus alg(&y.rok, "", false, nullptr, false, host.get());
    alg.BuildModel();
    // The unit's area is the starting point that each side then cuts down. For the whole school it
    // holds both lessons; the last argument of GetRelationSidePlocha picks side A (0), side B (1)
    // or either of them (2).
    CPlocha* pSchool = GetRelationUnitPlocha(alg.GetRootHelper());
    ASSERT_EQ(pSchool->m_Hodiny.GetCount(), 2);
    EXPECT_TRUE(GetRelationSidePlocha(pSchool, *v, 0)->m_Hodiny.IsEmpty()) << "Math is Novak's";
    const CFastObList& b = GetRelationSidePlocha(pSchool, *v, 1)->m_Hodiny;
    ASSERT_EQ(b.GetCount(), 1);
    EXPECT_EQ(b.GetAt(0), art);
    EXPECT_EQ(GetRelationSidePlocha(pSchool, *v, 2)->m_Hodiny.GetCount(), 2)
        << "A or B: side B takes every teacher, so no teacher filter; subjects Math or Art";
    v->m_nApplyTo = 0;  // per teacher: the teacher list no longer cuts
    // Novak's own area holds Math. Side A still lists Horak alone, so finding Math here shows that
    // the teacher list was passed over for a unit that is itself a teacher; with the list applied
    // the area would be empty.
    CPlocha* pNovak = alg.GetHelperFor(y.t1)->GetOwnPlocha();
    const CFastObList& a = GetRelationSidePlocha(pNovak, *v, 0)->m_Hodiny;
    ASSERT_EQ(a.GetCount(), 1);
    EXPECT_EQ(a.GetAt(0), math);
}

TEST(AdvancedRelationBuild, ASideOfSeveralSubjectsTakesTheirLessonsInTheYearsOrderOnce) {
    // The build finds a side's lessons through the base's lessons by subject: listed subjects in
    // another order than their lessons, a subject listed twice, and a teacher filter after them.
    TinyYear y;  // lessons 0 Math/Novak, 1 Art/Horak
    CPredmet* pMusic = y.AddSubject("Music");
    y.AddLesson(pMusic, {y.t1}, {y.c1->GetEntireSkupina()}, 1);  // 2
    y.AddLesson(y.s1, {y.t2}, {y.c2->GetEntireSkupina()}, 1);    // 3
    y.AddLesson(y.s2, {y.t1}, {y.c1->GetEntireSkupina()}, 1);    // 4
    y.AddLesson(pMusic, {y.t2}, {y.c2->GetEntireSkupina()}, 1);  // 5
    // Returns the base type so that the expected vectors compare directly with the entries of an
    // area's lesson list.
    const auto lesson = [&y](int i) -> CObject* { return y.rok.m_lstHodiny.GetAt(i); };
    struct Case {
        std::vector<CUcitel*> teachersA;
        std::vector<CObject*> sideA;
    };
    // Side A takes Math and Art. Without a teacher that is lessons 0, 1, 3 and 4; limited to Horak
    // it is 1 and 3, as 0 and 4 are Novak's. Lesson 5 is Horak's too but is Music, so it stays
    // out.
    const std::vector<Case> cases = {{{}, {lesson(0), lesson(1), lesson(3), lesson(4)}}, {{y.t2}, {lesson(1), lesson(3)}}};
    std::vector<CVztahAdv*> relations;
    for (const Case& c : cases) {
        CVztahAdv* v = AdvAdd(y, 14, 0);
        // Art comes first and twice, while the first lesson of the year is Math. A build that
        // followed the subject list would give the Art lessons before the Math ones, or give them
        // twice; the expected vectors allow neither.
        AdvSubjects(v, {y.s2, y.s1, y.s2}, {pMusic});
        if (!c.teachersA.empty()) {
            v->m_bAllUcitelA = 0;
            for (CUcitel* t : c.teachersA) v->m_lstUcitelA.AddTail(t);
        }
        // Pushed in step with cases, so relations[i] is the rule of cases[i] in the loop that
        // checks them.
        relations.push_back(v);
    }
    auto host = MakeQuietHost();
    CAlgoritmus alg(&y.rok, "", false, nullptr, false, host.get());
    alg.BuildModel();
    const auto built = AdvConstraints<CPodmVztahAdv2>(alg);
    CPlocha* pSchool = GetRelationUnitPlocha(alg.GetRootHelper());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "relationship " << i);
        // Both rules have the whole school as their unit, so both constraints are on the same
        // helper. They are told apart by the relationship they point to, not by their place in the
        // vector.
        const auto it = std::find_if(built.begin(), built.end(), [&](CPodmVztahAdv2* p) { return p->m_pVztahAdv == relations[i]; });
        ASSERT_TRUE(it != built.end());
        ASSERT_FALSE((*it)->m_lstChecks.IsEmpty());
        // A check over two sets keeps its areas in m_Plochy, side A first and side B second,
        // unlike the single m_pPlocha read in the tests of one set.
        const CFastObList& areas = static_cast<CCheck*>((*it)->m_lstChecks.GetAt(0))->m_Plochy;
        ASSERT_EQ(areas.GetCount(), 2);
        const auto* pA = static_cast<CPlocha*>(areas.GetAt(0));
        const auto* pB = static_cast<CPlocha*>(areas.GetAt(1));
        EXPECT_EQ(std::vector<CObject*>(pA->m_Hodiny.begin(), pA->m_Hodiny.end()), cases[i].sideA);
        // Side B is the same for both rules, lessons 2 and 5 with different teachers: the teacher
        // list of the second rule belongs to side A and must not cut side B.
        EXPECT_EQ(std::vector<CObject*>(pB->m_Hodiny.begin(), pB->m_Hodiny.end()), (std::vector<CObject*>{lesson(2), lesson(5)}));
        // Asked after the build, the walk over every lesson finds the same areas.
        EXPECT_EQ(GetRelationSidePlocha(pSchool, *relations[i], 0), pA);
        // Compares pointers, not contents: asking again must give back the very area the check
        // uses, and not an equal copy of it.
        EXPECT_EQ(GetRelationSidePlocha(pSchool, *relations[i], 1), pB);
    }
}

TEST(AdvancedRelationBuild, TheSchoolWithTwoHundredMixedRelationshipsBuildsItsModel) {
    const std::unique_ptr<CRok> pRok = GenerateSchool(SSchoolSize{});
    // Fatal if fewer were added, because the minimum counts at the end of the test are chosen for
    // 200 relationships.
    ASSERT_EQ(AddAdvancedRelations(*pRok, 200, 1), 200);
    std::set<int> types;
    std::set<int> scopes;
    for (CVztahAdv* v : pRok->m_lstVztahyAdv) {
        types.insert(v->m_nType);
        scopes.insert(v->m_nApplyTo);
    }
    // Guards the sample itself: if the generator kept to a few types or scopes, the rest of the
    // test could pass without having built much.
    EXPECT_GE(types.size(), 15u) << "mixed rule types";
    EXPECT_GE(scopes.size(), 6u) << "mixed scopes";
    auto host = MakeQuietHost();
    CAlgoritmus alg(pRok.get(), "", false, nullptr, false, host.get());
    alg.BuildModel();
    ASSERT_FALSE(alg.m_bModelRefused);
    // A set of relationships, not a count of constraints: a scope with several units gives one
    // relationship several constraints, and it must still count once.
    std::set<const CVztahAdv*> built;
    int nChecks = 0;
    for (CPodmVztahAdv2* p : AdvConstraints<CPodmVztahAdv2>(alg)) {
        built.insert(p->m_pVztahAdv);
        nChecks += p->m_lstChecks.GetCount();
        EXPECT_FALSE(p->HasZlavaKey(ProblemKindNotImplemented)) << "every generated type and scope is built";
    }
    for (CVztahAdv* v : pRok->m_lstVztahyAdv) {
        // A relationship without a constraint is accepted for three scopes alone; a missing one of
        // another scope fails and names its scope.
        if (!built.count(v)) {
            // Units that need two lists to meet (teacher and class, class and subject) or a
            // lesson of the subjects may be missing; every other scope always has units.
            EXPECT_TRUE(v->m_nApplyTo == 3 || v->m_nApplyTo == 8 || v->m_nApplyTo == 14)
                << "scope " << v->m_nApplyTo;
        }
    }
    // Lets at most 50 of the 200 go without units, so the exception above cannot hide a build that
    // drops most of its rules.
    EXPECT_GE(built.size(), 150u);
    EXPECT_GT(nChecks, 200);
}

TEST(AdvancedRelationBuild, DraftModeWithTheGroupOffBuildsNoneOfItsRules) {
    // One year with three kinds of constraint is built three times: an advanced relationship, a
    // parallel combination and a room set. Switching a group off must remove its own kind and
    // leave the others in place.
    struct SCase {
        const char* m_pszWhat;
        int m_nGroup;
    };
    auto host = MakeQuietHost();
    for (const SCase& c : std::vector<SCase>{{"relations on", 0}, {"relations off", ZlavaRelations}, {"rooms off", ZlavaRoomAssignment}}) {
        SCOPED_TRACE(c.m_pszWhat);
        TinyYear y;
        AdvAdd(y, 0, 3);
        auto* v = new CVztah;
        v->SetTyp(VztahOman);
        v->m_lstPredmety.AddTail(y.s1);
        y.rok.m_lstVztahy.Add(v);
        // Math needs a room so that a room set is built at all; without it the expectation about
        // room sets could not tell the group's state from a year without rooms needed.
        CHodina* pMath = y.rok.m_lstHodiny.GetAt(0);
        pMath->m_nSlotCount = 1;
        pMath->GetSlotList(0).AddTail(y.room);
        pMath->RebuildSlotUcebna();
        // Draft mode with every group active and strict, then the one group switched off.
        y.rok.m_bDraftMode = c.m_nGroup != 0;
        // All groups are set to the same state first, so that the one switched off next is the
        // only difference between the cases in draft mode.
        for (CDraftZlavaObject* pGroup : y.rok.m_lstZlava) pGroup->SetState(true, false);
        // The lookup may find no group, as for number 0 in the case with relations on, hence the
        // test of the pointer.
        if (CDraftZlavaObject* pGroup = y.rok.FindZlava(c.m_nGroup)) pGroup->SetState(false, false);
        CAlgoritmus alg(&y.rok, "", false, nullptr, false, host.get());
        alg.BuildModel();
        const bool bRelations = c.m_nGroup != ZlavaRelations;
        EXPECT_EQ(AdvConstraints<CPodmVztahAdv2>(alg).size(), bRelations ? 1u : 0u);
        EXPECT_EQ(AdvConstraints<CPodmOman>(alg).size(), bRelations ? 1u : 0u);
        // Compared for equality so that both directions are covered: no room set with the room
        // group off, and at least one in the other two cases, including the one with relations
        // off.
        EXPECT_EQ(AdvConstraints<CPodmH_MnozinaUcebni>(alg).empty(), c.m_nGroup == ZlavaRoomAssignment)
            << alg.GetHelpers(HelperKindMnozinaUcebni).GetCount() << " room sets";
    }
}

// --- type 60: a group's unavailable cells ---------------------------------------------------------

/// A year of five days of four periods: class 1A split into two groups, Chemistry for the
/// first group (Novak, 2 cards) and Biology for the second (Horak, spread freely), and a
/// type-60 relationship over the class whose side A is Chemistry taught by Novak.
struct SAdvTimeOffYear {
    // Held through a pointer so the struct can be returned and moved while the year stays at its
    // address. The relationship was given &y.rok as its owner, and the subjects below point into
    // the same year.
    std::unique_ptr<TinyYear> m_pYear = std::make_unique<TinyYear>();
    CPredmet* m_pChemistry = nullptr;
    CPredmet* m_pBiology = nullptr;
    CVztahAdv* m_pRule = nullptr;
};

SAdvTimeOffYear AdvMakeTimeOffYear(const std::set<std::pair<int, int>>& unavailable, int nBiologyCards) {
    SAdvTimeOffYear r;
    TinyYear& y = *r.m_pYear;
    // A period count of 5 leaves the four teaching periods 1 to 4 used by the tests, which makes
    // 20 cells over the five days.
    y.rok.SetPeriodCount(5);
    const std::vector<CSkupina*> groups = AdvSplitFirstClass(y);
    r.m_pChemistry = y.AddSubject("Chemistry");
    r.m_pBiology = y.AddSubject("Biology");
    // With up to 13 cards in five days some day must take at least three of them, so the even
    // spread over days has to be off for Biology.
    r.m_pBiology->m_nDistributionLevel = DistributionOff;
    y.AddLesson(r.m_pChemistry, {y.t1}, {groups[0]}, 2);
    y.AddLesson(r.m_pBiology, {y.t2}, {groups[1]}, nBiologyCards);
    // Type 60 with scope 1, then limited to Chemistry, class 1A and Novak. All three lists belong
    // to side A, whose cells are marked below, so Biology of the same class is left outside the
    // rule.
    CVztahAdv* v = AdvAdd(y, 60, 0, 0, 1);
    AdvSubjects(v, {r.m_pChemistry});
    v->m_bAllTriedaA = 0;
    v->m_lstTriedaA.AddTail(y.c1);
    v->m_bAllUcitelA = 0;
    v->m_lstUcitelA.AddTail(y.t1);
    // Marks the cells in the relationship's own table for side A. The availability of the class
    // and the teachers is not changed, which is why Biology can still be placed there.
    for (const auto& [d, h] : unavailable) v->m_pPositionsA->AccessCellsAt(-1, -1, d, h, nullptr, CVolno::OpSet(kVolnoUnavailable));
    r.m_pRule = v;
    return r;
}

TEST(AdvancedRelationTimeOff, OneGroupKeepsOffItsUnavailableCellsAndTheOtherGroupUsesThem) {
    struct SCase {
        const char* m_pszWhat;
        std::set<std::pair<int, int>> m_unavailable;
        int m_nBiologyCards;  ///< one more than the cells left: Biology must use an unavailable one
    };
    std::set<std::pair<int, int>> firstDays;
    std::set<std::pair<int, int>> lastDayAndPeriods;
    for (int d = 0; d < 5; ++d)
        for (int h = 1; h <= 4; ++h) {
            if (d < 3) firstDays.insert({d, h});
            // The cell of day 4 and period 4 meets both conditions, but the set keeps it once: 4
            // cells of the last day and 4 last periods of the other days make 8.
            if (d == 4 || h == 4) lastDayAndPeriods.insert({d, h});
        }
    // The card counts follow from the 20 cells. Three days block 12 and leave 8, so 9 Biology
    // cards cannot all fit outside; the second pattern blocks 8 and leaves 12, so it takes 13. A
    // group has one card of a lesson at a time, so at least one must use a blocked cell.
    const std::vector<SCase> cases = {
        {"the first three days", firstDays, 9},
        {"the last day and every last period, the week's last cell too", lastDayAndPeriods, 13},
    };
    auto host = MakeQuietHost();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.m_pszWhat);
        {
            // The rule's check covers the first group's Chemistry only, not Biology nor Math.
            SAdvTimeOffYear year = AdvMakeTimeOffYear(c.m_unavailable, c.m_nBiologyCards);
            CAlgoritmus alg(&year.m_pYear->rok, "", false, nullptr, false, host.get());
            alg.BuildModel();
            const auto built = AdvConstraints<CPodmVztahAdv2>(alg);
            ASSERT_EQ(built.size(), 1u);
            ASSERT_EQ(built.front()->m_lstChecks.GetCount(), 1);
            const CPlocha* pArea = static_cast<CCheck*>(built.front()->m_lstChecks.GetAt(0))->m_pPlocha;
            ASSERT_NE(pArea, nullptr);
            // One lesson out of four: the class list, the subject list and the teacher list
            // together must leave Chemistry alone in the area.
            ASSERT_EQ(pArea->m_Hodiny.GetCount(), 1);
            EXPECT_EQ(static_cast<CHodina*>(pArea->m_Hodiny.GetAt(0))->m_pPredmet, year.m_pChemistry);
        }
        for (unsigned nSeed : {1u, 2u, 3u}) {
            SCOPED_TRACE("seed " + std::to_string(nSeed));
            // Made anew for each seed, because the generator leaves its placements in the year and
            // a second run would not start from an empty timetable.
            SAdvTimeOffYear year = AdvMakeTimeOffYear(c.m_unavailable, c.m_nBiologyCards);
            EXPECT_TRUE(pux_gen_test::GenerateYear(year.m_pYear->rok, host.get(), nSeed));
            EXPECT_EQ(pux_rule_check::CountUnplacedCards(year.m_pYear->rok), 0);
            const SPlacedCards cards = pux_rule_check::CollectPlacedCards(year.m_pYear->rok);
            EXPECT_EQ(CellsAmong(cards, {year.m_pChemistry}, c.m_unavailable), 0) << "side A keeps off the cells";
            // Certain by the card counts once everything is placed, so a failure means that the
            // rule's cells were closed to cards outside side A as well.
            EXPECT_GT(CellsAmong(cards, {year.m_pBiology}, c.m_unavailable), 0) << "other cards may use them";
        }
    }
}

TEST(AdvancedRuleChecker, CardsOnUnavailableCellsAreCountedForTheirSetOnly) {
    // No generation here: the year merely supplies real lessons and subjects for cards placed by
    // hand. Chemistry and Biology follow Math and Art, hence the indexes 2 and 3.
    SAdvTimeOffYear year = AdvMakeTimeOffYear({{0, 1}, {0, 2}}, 1);
    const CHodina* pChemistry = year.m_pYear->rok.m_lstHodiny.GetAt(2);
    const CHodina* pBiology = year.m_pYear->rok.m_lstHodiny.GetAt(3);
    auto at = [](const CHodina* pHodina, int nDay, int nPeriod) {
        SPlacedCard card;
        card.m_pHodina = pHodina;
        card.m_nDay = nDay;
        card.m_nPeriod = nPeriod;
        return card;
    };
    const std::set<std::pair<int, int>> cells = {{0, 1}, {0, 2}};
    // Gives 0 for two separate reasons: Chemistry at (1, 1) matches a listed period but not its
    // day, and Biology at (0, 1) is on a listed cell but not in the set. In the next line
    // Chemistry moves to (0, 2) and counts once.
    EXPECT_EQ(CellsAmong({at(pChemistry, 0, 3), at(pChemistry, 1, 1), at(pBiology, 0, 1)}, {year.m_pChemistry}, cells), 0);
    EXPECT_EQ(CellsAmong({at(pChemistry, 0, 2), at(pChemistry, 1, 1), at(pBiology, 0, 1)}, {year.m_pChemistry}, cells), 1);
}

// --- parallel combinations ----------------------------------------------------------------------------

TEST(ParallelCombinations, CombinationsAndBudgetFromTheWeeklyPositions) {
    struct SCase {
        int m_nA, m_nB, m_nH, m_nOutB, m_nOutP;
    };
    // Without a given count the expected number of combinations is A / h rounded up: 10 / 3 gives
    // 4 and 9 / 3 gives 3, with h as the budget. With B = 2 given, the count stays 2 and the
    // budget becomes 10 / 2 = 5. The last case has h = 0 and must still give 1 and 1.
    for (const SCase& c : std::vector<SCase>{{10, 0, 3, 4, 3}, {10, 2, 3, 2, 5}, {9, 0, 3, 3, 3}, {1, 0, 0, 1, 1}}) {
        SCOPED_TRACE("A=" + std::to_string(c.m_nA) + " B=" + std::to_string(c.m_nB) + " h=" + std::to_string(c.m_nH));
        // Starts at a value no case expects, so an output that the function leaves unwritten fails
        // the comparison.
        int nB = -1;
        int nP = -1;
        ComputeOmanCombinations(c.m_nA, c.m_nB, c.m_nH, nB, nP);
        EXPECT_EQ(nB, c.m_nOutB);
        EXPECT_EQ(nP, c.m_nOutP);
    }
}

TEST(ParallelCombinations, EveryLessonGetsACombinationAndBigLessonsStayOutOfTheSlices) {
    TinyYear y;
    y.AddLesson(y.s1, {y.t2}, {y.c2->GetEntireSkupina()}, 4);  // 4 periods a week: above P = 3
    auto* v = new CVztah;
    v->SetTyp(VztahOman);
    // Both subjects are listed, which takes in all three lessons of the year: Math of 1A, Art of
    // 2A and the added Math of 2A.
    v->m_lstPredmety.AddTail(y.s1);
    v->m_lstPredmety.AddTail(y.s2);
    // The parameters 10 and 4 are expected to give 4 combinations of 3 periods, 10 / 4 rounded up.
    // The budget of 3 is what makes the added lesson with 4 periods too big, and it alone.
    v->m_nOmanParam1 = 10;
    v->m_nOmanParam2 = 4;
    y.rok.m_lstVztahy.Add(v);
    auto host = MakeQuietHost();
    CAlgoritmus alg(&y.rok, "", false, nullptr, false, host.get());
    alg.BuildModel();
    const auto built = AdvConstraints<CPodmOman>(alg);
    ASSERT_EQ(built.size(), 1u);
    const CPodmOman& oman = *built.front();
    EXPECT_EQ(oman.m_nB, 4);
    EXPECT_EQ(oman.m_nP, 3);
    EXPECT_EQ(oman.m_lstParametre.GetCount(), 3) << "one combination variable per lesson, the big one too";
    EXPECT_EQ(oman.m_lstBigLessons.GetCount(), 1);
    ASSERT_NE(oman.m_pPositionsCheck, nullptr);
    EXPECT_EQ(oman.m_pPositionsCheck->m_nTyp, CheckTypeMaxPeriodsPerWeek);
    ASSERT_NE(oman.m_pCombinedCheck, nullptr);
    EXPECT_EQ(oman.m_pCombinedCheck->m_nTyp, CheckTypeMaxSetsAtPeriod);
    int nSlices = 0;
    // Counted by name, so other checks in the same list do not disturb the number; the expected 4
    // is m_nB.
    for (CObject* p : oman.m_lstChecks) nSlices += static_cast<CCheck*>(p)->m_sName == "maxPoziciiSliz" ? 1 : 0;
    EXPECT_EQ(nSlices, 4) << "one week budget per combination";
}

// --- space heuristics ------------------------------------------------------------------------------------

TEST(SpaceHeuristics, DivisionSpaceCoreSubjectAndSeminarConflictRules) {
    // The limit belongs to the tight side: 12 / 10 is exactly 1.2 and counts as tight, 13 / 10 is
    // above it and does not. A target of 0 answers false instead of forming a ratio.
    EXPECT_TRUE(IsDivisionSpaceTight(12, 10)) << "exactly 1.2";
    EXPECT_FALSE(IsDivisionSpaceTight(13, 10));
    EXPECT_TRUE(IsDivisionSpaceTight(10, 10));
    EXPECT_FALSE(IsDivisionSpaceTight(5, 0)) << "no target";
    // The result is neither the smaller nor the larger status throughout: 2 with 4 gives 2 in
    // either order, but 1 with 3 gives 3. The values 5, 0 and -1 are no valid statuses here, and a
    // pair holding one gives -1.
    EXPECT_EQ(FoldSeminarConflictStatus(2, 4), 2);
    EXPECT_EQ(FoldSeminarConflictStatus(4, 2), 2);
    EXPECT_EQ(FoldSeminarConflictStatus(1, 3), 3);
    EXPECT_EQ(FoldSeminarConflictStatus(4, 4), 4);
    EXPECT_EQ(FoldSeminarConflictStatus(5, 1), -1);
    EXPECT_EQ(FoldSeminarConflictStatus(0, -1), -1);

    auto host = MakeQuietHost();
    // The two counts stand on either side of the threshold: with 19 cards a week the lesson is no
    // core lesson, with 20 it is. Everything else in the year is the same.
    for (int nCards : {19, 20}) {
        SCOPED_TRACE(std::to_string(nCards) + " cards a week");
        TinyYear y;
        // A division of 2A into boys and girls; the core lesson is the boys'.
        CSkupina* pBoys = nullptr;
        const int nDelenie = y.c2->m_nDeleniaCount;
        for (const char* pszName : {"boys", "girls"}) {
            auto* pGroup = new CSkupina;
            pGroup->m_strNazov = pszName;
            pGroup->m_nDelenie = nDelenie;
            pGroup->m_pTrieda = y.c2;
            y.c2->AddSkupina(pGroup);
            y.rok.AddSkupina(pGroup);
            // Keeps the first group made, so the order of the names in the loop decides that the
            // lesson goes to the boys.
            if (!pBoys) pBoys = pGroup;
        }
        y.c2->RenumberSkupina();
        CHodina* pCore = y.AddLesson(y.s1, {y.t2}, {pBoys}, nCards);
        CAlgoritmus alg(&y.rok, "", false, nullptr, false, host.get());
        alg.BuildModel();
        auto* pHelper = alg.GetHelperAs<CHodinaHelper>(pCore);
        ASSERT_NE(pHelper, nullptr);
        EXPECT_EQ(IsCoreSubjectLesson(pHelper), nCards >= 20);
        // The predicate and the build must agree: one core constraint where IsCoreSubjectLesson
        // says yes and none where it says no. The size of 1 also shows that the ordinary lessons
        // of the year got none.
        EXPECT_EQ(AdvConstraints<CPodmH_Core>(alg).size(), nCards >= 20 ? 1u : 0u);
    }
}

TEST(SpaceHeuristics, RoomSetsCountTheOverlappingSetsOnlyWithSeveralRooms) {
    TinyYear y;
    auto addRoom = [&y](const char* pszName) {
        auto* p = new CUcebna;
        p->m_strName = p->m_strShortName = pszName;
        y.rok.AddUcebna(p);
        return p;
    };
    CUcebna* r2 = addRoom("R2");
    CUcebna* r3 = addRoom("R3");
    // Gives a lesson one slot whose rooms are alternatives. RebuildSlotUcebna comes after the list
    // is filled, so that it works from the complete list. Each different list of rooms leads to a
    // room set of its own in the model.
    auto needs = [](CHodina* pHodina, std::vector<CUcebna*> rooms) {
        pHodina->m_nSlotCount = 1;
        for (CUcebna* r : rooms) pHodina->GetSlotList(0).AddTail(r);
        pHodina->RebuildSlotUcebna();
    };
    needs(y.rok.m_lstHodiny.GetAt(0), {y.room});                    // {R1}
    needs(y.rok.m_lstHodiny.GetAt(1), {y.room, r2});                // {R1, R2}
    needs(y.AddLesson(y.s2, {y.t1}, {y.c2->GetEntireSkupina()}, 1), {r2, r3});  // {R2, R3}
    auto host = MakeQuietHost();
    CAlgoritmus alg(&y.rok, "", false, nullptr, false, host.get());
    alg.BuildModel();
    // Keyed by the number of rooms, so the two sets of two rooms share a key and the later one
    // replaces the earlier. That does no harm because key 1 alone is read, and one set has a
    // single room.
    std::map<int, CPodmH_MnozinaUcebni*> byRooms;
    for (CPodmH_MnozinaUcebni* p : AdvConstraints<CPodmH_MnozinaUcebni>(alg)) byRooms[p->m_lstUcebne.GetCount()] = p;
    ASSERT_EQ(AdvConstraints<CPodmH_MnozinaUcebni>(alg).size(), 3u);
    // One room: what its own lessons need, nothing of the overlapping {R1, R2}.
    CPodmH_MnozinaUcebni* pSingle = byRooms[1];
    // operator[] adds a null entry when the key is missing, so this test is what stops the code
    // below from following a null pointer.
    ASSERT_NE(pSingle, nullptr);
    EXPECT_EQ(pSingle->m_lstPrekryvajuce.GetCount(), 1);
    // The overlapping set is recorded, yet the needed count is the very node of the set's own
    // need: for a single room no sum is put on top of it.
    EXPECT_EQ(pSingle->m_pMnozina->FindNamedObject("potrebne"), pSingle->m_pMnozina->GetPosPotrebneNode());
    // {R1, R2} and {R2, R3} each take the other's excess beyond its room outside: one term.
    for (CPodmH_MnozinaUcebni* p : AdvConstraints<CPodmH_MnozinaUcebni>(alg)) {
        if (p == pSingle) continue;
        auto* pNeeded = DynamicDowncast<CSIntegerSum>(p->m_pMnozina->FindNamedObject("potrebne"));
        ASSERT_NE(pNeeded, nullptr);
        // The set {R1, R2} overlaps both others, but {R1} lies wholly inside it and adds no term;
        // {R2, R3} reaches outside with R3 and adds one. With the set's own need that makes two.
        EXPECT_EQ(pNeeded->m_Positive.GetCount(), 2) << "own need and one overlapping set's excess";
    }
    EXPECT_TRUE(pSingle->IsSatisfied()) << "nothing placed needs nothing";
}

// --- rule families: generated years and the independent checker -------------------------------------------

bool AdvGenerate(CRok& rok, IGeneratorHost* pHost, unsigned nSeed) {
    return pux_gen_test::GenerateYear(rok, pHost, nSeed);
}

/// A small year of one family: Sport and Music lessons, with the advanced rule or without.
struct SAdvYear {
    std::unique_ptr<TinyYear> m_pYear = std::make_unique<TinyYear>();
    CPredmet* m_pSport = nullptr;
    CPredmet* m_pMusic = nullptr;
    std::function<int(const SPlacedCards&)> m_measure;
};

// One rule with its measure. The measure takes the year as well as the cards, because Sport and
// Music are new objects in each year and the table is written once for all of them.
struct SAdvFamily {
    const char* m_pszName;
    int m_nType;
    int m_nN;
    int m_nM;
    bool m_bTwoSets;  ///< A = Sport, B = Music; otherwise A = Sport and Music
    std::function<int(const SAdvYear&, const SPlacedCards&)> m_measure;
};

SAdvYear AdvMakeYear(const SAdvFamily& family, bool bRule) {
    SAdvYear r;
    TinyYear& y = *r.m_pYear;
    r.m_pSport = y.AddSubject("Sport");
    r.m_pMusic = y.AddSubject("Music");
    // Sport and Music have different classes and different teachers, so nothing else keeps them
    // from standing in one cell. "Taught together" could not hold otherwise, and "not at the same
    // time" could not be broken without its rule.
    y.AddLesson(r.m_pSport, {y.t1}, {y.c1->GetEntireSkupina()}, 2);
    y.AddLesson(r.m_pMusic, {y.t2}, {y.c2->GetEntireSkupina()}, 2);
    // The lessons are the same with and without the rule, so a difference in the timetables can be
    // put down to the rule.
    if (bRule) {
        CVztahAdv* v = AdvAdd(y, family.m_nType, family.m_nN, family.m_nM);
        if (family.m_bTwoSets)
            AdvSubjects(v, {r.m_pSport}, {r.m_pMusic});
        else
            AdvSubjects(v, {r.m_pSport, r.m_pMusic});
    }
    return r;
}

const std::vector<SAdvFamily>& AdvFamilies() {
    // Built on the first call and shared by the tests below. The lambdas capture nothing and reach
    // the subjects through their parameters, so the table stays valid after the years are gone.
    // The names also serve as keys for the placements written by hand.
    static const std::vector<SAdvFamily> families = {
        {"same day: at most one day a week", 0, 1, 0, false,
         [](const SAdvYear& y, const SPlacedCards& c) { return DaysBeyond(c, {y.m_pSport, y.m_pMusic}, 1); }},
        {"different days: the sets never share a day", 1, 0, 0, true,
         [](const SAdvYear& y, const SPlacedCards& c) { return DaysShared(c, {y.m_pSport}, {y.m_pMusic}); }},
        {"consecutive: at most one period in a row", 6, 1, 0, false,
         [](const SAdvYear& y, const SPlacedCards& c) { return RunBeyond(c, {y.m_pSport, y.m_pMusic}, 1); }},
        {"same time: taught together", 14, 0, 0, true,
         [](const SAdvYear& y, const SPlacedCards& c) { return CellsApart(c, {y.m_pSport}, {y.m_pMusic}); }},
        {"not at the same time", 21, 0, 0, true,
         [](const SAdvYear& y, const SPlacedCards& c) { return CellsShared(c, {y.m_pSport}, {y.m_pMusic}); }},
        {"at most one period a day", 10, 1, 0, false,
         [](const SAdvYear& y, const SPlacedCards& c) { return PeriodsADayBeyond(c, {y.m_pSport, y.m_pMusic}, 1); }},
        // Type 32 counts the set's distinct starting positions a week (cards that start
        // together count once), so N = 0 would leave no card placeable: with N = 2 the two
        // classes' Sport and Music must start at the same two times.
        {"at most two starting times a week", 32, 2, 0, false,
         [](const SAdvYear& y, const SPlacedCards& c) { return StartCellsBeyond(c, {y.m_pSport, y.m_pMusic}, 2); }},
    };
    return families;
}

TEST(AdvancedRuleGeneration, EachFamilyHoldsInAGeneratedTimetableAndBreaksWithoutIt) {
    auto host = MakeQuietHost();
    for (const SAdvFamily& family : AdvFamilies()) {
        SCOPED_TRACE(family.m_pszName);
        // This pass builds the model without generating. Checks must exist with the rule and be
        // absent without it, and the measure must be 0 in both, since no card has been placed yet.
        for (bool bRule : {true, false}) {
            SAdvYear year = AdvMakeYear(family, bRule);
            CAlgoritmus alg(&year.m_pYear->rok, "", false, nullptr, false, host.get());
            alg.BuildModel();
            EXPECT_FALSE(alg.m_bModelRefused);
            int nChecks = 0;
            for (CPodmVztahAdv2* p : AdvConstraints<CPodmVztahAdv2>(alg)) nChecks += p->m_lstChecks.GetCount();
            EXPECT_EQ(nChecks > 0, bRule) << "the rule's checks exist exactly with the rule";
            EXPECT_EQ(family.m_measure(year, pux_rule_check::CollectPlacedCards(year.m_pYear->rok)), 0);
        }
    }
    for (const SAdvFamily& family : AdvFamilies()) {
        SCOPED_TRACE(family.m_pszName);
        SAdvYear year = AdvMakeYear(family, true);
        EXPECT_TRUE(AdvGenerate(year.m_pYear->rok, host.get(), 1));
        EXPECT_EQ(pux_rule_check::CountUnplacedCards(year.m_pYear->rok), 0);
        // The measure reads the placed cards and not the checks of the model, so a check that
        // counted wrongly would not confirm itself.
        EXPECT_EQ(family.m_measure(year, pux_rule_check::CollectPlacedCards(year.m_pYear->rok)), 0);
        bool bBroken = false;
        // Runs without the rule until one of twelve seeds breaks it. This shows that the measure
        // can fail and that the rule is not kept by chance in such a small year.
        for (unsigned nSeed = 1; nSeed <= 12 && !bBroken; ++nSeed) {
            SAdvYear without = AdvMakeYear(family, false);
            AdvGenerate(without.m_pYear->rok, host.get(), nSeed);
            bBroken = family.m_measure(without, pux_rule_check::CollectPlacedCards(without.m_pYear->rok)) > 0;
        }
        EXPECT_TRUE(bBroken) << "without the rule no timetable broke it: the checker would not catch it";
    }
}

TEST(AdvancedRuleChecker, EachFamilyKeepsAndBreaksOnPlacementsWrittenByHand) {
    auto at = [](const CHodina* pHodina, int nDay, int nPeriod) {
        SPlacedCard card;
        card.m_pHodina = pHodina;
        card.m_nDay = nDay;
        card.m_nPeriod = nPeriod;
        return card;
    };
    // Per family: a placement that keeps the rule and one that breaks it, of (Sport, Music).
    using F = std::function<SPlacedCards(const CHodina*, const CHodina*)>;
    // The two placements of a family differ by as little as possible. For the starting times,
    // cards at (0, 2) and (1, 3) for both subjects make two distinct cells; moving one Music card
    // to (1, 4) makes three. For consecutive periods, the broken one has Sport at (0, 1) and Music
    // at (0, 2), a run of two across the subjects. The lambdas refer to the local at, so the map
    // is for use inside this test.
    const std::map<std::string, std::pair<F, F>> placements = {
        {"same day: at most one day a week",
         {[&](auto s, auto m) { return SPlacedCards{at(s, 0, 1), at(s, 0, 3), at(m, 0, 2), at(m, 0, 5)}; },
          [&](auto s, auto m) { return SPlacedCards{at(s, 0, 1), at(s, 0, 3), at(m, 1, 2), at(m, 0, 5)}; }}},
        {"different days: the sets never share a day",
         {[&](auto s, auto m) { return SPlacedCards{at(s, 0, 1), at(s, 1, 1), at(m, 2, 1), at(m, 3, 1)}; },
          [&](auto s, auto m) { return SPlacedCards{at(s, 0, 1), at(s, 1, 1), at(m, 1, 4), at(m, 3, 1)}; }}},
        {"consecutive: at most one period in a row",
         {[&](auto s, auto m) { return SPlacedCards{at(s, 0, 1), at(s, 0, 3), at(m, 0, 5), at(m, 1, 2)}; },
          [&](auto s, auto m) { return SPlacedCards{at(s, 0, 1), at(s, 1, 3), at(m, 0, 2), at(m, 1, 5)}; }}},
        {"same time: taught together",
         {[&](auto s, auto m) { return SPlacedCards{at(s, 0, 1), at(s, 2, 3), at(m, 0, 1), at(m, 2, 3)}; },
          [&](auto s, auto m) { return SPlacedCards{at(s, 0, 1), at(s, 2, 3), at(m, 0, 1), at(m, 2, 4)}; }}},
        {"not at the same time",
         {[&](auto s, auto m) { return SPlacedCards{at(s, 0, 1), at(s, 2, 3), at(m, 0, 2), at(m, 1, 3)}; },
          [&](auto s, auto m) { return SPlacedCards{at(s, 0, 1), at(s, 2, 3), at(m, 0, 2), at(m, 2, 3)}; }}},
        {"at most one period a day",
         {[&](auto s, auto m) { return SPlacedCards{at(s, 0, 1), at(s, 1, 1), at(m, 2, 1), at(m, 3, 1)}; },
          [&](auto s, auto m) { return SPlacedCards{at(s, 0, 1), at(s, 1, 1), at(m, 1, 6), at(m, 3, 1)}; }}},
        {"at most two starting times a week",
         {[&](auto s, auto m) { return SPlacedCards{at(s, 0, 2), at(s, 1, 3), at(m, 0, 2), at(m, 1, 3)}; },
          [&](auto s, auto m) { return SPlacedCards{at(s, 0, 2), at(s, 1, 3), at(m, 0, 2), at(m, 1, 4)}; }}},
    };
    for (const SAdvFamily& family : AdvFamilies()) {
        SCOPED_TRACE(family.m_pszName);
        // Made without the rule, because the measure needs no model, just the lessons and their
        // subjects. Sport and Music come after Math and Art, so they are lessons 2 and 3.
        SAdvYear year = AdvMakeYear(family, false);
        const CHodina* pSport = year.m_pYear->rok.m_lstHodiny.GetAt(2);
        const CHodina* pMusic = year.m_pYear->rok.m_lstHodiny.GetAt(3);
        // Looked up by the exact name in the family table: a family that is added or renamed there
        // without its placements here stops the test at the next line.
        const auto it = placements.find(family.m_pszName);
        ASSERT_NE(it, placements.end());
        EXPECT_EQ(family.m_measure(year, it->second.first(pSport, pMusic)), 0);
        EXPECT_GT(family.m_measure(year, it->second.second(pSport, pMusic)), 0);
    }
}

}  // namespace
