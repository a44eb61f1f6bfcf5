// The class model: break nodes, the block windows (automatic, manual, switched off,
// incomplete), the lunch range, the gap limit, the group partition; the whole model
// build over generated schools, which leaves the document as it was; the write-back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GeneratorTestYear.h"
#include "core/Importance.h"
#include "document/CPuxDoc.h"
#include "engine/constraints/CChybaItem.h"
#include "engine/constraints/ClassConstraints.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSInteger.h"
#include "engine/expressions/CSIntegerDayShape.h"
#include "engine/expressions/CSIntegerMinMax.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/model/CConsoleProgress.h"
#include "engine/model/CDelenieHelper.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CParameterKartaPozicia.h"
#include "engine/model/CParameterKartaUcebna.h"
#include "engine/model/CPodmienka.h"
#include "engine/model/CRokHelper.h"
#include "engine/model/CTriedaHelper.h"
#include "engine/model/CTypPredmetuHelper.h"
#include "engine/model/CUcebnaHelper.h"
#include "fixtures/SchoolGenerator.h"
#include "lessons/CKarta.h"
#include "model/CCustomFields.h"
#include "model/CPeriod.h"
#include "platform/FileUtil.h"
#include "records/CVolno.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"
#include "support/GapAudit.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_gen_test::TinyYear;

/// A class of its own with n one-period lessons of one subject a week, in block mode nMode.
CTrieda* AddBusyClass(TinyYear& year, const std::string& name, int nLessons, int nMode) {
    // Makes one lesson with nLessons cards, taught to the class's entire group and appended to the
    // year. The lunch and block-report tests rely on that order when they fetch it as the last
    // lesson of m_lstHodiny. The mode must be set before a CAlgoritmus is built over the year,
    // because the build turns it into windows: 0 is the automatic block, 1 the manual one, 2 none.
    CTrieda* pTrieda = year.AddClass(name);
    pTrieda->m_nManualnyBlok = nMode;
    year.AddLesson(year.s1, {year.t1}, {pTrieda->GetEntireSkupina()}, nLessons);
    return pTrieda;
}

/// Group names by number.
std::string ClassModelGroupName(int i) { return "g" + std::to_string(i + 1); }

/// A new division of the class with n groups (named by number); the groups in order.
std::vector<CSkupina*> AddDivision(TinyYear& year, CTrieda* pTrieda, int nGroups) {
    // The names start again at g1 on each call, so a class split twice holds two groups called g1.
    // Tests therefore keep the returned pointers and tell the divisions apart by them, not by
    // name.
    std::vector<std::string> names;
    for (int i = 0; i < nGroups; ++i) names.push_back(ClassModelGroupName(i));
    return pux_gen_test::SplitInto(year, pTrieda, names);
}

std::string ClassModelEveryValue(const CSInteger* pNode, const CSIEkvivalenciaPool& pool) {
    // Writes the node's value at each position of the pool into one string, such as "0,0,1,". Two
    // nodes can then be compared at every position with a single EXPECT_EQ, which is how the tests
    // show that a minimum block equals the zero node.
    std::string text;
    for (int p = 0; p < pool.GetPositionCount(); ++p) text += std::to_string(pNode->GetValue(p)) + ",";
    return text;
}

/// Everything of the document a build could change: cards, their rooms and texts, terms.
std::string DocumentSnapshot(const CRok& rok) {
    // One text line per card, then the terms of the lessons. Two snapshots are equal only when the
    // cards and lessons come in the same order with the same values, so a reordered list would
    // show up as a change too.
    std::ostringstream out;
    for (const CKarta* pKarta : rok.m_lstKarty) {
        out << pKarta->m_nPlaced << pKarta->m_nLocked << ':' << pKarta->m_nPeriod << ':' << pKarta->m_nDays << ':'
            << pKarta->m_nWeeks << ':' << pKarta->m_strText1 << pKarta->m_strText2 << pKarta->m_strText3 << ':';
        // An empty slot is written as a dash, so a room that moves from one slot to another
        // changes the text even though the set of rooms stays the same.
        for (int i = 0; i < 7; ++i) out << (pKarta->GetUcebnaInSlot(i) ? pKarta->GetUcebnaInSlot(i)->m_strShortName : "-");
        out << '\n';
    }
    // The terms belong to the lesson and not to its cards, so they need a pass of their own.
    for (const CHodina* pHodina : rok.m_lstHodiny) out << pHodina->m_nTerms << ',';
    return out.str();
}

CTriedaHelper* ClassHelperOf(const CAlgoritmus& alg, CTrieda* pTrieda) { return alg.GetHelperAs<CTriedaHelper>(pTrieda); }

bool HasWarningNamed(const CAlgoritmus& alg, const CMiniHelper* pHelper, const std::string& name) {
    // Constraints hang on CHelper, so a helper of another kind answers false. The name must match
    // whole: asking for "CPodmBlok-incomplete" is not answered by a plain "CPodmBlok", which lets
    // the tests tell a working block from a reported one.
    const auto* pOwner = DynamicDowncast<CHelper>(pHelper);
    if (!pOwner) return false;
    for (CObject* p : pOwner->m_Podmienky)
        if (static_cast<CPodmienka*>(p)->m_sName == name) return true;
    (void)alg;
    return false;
}

/// A class in an automatic block with six whole-class lessons of three cards each and an
/// elective taught in two seminar sections; one student in each section (enrolled, locked).
struct SSectionsClass {
    CTrieda* pTrieda = nullptr;
    // The cards of the six lessons in the order they were added, 18 in total. The day patterns of
    // the section test take them from the front, so each pattern has to contain exactly 18 W
    // marks.
    std::vector<CKarta*> whole;
    std::vector<CHodina*> sections;
};

SSectionsClass AddSectionsClass(TinyYear& year) {
    // Every student ends up with 19 periods a week: 18 with the whole class and one elective
    // period in either section. That load decides the automatic block: three periods on five days
    // make 15 positions, while a fourth would make 20, more than the 19 available.
    SSectionsClass c;
    c.pTrieda = year.AddClass("4S");
    c.pTrieda->m_nManualnyBlok = 0;
    CUcitel* pWhole = year.AddTeacher("Whole");
    for (int i = 0; i < 6; ++i)
        for (CObject* k : year.AddLesson(year.s1, {pWhole}, {c.pTrieda->GetEntireSkupina()}, 3)->m_lstKarty)
            c.whole.push_back(static_cast<CKarta*>(k));
    CPredmet* pElective = year.AddSubject("Elective");
    for (int g = 1; g <= 2; ++g) {
        // The section is created without groups and reaches the class through m_lstSeminarTriedy
        // instead. Code that looks for the class in m_lstSkupiny does not see it, which is why the
        // attendance test further down treats seminar lessons separately. Each section has its own
        // teacher, so both can stand at the same period.
        CHodina* p = year.AddLesson(pElective, {year.AddTeacher("Section" + std::to_string(g))}, {}, 1);
        p->m_lstSeminarTriedy.AddTail(c.pTrieda);
        p->m_nSeminar = 1;
        p->m_nSeminarGroup = g;
        c.sections.push_back(p);
        auto* z = new CZiak(&year.rok);
        z->m_strFirstName = "Eva";
        z->m_strLastName = "Section" + std::to_string(g);
        z->m_strName = z->FormatFullName();
        year.rok.AddZiak(z);
        z->SetTrieda(c.pTrieda);
        // The request has to exist before a group can be chosen on it, so it is fetched with the
        // creating flag. The link to the section's lesson is renewed only if SetSeminarGroup
        // returns true; the attendance test later reads the student's m_lstHodiny.
        CZiakPredmet* r = z->GetZiakPredmet(pElective, true);
        r->m_nImportance = 1;
        if (r->SetSeminarGroup(g)) r->RelinkHodina(true);
    }
    return c;
}

}  // namespace

TEST(ClassModel, BreakNodesStartAtPeriodTwo) {
    TinyYear year;
    // Two breaks, numbered 1 and 2, show both sides of the limit: the node stays 0 at period 1 in
    // spite of the first break and becomes 1 at period 2 because of the second.
    for (int nNumber : {1, 2}) {
        auto* pBreak = new CPeriod;
        pBreak->m_bBreak = true;
        pBreak->m_nNumber = nNumber;
        year.rok.AddPeriod(pBreak);
    }
    auto host = MakeQuietHost();
    CAlgoritmus alg(&year.rok, "", false, nullptr, false, host.get());
    CTriedaHelper* pHelper = ClassHelperOf(alg, year.c1);
    ASSERT_NE(pHelper, nullptr);
    auto* pNode = DynamicDowncast<CSInteger>(pHelper->FindNamedObject("PrestavkaPredHodinou"));
    ASSERT_NE(pNode, nullptr) << "registered in block mode 2 too";
    const CSIEkvivalenciaPool& pool = *alg.GetEkvivalenciaPool();
    // GetPosition takes the week second, then the day and the period. The break does not depend on
    // the day, so the same two periods are read on each day of the school week.
    for (int d = 0; d < year.rok.GetDenCount(); ++d) {
        EXPECT_EQ(pNode->GetValue(pool.GetPosition(0, 0, d, 1)), 0) << "a break after period 0 never marks period 1";
        EXPECT_EQ(pNode->GetValue(pool.GetPosition(0, 0, d, 2)), 1);
    }
}

TEST(ClassModel, BlockModes) {
    // One year holds a class for each way a block can come out, so a single build covers them and
    // also shows that the classes do not disturb each other's windows.
    TinyYear year;
    CTrieda* pAuto = AddBusyClass(year, "Auto", 26, 0);
    CTrieda* pManual = AddBusyClass(year, "Manual", 26, 1);
    // The manual class gets an end for its minimum block but a negative start. The two together
    // make an empty block, not one that starts at the first period.
    pManual->m_nMinBlokOd = -1;
    pManual->m_nMinBlokDo = 4;
    CTrieda* pFree = AddBusyClass(year, "Free", 26, 2);
    pFree->m_bLunch = 1;
    CTrieda* pSmall = AddBusyClass(year, "Small", 2, 0);
    auto host = MakeQuietHost();
    CAlgoritmus alg(&year.rok, "", false, nullptr, false, host.get());
    const CSIEkvivalenciaPool& pool = *alg.GetEkvivalenciaPool();

    CTriedaHelper* pA = ClassHelperOf(alg, pAuto);
    ASSERT_NE(pA->m_pMinBlokDo, nullptr);
    EXPECT_FALSE(pA->m_bNoBlok);
    // Only a lower bound here; the exact ends for this and other loads are in the test of the
    // automatic windows. 26 lessons over five days are a little more than five a day.
    EXPECT_GE(pA->m_pMinBlokDo->GetValue(0), 3) << "26 lessons a week fill a block of several periods";
    EXPECT_EQ(pA->m_pMinBlokOd->GetValue(0), 1) << "the automatic block grows from the second period";
    EXPECT_NE(pA->FindNamedObject("Blok"), nullptr);
    EXPECT_FALSE(HasWarningNamed(alg, pA, "CPodmBlok-incomplete"));

    CTriedaHelper* pM = ClassHelperOf(alg, pManual);
    // With the start at 32 and the end at 4 no period satisfies both, so the minimum block must
    // equal the zero node at every position, as the last comparison for this class checks. The
    // teaching window, which this test leaves unset, comes out as 0 to 31 and so excludes no
    // period.
    EXPECT_EQ(pM->m_pMinBlokOd->GetValue(0), 32) << "a negative manual start lies past any day";
    EXPECT_EQ(pM->m_pMinBlokDo->GetValue(0), 4);
    EXPECT_EQ(pM->m_pMaxVyucOd->GetValue(0), 0);
    EXPECT_EQ(pM->m_pMaxVyucDo->GetValue(0), 31);
    EXPECT_EQ(ClassModelEveryValue(pM->m_pMinBlok, pool), ClassModelEveryValue(alg.m_pZeroH, pool));

    CTriedaHelper* pF = ClassHelperOf(alg, pFree);
    EXPECT_TRUE(pF->m_bNoBlok);
    EXPECT_EQ(pF->FindNamedObject("Blok"), nullptr) << "block mode 2 wires no block";
    // The node exists so that it can be looked up by name, yet it marks no period in this class.
    // The lunch window test covers the opposite case, where lunch periods are set on a class with
    // an automatic block.
    auto* pRange = DynamicDowncast<CSInteger>(pF->FindNamedObject("obedRange"));
    ASSERT_NE(pRange, nullptr) << "the lunch range is registered in block mode 2";
    EXPECT_EQ(pRange->GetMaxValue(), 0);
    EXPECT_FALSE(HasWarningNamed(alg, pF, "CPodmBlok-incomplete"));

    CTriedaHelper* pS = ClassHelperOf(alg, pSmall);
    // The two flags say different things: m_bNoBlok is also true in block mode 2, where the block
    // is switched off by choice, while m_bBlokIncomplete stands for a block that was wanted and
    // could not be built. Only the second case carries the warning.
    EXPECT_TRUE(pS->m_bBlokIncomplete) << "two lessons a week cannot reach a block of three periods";
    EXPECT_TRUE(pS->m_bNoBlok);
    EXPECT_TRUE(HasWarningNamed(alg, pS, "CPodmBlok-incomplete"));
    // An incomplete block still has its nodes: m_pBlok is there with zeros throughout, and the
    // start equals the number of periods in the pool, one past the highest period index, so no
    // period can lie at or after it.
    EXPECT_EQ(pS->m_pBlok->GetMaxValue(), 0);
    EXPECT_EQ(pS->m_pMinBlokOd->GetValue(0), pool.GetDim(STypH)) << "an empty minimum block";
}

TEST(ClassModel, AutomaticWindowsGrowFromTheSmallestLoadOfEachDivision) {
    // Five days, periods 1-8 usable. The block (from period 1) grows while its positions stay
    // within the load, and stops a period early where fewer than two lessons would be left for
    // it while the teaching window still has room; the window ends two periods after the block.
    // A division counts with its smallest group: the others' extra periods lie outside the
    // block, and the window grows further when it cannot hold the busiest student's week.
    struct Case {
        // Worked ends for five days: 26 gives 4, since five periods take 25 and leave one lesson.
        // 31 gives 5, since six take 30 and again leave one; 32 leaves two and so gets the sixth.
        // 36 stays at 6, as seven periods take 35 and leave one. With 20 whole-class periods and
        // halves of 10 and 12, the smaller half counts: 20 + 10 = 30, which gives 5.
        const char* pName;
        int nWhole;               // weekly periods of the whole class
        std::vector<int> groups;  // weekly periods of each group of one division
        int nBlockEnd;
        // Normally the block's end plus two. In the case of 31, 36 and 33 the smallest group sets
        // the block end at 5 and the window at 7, but 7 x 5 = 35 positions are too few for the
        // group with 36 periods, so the window goes to 8. With 31 and 34 the 35 positions suffice
        // and it stays at 7.
        int nWindowEnd;
    } cases[] = {
        {"26 a week", 26, {}, 4, 6},
        {"30 a week", 30, {}, 5, 7},
        {"31 a week: a sixth period would leave one lesson for six positions", 31, {}, 5, 7},
        {"32 a week", 32, {}, 6, 8},
        {"36 a week", 36, {}, 6, 8},
        {"20 whole and halves of 10 and 12", 20, {10, 12}, 5, 7},
        {"groups of 31, 36 and 33: the window holds the 36 (periods 1-7 hold 35)", 0, {31, 36, 33}, 5, 8},
        {"groups of 31 and 34: periods 1-7 hold 35", 0, {31, 34}, 5, 7},
    };
    TinyYear year;
    // Kept in the order of the cases, so that index i finds the class of cases[i] again after the
    // build. The class names are numbered by the size of this list.
    std::vector<CTrieda*> classes;
    for (const Case& c : cases) {
        CTrieda* pTrieda = year.AddClass("W" + std::to_string(classes.size()));
        pTrieda->m_nManualnyBlok = 0;
        // A case with no whole-class periods gets no such lesson, so its groups alone make up the
        // load.
        if (c.nWhole > 0) year.AddLesson(year.s1, {year.t1}, {pTrieda->GetEntireSkupina()}, c.nWhole);
        if (!c.groups.empty()) {
            const std::vector<CSkupina*> groups = AddDivision(year, pTrieda, static_cast<int>(c.groups.size()));
            // One lesson per group with that group's own number of weekly cards. The differing
            // counts are what separate the block, which follows the smallest group, from the
            // window, which must hold the largest.
            for (std::size_t g = 0; g < groups.size(); ++g) year.AddLesson(year.s2, {year.t2}, {groups[g]}, c.groups[g]);
        }
        classes.push_back(pTrieda);
    }
    auto host = MakeQuietHost();
    CAlgoritmus alg(&year.rok, "", false, nullptr, false, host.get());
    for (std::size_t i = 0; i < classes.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.pName);
        const CTriedaHelper* pHelper = ClassHelperOf(alg, classes[i]);
        ASSERT_NE(pHelper->m_pMinBlokOd, nullptr);
        EXPECT_FALSE(pHelper->m_bNoBlok);
        EXPECT_EQ(pHelper->m_pMinBlokOd->GetValue(0), 1);
        EXPECT_EQ(pHelper->m_pMinBlokDo->GetValue(0), c.nBlockEnd);
        EXPECT_EQ(pHelper->m_pMaxVyucOd->GetValue(0), 1);
        EXPECT_EQ(pHelper->m_pMaxVyucDo->GetValue(0), c.nWindowEnd);
    }
}

TEST(ClassModel, LunchRangeFollowsTheClassWindow) {
    TinyYear year;
    // 26 lessons a week give a block of periods 1 to 4 and a window of 1 to 6, so the lunch
    // periods 4 and 5 lie wholly inside the window and none of them is cut off.
    CTrieda* pTrieda = AddBusyClass(year, "Lunch", 26, 0);
    pTrieda->m_bLunch = 1;
    pTrieda->m_nLunchPeriodFrom = 4;
    pTrieda->m_nLunchPeriodTo = 5;
    auto host = MakeQuietHost();
    CAlgoritmus alg(&year.rok, "", false, nullptr, false, host.get());
    const CSIEkvivalenciaPool& pool = *alg.GetEkvivalenciaPool();
    CTriedaHelper* pHelper = ClassHelperOf(alg, pTrieda);
    auto* pRange = DynamicDowncast<CSInteger>(pHelper->FindNamedObject("obedRange"));
    ASSERT_NE(pRange, nullptr);
    // Runs over each period index of the pool, including 0 and those after the window, so a range
    // that spills over on either side is noticed. Only the first day is read.
    for (int h = 0; h < pool.GetDim(STypH); ++h)
        EXPECT_EQ(pRange->GetValue(pool.GetPosition(0, 0, 0, h)), h == 4 || h == 5 ? 1 : 0) << h;
    EXPECT_NE(pHelper->FindNamedObject("obedInBlok"), nullptr);
}

TEST(ClassModel, GapLimitFromTheCustomField) {
    struct Case {
        const char* pValue;
        int nLimit;
    };
    // A negative value and an empty one both read as limit 0, and m_bGapLimitSet stays false for
    // them. The flag turns on from 1 upwards, so a limit of 0 means that none was set and not that
    // gaps are forbidden.
    for (const Case& c : {Case{"-3", 0}, Case{"", 0}, Case{"2", 2}}) {
        TinyYear year;
        // The value is stored through m_pCustomFields, so the table has to be created first if the
        // class has none.
        if (!year.c1->m_pCustomFields) year.c1->CreateCustomFields(CustomFieldTableClasses);
        year.c1->m_pCustomFields->SetValue("blokMaxDier", c.pValue);
        auto host = MakeQuietHost();
        CAlgoritmus alg(&year.rok, "", false, nullptr, false, host.get());
        CTriedaHelper* pHelper = ClassHelperOf(alg, year.c1);
        EXPECT_EQ(pHelper->m_nGapLimit, c.nLimit) << c.pValue;
        EXPECT_EQ(pHelper->m_bGapLimitSet, c.nLimit >= 1) << c.pValue;
    }
}

TEST(ClassModel, GroupPartition) {
    // Three shapes of class: one division of 12 groups, two divisions of 6 that combine to 36
    // parts, and two of 2 that combine to 4. The first and the last are split and the middle one
    // is refused, so callers must check the result before they use the parts.
    TinyYear year;
    CTrieda* pOne = year.AddClass("One");
    std::vector<CSkupina*> twelve = AddDivision(year, pOne, 12);
    CHodina* pWhole = year.AddLesson(year.s1, {year.t1}, {pOne->GetEntireSkupina()});
    CFastObList oneLessons;
    // The whole class's lesson goes in first. Each part keeps the order of the list, so the test
    // can expect it at index 0 and the lesson of group i at index i + 1 of the list.
    oneLessons.Add(pWhole);
    for (CSkupina* pGroup : twelve) oneLessons.Add(year.AddLesson(year.s2, {year.t2}, {pGroup}));

    CTrieda* pTwo = year.AddClass("Two");
    std::vector<CSkupina*> first = AddDivision(year, pTwo, 6);
    std::vector<CSkupina*> second = AddDivision(year, pTwo, 6);
    CFastObList twoLessons;
    for (CSkupina* pGroup : first) twoLessons.Add(year.AddLesson(year.s1, {year.t1}, {pGroup}));
    for (CSkupina* pGroup : second) twoLessons.Add(year.AddLesson(year.s2, {year.t2}, {pGroup}));

    CTrieda* pSmall = year.AddClass("Small");
    std::vector<CSkupina*> a = AddDivision(year, pSmall, 2);
    std::vector<CSkupina*> b = AddDivision(year, pSmall, 2);
    CFastObList smallLessons;
    for (CSkupina* pGroup : a) smallLessons.Add(year.AddLesson(year.s1, {year.t1}, {pGroup}));
    for (CSkupina* pGroup : b) smallLessons.Add(year.AddLesson(year.s2, {year.t2}, {pGroup}));

    auto host = MakeQuietHost();
    CAlgoritmus alg(&year.rok, "", false, nullptr, false, host.get());
    // One vector serves every call and is cleared before each reuse, so the expected sizes do not
    // depend on whether the method empties it itself.
    std::vector<std::vector<CHodina*>> groups;

    CTriedaHelper* pOneHelper = ClassHelperOf(alg, pOne);
    ASSERT_TRUE(pOneHelper->PartitionLessonsByGroups(oneLessons, groups));
    ASSERT_EQ(groups.size(), 12u) << "one division of 12 groups is split";
    for (std::size_t i = 0; i < groups.size(); ++i) {
        ASSERT_EQ(groups[i].size(), 2u);
        EXPECT_EQ(groups[i][0], pWhole) << "the whole class's lesson belongs to every part";
        EXPECT_EQ(groups[i][1], oneLessons.GetAt(static_cast<int>(i) + 1));
    }
    // The same split, this time starting from the class's own area instead of a list of lessons.
    // Area 3 belongs to the fourth group and holds two lessons: the one of the whole class and the
    // group's own.
    std::vector<CPlocha*> areas;
    ASSERT_TRUE(pOneHelper->PartitionAreaByGroups(pOneHelper->GetOwnPlocha(), areas));
    ASSERT_EQ(areas.size(), 12u);
    EXPECT_EQ(areas[3]->m_Hodiny.GetCount(), 2);

    groups.clear();
    EXPECT_FALSE(ClassHelperOf(alg, pTwo)->PartitionLessonsByGroups(twoLessons, groups)) << "two divisions of 6 groups";

    groups.clear();
    ASSERT_TRUE(ClassHelperOf(alg, pSmall)->PartitionLessonsByGroups(smallLessons, groups));
    EXPECT_EQ(groups.size(), 4u) << "2 x 2 groups give at most four parts";
    // Each part takes one group from each division, for example the first of a with the second of
    // b, and so has one lesson of s1 and one of s2.
    for (const auto& part : groups) EXPECT_EQ(part.size(), 2u);

    // A copy, so that the only difference from the list that was split above is the added lesson
    // of another class. One such lesson is enough for the whole call to return false.
    CFastObList foreign = oneLessons;
    foreign.Add(year.rok.m_lstHodiny.GetAt(0));  // a lesson of class 1A
    groups.clear();
    EXPECT_FALSE(pOneHelper->PartitionLessonsByGroups(foreign, groups));

    // A class without divisions: one part with every lesson.
    groups.clear();
    CFastObList plain;
    plain.Add(year.rok.m_lstHodiny.GetAt(0));
    ASSERT_TRUE(ClassHelperOf(alg, year.c1)->PartitionLessonsByGroups(plain, groups));
    EXPECT_EQ(groups.size(), 1u);
    EXPECT_EQ(ClassHelperOf(alg, year.c1)->GetTriedaPredmetHelper(year.s2, false), nullptr);
}

TEST(ClassModel, NamedConstantsAndSubjectTypes) {
    TinyYear year;
    // A further subject with an equal grid makes the count of one helper at the end meaningful:
    // the helpers of this kind are made per distinct time-off grid and not per subject.
    year.AddSubject("Music");  // the same (empty) time-off grid as the others
    auto host = MakeQuietHost();
    CAlgoritmus alg(&year.rok, "", false, nullptr, false, host.get());
    const CSIEkvivalenciaPool& pool = *alg.GetEkvivalenciaPool();
    EXPECT_EQ(alg.GetNamedNode("Vikend")->GetMaxValue(), 0) << "five days have no weekend";
    CSInteger* pVolno = alg.GetNamedNode("GlobalVolno");
    // Goes over the pool's own dimensions, which are not taken to equal the school's days and
    // periods. Positions past the last school day, before the first period or after the last one
    // must read 0; both end periods count as usable.
    for (int d = 0; d < pool.GetDim(STypD); ++d)
        for (int h = 0; h < pool.GetDim(STypH); ++h) {
            const bool bUsable = d < year.rok.GetDenCount() && h >= alg.GetFirstPeriodIndex() && h <= alg.GetLastPeriodIndex();
            EXPECT_EQ(pVolno->GetValue(pool.GetPosition(0, 0, d, h)), bUsable ? 4 : 0) << d << "/" << h;
        }
    EXPECT_EQ(alg.GetHelpers(HelperKindTypPredmetu).GetCount(), 1) << "equal time-off grids share one helper";
}

TEST(ClassModel, BuildLeavesTheDocumentAsItWasAndDropsInvalidPlacementsInTheModel) {
    SSchoolSize size;
    size.nStudents = 0;
    pux_gen_test::CTinyDocument doc;
    std::unique_ptr<CRok> pRok = GenerateSchool(size, &doc);
    // Makes sure the generated school is of a real size, so that the comparison of counts and
    // snapshots below covers many cards and not a handful.
    ASSERT_GE(pRok->m_lstHodiny.GetCount(), 600);
    // A placed, locked card beyond the last period.
    CKarta* pFar = nullptr;
    for (CKarta* pKarta : pRok->m_lstKarty)
        if (pKarta->IsPlaced()) {
            pFar = pKarta;
            break;
        }
    ASSERT_NE(pFar, nullptr);
    // One past the number of periods, so the position cannot exist in the model. The card is
    // locked as well, to show that a lock does not save an invalid placement: the model must drop
    // both the position and the lock.
    pFar->m_nPeriod = pRok->GetPeriodCount() + 1;
    pFar->m_nLocked = 1;
    pFar->m_strText1 = "note";
    // Taken after the test's own changes to pFar, so any difference found later comes from the
    // build.
    const std::string before = DocumentSnapshot(*pRok);
    auto host = MakeQuietHost();
    {
        CAlgoritmus alg(pRok.get(), "", true, nullptr, true, host.get());
        ASSERT_FALSE(alg.m_bModelRefused);
        EXPECT_EQ(alg.GetHelpers(HelperKindHodina).GetCount(), pRok->m_lstHodiny.GetCount());
        EXPECT_EQ(alg.GetHelpers(HelperKindTrieda).GetCount(), pRok->m_lstTriedy.GetCount());
        auto* pFarHelper = alg.GetHelperAs<CKartaHelper>(pFar);
        ASSERT_NE(pFarHelper, nullptr);
        // The value of m_pPozicia is an index into the card's possible positions, and -1 means
        // that none is chosen. The document keeps its stored period all the same, as the snapshots
        // confirm.
        EXPECT_EQ(pFarHelper->m_pPozicia->GetValue(), -1) << "unplaced in the model";
        EXPECT_EQ(pFarHelper->m_pPozicia->m_aLock[ParameterLockDocument], 0) << "and unlocked";
        EXPECT_GE(alg.m_nDroppedPlacements, 1);
        // An independent count: every valid placed card of the document is placed in the model.
        int nValid = 0;
        int nModel = 0;
        // The card with the invalid period is left out of the document's count, since it still
        // counts as placed there but not in the model. For the rest both counts must agree, so a
        // valid placement lost in the build would make nModel smaller.
        for (CKarta* pKarta : pRok->m_lstKarty)
            if (pKarta->IsPlaced() && pKarta != pFar) ++nValid;
        for (CObject* p : alg.GetHelpers(HelperKindKarta)) nModel += static_cast<CKartaHelper*>(p)->IsPlaced() ? 1 : 0;
        EXPECT_EQ(nModel, nValid);
        EXPECT_EQ(DocumentSnapshot(*pRok), before) << "the build only reads the document";
    }
    // The same comparison again once the CAlgoritmus is gone, so a change made while it is being
    // destroyed would be caught as well.
    EXPECT_EQ(DocumentSnapshot(*pRok), before);
}

TEST(ClassModel, WriteBack) {
    TinyYear year;
    CHodina* pLesson = year.rok.m_lstHodiny.GetAt(0);  // Math of 1A, two cards
    // Gives the lesson one room slot with a room to choose. Without it the locked card would have
    // no room parameter to set below.
    pLesson->GetSlotList(0).AddTail(year.room);
    pLesson->m_nSlotCount = 1;
    CKarta* pLocked = nullptr;
    CKarta* pFree = nullptr;
    // The conditional picks the variable to assign to: the lesson's first card becomes pLocked and
    // the next one pFree. This relies on the lesson having two cards.
    for (CKarta* pKarta : year.rok.m_lstKarty)
        if (pKarta->m_pHodina == pLesson) (pLocked ? pFree : pLocked) = pKarta;
    ASSERT_NE(pFree, nullptr);
    // The card is placed while the lesson still has its terms, because they are passed on to
    // PlaceKarta. Only afterwards is m_nTerms set to 0, which leaves a locked, placed card whose
    // lesson has no term, the state under test.
    ASSERT_TRUE(PlaceKarta(pLocked, 1, 2, pLesson->m_nTerms, 1));
    pLocked->m_nLocked = 1;
    pLocked->m_strText1 = "keep me";
    pFree->m_strText2 = "me too";
    pLesson->m_nTerms = 0;  // the lesson has no term chosen
    auto host = MakeQuietHost();
    CAlgoritmus alg(&year.rok, "", false, nullptr, false, host.get());
    auto* pLockedHelper = alg.GetHelperAs<CKartaHelper>(pLocked);
    auto* pFreeHelper = alg.GetHelperAs<CKartaHelper>(pFree);
    ASSERT_NE(pLockedHelper, nullptr);
    ASSERT_EQ(pLockedHelper->m_pPozicia->m_aLock[ParameterLockDocument], 1);
    // The locked card gets its room in the model; the free card a position.
    ASSERT_GE(pLockedHelper->m_nRoomSlotCount, 1);
    // Values are set directly on the parameters, without a run, so the test sees the write-back
    // alone. For the room, 0 is the first choice and must come back as year.room; for the free
    // card it is its first position.
    pLockedHelper->m_aRoomSlots[0]->m_pParameter->SetValue(0);
    pFreeHelper->m_pPozicia->SetValue(0);
    // From here on the document is read, not the model. The locked card must keep its day and
    // period but take the room from the model: its lock holds the place and does not stop the room
    // from being written.
    alg.ApplySolution();
    EXPECT_TRUE(pLocked->IsPlaced()) << "a locked card keeps its place although its lesson has term 0";
    EXPECT_EQ(pLocked->m_nPeriod, 2);
    EXPECT_EQ(pLocked->m_nDays, 1);
    EXPECT_EQ(pLocked->GetUcebnaInSlot(0), year.room) << "the rooms of a locked card are written";
    EXPECT_EQ(pLocked->m_strText1, "keep me");
    EXPECT_EQ(pFree->m_strText2, "me too") << "write-back keeps the cards' texts";
    EXPECT_TRUE(pLocked->IsLocked());
}

TEST(ClassModel, ConsoleProgressKeepsOneLine) {
    std::FILE* pFile = std::tmpfile();
    ASSERT_NE(pFile, nullptr);
    {
        CConsoleProgress progress("Building", pFile, true);
        progress.SetRange(0, 200);
        // 50 of 200 is 25.00%. The second call with the same value must write nothing, and the
        // expected text has this percentage just once.
        progress.SetProgress(50);
        progress.SetProgress(50);
        progress.SetProgress(200);
        EXPECT_EQ(progress.GetLastLine(), "Building: 100.00%");
        progress.SetText("placed 9/10 units");
        progress.SetText("done");  // shorter: blanks cover the rest of the old line
        EXPECT_EQ(progress.GetLastLine(), "Building: done");
    }
    std::rewind(pFile);
    std::string text;
    for (int c = std::fgetc(pFile); c != EOF; c = std::fgetc(pFile)) text += static_cast<char>(c);
    // Each update starts with a carriage return, so it overwrites the line before it. "placed 9/10
    // units" has 17 characters and "done" has 4, so 13 blanks are needed to cover the rest of the
    // old text.
    EXPECT_EQ(text, "\rBuilding: 25.00%\rBuilding: 100.00%\rBuilding: placed 9/10 units\rBuilding: done" +
                        std::string(13, ' ') + "\n");
    std::fclose(pFile);

    std::FILE* pPlain = std::tmpfile();
    {
        CConsoleProgress quiet("Building", pPlain);  // not a terminal: nothing
        quiet.SetProgress(10);
        quiet.SetText("placed 1/2 units");
        EXPECT_EQ(quiet.GetLastLine(), "");
    }
    // The file position counts bytes that are still buffered, so 0 proves that nothing was written
    // without reading the file.
    EXPECT_EQ(std::ftell(pPlain), 0);
    std::fclose(pPlain);
}

namespace {

/// The constraints of a helper of a class (by internal name).
int ClassModelCountConstraints(const CHelper* pHelper, const std::string& name) {
    // Counts the matches instead of stopping at the first, so a constraint that was created twice
    // for the same class shows as 2.
    int n = 0;
    for (CObject* p : pHelper->m_Podmienky) n += static_cast<CPodmienka*>(p)->m_sName == name ? 1 : 0;
    return n;
}

/// The block checks of the generator that are switched on and not satisfied; the count of all
/// its block checks in pAll.
int ClassModelBrokenBlockChecks(const CAlgoritmus& alg, int* pAll = nullptr) {
    int nAll = 0;
    int nBroken = 0;
    // Goes through the checks of the whole model, not those of one class, so a result speaks for
    // one class only if no other class of the year has a broken block. Checks without a constraint
    // are skipped, and the exact name leaves out the warning about an incomplete block.
    for (CObject* p : alg.m_lstChecks) {
        const auto* pCheck = static_cast<const CCheck*>(p);
        if (!pCheck->m_pPodmienka || pCheck->m_pPodmienka->m_sName != "CPodmBlok") continue;
        // Disabled checks are counted here but not among the broken ones. A caller can thus tell a
        // block whose checks all hold from a class for which no block check was built.
        ++nAll;
        if (!pCheck->IsDisabled() && !pCheck->IsSatisfied()) ++nBroken;
    }
    if (pAll) *pAll = nAll;
    return nBroken;
}

/// Places a class in halves day by day, from the first period: W the next whole-class card,
/// S the next card of each half side by side, A or B the next card of one half alone, x the
/// class's time off there (no card), anything else an empty period.
void ClassModelPlaceHalvesDays(CRok& rok, CTrieda& trieda, const std::vector<std::string>& days,
                               const std::vector<CKarta*>& whole, const CHodina& halfA, const CHodina& halfB) {
    // The three counters run on over the whole week, so the cards are used in list order whatever
    // the day. In "WWAW" the third period takes the next card of half A only, which leaves half B
    // idle there between two whole-class cards.
    std::size_t nWhole = 0;
    int nA = 0;
    int nB = 0;
    const int nFirst = rok.GetFirstPeriod();
    for (int d = 0; d < static_cast<int>(days.size()); ++d) {
        const std::string& day = days[static_cast<std::size_t>(d)];
        for (std::size_t i = 0; i < day.size(); ++i) {
            // The index in the string is the distance from the school's first period. A dash adds
            // no card but still moves the following ones a period later.
            const int h = nFirst + static_cast<int>(i);
            // Time off is set on the class for that day and period in every week and term, before
            // the model is built, so the build sees the position as unavailable and not merely as
            // empty.
            if (day[i] == 'x') trieda.m_pVolno->AccessCellsAt(-1, -1, d, h, nullptr, CVolno::OpSet(kVolnoUnavailable));
            std::vector<CKarta*> cards;
            if (day[i] == 'W') cards.push_back(whole.at(nWhole++));
            // S passes both this test and the next one, so the cards of both halves are placed at
            // the same period; A and B pass one of them each.
            if (day[i] == 'S' || day[i] == 'A') cards.push_back(static_cast<CKarta*>(halfA.m_lstKarty.GetAt(nA++)));
            if (day[i] == 'S' || day[i] == 'B') cards.push_back(static_cast<CKarta*>(halfB.m_lstKarty.GetAt(nB++)));
            // A failed assertion ends only this function and not the test that called it, so the
            // callers wrap the call in ASSERT_NO_FATAL_FAILURE.
            for (CKarta* pKarta : cards) ASSERT_TRUE(PlaceKarta(pKarta, 1 << d, h, -1, -1));
        }
    }
}

}  // namespace

TEST(ClassConstraints, BlockPlacementRejectsACardReachingOutsideTheRange) {
    TinyYear year;
    CTrieda* pTrieda = AddBusyClass(year, "Manual", 20, 1);
    // A minimum block of periods 1 to 2 inside a teaching range of 1 to 3. The last arguments
    // below are the starting periods: a double lesson from 2 covers 2 and 3 and fits, from 3 it
    // would cover 3 and 4, and from 0 it would begin before the range.
    pTrieda->m_nMinBlokOd = 1;
    pTrieda->m_nMinBlokDo = 2;
    pTrieda->m_nMaxVyucOd = 1;
    pTrieda->m_nMaxVyucDo = 3;
    CHodina* pDouble = year.AddLesson(year.s2, {year.t2}, {pTrieda->GetEntireSkupina()});
    // The length counts the periods beyond the first, so 1 makes a double lesson. It must be set
    // before the build, which takes the card's length into the model.
    pDouble->m_nLength = 1;  // two periods
    auto host = MakeQuietHost();
    CAlgoritmus alg(&year.rok, "", false, nullptr, false, host.get());
    CTriedaHelper* pHelper = ClassHelperOf(alg, pTrieda);
    CPodmBlok* pBlok = nullptr;
    for (CObject* p : pHelper->m_Podmienky)
        if (auto* pFound = DynamicDowncast<CPodmBlok>(p)) pBlok = pFound;
    ASSERT_NE(pBlok, nullptr);
    ASSERT_NE(pBlok->m_pBlokCheck, nullptr);
    auto* pKarta = alg.GetHelperAs<CKartaHelper>(static_cast<CKarta*>(pDouble->m_lstKarty.GetHead()));
    ASSERT_NE(pKarta, nullptr);
    EXPECT_EQ(pBlok->CheckPlacement(pBlok->m_pBlokCheck, pKarta->m_pPozicia, 1, 1, 1, 2), RejectNone) << "periods 2 and 3";
    EXPECT_EQ(pBlok->CheckPlacement(pBlok->m_pBlokCheck, pKarta->m_pPozicia, 1, 1, 1, 3), RejectOutsideBlock)
        << "the second period lies outside the range";
    EXPECT_EQ(pBlok->CheckPlacement(pBlok->m_pBlokCheck, pKarta->m_pPozicia, 1, 1, 1, 0), RejectOutsideBlock);
}

TEST(ClassConstraints, BlockChecksHoldOnASoundTimetableOfADividedClass) {
    // A class in halves: four whole-class lessons of four cards and one lesson of six cards
    // for each half, 22 periods a week in an automatic block. Per day, from the first period:
    // W a whole-class card, S a card of each half side by side, A or B one half alone, - an
    // empty period.
    // The block runs from the first period: a half may not start its day later than the
    // other, even where that leaves no student a free period.
    struct Case {
        const char* pName;
        std::vector<std::string> days;
        // Whether a student has a free period between two lessons, by a count that does not use
        // the model. It is kept apart from bViolated because the two may differ: in "AWWWB" half A
        // has periods 1 to 4 and half B 2 to 5, so nobody waits, yet half B starts later and the
        // block is broken.
        bool bStudentGap;
        bool bViolated;
    } cases[] = {
        {"sound", {"WWWSS", "WWWSS", "WWWS", "WWWS", "WWWW"}, false, false},
        {"sound, the halves late in the day", {"SWWWS", "WWSSW", "WWWS", "SWWW", "WWWW"}, false, false},
        {"a half idle between two periods", {"WWWSS", "WWWSS", "WWWS", "WWAW", "WWWWB"}, true, true},
        {"an empty period inside a day", {"WWWSS", "WWWSS", "WWWS", "WWW-S", "WWWW"}, true, true},
        {"one half starts the day, the other ends it", {"WWWSS", "WWWSS", "WWWS", "AWWWB", "WWWW"}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        // A new year for each case, as the placements are written into the document and would
        // carry over to the next one. Each pattern uses 16 whole-class cards and six of each half,
        // exactly the number of cards created below.
        TinyYear year;
        auto* pTrieda = new CTrieda;
        pTrieda->AttachToRok(&year.rok);
        pTrieda->m_strName = pTrieda->m_strShortName = "3A";
        pTrieda->CreateDefaultSkupina(false);
        year.rok.AddTrieda(pTrieda, true);
        CFastObList halves;
        // The class is built by hand here so that CreateDefaultSkupina makes its usual divisions;
        // division 1 is the one with the two halves.
        pTrieda->CollectSkupinaOfDelenie(1, halves);
        ASSERT_EQ(halves.GetCount(), 2);
        CUcitel* pWhole = year.AddTeacher("Whole");
        std::vector<CKarta*> wholeCards;
        for (int i = 0; i < 4; ++i)
            for (CObject* k : year.AddLesson(year.s1, {pWhole}, {pTrieda->GetEntireSkupina()}, 4)->m_lstKarty)
                wholeCards.push_back(static_cast<CKarta*>(k));
        // The halves have a teacher each, so their cards can stand side by side without claiming
        // the same teacher twice.
        CHodina* pHalfA = year.AddLesson(year.s2, {year.AddTeacher("HalfA")}, {static_cast<CSkupina*>(halves.GetAt(0))}, 6);
        CHodina* pHalfB = year.AddLesson(year.s2, {year.AddTeacher("HalfB")}, {static_cast<CSkupina*>(halves.GetAt(1))}, 6);
        ASSERT_NO_FATAL_FAILURE(ClassModelPlaceHalvesDays(year.rok, *pTrieda, c.days, wholeCards, *pHalfA, *pHalfB));
        EXPECT_EQ(CountStudentGaps(year.rok) > 0, c.bStudentGap) << "the plain count agrees with the case";
        auto host = MakeQuietHost();
        CAlgoritmus alg(&year.rok, "", false, nullptr, false, host.get());
        ASSERT_NE(ClassHelperOf(alg, pTrieda), nullptr);
        EXPECT_FALSE(ClassHelperOf(alg, pTrieda)->m_bNoBlok) << "the class has a block";
        int nBlockChecks = 0;
        const int nViolated = ClassModelBrokenBlockChecks(alg, &nBlockChecks);
        // Without this a class for which too few checks were built would pass the sound cases,
        // since no check would be there to fail.
        EXPECT_GE(nBlockChecks, 3) << "the range, the unfilled positions and the halves";
        EXPECT_EQ(nViolated > 0, c.bViolated);
    }
}

TEST(ClassConstraints, AManualBlockWithoutMinimumHoldsTheGapsOfTheClassDay) {
    // A class in halves in a manual block with no minimum block and an open window: the
    // block is only the stretch between the end of the day's first card and the start of its
    // last, so a day may start late, and one half alone may open or close it. Inside that
    // stretch the halves are taught side by side, also where neither half has a free period.
    // Per day, from the first period: W a whole-class card, S a card of each half, A or B one
    // half alone, - an empty period, x the class's time off (no card; not a gap of the block,
    // an idle period for the plain count).
    struct Case {
        const char* pName;
        std::vector<std::string> days;
        bool bStudentGap;
        // Follows the stretch between the day's first and last card. In "AWWWB" only the three
        // whole-class periods lie inside it, so it holds. In "AABB" periods 2 and 3 lie inside,
        // and each is taught to one half alone, so it is broken although A has periods 1 and 2 and
        // B has 3 and 4 without a pause.
        bool bViolated;
    } cases[] = {
        {"late starts, no gap", {"--WWW", "WWSS", "-WW", "WSW", "SS"}, false, false},
        {"time off inside a day", {"WxW", "WW", "SxS", "WW", "W"}, true, false},
        {"one half opens the day, the other closes it", {"AWWWB", "WWW", "BSA", "WW", "W"}, false, false},
        {"an empty period inside a day", {"WWW", "WW-W", "WW", "WW", "SS"}, true, true},
        {"a half idle between two periods", {"WWW", "WAW", "WW", "WW", "W"}, true, true},
        {"the halves one after the other", {"WWW", "AABB", "WW", "WW", "W"}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        TinyYear year;
        auto* pTrieda = new CTrieda;
        pTrieda->AttachToRok(&year.rok);
        pTrieda->m_strName = pTrieda->m_strShortName = "3A";
        pTrieda->CreateDefaultSkupina(false);
        pTrieda->m_nManualnyBlok = 1;
        // -1 leaves a limit open. With all four open there is neither a minimum block nor a bound
        // on the day, and what remains of the block is the rule about gaps.
        pTrieda->m_nMinBlokOd = -1;
        pTrieda->m_nMinBlokDo = -1;
        pTrieda->m_nMaxVyucOd = -1;
        pTrieda->m_nMaxVyucDo = -1;
        year.rok.AddTrieda(pTrieda, true);
        CFastObList halves;
        pTrieda->CollectSkupinaOfDelenie(1, halves);
        ASSERT_EQ(halves.GetCount(), 2);
        int nW = 0;
        int nA = 0;
        int nB = 0;
        // Counts the cards the pattern needs, so each lesson is created with just as many as will
        // be placed. S counts for both halves: "WWSS" adds two to each of the three counters.
        for (const std::string& day : c.days)
            for (char x : day) {
                nW += x == 'W';
                nA += x == 'S' || x == 'A';
                nB += x == 'S' || x == 'B';
            }
        CHodina* pWhole = year.AddLesson(year.s1, {year.AddTeacher("Whole")}, {pTrieda->GetEntireSkupina()}, nW);
        CHodina* pHalfA = year.AddLesson(year.s2, {year.AddTeacher("HalfA")}, {static_cast<CSkupina*>(halves.GetAt(0))}, nA);
        CHodina* pHalfB = year.AddLesson(year.s2, {year.AddTeacher("HalfB")}, {static_cast<CSkupina*>(halves.GetAt(1))}, nB);
        std::vector<CKarta*> wholeCards;
        for (CObject* k : pWhole->m_lstKarty) wholeCards.push_back(static_cast<CKarta*>(k));
        ASSERT_NO_FATAL_FAILURE(ClassModelPlaceHalvesDays(year.rok, *pTrieda, c.days, wholeCards, *pHalfA, *pHalfB));
        EXPECT_EQ(CountStudentGaps(year.rok) > 0, c.bStudentGap) << "the plain count agrees with the case";
        auto host = MakeQuietHost();
        CAlgoritmus alg(&year.rok, "", false, nullptr, false, host.get());
        CTriedaHelper* pHelper = ClassHelperOf(alg, pTrieda);
        ASSERT_NE(pHelper, nullptr);
        ASSERT_FALSE(pHelper->m_bNoBlok) << "the class has a block";
        // Confirms that the model took the open limits as no minimum at all, so a broken check
        // below comes from a gap and not from an unfilled minimum block.
        EXPECT_EQ(ClassModelEveryValue(pHelper->m_pMinBlok, *alg.GetEkvivalenciaPool()),
                  ClassModelEveryValue(alg.m_pZeroH, *alg.GetEkvivalenciaPool()))
            << "no minimum block";
        EXPECT_EQ(ClassModelBrokenBlockChecks(alg) > 0, c.bViolated);
    }
}

TEST(ClassConstraints, ParallelSeminarSectionsAreOnePeriodOfTheClassBlock) {
    // Per day, from the first period: W a whole-class card, E both sections side by side,
    // - an empty period. The block runs from the first period to the third and stretches
    // over empty periods up to the nearest card; the class's block holds each period once,
    // whichever section a student sits in.
    struct Case {
        const char* pName;
        std::vector<std::string> days;
        // With a block of periods 1 to 3, sections at period 2 as in "WEWW" count 1, while at
        // period 4 as in "WWWE" they count 0. The number is never 2, although two section cards
        // stand there.
        int nSectionsInBlock;  ///< the sections' periods inside the block
        bool bViolated;
    } cases[] = {
        {"sections inside the block", {"WEWW", "WWWW", "WWWW", "WWWW", "WWW"}, 1, false},
        {"sections first", {"EWWW", "WWWW", "WWWW", "WWWW", "WWW"}, 1, false},
        {"sections at the end of a day", {"WWWE", "WWWW", "WWWW", "WWWW", "WWW"}, 0, false},
        {"an empty period before the sections", {"WWW-E", "WWWW", "WWWW", "WWWW", "WWW"}, 0, true},
        {"an empty period among whole-class cards", {"WWWE", "WWWW", "W-WWW", "WWWW", "WWW"}, 0, true},
        {"an empty period beside the sections", {"WE-WW", "WWWW", "WWWW", "WWWW", "WWW"}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        TinyYear year;
        SSectionsClass sc = AddSectionsClass(year);
        std::size_t nWhole = 0;
        const int nFirst = year.rok.GetFirstPeriod();
        for (int d = 0; d < 5; ++d) {
            const std::string& day = c.days[static_cast<std::size_t>(d)];
            for (std::size_t i = 0; i < day.size(); ++i) {
                const int h = nFirst + static_cast<int>(i);
                std::vector<CKarta*> cards;
                if (day[i] == 'W') cards.push_back(sc.whole.at(nWhole++));
                // Both sections get the same day and period, so their teachers differ while the
                // class spends just one period on them.
                if (day[i] == 'E')
                    for (CHodina* pSection : sc.sections) cards.push_back(static_cast<CKarta*>(pSection->m_lstKarty.GetAt(0)));
                for (CKarta* pKarta : cards) ASSERT_TRUE(PlaceKarta(pKarta, 1 << d, h, -1, -1));
            }
        }
        // All 18 whole-class cards have to be used up. A pattern with too few W marks would leave
        // cards unplaced, and the gap counts would then describe another timetable than the one
        // meant.
        ASSERT_EQ(nWhole, sc.whole.size());
        EXPECT_EQ(CountClassGaps(year.rok, sc.pTrieda) > 0, c.bViolated) << "the plain count agrees with the case";
        auto host = MakeQuietHost();
        CAlgoritmus alg(&year.rok, "", false, nullptr, false, host.get());
        CTriedaHelper* pHelper = ClassHelperOf(alg, sc.pTrieda);
        ASSERT_NE(pHelper, nullptr);
        ASSERT_FALSE(pHelper->m_bNoBlok) << "the class has a block";
        ASSERT_NE(pHelper->m_pZiaciDelenie, nullptr);
        // The nodes read below are weekly sums, so one position stands for the whole week; this
        // takes the first one belonging to the block's window.
        const int nPos = pHelper->m_pMinBlokOd->GetFirstPosition(0);
        // The sections' period counts once for the class and once for each student.
        CDelenieHelper* pStudents = pHelper->m_pZiaciDelenie;
        // Counted as periods and not as cards. The third value, m_pMaxInBlokMaxW, is the most a
        // student could have in the block, so it stays 1 even where the sections stand outside it.
        EXPECT_EQ(pStudents->m_pBlokPozicii->GetValue(nPos), c.nSectionsInBlock);
        EXPECT_EQ(pStudents->m_pMaxInBlokW->GetValue(nPos), c.nSectionsInBlock);
        EXPECT_EQ(pStudents->m_pMaxInBlokMaxW->GetValue(nPos), 1) << "a student has one elective period a week";
        // The size of the active block and the number of periods filled in it agree only if there
        // is no gap, so the comparison is limited to the sound cases. Counting the two sections
        // separately would make the filled side one too high.
        if (!c.bViolated) {
            EXPECT_EQ(pHelper->m_pBlokVelkostAktivnaW->GetValue(nPos), pHelper->m_pMaxInBlokW->GetValue(nPos))
                << "every block period filled, none counted twice";
        }
        EXPECT_EQ(ClassModelBrokenBlockChecks(alg) > 0, c.bViolated);
    }
}

TEST(ClassConstraints, AGeneratedClassWithParallelSectionsHasNoGap) {
    for (int nSeed : {1, 2, 3}) {
        SCOPED_TRACE(nSeed);
        TinyYear year;
        SSectionsClass sc = AddSectionsClass(year);
        auto host = MakeQuietHost();
        CAlgoritmus alg(&year.rok, "rndseed=" + std::to_string(nSeed), false, nullptr, false, host.get());
        // Here the generator places the cards itself. The run has to succeed with three different
        // seeds, and each card must be placed before the gaps are counted, since an unplaced card
        // would hide one.
        EXPECT_TRUE(alg.RunAll());
        for (const CKarta* k : year.rok.m_lstKarty) EXPECT_TRUE(k->IsPlaced());
        EXPECT_EQ(CountClassGaps(year.rok, sc.pTrieda), 0);
        // Whichever section a student sits in, the student's day has no gap either.
        for (const CZiak* z : year.rok.m_lstZiaci) {
            std::map<int, std::set<int>> days;
            for (const CKarta* k : year.rok.m_lstKarty) {
                const CHodina* h = k->m_pHodina;
                // A student attends a seminar lesson if it is in the student's own list, and
                // another lesson if it is taught to the entire class. The cast is needed because
                // Contains takes a pointer to a non-const lesson.
                const bool bAttends = h->IsSeminar() ? z->m_lstHodiny.Contains(const_cast<CHodina*>(h))
                                                     : h->m_lstSkupiny.Contains(sc.pTrieda->GetEntireSkupina());
                if (!bAttends || !k->IsPlaced()) continue;
                // m_nDays is a bit mask, so each set bit adds the period to its day. Only the
                // starting period is entered, which suits one-period cards.
                for (int d = 0; d < 31; ++d)
                    if (k->m_nDays & (1 << d)) days[d].insert(k->m_nPeriod);
            }
            // Without a gap the distance from first to last period plus one equals the number of
            // periods: {1, 2, 3} gives 3 and 3, {1, 2, 4} gives 4 and 3. Days without a card never
            // enter the map, so the sets are not empty.
            for (const auto& [d, periods] : days)
                EXPECT_EQ(*periods.rbegin() - *periods.begin() + 1, static_cast<int>(periods.size())) << z->m_strName;
        }
    }
}

TEST(ClassConstraints, WhichConstraintsAClassGets) {
    TinyYear year;
    CTrieda* pBlocked = AddBusyClass(year, "Blocked", 26, 0);
    CTrieda* pFree = AddBusyClass(year, "Free", 26, 2);
    pBlocked->m_bPeriodsPerDay = 1;
    pBlocked->m_nMinPeriodsPerDay = 2;
    pBlocked->m_nMaxPeriodsPerDay = 7;
    pBlocked->m_bLunch = 1;
    auto host = MakeQuietHost();
    {
        CAlgoritmus alg(&year.rok, "", false, nullptr, false, host.get());
        CTriedaHelper* pB = ClassHelperOf(alg, pBlocked);
        CTriedaHelper* pF = ClassHelperOf(alg, pFree);
        EXPECT_EQ(ClassModelCountConstraints(pB, "CPodmBlok"), 1);
        EXPECT_EQ(ClassModelCountConstraints(pB, "CPodmW_NezaplnitelnaPoziciaVBloku"), 1);
        EXPECT_EQ(ClassModelCountConstraints(pB, "CPodmObed"), 1);
        EXPECT_EQ(ClassModelCountConstraints(pB, "CPodmTriedaMinDenHodin"), 1);
        EXPECT_EQ(ClassModelCountConstraints(pB, "CPodmTriedaMaxDenHodin"), 1);
        EXPECT_EQ(ClassModelCountConstraints(pF, "CPodmBlok"), 0) << "block mode 2";
        EXPECT_EQ(ClassModelCountConstraints(pF, "CPodmW_NezaplnitelnaPoziciaVBloku"), 0);
        EXPECT_EQ(ClassModelCountConstraints(pF, "CPodmTriedaDveKartyNaPozicii"), 1) << "every class";
        EXPECT_EQ(ClassModelCountConstraints(pB, "CPodmTriedaVJednejBudoveZaDen"), 0) << "one building";
        for (CObject* p : pB->m_Podmienky) {
            auto* pMax = DynamicDowncast<CPodmTriedaMaxDenHodin>(p);
            if (!pMax) continue;
            ASSERT_EQ(pMax->m_lstChecks.GetCount(), 1);
            // With ten periods in the pool's day and a maximum of 7 the bound is 3. With seven or
            // eight it is 1, as it does not go below that.
            EXPECT_EQ(static_cast<CCheck*>(pMax->m_lstChecks.GetAt(0))->m_nMaxRelaxation,
                      std::max(1, alg.GetEkvivalenciaPool()->GetDim(STypH) - 7))
                << "acceptance bound: periods a day minus the maximum";
            CChybaItem item(alg.GetEkvivalenciaPool());
            item.m_pRok = &year.rok;
            pMax->FillErrorItem(item);
            EXPECT_NE(item.m_TextDetaily.find(": 7"), std::string::npos) << item.m_TextDetaily;
        }
    }
    // 1001 lessons in the year: no unfillable-position warning for any class.
    while (year.rok.m_lstHodiny.GetCount() < 1001) year.AddLesson(year.s2, {year.t2}, {year.c2->GetEntireSkupina()});
    CAlgoritmus alg(&year.rok, "", false, nullptr, false, host.get());
    EXPECT_EQ(ClassModelCountConstraints(ClassHelperOf(alg, pBlocked), "CPodmW_NezaplnitelnaPoziciaVBloku"), 0);
    EXPECT_EQ(ClassModelCountConstraints(ClassHelperOf(alg, pBlocked), "CPodmBlok"), 1);
}

TEST(ClassModel, SharedRoomSetIsNotDuplicated) {
    TinyYear year;
    auto* pOther = new CUcebna;
    pOther->m_strName = pOther->m_strShortName = "R2";
    year.rok.AddUcebna(pOther);
    year.room->m_nSharedRoom = 1;
    pOther->m_nSharedRoom = 1;
    CHodina* pLesson = year.rok.m_lstHodiny.GetAt(0);
    // The rooms are added in the opposite order to that of the year, so the match has to compare
    // the sets and not the lists. One helper then serves both the shared rooms and the lesson's
    // choice.
    pLesson->GetSlotList(0).AddTail(pOther);
    pLesson->GetSlotList(0).AddTail(year.room);
    pLesson->m_nSlotCount = 1;
    auto host = MakeQuietHost();
    CAlgoritmus alg(&year.rok, "", false, nullptr, false, host.get());
    EXPECT_EQ(alg.GetHelpers(HelperKindMnozinaUcebni).GetCount(), 1) << "the shared rooms equal the lesson's set";
}

TEST(ClassModel, LockedCardOfOneGroupLeavesAGapForTheOther) {
    // While the model is built only locked cards stand: an unlocked card of group B is still
    // to be placed and excuses the position.
    struct Case {
        bool bOtherThere;
        bool bOtherLocked;
        int nGap;
    };
    // With group A locked at a position, group B's card locked on another day leaves a gap there
    // (1). The same card at the same position fills it (0). On another day but unlocked, it may
    // still be moved there, so no gap is counted yet (0).
    for (const Case& c : {Case{false, true, 1}, Case{true, true, 0}, Case{false, false, 0}}) {
        const bool bOtherThere = c.bOtherThere;
        TinyYear year;
        CTrieda* pTrieda = year.AddClass("Split");
        pTrieda->m_nManualnyBlok = 1;
        std::vector<CSkupina*> halves = AddDivision(year, pTrieda, 2);
        CHodina* pA = year.AddLesson(year.s1, {year.t1}, {halves[0]});
        CHodina* pB = year.AddLesson(year.s2, {year.t2}, {halves[1]});
        auto* pCardA = static_cast<CKarta*>(pA->m_lstKarty.GetHead());
        auto* pCardB = static_cast<CKarta*>(pB->m_lstKarty.GetHead());
        ASSERT_TRUE(PlaceKarta(pCardA, 1, 2, pA->m_nTerms, 1));
        pCardA->m_nLocked = 1;
        // Group B's only card stands at the same position, or on another day.
        ASSERT_TRUE(PlaceKarta(pCardB, bOtherThere ? 1 : 2, 2, pB->m_nTerms, 1));
        pCardB->m_nLocked = c.bOtherLocked ? 1 : 0;
        auto host = MakeQuietHost();
        CAlgoritmus alg(&year.rok, "", false, nullptr, false, host.get());
        CTriedaHelper* pHelper = ClassHelperOf(alg, pTrieda);
        ASSERT_NE(pHelper->m_pLockedGaps, nullptr);
        const int x = alg.GetEkvivalenciaPool()->GetPosition(0, 0, 0, 2);
        EXPECT_EQ(pHelper->m_pLockedGaps->GetValue(x), c.nGap) << bOtherThere << c.bOtherLocked;
        // At period 3 neither group has a card. Such a position is not a gap, as nobody is taught
        // there while the other group waits.
        EXPECT_EQ(pHelper->m_pLockedGaps->GetValue(alg.GetEkvivalenciaPool()->GetPosition(0, 0, 0, 3)), 0);
    }
}

TEST(ClassConstraints, PreparationGroupsTogetherAndAnUnsplitMinimum) {
    TinyYear year;
    CTrieda* pTrieda = year.AddClass("Rules");
    pTrieda->m_nManualnyBlok = 1;
    // The class is split twice into six groups, the shape that PartitionLessonsByGroups refuses,
    // so a rule that needs the parts has nothing to build its checks from.
    std::vector<CSkupina*> first = AddDivision(year, pTrieda, 6);
    std::vector<CSkupina*> second = AddDivision(year, pTrieda, 6);
    for (CSkupina* pGroup : first) year.AddLesson(year.s1, {year.t1}, {pGroup});
    for (CSkupina* pGroup : second) year.AddLesson(year.s2, {year.t2}, {pGroup});
    year.s1->m_bNeedsPreparation = 1;
    pTrieda->m_bMaxNeedsPreparation = 1;
    pTrieda->m_nMaxNeedsPreparation = 2;
    pTrieda->m_bKoncitNaraz = 1;
    pTrieda->m_bPeriodsPerDay = 1;
    pTrieda->m_nMinPeriodsPerDay = 2;
    auto host = MakeQuietHost();
    CAlgoritmus alg(&year.rok, "", false, nullptr, false, host.get());
    CTriedaHelper* pHelper = ClassHelperOf(alg, pTrieda);
    for (CObject* p : pHelper->m_Podmienky) {
        auto* pPodm = static_cast<CPodmienka*>(p);
        if (pPodm->m_sName == "CPodmPriprava") {
            ASSERT_EQ(pPodm->m_lstChecks.GetCount(), 1);
            EXPECT_EQ(pPodm->GetLimit(), 2);
            EXPECT_EQ(static_cast<CCheck*>(pPodm->m_lstChecks.GetAt(0))->m_nMaxRelaxation, 5) << "acceptance bound";
            CChybaItem item(alg.GetEkvivalenciaPool());
            item.m_pRok = &year.rok;
            pPodm->FillErrorItem(item);
            // The report falls back on the limit itself because no card has been placed that could
            // be counted.
            EXPECT_EQ(item.m_TextAppend, "2") << "nothing placed: the limit";
        }
        if (pPodm->m_sName == "CPodmSkupinyMusiaSpolu") {
            for (CObject* q : pPodm->m_lstChecks) EXPECT_EQ(static_cast<CCheck*>(q)->m_nMaxRelaxation, 10);
        }
        if (pPodm->m_sName == "CPodmTriedaMinDenHodin") {
            // The constraint is still created but has no check, and records key 2 among its
            // problems instead. The rule is thus reported as one that could not be set up and does
            // not vanish silently.
            EXPECT_EQ(pPodm->m_lstChecks.GetCount(), 0) << "two divisions of six groups do not split";
            EXPECT_EQ(pPodm->m_lstZlavaKeys, std::vector<int>{2});
        }
    }
    // The loop above skips a constraint that is absent without a failure. These counts show that
    // each of the three was there and so was examined.
    EXPECT_EQ(ClassModelCountConstraints(pHelper, "CPodmPriprava"), 1);
    EXPECT_EQ(ClassModelCountConstraints(pHelper, "CPodmSkupinyMusiaSpolu"), 1);
    EXPECT_EQ(ClassModelCountConstraints(pHelper, "CPodmTriedaMinDenHodin"), 1);
}

TEST(ClassModel, ACardStoredForEveryWeekKeepsItsDay) {
    // The demo school stores its cards with every week bit set (-1): such a card stood on the
    // first day in the model, whatever its day.
    for (int nWeeks : {1, -1}) {
        TinyYear year;
        CHodina* pLesson = year.rok.m_lstHodiny.GetAt(0);
        auto* pCard = static_cast<CKarta*>(pLesson->m_lstKarty.GetHead());
        // Day mask 4 is the third day, index 2 in the pool. Both week values must lead to this
        // day; the two position checks below read the right day and the first one, where a
        // misplaced card would show.
        ASSERT_TRUE(PlaceKarta(pCard, 4, 2, pLesson->m_nTerms, nWeeks));
        auto host = MakeQuietHost();
        CAlgoritmus alg(&year.rok, "", false, nullptr, false, host.get());
        auto* pHelper = alg.GetHelperAs<CKartaHelper>(pCard);
        EXPECT_EQ(pHelper->m_nDayMask, 4) << nWeeks;
        EXPECT_EQ(pHelper->m_nFirstPeriod, 2) << nWeeks;
        CSInteger* pPos = ClassHelperOf(alg, year.c1)->GetAggregate(PAK_POS);
        const CSIEkvivalenciaPool& pool = *alg.GetEkvivalenciaPool();
        EXPECT_EQ(pPos->GetValue(pool.GetPosition(0, 0, 2, 2)), 1) << nWeeks;
        EXPECT_EQ(pPos->GetValue(pool.GetPosition(0, 0, 0, 2)), 0) << nWeeks;
    }
}

TEST(ClassModel, DemoSchoolRoomsHoldWhatTheDocumentHolds) {
    // An independent count over the document: per room the most cards at one day and period;
    // the room's position count in the model never exceeds it.
    CPuxDoc doc;
    // Needs the demo file in the program's data folder; without it the test stops here.
    ASSERT_TRUE(doc.ReadDocumentFile((GetProgramDataFolder() / "demos" / "demo.pux").string()));
    auto host = MakeQuietHost();
    CAlgoritmus alg(doc.m_pRok, "", false, nullptr, false, host.get());
    for (CObject* p : alg.GetHelpers(HelperKindUcebna)) {
        auto* pRoom = static_cast<CUcebnaHelper*>(p);
        std::map<std::pair<int, int>, int> count;
        int nMost = 0;
        for (CKarta* pKarta : doc.m_pRok->m_lstKarty) {
            if (!pKarta->IsPlaced()) continue;
            bool bHere = false;
            for (int i = 0; i < 7; ++i) bHere = bHere || pKarta->GetUcebnaInSlot(i) == pRoom->m_pUcebna;
            if (!bHere) continue;
            // Each period of a longer card is counted: one of two periods from 3 raises the counts
            // at 3 and 4. Weeks and terms are not part of the key, so cards that alternate in a
            // room add up here. The model's value may therefore lie below nMost, and the
            // comparison is not for equality.
            for (int l = 0; l < pKarta->GetLength(); ++l) nMost = std::max(nMost, ++count[{pKarta->m_nDays, pKarta->m_nPeriod + l}]);
        }
        EXPECT_LE(pRoom->GetAggregate(PAK_POS)->GetMaxValue(), nMost) << pRoom->m_pUcebna->m_strShortName;
    }
}

TEST(ClassModel, OneWindowPerWeek) {
    // One term, two weeks and five days. With more than one week the window is held per week,
    // which is why m_bYearLevel must be false.
    TinyYear year(1, 2, 5);
    CTrieda* pTrieda = AddBusyClass(year, "Weeks", 26, 0);
    auto host = MakeQuietHost();
    CAlgoritmus alg(&year.rok, "", false, nullptr, false, host.get());
    CTriedaHelper* pHelper = ClassHelperOf(alg, pTrieda);
    ASSERT_FALSE(pHelper->m_bYearLevel);
    const CSIEkvivalenciaPool& pool = *alg.GetEkvivalenciaPool();
    EXPECT_EQ(pHelper->m_pMinBlokDo->GetClassCount(), 2) << "one window per week";
    for (int w = 0; w < 2; ++w) {
        // A position in the week in question picks out that week's window, so each of the two is
        // read on its own.
        const int p = pool.GetPosition(0, w, 0, 0);
        EXPECT_GE(pHelper->m_pMinBlokDo->GetValue(p), 3) << w;
        EXPECT_EQ(pHelper->m_pBlok->GetValue(pool.GetPosition(0, w, 1, 1)), 1) << "the block's first period, week " << w;
    }
    EXPECT_FALSE(pHelper->m_bBlokIncomplete);
}

namespace {

/// The class teacher's missing days, counted over the document: days with an allowed
/// position (at most the teacher's day limit) minus days on which a card of the class
/// teacher's lessons of the class stands at an allowed position.
int ClassTeacherMissingDays(CTrieda* pTrieda, int nDays) {
    // Reads only the document, so it can confirm the model's result independently. The class must
    // have a class teacher, as the day limit is read from that record.
    CUcitel* pUcitel = pTrieda->GetTriednyUcitel();
    int nAllowedDays = 0;
    int nCovered = 0;
    for (int d = 0; d < nDays; ++d) {
        bool bAllowed = false;
        bool bCovered = false;
        for (int h = 0; h < pTrieda->m_pRok->GetPeriodCount(); ++h) {
            // A period the grid does not hold (the zero period) reads as 6.
            const int v = pTrieda->m_VolnoClassTeacher.AccessCells(1, 1, 1 << d, h, nullptr, CVolno::OpMin);
            // Values from 1 up to kVolnoAvailable allow the position. The upper bound matters as
            // much as the lower one: a period missing from the grid reads as 6 and would otherwise
            // count as allowed.
            if (v <= 0 || v > kVolnoAvailable) continue;
            bAllowed = true;
            for (CKarta* pKarta : pTrieda->m_pRok->m_lstKarty) {
                const CHodina* pHodina = pKarta->m_pHodina;
                // Only a lesson that the class teacher gives to the entire class covers the day;
                // one for a single group does not.
                if (!pKarta->IsPlaced() || !pHodina->m_lstUcitelia.Contains(pUcitel)) continue;
                if (!pHodina->m_lstSkupiny.Contains(pTrieda->GetEntireSkupina())) continue;
                if ((pKarta->m_nDays & (1 << d)) && pKarta->m_nPeriod == h) bCovered = true;
            }
        }
        nAllowedDays += bAllowed ? 1 : 0;
        nCovered += bCovered ? 1 : 0;
    }
    // The limit caps the days asked for. With two allowed days and a limit of 1, one covered day
    // is enough. The result is held at 0 because more days may be covered than the limit asks for.
    const int nTarget = pUcitel->m_bMaxDaysWeek ? std::min(nAllowedDays, pUcitel->m_nMaxDaysWeek) : nAllowedDays;
    return std::max(0, nTarget - nCovered);
}

}  // namespace

TEST(ClassConstraints, ClassTeacherPeriodOnEveryAllowedDay) {
    // The class teacher's two cards and another teacher's card; positions allowed on
    // Monday and Tuesday at period 3.
    struct Case {
        int nDayFirst;      // day masks of the class teacher's two cards
        int nDaySecond;
        int nMaxDays;       // the teacher's day limit, -1 none
        int nMissing;
    };
    // Masks 1 and 2 are the allowed Monday and Tuesday, 4 and 8 are days without an allowed
    // position. {1, 4} covers one of two days and misses 1, or 0 once the limit is 1. {4, 8}
    // covers none and misses 2, or 1 with the limit.
    for (const Case& c : {Case{1, 2, -1, 0}, Case{1, 4, -1, 1}, Case{4, 8, -1, 2}, Case{1, 4, 1, 0}, Case{4, 8, 1, 1}}) {
        TinyYear year;
        // The teacher becomes class teacher of 1A through this list. The setting on the class
        // alone is not enough, as the next test shows.
        year.t1->m_lstTriedy.AddTail(year.c1);
        year.c1->m_bClassTeacherPos = 1;
        year.c1->m_VolnoClassTeacher.AccessCells(1, 1, 1 | 2, 3, nullptr, CVolno::OpSet(kVolnoAvailable));
        year.t1->m_bMaxDaysWeek = c.nMaxDays >= 0 ? 1 : 0;
        year.t1->m_nMaxDaysWeek = std::max(c.nMaxDays, 0);
        CHodina* pOwn = year.rok.m_lstHodiny.GetAt(0);
        ASSERT_EQ(pOwn->m_lstKarty.GetCount(), 2);
        CHodina* pOther = year.AddLesson(year.s2, {year.t2}, {year.c1->GetEntireSkupina()});
        ASSERT_TRUE(PlaceKarta(static_cast<CKarta*>(pOwn->m_lstKarty.GetHead()), c.nDayFirst, 3, pOwn->m_nTerms, 1));
        ASSERT_TRUE(PlaceKarta(static_cast<CKarta*>(pOwn->m_lstKarty.GetTail()), c.nDaySecond, 3, pOwn->m_nTerms, 1));
        ASSERT_TRUE(PlaceKarta(static_cast<CKarta*>(pOther->m_lstKarty.GetHead()), 2, 3, pOther->m_nTerms, 1))
            << "another teacher's card on Tuesday does not count";
        // Checks the expected number of the case against the plain count first, so a disagreement
        // with the model afterwards points to the constraint and not to the table.
        ASSERT_EQ(ClassTeacherMissingDays(year.c1, 5), c.nMissing);
        auto host = MakeQuietHost();
        CAlgoritmus alg(&year.rok, "", false, nullptr, false, host.get());
        CPodmTriednickaHodina* pPodm = nullptr;
        for (CObject* p : ClassHelperOf(alg, year.c1)->m_Podmienky)
            if (auto* pFound = DynamicDowncast<CPodmTriednickaHodina>(p)) pPodm = pFound;
        ASSERT_NE(pPodm, nullptr);
        ASSERT_NE(pPodm->m_pCheck, nullptr);
        EXPECT_EQ(pPodm->m_pCheck->m_pOutput->GetMaxValue(), c.nMissing) << c.nDayFirst << c.nDaySecond << c.nMaxDays;
        EXPECT_EQ(pPodm->IsSatisfied(), c.nMissing == 0);
        CChybaItem item(alg.GetEkvivalenciaPool());
        item.m_pRok = &year.rok;
        pPodm->FillErrorItem(item);
        // The text reads as found against allowed: two missing days give "2>0". A satisfied rule
        // leaves both the text and the rows empty.
        EXPECT_EQ(item.m_TextAppend, c.nMissing == 0 ? "" : std::to_string(c.nMissing) + ">0");
        EXPECT_EQ(item.m_Riadky.IsEmpty(), c.nMissing == 0);
    }
}

TEST(ClassConstraints, ClassTeacherPeriodNeedsTheSettingAndATeacher) {
    TinyYear year;
    // Each class lacks one of the two conditions: c1 has the setting but no class teacher, c2 has
    // the teacher but the setting is off.
    year.c1->m_bClassTeacherPos = 1;
    year.c2->m_bClassTeacherPos = 0;
    year.t2->m_lstTriedy.AddTail(year.c2);
    auto host = MakeQuietHost();
    CAlgoritmus alg(&year.rok, "", false, nullptr, false, host.get());
    EXPECT_EQ(ClassModelCountConstraints(ClassHelperOf(alg, year.c1), "CPodmTriednickaHodina"), 0) << "no class teacher";
    EXPECT_EQ(ClassModelCountConstraints(ClassHelperOf(alg, year.c2), "CPodmTriednickaHodina"), 0) << "setting off";
}

namespace {

/// The second lunch rule counted over the document for one day: the class's cards in the
/// lunch window without its last period, plus 1 when a card stands after the window; the
/// excess over the window's length minus 1.
int SecondLunchExcess(CTrieda* pTrieda, int nDay) {
    int nEarly = 0;
    bool bAfter = false;
    for (CKarta* pKarta : pTrieda->m_pRok->m_lstKarty) {
        if (!pKarta->IsPlaced() || !(pKarta->m_nDays & (1 << nDay))) continue;
        if (!pKarta->m_pHodina->m_lstSkupiny.Contains(pTrieda->GetEntireSkupina())) continue;
        if (pKarta->m_nPeriod >= pTrieda->m_nLunchPeriodFrom && pKarta->m_nPeriod < pTrieda->m_nLunchPeriodTo) ++nEarly;
        if (pKarta->m_nPeriod > pTrieda->m_nLunchPeriodTo) bAfter = true;
    }
    // For the window 5 to 7 the length is 3, so two is the most allowed. Cards at 5, 6 and 8 give
    // 2 + 1 - 3 + 1 = 1. Cards at 5, 6 and 7 give 2 + 0 - 3 + 1 = 0, because the last period of
    // the window is not counted and nothing comes after it.
    const int nWindow = pTrieda->m_nLunchPeriodTo - pTrieda->m_nLunchPeriodFrom + 1;
    return std::max(0, nEarly + (bAfter ? 1 : 0) - nWindow + 1);
}

}  // namespace

TEST(ClassConstraints, SecondLunchKeepsAnEarlyPeriodFreeWhenTheDayGoesOn) {
    // Lunch window 5-7; the class's one-period cards stand on Monday at the given periods.
    struct Case {
        std::vector<int> periods;
        int nExcess;
    };
    for (const Case& c : {Case{{5, 6}, 0}, Case{{5, 6, 8}, 1}, Case{{5, 8}, 0}, Case{{5, 6, 7}, 0}, Case{{6, 8}, 0}}) {
        TinyYear year;
        CTrieda* pTrieda = AddBusyClass(year, "Lunch", 4, 1);
        pTrieda->m_bLunch = 1;
        pTrieda->m_bSecondLunch = 1;
        pTrieda->m_nLunchPeriodFrom = 5;
        pTrieda->m_nLunchPeriodTo = 7;
        CHodina* pHodina = year.rok.m_lstHodiny.GetAt(year.rok.m_lstHodiny.GetCount() - 1);
        ASSERT_EQ(pHodina->m_lstKarty.GetCount(), 4);
        auto it = c.periods.begin();
        for (CObject* p : pHodina->m_lstKarty) {
            // The lesson has four cards and the cases name fewer periods; the remaining cards stay
            // unplaced and count in neither rule.
            if (it == c.periods.end()) break;
            ASSERT_TRUE(PlaceKarta(static_cast<CKarta*>(p), 1, *it++, pHodina->m_nTerms, 1));
        }
        const int nExpected = SecondLunchExcess(pTrieda, 0);
        ASSERT_EQ(nExpected, c.nExcess);
        auto host = MakeQuietHost();
        CAlgoritmus alg(&year.rok, "", false, nullptr, false, host.get());
        // The cases use period 8, so the model's day has to reach at least index 8.
        ASSERT_GE(alg.GetEkvivalenciaPool()->GetDim(STypH), 9);
        CPodmObed* pObed = nullptr;
        for (CObject* p : ClassHelperOf(alg, pTrieda)->m_Podmienky)
            if (auto* pFound = DynamicDowncast<CPodmObed>(p)) pObed = pFound;
        ASSERT_NE(pObed, nullptr);
        ASSERT_NE(pObed->m_pCheck2, nullptr);
        EXPECT_EQ(pObed->m_pCheck2->m_pOutput->GetMaxValue(), nExpected) << c.periods.size();
        // The two lunch rules look at different days: 5, 6 and 7 fill the window and break the
        // first rule alone, while 5, 6 and 8 leave 7 free and break only the second.
        EXPECT_EQ(pObed->m_pCheck->IsSatisfied(), (c.periods != std::vector<int>{5, 6, 7})) << "the first lunch rule";
    }
    TinyYear year;
    CTrieda* pTrieda = AddBusyClass(year, "OneLunch", 4, 1);
    pTrieda->m_bLunch = 1;
    auto host = MakeQuietHost();
    CAlgoritmus alg(&year.rok, "", false, nullptr, false, host.get());
    for (CObject* p : ClassHelperOf(alg, pTrieda)->m_Podmienky) {
        if (auto* pObed = DynamicDowncast<CPodmObed>(p)) {
            EXPECT_EQ(pObed->m_pCheck2, nullptr) << "no second lunch";
        }
    }
}

TEST(ClassConstraints, BlockReportShowsTheCardsOutsideTheRange) {
    TinyYear year;
    CTrieda* pTrieda = AddBusyClass(year, "Manual", 20, 1);
    pTrieda->m_nMinBlokOd = 1;
    pTrieda->m_nMinBlokDo = 2;
    pTrieda->m_nMaxVyucOd = 1;
    pTrieda->m_nMaxVyucDo = 3;
    CHodina* pHodina = year.rok.m_lstHodiny.GetAt(year.rok.m_lstHodiny.GetCount() - 1);
    auto* pKarta = static_cast<CKarta*>(pHodina->m_lstKarty.GetHead());
    // Just one of the twenty cards is placed, two periods past the end of the range, so what the
    // report marks can come from this card only.
    ASSERT_TRUE(PlaceKarta(pKarta, 1, 5, pHodina->m_nTerms, 1));
    auto host = MakeQuietHost();
    CAlgoritmus alg(&year.rok, "", false, nullptr, false, host.get());
    CPodmBlok* pBlok = nullptr;
    for (CObject* p : ClassHelperOf(alg, pTrieda)->m_Podmienky)
        if (auto* pFound = DynamicDowncast<CPodmBlok>(p)) pBlok = pFound;
    ASSERT_NE(pBlok, nullptr);
    ASSERT_NE(pBlok->m_pBlokCheck, nullptr);
    EXPECT_FALSE(pBlok->m_pBlokCheck->IsSatisfied()) << "one card at period 5, the range ends at 3";
    CChybaItem item(alg.GetEkvivalenciaPool());
    item.m_pRok = &year.rok;
    pBlok->FillErrorItem(item);
    EXPECT_EQ(item.m_nIkona, 1);
    EXPECT_EQ(item.m_nImportance, ImportanceStrict) << "a broken block reads as the must it is";
    EXPECT_GT(item.m_nBody, 0) << "and weighs as one";
    EXPECT_NE(item.m_TextDetaily.find("\r\nRed - "), std::string::npos) << item.m_TextDetaily;
    EXPECT_NE(item.m_TextDetaily.find("\r\nOrange - "), std::string::npos);
    // The report keeps a row for each object concerned, and the broken positions are marked in the
    // row of the class. Period 5 must be marked; period 3, the last one of the range, must not.
    CChybaItemRiadok* pRow = item.FindRow(pTrieda);
    ASSERT_NE(pRow, nullptr);
    ASSERT_NE(pRow->m_pVysvietZle, nullptr);
    const CSIEkvivalenciaPool& pool = *alg.GetEkvivalenciaPool();
    EXPECT_GT(pRow->m_pVysvietZle->GetValue(pool.GetPosition(0, 0, 0, 5)), 0) << "the card outside";
    EXPECT_EQ(pRow->m_pVysvietZle->GetValue(pool.GetPosition(0, 0, 0, 3)), 0);
}
