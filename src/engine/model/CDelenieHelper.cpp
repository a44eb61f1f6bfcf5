#include "engine/model/CDelenieHelper.h"

#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerMinMax.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CSkupinaHelper.h"
#include "engine/model/CTriedaHelper.h"
#include "engine/model/GeneratorNames.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"

IMPLEMENT_DYNAMIC(CDelenieHelper, CMiniHelper)
IMPLEMENT_DYNAMIC(CDelenieHelper_Skupiny, CObject)
IMPLEMENT_DYNAMIC(CDelenieHelper_Ziaci, CObject)

CDelenieHelper::CDelenieHelper(CTriedaHelper* pTrieda, int nDelenie)
    : CMiniHelper(pTrieda), m_pGenerator(pTrieda->m_pGenerator), m_pTrieda(pTrieda), m_nDelenie(nDelenie) {
    m_pAlgoritmus = m_pGenerator;
    CSIEkvivalenciaPool* pPool = m_pGenerator->GetEkvivalenciaPool();
    m_pHodinMax = new CSIntegerMaxW(&m_OwnedObjects);
    m_pMaxInBlokW = new CSIntegerMinW(&m_OwnedObjects);
    m_pMaxInBlokY = new CSIntegerMinY(&m_OwnedObjects);
    m_pMaxInBlokMaxW = new CSIntegerMinW(&m_OwnedObjects);
    m_pMaxInBlokMaxY = new CSIntegerMinY(&m_OwnedObjects);
    for (CSInteger* pNode : {static_cast<CSInteger*>(m_pHodinMax), static_cast<CSInteger*>(m_pMaxInBlokW),
                             static_cast<CSInteger*>(m_pMaxInBlokY), static_cast<CSInteger*>(m_pMaxInBlokMaxW),
                             static_cast<CSInteger*>(m_pMaxInBlokMaxY)})
        pNode->BindPool(pPool);
    pTrieda->m_Delenia.Add(this);
    m_pGenerator->AddHelper(HelperKindDelenie, this);

    const CTrieda* pRecord = pTrieda->m_pTrieda;
    CFastObList skupiny;
    if (nDelenie < 0) {
        m_pZiaci = new CDelenieHelper_Ziaci(this);
        m_OwnedObjects.Add(m_pZiaci);
        pTrieda->m_pZiaciDelenie = this;
        m_sName = "Delenie: " + GetDivisionDebugName(pRecord, nullptr, true);
        return;
    }
    m_pSkupiny = new CDelenieHelper_Skupiny(this, nDelenie);
    m_OwnedObjects.Add(m_pSkupiny);
    for (CObject* p : pRecord->m_lstSkupiny) {
        auto* pSkupina = DynamicDowncast<CSkupina>(p);
        if (pSkupina && pSkupina->m_nDelenie == nDelenie) skupiny.Add(pSkupina);
    }
    m_pSkupiny->m_nSkupinCount = skupiny.GetCount();
    m_bSingleGroup = skupiny.GetCount() == 1;
    for (CObject* p : skupiny) new CSkupinaHelper(this, static_cast<CSkupina*>(p));
    m_sName = "Delenie: " + GetDivisionDebugName(pRecord, &skupiny, true);
}

std::string CDelenieHelper::GetDebugName() const {
    std::string text = "DelenieHelper: " + m_pTrieda->m_pTrieda->GetName() + ":" +
                       (m_nDelenie < 0 ? std::string("ziaci") : std::to_string(m_nDelenie)) + "\r\n" + "JednoznacnyUcitelia: ";
    for (CObject* p : m_JednoznacnyUcitelia) {
        const auto* pUcitel = DynamicDowncast<CUcitel>(static_cast<CMiniHelper*>(p)->m_pObject);
        text += (pUcitel ? pUcitel->GetShortName() : std::string()) + ", ";
    }
    return text + "\r\n";
}
