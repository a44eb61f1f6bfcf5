#include "app/BatchGenerate.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string_view>

#include "core/StringUtil.h"
#include "document/CPuxDoc.h"
#include "engine/Generator.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/BatchHeap.h"
#include "platform/FileUtil.h"

namespace {

constexpr const char* kBatchLogName = "gener.txt";
constexpr const char* kBatchFinalName = "final.txt";

int BatchLow32(std::int64_t n) { return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(n))); }
int BatchHigh32(std::int64_t n) {
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(n) >> 32));
}

/// Writes a whole file's text over its old one from its start, then cuts the file to the text's
/// length (false when it cannot be written). Never emptied first: ext4 writes a file emptied
/// and then written out to the disk at its close (half a millisecond of a short run's end), and
/// a file is read only whole, after the batch, so no temporary file renamed over it is needed.
bool BatchWriteWhole(const char* pName, std::string_view text) {
    const int fd = ::open(pName, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool bWritten = true;
    for (std::size_t nDone = 0; bWritten && nDone < text.size();) {
        const ssize_t n = ::pwrite(fd, text.data() + nDone, text.size() - nDone, static_cast<off_t>(nDone));
        if (n < 0 && errno == EINTR) continue;
        bWritten = n > 0;
        if (bWritten) nDone += static_cast<std::size_t>(n);
    }
    bWritten = bWritten && ::ftruncate(fd, static_cast<off_t>(text.size())) == 0;
    return ::close(fd) == 0 && bWritten;
}

/// Writes final.txt: the totals, each line ended by CR LF. False when it cannot be written.
bool BatchWriteFinal(const SBatchTotals& totals) {
    const int nTime = BatchLow32(totals.m_nCpuTime);
    const int nTries = BatchLow32(totals.m_nTries);
    const double dTps = static_cast<double>(nTries) / static_cast<double>(nTime);  // 0 time: inf or nan, as it is
    char text[160];
    const int nText = std::snprintf(text, sizeof text, "TotalTime:%d\r\nTotalTries:%d\r\nTotalTPS:%03f\r\n", nTime,
                                    nTries, dTps);
    if (nText <= 0 || static_cast<std::size_t>(nText) >= sizeof text) return false;
    return BatchWriteWhole(kBatchFinalName, std::string_view(text, static_cast<std::size_t>(nText)));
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

}  // namespace

std::vector<std::string> TakeOffCardsOutsideTheDay(CRok& rok) {
    std::vector<std::string> taken;
    for (CKarta* pKarta : rok.m_lstKarty) {
        if (!pKarta->IsPlaced() || rok.KartaFitsTheDays(*pKarta)) continue;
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
                                      std::FILE* pProgress, bool bLastOfBatch) {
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
    CRok* pRok = doc.m_pRok;
    pRok->m_bNahodneGener = false;
    // A card left past the day's end (a lowered period count, a long card in a short day)
    // cannot stand there: it goes off the timetable and the run may place it again.
    result.m_cardsTakenOff = TakeOffCardsOutsideTheDay(*pRok);

    CHeadlessGeneratorHost host;
    host.m_bBatchMode = true;
    host.m_nDeveloperMode = 0;
    if (!strEngineText.empty()) host.m_strEngineParameters += " " + strEngineText;

    SGenerateRequest request;
    request.m_pRok = pRok;
    request.m_pHost = &host;
    request.m_bPassesSideBySide = true;
    request.m_pProgressLine = pProgress;
    request.m_strTitle = doc.GetTitle();
    // The generation lives until the copy is saved: the save then reuses no memory the model
    // gave back, and the last file's model is left to the process's end.
    CGeneration generation(request);
    const SGenerateResult run = generation.Run();
    const std::int64_t nTries = run.m_nTries;
    const std::int64_t nTimeMs = run.m_nTimeMs;
    const std::int64_t nCpuMs = run.m_nCpuMs;
    const std::int64_t nFourSum = run.m_nSearchSteps;
    result.m_nWinningPass = run.m_nWinningPass;
    result.m_nFailedPasses = run.m_nFailedPasses;
    result.m_nAllTries = run.m_nAllTries;
    result.m_warnings = run.m_warnings;
    result.m_nBrokenWishes = run.m_nBrokenWishes;
    const double dSeconds = static_cast<double>(nTimeMs) / 1000.0;
    doc.UpdateAllViews(0);

    result.m_strSavedName = GetBatchCopyName(doc.GetTitle(), 1);
    // The copy goes to its own file; the opened document keeps its path and title.
    const std::string strPath = doc.GetPathName();
    const std::string strTitle = doc.GetTitle();
    // Saved by its whole path (the current folder's), so that its backup copy carries its name.
    // The messages name it as the result line does.
    std::error_code ec;
    const std::filesystem::path savedPath = std::filesystem::absolute(result.m_strSavedName, ec);
    const std::string strSavePath = ec ? result.m_strSavedName : savedPath.lexically_normal().string();
    result.m_bSaved = doc.OnSaveDocument(strSavePath);
    if (!result.m_bSaved) {
        result.m_strError =
            doc.GetLastError().empty() ? "The file " + result.m_strSavedName + " was not saved." : doc.GetLastError();
        ReplaceAllText(result.m_strError, strSavePath, result.m_strSavedName);
    }
    doc.SetPathName(strPath);
    doc.SetTitle(strTitle);

    for (CKarta* pKarta : pRok->m_lstKarty)
        if (!pKarta->IsPlaced()) ++result.m_nUnplacedCards;
    result.m_nPlacedWithoutRoom = run.m_nWithoutRoom;
    result.m_nCards = pRok->m_lstKarty.GetCount();
    result.m_dSeconds = dSeconds;
    result.m_nTries = static_cast<long long>(nTries);
    // A card whose slot has no room to choose from is placed as a user sees it.
    result.m_bComplete = result.m_nUnplacedCards == 0 && run.m_nLackingRoom == 0;

    std::fprintf(pLog, "%s %d %.3f %d %d %d %d", result.m_strSavedName.c_str(), result.m_nUnplacedCards, dSeconds,
                 BatchLow32(nTries), BatchHigh32(nTries), BatchLow32(nFourSum), 0);
    std::fprintf(pLog, " time:%d\n", BatchLow32(nCpuMs));
    totals.m_nCpuTime += BatchLow32(nCpuMs);
    totals.m_nTries += BatchLow32(nTries);

    // The profiling texts have no producer: their files get only the separators, each file
    // written once, whole, as a run's end leaves it (it used to be emptied at the run's start
    // and the separator appended at its end). Failures are ignored.
    BatchWriteWhole("profile.txt", "@@@---\n\n");
    BatchWriteWhole("cards.txt", "");
    BatchWriteWhole("order.txt", "@@@---\n\n");
    // The lines reach the disk at the close at the latest: a full disk is known only then.
    const bool bLogWritten = std::ferror(pLog) == 0;
    const int nLogError = errno;
    if (std::fclose(pLog) != 0 || !bLogWritten) {
        const int nError = bLogWritten ? errno : nLogError;
        std::error_code ecHere;
        const std::filesystem::path here = std::filesystem::current_path(ecHere);
        result.m_strLogError = std::string("The file ") + kBatchLogName + " cannot be written in " +
                               (ecHere ? std::string("the current folder") : here.string()) + ": " +
                               std::strerror(nError) + ".";
    }
    if (bLastOfBatch && IsFreeingLeftToProcessEnd()) generation.LeaveModelToProcessEnd();
    return result;
}

int RunBatchGeneration(const std::vector<CPuxDoc*>& docs, const std::string& strEngineText, std::ostream& err) {
    SBatchTotals totals;
    int nExitCode = 0;
    for (std::size_t nDoc = 0; nDoc < docs.size(); ++nDoc) {
        CPuxDoc* pDoc = docs[nDoc];
        if (!pDoc) continue;
        const SBatchRunResult result =
            BatchGenerateDocument(*pDoc, strEngineText, totals, stderr, nDoc + 1 == docs.size());
        // What the model could not take as the year states it (a class whose no-gaps rule it
        // switched off, an engine setting it does not know): the result would hide it.
        for (const std::string& strWarning : result.m_warnings)
            err << "pux: warning: " << pDoc->GetTitle() << ": " << strWarning << "\n";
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
        if (!result.m_strLogError.empty()) {
            err << "pux: " << result.m_strLogError << "\n";
            nExitCode = 1;
        }
        // One result line per timetable on the standard output, for the user at a terminal
        // and for scripts (the log files keep their own layout): the wishes the result
        // breaks are told here, as "gener.txt" has no field for them. Placed cards still
        // without a room in a slot that asks for one are named: they count as placed (the
        // timetable is not complete while such a slot had rooms to choose from).
        const std::string strWithoutRoom =
            result.m_nPlacedWithoutRoom > 0 ? ", " + std::to_string(result.m_nPlacedWithoutRoom) + " of them without a room"
                                            : std::string();
        // A result of a later pass names its pass (counted from 1) and the passes that failed
        // before it; the tries are the result's pass's. One worker ran them one after the
        // other: their tries in all follow. Side by side a later pass is often a helper's first,
        // won while the caller's own first still ran (none failed).
        std::string strPass;
        if (result.m_nWinningPass > 0) {
            strPass = ", pass " + std::to_string(result.m_nWinningPass + 1);
            if (result.m_nAllTries < 0) strPass += ", side by side";
            strPass += ", " + std::to_string(result.m_nFailedPasses) +
                       (result.m_nFailedPasses == 1 ? " pass failed" : " passes failed");
            if (result.m_nAllTries >= 0) strPass += ", " + std::to_string(result.m_nAllTries) + " tries in all";
        }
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
