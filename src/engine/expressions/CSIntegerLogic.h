#pragma once
// Small nodes that combine sources position by position: negation, AND / OR of two
// (optionally negated) sources, the product of two sources and a source times a
// constant.

#include "engine/expressions/CSInteger.h"

/// 1 where the source is below 1, else 0.
class CSIntegerNot : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerNot)
public:
    CSIntegerNot(CSInteger* pSource, CFastObList* pOwner = nullptr);

    void HandleEvent(int nCode, CObject* pSender) override { JoinOnSourceEvent(nCode, pSender); }
    void OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) override;
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;
    void GetSources(CFastObList& list) const override;

    CSInteger* m_pSource;
};

/// L op R with L = (left >= 1), or (left < 1) when m_bNegLeft, R likewise, op AND when
/// m_bAnd else OR; 1 or 0.
class CSIntegerOperator : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerOperator)
public:
    CSIntegerOperator(CSInteger* pLeft, bool bNegLeft, CSInteger* pRight, bool bNegRight, bool bAnd,
                      CFastObList* pOwner = nullptr);

    /// The operand's truth at a position (after its negation).
    bool IsLeftTrue(int nPosition) const { return (m_pLeft->GetValue(nPosition) >= 1) != m_bNegLeft; }
    bool IsRightTrue(int nPosition) const { return (m_pRight->GetValue(nPosition) >= 1) != m_bNegRight; }
    int ComputeAt(int nPosition) const;

    void HandleEvent(int nCode, CObject* pSender) override { JoinOnSourceEvent(nCode, pSender); }
    void OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) override;
    void EmitJitChange(CScriptObject* pRoot, CSJitEmitter& cc, CSInteger* pSource, SJitVar index, SJitVar delta) override;
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;
    void GetSources(CFastObList& list) const override;

    CSInteger* m_pLeft;
    bool m_bNegLeft;
    CSInteger* m_pRight;
    bool m_bNegRight;
    bool m_bAnd;
    bool m_bNoRaise = false;  ///< requests to raise the node propose nothing

private:
    /// The request that makes an operand true (bWanted) or false.
    static SRiesenieRequest OperandRequest(int nPosition, bool bNegated, bool bWanted);
};

/// first x second.
class CSIntegerMultiply : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerMultiply)
public:
    CSIntegerMultiply(CSInteger* pFirst, CSInteger* pSecond, CFastObList* pOwner = nullptr);

    void HandleEvent(int nCode, CObject* pSender) override { JoinOnSourceEvent(nCode, pSender); }
    void OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) override;
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;
    void GetSources(CFastObList& list) const override;

    CSInteger* m_pFirst;
    CSInteger* m_pSecond;
};

/// source x m_nFactor; over a bool source, m_nFactor where the source is at least 1. A
/// coarser node adds each finer unit of the source, like a sum.
class CSIntegerConstantMultiply : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerConstantMultiply)
public:
    /// At the source's level.
    CSIntegerConstantMultiply(CSInteger* pSource, int nFactor, bool bBoolSource, CFastObList* pOwner = nullptr);
    /// At a given level.
    CSIntegerConstantMultiply(int nSTyp, CSInteger* pSource, int nFactor, bool bBoolSource, CFastObList* pOwner = nullptr);

    /// Stores the source and the factor, joins the source's partition and listens to it (bool
    /// or int).
    void SetSource(CSInteger* pSource, int nFactor, bool bBoolSource);

    void HandleEvent(int nCode, CObject* pSender) override { JoinOnSourceEvent(nCode, pSender); }
    void OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) override;
    void EmitJitChange(CScriptObject* pRoot, CSJitEmitter& cc, CSInteger* pSource, SJitVar index, SJitVar delta) override;
    void Finalize() override;
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;
    void CollectDirectTargets(const SRiesenieRequest& request, std::vector<CObject*>& out) override;
    void GetSources(CFastObList& list) const override;

    CSInteger* m_pSource = nullptr;
    int m_nFactor = 1;
    bool m_bBoolSource = false;

private:
    /// Never negative when the factor is not negative and the source (or its bool view) is not.
    bool IsNeverNegative() const;
};
