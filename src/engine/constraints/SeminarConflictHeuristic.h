#pragma once
// The seminar-conflict heuristic: two seminar lessons that a student is certain to attend
// (the student's request for the subject can only be met by one option) must not share a
// position. Built in student mode for the students who have the rule of one lesson at a time.

#include "engine/constraints/InfoConstraints.h"

class CAlgoritmus;
class CCheck;
class CHelper;
class CHodinaHelper;

/// Two seminar lessons with a student certain to attend both stay apart (at most one card of
/// the two lessons at a position).
class CPodmH_ZiakJendoznacnySeminarKonflikt : public CPodmienkaHeuristika {
    DECLARE_DYNAMIC(CPodmH_ZiakJendoznacnySeminarKonflikt)
public:
    /// The rule of the root helper over the two lessons, with the importance folded from the
    /// students' request statuses.
    CPodmH_ZiakJendoznacnySeminarKonflikt(CHelper* pRoot, CHodinaHelper* pFirst, CHodinaHelper* pSecond,
                                           int nImportance);
    /// The line "Students (N): " and the shared students' names joined by ", ".
    void ReportErrors(CChybaItem& item) override;

    CHodinaHelper* m_pFirst;
    CHodinaHelper* m_pSecond;
    CCheck* m_pCheck = nullptr;
    CFastObList m_lstZiaci;  ///< the shared students (CZiakHelper), each once
};

/// The seminar-conflict heuristics of the generator (student mode only).
void AddSeminarConflictHeuristics(CAlgoritmus* pAlgoritmus);
