// The student-mode model: student helpers, their course requests' helpers, the options
// and the seminar group and term-section variables, over hand-made years.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GeneratorTestYear.h"
#include "engine/expressions/CPlocha.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CParameterSeminarZiakPredmet.h"
#include "engine/model/CSeminarPredmetSkupinaTriedHelper.h"
#include "engine/model/CZiakHelper.h"
#include "engine/model/CZiakSeminarPredmetHelper.h"
#include "fixtures/SchoolGenerator.h"
#include "lessons/CKarta.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_gen_test::TinyYear;
using pux_gen_test::Warnings;

/// A year with the seminar subject Drama taught to 1A in seminar groups 3, 1 and 3.
struct SSeminarYear {
    // Declared first because the constructor below builds it in its initializer list and then adds
    // the seminar lessons to it.
    TinyYear y;
    CPredmet* pDrama = nullptr;
    std::vector<CHodina*> seminars;

    explicit SSeminarYear(int nTerms = 1) : y(nTerms) {
        pDrama = y.AddSubject("Drama");
        // The order 3, 1, 3 matters: options are numbered by the first lesson of each group, so
        // group 3 becomes option 1 and group 1 option 2. The repeated 3 adds a lesson but no
        // option.
        for (int nGroup : {3, 1, 3}) {
            CHodina* p = y.AddLesson(pDrama, {y.t2}, {}, 1);
            // The lesson is created without class groups; 1A is tied to it through the seminar
            // class list instead, which is what makes it a seminar offered to that class.
            p->m_lstSeminarTriedy.AddTail(y.c1);
            p->m_nSeminar = 1;
            p->m_nSeminarGroup = nGroup;
            seminars.push_back(p);
        }
    }
    // Adds a student to the year and seats them in the class. The two name parts are set before
    // the full name is formatted from them.
    CZiak* AddStudent(CTrieda* pTrieda, const std::string& name) {
        auto* z = new CZiak(&y.rok);
        z->m_strFirstName = "Eva";
        z->m_strLastName = name;
        z->m_strName = z->FormatFullName();
        y.rok.AddZiak(z);
        z->SetTrieda(pTrieda);
        return z;
    }
    // The result is used without a null check, so the lookup with true has to give a request even
    // for a student who has none yet.
    static CZiakPredmet* Request(CZiak* z, CPredmet* pPredmet, int nImportance) {
        CZiakPredmet* r = z->GetZiakPredmet(pPredmet, true);
        r->m_nImportance = nImportance;
        return r;
    }
};

// Goes from a stored request to its helper in the generator. Tests use it to reach the choice
// variable, the options and the alternatives of that one student and subject.
CZiakSeminarPredmetHelper* SeminarHelperOf(const CAlgoritmus& alg, const CZiakPredmet* pRequest) {
    return alg.GetHelperAs<CZiakSeminarPredmetHelper>(pRequest);
}

// One student, one open request: checks the option table first, then what each value of the choice
// does to the lesson and student counts.
TEST(StudentModel, OptionsFollowTheFirstLessonOfEachSeminarGroup) {
    SSeminarYear s;
    CZiak* z = s.AddStudent(s.y.c1, "Kral");
    CZiakPredmet* r = s.Request(z, s.pDrama, 2);
    auto host = MakeQuietHost();
    // The helpers are read right after construction, so students, requests and lessons have to be
    // in the year before this line. The year and the host are declared earlier and therefore
    // outlive the generator.
    CAlgoritmus alg(&s.y.rok, "", false, nullptr, false, host.get());

    auto* pZiak = alg.GetHelperAs<CZiakHelper>(z);
    ASSERT_NE(pZiak, nullptr);
    EXPECT_EQ(pZiak->m_sName, "Ziak: " + z->GetName());
    CZiakSeminarPredmetHelper* h = SeminarHelperOf(alg, r);
    ASSERT_NE(h, nullptr);
    // Index is the option, value is the group: option 0 stands for no group, 1 for group 3 and 2
    // for group 1. That gives three options for two groups.
    EXPECT_EQ(h->m_SectionKeys, (std::vector<int>{0, 3, 1}));
    EXPECT_EQ(h->m_nGroupCount, 2);
    EXPECT_EQ(h->m_nMaxGroup, 3);
    EXPECT_EQ(h->m_Moznosti.GetCount(), 3);
    // Group 3 owns the first and third seminar lessons, so its option holds two lessons.
    EXPECT_EQ(h->FindMoznost(3)->m_Hodiny.GetCount(), 2);
    EXPECT_EQ(h->FindMoznostHodina(s.seminars[1])->m_pMoznost->m_nGroup, 1);
    EXPECT_EQ(pZiak->FindSeminarPredmetHelper(s.pDrama), h);

    // The choice: a status-2 request without a group starts unassigned; option 0 is the
    // variable's "not placed" value.
    CParameterSeminarZiakPredmet* v = h->m_pChoiceVariable;
    EXPECT_EQ(v->GetValueCount(), 3);
    EXPECT_EQ(v->GetValue(), -1);
    EXPECT_EQ(v->m_nNoPositionValue, 0);
    // The text is the group followed by the option index in brackets, so option 1 reads as group
    // 3.
    EXPECT_EQ(v->GetValueText(1), "3(1)");
    EXPECT_EQ(v->GetValueText(-1), "neprideleny(-1)");

    // The student's lessons: Drama's seminar lessons are choice-dependent, and each counts
    // toward the lesson's assigned students only while its option is chosen.
    EXPECT_TRUE(pZiak->m_Hodiny.Contains(s.seminars[0]));
    EXPECT_FALSE(pZiak->IsLessonCertain(s.seminars[0]));
    EXPECT_TRUE(pZiak->IsLessonCertain(s.y.rok.m_lstHodiny.GetAt(0))) << "1A's Math";
    // The week's periods of the seminar area: the option that brings the most (group 3's two).
    EXPECT_EQ(pZiak->GetSeminarPlocha()->GetAggregate(PAK_TYZDEN_HODIN)->GetMaxValue(), 2);
    auto* pLesson = alg.GetHelperAs<CHodinaHelper>(s.seminars[1]);
    EXPECT_EQ(pLesson->GetAssignedStudents()->GetValue(0), 0);
    // The variable takes the option index, while m_nDefaultSection keeps the group number: value 2
    // gives group 1. Group 1's lesson gains the student and group 3's stays at 0.
    v->SetValue(2);
    EXPECT_EQ(h->m_nDefaultSection, 1);
    EXPECT_EQ(pLesson->GetAssignedStudents()->GetValue(0), 1);
    EXPECT_EQ(alg.GetHelperAs<CHodinaHelper>(s.seminars[0])->GetAssignedStudents()->GetValue(0), 0);
    EXPECT_EQ(pZiak->GetLessonAggregate(s.seminars[1], PAK_VYBRATA)->GetValue(0), 1);
    // Switching to option 1, group 3, has to take the student out of group 1's lesson again, not
    // just add them elsewhere.
    v->SetValue(1);
    EXPECT_EQ(pLesson->GetAssignedStudents()->GetValue(0), 0);
    EXPECT_EQ(h->m_nDefaultSection, 3);
}

TEST(StudentModel, ChoiceAggregatesCountAPlacedSeminarOnlyWhileChosen) {
    SSeminarYear s;
    CZiak* z = s.AddStudent(s.y.c1, "Kral");
    CZiakPredmet* r = s.Request(z, s.pDrama, 1);
    // Group 1's card is placed before the generator is built, so the aggregates start with it in
    // position.
    ASSERT_TRUE(PlaceKarta(static_cast<CKarta*>(s.seminars[1]->m_lstKarty.GetAt(0)), 1 << 2, 3, s.seminars[1]->m_nTerms, 1));
    auto host = MakeQuietHost();
    CAlgoritmus alg(&s.y.rok, "", false, nullptr, false, host.get());
    auto* pZiak = alg.GetHelperAs<CZiakHelper>(z);
    CZiakSeminarPredmetHelper* h = SeminarHelperOf(alg, r);
    CSInteger* pPos = pZiak->GetLessonAggregate(s.seminars[1], PAK_POS);
    ASSERT_NE(pPos, nullptr);
    auto maxOf = [](CSInteger* p) { return p->GetMaxValue(); };
    // Guards the checks below: the lesson's own aggregate does see the card, so a 0 on the
    // student's side can come only from the choice.
    ASSERT_EQ(alg.GetHelperAs<CHodinaHelper>(s.seminars[1])->GetAggregate(PAK_POS)->GetMaxValue(), 1);
    EXPECT_EQ(maxOf(pPos), 0) << "not chosen: the placed card is not the student's";
    // IndexOfGroup turns a group number into its option index, here 1 into 2 and below 3 into 1.
    // Passing the group number itself would choose the other group.
    h->m_pChoiceVariable->SetValue(h->IndexOfGroup(1));
    EXPECT_EQ(maxOf(pPos), 1);
    h->m_pChoiceVariable->SetValue(h->IndexOfGroup(3));
    EXPECT_EQ(maxOf(pPos), 0);
}

TEST(StudentModel, ASectionStillToComeOnlyWhileTheStudentMaySitInIt) {
    // Group 1's card is placed, group 3's two cards are not. The week's cards still to come
    // for the student: the chosen section's unplaced cards, nothing of a section the student
    // is not in, and nothing while the choice is open.
    SSeminarYear s;
    CZiak* z = s.AddStudent(s.y.c1, "Kral");
    CZiakPredmet* r = s.Request(z, s.pDrama, 2);
    ASSERT_TRUE(PlaceKarta(static_cast<CKarta*>(s.seminars[1]->m_lstKarty.GetAt(0)), 1 << 2, 3, s.seminars[1]->m_nTerms, 1));
    auto host = MakeQuietHost();
    CAlgoritmus alg(&s.y.rok, "", false, nullptr, false, host.get());
    auto* pZiak = alg.GetHelperAs<CZiakHelper>(z);
    CZiakSeminarPredmetHelper* h = SeminarHelperOf(alg, r);
    // The first case depends on an open choice, so the starting value is checked before the table
    // is run.
    ASSERT_EQ(h->m_pChoiceVariable->GetValue(), -1);
    // The two nodes watch one lesson each: the first the placed lesson of group 1, the second the
    // first unplaced lesson of group 3. That is why group 3 expects 1 here although the group has
    // two cards to come.
    CSInteger* pPlaced = pZiak->GetLessonAggregate(s.seminars[1], PAK_TYZDEN_MAXNEUMIESTNENYCH);
    CSInteger* pUnplaced = pZiak->GetLessonAggregate(s.seminars[0], PAK_TYZDEN_MAXNEUMIESTNENYCH);
    ASSERT_NE(pPlaced, nullptr);
    ASSERT_NE(pUnplaced, nullptr);
    struct Case {
        const char* pName;
        int nGroup;  ///< -1: the choice open
        int nPlaced, nUnplaced;
    } cases[] = {{"open", -1, 0, 0}, {"group 1", 1, 0, 0}, {"group 3", 3, 0, 1}, {"open again", -1, 0, 0}};
    // The cases share one generator and run in order. The last one reopens the choice after group
    // 3, which shows that the count of 1 is taken back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        h->m_pChoiceVariable->SetValue(c.nGroup < 0 ? -1 : h->IndexOfGroup(c.nGroup));
        EXPECT_EQ(pPlaced->GetValue(0), c.nPlaced);
        EXPECT_EQ(pUnplaced->GetValue(0), c.nUnplaced);
    }
}

TEST(StudentModel, DocumentChoicesAndAlternatives) {
    SSeminarYear s;
    CPredmet* pMusic = s.y.AddSubject("Music");
    CZiak* pKral = s.AddStudent(s.y.c1, "Kral");
    CZiakPredmet* pChosen = s.Request(pKral, s.pDrama, 1);
    pChosen->SetSeminarGroup(1);
    // Hora asks for Drama (2) with Art as its alternative (5), and for Music (7) whose
    // alternative subject (Art again, later) is missing for Kral only.
    CZiak* pHora = s.AddStudent(s.y.c1, "Hora");
    CZiakPredmet* pDrama = s.Request(pHora, s.pDrama, 2);
    CZiakPredmet* pArt = s.Request(pHora, s.y.s2, 5);
    // The link names a subject, not a request. The generator has to find the same student's
    // request for it, so Hora's Art leads to Hora's Drama helper and not to Kral's.
    pArt->m_pAlternateFor = s.pDrama;
    CZiakPredmet* pMissing = s.Request(pKral, pMusic, 7);
    // Kral makes no request for s1, so this link leads nowhere and should produce the single
    // warning counted below.
    pMissing->m_pAlternateFor = s.y.s1;

    auto host = MakeQuietHost();
    CAlgoritmus alg(&s.y.rok, "", false, nullptr, false, host.get());
    EXPECT_EQ(SeminarHelperOf(alg, pChosen)->m_pChoiceVariable->GetValue(), 2) << "group 1 is the third option";
    CZiakSeminarPredmetHelper* pDramaHelper = SeminarHelperOf(alg, pDrama);
    EXPECT_EQ(SeminarHelperOf(alg, pArt)->m_pAlternative, pDramaHelper);
    ASSERT_EQ(pDramaHelper->m_Alternatives.GetCount(), 1);
    // Value 0 is the option without a group and differs from -1, which means that nothing has been
    // decided yet.
    EXPECT_EQ(pDramaHelper->m_pChoiceVariable->GetValue(), 0) << "a request with alternatives starts on no group";
    EXPECT_EQ(SeminarHelperOf(alg, pArt)->m_pChoiceVariable->GetValue(), 0) << "status 5 starts on no group";
    int nMissing = 0;
    // Adds one for each warning that contains the text. Hora's link is resolved, so a total of 1
    // also shows that a good link raises no warning.
    for (const std::string& text : Warnings(alg))
        nMissing += text.find("Missing alternative to subject in student's subject choice") != std::string::npos;
    EXPECT_EQ(nMissing, 1);
}

TEST(StudentModel, TermOverridesHaveAVariablePerTerm) {
    SSeminarYear s(3);
    s.pDrama->m_bPerStudentParts = true;
    CZiak* z = s.AddStudent(s.y.c1, "Kral");
    CZiakPredmet* r = s.Request(z, s.pDrama, 1);
    r->SetSeminarGroup(3);
    // Term 0 names group 1, term 1 an unknown group, and term 2 is left unset, so the three
    // variables below show the three ways a stored value can be read.
    r->m_aTermSection[0] = 1;
    r->m_aTermSection[1] = 7;  // not a group of the subject
    auto host = MakeQuietHost();
    CAlgoritmus alg(&s.y.rok, "", false, nullptr, false, host.get());
    CZiakSeminarPredmetHelper* h = SeminarHelperOf(alg, r);
    CFastObList variables;
    h->CollectParameters(variables);
    ASSERT_EQ(variables.GetCount(), 4) << "the choice and three term variables";
    // The choice variable comes first in the list, so the variable of term t is at index t + 1.
    auto* t0 = static_cast<CParameterZiakPredmetTermSectionOverride*>(variables.GetAt(1));
    auto* t1 = static_cast<CParameterZiakPredmetTermSectionOverride*>(variables.GetAt(2));
    auto* t2 = static_cast<CParameterZiakPredmetTermSectionOverride*>(variables.GetAt(3));
    EXPECT_EQ(t0->GetValue(), 2) << "group 1";
    EXPECT_EQ(t1->GetValue(), 0) << "a stored group not offered reads as the first option";
    EXPECT_EQ(t2->GetValue(), -1);
    // The literal is split on purpose: written as one, it would contain two question marks before
    // a bracket, which is a trigraph where those are enabled. Adjacent literals are joined after
    // trigraphs are replaced.
    EXPECT_EQ(t2->GetValueText(-1), "???CHYBA???" "(-1)");
    EXPECT_EQ(t0->m_sName, "ZiakPredmetTermSectionOverrideVyber#1: " + h->m_sName);

    // The term nodes follow the choice and the overrides: group 3 in term 2, group 1 in term 0.
    CZiakSeminarPredmetHelperMoznost* pThree = h->FindMoznost(3);
    CZiakSeminarPredmetHelperMoznost* pOne = h->FindMoznost(1);
    ASSERT_NE(pThree->m_pTermNode, nullptr);
    EXPECT_EQ(pOne->m_pTermNode->GetValue(0), 1);
    EXPECT_EQ(pThree->m_pTermNode->GetValue(0), 0);
    // Term 2 is already -1. Clearing term 0 removes its override, so the term falls back to the
    // student's choice, group 3. Clearing the choice as well leaves no group at all.
    t2->SetValue(-1);
    t0->SetValue(-1);
    EXPECT_EQ(pThree->m_pTermNode->GetValue(0), 1);
    h->m_pChoiceVariable->SetValue(-1);
    EXPECT_EQ(pThree->m_pTermNode->GetValue(0), 0);

    // The per-term table grows with the terms instead of ending at a fixed size.
    EXPECT_EQ(h->GetTermGroup(40), -1);
    // Writing far past the three terms has to succeed, and the slots passed over on the way, such
    // as 39, have to read as unset.
    h->SetTermGroup(40, 3);
    EXPECT_EQ(h->GetTermGroup(40), 3);
    EXPECT_EQ(h->GetTermGroup(39), -1);
}

TEST(StudentModel, SeminarLessonsSharingAClassFormOneClassGroup) {
    SSeminarYear s;
    CTrieda* c3 = s.y.AddClass("3A");
    CTrieda* c4 = s.y.AddClass("4A");
    // Drama's lessons 3, 1, 3 are 1A's; a fourth joins 1A and 2A, a fifth 2A and 3A; a sixth
    // is 4A's alone with room for one student.
    auto addSeminar = [&](std::vector<CTrieda*> classes, int nGroup) {
        CHodina* p = s.y.AddLesson(s.pDrama, {s.y.t2}, {}, 1);
        for (CTrieda* c : classes) p->m_lstSeminarTriedy.AddTail(c);
        p->m_nSeminar = 1;
        p->m_nSeminarGroup = nGroup;
        return p;
    };
    // These two lessons form a chain: 1A meets 2A in the first and 2A meets 3A in the second. So
    // 1A and 3A end up in one group without sharing a lesson, and it holds 3 + 2 = 5 lessons.
    addSeminar({s.y.c1, s.y.c2}, 1);
    addSeminar({s.y.c2, c3}, 2);
    CHodina* pAlone = addSeminar({c4}, 1);
    pAlone->m_nMaxStudents = 1;
    CPredmet* pMusic = s.y.AddSubject("Music");
    CZiak* pMusician = s.AddStudent(s.y.c1, "Hudak");
    s.Request(pMusician, pMusic, 1);
    for (const char* pszName : {"Prvy", "Druhy"}) s.Request(s.AddStudent(c4, pszName), s.pDrama, 1);
    s.Request(s.AddStudent(c4, "Treti"), s.pDrama, 6);

    auto host = MakeQuietHost();
    CAlgoritmus alg(&s.y.rok, "", false, nullptr, false, host.get());
    const CFastDObList& groups = alg.GetHelpers(HelperKindSeminarPredmetSkupinaTried);
    ASSERT_EQ(groups.GetCount(), 3);
    auto* pFirst = static_cast<CSeminarPredmetSkupinaTriedHelper*>(groups.GetAt(0));
    EXPECT_EQ(pFirst->m_sName, "1A,2A,3A:Drama");
    EXPECT_EQ(pFirst->m_Hodiny.GetCount(), 5);
    // Groups are listed by first appearance, not sorted: 3 and 1 come from the year's lessons, 2
    // from the lesson of 2A and 3A.
    EXPECT_EQ(pFirst->m_SeminarGroups, (std::vector<int>{3, 1, 2}));
    auto* pSecond = static_cast<CSeminarPredmetSkupinaTriedHelper*>(groups.GetAt(1));
    EXPECT_EQ(pSecond->m_sName, "4A:Drama");
    EXPECT_EQ(pSecond->m_Ziaci.GetCount(), 3);
    EXPECT_EQ(alg.GetHelperAs<CHodinaHelper>(pAlone)->m_pSeminarHelper, pSecond);
    auto* pThird = static_cast<CSeminarPredmetSkupinaTriedHelper*>(groups.GetAt(2));
    EXPECT_EQ(pThird->m_sName, "1A:Music") << "a request without seminar lessons gets its class alone";
    EXPECT_TRUE(pThird->m_Hodiny.IsEmpty());
    EXPECT_TRUE(pThird->m_SeminarGroups.empty());
    // 4A: two students count (status 6 does not) against a capacity of one.
    EXPECT_FALSE(pSecond->m_strMaxTypeName.empty());
    EXPECT_TRUE(pSecond->m_strMinTypeName.empty());
    EXPECT_TRUE(pFirst->m_strMaxTypeName.empty()) << "groups without a maximum seat 10000 each";
}

TEST(StudentModel, TheFixturesSchoolHasAHelperPerStudentAndRequest) {
    // The year is owned here and declared before both generators, which hold a bare pointer to it.
    std::unique_ptr<CRok> pRok = GenerateSchool(SSchoolSize{});
    auto host = MakeQuietHost();
    CAlgoritmus alg(pRok.get(), "", false, nullptr, false, host.get());
    EXPECT_EQ(alg.GetHelpers(HelperKindZiak).GetCount(), 800);
    EXPECT_EQ(alg.GetHelpers(HelperKindZiakSeminarPredmet).GetCount(), 1600);
    // A second generator over the same year, so the difference in the count comes from the hsmode
    // text and not from the data.
    CAlgoritmus off(pRok.get(), "hsmode=0", false, nullptr, false, host.get());
    EXPECT_EQ(off.GetHelpers(HelperKindZiak).GetCount(), 0) << "outside student mode there are no student helpers";
}

}  // namespace
