// The year's teachers: adding, deleting, finding, their archive step and the
// resolution of their pending ids after loading.

#include "lessons/CVztahAdv.h"
#include "model/CRok.h"
#include "platform/CArchive.h"
#include "records/CDozor.h"
#include "records/CUcitel.h"

void CRok::AddUcitel(CUcitel* pUcitel) {
    if (!pUcitel || m_lstUcitelia.IndexOf(pUcitel) >= 0) return;
    if (pUcitel->m_pRok != this) pUcitel->AttachOwner(this);
    if (pUcitel->m_nRecordId == 0) pUcitel->m_nRecordId = m_lstUcitelia.GetNextFreeId();
    m_lstUcitelia.Add(pUcitel);
    SetModified();
}

void CRok::DeleteUcitel(CUcitel* pUcitel) {
    // Only a teacher of this year is deleted: anything else belongs to someone else.
    if (!pUcitel || !m_lstUcitelia.Remove(pUcitel)) return;
    // Lessons taught by the teacher alone go; the teacher leaves the others. Classes find
    // their class teacher through the teachers' class lists.
    RemoveUcitelFromHodiny(pUcitel);
    for (CVztahAdv* pVztahAdv : m_lstVztahyAdv) pVztahAdv->RemoveRecord(pUcitel);
    RemoveRecordFromPohlady(pUcitel);
    // The teacher's duties stay and wait for another teacher.
    for (CDozor* pDozor : m_lstDozory)
        if (pDozor->m_pUcitel == pUcitel) pDozor->m_pUcitel = nullptr;
    delete pUcitel;
    SetModified();
}

CUcitel* CRok::FindUcitelByName(const std::string& text) const {
    for (CUcitel* p : m_lstUcitelia)
        if (p->m_strName == text) return p;
    return nullptr;
}

CUcitel* CRok::FindUcitelByShortName(const std::string& text) const {
    for (CUcitel* p : m_lstUcitelia)
        if (p->m_strShortName == text) return p;
    return nullptr;
}

CUcitel* CRok::FindUcitelByDisplayedName(const std::string& text) const {
    for (CUcitel* p : m_lstUcitelia)
        if (p->GetName() == text) return p;
    return nullptr;
}

void CRok::SerializeUcitelia(CArchive& ar) { m_lstUcitelia.Serialize(ar, this); }

void CRok::ResolveUcitelIds(CArchive&) {
    CFastObList rooms;
    rooms.Append(m_lstUcebne);
    rooms.Append(m_lstSpecialUcebne);
    for (CUcitel* pUcitel : m_lstUcitelia) {
        for (int nId : pUcitel->m_aPendingTriedaIds)
            if (CRecord* pTrieda = FindRecordById(m_lstTriedy, nId)) pUcitel->m_lstTriedy.AddTail(pTrieda);
        pUcitel->m_aPendingTriedaIds.clear();
        pUcitel->GetUcebne().ResolvePlaceholders(rooms);
    }
}
