/*
 * Groups a year's students by the filtered subjects they request and supplies the texts that show
 * each group. BuildSeminareKombinacie resolves both filter lists against the year, then tests each
 * student of an accepted class against the combinations gathered so far and starts a new one where
 * none fits. Combinations only point at the year's subjects and students, so the name is worked
 * out again on each call from what the year still holds.
 */
#include "students/CSeminareKombinacia.h"

#include "core/CFastObList.h"
#include "core/StringUtil.h"
#include "model/CRok.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"

IMPLEMENT_DYNAMIC(CSeminareKombinacia, CRokObject)

// --- filter lists ---------------------------------------------------------------------------

void CSeminarFilterList::GetEffective(const CFastObList& yearList, CFastObList& out) const {
    for (CObject* p : yearList)
        if (m_bAll || m_lstChoice.Contains(p)) out.Add(p);
}

void CSeminarFilterList::SetChoice(const CObList& chosen, const CFastObList& yearList) {
    // Stays true for an empty year list too, so any choice made against one becomes "all".
    bool bEvery = true;
    for (CObject* p : yearList)
        if (!chosen.Contains(p)) bEvery = false;
    m_lstChoice.RemoveAll();
    if (chosen.IsEmpty() || bEvery) {
        m_bAll = true;
        return;
    }
    m_bAll = false;
    m_lstChoice.AddTail(chosen);
}

std::string CSeminarFilterList::GetText() const { return m_bAll ? std::string("*") : m_lstChoice.GetNamesText(", ", true); }

// --- combinations ---------------------------------------------------------------------------------

CSeminareKombinacia::CSeminareKombinacia(CRok* pRok) { m_pRok = pRok; }

CSeminareKombinacia::~CSeminareKombinacia() = default;

const std::string& CSeminareKombinacia::GetName() const {
    // The year's list goes into a plain CObList for IntersectWith. The const_cast is needed
    // because this const getter trims the member list itself; without a year nothing is cut.
    if (m_pRok) {
        CObList predmety;
        for (CPredmet* p : m_pRok->m_lstPredmety) predmety.AddTail(p);
        const_cast<CXList&>(m_lstPredmet).IntersectWith(predmety);
    }
    m_strNameCache = m_lstPredmet.GetNamesText(",", true);
    return m_strNameCache;
}

std::string CSeminareKombinacia::GetColumnText(int nColumn) const {
    switch (nColumn) {
    case kKombinaciaColumnName: return GetName();
    case kKombinaciaColumnStudents: return IntToStr(m_lstZiak.GetCount());
    case kKombinaciaColumnSubjects: return IntToStr(m_lstPredmet.GetCount());
    default: return {};
    }
}

namespace {
/// Every request of the student for a subject of the choice names a subject of the
/// combination, and every subject of the combination in the choice is requested.
bool KombinaciaFits(const CSeminareKombinacia& kombinacia, const CZiak& ziak, const CFastObList& predmety) {
    // Only subjects in the filter count here: with A and B filtered, a student requesting A and C
    // fits the combination of A alone.
    for (CObject* p : ziak.m_lstZiakPredmety) {
        const CPredmet* pPredmet = static_cast<const CZiakPredmet*>(p)->m_pPredmet;
        if (predmety.Contains(pPredmet) && !kombinacia.m_lstPredmet.Contains(pPredmet)) return false;
    }
    // The reverse test: a student requesting only A must not join the combination A, B.
    for (CObject* pPredmet : kombinacia.m_lstPredmet) {
        if (!predmety.Contains(pPredmet)) continue;
        bool bRequested = false;
        for (CObject* p : ziak.m_lstZiakPredmety)
            bRequested = bRequested || static_cast<const CZiakPredmet*>(p)->m_pPredmet == pPredmet;
        if (!bRequested) return false;
    }
    return true;
}
}  // namespace

void BuildSeminareKombinacie(CRok* pRok, CFastObList& out, const CSeminarFilter& filter) {
    if (!pRok) return;
    CFastObList predmety;
    filter.m_predmety.GetEffective(pRok->m_lstPredmety, predmety);
    CFastObList triedy;
    filter.m_triedy.GetEffective(pRok->m_lstTriedy, triedy);
    for (CZiak* pZiak : pRok->m_lstZiaci) {
        if (!triedy.Contains(pZiak->m_pTrieda)) continue;
        bool bPlaced = false;
        // Entries already in the list are tested as well, so it may hold nothing but
        // CSeminareKombinacia objects.
        for (CObject* p : out) {
            auto* pKombinacia = static_cast<CSeminareKombinacia*>(p);
            if (!KombinaciaFits(*pKombinacia, *pZiak, predmety)) continue;
            pKombinacia->m_lstZiak.AddTail(pZiak);
            bPlaced = true;
        }
        if (bPlaced) continue;
        auto* pNew = new CSeminareKombinacia(pRok);
        for (CObject* p : pZiak->m_lstZiakPredmety) {
            CPredmet* pPredmet = static_cast<CZiakPredmet*>(p)->m_pPredmet;
            // A student without a filtered subject leaves this list empty, and later students of
            // that sort fit the same combination.
            if (predmety.Contains(pPredmet)) pNew->m_lstPredmet.AddUnique(pPredmet);
        }
        pNew->m_lstZiak.AddTail(pZiak);
        out.Add(pNew);
    }
}
