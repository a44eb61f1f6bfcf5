// The lesson descriptor: filling, the validity bits, totals per division, the group
// helpers, the length editing and the texts over a small school.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/CFastObList.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CMHodina.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "platform/Translate.h"
#include "records/CDozor.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "students/CZiak.h"
#include "support/TestDocument.h"

namespace {

/// Two terms, one week, five days. Classes 1A (whole; Boys, Girls; G1, G2) and 1B (whole;
/// Boys, Girls), teachers Smith (SM) and Jones (JO), the subject Mathematics (MA) and the
/// rooms R1 and Lab (L).
struct School {
    CTestDocument doc;
    // The year takes the address of the document, so `doc` has to stay declared first: members are
    // built in this order and destroyed in reverse, which lets the document outlive the year.
    CRok rok{&doc};
    CTrieda* c1A = nullptr;
    CTrieda* c1B = nullptr;
    CUcitel* smith = nullptr;
    CUcitel* jones = nullptr;
    CPredmet* math = nullptr;
    CUcebna* r1 = nullptr;
    CUcebna* lab = nullptr;

    School() {
        // The counts come before the lookups below, which dereference their results at once. Two
        // terms and five days make indexes 0 and 1 valid for both.
        rok.SetObdobieCounts(2, 1, 5);
        rok.FindTermByIndex(0)->m_strShortName = "T1";
        rok.FindTermByIndex(1)->m_strShortName = "T2";
        rok.FindDenByIndex(0)->m_strShortName = "Mo";
        rok.FindDenByIndex(1)->m_strShortName = "Tu";
        // The number beside each group is its division: 0 is the whole class, 1 splits it into
        // Boys and Girls, 2 into G1 and G2. The order within a division matters too, because the
        // tests expect Boys in column 0 and Girls in column 1.
        c1A = AddClass("Class 1A", "1A", {{"whole", 0}, {"Boys", 1}, {"Girls", 1}, {"G1", 2}, {"G2", 2}});
        c1B = AddClass("Class 1B", "1B", {{"whole", 0}, {"Boys", 1}, {"Girls", 1}});
        smith = AddTeacher("Smith", "SM", "T7");
        jones = AddTeacher("Jones", "JO", "T9");
        math = new CPredmet;
        math->m_strName = "Mathematics";
        math->m_strShortName = "MA";
        rok.AddPredmet(math);
        r1 = AddRoom("Room 1", "R1");
        lab = AddRoom("Lab", "L");
    }

    CTrieda* AddClass(const std::string& name, const std::string& shortName,
                      const std::vector<std::pair<std::string, int>>& groups) {
        auto* p = new CTrieda;
        p->m_strName = name;
        p->m_strShortName = shortName;
        for (const auto& [groupName, nDelenie] : groups) {
            auto* g = new CSkupina;
            g->m_strNazov = groupName;
            g->m_nDelenie = nDelenie;
            g->m_bEntireClass = nDelenie == 0;
            p->AddSkupina(g);
        }
        // Renumbering waits until the last group is in the list and still runs before the class
        // enters the year.
        p->RenumberSkupina();
        rok.AddTrieda(p, true);
        return p;
    }
    CUcitel* AddTeacher(const std::string& name, const std::string& shortName, const std::string& number) {
        auto* p = new CUcitel;
        p->m_strName = name;
        p->m_strShortName = shortName;
        p->m_strNumber = number;
        rok.AddUcitel(p);
        return p;
    }
    CUcebna* AddRoom(const std::string& name, const std::string& shortName) {
        auto* p = new CUcebna;
        p->m_strName = name;
        p->m_strShortName = shortName;
        rok.AddUcebna(p);
        return p;
    }

    /// The group of the class by name.
    CSkupina* Group(CTrieda* pTrieda, const std::string& name) const {
        // Group names repeat across classes (both have Boys), so the search stays inside one
        // class. An unknown name gives null, so callers must use the names listed in the
        // constructor.
        for (CObject* p : pTrieda->m_lstSkupiny)
            if (static_cast<CSkupina*>(p)->m_strNazov == name) return static_cast<CSkupina*>(p);
        return nullptr;
    }

    /// A mathematics lesson of the groups, added to the year with its cards.
    CHodina* Lesson(std::vector<CSkupina*> groups, std::vector<CUcitel*> teachers, int nCount, int nLength,
                    std::vector<CUcebna*> rooms = {}) {
        auto* p = new CHodina;
        p->AttachToRok(&rok);
        p->m_pPredmet = math;
        p->m_nCount = nCount;
        // `nLength` counts the periods beyond the first: 0 is a single period, 1 a double, 2 a
        // triple. One card with `nLength` 2 therefore weighs 3 periods.
        p->m_nLength = nLength;
        for (CSkupina* g : groups) p->m_lstSkupiny.AddTail(g);
        for (CUcitel* t : teachers) p->m_lstUcitelia.AddTail(t);
        if (!rooms.empty()) {
            // The slot is declared before `GetSlotList(0)` is filled, and the rebuild follows once
            // the list is complete. A lesson without rooms keeps its default slot count.
            p->m_nSlotCount = 1;
            for (CUcebna* r : rooms) p->GetSlotList(0).AddTail(r);
            p->RebuildSlotUcebna();
        }
        rok.AddHodina(p);
        // Cards are made from `m_nCount`, so the count must be set by now. A count of 2 gives the
        // cards 0 and 1 that the tests fetch through `Card`.
        rok.CreateMissingKarta(p);
        return p;
    }
    /// A seminar lesson of mathematics for the classes.
    CHodina* SeminarLesson(std::vector<CTrieda*> classes, int nCount) {
        auto* p = new CHodina;
        p->AttachToRok(&rok);
        p->m_pPredmet = math;
        p->m_nCount = nCount;
        // Classes go into the seminar list while the group list stays empty; that is what
        // separates this lesson from one made by `Lesson`. No seminar group number is set here,
        // yet the seminar test expects the lessons to come out as groups 1 and 2.
        for (CTrieda* c : classes) p->m_lstSeminarTriedy.AddTail(c);
        rok.AddHodina(p);
        rok.CreateMissingKarta(p);
        return p;
    }

    // The index starts at 0 and must stay below the lesson's card count, because callers use the
    // returned pointer directly.
    static CKarta* Card(const CHodina* pHodina, int i) { return static_cast<CKarta*>(pHodina->m_lstKarty.GetAt(i)); }
};

int CountLessonsOf(const CRok& rok, const CPredmet* pPredmet) {
    int n = 0;
    // Subjects are compared by address over the year's own list, so the count shows lessons that a
    // descriptor has created, replaced or refused to create.
    for (const CHodina* p : rok.m_lstHodiny) n += p->m_pPredmet == pPredmet ? 1 : 0;
    return n;
}

}  // namespace

TEST(MHodinaTest, NewDescriptorIsEmptyWithNoColumns) {
    CMHodina m;
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_EQ(m.m_nFocus, -1);
    EXPECT_EQ(m.m_nValid, 0);
    EXPECT_EQ(m.GetGroupCount(), 0);
    // Without columns there is nothing to tell apart, so the mask has all 64 bits set instead of
    // none.
    EXPECT_EQ(m.GetCoveredGroupsMask(), ~std::uint64_t{0});
    EXPECT_EQ(m.GetSeminarGroup(), -1);
    EXPECT_EQ(m.m_nTermMask, -1);
    EXPECT_EQ(m.m_nDelenie, -1);
}

TEST(MHodinaTest, FillingKeepsLessonsAndCardsOnceAndResetsTheValidBits) {
    School s;
    CHodina* pBoys = s.Lesson({s.Group(s.c1A, "Boys")}, {s.smith}, 3, 0);
    CMHodina m;
    m.AddHodina(pBoys);
    // The repeated call must not add the lesson a second time; otherwise its 3 periods would be
    // counted twice below.
    m.AddHodina(pBoys);
    EXPECT_EQ(m.m_lstHodina.GetCount(), 1);
    EXPECT_EQ(m.m_nFocus, ObjectTypeLesson);
    EXPECT_FALSE(m.IsEmpty());

    EXPECT_TRUE(m.m_lstUcitel.IsEmpty());  // nothing is derived before a recalculation
    m.Validate(CMHodina::kValidLists);
    // The equality is exact: asking for the lists must not mark the periods as valid too. The next
    // request then adds its bit to the one already set.
    EXPECT_EQ(m.m_nValid, CMHodina::kValidLists);
    EXPECT_EQ(m.m_lstUcitel.GetCount(), 1);
    EXPECT_EQ(m.m_lstTrieda.GetCount(), 1);
    m.Validate(CMHodina::kValidPeriods);
    EXPECT_EQ(m.m_nValid, CMHodina::kValidLists | CMHodina::kValidPeriods);
    EXPECT_DOUBLE_EQ(m.m_dPeriods, 3.0);

    // Any change of the focused list drops every bit.
    m.AddHodina(s.Lesson({s.Group(s.c1A, "Girls")}, {s.jones}, 4, 0));
    EXPECT_EQ(m.m_nValid, 0);

    // Cards: each once, the lessons come from the cards.
    CMHodina cards;
    cards.AddKarta(School::Card(pBoys, 0));
    // The repeated card and the null are both dropped, which leaves one card. Its lesson is found
    // through the card, as no lesson was added directly.
    cards.AddKarta(School::Card(pBoys, 0));
    cards.AddKarta(nullptr);
    cards.Validate(CMHodina::kValidLists);
    EXPECT_EQ(cards.m_lstKarta.GetCount(), 1);
    EXPECT_EQ(cards.m_lstHodina.GetCount(), 1);
    EXPECT_EQ(cards.GetSingleHodina(), pBoys);
}

TEST(MHodinaTest, PlainRecordsStopTheRecalculation) {
    School s;
    CHodina* pBoys = s.Lesson({s.Group(s.c1A, "Boys")}, {s.smith}, 3, 0);

    // A teacher after a lesson: focus -1, nothing is recalculated, the teacher stays.
    CMHodina a;
    // The order decides the outcome here. The teacher arrives last and turns the focus to -1, so
    // the recalculation leaves Jones alone in the list, does not bring in Smith from the lesson,
    // and keeps the periods at 0.
    a.AddHodina(pBoys);
    a.AddObject(s.jones);
    EXPECT_EQ(a.m_nFocus, -1);
    a.Recalculate(CMHodina::kValidLists | CMHodina::kValidPeriods);
    ASSERT_EQ(a.m_lstUcitel.GetCount(), 1);
    EXPECT_EQ(a.m_lstUcitel.GetAt(0), s.jones);
    EXPECT_DOUBLE_EQ(a.m_dPeriods, 0.0);

    // A lesson after a student: the recalculation empties the student list.
    CZiak* pZiak = new CZiak(&s.rok);
    s.rok.AddZiak(pZiak);
    CMHodina b;
    // This is the opposite order to the block above: the lesson arrives last and takes the focus,
    // so the teacher list is derived from it and the student added by hand disappears.
    b.AddObject(pZiak);
    EXPECT_FALSE(b.IsEmpty());
    b.AddObject(pBoys);
    b.Validate(CMHodina::kValidLists);
    EXPECT_TRUE(b.m_lstZiak.IsEmpty());
    EXPECT_EQ(b.m_lstUcitel.GetCount(), 1);
}

TEST(MHodinaTest, DivisionTotalsTakeTheLargestGroupAndMarkUnequalLoads) {
    School s;
    CSkupina* boys = s.Group(s.c1A, "Boys");
    CSkupina* girls = s.Group(s.c1A, "Girls");
    struct Case {
        int nBoys, nGirls;
        double dTotal;
        bool bUnequal;
        const char* text;
    };
    const Case cases[] = {
        {3, 4, 4.0, true, "*4"},
        {3, 3, 3.0, false, "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CMHodina m;
        m.SetContextObject(s.c1A);
        m.SetContextObject(s.math);
        m.AddHodina(s.Lesson({boys}, {s.smith}, c.nBoys, 0));
        m.AddHodina(s.Lesson({girls}, {s.jones}, c.nGirls, 0));
        // Asking for the text triggers the calculation, so the plain fields are read after it. For
        // 3 and 4 periods the groups of one division run side by side: the total is the larger 4,
        // not 7, and the star marks the unequal load.
        EXPECT_EQ(m.GetText(7, 0), c.text);
        EXPECT_DOUBLE_EQ(m.m_dPeriods, c.dTotal);
        EXPECT_EQ(m.m_bUnequal, c.bUnequal);
        EXPECT_EQ(m.m_nDelenie, 1);
        EXPECT_EQ(m.GetGroupCount(), 2);
        EXPECT_EQ(m.GetText(4, 0), "Boys/Girls");
        m.DeleteAllHodina();
    }
}

TEST(MHodinaTest, GroupsOfTwoDivisionsGiveMixedDivision) {
    School s;
    CMHodina m;
    m.SetContextObject(s.c1A);
    m.AddHodina(s.Lesson({s.Group(s.c1A, "Boys")}, {s.smith}, 2, 0));
    m.AddHodina(s.Lesson({s.Group(s.c1A, "G1")}, {s.smith}, 2, 0));
    m.Validate(CMHodina::kValidLists);
    // Boys belong to division 1 and G1 to division 2, so no single division fits. The value -2
    // stands for this mixture, as distinct from the -1 of a new descriptor, and the group count
    // becomes -1 instead of 0.
    EXPECT_EQ(m.m_nDelenie, -2);
    EXPECT_EQ(m.GetGroupCount(), -1);
    EXPECT_EQ(m.GetCoveredGroupsMask(), ~std::uint64_t{0});
}

TEST(MHodinaTest, ColumnsOfOneDivision) {
    School s;
    CMHodina m;
    m.SetContextObject(s.c1A);
    CHodina* pGirls = s.Lesson({s.Group(s.c1A, "Girls")}, {s.jones}, 2, 0);
    m.AddHodina(pGirls);
    EXPECT_EQ(m.GetGroupCount(), 2);
    EXPECT_TRUE(m.IsGroupUncovered(0));
    EXPECT_FALSE(m.IsGroupUncovered(1));
    // Bit n stands for column n. Girls are column 1 and the only group with a lesson, so the mask
    // is 1 << 1 = 2.
    EXPECT_EQ(m.GetCoveredGroupsMask(), std::uint64_t{2});

    CFastDObList columns;
    m.MakeGroupDescriptors(columns);
    ASSERT_EQ(columns.GetCount(), 2);
    // There is a descriptor for the uncovered column as well, so positions in the list match the
    // group columns.
    EXPECT_TRUE(static_cast<CMHodina*>(columns[0])->IsEmpty());
    EXPECT_EQ(static_cast<CMHodina*>(columns[1])->GetSingleHodina(), pGirls);

    CStringVector names;
    GetDelenieSkupinaNames(s.c1A, names, 2);
    EXPECT_EQ(FindDelenieBySkupinaNames(s.c1A, names), 2);
    GetDelenieSkupinaNames(s.c1A, names, 0);
    EXPECT_EQ(FindDelenieBySkupinaNames(s.c1A, names), -1);  // the whole class is not searched
}

TEST(MHodinaTest, SetLengthCountsReplacesAlikeLessons) {
    School s;
    CSkupina* boys = s.Group(s.c1A, "Boys");
    CMHodina m;
    m.SetContextObject(s.c1A);
    m.SetContextObject(s.math);
    m.AddHodina(s.Lesson({boys}, {s.smith}, 3, 0, {s.r1}));
    m.AddHodina(s.Lesson({boys}, {s.smith}, 1, 2, {s.r1}));

    std::array<int, CMHodina::kLengthCount> counts{};
    // Entry i counts the cards of i + 1 periods, and the caller supplies room for `kLengthCount`
    // entries. Three singles and one triple give 3 at index 0 and 1 at index 2.
    ASSERT_TRUE(m.GetLengthCounts(counts.data()));
    EXPECT_EQ(counts, (std::array<int, 8>{3, 0, 1, 0, 0, 0, 0, 0}));

    const int wanted[CMHodina::kLengthCount] = {2, 1, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(m.SetLengthCounts(wanted));
    // Each non-zero entry becomes one lesson, shortest first: two single cards and one double
    // card. The total drops from 3 + 3 = 6 periods to 2 + 2 = 4, and the new lessons take over the
    // group and the room.
    ASSERT_EQ(m.m_lstHodina.GetCount(), 2);
    const auto* pSingle = static_cast<const CHodina*>(m.m_lstHodina.GetAt(0));
    const auto* pDouble = static_cast<const CHodina*>(m.m_lstHodina.GetAt(1));
    EXPECT_EQ(pSingle->GetPeriodsPerCard(), 1);
    EXPECT_EQ(pSingle->m_nCount, 2);
    EXPECT_EQ(pDouble->GetPeriodsPerCard(), 2);
    EXPECT_EQ(pDouble->m_nCount, 1);
    EXPECT_EQ(pDouble->m_lstKarty.GetCount(), 1);
    EXPECT_TRUE(pDouble->m_lstSkupiny.Contains(boys));
    EXPECT_TRUE(pDouble->GetSlotList(0).Contains(s.r1));
    EXPECT_EQ(CountLessonsOf(s.rok, s.math), 2);
    // Both bits are set although nothing was validated here, so the descriptor is ready to read
    // straight after the edit.
    EXPECT_EQ(m.m_nValid, CMHodina::kValidLists | CMHodina::kValidPeriods);
    EXPECT_DOUBLE_EQ(m.m_dPeriods, 4.0);
    EXPECT_TRUE(s.doc.m_bModified);

    // Lessons that are not alike are left alone.
    m.AddHodina(s.Lesson({boys}, {s.jones}, 1, 0));
    // A different teacher is enough to make the lessons unlike. Both calls then return false, and
    // the year holds the two lessons from before plus the one just added.
    EXPECT_FALSE(m.GetLengthCounts(counts.data()));
    EXPECT_FALSE(m.SetLengthCounts(wanted));
    EXPECT_EQ(CountLessonsOf(s.rok, s.math), 3);
}

TEST(MHodinaTest, SplitOffContextClassMakesTwoLessons) {
    School s;
    CHodina* pShared = s.Lesson({s.Group(s.c1A, "whole"), s.Group(s.c1B, "whole")}, {s.smith}, 2, 1);
    CMHodina m;
    // The context class decides which part is split off. Its own lesson comes first in the result
    // and the remainder second.
    m.SetContextObject(s.c1A);
    m.AddHodina(pShared);
    m.SplitOffContextTrieda();
    ASSERT_EQ(m.m_lstHodina.GetCount(), 2);
    const auto* pOwn = static_cast<const CHodina*>(m.m_lstHodina.GetAt(0));
    const auto* pOther = static_cast<const CHodina*>(m.m_lstHodina.GetAt(1));
    EXPECT_EQ(pOwn->m_lstSkupiny.GetHead(), s.Group(s.c1A, "whole"));
    EXPECT_EQ(pOther->m_lstSkupiny.GetHead(), s.Group(s.c1B, "whole"));
    // The count is carried over to both halves and not shared out: each keeps 2, and the other
    // class's lesson has two cards of its own.
    EXPECT_EQ(pOwn->m_nCount, 2);
    EXPECT_EQ(pOther->m_lstKarty.GetCount(), 2);
    EXPECT_EQ(CountLessonsOf(s.rok, s.math), 2);
}

TEST(MHodinaTest, CommonTeacher) {
    School s;
    CSkupina* boys = s.Group(s.c1A, "Boys");
    bool bMixed = false;
    CMHodina withAndWithout;
    withAndWithout.AddHodina(s.Lesson({boys}, {s.smith}, 1, 0));
    withAndWithout.AddHodina(s.Lesson({boys}, {}, 1, 0));
    EXPECT_EQ(withAndWithout.GetCommonUcitel(&bMixed), nullptr);
    // A null result has two meanings, and the flag separates them: true when the lessons disagree,
    // false when none of them has a teacher. One lesson with a teacher and one without counts as
    // disagreement.
    EXPECT_TRUE(bMixed);

    CMHodina none;
    none.AddHodina(s.Lesson({boys}, {}, 1, 0));
    none.AddHodina(s.Lesson({boys}, {}, 1, 0));
    EXPECT_EQ(none.GetCommonUcitel(&bMixed), nullptr);
    // The flag is still true from the call above, so this also proves that the method clears it.
    EXPECT_FALSE(bMixed);

    CMHodina same;
    same.AddHodina(s.Lesson({boys}, {s.smith}, 1, 0));
    same.AddHodina(s.Lesson({boys}, {s.smith}, 2, 0));
    EXPECT_EQ(same.GetCommonUcitel(&bMixed), s.smith);
    EXPECT_FALSE(bMixed);
}

TEST(MHodinaTest, WeekShareFollowsTheContextWeeks) {
    School s;
    // The year is reshaped to one term with two weeks before the lesson is made, since a weekly
    // share needs more than one week.
    s.rok.SetObdobieCounts(1, 2, 5);
    CHodina* pHodina = s.Lesson({s.Group(s.c1A, "whole")}, {s.smith}, 2, 0);
    pHodina->m_pTyzdenDef = s.rok.FindTyzdenByIndex(0);  // takes place in week 1 only
    CMHodina all;
    all.AddHodina(pHodina);
    // Without a week in the context the load is averaged: 2 periods in one of two weeks make 1.
    // With week 1 as the context the full 2 count.
    EXPECT_EQ(all.GetText(7, 0), "1");
    CMHodina week1;
    week1.SetContextObject(s.rok.FindTyzdenByIndex(0));
    week1.AddHodina(pHodina);
    EXPECT_EQ(week1.GetText(7, 0), "2");
}

TEST(MHodinaTest, DutiesAreListedEachTimeAndAddTheirRoomAndTeacher) {
    School s;
    CDozor* withRoom = s.rok.FindOrAddDozor(s.lab, -1, -1, 0, 2, true);
    withRoom->m_pUcitel = s.jones;
    CDozor withoutRoom(&s.rok);
    CMHodina m;
    m.AddDozor(withRoom);
    m.AddDozor(withRoom);
    m.AddDozor(&withoutRoom);
    m.AddObject(withRoom);
    // Unlike lessons and cards, duties are not reduced to one entry each: two calls with the same
    // duty, one without a room and one through `AddObject` make 4. The derived room list still
    // names the lab once.
    EXPECT_EQ(m.m_lstDozor.GetCount(), 4);
    m.Validate(CMHodina::kValidLists | CMHodina::kValidPeriods);
    EXPECT_EQ(m.m_lstUcebna.GetCount(), 1);
    EXPECT_EQ(m.GetText(5, 0), "L");
    EXPECT_EQ(m.GetText(2, 1), "Jones");
    EXPECT_TRUE(m.m_bDozor);
    CObList duties;
    duties.AddTail(withRoom);
    EXPECT_EQ(GetDozoryText(duties), "JO");
}

TEST(MHodinaTest, TheCardTimesNameEachTimeOnce) {
    // A section taught to two groups at once: one time, however many lessons stand there.
    School s;
    CHodina* pBoys = s.Lesson({s.Group(s.c1A, "Boys")}, {s.smith}, 2, 0, {s.r1});
    CHodina* pGirls = s.Lesson({s.Group(s.c1A, "Girls")}, {s.jones}, 2, 0, {s.lab});
    // After the card come the day counted from 1, the period and the term, so this is Monday,
    // period 3, term 1.
    ASSERT_TRUE(PlaceKarta(School::Card(pBoys, 0), 1, 3, 1, 1));
    ASSERT_TRUE(PlaceKarta(School::Card(pGirls, 0), 1, 3, 1, 1));
    ASSERT_TRUE(PlaceKarta(School::Card(pGirls, 1), 2, 4, 1, 1));
    CMHodina m;
    m.AddHodina(pBoys);
    m.AddHodina(pGirls);
    const std::string mo3 = "T1 Mo:" + s.rok.GetPeriodOrBreakName(3, false, false);
    const std::string tu4 = "T1 Tu:" + s.rok.GetPeriodOrBreakName(4, false, false);
    // Times follow the order of lessons and cards: Boys give Monday 3 and an unplaced card, Girls
    // repeat Monday 3, which is dropped, and then add Tuesday 4.
    EXPECT_EQ(m.GetText(8, 0), mo3 + ", Pending, " + tu4) << "the boys' second card is not placed";
}

TEST(MHodinaTest, TextsOverTheSchool) {
    School s;
    CHodina* pBoys = s.Lesson({s.Group(s.c1A, "Boys")}, {s.smith}, 2, 0, {s.r1});
    CHodina* pGirls = s.Lesson({s.Group(s.c1A, "Girls")}, {s.jones, s.smith}, 1, 0, {s.r1, s.lab});
    ASSERT_TRUE(PlaceKarta(School::Card(pBoys, 0), 1, 3, 1, 1));   // Mo, period 3, term 1
    ASSERT_TRUE(PlaceKarta(School::Card(pGirls, 0), 2, 4, 2, 1));  // Tu, period 4, term 2
    // The lesson allows two rooms, but its card stands in the lab. That difference shows later,
    // when the card descriptor names the lab alone.
    School::Card(pGirls, 0)->AssignUcebna(s.lab, 0);

    CMHodina m;
    m.SetContextObject(s.c1A);
    m.AddHodina(pBoys);
    m.AddHodina(pGirls);
    const std::string period3 = s.rok.GetPeriodOrBreakName(3, false, false);
    const std::string period4 = s.rok.GetPeriodOrBreakName(4, false, false);
    struct Case {
        int nCode, nMode;
        std::string text;
    };
    const Case cases[] = {
        {2, 0, "SM, JO"},
        {2, 1, "Smith, Jones"},
        {2, 2, "(SM) Smith, (JO) Jones"},
        {5, 0, "R1, L"},
        {5, 1, "Room 1, Lab"},
        {7, 0, "*2"},
        {8, 0, "T1 Mo:" + period3 + ", Pending, T2 Tu:" + period4},
        {9, 0, ""},
        {11, 0, "1"},
        {12, 0, "2"},
        {3, 0, "1A"},
        {6, 0, "???"},
        {17, 0, "T7,T9"},
        {99, 0, "???"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nCode);
        EXPECT_EQ(m.GetText(c.nCode, c.nMode), c.text);
    }
    // These ids are a second way to the same texts; the expected values equal those of codes 2 and
    // 11 in the table above.
    EXPECT_EQ(m.GetTextById(28007), "SM, JO");
    EXPECT_EQ(m.GetTextById(28018), "1");
    // An unplaced card's time reads in the user's language.
    RegisterTranslation("#6134", "Neumiestnená");
    EXPECT_EQ(m.GetText(8, 0), "T1 Mo:" + period3 + ", Neumiestnená, T2 Tu:" + period4);
    // Registered translations outlive the objects of this test, so they are removed before later
    // tests compare untranslated texts.
    ClearTranslations();

    // Cards: only the placed cards' rooms, and no card times.
    CMHodina cards;
    // The Boys' placed card was given no room, so R1 does not appear although the lesson allows
    // it.
    cards.AddPlacedKarta(pGirls);
    cards.AddPlacedKarta(pBoys);
    EXPECT_EQ(cards.GetText(5, 0), "L");
    EXPECT_EQ(cards.GetText(8, 0), "");
    EXPECT_EQ(cards.GetText(7, 0), "2");  // two placed cards of one period each

    // Without placed cards no term is used.
    CMHodina unplaced;
    unplaced.AddHodina(s.Lesson({s.Group(s.c1B, "Boys")}, {s.smith}, 1, 0));
    EXPECT_EQ(unplaced.GetText(11, 0), "0");
    EXPECT_EQ(unplaced.GetText(12, 0), "0");
}

TEST(MHodinaTest, SeminarGroupsAndSeminarColumns) {
    School s;
    CHodina* pFirst = s.SeminarLesson({s.c1A}, 2);
    CHodina* pSecond = s.SeminarLesson({s.c1A, s.c1B}, 3);
    CMHodina m;
    m.SetContextObject(s.c1A);
    m.SetContextObject(s.math);
    m.AddHodina(pFirst);
    m.AddHodina(pSecond);
    m.AddHodina(s.Lesson({s.Group(s.c1A, "whole")}, {s.smith}, 1, 0));
    // The whole-class lesson adds no number here, but it makes the content mixed, which the group
    // text below reports with a text of its own.
    EXPECT_EQ(m.GetText(9, 0), "1, 2");
    EXPECT_TRUE(m.m_bSeminar);
    EXPECT_EQ(m.GetText(4, 0), TranslateText("#2609"));

    CMHodina seminars;
    seminars.SetContextObject(s.c1A);
    seminars.SetContextObject(s.math);
    seminars.AddHodina(pFirst);
    seminars.AddHodina(pSecond);
    EXPECT_EQ(seminars.GetGroupCount(), 2);
    EXPECT_EQ(seminars.GetCoveredGroupsMask(), std::uint64_t{3});
    CMHodina column;
    // Columns count from 0 and seminar groups from 1, so column 1 holds group 2, the second
    // seminar lesson.
    seminars.FillForGroup(1, column);
    EXPECT_EQ(column.GetSingleHodina(), pSecond);
    EXPECT_EQ(column.m_nSeminarGroup, 2);
    EXPECT_FALSE(seminars.IsGroupUncovered(1));
    // The busiest seminar group sets the total: 3 against 2 periods.
    EXPECT_EQ(seminars.GetText(7, 0), "*3");
}

TEST(MHodinaTest, CreateHodinaForAnEmptyCell) {
    School s;
    CMHodina foreign;
    foreign.SetContextObject(s.c1A);
    foreign.SetContextObject(s.math);
    // The refusal is silent: the descriptor stays empty and the year gains no lesson.
    foreign.AddHodinaForSkupina(s.Group(s.c1B, "Boys"));  // not a group of the cell's class
    EXPECT_TRUE(foreign.IsEmpty());
    EXPECT_EQ(CountLessonsOf(s.rok, s.math), 0);

    CMHodina cell;
    cell.SetContextObject(s.c1A);
    cell.SetContextObject(s.math);
    cell.SetContextObject(s.rok.FindTermByIndex(1));
    // The new lesson takes its subject and term from the context and starts with one card, so the
    // context has to be complete before this call.
    cell.AddHodinaForSkupina(s.Group(s.c1A, "Girls"));
    const CHodina* pNew = cell.GetSingleHodina();
    ASSERT_NE(pNew, nullptr);
    EXPECT_EQ(pNew->m_pPredmet, s.math);
    EXPECT_EQ(pNew->m_pTermDef, s.rok.FindTermByIndex(1));
    EXPECT_EQ(pNew->m_nCount, 1);
    EXPECT_EQ(pNew->m_lstKarty.GetCount(), 1);
    EXPECT_EQ(s.rok.m_lstHodiny.IndexOf(pNew), 0);
    // Girls now have 1 period and Boys 0. The larger value is the total, and the difference brings
    // the star.
    EXPECT_EQ(cell.GetText(7, 0), "*1");  // Boys have nothing

    // A cell that is not empty gets no further lesson.
    cell.AddSeminarHodina();
    EXPECT_EQ(CountLessonsOf(s.rok, s.math), 1);
}
