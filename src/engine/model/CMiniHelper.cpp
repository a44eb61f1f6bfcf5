/*
 * Gives a helper its named objects, its lesson area and its texts for the developer tree. Objects
 * registered by name go into a map, while a separate list of pointers to the map's keys remembers
 * the order of registration. The area for m_Hodiny is asked of the owner at first need and then
 * kept, and areas for other lesson lists or masks start from the same look-up. Two free functions
 * compare lists as sets, exactly or by a 64-bit fingerprint. Describe answers a node of the tree
 * by its key, reading the names, lessons and sub-areas gathered here.
 */
#include "engine/expressions/CMiniHelper.h"

#include <algorithm>
#include <functional>
#include <tuple>
#include <vector>

#include "core/CRecord.h"
#include "engine/expressions/CHelper.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSInteger.h"
#include "engine/expressions/SDumpLinks.h"
#include "engine/model/CAlgoritmus.h"
#include "lessons/CHodina.h"
#include "model/CDraftZlavaObject.h"
#include "model/CRokObject.h"
#include "model/RokTypes.h"
#include "platform/Translate.h"

IMPLEMENT_DYNAMIC(CMiniHelper, CMicroHelper)

bool IsSameHelperLessonSet(const CFastObList& a, const CFastObList& b) {
    // The same objects in the same order (the common case: one list copied from the other).
    if (a.IsEqualOrdered(b)) return true;
    // Small lists: each one's members looked up in the other. Long ones (a root helper's area
    // holds every lesson of the year, compared once per advanced relation): their distinct
    // members sorted and compared, the same answer without a search per member.
    constexpr int kLinearProduct = 4096;
    // The product is taken in 64 bits so that two long lists cannot overflow it. 64 by 64 members
    // gives 4096 and is still searched directly; 65 by 64 gives 4160 and is sorted. Both ways
    // ignore order and repeats, so A, A, B equals B, A.
    if (static_cast<long long>(a.GetCount()) * b.GetCount() <= kLinearProduct) return a.ContainsAll(b) && b.ContainsAll(a);
    const auto distinct = [](const CFastObList& list) {
        std::vector<const CObject*> members(list.begin(), list.end());
        // std::less orders unrelated pointers consistently, which a plain < does not promise;
        // unique needs equal pointers side by side, hence the sort first.
        std::sort(members.begin(), members.end(), std::less<const CObject*>());
        members.erase(std::unique(members.begin(), members.end()), members.end());
        return members;
    };
    return distinct(a) == distinct(b);
}

// A fingerprint of the list as a set: each pointer loses its low four bits, is multiplied, and the
// top six bits of the product (0..63) choose the bit to set. Order and repeats do not matter and
// an empty list gives 0. Different bits prove different sets, but equal bits prove nothing, so a
// full comparison must follow.
std::uint64_t HelperSetBits(const CFastObList& list) {
    std::uint64_t nBits = 0;
    for (CObject* p : list)
        nBits |= std::uint64_t{1} << ((reinterpret_cast<std::uintptr_t>(p) >> 4) * 0x9E3779B97F4A7C15ull >> 58);
    return nBits;
}

CMiniHelper::CMiniHelper(CHelper* pOwner) : m_pOwner(pOwner) {}

// Emptied in the destructor's body, while the name map and m_sName still exist: names of
// registered nodes may point into both.
CMiniHelper::~CMiniHelper() { m_OwnedObjects.RemoveAll(); }

CAlgoritmus* CMiniHelper::GetAlgoritmus() const { return dynamic_cast<CAlgoritmus*>(m_pAlgoritmus); }

std::string CMiniHelper::GetObjectName(bool bLong) const {
    const auto* pRecord = DynamicDowncast<CRecord>(m_pObject);
    if (!pRecord) return m_sName;
    if (!bLong) return pRecord->GetShortName();
    return pRecord->GetShortName() + " (" + pRecord->GetName() + ")";
}

// The time off of the helper's record, or null when the object is no year record, is of another
// type, or its time-off constraint is switched off without being soft. Students share the class
// key. Without a generator the constraint is not asked and the record's own time off is returned.
CVolno* CMiniHelper::GetVolno() const {
    auto* pRecord = DynamicDowncast<CRokObject>(m_pObject);
    if (!pRecord) return nullptr;
    int nKey = 0;
    switch (GetObjectTypeCode(pRecord)) {
    case ObjectTypeTeacher: nKey = ZlavaTeacherTimeOff; break;
    case ObjectTypeSubject: nKey = ZlavaSubjectTimeOff; break;
    case ObjectTypeRoom: nKey = ZlavaRoomTimeOff; break;
    case ObjectTypeClass:
    case ObjectTypeStudent: nKey = ZlavaClassTimeOff; break;
    default: return nullptr;
    }
    if (const CAlgoritmus* pAlgoritmus = GetAlgoritmus())
        if (pAlgoritmus->IsZlavaOff(nKey) && !pAlgoritmus->IsZlavaSoft(nKey, true)) return nullptr;
    return pRecord->m_pVolno;
}

void CMiniHelper::GetErrorPlace(CObject*&, CObject*&) const {}

// --- named objects ----------------------------------------------------------------------

const std::string& CMiniHelper::AddNamedObject(const std::string& strName, CObject* pObject) {
    // One look-up for a name not taken yet (nearly every name); a taken one gets the first
    // free "@n" after it.
    auto [it, bAdded] = m_NamedObjects.try_emplace(strName, SNamedObject{pObject, {}});
    // try_emplace changes nothing when the key is taken, so the loop just tries the next number: a
    // third "Pos" finds "Pos" and "Pos@1" taken and becomes "Pos@2". Callers that need the final
    // name must use the returned one.
    for (int n = 1; !bAdded; ++n)
        std::tie(it, bAdded) = m_NamedObjects.try_emplace(strName + "@" + std::to_string(n), SNamedObject{pObject, {}});
    const std::string& strFinal = it->first;
    // The order list points to the key inside the map, so an entry must not be erased while its
    // name is still listed here.
    m_NameOrder.push_back(&strFinal);
    if (auto* pNode = DynamicDowncast<CSInteger>(pObject); pNode && pNode->m_sName.empty()) {
        // The map's entry and the helper stay where they are: the node's name is composed
        // from them when read.
        it->second.m_NodeName = SSINodeNameParts{&strFinal, &m_sName};
        pNode->m_sName.SetParts(&it->second.m_NodeName);
    }
    return strFinal;
}

const std::string& CMiniHelper::AddNamedObject(int nResourceId, CObject* pObject) {
    return AddNamedObject(LoadTranslatedString(nResourceId), pObject);
}

std::vector<std::string> CMiniHelper::GetNameOrder() const {
    std::vector<std::string> names;
    names.reserve(m_NameOrder.size());
    for (const std::string* pName : m_NameOrder) names.push_back(*pName);
    return names;
}

CObject* CMiniHelper::FindNamedObject(const std::string& strName) const {
    const auto it = m_NamedObjects.find(strName);
    return it == m_NamedObjects.end() ? nullptr : it->second.m_pObject;
}

// --- areas -----------------------------------------------------------------------------

CPlocha* CMiniHelper::GetOwnPlocha() {
    // The area is made from the lessons present at the first call and kept; lessons added to
    // m_Hodiny later do not make this method ask again. Without an owner it stays null, and
    // GetAggregate then returns null too.
    if (!m_pPlocha && m_pOwner) m_pPlocha = m_pOwner->FindOrCreateUnmaskedPlocha(m_Hodiny);
    return m_pPlocha;
}

CSInteger* CMiniHelper::GetAggregate(int nKind) {
    CPlocha* pPlocha = GetOwnPlocha();
    return pPlocha ? pPlocha->GetAggregate(nKind) : nullptr;
}

CPlocha* CMiniHelper::FindOrCreatePlocha(const CFastObList& lessons) {
    if (IsSameHelperLessonSet(lessons, m_Hodiny)) return GetOwnPlocha();
    return m_pOwner ? m_pOwner->FindOrCreateUnmaskedPlocha(lessons) : nullptr;
}

// A full mask is the unmasked area itself. For another mask the variants listed under the unmasked
// area are searched first, so equal lessons and mask give the existing variant; a new area is made
// only when none matches.
CPlocha* CMiniHelper::FindPlochaWithMask(const CFastObList& lessons, CObject* pMask) {
    CPlocha* pUnmasked = FindOrCreatePlocha(lessons);
    if (!pUnmasked || IsPlochaMaskFull(pMask, m_pAlgoritmus)) return pUnmasked;
    for (CObject* p : pUnmasked->m_SubPlochy) {
        auto* pVariant = static_cast<CPlocha*>(p);
        if (IsSamePlochaMask(pVariant->m_pMask, pMask, m_pAlgoritmus)) return pVariant;
    }
    return new CPlocha(m_pAlgoritmus, lessons, m_pOwner, pMask);
}

// --- developer tree ----------------------------------------------------------------------

void CMiniHelper::Describe(SDumpLinks& request) {
    // The empty key describes the helper and hands out child keys; the tree comes back with one of
    // these to get its contents. The strings pushed here must match those tested below, since an
    // unknown key leaves the request unfilled.
    const std::string& strKey = request.m_strKey;
    if (strKey.empty()) {
        request.m_strCaption = m_sName;
        request.m_strDetails = GetDebugName();
        request.m_childKeys.push_back("fields");
        request.m_childKeys.push_back("hodiny");
        if (!m_Podplochy.IsEmpty()) request.m_childKeys.push_back("Podplochy_KartyMozuBytSpolu");
    } else if (strKey == "fields") {
        request.m_strCaption = "Fields";
        for (const std::string* pName : m_NameOrder) request.m_childObjects.Add(FindNamedObject(*pName));
    } else if (strKey == "hodiny") {
        request.m_strCaption = "Hodiny: " + std::to_string(m_Hodiny.GetCount());
        // Lessons without a helper are left out, so the caption's count can exceed the number of
        // children; without a generator only the count is shown.
        if (m_pAlgoritmus)
            for (CObject* p : m_Hodiny)
                if (CObject* pHelper = m_pAlgoritmus->GetHodinaHelper(static_cast<CHodina*>(p)))
                    request.m_childObjects.Add(pHelper);
    } else if (strKey == "Podplochy_KartyMozuBytSpolu") {
        request.m_strCaption = "Podplochy_KartyMozuBytSpolu: " + std::to_string(m_Podplochy.GetCount());
        request.m_childObjects.Append(m_Podplochy);
    }
}
