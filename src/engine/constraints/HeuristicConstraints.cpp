#include "engine/constraints/HeuristicConstraints.h"

#include <algorithm>

#include "core/Importance.h"
#include "engine/constraints/CChybaItem.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIntegerFilter.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CDelenieHelper.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CRokHelper.h"
#include "engine/model/CSkupinaHelper.h"
#include "engine/model/CTriedaHelper.h"
#include "engine/model/CUcitelHelper.h"
#include "lessons/CHodina.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CUcitel.h"

IMPLEMENT_DYNAMIC(CPodmH_DelenieJednoznacnyUcitel, CPodmienkaHeuristika)
IMPLEMENT_DYNAMIC(CPodmH_KomplikovanaHodinaNatesno, CPodmienkaHeuristika)
IMPLEMENT_DYNAMIC(CPodmHodinaTermPrideleny, CPodmienkaParameterPrideleny)

namespace {

/// The smallest value of a helper's aggregate; -1 without it.
int HeuristikaAggregateMin(CMiniHelper* pHelper, int nKind) {
    CSInteger* pNode = pHelper->GetAggregate(nKind);
    return pNode ? pNode->GetMinValue() : -1;
}

/// A helper whose possible positions a week equal what it must fill.
bool HeuristikaIsSaturated(CMiniHelper* pHelper) {
    CSInteger* pPositions = pHelper->GetAggregate(PAK_TYZDEN_POZICII);
    if (!pPositions) return false;
    const int nKind = DynamicDowncast<CTriedaHelper>(pHelper) ? PAK_TYZDEN_TARGETSUMBOOL_HEURISTIKA : PAK_TYZDEN_HODIN;
    return pPositions->GetMaxValue() == HeuristikaAggregateMin(pHelper, nKind);
}

}  // namespace

// --- a division's unambiguous teacher ----------------------------------------------------------------

CPodmH_DelenieJednoznacnyUcitel::CPodmH_DelenieJednoznacnyUcitel(CDelenieHelper* pDelenie, CUcitelHelper* pUcitel)
    : CPodmienkaHeuristika(pDelenie->GetOwner()), m_pUcitel(pUcitel) {
    m_sName = "CPodmH_DelenieJednoznacnyUcitel";
    m_sUINazov = "Teacher from complementary lesson is occupied";
    CFastObList ucitelia;
    ucitelia.Add(pUcitel->m_pUcitel);
    CPlocha* pOwn = pDelenie->GetOwnPlocha();
    CPlocha* pArea = pOwn->FilterPlochaByObjects(nullptr, &ucitelia, nullptr, nullptr, 0);
    CSInteger* pTeacherPos = pUcitel->GetAggregate(PAK_POS);
    if (!pTeacherPos || !pDelenie->m_pPosInBlok) return;
    auto* pBusyInBlok = new CSIntegerFilter(pTeacherPos, pDelenie->m_pPosInBlok, false, &m_lstNodes);
    auto* pWrong = new CSIntegerFilter(pBusyInBlok, pArea->GetAggregate(PAK_POS), true, &m_lstNodes);
    pDelenie->AddNamedObject("ucitelNaPosInBlok", pBusyInBlok);
    pDelenie->AddNamedObject("zle", pWrong);
    CCheck* pCheck = CreateNodeCheck(this, pWrong, 0);
    pCheck->AddPlocha(pOwn);
}

void CPodmH_DelenieJednoznacnyUcitel::ReportErrors(CChybaItem& item) {
    item.AppendMessage(TranslateText("#1048") + ": " + m_pUcitel->m_pUcitel->GetName(), 0);
}

void AddDelenieTeacherHeuristics(CDelenieHelper* pDelenie) {
    CTriedaHelper* pTrieda = pDelenie->m_pTrieda;
    if (pTrieda->m_bAutoBlok || pTrieda->m_bNoBlok || !pDelenie->m_pSkupiny) return;
    for (CObject* p : pDelenie->m_pSkupiny->m_Skupiny)
        pDelenie->m_JednoznacnyUcitelia.AppendUnique(static_cast<CSkupinaHelper*>(p)->m_JednoznacnyUcitelia);
    for (CObject* p : pDelenie->m_JednoznacnyUcitelia)
        if (auto* pUcitel = DynamicDowncast<CUcitelHelper>(p)) new CPodmH_DelenieJednoznacnyUcitel(pDelenie, pUcitel);
}

// --- a lesson with little room -------------------------------------------------------------------------

CPodmH_KomplikovanaHodinaNatesno::CPodmH_KomplikovanaHodinaNatesno(CHodinaHelper* pHodina, const CFastObList& saturated)
    : CPodmienkaHeuristika(pHodina), m_lstSaturated(saturated) {
    m_sName = "CPodmH_KomplikovanaHodinaNatesno";
    m_sUINazov = "No free position for this lesson.";
    CFastObList lessons;
    for (CObject* p : saturated)
        for (CObject* q : static_cast<CMiniHelper*>(p)->m_Hodiny)
            if (q != pHodina->m_pHodina) lessons.AddUnique(q);
    CPlocha* pArea = pHodina->GetAlgoritmus()->GetRootHelper()->FindOrCreatePlocha(lessons);
    CSInteger* pPositions = pArea->GetAggregate(PAK_TYZDEN_POZICII);
    const int nLimit = (pPositions ? pPositions->GetMaxValue() : 0) - std::max(0, HeuristikaAggregateMin(pHodina, PAK_TYZDEN_HODIN));
    CreateCheckForNode(this, 9, pArea, nLimit)->SetImportance(ImportanceHigh);
}

void AddKomplikovanaHodinaHeuristic(CHodinaHelper* pHodina) {
    if (!pHodina->m_pPredmet || pHodina->m_pPredmet->GetCustomFieldValue("CPodmH_KomplikovanaHodinaNatesno") != "1") return;
    if (pHodina->m_nCount < 3) return;
    CFastObList saturated;
    for (CObject* p : pHodina->m_MembershipHelpers)
        if (DynamicDowncast<CSkupinaHelper>(p) && HeuristikaIsSaturated(static_cast<CMiniHelper*>(p))) saturated.AddUnique(p);
    for (CObject* p : pHodina->m_MembershipHelpers)
        if (!DynamicDowncast<CSkupinaHelper>(p) && HeuristikaIsSaturated(static_cast<CMiniHelper*>(p))) saturated.AddUnique(p);
    for (CObject* p : pHodina->m_UcitelHelpers)
        if (HeuristikaIsSaturated(static_cast<CMiniHelper*>(p))) saturated.AddUnique(p);
    if (saturated.GetCount() < 2) return;
    new CPodmH_KomplikovanaHodinaNatesno(pHodina, saturated);
}

// --- the lesson's term ------------------------------------------------------------------------------------

CPodmHodinaTermPrideleny::CPodmHodinaTermPrideleny(CHodinaHelper* pHodina)
    : CPodmienkaParameterPrideleny(pHodina, pHodina->m_pTermVariable), m_pHodina(pHodina) {
    m_sName = "CPodmHodinaTermPrideleny";
    m_sUINazov = TranslateText("#3327");
    m_bDetailedReport = false;
}

void CPodmHodinaTermPrideleny::ReportErrors(CChybaItem& item) {
    bool bViolated = false;
    for (CObject* p : m_lstChecks) bViolated = bViolated || !static_cast<CCheck*>(p)->IsSatisfied();
    item.AddRowForObject(m_pHodina, nullptr, nullptr, nullptr, bViolated);
}
