// The seminar-conflict heuristic over hand-made years: two seminar lessons that a student can
// only attend through one option each are kept apart, with the importance folded from the
// students' request statuses; a generated run keeps such a pair apart by a plain count.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../model/GeneratorTestYear.h"
#include "GenerateYear.h"
#include "StudentChecker.h"
#include "engine/constraints/CChybaItem.h"
#include "engine/constraints/SeminarConflictHeuristic.h"
#include "engine/constraints/SpaceHeuristics.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CPlocha.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CRokHelper.h"
#include "lessons/CKarta.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_gen_test::TinyYear;

/// The students keep their own rule of one lesson at a time (the heuristic's students).
constexpr const char* kConflictOwnRule = "m_nengine_checkkoliziaseminarovpoziakoch=0";

/// 1A: Drama and Chess each in one seminar group (one option each), Choir in groups 1 and 2.
struct SConflictYear {
    TinyYear y;
    CPredmet* pDrama = nullptr;
    CPredmet* pChess = nullptr;
    CPredmet* pChoir = nullptr;
    CHodina* pDrama1 = nullptr;
    CHodina* pChess1 = nullptr;
    CHodina* pChoir1 = nullptr;
    CHodina* pChoir2 = nullptr;

    // Drama and Chess have different teachers, so a teacher clash cannot keep them apart and hide
    // a rule that does nothing. nCards applies to these two lessons; the Choir lessons keep one
    // card each. Choir's two groups give a request for it a real choice, unlike the single group
    // of Drama or Chess.
    explicit SConflictYear(int nDays = 5, int nCards = 1) : y(1, 1, nDays) {
        pDrama = y.AddSubject("Drama");
        pChess = y.AddSubject("Chess");
        pChoir = y.AddSubject("Choir");
        pDrama1 = AddSeminar(pDrama, y.t1, 1, nCards);
        pChess1 = AddSeminar(pChess, y.t2, 1, nCards);
        pChoir1 = AddSeminar(pChoir, y.t1, 1);
        pChoir2 = AddSeminar(pChoir, y.t2, 2);
    }
    // The lesson gets no class group of its own (the empty list). It is tied to 1A through
    // m_lstSeminarTriedy, and a subject's options come from the distinct group numbers given here.
    CHodina* AddSeminar(CPredmet* pPredmet, CUcitel* pUcitel, int nGroup, int nCount = 1) {
        CHodina* p = y.AddLesson(pPredmet, {pUcitel}, {}, nCount);
        p->m_lstSeminarTriedy.AddTail(y.c1);
        p->m_nSeminar = 1;
        p->m_nSeminarGroup = nGroup;
        return p;
    }
    CZiak* AddStudent(const std::string& name) {
        auto* z = new CZiak(&y.rok);
        z->m_strFirstName = name;
        z->m_strLastName = "Mala";
        z->m_strName = z->FormatFullName();
        y.rok.AddZiak(z);
        z->SetTrieda(y.c1);
        return z;
    }
    // The status is stored in m_nImportance, on the scale the case tables below use. Requests have
    // to be made before the CAlgoritmus is constructed, because the tests look for the rules right
    // after construction.
    static CZiakPredmet* Request(CZiak* z, CPredmet* pPredmet, int nStatus) {
        CZiakPredmet* r = z->GetZiakPredmet(pPredmet, true);
        r->m_nImportance = nStatus;
        return r;
    }
};

// The returned pointers are borrowed from the engine's root helper, so they must not be deleted or
// used after alg is gone. An empty result means that no rule was built.
std::vector<CPodmH_ZiakJendoznacnySeminarKonflikt*> ConflictRules(const CAlgoritmus& alg) {
    std::vector<CPodmH_ZiakJendoznacnySeminarKonflikt*> out;
    for (CObject* p : alg.GetRootHelper()->m_Podmienky)
        if (auto* pRule = dynamic_cast<CPodmH_ZiakJendoznacnySeminarKonflikt*>(p)) out.push_back(pRule);
    return out;
}

/// The pairs of the two lessons' placed cards that meet (a plain count over the cards).
int ConflictCardsMeeting(const CHodina& a, const CHodina& b) {
    // Every card of one lesson is compared with every card of the other, so two lessons of two
    // cards each give a result from 0 to 4.
    int n = 0;
    for (CObject* pA : a.m_lstKarty)
        for (CObject* pB : b.m_lstKarty)
            if (pux_student_check::StudentCardsMeet(*static_cast<CKarta*>(pA), *static_cast<CKarta*>(pB))) ++n;
    return n;
}

TEST(SeminarConflictHeuristic, ImportanceFoldsTheStatusesOfTheCertainStudents) {
    struct SCase {
        const char* m_pszName;
        std::vector<std::pair<int, int>> m_students;  ///< per student: Drama's and Chess's status
        int m_nExpected;                              ///< the rule's importance, -1 for no rule
    };
    // Folding happens twice: within a student over the two statuses, then over the students. For
    // 1/1 and 3/2 the students give 1 and 3, and the rule gets 3. In the last case the student
    // with 2/4 adds nothing, so the result is 1 from the other student and not 2.
    const SCase cases[] = {
        {"1 and 3 give 3", {{1, 3}}, 3},
        {"2 and 2 give 2", {{2, 2}}, 2},
        {"0 and 1 give 1", {{0, 1}}, 1},
        {"two students 1/1 and 3/2 fold to 3", {{1, 1}, {3, 2}}, 3},
        {"two students 2/2 and 0/1 fold to 2", {{2, 2}, {0, 1}}, 2},
        {"a wish (4) is no certain attendance", {{2, 4}}, -1},
        {"an alternative (5) is no certain attendance", {{3, 5}}, -1},
        {"a forbidden subject (6) is no attendance", {{3, 6}}, -1},
        {"a wish beside a certain student keeps the other's value", {{2, 4}, {1, 1}}, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.m_pszName);
        SConflictYear s;
        int i = 0;
        for (const auto& [nDrama, nChess] : c.m_students) {
            CZiak* z = s.AddStudent("Ida" + std::to_string(++i));
            SConflictYear::Request(z, s.pDrama, nDrama);
            SConflictYear::Request(z, s.pChess, nChess);
        }
        // The host is declared before the engine that holds a raw pointer to it, so it is
        // destroyed after the engine. Keep this order.
        auto host = MakeQuietHost();
        CAlgoritmus alg(&s.y.rok, kConflictOwnRule, false, nullptr, false, host.get());
        const auto rules = ConflictRules(alg);
        // With no rule expected the case ends here, since the checks below read rules[0].
        if (c.m_nExpected < 0) {
            EXPECT_TRUE(rules.empty());
            continue;
        }
        ASSERT_EQ(rules.size(), 1u);
        CPodmH_ZiakJendoznacnySeminarKonflikt* pRule = rules[0];
        EXPECT_EQ(pRule->m_pFirst->m_pHodina, s.pDrama1);
        EXPECT_EQ(pRule->m_pSecond->m_pHodina, s.pChess1);
        ASSERT_NE(pRule->m_pCheck, nullptr);
        // A limit of 1 card at a position, over one area that holds both lessons, is what keeps
        // them apart: a Drama card and a Chess card in the same period make 2 and break the check.
        EXPECT_EQ(pRule->m_pCheck->m_nTyp, CheckTypeMaxCardsAtPosition);
        EXPECT_EQ(pRule->m_pCheck->m_nLimit, 1);
        EXPECT_EQ(pRule->m_pCheck->m_nImportance, c.m_nExpected);
        EXPECT_TRUE(pRule->IsHeuristic());
        EXPECT_EQ(pRule->GetHelper(), alg.GetRootHelper());
        ASSERT_EQ(pRule->m_pCheck->m_Plochy.GetCount(), 1);
        const auto* pArea = static_cast<const CPlocha*>(pRule->m_pCheck->m_Plochy.GetAt(0));
        EXPECT_EQ(pArea->m_Hodiny.GetCount(), 2);
        EXPECT_TRUE(pArea->m_Hodiny.Contains(s.pDrama1) && pArea->m_Hodiny.Contains(s.pChess1));
    }
    // The fold itself, with the wish (4) that yields the other side.
    EXPECT_EQ(FoldSeminarConflictStatus(2, 4), 2);
    // Between two certain statuses the higher number wins. The fold of 2 and 4 gives 2, yet a lone
    // student with 2/4 gets no rule in the table above, so whether a student counts is not decided
    // by the folded value.
    EXPECT_EQ(FoldSeminarConflictStatus(1, 3), 3);
}

TEST(SeminarConflictHeuristic, OnlyCertainOpenChoicesOfStudentsWithTheirOwnRuleCount) {
    struct SCase {
        const char* m_pszName;
        std::string m_strEngine;
        bool m_bChoirInsteadOfChess;  ///< the second request has two sections
        bool m_bLockDrama;            ///< Drama's section is fixed in the document
        bool m_bExpected;
    };
    // Each row after the first changes one condition of the first row, so a missing rule can be
    // put down to that condition alone.
    const SCase cases[] = {
        {"one option each, own rule", kConflictOwnRule, false, false, true},
        {"without student mode", std::string(kConflictOwnRule) + " hsmode=0", false, false, false},
        {"students without their own rule (pairs rule instead)", "m_nengine_checkkoliziaseminarovpoziakoch=1", false,
         false, false},
        {"two sections leave the choice open", kConflictOwnRule, true, false, false},
        {"a section fixed by the document is not chosen", kConflictOwnRule, false, true, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.m_pszName);
        SConflictYear s;
        CZiak* z = s.AddStudent("Ida");
        CZiakPredmet* pDrama = SConflictYear::Request(z, s.pDrama, 3);
        // Group 1 is Drama's only section, so the lock leaves the student in the same lesson as
        // before; what changes is that the engine no longer has a choice to make. The group is set
        // before relinking, and both come before the engine is built.
        if (c.m_bLockDrama) {
            pDrama->SetSeminarGroup(1);
            pDrama->RelinkHodina(true);
        }
        SConflictYear::Request(z, c.m_bChoirInsteadOfChess ? s.pChoir : s.pChess, 3);
        auto host = MakeQuietHost();
        CAlgoritmus alg(&s.y.rok, c.m_strEngine, false, nullptr, false, host.get());
        EXPECT_EQ(ConflictRules(alg).size(), c.m_bExpected ? 1u : 0u);
    }
}

// The importance and the list of students use different tests: a wish is left out of the
// importance, but its student is still listed because both lessons may be attended.
TEST(SeminarConflictHeuristic, ReportNamesTheSharedStudents) {
    SConflictYear s;
    CZiak* pIda = s.AddStudent("Ida");
    SConflictYear::Request(pIda, s.pDrama, 2);
    SConflictYear::Request(pIda, s.pChess, 2);
    CZiak* pEva = s.AddStudent("Eva");
    SConflictYear::Request(pEva, s.pDrama, 4);
    SConflictYear::Request(pEva, s.pChess, 1);
    CZiak* pOla = s.AddStudent("Ola");  // Drama only: not shared
    SConflictYear::Request(pOla, s.pDrama, 2);
    auto host = MakeQuietHost();
    CAlgoritmus alg(&s.y.rok, kConflictOwnRule, false, nullptr, false, host.get());
    const auto rules = ConflictRules(alg);
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0]->m_pCheck->m_nImportance, 2) << "Eva's wish does not count; Ida's 2 and 2 do";
    EXPECT_EQ(rules[0]->m_lstZiaci.GetCount(), 2) << "Ida and Eva may sit in both lessons, Ola only in Drama";
    // ReportErrors is called directly, and the test places no cards, so the student list does not
    // depend on the two lessons really clashing.
    CChybaItem item(alg.GetEkvivalenciaPool());
    rules[0]->ReportErrors(item);
    // The whole text is compared, so the count, the order of the names (here the order in which
    // the students were added) and the closing line break are all fixed by this test.
    EXPECT_EQ(item.m_TextDetaily, "Students (2): " + pIda->GetName() + ", " + pEva->GetName() + "\r\n");
}

TEST(SeminarConflictHeuristic, AGeneratedRunKeepsThePairApart) {
    // One day: Drama and Chess (two cards each, different teachers, no room) could share
    // periods. The student's own rule is switched off, so the heuristic alone keeps them apart;
    // with the heuristic switched off as well, some of the same seeds put them together.
    const auto generate = [](unsigned nSeed, bool bHeuristic) {
        SConflictYear s(1, 2);
        CZiak* z = s.AddStudent("Ida");
        SConflictYear::Request(z, s.pDrama, 3);
        SConflictYear::Request(z, s.pChess, 3);
        auto host = MakeQuietHost();
        // Settings are separated by spaces in one string, so each appended setting starts with a
        // space.
        std::string strEngine = std::string(kConflictOwnRule) + " importance:CPodmDveKartyNaPozicii=disabled";
        if (!bHeuristic) strEngine += " importance:CPodmH_ZiakJendoznacnySeminarKonflikt=disabled";
        // Starts at 0 and is filled by the callback during the run, so the check for 1 below also
        // fails if the callback is never called.
        std::size_t nRules = 0;
        const bool bPlaced = pux_gen_test::GenerateYear(s.y.rok, host.get(), nSeed, strEngine,
                                                        [&](CAlgoritmus& alg) { nRules = ConflictRules(alg).size(); });
        // One rule is expected in both modes: disabling its importance leaves the rule in the
        // model, so counting rules cannot show whether it has any effect. The count of meeting
        // cards does that.
        EXPECT_EQ(nRules, 1u);
        EXPECT_TRUE(bPlaced);
        // Both lessons must be fully placed, or a result of 0 meeting pairs could come from cards
        // left out of the timetable.
        for (CHodina* h : {s.pDrama1, s.pChess1})
            for (CObject* k : h->m_lstKarty) EXPECT_TRUE(static_cast<CKarta*>(k)->IsPlaced());
        return ConflictCardsMeeting(*s.pDrama1, *s.pChess1);
    };
    // Counts seeds, not pairs of cards: a run with 2 meeting pairs adds 1, just as a run with 1
    // pair does.
    int nTogetherWithout = 0;
    for (unsigned nSeed = 1; nSeed <= 10; ++nSeed) {
        SCOPED_TRACE(nSeed);
        EXPECT_EQ(generate(nSeed, true), 0);
        nTogetherWithout += generate(nSeed, false) > 0 ? 1 : 0;
    }
    // This is the control for the zero expected above. If no seed put the lessons together with
    // the heuristic off, the zeros with it on would prove nothing. One seed of the ten is enough.
    EXPECT_GT(nTogetherWithout, 0) << "without the heuristic nothing keeps the two lessons apart";
}

}  // namespace
