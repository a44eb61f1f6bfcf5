#include "core/CRecord.h"

#include "core/CFastObList.h"
#include "platform/CObList.h"

IMPLEMENT_DYNAMIC(CRecord, CObject)
IMPLEMENT_DYNAMIC(CPlaceholderRecord, CRecord)

const std::string& CRecord::GetName() const {
    static const std::string empty;
    return empty;
}

const std::string& CRecord::GetShortName() const { return GetName(); }

void CRecord::AttachOwner(CObject*) {}

namespace {
template <class List>
CRecord* FindIn(const List& list, int nId) {
    for (CObject* p : list) {
        auto* r = static_cast<CRecord*>(p);
        if (r && r->GetRecordId() == nId) return r;
    }
    return nullptr;
}
}  // namespace

CRecord* FindRecordById(const CFastObList& list, int nId) { return FindIn(list, nId); }
CRecord* FindRecordById(const CObList& list, int nId) { return FindIn(list, nId); }
