#include "core/CXList.h"

#include <algorithm>
#include <unordered_map>

#include "core/CFastObList.h"
#include "core/CRecord.h"
#include "platform/CArchive.h"

namespace {
CObject* CopyEntry(CObject* p) {
    if (auto* ph = dynamic_cast<CPlaceholderRecord*>(p)) return new CPlaceholderRecord(ph->GetRecordId());
    return p;
}
}  // namespace

CXList::CXList(const CXList& other) : CObList(), m_bOwnsObjects(false) {
    m_items.reserve(other.m_items.size());
    for (CObject* p : other.m_items) m_items.push_back(CopyEntry(p));
}

CXList& CXList::operator=(const CXList& other) {
    if (this != &other) {
        RemoveAll();
        for (CObject* p : other.m_items) m_items.push_back(CopyEntry(p));
    }
    return *this;
}

CXList::~CXList() { RemoveAll(); }

void CXList::RemoveAll() {
    if (m_bOwnsObjects) {
        DeleteAll();
        return;
    }
    for (CObject* p : m_items)
        if (dynamic_cast<CPlaceholderRecord*>(p)) delete p;
    m_items.clear();
}

void CXList::DeleteAll() {
    std::vector<CObject*> items;
    items.swap(m_items);
    for (CObject* p : items) delete p;
}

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

    std::int32_t n = 0;
    ar >> n;
    if (n < 0 || static_cast<std::size_t>(n) > ar.GetRemaining() / 4)
        CArchive::ThrowBadFormat("Bad count in a record id list");
    m_items.reserve(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        std::int32_t id = 0;
        ar >> id;
        CObject* p = nullptr;
        if (id != -1 && id <= kMaxRecordId) {
            if (pLookup) p = FindRecordById(*pLookup, id);
            if (!p && bPlaceholders) p = new CPlaceholderRecord(id);
        }
        m_items.push_back(p);
    }
}

void CXList::SerializeObjects(CArchive& ar, const CRuntimeClass* pClass, CObject* pOwner) {
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(GetCount());
        for (CObject* p : m_items) p->Serialize(ar);
        return;
    }
    RemoveAll();
    std::int32_t n = 0;
    ar >> n;
    if (n < 0 || static_cast<std::size_t>(n) > ar.GetRemaining())
        CArchive::ThrowBadFormat("Bad count in a record list");
    for (std::int32_t i = 0; i < n; ++i) {
        CObject* p = pClass->CreateObject();
        if (!p) CArchive::ThrowBadFormat(std::string("Cannot create ") + pClass->m_lpszClassName);
        try {
            if (auto* r = dynamic_cast<CRecord*>(p)) r->AttachOwner(pOwner);
            p->Serialize(ar);
        } catch (...) {
            delete p;
            throw;
        }
        m_items.push_back(p);
    }
}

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

void CXList::IntersectWith(const CObList& other) {
    std::vector<CObject*> kept;
    for (CObject* p : other)
        if (Contains(p) && std::find(kept.begin(), kept.end(), p) == kept.end()) kept.push_back(p);
    for (CObject* p : m_items)
        if (dynamic_cast<CPlaceholderRecord*>(p) && std::find(kept.begin(), kept.end(), p) == kept.end())
            delete p;
    m_items.swap(kept);
}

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

bool CXList::IsSameSet(const CObList& other) const {
    if (GetCount() != other.GetCount()) return false;
    std::unordered_map<const CObject*, int> counts;
    for (CObject* p : m_items) ++counts[p];
    for (CObject* p : other)
        if (--counts[p] < 0) return false;
    return true;
}

bool CXList::HasPlaceholders() const {
    return std::any_of(m_items.begin(), m_items.end(),
                       [](CObject* p) { return dynamic_cast<CPlaceholderRecord*>(p) != nullptr; });
}

void CXList::ResolvePlaceholders(const CFastObList& lookup) {
    std::vector<CObject*> resolved;
    resolved.reserve(m_items.size());
    for (CObject* p : m_items) {
        if (auto* ph = dynamic_cast<CPlaceholderRecord*>(p)) {
            if (CRecord* r = FindRecordById(lookup, ph->GetRecordId())) resolved.push_back(r);
            delete ph;
        } else {
            resolved.push_back(p);
        }
    }
    m_items.swap(resolved);
}
