/*
 * Keeps the areas and constraints of one solver helper and supplies default answers for the
 * operations its subclasses override. Areas are looked up by their set of lessons and created only
 * when none matches; a new area enters itself in the helper's lists. The constraints own the path
 * to the checks, which are prepared constraint by constraint. Teardown runs in the opposite
 * direction of use, constraints before areas.
 */
#include "engine/expressions/CHelper.h"

#include "core/StringUtil.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CCheckServices.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CPlochaServices.h"
#include "engine/expressions/SDumpLinks.h"

IMPLEMENT_DYNAMIC(CHelper, CMiniHelper)

CHelper::CHelper(CPlochaAlgoritmus* pAlgoritmus) : CMiniHelper(nullptr) {
    // The base gets a null owner and the helper then names itself, so area requests made through
    // the owner come back here.
    m_pOwner = this;
    m_pAlgoritmus = pAlgoritmus;
}

CHelper::~CHelper() {
    // Constraints first: their checks point at the areas, never the other way round while dying.
    m_Podmienky.RemoveAll();
    // This list and the own-area pointer only refer to areas that m_Plochy owns, so both are
    // emptied before the areas are deleted.
    m_UnmaskedPlochy.RemoveAll();
    m_pPlocha = nullptr;
    m_Plochy.RemoveAll();
}

void CHelper::CreateAggregate(CPlocha&, int) {}

bool CHelper::IsLessonCertain(CHodina*) { return true; }

// Null when there is no generator or the lesson has no helper in it.
CSInteger* CHelper::GetLessonAggregate(CHodina* pHodina, int nKind) {
    CHodinaHelperBase* pHelper = m_pAlgoritmus ? m_pAlgoritmus->GetHodinaHelper(pHodina) : nullptr;
    return pHelper ? pHelper->GetAggregate(nKind) : nullptr;
}

void CHelper::CollectLinkedHelpers(CFastObList&) {}

CSInteger* CHelper::CreateSpecialNode(int) { return nullptr; }

void CHelper::PrepareChecks() {
    for (CObject* pPodmienka : m_Podmienky)
        for (CObject* pCheck : static_cast<CPodmienkaBase*>(pPodmienka)->m_lstChecks) static_cast<CCheck*>(pCheck)->Prepare();
}

std::string CHelper::GetDebugName() const {
    return m_sName + "\n" + "Analyze_pozicie=" + DoubleToStr(m_fAnalyzePozicie, 6) + "\r\n";
}

CPlocha* CHelper::FindOrCreateUnmaskedPlocha(const CFastObList& lessons) {
    // A helper holds up to thousands of areas: those whose lesson bits differ are not compared.
    const std::uint64_t nBits = HelperSetBits(lessons);
    // The own area is tried first, which spares the walk for the most direct match. Equal bits do
    // not prove equal sets, so the full comparison still follows.
    if (m_pPlocha && m_pPlocha->MayHoldSameLessons(nBits) && IsSameHelperLessonSet(lessons, m_pPlocha->m_Hodiny))
        return m_pPlocha;
    for (CObject* p : m_UnmaskedPlochy) {
        auto* pPlocha = static_cast<CPlocha*>(p);
        if (pPlocha->MayHoldSameLessons(nBits) && IsSameHelperLessonSet(pPlocha->m_Hodiny, lessons)) return pPlocha;
    }
    return new CPlocha(m_pAlgoritmus, lessons, this, nullptr);  // appends itself to the lists
}

void CHelper::Describe(SDumpLinks& request) {
    CMiniHelper::Describe(request);
    const std::string& strKey = request.m_strKey;
    if (strKey.empty()) {
        request.m_childKeys.push_back("plochycele");
        request.m_childKeys.push_back("podmienky");
        request.m_childKeys.push_back("nadhelpre");
    } else if (strKey == "plochycele") {
        request.m_strCaption = "Plochy cele: " + std::to_string(m_UnmaskedPlochy.GetCount());
        request.m_childObjects.Append(m_UnmaskedPlochy);
    } else if (strKey == "podmienky") {
        request.m_strCaption = "Podmienky: " + std::to_string(m_Podmienky.GetCount());
        request.m_childObjects.Append(m_Podmienky);
    } else if (strKey == "nadhelpre") {
        // The linked helpers are gathered afresh for each request, as no list of them is stored.
        CFastObList linked;
        CollectLinkedHelpers(linked);
        request.m_strCaption = "Nadhelpre: " + std::to_string(linked.GetCount());
        request.m_childObjects.Append(linked);
    }
}
