#pragma once
// Indirect generator moves that the node kinds propose: CRiesenieNepriameSI stands
// for a request on a node that is expanded later through the node's GetRiesenia,
// and CRiesenieNepriameCompound is one move made of sub-moves that must happen
// together. Both come from per-thread free lists (refilled 100 blocks at a time;
// deleting returns the block to the deleting thread's list). They are moves of the
// kick-out search (CRiesenieNepriame); their apply and undo work on its path.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/CFastObList.h"
#include "engine/expressions/CRiesenie.h"
#include "engine/expressions/CRieseniePostupneSI.h"
#include "platform/CObject.h"

class CKolizia2;
class CSInteger;

/// An indirect move: the request (position, target, direction) on a node. Applied, it
/// makes the request the search's current collision (when it is not met already).
class CRiesenieNepriameSI : public CRiesenieNepriame {
    DECLARE_DYNAMIC(CRiesenieNepriameSI)
public:
    CRiesenieNepriameSI(CSInteger* pNode, const SRiesenieRequest& request);
    ~CRiesenieNepriameSI() override;
    CRiesenieNepriameSI(const CRiesenieNepriameSI&) = delete;
    CRiesenieNepriameSI& operator=(const CRiesenieNepriameSI&) = delete;

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p, std::size_t nSize);

    SRiesenieRequest GetRequest() const { return {m_nPosition, m_nTarget, m_bAtLeast}; }

    /// "RiesenieNepriameSI:".
    std::string ToString() const override;
    bool Apply(CBacktrack& search) override;
    void Undo(CBacktrack& search) override;

    CSInteger* m_pNode;
    int m_nPosition;
    int m_nTarget;
    std::uint8_t m_bAtLeast;
    CKolizia2* m_pKolizia = nullptr;  ///< the record raised while applied (owned)
};

/// A move made of sub-moves that are applied together; it owns them. It is direct when
/// every sub-move is (RecomputeDirect): then Apply applies them in order; an indirect
/// compound hands them to the search's pending stack instead.
class CRiesenieNepriameCompound : public CRiesenieNepriame {
    DECLARE_DYNAMIC(CRiesenieNepriameCompound)
public:
    CRiesenieNepriameCompound();
    ~CRiesenieNepriameCompound() override;
    CRiesenieNepriameCompound(const CRiesenieNepriameCompound&) = delete;
    CRiesenieNepriameCompound& operator=(const CRiesenieNepriameCompound&) = delete;

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p, std::size_t nSize);

    /// Appends a sub-move (the compound takes it).
    void AddSubMove(CObject* pMove) { m_lstRiesenia.Add(pMove); }
    int GetCount() const { return m_lstRiesenia.GetCount(); }
    CObject* GetAt(int i) const { return m_lstRiesenia.GetAt(i); }
    /// Sets the direct flag when every sub-move is direct, clears it when one is not.
    void RecomputeDirect();

    /// "RiesenieNepriameCompound: podriesenia=" + count (+ " priame" when direct).
    std::string ToString() const override;
    bool Apply(CBacktrack& search) override;
    void Undo(CBacktrack& search) override;

    CFastDObList m_lstRiesenia;  ///< the sub-moves, in the order added (owned)
};

/// An empty compound move from the calling thread's free list.
CRiesenieNepriameCompound* AllocRiesenieNepriameCompound();

/// One move standing for the request on the node: for an at-most request with target 0 on
/// a node zeroed by one move, the node's own proposal when it makes exactly one; otherwise
/// a new CRiesenieNepriameSI.
CObject* CreateRiesenieNepriameSI(CSInteger* pNode, const SRiesenieRequest& request);

/// Collects moves that must happen together: an empty slot takes the move, a compound slot
/// gets it appended, a slot holding another move becomes a compound of both.
void MergeIntoCompoundRiesenie(CObject*& pSlot, CObject* pMove);

/// Adds a proposal to a list: nothing for null; a compound move is refreshed and appended;
/// an indirect move is expanded at once through its node's GetRiesenia and deleted; any
/// other move is appended.
void AppendRiesenieToList(CObject* pMove, CFastObList& moves);

/// The variables of the direct moves of a list's first level (CSInteger::CollectDirectTargets).
void CollectDirectTargetsOf(const CFastObList& moves, std::vector<CObject*>& out);

/// What a walk of moves names (CSInteger::CollectMovedTargets): every variable of a direct move
/// met, and those of the first level's direct moves apart.
struct SMovedTargets {
    /// An indirect move met while the walk defers them: its node's moves, nDepth levels down.
    struct SIndirect {
        CSInteger* pNode;
        SRiesenieRequest request;
        int nDepth;
    };
    std::vector<CObject*> all;
    std::vector<CObject*> first;
    /// The indirect moves of the level being walked, walked after it (WalkDeferred): as built
    /// moves are, one level's list whole and then its moves in order, depth first, so that what
    /// the nodes draw of the random numbers is drawn in the same order.
    std::vector<SIndirect>* pDeferred = nullptr;

    void AddDirect(CObject* pVariable, bool bTop) {
        all.push_back(pVariable);
        if (bTop) first.push_back(pVariable);
    }
    /// An indirect move on pNode with the request, walked nDepth levels down.
    void AddIndirect(CSInteger* pNode, const SRiesenieRequest& request, int nDepth);
};

/// Walks built moves nDepth levels down into walk: a variable's new value names its variable
/// (of the first level too with bTop); with nDepth above 0 a compound's parts are walked at the
/// same depth and an indirect move's node's moves one level down. Kick-outs name nothing here:
/// a node proposes none.
void CollectMovedTargetsOf(const CFastObList& moves, int nDepth, bool bTop, SMovedTargets& walk);

/// Walks the indirect moves that a level left (each its node's level, then what that left).
void WalkDeferred(std::vector<SMovedTargets::SIndirect>& level, SMovedTargets& walk);

/// CollectMovedTargets of one part of a compound that holds CreateRiesenieNepriameSI(pNode,
/// request) (the compound is walked at nDepth, 0 included).
void CollectCompoundPartTargets(CSInteger* pNode, const SRiesenieRequest& request, int nDepth, SMovedTargets& walk);

/// CollectMovedTargets of what a slot holding nothing but CreateRiesenieNepriameSI(pNode,
/// request) adds through AppendRiesenieToList.
void CollectSingleIndirectMoved(CSInteger* pNode, const SRiesenieRequest& request, int nDepth, bool bTop,
                                SMovedTargets& walk);

/// CollectDirectTargets of what a slot holding nothing but CreateRiesenieNepriameSI(pNode,
/// request) adds through AppendRiesenieToList. A slot that merged two moves or more holds a
/// compound, which names none at the first level.
void CollectSingleIndirectTargets(CSInteger* pNode, const SRiesenieRequest& request, std::vector<CObject*>& out);
