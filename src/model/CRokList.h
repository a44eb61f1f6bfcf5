#pragma once
// CRokList<T>: an owning list of the year's records of one class, with typed
// access, typed iteration, lookup by record id and its archive form (a count
// followed by the records).

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "core/CFastObList.h"
#include "platform/CArchive.h"

template <class T>
class CRokList : public CFastDObList {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T*;

        const_iterator() = default;
        explicit const_iterator(CObject* const* p) : m_p(p) {}
        T* operator*() const { return static_cast<T*>(*m_p); }
        const_iterator& operator++() {
            ++m_p;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++m_p;
            return old;
        }
        bool operator==(const const_iterator& other) const = default;

    private:
        CObject* const* m_p = nullptr;
    };

    T* GetAt(int i) const { return static_cast<T*>(CFastObList::GetAt(i)); }
    T* operator[](int i) const { return GetAt(i); }
    T* GetLast() const { return static_cast<T*>(CFastObList::GetLast()); }
    const_iterator begin() const { return const_iterator(CFastObList::begin()); }
    const_iterator end() const { return const_iterator(CFastObList::end()); }

    /// Appends the record; the list owns it from now on.
    void Add(T* p) { CFastObList::Add(p); }
    void InsertAt(int i, T* p) { CFastObList::InsertAt(i, p); }

    /// The first record with that record id, or null.
    T* FindById(int nId) const {
        for (T* p : *this)
            if (p->GetRecordId() == nId) return p;
        return nullptr;
    }
    /// Index of the record, -1 when it is not in the list.
    int IndexOf(const T* p) const { return CFastObList::Find(p); }
    /// Takes the record out of the list (keeping the order) without deleting it.
    bool Remove(const T* p) { return CFastObList::Remove(p); }
    /// Takes the record out of the list and deletes it.
    bool Delete(T* p) {
        if (!CFastObList::Remove(p)) return false;
        delete p;
        return true;
    }
    /// One above the highest record id in the list (at least 1).
    int GetNextFreeId() const {
        int nMax = 0;
        for (T* p : *this) nMax = std::max(nMax, p->GetRecordId());
        return nMax + 1;
    }
    /// Stable sort by the comparison of two records.
    template <class Less>
    void Sort(Less less) {
        std::vector<T*> items(begin(), end());
        std::stable_sort(items.begin(), items.end(), less);
        Clear();
        for (T* p : items) CFastObList::Add(p);
    }

    /// Archive form: int32 count, then each record's Serialize. Loading empties the list
    /// (deleting its records) and creates each record as a T, gives it the owner before
    /// it reads itself, then appends it; a record that fails to read is deleted.
    void Serialize(CArchive& ar, CObject* pOwner) {
        if (ar.IsStoring()) {
            ar << static_cast<std::int32_t>(GetCount());
            for (T* p : *this) p->Serialize(ar);
            return;
        }
        RemoveAll();
        const int n = ar.ReadCount("the year", "records", 1);
        for (int i = 0; i < n; ++i) {
            T* p = new T;
            try {
                p->AttachOwner(pOwner);
                p->Serialize(ar);
                Add(p);
            } catch (...) {
                delete p;
                throw;
            }
        }
    }
};
