// The kick-out search's side of CRiesenieParameter: its text, its identity for the
// duplicate filter, its quick check and the set/restore step of the direct protocol.

#include <limits>

#include "core/StringUtil.h"
#include "engine/expressions/CSIntegerPlacement.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CParameter.h"
#include "engine/search/CBacktrack.h"

std::string CRiesenieParameter::ToString() const {
    const auto* pParameter = DynamicDowncast<CParameter>(m_pParameter);
    const std::string strValue = pParameter ? pParameter->GetValueText(m_nValue) : std::to_string(m_nValue);
    const std::string strName = pParameter ? pParameter->m_sName : std::string();
    return "Riesenie: Parameter na " + strValue + " " + strName + " Priorita:" + FloatToStr(m_dScore, 6, 0);
}

bool CRiesenieParameter::Equals(const CRiesenie& other) const {
    const auto* pOther = DynamicDowncast<CRiesenieParameter>(&other);
    return pOther && pOther->m_pParameter == m_pParameter && pOther->m_nValue == m_nValue;
}

int CRiesenieParameter::GetHash() const {
    const auto* pParameter = DynamicDowncast<CParameter>(m_pParameter);
    const auto nValue = static_cast<std::uint32_t>(m_nValue);
    const auto nVariable = static_cast<std::uint32_t>(pParameter ? pParameter->GetIndex() : -1);
    return static_cast<int>(((nValue << 3) ^ nVariable) << 8);
}

namespace {

/// The move's variable as a generator variable, or null; the runtime-class test is made
/// once per move.
CParameter* RiesenieParameterVariable(CRiesenieParameter& move) {
    if (move.m_nVariableKind == 0) move.m_nVariableKind = DynamicDowncast<CParameter>(move.m_pParameter) ? 1 : 2;
    return move.m_nVariableKind == 1 ? static_cast<CParameter*>(move.m_pParameter) : nullptr;
}

}  // namespace

int CRiesenieParameter::QuickCheck() {
    auto* pParameter = RiesenieParameterVariable(*this);
    if (!pParameter) return 0;
    if (pParameter->m_pPenaltyJit) return pParameter->m_pPenaltyJit(m_nValue, std::numeric_limits<int>::max());
    return pParameter->GetValuePenalty(m_nValue);
}

bool CRiesenieParameter::QuickCheckExceeds(int nBudget) {
    auto* pParameter = RiesenieParameterVariable(*this);
    if (!pParameter) return 0 > nBudget;
    if (pParameter->m_pPenaltyJit) return pParameter->m_pPenaltyJit(m_nValue, nBudget) > nBudget;
    // With a penalty count the test is compiled once, at that count (a test that makes no code
    // stays interpreted without being tried again).
    if (const CAlgoritmus* pGenerator = pParameter->m_pGenerator;
        pGenerator && pGenerator->m_nEngine_JitPenaltyCount > 0 &&
        ++pParameter->m_nPenaltyChecked == pGenerator->m_nEngine_JitPenaltyCount) {
        pParameter->EmitPenaltyJit();
        if (pParameter->m_pPenaltyJit) return pParameter->m_pPenaltyJit(m_nValue, nBudget) > nBudget;
    }
    return pParameter->ValuePenaltyExceeds(m_nValue, nBudget);
}

bool CRiesenieParameter::DoApply(CBacktrack& search) {
    auto* pParameter = DynamicDowncast<CParameterNetworkBase>(m_pParameter);
    m_pApplied = pParameter;
    m_bChanged = 0;
    m_bLockedHere = 0;
    if (!pParameter) return false;
    m_nPrevious = pParameter->GetValue();
    const int nTarget = m_nValue < 0 ? -1 : m_nValue;
    if (pParameter->IsLocked()) return m_nPrevious == nTarget;
    pParameter->SetValue(nTarget);
    if (nTarget >= 0) {
        pParameter->m_aLock[ParameterLockMove] = 1;
        m_bLockedHere = 1;
    }
    if (pParameter->GetValue() == m_nPrevious) return true;
    m_bChanged = 1;
    search.m_lstChanged.Add(pParameter);
    return true;
}

void CRiesenieParameter::DoUndo(CBacktrack& search) {
    // DoApply's variable: without an apply the flags are clear and nothing is undone.
    CParameterNetworkBase* pParameter = m_pApplied;
    if (!pParameter) return;
    if (m_bChanged && !search.m_lstChanged.IsEmpty()) search.m_lstChanged.RemoveAt(search.m_lstChanged.GetCount() - 1);
    // Only the lock this move set: an outer move's lock on the same variable stays.
    if (m_bLockedHere) pParameter->m_aLock[ParameterLockMove] = 0;
    if (m_bChanged) pParameter->SetValue(m_nPrevious);
    m_bChanged = 0;
    m_bLockedHere = 0;
}
