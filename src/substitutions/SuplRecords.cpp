/*
 * Moves the substitution records through the archive and finds their counterparts in a timetable
 * year. Each Serialize passes its fields in a fixed sequence, which is the stored layout, so
 * reordering calls makes existing data unreadable. The Resolve methods search the year's lists by
 * name and return the first match, or null without a year or a match.
 */
#include "substitutions/SuplRecords.h"

#include "model/CRok.h"
#include "platform/CArchive.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"

void CDovodChybania::Serialize(CArchive& ar, int /*nVersion*/) {
    ar.Exchange(m_strName);
    ar.Exchange(m_strShortName);
    ar.Exchange(m_strSecondText);
    ar.ExchangeInt(m_nPoints);
}

void CTypSuplovania::Serialize(CArchive& ar, int /*nVersion*/) {
    ar.Exchange(m_strName);
    ar.Exchange(m_strShortName);
    ar.Exchange(m_strSecondText);
    ar.ExchangeInt(m_nMove);
    ar.ExchangeInt(m_nDuty);
    ar.ExchangeInt(m_nPoints);
    ar.ExchangeInt(m_nQuota);
    ar.ExchangeInt(m_nQuotaNumber);
}

void CSuplPuxObject::Serialize(CArchive& ar, int /*nVersion*/) {
    ar.Exchange(m_strName);
    ar.Exchange(m_strShortName);
    // The id is 64 bits wide, so it does not go through ExchangeInt like the int fields.
    ar.Exchange(m_nTimetableId);
}

void CSuplUcitel::Serialize(CArchive& ar, int nVersion) {
    CSuplPuxObject::Serialize(ar, nVersion);
    ar.Exchange(m_strAltName);
    ar.ExchangeInt(m_nMaySubstitute);
    ar.ExchangeInt(m_nBasePoints);
}

void CSuplPredmet::Serialize(CArchive& ar, int nVersion) {
    CSuplPuxObject::Serialize(ar, nVersion);
    ar.ExchangeInt(m_nMergeAllowed);
}

// Both names are tried on each record in turn, so list order decides: with name "A" and
// alternative "B", a list holding B before A returns B. An empty alternative is skipped.
CUcitel* CSuplUcitel::Resolve(const CRok* pRok) const {
    if (!pRok) return nullptr;
    for (CUcitel* p : pRok->m_lstUcitelia)
        if (p->m_strName == m_strName || (!m_strAltName.empty() && p->m_strName == m_strAltName)) return p;
    return nullptr;
}

CPredmet* CSuplPredmet::Resolve(const CRok* pRok) const {
    if (!pRok) return nullptr;
    for (CPredmet* p : pRok->m_lstPredmety)
        if (p->m_strName == m_strName) return p;
    return nullptr;
}

CTrieda* CSuplTrieda::Resolve(const CRok* pRok) const {
    if (!pRok) return nullptr;
    for (CTrieda* p : pRok->m_lstTriedy)
        if (p->m_strName == m_strName) return p;
    return nullptr;
}

CUcebna* CSuplUcebna::Resolve(const CRok* pRok) const {
    // An empty name or "-" means no room, so the list is not searched.
    if (!pRok || m_strName.empty() || m_strName == "-") return nullptr;
    for (CUcebna* p : pRok->m_lstUcebne)
        if (p->m_strName == m_strName) return p;
    return nullptr;
}

// The kind alone decides which pointer is read; a null one gives an empty text. Class "5A" with
// group "G1" gives "5A:G1".
std::string CChybajuci::GetAbsenteeName() const {
    switch (m_nKind) {
    case AbsentTeacher: return m_pUcitel ? m_pUcitel->m_strName : std::string();
    case AbsentClass:
        return m_pTrieda ? m_pTrieda->m_strName + (m_strGroup.empty() ? "" : ":" + m_strGroup) : std::string();
    case AbsentRoom: return m_pUcebna ? m_pUcebna->m_strName : std::string();
    default: return {};
    }
}
