#pragma once
// Helpers of the node kinds that read a whole unit (a day, a week) of their sources at
// once: edges, spans, sequences, blocks and gaps. Such a node keeps a partition in which
// positions of one class stand at the same place of parent units whose sources agree
// unit by unit, and reaches the parents a source change touches through its second view
// at the parent level.

#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSInteger.h"

/// Refines the node's partition by a source partition shaped for a parent level: the
/// source's partition projected to the parent level, combined with the base partition of
/// the node's level (so a class keeps one unit index). A parent level not coarser than
/// the node's level joins the source's partition as it is.
inline void JoinParentShape(CSInteger& node, CSIEkvivalencia* pPartition, int nParentLevel) {
    if (!pPartition) return;
    if (nParentLevel >= node.m_nSTyp || nParentLevel < STypY) {
        node.JoinEkvivalencia(pPartition);
        return;
    }
    node.JoinEkvivalencia(pPartition->ProjectToLevel(nParentLevel));
    node.JoinEkvivalencia(pPartition->GetPool()->GetLevelEkvivalencia(node.m_nSTyp));
}

/// Calls f(first position) for every class of the node's second view that a change of
/// class nIndex of the source reaches (each once in a row). The node's second view must
/// be set (SetSecondSTyp) and the node bound.
template <class F>
inline void ForEachMappedSecond(const CSInteger* pNode, CSInteger* pSource, int nIndex, F&& f) {
    const CSIEkvivalencia* pSecond = pNode->m_pSecondEkvivalencia;
    if (!pSecond || !pSource->m_pEkvivalencia) return;
    int nPrevious = -1;
    for (const int* pRow = pSource->m_pEkvivalencia->GetTranslationRow(pSource->m_nSTyp, pNode->m_nSecondSlot, nIndex);
         *pRow >= 0; ++pRow) {
        if (*pRow == nPrevious) continue;
        nPrevious = *pRow;
        f(pSecond->GetFirstPosition(*pRow));
    }
}

/// Calls f(first position) for every class of the node's second view.
template <class F>
inline void ForEachSecondClass(const CSInteger* pNode, F&& f) {
    const CSIEkvivalencia* pSecond = pNode->m_pSecondEkvivalencia;
    if (!pSecond) return;
    for (int c = 0; c < pSecond->GetClassCount(); ++c) f(pSecond->GetFirstPosition(c));
}

/// Calls f(class) for every class of a node a source change reaches, skipping a class
/// repeated in a row.
template <class F>
inline void ForEachMappedClassOnce(const CSInteger* pNode, CSInteger* pSource, int nIndex, F&& f) {
    if (pSource->m_nSlot == pNode->m_nSlot) {
        f(nIndex);
        return;
    }
    int nPrevious = -1;
    for (const int* pRow = pSource->m_pEkvivalencia->GetTranslationRow(pSource->m_nSTyp, pNode->m_nSlot, nIndex); *pRow >= 0;
         ++pRow) {
        if (*pRow == nPrevious) continue;
        nPrevious = *pRow;
        f(*pRow);
    }
}

/// A source's value at a position, 0 for a null source.
inline int SourceAt(const CSInteger* pSource, int nPosition) { return pSource ? pSource->GetValue(nPosition) : 0; }
