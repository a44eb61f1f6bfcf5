// The student rules of advanced relations that speak about teachers and terms: one teacher
// (35), side A's terms before side B's (44, 45), one of side A's subjects a term (47) and
// one subject per teacher (62). What each builds for a student and when it holds, then a
// small generated year per type whose result an independent checker (plain counts over the
// document's students, lessons, terms and teachers) reads.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../model/GeneratorTestYear.h"
#include "GenerateYear.h"
#include "StudentChecker.h"
#include "engine/constraints/StudentRelationConstraints.h"
#include "engine/expressions/CCheck.h"
#include "engine/model/CParameterSeminarZiakPredmet.h"
#include "engine/model/CZiakHelper.h"
#include "engine/model/CZiakSeminarPredmetHelper.h"
#include "lessons/CKarta.h"
#include "lessons/CVztahAdv.h"
#include "model/CObdobie.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_gen_test::TinyYear;

/// Two terms; Drama and Art each in seminar groups 1 (teacher Novak) and 2 (teacher Horak),
/// open to 1A. With bFixedTerms group 1 runs in the first term and group 2 in the second;
/// otherwise the generator picks each lesson's term.
struct SRelationYear {
    TinyYear y{2, 1, 5};
    CPredmet* pDrama = nullptr;
    CPredmet* pArt = nullptr;
    std::vector<CZiak*> students;

    explicit SRelationYear(bool bFixedTerms) {
        pDrama = y.AddSubject("Drama");
        pArt = y.s2;
        auto* pAny = new CTerm;
        pAny->SetAnyOne(2);
        y.rok.AddObdobie(pAny);
        for (CPredmet* pPredmet : {pDrama, pArt})
            for (int g = 1; g <= 2; ++g) {
                CHodina* p = y.AddLesson(pPredmet, {g == 1 ? y.t1 : y.t2}, {}, 1);
                p->m_lstSeminarTriedy.AddTail(y.c1);
                p->m_nSeminar = 1;
                p->m_nSeminarGroup = g;
                p->m_pTermDef = pAny;
                if (bFixedTerms) {
                    auto* pOne = new CTerm;
                    pOne->m_nTyp = ObdobieSingle;
                    pOne->m_masks = {1 << (g - 1)};
                    y.rok.AddObdobie(pOne);
                    p->m_pTermDef = pOne;
                    p->m_nTerms = pOne->m_masks[0];
                }
            }
    }
    CZiak* AddStudent() {
        auto* z = new CZiak(&y.rok);
        z->m_strFirstName = "Ema";
        z->m_strLastName = "Rule" + std::to_string(students.size() + 1);
        z->m_strName = z->FormatFullName();
        y.rok.AddZiak(z);
        z->SetTrieda(y.c1);
        z->GetZiakPredmet(pDrama, true)->m_nImportance = 1;
        z->GetZiakPredmet(pArt, true)->m_nImportance = 1;
        students.push_back(z);
        return z;
    }
    /// Side A: Drama (or every subject); side B: Art.
    CVztahAdv* AddRelation(int nType, bool bAllSubjectsA) {
        auto* pVztah = new CVztahAdv;
        pVztah->SetOwner(&y.rok);
        pVztah->m_nType = nType;
        pVztah->m_bEnabled = true;
        pVztah->m_bAllPredmetA = bAllSubjectsA ? 1 : 0;
        if (!bAllSubjectsA) {
            pVztah->m_lstPredmetA.AddTail(pDrama);
            if (nType == 47) pVztah->m_lstPredmetA.AddTail(pArt);
        }
        pVztah->m_bAllPredmetB = 0;
        pVztah->m_lstPredmetB.AddTail(pArt);
        pVztah->m_nImportance = 3;
        y.rok.m_lstVztahyAdv.Add(pVztah);
        return pVztah;
    }
};

std::vector<CPodmVztahZiakSeminare*> StudentRelationRules(const CAlgoritmus& alg) {
    std::vector<CPodmVztahZiakSeminare*> out;
    for (CObject* p : alg.GetHelpers(HelperKindZiak))
        for (CObject* q : static_cast<CHelper*>(p)->m_Podmienky)
            if (auto* pRule = dynamic_cast<CPodmVztahZiakSeminare*>(q)) out.push_back(pRule);
    return out;
}

TEST(StudentRelationRules, TeacherAndTermRulesBuildTheirChecks) {
    struct SCase {
        const char* m_pszName;
        int m_nType;
        bool m_bAllSubjectsA;
        int m_nChecks;       ///< checks built for the student
        int m_nBound;        ///< the first check's acceptance bound
        bool m_bImportance;  ///< the last check carries the relation's importance
        // Satisfied for the choices (Drama group, Art group, 0 none):
        bool m_b11, m_b12, m_b21, m_b22, m_b10;
    };
    // Group 1 is Novak's and in the first term, group 2 Horak's and in the second.
    const SCase cases[] = {
        {"35 one teacher", 35, true, 1, 1, false, true, false, false, true, true},
        {"44 A's terms before B's", 44, false, 1, 2, true, false, true, false, false, true},
        {"45 A's terms not after B's", 45, false, 1, 2, true, true, true, false, true, true},
        {"47 one subject a term", 47, false, 1, 1, true, false, true, true, false, true},
        {"62 one subject per teacher", 62, true, 2, -1, true, false, true, true, false, true},
    };
    for (const SCase& c : cases)
        for (const bool bPlaced : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.m_pszName << (bPlaced ? ", cards placed" : ", no card placed"));
            SRelationYear s(true);
            CZiak* z = s.AddStudent();
            s.AddRelation(c.m_nType, c.m_bAllSubjectsA);
            // The term rules read the terms the student's lessons run in, whether their cards
            // stand yet or not.
            int nDay = 0;
            for (CHodina* p : s.y.rok.m_lstHodiny) {
                if (!p->IsSeminar() || !bPlaced) continue;
                ASSERT_TRUE(PlaceKarta(static_cast<CKarta*>(p->m_lstKarty.GetAt(0)), 1 << nDay++, 2, p->m_nTerms, 1));
            }
            auto pHost = MakeQuietHost();
            CAlgoritmus alg(&s.y.rok, "hsmode=1", false, nullptr, false, pHost.get());
            const std::vector<CPodmVztahZiakSeminare*> rules = StudentRelationRules(alg);
            ASSERT_EQ(rules.size(), 1u);
            CPodmVztahZiakSeminare& rule = *rules[0];
            ASSERT_EQ(rule.m_lstChecks.GetCount(), c.m_nChecks);
            auto* pFirst = static_cast<CCheck*>(rule.m_lstChecks.GetAt(0));
            auto* pLastCheck = static_cast<CCheck*>(rule.m_lstChecks.GetAt(rule.m_lstChecks.GetCount() - 1));
            if (c.m_nBound >= 0) {
                EXPECT_EQ(pFirst->m_nMaxRelaxation, c.m_nBound);
            }
            EXPECT_EQ(pLastCheck->m_nImportance == 3, c.m_bImportance);
            if (c.m_nType == 47) {
                EXPECT_EQ(pFirst->m_nTyp, CheckTypeMaxSetsPerTerm);
            }

            auto* hDrama = alg.GetHelperAs<CZiakSeminarPredmetHelper>(z->GetZiakPredmet(s.pDrama, false));
            auto* hArt = alg.GetHelperAs<CZiakSeminarPredmetHelper>(z->GetZiakPredmet(s.pArt, false));
            const struct {
                int m_nDrama, m_nArt;
                bool m_bSatisfied;
            } choices[] = {{1, 1, c.m_b11}, {1, 2, c.m_b12}, {2, 1, c.m_b21}, {2, 2, c.m_b22}, {1, 0, c.m_b10}};
            for (const auto& choice : choices) {
                SCOPED_TRACE(testing::Message() << "Drama " << choice.m_nDrama << ", Art " << choice.m_nArt);
                hDrama->m_pChoiceVariable->SetValue(hDrama->IndexOfGroup(choice.m_nDrama));
                hArt->m_pChoiceVariable->SetValue(hArt->IndexOfGroup(choice.m_nArt));
                EXPECT_EQ(rule.IsSatisfied(), choice.m_bSatisfied);
            }
        }
}

TEST(StudentRelationRules, RulesWithoutAChoiceToMakeBuildNoCheck) {
    // One teacher for every section: type 35 has nothing to keep apart; one teacher for each
    // subject: neither has type 62. A student whose side A has one subject: type 47 has one part.
    for (int nType : {35, 62, 47}) {
        SCOPED_TRACE(nType);
        SRelationYear s(true);
        s.AddStudent();
        for (CHodina* p : s.y.rok.m_lstHodiny)
            if (p->IsSeminar()) {
                p->m_lstUcitelia.RemoveAll();
                p->m_lstUcitelia.AddTail(nType == 62 && p->m_pPredmet == s.pArt ? s.y.t2 : s.y.t1);
            }
        CVztahAdv* pVztah = s.AddRelation(nType, nType != 47);
        if (nType == 47) pVztah->m_lstPredmetA.RemoveAllOf(s.pArt);
        auto pHost = MakeQuietHost();
        CAlgoritmus alg(&s.y.rok, "hsmode=1", false, nullptr, false, pHost.get());
        const std::vector<CPodmVztahZiakSeminare*> rules = StudentRelationRules(alg);
        ASSERT_EQ(rules.size(), 1u);
        EXPECT_EQ(rules[0]->m_lstChecks.GetCount(), 0);
    }
}

// --- generated years -----------------------------------------------------------------------------------

/// The student's lessons of the subject (the sections the run put the student in).
std::vector<const CHodina*> RelationStudentLessons(const CRok& rok, const CZiak& ziak, const CPredmet* pPredmet) {
    std::vector<const CHodina*> out;
    for (const CHodina* p : pux_student_check::StudentAttendedLessons(rok, ziak))
        if (p->m_pPredmet == pPredmet && p->IsSeminar()) out.push_back(p);
    return out;
}

/// The terms (bit mask) the lessons run in; a mask of 0 stands for every term.
int RelationTermMask(const CRok& rok, const std::vector<const CHodina*>& lessons) {
    int nMask = 0;
    for (const CHodina* p : lessons) {
        const int n = p->GetEffectiveTerms(-1);
        nMask |= n == 0 ? (1 << rok.GetTermCount()) - 1 : n;
    }
    return nMask;
}

/// How far the student breaks the rule of the type (0: kept), side A Drama (or both subjects
/// for 35, 47 and 62), side B Art.
int RelationBreaks(const CRok& rok, const CZiak& ziak, int nType, const CPredmet* pDrama, const CPredmet* pArt) {
    const std::vector<const CHodina*> drama = RelationStudentLessons(rok, ziak, pDrama);
    const std::vector<const CHodina*> art = RelationStudentLessons(rok, ziak, pArt);
    std::vector<const CHodina*> both = drama;
    both.insert(both.end(), art.begin(), art.end());
    switch (nType) {
    case 35: {
        std::set<const CObject*> teachers;
        for (const CHodina* p : both)
            if (!p->m_lstUcitelia.IsEmpty()) teachers.insert(p->m_lstUcitelia.GetHead());
        return std::max(0, static_cast<int>(teachers.size()) - 1);
    }
    case 44:
    case 45: {
        const int a = RelationTermMask(rok, drama);
        const int b = RelationTermMask(rok, art);
        if (a == 0 || b == 0) return 0;
        int nLastA = 0;
        while ((a >> (nLastA + 1)) != 0) ++nLastA;
        int nFirstB = 0;
        while (((b >> nFirstB) & 1) == 0) ++nFirstB;
        return nType == 44 ? (nLastA < nFirstB ? 0 : 1) : (nLastA <= nFirstB ? 0 : 1);
    }
    case 47: {
        int n = 0;
        for (int t = 0; t < rok.GetTermCount(); ++t) {
            const bool bDrama = (RelationTermMask(rok, drama) >> t) & 1;
            const bool bArt = (RelationTermMask(rok, art) >> t) & 1;
            n += bDrama && bArt ? 1 : 0;
        }
        return n;
    }
    case 62: {
        int n = 0;
        std::set<const CObject*> teachers;
        for (const CHodina* p : both)
            for (CObject* u : p->m_lstUcitelia) teachers.insert(u);
        for (const CObject* u : teachers) {
            std::set<const CPredmet*> subjects;
            for (const CHodina* p : both)
                if (p->m_lstUcitelia.Contains(u)) subjects.insert(p->m_pPredmet);
            n += std::max(0, static_cast<int>(subjects.size()) - 1);
        }
        return n;
    }
    default: return 0;
    }
}

/// Over eight seeds of a small year with four students: the rule's breaks (checker), and the
/// students who take both subjects.
struct SRelationRuns {
    int m_nBreaks = 0;
    int m_nBoth = 0;
};

SRelationRuns RelationGenerate(int nType, bool bWithRule) {
    SRelationRuns out;
    for (unsigned nSeed = 1; nSeed <= 8; ++nSeed) {
        // The lessons' terms are the run's, except for the teacher rules, whose year keeps
        // group 1 in the first term and group 2 in the second.
        SRelationYear s(nType == 35 || nType == 62);
        for (int i = 0; i < 4; ++i) s.AddStudent();
        if (bWithRule) s.AddRelation(nType, nType == 35 || nType == 62);
        auto pHost = MakeQuietHost();
        pux_gen_test::GenerateYear(s.y.rok, pHost.get(), nSeed, "hsmode=1");
        for (const CZiak* z : s.students) {
            out.m_nBreaks += RelationBreaks(s.y.rok, *z, nType, s.pDrama, s.pArt);
            out.m_nBoth += !RelationStudentLessons(s.y.rok, *z, s.pDrama).empty() &&
                           !RelationStudentLessons(s.y.rok, *z, s.pArt).empty();
        }
    }
    return out;
}

TEST(StudentRelationRules, GeneratedYearsKeepEachStudentRule) {
    for (int nType : {35, 44, 45, 47, 62}) {
        SCOPED_TRACE(nType);
        const SRelationRuns with = RelationGenerate(nType, true);
        const SRelationRuns without = RelationGenerate(nType, false);
        EXPECT_GT(without.m_nBreaks, 0) << "without the rule the same runs break it";
        EXPECT_EQ(with.m_nBreaks, 0);
        EXPECT_GT(with.m_nBoth, 0) << "students take both subjects, so the rule has something to decide";
    }
}

}  // namespace
