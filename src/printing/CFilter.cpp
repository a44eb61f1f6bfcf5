#include "printing/CFilter.h"

#include <algorithm>

#include "core/CFastObList.h"
#include "model/CRok.h"
#include "model/CRokObject.h"
#include "model/RokTypes.h"
#include "platform/Translate.h"

std::vector<const CObject*> CFilterList::GetAllObjects() const {
    std::vector<const CObject*> all;
    const CFastObList* pList = m_pRok ? m_pRok->GetListByType(m_nKind) : nullptr;
    for (int i = 0; pList && i < pList->GetCount(); ++i) all.push_back(pList->GetAt(i));
    return all;
}

std::vector<const CObject*> CFilterList::GetObjects() const {
    std::vector<const CObject*> all = GetAllObjects();
    if (m_bAll) return all;
    std::erase_if(all, [this](const CObject* p) { return std::find(m_list.begin(), m_list.end(), p) == m_list.end(); });
    return all;
}

void CFilterList::SetObjects(const std::vector<const CObject*>& chosen) {
    const std::vector<const CObject*> all = GetAllObjects();
    m_list.clear();
    for (const CObject* p : all)
        if (std::find(chosen.begin(), chosen.end(), p) != chosen.end()) m_list.push_back(p);
    m_bAll = false;
    Normalise();
}

void CFilterList::SetAll() {
    m_list.clear();
    m_bAll = true;
}

bool CFilterList::Contains(const CObject* p) const {
    return m_bAll || std::find(m_list.begin(), m_list.end(), p) != m_list.end();
}

void CFilterList::Validate() {
    if (m_bAll) return;
    const std::vector<const CObject*> chosen = m_list;  // SetObjects empties m_list first
    SetObjects(chosen);
}

void CFilterList::Normalise() {
    if (m_list.empty() || m_list.size() == GetAllObjects().size()) SetAll();
}

std::string CFilterList::GetText() const {
    if (m_bAll) {
        // The kind's words; the English ones when the language file lacks them.
        const auto text = [](const char* pszId, const char* pszEnglish) {
            const std::string translated = TranslateText(pszId);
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
        const auto* pRecord = dynamic_cast<const CRokObject*>(p);
        if (!pRecord) continue;
        if (!text.empty()) text += ", ";
        text += pRecord->GetName();
    }
    return text;
}

std::string CFilterList::GetCountText() const {
    if (m_bAll) return {};
    return "Selected " + std::to_string(GetObjects().size()) + ":\r\n";
}

CFilter::CFilter(const CRok* pRok)
    : m_pRok(pRok),
      m_classes(pRok, RokTableClasses),
      m_teachers(pRok, RokTableTeachers),
      m_rooms(pRok, RokTableClassrooms),
      m_subjects(pRok, RokTableSubjects),
      m_students(pRok, RokTableStudents) {}

std::vector<const CObject*> CFilter::GetExcluded() const {
    std::vector<const CObject*> excluded;
    for (const CFilterList* pList : {&m_classes, &m_teachers, &m_rooms, &m_subjects, &m_students}) {
        if (pList->m_bAll) continue;
        for (const CObject* p : pList->GetAllObjects())
            if (!pList->Contains(p)) excluded.push_back(p);
    }
    return excluded;
}

bool CFilter::IsAll() const {
    return m_classes.m_bAll && m_teachers.m_bAll && m_rooms.m_bAll && m_subjects.m_bAll && m_students.m_bAll;
}

void CFilter::ValidateAll() {
    for (CFilterList* pList : {&m_classes, &m_teachers, &m_rooms, &m_subjects, &m_students}) pList->Validate();
}

void CFilter::ResetRecords() {
    for (CFilterList* pList : {&m_classes, &m_teachers, &m_rooms, &m_subjects, &m_students}) pList->SetAll();
}
