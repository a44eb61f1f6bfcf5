/*
 * Derives two kinds of integer node from other nodes: a filter that passes a value where a
 * condition holds, and a threshold that keeps the excess of a value over a limit. Construction
 * stores the sources, joins their partitions and then registers as listener, so later source
 * changes arrive in OnSourceChanged, which recomputes the affected classes from present values.
 * EmitJitChange emits the same arithmetic for compiled propagation and falls back to a call where
 * it cannot inline. In the other direction, GetRiesenia turns a request on the node into requests
 * on its sources, and CollectDirectTargets follows the same branches to gather targets. A rule
 * changed in one of these paths has to change in the others too.
 */
#include "engine/expressions/CSIntegerFilter.h"

#include <climits>
#include <algorithm>

#include "engine/expressions/CRiesenieNepriame.h"
#include "engine/expressions/CSIntegerKindUtil.h"
#include "engine/expressions/SDumpLinks.h"

IMPLEMENT_DYNAMIC(CSIntegerFilter, CSInteger)
IMPLEMENT_DYNAMIC(CSIntegerFilterY, CSIntegerFilter)
IMPLEMENT_DYNAMIC(CSIntegerFilterW, CSIntegerFilter)
IMPLEMENT_DYNAMIC(CSIntegerFilterD, CSIntegerFilter)
IMPLEMENT_DYNAMIC(CSIntegerFilterH, CSIntegerFilter)
IMPLEMENT_DYNAMIC(CSIntegerThreshold, CSInteger)
IMPLEMENT_DYNAMIC(CSIntegerThresholdY, CSIntegerThreshold)

// --- filters ------------------------------------------------------------------------------

CSIntegerFilter::CSIntegerFilter(CSInteger* pValue, CSInteger* pCondition, bool bInvert, CFastObList* pOwner)
    : CSInteger(pValue->m_nSTyp, pOwner) {
    SetSources(pValue, pCondition, bInvert);
}

// The level comes from the caller instead of the value source, which is how the Y, W, D and H
// classes fix theirs. The unnamed int is not read, and the filter starts uninverted.
CSIntegerFilter::CSIntegerFilter(int nSTyp, CSInteger* pValue, CSInteger* pCondition, int, CFastObList* pOwner)
    : CSInteger(nSTyp, pOwner) {
    SetSources(pValue, pCondition, false);
}

// The fields are stored first because ComputeAt and OnSourceChanged read both sources through
// them. Both partitions are joined before either listener is added, so that a replay from the
// first source can already read the second at this node's classes.
void CSIntegerFilter::SetSources(CSInteger* pValue, CSInteger* pCondition, bool bInvert) {
    m_pValueSource = pValue;
    m_pCondition = pCondition;
    m_bInvert = bInvert;
    JoinEkvivalenciaOf(pValue);
    JoinEkvivalenciaOf(pCondition);
    pValue->AddListener(SIListenerInt, this);
    pCondition->AddListener(SIListenerBool, this);
}

// The condition counts as true from 1 up, and m_bInvert flips that result. A condition of 2 with a
// value of 7 gives 7, or 0 when inverted; a condition of 0 gives the opposite pair.
inline int CSIntegerFilter::ComputeAt(int nPosition) const {
    const bool bPass = (m_pCondition->GetValue(nPosition) >= 1) != m_bInvert;
    return bPass ? m_pValueSource->GetValue(nPosition) : 0;
}

void CSIntegerFilter::OnSourceChanged(CSInteger* pSource, int nIndex, int) {
    // The usual case: the filter and both sources share one partition (one slot), so the
    // changed class is the filter's own and the sources' values are read by class, not
    // through the class's first position and the sources' class tables (the same cells).
    if (pSource->m_nSlot == m_nSlot && m_pValueSource->m_nSlot == m_nSlot && m_pCondition->m_nSlot == m_nSlot && m_nSlot >= 0) {
        // With one shared slot, nIndex names the same class in all three nodes, so no mapping is
        // needed. The expression must stay equal to ComputeAt, or the result would depend on which
        // path ran.
        const bool bPass = (m_pCondition->GetClassValue(nIndex) >= 1) != m_bInvert;
        SetClassValue(nIndex, bPass ? m_pValueSource->GetClassValue(nIndex) : 0);
        return;
    }
    // With differing partitions one source class may map to other classes here, so each mapped
    // class is recomputed at its first position, which stands for the whole class.
    ForEachMappedClass(this, pSource, nIndex, [this](int c) { SetClassValue(c, ComputeAt(GetFirstPosition(c))); });
}

void CSIntegerFilter::EmitJitChange(CScriptObject* pRoot, CSJitEmitter& cc, CSInteger* pSource, SJitVar index, SJitVar delta) {
    // Inlining needs the partition and both sources at emission time, because their tables and
    // load code are built into the output. In the other cases the emitted code calls back with the
    // same source, index and delta.
    if (IsJitInlinedInto(pRoot) || !m_pEkvivalencia || !m_pValueSource || !m_pCondition) {
        EmitJitCall(pRoot, cc, pSource, index, delta);
        return;
    }
    pRoot->AddJitContent(this);
    EmitJitForEachMappedClass(cc, pSource, index, [&](SJitVar c) {
        // p holds the class's first position. v serves twice: it carries the condition up to the
        // jump, then the value or 0 that is stored.
        const SJitVar p = cc.NewVar();
        const SJitVar v = cc.NewVar();
        const SJitLabel set = cc.NewLabel();
        // The sources may have other partitions, so the class index is turned into a position
        // before they are read, as ComputeAt's caller does with GetFirstPosition.
        cc.LoadIndexed(p, m_pEkvivalencia->GetFirstPositionTable(), c);
        m_pCondition->EmitJitLoadValue(pRoot, cc, p, v);
        const SJitLabel closed = cc.NewLabel();
        // passing: (condition >= 1) != invert
        cc.JumpIf(v, m_bInvert ? EJitCond::Ge : EJitCond::Lt, 1, closed);
        m_pValueSource->EmitJitLoadValue(pRoot, cc, p, v);
        cc.Jump(set);
        // Reached by the jump alone, since the passing branch leaves for set. v still holds the
        // condition here and must be overwritten before the store.
        cc.Bind(closed);
        cc.SetImm(v, 0);
        cc.Bind(set);
        EmitJitSetClassValue(pRoot, cc, c, v);
    });
}

// The filter yields the source's value or 0, so it can go below zero only if the value source can.
// The flag is copied here, not in the constructor, so it reflects the source's state at the time
// of this call.
void CSIntegerFilter::Finalize() { m_bNeverNegative = m_pValueSource->m_bNeverNegative; }

// An open filter can meet a request by changing the value or, if 0 meets the request, by closing.
// A closed one stands at 0 and has to open; whether that is enough depends on the value waiting
// behind it.
void CSIntegerFilter::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    const int p = request.m_nPosition;
    const int t = request.m_nTarget;
    const bool bAtLeast = request.m_bAtLeast != 0;
    const int a = m_pValueSource->GetValue(p);
    const bool bPassing = (m_pCondition->GetValue(p) >= 1) != m_bInvert;
    // Opening asks the condition for at least 1, or for at most 0 when inverted. The close request
    // below is the mirror image.
    const SRiesenieRequest open = m_bInvert ? SRiesenieRequest{p, 0, 0} : SRiesenieRequest{p, 1, 1};
    if (bPassing) {
        m_pValueSource->GetRiesenia(request, moves);
        // Closing the filter gives 0, which cannot meet such a request.
        if ((bAtLeast && t > 0) || (!bAtLeast && t < 0)) return;
        const SRiesenieRequest close = m_bInvert ? SRiesenieRequest{p, 1, 1} : SRiesenieRequest{p, 0, 0};
        m_pCondition->GetRiesenia(close, moves);
        return;
    }
    // This return comes before the test of the waiting value, so with the flag set a closed filter
    // does not propose the plain opening move either.
    if (m_bNoCompound) return;
    // For a request of at least 5, a waiting value of 7 needs just the opening, while a waiting
    // value of 3 needs the compound move below.
    const bool bValueMeets = bAtLeast ? a >= t : a <= t;
    if (bValueMeets) {
        m_pCondition->GetRiesenia(open, moves);
        return;
    }
    // The compound needs both parts to move, so a constant on either side rules it out.
    if (m_pValueSource->m_bConst || m_pCondition->m_bConst) return;
    // The filter must open and the value change together.
    CRiesenieNepriameCompound* pCompound = AllocRiesenieNepriameCompound();
    pCompound->AddSubMove(CreateRiesenieNepriameSI(m_pCondition, open));
    pCompound->AddSubMove(CreateRiesenieNepriameSI(m_pValueSource, request));
    // Runs after both sub-moves are in, since it works on the compound's content.
    pCompound->RecomputeDirect();
    moves.Add(pCompound);
}

// Takes the same decisions as GetRiesenia in the same order, but passes the request down to
// collect targets instead of building moves. The two must be changed together, or the targets
// would no longer match the proposed moves.
void CSIntegerFilter::CollectDirectTargets(const SRiesenieRequest& request, std::vector<CObject*>& out) {
    const int p = request.m_nPosition;
    const int t = request.m_nTarget;
    const bool bAtLeast = request.m_bAtLeast != 0;
    const int a = m_pValueSource->GetValue(p);
    const bool bPassing = (m_pCondition->GetValue(p) >= 1) != m_bInvert;
    const SRiesenieRequest open = m_bInvert ? SRiesenieRequest{p, 0, 0} : SRiesenieRequest{p, 1, 1};
    if (bPassing) {
        m_pValueSource->CollectDirectTargets(request, out);
        if ((bAtLeast && t > 0) || (!bAtLeast && t < 0)) return;
        const SRiesenieRequest close = m_bInvert ? SRiesenieRequest{p, 1, 1} : SRiesenieRequest{p, 0, 0};
        m_pCondition->CollectDirectTargets(close, out);
        return;
    }
    if (m_bNoCompound) return;
    const bool bValueMeets = bAtLeast ? a >= t : a <= t;
    if (bValueMeets) m_pCondition->CollectDirectTargets(open, out);
    // Otherwise the filter's one move is a compound.
}

void CSIntegerFilter::GetSources(CFastObList& list) const {
    AddSourceOnce(list, m_pValueSource);
    AddSourceOnce(list, m_pCondition);
}

// --- thresholds ---------------------------------------------------------------------------

namespace {

// The larger level number is taken as the node's level. It is a free function because the level is
// needed for the base class initializer, before any member exists.
int ThresholdLevel(const CSInteger* pValue, const CSInteger* pLimit) {
    return pLimit ? std::max(pValue->m_nSTyp, pLimit->m_nSTyp) : pValue->m_nSTyp;
}

}  // namespace

// A negative constant makes the node non-zero even over zero sources: with nDelta -3 it starts at
// 3, and replays then correct it from there. The quiet range is set just for a node without a
// limit, because a limit would shift the range whenever it changed. With nDelta 5 it ends at 5: a
// value of 5 still gives 0, and 6 gives 1.
CSIntegerThreshold::CSIntegerThreshold(CSInteger* pValue, CSInteger* pLimit, int nDelta, CFastObList* pOwner)
    : CSInteger(ThresholdLevel(pValue, pLimit), pOwner), m_pValueNode(pValue), m_pLimitNode(pLimit), m_nDelta(nDelta) {
    m_bNeverNegative = true;
    BindPool(pValue->GetPool());
    if (pLimit) BindPool(pLimit->GetPool());
    // While both sources are still 0 to it, the node holds max(0, -constant).
    if (nDelta < 0) SetAllValues(WrapNeg(nDelta));
    // Fine enough for both sources before either replays: the first replay reads the
    // other source at this node's classes.
    JoinEkvivalenciaOf(pValue);
    JoinEkvivalenciaOf(pLimit);
    // Without a limit node a value v gives max(0, v - delta) (wrapping): 0 from v = delta down
    // to where v - delta would pass the lowest integer.
    if (!pLimit) SetQuietRange(nDelta >= 0 ? INT_MIN + nDelta : INT_MIN, nDelta);
    pValue->AddListener(SIListenerInt, this);
    if (pLimit) pLimit->AddListener(SIListenerInt, this);
}

// With value 12, limit 5 and delta 3 the result is 4; with value 6 the difference is -2 and the
// result is 0. The cut at zero comes last, after both wrapping subtractions, and the other two
// paths keep that order.
inline int CSIntegerThreshold::ComputeAt(int nPosition) const {
    int v = m_pValueNode->GetValue(nPosition);
    if (m_pLimitNode) v = WrapSub(v, m_pLimitNode->GetValue(nPosition));
    v = WrapSub(v, m_nDelta);
    return v < 0 ? 0 : v;
}

void CSIntegerThreshold::OnSourceChanged(CSInteger* pSource, int nIndex, int) {
    // As the filter's: with the threshold, its value node and its limit node (when it has
    // one) in one slot, ComputeAt's cells are the sources' cells of the changed class.
    if (pSource->m_nSlot == m_nSlot && m_pValueNode->m_nSlot == m_nSlot && m_nSlot >= 0 &&
        (!m_pLimitNode || m_pLimitNode->m_nSlot == m_nSlot)) {
        int v = m_pValueNode->GetClassValue(nIndex);
        if (m_pLimitNode) v = WrapSub(v, m_pLimitNode->GetClassValue(nIndex));
        v = WrapSub(v, m_nDelta);
        SetClassValue(nIndex, v < 0 ? 0 : v);
        return;
    }
    // Partitions differ here, so the changed class is mapped to this node's classes and each is
    // recomputed through positions.
    ForEachMappedClass(this, pSource, nIndex, [this](int c) { SetClassValue(c, ComputeAt(GetFirstPosition(c))); });
}

void CSIntegerThreshold::EmitJitChange(CScriptObject* pRoot, CSJitEmitter& cc, CSInteger* pSource, SJitVar index,
                                       SJitVar delta) {
    if (IsJitInlinedInto(pRoot) || !m_pEkvivalencia || !m_pValueNode) {
        EmitJitCall(pRoot, cc, pSource, index, delta);
        return;
    }
    pRoot->AddJitContent(this);
    EmitJitForEachMappedClass(cc, pSource, index, [&](SJitVar c) {
        const SJitVar p = cc.NewVar();
        const SJitVar v = cc.NewVar();
        const SJitLabel keep = cc.NewLabel();
        cc.LoadIndexed(p, m_pEkvivalencia->GetFirstPositionTable(), c);
        m_pValueNode->EmitJitLoadValue(pRoot, cc, p, v);
        if (m_pLimitNode) {
            const SJitVar l = cc.NewVar();
            m_pLimitNode->EmitJitLoadValue(pRoot, cc, p, l);
            cc.SubVar(v, l);
        }
        // The constant is subtracted by adding its wrapped negation, and no instruction is emitted
        // when it is zero. It is fixed into the emitted code, unlike the limit, which is loaded on
        // each run.
        if (m_nDelta != 0) cc.AddImm(v, WrapNeg(m_nDelta));
        // A result of 0 or more skips the reset, the same cut at zero as in ComputeAt.
        cc.JumpIf(v, EJitCond::Ge, 0, keep);
        cc.SetImm(v, 0);
        cc.Bind(keep);
        EmitJitSetClassValue(pRoot, cc, c, v);
    });
}

// When no step move is proposed, the sources are asked for a change of one from the present
// result, not for the full distance to the target. Take value 10, limit 4 and delta 2, so a = 4
// and c = 6. Raising asks for a value of at least 11 or a limit of at most 3, and either gives 5.
// Lowering asks for a value of at most 9 or a limit of at least 5, and either gives 3.
void CSIntegerThreshold::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    if (!m_pEkvivalencia) return;
    const int p = request.m_nPosition;
    if (!request.m_bAtLeast && request.m_nTarget < 0) return;  // never negative
    if (ProposeStepMove(request, moves)) return;
    const int a = GetValue(p);
    const int b = m_pValueNode->GetValue(p);
    // c is the total amount taken off the value, so value - c is the result before the cut at
    // zero.
    const int c = m_pLimitNode ? WrapAdd(m_nDelta, m_pLimitNode->GetValue(p)) : m_nDelta;
    if (request.m_bAtLeast) {
        m_pValueNode->GetRiesenia(SRiesenieRequest{p, WrapAdd(WrapAdd(c, a), 1), 1}, moves);
        if (m_pLimitNode) m_pLimitNode->GetRiesenia(SRiesenieRequest{p, WrapSub(WrapSub(WrapSub(b, a), m_nDelta), 1), 0}, moves);
    } else {
        m_pValueNode->GetRiesenia(SRiesenieRequest{p, WrapSub(WrapAdd(c, a), 1), 0}, moves);
        if (m_pLimitNode && !m_bNoLimitRaise)
            m_pLimitNode->GetRiesenia(SRiesenieRequest{p, WrapAdd(WrapSub(WrapSub(b, a), m_nDelta), 1), 1}, moves);
    }
}

// Uses the same bounds as GetRiesenia, including the m_bNoLimitRaise exception, so a change to the
// formulas belongs in both. A true StepMoveEnds stops before the sources are asked.
void CSIntegerThreshold::CollectDirectTargets(const SRiesenieRequest& request, std::vector<CObject*>& out) {
    if (!m_pEkvivalencia) return;
    const int p = request.m_nPosition;
    if (!request.m_bAtLeast && request.m_nTarget < 0) return;
    if (StepMoveEnds(request)) return;
    const int a = GetValue(p);
    const int b = m_pValueNode->GetValue(p);
    const int c = m_pLimitNode ? WrapAdd(m_nDelta, m_pLimitNode->GetValue(p)) : m_nDelta;
    if (request.m_bAtLeast) {
        m_pValueNode->CollectDirectTargets(SRiesenieRequest{p, WrapAdd(WrapAdd(c, a), 1), 1}, out);
        if (m_pLimitNode) m_pLimitNode->CollectDirectTargets(SRiesenieRequest{p, WrapSub(WrapSub(WrapSub(b, a), m_nDelta), 1), 0}, out);
    } else {
        m_pValueNode->CollectDirectTargets(SRiesenieRequest{p, WrapSub(WrapAdd(c, a), 1), 0}, out);
        if (m_pLimitNode && !m_bNoLimitRaise)
            m_pLimitNode->CollectDirectTargets(SRiesenieRequest{p, WrapAdd(WrapSub(WrapSub(b, a), m_nDelta), 1), 1}, out);
    }
}

void CSIntegerThreshold::GetSources(CFastObList& list) const {
    AddSourceOnce(list, m_pValueNode);
    AddSourceOnce(list, m_pLimitNode);
}

// The "delta" key is answered here without reaching the base class, for instance as "Delta=3".
// Other keys go to the base first, and the child key is then added to the entry with an empty key.
void CSIntegerThreshold::DumpLinks(SDumpLinks& request) {
    if (request.m_strKey == "delta") {
        request.m_strCaption = "Delta=" + std::to_string(m_nDelta);
        return;
    }
    CSInteger::DumpLinks(request);
    if (request.m_strKey.empty() && m_nDelta != 0) request.m_childKeys.emplace_back("delta");
}
