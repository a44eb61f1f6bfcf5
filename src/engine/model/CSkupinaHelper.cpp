/*
 * Ties one group of a division into the class's block calculation. The constructor creates the
 * group's size and sum nodes, binds them to the pool and registers the helper; BuildBlockNodes
 * later connects the group's aggregates to the sums of its division and derives how many of its
 * periods can lie in the block. That second step needs the class's block node and the group's
 * lesson list, so it has to follow both. CTriedaHelper reads the results when it chooses the block
 * windows.
 */
#include "engine/model/CSkupinaHelper.h"

#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerDayShape.h"
#include "engine/expressions/CSIntegerFilter.h"
#include "engine/expressions/CSIntegerMinMax.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CDelenieHelper.h"
#include "engine/model/CHodinaDelenieHelper.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CTriedaHelper.h"
#include "engine/model/GeneratorNames.h"
#include "lessons/CHodina.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"

IMPLEMENT_DYNAMIC(CSkupinaHelper, CMiniHelper)

CSkupinaHelper::CSkupinaHelper(CDelenieHelper* pDelenie, CSkupina* pSkupina)
    : CMiniHelper(pDelenie->m_pTrieda), m_pGenerator(pDelenie->m_pGenerator), m_pTrieda(pDelenie->m_pTrieda),
      m_pDelenie(pDelenie), m_pSkupina(pSkupina) {
    m_pAlgoritmus = m_pGenerator;
    CSIEkvivalenciaPool* pPool = m_pGenerator->GetEkvivalenciaPool();
    m_pSize = new CSIntegerConstantY(pPool, 0, &m_OwnedObjects);
    m_pMaxInBlokW = new CSIntegerSumW(&m_OwnedObjects);
    m_pMaxInBlokY = new CSIntegerSumY(&m_OwnedObjects);
    m_pSumD = new CSIntegerSumD(&m_OwnedObjects);
    m_pSumW = new CSIntegerSumW(&m_OwnedObjects);
    m_pObject = pSkupina;
    m_pGenerator->SetHelperFor(pSkupina, this);
    const CTrieda* pTrieda = pSkupina->m_pTrieda;
    m_sName = "Skupina: " + (pTrieda ? pTrieda->GetShortName() : std::string()) + " " + pSkupina->GetName();
    m_pGenerator->AddHelper(HelperKindSkupina, this);
    m_nDelenieValue = pDelenie->m_nDelenie;
    // The groups part can be null, so a group is added only when the division has one.
    if (pDelenie->m_pSkupiny) pDelenie->m_pSkupiny->m_Skupiny.Add(this);
    // An unknown student count (negative) leaves the size at 0.
    if (pSkupina->m_nZiakCount >= 0) m_pSize->SetAllValues(pSkupina->m_nZiakCount);
    // The sums are bound while still empty, so BuildBlockNodes can use plain AddSource on them.
    for (CSIntegerSum* pSum : {m_pMaxInBlokW, m_pMaxInBlokY, m_pSumD, m_pSumW}) pSum->BindPool(pPool);
}

void CSkupinaHelper::BuildBlockNodes() {
    // Connected before the block test, so the division's largest weekly load is also known for a
    // class without a block. WeekLoadOfBusiestStudent adds up these maxima.
    if (CSInteger* pFloatW = GetAggregate(PAK_TYZDEN_HODIN_FLOAT); pFloatW && m_pDelenie->m_pHodinMax)
        m_pDelenie->m_pHodinMax->AddSource(pFloatW);
    // A null m_pBlok means the class block network has not been built, and then the whole block
    // part is skipped.
    if (!m_pTrieda->m_bNoBlok && m_pTrieda->m_pBlok) {
        if (CSInteger* pHours = GetAggregate(PAK_TYZDEN_HODIN); pHours && m_pDelenie->m_pMaxInBlokMaxW)
            m_pDelenie->m_pMaxInBlokMaxW->AddSource(pHours);
        if (m_pDelenie->m_pMaxInBlokW) m_pDelenie->m_pMaxInBlokW->AddSource(m_pMaxInBlokW);
        if (m_pTrieda->m_bYearLevel) {
            if (CSInteger* pYear = GetAggregate(PAK_ROK_HODIN); pYear && m_pDelenie->m_pMaxInBlokMaxY)
                m_pDelenie->m_pMaxInBlokMaxY->AddSource(pYear);
            if (m_pDelenie->m_pMaxInBlokY) m_pDelenie->m_pMaxInBlokY->AddSource(m_pMaxInBlokY);
        }
        CSInteger* pPos = GetAggregate(PAK_POS);
        // The last flag inverts the filter: it keeps the group's positions that the class block
        // does not cover.
        auto* pOutside = new CSIntegerFilter(pPos, m_pTrieda->m_pBlok, true, &m_OwnedObjects);
        // Unlike the sums from the constructor this one is new and unbound, hence
        // BindAndAddSource.
        m_pOutBlok = new CSIntegerSumW(&m_OwnedObjects);
        m_pOutBlok->BindAndAddSource(pOutside);
        if (CSInteger* pFloatW = GetAggregate(PAK_TYZDEN_HODIN_FLOAT)) m_pMaxInBlokW->AddSource(pFloatW);
        // Periods already placed outside the block cannot fill it. With 28 weekly periods and 3 of
        // them outside, 25 remain for the block.
        m_pMaxInBlokW->AddNegativeSource(m_pOutBlok);
        if (m_pTrieda->m_bYearLevel) {
            if (CSInteger* pFloatY = GetAggregate(PAK_ROK_HODIN_FLOAT)) m_pMaxInBlokY->AddSource(pFloatY);
            m_pMaxInBlokY->AddNegativeSource(m_pOutBlok);
        }
        AddNamedObject("OutBlokHodin", m_pOutBlok);
        AddNamedObject("MaxInBlokW", m_pMaxInBlokW);
        if (m_pTrieda->m_bYearLevel) AddNamedObject("MaxInBlokY", m_pMaxInBlokY);
        AddNamedObject("Pos", pPos);
    }
    // With a single lesson its teachers are certain to teach the group. With none or several the
    // list stays empty.
    if (m_Hodiny.GetCount() == 1) {
        const auto* pHodina = static_cast<CHodina*>(m_Hodiny.GetAt(0));
        for (CObject* p : pHodina->m_lstUcitelia)
            if (CMiniHelper* pUcitel = m_pGenerator->GetHelperFor(p)) m_JednoznacnyUcitelia.AddUnique(pUcitel);
    }
}

std::string CSkupinaHelper::GetDebugName() const {
    std::string text = "SkupinaHelper: " + GetGroupDebugName(m_pSkupina) + "\r\n" + "JednoznacnyUcitelia: ";
    for (CObject* p : m_JednoznacnyUcitelia) {
        // An object that is not a teacher prints as an empty name, but its comma is still written.
        const auto* pUcitel = DynamicDowncast<CUcitel>(static_cast<CMiniHelper*>(p)->m_pObject);
        text += (pUcitel ? pUcitel->GetShortName() : std::string()) + ", ";
    }
    return text + "\r\n";
}
