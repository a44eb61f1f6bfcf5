/*
 * Implements the pointer list on one array, m_pBegin, which points at the inline store until Grow
 * moves the entries to the heap. Ownership matters only in RemoveAll, which the destructor and
 * Assign go through; the single-element removals just forget the pointer. Searches are linear and
 * compare addresses, never the objects.
 */
#include "core/CFastObList.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

#include "platform/CObList.h"

CFastObList::CFastObList(const CFastObList& other) : m_nCapacity(kInline), m_bOwns(0) { Append(other); }

CFastObList& CFastObList::operator=(const CFastObList& other) {
    if (this != &other) Assign(other);
    return *this;
}

// Inline entries must be copied, because the source's m_pBegin points into the source object
// itself; a heap array just changes hands. The source ends up empty on its inline store and keeps
// its owning flag.
CFastObList::CFastObList(CFastObList&& other) noexcept
    : m_nCount(other.m_nCount), m_nCapacity(other.m_nCapacity), m_bOwns(other.m_bOwns) {
    if (other.m_pBegin == other.m_inline)
        std::memcpy(m_inline, other.m_inline, sizeof m_inline);
    else
        m_pBegin = other.m_pBegin;
    other.m_pBegin = other.m_inline;
    other.m_nCount = 0;
    other.m_nCapacity = kInline;
}

CFastObList::~CFastObList() {
    RemoveAll();
    if (m_pBegin != m_inline) delete[] m_pBegin;
}

// Doubles until nMin fits: from 4, a request for 9 gives 16. The new array is filled before the
// old one is released, so a failed allocation leaves the list as it was.
void CFastObList::Grow(std::size_t nMin) {
    std::size_t cap = m_nCapacity;
    while (cap < nMin) cap *= 2;
    // The capacity field has 31 bits; a larger value would be cut off.
    if (cap >= (std::size_t{1} << 31)) throw std::length_error("CFastObList: too many entries");
    auto* p = new CObject*[cap];
    std::copy(m_pBegin, m_pBegin + m_nCount, p);
    if (m_pBegin != m_inline) delete[] m_pBegin;
    m_pBegin = p;
    m_nCapacity = static_cast<std::uint32_t>(cap);
}

void CFastObList::Reserve(int n) {
    if (n > 0 && static_cast<std::uint32_t>(n) > m_nCapacity) Grow(static_cast<std::size_t>(n));
}

bool CFastObList::AddUnique(CObject* p) {
    if (Contains(p)) return false;
    Add(p);
    return true;
}

void CFastObList::Append(const CFastObList& other) {
    // Appending a list to itself doubles it. The count is fixed first, and m_pBegin is read afresh
    // at each step because Add may replace the array.
    if (&other == this) {
        const int n = GetCount();
        for (int i = 0; i < n; ++i) Add(m_pBegin[i]);
        return;
    }
    Reserve(GetCount() + other.GetCount());
    for (CObject* p : other) Add(p);
}

void CFastObList::AppendUnique(const CFastObList& other) {
    if (&other == this) return;
    for (CObject* p : other) AddUnique(p);
}

void CFastObList::AppendCObList(const CObList& other) {
    for (CObject* p : other) Add(p);
}

void CFastObList::AppendCObListUnique(const CObList& other) {
    for (CObject* p : other) AddUnique(p);
}

void CFastObList::Assign(const CFastObList& other) {
    if (&other == this) return;
    RemoveAll();
    Append(other);
}

int CFastObList::Find(const CObject* p) const {
    // Returns the first match, and a null pointer can be searched for like any other entry.
    for (CObject *const *it = m_pBegin, *const *const pEnd = end(); it != pEnd; ++it)
        if (*it == p) return static_cast<int>(it - m_pBegin);
    return -1;
}

bool CFastObList::ContainsAll(const CFastObList& other) const {
    if (&other == this) return true;
    for (CObject* p : other)
        if (!Contains(p)) return false;
    return true;
}

bool CFastObList::ContainsAny(const CFastObList& other) const {
    for (CObject* p : other)
        if (Contains(p)) return true;
    return false;
}

bool CFastObList::IsEqualOrdered(const CFastObList& other) const {
    return GetCount() == other.GetCount() && std::equal(begin(), end(), other.begin());
}

// With equal counts, a surplus on one side means a shortage on the other, so one negative counter
// settles it. For {a, a, b} against {a, b, b}, the second b takes its counter to -1.
bool CFastObList::IsEqualUnordered(const CFastObList& other) const {
    if (GetCount() != other.GetCount()) return false;
    std::unordered_map<const CObject*, int> counts;
    for (CObject* p : *this) ++counts[p];
    for (CObject* p : other)
        if (--counts[p] < 0) return false;
    return true;
}

bool CFastObList::Remove(const CObject* p) {
    const int i = Find(p);
    if (i < 0) return false;
    RemoveAt(i);
    return true;
}

bool CFastObList::RemoveFast(const CObject* p) {
    const int i = Find(p);
    if (i < 0) return false;
    RemoveFastAt(i);
    return true;
}

// Scans from the end. When the match is the last element it is copied onto itself and the shorter
// count drops it.
bool CFastObList::RemoveFastLast(const CObject* p) {
    for (CObject** it = m_pBegin + m_nCount; it != m_pBegin;) {
        if (*--it != p) continue;
        *it = m_pBegin[--m_nCount];
        return true;
    }
    return false;
}

// The index must lie inside the list; it is not checked, here or in RemoveAt and InsertAt.
void CFastObList::RemoveFastAt(int i) { m_pBegin[i] = m_pBegin[--m_nCount]; }

void CFastObList::RemoveAt(int i) {
    std::copy(m_pBegin + i + 1, m_pBegin + m_nCount, m_pBegin + i);
    --m_nCount;
}

void CFastObList::InsertAt(int i, CObject* p) {
    // Makes room first, growing if needed; the tail from i then moves up one place, back to front
    // because the ranges overlap. An index equal to the old count appends.
    Add(nullptr);
    std::copy_backward(m_pBegin + i, m_pBegin + m_nCount - 1, m_pBegin + m_nCount);
    m_pBegin[i] = p;
}

void CFastObList::RemoveAll() {
    if (m_bOwns)
        DeleteAll();
    else
        m_nCount = 0;
}

void CFastObList::DeleteAll() {
    // Detach first: an object's destructor may look at this list.
    while (m_nCount != 0) {
        // Taking entries off one at a time from the end means a destructor sees neither its own
        // object nor those already deleted.
        CObject* p = m_pBegin[--m_nCount];
        delete p;
    }
}
