/*
 * Holds a student's group choice for one course request as two kinds of decision variable, one for
 * the request as a whole and one for a single term. Both point at the option list of the same
 * request helper, and the small functions at the top translate between an option index and a group
 * number. The helper stores the chosen group; applying a value changes it there and notifies the
 * helper. The request-wide variable also judges a tentative group, by testing the placed cards of
 * that group's lessons against the student's own area.
 */
#include "engine/model/CParameterSeminarZiakPredmet.h"

#include <algorithm>

#include "engine/expressions/CPlocha.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CParameterKartaPozicia.h"
#include "engine/model/CZiakHelper.h"
#include "engine/model/CZiakSeminarPredmetHelper.h"
#include "students/CZiakPredmet.h"

IMPLEMENT_DYNAMIC(CParameterSeminarZiakPredmet, CParameter)
IMPLEMENT_DYNAMIC(CParameterZiakPredmetTermSectionOverride, CParameter)

namespace {

/// The index of the group among the options, -1 when absent.
int SeminarOptionIndex(const std::vector<int>& options, int nGroup) {
    // The first match wins. With options {0, 3, 5}, group 5 gives index 2 and group 4 gives -1.
    const auto it = std::find(options.begin(), options.end(), nGroup);
    return it == options.end() ? -1 : static_cast<int>(it - options.begin());
}

/// The option's group number, or the fallback word, then "(" value ")".
std::string SeminarOptionText(const std::vector<int>& options, int nValue, const char* pszNone) {
    std::string text = pszNone;
    if (nValue >= 0 && static_cast<std::size_t>(nValue) < options.size()) text = std::to_string(options[static_cast<std::size_t>(nValue)]);
    return text + "(" + std::to_string(nValue) + ")";
}

/// The group an option index stands for: -1 for a negative index or one outside the options.
int SeminarOptionGroup(const std::vector<int>& options, int nValue) {
    // Group 0 is a real option, so a missing one is reported as -1 and callers must not treat the
    // two alike.
    return nValue >= 0 && static_cast<std::size_t>(nValue) < options.size() ? options[static_cast<std::size_t>(nValue)] : -1;
}

}  // namespace

// --- the seminar group ---------------------------------------------------------------------------

CParameterSeminarZiakPredmet::CParameterSeminarZiakPredmet(CZiakSeminarPredmetHelper* pHelper)
    : CParameter(pHelper, ParameterTypeSeminarZiakPredmet), m_pSeminarHelper(pHelper), m_pOptions(&pHelper->m_SectionKeys) {
    // The helper gets a pointer back to this variable, while m_pOptions points into the helper's
    // own list, so that list must outlive the variable.
    pHelper->m_pChoice = this;
    m_sName = "ZiakPredmetVyber: " + pHelper->m_sName;
    if (pHelper->m_nStatus == 4) m_CheckPrideleny.SetRequired(false);
    // With options {1, 2, 0} this is 2, the index of group 0 and not the group number.
    m_nNoPositionValue = SeminarOptionIndex(*m_pOptions, 0);
    Init();
}

int CParameterSeminarZiakPredmet::ComputeValueCount() const { return static_cast<int>(m_pOptions->size()); }

int CParameterSeminarZiakPredmet::GetDocumentValue() const {
    const int nGroup = m_pSeminarHelper->m_nDefaultSection;
    return nGroup < 0 ? -1 : SeminarOptionIndex(*m_pOptions, nGroup);
}

void CParameterSeminarZiakPredmet::ApplyToDocument(int nValue) {
    // Groups are compared, not indexes: an index outside the options becomes -1, which changes
    // nothing when no group is held.
    const int nTarget = SeminarOptionGroup(*m_pOptions, nValue);
    int& nCurrent = m_pSeminarHelper->m_nDefaultSection;
    if (nTarget == nCurrent) return;
    // nCurrent refers to the helper's own field, so listeners already see -1 during the first
    // notification. Going from group 1 to group 2 notifies twice, with -1 and then with 2; going
    // from -1 to 2 notifies once.
    if (nCurrent >= 0) {
        nCurrent = -1;
        m_pSeminarHelper->NotifyChoiceChanged();
    }
    nCurrent = nTarget;
    m_pSeminarHelper->NotifyChoiceChanged();
}

int CParameterSeminarZiakPredmet::GetValuePenalty(int nValue) {
    if (GetValue() >= 0 || nValue < 0) return 0;
    // An option without a matching entry in the helper, such as one it has no lessons for, raises
    // no objection.
    CZiakSeminarPredmetHelperMoznost* pMoznost = m_pSeminarHelper->FindMoznost(SeminarOptionGroup(*m_pOptions, nValue));
    CZiakHelper* pZiak = m_pSeminarHelper->m_pZiakHelper;
    if (!pMoznost || !pZiak) return 0;
    CPlocha* pOwn = pZiak->GetOwnPlocha();
    if (!pOwn) return 0;
    int nPenalty = 0;
    for (CObject* p : pMoznost->m_Hodiny) {
        auto* pHodina = pZiak->m_pGenerator->GetHelperAs<CHodinaHelper>(p);
        if (!pHodina) continue;
        for (CObject* q : pHodina->m_Karty) {
            auto* pKarta = static_cast<CKartaHelper*>(q);
            CParameterKartaPozicia* pPozicia = pKarta->m_pPozicia;
            // An unplaced card has no position to test yet, so a group with no placed cards gets
            // 0.
            if (!pPozicia || pPozicia->GetValue() < 0) continue;
            const SKartaPlacement placement = pKarta->GetPlacement();
            // The area is asked on behalf of the card's position variable, not this one. Answers
            // are combined by maximum and not added: 0, 2 and 1000001 give 1000001, so the hardest
            // objection decides.
            nPenalty = std::max(nPenalty, pOwn->MaxCheckResult(pPozicia, placement.m_nTermMask, placement.m_nWeekMask,
                                                               placement.m_nDayMask, placement.m_nFirstPeriod));
        }
    }
    return nPenalty;
}

std::string CParameterSeminarZiakPredmet::GetValueText(int nValue) const {
    return SeminarOptionText(*m_pOptions, nValue, "neprideleny");
}

// --- the term-section override --------------------------------------------------------------------

CParameterZiakPredmetTermSectionOverride::CParameterZiakPredmetTermSectionOverride(CZiakSeminarPredmetHelper* pHelper, int nTerm)
    : CParameter(pHelper, ParameterTypeTermSectionOverride), m_pSeminarHelper(pHelper), m_nTerm(nTerm),
      m_pOptions(&pHelper->m_SectionKeys) {
    // The table grows just far enough to hold this term, and new entries start as null. Term 2 on
    // an empty table makes three entries, the first two null, and the name below shows #3.
    const auto nIndex = static_cast<std::size_t>(std::max(nTerm, 0));
    if (pHelper->m_Overrides.size() <= nIndex) pHelper->m_Overrides.resize(nIndex + 1, nullptr);
    pHelper->m_Overrides[nIndex] = this;
    m_sName = "ZiakPredmetTermSectionOverrideVyber#" + std::to_string(nTerm + 1) + ": " + pHelper->m_sName;
    Init();
}

int CParameterZiakPredmetTermSectionOverride::ComputeValueCount() const { return static_cast<int>(m_pOptions->size()); }

int CParameterZiakPredmetTermSectionOverride::GetDocumentValue() const {
    const int nGroup = m_pSeminarHelper->GetTermGroup(m_nTerm);
    if (nGroup < 0) return -1;
    // Unlike the request-wide variable, a group missing from the options reads as the first
    // option. With options {1, 2}, group 7 gives 0, while a negative group has already returned
    // -1.
    return std::max(SeminarOptionIndex(*m_pOptions, nGroup), 0);
}

void CParameterZiakPredmetTermSectionOverride::ApplyToDocument(int nValue) {
    const int nTarget = SeminarOptionGroup(*m_pOptions, nValue);
    // The change is made in one step, with no -1 in between, so listeners are notified once and
    // only when the term's group differs.
    if (m_pSeminarHelper->GetTermGroup(m_nTerm) == nTarget) return;
    m_pSeminarHelper->SetTermGroup(m_nTerm, nTarget);
    m_pSeminarHelper->NotifyChoiceChanged();
}

std::string CParameterZiakPredmetTermSectionOverride::GetValueText(int nValue) const {
    return SeminarOptionText(*m_pOptions, nValue, "???CHYBA???");
}
