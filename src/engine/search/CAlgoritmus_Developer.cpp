// The generator's developer services: the nodes under the checks (a slave's command walks
// them) and the normalised figures of a position analysis.

#include <algorithm>
#include <unordered_set>

#include "engine/expressions/CCheck.h"
#include "engine/expressions/CHelper.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSInteger.h"
#include "engine/model/CAlgoritmus.h"

// Flattens the expression graph under the checks into one list and scales analysis figures to
// shares of their maximum. The walk goes breadth first from the check bodies, listing a shared
// node once. The analysis fills records from the helpers and a grid from the position nodes, each
// with its own maximum.
void CAlgoritmus::CollectCheckNodes(CFastObList& out) {
    out.Clear();
    CFastObList work;
    std::unordered_set<CObject*> held;
    for (CObject* p : m_lstChecks) {
        CSInteger* pBody = static_cast<CCheck*>(p)->m_pBody;
        if (pBody && held.insert(pBody).second) work.Add(pBody);
    }
    CFastObList sources;
    // The loop appends to work while it runs, so the count must be read again each pass; held ends
    // the walk by queueing no node twice.
    for (int i = 0; i < work.GetCount(); ++i) {
        auto* pNode = DynamicDowncast<CSInteger>(work.GetAt(i));
        // A source of another type is dropped, along with whatever is reachable only through it.
        if (!pNode) continue;
        out.Add(pNode);
        sources.Clear();
        pNode->GetSources(sources);
        for (CObject* pSource : sources)
            if (pSource && held.insert(pSource).second) work.Add(pSource);
    }
}

void CAlgoritmus::StoreAnalysisResults(SAnalysisResults& out) const {
    out.records.clear();
    out.grid.fill(0.0f);
    // The helpers of the classes, teachers and rooms together.
    float fMax = 0.0f;
    for (int nKind : {HelperKindTrieda, HelperKindUcitel, HelperKindUcebna})
        for (CObject* p : GetHelpers(nKind)) fMax = std::max(fMax, static_cast<const CHelper*>(p)->m_fAnalyzePozicie);
    for (int nKind : {HelperKindTrieda, HelperKindUcitel, HelperKindUcebna})
        for (CObject* p : GetHelpers(nKind)) {
            const auto* pHelper = static_cast<const CHelper*>(p);
            // A helper without an object gets no record, yet its figure still counts in fMax. With
            // fMax 8, a figure of 2 becomes 0.25.
            if (pHelper->m_pObject)
                out.records.emplace_back(pHelper->m_pObject, fMax > 0.0f ? pHelper->m_fAnalyzePozicie / fMax : 0.0f);
        }
    // The three position nodes: classes, teachers, rooms as blocks 0, 1 and 2.
    const CSIEkvivalenciaPool* pPool = GetEkvivalenciaPool();
    if (!pPool) return;
    // Days and periods are capped because a block has 10 rows of 32 cells; a larger index would
    // spill into the next row or block.
    const int nDays = std::min(m_nDenCount, 10);
    const int nFirst = std::max(0, GetFirstPeriodIndex());
    const int nLast = std::min(GetLastPeriodIndex(), 31);
    // One maximum serves all blocks, so their cells stay comparable.
    const auto valueAt = [pPool](const CSInteger* pNode, int d, int p) {
        return pNode->GetValue(pPool->GetPosition(0, 0, d, p));
    };
    int nMax = 0;
    for (const CSInteger* pNode : m_aAnalyzePozicie)
        if (pNode)
            for (int d = 0; d < nDays; ++d)
                for (int p = nFirst; p <= nLast; ++p) nMax = std::max(nMax, valueAt(pNode, d, p));
    // Leaves the grid at zero and avoids dividing by zero.
    if (nMax <= 0) return;
    for (std::size_t nBlock = 0; nBlock < m_aAnalyzePozicie.size(); ++nBlock) {
        const CSInteger* pNode = m_aAnalyzePozicie[nBlock];
        if (!pNode) continue;
        // Block 1, day 2, period 5 lands in cell (10 + 2) * 32 + 5 = 389.
        for (int d = 0; d < nDays; ++d)
            for (int p = nFirst; p <= nLast; ++p)
                out.grid[(nBlock * 10 + static_cast<std::size_t>(d)) * 32 + static_cast<std::size_t>(p)] =
                    static_cast<float>(valueAt(pNode, d, p)) / static_cast<float>(nMax);
    }
}
