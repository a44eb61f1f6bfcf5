/*
 * Supplies the default record behaviour and the search for a record by id. FindRecordById asks the
 * thread's innermost CRecordIdLookup first and scans the list when no lookup can answer. Lookups
 * nest through m_pOuter.
 */
#include "core/CRecord.h"

#include "core/CFastObList.h"
#include "platform/CObList.h"

IMPLEMENT_DYNAMIC(CRecord, CObject)
IMPLEMENT_DYNAMIC(CPlaceholderRecord, CRecord)

const std::string& CRecord::GetName() const {
    // The function returns a reference, so the empty name needs an object that outlives the call.
    static const std::string empty;
    return empty;
}

const std::string& CRecord::GetShortName() const { return GetName(); }

void CRecord::AttachOwner(CObject*) {}

namespace {
// The casts are unchecked: a searched list may hold only CRecord objects and nulls.
template <class List>
CRecord* FindIn(const List& list, int nId) {
    for (CObject* p : list) {
        auto* r = static_cast<CRecord*>(p);
        if (r && r->GetRecordId() == nId) return r;
    }
    return nullptr;
}
}  // namespace

thread_local const CRecordIdLookup* t_pRecordIdLookup = nullptr;

CRecord* FindRecordById(const CFastObList& list, int nId) {
    CRecord* pFound = nullptr;
    if (t_pRecordIdLookup && t_pRecordIdLookup->Find(list, nId, pFound)) return pFound;
    return FindIn(list, nId);
}

bool FindInRecordIdLookup(const CFastObList& list, int nId, CRecord*& pFound) {
    return t_pRecordIdLookup && t_pRecordIdLookup->Find(list, nId, pFound);
}

// Registers itself on the thread last, once all indexes are built. The indexes keep list
// addresses, so the lists must outlive the lookup.
CRecordIdLookup::CRecordIdLookup(std::initializer_list<const CFastObList*> lists) : m_pOuter(t_pRecordIdLookup) {
    for (const CFastObList* pList : lists) {
        if (!pList) continue;
        SIndex index{pList, pList->GetCount(), {}};
        index.m_first.reserve(static_cast<std::size_t>(pList->GetCount()));
        for (CObject* p : *pList)
            if (auto* r = static_cast<CRecord*>(p)) index.m_first.emplace(r->GetRecordId(), r);  // keeps the first
        m_indexes.push_back(std::move(index));
    }
    t_pRecordIdLookup = this;
}

// Restores the previous lookup, so lookups must end in reverse order on the thread that made them.
CRecordIdLookup::~CRecordIdLookup() { t_pRecordIdLookup = m_pOuter; }

bool CRecordIdLookup::Find(const CFastObList& list, int nId, CRecord*& pFound) const {
    for (const SIndex& index : m_indexes) {
        if (index.m_pList != &list) continue;
        // A changed count makes this index stale; an outer lookup may still answer.
        if (index.m_nCount != list.GetCount()) break;
        const auto it = index.m_first.find(nId);
        // True with null means the id is known to be missing, which spares the caller a scan.
        pFound = it == index.m_first.end() ? nullptr : it->second;
        return true;
    }
    return m_pOuter && m_pOuter->Find(list, nId, pFound);
}
CRecord* FindRecordById(const CObList& list, int nId) { return FindIn(list, nId); }
