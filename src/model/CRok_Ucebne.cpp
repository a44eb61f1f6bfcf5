// The year's rooms, special rooms and buildings: adding, deleting, finding, the
// shared-room list, sectioned room lists, their archive steps and the resolution
// of nearby-room ids.

#include <unordered_set>
#include <vector>

#include "core/StringUtil.h"
#include "lessons/CKarta.h"
#include "lessons/CHodina.h"
#include "lessons/CVztahAdv.h"
#include "model/CRok.h"
#include "platform/CArchive.h"
#include "platform/Translate.h"
#include "records/CBudova.h"
#include "records/CDozor.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "records/UcebnaSections.h"

void CRok::CreateSpecialUcebne() {
    m_lstSpecialUcebne.RemoveAll();
    for (int nKind = UcebnaSpecialHome; nKind <= UcebnaSpecialEmergency; ++nKind) {
        auto* pUcebna = new CUcebna;
        pUcebna->m_nSpecialKind = nKind;
        pUcebna->m_nRecordId = kSpecialUcebnaFirstId + nKind - 1;
        pUcebna->m_strName = GetSpecialUcebnaDefaultName(nKind);
        pUcebna->m_strShortName = pUcebna->m_strName;
        pUcebna->AttachToRok(this);
        m_lstSpecialUcebne.Add(pUcebna);
    }
}

void CRok::AddUcebna(CUcebna* pUcebna) {
    if (!pUcebna || m_lstUcebne.IndexOf(pUcebna) >= 0) return;
    if (pUcebna->m_nRecordId == 0) pUcebna->m_nRecordId = m_lstUcebne.GetNextFreeId();
    pUcebna->AttachToRok(this);
    m_lstUcebne.Add(pUcebna);
    if (pUcebna->IsShared()) m_lstSharedUcebne.AddUnique(pUcebna);
    SetModified();
}

void CRok::AddBudova(CBudova* pBudova) {
    if (!pBudova || m_lstBudovy.IndexOf(pBudova) >= 0) return;
    if (pBudova->m_nRecordId == 0) pBudova->m_nRecordId = m_lstBudovy.GetNextFreeId();
    pBudova->AttachOwner(this);
    m_lstBudovy.Add(pBudova);
    SetModified();
}

namespace {
/// Takes every occurrence of the room out of a sectioned room list, keeping the sections' form.
void RemoveFromSectionedList(const CRok& rok, CObList& list, CUcebna* pUcebna) {
    while (list.Contains(pUcebna))
        if (!rok.MoveUcebnaToSection(list, pUcebna, UcebnaSpecialOptimal, true)) break;
}
}  // namespace

void CRok::DeleteUcebna(CUcebna* pUcebna) {
    // Only the year's own ordinary rooms can be deleted; special rooms live with the year.
    if (!pUcebna || m_lstUcebne.IndexOf(pUcebna) < 0) return;
    for (CKarta* pKarta : m_lstKarty) pKarta->RemoveUcebna(pUcebna);
    for (CUcebna* pOther : m_lstUcebne) pOther->m_lstNearby.RemoveAllOf(pUcebna);
    while (m_lstSharedUcebne.Remove(pUcebna)) continue;
    for (CTrieda* pTrieda : m_lstTriedy) pTrieda->m_lstUcebne.RemoveAllOf(pUcebna);
    for (CUcitel* pUcitel : m_lstUcitelia)
        if (pUcitel->m_pList) RemoveFromSectionedList(*this, *pUcitel->m_pList, pUcebna);
    RemoveUcebnaFromPredmety(pUcebna);
    RemoveUcebnaFromHodiny(pUcebna);
    for (CVztahAdv* pVztahAdv : m_lstVztahyAdv) pVztahAdv->RemoveRecord(pUcebna);
    for (CDozor* pDozor : m_lstDozory)
        if (pDozor->m_pUcebna == pUcebna) pDozor->m_pUcebna = nullptr;
    m_lstUcebne.Delete(pUcebna);
    SetModified();
}

// The words of the rooms made for the classes: the name "Class 1.A" and the short name
// "R1A" (string resources 62490 and 62491, in the user's language).
std::string CRok::ClassRoomName(const CTrieda& trieda) { return LoadTranslatedString(62490) + " " + trieda.GetName(); }

std::string CRok::ClassRoomShortName(const CTrieda& trieda) {
    return LoadTranslatedString(62491) + trieda.GetShortName();
}

bool CRok::IsClassRoom(const CUcebna& ucebna) {
    const std::string namePrefix = LoadTranslatedString(62490) + " ";
    const std::string shortPrefix = LoadTranslatedString(62491);
    return ucebna.m_strName.size() > namePrefix.size() && ucebna.m_strName.starts_with(namePrefix) &&
           ucebna.m_strShortName.starts_with(shortPrefix);
}

int CRok::CreateClassRooms() {
    std::vector<CUcebna*> made;
    for (CUcebna* pUcebna : m_lstUcebne)
        if (IsClassRoom(*pUcebna)) made.push_back(pUcebna);
    for (CUcebna* pUcebna : made) DeleteUcebna(pUcebna);
    int nMade = 0;
    for (CTrieda* pTrieda : m_lstTriedy) {
        auto* pUcebna = new CUcebna;
        pUcebna->AttachToRok(this);
        pUcebna->m_strName = ClassRoomName(*pTrieda);
        pUcebna->m_strShortName = ClassRoomShortName(*pTrieda);
        AddUcebna(pUcebna);
        pTrieda->m_lstUcebne.AddUnique(pUcebna);
        ++nMade;
    }
    SetModified();
    return nMade;
}

CUcebna* CRok::FindUcebnaByName(const std::string& text, bool bExact) const {
    for (CUcebna* p : m_lstUcebne)
        if (p->m_strName == text || p->m_strShortName == text) return p;
    if (bExact) return nullptr;
    for (CUcebna* p : m_lstUcebne)
        if (EqualsNoCase(p->m_strName, text) || EqualsNoCase(p->m_strShortName, text)) return p;
    return nullptr;
}

CUcebna* CRok::GetSpecialUcebnaByKind(int nKind) const {
    for (CUcebna* p : m_lstSpecialUcebne)
        if (p->m_nSpecialKind == nKind) return p;
    return nullptr;
}

void CRok::CollectSharedUcebna(CFastObList& out) const {
    for (CUcebna* p : m_lstUcebne)
        if (p->IsShared()) out.Add(p);
}

void CRok::RebuildSharedUcebne() {
    m_lstSharedUcebne.Clear();
    CollectSharedUcebna(m_lstSharedUcebne);
}

void CRok::RebuildUcebnaCaches() {
    RebuildSharedUcebne();
    for (CHodina* p : m_lstHodiny) p->RebuildSlotUcebna();
    // The card lists of the year's own rooms in one walk over the cards, not one a room: each
    // list as CUcebna::RebuildKartaList makes it (the placed cards in the year's order, a card
    // holding the room in two slots twice). A room of another year rebuilds its own.
    std::unordered_set<const CUcebna*> own;
    for (CUcebna* p : m_lstUcebne) {
        if (p->m_pRok != this) {
            p->RebuildKartaList();
            continue;
        }
        p->m_lstKarty.Clear();
        own.insert(p);
    }
    if (!own.empty())
        for (CKarta* pKarta : m_lstKarty) {
            if (!pKarta->IsPlaced()) continue;
            const int nSlots = pKarta->GetLessonSlotCount();
            for (int k = 0; k < nSlots; ++k)
                if (CUcebna* pUcebna = pKarta->GetUcebnaInSlot(k); pUcebna && own.count(pUcebna) != 0)
                    pUcebna->m_lstKarty.Add(pKarta);
        }
    for (CUcebna* p : m_lstUcebne) p->RemoveEmptyNearby();
}

bool CRok::MoveUcebnaToSection(CObList& list, CUcebna* pUcebna, int nSection, bool bRemoveOnly) const {
    if (!pUcebna || GetUcebnaSectionKind(pUcebna) != 0) return false;
    if (!bRemoveOnly && (nSection < UcebnaSpecialOptimal || nSection > UcebnaSpecialEmergency)) return false;

    CObList work(list);
    if (const int i = work.Find(pUcebna); i >= 0) work.RemoveAt(i);
    CObList sections[4];
    SplitUcebnaSections(work, sections[0], sections[1], sections[2], sections[3]);
    if (!bRemoveOnly) sections[nSection - UcebnaSpecialOptimal].AddTail(pUcebna);

    // Only pointers move: a plain clear keeps whatever the list owns (id placeholders).
    list.CObList::RemoveAll();
    list.AddTail(sections[0]);
    for (int i = 1; i < 4; ++i) {
        if (sections[i].IsEmpty()) continue;
        if (CUcebna* pHead = GetSpecialUcebnaByKind(UcebnaSpecialOptimal + i)) list.AddTail(pHead);
        list.AddTail(sections[i]);
    }
    return true;
}

// --- archive steps ---------------------------------------------------------------------------

void CRok::SerializeBudovy(CArchive& ar) { m_lstBudovy.Serialize(ar, this); }

void CRok::SerializeUcebne(CArchive& ar) {
    m_lstUcebne.Serialize(ar, this);
    if (ar.IsStoring()) return;
    // The room list holds ordinary rooms only; the special rooms are the year's own.
    for (CUcebna* p : m_lstUcebne) p->m_nSpecialKind = UcebnaSpecialNone;
    RebuildSharedUcebne();
}

void CRok::ResolveUcebnaIds(CArchive&) {
    for (CUcebna* p : m_lstUcebne) {
        p->m_lstNearby.ResolvePlaceholders(m_lstUcebne);
        p->RemoveEmptyNearby();
    }
}

void CRok::DropEmptyBudovy(CArchive&) {
    std::vector<CBudova*> unnamed;
    for (CBudova* p : m_lstBudovy)
        if (p->IsUnnamed()) unnamed.push_back(p);
    for (CBudova* pBudova : unnamed) {
        for (CUcebna* pUcebna : m_lstUcebne)
            if (pUcebna->m_pBudova == pBudova) pUcebna->m_pBudova = nullptr;
        m_lstBudovy.Delete(pBudova);
    }
}

// --- room lists in JSON ---------------------------------------------------------------------------

CRecord* CRok::FindUcebnaById(int nId) const {
    if (CUcebna* p = m_lstUcebne.FindById(nId)) return p;
    return m_lstSpecialUcebne.FindById(nId);
}

CRecord* CRok::GetSpecialUcebna(int nKind) const { return GetSpecialUcebnaByKind(nKind); }

int CRok::GetSpecialUcebnaKind(const CRecord* pRoom) const {
    const auto* pUcebna = DynamicDowncast<CUcebna>(pRoom);
    if (!pUcebna || m_lstSpecialUcebne.IndexOf(pUcebna) < 0) return UcebnaSpecialNone;
    return pUcebna->m_nSpecialKind;
}
