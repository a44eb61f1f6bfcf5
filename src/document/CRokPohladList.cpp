/*
 * Passes view requests on to the document's current school year; without a year the lookups give
 * null and setting a view does nothing.
 */
#include "document/CRokPohladList.h"

#include "model/CRok.h"
#include "records/CPohlad.h"

CObject* CRokPohladList::GetCurrentPohlad() const { return *m_ppRok ? (*m_ppRok)->GetCurrentPohlad() : nullptr; }

// Gives -1 for an object that is not a CPohlad.
int CRokPohladList::GetPohladType(const CObject* pPohlad) const {
    const auto* p = DynamicDowncast<CPohlad>(pPohlad);
    return p ? p->m_nType : -1;
}

CObject* CRokPohladList::FindFirstPohladOfType(int nType) const {
    return *m_ppRok ? (*m_ppRok)->FindPohladByType(nType) : nullptr;
}

void CRokPohladList::SetCurrentPohlad(CObject* pPohlad) {
    if (*m_ppRok) (*m_ppRok)->SetCurrentPohlad(DynamicDowncast<CPohlad>(pPohlad));
}
