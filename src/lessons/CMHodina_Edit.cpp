// The lesson descriptor's editing operations: they change the school year's lessons
// of one class-and-subject cell and leave the descriptor recalculated.

#include <algorithm>
#include <vector>

#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CMHodina.h"
#include "model/CCustomFields.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"

namespace {

/// The mask cut to the year's count of that kind.
int CutMask(int nMask, int nCount) {
    // Shifting a 32-bit value by 32 is undefined, so from 32 indices on the mask passes uncut.
    // With nCount 4 the cutter is 15, which turns -1 into 15 and 21 into 5.
    if (nCount >= 32) return nMask;
    return static_cast<int>(static_cast<unsigned>(nMask) & ((1u << nCount) - 1u));
}

/// The entry a new lesson takes for a context mask: the all entry when the mask holds
/// every index, else the first entry with exactly one mask equal to the cut mask.
template <class T>
T* PickObdobie(const CRokList<T>& list, T* pAll, int nMask, int nCount) {
    const int nCut = CutMask(nMask, nCount);
    const int nFull = CutMask(-1, nCount);
    // With two terms the full mask is 3: a context of 3 or -1 gives pAll, while a context of 1
    // looks for an entry whose one mask is 1.
    if (nCut == nFull) return pAll;
    for (T* p : list)
        if (p->GetMaskCount() == 1 && p->m_masks.front() == nCut) return p;
    return nullptr;
}

}  // namespace

// The caller must hand the copy to the year: it is not added here, and this function copies
// neither the cards nor m_strDbId. Callers adjust the copy first, then call AddHodina and
// CreateMissingKarta.
CHodina* DuplicateHodina(const CHodina& src) {
    auto* pNew = new CHodina;
    if (src.m_pRok) pNew->AttachOwner(src.m_pRok);
    // Values go by field name into the copy's own field object; if both lessons share one object
    // there is nothing to copy.
    if (src.m_pCustomFields && pNew->m_pCustomFields && pNew->m_pCustomFields.get() != src.m_pCustomFields.get())
        for (int i = 0; i < src.m_pCustomFields->GetCount(); ++i)
            pNew->m_pCustomFields->SetValueKeepName(src.m_pCustomFields->GetFieldName(i),
                                                    src.m_pCustomFields->GetFieldValue(i));
    pNew->m_pTermDef = src.m_pTermDef;
    pNew->m_nTerms = src.m_nTerms;
    pNew->m_pTyzdenDef = src.m_pTyzdenDef;
    pNew->m_pDenDef = src.m_pDenDef;
    pNew->m_pPredmet = src.m_pPredmet;
    pNew->m_nCount = src.m_nCount;
    pNew->m_nLength = src.m_nLength;
    pNew->m_nWeekCycle = src.m_nWeekCycle;
    pNew->m_aCycleWeeks = src.m_aCycleWeeks;
    pNew->m_lstSkupiny = src.m_lstSkupiny;
    pNew->m_lstSeminarTriedy = src.m_lstSeminarTriedy;
    pNew->m_lstUcitelia = src.m_lstUcitelia;
    pNew->m_nSlotCount = src.m_nSlotCount;
    pNew->m_nSeminarGroup = src.m_nSeminarGroup;
    pNew->m_aSlotUcebne = src.m_aSlotUcebne;
    pNew->RebuildSlotUcebna();
    return pNew;
}

// Clearing m_nValid first makes Validate rebuild the lists and periods instead of keeping results
// from before the edit, so call this once the lesson list is final.
void CMHodina::MarkModified() {
    m_nValid = 0;
    Validate(kValidLists | kValidPeriods);
    if (m_pRok) m_pRok->SetModified();
}

void CMHodina::SetUcitel(CUcitel* pUcitel) {
    if (!m_pRok) return;
    for (CObject* p : m_lstHodina) {
        auto* pHodina = static_cast<CHodina*>(p);
        // A lesson outside the year only gets its teacher: the year must not adopt it.
        const bool bInRok = m_pRok->m_lstHodiny.IndexOf(pHodina) >= 0;
        // The lesson leaves the year before its teachers change and returns afterwards, so the
        // year takes it in with the new list. The false matters because the object is still used
        // below; calls passing true are followed by no further use.
        if (bInRok) m_pRok->DeleteHodina(pHodina, false);
        pHodina->m_lstUcitelia.RemoveAll();
        if (pUcitel) pHodina->m_lstUcitelia.AddTail(pUcitel);
        if (!bInRok) continue;
        m_pRok->AddHodina(pHodina);
        m_pRok->CreateMissingKarta(pHodina);
    }
    MarkModified();
}

void CMHodina::CreateHodina(const CFastObList& skupiny, const CFastObList& seminarTriedy) {
    if (!m_pRok || !m_pTrieda || !m_pPredmet || !IsEmpty()) return;
    // The new lesson must involve the context class, through a seminar class or one of the groups;
    // otherwise the function returns before anything is allocated.
    bool bOfClass = seminarTriedy.Contains(m_pTrieda);
    for (CObject* p : skupiny) {
        const auto* pSkupina = DynamicDowncast<CSkupina>(p);
        if (pSkupina && pSkupina->m_pTrieda == m_pTrieda) bOfClass = true;
    }
    if (!bOfClass) return;

    auto* pHodina = new CHodina;
    pHodina->AttachToRok(m_pRok);
    pHodina->m_nCount = 1;
    pHodina->m_nLength = 0;
    if (!seminarTriedy.IsEmpty()) {
        // The number is raised to at least 1 and kept in the descriptor too: 0 becomes 1, while 3
        // stays 3.
        m_nSeminarGroup = std::max(m_nSeminarGroup, 1);
        pHodina->m_nSeminarGroup = m_nSeminarGroup;
    }
    if (CTerm* pTerm = PickObdobie(m_pRok->m_lstTermy, m_pRok->FindAllTermEntry(), m_nTermMask, m_pRok->GetTermCount()))
        pHodina->m_pTermDef = pTerm;
    if (CTyzden* pTyzden =
            PickObdobie(m_pRok->m_lstTyzdne, m_pRok->FindAllTyzdenEntry(), m_nTyzdenMask, m_pRok->GetTyzdenCount()))
        pHodina->m_pTyzdenDef = pTyzden;
    pHodina->ValidateTermTyzdenDen();
    pHodina->m_pPredmet = m_pPredmet;
    for (CObject* p : skupiny)
        if (p) pHodina->m_lstSkupiny.AddTail(p);
    for (CObject* p : seminarTriedy)
        if (p) pHodina->m_lstSeminarTriedy.AddUnique(p);
    pHodina->SetDefaultUcebnaSlot();
    m_pRok->AddHodina(pHodina);
    m_pRok->CreateMissingKarta(pHodina);
    AddHodina(pHodina);
    MarkModified();
}

void CMHodina::AddHodinaForSkupina(CSkupina* pSkupina) {
    // Null stands for the class's first group. CreateHodina still refuses a group of another class
    // and a cell that has lessons.
    if (!pSkupina && m_pTrieda && !m_pTrieda->m_lstSkupiny.IsEmpty())
        pSkupina = DynamicDowncast<CSkupina>(m_pTrieda->m_lstSkupiny.GetHead());
    if (!pSkupina) return;
    CFastObList skupiny;
    skupiny.Add(pSkupina);
    CreateHodina(skupiny, CFastObList());
}

void CMHodina::AddSeminarHodina() {
    if (!m_pTrieda) return;
    CFastObList triedy;
    triedy.Add(m_pTrieda);
    CreateHodina(CFastObList(), triedy);
}

void CMHodina::SplitOffContextTrieda() {
    // A lesson shared by 5A, the context class, and 5B becomes two with the same count, length and
    // teachers: one keeps the groups and seminar classes of 5A, the other the rest.
    if (!m_pRok || !m_pTrieda) return;
    CFastObList result;
    const CFastObList lessons = m_lstHodina;
    for (CObject* p : lessons) {
        auto* pHodina = static_cast<CHodina*>(p);
        CXList ownSkupiny, otherSkupiny, ownTriedy, otherTriedy;
        for (CObject* q : pHodina->m_lstSkupiny) {
            const auto* pSkupina = DynamicDowncast<CSkupina>(q);
            (pSkupina && pSkupina->m_pTrieda == m_pTrieda ? ownSkupiny : otherSkupiny).AddTail(q);
        }
        for (CObject* q : pHodina->m_lstSeminarTriedy) (q == m_pTrieda ? ownTriedy : otherTriedy).AddTail(q);
        const bool bOwn = !ownSkupiny.IsEmpty() || !ownTriedy.IsEmpty();
        const bool bOther = !otherSkupiny.IsEmpty() || !otherTriedy.IsEmpty();
        // Only a lesson of the year that serves both sides is split.
        if (!bOwn || !bOther || m_pRok->m_lstHodiny.IndexOf(pHodina) < 0) {
            result.Add(pHodina);
            continue;
        }
        // Both copies are made while the source still exists, and their lists are narrowed before
        // AddHodina, so the year sees their final groups.
        CHodina* pFirst = DuplicateHodina(*pHodina);
        CHodina* pSecond = DuplicateHodina(*pHodina);
        pFirst->m_lstSkupiny = ownSkupiny;
        pFirst->m_lstSeminarTriedy = ownTriedy;
        pSecond->m_lstSkupiny = otherSkupiny;
        pSecond->m_lstSeminarTriedy = otherTriedy;
        m_pRok->DeleteHodina(pHodina, true);
        for (CHodina* pCopy : {pFirst, pSecond}) {
            m_pRok->AddHodina(pCopy);
            m_pRok->CreateMissingKarta(pCopy);
            result.Add(pCopy);
        }
    }
    m_lstHodina.Clear();
    for (CObject* p : result) AddHodina(static_cast<CHodina*>(p));
    MarkModified();
}

void CMHodina::DeleteAllHodina() {
    if (!m_pRok) return;
    const CFastObList lessons = m_lstHodina;
    // The descriptor lets go of the lessons before the year deletes them; the loop runs on its own
    // list.
    m_lstHodina.Clear();
    for (CObject* p : lessons) m_pRok->DeleteHodina(static_cast<CHodina*>(p), true);
    MarkModified();
}

bool CMHodina::SetLengthCounts(const int anCounts[kLengthCount]) {
    // The first lesson is the pattern for all new ones, hence the demand that they be alike. A
    // false return has changed nothing.
    if (!m_pRok || m_lstHodina.IsEmpty() || !AreHodinaAlike()) return false;
    const auto* pFirst = static_cast<const CHodina*>(m_lstHodina.GetAt(0));
    std::vector<CHodina*> copies;
    for (int i = 0; i < kLengthCount; ++i) {
        // Each length in use gets one lesson: counts 2, 1 give index 0 with count 2 and index 1
        // with count 1. If no count is positive, the cell ends up empty and the result is still
        // true.
        if (anCounts[i] <= 0) continue;
        CHodina* pCopy = DuplicateHodina(*pFirst);
        pCopy->m_nLength = i;
        pCopy->m_nCount = anCounts[i];
        copies.push_back(pCopy);
    }
    const CFastObList lessons = m_lstHodina;
    m_lstHodina.Clear();
    // The pattern is among the lessons deleted here, so the copies had to be made before.
    for (CObject* p : lessons) m_pRok->DeleteHodina(static_cast<CHodina*>(p), true);
    for (CHodina* pCopy : copies) {
        m_pRok->AddHodina(pCopy);
        m_pRok->CreateMissingKarta(pCopy);
        AddHodina(pCopy);
    }
    MarkModified();
    return true;
}
