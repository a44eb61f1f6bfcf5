// The year's course groups and legacy electives: their archive step and, after
// loading, the resolution of their ids and the seminar lessons made from electives.

#include "model/CRok.h"
#include "platform/CArchive.h"
#include "students/CCourseGroup.h"
#include "students/CSeminar.h"

void CRok::SerializeCourseGroups(CArchive& ar) {
    m_lstCourseGroups.Serialize(ar, this);
    m_lstSeminare.Serialize(ar, this);
}
void CRok::ResolveCourseGroupIds(CArchive&) {}
