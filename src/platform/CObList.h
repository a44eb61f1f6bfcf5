/*
 * Wraps a vector of CObject pointers behind int positions. Copying a list copies only the
 * pointers, so both lists then refer to the same objects. Positions are not range-checked, and an
 * insertion or removal shifts those after it and can invalidate iterators.
 */
#pragma once
// The framework's ordered list of object pointers. It never deletes what it holds;
// CXList adds an owning flag on top of it.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/CObject.h"

class CObList {
public:
    CObList() = default;
    virtual ~CObList() = default;
    CObList(const CObList&) = default;
    CObList& operator=(const CObList&) = default;

    int GetCount() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    CObject* GetAt(int i) const { return m_items[static_cast<std::size_t>(i)]; }
    void SetAt(int i, CObject* p) { m_items[static_cast<std::size_t>(i)] = p; }
    // Null can mean an empty list or a stored null pointer; IsEmpty tells them apart.
    CObject* GetHead() const { return m_items.empty() ? nullptr : m_items.front(); }
    CObject* GetTail() const { return m_items.empty() ? nullptr : m_items.back(); }

    void AddTail(CObject* p) { m_items.push_back(p); }
    void AddHead(CObject* p) { m_items.insert(m_items.begin(), p); }
    void AddTail(const CObList& other) { m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end()); }
    // Valid positions run from 0 to GetCount(), which appends. Inserting X at 1 into A, B gives A,
    // X, B.
    void InsertAt(int i, CObject* p) { m_items.insert(m_items.begin() + i, p); }
    void RemoveAt(int i) { m_items.erase(m_items.begin() + i); }
    // The list must not be empty, unlike for GetHead. Every remaining pointer moves down one
    // place, so the cost grows with the count.
    CObject* RemoveHead() { CObject* p = m_items.front(); m_items.erase(m_items.begin()); return p; }
    CObject* RemoveTail() { CObject* p = m_items.back(); m_items.pop_back(); return p; }
    /// Forgets every pointer (deletes nothing).
    virtual void RemoveAll() { m_items.clear(); }

    /// Index of the first occurrence, or -1.
    int Find(const CObject* p) const {
        // Compares addresses, not object contents.
        auto it = std::find(m_items.begin(), m_items.end(), p);
        return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
    }
    bool Contains(const CObject* p) const { return Find(p) >= 0; }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }

protected:
    std::vector<CObject*> m_items;
};
