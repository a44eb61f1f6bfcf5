// The teacher, room, relationship, lesson-term, same-time, distribution and information
// rules over the real helpers of small hand-made years: which constraints and checks each
// setting builds, and the values the checks see.

#include <gtest/gtest.h>

#include <algorithm>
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
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/model/CDelenieHelper.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CParameterKartaPozicia.h"
#include "engine/model/CParameterKartaUcebna.h"
#include "engine/model/CRokHelper.h"
#include "engine/model/CTriedaHelper.h"
#include "engine/model/CTriedaPredmetHelper.h"
#include "engine/model/CUcitelHelper.h"
#include "lessons/CVztah.h"
#include "model/CCustomFields.h"
#include "model/CDraftZlavaObject.h"
#include "model/CObdobie.h"
#include "model/CPeriod.h"
#include "model/RokTypes.h"
#include "platform/Translate.h"
#include "records/CSkupina.h"
#include "records/CVolno.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_gen_test::TinyYear;

// A test changes the year's records first, then calls Build, then reads constraints through the
// helpers of the new model. Settings changed after Build show up in the constraints only after
// another Build. The member order matters: alg is declared last, so it is destroyed first, while
// the year and the host it was given pointers to still exist.
struct RuleFixture : ::testing::Test {
    std::unique_ptr<TinyYear> pYear = std::make_unique<TinyYear>();
    std::unique_ptr<CHeadlessGeneratorHost> host = MakeQuietHost();
    std::unique_ptr<CAlgoritmus> alg;

    // Goes through pYear at every call, so after Fresh it gives the new year. A pointer to a
    // record of the old year must be fetched again.
    TinyYear& Y() { return *pYear; }
    /// A new year; the generator over the old one goes first.
    void Fresh() {
        alg.reset();
        // The assignment destroys the previous year together with what it owns, which is why the
        // generator pointing into it has to be gone by now.
        pYear = std::make_unique<TinyYear>();
    }
    // Can be called again on the same year: the records stay and the model is made anew from their
    // current settings. Helpers, constraints and checks taken from the previous model are invalid
    // afterwards and must be looked up again.
    void Build() {
        // Without this reset make_unique would construct the second generator while the first one
        // still stood over the same year, since the old object is destroyed only by the
        // assignment.
        alg.reset();
        alg = std::make_unique<CAlgoritmus>(&Y().rok, "", false, nullptr, false, host.get());
        alg->BuildModel();
    }
    // Walks the helper's constraints in list order and keeps those that downcast to T. Asking for
    // a base type therefore gathers its derived rules too: CPodmUcitelLimit catches the gap and
    // the consecutive rules of a teacher. The order of the result is the order in the list, and
    // some tests index into it.
    template <class T>
    static std::vector<T*> All(CHelper* pHelper) {
        std::vector<T*> out;
        for (CObject* p : pHelper->m_Podmienky)
            if (auto* q = DynamicDowncast<T>(p)) out.push_back(q);
        return out;
    }
    // Gives the first match in list order, or null when the helper has no such constraint. Where a
    // helper can hold several of one type, use All and choose by something more exact, as
    // MathDistribution does.
    template <class T>
    static T* Find(CHelper* pHelper) {
        const std::vector<T*> all = All<T>(pHelper);
        return all.empty() ? nullptr : all.front();
    }
    // The index is the position in the constraint's own list of checks, so a test that names a
    // check by number relies on the order in which the rule adds them. Compare the list's count or
    // Types first, because nothing here guards the index.
    static CCheck* CheckAt(CPodmienka* pPodmienka, int i) {
        return static_cast<CCheck*>(pPodmienka->m_lstChecks.GetAt(i));
    }
    // Comparing the whole vector verifies the number and the order of the checks as well as their
    // type codes; an extra check fails the test just as a missing one does.
    static std::vector<int> Types(CPodmienka* pPodmienka) {
        std::vector<int> out;
        for (CObject* p : pPodmienka->m_lstChecks) out.push_back(static_cast<CCheck*>(p)->m_nTyp);
        return out;
    }
    // The relationship goes into the year at once, but the returned pointer lets the test set
    // importance, mode or scope afterwards, as long as that happens before Build. An empty subject
    // list is allowed and is used on purpose by one test.
    CVztah* AddVztah(int nTyp, std::vector<CPredmet*> predmety) {
        auto* p = new CVztah;
        p->SetTyp(nTyp);
        for (CPredmet* s : predmety) p->m_lstPredmety.AddTail(s);
        Y().rok.m_lstVztahy.Add(p);
        return p;
    }
    /// A new division of the class with two groups.
    std::vector<CSkupina*> AddRuleDivision(CTrieda* pTrieda) {
        // Read once, before the loop, so both groups carry the same division number. The current
        // count serves as the next free number: a class with one division gives its new groups
        // number 1.
        const int nDelenie = pTrieda->m_nDeleniaCount;
        std::vector<CSkupina*> groups;
        for (const char* pszName : {"g1", "g2"}) {
            auto* pSkupina = new CSkupina;
            pSkupina->m_strNazov = pszName;
            pSkupina->m_nDelenie = nDelenie;
            pSkupina->m_pTrieda = pTrieda;
            // A group has to be known in two places: the class it divides and the year's own list
            // of groups.
            pTrieda->AddSkupina(pSkupina);
            Y().rok.AddSkupina(pSkupina);
            groups.push_back(pSkupina);
        }
        // Done after both groups are in, so that the renumbering sees the complete division.
        pTrieda->RenumberSkupina();
        return groups;
    }
    CTriedaHelper* Trieda(CTrieda* p) { return alg->GetHelperAs<CTriedaHelper>(p); }
    /// The distribution rule of Math in the first class (null when none was built).
    CPodmVztahRovnomerne* MathDistribution() {
        CTriedaPredmetHelper* pMath = Trieda(Y().c1)->GetTriedaPredmetHelper(Y().s1, false);
        // The class has no helper for the subject, so no rule can hang on it; the caller gets null
        // instead of a rule of some other subject.
        if (!pMath) return nullptr;
        CPodmVztahRovnomerne* pFound = nullptr;
        // The class helper lists the distribution rules of its various subjects together, so the
        // right one is recognised by the subject helper it belongs to. The loop does not stop at a
        // match: with several matches the last one would be returned.
        for (CPodmVztahRovnomerne* p : All<CPodmVztahRovnomerne>(Trieda(Y().c1)))
            if (p->GetHelper() == pMath) pFound = p;
        return pFound;
    }
    CUcitelHelper* Ucitel(CUcitel* p) { return alg->GetHelperAs<CUcitelHelper>(p); }
    CHodinaHelper* Lesson(CHodina* p) { return alg->GetHelperAs<CHodinaHelper>(p); }
};

// --- teachers ------------------------------------------------------------------------------------

TEST_F(RuleFixture, TeacherGapAndConsecutiveLimits) {
    struct SCase {
        const char* m_pszWhat;
        bool m_bGlobalGaps;
        int m_nOwnGapsWeek;  // -1: the teacher's own flag off
        // A code and not a number of gaps: in the rows below 1 gives a daily limit of 2, 2 gives a
        // daily limit of 1, and 0 gives no daily rule.
        int m_nGapsDayCode;
        int m_nConsecutive;  // the teacher's own limit
        std::vector<std::string> m_names;
        std::vector<int> m_limits;
    };
    const std::vector<SCase> cases = {
        {"day code 2 is at most one gap",
         true,
         -1,
         2,
         3,
         {"CPodmUcitelDiery", "CPodmUcitelDieryDen", "CPodmUcitelZaSebou"},
         {4, 1, 3}},
        {"day code 1 is at most two gaps",
         true,
         -1,
         1,
         3,
         {"CPodmUcitelDiery", "CPodmUcitelDieryDen", "CPodmUcitelZaSebou"},
         {4, 2, 3}},
        {"own week limit 0 beats the global 4", true, 0, 0, 3, {"CPodmUcitelDiery", "CPodmUcitelZaSebou"}, {0, 3}},
        {"global switch off: no gap rule at all", false, 2, 2, 3, {"CPodmUcitelZaSebou"}, {3}},
        {"consecutive limit 0 builds nothing", true, -1, 0, 0, {"CPodmUcitelDiery"}, {4}},
    };
    // The rows share one year, so the body has to write each setting it depends on in every turn;
    // a setting left out would carry over from the row before.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.m_pszWhat);
        Y().rok.m_bUcitelDiery = c.m_bGlobalGaps;
        // Stays 4 in every row, also where the global switch is off, so the row without gap rules
        // shows that the switch alone removes them, the teacher's own limits included.
        Y().rok.m_nUcitelDiery = 4;
        Y().rok.m_bUcitelZaSebou = true;
        // The -1 of a row turns into a cleared flag with limit 0, while 0 turns into a set flag
        // with limit 0. That keeps "no own limit" (the global 4 applies) apart from "no gaps
        // allowed" (limit 0).
        Y().t1->m_bMaxGapsWeek = c.m_nOwnGapsWeek >= 0;
        Y().t1->m_nMaxGapsWeek = std::max(c.m_nOwnGapsWeek, 0);
        Y().t1->m_nMaxGapsDayCode = c.m_nGapsDayCode;
        // The flag is set in every row, so in the last one it is the limit of 0 that keeps the
        // consecutive rule from being built.
        Y().t1->m_bMaxConsecutive = 1;
        Y().t1->m_nMaxConsecutive = c.m_nConsecutive;
        Build();
        std::vector<std::string> names;
        std::vector<int> limits;
        for (CObject* p : Ucitel(Y().t1)->m_Podmienky)
            if (auto* q = DynamicDowncast<CPodmUcitelLimit>(p)) {
                names.push_back(q->m_sName);
                limits.push_back(q->GetLimit());
                // The limit is held twice, by the constraint and by its first check; the two have
                // to agree, since a change to one of them alone would make the rule judge by a
                // different number than it shows.
                EXPECT_EQ(CheckAt(q, 0)->m_nLimit, q->GetLimit());
            }
        EXPECT_EQ(names, c.m_names);
        EXPECT_EQ(limits, c.m_limits);
    }
}

TEST_F(RuleFixture, TeacherGapRuleTypesAndPeriodsADay) {
    // The first of two builds over the same year. The settings made here stay in force for the
    // second build, which only adds to them: the teacher's maximum of 5 periods a day, for
    // example, still yields the 8 at the end of the last list.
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

    // Swaps the kind of the gap check (69 in place of 22) and raises its importance from normal to
    // high; the constraint class that holds it remains the same.
    Y().rok.m_bAlternativeGapRule = true;
    Y().t1->m_nMinPeriodsPerDay = 2;
    Y().t1->m_bMaxDaysWeek = 1;
    Y().t1->m_nMaxDaysWeek = 4;
    Build();
    // Looked up again because the second Build destroyed the model the earlier pointer led into.
    pGaps = Find<CPodmUcitelDiery>(Ucitel(Y().t1));
    EXPECT_EQ(Types(pGaps), std::vector<int>{69});
    EXPECT_EQ(CheckAt(pGaps, 0)->m_nImportance, ImportanceHigh);
    // The minimum of 2 periods and the limit of 4 days bring two more checks, placed before the
    // check of the maximum. The next test relies on this order when it reads index 1.
    EXPECT_EQ(Types(Find<CPodmUcitelMinMaxHodinDen>(Ucitel(Y().t1))), (std::vector<int>{5, 19, 8}));
}

TEST_F(RuleFixture, TeacherDaysAWeekAskNoMoreThanThePeriodsAndTimeOffGive) {
    // "At least the allowed days" beside "at least two periods a day": a teacher whose periods
    // or free days cannot fill the allowed days is asked for the days he can fill.
    Y().t1->m_bPeriodsPerDay = 1;
    // This minimum decides how many days can be filled. Seven periods at two a day fill three days
    // with one left over, and ten would fill five, which the allowed four then cap.
    Y().t1->m_nMinPeriodsPerDay = 2;
    Y().t1->m_nMaxPeriodsPerDay = 6;
    Y().t1->m_bMaxDaysWeek = 1;
    Y().t1->m_nMaxDaysWeek = 4;
    CHodina* pMath = Y().rok.m_lstHodiny.GetAt(0);
    // Days need not begin at period 0, so the time off is placed relative to the year's first
    // period.
    const int nFirst = Y().rok.GetFirstPeriod();
    struct SCase {
        int m_nCards;
        std::vector<std::pair<int, int>> m_off;  ///< (day, period) of the teacher's time off; period -1: the whole day
        int m_nLimit;
    };
    const std::vector<SCase> cases = {
        // more cards from row to row: cards are only ever added
        {2, {}, 1},                                // two periods fill one day
        {7, {}, 3},                                // seven periods fill three days
        {10, {}, 4},                               // enough periods and days: the allowed days
        {10, {{0, -1}, {1, -1}}, 3},               // two whole days off
        {10, {{0, -1}, {1, -1}, {2, nFirst}}, 3},  // a day with one period off still holds two
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.m_nCards);
        pMath->m_nCount = c.m_nCards;
        // Brings the lesson's cards up to the new count. Both steps are needed: the count alone
        // creates no cards.
        Y().rok.CreateMissingKarta(pMath);
        // Opens the whole grid again before the row's own time off is set, where -1 stands for
        // every value of a coordinate. Without it the days closed in one row would still be closed
        // in the next.
        Y().t1->m_pVolno->AccessCellsAt(-1, -1, -1, -1, nullptr, CVolno::OpSet(kVolnoAvailable));
        for (const auto& [d, h] : c.m_off)
            Y().t1->m_pVolno->AccessCellsAt(-1, -1, d, h, nullptr, CVolno::OpSet(kVolnoUnavailable));
        Build();
        auto* pMinMax = Find<CPodmUcitelMinMaxHodinDen>(Ucitel(Y().t1));
        // Stops the test if the list differs, because the next line reads the check at index 1 and
        // would otherwise look at another check.
        ASSERT_EQ(Types(pMinMax), (std::vector<int>{5, 19, 8}));
        // With two of the five days off three remain, so the limit is 3 although ten periods could
        // fill five days and the setting allows four. Closing one more period on a third day
        // changes nothing, as that day still has two periods free.
        EXPECT_EQ(CheckAt(pMinMax, 1)->m_nLimit, c.m_nLimit);
    }
    // A day of the teacher with a single free period is no teaching day.
    Y().t1->m_pVolno->AccessCellsAt(-1, -1, -1, -1, nullptr, CVolno::OpSet(kVolnoUnavailable));
    // Together with the next step the week now has three days with one free period, one day fully
    // open and one closed. Just the open day can hold the two periods a day asks for, hence a
    // limit of 1 despite the ten cards.
    for (int d = 0; d < 3; ++d)
        Y().t1->m_pVolno->AccessCellsAt(-1, -1, d, nFirst, nullptr, CVolno::OpSet(kVolnoAvailable));
    Y().t1->m_pVolno->AccessCellsAt(-1, -1, 3, -1, nullptr, CVolno::OpSet(kVolnoAvailable));
    Build();
    EXPECT_EQ(CheckAt(Find<CPodmUcitelMinMaxHodinDen>(Ucitel(Y().t1)), 1)->m_nLimit, 1);
}

// --- rooms ---------------------------------------------------------------------------------------

struct RoomFixture : RuleFixture {
    // The three pointers lead into the current year and are set by SetUpRooms. After Fresh they
    // are stale until SetUpRooms runs again.
    CUcebna* big = nullptr;
    CUcebna* small = nullptr;
    CHodina* lesson = nullptr;

    // Makes two rooms and lets the first lesson need both at once: two slots with one candidate
    // room each. Call it on a year that has no such rooms yet and before Build. A capacity of -1
    // means unknown; a student count of 0 is allowed.
    void SetUpRooms(int nBig, int nSmall, int nStudents) {
        big = new CUcebna;
        big->m_strName = big->m_strShortName = "Big";
        big->m_nCapacity = nBig;
        Y().rok.AddUcebna(big);
        small = new CUcebna;
        small->m_strName = small->m_strShortName = "Small";
        small->m_nCapacity = nSmall;
        Y().rok.AddUcebna(small);
        // The lesson is held by the whole class, so its number of students comes from this group.
        Y().c1->GetEntireSkupina()->m_nZiakCount = nStudents;
        lesson = Y().rok.m_lstHodiny.GetAt(0);
        // The slot count and the slot lists belong together: a test that wants one slot has to
        // lower the count and also empty the second list.
        lesson->m_nSlotCount = 2;
        lesson->GetSlotList(0).AddTail(big);
        lesson->GetSlotList(1).AddTail(small);
        // Needed after any change to the slot lists, before Build. Tests that edit the lists
        // further call it once more.
        lesson->RebuildSlotUcebna();
    }
    // Leads to the first card of the lesson in the current model, looked up afresh at each call,
    // so it stays usable across builds.
    CKartaHelper* Card() { return static_cast<CKartaHelper*>(Lesson(lesson)->m_Karty.GetAt(0)); }
    void ChooseRooms() {
        // Value 0 is an index into the slot's candidates, not a room number; with one candidate in
        // each slot it picks Big for the first and Small for the second. It expects two slots, so
        // the tests that cut the lesson down to one set that slot themselves.
        for (int i = 0; i < 2; ++i) Card()->GetRoomSlot(i)->m_pParameter->SetValue(0);
    }
    // The upper bound of the check's expression, which these tests read as the number of students
    // without a seat. While a slot has no room yet it gives 0, so rooms must be chosen before the
    // value says anything.
    static int Excess(CCheck* pCheck) { return pCheck->m_pBody->GetMaxValue(); }
};

TEST_F(RoomFixture, CapacityOfTwoRoomsAndTheTolerance) {
    struct SCase {
        int m_nStudents;
        int m_nTolerance;
        int m_nExcess;          // of the first check
        int m_nTolerantExcess;  // of the second; -1 no second check
        // Follows the plain capacity and not the tolerated one: 33 students in 30 seats are a
        // problem of the definition even at 10 percent, where the tolerant check finds a seat for
        // everyone.
        bool m_bProblem;
    };
    // Without a tolerance 35 students in 20 + 10 seats leave 5 over. At 10 percent the rooms take
    // 22 + 11 = 33, so 34 students break the plain check by 4 and the tolerant one by 1. The
    // tolerance is rounded for each room and then added up.
    const std::vector<SCase> cases = {
        {25, -1, 0, -1, false}, {35, -1, 5, -1, true},
        {30, 10, 0, 0, false},  {33, 10, 3, 0, true},  // 20 -> 22 and 10 -> 11 seat 33
        {34, 10, 4, 1, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.m_nStudents);
        // SetUpRooms adds two rooms to the year, so each row needs an unused one; otherwise the
        // rooms and slot entries of earlier rows would pile up.
        Fresh();
        SetUpRooms(20, 10, c.m_nStudents);
        Y().rok.m_nKapacitaTolerancia = c.m_nTolerance;
        Build();
        auto* pKapacita = Find<CPodmKartaUcebnaKapacita>(Card());
        ASSERT_NE(pKapacita, nullptr);
        EXPECT_EQ(pKapacita->HasZlavaKey(ProblemKindCapacity), c.m_bProblem);
        // A tolerance of -1 means none is set and leaves the plain check alone. With a tolerance
        // the plain check keeps index 0 and the tolerant one follows at index 1.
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
    // Reduces the lesson to the room Big: the count, the second list and the rebuilt slots all
    // have to change, or Small would still take part.
    lesson->m_nSlotCount = 1;
    lesson->GetSlotList(1).RemoveAll();
    lesson->RebuildSlotUcebna();
    Y().rok.m_nKapacitaTolerancia = 10;
    Build();
    auto* pKapacita = Find<CPodmKartaUcebnaKapacita>(Card());
    Card()->GetRoomSlot(0)->m_pParameter->SetValue(0);
    // The plain check goes on counting against the 25 real seats, 28 - 25 = 3, even though the
    // tolerance seats everyone.
    EXPECT_EQ(Excess(CheckAt(pKapacita, 0)), 3);
    EXPECT_EQ(Excess(CheckAt(pKapacita, 1)), 0) << "ceil(25 x 1.1) = 28";
    // One student more than the rounded limit of 28. The count is taken up by the new model, so
    // Build has to follow, and the constraint and the chosen room have to be fetched and set
    // again.
    Y().c1->GetEntireSkupina()->m_nZiakCount = 29;
    Build();
    pKapacita = Find<CPodmKartaUcebnaKapacita>(Card());
    Card()->GetRoomSlot(0)->m_pParameter->SetValue(0);
    EXPECT_EQ(Excess(CheckAt(pKapacita, 1)), 1);
    CChybaItem item(alg->GetEkvivalenciaPool());
    pKapacita->FillErrorItem(item);
    pKapacita->ReportErrors(item);
    // The message compares the students with the real capacity, 25, and not with the tolerated 28.
    EXPECT_EQ(item.m_TextAppend, "29>25");
}

TEST_F(RoomFixture, NoCapacityRuleWhereEveryRoomSeatsTheStudents) {
    // A rule that no choice of rooms could break is not made; a room of known capacity that is
    // too small, however, keeps it (an unknown capacity counts as seating them).
    struct SCase {
        int m_nBig;
        int m_nSmall;
        int m_nStudents;
        bool m_bRule;
    };
    // The rooms are judged singly here and not by their sum: 11 students would fit into 20 + 10
    // seats, yet Small with 10 is too small by itself, so the rule is made. With 10 students both
    // rooms suffice and it is left out. Beside an unknown room, 39 seats for 40 students keep the
    // rule and 40 seats drop it.
    for (const SCase& c : {SCase{20, 10, 10, false}, SCase{20, 10, 0, false}, SCase{20, 10, 11, true},
                           SCase{-1, -1, 40, false}, SCase{-1, 40, 40, false}, SCase{-1, 39, 40, true}}) {
        SCOPED_TRACE(std::to_string(c.m_nBig) + " " + std::to_string(c.m_nSmall) + " " + std::to_string(c.m_nStudents));
        Fresh();
        SetUpRooms(c.m_nBig, c.m_nSmall, c.m_nStudents);
        Build();
        EXPECT_EQ(Find<CPodmKartaUcebnaKapacita>(Card()) != nullptr, c.m_bRule);
    }
}

TEST_F(RoomFixture, UnknownCapacityShowsNoViolation) {
    // Small alone would be 30 seats short, which is why the constraint exists at all; the unknown
    // capacity of Big then keeps its excess at 0, even with both rooms chosen.
    SetUpRooms(-1, 10, 40);
    Build();
    auto* pKapacita = Find<CPodmKartaUcebnaKapacita>(Card());
    EXPECT_FALSE(pKapacita->HasZlavaKey(ProblemKindCapacity)) << "an unknown room may seat them";
    ChooseRooms();
    EXPECT_EQ(Excess(CheckAt(pKapacita, 0)), 0);
}

TEST_F(RoomFixture, DraftGroupOfTheCapacityMakesItStrictOrSwitchesItOff) {
    // The draft panel's "Classroom capacity" group: held strictly the rule binds (the tolerant
    // check when the year has a tolerance), relaxed it stays normal, switched off it is gone.
    struct SCase {
        const char* m_pszWhat;
        bool m_bDraft;
        bool m_bActive;
        bool m_bRelax;
        int m_nTolerance;
        int m_nPlain;     // importance of the plain check; kNone no constraint
        int m_nTolerant;  // importance of the tolerant check; kNone none
    };
    constexpr int kNone = -100;
    // The importance of the tolerant check outside draft mode is read from a model built for this
    // purpose, so the relaxed row compares against the rule's own default instead of a number
    // written here. The year left behind does no harm, because each row starts with Fresh.
    const int nTolerantDefault = [&] {
        Fresh();
        SetUpRooms(20, 10, 25);
        Y().rok.m_nKapacitaTolerancia = 10;
        Build();
        return CheckAt(Find<CPodmKartaUcebnaKapacita>(Card()), 1)->m_nImportance;
    }();
    const std::vector<SCase> cases = {
        {"no draft", false, false, false, -1, ImportanceNormal, kNone},
        {"strict", true, true, false, -1, ImportanceStrict, kNone},
        {"strict with a tolerance", true, true, false, 10, ImportanceNormal, ImportanceStrict},
        {"relaxed", true, true, true, 10, ImportanceNormal, nTolerantDefault},
        {"switched off", true, false, false, -1, kNone, kNone},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.m_pszWhat);
        Fresh();
        // The 25 students fit the 30 seats together but not the 10 of Small, so the rule would be
        // built if the group did not interfere. A missing constraint in the last row is therefore
        // the group's doing.
        SetUpRooms(20, 10, 25);
        Y().rok.m_nKapacitaTolerancia = c.m_nTolerance;
        Y().rok.m_bDraftMode = c.m_bDraft;
        // The state belongs to the year and has to be set before Build reads it. In the first row
        // the group is inactive too, but draft mode is off, so the rule is built with its normal
        // importance.
        Y().rok.FindZlava(ZlavaGroup2048)->SetState(c.m_bActive, c.m_bRelax);
        Build();
        auto* pKapacita = Find<CPodmKartaUcebnaKapacita>(Card());
        ASSERT_EQ(pKapacita != nullptr, c.m_nPlain != kNone);
        // A null constraint is what the row expects here, as the assertion above has confirmed, so
        // there are no checks to look at.
        if (!pKapacita) continue;
        EXPECT_EQ(CheckAt(pKapacita, 0)->m_nImportance, c.m_nPlain);
        // The row "strict with a tolerance" shows where the strictness lands: the plain check
        // remains normal and the tolerant one turns strict, so only the tolerated seats bind.
        ASSERT_EQ(pKapacita->m_lstChecks.GetCount(), c.m_nTolerant == kNone ? 1 : 2);
        if (c.m_nTolerant != kNone) {
            EXPECT_EQ(CheckAt(pKapacita, 1)->m_nImportance, c.m_nTolerant);
        }
    }
}

TEST_F(RoomFixture, PriorityChecksFollowTheRoomLevels) {
    struct SCase {
        int m_nFirstSection;  // sections 0..3 are the levels 1..4
        int m_nSecondSection;
        bool m_bConstraint;
        int m_nStrict;
        int m_nOptimize;
    };
    // Levels 2 and 4 give a strict check and an optimisation; 1 and 2 differ without an emergency
    // room, so the optimisation stands alone. When both rooms have level 4 the constraint exists
    // but holds no check, and when both have level 2 it is not built at all.
    const std::vector<SCase> cases = {{1, 3, true, 1, 1}, {0, 1, true, 0, 1}, {3, 3, true, 0, 0}, {1, 1, false, 0, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.m_nFirstSection * 10 + c.m_nSecondSection);
        Fresh();
        SetUpRooms(30, 30, 10);
        // From two slots with one room each to one slot with two candidate rooms: a priority rule
        // needs a choice between rooms.
        lesson->m_nSlotCount = 1;
        lesson->GetSlotList(1).RemoveAll();
        lesson->GetSlotList(0).AddTail(small);
        CObList first, second;
        first.AddTail(big);
        second.AddTail(small);
        // The level of a room comes from the special list it is put into: the constant is the
        // first section, and the row's number is added to reach the others.
        lesson->AddSlotUcebny(0, first, UcebnaSpecialOptimal + c.m_nFirstSection);
        lesson->AddSlotUcebny(0, second, UcebnaSpecialOptimal + c.m_nSecondSection);
        lesson->RebuildSlotUcebna();
        Build();
        auto* pPriorita = Find<CPodmKartaUcebnaPriorita>(Card());
        ASSERT_EQ(pPriorita != nullptr, c.m_bConstraint);
        if (!pPriorita) continue;
        EXPECT_EQ(pPriorita->m_lstStrict.GetCount(), c.m_nStrict);
        EXPECT_EQ(pPriorita->m_lstOptimize.GetCount(), c.m_nOptimize);
        // From here on a level 4 room beside a better one is needed, which among the rows is the
        // first: Big has level 2 and Small level 4.
        if (c.m_nStrict == 0) continue;
        // The emergency room (level 4) breaks the low check and costs 4 points of optimisation.
        CParameterKartaUcebna* pRoom = Card()->GetRoomSlot(0)->m_pParameter;
        // The order of the candidates inside the slot is not assumed. If candidate 0 has level 4
        // it is the emergency room, otherwise candidate 1 is; 1 - nEmergency is then the better
        // room.
        const int nEmergency = Card()->GetRoomSlot(0)->m_pPotrebna->m_aPriorita[0] == 4 ? 0 : 1;
        pRoom->SetValue(nEmergency);
        auto* pStrict = static_cast<CCheck*>(pPriorita->m_lstStrict.GetAt(0));
        EXPECT_FALSE(pStrict->IsSatisfied());
        EXPECT_EQ(pStrict->m_nImportance, ImportanceLow);
        EXPECT_EQ(static_cast<CCheck*>(pPriorita->m_lstOptimize.GetAt(0))->m_pBody->GetMaxValue(), 4);
        // The same check is read again after the room changes, without a new Build: its value
        // follows the parameter.
        pRoom->SetValue(1 - nEmergency);
        EXPECT_TRUE(pStrict->IsSatisfied());
    }
}

// --- relationships ---------------------------------------------------------------------------------

TEST_F(RuleFixture, RelationshipChecksPerKind) {
    struct SCase {
        int m_nTyp;
        int m_nPrvaAleboPosledna;
        std::vector<int> m_types;
    };
    const std::vector<SCase> cases = {
        {VztahMusiaVJedenDenAnyOrder, 0, {51}}, {VztahMusiaVJedenDen, 0, {51, 44}},
        {VztahMusiaZaSebouAnyOrder, 0, {41}},   {VztahMusiaZaSebou, 0, {42}},
        {VztahNesmuVJedenDen, 0, {34}},         {VztahNesmuZaSebou, 0, {57}},
        {VztahPrvaAleboPosledna, 0, {44}},      {VztahPrvaAleboPosledna, 1, {45}},
        {VztahPrvaAleboPosledna, 2, {46}},
    };
    CPredmet* pThird = Y().AddSubject("Bio");
    // Gives the second subject cards in 1A. Without them a relationship would have a missing side
    // in this class, which is a case of its own tested below.
    Y().AddLesson(pThird, {Y().t2}, {Y().c1->GetEntireSkupina()}, 2);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.m_nTyp * 10 + c.m_nPrvaAleboPosledna);
        // The year is shared by all rows, so the previous relationship has to go; otherwise the
        // first match could belong to an earlier row.
        Y().rok.m_lstVztahy.RemoveAll();
        CVztah* pVztah = AddVztah(c.m_nTyp, {Y().s1, pThird});
        // Tells first, last or either apart for the kind VztahPrvaAleboPosledna, where it selects
        // the check 44, 45 or 46. It is 0 in the rows of the other kinds.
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
            // One lesson of Math and one of the third subject: the area joins the cards of both
            // subjects named in the relationship.
            EXPECT_EQ(pFirst->m_Hodiny.GetCount(), 2);
        }
        Y().rok.m_lstVztahy.RemoveAll();
    }
}

TEST_F(RuleFixture, MustFollowWithAMissingSide) {
    CPredmet* pThird = Y().AddSubject("Bio");
    CVztah* pVztah = AddVztah(VztahMusiaZaSebou, {Y().s1, pThird});
    // Extends the relationship to every class, so 2A gets the constraint as well, although neither
    // subject is taught there.
    pVztah->m_bVsetkyTriedy = 1;
    Build();
    auto* pFirst = Find<CPodmVztahMusiaZaSebou>(Trieda(Y().c1));
    ASSERT_NE(pFirst, nullptr);
    EXPECT_TRUE(pFirst->HasZlavaKey(ProblemKindDefinition)) << "Bio has no cards in 1A";
    // The side that does have cards is kept as the problem area, so the report can point at the
    // Math lesson although the rule could build no check.
    ASSERT_NE(pFirst->m_pProblemPlocha, nullptr);
    EXPECT_TRUE(pFirst->m_pProblemPlocha->ContainsHodina(Y().rok.m_lstHodiny.GetAt(0)));
    EXPECT_TRUE(pFirst->m_lstChecks.IsEmpty());
    auto* pSecond = Find<CPodmVztahMusiaZaSebou>(Trieda(Y().c2));
    ASSERT_NE(pSecond, nullptr);
    EXPECT_TRUE(pSecond->m_lstZlavaKeys.empty()) << "2A has neither subject: nothing to report";
    // No check here either, but for another reason than in 1A: with both sides missing there is
    // nothing to follow, and no problem key is set.
    EXPECT_TRUE(pSecond->m_lstChecks.IsEmpty());
}

TEST_F(RuleFixture, RuleNamesComeInTheLanguageOfTheirShowingNotOfTheBuild) {
    for (int nTyp : {VztahMusiaZaSebou, VztahMusiaZaSebouAnyOrder}) AddVztah(nTyp, {Y().s1, Y().s2})->m_bVsetkyTriedy = 1;
    Build();
    // The language changes after the build: every name shown is the new language's.
    const std::pair<const char*, const char*> texts[] = {
        {"#3714", "Possible periods"}, {"#1035", "class"}, {"#3473", "Follows"}, {"#3474", "in this order"}};
    // The translations outlast this test, so the texts in force are noted here and registered
    // again at the end.
    std::vector<std::pair<std::string, std::string>> before;
    for (const auto& [pszId, pszText] : texts) {
        // The old text has to be read before the new one replaces it under the same id.
        before.emplace_back(pszId, TranslateText(pszId));
        RegisterTranslation(pszId, pszText);
    }
    std::vector<std::string> names;
    for (CPodmienka* p : All<CPodmVztahMusiaZaSebou>(Trieda(Y().c1))) names.push_back(p->GetUIName());
    // Which of the two rules stands first in the class's list is not what this test is about, so
    // the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Follows", "Follows (in this order)"}));
    auto* pInfo = Find<CPodmI_MoznychHodin>(Trieda(Y().c1));
    ASSERT_NE(pInfo, nullptr);
    CChybaItem item(alg->GetEkvivalenciaPool());
    pInfo->FillErrorItem(item);
    EXPECT_EQ(item.m_Text, "Possible periods (class)") << "the error item's text";
    for (const auto& [strId, strText] : before) RegisterTranslation(strId, strText);
}

TEST_F(RuleFixture, MustNotFollowWithOneSubjectChecksItsCardsAgainstEachOther) {
    AddVztah(VztahNesmuZaSebou, {Y().s1});
    Build();
    auto* pPodmienka = Find<CPodmVztahNesmuZaSebou>(Trieda(Y().c1));
    ASSERT_NE(pPodmienka, nullptr);
    ASSERT_EQ(pPodmienka->m_lstChecks.GetCount(), 1);
    CCheck* pCheck = CheckAt(pPodmienka, 0);
    ASSERT_EQ(pCheck->m_Plochy.GetCount(), 2);
    // The same area object stands on both sides, not just an equal one, which is how a single
    // subject is compared with itself.
    EXPECT_EQ(pCheck->m_Plochy.GetAt(0), pCheck->m_Plochy.GetAt(1));
}

TEST_F(RuleFixture, SubjectsAtTheSameTime) {
    CVztah* pNaraz = AddVztah(VztahPredmetyMusiaNaraz, {Y().s1, Y().s2});
    // An importance of -1 is replaced by normal when the check is built, whereas the low
    // importance of the empty relationship further down is taken as it is.
    pNaraz->m_nImportance = -1;
    CVztah* pTuIstu = AddVztah(VztahPredmetyTuIstuHodinu, {Y().s1});
    // Deliberately different from normal, so the last expectations can tell that this kind ignores
    // the importance it is given.
    pTuIstu->m_nImportance = ImportanceHigh;
    CVztah* pEmpty = AddVztah(VztahPredmetyMusiaNaraz, {});
    pEmpty->m_nImportance = ImportanceLow;
    Build();
    // Rules about subjects running at the same time reach across classes and therefore hang on the
    // root helper, while the same-period rule is found in the class. They come in the order in
    // which the relationships were added, so index 1 is the empty one.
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
    // One relationship of a kind kept by the class and one kept by the root helper, so both places
    // are shown to stay empty.
    AddVztah(VztahPredmetyMusiaNaraz, {Y().s1, Y().s2});
    Y().rok.m_bDraftMode = true;
    Y().rok.m_nRelaxMode = 1;
    Build();
    // Confirms the premise first: were the group still on, the two null results below would have
    // to come from some other cause.
    ASSERT_TRUE(alg->IsZlavaOff(32)) << "draft mode with relaxation 1 switches the relations group off";
    EXPECT_EQ(Find<CPodmVztahTriedy>(Trieda(Y().c1)), nullptr);
    EXPECT_EQ(Find<CPodmVztahTriedy>(alg->GetRootHelper()), nullptr);
}

TEST_F(RuleFixture, DividedClassRelationships) {
    const std::vector<CSkupina*> groups = AddRuleDivision(Y().c1);
    // Two cards for each group with different teachers, so the groups are able to run side by
    // side. The end of the test takes this away.
    CHodina* pG1 = Y().AddLesson(Y().s2, {Y().t1}, {groups[0]}, 2);
    CHodina* pG2 = Y().AddLesson(Y().s2, {Y().t2}, {groups[1]}, 2);
    AddVztah(VztahMusiaVJedenDen, {Y().s1, Y().s2});
    AddVztah(VztahDeleneMusiaVJedenDen, {Y().s2});
    CVztah* pTogether = AddVztah(VztahSubjectGroupsTogether, {Y().s2});
    pTogether->m_nImportance = ImportanceHigh;
    Build();
    auto* pSameDay = Find<CPodmVztahMusiaVJedenDen>(Trieda(Y().c1));
    ASSERT_NE(pSameDay, nullptr);
    EXPECT_EQ(Types(pSameDay), (std::vector<int>{51, 44, 51, 44})) << "kind 9: two checks for each of the two groups";
    auto* pDivided = Find<CPodmVztahDeleneMusiaVJedenDen>(Trieda(Y().c1));
    ASSERT_NE(pDivided, nullptr);
    // The rule is listed among the class's constraints but belongs to the helper of the divided
    // subject, so the two are not interchangeable when looking for the owner.
    EXPECT_EQ(pDivided->GetHelper(), Trieda(Y().c1)->GetTriedaPredmetHelper(Y().s2, false));
    ASSERT_EQ(Types(pDivided), std::vector<int>{51});
    EXPECT_EQ(CheckAt(pDivided, 0)->m_Plochy.GetCount(), 2);
    auto* pGroups = Find<CPodmTriedaVztahSubjectGroupsTogether>(Trieda(Y().c1));
    ASSERT_NE(pGroups, nullptr);
    EXPECT_EQ(pGroups->m_pTarget->GetMaxValue(), 2) << "the larger group needs two starting positions";
    EXPECT_EQ(pGroups->m_pCheck->m_nImportance, ImportanceHigh);
    // The groups' cards at two different positions: three starts where two are needed.
    auto* pCard1 = static_cast<CKartaHelper*>(Lesson(pG1)->m_Karty.GetAt(0));
    auto* pCard2 = static_cast<CKartaHelper*>(Lesson(pG2)->m_Karty.GetAt(0));
    auto* pCard3 = static_cast<CKartaHelper*>(Lesson(pG2)->m_Karty.GetAt(1));
    // The first cards of both groups share position 0 and count as one start. With the remaining
    // cards unplaced the target of two can still be met.
    pCard1->m_pPozicia->SetValue(0);
    pCard2->m_pPozicia->SetValue(0);
    EXPECT_TRUE(pGroups->m_pCheck->IsSatisfied());
    pCard3->m_pPozicia->SetValue(pCard3->m_pPozicia->m_nP);
    // The second card of g1 goes to a position used by neither the shared pair nor the other card
    // of g2, which brings the number of starts to three.
    static_cast<CKartaHelper*>(Lesson(pG1)->m_Karty.GetAt(1))->m_pPozicia->SetValue(2);
    EXPECT_FALSE(pGroups->m_pCheck->IsSatisfied());

    // One teacher for both groups: they cannot run together, so both need their own starts.
    pG2->m_lstUcitelia.RemoveAll();
    // Changes the lesson of the year, which outlives the model; the next Build then sees the same
    // teacher in both groups and needs 2 + 2 = 4 starts instead of 2.
    pG2->m_lstUcitelia.AddTail(Y().t1);
    Build();
    EXPECT_EQ(Find<CPodmTriedaVztahSubjectGroupsTogether>(Trieda(Y().c1))->m_pTarget->GetMaxValue(), 4);
}

TEST_F(RuleFixture, BetweenTheSameBreaksNeedsTheSameBreaks) {
    auto* pBreak = new CPeriod;
    pBreak->m_bBreak = true;
    pBreak->m_nNumber = 3;
    Y().rok.AddPeriod(pBreak);
    CHodina* pMath2 = Y().AddLesson(Y().s1, {Y().t2}, {Y().c2->GetEntireSkupina()}, 1);
    AddVztah(VztahMedziPrestavkami, {Y().s1});
    // Added second, so its constraint is all[1] below. Both kinds share one constraint class and
    // differ in the segments they use: two around the break, or one for the whole day.
    AddVztah(VztahVJedenDenViacTried, {Y().s1});
    Build();
    std::vector<CPodmVztahMedziPrestavkami*> all = All<CPodmVztahMedziPrestavkami>(alg->GetRootHelper());
    ASSERT_EQ(all.size(), 2u);
    EXPECT_TRUE(all[0]->m_lstZlavaKeys.empty());
    EXPECT_EQ(all[0]->m_lstSegmenty.GetCount(), 2) << "before and after the one break";
    EXPECT_EQ(all[0]->m_lstPlochy.GetCount(), 2) << "the Math cards of 1A and of 2A";
    EXPECT_EQ(all[0]->m_lstChecks.GetCount(), 2);
    EXPECT_EQ(all[1]->m_lstSegmenty.GetCount(), 1) << "kind 10: the whole day";
    // 1A's Math before the break and 2A's after it on Monday: each misses the other's segment.
    const int nFirst = alg->GetFirstPeriodIndex();
    // Places the first card of a lesson on Monday. Position values start from 0 at the year's
    // first period, so the number of that period is subtracted from the wanted one.
    auto place = [&](CHodina* pHodina, int nPeriod) {
        CParameterKartaPozicia* pPozicia = static_cast<CKartaHelper*>(Lesson(pHodina)->m_Karty.GetAt(0))->m_pPozicia;
        pPozicia->SetValue(nPeriod - nFirst);
    };
    place(Y().rok.m_lstHodiny.GetAt(0), 2);
    place(pMath2, 4);
    EXPECT_FALSE(all[0]->IsSatisfied());
    CChybaItem item(alg->GetEkvivalenciaPool());
    all[0]->ReportErrors(item);
    CChybaItemRiadok* pRow = item.FindRow(Y().c1);
    ASSERT_NE(pRow, nullptr);
    ASSERT_NE(pRow->m_pVysvietZle, nullptr) << "1A misses the segment where 2A has Math";
    CSIEkvivalenciaPool* pPool = alg->GetEkvivalenciaPool();
    // Monday's period 4 is marked in the row of 1A, because 2A has Math after the break and 1A
    // does not. Its own period 2 is not marked, so the report shows what is missing and not what
    // is there.
    EXPECT_GE(pRow->m_pVysvietZle->GetValue(pPool->GetPosition(0, 0, 0, 4)), 1);
    EXPECT_EQ(pRow->m_pVysvietZle->GetValue(pPool->GetPosition(0, 0, 0, 2)), 0);
    // Moves the card from period 4 to period 1. Both classes now have Math before the break at
    // period 3, and the filters drop to 0 without a rebuild.
    place(pMath2, 1);
    for (CObject* p : all[0]->m_lstFiltre)
        EXPECT_EQ(static_cast<CSInteger*>(p)->GetMaxValue(), 0) << "both in the first segment";

    pBreak->m_nBell = 2;  // the break now belongs to the second bell only
    // Puts 2A on the second bell, where the break applies, while 1A stays without it. The two
    // classes then have no common segments to compare, and the rule reports a problem instead of
    // building checks.
    Y().c2->m_nBell = 2;
    Build();
    all = All<CPodmVztahMedziPrestavkami>(alg->GetRootHelper());
    EXPECT_TRUE(all[0]->HasZlavaKey(ProblemKindDefinition)) << "1A and 2A have different breaks";
    EXPECT_TRUE(all[0]->m_lstChecks.IsEmpty());
    EXPECT_FALSE(all[1]->HasZlavaKey(ProblemKindDefinition)) << "kind 10 does not look at breaks";
}

TEST_F(RuleFixture, DivisionTeacherHeuristicNeedsBlockRules) {
    const std::vector<CSkupina*> groups = AddRuleDivision(Y().c1);
    Y().AddLesson(Y().s2, {Y().t1}, {groups[0]}, 2);
    Y().AddLesson(Y().s2, {Y().t2}, {groups[1]}, 2);
    for (const int nMode : {2, 0, 1}) {
        SCOPED_TRACE(nMode);
        // Mode 1 comes last in the loop, after 2 and 0, and needs no fresh year, since the setting
        // is overwritten and the model rebuilt each time.
        Y().c1->m_nManualnyBlok = nMode;
        Build();
        const std::vector<CPodmH_DelenieJednoznacnyUcitel*> all = All<CPodmH_DelenieJednoznacnyUcitel>(Trieda(Y().c1));
        EXPECT_EQ(all.size(), nMode == 1 ? 2u : 0u) << "only with the block rules of mode 1";
        for (auto* p : all) {
            EXPECT_TRUE(p->IsHeuristic());
            EXPECT_EQ(p->m_lstChecks.GetCount(), 1);
        }
    }
}

TEST_F(RuleFixture, SingleCardRuleOnlyForFewSingleCards) {
    struct SCase {
        int m_nSingles;
        bool m_bBuilt;
    };
    for (const SCase& c : std::vector<SCase>{{4, true}, {20, false}}) {
        SCOPED_TRACE(c.m_nSingles);
        // Cards are added to a lesson and the second row wants another number of them, so each row
        // works on a year of its own.
        Fresh();
        Y().c1->m_nManualnyBlok = 1;
        CHodina* pDouble = Y().AddLesson(Y().s2, {Y().t2}, {Y().c1->GetEntireSkupina()}, 1);
        pDouble->m_nLength = 1;
        Y().rok.m_lstHodiny.GetAt(0)->m_nCount = c.m_nSingles;
        Y().rok.CreateMissingKarta(Y().rok.m_lstHodiny.GetAt(0));
        Build();
        auto* pSingle = Find<CPodmSingleCardRequired>(Trieda(Y().c1));
        EXPECT_EQ(pSingle != nullptr, c.m_bBuilt);
        if (pSingle) {
            EXPECT_EQ(pSingle->m_lstChecks.GetCount(), 1) << "one group";
            // The rule must not complain about an empty timetable, where no gap can be enclosed by
            // cards yet.
            EXPECT_TRUE(pSingle->IsSatisfied()) << "nothing placed leaves no enclosed gap";
            // The expression for the uncovered single cards is registered with the class's helper
            // under this full name, so a changed name would break the lookup.
            EXPECT_NE(Trieda(Y().c1)->FindNamedObject("CPodmSingleCardRequired.nezakryteSingle"), nullptr);
        }
    }
}

// --- even distribution ---------------------------------------------------------------------------------

TEST_F(RuleFixture, EvenDistributionDefaultsAndTooManyCards) {
    struct SCase {
        int m_nCards;
        int m_nLevel;
        bool m_bTooMany;
        std::vector<int> m_types;
    };
    // Five cards go one a day. Ten still fit as two a day on five days, but with eleven some day
    // would get three, so the rule reports too many cards and builds no check. Level 0 builds none
    // either, yet without reporting a problem.
    const std::vector<SCase> cases = {
        {5, 3, false, {8, 17, 14}},  // one a day on five days
        {11, 3, true, {}},           // 11 single cards on 5 days
        {10, 3, false, {8, 17, 14}},
        {5, 0, false, {}},  // level 0: no limits
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.m_nCards);
        Fresh();
        Y().rok.m_lstHodiny.GetAt(0)->m_nCount = c.m_nCards;
        Y().rok.CreateMissingKarta(Y().rok.m_lstHodiny.GetAt(0));
        Y().s1->m_nDistributionLevel = c.m_nLevel;
        Build();
        CPodmVztahRovnomerne* pPodmienka = MathDistribution();
        // The default constraint exists in every row, also where it holds no checks; the rows
        // differ in its contents and not in its presence.
        ASSERT_NE(pPodmienka, nullptr);
        EXPECT_TRUE(pPodmienka->m_bDefault);
        EXPECT_EQ(pPodmienka->HasZlavaKey(ProblemKindTooManyCards), c.m_bTooMany);
        EXPECT_EQ(Types(pPodmienka), c.m_types);
        if (c.m_nCards == 10) {
            EXPECT_EQ(pPodmienka->m_nL4, 2);
            // With ten cards the daily check has normal importance, while the row of five cards at
            // the same level expects it to be high.
            EXPECT_EQ(CheckAt(pPodmienka, 0)->m_nImportance, ImportanceNormal);
        }
        if (c.m_nCards == 5 && c.m_nLevel == 3) {
            EXPECT_EQ(CheckAt(pPodmienka, 0)->m_nImportance, ImportanceHigh);
        }
    }
}

TEST_F(RuleFixture, EvenDistributionOfALessonWithItsOwnSetting) {
    // A lesson with its own distribution setting lowers the days by one (the cards may pair up
    // on a day) and wants its cards of a day side by side (no gap between them).
    struct SCase {
        int m_nCards;
        int m_nLevel;
        int m_nOwn;
        std::vector<int> m_types;
        int m_nL1, m_nL4;
    };
    // The own setting takes one day off: five cards spread over four days and three cards over
    // two, so one day holds two of them. At level 1 two days are already taken off, 5 - 2 = 3, and
    // the own setting does not lower it further.
    const std::vector<SCase> cases = {
        {5, 3, 0, {8, 17, 14}, 5, 1},      // one a day on five days
        {5, 3, 1, {8, 17, 14, 22}, 4, 2},  // four days, two on one of them, side by side
        {3, 3, 1, {8, 17, 14, 22}, 2, 2},
        {5, 1, 1, {8, 17, 14, 22}, 3, 2},  // the low level already lowers by two
        {5, 0, 1, {22}, -1, -1},           // level off: no limits, only the gaps of a day
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.m_nCards << " cards, level " << c.m_nLevel << ", own " << c.m_nOwn);
        Fresh();
        CHodina* pHodina = Y().rok.m_lstHodiny.GetAt(0);
        pHodina->m_nCount = c.m_nCards;
        pHodina->m_nDistribution = c.m_nOwn;
        Y().rok.CreateMissingKarta(pHodina);
        Y().s1->m_nDistributionLevel = c.m_nLevel;
        Build();
        CPodmVztahRovnomerne* pPodmienka = MathDistribution();
        ASSERT_NE(pPodmienka, nullptr);
        EXPECT_EQ(Types(pPodmienka), c.m_types);
        EXPECT_EQ(pPodmienka->m_nL1, c.m_nL1);
        EXPECT_EQ(pPodmienka->m_nL4, c.m_nL4);
        for (CObject* p : pPodmienka->m_lstChecks) {
            if (static_cast<CCheck*>(p)->m_nTyp == CheckTypeMaxGapsPerWeek) {
                // A limit of 0 gaps is what brings the cards of a day side by side. Rows without
                // this check pass the loop untouched; its presence was already settled by the
                // comparison of the types.
                EXPECT_EQ(static_cast<CCheck*>(p)->m_nLimit, 0);
            }
        }
    }
}

TEST_F(RuleFixture, EvenDistributionFromARelationship) {
    CVztah* pVztah = AddVztah(VztahRovnomerne, {Y().s1});
    // The reference leads to the settings kept by the relationship, so the change made to it
    // further down reaches the next Build without adding the relationship again.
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
    // The constraint remembers which object its settings came from, so a rule taken from a
    // relationship can be told from the default one.
    EXPECT_EQ(all[0]->m_pNastavObject, pVztah);
    EXPECT_EQ(all[0]->m_sNastav, "vztahrovnomerne");
    EXPECT_EQ(Types(all[0]), (std::vector<int>{8, 17, 39, 22, 11}));

    // The two weekly periods of Math fall below this minimum, so the relationship skips the class.
    // The class is not left without a rule, because the default steps in for subjects no
    // relationship has covered.
    setting.m_nMinHodinVTriede = 3;  // Math has 2 periods a week: outside the bounds
    Build();
    all = All<CPodmVztahRovnomerne>(Trieda(Y().c1));
    ASSERT_EQ(all.size(), 1u);
    EXPECT_TRUE(all[0]->m_bDefault) << "the set did not fit, so the default covers it";
}

TEST_F(RuleFixture, EvenDistributionOfAWholeClassAndItsParts) {
    const std::vector<CSkupina*> groups = AddRuleDivision(Y().c1);
    // With the lesson of the whole class from TinyYear this makes three Math lessons in 1A: one
    // for everybody and one for each group.
    Y().AddLesson(Y().s1, {Y().t1}, {groups[0]}, 1);
    Y().AddLesson(Y().s1, {Y().t2}, {groups[1]}, 1);
    CVztah* pVztah = AddVztah(VztahRovnomerne, {Y().s1});
    CVztahRovnomerne& setting = pVztah->EnsureRovnomerne();
    setting.m_nMaxHodinDen = 1;
    // Both flags are switched together on the same relationship; the lessons do not change, so the
    // different areas and extra rules come from the flags.
    for (const bool bFlags : {false, true}) {
        SCOPED_TRACE(bFlags);
        setting.m_bCheckCelaMedziDelenymi = bFlags;
        setting.m_bCheckCelaDelenaNemozuJedenDen = bFlags;
        Build();
        // Holds how many lessons each rule of the relationship covers. Default rules are left out,
        // since they do not depend on the two flags being tested.
        std::vector<int> sizes;
        for (auto* p : All<CPodmVztahRovnomerne>(Trieda(Y().c1)))
            if (!p->m_bDefault) sizes.push_back(CheckAt(p, 0)->m_pPlocha->m_Hodiny.GetCount());
        // Split: each group's lesson with the whole-class lesson; else the three lessons by their own group.
        EXPECT_EQ(sizes, bFlags ? (std::vector<int>{2, 2}) : (std::vector<int>{1, 1, 1}));
        auto* pNeeds = Find<CPodmCD>(Trieda(Y().c1));
        auto* pDay = Find<CPodmCDDen>(Trieda(Y().c1));
        EXPECT_EQ(pNeeds != nullptr, bFlags);
        EXPECT_EQ(pDay != nullptr, bFlags);
        // Without the flags neither of the two extra rules exists, so there is nothing to look
        // into.
        if (!bFlags) continue;
        EXPECT_EQ(pNeeds->GetHelper(), Trieda(Y().c1)->GetTriedaPredmetHelper(Y().s1, false));
        EXPECT_EQ(CheckAt(pNeeds, 0)->m_Plochy.GetCount(), 3) << "the whole-class cards and the two parts";
        EXPECT_EQ(Types(pDay), std::vector<int>{34});
        EXPECT_EQ(CheckAt(pDay, 0)->m_nLimit, 1);
    }
}

// --- lesson term, heuristics and information ---------------------------------------------------------------

TEST_F(RuleFixture, LessonTermConstraintOnlyWithATermChoice) {
    Fresh();
    // This test needs a year made with other arguments than the default. Fresh has just removed
    // the generator, so replacing the year directly leaves nothing pointing into the old one.
    pYear = std::make_unique<TinyYear>(2, 1, 5);
    CHodina* pFixed = Y().rok.m_lstHodiny.GetAt(1);
    CHodina* pChoice = Y().rok.m_lstHodiny.GetAt(0);
    auto* pTerm = new CTerm;
    // Leaves the term open among two, which is what gives the lesson a variable to decide. The
    // other lesson keeps its definition and gets no constraint.
    pTerm->SetAnyOne(2);
    Y().rok.m_lstTermy.Add(pTerm);
    pChoice->m_pTermDef = pTerm;
    Build();
    EXPECT_EQ(Find<CPodmHodinaTermPrideleny>(Lesson(pFixed)), nullptr);
    const std::vector<CPodmHodinaTermPrideleny*> all = All<CPodmHodinaTermPrideleny>(Lesson(pChoice));
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(Types(all[0]), std::vector<int>{1});
    // A parameter check is violated only while its variable is required and unassigned.
    Lesson(pChoice)->m_pTermVariable->GetCheckNode()->SetRequired(true);
    EXPECT_FALSE(CheckAt(all[0], 0)->IsSatisfied()) << "required, no term yet";
    // The check fails while the constraint as a whole still counts as satisfied, so the two must
    // not be used in place of each other. ReportErrors writes its rows all the same.
    EXPECT_TRUE(all[0]->IsSatisfied()) << "never listed as a violation";
    CChybaItem item(alg->GetEkvivalenciaPool());
    all[0]->ReportErrors(item);
    ASSERT_EQ(item.m_Riadky.GetCount(), 2) << "the lesson's row and its year's";
    EXPECT_NE(static_cast<CChybaItemRiadok*>(item.m_Riadky.GetAt(0))->m_pVysvietZle, nullptr);
    // Assigning a term ends the violation at once, although the variable is still required.
    Lesson(pChoice)->m_pTermVariable->SetValue(1);
    EXPECT_TRUE(CheckAt(all[0], 0)->IsSatisfied());
}

TEST_F(RuleFixture, PossiblePositionsMessage) {
    struct SCase {
        int m_nFree;
        const char* m_pszMessage;
        int m_nSeverity;
    };
    // Fourteen cards with twelve free periods give the lower severity value 1, and with exactly
    // fourteen free periods 2. The message is written in both cases, also when the places suffice.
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
        // Makes sure the week has as many periods as the row wants free; with fewer, the message
        // could not come out as expected.
        ASSERT_GE((nPeriods - nFirst) * 5, c.m_nFree);
        // Counts down over the days and periods: the first 12 (or 14) are skipped and stay as they
        // were, and the ones after them are closed.
        int nLeft = c.m_nFree;
        for (int d = 0; d < 5; ++d)
            for (int h = nFirst; h < nPeriods; ++h) {
                if (nLeft > 0)
                    --nLeft;
                else
                    pVolno->AccessCellsAt(-1, -1, d, h, nullptr, CVolno::OpSet(0));
            }
        Build();
        CTriedaPredmetHelper* pMath = Trieda(Y().c1)->GetTriedaPredmetHelper(Y().s1, false);
        CPodmI_HodinaMoznychPozicii* pInfo = nullptr;
        for (auto* p : All<CPodmI_HodinaMoznychPozicii>(Trieda(Y().c1)))
            if (p->GetHelper() == pMath) pInfo = p;
        ASSERT_NE(pInfo, nullptr);
        // An information rule is satisfied even with 12 places for 14 cards. It informs through
        // ReportErrors and does not count as a violation.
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
    // Places the one card of Art in 2A, after which the lesson has nothing left to place.
    pCard->m_pPozicia->SetValue(0);
    CTriedaPredmetHelper* pArtHelper = Trieda(Y().c2)->GetTriedaPredmetHelper(Y().s2, false);
    // The class has such a rule for several subject helpers, so the loop skips those that do not
    // belong to Art.
    for (auto* p : All<CPodmI_HodinaMoznychPozicii>(Trieda(Y().c2))) {
        if (p->GetHelper() != pArtHelper) continue;
        CChybaItem item(alg->GetEkvivalenciaPool());
        p->ReportErrors(item);
        EXPECT_TRUE(item.m_TextAppend.empty());
        EXPECT_TRUE(item.m_Riadky.IsEmpty());
    }
}

TEST_F(RuleFixture, PossiblePeriodsCountTheLessonsThatCouldGoThere) {
    // Gives 1A a second subject, so the number of lessons possible at a position can differ from
    // place to place.
    Y().AddLesson(Y().s2, {Y().t2}, {Y().c1->GetEntireSkupina()}, 1);
    const int nFirst = Y().rok.GetFirstPeriod();
    Y().s1->m_pVolno->AccessCellsAt(-1, -1, 0, nFirst, nullptr, CVolno::OpSet(0));  // no Math on Monday's first period
    Build();
    auto* pInfo = Find<CPodmI_MoznychHodin>(Trieda(Y().c1));
    ASSERT_NE(pInfo, nullptr);
    EXPECT_EQ(pInfo->GetUIName(), TranslateText("#3714") + " (" + TranslateText("#1035") + ")");
    CChybaItem item(alg->GetEkvivalenciaPool());
    pInfo->ReportErrors(item);
    CChybaItemRiadok* pRow = item.FindRow(Y().c1);
    ASSERT_NE(pRow, nullptr);
    ASSERT_NE(pRow->m_pVysvietZle, nullptr);
    EXPECT_EQ(pRow->m_RelevantneHodiny.GetCount(), 2);
    CSIEkvivalenciaPool* pPool = alg->GetEkvivalenciaPool();
    EXPECT_EQ(pRow->m_pVysvietZle->GetValue(pPool->GetPosition(0, 0, 0, nFirst)), 1) << "only Art may go there";
    // Tuesday's first period is open to both Math and Art and counts 2, while the same period on
    // Monday counts 1, because Math is closed there.
    EXPECT_EQ(pRow->m_pVysvietZle->GetValue(pPool->GetPosition(0, 0, 1, nFirst)), 2);
    EXPECT_EQ(item.m_nIkona, 2);
}

TEST_F(RuleFixture, ClassTeacherBusyWhileTheClassIsFree) {
    // Horak is 2A's class teacher and teaches Art in 2A; he also teaches 1A once.
    Y().t2->m_lstTriedy.AddTail(Y().c2);
    CHodina* pOther = Y().AddLesson(Y().s2, {Y().t2}, {Y().c1->GetEntireSkupina()}, 1);
    Build();
    auto* pInfo = Find<CPodmI_TriednyObsadeny>(Trieda(Y().c2));
    ASSERT_NE(pInfo, nullptr);
    EXPECT_EQ(Find<CPodmI_TriednyObsadeny>(Trieda(Y().c1)), nullptr);
    // The one placement of the test: Horak is in 1A in the first position while 2A has nothing
    // placed, which is exactly the situation to be reported.
    static_cast<CKartaHelper*>(Lesson(pOther)->m_Karty.GetAt(0))->m_pPozicia->SetValue(0);
    CChybaItem item(alg->GetEkvivalenciaPool());
    pInfo->ReportErrors(item);
    EXPECT_EQ(item.m_nIkona, 2);
    CChybaItemRiadok* pRow = item.FindRow(Y().c2);
    ASSERT_NE(pRow, nullptr);
    ASSERT_NE(pRow->m_pVysvietZle, nullptr);
    CSIEkvivalenciaPool* pPool = alg->GetEkvivalenciaPool();
    int nMarked = 0;
    // Goes over every position of the pool, so a mark in a wrong place would raise the count above
    // one and be noticed.
    for (int p = 0; p < pPool->GetPositionCount(); ++p) nMarked += pRow->m_pVysvietZle->GetValue(p) >= 1 ? 1 : 0;
    EXPECT_EQ(nMarked, 1) << "the one period Horak teaches 1A while 2A is free";
    EXPECT_NE(item.FindRow(Y().t2), nullptr);
}

TEST_F(RuleFixture, ComplicatedLessonNeedsTheFieldAndTwoSaturatedHelpers) {
    // The field has to hold exactly "1". Another text such as "yes" and an empty value leave the
    // heuristic unbuilt, although the timetable is just as tight.
    for (const char* pszValue : {"1", "yes", ""}) {
        SCOPED_TRACE(pszValue);
        Fresh();
        pYear = std::make_unique<TinyYear>(1, 1, 1);
        // Math fills every period of the one day: 1A's group and Novak have no position to spare.
        CHodina* pMath = Y().rok.m_lstHodiny.GetAt(0);
        // As many cards as there are periods from the first to the last. With one day in the year
        // every position is needed, which makes the group and the teacher saturated helpers.
        pMath->m_nCount = Y().rok.GetPeriodCount() - Y().rok.GetFirstPeriod();
        Y().rok.CreateMissingKarta(pMath);
        // A subject may come without custom fields; they are created just in that case, so the
        // value below has a place to go.
        if (!Y().s1->m_pCustomFields) Y().s1->CreateCustomFields(CustomFieldTableSubjects);
        Y().s1->m_pCustomFields->SetValue("CPodmH_KomplikovanaHodinaNatesno", pszValue);
        Build();
        auto* pHeuristic = Find<CPodmH_KomplikovanaHodinaNatesno>(Lesson(pMath));
        ASSERT_EQ(pHeuristic != nullptr, std::string(pszValue) == "1");
        if (!pHeuristic) continue;
        EXPECT_GE(pHeuristic->m_lstSaturated.GetCount(), 2);
        EXPECT_TRUE(pHeuristic->IsHeuristic());
        EXPECT_EQ(Types(pHeuristic), std::vector<int>{9});
        EXPECT_EQ(CheckAt(pHeuristic, 0)->m_nImportance, ImportanceHigh);
    }
}

TEST_F(RuleFixture, HeuristicNameListsEachSourceConstraintOnce) {
    Y().rok.m_bUcitelDiery = true;
    Y().t1->m_bPeriodsPerDay = 1;
    Y().t1->m_nMinPeriodsPerDay = 2;
    Build();
    auto* pMinMax = Find<CPodmUcitelMinMaxHodinDen>(Ucitel(Y().t1));
    auto* pGaps = Find<CPodmUcitelDiery>(Ucitel(Y().t1));
    // The name is built from the checks at index 0 and 1 of this rule, so both have to exist
    // before they are added.
    ASSERT_GE(pMinMax->m_lstChecks.GetCount(), 2);
    // Made by hand on the teacher's helper instead of by BuildModel, so its sources can be chosen
    // freely.
    auto* pHeuristic = new CPodmienkaHeuristika(Ucitel(Y().t1));
    EXPECT_TRUE(pHeuristic->IsHeuristic());
    pHeuristic->m_lstSources.Add(CheckAt(pMinMax, 0));
    // Stands between two checks of the same constraint on purpose: the repeated name has to be
    // dropped even when it does not follow directly after its first appearance.
    pHeuristic->m_lstSources.Add(CheckAt(pGaps, 0));
    pHeuristic->m_lstSources.Add(CheckAt(pMinMax, 1));
    pHeuristic->BuildName();
    // Three sources give two names, in the order of their first appearance.
    EXPECT_EQ(pHeuristic->m_sUINazov, "Heuristic: " + pMinMax->GetUIName() + ", " + pGaps->GetUIName());
}

}  // namespace
