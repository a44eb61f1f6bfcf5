#pragma once
// The fixtures' school in student mode, shared by the end-to-end test and bench_generate:
// elective sections added to the generated school, and the course requests whose assignment
// rule a finished run breaks (the requests the generator reports rather than assigns).

#include <algorithm>
#include <set>
#include <string>

#include "engine/expressions/CCheck.h"
#include "engine/expressions/CHelper.h"
#include "engine/expressions/CSInteger.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CPodmienka.h"
#include "lessons/CHodina.h"
#include "model/CRok.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"
#include "students/CZiakPredmet.h"

namespace pux_student_school {

/// Adds, for every grade (six classes a grade) and each of the school's four elective
/// subjects, nGroups seminar groups open to the grade's classes: one card each, a teacher
/// of its own. The sections' sizes may differ from the even share by nTolerance percent
/// (the year's setting).
inline void StudentAddElectiveSections(CRok& rok, int nGroups, int nTolerance = 20) {
    rok.m_nSekciaTolerancia = nTolerance;
    const int nSubjects = rok.m_lstPredmety.GetCount();
    const int nClasses = rok.m_lstTriedy.GetCount();
    int nTeacher = 0;
    for (int nGrade = 0; nGrade * 6 < nClasses; ++nGrade)
        for (int s = nSubjects - 4; s < nSubjects; ++s)
            for (int g = 1; g <= nGroups; ++g) {
                auto* pUcitel = new CUcitel;
                pUcitel->m_strName = pUcitel->m_strShortName = "Sem" + std::to_string(++nTeacher);
                rok.AddUcitel(pUcitel);
                auto* p = new CHodina;
                p->AttachToRok(&rok);
                p->m_pPredmet = rok.m_lstPredmety.GetAt(s);
                p->m_lstUcitelia.AddTail(pUcitel);
                for (int c = nGrade * 6; c < std::min(nClasses, nGrade * 6 + 6); ++c)
                    p->m_lstSeminarTriedy.AddTail(rok.m_lstTriedy.GetAt(c));
                p->m_nCount = 1;
                p->m_nSeminar = 1;
                p->m_nSeminarGroup = g;
                rok.AddHodina(p);
                rok.CreateMissingKarta(p);
            }
}

/// True when a check of the constraint is violated by the result itself: a wish the run
/// gave up to finish counts, whatever allowance the run's relaxation gave it.
inline bool StudentRuleBroken(const CPodmienka& podm) {
    for (CObject* p : podm.m_lstChecks) {
        const auto* pCheck = static_cast<const CCheck*>(p);
        if (!pCheck->IsSatisfied()) return true;
        const CSInteger* pBody = pCheck->m_pBody;
        if (!pBody || !pBody->IsBound()) continue;
        for (int c = 0; c < pBody->GetClassCount(); ++c)
            if (pBody->GetClassValue(c) > pCheck->m_nAllowed) return true;
    }
    return false;
}

/// The requests whose assignment rule the generator reports: the course-request constraints
/// that the result breaks or that carry a problem.
inline std::set<const CZiakPredmet*> StudentReportedRequests(CAlgoritmus& alg) {
    std::set<const CZiakPredmet*> out;
    for (CObject* pObject : alg.m_lstAllHelpers) {
        auto* pHelper = dynamic_cast<CHelper*>(pObject);
        if (!pHelper) continue;
        for (CObject* q : pHelper->m_Podmienky) {
            auto* pPodm = static_cast<CPodmienka*>(q);
            if (pPodm->m_sName != "CPodmZiakPredmetPrideleny") continue;
            if (!StudentRuleBroken(*pPodm) && pPodm->m_lstZlavaKeys.empty()) continue;
            if (const auto* pRequest = dynamic_cast<const CZiakPredmet*>(pPodm->GetHelper()->m_pObject))
                out.insert(pRequest);
        }
    }
    return out;
}

}  // namespace pux_student_school
