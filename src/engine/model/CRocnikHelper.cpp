/*
 * Gathers the classes of one grade, with their helpers and lessons, into a single solver helper
 * and shows the classes in the developer tree.
 */
#include "engine/model/CRocnikHelper.h"

#include "engine/expressions/SDumpLinks.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CTriedaHelper.h"
#include "records/CGrade.h"
#include "records/CTrieda.h"

IMPLEMENT_DYNAMIC(CRocnikHelper, CHelper)

CRocnikHelper::CRocnikHelper(CAlgoritmus* pAlgoritmus, CGrade* pGrade)
    : CHelper(pAlgoritmus), m_pGenerator(pAlgoritmus), m_pGrade(pGrade) {
    m_pObject = pGrade;
    pAlgoritmus->SetHelperFor(pGrade, this);
    pAlgoritmus->AddHelper(HelperKindRocnik, this);
    m_sName = "Grade: " + pGrade->GetName();
    // Only class helpers already registered are found, and their lesson lists are copied as they
    // stand, so both must be ready before the grade helper is made.
    for (CObject* p : pAlgoritmus->GetHelpers(HelperKindTrieda)) {
        auto* pTrieda = static_cast<CTriedaHelper*>(p);
        if (pTrieda->m_pTrieda->m_pGrade != pGrade) continue;
        m_Triedy.Add(pTrieda->m_pTrieda);
        m_TriedaHelpers.Add(pTrieda);
        pTrieda->m_pRocnik = this;
        // A lesson shared by two classes of the grade is listed once.
        m_Hodiny.AppendUnique(pTrieda->m_Hodiny);
    }
}

void CRocnikHelper::Describe(SDumpLinks& request) {
    CHelper::Describe(request);
    if (request.m_strKey.empty()) {
        request.m_childKeys.push_back("triedy");
    } else if (request.m_strKey == "triedy") {
        request.m_strCaption = "Triedy: " + std::to_string(m_Triedy.GetCount());
        request.m_childObjects.Append(m_TriedaHelpers);
    }
}
