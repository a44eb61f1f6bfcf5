#pragma once
// Vertical counts: one column of the timetable grid (the same period on several
// days, or the same day in several weeks) counted where a source is occupied
// (>= 1). All three listen to their source as bool listeners, so their values are
// counts of crossings.

#include <string>
#include <vector>

#include "engine/expressions/CSInteger.h"

/// At each class of its partition (the period and the counted level's coordinate), the
/// number of the source's classes meeting it whose value is at least 1. Used by the
/// violation reports; its partition is not refined by the source's.
class CSIntegerVerticalSumBool : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerVerticalSumBool)
public:
    /// Without a source; SetSource wires it.
    CSIntegerVerticalSumBool(int nSTyp, int nCountedLevel, CFastObList* pOwner = nullptr);

    /// Stores the source, binds to its pool, refines by the period and the counted level and
    /// listens to the source as a bool listener.
    virtual void SetSource(CSInteger* pSource);

    /// A change of the source's partition recounts every class.
    void HandleEvent(int nCode, CObject* pSender) override;
    void OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) override;
    void GetSources(CFastObList& list) const override;

    CSInteger* m_pSource = nullptr;
    int m_nCountedLevel;

private:
    /// For every class of the source the node's classes it meets, each once.
    void BuildRows();
    void Recount();

    std::vector<int> m_rowStart;  ///< per source class, its first entry in m_rowData (one more at the end)
    std::vector<int> m_rowData;
    bool m_bWired = false;
};

/// At the position of period h on the first day of a unit U of the counted level, the
/// number of days of U on which the source is at least 1 at period h; 0 elsewhere.
class CSIntegerVerticalSumBoolMonday : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerVerticalSumBoolMonday)
public:
    /// At the period level over the source (counted level Y, T, W or D).
    CSIntegerVerticalSumBoolMonday(int nCountedLevel, CSInteger* pSource, CFastObList* pOwner = nullptr);

    /// The position a position's count is collected at: the same period on the first day of its unit.
    int GetCollectPosition(int nPosition) const;
    /// The number of days in one unit of the counted level.
    int GetDaysPerUnit() const;

    void HandleEvent(int nCode, CObject* pSender) override;
    void OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) override;
    std::string ToString() const override;
    /// One indirect move emptying the source per occupied day of the unit, each a separate
    /// alternative.
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;
    void GetSources(CFastObList& list) const override;

    CSInteger* m_pSource;
    int m_nCountedLevel;

private:
    /// Refines by the period and by every level from the counted level to the day.
    void JoinLevels();
};

/// At a position whose counted-level coordinate is 0, the number of units of the counted
/// level (inside the enclosing unit) at which the source is at least 1 at the same position
/// of that unit; 0 elsewhere.
class CSIntegerVerticalSumBoolToFirst : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerVerticalSumBoolToFirst)
public:
    /// At the source's level (the counted level at most that level).
    CSIntegerVerticalSumBoolToFirst(int nCountedLevel, CSInteger* pSource, CFastObList* pOwner = nullptr);

    /// The position with its counted-level coordinate set to 0.
    int GetCollectPosition(int nPosition) const;

    void HandleEvent(int nCode, CObject* pSender) override;
    void OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) override;
    std::string ToString() const override;
    /// One indirect move emptying the source per occupied unit, each a separate alternative.
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;
    void GetSources(CFastObList& list) const override;

    CSInteger* m_pSource;
    int m_nCountedLevel;

private:
    /// Refines by every level from the counted level to the node's level.
    void JoinLevels();
};
