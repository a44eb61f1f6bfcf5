#pragma once
// A period or a break of the year's bell list. Break number n lies between
// period n-1 and period n. Times are looked up in order: the day's override,
// the period's own time, then the time of the period it inherits from.

#include <array>

#include "model/CRokObject.h"

/// Days a week can have (day indexes 0..9).
inline constexpr int kMaxDays = 10;

/// A start and an end time; -1 = unset.
struct CBellTime {
    int nStartHour = -1;
    int nStartMinute = -1;
    int nEndHour = -1;
    int nEndMinute = -1;
    bool operator==(const CBellTime&) const = default;
};

class CPeriod : public CRokObject {
    DECLARE_DYNCREATE(CPeriod)
public:
    CPeriod();

    int m_nNumber = 0;            ///< period number, or the break's number
    bool m_bBreak = false;
    bool m_bPlaceholder = false;  ///< stands in for a switched-off zero period
    bool m_bMarkedBreak = false;  ///< a break marked as a big break
    bool m_bHidden = false;
    /// Shown in reports: with a table of records, of kind 1, of kinds 0 and 2, of kind 3.
    std::array<bool, 4> m_bShowInReport = {true, true, true, true};
    int m_nBell = 0;              ///< bell variant the entry belongs to: 0 all, else variant + 1
    int m_nInheritFrom = -1;      ///< index (number) of the period whose times fill unset ones, -1 none
    CBellTime m_time;             ///< the entry's own times
    std::array<CBellTime, kMaxDays> m_dayTimes;  ///< per-day overrides

    /// Start hour and minute for a bell variant (-1 = any) and a day (-1 = none); true when
    /// set, else both -1. An entry of another bell variant (m_nBell not 0 and not bell + 1)
    /// answers unset.
    bool GetStartTime(int nBell, int nDay, int& nHour, int& nMinute) const;
    bool GetEndTime(int nBell, int nDay, int& nHour, int& nMinute) const;
    /// Both times at once.
    CBellTime GetBellTimes(int nBell, int nDay) const;
    /// (end hour - start hour) x 60 + end minute - start minute on the day (any bell variant);
    /// -1 when a time is not set.
    int GetDurationMinutes(int nDay) const;

    /// Common record part, then number, flags, bell variant, inherit index, own times and
    /// the ten day overrides.
    void Serialize(CArchive& ar) override;

private:
    bool LookupTime(bool bEnd, int nBell, int nDay, int& nHour, int& nMinute, int nDepth) const;
};
