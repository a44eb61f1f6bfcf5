// The year's card relationships, basic and advanced: their archive step and the
// resolution of their record ids after loading.

#include "lessons/CVztah.h"
#include "lessons/CVztahAdv.h"
#include "model/CRok.h"
#include "platform/CArchive.h"

void CRok::SerializeVztahy(CArchive& ar) {
    m_lstVztahy.Serialize(ar, this);
    m_lstVztahyAdv.Serialize(ar, this);
}
void CRok::ResolveVztahIds(CArchive&) {}
