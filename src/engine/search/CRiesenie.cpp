/*
 * Supplies the defaults of a move, the apply and undo protocol of direct moves, and the kick-out
 * move, which lifts a unit's requirement and leaves its value alone. Apply wraps DoApply in
 * collision collecting and Undo drops those collisions before DoUndo reverses the change. Moves
 * must be undone in the reverse order of applying, because the search's lists are cut back from
 * their ends.
 */
#include "engine/expressions/CRiesenie.h"

#include "engine/expressions/BlockPool.h"
#include "engine/expressions/CCheckServices.h"
#include "engine/expressions/CSIntegerParameter.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CParameter.h"
#include "engine/search/CBacktrack.h"
#include "engine/search/CPriebeznyProblem.h"

IMPLEMENT_DYNAMIC(CRiesenie, CObject)
IMPLEMENT_DYNAMIC(CRieseniePriame, CRiesenie)
IMPLEMENT_DYNAMIC(CRiesenieNepriame, CRiesenie)
IMPLEMENT_DYNAMIC(CRiesenieVykopni, CRieseniePriame)

// --- CRiesenie -------------------------------------------------------------------------------

bool CRiesenie::Equals(const CRiesenie&) const { return false; }
int CRiesenie::GetHash() const { return kRiesenieOtherHash; }
int CRiesenie::QuickCheck() { return 0; }

// --- the direct protocol -----------------------------------------------------------------

bool CRieseniePriame::Apply(CBacktrack& search) {
    CAlgoritmus& algoritmus = *search.m_pAlgoritmus;
    algoritmus.m_bCollectKolizie = true;
    algoritmus.ClearCollisions();
    // The mark is taken before the change. If 4 collisions are on the list and the move brings 3
    // more, Undo drops from position 4 and the first 4 remain.
    m_nSavedCollisions = search.GetCollisionCount();
    const bool bDone = DoApply(search);
    search.HarvestCollisions();
    algoritmus.m_bCollectKolizie = false;
    if (!bDone) {
        search.DropCollisionsFrom(m_nSavedCollisions);
        return false;
    }
    return true;
}

void CRieseniePriame::Undo(CBacktrack& search) {
    search.DropCollisionsFrom(m_nSavedCollisions);
    DoUndo(search);
}

// --- CRiesenieVykopni ----------------------------------------------------------------------

void* CRiesenieVykopni::operator new(std::size_t nSize) { return CBlockPool<sizeof(CRiesenieVykopni)>::Allocate(nSize); }
void CRiesenieVykopni::operator delete(void* p, std::size_t nSize) { CBlockPool<sizeof(CRiesenieVykopni)>::Free(p, nSize); }

std::string CRiesenieVykopni::ToString() const { return std::string("Riesenie: ") + (m_bDirect ? "Priame" : "Nepriame"); }

bool CRiesenieVykopni::DoApply(CBacktrack& search) {
    CParameter* pParameter = m_pUnit->m_pParameter;
    CSIntegerParameterCheckPrideleny* pCheck = pParameter->GetCheckNode();
    if (m_pUnit->m_bVykopnuty || !pCheck->m_bRequired) return false;
    pCheck->SetRequired(false);
    m_pUnit->m_bVykopnuty = 1;
    search.m_lstVykopnute.Add(m_pUnit);
    m_bApplied = 1;
    return true;
}

void CRiesenieVykopni::DoUndo(CBacktrack& search) {
    // Makes the undo harmless for a move that was refused or has already been undone.
    if (!m_bApplied) return;
    m_bApplied = 0;
    // Takes off the last entry without comparing it to m_pUnit, so later kick-outs must already
    // have been undone.
    if (!search.m_lstVykopnute.IsEmpty()) search.m_lstVykopnute.RemoveAt(search.m_lstVykopnute.GetCount() - 1);
    m_pUnit->m_bVykopnuty = 0;
    m_pUnit->m_pParameter->GetCheckNode()->SetRequired(true);
}
