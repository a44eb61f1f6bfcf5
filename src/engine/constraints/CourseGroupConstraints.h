#pragma once
// The placement rules of a course group, applied per section (CPodmCourseGroup): "sameperiod",
// "consecutiveperiods", "sameday", "sameterm", "differentterms" and "samewdp" (same
// positions, which takes the place of the same-period and same-day checks). A group with
// "samestudents" gives each member student a CPodmCourseGroupStudent: the student takes
// every subject of the group in one and the same section.

#include <array>

#include "engine/model/CPodmienka.h"

class CCourseGroupHelper;
class CZiakHelper;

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

class CPodmCourseGroupStudent : public CPodmienka {
    DECLARE_DYNAMIC(CPodmCourseGroupStudent)
public:
    /// One check over the student's choices of the group's subjects: every choice stands on
    /// a group of one section, or every choice on no group.
    CPodmCourseGroupStudent(CCourseGroupHelper* pGroup, CZiakHelper* pZiak);
    /// The student, then per section each subject marked by whether the student's group is
    /// the section's.
    void ReportErrors(CChybaItem& item) override;

    CCourseGroupHelper* m_pCourseGroup;
    CZiakHelper* m_pZiak;
};

/// The course-group rules of the year (not when the subject rules are switched off).
void BuildCourseGroupConstraints(CAlgoritmus* pAlgoritmus);
