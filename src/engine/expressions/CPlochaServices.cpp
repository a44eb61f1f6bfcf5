/*
 * Supplies the generator's fallback answers for the areas and sets up a lesson's solver object; a
 * null lesson or pool yields a default instead of being dereferenced.
 */
#include "engine/expressions/CPlochaServices.h"

#include <algorithm>

#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "lessons/CHodina.h"

IMPLEMENT_DYNAMIC(CHodinaHelperBase, CHelper)
IMPLEMENT_DYNAMIC(CKartaHelperBase, CHelper)

// --- the generator ---------------------------------------------------------------------

std::string CPlochaAlgoritmus::GetLessonDebugName(const CHodina* pHodina) const {
    return pHodina ? "Hodina " + std::to_string(pHodina->m_nRecordId) : std::string("Hodina ?");
}

CSInteger* CPlochaAlgoritmus::CreateBuildingNode(const CFastObList&, CObject*, CFastObList*) { return nullptr; }


// A negative setting means the day's last period, and a larger one is capped there: with 8
// periods, -1 and 10 both give 7, while 5 stays 5.
int CPlochaAlgoritmus::GetLastPeriodIndex() const {
    const int nLastOfDay = m_pEkvivalenciaPool ? m_pEkvivalenciaPool->GetDim(STypH) - 1 : 0;
    return m_nLastHodina < 0 ? nLastOfDay : std::min(m_nLastHodina, nLastOfDay);
}

// --- lessons -------------------------------------------------------------------------

CHodinaHelperBase::CHodinaHelperBase(CPlochaAlgoritmus* pAlgoritmus, CHodina* pHodina)
    : CHelper(pAlgoritmus), m_pHodina(pHodina) {
    // A null lesson leaves m_Hodiny empty, so the list never holds a null entry from here.
    if (pHodina) m_Hodiny.Add(pHodina);
}

int CHodinaHelperBase::GetLength() const { return m_pHodina ? m_pHodina->GetPeriodsPerCard() : 1; }
