// CRok: the relaxation groups of draft mode.

#include "model/CDraftZlavaObject.h"
#include "model/CRok.h"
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
