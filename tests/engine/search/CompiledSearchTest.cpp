// Compiled propagation in the search: with "jit" on, the kick-out step compiles the
// variables whose collisions it ranks (their value nodes and their penalty test), and the
// timetable is the one the interpreted network gives. The placements are read back from the
// cards (days, period and room names); the compiled penalty is compared with the
// interpreted one value by value.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "../constraints/GenerateYear.h"
#include "../CheckTestDoubles.h"
#include "document/CPuxDoc.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIntegerPlacement.h"
#include "engine/expressions/CSJitAsmCompiler.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CParameterKartaPozicia.h"
#include "engine/model/IGeneratorHost.h"
#include "fixtures/SchoolGenerator.h"
#include "DifferentialSearchSchool.h"
#include "lessons/CKarta.h"
#include "platform/FileUtil.h"
#include "records/CUcebna.h"

namespace {

using CompiledSearchPlace = pux_differential_test::CardPlace;

std::vector<CompiledSearchPlace> CompiledSearchPlaces(CRok& rok) { return pux_differential_test::CardPlacesWithRooms(rok); }

std::unique_ptr<CHeadlessGeneratorHost> CompiledSearchHost() {
    auto pHost = std::make_unique<CHeadlessGeneratorHost>();
    pHost->m_bSeveralCores = false;
    pHost->m_nDeveloperMode = 0;
    return pHost;
}

long CompiledSearchFunctions() {
    auto* pCompiler = dynamic_cast<CSJitAsmCompiler*>(GetProcessJitCompiler());
    return pCompiler ? pCompiler->GetCompiledCount() : 0;
}

// A low compile count, so that a short run goes through much compiled code.
constexpr const char* kCompiledSearchCount = "m_nEngine_JitCompileCount=40 m_nengine_jitrankcount=1";

struct SCompiledSearchRun {
    std::vector<CompiledSearchPlace> places;
    long long nTries = 0;
    long nFunctions = 0;
};

SCompiledSearchRun CompiledSearchFile(const std::string& strPath, int nJit, unsigned nSeed,
                                      const std::string& strExtra = std::string()) {
    CPuxDoc doc;
    EXPECT_TRUE(doc.ReadDocumentFile(strPath)) << doc.GetLastError();
    auto pHost = CompiledSearchHost();
    SCompiledSearchRun run;
    const long nBefore = CompiledSearchFunctions();
    pux_gen_test::GenerateYear(*doc.m_pRok, pHost.get(), nSeed,
                               std::string(kCompiledSearchCount) + " jit=" + std::to_string(nJit) + strExtra,
                               [&run](CAlgoritmus& alg) { run.nTries = alg.m_nTries; });
    run.nFunctions = CompiledSearchFunctions() - nBefore;
    run.places = CompiledSearchPlaces(*doc.m_pRok);
    doc.OnCloseDocument();
    return run;
}

SCompiledSearchRun CompiledSearchDemo(int nJit, unsigned nSeed, const std::string& strExtra = std::string()) {
    return CompiledSearchFile((GetProgramDataFolder() / "demos" / "demo.pux").string(), nJit, nSeed, strExtra);
}

SCompiledSearchRun CompiledSearchSchool(int nJit, unsigned nSeed) {
    SSchoolSize size;
    size.nClasses = 8;
    size.nTeachers = 16;
    size.nLessons = 160;
    size.nStudents = 0;
    size.bCompleteTimetable = true;
    std::unique_ptr<CRok> pRok = GenerateSchool(size);
    auto pHost = CompiledSearchHost();
    SCompiledSearchRun run;
    const long nBefore = CompiledSearchFunctions();
    pux_gen_test::GenerateYear(*pRok, pHost.get(), nSeed,
                               std::string(kCompiledSearchCount) + " jit=" + std::to_string(nJit),
                               [&run](CAlgoritmus& alg) { run.nTries = alg.m_nTries; });
    run.nFunctions = CompiledSearchFunctions() - nBefore;
    run.places = CompiledSearchPlaces(*pRok);
    return run;
}

TEST(CompiledSearch, JitOnAndOffGiveTheSamePlacements) {
    // jit=1 compiles through the register allocator, jit=2 assembles directly.
    for (unsigned nSeed : {1u, 2u}) {
        const SCompiledSearchRun off = CompiledSearchDemo(0, nSeed);
        EXPECT_EQ(off.nFunctions, 0) << "jit=0 never compiles";
        for (const int nJit : {1, 2}) {
            const SCompiledSearchRun on = CompiledSearchDemo(nJit, nSeed);
            if (GetProcessJitCompiler()) {
                EXPECT_GT(on.nFunctions, 0) << "the search compiles with jit=" << nJit;
            }
            EXPECT_EQ(on.nTries, off.nTries) << "demo, seed " << nSeed << ", jit=" << nJit;
            EXPECT_EQ(on.places, off.places) << "demo, seed " << nSeed << ", jit=" << nJit;
        }
        // The penalty tests compiled on their own, at a variable's first quick check, long
        // before its ranking count: the search answers budgets through them from the start.
        // And listeners that would take in more than a few nodes called instead of inlined.
        for (const char* pExtra : {" m_nengine_jitrankcount=1000000 m_nengine_jitpenaltycount=1",
                                   " m_nengine_jitinlinesize=3"}) {
            const SCompiledSearchRun variant = CompiledSearchDemo(2, nSeed, pExtra);
            EXPECT_EQ(variant.nTries, off.nTries) << "demo, seed " << nSeed << "," << pExtra;
            EXPECT_EQ(variant.places, off.places) << "demo, seed " << nSeed << "," << pExtra;
        }
    }
    for (unsigned nSeed : {3u, 4u}) {
        const SCompiledSearchRun off = CompiledSearchSchool(0, nSeed);
        for (const int nJit : {1, 2}) {
            const SCompiledSearchRun on = CompiledSearchSchool(nJit, nSeed);
            EXPECT_EQ(on.nTries, off.nTries) << "generated school, seed " << nSeed << ", jit=" << nJit;
            EXPECT_EQ(on.places, off.places) << "generated school, seed " << nSeed << ", jit=" << nJit;
        }
    }
}

// The chain a card's unassigned node reaches is propagated at each ranking of its variable and
// each placement; from the lesson's placed count on (the part the lesson's cards share) it is
// compiled at the variable's "m_nengine_jitunassignedcount"-th ranking (16 by default; here at
// the first), long before the network's own compile count: the run is the one of the chain
// left interpreted.
TEST(CompiledSearch, LessonChainCompiledAtTheFirstRankingKeepsThePlacements) {
    if (!GetProcessJitCompiler()) GTEST_SKIP() << "no run-time code generator on this machine";
    struct SChainRun {
        SCompiledSearchRun run;
        int nChains = 0;    ///< card variables that name the lesson's placed count
        int nCompiled = 0;  ///< of those, the counts with code of their own after the run
    };
    auto runDemo = [](unsigned nSeed, const std::string& strText) {
        CPuxDoc doc;
        EXPECT_TRUE(doc.ReadDocumentFile((GetProgramDataFolder() / "demos" / "demo.pux").string())) << doc.GetLastError();
        auto pHost = CompiledSearchHost();
        SChainRun chain;
        pux_gen_test::GenerateYear(*doc.m_pRok, pHost.get(), nSeed, strText, [&chain](CAlgoritmus& alg) {
            chain.run.nTries = alg.m_nTries;
            std::vector<const CSInteger*> counts;
            for (CObject* p : alg.m_lstParametre) {
                auto* pVariable = DynamicDowncast<CParameterKartaPozicia>(p);
                if (!pVariable || !pVariable->m_pUnassignedChain) continue;
                ++chain.nChains;
                EXPECT_EQ(pVariable->m_pUnassignedChain, pVariable->m_pKartaHelper->m_pHodinaHelper->m_pPlaced);
                counts.push_back(pVariable->m_pUnassignedChain);
            }
            std::sort(counts.begin(), counts.end());
            counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
            for (const CSInteger* pCount : counts) chain.nCompiled += pCount->m_pJitCode ? 1 : 0;
        });
        chain.run.places = CompiledSearchPlaces(*doc.m_pRok);
        doc.OnCloseDocument();
        return chain;
    };
    for (unsigned nSeed : {1u, 2u}) {
        const SChainRun off = runDemo(nSeed, "jit=2 m_nengine_jitunassignedcount=0");
        const SChainRun on = runDemo(nSeed, "jit=2 m_nengine_jitunassignedcount=1");
        const SChainRun byDefault = runDemo(nSeed, "jit=2");
        const SChainRun interpreted = runDemo(nSeed, "jit=0");
        EXPECT_GT(on.nChains, 0) << "seed " << nSeed;
        EXPECT_GT(on.nCompiled, off.nCompiled) << "seed " << nSeed << ": the ranked cards' lessons compiled";
        EXPECT_EQ(interpreted.nCompiled, 0);
        for (const SChainRun* pRun : {&on, &byDefault, &interpreted}) {
            EXPECT_EQ(pRun->run.nTries, off.run.nTries) << "seed " << nSeed;
            EXPECT_EQ(pRun->run.places, off.run.places) << "seed " << nSeed;
        }
    }
}

TEST(CompiledSearch, JitOnAndOffGiveTheSamePlacementsOnConvertedSchools) {
    // The converted FET schools are not part of the repository: the folder the benchmarks
    // read (PUX_FET_SCHOOLS) is used when it is set.
    const char* pFolder = std::getenv("PUX_FET_SCHOOLS");
    if (!pFolder) GTEST_SKIP() << "PUX_FET_SCHOOLS names no folder of converted schools";
    for (const char* pName : {"Argentina_Horario_ISJ.pux", "Vietnam_2-secondary-school_VietNamHungYen.pux"}) {
        const std::string strPath = (std::filesystem::path(pFolder) / pName).string();
        if (!std::filesystem::exists(strPath)) continue;
        SCOPED_TRACE(pName);
        const SCompiledSearchRun off = CompiledSearchFile(strPath, 0, 1);
        for (const int nJit : {1, 2}) {
            const SCompiledSearchRun on = CompiledSearchFile(strPath, nJit, 1);
            EXPECT_EQ(on.nTries, off.nTries) << "jit=" << nJit;
            EXPECT_EQ(on.places, off.places) << "jit=" << nJit;
        }
    }
}

class CompiledPenalty : public ::testing::TestWithParam<const char*> {};

// Made through the register allocator ("jit=1") and assembled directly ("jit=2").
INSTANTIATE_TEST_SUITE_P(CompiledSearch, CompiledPenalty, ::testing::Values("jit=1", "jit=2"));

TEST_P(CompiledPenalty, AnswersAsTheInterpretedTest) {
    if (!GetProcessJitCompiler()) GTEST_SKIP() << "no run-time code generator on this machine";
    CPuxDoc doc;
    ASSERT_TRUE(doc.ReadDocumentFile((GetProgramDataFolder() / "demos" / "demo.pux").string())) << doc.GetLastError();
    auto pHost = CompiledSearchHost();
    int nCompared = 0;
    int nObjections = 0;
    int nFirm = 0;
    int nStopped = 0;
    pux_gen_test::GenerateYear(*doc.m_pRok, pHost.get(), 7, GetParam(), [&](CAlgoritmus& alg) {
        std::vector<CParameterKartaPozicia*> variables;
        for (CObject* p : alg.m_lstParametre)
            if (auto* pVariable = DynamicDowncast<CParameterKartaPozicia>(p); pVariable && pVariable->IsFree())
                variables.push_back(pVariable);
        ASSERT_FALSE(variables.empty());
        // Every third card taken off: its values are judged against the rest of the timetable.
        std::vector<std::pair<CParameterKartaPozicia*, int>> taken;
        for (std::size_t i = 0; i < variables.size(); i += 3) {
            taken.emplace_back(variables[i], variables[i]->GetValue());
            variables[i]->SetValue(-1);
        }
        for (CParameterKartaPozicia* pVariable : variables) pVariable->EmitPenaltyJit();
        // Where a core is free the code is made on the compiling thread and comes at the next
        // install; until then the penalty is answered interpreted.
        ASSERT_TRUE(static_cast<CSJitAsmCompiler*>(GetProcessJitCompiler())->WaitUntilWorkerIdle(10000));
        alg.InstallFinishedJit();
        for (CParameterKartaPozicia* pVariable : variables) {
            EXPECT_FALSE(pVariable->m_bPenaltyPending) << pVariable->m_sName;
            ASSERT_NE(pVariable->m_pPenaltyJit, nullptr) << pVariable->m_sName;
        }
        for (CParameterKartaPozicia* pVariable : variables) {
            for (int v = -1; v <= pVariable->GetValueCount(); ++v) {
                const int nInterpreted = pVariable->GetValuePenalty(v);
                ASSERT_EQ(pVariable->m_pPenaltyJit(v, std::numeric_limits<int>::max()), nInterpreted)
                    << pVariable->m_sName << " value " << v;
                ++nCompared;
                nObjections += nInterpreted > 0 ? 1 : 0;
                nFirm += nInterpreted >= 1000000 ? 1 : 0;
                // Against a budget the code may stop at the first answer above it: the
                // decision is still the whole penalty's, and the interpreted test's.
                for (const int nBudget : {-1, 0, 1, 2, 3, 1000001, 1000002, 1000003, nInterpreted - 1, nInterpreted}) {
                    const int nAnswer = pVariable->m_pPenaltyJit(v, nBudget);
                    ASSERT_EQ(nAnswer > nBudget, nInterpreted > nBudget)
                        << pVariable->m_sName << " value " << v << " budget " << nBudget << " answer " << nAnswer;
                    nStopped += nAnswer > nBudget && nAnswer < nInterpreted ? 1 : 0;
                }
            }
        }
        // Rewiring an area inside the code frees it; the variable compiles anew on demand.
        CParameterKartaPozicia* pWithArea = nullptr;
        for (CParameterKartaPozicia* pVariable : variables)
            if (!pVariable->m_pKartaHelper->m_pHodinaHelper->m_PlacementPlochy.IsEmpty()) pWithArea = pVariable;
        ASSERT_NE(pWithArea, nullptr);
        static_cast<CPlocha*>(pWithArea->m_pKartaHelper->m_pHodinaHelper->m_PlacementPlochy.GetAt(0))
            ->FreeDependentJit();
        EXPECT_EQ(pWithArea->m_pPenaltyJit, nullptr);
        EXPECT_TRUE(pWithArea->m_JitContents.IsEmpty());
        for (auto& [pVariable, nValue] : taken) pVariable->SetValue(nValue);
    });
    EXPECT_GT(nObjections, 0) << "the comparison met objections";
    EXPECT_GT(nFirm, 0) << "and firm ones";
    EXPECT_GT(nStopped, 0) << "and budgets the code stopped short of the whole penalty for";
    EXPECT_GT(nCompared, 10000);
    doc.OnCloseDocument();
}

// The search asks only whether a move's penalty exceeds its budget; the variable answers it
// test by test and stops at the first answer above. The verdict must be the penalty's, for
// every value and for budgets at and around each answer the tests give.
TEST(CompiledSearch, PenaltyVerdictAgainstABudgetIsTheWholePenaltys) {
    CPuxDoc doc;
    ASSERT_TRUE(doc.ReadDocumentFile((GetProgramDataFolder() / "demos" / "demo.pux").string())) << doc.GetLastError();
    auto pHost = CompiledSearchHost();
    int nCompared = 0;
    int nAbove = 0;
    pux_gen_test::GenerateYear(*doc.m_pRok, pHost.get(), 7, "jit=0", [&](CAlgoritmus& alg) {
        std::vector<CParameterKartaPozicia*> variables;
        for (CObject* p : alg.m_lstParametre)
            if (auto* pVariable = DynamicDowncast<CParameterKartaPozicia>(p); pVariable && pVariable->IsFree())
                variables.push_back(pVariable);
        ASSERT_FALSE(variables.empty());
        std::vector<std::pair<CParameterKartaPozicia*, int>> taken;
        for (std::size_t i = 0; i < variables.size(); i += 3) {
            taken.emplace_back(variables[i], variables[i]->GetValue());
            variables[i]->SetValue(-1);
        }
        for (CParameterKartaPozicia* pVariable : variables) {
            for (int v = -1; v <= pVariable->GetValueCount(); ++v) {
                const int nPenalty = pVariable->GetValuePenalty(v);
                for (int nBound : {-1, 0, 1, 2, 3, 150, 1000001, 1000002, 1000003, nPenalty - 1, nPenalty}) {
                    ASSERT_EQ(pVariable->ValuePenaltyExceeds(v, nBound), nPenalty > nBound)
                        << pVariable->m_sName << " value " << v << " bound " << nBound;
                    ++nCompared;
                    nAbove += nPenalty > nBound && nBound >= 0 ? 1 : 0;
                }
                CRiesenieParameter move(pVariable, v);
                EXPECT_EQ(move.QuickCheckExceeds(99), move.QuickCheck() > 99);
            }
        }
        // The verdict walks a list of the lesson's checks made at its first test: a check
        // registered with one of the lesson's areas after that is asked all the same.
        bool bAdded = false;
        for (auto& [pVariable, nValue] : taken) {
            CHodinaHelper* pHodina = pVariable->m_pKartaHelper->m_pHodinaHelper;
            if (pHodina->m_PlacementPlochy.IsEmpty() || nValue < 0) continue;
            ASSERT_FALSE(pVariable->ValuePenaltyExceeds(nValue, 2000000));
            auto* pArea = static_cast<CPlocha*>(pHodina->m_PlacementPlochy.GetAt(0));
            pux_test::CTestPodmienka podm(&alg);
            podm.m_nPlacementAnswer = 2000001;
            auto* pLate = new CCheck(&podm, true);  // the constraint's; not in the generator's list
            pLate->m_nTyp = CheckTypeCustom;
            pLate->AddPlocha(pArea);
            pLate->RegisterWithHelpers();
            EXPECT_TRUE(pVariable->ValuePenaltyExceeds(nValue, 2000000));
            pArea->m_PlacementChecks.Remove(pLate);
            pArea->m_SimpleChecks.Remove(pLate);
            bAdded = true;
            break;
        }
        EXPECT_TRUE(bAdded) << "a lesson with an area to add the check to";
        for (auto& [pVariable, nValue] : taken) pVariable->SetValue(nValue);
    });
    EXPECT_GT(nAbove, 1000) << "the values met objections above a budget";
    EXPECT_GT(nCompared, 100000);
    doc.OnCloseDocument();
}

}  // namespace
