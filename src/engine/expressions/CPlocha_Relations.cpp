// CPlocha: the areas around an area and the day limits that their checks imply.

#include <algorithm>

#include "engine/expressions/CCheck.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "lessons/CHodina.h"

// Gathers the areas whose limits also bind this one, starting with the area itself and its parent,
// then the own areas of the linked helpers. AddUnique keeps an area that is reached in two ways
// from appearing twice.
void CPlocha::CollectNadplochy(CFastObList& list) {
    list.AddUnique(this);
    if (m_pParent) list.AddUnique(m_pParent);
    CFastObList linked;
    m_pHelper->CollectLinkedHelpers(linked);
    for (CObject* p : linked)
        if (CPlocha* pOwn = static_cast<CMiniHelper*>(p)->GetOwnPlocha()) list.AddUnique(pOwn);
    // The wider search below argues from lessons that surely belong to the area, so it stops here
    // when some are uncertain.
    if (!m_bAllCertain) return;
    if (auto* pLessonHelper = DynamicDowncast<CHodinaHelperBase>(m_pHelper)) {
        for (CObject* p : linked) {
            // A mini helper's areas are kept by its owner.
            const CHelper* pKeeper = static_cast<CMiniHelper*>(p)->GetOwner();
            if (!pKeeper) continue;
            const CFastObList areas(pKeeper->m_Plochy);
            // For a single lesson, every area of the keeper that contains the lesson lies above
            // it.
            for (CObject* pArea : areas)
                if (static_cast<CPlocha*>(pArea)->ContainsHodina(pLessonHelper->m_pHodina)) list.AddUnique(pArea);
        }
        return;
    }
    CollectNadplochyCertain(list);
}

// Intersects the lists of the single lessons. If the first has A, B and C above it and the second
// B, C and D, then B and C are added.
void CPlocha::CollectNadplochyCertain(CFastObList& list) {
    // The areas that lie above every lesson of this area.
    CFastObList running;
    // Separates the start from an intersection that has become empty; both leave running without
    // entries.
    bool bFirst = true;
    for (CObject* p : m_Hodiny) {
        CHodinaHelperBase* pHelper = GetHodinaHelper(static_cast<CHodina*>(p));
        CPlocha* pOwn = pHelper ? pHelper->GetOwnPlocha() : nullptr;
        CFastObList own;
        // A lesson without an own area leaves this list empty, which empties the intersection and
        // ends the loop.
        if (pOwn) pOwn->CollectNadplochy(own);
        if (bFirst) {
            running.Append(own);
            bFirst = false;
        } else {
            CFastObList kept;
            for (CObject* pArea : running)
                if (own.Contains(pArea)) kept.Add(pArea);
            running.Assign(kept);
        }
        if (running.IsEmpty()) break;
    }
    for (CObject* pArea : running) list.AddUnique(pArea);
}

void CPlocha::CollectPodplochy(CFastObList& list) { list.AddUnique(this); }

// Derives a limit on days from the checks: an upper bound for the maximum types, a lower bound for
// the minimum types, and -1 when nothing can be said.
int CPlocha::GetImpliedDaysLimit(int nType) {
    switch (nType) {
    case CheckTypeMaxDaysPerWeek:
    case CheckTypeMaxDaysPerTerm: {
        const CSIEkvivalenciaPool* pPool = m_pAlgoritmus ? m_pAlgoritmus->GetEkvivalenciaPool() : nullptr;
        if (!pPool) return -1;
        const int nUnit = nType == CheckTypeMaxDaysPerWeek ? STypW : STypT;
        // The calendar gives the first bound, and the checks can only lower it.
        int nResult = pPool->GetUnitsBetween(nUnit, STypD);
        CFastObList above;
        CollectNadplochy(above);
        if (CCheck* pWeek = FindCheckInPlochy(above, CheckTypeMaxDaysPerWeek, -1); pWeek && pWeek->m_nLimit >= 0) {
            // A weekly limit is multiplied by the weeks of the term when the term is asked for.
            // With 10 weeks of 5 days, a limit of 3 days a week lowers 50 to 30, and a term limit
            // of 25 then lowers it to 25.
            const int nWeeks = nType == CheckTypeMaxDaysPerWeek ? 1 : pPool->GetUnitsBetween(STypT, STypW);
            nResult = std::min(nResult, pWeek->m_nLimit * nWeeks);
        }
        // The term limit holds for a week as well, since a week cannot have more days than its
        // term.
        if (CCheck* pTerm = FindCheckInPlochy(above, CheckTypeMaxDaysPerTerm, -1); pTerm && pTerm->m_nLimit >= 0)
            nResult = std::min(nResult, pTerm->m_nLimit);
        return nResult;
    }
    case CheckTypeMinDaysPerLessonWeek:
    case CheckTypeMinDaysPerLessonTerm:
    case CheckTypeMinDaysPerWeek:
    case CheckTypeMinDaysPerTerm: {
        const bool bWeek = nType == CheckTypeMinDaysPerLessonWeek || nType == CheckTypeMinDaysPerWeek;
        CFastObList below;
        CollectPodplochy(below);
        CCheck* pCheck = FindCheckInPlochy(below, bWeek ? CheckTypeMinDaysPerWeek : CheckTypeMinDaysPerTerm, 1);
        // The lesson variants of the check are a second choice, tried only for the lesson types
        // and only when no plain minimum was found.
        if (!pCheck && (nType == CheckTypeMinDaysPerLessonWeek || nType == CheckTypeMinDaysPerLessonTerm))
            pCheck = FindCheckInPlochy(below, nType, 1);
        if (pCheck && pCheck->m_nLimit > 0) return pCheck->m_nLimit;
        // Certain lessons need at least one day. An empty area, uncertain lessons or a mask that
        // may exclude them give no such promise, so the bound is 0.
        return !m_Hodiny.IsEmpty() && m_bAllCertain && !m_pMask ? 1 : 0;
    }
    default: return -1;
    }
}
