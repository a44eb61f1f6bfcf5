#include "engine/expressions/CSIntegerMinMax.h"

#include "engine/expressions/CRiesenieNepriame.h"
#include "engine/expressions/CSIntegerKindUtil.h"

IMPLEMENT_DYNAMIC(CSIntegerMax, CSInteger)
IMPLEMENT_DYNAMIC(CSIntegerMin, CSInteger)
IMPLEMENT_DYNAMIC(CSIntegerMaxW, CSIntegerMax)
IMPLEMENT_DYNAMIC(CSIntegerMaxY, CSIntegerMax)
IMPLEMENT_DYNAMIC(CSIntegerMinH, CSIntegerMin)
IMPLEMENT_DYNAMIC(CSIntegerMinW, CSIntegerMin)
IMPLEMENT_DYNAMIC(CSIntegerMinY, CSIntegerMin)

namespace {

void AddEachSourceOnce(CFastObList& list, const CFastObList& sources) {
    for (CObject* p : sources) list.AddUnique(p);
}

}  // namespace

// --- maximum ------------------------------------------------------------------------------

void CSIntegerMax::AddSource(CSInteger* pSource) {
    m_bRecomputing = false;
    m_lstSources.Add(pSource);
    pSource->AddListener(SIListenerInt, this);
}

void CSIntegerMax::Recompute(int nClass, int nDelta) {
    // A change that comes back through a cycle while this node applies its own is dropped:
    // the guard ends the cycle.
    if (m_bRecomputing) return;
    m_bRecomputing = true;
    const int p = GetFirstPosition(nClass);
    // A source that rose can only raise the maximum; one that fell needs the full fold.
    int v = nDelta <= 0 ? 0 : GetClassValue(nClass);
    for (CObject* o : m_lstSources) {
        const int s = static_cast<const CSInteger*>(o)->GetValue(p);
        if (s > v) v = s;
    }
    SetClassValue(nClass, v);
    m_bRecomputing = false;
}

void CSIntegerMax::OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) {
    ForEachMappedClass(this, pSource, nIndex, [this, nDelta](int c) { Recompute(c, nDelta); });
}

void CSIntegerMax::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    const int p = request.m_nPosition;
    if (request.m_bAtLeast) {
        for (CObject* o : m_lstSources) static_cast<CSInteger*>(o)->GetRiesenia(request, moves);
        return;
    }
    if (request.m_nTarget >= GetValue(p)) return;
    // Every source above the target must come down together: one move.
    CObject* pSlot = nullptr;
    for (CObject* o : m_lstSources) {
        auto* pSource = static_cast<CSInteger*>(o);
        if (pSource->GetValue(p) > request.m_nTarget) MergeIntoCompoundRiesenie(pSlot, CreateRiesenieNepriameSI(pSource, request));
    }
    AppendRiesenieToList(pSlot, moves);
}

void CSIntegerMax::GetSources(CFastObList& list) const { AddEachSourceOnce(list, m_lstSources); }

// --- minimum ------------------------------------------------------------------------------

void CSIntegerMin::AddSource(CSInteger* pSource) {
    m_bRecomputing = false;
    m_lstSources.Add(pSource);
    pSource->AddListener(SIListenerInt, this);
    const int nClasses = GetClassCount();
    for (int c = 0; c < nClasses; ++c) RecomputeFrom(c, kSIEmptyMin);
}

void CSIntegerMin::RecomputeFrom(int nClass, int nStart) {
    if (m_bRecomputing) return;
    m_bRecomputing = true;
    const int p = GetFirstPosition(nClass);
    int v = nStart;
    for (CObject* o : m_lstSources) {
        const int s = static_cast<const CSInteger*>(o)->GetValue(p);
        if (s < v) v = s;
    }
    SetClassValue(nClass, v);
    m_bRecomputing = false;
}

void CSIntegerMin::OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) {
    // A source that fell can only lower the minimum; one that rose needs the full fold.
    ForEachMappedClass(this, pSource, nIndex,
                       [this, nDelta](int c) { RecomputeFrom(c, nDelta <= 0 ? GetClassValue(c) : kSIEmptyMin); });
}

void CSIntegerMin::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    if (m_lstSources.IsEmpty()) return;
    if (!request.m_bAtLeast) {
        for (CObject* o : m_lstSources) static_cast<CSInteger*>(o)->GetRiesenia(request, moves);
        return;
    }
    // Every source below the target must come up together: one move.
    CObject* pSlot = nullptr;
    for (CObject* o : m_lstSources) {
        auto* pSource = static_cast<CSInteger*>(o);
        if (pSource->GetValue(request.m_nPosition) < request.m_nTarget)
            MergeIntoCompoundRiesenie(pSlot, CreateRiesenieNepriameSI(pSource, request));
    }
    AppendRiesenieToList(pSlot, moves);
}

void CSIntegerMin::GetSources(CFastObList& list) const { AddEachSourceOnce(list, m_lstSources); }

// --- factories ----------------------------------------------------------------------------

CSInteger* CreateMaxNode(CSIEkvivalenciaPool* pPool, int nSTyp, const CFastObList& sources, CFastObList* pOwner) {
    if (sources.GetCount() == 1) return static_cast<CSInteger*>(sources.GetAt(0));
    auto* pMax = new CSIntegerMax(nSTyp, pOwner);
    pMax->BindPool(pPool);
    for (CObject* p : sources) pMax->AddSource(static_cast<CSInteger*>(p));
    return pMax;
}

CSInteger* CreateMinNode(CSIEkvivalenciaPool* pPool, int nSTyp, const CFastObList& sources, CFastObList* pOwner) {
    if (sources.GetCount() == 1) return static_cast<CSInteger*>(sources.GetAt(0));
    auto* pMin = new CSIntegerMin(nSTyp, pOwner);
    pMin->BindPool(pPool);
    for (CObject* p : sources) pMin->AddSource(static_cast<CSInteger*>(p));
    return pMin;
}
