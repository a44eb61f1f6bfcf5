/*
 * Implements the pooled collision records, the calendar figures and the constraint's base
 * behaviour that the checks rely on. Records are taken from and returned to a per-thread block
 * pool, calendar sizes are read from the equivalence pool, and a constraint tears down its checks
 * before its nodes.
 */
#include "engine/expressions/CCheckServices.h"

#include "engine/expressions/BlockPool.h"

#include <cstddef>

#include "engine/expressions/CSIEkvivalenciaPool.h"

IMPLEMENT_DYNAMIC(CKolizia2, CObject)
IMPLEMENT_DYNAMIC(CParameterBase, CScriptObject)
IMPLEMENT_DYNAMIC(CPodmienkaBase, CObject)


CKolizia2::~CKolizia2() = default;

// Allocation and release both go through the pool instantiated for this class's size, so a record
// must be released by delete on the class, not by a general deallocator.
void* CKolizia2::operator new(std::size_t nSize) { return CBlockPool<sizeof(CKolizia2)>::Allocate(nSize); }
void CKolizia2::operator delete(void* p, std::size_t nSize) { CBlockPool<sizeof(CKolizia2)>::Free(p, nSize); }
int CKolizia2::GetThreadFreeCount() { return CBlockPool<sizeof(CKolizia2)>::GetThreadFreeCount(); }

CKolizia2* AllocKolizia() { return new CKolizia2; }

int CCheckAlgoritmus::GetTermCount() const { return m_pEkvivalenciaPool ? m_pEkvivalenciaPool->GetDim(STypT) : 1; }
int CCheckAlgoritmus::GetWeekCount() const { return m_pEkvivalenciaPool ? m_pEkvivalenciaPool->GetDim(STypW) : 1; }
int CCheckAlgoritmus::GetDayCount() const { return m_pEkvivalenciaPool ? m_pEkvivalenciaPool->GetDim(STypD) : 1; }

CPodmienkaBase::~CPodmienkaBase() {
    // Checks first: they refer to the nodes, the nodes never to the checks' memory.
    m_lstChecks.RemoveAll();
    m_lstNodes.RemoveAll();
}

int CPodmienkaBase::CheckPlacement(CCheck*, CParameterBase*, int, int, int, int) { return 0; }

bool CPodmienkaBase::IsPlacementAnswerFixed(const CCheck*) const { return false; }
