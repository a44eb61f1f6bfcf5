/*
 * Turns a subject's time-off grid into a constant node and passes it through the global grid's
 * filter. Subjects added later extend only the list and the name; the nodes stay as built from the
 * first one, which is why all must share an equal grid.
 */
#include "engine/model/CTypPredmetuHelper.h"

#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerFilter.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/model/CAlgoritmus.h"
#include "records/CPredmet.h"

IMPLEMENT_DYNAMIC(CTypPredmetuHelper, CHelper)

CTypPredmetuHelper::CTypPredmetuHelper(CAlgoritmus* pAlgoritmus, CPredmet* pPredmet)
    : CHelper(pAlgoritmus), m_pVolno(pPredmet->m_pVolno) {
    pAlgoritmus->AddHelper(HelperKindTypPredmetu, this);
    m_sName = "TypPredmetu: " + pPredmet->GetShortName();
    m_Predmety.Add(pPredmet);
    auto* pGrid = new CSIntegerConstantH(pAlgoritmus->GetEkvivalenciaPool(), 0, &m_OwnedObjects);
    pGrid->SetAlgoritmus(pAlgoritmus);
    if (m_pVolno) pGrid->SetFromVolno(m_pVolno);
    // Without a global grid m_pVolnoUpravene stays null and no named object is added.
    if (pAlgoritmus->m_pGlobalVolno) {
        m_pVolnoUpravene = new CSIntegerFilter(pGrid, pAlgoritmus->m_pGlobalVolno, false, &m_OwnedObjects);
        AddNamedObject("VolnoUpravene", m_pVolnoUpravene);
    }
}

void CTypPredmetuHelper::AddPredmet(CPredmet* pPredmet) {
    m_Predmety.Add(pPredmet);
    m_sName += "," + pPredmet->GetShortName();
}
