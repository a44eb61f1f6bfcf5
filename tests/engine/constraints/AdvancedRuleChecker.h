#pragma once
// An independent checker of advanced relationship rules over a timetable: plain counts
// over the placed cards (RuleChecker.h's SPlacedCards) of two sets of subjects, without
// the generator's nodes or checks. Each function answers how far a rule is broken (0: kept).

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "RuleChecker.h"

namespace pux_adv_check {

using pux_rule_check::SPlacedCard;
using pux_rule_check::SPlacedCards;

/// A set of cards: the cards of the listed subjects.
using SAdvSet = std::vector<const CPredmet*>;

inline bool AdvCheckIn(const SPlacedCard& card, const SAdvSet& set) {
    return std::find(set.begin(), set.end(), card.m_pHodina->m_pPredmet) != set.end();
}

/// The (day, period) cells the set's cards cover.
inline std::set<std::pair<int, int>> AdvCheckCells(const SPlacedCards& cards, const SAdvSet& set) {
    std::set<std::pair<int, int>> out;
    for (const SPlacedCard& c : cards)
        if (AdvCheckIn(c, set))
            for (int h = c.m_nPeriod; h <= c.End(); ++h) out.insert({c.m_nDay, h});
    return out;
}

inline std::set<int> AdvCheckDays(const SPlacedCards& cards, const SAdvSet& set) {
    std::set<int> out;
    for (const auto& cell : AdvCheckCells(cards, set)) out.insert(cell.first);
    return out;
}

/// Same day: the days the set uses beyond the allowed number.
inline int DaysBeyond(const SPlacedCards& cards, const SAdvSet& set, int nAllowed) {
    return std::max(0, static_cast<int>(AdvCheckDays(cards, set).size()) - nAllowed);
}

/// Different days: the days on which both sets have a card.
inline int DaysShared(const SPlacedCards& cards, const SAdvSet& a, const SAdvSet& b) {
    const std::set<int> da = AdvCheckDays(cards, a);
    int n = 0;
    for (int d : AdvCheckDays(cards, b)) n += da.count(d) ? 1 : 0;
    return n;
}

/// Consecutive: the longest run of periods in a row covered by the set, beyond the allowed length.
inline int RunBeyond(const SPlacedCards& cards, const SAdvSet& set, int nAllowed) {
    int nLongest = 0;
    int nRun = 0;
    int nLastDay = -1;
    int nLastPeriod = -2;
    for (const auto& cell : AdvCheckCells(cards, set)) {
        nRun = cell.first == nLastDay && cell.second == nLastPeriod + 1 ? nRun + 1 : 1;
        nLastDay = cell.first;
        nLastPeriod = cell.second;
        nLongest = std::max(nLongest, nRun);
    }
    return std::max(0, nLongest - nAllowed);
}

/// Same time: the cells covered by exactly one of the two sets.
inline int CellsApart(const SPlacedCards& cards, const SAdvSet& a, const SAdvSet& b) {
    const auto ca = AdvCheckCells(cards, a);
    const auto cb = AdvCheckCells(cards, b);
    int n = 0;
    for (const auto& cell : ca) n += cb.count(cell) ? 0 : 1;
    for (const auto& cell : cb) n += ca.count(cell) ? 0 : 1;
    return n;
}

/// Not at the same time: the cells covered by both sets.
inline int CellsShared(const SPlacedCards& cards, const SAdvSet& a, const SAdvSet& b) {
    const auto ca = AdvCheckCells(cards, a);
    int n = 0;
    for (const auto& cell : AdvCheckCells(cards, b)) n += ca.count(cell) ? 1 : 0;
    return n;
}

/// At most N a day: the periods of the busiest day beyond the allowed number.
inline int PeriodsADayBeyond(const SPlacedCards& cards, const SAdvSet& set, int nAllowed) {
    std::map<int, int> perDay;
    for (const auto& cell : AdvCheckCells(cards, set)) ++perDay[cell.first];
    int nMost = 0;
    for (const auto& entry : perDay) nMost = std::max(nMost, entry.second);
    return std::max(0, nMost - nAllowed);
}

/// Starting times a week (a year of one week): the distinct (day, period) cells where the
/// set's cards start, beyond the allowed number; cards that start together count once.
inline int StartCellsBeyond(const SPlacedCards& cards, const SAdvSet& set, int nAllowed) {
    std::set<std::pair<int, int>> starts;
    for (const SPlacedCard& c : cards)
        if (AdvCheckIn(c, set)) starts.insert({c.m_nDay, c.m_nPeriod});
    return std::max(0, static_cast<int>(starts.size()) - nAllowed);
}

/// No card where the positions are 0: the cells of the set's cards that are among the given cells.
inline int CellsAmong(const SPlacedCards& cards, const SAdvSet& set, const std::set<std::pair<int, int>>& cells) {
    int n = 0;
    for (const auto& cell : AdvCheckCells(cards, set)) n += cells.count(cell) ? 1 : 0;
    return n;
}

}  // namespace pux_adv_check
