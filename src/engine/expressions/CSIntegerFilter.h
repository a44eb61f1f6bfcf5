#pragma once
// Filters (a value passed where a condition holds) and thresholds (the excess of a
// value over a limit). Both recompute their value at each class a source change
// maps to, from the sources' present values, and apply the difference; the delta
// received is not used.

#include "engine/expressions/CSInteger.h"

/// Value at a position: the value source's value when (condition >= 1) differs from
/// m_bInvert, else 0.
class CSIntegerFilter : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerFilter)
public:
    /// At the value source's level.
    CSIntegerFilter(CSInteger* pValue, CSInteger* pCondition, bool bInvert, CFastObList* pOwner = nullptr);
    /// At a given level, not inverted.
    CSIntegerFilter(int nSTyp, CSInteger* pValue, CSInteger* pCondition, int nIgnored, CFastObList* pOwner = nullptr);

    /// Stores the sources, joins their partitions and listens to the value (int) and to the
    /// condition (bool).
    void SetSources(CSInteger* pValue, CSInteger* pCondition, bool bInvert);
    /// The filter's value at a position from the sources' present values.
    int ComputeAt(int nPosition) const;

    void HandleEvent(int nCode, CObject* pSender) override { JoinOnSourceEvent(nCode, pSender); }
    void OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) override;
    void EmitJitChange(CScriptObject* pRoot, CSJitEmitter& cc, CSInteger* pSource, SJitVar index, SJitVar delta) override;
    void Finalize() override;
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;
    void CollectDirectTargets(const SRiesenieRequest& request, std::vector<CObject*>& out) override;
    void GetSources(CFastObList& list) const override;

    CSInteger* m_pValueSource = nullptr;
    CSInteger* m_pCondition = nullptr;
    bool m_bInvert = false;
    bool m_bNoCompound = false;  ///< a closed filter proposes no compound move
};

class CSIntegerFilterY : public CSIntegerFilter {
    DECLARE_DYNAMIC(CSIntegerFilterY)
public:
    CSIntegerFilterY(CSInteger* pValue, CSInteger* pCondition, int nIgnored = 0, CFastObList* pOwner = nullptr)
        : CSIntegerFilter(STypY, pValue, pCondition, nIgnored, pOwner) {}
};
class CSIntegerFilterW : public CSIntegerFilter {
    DECLARE_DYNAMIC(CSIntegerFilterW)
public:
    CSIntegerFilterW(CSInteger* pValue, CSInteger* pCondition, int nIgnored = 0, CFastObList* pOwner = nullptr)
        : CSIntegerFilter(STypW, pValue, pCondition, nIgnored, pOwner) {}
};
class CSIntegerFilterD : public CSIntegerFilter {
    DECLARE_DYNAMIC(CSIntegerFilterD)
public:
    CSIntegerFilterD(CSInteger* pValue, CSInteger* pCondition, int nIgnored = 0, CFastObList* pOwner = nullptr)
        : CSIntegerFilter(STypD, pValue, pCondition, nIgnored, pOwner) {}
};
class CSIntegerFilterH : public CSIntegerFilter {
    DECLARE_DYNAMIC(CSIntegerFilterH)
public:
    CSIntegerFilterH(CSInteger* pValue, CSInteger* pCondition, int nIgnored = 0, CFastObList* pOwner = nullptr)
        : CSIntegerFilter(STypH, pValue, pCondition, nIgnored, pOwner) {}
};

/// Value at a position: max(0, value - (m_nDelta + limit)), the limit 0 without a limit node.
class CSIntegerThreshold : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerThreshold)
public:
    /// At the finer of the two sources' levels.
    CSIntegerThreshold(CSInteger* pValue, CSInteger* pLimit, int nDelta, CFastObList* pOwner = nullptr);

    /// The threshold's value at a position from the sources' present values.
    int ComputeAt(int nPosition) const;

    void HandleEvent(int nCode, CObject* pSender) override { JoinOnSourceEvent(nCode, pSender); }
    void OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) override;
    void EmitJitChange(CScriptObject* pRoot, CSJitEmitter& cc, CSInteger* pSource, SJitVar index, SJitVar delta) override;
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;
    void CollectDirectTargets(const SRiesenieRequest& request, std::vector<CObject*>& out) override;
    void GetSources(CFastObList& list) const override;
    /// The node's entry, with a "delta" child key for a non-zero constant.
    void DumpLinks(SDumpLinks& request) override;

    CSInteger* m_pValueNode;
    CSInteger* m_pLimitNode;         ///< may be null (limit 0)
    int m_nDelta;
    bool m_bNoLimitRaise = false;    ///< lowering requests are not passed to the limit
};

class CSIntegerThresholdY : public CSIntegerThreshold {
    DECLARE_DYNAMIC(CSIntegerThresholdY)
public:
    CSIntegerThresholdY(CSInteger* pValue, CSInteger* pLimit, int nDelta, CFastObList* pOwner = nullptr)
        : CSIntegerThreshold(pValue, pLimit, nDelta, pOwner) {}
};
