// The year's classes and groups: adding, deleting, finding, their archive steps
// and the resolution of the classes' room ids after loading.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/StringUtil.h"
#include "lessons/CVztahAdv.h"
#include "model/CRok.h"
#include "platform/CArchive.h"
#include "records/CSkupina.h"
#include "students/CSeminar.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"
#include "students/CZiak.h"

void CRok::AddSkupina(CSkupina* pSkupina) {
    if (!pSkupina || m_lstSkupiny.IndexOf(pSkupina) >= 0) return;
    pSkupina->AttachOwner(this);
    if (pSkupina->m_nRecordId == 0) pSkupina->m_nRecordId = m_lstSkupiny.GetNextFreeId();
    m_lstSkupiny.Add(pSkupina);
    if (pSkupina->m_pTrieda) pSkupina->m_pTrieda->ReleaseSkupina(pSkupina);
}

void CRok::AddTrieda(CTrieda* pTrieda, bool bWithSkupiny) {
    if (!pTrieda || m_lstTriedy.IndexOf(pTrieda) >= 0) return;
    if (pTrieda->m_pRok != this) pTrieda->AttachOwner(this);
    if (pTrieda->m_nRecordId == 0) pTrieda->m_nRecordId = m_lstTriedy.GetNextFreeId();
    m_lstTriedy.Add(pTrieda);
    if (bWithSkupiny)
        for (CObject* p : pTrieda->m_lstSkupiny) AddSkupina(static_cast<CSkupina*>(p));
    SetModified();
}

bool CRok::DeleteSkupina(CSkupina* pSkupina, bool bDeleteHodinyWithoutSkupina) {
    if (!pSkupina || m_lstSkupiny.IndexOf(pSkupina) < 0) return false;
    // The group leaves its lessons (those left without any group go when asked), its
    // students and the classes.
    RemoveSkupinaFromHodiny(pSkupina, bDeleteHodinyWithoutSkupina);
    for (CTrieda* pTrieda : m_lstTriedy) pTrieda->m_lstSkupiny.RemoveAllOf(pSkupina);
    for (CZiak* pZiak : m_lstZiaci) {
        pZiak->m_lstSkupiny.RemoveAllOf(pSkupina);
        if (pZiak->m_pOldSkupina == pSkupina) pZiak->m_pOldSkupina = nullptr;
    }
    if (pSkupina->m_pTrieda) {
        pSkupina->m_pTrieda->m_lstSkupiny.RemoveAllOf(pSkupina);
        pSkupina->m_pTrieda->ReleaseSkupina(pSkupina);
    }
    m_lstSkupiny.Delete(pSkupina);
    SetModified();
    return true;
}

void CRok::DeleteTrieda(CTrieda* pTrieda) {
    // Only a class of this year is deleted: anything else belongs to someone else.
    if (!pTrieda || m_lstTriedy.IndexOf(pTrieda) < 0) return;
    // Its students go with it, with their course requests.
    std::vector<CZiak*> ziaci;
    for (CZiak* p : m_lstZiaci)
        if (p->m_pTrieda == pTrieda) ziaci.push_back(p);
    for (CZiak* p : ziaci) DeleteZiak(p);
    // Its groups: those it lists and any of the year's groups that still point to it.
    std::vector<CSkupina*> skupiny;
    for (CObject* p : pTrieda->m_lstSkupiny) skupiny.push_back(static_cast<CSkupina*>(p));
    for (CSkupina* p : m_lstSkupiny)
        if (p->m_pTrieda == pTrieda && std::find(skupiny.begin(), skupiny.end(), p) == skupiny.end())
            skupiny.push_back(p);
    for (CSkupina* p : skupiny) DeleteSkupina(p, true);
    RemoveTriedaFromHodiny(pTrieda);
    for (CUcitel* pUcitel : m_lstUcitelia) pUcitel->m_lstTriedy.RemoveAllOf(pTrieda);
    for (CVztahAdv* pVztahAdv : m_lstVztahyAdv) pVztahAdv->RemoveRecord(pTrieda);
    RemoveRecordFromVztahy(pTrieda);
    RemoveRecordFromPohlady(pTrieda);
    m_lstTriedy.Remove(pTrieda);
    delete pTrieda;  // also deletes the groups the class made that the year never took
    SetModified();
}

CTrieda* CRok::FindTriedaByName(const std::string& text, bool bExact) const {
    for (CTrieda* p : m_lstTriedy)
        if (p->m_strName == text) return p;
    if (bExact) return nullptr;
    for (CTrieda* p : m_lstTriedy)
        if (EqualsNoCase(p->m_strName, text)) return p;
    return nullptr;
}

CTrieda* CRok::FindTriedaByShortNameNoCase(const std::string& text) const {
    for (CTrieda* p : m_lstTriedy)
        if (EqualsNoCase(p->m_strShortName, text)) return p;
    return nullptr;
}

void CRok::SerializeSkupiny(CArchive& ar) {
    // Seminars are stored later with the ids of their positions; groups refer to them by
    // those ids, so the seminars are numbered before the groups write them.
    if (ar.IsStoring()) {
        int nId = 0;
        for (CSeminar* pSeminar : m_lstSeminare) pSeminar->m_nRecordId = nId++;
    }
    m_lstSkupiny.Serialize(ar, this);
}

void CRok::SerializeTriedy(CArchive& ar) {
    if (ar.IsStoring()) {
        m_lstTriedy.Serialize(ar, this);
        return;
    }
    m_lstTriedy.RemoveAll();
    const int n = ar.ReadCount("the year", "classes", 1);
    for (int i = 0; i < n; ++i) {
        auto* pTrieda = new CTrieda;
        try {
            pTrieda->AttachToRok(this);
            pTrieda->Serialize(ar);
            m_lstTriedy.Add(pTrieda);
        } catch (...) {
            for (CSkupina* p : m_lstSkupiny)
                if (p->m_pTrieda == pTrieda) p->m_pTrieda = nullptr;
            delete pTrieda;
            throw;
        }
    }
    for (CTrieda* pTrieda : m_lstTriedy) pTrieda->RemoveEmptyDelenia();
    // A group that no class claimed cannot be reached through any class; it goes.
    std::vector<CSkupina*> orphans;
    for (CSkupina* p : m_lstSkupiny)
        if (!p->m_pTrieda) orphans.push_back(p);
    for (CSkupina* p : orphans) m_lstSkupiny.Delete(p);
}

void CRok::ResolveTriedaIds(CArchive&) {
    for (CTrieda* pTrieda : m_lstTriedy) pTrieda->ResolvePendingUcebnaIds();
}
