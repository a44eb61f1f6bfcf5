// Value operations of CSInteger on a node's values as a whole: bulk updates (all
// through the change step, class by class in increasing order, skipping
// differences of 0), fills from masks and time-off grids, scans and comparisons.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSInteger.h"
#include "model/CRok.h"
#include "model/PositionMask.h"
#include "records/CVolno.h"

namespace {

bool MaskHas(int nMask, int nCoord) { return (static_cast<std::uint32_t>(nMask) >> (nCoord & 31)) & 1u; }

/// The other node's value at a position; 0 where it has none (unbound, or another pool
/// with fewer positions).
int ValueAt(const CSInteger* pNode, int nPosition) {
    const CSIEkvivalencia* p = pNode->GetEkvivalencia();
    if (!p || nPosition >= p->GetPositionCount()) return 0;
    return pNode->GetValue(nPosition);
}

}  // namespace

void CSInteger::ApplyClassValueChange(int nClass, int nDelta) { ApplyChange(nClass, nDelta); }

void CSInteger::SetAllValues(int nValue) {
    // Frozen, every class's SetClassValue would return at once: the loop is skipped.
    if (IsFrozen()) return;
    const int nClasses = GetClassCount();
    for (int c = 0; c < nClasses; ++c) SetClassValue(c, nValue);
}

void CSInteger::JoinForCopy(const CSInteger* pOther, bool bTestPool) {
    if (!m_pEkvivalencia && pOther->m_pPool) BindPool(pOther->m_pPool);
    if (!pOther->m_pEkvivalencia) return;
    if (!bTestPool || pOther->m_pPool == m_pPool) JoinEkvivalenciaOf(pOther);
}

void CSInteger::AssignFrom(const CSInteger* pOther) {
    if (!pOther) return;
    JoinForCopy(pOther, true);
    const int nClasses = GetClassCount();
    for (int c = 0; c < nClasses; ++c) SetClassValue(c, ValueAt(pOther, GetFirstPosition(c)));
}

void CSInteger::CopyValuesFrom(const CSInteger* pOther) {
    if (!pOther) return;
    JoinForCopy(pOther, false);
    const int nClasses = GetClassCount();
    for (int c = 0; c < nClasses; ++c) SetClassValue(c, ValueAt(pOther, GetFirstPosition(c)));
}

void CSInteger::SetOneWhere(const CSInteger* pOther) {
    if (!pOther) return;
    JoinForCopy(pOther, true);
    const int nClasses = GetClassCount();
    for (int c = 0; c < nClasses; ++c)
        if (ValueAt(pOther, GetFirstPosition(c)) >= 1) SetClassValue(c, 1);
}

void CSInteger::AddValuesOf(const CSInteger* pOther) {
    if (!pOther || IsFrozen()) return;
    JoinForCopy(pOther, true);
    const int nClasses = GetClassCount();
    for (int c = 0; c < nClasses; ++c) {
        const int v = ValueAt(pOther, GetFirstPosition(c));
        if (v != 0) ApplyChange(c, v);
    }
}

void CSInteger::AddOverDays(int nTermMask, int nWeekMask, int nDayMask, int nFirstPeriod, int nPeriodCount, int nDelta) {
    if (!m_pEkvivalencia || IsFrozen()) return;
    const CSIEkvivalenciaPool& pool = *m_pPool;
    const int nH = pool.GetDim(STypH);
    const int nFrom = std::max(nFirstPeriod, 0);
    const int nTo = std::min(nFirstPeriod + std::max(nPeriodCount, 0), nH);
    // Each class receives the delta once, however many selected positions it holds.
    std::vector<bool> applied(static_cast<std::size_t>(GetClassCount()), false);
    for (int t = 0; t < pool.GetDim(STypT); ++t) {
        if (!MaskHas(nTermMask, t)) continue;
        for (int w = 0; w < pool.GetDim(STypW); ++w) {
            if (!MaskHas(nWeekMask, w)) continue;
            for (int d = 0; d < pool.GetDim(STypD); ++d) {
                if (!MaskHas(nDayMask, d)) continue;
                for (int h = nFrom; h < nTo; ++h) {
                    const int c = GetClassOf(pool.GetPosition(t, w, d, h));
                    if (applied[static_cast<std::size_t>(c)]) continue;
                    applied[static_cast<std::size_t>(c)] = true;
                    ApplyChange(c, nDelta);
                }
            }
        }
    }
}

void CSInteger::SetMaskValues(CSIEkvivalenciaPool* pPool, int, int nMask) {
    BindPool(pPool);
    if (!m_pPool) return;
    const int nDim = m_pPool->GetDim(m_nSTyp);
    bool bAll = true;
    for (int j = 0; j < nDim && bAll; ++j) bAll = MaskHas(nMask, j);
    if (bAll) {
        SetAllValues(1);
        return;
    }
    SetEkvivalencia(m_pPool->GetLevelEkvivalencia(m_nSTyp));
    const int nStride = m_pPool->GetStride(m_nSTyp);
    for (int j = 0; j < nDim; ++j)
        if (MaskHas(nMask, j)) SetClassValue(GetClassOf(j * nStride), 1);
    ShrinkEkvivalencia();
}

void CSInteger::RefineToFullLevel() {
    SetEkvivalencia(m_pEkvivalencia->CombineWith(m_pPool->GetFullEkvivalencia()->ProjectToLevel(m_nSTyp)));
}

void CSInteger::SetFromVolno(CVolno* pVolno) {
    if (!pVolno || !m_pEkvivalencia) return;
    RefineToFullLevel();
    const CSIEkvivalenciaPool& pool = *m_pPool;
    const int nClasses = GetClassCount();
    for (int c = 0; c < nClasses; ++c) {
        const int p = GetFirstPosition(c);
        const int v = pVolno->MinCellAt(pool.GetCoord(STypT, p), pool.GetCoord(STypW, p), pool.GetCoord(STypD, p),
                                        pool.GetCoord(STypH, p));
        SetClassValue(c, v);
    }
    ShrinkEkvivalencia();
}

void CSInteger::SetFromVolnoRange(CAlgoritmusBase* pAlgoritmus, CVolno* pVolno, int nLow, int nHigh) {
    SetAlgoritmus(pAlgoritmus);
    if (!pVolno || !m_pEkvivalencia) return;
    if (IsFreshZeroNode() && !AnyVolnoCellInRange(pVolno, nLow, nHigh)) {
        // Refined to every position, left at zeros and shrunk back, the node would end on the
        // year's one class with the value 0, as it is: the model build makes many of these
        // (a time-off grid that has no cell in the range), and the round trip cost two
        // partitions' worth of copying each.
        FreeDependentJit();
        m_bPrepared = false;
        return;
    }
    RefineToFullLevel();
    const CSIEkvivalenciaPool& pool = *m_pPool;
    const int nClasses = GetClassCount();
    for (int c = 0; c < nClasses; ++c) {
        const int p = GetFirstPosition(c);
        const int v = pVolno->MinCellAt(pool.GetCoord(STypT, p), pool.GetCoord(STypW, p), pool.GetCoord(STypD, p),
                                        pool.GetCoord(STypH, p));
        if (v >= nLow && v <= nHigh) SetClassValue(c, 1);
    }
    ShrinkEkvivalencia();
}

bool CSInteger::IsFreshZeroNode() const {
    return m_nIntListenerCount == 0 && m_BoolListeners.IsEmpty() && m_pPool &&
           m_pEkvivalencia == m_pPool->GetLevelEkvivalencia(STypY) && m_pValues[0] == 0;
}

bool CSInteger::AnyVolnoCellInRange(CVolno* pVolno, int nLow, int nHigh) const {
    CSIEkvivalenciaPool& pool = *m_pPool;
    const CSIEkvivalencia* pFull = pool.GetFullEkvivalencia()->ProjectToLevel(m_nSTyp);
    // A level of one class refines nothing: the long way keeps the partition it combines.
    if (pFull->GetClassCount() <= 1) return true;
    CVolno::CMinCellReader cells(*pVolno);
    for (int c = 0; c < pFull->GetClassCount(); ++c) {
        const int p = pFull->GetFirstPosition(c);
        const int v = cells.MinCellAt(pool.GetCoord(STypT, p), pool.GetCoord(STypW, p), pool.GetCoord(STypD, p),
                                      pool.GetCoord(STypH, p));
        if (v >= nLow && v <= nHigh) return true;
    }
    return false;
}

// --- queries --------------------------------------------------------------------------

int CSInteger::GetMaxValue() const {
    const int nClasses = GetClassCount();
    if (nClasses == 0) return 0;
    const int* p = m_pValues;
    int nMax = p[0];
    for (int c = 1; c < nClasses; ++c) nMax = std::max(nMax, p[c]);
    return nMax;
}

int CSInteger::GetMinValue() const {
    const int nClasses = GetClassCount();
    if (nClasses == 0) return 0;
    const int* p = m_pValues;
    int nMin = p[0];
    for (int c = 1; c < nClasses; ++c) nMin = std::min(nMin, p[c]);
    return nMin;
}

int CSInteger::GetMinPositiveValue() const {
    const int nClasses = GetClassCount();
    int nMin = 0;
    for (int c = 0; c < nClasses; ++c) {
        const int v = m_pValues[static_cast<std::size_t>(c)];
        if (v > 0 && (nMin == 0 || v < nMin)) nMin = v;
    }
    return nMin;
}

namespace {

/// The coordinates below nCount whose bit (coordinate mod 32) the mask sets, as a bit set
/// of at most 32 coordinates; false when the level has more than 32 coordinates.
bool DayScanSelectedBits(int nMask, int nCount, std::uint32_t& nBits) {
    if (nCount > 32) return false;
    const std::uint32_t nAll = nCount >= 32 ? ~0u : (1u << nCount) - 1u;
    nBits = static_cast<std::uint32_t>(nMask) & nAll;
    return true;
}

/// The usual day scan of the placement tests, one term, one week and one day (a card's
/// tentative place), without the general walk's set-up: 1 with the selected day's row of the
/// class table and its periods nFrom..nTo-1, 0 when nothing is selected, -1 when the masks
/// select more (or a level has more than 32 coordinates): the general walk then.
inline int SingleDayScan(const CSIEkvivalenciaPool& pool, const int* pClass, int nTermMask, int nWeekMask, int nDayMask,
                         int nFirstPeriod, int nPeriodCount, const int*& pDayClass, int& nFrom, int& nTo) {
    const auto t = static_cast<std::uint32_t>(nTermMask);
    const auto w = static_cast<std::uint32_t>(nWeekMask);
    const auto d = static_cast<std::uint32_t>(nDayMask);
    // Not std::has_single_bit: without a popcount instruction in the target it is a call.
    if (t == 0 || w == 0 || d == 0 || ((t & (t - 1)) | (w & (w - 1)) | (d & (d - 1))) != 0) return -1;
    const int nT = pool.GetDim(STypT);
    const int nW = pool.GetDim(STypW);
    const int nD = pool.GetDim(STypD);
    if (nT > 32 || nW > 32 || nD > 32) return -1;
    const int nTerm = std::countr_zero(t);
    const int nWeek = std::countr_zero(w);
    const int nDay = std::countr_zero(d);
    nFrom = std::max(nFirstPeriod, 0);
    nTo = std::min(nFirstPeriod + std::max(nPeriodCount, 1), pool.GetDim(STypH));
    if (nTerm >= nT || nWeek >= nW || nDay >= nD || nFrom >= nTo) return 0;
    pDayClass = pClass + nTerm * pool.GetStride(STypT) + nWeek * pool.GetStride(STypW) + nDay * pool.GetStride(STypD);
    return 1;
}

}  // namespace

template <class F>
void CSInteger::ForEachDayScanPosition(int nTermMask, int nWeekMask, int nDayMask, int nFirstPeriod, int nPeriodCount,
                                       F&& f) const {
    // The placement tests call this for every tentative position: the bounds, strides and
    // tables are read once, the selected coordinates are walked bit by bit (usually one day
    // of one week), and each selected day reads its periods in one run.
    const int* pClass = m_pClassTable;
    if (!pClass) return;
    const int* pValues = m_pValues;
    const CSIEkvivalenciaPool& pool = *m_pPool;
    const int nT = pool.GetDim(STypT);
    const int nW = pool.GetDim(STypW);
    const int nD = pool.GetDim(STypD);
    const int nH = pool.GetDim(STypH);
    const int nStrideT = pool.GetStride(STypT);
    const int nStrideW = pool.GetStride(STypW);
    const int nStrideD = pool.GetStride(STypD);
    // At least the first period is read; periods outside the day are not.
    const int nFrom = std::max(nFirstPeriod, 0);
    const int nTo = std::min(nFirstPeriod + std::max(nPeriodCount, 1), nH);
    if (nFrom >= nTo) return;
    auto scanDay = [&](int nDayStart) {
        const int* pDayClass = pClass + nDayStart;
        for (int h = nFrom; h < nTo; ++h) f(pValues[static_cast<std::size_t>(pDayClass[h])]);
    };
    std::uint32_t nTermBits = 0;
    std::uint32_t nWeekBits = 0;
    std::uint32_t nDayBits = 0;
    if (DayScanSelectedBits(nTermMask, nT, nTermBits) && DayScanSelectedBits(nWeekMask, nW, nWeekBits) &&
        DayScanSelectedBits(nDayMask, nD, nDayBits)) {
        for (std::uint32_t tb = nTermBits; tb; tb &= tb - 1) {
            const int nTermStart = std::countr_zero(tb) * nStrideT;
            for (std::uint32_t wb = nWeekBits; wb; wb &= wb - 1) {
                const int nWeekStart = nTermStart + std::countr_zero(wb) * nStrideW;
                for (std::uint32_t db = nDayBits; db; db &= db - 1) scanDay(nWeekStart + std::countr_zero(db) * nStrideD);
            }
        }
        return;
    }
    // A level of more than 32 coordinates: the masks repeat every 32 coordinates.
    for (int t = 0; t < nT; ++t) {
        if (!MaskHas(nTermMask, t)) continue;
        for (int w = 0; w < nW; ++w) {
            if (!MaskHas(nWeekMask, w)) continue;
            for (int d = 0; d < nD; ++d)
                if (MaskHas(nDayMask, d)) scanDay(t * nStrideT + w * nStrideW + d * nStrideD);
        }
    }
}

int CSInteger::GetMaxOverDays(int nTermMask, int nWeekMask, int nDayMask, int nFirstPeriod, int nPeriodCount) const {
    int nMax = kSIEmptyMax;
    if (!m_pClassTable) return nMax;
    const int* pDayClass = nullptr;
    int nFrom = 0;
    int nTo = 0;
    switch (SingleDayScan(*m_pPool, m_pClassTable, nTermMask, nWeekMask, nDayMask, nFirstPeriod, nPeriodCount, pDayClass,
                          nFrom, nTo)) {
    case 0: return nMax;
    case 1:
        for (int h = nFrom; h < nTo; ++h) nMax = std::max(nMax, m_pValues[static_cast<std::size_t>(pDayClass[h])]);
        return nMax;
    default: break;
    }
    ForEachDayScanPosition(nTermMask, nWeekMask, nDayMask, nFirstPeriod, nPeriodCount,
                           [&nMax](int v) { nMax = std::max(nMax, v); });
    return nMax;
}

int CSInteger::GetMinOverDays(int nTermMask, int nWeekMask, int nDayMask, int nFirstPeriod, int nPeriodCount) const {
    int nMin = kSIEmptyMin;
    if (!m_pClassTable) return nMin;
    const int* pDayClass = nullptr;
    int nFrom = 0;
    int nTo = 0;
    switch (SingleDayScan(*m_pPool, m_pClassTable, nTermMask, nWeekMask, nDayMask, nFirstPeriod, nPeriodCount, pDayClass,
                          nFrom, nTo)) {
    case 0: return nMin;
    case 1:
        for (int h = nFrom; h < nTo; ++h) nMin = std::min(nMin, m_pValues[static_cast<std::size_t>(pDayClass[h])]);
        return nMin;
    default: break;
    }
    ForEachDayScanPosition(nTermMask, nWeekMask, nDayMask, nFirstPeriod, nPeriodCount,
                           [&nMin](int v) { nMin = std::min(nMin, v); });
    return nMin;
}

int CSInteger::GetMaxInDay(int nDay, int nFirstPeriod, int nPeriodCount) const {
    int nMax = kSIEmptyMax;
    if (!m_pEkvivalencia) return nMax;
    const int nH = m_pPool->GetDim(STypH);
    if (nDay < 0 || nDay >= m_pPool->GetPositionCount() / nH) return nMax;
    const int nFrom = std::max(nFirstPeriod, 0);
    const int nTo = std::min(nFirstPeriod + std::max(nPeriodCount, 1), nH);
    for (int h = nFrom; h < nTo; ++h) nMax = std::max(nMax, GetValue(nDay * nH + h));
    return nMax;
}

bool CSInteger::HasSameValues(const CSInteger* pOther) const {
    if (!pOther) return false;
    if (!m_pEkvivalencia && !pOther->m_pEkvivalencia) return true;
    if (m_pEkvivalencia && pOther->m_pEkvivalencia && m_pPool == pOther->m_pPool) {
        CSIEkvivalencia* pBoth = m_pEkvivalencia->CombineWith(pOther->m_pEkvivalencia);
        for (int c = 0; c < pBoth->GetClassCount(); ++c) {
            const int p = pBoth->GetFirstPosition(c);
            if (GetValue(p) != pOther->GetValue(p)) return false;
        }
        return true;
    }
    // One side unbound (0 everywhere) or nodes of two pools: compare position by position.
    const CSInteger* pBound = m_pEkvivalencia ? this : pOther;
    const CSInteger* pRest = pBound == this ? pOther : this;
    const int nPositions = pBound->m_pEkvivalencia->GetPositionCount();
    if (pRest->m_pEkvivalencia && pRest->m_pEkvivalencia->GetPositionCount() != nPositions) return false;
    for (int p = 0; p < nPositions; ++p)
        if (pBound->GetValue(p) != ValueAt(pRest, p)) return false;
    return true;
}

bool CSInteger::HasSameDayPatternInWeek(int nTerm, int nWeek, const CRok* pRok) const {
    if (!m_pEkvivalencia) return true;
    const CSIEkvivalenciaPool& pool = *m_pPool;
    if (nTerm < 0 || nTerm >= pool.GetDim(STypT) || nWeek < 0 || nWeek >= pool.GetDim(STypW)) return true;
    const int h0 = pRok && pRok->m_nZeroPeriodOff == 1 ? 1 : 0;
    for (int d = 0; d < pool.GetDim(STypD); ++d)
        for (int h = h0; h < pool.GetDim(STypH); ++h)
            if ((GetValue(pool.GetPosition(nTerm, nWeek, d, h)) > 0) != (GetValue(pool.GetPosition(nTerm, nWeek, 0, h)) > 0))
                return false;
    return true;
}

bool CSInteger::HasSameDayPattern(int nTerm, const CRok* pRok) const {
    if (!m_pEkvivalencia) return true;
    for (int w = 0; w < m_pPool->GetDim(STypW); ++w)
        if (!HasSameDayPatternInWeek(nTerm, w, pRok)) return false;
    return true;
}
