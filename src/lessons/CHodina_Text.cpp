// CHodina: the small text builders that lists, card columns and exports use to describe
// a lesson (subject, classes and groups).

#include <string>
#include <vector>

#include "core/CFastObList.h"
#include "lessons/CHodina.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"

namespace {
/// The text of a lesson without classes (string resource 63225).
std::string HodinaNoClassesText() { return LoadResourceTextOr(63225, "#2825"); }

/// The text that stands for seminar students and automatic groups (string resource 63227).
std::string HodinaSeminarText() { return LoadResourceTextOr(63227, "#2609"); }

// The separator goes in only when text already holds something, so an empty first part leaves no
// leading separator. Parts "1A" and "1B" with "," give "1A,1B"; an empty part after "1A" still
// adds its comma.
void AppendJoined(std::string& text, const std::string& part, const char* separator) {
    if (!text.empty()) text += separator;
    text += part;
}

bool EndsWithDigit(const std::string& text) { return !text.empty() && text.back() >= '0' && text.back() <= '9'; }

// Null both for an object that is not a group and for a group without a class, so callers need a
// single test.
const CTrieda* SkupinaTrieda(const CObject* p) {
    const auto* pSkupina = DynamicDowncast<CSkupina>(p);
    return pSkupina ? pSkupina->m_pTrieda : nullptr;
}
}  // namespace

// The lesson's own subject text wins over everything else, even a missing subject, and then
// neither flag nor the seminar group has an effect. bNumber counts only together with bShort.
std::string CHodina::GetPredmetText(bool bShort, bool bNumber) const {
    if (!m_strOwnSubjectText.empty()) return m_strOwnSubjectText;
    if (!m_pPredmet) return "n/a";
    const int nGroup = m_nSeminarGroup;
    if (!bShort) {
        std::string text = m_pPredmet->GetName();
        if (nGroup >= 1) text += " (" + std::to_string(nGroup) + ")";
        return text;
    }
    std::string text = m_pPredmet->GetShortName();
    if (bNumber && !m_pPredmet->m_strNumber.empty()) text = m_pPredmet->m_strNumber;
    if (nGroup >= 1) {
        // The hyphen keeps the group number apart from a name that ends in a digit: "M2" with
        // group 3 gives "M2-3", while "MAT" gives "MAT3".
        if (EndsWithDigit(text)) text += "-";
        text += std::to_string(nGroup);
    }
    return text;
}

std::string CHodina::GetUcitelShortText() const { return GetUcitelText(false, true, nullptr); }

// Class names in lesson order, each class once, with the classes of the groups ahead of the
// seminar classes. pFirst moves to the front only when one of the lesson's groups belongs to it;
// otherwise it is ignored.
std::string CHodina::GetTriedaNamesFirst(const CTrieda* pFirst) const {
    if (m_lstSkupiny.IsEmpty() && m_lstSeminarTriedy.IsEmpty()) return HodinaNoClassesText();
    CFastObList triedy;
    if (pFirst)
        for (CObject* p : m_lstSkupiny)
            if (SkupinaTrieda(p) == pFirst) {
                triedy.Add(const_cast<CTrieda*>(pFirst));
                break;
            }
    // AddUnique skips the class already put in front, so pFirst is not written twice.
    for (CObject* p : m_lstSkupiny)
        if (const CTrieda* pTrieda = SkupinaTrieda(p)) triedy.AddUnique(const_cast<CTrieda*>(pTrieda));
    for (CObject* p : m_lstSeminarTriedy)
        if (p) triedy.AddUnique(p);
    std::string text;
    for (CObject* p : triedy) AppendJoined(text, static_cast<const CTrieda*>(p)->GetName(), ",");
    return text;
}

// Here the seminar classes come before those of the groups, the reverse of GetTriedaNamesFirst.
// The no-classes text depends on what was collected, so groups that have no class also lead to it.
std::string CHodina::GetTriedaShortNames(bool bWithSeminar) const {
    CFastObList triedy;
    if (bWithSeminar)
        for (CObject* p : m_lstSeminarTriedy)
            if (p) triedy.AddUnique(p);
    for (CObject* p : m_lstSkupiny)
        if (const CTrieda* pTrieda = SkupinaTrieda(p)) triedy.AddUnique(const_cast<CTrieda*>(pTrieda));
    if (triedy.IsEmpty()) return HodinaNoClassesText();
    std::string text;
    for (CObject* p : triedy) AppendJoined(text, static_cast<const CTrieda*>(p)->GetShortName(), ", ");
    return text;
}

std::string CHodina::GetMenuCaption() const {
    std::string caption = GetPredmetText(false);
    for (const std::string& part : {GetSkupinaTriedaShortNames(), GetUcitelText(false, true)})
        if (!part.empty()) caption += " - " + part;
    return caption;
}

// One entry per group without removing repeats: two groups of 1A give "1A/1A", which keeps the
// entries in step with the groups.
std::string CHodina::GetSkupinaTriedaShortNames() const {
    if (m_lstSkupiny.IsEmpty()) return HodinaNoClassesText();
    std::string text;
    for (CObject* p : m_lstSkupiny) {
        const CTrieda* pTrieda = SkupinaTrieda(p);
        if (!text.empty()) text += "/";
        if (pTrieda) text += pTrieda->GetShortName();
    }
    return text;
}

// Works in two passes: the first gathers the distinct names and the kinds of groups, the second
// writes the items according to what was found. Automatic groups count towards the kinds but are
// never written by name.
std::string CHodina::GetSkupinaNamesText(bool bOnce, bool bNoSeminar, bool bEntireClass) const {
    bool bHasEntire = false;
    bool bHasPartial = false;
    std::vector<std::string> names;
    for (CObject* p : m_lstSkupiny) {
        const auto* pSkupina = DynamicDowncast<CSkupina>(p);
        if (!pSkupina) continue;
        if (pSkupina->m_bEntireClass)
            bHasEntire = true;
        else
            bHasPartial = true;
        if (pSkupina->m_bAutomatic) continue;
        bool bKnown = false;
        for (const std::string& name : names) bKnown = bKnown || name == pSkupina->GetName();
        if (!bKnown) names.push_back(pSkupina->GetName());
    }
    // An entire-class group is normally left out as self-evident. Beside a partial group or
    // seminar classes it has to be named, or the reader could not tell that one class attends
    // whole.
    const bool bMixes = bHasEntire && (bHasPartial || !m_lstSeminarTriedy.IsEmpty());
    const bool bWantEntire = bEntireClass || bMixes;
    // All the seminar classes together count as one name, whatever bNoSeminar says.
    const std::size_t nNames = names.size() + (m_lstSeminarTriedy.IsEmpty() ? 0 : 1);
    const bool bSeveral = nNames > 1;
    // Repeats are dropped only if there is a single distinct name. "G1" and "G1" shrink to "G1",
    // but "G1", "G1" and "G2" stay "G1/G1/G2".
    const bool bOnlyOnce = bOnce && !bSeveral;

    std::vector<std::string> items;
    if (!bNoSeminar) {
        const std::string seminar = HodinaSeminarText();
        for (CObject* p : m_lstSeminarTriedy) {
            if (!p) continue;
            items.push_back(seminar);
            if (bOnlyOnce) break;
        }
    }
    std::vector<std::string> written;
    for (CObject* p : m_lstSkupiny) {
        const auto* pSkupina = DynamicDowncast<CSkupina>(p);
        if (!pSkupina || pSkupina->m_bAutomatic) continue;
        if (pSkupina->m_bEntireClass && !bWantEntire) continue;
        const std::string& name = pSkupina->GetName();
        if (bOnlyOnce) {
            bool bDone = false;
            for (const std::string& w : written) bDone = bDone || w == name;
            if (bDone) continue;
        }
        written.push_back(name);
        items.push_back(name);
    }
    std::string text;
    for (const std::string& item : items) AppendJoined(text, item, "/");
    return text;
}

// A lesson with seminar classes gives just the seminar text, and its groups are not looked at.
std::string CHodina::GetTriedaSkupinaText() const {
    const std::string seminar = HodinaSeminarText();
    if (!m_lstSeminarTriedy.IsEmpty()) return seminar;
    std::string text;
    CFastObList automaticFor;
    for (CObject* p : m_lstSkupiny) {
        const auto* pSkupina = DynamicDowncast<CSkupina>(p);
        if (!pSkupina) continue;
        if (pSkupina->m_bAutomatic) {
            // One seminar text per class, however many automatic groups it has here.
            if (automaticFor.Contains(pSkupina->m_pTrieda)) continue;
            automaticFor.Add(pSkupina->m_pTrieda);
            AppendJoined(text, seminar, ",");
        } else {
            AppendJoined(text, pSkupina->GetName(), ",");
        }
    }
    return text;
}

// A lesson of whole classes yields no group text and so no brackets: "1A", against "1A (G1)" for a
// part of the class.
std::string CHodina::GetTriedaAndSkupinaText() const {
    std::string text = GetTriedaNamesFirst(nullptr);
    const std::string groups = GetSkupinaNamesText(true, false, false);
    if (!groups.empty()) text += " (" + groups + ")";
    return text;
}
