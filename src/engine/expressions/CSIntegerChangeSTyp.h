#pragma once
// CSIntegerChangeSTyp: a source node re-indexed at the period level. A period-level
// view of a coarser source copies its value into every period; of a finer source
// it accumulates once per unit, like every translated change.

#include "engine/expressions/CSInteger.h"

class CSIntegerChangeSTyp : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerChangeSTyp)
public:
    /// Always at level H; binds to the source's pool and listens to the source as an int listener.
    CSIntegerChangeSTyp(int nIgnored, CSInteger* pSource, CFastObList* pOwner = nullptr);

    void HandleEvent(int nCode, CObject* pSender) override;
    void OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) override;
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;
    void GetSources(CFastObList& list) const override;

    CSInteger* m_pSource;
};
