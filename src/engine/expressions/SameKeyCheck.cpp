/*
 * Sorts the variables' value nodes into one list per key, turns each list into a counting node,
 * and lets a new check watch a final node over those counts. Keys are compared by pointer, and the
 * intermediate nodes are created with the caller's owner list.
 */
#include "engine/expressions/SameKeyCheck.h"

#include <cstddef>

#include "engine/expressions/CCheck.h"
#include "engine/expressions/CSIntegerParameter.h"
#include "engine/expressions/CSIntegerSum.h"

CCheck* CreateSameKeyCheck(CPodmienkaBase* pPodmienka, CSIEkvivalenciaPool* pPool, const std::vector<SSameKeyRow>& table,
                           CFastObList* pOwner) {
    std::vector<CObject*> keys;
    std::vector<CFastObList> perKey;
    CFastObList noKey;
    for (const SSameKeyRow& row : table) {
        if (!row.m_pVariable) continue;
        const int nValues = row.m_pVariable->GetValueCount();
        for (int i = 0; i < nValues; ++i) {
            CSInteger* pValue = row.m_pVariable->GetValueNode(i);
            if (!pValue) continue;
            // A key list shorter than the value count reads as null, so the surplus values count
            // as having no key.
            CObject* pKey = static_cast<std::size_t>(i) < row.m_keys.size() ? row.m_keys[static_cast<std::size_t>(i)] : nullptr;
            if (!pKey) {
                noKey.Add(pValue);
                continue;
            }
            // keys and perKey grow together, so index k names the same key in both.
            std::size_t k = 0;
            while (k < keys.size() && keys[k] != pKey) ++k;
            if (k == keys.size()) {
                keys.push_back(pKey);
                perKey.emplace_back();
            }
            perKey[k].Add(pValue);
        }
    }
    CFastObList keyNodes;
    for (const CFastObList& values : perKey) keyNodes.Add(CreateSumBoolNode(pPool, STypY, values, pOwner));
    // Two nodes over the values without a key: each such value counts twice.
    if (!noKey.IsEmpty())
        for (int i = 0; i < 2; ++i) keyNodes.Add(CreateSumBoolNode(pPool, STypY, noKey, pOwner));
    auto* pCheck = new CCheck(pPodmienka);
    pCheck->WatchNode(CreateSumBoolNode(pPool, STypY, keyNodes, pOwner), 1);
    // Three keys plus some keyless values give 3 + 2 = 5 nodes, so the bound is 4.
    if (keyNodes.GetCount() > 1) pCheck->m_nMaxRelaxation = keyNodes.GetCount() - 1;
    return pCheck;
}
