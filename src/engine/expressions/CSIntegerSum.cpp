/*
 * Implements constant nodes, sums and counts of sources. Changes flow up: a source reports a class
 * and a delta, which is translated to the node's own classes and added to the running value,
 * negated for a sum's negative sources. Requests flow down: the node finds the source classes
 * behind the requested position and asks each source for moves, or for direct targets, that push
 * the value the right way. The change handlers have JIT counterparts, and the move and target
 * walks come in pairs; each pair must keep the same conditions and order.
 */
#include "engine/expressions/CSIntegerSum.h"

#include <new>

#include "engine/expressions/CRiesenieNepriame.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerKindUtil.h"

namespace {

/// The step-wise requests a sum passes on to its sources for a request one step or more away:
/// each positive source a step the same way (not below 0 where it never goes negative, when
/// lowering), each negative source a step the other way; ask(source, request) for each.
/// ForEachStepRequest source by source, for a sum with a positive source in its own slot (asked
/// at the request's class itself).
template <class Ask>
void ForEachStepRequestBySource(CSIntegerSum* pSum, const SRiesenieRequest& request, int b, Ask&& ask) {
    const bool bAtLeast = request.m_bAtLeast != 0;
    const int d = bAtLeast ? 1 : -1;
    // The row tables stand in one sequence, positive sources first and then negative ones. The
    // cursor must therefore advance for each source, even for one in the sum's own slot that does
    // not use its rows, or later sources would read another source's table.
    const int* const* const* pRows = pSum->KeptSourceRows();
    if (!(bAtLeast && pSum->m_bNoRaiseViaPositive)) {
        for (CObject* o : pSum->m_Positive) {
            auto* pSource = static_cast<CSInteger*>(o);
            const int* const* pSourceRows = *pRows++;
            // Lowering a source that never goes negative asks only where it is above 0.
            const bool bAll = !pSource->m_bNeverNegative || bAtLeast;
            auto askAt = [&](int c, int v) {
                // Lowering a source at 1 asks for at most 0. At 0 the step would be -1, which a
                // source that never goes negative cannot reach, so it is not asked.
                const int e = WrapAdd(v, d);
                if (bAll || e >= 0) ask(pSource, SRiesenieRequest{pSource->GetFirstPosition(c), e, request.m_bAtLeast});
            };
            if (pSource->m_nSlot == pSum->m_nSlot)
                askAt(b, pSource->GetClassValue(b));
            else
                ForEachSourceClassIn(pSourceRows, b, pSource, askAt);
        }
    } else {
        // Skipping the positive sources must still step over their row tables, so that the
        // negative loop starts at its own.
        pRows += pSum->m_Positive.GetCount();
    }
    if (!(!bAtLeast && pSum->m_bNoLowerViaNegative)) {
        // A negative source moves against the sum: to raise the sum, one standing at 3 is asked
        // for at most 2; to lower the sum, it is asked for at least 4.
        const std::uint8_t bOpposite = bAtLeast ? 0 : 1;
        for (CObject* o : pSum->m_Negative) {
            auto* pSource = static_cast<CSInteger*>(o);
            ForEachSourceClassIn(*pRows++, b, pSource, [&](int c, int v) {
                ask(pSource, SRiesenieRequest{pSource->GetFirstPosition(c), WrapSub(v, d), bOpposite});
            });
        }
    }
}

// Makes the same requests as the source by source walk, but from one flat list of source and class
// pairs kept for class b. It hands over to that walk when a positive source shares the sum's slot.
template <class Ask>
void ForEachStepRequest(CSIntegerSum* pSum, const SRiesenieRequest& request, int b, Ask&& ask) {
    const bool bAtLeast = request.m_bAtLeast != 0;
    const int d = bAtLeast ? 1 : -1;
    const SSISourceRows::SClassWalk& walk = pSum->KeptClassWalk(b);
    if (walk.m_bOwnSlotInFirst) {
        ForEachStepRequestBySource(pSum, request, b, ask);
        return;
    }
    // The kept entries: the positive sources' classes first, then the negative sources'.
    const SSISourceRows::SEntry* pEntry = walk.m_entries.data();
    const SSISourceRows::SEntry* pNegative = pEntry + walk.m_nFirstList;
    const SSISourceRows::SEntry* pEnd = pEntry + walk.m_entries.size();
    if (!(bAtLeast && pSum->m_bNoRaiseViaPositive)) {
        for (; pEntry != pNegative; ++pEntry) {
            CSInteger* pSource = pEntry->m_pSource;
            const int e = WrapAdd(pSource->GetClassValue(pEntry->m_nClass), d);
            // Lowering a source that never goes negative asks only where it is above 0.
            if (e >= 0 || bAtLeast || !pSource->m_bNeverNegative)
                ask(pSource, SRiesenieRequest{pSource->GetFirstPosition(pEntry->m_nClass), e, request.m_bAtLeast});
        }
    }
    if (!(!bAtLeast && pSum->m_bNoLowerViaNegative)) {
        const std::uint8_t bOpposite = bAtLeast ? 0 : 1;
        // Starting again at the split makes this loop independent of whether the positive loop
        // ran.
        for (pEntry = pNegative; pEntry != pEnd; ++pEntry) {
            CSInteger* pSource = pEntry->m_pSource;
            ask(pSource, SRiesenieRequest{pSource->GetFirstPosition(pEntry->m_nClass),
                                          WrapSub(pSource->GetClassValue(pEntry->m_nClass), d), bOpposite});
        }
    }
}

/// The requests a bool sum passes on to its sources: each source position of the request's class
/// that stands on the wrong side, set where the sum must reach at least one, cleared where it must
/// be none; ask(source, request) for each.
template <class Ask>
void ForEachSourceRequest(CSIntegerSumBool* pSum, const SRiesenieRequest& request, Ask&& ask) {
    // Just the direction of the request is used, not its target. With sources at 2, 0 and 1, an
    // at-least request asks the one at 0 for 1, while an at-most request asks those at 2 and 1 for
    // 0.
    const int b = pSum->GetClassOf(request.m_nPosition);
    for (const SSISourceRows::SEntry& e : pSum->KeptClassWalk(b).m_entries) {
        const int v = e.m_pSource->GetClassValue(e.m_nClass);
        if (request.m_bAtLeast && v < 1)
            ask(e.m_pSource, SRiesenieRequest{e.m_pSource->GetFirstPosition(e.m_nClass), 1, 1});
        else if (!request.m_bAtLeast && v > 0)
            ask(e.m_pSource, SRiesenieRequest{e.m_pSource->GetFirstPosition(e.m_nClass), 0, 0});
    }
}

}  // namespace

IMPLEMENT_DYNAMIC(CSIntegerConstant, CSInteger)
IMPLEMENT_DYNAMIC(CSIntegerConstantY, CSIntegerConstant)
IMPLEMENT_DYNAMIC(CSIntegerConstantT, CSIntegerConstant)
IMPLEMENT_DYNAMIC(CSIntegerConstantW, CSIntegerConstant)
IMPLEMENT_DYNAMIC(CSIntegerConstantD, CSIntegerConstant)
IMPLEMENT_DYNAMIC(CSIntegerConstantH, CSIntegerConstant)
IMPLEMENT_DYNAMIC(CSIntegerSum, CSInteger)
IMPLEMENT_DYNAMIC(CSIntegerSumY, CSIntegerSum)
IMPLEMENT_DYNAMIC(CSIntegerSumW, CSIntegerSum)
IMPLEMENT_DYNAMIC(CSIntegerSumD, CSIntegerSum)
IMPLEMENT_DYNAMIC(CSIntegerSumH, CSIntegerSum)
IMPLEMENT_DYNAMIC(CSIntegerSumBool, CSInteger)
IMPLEMENT_DYNAMIC(CSIntegerSumBoolY, CSIntegerSumBool)
IMPLEMENT_DYNAMIC(CSIntegerSumBoolT, CSIntegerSumBool)
IMPLEMENT_DYNAMIC(CSIntegerSumBoolW, CSIntegerSumBool)
IMPLEMENT_DYNAMIC(CSIntegerSumBoolD, CSIntegerSumBool)
IMPLEMENT_DYNAMIC(CSIntegerSumBoolH, CSIntegerSumBool)

// --- constants ----------------------------------------------------------------------------

CSIntegerConstant::CSIntegerConstant(CSIEkvivalenciaPool* pPool, int nSTyp, int nValue, CFastObList* pOwner)
    : CSInteger(nSTyp, pOwner) {
    m_bConst = true;
    if (pPool) BindPool(pPool);
    if (nValue != 0) SetAllValues(nValue);
}

// Takes a snapshot: the partition is set first so that the values are copied into matching
// classes. No listener is added here, so later changes of pNode are not followed.
CSIntegerConstant::CSIntegerConstant(const CSInteger* pNode, CFastObList* pOwner) : CSInteger(pNode->m_nSTyp, pOwner) {
    SetEkvivalencia(pNode->GetEkvivalencia());
    m_bConst = true;
    AssignFrom(pNode);
}

// Returns null when the memory for the node cannot be allocated, so the caller must test the
// result.
CSIntegerConstantW* CreateConstantW(CSIEkvivalenciaPool* pPool, int nValue, CFastObList* pOwner) {
    return new (std::nothrow) CSIntegerConstantW(pPool, nValue, pOwner);
}

CSIntegerConstantD* CreateConstantD(CSIEkvivalenciaPool* pPool, int nValue, CFastObList* pOwner) {
    return new (std::nothrow) CSIntegerConstantD(pPool, nValue, pOwner);
}

// --- sums ---------------------------------------------------------------------------------

void CSIntegerSum::AddSource(CSInteger* pNode) {
    m_Positive.Add(pNode);
    pNode->AddListener(SIListenerInt, this);
}

void CSIntegerSum::AddNegativeSource(CSInteger* pNode) {
    m_Negative.Add(pNode);
    // This flag lets OnSourceChanged skip the sign lookup for sums without negative sources. It
    // and the list entry are set before the listener is added, so a change arriving from then on
    // already gets the right sign.
    m_bNegativeSources = true;
    pNode->AddListener(SIListenerInt, this);
}

// The pool is bound first, so that the source is attached to a node that already has one.
void CSIntegerSum::BindAndAddSource(CSInteger* pNode) {
    BindPool(pNode->GetPool());
    AddSource(pNode);
}

void CSIntegerSum::OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) {
    // A rise of 2 in a negative source lowers the sum by 2.
    if (m_bNegativeSources && IsNegativeSource(pSource)) nDelta = WrapNeg(nDelta);
    // Nodes in one slot share their class numbering, so the index needs no translation.
    if (pSource->m_nSlot == m_nSlot) {
        ApplyChange(nIndex, nDelta);  // a delta of 0 is passed on as well
        return;
    }
    if (nDelta == 0) return;
    // A row ends at a negative entry. A class named twice in it receives the delta twice, as a
    // total requires: the row 4, 4, -1 with a delta of 1 adds 2 to class 4. Repeats must not be
    // skipped here, as the helpers for copying nodes do.
    for (const int* pRow = m_changeRows.Rows(pSource, m_nSlot)[nIndex]; *pRow >= 0; ++pRow) ApplyChange(*pRow, nDelta);
}

// Stores with the rows the two slots and the rebinding count they were fetched under, so that rows
// kept from before a rebinding can be recognised as outdated.
const int* const* SSIChangeRows::Keep(const CSInteger* pSource, int nOwnSlot) {
    m_pRows = pSource->m_pEkvivalencia->GetTranslation(pSource->m_nSTyp, nOwnSlot).m_pRows;
    m_nSourceSlot = pSource->m_nSlot;
    m_nOwnSlot = nOwnSlot;
    m_nRebindings = g_nSIRebindings.load(std::memory_order_relaxed);
    return m_pRows;
}

// Emits the steps of OnSourceChanged as code. A node already inlined into this root, or one
// without a partition, gets an emitted call instead.
void CSIntegerSum::EmitJitChange(CScriptObject* pRoot, CSJitEmitter& cc, CSInteger* pSource, SJitVar index, SJitVar delta) {
    if (IsJitInlinedInto(pRoot) || !m_pEkvivalencia) {
        EmitJitCall(pRoot, cc, pSource, index, delta);
        return;
    }
    SJitVar d = delta;
    // The sign is settled while emitting, so the generated code has no lookup. The negation works
    // on a fresh variable, which leaves the caller's delta unchanged.
    if (!m_Negative.IsEmpty() && m_Negative.Contains(pSource)) {
        d = cc.NewVar();
        cc.Copy(d, delta);
        cc.Negate(d);
    }
    if (pSource->m_nSlot == m_nSlot) {
        EmitJitChangeBody(pRoot, cc, index, d);  // a delta of 0 is passed on as well
        return;
    }
    const SJitLabel end = cc.NewLabel();
    cc.JumpIf(d, EJitCond::Eq, 0, end);
    EmitJitTranslatedChange(pRoot, cc, pSource, index, d);
    cc.Bind(end);
}

// Must run after the sources are added, as it derives both flags from them: one positive source
// lacking a property removes it from the sum. With a negative source present the flags are left as
// they were, and a sum without sources gets both.
void CSIntegerSum::Finalize() {
    if (!m_Negative.IsEmpty()) return;
    m_bNeverNegative = true;
    m_bZeroedByOneMove = true;
    for (CObject* p : m_Positive) {
        const auto* pSource = static_cast<const CSInteger*>(p);
        if (!pSource->m_bNeverNegative) m_bNeverNegative = false;
        if (!pSource->m_bZeroedByOneMove) m_bZeroedByOneMove = false;
    }
}

void CSIntegerSum::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    if (!m_pEkvivalencia) return;
    const int p = request.m_nPosition;
    const int t = request.m_nTarget;
    const bool bAtLeast = request.m_bAtLeast != 0;
    const int b = GetClassOf(p);
    if (m_bNeverNegative && !bAtLeast) {
        if (t < 0) return;
        // With sources at 2, 0 and 1, reaching 0 needs the first and third cleared in one compound
        // move, since clearing either alone leaves a remainder. A total of 1 takes the ordinary
        // path below.
        if (t == 0 && GetValue(p) > 1) {
            // Every positive source above 0 must come down together: one move.
            CObject* pSlot = nullptr;
            const SSISourceRows::SClassWalk& walk = KeptClassWalk(b);
            for (std::size_t i = 0; i < walk.m_nFirstList; ++i) {
                const SSISourceRows::SEntry& e = walk.m_entries[i];
                if (e.m_pSource->GetClassValue(e.m_nClass) > 0)
                    MergeIntoCompoundRiesenie(
                        pSlot, CreateRiesenieNepriameSI(e.m_pSource, SRiesenieRequest{e.m_pSource->GetFirstPosition(e.m_nClass), 0, 0}));
            }
            AppendRiesenieToList(pSlot, moves);
            return;
        }
    }
    if (ProposeStepMove(request, moves)) return;
    // Each source adds its own alternatives, one step at a time, whatever the distance to the
    // target. For a total of 5 that should be at most 3, a source at 2 is asked for at most 1.
    ForEachStepRequest(this, request, b, [&](CSInteger* pSource, const SRiesenieRequest& step) {
        pSource->GetRiesenia(step, moves);
    });
}

void CSIntegerSum::CollectDirectTargets(const SRiesenieRequest& request, std::vector<CObject*>& out) {
    // GetRiesenia's walk, asking the sources for their direct targets instead of their moves.
    if (!m_pEkvivalencia) return;
    const int p = request.m_nPosition;
    const int t = request.m_nTarget;
    const bool bAtLeast = request.m_bAtLeast != 0;
    const int b = GetClassOf(p);
    // These tests must match those in GetRiesenia, or the targets would belong to moves it does
    // not offer.
    if (m_bNeverNegative && !bAtLeast) {
        if (t < 0) return;
        if (t == 0 && GetValue(p) > 1) {
            // One move for every positive source above 0: a compound unless there is one.
            int nCount = 0;
            CSInteger* pOne = nullptr;
            int nOne = 0;
            const SSISourceRows::SClassWalk& walk = KeptClassWalk(b);
            for (std::size_t i = 0; i < walk.m_nFirstList; ++i) {
                const SSISourceRows::SEntry& e = walk.m_entries[i];
                // The count rises just for sources above 0, and the first of them is remembered. A
                // single source at 2 yields its targets; sources at 2 and 1 would need a compound
                // move, so nothing is collected.
                if (e.m_pSource->GetClassValue(e.m_nClass) > 0 && nCount++ == 0) {
                    pOne = e.m_pSource;
                    nOne = e.m_pSource->GetFirstPosition(e.m_nClass);
                }
            }
            if (nCount == 1) CollectSingleIndirectTargets(pOne, SRiesenieRequest{nOne, 0, 0}, out);
            return;
        }
    }
    // Takes the place of ProposeStepMove in this walk, ending it without adding a move.
    if (StepMoveEnds(request)) return;
    ForEachStepRequest(this, request, b, [&](CSInteger* pSource, const SRiesenieRequest& step) {
        pSource->CollectDirectTargets(step, out);
    });
}

void CSIntegerSum::GetSources(CFastObList& list) const {
    for (CObject* p : m_Positive) list.AddUnique(p);
    for (CObject* p : m_Negative) list.AddUnique(p);
}

CSInteger* CreateSumNode(CSIEkvivalenciaPool* pPool, int nSTyp, const CFastObList& sources, CFastObList* pOwner) {
    // A single source already at the level is its own sum and is returned as it is. The result may
    // thus be an existing node that pOwner was not given to, and not a CSIntegerSum, so callers
    // must not add sources to it.
    if (sources.GetCount() == 1) {
        auto* pOnly = static_cast<CSInteger*>(sources.GetAt(0));
        if (pOnly->m_nSTyp == nSTyp) return pOnly;
    }
    auto* pSum = new CSIntegerSum(nSTyp, pOwner);
    pSum->BindPool(pPool);
    for (CObject* p : sources) pSum->AddSource(static_cast<CSInteger*>(p));
    return pSum;
}

// A node already at the level is returned unchanged; otherwise a new sum with this one source
// gathers its values at the level asked for, for example days into weeks.
CSInteger* CreateLevelSumNode(CSInteger* pNode, int nSTyp, CFastObList* pOwner) {
    if (pNode->m_nSTyp == nSTyp) return pNode;
    auto* pSum = new CSIntegerSum(nSTyp, pOwner);
    pSum->BindPool(pNode->GetPool());
    pSum->AddSource(pNode);
    return pSum;
}

// --- counts -------------------------------------------------------------------------------

CSIntegerSumBool::CSIntegerSumBool(int nSTyp, CFastObList* pOwner) : CSInteger(nSTyp, pOwner) { m_bNeverNegative = true; }

void CSIntegerSumBool::AddSource(CSInteger* pNode) {
    m_lstSources.Add(pNode);
    // Listening as a bool listener is what makes this node a count rather than a total:
    // OnSourceChanged adds whatever delta it receives.
    pNode->AddListener(SIListenerBool, this);
}

void CSIntegerSumBool::BindAndAddSource(CSInteger* pNode) {
    BindPool(pNode->GetPool());
    AddSource(pNode);
}

void CSIntegerSumBool::OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) {
    // Unlike in CSIntegerSum, a delta of 0 is dropped even when the source shares the slot.
    if (nDelta == 0) return;
    if (pSource->m_nSlot == m_nSlot) {
        ApplyChange(nIndex, nDelta);
        return;
    }
    for (const int* pRow = m_changeRows.Rows(pSource, m_nSlot)[nIndex]; *pRow >= 0; ++pRow) ApplyChange(*pRow, nDelta);
}

void CSIntegerSumBool::EmitJitChange(CScriptObject* pRoot, CSJitEmitter& cc, CSInteger* pSource, SJitVar index,
                                     SJitVar delta) {
    if (IsJitInlinedInto(pRoot) || !m_pEkvivalencia) {
        EmitJitCall(pRoot, cc, pSource, index, delta);
        return;
    }
    const SJitLabel end = cc.NewLabel();
    // The zero test stands before the translation for sources of every slot, in keeping with
    // OnSourceChanged.
    cc.JumpIf(delta, EJitCond::Eq, 0, end);
    EmitJitTranslatedChange(pRoot, cc, pSource, index, delta);
    cc.Bind(end);
}

void CSIntegerSumBool::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    if (!m_pEkvivalencia) return;
    // A count cannot fall below 0, so such a request has no moves.
    if (!request.m_bAtLeast && request.m_nTarget < 0) return;
    if (ProposeStepMove(request, moves)) return;
    ForEachSourceRequest(this, request, [&](CSInteger* pSource, const SRiesenieRequest& ask) { pSource->GetRiesenia(ask, moves); });
}

void CSIntegerSumBool::CollectDirectTargets(const SRiesenieRequest& request, std::vector<CObject*>& out) {
    if (!m_pEkvivalencia) return;
    if (!request.m_bAtLeast && request.m_nTarget < 0) return;
    // The same exits in the same order as in GetRiesenia, so that both ask the same sources.
    if (StepMoveEnds(request)) return;
    ForEachSourceRequest(this, request, [&](CSInteger* pSource, const SRiesenieRequest& ask) { pSource->CollectDirectTargets(ask, out); });
}

void CSIntegerSumBool::GetSources(CFastObList& list) const {
    for (CObject* p : m_lstSources) list.AddUnique(p);
}

// A single source at the level still gets a count node, unlike in CreateSumNode: where the source
// holds 3, its count is 1.
CSIntegerSumBool* CreateSumBoolNode(CSIEkvivalenciaPool* pPool, int nSTyp, const CFastObList& sources, CFastObList* pOwner) {
    auto* pCount = new CSIntegerSumBool(nSTyp, pOwner);
    pCount->BindPool(pPool);
    for (CObject* p : sources) pCount->AddSource(static_cast<CSInteger*>(p));
    return pCount;
}
