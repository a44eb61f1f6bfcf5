// The grid view: keys over teacher rows. A temporary subject (a marker such as a meeting or
// a duty the school wants to see in a teacher's week) carries a one-character key; typing
// that key over a free cell of a teacher row gives the teacher a one-card lesson of the
// subject placed there, and Delete over such a card removes it again.

#include <cctype>

#include "document/CPuxDoc.h"
#include "document/CUndo.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "platform/MessageBox.h"
#include "records/CPredmet.h"
#include "records/CUcitel.h"
#include "views/CTriedyView.h"
#include "views/CVPolicko.h"
#include "views/CVRiadok.h"

namespace {

/// The masks of the slot's term and week: the single entry with that index, or every one
/// (-1) when the year has one or the entry is not defined.
template <class T>
int TriedyKeysSlotMask(const CRokList<T>& list, int nIndex, int nCount) {
    if (nCount <= 1 || nIndex < 0) return -1;
    for (const T* p : list)
        if (p->GetMaskCount() == 1 && p->m_masks.front() == (1 << nIndex)) return 1 << nIndex;
    return -1;
}

template <class T>
T* TriedyKeysSlotEntry(const CRokList<T>& list, T* pAll, int nMask) {
    if (nMask == -1) return pAll;
    for (T* p : list)
        if (p->GetMaskCount() == 1 && p->m_masks.front() == nMask) return p;
    return pAll;
}

}  // namespace

CPredmet* CTriedyView::FindTemporarySubject(const CRok& rok, unsigned nChar) {
    if (nChar == 0 || nChar > 0xFF) return nullptr;
    const int c = static_cast<int>(nChar);
    CPredmet* pFound = nullptr;
    for (CPredmet* pPredmet : rok.m_lstPredmety) {
        if (!pPredmet->m_bTemporary || pPredmet->m_strTemporaryKey.size() != 1) continue;
        const int k = static_cast<unsigned char>(pPredmet->m_strTemporaryKey[0]);
        if (k == c || std::toupper(k) == c || std::tolower(k) == c) pFound = pPredmet;  // the last one wins
    }
    return pFound;
}

bool CTriedyView::OnTeacherRowDelete() {
    if (!m_pDoc || !m_pDoc->m_pRok || m_bSubjectColumns) return false;
    CVRiadok* pRow = nullptr;
    CVPolicko* pCell = nullptr;
    double dFraction = 0.0;
    if (!HitTest(m_ptMouse.x, m_ptMouse.y, pRow, pCell, &dFraction, true) || !pRow->m_pUcitel) return false;
    bool bThin = false;
    CKarta* pKarta = CardFromPoint(dFraction, pRow, pCell, bThin);
    if (!pKarta || !pKarta->m_pHodina || !pKarta->m_pHodina->m_pPredmet || !pKarta->m_pHodina->m_pPredmet->m_bTemporary)
        return false;
    InvalidateCardRects(pKarta);
    m_pDoc->m_pRok->DeleteKarta(pKarta);
    m_pDoc->SaveUndoAndSetModified();
    m_pDoc->UpdateAllViews(0);
    return true;
}

bool CTriedyView::OnTeacherRowChar(unsigned nChar) {
    if (!m_pDoc || !m_pDoc->m_pRok || m_bSubjectColumns || nChar <= ' ') return false;
    CRok& rok = *m_pDoc->m_pRok;
    CVRiadok* pRow = nullptr;
    CVPolicko* pCell = nullptr;
    double dFraction = 0.0;
    if (!HitTest(m_ptMouse.x, m_ptMouse.y, pRow, pCell, &dFraction, true) || !pRow->m_pUcitel) return false;
    bool bThin = false;
    if (CardFromPoint(dFraction, pRow, pCell, bThin)) return false;  // only over a free spot
    CPredmet* pPredmet = FindTemporarySubject(rok, nChar);
    if (!pPredmet || !rok.IsValidPeriod(pCell->m_nPeriod)) return false;

    // Whatever changed before is a step of its own; the key is one step: an undo takes the
    // card off and the lesson away, a redo brings both back.
    CUndo* pUndo = m_pDoc->GetUndo();
    if (pUndo) pUndo->Checkpoint();
    const int nTerms = TriedyKeysSlotMask(rok.m_lstTermy, pCell->m_nTerm, rok.GetTermCount());
    const int nWeeks = TriedyKeysSlotMask(rok.m_lstTyzdne, pCell->m_nWeek, rok.GetTyzdenCount());
    CHodina* pHodina = MakeTeacherMarkLesson(rok, pPredmet, pRow->m_pUcitel,
                                             TriedyKeysSlotEntry(rok.m_lstTermy, rok.FindAllTermEntry(), nTerms),
                                             TriedyKeysSlotEntry(rok.m_lstTyzdne, rok.FindAllTyzdenEntry(), nWeeks));
    if (pHodina->m_lstKarty.GetCount() != 1) {
        tyvBox("Error 423480234789", "", MB_OK | MB_ICONERROR);
        m_pDoc->SetModifiedFlag();
        m_pDoc->UpdateAllViews(0);
        return false;
    }
    auto* pKarta = static_cast<CKarta*>(pHodina->m_lstKarty.GetHead());
    if (!PlaceKarta(pKarta, 1 << pCell->m_nDay, pCell->m_nPeriod, nTerms, nWeeks)) {
        // A card that cannot stand there leaves nothing behind.
        rok.DeleteHodina(pHodina, true);
        return false;
    }
    if (pUndo) pUndo->NoteMadeLesson(*pHodina);
    m_pDoc->SaveUndoAndSetModified();
    Invalidate();
    m_pDoc->UpdateAllViews(0);
    return true;
}
