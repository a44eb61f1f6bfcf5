#include "app/BatchGenerate.h"

#include "app/CBatchPassRunner.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <ostream>
#include <thread>

#include "document/CPuxDoc.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CConsoleProgress.h"
#include "engine/model/IGeneratorHost.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/FileUtil.h"

namespace {

/// A placed card that leaves a room slot of its lesson empty although the slot has rooms to
/// choose from: the card stands in the timetable, but the lesson is not complete.
bool BatchCardLacksRoom(const CKarta& karta) {
    const CHodina* pHodina = karta.m_pHodina;
    if (!pHodina || !karta.IsPlaced()) return false;
    const int nSlots = std::min(pHodina->GetSlotCount(), CKarta::kSlotCount);
    for (int nSlot = 0; nSlot < nSlots; ++nSlot)
        if (!pHodina->GetSlotList(nSlot).IsEmpty() && !karta.m_anUcebnaAssigned[static_cast<std::size_t>(nSlot)])
            return true;
    return false;
}

constexpr const char* kBatchLogName = "gener.txt";
constexpr const char* kBatchFinalName = "final.txt";

std::int64_t BatchSteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

/// This process's processor time in milliseconds.
std::int64_t BatchProcessCpuMs() {
    timespec ts{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts) != 0) return 0;
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

int BatchLow32(std::int64_t n) { return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(n))); }
int BatchHigh32(std::int64_t n) {
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(n) >> 32));
}

/// "1:05" for 65 seconds, "1:01:05" past an hour.
std::string BatchElapsedText(std::int64_t nMs) {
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
T BatchShownFigure(const T& value) {
    return std::atomic_ref<T>(const_cast<T&>(value)).load(std::memory_order_relaxed);
}

/// The one-line progress of a batch run on a terminal: a sampling thread reads the
/// generator's figures a few times a second and rewrites the line. It runs only when the
/// stream is a terminal. The figures are read without a lock while the generator thread
/// writes them: a sample may be a step old; it is only shown, never used.
class CBatchProgressLine {
public:
    CBatchProgressLine(std::FILE* pStream, const std::string& strTitle, const CAlgoritmus& alg)
        : m_display(strTitle, pStream), m_alg(alg), m_nStartMs(BatchSteadyMs()) {
        if (pStream && m_display.IsActive()) m_thread = std::thread([this] { Loop(); });
    }
    ~CBatchProgressLine() { Stop(); }
    CBatchProgressLine(const CBatchProgressLine&) = delete;
    CBatchProgressLine& operator=(const CBatchProgressLine&) = delete;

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
        const std::int64_t nElapsed = BatchSteadyMs() - m_nStartMs;
        // The figures the generator stores atomically for a window on another thread.
        const std::int64_t nTries = BatchShownFigure(m_alg.m_nTries);
        const int nTotal = BatchShownFigure(m_alg.m_nSearchOrderShown);
        const int nDepth = bFinal ? nTotal - m_alg.m_nReportedUnplaced : BatchShownFigure(m_alg.m_nDepthShown);
        // The running points change inside every check; the line shows the last reported ones.
        const std::int64_t nPoints = bFinal ? m_alg.m_nBody : BatchShownFigure(m_alg.m_nReportedPoints);
        const double dTps = nElapsed > 0 ? static_cast<double>(nTries) * 1000.0 / static_cast<double>(nElapsed) : 0.0;
        char buf[160];
        std::snprintf(buf, sizeof buf, "placed %d/%d units  points %lld  %.0f tries/s  %s", nDepth, nTotal,
                      static_cast<long long>(nPoints), dTps, BatchElapsedText(nElapsed).c_str());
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

/// Writes final.txt: the totals, each line ended by CR LF. False when it cannot be written.
bool BatchWriteFinal(const SBatchTotals& totals) {
    std::FILE* pFile = std::fopen(kBatchFinalName, "wb");
    if (!pFile) return false;
    const int nTime = BatchLow32(totals.m_nCpuTime);
    const int nTries = BatchLow32(totals.m_nTries);
    const double dTps = static_cast<double>(nTries) / static_cast<double>(nTime);  // 0 time: inf or nan, as it is
    const bool bWritten =
        std::fprintf(pFile, "TotalTime:%d\r\nTotalTries:%d\r\nTotalTPS:%03f\r\n", nTime, nTries, dTps) > 0;
    return std::fclose(pFile) == 0 && bWritten;
}

/// "Math 1A Adams" for a card of that lesson.
std::string BatchCardName(const CKarta& karta) {
    const CHodina* pHodina = karta.m_pHodina;
    if (!pHodina) return "a card without a lesson";
    std::string strName;
    for (const std::string& part :
         {pHodina->GetPredmetText(false), pHodina->GetTriedaShortNames(false), pHodina->GetUcitelText(false, true)}) {
        if (part.empty()) continue;
        strName += (strName.empty() ? "" : " ") + part;
    }
    return strName.empty() ? "a card without subject, class or teacher" : strName;
}

/// The placed card stands inside the year's days: its periods between the first and the
/// last period, its day bits within the day count.
bool BatchCardFitsTheDay(const CRok& rok, const CKarta& karta) {
    const int nDenCount = rok.GetDenCount();
    const unsigned nDayBits = static_cast<unsigned>(karta.m_nDays);
    const unsigned nAllowed = nDenCount >= 32 ? ~0u : (1u << nDenCount) - 1u;
    return karta.m_nPeriod >= rok.GetFirstPeriod() && karta.m_nPeriod + karta.GetLength() <= rok.GetPeriodCount() &&
           nDayBits != 0 && (nDayBits & ~nAllowed) == 0;
}

}  // namespace

std::vector<std::string> TakeOffCardsOutsideTheDay(CRok& rok) {
    std::vector<std::string> taken;
    for (CKarta* pKarta : rok.m_lstKarty) {
        if (!pKarta->IsPlaced() || BatchCardFitsTheDay(rok, *pKarta)) continue;
        const int nLength = pKarta->GetLength();
        const int nLast = pKarta->m_nPeriod + nLength - 1;
        std::string strWhere = "period " + std::to_string(pKarta->m_nPeriod);
        if (nLength > 1) strWhere = "periods " + std::to_string(pKarta->m_nPeriod) + "-" + std::to_string(nLast);
        taken.push_back(BatchCardName(*pKarta) + " (" + strWhere + ", day bits " + std::to_string(pKarta->m_nDays) +
                        "; the day has periods " + std::to_string(rok.GetFirstPeriod()) + "-" +
                        std::to_string(rok.GetPeriodCount() - 1) + " on " + std::to_string(rok.GetDenCount()) +
                        " days)");
        UnplaceKarta(pKarta);
    }
    return taken;
}

std::string GetBatchCopyName(const std::string& strTitle, int nRun) {
    std::string strName = std::filesystem::path(strTitle).filename().string();
    const std::string kExt = ".pux";
    if (strName.size() > kExt.size() && strName.compare(strName.size() - kExt.size(), kExt.size(), kExt) == 0)
        strName.resize(strName.size() - kExt.size());
    if (strName.empty() || strName == "." || strName == "..") strName = "timetable";
    return strName + "_" + std::to_string(nRun) + ".pux";
}

SBatchRunResult BatchGenerateDocument(CPuxDoc& doc, const std::string& strEngineText, SBatchTotals& totals,
                                      std::FILE* pProgress) {
    SBatchRunResult result;
    std::FILE* pLog = std::fopen(kBatchLogName, "a");
    if (!pLog) {
        const int nError = errno;
        std::error_code ec;
        const std::filesystem::path here = std::filesystem::current_path(ec);
        result.m_strError = std::string("The file ") + kBatchLogName + " cannot be written in " +
                            (ec ? std::string("the current folder") : here.string()) + ": " + std::strerror(nError) +
                            ".";
        return result;
    }
    result.m_bRan = true;
    std::fprintf(pLog, "-------------------------------\n");
    std::fprintf(pLog, "Timetable:  %s\n", doc.GetTitle().c_str());
    std::fprintf(pLog, "Parameters: %s\n", strEngineText.c_str());
    // The profiling texts have no producer: their files get only the separators.
    WriteStringToFile("profile.txt", "");
    WriteStringToFile("cards.txt", "");
    WriteStringToFile("order.txt", "");

    CRok* pRok = doc.m_pRok;
    pRok->m_bNahodneGener = false;
    // A card left past the day's end (a lowered period count, a long card in a short day)
    // cannot stand there: it goes off the timetable and the run may place it again.
    result.m_cardsTakenOff = TakeOffCardsOutsideTheDay(*pRok);

    CHeadlessGeneratorHost host;
    host.m_bBatchMode = true;
    host.m_nDeveloperMode = 0;
    if (!strEngineText.empty()) host.m_strEngineParameters += " " + strEngineText;

    const std::int64_t nStartMs = BatchSteadyMs();
    const std::int64_t nStartCpu = BatchProcessCpuMs();
    std::int64_t nTries = 0;
    std::int64_t nTimeMs = 0;
    std::int64_t nCpuMs = 0;
    std::int64_t nFourSum = 0;
    {
        CAlgoritmus alg(pRok, "", false, nullptr, false, &host);
        bool bSideBySide = false;
        if (CBatchPassRunner::IsWanted(alg, host.m_strEngineParameters)) {
            // The passes run at once, one per thread; the result is the one of one thread.
            CBatchPassRunner runner(doc, alg, host);
            runner.SetModelBuildMs(BatchSteadyMs() - nStartMs);
            bSideBySide = runner.Run();
            if (bSideBySide) {
                nTries = runner.GetTries();
                nTimeMs = BatchSteadyMs() - nStartMs;
                nCpuMs = BatchProcessCpuMs() - nStartCpu;
                nFourSum = runner.GetSearchSteps();
                result.m_nWinningPass = runner.GetWinningPass();
            }
        }
        if (!bSideBySide) {
            {
                CBatchProgressLine progress(pProgress, doc.GetTitle(), alg);
                CFastObList objects;
                objects.Add(pRok);
                alg.Run(objects, 0);
                progress.Stop();
            }
            nTries = alg.m_nTries;
            nTimeMs = alg.m_nTimeTotal > 0 ? alg.m_nTimeTotal : BatchSteadyMs() - nStartMs;
            nCpuMs = alg.m_nTimeTotalCPU > 0 ? alg.m_nTimeTotalCPU : BatchProcessCpuMs() - nStartCpu;
            nFourSum = static_cast<std::int64_t>(alg.m_nStatBranchings + alg.m_nStatMovesEvaluated +
                                                 alg.m_nStatMovesApplied + alg.m_nStatMovesIndirect);
            result.m_nWinningPass = alg.m_nBatchPasses - 1;
        }
        result.m_nBrokenWishes = alg.CountBrokenWishes();
    }
    const double dSeconds = static_cast<double>(nTimeMs) / 1000.0;
    doc.UpdateAllViews(0);

    result.m_strSavedName = GetBatchCopyName(doc.GetTitle(), 1);
    // The copy goes to its own file; the opened document keeps its path and title.
    const std::string strPath = doc.GetPathName();
    const std::string strTitle = doc.GetTitle();
    result.m_bSaved = doc.OnSaveDocument(result.m_strSavedName);
    if (!result.m_bSaved)
        result.m_strError =
            doc.GetLastError().empty() ? "The file " + result.m_strSavedName + " was not saved." : doc.GetLastError();
    doc.SetPathName(strPath);
    doc.SetTitle(strTitle);

    for (CKarta* pKarta : pRok->m_lstKarty) {
        if (!pKarta->IsPlaced()) ++result.m_nUnplacedCards;
        if (BatchCardLacksRoom(*pKarta)) ++result.m_nPlacedWithoutRoom;
    }
    result.m_nCards = pRok->m_lstKarty.GetCount();
    result.m_dSeconds = dSeconds;
    result.m_nTries = static_cast<long long>(nTries);
    result.m_bComplete = result.m_nUnplacedCards == 0 && result.m_nPlacedWithoutRoom == 0;

    std::fprintf(pLog, "%s %d %.3f %d %d %d %d", result.m_strSavedName.c_str(), result.m_nUnplacedCards, dSeconds,
                 BatchLow32(nTries), BatchHigh32(nTries), BatchLow32(nFourSum), 0);
    std::fprintf(pLog, " time:%d\n", BatchLow32(nCpuMs));
    totals.m_nCpuTime += BatchLow32(nCpuMs);
    totals.m_nTries += BatchLow32(nTries);

    WriteStringToFile("profile.txt", "@@@---\n\n", true);
    WriteStringToFile("cards.txt", "");
    WriteStringToFile("order.txt", "@@@---\n\n", true);
    std::fclose(pLog);
    return result;
}

int RunBatchGeneration(const std::vector<CPuxDoc*>& docs, const std::string& strEngineText, std::ostream& err) {
    SBatchTotals totals;
    int nExitCode = 0;
    for (CPuxDoc* pDoc : docs) {
        if (!pDoc) continue;
        const SBatchRunResult result = BatchGenerateDocument(*pDoc, strEngineText, totals, stderr);
        for (const std::string& strCard : result.m_cardsTakenOff)
            err << "pux: warning: " << pDoc->GetTitle() << ": the card " << strCard
                << " does not fit the day and was taken off the timetable\n";
        if (!result.m_bRan) {
            // Without its log nothing of the batch can be written here: it stops.
            err << "pux: " << result.m_strError << "\n";
            return 1;
        }
        if (!result.m_bSaved) {
            err << "pux: " << result.m_strError << "\n";
            nExitCode = 1;
        }
        // One result line per timetable on the standard output, for the user at a terminal
        // and for scripts (the log files keep their own layout): the wishes the result
        // breaks are told here, as "gener.txt" has no field for them. Placed cards still
        // without a room in a slot that has rooms are named: they count as placed, yet the
        // timetable is not complete.
        const std::string strWithoutRoom =
            result.m_nPlacedWithoutRoom > 0 ? ", " + std::to_string(result.m_nPlacedWithoutRoom) + " of them without a room"
                                            : std::string();
        // A result of a later pass names its pass (counted from 1).
        const std::string strPass =
            result.m_nWinningPass > 0 ? ", pass " + std::to_string(result.m_nWinningPass + 1) : std::string();
        std::printf("%s: %d of %d cards placed%s in %.2f s (%lld tries%s), %d wishes not kept%s\n",
                    result.m_strSavedName.c_str(), result.m_nCards - result.m_nUnplacedCards, result.m_nCards,
                    strWithoutRoom.c_str(), result.m_dSeconds, result.m_nTries, strPass.c_str(), result.m_nBrokenWishes,
                    result.m_bSaved ? "" : ", not saved");
        std::fflush(stdout);
        if (!BatchWriteFinal(totals)) {
            err << "Cannot open file: " << kBatchFinalName << "\n";
            return 1;
        }
    }
    return nExitCode;
}
