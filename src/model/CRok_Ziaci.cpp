// The year's students and course requests: adding, deleting, regrouping, their
// archive step and the resolution of pending ids after loading.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "lessons/CHodina.h"
#include "lessons/CVztahAdv.h"
#include "model/CRok.h"
#include "platform/CArchive.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"

// A null student or one already in the list is ignored, so a repeated call changes nothing. A
// student that arrives with a nonzero record id keeps it. Only id 0 draws the next free one, and
// that happens before the student joins the list.
void CRok::AddZiak(CZiak* pZiak) {
    if (!pZiak || m_lstZiaci.IndexOf(pZiak) >= 0) return;
    pZiak->AttachOwner(this);
    if (pZiak->m_nRecordId == 0) pZiak->m_nRecordId = m_lstZiaci.GetNextFreeId();
    m_lstZiaci.Add(pZiak);
    SetModified();
}

// Clears what refers to the student before the list gives it up: its requests first, then its
// groups, then the advanced relations. A student that is not in this year is left alone.
void CRok::DeleteZiak(CZiak* pZiak) {
    if (!pZiak || m_lstZiaci.IndexOf(pZiak) < 0) return;
    // Its requests: those it lists and any of the year's that still name it.
    std::vector<CZiakPredmet*> requests;
    // The pointers are copied because DeleteZiakPredmet removes each request from both lists
    // walked here, which would upset a loop running directly over them.
    for (CObject* p : pZiak->m_lstZiakPredmety) requests.push_back(static_cast<CZiakPredmet*>(p));
    for (CZiakPredmet* p : m_lstZiakPredmety)
        if (p->m_pZiak == pZiak && std::find(requests.begin(), requests.end(), p) == requests.end())
            requests.push_back(p);
    for (CZiakPredmet* p : requests) DeleteZiakPredmet(p, true);
    pZiak->LeaveAllSkupiny();
    for (CVztahAdv* pVztahAdv : m_lstVztahyAdv) pVztahAdv->RemoveRecord(pZiak);
    m_lstZiaci.Delete(pZiak);
    SetModified();
}

// Keeps at most one request for each pair of student and subject, and enters it in the year, the
// student and the subject. A missing subject counts as a value too, so a second request without a
// subject for the same student is refused. The method returns nothing, so a caller cannot tell
// from it that a request was refused and not linked.
void CRok::AddZiakPredmet(CZiakPredmet* pRequest) {
    if (!pRequest || !pRequest->m_pZiak) return;
    for (CZiakPredmet* p : m_lstZiakPredmety)
        if (p == pRequest || (p->m_pZiak == pRequest->m_pZiak && p->m_pPredmet == pRequest->m_pPredmet)) return;
    pRequest->m_pRok = this;
    if (pRequest->m_nRecordId == 0) pRequest->m_nRecordId = m_lstZiakPredmety.GetNextFreeId();
    m_lstZiakPredmety.Add(pRequest);
    pRequest->m_pZiak->m_lstZiakPredmety.AddUnique(pRequest);
    if (pRequest->m_pPredmet) pRequest->m_pPredmet->m_lstZiakPredmety.AddUnique(pRequest);
    SetModified();
}

// Undoes the links made by AddZiakPredmet. The seminar group is reset first, while the request
// still hangs in its student and subject. With bDelete false the object survives and stays the
// caller's to free.
void CRok::DeleteZiakPredmet(CZiakPredmet* pRequest, bool bDelete) {
    if (!pRequest) return;
    pRequest->SetSeminarGroup(-1);
    if (pRequest->m_pZiak) pRequest->m_pZiak->m_lstZiakPredmety.RemoveAllOf(pRequest);
    if (pRequest->m_pPredmet) pRequest->m_pPredmet->m_lstZiakPredmety.RemoveAllOf(pRequest);
    // Remembered before the delete, because a request that was never in the year's list is still
    // unlinked but does not mark the year as modified.
    const bool bInYear = m_lstZiakPredmety.Remove(pRequest);
    if (bDelete) delete pRequest;
    if (bInYear) SetModified();
}

// Collects the matching requests first and deletes them only at the end, so the question can name
// the students affected and a refusal leaves everything untouched. Returns the number deleted,
// which is 0 when nothing matched.
int CRok::DeleteZiakPredmetsAsk(const std::vector<CZiak*>& students, const std::vector<CPredmet*>& subjects,
                                bool bAsk) {
    std::vector<CZiakPredmet*> requests;
    std::string names;
    for (CZiak* pZiak : students) {
        if (!pZiak) continue;
        bool bNamed = false;
        for (const CPredmet* pPredmet : subjects) {
            CZiakPredmet* pRequest = pPredmet ? pZiak->GetZiakPredmet(pPredmet, false) : nullptr;
            if (!pRequest) continue;
            requests.push_back(pRequest);
            // A student is named once however many subjects match: two requests of A and one of B
            // give "A,B" but three entries to delete.
            if (!bNamed) names += (names.empty() ? "" : ",") + pZiak->GetName();
            bNamed = true;
        }
    }
    if (requests.empty()) return 0;
    if (bAsk) {
        std::string subjectNames;
        for (const CPredmet* pPredmet : subjects)
            if (pPredmet) subjectNames += (subjectNames.empty() ? "" : ",") + pPredmet->GetName();
        const std::string question = TranslateText("#3610") + ":\r\n\r\n" + names + "\r\n\r\n" +
                                     TranslateText("#3609") + "\r\n\r\n" + subjectNames;
        // No and Cancel have the same effect here: nothing is deleted and the result is 0.
        if (tyvBox(question, "", MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES) return 0;
    }
    for (CZiakPredmet* pRequest : requests) DeleteZiakPredmet(pRequest, true);
    return static_cast<int>(requests.size());
}

// --- automatic groups ---------------------------------------------------------------------

namespace {
/// What a student chose: the lessons it attends and the subjects it requests (importance 6,
/// disabled, left out), each as a sorted list of record pointers.
struct Choice {
    std::vector<const CObject*> lessons;
    std::vector<const CObject*> subjects;
    // Orders by lessons and uses the subjects only to break ties, which gives std::map a strict
    // ordering. Two choices of which neither is smaller are equal, and that equality puts students
    // into one group.
    bool operator<(const Choice& o) const {
        return lessons != o.lessons ? lessons < o.lessons : subjects < o.subjects;
    }
    bool IsEmpty() const { return lessons.empty() && subjects.empty(); }
};

Choice ChoiceOf(const CZiak& ziak) {
    Choice c;
    for (CObject* p : ziak.m_lstHodiny)
        if (p) c.lessons.push_back(p);
    for (CObject* p : ziak.m_lstZiakPredmety) {
        auto* pRequest = static_cast<CZiakPredmet*>(p);
        if (pRequest->m_nImportance != 6 && pRequest->m_pPredmet) c.subjects.push_back(pRequest->m_pPredmet);
    }
    // Sorting and removing repeats makes the order of a student's lists irrelevant: lessons B, A,
    // B and lessons A, B become the same choice.
    std::sort(c.lessons.begin(), c.lessons.end());
    c.lessons.erase(std::unique(c.lessons.begin(), c.lessons.end()), c.lessons.end());
    std::sort(c.subjects.begin(), c.subjects.end());
    c.subjects.erase(std::unique(c.subjects.begin(), c.subjects.end()), c.subjects.end());
    return c;
}
}  // namespace

// Works class by class: removes the old automatic groups, sorts the students by identical choice
// and makes one new group for each distinct choice. Groups not marked automatic are kept, and
// students without a class get no group here.
void CRok::RebuildStudentGroups() {
    for (CTrieda* pTrieda : m_lstTriedy) {
        // Drop the class's automatic groups, from lessons and students too.
        std::vector<CSkupina*> automatic;
        for (CSkupina* p : m_lstSkupiny)
            if (p->m_pTrieda == pTrieda && p->m_bAutomatic) automatic.push_back(p);
        for (CSkupina* pSkupina : automatic) {
            for (CHodina* pHodina : m_lstHodiny) pHodina->m_lstSkupiny.RemoveAllOf(pSkupina);
            DeleteSkupina(pSkupina, false);
        }
        if (!automatic.empty()) pTrieda->RemoveEmptyDelenia();

        // The class's students in list order, grouped by identical choice (first come, first numbered).
        std::vector<CZiak*> ziaci;
        for (CZiak* p : m_lstZiaci)
            if (p->m_pTrieda == pTrieda) ziaci.push_back(p);
        std::map<Choice, int> index;
        std::vector<std::vector<CZiak*>> members;
        std::vector<Choice> choices;
        bool bAnyChoice = false;
        for (CZiak* pZiak : ziaci) {
            Choice c = ChoiceOf(*pZiak);
            bAnyChoice = bAnyChoice || !c.IsEmpty();
            // The candidate index is the current size of members, which grows in step with
            // choices. If the choice is known, emplace keeps the old index. Choices X, Y, X put
            // the first and third student into members[0], later G1, and the second into
            // members[1], later G2.
            auto [it, bNew] = index.emplace(c, static_cast<int>(members.size()));
            if (bNew) {
                members.emplace_back();
                choices.push_back(c);
            }
            members[static_cast<std::size_t>(it->second)].push_back(pZiak);
        }
        // Without any choice in the class no group is made. One student with a choice is enough to
        // go on, and those with an empty choice then form a group of their own.
        if (!bAnyChoice) continue;

        pTrieda->RenumberSkupina();
        // Read after the renumbering, so the count is current. All the new groups share this one
        // division: a count of 0 gives 1, a count of 3 gives 3.
        const int nDelenie = std::max(pTrieda->m_nDeleniaCount, 1);
        for (std::size_t g = 0; g < members.size(); ++g) {
            auto* pSkupina = new CSkupina;
            pSkupina->m_strNazov = "G" + std::to_string(g + 1);
            pSkupina->m_pTrieda = pTrieda;
            pSkupina->m_nDelenie = nDelenie;
            pSkupina->m_bAutomatic = 1;
            pSkupina->m_bEntireClass = 0;
            pTrieda->AddSkupina(pSkupina);
            AddSkupina(pSkupina);
            for (CZiak* pZiak : members[g]) pZiak->AddSkupinaBothSides(pSkupina);
            for (const CObject* p : choices[g].lessons) {
                auto* pHodina = const_cast<CHodina*>(static_cast<const CHodina*>(p));
                // A lesson the student lists but the year does not hold is skipped. The others are
                // linked in both directions, lesson to group and group to lesson.
                if (m_lstHodiny.IndexOf(pHodina) < 0) continue;
                pHodina->m_lstSkupiny.AddUnique(pSkupina);
                pSkupina->AddHodinaSorted(pHodina);
            }
        }
        pTrieda->RenumberSkupina();
    }
}

// A lesson stays with a student when the student's class is among its seminar classes or owns one
// of its groups; otherwise it is removed from the normal and the locked list. Null entries count
// as foreign and go too.
void CRok::RemoveZiakFromForeignHodina() {
    for (CZiak* pZiak : m_lstZiaci) {
        const CTrieda* pTrieda = pZiak->m_pTrieda;
        if (!pTrieda) continue;  // a student without a class keeps its lessons until it has one
        auto isForeign = [pTrieda](const CObject* p) {
            const auto* pHodina = static_cast<const CHodina*>(p);
            if (!pHodina) return true;
            if (pHodina->m_lstSeminarTriedy.Contains(pTrieda)) return false;
            for (CObject* q : pHodina->m_lstSkupiny)
                if (q && static_cast<CSkupina*>(q)->m_pTrieda == pTrieda) return false;
            return true;
        };
        for (CXList* pList : {&pZiak->m_lstHodiny, &pZiak->m_lstLockedHodiny})
            for (int i = pList->GetCount() - 1; i >= 0; --i)
                if (isForeign(pList->GetAt(i))) pList->RemoveAt(i);
    }
}

int CRok::CountStudentSubjects(int nImportance, bool bUnplacedOnly) const {
    int n = 0;
    for (CZiakPredmet* p : m_lstZiakPredmety) {
        const int nOwn = p->m_nImportance;
        // The value -6 is a special filter for every importance outside 4 to 7: 3 and 8 are
        // counted, 5 is not. Any other value must match exactly.
        const bool bMatch = nImportance == -6 ? !(nOwn >= 4 && nOwn <= 7) : nOwn == nImportance;
        if (bMatch && (!bUnplacedOnly || !p->AreHodinaPlaced())) ++n;
    }
    return n;
}

// --- archive --------------------------------------------------------------------------------

void CRok::SerializeZiaci(CArchive& ar) {
    if (ar.IsLoading()) {
        // Reading replaces the students: the old ones leave their groups first.
        for (CZiak* p : m_lstZiaci) p->LeaveAllSkupiny();
        m_lstZiakPredmety.RemoveAll();
    }
    m_lstZiaci.Serialize(ar, this);
    m_lstZiakPredmety.Serialize(ar, this);
    if (ar.IsStoring()) return;

    // Link the requests into their students and subjects. A request that names no student
    // or subject, or repeats another's student and subject, cannot be used: it is dropped.
    std::vector<CZiakPredmet*> requests(m_lstZiakPredmety.begin(), m_lstZiakPredmety.end());
    // Only empties the list. The requests stay alive in the copy, and each is then either added
    // back or deleted.
    m_lstZiakPredmety.Clear();
    for (CZiakPredmet* pRequest : requests) {
        bool bKeep = pRequest->m_pZiak && pRequest->m_pPredmet;
        for (CZiakPredmet* p : m_lstZiakPredmety) {
            if (!bKeep) break;
            // Compared with the requests already kept, so the first of several with the same
            // student and subject survives.
            bKeep = !(p->m_pZiak == pRequest->m_pZiak && p->m_pPredmet == pRequest->m_pPredmet);
        }
        if (!bKeep) {
            delete pRequest;
            continue;
        }
        m_lstZiakPredmety.Add(pRequest);
        pRequest->m_pZiak->m_lstZiakPredmety.AddUnique(pRequest);
        pRequest->m_pPredmet->m_lstZiakPredmety.AddUnique(pRequest);
    }
}

void CRok::ResolveZiakIds(CArchive&) {
    // Electives of old files: the lesson made from each named seminar joins the student.
    for (CZiak* pZiak : m_lstZiaci) {
        // The first lesson with the same seminar id wins, and lessons with a negative id never
        // match. The ids are cleared afterwards, so a second call adds nothing.
        for (int nSeminar : pZiak->m_aLegacySeminarIds)
            for (CHodina* pHodina : m_lstHodiny)
                if (pHodina->m_nSeminarId >= 0 && pHodina->m_nSeminarId == nSeminar) {
                    pZiak->m_lstHodiny.AddUnique(pHodina);
                    break;
                }
        pZiak->m_aLegacySeminarIds.clear();
    }
}
