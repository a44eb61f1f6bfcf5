// The class's minimum-students heuristic: when it is built, and what it counts at a position
// where the class's lessons with a minimum of students meet.

#include <gtest/gtest.h>

#include <string>

#include "../model/GeneratorTestYear.h"
#include "engine/constraints/MinStudentsHeuristic.h"
#include "engine/expressions/CCheck.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CParameterSeminarZiakPredmet.h"
#include "engine/model/CTriedaHelper.h"
#include "engine/model/CZiakHelper.h"
#include "engine/model/CZiakSeminarPredmetHelper.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_gen_test::TinyYear;

/// 1A with three students who all ask for Drama; Drama's sections 1 and 2 are lessons of
/// 1A's entire class open to 1A as seminar lessons, each needing at least two students.
struct SMinYear {
    TinyYear y;
    CPredmet* pDrama = nullptr;
    CHodina* pFirst = nullptr;
    CHodina* pSecond = nullptr;

    explicit SMinYear(int nSecondMinimum = 2) {
        pDrama = y.AddSubject("Drama");
        pFirst = AddSection(1, 2);
        pSecond = AddSection(2, nSecondMinimum);
        for (int i = 0; i < 3; ++i) {
            auto* z = new CZiak(&y.rok);
            z->m_strFirstName = "Iva";
            z->m_strLastName = "M" + std::to_string(i);
            z->m_strName = z->FormatFullName();
            y.rok.AddZiak(z);
            z->SetTrieda(y.c1);
            z->GetZiakPredmet(pDrama, true)->m_nImportance = 1;
        }
    }
    CHodina* AddSection(int nGroup, int nMinimum) {
        CHodina* p = y.AddLesson(pDrama, {y.t2}, {y.c1->GetEntireSkupina()}, 1);
        p->m_lstSeminarTriedy.AddTail(y.c1);
        p->m_nSeminar = 1;
        p->m_nSeminarGroup = nGroup;
        p->m_nMinStudents = nMinimum;
        return p;
    }
};

/// Student mode with each student's one-lesson-at-a-time check (not the seminar collision rules).
constexpr const char* kMinStudentsEngine = "hsmode=1 m_nengine_checkkoliziaseminarovpoziakoch=0";

CPodmH_TriedaHodinyMinZiakov* MinStudentsRuleOf(const CAlgoritmus& alg, const CTrieda* pTrieda) {
    auto* pHelper = alg.GetHelperAs<CTriedaHelper>(pTrieda);
    for (CObject* p : pHelper->m_Podmienky)
        if (auto* pRule = dynamic_cast<CPodmH_TriedaHodinyMinZiakov*>(p)) return pRule;
    return nullptr;
}

TEST(MinStudentsHeuristic, BuiltForTwoLessonsWithAMinimumWhenEveryStudentKeepsOneLessonAtATime) {
    struct SCase {
        const char* m_pszName;
        int m_nSecondMinimum;              ///< the second section's own minimum (-1 none)
        const char* m_pszEngine;
        bool m_bBuilt;
    };
    const SCase cases[] = {
        {"two sections with a minimum", 2, kMinStudentsEngine, true},
        {"only one section with a minimum", 0, kMinStudentsEngine, false},
        {"the students' collisions are left to the seminar rules (a small year's default)", 2, "hsmode=1", false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.m_pszName);
        SMinYear s(c.m_nSecondMinimum);
        auto host = MakeQuietHost();
        CAlgoritmus alg(&s.y.rok, c.m_pszEngine, false, nullptr, false, host.get());
        alg.BuildModel();
        CPodmH_TriedaHodinyMinZiakov* pRule = MinStudentsRuleOf(alg, s.y.c1);
        EXPECT_EQ(pRule != nullptr, c.m_bBuilt);
        EXPECT_EQ(MinStudentsRuleOf(alg, s.y.c2), nullptr) << "2A has no students";
        if (!pRule) continue;
        EXPECT_EQ(pRule->m_sName, "CPodmH_TriedaHodinyMinZiakov");
        EXPECT_EQ(pRule->m_lstSources.GetCount(), 3) << "one source per student";
        ASSERT_EQ(pRule->m_lstChecks.GetCount(), 1);
        EXPECT_EQ(static_cast<CCheck*>(pRule->m_lstChecks.GetAt(0))->m_nAllowed, 3);
        EXPECT_NE(alg.GetHelperAs<CTriedaHelper>(s.y.c1)->FindNamedObject("posMinZiakov"), nullptr);
    }
}

TEST(MinStudentsHeuristic, TwoSectionsAtOnePositionNeedMoreStudentsThanTheClassHas) {
    SMinYear s;
    auto host = MakeQuietHost();
    CAlgoritmus alg(&s.y.rok, kMinStudentsEngine, false, nullptr, false, host.get());
    alg.BuildModel();
    CPodmH_TriedaHodinyMinZiakov* pRule = MinStudentsRuleOf(alg, s.y.c1);
    ASSERT_NE(pRule, nullptr);
    auto* pCheck = static_cast<CCheck*>(pRule->m_lstChecks.GetAt(0));
    ASSERT_NE(pCheck->m_pBody, nullptr);
    auto* pFirst = static_cast<CKartaHelper*>(alg.GetHelperAs<CHodinaHelper>(s.pFirst)->m_Karty.GetAt(0));
    auto* pSecond = static_cast<CKartaHelper*>(alg.GetHelperAs<CHodinaHelper>(s.pSecond)->m_Karty.GetAt(0));
    // Monday period 2 and Tuesday period 2: 2 students needed at each; 3 are there.
    pFirst->SetPosition(1, 1 << 0, 2);
    pSecond->SetPosition(1, 1 << 1, 2);
    EXPECT_EQ(pCheck->m_pBody->GetMaxValue(), 2);
    EXPECT_TRUE(pRule->IsSatisfied());
    // Both on Monday period 2: 2 + 2 students at once, more than the class's 3.
    pSecond->SetPosition(1, 1 << 0, 2);
    EXPECT_EQ(pCheck->m_pBody->GetMaxValue(), 4);
    EXPECT_FALSE(pRule->IsSatisfied());
    // All three students in section 1: it needs its 3 students, more than its minimum.
    for (CZiak* z : s.y.rok.m_lstZiaci) {
        CZiakSeminarPredmetHelper* pChoice = alg.GetHelperAs<CZiakHelper>(z)->FindSeminarPredmetHelper(s.pDrama);
        ASSERT_NE(pChoice, nullptr);
        pChoice->m_pChoiceVariable->SetValue(pChoice->IndexOfGroup(1));
    }
    EXPECT_EQ(pCheck->m_pBody->GetMaxValue(), 5);
    pSecond->SetPosition(1, 1 << 1, 2);
    EXPECT_EQ(pCheck->m_pBody->GetMaxValue(), 3);
    EXPECT_TRUE(pRule->IsSatisfied());
}

}  // namespace
