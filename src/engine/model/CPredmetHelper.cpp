/*
 * Registers a subject with the generator as its solver helper, and supplies an area's
 * free-positions aggregate by filtering the generator's global free node through the area's
 * crosses.
 */
#include "engine/model/CPredmetHelper.h"

#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIntegerFilter.h"
#include "engine/model/CAlgoritmus.h"
#include "records/CPredmet.h"

IMPLEMENT_DYNAMIC(CPredmetHelper, CHelper)

CPredmetHelper::CPredmetHelper(CAlgoritmus* pAlgoritmus, CPredmet* pPredmet) : CHelper(pAlgoritmus), m_pPredmet(pPredmet) {
    m_pObject = pPredmet;
    m_sName = pPredmet->GetName();
    pAlgoritmus->SetHelperFor(pPredmet, this);
    pAlgoritmus->AddHelper(HelperKindPredmet, this);
}

void CPredmetHelper::CreateAggregate(CPlocha& plocha, int nKind) {
    if (nKind != PAK_POS_NA_KRIZIKOCH) return;
    CAlgoritmus* pAlgoritmus = GetAlgoritmus();
    CSInteger* pCrosses = plocha.GetAggregate(PAK_KRIZIKY);
    // If the generator, its global node or the area's crosses are absent, nothing is set and the
    // area stays without this aggregate.
    if (!pAlgoritmus || !pAlgoritmus->m_pGlobalVolno || !pCrosses) return;
    plocha.SetAggregate(nKind, new CSIntegerFilter(pAlgoritmus->m_pGlobalVolno, pCrosses, true, &plocha.m_Nodes));
}
