// Ranking the values of the variable whose collision it resolves, the kick-out search holds the
// variable's unassigned node at "assigned" for all of them ("rankhold"): the node's chain (the
// lesson's placed count, its unplaced threshold, the weekly "most unplaced" counts and their
// checks) is propagated once, not once a value. The values' scores are those of trials made
// one by one, so both ways give the same timetable and the same tries: a differential run over
// the same school and seed, the placements read back from the cards themselves, with the trail
// taking the trials back and with undos that propagate.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/CFastObList.h"
#include "document/CPuxDoc.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CParameterKartaPozicia.h"
#include "engine/model/IGeneratorHost.h"
#include "engine/search/CBacktrack.h"
#include "DifferentialSearchSchool.h"
#include "fixtures/SchoolGenerator.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/FileUtil.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"

namespace {

using RankHoldPlace = pux_differential_test::CardPlace;

struct SRankHoldRun {
    std::vector<RankHoldPlace> places;
    std::int64_t nTries = 0;
    std::uint64_t nHeldTrials = 0;
};

SRankHoldRun RankHoldGenerate(CRok& rok, unsigned nSeed, const std::string& strText,
                              const std::function<void(CAlgoritmus&)>& pAfterRun = {}) {
    CHeadlessGeneratorHost host;
    host.m_bSeveralCores = false;
    host.m_nDeveloperMode = 0;
    CAlgoritmus alg(&rok, strText + " rndseed=" + std::to_string(nSeed), false, nullptr, false, &host);
    alg.BuildModel();
    CFastObList objects;
    objects.Add(&rok);
    alg.Run(objects, 0);
    SRankHoldRun run;
    run.nTries = alg.m_nTries;
    run.nHeldTrials = alg.m_pBacktrack->m_nStatHeldTrials;
    if (pAfterRun) pAfterRun(alg);
    alg.ApplySolution();
    run.places = pux_differential_test::CardPlacesWithRooms(rok);
    return run;
}

/// The fixtures' school with a third of its sound timetable taken away, and, in the second
/// shape, every teacher held to 2-5 periods on each day he teaches, strictly (the weekly and
/// daily counts the unassigned node's chain reaches then decide).
std::unique_ptr<CRok> RankHoldSchool(bool bTeacherDays) {
    return pux_differential_test::DifferentialSearchSchool(bTeacherDays ? 2 : 0);
}

TEST(RankHold, GivesTheTimetableOfTrialsOneByOne) {
    // Default undo from the trail, and undos that propagate (the hold taken back by its move).
    for (const char* pUndo : {"", "m_nengine_trailundo=0"}) {
        for (const bool bTeacherDays : {false, true})
            for (const unsigned nSeed : {3U, 8U}) {
                SCOPED_TRACE(std::string(pUndo) + " teacher days " + std::to_string(bTeacherDays) + ", seed " +
                             std::to_string(nSeed));
                const std::string strText =
                    std::string(pUndo) + (bTeacherDays ? " importance:CPodmUcitelMinMaxHodinDen=strict" : "");
                std::unique_ptr<CRok> pOff = RankHoldSchool(bTeacherDays);
                const SRankHoldRun off = RankHoldGenerate(*pOff, nSeed, strText + " rankhold=0");
                std::unique_ptr<CRok> pOn = RankHoldSchool(bTeacherDays);
                const SRankHoldRun on = RankHoldGenerate(*pOn, nSeed, strText);
                EXPECT_EQ(off.nHeldTrials, 0U);
                EXPECT_GT(on.nHeldTrials, 0U) << "no value was tried under the hold: the test shows nothing";
                EXPECT_EQ(on.nTries, off.nTries);
                EXPECT_EQ(on.places, off.places);
            }
        SCOPED_TRACE(std::string("the demo ") + pUndo);
        const std::string path = (GetProgramDataFolder() / "demos" / "demo.pux").string();
        CPuxDoc off;
        ASSERT_TRUE(off.ReadDocumentFile(path)) << off.GetLastError();
        const SRankHoldRun offRun = RankHoldGenerate(*off.m_pRok, 11, std::string(pUndo) + " rankhold=0");
        CPuxDoc on;
        ASSERT_TRUE(on.ReadDocumentFile(path)) << on.GetLastError();
        const SRankHoldRun onRun = RankHoldGenerate(*on.m_pRok, 11, pUndo);
        EXPECT_GT(onRun.nHeldTrials, 0U);
        EXPECT_EQ(onRun.nTries, offRun.nTries);
        EXPECT_EQ(onRun.places, offRun.places);
        on.OnCloseDocument();
        off.OnCloseDocument();
    }
}

TEST(RankHold, HeldTheUnassignedNodeStaysAtAssignedThroughTheValuesAndComesBack) {
    std::unique_ptr<CRok> pRok = RankHoldSchool(false);
    int nChecked = 0;
    RankHoldGenerate(*pRok, 3, "", [&nChecked](CAlgoritmus& alg) {
        for (CObject* p : alg.m_lstParametre) {
            auto* pVariable = DynamicDowncast<CParameterKartaPozicia>(p);
            if (!pVariable || !pVariable->IsFree() || pVariable->GetValue() < 0) continue;
            CSInteger* pPlaced = pVariable->m_pKartaHelper->m_pHodinaHelper->m_pPlaced;
            ASSERT_NE(pPlaced, nullptr);
            CSInteger* pUnassigned = pVariable->GetUnassignedNode();
            const int nValue = pVariable->GetValue();
            const int nPlaced = pPlaced->GetValue(0);
            pVariable->SetValue(-1);
            ASSERT_EQ(pUnassigned->GetValue(0), 1);
            ASSERT_EQ(pPlaced->GetValue(0), nPlaced - 1);
            pVariable->HoldUnassigned(true);
            EXPECT_EQ(pUnassigned->GetValue(0), 0) << pVariable->m_sName;
            EXPECT_EQ(pPlaced->GetValue(0), nPlaced) << "the chain follows the held node";
            // Values set and taken back under the hold leave the node and its chain alone.
            for (const int v : {nValue, -1, nValue, -1}) {
                pVariable->SetValue(v);
                EXPECT_EQ(pUnassigned->GetValue(0), 0) << pVariable->m_sName << " value " << v;
                EXPECT_EQ(pPlaced->GetValue(0), nPlaced) << pVariable->m_sName << " value " << v;
            }
            pVariable->HoldUnassigned(false);
            EXPECT_FALSE(pVariable->IsUnassignedHeld());
            EXPECT_EQ(pUnassigned->GetValue(0), 1) << "released, the node follows the value again";
            EXPECT_EQ(pPlaced->GetValue(0), nPlaced - 1);
            // Released while assigned, the node reads 0 as it would have.
            pVariable->HoldUnassigned(true);
            pVariable->SetValue(nValue);
            pVariable->HoldUnassigned(false);
            EXPECT_EQ(pUnassigned->GetValue(0), 0);
            EXPECT_EQ(pPlaced->GetValue(0), nPlaced);
            if (++nChecked == 20) break;
        }
    });
    EXPECT_EQ(nChecked, 20);
}

}  // namespace
