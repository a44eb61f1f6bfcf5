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

/// CollectDirectTargets of what a slot holding nothing but CreateRiesenieNepriameSI(pNode,
/// request) adds through AppendRiesenieToList. A slot that merged two moves or more holds a
/// compound, which names none at the first level.
void CollectSingleIndirectTargets(CSInteger* pNode, const SRiesenieRequest& request, std::vector<CObject*>& out);
