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

namespace {

/// The compiled recompute of a maximum or minimum at the classes a source change reaches:
/// the start value by the sign of the delta (as the interpreted step), then every source's
/// value at the class's first position folded in. Compiled code has no re-entry guard; in an
/// acyclic network the guard never acts.
void MinMaxEmitJitRecompute(CSInteger& node, const CFastObList& sources, bool bMax, CScriptObject* pRoot, CSJitEmitter& cc,
                            CSInteger* pSource, SJitVar index, SJitVar delta) {
    pRoot->AddJitContent(&node);
    node.EmitJitForEachMappedClass(cc, pSource, index, [&](SJitVar c) {
        const SJitVar p = cc.NewVar();
        const SJitVar v = cc.NewVar();
        const SJitVar s = cc.NewVar();
        const SJitLabel fresh = cc.NewLabel();
        const SJitLabel fold = cc.NewLabel();
        cc.LoadIndexed(p, node.GetEkvivalencia()->GetFirstPositionTable(), c);
        // max: a rise keeps the present value as start; min: a fall does.
        cc.JumpIf(delta, bMax ? EJitCond::Le : EJitCond::Gt, 0, fresh);
        if (node.GetClassCount() == 1)
            cc.LoadCell(v, node.m_pValues);
        else
            cc.LoadIndexed(v, node.m_pValues, c);
        cc.Jump(fold);
        cc.Bind(fresh);
        cc.SetImm(v, bMax ? 0 : kSIEmptyMin);
        cc.Bind(fold);
        for (CObject* o : sources) {
            static_cast<CSInteger*>(o)->EmitJitLoadValue(pRoot, cc, p, s);
            if (bMax)
                cc.MaxVar(v, s);
            else
                cc.MinVar(v, s);
        }
        node.EmitJitSetClassValue(pRoot, cc, c, v);
    });
}

}  // namespace

void CSIntegerMax::EmitJitChange(CScriptObject* pRoot, CSJitEmitter& cc, CSInteger* pSource, SJitVar index, SJitVar delta) {
    if (IsJitInlinedInto(pRoot) || !m_pEkvivalencia)
        EmitJitCall(pRoot, cc, pSource, index, delta);
    else
        MinMaxEmitJitRecompute(*this, m_lstSources, true, pRoot, cc, pSource, index, delta);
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

void CSIntegerMax::CollectDirectTargets(const SRiesenieRequest& request, std::vector<CObject*>& out) {
    const int p = request.m_nPosition;
    if (request.m_bAtLeast) {
        for (CObject* o : m_lstSources) static_cast<CSInteger*>(o)->CollectDirectTargets(request, out);
        return;
    }
    if (request.m_nTarget >= GetValue(p)) return;
    // One move for every source above the target: a compound unless there is one.
    int nCount = 0;
    CSInteger* pOne = nullptr;
    for (CObject* o : m_lstSources) {
        auto* pSource = static_cast<CSInteger*>(o);
        if (pSource->GetValue(p) > request.m_nTarget && nCount++ == 0) pOne = pSource;
    }
    if (nCount == 1) CollectSingleIndirectTargets(pOne, request, out);
}

void CSIntegerMax::GetSources(CFastObList& list) const { AddEachSourceOnce(list, m_lstSources); }

// --- minimum ------------------------------------------------------------------------------

void CSIntegerMin::AddSource(CSInteger* pSource) {
    m_lstSources.Add(pSource);
    // The listener's replay of the source's values would fold every source at each class the
    // source holds a value in; the folds below give the same values once.
    m_bRecomputing = true;
    pSource->AddListener(SIListenerInt, this);
    m_bRecomputing = false;
    const int nClasses = GetClassCount();
    // The node follows its sources from here on, so a later source only folds itself into what
    // the node holds (the first one replaces what it held): a fold over every source for each
    // one added made a node of n sources cost n*n reads (a class's block nodes over its many
    // divisions).
    if (m_lstSources.GetCount() == 1) {
        for (int c = 0; c < nClasses; ++c) RecomputeFrom(c, kSIEmptyMin);
        return;
    }
    for (int c = 0; c < nClasses; ++c) {
        const int s = pSource->GetValue(GetFirstPosition(c));
        if (s >= GetClassValue(c)) continue;
        m_bRecomputing = true;
        SetClassValue(c, s);
        m_bRecomputing = false;
    }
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

void CSIntegerMin::EmitJitChange(CScriptObject* pRoot, CSJitEmitter& cc, CSInteger* pSource, SJitVar index, SJitVar delta) {
    if (IsJitInlinedInto(pRoot) || !m_pEkvivalencia)
        EmitJitCall(pRoot, cc, pSource, index, delta);
    else
        MinMaxEmitJitRecompute(*this, m_lstSources, false, pRoot, cc, pSource, index, delta);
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

void CSIntegerMin::CollectDirectTargets(const SRiesenieRequest& request, std::vector<CObject*>& out) {
    if (m_lstSources.IsEmpty()) return;
    if (!request.m_bAtLeast) {
        for (CObject* o : m_lstSources) static_cast<CSInteger*>(o)->CollectDirectTargets(request, out);
        return;
    }
    int nCount = 0;
    CSInteger* pOne = nullptr;
    for (CObject* o : m_lstSources) {
        auto* pSource = static_cast<CSInteger*>(o);
        if (pSource->GetValue(request.m_nPosition) < request.m_nTarget && nCount++ == 0) pOne = pSource;
    }
    if (nCount == 1) CollectSingleIndirectTargets(pOne, request, out);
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
