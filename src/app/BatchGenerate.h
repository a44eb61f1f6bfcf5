#pragma once
// Batch generation ("pux FILE.pux /g"): every open timetable is generated once without a
// window, saved as TITLE_1.pux in the current folder, and measured in the plain-text logs
// "gener.txt" (appended) and "final.txt" (rewritten) of the current folder. On a terminal
// one progress line shows the placed units, the points, the tries per second and the time.

#include <cstdint>
#include <cstdio>
#include <iosfwd>
#include <string>
#include <vector>

class CPuxDoc;
class CRok;

/// The running totals of a batch over its documents (low 32 bits of each run's figures).
struct SBatchTotals {
    std::int64_t m_nCpuTime = 0;  ///< milliseconds of processor time
    std::int64_t m_nTries = 0;
};

/// What one batch run of a document gives.
struct SBatchRunResult {
    bool m_bRan = false;       ///< false when "gener.txt" could not be opened (skipped)
    /// Every card placed, with a room in each slot that has rooms to choose from (a slot kept
    /// to a room that does not exist stays empty and leaves the timetable complete).
    bool m_bComplete = false;
    int m_nUnplacedCards = 0;
    int m_nPlacedWithoutRoom = 0;  ///< placed cards with a room slot that asks for a room left empty
    int m_nCards = 0;          ///< the year's cards
    double m_dSeconds = 0.0;   ///< the run's wall time
    long long m_nTries = 0;
    int m_nBrokenWishes = 0;   ///< rules given as wishes that the result breaks
    int m_nWinningPass = 0;    ///< the pass whose result was kept (0: the first)
    int m_nFailedPasses = 0;   ///< passes that ended without placing every card before the result
    long long m_nAllTries = -1;  ///< one worker: the tries of every pass; -1 with passes side by side
    std::string m_strSavedName;  ///< the copy's file name ("plan_1.pux")
    bool m_bSaved = false;
    /// Why the run could not start or its copy could not be saved ("The file ... cannot be
    /// saved: ..."); empty when all went well.
    std::string m_strError;
    /// Why "gener.txt", opened, did not take the run's lines (a full disk); empty when it did.
    std::string m_strLogError;
    /// Placed cards that no longer fitted the year's days and were taken off the timetable
    /// before the run, each named.
    std::vector<std::string> m_cardsTakenOff;
    /// The model's warnings ("text" or "record: text"), told on standard error.
    std::vector<std::string> m_warnings;
};

/// Takes off the timetable every placed card that no longer fits the year's days: one that
/// starts before the first period, ends past the last period, or stands on a day beyond
/// the day count (left over from a lowered count). Returns a description of each.
std::vector<std::string> TakeOffCardsOutsideTheDay(CRok& rok);

/// The saved copy's name: the title without a ".pux" ending, "_" and the run number, ".pux";
/// only the file name part of the title counts, so the copy lands in the current folder.
std::string GetBatchCopyName(const std::string& strTitle, int nRun);

/// One generation run of the document with the engine parameter text (the user's layer):
/// logs, generates with the fixed seed of a non-random run unless the text sets one, saves the
/// copy, appends the figures, rewrites "final.txt". pProgress: where the progress line goes
/// (shown only on a terminal); null for none.
/// bLastOfBatch: no other document follows in this process, so a process that leaves its
/// freeing to its end (IsFreeingLeftToProcessEnd) keeps the generator's model unfreed.
SBatchRunResult BatchGenerateDocument(CPuxDoc& doc, const std::string& strEngineText, SBatchTotals& totals,
                                      std::FILE* pProgress, bool bLastOfBatch = false);

/// The batch over the documents in order. Returns the exit code: 0 when every document was
/// generated and its copy saved; 1 when "gener.txt" cannot be opened (the batch stops), a
/// copy cannot be saved (the others still run) or "final.txt" cannot be written ("Cannot
/// open file: " and the path). Each failure is one line on err naming the file and the
/// reason; cards taken off before a run are warned of there too.
int RunBatchGeneration(const std::vector<CPuxDoc*>& docs, const std::string& strEngineText, std::ostream& err);
