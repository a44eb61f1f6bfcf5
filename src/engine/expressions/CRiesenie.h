#pragma once
// CRiesenie: one proposed change that may remove a collision, the move of the kick-out
// search. Direct moves (CRieseniePriame) change the timetable themselves: set a decision
// variable (CRiesenieParameter) or kick a placement unit out (CRiesenieVykopni). Indirect
// moves (CRiesenieNepriame) only pose a new collision on a node (CRiesenieNepriameSI,
// CRieseniePostupneSI) or group sub-moves (CRiesenieNepriameCompound). The search applies
// a move on its path and undoes it when it backtracks.
//
// Every move kind comes from the calling thread's free list (refilled 100 blocks at a
// time); deleting a move returns its block to the deleting thread's list.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/CObject.h"

class CBacktrack;
class CPriebeznyProblem;

/// Any move other than a parameter move hashes to this.
inline constexpr int kRiesenieOtherHash = 2310723;

class CRiesenie : public CObject {
    DECLARE_DYNAMIC(CRiesenie)
public:
    CRiesenie() = default;
    CRiesenie(const CRiesenie&) = delete;
    CRiesenie& operator=(const CRiesenie&) = delete;

    /// The move's line in the search log.
    virtual std::string ToString() const = 0;
    /// True only for two parameter moves of the same variable and value.
    virtual bool Equals(const CRiesenie& other) const;
    /// The duplicate filter's hash (kRiesenieOtherHash unless a parameter move).
    virtual int GetHash() const;
    /// The cheap rejection code of the move (0 accepts); compared with the search budget.
    virtual int QuickCheck();
    /// QuickCheck() > nBudget, the only question the search asks of it; a move may answer it
    /// without computing the whole code (the base computes it).
    virtual bool QuickCheckExceeds(int nBudget) { return QuickCheck() > nBudget; }
    /// Applies the move on the search's path; false when it cannot be applied.
    virtual bool Apply(CBacktrack& search) = 0;
    /// Undoes what a successful Apply did.
    virtual void Undo(CBacktrack& search) = 0;

    std::uint8_t m_bDirect = 0;    ///< changes the timetable itself (a compound: every sub-move does)
    int m_nHash = 0;               ///< filled by the duplicate filter
    int m_nListIndex = 0;          ///< the move's place in its node's list before the ranking (the carried trials' path)
    std::uint8_t m_bRejected = 0;  ///< kept only to be printed in the search log
    double m_dScore = 0.0;         ///< ranking score
    int m_nMinTries = 0;           ///< the least budget the search expects the move to need
    int m_nTries = 0;              ///< the budget the search gave the move
};

/// A move that changes the timetable itself. Apply collects the collisions that the change
/// raises into the search; a failed DoApply leaves the search's collision list as it was.
class CRieseniePriame : public CRiesenie {
    DECLARE_DYNAMIC(CRieseniePriame)
public:
    CRieseniePriame() { m_bDirect = 1; }

    bool Apply(CBacktrack& search) final;
    void Undo(CBacktrack& search) final;
    /// The change itself; false when it cannot be made.
    virtual bool DoApply(CBacktrack& search) = 0;
    /// Takes back what a successful DoApply changed.
    virtual void DoUndo(CBacktrack& search) = 0;

    int m_nSavedCollisions = 0;    ///< the search's collision count when the move was applied
};

/// A move that only poses a new collision (or groups moves).
class CRiesenieNepriame : public CRiesenie {
    DECLARE_DYNAMIC(CRiesenieNepriame)
public:
    CRiesenieNepriame() = default;
};

/// Kicks a whole placement unit out of the timetable: its variable is no longer required to
/// be assigned until the move is undone.
class CRiesenieVykopni : public CRieseniePriame {
    DECLARE_DYNAMIC(CRiesenieVykopni)
public:
    explicit CRiesenieVykopni(CPriebeznyProblem* pUnit) : m_pUnit(pUnit) {}

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p, std::size_t nSize);

    /// "Riesenie: Priame".
    std::string ToString() const override;
    /// Fails when the unit is already kicked out or its variable is not required.
    bool DoApply(CBacktrack& search) override;
    void DoUndo(CBacktrack& search) override;

    CPriebeznyProblem* m_pUnit;
    std::uint8_t m_bApplied = 0;   ///< DoApply succeeded and DoUndo has not run yet
};
