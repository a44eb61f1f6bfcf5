#pragma once
// CRocnikHelper: a grade (year group) in the solver model: its classes, their helpers and
// the union of their lessons.

#include "engine/expressions/CHelper.h"

class CAlgoritmus;
class CGrade;

class CRocnikHelper : public CHelper {
    DECLARE_DYNAMIC(CRocnikHelper)
public:
    /// Collects the classes of the grade among the generator's class helpers.
    CRocnikHelper(CAlgoritmus* pAlgoritmus, CGrade* pGrade);
    void Describe(SDumpLinks& request) override;

    CAlgoritmus* m_pGenerator;
    CGrade* m_pGrade;
    CFastObList m_Triedy;                ///< CTrieda of the grade
    CFastObList m_TriedaHelpers;         ///< their CTriedaHelper, same order
};
