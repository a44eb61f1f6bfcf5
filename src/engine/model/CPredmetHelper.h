#pragma once
// CPredmetHelper: the solver helper of one subject; lessons take their time off from
// it, and it builds the subject's part of the free-positions aggregate (kind 99).

#include "engine/expressions/CHelper.h"

class CAlgoritmus;
class CPredmet;

class CPredmetHelper : public CHelper {
    DECLARE_DYNAMIC(CPredmetHelper)
public:
    CPredmetHelper(CAlgoritmus* pAlgoritmus, CPredmet* pPredmet);

    /// Kind 99: "GlobalVolno" where the subject has no crossed position; others: the area's.
    void CreateAggregate(CPlocha& plocha, int nKind) override;

    CPredmet* m_pPredmet;
};
