#include "engine/model/CUcitelHelper.h"

#include "engine/constraints/InfoConstraints.h"
#include "engine/constraints/PlacementConstraints.h"
#include "engine/constraints/TeacherConstraints.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerSequence.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/model/CAlgoritmus.h"
#include "model/CRok.h"
#include "records/CUcitel.h"

IMPLEMENT_DYNAMIC(CUcitelHelper, CHelper)

CUcitelHelper::CUcitelHelper(CAlgoritmus* pAlgoritmus, CUcitel* pUcitel) : CHelper(pAlgoritmus), m_pUcitel(pUcitel) {
    m_pObject = pUcitel;
    m_sName = "Ucitel: " + pUcitel->GetName();
    pAlgoritmus->SetHelperFor(pUcitel, this);
    pAlgoritmus->AddHelper(HelperKindUcitel, this);
    CFastObList lessons;
    pUcitel->GetLessons(lessons, 0);
    m_Hodiny.Append(lessons);
}

void CUcitelHelper::CreateTeacherConstraints() {
    CAlgoritmus* pAlgoritmus = GetAlgoritmus();
    const CRok* pRok = pAlgoritmus->GetRok();
    auto isSet = [pAlgoritmus](int nSetting, int nKey) { return nSetting != 0 && !pAlgoritmus->IsZlavaOff(nKey); };
    // A teacher cannot teach two cards at one position.
    new CPodmDveKartyNaPozicii(GetOwnPlocha(), 0);
    AddKrizikovaPoziciaConstraint(this, true, 1);
    AddUcitelDieryConstraints(this);
    if (isSet(m_pUcitel->m_bMaxDaysWeek, 65536)) new CPodmUcitelDni(this, m_pUcitel->m_nMaxDaysWeek);
    AddUcitelZaSebouConstraint(this);
    if (isSet(m_pUcitel->m_bPeriodsPerDay, 16384)) new CPodmUcitelMinMaxHodinDen(this);
    if (isSet(m_pUcitel->m_bMaxQuestionMarked, 65536)) {
        auto* pPodmienka = new CPodmOtaznikovaPozicia(this, m_pUcitel->m_nMaxQuestionMarked, false);
        pPodmienka->m_sNastav = "constraints";
        pPodmienka->m_pNastavObject = m_pUcitel;
        pPodmienka->PrepareChecks(65536);
    }
    AddOtaznikyOptimizeConstraint(this, 65536);
    AddUcitelMaxBuildingChangesConstraint(this);
    if (!pAlgoritmus->IsZlavaOff(65536) && pAlgoritmus->GetHelpers(HelperKindBudova).GetCount() > 1 &&
        pRok->m_nBuildingTransfer > 0)
        new CPodmUcitelJeCasNaPrechod(this);
    new CPodmI_MoznychHodin(this);
}

CSInteger* CUcitelHelper::CreateSpecialNode(int nKind) {
    if (nKind != 21 && nKind != 22 && nKind != 53) return nullptr;
    CSInteger* pGaps = GetAggregate(PAK_POS_GAP);
    if (!pGaps) return nullptr;
    CFastDObList temporary;
    CSInteger* pSource = nullptr;
    if (nKind == 53) {
        pSource = new CSIntegerSekvencia(pGaps, &temporary);
    } else {
        auto* pCount = new CSIntegerSumBool(nKind == 21 ? STypD : STypW, &temporary);
        pCount->BindAndAddSource(pGaps);
        pSource = pCount;
    }
    auto* pSnapshot = new CSIntegerConstant(pSource, &m_OwnedObjects);
    for (CObject* p : temporary) static_cast<CSInteger*>(p)->DetachFromSources();
    return pSnapshot;
}

std::string CUcitelHelper::GetDebugName() const {
    return "UcitelHelper: " + m_pUcitel->GetName() + "\r\n" + "\r\n" + CHelper::GetDebugName();
}
