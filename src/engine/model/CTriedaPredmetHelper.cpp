/*
 * Collects the lessons of one subject that one class attends, either as a seminar class or through
 * one of its groups. The constructor does all the work: it registers the helper with both the
 * class helper and the generator, then scans the subject's lessons once, so lessons added to the
 * subject later are not picked up.
 */
#include "engine/model/CTriedaPredmetHelper.h"

#include "engine/model/CAlgoritmus.h"
#include "engine/model/CTriedaHelper.h"
#include "lessons/CHodina.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"

IMPLEMENT_DYNAMIC(CTriedaPredmetHelper, CMiniHelper)

CTriedaPredmetHelper::CTriedaPredmetHelper(CTriedaHelper* pTriedaHelper, CPredmet* pPredmet)
    : CMiniHelper(pTriedaHelper), m_pTrieda(pTriedaHelper->m_pTrieda), m_pTriedaHelper(pTriedaHelper), m_pPredmet(pPredmet) {
    m_pAlgoritmus = pTriedaHelper->m_pAlgoritmus;
    m_sName = "TriedaPredmet: " + m_pTrieda->GetShortName() + "." + pPredmet->GetShortName();
    pTriedaHelper->m_TriedaPredmety.Add(this);
    pTriedaHelper->m_pGenerator->AddHelper(HelperKindTriedaPredmet, this);
    CFastObList lessons;
    pPredmet->GetLessons(lessons, 0);
    for (CObject* p : lessons) {
        auto* pHodina = DynamicDowncast<CHodina>(p);
        if (!pHodina) continue;
        // Seminar membership is tested first and skips the group scan. One such lesson sets
        // m_bSeminar for the whole pair, even if others come through groups.
        if (pHodina->m_lstSeminarTriedy.Contains(m_pTrieda)) {
            m_Hodiny.AddUnique(pHodina);
            m_bSeminar = true;
            continue;
        }
        for (CObject* q : pHodina->m_lstSkupiny) {
            const auto* pSkupina = DynamicDowncast<CSkupina>(q);
            if (pSkupina && pSkupina->m_pTrieda == m_pTrieda) {
                m_Hodiny.AddUnique(pHodina);
                break;
            }
        }
    }
}

void CTriedaPredmetHelper::GetErrorPlace(CObject*& pKde, CObject*& pKde2) const {
    pKde = m_pTrieda;
    pKde2 = m_pPredmet;
}
