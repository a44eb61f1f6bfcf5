/*
 * Turns the occupancy of a source node into runs of consecutive units inside a parent unit, such
 * as periods in a day. The first unit of a run carries the run's value and the others carry 0.
 * Subclasses keep this scan and change what a run is worth through RunValue, or what counts as
 * occupied through IsOccupied. A change in a source recomputes the affected parent units, while a
 * request to shorten a run is passed to the source as requests to empty single units. Pool and
 * partition must be in place before the node listens to a source, since the first recomputation
 * reads them.
 */
#include "engine/expressions/CSIntegerSequence.h"

#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerKindUtil.h"
#include "engine/expressions/CSIntegerPlacement.h"
#include "engine/expressions/CSIntegerShapeUtil.h"

IMPLEMENT_DYNAMIC(CSIntegerSekvencia, CSInteger)
IMPLEMENT_DYNAMIC(CSIntegerSekvencia_USA_3PERIODS_OR_2DOUBLES, CSIntegerSekvencia)
IMPLEMENT_DYNAMIC(CSIntegerSekvencia_USA_LESSONS, CSIntegerSekvencia)
IMPLEMENT_DYNAMIC(CSIntegerSekvenciaAB, CSIntegerSekvencia)

// --- CSIntegerSekvencia -------------------------------------------------------------------

CSIntegerSekvencia::CSIntegerSekvencia(CSInteger* pSource, CFastObList* pOwner)
    : CSInteger(pSource->m_nSTyp, pOwner), m_pSource(pSource) {
    m_bNeverNegative = true;
    if (HasRuns()) SetSecondSTyp(ParentLevel());
    BindPool(pSource->GetPool());
    JoinSourceShape(pSource);
    pSource->AddListener(SIListenerBool, this);
}

// Leaves m_pSource to the derived class, which binds the pool, joins the shapes and adds the
// listeners itself.
CSIntegerSekvencia::CSIntegerSekvencia(int nSTyp, CFastObList* pOwner) : CSInteger(nSTyp, pOwner) {
    m_bNeverNegative = true;
    if (HasRuns()) SetSecondSTyp(ParentLevel());
}

void CSIntegerSekvencia::JoinSourceShape(const CSInteger* pSource) {
    if (!pSource) return;
    // With runs, a value depends on neighbouring units as well, so the shape is joined at the
    // parent level. Without runs each position stands alone and the source's own partition is
    // enough.
    if (HasRuns())
        JoinParentShape(*this, pSource->GetEkvivalencia(), ParentLevel());
    else
        JoinEkvivalenciaOf(pSource);
}

// Returns -1 after the last unit of the parent, so a run cannot continue into the next one. With 8
// periods, period 7 has no next unit even though a higher position may exist.
int CSIntegerSekvencia::NextUnit(int nPosition) const {
    const int nStride = m_pPool->GetStride(m_nSTyp);
    return m_pPool->GetCoord(m_nSTyp, nPosition) + 1 < m_pPool->GetDim(m_nSTyp) ? nPosition + nStride : -1;
}

int CSIntegerSekvencia::PreviousUnit(int nPosition) const {
    return m_pPool->GetCoord(m_nSTyp, nPosition) > 0 ? nPosition - m_pPool->GetStride(m_nSTyp) : -1;
}

bool CSIntegerSekvencia::IsOccupied(int nPosition) const { return m_pSource && m_pSource->GetValue(nPosition) >= 1; }

int CSIntegerSekvencia::RunValue(int, int nLength) const { return nLength; }

// Computes one position without the stored values of its neighbours. If periods 1, 2, 3 and 5 are
// occupied and RunValue returns the length, period 1 gets 3, periods 2 and 3 get 0, and period 5
// gets 1.
int CSIntegerSekvencia::ScanValueAt(int nPosition) const {
    if (!IsOccupied(nPosition)) return 0;
    if (!HasRuns()) return RunValue(nPosition, 1);
    const int nPrevious = PreviousUnit(nPosition);
    if (nPrevious >= 0 && IsOccupied(nPrevious)) return 0;
    int nLength = 1;
    for (int x = NextUnit(nPosition); x >= 0 && IsOccupied(x); x = NextUnit(x)) ++nLength;
    return RunValue(nPosition, nLength);
}

int CSIntegerSekvencia::ComputeAt(int nPosition) const { return m_pEkvivalencia ? ScanValueAt(nPosition) : 0; }

// Redoes the whole parent because one unit can merge or split runs. With periods 1 and 3 occupied
// the values there are 1, 0, 1; filling period 2 turns them into 3, 0, 0.
void CSIntegerSekvencia::RecomputeParent(int nPosition) {
    // The parent's units are its first position and the next GetDim - 1 at the level's
    // stride (the parent unit starts at the level's coordinate 0).
    const int nStride = m_pPool->GetStride(m_nSTyp);
    int x = UnitStart(*m_pPool, ParentLevel(), nPosition);
    const int nEnd = x + m_pPool->GetDim(m_nSTyp) * nStride;
    while (x < nEnd) {
        if (!Occupied(x)) {
            SetValue(x, 0);
            x += nStride;
            continue;
        }
        int nLength = 1;
        int y = x + nStride;
        for (; y < nEnd && Occupied(y); y += nStride) ++nLength;
        // Units after the first are reset to 0 since they may still hold the value of a run that
        // used to start there.
        for (int k = 1; k < nLength; ++k) SetValue(x + k * nStride, 0);
        SetValue(x, RunValue(x, nLength));
        x = y;
    }
}

void CSIntegerSekvencia::RecomputeAll() {
    if (!m_pEkvivalencia) return;
    if (HasRuns()) {
        ForEachSecondClass(this, [this](int p) { RecomputeParent(p); });
        return;
    }
    // All positions of a class share one value, so its first position can stand for the class.
    for (int c = 0; c < GetClassCount(); ++c) SetClassValue(c, ScanValueAt(GetFirstPosition(c)));
}

void CSIntegerSekvencia::HandleEvent(int nCode, CObject* pSender) {
    if (nCode != ScriptEventSourceAttached || !pSender) return;
    CFastObList sources;
    GetSources(sources);
    if (!sources.Contains(pSender)) return;
    // The partition pointer from before the joins shows whether they changed anything. If it is
    // the same, the stored values still fit and the recomputation is skipped.
    const CSIEkvivalencia* pBefore = m_pEkvivalencia;
    for (CObject* p : sources) JoinSourceShape(static_cast<CSInteger*>(p));
    if (m_pEkvivalencia != pBefore) RecomputeAll();
}

void CSIntegerSekvencia::OnSourceChanged(CSInteger* pSource, int nIndex, int) {
    if (!m_pEkvivalencia || !pSource->m_pEkvivalencia) return;
    if (HasRuns()) {
        ForEachMappedSecond(this, pSource, nIndex, [this](int p) { RecomputeParent(p); });
        return;
    }
    ForEachMappedClassOnce(this, pSource, nIndex, [this](int c) { SetClassValue(c, ScanValueAt(GetFirstPosition(c))); });
}

void CSIntegerSekvencia::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    if (!m_pEkvivalencia || !m_pSource || request.m_bAtLeast) return;
    const int t = request.m_nTarget;
    // Units inside a run hold 0, so they are turned away here and only the start of a run gets
    // past.
    if (t < 0 || t >= GetValue(request.m_nPosition)) return;
    int x = request.m_nPosition;
    // Asks for the first t + 1 units, because emptying unit k leaves a run of length k at this
    // start. For a run of 5 and target 3, units 0 to 3 are asked; emptying unit 4 would still
    // leave 4.
    for (int i = 0; x >= 0 && m_pSource->GetValue(x) > 0 && i <= t; ++i) {
        m_pSource->GetRiesenia(SRiesenieRequest{x, 0, 0}, moves);
        x = HasRuns() ? NextUnit(x) : -1;
    }
}

void CSIntegerSekvencia::GetSources(CFastObList& list) const { AddSourceOnce(list, m_pSource); }

// --- the lesson-aware kinds ---------------------------------------------------------------

IKartaPlacement* FindCardAt(CSInteger* pSource, int nPosition) {
    // Finds the card indirectly: the source is asked how to empty the position, and the card is
    // read from the move. The answer is null unless there is exactly one move and it is a
    // parameter move carrying a card. Two cards on the position, or a locked card for which the
    // source offers no move, therefore count as not found.
    if (!pSource) return nullptr;
    CFastDObList moves;
    pSource->GetRiesenia(SRiesenieRequest{nPosition, 0, 0}, moves);
    if (moves.GetCount() != 1) return nullptr;
    const auto* pMove = DynamicDowncast<CRiesenieParameter>(moves.GetAt(0));
    return pMove ? pMove->m_pKarta : nullptr;
}

IHodinaPlacement* FindLessonAt(CSInteger* pSource, int nPosition) {
    IKartaPlacement* pKarta = FindCardAt(pSource, nPosition);
    return pKarta ? pKarta->GetHodinaPlacement() : nullptr;
}

int CSIntegerSekvencia_USA_3PERIODS_OR_2DOUBLES::RunValue(int nStart, int nLength) const {
    // Only a run of exactly 4 periods can be excused; a run of 3 or 5 keeps its length. The level
    // test also matters for nStart + k below, which relies on the periods of a day having adjacent
    // positions.
    if (nLength != 4 || m_nSTyp != STypH) return nLength;
    IKartaPlacement* aKarty[4];
    for (int k = 0; k < 4; ++k) {
        aKarty[k] = FindCardAt(m_pSource, nStart + k);
        if (!aKarty[k]) return nLength;
    }
    // Periods are paired as first with second and third with fourth. Lessons A A B B give 0, while
    // A B B A gives 4. If any of the four cards is not found, the run keeps its length.
    const bool bTwoDoubles = aKarty[0]->GetHodinaPlacement() == aKarty[1]->GetHodinaPlacement() &&
                             aKarty[2]->GetHodinaPlacement() == aKarty[3]->GetHodinaPlacement();
    return bTwoDoubles ? 0 : nLength;
}

int CSIntegerSekvencia_USA_LESSONS::RunValue(int nStart, int nLength) const {
    if (m_nSTyp != STypH) return nLength;
    // Counts stretches of the same lesson rather than distinct lessons: A A B gives 2 and A B A
    // gives 3.
    int nCount = 1;
    IHodinaPlacement* pPrevious = FindLessonAt(m_pSource, nStart);
    for (int k = 1; k < nLength; ++k) {
        IHodinaPlacement* pLesson = FindLessonAt(m_pSource, nStart + k);
        // A period whose card cannot be found always counts as a new lesson.
        if (!pLesson || pLesson != pPrevious) ++nCount;
        pPrevious = pLesson;
    }
    return nCount;
}

void CSIntegerSekvencia_USA_LESSONS::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    if (!m_pEkvivalencia || !m_pSource || request.m_bAtLeast) return;
    const int t = request.m_nTarget;
    if (t < 0 || t >= GetValue(request.m_nPosition)) return;
    // Visits the whole run instead of t + 1 units, because the value counts lessons and not
    // periods. For A A B with target 1, stopping after two units would miss the third period,
    // where removing B brings the count down to 1.
    for (int x = request.m_nPosition; x >= 0 && m_pSource->GetValue(x) >= 1; x = HasRuns() ? NextUnit(x) : -1)
        m_pSource->GetRiesenia(SRiesenieRequest{x, 0, 0}, moves);
}

// --- CSIntegerSekvenciaAB -----------------------------------------------------------------

CSIntegerSekvenciaAB::CSIntegerSekvenciaAB(int nSTyp, CSInteger* pB, CFastObList* pOwner)
    : CSIntegerSekvencia(nSTyp, pOwner), m_pSourceB(pB) {
    m_bPlainOccupancy = false;  // occupied where A or B is
    // B's partition is in before A replays: the first runs read B.
    if (pB) {
        BindPool(pB->GetPool());
        JoinSourceShape(pB);
    }
}

CSIntegerSekvenciaAB::CSIntegerSekvenciaAB(CSInteger* pA, CSInteger* pB, CFastObList* pOwner)
    : CSIntegerSekvenciaAB(pA->m_nSTyp, pB, pOwner) {
    SetSourceA(pA);
    // The delegated constructor only joins B's shape. Listening to B starts here, once A is in
    // place, so a change of B is evaluated with both sources known. pB may be null, but pA may
    // not, as its level is read before the body runs.
    if (pB) pB->AddListener(SIListenerBool, this);
}

void CSIntegerSekvenciaAB::SetSourceA(CSInteger* pA) {
    // Set before AddListener below, because values computed from then on read A through this
    // member.
    m_pSource = pA;
    if (!pA) return;
    BindPool(pA->GetPool());
    JoinSourceShape(pA);
    JoinSourceShape(m_pSourceB);
    pA->AddListener(SIListenerBool, this);
}

bool CSIntegerSekvenciaAB::IsOccupied(int nPosition) const {
    return (m_pSource && m_pSource->GetValue(nPosition) >= 1) || (m_pSourceB && m_pSourceB->GetValue(nPosition) >= 1);
}

// A run has its length as value only if both sources occur in it, in the same unit or in different
// ones. A in periods 1 and 2 with B in 3 gives 3; A alone in all three gives 0.
int CSIntegerSekvenciaAB::RunValue(int nStart, int nLength) const {
    bool bHasA = false;
    bool bHasB = false;
    int x = nStart;
    for (int k = 0; k < nLength && x >= 0; ++k) {
        bHasA = bHasA || (m_pSource && m_pSource->GetValue(x) >= 1);
        bHasB = bHasB || (m_pSourceB && m_pSourceB->GetValue(x) >= 1);
        x = HasRuns() ? NextUnit(x) : -1;
    }
    return bHasA && bHasB ? nLength : 0;
}

void CSIntegerSekvenciaAB::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    if (!m_pEkvivalencia || request.m_bAtLeast) return;
    const int t = request.m_nTarget;
    if (t < 0 || t >= GetValue(request.m_nPosition)) return;
    int c = request.m_nPosition;
    for (int i = 0; c >= 0 && i <= t; ++i) {
        const bool bA = m_pSource && m_pSource->GetValue(c) >= 1;
        const bool bB = m_pSourceB && m_pSourceB->GetValue(c) >= 1;
        if (!bA && !bB) break;  // the run ended
        // A unit is asked only when one source holds it. Where both do, emptying one would leave
        // the unit occupied and the run just as long, so it is passed over but still uses up one
        // of the t + 1 steps.
        if (!bA)
            m_pSourceB->GetRiesenia(SRiesenieRequest{c, 0, 0}, moves);
        else if (!bB)
            m_pSource->GetRiesenia(SRiesenieRequest{c, 0, 0}, moves);
        c = HasRuns() ? NextUnit(c) : -1;
    }
}

// Reporting both sources lets the inherited HandleEvent react when either of them is attached, and
// join the shapes of both.
void CSIntegerSekvenciaAB::GetSources(CFastObList& list) const {
    AddSourceOnce(list, m_pSource);
    AddSourceOnce(list, m_pSourceB);
}
