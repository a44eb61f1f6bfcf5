// CUcitelHelper: the constraints of a teacher (they live with the constraints they build).

#include "engine/model/CUcitelHelper.h"

#include "engine/constraints/InfoConstraints.h"
#include "engine/constraints/PlacementConstraints.h"
#include "engine/constraints/TeacherConstraints.h"
#include "engine/model/CAlgoritmus.h"
#include "model/CRok.h"
#include "records/CUcitel.h"

// Builds the teacher's constraints, some without condition and others only when the teacher's
// setting is on and its key is not switched off. The algorithm is used without a null test, so the
// helper must already belong to one.
void CUcitelHelper::CreateTeacherConstraints() {
    CAlgoritmus* pAlgoritmus = GetAlgoritmus();
    const CRok* pRok = pAlgoritmus->GetRok();
    auto isSet = [pAlgoritmus](int nSetting, int nKey) { return nSetting != 0 && !pAlgoritmus->IsZlavaOff(nKey); };
    // A teacher cannot teach two cards at one position.
    new CPodmDveKartyNaPozicii(GetOwnPlocha(), 0);
    AddKrizikovaPoziciaConstraint(this, true, 1);
    AddUcitelDieryConstraints(this);
    // The number counts only while its flag is set; a stored limit with the flag off has no
    // effect.
    if (isSet(m_pUcitel->m_bMaxDaysWeek, 65536)) new CPodmUcitelDni(this, m_pUcitel->m_nMaxDaysWeek);
    AddUcitelZaSebouConstraint(this);
    if (isSet(m_pUcitel->m_bPeriodsPerDay, 16384)) new CPodmUcitelMinMaxHodinDen(this);
    if (isSet(m_pUcitel->m_bMaxQuestionMarked, 65536)) {
        // Lessons use this class too, so the creator names the settings page and object that
        // FillErrorItem copies into the item.
        auto* pPodmienka = new CPodmOtaznikovaPozicia(this, m_pUcitel->m_nMaxQuestionMarked, false);
        pPodmienka->m_sNastav = "constraints";
        pPodmienka->m_pNastavObject = m_pUcitel;
        pPodmienka->PrepareChecks(65536);
    }
    AddOtaznikyOptimizeConstraint(this, 65536);
    AddUcitelMaxBuildingChangesConstraint(this);
    // Travel time matters only with at least two buildings and a transfer time above 0.
    if (!pAlgoritmus->IsZlavaOff(65536) && pAlgoritmus->GetHelpers(HelperKindBudova).GetCount() > 1 &&
        pRok->m_nBuildingTransfer > 0)
        new CPodmUcitelJeCasNaPrechod(this);
    new CPodmI_MoznychHodin(this);
}
