/*
 * Provides construction and pooled storage for the step-wise move. The constructor copies the
 * request's three fields, so the request may be a temporary, while the node is held by plain
 * pointer and is not deleted with the move.
 */
#include "engine/expressions/CRieseniePostupneSI.h"

#include "engine/expressions/BlockPool.h"


IMPLEMENT_DYNAMIC(CRieseniePostupneSI, CObject)


void* CRieseniePostupneSI::operator new(std::size_t nSize) {
    return CBlockPool<sizeof(CRieseniePostupneSI)>::Allocate(nSize);
}
void CRieseniePostupneSI::operator delete(void* p, std::size_t nSize) {
    CBlockPool<sizeof(CRieseniePostupneSI)>::Free(p, nSize);
}
int CRieseniePostupneSI::GetThreadFreeCount() { return CBlockPool<sizeof(CRieseniePostupneSI)>::GetThreadFreeCount(); }

CRieseniePostupneSI::CRieseniePostupneSI(CSInteger* pNode, const SRiesenieRequest& request)
    : m_pNode(pNode), m_nPosition(request.m_nPosition), m_nTarget(request.m_nTarget), m_bAtLeast(request.m_bAtLeast) {}

CRieseniePostupneSI::~CRieseniePostupneSI() = default;
