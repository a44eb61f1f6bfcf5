#pragma once
// CPodmOman: lessons of some subjects in some classes taught in a limited number of
// parallel combinations. Each lesson gets an internal variable (its combination);
// lessons of one combination share their positions and no two combinations run at
// one period. Built from the basic relationships of the parallel-combinations kind.

#include <vector>

#include "engine/model/CPodmienka.h"

class CAlgoritmus;
class CPlocha;
class CPseudoParameter;
class CVztah;

/// B and P of a relation from A (weekly positions), B (combinations, 0 computed) and h (the
/// largest weekly periods of a lesson, at least 1): B = A/h rounded up, P = A/B rounded up.
void ComputeOmanCombinations(int nA, int nB, int nH, int& nOutB, int& nOutP);

class CPodmOman : public CPodmienka {
    DECLARE_DYNAMIC(CPodmOman)
public:
    /// The relation's classes (every class with the all-classes flag), subjects, A and B.
    CPodmOman(CMiniHelper* pRoot, CVztah* pVztah);
    ~CPodmOman() override;

    /// The checks and variables, against the other constraints of the same pass.
    void Build(const std::vector<CPodmOman*>& pass);
    /// The positions check's violations, the combined area's row, "Max combinations: " and B.
    void ReportErrors(CChybaItem& item) override;
    /// Every check satisfied, the checks of the variables' values aside.
    bool IsSatisfied() override;

    CVztah* m_pVztah;
    CFastObList m_lstTriedy;             ///< the classes (CTrieda)
    CFastObList m_lstPredmety;           ///< the subjects (CPredmet)
    int m_nA = 0;                        ///< weekly positions; 0 until computed
    int m_nB = 0;                        ///< combinations; 0 until computed
    int m_nP = 0;                        ///< the per-combination budget
    CCheck* m_pPositionsCheck = nullptr; ///< type 9 over the area without big lessons
    CCheck* m_pCombinedCheck = nullptr;  ///< type 33 over that area and the other subjects' area
    CPlocha* m_pPlocha = nullptr;        ///< R: the relation's lessons
    CFastObList m_lstParametre;          ///< one internal variable per lesson of R
    CFastObList m_lstBigLessons;         ///< lessons above the per-combination budget

private:
    /// At most n lessons of the area in one combination.
    void AddDifferentCombinations(CPlocha* pArea, int nAllowed);
    /// Per combination at most the limit check's number of the area's lessons.
    void AddPosMaxCards(CPlocha* pArea, CCheck* pLimit);
    /// The largest group of lessons whose first room slot lies within one lesson's first slot:
    /// at most that slot's room count in one combination (none when a room seats several cards).
    void AddRoomCombinations();
    /// The variable of a lesson of R, or null.
    CPseudoParameter* FindParameter(CObject* pHodina) const;
};

/// One CPodmOman per relationship of the kind, built in the relationships' order, unless
/// the relations group is off.
void BuildParallelCombinations(CAlgoritmus* pAlgoritmus);
