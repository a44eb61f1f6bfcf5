// The year's card relationships, basic and advanced: their archive step, the
// resolution of their record ids after loading, their common numbering and their
// part in deleting subjects and classes.

#include <algorithm>
#include <vector>

#include "core/CRecord.h"
#include "lessons/CVztah.h"
#include "lessons/CVztahAdv.h"
#include "model/CRok.h"
#include "platform/CArchive.h"
#include "platform/CObList.h"

namespace {
/// Documents older than this carry no basic relationships.
constexpr int kVztahyFromVersion = 9;
}  // namespace

void CRok::SerializeVztahy(CArchive& ar) {
    // The relationships name their records by id: each list is indexed once for the read.
    const CRecordIdLookup ids(ar.IsStoring() ? std::initializer_list<const CFastObList*>{}
                                             : std::initializer_list<const CFastObList*>{&m_lstPredmety, &m_lstTriedy, &m_lstUcitelia, &m_lstUcebne, &m_lstZiaci});
    if (ar.IsStoring() || GetFileVersion() >= kVztahyFromVersion) m_lstVztahy.Serialize(ar, this);
    m_lstVztahyAdv.Serialize(ar, this);
}

void CRok::ResolveVztahIds(CArchive&) {
    // The basic relationships resolved their ids while reading (classes and subjects come
    // first in the file); their stored descriptions are rebuilt rather than trusted.
    for (CVztah* pVztah : m_lstVztahy) pVztah->UpdateDescription();
}

void CRok::RemoveRecordFromVztahy(const CObject* pRecord) {
    if (!pRecord) return;
    for (CVztah* pVztah : m_lstVztahy)
        if (pVztah->RemoveRecord(pRecord)) pVztah->UpdateDescription();
}

void CRok::GetRelationsInOrder(CObList& out) {
    out.RemoveAll();
    std::vector<CVztahObject*> all;
    all.reserve(static_cast<std::size_t>(m_lstVztahy.GetCount() + m_lstVztahyAdv.GetCount()));
    for (CVztah* p : m_lstVztahy) all.push_back(p);
    for (CVztahAdv* p : m_lstVztahyAdv) all.push_back(p);

    int nMax = 0;
    for (const CVztahObject* p : all) nMax = std::max(nMax, p->m_nPoradie);
    for (CVztahObject* p : all)
        if (p->m_nPoradie == -1) p->m_nPoradie = ++nMax;

    std::stable_sort(all.begin(), all.end(),
                     [](const CVztahObject* a, const CVztahObject* b) { return a->m_nPoradie < b->m_nPoradie; });
    int nOrder = 0;
    for (CVztahObject* p : all) {
        p->m_nPoradie = ++nOrder;
        out.AddTail(p);
    }
}
