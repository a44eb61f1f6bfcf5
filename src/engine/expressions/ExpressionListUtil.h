#pragma once
// Small list helpers of the expression network.

#include <utility>

#include "core/CFastObList.h"

/// Appends to out every element of a that is not an element of b, in a's order.
void AppendNotIn(CFastObList& out, const CFastObList& a, const CFastObList& b);

/// True when n <= 0 or bits 0..n-1 of the mask are all set.
bool AllLowBitsSet(int nMask, int n);

/// Sorts a list of objects in increasing order of an integer key they carry (key(object)):
/// 0 or 1 elements stay, 2 are swapped when out of order, longer lists are quicksorted
/// with the middle element as pivot (Hoare partition, recursion on the lower part, loop
/// on the upper part), so equal keys end in the same order on every run.
template <class KeyFn>
void SortByKey(CFastObList& list, KeyFn key) {
    const int n = list.GetCount();
    if (n < 2) return;
    if (n == 2) {
        if (key(list.GetAt(1)) < key(list.GetAt(0))) {
            CObject* p = list.GetAt(0);
            list.SetAt(0, list.GetAt(1));
            list.SetAt(1, p);
        }
        return;
    }
    struct Sorter {
        CFastObList& l;
        KeyFn& k;
        void Run(int lo, int hi) {
            while (lo < hi) {
                const auto pivot = k(l.GetAt(lo + (hi - lo) / 2));
                int i = lo;
                int j = hi;
                while (i <= j) {
                    while (k(l.GetAt(i)) < pivot) ++i;
                    while (pivot < k(l.GetAt(j))) --j;
                    if (i <= j) {
                        CObject* p = l.GetAt(i);
                        l.SetAt(i, l.GetAt(j));
                        l.SetAt(j, p);
                        ++i;
                        --j;
                    }
                }
                if (lo < j) Run(lo, j);
                lo = i;
            }
        }
    };
    Sorter{list, key}.Run(0, n - 1);
}
