#pragma once
// The placement rules of a course group, applied per section (CPodmCourseGroup): "sameperiod",
// "consecutiveperiods", "sameday", "sameterm", "differentterms" and "samewdp" (same
// positions, which takes the place of the same-period and same-day checks).

#include <array>

#include "engine/constraints/CPodmienka.h"

class CCourseGroupHelper;

class CPodmCourseGroup : public CPodmienka {
    DECLARE_DYNAMIC(CPodmCourseGroup)
public:
    /// No checks for an inconsistent group or one without sections (problem kind 6).
    explicit CPodmCourseGroup(CCourseGroupHelper* pGroup);
    /// A row per subject; each rule's label, marked when one of its checks is violated.
    void ReportErrors(CChybaItem& item) override;

    enum RuleList : int {
        ListSamePeriod = 0,
        ListConsecutive,
        ListSameDay,
        ListSameTerm,
        ListDifferentTerms,
        ListSamePositions,
        ListCount,
    };
    CCourseGroupHelper* m_pCourseGroup;
    std::array<CFastObList, ListCount> m_Checks;  ///< the checks of each rule (owned by the constraint)
};

/// The course-group rules of the year (not when the subject rules are switched off).
void BuildCourseGroupConstraints(CAlgoritmus* pAlgoritmus);
