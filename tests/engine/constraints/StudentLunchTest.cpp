// Lunch per student: a class whose students are modelled one by one keeps its lunch rule per
// student helper, over the student's own lessons (those of the class and of the chosen
// sections). A generated year is checked with plain counts over the document.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../model/GeneratorTestYear.h"
#include "GenerateYear.h"
#include "StudentChecker.h"
#include "engine/constraints/ClassConstraints.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/model/CParameterSeminarZiakPredmet.h"
#include "engine/model/CTriedaHelper.h"
#include "engine/model/CZiakHelper.h"
#include "engine/model/CZiakSeminarPredmetHelper.h"
#include "lessons/CKarta.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_gen_test::TinyYear;

/// 1A with lunch in periods nFrom..nTo, a manual block that binds nothing, Math for the whole
/// class and Drama in two seminar groups; its students all ask for Drama.
struct SLunchYear {
    TinyYear y;
    CPredmet* pDrama = nullptr;
    CHodina* pMath = nullptr;
    CHodina* pDrama1 = nullptr;
    CHodina* pDrama2 = nullptr;
    std::vector<CZiak*> students;

    SLunchYear(int nFrom, int nTo, int nMathCount, int nDramaCount, int nStudents) {
        y.rok.SetPeriodCount(8);
        CTrieda& c = *y.c1;
        c.m_nManualnyBlok = 1;
        c.m_nMinBlokOd = -1;
        c.m_nMinBlokDo = -1;
        c.m_bLunch = 1;
        c.m_nLunchPeriodFrom = nFrom;
        c.m_nLunchPeriodTo = nTo;
        pMath = y.rok.m_lstHodiny.GetAt(0);
        pMath->m_nCount = nMathCount;
        y.rok.CreateMissingKarta(pMath);
        pDrama = y.AddSubject("Drama");
        pDrama1 = AddSection(1, nDramaCount);
        pDrama2 = AddSection(2, nDramaCount);
        for (int i = 0; i < nStudents; ++i) {
            auto* z = new CZiak(&y.rok);
            z->m_strFirstName = "Ida";
            z->m_strLastName = "Lunch" + std::to_string(i + 1);
            z->m_strName = z->FormatFullName();
            y.rok.AddZiak(z);
            z->SetTrieda(y.c1);
            z->GetZiakPredmet(pDrama, true)->m_nImportance = 1;
            students.push_back(z);
        }
    }
    CHodina* AddSection(int nGroup, int nCount) {
        auto* pTeacher = y.AddTeacher("Drama" + std::to_string(nGroup));
        CHodina* p = y.AddLesson(pDrama, {pTeacher}, {}, nCount);
        p->m_lstSeminarTriedy.AddTail(y.c1);
        p->m_nSeminar = 1;
        p->m_nSeminarGroup = nGroup;
        return p;
    }
};

/// Days on which every lunch period of the class holds one of the student's lessons (plain
/// count over the student's attended lessons and their placed cards).
int LunchFullDays(const CRok& rok, const CZiak& ziak) {
    const CTrieda& trieda = *ziak.m_pTrieda;
    int nFull = 0;
    for (int d = 0; d < rok.GetDenCount(); ++d) {
        std::set<int> taken;
        for (const CHodina* pHodina : pux_student_check::StudentAttendedLessons(rok, ziak))
            for (CObject* p : pHodina->m_lstKarty) {
                const auto* pKarta = static_cast<const CKarta*>(p);
                if (!pKarta->IsPlaced() || (pKarta->m_nDays & (1 << d)) == 0) continue;
                for (int h = pKarta->m_nPeriod; h < pKarta->m_nPeriod + pKarta->GetLength(); ++h) taken.insert(h);
            }
        bool bFree = false;
        for (int h = trieda.m_nLunchPeriodFrom; h <= trieda.m_nLunchPeriodTo; ++h) bFree = bFree || taken.count(h) == 0;
        nFull += bFree ? 0 : 1;
    }
    return nFull;
}

std::vector<CPodmObed*> LunchRules(const CAlgoritmus& alg) {
    std::vector<CPodmObed*> out;
    for (CObject* p : alg.m_lstAllHelpers)
        if (auto* pHelper = dynamic_cast<CHelper*>(p))
            for (CObject* q : pHelper->m_Podmienky)
                if (auto* pRule = dynamic_cast<CPodmObed*>(q)) out.push_back(pRule);
    return out;
}

TEST(StudentLunch, EachStudentOfAClassKeptPerStudentHasItsOwnLunchRule) {
    // Lunch in period 4 only. Math stands there on Monday, Drama 1 on Tuesday.
    SLunchYear s(4, 4, 2, 1, 3);
    s.y.c1->m_bSecondLunch = 1;
    const auto place = [](CHodina* pHodina, int nCard, int nDay, int nPeriod) {
        ASSERT_TRUE(PlaceKarta(static_cast<CKarta*>(pHodina->m_lstKarty.GetAt(nCard)), 1 << nDay, nPeriod, pHodina->m_nTerms, 1));
    };
    place(s.pMath, 0, 0, 4);
    place(s.pMath, 1, 2, 1);
    place(s.pDrama1, 0, 1, 4);
    place(s.pDrama2, 0, 1, 6);
    auto pHost = MakeQuietHost();
    CAlgoritmus alg(&s.y.rok, "hsmode=1", false, nullptr, false, pHost.get());
    auto* pClass = alg.GetHelperAs<CTriedaHelper>(s.y.c1);
    ASSERT_NE(pClass, nullptr);
    ASSERT_TRUE(pClass->m_bPoZiakoch);
    const std::vector<CPodmObed*> rules = LunchRules(alg);
    ASSERT_EQ(rules.size(), 3u) << "one per student, none for the class";
    for (CPodmObed* pRule : rules) {
        ASSERT_NE(pRule->m_pZiak, nullptr);
        EXPECT_EQ(pRule->GetHelper(), pRule->m_pZiak);
        ASSERT_NE(pRule->m_pCheck, nullptr);
        EXPECT_EQ(pRule->m_pCheck2, nullptr) << "the second lunch is a class rule";
    }

    // Monday's Math takes every student's lunch; Tuesday's Drama 1 only its students'.
    struct SCase {
        int m_nGroup;  ///< the first student's section, 0 none
        int m_nFullDays;
    };
    for (const SCase& c : {SCase{0, 1}, SCase{1, 2}, SCase{2, 1}}) {
        SCOPED_TRACE(c.m_nGroup);
        CZiakPredmet* pRequest = s.students[0]->GetZiakPredmet(s.pDrama, false);
        auto* h = alg.GetHelperAs<CZiakSeminarPredmetHelper>(pRequest);
        h->m_pChoiceVariable->SetValue(h->IndexOfGroup(c.m_nGroup));
        CPodmObed* pOwn = nullptr;
        for (CPodmObed* pRule : rules)
            if (pRule->m_pZiak->m_pZiak == s.students[0]) pOwn = pRule;
        ASSERT_NE(pOwn, nullptr);
        EXPECT_FALSE(pOwn->m_pCheck->IsSatisfied());
        // The full days' lunch positions, one lunch period a day.
        ASSERT_NE(pOwn->m_pFullDays, nullptr);
        int nFull = 0;
        for (int p = 0; p < alg.GetEkvivalenciaPool()->GetPositionCount(); ++p)
            nFull += pOwn->m_pFullDays->GetValue(p) > 0 ? 1 : 0;
        EXPECT_EQ(nFull, c.m_nFullDays);
    }

    // Math may lie over the lunch break: Monday's lunch stays free.
    s.y.s1->m_bCanBeOverLunch = 1;
    CAlgoritmus over(&s.y.rok, "hsmode=1", false, nullptr, false, pHost.get());
    for (CPodmObed* pRule : LunchRules(over)) {
        SCOPED_TRACE(pRule->m_pZiak->m_sName);
        EXPECT_TRUE(pRule->m_pCheck->IsSatisfied()) << "no section chosen, Math does not count";
    }
}

TEST(StudentLunch, AGeneratedYearLeavesEachStudentALunchPeriod) {
    // Lunch in periods 3 and 4; 1A has 15 Math periods and two Drama sections of 5. Without
    // the rule the same run fills some student's lunch; with it no student's lunch is full.
    // (Whether every request gets a section is the assignment rules' matter, not checked here.)
    const auto fullDays = [](bool bLunch) {
        SLunchYear s(3, 4, 15, 5, 6);
        s.y.c1->m_bLunch = bLunch ? 1 : 0;
        auto pHost = MakeQuietHost();
        EXPECT_TRUE(pux_gen_test::GenerateYear(s.y.rok, pHost.get(), 4, "hsmode=1"));
        // The checker reads the lunch window from the class, which keeps it either way.
        int nFull = 0;
        for (const CZiak* z : s.students) nFull += LunchFullDays(s.y.rok, *z);
        return nFull;
    };
    EXPECT_GT(fullDays(false), 0);
    EXPECT_EQ(fullDays(true), 0);
}

}  // namespace
