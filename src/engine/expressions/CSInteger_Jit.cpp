// The compiled change step of a node: the emitting helpers that the node kinds and the
// checks use to write their compiled forms (see CSJitEmitter).

#include "engine/expressions/CSInteger.h"

#include <algorithm>

#include "engine/expressions/CSIEkvivalenciaPool.h"

namespace {

/// The nodes the inlined code of a listener takes in (the listener and, inlined below it, its
/// own listeners, repeats counted), counted until it passes nCap. A node with nListenerLimit
/// listeners or more calls them, so it counts as one.
int JitInlinedSize(CScriptObject* p, int nCap, int nListenerLimit) {
    auto* pNode = DynamicDowncast<CSInteger>(p);
    if (!pNode) return 1;
    const int nListeners = pNode->m_BoolListeners.GetCount() + pNode->m_IntListeners.GetCount();
    if (nListeners >= nListenerLimit) return 1;
    int n = 1;
    for (int k = 0; k < pNode->m_BoolListeners.GetCount() && n <= nCap; ++k)
        n += JitInlinedSize(static_cast<CScriptObject*>(pNode->m_BoolListeners.GetAt(k)), nCap - n, nListenerLimit);
    for (int k = 0; k < pNode->m_IntListeners.GetCount() && n <= nCap; ++k)
        n += JitInlinedSize(static_cast<CScriptObject*>(pNode->m_IntListeners.GetAt(k)), nCap - n, nListenerLimit);
    return n;
}

}  // namespace

void CSInteger::EmitJitChangeBody(CScriptObject* pRoot, CSJitEmitter& cc, SJitVar index, SJitVar delta) {
    pRoot->AddJitContent(this);
    const int nListeners = m_BoolListeners.GetCount() + m_IntListeners.GetCount();
    const bool bInline = m_pAlgoritmus && nListeners < m_pAlgoritmus->m_nEngine_JitCompileCountListeners;
    const int nInlineSize = m_pAlgoritmus ? m_pAlgoritmus->m_nEngine_JitInlineSize : 0;
    auto emitListener = [&](CObject* p, SJitVar d) {
        auto* pListener = static_cast<CScriptObject*>(p);
        if (bInline && (nInlineSize <= 0 || JitInlinedSize(pListener, nInlineSize,
                                                           m_pAlgoritmus->m_nEngine_JitCompileCountListeners) <= nInlineSize))
            pListener->EmitJitChange(pRoot, cc, this, index, d);
        else
            pListener->EmitJitCall(pRoot, cc, this, index, d);
    };

    // The old and new values are needed only for the bool listeners' crossing test.
    const bool bCrossing = !m_BoolListeners.IsEmpty();
    const SJitVar oldValue = bCrossing ? cc.NewVar() : SJitVar{};
    const SJitVar newValue = bCrossing ? cc.NewVar() : SJitVar{};
    // A partition of one class keeps its cell at a fixed address, whatever the index.
    if (GetClassCount() == 1)
        cc.AddCell(this, m_pValues, delta, oldValue, newValue);
    else
        cc.AddIndexed(this, m_pValues, index, delta, oldValue, newValue);

    if (bCrossing) {
        // Bool listeners hear +1 / -1 on a crossing between below 1 and at least 1, as in the
        // interpreted step (old and new compared, so wrapping values agree too).
        const SJitVar step = cc.NewVar();
        const SJitLabel wasLow = cc.NewLabel();
        const SJitLabel tell = cc.NewLabel();
        const SJitLabel ints = cc.NewLabel();
        cc.JumpIf(oldValue, EJitCond::Lt, 1, wasLow);
        cc.JumpIf(newValue, EJitCond::Ge, 1, ints);
        cc.SetImm(step, -1);
        cc.Jump(tell);
        cc.Bind(wasLow);
        cc.JumpIf(newValue, EJitCond::Lt, 1, ints);
        cc.SetImm(step, 1);
        cc.Bind(tell);
        for (int k = 0; k < m_BoolListeners.GetCount(); ++k) emitListener(m_BoolListeners.GetAt(k), step);
        cc.Bind(ints);
    }
    for (int k = 0; k < m_IntListeners.GetCount(); ++k) emitListener(m_IntListeners.GetAt(k), delta);
}

void CSInteger::EmitJitForEachMappedClass(CSJitEmitter& cc, CSInteger* pSource, SJitVar index,
                                          const std::function<void(SJitVar nClass)>& body) {
    if (pSource->m_nSlot == m_nSlot) {
        body(index);
        return;
    }
    const SSITranslation table = pSource->m_pEkvivalencia->GetTranslation(pSource->m_nSTyp, m_nSlot);
    const SJitPtr row = cc.NewPtr();
    const SJitVar target = cc.NewVar();
    if (table.m_bOneToOne) {
        if (GetClassCount() == 1) {
            cc.SetImm(target, 0);
        } else {
            cc.LoadRow(row, table.m_pRows, index);
            cc.LoadRowEntry(target, row);
        }
        body(target);
        return;
    }
    const SJitLabel top = cc.NewLabel();
    const SJitLabel done = cc.NewLabel();
    cc.LoadRow(row, table.m_pRows, index);
    cc.Bind(top);
    cc.LoadRowEntry(target, row);
    cc.JumpIf(target, EJitCond::Lt, 0, done);
    body(target);
    cc.AdvanceRow(row);
    cc.Jump(top);
    cc.Bind(done);
}

void CSInteger::EmitJitTranslatedChange(CScriptObject* pRoot, CSJitEmitter& cc, CSInteger* pSource, SJitVar index,
                                        SJitVar delta) {
    EmitJitForEachMappedClass(cc, pSource, index, [&](SJitVar c) { EmitJitChangeBody(pRoot, cc, c, delta); });
}

void CSInteger::EmitJitLoadValue(CScriptObject* pRoot, CSJitEmitter& cc, SJitVar position, SJitVar out) {
    pRoot->AddJitContent(this);
    if (!m_pEkvivalencia) {
        cc.SetImm(out, 0);  // an unbound node reads 0
        return;
    }
    if (GetClassCount() == 1) {
        cc.LoadCell(out, m_pValues);
        return;
    }
    const SJitVar c = cc.NewVar();
    cc.LoadIndexed(c, m_pEkvivalencia->GetClassTable(), position);
    cc.LoadIndexed(out, m_pValues, c);
}

void CSInteger::EmitJitSetValue(CScriptObject* pRoot, CSJitEmitter& cc, SJitVar position, SJitVar value) {
    const SJitVar c = cc.NewVar();
    if (GetClassCount() == 1)
        cc.SetImm(c, 0);
    else
        cc.LoadIndexed(c, m_pEkvivalencia->GetClassTable(), position);
    EmitJitSetClassValue(pRoot, cc, c, value);
}

void CSInteger::EmitJitSetClassValue(CScriptObject* pRoot, CSJitEmitter& cc, SJitVar nClass, SJitVar value) {
    const SJitVar d = cc.NewVar();
    const SJitLabel skip = cc.NewLabel();
    if (GetClassCount() == 1)
        cc.LoadCell(d, m_pValues);
    else
        cc.LoadIndexed(d, m_pValues, nClass);
    // d = value - old
    cc.Negate(d);
    cc.AddVar(d, value);
    cc.JumpIf(d, EJitCond::Eq, 0, skip);
    EmitJitChangeBody(pRoot, cc, nClass, d);
    cc.Bind(skip);
}

void CSInteger::EmitJitCall(CScriptObject* pRoot, CSJitEmitter& cc, CSInteger* pSource, SJitVar index, SJitVar delta) {
    CScriptObject::EmitJitCall(pRoot, cc, pSource, index, delta);
    // A called node without code of its own is compiled as soon as the root's code is done.
    if (!m_pJitCode && m_JitContents.IsEmpty()) cc.RequestCompile(this);
}

void CSInteger::EmitJitMinMaxOverDays(CScriptObject* pRoot, CSJitEmitter& cc, SJitVar termMask, SJitVar weekMask,
                                      SJitVar dayMask, SJitVar firstPeriod, int nPeriodCount, SJitVar result, bool bMax) {
    cc.SetImm(result, bMax ? kSIEmptyMax : kSIEmptyMin);
    if (!m_pEkvivalencia) return;
    pRoot->AddJitContent(this);
    const CSIEkvivalenciaPool& pool = *m_pPool;
    const int nH = pool.GetDim(STypH);
    // At least the first period is read; periods outside the day are not.
    const SJitVar from = cc.NewVar();
    const SJitVar to = cc.NewVar();
    const SJitLabel fromOk = cc.NewLabel();
    const SJitLabel toOk = cc.NewLabel();
    cc.Copy(from, firstPeriod);
    cc.JumpIf(from, EJitCond::Ge, 0, fromOk);
    cc.SetImm(from, 0);
    cc.Bind(fromOk);
    cc.Copy(to, firstPeriod);
    cc.AddImm(to, std::max(nPeriodCount, 1));
    cc.JumpIf(to, EJitCond::Le, nH, toOk);
    cc.SetImm(to, nH);
    cc.Bind(toOk);
    const SJitVar value = cc.NewVar();
    auto periods = [&](SJitVar dayStart) {
        const SJitVar h = cc.NewVar();
        const SJitVar p = cc.NewVar();
        const SJitLabel top = cc.NewLabel();
        const SJitLabel done = cc.NewLabel();
        cc.Copy(h, from);
        cc.Bind(top);
        cc.JumpIfVar(h, EJitCond::Ge, to, done);
        cc.Copy(p, dayStart);
        cc.AddVar(p, h);
        EmitJitLoadValue(pRoot, cc, p, value);
        if (bMax)
            cc.MaxVar(result, value);
        else
            cc.MinVar(result, value);
        cc.AddImm(h, 1);
        cc.Jump(top);
        cc.Bind(done);
    };
    const SJitLabel end = cc.NewLabel();
    if (m_pAlgoritmus && m_pAlgoritmus->m_nengine_simple_puxvrh == 1) {
        const SJitVar d = cc.NewVar();
        cc.JumpIf(dayMask, EJitCond::Eq, 0, end);
        cc.LowestBit(d, dayMask);
        cc.JumpIf(d, EJitCond::Ge, pool.GetDim(STypD), end);
        cc.MulImm(d, pool.GetStride(STypD));
        periods(d);
        cc.Bind(end);
        return;
    }
    // Coordinates of one level whose bit is set, from 0 up: base + coordinate * stride.
    auto eachCoordinate = [&](SJitVar mask, int nLevel, SJitVar base, const std::function<void(SJitVar)>& body) {
        const SJitVar c = cc.NewVar();
        const SJitVar start = cc.NewVar();
        const SJitLabel top = cc.NewLabel();
        const SJitLabel next = cc.NewLabel();
        const SJitLabel done = cc.NewLabel();
        cc.SetImm(c, 0);
        cc.Bind(top);
        cc.JumpIf(c, EJitCond::Ge, pool.GetDim(nLevel), done);
        cc.JumpIfBitClear(mask, c, next);
        cc.Copy(start, c);
        cc.MulImm(start, pool.GetStride(nLevel));
        cc.AddVar(start, base);
        body(start);
        cc.Bind(next);
        cc.AddImm(c, 1);
        cc.Jump(top);
        cc.Bind(done);
    };
    const SJitVar zero = cc.NewVar();
    cc.SetImm(zero, 0);
    eachCoordinate(termMask, STypT, zero, [&](SJitVar termStart) {
        eachCoordinate(weekMask, STypW, termStart,
                       [&](SJitVar weekStart) { eachCoordinate(dayMask, STypD, weekStart, periods); });
    });
    cc.Bind(end);
}
