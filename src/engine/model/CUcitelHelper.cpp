/*
 * Ties one teacher record to the solver: the constructor registers the helper and loads the
 * teacher's lessons, and special nodes are built on request from the gap aggregate and handed out
 * as fixed copies.
 */
#include "engine/model/CUcitelHelper.h"

#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerSequence.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/model/CAlgoritmus.h"
#include "model/CRok.h"
#include "records/CUcitel.h"

IMPLEMENT_DYNAMIC(CUcitelHelper, CHelper)

CUcitelHelper::CUcitelHelper(CAlgoritmus* pAlgoritmus, CUcitel* pUcitel) : CHelper(pAlgoritmus), m_pUcitel(pUcitel) {
    m_pObject = pUcitel;
    m_sName = "Ucitel: " + pUcitel->GetName();
    pAlgoritmus->SetHelperFor(pUcitel, this);
    pAlgoritmus->AddHelper(HelperKindUcitel, this);
    CFastObList lessons;
    pUcitel->GetLessons(lessons, 0);
    m_Hodiny.Append(lessons);
}

CSInteger* CUcitelHelper::CreateSpecialNode(int nKind) {
    if (nKind != 21 && nKind != 22 && nKind != 53) return nullptr;
    CSInteger* pGaps = GetAggregate(PAK_POS_GAP);
    if (!pGaps) return nullptr;
    CFastDObList temporary;
    CSInteger* pSource = nullptr;
    if (nKind == 53) {
        pSource = new CSIntegerSekvencia(pGaps, &temporary);
    } else {
        auto* pCount = new CSIntegerSumBool(nKind == 21 ? STypD : STypW, &temporary);
        pCount->BindAndAddSource(pGaps);
        pSource = pCount;
    }
    // The constant takes over the result of the working node and belongs to the helper. The
    // working nodes are still linked to the gap node, so they are detached before the local list
    // goes out of scope.
    auto* pSnapshot = new CSIntegerConstant(pSource, &m_OwnedObjects);
    for (CObject* p : temporary) static_cast<CSInteger*>(p)->DetachFromSources();
    return pSnapshot;
}

std::string CUcitelHelper::GetDebugName() const {
    return "UcitelHelper: " + m_pUcitel->GetName() + "\r\n" + "\r\n" + CHelper::GetDebugName();
}
