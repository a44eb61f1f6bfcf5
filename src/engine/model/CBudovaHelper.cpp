/*
 * Builds the helper for one building, or for none with fixed names in place of the record's, and
 * enters it in the algorithm's lists.
 */
#include "engine/model/CBudovaHelper.h"

#include "engine/model/CAlgoritmus.h"
#include "records/CBudova.h"

IMPLEMENT_DYNAMIC(CBudovaHelper, CHelper)

CBudovaHelper::CBudovaHelper(CAlgoritmus* pAlgoritmus, CBudova* pBudova)
    : CHelper(pAlgoritmus), m_pBudova(pBudova), m_nIndex(pAlgoritmus->GetHelpers(HelperKindBudova).GetCount()) {
    m_strName = pBudova ? pBudova->GetName() : std::string("Default building");
    m_strShortName = pBudova ? pBudova->GetShortName() : std::string("B");
    m_pObject = pBudova;
    m_sName = "Budova: " + m_strShortName;
    if (pBudova) pAlgoritmus->SetHelperFor(pBudova, this);
    // The index was read from this list's count before this call, so the first helper gets 0 and
    // the second 1.
    pAlgoritmus->AddHelper(HelperKindBudova, this);
    pAlgoritmus->m_lstBudovy.Add(this);
}

std::string CBudovaHelper::GetObjectName(bool bLong) const {
    return bLong ? m_strShortName + " (" + m_strName + ")" : m_strShortName;
}
