#pragma once
// A plain count over the placed cards of a year, independent of the generator: the idle
// periods that the students of a class have between their first and last period of a day, and
// whether a teacher has such a period.
// The students of a class are followed one combination of groups at a time (one group of
// every division); a card of the entire class or of one of those groups keeps them busy.
// The class's own gaps take all its cards together: its groups' and the seminar sections
// open to it, a period counting once however many cards share it.

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"

/// Idle periods inside the students' days, summed over every class, combination of groups
/// and day.
inline int CountStudentGaps(CRok& rok) {
    // Busy periods of each group: group -> (day, period).
    std::map<const CSkupina*, std::set<std::pair<int, int>>> busy;
    for (CKarta* k : rok.m_lstKarty) {
        if (!k->IsPlaced() || !k->m_pHodina) continue;
        for (int d = 0; d < 31; ++d) {
            if (!(k->m_nDays & (1 << d))) continue;
            for (int p = k->m_nPeriod; p < k->m_nPeriod + k->GetLength(); ++p)
                for (CObject* g : k->m_pHodina->m_lstSkupiny) busy[static_cast<const CSkupina*>(g)].insert({d, p});
        }
    }
    int nGaps = 0;
    for (CTrieda* pTrieda : rok.m_lstTriedy) {
        const CSkupina* pEntire = nullptr;
        std::map<int, std::vector<const CSkupina*>> divisions;
        for (CObject* g : pTrieda->m_lstSkupiny) {
            const auto* s = static_cast<const CSkupina*>(g);
            if (s->m_bEntireClass)
                pEntire = s;
            else
                divisions[s->m_nDelenie].push_back(s);
        }
        std::vector<std::vector<const CSkupina*>> tracks{{pEntire}};
        for (const auto& [nDelenie, groups] : divisions) {
            std::vector<std::vector<const CSkupina*>> next;
            for (const auto& track : tracks)
                for (const CSkupina* s : groups) {
                    next.push_back(track);
                    next.back().push_back(s);
                }
            tracks = std::move(next);
        }
        for (const auto& track : tracks) {
            std::map<int, std::set<int>> days;
            for (const CSkupina* s : track)
                if (auto it = busy.find(s); s && it != busy.end())
                    for (const auto& [d, p] : it->second) days[d].insert(p);
            for (const auto& [d, periods] : days)
                nGaps += (*periods.rbegin() - *periods.begin() + 1) - static_cast<int>(periods.size());
        }
    }
    return nGaps;
}

/// Empty periods between a class's first and last period of a day, over all the cards of
/// the class (its groups' and the seminar lessons open to it), summed over the days; for
/// one class, or for every class when none is given.
inline int CountClassGaps(const CRok& rok, const CTrieda* pOnly = nullptr) {
    std::map<std::pair<const CTrieda*, int>, std::set<int>> busy;
    for (const CKarta* k : rok.m_lstKarty) {
        const CHodina* h = k->m_pHodina;
        if (!k->IsPlaced() || !h) continue;
        std::set<const CTrieda*> classes;
        for (CObject* g : h->m_lstSkupiny) classes.insert(static_cast<const CSkupina*>(g)->m_pTrieda);
        for (CObject* t : h->m_lstSeminarTriedy) classes.insert(static_cast<const CTrieda*>(t));
        for (int d = 0; d < 31; ++d) {
            if (!(k->m_nDays & (1 << d))) continue;
            for (const CTrieda* pTrieda : classes)
                if (!pOnly || pTrieda == pOnly)
                    for (int p = k->m_nPeriod; p < k->m_nPeriod + k->GetLength(); ++p) busy[{pTrieda, d}].insert(p);
        }
    }
    int nGaps = 0;
    for (const auto& [key, periods] : busy) nGaps += (*periods.rbegin() - *periods.begin() + 1) - static_cast<int>(periods.size());
    return nGaps;
}

/// Whether the teacher's cards leave a free period between two of them on some day of the
/// first five (weeks and terms aside), counted over the year's placed cards.
inline bool TeacherHasAGap(const CRok& rok, const CUcitel* pUcitel) {
    for (int d = 0; d < 5; ++d) {
        std::vector<bool> busy(static_cast<std::size_t>(CRok::kMaxPeriods), false);
        for (CKarta* k : rok.m_lstKarty) {
            if (!k->IsPlaced() || !(k->m_nDays & (1 << d))) continue;
            bool bTeaches = false;
            for (CObject* p : k->m_pHodina->m_lstUcitelia) bTeaches = bTeaches || p == pUcitel;
            for (int h = k->m_nPeriod; bTeaches && h < k->m_nPeriod + k->GetLength(); ++h)
                busy[static_cast<std::size_t>(h)] = true;
        }
        const auto first = std::find(busy.begin(), busy.end(), true);
        const auto last = std::find(busy.rbegin(), busy.rend(), true);
        if (first != busy.end() && std::find(first, last.base(), false) != last.base()) return true;
    }
    return false;
}
