#pragma once
// The class's minimum-students heuristic (CPodmH_TriedaHodinyMinZiakov): the lessons of a
// class that carry a minimum number of students and run at one position must not need more
// students together than the class has. Per period the sum, over those lessons placed there,
// of the larger of the lesson's minimum and its assigned students, at most the class's
// number of students.

#include "engine/constraints/InfoConstraints.h"

class CTriedaHelper;

class CPodmH_TriedaHodinyMinZiakov : public CPodmienkaHeuristika {
    DECLARE_DYNAMIC(CPodmH_TriedaHodinyMinZiakov)
public:
    /// The check over the lessons (CHodina) with their minimums; the sources are the
    /// students' one-lesson-at-a-position checks.
    CPodmH_TriedaHodinyMinZiakov(CTriedaHelper* pTrieda, const CFastObList& lessons, const CFastObList& sources);

    CTriedaHelper* m_pTrieda;
};

/// Builds the heuristic for the class when every student of the class keeps one lesson at a
/// position and at least two lessons of one group of the class carry a positive minimum.
void BuildMinStudentsHeuristic(CTriedaHelper* pTrieda);
