// Picking and placing cards by hand.

#include "views/GridPlacement.h"

#include <algorithm>
#include <string>
#include <vector>

#include "document/CPuxDoc.h"
#include "document/CUndo.h"
#include "document/Placement.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CMHodina.h"
#include "model/CRok.h"
#include "platform/CObList.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CUcebna.h"
#include "records/CVolno.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"
#include "ui/CPopupMenu.h"
#include "views/CTriedyView.h"
#include "views/CVPolicko.h"

namespace {

/// The first room slot of the card with no room yet that may take the room; -1 for none.
int GridFreeSlotFor(const CKarta& karta, const CUcebna& room) {
    const CHodina* h = karta.m_pHodina;
    if (!h) return -1;
    for (int k = 0; k < h->GetSlotCount() && k < CHodina::kMaxSlots; ++k)
        if (!karta.IsSlotUsed(k) && h->m_aResolvedUcebne[static_cast<std::size_t>(k)].Contains(&room)) return k;
    return -1;
}

/// The names, joined by ", ", of the card's own records whose time off says "no" somewhere
/// under the placed card: its subject, teachers, classes, the lesson's students, the rooms it
/// holds and the row's room (pExtra) when it takes one.
std::string GridTimeOffNames(const CKarta& karta, const CRokObject* pExtra) {
    const CHodina* pHodina = karta.m_pHodina;
    if (!pHodina || !karta.IsPlaced()) return {};
    std::vector<const CRokObject*> records;
    const auto add = [&records](const CObject* p) {
        const auto* pRecord = DynamicDowncast<CRokObject>(p);
        if (pRecord && std::find(records.begin(), records.end(), pRecord) == records.end()) records.push_back(pRecord);
    };
    add(pHodina->m_pPredmet);
    for (CObject* p : pHodina->m_lstUcitelia) add(p);
    CObList triedy;
    pHodina->CollectTrieda(triedy, true);
    for (CObject* p : triedy) add(p);
    if (pHodina->m_pRok)
        for (const CZiak* pZiak : pHodina->m_pRok->m_lstZiaci)
            if (pZiak->m_lstHodiny.Contains(pHodina)) add(pZiak);
    for (int k = 0; k < CKarta::kSlotCount; ++k) add(karta.GetUcebnaInSlot(k));
    add(pExtra);
    std::string names;
    for (const CRokObject* pRecord : records) {
        if (!pRecord->m_pVolno || pRecord->m_pVolno->MinValueOverKarta(&karta) != 0) continue;
        if (!names.empty()) names += ", ";
        names += pRecord->GetName();
    }
    return names;
}

/// A card just put down where its own records have time off: the user is asked whether it
/// stays there. True when it stays (no time off, or Yes).
bool GridConfirmTimeOff(const CKarta& karta, const CRokObject* pExtra) {
    const std::string names = GridTimeOffNames(karta, pExtra);
    if (names.empty()) return true;
    return tyvBox(FormatTranslatedId(6316, names), "", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

/// The section number of a section's descriptor: that of its first lesson, -1 for none.
int GridSectionGroup(const CMHodina& section) {
    return section.m_lstHodina.IsEmpty() ? -1 : static_cast<CHodina*>(section.m_lstHodina.GetAt(0))->m_nSeminarGroup;
}

/// A room row takes the held card: placed where it is not yet, then given the room in a free
/// slot that allows it; the room's cards in the way lose it, and the first of them is held next.
bool GridPlaceIntoRoom(CUcebna& room, CTriedyView& view, const CMHodina& held, CVPolicko* pCell) {
    CPuxDoc* pDoc = view.GetDocument();
    CKarta* pKarta = nullptr;
    for (CObject* p : held.m_lstKarta) {
        auto* pCandidate = static_cast<CKarta*>(p);
        if (!pCandidate->IsPlaced() ||
            pCandidate->CoversSlot(pCell->m_nTerm, pCell->m_nWeek, pCell->m_nDay, pCell->m_nPeriod)) {
            pKarta = pCandidate;
            break;
        }
    }
    if (!pKarta || !pKarta->m_pHodina) return false;
    bool bPlacedHere = false;
    if (!pKarta->IsPlaced()) {
        const CRok& rok = *pDoc->m_pRok;
        if (!rok.IsValidPeriod(pCell->m_nPeriod) || !rok.IsValidPeriod(pCell->m_nPeriod + pKarta->GetLessonLength()))
            return false;
        const int nTerms = pKarta->m_pHodina->m_nTerms != 0 ? pKarta->m_pHodina->m_nTerms : -1;
        if (!PlaceKarta(pKarta, 1 << pCell->m_nDay, pCell->m_nPeriod, nTerms, -1)) return false;
        bPlacedHere = true;
    }
    const int nSlot = GridFreeSlotFor(*pKarta, room);
    // The room's time off counts only when the card takes the room.
    if (!GridConfirmTimeOff(*pKarta, nSlot >= 0 ? &room : nullptr)) {
        if (bPlacedHere) UnplaceKarta(pKarta);  // No: the card stays held, nothing changed
        return false;
    }
    if (bPlacedHere) view.InvalidateCardRects(pKarta);
    if (nSlot < 0) return false;  // a card placed above stays placed
    CFastObList inTheWay;
    if (room.m_nMaxCardsPerPosition <= 1) room.CollectKartaCollidingWith(inTheWay, pKarta, 0);
    CKarta* pDisplaced = nullptr;
    for (CObject* p : inTheWay) {
        auto* pOther = static_cast<CKarta*>(p);
        if (pOther == pKarta) continue;
        pDoc->UpdateAllViews(104, pOther);
        pOther->RemoveUcebna(&room);
        if (!pDisplaced) pDisplaced = pOther;
    }
    pDoc->UpdateAllViews(104, pKarta);
    pKarta->AssignUcebna(&room, nSlot);
    pDoc->UpdateAllViews(26);
    if (pDisplaced) {
        CObList next;
        next.AddTail(pDisplaced);
        pDoc->SetPickedCards(next, false);
    } else {
        pDoc->ClearPickedLesson();
    }
    return true;
}

}  // namespace

bool GridDropCard(CRokObject& record, CTriedyView& view, CVPolicko* /*pCell*/, CKarta* pKarta) {
    CPuxDoc* pDoc = view.GetDocument();
    if (!pDoc || !pKarta || !pKarta->IsPlaced() || pKarta->IsLocked()) return false;
    // A room row takes only the room off the card; the card stays where it is.
    if (auto* pUcebna = DynamicDowncast<CUcebna>(&record)) {
        pDoc->UpdateAllViews(104, pKarta);
        pKarta->RemoveUcebna(pUcebna);
        pDoc->UpdateAllViews(26);
        pDoc->SetModifiedFlag(true);
        return true;
    }
    pDoc->UpdateAllViews(104, pKarta);
    pDoc->UpdateAllViews(26);
    UnplaceKarta(pKarta);
    CObList held;
    held.AddTail(pKarta);
    pDoc->SetPickedCards(held, false);
    pDoc->NotePickedOffGrid();
    pDoc->SetModifiedFlag(true);
    return true;
}

bool GridPlaceHeldLesson(CRokObject& record, CTriedyView& view, const CMHodina& held, CVPolicko* pCell, unsigned nFlags,
                         int x, int y) {
    CPuxDoc* pDoc = view.GetDocument();
    if (!pDoc || !pDoc->m_pRok || !pCell || pCell->m_nDay < 0 || pCell->m_nPeriod < 0) return false;
    if (auto* pUcebna = DynamicDowncast<CUcebna>(&record)) return GridPlaceIntoRoom(*pUcebna, view, held, pCell);
    if (auto* pZiak = DynamicDowncast<CZiak>(&record))
        return GridPlaceStudentInSection(*pZiak, view, held, pCell, nFlags, x, y);
    const CRok& rok = *pDoc->m_pRok;
    CKarta* pKarta = nullptr;
    for (CObject* p : held.m_lstKarta) {
        auto* pCandidate = static_cast<CKarta*>(p);
        if (pCandidate->IsPlaced() || !pCandidate->m_pHodina) continue;
        if (!record.IsInLesson(pCandidate->m_pHodina, view.m_nLessonFlags)) continue;
        pKarta = pCandidate;
        break;
    }
    if (!pKarta) return false;
    if (!rok.IsValidPeriod(pCell->m_nPeriod) || !rok.IsValidPeriod(pCell->m_nPeriod + pKarta->GetLessonLength()))
        return false;
    const int nTerms = pKarta->m_pHodina->m_nTerms != 0 ? pKarta->m_pHodina->m_nTerms : -1;
    if (!PlaceKarta(pKarta, 1 << pCell->m_nDay, pCell->m_nPeriod, nTerms, -1)) return false;
    // The card takes the free rooms its lesson allows there, as an automatic placement gives
    // them: put down in a class's or teacher's row it stood without its room (the class's own
    // room free beside it) and waited in the card pane for one.
    AssignFreeRoomsToKarta(pKarta);
    // Put down where its class, teacher, subject, students or rooms have time off "no": the
    // user says whether it stays; No leaves it held, the timetable as it was.
    if (!GridConfirmTimeOff(*pKarta, nullptr)) {
        UnplaceKarta(pKarta);
        return false;
    }
    view.InvalidateCardRects(pKarta);

    CObList rest;
    for (CObject* p : held.m_lstKarta)
        if (!static_cast<CKarta*>(p)->IsPlaced()) rest.AddTail(p);
    if (rest.IsEmpty()) pDoc->ClearPickedLesson();
    else pDoc->SetPickedCards(rest, false);
    pDoc->UpdateAllViews(26);
    return true;
}

bool GridPlaceStudentInSection(CZiak& student, CTriedyView& view, const CMHodina& held, CVPolicko* pCell,
                               unsigned nFlags, int x, int y) {
    CPuxDoc* pDoc = view.GetDocument();
    if (!pDoc || !pDoc->m_pRok || !pCell) return false;
    // The held subject: exactly one, from the held sections.
    CPredmet* pPredmet = nullptr;
    for (CObject* p : held.m_lstHodina) {
        CPredmet* pOne = static_cast<CHodina*>(p)->m_pPredmet;
        if (!pOne || (pPredmet && pOne != pPredmet)) return false;
        pPredmet = pOne;
    }
    if (!pPredmet) return false;
    // The student's first request of the subject, still without a section.
    CZiakPredmet* pRequest = nullptr;
    for (CObject* p : student.m_lstZiakPredmety)
        if (static_cast<CZiakPredmet*>(p)->m_pPredmet == pPredmet) {
            pRequest = static_cast<CZiakPredmet*>(p);
            break;
        }
    if (!pRequest || pRequest->GetSeminarGroup() >= 0) return false;
    // The sections open to the student's class that lie at the cell.
    CFastDObList descriptors;
    pRequest->CollectGroupDescriptors(descriptors);
    std::vector<CMHodina*> candidates;
    const int t = pCell->m_nTerm;
    const int w = pCell->m_nWeek;
    const int d = pCell->m_nDay;
    const int n = pCell->m_nPeriod;
    for (CObject* p : descriptors) {
        auto* pGroup = static_cast<CMHodina*>(p);
        bool bHere = false;
        if (!pGroup->m_lstKarta.IsEmpty()) {
            for (CObject* q : pGroup->m_lstKarta) bHere = bHere || static_cast<CKarta*>(q)->CoversSlot(t, w, d, n);
        } else {
            for (CObject* q : pGroup->m_lstHodina) bHere = bHere || static_cast<CHodina*>(q)->HasKartaAt(t, w, d, n);
        }
        if (bHere) candidates.push_back(pGroup);
    }
    if (candidates.empty()) return false;
    CMHodina* pChosen = nullptr;
    if (candidates.size() == 1 && !(nFlags & MK_SHIFT) && GridSectionGroup(*candidates.front()) >= 0) {
        pChosen = candidates.front();
    } else {
        CPopupMenu menu;
        menu.AddHeader("Select group:", "#e3efff");
        for (CMHodina* pGroup : candidates) {
            CPopupMenuItem* pItem =
                menu.AddItem(10, pGroup->GetText(9, 0) + " - " + pGroup->GetText(2, 2), pGroup, false, "button");
            menu.SetItemIcon(pItem->m_nId, "lessons");
        }
        menu.AddSeparator();
        menu.AddCommand(2, "#1007");
        const CPopupMenuItem* pItem = view.TrackPopupMenuAt(&menu, x, y);
        if (!pItem || pItem->m_nValue != 10) return false;
        pChosen = static_cast<CMHodina*>(pItem->m_pData);
    }
    const int nGroup = pChosen ? GridSectionGroup(*pChosen) : -1;
    if (nGroup < 0) return false;
    // Whatever changed before is a step of its own; the click is one step: an undo takes the
    // student out of the section, a redo puts the student back.
    CUndo* pUndo = pDoc->GetUndo();
    if (pUndo) pUndo->Checkpoint();
    if (!pRequest->SetSeminarGroup(nGroup)) return false;
    pDoc->m_pRok->RebuildStudentGroups();
    if (pUndo) pUndo->NoteMadeSection({student.GetRecordId(), pPredmet->GetRecordId(), nGroup});
    pDoc->SaveUndoAndSetModified();
    pDoc->ClearPickedLesson();
    view.InvalidateObjectRow(&student);
    pDoc->UpdateAllViews(26);
    return true;
}
