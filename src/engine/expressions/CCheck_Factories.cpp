// The check factories: parameter checks, node checks and value-group checks.

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/expressions/CCheck.h"
#include "engine/expressions/CSIntegerParameter.h"
#include "engine/expressions/CSInteger.h"
#include "engine/expressions/CSIntegerSum.h"
#include "model/CRokObject.h"

CCheck* CreateParameterCheck(CPodmienkaBase* pPodmienka, CParameterBase* pVariable) {
    auto* pCheck = new CCheck(pPodmienka);
    pCheck->m_nTyp = CheckTypeParameter;
    pCheck->m_pParamObject = pVariable;
    pVariable->m_pCheck = pCheck;
    // The must-be-assigned node: violated only while the variable is required and unassigned.
    auto* pNetwork = DynamicDowncast<CParameterNetworkBase>(pVariable);
    CSInteger* pWatched = pNetwork ? static_cast<CSInteger*>(pNetwork->GetCheckNode()) : pVariable->GetUnassignedNode();
    pCheck->WatchNode(pWatched, 0);  // the output, with pending threshold 0
    pCheck->m_nMaxRelaxation = 1;
    return pCheck;
}

CCheck* CreateNodeCheck(CPodmienkaBase* pPodmienka, CSInteger* pNode, int nAllowed) {
    auto* pCheck = new CCheck(pPodmienka);
    pCheck->WatchNode(pNode, nAllowed);
    return pCheck;
}

CRokObject* GetValueGroupPlaceholderKey() {
    // Made once for the process and never freed: callers keep pointers to it.
    static CRokObject* s_pKey = new CRokObject;
    return s_pKey;
}

CCheck* CreateValueGroupCheck(CPodmienkaBase* pPodmienka, const std::vector<SValueGroupEntry>& entries) {
    auto* pCheck = new CCheck(pPodmienka);
    CCheckAlgoritmus* pAlgoritmus = pPodmienka->m_pAlgoritmus;
    CFastObList* pNodes = &pPodmienka->m_lstNodes;
    auto newGroup = [&]() {
        auto* pGroup = new CSIntegerSumBoolY(pNodes);
        if (pAlgoritmus) pGroup->SetAlgoritmus(pAlgoritmus);
        return pGroup;
    };
    CObject* const pPlaceholder = GetValueGroupPlaceholderKey();
    std::vector<std::pair<CObject*, CSIntegerSumBool*>> groups;  // in the order keys first occur
    CSIntegerSumBool* pPlaceholderGroup = newGroup();
    for (const SValueGroupEntry& entry : entries) {
        if (!entry.m_pVariable) continue;
        // Keys beyond the variable's values have no value to stand for.
        const int nValues = std::min(entry.m_pVariable->GetValueCount(), static_cast<int>(entry.m_keys.size()));
        for (int v = 0; v < nValues; ++v) {
            CObject* pKey = entry.m_keys[static_cast<std::size_t>(v)];
            if (!pKey) continue;
            CSIntegerSumBool* pGroup = nullptr;
            if (pKey == pPlaceholder) {
                pGroup = pPlaceholderGroup;
            } else {
                for (auto& group : groups)
                    if (group.first == pKey) pGroup = group.second;
                if (!pGroup) {
                    pGroup = newGroup();
                    groups.emplace_back(pKey, pGroup);
                }
            }
            pGroup->AddSource(entry.m_pVariable->GetValueNode(v));
        }
    }
    CFastObList groupList;
    for (auto& group : groups) groupList.Add(group.second);
    // The placeholder group counts twice: one value without an allowed group violates alone.
    groupList.Add(pPlaceholderGroup);
    groupList.Add(pPlaceholderGroup);
    CSIEkvivalenciaPool* pPool = pAlgoritmus && pAlgoritmus->GetEkvivalenciaPool() ? pAlgoritmus->GetEkvivalenciaPool()
                                                                                     : pPlaceholderGroup->GetPool();
    CSInteger* pBody = CreateSumBoolNode(pPool, STypY, groupList, pNodes);
    pCheck->WatchNode(pBody, 1);
    pCheck->m_nMaxRelaxation = groupList.GetCount() - 1;
    return pCheck;
}
