#pragma once
// CBacktrack: the kick-out search. It removes the collisions that placing a unit (or a
// change of the end optimisation) left in the expression network by a bounded depth-first
// search: it takes the most urgent collision, collects the moves that could remove it,
// ranks them by really applying and undoing them, shares its budget of tries among them and
// tries them in rank order, recursing on what remains and backtracking by undoing moves.
// One search exists per generator and lives as long as it.
//
// Backtrack modes (CAlgoritmus::m_nBacktrackMode, set by Solve):
//   0 first solution, 1 unit-weight learning (never succeeds), 2 unlock test (succeeds as
//   soon as one variable changed), 3 best points (searches the whole budget).
//
// With slave threads a run in mode 0 is split over them (CMCMaster): each thread walks the
// same tree, the small subtrees are claimed by the first thread to reach them.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "core/CFastObList.h"
#include "engine/model/CAlgoritmus.h"
#include "platform/CObject.h"

class CCheck;
class CKolizia2;
class CParameter;
class CPriebeznyProblem;
class CRiesenie;
class CSInteger;

class CBacktrack : public CObject, public IRepairSearch {
    DECLARE_DYNAMIC(CBacktrack)
public:
    /// Ranked moves whose minimum tries reach this are rejected; a rejected move kept for the
    /// log gets kNeverTries.
    static constexpr int kImpossibleTries = 10000000;
    static constexpr int kNeverTries = 1000000;
    /// Mixed with a node's seed for the path stream of its random choices.
    static constexpr int kMoveRandomSalt = 5501;

    explicit CBacktrack(CAlgoritmus* pAlgoritmus);
    ~CBacktrack() override;
    CBacktrack(const CBacktrack&) = delete;
    CBacktrack& operator=(const CBacktrack&) = delete;

    // --- entry points ----------------------------------------------------------------------
    /// Resolves the collisions within nTries in the mode; on success the found values are set
    /// on the variables. True at once when none of them is violated.
    bool Solve(int nTries, const CFastObList& collisions, int nMode);
    /// Empties the collision list (records leave their checks' active lists, not deleted),
    /// the pending stack, the current collision and the solution; best points -1; branching
    /// counts, path hash and split counter 0; backtrack mode 0.
    void Reset();
    /// One search over the present collision list.
    bool Run(int nTries);
    /// The constraints' unlock test: mode 2, the collision as the only problem. False while
    /// a run of this search is in progress (the test would destroy its path).
    bool TryRepair(CKolizia2* pCollision, int nLimit) override;

    // --- the search ------------------------------------------------------------------------
    bool Step(int nTries);
    bool ResolveCollision(int nTries);
    /// The candidate moves for the collision, appended to the list.
    void GenerateMoves(CKolizia2* pCollision, CFastObList& moves);
    /// The variables of the direct moves GenerateMoves would append to the list itself (not
    /// inside a compound nor behind an indirect move), appended to out, without building them.
    void CollectDirectTargets(CKolizia2* pCollision, std::vector<CObject*>& out);
    /// Removes (and deletes) moves equal to one kept earlier.
    void DropEqualMoves(CFastObList& moves);
    /// Scores the moves (applying and undoing the direct ones); rejected moves are deleted
    /// unless the log flag is set. dSum receives the sum of the kept scores.
    void RankMoves(CFastObList& moves, int nBudget, double& dSum);
    /// The move RankMoves would rank first when that move is known to end the search at once:
    /// the values of a variable are tried in the order of their random score parts until one
    /// leaves no collision; it is returned only when no other value could outrank it. Null
    /// when that cannot be shown within a few tries (then RankMoves ranks them all).
    CRiesenie* FindResolvingMove(CFastObList& moves, int nBudget);
    /// A move applied with a level of the network's trail open (see ApplyTrial).
    struct STrial {
        CAlgoritmusBase::STrailMark m_mark;
        std::int64_t m_nBody = 0;    ///< the points' total before the move
        bool m_bOpen = false;        ///< the level is open
        bool m_bWhole = false;       ///< UndoTrial took the move back from the trail
    };
    /// Applies a move with a level of the network's trail open (with "trailundo" at least
    /// nLevel: 1 a ranked move's trial, 2 a move of the walk; otherwise a plain Apply); false
    /// when the move cannot be made (the level is closed again).
    bool ApplyTrial(CRiesenie& move, STrial& trial, int nLevel);
    /// Takes the move back: with a whole trail the recorded cells and the points' total are put
    /// back and the move's own undo runs with the network frozen (its variables, locks, cards
    /// and lists go back by the usual code, the nodes hear nothing); otherwise the move's undo
    /// propagates. The network ends in the same state either way.
    void UndoTrial(CRiesenie& move, STrial& trial);
    /// The random part of a ranked move's score (below 0.01) from the seed and the move's
    /// counter; with "valuecompact" a card position move's part is raised by how many of its
    /// teachers' cards stand next to the position; with "coverorder" the value order's part is
    /// halved and a position that keeps its component's periods fillable goes above every one
    /// that does not.
    double RankRandomPart(CRiesenie* pMove, int nCounter) const;
    /// The value order's part of RankRandomPart (the plain random part, "valuecompact", "valuehole").
    /// pBanded (when given) is set when the part is not the plain random part ("valuecompact" or
    /// "valuehole" put the move in a band).
    double RankValueOrder(CRiesenie* pMove, int nCounter, bool* pBanded = nullptr) const;
    /// "tiedorder": for a card position move of a card tied to others by the together rule, dRank
    /// halved and raised by half a band times the share of the card's tied areas that start a
    /// card at the position or could (CAlgoritmus::TiedPartnersAbleAt); any other move's dRank.
    double RankTiedBand(CRiesenie* pMove, double dRank) const;
    /// "coverorder": the move's CAlgoritmus::CoverLevelAt (-1 where it is no card position of a
    /// component with covers).
    int CoverLevelOfMove(CRiesenie* pMove) const;
    int EstimateMinTries() const;
    int EstimateMinTriesByAreas();
    int EstimateMinTriesByAreasStrict();
    /// The summed excess of the collision list and the current collision.
    std::int64_t TotalViolation() const;
    double CollisionPriority(const CKolizia2* pCollision) const;
    /// What reaching a leaf means in the present mode.
    bool RecordSolution();
    /// Raises the weights of the path's kicked-out units and of the units of violated
    /// parameter checks (1.0 when solved, else 0.1 when such checks exist).
    void RaiseUnitWeights(bool bSolved);

    // --- the collision list (used by the moves) ---------------------------------------------
    /// Moves the generator's new collision records into the collision list (violated ones not
    /// present yet) and deletes the rest.
    void HarvestCollisions();
    /// Removes and deletes the records beyond the length.
    void DropCollisionsFrom(int nLength);
    /// Empties the collision list without deleting the records.
    void ClearCollisions();
    int GetCollisionCount() const { return m_lstKolizie.GetCount(); }

    /// Rank every move even where the best one is known without ranking the others (the
    /// differential test compares both ways).
    std::uint8_t m_bRankEveryMove = 0;
    /// Collisions whose best move was found without ranking every move (a figure only).
    std::uint64_t m_nStatFoundAtOnce = 0;
    /// Ranked moves whose trial the ranking took from the shortcut's memo (a figure only).
    std::uint64_t m_nStatMemoTrials = 0;
    /// RankMoves' trials made under the hold on the watched variable's unassigned node.
    std::uint64_t m_nStatHeldTrials = 0;

    /// The carried trials: a placement that fails and the larger-budget placement of the same
    /// unit that follows at once start from the same state, and wherever the second walks a path
    /// of the first (the same moves chosen from the same lists), its ranking finds the state the
    /// first ranked there. The placement loop asks the first run to keep its trials
    /// (CarryTrials(1)) and the second to take them (CarryTrials(2)); any other run between them
    /// drops them. Off (0) the second tries every move again (the differential test).
    std::uint8_t m_bCarryTrials = 1;
    /// The mode of the next run for the unit (or any object) it is asked for; 0 for none.
    void CarryTrials(int nMode, const CObject* pOwner) {
        m_nCarryNext = m_bCarryTrials ? static_cast<std::uint8_t>(nMode) : 0;
        m_pCarryNextOwner = pOwner;
    }
    /// Ranked moves whose trial the ranking took from the carried trials (a figure only).
    std::uint64_t m_nStatCarriedTrials = 0;

    // --- log -------------------------------------------------------------------------------
    void Log(const std::string& strText);
    void LogIndented(const std::string& strText);

    // --- helpers -----------------------------------------------------------------------------
    static bool IsViolated(const CKolizia2* pCollision);
    static std::int64_t GetExcess(const CKolizia2* pCollision);
    /// The placement unit of the check's variable; null when none.
    static CPriebeznyProblem* GetCheckUnit(const CCheck* pCheck);
    /// "Kolizia: " text of a record.
    static std::string DescribeCollision(const CKolizia2* pCollision);

    // --- fields ------------------------------------------------------------------------------
    CAlgoritmus* m_pAlgoritmus;
    CFastObList m_lstKolizie;            ///< collision records still to solve (not owned)
    CFastObList m_lstPending;            ///< moves for the next Step, last pushed on top (not owned)
    CKolizia2* m_pCurrent = nullptr;     ///< the record being resolved
    CFastObList m_lstChanged;            ///< variables a move on the path changed (duplicates possible)
    CFastObList m_lstVykopnute;          ///< units kicked out on the path
    CFastDObList m_lstSolution;          ///< CHodnotaParametra records of the last solution (owned)
    std::int64_t m_nBestPoints = -1;
    int m_nInitialTries = 0;
    int m_nDepth = 0;
    std::uint64_t m_nBranchings = 0;
    std::uint64_t m_nSharedBranchings = 0;
    std::uint32_t m_nPathHash = 0;
    std::uint8_t m_bCountTries = 0;      ///< maintain the generator's tries given and used
    /// A run ends, failing, when it would make one try more than this (0: only its budget bounds
    /// it). Unlike a smaller budget this keeps the tree the budget shapes: a solution the run
    /// finds within the cap it still finds, with the same tries.
    int m_nTryCap = 0;
    int m_nRunTries = 0;                 ///< tries the present run has made
    std::uint8_t m_bCapReached = 0;      ///< the present run was refused a try by its cap
    std::uint8_t m_bCompile = 0;         ///< compile the variable whose collision is ranked
    std::int32_t m_nSeed = 0;
    // splitting one run over the slave threads (CMCMaster)
    std::uint8_t m_bSplitActive = 0;
    std::uint8_t m_bSplitPosted = 0;              ///< the slaves were called into the run
    int m_nSplitJoinCountdown = 0;                ///< branchings left before they are called
    int m_nSplitThreshold = 0;
    int m_nSplitCounter = 0;                      ///< split points passed in this run
    int m_nSplitExplored = 0;                     ///< of those, the ones this thread claimed and explored
    std::atomic<int>* m_pSplitClaims = nullptr;   ///< the master's claim counters
    std::atomic<int>* m_pSplitBest = nullptr;     ///< the master's winning split index
    // time and work figures of the runs (for the benchmarks; never read by the search)
    std::int64_t m_nStatRunMicros = 0;            ///< wall time of every run
    std::int64_t m_nStatSplitRunMicros = 0;       ///< of those, the runs split over the threads
    std::int64_t m_nStatSplittableRuns = 0;       ///< first-solution runs with a budget above the threshold of 3 slaves
    std::int64_t m_nStatSplittableMicros = 0;     ///< their wall time
    std::int64_t m_nStatLongMicros = 0;           ///< of those, the runs of more than 32 branchings (the slaves join them)
    std::uint64_t m_nStatSharedBranchings = 0;    ///< branchings of those runs above their split points
    std::uint64_t m_nStatSubtreeBranchings = 0;   ///< branchings of those runs at or below a split point
    // log
    std::uint8_t m_bRunning = 0;         ///< Run is in progress
    std::uint8_t m_bLog = 0;             ///< set by the caller; the log goes to "backtrack.txt"
    std::string m_strLog;

    /// In a split run, before a move is tried: true when another thread owns its subtree or
    /// has already won (then m_nStopWalk ends the walk). A split point numbered past the
    /// master's claim counters is never claimed: every thread explores it.
    bool SplitSkips(CRiesenie* pMove, int nTries, int nCounter);
    std::uint8_t m_nStopWalk = 0;

private:
    mutable std::vector<const CCheck*> m_scratchChecks;  ///< reused by EstimateMinTries
    std::vector<double> m_scratchRandomParts;            ///< reused by FindResolvingMove
    /// While one node's moves get their random parts (the cards standing still): the epoch of
    /// the cards' value order tables (CKartaHelper::CountTeacherNeighboursAt); 0 otherwise.
    std::uint64_t m_nValueOrderEpoch = 0;
    struct SValueOrderEpoch;
    /// What FindResolvingMove learnt of each move of a list it gave up on (its random part, its
    /// quick check, and for the moves it tried, the trial's estimate and summed violation), for the RankMoves of
    /// the same list that follows at once, on the same state: it takes them instead of drawing
    /// and trying again.
    struct SRankMemo {
        double dPart = 0.0;
        std::int64_t nTotal = 0;
        int nMinTries = 0;
        std::int8_t nTrial = 0;  ///< 0 not tried, 1 the move could not be made, 2 tried
        std::int8_t nQuick = 0;  ///< the quick check at the budget: 0 not asked, 1 exceeds, 2 within
    };
    std::vector<SRankMemo> m_rankMemo;
    /// RankMoves' answer for one move of its list, between its quick checks and trials and its scores.
    struct SRankedMove {
        bool bRejected = false;
        bool bHeld = false;         ///< tried under the hold on the watched variable's unassigned node
        std::int64_t nChange = 0;
        int nMinTries = 0;
    };
    std::vector<SRankedMove> m_scratchRanked;
    const CFastObList* m_pRankMemoMoves = nullptr;  ///< the list m_rankMemo is for; null: none
    /// The carried trials of one ranking: the collision ranked and its list's length, and for each
    /// move (by its place in the list) the trial's outcome as SRankMemo keeps it.
    struct SCarriedRanking {
        std::uint64_t nPathHash = 0;
        std::vector<int> path;
        const CSInteger* pNode = nullptr;
        int nPosition = 0;
        int nThreshold = 0;
        std::uint8_t nFlags = 0;
        int nMoves = 0;
        std::vector<SRankMemo> trials;
    };
    /// The rankings of the run that kept its trials (the first m_nCarried; the rest are storage
    /// kept for the next), each with its path: the list places of the moves walked from the root
    /// to it (m_carryPath at the ranking).
    std::vector<SCarriedRanking> m_carried;
    std::size_t m_nCarried = 0;
    std::vector<int> m_carryPath;
    std::uint64_t m_nCarriedRun = 0;    ///< the run that kept m_carried (m_nRunCount)
    std::uint64_t m_nRunCount = 0;      ///< runs so far
    std::uint64_t m_nCarryDraws = 0;    ///< the random draws when the present run began
    std::uint8_t m_nCarryNext = 0;      ///< CarryTrials' mode for the next run
    std::uint8_t m_nCarryNow = 0;       ///< the present run's: 1 keeps its trials, 2 takes them
    const CObject* m_pCarryNextOwner = nullptr;
    const CObject* m_pCarriedOwner = nullptr;  ///< whose run kept m_carried
    /// The carried ranking of the collision at the present path, or null: a new one to fill
    /// where the run keeps its trials, the kept one where it takes them.
    SCarriedRanking* CarriedRankingHere(const CFastObList& moves);
    /// At a run's start and end: the mode it takes (none for a split run: bSplit), and what
    /// stays for the next.
    void BeginCarriedTrials(bool bSplit);
    void EndCarriedTrials();
    int m_nStatThreshold = 0;  ///< the split threshold of 3 slaves in a splittable run; 0 otherwise

    /// The two area estimates (strict: every occurrence of an area, and the hopeless type-8 test).
    int EstimateByAreas(bool bStrict);
    /// Violated parameter records, plus 2 when another violated record with a check exists.
    int EstimateByVariables();
    /// The default estimate (EstimateMinTries), or kImpossibleTries for a record no move can
    /// ever satisfy; when it does not reject, TotalViolation into nTotal from the same walk over
    /// the collisions (each record's excess read once).
    int EstimateDefaultOrRejectWithTotal(std::int64_t& nTotal);
    /// The solution from the changed variables, each once in first-change order.
    void RebuildSolution();
    /// Run mode 13: the position analysis after a card position was tried.
    void AnalysePosition(CRiesenie* pMove);
};

/// The node's value cell of the position's class; null for an unbound node.
const int* RiesenieValueCell(CSInteger* pNode, int nPosition);
