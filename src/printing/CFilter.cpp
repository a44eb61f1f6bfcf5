/*
 * Decides which records, days, weeks, terms and periods a printout covers. Each CFilterList
 * answers by walking the year's current list and matching pointers against its chosen set, so
 * results follow the year's order whatever order the caller chose in. CFilter joins five such
 * lists with one day, week and term entry and a period range, all reading the same year. After the
 * year changes, ValidateAll has to run before the day, week and term getters, because those read
 * through the stored entry pointers.
 */
#include "printing/CFilter.h"

#include <algorithm>

#include "core/CFastObList.h"
#include "model/CObdobie.h"
#include "model/CPeriod.h"
#include "model/CRok.h"
#include "model/CRokObject.h"
#include "model/RokTypes.h"
#include "platform/Translate.h"

// Builds a fresh vector of borrowed pointers on each call. Without a year, or when the year has no
// list for the kind, the result is empty.
std::vector<const CObject*> CFilterList::GetAllObjects() const {
    std::vector<const CObject*> all;
    const CFastObList* pList = m_pRok ? m_pRok->GetListByType(m_nKind) : nullptr;
    for (int i = 0; pList && i < pList->GetCount(); ++i) all.push_back(pList->GetAt(i));
    return all;
}

// Filters the year's list rather than returning m_list, so a chosen record that has left the year
// drops out by itself and its stale pointer is compared but not read.
std::vector<const CObject*> CFilterList::GetObjects() const {
    std::vector<const CObject*> all = GetAllObjects();
    if (m_bAll) return all;
    std::erase_if(all, [this](const CObject* p) { return std::find(m_list.begin(), m_list.end(), p) == m_list.end(); });
    return all;
}

// Walking the year's list instead of the argument drops foreign pointers, removes duplicates and
// restores the year's order. The argument must not be m_list itself, which is cleared before the
// search.
void CFilterList::SetObjects(const std::vector<const CObject*>& chosen) {
    const std::vector<const CObject*> all = GetAllObjects();
    m_list.clear();
    for (const CObject* p : all)
        if (std::find(chosen.begin(), chosen.end(), p) != chosen.end()) m_list.push_back(p);
    // Provisional: Normalise sets it back to true when nothing or everything ended up chosen.
    m_bAll = false;
    Normalise();
}

void CFilterList::SetAll() {
    m_list.clear();
    m_bAll = true;
}

// While m_bAll is set the answer is true for whatever pointer is passed, without checking that it
// belongs to the year.
bool CFilterList::Contains(const CObject* p) const {
    return m_bAll || std::find(m_list.begin(), m_list.end(), p) != m_list.end();
}

void CFilterList::Validate() {
    if (m_bAll) return;
    const std::vector<const CObject*> chosen = m_list;  // SetObjects empties m_list first
    SetObjects(chosen);
}

// With 5 classes in the year, choosing 2 stays a subset, while choosing 0 or all 5 becomes "all"
// with an empty list. The filter therefore can't express "no records", and a full choice also
// covers records added to the year later.
void CFilterList::Normalise() {
    if (m_list.empty() || m_list.size() == GetAllObjects().size()) SetAll();
}

std::string CFilterList::GetText() const {
    if (m_bAll) {
        // The kind's words; the English ones when the language file lacks them.
        const auto text = [](const char* pszId, const char* pszEnglish) {
            const std::string translated = TranslateText(pszId);
            // A result starting with '#' is taken as an untranslated id. The empty test comes
            // first so that the first character exists when it is read.
            return translated.empty() || translated[0] == '#' ? std::string(pszEnglish) : translated;
        };
        switch (m_nKind) {
        case RokTableSubjects: return text("#3056", "All subjects");
        case RokTableClasses: return text("#1868", "All classes");
        case RokTableClassrooms: return text("#3116", "All rooms");
        case RokTableTeachers: return text("#3055", "All teachers");
        case RokTablePeriods: return text("#3328", "All periods");
        case RokTableStudents: return text("#3329", "All students");
        default: return {};
        }
    }
    std::string text;
    for (const CObject* p : GetObjects()) {
        // Names belong to CRokObject while the lists hold plain CObject pointers; an object of
        // another type is left out of the text.
        const auto* pRecord = dynamic_cast<const CRokObject*>(p);
        if (!pRecord) continue;
        if (!text.empty()) text += ", ";
        text += pRecord->GetName();
    }
    return text;
}

std::string CFilterList::GetCountText() const {
    if (m_bAll) return {};
    // Counts through GetObjects, so chosen records that have left the year are not included. Three
    // remaining records give "Selected 3:" and the line break.
    return "Selected " + std::to_string(GetObjects().size()) + ":\r\n";
}

// The lists start as "all" through their member defaults, so the body needs to set up just the
// day, week, term and period range. The year is borrowed and may be null.
CFilter::CFilter(const CRok* pRok)
    : m_pRok(pRok),
      m_classes(pRok, RokTableClasses),
      m_teachers(pRok, RokTableTeachers),
      m_rooms(pRok, RokTableClassrooms),
      m_subjects(pRok, RokTableSubjects),
      m_students(pRok, RokTableStudents) {
    Reset();
}

std::vector<const CObject*> CFilter::GetExcluded() const {
    std::vector<const CObject*> excluded;
    for (const CFilterList* pList : {&m_classes, &m_teachers, &m_rooms, &m_subjects, &m_students}) {
        // A list set to "all" leaves nothing out, so its records needn't be walked.
        if (pList->m_bAll) continue;
        for (const CObject* p : pList->GetAllObjects())
            if (!pList->Contains(p)) excluded.push_back(p);
    }
    return excluded;
}

bool CFilter::IsAll() const {
    return m_classes.m_bAll && m_teachers.m_bAll && m_rooms.m_bAll && m_subjects.m_bAll && m_students.m_bAll;
}

namespace {

template <class T>
const CObdobie* FirstAnyOneEntry(const CRokList<T>& list) {
    for (const T* p : list)
        if (p->m_nTyp == ObdobieAnyOne) return p;
    return nullptr;
}

// Compares addresses without reading pEntry, which lets ValidateAll test an entry that may already
// be deleted.
template <class T>
bool HoldsEntry(const CRokList<T>& list, const CObdobie* pEntry) {
    for (const T* p : list)
        if (p == pEntry) return true;
    return false;
}

// Runs over the indexes 0 to nCount - 1 and takes the first single entry for each, so the result
// is in index order with no index twice. With nCount 5 and an entry holding 0 and 2, it returns
// the single entries of 0 and 2. An index without a single entry is skipped; a null pEntry lets
// every index through.
template <class T>
std::vector<const CObdobie*> SingleMembers(const CRokList<T>& list, int nCount, const CObdobie* pEntry) {
    std::vector<const CObdobie*> out;
    for (int i = 0; i < nCount; ++i) {
        if (pEntry && !pEntry->ContainsIndex(i)) continue;
        for (const T* p : list)
            if (p->m_nTyp == ObdobieSingle && p->m_nIndex == i) {
                out.push_back(p);
                break;
            }
    }
    return out;
}

}  // namespace

void CFilter::ValidateAll() {
    for (CFilterList* pList : {&m_classes, &m_teachers, &m_rooms, &m_subjects, &m_students}) pList->Validate();
    // An entry gone from the year is the first "any one" entry of its list again.
    if (!m_pRok) return;
    // A null entry already means "no restriction" and stays null. A vanished one is replaced, and
    // becomes null if the list has no "any one" entry.
    if (m_pDay && !HoldsEntry(m_pRok->m_lstDni, m_pDay)) m_pDay = FirstAnyOneEntry(m_pRok->m_lstDni);
    if (m_pWeek && !HoldsEntry(m_pRok->m_lstTyzdne, m_pWeek)) m_pWeek = FirstAnyOneEntry(m_pRok->m_lstTyzdne);
    if (m_pTerm && !HoldsEntry(m_pRok->m_lstTermy, m_pTerm)) m_pTerm = FirstAnyOneEntry(m_pRok->m_lstTermy);
}

// Leaves the five record lists alone; ResetRecords is the counterpart that resets those and keeps
// the day, week, term and periods.
void CFilter::Reset() {
    m_pDay = m_pRok ? FirstAnyOneEntry(m_pRok->m_lstDni) : nullptr;
    m_pWeek = m_pRok ? FirstAnyOneEntry(m_pRok->m_lstTyzdne) : nullptr;
    m_pTerm = m_pRok ? FirstAnyOneEntry(m_pRok->m_lstTermy) : nullptr;
    m_nFirstPeriod = m_nLastPeriod = -1;
}

std::vector<const CObdobie*> CFilter::GetDays() const {
    return m_pRok ? SingleMembers(m_pRok->m_lstDni, m_pRok->GetDenCount(), m_pDay) : std::vector<const CObdobie*>{};
}

std::vector<const CObdobie*> CFilter::GetWeeks() const {
    return m_pRok ? SingleMembers(m_pRok->m_lstTyzdne, m_pRok->GetTyzdenCount(), m_pWeek)
                  : std::vector<const CObdobie*>{};
}

std::vector<const CObdobie*> CFilter::GetTerms() const {
    return m_pRok ? SingleMembers(m_pRok->m_lstTermy, m_pRok->GetTermCount(), m_pTerm) : std::vector<const CObdobie*>{};
}

int CFilter::GetFirstPeriodNumber() const {
    if (m_nFirstPeriod != -1) return m_nFirstPeriod;
    return m_pRok ? m_pRok->GetFirstPeriod() : 0;
}

int CFilter::GetLastPeriodNumber() const {
    if (m_nLastPeriod != -1) return m_nLastPeriod;
    // Period numbers here end at the count less one: a year with 8 periods gives 7.
    return m_pRok ? m_pRok->GetPeriodCount() - 1 : 0;
}

bool CFilter::IsPeriodInRange(const CPeriod* pPeriod) const {
    // Both ends are included, so a range of 2 to 4 accepts 2, 3 and 4. A null period is out of
    // range.
    return pPeriod && pPeriod->m_nNumber >= GetFirstPeriodNumber() && pPeriod->m_nNumber <= GetLastPeriodNumber();
}

void CFilter::ResetRecords() {
    for (CFilterList* pList : {&m_classes, &m_teachers, &m_rooms, &m_subjects, &m_students}) pList->SetAll();
}
