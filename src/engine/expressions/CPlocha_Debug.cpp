// CPlocha: developer texts and the developer tree.

#include "engine/expressions/CCheck.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSInteger.h"
#include "engine/expressions/SDumpLinks.h"
#include "lessons/CHodina.h"

// Writes the number of lessons and then one line for each. Without m_pAlgoritmus the names cannot
// be looked up and the lines stay blank, but their number still agrees with the count.
std::string CPlocha::ToString() const {
    std::string text = "Plocha\r\n" + std::to_string(m_Hodiny.GetCount()) + " hodin\r\n";
    for (CObject* p : m_Hodiny)
        text += (m_pAlgoritmus ? m_pAlgoritmus->GetLessonDebugName(static_cast<CHodina*>(p)) : std::string()) + "\r\n";
    return text;
}

std::string CPlocha::GetDebugName() const {
    return "Plocha: " + (m_pHelper ? m_pHelper->m_sName : std::string()) + " (" + std::to_string(m_Hodiny.GetCount()) + ")";
}

// Answers one level of the tree per call. The empty key describes the area and lists the keys of
// its branches, and each of those keys comes back in a later request to be expanded. A key pushed
// in the first branch therefore needs a matching branch below, spelled the same way.
void CPlocha::FillDebugInfo(SDumpLinks& request) {
    const std::string& strKey = request.m_strKey;
    if (strKey.empty()) {
        request.m_strCaption = GetDebugName();
        request.m_strDetails = ToString();
        if (m_pMask) request.m_childKeys.push_back("ibapozicie");
        for (const char* pKey : {"hodiny", "simplechecks", "nadplochy", "podplochy"}) request.m_childKeys.push_back(pKey);
        // Lists only aggregates that exist already, so opening the area in the tree does not build
        // nodes and change what is being looked at.
        for (int k = 0; k < PAK_KIND_COUNT; ++k)
            if (IsAggregateBuilt(k)) request.m_childKeys.push_back(GetAggregateName(k));
    } else if (strKey == "ibapozicie") {
        request.m_strCaption = "IbaPozocie";
        if (m_pMask) request.m_childObjects.Add(m_pMask);
    } else if (strKey == "hodiny") {
        request.m_strCaption = "Hodiny";
        for (CObject* p : m_Hodiny)
            if (CHodinaHelperBase* pHelper = m_pAlgoritmus ? m_pAlgoritmus->GetHodinaHelper(static_cast<CHodina*>(p)) : nullptr)
                request.m_childObjects.Add(pHelper);
    } else if (strKey == "simplechecks") {
        request.m_strCaption = "SimpleChecks: " + std::to_string(m_SimpleChecks.GetCount());
        for (CObject* p : m_SimpleChecks) request.m_childObjects.Add(p);
    } else if (strKey == "nadplochy") {
        CFastObList above;
        CollectNadplochy(above);
        // The area itself is in the list, so the count is at least 1.
        request.m_strCaption = "Nadplochy: " + std::to_string(above.GetCount());
        request.m_childObjects.Append(above);
    } else if (strKey == "podplochy") {
        CFastObList below;
        CollectPodplochy(below);
        request.m_strCaption = "Podplochy: " + std::to_string(below.GetCount());
        request.m_childObjects.Append(below);
    } else if (const int nKind = FindAggregateKind(strKey); nKind >= 0) {
        request.m_strCaption = strKey;
        // A known keyword goes through GetAggregate, and a kind that cannot be built leaves the
        // entry without children.
        if (CSInteger* pNode = GetAggregate(nKind)) request.m_childObjects.Add(pNode);
    }
}
