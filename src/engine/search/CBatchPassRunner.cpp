#include "engine/search/CBatchPassRunner.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

#include <poll.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sched.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/expressions/CSJitAsmCompiler.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CParameter.h"
#include "engine/model/ProcessorCores.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/BatchHeap.h"
#include "platform/ProcessorLoad.h"
#include "platform/SmallBlockPool.h"

// An address sanitizer checks every copy against its shadow: the copy of whole blocks below is
// left out under it (its heap has no huge pages anyway).
#if defined(__SANITIZE_ADDRESS__)
#define PASS_RUNNER_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PASS_RUNNER_SANITIZED 1
#endif
#endif
#ifndef PASS_RUNNER_SANITIZED
#define PASS_RUNNER_SANITIZED 0
#endif

namespace {

/// Passes of batch mode 1 when no pass budget is set (the run driver's own cap).
constexpr int kPassRunnerPassCap = 100;

/// How long the caller's first pass runs alone, unless it fails before: about what starting the
/// helpers costs (each copies the pages it shares with the caller, 40-100 ms for a process of
/// 16-75 MB on a virtual machine whose page copies are slow, and the caller's pass pays faults
/// meanwhile). A pass that ends within this time never pays for them; a longer one has paid at
/// most as much again by waiting (the rule of renting until the rent reaches the price).
constexpr int kPassRunnerHelperGraceMs = 100;
/// The helpers are due sooner once the caller's first pass has made this many tries (checked
/// between two units, so a unit's search of 2000 tries counts at its end): a pass that searches
/// is rarely short, while the tiny schools' passes make a few tries and never reach it. Hong
/// Kong, GYR and Concordia 2016 fork after 20-40 ms instead of 100 ms (Spain 2 and South Africa
/// reach it only at the end of a first search of 1300-2100 tries, at about 100 ms); four threads
/// were faster than with the grace alone on 13 of 15 paired rows of the large schools (one
/// equal), by 7 % in the mean, the small schools the same within the clock's step (bench/RESULTS.md, branch
/// s16-threads).
constexpr int kPassRunnerHelperGraceTries = 200;
/// The longest the grace grows to for a large process's price ("helpermibus").
constexpr int kPassRunnerPriceCapMs = 300;
/// With no free core when the helpers are due, the free cores are counted again this often.
constexpr int kPassRunnerFreeCoresRecountMs = 250;
/// Helpers forked at most (the threads asked for less one).
constexpr std::size_t kPassRunnerMaxHelpers = 256;
/// The longest the caller waits after the fork for its helpers to hold their own pages.
constexpr int kPassRunnerPagesWaitMs = 150;

/// The heap in use, in MiB: the document, the model and the pass's own state (0 where the
/// allocator does not say).
double PassRunnerHeapInUseMiB() {
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd + small_block_pool::ProcessPoolBytesInUse()) /
           (1024.0 * 1024.0);
#else
    return 0;
#endif
}

/// The process's anonymous resident memory in MiB ("RssAnon": resident less file-backed
/// resident pages, /proc/self/statm); 0 where the system does not say.
double PassRunnerAnonResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long long nSize = 0;
    long long nResident = 0;
    long long nShared = 0;
    if (!(statm >> nSize >> nResident >> nShared) || nResident <= nShared) return 0;
    const long nPage = sysconf(_SC_PAGESIZE);
    return static_cast<double>(nResident - nShared) * static_cast<double>(nPage > 0 ? nPage : 4096) / (1024.0 * 1024.0);
}

std::int64_t PassRunnerNowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::atomic<int (*)()>& PassRunnerFreeCoresQuery() {
    static std::atomic<int (*)()> query{nullptr};
    return query;
}

/// After a fork every private page is shared with the other process until one side writes it,
/// and each first write then costs a fault that copies one small page (the batch heap's huge
/// pages are split for it). Taking a copy of every resident private page in one call per run of
/// pages is far cheaper than the faults one by one. Best effort: a kernel without the call
/// leaves the faults as they were. With a stop test: in pieces, and stops between two of them
/// once the test says so.
void PassRunnerTakeOwnPages(const std::function<bool()>& stop = {}) {
#if defined(MADV_POPULATE_WRITE)
    std::ifstream maps("/proc/self/maps");
    std::string strLine;
    const std::uintptr_t nPage = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident;
    while (std::getline(maps, strLine)) {
        unsigned long nFrom = 0;
        unsigned long nTo = 0;
        char aPerms[5] = {};
        if (std::sscanf(strLine.c_str(), "%lx-%lx %4s", &nFrom, &nTo, aPerms) != 3) continue;
        if (aPerms[0] != 'r' || aPerms[1] != 'w' || aPerms[3] != 'p' || nTo <= nFrom) continue;
        // A window at a time: a mapping may be reserved far larger than it is used (an
        // address sanitizer's shadow), and the residency list stays small.
        constexpr std::size_t kWindowPages = 16384;
        for (unsigned long nWindow = nFrom; nWindow < nTo; nWindow += kWindowPages * nPage) {
            const std::size_t nPages = std::min<std::size_t>(kWindowPages, (nTo - nWindow) / nPage);
            resident.assign(nPages, 0);
            if (mincore(reinterpret_cast<void*>(nWindow), nPages * nPage, resident.data()) != 0) break;
            std::size_t i = 0;
            while (i < nPages) {
                if (!(resident[i] & 1)) {
                    ++i;
                    continue;
                }
                if (stop && stop()) return;
                std::size_t j = i;
                while (j < nPages && (resident[j] & 1)) ++j;
                // With a stop test the run goes in pieces that end on 2 MiB boundaries: one call
                // over a run of 12 MiB took 17 ms, and the caller, whose pass had ended (or whose
                // helper had completed), waited for it (Indonesia: 7 of the 30 ms its helpers
                // cost it).
                const std::size_t nPiece = stop ? std::max<std::size_t>(1, (std::size_t{2} << 20) / nPage) : nPages;
                while (i < j) {
                    const std::uintptr_t nAt = nWindow + i * nPage;
                    const std::size_t nToBoundary = nPiece - (nAt / nPage) % nPiece;
                    const std::size_t nCount = std::min(j - i, nToBoundary);
                    if (madvise(reinterpret_cast<void*>(nAt), nCount * nPage, MADV_POPULATE_WRITE) != 0 && errno == EINVAL)
                        return;
                    i += nCount;
                    if (i < j && stop && stop()) return;
                }
            }
        }
    }
#endif
}

/// In a helper just forked: its own huge pages in place of the 2 MiB blocks it shares with the
/// caller, before anything writes to them ("helperpages"). A write to a shared huge page
/// splits it into small pages on the side that writes (the system copies a small page at a
/// time), and the process then runs its pass on small pages (Hong Kong: the caller's 32 MiB of
/// huge pages and the helpers' all split after the fork). Here each run of wholly resident, aligned 2 MiB
/// blocks is copied into fresh memory advised for huge pages, which is then moved over the
/// blocks: the helper gets huge pages of its own in one copy, and the caller's blocks are
/// mapped by the caller alone again at once, unsplit. Nothing may allocate or write the copied
/// memory between the copy and the move (the helper has one thread, and this allocates only
/// before it starts). Best effort: a block it cannot move stays shared for the page copy after.
void PassRunnerTakeOwnHugeBlocks() {
#if defined(__linux__) && defined(MADV_HUGEPAGE) && defined(MREMAP_FIXED) && !PASS_RUNNER_SANITIZED
    constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
    const std::uintptr_t nPage = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    if (nPage == 0 || kHuge % nPage != 0) return;
    const std::size_t nPagesPerBlock = kHuge / nPage;
    // The runs of blocks, found first: the maps' reading allocates.
    std::vector<std::pair<std::uintptr_t, std::uintptr_t>> runs;
    {
        std::ifstream maps("/proc/self/maps");
        std::string strLine;
        std::vector<unsigned char> resident(nPagesPerBlock);
        while (std::getline(maps, strLine)) {
            unsigned long nFrom = 0;
            unsigned long nTo = 0;
            char aPerms[5] = {};
            if (std::sscanf(strLine.c_str(), "%lx-%lx %4s", &nFrom, &nTo, aPerms) != 3) continue;
            if (aPerms[0] != 'r' || aPerms[1] != 'w' || aPerms[3] != 'p') continue;
            const std::uintptr_t nFirst = (nFrom + kHuge - 1) & ~(kHuge - 1);
            // A mapping reserved far larger than it is used (a heap's reserve, a sanitizer's
            // shadow) ends its walk at the first run of untouched blocks after the used ones.
            int nUntouched = 0;
            for (std::uintptr_t nBlock = nFirst; nBlock + kHuge <= nTo && nUntouched < 64; nBlock += kHuge) {
                if (mincore(reinterpret_cast<void*>(nBlock), kHuge, resident.data()) != 0) break;
                const bool bWhole = std::all_of(resident.begin(), resident.end(), [](unsigned char c) { return c & 1; });
                const bool bNone = std::none_of(resident.begin(), resident.end(), [](unsigned char c) { return c & 1; });
                nUntouched = bNone ? nUntouched + 1 : 0;
                if (!bWhole) continue;
                if (!runs.empty() && runs.back().second == nBlock)
                    runs.back().second = nBlock + kHuge;
                else
                    runs.emplace_back(nBlock, nBlock + kHuge);
            }
        }
    }
    for (const auto& [nFrom, nTo] : runs) {
        const std::size_t nBytes = nTo - nFrom;
        void* pRaw = mmap(nullptr, nBytes + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pRaw == MAP_FAILED) continue;
        const auto nRaw = reinterpret_cast<std::uintptr_t>(pRaw);
        const std::uintptr_t nFresh = (nRaw + kHuge - 1) & ~(kHuge - 1);
        if (nFresh > nRaw) munmap(pRaw, nFresh - nRaw);
        if (nRaw + nBytes + kHuge > nFresh + nBytes)
            munmap(reinterpret_cast<void*>(nFresh + nBytes), nRaw + nBytes + kHuge - (nFresh + nBytes));
        void* pFresh = reinterpret_cast<void*>(nFresh);
        madvise(pFresh, nBytes, MADV_HUGEPAGE);
        std::memcpy(pFresh, reinterpret_cast<const void*>(nFrom), nBytes);
        if (mremap(pFresh, nBytes, nBytes, MREMAP_MAYMOVE | MREMAP_FIXED, reinterpret_cast<void*>(nFrom)) == MAP_FAILED)
            munmap(pFresh, nBytes);
    }
#endif
}

/// The helpers' own search settings under "portfolio", over the run's: the larger budget in
/// percent, the kick-out step's smallest and largest count in percent, the kick-out steps after
/// which a pass widens its budgets (-2: the run's), further engine keys set as given, and
/// whether the helper cuts its long passes ("helpercap"; the others run theirs to their ends, so
/// that a school whose every pass is long still gets whole passes from them within its limit).
struct SPassRunnerHelperSettings {
    int nT2Percent;
    int nMinKickPercent;
    int nMaxKickPercent;
    int nWidenAfter;
    const char* pszKeys;  ///< "key=value ..." set on the helper over the run's; empty: none
    bool bCutsLongPasses;
};
/// "portfolio=1" (the default): one table for every run whose pass does not widen ("portfolio=3":
/// for every run). Why these: a complete pass's tries
/// spread little between seeds of the same settings (the fastest of four passes took 0.74-0.85
/// of the mean pass's), while other settings lose on some schools and seeds and win on others,
/// and on a school whose passes of the run's settings may run for minutes (CONCORDIA set-2, seed
/// 1: no complete pass in 20 s) each of these completed in 1-3 s on most seeds (bench/RESULTS.md,
/// branch s13-portfolio). In a pass that does not widen (more than "widenunits" units) the
/// second row's "widenafter=0" changes nothing: that helper runs the run's settings there.
constexpr SPassRunnerHelperSettings kPassRunnerHelpers[] = {
    {50, 100, 100, -2, "", false},
    {100, 100, 100, 0, "", false},
    {100, 75, 67, -2, "", true},
};
/// "portfolio=2": a table by the kind of the run's pass. For a pass that widens its budgets (at
/// most "widenunits" units: Greece Gymnasio, Vietnam Le-Qui-Don, the Italian schools, Pireus),
/// the settings whose one-thread passes had the lowest tries on Gymnasio and Le-Qui-Don (seeds
/// 1-15; "t2" halved and "widenafter=0" cost Gymnasio 1.3 and 1.7 times the tries), none
/// cutting: such a pass is a fixed walk of about 200 kick-out steps and then a wait of a
/// constant chance per widened step (bench/RESULTS.md, branch s18-gymn), and a cut pass walks
/// again for the same chance. Measured with four threads (bench/RESULTS.md, branch
/// s20-portfolio): the same winning tries and wall time as "portfolio=1" within the noise, so it
/// is not the default.
constexpr SPassRunnerHelperSettings kPassRunnerHelpersWidening[] = {
    {100, 100, 100, -2, "capwarm=0", false},
    {100, 100, 100, -2, "valuecompact=0", false},
    {100, 150, 134, -2, "", false},
};
/// "portfolio=2", a larger pass (Hong Kong, GYR, Spain, both Concordia years): the default
/// table with "midcap=0" in place of the second row, which changes nothing there.
constexpr SPassRunnerHelperSettings kPassRunnerHelpersMany[] = {
    {50, 100, 100, -2, "", false},
    {100, 100, 100, -2, "midcap=0", false},
    {100, 75, 67, -2, "", true},
};

/// The "key=value" tokens of a row's further keys.
std::vector<std::string> SplitEngineKeys(const char* pszKeys) {
    std::vector<std::string> tokens;
    std::string strToken;
    for (const char* p = pszKeys; ; ++p) {
        if (*p == ' ' || *p == 0) {
            if (strToken.find('=') != std::string::npos) tokens.push_back(strToken);
            strToken.clear();
            if (*p == 0) break;
        } else {
            strToken += *p;
        }
    }
    return tokens;
}

/// Whether a helper takes a row of the tables at all. "portfolio=1" (the default) gives a row
/// only to a helper of a run whose passes do not widen (HelperPassesWiden: "widenafter" not below
/// 0 and at most "widenunits" units). Where such a pass is hard it widens at its 200th kick-out
/// step and then waits with a constant chance per widened step (Gymnasio: complete passes after
/// 51 k - 831 k tries, seeds 1-30, some 260 k still to run however long a pass has run), and
/// each row of the default table lowers that chance or throws the walk away there: half "t2"
/// 1.3 times a pass's tries, "widenafter=0" 1.7-2.3 times, and the third row's cut at
/// "helpercap" ends the passes that run past 200 k tries, half of them. Seven workers on the
/// run's own settings won after a median of 120 k tries against 160 k, 0.83 of the wall time
/// (Gymnasio seeds 21-60; seeds 1-10 0.71, 11-20 1.22); the schools of at most 700 units whose
/// helpers fork less often within the noise (bench/RESULTS.md, branch s32-tail). "portfolio=3"
/// keeps the default table for every run.
bool PassRunnerHelperTakesRow(const CAlgoritmus& alg, bool bWidens) {
    if (alg.m_nEnginePortfolio <= 0) return false;
    return alg.m_nEnginePortfolio != 1 || !bWidens;
}

/// Helper nHelper's row (1 the first), the table taken again past its end.
const SPassRunnerHelperSettings& PassRunnerHelperSettingsOf(const CAlgoritmus& alg, int nHelper, bool bWidens) {
    if (alg.m_nEnginePortfolio != 2) {
        constexpr int nTable = static_cast<int>(std::size(kPassRunnerHelpers));
        return kPassRunnerHelpers[(nHelper - 1) % nTable];
    }
    if (bWidens) {
        constexpr int nTable = static_cast<int>(std::size(kPassRunnerHelpersWidening));
        return kPassRunnerHelpersWidening[(nHelper - 1) % nTable];
    }
    constexpr int nTable = static_cast<int>(std::size(kPassRunnerHelpersMany));
    return kPassRunnerHelpersMany[(nHelper - 1) % nTable];
}

int PassRunnerUnplacedCards(const CRok& rok) {
    int nUnplaced = 0;
    for (CKarta* pKarta : rok.m_lstKarty) nUnplaced += pKarta->IsPlaced() ? 0 : 1;
    return nUnplaced;
}

}  // namespace

/// Lives in memory shared with the helper that writes it; the values follow the figures.
struct CBatchPassRunner::SPassResult {
    std::int32_t nPass = -1;
    std::int32_t bComplete = 0;
    std::int32_t nUnplacedCards = 0;
    std::int32_t nReportedUnplaced = 0;
    std::int32_t nReportedViolated = 0;
    std::int32_t nValues = 0;
    std::int64_t nTries = 0;
    std::int64_t nSearchSteps = 0;
    std::array<std::int32_t, 8> aReportedByType{};
    /// Set by the helper once it holds its own pages (1) or gave up before (2): the caller
    /// writes nothing it shares with the helper until then.
    std::atomic<std::int32_t> nPagesTaken{0};
    /// The helper's passes that ended without placing every card, counted after each pass (the
    /// caller reads it at the run's end, whichever pass won).
    std::atomic<std::int32_t> nFailedPasses{0};

    std::int32_t* Values() { return reinterpret_cast<std::int32_t*>(this + 1); }
    const std::int32_t* Values() const { return reinterpret_cast<const std::int32_t*>(this + 1); }
};

int CBatchPassRunner::CountFreeCores() {
    // The cores this process may run on (a run pinned to some cores sees only those).
    int nCores = AffinityProcessorCount();
    // A control group's processor-time quota shares that many processors' time among all the
    // group's threads, however many cores they may run on: a helper past it takes its time from
    // the caller's pass.
    if (const int nQuota = ProcessQuotaCores(); nQuota > 0) nCores = std::min(nCores, nQuota);
    return std::max(0, nCores - static_cast<int>(std::lround(BusyProcessorCount())));
}

void CBatchPassRunner::TakeOwnPagesAfterFork() {
    // A caller on small pages (the host had taken the free blocks back) has helpers on small pages.
    if (BatchHeapOnHugePages()) PassRunnerTakeOwnHugeBlocks();
    PassRunnerTakeOwnPages();
}

void CBatchPassRunner::SetFreeCoresQuery(int (*pQuery)()) { PassRunnerFreeCoresQuery().store(pQuery); }

std::int64_t CBatchPassRunner::HelperFirstPassTries(const CAlgoritmus& alg, int nHelper, bool bWidens) {
    if (nHelper <= 0 || !PassRunnerHelperTakesRow(alg, bWidens) || alg.m_nEngineHelperCap <= 0) return 0;
    return PassRunnerHelperSettingsOf(alg, nHelper, bWidens).bCutsLongPasses ? alg.m_nEngineHelperCap : 0;
}

bool CBatchPassRunner::HelperPassesWiden(const CAlgoritmus& alg) {
    return alg.m_nengine_widenafter >= 0 && alg.WidenAllowed();
}

std::string CBatchPassRunner::ApplyHelperSettings(CAlgoritmus& alg, int nHelper, bool bWidens) {
    if (nHelper <= 0 || !PassRunnerHelperTakesRow(alg, bWidens)) return {};
    const SPassRunnerHelperSettings& settings = PassRunnerHelperSettingsOf(alg, nHelper, bWidens);
    // A run going on keeps the budgets its passes start from (a pass may have widened its own):
    // the helper's passes start from its settings over those.
    int nT2 = alg.m_bPassBasesKept ? alg.m_nPassBaseT2 : alg.m_nEngine_t2;
    int nMaxKick = alg.m_bPassBasesKept ? alg.m_nPassBaseMaxKick : alg.m_nEngine_max_vykop;
    std::string strText;
    // A larger budget of 0 or less stays as it is (no larger budget); a positive one stays positive.
    if (settings.nT2Percent != 100 && nT2 > 0) {
        nT2 = std::max(1, static_cast<int>(static_cast<std::int64_t>(nT2) * settings.nT2Percent / 100));
        strText += " t2=" + std::to_string(nT2);
    }
    if (settings.nMinKickPercent != 100 || settings.nMaxKickPercent != 100) {
        const int nMinKick = std::max(1, alg.m_nEngine_min_vykop * settings.nMinKickPercent / 100);
        nMaxKick = std::max(nMinKick, nMaxKick * settings.nMaxKickPercent / 100);
        alg.m_nEngine_min_vykop = nMinKick;
        strText += " mink=" + std::to_string(nMinKick) + " maxk=" + std::to_string(nMaxKick);
    }
    if (settings.nWidenAfter != -2) {
        alg.m_nengine_widenafter = settings.nWidenAfter;
        strText += " widenafter=" + std::to_string(settings.nWidenAfter);
    }
    for (const std::string& strToken : SplitEngineKeys(settings.pszKeys))
        if (alg.SetEngineKey(strToken)) strText += " " + strToken;
    alg.m_nEngine_t2 = nT2;
    alg.m_nEngine_max_vykop = nMaxKick;
    if (alg.m_bPassBasesKept) {
        alg.m_nPassBaseT2 = nT2;
        alg.m_nPassBaseMaxKick = nMaxKick;
    }
    return strText.empty() ? strText : strText.substr(1);
}

CBatchPassRunner::CBatchPassRunner(CAlgoritmus& alg) : m_alg(alg) {}

CBatchPassRunner::~CBatchPassRunner() {
    // Run reaps its helpers; this only guards against an exception between fork and reaping.
    if (m_alg.m_pSafePoint == this) m_alg.m_pSafePoint = nullptr;
    for (SHelper& helper : m_helpers) {
        if (helper.nPid > 0) {
            kill(helper.nPid, SIGKILL);
            waitpid(helper.nPid, nullptr, 0);
        }
        if (helper.nReadFd >= 0) close(helper.nReadFd);
        if (helper.nWriteFd >= 0) close(helper.nWriteFd);
        if (helper.pShared) munmap(helper.pShared, helper.nSharedBytes);
    }
}

CBatchPassRunner::SWatchShared::~SWatchShared() {
    for (int& nFd : aWakePipe)
        if (nFd >= 0) close(nFd);
}

bool CBatchPassRunner::IsWanted(const CAlgoritmus& alg, const std::string& strEngineText) {
    return alg.m_nEngine_batchmode == 1 && alg.m_nEngineThreads > 1 && alg.m_nEngineSplitSearch == 0 &&
           !alg.m_bModelRefused && EngineTextRangeTokens(strEngineText).empty();
}

void CBatchPassRunner::Run() {
    m_nMaxPasses =
        m_alg.m_nEngine_batchmode_maxStagnacia > 0 ? m_alg.m_nEngine_batchmode_maxStagnacia : kPassRunnerPassCap;
    m_nStopTimeUs =
        m_alg.m_nengine_stop_time >= 0 ? static_cast<std::int64_t>(m_alg.m_nengine_stop_time) * 1000000 : -1;
    m_nStartUs = PassRunnerNowUs();
    m_nGraceMs = m_alg.m_nEngineHelperStart >= 0 ? m_alg.m_nEngineHelperStart : kPassRunnerHelperGraceMs;
    const int nGraceTries = m_alg.m_nEngineHelperTries >= 0 ? m_alg.m_nEngineHelperTries : kPassRunnerHelperGraceTries;

    // Every worker runs one pass at a time with the number it is given; the time limit counts
    // from here for all of them.
    const int nBatchMode = m_alg.m_nEngine_batchmode;
    m_alg.m_nEngine_batchmode = 0;
    m_alg.m_nBatchStartUs = m_nStartUs;
    // The rooms after the search go to the result kept, not to each pass.
    m_alg.m_bRoomsAfterSearchHeld = true;

    // The helpers asked for; how many of them start is counted on the free cores when they are
    // due (WatchHelpers).
    m_nHelpersAsked = std::max(0, std::min(m_alg.m_nEngineThreads, m_nMaxPasses) - 1);
    // The helpers' pipes and shared blocks and the watching thread cost 0.2-0.3 ms (a thread,
    // 14 pipes' ends, the blocks, and the thread's stack given back): a first pass that ends
    // within half the grace never pays for them. They are made at the first pass's first point
    // past that time, at its tries or when it fails, whichever comes first; the watching thread
    // then still has half the grace before the helpers are due by time, so they come when they
    // would with the thread made at the start.
    if (nGraceTries > 0) m_nTriesDueAt = nGraceTries;
    // "helperbuild", "helperforkus": the tries bring the helpers only once the first pass has run
    // as long as the model took to build (100 percent of it) and 3 ms more (never past the
    // grace, when the time brings them anyway): renting until the rent reaches the price, with
    // what a fork costs the caller for the price. After the fork the caller's first write to each
    // page of the model faults and copies it (its huge pages are split into small ones for it),
    // and the build wrote each of those pages once; the forks themselves and the pages outside
    // the model (the program's, the document's) are the fixed part (Denmark: a build of 1.4 ms,
    // a fork that cost its pass 4-5 ms; Bulgaria: a build of 7-13 ms, 13-25 ms). A pass that
    // ends sooner never pays for helpers, which could hardly end before it: Denmark's pass of
    // 1-3 ms forked six at its 200 tries (1 ms in) and ended at 6-8 ms. The schools whose helpers
    // win (DGS-Pro, the Italian ones, Hong Kong) build in 5-14 ms and run 70-430 ms, and fork a
    // few ms later or as before; twice the build cost Hong Kong and DGS-Pro 5-6 %
    // (bench/RESULTS.md, branch s27-short).
    // "helpermibus" (20000 microseconds per MiB): the price also grows with the process's
    // anonymous resident memory, the pages a fork shares with its helpers and that the caller
    // copies (or faults on) after it, as each helper does before its first pass; the larger of
    // the two shares counts. On a machine whose page copies are slow (a virtual machine at a
    // load of 5-12: the caller's copy of its pages took 0.7-5 ms a MiB, Bulgaria 12.5 MiB in
    // 11-13 ms, Saudi Arabia 13 MiB in 69 ms) the build's time alone let Bulgaria and Argentina
    // (passes of 2-5 times their build) fork 5-15 ms into passes of 25-45 ms, which took 1.2-1.5
    // times one thread's wall, and Saudi Arabia, the Italian schools and DGS-Pro forked into
    // passes of 100-400 ms that no helper could end first (1.1-1.3 times). Of 1.5, 3, 5, 10 and
    // 20 ms a MiB the last brought every short school within 0.88-1.05 of one thread while
    // Gymnasio and CONCORDIA set-2 kept their helpers (bench/RESULTS.md, branch s31-threads).
    // The same price holds for a failed pass (WatchHelpers).
    const std::int64_t nBuildShareUs =
        m_alg.m_nEngineHelperBuild > 0 ? m_nModelBuildUs * m_alg.m_nEngineHelperBuild / 100 : 0;
    const std::int64_t nMemoryShareUs =
        m_alg.m_nEngineHelperMibUs > 0 && m_nHelpersAsked > 0
            ? static_cast<std::int64_t>(PassRunnerAnonResidentMiB() * m_alg.m_nEngineHelperMibUs)
            : 0;
    // A memory's share longer than the grace makes the grace that long too (at most
    // kPassRunnerPriceCapMs): a pass shorter than the price pays for helpers by the time no less
    // than by its tries (Saudi Arabia's and Italy 2010's passes of 100-200 ms forked at the
    // grace's 100 ms and took 1.2-1.4 times one thread's wall); the cap keeps a long search's
    // helpers within 0.3 s of its start. A grace given ("helperstart") stays as given.
    if (nBuildShareUs > 0 || nMemoryShareUs > 0) {
        const std::int64_t nPriceUs = std::max(nBuildShareUs, nMemoryShareUs) +
                                      static_cast<std::int64_t>(std::max(0, m_alg.m_nEngineHelperForkUs));
        if (m_alg.m_nEngineHelperStart < 0 && m_nGraceMs > 0 &&
            nMemoryShareUs > static_cast<std::int64_t>(m_nGraceMs) * 1000)
            m_nGraceMs = static_cast<int>(std::min<std::int64_t>(kPassRunnerPriceCapMs, (nMemoryShareUs + 999) / 1000));
        m_nTriesFromUs = std::min(static_cast<std::int64_t>(m_nGraceMs) * 1000, nPriceUs);
    }
    m_nWatchFromUs = static_cast<std::int64_t>(m_nGraceMs) * 1000 / 2;
    if (m_nHelpersAsked > 0) {
        m_alg.m_pSafePoint = this;
        // Helpers asked for at once are forked at the first point of the first pass, on the cores
        // free now (with none free the watching thread counts them again later).
        if (m_nGraceMs == 0) {
            StartWatching(true);
        } else {
            // The first pass looks at its time at every point until the thread runs (Reached).
            m_nDueTries = 0;
        }
    }

    int nOwnLast = -1;
    bool bOwnComplete = false;
    // The caller's best pass that ran to its end, as a helper would report it: also without
    // helpers (no free core), a last pass cut off by the time limit or one that left more
    // cards than an earlier pass is not the result.
    std::vector<std::int32_t> ownBest;
    SPassResult* pOwnBest = nullptr;
    for (int nPass = 0; nPass < m_nMaxPasses; nPass += m_nWorkers) {
        m_nCallerPass = nPass;
        if (m_alg.PassCap() > 0) m_alg.m_nPassTriesCap = CAlgoritmus::RestartPassCap(m_alg.PassCap(), m_nPassesRun);
        m_alg.m_bPassCutAtGiveUp = CutsAtGiveUp(false);
        bOwnComplete = RunOnePass(nPass);
        m_alg.m_bPassCutAtGiveUp = false;
        m_alg.m_nPassTriesCap = 0;
        ++m_nPassesRun;
        nOwnLast = nPass;
        m_nOwnTries += static_cast<std::int64_t>(m_alg.m_nTries);
        // A pass a helper's win or the user stopped did not fail; one cut by a limit did.
        if (!bOwnComplete && !m_alg.m_bAbort) ++m_nFailedPasses;
        if (!bOwnComplete && !m_alg.m_bStoppedByLimit && !m_alg.m_bAbort &&
            (!pOwnBest || PassRunnerUnplacedCards(*m_alg.m_pRok) < pOwnBest->nUnplacedCards)) {
            if (!pOwnBest) {
                const std::size_t nWords = (sizeof(SPassResult) + sizeof(std::int32_t) - 1) / sizeof(std::int32_t) +
                                           static_cast<std::size_t>(m_alg.m_lstParametre.GetCount()) + 2;
                ownBest.assign(nWords, 0);
                pOwnBest = new (ownBest.data()) SPassResult();
            }
            FillResult(*pOwnBest, nPass, false, true);
        }
        if (m_alg.m_bAbort || bOwnComplete || EndsWorker(nPass)) break;
        if (m_nHelpersAsked > 0 && !m_bWatching && StartWatching()) m_nDueTries = m_nTriesDueAt;
        {
            // A pass that failed: the helpers are needed now.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bOwnFailed = true;
        }
        m_callerChanged.notify_all();
    }
    m_alg.m_pSafePoint = nullptr;
    m_bDue.store(false);
    m_nDueTries = -1;
    m_bCallerEnded.store(true);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bCallerDone = true;
    }
    m_callerChanged.notify_all();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A helper that completed first stopped this pass; one that completes now comes too late.
        if (bOwnComplete && m_nCompleteHelper < 0) m_bOwnComplete = true;
        // Stopped from outside, or done: the helpers still searching are no longer needed. A
        // run that nobody completed waits for the helpers' own last passes.
        if (m_bOwnComplete || (m_alg.m_bAbort && m_nCompleteHelper < 0)) StopHelpersLocked();
    }
    if (m_watcher.joinable()) {
        // Once the helpers were forked and stopped the watching thread has nothing left to do
        // but wake and end: a run decided by a complete pass does not wait for that (the thread
        // took 1-10 ms to be scheduled beside its helpers on a busy machine, Italy 2010 and Hong
        // Kong, and a copy of its pages under way ended only at its next piece). It touches
        // nothing of the runner once it sees bRunnerGone.
        bool bLeave = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_bForked && m_bHelpersStopped) {
                m_pWatch->bRunnerGone = true;
                bLeave = true;
            }
        }
        if (bLeave)
            m_watcher.detach();
        else
            m_watcher.join();
    }
    // Once a pass completed, the stopped helpers may still be ending (a process of 16-75 MB takes
    // 3-10 ms to give its memory back): the run does not wait for that, a thread of its own reaps
    // them. A run stopped from outside or ended without a complete pass ends with every helper
    // reaped.
    const bool bDecided = m_bOwnComplete || m_nCompleteHelper >= 0;
    std::vector<pid_t> ending;
    for (SHelper& helper : m_helpers) {
        if (helper.nPid > 0 && (!bDecided || waitpid(helper.nPid, nullptr, WNOHANG) != helper.nPid))
            ending.push_back(helper.nPid);
        helper.nPid = -1;
    }
    if (!bDecided) {
        for (const pid_t nPid : ending) waitpid(nPid, nullptr, 0);
        ending.clear();
    }
    if (!ending.empty()) {
        try {
            std::thread([ending] {
                for (const pid_t nPid : ending) waitpid(nPid, nullptr, 0);
            }).detach();
        } catch (...) {
            for (const pid_t nPid : ending) waitpid(nPid, nullptr, 0);
        }
    }
    m_alg.m_nEngine_batchmode = nBatchMode;
    m_alg.m_nPassOffset = 0;
    m_alg.m_nBatchStartUs = 0;
    // A pass of the user's generator stopped because a helper won leaves no stop behind.
    const bool bStoppedFromOutside = m_alg.m_bAbort && m_nCompleteHelper < 0;
    if (!bStoppedFromOutside) m_alg.m_bAbort = false;

    // The winner: the first complete pass; else the fewest cards left, then the lowest pass.
    const SPassResult* pWinner = nullptr;
    if (m_nCompleteHelper >= 0) {
        pWinner = m_helpers[static_cast<std::size_t>(m_nCompleteHelper)].pShared;
    } else if (!m_bOwnComplete && !bStoppedFromOutside) {
        int nBestUnplaced = PassRunnerUnplacedCards(*m_alg.m_pRok);
        int nBestPass = nOwnLast;
        // The caller's last pass, cut off by the time limit, gives way to its best that ended.
        if (pOwnBest && (m_alg.m_bStoppedByLimit || pOwnBest->nUnplacedCards < nBestUnplaced)) {
            nBestUnplaced = pOwnBest->nUnplacedCards;
            nBestPass = pOwnBest->nPass;
            pWinner = pOwnBest;
        }
        for (const SHelper& helper : m_helpers) {
            if (!helper.bReported) continue;
            const SPassResult& result = *helper.pShared;
            if (result.nUnplacedCards < nBestUnplaced ||
                (result.nUnplacedCards == nBestUnplaced && result.nPass < nBestPass)) {
                nBestUnplaced = result.nUnplacedCards;
                nBestPass = result.nPass;
                pWinner = &result;
            }
        }
    }
    for (const SHelper& helper : m_helpers)
        if (helper.pShared) m_nFailedPasses += helper.pShared->nFailedPasses.load(std::memory_order_relaxed);
    if (pWinner) {
        ApplyHelperResult(*pWinner);
    } else {
        m_bComplete = bOwnComplete;
        m_nWinningPass = std::max(nOwnLast, 0);
        m_nTries = m_alg.m_nTries;
        m_nSearchSteps = static_cast<std::int64_t>(m_alg.m_nStatBranchings + m_alg.m_nStatMovesEvaluated +
                                                   m_alg.m_nStatMovesApplied + m_alg.m_nStatMovesIndirect);
    }
    m_alg.m_bRoomsAfterSearchHeld = false;
    m_alg.GiveRoomsAfterSearch();
    for (SHelper& helper : m_helpers) {
        if (helper.nReadFd >= 0) close(helper.nReadFd);
        helper.nReadFd = -1;
        if (helper.nWriteFd >= 0) close(helper.nWriteFd);
        helper.nWriteFd = -1;
        if (helper.pShared) munmap(helper.pShared, helper.nSharedBytes);
        helper.pShared = nullptr;
    }
}

void CBatchPassRunner::PrepareHelpers(int nHelpers) {
    const std::size_t nValues = static_cast<std::size_t>(m_alg.m_lstParametre.GetCount());
    const std::size_t nBytes = sizeof(SPassResult) + nValues * sizeof(std::int32_t);
    m_helpers.reserve(static_cast<std::size_t>(nHelpers));
    for (int j = 1; j <= nHelpers; ++j) {
        void* pMemory = mmap(nullptr, nBytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (pMemory == MAP_FAILED) break;
        int aPipe[2] = {-1, -1};
        if (pipe(aPipe) != 0) {
            munmap(pMemory, nBytes);
            break;
        }
        SHelper helper;
        helper.nReadFd = aPipe[0];
        helper.nWriteFd = aPipe[1];
        helper.pShared = new (pMemory) SPassResult();
        helper.nSharedBytes = nBytes;
        m_helpers.push_back(helper);
    }
    if (static_cast<int>(m_helpers.size()) == nHelpers && pipe(m_aWakePipe) == 0) return;
    m_aWakePipe[0] = m_aWakePipe[1] = -1;
    for (SHelper& helper : m_helpers) {
        close(helper.nReadFd);
        close(helper.nWriteFd);
        munmap(helper.pShared, helper.nSharedBytes);
    }
    m_helpers.clear();
}

bool CBatchPassRunner::StartWatching(bool bCountNow) {
    if (m_bWatching) return true;
    PrepareHelpers(m_nHelpersAsked);
    if (!m_helpers.empty()) {
        if (bCountNow) {
            m_nHelpersDue = CountHelpersDue();
            if (m_nHelpersDue > 0) m_bDue.store(true);
        }
        try {
            m_watcher = std::thread([this] { WatchHelpers(); });
            m_bWatching = true;
            return true;
        } catch (...) {
            // No thread: no helpers either (their blocks and pipes go with the runner).
        }
    }
    m_nHelpersAsked = 0;
    m_alg.m_pSafePoint = nullptr;
    m_nDueTries = -1;
    return false;
}

void CBatchPassRunner::Reached() {
    if (!m_bWatching) {
        if (!m_bPassKindSeen) {
            m_bPassKindSeen = true;
            DelayHelpersOfLargerPass();
        }
        // Until the watching thread runs the first pass comes here at every point: the thread is
        // made past half the grace, or at the pass's tries unless the pass is about to end
        // (as below). A larger pass whose helpers wait for its tries comes only at those.
        const std::int64_t nTries = m_alg.m_nTries;
        // Tries made before the pass has run long enough look at the time at every point.
        const bool bTries = m_nTriesDueAt >= 0 && nTries >= m_nTriesDueAt && TriesMayBringHelpers();
        if (!bTries && (m_bTriesOnly || PassRunnerNowUs() - m_nStartUs < m_nWatchFromUs)) {
            m_nDueTries = m_bTriesOnly ? m_nTriesDueAt : 0;
            return;
        }
        if (bTries && !m_bWaitedForEnd && PassEndsSoon()) {
            m_bWaitedForEnd = true;
            m_nTriesDueAt = std::max<std::int64_t>(1, 2 * nTries);
            m_nDueTries = m_bTriesOnly ? m_nTriesDueAt : 0;
            return;
        }
        if (!StartWatching()) return;
        if (!bTries) {
            m_nDueTries = m_nTriesDueAt;
            return;
        }
    }
    m_nDueTries = -1;
    if (!m_bDue.load(std::memory_order_acquire)) {
        // Here by the tries, before the pass has run long enough: again at every point.
        if (!TriesMayBringHelpers()) {
            m_nDueTries = 0;
            return;
        }
        // A first pass that, at the rate it has placed its units, ends within a tenth of the
        // time it has run gets no helpers yet: a helper's pass would have to do again all the
        // caller has done, and forking six helpers cost a pass of 30 ms another 30 ms
        // (Indonesia, Spain 3, Vietnam HungYen: 2-8 % of their units left at their 200 tries,
        // against 12-80 % on the schools whose first pass runs on or fails). They are due
        // again at twice the tries, or at the grace's time at the latest, and then no longer
        // wait: a pass that has made as many tries again has not ended soon.
        if (!m_bWaitedForEnd && PassEndsSoon()) {
            m_bWaitedForEnd = true;
            m_nDueTries = std::max<std::int64_t>(1, 2 * m_alg.m_nTries);
            return;
        }
        // The first pass's tries came before its time: the caller counts the free cores itself
        // and forks here (waking the watching thread first would give a pass that ends soon
        // after the time to end before the fork). With none free the watching thread counts
        // them again later.
        const int nFree = CountHelpersDue();
        bool bFork = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bTriesDue = true;
            if (m_nHelpersDue == 0) m_nHelpersDue = nFree;
            bFork = m_nHelpersDue > 0;
        }
        m_callerChanged.notify_all();
        if (!bFork) return;
    }
    m_bDue.store(false);
    if (m_bForkTried || m_nHelperNumber > 0) return;
    m_bForkTried = true;
    // The helpers' numbers are fixed now: with the caller at pass p, helper j runs passes p + j,
    // p + j + N, ... (the values every helper takes with its copy of the process).
    m_nFirstHelperPass = m_nCallerPass;
    // The helpers' ids are kept on the stack until they hold their own pages (below): the
    // stack has small pages of its own, while the runner's members may share a huge page.
    std::array<pid_t, kPassRunnerMaxHelpers> aPids{};
    const std::size_t nToFork = std::min({m_helpers.size(), static_cast<std::size_t>(std::max(0, m_nHelpersDue)), aPids.size()});
    m_nWorkers = 1 + static_cast<int>(nToFork);
    const pid_t nParent = getpid();
    int nStarted = 0;
    for (std::size_t j = 0; j < nToFork; ++j) {
        const pid_t nPid = fork();
        if (nPid == 0) {
            // A helper: it ends with the caller, holds only its own pipe end, takes a compiler
            // of its own (the compiled code's memory is shared with the caller) and leaves the
            // pass it was forked in where it stands: its passes start from here and it never
            // returns into that pass (nothing of the caller's lock or threads is used either).
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != nParent) _exit(1);
            for (std::size_t k = 0; k < m_helpers.size(); ++k) {
                if (m_helpers[k].nReadFd >= 0) close(m_helpers[k].nReadFd);
                m_helpers[k].nReadFd = -1;
                if (k != j && m_helpers[k].nWriteFd >= 0) close(m_helpers[k].nWriteFd);
            }
            for (int& nFd : m_aWakePipe) {
                close(nFd);
                nFd = -1;
            }
            // A scheduler session of its own: a scheduler that shares the cores by session
            // (autogroups) then gives the helper a share of its own, as a process of its own
            // has, instead of dividing the caller's share among the caller and its helpers
            // (where a helper shares a core with another process the caller's pass then ran
            // at a fraction of its speed: at load 26-30 on 15 cores four threads took 0.72
            // times the speed of one; the lowest priority for the helpers in the caller's
            // session kept the caller's speed but starved the helpers wherever their core was
            // shared: Spain 2 at load 10, 1.21 times one thread against 1.44 in sessions of
            // their own; bench/RESULTS.md).
            // With "helperidle" the helper stays in the caller's session at the idle class
            // instead: there it weighs almost nothing beside the caller, and anywhere a core
            // is wanted by anything else it gives the core up.
            sched_param idle{};
            if (m_alg.m_nEngineHelperIdle == 0 || sched_setscheduler(0, SCHED_IDLE, &idle) != 0) setsid();
            m_nHelperNumber = static_cast<int>(j) + 1;
            m_alg.m_pSafePoint = nullptr;
            try {
                // Its own copy of every page it shares with the caller, in one call per run of
                // pages, before its passes write to them one fault at a time; with "helperpages"
                // first huge pages of its own for the blocks held whole, and then it says so
                // (the caller waits for that before it writes).
                if (m_alg.m_nEngineHelperPages != 0)
                    TakeOwnPagesAfterFork();
                else
                    PassRunnerTakeOwnPages();
                m_helpers[j].pShared->nPagesTaken.store(1, std::memory_order_release);
                if (m_alg.m_pJitCompiler) m_alg.m_pJitCompiler = RenewProcessJitCompilerAfterFork();
                // The compiling thread stayed with the caller: the steps it was making never come.
                m_alg.ForgetPendingJit();
            } catch (...) {
                // Never back into the caller's pass: a copy of it would go on as the caller.
                m_helpers[j].pShared->nPagesTaken.store(2, std::memory_order_release);
                _exit(1);
            }
            HelperMain(m_nFirstHelperPass + m_nHelperNumber, m_helpers[j].pShared, m_helpers[j].nWriteFd);
        }
        if (nPid < 0) break;
        aPids[j] = nPid;
        ++nStarted;
    }
    // With "helperpages" the caller writes nothing until its helpers hold their own pages: a
    // write of the caller's to a page still shared copies it, and a shared huge page is split
    // into small pages for it (without the key the caller's 32 MiB of huge pages on Hong Kong
    // were all split within its pass). Waiting costs the time of the helpers' copy (10-150 ms
    // on a busy machine), once per run; what keeping the huge pages gives did not show beyond
    // the noise of a busy machine (bench/RESULTS.md), so the key is off by default.
    const std::int64_t nWaitFromUs = PassRunnerNowUs();
    m_bCallerPagesOwn = nStarted > 0 && m_alg.m_nEngineHelperPages != 0;
    for (bool bAll = !m_bCallerPagesOwn; !bAll;) {
        bAll = true;
        for (int j = 0; j < nStarted; ++j)
            bAll = bAll && m_helpers[static_cast<std::size_t>(j)].pShared->nPagesTaken.load(std::memory_order_acquire) != 0;
        if (bAll) break;
        if (PassRunnerNowUs() - nWaitFromUs > kPassRunnerPagesWaitMs * 1000) {
            m_bCallerPagesOwn = false;
            break;
        }
        usleep(200);
    }
    for (int j = 0; j < nStarted; ++j) m_helpers[static_cast<std::size_t>(j)].nPid = aPids[static_cast<std::size_t>(j)];
    if (nStarted > 0 && m_alg.m_nEngineHelperPages != 0)
        m_alg.AddDeveloperLog(std::to_string(nStarted) + " helpers forked; " +
                              (m_bCallerPagesOwn ? "they held their own pages after " +
                                                       std::to_string((PassRunnerNowUs() - nWaitFromUs) / 1000) + " ms\n"
                                                 : "not all held their own pages within " +
                                                       std::to_string(kPassRunnerPagesWaitMs) + " ms\n"));
    // The caller keeps only the reading ends; a helper that could not be forked is gone.
    for (std::size_t j = 0; j < m_helpers.size(); ++j) {
        close(m_helpers[j].nWriteFd);
        m_helpers[j].nWriteFd = -1;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (std::size_t j = static_cast<std::size_t>(nStarted); j < m_helpers.size(); ++j) m_helpers[j].bGone = true;
        m_nHelpersStarted = nStarted;
        m_bForked = true;
    }
    m_callerChanged.notify_all();
}

void CBatchPassRunner::HelperMain(int nFirst, SPassResult* pShared, int nWriteFd) {
    int nExit = 1;
    m_alg.m_bAbort = false;
    try {
        // The helper was forked inside the caller's pass: its units are the ones every pass has.
        const bool bWidens = HelperPassesWiden(m_alg);
        // A run that restarts its passes at a number of tries ("passcap"; by the rule of the
        // groups taught apart, Pireus) knows where its passes complete: its helpers run the run's
        // own settings with the same restarts, on their own seeds, not the table's.
        const int nRunCap = m_alg.PassCap();
        const std::string strOwn = nRunCap > 0 ? std::string() : ApplyHelperSettings(m_alg, m_nHelperNumber, bWidens);
        if (!strOwn.empty()) m_alg.AddDeveloperLog("helper " + std::to_string(m_nHelperNumber) + ": " + strOwn + "\n");
        bool bHeld = false;
        // A long pass is cut and the next one starts, each allowed twice the tries of the one
        // before: on a school where some passes run for minutes and most end in seconds, the
        // helper goes on to other passes while the caller's own pass runs to its end.
        std::int64_t nCap = nRunCap > 0 ? 0 : HelperFirstPassTries(m_alg, m_nHelperNumber, bWidens);
        int nOwnPasses = 0;
        for (int nPass = nFirst; nPass < m_nMaxPasses; nPass += m_nWorkers) {
            m_alg.m_nPassTriesCap = nRunCap > 0 ? CAlgoritmus::RestartPassCap(nRunCap, nOwnPasses++) : nCap;
            m_alg.m_bPassCutAtGiveUp = CutsAtGiveUp(true);
            const bool bComplete = RunOnePass(nPass);
            m_alg.m_bPassCutAtGiveUp = false;
            m_alg.m_nPassTriesCap = 0;
            if (!bComplete && !m_alg.m_bAbort) pShared->nFailedPasses.fetch_add(1, std::memory_order_relaxed);
            if (nCap > 0) nCap = nCap <= std::numeric_limits<std::int64_t>::max() / 2 ? nCap * 2 : 0;
            // A pass the time limit cut off gives way to an earlier one that ran to its end.
            const bool bCut = !bComplete && m_alg.m_bStoppedByLimit;
            if (bComplete || !bHeld || (!bCut && PassRunnerUnplacedCards(*m_alg.m_pRok) < pShared->nUnplacedCards)) {
                FillResult(*pShared, nPass, bComplete, true);
                bHeld = !bCut;
            }
            if (bComplete || EndsWorker(nPass)) {
                const char cDone = 1;
                nExit = write(nWriteFd, &cDone, 1) == 1 ? 0 : 1;
                break;
            }
        }
    } catch (...) {
        nExit = 1;
    }
    // No destructors, no buffers flushed twice: the process is a copy of the caller's.
    _exit(nExit);
}

void CBatchPassRunner::DelayHelpersOfLargerPass() {
    // "helperunittries" (off by default): a larger pass gets its helpers only once it has made
    // several times the tries such a pass usually needs (or fails), never by time; the passes
    // that widen keep theirs at 200 tries. Four threads then run one thread's pass exactly
    // wherever the first pass is short (GYR, 0.85-0.95 times one thread's speed from 200 tries),
    // but a helper started late gains less on the long passes (CONCORDIA set-2) and none on the
    // schools whose four passes from 200 tries are faster than one (Hong Kong, Concordia 2016:
    // 1.1-1.3 times), and a start partway through a usual pass (10-30 tries a unit) loses there
    // (bench/RESULTS.md, branch s21-helpers).
    // "helperlargeheap" (29 MiB by default): without "helperunittries", a larger pass whose
    // process holds at least that much heap waits for "helperlargeunittries" tries a unit (40)
    // all the same: GYR's and Morocco's passes make 4-8 tries a unit, so they do not fork, and a
    // pass that runs on past that (some 75 000 tries on GYR, 2-3 s) or fails gets its helpers. What a
    // helper costs the caller grows with the model (the copy of every page, the faults of the
    // caller's writes to pages still shared, three more searches of that size beside it in the
    // machine's cache), and so does what four searches at once cost each other: on the two
    // largest models whose first pass forks helpers, GYR (38.4-39.5 MiB in use at the first
    // point, seeds 1-5) and Morocco (36.0-37.5 MiB), four threads were slower than one in most
    // rounds (0.85-0.97), their short passes (0.2-0.4 s, 4-8 tries a unit) leaving a helper
    // little to win, and with the wait they run one thread's pass (40 runs each: 1.00 and 1.01
    // times one thread's speed, a third of the processor time; bench/RESULTS.md, branch
    // s23-threads, with 35 MiB). Spain 2 (29.2-30.6 MiB) then forked at the fork's price of 300 ms
    // into passes of 0.5-1.2 s that its helpers almost never beat (1.03-1.06 times one thread's
    // wall): at 29 MiB it waits too (0.96-0.98 of that wall; branch s34-quick), as Malta does. The
    // schools below it keep their helpers: Bethlen 2007 26.3-28.3 MiB, CONCORDIA set-2 and
    // Concordia 2016 23, Hong Kong 21, South Africa 16.5.
    if (HelperPassesWiden(m_alg)) return;
    int nUnitTries = m_alg.m_nEngineHelperUnitTries;
    if (nUnitTries <= 0 && m_alg.m_nEngineHelperLargeHeap > 0 &&
        PassRunnerHeapInUseMiB() >= static_cast<double>(m_alg.m_nEngineHelperLargeHeap))
        nUnitTries = m_alg.m_nEngineHelperLargeUnitTries;
    if (nUnitTries <= 0) return;
    const std::int64_t nTries = static_cast<std::int64_t>(nUnitTries) * m_alg.m_lstSearchOrder.GetCount();
    m_nTriesDueAt = std::max(m_nTriesDueAt, nTries);
    m_bTriesOnly = true;
}

bool CBatchPassRunner::TriesMayBringHelpers() const {
    return m_nTriesFromUs <= 0 || PassRunnerNowUs() - m_nStartUs >= m_nTriesFromUs;
}

bool CBatchPassRunner::PassEndsSoon() const {
    if (m_alg.m_nEngineHelperSoon <= 0 || m_alg.m_nUnplaced > 0) return false;
    const int nUnits = m_alg.m_lstSearchOrder.GetCount();
    const int nLeft = m_alg.UnitsLeftToPlace();
    return static_cast<std::int64_t>(nLeft) * m_alg.m_nEngineHelperSoon <= static_cast<std::int64_t>(nUnits - nLeft);
}

bool CBatchPassRunner::RunOnePass(int nPass) {
    m_alg.m_nPassOffset = nPass;
    CFastObList objects;
    objects.Add(m_alg.m_pRok);
    return m_alg.Run(objects, 0);
}

bool CBatchPassRunner::CutsAtGiveUp(bool bHelper) const {
    // With "giveupcut=1" a helper's pass that gives up its first unit ends there and the helper
    // tries its next seed, while the caller's pass runs on to its repair; "giveupcut=2" cuts the
    // caller's passes too. A pass that starts late runs whole.
    const int nKey = m_alg.m_nengine_giveupcut;
    if (nKey <= 0 || (nKey == 1 && !bHelper)) return false;
    if (m_nStopTimeUs >= 0 &&
        (PassRunnerNowUs() - m_nStartUs) * 100 >= m_nStopTimeUs * static_cast<std::int64_t>(m_alg.m_nengine_giveupcutuntil))
        return false;
    return true;
}

bool CBatchPassRunner::EndsWorker(int nPass) const {
    const bool bOverTime = m_nStopTimeUs >= 0 && PassRunnerNowUs() - m_nStartUs > m_nStopTimeUs;
    return m_alg.m_bFinish || bOverTime || nPass + m_nWorkers >= m_nMaxPasses;
}

void CBatchPassRunner::FillResult(SPassResult& result, int nPass, bool bComplete, bool bWithValues) const {
    result.nPass = nPass;
    result.bComplete = bComplete ? 1 : 0;
    result.nUnplacedCards = PassRunnerUnplacedCards(*m_alg.m_pRok);
    result.nReportedUnplaced = m_alg.m_nReportedUnplaced;
    result.nReportedViolated = m_alg.m_nReportedViolated;
    result.aReportedByType = m_alg.m_aReportedByType;
    result.nTries = m_alg.m_nTries;
    result.nSearchSteps = static_cast<std::int64_t>(m_alg.m_nStatBranchings + m_alg.m_nStatMovesEvaluated +
                                                    m_alg.m_nStatMovesApplied + m_alg.m_nStatMovesIndirect);
    if (!bWithValues) return;
    const int nCount = m_alg.m_lstParametre.GetCount();
    std::int32_t* pValues = result.Values();
    for (int i = 0; i < nCount; ++i)
        pValues[i] = static_cast<const CParameter*>(m_alg.m_lstParametre.GetAt(i))->GetValue();
    result.nValues = nCount;
}

int CBatchPassRunner::CountHelpersDue() const {
    const int nAsked = static_cast<int>(m_helpers.size());
    if (m_alg.m_nEngineBusyCores != 0) return nAsked;
    int (*pQuery)() = PassRunnerFreeCoresQuery().load();
    return std::min(nAsked, pQuery ? pQuery() : CountFreeCores());
}

void CBatchPassRunner::WatchHelpers() {
    // The caller may leave the runner once the run is decided (Run): the shared block stays the
    // thread's, and after each time it takes the lock the thread looks at bRunnerGone first.
    const std::shared_ptr<SWatchShared> pWatch = m_pWatch;
    std::vector<pollfd> reports;
    bool bCopy = false;
    {
        // The helpers are due once the caller's first pass has run a while or made its tries,
        // or a pass failed; a run that ends before never pays for them. The caller forks them
        // at its next point where the model is whole.
        std::unique_lock<std::mutex> lock(m_mutex);
        // The grace counts from the run's start (the thread is made within it).
        const std::int64_t nGraceLeftUs =
            std::max<std::int64_t>(0, static_cast<std::int64_t>(m_nGraceMs) * 1000 - (PassRunnerNowUs() - m_nStartUs));
        m_callerChanged.wait_for(lock, std::chrono::microseconds(nGraceLeftUs),
                                 [this] { return m_bCallerDone || m_bOwnFailed || m_bTriesDue; });
        // A failed pass brings the helpers only once the run has run the fork's price, as the
        // tries do (TriesMayBringHelpers): a run whose next pass completes within it never pays
        // for helpers (Argentina: first passes of 5-20 ms that fail, a second one as short).
        if (!m_bCallerDone && !m_bTriesDue && m_bOwnFailed) {
            const std::int64_t nPriceLeftUs = m_nTriesFromUs - (PassRunnerNowUs() - m_nStartUs);
            if (nPriceLeftUs > 0)
                m_callerChanged.wait_for(lock, std::chrono::microseconds(nPriceLeftUs),
                                         [this] { return m_bCallerDone || m_bTriesDue; });
        }
        // The helpers start on the cores free now; with none free, the count is taken again
        // every so often while the caller's passes go on (the machine's load changes: a long
        // search of 30 s that began on a busy machine gets its helpers once cores are free).
        while (m_nHelpersDue == 0) {
            if (m_bCallerDone) return;
            lock.unlock();
            const int nFree = CountHelpersDue();
            lock.lock();
            if (m_nHelpersDue > 0) break;  // the caller counted them at its tries
            if (nFree > 0) {
                m_nHelpersDue = nFree;
                break;
            }
            m_callerChanged.wait_for(lock, std::chrono::milliseconds(kPassRunnerFreeCoresRecountMs),
                                     [this] { return m_bCallerDone; });
        }
        m_bDue.store(true, std::memory_order_release);
        // Once forked, the caller may decide the run and leave before this thread wakes.
        m_callerChanged.wait(lock, [this, &pWatch] { return pWatch->bRunnerGone || m_bCallerDone || m_bForked; });
        if (pWatch->bRunnerGone || !m_bForked) return;
        // What the copy below needs, taken under the lock: the runner may be gone before it ends.
        bCopy = m_nHelpersStarted > 0 && !m_bCallerPagesOwn;
        if (bCopy)
            for (const SHelper& helper : m_helpers)
                if (helper.nPid > 0 && helper.nReadFd >= 0) reports.push_back({helper.nReadFd, POLLIN, 0});
    }
    // The caller's pages are its own once the helpers hold theirs (it waited for that in
    // Reached); one copy of them all, given up when the caller's passes end first, is left for
    // helpers that did not say in time that they hold their own pages.
    // The copy gives way as soon as a helper says something (a complete pass stops the caller's
    // at once; Argentina: a helper's report was read 14 ms late, when the copy ended) or the
    // caller's passes end.
    if (bCopy) {
        PassRunnerTakeOwnPages([&pWatch, &reports] {
            if (pWatch->bCallerEnded.load(std::memory_order_relaxed)) return true;
            for (pollfd& report : reports) report.revents = 0;
            return !reports.empty() && poll(reports.data(), reports.size(), 0) != 0;
        });
    }
    std::vector<pollfd> fds;
    std::vector<std::size_t> owners;
    for (;;) {
        fds.clear();
        owners.clear();
        {
            std::lock_guard<std::mutex> lock(pWatch->mutex);
            if (pWatch->bRunnerGone) return;
            if (m_bHelpersStopped) {
                // Decided: the helpers were stopped, and nothing they could still say counts.
                for (SHelper& helper : m_helpers) helper.bGone = true;
                return;
            }
            fds.push_back({m_aWakePipe[0], POLLIN, 0});
            owners.push_back(m_helpers.size());
            for (std::size_t i = 0; i < m_helpers.size(); ++i) {
                if (m_helpers[i].bGone) continue;
                fds.push_back({m_helpers[i].nReadFd, POLLIN, 0});
                owners.push_back(i);
            }
        }
        if (fds.size() == 1) return;
        const int nReady = poll(fds.data(), fds.size(), -1);
        if (nReady < 0 && errno == EINTR) continue;
        std::lock_guard<std::mutex> lock(pWatch->mutex);
        if (pWatch->bRunnerGone) return;
        if (nReady < 0) {
            StopHelpersLocked();
            for (SHelper& helper : m_helpers) helper.bGone = true;
            return;
        }
        for (std::size_t k = 1; k < fds.size(); ++k) {
            if (fds[k].revents == 0) continue;
            SHelper& helper = m_helpers[owners[k]];
            char cDone = 0;
            ssize_t nRead = -1;
            do {
                nRead = read(helper.nReadFd, &cDone, 1);
            } while (nRead < 0 && errno == EINTR);
            helper.bGone = true;
            if (nRead != 1) continue;  // ended without a result (stopped, or failed)
            helper.bReported = true;
            if (helper.pShared->bComplete && m_nCompleteHelper < 0 && !m_bOwnComplete) {
                // The first complete pass wins: the caller's pass and the other helpers stop.
                m_nCompleteHelper = static_cast<int>(owners[k]);
                m_alg.m_bAbort = true;
                StopHelpersLocked();
            }
        }
    }
}

void CBatchPassRunner::StopHelpersLocked() {
    // Their pipes end, which the watching thread sees (it alone closes the pipes); the caller
    // reaps them.
    for (const SHelper& helper : m_helpers)
        if (helper.nPid > 0 && !helper.bGone) kill(helper.nPid, SIGKILL);
    // The watching thread need not wait for them to end.
    m_bHelpersStopped = true;
    if (m_aWakePipe[1] >= 0) {
        const char cWake = 1;
        [[maybe_unused]] const ssize_t nWritten = write(m_aWakePipe[1], &cWake, 1);
    }
}

void CBatchPassRunner::ApplyHelperResult(const SPassResult& result) {
    m_bComplete = result.bComplete != 0;
    m_nWinningPass = result.nPass;
    m_nTries = result.nTries;
    m_nSearchSteps = result.nSearchSteps;
    const int nCount = std::min(result.nValues, m_alg.m_lstParametre.GetCount());
    const std::int32_t* pValues = result.Values();
    for (int i = 0; i < nCount; ++i) {
        auto* pTarget = static_cast<CParameter*>(m_alg.m_lstParametre.GetAt(i));
        const int nValue = pValues[i];
        if (pTarget->GetValue() == nValue) continue;
        const std::uint8_t nRunLock = pTarget->m_aLock[ParameterLockRun];
        pTarget->m_aLock[ParameterLockRun] = 0;
        // The network sees a removal, then the placement.
        pTarget->SetValue(-1);
        pTarget->SetValue(nValue);
        pTarget->m_aLock[ParameterLockRun] = nRunLock;
    }
    for (CKarta* pKarta : m_alg.m_pRok->m_lstKarty) pKarta->m_strWork.clear();
    m_alg.ApplySolution();
    CAlgoritmus::ShowFigure(m_alg.m_nReportedUnplaced, static_cast<int>(result.nReportedUnplaced));
    CAlgoritmus::ShowFigure(m_alg.m_nReportedViolated, static_cast<int>(result.nReportedViolated));
    std::array<int, 8> aByType{};
    for (std::size_t i = 0; i < aByType.size(); ++i) aByType[i] = result.aReportedByType[i];
    CAlgoritmus::ShowFigures(m_alg.m_aReportedByType, aByType);
    m_alg.m_nTries = result.nTries;
}
