#pragma once
// The generator's front door: what the program around the engine uses to generate a
// timetable. A request (the year, the caller's engine text, seed, threads, time limit,
// the host, a progress line, copies of the year for passes side by side) goes in; one
// call builds the model, runs it and writes the result into the year's cards; a result
// (placed and unplaced cards, tries, time, broken wishes, error items) comes out.
//
//   SGenerateResult result = Generate(request);       // on the calling thread
//
// A window that shows a run while it goes makes a CGeneration, runs it on a worker thread
// and reads its figures, stops it or lets it finish its pass from the window's thread.
// Everything behind this door (the generator object CAlgoritmus, its helpers, variables,
// placement units and the batch pass runner) belongs to the engine; the program includes
// this header and the host interface (IGeneratorHost.h, included here), and the other
// headers of this folder (the check's error items, the generation test's runs, the
// teachers' gaps), nothing else.

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/CFastObList.h"
#include "engine/model/IGeneratorHost.h"

class CAlgoritmus;
class CKarta;
class CRok;

/// The bits of SGenerateRequest::m_nRunFlags.
inline constexpr int kGenerateModeMask = 0xFF;         ///< the generation mode (the year's)
inline constexpr int kGenerateKeepPlacement = 1 << 8;  ///< prefer the present placement
inline constexpr int kGenerateNoPlacement = 1 << 11;   ///< prepare only: improve the placed cards

/// What to generate and how.
struct SGenerateRequest {
    CRok* m_pRok = nullptr;  ///< the school year; its cards get the result
    /// The records to generate (cards, lessons, classes, teachers, rooms, ...); empty: the
    /// whole year. Not owned.
    CFastObList m_objects;
    /// The caller's engine text ("key=value ..."), read after the user's own settings of the
    /// host; seed, threads and time limit below are read after it.
    std::string m_strEngineText;
    int m_nSeed = 0;        ///< the run's seed ("rndseed"); 0: the settings' (a fixed seed unless random)
    int m_nThreads = 0;     ///< generator threads ("threads", 1..8); 0: the settings'
    int m_nTimeLimit = -1;  ///< seconds for the whole run ("stoptime"); -1: the settings'
    int m_nRunFlags = 0;    ///< kGenerate...
    /// The host of the run (settings, messages, progress); null: the installed host.
    IGeneratorHost* m_pHost = nullptr;
    /// The progress sink of a run without a window: a terminal stream that gets one line of
    /// progress (placed units, points, tries per second, time) a few times a second. Null, or a
    /// stream that is not a terminal: none.
    std::FILE* m_pProgressLine = nullptr;
    std::string m_strTitle;  ///< the progress line's label (the timetable's title)
    /// A batch run (no window): with engine batch mode 1 and several threads its passes run
    /// side by side in helper processes forked from this one (CBatchPassRunner); false: the
    /// passes run one after another.
    bool m_bPassesSideBySide = false;
    /// The result also gets the cards' run counters and the cards left over (a window's run).
    bool m_bWithCardDetails = false;
    /// The result also gets the error items of the result message (unplaced units, broken
    /// rules and wishes) as lines.
    bool m_bWithErrorItems = false;
};

/// What a run gives.
struct SGenerateResult {
    bool m_bBuilt = false;      ///< the model was built (false: the year exceeds its limits, or stopped before)
    bool m_bSucceeded = false;  ///< the last pass placed every unit and was not stopped
    int m_nCards = 0;           ///< the year's cards
    int m_nPlaced = 0;          ///< cards on the timetable after the run
    int m_nUnplaced = 0;        ///< cards off the timetable after the run
    /// Placed cards that leave a room slot of their lesson empty (a slot that asks for a room):
    /// the cards the result line names "without a room"; of a run for chosen records, only
    /// the cards it placed.
    int m_nWithoutRoom = 0;
    /// Of those, the cards that leave empty a slot with rooms to choose from: a run stopped
    /// before it found them rooms. A slot kept to a room that does not exist (the home
    /// classroom of a class that has none) has nothing to choose from and stays empty; its
    /// card is placed as a user sees it.
    int m_nLackingRoom = 0;
    int m_nUnplacedUnits = 0;   ///< placement units the run gave up (positions and room slots)
    /// Room slots of placed cards that got their room after the search: a pass cut short (a
    /// limit, a stop) had not reached them.
    int m_nRoomsGiven = 0;
    int m_nRelaxed = 0;         ///< rules the search counts as broken (relaxed)
    std::int64_t m_nTries = 0;
    std::int64_t m_nSearchSteps = 0;  ///< branchings and moves of the kick-out searches
    std::int64_t m_nTimeMs = 0;       ///< wall time of the run, model build included
    std::int64_t m_nCpuMs = 0;        ///< processor time of the run
    int m_nBrokenWishes = 0;          ///< rules given as wishes that the result breaks
    /// A run that only improves a placed timetable (run flag 0x800): the points per week the
    /// timetable check counted before its improvement and those of the timetable it kept; -1
    /// when the run did not get as far (stopped, or a run that places).
    std::int64_t m_nImprovedFrom = -1;
    std::int64_t m_nImprovedTo = -1;
    int m_nWinningPass = 0;           ///< the batch pass whose result was kept (0: the first)
    int m_nHelpers = 0;               ///< passes side by side: the helpers that ran beside the caller
    /// Passes that ended without placing every card (every worker's; with the passes side by side
    /// a helper's pass counts once it ended, and the winner's number says nothing of them).
    int m_nFailedPasses = 0;
    /// One worker: the tries of every pass, the result's and the failed ones; -1 with passes
    /// side by side (the helpers' stopped passes are not counted anywhere).
    std::int64_t m_nAllTries = -1;
    std::string m_strError;           ///< why the run could not run (the model's limits); empty otherwise
    /// The warnings the model raised while it was built (a rule it cannot hold as set, a
    /// setting it does not know), one line per text in the order first raised: the text, then
    /// the records it names ("text: 5.A, 5.B and 3 more"); the note that names the engine
    /// settings in use is not among them.
    std::vector<std::string> m_warnings;
    /// With m_bWithErrorItems: the result message's lines (unplaced units, broken rules, broken wishes).
    std::vector<std::string> m_errorItems;
    /// With m_bWithCardDetails: per card, its units' tries, the kick-outs charged to them and
    /// the kick-out steps in which they failed.
    std::map<const CKarta*, std::int64_t> m_cardCounters;
    /// With m_bWithCardDetails: the cards left over, the one being placed when the run ended
    /// first, each once.
    std::vector<CKarta*> m_problemCards;
};

/// What a window shows of a running generator: one reading.
struct SGeneratorFigures {
    int nProgressPos = 0;
    int nProgressMax = 0;
    int nPassPos = 0;
    int nPassMax = 0;
    std::int64_t nTries = 0;
    std::int64_t nStartMs = 0;  ///< steady clock at the run's start (ms)
    int nUnplaced = 0;
    int nRelaxed = 0;
    std::array<int, 8> aViolations{};  ///< by importance 0..7
    bool bOptimizing = false;          ///< every card is placed; the run only improves
    CKarta* pCard = nullptr;           ///< the card being placed
    int nCardDen = -1;                 ///< its day index when it was shown; -1 not placed
    int nCardPeriod = -1;              ///< its period then
    int nMaxKickOuts = 40;             ///< scale of the card strip
    std::string strStatus;             ///< the generator's status text (read under its lock)
};

/// One generation that other threads may watch and stop.
class CGeneration {
public:
    explicit CGeneration(SGenerateRequest request);
    ~CGeneration();
    CGeneration(const CGeneration&) = delete;
    CGeneration& operator=(const CGeneration&) = delete;

    /// Builds the model and runs it on the calling thread; the year's cards get the result.
    /// Once only.
    SGenerateResult Run();
    /// Stops the run at its next step (any thread; also before the model exists).
    void Stop();
    /// Lets the run finish its current pass and end (any thread).
    void FinishPass();
    /// The model exists (its build has ended); any thread.
    bool HasModel() const;
    /// Reads the running generator's figures (any thread); false before its model exists.
    bool ReadFigures(SGeneratorFigures& f) const;
    /// After the run: the model is not freed but kept until the process ends when the process
    /// leaves its freeing to its end (IsFreeingLeftToProcessEnd: a batch run's last file, after
    /// its save); otherwise it is freed with this object. Its threads end here.
    void LeaveModelToProcessEnd();

private:
    SGenerateRequest m_request;
    std::unique_ptr<CAlgoritmus> m_pOwned;
    std::atomic<CAlgoritmus*> m_pAlg{nullptr};
    std::atomic<bool> m_bStopped{false};
    mutable std::mutex m_mutex;  ///< the model's birth against Stop
    bool m_bRan = false;
};

/// The one call: builds, runs and answers the result (CGeneration(request).Run()).
SGenerateResult Generate(const SGenerateRequest& request);
