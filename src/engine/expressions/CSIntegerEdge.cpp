/*
 * Derives per-unit values from the present values of other nodes: the first or last occupied
 * sub-unit, the span between two edges, a shifted copy and a sum over neighbouring periods. A
 * source change arrives in OnSourceChanged as a class index of the source's partition, is mapped
 * to the node's own classes, and those are recomputed or adjusted. This works only once the node
 * has a partition; HandleEvent joins the source's one and recomputes everything when the join
 * changed it. GetRiesenia runs the other way, turning a wish about the derived value into requests
 * on the sources. Both edge kinds share ScanEdge, ProposeEdgeMoves and CollectEdgeTargets, so they
 * differ only in how a unit is cut into sub-units.
 */
#include "engine/expressions/CSIntegerEdge.h"

#include <algorithm>

#include "engine/expressions/CRiesenieNepriame.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerKindUtil.h"
#include "engine/expressions/CSIntegerShapeUtil.h"

IMPLEMENT_DYNAMIC(CSIntegerKrajnaHodina, CSInteger)
IMPLEMENT_DYNAMIC(CSIntegerOkraj, CSInteger)
IMPLEMENT_DYNAMIC(CSIntegerMedzi, CSInteger)
IMPLEMENT_DYNAMIC(CSIntegerDelta, CSInteger)
IMPLEMENT_DYNAMIC(CSIntegerHodinaExtend, CSInteger)

namespace {

/// The first (or last) of nCount sub-units, nSize positions apart from nStart, at whose
/// position the source is at least 1; nCount (or -1) when none is.
int ScanEdge(const CSInteger* pSource, int nStart, int nCount, int nSize, bool bLast) {
    // With 8 sub-units of which 2 and 5 are occupied, the first edge is 2 and the last edge is 5.
    if (bLast) {
        for (int k = nCount - 1; k >= 0; --k)
            if (pSource->GetValue(nStart + k * nSize) >= 1) return k;
        // An empty unit gives -1 here and nCount below, so each "none" value lies just past the
        // end at which its scan gives up.
        return -1;
    }
    for (int k = 0; k < nCount; ++k)
        if (pSource->GetValue(nStart + k * nSize) >= 1) return k;
    return nCount;
}

/// The edge moves shared by the edge kinds: raising a first edge (at-least) or lowering a
/// last edge (at-most) clears every occupied sub-unit between the edge and the target, all
/// in one move.
void ProposeEdgeMoves(CSInteger* pSource, bool bLast, int nValue, int nStart, int nCount, int nSize,
                      const SRiesenieRequest& request, CFastObList& moves) {
    if (!pSource) return;
    // The target is a sub-unit index, on the same scale as nValue. A request in the other
    // direction, such as lowering a first edge, enters neither branch and leaves pMove null.
    const int t = request.m_nTarget;
    CObject* pMove = nullptr;
    // Sub-units that are already empty add nothing; each occupied one is asked to go down to 0 and
    // merged into the same compound, because the edge moves only when all of them are cleared
    // together.
    auto clear = [&](int k) {
        const int q = nStart + k * nSize;
        if (pSource->GetValue(q) > 0) MergeIntoCompoundRiesenie(pMove, CreateRiesenieNepriameSI(pSource, SRiesenieRequest{q, 0, 0}));
    };
    if (request.m_bAtLeast && !bLast && nValue < t) {
        // The target itself is not cleared: moving a first edge from 2 to at least 4 clears 2 and
        // 3. The bound k < nCount keeps a target beyond the unit from reaching into the next one.
        for (int k = std::max(nValue, 0); k < nCount && k < t; ++k) clear(k);
    } else if (!request.m_bAtLeast && bLast && t < nValue) {
        // The mirror case: moving a last edge from 5 to at most 3 clears 5 and 4. A target of -1
        // empties the whole unit.
        for (int k = std::min(nValue, nCount - 1); k >= 0 && k > t; --k) clear(k);
    }
    AppendRiesenieToList(pMove, moves);
}

/// ProposeEdgeMoves' direct targets: its one move is a compound unless it clears one sub-unit.
void CollectEdgeTargets(CSInteger* pSource, bool bLast, int nValue, int nStart, int nCount, int nSize,
                        const SRiesenieRequest& request, std::vector<CObject*>& out) {
    if (!pSource) return;
    const int t = request.m_nTarget;
    // The loops below must visit the same sub-units as ProposeEdgeMoves, or the collected targets
    // would no longer match the proposed move.
    int nCleared = 0;
    int nOne = 0;
    // The counter grows for each occupied sub-unit, but only the position of the first one is
    // kept, which is enough because nOne is used only when the count is exactly 1.
    auto clear = [&](int k) {
        const int q = nStart + k * nSize;
        if (pSource->GetValue(q) > 0 && nCleared++ == 0) nOne = q;
    };
    if (request.m_bAtLeast && !bLast && nValue < t) {
        for (int k = std::max(nValue, 0); k < nCount && k < t; ++k) clear(k);
    } else if (!request.m_bAtLeast && bLast && t < nValue) {
        for (int k = std::min(nValue, nCount - 1); k >= 0 && k > t; --k) clear(k);
    }
    if (nCleared == 1) CollectSingleIndirectTargets(pSource, SRiesenieRequest{nOne, 0, 0}, out);
}

}  // namespace

// --- CSIntegerKrajnaHodina ------------------------------------------------------------------

CSIntegerKrajnaHodina::CSIntegerKrajnaHodina(int nLast, CSInteger* pSource, CFastObList* pOwner)
    : CSInteger(STypD, pOwner), m_pSource(pSource), m_bLast(nLast) {
    // The node joins no partition here; that happens in HandleEvent, and until then
    // OnSourceChanged and GetRiesenia return early.
    if (!pSource) return;
    BindPool(pSource->GetPool());
    // The same "none" values that ScanEdge returns for a day without an occupied period.
    if (m_pPool) SetAllValues(m_bLast ? -1 : m_pPool->GetDim(STypH));
    pSource->AddListener(SIListenerBool, this);
}

// Needs a bound pool and a source. Periods of a day are adjacent positions, hence the sub-unit
// size of 1.
inline int CSIntegerKrajnaHodina::ComputeAt(int nPosition) const {
    const int nH = m_pPool->GetDim(STypH);
    return ScanEdge(m_pSource, UnitStart(*m_pPool, STypD, nPosition), nH, 1, m_bLast != 0);
}

void CSIntegerKrajnaHodina::HandleEvent(int nCode, CObject* pSender) {
    if (nCode != ScriptEventSourceAttached || pSender != m_pSource) return;
    const CSIEkvivalencia* pBefore = m_pEkvivalencia;
    JoinEkvivalenciaOf(m_pSource);
    // A refined partition has other classes, so each is computed afresh from its first position,
    // which stands for all its positions.
    if (m_pEkvivalencia != pBefore)
        for (int c = 0; c < GetClassCount(); ++c) SetClassValue(c, ComputeAt(GetFirstPosition(c)));
}

void CSIntegerKrajnaHodina::OnSourceChanged(CSInteger* pSource, int nIndex, int nStep) {
    if (pSource != m_pSource || !m_pEkvivalencia) return;
    // A source class of one position (a period of a teacher's or class's day, the usual
    // case) in the day the node's class is computed from: a crossing behind the present
    // edge leaves it where it is, an occupied period before it is the new edge; only a
    // freed edge is scanned for again.
    const CSIEkvivalencia* pSourcePartition = pSource->GetEkvivalencia();
    // nIndex counts classes of the source's partition, not of this node's, so it is turned into a
    // position first and then into this node's class.
    const int p = pSourcePartition->GetFirstPosition(nIndex);
    if (p >= 0 && pSourcePartition->GetNextPosition(p) < 0) {
        const int c = GetClassOf(p);
        // The day start is taken from the class's first position, not from p. If p lies in another
        // day of the same class, h falls outside 0..H-1 and the full recomputation below handles
        // it.
        const int h = p - UnitStart(*m_pPool, STypD, GetFirstPosition(c));
        if (h >= 0 && h < m_pPool->GetDim(STypH)) {
            const int nEdge = GetClassValue(c);
            // With a first edge of 3, a change at period 5 ends here. An empty day holds H or -1,
            // so no period is ever behind its edge.
            if (m_bLast ? h < nEdge : h > nEdge) return;
            // With a first edge of 3, period 1 becoming occupied makes the edge 1 without a scan.
            // Period 3 being freed falls through, since the next occupied period is not known.
            if (nStep > 0 && h != nEdge) {
                SetClassValue(c, h);
                return;
            }
        }
    }
    // Handles source classes with several positions, changes from another day of the class and
    // freed edges.
    ForEachMappedClassOnce(this, pSource, nIndex, [this](int c) { SetClassValue(c, ComputeAt(GetFirstPosition(c))); });
}

void CSIntegerKrajnaHodina::EmitJitChange(CScriptObject* pRoot, CSJitEmitter& cc, CSInteger* pSource, SJitVar index,
                                          SJitVar delta) {
    if (pSource != m_pSource) return;  // the interpreted step ignores other sources too
    // The scan is emitted at most once per root; a further request, or a node without a partition,
    // gets a call instead of inlined code.
    if (IsJitInlinedInto(pRoot) || !m_pEkvivalencia) {
        EmitJitCall(pRoot, cc, pSource, index, delta);
        return;
    }
    pRoot->AddJitContent(this);
    // Both numbers are read while emitting and become constants in the generated code.
    const int nH = m_pPool->GetDim(STypH);
    const int nDay = m_pPool->GetStride(STypD);
    // A class reached twice is recomputed twice; the second time changes nothing.
    EmitJitForEachMappedClass(cc, pSource, index, [&](SJitVar c) {
        const SJitVar start = cc.NewVar();
        const SJitVar k = cc.NewVar();
        const SJitVar p = cc.NewVar();
        const SJitVar v = cc.NewVar();
        const SJitLabel top = cc.NewLabel();
        const SJitLabel found = cc.NewLabel();
        // Dividing and multiplying by the day's stride rounds the class's first position down to
        // its day start: with a stride of 8, position 19 gives 2 and then 16.
        cc.LoadIndexed(start, m_pEkvivalencia->GetFirstPositionTable(), c);
        cc.DivImm(start, nDay);
        cc.MulImm(start, nDay);
        cc.SetImm(k, m_bLast ? nH - 1 : 0);
        cc.Bind(top);
        // k is also the result. Running off the end leaves it at -1 or nH, exactly the "none"
        // value, so both exits can share the found label.
        if (m_bLast)
            cc.JumpIf(k, EJitCond::Lt, 0, found);  // none: -1
        else
            cc.JumpIf(k, EJitCond::Ge, nH, found);  // none: H
        // The position is built in a separate variable because start is needed unchanged in the
        // next round.
        cc.Copy(p, start);
        cc.AddVar(p, k);
        m_pSource->EmitJitLoadValue(pRoot, cc, p, v);
        cc.JumpIf(v, EJitCond::Ge, 1, found);
        cc.AddImm(k, m_bLast ? -1 : 1);
        cc.Jump(top);
        cc.Bind(found);
        // Reached by an occupied period as well as by an exhausted scan; delta is not used, as the
        // result depends only on present source values.
        EmitJitSetClassValue(pRoot, cc, c, k);
    });
}

void CSIntegerKrajnaHodina::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    if (!m_pEkvivalencia || !m_pSource) return;
    const int p = request.m_nPosition;
    ProposeEdgeMoves(m_pSource, m_bLast != 0, GetValue(p), UnitStart(*m_pPool, STypD, p), m_pPool->GetDim(STypH), 1, request,
                     moves);
}

void CSIntegerKrajnaHodina::CollectDirectTargets(const SRiesenieRequest& request, std::vector<CObject*>& out) {
    if (!m_pEkvivalencia || !m_pSource) return;
    const int p = request.m_nPosition;
    // Takes the same arguments as the call in GetRiesenia, and the two have to stay in step.
    CollectEdgeTargets(m_pSource, m_bLast != 0, GetValue(p), UnitStart(*m_pPool, STypD, p), m_pPool->GetDim(STypH), 1, request,
                       out);
}

void CSIntegerKrajnaHodina::GetSources(CFastObList& list) const { AddSourceOnce(list, m_pSource); }

// --- CSIntegerOkraj -----------------------------------------------------------------------

CSIntegerOkraj::CSIntegerOkraj(CSIEkvivalenciaPool* pPool, int nSTyp, int nLast, CSInteger* pSource, CFastObList* pOwner)
    : CSInteger(nSTyp, pOwner), m_pSource(pSource), m_bLast(nLast) {
    // An explicit pool wins; otherwise the source's pool is used, if there is a source.
    if (!pPool && pSource) pPool = pSource->GetPool();
    BindPool(pPool);
    if (!pSource) return;
    // A source not finer than the node has one sub-unit: the unit itself.
    SetSecondSTyp(std::max(nSTyp, pSource->m_nSTyp));
    // A unit of 40 positions with sub-units of 8 gives 5 sub-units. Without a pool both sizes keep
    // their default of 1 until HandleEvent sets them.
    if (m_pPool) {
        m_nSubUnitSize = m_pPool->GetStride(m_nSecondSTyp);
        m_nSubUnits = m_pPool->GetStride(nSTyp) / m_nSubUnitSize;
        SetAllValues(m_bLast ? -1 : m_nSubUnits);
    }
    JoinEkvivalenciaOf(pSource);
    pSource->AddListener(SIListenerBool, this);
}

int CSIntegerOkraj::ComputeAt(int nPosition) const {
    return ScanEdge(m_pSource, UnitStart(*m_pPool, m_nSTyp, nPosition), m_nSubUnits, m_nSubUnitSize, m_bLast != 0);
}

void CSIntegerOkraj::HandleEvent(int nCode, CObject* pSender) {
    if (nCode != ScriptEventSourceAttached || pSender != m_pSource) return;
    const CSIEkvivalencia* pBefore = m_pEkvivalencia;
    JoinEkvivalenciaOf(m_pSource);
    // An unchanged partition means the classes are the same, so nothing has to be recomputed.
    if (m_pEkvivalencia == pBefore) return;
    if (!pBefore) {  // bound only now: the sizes come from the pool
        m_nSubUnitSize = m_pPool->GetStride(m_nSecondSTyp);
        m_nSubUnits = m_pPool->GetStride(m_nSTyp) / m_nSubUnitSize;
    }
    // Must come after the sizes are set, because ComputeAt scans with them.
    for (int c = 0; c < GetClassCount(); ++c) SetClassValue(c, ComputeAt(GetFirstPosition(c)));
}

void CSIntegerOkraj::OnSourceChanged(CSInteger* pSource, int nIndex, int) {
    if (pSource != m_pSource || !m_pEkvivalencia) return;
    // There is no shortcut as in CSIntegerKrajnaHodina: each reached unit is scanned again,
    // whatever the size of the change.
    ForEachMappedClassOnce(this, pSource, nIndex, [this](int c) { SetClassValue(c, ComputeAt(GetFirstPosition(c))); });
}

void CSIntegerOkraj::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    if (!m_pEkvivalencia || !m_pSource) return;
    const int p = request.m_nPosition;
    ProposeEdgeMoves(m_pSource, m_bLast != 0, GetValue(p), UnitStart(*m_pPool, m_nSTyp, p), m_nSubUnits, m_nSubUnitSize, request,
                     moves);
}

void CSIntegerOkraj::CollectDirectTargets(const SRiesenieRequest& request, std::vector<CObject*>& out) {
    if (!m_pEkvivalencia || !m_pSource) return;
    const int p = request.m_nPosition;
    CollectEdgeTargets(m_pSource, m_bLast != 0, GetValue(p), UnitStart(*m_pPool, m_nSTyp, p), m_nSubUnits, m_nSubUnitSize, request,
                       out);
}

void CSIntegerOkraj::GetSources(CFastObList& list) const { AddSourceOnce(list, m_pSource); }

// --- CSIntegerMedzi -----------------------------------------------------------------------

CSIntegerMedzi::CSIntegerMedzi(int nSTyp, CSInteger* pFirst, CSInteger* pLast, CFastObList* pOwner) : CSInteger(nSTyp, pOwner) {
    // ComputeAt yields only 0 or 1.
    m_bNeverNegative = true;
    SetSources(pFirst, pLast);
}

void CSIntegerMedzi::SetSources(CSInteger* pFirst, CSInteger* pLast) {
    // With either edge missing, the node stays unwired and the later methods return early.
    if (!pFirst || !pLast) return;
    BindPool(pFirst->GetPool());
    m_pFirst = pFirst;
    m_pLast = pLast;
    // While the flag is set, events still join partitions but neither they nor source changes
    // compute values; the single RecomputeAll below does it once both edges are wired.
    m_bUpdating = true;
    // The parent unit: the first edge's level when it is coarser than the node, else the
    // node's own unit.
    SetSecondSTyp(std::min(pFirst->m_nSTyp, m_nSTyp));
    JoinShape(pFirst);
    JoinShape(pLast);
    pFirst->AddListener(SIListenerInt, this);
    pLast->AddListener(SIListenerInt, this);
    RecomputeAll();
    m_bUpdating = false;
}

// Run for each edge, so that positions sharing a class agree on both edges. The level joins are
// needed as well, because the result depends on the unit's index and not only on the edges.
void CSIntegerMedzi::JoinShape(const CSInteger* pSource) {
    JoinEkvivalenciaOf(pSource);
    if (!m_pPool) return;  // the sizes come with the pool
    // Every unit between the parent and the node's level is told apart.
    for (int l = m_nSecondSTyp + 1; l <= m_nSTyp; ++l) JoinEkvivalencia(m_pPool->GetLevelEkvivalencia(l));
    m_nUnitSize = m_pPool->GetStride(m_nSTyp);
    m_nUnitsPerParent = m_pPool->GetStride(m_nSecondSTyp) / m_nUnitSize;
}

int CSIntegerMedzi::ComputeAt(int nPosition) const {
    const int n = m_nUnitsPerParent;
    // With a unit size of 1 and 8 units per parent, position 19 has index 3; edges 2 and 5 then
    // give 1.
    const int k = nPosition / m_nUnitSize % n;
    const int a = std::max(m_pFirst->GetValue(nPosition), 0);
    const int b = std::min(m_pLast->GetValue(nPosition), n - 1);
    // An empty day with first edge 8 and last edge -1 gives a = 8 and b = -1, so no unit
    // qualifies.
    return a <= k && k <= b ? 1 : 0;
}

void CSIntegerMedzi::RecomputeAll() {
    if (!m_pEkvivalencia || !m_pFirst) return;
    for (int c = 0; c < GetClassCount(); ++c) SetClassValue(c, ComputeAt(GetFirstPosition(c)));
}

void CSIntegerMedzi::HandleEvent(int nCode, CObject* pSender) {
    if (nCode != ScriptEventSourceAttached || (pSender != m_pFirst && pSender != m_pLast)) return;
    const CSIEkvivalencia* pBefore = m_pEkvivalencia;
    // The cast is valid because the sender was just matched against the two edge nodes.
    JoinShape(static_cast<CSInteger*>(pSender));
    if (m_pEkvivalencia != pBefore && !m_bUpdating) RecomputeAll();
}

void CSIntegerMedzi::OnSourceChanged(CSInteger* pSource, int nIndex, int) {
    if (m_bUpdating || !m_pEkvivalencia || (pSource != m_pFirst && pSource != m_pLast)) return;
    ForEachMappedClassOnce(this, pSource, nIndex, [this](int c) { SetClassValue(c, ComputeAt(GetFirstPosition(c))); });
}

void CSIntegerMedzi::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    if (!m_pEkvivalencia || !m_pFirst) return;
    const int p = request.m_nPosition;
    // Only emptying a unit that is now 1 is supported; a request to fill one gets no moves.
    if (request.m_bAtLeast || request.m_nTarget != 0 || GetValue(p) != 1) return;
    const int k = p / m_nUnitSize % m_nUnitsPerParent;
    // For unit 3 the first edge is asked to be at least 4, or, in the next call, the last edge to
    // be at most 2. Either alone puts the unit outside the span.
    m_pFirst->GetRiesenia(SRiesenieRequest{p, k + 1, 1}, moves);
    m_pLast->GetRiesenia(SRiesenieRequest{p, k - 1, 0}, moves);
}

void CSIntegerMedzi::GetSources(CFastObList& list) const {
    AddSourceOnce(list, m_pFirst);
    AddSourceOnce(list, m_pLast);
}

// --- CSIntegerDelta -----------------------------------------------------------------------

CSIntegerDelta::CSIntegerDelta(CSInteger* pSource, int nOffset, CFastObList* pOwner)
    : CSInteger(pSource->m_nSTyp, pOwner), m_pSource(pSource), m_nOffset(nOffset) {
    // The source must not be null: its level is already read in the initialiser list.
    JoinEkvivalenciaOf(pSource);
    // The right value for a source that is 0 everywhere.
    SetAllValues(nOffset);
    pSource->AddListener(SIListenerInt, this);
}

void CSIntegerDelta::HandleEvent(int nCode, CObject* pSender) {
    if (nCode != ScriptEventSourceAttached || pSender != m_pSource) return;
    const CSIEkvivalencia* pBefore = m_pEkvivalencia;
    JoinEkvivalenciaOf(m_pSource);
    if (m_pEkvivalencia != pBefore)
        for (int c = 0; c < GetClassCount(); ++c) SetClassValue(c, WrapAdd(m_pSource->GetValue(GetFirstPosition(c)), m_nOffset));
}

void CSIntegerDelta::OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) {
    if (pSource != m_pSource || !m_pEkvivalencia) return;
    // A constant offset does not alter differences: with offset 2, a source going from 3 to 5
    // moves this node from 5 to 7, so the delta is applied as it is.
    ForEachMappedClass(this, pSource, nIndex, [this, nDelta](int c) { ApplyChange(c, nDelta); });
}

void CSIntegerDelta::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    // The offset is taken off the target and the direction kept: at least 7 with offset 2 asks the
    // source for at least 5.
    m_pSource->GetRiesenia(SRiesenieRequest{request.m_nPosition, WrapSub(request.m_nTarget, m_nOffset), request.m_bAtLeast}, moves);
}

void CSIntegerDelta::GetSources(CFastObList& list) const { AddSourceOnce(list, m_pSource); }

// --- CSIntegerHodinaExtend ------------------------------------------------------------------

CSIntegerHodinaExtend::CSIntegerHodinaExtend(CSInteger* pSource, int nExtend, CFastObList* pOwner)
    : CSInteger(STypH, pOwner),
      m_nExtend(nExtend),
      m_nStep(nExtend > 0 ? 1 : -1),
      m_nCount(nExtend > 0 ? nExtend + 1 : 1 - nExtend),
      m_pSource(pSource) {
    SetSecondSTyp(STypD);
    // Joined at day level because a period's sum also depends on its neighbours' values, not just
    // on its own source class.
    JoinParentShape(*this, pSource->GetEkvivalencia(), STypD);
    pSource->AddListener(SIListenerInt, this);
}

int CSIntegerHodinaExtend::ComputeAt(int nPosition) const {
    const int nH = m_pPool->GetDim(STypH);
    int h = nPosition % nH;
    const int nDayStart = nPosition - h;
    int nSum = 0;
    // Walks against m_nStep: an extend of 2 at period 5 sums periods 5, 4 and 3, while at period 1
    // it stops after 1 and 0, so nothing is taken from the neighbouring day.
    for (int j = 0; j < m_nCount && h >= 0 && h < nH; ++j, h -= m_nStep) nSum = WrapAdd(nSum, m_pSource->GetValue(nDayStart + h));
    return nSum;
}

void CSIntegerHodinaExtend::HandleEvent(int nCode, CObject* pSender) {
    if (nCode != ScriptEventSourceAttached || pSender != m_pSource) return;
    const CSIEkvivalencia* pBefore = m_pEkvivalencia;
    JoinParentShape(*this, m_pSource->GetEkvivalencia(), STypD);
    if (m_pEkvivalencia != pBefore)
        for (int c = 0; c < GetClassCount(); ++c) SetClassValue(c, ComputeAt(GetFirstPosition(c)));
}

void CSIntegerHodinaExtend::OnSourceChanged(CSInteger* pSource, int nIndex, int) {
    if (pSource != m_pSource || !m_pEkvivalencia) return;
    const int nH = m_pPool->GetDim(STypH);
    // One source period feeds the sums of up to m_nCount periods, so the whole day is written
    // again rather than working out which ones are touched.
    ForEachMappedSecond(this, pSource, nIndex, [this, nH](int nDayStart) {
        for (int h = 0; h < nH; ++h) SetValue(nDayStart + h, ComputeAt(nDayStart + h));
    });
}

void CSIntegerHodinaExtend::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    if (!m_pEkvivalencia) return;
    // When this already handles the request, the per-period proposals below are skipped.
    if (ProposeStepMove(request, moves)) return;
    const int nH = m_pPool->GetDim(STypH);
    int h = request.m_nPosition % nH;
    const int nDayStart = request.m_nPosition - h;
    for (int j = 0; j < m_nCount && h >= 0 && h < nH; ++j, h -= m_nStep) {
        const int q = nDayStart + h;
        const int v = m_pSource->GetValue(q);
        // Each period in the window is asked on its own to change by one step in the wanted
        // direction; the requested total is not used here. A period at 1 is asked for at least 2,
        // or for at most 0.
        m_pSource->GetRiesenia(SRiesenieRequest{q, request.m_bAtLeast ? WrapAdd(v, 1) : WrapSub(v, 1), request.m_bAtLeast}, moves);
    }
}

void CSIntegerHodinaExtend::GetSources(CFastObList& list) const { AddSourceOnce(list, m_pSource); }
