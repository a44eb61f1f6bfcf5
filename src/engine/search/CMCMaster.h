#pragma once
// CMCMaster: the master of the generator's slave threads. It starts one slave per extra
// engine thread, keeps their models in step with its own generator through numbered
// commands, and splits a kick-out search over all threads: every thread walks the same tree
// with the same random decisions, the small subtrees (split points) are claimed by whichever
// thread reaches them first, and the solution found at the lowest split point wins, so that
// the result is the one a single thread would have found. One monitor guards everything
// the threads share.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CFastObList.h"
#include "engine/expressions/CCheckServices.h"
#include "engine/search/CJavaSync.h"
#include "platform/CObject.h"

class CAlgoritmus;
class CBacktrack;
class CCheck;
class CMCSlave;
class CPriebeznyProblem;

/// Command codes of the master.
enum MCCommandCode : int {
    MCCommandSyncUnits = 0,       ///< the slaves rebuild their units and take the values
    MCCommandSyncValues = 1,      ///< the slaves take the value array and the checks' allowances
    MCCommandStartSplit = 2,      ///< the slaves run their part of a split search
    MCCommandSolution = 3,        ///< the slaves set the collected solution
    MCCommandUnitState = 4,       ///< the slaves take one unit's state
    MCCommandRequireAssigned = 5, ///< every variable is required exactly when it is assigned
    MCCommandNode = 7,            ///< one check's allowance (index >= 0) or its whole state (-1)
};

/// The command record every slave reads (under the monitor).
struct SMCCommand {
    std::int64_t nSequence = -1;
    int nCode = -1;
    // split search
    int nThreshold = 0;
    int nTries = 0;
    int nMode = 0;
    int nLevel = 0;
    int nSeed = 0;
    int nCompile = 0;
    int nCountTries = 0;
    int nRunMode = 0;
    /// The collisions of a split search: check number, position, limit, direction.
    std::vector<std::array<int, 4>> collisions;
    // the collected solution: master variable number and value
    std::vector<std::pair<int, int>> solution;
    // unit state and node commands
    int nUnit = -1;
    int nCheck = -1;
    int nIndex = 0;
    int nValue = 0;
};

class CMCMaster : public CObject, public CCheckSlaveMaster {
    DECLARE_DYNAMIC(CMCMaster)
public:
    /// Split points of one run that take a claim counter; a run that passes more explores the
    /// later ones in every thread (no claim, no skip) so nothing indexes past the counters.
    static constexpr int kClaimCount = 20000;

    /// Registers with the generator and starts the slaves (threads - 1); does not wait.
    explicit CMCMaster(CAlgoritmus* pAlgoritmus);
    /// Stops every slave (a running split part is aborted) and joins the threads.
    ~CMCMaster() override;
    CMCMaster(const CMCMaster&) = delete;
    CMCMaster& operator=(const CMCMaster&) = delete;

    /// Waits until every slave has built its model; false with the first failure's text.
    bool WaitAllReady(std::string& strError);
    /// With the monitor held: waits until every live slave executed the current command.
    void WaitAllAcknowledged();

    // --- commands ----------------------------------------------------------------------------
    void SyncUnits();
    void SyncValues();
    /// The solution entries (CHodnotaParametra of the master's variables) to every slave;
    /// does not wait (the caller waits with WaitAllAcknowledged under the monitor).
    void BroadcastSolution(const CFastDObList& solution);
    /// Notes that the check's allowances changed; the slaves take them with the next split
    /// (or the next SyncValues), so a change costs no round trip.
    void BroadcastNodeCommand(CObject* pObject, int nPosition) override;
    /// Posts command 7 for the check: the allowance at the position (the whole state with a
    /// negative position), and waits for the acknowledgements.
    void SendNodeCommand(CCheck* pCheck, int nPosition);
    /// The unit's flags and its variable's requirement to every slave.
    void CopyUnitStateToSlaves(const CPriebeznyProblem* pUnit);
    /// Every slave variable is required exactly when it is assigned.
    void RequireAssignedNow();

    // --- split search --------------------------------------------------------------------------
    /// max(50, tries / (slaves + 1) / 10).
    static int ComputeSplitThreshold(int nTries, int nSlaves);
    /// With the monitor held by the caller: prepares a split of the search's run with the
    /// master's values, requirements and unit flags (the slaves take them first) and arms the
    /// search: it claims its split points from the start and posts the split (PostSplit) after
    /// m_nSplitJoinBranchings branchings, at once when that is 0. False (the search runs alone)
    /// with no slaves, in modes other than 0, when the budget is within the threshold (no split
    /// point could exist), or when the search has pending moves or a collision without a check.
    bool StartSplit(CBacktrack& search);
    /// With the monitor held: the slaves join the armed run (command 2); they walk it from its
    /// root and claim the split points the master has not reached.
    void PostSplit(CBacktrack& search);
    /// With the monitor held: one thread's result of a split run (pSlave null: the master's).
    void ReportResult(CBacktrack& search, CMCSlave* pSlave, bool bSuccess);
    /// With the monitor held: waits until every slave finished its part of the split run
    /// (nothing to wait for when the run was never posted).
    void WaitSplitDone(const CBacktrack& search);

    // --- the slaves ------------------------------------------------------------------------------
    int GetSlaveCount() const override { return static_cast<int>(m_slaves.size()); }
    CCheckAlgoritmus* GetSlaveAlgoritmus(int nSlave) const override;
    CMCSlave* GetSlave(int nSlave) const { return m_slaves[static_cast<std::size_t>(nSlave)].get(); }
    CAlgoritmus* GetAlgoritmus() const { return m_pAlgoritmus; }
    /// "MCMaster", "CPUCores=" and the core count, then the slaves' lines.
    std::string Describe() const;

    // --- shared state (under the monitor unless said) -------------------------------------------
    /// Kick-out searches are split over the slaves only when set (the engine's "splitsearch",
    /// off by default: with the slaves' start-up a run on several threads is still slower
    /// than on one, see engine/search/README.md).
    bool m_bSplitEnabled = false;
    /// Branchings a split run makes in the master alone before the slaves are called in. Most
    /// kick-out searches end within a few branchings, far sooner than the slaves could catch
    /// up; they never pay for the round trip. 0: the slaves join every split run at its start.
    int m_nSplitJoinBranchings = kDefaultSplitJoinBranchings;
    static constexpr int kDefaultSplitJoinBranchings = 32;
    CJavaSync m_sync;
    SMCCommand m_command;
    std::vector<std::int16_t> m_values;           ///< the value array of SyncValues and of a split
    /// Each variable's requirement (bit 0) and lock bytes (bits 1 to 3), with a split.
    std::vector<std::uint8_t> m_required;
    std::vector<std::uint8_t> m_unitFlags;        ///< each unit's flags (bit 0 ALocked, bit 1 given up), with a split
    /// Allowances with a split: check number, position, value (one entry per position class
    /// of each check changed since the last split).
    std::vector<std::array<int, 3>> m_allowances;
    std::atomic<int> m_nBestSplit{-1};            ///< the winning split index (read without the monitor)
    std::unique_ptr<std::atomic<int>[]> m_pClaims; ///< claim counters, kClaimCount (atomic increments)
    int m_nClaimsInUse = 0;
    std::uint32_t m_nFailedPathHash = 0;
    bool m_bFailedPathSeen = false;
    bool m_bSlaveWon = false;                      ///< the present winner is a slave
    std::vector<std::pair<int, int>> m_collected;  ///< the winner's solution (master variable number, value)
    std::int64_t m_nSplitRuns = 0;                 ///< search runs the slaves joined
    std::int64_t m_nSplitPoints = 0;               ///< split points passed by those runs, in all
    std::int64_t m_nNeededPoints = 0;              ///< of those, the ones one thread would have passed
    std::int64_t m_nSlaveWins = 0;                 ///< split runs whose solution a slave found
    std::int64_t m_nMasterSubtrees = 0;            ///< split points of those runs the master explored
    std::int64_t m_nSlaveSubtrees = 0;             ///< and the slaves (the rest were never reached)
    std::int64_t m_nWaitMicros = 0;                ///< the master's wait for the slaves at the ends of those runs

private:
    /// The changed checks' allowances into m_allowances; the changed list is emptied.
    void CollectChangedAllowances();

    bool m_bAllowancesSent = false;                ///< m_allowances went out with a posted split
    std::vector<CCheck*> m_changedChecks;          ///< checks whose allowances changed (master thread only)
    std::vector<std::uint8_t> m_changedMark;       ///< by check number: listed in m_changedChecks

    /// With the monitor held: fills nothing, raises the sequence, sets the code, notifies.
    void Post(int nCode);

    CAlgoritmus* m_pAlgoritmus;
    std::vector<std::unique_ptr<CMCSlave>> m_slaves;
};
