#include <gtest/gtest.h>

#include <vector>

#include "model/CObdobie.h"
#include "model/CPeriod.h"
#include "model/CRok.h"

namespace {

struct ShareCase {
    int nDays;               // the year's day count
    std::vector<int> masks;  // the entry's alternative masks
    int nContext;            // the context mask
    double dShare;
};

const ShareCase kShareCases[] = {
    {5, {0b11111}, 0b00011, 1.0},           // all days: every context bit shared
    {5, {0b00001}, 0b00011, 0.5},           // one of two
    {5, {0b00001, 0b00010, 0b00100}, 0b00011, (1 + 1 + 0) / 3.0 / 2.0},
    {5, {0b00100}, 0b00011, 0.0},
    {5, {0b00001}, 0b1100000, 1.0},         // context cut to 5 days is empty
    {5, {0b00001}, 0, 1.0},
    {5, {0b00011}, -1, 2.0 / 5.0},          // -1 cut to the five days
    {3, {0b00111, 0b00001}, 0b11111, (3 + 1) / 2.0 / 3.0},
    {5, {}, 0b1, 0.0},                      // no masks: nothing shared
};

TEST(Calendar, GetShare) {
    for (const ShareCase& c : kShareCases) {
        CRok rok;
        ASSERT_TRUE(rok.SetObdobieCounts(1, 1, c.nDays));
        CDen den;
        den.AttachOwner(&rok);
        den.m_nTyp = ObdobieAnyOne;
        den.m_masks = c.masks;
        EXPECT_DOUBLE_EQ(den.GetShare(c.nContext), c.dShare) << "days " << c.nDays << " context " << c.nContext;
    }
}

TEST(Calendar, EntryQueries) {
    CRok rok;
    ASSERT_TRUE(rok.SetObdobieCounts(1, 4, 5));
    CTyzden week;
    week.AttachOwner(&rok);
    week.m_nTyp = ObdobieOneOfSets;
    week.m_masks = {0b0101 | 0b110000, 0b1010};  // bits 4 and 5 lie beyond the four weeks

    EXPECT_EQ(week.CountSelected(), 2);
    EXPECT_TRUE(week.ContainsIndex(3));
    EXPECT_FALSE(week.ContainsIndex(6));
    EXPECT_FALSE(week.ContainsIndex(-1));
    EXPECT_EQ(week.GetMaskForIndex(1), 0b1010);
    EXPECT_EQ(week.GetMaskForIndex(2), 0b110101);
    EXPECT_EQ(week.GetMaskForIndex(9), 0b110101);  // none holds it: the first mask
    EXPECT_TRUE(week.CoversAll());
    week.m_masks.pop_back();
    EXPECT_FALSE(week.CoversAll());
    week.m_masks.clear();
    EXPECT_EQ(week.GetMaskForIndex(0), 0);
    EXPECT_EQ(week.CountSelected(), 0);
}

// Times come from the day's override, else the period's own time, else the
// period it inherits from; -1 when none has one.
TEST(Calendar, BellTimeInheritance) {
    CRok rok;
    CPeriod* p1 = rok.FindPeriod(1, false);
    CPeriod* p2 = rok.FindPeriod(2, false);
    CPeriod* p3 = rok.FindPeriod(3, false);
    ASSERT_TRUE(p1 && p2 && p3);
    p1->m_time = {8, 0, 8, 45};
    p1->m_dayTimes[4] = {7, 30, 8, 15};
    p2->m_nInheritFrom = 1;
    p2->m_dayTimes[0] = {9, 0, -1, -1};   // start overridden on Monday, end not
    p3->m_nInheritFrom = 2;

    struct Case {
        const CPeriod* p;
        int nDay;
        CBellTime expected;
    } cases[] = {
        {p1, 0, {8, 0, 8, 45}},
        {p1, 4, {7, 30, 8, 15}},
        {p1, -1, {8, 0, 8, 45}},
        {p1, 12, {8, 0, 8, 45}},  // no such day: the own time
        {p2, 0, {9, 0, 8, 45}},
        {p2, 4, {7, 30, 8, 15}},  // inherited with the day's override of period 1
        {p3, 1, {8, 0, 8, 45}},   // two steps
        {rok.FindPeriod(4, false), 1, {-1, -1, -1, -1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.p->GetBellTimes(-1, c.nDay), c.expected) << "period " << c.p->m_nNumber << " day " << c.nDay;

    // A cycle reads as unset instead of recursing forever.
    p1->m_time = {};
    p1->m_dayTimes[4] = {};
    p1->m_nInheritFrom = 3;
    int h = 0, m = 0;
    EXPECT_FALSE(p3->GetStartTime(-1, 1, h, m));
    EXPECT_EQ(h, -1);
    EXPECT_EQ(m, -1);

    // An entry of one bell variant answers only for that variant.
    p2->m_time = {10, 0, 10, 45};
    p2->m_nBell = 2;  // variant 1
    EXPECT_TRUE(p2->GetStartTime(1, 1, h, m));
    EXPECT_TRUE(p2->GetStartTime(-1, 1, h, m));
    EXPECT_FALSE(p2->GetStartTime(0, 1, h, m));
}

}  // namespace
