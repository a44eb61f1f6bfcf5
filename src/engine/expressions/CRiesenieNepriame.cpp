/*
 * Builds and combines the indirect moves that nodes propose. CreateRiesenieNepriameSI turns a
 * request into one move, MergeIntoCompoundRiesenie gathers moves that belong together in a slot,
 * and AppendRiesenieToList puts the slot's content into a list, expanding a lone request into its
 * node's proposals. Requests inside a compound stay unexpanded there. Ownership travels with the
 * move, which may be deleted or held by a compound once passed on.
 */
#include "engine/expressions/CRiesenieNepriame.h"


#include "engine/expressions/BlockPool.h"
#include "engine/expressions/CSInteger.h"

IMPLEMENT_DYNAMIC(CRiesenieNepriameSI, CObject)
IMPLEMENT_DYNAMIC(CRiesenieNepriameCompound, CObject)


// --- CRiesenieNepriameSI -------------------------------------------------------------

void* CRiesenieNepriameSI::operator new(std::size_t nSize) { return CBlockPool<sizeof(CRiesenieNepriameSI)>::Allocate(nSize); }
void CRiesenieNepriameSI::operator delete(void* p, std::size_t nSize) { CBlockPool<sizeof(CRiesenieNepriameSI)>::Free(p, nSize); }

CRiesenieNepriameSI::CRiesenieNepriameSI(CSInteger* pNode, const SRiesenieRequest& request)
    : m_pNode(pNode), m_nPosition(request.m_nPosition), m_nTarget(request.m_nTarget), m_bAtLeast(request.m_bAtLeast) {}

CRiesenieNepriameSI::~CRiesenieNepriameSI() = default;

// --- CRiesenieNepriameCompound ----------------------------------------------------------

void* CRiesenieNepriameCompound::operator new(std::size_t nSize) { return CBlockPool<sizeof(CRiesenieNepriameCompound)>::Allocate(nSize); }
void CRiesenieNepriameCompound::operator delete(void* p, std::size_t nSize) {
    CBlockPool<sizeof(CRiesenieNepriameCompound)>::Free(p, nSize);
}

CRiesenieNepriameCompound::CRiesenieNepriameCompound() = default;
CRiesenieNepriameCompound::~CRiesenieNepriameCompound() = default;

// Looks one level down only: a nested compound counts with its stored flag, so its own
// RecomputeValid has to run first. An empty compound comes out valid.
void CRiesenieNepriameCompound::RecomputeValid() {
    m_bValid = true;
    for (CObject* p : m_lstRiesenia) {
        if (!IsRiesenieValid(p)) {
            m_bValid = false;
            return;
        }
    }
}

bool IsRiesenieValid(const CObject* pMove) {
    const auto* pCompound = DynamicDowncast<CRiesenieNepriameCompound>(pMove);
    return !pCompound || pCompound->m_bValid;
}

CRiesenieNepriameCompound* AllocRiesenieNepriameCompound() { return new CRiesenieNepriameCompound; }

// --- collecting proposals -----------------------------------------------------------------

CObject* CreateRiesenieNepriameSI(CSInteger* pNode, const SRiesenieRequest& request) {
    // Only a single proposal can stand for the request. With none or several, they are deleted and
    // the request is wrapped, so the node is asked again on expansion.
    if (!request.m_bAtLeast && request.m_nTarget == 0 && pNode->m_bZeroedByOneMove) {
        CFastObList proposals;
        pNode->GetRiesenia(request, proposals);
        if (proposals.GetCount() == 1) return proposals.GetAt(0);
        proposals.DeleteAll();
    }
    return new CRiesenieNepriameSI(pNode, request);
}

void MergeIntoCompoundRiesenie(CObject*& pSlot, CObject* pMove) {
    if (!pMove) return;
    if (!pSlot) {
        pSlot = pMove;
        return;
    }
    // Simple moves A, B and C end as one compound of three, because the third call appends here. A
    // compound passed as pMove is nested, not flattened.
    if (auto* pCompound = DynamicDowncast<CRiesenieNepriameCompound>(pSlot)) {
        pCompound->Add(pMove);
        return;
    }
    CRiesenieNepriameCompound* pCompound = AllocRiesenieNepriameCompound();
    pCompound->Add(pSlot);
    pCompound->Add(pMove);
    pSlot = pCompound;
}

void AppendRiesenieToList(CObject* pMove, CFastObList& moves) {
    if (!pMove) return;
    if (auto* pCompound = DynamicDowncast<CRiesenieNepriameCompound>(pMove)) {
        pCompound->RecomputeValid();
        moves.Add(pCompound);
        return;
    }
    // The list may gain no move, one or several here, depending on what the node proposes.
    if (auto* pIndirect = DynamicDowncast<CRiesenieNepriameSI>(pMove)) {
        pIndirect->m_pNode->GetRiesenia(pIndirect->GetRequest(), moves);
        delete pIndirect;
        return;
    }
    moves.Add(pMove);
}
