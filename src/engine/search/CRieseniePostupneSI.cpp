/*
 * Brings the integer held at one position of a node up or down to a target, one unit at a time.
 * Apply puts each unit into a CKolizia2 record, stores it in m_lstKolizie and hands it to the
 * search as m_pCurrent; while more units remain, the move also queues itself on m_lstPending. Undo
 * reverses one Apply, newest record first, so applies and undos have to nest.
 */
#include "engine/expressions/CRieseniePostupneSI.h"

#include "engine/expressions/BlockPool.h"
#include "engine/expressions/CCheckServices.h"
#include "engine/expressions/CSInteger.h"
#include "engine/search/CBacktrack.h"


IMPLEMENT_DYNAMIC(CRieseniePostupneSI, CRiesenieNepriame)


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

std::string CRieseniePostupneSI::ToString() const { return "RieseniePostupneSI:"; }

bool CRieseniePostupneSI::Apply(CBacktrack& search) {
    const int nValue = m_pNode->GetValue(m_nPosition);
    if (m_bAtLeast ? nValue >= m_nTarget : nValue <= m_nTarget) return true;
    // At least 5 from a value of 3 asks for 4 and queues the move again; from 4 it asks for 5,
    // which is the target, and queues nothing.
    const int nStep = m_bAtLeast ? nValue + 1 : nValue - 1;
    CKolizia2* pRecord = AllocKolizia();
    pRecord->m_pCheck = nullptr;
    pRecord->m_nPosition = m_nPosition;
    pRecord->m_nThreshold = nStep;
    pRecord->m_nFlags = m_bAtLeast;
    pRecord->m_pNode = m_pNode;
    pRecord->m_pValueCell = RiesenieValueCell(m_pNode, m_nPosition);
    m_lstKolizie.Add(pRecord);
    search.m_pCurrent = pRecord;
    // Not there yet after this step: come back once it is solved.
    if (nStep != m_nTarget) search.m_lstPending.Add(this);
    return true;
}

void CRieseniePostupneSI::Undo(CBacktrack& search) {
    if (!search.m_pCurrent || m_lstKolizie.IsEmpty()) return;
    // The threshold repeats Apply's queueing test, so an entry is popped just when that step
    // pushed one. It has to be read before m_pCurrent is cleared.
    if (search.m_pCurrent->m_nThreshold != m_nTarget && !search.m_lstPending.IsEmpty())
        search.m_lstPending.RemoveAt(search.m_lstPending.GetCount() - 1);
    search.m_pCurrent = nullptr;
    const int nLast = m_lstKolizie.GetCount() - 1;
    CObject* pRecord = m_lstKolizie.GetAt(nLast);
    m_lstKolizie.RemoveAt(nLast);
    delete pRecord;
}
