// The year's students and course requests: adding, deleting, regrouping, their
// archive step and the resolution of pending ids after loading.

#include "model/CRok.h"
#include "platform/CArchive.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"

void CRok::AddZiak(CZiak* pZiak) { m_lstZiaci.Add(pZiak); }
void CRok::DeleteZiak(CZiak* pZiak) { m_lstZiaci.Delete(pZiak); }
void CRok::AddZiakPredmet(CZiakPredmet* pRequest) { m_lstZiakPredmety.Add(pRequest); }
void CRok::DeleteZiakPredmet(CZiakPredmet* pRequest, bool bDelete) {
    if (bDelete)
        m_lstZiakPredmety.Delete(pRequest);
    else
        m_lstZiakPredmety.Remove(pRequest);
}
void CRok::RebuildStudentGroups() {}
void CRok::RemoveZiakFromForeignHodina() {}
int CRok::CountStudentSubjects(int, bool) const { return 0; }
void CRok::SerializeZiaci(CArchive& ar) {
    m_lstZiaci.Serialize(ar, this);
    m_lstZiakPredmety.Serialize(ar, this);
}
void CRok::ResolveZiakIds(CArchive&) {}
