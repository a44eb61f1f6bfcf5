// The run driver: generating a year completely (checked by a plain count over the
// document, not by the generator's checks), the run seed, the generation modes, the batch
// modes and the result message; the bundled demo school generated completely, without a gap
// in any student's day.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../../support/GapAudit.h"
#include "../../support/PlacementAudit.h"
#include "RunTestYear.h"
#include "document/CPuxDoc.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CParameter.h"
#include "engine/search/CPriebeznyProblem.h"
#include "lessons/CKarta.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"
#include "lessons/CHodina.h"
#include "platform/FileUtil.h"
#include "platform/MessageBox.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_run_test::CardPlaces;
using pux_run_test::CScopedFolder;
using pux_run_test::PlacedCards;
using pux_run_test::RunTestYear;

int AuditFaults(const SPlacementAudit& a) {
    return a.nOutside + a.nTeacherClashes + a.nGroupClashes + a.nRoomOverflows + a.nOnTimeOff;
}

TEST(RunDriver, FullYearIsGeneratedCompletelyAndLockedCardsStay) {
    // Every class uses all 40 positions; the tight budgets force kick-out steps.
    struct Case {
        const char* pParameters;
        bool bKickOuts;
    } cases[] = {{"", false}, {"t0=1 t2=1", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pParameters);
        RunTestYear year(40);
        CKarta* pLocked = year.rok.m_lstKarty.GetAt(0);
        ASSERT_TRUE(PlaceKarta(pLocked, 1 << 2, 3, 1, 1));
        pLocked->m_nLocked = 1;
        auto host = MakeQuietHost();
        CAlgoritmus alg(&year.rok, c.pParameters, false, nullptr, false, host.get());
        EXPECT_TRUE(alg.RunAll());
        const SPlacementAudit audit = AuditPlacement(year.rok);
        EXPECT_EQ(audit.nPlaced, year.rok.m_lstKarty.GetCount());
        EXPECT_EQ(AuditFaults(audit), 0);
        EXPECT_TRUE(pLocked->IsPlaced());
        EXPECT_EQ(pLocked->m_nDays, 1 << 2);
        EXPECT_EQ(pLocked->m_nPeriod, 3);
        EXPECT_EQ(alg.m_nReportedUnplaced, 0);
        if (c.bKickOuts) {
            EXPECT_GT(alg.m_nKickOutSteps, 0);
        }
    }
}

TEST(RunDriver, FixedSeedGivesTheSameTimetable) {
    std::vector<std::vector<std::tuple<bool, int, int>>> results;
    for (int i = 0; i < 2; ++i) {
        RunTestYear year(36);
        year.rok.m_bNahodneGener = false;
        auto host = MakeQuietHost();
        CAlgoritmus alg(&year.rok, "t0=2 t2=4", false, nullptr, false, host.get());
        ASSERT_EQ(alg.m_bNahodneGener, 0);
        alg.RunAll();
        EXPECT_EQ(alg.m_nSeed, 0x67549854u);
        results.push_back(CardPlaces(year.rok));
    }
    EXPECT_EQ(results[0], results[1]);
}

TEST(RunDriver, SeedSettingIsUsedAndWarnedAbout) {
    ClearAskedBoxes();
    RunTestYear year(20);
    auto host = MakeQuietHost();
    CAlgoritmus alg(&year.rok, "rndseed=77", false, nullptr, false, host.get());
    alg.RunAll();
    EXPECT_EQ(alg.m_nSeed, 77u);
    // The warning goes to the host; the engine opens no message box of its own.
    const std::vector<CHeadlessGeneratorHost::SMessage> messages = host->GetMessages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front().m_strText, "WARNING: Fixed seed! 77");
    EXPECT_TRUE(GetAskedBoxes().empty());

    // A batch run gives no warning.
    auto batchHost = MakeQuietHost();
    batchHost->m_bBatchMode = true;
    CAlgoritmus quiet(&year.rok, "rndseed=77", false, nullptr, false, batchHost.get());
    quiet.RunAll();
    EXPECT_TRUE(batchHost->GetMessages().empty());
}

TEST(RunDriver, ModesAndFlagsDecideWhatIsPlaced) {
    RunTestYear year(20);
    {
        auto host = MakeQuietHost();
        CAlgoritmus alg(&year.rok, "", false, nullptr, false, host.get());
        ASSERT_TRUE(alg.RunAll());
    }
    const auto before = CardPlaces(year.rok);
    ASSERT_EQ(PlacedCards(year.rok), year.rok.m_lstKarty.GetCount());

    struct Case {
        const char* pName;
        int nFlags;
        bool bUnitsMade;
        bool bKeepsPlaces;  ///< the end optimisation may move cards to lower the points
    } cases[] = {
        {"mode 1 searches only seminar groups", 1, false, true},
        {"no placement pass", CAlgoritmus::RunFlagNoPlacement, true, true},
        {"only the end optimisation", CAlgoritmus::RunFlagOptimizeOnly, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        auto host = MakeQuietHost();
        CAlgoritmus alg(&year.rok, "", false, nullptr, false, host.get());
        CFastObList objects;
        objects.Add(&year.rok);
        alg.Run(objects, c.nFlags);
        if (c.bKeepsPlaces)
            EXPECT_EQ(CardPlaces(year.rok), before) << "every card keeps its place";
        else
            EXPECT_EQ(PlacedCards(year.rok), year.rok.m_lstKarty.GetCount()) << "every card stays placed";
        if (c.bUnitsMade) {
            EXPECT_GT(alg.m_lstPriebezneProblemy.GetCount(), 0);
        } else {
            EXPECT_EQ(alg.m_lstSearchOrder.GetCount(), 0);
        }
    }

    // Mode 0 without a flag places again: no key or other state skips the placement.
    auto host = MakeQuietHost();
    CAlgoritmus alg(&year.rok, "", false, nullptr, false, host.get());
    CFastObList objects;
    objects.Add(&year.rok);
    EXPECT_TRUE(alg.Run(objects, 0));
    EXPECT_GT(alg.m_lstSearchOrder.GetCount(), 0);
    EXPECT_EQ(PlacedCards(year.rok), year.rok.m_lstKarty.GetCount());
}

TEST(RunDriver, RunForObjectListsWhatStayedUnplacedAndLeavesTheRest) {
    RunTestYear year(40);
    {
        auto host = MakeQuietHost();
        CAlgoritmus alg(&year.rok, "", false, nullptr, false, host.get());
        ASSERT_TRUE(alg.RunAll());
    }
    // Class 1A gets 44 cards for its 40 positions.
    year.AddLesson(year.s1, {year.t5}, {year.c1->GetEntireSkupina()}, 4);
    const auto isOfFirstClass = [&year](const CKarta* pKarta) {
        return pKarta->m_pHodina->m_lstSkupiny.GetHead() == year.c1->GetEntireSkupina();
    };
    std::vector<std::tuple<bool, int, int>> others;
    for (CKarta* pKarta : year.rok.m_lstKarty)
        if (!isOfFirstClass(pKarta)) others.emplace_back(pKarta->IsPlaced(), pKarta->m_nDays, pKarta->m_nPeriod);

    auto host = MakeQuietHost();
    CAlgoritmus alg(&year.rok, "t2=20 m_nengine_max_vykop_celkom=5", false, nullptr, false, host.get());
    CFastObList unplaced;
    EXPECT_FALSE(alg.RunForObject(year.c1, unplaced));
    EXPECT_EQ(AuditFaults(AuditPlacement(year.rok)), 0);
    int nFirstUnplaced = 0;
    std::vector<std::tuple<bool, int, int>> othersAfter;
    for (CKarta* pKarta : year.rok.m_lstKarty) {
        if (isOfFirstClass(pKarta))
            nFirstUnplaced += pKarta->IsPlaced() ? 0 : 1;
        else
            othersAfter.emplace_back(pKarta->IsPlaced(), pKarta->m_nDays, pKarta->m_nPeriod);
    }
    EXPECT_EQ(othersAfter, others) << "the other classes keep their timetable";
    EXPECT_GE(nFirstUnplaced, 4);
    EXPECT_EQ(unplaced.GetCount(), nFirstUnplaced);
    for (CObject* p : unplaced) {
        auto* pKarta = DynamicDowncast<CKarta>(p);
        ASSERT_NE(pKarta, nullptr);
        EXPECT_FALSE(pKarta->IsPlaced());
        EXPECT_TRUE(isOfFirstClass(pKarta));
    }
}

TEST(RunDriver, RunForObjectLeavesARoomSlotWithoutRoomsEmptyAndStillListsWhatDidNotFit) {
    // Every lesson asks for the home classroom and no class has one: the slots have no room
    // to choose from. Class 1A alone, then once more with 44 cards for its 40 positions.
    for (const bool bOverfull : {false, true}) {
        SCOPED_TRACE(bOverfull ? "overfull" : "fits");
        RunTestYear year(40);
        if (bOverfull) year.AddLesson(year.s1, {year.t5}, {year.c1->GetEntireSkupina()}, 4);
        for (CHodina* pHodina : year.rok.m_lstHodiny) {
            pHodina->SetSlotSpecialUcebna(UcebnaSpecialHome, 0, true);
            ASSERT_TRUE(pHodina->m_aResolvedUcebne[0].IsEmpty());
        }
        auto host = MakeQuietHost();
        CAlgoritmus alg(&year.rok, "t2=20 m_nengine_max_vykop_celkom=5", false, nullptr, false, host.get());
        CFastObList unplaced;
        EXPECT_EQ(alg.RunForObject(year.c1, unplaced), !bOverfull);
        // Counted over the document's cards of 1A.
        int nCards = 0;
        int nPlaced = 0;
        for (CKarta* pKarta : year.rok.m_lstKarty) {
            if (pKarta->m_pHodina->m_lstSkupiny.GetHead() != year.c1->GetEntireSkupina()) continue;
            ++nCards;
            nPlaced += pKarta->IsPlaced() ? 1 : 0;
            EXPECT_EQ(pKarta->GetUcebnaInSlot(0), nullptr);
        }
        EXPECT_EQ(nPlaced, bOverfull ? 40 : nCards);
        EXPECT_EQ(AuditFaults(AuditPlacement(year.rok)), 0);
        EXPECT_EQ(unplaced.GetCount(), nCards - nPlaced) << "only the cards left off the timetable";
        for (CObject* p : unplaced) EXPECT_FALSE(DynamicDowncast<CKarta>(p)->IsPlaced());
    }
}

TEST(RunDriver, ARoomSlotWithNoRoomToChooseFromNeverFailsAPass) {
    // Every lesson kept to the home classroom, and no class has one. Repeated passes (batch
    // mode 1, the tools' setting) end with the first pass, complete: such a slot stays empty and
    // is no unit (it used to fail every pass, so a batch ran its whole pass budget). With one
    // lesson that has the year's room in its slot, that slot still gets its room.
    for (const bool bOneRoom : {false, true}) {
        SCOPED_TRACE(bOneRoom ? "one lesson with a room" : "no room anywhere");
        RunTestYear year(36);
        CHodina* pWithRoom = year.rok.m_lstHodiny.GetAt(year.rok.m_lstHodiny.GetCount() - 1);
        for (CHodina* pHodina : year.rok.m_lstHodiny) {
            pHodina->m_nSlotCount = 1;
            if (bOneRoom && pHodina == pWithRoom) {
                pHodina->GetSlotList(0).AddTail(year.room);
                pHodina->RebuildSlotUcebna();
                continue;
            }
            pHodina->SetSlotSpecialUcebna(UcebnaSpecialHome, 0, true);
            ASSERT_TRUE(pHodina->m_aResolvedUcebne[0].IsEmpty());
        }
        auto host = MakeQuietHost();
        CAlgoritmus alg(&year.rok, "rndseed=41 batchmode=1", false, nullptr, false, host.get());
        EXPECT_TRUE(alg.RunAll());
        EXPECT_EQ(alg.m_nBatchPasses, 1);
        EXPECT_EQ(alg.m_nReportedUnplaced, 0);
        for (CObject* p : alg.m_lstSearchOrder) {
            const CParameter* pParameter = static_cast<CPriebeznyProblem*>(p)->m_pParameter;
            EXPECT_FALSE(pParameter->m_nTyp == ParameterTypeKartaUcebna && pParameter->GetValueCount() == 0);
        }
        // Counted over the document's cards.
        const SPlacementAudit audit = AuditPlacement(year.rok);
        const int nWithRoom = bOneRoom ? pWithRoom->m_lstKarty.GetCount() : 0;
        EXPECT_EQ(audit.nPlaced, year.rok.m_lstKarty.GetCount());
        EXPECT_EQ(audit.nNoRoomToChoose, year.rok.m_lstKarty.GetCount() - nWithRoom);
        EXPECT_EQ(audit.nWithoutRoom, 0);
        EXPECT_EQ(AuditFaults(audit), 0);
        if (bOneRoom) {
            for (CObject* p : pWithRoom->m_lstKarty) EXPECT_EQ(static_cast<CKarta*>(p)->GetUcebnaInSlot(0), year.room);
        }
    }
}

TEST(RunDriver, ResultMessageShowsAtMostTenLinesAList) {
    RunTestYear year(40);
    year.AddLesson(year.s1, {year.t5}, {year.c1->GetEntireSkupina()}, 4);
    year.AddLesson(year.s2, {year.t4}, {year.c2->GetEntireSkupina()}, 4);
    year.AddLesson(year.s2, {year.t3}, {year.c3->GetEntireSkupina()}, 4);
    auto host = MakeQuietHost();
    CAlgoritmus alg(&year.rok, "t0=1 t2=1 m_nengine_max_vykop_celkom=5", false, nullptr, false, host.get());
    EXPECT_FALSE(alg.RunAll());
    ASSERT_GE(alg.m_nUnplaced, 12);
    ClearAskedBoxes();
    const std::size_t nBefore = host->GetMessages().size();
    alg.ReportResult("Generated", MB_OK);
    // The result is the host's message; no box of the engine's own.
    EXPECT_TRUE(GetAskedBoxes().empty());
    const std::vector<CHeadlessGeneratorHost::SMessage> messages = host->GetMessages();
    ASSERT_EQ(messages.size(), nBefore + 1);
    std::vector<std::string> lines;
    std::istringstream in(messages.back().m_strText);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    ASSERT_GE(lines.size(), 14u);
    EXPECT_EQ(lines[0], "Generated");
    EXPECT_EQ(lines[1], "");
    EXPECT_NE(lines[2].find(": " + std::to_string(alg.m_nUnplaced)), std::string::npos);
    for (int i = 3; i < 13; ++i) EXPECT_NE(lines[static_cast<std::size_t>(i)].find('('), std::string::npos) << lines[static_cast<std::size_t>(i)];
    EXPECT_EQ(lines[13], "...");
}

TEST(RunDriver, BatchModeOneOnAnImpossibleYearEnds) {
    struct Case {
        const char* pParameters;
        int nMaxPasses;
    } cases[] = {
        {"rndseed=41 batchmode=1 m_nengine_batchmode_maxstagnacia=3 t0=1 t2=1 m_nengine_max_vykop_celkom=5", 3},
        {"rndseed=41 batchmode=1 t0=1 t2=1 m_nengine_max_vykop_celkom=5", 100},
        {"rndseed=41 batchmode=1 stoptime=0", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pParameters);
        pux_gen_test::TinyYear year;
        year.AddLesson(year.s1, {year.t1}, {year.c1->GetEntireSkupina()}, 39);
        auto host = MakeQuietHost();
        CAlgoritmus alg(&year.rok, c.pParameters, false, nullptr, false, host.get());
        EXPECT_FALSE(alg.RunAll());
        EXPECT_GE(alg.m_nBatchPasses, 1);
        EXPECT_LE(alg.m_nBatchPasses, c.nMaxPasses);
        if (c.nMaxPasses > 1) {
            EXPECT_EQ(alg.m_nBatchPasses, c.nMaxPasses);
        }
        EXPECT_EQ(alg.m_strRunStatus, alg.m_nBatchPasses > 1 ? "Count: " + std::to_string(alg.m_nBatchPasses - 1) : "");
    }
}

TEST(RunDriver, TheRunsPartsAreEachCountedOnceAndAddUpOverItsRuns) {
    // The parts' clocks (read by the benchmarks) lie inside the run: together they never pass
    // its wall time, the loop's kick-out searches lie inside the loop, and a second run adds to
    // the first run's figures. A complete year with kick-out steps, and an impossible year whose
    // batch runs three passes (set-up and write-back of every pass, the bookkeeping between them).
    struct Case {
        const char* pParameters;
        bool bImpossible;
    } cases[] = {
        {"t0=1 t2=1", false},
        {"rndseed=41 batchmode=1 m_nengine_batchmode_maxstagnacia=3 t0=1 t2=1 m_nengine_max_vykop_celkom=5", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pParameters);
        pux_gen_test::TinyYear tiny;
        RunTestYear year(40);
        CRok& rok = c.bImpossible ? tiny.rok : year.rok;
        if (c.bImpossible) tiny.AddLesson(tiny.s1, {tiny.t1}, {tiny.c1->GetEntireSkupina()}, 39);
        auto host = MakeQuietHost();
        CAlgoritmus alg(&rok, c.pParameters, false, nullptr, false, host.get());
        const auto sum = [](const CAlgoritmus::SRunPartsUs& p) {
            return p.nSetUp + p.nLoop + p.nRepair + p.nEndCounts + p.nOptimize + p.nWriteBack + p.nBetween;
        };
        std::int64_t nWallUs = 0;
        CAlgoritmus::SRunPartsUs first;
        for (int nRun = 0; nRun < 2; ++nRun) {
            const auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(alg.RunAll(), !c.bImpossible);
            nWallUs +=
                std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
            const CAlgoritmus::SRunPartsUs& parts = alg.m_RunPartsUs;
            for (const std::int64_t n : {parts.nSetUp, parts.nLoop, parts.nLoopSearch, parts.nRepair, parts.nEndCounts,
                                         parts.nOptimize, parts.nWriteBack, parts.nBetween})
                EXPECT_GE(n, 0);
            EXPECT_LE(parts.nLoopSearch, parts.nLoop);
            EXPECT_LE(parts.nLoopSearch, alg.m_pBacktrack->m_nStatRunMicros);
            EXPECT_LE(sum(parts), nWallUs);
            if (nRun == 0) {
                first = parts;
                EXPECT_GT(alg.m_nKickOutSteps, 0);
            } else {
                EXPECT_GE(parts.nSetUp, first.nSetUp);
                EXPECT_GE(parts.nLoop, first.nLoop);
                EXPECT_GE(parts.nWriteBack, first.nWriteBack);
                EXPECT_GE(sum(parts), sum(first));
            }
        }
        if (c.bImpossible) {
            EXPECT_EQ(alg.m_nBatchPasses, 3);
        }
    }
}

TEST(RunDriver, BatchModesThreeAndFourCountTheirPasses) {
    struct Case {
        const char* pParameters;
        int nPasses;      ///< exact, or -1 for at least nStagnation + 1
        int nStagnation;
    } cases[] = {
        {"batchmode=4 m_nengine_batchmode_maxstagnacia=3", 3, 3},
        {"batchmode=4", 1, 1},
        {"batchmode=3 m_nengine_batchmode_maxstagnacia=2", -1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pParameters);
        pux_gen_test::TinyYear year;
        year.AddLesson(year.s1, {year.t1}, {year.c1->GetEntireSkupina()}, 39);
        auto host = MakeQuietHost();
        const std::string strText = std::string(c.pParameters) + " t0=1 t2=1 m_nengine_max_vykop_celkom=5 rndseed=43";
        CAlgoritmus alg(&year.rok, strText, false, nullptr, false, host.get());
        EXPECT_FALSE(alg.RunAll());
        if (c.nPasses >= 0) {
            EXPECT_EQ(alg.m_nBatchPasses, c.nPasses);
        } else {
            EXPECT_GE(alg.m_nBatchPasses, c.nStagnation + 1);
        }
        EXPECT_EQ(alg.m_nStagnacia, c.nStagnation);
        EXPECT_TRUE(alg.m_bBestShown);
        const SPlacementAudit audit = AuditPlacement(year.rok);
        EXPECT_EQ(AuditFaults(audit), 0);
        EXPECT_EQ(year.rok.m_lstKarty.GetCount() - audit.nPlaced, alg.m_nUnplaced) << "the best pass is written back";
    }
}

TEST(RunDriver, BatchModeTwoWritesTheBestPassBack) {
    RunTestYear year(40);
    year.AddLesson(year.s1, {year.t5}, {year.c1->GetEntireSkupina()}, 3);
    auto host = MakeQuietHost();
    CAlgoritmus alg(&year.rok, "batchmode=2 m_nengine_batchmode_maxstagnacia=10 t0=1 t2=1 m_nengine_max_vykop_celkom=5", false, nullptr, false,
                    host.get());
    EXPECT_FALSE(alg.RunAll());
    EXPECT_EQ(alg.m_nStagnacia, 10);
    EXPECT_GE(alg.m_nBatchPasses, 11);
    EXPECT_TRUE(alg.m_bBestShown);
    EXPECT_EQ(alg.m_pReference, nullptr);
    // The document holds the best pass: exactly as many cards unplaced as the best snapshot
    // had, and a sound timetable. A pass stopped by the reference leaves more unplaced.
    const SPlacementAudit audit = AuditPlacement(year.rok);
    EXPECT_EQ(AuditFaults(audit), 0);
    EXPECT_EQ(year.rok.m_lstKarty.GetCount() - audit.nPlaced, alg.m_nReportedUnplaced);
    EXPECT_EQ(alg.m_nUnplaced, alg.m_nReportedUnplaced);
    EXPECT_GE(alg.m_nReportedUnplaced, 3);
}

TEST(RunDriver, DeveloperFilesOnlyWhenTheUserAsks) {
    struct Case {
        const char* pName;
        const char* pUserText;
        const char* pDocumentText;
        bool bWritten;
    } cases[] = {
        {"not asked", "", "batchmode=1 dumpfail=1 t0=1 t2=1", false},
        {"a document's text cannot ask", "", "devfiles=1 batchmode=1 dumpfail=1 t0=1 t2=1", false},
        {"the user's settings ask", "devfiles=1", "batchmode=1 dumpfail=1 t0=1 t2=1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        CScopedFolder folder;
        RunTestYear year(40);
        auto host = MakeQuietHost();
        host->m_strEngineParameters = c.pUserText;
        CAlgoritmus alg(&year.rok, c.pDocumentText, false, nullptr, false, host.get());
        EXPECT_EQ(alg.m_bDeveloperFiles != 0, c.bWritten);
        alg.RunAll();
        EXPECT_EQ(folder.Has("rndseed.txt"), c.bWritten);
        EXPECT_EQ(folder.Has("gener2.txt"), c.bWritten);
        EXPECT_EQ(folder.Has("backtrack.txt"), c.bWritten);
    }
    // Only a bare name, into the current folder.
    CScopedFolder folder;
    pux_gen_test::TinyYear year;
    auto host = MakeQuietHost();
    host->m_strEngineParameters = "devfiles=1";
    CAlgoritmus alg(&year.rok, "", false, nullptr, false, host.get());
    EXPECT_FALSE(alg.WriteDeveloperFile("../escape.txt", "x"));
    EXPECT_FALSE(alg.WriteDeveloperFile((folder.m_path / "abs.txt").string(), "x"));
    EXPECT_FALSE(folder.Has("abs.txt"));
    EXPECT_TRUE(alg.WriteDeveloperFile("rndseed.txt", "1\r\n"));
    EXPECT_TRUE(folder.Has("rndseed.txt"));
}

TEST(RunDriver, TheDemoSchoolGeneratesCompletely) {
    CPuxDoc doc;
    ASSERT_TRUE(doc.ReadDocumentFile((GetProgramDataFolder() / "demos" / "demo.pux").string())) << doc.GetLastError();
    CRok& rok = *doc.m_pRok;
    ASSERT_LT(PlacedCards(rok), rok.m_lstKarty.GetCount()) << "the demo comes with cards to place";
    auto host = MakeQuietHost();
    // A fixed seed: with one from the clock the outcome would change from run to run.
    CAlgoritmus alg(&rok, "rndseed=7919", false, nullptr, false, host.get());
    EXPECT_TRUE(alg.RunAll());
    const SPlacementAudit audit = AuditPlacement(rok);
    EXPECT_EQ(audit.nPlaced, rok.m_lstKarty.GetCount());
    EXPECT_EQ(AuditFaults(audit), 0);
    EXPECT_EQ(CountStudentGaps(rok), 0) << "no student waits between two periods";
    alg.CountViolatedChecks();
    EXPECT_EQ(alg.m_nViolated, 0);
}

}  // namespace

namespace {
TEST(RunDriverRepair, UnitsGivenUpAtThePassEndArePlacedByTakingOffTheFewest) {
    // Every class fills all 40 positions, and budgets of one try with no kick-out total give
    // units up during the pass; the repair at its end places them, checked by a plain count.
    // "repairwide=1" makes every collision that names more than one unit a wide one: the units of
    // the others come off for a moment while each value is weighed, and the timetable must be
    // whole again afterwards. With a kick-out total of one the kicked units go to fresh places
    // ("keepvalue=0"): put back where they stood, they left the failing units room and the loop
    // gave nothing up.
    for (const char* pParameters :
         {"t0=1 t2=1 m_nengine_max_vykop_celkom=0", "t0=1 t2=1 mink=1 maxk=1 m_nengine_max_vykop_celkom=1 keepvalue=0",
          "t0=1 t2=1 m_nengine_max_vykop_celkom=0 repairwide=1",
          "t0=1 t2=1 mink=1 maxk=1 m_nengine_max_vykop_celkom=1 keepvalue=0 repairwide=1"}) {
        SCOPED_TRACE(pParameters);
        RunTestYear year(40);
        auto host = MakeQuietHost();
        CAlgoritmus alg(&year.rok, pParameters, false, nullptr, false, host.get());
        EXPECT_TRUE(alg.RunAll());
        EXPECT_GT(alg.m_nRepairSteps, 0);
        EXPECT_NE(alg.m_strDeveloperLog.find(" 0 left after "), std::string::npos) << alg.m_strDeveloperLog;
        const SPlacementAudit audit = AuditPlacement(year.rok);
        EXPECT_EQ(audit.nPlaced, year.rok.m_lstKarty.GetCount());
        EXPECT_EQ(AuditFaults(audit), 0);
    }
}

TEST(RunDriverRepair, ARunWithTheRepairIsTheSameForTheSameSeed) {
    std::vector<std::vector<std::tuple<bool, int, int>>> results;
    for (int i = 0; i < 2; ++i) {
        RunTestYear year(40);
        auto host = MakeQuietHost();
        CAlgoritmus alg(&year.rok, "t0=1 t2=1 m_nengine_max_vykop_celkom=0", false, nullptr, false, host.get());
        alg.RunAll();
        EXPECT_GT(alg.m_nRepairSteps, 0);
        results.push_back(CardPlaces(year.rok));
    }
    EXPECT_EQ(results[0], results[1]);
}

TEST(RunDriverRepair, LaterPassesOfNeighbouringSeedsDiffer) {
    // A year that cannot be completed (41 cards a class, 40 positions) runs its two passes;
    // the second pass of seed 5 must not be the first pass of seed 6.
    const auto lastPassSeed = [](int nSeed) {
        RunTestYear year(41);
        auto host = MakeQuietHost();
        host->m_bBatchMode = true;
        CAlgoritmus alg(&year.rok,
                        "t0=1 t2=1 batchmode=1 m_nengine_batchmode_maxstagnacia=2 rndseed=" + std::to_string(nSeed),
                        false, nullptr, false, host.get());
        EXPECT_FALSE(alg.RunAll());
        EXPECT_EQ(alg.m_nBatchPasses, 2);
        return alg.m_nSeed;
    };
    const std::uint32_t nSecondOf5 = lastPassSeed(5);
    EXPECT_NE(nSecondOf5, 6u);
    EXPECT_NE(nSecondOf5, 5u);
    EXPECT_EQ(lastPassSeed(5), nSecondOf5);
}
}  // namespace

namespace {
TEST(RunDriverRepair, ABatchWritesBackItsBestEndedPassNotItsLast) {
    // A year that cannot be completed (41 cards a class, 40 positions): every pass ends with
    // cards left, in numbers that differ from pass to pass. With k passes the document holds
    // the fewest cards left over passes 1..k (a plain count), so more passes never leave more.
    for (int nSeed = 1; nSeed <= 6; ++nSeed) {
        SCOPED_TRACE(nSeed);
        int nPreviousLeft = -1;
        for (int nPasses = 1; nPasses <= 3; ++nPasses) {
            RunTestYear year(41);
            auto host = MakeQuietHost();
            host->m_bBatchMode = true;
            CAlgoritmus alg(&year.rok,
                            "t0=1 t2=1 m_nengine_repair=0 batchmode=1 m_nengine_batchmode_maxstagnacia=" +
                                std::to_string(nPasses) + " rndseed=" + std::to_string(nSeed),
                            false, nullptr, false, host.get());
            EXPECT_FALSE(alg.RunAll());
            const SPlacementAudit audit = AuditPlacement(year.rok);
            EXPECT_EQ(AuditFaults(audit), 0);
            const int nLeft = year.rok.m_lstKarty.GetCount() - audit.nPlaced;
            if (nPreviousLeft >= 0) {
                EXPECT_LE(nLeft, nPreviousLeft) << nPasses << " passes";
            }
            nPreviousLeft = nLeft;
        }
    }
}
}  // namespace

namespace {
TEST(RunDriverRepair, APassWidensItsBudgetsOnceAfterSoManyKickOutStepsAndTheRunRestoresThem) {
    // A year that cannot be completed (41 cards a class, 40 positions) runs two passes, twice on
    // one generator; every pass needs many kick-out steps. Each pass that reaches "widenafter"
    // steps widens once, from the run's budgets (never from the pass before's widened ones):
    // by default twice "t2" (a "t2" of 0 stays) and half "maxk", not below "mink". After the run the
    // settings are as they were, so the second run widens the same way.
    struct Case {
        const char* pszKeys;
        const char* pszWidened;  // nullptr: never widened
    };
    const Case cases[] = {
        {"t2=10 maxk=8 mink=2 widenafter=3 smallunits=0", "widened after 3 kick-out steps: t2=20 maxk=4\n"},
        {"t2=10 maxk=8 mink=5 widenafter=0 smallunits=0", "widened after 1 kick-out steps: t2=20 maxk=5\n"},
        {"t2=0 maxk=8 mink=2 widenafter=3 smallunits=0", "widened after 3 kick-out steps: t2=0 maxk=4\n"},
        {"t2=10 maxk=8 mink=2 widenafter=-1 smallunits=0", nullptr},
        // Only a pass of at most "widenunits" units widens (below 0: any number).
        {"t2=10 maxk=8 mink=2 widenafter=3 widenunits=1 smallunits=0", nullptr},
        {"t2=10 maxk=8 mink=2 widenafter=3 widenunits=100000 smallunits=0", "widened after 3 kick-out steps: t2=20 maxk=4\n"},
        {"t2=10 maxk=8 mink=2 widenafter=3 widenunits=-1 smallunits=0", "widened after 3 kick-out steps: t2=20 maxk=4\n"},
        // "wident2" and "widenmaxk": the widened budgets in per cent of the run's, "maxk" not
        // below "mink", "t2" at least 1.
        {"t2=10 maxk=8 mink=2 widenafter=3 wident2=300 widenmaxk=75 smallunits=0", "widened after 3 kick-out steps: t2=30 maxk=6\n"},
        {"t2=10 maxk=8 mink=3 widenafter=3 wident2=100 widenmaxk=10 smallunits=0", "widened after 3 kick-out steps: t2=10 maxk=3\n"},
        {"t2=10 maxk=8 mink=2 widenafter=3 wident2=0 widenmaxk=100 smallunits=0", "widened after 3 kick-out steps: t2=1 maxk=8\n"},
        // "widenhard" reorders the units when the pass widens; the budgets widen as ever.
        {"t2=10 maxk=8 mink=2 widenafter=3 widenhard=100 smallunits=0", "widened after 3 kick-out steps: t2=20 maxk=4\n"},
        // A pass of at most "smallunits" units (700 by default) takes kick-out steps of at most
        // "smallmaxk" (8) and at least "smallmink" (1) units where the run's are larger; with
        // "smallwidened" it widens from those, by default from the run's own. A pass of more units
        // keeps the run's.
        {"t2=10 maxk=15 mink=4 widenafter=3 smallwidened=1", "widened after 3 kick-out steps: t2=20 maxk=4\n"},
        {"t2=10 maxk=6 mink=4 widenafter=3 smallwidened=1", "widened after 3 kick-out steps: t2=20 maxk=3\n"},
        {"t2=10 maxk=15 mink=4 widenafter=3 smallwidened=1 smallmaxk=12 smallmink=8",
         "widened after 3 kick-out steps: t2=20 maxk=6\n"},
        {"t2=10 maxk=15 mink=4 widenafter=3 smallwidened=1 smallunits=1", "widened after 3 kick-out steps: t2=20 maxk=7\n"},
        {"t2=10 maxk=15 mink=4 widenafter=3 smallwidened=1 smallunits=-1", "widened after 3 kick-out steps: t2=20 maxk=4\n"},
        {"t2=10 maxk=15 mink=4 widenafter=3", "widened after 3 kick-out steps: t2=20 maxk=7\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszKeys);
        RunTestYear year(41);
        auto host = MakeQuietHost();
        host->m_bBatchMode = true;
        CAlgoritmus alg(&year.rok,
                        std::string("t0=1 m_nengine_repair=0 batchmode=1 m_nengine_batchmode_maxstagnacia=2 rndseed=4 ") +
                            c.pszKeys,
                        false, nullptr, false, host.get());
        const int nT2 = alg.m_nEngine_t2;
        const int nMaxKick = alg.m_nEngine_max_vykop;
        const int nMinKick = alg.m_nEngine_min_vykop;
        for (int nRun = 0; nRun < 2; ++nRun) {
            SCOPED_TRACE(nRun);
            alg.m_strDeveloperLog.clear();
            EXPECT_FALSE(alg.RunAll());
            EXPECT_EQ(alg.m_nBatchPasses, 2);
            std::string logged;
            for (std::size_t n = alg.m_strDeveloperLog.find("widened "); n != std::string::npos;
                 n = alg.m_strDeveloperLog.find("widened ", n + 1)) {
                const std::size_t nEnd = alg.m_strDeveloperLog.find('\n', n);
                logged += alg.m_strDeveloperLog.substr(n, nEnd - n + 1);
            }
            EXPECT_EQ(logged, c.pszWidened ? std::string(c.pszWidened) + c.pszWidened : std::string());
            EXPECT_EQ(alg.m_nEngine_t2, nT2);
            EXPECT_EQ(alg.m_nEngine_max_vykop, nMaxKick);
            EXPECT_EQ(alg.m_nEngine_min_vykop, nMinKick);
        }
    }
}
}  // namespace

namespace {
TEST(RunDriverRepair, APassCutByItsTriesCapStopsAsAtALimitAndTheNextPassRunsWhole) {
    // A helper of the passes side by side cuts a long pass once it has made more tries than its
    // cap: the pass stops as at a time limit (no repair), a little past the cap (the loop looks at
    // it between two units), and the next pass on the same generator, without the cap, runs to
    // its end as before. The year cannot be completed (41 cards a class, 40 positions): every
    // pass needs many kick-out steps.
    RunTestYear year(41);
    auto host = MakeQuietHost();
    host->m_bBatchMode = true;
    CAlgoritmus alg(&year.rok, "t0=1 t2=10 m_nengine_repair=0 batchmode=1 m_nengine_batchmode_maxstagnacia=1 rndseed=4",
                    false, nullptr,
                    false, host.get());
    EXPECT_FALSE(alg.RunAll());
    EXPECT_FALSE(alg.m_bStoppedByLimit);
    const std::int64_t nWholeTries = alg.m_nTries;
    const auto whole = CardPlaces(year.rok);
    ASSERT_GT(nWholeTries, 100);
    for (const std::int64_t nCap : {std::int64_t{1}, nWholeTries / 2}) {
        SCOPED_TRACE(nCap);
        alg.m_nPassTriesCap = nCap;
        EXPECT_FALSE(alg.RunAll());
        EXPECT_TRUE(alg.m_bStoppedByLimit);
        EXPECT_GT(alg.m_nTries, nCap);
        EXPECT_LT(alg.m_nTries, nCap + 200);  // one step of the loop past the cap, not the rest of the pass
        alg.m_nPassTriesCap = 0;
        EXPECT_FALSE(alg.RunAll());
        EXPECT_FALSE(alg.m_bStoppedByLimit);
        EXPECT_EQ(alg.m_nTries, nWholeTries);
        EXPECT_EQ(CardPlaces(year.rok), whole);
    }
}

TEST(RunDriverRepair, RestartCapsFollowTheDoublingSequence) {
    // "passcap": pass k's cap is the base times the k-th term of 1, 1, 2, 1, 1, 2, 4, 1, 1, 2, ...
    const std::vector<std::int64_t> expected = {1, 1, 2, 1, 1, 2, 4, 1, 1, 2, 1, 1, 2, 4, 8, 1};
    for (std::size_t k = 0; k < expected.size(); ++k)
        EXPECT_EQ(CAlgoritmus::RestartPassCap(1000, static_cast<int>(k)), expected[k] * 1000) << k;
    EXPECT_EQ(CAlgoritmus::RestartPassCap(3, 62), std::int64_t{3} << 5);
}

TEST(RunDriverRepair, PassCapCutsEveryPassOfABatchAtItsOwnCap) {
    // A year that cannot be completed (41 cards a class, 40 positions), three passes with
    // "passcap=20": the third pass is cut a little past 40 tries, as at a limit; the batch goes on
    // after the cut passes, and the cap is the run's own, not left on the generator.
    RunTestYear year(41);
    auto host = MakeQuietHost();
    host->m_bBatchMode = true;
    CAlgoritmus alg(&year.rok,
                    "t0=1 t2=10 m_nengine_repair=0 batchmode=1 m_nengine_batchmode_maxstagnacia=3 rndseed=4 passcap=20",
                    false, nullptr, false, host.get());
    EXPECT_FALSE(alg.RunAll());
    EXPECT_EQ(alg.m_nBatchPasses, 3);
    EXPECT_TRUE(alg.m_bStoppedByLimit);
    EXPECT_GT(alg.m_nTries, 40);
    EXPECT_LT(alg.m_nTries, 240);
    EXPECT_EQ(alg.m_nPassTriesCap, 0);
}

TEST(RunDriverRepair, HardFirstStartsTheOrderWithTheMostContendedCards) {
    // Class 1A has eight cards of one teacher, class 2A one card of another: each card of 1A
    // shares its class and teacher with eight periods, the card of 2A with one. With
    // "hardfirst" the first order places every card of 1A before it, whatever the seed;
    // without, the order is the seed's. Where both teachers' one limit is their periods a day
    // the rule of "hardperday" orders them so without a key.
    struct Case {
        const char* pszKeys;
        bool bPerDay;
        bool bHardFirst;
    };
    const Case cases[] = {{"hardfirst=100", false, true},
                          {"hardfirst=0", false, false},
                          {"", true, true},
                          {"hardperday=0", true, false},
                          {"", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pszKeys) + (c.bPerDay ? " per day" : ""));
        int nLastSeen = 0;
        for (int nSeed = 1; nSeed <= 4; ++nSeed) {
            SCOPED_TRACE(nSeed);
            pux_gen_test::TinyYear year;
            for (int i = 0; i < 3; ++i) year.AddLesson(year.s1, {year.t1}, {year.c1->GetEntireSkupina()}, 2);
            if (c.bPerDay) {
                for (CUcitel* pTeacher : {year.t1, year.t2}) {
                    pTeacher->m_bPeriodsPerDay = 1;
                    pTeacher->m_nMaxPeriodsPerDay = 8;
                }
            }
            auto host = MakeQuietHost();
            CAlgoritmus alg(&year.rok, std::string("rndseed=") + std::to_string(nSeed) + " " + c.pszKeys, false,
                            nullptr, false, host.get());
            ASSERT_TRUE(alg.RunAll());
            std::vector<const CKarta*> cards;  // the cards' position units in the first order
            for (const CPriebeznyProblem* pUnit : alg.m_OriginalOrder) {
                if (pUnit->m_pParameter->m_nTyp != ParameterTypeKartaPozicia) continue;
                auto* pHelper = DynamicDowncast<CKartaHelper>(pUnit->m_pParameter->GetHelper());
                ASSERT_NE(pHelper, nullptr);
                cards.push_back(pHelper->m_pKarta);
            }
            ASSERT_EQ(cards.size(), 9u);
            const bool bLast = cards.back()->m_pHodina->m_pPredmet == year.s2;
            if (c.bHardFirst) {
                EXPECT_TRUE(bLast);
            }
            nLastSeen += bLast ? 1 : 0;
        }
        if (!c.bHardFirst) {
            EXPECT_LT(nLastSeen, 4);
        }
    }
}

TEST(RunDriverRepair, ValueCompactPlacesATeachersCardsNextToEachOther) {
    // Teacher Horak has three one-card lessons and nothing else binds them (class 2A and 3A have
    // only his cards). With "valuecompact" each of his cards after the first goes next to one
    // already placed, so the three stand on one day in a row, whatever the seed; "valuecompact=3"
    // counts only teachers with a limit of gaps, 4 (the default) only those with a weekly one.
    // Without the key the places are the seed's.
    enum Gaps { None, Week, DayOnly };
    struct Case {
        const char* pszKeys;
        Gaps gaps;      // Horak's limit of gaps (the year's gaps rules on, no limit of the year's)
        bool bCompact;  // expected on every seed
    };
    const Case cases[] = {
        {"valuecompact=1", None, true},     {"valuecompact=2", None, true},     {"valuecompact=3", Week, true},
        {"valuecompact=3", DayOnly, true},  {"valuecompact=3", None, false},    {"valuecompact=4", Week, true},
        {"valuecompact=4", DayOnly, false}, {"", Week, true},                   {"valuecompact=0", Week, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pszKeys) + " gaps " + std::to_string(c.gaps));
        int nCompactSeen = 0;
        for (int nSeed = 1; nSeed <= 4; ++nSeed) {
            SCOPED_TRACE(nSeed);
            pux_gen_test::TinyYear year;
            CTrieda* c3 = year.AddClass("3A");
            year.AddLesson(year.s1, {year.t2}, {year.c2->GetEntireSkupina()}, 1);
            year.AddLesson(year.s1, {year.t2}, {c3->GetEntireSkupina()}, 1);
            if (c.gaps != None) {
                year.rok.m_bUcitelDiery = true;
                year.rok.m_nUcitelDiery = -1;
            }
            if (c.gaps == Week) {
                year.t2->m_bMaxGapsWeek = 1;
                year.t2->m_nMaxGapsWeek = 10;
            }
            if (c.gaps == DayOnly) year.t2->m_nMaxGapsDayCode = 1;
            auto host = MakeQuietHost();
            CAlgoritmus alg(&year.rok, std::string("rndseed=") + std::to_string(nSeed) + " " + c.pszKeys, false,
                            nullptr, false, host.get());
            ASSERT_TRUE(alg.RunAll());
            std::vector<int> days;
            std::vector<int> periods;
            for (CKarta* pKarta : year.rok.m_lstKarty) {
                const CHodina* pHodina = pKarta->m_pHodina;
                if (!pHodina || pHodina->m_lstUcitelia.GetHead() != year.t2) continue;
                ASSERT_TRUE(pKarta->IsPlaced());
                days.push_back(pKarta->m_nDays);
                periods.push_back(pKarta->m_nPeriod);
            }
            ASSERT_EQ(days.size(), 3u);
            std::sort(periods.begin(), periods.end());
            const bool bCompact = days[0] == days[1] && days[1] == days[2] && periods[1] == periods[0] + 1 &&
                                  periods[2] == periods[1] + 1;
            if (c.bCompact) {
                EXPECT_TRUE(bCompact);
            }
            nCompactSeen += bCompact ? 1 : 0;
        }
        if (!c.bCompact) {
            EXPECT_LT(nCompactSeen, 4);
        }
    }
}

TEST(RunDriverRepair, RepairRoundsEachStartFromTheLoopsEndAndKeepTheBest) {
    // A year that cannot be completed (41 cards a class, 40 positions): the repair never reaches
    // 0, so every round runs. Round 0 is the one-round repair, so the rounds' best never leaves
    // more cards than one round (a plain count over the document), and the timetable is sound.
    const auto run = [](int nSeed, int nRounds, int* pRepairs) {
        RunTestYear year(41);
        auto host = MakeQuietHost();
        CAlgoritmus alg(&year.rok,
                        "t0=1 t2=1 m_nengine_max_vykop_celkom=0 repairstall=50 repairrounds=" +
                            std::to_string(nRounds) + " rndseed=" + std::to_string(nSeed),
                        false, nullptr, false, host.get());
        EXPECT_FALSE(alg.RunAll());
        *pRepairs = 0;
        for (std::size_t n = alg.m_strDeveloperLog.find("repair: "); n != std::string::npos;
             n = alg.m_strDeveloperLog.find("repair: ", n + 1))
            ++*pRepairs;
        const SPlacementAudit audit = AuditPlacement(year.rok);
        EXPECT_EQ(AuditFaults(audit), 0);
        EXPECT_EQ(year.rok.m_lstKarty.GetCount() - audit.nPlaced, alg.m_nUnplaced);
        return year.rok.m_lstKarty.GetCount() - audit.nPlaced;
    };
    for (int nSeed = 1; nSeed <= 6; ++nSeed) {
        SCOPED_TRACE(nSeed);
        int nRepairs = 0;
        const int nOneRound = run(nSeed, 1, &nRepairs);
        EXPECT_EQ(nRepairs, 1);
        const int nThreeRounds = run(nSeed, 3, &nRepairs);
        EXPECT_EQ(nRepairs, 3);
        EXPECT_GE(nThreeRounds, 4) << "one card of each class has no position";
        EXPECT_LE(nThreeRounds, nOneRound);
    }
}
}  // namespace

namespace {
TEST(RunDriverRepair, ABatchNamesThePassItWroteBack) {
    // The same year: a run of three passes names the pass it wrote back, and a run that stops
    // after that pass writes back the same timetable. On some seed the best pass is not the
    // last (the test above), so the named pass is not always the last.
    int nEarlier = 0;
    const auto run = [](int nSeed, int nPasses, int* pResultPass) {
        RunTestYear year(41);
        auto host = MakeQuietHost();
        host->m_bBatchMode = true;
        CAlgoritmus alg(&year.rok,
                        "t0=1 t2=1 m_nengine_repair=0 batchmode=1 m_nengine_batchmode_maxstagnacia=" +
                            std::to_string(nPasses) + " rndseed=" + std::to_string(nSeed),
                        false, nullptr, false, host.get());
        EXPECT_FALSE(alg.RunAll());
        EXPECT_EQ(alg.m_nBatchPasses, nPasses);
        if (pResultPass) *pResultPass = alg.m_nResultPass;
        return CardPlaces(year.rok);
    };
    for (int nSeed = 1; nSeed <= 6; ++nSeed) {
        SCOPED_TRACE(nSeed);
        int nPass = -1;
        const auto places = run(nSeed, 3, &nPass);
        ASSERT_GE(nPass, 0);
        ASSERT_LT(nPass, 3);
        if (nPass < 2) ++nEarlier;
        EXPECT_EQ(run(nSeed, nPass + 1, nullptr), places) << "pass " << nPass;
    }
    EXPECT_GT(nEarlier, 0);
}

TEST(RunDriverRepair, TheRepairPlacesTheSameWithCompiledMovesOnAndOff) {
    // The repair's placements allow compiled moves; with them on and off the run must be the
    // same, tries and timetable.
    std::vector<std::vector<std::tuple<bool, int, int>>> places;
    std::vector<std::int64_t> tries;
    for (const char* pJit : {"jit=0", "jit=1"}) {
        RunTestYear year(40);
        auto host = MakeQuietHost();
        CAlgoritmus alg(&year.rok, std::string("t0=1 t2=1 m_nengine_max_vykop_celkom=0 ") + pJit, false, nullptr, false,
                        host.get());
        EXPECT_TRUE(alg.RunAll());
        EXPECT_GT(alg.m_nRepairSteps, 0);
        places.push_back(CardPlaces(year.rok));
        tries.push_back(alg.m_nTries);
    }
    EXPECT_EQ(places[0], places[1]);
    EXPECT_EQ(tries[0], tries[1]);
}
}  // namespace

namespace {
/// nBlocks blocks of four classes of nFill cards each, each block taught by five teachers of its
/// own, as the run test year's four classes are: 40 positions a class, so a class of more than
/// 40 cards keeps the rest without a place.
struct CBlocksYear : pux_gen_test::TinyYear {
    CBlocksYear(int nBlocks, int nFill) {
        rok.m_bNahodneGener = false;
        const int nHave[] = {2, 1};
        int nLesson = 0;
        for (int b = 0; b < nBlocks; ++b) {
            std::vector<CUcitel*> teachers;
            for (int i = 0; i < 5; ++i)
                teachers.push_back(b == 0 && i < 2 ? (i == 0 ? t1 : t2) : AddTeacher("T" + std::to_string(b * 5 + i)));
            for (int c = 0; c < 4; ++c) {
                const int nClass = b * 4 + c;
                CTrieda* pClass = nClass < 2 ? (nClass == 0 ? c1 : c2) : AddClass("K" + std::to_string(nClass));
                for (int nLeft = nFill - (nClass < 2 ? nHave[nClass] : 0); nLeft > 0; nLeft -= 4, ++nLesson)
                    AddLesson(nLesson % 2 ? s1 : s2, {teachers[static_cast<std::size_t>(nLesson % 5)]},
                              {pClass->GetEntireSkupina()}, std::min(4, nLeft));
            }
        }
    }
};

TEST(RunDriverRepair, TheRepairTakesUpMoreGivenUpUnitsInALargeYear) {
    // Budgets of one try with no kick-out total make a pass give up units that have a place.
    // Sixty full classes (2400 units): a pass gives up more than the fixed limit of 24 but
    // fewer than one unit in 12, so by default the repair takes them up and completes the
    // year; with the old limit set it does not run. Four classes of 48 cards (192 units, each
    // class 8 cards too many) give up more than 24 too, and keep the limit of 24.
    struct Case {
        int nBlocks;
        int nFill;
        const char* pLimit;
        bool bRepaired;
        bool bComplete;
    } cases[] = {
        {15, 40, "", true, true},
        {15, 40, " repairmax=24", false, false},
        {15, 40, " repairmax=0", false, false},
        {15, 40, " repairmax=100", true, true},
        {1, 48, "", false, false},
        {1, 48, " repairmax=40", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nBlocks * 4) + " classes of " + std::to_string(c.nFill) + c.pLimit);
        CBlocksYear year(c.nBlocks, c.nFill);
        auto host = MakeQuietHost();
        CAlgoritmus alg(&year.rok, std::string("t0=1 t2=1 m_nengine_max_vykop_celkom=0 repairstall=100") + c.pLimit,
                        false, nullptr, false, host.get());
        EXPECT_EQ(alg.RunAll(), c.bComplete);
        const bool bRepaired = alg.m_strDeveloperLog.find("repair: ") != std::string::npos;
        EXPECT_EQ(bRepaired, c.bRepaired) << alg.m_strDeveloperLog;
        const SPlacementAudit audit = AuditPlacement(year.rok);
        EXPECT_EQ(AuditFaults(audit), 0);
        const int nLeft = year.rok.m_lstKarty.GetCount() - audit.nPlaced;
        EXPECT_EQ(nLeft, alg.m_nUnplaced);
        if (c.bComplete) {
            EXPECT_EQ(nLeft, 0);
        } else {
            EXPECT_GT(nLeft, 24) << "the pass gives up more than the fixed limit";
        }
    }
}
}  // namespace

namespace {
TEST(RunDriverRepair, TheTeacherWeekMoveLaysAWeekThatKeepsTheDailyLimits) {
    // Full classes (40 cards on 40 positions) and a teacher who must teach 6 or 7 periods on
    // each day she teaches; budgets of one try give units up, so the move lays her week again
    // with class cards taken off. The timetable must come out whole (a plain count) and keep her
    // daily limits, also where a move was searched and not laid (everything back as it was).
    for (const char* pParameters : {"t0=1 t2=1 m_nengine_max_vykop_celkom=0 teacherweek=2000",
                                    "t0=1 t2=1 mink=1 maxk=1 repair=0 teacherweekloop=2000"}) {
        SCOPED_TRACE(pParameters);
        RunTestYear year(40);
        year.t1->m_bPeriodsPerDay = 1;
        year.t1->m_nMinPeriodsPerDay = 6;
        year.t1->m_nMaxPeriodsPerDay = 7;
        auto host = MakeQuietHost();
        CAlgoritmus alg(&year.rok, std::string(pParameters) + " importance:CPodmUcitelMinMaxHodinDen=strict", false,
                        nullptr, false, host.get());
        EXPECT_TRUE(alg.RunAll());
        EXPECT_GT(alg.m_nTeacherWeekMade, 0);
        const SPlacementAudit audit = AuditPlacement(year.rok);
        EXPECT_EQ(audit.nPlaced, year.rok.m_lstKarty.GetCount());
        EXPECT_EQ(AuditFaults(audit), 0);
        std::vector<int> perDay(5, 0);
        for (CKarta* pKarta : year.rok.m_lstKarty) {
            const auto& teachers = pKarta->m_pHodina->m_lstUcitelia;
            if (std::find(teachers.begin(), teachers.end(), year.t1) == teachers.end() || !pKarta->IsPlaced()) continue;
            for (int d = 0; d < 5; ++d)
                if (pKarta->m_nDays & (1 << d)) ++perDay[static_cast<std::size_t>(d)];
        }
        for (int d = 0; d < 5; ++d) {
            SCOPED_TRACE(d);
            const int n = perDay[static_cast<std::size_t>(d)];
            EXPECT_TRUE(n == 0 || (n >= 6 && n <= 7)) << n;
        }
    }
}
}  // namespace

TEST(RunDriverStartState, APassStartsFromTheDocumentsPlacementOnlyWithTheKey) {
    // A complete timetable with every fifth card taken off: with "startstate=1" the pass starts
    // from the cards still placed: the cards taken off go into the holes without a kick-out step
    // and the others keep their places but the few a direct placement's search moves; without it
    // the pass (another seed) lays the week from nothing and nearly every card lands elsewhere.
    // Checked by a plain count over the document.
    struct Case {
        const char* pParameters;
        bool bKept;
    } cases[] = {{"rndseed=7 startstate=1", true}, {"rndseed=7", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pParameters);
        RunTestYear year(40);
        auto host = MakeQuietHost();
        {
            CAlgoritmus first(&year.rok, "", false, nullptr, false, host.get());
            ASSERT_TRUE(first.RunAll());
        }
        std::vector<bool> stays;
        for (int i = 0; i < year.rok.m_lstKarty.GetCount(); ++i) {
            stays.push_back(i % 5 != 0);
            if (i % 5 == 0) UnplaceKarta(year.rok.m_lstKarty.GetAt(i));
        }
        const auto before = CardPlaces(year.rok);
        CAlgoritmus alg(&year.rok, c.pParameters, false, nullptr, false, host.get());
        EXPECT_TRUE(alg.RunAll());
        const SPlacementAudit audit = AuditPlacement(year.rok);
        EXPECT_EQ(audit.nPlaced, year.rok.m_lstKarty.GetCount());
        EXPECT_EQ(AuditFaults(audit), 0);
        const auto after = CardPlaces(year.rok);
        int nMoved = 0;
        int nStayed = 0;
        for (std::size_t i = 0; i < after.size(); ++i) {
            nStayed += stays[i] ? 1 : 0;
            nMoved += stays[i] && after[i] != before[i] ? 1 : 0;
        }
        if (c.bKept) {
            // A direct placement's own search may move a few placed cards (here 10 of 128).
            EXPECT_LT(nMoved * 8, nStayed);
            EXPECT_EQ(alg.m_nKickOutSteps, 0);
        } else {
            EXPECT_GT(nMoved * 2, nStayed);
        }
    }
}
