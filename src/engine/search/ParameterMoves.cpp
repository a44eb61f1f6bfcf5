/*
 * Identifies moves that set a decision variable, and applies and restores them on the variable
 * itself. Hash and equality both rest on the variable and the value, so equal moves hash alike.
 * ApplyParameterMove records in the undo structure what it really did, and UndoParameterMove
 * reverses just that; undos must run in the opposite order of the applies.
 */
#include "engine/search/ParameterMoves.h"

#include "engine/expressions/CSIntegerPlacement.h"
#include "engine/model/CParameter.h"

namespace {

int ParameterMoveVariableNumber(const CRiesenieParameter& move) {
    const auto* pParameter = dynamic_cast<const CParameter*>(move.m_pParameter);
    return pParameter ? pParameter->GetIndex() : -1;
}

}  // namespace

int GetRiesenieHash(const CObject& move) {
    const auto* pMove = dynamic_cast<const CRiesenieParameter*>(&move);
    if (!pMove) return kRiesenieOtherHash;
    const auto nValue = static_cast<std::uint32_t>(pMove->m_nValue);
    const auto nVariable = static_cast<std::uint32_t>(ParameterMoveVariableNumber(*pMove));
    // Value 2 of variable 5 gives (16 XOR 5) << 8 = 21 << 8 = 5376. The unsigned type keeps the
    // shift defined for a negative value.
    return static_cast<int>(((nValue << 3) ^ nVariable) << 8);
}

bool RiesenieEquals(const CObject& move, const CObject& other) {
    const auto* pMove = dynamic_cast<const CRiesenieParameter*>(&move);
    const auto* pOther = dynamic_cast<const CRiesenieParameter*>(&other);
    return pMove && pOther && pMove->m_pParameter == pOther->m_pParameter && pMove->m_nValue == pOther->m_nValue;
}

bool ApplyParameterMove(const CRiesenieParameter& move, CFastObList& changed, SParameterMoveUndo& undo) {
    auto* pParameter = dynamic_cast<CParameterNetworkBase*>(move.m_pParameter);
    // Cleared before the first return, so undoing a refused move restores nothing.
    undo = SParameterMoveUndo{};
    if (!pParameter) return false;
    undo.m_nPrevious = pParameter->GetValue();
    // Every negative value means -1, and such a move takes no lock.
    const int nTarget = move.m_nValue < 0 ? -1 : move.m_nValue;
    if (pParameter->IsLocked()) return undo.m_nPrevious == nTarget;
    pParameter->SetValue(nTarget);
    if (nTarget >= 0) {
        pParameter->m_aLock[ParameterLockMove] = 1;
        undo.m_bLockedHere = 1;
    }
    if (pParameter->GetValue() != undo.m_nPrevious) {
        undo.m_bChanged = 1;
        changed.Add(pParameter);
    }
    return true;
}

void UndoParameterMove(const CRiesenieParameter& move, CFastObList& changed, const SParameterMoveUndo& undo) {
    auto* pParameter = dynamic_cast<CParameterNetworkBase*>(move.m_pParameter);
    if (!pParameter) return;
    // The variable is expected to be the last entry, hence the reverse order of undos.
    if (undo.m_bChanged && !changed.IsEmpty()) changed.RemoveAt(changed.GetCount() - 1);
    if (undo.m_bLockedHere) pParameter->m_aLock[ParameterLockMove] = 0;
    if (undo.m_bChanged) pParameter->SetValue(undo.m_nPrevious);
}
