#include "engine/Generator.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <set>
#include <thread>

#include "engine/model/CAlgoritmus.h"
#include "engine/model/CConsoleProgress.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CParameter.h"
#include "engine/model/CPodmienka.h"
#include "engine/search/CBatchPassRunner.h"
#include "engine/search/CMCMaster.h"
#include "engine/search/CPriebeznyProblem.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "model/CRokObject.h"
#include "platform/BatchHeap.h"
#include "platform/SmallBlockPool.h"
#include "records/CUcebna.h"

static_assert(kGenerateModeMask == CAlgoritmus::RunFlagModeMask);
static_assert(kGenerateKeepPlacement == CAlgoritmus::RunFlagKeepPlacement);
static_assert(kGenerateNoPlacement == CAlgoritmus::RunFlagNoPlacement);

namespace {

std::int64_t GeneratorSteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

/// This process's processor time in milliseconds.
std::int64_t GeneratorProcessCpuMs() {
    timespec ts{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts) != 0) return 0;
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

/// "1:05" for 65 seconds, "1:01:05" past an hour.
std::string GeneratorElapsedText(std::int64_t nMs) {
    const std::int64_t nSeconds = nMs / 1000;
    char buf[48];
    if (nSeconds >= 3600)
        std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", static_cast<long long>(nSeconds / 3600),
                      static_cast<long long>(nSeconds / 60 % 60), static_cast<long long>(nSeconds % 60));
    else
        std::snprintf(buf, sizeof buf, "%lld:%02lld", static_cast<long long>(nSeconds / 60),
                      static_cast<long long>(nSeconds % 60));
    return buf;
}

/// A figure the generator thread stores with CAlgoritmus::ShowFigure, read whole.
template <class T>
T GeneratorShownFigure(const T& value) {
    return std::atomic_ref<T>(const_cast<T&>(value)).load(std::memory_order_relaxed);
}

/// The one-line progress of a run on a terminal: a sampling thread reads the generator's
/// figures a few times a second and rewrites the line. It runs only when the stream is a
/// terminal. The figures are read without a lock while the generator thread writes them: a
/// sample may be a step old; it is only shown, never used.
class CGeneratorProgressLine {
public:
    CGeneratorProgressLine(std::FILE* pStream, const std::string& strTitle, const CAlgoritmus& alg)
        : m_display(strTitle, pStream), m_alg(alg), m_nStartMs(GeneratorSteadyMs()) {
        if (pStream && m_display.IsActive()) m_thread = std::thread([this] { Loop(); });
    }
    ~CGeneratorProgressLine() { Stop(); }
    CGeneratorProgressLine(const CGeneratorProgressLine&) = delete;
    CGeneratorProgressLine& operator=(const CGeneratorProgressLine&) = delete;

    /// Ends the sampling and writes the last line.
    void Stop() {
        if (!m_thread.joinable()) return;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bStop = true;
        }
        m_wake.notify_all();
        m_thread.join();
        Show(true);
    }

private:
    void Loop() {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_bStop) {
            lock.unlock();
            Show(false);
            lock.lock();
            m_wake.wait_for(lock, std::chrono::milliseconds(250), [this] { return m_bStop; });
        }
    }

    /// bFinal: after the run, on the generator's thread, with the run's own count of units left.
    void Show(bool bFinal) {
        const std::int64_t nElapsed = GeneratorSteadyMs() - m_nStartMs;
        // The figures the generator stores atomically for a window on another thread.
        const std::int64_t nTries = GeneratorShownFigure(m_alg.m_nTries);
        const int nTotal = GeneratorShownFigure(m_alg.m_nSearchOrderShown);
        const int nDepth = bFinal ? nTotal - m_alg.m_nReportedUnplaced : GeneratorShownFigure(m_alg.m_nDepthShown);
        // The running points change inside every check; the line shows the last reported ones.
        const std::int64_t nPoints = bFinal ? m_alg.m_nBody : GeneratorShownFigure(m_alg.m_nReportedPoints);
        const double dTps = nElapsed > 0 ? static_cast<double>(nTries) * 1000.0 / static_cast<double>(nElapsed) : 0.0;
        char buf[160];
        std::snprintf(buf, sizeof buf, "placed %d/%d units  points %lld  %.0f tries/s  %s", nDepth, nTotal,
                      static_cast<long long>(nPoints), dTps, GeneratorElapsedText(nElapsed).c_str());
        m_display.SetText(buf);
    }

    CConsoleProgress m_display;
    const CAlgoritmus& m_alg;
    std::int64_t m_nStartMs;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_bStop = false;
    std::thread m_thread;
};

/// The caller's text with the request's seed, threads and time limit after it.
std::string GeneratorRequestText(const SGenerateRequest& request) {
    std::string text = request.m_strEngineText;
    const auto add = [&text](const std::string& token) { text += (text.empty() ? "" : " ") + token; };
    if (request.m_nSeed != 0) add("rndseed=" + std::to_string(request.m_nSeed));
    if (request.m_nThreads > 0) add("threads=" + std::to_string(request.m_nThreads));
    if (request.m_nTimeLimit >= 0) add("stoptime=" + std::to_string(request.m_nTimeLimit));
    return text;
}

/// Whether a placed card leaves a room slot of its lesson empty (a slot that asks for a room),
/// and whether one such slot has rooms to choose from.
struct SGeneratorRoomState {
    bool bWithout = false;
    bool bLacking = false;
};

SGeneratorRoomState GeneratorCardRoomState(const CKarta& karta) {
    SGeneratorRoomState state;
    const CHodina* pHodina = karta.m_pHodina;
    if (!pHodina || !karta.IsPlaced()) return state;
    const int nSlots = std::min(pHodina->GetSlotCount(), CKarta::kSlotCount);
    for (int nSlot = 0; nSlot < nSlots; ++nSlot) {
        const auto n = static_cast<std::size_t>(nSlot);
        if (pHodina->GetSlotList(nSlot).IsEmpty() || karta.m_anUcebnaAssigned[n]) continue;
        state.bWithout = true;
        for (CObject* p : pHodina->m_aResolvedUcebne[n]) state.bLacking = state.bLacking || DynamicDowncast<CUcebna>(p);
    }
    return state;
}

/// The card a placement unit stands for; null for units of other variables.
CKarta* GeneratorUnitCard(CObject* pItem) {
    auto* pUnit = static_cast<CPriebeznyProblem*>(pItem);
    auto* pHelper = pUnit->m_pParameter ? DynamicDowncast<CKartaHelper>(pUnit->m_pParameter->GetHelper()) : nullptr;
    return pHelper ? pHelper->m_pKarta : nullptr;
}

/// The cards' run counters and the cards left over (the one being placed first).
void GeneratorCardDetails(const CAlgoritmus& alg, SGenerateResult& result) {
    for (CObject* p : alg.m_lstSearchOrder) {
        const auto* pUnit = static_cast<const CPriebeznyProblem*>(p);
        if (CKarta* pKarta = GeneratorUnitCard(p))
            result.m_cardCounters[pKarta] += pUnit->m_nTries + pUnit->m_nVykop + pUnit->m_nNavratov;
    }
    const auto addCard = [&result](CObject* pItem) {
        CKarta* pKarta = GeneratorUnitCard(pItem);
        if (pKarta && std::find(result.m_problemCards.begin(), result.m_problemCards.end(), pKarta) ==
                          result.m_problemCards.end())
            result.m_problemCards.push_back(pKarta);
    };
    const int nDepth = alg.m_nDepth;
    if (nDepth >= 0 && nDepth < alg.m_lstSearchOrder.GetCount() &&
        !static_cast<CPriebeznyProblem*>(alg.m_lstSearchOrder.GetAt(nDepth))->IsPlaced())
        addCard(alg.m_lstSearchOrder.GetAt(nDepth));
    for (CObject* p : alg.m_lstSearchOrder)
        if (!static_cast<CPriebeznyProblem*>(p)->IsPlaced()) addCard(p);
}

}  // namespace

CGeneration::CGeneration(SGenerateRequest request) : m_request(std::move(request)) {}

CGeneration::~CGeneration() = default;

void CGeneration::Stop() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bStopped = true;
    if (CAlgoritmus* pAlg = m_pAlg.load()) pAlg->m_bAbort = true;
}

void CGeneration::FinishPass() {
    if (CAlgoritmus* pAlg = m_pAlg.load()) pAlg->m_bFinish = true;
}

bool CGeneration::HasModel() const { return m_pAlg.load() != nullptr; }

bool CGeneration::ReadFigures(SGeneratorFigures& f) const {
    const CAlgoritmus* pAlg = m_pAlg.load();
    if (!pAlg) return false;
    f.nProgressMax = GeneratorShownFigure(pAlg->m_nSearchOrderShown);
    f.nProgressPos = GeneratorShownFigure(pAlg->m_nDepthShown);
    f.nPassMax = GeneratorShownFigure(pAlg->m_nProgressTotal);
    f.nPassPos = GeneratorShownFigure(pAlg->m_nProgressDone);
    // The finished searches' tries and those of the search running now.
    f.nTries = GeneratorShownFigure(pAlg->m_nTries) + GeneratorShownFigure(pAlg->m_nTriesUsed);
    f.nStartMs = GeneratorShownFigure(pAlg->m_nRunStartMs);
    f.nUnplaced = GeneratorShownFigure(pAlg->m_nReportedUnplaced);
    f.nRelaxed = GeneratorShownFigure(pAlg->m_nReportedViolated);
    for (std::size_t i = 0; i < f.aViolations.size(); ++i)
        f.aViolations[i] = GeneratorShownFigure(pAlg->m_aReportedByType[i]);
    f.bOptimizing = f.nPassMax > 0 && f.nUnplaced == 0;
    const CAlgoritmus::SShownKarta shown = pAlg->GetShownKarta();
    f.pCard = shown.pKarta;
    f.nCardDen = shown.nDen;
    f.nCardPeriod = shown.nPeriod;
    f.nMaxKickOuts = pAlg->m_nEngine_max_vykop_celkom;
    f.strStatus = pAlg->GetStatusText();
    return true;
}

namespace {

/// A record as a warning line names it: its name; a lesson by its subject, classes and
/// teachers ("Math 1A Adams"), as it has no name of its own.
std::string GeneratorRecordName(const CRokObject& record) {
    const auto* pHodina = dynamic_cast<const CHodina*>(&record);
    if (!pHodina) return record.GetNameText();
    std::string strName;
    for (const std::string& part :
         {pHodina->GetPredmetText(false), pHodina->GetTriedaShortNames(false), pHodina->GetUcitelText(false, true)}) {
        if (part.empty()) continue;
        strName += (strName.empty() ? "" : " ") + part;
    }
    return strName;
}

/// The model's warnings as a user reads them: one line per text, with the records that
/// raised it (the first five named), in the order of the helpers.
std::vector<std::string> GenerationModelWarnings(const CAlgoritmus& alg) {
    std::vector<const CPodmWarning*> raised;
    alg.CollectWarnings(raised);
    std::vector<std::pair<std::string, std::vector<std::string>>> byText;
    for (const CPodmWarning* pWarning : raised) {
        if (pWarning->m_sUINazov.rfind("Using engine parameters", 0) == 0) continue;
        auto it = std::find_if(byText.begin(), byText.end(),
                               [&](const auto& entry) { return entry.first == pWarning->m_sUINazov; });
        if (it == byText.end()) it = byText.insert(byText.end(), {pWarning->m_sUINazov, {}});
        // The year's own warnings name no record.
        const auto* pRecord = dynamic_cast<const CRokObject*>(pWarning->m_pNastavObject);
        if (pRecord && !dynamic_cast<const CRok*>(pRecord)) it->second.push_back(GeneratorRecordName(*pRecord));
    }
    constexpr std::size_t kNamed = 5;
    std::vector<std::string> warnings;
    for (const auto& [strText, records] : byText) {
        std::string strLine = strText;
        for (std::size_t i = 0; i < records.size() && i < kNamed; ++i)
            strLine += (i == 0 ? ": " : ", ") + records[i];
        if (records.size() > kNamed) strLine += " and " + std::to_string(records.size() - kNamed) + " more";
        warnings.push_back(strLine);
    }
    return warnings;
}

}  // namespace

SGenerateResult CGeneration::Run() {
    SGenerateResult result;
    CRok* pRok = m_request.m_pRok;
    if (!pRok || m_bRan) return result;
    m_bRan = true;
    const std::int64_t nStartMs = GeneratorSteadyMs();
    const std::int64_t nStartCpu = GeneratorProcessCpuMs();
    const auto buildStart = std::chrono::steady_clock::now();

    // The model: built on this thread; from then on other threads may read its figures. In a
    // batch process its blocks of up to 2 KiB come from the small blocks' pool (SmallBlockPool.h).
    {
        struct SLargeClasses {
            SLargeClasses() { small_block_pool::SetLargeClassesOpen(true); }
            ~SLargeClasses() { small_block_pool::SetLargeClassesOpen(false); }
            SLargeClasses(const SLargeClasses&) = delete;
            SLargeClasses& operator=(const SLargeClasses&) = delete;
        } largeClasses;
        m_pOwned = std::make_unique<CAlgoritmus>(pRok, GeneratorRequestText(m_request), false, nullptr, false,
                                                 m_request.m_pHost);
    }
    const std::int64_t nBuildUs =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - buildStart).count();
    CAlgoritmus& alg = *m_pOwned;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pAlg.store(&alg);
        if (m_bStopped) alg.m_bAbort = true;
    }
    // A year past the model's limits gets no helpers: its run places nothing and ends at once
    // (the model's warning names the first excess).
    result.m_bBuilt = !alg.m_bModelRefused;
    if (alg.m_bModelRefused) result.m_strError = "The school year exceeds the generator's limits.";
    result.m_warnings = GenerationModelWarnings(alg);
    const auto countCards = [this, &result, pRok, &alg] {
        // A run for chosen records tells the rooms of its own cards (those of its units); the
        // rest of the timetable is not its result.
        std::set<const CKarta*> own;
        if (!m_request.m_objects.IsEmpty())
            for (CObject* p : alg.m_lstSearchOrder)
                if (const CKarta* pKarta = GeneratorUnitCard(p)) own.insert(pKarta);
        for (CKarta* pKarta : pRok->m_lstKarty) {
            if (!pKarta->IsPlaced()) ++result.m_nUnplaced;
            if (!m_request.m_objects.IsEmpty() && !own.count(pKarta)) continue;
            const SGeneratorRoomState room = GeneratorCardRoomState(*pKarta);
            result.m_nWithoutRoom += room.bWithout ? 1 : 0;
            result.m_nLackingRoom += room.bLacking ? 1 : 0;
        }
        result.m_nCards = pRok->m_lstKarty.GetCount();
        result.m_nPlaced = result.m_nCards - result.m_nUnplaced;
    };
    if (m_bStopped) {
        // Stopped while the model was built: nothing ran.
        countCards();
        return result;
    }

    CFastObList objects;
    if (m_request.m_objects.IsEmpty()) {
        objects.Add(pRok);
    } else {
        for (CObject* p : m_request.m_objects)
            if (p && !objects.Contains(p)) objects.Add(p);
    }

    bool bSideBySide = false;
    IGeneratorHost& host = alg.GetHost();
    if (m_request.m_bPassesSideBySide && m_request.m_objects.IsEmpty() && m_request.m_nRunFlags == 0 &&
        CBatchPassRunner::IsWanted(alg, host.GetEngineParameters() + " " + GeneratorRequestText(m_request))) {
        // The passes run side by side in helpers that start from the model built above; the
        // first complete pass wins.
        CBatchPassRunner runner(alg);
        runner.SetModelBuildUs(nBuildUs);
        runner.Run();
        bSideBySide = true;
        result.m_bSucceeded = runner.IsComplete();
        result.m_nTries = runner.GetTries();
        result.m_nTimeMs = GeneratorSteadyMs() - nStartMs;
        result.m_nCpuMs = GeneratorProcessCpuMs() - nStartCpu;
        result.m_nSearchSteps = runner.GetSearchSteps();
        result.m_nWinningPass = runner.GetWinningPass();
        result.m_nHelpers = runner.GetHelpersStarted();
        result.m_nFailedPasses = runner.GetFailedPasses();
        // Without helpers the caller ran every pass itself: its passes' tries are all there were.
        if (result.m_nHelpers == 0) result.m_nAllTries = runner.GetOwnTries();
    }
    if (!bSideBySide) {
        {
            CGeneratorProgressLine progress(m_request.m_pProgressLine, m_request.m_strTitle, alg);
            result.m_bSucceeded = alg.Run(objects, m_request.m_nRunFlags);
            progress.Stop();
        }
        // The tries are those of the pass written back; the time is the whole run's (model
        // build and every pass), as with the passes side by side, not the last pass's clock.
        result.m_nTries = alg.m_nTries;
        result.m_nTimeMs = GeneratorSteadyMs() - nStartMs;
        result.m_nCpuMs = GeneratorProcessCpuMs() - nStartCpu;
        result.m_nSearchSteps = static_cast<std::int64_t>(alg.m_nStatBranchings + alg.m_nStatMovesEvaluated +
                                                          alg.m_nStatMovesApplied + alg.m_nStatMovesIndirect);
        result.m_nWinningPass = alg.m_nResultPass;
        result.m_nFailedPasses = std::max(0, alg.m_nBatchPasses - (result.m_bSucceeded ? 1 : 0));
        result.m_nAllTries = alg.m_nAllPassesTries;
    }
    result.m_nUnplacedUnits = alg.m_nReportedUnplaced;
    result.m_nRoomsGiven = alg.m_nRoomsGivenAfterSearch;
    result.m_nRelaxed = alg.m_nReportedViolated;
    result.m_nBrokenWishes = alg.CountBrokenWishes();
    result.m_nImprovedFrom = alg.m_nImprovedFrom;
    result.m_nImprovedTo = alg.m_nImprovedTo;
    if (m_request.m_bWithCardDetails) GeneratorCardDetails(alg, result);
    if (m_request.m_bWithErrorItems) {
        const std::string strLines = alg.FormatResultLines();
        std::size_t nPos = 0;
        while (nPos < strLines.size()) {
            std::size_t nEnd = strLines.find("\r\n", nPos);
            if (nEnd == std::string::npos) nEnd = strLines.size();
            if (nEnd > nPos) result.m_errorItems.push_back(strLines.substr(nPos, nEnd - nPos));
            nPos = nEnd + 2;
        }
    }
    countCards();
    return result;
}

SGenerateResult Generate(const SGenerateRequest& request) {
    CGeneration generator(request);
    return generator.Run();
}

void CGeneration::LeaveModelToProcessEnd() {
    if (!m_pOwned) return;
    // Its threads end now; its memory goes back with the process's.
    m_pOwned->m_pMCMaster.reset();
    LeaveToProcessEnd(std::move(m_pOwned));
}
