// Violation reports of checks (the message line, its severity and the marking rows)
// and the per-check placement test.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "AreaTestWorld.h"
#include "core/Importance.h"
#include "engine/constraints/CChybaItem.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CSJitAsmCompiler.h"
#include "platform/Translate.h"
#include "records/CTrieda.h"

using pux_test::AreaWorld;
using pux_test::CTestParameter;
using pux_test::CTestPodmienka;

namespace {

/// A school of three lessons over 2 days of 4 periods, whose owner helper stands for a class.
struct SReportSchool {
    CSIEkvivalenciaPool pool{1, 1, 2, 4};
    CTrieda record;
    AreaWorld w{pool, 3};
    CTestPodmienka podm{&w.alg};
    SReportSchool() {
        ClearTranslations();  // ids come back as they are
        w.owner->m_pObject = &record;
    }
    CPlocha* Own() { return w.owner->GetOwnPlocha(); }
    /// n lesson periods on day 0 (periods 0..n-1, a lesson counted twice past the fourth).
    void PlaceOnDay0(int n) {
        for (int i = 0; i < n; ++i) {
            const int p = pool.GetPosition(0, 0, 0, i % 4);
            w.Set(i % 3, 0, p, w.H(i % 3)->Leaf(0)->GetValue(p) + 1);
        }
    }
    /// A type-8 check (periods per day) over the own area: body = the day sums of POS.
    CCheck* PeriodsPerDay(int nLimit, bool bDescriptive = false) {
        auto* pCheck = new CCheck(&podm, bDescriptive);
        pCheck->m_nTyp = CheckTypeMaxPeriodsPerDay;
        pCheck->m_nLimit = nLimit;
        pCheck->AddPlocha(Own());
        pCheck->WatchNode(Own()->GetAggregate(PAK_DEN_SUM), nLimit);
        return pCheck;
    }
    /// The owner's time off: a node of crosses over every position, none set yet.
    CSInteger* AddCrosses() {
        auto* pCross = new CSInteger(STypH, &w.leaves);
        pCross->SetEkvivalencia(pool.GetFullEkvivalencia());
        w.owner->m_supplied[PAK_KRIZIKY] = pCross;
        return pCross;
    }
    /// A placement check of the type over the own area, watching the lessons' positions, and
    /// registered with the helpers (the search's quick checks find it there) unless told not to.
    CCheck* PlacementCheck(int nTyp, int nLimit, bool bRegister = true) {
        auto* pCheck = new CCheck(&podm);
        pCheck->m_nTyp = nTyp;
        pCheck->m_nLimit = nLimit;
        pCheck->AddPlocha(Own());
        pCheck->WatchNode(Own()->GetAggregate(PAK_POS), std::max(nLimit, 0));
        if (bRegister) pCheck->RegisterWithHelpers();
        return pCheck;
    }
};

struct CheckReportFixture : ::testing::Test, SReportSchool {};

}  // namespace

TEST(CheckReport, MessageLineByImportanceAndSatisfaction) {
    struct Case {
        int nOnDay;        // periods taken on day 0
        int nImportance;
        bool bDescriptive;
        const char* pLine;
    };
    const Case cases[] = {
        {5, ImportanceNormal, false, "#3454: 5\r\n"},                    // satisfied: plain (-1)
        {7, ImportanceStrict, false, "<imgchyba>#3454: 7>5 (#3073)\r\n"},  // violated: error (1)
        {7, ImportanceHigh, false, "<imgchyba>#3454: 7>5 (#3066)\r\n"},
        {3, ImportanceLow, false, "#3454: 5 (#3723)\r\n"},
        {7, ImportanceOptimize, false, "<imgchyba>(#3454: 7>5 - #3489)\r\n"},
        {4, ImportanceNormal, true, "<imgwarning>#3454: 5\r\n"},         // descriptive and satisfied: warning (2)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nOnDay << " periods, importance " << c.nImportance);
        SReportSchool school;
        CCheck* pCheck = school.PeriodsPerDay(5, c.bDescriptive);
        pCheck->SetImportance(c.nImportance);
        school.PlaceOnDay0(c.nOnDay);
        CChybaItem item(&school.pool);
        pCheck->DescribeViolations(item);
        EXPECT_EQ(item.m_TextDetaily, c.pLine);
    }
}

TEST_F(CheckReportFixture, RowsMarkTheViolatingPositionsAndLeaveTheNetworkAsItWas) {
    CCheck* pCheck = PeriodsPerDay(2);
    PlaceOnDay0(3);  // day 0 has 3 > 2
    w.Set(0, 0, pool.GetPosition(0, 0, 1, 2), 1);  // day 1 has 1
    CSInteger* pPos = Own()->GetAggregate(PAK_POS);
    const int nListeners = pPos->m_IntListeners.GetCount() + pPos->m_BoolListeners.GetCount();
    CChybaItem item(&pool);
    pCheck->DescribeViolations(item);
    EXPECT_EQ(pPos->m_IntListeners.GetCount() + pPos->m_BoolListeners.GetCount(), nListeners);
    ASSERT_NE(item.FindRow(&record), nullptr);
    CSInteger* pMarked = item.FindRow(&record)->m_pVysvietZle;
    ASSERT_NE(pMarked, nullptr);
    for (int h = 0; h < 4; ++h) {
        EXPECT_EQ(pMarked->GetValue(pool.GetPosition(0, 0, 0, h)) > 0, h < 3) << "day 0 period " << h;
        EXPECT_EQ(pMarked->GetValue(pool.GetPosition(0, 0, 1, h)), 0) << "day 1 is within the limit";
    }
    EXPECT_EQ(item.m_TextDetaily, "<imgchyba>#3454: 3>2\r\n");

    // Satisfied: the row marks nothing.
    auto* pLoose = PeriodsPerDay(5);
    CChybaItem loose(&pool);
    pLoose->DescribeViolations(loose);
    const CChybaItemRiadok* pRow = loose.FindRow(&record);
    ASSERT_NE(pRow, nullptr);
    if (pRow->m_pVysvietZle) {
        for (int p = 0; p < pool.GetPositionCount(); ++p) EXPECT_EQ(pRow->m_pVysvietZle->GetValue(p), 0);
    }
    EXPECT_EQ(loose.m_TextDetaily, "#3454: 5\r\n");
}

TEST_F(CheckReportFixture, ACheckWithoutBodyStillReportsItsTypeAndLimit) {
    auto* pCheck = new CCheck(&podm);
    pCheck->m_nTyp = CheckTypeMaxPeriodsPerDay;
    pCheck->m_nLimit = 4;
    CChybaItem item(&pool);
    pCheck->DescribeViolations(item);
    EXPECT_TRUE(item.m_Riadky.IsEmpty());
    EXPECT_EQ(item.m_TextDetaily, "#3454: 4\r\n");
}

// --- placement tests --------------------------------------------------------------------

TEST_F(CheckReportFixture, PlacementAnswersByType) {
    AddCrosses()->SetValue(pool.GetPosition(0, 0, 1, 0), 1);  // a cross at day 1 period 0
    w.Set(1, 0, pool.GetPosition(0, 0, 0, 1), 1);             // a lesson at day 0 period 1
    CTestParameter card(&pool, 1);
    card.m_pHodina = w.L(0);
    card.m_nLengthMinusOne = 0;
    CCheck* pAtMostOne = PlacementCheck(CheckTypeMaxCardsAtPosition, 1, false);
    CCheck* pCrossCheck = PlacementCheck(CheckTypeNoCardsOnTimeOff, 0, false);
    CCheck* pPerDay = PlacementCheck(CheckTypeMaxPeriodsPerDay, 1, false);
    struct Case {
        CCheck* pCheck;
        int nDay, nPeriod;
        bool bAllCertain;
        int nAnswer;
    };
    const Case cases[] = {
        {pAtMostOne, 0, 1, false, 2},         // one lesson already there
        {pAtMostOne, 0, 2, false, 0},         // free
        {pCrossCheck, 1, 0, true, 1000002},   // on a cross, lessons surely the area's
        {pCrossCheck, 1, 0, false, 2},
        {pCrossCheck, 0, 1, true, 0},
        {pPerDay, 0, 1, false, 0},            // other types never object
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.pCheck->m_nTyp << " day " << c.nDay << " period " << c.nPeriod);
        Own()->m_bAllCertain = c.bAllCertain;
        EXPECT_EQ(c.pCheck->CheckPlacement(&card, 1, 1, 1 << c.nDay, c.nPeriod), c.nAnswer);
    }
    pAtMostOne->SetTolerance(pool.GetPosition(0, 0, 0, 1), 1);  // relaxed there
    EXPECT_EQ(pAtMostOne->CheckPlacement(&card, 1, 1, 1, 1), 0);
}

TEST_F(CheckReportFixture, TheQuickTestSkipsOnlyChecksThatCannotExceedTheBudget) {
    // The area's budgeted test leaves out the checks whose type cannot answer above the budget:
    // it must still answer "some answer above the budget" exactly, for every budget.
    AddCrosses()->SetValue(pool.GetPosition(0, 0, 1, 0), 1);  // a cross at day 1 period 0
    w.Set(1, 0, pool.GetPosition(0, 0, 0, 1), 1);             // a lesson at day 0 period 1
    CTestParameter card(&pool, 1);
    card.m_pHodina = w.L(0);
    card.m_nLengthMinusOne = 0;
    PlacementCheck(CheckTypeMaxCardsAtPosition, 1);
    PlacementCheck(CheckTypeNoCardsOnTimeOff, 0);
    PlacementCheck(CheckTypeMaxPeriodsPerDay, 1);
    PlacementCheck(CheckTypeCustom, -1);
    ASSERT_EQ(Own()->m_PlacementChecks.GetCount(), 4);
    const int budgets[] = {-1, 0, 1, 2, 3, 100002, 100003, 1000001, 1000002, 1000003};
    struct Case {
        int nDay, nPeriod;
        bool bAllCertain;
        int nCustom;  // the constraint's own answer
    };
    const Case cases[] = {
        {0, 1, false, 0},       // a clash (2)
        {0, 2, false, 0},       // free
        {1, 0, true, 0},        // on a cross, lessons surely the area's (1000002)
        {1, 0, false, 0},       // on a cross (2)
        {0, 2, false, 100002},  // only the constraint objects
        {0, 1, true, 1000001},  // a clash and the constraint
    };
    for (const Case& c : cases) {
        Own()->m_bAllCertain = c.bAllCertain;
        podm.m_nPlacementAnswer = c.nCustom;
        const int nAnswer = Own()->MaxCheckResult(&card, 1, 1, 1 << c.nDay, c.nPeriod);
        for (CObject* p : Own()->m_PlacementChecks) {
            auto* pCheck = static_cast<CCheck*>(p);
            EXPECT_LE(pCheck->CheckPlacement(&card, 1, 1, 1 << c.nDay, c.nPeriod), pCheck->PlacementAnswerBound())
                << "type " << pCheck->m_nTyp;
        }
        for (int nBudget : budgets)
            EXPECT_EQ(Own()->AnyCheckResultAbove(&card, 1, 1, 1 << c.nDay, c.nPeriod, nBudget), nAnswer > nBudget)
                << "day " << c.nDay << " period " << c.nPeriod << " answer " << nAnswer << " budget " << nBudget;
    }
}

TEST_F(CheckReportFixture, AConstantTimeOffAnswersFromItsTableAsTheDayScanWould) {
    // The owner's time off is a constant node: the check answers from a table of its periods
    // made at the first test. Crosses at day 0 period 3 and day 1 period 0, at the day's ends.
    CSInteger plain(STypH);
    plain.SetEkvivalencia(pool.GetFullEkvivalencia());
    plain.SetValue(pool.GetPosition(0, 0, 0, 3), 1);
    plain.SetValue(pool.GetPosition(0, 0, 1, 0), 2);
    auto* pConstant = new CSIntegerConstant(&plain, &w.leaves);
    w.owner->m_supplied[PAK_KRIZIKY] = pConstant;
    auto* pCheck = new CCheck(&podm);
    pCheck->m_nTyp = CheckTypeNoCardsOnTimeOff;
    pCheck->AddPlocha(Own());
    Own()->m_bAllCertain = true;
    CTestParameter card(&pool, 1);
    card.m_pHodina = w.L(0);
    const bool crossed[2][4] = {{false, false, false, true}, {true, false, false, false}};
    for (int nLength = 1; nLength <= 3; ++nLength)
        for (int nDays = 1; nDays <= 3; ++nDays)  // day 0, day 1, both (the day scan's case)
            for (int nFirst = -1; nFirst <= 4; ++nFirst) {
                card.m_nLengthMinusOne = nLength - 1;
                bool bMet = false;
                for (int d = 0; d < 2; ++d)
                    for (int h = std::max(nFirst, 0); h < std::min(nFirst + nLength, 4); ++h)
                        bMet = bMet || ((nDays >> d & 1) && crossed[d][h]);
                EXPECT_EQ(pCheck->CheckPlacement(&card, 1, 1, nDays, nFirst), bMet ? 1000002 : 0)
                    << "days " << nDays << " first " << nFirst << " length " << nLength;
            }
    EXPECT_EQ(pCheck->m_nTimeOffTable, 1);
    EXPECT_EQ(pCheck->CheckPlacement(&card, 1, 1, 4, 0), 0);  // a day past the pool's
    pCheck->m_bRelaxed = true;                                // a relaxed check never objects
    EXPECT_EQ(pCheck->CheckPlacement(&card, 1, 1, 2, 0), 0);
}

TEST_F(CheckReportFixture, CompiledPlacementTestGivesTheInterpretedAnswers) {
    CSJitCompiler* pCompiler = GetProcessJitCompiler();
    if (!pCompiler) GTEST_SKIP() << "no code generator on this build or processor";
    std::mt19937_64 rng(11);
    auto rand = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    CSInteger* pCross = AddCrosses();
    for (int p = 0; p < pool.GetPositionCount(); ++p) {
        if (rand(0, 3) == 0) pCross->SetValue(p, rand(-1, 2));
        for (int l = 0; l < 3; ++l) w.Set(l, 0, p, rand(0, l == 2 ? 2 : 1));
    }
    CCheck* pAtMostTwo = PlacementCheck(CheckTypeMaxCardsAtPosition, 2);
    CCheck* pCrosses = PlacementCheck(CheckTypeNoCardsOnTimeOff, 0);
    PlacementCheck(CheckTypeCustom, -1);  // the constraint's own answer, through a call
    // At most 2 of several sets at a time: the own area, one with the card's lesson, one without.
    CPlocha* pWithLesson = w.owner->FindOrCreatePlocha(w.Lessons({0, 1}));
    CPlocha* pWithout = w.owner->FindOrCreatePlocha(w.Lessons({2}));
    auto* pSets = new CCheck(&podm);
    pSets->m_nTyp = CheckTypeMaxSetsAtPeriod;
    pSets->m_nLimit = 2;
    pSets->AddPlocha(Own());
    pSets->m_Plochy.Add(pWithLesson);  // the further areas of the check
    pSets->m_Plochy.Add(pWithout);
    pSets->WatchNode(Own()->GetAggregate(PAK_POS), 2);
    pSets->RegisterWithHelpers();
    ASSERT_EQ(pWithLesson->m_PlacementChecks.GetCount(), 1);
    ASSERT_EQ(Own()->m_PlacementChecks.GetCount(), 4);
    CTestParameter card(&pool, 1);
    card.m_pHodina = w.L(0);
    card.m_nLengthMinusOne = 1;
    const SJitPlacementFn fn = pCompiler->CompilePlacementTest(*Own(), card);
    ASSERT_NE(fn, nullptr);
    const SJitPlacementFn fnSets = pCompiler->CompilePlacementTest(*pWithLesson, card);  // type 33 alone
    ASSERT_NE(fnSets, nullptr);
    // The same tests assembled directly (no register allocation) must answer alike.
    const SJitPlacementFn fnDirect = pCompiler->CompilePlacementTest(*Own(), card, true);
    const SJitPlacementFn fnSetsDirect = pCompiler->CompilePlacementTest(*pWithLesson, card, true);
    ASSERT_NE(fnDirect, nullptr);
    ASSERT_NE(fnSetsDirect, nullptr);
    EXPECT_TRUE(card.m_JitContents.Contains(Own()));
    EXPECT_TRUE(card.m_JitContents.Contains(pAtMostTwo));
    std::map<int, int> answers;
    int nSetObjections = 0;
    for (int i = 0; i < 400; ++i) {
        if (i == 100) Own()->m_bAllCertain = true;  // read when the test runs
        if (i == 200) podm.m_nPlacementAnswer = 100002;
        if (i == 300) pCrosses->m_bRelaxed = true;
        const int t = rand(0, 1), wk = rand(0, 1), d = rand(0, 3), first = rand(-1, 4);
        SCOPED_TRACE(testing::Message() << "masks " << t << ' ' << wk << ' ' << d << " first " << first << " round " << i);
        const int nAnswer = Own()->MaxCheckResult(&card, t, wk, d, first);
        ASSERT_EQ(fn(t, wk, d, first), nAnswer);
        ASSERT_EQ(fnDirect(t, wk, d, first), nAnswer);
        ++answers[nAnswer];
        const int nSets = pWithLesson->MaxCheckResult(&card, t, wk, d, first);
        ASSERT_EQ(fnSets(t, wk, d, first), nSets);
        ASSERT_EQ(fnSetsDirect(t, wk, d, first), nSets);
        nSetObjections += nSets == 2;
    }
    EXPECT_TRUE(card.m_JitContents.Contains(pWithLesson));
    EXPECT_GT(answers[2], 0);  // each kind of answer occurred
    EXPECT_GT(answers[1000002], 0);
    EXPECT_GT(answers[100002], 0);
    EXPECT_GT(nSetObjections, 0);
    for (SJitPlacementFn f : {fn, fnSets, fnDirect, fnSetsDirect}) pCompiler->Release(reinterpret_cast<SJitChangeFn>(reinterpret_cast<void (*)()>(f)));
    card.ClearJitContents();
}
