// The year's classes and groups: adding, deleting, finding, their archive steps
// and the resolution of the classes' room ids after loading.

#include "model/CRok.h"
#include "platform/CArchive.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"

void CRok::AddTrieda(CTrieda* pTrieda, bool) { m_lstTriedy.Add(pTrieda); }
bool CRok::DeleteSkupina(CSkupina* pSkupina, bool) { return m_lstSkupiny.Delete(pSkupina); }
void CRok::DeleteTrieda(CTrieda* pTrieda) { m_lstTriedy.Delete(pTrieda); }
CTrieda* CRok::FindTriedaByName(const std::string&, bool) const { return nullptr; }
CTrieda* CRok::FindTriedaByShortNameNoCase(const std::string&) const { return nullptr; }
void CRok::SerializeSkupiny(CArchive& ar) { m_lstSkupiny.Serialize(ar, this); }
void CRok::SerializeTriedy(CArchive& ar) { m_lstTriedy.Serialize(ar, this); }
void CRok::ResolveTriedaIds(CArchive&) {}
