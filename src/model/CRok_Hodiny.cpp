// The year's lessons and cards: adding, editing, deleting, their archive step and
// the resolution of pending ids after loading.

#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/CArchive.h"

void CRok::AddHodina(CHodina* pHodina) { m_lstHodiny.Add(pHodina); }
void CRok::AddKarta(CKarta* pKarta) { m_lstKarty.Add(pKarta); }
void CRok::CreateMissingKarta(CHodina*) {}
bool CRok::ModifyHodina(CHodina*, bool, CPredmet*, int, int, bool*) { return false; }
void CRok::DeleteHodina(CHodina* pHodina, bool bDelete) {
    if (bDelete)
        m_lstHodiny.Delete(pHodina);
    else
        m_lstHodiny.Remove(pHodina);
}
void CRok::DeleteKarta(CKarta* pKarta) { m_lstKarty.Delete(pKarta); }
int CRok::GetCycleLength(bool) const { return 1; }
void CRok::SerializeHodiny(CArchive& ar) { m_lstHodiny.Serialize(ar, this); }
void CRok::ResolveHodinaIds(CArchive&) {}
