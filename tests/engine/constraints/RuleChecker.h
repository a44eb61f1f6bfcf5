#pragma once
// An independent checker of the rule families over a timetable: plain counts over the
// placed cards of a year (or over placements written by hand), without the generator's
// nodes or checks. Each function answers how far a rule is broken (0: kept).

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"

namespace pux_rule_check {

/// One card on the timetable: its lesson, day, first period and rooms.
struct SPlacedCard {
    const CHodina* m_pHodina = nullptr;
    int m_nDay = 0;
    int m_nPeriod = 0;
    std::vector<const CUcebna*> m_rooms;

    int Length() const { return m_pHodina->GetPeriodsPerCard(); }
    int End() const { return m_nPeriod + Length() - 1; }
};

using SPlacedCards = std::vector<SPlacedCard>;

inline bool RuleHasTeacher(const CHodina* pHodina, const CUcitel* pUcitel) {
    for (CObject* p : pHodina->m_lstUcitelia)
        if (p == pUcitel) return true;
    return false;
}

inline bool RuleHasClass(const CHodina* pHodina, const CTrieda* pTrieda) {
    for (CObject* p : pHodina->m_lstSkupiny)
        if (static_cast<const CSkupina*>(p)->m_pTrieda == pTrieda) return true;
    return false;
}

/// The placed cards of the year, read from the cards themselves.
inline SPlacedCards CollectPlacedCards(const CRok& rok) {
    SPlacedCards out;
    for (const CHodina* pHodina : rok.m_lstHodiny)
        for (CObject* p : pHodina->m_lstKarty) {
            const auto* pKarta = static_cast<const CKarta*>(p);
            if (!pKarta->IsPlaced() || pKarta->m_nDays == 0) continue;
            SPlacedCard card;
            card.m_pHodina = pHodina;
            for (int d = 0; d < 31; ++d)
                if (pKarta->m_nDays & (1 << d)) {
                    card.m_nDay = d;
                    break;
                }
            card.m_nPeriod = pKarta->m_nPeriod;
            for (int k = 0; k < 7; ++k)
                if (const CUcebna* pUcebna = pKarta->GetUcebnaInSlot(k)) card.m_rooms.push_back(pUcebna);
            out.push_back(card);
        }
    return out;
}

/// Cards of the year that are not on the timetable.
inline int CountUnplacedCards(const CRok& rok) {
    int n = 0;
    for (const CHodina* pHodina : rok.m_lstHodiny)
        for (CObject* p : pHodina->m_lstKarty) n += static_cast<const CKarta*>(p)->IsPlaced() ? 0 : 1;
    return n;
}

/// The periods each day where the filter's cards stand.
template <class F>
std::map<int, std::set<int>> RuleOccupied(const SPlacedCards& cards, F filter) {
    std::map<int, std::set<int>> days;
    for (const SPlacedCard& c : cards)
        if (filter(c))
            for (int h = c.m_nPeriod; h <= c.End(); ++h) days[c.m_nDay].insert(h);
    return days;
}

/// The most free periods between a teacher's first and last period on one day.
inline int TeacherMaxGapsInADay(const SPlacedCards& cards, const CUcitel* pUcitel) {
    int nMax = 0;
    for (const auto& [day, periods] :
         RuleOccupied(cards, [&](const SPlacedCard& c) { return RuleHasTeacher(c.m_pHodina, pUcitel); })) {
        const int nSpan = *periods.rbegin() - *periods.begin() + 1;
        nMax = std::max(nMax, nSpan - static_cast<int>(periods.size()));
    }
    return nMax;
}

/// The most periods of a class's subject on one day.
inline int SubjectMaxPeriodsInADay(const SPlacedCards& cards, const CTrieda* pTrieda, const CPredmet* pPredmet) {
    std::map<int, int> perDay;
    for (const SPlacedCard& c : cards)
        if (c.m_pHodina->m_pPredmet == pPredmet && RuleHasClass(c.m_pHodina, pTrieda)) perDay[c.m_nDay] += c.Length();
    int nMax = 0;
    for (const auto& entry : perDay) nMax = std::max(nMax, entry.second);
    return nMax;
}

/// The positions (day, period) of the subject's cards that the other subject's cards do not
/// share, counted both ways: 0 when the two subjects always run at the same time.
inline int SubjectsApart(const SPlacedCards& cards, const CPredmet* pA, const CPredmet* pB) {
    auto positions = [&](const CPredmet* pPredmet) {
        std::set<std::pair<int, int>> out;
        for (const SPlacedCard& c : cards)
            if (c.m_pHodina->m_pPredmet == pPredmet)
                for (int h = c.m_nPeriod; h <= c.End(); ++h) out.insert({c.m_nDay, h});
        return out;
    };
    const auto a = positions(pA);
    const auto b = positions(pB);
    int n = 0;
    for (const auto& p : a) n += b.count(p) ? 0 : 1;
    for (const auto& p : b) n += a.count(p) ? 0 : 1;
    return n;
}

/// The most students of a card beyond the capacities of its rooms (rooms of unknown capacity
/// seat everyone).
inline int CapacityShortfall(const SPlacedCards& cards) {
    int nMax = 0;
    for (const SPlacedCard& c : cards) {
        int nStudents = 0;
        for (CObject* p : c.m_pHodina->m_lstSkupiny)
            nStudents += std::max(0, static_cast<const CSkupina*>(p)->m_nZiakCount);
        int nSeats = 0;
        bool bUnknown = false;
        for (const CUcebna* pUcebna : c.m_rooms) {
            if (pUcebna->m_nCapacity < 0) bUnknown = true;
            nSeats += std::max(0, pUcebna->m_nCapacity);
        }
        if (!bUnknown && !c.m_rooms.empty()) nMax = std::max(nMax, nStudents - nSeats);
    }
    return nMax;
}

/// The class's cards of the subject that are not the first of the class's day.
inline int SubjectNotFirstOfDay(const SPlacedCards& cards, const CTrieda* pTrieda, const CPredmet* pPredmet) {
    const auto days = RuleOccupied(cards, [&](const SPlacedCard& c) { return RuleHasClass(c.m_pHodina, pTrieda); });
    int n = 0;
    for (const SPlacedCard& c : cards)
        if (c.m_pHodina->m_pPredmet == pPredmet && RuleHasClass(c.m_pHodina, pTrieda) &&
            *days.at(c.m_nDay).begin() != c.m_nPeriod)
            ++n;
    return n;
}

/// Pairs of the class's cards of the subjects where one ends right before the other starts.
inline int SubjectsFollowing(const SPlacedCards& cards, const CTrieda* pTrieda,
                             const std::vector<const CPredmet*>& predmety) {
    auto counts = [&](const SPlacedCard& c) {
        return RuleHasClass(c.m_pHodina, pTrieda) &&
               std::find(predmety.begin(), predmety.end(), c.m_pHodina->m_pPredmet) != predmety.end();
    };
    int n = 0;
    for (const SPlacedCard& a : cards)
        for (const SPlacedCard& b : cards)
            if (&a != &b && counts(a) && counts(b) && a.m_nDay == b.m_nDay && a.End() + 1 == b.m_nPeriod) ++n;
    return n;
}

}  // namespace pux_rule_check
