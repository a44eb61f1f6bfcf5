// The teacher, room, relationship, lesson-term, same-time, distribution and information
// rules over the real helpers of small hand-made years: which constraints and checks each
// setting builds, and the values the checks see.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../model/GeneratorTestYear.h"
#include "core/Importance.h"
#include "engine/constraints/CChybaItem.h"
#include "engine/constraints/EvenDistributionConstraints.h"
#include "engine/constraints/HeuristicConstraints.h"
#include "engine/constraints/InfoConstraints.h"
#include "engine/constraints/RelationConstraints.h"
#include "engine/constraints/RoomConstraints.h"
#include "engine/constraints/TeacherConstraints.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CPlocha.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CParameterKartaUcebna.h"
#include "engine/model/CRokHelper.h"
#include "engine/model/CTriedaHelper.h"
#include "engine/model/CTriedaPredmetHelper.h"
#include "engine/model/CUcitelHelper.h"
#include "lessons/CVztah.h"
#include "model/CObdobie.h"
#include "records/CVolno.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_gen_test::TinyYear;

struct RuleFixture : ::testing::Test {
    std::unique_ptr<TinyYear> pYear = std::make_unique<TinyYear>();
    std::unique_ptr<CHeadlessGeneratorHost> host = MakeQuietHost();
    std::unique_ptr<CAlgoritmus> alg;

    TinyYear& Y() { return *pYear; }
    /// A new year; the generator over the old one goes first.
    void Fresh() {
        alg.reset();
        pYear = std::make_unique<TinyYear>();
    }
    void Build() {
        alg.reset();
        alg = std::make_unique<CAlgoritmus>(&Y().rok, "", false, nullptr, false, host.get());
        alg->BuildModel();
    }
    template <class T>
    static std::vector<T*> All(CHelper* pHelper) {
        std::vector<T*> out;
        for (CObject* p : pHelper->m_Podmienky)
            if (auto* q = DynamicDowncast<T>(p)) out.push_back(q);
        return out;
    }
    template <class T>
    static T* Find(CHelper* pHelper) {
        const std::vector<T*> all = All<T>(pHelper);
        return all.empty() ? nullptr : all.front();
    }
    static CCheck* CheckAt(CPodmienka* pPodmienka, int i) { return static_cast<CCheck*>(pPodmienka->m_lstChecks.GetAt(i)); }
    static std::vector<int> Types(CPodmienka* pPodmienka) {
        std::vector<int> out;
        for (CObject* p : pPodmienka->m_lstChecks) out.push_back(static_cast<CCheck*>(p)->m_nTyp);
        return out;
    }
    CVztah* AddVztah(int nTyp, std::vector<CPredmet*> predmety) {
        auto* p = new CVztah;
        p->SetTyp(nTyp);
        for (CPredmet* s : predmety) p->m_lstPredmety.AddTail(s);
        Y().rok.m_lstVztahy.Add(p);
        return p;
    }
    CTriedaHelper* Trieda(CTrieda* p) { return alg->GetHelperAs<CTriedaHelper>(p); }
    CUcitelHelper* Ucitel(CUcitel* p) { return alg->GetHelperAs<CUcitelHelper>(p); }
    CHodinaHelper* Lesson(CHodina* p) { return alg->GetHelperAs<CHodinaHelper>(p); }
};

// --- teachers ------------------------------------------------------------------------------------

TEST_F(RuleFixture, TeacherGapAndConsecutiveLimits) {
    struct SCase {
        const char* m_pszWhat;
        bool m_bGlobalGaps;
        int m_nOwnGapsWeek;      // -1: the teacher's own flag off
        int m_nGapsDayCode;
        int m_nConsecutive;      // the teacher's own limit
        std::vector<std::string> m_names;
        std::vector<int> m_limits;
    };
    const std::vector<SCase> cases = {
        {"day code 2 is at most one gap", true, -1, 2, 3, {"CPodmUcitelDiery", "CPodmUcitelDieryDen", "CPodmUcitelZaSebou"}, {4, 1, 3}},
        {"day code 1 is at most two gaps", true, -1, 1, 3, {"CPodmUcitelDiery", "CPodmUcitelDieryDen", "CPodmUcitelZaSebou"}, {4, 2, 3}},
        {"own week limit 0 beats the global 4", true, 0, 0, 3, {"CPodmUcitelDiery", "CPodmUcitelZaSebou"}, {0, 3}},
        {"global switch off: no gap rule at all", false, 2, 2, 3, {"CPodmUcitelZaSebou"}, {3}},
        {"consecutive limit 0 builds nothing", true, -1, 0, 0, {"CPodmUcitelDiery"}, {4}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.m_pszWhat);
        Y().rok.m_bUcitelDiery = c.m_bGlobalGaps;
        Y().rok.m_nUcitelDiery = 4;
        Y().rok.m_bUcitelZaSebou = true;
        Y().t1->m_bMaxGapsWeek = c.m_nOwnGapsWeek >= 0;
        Y().t1->m_nMaxGapsWeek = std::max(c.m_nOwnGapsWeek, 0);
        Y().t1->m_nMaxGapsDayCode = c.m_nGapsDayCode;
        Y().t1->m_bMaxConsecutive = 1;
        Y().t1->m_nMaxConsecutive = c.m_nConsecutive;
        Build();
        std::vector<std::string> names;
        std::vector<int> limits;
        for (CObject* p : Ucitel(Y().t1)->m_Podmienky)
            if (auto* q = DynamicDowncast<CPodmUcitelLimit>(p)) {
                names.push_back(q->m_sName);
                limits.push_back(q->GetLimit());
                EXPECT_EQ(CheckAt(q, 0)->m_nLimit, q->GetLimit());
            }
        EXPECT_EQ(names, c.m_names);
        EXPECT_EQ(limits, c.m_limits);
    }
}

TEST_F(RuleFixture, TeacherGapRuleTypesAndPeriodsADay) {
    Y().rok.m_bUcitelDiery = true;
    Y().t1->m_bPeriodsPerDay = 1;
    Y().t1->m_nMinPeriodsPerDay = 0;
    Y().t1->m_nMaxPeriodsPerDay = 5;
    Build();
    auto* pGaps = Find<CPodmUcitelDiery>(Ucitel(Y().t1));
    ASSERT_NE(pGaps, nullptr);
    EXPECT_EQ(Types(pGaps), std::vector<int>{22});
    EXPECT_EQ(CheckAt(pGaps, 0)->m_nImportance, ImportanceNormal);
    auto* pMinMax = Find<CPodmUcitelMinMaxHodinDen>(Ucitel(Y().t1));
    ASSERT_NE(pMinMax, nullptr);
    EXPECT_EQ(Types(pMinMax), std::vector<int>{8}) << "a minimum of 0 leaves the maximum alone";

    Y().rok.m_bAlternativeGapRule = true;
    Y().t1->m_nMinPeriodsPerDay = 2;
    Y().t1->m_bMaxDaysWeek = 1;
    Y().t1->m_nMaxDaysWeek = 4;
    Build();
    pGaps = Find<CPodmUcitelDiery>(Ucitel(Y().t1));
    EXPECT_EQ(Types(pGaps), std::vector<int>{69});
    EXPECT_EQ(CheckAt(pGaps, 0)->m_nImportance, ImportanceHigh);
    EXPECT_EQ(Types(Find<CPodmUcitelMinMaxHodinDen>(Ucitel(Y().t1))), (std::vector<int>{5, 19, 8}));
}

// --- rooms ---------------------------------------------------------------------------------------

struct RoomFixture : RuleFixture {
    CUcebna* big = nullptr;
    CUcebna* small = nullptr;
    CHodina* lesson = nullptr;

    void SetUpRooms(int nBig, int nSmall, int nStudents) {
        big = new CUcebna;
        big->m_strName = big->m_strShortName = "Big";
        big->m_nCapacity = nBig;
        Y().rok.AddUcebna(big);
        small = new CUcebna;
        small->m_strName = small->m_strShortName = "Small";
        small->m_nCapacity = nSmall;
        Y().rok.AddUcebna(small);
        Y().c1->GetEntireSkupina()->m_nZiakCount = nStudents;
        lesson = Y().rok.m_lstHodiny.GetAt(0);
        lesson->m_nSlotCount = 2;
        lesson->GetSlotList(0).AddTail(big);
        lesson->GetSlotList(1).AddTail(small);
        lesson->RebuildSlotUcebna();
    }
    CKartaHelper* Card() { return static_cast<CKartaHelper*>(Lesson(lesson)->m_Karty.GetAt(0)); }
    void ChooseRooms() {
        for (int i = 0; i < 2; ++i) Card()->GetRoomSlot(i)->m_pParameter->SetValue(0);
    }
    static int Excess(CCheck* pCheck) { return pCheck->m_pBody->GetMaxValue(); }
};

TEST_F(RoomFixture, CapacityOfTwoRoomsAndTheTolerance) {
    struct SCase {
        int m_nStudents;
        int m_nTolerance;
        int m_nExcess;         // of the first check
        int m_nTolerantExcess; // of the second; -1 no second check
        bool m_bProblem;
    };
    const std::vector<SCase> cases = {
        {25, -1, 0, -1, false},
        {35, -1, 5, -1, true},
        {30, 10, 0, 0, false},
        {33, 10, 3, 0, true},   // 20 -> 22 and 10 -> 11 seat 33
        {34, 10, 4, 1, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.m_nStudents);
        Fresh();
        SetUpRooms(20, 10, c.m_nStudents);
        Y().rok.m_nKapacitaTolerancia = c.m_nTolerance;
        Build();
        auto* pKapacita = Find<CPodmKartaUcebnaKapacita>(Card());
        ASSERT_NE(pKapacita, nullptr);
        EXPECT_EQ(pKapacita->HasZlavaKey(ProblemKindCapacity), c.m_bProblem);
        ASSERT_EQ(pKapacita->m_lstChecks.GetCount(), c.m_nTolerantExcess < 0 ? 1 : 2);
        EXPECT_EQ(Excess(CheckAt(pKapacita, 0)), 0) << "nothing counts while a slot has no room";
        ChooseRooms();
        EXPECT_EQ(Excess(CheckAt(pKapacita, 0)), c.m_nExcess);
        EXPECT_EQ(CheckAt(pKapacita, 0)->IsSatisfied(), c.m_nExcess == 0);
        if (c.m_nTolerantExcess >= 0) {
            EXPECT_EQ(Excess(CheckAt(pKapacita, 1)), c.m_nTolerantExcess);
        }
    }
}

TEST_F(RoomFixture, ToleranceOfTenPercentSeats28In25) {
    SetUpRooms(25, 0, 28);
    lesson->m_nSlotCount = 1;
    lesson->GetSlotList(1).RemoveAll();
    lesson->RebuildSlotUcebna();
    Y().rok.m_nKapacitaTolerancia = 10;
    Build();
    auto* pKapacita = Find<CPodmKartaUcebnaKapacita>(Card());
    Card()->GetRoomSlot(0)->m_pParameter->SetValue(0);
    EXPECT_EQ(Excess(CheckAt(pKapacita, 0)), 3);
    EXPECT_EQ(Excess(CheckAt(pKapacita, 1)), 0) << "ceil(25 x 1.1) = 28";
    Y().c1->GetEntireSkupina()->m_nZiakCount = 29;
    Build();
    pKapacita = Find<CPodmKartaUcebnaKapacita>(Card());
    Card()->GetRoomSlot(0)->m_pParameter->SetValue(0);
    EXPECT_EQ(Excess(CheckAt(pKapacita, 1)), 1);
    CChybaItem item(alg->GetEkvivalenciaPool());
    pKapacita->FillErrorItem(item);
    pKapacita->ReportErrors(item);
    EXPECT_EQ(item.m_TextAppend, "29>25");
}

TEST_F(RoomFixture, UnknownCapacityShowsNoViolation) {
    SetUpRooms(-1, 10, 40);
    Build();
    auto* pKapacita = Find<CPodmKartaUcebnaKapacita>(Card());
    EXPECT_FALSE(pKapacita->HasZlavaKey(ProblemKindCapacity)) << "an unknown room may seat them";
    ChooseRooms();
    EXPECT_EQ(Excess(CheckAt(pKapacita, 0)), 0);
}

// --- relationships ---------------------------------------------------------------------------------

TEST_F(RuleFixture, RelationshipChecksPerKind) {
    struct SCase {
        int m_nTyp;
        int m_nPrvaAleboPosledna;
        std::vector<int> m_types;
    };
    const std::vector<SCase> cases = {
        {VztahMusiaVJedenDenAnyOrder, 0, {51}},
        {VztahMusiaVJedenDen, 0, {51, 44}},
        {VztahMusiaZaSebouAnyOrder, 0, {41}},
        {VztahMusiaZaSebou, 0, {42}},
        {VztahNesmuVJedenDen, 0, {34}},
        {VztahNesmuZaSebou, 0, {57}},
        {VztahPrvaAleboPosledna, 0, {44}},
        {VztahPrvaAleboPosledna, 1, {45}},
        {VztahPrvaAleboPosledna, 2, {46}},
    };
    CPredmet* pThird = Y().AddSubject("Bio");
    Y().AddLesson(pThird, {Y().t2}, {Y().c1->GetEntireSkupina()}, 2);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.m_nTyp * 10 + c.m_nPrvaAleboPosledna);
        Y().rok.m_lstVztahy.RemoveAll();
        CVztah* pVztah = AddVztah(c.m_nTyp, {Y().s1, pThird});
        pVztah->m_nPrvaAleboPosledna = c.m_nPrvaAleboPosledna;
        Build();
        auto* pPodmienka = Find<CPodmVztahTriedy>(Trieda(Y().c1));
        ASSERT_NE(pPodmienka, nullptr);
        EXPECT_TRUE(pPodmienka->m_lstZlavaKeys.empty());
        EXPECT_EQ(Types(pPodmienka), c.m_types) << "one group: the checks of one group";
        if (c.m_nTyp == VztahPrvaAleboPosledna) {
            // The relationship's own cards come first except for mode 1.
            auto* pCheck = CheckAt(pPodmienka, 0);
            auto* pFirst = static_cast<CPlocha*>(pCheck->m_Plochy.GetAt(c.m_nPrvaAleboPosledna == 1 ? 1 : 0));
            EXPECT_TRUE(pFirst->ContainsHodina(Y().rok.m_lstHodiny.GetAt(0)));
            EXPECT_EQ(pFirst->m_Hodiny.GetCount(), 2);
        }
        Y().rok.m_lstVztahy.RemoveAll();
    }
}

TEST_F(RuleFixture, MustFollowWithAMissingSide) {
    CPredmet* pThird = Y().AddSubject("Bio");
    CVztah* pVztah = AddVztah(VztahMusiaZaSebou, {Y().s1, pThird});
    pVztah->m_bVsetkyTriedy = 1;
    Build();
    auto* pFirst = Find<CPodmVztahMusiaZaSebou>(Trieda(Y().c1));
    ASSERT_NE(pFirst, nullptr);
    EXPECT_TRUE(pFirst->HasZlavaKey(ProblemKindDefinition)) << "Bio has no cards in 1A";
    ASSERT_NE(pFirst->m_pProblemPlocha, nullptr);
    EXPECT_TRUE(pFirst->m_pProblemPlocha->ContainsHodina(Y().rok.m_lstHodiny.GetAt(0)));
    EXPECT_TRUE(pFirst->m_lstChecks.IsEmpty());
    auto* pSecond = Find<CPodmVztahMusiaZaSebou>(Trieda(Y().c2));
    ASSERT_NE(pSecond, nullptr);
    EXPECT_TRUE(pSecond->m_lstZlavaKeys.empty()) << "2A has neither subject: nothing to report";
    EXPECT_TRUE(pSecond->m_lstChecks.IsEmpty());
}

TEST_F(RuleFixture, MustNotFollowWithOneSubjectChecksItsCardsAgainstEachOther) {
    AddVztah(VztahNesmuZaSebou, {Y().s1});
    Build();
    auto* pPodmienka = Find<CPodmVztahNesmuZaSebou>(Trieda(Y().c1));
    ASSERT_NE(pPodmienka, nullptr);
    ASSERT_EQ(pPodmienka->m_lstChecks.GetCount(), 1);
    CCheck* pCheck = CheckAt(pPodmienka, 0);
    ASSERT_EQ(pCheck->m_Plochy.GetCount(), 2);
    EXPECT_EQ(pCheck->m_Plochy.GetAt(0), pCheck->m_Plochy.GetAt(1));
}

TEST_F(RuleFixture, SubjectsAtTheSameTime) {
    CVztah* pNaraz = AddVztah(VztahPredmetyMusiaNaraz, {Y().s1, Y().s2});
    pNaraz->m_nImportance = -1;
    CVztah* pTuIstu = AddVztah(VztahPredmetyTuIstuHodinu, {Y().s1});
    pTuIstu->m_nImportance = ImportanceHigh;
    CVztah* pEmpty = AddVztah(VztahPredmetyMusiaNaraz, {});
    pEmpty->m_nImportance = ImportanceLow;
    Build();
    std::vector<CPodmVztahPredmetyMusiaNaraz*> naraz = All<CPodmVztahPredmetyMusiaNaraz>(alg->GetRootHelper());
    ASSERT_EQ(naraz.size(), 2u);
    EXPECT_EQ(naraz[0]->m_sName, "CPodmPredmetyMusiaNaraz");
    EXPECT_EQ(naraz[0]->m_nParameter, 2) << "1A's two Math cards a week";
    EXPECT_EQ(naraz[1]->m_nParameter, 1) << "no weekly target: parameter 1";
    ASSERT_EQ(Types(naraz[0]), std::vector<int>{9});
    EXPECT_EQ(CheckAt(naraz[0], 0)->m_nImportance, ImportanceNormal) << "importance -1 becomes normal";
    EXPECT_EQ(CheckAt(naraz[0], 0)->m_pPlocha->m_Hodiny.GetCount(), 2);
    EXPECT_EQ(CheckAt(naraz[1], 0)->m_pPlocha->m_Hodiny.GetCount(), 0) << "no subjects: an empty area, still a check";
    EXPECT_EQ(CheckAt(naraz[1], 0)->m_nImportance, ImportanceLow);
    auto* pSamePeriod = Find<CPodmVztahPredmetyTuIstuHodinu>(Trieda(Y().c1));
    ASSERT_NE(pSamePeriod, nullptr);
    EXPECT_EQ(Types(pSamePeriod), std::vector<int>{61});
    EXPECT_EQ(CheckAt(pSamePeriod, 0)->m_nImportance, ImportanceNormal) << "kind 14 is always normal";
    EXPECT_EQ(CheckAt(pSamePeriod, 0)->m_nLimit, 1) << "the longest card";
}

TEST_F(RuleFixture, RelationsGroupOffBuildsNoRelationship) {
    AddVztah(VztahMusiaVJedenDen, {Y().s1, Y().s2});
    AddVztah(VztahPredmetyMusiaNaraz, {Y().s1, Y().s2});
    Y().rok.m_bDraftMode = true;
    Y().rok.m_nRelaxMode = 1;
    Build();
    if (!alg->IsZlavaOff(32)) GTEST_SKIP() << "draft mode does not switch the relations group off in this year";
    EXPECT_EQ(Find<CPodmVztahTriedy>(Trieda(Y().c1)), nullptr);
    EXPECT_EQ(Find<CPodmVztahTriedy>(alg->GetRootHelper()), nullptr);
}

// --- even distribution ---------------------------------------------------------------------------------

TEST_F(RuleFixture, EvenDistributionDefaultsAndTooManyCards) {
    struct SCase {
        int m_nCards;
        int m_nLevel;
        bool m_bTooMany;
        std::vector<int> m_types;
    };
    const std::vector<SCase> cases = {
        {5, 3, false, {8, 17, 14}},   // one a day on five days
        {11, 3, true, {}},            // 11 single cards on 5 days
        {10, 3, false, {8, 17, 14}},
        {5, 0, false, {}},            // level 0: no limits
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.m_nCards);
        Fresh();
        Y().rok.m_lstHodiny.GetAt(0)->m_nCount = c.m_nCards;
        Y().rok.CreateMissingKarta(Y().rok.m_lstHodiny.GetAt(0));
        Y().s1->m_nDistributionLevel = c.m_nLevel;
        Build();
        CTriedaPredmetHelper* pMath = Trieda(Y().c1)->GetTriedaPredmetHelper(Y().s1, false);
        ASSERT_NE(pMath, nullptr);
        CPodmVztahRovnomerne* pPodmienka = nullptr;
        for (CPodmVztahRovnomerne* p : All<CPodmVztahRovnomerne>(Trieda(Y().c1)))
            if (p->GetHelper() == pMath) pPodmienka = p;
        ASSERT_NE(pPodmienka, nullptr);
        EXPECT_TRUE(pPodmienka->m_bDefault);
        EXPECT_EQ(pPodmienka->HasZlavaKey(ProblemKindTooManyCards), c.m_bTooMany);
        EXPECT_EQ(Types(pPodmienka), c.m_types);
        if (c.m_nCards == 10) {
            EXPECT_EQ(pPodmienka->m_nL4, 2);
            EXPECT_EQ(CheckAt(pPodmienka, 0)->m_nImportance, ImportanceNormal);
        }
        if (c.m_nCards == 5 && c.m_nLevel == 3) {
            EXPECT_EQ(CheckAt(pPodmienka, 0)->m_nImportance, ImportanceHigh);
        }
    }
}

TEST_F(RuleFixture, EvenDistributionFromARelationship) {
    CVztah* pVztah = AddVztah(VztahRovnomerne, {Y().s1});
    CVztahRovnomerne& setting = pVztah->EnsureRovnomerne();
    setting.m_nMaxHodinDen = 1;
    setting.m_nMinDni = 2;
    setting.m_bKartyZaSebou = 1;
    setting.m_nPocetKarietPredHodinou = 1;
    setting.m_nPredHodinou = 2;
    Build();
    std::vector<CPodmVztahRovnomerne*> all = All<CPodmVztahRovnomerne>(Trieda(Y().c1));
    ASSERT_EQ(all.size(), 1u) << "Math is covered by the relationship; the default adds nothing";
    EXPECT_FALSE(all[0]->m_bDefault);
    EXPECT_EQ(all[0]->m_pNastavObject, pVztah);
    EXPECT_EQ(all[0]->m_sNastav, "vztahrovnomerne");
    EXPECT_EQ(Types(all[0]), (std::vector<int>{8, 17, 39, 22, 11}));

    setting.m_nMinHodinVTriede = 3;  // Math has 2 periods a week: outside the bounds
    Build();
    all = All<CPodmVztahRovnomerne>(Trieda(Y().c1));
    ASSERT_EQ(all.size(), 1u);
    EXPECT_TRUE(all[0]->m_bDefault) << "the set did not fit, so the default covers it";
}

// --- lesson term, heuristics and information ---------------------------------------------------------------

TEST_F(RuleFixture, LessonTermConstraintOnlyWithATermChoice) {
    CHodina* pHodina = Y().rok.m_lstHodiny.GetAt(0);
    Build();
    EXPECT_EQ(Find<CPodmHodinaTermPrideleny>(Lesson(pHodina)), nullptr);
}

TEST_F(RuleFixture, PossiblePositionsMessage) {
    struct SCase {
        int m_nFree;
        const char* m_pszMessage;
        int m_nSeverity;
    };
    for (const SCase& c : std::vector<SCase>{{12, "12/14", 1}, {14, "14/14", 2}}) {
        SCOPED_TRACE(c.m_pszMessage);
        Fresh();
        CHodina* pHodina = Y().rok.m_lstHodiny.GetAt(0);
        pHodina->m_nCount = 14;
        Y().rok.CreateMissingKarta(pHodina);
        // Math may use only the first c.m_nFree periods of the week, day by day.
        CVolno* pVolno = Y().s1->m_pVolno;
        const int nFirst = Y().rok.GetFirstPeriod();
        const int nPeriods = Y().rok.GetPeriodCount();
        ASSERT_GE((nPeriods - nFirst) * 5, c.m_nFree);
        int nLeft = c.m_nFree;
        for (int d = 0; d < 5; ++d)
            for (int h = nFirst; h < nPeriods; ++h) {
                if (nLeft > 0) --nLeft;
                else pVolno->AccessCellsAt(-1, -1, d, h, nullptr, CVolno::OpSet(0));
            }
        Build();
        CTriedaPredmetHelper* pMath = Trieda(Y().c1)->GetTriedaPredmetHelper(Y().s1, false);
        CPodmI_HodinaMoznychPozicii* pInfo = nullptr;
        for (auto* p : All<CPodmI_HodinaMoznychPozicii>(Trieda(Y().c1)))
            if (p->GetHelper() == pMath) pInfo = p;
        ASSERT_NE(pInfo, nullptr);
        EXPECT_TRUE(pInfo->IsSatisfied());
        CChybaItem item(alg->GetEkvivalenciaPool());
        pInfo->ReportErrors(item);
        EXPECT_EQ(item.m_TextAppend, c.m_pszMessage);
        EXPECT_EQ(item.m_nIkona, c.m_nSeverity);
    }
}

TEST_F(RuleFixture, InformationConstraintsOfClassesAndTeachers) {
    CHodina* pArt = Y().rok.m_lstHodiny.GetAt(1);
    Build();
    EXPECT_NE(Find<CPodmI_MoznychHodin>(Trieda(Y().c1)), nullptr);
    EXPECT_NE(Find<CPodmI_MoznychHodin>(Ucitel(Y().t1)), nullptr);
    EXPECT_EQ(Find<CPodmI_TriednyObsadeny>(Trieda(Y().c1)), nullptr) << "no class teacher";
    EXPECT_EQ(Find<CPodmI_TriedaPocetZiakov>(Trieda(Y().c1)), nullptr) << "no students";
    // Fully placed lessons report nothing.
    auto* pCard = static_cast<CKartaHelper*>(Lesson(pArt)->m_Karty.GetAt(0));
    pCard->m_pPozicia->SetValue(0);
    CTriedaPredmetHelper* pArtHelper = Trieda(Y().c2)->GetTriedaPredmetHelper(Y().s2, false);
    for (auto* p : All<CPodmI_HodinaMoznychPozicii>(Trieda(Y().c2))) {
        if (p->GetHelper() != pArtHelper) continue;
        CChybaItem item(alg->GetEkvivalenciaPool());
        p->ReportErrors(item);
        EXPECT_TRUE(item.m_TextAppend.empty());
        EXPECT_TRUE(item.m_Riadky.IsEmpty());
    }
}

TEST_F(RuleFixture, HeuristicNameListsEachSourceConstraintOnce) {
    Y().rok.m_bUcitelDiery = true;
    Y().t1->m_bPeriodsPerDay = 1;
    Y().t1->m_nMinPeriodsPerDay = 2;
    Build();
    auto* pMinMax = Find<CPodmUcitelMinMaxHodinDen>(Ucitel(Y().t1));
    auto* pGaps = Find<CPodmUcitelDiery>(Ucitel(Y().t1));
    ASSERT_GE(pMinMax->m_lstChecks.GetCount(), 2);
    auto* pHeuristic = new CPodmienkaHeuristika(Ucitel(Y().t1));
    EXPECT_TRUE(pHeuristic->IsHeuristic());
    pHeuristic->m_lstSources.Add(CheckAt(pMinMax, 0));
    pHeuristic->m_lstSources.Add(CheckAt(pGaps, 0));
    pHeuristic->m_lstSources.Add(CheckAt(pMinMax, 1));
    pHeuristic->BuildName();
    EXPECT_EQ(pHeuristic->m_sUINazov, "Heuristic: " + pMinMax->GetUIName() + ", " + pGaps->GetUIName());
}

}  // namespace
