#pragma once
// CVPolicko: one column of the timetable grid: a time slot (term, week, day,
// period) or, with subject columns, one subject or the summary column. Its left
// and right edges are fractions of the cell area (the client width right of the
// title column); columns follow each other without gaps.

#include <string>

#include "platform/CObject.h"

class CRok;
class CPredmet;

class CVPolicko : public CObject {
public:
    CVPolicko() = default;

    CRok* m_pRok = nullptr;
    CPredmet* m_pObject = nullptr;  ///< the subject of a subject column; null otherwise
    bool m_bSummary = false;        ///< the summary column of subject columns (the last)
    int m_nTerm = 0;
    int m_nWeek = 0;
    int m_nDay = 0;
    int m_nPeriod = 0;
    double m_dStart = 0.0;
    double m_dEnd = 0.0;

    /// The caption of the column's day band: the term, week and day names present (each
    /// only when its number is not negative), short names when all three are present and
    /// then joined by "-", else full names joined by " - ".
    std::string GetCaption() const;
    /// Same term, week and day.
    bool IsSameDay(const CVPolicko& other) const {
        return m_nTerm == other.m_nTerm && m_nWeek == other.m_nWeek && m_nDay == other.m_nDay;
    }
};
