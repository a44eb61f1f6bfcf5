/*
 * Moves a source's values along the time axis and sends requests back the opposite way. The
 * constructor, and later the attach event, refine the partition so that one position can stand for
 * its whole class. A source change then writes the source's present value at the moved position,
 * and a request is asked at the position moved back. Both directions go through Move with opposite
 * signs, so they must stay inverse to each other.
 */
#include "engine/expressions/CSIntegerShift.h"

#include <cstdint>

#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerKindUtil.h"

IMPLEMENT_DYNAMIC(CSIntegerTimeShift, CSInteger)
IMPLEMENT_DYNAMIC(CSIntegerDayShift, CSIntegerTimeShift)
IMPLEMENT_DYNAMIC(CSIntegerDayRotate, CSIntegerTimeShift)
IMPLEMENT_DYNAMIC(CSIntegerHodinaShift, CSIntegerTimeShift)

CSIntegerTimeShift::CSIntegerTimeShift(EMode eMode, CSInteger* pSource, int nShift, CFastObList* pOwner)
    : CSInteger(pSource->m_nSTyp, pOwner), m_pSource(pSource), m_nShift(nShift), m_eMode(eMode) {
    if (CSIEkvivalenciaPool* pPool = pSource->GetPool()) {
        BindPool(pPool);
        JoinEkvivalencia(pPool->GetLevelEkvivalencia(eMode == ShiftPeriods ? STypH : STypD));
    }
    pSource->AddListener(SIListenerInt, this);
}

// Periods are adjacent positions and a day is nPeriods positions. With 5 days of 8 periods, moving
// day 4 by 2 gives day 6: a shift returns -1, a rotation wraps to day 1 and returns nPosition -
// 24. The 64-bit sum keeps a large shift from overflowing.
int CSIntegerTimeShift::Move(int nPosition, int nBy) const {
    const CSIEkvivalenciaPool& pool = *m_pPool;
    const int nPeriods = pool.GetDim(STypH);
    if (m_eMode == ShiftPeriods) {
        const std::int64_t h = static_cast<std::int64_t>(pool.GetCoord(STypH, nPosition)) + nBy;
        return h < 0 || h >= nPeriods ? -1 : static_cast<int>(nPosition + h - pool.GetCoord(STypH, nPosition));
    }
    const int nDays = pool.GetDim(STypD);
    const int d = pool.GetCoord(STypD, nPosition);
    std::int64_t nd = static_cast<std::int64_t>(d) + nBy;
    if (m_eMode == RotateDays) {
        nd %= nDays;
        // The remainder keeps the sign of the dividend: -1 % 5 is -1, which becomes day 4.
        if (nd < 0) nd += nDays;
    } else if (nd < 0 || nd >= nDays) {
        return -1;
    }
    return static_cast<int>(nPosition + (nd - d) * nPeriods);
}

bool CSIntegerTimeShift::MovesInsideLevel() const { return m_nSTyp >= (m_eMode == ShiftPeriods ? STypH : STypD); }

void CSIntegerTimeShift::CloseForShift() {
    // The propagation sets the class of a class's moved first position: that is sound only
    // when the move carries whole classes onto whole classes, both ways. Partitions built
    // from the levels are like that already; others (zero unions, tables) are refined here.
    if (!m_pEkvivalencia || !MovesInsideLevel()) return;
    CSIEkvivalencia* pClosed = CloseUnderPositionMaps(
        m_pEkvivalencia, 2, [this](int j, int p) { return j == 0 ? GetTarget(p) : GetShiftedSource(p); });
    if (pClosed != m_pEkvivalencia) SetEkvivalencia(pClosed);
}

void CSIntegerTimeShift::HandleEvent(int nCode, CObject* pSender) {
    JoinOnSourceEvent(nCode, pSender);
    if (nCode != ScriptEventSourceAttached || !m_pEkvivalencia) return;
    // Also when the source had no pool yet at construction.
    JoinEkvivalencia(m_pPool->GetLevelEkvivalencia(m_eMode == ShiftPeriods ? STypH : STypD));
    // Closing comes last, because a later join could split classes again.
    CloseForShift();
}

void CSIntegerTimeShift::OnSourceChanged(CSInteger* pSource, int nIndex, int) {
    ForEachMappedClass(this, pSource, nIndex, [this, pSource](int c) {
        const int p = GetFirstPosition(c);
        const int t = GetTarget(p);
        // The value is copied, not added, so nDelta is unused. A value moved outside the week or
        // day has no target and is dropped.
        if (t >= 0) SetClassValue(GetClassOf(t), pSource->GetValue(p));
    });
}

void CSIntegerTimeShift::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    if (!m_pPool) return;
    // With a day shift of 1, a request at day 3 goes to the source's day 2 with target and
    // direction unchanged.
    const int q = GetShiftedSource(request.m_nPosition);
    if (q < 0) return;
    m_pSource->GetRiesenia(SRiesenieRequest{q, request.m_nTarget, request.m_bAtLeast}, moves);
}

void CSIntegerTimeShift::GetSources(CFastObList& list) const { AddSourceOnce(list, m_pSource); }
