/*
 * Implements a record list that can be stored as ids or as whole objects. Reading ids may leave
 * placeholders in m_items; m_placeholders records them as well, and this list always owns them,
 * even when it does not own its records. ResolvePlaceholders later exchanges them for real
 * records. Code that empties the list has to treat the two vectors together, so that each object
 * is deleted once.
 */
#include "core/CXList.h"

#include <algorithm>
#include <unordered_map>

#include "core/CFastObList.h"
#include "core/CRecord.h"
#include "platform/CArchive.h"

// The copy does not own the records it shares with the source.
CXList::CXList(const CXList& other) : CObList(), m_bOwnsObjects(false) { *this = other; }

CXList& CXList::operator=(const CXList& other) {
    if (this == &other) return *this;
    RemoveAll();
    m_items.reserve(other.m_items.size());
    for (CObject* p : other.m_items) {
        // Placeholders are cloned because each list deletes its own; sharing the pointer would
        // delete it twice.
        if (other.IsOwnedPlaceholder(p)) {
            auto* copy = new CPlaceholderRecord(static_cast<CPlaceholderRecord*>(p)->GetRecordId());
            m_placeholders.push_back(copy);
            m_items.push_back(copy);
        } else {
            m_items.push_back(p);
        }
    }
    return *this;
}

CXList::~CXList() { RemoveAll(); }

// Goes by address in m_placeholders, so a placeholder belonging to another list counts as an
// ordinary entry.
bool CXList::IsOwnedPlaceholder(const CObject* p) const {
    return p && std::find(m_placeholders.begin(), m_placeholders.end(), p) != m_placeholders.end();
}

void CXList::DeletePlaceholders() {
    for (CPlaceholderRecord* p : m_placeholders) delete p;
    m_placeholders.clear();
}

void CXList::RemoveAll() {
    if (m_bOwnsObjects) {
        // An owning list may hold its placeholders too; delete each object once.
        std::vector<CObject*> items;
        // Swapping first means a destructor that looks at this list finds it empty.
        items.swap(m_items);
        for (CObject* p : items)
            if (!IsOwnedPlaceholder(p)) delete p;
        DeletePlaceholders();
        return;
    }
    m_items.clear();
    // Most lists never hold a placeholder (a lesson's derived room lists are emptied a few
    // times each while a year is read): no call for them.
    if (!m_placeholders.empty()) DeletePlaceholders();
}

// Deletes the records whatever m_bOwnsObjects says.
void CXList::DeleteAll() {
    std::vector<CObject*> items;
    items.swap(m_items);
    for (CObject* p : items)
        if (!IsOwnedPlaceholder(p)) delete p;
    DeletePlaceholders();
}

// Stores the count and then one id per entry, with -1 for null. Reading replaces the content and
// keeps one entry per stored id, null where nothing could be found or made, so positions match the
// file.
void CXList::SerializeIds(CArchive& ar, const CFastObList* pLookup, bool bPlaceholders) {
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(GetCount());
        for (CObject* p : m_items) {
            const auto* r = static_cast<const CRecord*>(p);
            ar << static_cast<std::int32_t>(r ? r->GetRecordId() : -1);
        }
        return;
    }
    RemoveAll();

    const int n = ar.ReadCount("a record", "record ids");
    m_items.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        std::int32_t id = 0;
        ar >> id;
        CObject* p = nullptr;
        if (id != -1 && id <= kMaxRecordId) {
            if (pLookup) p = FindRecordById(*pLookup, id);
            if (!p && bPlaceholders) {
                // An id that occurs twice gets two placeholders, each listed once in
                // m_placeholders.
                auto* ph = new CPlaceholderRecord(id);
                m_placeholders.push_back(ph);
                p = ph;
            }
        }
        m_items.push_back(p);
    }
}

void CXList::SerializeObjects(CArchive& ar, const CRuntimeClass* pClass, CObject* pOwner) {
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(GetCount());
        // Entries must not be null here, unlike in SerializeIds.
        for (CObject* p : m_items) p->Serialize(ar);
        return;
    }
    RemoveAll();
    const int n = ar.ReadCount("a record", "records", 1);
    for (int i = 0; i < n; ++i) {
        CObject* p = pClass->CreateObject();
        if (!p) CArchive::ThrowBadFormat(std::string("Cannot create ") + pClass->m_lpszClassName);
        // Until it is appended below, the new object belongs to no list, so a failed read has to
        // delete it here. Objects read earlier stay in the list.
        try {
            // The owner is set before Serialize so that reading the fields can use it.
            if (auto* r = dynamic_cast<CRecord*>(p)) r->AttachOwner(pOwner);
            p->Serialize(ar);
        } catch (...) {
            delete p;
            throw;
        }
        m_items.push_back(p);
    }
}

// Nulls, objects that are not records and empty names are skipped without leaving a doubled
// separator.
std::string CXList::GetNamesText(const std::string& separator, bool bShort) const {
    std::string out;
    for (CObject* p : m_items) {
        const auto* r = dynamic_cast<const CRecord*>(p);
        if (!r) continue;
        const std::string& name = bShort ? r->GetShortName() : r->GetName();
        if (name.empty()) continue;
        if (!out.empty()) out += separator;
        out += name;
    }
    return out;
}

// The result follows the order of the other list and holds each pointer once: {a, b, c} with {c,
// a, a} becomes {c, a}. Dropped entries are not deleted; a dropped placeholder stays in
// m_placeholders until those are cleared.
void CXList::IntersectWith(const CObList& other) {
    std::vector<CObject*> kept;
    for (CObject* p : other)
        if (Contains(p) && std::find(kept.begin(), kept.end(), p) == kept.end()) kept.push_back(p);
    m_items.swap(kept);
}

// Removes every occurrence and deletes nothing.
bool CXList::RemoveAllOf(const CObject* p) {
    const auto oldSize = m_items.size();
    m_items.erase(std::remove(m_items.begin(), m_items.end(), p), m_items.end());
    return m_items.size() != oldSize;
}

void CXList::AppendUnique(const CObList& other) {
    for (CObject* p : other) AddUnique(p);
}

bool CXList::AddUnique(CObject* p) {
    if (Contains(p)) return false;
    AddTail(p);
    return true;
}

// Duplicates count: the lists match only when each pointer occurs equally often in both.
bool CXList::IsSameSet(const CObList& other) const {
    if (GetCount() != other.GetCount()) return false;
    std::unordered_map<const CObject*, int> counts;
    for (CObject* p : m_items) ++counts[p];
    for (CObject* p : other)
        if (--counts[p] < 0) return false;
    return true;
}

// Entries keep their order, but a placeholder whose id is not in lookup is dropped, so later
// indexes shift. With ids 7 and 9 pending and only 7 in lookup, {r, 7, 9} becomes r and the record
// 7. Null entries stay.
void CXList::ResolvePlaceholders(const CFastObList& lookup) {
    std::vector<CObject*> resolved;
    resolved.reserve(m_items.size());
    for (CObject* p : m_items) {
        if (IsOwnedPlaceholder(p)) {
            if (CRecord* r = FindRecordById(lookup, static_cast<CPlaceholderRecord*>(p)->GetRecordId()))
                resolved.push_back(r);
        } else {
            resolved.push_back(p);
        }
    }
    // The new entries go in before the placeholders are deleted, so m_items never points at a
    // deleted one.
    m_items.swap(resolved);
    DeletePlaceholders();
}
