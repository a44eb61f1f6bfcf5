// The values a run's passes start from ("startstate").
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CParameter.h"

void CAlgoritmus::SetPassStartValues(const CFastObList& parameters) {
    if ((m_nengine_startstate & 1) == 0) return;
    // 1: every pass starts from the placement the document gave the variables.
    for (CObject* p : parameters) {
        auto* pParameter = static_cast<CParameter*>(p);
        pParameter->m_nStoredValue = pParameter->GetValue();
    }
}
