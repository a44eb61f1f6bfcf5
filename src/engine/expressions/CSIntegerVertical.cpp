/*
 * Counts where a source is at least 1 and gathers the counts per unit of a chosen level. The first
 * node groups by its own partition through a table from source classes to node classes, which is
 * rebuilt, with a full recount, when the source attaches again. The other two start from the
 * source's partition, refine it by levels, and send each class's change to one collecting
 * position: the unit's first day, or unit 0. The partition has to be settled before changes
 * arrive, since they are applied by class number.
 */
#include "engine/expressions/CSIntegerVertical.h"

#include <algorithm>

#include "engine/expressions/CRiesenieNepriame.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerKindUtil.h"

IMPLEMENT_DYNAMIC(CSIntegerVerticalSumBool, CSInteger)
IMPLEMENT_DYNAMIC(CSIntegerVerticalSumBoolMonday, CSInteger)
IMPLEMENT_DYNAMIC(CSIntegerVerticalSumBoolToFirst, CSInteger)

// --- grouping by partition ----------------------------------------------------------------

CSIntegerVerticalSumBool::CSIntegerVerticalSumBool(int nSTyp, int nCountedLevel, CFastObList* pOwner)
    : CSInteger(nSTyp, pOwner), m_nCountedLevel(std::clamp(nCountedLevel, 0, kLevelCount - 1)) {}

void CSIntegerVerticalSumBool::SetSource(CSInteger* pSource) {
    m_pSource = pSource;
    // Off while the listener is being added: an attach event then would make HandleEvent recount,
    // and the replay would add the same values again.
    m_bWired = false;
    if (CSIEkvivalenciaPool* pPool = pSource->GetPool()) {
        BindPool(pPool);
        JoinEkvivalencia(pPool->GetLevelEkvivalencia(STypH));
        JoinEkvivalencia(pPool->GetLevelEkvivalencia(m_nCountedLevel));
    }
    BuildRows();
    pSource->AddListener(SIListenerBool, this);  // the replay counts the present values
    m_bWired = true;
}

// Row i, m_rowData from m_rowStart[i] up to m_rowStart[i + 1], lists the node classes that source
// class i touches. If class 0 has positions in groups 0, 2, 0 and class 1 in group 2, m_rowStart
// is {0, 2, 3} and m_rowData {0, 2, 2}.
void CSIntegerVerticalSumBool::BuildRows() {
    m_rowStart.assign(1, 0);
    m_rowData.clear();
    const CSIEkvivalencia* pSourcePartition = m_pSource ? m_pSource->GetEkvivalencia() : nullptr;
    // While unbound, m_rowStart stays {0}: there are no rows, so OnSourceChanged drops every
    // change.
    if (!pSourcePartition || !m_pEkvivalencia) return;
    const int nClasses = pSourcePartition->GetClassCount();
    std::vector<int> lastRow(static_cast<std::size_t>(GetClassCount()), -1);
    for (int i = 0; i < nClasses; ++i) {
        for (int p = pSourcePartition->GetFirstPosition(i); p >= 0; p = pSourcePartition->GetNextPosition(p)) {
            const int g = GetClassOf(p);
            // lastRow[g] is the last source class that listed g, so repeats are found without
            // clearing anything between classes.
            if (lastRow[static_cast<std::size_t>(g)] == i) continue;
            lastRow[static_cast<std::size_t>(g)] = i;
            m_rowData.push_back(g);
        }
        m_rowStart.push_back(static_cast<int>(m_rowData.size()));
    }
}

// Replaces the values instead of adding to them, so earlier counts do not matter. A source class
// adds 1 to each group it touches, however large its value or many its positions there.
void CSIntegerVerticalSumBool::Recount() {
    std::vector<int> counts(static_cast<std::size_t>(GetClassCount()), 0);
    const int nSourceClasses = static_cast<int>(m_rowStart.size()) - 1;
    for (int i = 0; i < nSourceClasses; ++i) {
        if (m_pSource->GetClassValue(i) < 1) continue;
        for (int k = m_rowStart[static_cast<std::size_t>(i)]; k < m_rowStart[static_cast<std::size_t>(i) + 1]; ++k)
            ++counts[static_cast<std::size_t>(m_rowData[static_cast<std::size_t>(k)])];
    }
    for (int g = 0; g < GetClassCount(); ++g) SetClassValue(g, counts[static_cast<std::size_t>(g)]);
}

void CSIntegerVerticalSumBool::HandleEvent(int nCode, CObject* pSender) {
    // The node counts the source's classes: when they change, so do the counts.
    if (nCode != ScriptEventSourceAttached || !m_bWired || pSender != m_pSource) return;
    // Catches up for a source that had no pool yet in SetSource.
    if (!m_pEkvivalencia) {
        if (CSIEkvivalenciaPool* pPool = m_pSource->GetPool()) {
            BindPool(pPool);
            JoinEkvivalencia(pPool->GetLevelEkvivalencia(STypH));
            JoinEkvivalencia(pPool->GetLevelEkvivalencia(m_nCountedLevel));
        }
    }
    BuildRows();
    Recount();
}

void CSIntegerVerticalSumBool::OnSourceChanged(CSInteger*, int nIndex, int nDelta) {
    if (nDelta == 0 || nIndex + 1 >= static_cast<int>(m_rowStart.size())) return;
    for (int k = m_rowStart[static_cast<std::size_t>(nIndex)]; k < m_rowStart[static_cast<std::size_t>(nIndex) + 1]; ++k)
        ApplyChange(m_rowData[static_cast<std::size_t>(k)], nDelta);
}

void CSIntegerVerticalSumBool::GetSources(CFastObList& list) const { AddSourceOnce(list, m_pSource); }

// --- collected at the first day -----------------------------------------------------------

CSIntegerVerticalSumBoolMonday::CSIntegerVerticalSumBoolMonday(int nCountedLevel, CSInteger* pSource, CFastObList* pOwner)
    : CSInteger(STypH, pOwner), m_pSource(pSource), m_nCountedLevel(std::clamp(nCountedLevel, 0, static_cast<int>(STypD))) {
    if (CSIEkvivalenciaPool* pPool = pSource->GetPool()) {
        BindPool(pPool);
        JoinEkvivalenciaOf(pSource);
        JoinLevels();
    }
    pSource->AddListener(SIListenerBool, this);
}

// The collect position is worked out from a class's first position alone, so the partition is
// refined by the period and by each level from the counted one to the day.
void CSIntegerVerticalSumBoolMonday::JoinLevels() {
    JoinEkvivalencia(m_pPool->GetLevelEkvivalencia(STypH));
    for (int l = m_nCountedLevel; l <= STypD; ++l) JoinEkvivalencia(m_pPool->GetLevelEkvivalencia(l));
}

// Strides count positions: a stride of 50 with 10 periods a day is 5 days.
int CSIntegerVerticalSumBoolMonday::GetDaysPerUnit() const {
    return m_pPool->GetStride(m_nCountedLevel) / m_pPool->GetDim(STypH);
}

// The same period on the unit's first day. With 10 periods and a stride of 50, position 73 has
// unit start 50 and period 3, giving 53.
int CSIntegerVerticalSumBoolMonday::GetCollectPosition(int nPosition) const {
    return UnitStart(*m_pPool, m_nCountedLevel, nPosition) + m_pPool->GetCoord(STypH, nPosition);
}

void CSIntegerVerticalSumBoolMonday::HandleEvent(int nCode, CObject* pSender) {
    // Comes first because it may bind a node built over a source without a pool, and JoinLevels
    // needs that pool.
    JoinOnSourceEvent(nCode, pSender);
    if (nCode != ScriptEventSourceAttached || !m_pEkvivalencia) return;
    JoinLevels();  // also when the source had no pool yet at construction
    // A class's count goes to the class of its collect position once per class: sound when
    // every day of a unit carries whole classes onto whole classes.
    const int nPeriods = m_pPool->GetDim(STypH);
    CSIEkvivalencia* pClosed = CloseUnderPositionMaps(m_pEkvivalencia, GetDaysPerUnit(), [this, nPeriods](int i, int p) {
        return GetCollectPosition(p) + i * nPeriods;
    });
    if (pClosed != m_pEkvivalencia) SetEkvivalencia(pClosed);
}

// Each node class under the source class passes nDelta on separately. If period 3 reaches 1 on
// three days of a unit, in three separate classes, the first day's period 3 goes up by 3.
void CSIntegerVerticalSumBoolMonday::OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) {
    if (nDelta == 0) return;
    ForEachMappedClass(this, pSource, nIndex,
                       [this, nDelta](int c) { ApplyChange(GetClassOf(GetCollectPosition(GetFirstPosition(c))), nDelta); });
}

std::string CSIntegerVerticalSumBoolMonday::ToString() const {
    return CSInteger::ToString() + "\n\nstypVertical: " + GetLevelLetter(m_nCountedLevel) + "\n";
}

void CSIntegerVerticalSumBoolMonday::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    if (!m_pEkvivalencia) return;
    if (ProposeStepMove(request, moves)) return;
    // Any day of the unit leads to the same candidates: with 10 periods and 5 days, a request at
    // 73 tries 53, 63, 73, 83 and 93.
    const int nFirst = GetCollectPosition(request.m_nPosition);
    const int nPeriods = m_pPool->GetDim(STypH);
    for (int i = 0; i < GetDaysPerUnit(); ++i) {
        const int q = nFirst + i * nPeriods;
        if (m_pSource->GetValue(q) > 0) moves.Add(CreateRiesenieNepriameSI(m_pSource, SRiesenieRequest{q, 0, 0}));
    }
}

void CSIntegerVerticalSumBoolMonday::GetSources(CFastObList& list) const { AddSourceOnce(list, m_pSource); }

// --- collected at unit 0 ------------------------------------------------------------------

CSIntegerVerticalSumBoolToFirst::CSIntegerVerticalSumBoolToFirst(int nCountedLevel, CSInteger* pSource, CFastObList* pOwner)
    : CSInteger(pSource->m_nSTyp, pOwner), m_pSource(pSource), m_nCountedLevel(std::clamp(nCountedLevel, 0, pSource->m_nSTyp)) {
    JoinEkvivalenciaOf(pSource);
    // Without a pool there are no level partitions to join; HandleEvent joins them once the source
    // attaches.
    if (m_pPool) JoinLevels();
    pSource->AddListener(SIListenerBool, this);
}

void CSIntegerVerticalSumBoolToFirst::JoinLevels() {
    for (int l = m_nCountedLevel; l <= m_nSTyp; ++l) JoinEkvivalencia(m_pPool->GetLevelEkvivalencia(l));
}

// Takes out the counted level's coordinate and keeps the rest: with a stride of 50, position 73 at
// coordinate 1 becomes 23.
int CSIntegerVerticalSumBoolToFirst::GetCollectPosition(int nPosition) const {
    return nPosition - m_pPool->GetCoord(m_nCountedLevel, nPosition) * m_pPool->GetStride(m_nCountedLevel);
}

void CSIntegerVerticalSumBoolToFirst::HandleEvent(int nCode, CObject* pSender) {
    JoinOnSourceEvent(nCode, pSender);
    if (nCode != ScriptEventSourceAttached || !m_pEkvivalencia) return;
    JoinLevels();  // also when the source had no pool yet at construction
    const int nStride = m_pPool->GetStride(m_nCountedLevel);
    // Map u sends a position to its counterpart in unit u; u = 0 is the collect position that
    // OnSourceChanged relies on.
    CSIEkvivalencia* pClosed = CloseUnderPositionMaps(m_pEkvivalencia, m_pPool->GetDim(m_nCountedLevel),
                                                      [this, nStride](int u, int p) { return GetCollectPosition(p) + u * nStride; });
    if (pClosed != m_pEkvivalencia) SetEkvivalencia(pClosed);
}

void CSIntegerVerticalSumBoolToFirst::OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) {
    if (nDelta == 0) return;
    ForEachMappedClass(this, pSource, nIndex,
                       [this, nDelta](int c) { ApplyChange(GetClassOf(GetCollectPosition(GetFirstPosition(c))), nDelta); });
}

std::string CSIntegerVerticalSumBoolToFirst::ToString() const {
    return CSInteger::ToString() + "\n\nstypToFirst: " + GetLevelLetter(m_nCountedLevel) + "\n";
}

void CSIntegerVerticalSumBoolToFirst::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    if (!m_pEkvivalencia) return;
    if (ProposeStepMove(request, moves)) return;
    // A request in any unit is answered from all of them: with a stride of 50 and 4 units, 73
    // tries 23, 73, 123 and 173, and proposes moves only where the source is above 0.
    const int nFirst = GetCollectPosition(request.m_nPosition);
    const int nStride = m_pPool->GetStride(m_nCountedLevel);
    for (int u = 0; u < m_pPool->GetDim(m_nCountedLevel); ++u) {
        const int q = nFirst + u * nStride;
        if (m_pSource->GetValue(q) > 0) moves.Add(CreateRiesenieNepriameSI(m_pSource, SRiesenieRequest{q, 0, 0}));
    }
}

void CSIntegerVerticalSumBoolToFirst::GetSources(CFastObList& list) const { AddSourceOnce(list, m_pSource); }
