/*
 * Builds display text from record lists, inserts elements into a list by a comparison, and
 * compares two lists regardless of order. Both public joiners share the JoinNames template, which
 * asks RecordText for each element's text and puts a separator only between texts that are not
 * empty.
 */
#include "core/ListUtil.h"

#include <algorithm>
#include <vector>

#include "core/CFastObList.h"
#include "core/CRecord.h"
#include "platform/CObList.h"

namespace {

std::string RecordText(const CObject* p, int nMode) {
    const CRecord* record = DynamicDowncast<CRecord>(p);
    if (!record) return {};
    switch (nMode) {
    case ListNameShort: return record->GetShortName();
    case ListNameShortLong: {
        const std::string& shortName = record->GetShortName();
        const std::string& name = record->GetName();
        if (shortName.empty() || shortName == name) return name;
        if (name.empty()) return shortName;
        return shortName + " (" + name + ")";
    }
    default: return record->GetName();
    }
}

template <class List>
std::string JoinNames(const List& list, int nMode) {
    std::string out;
    for (const CObject* p : list) {
        std::string text = RecordText(p, nMode);
        if (text.empty()) continue;
        if (!out.empty()) out += ", ";
        out += text;
    }
    return out;
}

}  // namespace

std::string JoinObListNames(const CObList& list, int nMode) { return JoinNames(list, nMode); }

std::string JoinFastObListNames(const CFastObList& list, int nMode) { return JoinNames(list, nMode); }

void InsertAllSorted(CObList& dest, const CObList& src, const ObCompareFn& compare) {
    const std::vector<CObject*> items(src.begin(), src.end());  // src may be dest itself
    for (CObject* p : items) {
        // The destination must already be sorted by the same comparison. The scan passes elements
        // that compare equal, so a 3 inserted into 1, 3, 5 lands at index 2, after the existing 3.
        int i = 0;
        const int n = dest.GetCount();
        while (i < n && compare(dest.GetAt(i), p) <= 0) ++i;
        dest.InsertAt(i, p);
    }
}

bool AreListsEqualUnordered(const CObList& a, const CObList& b) {
    if (a.GetCount() != b.GetCount()) return false;
    // Sorts copies of the pointers, so neither list is reordered. Duplicates count: p, p, q
    // differs from p, q, q.
    std::vector<const CObject*> x(a.begin(), a.end()), y(b.begin(), b.end());
    std::sort(x.begin(), x.end(), std::less<>());
    std::sort(y.begin(), y.end(), std::less<>());
    return x == y;
}
