// CZiak: construction, group membership, course-request queries, lessons and cards,
// the workload text and the class move. The file, JSON and exchange forms are in
// CZiak_Forms.cpp.

#include "students/CZiak.h"

#include <algorithm>
#include <vector>

#include "core/CFastObList.h"
#include "core/StringUtil.h"
#include "core/PersonName.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CMHodina.h"
#include "model/CCustomFields.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "model/RecordPalette.h"
#include "platform/MessageBox.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CVolno.h"
#include "students/CZiakPredmet.h"

IMPLEMENT_DYNCREATE(CZiak, CRokObject)

namespace {
// Both ends are included, so 4, 5, 6 and 7 drop out of CountActiveRequests. GetUvazokByTerm has
// its own test, which leaves out only 5 to 7.
bool NeedsNoLesson(int nImportance) { return nImportance >= 4 && nImportance <= 7; }

/// The lessons of the year that the class takes part in (seminar class or a group's class).
void CollectTriedaHodiny(const CRok& rok, const CTrieda* pTrieda, CFastObList& out) {
    if (!pTrieda) return;
    // The flag is collected over all the groups before the lesson is added, so a lesson with two
    // groups of the class still enters the list once, provided the year lists it once.
    for (CHodina* pHodina : rok.m_lstHodiny) {
        bool bIn = pHodina->m_lstSeminarTriedy.Contains(pTrieda);
        for (CObject* p : pHodina->m_lstSkupiny) {
            if (bIn) break;
            bIn = p && static_cast<CSkupina*>(p)->m_pTrieda == pTrieda;
        }
        if (bIn) out.Add(pHodina);
    }
}
}  // namespace

// The student owns m_pVolno and deletes it in the destructor.
CZiak::CZiak() {
    CreateCustomFields(CustomFieldTableStudents);
    m_nTableType = RokTableStudents;
    m_pVolno = new CVolno(VolnoKindStudent);
    m_pVolno->SetOwner(this);
}

// The delegated constructor ran before m_pRok was known, so the owner is set a second time once
// the year is in place.
CZiak::CZiak(CRok* pRok) : CZiak() {
    m_pRok = pRok;
    m_pVolno->SetOwner(this);
}

// Makes neither custom fields nor a CVolno, which is why AttachOwner tests m_pVolno before using
// it.
CZiak::CZiak(SummaryTag) { m_nTableType = RokTableStudents; }

CZiak::~CZiak() {
    // Groups are left by the year before it deletes a student (CRok::DeleteZiak); a
    // destructor never reaches other records, which may be gone already.
    delete m_pVolno;
    m_pVolno = nullptr;
}

void CZiak::AttachOwner(CObject* pOwner) {
    CRokObject::AttachOwner(pOwner);
    if (m_pVolno) m_pVolno->SetOwner(this);
}

// --- course requests ---------------------------------------------------------------------

void CZiak::AddHodinaIfRequested(CHodina* pHodina) {
    // Passing false makes this a pure lookup: a lesson whose subject the student has not requested
    // is ignored and no request is created for it. Adding the same lesson twice has no effect.
    if (pHodina && pHodina->m_pPredmet && GetZiakPredmet(pHodina->m_pPredmet, false)) m_lstHodiny.AddUnique(pHodina);
}

void CZiak::AddLockedHodinaIfRequested(CHodina* pHodina) {
    if (pHodina && pHodina->m_pPredmet && GetZiakPredmet(pHodina->m_pPredmet, false))
        m_lstLockedHodiny.AddUnique(pHodina);
}

// Subjects are compared by pointer, not by name. With bCreate the result can still be null, when
// there is no subject or no year to register a new request in.
CZiakPredmet* CZiak::GetZiakPredmet(const CPredmet* pPredmet, bool bCreate) {
    for (CObject* p : m_lstZiakPredmety) {
        auto* pRequest = static_cast<CZiakPredmet*>(p);
        if (pRequest->m_pPredmet == pPredmet) return pRequest;
    }
    if (!bCreate || !pPredmet || !m_pRok) return nullptr;
    auto* pRequest = new CZiakPredmet(m_pRok);
    // Student and subject are filled in before the request is handed to the year, so that it is
    // complete when AddZiakPredmet sees it.
    pRequest->m_pZiak = this;
    pRequest->m_pPredmet = const_cast<CPredmet*>(pPredmet);
    m_pRok->AddZiakPredmet(pRequest);
    // Acceptance is read from the student's own list: if the request did not arrive there, it is
    // deleted here and the one the year already holds is looked for instead.
    if (m_lstZiakPredmety.Contains(pRequest)) return pRequest;
    // The year already holds a request of this student for the subject (not in our list).
    delete pRequest;
    for (CZiakPredmet* pOther : m_pRok->m_lstZiakPredmety)
        if (pOther->m_pZiak == this && pOther->m_pPredmet == pPredmet) return pOther;
    return nullptr;
}

CZiakPredmet* CZiak::FindZiakPredmetForHodina(const CHodina* pHodina) const {
    // Answers only for lessons that list the student's class among their seminar classes. A lesson
    // taken through groups alone gives null even if its subject is requested.
    if (!pHodina || !m_pTrieda || !pHodina->m_lstSeminarTriedy.Contains(m_pTrieda)) return nullptr;
    for (CObject* p : m_lstZiakPredmety) {
        auto* pRequest = static_cast<CZiakPredmet*>(p);
        if (pRequest->m_pPredmet == pHodina->m_pPredmet) return pRequest;
    }
    return nullptr;
}

bool CZiak::RemoveZiakPredmet(const CPredmet* pPredmet) {
    CZiakPredmet* pRequest = GetZiakPredmet(pPredmet, false);
    if (!pRequest || !m_pRok) return false;
    // The request must not be used after this call. A false result means that there was nothing to
    // remove or that the student has no year.
    m_pRok->DeleteZiakPredmet(pRequest, true);
    return true;
}

int CZiak::CountUnfulfilled() const {
    int n = 0;
    for (CObject* p : m_lstZiakPredmety)
        if (!static_cast<CZiakPredmet*>(p)->IsFulfilled(false)) ++n;
    return n;
}

int CZiak::CountActiveRequests() const {
    int n = 0;
    for (CObject* p : m_lstZiakPredmety)
        if (!NeedsNoLesson(static_cast<CZiakPredmet*>(p)->m_nImportance)) ++n;
    return n;
}

namespace {
/// The first lesson of the subject in the list, or null.
CHodina* FirstHodinaOfPredmet(const CXList& list, const CPredmet* pPredmet) {
    // List order decides which lesson speaks for the subject. SyncSeminarHodina and
    // MoveZiakToTrieda both read the student's current seminar group from this one.
    for (CObject* p : list) {
        auto* pHodina = static_cast<CHodina*>(p);
        if (pHodina && pHodina->m_pPredmet == pPredmet) return pHodina;
    }
    return nullptr;
}
}  // namespace

void CZiak::SyncSeminarHodina() {
    // 1. Per subject the first lesson is the reference; lessons of another group go.
    for (int i = m_lstHodiny.GetCount() - 1; i >= 0; --i) {
        auto* pHodina = static_cast<CHodina*>(m_lstHodiny.GetAt(i));
        if (!pHodina) continue;
        CHodina* pFirst = FirstHodinaOfPredmet(m_lstHodiny, pHodina->m_pPredmet);
        if (pFirst && pFirst->m_nSeminarGroup != pHodina->m_nSeminarGroup) m_lstHodiny.RemoveAt(i);
    }
    // 2. Every request into the group of its first lesson.
    std::vector<CZiakPredmet*> requests;
    for (CObject* p : m_lstZiakPredmety) requests.push_back(static_cast<CZiakPredmet*>(p));
    for (CZiakPredmet* pRequest : requests) {
        CHodina* pFirst = FirstHodinaOfPredmet(m_lstHodiny, pRequest->m_pPredmet);
        // A request without any lesson left in m_lstHodiny gets -1, the value for "no group".
        pRequest->SetSeminarGroup(pFirst ? pFirst->m_nSeminarGroup : -1);
    }
}

// --- class and groups ----------------------------------------------------------------------

void CZiak::AddSkupinaBothSides(CSkupina* pSkupina) {
    // Membership is stored twice, in the student and in the group. Change it through this method
    // and LeaveSkupina so that both lists agree; AddUnique makes a repeated call harmless.
    if (!pSkupina) return;
    m_lstSkupiny.AddUnique(pSkupina);
    pSkupina->m_lstZiaci.AddUnique(this);
}

void CZiak::LeaveSkupina(CSkupina* pSkupina) {
    if (!pSkupina) return;
    m_lstSkupiny.RemoveAllOf(pSkupina);
    pSkupina->m_lstZiaci.RemoveAllOf(this);
}

void CZiak::LeaveAllSkupiny() {
    // The groups are taken from a copy while their lists lose the student; the student's own list
    // is emptied in one go at the end.
    std::vector<CSkupina*> skupiny;
    for (CObject* p : m_lstSkupiny) skupiny.push_back(static_cast<CSkupina*>(p));
    for (CSkupina* p : skupiny)
        if (p) p->m_lstZiaci.RemoveAllOf(this);
    m_lstSkupiny.RemoveAll();
}

void CZiak::SetTrieda(CTrieda* pTrieda) {
    // Setting the same class again must return here, otherwise the student would lose every group
    // of the class but the entire-class one.
    if (pTrieda == m_pTrieda) return;
    LeaveAllSkupiny();
    m_pTrieda = pTrieda;
    // The old groups belong to the old class, so they are left before this step. Without a new
    // class the student ends in no group at all.
    if (pTrieda) AddSkupinaBothSides(pTrieda->GetEntireSkupina());
}

void CZiak::JoinSkupina(CSkupina* pSkupina) {
    // A group of another class is refused, and so is the entire-class group, which SetTrieda
    // assigns.
    if (!pSkupina || pSkupina->m_pTrieda != m_pTrieda || pSkupina->m_bEntireClass) return;
    // Groups with the same m_nDelenie exclude each other. A student in a group of division 2 who
    // joins another of division 2 leaves the first, while a group of division 1 stays. They are
    // collected first because LeaveSkupina changes the list being walked.
    std::vector<CSkupina*> leave;
    for (CObject* p : m_lstSkupiny) {
        auto* pOther = static_cast<CSkupina*>(p);
        if (pOther && pOther != pSkupina && pOther->m_nDelenie == pSkupina->m_nDelenie) leave.push_back(pOther);
    }
    for (CSkupina* p : leave) LeaveSkupina(p);
    AddSkupinaBothSides(pSkupina);
}

// Gives 1 for a member, -1 for a group of another class or when a different group of the same
// division is met first, and 0 when the student has no group in that division. IsInLessonFlags
// counts 0 as taking part, so an undecided student still sees the lesson.
int CZiak::GetSkupinaMembership(const CSkupina* pSkupina) const {
    if (!pSkupina || pSkupina->m_pTrieda != m_pTrieda) return -1;
    for (CObject* p : m_lstSkupiny) {
        if (p == pSkupina) return 1;
        if (p && static_cast<CSkupina*>(p)->m_nDelenie == pSkupina->m_nDelenie) return -1;
    }
    return 0;
}

bool CZiak::HasSkupinaInText(const std::string& text) const {
    // Bars at both ends make only whole names match: in "Boys|Group 1" the name "Group 1" is
    // found, but "Group" is not.
    const std::string items = "|" + text + "|";
    for (CObject* p : m_lstSkupiny) {
        if (!p) continue;
        // GetName gives an automatic group's fixed translated name.
        if (items.find("|" + static_cast<CSkupina*>(p)->GetName() + "|") != std::string::npos) return true;
    }
    return false;
}

// --- names ---------------------------------------------------------------------------------

std::string CZiak::FormatFullName() const {
    // Without a year there is no setting to read, so name format 2 is used.
    return FormatPersonName(m_pRok ? m_pRok->m_nNameFormat : 2, m_strFirstName, m_strLastName, m_strPrefix,
                            m_strSuffix);
}

bool CZiak::HasNameParts() {
    if (!m_strFirstName.empty() || !m_strLastName.empty()) return true;
    // This query also changes the student: with both names empty, the split-name flag is switched
    // off.
    m_bSplitName = false;
    return false;
}

// --- workload ---------------------------------------------------------------------------------

void CZiak::GetUvazokByTerm(std::string& text, int nImportanceFilter, std::vector<int>* pTotals) const {
    // Without a year neither the text nor the totals are touched. Otherwise pTotals starts empty,
    // while text is appended to, so the caller decides what precedes the numbers.
    if (!m_pRok) return;
    const CDen* pAllDays = m_pRok->FindAllDenEntry();
    if (pTotals) pTotals->clear();
    for (CTerm* pTerm : m_pRok->m_lstTermy) {
        if (pTerm->m_nTyp != ObdobieSingle) continue;
        const int nTerm = pTerm->m_nIndex;
        int nTotal = 0;
        for (CObject* p : m_lstZiakPredmety) {
            auto* pRequest = static_cast<CZiakPredmet*>(p);
            const int nImportance = pRequest->m_nImportance;
            // A filter of -6 lets every importance through; any other value must match exactly.
            if (nImportanceFilter != -6 && nImportanceFilter != nImportance) continue;
            if (nImportance == 5 || nImportance == 6 || nImportance == 7) continue;
            // A request without a group (-1) is counted with the lessons of group 1, so it still
            // adds to the workload.
            const int nGroup = std::max(pRequest->GetSeminarGroup(), 1);
            CFastObList hodiny;
            pRequest->CollectGroupHodiny(nGroup, hodiny, true);
            for (CObject* q : hodiny) {
                auto* pHodina = static_cast<CHodina*>(q);
                // The range test must come before the shift, since shifting a 32-bit value by a
                // negative count or by 32 and more is undefined in C++.
                if (nTerm < 0 || nTerm >= 32 || !(pHodina->GetEffectiveTerms(-1) & (1 << nTerm))) continue;
                const int nLength = pHodina->GetPeriodsPerCard();
                const CDen* pDays = pHodina->m_pDenDef;
                // A lesson defined for all days counts once per day: 2 periods in a 5-day week add
                // 10. One with a single or any-one day counts per card, so 2 periods and 3 cards
                // add 6. Other day definitions add nothing.
                if (pDays && pDays == pAllDays)
                    nTotal += nLength * m_pRok->GetDenCount();
                else if (pDays && (pDays->m_nTyp == ObdobieSingle || pDays->m_nTyp == ObdobieAnyOne))
                    nTotal += nLength * pHodina->m_nCount;
            }
        }
        // The bar goes in front of each number unless the text is still empty, so totals of 10 and
        // 6 give "10|6".
        if (!text.empty()) text += "|";
        text += std::to_string(nTotal);
        if (pTotals) pTotals->push_back(nTotal);
    }
}

// --- lessons and cards ------------------------------------------------------------------------

int CZiak::CountOpenRequests() const {
    int nOpen = 0;
    for (CObject* r : m_lstZiakPredmety) {
        const auto* pRequest = static_cast<const CZiakPredmet*>(r);
        const CHodina* pFirst = nullptr;
        for (CObject* p : m_lstHodiny) {
            const auto* pHodina = static_cast<const CHodina*>(p);
            if (pHodina && pHodina->m_pPredmet == pRequest->m_pPredmet) {
                pFirst = pHodina;
                break;
            }
        }
        // A request is open when its subject has no lesson in m_lstHodiny, or when the first such
        // lesson carries no seminar group. Later lessons of the subject are not looked at.
        if (!pFirst || pFirst->m_nSeminarGroup == -1) ++nOpen;
    }
    return nOpen;
}

void CZiak::AppendLessons(CFastObList& out, int /*nFlags*/) const {
    if (!m_pTrieda || !m_pRok) return;
    // Lessons of m_pOldSkupina are taken from the whole year, whatever class they belong to;
    // AddUnique below keeps them from appearing twice.
    if (m_pOldSkupina)
        for (CHodina* pHodina : m_pRok->m_lstHodiny)
            if (pHodina->m_lstSkupiny.Contains(m_pOldSkupina)) out.AddUnique(pHodina);
    CFastObList classLessons;
    CollectTriedaHodiny(*m_pRok, m_pTrieda, classLessons);
    for (CObject* p : classLessons) {
        auto* pHodina = static_cast<CHodina*>(p);
        if (pHodina->m_nSeminarGroup >= 0) continue;  // lessons of a seminar group come from the requests
        // Real membership is required here, unlike in IsInLessonFlags, where an undecided division
        // is enough.
        for (CObject* q : pHodina->m_lstSkupiny)
            if (q && m_lstSkupiny.Contains(q)) {
                out.AddUnique(pHodina);
                break;
            }
    }
}

void CZiak::GetLessons(CFastObList& out, int nFlags) const {
    if (!m_pRok || !m_pTrieda) return;
    CFastObList classLessons;
    CollectTriedaHodiny(*m_pRok, m_pTrieda, classLessons);
    // Bit 1 asks for the class's view, so each class lesson passes untested; without it the
    // student's own requests and groups decide.
    for (CObject* p : classLessons)
        if ((nFlags & 1) || IsInLessonFlags(static_cast<CHodina*>(p), nFlags)) out.Add(p);
}

bool CZiak::IsInLessonFlags(const CHodina* pHodina, int nFlags) const {
    if (!pHodina) return false;
    if (nFlags & 1) {
        // The class's answer: the class takes part in the lesson.
        if (!m_pTrieda) return false;
        if (pHodina->m_lstSeminarTriedy.Contains(m_pTrieda)) return true;
        for (CObject* p : pHodina->m_lstSkupiny)
            if (p && static_cast<CSkupina*>(p)->m_pTrieda == m_pTrieda) return true;
        return false;
    }
    // A request for a seminar lesson is enough here, whichever seminar group the student is in;
    // the group is only checked for cards, in IsInCardFlags.
    if (FindZiakPredmetForHodina(pHodina)) return true;
    for (CObject* p : pHodina->m_lstSkupiny)
        if (p && GetSkupinaMembership(static_cast<CSkupina*>(p)) >= 0) return true;
    return false;
}

bool CZiak::IsInLesson(const CObject* pLesson, int nFlags) const {
    // Any object that is not a CHodina, and null as well, becomes null in the cast and gives
    // false.
    return IsInLessonFlags(dynamic_cast<const CHodina*>(pLesson), nFlags);
}

bool CZiak::IsInCardFlags(const CObject* pCard, int nFlags) const {
    const auto* pKarta = dynamic_cast<const CKarta*>(pCard);
    if (!pKarta || !pKarta->m_pHodina) return false;
    const CHodina* pHodina = pKarta->m_pHodina;
    // For lessons that are not seminars of the student's class, a card counts only once it is
    // placed. The seminar branches below do not ask for placement.
    if (!m_pTrieda || !pHodina->m_lstSeminarTriedy.Contains(m_pTrieda))
        return pKarta->IsPlaced() && IsInLessonFlags(pHodina, nFlags);
    if (pHodina->m_pPredmet && pHodina->m_pPredmet->m_bPerStudentParts) {
        if (const CZiakPredmet* pRequest = FindZiakPredmetForHodina(pHodina)) {
            // Bit 16 asks about one term, whose index sits in the six bits from bit 5 up. Term 3
            // is passed as 16 + 3 * 32 = 112, and 112 >> 5 gives 3 again.
            if (nFlags & 16) return pHodina->m_nSeminarGroup == pRequest->GetSeminarGroupForTerm((nFlags >> 5) & 63);
            const auto nTerms = static_cast<std::uint32_t>(pHodina->GetEffectiveTerms(-1));
            // Without a given term, one shared term is enough: a request in the group for term 0
            // (mask 1) and a lesson in terms 0 and 1 (mask 3) overlap in 1.
            return (pRequest->GetTermMaskForGroup(pHodina->m_nSeminarGroup) & nTerms) != 0;
        }
    }
    // Subjects without per-student parts, and lessons without a matching request, are decided by
    // the lessons the student is assigned to.
    return m_lstHodiny.Contains(pHodina);
}

bool CZiak::IsInCard(const CObject* pCard, int nFlags) const { return IsInCardFlags(pCard, nFlags); }

bool CZiak::NeedsPlacementAt(const CMHodina& cell) const {
    for (CObject* p : cell.m_lstHodina) {
        auto* pHodina = static_cast<CHodina*>(p);
        // Lessons without any placed card are passed over, as they cannot call for a decision yet.
        if (!pHodina->FindPlacedKarta()) continue;
        for (CObject* q : m_lstZiakPredmety) {
            auto* pRequest = static_cast<CZiakPredmet*>(q);
            if (pRequest->m_pPredmet == pHodina->m_pPredmet) {
                if (pRequest->GetSeminarGroup() < 0) return true;
                // Only the first request for the subject is examined; the search then goes on with
                // the next lesson of the cell.
                break;
            }
        }
    }
    return false;
}

void CZiak::OnCardsMoved(int nTerm, int nWeek, int nDay, int nPeriod, CFastObList& out) const {
    for (CObject* p : m_lstZiakPredmety) {
        auto* pRequest = static_cast<CZiakPredmet*>(p);
        // Requests that already have a seminar group are left out, so only cards of still
        // undecided courses are reported.
        if (pRequest->GetSeminarGroup() >= 0) continue;
        CFastDObList descriptors;
        pRequest->CollectGroupDescriptors(descriptors);
        for (CObject* d : descriptors)
            for (CObject* h : static_cast<CMHodina*>(d)->m_lstHodina)
                for (CObject* k : static_cast<CHodina*>(h)->m_lstKarty) {
                    auto* pKarta = static_cast<CKarta*>(k);
                    if (pKarta && pKarta->CoversSlot(nTerm, nWeek, nDay, nPeriod)) {
                        out.Add(pKarta);
                        // One card per lesson is enough, so the rest of its cards are skipped once
                        // one covers the slot.
                        break;
                    }
                }
    }
}

void CZiak::GetProperties(CObList& out) const {
    CRokObject::GetProperties(out);
    AddCustomFieldProperties(out, 0);
}

COLORREF CZiak::GetColor() const {
    if (!m_pRok) return m_rgbColor;
    // A student not yet in the list takes the entry the list's next position gives.
    const int nIndex = m_pRok->m_lstZiaci.IndexOf(this);
    // The colour follows the position in the year, not m_rgbColor, so it changes when students are
    // reordered. With three students listed, one not yet added gets position 3, and the remainder
    // wraps positions beyond the palette.
    const int nPos = nIndex >= 0 ? nIndex : m_pRok->m_lstZiaci.GetCount();
    return GetRecordPaletteColour(nPos % kRecordPaletteSize);
}

// --- moving between classes -------------------------------------------------------------------

bool MoveZiakToTrieda(CZiak* pZiak, CTrieda* pTrieda, bool bAsk) {
    // Moves the student while trying to keep the seminar group of each requested course. The
    // target groups are worked out first under the old class, then the class changes, and only
    // then are they applied.
    if (!pZiak || !pTrieda) return true;
    CRok* pRok = pZiak->m_pRok ? pZiak->m_pRok : pTrieda->m_pRok;
    // The student's lessons: those of its groups and those of its seminar groups.
    CFastObList lessons;
    // Must run before SetTrieda: AppendLessons reads the old class and groups, which the move
    // clears.
    pZiak->AppendLessons(lessons, 1);
    lessons.AppendCObListUnique(pZiak->m_lstHodiny);
    CFastObList newLessons;
    if (pRok) CollectTriedaHodiny(*pRok, pTrieda, newLessons);

    struct Keep {
        CPredmet* pPredmet;
        int nGroup;
    };
    std::vector<Keep> keep;
    std::vector<const CPredmet*> done;
    for (CObject* p : lessons) {
        auto* pHodina = static_cast<CHodina*>(p);
        CPredmet* pPredmet = pHodina->m_pPredmet;
        CZiakPredmet* pRequest = pZiak->GetZiakPredmet(pPredmet, false);
        // Several lessons can share a subject, but each subject is settled once, by the first of
        // its lessons in the list. Lessons without a request need no decision.
        if (!pRequest || std::find(done.begin(), done.end(), pPredmet) != done.end()) continue;
        done.push_back(pPredmet);
        const CHodina* pFirst = FirstHodinaOfPredmet(pZiak->m_lstHodiny, pPredmet);
        const int nCurrent = pFirst ? pFirst->m_nSeminarGroup : -1;
        const CHodina* pSame = nullptr;
        const CHodina* pLast = nullptr;
        for (CObject* q : newLessons) {
            auto* pNew = static_cast<CHodina*>(q);
            if (pNew->m_pPredmet != pPredmet) continue;
            // pLast is the fallback for a group the new class lacks. A student in group 1 stays in
            // 1 if the class offers it; if it offers only 0 and then 2, the student goes to 2.
            pLast = pNew;
            if (pNew->m_nSeminarGroup == nCurrent) pSame = pNew;
        }
        if (pSame) {
            // The group exists in the new class: the student goes to its lessons there.
            keep.push_back({pPredmet, nCurrent});
        } else if (pLast) {
            keep.push_back({pPredmet, pLast->m_nSeminarGroup});
        } else {
            // With bAsk off no question appears and the course is handled as if the answer were
            // no: the request stays but loses its group.
            int nAnswer = IDNO;
            if (bAsk) {
                std::string text = "Student %1 has requested course %2.\r\nBut this course is not in the new class "
                                   "%3.\r\n\r\nDo you want to add it?";
                auto replace = [&text](const std::string& key, const std::string& value) {
                    const auto at = text.find(key);
                    if (at != std::string::npos) text.replace(at, key.size(), value);
                };
                replace("%1", pZiak->GetName());
                replace("%2", pPredmet ? pPredmet->GetName() : std::string());
                replace("%3", pTrieda->GetName());
                nAnswer = tyvBox(text, "", MB_YESNOCANCEL);
            }
            if (nAnswer == IDYES) {
                // Adding the new class to the old lesson's seminar classes is what lets the
                // student keep the current group after the move.
                pHodina->m_lstSeminarTriedy.AddUnique(pTrieda);
                keep.push_back({pPredmet, nCurrent});
            } else {
                pRequest->SetSeminarGroup(-1);
            }
        }
    }
    pZiak->SetTrieda(pTrieda);
    // The requests are looked up again by subject after the class change, and the year's groups
    // are rebuilt last, when both class and seminar groups are final.
    for (const Keep& k : keep)
        if (CZiakPredmet* pRequest = pZiak->GetZiakPredmet(k.pPredmet, false)) pRequest->SetSeminarGroup(k.nGroup);
    if (pRok) pRok->RebuildStudentGroups();
    return true;
}

void SortZiakList(CFastObList& list) {
    std::vector<CZiak*> sorted;
    auto classIndex = [](const CZiak* p) {
        // Students without a class or year get -1 and so come before all classes.
        if (!p->m_pTrieda || !p->m_pRok) return -1;
        return p->m_pRok->m_lstTriedy.IndexOf(p->m_pTrieda);
    };
    auto less = [&](const CZiak* a, const CZiak* b) {
        const int ia = classIndex(a), ib = classIndex(b);
        if (ia != ib) return ia < ib;
        // CompareNatural returns 1 when the first name comes before the second.
        return CompareNatural(a->GetName(), b->GetName()) == 1;
    };
    for (CObject* p : list) {
        auto* pZiak = static_cast<CZiak*>(p);
        // Each student goes in front of the first one it precedes, so students that compare equal
        // keep their earlier order.
        auto at = std::find_if(sorted.begin(), sorted.end(), [&](const CZiak* q) { return less(pZiak, q); });
        sorted.insert(at, pZiak);
    }
    // The list is emptied only after every pointer has been copied to the sorted vector.
    list.Clear();
    for (CZiak* p : sorted) list.Add(p);
}
