/*
 * Builds the constraints of a class: its teaching block, lunch, days and periods, preparation,
 * buildings and divisions into groups. The usual constructor takes aggregates of the class, its
 * divisions or groups, combines them into nodes kept in m_lstNodes, and puts a check with an
 * allowed value on the result. Where a setting or range is missing it returns early, leaving a
 * constraint without checks, so ReportErrors must cope with null members. Groups within a division
 * run side by side while divisions follow one another, so loads are taken as the maximum over
 * groups and then summed over divisions.
 */
#include "engine/constraints/ClassConstraints.h"

#include <algorithm>

#include "core/Importance.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CCheckConstruct.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerDayShape.h"
#include "engine/expressions/CSIntegerEdge.h"
#include "engine/expressions/CSIntegerFilter.h"
#include "engine/expressions/CSIntegerMinMax.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CDelenieHelper.h"
#include "engine/model/CHodinaHelper.h"
#include "lessons/CHodina.h"
#include "records/CPredmet.h"
#include "engine/model/CSkupinaHelper.h"
#include "engine/model/CTriedaHelper.h"
#include "engine/model/CZiakHelper.h"
#include "model/CRok.h"
#include "platform/Translate.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"
#include "engine/constraints/CChybaItem.h"

IMPLEMENT_DYNAMIC(CPodmBlok, CPodmienka)
IMPLEMENT_DYNAMIC(CPodmObed, CPodmienka)
IMPLEMENT_DYNAMIC(CPodmTriedaDveKartyNaPozicii, CPodmienka)
IMPLEMENT_DYNAMIC(CPodmTriedaMaxDni, CPodmienka)
IMPLEMENT_DYNAMIC(CPodmTriedaMinDenHodin, CPodmienka)
IMPLEMENT_DYNAMIC(CPodmTriedaMaxDenHodin, CPodmienka)
IMPLEMENT_DYNAMIC(CPodmTriedaVJednejBudoveZaDen, CPodmienka)
IMPLEMENT_DYNAMIC(CPodmW_NezaplnitelnaPoziciaVBloku, CPodmWarning)
IMPLEMENT_DYNAMIC(CPodmPriprava, CPodmienka)
IMPLEMENT_DYNAMIC(CPodmSkupinyMusiaSpolu, CPodmienka)
IMPLEMENT_DYNAMIC(CPodmTriednickaHodina, CPodmienka)

namespace {

// The same values as the kTriedaHelperKey constants that decide whether these constraints are
// built; change both together.
constexpr int kTriedaKeyBlocks = 262144;
constexpr int kTriedaKeyLoadPerDay = 131072;
constexpr int kTriedaKeyRules = 256;

/// A check over a node, linked with the area and registered with its cards' helpers.
CCheck* TriedaNodeCheck(CPodmienka* pPodmienka, CSInteger* pNode, int nAllowed, CPlocha* pArea) {
    // The check fails once the node exceeds nAllowed, so callers shape their nodes to grow with
    // the violation.
    CCheck* pCheck = CreateNodeCheck(pPodmienka, pNode, nAllowed);
    pCheck->AddPlocha(pArea);
    return pCheck;
}

}  // namespace

// --- teaching blocks -------------------------------------------------------------------------------

CPodmBlok::CPodmBlok(CTriedaHelper* pTrieda) : CPodmienka(pTrieda), m_pTrieda(pTrieda) {
    m_sName = "CPodmBlok";
    SetUINameId("#2971");
    m_sNastav = "constraints";
    m_pNastavObject = pTrieda->m_pTrieda;
    // Keeps FillErrorItem from writing violation texts; ReportErrors supplies a colour legend
    // instead.
    m_bDetailedReport = false;
    if (pTrieda->m_pTrieda->m_bLunch) {
        m_pObedRange = pTrieda->m_pObedRange;
        m_pObedInBlok = pTrieda->m_pObedInBlok;
    }
    CSIEkvivalenciaPool* pPool = pTrieda->m_pGenerator->GetEkvivalenciaPool();
    CPlocha* pOwn = pTrieda->GetOwnPlocha();
    // Without a teaching range no checks exist, the constraint counts as satisfied, and m_pOutside
    // stays null, which ReportErrors tests.
    if (!pTrieda->m_pMaxVyucRange) return;

    // 2. Cards outside the range.
    m_pOutside = new CSIntegerFilter(pTrieda->GetAggregate(PAK_POS), pTrieda->m_pMaxVyucRange, true, &m_lstNodes);
    // The true in the filter inverts it: cards at positions where the range is 0 remain, and not
    // one is allowed. The check is kept because CheckPlacement answers for this one alone.
    m_pBlokCheck = TriedaNodeCheck(this, m_pOutside, 0, pOwn);
    m_pBlokCheck->m_nTyp = CheckTypeCustom;
    m_pBlokCheck->RegisterWithHelpers();

    // 3. Block positions no lesson fills, within the gap limit.
    const int nLimit = std::max(0, pTrieda->m_nGapLimit);
    // Block size minus the most its lessons can fill. A block of 30 positions with lessons for 28
    // gives 2, which passes with a gap limit of 2 and fails with 1. A negative gap limit was
    // raised to 0 above.
    auto* pUnfilled = new CSIntegerSumW(&m_lstNodes);
    pUnfilled->BindAndAddSource(pTrieda->m_pBlokVelkostAktivnaW);
    pUnfilled->AddNegativeSource(pTrieda->m_pMaxInBlokW);
    TriedaNodeCheck(this, pUnfilled, nLimit, pOwn);

    // 4. Per division: no more block positions than its lessons can fill.
    CFastObList thresholds;
    for (CObject* p : pTrieda->m_Delenia) {
        auto* pDelenie = static_cast<CDelenieHelper*>(p);
        if (!pDelenie->m_pBlokPozicii || pDelenie->m_Hodiny.IsEmpty()) continue;
        // Positive once the division's block positions outnumber what its lessons can fill.
        auto* pOver = new CSIntegerThreshold(pDelenie->m_pBlokPozicii, pDelenie->m_pMaxInBlokW, 0, &m_lstNodes);
        // With limit 0 the divisions can be checked one by one, which shows the one that fails.
        // From 1 up they share the limit, so their excesses are added and checked once.
        if (nLimit < 1)
            TriedaNodeCheck(this, pOver, nLimit, pOwn);
        else
            thresholds.Add(pOver);
    }
    if (!thresholds.IsEmpty()) TriedaNodeCheck(this, CreateSumNode(pPool, STypW, thresholds, &m_lstNodes), nLimit, pOwn);

    // 5. Locked cards that leave a group idle inside the block.
    if (pTrieda->m_pLockedGaps && pTrieda->m_pLockedGaps->GetMaxValue() > 0) {
        // The locked gaps go into a separate warning, so they do not influence whether this
        // constraint is satisfied.
        CPodmWarning* pWarning = pTrieda->m_pGenerator->AddWarning(0, TranslateText("#3490"), pTrieda->m_pTrieda, "", "");
        pWarning->m_pColour3->CopyValuesFrom(pTrieda->m_pLockedGaps);
    }
    // The class's block is a must: its checks weigh as strict ones, so that a broken block
    // reads with its importance and its points like every other broken rule.
    for (CObject* p : m_lstChecks) static_cast<CCheck*>(p)->SetImportance(ImportanceStrict);
    // The checks are strict already, so here a soft key does not weaken them.
    PrepareChecks(kTriedaKeyBlocks);
}

// Lets the search turn down a card before placing it. Only the check for cards outside the range
// is answered; the gap checks depend on more than one card.
int CPodmBlok::CheckPlacement(CCheck* pCheck, CParameterBase* pVariable, int nTermMask, int nWeekMask, int nDayMask,
                              int nFirstPeriod) {
    if (pCheck != m_pBlokCheck || !pVariable || !m_pTrieda->m_pMaxVyucRange) return RejectNone;
    // The minimum runs over all periods the card would cover. A double lesson has
    // m_nLengthMinusOne 1, so 2 periods are tested, and one of them outside the range makes the
    // minimum 0 and rejects the card.
    const int nMin = m_pTrieda->m_pMaxVyucRange->GetMinOverDays(nTermMask, nWeekMask, nDayMask, nFirstPeriod,
                                                               pVariable->m_nLengthMinusOne + 1);
    return nMin <= 0 ? RejectOutsideBlock : RejectNone;
}

void CPodmBlok::ReportErrors(CChybaItem& item) {
    if (!m_pOutside) return;
    std::string strFirst = TranslateText("#1821");
    if (const auto nAt = strFirst.find("%1"); nAt != std::string::npos)
        strFirst.replace(nAt, 2, m_pTrieda->m_pTrieda->m_strName);
    // The legend below explains the colours of these three nodes, so keep both in step.
    item.AddRowForObject(m_pTrieda, nullptr, nullptr, nullptr, false, m_pOutside, m_pTrieda->m_pBlok, m_pTrieda->m_pMaxVyuc);
    item.m_TextDetaily = strFirst + "\r\nRed - " + TranslateText("#3004") + "\r\nYellow - " + TranslateText("#2714") +
                         "\r\nOrange - " + strFirst;
    if (m_pBlokCheck && !m_pBlokCheck->IsSatisfied())
        item.AddRowForObject(m_pTrieda, nullptr, nullptr, nullptr, false, m_pBlokCheck->m_pOutput);
}

// --- lunch -------------------------------------------------------------------------------------------

CPodmObed::CPodmObed(CTriedaHelper* pTrieda, CZiakHelper* pZiak)
    : CPodmienka(pZiak ? static_cast<CHelper*>(pZiak) : pTrieda), m_pTrieda(pTrieda), m_pZiak(pZiak),
      m_bSecondLunch(pTrieda->m_pTrieda->m_bSecondLunch != 0) {
    // A student, when given, becomes the owner and supplies the lessons; range, active days and
    // settings still come from the class.
    m_sName = "CPodmObed";
    SetUINameId("#2641");
    m_pNastavObject = pTrieda->m_pTrieda;
    m_sNastav = "constraints";
    if (!pTrieda->m_pObedRange || !pTrieda->m_pAktivneDni) return;
    CHelper* pOwner = pZiak ? static_cast<CHelper*>(pZiak) : pTrieda;
    // Lessons of a subject that may lie over the lunch break do not take the lunch period.
    CFastObList lessons;
    for (CObject* p : pOwner->m_Hodiny) {
        const CPredmet* pPredmet = static_cast<CHodina*>(p)->m_pPredmet;
        if (!pPredmet || !pPredmet->m_bCanBeOverLunch) lessons.Add(p);
    }
    // With no lessons that could take the lunch period there is nothing to check.
    if (lessons.IsEmpty()) return;
    CPlocha* pArea = pOwner->FindPlochaWithMask(lessons, pTrieda->m_pObedRange);
    if (!pArea) return;
    // The offset -1 makes a full lunch window count as a violation. With 3 lunch positions a day,
    // 3 taken exceeds 3 - 1 and fails, while 2 taken leaves one free and passes.
    auto* pFull = new CSIntegerThreshold(pArea->GetAggregate(PAK_DEN_SUMBOOL), pArea->GetAggregate(PAK_DEN_IBAPOZICII), -1,
                                         &m_lstNodes);
    // Days that are not active are dropped, so a full window there does not count.
    auto* pOnActive = new CSIntegerFilter(pFull, pTrieda->m_pAktivneDni, false, &m_lstNodes);
    m_pCheck = TriedaNodeCheck(this, pOnActive, 0, pArea);
    // For the report only: the lunch range cut down to the days that fail.
    m_pFullDays = new CSIntegerFilter(pTrieda->m_pObedRange, pOnActive, false, &m_lstNodes);
    if (m_bSecondLunch && !pZiak) BuildSecondLunchCheck(pArea);
}

// Demands an earlier lunch on days with afternoon lessons: the window without its last period must
// then keep a free position.
void CPodmObed::BuildSecondLunchCheck(CPlocha* pArea) {
    // The window has to be a plain interval with both ends known, because its bounds are shifted
    // below; for other ranges no second check is made.
    auto* pRange = DynamicDowncast<CSIntegerMedzi>(m_pTrieda->m_pObedRange);
    if (!pRange || !pRange->m_pFirst || !pRange->m_pLast) return;
    CSIEkvivalenciaPool* pPool = m_pTrieda->m_pGenerator->GetEkvivalenciaPool();
    // After: the periods past the lunch window; early: the window without its last period.
    auto* pDayLast = new CSIntegerConstantD(pPool, pPool->GetDim(STypH) - 1, &m_lstNodes);
    // Periods count from 0, so the day ends at the dimension minus 1. With 8 periods and a window
    // of 4 to 6, the afternoon is 7 to 7 and the early part 4 to 5.
    auto* pAfter = new CSIntegerMedzi(STypH, new CSIntegerDelta(pRange->m_pLast, 1, &m_lstNodes), pDayLast, &m_lstNodes);
    auto* pEarly = new CSIntegerMedzi(STypH, pRange->m_pFirst, new CSIntegerDelta(pRange->m_pLast, -1, &m_lstNodes),
                                      &m_lstNodes);
    CFastObList early;
    early.Add(new CSIntegerFilter(pArea->GetAggregate(PAK_POS), pEarly, false, &m_lstNodes));
    CFastObList after;
    // Takes the cards of the whole class, not of pArea, so lessons exempt from the lunch rule
    // still make an afternoon.
    after.Add(new CSIntegerFilter(m_pTrieda->GetAggregate(PAK_POS), pAfter, false, &m_lstNodes));
    CFastObList parts;
    parts.Add(CreateSumNode(pPool, STypD, early, &m_lstNodes));
    // The afternoon adds at most 1 a day, however many periods it has.
    parts.Add(CreateSumBoolNode(pPool, STypD, after, &m_lstNodes));
    // With a window of 3 positions, two early cards plus an afternoon give 3, which exceeds 3 - 1
    // and fails. Without the afternoon the sum is 2 and the day passes.
    auto* pFull = new CSIntegerThreshold(CreateSumNode(pPool, STypD, parts, &m_lstNodes),
                                         pArea->GetAggregate(PAK_DEN_IBAPOZICII), -1, &m_lstNodes);
    m_pCheck2 = TriedaNodeCheck(this, pFull, 0, pArea);
}

void CPodmObed::ReportErrors(CChybaItem& item) {
    // The rows show the first check's full days, so both the check and m_pFullDays must exist.
    if (!m_pCheck || m_pCheck->IsSatisfied() || !m_pFullDays) return;
    item.AddRowForObject(m_pOwningHelper, nullptr, nullptr, nullptr, false, m_pFullDays, m_pTrieda->m_pObedRange);
}

// --- class teacher's period --------------------------------------------------------------------------------

CPodmTriednickaHodina::CPodmTriednickaHodina(CTriedaHelper* pTrieda) : CPodmienka(pTrieda) {
    // Wants a lesson with the class teacher on as many days as its allowed positions and the
    // teacher's day limit permit.
    m_sName = "CPodmTriednickaHodina";
    SetUINameId("#2722");
    m_sNastav = "constraints";
    m_pNastavObject = pTrieda->m_pTrieda;
    CTrieda& trieda = *pTrieda->m_pTrieda;
    CUcitel* pUcitel = trieda.GetTriednyUcitel();
    if (!pUcitel) return;
    CFastObList lessons;
    for (CObject* p : pTrieda->m_Hodiny)
        if (static_cast<CHodina*>(p)->m_lstUcitelia.Contains(pUcitel)) lessons.Add(p);
    // The area holds the lessons that list the class teacher, masked by the positions the class
    // allows for them.
    m_pPlocha = pTrieda->FindPlochaWithMask(lessons, &trieda.m_VolnoClassTeacher);
    if (!m_pPlocha) return;
    CSIEkvivalenciaPool* pPool = pTrieda->m_pGenerator->GetEkvivalenciaPool();
    // Days a week that need the period: those with an allowed position, at most the
    // teacher's teaching days.
    CSInteger* pTarget = m_pPlocha->GetAggregate(PAK_TYZDEN_DNI_MOZNEPOS);
    // With allowed positions on 5 days and a teacher limited to 4, the target is 4.
    if (pUcitel->m_bMaxDaysWeek) {
        CFastObList targets;
        targets.Add(pTarget);
        targets.Add(new CSIntegerConstantW(pPool, pUcitel->m_nMaxDaysWeek, &m_lstNodes));
        pTarget = CreateMinNode(pPool, STypW, targets, &m_lstNodes);
    }
    CFastObList parts;
    // Positive while the target exceeds the days that have such a lesson: target 4 with lessons on
    // 3 days fails. The unplaced part joins the same sum, of which 0 is allowed.
    parts.Add(new CSIntegerThreshold(pTarget, m_pPlocha->GetAggregate(PAK_TYZDEN_SUMBOOLDNI), 0, &m_lstNodes));
    parts.Add(m_pPlocha->GetAggregate(PAK_TYZDEN_MAXNEUMIESTNENYCH));
    m_pCheck = TriedaNodeCheck(this, CreateSumNode(pPool, STypW, parts, &m_lstNodes), 0, m_pPlocha);
    // The inverted filter keeps the area's positions on days without a card, which shows the user
    // where a lesson is missing.
    m_pEmptyDays = new CSIntegerFilter(m_pPlocha->GetAggregate(PAK_IBAPOZICIE), m_pPlocha->GetAggregate(PAK_DEN_SUM), true,
                                       &m_lstNodes);
    PrepareChecks(kTriedaKeyRules);
}

void CPodmTriednickaHodina::ReportErrors(CChybaItem& item) {
    if (!m_pCheck || m_pCheck->IsSatisfied()) return;
    // The node's largest value against the allowed 0, for example "1>0"; it replaces the text
    // FillErrorItem wrote.
    item.m_TextAppend = std::to_string(m_pCheck->m_pOutput->GetMaxValue()) + ">0";
    CFastObList cards;
    for (CObject* p : m_pPlocha->m_Hodiny)
        for (CObject* k : static_cast<CHodina*>(p)->m_lstKarty) cards.Add(k);
    item.AddRowForObject(m_pPlocha->m_pHelper, &m_pPlocha->m_Hodiny, &cards, nullptr, false, nullptr,
                         m_pPlocha->GetAggregate(PAK_LOCKEDPOS));
    item.AddRowForObject(m_pPlocha->m_pHelper, nullptr, nullptr, nullptr, false, m_pEmptyDays);
}

// --- days a week -----------------------------------------------------------------------------------

CPodmTriedaMaxDni::CPodmTriedaMaxDni(CTriedaHelper* pTrieda)
    : CPodmienka(pTrieda), m_pTrieda(pTrieda), m_nLimit(std::max(1, pTrieda->m_pTrieda->GetMaxDni())) {
    // The limit is at least 1, since a maximum of 0 days would leave no day for the class's
    // lessons.
    m_sName = "CPodmTriedaMaxDni";
    // Filling the cached name directly makes GetUIName return it without looking at the checks.
    m_sUINazov = CCheck::GetTypeName(CheckTypeMaxDaysPerWeek);
    m_pNastavObject = pTrieda->m_pTrieda;
    CreateCheckForNode(this, CheckTypeMaxDaysPerWeek, pTrieda->GetOwnPlocha(), m_nLimit);
}

// --- one card per group --------------------------------------------------------------------------------

CPodmTriedaDveKartyNaPozicii::CPodmTriedaDveKartyNaPozicii(CTriedaHelper* pTrieda) : CPodmienka(pTrieda), m_pTrieda(pTrieda) {
    // Works on two levels: within a group at most one card at a position, and across divisions at
    // most one division at a period. Two halves may thus have lessons at once, but a half and a
    // group from another division may not, as they can share students.
    m_sName = "CPodmTriedaDveKartyNaPozicii";
    SetUINameId("#3501");
    CFastObList divisionAreas;
    for (CObject* p : pTrieda->m_Delenia) {
        auto* pDelenie = static_cast<CDelenieHelper*>(p);
        if (!pDelenie->m_pSkupiny) continue;
        for (CObject* q : pDelenie->m_pSkupiny->m_Skupiny) {
            auto* pGroup = static_cast<CSkupinaHelper*>(q);
            // Groups and divisions without lessons are left out, having no cards that could
            // collide.
            if (pGroup->m_Hodiny.IsEmpty()) continue;
            CreateCheckForNode(this, CheckTypeMaxCardsAtPosition, pGroup->GetOwnPlocha(), 1)
                ->SetImportance(ImportanceStrict);
        }
        if (!pDelenie->m_Hodiny.IsEmpty()) divisionAreas.Add(pDelenie->GetOwnPlocha());
    }
    // CreateCheck may return null here, hence the test before the importance is set.
    if (CCheck* pCheck = CreateCheck(this, CheckTypeMaxSetsAtPeriod, divisionAreas, 1))
        pCheck->SetImportance(ImportanceStrict);
}

// --- periods a day -------------------------------------------------------------------------------------

CPodmTriedaMinDenHodin::CPodmTriedaMinDenHodin(CTriedaHelper* pTrieda)
    : CPodmienka(pTrieda), m_nLimit(pTrieda->m_pTrieda->m_nMinPeriodsPerDay) {
    m_sName = "CPodmTriedaMinDenHodin";
    m_sUINazov = CCheck::GetTypeName(CheckTypeMinPeriodsPerLessonDay);
    m_sNastav = "constraints-advanced";
    m_pNastavObject = pTrieda->m_pTrieda;
    std::vector<std::vector<CPlocha*>> groups;
    // If the areas cannot be split by groups, the minimum cannot be checked. Problem kind 2 is
    // recorded instead, so the constraint still shows up in the list.
    if (!pTrieda->PartitionAreasByGroups({pTrieda->GetOwnPlocha()}, groups)) {
        AddZlavaKey(2);
        return;
    }
    // The first area stands for its group, giving one check per group; Normal importance lasts
    // only while the key is soft.
    for (const auto& group : groups)
        CreateCheckForNode(this, CheckTypeMinPeriodsPerLessonDay, group.front(), m_nLimit)
            ->SetImportance(ImportanceNormal);
    PrepareChecks(kTriedaKeyLoadPerDay);
}

CPodmTriedaMaxDenHodin::CPodmTriedaMaxDenHodin(CTriedaHelper* pTrieda)
    : CPodmienka(pTrieda), m_nLimit(pTrieda->m_pTrieda->m_nMaxPeriodsPerDay) {
    m_sName = "CPodmTriedaMaxDenHodin";
    m_sUINazov = CCheck::GetTypeName(CheckTypeMaxPeriodsPerDay);
    m_sNastav = "constraints-advanced";
    m_pNastavObject = pTrieda->m_pTrieda;
    CSIEkvivalenciaPool* pPool = pTrieda->m_pGenerator->GetEkvivalenciaPool();
    // A day's load is the longest group of each division, added up: 4 periods for the whole class
    // plus halves with 2 and 1 make 4 + 2 = 6. Adding the halves themselves would give 7 and count
    // parallel lessons twice.
    CFastObList maxima;
    for (CObject* p : pTrieda->m_Delenia) {
        auto* pDelenie = static_cast<CDelenieHelper*>(p);
        if (!pDelenie->m_pSkupiny) continue;
        CFastObList counts;
        for (CObject* q : pDelenie->m_pSkupiny->m_Skupiny)
            if (CSInteger* pCount = static_cast<CSkupinaHelper*>(q)->GetAggregate(PAK_DEN_SUMBOOL)) counts.Add(pCount);
        if (!counts.IsEmpty()) maxima.Add(CreateMaxNode(pPool, STypD, counts, &m_lstNodes));
    }
    if (maxima.IsEmpty()) return;
    CCheck* pCheck = TriedaNodeCheck(this, CreateSumNode(pPool, STypD, maxima, &m_lstNodes), m_nLimit, pTrieda->GetOwnPlocha());
    // The range of relaxation ends at the length of the day: 10 periods and a limit of 7 give 3,
    // and a limit beyond the day still gives 1. Set it before SetImportance, which also deals with
    // the relaxation table.
    pCheck->m_nMaxRelaxation = std::max(1, pPool->GetDim(STypH) - m_nLimit);
    pCheck->SetImportance(ImportanceLow);
    PrepareChecks(kTriedaKeyLoadPerDay);
}

void CPodmTriedaMaxDenHodin::ReportErrors(CChybaItem& item) {
    // The limit is shown in both cases; the second argument just marks whether it is broken.
    item.AppendMessage(CCheck::GetTypeName(CheckTypeMaxPeriodsPerDay) + ": " + std::to_string(m_nLimit),
                       IsSatisfied() ? 0 : 1);
}

// --- one building a day ----------------------------------------------------------------------------------

CPodmTriedaVJednejBudoveZaDen::CPodmTriedaVJednejBudoveZaDen(CTriedaHelper* pTrieda) : CPodmienka(pTrieda) {
    m_sName = "CPodmTriedaVJednejBudoveZaDen";
    m_sNastav = "buildings";
    // The rule is set for the whole CRok, so the item leads to that object and not to the class.
    m_pNastavObject = pTrieda->m_pGenerator->GetRok();
    CreateCheckForNode(this, CheckTypeMaxBuildingChangesPerDay, pTrieda->GetOwnPlocha(), 0)
        ->SetImportance(ImportanceHigh);
    PrepareChecks(kTriedaKeyRules);
}

// --- unfillable block positions -----------------------------------------------------------------------------

CPodmW_NezaplnitelnaPoziciaVBloku::CPodmW_NezaplnitelnaPoziciaVBloku(CTriedaHelper* pTrieda) : CPodmWarning(pTrieda) {
    m_sName = "CPodmW_NezaplnitelnaPoziciaVBloku";
    SetUINameId("#4051");
    m_sNastav = "timeoff";
    m_pNastavObject = pTrieda->m_pTrieda;
    if (!pTrieda->m_pMinBlok) return;
    // Positions that belong to the block at its smallest but where the class has no possible card;
    // the filter is inverted.
    auto* pUnfillable = new CSIntegerFilter(pTrieda->m_pMinBlok, pTrieda->GetAggregate(PAK_MOZNEPOS), true, &m_lstNodes);
    if (pUnfillable->GetMaxValue() <= 0) return;
    // Kind 0 brings up the item without a prefix. It is recorded only after the early returns, so
    // a class without such positions gets no warning.
    AddZlavaKey(0);
    m_pColour1->CopyValuesFrom(pUnfillable);
}

// --- preparation ----------------------------------------------------------------------------------------

CPodmPriprava::CPodmPriprava(CTriedaHelper* pTrieda)
    : CPodmienka(pTrieda), m_pTrieda(pTrieda), m_nLimit(pTrieda->m_pTrieda->m_nMaxNeedsPreparation) {
    // Limits the lessons a day whose subject needs preparation, counted per group, taken as the
    // maximum in a division and summed over the divisions.
    m_sName = "CPodmPriprava";
    SetUINameId("#1384");
    m_sNastav = "constraints";
    m_pNastavObject = pTrieda->m_pTrieda;
    CAlgoritmus& alg = *pTrieda->m_pGenerator;
    CSIEkvivalenciaPool* pPool = alg.GetEkvivalenciaPool();
    CFastObList prepared;
    CFastObList maxima;
    for (CObject* p : pTrieda->m_Delenia) {
        auto* pDelenie = static_cast<CDelenieHelper*>(p);
        if (!pDelenie->m_pSkupiny) continue;
        CFastObList counts;
        for (CObject* q : pDelenie->m_pSkupiny->m_Skupiny) {
            CFastObList days;
            for (CObject* h : static_cast<CSkupinaHelper*>(q)->m_Hodiny) {
                const auto* pHodina = static_cast<CHodina*>(h);
                if (!pHodina->m_pPredmet || !pHodina->m_pPredmet->m_bNeedsPreparation) continue;
                // One lesson can belong to several groups, but the area for the check must hold it
                // once.
                prepared.AddUnique(h);
                if (auto* pLesson = alg.GetHelperAs<CHodinaHelper>(pHodina))
                    if (CSInteger* pDays = pLesson->GetAggregate(PAK_DEN_SUMBOOL)) days.Add(pDays);
            }
            // Lessons are counted, not periods: a lesson with two cards on one day adds 1. Groups
            // with 2 and 1 such lessons give a maximum of 2; with 1 from another division the day
            // has 3, which breaks a limit of 2.
            if (!days.IsEmpty()) counts.Add(CreateSumBoolNode(pPool, STypD, days, &m_lstNodes));
        }
        if (!counts.IsEmpty()) maxima.Add(CreateMaxNode(pPool, STypD, counts, &m_lstNodes));
    }
    if (maxima.IsEmpty()) return;
    m_pCheck = TriedaNodeCheck(this, CreateSumNode(pPool, STypD, maxima, &m_lstNodes), m_nLimit, pTrieda->FindOrCreatePlocha(prepared));
    m_pCheck->m_nMaxRelaxation = 5;
    m_pCheck->SetImportance(ImportanceNormal);
    PrepareChecks(kTriedaKeyRules);
}

void CPodmPriprava::ReportErrors(CChybaItem& item) {
    // Shows the bare limit while the rule holds or has no check, and for example "3>2" when it is
    // broken.
    if (!m_pCheck || m_pCheck->IsSatisfied())
        item.m_TextAppend = std::to_string(m_nLimit);
    else
        item.m_TextAppend = std::to_string(m_pCheck->m_pOutput->GetMaxValue()) + ">" + std::to_string(m_nLimit);
}

// --- groups finish together -------------------------------------------------------------------------------

CPodmSkupinyMusiaSpolu::CPodmSkupinyMusiaSpolu(CTriedaHelper* pTrieda) : CPodmienka(pTrieda), m_pTrieda(pTrieda) {
    // Asks that the groups of a division have their lessons at the same positions, by comparing
    // the positions the division uses in a week with the number it needs.
    m_sName = "CPodmSkupinyMusiaSpolu";
    SetUINameId("#2625");
    m_sNastav = "constraints";
    m_pNastavObject = pTrieda->m_pTrieda;
    CSIEkvivalenciaPool* pPool = pTrieda->m_pGenerator->GetEkvivalenciaPool();
    for (CObject* p : pTrieda->m_Delenia) {
        auto* pDelenie = static_cast<CDelenieHelper*>(p);
        if (!pDelenie->m_pSkupiny || pDelenie->m_Hodiny.IsEmpty()) continue;
        CSInteger* pTarget = pDelenie->GetAggregateForLessons(PAK_TYZDEN_TARGETSUMBOOL_HEURISTIKA, pDelenie->m_Hodiny);
        // The groups can coincide only if they all need as many positions as the division. Groups
        // needing 2 and 2 qualify, 2 and 1 do not. A missing target counts as a mismatch, and
        // groups without lessons are ignored.
        bool bSame = pTarget != nullptr;
        for (CObject* q : pDelenie->m_pSkupiny->m_Skupiny) {
            auto* pGroup = static_cast<CSkupinaHelper*>(q);
            if (!bSame || pGroup->m_Hodiny.IsEmpty()) continue;
            CSInteger* pGroupTarget = pGroup->GetAggregate(PAK_TYZDEN_TARGETSUMBOOL_HEURISTIKA);
            bSame = pGroupTarget && pGroupTarget->HasSameValues(pTarget);
        }
        if (!bSame) {
            // A mismatch is reported as problem kind 7 in place of a check; the remaining
            // divisions are still handled.
            AddZlavaKey(7);
            continue;
        }
        // Positions used minus positions needed. Two groups with 2 periods each, placed together,
        // use 2 and give 0; if they share only one position they use 3 and give 1, which is more
        // than the allowed 0.
        auto* pMissing = new CSIntegerSumW(&m_lstNodes);
        pMissing->BindPool(pPool);
        pMissing->AddSource(pDelenie->GetAggregate(PAK_TYZDEN_SUMBOOL));
        pMissing->AddNegativeSource(pTarget);
        CCheck* pCheck = TriedaNodeCheck(this, pMissing, 0, pDelenie->GetOwnPlocha());
        pCheck->m_nMaxRelaxation = 10;
        pCheck->SetImportance(ImportanceHigh);
    }
    // Runs once after the loop so that it reaches the checks of all divisions; High importance
    // remains only under a soft key.
    PrepareChecks(kTriedaKeyRules);
}
