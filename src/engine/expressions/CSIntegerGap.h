#pragma once
// Block and gap nodes judge the pattern of a whole day. A day is cut into blocks
// (maximal runs of occupied periods) and gaps (runs of empty periods with a block on
// both sides; empty periods before the first or after the last block are no gap).
// CSIntegerZlePoSebe flags blocks of two kinds of lessons that stand in a wrong order
// or apart; CSIntegerGapLengthNeededCards counts gaps that are too long or the periods
// of gaps that are too short. Both recompute the days a source change reaches.

#include "engine/expressions/CSInteger.h"

/// Level H over sources A and B. State of a period: 1 A only, 2 B only, 3 both, 0 empty.
/// Order mode flags a block's first period when it is not A only and its last period when
/// it is not B only; mix mode flags a block's first period when the block lacks an A-only
/// or a B-only period.
class CSIntegerZlePoSebe : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerZlePoSebe)
public:
    /// nMode 0 order mode, other mix mode (m_bBothInBlock).
    CSIntegerZlePoSebe(CSInteger* pA, CSInteger* pB, int nMode, CFastObList* pOwner = nullptr);

    /// s(h) of the day starting at nDayStart; 0 at or after the day's end.
    int StateAt(int nDayStart, int h) const;
    /// The flag at a position, from the sources' present values.
    int ComputeAt(int nPosition) const;

    void HandleEvent(int nCode, CObject* pSender) override;
    void OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) override;
    /// An at-most-0 request at a flagged period proposes clearing the sources that make the
    /// flag (see the folder's README).
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;
    void GetSources(CFastObList& list) const override;

    CSInteger* m_pA;
    CSInteger* m_pB;
    int m_bBothInBlock;

private:
    /// Calls f(period) for every flagged period of the day starting at nDayStart.
    template <class F>
    void ForEachFlag(int nDayStart, F&& f) const;
    void RecomputeDay(int nPosition);
    void RecomputeAll();
};

/// Level D over an occupancy source: long-gap mode counts the gaps longer than the limit,
/// short-gap mode sums the lengths of the gaps shorter than it.
class CSIntegerGapLengthNeededCards : public CSIntegerD {
    DECLARE_DYNAMIC(CSIntegerGapLengthNeededCards)
public:
    CSIntegerGapLengthNeededCards(CSInteger* pSource, int nLimit, bool bCountLongGaps, CFastObList* pOwner = nullptr);

    /// The day's value of a position; with a move list also proposes moves for every
    /// offending gap of the day.
    int ScanDay(int nPosition, CFastObList* pMoves) const;

    void HandleEvent(int nCode, CObject* pSender) override { JoinOnSourceEvent(nCode, pSender); }
    void OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) override;
    /// At-most requests only: the step move, else the moves of every offending gap of the day.
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;
    void GetSources(CFastObList& list) const override;

    CSInteger* m_pSource;
    int m_nLimit;
    bool m_bCountLongGaps;
};
