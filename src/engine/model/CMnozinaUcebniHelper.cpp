/*
 * Represents a set of rooms shared by all the lesson slots that allow exactly these rooms. The
 * constructor links the set with its room helpers and registers it with the generator, whose list
 * the two look-ups at the end walk. The sum of the users' positions is built later, once the users
 * are known.
 */
#include "engine/model/CMnozinaUcebniHelper.h"

#include "core/ListUtil.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/expressions/SDumpLinks.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CUcebnaHelper.h"
#include "records/CUcebna.h"

IMPLEMENT_DYNAMIC(CMnozinaUcebniHelper, CHelper)

CMnozinaUcebniHelper::CMnozinaUcebniHelper(CAlgoritmus* pAlgoritmus, const CFastObList& ucebnaHelpers) : CHelper(pAlgoritmus) {
    m_UcebnaHelpers.Append(ucebnaHelpers);
    // The bits and the count are taken together after the list is filled; FindRoomSet trusts the
    // bits only while the count is unchanged.
    m_nUcebnaHelperBits = HelperSetBits(m_UcebnaHelpers);
    m_nUcebnaHelperBitsCount = m_UcebnaHelpers.GetCount();
    for (CObject* p : m_UcebnaHelpers) {
        auto* pUcebna = static_cast<CUcebnaHelper*>(p);
        m_Ucebne.Add(pUcebna->m_pUcebna);
        pUcebna->m_Mnoziny.Add(this);
    }
    pAlgoritmus->AddHelper(HelperKindMnozinaUcebni, this);
    m_sName = JoinFastObListNames(m_Ucebne, 0);
    // A set of one room stands for that room itself, so the base's name and time-off look-ups work
    // on its record.
    if (m_Ucebne.GetCount() == 1) m_pObject = m_Ucebne.GetAt(0);
}

CSInteger* CMnozinaUcebniHelper::GetPosPotrebneNode() {
    // Built once from the users listed at that moment, so m_Users must be complete before the
    // first call. Sources are gathered per slot, not per lesson, and a lesson without a "POS" node
    // is skipped.
    if (m_pPosPotrebne) return m_pPosPotrebne;
    CFastObList sources;
    for (CObject* p : m_Users)
        if (CSInteger* pPos = static_cast<CHodinaHelperPotrebnaUcebna*>(p)->m_pHodinaHelper->GetAggregate(PAK_POS)) sources.Add(pPos);
    auto* pSum = new CSIntegerSumH(&m_OwnedObjects);
    pSum->BindPool(m_pAlgoritmus->GetEkvivalenciaPool());
    for (CObject* p : sources) pSum->AddSource(static_cast<CSInteger*>(p));
    m_pPosPotrebne = pSum;
    AddNamedObject("PosPotrebne", m_pPosPotrebne);
    return m_pPosPotrebne;
}

void CMnozinaUcebniHelper::Describe(SDumpLinks& request) {
    CHelper::Describe(request);
    if (request.m_strKey.empty()) request.m_childObjects.Append(m_Users);
}

CMnozinaUcebniHelper* FindRoomSet(const CAlgoritmus& algoritmus, const CFastObList& ucebnaHelpers) {
    const std::uint64_t nBits = HelperSetBits(ucebnaHelpers);
    for (CObject* p : algoritmus.GetHelpers(HelperKindMnozinaUcebni)) {
        auto* pSet = static_cast<CMnozinaUcebniHelper*>(p);
        // The bits give a quick refusal without comparing members. If the set's count has changed
        // since construction, its bits are out of date and the full comparison decides instead.
        if (nBits != pSet->m_nUcebnaHelperBits && pSet->m_UcebnaHelpers.GetCount() == pSet->m_nUcebnaHelperBitsCount)
            continue;  // not the same helpers
        if (IsSameHelperLessonSet(pSet->m_UcebnaHelpers, ucebnaHelpers)) return pSet;
    }
    return nullptr;
}

void FindContainedRoomSets(const CAlgoritmus& algoritmus, const CFastObList& ucebne, CFastObList& out) {
    for (CObject* p : algoritmus.GetHelpers(HelperKindMnozinaUcebni)) {
        auto* pSet = static_cast<CMnozinaUcebniHelper*>(p);
        // Found sets are added to what the caller's list already holds; it is not cleared first.
        if (ucebne.ContainsAll(pSet->m_Ucebne)) out.AddUnique(pSet);
    }
}
