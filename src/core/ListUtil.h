#pragma once
// Helpers over lists of records.

#include <functional>
#include <string>

class CFastObList;
class CObject;
class CObList;

/// How JoinObListNames shows a record.
enum ListNameMode : int {
    ListNameLong = 0,       ///< CRecord::GetName
    ListNameShort = 1,      ///< CRecord::GetShortName
    ListNameShortLong = 2,  ///< "short (long)"; one of them alone when the other is empty or the same
};

/// The names of the list's records in the mode joined with ", "; empty texts, null
/// entries and objects that are not records are skipped. Other modes act as mode 0.
std::string JoinObListNames(const CObList& list, int nMode);
std::string JoinFastObListNames(const CFastObList& list, int nMode);

/// Three-way comparison: negative when a comes before b, 0 for a tie, positive after.
using ObCompareFn = std::function<int(const CObject* a, const CObject* b)>;

/// Inserts each source element, in source order, before the first destination element
/// that compares greater than it (at the end when none does); ties keep the source order.
void InsertAllSorted(CObList& dest, const CObList& src, const ObCompareFn& compare);

/// True when both lists hold the same objects regardless of order, each as often.
bool AreListsEqualUnordered(const CObList& a, const CObList& b);
