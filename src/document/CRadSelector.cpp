// The document's selector of rows and cards by mode: what the card pane lists and the grid
// marks. Each mode has its own list at a fixed place (mode - 1).

#include "core/CFastObList.h"
#include "document/CPuxDoc.h"
#include "lessons/CHodina.h"
#include "model/CRok.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "students/CZiak.h"

// Mode 0, the state after Clear, has no list, so callers must be ready for null.
CObList* CRadSelector::GetListOfMode(int nMode) {
    if (nMode < 1 || nMode > 6) return nullptr;
    return &m_Lists[static_cast<std::size_t>(nMode - 1)];
}

const CObList* CRadSelector::GetListOfMode(int nMode) const {
    if (nMode < 1 || nMode > 6) return nullptr;
    return &m_Lists[static_cast<std::size_t>(nMode - 1)];
}

// The class filter outlives a change of selection unless the caller asks for it to go too.
void CRadSelector::Clear(bool bFilter) {
    for (CObList& list : m_Lists) list.RemoveAll();
    m_nMode = 0;
    if (bFilter) m_nClassFilter = 0;
}

// These numbers also index m_Lists and the plural texts in GetDescription, each at mode - 1, so a
// new or moved mode must be changed in all three places.
int CRadSelector::GetModeOfRecord(const CObject* pRecord) {
    if (!pRecord) return 0;
    if (DynamicDowncast<const CTrieda>(pRecord)) return 1;
    if (DynamicDowncast<const CUcitel>(pRecord)) return 2;
    if (DynamicDowncast<const CUcebna>(pRecord)) return 3;
    if (DynamicDowncast<const CPredmet>(pRecord)) return 4;
    if (DynamicDowncast<const CHodina>(pRecord)) return 5;
    if (DynamicDowncast<const CZiak>(pRecord)) return 6;
    return 0;
}

// Keeps the selection to one kind of record: adding a teacher after two classes leaves just the
// teacher, in mode 2. Null or an unsupported type empties the selection.
void CRadSelector::AddObject(CObject* pRecord) {
    const int nMode = GetModeOfRecord(pRecord);
    if (nMode == 0) {
        Clear(false);
        return;
    }
    if (nMode != m_nMode) {
        Clear(false);
        m_nMode = nMode;
    }
    CObList* pList = GetListOfMode(nMode);
    if (!pList->Contains(pRecord)) pList->AddTail(pRecord);
}

// Searches the list of the record's own type, whatever the current mode is.
bool CRadSelector::Contains(const CObject* pRecord) const {
    const CObList* pList = GetListOfMode(GetModeOfRecord(pRecord));
    return pList && pList->Contains(const_cast<CObject*>(pRecord));
}

// Unlike AddObject, this replaces one list and leaves the others filled. A null record selects the
// mode with an empty list; a mode outside 1 to 6 changes nothing.
void CRadSelector::SelectOnly(int nMode, CObject* pRecord) {
    CObList* pList = GetListOfMode(nMode);
    if (!pList) return;
    pList->RemoveAll();
    if (pRecord) pList->AddTail(pRecord);
    m_nMode = nMode;
}

bool CRadSelector::HasObjects() const {
    // Selected lessons do not count as objects here, even when their list is filled.
    if (m_nMode == 5) return false;
    const CObList* pList = GetListByMode();
    return pList && !pList->IsEmpty();
}

// No mode means every lesson of the year. Otherwise the lessons of the selected records are
// merged, so one shared by two selected teachers appears once. nFlags has no effect in modes 0 and
// 5.
void CRadSelector::GetLessons(CFastObList& out, int nFlags) const {
    out.RemoveAll();
    const CRok* pRok = m_pDocument ? m_pDocument->m_pRok : nullptr;
    if (!pRok) return;
    if (m_nMode == 0) {
        for (CHodina* pHodina : pRok->m_lstHodiny) out.Add(pHodina);
        return;
    }
    const CObList* pList = GetListByMode();
    if (!pList) return;
    for (CObject* p : *pList) {
        if (m_nMode == 5) {
            out.AddUnique(p);
            continue;
        }
        const auto* pRecord = DynamicDowncast<const CRokObject>(p);
        if (!pRecord) continue;
        CFastObList lessons;
        pRecord->GetLessons(lessons, nFlags);
        for (CObject* pLesson : lessons) out.AddUnique(pLesson);
    }
}

std::string CRadSelector::GetDescription() const {
    if (m_nMode == 0) return {};
    const CObList* pList = GetListByMode();
    if (!pList) return "???";
    // Four records are still named one by one; five teachers give "5" and the translated #1676.
    if (pList->GetCount() > 4) {
        static const char* const kPlurals[] = {"#1026", "#1676", "#1679", "#1678", "", "#2604"};
        // Lessons have no plural of their own in the texts: the count stands alone.
        const char* pszPlural = kPlurals[m_nMode - 1];
        std::string text = std::to_string(pList->GetCount());
        if (*pszPlural) text += " " + TranslateText(pszPlural);
        return text;
    }
    std::string text;
    for (CObject* p : *pList) {
        const auto* pRecord = DynamicDowncast<const CRecord>(p);
        if (!pRecord) continue;
        if (!text.empty()) text += ", ";
        text += pRecord->GetName();
    }
    return text;
}
