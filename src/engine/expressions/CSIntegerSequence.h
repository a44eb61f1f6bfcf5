#pragma once
// Sequence nodes measure runs: maximal stretches of consecutive units (periods of a
// day at level H, days of a week at level D) where an occupancy source is at least 1.
// A node holds the run's count at the run's first unit and 0 at every other unit.
// The plain kind counts units; the lesson-aware kinds count a run of two double
// lessons as 0 (CSIntegerSekvencia_USA_3PERIODS_OR_2DOUBLES) or count the different
// lessons of a run (CSIntegerSekvencia_USA_LESSONS); CSIntegerSekvenciaAB counts runs
// of two sources that hold both.
//
// Each change recomputes the parent units (days, weeks) it reaches from the sources'
// present values. At a level other than H or D the plain kind is 1 where the source is
// at least 1.

#include "engine/expressions/CSInteger.h"

class IHodinaPlacement;
class IKartaPlacement;

class CSIntegerSekvencia : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerSekvencia)
public:
    /// At the source's level; listens to it as a bool listener.
    CSIntegerSekvencia(CSInteger* pSource, CFastObList* pOwner = nullptr);

    /// The node's value at a position, from the sources' present values.
    int ComputeAt(int nPosition) const;

    void HandleEvent(int nCode, CObject* pSender) override;
    void OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) override;
    /// An at-most request below the run's value offers the source's moves emptying each of
    /// the run's first target + 1 units.
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;
    void GetSources(CFastObList& list) const override;

    CSInteger* m_pSource = nullptr;

protected:
    /// For the kinds with two sources: built at a level without a source.
    CSIntegerSekvencia(int nSTyp, CFastObList* pOwner);

    /// The count of the run of nLength units starting at nStart (the plain kind: the length).
    virtual int RunValue(int nStart, int nLength) const;
    /// Whether the unit counts as occupied.
    virtual bool IsOccupied(int nPosition) const;
    /// IsOccupied without the virtual call for the kinds that keep the plain test (the source
    /// at least 1): a recomputation asks it of every unit of the parent.
    bool Occupied(int nPosition) const {
        return m_bPlainOccupancy ? m_pSource && m_pSource->GetValue(nPosition) >= 1 : IsOccupied(nPosition);
    }

    /// IsOccupied is the plain test (a kind that overrides it clears this).
    bool m_bPlainOccupancy = true;

    /// Units are periods (level H) or days (level D); other levels have no runs.
    bool HasRuns() const { return m_nSTyp == STypH || m_nSTyp == STypD; }
    int ParentLevel() const { return m_nSTyp - 1; }
    /// The next unit inside the parent, -1 at its end.
    int NextUnit(int nPosition) const;
    int PreviousUnit(int nPosition) const;
    /// Joins a source's partition shaped for runs and wires the second view of parents.
    void JoinSourceShape(const CSInteger* pSource);
    /// Recomputes every unit of the parent unit of a position.
    void RecomputeParent(int nPosition);
    void RecomputeAll();
    /// The value of a unit of a parent as computed from scratch.
    int ScanValueAt(int nPosition) const;
};

/// Runs of periods whose value is the length, except 0 for a run of exactly four periods
/// made of two pairs of one lesson each (two double lessons).
class CSIntegerSekvencia_USA_3PERIODS_OR_2DOUBLES : public CSIntegerSekvencia {
    DECLARE_DYNAMIC(CSIntegerSekvencia_USA_3PERIODS_OR_2DOUBLES)
public:
    /// (The base constructor's replay counts plain lengths; the runs are counted again here.)
    CSIntegerSekvencia_USA_3PERIODS_OR_2DOUBLES(CSInteger* pSource, CFastObList* pOwner = nullptr)
        : CSIntegerSekvencia(pSource, pOwner) {
        RecomputeAll();
    }

protected:
    int RunValue(int nStart, int nLength) const override;
};

/// Runs of periods whose value is the number of different lessons (a new lesson each time
/// the lesson changes; a period whose card cannot be found counts as a new lesson).
class CSIntegerSekvencia_USA_LESSONS : public CSIntegerSekvencia {
    DECLARE_DYNAMIC(CSIntegerSekvencia_USA_LESSONS)
public:
    CSIntegerSekvencia_USA_LESSONS(CSInteger* pSource, CFastObList* pOwner = nullptr) : CSIntegerSekvencia(pSource, pOwner) {
        RecomputeAll();
    }

    /// Offers the source's moves emptying every unit of the run.
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;

protected:
    int RunValue(int nStart, int nLength) const override;
};

/// Runs of units where A or B is at least 1: the length when the run holds a unit with
/// A >= 1 and one with B >= 1, else 0.
class CSIntegerSekvenciaAB : public CSIntegerSekvencia {
    DECLARE_DYNAMIC(CSIntegerSekvenciaAB)
public:
    /// At a level, B stored; the builder then calls SetSourceA and adds the node as a bool
    /// listener of B.
    CSIntegerSekvenciaAB(int nSTyp, CSInteger* pB, CFastObList* pOwner = nullptr);
    /// Wired at A's level over both sources.
    CSIntegerSekvenciaAB(CSInteger* pA, CSInteger* pB, CFastObList* pOwner = nullptr);

    /// Stores A, refines by both sources and listens to A as a bool listener.
    void SetSourceA(CSInteger* pA);

    /// Offers, for each of the run's first target + 1 units, the move emptying the unit's
    /// sole source (nothing where both are set).
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;
    void GetSources(CFastObList& list) const override;

    CSInteger* m_pSourceB = nullptr;

protected:
    int RunValue(int nStart, int nLength) const override;
    bool IsOccupied(int nPosition) const override;
};

/// The card whose position move alone empties the position of the source (the source's
/// only proposal for an at-most-0 request, when it unassigns a card's position), or null.
IKartaPlacement* FindCardAt(CSInteger* pSource, int nPosition);
/// The lesson of that card, or null.
IHodinaPlacement* FindLessonAt(CSInteger* pSource, int nPosition);
