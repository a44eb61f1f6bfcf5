#pragma once
// CAlgoritmus: the timetable generator, one object per generation over one school
// year. It owns the solver model of the year (helpers with their decision variables,
// areas and constraints), the engine settings (its base SEngineSettings), the placement
// units and the search state, and it is the context every helper, variable, constraint
// and node reaches through its back-pointer. It is built by the front door
// (engine/Generator.h: the program's batch and window runs), by each slave thread and
// each batch pass side by side for its own copy of the year, and by the engine's checks
// and analysis tools; it is never stored. The program outside the engine never sees it.
//
// Files: CAlgoritmus.cpp (construction, lists, helpers by record, warnings, draft
// mode, the class filter), CAlgoritmus_Engine.cpp (the engine settings, their text
// and the thread count).

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/CFastObList.h"
#include "core/XMLNode.h"
#include "engine/expressions/CPlochaServices.h"
#include "engine/model/CGenerThread.h"
#include "engine/model/CGeneratorRandom.h"
#include "engine/model/EngineSettings.h"
#include "engine/model/GeneratorTimers.h"
#include "platform/CObject.h"

class CAlgRiesenie;
class CBacktrack;
class CCheck;
class CHelper;
class CKarta;
class CKartaHelper;
class CMiniHelper;
class CMCMaster;
class CParameter;
class CPriebeznyProblem;
class CPodmWarning;
class CRok;

/// A point of the placement loop where the model is whole (between two units): the passes of
/// a batch side by side start their helpers there, from the running pass's own process. The
/// loop calls Reached when m_bDue is set; Reached may stop the pass (m_bAbort).
class CRunSafePoint {
public:
    virtual ~CRunSafePoint() = default;
    std::atomic<bool> m_bDue{false};
    /// The caller's tries in its pass at which Reached is called as well (-1: never); read and
    /// written by the caller's thread only.
    std::int64_t m_nDueTries = -1;
    virtual void Reached() = 0;
};
class CRokHelper;
class CSInteger;
class IGeneratorHost;
class IGeneratorProgress;

/// The kinds of helpers, one owning list each, in the order of the list of all helpers.
enum HelperKind : int {
    HelperKindBudova = 0,
    HelperKindPredmet,
    HelperKindTypPredmetu,
    HelperKindUcebna,
    HelperKindTrieda,
    HelperKindDelenie,
    HelperKindSkupina,
    HelperKindTriedaPredmet,
    HelperKindUcitel,
    HelperKindHodina,
    HelperKindHodinaDelenie,
    HelperKindKarta,
    HelperKindZiak,
    HelperKindZiakSeminarPredmet,
    HelperKindSeminarPredmetSkupinaTried,
    HelperKindMnozinaUcebni,
    HelperKindRocnik,
    HelperKindCourseGroup,
    HelperKindCourseGroupSection,
    HelperKindCount,  ///< nineteen
};

/// Where an engine parameter text comes from. Only the user's own settings may set the
/// keys that make an upload carry the timetable file ("profile", "savefile").
enum EngineTextSource : int {
    EngineTextUser = 0,   ///< the application's text and "autogenerparam.txt"
    EngineTextOther = 1,  ///< a text given by the caller or stored in a document
};

/// The kick-out search as the repair test of the constraints sees it.
class IRepairSearch {
public:
    virtual ~IRepairSearch() = default;
    /// Runs the search (mode 2) with the collision as its only problem, within the limit of
    /// tries; true when it found a repair.
    virtual bool TryRepair(CKolizia2* pCollision, int nLimit) = 0;
};

/// The worker-thread count of the engine settings from the processor cores: with the
/// second table 4 cores give 3, 5 or more give 4, fewer give the count (spin-lock mode
/// 0); without it 7 or more give 7, 6 give 5, fewer give the count (mode 1). Then more
/// than 1000 lessons give 1, and more than 500 lessons or students cap 4 or more at 3.
int ComputeEngineThreadCount(int nCores, bool bSecondTable, int nLessons, int nStudents, int* pSpinLockMode);

/// The tokens of an engine text whose value is a range ("key=lo-hi", drawn anew for each
/// pass), blank-separated; empty when there are none.
std::string EngineTextRangeTokens(const std::string& strText);

class CAlgoritmus : public CObject, public CPlochaAlgoritmus, public CGenerThread, public SEngineSettings {
    DECLARE_DYNAMIC(CAlgoritmus)
public:
    /// Builds the generator over the year: the calendar figures, the root helper and the
    /// engine settings in their layers (constructor values, the mode's defaults, the batch
    /// file, the user's text, the caller's text). bAuxiliary marks a generator made for a
    /// check, an analysis or a quick model (one thread; with bWithProgress its own progress
    /// display). pThread is given by a slave thread only. pHost: null for the installed host.
    CAlgoritmus(CRok* pRok, const std::string& strParameters, bool bAuxiliary, CGenerThread* pThread,
                bool bWithProgress, IGeneratorHost* pHost = nullptr);
    ~CAlgoritmus() override;
    CAlgoritmus(const CAlgoritmus&) = delete;
    CAlgoritmus& operator=(const CAlgoritmus&) = delete;

    // --- the network's view -------------------------------------------------------------
    CHodinaHelperBase* GetHodinaHelper(const CHodina* pHodina) const override;
    /// Filter 0 passes every lesson; the bits 256, 512 and 1024 pass a lesson that has a group
    /// in the first, second or a later part of a division (of a listed class when a class list
    /// is given). Other bits do not restrict.
    bool MatchesClassFilter(int nFilter, CHodina* pHodina, const CFastObList* pObjects) const override;
    std::string GetLessonDebugName(const CHodina* pHodina) const override;

    // --- threads ------------------------------------------------------------------------
    int GetGenerThreadNumber() const override;
    CAlgoritmus* GetMasterAlgoritmus() const override;
    /// The generator whose school year answers the draft-mode questions: the master's,
    /// followed through every slave link.
    const CAlgoritmus* GetTopMaster() const;

    // --- engine settings (CAlgoritmus_Engine.cpp; the values are the base SEngineSettings) ----
    /// The defaults of a generation mode, the thread count from the processor cores, then
    /// t0, t1 and t2 times 3. With bThreadsLater the count is left at kEngineThreadsFromCores
    /// for the caller to settle once the texts are read (InitEngineLayers).
    void InitEngineSettings(int nMode, bool bThreadsLater = false);
    /// The thread count the processor cores give this year (the host's core count; with
    /// bSpinLockMode the spin-lock mode of the table too).
    int EngineThreadsFromCores(bool bSpinLockMode);
    /// m_nEngineThreads while no text has given the count and the cores are still to be asked.
    static constexpr int kEngineThreadsFromCores = 0;
    /// Parses blank-separated "key=value" pairs (comma, tab, CR and LF count as blanks) into
    /// the settings. A value "lo-hi" draws lo + k(hi-lo)/100 with k from the generator's own
    /// random source. With bRangesOnly only range values are applied (the others are accepted
    /// as they stand). Each illegal token adds the warning "Illegal advanced parameter: " and
    /// the token; a parse that accepted tokens adds "Using engine parameters: " and the list.
    void ParseEngineParameters(const std::string& strText, bool bRangesOnly, EngineTextSource source = EngineTextOther);
    /// Sets one engine key given as "key=value" (a text's source other than the user's own), as
    /// a token of the engine text does; false, and nothing set, for a token the text would refuse.
    bool SetEngineKey(const std::string& strToken);
    /// The importance keyword an "importance:" token set for a constraint class (the name
    /// compares without case); empty when none.
    std::string GetImportanceOverride(const std::string& strConstraintName) const;
    /// Every setting as "key=value" lines (the first key of each setting), in the key order.
    std::string GetEngineSettingsText() const;

    // --- draft mode ---------------------------------------------------------------------
    /// True exactly when draft mode is on and the group of the key is switched off.
    bool IsZlavaOff(int nKey) const;
    /// Outside draft mode bValueOutsideDraft; in draft mode true exactly when the group of
    /// the key is active and relaxed or mixed.
    bool IsZlavaSoft(int nKey, bool bValueOutsideDraft) const;

    // --- model build (CAlgoritmus_Build.cpp) --------------------------------------------------
    /// The named constant nodes ("ZakazanePozicie", "GlobalVolno", the break, minute and
    /// analysis nodes, the weekend nodes), registered on the root helper.
    void CreateNamedConstants();
    /// True when the year fits the model's fixed limits (terms, weeks, days, periods, room
    /// slots, card lengths); otherwise a warning names the first excess and the model stays empty.
    bool CheckModelLimits();
    /// One helper per building (or the default building), subject, subject type, room, class
    /// (with its divisions and groups), teacher and lesson (with its cards); the shared-room
    /// set; the list of all helpers. Nothing when the year exceeds the limits.
    void CreateHelpers();
    /// The group helpers' block wiring.
    void PrepareHelpers();
    /// The constraints of teachers, lessons, cards, subjects and rooms, in that order.
    void CreateConstraints();
    /// The advanced card relationships over their scope units (after the basic relationships).
    void BuildAdvancedRelationConstraints();
    /// Student mode: every course request's assignment rule and the sizes of the seminar sections.
    void CreateStudentConstraints();
    /// The heuristic constraints the generator derives from the data (the divisions' teachers).
    void CreateHeuristicConstraints();
    /// The lessons' terms and the cards' positions and rooms from the document, then the
    /// remembered values.
    void ReadDocumentValues();
    /// The values the last write-back remembered for the lessons' term variables and the
    /// students' section choices, where the document gave a variable no value of its own
    /// and the variable is not locked.
    void ReadRememberedValues();
    /// The build steps above in order (once), then every helper prepares its checks. The
    /// document is only read: what the model corrects, it corrects in its own state.
    void BuildModel();
    /// Cards placed where the model cannot hold them (outside the usable periods, on a day,
    /// week or term their lesson does not allow) are unplaced and unlocked in the model only.
    void DropInvalidPlacements();
    /// The "importance:" settings of the engine text on the checks of the named constraints.
    void ApplyImportanceOverrides();
    /// Writes the lessons' terms and the cards' positions and rooms into the document. A card
    /// locked in the model keeps its place (its rooms are written); the cards' texts stay.
    void ApplySolution();
    /// Writes one card's rooms into the document as the write-back does (a placed card only;
    /// nothing while the runs keep the document).
    void WriteCardRooms(CKartaHelper& karta);
    /// After the search: each room unit of the run whose card stands and whose slot is empty
    /// gets a room of its slot that the model takes there without a violated rule (not taken,
    /// not on the room's time off, every rule the room raises kept), of those the one that adds
    /// the fewest points (the first listed of equal ones); its card's rooms are written. Slots
    /// with no such room stay empty. Answers the rooms given.
    int GiveRoomsAfterSearch();
    /// Remembers the values of the lessons' term variables and of the students' section
    /// choices (a locked request aside) with the year, for the next generator.
    void WriteRememberedValues();
    /// The period-level node of the lessons' cards in a building's rooms.
    CSInteger* CreateBuildingNode(const CFastObList& lessons, CObject* pBudova, CFastObList* pOwner) override;
    /// Cuts the links between cards, rooms and the nodes that know them (before deletion).
    void ReleaseModelLinks();
    /// The owning list of a kind.
    const CFastDObList& GetHelpers(int nKind) const { return m_HelperLists[static_cast<std::size_t>(nKind)]; }
    /// A named constant node of the root helper, or null.
    CSInteger* GetNamedNode(const std::string& strName) const;
    /// The card helpers whose lesson lists the teacher, in card order (a card once for each
    /// time its lesson lists the teacher); empty for none. The index behind it is made from
    /// every card helper at the first ask after the card helpers changed.
    const std::vector<CKartaHelper*>& GetTeacherCards(const CObject* pTeacher);

    // --- model -------------------------------------------------------------------------
    /// A new warning constraint under the helper of the object (the root helper when the
    /// object has none): class name "CPodmWarning", the display text, the settings object,
    /// settings page and help id (when not empty), and the problem kind recorded.
    CPodmWarning* AddWarning(int nProblemKind, const std::string& strText, CObject* pObject,
                             const std::string& strSettingsPage, const std::string& strHelpId);
    /// Appends a helper to the owning list of its kind (the generator deletes it).
    void AddHelper(int nKind, CMiniHelper* pHelper);
    /// Makes the helper the one that stands for the record (the record's helper query).
    void SetHelperFor(const CObject* pRecord, CMiniHelper* pHelper);
    /// The helper that stands for the record, or null.
    CMiniHelper* GetHelperFor(const CObject* pRecord) const;
    /// The same as a helper class; null when the record's helper is of another class.
    template <class T>
    T* GetHelperAs(const CObject* pRecord) const {
        return DynamicDowncast<T>(GetHelperFor(pRecord));
    }
    /// The placement unit at the current depth of the search order; null outside it.
    CObject* GetCurrentSearchItem() const;
    /// The warning constraints that found a problem, in creation order.
    void CollectWarnings(std::vector<const CPodmWarning*>& out) const;
    /// The texts of the warning constraints that found a problem, in creation order.
    void CollectWarningTexts(std::vector<std::string>& out) const;
    CRok* GetRok() const { return m_pRok; }
    CRokHelper* GetRootHelper() const { return m_pRootHelper.get(); }
    IGeneratorHost& GetHost() const { return *m_pHost; }

    // --- randomness -----------------------------------------------------------------------
    /// The next value of the generator's own random source, 0 .. CGeneratorRandom::kMax.
    int Rand() { return m_Random.Next(); }
    /// Seeds the generator's own random source (the run seed before each pass).
    void SeedRandom(std::uint32_t nSeed) { m_Random.Seed(nSeed); }
    /// The generator's own random source (the kick-out search opens its path streams on it).
    CGeneratorRandom& GetRandom() { return m_Random; }

    // --- links to the outside -----------------------------------------------------------------
    CRok* m_pRok;
    CGenerThread* m_pThread;             ///< the slave thread that owns this generator; null for the master's
    bool m_bAuxiliary;
    bool m_bWithProgress;
    std::string m_strOwnParameters;      ///< the constructor's text (handed to the slave threads)

    // --- model lists ---------------------------------------------------------------------
    CFastObList m_lstVztahy;             ///< switched-on basic card relationships (not owned)
    CFastObList m_lstVztahyAdv;          ///< switched-on advanced card relationships (not owned)
    std::array<CFastDObList, HelperKindCount> m_HelperLists;  ///< helpers by kind (owned)
    CFastObList m_lstAllHelpers;         ///< the root helper, then the kind lists in order (not owned)
    CFastObList m_lstPrepareOrder;       ///< helpers in the order their checks are prepared
    CFastObList m_lstParametre;          ///< every decision variable (owned by their helpers)
    CFastObList m_lstPseudoParametre;    ///< the internal variables among them
    CFastDObList m_lstPriebezneProblemy; ///< placement units (owned)
    CFastObList m_lstSearchOrder;        ///< the placement units in search order
    CFastObList m_lstViolatedChecks;     ///< checks now violated, kept by the checks
    IRepairSearch* m_pRepairSearch = nullptr;  ///< the kick-out search's repair test (not owned); null none

    // --- named constant nodes (owned by m_lstNamedNodes) -------------------------------------
    CFastDObList m_lstNamedNodes;
    CSInteger* m_pZakazanePozicie = nullptr;   ///< 1 at the positions no card may use
    CSInteger* m_pGlobalVolno = nullptr;       ///< 4 at the usable positions, 0 elsewhere
    CSInteger* m_pGlobalDni = nullptr;         ///< per day, the usable positions
    CSInteger* m_pPrestavkaPredHodinou = nullptr;      ///< 1 at a period that follows a break
    CSInteger* m_pVelkaPrestavkaPredHodinou = nullptr; ///< 1 at a period that follows a big break
    CSInteger* m_pHodinaMinut = nullptr;       ///< the length of each period in minutes
    CSInteger* m_pZeroW = nullptr;
    CSInteger* m_pZeroD = nullptr;
    /// The lessons' calendar constants (CHodinaHelper::BuildCalendarNodes), one chain for each
    /// set of the terms, weeks and days its definitions allow (the unions' masks), owned by
    /// m_lstNamedNodes: most lessons of a school share one.
    std::map<std::array<int, 3>, std::array<CSInteger*, 5>> m_LessonCalendarNodes;
    /// The lessons' card counts (year-level constants), one node for each count.
    std::map<int, CSInteger*> m_LessonCountNodes;
    CSInteger* m_pZeroH = nullptr;
    CSInteger* m_pOneH = nullptr;
    CSInteger* m_pVikend = nullptr;            ///< D: 1 on the sixth and later days of the week
    CSInteger* m_pVikendH = nullptr;
    CSInteger* m_pPracovnyDen = nullptr;       ///< D: 1 on the first five days of the week
    CSInteger* m_pPracovnyDenH = nullptr;
    std::array<CSInteger*, 3> m_aAnalyzePozicie{};  ///< classes, teachers, rooms
    bool m_bModelRefused = false;              ///< the year exceeds the limits: no helpers
    int m_nDroppedPlacements = 0;              ///< document placements the model did not take
    bool m_bModelBuilt = false;                ///< BuildModel has run (the constructor runs it)
    /// The runs keep their result in the model and never write it into the year (the
    /// generation test and the analyses work on the model as their copy of the timetable).
    bool m_bKeepDocument = false;

    // --- calendar figures ----------------------------------------------------------------
    int m_nTermCount = 1;
    int m_nWeekCount = 1;
    int m_nDenCount = 1;
    int m_nPeriodCount = 1;              ///< raised to the end of the latest placed card
    int m_nMinPeriodMinutes = 1000;      ///< shortest period in use, in minutes
    int m_nMaxPeriodMinutes = 1;         ///< longest period in use, in minutes

    // --- randomness --------------------------------------------------------------------------
    std::uint32_t m_nSeed = 0;           ///< the seed of the current run
    /// Added to the pass number in each pass's seed: a one-pass run that stands for pass k of
    /// a batch (the passes of a batch run side by side) sets k.
    int m_nPassOffset = 0;
    /// Above 0: the placement loop stops, as at a limit, once the pass has made more tries (a
    /// helper of the passes side by side cuts its long passes so).
    std::int64_t m_nPassTriesCap = 0;
    /// The larger budget ("t2") and the kicks per step ("maxk") of the run, kept by the outermost
    /// run while its passes go on: each pass starts from them, and a pass that widens them
    /// ("widenafter") widens these, never a widened pass's values.
    bool m_bPassBasesKept = false;
    bool m_bPassWidened = false;  ///< this pass runs with the wider budgets
    /// The pass's placement loop caps its placements at the early caps ("earlycap"): its
    /// kick-out steps left until they end (0: not, or no longer).
    int m_nEarlyCapStepsLeft = 0;
    /// What the pass learnt of its larger-budget placements for the learnt cap ("t2cap=-1"):
    /// each sample's tries and outcome (in a smaller pass at the ceiling, "capceiling", or
    /// uncapped without one; in a pass over "capunits" units at "bigcap", to teach "midcap" or
    /// "bigcaplearn"), and the tries and kick-out steps at the pass's start (or at its widening,
    /// which starts the learning again).
    std::vector<std::pair<int, bool>> m_CapSamples;
    int m_nCapSearches = 0;
    /// The larger-budget placement under way is a sample of the learning (its tries and outcome
    /// go to m_CapSamples).
    bool m_bCapSample = false;
    std::int64_t m_nCapFirstKickTries = -1;  ///< the pass's tries at its first kick-out step (-1: none yet)
    std::int64_t m_nCapStartTries = 0;
    std::int64_t m_nCapStartKicks = 0;
    int m_nPassBaseT2 = 0;
    int m_nPassBaseMaxKick = 0;
    /// Steady clock (us) at the start of the whole batch whose pass this run is; 0: the run's
    /// own start. The time limit counts from it, so a later pass gets only what is left.
    std::int64_t m_nBatchStartUs = 0;
    /// Called between units of the placement loop when it is due; null: none.
    CRunSafePoint* m_pSafePoint = nullptr;
    std::uint32_t m_nRandomCounter = 0;  ///< counter of the run's mixed random values

    // --- search state ------------------------------------------------------------------------
    int m_nDepth = 0;                    ///< index in the search order of the unit being placed
    int m_nDepthShown = 0;
    std::atomic<bool> m_bAbort{false};   ///< set from another thread; the search ends at its next step
    std::atomic<bool> m_bFinish{false};  ///< the finishing time is up: remaining units are given up
    int m_nRunMode = 0;
    int m_nSearchFlags = 0;              ///< bit 10: no kick-out and at most 150 tries; bit 11: no placement pass

    // --- counters ----------------------------------------------------------------------------
    int m_nUnplaced = 0;                 ///< units given up
    int m_nViolated = 0;                 ///< violated checks that are not disabled
    std::array<int, 8> m_aViolatedByType{};
    std::array<int, 8> m_aReferenceByType{5504, 5504, 5504, 5504, 5504, 5504, 5504, 5504};
    std::int64_t m_nTries = 0;
    std::int64_t m_nTriesOptimization = 0;
    /// The last pass without placement: the check's points per week it found and those of the
    /// timetable it kept (-1 while no such pass has ended its improvement).
    std::int64_t m_nImprovedFrom = -1;
    std::int64_t m_nImprovedTo = -1;
    std::int64_t m_nMoves = 0;
    std::int64_t m_nReturns = 0;

    // --- master and slave threads (engine/search/CMCMaster.cpp) ---
    /// Starts the slave threads once, when several cores are allowed and more than one
    /// engine thread is set (never in a slave). False, with m_strThreadError, when a slave
    /// could not build its model; the slaves are then stopped and the run must end.
    bool StartMaster();
    /// The master of the slave threads; null when none.
    CMCMaster* GetMCMaster() const { return m_pMCMaster.get(); }
    std::unique_ptr<CMCMaster> m_pMCMaster;
    std::int64_t m_nThreadMismatches = 0;  ///< split results that differed between threads (under the monitor)
    std::string m_strThreadError;          ///< why the slave threads could not start

    // --- kick-out search ---
    /// Deletes every record in the list of new collision records and empties it.
    void ClearCollisions();
    std::unique_ptr<CBacktrack> m_pBacktrack;  ///< the kick-out search (made at the end of BuildModel)
    int m_nBacktrackMode = 0;            ///< 0 first solution, 1 weight learning, 2 unlock test, 3 best points
    // The collecting flag and the list of new collision records are the network's
    // m_bCollectKolizie and m_lstKolizie.
    std::int64_t& m_nPoints = m_nBody;   ///< current points, lower is better (the checks keep the total)
    std::int64_t m_nTriesGiven = 0;      ///< the budget of the running kick-out search
    std::int64_t m_nTriesUsed = 0;       ///< tries it has used so far
    std::int64_t m_nFirstMrtvaTries = -1;  ///< tries counter at the first give-up of a unit; -1 none
    CPriebeznyProblem* m_pWatchedUnit = nullptr;  ///< charged the tries of every unit search; null none
    std::uint64_t m_nStatBranchings = 0;           ///< branchings of the kick-out search
    std::uint64_t m_nStatBranchingsOwnCheck = 0;   ///< branchings at a unit's own check
    std::uint64_t m_nStatMovesEvaluated = 0;
    std::uint64_t m_nStatMovesQuickRejected = 0;   ///< rejected by their quick check
    std::uint64_t m_nStatMovesApplied = 0;         ///< applied for evaluation
    std::uint64_t m_nStatMovesIndirect = 0;        ///< indirect moves evaluated
    std::uint64_t m_nStatSlaveBranchings = 0;      ///< branchings done by slaves (split search; not built)

    // --- run driver and placement loop ---
    // CAlgoritmus_Run.cpp (the run and its passes, the run clock, the result message),
    // CAlgoritmus_Loop.cpp (the main loop, kick-out steps, progress), CAlgoritmus_Optimize.cpp
    // (the end optimisation of points and the steps that prepare the checks for it),
    // CAlgoritmus_Errors.cpp (error items of the timetable check).
    /// Generates the variables of the objects (year, cards, lessons, classes, teachers, rooms,
    /// subjects, students, course requests, variables). Bits 0..7 of the flags: the generation
    /// mode; RunFlagKeepPlacement, RunFlagNoKickOut, RunFlagNoPlacement as named;
    /// RunFlagOptimizeOnly: no placement, only the penalty end optimisation. True when the last
    /// pass placed every unit and was not stopped. A room slot with no room to choose from is
    /// no unit: it stays empty and never fails a pass.
    bool Run(const CFastObList& objects, int nFlags);
    /// Mode 0 for one object (none: an empty list); when not successful, the document objects of
    /// the units left unplaced go into the list (once each). The list is emptied first.
    bool RunForObject(CObject* pObject, CFastObList& out);
    /// RunForObject with no object.
    bool RunAll();
    /// The result message of the last run: the title, a blank line, the unplaced units and the
    /// violated rules (at most 10 lines each, then "..."), shown by the host; its answer.
    int ReportResult(const std::string& strTitle, int nType);
    /// The lines of the result message without the title (CR LF after each line).
    std::string FormatResultLines();
    /// The run seed, the random counter, this thread's clocks; with bReset the statistics.
    void StartRunClock(bool bReset);
    /// The wall time and this thread's CPU times since StartRunClock.
    void StopRunClock();
    /// One pass over the search order; true when every unit is placed and no limit stopped it.
    bool RunMainLoop();
    /// Twice "t2" (when positive) and half "maxk" (not below "mink") for the rest of the pass,
    /// once a pass.
    void WidenPassBudgets();
    /// Places units directly from the current depth on with the small budget; false at the
    /// first failure (the depth then points at it).
    bool PlaceDirect();
    /// The larger-budget placement of the current unit (with relaxation when enabled).
    bool PlaceWithTries();
    /// The try cap of the next larger-budget placement ("t2cap"; 0: none).
    int LargerBudgetCap();
    /// Whether capping the placements of m_CapSamples at nCap saves at least the tries of the
    /// kick-out steps its lost successes would cost, each priced at the pass's tries per step
    /// (counted from its first step when bSinceFirstKick) times dPrice.
    bool CapPays(int nCap, bool bSinceFirstKick = false, double dPrice = 1.0) const;
    /// Forgets what the pass learnt for the learnt cap.
    void ResetCapLearning();
    /// Kicks out earlier units that collide with the current one and moves it back.
    bool KickOut();
    /// The search order from nFrom on: the units there before p that are not marked taken off
    /// (m_bKickedNow), the unit, the units moved, then the rest from p that are neither; gives
    /// the unit's new place (the kick-out step and the eviction step).
    int OrderUnitThenMoved(int nFrom, int p, CPriebeznyProblem* pUnit, const std::vector<CPriebeznyProblem*>& moved);
    /// The units whose placements collide with the current unit, cut to the configured size.
    void CollectKickCandidates(CFastObList& out);
    /// Recounts the unplaced units and the violated checks; copies the reported figures.
    void ReportProgress(bool bFinal);
    /// Empties the list (deleting its items) and fills it with a points summary item first,
    /// then the error items of the kind.
    void BuildErrorList(CFastObList& items, int nKind, bool bFilter);
    /// Appends the error items of a report kind (1..6); bFilter keeps only those of the
    /// objects selected in the document's view. Every rule is judged by its own limit: the
    /// allowances that let the search go on past a wish do not hide a broken wish here.
    void CollectErrors(CFastObList& items, int nKind, int nFilter);
    /// The constraints that the current state breaks and that the user gave as wishes
    /// (importance low, normal or high), judged as the after-run report (kind 4) judges them.
    int CountBrokenWishes();
    /// Merges items that say the same thing into one item per key (the sum of their points).
    void GroupErrorItems(CFastObList& out, const CFastObList& items);
    /// Runs of four or more equal consecutive items become one summary item.
    void MergeRepeatedErrorItems(CFastObList& items);
    /// The unit whose number is m_nWatchUnit, or null.
    CPriebeznyProblem* FindWatchUnit() const;
    /// The points divided by terms x weeks, rounding toward zero.
    std::int64_t PointsPerWeek() const;
    /// Counts the violated checks that are not disabled, in total and by importance.
    void CountViolatedChecks();

    // the end optimisation of points (CAlgoritmus_Optimize.cpp)
    /// By m_nEngine_OptimalizujBody: 0 tightening, 1 penalty, 2 or 3 weight, else nothing.
    void OptimizePoints();
    void OptimizeByTightening();
    /// The points per week as the timetable check counts them over the present values.
    std::int64_t CheckedPointsNow();
    /// A pass without placement: the end optimisation over the placed timetable, kept only when
    /// the check's points do not rise (else every variable goes back to its value before).
    void ImprovePlacedTimetable();
    void OptimizeByPenalty();
    void OptimizeByWeight();
    /// Every variable must be assigned.
    void RequireAll();
    /// Every variable must stay assigned exactly when it is assigned now.
    void RequireAssignedNow();
    /// Every free variable takes its stored value.
    void RestoreStoredValues();
    /// The same for the variables of the list.
    void RestoreStoredValuesOf(const CFastObList& parameters);
    /// "startstate": the values the run's passes start from (CAlgoritmus_StartState.cpp).
    void SetPassStartValues(const CFastObList& parameters);
    /// Soft checks get their last-resort threshold as tolerance everywhere (unless skipped);
    /// relaxed checks without one go back to no tolerance.
    void RefreshChecks(bool bSkipThresholds);
    /// Every check raises its tolerance to its present excess; with a list, one record each.
    void RelaxChecks(CFastObList* pRecords);
    /// Lowers the raised tolerances of the records step by step with kick-out searches.
    void TightenAllowances(const CFastObList& records, int nTries, bool bCounting, bool bKeepLevel);
    /// One best-points search (mode 3) that the check's violation count falls below
    /// nViolations; its best solution is set when it beats the points before. True then.
    bool OptimizeRunBest(CCheck& check, int nViolations);
    /// The failure dump: the unit's larger-budget search once more with the search's log on
    /// (written to "backtrack.txt" when developer files are asked for); the result written back.
    bool RunFailureDump();
    /// The collision shares of the units whose placements collide with the unit: each value of
    /// its variable is tried, and every placed unit that a move of a raised collision would
    /// move or kick out gets its part of that value's collisions.
    void ProbeCollisionShares(CPriebeznyProblem* pUnit);
    /// The value order of the cards tied by the together rule ("tiedorder"): the key when 0 or
    /// above; below 0 by the rule: 1 where the rule of "hardperday" fires (TeacherDayWeight above
    /// 0), else 0.
    int TiedOrder() { return m_nengine_tiedorder >= 0 ? m_nengine_tiedorder : TeacherDayWeight() > 0 ? 1 : 0; }
    /// The cards tied to the card by the together rule (CheckTypeTogether): for each other area of
    /// each together check with an area that holds the card's lesson, that area's cards of the
    /// card's length (all its cards when none has it), one list per such area, each list once;
    /// made for every card at the first call.
    const std::vector<std::vector<CKartaHelper*>>& TiedPartnersOf(const CKartaHelper& card);
    /// "tiedorder": the share of the card's tied areas (TiedPartnersOf) that have a card starting
    /// at the place or an unplaced card that could start there with nothing in its way (its quick
    /// check at 0); 0 for a card tied to none.
    double TiedPartnersAbleAt(const CKartaHelper& card, int nWeekKey, int nDayKey, int nPeriod);
    /// Takes back the changes made since the trail's level opened and closes the level: from
    /// the trail when the level is whole (its cells and the points' total nBody put back, then
    /// fnUndo runs with the network frozen, for what lives outside the network), otherwise by
    /// fnUndo propagating the reverse change. True when the trail gave them back.
    template <class FUndo>
    bool TakeBackTrailLevel(const STrailMark& mark, std::int64_t nBody, FUndo&& fnUndo) {
        if (!IsTrailWhole(mark)) {
            fnUndo();
            CloseTrail(mark);
            return false;
        }
        RestoreTrail(mark);
        m_nBody = nBody;
        struct SFrozen {
            CAlgoritmus& m_alg;
            const STrailMark& m_mark;
            SFrozen(CAlgoritmus& alg, const STrailMark& mark) : m_alg(alg), m_mark(mark) { m_alg.m_bNetworkFrozen = true; }
            ~SFrozen() {
                m_alg.m_bNetworkFrozen = false;
                m_alg.CloseTrail(m_mark);
            }
        } frozen(*this, mark);
        fnUndo();
        return true;
    }
    /// "keepvalue": puts the unit back at the value a kick-out step took it off, when that value
    /// breaks nothing; false (and the unit as it was) otherwise.
    bool PlaceAtKeptValue(CPriebeznyProblem* pUnit);
    /// With the unit's variable set to a value and its collisions collected: the placed units those
    /// collisions' moves would move or kick out. A collision naming more than nWide units (above
    /// 0) names them only when it stays broken with the other collisions' units off. With
    /// bAllNamed a collision that names no unit answers false (the value cannot be freed).
    bool CollectValueUnits(CPriebeznyProblem* pUnit, int nWide, bool bAllNamed, std::set<CPriebeznyProblem*>& hit);
    /// Gives the unit up and counts it unplaced.
    void GiveUpUnit(CPriebeznyProblem* pUnit);
    /// Of the unit's values, the one whose collisions name the fewest placed units (each
    /// counted by how often these steps took it off before, plus a random part); those units
    /// in the list, in the units' order. False when no value can be freed by taking placed units off.
    /// pDayKey (when given) gets the day key the chosen value puts the unit's card on (0: none).
    /// pAvoid (when given): a value whose collisions name one of these units is passed over;
    /// nMaxUnits above 0: so is a value that names more units than that.
    /// pAll (when given) gets every value that could be freed, with its cost and its units.
    /// pSkip (when given, one entry a value): values known beforehand to be passed over by the
    /// rules above are not set at all.
    struct SValueUnits {
        double dCost = 0.0;
        int nValue = -1;
        std::vector<CPriebeznyProblem*> units;
    };
    bool ChooseFewestUnits(CPriebeznyProblem* pUnit, std::vector<CPriebeznyProblem*>& units, int* pDayKey = nullptr,
                           const std::vector<CPriebeznyProblem*>* pAvoid = nullptr, std::size_t nMaxUnits = 0,
                           std::vector<SValueUnits>* pAll = nullptr, const std::vector<char>* pSkip = nullptr);
    /// For an ejection chain's scan of the unit's values: 1 at each value where the placed cards
    /// that share one of the card's groups or teachers name more than nMaxUnits units, or one of
    /// avoid (each of them a collision that names it, so ChooseFewestUnits would pass the value over).
    /// Empty where the unit is not a card.
    std::vector<char> EjectClosedValues(CPriebeznyProblem* pUnit, const std::vector<CPriebeznyProblem*>& avoid,
                                        std::size_t nMaxUnits);
    /// One level of an ejection chain: the unit (off) placed at one of its values, the units in
    /// the way there taken off and placed the same way a level deeper; nCalls counts the values tried.
    bool EjectPlace(CPriebeznyProblem* pUnit, int nLevel, std::vector<CPriebeznyProblem*>& moved, int& nCalls,
                    int nBudget, std::int64_t nDeadlineUs);
    /// "ejectdepth": a unit taken off by a repair step that its own placement cannot put back is
    /// placed by a chain of ejections (CAlgoritmus_Eject.cpp): it takes one of the values whose
    /// collisions name the fewest placed units, those come off and are placed directly or the
    /// same way a level deeper; a value that fails is taken back and the next tried. No unit the
    /// chain has moved is taken off again. True when every unit of the chain stands; else the
    /// state goes back to what it was and false. nBudget: the tries of a unit's direct placement.
    bool EjectChain(CPriebeznyProblem* pUnit, int nBudget, std::int64_t nDeadlineUs);
    /// "evictloop": the placement loop's eviction step for a unit whose search failed
    /// (CAlgoritmus_Evict.cpp): the unit placed at the value whose collisions name the fewest
    /// placed units, those taken off and placed next; false where no value is free that way.
    bool EvictForUnit(CPriebeznyProblem* pUnit);
    /// The short chain before the unit's larger-budget search ("evictfirst", where the loop's chain
    /// runs after it): places the unit and every unit it moves within EvictFirstTries() tries, or
    /// leaves the timetable as it stood.
    bool EvictFirstForUnit(CPriebeznyProblem* pUnit);
    int EvictFirstTries() const;
    /// "evictloop" as set, or by the rule where it is below 0 (CAlgoritmus_Evict.cpp).
    int EvictLoopMode();
    /// The chains' levels: "ejectdepth" when set (0: no chains), else by the rule 4 where the
    /// period exchange's rule finds the students' weeks full (ExchangeForm), 0 elsewhere.
    int EjectDepth();
    /// Adds to the list the placed units of the cards that share a teacher with a daily
    /// minimum of periods with the unit's card and stand on the day (the whole teacher-day).
    void AddTeacherDayUnits(CPriebeznyProblem* pUnit, int nDayKey, std::vector<CPriebeznyProblem*>& units);
    /// With "hardfirst" (hundredths) each card position unit starts with so much more base,
    /// scaled by how contended its card is (the periods of the cards that share an
    /// at-most-one area with it, over the largest such count): the first order starts with
    /// the cards that have the fewest places left once others stand.
    /// nWeight is in hundredths (ContentionWeight when below 0); 0 adds nothing.
    /// With bNoTeachers the teachers' lessons are left out of the count (the groups and single
    /// rooms count).
    void AddContentionToUnits(int nWeight = -1, bool bNoTeachers = false);
    /// With "bigfirst" (hundredths) each card position unit starts with so much more base,
    /// scaled by its card's groups times its length over the largest: the first order starts
    /// with the long lessons of many groups, before the single lessons of the same groups.
    void AddSizeToUnits(int nWeight);
    /// Whether this run takes the block order ("blockorder"): by the rule, where some class keeps
    /// its teaching block (no gaps) and the first pass has at most 700 units; decided at the
    /// first pass, kept for the later ones.
    bool BlockOrder();
    /// The value order the search uses ("valuecompact", or the block order's in its pass).
    int ValueCompact() const {
        return m_nValueCompact >= 0 ? m_nValueCompact : m_nengine_valuecompact >= 0 ? m_nengine_valuecompact : 4;
    }
    /// The value order a run's pass starts with: the "valuecompact" key when set; else 4, but 0
    /// where the rule of the groups taught apart gives "hardfirst" its weight (HardFirstWeight).
    int RunValueCompact();
    /// Whether the search puts a card's positions that leave its class a hole last ("valuehole").
    bool ValueHole() const { return m_bValueHole; }
    /// Whether the search puts a card's positions that leave a full component's period with no
    /// cover its parts can still fill last ("coverorder", CoverLevelAt).
    bool CoverOrder() const { return m_bCoverOrder; }
    /// "coverorder": a new picture of the cards is taken at the next CoverLevelAt (the search
    /// calls it before it ranks a list of moves: the cards stand as they stood for the whole list).
    void BeginCoverRanking() { ++m_nCoverStamp; }
    /// "coverorder": for the card at (nWeekKey, nDayKey, nPeriod), 2 where every period it covers
    /// keeps an exact cover of its component that holds the parts standing there and the card's
    /// part, and whose other parts still have cards pending (an open cover); 0 where some period
    /// keeps none; 1 instead of 2 with "coverorder" 4 where a period's open covers left drop every
    /// one holding a pending part that has no more periods open than periods pending; -1 where the
    /// card lies in no component of full weeks whose covers were listed (CAlgoritmus_Blocks.cpp).
    int CoverLevelAt(const CObject* pKartaHelper, int nWeekKey, int nDayKey, int nPeriod);
    /// The weight "hardfirst" gives the contention (hundredths): the key when set, else by the
    /// rule: 100 where nearly every card belongs to a class held to one block a day whose groups
    /// are taught apart (no lesson holds two of them or the entire class), else 0. Decided once.
    int HardFirstWeight();
    /// The weight of the contention where the key "hardfirst" is not set and its rule gives none
    /// ("hardperday", hundredths): 300 (or the key when above 0) where nearly every teacher (nine
    /// in ten) is held to a maximum of periods a day and none has a limit of gaps, days or periods
    /// in a row; else 0. Decided once.
    int TeacherDayWeight();
    /// The contention's weight for the first order (AddContentionToUnits without a weight): the
    /// key "hardfirst" when set, else its rule's weight, else TeacherDayWeight.
    int ContentionWeight();
    /// The weight "bigfirst" gives the cards' size (hundredths): the key when 0 or above, else by
    /// the rule: 200 where the pass takes the block order (BlockOrder) and cards of two periods
    /// or more carry at least a quarter of the year's periods, else 0. Decided once.
    int BigFirstWeight();
    /// Whether this pass may learn a cap of its larger-budget placements ("capunits").
    bool LearntCapAllowed() const;
    /// Whether a pass starts with the early caps ("earlycap").
    bool EarlyCapsAllowed() const;
    /// The learnt cap of a pass of many units ("bigcaplearn"): nBig or a smaller one.
    int LearntBigCap(int nBig);
    /// The cap a learning pass's otherwise uncapped larger-budget placements take ("capceiling",
    /// none at or above "t2"; 0: none), the learnt cap lying below it.
    int LearntCapCeiling() const;
    /// Whether the present pass may widen its budgets: it has at most "widenunits" units
    /// (below 0: any number).
    bool WidenAllowed() const;
    /// How much a widened pass widens its larger budget, per cent of the run's "t2": "wident2"
    /// when 0 or above, else by the rule: 600 where the groups taught apart order the cards (the
    /// rule of "hardfirst", HardFirstWeight), else 200.
    int WidenT2Percent();
    /// Whether the present pass takes smaller kick-out steps ("smallmink" to "smallmaxk"): it
    /// has at most "smallunits" units (below 0: any number; 0: no pass).
    bool SmallStepsAllowed() const;
    /// With "exchange": places the pending card position unit by exchanging two windows of its
    /// card's length for the closed set of cards in its way (CAlgoritmus_Exchange.cpp); true when
    /// it stands placed with no check violated, else everything is as it was.
    bool TryExchangeForUnit(CPriebeznyProblem* pUnit, bool bTeachers = false);
    /// The repair's lane move (CAlgoritmus_Exchange.cpp): where no exchange of two windows places
    /// the pending card cleanly, one that leaves at most nWide cards in the way (named by the
    /// checks it breaks, or moved cards that do not fit at their new place) is made, those cards
    /// taken off and placed again by their own placement (budget nBudget) or an ejection chain;
    /// kept only when the pending card and every card it moved stand, else everything is as it
    /// was. Up to nTries such exchanges, the fewest cards in the way first.
    bool TryLaneMoveForUnit(CPriebeznyProblem* pUnit, std::size_t nWide, int nTries, int nBudget,
                            std::int64_t nDeadlineUs);
    /// The lane move's most cards in the way: "lanewide" where the exchange is on; 0 (off) by default.
    int LaneWide();
    /// The exchange's form: "exchange" when set (0 off, 1 over the students, 2 closed over the
    /// teachers too); below 0 by the rule, 2 where nearly every group's week is full, else 0.
    int ExchangeForm();
    /// Whether the placement loop tries the exchange ("exchangeloop": 1 whenever the exchange is
    /// on, below 0 when the rule switched it on, 0 never).
    bool ExchangeInLoop();
    /// The windows of a pending card that a chain of exchanges tries ("exchangechain", where the
    /// exchange is on; below 0: 12); 0: none.
    int ExchangeChainBlockers();
    /// A chain of exchanges for the pending card position unit: at up to nWindows of its windows
    /// where one or two cards stand in its way (students or a teacher), the fewest first, each
    /// of those is taken off and placed elsewhere by an exchange of its own, then the unit is
    /// placed (budget nBudget) or exchanged in; true when it stands with no check violated, else
    /// everything is as it was.
    bool TryExchangeChainForUnit(CPriebeznyProblem* pUnit, int nWindows, int nBudget);
    /// "blockunit": after pUnit came to stand placed at search-order position nAt, each other part
    /// of its card's rigid block without a card of that length at the card's period gets one of
    /// its pending cards of that length set there when that breaks nothing; those units move to
    /// just after nAt in the order. The number of cards so placed (CAlgoritmus_Blocks.cpp).
    int PlaceBlockMates(CPriebeznyProblem* pUnit, int nAt);
    /// "blockunit": the placed units of the cards of pUnit's block, of pUnit's card's length,
    /// standing at its card's period (pUnit placed), that may be taken off (not locked).
    void CollectPlacedBlockMates(CPriebeznyProblem* pUnit, std::vector<CPriebeznyProblem*>& out);
    /// "blockunit" with 16: places the pending block card pUnit (at search-order position nAt)
    /// together with one pending card of its length of each other part of its block, all at one
    /// period where none of them breaks anything (the values from a random one on); the mates move
    /// to just after nAt in the order. False, nothing changed, when there is no such period.
    bool PlaceBlockUnit(CPriebeznyProblem* pUnit, int nAt);
    /// "blockunit" with 32, inside the kick-out probe with pUnit's variable set for a moment: each
    /// pending mate of pUnit's block card (one card of its length of each other part) is set at the
    /// card's period for a moment too, and the placed units its violated collisions would move or
    /// kick out go to the end of hit; moved is scratch space.
    void ProbeBlockMatesAt(CPriebeznyProblem* pUnit, std::vector<CPriebeznyProblem*>& hit,
                           std::vector<CPriebeznyProblem*>& moved);
    /// The pending mates of pUnit's placed block card (one card of its length of each other part
    /// that has one pending) with their values at the card's period (CAlgoritmus_Blocks.cpp).
    void PendingBlockMatesAt(CPriebeznyProblem* pUnit, std::vector<std::pair<CPriebeznyProblem*, int>>& out);
    /// "blockunit" with 64: the block cards' values before a placement's search (empty when off)...
    void SnapshotBlockCards(std::vector<int>& values);
    /// ... and after it: each block card the search moved takes its mates that stood with it at its
    /// old period (and the search left there) to its new period where that breaks nothing. The
    /// number of mates moved.
    int FollowMovedBlockCards(const std::vector<int>& before);
    /// Whether "blockunit" is on and the year has blocks it uses.
    bool BlockUnitsInUse();
    /// "coverorder" with 16, inside the kick-out probe with pUnit's variable set for a moment: the
    /// placed units (not locked) sharing a cell with its card whose part lies in no exact cover
    /// with the card's go to the end of hit, so the step can take off what keeps the cell from
    /// being covered.
    void ProbeCoverBlockersAt(CPriebeznyProblem* pUnit, std::vector<CPriebeznyProblem*>& hit);
    /// Whether the year has a component of full weeks whose exact covers were listed (the
    /// components "coverorder" ranks by).
    bool HasCoverComponents();
    /// Sets the value to the pending unit's variable, kept only when none of the collisions the
    /// value raises is violated (the unit is then required); false and nothing changed otherwise.
    bool PlaceAtValueIfClean(CPriebeznyProblem* pUnit, int nValue);
    /// The placed units that the violated records of the collision list would move or kick out
    /// (not pUnit); false when a violated record names none.
    bool CollectViolationUnits(CPriebeznyProblem* pUnit, std::set<CPriebeznyProblem*>& hit);
    /// Takes a placed unit off the timetable (its variable unassigned and not required).
    void TakeOffUnit(CPriebeznyProblem* pUnit);
    /// The teacher-week move ("teacherweek", "teacherweekloop"; CAlgoritmus_TeacherWeek.cpp): the
    /// failing card position unit and every placed card of its teacher with a daily minimum of
    /// periods come off and are laid again by a depth-first search of at most nBudget tried
    /// values that keeps her rules with every card; the cards of other teachers in the way (at
    /// most a few) are taken off and listed in displaced, for the caller to place again. True
    /// when the unit and her week stand placed; else everything is as it was.
    bool TeacherWeekMove(CPriebeznyProblem* pUnit, int nBudget, std::vector<CPriebeznyProblem*>& displaced);
    struct STeacherWeekSearch;
    /// "teacherweekloop": the placement loop's teacher-week move for the unit at the loop's depth;
    /// the units it took off follow the unit in the order. True when the unit stands placed.
    bool PlaceByTeacherWeek(CPriebeznyProblem* pUnit);
    /// The units from the loop's depth on that are neither placed nor given up.
    int UnitsLeftToPlace() const;
    bool TeacherWeekLay(STeacherWeekSearch& search, std::size_t nLevel);
    /// "groupdays": whether the repair, stalled with units pending, goes on with group-day moves:
    /// the run has run so many seconds and the deadline (steady clock, microseconds) is ahead.
    bool GroupDaysDue(std::int64_t nDeadlineUs) const;
    /// The group-day move: every placed card of a pending card's classes (and of the classes
    /// those cards share groups with) on "groupdayscount" days drawn at random comes off; the
    /// pending cards of those classes are placed first (nFirstBudget tries), then the cards taken
    /// off (nReplaceBudget). pending becomes the units left unplaced. Returns the cards taken off.
    std::size_t GroupDaysMove(std::vector<CPriebeznyProblem*>& pending, int nFirstBudget, int nReplaceBudget);
    struct SGroupDaysLay;
    /// Whether the unit at nValue breaks no check now (the value is set for a moment; with
    /// bKeepWhenClean a clean value stays, the unit required there).
    bool GroupDaysClean(CPriebeznyProblem* pUnit, int nValue, bool bKeepWhenClean = false);
    /// Lays the search's cards, each at a value of its list that breaks nothing, by a depth-first
    /// search that takes the card with the fewest such values first. True when all stand.
    bool GroupDaysLay(SGroupDaysLay& search);
    /// "groupcover": lays the cards (the group-day move's pending card first), each at one of its
    /// values that breaks nothing, as an exact cover of their groups' and teachers' periods on
    /// those days: a depth-first search that branches on the card with the fewest values that fit,
    /// or on the period of a group with no spare period that the fewest values can still take,
    /// within nBudget values set and checked (CAlgoritmus_GroupCover.cpp). True when all stand;
    /// else the cards are off as they came.
    bool GroupCoverLay(const std::vector<CPriebeznyProblem*>& units, const std::vector<std::vector<int>>& values,
                       std::int64_t nBudget);
    struct SGroupCover;
    bool GroupCoverPrepare(SGroupCover& search, const std::vector<CPriebeznyProblem*>& units,
                           const std::vector<std::vector<int>>& values);
    bool GroupCoverSearch(SGroupCover& search, const std::vector<CPriebeznyProblem*>& units);
    bool GroupCoverFits(const SGroupCover& search, std::size_t nCard, std::size_t nValue) const;
    static void GroupCoverMark(SGroupCover& search, std::size_t nCard, std::size_t nValue, std::uint8_t nBusy);
    /// The group-day moves' draw: the run's seed and counter fully mixed.
    static std::uint32_t GroupDaysDrawFor(std::int64_t nSeed, std::int64_t nCounter);
    /// "recreate": whether the repair, stalled with units pending, goes on with ruin-and-recreate
    /// moves: the run has run so many seconds and the deadline (steady clock, microseconds) is ahead.
    bool RecreateDue(std::int64_t nDeadlineUs) const;
    /// Ruin-and-recreate moves from the present state until the deadline (CAlgoritmus_Recreate.cpp):
    /// each takes a region off (RecreateRegion), lets the placement loop's own steps place it and the
    /// pending units again within "recreatetries" tries, and keeps the state by the acceptance rule.
    /// Leaves the best state, its pending units given up; returns their count.
    std::size_t RecreateMoves(std::int64_t nDeadlineUs);
    /// One move from the present state; the units left out of it are given up. Returns their count.
    /// pRegion (when given) is the region taken off instead of RecreateRegion's, held by bFreeze.
    std::size_t RecreateMove(const std::vector<CPriebeznyProblem*>& pending, std::int64_t nTries,
                             std::int64_t nDeadlineUs, const std::vector<CPriebeznyProblem*>* pRegion = nullptr,
                             bool bFreeze = false);
    /// "freedays": the repair's freed days for the pending card position unit (CAlgoritmus_Recreate.cpp):
    /// every placed, unlocked card of its classes and teachers on nDays days (the day of its value
    /// whose collisions name the fewest placed units first, the others drawn) taken off, every other
    /// card held where it stands, and the placement loop's steps place the unit, those cards and the
    /// other pending units again within nTries tries. Kept only when fewer units are pending than
    /// before; else everything is as it was. True when kept.
    bool TryFreedDaysForUnit(CPriebeznyProblem* pUnit, int nDays, std::int64_t nTries, std::int64_t nDeadlineUs);
    /// The placed cards a move takes off, by "recreateform" (0: a pending card's year and teachers
    /// on "recreatedays" days; 1: every pending card's classes and teachers on those days; 2: a share
    /// of the cards at random, "recreateshare" thousandths, those near the pending cards likelier).
    void RecreateRegion(const std::vector<CPriebeznyProblem*>& pending, std::vector<CPriebeznyProblem*>& region);
    /// The placement loop's steps from m_nDepth until every unit stands or nTries tries are spent;
    /// what stands not is pending (given up); with bNoKickOut a unit that does not stand after its
    /// placements is given up at once. True when every unit stands.
    bool RecreateLoop(std::int64_t nTries, std::int64_t nDeadlineUs, bool bNoKickOut = false);
    /// The repair at a pass's end, when a few units were given up: one at a time, a pending
    /// unit takes the value that ChooseFewestUnits frees, the units taken off for it are
    /// placed again or become pending; the state with the fewest pending units is kept.
    /// Ends at the deadline (steady clock, microseconds; 0: none). True when none is left.
    /// nRound salts the walk's picks (0: the walk of a single repair).
    bool RepairGivenUp(std::int64_t nDeadlineUs, int nRound = 0);
    /// The tries cap of a batch's pass k (0 first) under "passcap": nBase times the k-th term of
    /// the sequence 1, 1, 2, 1, 1, 2, 4, 1, ... (each restart length comes back as often as all
    /// the shorter ones together).
    static std::int64_t RestartPassCap(int nBase, int nPass);
    /// The base of the restarts' caps ("passcap"): the key when set; else by the rule, the
    /// tries of kPassCapByRule where the rule of the groups taught apart gives "hardfirst" its
    /// weight (HardFirstWeight), 0 (no cut) elsewhere.
    int PassCap();
    static constexpr int kPassCapByRule = 4000000;
    /// "repairrounds" repairs of the pass's end, each from the state the placement loop left,
    /// with its own random walk; the best is kept.
    void RepairInRounds(std::int64_t nDeadlineUs);
    /// The variables of the objects a run generates, each once, in list order.
    void CollectRunParameters(const CFastObList& objects, CFastObList& out);
    /// The run's status text (the batch pass counter).
    void SetRunStatus(const std::string& strText);
    /// Adds a developer text to m_strDeveloperLog (its last 64 KiB are kept).
    void AddDeveloperLog(const std::string& strText);
    /// Appends the text to a file of that bare name in the current folder, only when the
    /// user's own settings asked for developer files ("devfiles=1"); false when nothing was written.
    bool WriteDeveloperFile(const std::string& strName, const std::string& strText);

    static constexpr int RunFlagModeMask = 0xFF;
    static constexpr int RunFlagKeepPlacement = 1 << 8;   ///< prefer the present placement
    static constexpr int RunFlagNoKickOut = 1 << 10;      ///< no kick-out steps, at most 150 tries
    static constexpr int RunFlagNoPlacement = 1 << 11;    ///< prepare only
    static constexpr int RunFlagOptimizeOnly = 1 << 16;   ///< only the penalty end optimisation

    // reported figures (progress display, statistics, result)
    int m_nReportedUnplaced = 0;
    int m_nReportedViolated = 0;
    std::array<int, 8> m_aReportedByType{};
    std::int64_t m_nReportedPoints = 0;
    bool m_bBestShown = false;           ///< the reported figures are the batch's best snapshot
    // the run
    int m_nStagnacia = 0;                ///< batch passes without improvement
    int m_nBatchPasses = 0;              ///< passes of the last run
    std::int64_t m_nAllPassesTries = 0;  ///< the tries of every pass of the last run, summed
    int m_nResultPass = 0;               ///< the pass of the last run whose values it kept (0: the first)
    CAlgRiesenie* m_pReference = nullptr; ///< the batch's best state a pass must still beat (not owned)
    std::uint8_t m_bDeveloperFiles = 0;  ///< "devfiles": write rndseed.txt, gener2.txt, backtrack.txt
    bool m_bPassCutAtGiveUp = false;     ///< this pass ends once its loop has given up more than "giveupcutunits" units ("giveupcut")
    bool m_bStoppedByLimit = false;      ///< the last main loop was stopped by a limit
    /// The passes side by side give the rooms after the search once, to the result they keep:
    /// while set, a run leaves it to them.
    bool m_bRoomsAfterSearchHeld = false;
    int m_nRoomsGivenAfterSearch = 0;    ///< rooms the last run gave after its search
    int m_nRoomsLeftAfterSearch = 0;     ///< slots of placed cards it left without a room
    int m_nWatchUnit = -1;               ///< the unit the placement statistics watch; -1 none
    /// The document card being placed as the progress window shows it: the card and its
    /// day index and period (-1 while it is not placed) when the search last showed it.
    struct SShownKarta {
        CKarta* pKarta = nullptr;
        int nDen = -1;
        int nPeriod = -1;
    };
    /// Shows the card being placed (the search's thread; null shows none).
    void ShowPlacedKarta(CKarta* pKarta);
    /// The card last shown, read whole from any thread.
    SShownKarta GetShownKarta() const;
    /// Stores a figure that the progress window reads from its own thread during the run: a
    /// relaxed atomic store, as cheap as a plain one and never seen half written.
    template <class T>
    static void ShowFigure(T& field, T value) {
        std::atomic_ref<T>(field).store(value, std::memory_order_relaxed);
    }
    static void ShowFigures(std::array<int, 8>& field, const std::array<int, 8>& values) {
        for (std::size_t i = 0; i < field.size(); ++i) ShowFigure(field[i], values[i]);
    }
    int m_nSearchOrderShown = 0;         ///< units in the search order (for the progress window)
    int m_nProgressRange = -1;           ///< the last range given to the progress display
    std::int64_t m_nKickOutSteps = 0;    ///< kick-out steps of the run
    std::int64_t m_nRepairSteps = 0;     ///< steps of the repairs at the passes' ends
    std::int64_t m_nExchangeAsked = 0;   ///< pending cards the exchange looked at
    std::int64_t m_nExchangeTried = 0;   ///< exchanges the model checked
    std::int64_t m_nExchangeMade = 0;    ///< exchanges kept (a pending card placed)
    std::int64_t m_nExchangeChainTried = 0;  ///< chains of two exchanges tried (a card in the way moved)
    std::int64_t m_nExchangeChainMoved = 0;  ///< chains whose cards in the way all moved
    std::int64_t m_nExchangeChainMade = 0;   ///< chains kept (the pending card placed)
    std::int64_t m_nLaneAsked = 0;           ///< pending cards the lane move looked at
    std::int64_t m_nLaneTried = 0;           ///< lane moves made and their cards in the way placed again
    std::int64_t m_nLaneMade = 0;            ///< lane moves kept (the pending card and every moved card stand)
    std::int64_t m_nLaneUs = 0;              ///< time in the lane moves (microseconds)
    std::int64_t m_nLaneRefused = 0;         ///< lane moves whose cards or pending card did not fit at their new places
    std::int64_t m_nLaneAgain = 0;           ///< cards the other lane moves placed again
    std::int64_t m_nTeacherWeekTried = 0;  ///< teacher-week moves searched
    std::int64_t m_nTeacherWeekMade = 0;   ///< teacher-week moves that laid the week
    std::int64_t m_nGroupDaysTried = 0;    ///< group-day moves made
    std::int64_t m_nGroupDaysTaken = 0;    ///< cards they took off
    std::int64_t m_nGroupDaysHoles = 0;    ///< group-day moves that laid their card (form 2: at its chosen value at once)
    std::int64_t m_nGroupDaysDeadlineUs = 0;  ///< the repair's deadline while a group-day move runs (steady clock, microseconds)
    std::int64_t m_nGroupCoverProofs = 0;  ///< "groupcover" lays that tried every branch and laid nothing
    std::int64_t m_nGroupCoverProbes = 0;  ///< values they set and checked
    std::int64_t m_nGroupCoverNodes = 0;   ///< their search's nodes
    std::int64_t m_nRecreateMoves = 0;     ///< ruin-and-recreate moves made
    std::int64_t m_nRecreateTaken = 0;     ///< cards they took off
    std::int64_t m_nRecreateAccepted = 0;  ///< moves whose state was kept
    std::int64_t m_nRecreateGains = 0;     ///< moves that left fewer units pending than any state before
    std::int64_t m_nFreedTried = 0;        ///< "freedays" steps tried
    std::int64_t m_nFreedKept = 0;         ///< "freedays" steps kept
    std::int64_t m_nFreedTaken = 0;        ///< cards they took off
    std::int64_t m_nFreedUs = 0;           ///< their time (microseconds)
    std::int64_t m_nEjectTried = 0;        ///< ejection chains started
    std::int64_t m_nEvictTried = 0;        ///< the placement loop's eviction steps asked for
    std::int64_t m_nEvictMade = 0;         ///< eviction steps that placed their unit
    std::int64_t m_nEvictChains = 0;       ///< eviction steps an ejection chain made
    std::vector<CPriebeznyProblem*> m_EvictTabu;  ///< the units the latest eviction steps placed
    std::int64_t m_nEjectTriesEnd = 0;     ///< a chain stops at so many tries of the run (0: never)
    std::int64_t m_nEjectMade = 0;         ///< ejection chains that placed every unit they moved
    std::int64_t m_nEjectUs = 0;           ///< time in the chains (microseconds)
    std::int64_t m_nEjectScanUs = 0;       ///< of it, in their scans of a unit's values
    std::int64_t m_nEjectPlaceUs = 0;      ///< of it, in their units' own placements
    std::int64_t m_nEjectValues = 0;       ///< values their scans looked at
    std::int64_t m_nEjectValuesKept = 0;   ///< of them, values a chain could take
    std::int64_t m_nEjectValuesClosed = 0; ///< of them, values passed over unset (EjectClosedValues)
    /// The cards that share a group or a teacher with each card (EjectClosedValues), made at the
    /// first chain.
    std::unordered_map<const CKartaHelper*, std::vector<CKartaHelper*>> m_ejectGroupMates;
    struct SExchangeState;
    struct ExchangeStateDeleter {
        void operator()(SExchangeState* p) const;
    };
    SExchangeState* ExchangeState();
    int m_nHardFirstRule = -1;  ///< the rule's weight for "hardfirst" once decided (-1: not yet)
    int m_nTeacherDayRule = -1;  ///< whether the rule of "hardperday" fires, once decided (-1: not yet)
    int m_nBigFirstRule = -1;   ///< the rule's weight for "bigfirst" once decided (-1: not yet)
    struct SBlockState;
    struct BlockStateDeleter {
        void operator()(SBlockState* p) const;
    };
    SBlockState* BlockState();
    std::unique_ptr<SBlockState, BlockStateDeleter> m_pBlocks;  ///< the rigid blocks, found at first use
    std::int64_t m_nBlockMatesPlaced = 0;  ///< cards "blockunit" set at their block mate's period
    std::int64_t m_nBlockMatesKicked = 0;  ///< cards a kick-out step took off with their block mate
    std::vector<int> m_BlockValuesBefore;  ///< "blockunit" 64: the block cards' values before a placement's search
    std::int64_t m_nBlockUnitsPlaced = 0;  ///< "blockunit" 16: block units placed at one period
    std::int64_t m_nBlockUnitTrials = 0;   ///< ... and the periods tried for them
    std::int64_t m_nCoverBlockersHit = 0;  ///< "coverorder" 16: units the kick-out probe named as keeping a cell uncovered
    std::unique_ptr<SExchangeState, ExchangeStateDeleter> m_pExchange;  ///< the exchange's plain picture, made at first use
    int m_nBlockOrder = -1;    ///< BlockOrder's decision by the rule (-1: not yet)
    bool m_bValueHole = false; ///< the pass's "valuehole" (ValueHole)
    std::vector<std::vector<std::vector<CKartaHelper*>>> m_TiedPartners; ///< TiedPartnersOf, by card index
    bool m_bTiedPartnersMade = false;
    bool m_bCoverOrder = false; ///< the pass's "coverorder" (CoverOrder)
    std::int64_t m_nCoverStamp = 0; ///< "coverorder": the picture of the cards in use (BeginCoverRanking)
    std::vector<std::uint64_t> m_CoverScratch; ///< "coverorder": a cell's open covers (CoverLevelAt)
    int m_nValueCompact = -1;  ///< the value order a pass set (ValueCompact; -1: none yet, "valuecompact")
    std::int64_t m_nRunKickOuts = 0;     ///< units kicked out in the run
    std::int64_t m_nRunStartMs = 0;      ///< steady clock at the run start (ms)
    std::int64_t m_nLoopStartUs = 0;     ///< steady clock at the main loop's start (microseconds)
    /// Steady clock of the last count of violated checks in a progress report (microseconds).
    std::int64_t m_nViolatedCountedUs = 0;
    /// Steady clock at the start of the run's first pass (microseconds): "stoptime" bounds the
    /// whole run, not each pass; 0 outside a run (the loop's own start counts then).
    std::int64_t m_nPassesStartUs = 0;
    std::int64_t m_nWallMs = 0;          ///< wall time of the last pass (ms)
    /// Wall time of a run's parts (microseconds), summed over every pass of every run of this
    /// generator; read by the benchmarks, never by the run. The placement loop, the repair and
    /// the end optimisation hold the kick-out searches that ran inside them (nLoopSearch: those
    /// of the loop).
    struct SRunPartsUs {
        std::int64_t nSetUp = 0;       ///< a pass's units and their order, the checks refreshed and relaxed
        std::int64_t nLoop = 0;        ///< the placement loop (direct placements, tries, kick-out steps)
        std::int64_t nLoopSearch = 0;  ///< of it, the kick-out searches' runs (CBacktrack::Run)
        std::int64_t nRepair = 0;      ///< the given-up units' repair rounds
        std::int64_t nEndCounts = 0;   ///< the final progress reports (units left, every check counted)
        std::int64_t nOptimize = 0;    ///< the end optimisation
        std::int64_t nWriteBack = 0;   ///< the result written to the year (ApplySolution)
        std::int64_t nBetween = 0;     ///< between the passes of a batch (the best pass kept, values restored)
    };
    SRunPartsUs m_RunPartsUs;
    std::int64_t m_nKernelMs = 0;        ///< this thread's kernel time of the last pass (ms)
    std::int64_t m_nUserMs = 0;          ///< this thread's user time of the last pass (ms)
    std::int64_t m_nCycles = 0;          ///< this thread's cycles of the last pass
    std::unique_ptr<CAlgRiesenie> m_pRunClock;  ///< the thread-time record of the run clock
    int m_nProgressDone = 0;             ///< progress of the end optimisation: steps done
    int m_nProgressTotal = 0;            ///< progress of the end optimisation: steps in all
    std::string m_strDeveloperLog;       ///< developer texts of the run (the last 64 KiB)
    int m_nWatchUnitFailures = 0;        ///< larger-budget failures while the watched unit exists
    std::vector<CPriebeznyProblem*> m_OriginalOrder;  ///< the search order as built (direct visits)
    std::string m_strRunStatus;          ///< the batch's status text ("Count: " and the pass)
    int m_nSelectorMode = 0;             ///< the view's selector mode for the error filter (0 all)
    CFastObList m_lstSelectorObjects;    ///< the view's selected records (not owned)


    // --- statistics ---------------------------------------------------------------------------
    // (CAlgoritmus_Stats.cpp) Run counters, the timer table, the developer report and the
    // statistics tree. The move counters are the kick-out search's (m_nStatMoves...): moves
    // proposed are the moves evaluated, those that passed the quick check are the evaluated
    // ones less the quickly rejected ones, and the mini tries are the moves applied. The
    // points (m_nBody) and the counts of violated checks (m_nRelaxedChecks,
    // m_aRelaxedByImportance) are live state kept by the checks: the reset leaves them alone.
    /// Sets the 36 timers to 0 and names them (the constructor calls it).
    void InitTimers();
    /// Clears the run counters (the run start calls it).
    void ResetStatistics();
    /// The developer report: settings, counters, timers and the statistics tree, CR LF lines.
    std::string GetDeveloperReport();
    /// Every expression node under the bodies of the checks, each once: the bodies first,
    /// then the sources of each node in the order they are reached (CAlgoritmus_Developer.cpp).
    void CollectCheckNodes(CFastObList& out);
    /// The figures of a finished position analysis, each divided by the largest of its kind
    /// (all 0 when that is 0): the records of the class, teacher and room helpers, and the
    /// three position nodes by day (rows block * 10 + day) and period (columns, 32 a row).
    struct SAnalysisResults {
        std::vector<std::pair<CObject*, float>> records;
        std::array<float, 3 * 10 * 32> grid{};
    };
    void StoreAnalysisResults(SAnalysisResults& out) const;
    /// Empties the statistics tree and refills it with three values per named timer, unless
    /// the year has more than 1000 lessons or none of developer mode, batch mode and the
    /// "profile" setting is on.
    void BuildStatisticsXml();
    /// Appends one "value" node (id, description when not empty, value) to the statistics tree.
    void AddStatValueInt(const std::string& strId, const std::string& strDescription, int nValue);
    void AddStatValueDouble(const std::string& strId, const std::string& strDescription, double dValue);
    /// In batch mode only: appends the text as it stands to a file of the current folder.
    /// A name with a folder part is refused; a file that cannot be opened is ignored.
    /// True when the text was written.
    bool AppendTextToFile(const std::string& strFileName, const std::string& strText);
    /// Replaces the status text that the progress display reads (thread-safe).
    void SetStatusText(const std::string& strText);
    std::string GetStatusText() const;
    const XMLNode& GetStatisticsXml() const { return m_Statistics; }

    GeneratorTimerTable m_aTimers;
    std::int64_t m_nTriesPP = 0;            ///< tries counted per placement unit
    std::int64_t m_nTriesVykop = 0;         ///< tries of kick-out moves
    int m_nCheckOnly = 0;                   ///< check-only evaluations
    int m_nStress = 0;
    std::int64_t m_nTimeTotal = 0;          ///< wall time of the run, milliseconds
    std::int64_t m_nTimeTotalCPU = 0;       ///< CPU time of the run's threads
    std::int64_t m_nTimeTotalCPUCycles = 0;
    int m_nNavratov = 0;                    ///< returns of the kick-out search
    int m_nErrors = 0;                      ///< errors reported by threads

private:
    XMLNode m_Statistics;
    mutable std::mutex m_StatusMutex;    ///< guards the status text and the shown card
    SShownKarta m_ShownKarta;
    std::string m_strStatusText;

public:

private:
    /// True for a slave whose master generates the same year: its build only reads the
    /// year, which the master's build has completed. Any other model with a thread of its
    /// own (a quick check, an analysis) builds alone like the master.
    bool BuildsOverItsMastersYear() const;
    /// Holds the year's build lock for a build: alone, or beside the other slaves for a
    /// slave's build (the master's build has completed the year before the slaves start).
    class CYearBuildGuard {
    public:
        explicit CYearBuildGuard(const CAlgoritmus& alg);
        ~CYearBuildGuard();
        CYearBuildGuard(const CYearBuildGuard&) = delete;
        CYearBuildGuard& operator=(const CYearBuildGuard&) = delete;

    private:
        std::shared_ptr<std::shared_mutex> m_pLock;
        bool m_bShared;
    };
    /// The generation mode and the layers of engine texts of the constructor.
    void InitEngineLayers(const std::string& strParameters);
    /// Applies one token; false when it is illegal.
    bool ApplyEngineToken(const std::string& strKey, const std::string& strValue, EngineTextSource source);

    std::shared_ptr<IGeneratorHost> m_pHostHolder;  ///< keeps the installed host alive
    IGeneratorHost* m_pHost;
    std::unique_ptr<IGeneratorProgress> m_pProgress;
    std::unique_ptr<CRokHelper> m_pRootHelper;
    std::unordered_map<const CObject*, CMiniHelper*> m_HelperByRecord;
    /// GetTeacherCards' index: a teacher's card helpers; made for m_nTeacherCardsMadeFor card
    /// helpers (-1 not made).
    std::unordered_map<const CObject*, std::vector<CKartaHelper*>> m_TeacherCards;
    int m_nTeacherCardsMadeFor = -1;
    CGeneratorRandom m_Random;
};
