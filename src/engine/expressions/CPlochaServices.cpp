#include "engine/expressions/CPlochaServices.h"

#include <algorithm>

#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "lessons/CHodina.h"

IMPLEMENT_DYNAMIC(CHelperBase, CObject)
IMPLEMENT_DYNAMIC(CHodinaHelperBase, CHelperBase)
IMPLEMENT_DYNAMIC(CKartaHelperBase, CObject)

// --- the generator ---------------------------------------------------------------------

std::string CPlochaAlgoritmus::GetLessonDebugName(const CHodina* pHodina) const {
    return pHodina ? "Hodina " + std::to_string(pHodina->m_nRecordId) : std::string("Hodina ?");
}

CSInteger* CPlochaAlgoritmus::CreateBuildingNode(const CFastObList&, CObject*, CFastObList*) { return nullptr; }

int CPlochaAlgoritmus::GetFirstPeriodIndex() const { return std::max(m_nFirstHodina, 0); }

int CPlochaAlgoritmus::GetLastPeriodIndex() const {
    const int nLastOfDay = m_pEkvivalenciaPool ? m_pEkvivalenciaPool->GetDim(STypH) - 1 : 0;
    return m_nLastHodina < 0 ? nLastOfDay : std::min(m_nLastHodina, nLastOfDay);
}

// --- helpers ---------------------------------------------------------------------------

CHelperBase::~CHelperBase() {
    // The areas go with their helper; none of them refers to another while dying.
    m_Plochy.RemoveAll();
}

void CHelperBase::CreateAggregate(CPlocha&, int) {}

bool CHelperBase::IsCardOptional(CHodina*) { return true; }

void CHelperBase::CollectLinkedHelpers(CFastObList&) {}

CSInteger* CHelperBase::GetCardAggregate(CHodina* pHodina, int nKind) {
    CHodinaHelperBase* pHelper = m_pAlgoritmus ? m_pAlgoritmus->GetHodinaHelper(pHodina) : nullptr;
    return pHelper ? pHelper->GetAggregate(nKind) : nullptr;
}

CVolno* CHelperBase::GetVolno() const { return nullptr; }

namespace {

bool IsSameServicesLessonSet(const CFastObList& a, const CFastObList& b) {
    return a.ContainsAll(b) && b.ContainsAll(a);
}

}  // namespace

CPlocha* CHelperBase::FindOrCreatePlocha(const CFastObList& lessons) {
    if (m_pPlocha && IsSameServicesLessonSet(lessons, m_pPlocha->m_Hodiny)) return m_pPlocha;
    for (CObject* p : m_UnmaskedPlochy)
        if (IsSameServicesLessonSet(static_cast<CPlocha*>(p)->m_Hodiny, lessons)) return static_cast<CPlocha*>(p);
    return new CPlocha(m_pAlgoritmus, lessons, this, nullptr);  // appends itself to m_Plochy
}

CPlocha* CHelperBase::FindPlochaWithMask(const CFastObList& lessons, CObject* pMask) {
    if (IsPlochaMaskFull(pMask, m_pAlgoritmus)) return FindOrCreatePlocha(lessons);
    for (CObject* p : m_Plochy) {
        auto* pPlocha = static_cast<CPlocha*>(p);
        if (pPlocha->m_pMask && IsSameServicesLessonSet(pPlocha->m_Hodiny, lessons) &&
            IsSamePlochaMask(pPlocha->m_pMask, pMask, m_pAlgoritmus))
            return pPlocha;
    }
    return new CPlocha(m_pAlgoritmus, lessons, this, pMask);
}

CPlocha* CHelperBase::GetOwnPlocha() {
    if (!m_pPlocha) m_pPlocha = FindOrCreatePlocha(m_Hodiny);
    return m_pPlocha;
}

CSInteger* CHelperBase::GetAggregate(int nKind) {
    CPlocha* pPlocha = GetOwnPlocha();
    return pPlocha ? pPlocha->GetAggregate(nKind) : nullptr;
}

CHodinaHelperBase::CHodinaHelperBase(CPlochaAlgoritmus* pAlgoritmus, CHodina* pHodina)
    : CHelperBase(pAlgoritmus), m_pHodina(pHodina) {
    if (pHodina) m_Hodiny.Add(pHodina);
}

int CHodinaHelperBase::GetLength() const { return m_pHodina ? m_pHodina->GetPeriodsPerCard() : 1; }
