#pragma once
// Nodes that describe the shape of a school day for the block rules: the usable
// periods of each day's required block (CSIntegerBlok), a day count whose moves trim
// the day's first and last lesson (CSIntegerSumDenOkraj), a day-level copy of a
// source that can be switched to another source (CSIntegerSwitchD) and the periods
// sandwiched between occupied neighbours (CSSingleCardRequired).

#include "engine/expressions/CSInteger.h"

class CSIntegerBlok;

/// A day-level companion of a block node: the effective first or last period of each
/// day's block. Its source is the block node.
class CSIntegerBlokEdge : public CSIntegerD {
    DECLARE_DYNAMIC(CSIntegerBlokEdge)
public:
    explicit CSIntegerBlokEdge(CSIntegerBlok* pBlok) : m_pBlok(pBlok) {}
    void GetSources(CFastObList& list) const override;

    CSIntegerBlok* m_pBlok;  ///< the block node it belongs to
};

/// Level H: 1 at the periods of each day's block (from the effective start c to the
/// effective end e) where the usable source is at least 1. Start and end come from
/// day-level sources; optional extenders stretch the block to their occupied periods.
class CSIntegerBlok : public CSIntegerH {
    DECLARE_DYNAMIC(CSIntegerBlok)
public:
    explicit CSIntegerBlok(CFastObList* pOwner = nullptr);

    /// Attaches the node and its companions, stores the sources (clearing the extenders),
    /// refines the partition and listens: bool to the usable source, int to start and end.
    void SetSources(CAlgoritmusBase* pAlgoritmus, CSInteger* pStart, CSInteger* pEnd, CSInteger* pUsable);
    /// Sets the extenders (either may be null), listens to them as a bool listener and
    /// recomputes every day.
    void SetExtenders(CSInteger* pStartExtender, CSInteger* pEndExtender);
    /// Sets the suspended flag; clearing it recomputes every day.
    void SetSuspended(bool bSuspended);

    /// The effective start and end of the day of a position.
    void ComputeBlock(int nPosition, int& nStart, int& nEnd) const;
    int ComputeAt(int nPosition) const;

    void HandleEvent(int nCode, CObject* pSender) override;
    void OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) override;
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;
    void GetSources(CFastObList& list) const override;

    CSInteger* m_pStart = nullptr;   ///< day level: the block's first period per day
    CSInteger* m_pEnd = nullptr;     ///< day level: the block's last period per day
    CSInteger* m_pUsable = nullptr;  ///< positions that may belong to the block
    bool m_bSuspended = false;       ///< changes are ignored while set
    CSInteger* m_pStartExtender = nullptr;
    CSInteger* m_pEndExtender = nullptr;
    CSIntegerBlokEdge m_BlokStart;   ///< effective first period of each day's block
    CSIntegerBlokEdge m_BlokEnd;     ///< effective last period of each day's block

private:
    void JoinSource(const CSInteger* pSource);
    void RecomputeDay(int nPosition);
    void RecomputeAll();
};

/// Level D: the day sum of the source's deltas (with a bool listening, the day's periods
/// at which the source is at least 1). Its moves trim the day's first or last lesson.
class CSIntegerSumDenOkraj : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerSumDenOkraj)
public:
    explicit CSIntegerSumDenOkraj(CFastObList* pOwner = nullptr) : CSInteger(STypD, pOwner) {}

    /// Stores the source and listens to it (SIListenerBool or SIListenerInt).
    void SetSource(CSInteger* pSource, int nKind = SIListenerBool);

    void HandleEvent(int nCode, CObject* pSender) override { JoinOnSourceEvent(nCode, pSender); }
    void OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) override;
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;
    void GetSources(CFastObList& list) const override;

    CSInteger* m_pSource = nullptr;
};

/// A node that copies a source which can be switched to another source.
class CSIntegerSwitch : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerSwitch)
public:
    using CSInteger::CSInteger;
};

/// Level D: a copy of the source (its value at the day's first position); SetSource
/// switches to another source, applying only the differences.
class CSIntegerSwitchD : public CSIntegerSwitch {
    DECLARE_DYNAMIC(CSIntegerSwitchD)
public:
    explicit CSIntegerSwitchD(CFastObList* pOwner = nullptr) : CSIntegerSwitch(STypD, pOwner) {}

    void SetSource(CSInteger* pSource);

    void HandleEvent(int nCode, CObject* pSender) override;
    void OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) override;
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;
    void GetSources(CFastObList& list) const override;

    CSInteger* m_pSource = nullptr;
    bool m_bSwitching = false;

private:
    void CopyAll();
};

/// Level H: 1 at a period when (it is the day's first period or the previous-period source
/// is above 0 one period before) and (it is the last period or the next-period source is
/// above 0 one period after).
class CSSingleCardRequired : public CSInteger {
    DECLARE_DYNAMIC(CSSingleCardRequired)
public:
    explicit CSSingleCardRequired(CFastObList* pOwner = nullptr) : CSInteger(STypH, pOwner) {}
    /// Built and wired over both sources.
    CSSingleCardRequired(CSInteger* pPrevious, CSInteger* pNext, CFastObList* pOwner = nullptr);

    /// Stores both sources, refines the partition and listens to both as a bool listener.
    void SetSources(CSInteger* pPrevious, CSInteger* pNext);
    int ComputeAt(int nPosition) const;

    void HandleEvent(int nCode, CObject* pSender) override;
    void OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) override;
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;
    void GetSources(CFastObList& list) const override;

    CSInteger* m_pPrevious = nullptr;
    CSInteger* m_pNext = nullptr;

private:
    void RecomputeDay(int nPosition);
    void RecomputeAll();
};
