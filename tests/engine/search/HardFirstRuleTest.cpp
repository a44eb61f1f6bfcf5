// The rule behind "hardfirst": the most contended cards come first where nearly every card belongs
// to a class held to one block a day whose groups are taught apart (each group in lessons of its
// own), and nowhere else unless the key says so. The same rule cuts such a run's passes at their
// tries ("passcap") and widens a widened pass's larger budget to six times the run's ("wident2").

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/model/CAlgoritmus.h"
#include "lessons/CHodina.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"
#include "../model/GeneratorTestYear.h"

namespace hardfirst_rule_test {

using pux_gen_test::MakeQuietHost;
using pux_gen_test::SplitInTwo;
using pux_gen_test::TinyYear;

enum class EShape {
    Apart,           ///< every lesson holds one group of its class
    TwoGroupsOnOne,  ///< one lesson of 1A holds both its groups
    EntireClass,     ///< 1A keeps a whole-class lesson besides its groups' own
    NoBlock,         ///< the groups are taught apart, but 1A's free periods are allowed
};

struct SRuleCase {
    const char* pszKeys;
    EShape shape;
    int nWeight;
    int nPassCap;
    int nWidenT2;  ///< the widened pass's "t2", per cent of the run's
};

TEST(HardFirstRule, ContendedCardsFirstWhereBlockClassesTeachTheirGroupsApart) {
    const SRuleCase cases[] = {
        {"", EShape::Apart, 100, CAlgoritmus::kPassCapByRule, 600},
        // 1A's four cards of seven no longer count: 3 of 7 is far below nine in ten.
        {"", EShape::TwoGroupsOnOne, 0, 0, 200},
        {"", EShape::EntireClass, 0, 0, 200},
        {"", EShape::NoBlock, 0, 0, 200},
        // The keys override the rule either way; a "hardfirst" of its own leaves the rule's cap
        // and budget out.
        {"hardfirst=0", EShape::Apart, 0, 0, 200},
        {"hardfirst=40", EShape::TwoGroupsOnOne, 40, 0, 200},
        {"hardfirst=40", EShape::Apart, 40, 0, 200},
        {"passcap=0", EShape::Apart, 100, 0, 600},
        {"passcap=7", EShape::NoBlock, 0, 7, 200},
        {"wident2=200", EShape::Apart, 100, CAlgoritmus::kPassCapByRule, 200},
        {"wident2=250", EShape::NoBlock, 0, 0, 250},
    };
    for (const SRuleCase& c : cases) {
        SCOPED_TRACE(std::string("keys \"") + c.pszKeys + "\" shape " + std::to_string(static_cast<int>(c.shape)));
        TinyYear y;
        // Without the year's whole-class lessons: each class is taught in its groups only.
        std::vector<CHodina*> wholeClass;
        for (CObject* p : y.rok.m_lstHodiny) wholeClass.push_back(static_cast<CHodina*>(p));
        for (CHodina* pHodina : wholeClass) y.rok.DeleteHodina(pHodina, true);
        std::vector<std::vector<CSkupina*>> groups;
        for (CTrieda* pClass : {y.c1, y.c2}) {
            groups.push_back(SplitInTwo(y, pClass));
            pClass->m_nManualnyBlok = 0;
        }
        if (c.shape == EShape::NoBlock) y.c1->m_nManualnyBlok = 2;
        if (c.shape == EShape::TwoGroupsOnOne) {
            y.AddLesson(y.s1, {y.t1}, groups[0], 2);
            y.AddLesson(y.s2, {y.t2}, {groups[0][0]}, 2);
        } else {
            y.AddLesson(y.s1, {y.t1}, {groups[0][0]}, 2);
            y.AddLesson(y.s2, {y.t2}, {groups[0][1]}, 2);
        }
        if (c.shape == EShape::EntireClass) y.AddLesson(y.s2, {y.t2}, {y.c1->GetEntireSkupina()}, 1);
        y.AddLesson(y.s1, {y.AddTeacher("Kral")}, {groups[1][0]}, 2);
        y.AddLesson(y.s2, {y.AddTeacher("Sykora")}, {groups[1][1]}, 1);
        auto host = MakeQuietHost();
        CAlgoritmus alg(&y.rok, c.pszKeys, false, nullptr, false, host.get());
        EXPECT_EQ(alg.HardFirstWeight(), c.nWeight);
        EXPECT_EQ(alg.PassCap(), c.nPassCap);
        EXPECT_EQ(alg.WidenT2Percent(), c.nWidenT2);
        // Where the rule fires the run keeps no value order of its own; elsewhere the default.
        if (c.pszKeys[0] == '\0') {
            EXPECT_EQ(alg.RunValueCompact(), c.nWeight > 0 ? 0 : 4);
        }
    }
}

// The rule of "hardperday": the contention order where nearly every teacher (nine in ten) is held
// to a maximum of periods a day and none has another limit of her week or day.
TEST(HardFirstRule, ContendedCardsFirstWhereTheTeachersOnlyLimitIsTheirPeriodsADay) {
    enum class ETeachers {
        AllPerDay,       ///< both teachers held to their periods a day, nothing else
        OnePerDay,       ///< one of the two: half, far below nine in ten
        PerDayAndDays,   ///< both, and Novak's teaching days limited too
        PerDayAndGaps,   ///< both, and the year's limit of gaps a week on
    };
    struct SCase {
        const char* pszKeys;
        ETeachers teachers;
        int nWeight;
    };
    const SCase cases[] = {
        {"", ETeachers::AllPerDay, 300},
        {"", ETeachers::OnePerDay, 0},
        {"", ETeachers::PerDayAndDays, 0},
        {"", ETeachers::PerDayAndGaps, 0},
        {"hardperday=0", ETeachers::AllPerDay, 0},
        {"hardperday=40", ETeachers::AllPerDay, 40},
        {"hardperday=40", ETeachers::OnePerDay, 0},
        // "hardfirst" set decides alone.
        {"hardfirst=0", ETeachers::AllPerDay, 0},
        {"hardfirst=30", ETeachers::OnePerDay, 30},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string("keys \"") + c.pszKeys + "\" teachers " + std::to_string(static_cast<int>(c.teachers)));
        TinyYear y;
        for (CUcitel* pTeacher : {y.t1, y.t2}) {
            if (c.teachers == ETeachers::OnePerDay && pTeacher == y.t2) continue;
            pTeacher->m_bPeriodsPerDay = 1;
            pTeacher->m_nMaxPeriodsPerDay = 4;
        }
        if (c.teachers == ETeachers::PerDayAndDays) {
            y.t1->m_bMaxDaysWeek = 1;
            y.t1->m_nMaxDaysWeek = 4;
        }
        if (c.teachers == ETeachers::PerDayAndGaps) {
            y.rok.m_bUcitelDiery = 1;
            y.rok.m_nUcitelDiery = 2;
        }
        auto host = MakeQuietHost();
        CAlgoritmus alg(&y.rok, c.pszKeys, false, nullptr, false, host.get());
        EXPECT_EQ(alg.ContentionWeight(), c.nWeight);
        // The rule of the groups taught apart, and what hangs on it (the pass cap, the value
        // order, the widened budget), stays as it was.
        EXPECT_EQ(alg.HardFirstWeight(), c.pszKeys == std::string("hardfirst=30") ? 30 : 0);
        EXPECT_EQ(alg.PassCap(), 0);
        EXPECT_EQ(alg.WidenT2Percent(), 200);
    }
}

}  // namespace hardfirst_rule_test
