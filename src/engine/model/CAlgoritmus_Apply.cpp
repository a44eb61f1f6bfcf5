// CAlgoritmus: the result written back into the document, and the model's own view of
// cards whose document placement is not valid for the model.

#include "engine/model/CAlgoritmus.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CParameterKartaPozicia.h"
#include "engine/model/CParameterKartaUcebna.h"
#include "engine/model/CParameterSeminarZiakPredmet.h"
#include "engine/model/CUcebnaHelper.h"
#include "engine/model/CZiakSeminarPredmetHelper.h"
#include "engine/model/RememberedValues.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "students/CZiakPredmet.h"

namespace {

/// The request's section per term as the run chose it: -1 where the term has no choice of
/// its own, 0 for no section in that term, n for seminar group n. A request left without a
/// section keeps no term sections. Terms past the request's table are not stored.
void AlgoritmusApplyTermSections(CZiakSeminarPredmetHelper& helper, bool bHasSection) {
    CZiakPredmet& request = *helper.m_pRequest;
    for (std::size_t t = 0; t < request.m_aTermSection.size(); ++t) {
        const int nTermGroup = bHasSection ? helper.GetTermGroup(static_cast<int>(t)) : -1;
        request.m_aTermSection[t] = nTermGroup < 0 ? -1 : nTermGroup;
    }
}

}  // namespace

void CAlgoritmus::DropInvalidPlacements() {
    const int nFirst = GetFirstPeriodIndex();
    const int nLast = GetLastPeriodIndex();
    for (CObject* p : GetHelpers(HelperKindKarta)) {
        auto* pKarta = static_cast<CKartaHelper*>(p);
        const CKarta* pRecord = pKarta->m_pKarta;
        if (!pRecord->IsPlaced()) {
            // A card that is not placed is not locked in the model.
            pKarta->m_pPozicia->m_aLock[ParameterLockDocument] = 0;
            continue;
        }
        const bool bInRange = pRecord->m_nPeriod >= nFirst && pRecord->m_nPeriod + pRecord->GetLength() - 1 <= nLast;
        if (bInRange && pKarta->m_pPozicia->GetValue() >= 0) continue;
        // The model's card is unplaced and unlocked; the document keeps its card as it is.
        pKarta->m_pPozicia->m_aLock[ParameterLockDocument] = 0;
        for (int i = 0; i < pKarta->m_nRoomSlotCount; ++i)
            pKarta->m_aRoomSlots[static_cast<std::size_t>(i)]->m_pParameter->m_aLock[ParameterLockDocument] = 0;
        pKarta->m_pPozicia->SetValue(-1);
        ++m_nDroppedPlacements;
    }
}

void CAlgoritmus::ApplySolution() {
    if (!m_bModelBuilt || m_bModelRefused || m_bKeepDocument) return;
    for (CObject* p : GetHelpers(HelperKindHodina)) {
        auto* pHodina = static_cast<CHodinaHelper*>(p);
        pHodina->m_pHodina->m_nTerms = pHodina->m_nTerm;
    }
    for (CObject* p : GetHelpers(HelperKindKarta)) {
        auto* pKarta = static_cast<CKartaHelper*>(p);
        CKarta* pRecord = pKarta->m_pKarta;
        const bool bLocked = pKarta->m_pPozicia->m_aLock[ParameterLockDocument] != 0;
        // A locked card keeps its place, whatever the lesson's term.
        if (!bLocked) {
            const int nTerms = pRecord->m_pHodina ? pRecord->m_pHodina->m_nTerms : 0;
            if (pRecord->IsPlaced()) UnplaceKarta(pRecord);
            if (pKarta->IsPlaced() && pKarta->m_nDayMask != 0 && nTerms != 0)
                PlaceKarta(pRecord, pKarta->m_nDayMask, pKarta->m_nFirstPeriod, nTerms, pKarta->m_nWeekMask);
        }
        WriteCardRooms(*pKarta);
    }
    if (hsmode) {
        // Each request takes the seminar group its choice holds (group 0 and none: no section);
        // a locked request keeps its document choice.
        for (CObject* p : GetHelpers(HelperKindZiakSeminarPredmet)) {
            auto* pHelper = static_cast<CZiakSeminarPredmetHelper*>(p);
            CZiakPredmet* pRequest = pHelper->m_pRequest;
            if (!pRequest || pRequest->IsLocked()) continue;
            const int nGroup = pHelper->m_nDefaultSection > 0 ? pHelper->m_nDefaultSection : -1;
            if (pRequest->GetSeminarGroup() != nGroup) pRequest->SetSeminarGroup(nGroup);
            if (pHelper->HasTermOverride()) AlgoritmusApplyTermSections(*pHelper, nGroup >= 0);
        }
        m_pRok->RebuildStudentGroups();
    }
    WriteRememberedValues();
}

void CAlgoritmus::WriteCardRooms(CKartaHelper& karta) {
    if (!m_bModelBuilt || m_bModelRefused || m_bKeepDocument) return;
    CKarta* pRecord = karta.m_pKarta;
    if (!pRecord->IsPlaced()) return;
    const int nSlots = pRecord->GetLessonSlotCount();
    for (int i = 0; i < nSlots && i < karta.m_nRoomSlotCount; ++i) {
        const CParameterKartaUcebna* pParameter = karta.m_aRoomSlots[static_cast<std::size_t>(i)]->m_pParameter;
        const int nValue = pParameter->GetValue();
        CUcebna* pUcebna = nullptr;
        if (nValue >= 0 && nValue < pParameter->m_Ucebne.GetCount())
            pUcebna = static_cast<CUcebnaHelper*>(pParameter->m_Ucebne.GetAt(nValue))->m_pUcebna;
        pRecord->AssignUcebna(pUcebna, i);
    }
}

void CAlgoritmus::WriteRememberedValues() {
    SRememberedValues& remembered = GetRememberedValues(*m_pRok);
    for (CObject* p : GetHelpers(HelperKindHodina)) {
        auto* pHodina = static_cast<CHodinaHelper*>(p);
        if (pHodina->m_pTermVariable && pHodina->m_pHodina)
            remembered.m_terms.Set(CRememberedValueMap::KeyOf(pHodina->m_pHodina),
                                   pHodina->m_pTermVariable->GetValue());
    }
    for (CObject* p : GetHelpers(HelperKindZiakSeminarPredmet)) {
        auto* pChoice = static_cast<CZiakSeminarPredmetHelper*>(p);
        // A locked request keeps its document choice: nothing of the run's is remembered.
        if (!pChoice->m_pRequest || pChoice->m_pRequest->IsLocked() || !pChoice->m_pChoiceVariable) continue;
        remembered.m_choices.Set(CRememberedValueMap::KeyOf(pChoice->m_pRequest),
                                 pChoice->m_pChoiceVariable->GetValue());
    }
}
