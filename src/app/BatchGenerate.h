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

/// The running totals of a batch over its documents (low 32 bits of each run's figures).
struct SBatchTotals {
    std::int64_t m_nCpuTime = 0;  ///< milliseconds of processor time
    std::int64_t m_nTries = 0;
};

/// What one batch run of a document gives.
struct SBatchRunResult {
    bool m_bRan = false;       ///< false when "gener.txt" could not be opened (skipped)
    bool m_bComplete = false;  ///< every card placed, with a room in each slot that has rooms
    int m_nUnplacedCards = 0;
    int m_nPlacedWithoutRoom = 0;  ///< placed cards with a room slot (with rooms to choose) left empty
    int m_nCards = 0;          ///< the year's cards
    double m_dSeconds = 0.0;   ///< the run's wall time
    long long m_nTries = 0;
    int m_nBrokenWishes = 0;   ///< rules given as wishes that the result breaks
    int m_nWinningPass = 0;    ///< the pass whose result was kept (0: the first)
    std::string m_strSavedName;  ///< the copy's file name ("plan_1.pux")
    bool m_bSaved = false;
};

/// The saved copy's name: the title without a ".pux" ending, "_" and the run number, ".pux";
/// only the file name part of the title counts, so the copy lands in the current folder.
std::string GetBatchCopyName(const std::string& strTitle, int nRun);

/// One generation run of the document with the engine parameter text (the user's layer):
/// logs, generates with the fixed seed of a non-random run unless the text sets one, saves the
/// copy, appends the figures, rewrites "final.txt". pProgress: where the progress line goes
/// (shown only on a terminal); null for none.
SBatchRunResult BatchGenerateDocument(CPuxDoc& doc, const std::string& strEngineText, SBatchTotals& totals,
                                      std::FILE* pProgress);

/// The batch over the documents in order. Returns the exit code: 0, or 1 when "final.txt"
/// cannot be written (the message "Cannot open file: " and the path go to err).
int RunBatchGeneration(const std::vector<CPuxDoc*>& docs, const std::string& strEngineText, std::ostream& err);
