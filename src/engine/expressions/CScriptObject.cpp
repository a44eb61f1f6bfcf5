#include "engine/expressions/CScriptObject.h"

IMPLEMENT_DYNAMIC(CScriptObject, CObject)

CScriptObject::~CScriptObject() {
    FreeDependentJit();
    ClearJitContents();
}

void CScriptObject::HandleEvent(int, CObject*) {}

void CScriptObject::OnSourceChanged(CSInteger*, int, int) {}

std::string CScriptObject::ToString() const { return "ToString() method undefined"; }

void CScriptObject::Prepare() {}

void CScriptObject::SetAlgoritmus(CAlgoritmusBase*) {}

void CScriptObject::BindPool(CSIEkvivalenciaPool*) {}

std::string CScriptObject::GetDebugName() const { return "?CScriptObject?"; }

void CScriptObject::FreeJit() {}

std::string CScriptObject::GetScriptName() const { return {}; }

void CScriptObject::EmitJitChange(CScriptObject* pRoot, CSJitEmitter& cc, CSInteger* pSource, SJitVar index, SJitVar delta) {
    EmitJitCall(pRoot, cc, pSource, index, delta);
}

void CScriptObject::EmitJitCall(CScriptObject*, CSJitEmitter& cc, CSInteger* pSource, SJitVar index, SJitVar delta) {
    cc.CallOnSourceChanged(this, pSource, index, delta);
}

void CScriptObject::FreeDependentJitCode() {
    const CScriptLazyLinks dependents(m_JitDependents);
    for (CObject* p : dependents) static_cast<CScriptObject*>(p)->FreeJit();
}

void CScriptObject::AddJitContent(CScriptObject* pObject) {
    // While one function is emitted the same objects come back again and again (a listener
    // reached from every class of the walk); the object's newest dependent is then this one,
    // and the two lists are kept as mirrors, so it is among the contents without the search.
    if (pObject->m_JitDependents.Last() == this) return;
    // The object is among the contents exactly when this is among its dependents: the shorter
    // list is searched (a large function's contents against a node few functions take in).
    const bool bKnown = m_JitContents.GetCount() <= pObject->m_JitDependents.GetCount()
                            ? m_JitContents.Contains(pObject)
                            : pObject->m_JitDependents.Contains(this);
    if (bKnown) return;
    m_JitContents.Add(pObject);
    pObject->m_JitDependents.Add(this);
}

void CScriptObject::ClearJitContents() {
    for (CObject* p : m_JitContents) static_cast<CScriptObject*>(p)->m_JitDependents.RemoveFast(this);
    m_JitContents.Clear();
}
