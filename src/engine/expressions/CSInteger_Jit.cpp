// The compiled change step of a node: the emitting helpers that the node kinds and the
// checks use to write their compiled forms (see CSJitEmitter).

#include "engine/expressions/CSInteger.h"

void CSInteger::EmitJitChangeBody(CSInteger* pRoot, CSJitEmitter& cc, SJitVar index, SJitVar delta) {
    pRoot->AddJitContent(this);
    const int nListeners = m_BoolListeners.GetCount() + m_IntListeners.GetCount();
    const bool bInline = m_pAlgoritmus && nListeners < m_pAlgoritmus->m_nEngine_JitCompileCountListeners;
    auto emitListener = [&](CObject* p, SJitVar d) {
        auto* pListener = static_cast<CScriptObject*>(p);
        if (bInline)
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
        cc.AddCell(m_pValues, delta, oldValue, newValue);
    else
        cc.AddIndexed(m_pValues, index, delta, oldValue, newValue);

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

void CSInteger::EmitJitTranslatedChange(CSInteger* pRoot, CSJitEmitter& cc, CSInteger* pSource, SJitVar index,
                                        SJitVar delta) {
    EmitJitForEachMappedClass(cc, pSource, index, [&](SJitVar c) { EmitJitChangeBody(pRoot, cc, c, delta); });
}

void CSInteger::EmitJitLoadValue(CSInteger* pRoot, CSJitEmitter& cc, SJitVar position, SJitVar out) {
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

void CSInteger::EmitJitSetValue(CSInteger* pRoot, CSJitEmitter& cc, SJitVar position, SJitVar value) {
    const SJitVar c = cc.NewVar();
    if (GetClassCount() == 1)
        cc.SetImm(c, 0);
    else
        cc.LoadIndexed(c, m_pEkvivalencia->GetClassTable(), position);
    EmitJitSetClassValue(pRoot, cc, c, value);
}

void CSInteger::EmitJitSetClassValue(CSInteger* pRoot, CSJitEmitter& cc, SJitVar nClass, SJitVar value) {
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

void CSInteger::EmitJitCall(CSInteger* pRoot, CSJitEmitter& cc, CSInteger* pSource, SJitVar index, SJitVar delta) {
    CScriptObject::EmitJitCall(pRoot, cc, pSource, index, delta);
    // A called node without code of its own is compiled as soon as the root's code is done.
    if (!m_pJitCode && m_JitContents.IsEmpty()) cc.RequestCompile(this);
}
