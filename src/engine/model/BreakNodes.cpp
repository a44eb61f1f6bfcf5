/*
 * Answers whether a matching break precedes a period, and turns those answers into a constant node
 * by asking once per period and writing the result to each day.
 */
#include "engine/model/BreakNodes.h"

#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerSum.h"
#include "model/CPeriod.h"
#include "model/CRok.h"
#include "records/CTrieda.h"

bool HasBreakBeforePeriod(const CRok& rok, const CTrieda* pTrieda, int nPeriod, bool bMarkedOnly) {
    const int nBell = pTrieda ? pTrieda->m_nBell : 0;
    for (const CPeriod* pPeriod : rok.m_lstPeriody) {
        if (!pPeriod->m_bBreak || pPeriod->m_bPlaceholder || pPeriod->m_nNumber != nPeriod) continue;
        // A break with bell 0 suits everyone; without a class nBell is 0, so only such breaks
        // match.
        if (pPeriod->m_nBell != 0 && pPeriod->m_nBell != nBell) continue;
        // An unmarked break does not end the search, since a later entry for the same period may
        // be marked.
        if (!bMarkedOnly || pPeriod->m_bMarkedBreak) return true;
    }
    return false;
}

CSInteger* BuildBreakNode(CSIEkvivalenciaPool& pool, const CRok& rok, const CTrieda* pTrieda, bool bMarkedOnly,
                          CFastObList* pOwner) {
    auto* pNode = new CSIntegerConstantH(&pool, 0, pOwner);
    pNode->SetEkvivalencia(pool.GetLevelEkvivalencia(STypH)->CombineWith(pool.GetLevelEkvivalencia(STypD))->ProjectToLevel(STypH));
    const int nH = pool.GetDim(STypH);
    for (int h = 2; h < nH; ++h) {
        if (!HasBreakBeforePeriod(rok, pTrieda, h, bMarkedOnly)) continue;
        // Written at term 0 and week 0 only, as the partition separates just days and periods.
        for (int d = 0; d < pool.GetDim(STypD); ++d) pNode->SetValue(pool.GetPosition(0, 0, d, h), 1);
    }
    pNode->m_bConst = true;
    return pNode;
}
