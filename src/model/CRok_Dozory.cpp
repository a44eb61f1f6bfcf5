// The year's supervision duties: finding and counting them at a position, their archive
// steps (the duty list, then the generator's weights).

#include <cstdint>

#include "model/CRok.h"
#include "platform/CArchive.h"
#include "records/CDozor.h"
#include "records/CDozoryKriteria.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"

// The first match in list order wins; without the null check, a null teacher would match duties
// that have no teacher.
CDozor* CRok::FindDozor(const CObject* pUcitel, int nTerm, int nWeek, int nDay, int nIndex, bool bBreak) const {
    if (!pUcitel) return nullptr;
    for (CDozor* pDozor : m_lstDozory)
        if (pDozor->m_pUcitel == pUcitel && pDozor->IsAt(nTerm, nWeek, nDay, nIndex, bBreak)) return pDozor;
    return nullptr;
}

// Matches the record as teacher or as room. A negative nTerm, nWeek, nDay or nKind leaves that
// test out, while nIndex must be equal in every case. The list is emptied first, so it holds
// nothing after a false return.
bool CRok::CollectDozorFor(const CObject* pRecord, int nTerm, int nWeek, int nDay, int nIndex, int nKind,
                           CObList& out) const {
    out.RemoveAll();
    if (!pRecord) return false;
    for (CDozor* pDozor : m_lstDozory) {
        if (pDozor->m_pUcitel != pRecord && pDozor->m_pUcebna != pRecord) continue;
        if (nDay >= 0 && pDozor->m_nDay != nDay) continue;
        if (pDozor->m_nIndex != nIndex) continue;
        if (nKind >= 0 && pDozor->m_bBreak != (nKind != 0)) continue;
        // A duty's own negative term or week stands for all of them: asked for week 1, duties with
        // week -1 or 1 pass and week 0 does not.
        if (nTerm >= 0 && pDozor->m_nTerm >= 0 && pDozor->m_nTerm != nTerm) continue;
        if (nWeek >= 0 && pDozor->m_nWeek >= 0 && pDozor->m_nWeek != nWeek) continue;
        out.AddTail(pDozor);
    }
    return !out.IsEmpty();
}

namespace {
// Unlike the search above, -1 is a plain value here: a duty of week -1 is not the one of week 0.
// The teacher is not compared, and a null room matches duties without one.
bool DozorExactlyAt(const CDozor& dozor, const CUcebna* pUcebna, int nTerm, int nWeek, int nDay, int nIndex,
                    bool bBreak) {
    return dozor.m_pUcebna == pUcebna && dozor.m_nTerm == nTerm && dozor.m_nWeek == nWeek && dozor.m_nDay == nDay &&
           dozor.m_nIndex == nIndex && dozor.m_bBreak == bBreak;
}
}  // namespace

CDozor* CRok::FindOrAddDozor(CUcebna* pUcebna, int nTerm, int nWeek, int nDay, int nIndex, bool bBreak) {
    for (CDozor* pDozor : m_lstDozory)
        if (DozorExactlyAt(*pDozor, pUcebna, nTerm, nWeek, nDay, nIndex, bBreak)) return pDozor;
    SetDozorCount(pUcebna, nTerm, nWeek, nDay, nIndex, bBreak, 1);
    // No match existed, so the call above added one duty, now the last in the list.
    return m_lstDozory.IsEmpty() ? nullptr : m_lstDozory.GetLast();
}

void CRok::SetDozorCount(CUcebna* pUcebna, int nTerm, int nWeek, int nDay, int nIndex, bool bBreak, int nCount) {
    if (nCount < 0) nCount = 0;
    int nHave = 0;
    for (CDozor* pDozor : m_lstDozory)
        if (DozorExactlyAt(*pDozor, pUcebna, nTerm, nWeek, nDay, nIndex, bBreak)) ++nHave;
    // Going backwards keeps the indexes still to visit valid after a deletion, and the earliest
    // matches stay: with 3 present and 1 wanted, the last two go.
    for (int i = m_lstDozory.GetCount() - 1; i >= 0 && nHave > nCount; --i) {
        CDozor* pDozor = m_lstDozory.GetAt(i);
        if (!DozorExactlyAt(*pDozor, pUcebna, nTerm, nWeek, nDay, nIndex, bBreak)) continue;
        m_lstDozory.Delete(pDozor);
        --nHave;
    }
    for (; nHave < nCount; ++nHave) {
        auto* pDozor = new CDozor(this);
        pDozor->m_pUcebna = pUcebna;
        pDozor->m_nTerm = nTerm;
        pDozor->m_nWeek = nWeek;
        pDozor->m_nDay = nDay;
        pDozor->m_nIndex = nIndex;
        pDozor->m_bBreak = bBreak;
        m_lstDozory.Add(pDozor);
    }
    SetModified();
}

bool CRok::HasSupervisedUcebna() const {
    for (const CUcebna* pUcebna : m_lstUcebne)
        if (pUcebna->m_bNeedsSupervision) return true;
    // A duty with a room counts even when no room is flagged.
    for (const CDozor* pDozor : m_lstDozory)
        if (pDozor->m_pUcebna) return true;
    return false;
}

// --- archive -----------------------------------------------------------------------------------

void CRok::SerializeDozory(CArchive& ar) {
    if (ar.IsStoring()) {
        // Substitution records find a duty in a saved timetable by its position.
        int nNumber = 0;
        for (CDozor* pDozor : m_lstDozory) pDozor->m_nNumber = nNumber++;
    }
    m_lstDozory.Serialize(ar, this);
    if (ar.IsStoring()) return;
    int nPosition = 0;
    for (CDozor* pDozor : m_lstDozory) {
        // Only missing numbers are filled, by list position: -1, 5, -1 becomes 0, 5, 2.
        if (pDozor->m_nNumber < 0) pDozor->m_nNumber = nPosition;
        ++nPosition;
    }
}

void CRok::SerializeDozoryKriteria(CArchive& ar) {
    // Defaults go in before reading, so whatever the archive leaves unset does not keep an earlier
    // value.
    if (ar.IsLoading()) m_pDozoryKriteria->SetDefaults();
    m_pDozoryKriteria->Serialize(ar);
}
