#include "students/SummaryRecords.h"

#include "core/CFastObList.h"
#include "model/CRok.h"
#include "platform/Translate.h"
#include "students/CZiakPredmet.h"

namespace {
void AppendAllHodiny(const CRok* pRok, CFastObList& out) {
    if (!pRok) return;
    for (CHodina* p : pRok->m_lstHodiny) out.Add(p);
}

template <class List>
CRokObject* FirstOf(const CRok* pRok, List CRok::*pList) {
    if (!pRok || (pRok->*pList).IsEmpty()) return nullptr;
    return (pRok->*pList).GetAt(0);
}

/// A request is open when the first lesson of its subject in the student's lessons is
/// missing or has no seminar group.
bool IsOpenRequest(const CZiak& ziak, const CZiakPredmet& request) {
    for (CObject* p : ziak.m_lstHodiny) {
        auto* pHodina = static_cast<CHodina*>(p);
        if (pHodina && pHodina->m_pPredmet == request.m_pPredmet) return pHodina->m_nSeminarGroup == -1;
    }
    return true;
}
}  // namespace

// --- classes ---------------------------------------------------------------------------------

CTriedaSum::CTriedaSum(CRok* pRok) { AttachOwner(pRok); }

std::string CTriedaSum::GetNameText() const { return TranslateText("#3591"); }

void CTriedaSum::AppendLessons(CFastObList& out, int) const { AppendAllHodiny(m_pRok, out); }

CRokObject* CTriedaSum::GetRealObject() const { return FirstOf(m_pRok, &CRok::m_lstTriedy); }

int CTriedaSum::CollectEntireZiak(CFastObList* pList, bool) const {
    if (!m_pRok) return 0;
    if (pList)
        for (CZiak* p : m_pRok->m_lstZiaci) pList->Add(p);
    return m_pRok->m_lstZiaci.GetCount();
}

int CTriedaSum::CountZiakPredmety() const { return m_pRok ? m_pRok->m_lstZiakPredmety.GetCount() : 0; }

int CTriedaSum::CountZiakWithOpenRequests() const {
    if (!m_pRok) return 0;
    int nStudents = 0;
    for (CZiak* pZiak : m_pRok->m_lstZiaci) {
        int nOpen = 0;
        for (CObject* p : pZiak->m_lstZiakPredmety)
            if (IsOpenRequest(*pZiak, *static_cast<CZiakPredmet*>(p))) ++nOpen;
        if (nOpen >= 2) ++nStudents;
    }
    return nStudents;
}

std::string CTriedaSum::GetZiakPredmetyText() const { return "1/1"; }

// --- subjects ----------------------------------------------------------------------------------

CPredmetSum::CPredmetSum(CRok* pRok) { AttachOwner(pRok); }

std::string CPredmetSum::GetNameText() const { return TranslateText("#3590"); }

void CPredmetSum::AppendLessons(CFastObList& out, int) const { AppendAllHodiny(m_pRok, out); }

CRokObject* CPredmetSum::GetRealObject() const { return FirstOf(m_pRok, &CRok::m_lstPredmety); }

// --- rooms, teachers, students, lessons --------------------------------------------------------

CUcebnaSum::CUcebnaSum(CRok* pRok) { AttachOwner(pRok); }
void CUcebnaSum::AppendLessons(CFastObList& out, int) const { AppendAllHodiny(m_pRok, out); }
CRokObject* CUcebnaSum::GetRealObject() const { return FirstOf(m_pRok, &CRok::m_lstUcebne); }

CUcitelSum::CUcitelSum(CRok* pRok) { AttachOwner(pRok); }
void CUcitelSum::AppendLessons(CFastObList& out, int) const { AppendAllHodiny(m_pRok, out); }
CRokObject* CUcitelSum::GetRealObject() const { return FirstOf(m_pRok, &CRok::m_lstUcitelia); }

CZiakSum::CZiakSum(CRok* pRok) : CZiak(SummaryTag{}) { CRokObject::AttachOwner(pRok); }
void CZiakSum::AppendLessons(CFastObList& out, int) const { AppendAllHodiny(m_pRok, out); }
CRokObject* CZiakSum::GetRealObject() const { return FirstOf(m_pRok, &CRok::m_lstZiaci); }

CHodinaSum::CHodinaSum(CRok* pRok) { AttachOwner(pRok); }
void CHodinaSum::AppendLessons(CFastObList& out, int) const { AppendAllHodiny(m_pRok, out); }
CRokObject* CHodinaSum::GetRealObject() const { return FirstOf(m_pRok, &CRok::m_lstHodiny); }

CGlobalSum::CGlobalSum(CRok* pRok) { AttachOwner(pRok); }

// --- the year's summary records ------------------------------------------------------------------

void CRok::CreateSummaryRecords() {
    m_lstSummary.DeleteAll();
    m_lstSummary.Add(new CTriedaSum(this));
    m_lstSummary.Add(new CPredmetSum(this));
    m_lstSummary.Add(new CUcebnaSum(this));
    m_lstSummary.Add(new CUcitelSum(this));
    m_lstSummary.Add(new CZiakSum(this));
    m_lstSummary.Add(new CHodinaSum(this));
    m_lstSummary.Add(new CGlobalSum(this));
}

namespace {
template <class T>
T* SummaryAt(const CFastObList& list, int i) {
    return i < list.GetCount() ? static_cast<T*>(list.GetAt(i)) : nullptr;
}
}  // namespace

CTriedaSum* CRok::GetTriedaSum() const { return SummaryAt<CTriedaSum>(m_lstSummary, 0); }
CPredmetSum* CRok::GetPredmetSum() const { return SummaryAt<CPredmetSum>(m_lstSummary, 1); }
CUcebnaSum* CRok::GetUcebnaSum() const { return SummaryAt<CUcebnaSum>(m_lstSummary, 2); }
CUcitelSum* CRok::GetUcitelSum() const { return SummaryAt<CUcitelSum>(m_lstSummary, 3); }
CZiakSum* CRok::GetZiakSum() const { return SummaryAt<CZiakSum>(m_lstSummary, 4); }
CHodinaSum* CRok::GetHodinaSum() const { return SummaryAt<CHodinaSum>(m_lstSummary, 5); }
CGlobalSum* CRok::GetGlobalSum() const { return SummaryAt<CGlobalSum>(m_lstSummary, 6); }
bool CRok::IsSummaryRecord(const CObject* pRecord) const { return pRecord && m_lstSummary.Contains(pRecord); }
