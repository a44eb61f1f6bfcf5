// Course groups in the solver model and their placement rules, over hand-made years.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../model/GeneratorTestYear.h"
#include "engine/constraints/CourseGroupConstraints.h"
#include "engine/model/CCourseGroupHelper.h"
#include "engine/model/CZiakHelper.h"
#include "students/CCourseGroup.h"
#include "students/CCourseGroupSection.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_gen_test::TinyYear;

/// Drama and Art for 1A in seminar groups 1 and 2; a course group of both with two sections:
/// section 1 takes group 1 of each, section 2 group 2.
struct SCourseYear {
    TinyYear y;
    CPredmet* pDrama = nullptr;
    CCourseGroup* pGroup = nullptr;

    SCourseYear() {
        pDrama = y.AddSubject("Drama");
        for (CPredmet* pPredmet : {pDrama, y.s2})
            for (int g : {1, 2}) AddSeminar(pPredmet, g);
        pGroup = AddGroup({pDrama, y.s2}, {{1, 1}, {2, 2}});
    }
    CHodina* AddSeminar(CPredmet* pPredmet, int nGroup) {
        CHodina* p = y.AddLesson(pPredmet, {y.t2}, {}, 1);
        p->m_lstSeminarTriedy.AddTail(y.c1);
        p->m_nSeminar = 1;
        p->m_nSeminarGroup = nGroup;
        return p;
    }
    /// A group of the subjects; each section lists the seminar group of each subject.
    CCourseGroup* AddGroup(const std::vector<CPredmet*>& predmety, const std::vector<std::vector<int>>& sections) {
        auto* g = new CCourseGroup;
        g->AttachOwner(&y.rok);
        for (CPredmet* p : predmety) g->m_lstPredmet.AddTail(p);
        for (const auto& groups : sections) {
            auto* pSection = new CCourseGroupSection(g, 0, &y.rok);
            for (std::size_t i = 0; i < predmety.size(); ++i)
                pSection->SetSeminarGroupText(predmety[i], 0, std::to_string(groups[i]));
        }
        y.rok.m_lstCourseGroups.Add(g);
        return g;
    }
};

CPodmCourseGroup* CourseGroupRuleOf(const CAlgoritmus& alg, const CCourseGroup* pGroup) {
    auto* pHelper = alg.GetHelperAs<CCourseGroupHelper>(pGroup);
    if (!pHelper) return nullptr;
    for (CObject* p : pHelper->m_Podmienky)
        if (auto* pRule = dynamic_cast<CPodmCourseGroup*>(p)) return pRule;
    return nullptr;
}

bool CourseGroupHasKind(const CPodmienka& rule, int nKind) {
    for (int n : rule.m_lstZlavaKeys)
        if (n == nKind) return true;
    return false;
}

TEST(CourseGroupRules, WhichRuleBuildsWhichChecks) {
    struct SCase {
        const char* m_pszName;
        bool m_bSamePeriod, m_bSameDay, m_bSamePositions, m_bConsecutive, m_bSameTerm, m_bDifferentTerms;
        std::array<int, CPodmCourseGroup::ListCount> m_counts;
    };
    const SCase cases[] = {
        {"same period and day", true, true, false, false, false, false, {2, 0, 2, 0, 0, 0}},
        {"same positions replaces period and day", true, true, true, false, false, false, {0, 0, 0, 0, 0, 2}},
        {"consecutive and same term stay with same positions", false, false, true, true, true, false, {0, 2, 0, 2, 0, 2}},
        {"different terms in a year of one term", false, false, false, false, false, true, {0, 0, 0, 0, 2, 0}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.m_pszName);
        SCourseYear s;
        s.pGroup->m_bSamePeriod = c.m_bSamePeriod;
        s.pGroup->m_bSameDay = c.m_bSameDay;
        s.pGroup->m_bSamePositions = c.m_bSamePositions;
        s.pGroup->m_bConsecutivePeriods = c.m_bConsecutive;
        s.pGroup->m_bSameTerm = c.m_bSameTerm;
        s.pGroup->m_bDifferentTerms = c.m_bDifferentTerms;
        auto host = MakeQuietHost();
        CAlgoritmus alg(&s.y.rok, "", false, nullptr, false, host.get());
        auto* pHelper = alg.GetHelperAs<CCourseGroupHelper>(s.pGroup);
        ASSERT_NE(pHelper, nullptr);
        EXPECT_EQ(pHelper->m_bInconsistent, 0);
        ASSERT_EQ(pHelper->m_Sections.GetCount(), 2);
        EXPECT_EQ(static_cast<CCourseGroupSectionHelper*>(pHelper->m_Sections.GetAt(0))->m_Hodiny.GetCount(), 2);
        EXPECT_EQ(pHelper->m_Hodiny.GetCount(), 4);
        CPodmCourseGroup* pRule = CourseGroupRuleOf(alg, s.pGroup);
        ASSERT_NE(pRule, nullptr);
        for (int i = 0; i < CPodmCourseGroup::ListCount; ++i)
            EXPECT_EQ(pRule->m_Checks[static_cast<std::size_t>(i)].GetCount(), c.m_counts[static_cast<std::size_t>(i)]) << "list " << i;
    }
}

TEST(CourseGroupRules, InconsistentGroupsBuildNoChecks) {
    struct SCase {
        const char* m_pszName;
        std::vector<std::vector<int>> m_sections;
        bool m_bInconsistent;
    };
    const std::vector<SCase> cases = {
        {"sound sections", {{1, 1}, {2, 2}}, false},
        {"a lesson in two sections", {{1, 1}, {1, 2}}, true},
        {"a group no lesson has", {{1, 1}, {3, 2}}, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.m_pszName);
        SCourseYear s;
        CCourseGroup* pGroup = s.AddGroup({s.pDrama, s.y.s2}, c.m_sections);
        pGroup->m_bSameDay = true;
        auto host = MakeQuietHost();
        CAlgoritmus alg(&s.y.rok, "", false, nullptr, false, host.get());
        EXPECT_EQ(alg.GetHelperAs<CCourseGroupHelper>(pGroup)->m_bInconsistent != 0, c.m_bInconsistent);
        CPodmCourseGroup* pRule = CourseGroupRuleOf(alg, pGroup);
        ASSERT_NE(pRule, nullptr);
        EXPECT_EQ(CourseGroupHasKind(*pRule, 6), c.m_bInconsistent);
        EXPECT_EQ(pRule->m_lstChecks.IsEmpty(), c.m_bInconsistent);
    }
}

TEST(CourseGroupRules, SamePeriodGroupsSharingALessonAreBothInconsistent) {
    for (bool bOtherSamePeriod : {true, false}) {
        SCOPED_TRACE(bOtherSamePeriod ? "both same period" : "one same period");
        SCourseYear s;
        CCourseGroup* pOther = s.AddGroup({s.pDrama}, {{1}});
        s.pGroup->m_bSamePeriod = true;
        pOther->m_bSamePeriod = bOtherSamePeriod;
        auto host = MakeQuietHost();
        CAlgoritmus alg(&s.y.rok, "", false, nullptr, false, host.get());
        EXPECT_EQ(alg.GetHelperAs<CCourseGroupHelper>(s.pGroup)->m_bInconsistent != 0, bOtherSamePeriod);
        EXPECT_EQ(alg.GetHelperAs<CCourseGroupHelper>(pOther)->m_bInconsistent != 0, bOtherSamePeriod);
    }
}

TEST(CourseGroupRules, MembersRequestEverySubjectWithAStatusUpToThree) {
    SCourseYear s;
    std::vector<CZiak*> students;
    for (int nArtStatus : {1, 4, -1}) {
        auto* z = new CZiak(&s.y.rok);
        z->m_strFirstName = "Ola";
        z->m_strLastName = "S" + std::to_string(nArtStatus);
        z->m_strName = z->FormatFullName();
        s.y.rok.AddZiak(z);
        z->SetTrieda(s.y.c1);
        z->GetZiakPredmet(s.pDrama, true)->m_nImportance = 2;
        if (nArtStatus >= 0) z->GetZiakPredmet(s.y.s2, true)->m_nImportance = nArtStatus;
        students.push_back(z);
    }
    auto host = MakeQuietHost();
    CAlgoritmus alg(&s.y.rok, "", false, nullptr, false, host.get());
    auto* pHelper = alg.GetHelperAs<CCourseGroupHelper>(s.pGroup);
    ASSERT_EQ(pHelper->m_Ziaci.GetCount(), 1);
    EXPECT_EQ(pHelper->m_Ziaci.GetAt(0), alg.GetHelperFor(students[0])) << "status 4 and a missing request keep the others out";
}

}  // namespace
