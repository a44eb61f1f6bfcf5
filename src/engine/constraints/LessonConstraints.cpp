/*
 * Ties a lesson's own area to its minutes through two checks that share one allowed value.
 */
#include "engine/constraints/LessonConstraints.h"

#include "engine/expressions/CCheck.h"
#include "engine/model/CHodinaHelper.h"
#include "lessons/CHodina.h"

IMPLEMENT_DYNAMIC(CPodmHodinaMinut, CPodmienka)

CPodmHodinaMinut::CPodmHodinaMinut(CHodinaHelper* pHodinaHelper) : CPodmienka(pHodinaHelper) {
    m_sName = "CPodmHodinaMinut";
    m_sUINazov = "Minutes per week";
    m_sNastav = "hodina";
    m_pNastavObject = pHodinaHelper->m_pHodina;
    const int nMinutes = pHodinaHelper->m_pHodina->m_nMinutes;
    // Both ends are included: 1 and 4000 pass unchanged, while 0 and 4001 become -1, and both
    // checks are created even then.
    const int nAllowed = nMinutes >= 1 && nMinutes <= 4000 ? nMinutes : -1;
    CreateCheckForNode(this, CheckTypeMinMinutesPerLessonWeek, pHodinaHelper->GetOwnPlocha(), nAllowed);
    CreateCheckForNode(this, CheckTypeMaxMinutesPerWeek, pHodinaHelper->GetOwnPlocha(), nAllowed);
}
