// The year's teachers: adding, deleting, finding, their archive step and the
// resolution of their pending ids after loading.

#include "model/CRok.h"
#include "platform/CArchive.h"
#include "records/CUcitel.h"

void CRok::AddUcitel(CUcitel* pUcitel) { m_lstUcitelia.Add(pUcitel); }
void CRok::DeleteUcitel(CUcitel* pUcitel) { m_lstUcitelia.Delete(pUcitel); }
CUcitel* CRok::FindUcitelByName(const std::string&) const { return nullptr; }
CUcitel* CRok::FindUcitelByShortName(const std::string&) const { return nullptr; }
CUcitel* CRok::FindUcitelByDisplayedName(const std::string&) const { return nullptr; }
void CRok::SerializeUcitelia(CArchive& ar) { m_lstUcitelia.Serialize(ar, this); }
void CRok::ResolveUcitelIds(CArchive&) {}
