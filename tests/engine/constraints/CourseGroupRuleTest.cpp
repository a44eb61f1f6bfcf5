// Course groups in the solver model and their placement rules, over hand-made years.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../model/GeneratorTestYear.h"
#include "GenerateYear.h"
#include "engine/constraints/CourseGroupConstraints.h"
#include "engine/expressions/CCheck.h"
#include "engine/model/CCourseGroupHelper.h"
#include "engine/model/CParameterSeminarZiakPredmet.h"
#include "engine/model/CZiakHelper.h"
#include "engine/model/CZiakSeminarPredmetHelper.h"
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

    // Four lessons of one card each result: Drama and Art, each in seminar groups 1 and 2. The
    // section lists follow the subject order given first, so {1, 1} means Drama group 1 with Art
    // group 1.
    SCourseYear() {
        pDrama = y.AddSubject("Drama");
        for (CPredmet* pPredmet : {pDrama, y.s2})
            for (int g : {1, 2}) AddSeminar(pPredmet, g);
        pGroup = AddGroup({pDrama, y.s2}, {{1, 1}, {2, 2}});
    }
    CHodina* AddSeminar(CPredmet* pPredmet, int nGroup) {
        // No class group is passed here; 1A is tied to the lesson only through m_lstSeminarTriedy
        // below. Every lesson has teacher t2.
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
            // Nothing here adds the section to a list by hand: it is given its group in the
            // constructor, and the generated-year test later finds it in m_lstSections.
            auto* pSection = new CCourseGroupSection(g, 0, &y.rok);
            // groups is indexed by subject without a bounds check, so each section must list at
            // least as many numbers as there are subjects.
            for (std::size_t i = 0; i < predmety.size(); ++i)
                pSection->SetSeminarGroupText(predmety[i], 0, std::to_string(groups[i]));
        }
        y.rok.m_lstCourseGroups.Add(g);
        return g;
    }
};

// Returns the first matching rule among the group helper's rules. Null means either that the group
// has no helper or that the helper has no such rule, so callers assert on the result before using
// it.
CPodmCourseGroup* CourseGroupRuleOf(const CAlgoritmus& alg, const CCourseGroup* pGroup) {
    auto* pHelper = alg.GetHelperAs<CCourseGroupHelper>(pGroup);
    if (!pHelper) return nullptr;
    for (CObject* p : pHelper->m_Podmienky)
        if (auto* pRule = dynamic_cast<CPodmCourseGroup*>(p)) return pRule;
    return nullptr;
}

// Looks for an exact key in the rule's m_lstZlavaKeys. The inconsistency test uses it with key 6,
// which it expects on inconsistent groups and not on sound ones.
bool CourseGroupHasKind(const CPodmienka& rule, int nKind) {
    for (int n : rule.m_lstZlavaKeys)
        if (n == nKind) return true;
    return false;
}

/// A student of 1A who asks for every listed subject with the status.
CZiak* CourseGroupAddStudent(SCourseYear& s, const std::vector<CPredmet*>& predmety, int nStatus = 1) {
    auto* z = new CZiak(&s.y.rok);
    z->m_strFirstName = "Ema";
    // The count is read before the student is added, so the surnames run S1, S2 and so on, and
    // students of one year stay distinct.
    z->m_strLastName = "S" + std::to_string(s.y.rok.m_lstZiaci.GetCount() + 1);
    // The full name is built from the two parts, so both must be set first.
    z->m_strName = z->FormatFullName();
    s.y.rok.AddZiak(z);
    z->SetTrieda(s.y.c1);
    // The student is new and has no requests yet; passing true yields a record to write the status
    // to. The generated-year test later reads the same records with false.
    for (CPredmet* p : predmety) z->GetZiakPredmet(p, true)->m_nImportance = nStatus;
    return z;
}

/// The student's same-section rule of the group, or null.
CPodmCourseGroupStudent* CourseGroupStudentRuleOf(const CAlgoritmus& alg, const CZiak* pZiak) {
    // A student who is not a member still gets a null result rather than a failure, which the
    // outsider check in the same-students test relies on.
    auto* pHelper = alg.GetHelperAs<CZiakHelper>(pZiak);
    if (!pHelper) return nullptr;
    for (CObject* p : pHelper->m_Podmienky)
        if (auto* pRule = dynamic_cast<CPodmCourseGroupStudent*>(p)) return pRule;
    return nullptr;
}

/// The student's section for a subject (-1 none) set on the choice variable.
void CourseGroupChoose(const CAlgoritmus& alg, const CZiak* pZiak, const CPredmet* pPredmet, int nGroup) {
    // The student must already have a helper, because the result of GetHelperAs is used unchecked.
    CZiakSeminarPredmetHelper* pChoice = alg.GetHelperAs<CZiakHelper>(pZiak)->FindSeminarPredmetHelper(pPredmet);
    // A fatal assertion in a helper function leaves only this function; the calling test records
    // the failure and carries on.
    ASSERT_NE(pChoice, nullptr);
    // Both -1 and 0 are looked up as group 0, which is the entry for no section. The variable
    // takes an index into the choices, not the group number itself, hence the lookup.
    pChoice->m_pChoiceVariable->SetValue(pChoice->IndexOfGroup(nGroup < 0 ? 0 : nGroup));
}

// Each case sets the group's flags, lets the generator's constructor build the rule, and compares
// the size of every check list with the table. An unexpected check in a list that should be empty
// fails as well.
TEST(CourseGroupRules, WhichRuleBuildsWhichChecks) {
    struct SCase {
        const char* m_pszName;
        bool m_bSamePeriod, m_bSameDay, m_bSamePositions, m_bConsecutive, m_bSameTerm, m_bDifferentTerms;
        // Expected number of checks per list, in the index order of m_Checks.
        std::array<int, CPodmCourseGroup::ListCount> m_counts;
    };
    // In the second row period and day are still switched on, yet lists 0 and 2 drop from two
    // checks to none and list 5 gets two instead. The third row shows that lists 1 and 3 are not
    // displaced in that way.
    const SCase cases[] = {
        {"same period and day", true, true, false, false, false, false, {2, 0, 2, 0, 0, 0}},
        {"same positions replaces period and day", true, true, true, false, false, false, {0, 0, 0, 0, 0, 2}},
        {"consecutive and same term stay with same positions", false, false, true, true, true, false, {0, 2, 0, 2, 0, 2}},
        {"different terms in a year of one term", false, false, false, false, false, true, {0, 0, 0, 0, 2, 0}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.m_pszName);
        // A fresh year for each case keeps the flags of one case from leaking into the next.
        SCourseYear s;
        s.pGroup->m_bSamePeriod = c.m_bSamePeriod;
        s.pGroup->m_bSameDay = c.m_bSameDay;
        s.pGroup->m_bSamePositions = c.m_bSamePositions;
        s.pGroup->m_bConsecutivePeriods = c.m_bConsecutive;
        s.pGroup->m_bSameTerm = c.m_bSameTerm;
        s.pGroup->m_bDifferentTerms = c.m_bDifferentTerms;
        // The generator gets a raw pointer to the host, so the host is declared first and
        // destroyed last.
        auto host = MakeQuietHost();
        // The flags must be set before this line: the constructor alone creates the helpers and
        // the rule, and BuildModel is not called in this test.
        CAlgoritmus alg(&s.y.rok, "", false, nullptr, false, host.get());
        auto* pHelper = alg.GetHelperAs<CCourseGroupHelper>(s.pGroup);
        ASSERT_NE(pHelper, nullptr);
        EXPECT_EQ(pHelper->m_bInconsistent, 0);
        ASSERT_EQ(pHelper->m_Sections.GetCount(), 2);
        // One lesson per subject gives two in a section; two sections of two lessons give the four
        // counted for the whole group below.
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
        // One inner list per section, holding the Drama group and then the Art group.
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
        // This is a second course group beside the fixture's own, over the same lessons. Sharing
        // lessons does not by itself make it inconsistent here, as the sound case expects.
        CCourseGroup* pGroup = s.AddGroup({s.pDrama, s.y.s2}, c.m_sections);
        // One placement flag is needed so that a sound group has checks at all; otherwise an empty
        // list would not tell the two outcomes apart.
        pGroup->m_bSameDay = true;
        auto host = MakeQuietHost();
        CAlgoritmus alg(&s.y.rok, "", false, nullptr, false, host.get());
        EXPECT_EQ(alg.GetHelperAs<CCourseGroupHelper>(pGroup)->m_bInconsistent != 0, c.m_bInconsistent);
        CPodmCourseGroup* pRule = CourseGroupRuleOf(alg, pGroup);
        // The rule object exists even for an inconsistent group. It then carries key 6 and an
        // empty check list.
        ASSERT_NE(pRule, nullptr);
        EXPECT_EQ(CourseGroupHasKind(*pRule, 6), c.m_bInconsistent);
        EXPECT_EQ(pRule->m_lstChecks.IsEmpty(), c.m_bInconsistent);
    }
}

// The second group takes Drama group 1, which section 1 of the fixture's group also uses. The
// clash counts only when both groups ask for the same period, and then both are marked, not just
// the later one.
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
    // Status 1 is within the limit, 4 is above it, and -1 stands for a student with no Art request
    // at all.
    for (int nArtStatus : {1, 4, -1}) {
        auto* z = new CZiak(&s.y.rok);
        z->m_strFirstName = "Ola";
        z->m_strLastName = "S" + std::to_string(nArtStatus);
        z->m_strName = z->FormatFullName();
        s.y.rok.AddZiak(z);
        z->SetTrieda(s.y.c1);
        // Every student has a valid Drama status, so the Art request alone decides membership.
        z->GetZiakPredmet(s.pDrama, true)->m_nImportance = 2;
        if (nArtStatus >= 0) z->GetZiakPredmet(s.y.s2, true)->m_nImportance = nArtStatus;
        students.push_back(z);
    }
    auto host = MakeQuietHost();
    CAlgoritmus alg(&s.y.rok, "", false, nullptr, false, host.get());
    auto* pHelper = alg.GetHelperAs<CCourseGroupHelper>(s.pGroup);
    ASSERT_EQ(pHelper->m_Ziaci.GetCount(), 1);
    // The member list holds helpers, not students, so the comparison goes through the student's
    // helper.
    EXPECT_EQ(pHelper->m_Ziaci.GetAt(0), alg.GetHelperFor(students[0])) << "status 4 and a missing request keep the others out";
}

// Each case sets the two choice variables directly instead of running the generator, then asks the
// rule whether that state is allowed.
TEST(CourseGroupRules, SameStudentsKeepsAMemberInOneSection) {
    struct SCase {
        const char* m_pszName;
        int m_nDrama;  ///< the student's Drama group, -1 none
        int m_nArt;
        bool m_bSatisfied;
    };
    const SCase cases[] = {
        {"both in section 1", 1, 1, true},
        {"both in section 2", 2, 2, true},
        {"in no section at all", -1, -1, true},
        {"two sections", 1, 2, false},
        {"one subject without a section", 2, -1, false},
        {"a group no section lists, beside section 1", 3, 1, false},
        {"a group no section lists, with no section", 3, -1, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.m_pszName);
        SCourseYear s;
        // Without this lesson, group 3 would not be among the Drama choices. No section names it,
        // so the course group itself stays consistent.
        s.AddSeminar(s.pDrama, 3);  // a Drama group outside the course group
        s.pGroup->m_bSameStudents = true;
        CZiak* z = CourseGroupAddStudent(s, {s.pDrama, s.y.s2});
        // The outsider asks for Drama only and so misses one subject of the group, which keeps the
        // member count at one.
        CZiak* pOutsider = CourseGroupAddStudent(s, {s.pDrama});
        auto host = MakeQuietHost();
        CAlgoritmus alg(&s.y.rok, "hsmode=1", false, nullptr, false, host.get());
        alg.BuildModel();
        ASSERT_EQ(alg.GetHelperAs<CCourseGroupHelper>(s.pGroup)->m_Ziaci.GetCount(), 1);
        EXPECT_EQ(CourseGroupStudentRuleOf(alg, pOutsider), nullptr) << "only members get the rule";
        CPodmCourseGroupStudent* pRule = CourseGroupStudentRuleOf(alg, z);
        ASSERT_NE(pRule, nullptr);
        EXPECT_EQ(pRule->m_sUINazov, "Student must be in the same section of course group: " + s.pGroup->GetName());
        ASSERT_EQ(pRule->m_lstChecks.GetCount(), 1);
        EXPECT_EQ(static_cast<CCheck*>(pRule->m_lstChecks.GetAt(0))->m_nImportance, 3);
        CourseGroupChoose(alg, z, s.pDrama, c.m_nDrama);
        CourseGroupChoose(alg, z, s.y.s2, c.m_nArt);
        // The verdict reflects the values just set. For 3 and -1 the student is in no listed
        // section but still breaks the rule, because group 3 is a real choice; only -1 for both
        // subjects counts as being outside the group.
        EXPECT_EQ(pRule->IsSatisfied(), c.m_bSatisfied);
    }
}

TEST(CourseGroupRules, WithoutSameStudentsNoStudentRule) {
    SCourseYear s;
    CZiak* z = CourseGroupAddStudent(s, {s.pDrama, s.y.s2});
    auto host = MakeQuietHost();
    CAlgoritmus alg(&s.y.rok, "hsmode=1", false, nullptr, false, host.get());
    alg.BuildModel();
    // Membership does not depend on m_bSameStudents: the student is counted, but no rule is built.
    EXPECT_EQ(alg.GetHelperAs<CCourseGroupHelper>(s.pGroup)->m_Ziaci.GetCount(), 1);
    EXPECT_EQ(CourseGroupStudentRuleOf(alg, z), nullptr);
}

TEST(CourseGroupRules, GeneratedMembersTakeTheirSubjectsInOneSection) {
    // Six students take Drama and Art; the sections pair group 1 with group 1 and 2 with 2.
    // An independent look at the written-back choices: each student's two groups name one
    // section of the group.
    for (unsigned nSeed : {3u, 11u}) {
        SCOPED_TRACE(nSeed);
        SCourseYear s;
        s.pGroup->m_bSameStudents = true;
        std::vector<CZiak*> students;
        for (int i = 0; i < 6; ++i) students.push_back(CourseGroupAddStudent(s, {s.pDrama, s.y.s2}));
        auto host = MakeQuietHost();
        pux_gen_test::GenerateYear(s.y.rok, host.get(), nSeed, "hsmode=1");
        int nMixed = 0;
        // Counted separately because a student left without any group would pass the section test
        // below; requiring six assigned students rules out that empty success.
        int nAssigned = 0;
        for (CZiak* z : students) {
            const int nDrama = z->GetZiakPredmet(s.pDrama, false)->GetSeminarGroup();
            const int nArt = z->GetZiakPredmet(s.y.s2, false)->GetSeminarGroup();
            nAssigned += nDrama > 0 && nArt > 0 ? 1 : 0;
            // Starts true only when neither subject has a group. A student with just one of them
            // must match a section and cannot.
            bool bOneSection = nDrama <= 0 && nArt <= 0;
            for (CObject* p : s.pGroup->m_lstSections) {
                const auto* pSection = static_cast<CCourseGroupSection*>(p);
                // Both groups must match within the same section. With Drama 1 and Art 2, section
                // 1 matches only Drama and section 2 only Art, so the student counts as mixed.
                bOneSection = bOneSection ||
                              (pSection->GetSeminarGroup(s.pDrama, 0) == nDrama && pSection->GetSeminarGroup(s.y.s2, 0) == nArt);
            }
            nMixed += bOneSection ? 0 : 1;
        }
        EXPECT_EQ(nAssigned, 6);
        EXPECT_EQ(nMixed, 0);
    }
}

}  // namespace
