#pragma once
// The program's growable pointer list with an inline store of ten entries and a
// capacity that doubles when full. A plain CFastObList never owns its objects;
// CFastDObList (and a list constructed with bOwns) deletes them when emptied or
// destroyed.

#include <cstddef>

#include "platform/CObject.h"

class CObList;

class CFastObList {
public:
    static constexpr int kInline = 4;

    explicit CFastObList(bool bOwns = false) : m_bOwns(bOwns) {}
    /// A copy holds the same pointers and never owns them.
    CFastObList(const CFastObList& other);
    CFastObList& operator=(const CFastObList& other);  ///< Assign
    CFastObList(CFastObList&& other) noexcept;
    virtual ~CFastObList();

    bool OwnsObjects() const { return m_bOwns; }
    int GetCount() const { return static_cast<int>(m_pEnd - m_pBegin); }
    int GetSize() const { return GetCount(); }
    bool IsEmpty() const { return m_pEnd == m_pBegin; }
    CObject* GetAt(int i) const { return m_pBegin[i]; }
    CObject* operator[](int i) const { return m_pBegin[i]; }
    void SetAt(int i, CObject* p) { m_pBegin[i] = p; }
    CObject* GetLast() const { return IsEmpty() ? nullptr : m_pEnd[-1]; }

    CObject* const* begin() const { return m_pBegin; }
    CObject* const* end() const { return m_pEnd; }

    void Add(CObject* p) {
        // Inline: the search adds to its move and collision lists some ten times a try.
        if (m_pEnd == m_pCapacity) Grow(static_cast<std::size_t>(m_pCapacity - m_pBegin) + 1);
        *m_pEnd++ = p;
    }
    /// Appends unless the list already holds the pointer; true when appended.
    bool AddUnique(CObject* p);
    bool AppendUnique(CObject* p) { return AddUnique(p); }
    void Append(const CFastObList& other);
    void AppendUnique(const CFastObList& other);
    void AppendCObList(const CObList& other);
    void AppendCObListUnique(const CObList& other);
    /// Empties the list (deleting the objects when it owns them), then copies the other's pointers.
    void Assign(const CFastObList& other);

    int Find(const CObject* p) const;
    bool Contains(const CObject* p) const { return Find(p) >= 0; }
    /// True when the other list is this list, is empty, or all its elements are here.
    bool ContainsAll(const CFastObList& other) const;
    bool ContainsAny(const CFastObList& other) const;
    /// Same pointers in the same order.
    bool IsEqualOrdered(const CFastObList& other) const;
    /// Same pointers regardless of order (each counted as often as it occurs).
    bool IsEqualUnordered(const CFastObList& other) const;

    /// Removes the first occurrence, keeping the order; true when found.
    bool Remove(const CObject* p);
    /// Removes the first occurrence by moving the last element into its place.
    bool RemoveFast(const CObject* p);
    /// Removes the last occurrence by moving the last element into its place: for an element
    /// listed once the same as RemoveFast, found sooner in a list that grows at its end.
    bool RemoveFastLast(const CObject* p);
    void RemoveFastAt(int i);
    void RemoveAt(int i);
    /// Drops the elements from index n on, keeping the first n (nothing is deleted).
    void Truncate(int n) {
        if (n < GetCount()) m_pEnd = m_pBegin + (n > 0 ? n : 0);
    }
    void InsertAt(int i, CObject* p);

    /// Empties the list, deleting the objects when the list owns them.
    void RemoveAll();
    /// Deletes every non-null object and empties the list, whatever the owning flag.
    void DeleteAll();
    /// Empties the list without deleting anything.
    void Clear() { m_pEnd = m_pBegin; }
    void Reserve(int n);

private:
    void Grow(std::size_t nMin);

    CObject* m_inline[kInline] = {};
    CObject** m_pBegin = m_inline;
    CObject** m_pEnd = m_inline;
    CObject** m_pCapacity = m_inline + kInline;
    bool m_bOwns;
};

/// The owning variant: deletes its objects when emptied or destroyed.
class CFastDObList : public CFastObList {
public:
    CFastDObList() : CFastObList(true) {}
    CFastDObList(const CFastDObList&) = delete;
    CFastDObList& operator=(const CFastDObList&) = delete;
};
