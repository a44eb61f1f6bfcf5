// The seminar collision rules over hand-made years: students who take two lessons, lessons
// of one seminar group, and the node that counts the students of a pair.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../model/GeneratorTestYear.h"
#include "GenerateYear.h"
#include "StudentChecker.h"
#include "core/Importance.h"
#include "engine/constraints/CChybaItem.h"
#include "engine/constraints/PlacementConstraints.h"
#include "engine/constraints/SeminarCollisionConstraints.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CRiesenieNepriame.h"
#include "engine/expressions/CRieseniePostupneSI.h"
#include "engine/model/CParameterSeminarZiakPredmet.h"
#include "engine/model/CRokHelper.h"
#include "engine/model/CZiakHelper.h"
#include "engine/model/CZiakSeminarPredmetHelper.h"
#include "lessons/CKarta.h"
#include "model/CObdobie.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_gen_test::TinyYear;

/// 1A: Drama in seminar groups 1 and 2, Art in seminar group 1; one student asks for both.
struct SCollisionYear {
    TinyYear y;
    CPredmet* pDrama = nullptr;
    CHodina* pDrama1 = nullptr;
    CHodina* pDrama2 = nullptr;
    CHodina* pArt1 = nullptr;
    CZiak* pZiak = nullptr;

    explicit SCollisionYear(int nImportance = 1) {
        pDrama = y.AddSubject("Drama");
        pDrama1 = AddSeminar(pDrama, 1);
        pDrama2 = AddSeminar(pDrama, 2);
        pArt1 = AddSeminar(y.s2, 1);
        pZiak = new CZiak(&y.rok);
        pZiak->m_strFirstName = "Ida";
        pZiak->m_strLastName = "Mala";
        pZiak->m_strName = pZiak->FormatFullName();
        y.rok.AddZiak(pZiak);
        pZiak->SetTrieda(y.c1);
        pZiak->GetZiakPredmet(pDrama, true)->m_nImportance = nImportance;
        pZiak->GetZiakPredmet(y.s2, true)->m_nImportance = nImportance;
    }
    CHodina* AddSeminar(CPredmet* pPredmet, int nGroup) {
        CHodina* p = y.AddLesson(pPredmet, {y.t2}, {}, 1);
        p->m_lstSeminarTriedy.AddTail(y.c1);
        p->m_nSeminar = 1;
        p->m_nSeminarGroup = nGroup;
        return p;
    }
    static void Place(CHodina* pHodina, int nDay, int nPeriod) {
        ASSERT_TRUE(
            PlaceKarta(static_cast<CKarta*>(pHodina->m_lstKarty.GetAt(0)), 1 << nDay, nPeriod, pHodina->m_nTerms, 1));
    }
};

template <class T>
std::vector<T*> RootRules(const CAlgoritmus& alg) {
    std::vector<T*> out;
    for (CObject* p : alg.GetRootHelper()->m_Podmienky)
        if (auto* pRule = dynamic_cast<T*>(p)) out.push_back(pRule);
    return out;
}

CZiakSeminarPredmetHelper* ChoiceOf(const CAlgoritmus& alg, CZiak* pZiak, CPredmet* pPredmet) {
    return alg.GetHelperAs<CZiakHelper>(pZiak)->FindSeminarPredmetHelper(pPredmet);
}

void ChooseGroup(CZiakSeminarPredmetHelper* h, int nGroup) { h->m_pChoiceVariable->SetValue(h->IndexOfGroup(nGroup)); }

/// Deletes the moves a node proposed.
void SeminarDropMoves(CFastObList& moves) {
    for (CObject* p : moves) delete p;
    moves.RemoveAll();
}

TEST(SeminarCollision, AStudentOfTwoLessonsKeepsThemApart) {
    SCollisionYear s;
    s.Place(s.pDrama1, 0, 2);
    s.Place(s.pArt1, 0, 2);
    s.Place(s.pDrama2, 1, 2);
    auto host = MakeQuietHost();
    CAlgoritmus alg(&s.y.rok, "", false, nullptr, false, host.get());
    ASSERT_EQ(alg.m_nengine_checkkoliziaseminarovpoziakoch, 1);
    auto rules = RootRules<CPodmKoliziaSeminarov>(alg);
    ASSERT_EQ(rules.size(), 1u);
    CPodmKoliziaSeminarov* pRule = rules[0];
    // Drama 1 with Art 1, Drama 2 with Art 1; then 1A's Math with each of the three.
    ASSERT_EQ(pRule->m_lstCheckInfo.GetCount(), 5);
    auto* pInfo = static_cast<CPodmKoliziaSeminarov_CheckInfo*>(pRule->m_lstCheckInfo.GetAt(0));
    ASSERT_NE(pInfo->m_pKoliduje, nullptr) << "importance 1: both lessons count as uncertain";
    EXPECT_EQ(pInfo->m_pCheck->m_nImportance, ImportanceStrict) << "a student in two places is never a wish";

    CZiakSeminarPredmetHelper* pDrama = ChoiceOf(alg, s.pZiak, s.pDrama);
    CZiakSeminarPredmetHelper* pArt = ChoiceOf(alg, s.pZiak, s.y.s2);
    EXPECT_TRUE(pInfo->m_pCheck->IsSatisfied()) << "nothing chosen";
    ChooseGroup(pDrama, 1);
    EXPECT_TRUE(pInfo->m_pCheck->IsSatisfied());
    ChooseGroup(pArt, 1);
    EXPECT_EQ(pInfo->m_pKoliduje->GetValue(0), 1);
    EXPECT_FALSE(pInfo->m_pCheck->IsSatisfied()) << "the student sits in both overlapping lessons";
    ChooseGroup(pDrama, 2);
    EXPECT_EQ(pInfo->m_pKoliduje->GetValue(0), 0);
    EXPECT_TRUE(pInfo->m_pCheck->IsSatisfied());
    EXPECT_TRUE(static_cast<CPodmKoliziaSeminarov_CheckInfo*>(pRule->m_lstCheckInfo.GetAt(1))->m_pCheck->IsSatisfied())
        << "Drama 2 and Art 1 stand on different days";

    // The node only lowers: a raising request gets nothing, a lowering one a single compound
    // that unassigns one choice; with both choices locked there is nothing to offer.
    ChooseGroup(pDrama, 1);
    CFastObList moves;
    pInfo->m_pKoliduje->GetRiesenia(SRiesenieRequest{0, 2, 1}, moves);
    EXPECT_EQ(moves.GetCount(), 0);
    pInfo->m_pKoliduje->GetRiesenia(SRiesenieRequest{0, 0, 0}, moves);
    ASSERT_EQ(moves.GetCount(), 1);
    auto* pCompound = dynamic_cast<CRiesenieNepriameCompound*>(moves.GetAt(0));
    ASSERT_NE(pCompound, nullptr);
    EXPECT_EQ(pCompound->GetCount(), 1);
    SeminarDropMoves(moves);
    pDrama->m_pChoiceVariable->m_aLock[ParameterLockDocument] = 1;
    pInfo->m_pKoliduje->GetRiesenia(SRiesenieRequest{0, 0, 0}, moves);
    EXPECT_EQ(moves.GetCount(), 1) << "the free choice moves";
    SeminarDropMoves(moves);
    pArt->m_pChoiceVariable->m_aLock[ParameterLockDocument] = 1;
    pInfo->m_pKoliduje->GetRiesenia(SRiesenieRequest{0, 0, 0}, moves);
    EXPECT_EQ(moves.GetCount(), 0);
}

TEST(SeminarCollision, AChosenSeminarKeepsOffTheStudentsClassLessons) {
    SCollisionYear s;
    CHodina* pMath = s.y.rok.m_lstHodiny.GetAt(0);  // 1A's whole-class lesson
    s.Place(pMath, 0, 2);
    s.Place(s.pDrama1, 0, 2);
    s.Place(s.pDrama2, 1, 2);
    s.Place(s.pArt1, 2, 2);
    auto host = MakeQuietHost();
    CAlgoritmus alg(&s.y.rok, "", false, nullptr, false, host.get());
    auto rules = RootRules<CPodmKoliziaSeminarov>(alg);
    ASSERT_EQ(rules.size(), 1u);
    // The class lesson is the first of each of its pairs, one per lesson the student may take.
    std::vector<CPodmKoliziaSeminarov_CheckInfo*> certain;
    for (CObject* p : rules[0]->m_lstCheckInfo)
        if (auto* pInfo = static_cast<CPodmKoliziaSeminarov_CheckInfo*>(p); pInfo->m_bFirstCertain)
            certain.push_back(pInfo);
    ASSERT_EQ(certain.size(), 3u);
    CPodmKoliziaSeminarov_CheckInfo* pDrama1 = certain[0];
    ASSERT_EQ(pDrama1->m_lstZiaci.GetCount(), 1);
    EXPECT_TRUE(pDrama1->m_lstFirst.IsEmpty());
    EXPECT_EQ(pDrama1->m_pKoliduje, nullptr) << "the class lesson is certain: the choices are summed";
    EXPECT_EQ(pDrama1->m_pCheck->m_nImportance, ImportanceStrict);

    CZiakSeminarPredmetHelper* pDrama = ChoiceOf(alg, s.pZiak, s.pDrama);
    EXPECT_TRUE(pDrama1->m_pCheck->IsSatisfied()) << "nothing chosen: Math and Drama 1 may share a position";
    ChooseGroup(pDrama, 1);
    EXPECT_FALSE(pDrama1->m_pCheck->IsSatisfied()) << "the student would sit in Math and Drama 1 at once";
    // The finding names the student as its place, and when and in which lessons the student
    // sits twice; its points are the rule's.
    CFastObList items;
    rules[0]->CollectErrorItems(items, true);
    ASSERT_EQ(items.GetCount(), 1);
    auto* pItem = static_cast<CChybaItem*>(items.GetAt(0));
    EXPECT_EQ(pItem->m_pKde, s.pZiak);
    EXPECT_EQ(pItem->GetColumnText(23201), s.pZiak->GetName());
    EXPECT_EQ(pItem->GetColumnText(23202), rules[0]->GetUIName() + ": " + s.y.rok.GetDenNameByIndex(0, false) +
                                               " 2.: " + pMath->GetPredmetText(false) + ", " +
                                               s.pDrama1->GetPredmetText(false));
    EXPECT_EQ(pItem->m_nBody, pDrama1->m_pCheck->GetPointsPerWeek());
    EXPECT_NE(pItem->FindRow(s.pZiak), nullptr) << "the grid marks the student's row";
    for (CObject* p : items) delete p;
    ChooseGroup(pDrama, 2);
    for (CPodmKoliziaSeminarov_CheckInfo* pInfo : certain) EXPECT_TRUE(pInfo->m_pCheck->IsSatisfied());
    ChooseGroup(pDrama, 0);
    EXPECT_TRUE(pDrama1->m_pCheck->IsSatisfied()) << "without a section the request takes no lesson";
}

TEST(SeminarCollision, ASingleSectionStillLeavesTheChoiceOpen) {
    SCollisionYear s(3);
    s.pDrama2->m_nSeminarGroup = 1;  // both Drama lessons are group 1: a single section
    auto host = MakeQuietHost();
    CAlgoritmus alg(&s.y.rok, "", false, nullptr, false, host.get());
    auto rules = RootRules<CPodmKoliziaSeminarov>(alg);
    ASSERT_EQ(rules.size(), 1u);
    // Options 0 and 1 are still two options: the lessons stay uncertain and the node is built.
    auto* pInfo = static_cast<CPodmKoliziaSeminarov_CheckInfo*>(rules[0]->m_lstCheckInfo.GetAt(0));
    EXPECT_NE(pInfo->m_pKoliduje, nullptr);
    // Two lessons of Drama's group 1 share 1A: one lesson-collision check; groups 1 and 2 never.
    auto same = RootRules<CPodmKoliziaSeminarViacHodin>(alg);
    ASSERT_EQ(same.size(), 1u);
    EXPECT_EQ(same[0]->m_lstChecks.GetCount(), 1);
}

TEST(SeminarCollision, TwoLessonsOfOneSectionAtOnceNameTheRuleAndTheClass) {
    SCollisionYear s(3);
    s.pDrama2->m_nSeminarGroup = 1;  // both Drama lessons are group 1
    s.Place(s.pDrama1, 0, 2);
    s.Place(s.pDrama2, 0, 2);
    auto host = MakeQuietHost();
    CAlgoritmus alg(&s.y.rok, "", false, nullptr, false, host.get());
    auto same = RootRules<CPodmKoliziaSeminarViacHodin>(alg);
    ASSERT_EQ(same.size(), 1u);
    ChooseGroup(ChoiceOf(alg, s.pZiak, s.pDrama), 1);  // the section's student sits in both
    CFastObList items;
    alg.CollectErrors(items, 5, 0);
    const CChybaItem* pItem = nullptr;
    for (CObject* p : items)
        if (static_cast<CChybaItem*>(p)->m_pPodmienka == same[0]) pItem = static_cast<CChybaItem*>(p);
    ASSERT_NE(pItem, nullptr) << "the check finds the two lessons at once";
    // The list's row reads the rule's name (it was left empty) and the class as the place.
    EXPECT_EQ(pItem->GetColumnText(23202), same[0]->GetUIName());
    EXPECT_FALSE(pItem->GetColumnText(23202).empty());
    EXPECT_EQ(pItem->m_pKde, s.y.c1);
    for (CObject* p : items) delete p;
}

TEST(SeminarCollision, LessonsOfDifferentGroupsNeverCollide) {
    SCollisionYear s;
    auto host = MakeQuietHost();
    CAlgoritmus alg(&s.y.rok, "", false, nullptr, false, host.get());
    EXPECT_TRUE(RootRules<CPodmKoliziaSeminarViacHodin>(alg).empty()) << "Drama 1 and Drama 2 share 1A but not a group";
}

TEST(SeminarCollision, WithoutTheSettingTheStudentsOwnRuleStands) {
    SCollisionYear s;
    s.Place(s.pDrama1, 0, 2);
    s.Place(s.pArt1, 0, 2);
    auto host = MakeQuietHost();
    CAlgoritmus alg(&s.y.rok, "m_nengine_checkkoliziaseminarovpoziakoch=0", false, nullptr, false, host.get());
    EXPECT_TRUE(RootRules<CPodmKoliziaSeminarov>(alg).empty());
    EXPECT_TRUE(RootRules<CPodmKoliziaSeminarViacHodin>(alg).empty());
    auto* pZiak = alg.GetHelperAs<CZiakHelper>(s.pZiak);
    CPodmienka* pOwn = nullptr;
    for (CObject* p : pZiak->m_Podmienky)
        if (auto* pRule = dynamic_cast<CPodmDveKartyNaPozicii*>(p)) pOwn = pRule;
    ASSERT_NE(pOwn, nullptr);
    EXPECT_TRUE(pOwn->IsSatisfied());
    ChooseGroup(ChoiceOf(alg, s.pZiak, s.pDrama), 1);
    ChooseGroup(ChoiceOf(alg, s.pZiak, s.y.s2), 1);
    EXPECT_FALSE(pOwn->IsSatisfied()) << "the student's two chosen lessons share a position";
    ChooseGroup(ChoiceOf(alg, s.pZiak, s.pDrama), 2);
    EXPECT_TRUE(pOwn->IsSatisfied());
}

}  // namespace

namespace {

/// One day: 1A's Math (two cards) and the sections Drama 1, Drama 2, Art 1 and Art 2, all
/// open to 1A and all taught by one teacher; four students of 1A ask for Drama and Art.
struct SOneDayYear : SCollisionYear {
    SOneDayYear() {
        y.rok.SetObdobieCounts(1, 1, 1);
        AddSeminar(y.s2, 2);
        for (const char* pszName : {"Eva", "Ola", "Jan"}) {
            auto* z = new CZiak(&y.rok);
            z->m_strFirstName = pszName;
            z->m_strLastName = "Mala";
            z->m_strName = z->FormatFullName();
            y.rok.AddZiak(z);
            z->SetTrieda(y.c1);
            z->GetZiakPredmet(pDrama, true)->m_nImportance = 1;
            z->GetZiakPredmet(y.s2, true)->m_nImportance = 1;
        }
    }
};

TEST(SeminarCollision, AGeneratedDayKeepsEachStudentsSectionsOffTheClassLessons) {
    for (unsigned nSeed = 1; nSeed <= 10; ++nSeed) {
        SCOPED_TRACE(nSeed);
        SOneDayYear s;
        ASSERT_EQ(s.y.rok.m_lstZiaci.GetCount(), 4);
        auto host = MakeQuietHost();
        EXPECT_TRUE(pux_gen_test::GenerateYear(s.y.rok, host.get(), nSeed));
        EXPECT_EQ(pux_student_check::StudentSeminarOnClassLessonPositions(s.y.rok), 0)
            << "a student's section stands where the student's Math stands";
        EXPECT_EQ(pux_student_check::StudentsWithClash(s.y.rok), 0);
    }
}

}  // namespace
