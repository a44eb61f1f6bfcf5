/*
 * Lets the search pick the room for one slot of a card. The constructor copies the slot's room
 * helpers into a list, and the other methods treat a value as an index into it. The chosen room
 * itself is kept by the card helper, which is written when a value is applied and read when the
 * document value is asked for. The penalty test looks up the room's own area and asks it about the
 * place the card has at that moment.
 */
#include "engine/model/CParameterKartaUcebna.h"

#include "engine/expressions/CPlocha.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CUcebnaHelper.h"

IMPLEMENT_DYNAMIC(CParameterKartaUcebna, CParameter)

CParameterKartaUcebna::CParameterKartaUcebna(CKartaHelper* pKartaHelper, int nSlot)
    : CParameter(pKartaHelper, ParameterTypeKartaUcebna), m_pKartaHelper(pKartaHelper), m_nSlot(nSlot) {
    // A slot number for which the lesson has no slot leaves the list empty, so the value count is
    // 0.
    if (const CHodinaHelperPotrebnaUcebna* pSlot = pKartaHelper->m_pHodinaHelper->GetRoomSlot(nSlot))
        m_Ucebne.Append(pSlot->m_UcebnaHelpers);
    m_sName = "KartaUcebna: " + pKartaHelper->m_sName + "[" + std::to_string(nSlot) + "]";
    m_nLengthMinusOne = pKartaHelper->m_nExtraPeriods;
    m_pHodina = pKartaHelper->m_pHodinaHelper->m_pHodina;
    Init();
}

int CParameterKartaUcebna::ComputeValueCount() const { return m_Ucebne.GetCount(); }

int CParameterKartaUcebna::GetDocumentValue() const {
    CUcebnaHelper* pUcebna = m_pKartaHelper->GetRoom(m_nSlot);
    return pUcebna ? m_Ucebne.Find(pUcebna) : -1;
}

void CParameterKartaUcebna::ApplyToDocument(int nValue) { m_pKartaHelper->SetRoom(m_nSlot, GetUcebnaAt(nValue)); }

CUcebnaHelper* CParameterKartaUcebna::GetUcebnaAt(int nValue) const {
    return nValue >= 0 && nValue < m_Ucebne.GetCount() ? static_cast<CUcebnaHelper*>(m_Ucebne.GetAt(nValue)) : nullptr;
}

int CParameterKartaUcebna::GetValuePenalty(int nValue) {
    // The room's area is asked about a week, day and period, so the card needs a place before this
    // can answer above 0.
    if (m_nValue >= 0 || nValue < 0 || !m_pKartaHelper->IsPlaced()) return 0;
    CUcebnaHelper* pUcebna = GetUcebnaAt(nValue);
    CPlocha* pPlocha = pUcebna ? pUcebna->GetOwnPlocha() : nullptr;
    if (!pPlocha) return 0;
    return pPlocha->MaxCheckResult(this, m_pKartaHelper->m_pHodinaHelper->m_nTerm, m_pKartaHelper->GetWeekKey(),
                                   m_pKartaHelper->GetDayKey(), m_pKartaHelper->GetPeriod());
}

std::string CParameterKartaUcebna::GetValueText(int nValue) const {
    const CUcebnaHelper* pUcebna = GetUcebnaAt(nValue);
    return (pUcebna ? pUcebna->m_sName : std::string("NULL")) + "(" + std::to_string(nValue) + ")";
}
