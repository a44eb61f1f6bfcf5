/*
 * Keeps the work counters of a generation with the document and adds them up per record.
 * TakeGenerCardCounters copies them from a run's result, SumGenerCounters spreads each card's
 * number over the records of its lesson, and FindLargestGenerSum picks the heaviest record from
 * one of the resulting lists.
 */
#include "generation_ui/dlg/GenerRunCounters.h"

#include <algorithm>

#include "document/CPuxDoc.h"
#include "engine/Generator.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"

std::map<const CKarta*, std::int64_t>& GetLastGenerCardCounters(CPuxDoc& doc) { return doc.m_lastGenerCardCounters; }

void TakeGenerCardCounters(const SGenerateResult& result, CPuxDoc& doc) {
    auto& counters = GetLastGenerCardCounters(doc);
    // Cleared before the year is checked, so counters of an earlier run do not survive even when
    // there is no year.
    counters.clear();
    if (!doc.m_pRok) return;
    // Only the document's own cards: a run over another year (a working copy) leaves none.
    for (CKarta* pKarta : doc.m_pRok->m_lstKarty)
        if (const auto it = result.m_cardCounters.find(pKarta); it != result.m_cardCounters.end())
            counters[pKarta] = it->second;
}

SGenerCounterSums SumGenerCounters(const CRok& rok, const std::map<const CKarta*, std::int64_t>& counters) {
    SGenerCounterSums sums;
    std::map<const CObject*, std::int64_t> totals;
    for (CKarta* pKarta : rok.m_lstKarty) {
        const auto it = counters.find(pKarta);
        const std::int64_t n = it == counters.end() ? 0 : it->second;
        sums.cards.emplace_back(pKarta, n);
        const CHodina* pHodina = pKarta->m_pHodina;
        // A card without a lesson still appears in the card list but adds to no teacher, class or
        // subject.
        if (!pHodina) continue;
        for (CObject* pUcitel : pHodina->m_lstUcitelia) totals[pUcitel] += n;
        std::vector<const CObject*> seen;
        for (CObject* p : pHodina->m_lstSkupiny) {
            const auto* pSkupina = dynamic_cast<const CSkupina*>(p);
            const CObject* pTrieda = pSkupina ? pSkupina->m_pTrieda : nullptr;
            // Two groups of one class on a card with counter 5 add 5 to the class, not 10. Entries
            // that are not groups, or have no class, are passed over.
            if (!pTrieda || std::find(seen.begin(), seen.end(), pTrieda) != seen.end()) continue;
            seen.push_back(pTrieda);
            totals[pTrieda] += n;
        }
        if (pHodina->m_pPredmet) totals[pHodina->m_pPredmet] += n;
    }
    auto total = [&totals](const CObject* p) {
        const auto it = totals.find(p);
        return it == totals.end() ? std::int64_t{0} : it->second;
    };
    // Walking the year's lists, not the map, fixes the order and includes records without cards,
    // with a sum of 0.
    for (CObject* p : rok.m_lstUcitelia) sums.teachers.emplace_back(p, total(p));
    for (CObject* p : rok.m_lstTriedy) sums.classes.emplace_back(p, total(p));
    for (CObject* p : rok.m_lstPredmety) sums.subjects.emplace_back(p, total(p));
    return sums;
}

// The strict comparison starting from 0 keeps the first of equal sums: 3, 7, 7 gives the second
// record.
CObject* FindLargestGenerSum(const std::vector<std::pair<CObject*, std::int64_t>>& sums) {
    CObject* pBest = nullptr;
    std::int64_t nBest = 0;
    for (const auto& [p, n] : sums)
        if (n > nBest) {
            nBest = n;
            pBest = p;
        }
    return pBest;
}
