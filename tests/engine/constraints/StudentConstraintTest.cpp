// The student-mode rules over hand-made years: the assignment of course requests with
// their alternatives, and the sizes of seminar sections.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../model/GeneratorTestYear.h"
#include "engine/constraints/CChybaItem.h"
#include "engine/constraints/RoomConstraints.h"
#include "engine/constraints/StudentConstraints.h"
#include "engine/constraints/StudentRelationConstraints.h"
#include "engine/expressions/CCheck.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CParameterKartaUcebna.h"
#include "engine/model/CParameterSeminarZiakPredmet.h"
#include "engine/model/CZiakHelper.h"
#include "engine/model/CZiakSeminarPredmetHelper.h"
#include "lessons/CVztahAdv.h"
#include "platform/Translate.h"
#include "records/CUcebna.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_gen_test::TinyYear;

/// Drama in seminar groups 1 and 2 for 1A, Art in seminar group 1 for 1A.
struct SStudentRuleYear {
    TinyYear y;
    // These pointers are shortcuts to records that the constructor creates through y. The fixture
    // never deletes them itself.
    CPredmet* pDrama = nullptr;
    CHodina* pDrama1 = nullptr;
    CHodina* pDrama2 = nullptr;
    CHodina* pArt1 = nullptr;

    // Drama gets two sections and Art one, all open to the same class. The division by two
    // sections in the ratio tests rests on this, as do the group numbers 1 and 2 that the tests
    // choose for Drama.
    SStudentRuleYear() {
        pDrama = y.AddSubject("Drama");
        pDrama1 = AddSeminar(pDrama, 1);
        pDrama2 = AddSeminar(pDrama, 2);
        pArt1 = AddSeminar(y.s2, 1);
    }
    // The lesson is created with an empty third list and reaches its class only through the list
    // of seminar classes. The seminar fields are set after the lesson has been added, which is
    // early enough because each test builds its CAlgoritmus from the finished year.
    CHodina* AddSeminar(CPredmet* pPredmet, int nGroup) {
        CHodina* p = y.AddLesson(pPredmet, {y.t2}, {}, 1);
        p->m_lstSeminarTriedy.AddTail(y.c1);
        p->m_nSeminar = 1;
        p->m_nSeminarGroup = nGroup;
        return p;
    }
    // The number in the last name is the student count before the insertion, so the names run
    // Novy0, Novy1 and so on. The full name is formatted only once both parts are set. The student
    // starts without requests; a test adds them with GetZiakPredmet(subject, true).
    CZiak* AddStudent() {
        auto* z = new CZiak(&y.rok);
        z->m_strFirstName = "Jan";
        z->m_strLastName = "Novy" + std::to_string(y.rok.m_lstZiaci.GetCount());
        z->m_strName = z->FormatFullName();
        y.rok.AddZiak(z);
        z->SetTrieda(y.c1);
        return z;
    }
};

// Searches the rule lists of all helpers and returns the first rule that has the wanted type and
// whose own GetHelper() is pHelper. The owner of the list is not compared, so a rule is found even
// when it hangs on another helper. The match is by pointer, so pHelper must come from the same
// model as alg. The result is null when nothing matches, which tests either assert against or
// expect.
template <class T>
T* FindStudentRule(const CAlgoritmus& alg, const CMiniHelper* pHelper) {
    for (CObject* p : alg.m_lstAllHelpers) {
        auto* pOwner = dynamic_cast<CHelper*>(p);
        if (!pOwner) continue;
        for (CObject* q : pOwner->m_Podmienky)
            if (auto* pRule = dynamic_cast<T*>(q); pRule && pRule->GetHelper() == pHelper) return pRule;
    }
    return nullptr;
}

// The problem kinds noted on a rule are plain numbers in its key list, so a scan for an equal
// number is enough. An empty list gives false.
bool HasProblemKind(const CPodmienka& rule, int nKind) {
    for (int n : rule.m_lstZlavaKeys)
        if (n == nKind) return true;
    return false;
}

TEST(StudentRules, SectionLimitsComeFromTheLessonTheSubjectOrTheRatio) {
    struct SCase {
        const char* m_pszName;
        int m_nLessonMin, m_nLessonMax, m_nSubjectMin, m_nSubjectMax;
        double m_fRatio;
        int m_nTolerance;
        bool m_bUseMin;
        int m_nMin, m_nMax;
        const char* m_pszHelp;
    };
    // Minimum and maximum are -1 when there is none. With ratio 10.4 and 20 percent the limits are
    // floor(10.4 * 0.8 = 8.32) = 8 and ceil(10.4 * 1.2 = 12.48) = 13. With ratio 2.5 the products
    // are exactly 2 and 3, so a rounding error must not turn them into 1 or 4. A source is taken
    // as a whole: a lesson with only a minimum of 5 leaves the maximum at -1 although the subject
    // has 25.
    const SCase cases[] = {
        {"ratio with tolerance", -1, -1, -1, -1, 10.4, 20, true, 8, 13, "hodina/predmetconstraints/seminareadv"},
        {"ratio without the minimum", -1, -1, -1, -1, 10.4, 20, false, -1, 13, "hodina/predmetconstraints/seminareadv"},
        {"an exact ratio stays exact", -1, -1, -1, -1, 2.5, 20, true, 2, 3, "hodina/predmetconstraints/seminareadv"},
        {"no ratio, no limits", -1, -1, -1, -1, -1.0, 20, true, -1, -1, "hodina/predmetconstraints/seminareadv"},
        {"the subject's maximum", -1, -1, -1, 25, 10.4, 20, true, -1, 25, "hodina/predmetconstraints"},
        {"the lesson's before the subject's", 5, -1, 3, 25, 10.4, 20, true, 5, -1, "hodina"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.m_pszName);
        CPredmet predmet;
        predmet.m_nMinStudents = c.m_nSubjectMin;
        predmet.m_nMaxStudents = c.m_nSubjectMax;
        CHodina hodina;
        hodina.m_pPredmet = &predmet;
        hodina.m_nMinStudents = c.m_nLessonMin;
        hodina.m_nMaxStudents = c.m_nLessonMax;
        const SSekciaLimity limits = CPodmHodinaPridelenychZiakov::ComputeLimits(hodina, c.m_fRatio, c.m_nTolerance, c.m_bUseMin);
        EXPECT_EQ(limits.m_nMin, c.m_nMin);
        EXPECT_EQ(limits.m_nMax, c.m_nMax);
        // The conversion to std::string makes this a comparison of the text rather than of two
        // pointers.
        EXPECT_EQ(std::string(limits.m_pszHelp), c.m_pszHelp);
        // Cuts the link between the two local records before they are destroyed at the end of the
        // pass, so that neither destructor meets it.
        hodina.m_pPredmet = nullptr;
    }
}

TEST(StudentRules, SectionSizeChecksOfAGeneratedModel) {
    SStudentRuleYear s;
    // Five requests over the two Drama sections give the ratio 2.5 that the expected limits of
    // group 1 come from.
    for (int i = 0; i < 5; ++i) s.AddStudent()->GetZiakPredmet(s.pDrama, true)->m_nImportance = 1;
    // The minimum is deliberately above the maximum. Because the lesson has limits of its own, the
    // ratio plays no part for group 2.
    s.pDrama2->m_nMinStudents = 4;
    s.pDrama2->m_nMaxStudents = 3;
    auto host = MakeQuietHost();
    CAlgoritmus alg(&s.y.rok, "lessonstrictmaxovercapacity=0", false, nullptr, false, host.get());

    // Group 1: 5 requests over 2 sections, no tolerance: at most 3, at least 2; the soft
    // maximum equals the maximum, so no further check; one optimisation check at 3.
    auto* pOne = FindStudentRule<CPodmHodinaPridelenychZiakov>(alg, alg.GetHelperFor(s.pDrama1));
    ASSERT_NE(pOne, nullptr);
    // Without tolerance the ratio 2.5 is only rounded outwards: down to 2 for the minimum and up
    // to 3 for the maximum.
    EXPECT_EQ(pOne->m_nMin, 2);
    EXPECT_EQ(pOne->m_nMax, 3);
    EXPECT_EQ(pOne->m_nSoftMax, 3);
    ASSERT_EQ(pOne->m_lstChecks.GetCount(), 3) << "minimum, maximum, balance";
    // The cast and the index 2 rely on the count asserted just before; the balance check is the
    // last of the three.
    EXPECT_EQ(static_cast<CCheck*>(pOne->m_lstChecks.GetAt(2))->m_nImportance, 4);
    EXPECT_EQ(pOne->m_sNastav, "hodina/predmetconstraints/seminareadv");
    EXPECT_FALSE(HasProblemKind(*pOne, 1));

    // Group 2's own limits contradict each other: problem kind 1, both checks kept.
    auto* pTwo = FindStudentRule<CPodmHodinaPridelenychZiakov>(alg, alg.GetHelperFor(s.pDrama2));
    ASSERT_NE(pTwo, nullptr);
    EXPECT_TRUE(HasProblemKind(*pTwo, 1));
    EXPECT_EQ(pTwo->m_sNastav, "hodina");
    EXPECT_EQ(pTwo->m_lstChecks.GetCount(), 3);

    // Three students in group 1 keep its limits; a fourth breaks the maximum.
    CFastObList requests;
    for (CObject* p : alg.GetHelpers(HelperKindZiakSeminarPredmet)) requests.Add(p);
    // A choice variable holds an index into the request's own choices, not a group number, so the
    // number has to go through IndexOfGroup. Which student has index i does not matter here, since
    // all five requests are alike.
    auto choose = [&](int i, int nGroup) {
        auto* h = static_cast<CZiakSeminarPredmetHelper*>(requests.GetAt(i));
        h->m_pChoiceVariable->SetValue(h->IndexOfGroup(nGroup));
    };
    for (int i = 0; i < 3; ++i) choose(i, 1);
    EXPECT_TRUE(pOne->IsSatisfied());
    // The fourth student makes 4 against a maximum of 3. Moving the same student to group 2
    // afterwards brings the count back to 3, so the rule has to follow changed choices within one
    // model.
    choose(3, 1);
    EXPECT_FALSE(pOne->IsSatisfied());
    choose(3, 2);
    EXPECT_TRUE(pOne->IsSatisfied());
}

TEST(StudentRules, ASectionCountsItsAssignedStudentsAgainstItsRoom) {
    // A section has no groups: its students are the ones assigned to it. More of them than
    // its room seats break the capacity rule; as many as it seats keep it.
    SStudentRuleYear s;
    auto* pLab = new CUcebna;
    pLab->m_strName = pLab->m_strShortName = "Lab";
    pLab->m_nCapacity = 3;
    s.y.rok.AddUcebna(pLab);
    // The slot must exist before its room list is filled, and the rebuild comes last so that it
    // works from the finished list.
    s.pDrama1->m_nSlotCount = 1;
    s.pDrama1->GetSlotList(0).AddTail(pLab);
    s.pDrama1->RebuildSlotUcebna();
    for (int i = 0; i < 5; ++i) s.AddStudent()->GetZiakPredmet(s.pDrama, true)->m_nImportance = 1;
    auto host = MakeQuietHost();
    CAlgoritmus alg(&s.y.rok, "", false, nullptr, false, host.get());
    auto* pCard = static_cast<CKartaHelper*>(alg.GetHelperAs<CHodinaHelper>(s.pDrama1)->m_Karty.GetAt(0));
    // The capacity rule is looked up by the helper of the section's card, not by that of the
    // lesson, since the room is chosen per card.
    auto* pRule = FindStudentRule<CPodmKartaUcebnaKapacita>(alg, pCard);
    ASSERT_NE(pRule, nullptr);
    EXPECT_FALSE(HasProblemKind(*pRule, ProblemKindCapacity)) << "nobody is assigned yet";
    // Index 0 selects the Lab, the only room put into the slot's list. This is done before the
    // cases run, so that they are measured against its capacity of 3.
    pCard->GetRoomSlot(0)->m_pParameter->SetValue(0);

    CFastObList requests;
    for (CObject* p : alg.GetHelpers(HelperKindZiakSeminarPredmet)) requests.Add(p);
    ASSERT_EQ(requests.GetCount(), 5);
    auto choose = [&](int i, int nGroup) {
        auto* h = static_cast<CZiakSeminarPredmetHelper*>(requests.GetAt(i));
        h->m_pChoiceVariable->SetValue(h->IndexOfGroup(nGroup));
    };
    struct SCase {
        int m_nInSection;  // of the five, the first ones sit in section 1, the others in 2
        bool m_bKept;
    };
    // The order matters: all cases share one model, and the count goes up past the capacity and
    // down again, so the rule must both break and recover. Exactly 3 students in 3 seats is still
    // kept.
    for (const SCase& c : {SCase{2, true}, SCase{3, true}, SCase{5, false}, SCase{4, false}, SCase{3, true}}) {
        SCOPED_TRACE(c.m_nInSection);
        // Every request is set again in each case, so no choice is left over from the case before.
        for (int i = 0; i < 5; ++i) choose(i, i < c.m_nInSection ? 1 : 2);
        EXPECT_EQ(pRule->IsSatisfied(), c.m_bKept);
        // A fresh item per case keeps the appended text of an earlier finding out of the
        // comparison. With 5 students in the section the text is "5>3"; for a kept rule it stays
        // empty.
        CChybaItem item(alg.GetEkvivalenciaPool());
        pRule->FillErrorItem(item);
        pRule->ReportErrors(item);
        EXPECT_EQ(item.m_TextAppend, c.m_bKept ? "" : std::to_string(c.m_nInSection) + ">3");
    }
}

TEST(StudentRules, ARequestIsAssignedExactlyOnceWithItsAlternatives) {
    SStudentRuleYear s;
    CZiak* z = s.AddStudent();
    CZiakPredmet* pDrama = z->GetZiakPredmet(s.pDrama, true);
    pDrama->m_nImportance = 2;
    CZiakPredmet* pArt = z->GetZiakPredmet(s.y.s2, true);
    pArt->m_nImportance = 5;
    // This link makes Art count towards the Drama request. It is set before the model is built,
    // because the rule's checks are created with the model.
    pArt->m_pAlternateFor = s.pDrama;
    auto host = MakeQuietHost();
    CAlgoritmus alg(&s.y.rok, "", false, nullptr, false, host.get());
    auto* hDrama = alg.GetHelperAs<CZiakSeminarPredmetHelper>(pDrama);
    auto* hArt = alg.GetHelperAs<CZiakSeminarPredmetHelper>(pArt);
    auto* pRule = FindStudentRule<CPodmZiakPredmetPrideleny>(alg, hDrama);
    ASSERT_NE(pRule, nullptr);
    ASSERT_NE(pRule->m_pAtLeastOneCheck, nullptr);
    ASSERT_NE(pRule->m_pAtMostOneCheck, nullptr);
    auto* pArtRule = FindStudentRule<CPodmZiakPredmetPrideleny>(alg, hArt);
    ASSERT_NE(pArtRule, nullptr);
    EXPECT_EQ(pArtRule->m_lstChecks.GetCount(), 1) << "status 5 without alternatives: only the parameter check";

    // The finding names what is wrong; a kept rule keeps the rule's name.
    struct SCase {
        int m_nDrama, m_nArt;  // groups, 0 none
        bool m_bAtLeastOne, m_bAtMostOne;
        const char* m_pszFinding;
    };
    // The two checks look at how many of the pair are assigned, not at the group numbers. Drama 0
    // and Art 0 give none, which breaks only the lower check. One of the two alone keeps both
    // checks, and Drama in group 2 with Art in group 1 gives two, which breaks only the upper one.
    for (const SCase& c : {SCase{0, 0, false, true, "#6131"}, SCase{1, 0, true, true, "#3495"},
                           SCase{0, 1, true, true, "#3935"}, SCase{2, 1, true, false, "#6132"}}) {
        SCOPED_TRACE(testing::Message() << "Drama " << c.m_nDrama << ", Art " << c.m_nArt);
        hDrama->m_pChoiceVariable->SetValue(hDrama->IndexOfGroup(c.m_nDrama));
        hArt->m_pChoiceVariable->SetValue(hArt->IndexOfGroup(c.m_nArt));
        EXPECT_EQ(pRule->m_pAtLeastOneCheck->IsSatisfied(), c.m_bAtLeastOne);
        EXPECT_EQ(pRule->m_pAtMostOneCheck->IsSatisfied(), c.m_bAtMostOne);
        CChybaItem item(alg.GetEkvivalenciaPool());
        pRule->FillErrorItem(item);
        // The expected text goes through the same translation as the finding, so the test does not
        // depend on the wording of a language.
        EXPECT_EQ(item.m_Text, TranslateText(c.m_pszFinding));
    }
}

TEST(StudentRules, ARequestWithoutLessonsInTheClassIsAProblem) {
    SStudentRuleYear s;
    // Music gets no lesson at all, so its request has no section that could be chosen, while
    // importance 2 still demands one.
    CPredmet* pMusic = s.y.AddSubject("Music");
    CZiak* z = s.AddStudent();
    CZiakPredmet* pMusicRequest = z->GetZiakPredmet(pMusic, true);
    pMusicRequest->m_nImportance = 2;
    CZiakPredmet* pExcluded = z->GetZiakPredmet(s.pDrama, true);
    pExcluded->m_nImportance = 6;
    auto host = MakeQuietHost();
    CAlgoritmus alg(&s.y.rok, "", false, nullptr, false, host.get());
    auto* hMusic = alg.GetHelperAs<CZiakSeminarPredmetHelper>(pMusicRequest);
    auto* pRule = FindStudentRule<CPodmZiakPredmetPrideleny>(alg, hMusic);
    ASSERT_NE(pRule, nullptr);
    EXPECT_TRUE(HasProblemKind(*pRule, 1));
    EXPECT_EQ(hMusic->m_pChoiceVariable->m_CheckPrideleny.m_bRequired, 1);
    EXPECT_FALSE(pRule->IsSatisfied()) << "required and never assignable";

    auto* hExcluded = alg.GetHelperAs<CZiakSeminarPredmetHelper>(pExcluded);
    auto* pExcludedRule = FindStudentRule<CPodmZiakPredmetPrideleny>(alg, hExcluded);
    ASSERT_NE(pExcludedRule, nullptr);
    ASSERT_NE(pExcludedRule->m_pExcludedCheck, nullptr);
    // Nothing has been chosen yet, and for an excluded request that is the kept state. Choosing
    // any Drama section, here group 2, breaks it.
    EXPECT_TRUE(pExcludedRule->m_pExcludedCheck->IsSatisfied());
    hExcluded->m_pChoiceVariable->SetValue(hExcluded->IndexOfGroup(2));
    EXPECT_FALSE(pExcludedRule->m_pExcludedCheck->IsSatisfied());
    CChybaItem excluded(alg.GetEkvivalenciaPool());
    pExcludedRule->FillErrorItem(excluded);
    EXPECT_EQ(excluded.m_Text, TranslateText("#6133")) << "an excluded request that is assigned";
}

TEST(StudentRules, TermSectionsKeepASectionInEveryTerm) {
    SStudentRuleYear s;
    // The first count is the number of terms, and it gives the three overrides expected below, one
    // per term.
    s.y.rok.SetObdobieCounts(3, 1, 5);
    s.pDrama->m_bPerStudentParts = true;
    CZiakPredmet* r = s.AddStudent()->GetZiakPredmet(s.pDrama, true);
    r->m_nImportance = 1;
    auto host = MakeQuietHost();
    CAlgoritmus alg(&s.y.rok, "", false, nullptr, false, host.get());
    auto* h = alg.GetHelperAs<CZiakSeminarPredmetHelper>(r);
    auto* pRule = FindStudentRule<CPodmTermSectionOverride>(alg, h);
    ASSERT_NE(pRule, nullptr);
    ASSERT_EQ(h->m_Overrides.size(), 3u);
    // In the untouched model each term follows the request's section, which counts as having one,
    // so both checks hold.
    EXPECT_TRUE(pRule->m_pOverrideCheck->IsSatisfied());
    EXPECT_TRUE(pRule->m_pStabilityCheck->IsSatisfied()) << "no term has its own section";
    auto* pSecond = static_cast<CParameter*>(h->m_Overrides[1]);
    pSecond->SetValue(h->IndexOfGroup(2));
    EXPECT_TRUE(pRule->m_pOverrideCheck->IsSatisfied());
    EXPECT_FALSE(pRule->m_pStabilityCheck->IsSatisfied()) << "a term of its own weighs a little";
    // Group 0 is the choice of no section. It differs from the initial state, in which the term
    // follows the request's section, and so it breaks the override check.
    pSecond->SetValue(h->IndexOfGroup(0));
    EXPECT_FALSE(pRule->m_pOverrideCheck->IsSatisfied()) << "a term without a section";
    // Without term sections the subject's requests have no such rule.
    s.pDrama->m_bPerStudentParts = false;
    CAlgoritmus plain(&s.y.rok, "", false, nullptr, false, host.get());
    // The helper has to come from the second model. FindStudentRule compares pointers, so a helper
    // of the first model would never match and the expected null would prove nothing.
    EXPECT_EQ(FindStudentRule<CPodmTermSectionOverride>(plain, plain.GetHelperFor(r)), nullptr);
}

TEST(StudentRules, RelationsCountTheStudentsChoices) {
    struct SCase {
        const char* m_pszName;
        int m_nType, m_nParam;
        int m_nDrama, m_nArt;  // groups, 0 none
        bool m_bSatisfied;
    };
    // Types 53 and 52 count assigned requests against the parameter: with 52 and 2, Drama in group
    // 2 and Art in group 1 are two assigned requests and satisfy it. Type 2 compares the group
    // numbers themselves, so the same choices, 2 and 1, break it.
    const SCase cases[] = {
        {"at most one assigned: one", 53, 1, 1, 0, true},
        {"at most one assigned: two", 53, 1, 1, 1, false},
        {"at least two assigned: one", 52, 2, 0, 1, false},
        {"at least two assigned: two", 52, 2, 2, 1, true},
        {"one seminar group number: 1 and 1", 2, 0, 1, 1, true},
        {"one seminar group number: 2 and 1", 2, 0, 2, 1, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.m_pszName);
        // Each case needs its own year, because the relation is stored in the year and would
        // otherwise pile up from case to case.
        SStudentRuleYear s;
        CZiak* z = s.AddStudent();
        CZiakPredmet* pDrama = z->GetZiakPredmet(s.pDrama, true);
        CZiakPredmet* pArt = z->GetZiakPredmet(s.y.s2, true);
        s.AddStudent();  // a student without requests gets no rule
        auto* pVztah = new CVztahAdv;
        pVztah->SetOwner(&s.y.rok);
        pVztah->m_nType = c.m_nType;
        pVztah->m_nParam1 = c.m_nParam;
        // The relation must be complete, enabled and in the year's list before the model is built,
        // as its rules are created from there.
        pVztah->m_bEnabled = true;
        s.y.rok.m_lstVztahyAdv.Add(pVztah);
        auto host = MakeQuietHost();
        CAlgoritmus alg(&s.y.rok, "", false, nullptr, false, host.get());
        // Rules are counted over the helpers of all students, so the total of one also shows that
        // the second student got none. The assertion on the count guards pRule as well, which is
        // null when no rule was found.
        int nRules = 0;
        CPodmVztahZiakSeminare* pRule = nullptr;
        for (CObject* p : alg.GetHelpers(HelperKindZiak))
            for (CObject* q : static_cast<CHelper*>(p)->m_Podmienky)
                if (auto* pFound = dynamic_cast<CPodmVztahZiakSeminare*>(q)) {
                    ++nRules;
                    pRule = pFound;
                }
        ASSERT_EQ(nRules, 1);
        auto* hDrama = alg.GetHelperAs<CZiakSeminarPredmetHelper>(pDrama);
        auto* hArt = alg.GetHelperAs<CZiakSeminarPredmetHelper>(pArt);
        // Both choices are set in every case, with 0 meaning no section, so the result never rests
        // on the variables' initial values.
        hDrama->m_pChoiceVariable->SetValue(hDrama->IndexOfGroup(c.m_nDrama));
        hArt->m_pChoiceVariable->SetValue(hArt->IndexOfGroup(c.m_nArt));
        EXPECT_EQ(pRule->IsSatisfied(), c.m_bSatisfied);
    }
}

}  // namespace
