/*
 * Ties one lesson to one division of a class and derives the lesson's aggregates for a division of
 * students. The constructor enters the new object in the lists of the generator, the lesson, the
 * division and the class, then creates the part that matches the division and hands it to
 * m_OwnedObjects. A groups part starts empty and CHodinaHelper::BuildDivisions adds the groups. A
 * students part starts with a maximum and a count node, and GetZiaciAggregate puts filters over
 * them on demand, cached by kind.
 */
#include "engine/model/CHodinaDelenieHelper.h"

#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerFilter.h"
#include "engine/expressions/CSIntegerLogic.h"
#include "engine/expressions/CSIntegerMinMax.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CDelenieHelper.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CSkupinaHelper.h"
#include "engine/model/CTriedaHelper.h"
#include "engine/model/GeneratorNames.h"
#include "lessons/CHodina.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"

IMPLEMENT_DYNAMIC(CHodinaDelenieHelper, CMiniHelper)
IMPLEMENT_DYNAMIC(CHodinaDelenieHelper_Skupiny, CObject)
IMPLEMENT_DYNAMIC(CHodinaDelenieHelper_Ziaci, CObject)

CHodinaDelenieHelper::CHodinaDelenieHelper(CHodinaHelper* pHodinaHelper, CDelenieHelper* pDelenie)
    : CMiniHelper(pDelenie->m_pTrieda), m_pGenerator(pHodinaHelper->m_pGenerator), m_pHodinaHelper(pHodinaHelper),
      m_pDelenie(pDelenie), m_pTrieda(pDelenie->m_pTrieda) {
    m_pAlgoritmus = m_pGenerator;
    m_pGenerator->AddHelper(HelperKindHodinaDelenie, this);
    pHodinaHelper->m_DelenieHelpers.Add(this);
    pDelenie->m_HodinaDelenia.Add(this);
    m_pTrieda->m_HodinaDelenia.Add(this);
    pDelenie->m_Hodiny.AddUnique(pHodinaHelper->m_pHodina);
    m_Hodiny.Add(pHodinaHelper->m_pHodina);
    if (pDelenie->m_pSkupiny) {
        m_pSkupiny = new CHodinaDelenieHelper_Skupiny(this);
        m_OwnedObjects.Add(m_pSkupiny);
    } else {
        m_pZiaci = new CHodinaDelenieHelper_Ziaci(this);
        m_OwnedObjects.Add(m_pZiaci);
    }
    const CFastObList* pSkupiny = nullptr;
    CFastObList names;
    if (pDelenie->m_pSkupiny) {
        for (CObject* p : pDelenie->m_pSkupiny->m_Skupiny) names.Add(static_cast<CSkupinaHelper*>(p)->m_pSkupina);
        pSkupiny = &names;
    }
    m_sName = "HodinaDelenie: " + pHodinaHelper->m_sLessonName + " - " +
              GetDivisionDebugName(m_pTrieda->m_pTrieda, pSkupiny, true);
}

std::string CHodinaDelenieHelper::GetDebugName() const {
    const CPredmet* pPredmet = m_pHodinaHelper->m_pHodina->m_pPredmet;
    std::string text = "HodinaDelenieHelper: " + (pPredmet ? pPredmet->GetName() : std::string());
    if (m_pSkupiny)
        for (CObject* p : m_pSkupiny->m_Skupiny) text += " " + GetGroupDebugName(static_cast<CSkupinaHelper*>(p)->m_pSkupina);
    return text + "\r\n";
}

// --- students part ------------------------------------------------------------------------------

CHodinaDelenieHelper_Ziaci::CHodinaDelenieHelper_Ziaci(CHodinaDelenieHelper* pOwner)
    : m_pOwner(pOwner), m_pNodes(&pOwner->m_OwnedObjects) {
    CSIEkvivalenciaPool* pPool = pOwner->m_pGenerator->GetEkvivalenciaPool();
    m_pMax = new CSIntegerMaxY(m_pNodes);
    m_pMax->BindPool(pPool);
    m_pCount = new CSIntegerSumBoolY(m_pNodes);
    m_pCount->BindPool(pPool);
}

CSInteger* CHodinaDelenieHelper_Ziaci::GetZiaciAggregate(int nKind) {
    if (nKind < 0 || nKind >= static_cast<int>(m_aCache.size())) return nullptr;
    CSInteger*& pCached = m_aCache[static_cast<std::size_t>(nKind)];
    // Kinds from PAK_IBAPOZICIE up are not built here: they return whatever their slot holds, null
    // if nothing was stored. For lower kinds a null result leaves the slot empty, so the lesson is
    // asked again next time.
    if (pCached || nKind >= PAK_IBAPOZICIE) return pCached;
    CHodinaHelper* pLesson = m_pOwner->m_pHodinaHelper;
    switch (nKind) {
    case PAK_POS:
    case PAK_LOCKEDPOS:
    case PAK_FIRSTPOS:
    case PAK_LASTPOS:
    case PAK_ROK_HODIN: {
        CSInteger* pSource = pLesson->GetAggregate(nKind);
        if (pSource) pCached = new CSIntegerFilter(pSource, m_pMax, false, m_pNodes);
        break;
    }
    case PAK_TYZDEN_MAXNEUMIESTNENYCH: {
        // The recursive call fills another slot of the same fixed-size array, so the reference
        // pCached stays valid across it.
        CSInteger* pHours = GetZiaciAggregate(PAK_TYZDEN_HODIN);
        if (!pHours) break;
        // Picks the places where no source of m_pMax reaches 1 although students are counted: a
        // maximum of 0 with 3 students passes, a maximum of 1 or a count of 0 does not.
        auto* pNone = new CSIntegerOperator(m_pMax, true, m_pCount, false, true, m_pNodes);
        pCached = new CSIntegerFilter(pHours, pNone, false, m_pNodes);
        break;
    }
    // These kinds share the lesson's own node unfiltered, so it must not be changed on behalf of
    // one division.
    case PAK_TYZDEN_DNI:
    case PAK_TERM_DNI:
    case PAK_TYZDEN_HODIN:
    case PAK_TYZDEN_TARGETSUMBOOL_HEURISTIKA:
    case PAK_TERM_TARGETSUMBOOL_HEURISTIKA:
    case PAK_ROK_TARGETSUMBOOL_HEURISTIKA: pCached = pLesson->GetAggregate(nKind); break;
    default: return nullptr;
    }
    return pCached;
}
