#pragma once
// CImportanceObj: one importance level of students' course requests as a record:
// its record id holds the level (-6 for all levels together), its name the caption.
// The student statistics show one row per object with the columns below.

#include <string>

#include "model/CRokObject.h"

/// Column ids of the student statistics rows.
enum ImportanceColumn : int {
    ImportanceColumnName = 29700,          ///< the level's text
    ImportanceColumnRequests = 29701,      ///< matching course requests
    ImportanceColumnUnplaced = 29702,      ///< unplaced matching requests and the placed share
    ImportanceColumnNoSeminar = 29703,     ///< students with two or more matching requests without a seminar group
    ImportanceColumnOverload = 29704,      ///< summed excess of the students' periods over the valid periods
};

/// Level value of the object that stands for every level.
inline constexpr int kImportanceAllLevels = -6;

class CImportanceObj : public CRokObject {
    DECLARE_DYNCREATE(CImportanceObj)
public:
    CImportanceObj();
    ~CImportanceObj() override;

    int GetLevel() const { return m_nRecordId; }
    /// True when a request of that importance counts for the level: equal, or for -6
    /// every importance but 4..7.
    static bool MatchesLevel(int nLevel, int nImportance);
    /// Column 29702's text: the unplaced count, then when the total is not 0 "(" and the
    /// placed share with 2 decimals and "%)", or "(100%)" when nothing is unplaced.
    static std::string FormatUnplacedText(int nTotal, int nUnplaced);

    /// Students with at least two matching requests that have no seminar group.
    int CountZiakWithoutSeminarGroup() const;
    /// Over the students: the largest excess, over the single terms, of the student's matching
    /// periods per week above the year's valid periods (positive excesses only), summed.
    int SumZiakOverload() const;

    std::string GetColumnText(int nColumn) const override;
};
