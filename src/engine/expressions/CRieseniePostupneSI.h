#pragma once
// SRiesenieRequest, the request for generator moves that a node is asked to
// propose (GetRiesenia), and CRieseniePostupneSI, the step-wise indirect move a
// node proposes when its value is more than one step away from the target.
//
// CRieseniePostupneSI is an indirect move of the kick-out search: applied, it poses
// the request one step at a time. Its objects come from a per-thread free list: a new
// one is taken from the calling thread's list (refilled 100 blocks at a time) and
// deleting one returns its block to the deleting thread's list.

#include <cstddef>
#include <cstdint>

#include "core/CFastObList.h"
#include "engine/expressions/CRiesenie.h"
#include "platform/CObject.h"

class CSInteger;

/// A request for generator moves: the value at a position (of the whole position
/// space, not a class index) shall become at least (m_bAtLeast 1) or at most the target.
struct SRiesenieRequest {
    int m_nPosition = 0;
    int m_nTarget = 0;
    std::uint8_t m_bAtLeast = 0;
};

/// Moves a node towards the request one step at a time: each application poses a collision
/// one step beyond the node's present value and comes back until the request is reached.
class CRieseniePostupneSI : public CRiesenieNepriame {
    DECLARE_DYNAMIC(CRieseniePostupneSI)
public:
    CRieseniePostupneSI(CSInteger* pNode, const SRiesenieRequest& request);
    ~CRieseniePostupneSI() override;
    CRieseniePostupneSI(const CRieseniePostupneSI&) = delete;
    CRieseniePostupneSI& operator=(const CRieseniePostupneSI&) = delete;

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p, std::size_t nSize);

    /// Blocks on the calling thread's free list (for tests of the pooling).
    static int GetThreadFreeCount();

    /// "RieseniePostupneSI:".
    std::string ToString() const override;
    bool Apply(CBacktrack& search) override;
    void Undo(CBacktrack& search) override;

    CFastDObList m_lstKolizie;  ///< the collision records the move raised, one per step (owned)
    CSInteger* m_pNode;
    int m_nPosition;
    int m_nTarget;
    std::uint8_t m_bAtLeast;
};
