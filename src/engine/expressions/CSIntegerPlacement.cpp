#include "engine/expressions/CSIntegerPlacement.h"

#include <algorithm>
#include <memory>

#include "engine/expressions/BlockPool.h"
#include "engine/expressions/CPositionServices.h"
#include "engine/expressions/CRiesenieNepriame.h"

IMPLEMENT_DYNAMIC(CRiesenieParameter, CRieseniePriame)
IMPLEMENT_DYNAMIC(CSIntegerHodinaPos2, CSInteger)

// --- coverage -------------------------------------------------------------------------------

bool PlacementCovers(const CSIEkvivalenciaPool& pool, const SKartaPlacement& placement, int nMode, int nPosition) {
    // The answer of a walk over ForEachPlacementPosition's positions, read from the position's
    // coordinates instead (the lessons' moves ask it of every counted card).
    if (nMode < -1 || nMode > 1 || nPosition < 0 || nPosition >= pool.GetPositionCount()) return false;
    const int nH = pool.GetDim(STypH);
    const int nFirst = placement.m_nFirstPeriod;
    const int nLast = placement.m_nFirstPeriod + (placement.m_nExtent > 0 ? placement.m_nExtent : 0);
    const int nFrom = std::max(nMode == 1 ? nLast : nFirst, 0);
    const int nTo = std::min(nMode == -1 ? nFirst : nLast, nH - 1);
    if (placement.m_nLessonKind == kHodinaKindDayPosition || placement.m_nLessonKind == kHodinaKindDayPeriods) {
        const int nDays = pool.GetPositionCount() / (nH > 0 ? nH : 1);
        if (placement.m_nDayNumber < 0 || placement.m_nDayNumber >= nDays) return false;
        const int nInDay = nPosition - placement.m_nDayNumber * nH;
        if (placement.m_nLessonKind == kHodinaKindDayPosition) return nFirst >= 0 && nFirst < nH && nInDay == nFirst;
        return nInDay >= nFrom && nInDay <= nTo;
    }
    const int h = pool.GetCoord(STypH, nPosition);
    if (h < nFrom || h > nTo) return false;
    const int nTermMask = placement.m_nTermMask == 0 ? -1 : placement.m_nTermMask;
    auto has = [](int nMask, int c) { return ((static_cast<unsigned>(nMask) >> (c & 31)) & 1u) != 0; };
    return has(nTermMask, pool.GetCoord(STypT, nPosition)) && has(placement.m_nWeekMask, pool.GetCoord(STypW, nPosition)) &&
           has(placement.m_nDayMask, pool.GetCoord(STypD, nPosition));
}

namespace {

/// The classes of the positions, sorted, with repeats (classes holds room for all of them).
/// A card covers one to a few positions: those are sorted in place as they come (std::sort's
/// set-up cost more than the sort).
void ClassesOf(const CSInteger& node, const int* pPositions, std::size_t nPositions, int* pClasses) {
    constexpr std::size_t kInsertionSortUpTo = 16;
    if (nPositions > kInsertionSortUpTo) {
        for (std::size_t k = 0; k < nPositions; ++k) pClasses[k] = node.GetClassOf(pPositions[k]);
        std::sort(pClasses, pClasses + nPositions);
        return;
    }
    for (std::size_t k = 0; k < nPositions; ++k) {
        const int c = node.GetClassOf(pPositions[k]);
        std::size_t i = k;
        for (; i > 0 && pClasses[i - 1] > c; --i) pClasses[i] = pClasses[i - 1];
        pClasses[i] = c;
    }
}

/// Every class met holds only covered positions (positions are distinct).
bool CoversWholeClasses(const CSInteger& node, const int* pClasses, std::size_t nClasses) {
    const CSIEkvivalencia& partition = *node.GetEkvivalencia();
    for (std::size_t i = 0; i < nClasses;) {
        std::size_t j = i;
        while (j < nClasses && pClasses[j] == pClasses[i]) ++j;
        const std::size_t nCovered = j - i;
        std::size_t nSize = 0;
        for (int p = partition.GetFirstPosition(pClasses[i]); p >= 0 && nSize <= nCovered; p = partition.GetNextPosition(p)) ++nSize;
        if (nSize != nCovered) return false;
        i = j;
    }
    return true;
}

/// AddOverPlacement's work once the covered positions are known (distinct, at least one):
/// classes holds room for as many entries as there are positions.
void AddOverPositions(CSInteger& node, const int* pPositions, std::size_t nPositions, int* pClasses, int nDelta) {
    ClassesOf(node, pPositions, nPositions, pClasses);
    if (!CoversWholeClasses(node, pClasses, nPositions)) {
        // The partition merges covered and uncovered positions: split them.
        CSIEkvivalenciaPool& pool = *node.GetPool();
        std::vector<int> covered(static_cast<std::size_t>(pool.GetPositionCount()), 0);
        for (std::size_t k = 0; k < nPositions; ++k) covered[static_cast<std::size_t>(pPositions[k])] = 1;
        node.JoinEkvivalencia(pool.FromClasses(covered));
        ClassesOf(node, pPositions, nPositions, pClasses);
    }
    const std::size_t nClasses = static_cast<std::size_t>(std::unique(pClasses, pClasses + nPositions) - pClasses);
    for (std::size_t k = 0; k < nClasses; ++k) node.ApplyChange(pClasses[k], nDelta);
}

/// Per-thread buffers of AddOverPlacement for placements of more positions than it keeps on
/// its stack, one pair per nesting depth (a listener may place while a placement is being
/// added), so that adding allocates nothing once warm.
struct SPlacementScratch {
    std::vector<int> m_positions;
    std::vector<int> m_classes;
};

class CPlacementScratchLease {
public:
    CPlacementScratchLease() {
        if (Stack().size() <= Depth()) Stack().push_back(std::make_unique<SPlacementScratch>());
        m_pScratch = Stack()[Depth()++].get();
    }
    ~CPlacementScratchLease() { --Depth(); }
    CPlacementScratchLease(const CPlacementScratchLease&) = delete;
    CPlacementScratchLease& operator=(const CPlacementScratchLease&) = delete;
    SPlacementScratch& Get() { return *m_pScratch; }

private:
    static std::vector<std::unique_ptr<SPlacementScratch>>& Stack() {
        thread_local std::vector<std::unique_ptr<SPlacementScratch>> t_stack;
        return t_stack;
    }
    static std::size_t& Depth() {
        thread_local std::size_t t_nDepth = 0;
        return t_nDepth;
    }
    SPlacementScratch* m_pScratch;
};

}  // namespace

void AddOverPlacement(CSInteger& node, const SKartaPlacement& placement, int nMode, int nDelta) {
    if (!node.IsBound() || node.IsFrozen()) return;
    CSIEkvivalenciaPool& pool = *node.GetPool();
    // Nearly every card covers a few periods of one day: those positions and their classes
    // stay on the stack; a card of more positions (several days or weeks) takes the thread's
    // buffers.
    constexpr std::size_t kOnStack = 16;
    int aPositions[kOnStack];
    std::size_t nPositions = 0;
    ForEachPlacementPosition(pool, placement, nMode, [&](int p) {
        if (nPositions < kOnStack) aPositions[nPositions] = p;
        ++nPositions;
    });
    if (nPositions == 0) return;
    if (nPositions <= kOnStack) {
        int aClasses[kOnStack];
        AddOverPositions(node, aPositions, nPositions, aClasses, nDelta);
        return;
    }
    CPlacementScratchLease lease;
    std::vector<int>& positions = lease.Get().m_positions;
    std::vector<int>& classes = lease.Get().m_classes;
    positions.clear();
    ForEachPlacementPosition(pool, placement, nMode, [&](int p) { positions.push_back(p); });
    classes.resize(positions.size());
    AddOverPositions(node, positions.data(), positions.size(), classes.data(), nDelta);
}

// --- parameter moves --------------------------------------------------------------------

void* CRiesenieParameter::operator new(std::size_t nSize) {
    return CBlockPool<sizeof(CRiesenieParameter)>::Allocate(nSize);
}
void CRiesenieParameter::operator delete(void* p, std::size_t nSize) {
    CBlockPool<sizeof(CRiesenieParameter)>::Free(p, nSize);
}

CRiesenieParameter::~CRiesenieParameter() = default;

CRiesenieParameter* AllocRiesenieParameter(CObject* pParameter, IKartaPlacement* pKarta) {
    return new CRiesenieParameter(pParameter, -1, pKarta);
}

void AddParameterRiesenie(CObject* pParameter, CFastObList& moves, IKartaPlacement* pKarta) {
    if (pParameter) moves.Add(AllocRiesenieParameter(pParameter, pKarta));
}

// --- CSIntegerHodinaPos2 ------------------------------------------------------------------

CSIntegerHodinaPos2::CSIntegerHodinaPos2(IHodinaPlacement* pHelper, bool bOnlyLocked, int nMode, CFastObList* pOwner)
    : CSInteger(STypH, pOwner), m_pHelper(pHelper), m_bOnlyLocked(bOnlyLocked), m_nMode(nMode) {
    SetAlgoritmus(pHelper->GetPlacementAlgoritmus());
    if (CSIEkvivalencia* pPartition = pHelper->GetPositionPartition()) SetEkvivalencia(pPartition);
    m_bNeverNegative = true;
    m_bZeroedByOneMove = pHelper->GetLessonParameter() == nullptr;
    for (int i = 0; i < pHelper->GetCardCount(); ++i) {
        IKartaPlacement* pKarta = pHelper->GetCard(i);
        if (!pKarta) continue;
        pKarta->AddPlacementListener(this);
        if (pKarta->IsPlaced()) Count(pKarta);
    }
}

const SKartaPlacement* CSIntegerHodinaPos2::FindCounted(const IKartaPlacement* pKarta) const {
    for (const SCounted& c : m_counted)
        if (c.m_pKarta == pKarta) return &c.m_placement;
    return nullptr;
}

void CSIntegerHodinaPos2::Withdraw(IKartaPlacement* pKarta) {
    for (std::size_t i = 0; i < m_counted.size(); ++i) {
        if (m_counted[i].m_pKarta != pKarta) continue;
        const SKartaPlacement placement = m_counted[i].m_placement;
        m_counted.erase(m_counted.begin() + static_cast<std::ptrdiff_t>(i));
        AddOverPlacement(*this, placement, m_nMode, -1);
        return;
    }
}

void CSIntegerHodinaPos2::Count(IKartaPlacement* pKarta) {
    // A card told twice is counted once, with its present placement.
    Withdraw(pKarta);
    if (m_bOnlyLocked && !pKarta->IsPositionLocked()) return;
    const SKartaPlacement placement = pKarta->GetPlacement();
    m_counted.push_back({pKarta, placement});
    AddOverPlacement(*this, placement, m_nMode, +1);
}

void CSIntegerHodinaPos2::HandleEvent(int nCode, CObject* pSender) {
    if (nCode != ScriptEventPlaced && nCode != ScriptEventRemoved) return;
    IKartaPlacement* pKarta = KartaPlacementOf(pSender);
    if (!pKarta) return;
    if (nCode == ScriptEventPlaced)
        Count(pKarta);
    else
        Withdraw(pKarta);
}

void CSIntegerHodinaPos2::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    if (!m_pEkvivalencia || request.m_bAtLeast) return;
    const int p = request.m_nPosition;
    const int t = request.m_nTarget;
    if (GetValue(p) == 0 || t < 0) return;  // never negative: a target below 0 cannot be met
    if (CObject* pLesson = m_pHelper->GetLessonParameter(); pLesson && !m_pHelper->IsLessonParameterLocked())
        AddParameterRiesenie(pLesson, moves);
    if (t != 0) {
        if (ProposeStepMove(request, moves)) return;
        for (int i = 0; i < m_pHelper->GetCardCount(); ++i) {
            IKartaPlacement* pKarta = m_pHelper->GetCard(i);
            const SKartaPlacement* pCounted = pKarta ? FindCounted(pKarta) : nullptr;
            if (!pCounted || !PlacementCovers(*m_pPool, *pCounted, m_nMode, p)) continue;
            if (!pKarta->IsPositionLocked()) AddParameterRiesenie(pKarta->GetPositionParameter(), moves, pKarta);
        }
        return;
    }
    // Every covering card must go, all in one move; a locked one makes it impossible.
    CObject* pMove = nullptr;
    for (int i = 0; i < m_pHelper->GetCardCount(); ++i) {
        IKartaPlacement* pKarta = m_pHelper->GetCard(i);
        const SKartaPlacement* pCounted = pKarta ? FindCounted(pKarta) : nullptr;
        if (!pCounted || !PlacementCovers(*m_pPool, *pCounted, m_nMode, p)) continue;
        if (pKarta->IsPositionLocked() || !pKarta->GetPositionParameter()) {
            delete pMove;
            return;
        }
        MergeIntoCompoundRiesenie(pMove, AllocRiesenieParameter(pKarta->GetPositionParameter(), pKarta));
    }
    AppendRiesenieToList(pMove, moves);
}

void CSIntegerHodinaPos2::CollectDirectTargets(const SRiesenieRequest& request, std::vector<CObject*>& out) {
    if (!m_pEkvivalencia || request.m_bAtLeast) return;
    const int p = request.m_nPosition;
    const int t = request.m_nTarget;
    if (GetValue(p) == 0 || t < 0) return;
    if (CObject* pLesson = m_pHelper->GetLessonParameter(); pLesson && !m_pHelper->IsLessonParameterLocked())
        out.push_back(pLesson);
    if (t != 0) {
        if (StepMoveEnds(request)) return;
        for (int i = 0; i < m_pHelper->GetCardCount(); ++i) {
            IKartaPlacement* pKarta = m_pHelper->GetCard(i);
            const SKartaPlacement* pCounted = pKarta ? FindCounted(pKarta) : nullptr;
            if (!pCounted || !PlacementCovers(*m_pPool, *pCounted, m_nMode, p)) continue;
            if (!pKarta->IsPositionLocked())
                if (CObject* pParameter = pKarta->GetPositionParameter()) out.push_back(pParameter);
        }
        return;
    }
    // The covering cards' one move: direct when a single card covers the position, a compound
    // when several do, none when one of them is locked.
    int nCovering = 0;
    CObject* pOne = nullptr;
    for (int i = 0; i < m_pHelper->GetCardCount(); ++i) {
        IKartaPlacement* pKarta = m_pHelper->GetCard(i);
        const SKartaPlacement* pCounted = pKarta ? FindCounted(pKarta) : nullptr;
        if (!pCounted || !PlacementCovers(*m_pPool, *pCounted, m_nMode, p)) continue;
        if (pKarta->IsPositionLocked() || !pKarta->GetPositionParameter()) return;
        if (nCovering++ == 0) pOne = pKarta->GetPositionParameter();
    }
    if (nCovering == 1) out.push_back(pOne);
}
