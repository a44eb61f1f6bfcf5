// CHodinaHelper: the constraints of a lesson (made after the helpers exist, so they live with
// the constraints they build).

#include "engine/model/CHodinaHelper.h"

#include "engine/constraints/HeuristicConstraints.h"
#include "engine/constraints/HomeClassroomConstraint.h"
#include "engine/constraints/LessonConstraints.h"
#include "engine/constraints/PlacementConstraints.h"
#include "engine/expressions/CSInteger.h"
#include "engine/model/CAlgoritmus.h"
#include "lessons/CHodina.h"
#include "model/CRok.h"
#include "records/CPredmet.h"

void CHodinaHelper::CreateLessonConstraints() {
    CAlgoritmus* pAlgoritmus = m_pGenerator;
    // A double lesson must not span a big break unless its subject allows it.
    if (m_nExtraPeriods > 0 && !(m_pPredmet && m_pPredmet->m_bDoubleCanSpanBreak)) {
        CSInteger* pBreak = GetBigBreakNode();
        if (pBreak && pBreak->GetMaxValue() > 0) new CPodmDvojhodinovkaCezPrestavku(this);
    }
    if (!pAlgoritmus->IsZlavaOff(1024) && m_pPredmet && m_pPredmet->m_nMaxQuestionMarked >= 0) {
        auto* pPodmienka = new CPodmOtaznikovaPozicia(this, m_pPredmet->m_nMaxQuestionMarked, false);
        pPodmienka->m_sNastav = "constraints";
        pPodmienka->m_pNastavObject = m_pPredmet;
        pPodmienka->PrepareChecks(1024);
    }
    AddOtaznikyOptimizeConstraint(this, 1024);
    if (pAlgoritmus->GetRok()->m_bLessonMinutes && m_pHodina->m_nMinutes >= 1 && m_pHodina->m_nMinutes <= 4000)
        new CPodmHodinaMinut(this);
    if (m_bSharedPosition) new CPodmDveKartyNaPozicii(GetOwnPlocha(), 0);
    if (m_pTermVariable) new CPodmHodinaTermPrideleny(this);
    AddKomplikovanaHodinaHeuristic(this);
    AddHomeClassroomConstraint(this);
    // A room slot with no room to choose from: the cards stand without a room, and the
    // timetable check names them.
    AddRoomlessSlotWarning(this);
}
