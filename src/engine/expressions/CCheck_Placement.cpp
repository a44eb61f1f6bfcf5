// CCheck: the placement test, how bad a tentative placement of a card would be.

#include "engine/expressions/CCheck.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSInteger.h"

namespace {

/// The largest value of the node over the tentative periods; -1000000 when none is selected.
int MaxOverPlacement(CSInteger* pNode, const CParameterBase& variable, int nTermMask, int nWeekMask, int nDayMask,
                     int nFirstPeriod) {
    if (!pNode) return kSIEmptyMax;
    return pNode->GetMaxOverDays(nTermMask, nWeekMask, nDayMask, nFirstPeriod, variable.m_nLengthMinusOne + 1);
}

}  // namespace

int CCheck::CheckPlacement(CParameterBase* pVariable, int nTermMask, int nWeekMask, int nDayMask, int nFirstPeriod) {
    if (!pVariable) return 0;
    switch (m_nTyp) {
    case CheckTypeCustom:
        return m_pPodmienka ? m_pPodmienka->CheckPlacement(this, pVariable, nTermMask, nWeekMask, nDayMask, nFirstPeriod) : 0;
    case 4: {
        if (IsTolerant() || !m_pPlocha) return 0;
        const int v = MaxOverPlacement(m_pPlocha->GetAggregate(PAK_POS), *pVariable, nTermMask, nWeekMask, nDayMask, nFirstPeriod);
        return v >= m_nLimit ? 2 : 0;
    }
    case 33: {
        if (IsTolerant()) return 0;
        const int e = MaxOverPlacement(m_pBody, *pVariable, nTermMask, nWeekMask, nDayMask, nFirstPeriod);
        if (e != m_nLimit) return 0;
        for (CObject* pObject : m_Plochy) {
            auto* pPlocha = static_cast<CPlocha*>(pObject);
            if (!pPlocha->ContainsHodina(pVariable->m_pHodina)) continue;
            const int f =
                MaxOverPlacement(pPlocha->GetAggregate(PAK_POS), *pVariable, nTermMask, nWeekMask, nDayMask, nFirstPeriod);
            if (f == 0) return 2;  // one more area would be occupied there
        }
        return 0;
    }
    case 36: {
        if (IsTolerant() || !m_pPlocha) return 0;
        const int f =
            MaxOverPlacement(m_pPlocha->GetAggregate(PAK_KRIZIKY), *pVariable, nTermMask, nWeekMask, nDayMask, nFirstPeriod);
        if (f <= 0) return 0;
        return m_pPlocha->m_bAllCertain ? 1000002 : 2;
    }
    default: return 0;
    }
}
