// The year's course groups and legacy electives: their archive step and, after
// loading, what remains to be tied up.

#include <cstdint>

#include "model/CRok.h"
#include "platform/CArchive.h"
#include "records/CSkupina.h"
#include "students/CCourseGroup.h"
#include "students/CSeminar.h"

// Form: the course groups (files from 276 on) as a record list, then the seminars (files
// after 12) as a count and each seminar. Seminars are written with the record ids 0, 1, 2,
// ... of their positions; each one read is matched with its seminar lesson at once
// (CSeminar::MatchOrCreateHodina), so the lessons must be in by then.
void CRok::SerializeCourseGroups(CArchive& ar) {
    if (ar.IsStoring()) {
        m_lstCourseGroups.Serialize(ar, this);
        ar << static_cast<std::int32_t>(m_lstSeminare.GetCount());
        int nId = 0;
        for (CSeminar* pSeminar : m_lstSeminare) {
            pSeminar->m_nRecordId = nId++;
            pSeminar->Serialize(ar);
        }
        return;
    }

    const int v = GetFileVersion();
    if (v >= 276)
        m_lstCourseGroups.Serialize(ar, this);
    else
        m_lstCourseGroups.RemoveAll();

    m_lstSeminare.RemoveAll();
    if (v <= 12) return;
    const int n = ar.ReadCount("the year", "seminars", 1);
    for (int i = 0; i < n; ++i) {
        auto* pSeminar = new CSeminar;
        try {
            pSeminar->AttachOwner(this);
            pSeminar->Serialize(ar);
        } catch (...) {
            delete pSeminar;
            throw;
        }
        m_lstSeminare.Add(pSeminar);
        pSeminar->MatchOrCreateHodina(i);
    }
}

void CRok::ResolveCourseGroupIds(CArchive&) {
    // Groups were read before the seminars: they find their seminar by its id now.
    for (CSkupina* pSkupina : m_lstSkupiny) pSkupina->ResolveSeminar();
    // Subjects are read before the groups and resolved at once; only the sections' links
    // to their group and year are made sure of here.
    for (CCourseGroup* pGroup : m_lstCourseGroups)
        for (CObject* p : pGroup->m_lstSections) {
            auto* pSection = static_cast<CCourseGroupSection*>(p);
            pSection->m_pGroup = pGroup;
            pSection->m_pRok = this;
        }
}
