// CRok: the relaxation groups of draft mode.

#include <cstdint>

#include "model/CDraftZlavaObject.h"
#include "model/CRok.h"
#include "platform/CArchive.h"
#include "platform/Translate.h"

namespace {

struct SRokZlavaGroup {
    int m_nKey;
    const char* m_pFirst;   ///< text id of the first part of the name
    const char* m_pSecond;  ///< text id of the second part; null for a one-part name
    const char* m_pThird;   ///< a third text id after "/" (load per day); null otherwise
    bool m_bChild;
};

constexpr SRokZlavaGroup kRokZlavaGroups[] = {
    {ZlavaTeacherTimeOff, "#1033", "#1038", nullptr, false},
    {ZlavaClassTimeOff, "#1033", "#1026", nullptr, false},
    {ZlavaRoomTimeOff, "#1033", "#1019", nullptr, false},
    {ZlavaSubjectTimeOff, "#1033", "#1021", nullptr, false},
    {ZlavaRoomAssignment, "#1085", nullptr, nullptr, false},
    {ZlavaTeacherRules, "#3071", "#1038", nullptr, false},
    {ZlavaTeacherGaps, "#1038", "#3461", nullptr, true},
    {ZlavaTeacherLoadPerDay, "#1038", "#3453", "#3454", true},
    {ZlavaTeacherConsecutive, "#1038", "#3472", nullptr, true},
    {ZlavaTeacherOther, "#1038", "#2708", nullptr, true},
    {ZlavaClassRules, "#3071", "#1026", nullptr, false},
    {ZlavaClassBlocks, "#1026", "#2971", nullptr, true},
    {ZlavaClassLoadPerDay, "#1026", "#4263", nullptr, true},
    {ZlavaClassOther, "#1026", "#2708", nullptr, true},
    {ZlavaSubjectRules, "#3071", "#1021", nullptr, false},
    {ZlavaRelations, "#1400", nullptr, nullptr, false},
    {ZlavaEvenDistribution, "#2994", nullptr, nullptr, false},
    {ZlavaGroup2048, "#3491", nullptr, nullptr, false},
    {ZlavaLessonStudents, "#3528", nullptr, nullptr, false},
};

/// A top-level name is "first-second"; a child's is indented: "     first - second[/third]".
std::string BuildRokZlavaName(const SRokZlavaGroup& group) {
    std::string name = TranslateText(group.m_pFirst);
    if (!group.m_pSecond) return name;
    if (!group.m_bChild) return name + "-" + TranslateText(group.m_pSecond);
    name = "     " + name + " - " + TranslateText(group.m_pSecond);
    if (group.m_pThird) name += "/" + TranslateText(group.m_pThird);
    return name;
}

}  // namespace

std::string DefaultZlavaGroupName(int nKey) {
    for (const SRokZlavaGroup& group : kRokZlavaGroups)
        if (group.m_nKey == nKey) return BuildRokZlavaName(group);
    return {};
}

void CRok::CreateZlavaGroups() {
    m_lstZlava.RemoveAll();
    for (const SRokZlavaGroup& group : kRokZlavaGroups) {
        auto* pEntry = new CDraftZlavaObject(group.m_nKey, BuildRokZlavaName(group), group.m_bChild);
        pEntry->m_pRok = this;
        m_lstZlava.Add(pEntry);
    }
}

void CRok::GetZlavaChildren(const CDraftZlavaObject* pParent, CFastObList& out) const {
    out.RemoveAll();
    const int nParent = m_lstZlava.IndexOf(pParent);
    if (nParent < 0) return;
    for (int i = nParent + 1; i < m_lstZlava.GetCount() && m_lstZlava.GetAt(i)->m_bChild; ++i) out.Add(m_lstZlava.GetAt(i));
}

CDraftZlavaObject* CRok::FindZlava(int nKey) const {
    for (CDraftZlavaObject* pEntry : m_lstZlava)
        if (pEntry->GetKey() == nKey) return pEntry;
    return nullptr;
}

// Archive form (one of the year's own parts): int count, then per group int key, byte active,
// int state. Loading sets the groups it finds by key as stored (a parent's mixed state too);
// unknown keys are skipped, a state outside strict, relax and mixed reads as strict, and a
// group the file does not name keeps what it has.
void CRok::SerializeZlavaTable(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteInt(m_lstZlava.GetCount());
        for (const CDraftZlavaObject* pEntry : m_lstZlava) {
            ar.WriteInt(pEntry->GetKey());
            ar << static_cast<std::uint8_t>(pEntry->m_bActive ? 1 : 0);
            ar.WriteInt(pEntry->m_nZlavaState);
        }
        return;
    }
    const int nCount = ar.ReadCount("school year", "draft relaxation groups", 9);
    for (int i = 0; i < nCount; ++i) {
        const int nKey = ar.ReadInt();
        std::uint8_t nActive = 0;
        ar >> nActive;
        int nState = ar.ReadInt();
        if (nState != ZlavaStateStrict && nState != ZlavaStateRelax && nState != ZlavaStateMixed)
            nState = ZlavaStateStrict;
        if (CDraftZlavaObject* pEntry = FindZlava(nKey)) {
            pEntry->m_bActive = nActive != 0;
            pEntry->m_nZlavaState = nState;
        }
    }
}
