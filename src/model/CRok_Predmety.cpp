// The year's subjects and subject types: adding, deleting, finding, their archive
// steps and the resolution of the subjects' legacy room ids after loading.

#include "model/CRok.h"
#include "platform/CArchive.h"
#include "records/CPredmet.h"
#include "records/CTypPredmetu.h"

void CRok::AddPredmet(CPredmet* pPredmet) { m_lstPredmety.Add(pPredmet); }
void CRok::AddTypPredmetu(CTypPredmetu* pTyp) { m_lstTypyPredmetov.Add(pTyp); }
void CRok::DeletePredmet(CPredmet* pPredmet) { m_lstPredmety.Delete(pPredmet); }
CPredmet* CRok::FindPredmetByName(const std::string&) const { return nullptr; }
CPredmet* CRok::FindPredmetByDisplayedName(const std::string&) const { return nullptr; }
void CRok::SerializeTypyPredmetov(CArchive& ar) { m_lstTypyPredmetov.Serialize(ar, this); }
void CRok::SerializePredmety(CArchive& ar) { m_lstPredmety.Serialize(ar, this); }
void CRok::ResolvePredmetIds(CArchive&) {}
