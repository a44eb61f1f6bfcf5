/*
 * Limits the students needed at one period by lessons with a minimum to the size of the class.
 * BuildMinStudentsHeuristic collects one check per student and the qualifying lessons; the
 * constructor multiplies each lesson's placement by its need and watches the sum of the products.
 * Both read checks already present in the own areas of students and lessons, so those checks have
 * to exist before the heuristic is built.
 */
#include "engine/constraints/MinStudentsHeuristic.h"

#include "engine/expressions/CCheck.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIntegerLogic.h"
#include "engine/expressions/CSIntegerMinMax.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CDelenieHelper.h"
#include "engine/model/CHodinaDelenieHelper.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CSkupinaHelper.h"
#include "engine/model/CTriedaHelper.h"
#include "engine/model/CZiakHelper.h"

IMPLEMENT_DYNAMIC(CPodmH_TriedaHodinyMinZiakov, CPodmienkaHeuristika)

namespace {

/// The student's check that keeps two cards off one position (type 4, limit 1), or null.
CCheck* MinStudentsOneLessonCheck(CZiakHelper* pZiak) {
    for (CObject* p : pZiak->GetOwnPlocha()->m_SimpleChecks) {
        auto* pCheck = static_cast<CCheck*>(p);
        // The limit has to be exactly 1. With 2, a student could sit in two lessons at once and
        // the class size would no longer bound the sum.
        if (pCheck->m_nTyp == CheckTypeMaxCardsAtPosition && pCheck->m_nLimit == 1) return pCheck;
    }
    return nullptr;
}

/// The lesson's one group, when it has exactly one and that group's division is divided
/// into groups (the students division of a seminar lesson is no group).
bool MinStudentsHasOneGroup(const CHodinaHelper& hodina) {
    CFastObList groups;
    for (CObject* p : hodina.m_DelenieHelpers) {
        const auto* pDelenie = static_cast<CHodinaDelenieHelper*>(p);
        // Groups are gathered over all divisions of the lesson, and a group met twice still counts
        // once.
        if (pDelenie->m_pSkupiny) groups.AppendUnique(pDelenie->m_pSkupiny->m_Skupiny);
    }
    if (groups.GetCount() != 1) return false;
    const auto* pSkupina = static_cast<CSkupinaHelper*>(groups.GetAt(0));
    return pSkupina->m_pDelenie && pSkupina->m_pDelenie->m_pSkupiny;
}

/// The lesson's minimum of students (its positive type-30 check's limit), 0 without one.
int MinStudentsOfLesson(CHodinaHelper* pHodina) {
    for (CObject* p : pHodina->GetOwnPlocha()->m_SimpleChecks) {
        auto* pCheck = static_cast<CCheck*>(p);
        // The first positive limit decides, even if more checks of this type follow.
        if (pCheck->m_nTyp == CheckTypeMinStudents && pCheck->m_nLimit > 0) return pCheck->m_nLimit;
    }
    return 0;
}

}  // namespace

CPodmH_TriedaHodinyMinZiakov::CPodmH_TriedaHodinyMinZiakov(CTriedaHelper* pTrieda, const CFastObList& lessons,
                                                           const CFastObList& sources)
    : CPodmienkaHeuristika(pTrieda), m_pTrieda(pTrieda) {
    m_sName = "CPodmH_TriedaHodinyMinZiakov";
    CAlgoritmus* pAlgoritmus = pTrieda->m_pGenerator;
    CSIEkvivalenciaPool* pPool = pAlgoritmus->GetEkvivalenciaPool();
    auto* pSum = new CSIntegerSumH(&m_lstNodes);
    pSum->BindPool(pPool);
    for (CObject* p : lessons) {
        // The helper is used without a null test because BuildMinStudentsHeuristic passes only
        // lessons that have one.
        auto* pHodina = pAlgoritmus->GetHelperAs<CHodinaHelper>(p);
        // A minimum of 12 with 9 assigned students needs 12, with 15 assigned it needs 15.
        auto* pNeeded = new CSIntegerMaxW(&m_lstNodes);
        pNeeded->BindPool(pPool);
        pNeeded->AddSource(new CSIntegerConstantW(pPool, MinStudentsOfLesson(pHodina), &m_lstNodes));
        pNeeded->AddSource(pHodina->GetAssignedStudents());
        CSInteger* pPos = pHodina->GetOwnPlocha()->GetAggregate(PAK_POS);
        // The product is 0 where the lesson does not run. Needs of 12 and 15 at one period add up
        // to 27, too many for a class of 25.
        if (pPos) pSum->AddSource(new CSIntegerMultiply(pPos, pNeeded, &m_lstNodes));
    }
    pTrieda->AddNamedObject("posMinZiakov", pSum);
    auto* pCheck = new CCheck(this);
    pCheck->AddPlocha(pTrieda->GetOwnPlocha());
    pCheck->WatchNode(pSum, pTrieda->m_Ziaci.GetCount());
    // The sources have to be in the list before BuildName, which reads the names of their owners.
    m_lstSources.Append(sources);
    BuildName();
}

void BuildMinStudentsHeuristic(CTriedaHelper* pTrieda) {
    if (pTrieda->m_Ziaci.IsEmpty()) return;
    CFastObList sources;
    for (CObject* p : pTrieda->m_Ziaci) {
        CCheck* pCheck = MinStudentsOneLessonCheck(static_cast<CZiakHelper*>(p));
        // One student without the check is enough to give up, as the bound must hold for the whole
        // class.
        if (!pCheck) return;
        sources.Add(pCheck);
    }
    CAlgoritmus* pAlgoritmus = pTrieda->m_pGenerator;
    CFastObList lessons;
    for (CObject* p : pTrieda->m_Hodiny) {
        auto* pHodina = pAlgoritmus->GetHelperAs<CHodinaHelper>(p);
        if (pHodina && MinStudentsHasOneGroup(*pHodina) && MinStudentsOfLesson(pHodina) > 0) lessons.Add(p);
    }
    if (lessons.GetCount() >= 2) new CPodmH_TriedaHodinyMinZiakov(pTrieda, lessons, sources);
}
