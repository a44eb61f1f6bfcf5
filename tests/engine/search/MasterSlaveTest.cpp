// The master and slave threads of the generator: when a master is made, the slaves' models
// and their commands, a slave that cannot build, stopping, and a split search that gives the
// timetable of one thread (checked over the document, not by the generator's own checks).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "../../support/PlacementAudit.h"
#include "RunTestYear.h"
#include "document/CPuxDoc.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CRiesenie.h"
#include "engine/expressions/CSIntegerPlacement.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CGeneratorRandom.h"
#include "engine/model/CParameter.h"
#include "engine/search/CBacktrack.h"
#include "engine/search/CMCMaster.h"
#include "engine/search/CMCSlave.h"
#include "engine/search/CPriebeznyProblem.h"
#include "lessons/CKarta.h"
#include "platform/FileUtil.h"
#include "records/CUcebna.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_run_test::CardPlaces;
using pux_run_test::PlacedCards;
using pux_run_test::RunTestYear;

std::unique_ptr<CHeadlessGeneratorHost> MakeCoresHost(bool bSeveralCores, int nCores) {
    auto pHost = MakeQuietHost();
    pHost->m_bSeveralCores = bSeveralCores;
    pHost->m_nCores = nCores;
    return pHost;
}

CParameter* ParameterAt(const CAlgoritmus& alg, int i) { return static_cast<CParameter*>(alg.m_lstParametre.GetAt(i)); }

TEST(MasterSlave, SplitThresholdAndWhenAMasterIsMade) {
    struct ThresholdCase {
        int nTries;
        int nSlaves;
        int nThreshold;
    } thresholds[] = {{600, 2, 50}, {9000, 2, 300}, {0, 0, 50}, {100000, 3, 2500}};
    for (const ThresholdCase& c : thresholds)
        EXPECT_EQ(CMCMaster::ComputeSplitThreshold(c.nTries, c.nSlaves), c.nThreshold) << c.nTries << "/" << c.nSlaves;

    struct MasterCase {
        bool bSeveralCores;
        const char* pParameters;
        int nSlaves;  ///< -1: no master
    } cases[] = {{true, "threads=1 splitsearch=1", -1},
                 {false, "threads=4 splitsearch=1", -1},
                 {true, "threads=3", -1},  // without splitting the slaves would serve nothing
                 {true, "threads=3 splitsearch=1", 2}};
    for (const MasterCase& c : cases) {
        SCOPED_TRACE(c.pParameters);
        RunTestYear year(8);
        auto host = MakeCoresHost(c.bSeveralCores, 4);
        CAlgoritmus alg(&year.rok, c.pParameters, false, nullptr, false, host.get());
        ASSERT_TRUE(alg.StartMaster());
        if (c.nSlaves < 0) {
            EXPECT_EQ(alg.GetMCMaster(), nullptr);
            continue;
        }
        CMCMaster* pMaster = alg.GetMCMaster();
        ASSERT_NE(pMaster, nullptr);
        ASSERT_EQ(pMaster->GetSlaveCount(), c.nSlaves);
        EXPECT_TRUE(alg.StartMaster());
        EXPECT_EQ(alg.GetMCMaster(), pMaster);  // made once
        EXPECT_EQ(pMaster->Describe().rfind("MCMaster\r\nCPUCores=4\r\nMCSlave#0\r\n", 0), 0u);
        for (int s = 0; s < c.nSlaves; ++s) {
            CMCSlave* pSlave = pMaster->GetSlave(s);
            CAlgoritmus* pOwn = pSlave->GetAlgoritmus();
            ASSERT_NE(pOwn, nullptr);
            EXPECT_NE(pOwn, &alg);
            EXPECT_EQ(pSlave->GetGenerThreadNumber(), s + 1);
            EXPECT_EQ(pOwn->GetMasterAlgoritmus(), &alg);
            EXPECT_EQ(pOwn->GetMCMaster(), nullptr);  // a slave never starts threads of its own
            ASSERT_EQ(pOwn->m_lstParametre.GetCount(), alg.m_lstParametre.GetCount());
            for (int i = 0; i < alg.m_lstParametre.GetCount(); ++i) EXPECT_EQ(ParameterAt(*pOwn, i)->m_pTwin, ParameterAt(alg, i));
        }
    }
}

TEST(MasterSlave, CommandsKeepTheSlavesInStep) {
    RunTestYear year(8);
    auto host = MakeCoresHost(true, 4);
    CAlgoritmus alg(&year.rok, "threads=3 splitsearch=1", false, nullptr, false, host.get());
    ASSERT_TRUE(alg.StartMaster());
    CMCMaster& master = *alg.GetMCMaster();
    CreatePlacementUnits(alg, alg.m_lstParametre);
    master.SyncUnits();
    // Values and requirements: a few variables get values, one is required.
    for (int i = 0; i < 3; ++i) ParameterAt(alg, i)->SetValue(i);
    ParameterAt(alg, 4)->GetCheckNode()->SetRequired(true);
    // Allowances: the first check's goes by command 7, the last one's with the values.
    auto* pCheck = static_cast<CCheck*>(alg.m_lstChecks.GetAt(0));
    const int nPosition = pCheck->m_pBody->GetFirstPosition(0);
    pCheck->SetTolerance(nPosition, 3);
    master.SendNodeCommand(pCheck, -1);
    auto* pLast = static_cast<CCheck*>(alg.m_lstChecks.GetAt(alg.m_lstChecks.GetCount() - 1));
    const int nLastPosition = pLast->m_pBody->GetFirstPosition(0);
    pLast->SetTolerance(nLastPosition, 2);
    master.SyncValues();
    for (int s = 0; s < master.GetSlaveCount(); ++s) {
        SCOPED_TRACE(s);
        CAlgoritmus& own = *master.GetSlave(s)->GetAlgoritmus();
        ASSERT_EQ(own.m_lstPriebezneProblemy.GetCount(), alg.m_lstPriebezneProblemy.GetCount());
        for (int i = 0; i < alg.m_lstParametre.GetCount(); ++i) {
            EXPECT_EQ(ParameterAt(own, i)->GetValue(), ParameterAt(alg, i)->GetValue()) << i;
            EXPECT_EQ(ParameterAt(own, i)->GetCheckNode()->m_bRequired, ParameterAt(alg, i)->GetCheckNode()->m_bRequired);
        }
        EXPECT_EQ(static_cast<CCheck*>(own.m_lstChecks.GetAt(0))->GetTolerance(nPosition), 3);
        EXPECT_EQ(static_cast<CCheck*>(own.m_lstChecks.GetAt(own.m_lstChecks.GetCount() - 1))->GetTolerance(nLastPosition), 2);
    }
    // A unit's state and every requirement follow too.
    auto* pUnit = static_cast<CPriebeznyProblem*>(alg.m_lstPriebezneProblemy.GetAt(1));
    pUnit->m_bMrtvy = 1;
    master.CopyUnitStateToSlaves(pUnit);
    alg.RequireAssignedNow();
    for (int s = 0; s < master.GetSlaveCount(); ++s) {
        CAlgoritmus& own = *master.GetSlave(s)->GetAlgoritmus();
        EXPECT_EQ(static_cast<CPriebeznyProblem*>(own.m_lstPriebezneProblemy.GetAt(1))->m_bMrtvy, 1);
        for (int i = 0; i < alg.m_lstParametre.GetCount(); ++i)
            EXPECT_EQ(ParameterAt(own, i)->GetCheckNode()->m_bRequired, ParameterAt(own, i)->GetValue() >= 0 ? 1 : 0);
    }
}

TEST(MasterSlave, LaterRunsKeepTheSlavesAndTheirModels) {
    // The slaves are built once per generator: a later run (as a later pass) brings their
    // models up to date by commands instead of building them again.
    RunTestYear year(40);
    auto host = MakeCoresHost(true, 4);
    CAlgoritmus alg(&year.rok, "threads=3 splitsearch=1 t0=2 t2=4000 rndseed=5", false, nullptr, false, host.get());
    ASSERT_TRUE(alg.StartMaster());
    CMCMaster* pMaster = alg.GetMCMaster();
    ASSERT_NE(pMaster, nullptr);
    std::vector<CAlgoritmus*> models;
    for (int s = 0; s < pMaster->GetSlaveCount(); ++s) models.push_back(pMaster->GetSlave(s)->GetAlgoritmus());
    for (int nRun = 0; nRun < 2; ++nRun) {
        SCOPED_TRACE(nRun);
        alg.RunAll();
        ASSERT_EQ(alg.GetMCMaster(), pMaster);
        const SPlacementAudit audit = AuditPlacement(year.rok);
        EXPECT_EQ(audit.nOutside + audit.nTeacherClashes + audit.nGroupClashes + audit.nRoomOverflows, 0);
        pMaster->SyncUnits();
        pMaster->SyncValues();
        for (int s = 0; s < pMaster->GetSlaveCount(); ++s) {
            CAlgoritmus* pOwn = pMaster->GetSlave(s)->GetAlgoritmus();
            ASSERT_EQ(pOwn, models[static_cast<std::size_t>(s)]);
            for (int i = 0; i < alg.m_lstParametre.GetCount(); ++i)
                ASSERT_EQ(ParameterAt(*pOwn, i)->GetValue(), ParameterAt(alg, i)->GetValue()) << s << "/" << i;
        }
    }
    EXPECT_EQ(alg.m_nThreadMismatches, 0);
}

TEST(MasterSlave, ModesTwoAndThreeAreNeverSplit) {
    RunTestYear year(8);
    auto host = MakeCoresHost(true, 4);
    CAlgoritmus alg(&year.rok, "threads=3 splitsearch=1", false, nullptr, false, host.get());
    ASSERT_TRUE(alg.StartMaster());
    CMCMaster& master = *alg.GetMCMaster();
    master.m_bSplitEnabled = true;
    CBacktrack& search = *alg.m_pBacktrack;
    for (int nMode : {1, 2, 3}) {
        alg.m_nBacktrackMode = nMode;
        search.m_nInitialTries = 600;
        std::lock_guard<CJavaSync> guard(master.m_sync);
        EXPECT_FALSE(master.StartSplit(search)) << nMode;
        EXPECT_EQ(search.m_bSplitActive, 0);
        EXPECT_EQ(master.m_command.nThreshold, 50);
    }
    EXPECT_EQ(master.m_nSplitRuns, 0);
}

TEST(MasterSlave, SplitPointsAreClaimedOnceAndNeverPastTheCounters) {
    RunTestYear year(8);
    auto host = MakeCoresHost(true, 4);
    CAlgoritmus alg(&year.rok, "threads=2 splitsearch=1", false, nullptr, false, host.get());
    ASSERT_TRUE(alg.StartMaster());
    CMCMaster& master = *alg.GetMCMaster();
    CBacktrack& search = *alg.m_pBacktrack;
    search.m_bSplitActive = 1;
    search.m_nSplitThreshold = 50;
    search.m_pSplitClaims = master.m_pClaims.get();
    search.m_pSplitBest = &master.m_nBestSplit;
    CRiesenie* pMove = ParameterAt(alg, 0)->NewMove();
    pMove->m_nTries = 40;  // at most the threshold: a split point
    struct Case {
        int nCounter;       ///< split points passed before
        int nClaimedBefore; ///< claims other threads hold on it
        int nBest;          ///< winning split index so far
        bool bSkips;
        bool bStops;
    } cases[] = {
        {5, 0, -1, false, false},                            // first claim: this thread explores it
        {6, 1, -1, true, false},                             // another thread owns it
        {7, 0, 3, true, true},                               // a lower split point already won
        {CMCMaster::kClaimCount - 1, 0, -1, false, false},   // the last counter
        {CMCMaster::kClaimCount, 0, -1, false, false},       // past the counters: explored, unclaimed
        {CMCMaster::kClaimCount + 5000, 0, -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nCounter);
        search.m_nSplitCounter = c.nCounter;
        if (c.nCounter < CMCMaster::kClaimCount) master.m_pClaims[static_cast<std::size_t>(c.nCounter)] = c.nClaimedBefore;
        master.m_nBestSplit = c.nBest;
        EXPECT_EQ(search.SplitSkips(pMove, 1000, 38949), c.bSkips);
        EXPECT_EQ(search.m_nStopWalk != 0, c.bStops);
        if (!c.bStops) {
            EXPECT_EQ(search.m_nSplitCounter, c.nCounter + 1);
        }
    }
    // A budget at or below the threshold shares nothing: no split point is passed.
    master.m_nBestSplit = -1;
    search.m_nSplitCounter = 9;
    EXPECT_FALSE(search.SplitSkips(pMove, 50, 38949));
    EXPECT_EQ(search.m_nSplitCounter, 9);
    delete pMove;
    search.m_bSplitActive = 0;
    search.m_pSplitClaims = nullptr;
    search.m_pSplitBest = nullptr;
}

TEST(MasterSlave, ASlaveThatCannotBuildEndsTheRunWithAnError) {
    RunTestYear year(8);
    auto host = MakeCoresHost(true, 4);
    CAlgoritmus alg(&year.rok, "threads=3 splitsearch=1", false, nullptr, false, host.get());
    // The year changes after the main model was built: the threads' models differ from it.
    year.AddLesson(year.s1, {year.t1}, {year.c1->GetEntireSkupina()}, 2);
    EXPECT_FALSE(alg.StartMaster());
    EXPECT_EQ(alg.GetMCMaster(), nullptr);
    EXPECT_NE(alg.m_strThreadError.find("Generator thread"), std::string::npos);
    EXPECT_FALSE(alg.RunAll());
}

TEST(MasterSlave, AbortReachesTheSlavesAndDestroyingStopsThem) {
    RunTestYear year(40);
    auto host = MakeCoresHost(true, 4);
    auto pAlg = std::make_unique<CAlgoritmus>(&year.rok, "threads=4 splitsearch=1 t0=1 t2=1 rndseed=7", false, nullptr, false, host.get());
    ASSERT_TRUE(pAlg->StartMaster());
    CMCMaster& master = *pAlg->GetMCMaster();
    pAlg->m_bAbort = true;
    EXPECT_FALSE(pAlg->RunAll());
    EXPECT_LT(PlacedCards(year.rok), year.rok.m_lstKarty.GetCount());
    // Every slave's search sees the master's stop request.
    for (int s = 0; s < master.GetSlaveCount(); ++s) {
        CAlgoritmus& own = *master.GetSlave(s)->GetAlgoritmus();
        EXPECT_FALSE(own.m_pBacktrack->Step(100));
    }
    pAlg.reset();  // joins every slave thread (a hang fails the test by timeout)
}

TEST(MasterSlave, SplitSearchGivesTheTimetableOfOneThread) {
    // Tight budgets force kick-out searches big enough to be split.
    struct Case {
        const char* pParameters;
        int nFill;
        bool bSplit;  ///< budgets above the split threshold: runs are split and subtrees shared out
        int nJoin;    ///< branchings before the slaves join a run
    } cases[] = {{"t0=1 t2=1 rndseed=11", 40, false, 0},
                 {"t0=2 t2=4000 rndseed=5", 40, true, 0},
                 {"rndseed=3", 36, true, 0},
                 {"t0=2 t2=4000 rndseed=5", 40, true, 4}};  // the slaves join runs already under way
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pParameters) + " join " + std::to_string(c.nJoin));
        std::vector<std::tuple<bool, int, int>> aPlaces[2];
        std::int64_t nSplitRuns = 0;
        std::int64_t nSplitPoints = 0;
        std::int64_t nSlaveWins = 0;
        for (int k = 0; k < 2; ++k) {
            RunTestYear year(c.nFill);
            year.rok.m_bNahodneGener = false;
            auto host = MakeCoresHost(true, 4);
            const std::string strParameters = std::string(k == 0 ? "threads=1 " : "threads=4 splitsearch=1 ") + c.pParameters;
            CAlgoritmus alg(&year.rok, strParameters, false, nullptr, false, host.get());
            ASSERT_TRUE(alg.StartMaster());
            if (CMCMaster* pMaster = alg.GetMCMaster()) {
                pMaster->m_bSplitEnabled = true;
                pMaster->m_nSplitJoinBranchings = c.nJoin;
            }
            alg.RunAll();
            aPlaces[k] = CardPlaces(year.rok);
            const SPlacementAudit audit = AuditPlacement(year.rok);
            EXPECT_EQ(audit.nOutside + audit.nTeacherClashes + audit.nGroupClashes + audit.nRoomOverflows, 0);
            if (k == 1) {
                ASSERT_NE(alg.GetMCMaster(), nullptr);
                EXPECT_EQ(alg.m_nThreadMismatches, 0);
                nSplitRuns = alg.GetMCMaster()->m_nSplitRuns;
                nSplitPoints = alg.GetMCMaster()->m_nSplitPoints;
                nSlaveWins = alg.GetMCMaster()->m_nSlaveWins;
            } else {
                EXPECT_EQ(alg.GetMCMaster(), nullptr);
            }
        }
        EXPECT_EQ(aPlaces[0], aPlaces[1]);
        // Budgets within the threshold have no split point: the master searches alone.
        EXPECT_EQ(nSplitRuns > 0, c.bSplit);
        EXPECT_EQ(nSplitPoints > 0, c.bSplit);
        RecordProperty(std::string("split ") + c.pParameters + " join " + std::to_string(c.nJoin), std::to_string(nSplitRuns) + "/" + std::to_string(nSplitPoints) + "/" + std::to_string(nSlaveWins));
    }
}

/// Every card of the school in its order: placed, days, period and the names of its rooms.
std::vector<std::string> MasterSlaveCardsAndRooms(CRok& rok) {
    std::vector<std::string> out;
    for (CKarta* pKarta : rok.m_lstKarty) {
        std::string line = pKarta->IsPlaced() ? "placed " : "free ";
        line += std::to_string(pKarta->m_nDays) + " " + std::to_string(pKarta->m_nPeriod);
        CFastObList rooms;
        pKarta->AppendUcebna(rooms);
        for (CObject* pRoom : rooms) line += " " + static_cast<const CUcebna*>(pRoom)->m_strName;
        out.push_back(line);
    }
    return out;
}

TEST(MasterSlave, TheDemoSchoolGetsTheTimetableOfOneThreadOnFour) {
    // A real school: the slaves join the long kick-out searches while the master is in them,
    // and every thread has to make the same choices from the same model state, or the
    // placements (and the rooms) part from those of one thread.
    std::vector<std::string> aPlaces[2];
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        CPuxDoc doc;
        ASSERT_TRUE(doc.ReadDocumentFile((GetProgramDataFolder() / "demos" / "demo.pux").string())) << doc.GetLastError();
        CRok& rok = *doc.m_pRok;
        rok.m_bNahodneGener = false;
        auto host = MakeCoresHost(true, 8);
        host->m_strEngineParameters = std::string("rndseed=953453412 splitsearch=1 threads=") + (k == 0 ? "1" : "4");
        CAlgoritmus alg(&rok, "", false, nullptr, false, host.get());
        CFastObList objects;
        objects.Add(&rok);
        alg.Run(objects, 0);
        if (k == 1) {
            const CMCMaster* pMaster = alg.GetMCMaster();
            ASSERT_NE(pMaster, nullptr);
            EXPECT_TRUE(pMaster->m_bSplitEnabled);
            EXPECT_GT(pMaster->m_nSplitRuns, 0);
            EXPECT_GT(pMaster->m_nSplitPoints, 0);
            EXPECT_EQ(alg.m_nThreadMismatches, 0);
        } else {
            EXPECT_EQ(alg.GetMCMaster(), nullptr);
        }
        const SPlacementAudit audit = AuditPlacement(rok);
        EXPECT_EQ(audit.nPlaced, rok.m_lstKarty.GetCount());
        EXPECT_EQ(audit.nOutside + audit.nTeacherClashes + audit.nGroupClashes + audit.nRoomOverflows + audit.nWithoutRoom, 0);
        aPlaces[k] = MasterSlaveCardsAndRooms(rok);
        doc.OnCloseDocument();
    }
    ASSERT_EQ(aPlaces[0].size(), aPlaces[1].size());
    for (std::size_t i = 0; i < aPlaces[0].size(); ++i) EXPECT_EQ(aPlaces[0][i], aPlaces[1][i]) << "card " << i;
}

TEST(MasterSlave, APathStreamLeavesTheMainSequenceAlone) {
    // Random choices inside a kick-out search come from a stream seeded by the search node:
    // the same node gives the same choice in every thread, and the generator's own sequence
    // is where it was whatever the thread walked.
    CGeneratorRandom random(77);
    CGeneratorRandom reference(77);
    EXPECT_EQ(random.Next(), reference.Next());
    random.OpenPathStream(1234);
    const int nFirst = random.Next();
    const int nSecond = random.Next();
    EXPECT_TRUE(random.IsPathStreamOpen());
    random.OpenPathStream(1234);
    EXPECT_EQ(random.Next(), nFirst);
    EXPECT_EQ(random.Next(), nSecond);
    random.ClosePathStream();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(random.Next(), reference.Next()) << i;
    random.OpenPathStream(99);
    for (int i = 0; i < 1000; ++i) {
        const int n = random.Next();
        ASSERT_GE(n, 0);
        ASSERT_LE(n, CGeneratorRandom::kMax);
    }
}

}  // namespace
