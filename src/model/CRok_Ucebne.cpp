// The year's rooms, special rooms and buildings: adding, deleting, finding, the
// shared-room list, their archive steps and the resolution of nearby-room ids.

#include "model/CRok.h"
#include "platform/CArchive.h"
#include "records/CBudova.h"
#include "records/CUcebna.h"

void CRok::CreateSpecialUcebne() {}
void CRok::AddUcebna(CUcebna* pUcebna) { m_lstUcebne.Add(pUcebna); }
void CRok::AddBudova(CBudova* pBudova) { m_lstBudovy.Add(pBudova); }
void CRok::DeleteUcebna(CUcebna* pUcebna) { m_lstUcebne.Delete(pUcebna); }
CUcebna* CRok::FindUcebnaByName(const std::string&, bool) const { return nullptr; }
CUcebna* CRok::GetSpecialUcebnaByKind(int) const { return nullptr; }
void CRok::CollectSharedUcebna(CFastObList&) const {}
void CRok::RebuildSharedUcebne() {}
void CRok::SerializeBudovy(CArchive& ar) { m_lstBudovy.Serialize(ar, this); }
void CRok::SerializeUcebne(CArchive& ar) { m_lstUcebne.Serialize(ar, this); }
void CRok::ResolveUcebnaIds(CArchive&) {}
void CRok::DropEmptyBudovy(CArchive&) {}

CRecord* CRok::FindUcebnaById(int) const { return nullptr; }
CRecord* CRok::GetSpecialUcebna(int) const { return nullptr; }
int CRok::GetSpecialUcebnaKind(const CRecord*) const { return UcebnaSpecialNone; }
