/*
 * Keeps nodes that are computed from one or two sources up to date, and turns requests on their
 * values into moves on those sources. Construction joins or binds the partition first and adds the
 * listener last, because adding it replays the source's values through OnSourceChanged. Later
 * changes take the same path: the source's class is translated to the node's classes, which are
 * then set anew or, for the constant multiple, shifted by a scaled delta. GetRiesenia runs the
 * other way and rewrites the request for the operands.
 */
#include "engine/expressions/CSIntegerLogic.h"

#include <cstdint>
#include <cstdlib>

#include "engine/expressions/CRiesenieNepriame.h"
#include "engine/expressions/CSIntegerKindUtil.h"

IMPLEMENT_DYNAMIC(CSIntegerNot, CSInteger)
IMPLEMENT_DYNAMIC(CSIntegerOperator, CSInteger)
IMPLEMENT_DYNAMIC(CSIntegerMultiply, CSInteger)
IMPLEMENT_DYNAMIC(CSIntegerConstantMultiply, CSInteger)

namespace {

bool Meets(int v, const SRiesenieRequest& request) {
    return request.m_bAtLeast ? v >= request.m_nTarget : v <= request.m_nTarget;
}

/// A request a 0/1 node can never meet.
bool OutsideBool(const SRiesenieRequest& request) {
    // With only 0 and 1 possible, "at least 2" and "at most -1" are out of reach.
    return request.m_bAtLeast ? request.m_nTarget > 1 : request.m_nTarget < 0;
}

}  // namespace

// --- negation -----------------------------------------------------------------------------

CSIntegerNot::CSIntegerNot(CSInteger* pSource, CFastObList* pOwner) : CSInteger(pSource->m_nSTyp, pOwner), m_pSource(pSource) {
    m_bNeverNegative = true;
    BindPool(pSource->GetPool());
    // This is the value over a source that is 0 everywhere. It has to be set before the listener
    // is added, or it would overwrite what the replay stored.
    SetAllValues(1);
    pSource->AddListener(SIListenerBool, this);  // the replay clears the positions where the source is >= 1
}

void CSIntegerNot::OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) {
    // Only the sign of the delta counts and the source is not read. This relies on the bool
    // listener reporting changes of the source's truth: a rise gives 0, a fall gives 1.
    const int v = nDelta <= 0 ? 1 : 0;
    ForEachMappedClass(this, pSource, nIndex, [this, v](int c) { SetClassValue(c, v); });
}

// Proposes nothing when the request already holds or cannot be met. Otherwise the request is
// turned round: a node at 0 asked for at least 1 asks its source for at most 0.
void CSIntegerNot::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    const int p = request.m_nPosition;
    if (Meets(GetValue(p), request) || OutsideBool(request)) return;
    // To raise the node the source must drop below 1; to lower it, reach 1.
    m_pSource->GetRiesenia(request.m_bAtLeast ? SRiesenieRequest{p, 0, 0} : SRiesenieRequest{p, 1, 1}, moves);
}

void CSIntegerNot::GetSources(CFastObList& list) const { AddSourceOnce(list, m_pSource); }

// --- AND / OR -----------------------------------------------------------------------------

CSIntegerOperator::CSIntegerOperator(CSInteger* pLeft, bool bNegLeft, CSInteger* pRight, bool bNegRight, bool bAnd,
                                     CFastObList* pOwner)
    : CSInteger(pLeft->m_nSTyp, pOwner), m_pLeft(pLeft), m_bNegLeft(bNegLeft), m_pRight(pRight), m_bNegRight(bNegRight),
      m_bAnd(bAnd) {
    // A constant multiple over this node reads this flag when it decides whether it can go
    // negative itself.
    m_bNeverNegative = true;
    BindPool(pLeft->GetPool());
    // The value over sources that are 0 everywhere; the replays correct the rest.
    if (bAnd ? (bNegLeft && bNegRight) : (bNegLeft || bNegRight)) SetAllValues(1);
    // Fine enough for both sources before either replays: the first replay reads the
    // other source at this node's classes.
    JoinEkvivalenciaOf(pLeft);
    JoinEkvivalenciaOf(pRight);
    pLeft->AddListener(SIListenerBool, this);
    pRight->AddListener(SIListenerBool, this);
}

// Negation is already applied by the two truth helpers. With AND, a negated left source at 0 and a
// plain right source at 5 give 1.
int CSIntegerOperator::ComputeAt(int nPosition) const {
    const bool l = IsLeftTrue(nPosition);
    const bool r = IsRightTrue(nPosition);
    return (m_bAnd ? (l && r) : (l || r)) ? 1 : 0;
}

void CSIntegerOperator::OnSourceChanged(CSInteger* pSource, int nIndex, int) {
    // The delta is ignored and both operands are read again. The class's first position can stand
    // for the whole class because the node joined the partitions of both sources.
    ForEachMappedClass(this, pSource, nIndex, [this](int c) { SetClassValue(c, ComputeAt(GetFirstPosition(c))); });
}

void CSIntegerOperator::EmitJitChange(CScriptObject* pRoot, CSJitEmitter& cc, CSInteger* pSource, SJitVar index,
                                      SJitVar delta) {
    // A node already inlined into this root, or one without a partition or an operand, takes the
    // call path instead of having its body emitted here.
    if (IsJitInlinedInto(pRoot) || !m_pEkvivalencia || !m_pLeft || !m_pRight) {
        EmitJitCall(pRoot, cc, pSource, index, delta);
        return;
    }
    pRoot->AddJitContent(this);
    EmitJitForEachMappedClass(cc, pSource, index, [&](SJitVar c) {
        const SJitVar p = cc.NewVar();
        const SJitVar v = cc.NewVar();
        const SJitVar result = cc.NewVar();
        const SJitLabel decided = cc.NewLabel();
        const SJitLabel one = cc.NewLabel();
        cc.LoadIndexed(p, m_pEkvivalencia->GetFirstPositionTable(), c);
        cc.SetImm(result, 0);
        // An operand is true at >= 1, or at < 1 when negated.
        auto operand = [&](CSInteger* pNode, bool bNegated, bool bJumpWhenTrue, SJitLabel target) {
            pNode->EmitJitLoadValue(pRoot, cc, p, v);
            // Combines the wanted jump with the negation. Jumping on true tests >= 1 for a plain
            // operand and < 1 for a negated one; jumping on false swaps the two tests.
            const bool bTestAtLeast = bJumpWhenTrue != bNegated;
            cc.JumpIf(v, bTestAtLeast ? EJitCond::Ge : EJitCond::Lt, 1, target);
        };
        // For AND, the first false operand jumps to the end with the result still 0. If neither
        // jumps, control falls through to the label that sets 1.
        if (m_bAnd) {
            operand(m_pLeft, m_bNegLeft, false, decided);
            operand(m_pRight, m_bNegRight, false, decided);
        } else {
            operand(m_pLeft, m_bNegLeft, true, one);
            operand(m_pRight, m_bNegRight, true, one);
            // Neither operand of the OR was true. Without this jump control would fall into the
            // block that sets the result to 1.
            cc.Jump(decided);
        }
        cc.Bind(one);
        cc.SetImm(result, 1);
        cc.Bind(decided);
        EmitJitSetClassValue(pRoot, cc, c, result);
    });
}

// Making a negated operand true asks its source for at most 0, and making it false asks for at
// least 1.
SRiesenieRequest CSIntegerOperator::OperandRequest(int nPosition, bool bNegated, bool bWanted) {
    // An operand is true at >= 1 (at < 1 when negated).
    return bWanted != bNegated ? SRiesenieRequest{nPosition, 1, 1} : SRiesenieRequest{nPosition, 0, 0};
}

void CSIntegerOperator::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    const int p = request.m_nPosition;
    if (Meets(GetValue(p), request) || OutsideBool(request)) return;
    const bool bWanted = request.m_bAtLeast != 0;  // the node shall become true (1) or false (0)
    // Tested only for raising, so requests to lower the node still go through.
    if (bWanted && m_bNoRaise) return;
    const SRiesenieRequest left = OperandRequest(p, m_bNegLeft, bWanted);
    const SRiesenieRequest right = OperandRequest(p, m_bNegRight, bWanted);
    // The node does not meet the request yet, so in this branch both operands are still in the
    // opposite state: both false for an OR at 0, both true for an AND at 1.
    if (m_bAnd != bWanted) {
        // OR to true, AND to false: either operand alone does it.
        m_pLeft->GetRiesenia(left, moves);
        m_pRight->GetRiesenia(right, moves);
        return;
    }
    // AND to true, OR to false: both operands must get there.
    const bool bLeftDone = IsLeftTrue(p) == bWanted;
    const bool bRightDone = IsRightTrue(p) == bWanted;
    // An operand already in the wanted state needs no move, so the other one's plain moves are
    // enough.
    if (bLeftDone) {
        m_pRight->GetRiesenia(right, moves);
    } else if (bRightDone) {
        m_pLeft->GetRiesenia(left, moves);
    } else {
        // Separate moves would not help here: an AND whose operands are both false stays 0 when
        // just one becomes true. Both parts are therefore merged into one compound move.
        CObject* pSlot = nullptr;
        MergeIntoCompoundRiesenie(pSlot, CreateRiesenieNepriameSI(m_pLeft, left));
        MergeIntoCompoundRiesenie(pSlot, CreateRiesenieNepriameSI(m_pRight, right));
        AppendRiesenieToList(pSlot, moves);
    }
}

void CSIntegerOperator::GetSources(CFastObList& list) const {
    AddSourceOnce(list, m_pLeft);
    AddSourceOnce(list, m_pRight);
}

// --- product ------------------------------------------------------------------------------

CSIntegerMultiply::CSIntegerMultiply(CSInteger* pFirst, CSInteger* pSecond, CFastObList* pOwner)
    : CSInteger(pFirst->m_nSTyp, pOwner), m_pFirst(pFirst), m_pSecond(pSecond) {
    BindPool(pFirst->GetPool());
    // Both joins come before the first listener, since its replay already reads the other factor
    // at this node's classes.
    JoinEkvivalenciaOf(pFirst);
    JoinEkvivalenciaOf(pSecond);
    pFirst->AddListener(SIListenerInt, this);
    pSecond->AddListener(SIListenerInt, this);
}

void CSIntegerMultiply::OnSourceChanged(CSInteger* pSource, int nIndex, int) {
    ForEachMappedClass(this, pSource, nIndex, [this](int c) {
        const int p = GetFirstPosition(c);
        // Recomputed from both current values, because one factor's delta alone does not give the
        // change of the product. This also holds when one node serves as both factors. The product
        // wraps on overflow.
        SetClassValue(c, WrapMul(m_pFirst->GetValue(p), m_pSecond->GetValue(p)));
    });
}

void CSIntegerMultiply::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    if (!m_pEkvivalencia) return;
    if (ProposeStepMove(request, moves)) return;
    const int p = request.m_nPosition;
    const int a = m_pFirst->GetValue(p);
    const int b = m_pSecond->GetValue(p);
    // Each factor is asked for one step past its present value, not for the full target. With
    // factors 3 and 4 and a request for at least 20, the second is asked for at least 5 or the
    // first for at least 4, giving 15 or 16.
    const int d = request.m_bAtLeast ? 1 : -1;
    // A factor is moved only while its partner is positive, since only then does the product move
    // in the same direction as the factor.
    if (a > 0) m_pSecond->GetRiesenia(SRiesenieRequest{p, WrapAdd(b, d), request.m_bAtLeast}, moves);
    if (b > 0) m_pFirst->GetRiesenia(SRiesenieRequest{p, WrapAdd(a, d), request.m_bAtLeast}, moves);
}

// When one node is both factors it is listed once.
void CSIntegerMultiply::GetSources(CFastObList& list) const {
    AddSourceOnce(list, m_pFirst);
    AddSourceOnce(list, m_pSecond);
}

// --- source times a constant --------------------------------------------------------------

CSIntegerConstantMultiply::CSIntegerConstantMultiply(CSInteger* pSource, int nFactor, bool bBoolSource, CFastObList* pOwner)
    : CSInteger(pSource->m_nSTyp, pOwner) {
    SetSource(pSource, nFactor, bBoolSource);
}

CSIntegerConstantMultiply::CSIntegerConstantMultiply(int nSTyp, CSInteger* pSource, int nFactor, bool bBoolSource,
                                                     CFastObList* pOwner)
    : CSInteger(nSTyp, pOwner) {
    SetSource(pSource, nFactor, bBoolSource);
}

void CSIntegerConstantMultiply::SetSource(CSInteger* pSource, int nFactor, bool bBoolSource) {
    m_pSource = pSource;
    m_nFactor = nFactor;
    m_bBoolSource = bBoolSource;
    JoinEkvivalenciaOf(pSource);
    // The factor must be stored by now, as the replay already multiplies by it.
    pSource->AddListener(bBoolSource ? SIListenerBool : SIListenerInt, this);
    if (IsNeverNegative()) m_bNeverNegative = true;
}

bool CSIntegerConstantMultiply::IsNeverNegative() const {
    // A bool source counts as 0 or 1 whatever its own sign, so a source at -5 contributes 0 and
    // only the factor matters.
    return m_nFactor >= 0 && (m_bBoolSource || (m_pSource && m_pSource->m_bNeverNegative));
}

void CSIntegerConstantMultiply::OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) {
    // The change is added rather than recomputed, so a coarser node can sum several source units.
    // With factor 4, a source going from 2 to 5 adds 12. Wrapping arithmetic keeps the running sum
    // consistent even if a step overflows.
    const int d = WrapMul(nDelta, m_nFactor);
    ForEachMappedClass(this, pSource, nIndex, [this, d](int c) { ApplyChange(c, d); });
}

void CSIntegerConstantMultiply::EmitJitChange(CScriptObject* pRoot, CSJitEmitter& cc, CSInteger* pSource, SJitVar index,
                                              SJitVar delta) {
    if (IsJitInlinedInto(pRoot) || !m_pEkvivalencia) {
        EmitJitCall(pRoot, cc, pSource, index, delta);
        return;
    }
    SJitVar d = delta;
    // MulImm works in place, so the product gets its own variable and the caller's delta stays as
    // it was. Factor 1 can pass the delta on directly.
    if (m_nFactor != 1) {
        d = cc.NewVar();
        cc.Copy(d, delta);
        cc.MulImm(d, m_nFactor);
    }
    EmitJitTranslatedChange(pRoot, cc, pSource, index, d);
}

// Assigns the flag in both directions, whereas SetSource only ever sets it, so a source flag that
// changed since then is taken up here.
void CSIntegerConstantMultiply::Finalize() { m_bNeverNegative = IsNeverNegative(); }

void CSIntegerConstantMultiply::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    if (!m_pEkvivalencia || !m_pSource) return;
    const int p = request.m_nPosition;
    const int t = request.m_nTarget;
    const int v = GetValue(p);
    if (m_bBoolSource) {
        // Switching the source on is worth the factor at most. With factor 5 and value 0, a
        // request for at least 3 asks the source for at least 1, while at least 6 proposes
        // nothing.
        if (request.m_bAtLeast && v < t && t <= m_nFactor)
            m_pSource->GetRiesenia(SRiesenieRequest{p, 1, 1}, moves);
        else if (!request.m_bAtLeast && t < v && t >= 0)
            m_pSource->GetRiesenia(SRiesenieRequest{p, 0, 0}, moves);
        return;
    }
    if (Meets(v, request)) return;
    // Widened to 64 bits because the distance between two ints can exceed an int, as from
    // -2000000000 to 2000000000.
    const std::int64_t nMissing = std::llabs(static_cast<std::int64_t>(t) - v);
    // One source step moves the value by the size of the factor. With factor 3 and value 6, at
    // least 8 is one step away, but at least 12 lacks 6 and goes to the step-wise move.
    if (nMissing > std::llabs(static_cast<std::int64_t>(m_nFactor))) {
        ProposeStepMove(request, moves);
        return;
    }
    const int s = m_pSource->GetValue(p);
    // Trying the source one up and one down covers both signs of the factor. With factor -3,
    // source 2 and value -6, a request for at least -4 fails at -9 but holds at -3, so the source
    // is asked for at most 1.
    if (Meets(WrapAdd(v, m_nFactor), request)) m_pSource->GetRiesenia(SRiesenieRequest{p, WrapAdd(s, 1), 1}, moves);
    if (Meets(WrapSub(v, m_nFactor), request)) m_pSource->GetRiesenia(SRiesenieRequest{p, WrapSub(s, 1), 0}, moves);
}

// Uses the same case tests as GetRiesenia, so a change to the conditions there belongs here too.
// Where that method falls back to a step-wise move, this one collects nothing.
void CSIntegerConstantMultiply::CollectDirectTargets(const SRiesenieRequest& request, std::vector<CObject*>& out) {
    if (!m_pEkvivalencia || !m_pSource) return;
    const int p = request.m_nPosition;
    const int t = request.m_nTarget;
    const int v = GetValue(p);
    if (m_bBoolSource) {
        if (request.m_bAtLeast && v < t && t <= m_nFactor)
            m_pSource->CollectDirectTargets(SRiesenieRequest{p, 1, 1}, out);
        else if (!request.m_bAtLeast && t < v && t >= 0)
            m_pSource->CollectDirectTargets(SRiesenieRequest{p, 0, 0}, out);
        return;
    }
    if (Meets(v, request)) return;
    const std::int64_t nMissing = std::llabs(static_cast<std::int64_t>(t) - v);
    if (nMissing > std::llabs(static_cast<std::int64_t>(m_nFactor))) return;  // a step-wise move at most
    const int s = m_pSource->GetValue(p);
    if (Meets(WrapAdd(v, m_nFactor), request)) m_pSource->CollectDirectTargets(SRiesenieRequest{p, WrapAdd(s, 1), 1}, out);
    if (Meets(WrapSub(v, m_nFactor), request)) m_pSource->CollectDirectTargets(SRiesenieRequest{p, WrapSub(s, 1), 0}, out);
}

void CSIntegerConstantMultiply::GetSources(CFastObList& list) const { AddSourceOnce(list, m_pSource); }
