#pragma once
// The largest and the smallest value of any number of sources, position by position.
// A maximum never goes below 0 and a minimum never above 1000000.

#include "engine/expressions/CSInteger.h"

class CSIEkvivalenciaPool;

/// At each position max(0, the largest source value there); 0 without sources.
class CSIntegerMax : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerMax)
public:
    explicit CSIntegerMax(int nSTyp, CFastObList* pOwner = nullptr) : CSInteger(nSTyp, pOwner) {}

    /// Appends the source and listens to it (the replay of its values brings the node up to date).
    void AddSource(CSInteger* pSource);

    void HandleEvent(int nCode, CObject* pSender) override { JoinOnSourceEvent(nCode, pSender); }
    void OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) override;
    void EmitJitChange(CScriptObject* pRoot, CSJitEmitter& cc, CSInteger* pSource, SJitVar index, SJitVar delta) override;
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;
    void CollectDirectTargets(const SRiesenieRequest& request, std::vector<CObject*>& out) override;
    void GetSources(CFastObList& list) const override;

    CFastObList m_lstSources;     ///< in the order added (not owned)
    bool m_bRecomputing = false;  ///< re-entry guard of the recompute step

private:
    void Recompute(int nClass, int nDelta);
};

/// At each position min(1000000, the smallest source value there); without sources the
/// node keeps what it holds.
class CSIntegerMin : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerMin)
public:
    explicit CSIntegerMin(int nSTyp, CFastObList* pOwner = nullptr) : CSInteger(nSTyp, pOwner) {}

    /// Appends the source, listens to it and recomputes every class.
    void AddSource(CSInteger* pSource);

    void HandleEvent(int nCode, CObject* pSender) override { JoinOnSourceEvent(nCode, pSender); }
    void OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) override;
    void EmitJitChange(CScriptObject* pRoot, CSJitEmitter& cc, CSInteger* pSource, SJitVar index, SJitVar delta) override;
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;
    void CollectDirectTargets(const SRiesenieRequest& request, std::vector<CObject*>& out) override;
    void GetSources(CFastObList& list) const override;

    CFastObList m_lstSources;     ///< in the order added (not owned)
    bool m_bRecomputing = false;  ///< re-entry guard of the recompute step

private:
    /// Folds the sources into nStart at the class's first position and applies the result.
    void RecomputeFrom(int nClass, int nStart);
};

class CSIntegerMaxW : public CSIntegerMax {
    DECLARE_DYNAMIC(CSIntegerMaxW)
public:
    explicit CSIntegerMaxW(CFastObList* pOwner = nullptr) : CSIntegerMax(STypW, pOwner) {}
};
class CSIntegerMaxY : public CSIntegerMax {
    DECLARE_DYNAMIC(CSIntegerMaxY)
public:
    explicit CSIntegerMaxY(CFastObList* pOwner = nullptr) : CSIntegerMax(STypY, pOwner) {}
};
class CSIntegerMinH : public CSIntegerMin {
    DECLARE_DYNAMIC(CSIntegerMinH)
public:
    explicit CSIntegerMinH(CFastObList* pOwner = nullptr) : CSIntegerMin(STypH, pOwner) {}
};
class CSIntegerMinW : public CSIntegerMin {
    DECLARE_DYNAMIC(CSIntegerMinW)
public:
    explicit CSIntegerMinW(CFastObList* pOwner = nullptr) : CSIntegerMin(STypW, pOwner) {}
};
class CSIntegerMinY : public CSIntegerMin {
    DECLARE_DYNAMIC(CSIntegerMinY)
public:
    explicit CSIntegerMinY(CFastObList* pOwner = nullptr) : CSIntegerMin(STypY, pOwner) {}
};

/// The one source itself; otherwise a new maximum at the level, bound to the pool, over
/// the listed sources (none for an empty list).
CSInteger* CreateMaxNode(CSIEkvivalenciaPool* pPool, int nSTyp, const CFastObList& sources, CFastObList* pOwner);
/// The same for the minimum.
CSInteger* CreateMinNode(CSIEkvivalenciaPool* pPool, int nSTyp, const CFastObList& sources, CFastObList* pOwner);
