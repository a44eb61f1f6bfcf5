// The card placement and position constraints and the teacher's constraint order, over
// the real helpers of a hand-made year.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../model/GeneratorTestYear.h"
#include "engine/constraints/CChybaItem.h"
#include "engine/constraints/PlacementConstraints.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CPlocha.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CParameterKartaPozicia.h"
#include "engine/model/CParameterKartaUcebna.h"
#include "engine/model/CUcitelHelper.h"
#include "lessons/CKarta.h"
#include "model/CPeriod.h"
#include "platform/Translate.h"
#include "records/CVolno.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_gen_test::TinyYear;

struct PlacementFixture : ::testing::Test {
    TinyYear year;
    std::unique_ptr<CHeadlessGeneratorHost> host = MakeQuietHost();
    std::unique_ptr<CAlgoritmus> alg;

    void Build() {
        alg = std::make_unique<CAlgoritmus>(&year.rok, "", false, nullptr, false, host.get());
        alg->BuildModel();
    }
    CHodinaHelper* Lesson(CHodina* p) { return alg->GetHelperAs<CHodinaHelper>(p); }
    CKartaHelper* Card(CHodina* p, int i) { return static_cast<CKartaHelper*>(Lesson(p)->m_Karty.GetAt(i)); }
    template <class T>
    static T* Find(CHelper* pHelper) {
        for (CObject* p : pHelper->m_Podmienky)
            if (auto* q = DynamicDowncast<T>(p)) return q;
        return nullptr;
    }
    /// The value of a card position on day d at period h (first week and term option).
    static int ValueAt(const CParameterKartaPozicia& pozicia, int d, int h, int nFirst) { return d * pozicia.m_nP + (h - nFirst); }
};

TEST_F(PlacementFixture, DoubleLessonAcrossABigBreak) {
    auto* pBreak = new CPeriod;
    pBreak->m_bBreak = true;
    pBreak->m_nNumber = 3;
    pBreak->m_bMarkedBreak = true;
    year.rok.AddPeriod(pBreak);
    CHodina* pDouble = year.AddLesson(year.s1, {year.t2}, {year.c2->GetEntireSkupina()});
    pDouble->m_nLength = 1;
    CHodina* pSingle = year.rok.m_lstHodiny.GetAt(1);
    Build();
    EXPECT_EQ(Find<CPodmDvojhodinovkaCezPrestavku>(Lesson(pSingle)), nullptr) << "a single-period lesson";
    auto* pPodmienka = Find<CPodmDvojhodinovkaCezPrestavku>(Lesson(pDouble));
    ASSERT_NE(pPodmienka, nullptr);
    ASSERT_EQ(pPodmienka->m_lstChecks.GetCount(), 1);
    auto* pCheck = static_cast<CCheck*>(pPodmienka->m_lstChecks.GetAt(0));
    EXPECT_EQ(pCheck->m_nTyp, CheckTypeCustom);

    CKartaHelper* pKarta = Card(pDouble, 0);
    CParameterKartaPozicia* pPozicia = pKarta->m_pPozicia;
    const int nFirst = alg->GetFirstPeriodIndex();
    // Periods 2-3 cross the break before period 3; periods 3-4 start after it.
    EXPECT_EQ(pPozicia->GetValuePenalty(ValueAt(*pPozicia, 1, 2, nFirst)), 100003);
    EXPECT_EQ(pPozicia->GetValuePenalty(ValueAt(*pPozicia, 1, 3, nFirst)), 0);
    pPozicia->SetValue(ValueAt(*pPozicia, 1, 2, nFirst));
    EXPECT_FALSE(pCheck->IsSatisfied());
    CSInteger* pSum = pCheck->m_pBody;
    EXPECT_EQ(pSum->GetMaxValue(), 2) << "2 exactly on the continuing period after the break";
    pPozicia->SetValue(ValueAt(*pPozicia, 1, 3, nFirst));
    EXPECT_TRUE(pCheck->IsSatisfied());
}

TEST_F(PlacementFixture, CardPlacedReportsPositionThenRoom) {
    CHodina* pHodina = year.rok.m_lstHodiny.GetAt(1);
    pHodina->m_nSlotCount = 1;
    pHodina->GetSlotList(0).AddTail(year.room);
    pHodina->RebuildSlotUcebna();
    Build();
    CKartaHelper* pKarta = Card(pHodina, 0);
    auto* pPodmienka = Find<CPodmKartaUmiestnena>(pKarta);
    ASSERT_NE(pPodmienka, nullptr);
    EXPECT_EQ(pPodmienka->m_lstChecks.GetCount(), 2) << "the position and the one room slot";
    EXPECT_TRUE(pPodmienka->IsSatisfied());
    auto report = [&] {
        CChybaItem item(alg->GetEkvivalenciaPool());
        pPodmienka->FillErrorItem(item);
        return item.m_Text;
    };
    // A parameter check is violated only while its variable is required and unassigned.
    pKarta->m_pPozicia->GetCheckNode()->SetRequired(true);
    pKarta->GetRoomSlot(0)->m_pParameter->GetCheckNode()->SetRequired(true);
    EXPECT_EQ(report(), TranslateText("#3498"));
    pKarta->m_pPozicia->SetValue(4);
    EXPECT_EQ(report(), TranslateText("#3499"));
    pKarta->GetRoomSlot(0)->m_pParameter->SetValue(0);
    EXPECT_EQ(report(), TranslateText("#3497"));
}

TEST_F(PlacementFixture, TwoCardsAtOnePositionAndTheTeachersConstraints) {
    year.rok.m_bUcitelDiery = true;
    year.rok.m_nUcitelDiery = 4;
    year.rok.m_bUcitelZaSebou = true;
    year.rok.m_nUcitelZaSebou = 5;
    // One crossed cell of the first teacher: Monday, period 2.
    year.t1->m_pVolno->AccessCells(-1, -1, 1, 2, nullptr, CVolno::OpSet(0));
    Build();
    auto* pUcitel = alg->GetHelperAs<CUcitelHelper>(year.t1);
    std::vector<std::string> names;
    for (CObject* p : pUcitel->m_Podmienky) names.push_back(static_cast<CPodmienka*>(p)->m_sName);
    EXPECT_EQ(names, (std::vector<std::string>{"CPodmDveKartyNaPozicii", "CPodmKrizikovaPozicia", "CPodmUcitelDiery",
                                               "CPodmUcitelZaSebou", "CPodmI_MoznychHodin"}));
    auto* pOther = alg->GetHelperAs<CUcitelHelper>(year.t2);
    ASSERT_GE(pOther->m_Podmienky.GetCount(), 1);
    EXPECT_EQ(static_cast<CPodmienka*>(pOther->m_Podmienky.GetAt(0))->m_sName, "CPodmDveKartyNaPozicii");
    EXPECT_EQ(Find<CPodmKrizikovaPozicia>(pOther), nullptr) << "no crossed position";

    auto* pTwo = Find<CPodmDveKartyNaPozicii>(pUcitel);
    ASSERT_EQ(pTwo->m_lstChecks.GetCount(), 1);
    auto* pCheck = static_cast<CCheck*>(pTwo->m_lstChecks.GetAt(0));
    EXPECT_EQ(pCheck->m_nTyp, CheckTypeMaxCardsAtPosition);
    EXPECT_EQ(pCheck->m_nLimit, 1);
    EXPECT_EQ(pCheck->m_nImportance, 3);

    // The teacher's two lessons at one position collide; the crossed cell is forbidden to them.
    CHodina* pA = year.rok.m_lstHodiny.GetAt(0);
    CHodina* pB = year.AddLesson(year.s2, {year.t1}, {year.c2->GetEntireSkupina()});
    Build();
    CParameterKartaPozicia* pFirst = Card(pA, 0)->m_pPozicia;
    CParameterKartaPozicia* pSecond = Card(pB, 0)->m_pPozicia;
    const int nFirstPeriod = alg->GetFirstPeriodIndex();
    pFirst->SetValue(ValueAt(*pFirst, 3, 4, nFirstPeriod));
    EXPECT_EQ(pSecond->GetValuePenalty(ValueAt(*pSecond, 3, 4, nFirstPeriod)), 2);
    EXPECT_EQ(pSecond->GetValuePenalty(ValueAt(*pSecond, 3, 5, nFirstPeriod)), 0);
    EXPECT_EQ(pSecond->GetValuePenalty(ValueAt(*pSecond, 0, 2, nFirstPeriod)), 1000002) << "a strict cross";
    CSInteger* pForbidden = Lesson(pB)->m_pZakazane;
    EXPECT_GE(pForbidden->GetValue(alg->GetEkvivalenciaPool()->GetPosition(0, 0, 0, 2)), 1);
    EXPECT_EQ(pForbidden->GetValue(alg->GetEkvivalenciaPool()->GetPosition(0, 0, 0, 3)), 0);
    pSecond->SetValue(ValueAt(*pSecond, 3, 4, nFirstPeriod));
    auto* pTwoAgain = Find<CPodmDveKartyNaPozicii>(alg->GetHelperAs<CUcitelHelper>(year.t1));
    EXPECT_FALSE(pTwoAgain->IsSatisfied());
    pSecond->SetValue(-1);
    EXPECT_TRUE(pTwoAgain->IsSatisfied());
}

// The quick check's verdict for a card's value against a budget (ValuePenaltyExceeds) takes a
// time off of a constant table from the card's own table of those answers, made at its first
// test; the verdict must stay the whole penalty's (GetValuePenalty, the areas' own walk) at every
// value and budget: with a clash beside the time off, with the time-off check relaxed (it then
// answers nothing) and strict again, and after another card of the teacher moved.
TEST_F(PlacementFixture, QuickCheckVerdictOfATimeOffFromTheCardsTableIsThePenaltys) {
    // Crossed cells of the first teacher (the day as a mask): Monday period 2, Tuesday periods 3-4.
    year.t1->m_pVolno->AccessCells(-1, -1, 1, 2, nullptr, CVolno::OpSet(0));
    year.t1->m_pVolno->AccessCells(-1, -1, 2, 3, nullptr, CVolno::OpSet(0));
    year.t1->m_pVolno->AccessCells(-1, -1, 2, 4, nullptr, CVolno::OpSet(0));
    // And of the class: Wednesday period 5 (the seminar rule of the class's crossed positions
    // reads that constant node: its answer is fixed too).
    year.c2->m_pVolno->AccessCells(-1, -1, 4, 5, nullptr, CVolno::OpSet(0));
    CHodina* pA = year.rok.m_lstHodiny.GetAt(0);
    CHodina* pB = year.AddLesson(year.s2, {year.t1}, {year.c2->GetEntireSkupina()});
    CHodina* pDouble = year.AddLesson(year.s1, {year.t1}, {year.c2->GetEntireSkupina()});
    pDouble->m_nLength = 1;
    Build();
    std::vector<CCheck*> timeOff;
    int nFixedRules = 0;
    for (CObject* pArea : Lesson(pB)->m_PlacementPlochy)
        for (CObject* p : static_cast<CPlocha*>(pArea)->m_PlacementChecks) {
            auto* pCheck = static_cast<CCheck*>(p);
            if (pCheck->m_nTyp == CheckTypeNoCardsOnTimeOff) timeOff.push_back(pCheck);
            if (pCheck->m_nTyp == CheckTypeCustom && pCheck->m_pPodmienka->IsPlacementAnswerFixed(pCheck)) ++nFixedRules;
        }
    ASSERT_FALSE(timeOff.empty());
    EXPECT_GT(nFixedRules, 0) << "the class's crossed positions";
    CParameterKartaPozicia* pFirst = Card(pA, 0)->m_pPozicia;
    const std::vector<CParameterKartaPozicia*> asked = {Card(pB, 0)->m_pPozicia, Card(pDouble, 0)->m_pPozicia};
    const int nFirstPeriod = alg->GetFirstPeriodIndex();
    int nTimeOff = 0;
    int nClash = 0;
    const auto compare = [&](const char* pWhen) {
        for (CParameterKartaPozicia* pVariable : asked)
            for (int v = -1; v <= pVariable->GetValueCount(); ++v) {
                const int nPenalty = pVariable->GetValuePenalty(v);
                nTimeOff += nPenalty == 1000002 ? 1 : 0;
                nClash += nPenalty == 2 ? 1 : 0;
                for (int nBound : {-1, 0, 1, 2, 3, 1000001, 1000002, 1000003})
                    ASSERT_EQ(pVariable->ValuePenaltyExceeds(v, nBound), nPenalty > nBound)
                        << pWhen << ": " << pVariable->m_sName << " value " << v << " bound " << nBound;
            }
    };
    const int nCrossed = ValueAt(*asked[0], 0, 2, nFirstPeriod);
    pFirst->SetValue(ValueAt(*pFirst, 3, 4, nFirstPeriod));
    compare("a clash and the time off");
    EXPECT_TRUE(asked[0]->ValuePenaltyExceeds(nCrossed, 2));
    EXPECT_TRUE(asked[1]->ValuePenaltyExceeds(ValueAt(*asked[1], 1, 2, nFirstPeriod), 2)) << "the double's second period crossed";
    for (CCheck* pCheck : timeOff) pCheck->SetRelaxed(true);
    compare("the time off relaxed");
    EXPECT_FALSE(asked[0]->ValuePenaltyExceeds(nCrossed, 2));
    for (CCheck* pCheck : timeOff) pCheck->SetRelaxed(false);
    pFirst->SetValue(-1);
    pFirst->SetValue(ValueAt(*pFirst, 0, 3, nFirstPeriod));
    compare("strict again, the other card moved");
    EXPECT_TRUE(asked[0]->ValuePenaltyExceeds(nCrossed, 2));
    EXPECT_TRUE(asked[0]->ValuePenaltyExceeds(ValueAt(*asked[0], 2, 5, nFirstPeriod), 2)) << "the class's crossed cell";
    EXPECT_GT(nTimeOff, 0);
    EXPECT_GT(nClash, 0);
}

}  // namespace
