#pragma once
// The cards' run counters of the last generation (the work the generator spent on
// each card) and the sums over teachers, classes and subjects that the summary and
// the statistics dialog show. The counters come with the result of a run from the
// window (SGenerateResult::m_cardCounters), are taken on the user-interface thread and kept
// by the document whose year was generated, so they go with its cards.

#include <cstdint>
#include <map>
#include <vector>

struct SGenerateResult;
class CKarta;
class CObject;
class CPuxDoc;
class CRok;

/// The run counter of every card of the document's last run (cards without one count 0).
std::map<const CKarta*, std::int64_t>& GetLastGenerCardCounters(CPuxDoc& doc);
/// Replaces the document's last-run counters by those of the run's result: per card, its
/// units' tries, the kick-outs charged to them and the kick-out steps in which they failed.
/// Only the document's own cards are kept.
void TakeGenerCardCounters(const SGenerateResult& result, CPuxDoc& doc);

/// The sums of one kind of record, in the year's order.
struct SGenerCounterSums {
    std::vector<std::pair<CObject*, std::int64_t>> teachers;
    std::vector<std::pair<CObject*, std::int64_t>> classes;
    std::vector<std::pair<CObject*, std::int64_t>> subjects;
    std::vector<std::pair<CObject*, std::int64_t>> cards;
};
/// Every card's counter added to each teacher of its lesson, to each class of the lesson's
/// groups (a class once per card) and to the lesson's subject.
SGenerCounterSums SumGenerCounters(const CRok& rok, const std::map<const CKarta*, std::int64_t>& counters);
/// The record with the largest sum; the first of equal maxima; null when every sum is 0 or less.
CObject* FindLargestGenerSum(const std::vector<std::pair<CObject*, std::int64_t>>& sums);
