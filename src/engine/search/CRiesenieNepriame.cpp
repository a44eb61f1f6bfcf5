/*
 * Handles moves that state a goal for a node's value, and compounds that group several moves. A
 * goal that is not yet met becomes a collision record placed in the search's m_pCurrent. A
 * compound applies its parts itself when they are all direct, and otherwise queues them on
 * m_lstPending. The functions at the end build such moves and turn a goal into the node's own
 * proposals, taking over the moves handed to them.
 */
#include "engine/expressions/CRiesenieNepriame.h"


#include "engine/expressions/BlockPool.h"
#include "engine/expressions/CCheckServices.h"
#include "engine/expressions/CSInteger.h"
#include "engine/expressions/CSIntegerPlacement.h"
#include "engine/search/CBacktrack.h"

IMPLEMENT_DYNAMIC(CRiesenieNepriameSI, CRiesenieNepriame)
IMPLEMENT_DYNAMIC(CRiesenieNepriameCompound, CRiesenieNepriame)


// --- CRiesenieNepriameSI -------------------------------------------------------------

void* CRiesenieNepriameSI::operator new(std::size_t nSize) { return CBlockPool<sizeof(CRiesenieNepriameSI)>::Allocate(nSize); }
void CRiesenieNepriameSI::operator delete(void* p, std::size_t nSize) { CBlockPool<sizeof(CRiesenieNepriameSI)>::Free(p, nSize); }

CRiesenieNepriameSI::CRiesenieNepriameSI(CSInteger* pNode, const SRiesenieRequest& request)
    : m_pNode(pNode), m_nPosition(request.m_nPosition), m_nTarget(request.m_nTarget), m_bAtLeast(request.m_bAtLeast) {}

CRiesenieNepriameSI::~CRiesenieNepriameSI() { delete m_pKolizia; }

std::string CRiesenieNepriameSI::ToString() const { return "RiesenieNepriameSI:"; }

bool CRiesenieNepriameSI::Apply(CBacktrack& search) {
    const int nValue = m_pNode->GetValue(m_nPosition);
    // A goal already met succeeds without a record, and Undo then has nothing to do. With "at
    // least 3", a value of 5 returns here, while a value of 2 leads to a record with threshold 3.
    if (m_bAtLeast ? nValue >= m_nTarget : nValue <= m_nTarget) return true;
    CKolizia2* pRecord = AllocKolizia();
    pRecord->m_pCheck = nullptr;
    pRecord->m_nPosition = m_nPosition;
    pRecord->m_nThreshold = m_nTarget;
    pRecord->m_nFlags = m_bAtLeast;
    pRecord->m_pNode = m_pNode;
    pRecord->m_pValueCell = RiesenieValueCell(m_pNode, m_nPosition);
    m_pKolizia = pRecord;
    search.m_pCurrent = pRecord;
    return true;
}

void CRiesenieNepriameSI::Undo(CBacktrack& search) {
    if (!m_pKolizia) return;
    // The search merely borrows the record, so its pointer is cleared before the record is freed.
    search.m_pCurrent = nullptr;
    delete m_pKolizia;
    m_pKolizia = nullptr;
}

// --- CRiesenieNepriameCompound ----------------------------------------------------------

void* CRiesenieNepriameCompound::operator new(std::size_t nSize) { return CBlockPool<sizeof(CRiesenieNepriameCompound)>::Allocate(nSize); }
void CRiesenieNepriameCompound::operator delete(void* p, std::size_t nSize) {
    CBlockPool<sizeof(CRiesenieNepriameCompound)>::Free(p, nSize);
}

CRiesenieNepriameCompound::CRiesenieNepriameCompound() = default;
CRiesenieNepriameCompound::~CRiesenieNepriameCompound() = default;

void CRiesenieNepriameCompound::RecomputeDirect() {
    // A compound without parts counts as direct; one indirect part is enough to make it indirect.
    m_bDirect = 1;
    for (CObject* p : m_lstRiesenia) {
        if (!static_cast<CRiesenie*>(p)->m_bDirect) {
            m_bDirect = 0;
            return;
        }
    }
}

std::string CRiesenieNepriameCompound::ToString() const {
    return "RiesenieNepriameCompound: podriesenia=" + std::to_string(m_lstRiesenia.GetCount()) +
           (m_bDirect ? " priame" : "");
}

bool CRiesenieNepriameCompound::Apply(CBacktrack& search) {
    const int nCount = m_lstRiesenia.GetCount();
    if (!m_bDirect) {
        // Last first, so that the search pops and applies them in their order.
        for (int i = nCount - 1; i >= 0; --i) search.m_lstPending.Add(m_lstRiesenia.GetAt(i));
        return true;
    }
    for (int i = 0; i < nCount; ++i) {
        if (static_cast<CRiesenie*>(m_lstRiesenia.GetAt(i))->Apply(search)) continue;
        // The refused part has cleaned up after itself, so just the parts before it are undone,
        // latest first.
        for (int j = i - 1; j >= 0; --j) static_cast<CRiesenie*>(m_lstRiesenia.GetAt(j))->Undo(search);
        return false;
    }
    return true;
}

void CRiesenieNepriameCompound::Undo(CBacktrack& search) {
    const int nCount = m_lstRiesenia.GetCount();
    if (!m_bDirect) {
        // The entries are removed by number, not by identity, so the pending list must again end
        // with this compound's parts. m_bDirect must also be the same as it was in Apply, or the
        // wrong branch runs.
        for (int i = 0; i < nCount && !search.m_lstPending.IsEmpty(); ++i)
            search.m_lstPending.RemoveAt(search.m_lstPending.GetCount() - 1);
        return;
    }
    for (int i = nCount - 1; i >= 0; --i) static_cast<CRiesenie*>(m_lstRiesenia.GetAt(i))->Undo(search);
}

CRiesenieNepriameCompound* AllocRiesenieNepriameCompound() { return new CRiesenieNepriameCompound; }

// --- collecting proposals -----------------------------------------------------------------

CObject* CreateRiesenieNepriameSI(CSInteger* pNode, const SRiesenieRequest& request) {
    // For "at most 0" on a flagged node, a single proposal from the node replaces the indirect
    // move. With none or several, the proposals are deleted and the general move is made.
    if (!request.m_bAtLeast && request.m_nTarget == 0 && pNode->m_bZeroedByOneMove) {
        CFastObList proposals;
        pNode->GetRiesenia(request, proposals);
        // The proposal now belongs to the caller, which is why this path skips DeleteAll.
        if (proposals.GetCount() == 1) return proposals.GetAt(0);
        proposals.DeleteAll();
    }
    return new CRiesenieNepriameSI(pNode, request);
}

// The slot grows with its content: the first move is stored as it is, the second wraps both in a
// new compound, and a third joins that compound. A null move changes nothing, and the slot takes
// over the moves it receives.
void MergeIntoCompoundRiesenie(CObject*& pSlot, CObject* pMove) {
    if (!pMove) return;
    if (!pSlot) {
        pSlot = pMove;
        return;
    }
    if (auto* pCompound = DynamicDowncast<CRiesenieNepriameCompound>(pSlot)) {
        pCompound->AddSubMove(pMove);
        return;
    }
    CRiesenieNepriameCompound* pCompound = AllocRiesenieNepriameCompound();
    pCompound->AddSubMove(pSlot);
    pCompound->AddSubMove(pMove);
    pSlot = pCompound;
}

// Compounds are not opened, so a parameter set by one of their parts is not reported. The same
// parameter can appear more than once in the result.
void CollectDirectTargetsOf(const CFastObList& moves, std::vector<CObject*>& out) {
    for (CObject* pMove : moves)
        if (auto* pSet = DynamicDowncast<CRiesenieParameter>(pMove)) out.push_back(pSet->m_pParameter);
}

void CollectSingleIndirectTargets(CSInteger* pNode, const SRiesenieRequest& request, std::vector<CObject*>& out) {
    if (!request.m_bAtLeast && request.m_nTarget == 0 && pNode->m_bZeroedByOneMove) {
        // The node's own proposal may stand in for the request: built as the slot builds it.
        CFastObList moves;
        AppendRiesenieToList(CreateRiesenieNepriameSI(pNode, request), moves);
        CollectDirectTargetsOf(moves, out);
        // The moves were built just to read their targets; the result holds parameters, so it
        // stays valid after they are deleted.
        moves.DeleteAll();
        return;
    }
    // A new indirect move, which AppendRiesenieToList expands at once into the node's moves.
    pNode->CollectDirectTargets(request, out);
}

void AppendRiesenieToList(CObject* pMove, CFastObList& moves) {
    if (!pMove) return;
    if (auto* pCompound = DynamicDowncast<CRiesenieNepriameCompound>(pMove)) {
        pCompound->RecomputeDirect();
        moves.Add(pCompound);
        return;
    }
    if (auto* pIndirect = DynamicDowncast<CRiesenieNepriameSI>(pMove)) {
        // The node's proposals take the indirect move's place in the list, and the move is then
        // deleted, so a caller must not use pMove after this call.
        pIndirect->m_pNode->GetRiesenia(pIndirect->GetRequest(), moves);
        delete pIndirect;
        return;
    }
    moves.Add(pMove);
}
