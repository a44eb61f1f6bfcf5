#pragma once
// The heuristic constraints the generator derives from the data to steer the search away
// from dead ends: a division's teacher must be free while the division's parallel lesson
// runs, and a lesson with little room must keep enough free positions.

#include "engine/constraints/InfoConstraints.h"

class CDelenieHelper;
class CHodinaHelper;
class CPlocha;
class CTriedaHelper;
class CUcitelHelper;

/// The teacher of a division's lesson is free wherever the division has a lesson in the block
/// that the teacher does not teach.
class CPodmH_DelenieJednoznacnyUcitel : public CPodmienkaHeuristika {
    DECLARE_DYNAMIC(CPodmH_DelenieJednoznacnyUcitel)
public:
    CPodmH_DelenieJednoznacnyUcitel(CDelenieHelper* pDelenie, CUcitelHelper* pUcitel);
    /// The message line "#1048", ": " and the teacher's name.
    void ReportErrors(CChybaItem& item) override;

    CUcitelHelper* m_pUcitel;
};

/// The lessons of the saturated helpers around a lesson leave it enough free positions.
class CPodmH_KomplikovanaHodinaNatesno : public CPodmienkaHeuristika {
    DECLARE_DYNAMIC(CPodmH_KomplikovanaHodinaNatesno)
public:
    CPodmH_KomplikovanaHodinaNatesno(CHodinaHelper* pHodina, const CFastObList& saturated);

    CFastObList m_lstSaturated;  ///< the saturated helpers (not owned)
};

/// A free period of a class's block enclosed on both sides can only be covered by a
/// single-period card: there must not be more of them than cards left to place.
class CPodmSingleCardRequired : public CPodmienkaHeuristika {
    DECLARE_DYNAMIC(CPodmSingleCardRequired)
public:
    /// Per group of the class: the enclosed single free periods of the block (not covered by a
    /// locked card of the longer lessons) against the cards the group still has to place.
    CPodmSingleCardRequired(CTriedaHelper* pTrieda, CPlocha* pSingle, CPlocha* pOther);

    CTriedaHelper* m_pTrieda;
};

/// The single-card rule of a class with block rules and no lunch, when its longer lessons
/// leave its single cards few enough to matter.
void AddSingleCardRequired(CTriedaHelper* pTrieda);

/// The teacher heuristics of a division (its class without automatic block and with block
/// rules): one per unambiguous teacher of the division's groups.
void AddDelenieTeacherHeuristics(CDelenieHelper* pDelenie);
/// The complicated-lesson heuristic of a lesson whose subject asks for it.
void AddKomplikovanaHodinaHeuristic(CHodinaHelper* pHodina);

/// The lesson's term variable must get a value (type 1 check on the first term variable).
class CPodmHodinaTermPrideleny : public CPodmienkaParameterPrideleny {
    DECLARE_DYNAMIC(CPodmHodinaTermPrideleny)
public:
    explicit CPodmHodinaTermPrideleny(CHodinaHelper* pHodina);
    /// Never counts as violated in the list of violations.
    bool IsSatisfied() override { return true; }
    /// One row for the lesson, marked bad when the term is not assigned.
    void ReportErrors(CChybaItem& item) override;

    CHodinaHelper* m_pHodina;
};
