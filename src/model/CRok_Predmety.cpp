// The year's subjects and subject types: adding, deleting, finding, their archive
// steps and the resolution of the subjects' room ids after loading.

#include <vector>

#include "lessons/CHodina.h"
#include "lessons/CVztahAdv.h"
#include "model/CRok.h"
#include "platform/CArchive.h"
#include "records/CPredmet.h"
#include "records/CTypPredmetu.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "students/CCourseGroup.h"
#include "students/CZiakPredmet.h"

// Null or an already listed subject is ignored and does not mark the year as modified. A subject
// that brings an id keeps it; id 0 gets the next free one.
void CRok::AddPredmet(CPredmet* pPredmet) {
    if (!pPredmet || m_lstPredmety.IndexOf(pPredmet) >= 0) return;
    if (pPredmet->m_pRok != this) pPredmet->AttachToRok(this);
    if (pPredmet->m_nRecordId == 0) pPredmet->m_nRecordId = m_lstPredmety.GetNextFreeId();
    m_lstPredmety.Add(pPredmet);
    SetModified();
}

// Follows the same rules as AddPredmet, with the ids counted in the type list.
void CRok::AddTypPredmetu(CTypPredmetu* pTyp) {
    if (!pTyp || m_lstTypyPredmetov.IndexOf(pTyp) >= 0) return;
    if (pTyp->m_pRok != this) pTyp->AttachOwner(this);
    if (pTyp->m_nRecordId == 0) pTyp->m_nRecordId = m_lstTypyPredmetov.GetNextFreeId();
    m_lstTypyPredmetov.Add(pTyp);
    SetModified();
}

void CRok::DeletePredmet(CPredmet* pPredmet) {
    // Only a subject of this year is deleted: anything else belongs to someone else.
    if (!pPredmet || m_lstPredmety.IndexOf(pPredmet) < 0) return;

    // The lessons are collected first, because DeleteHodina changes the list that this loop walks.
    std::vector<CHodina*> hodiny;
    for (CHodina* pHodina : m_lstHodiny)
        if (pHodina->m_pPredmet == pPredmet) hodiny.push_back(pHodina);
    for (CHodina* pHodina : hodiny) DeleteHodina(pHodina, true);

    std::vector<CZiakPredmet*> requests;
    for (CZiakPredmet* pRequest : m_lstZiakPredmety) {
        // A request for the subject itself is deleted with it. One that only names it as the
        // subject it is an alternate for stays and merely loses that link.
        if (pRequest->m_pPredmet == pPredmet)
            requests.push_back(pRequest);
        else if (pRequest->m_pAlternateFor == pPredmet)
            pRequest->m_pAlternateFor = nullptr;
    }
    for (CZiakPredmet* pRequest : requests) DeleteZiakPredmet(pRequest, true);

    // From here on the remaining records are kept and only their references to the subject are
    // removed. This has to happen while the subject is still in the year, as it is looked up by
    // its pointer.
    for (CCourseGroup* pGroup : m_lstCourseGroups) pGroup->RemovePredmet(pPredmet);
    for (CUcitel* pUcitel : m_lstUcitelia) pUcitel->m_lstPredmety.RemoveAllOf(pPredmet);
    for (CPredmet* pOther : m_lstPredmety)
        if (pOther != pPredmet) pOther->RemoveCompanion(pPredmet);

    for (CVztahAdv* pVztahAdv : m_lstVztahyAdv) pVztahAdv->RemoveRecord(pPredmet);
    RemoveRecordFromVztahy(pPredmet);
    // Comes last, when lessons, requests, course groups, teachers, other subjects and
    // relationships have been dealt with.
    m_lstPredmety.Delete(pPredmet);
    SetModified();
}

// Compares the stored name exactly, letter case included, and returns the first match or null.
CPredmet* CRok::FindPredmetByName(const std::string& text) const {
    for (CPredmet* p : m_lstPredmety)
        if (p->m_strName == text) return p;
    return nullptr;
}

// Compares what GetName returns instead of the stored field, so the two searches can give
// different subjects for one text.
CPredmet* CRok::FindPredmetByDisplayedName(const std::string& text) const {
    for (CPredmet* p : m_lstPredmety)
        if (p->GetName() == text) return p;
    return nullptr;
}

void CRok::RemoveUcebnaFromPredmety(CUcebna* pUcebna) {
    if (!pUcebna) return;
    for (CPredmet* pPredmet : m_lstPredmety) {
        // Taken by reference, so that the moves below change the subject's own list.
        CXList& list = pPredmet->GetUcebne();
        // Repeats because the list may hold the room more than once. A move that reports failure
        // ends the loop, which would otherwise never finish with the room still there.
        while (list.Contains(pUcebna))
            if (!MoveUcebnaToSection(list, pUcebna, UcebnaSpecialOptimal, true)) break;
    }
}

// Runs before the subjects' step, so the types are already in when the subjects are read.
void CRok::SerializeTypyPredmetov(CArchive& ar) { m_lstTypyPredmetov.Serialize(ar, this); }

void CRok::SerializePredmety(CArchive& ar) { m_lstPredmety.Serialize(ar, this); }

// Rooms are read after subjects, so a subject's room ids can be turned into rooms only in this
// step, once all lists are loaded.
void CRok::ResolvePredmetIds(CArchive&) {
    for (CPredmet* pPredmet : m_lstPredmety) pPredmet->ResolvePendingUcebnaIds();
}
