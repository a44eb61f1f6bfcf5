// Fewer terms, weeks, days or periods, or the zero period switched off, while cards stand in
// them: the cards there go off the timetable, the others keep what is left of their weeks and
// terms, time off and supervision duties there are forgotten, and sets that held only what is
// gone go.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../support/TestDocument.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "records/CDozor.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"

namespace {

/// Two terms, two weeks, five days, the zero period on and periods 0..7, with one card of its
/// own lesson at each place a cut can take away.
struct CutYear {
    enum Card { Kept, Week2, BothWeeks, Term2, Day5, LastPeriod, LongToTheEnd, ZeroPeriod, CardCount };
    CTestDocument doc;
    CRok rok{&doc};
    std::vector<CKarta*> cards;
    CUcitel* pTeacher = nullptr;
    CUcebna* pPlace = nullptr;

    CutYear() {
        EXPECT_TRUE(rok.SetObdobieCounts(2, 2, 5));
        rok.EnableZeroPeriod(true);
        EXPECT_TRUE(rok.SetPeriodCount(8));
        struct Place {
            int nDays, nPeriod, nTerms, nWeeks, nLength;
        };
        const Place places[CardCount] = {
            {0b00001, 1, 0b01, 0b01, 1},  // Kept
            {0b00001, 2, 0b11, 0b10, 1},  // Week2
            {0b00001, 3, 0b11, 0b11, 1},  // BothWeeks
            {0b00010, 1, 0b10, 0b11, 1},  // Term2
            {0b10000, 1, 0b11, 0b11, 1},  // Day5
            {0b00100, 7, 0b11, 0b11, 1},  // LastPeriod
            {0b00100, 4, 0b11, 0b11, 3},  // LongToTheEnd: periods 4-6, gone with period 6
            {0b01000, 0, 0b11, 0b11, 1},  // ZeroPeriod
        };
        for (const Place& p : places) {
            auto* pHodina = new CHodina;
            pHodina->AttachToRok(&rok);
            pHodina->m_nCount = 1;
            pHodina->m_nLength = p.nLength - 1;
            rok.AddHodina(pHodina);
            rok.CreateMissingKarta(pHodina);
            CKarta* pKarta = rok.m_lstKarty.GetLast();
            EXPECT_TRUE(PlaceKarta(pKarta, p.nDays, p.nPeriod, p.nTerms, p.nWeeks));
            cards.push_back(pKarta);
        }
        pTeacher = new CUcitel;
        pTeacher->m_strName = pTeacher->m_strShortName = "Novak";
        rok.AddUcitel(pTeacher);
        pPlace = new CUcebna;
        pPlace->m_strName = pPlace->m_strShortName = "Hall";
        rok.AddUcebna(pPlace);
    }
};

/// A plain reading of the placed card against the counts, bit by bit.
bool StandsInside(const CKarta& karta, int nTerms, int nWeeks, int nDays, int nFirst, int nPeriods) {
    const auto inside = [](int nMask, int nCount) {
        bool bAny = false;
        for (int i = 0; i < 32; ++i) {
            if ((nMask >> i & 1) == 0) continue;
            if (i >= nCount) return false;
            bAny = true;
        }
        return bAny;
    };
    return inside(karta.m_nDays, nDays) && inside(karta.m_nWeeks, nWeeks) &&
           inside(karta.GetLessonTermsMask(), nTerms) && karta.m_nPeriod >= nFirst &&
           karta.m_nPeriod + karta.GetLength() <= nPeriods;
}

struct CutCase {
    const char* pszName;
    std::function<void(CRok&)> cut;
    int nTerms, nWeeks, nDays, nFirst, nPeriods;  // the counts after the cut
    std::vector<int> off;                         // the cards that go off the timetable
};

void CutEverything(CRok& rok) {
    rok.SetObdobieCounts(1, 1, 4);
    rok.SetPeriodCount(7);
    rok.EnableZeroPeriod(false);
}

const std::vector<CutCase> kCutCases = {
    {"two weeks to one", [](CRok& r) { r.SetObdobieCounts(2, 1, 5); }, 2, 1, 5, 0, 8, {CutYear::Week2}},
    {"two terms to one", [](CRok& r) { r.SetObdobieCounts(1, 2, 5); }, 1, 2, 5, 0, 8, {CutYear::Term2}},
    {"five days to four", [](CRok& r) { r.SetObdobieCounts(2, 2, 4); }, 2, 2, 4, 0, 8, {CutYear::Day5}},
    {"periods to 6", [](CRok& r) { r.SetPeriodCount(7); }, 2, 2, 5, 0, 7, {CutYear::LastPeriod}},
    {"periods to 5", [](CRok& r) { r.SetPeriodCount(6); }, 2, 2, 5, 0, 6, {CutYear::LastPeriod, CutYear::LongToTheEnd}},
    {"zero period off", [](CRok& r) { r.EnableZeroPeriod(false); }, 2, 2, 5, 1, 8, {CutYear::ZeroPeriod}},
    {"everything at once",
     CutEverything,
     1,
     1,
     4,
     1,
     7,
     {CutYear::Week2, CutYear::Term2, CutYear::Day5, CutYear::LastPeriod, CutYear::ZeroPeriod}},
};

TEST(CalendarCut, CardsWhereTheCalendarIsCutGoOffTheRestKeepWhatIsLeft) {
    for (const CutCase& c : kCutCases) {
        SCOPED_TRACE(c.pszName);
        CutYear y;
        const CRok::SCalendarCounts after{c.nTerms, c.nWeeks, c.nDays, c.nFirst, c.nPeriods};
        // The question before the cut names as many cards as the cut takes off.
        EXPECT_EQ(y.rok.CountKartaOutsideTheCalendar(after), static_cast<int>(c.off.size()));
        c.cut(y.rok);
        ASSERT_EQ(y.rok.GetTermCount(), c.nTerms);
        ASSERT_EQ(y.rok.GetTyzdenCount(), c.nWeeks);
        ASSERT_EQ(y.rok.GetDenCount(), c.nDays);
        ASSERT_EQ(y.rok.GetFirstPeriod(), c.nFirst);
        ASSERT_EQ(y.rok.GetPeriodCount(), c.nPeriods);
        EXPECT_EQ(y.rok.TakeOffKartaOutsideTheDays(), static_cast<int>(c.off.size()));
        for (int i = 0; i < CutYear::CardCount; ++i) {
            const CKarta& karta = *y.cards[static_cast<std::size_t>(i)];
            const bool bOff = std::find(c.off.begin(), c.off.end(), i) != c.off.end();
            EXPECT_EQ(karta.IsPlaced(), !bOff) << "card " << i;
            if (karta.IsPlaced()) {
                EXPECT_TRUE(StandsInside(karta, c.nTerms, c.nWeeks, c.nDays, c.nFirst, c.nPeriods))
                    << "card " << i << ": weeks " << karta.m_nWeeks << ", terms " << karta.GetLessonTermsMask();
            }
        }
        EXPECT_EQ(y.rok.CountKartaOutsideTheCalendar(y.rok.GetCalendarCounts()), 0);
        EXPECT_EQ(y.rok.TakeOffKartaOutsideTheDays(), 0) << "a second pass finds nothing";
    }
}

TEST(CalendarCut, TimeOffAndDutiesInWhatIsCutAreForgotten) {
    struct Cell {
        int nTerm, nWeek, nDay, nPeriod;
    };
    struct Duty {
        int nTerm, nWeek, nDay, nIndex;
        bool bBreak;
    };
    // What stays whatever is cut, then one cell and one or two duties in each part a case cuts.
    const Cell kKeptCell{0, 0, 0, 1};
    const Duty kKeptDuty{-1, -1, 0, 1, false};
    struct Case {
        const char* pszName;
        std::size_t nCutCase;
        std::vector<Cell> cells;
        std::vector<Duty> duties;
    };
    const Case cases[] = {
        {"weeks", 0, {{0, 1, 1, 4}}, {{-1, 1, 0, 2, false}}},
        {"terms", 1, {{1, 0, 1, 5}}, {{1, -1, 0, 3, false}}},
        {"days", 2, {{0, 0, 4, 3}}, {{-1, -1, 4, 1, false}}},
        {"periods", 3, {{0, 0, 2, 7}}, {{-1, -1, 2, 7, false}, {-1, -1, 2, 7, true}}},
        {"zero period", 5, {{0, 0, 3, 0}}, {{-1, -1, 3, 0, false}, {-1, -1, 3, 1, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CutYear y;
        CVolno& grid = *y.pTeacher->m_pVolno;
        // The kept cell first: a grid's first block is the pattern of the blocks made later.
        grid.AccessCellsAt(kKeptCell.nTerm, kKeptCell.nWeek, kKeptCell.nDay, kKeptCell.nPeriod, nullptr,
                           CVolno::OpSet(0));
        for (const Cell& cell : c.cells)
            grid.AccessCellsAt(cell.nTerm, cell.nWeek, cell.nDay, cell.nPeriod, nullptr, CVolno::OpSet(0));
        for (const Duty& d : c.duties) y.rok.FindOrAddDozor(y.pPlace, d.nTerm, d.nWeek, d.nDay, d.nIndex, d.bBreak);
        CDozor* pKeptDuty = y.rok.FindOrAddDozor(y.pPlace, kKeptDuty.nTerm, kKeptDuty.nWeek, kKeptDuty.nDay,
                                                 kKeptDuty.nIndex, kKeptDuty.bBreak);
        ASSERT_EQ(y.rok.m_lstDozory.GetCount(), static_cast<int>(c.duties.size()) + 1);

        kCutCases[c.nCutCase].cut(y.rok);
        y.rok.TakeOffKartaOutsideTheDays();
        ASSERT_EQ(y.rok.m_lstDozory.GetCount(), 1);
        EXPECT_EQ(y.rok.m_lstDozory.GetAt(0), pKeptDuty);

        // The year grown back as it was: what was cut does not come back.
        ASSERT_TRUE(y.rok.SetObdobieCounts(2, 2, 5));
        y.rok.EnableZeroPeriod(true);
        ASSERT_TRUE(y.rok.SetPeriodCount(8));
        for (const Cell& cell : c.cells)
            EXPECT_EQ(grid.MinCellAt(cell.nTerm, cell.nWeek, cell.nDay, cell.nPeriod), kVolnoAvailable)
                << "day " << cell.nDay << " period " << cell.nPeriod;
        EXPECT_EQ(grid.MinCellAt(kKeptCell.nTerm, kKeptCell.nWeek, kKeptCell.nDay, kKeptCell.nPeriod),
                  kVolnoUnavailable);
    }
}

TEST(CalendarCut, ASetOfOnlyWhatIsCutGoesAndItsLessonsTakeTheEntryOfThemAll) {
    CutYear y;
    auto addSet = [&](std::vector<int> masks) {
        auto* p = new CTyzden;
        p->m_nTyp = ObdobieCombination;
        p->m_masks = std::move(masks);
        p->m_strName = p->m_strShortName = "set";
        EXPECT_TRUE(y.rok.AddObdobie(p));
        return p;
    };
    CTyzden* pSecondOnly = addSet({0b10});
    CTyzden* pBoth = addSet({0b11});
    CHodina* pOnSecond = y.cards[CutYear::Week2]->m_pHodina;
    CHodina* pOnBoth = y.cards[CutYear::BothWeeks]->m_pHodina;
    pOnSecond->m_pTyzdenDef = pSecondOnly;
    pOnBoth->m_pTyzdenDef = pBoth;

    ASSERT_TRUE(y.rok.SetObdobieCounts(2, 1, 5));
    std::vector<const CObject*> weeks(y.rok.m_lstTyzdne.begin(), y.rok.m_lstTyzdne.end());
    EXPECT_NE(std::find(weeks.begin(), weeks.end(), pBoth), weeks.end());
    EXPECT_EQ(pBoth->m_masks, std::vector<int>{0b1});
    EXPECT_EQ(pOnBoth->m_pTyzdenDef, pBoth);
    EXPECT_EQ(pOnSecond->m_pTyzdenDef, y.rok.FindAllTyzdenEntry()) << "the emptied set is gone";
    EXPECT_EQ(weeks.size(), 3u) << "all weeks, week 1 and the set of both";
}

}  // namespace
