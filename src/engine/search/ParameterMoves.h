#pragma once
// The search side of the moves that set a decision variable (CRiesenieParameter): their
// hash and equality for the duplicate filter, and the set/restore step that the search
// runs when it applies a move and undoes it on the way back.

#include <cstdint>

#include "core/CFastObList.h"

class CObject;
class CRiesenieParameter;

/// Any move other than a parameter move hashes to this.
inline constexpr int kRiesenieOtherHash = 2310723;

/// ((value << 3) XOR variable number) << 8 for a parameter move, kRiesenieOtherHash otherwise.
int GetRiesenieHash(const CObject& move);
/// True only for two parameter moves of the same variable and value.
bool RiesenieEquals(const CObject& move, const CObject& other);

/// What the set step saved, for the restore step.
struct SParameterMoveUndo {
    int m_nPrevious = -1;          ///< the variable's value before the move
    std::uint8_t m_bChanged = 0;   ///< the value changed (the variable was pushed on the changed list)
    std::uint8_t m_bLockedHere = 0;  ///< the move set the variable's move lock
};

/// Sets the move's variable to the move's value. A locked variable changes nothing and
/// succeeds only when it already holds the value. Otherwise an assigning move locks the
/// variable for the rest of the path, and a change pushes the variable on pChanged.
bool ApplyParameterMove(const CRiesenieParameter& move, CFastObList& changed, SParameterMoveUndo& undo);
/// Restores what ApplyParameterMove did (pops the changed list when it pushed).
void UndoParameterMove(const CRiesenieParameter& move, CFastObList& changed, const SParameterMoveUndo& undo);
