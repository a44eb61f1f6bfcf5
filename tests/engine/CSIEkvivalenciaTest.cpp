// Position levels, partitions, the pool and the translation rows.

#include <gtest/gtest.h>

#include "TestNodeKinds.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSInteger.h"
#include "engine/expressions/SDumpLinks.h"
#include "model/CRok.h"

using pux_test::CTestSum;

namespace {

// Gives the class of each position in position order, so a partition can be compared with a
// literal. It shows the grouping only: two partitions with equal lists may still differ in their
// basic class.
std::vector<int> Classes(const CSIEkvivalencia* p) {
    std::vector<int> v;
    for (int i = 0; i < p->GetPositionCount(); ++i) v.push_back(p->GetClass(i));
    return v;
}

// Reads a row up to its first negative entry, which ends the row and is left out. Repeats are kept
// because they matter: {0, 0} means that one source change reaches target class 0 twice.
std::vector<int> Row(CSIEkvivalencia* p, int nSourceLevel, int nSlot, int nClass) {
    std::vector<int> v;
    for (const int* r = p->GetTranslationRow(nSourceLevel, nSlot, nClass); *r >= 0; ++r) v.push_back(*r);
    return v;
}

}  // namespace

TEST(Pool, DimsStridesAndCoordinates) {
    CSIEkvivalenciaPool pool(2, 3, 5, 4);
    EXPECT_EQ(pool.GetPositionCount(), 120);
    // Each stride is the product of the finer counts: a day has 4 positions, a week 5 * 4 = 20, a
    // term 3 * 20 = 60 and the year 2 * 60 = 120.
    const int strides[] = {120, 60, 20, 4, 1};
    for (int l = 0; l < kLevelCount; ++l) EXPECT_EQ(pool.GetStride(l), strides[l]);
    const int p = pool.GetPosition(1, 2, 3, 1);
    // With the numbers put in: (5 * 5 + 3) * 4 + 1 = 113. The four coordinates read back below
    // must undo this.
    EXPECT_EQ(p, ((1 * 3 + 2) * 5 + 3) * 4 + 1);
    EXPECT_EQ(pool.GetCoord(STypT, p), 1);
    EXPECT_EQ(pool.GetCoord(STypW, p), 2);
    EXPECT_EQ(pool.GetCoord(STypD, p), 3);
    EXPECT_EQ(pool.GetCoord(STypH, p), 1);
    EXPECT_EQ(pool.GetUnitsBetween(STypW, STypH), 20);
    // With the finer level first the answer is 1, not 0 or a fraction.
    EXPECT_EQ(pool.GetUnitsBetween(STypH, STypD), 1);
}

TEST(Pool, LevelPartitionsCombinationsAndProjections) {
    CSIEkvivalenciaPool pool(1, 2, 5, 3);
    CSIEkvivalencia* pY = pool.GetLevelEkvivalencia(STypY);
    CSIEkvivalencia* pD = pool.GetLevelEkvivalencia(STypD);
    CSIEkvivalencia* pH = pool.GetLevelEkvivalencia(STypH);
    EXPECT_EQ(pY->GetClassCount(), 1);
    EXPECT_EQ(pH->GetClassCount(), 3);  // the period of the day, not one class per position
    EXPECT_EQ(pD->CombineWith(pD), pD);
    CSIEkvivalencia* pDH = pD->CombineWith(pH);
    // 5 days times 3 periods. The two weeks share these classes, so there are 15 and not 30.
    EXPECT_EQ(pDH->GetClassCount(), 15);
    EXPECT_EQ(pH->CombineWith(pD), pDH);  // canonical: one object whichever way round
    // Every day holds the same three period classes, so seen by day they are all alike. The full
    // partition keeps its 2 * 5 = 10 days apart.
    EXPECT_EQ(pH->ProjectToLevel(STypD)->GetClassCount(), 1);
    EXPECT_EQ(pool.GetFullEkvivalencia()->ProjectToLevel(STypD)->GetClassCount(), 10);
    EXPECT_EQ(pH->ProjectToLevel(STypH), pH);
    EXPECT_EQ(pool.GetLevelEkvivalencia(STypD), pD);
    EXPECT_TRUE(pD->IsIndependent(STypH));
    EXPECT_TRUE(pD->IsIndependent(STypW));
    EXPECT_FALSE(pD->IsIndependent(STypD));
    // A single class varies on no level, so it is independent even of its own.
    EXPECT_TRUE(pY->IsIndependent(STypY));
}

TEST(Pool, MaskPartitions) {
    CSIEkvivalenciaPool pool(1, 4, 1, 1);
    // Bit w of the mask stands for week w, so 0b101 holds weeks 0 and 2.
    CSIEkvivalencia* pMask = pool.GetMaskEkvivalencia(STypW, 0b101);
    EXPECT_EQ(pMask->GetClassCount(), 2);
    EXPECT_EQ(Classes(pMask), (std::vector<int>{0, 1, 0, 1}));  // class 0 is week 0's
    EXPECT_EQ(pMask->GetBasicClass(), 0);
    EXPECT_EQ(pMask->GetZeroClass(), 1);
    EXPECT_EQ(pMask->GetMask(STypW), 0b101);
    EXPECT_EQ(pool.GetMaskEkvivalencia(STypW, 0b101), pMask);
    // Classes are numbered by first position, not by membership. Week 0 is outside this mask and
    // still gets class 0, so the basic class, that of weeks 1 and 3, becomes 1.
    CSIEkvivalencia* pOdd = pool.GetMaskEkvivalencia(STypW, 0b1010);
    EXPECT_EQ(Classes(pOdd), (std::vector<int>{0, 1, 0, 1}));
    EXPECT_NE(pOdd, pMask);  // the same classes, but the basic class is the other one
    EXPECT_EQ(pOdd->GetBasicClass(), 1);
}

TEST(Pool, CombinationKeepsTheCommonZeroClassAndZeroUnionJoinsThem) {
    CSIEkvivalenciaPool pool(1, 1, 4, 1);
    CSIEkvivalencia* pA = pool.GetMaskEkvivalencia(STypD, 0b0011);
    CSIEkvivalencia* pB = pool.GetMaskEkvivalencia(STypD, 0b0101);
    CSIEkvivalencia* pAB = pA->CombineWith(pB);
    // Day 0 is in both masks, day 1 only in the first, day 2 only in the second and day 3 in
    // neither, so no two days share a class.
    EXPECT_EQ(Classes(pAB), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(pAB->GetZeroClass(), 3);  // day 3 is outside both masks
    CSIEkvivalencia* pUnion = pA->CombineWithZeroUnion(pB);
    // A day outside either mask counts as zero here. Days 1, 2 and 3 therefore fall into one class
    // and only day 0, which is in both masks, stays apart.
    EXPECT_EQ(Classes(pUnion), (std::vector<int>{0, 1, 1, 1}));
    EXPECT_EQ(pUnion->GetZeroClass(), 1);
    EXPECT_EQ(pB->CombineWithZeroUnion(pA), pUnion);
}

TEST(Pool, CalendarSetPartitions) {
    CSIEkvivalenciaPool pool(1, 4, 5, 2);
    CTyzden weeks;
    weeks.m_masks = {0b0101};
    CSIEkvivalencia* pOne = pool.GetObdobieEkvivalencia(&weeks);
    EXPECT_EQ(pOne, pool.GetMaskEkvivalencia(STypW, 0b0101));
    CDen days;
    // The masks are days {0, 1} and {1, 2}; days 3 and 4 are in neither and so stay together.
    days.m_masks = {0b00011, 0b00110};
    CSIEkvivalencia* pTwo = pool.GetObdobieEkvivalencia(&days);
    EXPECT_EQ(pTwo->GetClassCount(), 4);  // {0}, {1}, {2}, {3, 4}
    EXPECT_EQ(pool.GetObdobieEkvivalencia(&days), pTwo);
    // An entry edited in place is not answered from a stale cache.
    days.m_masks = {0b11111};
    // A mask of all five days separates nothing, which leaves one class.
    EXPECT_EQ(pool.GetObdobieEkvivalencia(&days)->GetClassCount(), 1);
}

TEST(Pool, TranslationRowsSumFinerUnitsAndCopyCoarserOnes) {
    // Two equivalent days of four periods; a period class holding periods 1 and 2 of each.
    CSIEkvivalenciaPool pool(1, 1, 2, 4);
    CSIEkvivalencia* pPeriods = pool.GetMaskEkvivalencia(STypH, 0b0110);
    const int nPeriodClass = pPeriods->GetClass(1);
    CSIEkvivalencia* pOneDayClass = pool.GetLevelEkvivalencia(STypY);
    const int nDaySlot = pOneDayClass->GetSlot(STypD);
    // Periods 1 and 2 of a day are both in the source class, so day class 0 is listed twice. The
    // second day adds no entries, as it shares that class.
    EXPECT_EQ(Row(pPeriods, STypH, nDaySlot, nPeriodClass), (std::vector<int>{0, 0}));
    EXPECT_FALSE(pPeriods->GetTranslation(STypH, nDaySlot).m_bOneToOne);

    // Day -> period: each period class of the target receives the day's change once.
    CSIEkvivalencia* pDays = pool.GetLevelEkvivalencia(STypD);
    CSIEkvivalencia* pH = pool.GetLevelEkvivalencia(STypH);
    // One day class reaches all four period classes, each listed once, so a day's change is copied
    // and not multiplied by the day's length.
    EXPECT_EQ(Row(pDays, STypD, pH->GetSlot(STypH), 0), (std::vector<int>{0, 1, 2, 3}));
    CSIEkvivalencia* pDH = pDays->CombineWith(pH);
    // The combined classes run by day and then period, so day 1 owns classes 4 to 7.
    EXPECT_EQ(Row(pDays, STypD, pDH->GetSlot(STypH), 1), (std::vector<int>{4, 5, 6, 7}));
    // In the other direction each of the eight day and period classes feeds exactly one day class.
    EXPECT_TRUE(pDH->GetTranslation(STypH, pDays->GetSlot(STypD)).m_bOneToOne);
}

TEST(Pool, APeriodClassCoveringTwoPeriodsOfADayRaisesTheDaySumByTwo) {
    CSIEkvivalenciaPool pool(1, 1, 3, 4);
    CFastDObList owner;
    auto* pPeriod = new CSInteger(STypH, &owner);
    pPeriod->SetEkvivalencia(pool.GetMaskEkvivalencia(STypH, 0b0011));
    auto* pDaySum = new CTestSum(STypD, &owner);
    pDaySum->AddSource(pPeriod);
    EXPECT_EQ(pDaySum->GetClassCount(), 1);  // the same pattern every day
    // One call changes the class that holds periods 0 and 1, so the day sum gains 1 + 1 = 2. As
    // the days share one class, all three show it.
    pPeriod->ApplyChange(pPeriod->GetClassOf(0), 1);
    for (int d = 0; d < 3; ++d) EXPECT_EQ(pDaySum->GetValue(pool.GetPosition(0, 0, d, 0)), 2);
}

TEST(Pool, ShrinkDropsLevelsOnWhichTheValuesDoNotVary) {
    CSIEkvivalenciaPool pool(1, 3, 4, 2);
    CFastDObList owner;
    auto* pNode = new CSInteger(STypD, &owner);
    pNode->SetEkvivalencia(pool.GetFullEkvivalencia()->ProjectToLevel(STypD));
    for (int w = 0; w < 3; ++w)
        for (int d = 0; d < 4; ++d) pNode->SetValue(pool.GetPosition(0, w, d, 0), w * 10);
    // The twelve day classes hold 0, 10 or 20 by week alone, so the day level can go.
    pNode->ShrinkEkvivalencia();
    EXPECT_EQ(pNode->GetEkvivalencia(), pool.GetLevelEkvivalencia(STypW));
    for (int w = 0; w < 3; ++w)
        for (int d = 0; d < 4; ++d) EXPECT_EQ(pNode->GetValue(pool.GetPosition(0, w, d, 1)), w * 10);
}

TEST(Pool, ShrinkNeverMergesPositionsOfDifferentValues) {
    // Classes that do not follow the levels, so that the first positions alone hide that
    // the week varies: K = {w0d0, w1d1} holds 1; J = {w0d1, w1d0}, M = {w0d2}, N = {w1d2} hold 0.
    CSIEkvivalenciaPool pool(1, 2, 3, 1);
    // Positions are 3 * week + day: week 0 reads K, J, M and week 1 reads J, K, N.
    CSIEkvivalencia* pOdd = pool.FromClasses({0, 1, 2, 1, 0, 3});
    ASSERT_EQ(pOdd->GetClassCount(), 4);
    CFastDObList owner;
    auto* pNode = new CSInteger(STypD, &owner);
    pNode->SetEkvivalencia(pOdd);
    pNode->SetClassValue(0, 1);
    pNode->ShrinkEkvivalencia();
    // Dropping the week would join w0d0, which holds 1, with w1d0, which holds 0. The values must
    // read the same after shrinking.
    const int values[] = {1, 0, 0, 0, 1, 0};
    for (int pos = 0; pos < 6; ++pos) EXPECT_EQ(pNode->GetValue(pos), values[pos]) << pos;
}

TEST(Pool, DumpLinksOfAPartition) {
    CSIEkvivalenciaPool pool(1, 4, 1, 2);
    CSIEkvivalencia* pMask = pool.GetMaskEkvivalencia(STypW, 0b101);
    SDumpLinks request;
    pMask->DumpLinks(request);
    EXPECT_EQ(request.m_strCaption, "Ekvivalencia#" + std::to_string(pMask->GetCanonicalIndex()) + " M=2");
    EXPECT_NE(request.m_strDetails.find("ZakladnaMoznost: 0\r\n"), std::string::npos);
    EXPECT_NE(request.m_strDetails.find("VzdyNulaMoznost: 1\r\n"), std::string::npos);
    // The mask is printed with week 0 first, so 0b101 reads 1010.
    EXPECT_NE(request.m_strDetails.find("W: 1010\r\n"), std::string::npos);
    EXPECT_NE(request.m_strDetails.find("0 0 \r\n1 1 \r\n"), std::string::npos);
    EXPECT_NE(request.m_strDetails.find("Symetrie: YTDH\r\n"), std::string::npos);
    // The first position of each class: class 1 starts in week 1, at position 1 * 2 = 2.
    EXPECT_NE(request.m_strDetails.find("MoznostPrvaPozicia\r\n0 2 \r\n"), std::string::npos);
    EXPECT_TRUE(request.m_childKeys.empty());

    CSIEkvivalencia* pY = pool.GetLevelEkvivalencia(STypY);
    const int nSlot = pY->GetSlot(STypW);
    // Called for its effect: once the translation has been asked for, the next dump lists it as a
    // child.
    pMask->GetTranslation(STypW, nSlot);
    SDumpLinks again;
    pMask->DumpLinks(again);
    const std::string key = "convertout:" + std::to_string(nSlot * 5 + STypW);
    ASSERT_EQ(again.m_childKeys, (std::vector<std::string>{key}));
    SDumpLinks child;
    child.m_strKey = key;
    // With a key set, the same call describes that child instead of the partition. Both mask
    // classes lead to the year's only class.
    pMask->DumpLinks(child);
    EXPECT_EQ(child.m_strCaption, "W->W#" + std::to_string(pY->GetCanonicalIndex()));
    EXPECT_EQ(child.m_strDetails, "0 -> 0\r\n1 -> 0\r\n");
    ASSERT_EQ(child.m_childObjects.GetCount(), 1);
    EXPECT_EQ(child.m_childObjects.GetAt(0), pY);
}

TEST(Pool, TheYearKeepsItsPoolsAndMakesANewOneWhenItsCountsChange) {
    CRok rok;
    CSIEkvivalenciaPool* pFirst = GetEkvivalenciaPool(rok);
    EXPECT_EQ(GetEkvivalenciaPool(rok), pFirst);
    EXPECT_EQ(pFirst->GetRok(), &rok);
    EXPECT_TRUE(pFirst->HasCounts(rok.GetTermCount(), rok.GetTyzdenCount(), rok.GetDenCount(), rok.GetPeriodCount()));
    // New counts must not disturb the first pool, since pFirst is still compared below.
    ASSERT_TRUE(rok.SetObdobieCounts(1, 2, 5));
    CSIEkvivalenciaPool* pSecond = GetEkvivalenciaPool(rok);
    EXPECT_NE(pSecond, pFirst);
    EXPECT_EQ(pSecond->GetDim(STypW), 2);
    EXPECT_EQ(rok.m_lstEkvivalenciaPools.GetCount(), 2);  // the older pool lives on
}
