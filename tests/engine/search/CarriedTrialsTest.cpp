// A direct placement that fails hands its trials to the larger-budget placement of the same unit
// that follows from the same state: wherever the second search walks a path of the first, its
// ranking takes the first one's trial results instead of trying the moves again. Both ways must
// give the same timetable and the same tries: a differential run over the same school and seed,
// the placements read back from the cards themselves.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/CFastObList.h"
#include "document/CPuxDoc.h"
#include "engine/model/CAlgoritmus.h"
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

using CarriedTrialsPlace = pux_differential_test::CardPlace;

struct SCarriedTrialsRun {
    std::vector<CarriedTrialsPlace> places;
    std::int64_t nTries = 0;
    std::int64_t nKickOutSteps = 0;
    std::uint64_t nCarried = 0;
};

SCarriedTrialsRun CarriedTrialsGenerate(CRok& rok, unsigned nSeed, bool bCarry, const std::string& strExtra = {}) {
    CHeadlessGeneratorHost host;
    host.m_bSeveralCores = false;
    host.m_nDeveloperMode = 0;
    std::string strText = "rndseed=" + std::to_string(nSeed);
    if (!strExtra.empty()) strText = strExtra + " " + strText;
    CAlgoritmus alg(&rok, strText, false, nullptr, false, &host);
    alg.BuildModel();
    alg.m_pBacktrack->m_bCarryTrials = bCarry ? 1 : 0;
    CFastObList objects;
    objects.Add(&rok);
    alg.Run(objects, 0);
    SCarriedTrialsRun run;
    run.nTries = alg.m_nTries;
    run.nKickOutSteps = alg.m_nKickOutSteps;
    run.nCarried = alg.m_pBacktrack->m_nStatCarriedTrials;
    alg.ApplySolution();
    run.places = pux_differential_test::CardPlacesWithRooms(rok);
    return run;
}

/// The fixtures' school with a third of its sound timetable taken away, every teacher held to
/// 2-5 periods on each day he teaches (strictly, in the second shape also at least 3): placements
/// that fail, larger-budget placements after them, and kick-out steps.
std::unique_ptr<CRok> CarriedTrialsSchool(int nMinPerDay) {
    return pux_differential_test::DifferentialSearchSchool(nMinPerDay);
}

TEST(CarriedTrials, GiveTheTimetableOfSearchesThatTryEveryMoveThemselves) {
    const std::string strExtra = "importance:CPodmUcitelMinMaxHodinDen=strict";
    std::uint64_t nCarried = 0;
    for (const int nMinPerDay : {2, 3})
        for (const unsigned nSeed : {3U, 8U, 21U}) {
            SCOPED_TRACE("at least " + std::to_string(nMinPerDay) + " a day, seed " + std::to_string(nSeed));
            std::unique_ptr<CRok> pPlain = CarriedTrialsSchool(nMinPerDay);
            const SCarriedTrialsRun plain = CarriedTrialsGenerate(*pPlain, nSeed, false, strExtra);
            std::unique_ptr<CRok> pCarry = CarriedTrialsSchool(nMinPerDay);
            const SCarriedTrialsRun carry = CarriedTrialsGenerate(*pCarry, nSeed, true, strExtra);
            EXPECT_EQ(plain.nCarried, 0U);
            EXPECT_EQ(carry.nTries, plain.nTries);
            EXPECT_EQ(carry.nKickOutSteps, plain.nKickOutSteps);
            EXPECT_EQ(carry.places, plain.places);
            nCarried += carry.nCarried;
        }
    EXPECT_GT(nCarried, 0U) << "no search took a carried trial: the test shows nothing";
}

TEST(CarriedTrials, GiveTheTimetableOfSearchesThatTryEveryMoveThemselvesOnTheDemo) {
    const std::string path = (GetProgramDataFolder() / "demos" / "demo.pux").string();
    CPuxDoc plain;
    ASSERT_TRUE(plain.ReadDocumentFile(path)) << plain.GetLastError();
    const SCarriedTrialsRun plainRun = CarriedTrialsGenerate(*plain.m_pRok, 11, false);
    CPuxDoc carry;
    ASSERT_TRUE(carry.ReadDocumentFile(path)) << carry.GetLastError();
    const SCarriedTrialsRun carryRun = CarriedTrialsGenerate(*carry.m_pRok, 11, true);
    EXPECT_GT(carryRun.nCarried, 0U) << "no search took a carried trial: the test shows nothing";
    EXPECT_EQ(carryRun.nTries, plainRun.nTries);
    EXPECT_EQ(carryRun.places, plainRun.places);
    carry.OnCloseDocument();
    plain.OnCloseDocument();
}

}  // namespace
