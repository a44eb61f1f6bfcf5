/*
 * Turns the placement rules into checks: constructors pick an aggregate node of a card, lesson,
 * room or area, hang a check with a limit on it and set its weight. Where the rule may not apply,
 * an Add function comes first: it returns null when its group is off or nothing can break the
 * rule, and otherwise builds the constraint, most of them followed by PrepareChecks with the
 * group's key. The search can also ask CheckPlacement about a position before a card goes there.
 * ReportErrors works the other way round, from failed checks or stored cards back to the texts and
 * rows the user sees.
 */
#include "engine/constraints/PlacementConstraints.h"

#include "core/Importance.h"
#include "engine/constraints/CChybaItem.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CParameterKartaPozicia.h"
#include "engine/model/CParameterKartaUcebna.h"
#include "engine/model/CUcebnaHelper.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CDraftZlavaObject.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"

IMPLEMENT_DYNAMIC(CPodmKartaUmiestnena, CPodmienkaParameterPrideleny)
IMPLEMENT_DYNAMIC(CPodmDvojhodinovkaCezPrestavku, CPodmienka)
IMPLEMENT_DYNAMIC(CPodmDveKartyNaPozicii, CPodmienka)
IMPLEMENT_DYNAMIC(CPodmUcebnaViacKarietNaPozicii, CPodmienka)
IMPLEMENT_DYNAMIC(CPodmOtaznikovaPozicia, CPodmienka)
IMPLEMENT_DYNAMIC(CPodmOtaznikyOptimize, CPodmienka)
IMPLEMENT_DYNAMIC(CPodmKrizikovaPozicia, CPodmienka)
IMPLEMENT_DYNAMIC(CPodmW_UcebnaBezVyberu, CPodmWarning)

// --- card placed ---------------------------------------------------------------------------------

CPodmKartaUmiestnena::CPodmKartaUmiestnena(CKartaHelper* pKartaHelper)
    : CPodmienkaParameterPrideleny(pKartaHelper, pKartaHelper->m_pPozicia), m_pKartaHelper(pKartaHelper) {
    // The position variable goes to the base class and each room slot gets a parameter check of
    // its own, so ReportErrors can tell a missing position from a missing room by the variable a
    // failed check refers to.
    m_sName = "CPodmKartaUmiestnena";
    SetUINameId("#3497");
    for (int i = 0; i < pKartaHelper->m_nRoomSlotCount; ++i)
        CreateParameterCheck(this, pKartaHelper->GetRoomSlot(i)->m_pParameter);
    // A lesson that may stay unplaced can have a node for having no position. Holding it at 0 with
    // strict importance keeps the card from ending there. Without that option or that node
    // m_pNotPlacedCheck stays null.
    if (pKartaHelper->m_pHodinaHelper->m_bMozeNeumiestnit) {
        if (CSInteger* pNowhere = pKartaHelper->GetNoPositionValueNode()) {
            m_pNotPlacedCheck = CreateNodeCheck(this, pNowhere, 0);
            m_pNotPlacedCheck->SetImportance(ImportanceStrict);
        }
    }
    m_bDetailedReport = false;
}

void CPodmKartaUmiestnena::ReportErrors(CChybaItem& item) {
    bool bPosition = false;
    bool bRoom = false;
    bool bAny = false;
    // Looks at each failed check and collects what is missing; bAny also covers failures that are
    // neither a position nor a room, so the card's row still learns that something failed.
    for (CObject* p : m_lstChecks) {
        auto* pCheck = static_cast<CCheck*>(p);
        if (pCheck->IsSatisfied()) continue;
        bAny = true;
        // This check is recognised by its pointer, because it watches a node. The others are told
        // apart by the type of their variable; a parameter object of another class makes the cast
        // null and sets neither flag.
        if (pCheck == m_pNotPlacedCheck) bPosition = true;
        if (auto* pVariable = dynamic_cast<CParameterNetworkBase*>(pCheck->m_pParamObject)) {
            if (pVariable->m_nTyp == ParameterTypeKartaPozicia) bPosition = true;
            if (pVariable->m_nTyp == ParameterTypeKartaUcebna) bRoom = true;
        }
    }
    // The position goes first: a card with neither position nor room gets one text, about the
    // position. With neither flag set the item's text is left as it came.
    if (bPosition)
        item.m_Text = TranslateText("#3498");
    else if (bRoom)
        item.m_Text = TranslateText("#3499");
    item.AddRowForObject(m_pKartaHelper, nullptr, nullptr, nullptr, bAny);
}

// --- double lesson across a break -------------------------------------------------------------------

CPodmDvojhodinovkaCezPrestavku::CPodmDvojhodinovkaCezPrestavku(CHodinaHelper* pHodinaHelper)
    : CPodmienka(pHodinaHelper), m_pHodinaHelper(pHodinaHelper), m_pBreak(pHodinaHelper->GetBigBreakNode()) {
    m_sName = "CPodmDvojhodinovkaCezPrestavku";
    SetUINameId("#2744");
    m_sNastav = "constraints";
    m_pNastavObject = pHodinaHelper->m_pPredmet;
    CSInteger* pPos = pHodinaHelper->GetAggregate(PAK_POS);
    CSInteger* pFirst = pHodinaHelper->GetAggregate(PAK_FIRSTPOS);
    // Without the break node or one of the aggregates no check is made. CheckPlacement depends on
    // m_pBreak alone, so it can still reject positions when just an aggregate is missing.
    if (!m_pBreak || !pPos || !pFirst) return;
    // 2 exactly where a period that continues a card falls right after a break.
    auto* pSum = new CSIntegerSumH(&m_lstNodes);
    // For a card on periods 3 and 4 the position node is 1 at both and the first-position node is
    // 1 at 3, so their difference is 0 at 3 and 1 at 4. A break before 4 makes the sum 2, above
    // the check's limit of 1; a break before 3 makes it 1, which is allowed.
    pSum->BindPool(pHodinaHelper->m_pGenerator->GetEkvivalenciaPool());
    pSum->AddSource(pPos);
    pSum->AddNegativeSource(pFirst);
    pSum->AddSource(m_pBreak);
    auto* pCheck = new CCheck(this);
    pCheck->WatchNode(pSum, 1);
    pCheck->AddPlocha(pHodinaHelper->GetOwnPlocha());
    pCheck->m_nTyp = CheckTypeCustom;
    pCheck->RegisterWithHelpers();
    pCheck->SetImportance(ImportanceStrict);
    pHodinaHelper->AddNamedObject(m_sName + ".sum", pSum);
}

int CPodmDvojhodinovkaCezPrestavku::CheckPlacement(CCheck*, CParameterBase* pVariable, int nTermMask, int nWeekMask,
                                                   int nDayMask, int nFirstPeriod) {
    // A card of one period has nothing after its first period, so it can't run across a break.
    if (!m_pBreak || !pVariable || pVariable->m_nLengthMinusOne <= 0) return RejectNone;
    // Applies the rule of the constructor's check before the card is placed. A card of three
    // periods starting at 2 has m_nLengthMinusOne 2, so periods 3 and 4 are looked at; the first
    // period is left out because a break just before the card is allowed.
    const int nMax = m_pBreak->GetMaxOverDays(nTermMask, nWeekMask, nDayMask, nFirstPeriod + 1, pVariable->m_nLengthMinusOne);
    return nMax > 0 ? RejectDoubleOverBreak : RejectNone;
}

// --- two cards at one position ----------------------------------------------------------------------

CPodmDveKartyNaPozicii::CPodmDveKartyNaPozicii(CPlocha* pPlocha, int) : CPodmienka(pPlocha->m_pHelper) {
    m_sName = "CPodmDveKartyNaPozicii";
    SetUINameId("#3501");
    CHelper* pHelper = pPlocha->m_pHelper;
    CCheck* pCheck = nullptr;
    // With no sub-areas each card counts by itself and a plain limit of 1 on the area is enough.
    // Otherwise the sum has to be built by hand.
    if (pHelper->m_Podplochy.IsEmpty()) {
        pCheck = CreateCheckForNode(this, CheckTypeMaxCardsAtPosition, pPlocha, 1);
    } else {
        CSIEkvivalenciaPool* pPool = pPlocha->m_pAlgoritmus->GetEkvivalenciaPool();
        // The boolean sum is 1 at a position however many sub-areas have a card there, which is
        // what lets their lessons run together.
        auto* pTogether = new CSIntegerSumBoolH(&m_lstNodes);
        pTogether->BindPool(pPool);
        // Starts as a copy of the helper's lessons and loses those found in a sub-area. What
        // remains may not share a position with anything, so it is added as an ordinary sum: two
        // sub-areas together give 1, and a remaining lesson beside them makes 2, over the limit of
        // 1.
        CFastObList rest(pHelper->m_Hodiny);
        for (CObject* p : pHelper->m_Podplochy) {
            auto* pSub = static_cast<CPlocha*>(p);
            if (CSInteger* pPos = pSub->GetAggregate(PAK_POS)) pTogether->AddSource(pPos);
            for (CObject* q : pSub->m_Hodiny) rest.Remove(q);
        }
        CSInteger* pSum = pTogether;
        if (!rest.IsEmpty()) {
            auto* pBoth = new CSIntegerSumH(&m_lstNodes);
            pBoth->BindPool(pPool);
            pBoth->AddSource(pTogether);
            if (CSInteger* pRestPos = pHelper->FindOrCreatePlocha(rest)->GetAggregate(PAK_POS)) pBoth->AddSource(pRestPos);
            pSum = pBoth;
        }
        pCheck = new CCheck(this);
        pCheck->WatchNode(pSum, 1);
        pCheck->AddPlocha(pPlocha);
        pCheck->m_nMaxRelaxation = std::max(pHelper->m_Podplochy.GetCount(), 1);
    }
    pCheck->SetImportance(ImportanceStrict);
}

CPodmUcebnaViacKarietNaPozicii::CPodmUcebnaViacKarietNaPozicii(CUcebnaHelper* pUcebna)
    : CPodmienka(pUcebna), m_nLimit(pUcebna->m_nCapacity) {
    // The capacity is read once, into m_nLimit, which serves both the check and GetLimit. A later
    // change of the room's capacity does not reach this constraint.
    m_sName = "CPodmUcebnaViacKarietNaPozicii";
    CCheck* pCheck = CreateCheckForNode(this, CheckTypeMaxCardsAtPosition, pUcebna->GetOwnPlocha(), m_nLimit);
    pCheck->SetImportance(ImportanceStrict);
}

// --- question-marked positions -------------------------------------------------------------------------

CPodmOtaznikovaPozicia::CPodmOtaznikovaPozicia(CHelper* pHelper, int nLimit, bool bStrict) : CPodmienka(pHelper) {
    m_sName = "CPodmOtaznikovaPozicia";
    CPlocha* pPlocha = pHelper->GetOwnPlocha();
    CSInteger* pMarks = pPlocha ? pPlocha->GetAggregate(PAK_OTAZNIKY) : nullptr;
    // Leaves before m_nLimit is set when no position of the area can carry a mark.
    if (!pMarks || pMarks->GetMaxValue() <= 0) return;
    m_nLimit = nLimit;
    // The flag picks the span and the weight together: counted per day with normal importance, or
    // per week with low importance.
    CCheck* pCheck = CreateCheckForNode(
        this, bStrict ? CheckTypeMaxQuestionPeriodsPerDay : CheckTypeMaxQuestionPeriodsPerWeek, pPlocha, nLimit);
    pCheck->SetImportance(bStrict ? ImportanceNormal : ImportanceLow);
}

CPodmOtaznikyOptimize::CPodmOtaznikyOptimize(CHelper* pHelper) : CPodmienka(pHelper) {
    m_sName = "CPodmOtaznikyOptimize";
    SetUINameId("#3500");
    m_sNastav = "timeoff";
    // For a lesson the settings lead to its subject; for other helpers they lead to the helper's
    // own object.
    auto* pHodina = DynamicDowncast<CHodinaHelper>(pHelper);
    m_pNastavObject = pHodina ? static_cast<CObject*>(pHodina->m_pPredmet) : pHelper->m_pObject;
    // The limit of 0 makes each card period on a marked position count. The area is used without a
    // test here, so callers go through AddOtaznikyOptimizeConstraint, which turns away a null or
    // empty area.
    CCheck* pCheck = CreateCheckForNode(this, CheckTypeMaxQuestionPeriodsPerWeek, pHelper->GetOwnPlocha(), 0);
    pCheck->SetImportance(ImportanceOptimize);
}

CPodmOtaznikyOptimize* AddOtaznikyOptimizeConstraint(CHelper* pHelper, int nZlavaKey) {
    CAlgoritmus* pAlgoritmus = pHelper->GetAlgoritmus();
    if (pAlgoritmus && pAlgoritmus->IsZlavaOff(nZlavaKey)) return nullptr;
    CPlocha* pPlocha = pHelper->GetOwnPlocha();
    if (!pPlocha || pPlocha->m_Hodiny.IsEmpty()) return nullptr;
    CSInteger* pMarks = pPlocha->GetAggregate(PAK_OTAZNIKY);
    // A largest value of 0 means no mark in the area, so the term could never change the result.
    // The test stands before the new, so no idle constraint is left on the helper.
    if (!pMarks || pMarks->GetMaxValue() <= 0) return nullptr;
    auto* pPodmienka = new CPodmOtaznikyOptimize(pHelper);
    pPodmienka->PrepareChecks(nZlavaKey);
    return pPodmienka;
}

// --- cross-marked positions ------------------------------------------------------------------------------

CPodmKrizikovaPozicia::CPodmKrizikovaPozicia(CHelper* pHelper) : CPodmienka(pHelper) {
    m_sName = "CPodmKrizikovaPozicia";
    m_sUINazov = CCheck::GetTypeName(CheckTypeNoCardsOnTimeOff);
    m_sNastav = "timeoff";
    m_pNastavObject = pHelper->m_pObject;
    CreateCheckForNode(this, CheckTypeNoCardsOnTimeOff, pHelper->GetOwnPlocha(), -1);
}

CPodmKrizikovaPozicia* AddKrizikovaPoziciaConstraint(CHelper* pHelper, bool bAddToLessons, int nZlavaKey) {
    CAlgoritmus* pAlgoritmus = pHelper->GetAlgoritmus();
    if (pAlgoritmus && pAlgoritmus->IsZlavaOff(nZlavaKey)) return nullptr;
    CPlocha* pPlocha = pHelper->GetOwnPlocha();
    CSInteger* pCrosses = pPlocha ? pPlocha->GetAggregate(PAK_KRIZIKY) : nullptr;
    if (!pCrosses || pCrosses->GetMaxValue() <= 0) return nullptr;
    auto* pPodmienka = new CPodmKrizikovaPozicia(pHelper);
    pPodmienka->PrepareChecks(nZlavaKey);
    // A soft group keeps the checks but gives each of them ImportanceHigh in place of the
    // importance they were created with.
    if (pAlgoritmus && pAlgoritmus->IsZlavaSoft(nZlavaKey, false))
        for (CObject* p : pPodmienka->m_lstChecks) static_cast<CCheck*>(p)->SetImportance(ImportanceHigh);
    // Besides the check, the crosses become a source of each lesson's forbidden node. The lessons
    // all refer to the one aggregate of this helper's area; lessons without a helper or a
    // forbidden node are passed over.
    if (bAddToLessons && pAlgoritmus)
        for (CObject* p : pHelper->m_Hodiny)
            if (auto* pHodina = pAlgoritmus->GetHelperAs<CHodinaHelper>(p); pHodina && pHodina->m_pForbidden)
                pHodina->m_pForbidden->AddSource(pCrosses);
    return pPodmienka;
}

// --- a room slot with no room to choose from -------------------------------------------------------

CPodmW_UcebnaBezVyberu::CPodmW_UcebnaBezVyberu(CHodinaHelper* pHodinaHelper) : CPodmWarning(pHodinaHelper) {
    m_sName = "CPodmW_UcebnaBezVyberu";
    m_sUINazov = TranslateText("#6900");
    m_pNastavObject = pHodinaHelper->m_pHodina;
    AddZlavaKey(ProblemKindNone);
    // Each card is kept for a row in the report, but just the placed ones have a day and periods
    // to print. A lesson with three cards, two of them placed, gives three row calls and two
    // detail lines.
    for (CObject* p : pHodinaHelper->m_pHodina->m_lstKarty) {
        auto* pKarta = DynamicDowncast<CKarta>(p);
        if (!pKarta) continue;
        m_lstKarty.Add(pKarta);
        if (pKarta->IsPlaced())
            m_strText +=
                pKarta->GetColumnText(KartaColumnDay) + " " + pKarta->GetColumnText(KartaColumnPeriods) + "\r\n";
    }
}

void CPodmW_UcebnaBezVyberu::ReportErrors(CChybaItem& item) {
    // Each card stands for its classes, teachers and subject, so the grid finds their rows.
    for (CObject* p : m_lstKarty) item.AddRowForObject(p);
    // With no placed card the text is empty and the item keeps the details it had.
    if (!m_strText.empty()) item.m_TextDetaily = m_strText;
}

CPodmW_UcebnaBezVyberu* AddRoomlessSlotWarning(CHodinaHelper* pHodinaHelper) {
    CAlgoritmus* pAlgoritmus = pHodinaHelper->m_pGenerator;
    if (pAlgoritmus->IsZlavaOff(ZlavaRoomAssignment) || pHodinaHelper->m_pHodina->m_lstKarty.IsEmpty()) return nullptr;
    // The first slot without a candidate room is enough, so a lesson with two such slots still
    // gets one warning. A null slot is skipped, not reported.
    for (int i = 0; i < pHodinaHelper->m_nRoomSlotCount; ++i)
        if (const CHodinaHelperPotrebnaUcebna* pSlot = pHodinaHelper->GetRoomSlot(i); pSlot && pSlot->m_nCount == 0)
            return new CPodmW_UcebnaBezVyberu(pHodinaHelper);
    return nullptr;
}
