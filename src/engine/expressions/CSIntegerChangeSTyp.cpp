/*
 * Keeps a level-H view of another node. Source changes are replayed here through ApplyChange,
 * index for index when the slots match and through a translation row otherwise, while requests for
 * moves go to the source unchanged.
 */
#include "engine/expressions/CSIntegerChangeSTyp.h"

IMPLEMENT_DYNAMIC(CSIntegerChangeSTyp, CSInteger)

CSIntegerChangeSTyp::CSIntegerChangeSTyp(int, CSInteger* pSource, CFastObList* pOwner)
    : CSInteger(STypH, pOwner), m_pSource(pSource) {
    BindPool(pSource->GetPool());
    pSource->AddListener(SIListenerInt, this);
}

void CSIntegerChangeSTyp::HandleEvent(int nCode, CObject* pSender) { JoinOnSourceEvent(nCode, pSender); }

void CSIntegerChangeSTyp::OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) {
    if (nDelta == 0) return;
    if (pSource->m_nSlot == m_nSlot) {
        ApplyChange(nIndex, nDelta);
        return;
    }
    // The row ends at its first negative entry, so an empty row applies nothing.
    for (const int* pRow = pSource->m_pEkvivalencia->GetTranslationRow(pSource->m_nSTyp, m_nSlot, nIndex); *pRow >= 0; ++pRow)
        ApplyChange(*pRow, nDelta);
}

void CSIntegerChangeSTyp::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    m_pSource->GetRiesenia(request, moves);
}

void CSIntegerChangeSTyp::GetSources(CFastObList& list) const { list.AddUnique(m_pSource); }
