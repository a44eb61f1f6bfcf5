#pragma once
// Small helpers shared by the node kinds: the translation of a source's class to
// the node's classes, the reverse translation used by move proposals, integer
// arithmetic that wraps like the machine's, and the refinement of a partition
// that the positional kinds (shifts, rotations, vertical counts) need.

#include <cstdint>
#include <functional>

#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSInteger.h"

/// Calls f(class) for every class of pNode that a change of class nIndex of pSource maps to:
/// the class itself when both share a slot, otherwise each entry of the translation row
/// (a coarser node meets a class once per finer unit it covers).
template <class F>
inline void ForEachMappedClass(const CSInteger* pNode, CSInteger* pSource, int nIndex, F&& f) {
    if (pSource->m_nSlot == pNode->m_nSlot) {
        f(nIndex);
        return;
    }
    for (const int* pRow = pSource->m_pEkvivalencia->GetTranslationRow(pSource->m_nSTyp, pNode->m_nSlot, nIndex); *pRow >= 0;
         ++pRow)
        f(*pRow);
}

/// Calls f(class, value) for every class of pSource that a source's kept table
/// (SSISourceRows::m_rows) lists in its row of the node's class nClass, with the source's
/// value there (its value at the class's first position, GetFirstPosition(class)); nothing for
/// an unbound source (a null table).
template <class F>
inline void ForEachSourceClassIn(const int* const* pRows, int nClass, const CSInteger* pSource, F&& f) {
    if (!pRows) return;
    for (const int* pRow = pRows[nClass]; *pRow >= 0; ++pRow) f(*pRow, pSource->GetClassValue(*pRow));
}

inline int WrapAdd(int a, int b) { return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b)); }
inline int WrapSub(int a, int b) { return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b)); }
inline int WrapMul(int a, int b) { return static_cast<int>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b)); }
inline int WrapNeg(int a) { return static_cast<int>(0u - static_cast<std::uint32_t>(a)); }

/// The first position of the unit of a level that holds a position.
inline int UnitStart(const CSIEkvivalenciaPool& pool, int nLevel, int nPosition) {
    const int nStride = pool.GetStride(nLevel);
    return nPosition / nStride * nStride;
}

/// The coarsest refinement of a partition in which positions of one class have their images
/// in one class under every map (or no image under it): map(j, position) gives the image
/// under map j, or -1. Returns the partition itself when it already is such.
CSIEkvivalencia* CloseUnderPositionMaps(CSIEkvivalencia* pPartition, int nMaps,
                                        const std::function<int(int nMap, int nPosition)>& map);

/// Appends a node to a list of sources unless it is null or already there.
inline void AddSourceOnce(CFastObList& list, CSInteger* pSource) {
    if (pSource) list.AddUnique(pSource);
}
