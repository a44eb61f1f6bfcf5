/*
 * Turns the students' course requests and the section sizes into checks over integer nodes, and
 * words the findings when those checks are broken. The request rules read choice variables through
 * a seminar helper, combine their nodes by minimum or sum, and watch the result against an allowed
 * value. The section rule first settles a minimum and a maximum, then places several checks of
 * differing importance on the lesson's own area. Check pointers stay null where a constructor sets
 * up no such check, so the reporting code tests them before use. Checks have to exist before
 * PrepareChecks is called.
 */
#include "engine/constraints/StudentConstraints.h"

#include <algorithm>
#include <cmath>

#include "core/Importance.h"
#include "engine/constraints/CChybaItem.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CCheckConstruct.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerMinMax.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CParameterSeminarZiakPredmet.h"
#include "engine/model/CTriedaHelper.h"
#include "engine/model/CTriedaPredmetHelper.h"
#include "engine/model/CZiakHelper.h"
#include "engine/model/CZiakSeminarPredmetHelper.h"
#include "engine/model/GeneratorNames.h"
#include "lessons/CHodina.h"
#include "model/CRok.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"

IMPLEMENT_DYNAMIC(CPodmZiakPredmetPrideleny, CPodmienkaParameterPrideleny)
IMPLEMENT_DYNAMIC(CPodmHodinaPridelenychZiakov, CPodmienka)
IMPLEMENT_DYNAMIC(CPodmTermSectionOverride, CPodmienka)

namespace {

/// 1 while the request sits in no section: the value node of the option without a group,
/// or the variable's unassigned node when there is no such option.
CSInteger* StudentNoSectionNode(CZiakSeminarPredmetHelper* pHelper) {
    CParameterSeminarZiakPredmet* pChoice = pHelper->m_pChoiceVariable;
    // Value nodes are addressed by option index, not by group number, so group 0 is translated
    // first. A null result is expected here and selects the unassigned node instead.
    CSInteger* pNode = pChoice->GetValueNode(pHelper->IndexOfGroup(0));
    return pNode ? pNode : pChoice->GetUnassignedNode();
}

/// A check that watches the node, linked with the area, acceptance bound 1 and the importance
/// with the halved acceptance range.
CCheck* StudentWatchCheck(CPodmienka* pPodmienka, CSInteger* pNode, int nAllowed, const CFastObList& plochy, int nImportance) {
    auto* pCheck = new CCheck(pPodmienka);
    for (CObject* p : plochy) pCheck->AddPlocha(static_cast<CPlocha*>(p));
    pCheck->m_Plochy.AppendUnique(plochy);
    // The node may go up to nAllowed without breaking the check. With 0, a node that turns 1 is a
    // violation; with 1, a sum is broken from 2 upwards.
    pCheck->WatchNode(pNode, nAllowed);
    pCheck->m_nMaxRelaxation = 1;
    pCheck->SetImportance(nImportance, 2);
    return pCheck;
}

/// The caption of the class-subject of a request's helper (short name and name).
std::string StudentRequestCaption(CZiakSeminarPredmetHelper* pHelper) {
    // The helper may have no class, and the class may have no entry for the subject. Both cases
    // end in the subject's own caption, so the request can still be named in a report.
    CTriedaPredmetHelper* pTriedaPredmet =
        pHelper->m_pTrieda ? pHelper->m_pTrieda->GetTriedaPredmetHelper(pHelper->m_pRequest->m_pPredmet, false) : nullptr;
    if (pTriedaPredmet && pTriedaPredmet->m_pObject) return GetObjectCaption(pTriedaPredmet->m_pObject, 2);
    return GetObjectCaption(pHelper->m_pRequest->m_pPredmet, 2);
}

}  // namespace

// --- a request assigned ---------------------------------------------------------------------------

CPodmZiakPredmetPrideleny::CPodmZiakPredmetPrideleny(CZiakSeminarPredmetHelper* pHelper)
    : CPodmienkaParameterPrideleny(pHelper, pHelper->m_pChoiceVariable), m_pSeminarHelper(pHelper) {
    m_sName = "CPodmZiakPredmetPrideleny";
    // The status decides which checks are built below: 0 to 4 ask for an assignment, 6 forbids
    // one, and other values get no check from this constructor.
    const int nStatus = pHelper->m_nStatus;
    SetUINameId(nStatus == 6 ? "#3494" : pHelper->m_Alternatives.IsEmpty() ? "#3493" : "#3495");
    m_sNastav = "ziak";
    m_pNastavObject = pHelper->m_pRequest->m_pZiak;
    m_bDetailedReport = false;

    CTriedaPredmetHelper* pTriedaPredmet =
        pHelper->m_pTrieda ? pHelper->m_pTrieda->GetTriedaPredmetHelper(pHelper->m_pRequest->m_pPredmet, false) : nullptr;
    // Statuses 4 to 7 may do without a lesson. With no lessons for the class-subject, status 3 or
    // 8 enters the branch below, while 4 or 6 does not.
    const bool bNeedsLesson = nStatus < 4 || nStatus > 7;
    if (bNeedsLesson && (!pTriedaPredmet || pTriedaPredmet->m_Hodiny.IsEmpty())) {
        AddZlavaKey(1);
        pHelper->m_pChoiceVariable->m_CheckPrideleny.SetRequired(true);
    }

    CFastObList own;
    own.Add(pHelper->GetOwnPlocha());
    CSIEkvivalenciaPool* pPool = pHelper->m_pGenerator->GetEkvivalenciaPool();
    if (nStatus >= 0 && nStatus <= 4) {
        // The status doubles as the importance of this check. It watches the request alone, so it
        // is broken even when an alternative has been assigned in its place; the strict pair below
        // judges the group as a whole.
        m_pAssignedCheck = StudentWatchCheck(this, StudentNoSectionNode(pHelper), 0, own, nStatus);
        if (!pHelper->m_Alternatives.IsEmpty()) {
            CFastObList plochy = own;
            // Both lists start with the request itself and then take its alternatives, so the two
            // group checks range over the same requests, seen once as "no section" and once as
            // "assigned".
            CFastObList noSection;
            CFastObList assigned;
            noSection.Add(StudentNoSectionNode(pHelper));
            assigned.Add(pHelper->m_pVybrany);
            for (CObject* p : pHelper->m_Alternatives) {
                auto* pAlternative = static_cast<CZiakSeminarPredmetHelper*>(p);
                plochy.Add(pAlternative->GetOwnPlocha());
                noSection.Add(StudentNoSectionNode(pAlternative));
                assigned.Add(pAlternative->m_pVybrany);
            }
            // The minimum of the no-section nodes is 1 only when all of them are 1. For a request
            // with two alternatives, 1,1,1 gives 1 and breaks the check, while 0,1,1 gives 0 and
            // satisfies it.
            m_pAtLeastOneCheck = StudentWatchCheck(this, CreateMinNode(pPool, STypY, noSection, &m_lstNodes), 0, plochy,
                                                   ImportanceStrict);
            // The sum counts the assigned requests of the group and may reach 1. Together with the
            // minimum above this leaves exactly one: none assigned fails there, two assigned give
            // 2 and fail here.
            m_pAtMostOneCheck = StudentWatchCheck(this, CreateSumNode(pPool, STypY, assigned, &m_lstNodes), 1, plochy,
                                                  ImportanceStrict);
        }
    } else if (nStatus == 6) {
        // Here the assigned node itself is watched with 0 allowed, the reverse of the no-section
        // node used for statuses 0 to 4.
        m_pExcludedCheck = StudentWatchCheck(this, pHelper->m_pVybrany, 0, own, ImportanceStrict);
    }
}

// Picks one text by priority: no alternative assigned, too many assigned, the request unassigned,
// the request assigned although excluded. The rows and captions that follow are added in all
// cases, even when none of the checks is broken.
void CPodmZiakPredmetPrideleny::ReportErrors(CChybaItem& item) {
    CZiakSeminarPredmetHelper* pHelper = m_pSeminarHelper;
    CFastObList lessons;
    lessons.AppendUnique(pHelper->m_Hodiny);
    for (CObject* p : pHelper->m_Alternatives) {
        auto* pAlternative = static_cast<CZiakSeminarPredmetHelper*>(p);
        CTriedaPredmetHelper* pTriedaPredmet =
            pAlternative->m_pTrieda ? pAlternative->m_pTrieda->GetTriedaPredmetHelper(pAlternative->m_pRequest->m_pPredmet, false)
                                    : nullptr;
        // Alternatives contribute the lessons of their whole class-subject, whereas the request
        // itself contributes the lessons held by its own helper.
        if (pTriedaPredmet) lessons.AppendUnique(pTriedaPredmet->m_Hodiny);
    }
    CSInteger* pHighlight = nullptr;
    const bool bNoneOfAlternatives = m_pAtLeastOneCheck && !m_pAtLeastOneCheck->IsSatisfied();
    const bool bTooManyAlternatives = m_pAtMostOneCheck && !m_pAtMostOneCheck->IsSatisfied();
    // The rule's name says what must hold; a broken rule's finding says what is wrong.
    if (bNoneOfAlternatives)
        item.m_Text = TranslateText("#6131");
    else if (bTooManyAlternatives)
        item.m_Text = TranslateText("#6132");
    if (!bNoneOfAlternatives && !bTooManyAlternatives) {
        // m_pCheck comes from the base class and may be null, as may m_pAssignedCheck; either one
        // being broken counts as the request not being assigned.
        if ((m_pCheck && !m_pCheck->IsSatisfied()) || (m_pAssignedCheck && !m_pAssignedCheck->IsSatisfied())) {
            item.m_Text = TranslateText("#3494");
            CMiniHelper* pPredmet = pHelper->m_pGenerator->GetHelperFor(pHelper->m_pRequest->m_pPredmet);
            CPlocha* pArea = pPredmet ? pPredmet->FindOrCreatePlocha(lessons) : nullptr;
            // The aggregate is highlighted only if its maximum is not 0. Otherwise pHighlight
            // stays null and the rows below are added with bFlag set.
            if (CSInteger* pPos = pArea ? pArea->GetAggregate(PAK_POS) : nullptr; pPos && pPos->GetMaxValue() != 0)
                pHighlight = pPos;
            // This replaces the text set above as soon as one alternative's assigned node can be
            // above 0, so the order of the two assignments matters.
            for (CObject* p : pHelper->m_Alternatives)
                if (static_cast<CZiakSeminarPredmetHelper*>(p)->m_pVybrany->GetMaxValue() > 0) item.m_Text = TranslateText("#3935");
        } else if (m_pExcludedCheck && !m_pExcludedCheck->IsSatisfied()) {
            item.m_Text = TranslateText("#6133");
            // For an excluded request the area is looked up on the student's helper, not on the
            // subject's as in the branch above.
            CPlocha* pArea = pHelper->m_pZiakHelper ? pHelper->m_pZiakHelper->FindOrCreatePlocha(lessons) : nullptr;
            if (CSInteger* pPos = pArea ? pArea->GetAggregate(PAK_POS) : nullptr; pPos && pPos->GetMaxValue() != 0)
                pHighlight = pPos;
        }
    }
    const bool bFlag = pHighlight == nullptr;
    item.AddRowForObject(pHelper->m_pRequest, &lessons, nullptr, nullptr, bFlag, pHighlight);
    if (pHelper->m_pTrieda) item.AddRowForObject(pHelper->m_pTrieda, &lessons, nullptr, nullptr, bFlag, pHighlight);
    item.AppendMessage(StudentRequestCaption(pHelper), 0);
    if (!pHelper->m_Alternatives.IsEmpty()) {
        item.AppendMessage("Alternatives:", 0);
        for (CObject* p : pHelper->m_Alternatives)
            item.AppendMessage("  " + StudentRequestCaption(static_cast<CZiakSeminarPredmetHelper*>(p)), 0);
    }
}

void AddZiakPredmetConstraints(CZiakSeminarPredmetHelper* pHelper) {
    auto* pPodmienka = new CPodmZiakPredmetPrideleny(pHelper);
    // Called after the constructor has finished, because the checks it prepares are created there.
    pPodmienka->PrepareChecks(0);
    if (pHelper->HasTermOverride()) new CPodmTermSectionOverride(pHelper);
}

// --- sections by term -------------------------------------------------------------------------------

CPodmTermSectionOverride::CPodmTermSectionOverride(CZiakSeminarPredmetHelper* pHelper)
    : CPodmienka(pHelper), m_pSeminarHelper(pHelper) {
    m_sName = "CPodmTermSectionOverride";
    m_sUINazov = "Term section override";
    m_pNastavObject = pHelper->m_pRequest->m_pPredmet;
    m_sNastav = "constraints";
    CSIEkvivalenciaPool* pPool = pHelper->m_pGenerator->GetEkvivalenciaPool();
    CFastObList first;
    CFastObList assigned;
    // Collects two nodes per term variable: the one of its option at index 0, skipped when there
    // is none, and the one telling that the variable is assigned.
    for (CParameterNetworkBase* pTerm : pHelper->m_Overrides) {
        auto* pVariable = static_cast<CParameter*>(pTerm);
        if (!pVariable) continue;
        if (CSInteger* pNode = pVariable->GetValueNode(0)) first.Add(pNode);
        assigned.Add(pVariable->GetAssignedNode());
    }
    // Without term variables both check pointers stay null, which ReportErrors relies on when it
    // tests m_pOverrideCheck.
    if (assigned.IsEmpty()) return;
    CPlocha* pOwn = pHelper->GetOwnPlocha();
    m_pOverrideCheck = new CCheck(this);
    m_pOverrideCheck->AddPlocha(pOwn);
    // With 0 allowed, a single term on its first option is enough to break this strict check.
    m_pOverrideCheck->WatchNode(CreateSumBoolNode(pPool, STypY, first, &m_lstNodes), 0);
    m_pOverrideCheck->SetImportance(ImportanceStrict);
    m_pStabilityCheck = new CCheck(this);
    m_pStabilityCheck->AddPlocha(pOwn);
    // Terms with an assigned variable count against an allowance of 0, so each departure from the
    // request's own section has a price, though at low importance and with a wide relaxation
    // range.
    m_pStabilityCheck->WatchNode(CreateSumBoolNode(pPool, STypY, assigned, &m_lstNodes), 0);
    m_pStabilityCheck->m_nMaxRelaxation = 100;
    m_pStabilityCheck->SetImportance(ImportanceLow);
}

// The detail text is written whether or not the check is broken. Terms are numbered from 1 and a
// negative group prints as a dash, so groups 2 and none give "1: 2" and "2: -".
void CPodmTermSectionOverride::ReportErrors(CChybaItem& item) {
    if (m_pOverrideCheck && !m_pOverrideCheck->IsSatisfied()) item.m_TextAppend = TranslateText("#2098");
    std::string text;
    for (std::size_t t = 0; t < m_pSeminarHelper->m_Overrides.size(); ++t) {
        const int nGroup = m_pSeminarHelper->GetTermGroup(static_cast<int>(t));
        text += std::to_string(t + 1) + ": " + (nGroup < 0 ? std::string("-") : std::to_string(nGroup)) + "\r\n";
    }
    item.m_TextDetaily = text;
}

// --- students in a section ---------------------------------------------------------------------------

SSekciaLimity CPodmHodinaPridelenychZiakov::ComputeLimits(const CHodina& hodina, double fRatio, int nTolerance, bool bUseMin) {
    SSekciaLimity limits;
    // One limit set on the lesson is enough to use both of its values. A lesson with maximum 20
    // and minimum -1 gets no minimum, even if its subject has one.
    if (hodina.m_nMinStudents >= 0 || hodina.m_nMaxStudents >= 0) {
        limits.m_nMin = hodina.m_nMinStudents;
        limits.m_nMax = hodina.m_nMaxStudents;
        limits.m_pszHelp = "hodina";
        return limits;
    }
    const CPredmet* pPredmet = hodina.m_pPredmet;
    if (pPredmet && (pPredmet->m_nMaxStudents >= 0 || pPredmet->m_nMinStudents >= 0)) {
        limits.m_nMin = pPredmet->m_nMinStudents;
        limits.m_nMax = pPredmet->m_nMaxStudents;
        limits.m_pszHelp = "hodina/predmetconstraints";
        return limits;
    }
    limits.m_pszHelp = "hodina/predmetconstraints/seminareadv";
    // A negative ratio means there is none, so both limits keep their default of -1 and the
    // constructor creates no limit checks from them.
    if (fRatio < 0) return limits;
    const double t = nTolerance / 100.0;
    // A small allowance keeps a ratio that is exact in decimals (10.4 x 1.2 = 12.48) from
    // rounding across an integer by the binary error of the product.
    limits.m_nMax = static_cast<int>(std::ceil(fRatio * (1.0 + t) - 1e-9));
    // Ratio 10.4 with tolerance 20 gives a maximum of ceil(12.48) = 13 and a minimum of
    // floor(8.32) = 8. A tolerance above 100 would make the factor negative, so it is held at 0
    // and the minimum becomes 0.
    if (bUseMin) limits.m_nMin = static_cast<int>(std::floor(fRatio * std::max(0.0, 1.0 - t) + 1e-9));
    return limits;
}

CPodmHodinaPridelenychZiakov::CPodmHodinaPridelenychZiakov(CHodinaHelper* pHodina, bool bUseMin, double fRatio)
    : CPodmienka(pHodina), m_pHodina(pHodina), m_fRatio(fRatio) {
    m_sName = "CPodmHodinaPridelenychZiakov";
    SetUINameId("#3496");
    m_pNastavObject = pHodina->m_pHodina;
    CAlgoritmus* pAlgoritmus = pHodina->m_pGenerator;
    const SSekciaLimity limits =
        ComputeLimits(*pHodina->m_pHodina, fRatio, pAlgoritmus->GetRok()->m_nSekciaTolerancia, bUseMin);
    m_sNastav = limits.m_pszHelp;
    m_nMin = limits.m_nMin;
    m_nMax = limits.m_nMax;
    // The soft bounds lie outside the limits by the configured slack: minimum 10 with slack 2
    // gives 8. A negative slack or a missing limit leaves the bound at -1, and then no strict
    // check is made.
    if (pAlgoritmus->lessonstrictmaxundercapacity >= 0 && m_nMin >= 0) m_nSoftMin = m_nMin - pAlgoritmus->lessonstrictmaxundercapacity;
    if (pAlgoritmus->lessonstrictmaxovercapacity >= 0 && m_nMax >= 0) m_nSoftMax = m_nMax + pAlgoritmus->lessonstrictmaxovercapacity;

    CPlocha* pOwn = pHodina->GetOwnPlocha();
    // A minimum of 0 can't be missed and needs no check, while a maximum of 0 is a real limit,
    // hence the different comparisons for the two sides.
    if (m_nMin > 0) {
        CCheck* pCheck = CreateCheckForNode(this, CheckTypeMinStudents, pOwn, m_nMin);
        pCheck->SetImportance(ImportanceHigh);
        if (m_nSoftMin > 0) {
            // With a slack of 0 both bounds coincide, so the same check is reused and its
            // importance is raised to strict instead of adding a second check with the same limit.
            CCheck* pSoft =
                m_nSoftMin == m_nMin ? pCheck : CreateCheckForNode(this, CheckTypeMinStudents, pOwn, m_nSoftMin);
            pSoft->SetImportance(ImportanceStrict);
        }
    }
    if (m_nMax >= 0) {
        CCheck* pCheck = CreateCheckForNode(this, CheckTypeMaxStudents, pOwn, m_nMax);
        pCheck->SetImportance(ImportanceHigh);
        if (m_nSoftMax >= 0) {
            CCheck* pSoft =
                m_nSoftMax == m_nMax ? pCheck : CreateCheckForNode(this, CheckTypeMaxStudents, pOwn, m_nSoftMax);
            pSoft->SetImportance(ImportanceStrict);
        }
    }
    // Limits that contradict each other, such as minimum 12 and maximum 10, are marked with key 1,
    // since no number of students can meet both.
    if (m_nMin > 0 && m_nMax >= 0 && m_nMax < m_nMin) AddZlavaKey(1);
    // Balancing is separate from the limits and applies even if these come from the lesson or the
    // subject. A ratio of 10.4 aims at no more than 11 students; the small allowance keeps an
    // exact 12 from becoming 13.
    if (fRatio >= 0)
        CreateCheckForNode(this, CheckTypeMaxStudents, pOwn, static_cast<int>(std::ceil(fRatio - 1e-9)))
            ->SetImportance(ImportanceOptimize);
    PrepareChecks(4096);
}

void CPodmHodinaPridelenychZiakov::ReportErrors(CChybaItem& item) {
    CSInteger* pAssigned = m_pHodina->GetAssignedStudents();
    // A lesson without a counter of assigned students is reported as 0.
    item.AppendMessage(TranslateText("#2604") + ": " + std::to_string(pAssigned ? pAssigned->GetValue(0) : 0), 0);
}
