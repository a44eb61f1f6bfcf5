#include "students/SummaryRecords.h"

#include "core/CFastObList.h"
#include "lessons/CKarta.h"
#include "lessons/CMHodina.h"
#include "model/CRok.h"
#include "platform/Translate.h"
#include "students/CZiakPredmet.h"

namespace {
// AddUnique lets a caller pass a list that already holds some of these lessons: only the missing
// ones are added. A null year leaves the list as it was.
void SummaryAppendAllHodiny(const CRok* pRok, CFastObList& out) {
    if (!pRok) return;
    for (CHodina* p : pRok->m_lstHodiny) out.AddUnique(p);
}

/// A summary record takes part in every lesson of its year.
bool SummaryIsYearHodina(const CRok* pRok, const CObject* pLesson) {
    // An object of another class fails the downcast and gives false. Testing pRok as well keeps a
    // record without a year from matching a lesson whose own m_pRok is null.
    const auto* pHodina = DynamicDowncast<CHodina>(pLesson);
    return pRok && pHodina && pHodina->m_pRok == pRok;
}

// A card counts only while it is placed, so an unplaced card gives false even when its lesson
// belongs to the year.
bool SummaryIsYearKarta(const CRok* pRok, const CObject* pCard) {
    const auto* pKarta = DynamicDowncast<CKarta>(pCard);
    return pKarta && pKarta->IsPlaced() && SummaryIsYearHodina(pRok, pKarta->m_pHodina);
}

// The year's lists have different types, so the list is passed as a pointer to member and its type
// is deduced from the argument, such as &CRok::m_lstTriedy. The empty test has to come before
// GetAt(0), which needs an element.
template <class List>
CRokObject* SummaryFirstOf(const CRok* pRok, List CRok::*pList) {
    if (!pRok || (pRok->*pList).IsEmpty()) return nullptr;
    return (pRok->*pList).GetAt(0);
}
}  // namespace

// --- classes ---------------------------------------------------------------------------------

CTriedaSum::CTriedaSum(CRok* pRok) { AttachOwner(pRok); }

std::string CTriedaSum::GetNameText() const { return TranslateText("#3591"); }

CRokObject* CTriedaSum::GetRealObject() const { return SummaryFirstOf(m_pRok, &CRok::m_lstTriedy); }

void CTriedaSum::AppendLessons(CFastObList& out, int) const { SummaryAppendAllHodiny(m_pRok, out); }

bool CTriedaSum::IsInLesson(const CObject* pLesson, int) const { return SummaryIsYearHodina(m_pRok, pLesson); }

// The qualified call runs the CRokObject implementation directly and passes over any that CTrieda
// has.
void CTriedaSum::GetCards(CFastObList& out, int nFlags) const { CRokObject::GetCards(out, nFlags); }

// All lessons are added to one temporary CMHodina, which then composes the text. Without a year,
// the text is that of a CMHodina with nothing added.
std::string CTriedaSum::GetPeriodsPerWeekText() const {
    CMHodina hodina;
    if (m_pRok)
        for (CHodina* p : m_pRok->m_lstHodiny) hodina.AddHodina(p);
    return hodina.GetText(7, 0);
}

// With a null list this only counts. The result is the size of the year, not of the list: a list
// that already held 5 entries still gives 30 for a year of 30 students. The sort flag is ignored,
// so students come in the year's order.
int CTriedaSum::CollectEntireZiak(CFastObList* pList, bool) const {
    if (!m_pRok) return 0;
    if (pList)
        for (CZiak* p : m_pRok->m_lstZiaci) pList->Add(p);
    return m_pRok->m_lstZiaci.GetCount();
}

int CTriedaSum::CountZiakPredmety() const { return m_pRok ? m_pRok->m_lstZiakPredmety.GetCount() : 0; }

// A single open request is not enough to be counted: students with 0, 1, 2 and 5 open requests
// give 2.
int CTriedaSum::CountZiakWithOpenRequests() const {
    if (!m_pRok) return 0;
    int nStudents = 0;
    for (const CZiak* pZiak : m_pRok->m_lstZiaci)
        if (pZiak->CountOpenRequests() >= 2) ++nStudents;
    return nStudents;
}

std::string CTriedaSum::GetZiakPredmetyText() const { return "1/1"; }

// --- subjects ----------------------------------------------------------------------------------

CPredmetSum::CPredmetSum(CRok* pRok) { AttachOwner(pRok); }
std::string CPredmetSum::GetNameText() const { return TranslateText("#3590"); }
CRokObject* CPredmetSum::GetRealObject() const { return SummaryFirstOf(m_pRok, &CRok::m_lstPredmety); }
void CPredmetSum::AppendLessons(CFastObList& out, int) const { SummaryAppendAllHodiny(m_pRok, out); }
void CPredmetSum::GetLessons(CFastObList& out, int) const { SummaryAppendAllHodiny(m_pRok, out); }
bool CPredmetSum::IsInLesson(const CObject* pLesson, int) const { return SummaryIsYearHodina(m_pRok, pLesson); }

// --- rooms ---------------------------------------------------------------------------------------

CUcebnaSum::CUcebnaSum(CRok* pRok) { AttachOwner(pRok); }
CRokObject* CUcebnaSum::GetRealObject() const { return SummaryFirstOf(m_pRok, &CRok::m_lstUcebne); }
void CUcebnaSum::AppendLessons(CFastObList& out, int) const { SummaryAppendAllHodiny(m_pRok, out); }
bool CUcebnaSum::IsInLesson(const CObject* pLesson, int) const { return SummaryIsYearHodina(m_pRok, pLesson); }
bool CUcebnaSum::IsInCard(const CObject* pCard, int) const { return SummaryIsYearKarta(m_pRok, pCard); }
void CUcebnaSum::GetCards(CFastObList& out, int nFlags) const { CRokObject::GetCards(out, nFlags); }
// As in GetCards above, the search by slot and the search for collisions below are sent straight
// to CRokObject, past any room version.
void CUcebnaSum::CollectKartaAtSlot(CFastObList& out, int nTerm, int nWeek, int nDay, int nPeriod, int nFlags) const {
    CRokObject::CollectKartaAtSlot(out, nTerm, nWeek, nDay, nPeriod, nFlags);
}
void CUcebnaSum::CollectKartaCollidingWith(CFastObList& out, const CObject* pCard, int nFlags) const {
    CRokObject::CollectKartaCollidingWith(out, pCard, nFlags);
}

// --- teachers ------------------------------------------------------------------------------------

CUcitelSum::CUcitelSum(CRok* pRok) { AttachOwner(pRok); }
CRokObject* CUcitelSum::GetRealObject() const { return SummaryFirstOf(m_pRok, &CRok::m_lstUcitelia); }
void CUcitelSum::AppendLessons(CFastObList& out, int) const { SummaryAppendAllHodiny(m_pRok, out); }
void CUcitelSum::GetLessons(CFastObList& out, int) const { SummaryAppendAllHodiny(m_pRok, out); }
bool CUcitelSum::IsInLesson(const CObject* pLesson, int) const { return SummaryIsYearHodina(m_pRok, pLesson); }

// --- students ------------------------------------------------------------------------------------

CZiakSum::CZiakSum(CRok* pRok) : CZiak(SummaryTag{}) { CRokObject::AttachOwner(pRok); }
CRokObject* CZiakSum::GetRealObject() const { return SummaryFirstOf(m_pRok, &CRok::m_lstZiaci); }
void CZiakSum::AppendLessons(CFastObList& out, int) const { SummaryAppendAllHodiny(m_pRok, out); }
void CZiakSum::GetLessons(CFastObList& out, int) const { SummaryAppendAllHodiny(m_pRok, out); }
bool CZiakSum::IsInLesson(const CObject* pLesson, int) const { return SummaryIsYearHodina(m_pRok, pLesson); }
// Stricter than IsInLesson: the card must be placed as well as belong to a lesson of the year.
bool CZiakSum::IsInCard(const CObject* pCard, int) const { return SummaryIsYearKarta(m_pRok, pCard); }

// --- lessons -------------------------------------------------------------------------------------

CHodinaSum::CHodinaSum(CRok* pRok) { AttachOwner(pRok); }
CRokObject* CHodinaSum::GetRealObject() const { return SummaryFirstOf(m_pRok, &CRok::m_lstHodiny); }
void CHodinaSum::AppendLessons(CFastObList& out, int) const { SummaryAppendAllHodiny(m_pRok, out); }
bool CHodinaSum::IsInLesson(const CObject* pLesson, int) const { return SummaryIsYearHodina(m_pRok, pLesson); }

CGlobalSum::CGlobalSum(CRok* pRok) { AttachOwner(pRok); }

// --- the year's summary records ------------------------------------------------------------------

void CRok::CreateSummaryRecords() {
    // The list is emptied first so that a repeated call starts at index 0 again. Otherwise the
    // getters would go on returning the earlier records. Pointers taken from the getters before
    // this call must not be used after it.
    m_lstSummary.DeleteAll();
    // The order of these calls is the index each getter uses, from 0 for CTriedaSum to 6 for
    // CGlobalSum. A new kind belongs at the end, because one inserted earlier would shift the rest
    // under the wrong getters.
    m_lstSummary.Add(new CTriedaSum(this));
    m_lstSummary.Add(new CPredmetSum(this));
    m_lstSummary.Add(new CUcebnaSum(this));
    m_lstSummary.Add(new CUcitelSum(this));
    m_lstSummary.Add(new CZiakSum(this));
    m_lstSummary.Add(new CHodinaSum(this));
    m_lstSummary.Add(new CGlobalSum(this));
}

namespace {
// Gives null while the list is too short, for instance before the records are made. The
// static_cast does not check the type, so the index and T must match the order in
// CreateSummaryRecords.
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
// Membership in this year's list decides, so a summary record made by another year gives false
// here.
bool CRok::IsSummaryRecord(const CObject* pRecord) const { return pRecord && m_lstSummary.Contains(pRecord); }
