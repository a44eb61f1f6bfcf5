/*
 * Evaluates occupancy day by day: one node flags periods whose block breaks a rule about two
 * sources, the other measures the gaps between blocks. A period's result depends on its
 * neighbours, so a source change leads to a rescan of the whole day, with day bounds found from
 * the period count in the pool. The flag node scans through StateAt and ForEachFlag and writes the
 * day back in RecomputeDay, while the gap node does its work in ScanDay. For a request to lower
 * the result, GetRiesenia finds the offending block or gap again and proposes indirect moves that
 * empty source periods. The scan and the proposals rest on the same block rules and must agree.
 */
#include "engine/expressions/CSIntegerGap.h"

#include <vector>

#include "engine/expressions/CRiesenieNepriame.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerKindUtil.h"
#include "engine/expressions/CSIntegerShapeUtil.h"

IMPLEMENT_DYNAMIC(CSIntegerZlePoSebe, CSInteger)
IMPLEMENT_DYNAMIC(CSIntegerGapLengthNeededCards, CSIntegerD)

namespace {

/// An indirect move emptying the source at a position, added as AppendRiesenieToList does.
void AppendClear(CSInteger* pSource, int nPosition, CFastObList& moves) {
    AppendRiesenieToList(CreateRiesenieNepriameSI(pSource, SRiesenieRequest{nPosition, 0, 0}), moves);
}

}  // namespace

// --- CSIntegerZlePoSebe -------------------------------------------------------------------

CSIntegerZlePoSebe::CSIntegerZlePoSebe(CSInteger* pA, CSInteger* pB, int nMode, CFastObList* pOwner)
    : CSInteger(STypH, pOwner), m_pA(pA), m_pB(pB), m_bBothInBlock(nMode) {
    m_bNeverNegative = true;
    SetSecondSTyp(STypD);
    BindPool(pA->GetPool());
    // Both sources' partitions are in before either replays: a day is read from both.
    JoinParentShape(*this, pA->GetEkvivalencia(), STypD);
    JoinParentShape(*this, pB->GetEkvivalencia(), STypD);
    pA->AddListener(SIListenerBool, this);
    pB->AddListener(SIListenerBool, this);
}

// Bit 1 stands for A and bit 2 for B. Periods outside the day read as empty, so scans and block
// walks stop at the day's edges and do not run into a neighbouring day.
int CSIntegerZlePoSebe::StateAt(int nDayStart, int h) const {
    if (h < 0 || h >= m_pPool->GetDim(STypH)) return 0;
    return (m_pA->GetValue(nDayStart + h) > 0 ? 1 : 0) + (m_pB->GetValue(nDayStart + h) > 0 ? 2 : 0);
}

template <class F>
void CSIntegerZlePoSebe::ForEachFlag(int nDayStart, F&& f) const {
    // The loop runs one step past the last period. StateAt gives 0 there, which closes a block
    // reaching the day's end without separate code after the loop.
    const int nH = m_pPool->GetDim(STypH);
    int nStart = 0;
    int nMask = 0;
    int nLastState = 0;
    for (int h = 0; h <= nH; ++h) {
        const int s = StateAt(nDayStart, h);
        if (s != 0) {
            // Order mode with states 1 3 2 flags nothing, since the block starts with A only and
            // ends with B only. States 2 1 flag both periods.
            if (!m_bBothInBlock && h == nStart && s != 1) f(h);
            // The mask gathers the kinds that occur alone; a period of both adds nothing. In mix
            // mode states 1 2 give 3 and no flag, while 1 3 give 1 and flag the block's start.
            if (s != 3) nMask |= s;
            nLastState = s;
            continue;
        }
        if (nLastState != 0) {
            if (!m_bBothInBlock) {
                // A one-period block flagged at its start is flagged once.
                if (nLastState != 2 && !(h - 1 == nStart && nLastState != 1)) f(h - 1);
            } else if (nMask != 3) {
                f(nStart);
            }
        }
        // nStart moves past each empty period, so when a block begins it already names its first
        // period.
        nStart = h + 1;
        nMask = 0;
        nLastState = 0;
    }
}

// Scans the whole day to answer for one period, since a flag depends on the rest of the block.
// RecomputeDay gets the full day from a single scan.
int CSIntegerZlePoSebe::ComputeAt(int nPosition) const {
    if (!m_pEkvivalencia) return 0;
    const int nH = m_pPool->GetDim(STypH);
    const int h = nPosition % nH;
    int v = 0;
    ForEachFlag(nPosition - h, [&](int k) { v = v || k == h; });
    return v;
}

void CSIntegerZlePoSebe::RecomputeDay(int nPosition) {
    const int nH = m_pPool->GetDim(STypH);
    const int s0 = nPosition - nPosition % nH;
    // On the stack for ordinary days (listeners may recompute another node of this kind
    // meanwhile, so no shared buffer).
    constexpr int kSmallDay = 64;
    char aSmall[kSmallDay] = {};
    std::vector<char> large;
    char* pFlags = aSmall;
    if (nH > kSmallDay) {
        large.assign(static_cast<std::size_t>(nH), 0);
        pFlags = large.data();
    }
    // All flags are gathered before the first SetValue, so the scan is finished by the time
    // listeners run. The loop then writes every period, zeros included, which clears flags left
    // from the previous state.
    ForEachFlag(s0, [&](int h) { pFlags[h] = 1; });
    for (int h = 0; h < nH; ++h) SetValue(s0 + h, pFlags[h]);
}

void CSIntegerZlePoSebe::RecomputeAll() {
    ForEachSecondClass(this, [this](int p) { RecomputeDay(p); });
}

void CSIntegerZlePoSebe::HandleEvent(int nCode, CObject* pSender) {
    if (nCode != ScriptEventSourceAttached || (pSender != m_pA && pSender != m_pB)) return;
    const CSIEkvivalencia* pBefore = m_pEkvivalencia;
    JoinParentShape(*this, static_cast<CSInteger*>(pSender)->GetEkvivalencia(), STypD);
    // The full recompute runs just when the join gave this node another partition object; with the
    // same one the stored values are left to OnSourceChanged.
    if (m_pEkvivalencia != pBefore) RecomputeAll();
}

void CSIntegerZlePoSebe::OnSourceChanged(CSInteger* pSource, int nIndex, int) {
    if (!m_pEkvivalencia || (pSource != m_pA && pSource != m_pB)) return;
    // Maps the change to days, not to single periods: filling one period can join two blocks and
    // so move flags elsewhere in the day.
    ForEachMappedSecond(this, pSource, nIndex, [this](int p) { RecomputeDay(p); });
}

void CSIntegerZlePoSebe::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    // Flags are 0 or 1, so the one request handled is to bring a flag down to 0.
    if (!m_pEkvivalencia || request.m_bAtLeast || request.m_nTarget != 0) return;
    const int r = request.m_nPosition;
    if (GetValue(r) != 1) return;
    const int nH = m_pPool->GetDim(STypH);
    const int h = r % nH;
    const int s0 = r - h;
    if (StateAt(s0, h) == 0) return;
    // The block holding the flagged period.
    int b = h;
    while (StateAt(s0, b - 1) != 0) --b;
    int e = h;
    while (StateAt(s0, e + 1) != 0) ++e;
    const int s = StateAt(s0, h);
    if (!m_bBothInBlock) {
        if (h == b && s == 2) {
            AppendClear(m_pB, r, moves);
        } else if (h == b && s == 3) {
            // A lone period of both needs both sources cleared in one compound move. Clearing B
            // alone would leave A as the block's last period, and clearing A alone would leave B
            // as its first; either is flagged again.
            if (b == e) {
                CObject* pMove = nullptr;
                MergeIntoCompoundRiesenie(pMove, CreateRiesenieNepriameSI(m_pA, SRiesenieRequest{r, 0, 0}));
                MergeIntoCompoundRiesenie(pMove, CreateRiesenieNepriameSI(m_pB, SRiesenieRequest{r, 0, 0}));
                AppendRiesenieToList(pMove, moves);
            } else {
                // In a longer block, removing B turns the first period into A only, which is an
                // allowed start.
                AppendClear(m_pB, r, moves);
            }
        } else if (h == e && (s == 1 || s == 3)) {
            // The block's end (a lone A-only period included): its A must go.
            AppendClear(m_pA, r, moves);
        }
        return;
    }
    // Mix mode puts its flag on the block's first period, so proposals are made from there alone.
    if (h != b) return;
    CObject* pMove = nullptr;
    int nMask = 0;
    // Builds one compound that empties the whole block, clearing just the sources present in each
    // period, and collects the mask for the second loop on the way.
    for (int k = b; k <= e; ++k) {
        const int sk = StateAt(s0, k);
        if (sk != 3) nMask |= sk;
        if (sk & 1) MergeIntoCompoundRiesenie(pMove, CreateRiesenieNepriameSI(m_pA, SRiesenieRequest{s0 + k, 0, 0}));
        if (sk & 2) MergeIntoCompoundRiesenie(pMove, CreateRiesenieNepriameSI(m_pB, SRiesenieRequest{s0 + k, 0, 0}));
    }
    AppendRiesenieToList(pMove, moves);
    // A period of both turns into the kind the block lacks.
    for (int k = b; k <= e; ++k) {
        if (StateAt(s0, k) != 3) continue;
        // Clearing A leaves a B-only period, and clearing B an A-only one. For states 1 3 the mask
        // is 1, so A is cleared in the second period and the block becomes 1 2. Without any
        // single-kind period the mask is 0 and both choices are proposed.
        if ((nMask & 2) == 0) AppendClear(m_pA, s0 + k, moves);
        if ((nMask & 1) == 0) AppendClear(m_pB, s0 + k, moves);
    }
}

void CSIntegerZlePoSebe::GetSources(CFastObList& list) const {
    AddSourceOnce(list, m_pA);
    AddSourceOnce(list, m_pB);
}

// --- CSIntegerGapLengthNeededCards ----------------------------------------------------------

CSIntegerGapLengthNeededCards::CSIntegerGapLengthNeededCards(CSInteger* pSource, int nLimit, bool bCountLongGaps,
                                                             CFastObList* pOwner)
    : CSIntegerD(pOwner), m_pSource(pSource), m_nLimit(nLimit), m_bCountLongGaps(bCountLongGaps) {
    m_bNeverNegative = true;
    BindPool(pSource->GetPool());
    pSource->AddListener(SIListenerBool, this);
}

// Returns the day's measure and, given a list, adds moves on the same pass, so value and proposals
// use one definition of a gap. For occupancy 1 0 0 0 1 0 1 the gaps are 3 and 1 long: long mode
// with limit 2 returns 1, and short mode with limit 4 returns 3 + 1 = 4.
int CSIntegerGapLengthNeededCards::ScanDay(int nPosition, CFastObList* pMoves) const {
    if (!m_pPool) return 0;
    const int nH = m_pPool->GetDim(STypH);
    const int s0 = nPosition - nPosition % nH;
    auto occupied = [&](int c) { return m_pSource->GetValue(s0 + c) >= 1; };
    int nResult = 0;
    int c = 0;
    while (c < nH && !occupied(c)) ++c;
    while (c < nH) {
        const int b = c;  // the block [b, g)
        while (c < nH && occupied(c)) ++c;
        const int g = c;
        int k = 0;
        while (c < nH && !occupied(c)) {
            ++c;
            ++k;
        }
        // After the inner loops c stands on the next block's first period, which the outer loop
        // then takes as its new b.
        if (g == nH || c == nH) break;  // no block after the empty periods: no gap
        if (m_bCountLongGaps) {
            // A gap of exactly the limit is accepted in both modes: here it is not too long, and
            // in the other branch not too short.
            if (k <= m_nLimit) continue;
            ++nResult;
            if (!pMoves) continue;
            int nEnd = c;
            while (nEnd < nH && occupied(nEnd)) ++nEnd;
            CObject* pBefore = nullptr;
            // A long gap goes away if the block on one side does, so two alternatives are added:
            // one compound emptying the block before, one emptying the block after.
            for (int q = b; q < g; ++q)
                MergeIntoCompoundRiesenie(pBefore, CreateRiesenieNepriameSI(m_pSource, SRiesenieRequest{s0 + q, 0, 0}));
            AppendRiesenieToList(pBefore, *pMoves);
            CObject* pAfter = nullptr;
            for (int q = c; q < nEnd; ++q)
                MergeIntoCompoundRiesenie(pAfter, CreateRiesenieNepriameSI(m_pSource, SRiesenieRequest{s0 + q, 0, 0}));
            AppendRiesenieToList(pAfter, *pMoves);
        } else {
            if (k >= m_nLimit) continue;
            nResult += k;
            if (!pMoves) continue;
            // Offers to free the last period before the gap or the first one after it, moving one
            // of the gap's edges outwards.
            AppendClear(m_pSource, s0 + g - 1, *pMoves);
            AppendClear(m_pSource, s0 + c, *pMoves);
        }
    }
    return nResult;
}

void CSIntegerGapLengthNeededCards::OnSourceChanged(CSInteger* pSource, int nIndex, int) {
    if (pSource != m_pSource || !m_pEkvivalencia) return;
    // Any position of the day serves, since ScanDay goes back to the day's start. The null list
    // makes it measure without creating moves.
    ForEachMappedClassOnce(this, pSource, nIndex, [this](int c) { SetClassValue(c, ScanDay(GetFirstPosition(c), nullptr)); });
}

void CSIntegerGapLengthNeededCards::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    // Requests to raise the value get no proposals. Otherwise a proposed step move ends the
    // search, and ScanDay runs just when there was none; its returned value is not needed here.
    if (!m_pEkvivalencia || request.m_bAtLeast) return;
    if (ProposeStepMove(request, moves)) return;
    ScanDay(request.m_nPosition, &moves);
}

void CSIntegerGapLengthNeededCards::GetSources(CFastObList& list) const { AddSourceOnce(list, m_pSource); }
