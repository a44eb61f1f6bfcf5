#pragma once
// CPriebeznyProblem: a placement unit, one decision variable that a run has to place,
// with the search statistics of that variable. The order of the units (the search order)
// decides which variable the placement loop places next: the largest key first.
// Also the generator-side operations on the units: creating them for the free variables,
// building and sorting the search order.

#include <cstdint>
#include <string>

#include "core/CFastObList.h"
#include "platform/CObject.h"

class CAlgoritmus;
class CBacktrack;
class CParameter;

class CPriebeznyProblem : public CObject {
    DECLARE_DYNAMIC(CPriebeznyProblem)
public:
    /// A unit of the variable, appended to its generator's list of units.
    explicit CPriebeznyProblem(CParameter* pParameter);
    ~CPriebeznyProblem() override;
    CPriebeznyProblem(const CPriebeznyProblem&) = delete;
    CPriebeznyProblem& operator=(const CPriebeznyProblem&) = delete;

    /// p + base + f * multiplier + (Rand mod 10000) / 100000, the remainder keeping Rand's sign.
    double ComputeKey() const;
    /// Recomputes and stores the key.
    void UpdateKey() { m_dKey = ComputeKey(); }
    /// The unit's placement search: requires the variable, collects the collisions that
    /// raises and lets the kick-out search resolve them within nTries (bCompiled allows
    /// compiled moves while "jit" is on; the search always counts its tries). When
    /// the search fails the requirement is cleared again. True when there was nothing to
    /// resolve or the search resolved it.
    bool Place(CBacktrack& search, int nTries, bool bCompiled, bool bCollecting);
    /// Whether the variable is assigned (reads the must-be-assigned check with the
    /// requirement set for a moment; the requirement is restored).
    bool IsPlaced() const;
    /// Sets or clears the variable's must-be-assigned requirement.
    void SetRequired(bool bRequired);
    /// Gives the unit up (once): the requirement is cleared and the first give-up noted.
    void GiveUp();
    /// Vykop over the generator's "max_vykop_celkom", 1.0 when that is not positive.
    double GetKickRatio() const;
    /// "PP#" + index + " " + name.
    /// "PP: " and the variable's name (made when asked: only developer texts read it).
    std::string GetName() const;
    std::string GetLogName() const;
    /// Developer text, one "Field: value" line per field (CR LF ends each line).
    std::string Describe() const;

    CAlgoritmus* m_pAlgoritmus;
    int m_nIndex;                          ///< position in the generator's list of units at creation
    std::int32_t m_nRand;                  ///< fixed random value of the unit
    CParameter* m_pParameter;
    std::uint8_t m_bALocked = 0;           ///< 1 while the unit's own placement search runs
    std::uint8_t m_bMrtvy = 0;             ///< the unit has been given up
    std::uint8_t m_bVykopnuty = 0;         ///< kicked out by a move on the search's path
    std::uint8_t m_bKickCandidate = 0;     ///< during a kick-out step: among the failing unit's candidates
    std::uint8_t m_bKickedNow = 0;         ///< during a kick-out step: taken off by it
    CFastObList m_lstNeighbours;           ///< other units (not owned)
    int m_nOriginalIndex = -1;             ///< position in the search order when it was built
    int m_nNavratov = 0;                   ///< kick-out steps in which this unit failed
    int m_nVykop = 0;                      ///< kick-out count charged to the unit
    int m_nFewestKicked = 0;               ///< times the repair at the pass's end took this unit off
    int m_nKeptValue = -1;                 ///< "keepvalue": the value a kick-out step took the unit off; -1 none
    float m_fWeight = 1.0f;
    std::int64_t m_nFirstTouchTries = -1;
    std::int64_t m_nFirstMrtvaTries = -1;
    int m_nFirstMrtvaPos = -1;
    std::int64_t m_nTries = 0;
    CPriebeznyProblem* m_pChargeTo = nullptr;  ///< charged the tries of this unit's searches
    std::int64_t m_nWatchedTries = 0;
    int m_nDirectVisits = 0;
    double m_dSpare = 0.0;
    float m_fCollisionShare = 0.0f;
    double m_dBase = 0.0;
    double m_dMultiplier = 0.0;
    double m_dKey = 0.0;
};

/// Deletes the generator's units and creates one for each variable of the list with no
/// lock set, in list order.
void CreatePlacementUnits(CAlgoritmus& algoritmus, const CFastObList& parameters);
/// Requires every variable that is assigned now, copies the units into the search order,
/// sorts it, numbers the units (OriginalIndex) and sets the depth to 0.
void BuildSearchOrder(CAlgoritmus& algoritmus);
/// Recomputes the keys of the units at search-order positions nFrom .. nTo - 1 (only this sort
/// reads them) and sorts those positions, largest key first (equal keys in no particular order).
void SortSearchOrder(CAlgoritmus& algoritmus, int nFrom, int nTo);
