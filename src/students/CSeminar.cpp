#include "students/CSeminar.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "lessons/CHodina.h"
#include "model/CRok.h"
#include "platform/CArchive.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "students/CCourseGroup.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"

IMPLEMENT_DYNCREATE(CSeminar, CRokObject)
IMPLEMENT_DYNCREATE(CMaSeminar, CRokObject)

std::atomic<int> CSeminar::s_nCounter{0};

namespace {

/// A record list as a count and the records' ids; reading keeps the records of the ids
/// found in the lookup list (in the file's order) and drops the others.
void SerializeSeminarIdList(CArchive& ar, CXList& list, const CFastObList* pLookup) {
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(list.GetCount());
        for (CObject* p : list) ar << static_cast<std::int32_t>(p ? static_cast<CRokObject*>(p)->m_nRecordId : -1);
        return;
    }
    list.RemoveAll();
    const int n = ar.ReadCount("a seminar", "records");
    for (int i = 0; i < n; ++i) {
        const int nId = ar.ReadInt();
        if (CRokObject* p = pLookup ? FindRokObjectById(*pLookup, nId) : nullptr) list.AddTail(p);
    }
}

/// Both lists hold the same records, whatever their order and repeats.
bool SameSet(const CObList& a, const CObList& b) {
    for (CObject* p : a)
        if (!b.Contains(p)) return false;
    for (CObject* p : b)
        if (!a.Contains(p)) return false;
    return true;
}

}  // namespace

CSeminar::CSeminar() { m_strShortName = "S" + std::to_string(++s_nCounter); }

CSeminar::~CSeminar() = default;

void CSeminar::Serialize(CArchive& ar) {
    CRokObject::Serialize(ar);
    ar.Exchange(m_sPredmetName);
    SerializeSeminarIdList(ar, m_lstUcitel, m_pRok ? &m_pRok->m_lstUcitelia : nullptr);
    SerializeSeminarIdList(ar, m_lstTrieda, m_pRok ? &m_pRok->m_lstTriedy : nullptr);
    SerializeSeminarIdList(ar, m_lstUcebna, m_pRok ? &m_pRok->m_lstUcebne : nullptr);
    for (int* pValue : {&m_nLength, &m_nExtra1, &m_nCount}) {
        std::int32_t n = *pValue;
        ar.Exchange(n);
        *pValue = n;
    }
    const int v = ar.IsStoring() ? kCurrentFileVersion : GetFileVersion();
    if (v > 16)
        ar.Exchange(m_sPredmetShort);
    else
        m_sPredmetShort = m_sPredmetName;
    if (v < 56) return;

    if (ar.IsStoring()) {
        const int nBlock = std::clamp(m_nBlockCount, 0, static_cast<int>(m_aBlock.size()));
        ar << static_cast<std::int32_t>(nBlock);
        for (int i = 0; i < nBlock; ++i) ar << static_cast<std::int32_t>(m_aBlock[static_cast<std::size_t>(i)]);
        ar << static_cast<std::int32_t>(m_nExtra2);
        return;
    }
    const int nBlock = ar.ReadInt();
    if (nBlock < 0 || nBlock > static_cast<int>(m_aBlock.size()))
        CArchive::ThrowBadFormat("Bad block count of a seminar");
    m_nBlockCount = nBlock;
    for (int i = 0; i < nBlock; ++i) m_aBlock[static_cast<std::size_t>(i)] = ar.ReadInt();
    m_nExtra2 = ar.ReadInt();
}

// --- the seminar's lesson ------------------------------------------------------------------------

bool CSeminar::MatchesHodina(const CHodina* pHodina) const {
    if (!pHodina->m_pPredmet || pHodina->m_pPredmet->m_strName != m_sPredmetName) return false;
    if (pHodina->m_nWeekCycle != m_nBlockCount || pHodina->m_nLength != m_nLength || pHodina->m_nCount != m_nCount)
        return false;
    CObList triedy;
    pHodina->CollectTrieda(triedy, true);
    if (!SameSet(triedy, m_lstTrieda) || !SameSet(pHodina->m_lstUcitelia, m_lstUcitel)) return false;
    // The allowed rooms of the first slot: section heads only mark sections.
    CObList rooms;
    for (CObject* p : pHodina->GetSlotList(0)) {
        const int nKind = m_pRok ? m_pRok->GetSpecialUcebnaKind(static_cast<CRecord*>(p)) : 0;
        if (nKind < UcebnaSpecialOptimal || nKind > UcebnaSpecialEmergency) rooms.AddTail(p);
    }
    return SameSet(rooms, m_lstUcebna);
}

CHodina* CSeminar::CreateHodina() {
    CRok* pRok = m_pRok;
    CPredmet* pPredmet = pRok->FindPredmetByName(m_sPredmetName);
    if (!pPredmet) {
        pPredmet = new CPredmet;
        pPredmet->AttachToRok(pRok);
        pPredmet->m_strName = m_sPredmetName;
        pPredmet->m_strShortName = m_sPredmetShort;
        pRok->AddPredmet(pPredmet);
    }

    auto* pHodina = new CHodina;
    pHodina->AttachToRok(pRok);
    pHodina->m_pPredmet = pPredmet;
    for (CObject* p : m_lstUcitel) pHodina->m_lstUcitelia.AddTail(p);
    if (!m_lstUcebna.IsEmpty()) {
        pHodina->m_nSlotCount = std::max(pHodina->m_nSlotCount, 1);
        pHodina->AddSlotUcebny(0, m_lstUcebna, UcebnaSpecialOptimal);
    }
    // Values of a damaged file are brought into the lesson's ranges.
    pHodina->m_nLength = std::clamp(m_nLength, 0, 7);
    pHodina->m_nCount = std::clamp(m_nCount, 0, 1000);
    pHodina->m_nWeekCycle = std::clamp(m_nBlockCount, 1, CHodina::kMaxWeekCycle);
    for (std::size_t i = 0; i < m_aBlock.size(); ++i) pHodina->m_aCycleWeeks[i] = m_aBlock[i];
    pHodina->m_nSeminar = 1;
    pRok->AddHodina(pHodina);
    pRok->CreateMissingKarta(pHodina);
    return pHodina;
}

void CSeminar::MatchOrCreateHodina(int nIndex) {
    m_pHodina = nullptr;
    CRok* pRok = m_pRok;
    if (!pRok) return;

    // 1. The lesson that still carries the seminar's legacy index.
    for (CHodina* pHodina : pRok->m_lstHodiny)
        if (pHodina->m_nSeminarId == nIndex) {
            m_pHodina = pHodina;
            break;
        }

    // 2. A lesson with the same data that no other seminar stands for (nor is reserved for
    //    another seminar by its legacy index).
    if (!m_pHodina) {
        for (CHodina* pHodina : pRok->m_lstHodiny) {
            if (pHodina->m_nSeminarId >= 0 && pHodina->m_nSeminarId != nIndex) continue;
            if (!MatchesHodina(pHodina)) continue;
            bool bTaken = false;
            for (CSeminar* pOther : pRok->m_lstSeminare)
                if (pOther != this && pOther->m_pHodina == pHodina) bTaken = true;
            if (bTaken) continue;
            m_pHodina = pHodina;
            break;
        }
    }

    // 3. A new lesson.
    if (!m_pHodina) m_pHodina = CreateHodina();

    // 4. The lesson is the seminar's: seminar flag, the seminar's classes, and the legacy
    //    index, so that the next load finds it at once.
    CHodina* pHodina = m_pHodina;
    pHodina->m_nSeminar = 1;
    pHodina->m_nSeminarId = nIndex;
    for (CObject* p : m_lstTrieda) {
        pHodina->m_lstSeminarTriedy.AddUnique(p);
        static_cast<CTrieda*>(p)->m_lstHodiny.AddUnique(pHodina);
    }
    pHodina->AssignSeminarGroupNumber();

    // 5. Subjects of the same name are merged into the first one.
    MergeDuplicatePredmet();
}

void CSeminar::MergeDuplicatePredmet() {
    CRok* pRok = m_pRok;
    CPredmet* pOld = m_pHodina->m_pPredmet;
    if (!pOld) return;
    CPredmet* pFound = pRok->FindPredmetByName(pOld->m_strName);
    if (!pFound || pFound == pOld) return;

    for (CHodina* pHodina : pRok->m_lstHodiny) {
        if (pHodina->m_pPredmet != pOld) continue;
        pHodina->m_pPredmet = pFound;
        pFound->m_lstHodiny.AddUnique(pHodina);
    }
    pOld->m_lstHodiny.RemoveAll();

    // The students' requests move along unless the student already requests the found
    // subject; the course groups take the found subject in place of the old one.
    std::vector<CZiakPredmet*> requests;
    for (CZiakPredmet* pRequest : pRok->m_lstZiakPredmety)
        if (pRequest->m_pPredmet == pOld) requests.push_back(pRequest);
    for (CZiakPredmet* pRequest : requests) {
        if (pRequest->m_pZiak && pRequest->m_pZiak->GetZiakPredmet(pFound, false)) continue;
        pRequest->m_pPredmet = pFound;
        pOld->m_lstZiakPredmety.RemoveAllOf(pRequest);
        pFound->m_lstZiakPredmety.AddUnique(pRequest);
    }
    for (CZiakPredmet* pRequest : pRok->m_lstZiakPredmety)
        if (pRequest->m_pAlternateFor == pOld) pRequest->m_pAlternateFor = pFound;
    for (CCourseGroup* pGroup : pRok->m_lstCourseGroups) {
        for (auto& p : pGroup->m_lstPredmet)
            if (p == pOld) p = pFound;
        for (CObject* pSection : pGroup->m_lstSections)
            for (CObject* pEntry : static_cast<CCourseGroupSection*>(pSection)->m_lstSectionPredmet) {
                auto* pItem = static_cast<CCourseGroupSectionPredmet*>(pEntry);
                if (pItem->m_pPredmet == pOld) pItem->m_pPredmet = pFound;
            }
    }

    pRok->DeletePredmet(pOld);
}

// --- a student's legacy choice --------------------------------------------------------------------

CMaSeminar::CMaSeminar() = default;
CMaSeminar::~CMaSeminar() = default;

void CMaSeminar::Serialize(CArchive& ar) {
    CRokObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(m_pSeminar ? m_pSeminar->m_nRecordId : -1);
        return;
    }
    const int nId = ar.ReadInt();
    m_pSeminar = m_pRok ? m_pRok->m_lstSeminare.FindById(nId) : nullptr;
}
