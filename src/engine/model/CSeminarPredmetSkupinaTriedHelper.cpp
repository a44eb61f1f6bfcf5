/*
 * Groups one subject's seminar lessons with the classes they draw students from, and checks
 * whether those students fit the sections. CreateSeminarPredmetSkupinaTriedHelpers finds the sets;
 * constructing a helper registers it with the generator and writes back pointers into the lessons'
 * helpers and the students' requests. Those pointers steer the second half of the creation, which
 * makes helpers only for requests that are still unclaimed. The class, student and lesson helpers
 * must therefore exist before creation starts. AddCapacityWarnings works later on the filled lists
 * and only looks up the lessons' size checks, so these have to be in place by then.
 */
#include "engine/model/CSeminarPredmetSkupinaTriedHelper.h"

#include <algorithm>
#include <unordered_map>

#include "engine/expressions/CCheck.h"
#include "engine/expressions/CPlocha.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CPodmienka.h"
#include "engine/model/CPredmetHelper.h"
#include "engine/model/CTriedaHelper.h"
#include "engine/model/CTriedaPredmetHelper.h"
#include "engine/model/CZiakHelper.h"
#include "engine/model/CZiakSeminarPredmetHelper.h"
#include "lessons/CHodina.h"
#include "model/CRok.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"

IMPLEMENT_DYNAMIC(CSeminarPredmetSkupinaTriedHelper, CHelper)

CSeminarPredmetSkupinaTriedHelper::CSeminarPredmetSkupinaTriedHelper(CAlgoritmus* pAlgoritmus, CPredmet* pPredmet,
                                                                     const CFastObList& triedy, const CFastObList& hodiny)
    : CHelper(pAlgoritmus), m_pGenerator(pAlgoritmus), m_pPredmet(pPredmet) {
    m_pObject = pPredmet;
    std::string names;
    // Names are joined with commas, so classes 3A and 3B with subject BIO give the name 3A,3B:BIO.
    for (CObject* p : triedy) names += (names.empty() ? "" : ",") + static_cast<CTrieda*>(p)->GetName();
    m_sName = names + ":" + pPredmet->GetName();
    for (CObject* p : triedy) {
        // Both lists get one entry per class, null included, so the same index means the same
        // class in each. Passing false keeps this lookup from creating a class-subject helper as a
        // side effect.
        auto* pTrieda = pAlgoritmus->GetHelperAs<CTriedaHelper>(p);
        m_TriedaHelpers.Add(pTrieda);
        m_TriedaPredmetHelpers.Add(pTrieda ? pTrieda->GetTriedaPredmetHelper(pPredmet, false) : nullptr);
    }
    m_Hodiny.Append(hodiny);
    pAlgoritmus->AddHelper(HelperKindSeminarPredmetSkupinaTried, this);
    for (CObject* p : m_TriedaHelpers) {
        if (!p) continue;
        // Setting m_pSkupinaTried marks a request as claimed, which later keeps the creation
        // function from making a second helper for it.
        for (CObject* q : static_cast<CTriedaHelper*>(p)->m_Ziaci)
            if (CZiakSeminarPredmetHelper* pRequest = static_cast<CZiakHelper*>(q)->FindSeminarPredmetHelper(pPredmet)) {
                m_Ziaci.Add(pRequest);
                pRequest->m_pSkupinaTried = this;
            }
    }
    for (CObject* p : m_Hodiny) {
        auto* pHodina = static_cast<CHodina*>(p);
        if (auto* pHodinaHelper = pAlgoritmus->GetHelperAs<CHodinaHelper>(pHodina)) pHodinaHelper->m_pSeminarHelper = this;
        // The linear search keeps first-occurrence order: group numbers 2, 1, 2 become 2, 1.
        // Without lessons the list stays empty.
        if (std::find(m_SeminarGroups.begin(), m_SeminarGroups.end(), pHodina->m_nSeminarGroup) == m_SeminarGroups.end())
            m_SeminarGroups.push_back(pHodina->m_nSeminarGroup);
    }
}

void CSeminarPredmetSkupinaTriedHelper::AddCapacityWarnings() {
    // Without seminar groups there are no sections to fill: the requests' own rule reports them.
    if (m_SeminarGroups.empty()) return;
    int nStudents = 0;
    bool bAlternatives = false;
    for (CObject* p : m_Ziaci) {
        auto* pRequest = static_cast<CZiakSeminarPredmetHelper*>(p);
        // A request with status 6 is not counted as a student, yet its alternatives are still
        // looked at on the next line.
        if (pRequest->m_nStatus != 6) ++nStudents;
        if (pRequest->m_pAlternative && !pRequest->m_Alternatives.IsEmpty()) bAlternatives = true;
    }
    long long nMinSum = 0;
    long long nMaxSum = 0;
    for (int nGroup : m_SeminarGroups) {
        // A group without checks counts as 0 to 10000. When several lessons of the group carry
        // limits the strictest wins: minima 5 and 8 give 8, maxima 20 and 15 give 15.
        int nMin = 0;
        int nMax = 10000;
        for (CObject* p : m_Hodiny) {
            if (static_cast<CHodina*>(p)->m_nSeminarGroup != nGroup) continue;
            auto* pHodina = m_pGenerator->GetHelperAs<CHodinaHelper>(p);
            CPlocha* pOwn = pHodina ? pHodina->GetOwnPlocha() : nullptr;
            if (!pOwn) continue;
            if (CCheck* pCheck = pOwn->FindCheckByType(CheckTypeMinStudents, 1))
                nMin = std::max(nMin, pCheck->m_nLimit);
            if (CCheck* pCheck = pOwn->FindCheckByType(CheckTypeMaxStudents, -1))
                nMax = std::min(nMax, pCheck->m_nLimit);
        }
        nMinSum += nMin;
        nMaxSum += nMax;
    }
    std::string names;
    for (CObject* p : m_TriedaHelpers)
        if (p) names += (names.empty() ? "" : ", ") + static_cast<CTriedaHelper*>(p)->m_pTrieda->GetName();
    const std::string info = TranslateText("#1026") + ": " + names + "\n" + TranslateText("#2604") + ": " +
                             std::to_string(nStudents) + "\n" + TranslateText("#3202") + ": " +
                             std::to_string(m_SeminarGroups.size()) + "\n";
    // The warnings are attached to the subject's helper, so without one nothing is reported and
    // both type names stay empty.
    CMiniHelper* pPredmetHelper = m_pGenerator->GetHelperFor(m_pPredmet);
    if (!pPredmetHelper) return;
    const auto warn = [&](const std::string& strType, long long nSum) {
        auto* pWarning = new CPodmWarning(pPredmetHelper);
        pWarning->m_sName = "CPodmWarning";
        pWarning->m_sUINazov = strType;
        pWarning->AddZlavaKey(1);
        pWarning->m_strText = info + strType + " (" + TranslateText("#2143") + "): " + std::to_string(nSum);
        for (CObject* p : m_Hodiny)
            for (CObject* q : static_cast<CHodina*>(p)->m_lstKarty) pWarning->m_lstKarty.Add(q);
    };
    // Two groups with a minimum of 10 need 20 students: 15 raise this warning, exactly 20 do not.
    if (nStudents < nMinSum) {
        m_strMinTypeName = CCheck::GetTypeName(CheckTypeMinStudents);
        warn(m_strMinTypeName, nMinSum);
    }
    // Two groups of at most 12 hold 24, so 30 students are too many. A single request with
    // alternatives is enough to hold this warning back.
    if (nStudents > nMaxSum && !bAlternatives) {
        m_strMaxTypeName = CCheck::GetTypeName(CheckTypeMaxStudents);
        warn(m_strMaxTypeName, nMaxSum);
    }
}

// The first number includes requests with status 6, so it can be higher than the student count
// shown in the warnings.
std::string CSeminarPredmetSkupinaTriedHelper::GetDebugName() const {
    return CHelper::GetDebugName() + "\r\n" + "Nahlasenych ziakov: " + std::to_string(m_Ziaci.GetCount()) + "\r\n" +
           "Volieb: " + std::to_string(m_SeminarGroups.size()) + "\r\n";
}

void CreateSeminarPredmetSkupinaTriedHelpers(CAlgoritmus* pAlgoritmus) {
    CRok* pRok = pAlgoritmus->GetRok();
    // Each subject's seminar lessons in the year's order, found in one walk over the lessons.
    std::unordered_map<const CPredmet*, CFastObList> seminarsOf;
    for (CHodina* pHodina : pRok->m_lstHodiny)
        if (pHodina->IsSeminar()) seminarsOf[pHodina->m_pPredmet].Add(pHodina);
    // Walking the year's subject list instead of the map fixes the creation order, because an
    // unordered_map has no defined order.
    for (CPredmet* pPredmet : pRok->m_lstPredmety) {
        const auto itSeminars = seminarsOf.find(pPredmet);
        if (itSeminars == seminarsOf.end()) continue;
        const CFastObList& seminars = itSeminars->second;
        CFastObList taken;
        for (CObject* pStart : seminars) {
            if (taken.Contains(pStart)) continue;
            CFastObList hodiny;
            CFastObList triedy;
            hodiny.Add(pStart);
            taken.Add(pStart);
            for (CObject* c : static_cast<CHodina*>(pStart)->m_lstSeminarTriedy) triedy.AddUnique(c);
            // Repeats until a pass adds nothing, because a lesson taken late can bring in a class
            // that an earlier one needed. With lessons A (1A, 1B), B (1C) and C (1B, 1C), the
            // first pass skips B and takes C, the second takes B through 1C, and the third ends
            // the loop.
            for (bool bAdded = true; bAdded;) {
                bAdded = false;
                for (CObject* p : seminars) {
                    if (taken.Contains(p)) continue;
                    const auto* pHodina = static_cast<CHodina*>(p);
                    bool bShares = false;
                    for (CObject* c : pHodina->m_lstSeminarTriedy) bShares = bShares || triedy.Contains(c);
                    if (!bShares) continue;
                    hodiny.Add(p);
                    taken.Add(p);
                    for (CObject* c : pHodina->m_lstSeminarTriedy) triedy.AddUnique(c);
                    bAdded = true;
                }
            }
            new CSeminarPredmetSkupinaTriedHelper(pAlgoritmus, pPredmet, triedy, hodiny);
        }
    }
    CFastObList alone;
    for (CObject* p : pAlgoritmus->GetHelpers(HelperKindZiakSeminarPredmet)) {
        auto* pRequest = static_cast<CZiakSeminarPredmetHelper*>(p);
        // The student and the class must both be set, because the loop below reads the class
        // without testing again.
        if (pRequest->m_pSkupinaTried || !pRequest->m_pRequest->m_pZiak || !pRequest->m_pRequest->m_pZiak->m_pTrieda) continue;
        alone.Add(pRequest);
    }
    for (CObject* p : alone) {
        auto* pRequest = static_cast<CZiakSeminarPredmetHelper*>(p);
        // Tested again because a helper made in this loop claims the matching requests of the
        // whole class: three students of one class asking for the same subject end up with one
        // helper.
        if (pRequest->m_pSkupinaTried) continue;
        CFastObList triedy;
        triedy.Add(pRequest->m_pRequest->m_pZiak->m_pTrieda);
        new CSeminarPredmetSkupinaTriedHelper(pAlgoritmus, pRequest->m_pRequest->m_pPredmet, triedy, CFastObList());
    }
}
