// The rooms after the search: a pass cut short by its tries cap has not reached its room units,
// and its placed cards get the rooms that are free where they stand before the result is left
// to the year. Checked with a plain count over the cards (no room twice at one position, no
// room on its time off), against the same run with the step switched off: the cards stand at
// the same places, and the rooms given are exactly the slots that run left empty.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "../../support/PlacementAudit.h"
#include "DifferentialSearchSchool.h"
#include "engine/Generator.h"
#include "engine/model/IGeneratorHost.h"
#include "engine/search/CBatchPassRunner.h"
#include "fixtures/SchoolGenerator.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "records/CUcebna.h"
#include "records/CVolno.h"

namespace {

struct SRoomsRun {
    SGenerateResult result;
    SPlacementAudit audit;
    std::vector<std::tuple<bool, int, int>> places;  ///< every card's placed flag, days, period
    std::vector<pux_differential_test::CardPlace> withRooms;
    /// Placed cards whose slot's first room is off where they stand: without a room, and in
    /// another room of the slot.
    int nOffWithout = 0;
    int nOffElsewhere = 0;
};

/// The fixtures' school: eight classes, their sound timetable taken away; the room listed
/// first in most slots is off on the first two days.
std::unique_ptr<CRok> RoomsAfterSchool(CUcebna*& pOff) {
    SSchoolSize size;
    size.nClasses = 8;
    size.nTeachers = 16;
    size.nLessons = 160;
    size.nStudents = 0;
    size.nPlacedPercent = 0;
    size.bCompleteTimetable = true;
    std::unique_ptr<CRok> pRok = GenerateSchool(size);
    std::map<CUcebna*, int> first;
    for (CHodina* pHodina : pRok->m_lstHodiny)
        for (int nSlot = 0; nSlot < pHodina->GetSlotCount(); ++nSlot)
            if (pHodina->GetSlotList(nSlot).GetCount() > 1)
                if (auto* pRoom = dynamic_cast<CUcebna*>(pHodina->GetSlotList(nSlot).GetAt(0))) ++first[pRoom];
    pOff = nullptr;
    for (const auto& [pRoom, nCount] : first)
        if (!pOff || nCount > first[pOff]) pOff = pRoom;
    if (pOff)
        for (int nDay = 0; nDay < 2; ++nDay)
            for (int nPeriod = pRok->GetFirstPeriod(); nPeriod < pRok->GetPeriodCount(); ++nPeriod)
                pOff->m_pVolno->AccessCellsAt(-1, -1, nDay, nPeriod, nullptr, CVolno::OpSet(kVolnoUnavailable));
    return pRok;
}

SRoomsRun RoomsAfterRun(const std::string& strEngine, int nThreads = 1, int nSeed = 3) {
    CUcebna* pOff = nullptr;
    std::unique_ptr<CRok> pRok = RoomsAfterSchool(pOff);
    EXPECT_NE(pOff, nullptr);
    CHeadlessGeneratorHost host;
    host.m_bSeveralCores = false;
    host.m_nDeveloperMode = 0;
    SGenerateRequest request;
    request.m_pRok = pRok.get();
    request.m_pHost = &host;
    request.m_nSeed = nSeed;
    request.m_nThreads = nThreads;
    request.m_bPassesSideBySide = nThreads > 1;
    request.m_strEngineText = strEngine;
    SRoomsRun run;
    run.result = Generate(request);
    run.audit = AuditPlacement(*pRok);
    for (CKarta* pKarta : pRok->m_lstKarty) {
        run.places.emplace_back(pKarta->IsPlaced(), pKarta->m_nDays, pKarta->m_nPeriod);
        const CHodina* pHodina = pKarta->m_pHodina;
        if (!pKarta->IsPlaced() || !pHodina || pHodina->GetSlotList(0).GetCount() < 2) continue;
        if (pHodina->GetSlotList(0).GetAt(0) == pOff && pOff->m_pVolno->MinValueOverKarta(pKarta) == kVolnoUnavailable)
            ++(pKarta->IsSlotUsed(0) ? run.nOffElsewhere : run.nOffWithout);
    }
    run.withRooms = pux_differential_test::CardPlacesWithRooms(*pRok);
    return run;
}

int RoomsAfterFaults(const SPlacementAudit& a) {
    return a.nOutside + a.nTeacherClashes + a.nGroupClashes + a.nRoomOverflows + a.nOnTimeOff;
}

TEST(RoomsAfterSearch, APassCutByItsTriesGivesItsPlacedCardsFreeRoomsAndACompleteRunKeepsItsOwn) {
    struct Case {
        const char* pszCut;  ///< the engine text of the run
        bool bCut;
    } cases[] = {{"batchmode=1 m_nengine_batchmode_maxstagnacia=1 passcap=300", true}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszCut);
        const SRoomsRun without = RoomsAfterRun(std::string(c.pszCut) + " roomsafter=0");
        const SRoomsRun with = RoomsAfterRun(c.pszCut);
        // The step places no card and moves none: the search's decisions are the same.
        EXPECT_EQ(with.places, without.places);
        EXPECT_EQ(with.result.m_nTries, without.result.m_nTries);
        EXPECT_EQ(RoomsAfterFaults(without.audit), 0);
        EXPECT_EQ(RoomsAfterFaults(with.audit), 0) << "no room twice at one position, none on its time off";
        EXPECT_EQ(with.result.m_nWithoutRoom, with.audit.nWithoutRoom);
        EXPECT_EQ(without.result.m_nRoomsGiven, 0);
        if (!c.bCut) {
            EXPECT_TRUE(with.result.m_bSucceeded);
            EXPECT_EQ(with.result.m_nRoomsGiven, 0);
            EXPECT_EQ(with.withRooms, without.withRooms);
            continue;
        }
        EXPECT_FALSE(with.result.m_bSucceeded);
        ASSERT_GT(without.audit.nWithoutRoom, 0) << "the cut pass reached no room unit";
        ASSERT_GT(without.nOffWithout, 0) << "a card stands without a room where its first room is off";
        EXPECT_GT(with.result.m_nRoomsGiven, 0);
        EXPECT_LT(with.audit.nWithoutRoom, without.audit.nWithoutRoom);
        EXPECT_GT(with.nOffElsewhere, 0) << "the first room off there, another one given";
        // Every card the run without the step left without a room and the step gave one has
        // one room more; nothing else changed.
        int nGained = 0;
        for (std::size_t i = 0; i < with.withRooms.size(); ++i) {
            const auto& before = std::get<3>(without.withRooms[i]);
            const auto& after = std::get<3>(with.withRooms[i]);
            if (before == after) continue;
            EXPECT_LT(before.size(), after.size()) << "card " << i;
            nGained += static_cast<int>(after.size() - before.size());
        }
        EXPECT_EQ(nGained, with.result.m_nRoomsGiven);
    }
}

int RoomsAfterEightFreeCores() { return 8; }

TEST(RoomsAfterSearch, PassesSideBySideGiveTheRoomsToTheResultTheyKeep) {
    // Every pass is cut by its tries: the result is the pass with the fewest cards left, the
    // caller's or a helper's (whose values the caller takes over), and its placed cards get
    // their rooms once, after the passes.
    CBatchPassRunner::SetFreeCoresQuery(&RoomsAfterEightFreeCores);
    bool bHelperWon = false;
    for (int nSeed = 1; nSeed <= 4 && !bHelperWon; ++nSeed) {
        SCOPED_TRACE(nSeed);
        const SRoomsRun run = RoomsAfterRun(
            "batchmode=1 m_nengine_batchmode_maxstagnacia=6 passcap=300 helperbuild=0 helpermibus=0 helperstart=0", 3,
            nSeed);
        EXPECT_FALSE(run.result.m_bSucceeded);
        EXPECT_EQ(RoomsAfterFaults(run.audit), 0) << "no room twice at one position, none on its time off";
        EXPECT_GT(run.result.m_nRoomsGiven, 0);
        EXPECT_EQ(run.result.m_nWithoutRoom, run.audit.nWithoutRoom);
        EXPECT_LT(run.audit.nWithoutRoom, run.result.m_nRoomsGiven);
        bHelperWon = run.result.m_nHelpers > 0 && run.result.m_nWinningPass % (run.result.m_nHelpers + 1) != 0;
    }
    CBatchPassRunner::SetFreeCoresQuery(nullptr);
    EXPECT_TRUE(bHelperWon) << "a helper's pass was kept";
}

}  // namespace
