/*
 * Derives values from the shape of a day: which periods belong to its block, what its edges add up
 * to, and where both neighbours of a period are taken. Sources are set first, which binds the
 * pool, and changes then arrive through OnSourceChanged. The block and the neighbour test
 * recompute whole days, while the edge sum and the switched copy touch only the mapped classes.
 * When a source reports through HandleEvent that it was attached, the block, the neighbour test
 * and the copy join its partition again and recompute if their own partition changed.
 */
#include "engine/expressions/CSIntegerDayShape.h"

#include <algorithm>

#include "engine/expressions/CRiesenieNepriame.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerKindUtil.h"
#include "engine/expressions/CSIntegerShapeUtil.h"

IMPLEMENT_DYNAMIC(CSIntegerBlokEdge, CSIntegerD)
IMPLEMENT_DYNAMIC(CSIntegerBlok, CSIntegerH)
IMPLEMENT_DYNAMIC(CSIntegerSumDenOkraj, CSInteger)
IMPLEMENT_DYNAMIC(CSIntegerSwitch, CSInteger)
IMPLEMENT_DYNAMIC(CSIntegerSwitchD, CSIntegerSwitch)
IMPLEMENT_DYNAMIC(CSSingleCardRequired, CSInteger)

// --- CSIntegerBlok ------------------------------------------------------------------------

void CSIntegerBlokEdge::GetSources(CFastObList& list) const { AddSourceOnce(list, m_pBlok); }

CSIntegerBlok::CSIntegerBlok(CFastObList* pOwner) : CSIntegerH(pOwner), m_BlokStart(this), m_BlokEnd(this) {
    m_bNeverNegative = true;
    SetSecondSTyp(STypD);
}

void CSIntegerBlok::JoinSource(const CSInteger* pSource) {
    if (pSource) JoinParentShape(*this, pSource->GetEkvivalencia(), STypD);
    // The companions hold one value per day of the block's partition.
    if (!m_pEkvivalencia) return;
    // The companions have to be refined along with the block; otherwise two days with different
    // bounds could share one class, and RecomputeDay would overwrite one with the other.
    m_BlokStart.JoinEkvivalencia(m_pEkvivalencia);
    m_BlokEnd.JoinEkvivalencia(m_pEkvivalencia);
}

void CSIntegerBlok::SetSources(CAlgoritmusBase* pAlgoritmus, CSInteger* pStart, CSInteger* pEnd, CSInteger* pUsable) {
    SetAlgoritmus(pAlgoritmus);
    m_BlokStart.SetAlgoritmus(pAlgoritmus);
    m_BlokEnd.SetAlgoritmus(pAlgoritmus);
    m_pStart = pStart;
    m_pEnd = pEnd;
    m_pUsable = pUsable;
    // The extenders are cleared here, and SetExtenders binds no pool itself, so it has to be
    // called after SetSources.
    m_pStartExtender = nullptr;
    m_pEndExtender = nullptr;
    for (CSInteger* p : {pStart, pEnd, pUsable}) {
        if (!p) continue;
        BindPool(p->GetPool());
        JoinSource(p);
    }
    // Listeners are added only after all three sources are joined, so a change arriving at once
    // already finds the partition they need.
    if (pUsable) pUsable->AddListener(SIListenerBool, this);
    if (pStart) pStart->AddListener(SIListenerInt, this);
    if (pEnd) pEnd->AddListener(SIListenerInt, this);
    RecomputeAll();
}

void CSIntegerBlok::SetExtenders(CSInteger* pStartExtender, CSInteger* pEndExtender) {
    m_pStartExtender = pStartExtender;
    m_pEndExtender = pEndExtender;
    for (CSInteger* p : {pStartExtender, pEndExtender})
        if (p) JoinSource(p);
    if (pStartExtender) pStartExtender->AddListener(SIListenerBool, this);
    // One node may serve as both extenders; it is registered once so that a change is not handled
    // twice.
    if (pEndExtender && pEndExtender != pStartExtender) pEndExtender->AddListener(SIListenerBool, this);
    RecomputeAll();
}

// While suspended, OnSourceChanged and RecomputeAll return at once, so the stored marks and bounds
// may lag behind the sources. ComputeAt still reads the sources directly.
void CSIntegerBlok::SetSuspended(bool bSuspended) {
    m_bSuspended = bSuspended;
    if (!bSuspended) RecomputeAll();  // the changes ignored meanwhile
}

// Returns the bounds as period numbers within the day. In a day of 8 periods with start 3 and end
// 4, an extender occupied at period 0 moves the start to 1, and one occupied at period 6 moves the
// end to 5.
void CSIntegerBlok::ComputeBlock(int nPosition, int& nStart, int& nEnd) const {
    const int nH = m_pPool->GetDim(STypH);
    const int f = UnitStart(*m_pPool, STypD, nPosition);
    int c = SourceAt(m_pStart, f);
    int b = SourceAt(m_pEnd, f);
    // The start moves to just after the earliest occupied extender period before it.
    if (m_pStartExtender && c > 0) {
        // Stops at c - 2, because an occupied period c - 1 would only give c back. The test
        // against nH keeps the reads inside the day when the start lies beyond it.
        for (int j = 0; j < c - 1 && j < nH; ++j) {
            if (m_pStartExtender->GetValue(f + j) >= 1) {
                c = j + 1;
                break;
            }
        }
    }
    // The end moves to just before the latest occupied extender period after it.
    if (m_pEndExtender) {
        // Stops at b + 2 for the same reason: an occupied period b + 1 would leave the end where
        // it is.
        for (int j = nH - 1; j > b + 1 && j >= 0; --j) {
            if (m_pEndExtender->GetValue(f + j) >= 1) {
                b = j - 1;
                break;
            }
        }
    }
    nStart = c;
    // Only the end is capped to the day. A start beyond the last period then lies after the end,
    // which makes the block empty.
    nEnd = std::min(b, nH - 1);
}

int CSIntegerBlok::ComputeAt(int nPosition) const {
    if (!m_pEkvivalencia || !m_pUsable) return 0;
    int c = 0;
    int e = 0;
    ComputeBlock(nPosition, c, e);
    const int h = nPosition % m_pPool->GetDim(STypH);
    // When the end lies before the start no period passes both tests, so the day has no marks.
    // Inside the block, periods that are not usable stay 0.
    return c <= h && h <= e && m_pUsable->GetValue(nPosition) >= 1 ? 1 : 0;
}

// Works out the bounds once for the day and stores them before the marks, so whoever reacts to a
// mark finds the new bounds in the companions. The condition for a mark must stay the same as in
// ComputeAt.
void CSIntegerBlok::RecomputeDay(int nPosition) {
    const int nH = m_pPool->GetDim(STypH);
    const int f = UnitStart(*m_pPool, STypD, nPosition);
    int c = 0;
    int e = 0;
    ComputeBlock(f, c, e);
    m_BlokStart.SetValue(f, c);
    m_BlokEnd.SetValue(f, e);
    for (int h = 0; h < nH; ++h) SetValue(f + h, c <= h && h <= e && SourceAt(m_pUsable, f + h) >= 1 ? 1 : 0);
}

void CSIntegerBlok::RecomputeAll() {
    if (m_bSuspended || !m_pEkvivalencia) return;
    ForEachSecondClass(this, [this](int p) { RecomputeDay(p); });
}

void CSIntegerBlok::HandleEvent(int nCode, CObject* pSender) {
    if (nCode != ScriptEventSourceAttached) return;
    auto* pSource = DynamicDowncast<CSInteger>(pSender);
    if (!pSource || (pSource != m_pStart && pSource != m_pEnd && pSource != m_pUsable && pSource != m_pStartExtender &&
                     pSource != m_pEndExtender))
        return;
    // Joining can put another partition in place. Comparing the pointers shows whether that
    // happened, and only then do the stored values have to be built again.
    const CSIEkvivalencia* pBefore = m_pEkvivalencia;
    JoinSource(pSource);
    if (m_pEkvivalencia != pBefore) RecomputeAll();
}

void CSIntegerBlok::OnSourceChanged(CSInteger* pSource, int nIndex, int) {
    if (m_bSuspended || !m_pEkvivalencia || !pSource->m_pEkvivalencia) return;
    // One changed period can move the start or the end and so alter marks elsewhere in the day,
    // which is why whole days are redone.
    ForEachMappedSecond(this, pSource, nIndex, [this](int p) { RecomputeDay(p); });
}

void CSIntegerBlok::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    if (!m_pEkvivalencia || request.m_bAtLeast || request.m_nTarget != 0) return;
    const int p = request.m_nPosition;
    if (GetValue(p) != 1) return;
    const int nH = m_pPool->GetDim(STypH);
    const int h = p % nH;
    const int f = p - h;
    // The block reaches p only through an extender: every occupied extender period on that
    // side must go, in one move.
    if (m_pStartExtender && h < SourceAt(m_pStart, p)) {
        CObject* pMove = nullptr;
        // Only periods before h are cleared. If the earliest occupied one were at h or later, the
        // start would move past h and the mark would be gone anyway.
        for (int n = h - 1; n >= 0; --n)
            if (m_pStartExtender->GetValue(f + n) > 0)
                MergeIntoCompoundRiesenie(pMove, CreateRiesenieNepriameSI(m_pStartExtender, SRiesenieRequest{f + n, 0, 0}));
        AppendRiesenieToList(pMove, moves);
    }
    if (m_pEndExtender && SourceAt(m_pEnd, p) < h) {
        CObject* pMove = nullptr;
        // The mirror case: an occupied period at or before h could only put the end before h, so
        // it can stay.
        for (int n = h + 1; n < nH; ++n)
            if (m_pEndExtender->GetValue(f + n) > 0)
                MergeIntoCompoundRiesenie(pMove, CreateRiesenieNepriameSI(m_pEndExtender, SRiesenieRequest{f + n, 0, 0}));
        AppendRiesenieToList(pMove, moves);
    }
}

void CSIntegerBlok::GetSources(CFastObList& list) const {
    AddSourceOnce(list, m_pStart);
    AddSourceOnce(list, m_pEnd);
    AddSourceOnce(list, m_pStartExtender);
    AddSourceOnce(list, m_pEndExtender);
    AddSourceOnce(list, m_pUsable);
}

// --- CSIntegerSumDenOkraj -----------------------------------------------------------------

void CSIntegerSumDenOkraj::SetSource(CSInteger* pSource, int nKind) {
    m_pSource = pSource;
    if (!pSource) return;
    BindPool(pSource->GetPool());
    pSource->AddListener(nKind, this);
}

// Adds the delta without reading the source again, so the stored value is a running sum and
// depends on each change arriving exactly once.
void CSIntegerSumDenOkraj::OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) {
    if (nDelta == 0 || !m_pEkvivalencia) return;
    ForEachMappedClass(this, pSource, nIndex, [this, nDelta](int c) { ApplyChange(c, nDelta); });
}

void CSIntegerSumDenOkraj::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    if (!m_pEkvivalencia || !m_pSource) return;
    if (ProposeStepMove(request, moves) || request.m_bAtLeast) return;
    const int nH = m_pPool->GetDim(STypH);
    const int f = UnitStart(*m_pPool, STypD, request.m_nPosition);
    int nFirst = 0;
    while (nFirst < nH && m_pSource->GetValue(f + nFirst) <= 0) ++nFirst;
    if (nFirst == nH) return;
    // Only the outermost occupied periods are offered: with periods 2, 4 and 6 in use, the
    // requests go to 2 and 6.
    m_pSource->GetRiesenia(SRiesenieRequest{f + nFirst, 0, 0}, moves);
    // Stops above nFirst so that a day with a single occupied period does not ask for it twice.
    for (int h = nH - 1; h > nFirst; --h) {
        if (m_pSource->GetValue(f + h) > 0) {
            m_pSource->GetRiesenia(SRiesenieRequest{f + h, 0, 0}, moves);
            break;
        }
    }
}

void CSIntegerSumDenOkraj::GetSources(CFastObList& list) const { AddSourceOnce(list, m_pSource); }

// --- CSIntegerSwitchD ---------------------------------------------------------------------

void CSIntegerSwitchD::SetSource(CSInteger* pSource) {
    if (m_pSource) m_pSource->RemoveListener(this);
    // Blocks OnSourceChanged and the copy in HandleEvent while the partition and the listener are
    // being set up; the one CopyAll at the end then covers every class.
    m_bSwitching = true;
    m_pSource = pSource;
    if (pSource) {
        BindPool(pSource->GetPool());
        JoinEkvivalenciaOf(pSource);
        pSource->AddListener(SIListenerInt, this);  // its replay is ignored: the copy follows
    }
    m_bSwitching = false;
    CopyAll();
}

void CSIntegerSwitchD::CopyAll() {
    if (!m_pEkvivalencia) return;
    for (int c = 0; c < GetClassCount(); ++c) SetClassValue(c, SourceAt(m_pSource, GetFirstPosition(c)));
}

void CSIntegerSwitchD::HandleEvent(int nCode, CObject* pSender) {
    if (nCode != ScriptEventSourceAttached || !m_pSource || pSender != m_pSource) return;
    const CSIEkvivalencia* pBefore = m_pEkvivalencia;
    JoinEkvivalenciaOf(m_pSource);
    if (m_pEkvivalencia != pBefore && !m_bSwitching) CopyAll();
}

void CSIntegerSwitchD::OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) {
    if (m_bSwitching || nDelta == 0 || pSource != m_pSource || !m_pEkvivalencia) return;
    // Takes the source's present value instead of adding the delta, so the copy cannot drift away
    // from it.
    ForEachMappedClassOnce(this, pSource, nIndex, [this, pSource](int c) { SetClassValue(c, pSource->GetValue(GetFirstPosition(c))); });
}

void CSIntegerSwitchD::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    if (m_pSource) m_pSource->GetRiesenia(request, moves);
}

void CSIntegerSwitchD::GetSources(CFastObList& list) const { AddSourceOnce(list, m_pSource); }

// --- CSSingleCardRequired -----------------------------------------------------------------

CSSingleCardRequired::CSSingleCardRequired(CSInteger* pPrevious, CSInteger* pNext, CFastObList* pOwner) : CSInteger(STypH, pOwner) {
    SetSources(pPrevious, pNext);
}

void CSSingleCardRequired::SetSources(CSInteger* pPrevious, CSInteger* pNext) {
    m_bNeverNegative = true;
    SetSecondSTyp(STypD);
    m_pPrevious = pPrevious;
    m_pNext = pNext;
    for (CSInteger* p : {pPrevious, pNext}) {
        if (!p) continue;
        BindPool(p->GetPool());
        JoinParentShape(*this, p->GetEkvivalencia(), STypD);
    }
    if (pPrevious) pPrevious->AddListener(SIListenerBool, this);
    if (pNext && pNext != pPrevious) pNext->AddListener(SIListenerBool, this);
    RecomputeAll();
}

// The edges of the day count as taken neighbours. With 6 periods, period 0 needs only m_pNext at
// period 1, while period 3 needs m_pPrevious at 2 and m_pNext at 4. Testing the edge first also
// keeps the read from crossing into the neighbouring day.
int CSSingleCardRequired::ComputeAt(int nPosition) const {
    if (!m_pEkvivalencia) return 0;
    const int nH = m_pPool->GetDim(STypH);
    const int h = nPosition % nH;
    const bool bBefore = h == 0 || SourceAt(m_pPrevious, nPosition - 1) > 0;
    const bool bAfter = h == nH - 1 || SourceAt(m_pNext, nPosition + 1) > 0;
    return bBefore && bAfter ? 1 : 0;
}

void CSSingleCardRequired::RecomputeDay(int nPosition) {
    const int nH = m_pPool->GetDim(STypH);
    const int f = UnitStart(*m_pPool, STypD, nPosition);
    for (int h = 0; h < nH; ++h) SetValue(f + h, ComputeAt(f + h));
}

void CSSingleCardRequired::RecomputeAll() {
    ForEachSecondClass(this, [this](int p) { RecomputeDay(p); });
}

void CSSingleCardRequired::HandleEvent(int nCode, CObject* pSender) {
    if (nCode != ScriptEventSourceAttached || !pSender || (pSender != m_pPrevious && pSender != m_pNext)) return;
    const CSIEkvivalencia* pBefore = m_pEkvivalencia;
    // The cast relies on the test above, which lets through only the two stored nodes.
    JoinParentShape(*this, static_cast<CSInteger*>(pSender)->GetEkvivalencia(), STypD);
    if (m_pEkvivalencia != pBefore) RecomputeAll();
}

void CSSingleCardRequired::OnSourceChanged(CSInteger* pSource, int nIndex, int) {
    if (!m_pEkvivalencia || !pSource->m_pEkvivalencia) return;
    ForEachMappedSecond(this, pSource, nIndex, [this](int p) { RecomputeDay(p); });
}

void CSSingleCardRequired::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    if (!m_pEkvivalencia) return;
    const int x = request.m_nPosition;
    const int v = GetValue(x);
    const int t = request.m_nTarget;
    // Stored values are 0 or 1, so the one request that passes is lowering 1 to 0. An at-least
    // request stops either way: a target of 1 on t > 0, a target of 0 on v >= t.
    if (request.m_bAtLeast ? (v >= t || t > 0) : (v <= t || t < 0)) return;
    const int nH = m_pPool->GetDim(STypH);
    const int h = x % nH;
    // Freeing either neighbour is enough to break the condition, so they become two separate
    // moves, not one merged move as in CSIntegerBlok. At an edge of the day only the inner
    // neighbour can be asked.
    if (h > 0 && m_pPrevious) AppendRiesenieToList(CreateRiesenieNepriameSI(m_pPrevious, SRiesenieRequest{x - 1, 0, 0}), moves);
    if (h < nH - 1 && m_pNext) AppendRiesenieToList(CreateRiesenieNepriameSI(m_pNext, SRiesenieRequest{x + 1, 0, 0}), moves);
}

void CSSingleCardRequired::GetSources(CFastObList& list) const {
    AddSourceOnce(list, m_pPrevious);
    AddSourceOnce(list, m_pNext);
}
