#pragma once
// Nodes that move a source's values along the time axis so that a rule can compare
// a position with its neighbours: by whole days inside the week without wrapping
// (CSIntegerDayShift), by whole days wrapping at the end of the week
// (CSIntegerDayRotate), and by periods inside the day (CSIntegerHodinaShift). The
// three share one implementation with a mode. Each copies the source's present
// value, so the order in which deltas arrive does not matter.

#include "engine/expressions/CSInteger.h"

/// The shared implementation of the shift and rotation nodes.
class CSIntegerTimeShift : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerTimeShift)
public:
    enum EMode { ShiftDays, RotateDays, ShiftPeriods };

    /// At the source's level: binds to the source's pool, refines by the day (period)
    /// partition and listens to the source as an int listener.
    CSIntegerTimeShift(EMode eMode, CSInteger* pSource, int nShift, CFastObList* pOwner);

    /// The position whose value a position's source value moves to; -1 outside the week
    /// (the day) for the shifts.
    int GetTarget(int nPosition) const { return Move(nPosition, m_nShift); }
    /// The position whose source value a position shows; -1 when it falls outside.
    int GetShiftedSource(int nPosition) const { return Move(nPosition, -m_nShift); }

    /// Joins the source's partition on code 17 and keeps the partition fit for the shift.
    void HandleEvent(int nCode, CObject* pSender) override;
    void OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) override;
    /// Passes the request to the source at the position moved back; nothing when that falls
    /// outside the week (the day).
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;
    void GetSources(CFastObList& list) const override;

    CSInteger* m_pSource;
    int m_nShift;  ///< days or periods, may be negative
    const EMode m_eMode;

private:
    int Move(int nPosition, int nBy) const;
    /// The node's level holds the unit the mode moves by (a day for days, a period for periods).
    bool MovesInsideLevel() const;
    /// Refines the partition so that positions of one class move to (and come from)
    /// positions of one class.
    void CloseForShift();
};

/// By whole days inside the week: day d shows the source's day d - shift; days whose source
/// day falls outside the week hold 0.
class CSIntegerDayShift : public CSIntegerTimeShift {
    DECLARE_DYNAMIC(CSIntegerDayShift)
public:
    CSIntegerDayShift(CSInteger* pSource, int nShift, CFastObList* pOwner = nullptr)
        : CSIntegerTimeShift(ShiftDays, pSource, nShift, pOwner) {}
};

/// By whole days, wrapping: day d shows the source's day (d - shift) mod D.
class CSIntegerDayRotate : public CSIntegerTimeShift {
    DECLARE_DYNAMIC(CSIntegerDayRotate)
public:
    CSIntegerDayRotate(CSInteger* pSource, int nShift, CFastObList* pOwner = nullptr)
        : CSIntegerTimeShift(RotateDays, pSource, nShift, pOwner) {}
};

/// By periods inside the day: period h shows the source's period h - shift; periods whose
/// source period falls outside the day hold 0.
class CSIntegerHodinaShift : public CSIntegerTimeShift {
    DECLARE_DYNAMIC(CSIntegerHodinaShift)
public:
    CSIntegerHodinaShift(CSInteger* pSource, int nShift, CFastObList* pOwner = nullptr)
        : CSIntegerTimeShift(ShiftPeriods, pSource, nShift, pOwner) {}
};
