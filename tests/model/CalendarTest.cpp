#include <gtest/gtest.h>

#include <vector>

#include "lessons/CHodina.h"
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

// --- the sets the user makes ------------------------------------------------------------------

/// A year of two terms, two weeks (A and B) and five days, with a set of each kind and a
/// lesson in the year's lists.
struct SetsYear {
    CRok rok;
    CTerm* pTerms = nullptr;    ///< both terms together
    CTyzden* pWeeks = nullptr;  ///< week A or week B
    CDen* pDays = nullptr;      ///< Monday and Wednesday together
    CHodina* pLesson = nullptr;

    SetsYear() {
        EXPECT_TRUE(rok.SetObdobieCounts(2, 2, 5));
        pTerms = AddSet(new CTerm, ObdobieCombination, {0b11});
        pWeeks = AddSet(new CTyzden, ObdobieAnyOne, {0b01, 0b10});
        pDays = AddSet(new CDen, ObdobieCombination, {0b00101});
        pLesson = new CHodina;
        pLesson->AttachToRok(&rok);
        rok.AddHodina(pLesson);
    }
    template <class T>
    T* AddSet(T* p, int nTyp, std::vector<int> masks) {
        p->m_nTyp = nTyp;
        p->m_masks = std::move(masks);
        p->m_strName = p->m_strShortName = "set";
        EXPECT_TRUE(rok.AddObdobie(p));
        return p;
    }
    bool Holds(const CFastObList* pList, const CObdobie* p) const {
        for (int i = 0; i < pList->GetCount(); ++i)
            if (pList->GetAt(i) == p) return true;
        return false;
    }
};

// A set that a lesson has stays (the lesson's cards are placed by it); once the lesson has
// another one the set goes. The entry of all of them and the single entries never go.
TEST(CalendarSets, ASetALessonHasIsNotDeleted) {
    struct Case {
        const char* pszKind;
        CObdobie* (*set)(SetsYear&);
        void (*give)(CHodina&, CObdobie*);
    };
    const Case cases[] = {
        {"terms", [](SetsYear& y) -> CObdobie* { return y.pTerms; },
         [](CHodina& h, CObdobie* p) { h.m_pTermDef = static_cast<CTerm*>(p); }},
        {"weeks", [](SetsYear& y) -> CObdobie* { return y.pWeeks; },
         [](CHodina& h, CObdobie* p) { h.m_pTyzdenDef = static_cast<CTyzden*>(p); }},
        {"days", [](SetsYear& y) -> CObdobie* { return y.pDays; },
         [](CHodina& h, CObdobie* p) { h.m_pDenDef = static_cast<CDen*>(p); }},
    };
    for (const Case& c : cases) {
        SetsYear y;
        CObdobie* pSet = c.set(y);
        const CFastObList* pList = y.rok.GetObdobieList(pSet->GetKind());
        const int nBefore = pList->GetCount();
        c.give(*y.pLesson, pSet);
        EXPECT_EQ(y.rok.CountHodinyUsingObdobie(pSet), 1) << c.pszKind;
        EXPECT_FALSE(y.rok.DeleteObdobie(pSet)) << c.pszKind;
        EXPECT_EQ(pList->GetCount(), nBefore) << c.pszKind;

        // The lesson takes the list's first entry (all of them): the set goes.
        auto* pAll = static_cast<CObdobie*>(pList->GetAt(0));
        ASSERT_EQ(pAll->m_nTyp, ObdobieAll) << c.pszKind;
        c.give(*y.pLesson, pAll);
        EXPECT_EQ(y.rok.CountHodinyUsingObdobie(pSet), 0) << c.pszKind;
        EXPECT_TRUE(y.rok.DeleteObdobie(pSet)) << c.pszKind;
        EXPECT_EQ(pList->GetCount(), nBefore - 1) << c.pszKind;
        EXPECT_FALSE(y.Holds(pList, pSet)) << c.pszKind;

        // The entry of them all and a single entry stay, used or not.
        EXPECT_FALSE(y.rok.DeleteObdobie(pAll)) << c.pszKind;
        EXPECT_FALSE(y.rok.DeleteObdobie(static_cast<CObdobie*>(pList->GetAt(1)))) << c.pszKind;
        EXPECT_EQ(pList->GetCount(), nBefore - 1) << c.pszKind;
    }
    SetsYear y;
    EXPECT_FALSE(y.rok.DeleteObdobie(nullptr));
}

// The default day of new lessons and the entry the grid shows fall back when their set goes.
TEST(CalendarSets, ADeletedSetLeavesNoDefaultDayOrShownEntryBehind) {
    SetsYear y;
    y.pLesson->m_pDenDef = y.rok.FindAllDenEntry();
    y.rok.m_nDefaultDenId = y.pDays->GetRecordId();
    y.rok.SetCurrentObdobie(ObdobieDays, y.pDays);
    ASSERT_EQ(y.rok.GetDefaultDen(), y.pDays);
    ASSERT_TRUE(y.rok.DeleteObdobie(y.pDays));
    EXPECT_EQ(y.rok.m_nDefaultDenId, -1);
    ASSERT_NE(y.rok.GetDefaultDen(), nullptr);
    EXPECT_EQ(y.rok.GetDefaultDen()->m_nTyp, ObdobieAnyOne) << "the any-day entry";
    EXPECT_EQ(y.rok.GetCurrentObdobie(ObdobieDays), nullptr);
    // A new entry made where the old one was is not taken for the shown one.
    CDen* pNew = y.AddSet(new CDen, ObdobieCombination, {0b11});
    EXPECT_EQ(y.rok.GetCurrentObdobie(ObdobieDays), nullptr) << (pNew == y.pDays ? "same address" : "");
}

// Fewer weeks, terms or days delete the single entries beyond the count and, with a new term
// count, the term sets: a lesson that had one of them takes the entry of them all.
TEST(CalendarSets, FewerEntriesLeaveNoLessonWithAnEntryThatIsGone) {
    SetsYear y;
    y.pLesson->m_pTermDef = y.pTerms;
    y.pLesson->m_pTyzdenDef = y.rok.FindTyzdenByIndex(1);
    y.pLesson->m_pDenDef = y.rok.FindDenByIndex(4);
    ASSERT_TRUE(y.rok.SetObdobieCounts(1, 1, 4));
    EXPECT_EQ(y.pLesson->m_pTermDef, y.rok.FindAllTermEntry());
    EXPECT_EQ(y.pLesson->m_pTyzdenDef, y.rok.FindAllTyzdenEntry());
    EXPECT_EQ(y.pLesson->m_pDenDef, y.rok.GetDefaultDen());
    EXPECT_NE(y.pLesson->m_pDenDef, nullptr);
    // The week set survives the change (its masks are cut), so the lesson keeping it keeps it.
    SetsYear z;
    z.pLesson->m_pTyzdenDef = z.pWeeks;
    ASSERT_TRUE(z.rok.SetObdobieCounts(2, 1, 5));
    EXPECT_EQ(z.pLesson->m_pTyzdenDef, z.pWeeks);
}
