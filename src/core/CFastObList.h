#pragma once
// The program's growable pointer list with an inline store of four entries and a
// capacity that doubles when full. A plain CFastObList never owns its objects;
// CFastDObList (and a list constructed with bOwns) deletes them when emptied or
// destroyed. Every solver node holds one, so the list is kept to 48 bytes: no virtual
// table (CFastDObList adds nothing to it), a 32-bit count and capacity, the owning flag
// in the capacity's top bit.

#include <cstddef>
#include <cstdint>

#include "platform/CObject.h"

class CObList;

class CFastObList {
public:
    static constexpr int kInline = 4;

    explicit CFastObList(bool bOwns = false) : m_nCapacity(kInline), m_bOwns(bOwns ? 1U : 0U) {}
    /// A copy holds the same pointers and never owns them.
    CFastObList(const CFastObList& other);
    CFastObList& operator=(const CFastObList& other);  ///< Assign
    CFastObList(CFastObList&& other) noexcept;
    ~CFastObList();

    bool OwnsObjects() const { return m_bOwns != 0; }
    int GetCount() const { return static_cast<int>(m_nCount); }
    int GetSize() const { return GetCount(); }
    bool IsEmpty() const { return m_nCount == 0; }
    CObject* GetAt(int i) const { return m_pBegin[i]; }
    CObject* operator[](int i) const { return m_pBegin[i]; }
    void SetAt(int i, CObject* p) { m_pBegin[i] = p; }
    CObject* GetLast() const { return IsEmpty() ? nullptr : m_pBegin[m_nCount - 1]; }

    CObject* const* begin() const { return m_pBegin; }
    CObject* const* end() const { return m_pBegin + m_nCount; }

    void Add(CObject* p) {
        // Inline: the search adds to its move and collision lists some ten times a try.
        if (m_nCount == m_nCapacity) Grow(static_cast<std::size_t>(m_nCapacity) + 1);
        m_pBegin[m_nCount++] = p;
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
        if (n < GetCount()) m_nCount = static_cast<std::uint32_t>(n > 0 ? n : 0);
    }
    void InsertAt(int i, CObject* p);

    /// Empties the list, deleting the objects when the list owns them.
    void RemoveAll();
    /// Deletes every non-null object and empties the list, whatever the owning flag.
    void DeleteAll();
    /// Empties the list without deleting anything.
    void Clear() { m_nCount = 0; }
    void Reserve(int n);

private:
    void Grow(std::size_t nMin);

    CObject** m_pBegin = m_inline;
    std::uint32_t m_nCount = 0;
    std::uint32_t m_nCapacity : 31;  ///< kInline while the entries are inline
    std::uint32_t m_bOwns : 1;
    CObject* m_inline[kInline] = {};
};

/// The owning variant: deletes its objects when emptied or destroyed.
class CFastDObList : public CFastObList {
public:
    CFastDObList() : CFastObList(true) {}
    CFastDObList(const CFastDObList&) = delete;
    CFastDObList& operator=(const CFastDObList&) = delete;
};
