#pragma once
// Edge and span nodes: where the first and the last occupied period of a day lie
// (CSIntegerKrajnaHodina), the same for any pair of levels (CSIntegerOkraj), the
// units between a lower and an upper edge (CSIntegerMedzi), a source plus a constant
// (CSIntegerDelta), and occupancy spread over the neighbouring periods of the day
// (CSIntegerHodinaExtend).
//
// Every kind recomputes the units a source change reaches from the sources' present
// values, so a source class holding several periods of one day (a mask partition) is
// handled like any other.

#include "engine/expressions/CSInteger.h"

class CSIEkvivalenciaPool;

/// Level D: the first (or last) period of the day at which the source is at least 1;
/// H (or -1) when there is none.
class CSIntegerKrajnaHodina : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerKrajnaHodina)
public:
    /// nLast 0 = first occupied period, other = last. Without a source the node stays
    /// unbound and unwired.
    CSIntegerKrajnaHodina(int nLast, CSInteger* pSource, CFastObList* pOwner = nullptr);

    /// The edge of the day of a position, from the source's present values.
    int ComputeAt(int nPosition) const;

    /// Joins the source's partition and recomputes when it changed.
    void HandleEvent(int nCode, CObject* pSender) override;
    void OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) override;
    /// The edge recomputed in code: the day of each reached class scanned for its first (last) period.
    void EmitJitChange(CScriptObject* pRoot, CSJitEmitter& cc, CSInteger* pSource, SJitVar index, SJitVar delta) override;
    /// Raising a first edge (lowering a last edge) proposes one move clearing every
    /// occupied period between the edge and the target.
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;
    void CollectDirectTargets(const SRiesenieRequest& request, std::vector<CObject*>& out) override;
    void GetSources(CFastObList& list) const override;

    CSInteger* m_pSource = nullptr;
    int m_bLast = 0;
};

/// Any level L over a source at a finer level S: the index (0-based) of the first (last)
/// S-unit of each L-unit at whose first position the source is at least 1; the number of
/// S-units (or -1) when there is none.
class CSIntegerOkraj : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerOkraj)
public:
    CSIntegerOkraj(CSIEkvivalenciaPool* pPool, int nSTyp, int nLast, CSInteger* pSource, CFastObList* pOwner = nullptr);

    int ComputeAt(int nPosition) const;

    /// Joins the source's partition and recomputes when it changed.
    void HandleEvent(int nCode, CObject* pSender) override;
    void OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) override;
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;
    void CollectDirectTargets(const SRiesenieRequest& request, std::vector<CObject*>& out) override;
    void GetSources(CFastObList& list) const override;

    CSInteger* m_pSource = nullptr;
    int m_bLast = 0;
    int m_nSubUnits = 1;     ///< S-units in one L-unit (1 when S is not finer than L)
    int m_nSubUnitSize = 1;  ///< positions in one S-unit
};

/// Level L (normally H) over two edge sources at a coarser level S (normally D): 1 at the
/// L-units of each S-unit whose index k satisfies max(first, 0) <= k <= min(last, n - 1),
/// n being the number of L-units in an S-unit; the edges are read at the unit's position.
class CSIntegerMedzi : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerMedzi)
public:
    CSIntegerMedzi(int nSTyp, CSInteger* pFirst, CSInteger* pLast, CFastObList* pOwner = nullptr);

    /// Wires both edges and computes every unit.
    void SetSources(CSInteger* pFirst, CSInteger* pLast);
    int ComputeAt(int nPosition) const;

    void HandleEvent(int nCode, CObject* pSender) override;
    void OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) override;
    /// Emptying a unit: the first edge past it or the last edge before it (two alternatives).
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;
    void GetSources(CFastObList& list) const override;

    int m_nUnitsPerParent = 1;  ///< L-units in one S-unit
    int m_nUnitSize = 1;        ///< positions in one L-unit
    CSInteger* m_pFirst = nullptr;
    CSInteger* m_pLast = nullptr;
    bool m_bUpdating = false;   ///< set while the sources are wired

private:
    /// Joins a source's partition and the levels down to the node's (and takes the sizes).
    void JoinShape(const CSInteger* pSource);
    void RecomputeAll();
};

/// The source plus a constant, at the source's level.
class CSIntegerDelta : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerDelta)
public:
    CSIntegerDelta(CSInteger* pSource, int nOffset, CFastObList* pOwner = nullptr);

    /// Joins the source's partition and recomputes when it changed.
    void HandleEvent(int nCode, CObject* pSender) override;
    void OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) override;
    /// Asks the source for the value that gives the requested one.
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;
    void GetSources(CFastObList& list) const override;

    CSInteger* m_pSource;
    int m_nOffset;
};

/// Level H: at each period, the source's values at that period and the |k| periods before
/// it (k > 0) or after it (k < 0) inside the same day, summed.
class CSIntegerHodinaExtend : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerHodinaExtend)
public:
    CSIntegerHodinaExtend(CSInteger* pSource, int nExtend, CFastObList* pOwner = nullptr);

    int ComputeAt(int nPosition) const;

    void HandleEvent(int nCode, CObject* pSender) override;
    void OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) override;
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;
    void GetSources(CFastObList& list) const override;

    int m_nExtend;
    int m_nStep;   ///< +1 for k > 0, else -1
    int m_nCount;  ///< periods summed: k + 1 for k > 0, else 1 - k
    CSInteger* m_pSource;
};
