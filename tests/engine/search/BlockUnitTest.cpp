// The rigid blocks the groups' full weeks force ("blockunit"): found from the model only where
// they hold in every timetable; a card placed puts its mates of the block's other parts at its
// period, and a kick-out step takes them off with it. Checked over the cards' own places.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/model/CAlgoritmus.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CParameterKartaPozicia.h"
#include "engine/search/CPriebeznyProblem.h"
#include "lessons/CKarta.h"
#include "records/CVolno.h"
#include "../model/GeneratorTestYear.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_gen_test::SplitInTwo;
using pux_gen_test::SplitInto;
using pux_gen_test::TinyYear;

/// One day; class 3A, in groups A and B, is taught only at the first nFree periods (time off
/// after them). Group A has lesson X and group B lesson Y, nCards single cards each; with
/// bShared a lesson W of both groups (one card) besides. With the loads equal to the free
/// periods every period of both groups is taught, so X and Y (and W alone) form the exact
/// covers: X and Y are a rigid block.
struct SBlockYear {
    TinyYear y;
    CHodina* pX = nullptr;
    CHodina* pY = nullptr;
    CHodina* pW = nullptr;
    CUcitel* pTeacherY = nullptr;
    int nFirst = 0;
    SBlockYear(int nFree, int nCards, bool bShared, int nTerms = 1) : y(nTerms, 1, 1) {
        CTrieda* pClass = y.AddClass("3A");
        const std::vector<CSkupina*> groups = SplitInTwo(y, pClass);
        pTeacherY = y.AddTeacher("Y teacher");
        pX = y.AddLesson(y.s1, {y.AddTeacher("X teacher")}, {groups[0]}, nCards);
        pY = y.AddLesson(y.s2, {pTeacherY}, {groups[1]}, nCards);
        if (bShared) pW = y.AddLesson(y.s2, {y.AddTeacher("W teacher")}, {groups[0], groups[1]}, 1);
        nFirst = y.rok.GetFirstPeriod();
        for (int q = nFirst + nFree; q < y.rok.GetPeriodCount(); ++q)
            pClass->m_pVolno->AccessCellsAt(-1, -1, 0, q, nullptr, CVolno::OpSet(0));
    }
};

CParameterKartaPozicia* Position(CAlgoritmus& alg, CHodina* pHodina, int nCard) {
    return alg.GetHelperAs<CKartaHelper>(pHodina->m_lstKarty.GetAt(nCard))->m_pPozicia;
}

int PeriodOf(CParameterKartaPozicia* pPozicia) {
    int nWeekKey = 0;
    int nDayKey = 0;
    int nPeriod = -1;
    if (pPozicia->GetValue() < 0 || !pPozicia->Decode(pPozicia->GetValue(), nWeekKey, nDayKey, nPeriod)) return -1;
    return nPeriod;
}

/// The periods of a lesson's two cards, sorted (-1 for a card left unplaced).
std::vector<int> SortedPeriods(CAlgoritmus& alg, CHodina* pHodina) {
    std::vector<int> periods{PeriodOf(Position(alg, pHodina, 0)), PeriodOf(Position(alg, pHodina, 1))};
    std::sort(periods.begin(), periods.end());
    return periods;
}

TEST(BlockUnit, BlocksAreFoundOnlyWhereTheFullWeeksForceThem) {
    struct SCase {
        const char* pszName;
        int nFree;
        int nCards;
        bool bShared;
        const char* pszKeys;
        bool bInUse;
        int nTerms = 1;
    };
    const SCase cases[] = {
        {"two groups' full weeks and a lesson of both", 3, 2, true, "blockunit=3", true},
        {"one card length only", 3, 2, true, "blockunit=7", true},
        // A period free: X and Y need not share their periods.
        {"a free period", 4, 2, true, "blockunit=3", false},
        // Groups that share no lesson are two components of one part each: nothing to tie.
        {"no lesson of both groups", 2, 2, false, "blockunit=3", false},
        {"key off", 3, 2, true, "", false},
        // Two terms: a cell of one term is not the same cell of the other.
        {"two terms", 3, 2, true, "blockunit=3", false, 2},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        SBlockYear year(c.nFree, c.nCards, c.bShared, c.nTerms);
        auto host = MakeQuietHost();
        CAlgoritmus alg(&year.y.rok, c.pszKeys, false, nullptr, false, host.get());
        alg.BuildModel();
        EXPECT_EQ(alg.BlockUnitsInUse(), c.bInUse);
    }
}

TEST(BlockUnit, APlacedCardPutsItsMateAtItsPeriodAndTheKickOutTakesItOff) {
    SBlockYear year(3, 2, true);
    auto host = MakeQuietHost();
    CAlgoritmus alg(&year.y.rok, "blockunit=3", false, nullptr, false, host.get());
    alg.BuildModel();
    ASSERT_TRUE(alg.BlockUnitsInUse());
    CreatePlacementUnits(alg, alg.m_lstParametre);
    BuildSearchOrder(alg);
    // The card of X and Y that comes first in the order is placed at the second period, as the
    // loop would place it; its mates (the other lesson's cards) all come after it.
    CHodina* pLead = nullptr;
    int nLeadCard = 0;
    int nAt = -1;
    for (CHodina* pHodina : {year.pX, year.pY})
        for (int n = 0; n < 2; ++n) {
            const int nPlace = alg.m_lstSearchOrder.Find(Position(alg, pHodina, n)->m_pPriebeznyProblem);
            ASSERT_GE(nPlace, 0);
            if (nAt < 0 || nPlace < nAt) {
                nAt = nPlace;
                pLead = pHodina;
                nLeadCard = n;
            }
        }
    CHodina* pOther = pLead == year.pX ? year.pY : year.pX;
    CPriebeznyProblem* pUnit = Position(alg, pLead, nLeadCard)->m_pPriebeznyProblem;
    ASSERT_TRUE(alg.PlaceAtValueIfClean(pUnit, 1));
    ASSERT_EQ(PeriodOf(Position(alg, pLead, nLeadCard)), year.nFirst + 1);
    EXPECT_EQ(alg.PlaceBlockMates(pUnit, nAt), 1);
    std::vector<int> otherPeriods{PeriodOf(Position(alg, pOther, 0)), PeriodOf(Position(alg, pOther, 1))};
    EXPECT_EQ(std::count(otherPeriods.begin(), otherPeriods.end(), year.nFirst + 1), 1) << "one mate beside the card";
    EXPECT_EQ(std::count(otherPeriods.begin(), otherPeriods.end(), -1), 1) << "the other card still pending";
    CPriebeznyProblem* pMate = otherPeriods[0] >= 0 ? Position(alg, pOther, 0)->m_pPriebeznyProblem
                                                    : Position(alg, pOther, 1)->m_pPriebeznyProblem;
    EXPECT_EQ(alg.m_lstSearchOrder.Find(pMate), nAt + 1) << "the mate stands right after the card in the order";
    EXPECT_EQ(PeriodOf(Position(alg, year.pW, 0)), -1) << "the lesson of both groups is no mate";
    // Placed again: the mate is there already.
    EXPECT_EQ(alg.PlaceBlockMates(pUnit, nAt), 0);
    std::vector<CPriebeznyProblem*> mates;
    alg.CollectPlacedBlockMates(pUnit, mates);
    EXPECT_EQ(mates, std::vector<CPriebeznyProblem*>{pMate});
}

TEST(BlockUnit, AMateThatCannotStandThereStaysPending) {
    // Y's teacher is off at the second period: the mate is not set there, nothing changes.
    SBlockYear year(3, 2, true);
    year.pTeacherY->m_pVolno->AccessCellsAt(-1, -1, 0, year.nFirst + 1, nullptr, CVolno::OpSet(0));
    auto host = MakeQuietHost();
    CAlgoritmus alg(&year.y.rok, "blockunit=3", false, nullptr, false, host.get());
    alg.BuildModel();
    ASSERT_TRUE(alg.BlockUnitsInUse());
    CreatePlacementUnits(alg, alg.m_lstParametre);
    BuildSearchOrder(alg);
    CPriebeznyProblem* pUnit = Position(alg, year.pX, 0)->m_pPriebeznyProblem;
    ASSERT_TRUE(alg.PlaceAtValueIfClean(pUnit, 1));
    ASSERT_EQ(PeriodOf(Position(alg, year.pX, 0)), year.nFirst + 1);
    EXPECT_EQ(alg.PlaceBlockMates(pUnit, alg.m_lstSearchOrder.Find(pUnit)), 0);
    EXPECT_EQ(PeriodOf(Position(alg, year.pY, 0)), -1);
    EXPECT_EQ(PeriodOf(Position(alg, year.pY, 1)), -1);
}

TEST(BlockUnit, AKickOutStepTakesTheMateOffWithTheCard) {
    // X and Y stand together at each of the first two periods, W at the third. Class 4A's card
    // V has X's teacher and only the first period free, so its kick-out step takes X's card
    // there off (and X's other card, which V's other values meet); with the key Y's card beside
    // each comes off too, without it Y's cards stay.
    struct SCase {
        const char* pszKeys;
        bool bMateOff;
    };
    for (const SCase& c : {SCase{"blockunit=3", true}, SCase{"blockunit=1", false}, SCase{"", false}}) {
        SCOPED_TRACE(c.pszKeys);
        SBlockYear year(3, 2, true);
        CTrieda* pOtherClass = year.y.AddClass("4A");
        CUcitel* pTeacherX = static_cast<CUcitel*>(year.pX->m_lstUcitelia.GetHead());
        CHodina* pV = year.y.AddLesson(year.y.s1, {pTeacherX}, {pOtherClass->GetEntireSkupina()}, 1);
        for (int q = year.nFirst + 1; q < year.y.rok.GetPeriodCount(); ++q)
            pOtherClass->m_pVolno->AccessCellsAt(-1, -1, 0, q, nullptr, CVolno::OpSet(0));
        auto host = MakeQuietHost();
        CAlgoritmus alg(&year.y.rok, c.pszKeys, false, nullptr, false, host.get());
        alg.BuildModel();
        CreatePlacementUnits(alg, alg.m_lstParametre);
        BuildSearchOrder(alg);
        const std::vector<std::pair<CParameterKartaPozicia*, int>> placed{
            {Position(alg, year.pX, 0), 0}, {Position(alg, year.pY, 0), 0}, {Position(alg, year.pX, 1), 1},
            {Position(alg, year.pY, 1), 1}, {Position(alg, year.pW, 0), 2}};
        // The order: the placed cards first, then V, then the rest (the other classes' cards).
        std::vector<CObject*> order;
        for (const auto& [pPozicia, nValue] : placed) {
            ASSERT_TRUE(alg.PlaceAtValueIfClean(pPozicia->m_pPriebeznyProblem, nValue));
            order.push_back(pPozicia->m_pPriebeznyProblem);
        }
        CPriebeznyProblem* pPending = Position(alg, pV, 0)->m_pPriebeznyProblem;
        order.push_back(pPending);
        for (CObject* p : alg.m_lstSearchOrder)
            if (std::find(order.begin(), order.end(), p) == order.end()) order.push_back(p);
        for (std::size_t i = 0; i < order.size(); ++i) alg.m_lstSearchOrder.SetAt(static_cast<int>(i), order[i]);
        alg.m_nDepth = static_cast<int>(placed.size());
        ASSERT_FALSE(pPending->Place(*alg.m_pBacktrack, 0, false, false));
        ASSERT_TRUE(alg.KickOut());
        EXPECT_EQ(PeriodOf(Position(alg, year.pX, 0)), -1) << "X's card in V's way is off";
        EXPECT_EQ(PeriodOf(Position(alg, year.pY, 0)) == -1, c.bMateOff);
        // With the key no period holds X's card without Y's or Y's without X's.
        if (c.bMateOff) {
            for (int n = 0; n < 2; ++n)
                EXPECT_EQ(PeriodOf(Position(alg, year.pX, n)), PeriodOf(Position(alg, year.pY, n))) << "card " << n;
        }
        // Every unit once in the order; the placed ones before the loop's place, the pending at or after it.
        std::vector<CObject*> after(alg.m_lstSearchOrder.begin(), alg.m_lstSearchOrder.end());
        std::vector<CObject*> sortedAfter = after;
        std::vector<CObject*> sortedBefore = order;
        std::sort(sortedAfter.begin(), sortedAfter.end());
        std::sort(sortedBefore.begin(), sortedBefore.end());
        EXPECT_EQ(sortedAfter, sortedBefore);
        for (int i = 0; i < alg.m_nDepth; ++i)
            EXPECT_TRUE(static_cast<CPriebeznyProblem*>(after[static_cast<std::size_t>(i)])->m_pParameter->GetValue() >= 0)
                << "position " << i;
        EXPECT_EQ(after[static_cast<std::size_t>(alg.m_nDepth)], pPending);
    }
}

TEST(BlockUnit, ACardTheSearchMovedTakesItsMateAlong) {
    // X's and Y's first cards stand at the first period; a search moves X's card to the second.
    // Its mate follows it there; where Y's teacher is off at the second period it stays placed
    // where it stood.
    for (const bool bTimeOff : {false, true}) {
        SCOPED_TRACE(bTimeOff ? "the mate's teacher off there" : "free");
        SBlockYear year(3, 2, true);
        if (bTimeOff) year.pTeacherY->m_pVolno->AccessCellsAt(-1, -1, 0, year.nFirst + 1, nullptr, CVolno::OpSet(0));
        auto host = MakeQuietHost();
        CAlgoritmus alg(&year.y.rok, "blockunit=64", false, nullptr, false, host.get());
        alg.BuildModel();
        CreatePlacementUnits(alg, alg.m_lstParametre);
        BuildSearchOrder(alg);
        CParameterKartaPozicia* pX = Position(alg, year.pX, 0);
        CParameterKartaPozicia* pY = Position(alg, year.pY, 0);
        ASSERT_TRUE(alg.PlaceAtValueIfClean(pX->m_pPriebeznyProblem, 0));
        ASSERT_TRUE(alg.PlaceAtValueIfClean(pY->m_pPriebeznyProblem, 0));
        std::vector<int> before;
        alg.SnapshotBlockCards(before);
        ASSERT_FALSE(before.empty());
        pX->SetValue(-1);
        pX->SetValue(1);
        ASSERT_EQ(PeriodOf(pX), year.nFirst + 1);
        EXPECT_EQ(alg.FollowMovedBlockCards(before), bTimeOff ? 0 : 1);
        EXPECT_EQ(PeriodOf(pY), bTimeOff ? year.nFirst : year.nFirst + 1);
        EXPECT_TRUE(pY->GetCheckNode()->m_bRequired) << "the mate stays placed either way";
    }
}

TEST(BlockUnit, ARunPlacesTheBlocksPartsTogether) {
    // The mates following and coming off together; placed with their card at one period; and
    // the kick-out probe asked for the mates' periods too.
    for (const char* pszKeys : {"blockunit=3", "blockunit=17", "blockunit=51"}) {
        SCOPED_TRACE(pszKeys);
        SBlockYear year(3, 2, true);
        auto host = MakeQuietHost();
        CAlgoritmus alg(&year.y.rok, std::string("rndseed=5 ") + pszKeys, false, nullptr, false, host.get());
        alg.BuildModel();
        CFastObList objects;
        objects.Add(&year.y.rok);
        ASSERT_TRUE(alg.Run(objects, 0));
        const std::vector<int> x = SortedPeriods(alg, year.pX);
        const std::vector<int> yy = SortedPeriods(alg, year.pY);
        EXPECT_EQ(std::count(x.begin(), x.end(), -1), 0);
        EXPECT_EQ(x, yy) << "X and Y at the same periods";
        EXPECT_GE(alg.m_nBlockMatesPlaced, 1) << "a mate came with its card";
    }
}

}  // namespace

TEST(CoverOrder, APositionIsOpenWhileACoverOfItsPeriodCanStillBeMade) {
    // The covers of groups A and B over the three periods: {X, Y} and {W}. A position is open
    // when some cover holds the parts standing at its period and the card's part, and the rest of
    // that cover still has cards pending.
    enum ELesson { X, Y, W };
    struct SPlaced {
        ELesson lesson;
        int nCard;
        int nValue;
    };
    struct SCase {
        const char* pszName;
        std::vector<SPlaced> placed;
        SPlaced query;
        int nLevel;
        const char* pszKeys = "coverorder=1";
    };
    const SCase cases[] = {
        {"nothing placed", {}, {X, 0, 0}, 2},
        {"beside the lesson of both groups", {{W, 0, 1}}, {X, 0, 1}, 0},
        {"the lesson of both groups elsewhere", {{W, 0, 1}}, {X, 0, 0}, 2},
        {"beside its block mate", {{Y, 0, 0}}, {X, 0, 0}, 2},
        // Y's cards all stand at the first two periods: no card of Y can join X at the third.
        {"the mate's cards all placed elsewhere", {{Y, 0, 0}, {Y, 1, 1}}, {X, 0, 2}, 0},
        {"the other cover there", {{Y, 0, 0}, {Y, 1, 1}}, {W, 0, 2}, 2},
        // X's cards both placed; moving one to the third period leaves X with nothing pending,
        // and the position is judged as if the card left its own period.
        {"a placed card moved", {{X, 0, 0}, {X, 1, 1}}, {X, 0, 2}, 2},
        // W at the third period leaves X and Y exactly the first two: W moved to the first takes
        // one of them (with 4 only).
        {"a pending part's last periods taken", {{W, 0, 2}}, {W, 0, 0}, 1, "coverorder=5"},
        {"the same without 4", {{W, 0, 2}}, {W, 0, 0}, 2},
        {"a pending part's periods kept", {{W, 0, 2}}, {X, 0, 0}, 2, "coverorder=5"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        SBlockYear year(3, 2, true);
        auto host = MakeQuietHost();
        CAlgoritmus alg(&year.y.rok, c.pszKeys, false, nullptr, false, host.get());
        alg.BuildModel();
        ASSERT_TRUE(alg.HasCoverComponents());
        CreatePlacementUnits(alg, alg.m_lstParametre);
        BuildSearchOrder(alg);
        const auto lesson = [&](ELesson e) { return e == X ? year.pX : e == Y ? year.pY : year.pW; };
        for (const SPlaced& p : c.placed)
            ASSERT_TRUE(alg.PlaceAtValueIfClean(Position(alg, lesson(p.lesson), p.nCard)->m_pPriebeznyProblem, p.nValue));
        CParameterKartaPozicia* pQuery = Position(alg, lesson(c.query.lesson), c.query.nCard);
        int nWeekKey = 0;
        int nDayKey = 0;
        int nPeriod = -1;
        ASSERT_TRUE(pQuery->Decode(c.query.nValue, nWeekKey, nDayKey, nPeriod));
        alg.BeginCoverRanking();
        EXPECT_EQ(alg.CoverLevelAt(pQuery->m_pKartaHelper, nWeekKey, nDayKey, nPeriod), c.nLevel);
    }
}

TEST(CoverOrder, NoComponentWithoutFullWeeksAndRunsComplete) {
    {
        // A free period: the groups' weeks are not full, no cover holds at every period.
        SBlockYear year(4, 2, true);
        auto host = MakeQuietHost();
        CAlgoritmus alg(&year.y.rok, "coverorder=1", false, nullptr, false, host.get());
        alg.BuildModel();
        EXPECT_FALSE(alg.HasCoverComponents());
    }
    for (const char* pszKeys : {"coverorder=1", "coverorder=2", "coverorder=5", "coverorder=13"}) {
        SCOPED_TRACE(pszKeys);
        SBlockYear year(3, 2, true);
        auto host = MakeQuietHost();
        CAlgoritmus alg(&year.y.rok, std::string("rndseed=5 ") + pszKeys, false, nullptr, false, host.get());
        alg.BuildModel();
        CFastObList objects;
        objects.Add(&year.y.rok);
        ASSERT_TRUE(alg.Run(objects, 0));
        EXPECT_TRUE(alg.CoverOrder());
        const std::vector<int> x = SortedPeriods(alg, year.pX);
        const std::vector<int> yy = SortedPeriods(alg, year.pY);
        EXPECT_EQ(std::count(x.begin(), x.end(), -1), 0);
        EXPECT_EQ(x, yy) << "X and Y at the same periods";
    }
}

TEST(CoverOrder, TheKickOutProbeNamesAPartThatShareNoCoverWithTheCard) {
    // Groups A, B and C of one class, two periods, all taught: X (A), Y (B, C), Z (B) and V (A, C)
    // make the covers {X, Y} and {Z, V}. X at a period of Z leaves C uncovered there though X and
    // Z share no group; at a period of Y nothing is in its way.
    for (const bool bZ : {true, false}) {
        SCOPED_TRACE(bZ ? "Z there" : "Y there");
        TinyYear y(1, 1, 1);
        CTrieda* pClass = y.AddClass("3A");
        const std::vector<CSkupina*> g = SplitInto(y, pClass, {"A", "B", "C"});
        CHodina* pX = y.AddLesson(y.s1, {y.AddTeacher("TX")}, {g[0]}, 1);
        CHodina* pY = y.AddLesson(y.s1, {y.AddTeacher("TY")}, {g[1], g[2]}, 1);
        CHodina* pZ = y.AddLesson(y.s2, {y.AddTeacher("TZ")}, {g[1]}, 1);
        y.AddLesson(y.s2, {y.AddTeacher("TV")}, {g[0], g[2]}, 1);
        for (int q = y.rok.GetFirstPeriod() + 2; q < y.rok.GetPeriodCount(); ++q)
            pClass->m_pVolno->AccessCellsAt(-1, -1, 0, q, nullptr, CVolno::OpSet(0));
        auto host = MakeQuietHost();
        CAlgoritmus alg(&y.rok, "coverorder=17", false, nullptr, false, host.get());
        alg.BuildModel();
        ASSERT_TRUE(alg.HasCoverComponents());
        CreatePlacementUnits(alg, alg.m_lstParametre);
        BuildSearchOrder(alg);
        CParameterKartaPozicia* pOther = Position(alg, bZ ? pZ : pY, 0);
        ASSERT_TRUE(alg.PlaceAtValueIfClean(pOther->m_pPriebeznyProblem, 0));
        CParameterKartaPozicia* pCard = Position(alg, pX, 0);
        std::vector<CPriebeznyProblem*> hit;
        pCard->SetValue(0);
        alg.ProbeCoverBlockersAt(pCard->m_pPriebeznyProblem, hit);
        pCard->SetValue(-1);
        EXPECT_EQ(hit, bZ ? std::vector<CPriebeznyProblem*>{pOther->m_pPriebeznyProblem} : std::vector<CPriebeznyProblem*>{});
    }
}
