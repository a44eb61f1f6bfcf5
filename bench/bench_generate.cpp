// Whole generations of real schools: each school is read afresh for every pass and generated
// headless, once with the fixed seed of a non-random run and then with several random seeds.
// A pass that ends with cards left over is followed by a new pass with the next seed (seed +
// 7919), from the school as read, until one is complete or the time limit is used up; the
// time to a complete timetable is the sum of the passes. Per run it prints the cards, the
// placed cards, the placed cards with a room slot left empty that had rooms to choose from
// (a slot with none, kept to a room that does not exist, stays empty and leaves a run
// complete), the strict violations the generator reports, the clashes a plain count over the
// result finds (teachers, classes and groups, rooms, time off, outside the grid), the points,
// the tries (all passes), the passes and the seconds; per school the median time of the random seeds to a complete timetable.
//
//   bench_generate [--seeds N] [--time-limit S] [--threads N] [--seed-from N] [--split 0|1] [--students] [FILE.pux ...]
//
// --seed-from draws the random seeds from the given number, so that runs with other thread
// counts use the same seeds and their placements can be compared (the placements column).
// Every school draws from the same start: a school gets the same seeds whatever runs before it.
// --split sets the engine's "splitsearch" (kick-out searches split over the threads).
// Beside the run's figures: the placements' hash, the split searches, their split points, the
// split points of them one thread would have passed (up to the winning one), those the slaves
// explored and the thread mismatches, and the shares of the run's time spent in kick-out searches (srch%)
// and in those that could be split (splt%) and in those of them long enough for the slaves
// to join (more than 32 branchings, long%) and the master's wait for the slaves at the ends
// of split searches (wait%), and the share of the branchings of splittable
// searches that lie at or below a split point (sub%), the only part the threads divide.
//
// Without files: the demo school, the generated school with many advanced relationships
// ("generated:relations", below), every .pux of the folder $PUX_FET_SCHOOLS names (default
// build/ci/fet-schools of the checkout) when it exists (FET's example schools converted by
// the fet2pux tool, bench/README.md), then the fixtures' school in
// student mode (800 students, 1600 requests, elective sections added; one pass per seed):
// students, requests, cards, placed cards, students with two lessons at one position,
// requests neither assigned nor reported, reported requests, students beyond the sections'
// limits and seconds, as the student checker counts them. --students runs only that school.
//
// A name "generated:relations" (or "generated:relations:N" for N relationships, default 200)
// stands for the fixtures' school of 600 lessons with a complete sound timetable and N
// advanced relationships of mixed rule types and scopes that this timetable keeps, with a
// fifth of its cards taken away again (tests/engine/constraints/RelationSchool.h); it is
// built afresh for every pass.
//
//   bench_generate --roomless-copy IN.pux OUT.pux K
//
// writes a copy of a school in which every K-th lesson (of those without locked cards, in the
// year's order) whose class has no home classroom keeps its first room slot to "Home
// classroom" alone: a room slot with no room to choose from, as a user leaves it with the
// lesson dialog's default choice. The old and the new program then read the same year.
//
//   bench_generate --cut-copy IN.pux OUT.pux TERMS WEEKS DAYS PERIODS ZERO
//
// writes a copy of a school cut to the numbers of terms, weeks and days, the period count P
// (periods below P) and the zero period (1 on, 0 off), as the calendar's dialogs cut it: the
// cards that no longer fit go off the timetable. It prints how many went and how many stand.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <unistd.h>

#include "../tests/engine/constraints/RelationSchool.h"
#include "../tests/engine/constraints/StudentChecker.h"
#include "../tests/engine/constraints/StudentSchool.h"
#include "../tests/support/PlacementAudit.h"
#include "GeneratorBench.h"
#include "core/Importance.h"
#include "document/Backup.h"
#include "document/CPuxDoc.h"
#include "engine/expressions/CSJitAsmCompiler.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/search/CBacktrack.h"
#include "engine/search/CMCMaster.h"
#include "fixtures/SchoolGenerator.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "model/RokTypes.h"
#include "platform/BatchHeap.h"
#include "platform/FileUtil.h"
#include "platform/MessageBox.h"
#include "platform/SmallBlockPool.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"

namespace {

struct SGenerateBenchRun {
    bool m_bRead = false;
    int m_nCards = 0;
    int m_nPlaced = 0;
    int m_nStrict = 0;
    int m_nClashes = 0;
    int m_nWithoutRoom = 0;  ///< placed cards with a room slot left empty
    long long m_nPoints = 0;
    long long m_nTries = 0;
    int m_nPasses = 0;
    double m_dSeconds = 0.0;
    std::uint64_t m_nPlacesHash = 0;     ///< every card's days, period and rooms (equal runs, equal hashes)
    long long m_nSplitRuns = 0;          ///< searches split over the threads (all passes)
    long long m_nSplitPoints = 0;        ///< split points those searches passed
    long long m_nMismatches = 0;         ///< split results on which the threads disagreed
    long long m_nSlaveSubtrees = 0;      ///< split points the slaves explored
    long long m_nNeededPoints = 0;       ///< split points one thread would have passed
    double m_dWaitSeconds = 0.0;         ///< the master's wait for the slaves at the ends of split searches
    double m_dSearchSeconds = 0.0;       ///< in kick-out searches (the master's wall time)
    double m_dSplittableSeconds = 0.0;   ///< in first-solution searches whose budget could be split
    double m_dLongSeconds = 0.0;         ///< in those of more than 32 branchings (the slaves join them)
    unsigned long long m_nSharedBranchings = 0;   ///< branchings of those searches above their split points
    unsigned long long m_nSubtreeBranchings = 0;  ///< and at or below them
    // The phases outside the search, milliseconds (summed over the passes): reading the file,
    // building the generator, its run (the search and the write-back of the result), freeing
    // the generator and writing the document to its archive bytes (the save without the disk).
    double m_dLoadMs = 0.0;
    double m_dBuildMs = 0.0;
    double m_dRunMs = 0.0;
    double m_dFreeMs = 0.0;
    double m_dSaveMs = 0.0;
    /// The save a batch run makes: the copy written to a file with its backup (the disk's
    /// flush included).
    double m_dDiskSaveMs = 0.0;
    // The run's parts (CAlgoritmus::m_RunPartsUs), milliseconds: a pass's set-up, the placement
    // loop and of it its kick-out searches, the repair, the final counts, the end optimisation,
    // the write-back, the bookkeeping between passes; the propagation functions compiled while
    // the model was built and while it ran (inside the loop's placements and searches); the
    // count of the wishes not kept, which a batch run makes after the run.
    double m_dSetUpMs = 0.0;
    double m_dLoopMs = 0.0;
    double m_dLoopSearchMs = 0.0;
    double m_dRepairMs = 0.0;
    double m_dEndCountsMs = 0.0;
    double m_dOptimizeMs = 0.0;
    double m_dWriteBackMs = 0.0;
    double m_dBetweenMs = 0.0;
    double m_dBuildCompileMs = 0.0;
    double m_dRunCompileMs = 0.0;
    /// Of the compiles, the machine code made from the walks' records on the compiling thread
    /// (not on the generator's thread, so not in any of the figures above).
    double m_dWorkerCompileMs = 0.0;
    double m_dWishesMs = 0.0;
    double m_dDocumentMiB = 0.0;  ///< heap in use after reading the file, less before (the last pass)
    double m_dModelMiB = 0.0;     ///< heap in use after building the generator, less before (the last pass)
    int m_nWishes = 0;         ///< the user's wishes the result does not keep (the last pass)
    long m_nJitFunctions = 0;  ///< functions compiled during the runs (the process's compiler)
    bool Complete() const {
        return m_bRead && m_nPlaced == m_nCards && m_nWithoutRoom == 0 && m_nStrict == 0 && m_nClashes == 0;
    }
};

constexpr const char* kGenerateBenchRelations = "generated:relations";

/// The relationships of a "generated:relations[:N]" name, -1 for a file.
int GenerateBenchRelationCount(const std::string& strPath) {
    const std::string prefix = kGenerateBenchRelations;
    if (strPath.rfind(prefix, 0) != 0) return -1;
    if (strPath.size() > prefix.size() + 1 && strPath[prefix.size()] == ':')
        return std::atoi(strPath.c_str() + prefix.size() + 1);
    return 200;
}

/// --split: the engine's "splitsearch" for every run; -1 leaves the engine's default.
int g_nGenerateBenchSplit = -1;
/// Engine text added to every run (--engine): e.g. the batch's importance overrides.
std::string g_strGenerateBenchEngine;

/// FNV-1a over every card's placed flag, days, period and room names, in the year's order.
std::uint64_t GenerateBenchPlacesHash(CRok& rok) {
    std::uint64_t h = 1469598103934665603ULL;
    const auto mix = [&h](std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xffu;
            h *= 1099511628211ULL;
        }
    };
    for (CKarta* pKarta : rok.m_lstKarty) {
        mix(pKarta->IsPlaced() ? 1 : 0);
        mix(static_cast<std::uint64_t>(pKarta->m_nDays));
        mix(static_cast<std::uint64_t>(pKarta->m_nPeriod));
        CFastObList rooms;
        pKarta->AppendUcebna(rooms);
        for (CObject* pRoom : rooms)
            for (char c : static_cast<const CUcebna*>(pRoom)->m_strName) mix(static_cast<unsigned char>(c));
        mix(0xff);
    }
    return h;
}

/// Reads (or builds) the school and generates it once; nSeed 0 is the fixed seed of a
/// non-random run.
double GenerateBenchMsSince(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

/// Bytes of the heap in use (0 where the C library cannot tell).
double GenerateBenchHeapMiB() {
#if defined(__GLIBC__)
    return static_cast<double>(mallinfo2().uordblks + small_block_pool::ProcessPoolBytesInUse()) / (1024.0 * 1024.0);
#else
    return 0.0;
#endif
}

SGenerateBenchRun GenerateBenchPass(const std::string& strPath, int nSeed, int nTimeLimit, int nThreads) {
    SGenerateBenchRun run;
    const double dHeapBefore = GenerateBenchHeapMiB();
    const auto loadStart = std::chrono::steady_clock::now();
    CPuxDoc doc;
    std::unique_ptr<CRok> pBuilt;
    if (const int nRelations = GenerateBenchRelationCount(strPath); nRelations >= 0) {
        pBuilt = pux_relation_school::MakeRelationSchool(SSchoolSize{}, nRelations, 1, 20).m_pRok;
    } else if (!doc.ReadDocumentFile(strPath) || !doc.m_pRok) {
        return run;
    }
    run.m_bRead = true;
    run.m_dLoadMs = GenerateBenchMsSince(loadStart);
    const double dHeapLoaded = GenerateBenchHeapMiB();
    run.m_dDocumentMiB = dHeapLoaded - dHeapBefore;
    CRok& rok = pBuilt ? *pBuilt : *doc.m_pRok;
    rok.m_bNahodneGener = false;

    CHeadlessGeneratorHost host;
    host.m_bBatchMode = false;
    host.m_nDeveloperMode = 0;
    host.m_strEngineParameters += " stoptime=" + std::to_string(nTimeLimit);
    if (nSeed != 0) host.m_strEngineParameters += " rndseed=" + std::to_string(nSeed);
    if (g_nGenerateBenchSplit >= 0) host.m_strEngineParameters += " splitsearch=" + std::to_string(g_nGenerateBenchSplit);
    if (!g_strGenerateBenchEngine.empty()) host.m_strEngineParameters += " " + g_strGenerateBenchEngine;
    if (nThreads > 0)
        host.m_strEngineParameters += " threads=" + std::to_string(nThreads);
    else
        host.m_bSeveralCores = false;

    auto* pCompiler = dynamic_cast<CSJitAsmCompiler*>(GetProcessJitCompiler());
    const long nCompiledBefore = pCompiler ? pCompiler->GetCompiledCount() : 0;
    const auto compileMs = [pCompiler] {
        return pCompiler ? static_cast<double>(pCompiler->GetCompileMicros()) / 1000.0 : 0.0;
    };
    const double dCompileBefore = compileMs();
    const auto workerCompileMs = [pCompiler] {
        return pCompiler ? static_cast<double>(pCompiler->GetWorkerCompileMicros()) / 1000.0 : 0.0;
    };
    const double dWorkerCompileBefore = workerCompileMs();
    double dUncountedMs = 0.0;
    const auto start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point freeStart;
    {
        CAlgoritmus alg(&rok, "", false, nullptr, false, &host);
        run.m_dBuildMs = GenerateBenchMsSince(start);
        run.m_dModelMiB = GenerateBenchHeapMiB() - dHeapLoaded;
        const double dCompileBuilt = compileMs();
        run.m_dBuildCompileMs = dCompileBuilt - dCompileBefore;
        const auto runStart = std::chrono::steady_clock::now();
        CFastObList objects;
        objects.Add(&rok);
        alg.Run(objects, 0);
        run.m_dRunMs = GenerateBenchMsSince(runStart);
        run.m_dRunCompileMs = compileMs() - dCompileBuilt;
        run.m_dWorkerCompileMs = workerCompileMs() - dWorkerCompileBefore;
        const CAlgoritmus::SRunPartsUs& parts = alg.m_RunPartsUs;
        const auto ms = [](std::int64_t nUs) { return static_cast<double>(nUs) / 1000.0; };
        run.m_dSetUpMs = ms(parts.nSetUp);
        run.m_dLoopMs = ms(parts.nLoop);
        run.m_dLoopSearchMs = ms(parts.nLoopSearch);
        run.m_dRepairMs = ms(parts.nRepair);
        run.m_dEndCountsMs = ms(parts.nEndCounts);
        run.m_dOptimizeMs = ms(parts.nOptimize);
        run.m_dWriteBackMs = ms(parts.nWriteBack);
        run.m_dBetweenMs = ms(parts.nBetween);
        run.m_nStrict = alg.m_aReportedByType[ImportanceStrict];
        run.m_nPoints = alg.m_nBody;
        run.m_nTries = alg.m_nTries;
        run.m_nMismatches = alg.m_nThreadMismatches;
        // Counted outside the measured time: the count refreshes every check twice.
        const auto wishesStart = std::chrono::steady_clock::now();
        run.m_nWishes = alg.CountBrokenWishes();
        run.m_dWishesMs = GenerateBenchMsSince(wishesStart);
        dUncountedMs += run.m_dWishesMs;
        const CBacktrack& search = *alg.m_pBacktrack;
        run.m_dSearchSeconds = static_cast<double>(search.m_nStatRunMicros) / 1e6;
        run.m_dSplittableSeconds = static_cast<double>(search.m_nStatSplittableMicros) / 1e6;
        run.m_dLongSeconds = static_cast<double>(search.m_nStatLongMicros) / 1e6;
        run.m_nSharedBranchings = search.m_nStatSharedBranchings;
        run.m_nSubtreeBranchings = search.m_nStatSubtreeBranchings;
        if (const CMCMaster* pMaster = alg.GetMCMaster()) {
            run.m_nSplitRuns = pMaster->m_nSplitRuns;
            run.m_nSplitPoints = pMaster->m_nSplitPoints;
            run.m_nSlaveSubtrees = pMaster->m_nSlaveSubtrees;
            run.m_nNeededPoints = pMaster->m_nNeededPoints;
            run.m_dWaitSeconds = static_cast<double>(pMaster->m_nWaitMicros) / 1e6;
        }
        freeStart = std::chrono::steady_clock::now();
    }
    run.m_dFreeMs = GenerateBenchMsSince(freeStart);
    run.m_dSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() - dUncountedMs / 1000.0;
    run.m_nJitFunctions = pCompiler ? pCompiler->GetCompiledCount() - nCompiledBefore : 0;
    if (!pBuilt) {
        const auto saveStart = std::chrono::steady_clock::now();
        const std::vector<std::uint8_t> bytes = doc.SaveToBytes();
        run.m_dSaveMs = bytes.empty() ? 0.0 : GenerateBenchMsSince(saveStart);
        std::error_code ec;
        const std::filesystem::path folder = std::filesystem::temp_directory_path(ec) /
                                             ("pux-bench-save-" + std::to_string(static_cast<long>(::getpid())));
        std::filesystem::create_directories(folder / "backup", ec);
        SetBackupFolder(folder / "backup");
        const auto diskStart = std::chrono::steady_clock::now();
        if (doc.OnSaveDocument((folder / "copy_1.pux").string())) run.m_dDiskSaveMs = GenerateBenchMsSince(diskStart);
        SetBackupFolder({});
        std::filesystem::remove_all(folder, ec);
    }

    const SPlacementAudit audit = AuditPlacement(rok);
    run.m_nCards = rok.m_lstKarty.GetCount();
    run.m_nPlaced = audit.nPlaced;
    run.m_nClashes =
        audit.nOutside + audit.nTeacherClashes + audit.nGroupClashes + audit.nRoomOverflows + audit.nOnTimeOff;
    run.m_nWithoutRoom = audit.nWithoutRoom;
    run.m_nPlacesHash = GenerateBenchPlacesHash(rok);
    if (!pBuilt) doc.OnCloseDocument();
    return run;
}

/// Passes from the seed on (0: the fixed seed first, then 7919, 15838 ...) until one is
/// complete or the time limit is used up.
SGenerateBenchRun GenerateBenchRunOnce(const std::string& strPath, int nSeed, int nTimeLimit, int nThreads) {
    SGenerateBenchRun total;
    for (int nPass = 0;; ++nPass) {
        const int nLeft = nTimeLimit - static_cast<int>(total.m_dSeconds);
        const int nPassSeed = static_cast<int>((static_cast<long long>(nSeed) + 7919LL * nPass) % 2147483647LL);
        SGenerateBenchRun run = GenerateBenchPass(strPath, nPassSeed, std::max(nLeft, 0), nThreads);
        run.m_nTries += total.m_nTries;
        run.m_nSplitRuns += total.m_nSplitRuns;
        run.m_nSplitPoints += total.m_nSplitPoints;
        run.m_nMismatches += total.m_nMismatches;
        run.m_nSlaveSubtrees += total.m_nSlaveSubtrees;
        run.m_nNeededPoints += total.m_nNeededPoints;
        run.m_dWaitSeconds += total.m_dWaitSeconds;
        run.m_dSearchSeconds += total.m_dSearchSeconds;
        run.m_dSplittableSeconds += total.m_dSplittableSeconds;
        run.m_dLongSeconds += total.m_dLongSeconds;
        run.m_nSharedBranchings += total.m_nSharedBranchings;
        run.m_nSubtreeBranchings += total.m_nSubtreeBranchings;
        run.m_dSeconds += total.m_dSeconds;
        run.m_dLoadMs += total.m_dLoadMs;
        run.m_dBuildMs += total.m_dBuildMs;
        run.m_dRunMs += total.m_dRunMs;
        run.m_dFreeMs += total.m_dFreeMs;
        run.m_dSaveMs += total.m_dSaveMs;
        run.m_dDiskSaveMs += total.m_dDiskSaveMs;
        run.m_dSetUpMs += total.m_dSetUpMs;
        run.m_dLoopMs += total.m_dLoopMs;
        run.m_dLoopSearchMs += total.m_dLoopSearchMs;
        run.m_dRepairMs += total.m_dRepairMs;
        run.m_dEndCountsMs += total.m_dEndCountsMs;
        run.m_dOptimizeMs += total.m_dOptimizeMs;
        run.m_dWriteBackMs += total.m_dWriteBackMs;
        run.m_dBetweenMs += total.m_dBetweenMs;
        run.m_dBuildCompileMs += total.m_dBuildCompileMs;
        run.m_dRunCompileMs += total.m_dRunCompileMs;
        run.m_dWishesMs += total.m_dWishesMs;
        run.m_nJitFunctions += total.m_nJitFunctions;
        run.m_nPasses = nPass + 1;
        total = run;
        if (!run.m_bRead || run.Complete() || run.m_dSeconds >= nTimeLimit) return total;
    }
}

double GenerateBenchPercent(double dPart, double dWhole) { return dWhole > 0.0 ? 100.0 * dPart / dWhole : 0.0; }

void GenerateBenchPrintRun(const std::string& strSchool, const std::string& strSeed, const SGenerateBenchRun& run) {
    std::printf("%-44s %10s %6d %6d %7d %6d %7d %10lld %12lld %6d %9.2f %016llx %6lld %8lld %8lld %8lld %5lld %6.1f %6.1f %6.1f %6.1f %6.1f %s\n", strSchool.c_str(),
                strSeed.c_str(), run.m_nCards, run.m_nPlaced, run.m_nWithoutRoom, run.m_nStrict, run.m_nClashes,
                run.m_nPoints, run.m_nTries, run.m_nPasses, run.m_dSeconds,
                static_cast<unsigned long long>(run.m_nPlacesHash), run.m_nSplitRuns, run.m_nSplitPoints,
                run.m_nNeededPoints, run.m_nSlaveSubtrees, run.m_nMismatches, GenerateBenchPercent(run.m_dSearchSeconds, run.m_dSeconds),
                GenerateBenchPercent(run.m_dSplittableSeconds, run.m_dSeconds),
                GenerateBenchPercent(run.m_dLongSeconds, run.m_dSeconds),
                GenerateBenchPercent(run.m_dWaitSeconds, run.m_dSeconds),
                GenerateBenchPercent(static_cast<double>(run.m_nSubtreeBranchings),
                                     static_cast<double>(run.m_nSubtreeBranchings + run.m_nSharedBranchings)),
                run.Complete() ? "complete" : "INCOMPLETE");
    // The search: the placement loop (its direct placements and tries, its kick-out steps and
    // their searches), the repair and the end optimisation, less the propagation functions
    // compiled meanwhile. Outside it, as a batch run pays it: the load, the build, the rest of
    // the run (a pass's set-up, the final counts, the write-back, the bookkeeping between
    // passes, the compiles, the run's own start), the count of the wishes not kept and the
    // save to the disk; a batch leaves its last model to the process's end (no free).
    // "less its kick-out searches" is the run less only the kick-out searches' own clock (the
    // figure this line called the run outside the search before it told the parts apart).
    const double dSearch = std::max(0.0, run.m_dLoopMs + run.m_dRepairMs + run.m_dOptimizeMs - run.m_dRunCompileMs);
    const double dRunOutside = std::max(0.0, run.m_dRunMs - dSearch);
    const double dParts = run.m_dSetUpMs + run.m_dLoopMs + run.m_dRepairMs + run.m_dEndCountsMs + run.m_dOptimizeMs +
                          run.m_dWriteBackMs + run.m_dBetweenMs;
    std::printf(
        "%-44s %10s phases ms: load %.1f  build %.1f (compile %.1f)  run %.1f: set-up %.1f, loop %.1f (kick-out"
        " searches %.1f, the rest: direct placements and tries %.1f), repair %.1f, end counts %.1f, optimisation %.1f,"
        " write-back %.1f, between passes %.1f, compile %.1f, rest %.1f  wishes %.1f  free %.1f  save %.1f  disk save"
        " %.1f  (on the compiling thread %.1f)\n",
        "", "", run.m_dLoadMs, run.m_dBuildMs, run.m_dBuildCompileMs, run.m_dRunMs, run.m_dSetUpMs, run.m_dLoopMs,
        run.m_dLoopSearchMs, std::max(0.0, run.m_dLoopMs - run.m_dLoopSearchMs), run.m_dRepairMs, run.m_dEndCountsMs,
        run.m_dOptimizeMs, run.m_dWriteBackMs, run.m_dBetweenMs, run.m_dRunCompileMs,
        std::max(0.0, run.m_dRunMs - dParts), run.m_dWishesMs, run.m_dFreeMs, run.m_dSaveMs, run.m_dDiskSaveMs,
        run.m_dWorkerCompileMs);
    std::printf(
        "%-44s %10s search %.1f  outside the search %.1f (the run's part %.1f; with the run less its kick-out searches"
        " %.1f)  | heap MiB: document %.1f  model %.1f | wishes not kept %d, compiled functions %ld\n",
        "", "", dSearch, run.m_dLoadMs + run.m_dBuildMs + dRunOutside + run.m_dWishesMs + run.m_dDiskSaveMs, dRunOutside,
        run.m_dLoadMs + run.m_dBuildMs + std::max(0.0, run.m_dRunMs - run.m_dSearchSeconds * 1000.0) + run.m_dDiskSaveMs,
        run.m_dDocumentMiB, run.m_dModelMiB, run.m_nWishes, run.m_nJitFunctions);
    std::fflush(stdout);
}

std::vector<std::string> GenerateBenchDefaultFiles() {
    std::vector<std::string> files;
    const std::filesystem::path data = GetProgramDataFolder();
    files.push_back((data / "demos" / "demo.pux").string());
    files.emplace_back(kGenerateBenchRelations);
    // The converted schools: $PUX_FET_SCHOOLS, else build/ci/fet-schools of this checkout.
    const char* pFetFolder = std::getenv("PUX_FET_SCHOOLS");
    const std::filesystem::path fet = pFetFolder && *pFetFolder ? std::filesystem::path(pFetFolder)
                                                                : data.parent_path() / "build" / "ci" / "fet-schools";
    std::error_code ec;
    if (std::filesystem::is_directory(fet, ec)) {
        std::vector<std::string> schools;
        for (const auto& entry : std::filesystem::directory_iterator(fet, ec))
            if (entry.path().extension() == ".pux") schools.push_back(entry.path().string());
        std::sort(schools.begin(), schools.end());
        files.insert(files.end(), schools.begin(), schools.end());
    }
    return files;
}

// --- the fixtures' school in student mode ----------------------------------------------------------

struct SStudentBenchRun {
    int m_nStudents = 0;
    int m_nRequests = 0;
    int m_nCards = 0;
    int m_nPlaced = 0;
    int m_nStudentClashes = 0;  ///< students with two lessons at one position
    int m_nUnreported = 0;      ///< requests neither assigned nor reported
    int m_nReported = 0;
    int m_nSectionExcess = 0;   ///< students beyond the sections' limits (the year's tolerance)
    double m_dSeconds = 0.0;
    bool Complete() const {
        return m_nPlaced == m_nCards && m_nStudentClashes == 0 && m_nUnreported == 0 && m_nSectionExcess == 0;
    }
};

/// The fixtures' school (800 students, 1600 requests) with three elective sections of each
/// of its four elective subjects per grade (sizes within 20 percent of the even share, held
/// strictly), generated in student mode from the seed (0: the fixed seed); the result is
/// judged by the plain counts of the student checker.
SStudentBenchRun GenerateBenchStudentPass(int nSeed, int nTimeLimit, int nThreads) {
    SSchoolSize size;
    size.bCompleteTimetable = true;
    std::unique_ptr<CRok> pRok = GenerateSchool(size);
    CRok& rok = *pRok;
    pux_student_school::StudentAddElectiveSections(rok, 3);
    rok.m_bNahodneGener = false;

    CHeadlessGeneratorHost host;
    host.m_bBatchMode = false;
    host.m_nDeveloperMode = 0;
    // The school asks its section limits to hold strictly (without these settings they are
    // wishes of high importance that a run may leave broken by a student).
    host.m_strEngineParameters += " hsmode=1 lessonstrictmaxovercapacity=0 lessonstrictmaxundercapacity=0";
    host.m_strEngineParameters += " stoptime=" + std::to_string(nTimeLimit);
    if (nSeed != 0) host.m_strEngineParameters += " rndseed=" + std::to_string(nSeed);
    if (nThreads > 0)
        host.m_strEngineParameters += " threads=" + std::to_string(nThreads);
    else
        host.m_bSeveralCores = false;

    SStudentBenchRun run;
    std::set<const CZiakPredmet*> reported;
    const auto start = std::chrono::steady_clock::now();
    {
        CAlgoritmus alg(&rok, "", false, nullptr, false, &host);
        CFastObList objects;
        objects.Add(&rok);
        alg.Run(objects, 0);
        reported = pux_student_school::StudentReportedRequests(alg);
        alg.ApplySolution();
    }
    run.m_dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.m_nStudents = rok.m_lstZiaci.GetCount();
    run.m_nRequests = rok.m_lstZiakPredmety.GetCount();
    run.m_nCards = rok.m_lstKarty.GetCount();
    run.m_nPlaced = AuditPlacement(rok).nPlaced;
    run.m_nStudentClashes = pux_student_check::StudentsWithClash(rok);
    run.m_nUnreported = pux_student_check::StudentRequestsUnreported(rok, reported);
    run.m_nReported = static_cast<int>(reported.size());
    run.m_nSectionExcess = pux_student_check::StudentSectionExcess(rok, rok.m_nSekciaTolerancia);
    return run;
}

void GenerateBenchPrintStudentRun(const std::string& strSeed, const SStudentBenchRun& run) {
    std::printf("%-22s %10s %8d %8d %6d %6d %8d %10d %8d %8d %9.2f %s\n", "fixtures-students", strSeed.c_str(),
                run.m_nStudents, run.m_nRequests, run.m_nCards, run.m_nPlaced, run.m_nStudentClashes, run.m_nUnreported,
                run.m_nReported, run.m_nSectionExcess, run.m_dSeconds, run.Complete() ? "complete" : "INCOMPLETE");
    std::fflush(stdout);
}

/// The student-mode school: the fixed seed, then nSeeds random ones; the median time.
void GenerateBenchStudentSchool(int nSeeds, int nTimeLimit, int nThreads, std::mt19937& seeds) {
    std::printf("\nStudent mode, the fixtures' school with elective sections:\n");
    std::printf("%-22s %10s %8s %8s %6s %6s %8s %10s %8s %8s %9s\n", "school", "seed", "students", "requests", "cards",
                "placed", "clashes", "unreported", "reported", "sections", "seconds");
    GenerateBenchPrintStudentRun("fixed", GenerateBenchStudentPass(0, nTimeLimit, nThreads));
    std::vector<double> times;
    int nComplete = 0;
    for (int k = 0; k < nSeeds; ++k) {
        const int nSeed = static_cast<int>(seeds() % 2000000000u) + 1;
        const SStudentBenchRun run = GenerateBenchStudentPass(nSeed, nTimeLimit, nThreads);
        GenerateBenchPrintStudentRun(std::to_string(nSeed), run);
        times.push_back(run.m_dSeconds);
        nComplete += run.Complete() ? 1 : 0;
    }
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    std::printf("fixtures-students: median %.2f s (%d of %d complete)\n", times[times.size() / 2], nComplete, nSeeds);
}

/// Saves the document into the file as the bench's copies are saved; false when it cannot.
bool SaveBenchCopy(CPuxDoc& doc, const std::string& strOut) {
    std::error_code ec;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path(ec) / ("pux-bench-copy-" + std::to_string(static_cast<long>(::getpid())));
    std::filesystem::create_directories(folder, ec);
    SetBackupFolder(folder);
    const bool bSaved = doc.OnSaveDocument(std::filesystem::absolute(strOut, ec).string());
    SetBackupFolder({});
    std::filesystem::remove_all(folder, ec);
    return bSaved;
}

/// The copy of --roomless-copy (see the head of this file); the number of lessons kept so,
/// -1 when the school cannot be read or the copy cannot be saved.
int GenerateBenchRoomlessCopy(const std::string& strIn, const std::string& strOut, int nEvery) {
    CPuxDoc doc;
    if (!doc.ReadDocumentFile(strIn) || !doc.m_pRok) return -1;
    int nCandidate = 0;
    int nKept = 0;
    for (CHodina* pHodina : doc.m_pRok->m_lstHodiny) {
        bool bLocked = false;
        for (CObject* p : pHodina->m_lstKarty) bLocked = bLocked || static_cast<CKarta*>(p)->IsLocked();
        const CTrieda* pClass = pHodina->m_lstSkupiny.IsEmpty()
                                    ? nullptr
                                    : static_cast<const CSkupina*>(pHodina->m_lstSkupiny.GetHead())->m_pTrieda;
        if (bLocked || !pClass || !pClass->m_lstUcebne.IsEmpty()) continue;
        if (nCandidate++ % std::max(nEvery, 1) != 0) continue;
        for (int nSlot = 0; nSlot < CHodina::kMaxSlots; ++nSlot) pHodina->GetSlotList(nSlot).RemoveAll();
        pHodina->m_nSlotCount = std::max(pHodina->m_nSlotCount, 1);
        pHodina->SetSlotSpecialUcebna(UcebnaSpecialHome, 0, true);
        for (CObject* p : pHodina->m_lstKarty) static_cast<CKarta*>(p)->ReleaseAllUcebna();
        ++nKept;
    }
    return SaveBenchCopy(doc, strOut) ? nKept : -1;
}

/// The copy of --cut-copy (see the head of this file): prints the cards taken off and those
/// that stand; 1 when the school cannot be read, a count is refused or the copy cannot be saved.
int GenerateBenchCutCopy(const std::string& strIn, const std::string& strOut, int nTerms, int nWeeks, int nDays,
                         int nPeriods, bool bZero) {
    CPuxDoc doc;
    if (!doc.ReadDocumentFile(strIn) || !doc.m_pRok) return 1;
    CRok& rok = *doc.m_pRok;
    const int nWould = rok.CountKartaOutsideTheCalendar({nTerms, nWeeks, nDays, bZero ? 0 : 1, nPeriods});
    if (!rok.SetObdobieCounts(nTerms, nWeeks, nDays)) return 1;
    rok.EnableZeroPeriod(bZero);
    if (!rok.SetPeriodCount(nPeriods)) return 1;
    const int nTaken = rok.TakeOffKartaOutsideTheDays();
    int nPlaced = 0;
    for (const CKarta* pKarta : rok.m_lstKarty) nPlaced += pKarta->IsPlaced() ? 1 : 0;
    if (!SaveBenchCopy(doc, strOut)) return 1;
    std::printf("%s: %d cards taken off (%d counted before), %d of %d placed\n", strOut.c_str(), nTaken, nWould,
                nPlaced, rok.m_lstKarty.GetCount());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 9 && std::string(argv[1]) == "--cut-copy") {
        SetQuietMode(true);
        const int nExit = GenerateBenchCutCopy(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]),
                                               std::atoi(argv[6]), std::atoi(argv[7]), std::atoi(argv[8]) != 0);
        if (nExit != 0)
            std::fprintf(stderr, "bench_generate: %s cannot be read, cut or saved as %s\n", argv[2], argv[3]);
        return nExit;
    }
    if (argc == 5 && std::string(argv[1]) == "--roomless-copy") {
        SetQuietMode(true);
        const int nKept = GenerateBenchRoomlessCopy(argv[2], argv[3], std::atoi(argv[4]));
        if (nKept < 0) {
            std::fprintf(stderr, "bench_generate: %s cannot be read or %s cannot be saved\n", argv[2], argv[3]);
            return 1;
        }
        std::printf("%s: %d lessons kept to the home classroom of a class without one\n", argv[3], nKept);
        return 0;
    }
    int nSeeds = 5;
    int nTimeLimit = 300;
    int nThreads = 0;
    int nFirstSeed = 0;  ///< 0: random seeds; otherwise the seeds are drawn from this one
    std::vector<std::string> files;
    bool bStudentsOnly = false;
    bool bBatchHeap = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--students") {
            bStudentsOnly = true;
        } else if (arg == "--plain-heap") {
            bBatchHeap = false;

        } else if (arg == "--engine" && i + 1 < argc) {
            g_strGenerateBenchEngine = argv[++i];
        } else if ((arg == "--seeds" || arg == "--time-limit" || arg == "--threads" || arg == "--seed-from" ||
                    arg == "--split") &&
                   i + 1 < argc) {
            const int n = std::atoi(argv[++i]);
            (arg == "--seeds"        ? nSeeds
             : arg == "--time-limit" ? nTimeLimit
             : arg == "--threads"    ? nThreads
             : arg == "--split"      ? g_nGenerateBenchSplit
                                     : nFirstSeed) = n;
        } else if (arg == "--help" || arg == "-h") {
            std::printf(
                "usage: bench_generate [--seeds N] [--time-limit S] [--threads N] [--seed-from N] [--split 0|1] "
                "[--engine TEXT] [--students] [--plain-heap] [FILE.pux ...]\n");
            return 0;
        } else {
            files.push_back(arg);
        }
    }
    // The heap as a batch run prepares it (one reserve on huge pages), so that the first pass's
    // phases are the ones a `pux X.pux /g` process pays; --plain-heap leaves the default heap.
    // Warmed as the batch run of its largest school would be.
    if (bBatchHeap) PrepareBatchHeap(files.empty() || WantsWarmPool(files));
    const bool bStudentSchool = files.empty() || bStudentsOnly;
    if (files.empty() && !bStudentsOnly) files = GenerateBenchDefaultFiles();
    SetQuietMode(true);

    if (!files.empty())
        std::printf("%-44s %10s %6s %6s %7s %6s %7s %10s %12s %6s %9s %16s %6s %8s %8s %8s %5s %6s %6s %6s %6s %6s\n", "school", "seed",
                "cards", "placed", "no-room", "strict", "clashes", "points", "tries", "passes", "seconds", "placements",
                "splits", "points", "needed", "by-slave", "diff", "srch%", "splt%", "long%", "wait%", "sub%");
    // Every school draws its seeds from the same start, so that a school gets the same seeds
    // whichever schools run before it (one stream for all would hand a school the seeds left
    // over by the schools before it, and its figures would change with the list).
    std::random_device device;
    const std::uint32_t nSeedStart = nFirstSeed != 0 ? static_cast<std::uint32_t>(nFirstSeed) : device();
    std::vector<std::string> summary;
    for (const std::string& file : files) {
        std::mt19937 seeds(nSeedStart);
        const std::string school =
            GenerateBenchRelationCount(file) >= 0 ? file : std::filesystem::path(file).stem().string();
        const SGenerateBenchRun fixed = GenerateBenchRunOnce(file, 0, nTimeLimit, nThreads);
        if (!fixed.m_bRead) {
            std::printf("%-44s cannot be read\n", school.c_str());
            continue;
        }
        GenerateBenchPrintRun(school, "fixed", fixed);
        std::vector<double> times;
        int nComplete = 0;
        for (int k = 0; k < nSeeds; ++k) {
            const int nSeed = static_cast<int>(seeds() % 2000000000u) + 1;
            const SGenerateBenchRun run = GenerateBenchRunOnce(file, nSeed, nTimeLimit, nThreads);
            GenerateBenchPrintRun(school, std::to_string(nSeed), run);
            // An incomplete run counts as the limit: the median is then at least the limit.
            times.push_back(run.Complete() ? run.m_dSeconds : 1e9);
            nComplete += run.Complete() ? 1 : 0;
        }
        char line[256];
        if (times.empty()) {
            std::snprintf(line, sizeof line, "%-44s fixed %.2f s", school.c_str(), fixed.m_dSeconds);
        } else {
            std::sort(times.begin(), times.end());
            const double dMedian = times[times.size() / 2];
            if (dMedian >= 1e9)
                std::snprintf(line, sizeof line, "%-44s median > %d s (%d of %d complete)", school.c_str(), nTimeLimit,
                              nComplete, nSeeds);
            else
                std::snprintf(line, sizeof line, "%-44s median %.2f s (%d of %d complete)", school.c_str(), dMedian,
                              nComplete, nSeeds);
        }
        summary.emplace_back(line);
    }
    if (!files.empty()) {
        std::printf("\nTime to a complete timetable, median of the random seeds:\n");
        for (const std::string& line : summary) std::printf("%s\n", line.c_str());
    }
    if (bStudentSchool) {
        std::mt19937 seeds(nSeedStart);
        GenerateBenchStudentSchool(nSeeds, nTimeLimit, nThreads, seeds);
    }
    std::printf("peak memory (VmHWM): %.1f MiB\n", static_cast<double>(generator_bench::PeakKb()) / 1024.0);
    return 0;
}
