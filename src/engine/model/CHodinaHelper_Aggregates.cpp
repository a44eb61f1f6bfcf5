// CHodinaHelper: how the aggregates of the lesson's area are built.

#include <algorithm>

#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerCurriculum.h"
#include "engine/expressions/CSIntegerFilter.h"
#include "engine/expressions/CSIntegerLogic.h"
#include "engine/expressions/CSIntegerMinMax.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CHodinaDelenieHelper.h"
#include "lessons/CHodina.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CPredmetHelper.h"
#include "engine/model/CSkupinaHelper.h"
#include "model/CObdobie.h"

// Turns an aggregate kind into the node that an area of this lesson will use for it.
// CreateAggregate picks a recipe by kind and stores the result in the area with SetAggregate.
// Several recipes first ask the same area for another kind, so nodes stack: the term and year
// totals of unplaced hours are sums over the weekly node. The amounts come from the lesson's card
// count, length and days, weeks and terms per card. Multiplied nodes go to the helper's own object
// list, while nodes made for one area go to that area's list.
CSInteger* CHodinaHelper::Multiply(CSInteger* pSource, int nFactor, int nLevel) {
    if (!pSource) return nullptr;
    return new CSIntegerConstantMultiply(nLevel, pSource, nFactor, false, &m_OwnedObjects);
}

// Starts from the unplaced card count times the hours one card takes in a week: 3 unplaced cards
// of 1 day and 2 periods give 6. The week and term filters are added only when their mask can be
// 0, since a mask that stays at 1 or more has nothing to cut.
CSInteger* CHodinaHelper::BuildMostUnplacedPerWeek(CPlocha& plocha) {
    CSInteger* pNode = Multiply(m_pUnplaced, m_nDaysPerCard * m_nLength, STypW);
    if (m_pMoznyW->GetMinValue() == 0) pNode = new CSIntegerFilter(pNode, m_pMoznyW, false, &plocha.m_Nodes);
    if (m_pMoznyT->GetMinValue() == 0) pNode = new CSIntegerFilter(pNode, m_pMoznyT, false, &plocha.m_Nodes);
    // With a term variable the term is still open, so the result also depends on the term node, on
    // whether the variable is assigned and on the weekly hours of the same area.
    if (!m_pTermVariable) return pNode;
    CSInteger* pHours = plocha.GetAggregate(PAK_TYZDEN_HODIN);
    return new CSIntegerVyberMaxNeumiestnenych(STypW, &m_TermNode, m_pTermVariable->GetAssignedNode(), pHours, pNode,
                                               &plocha.m_Nodes);
}

void CHodinaHelper::CreateAggregate(CPlocha& plocha, int nKind) {
    // An area of the lesson's helper without the lesson (a side of a rule cut empty) counts
    // nothing: the area builds its own empty aggregates.
    if (!plocha.m_Hodiny.Contains(m_pHodina)) return;
    CSIEkvivalenciaPool* pPool = m_pGenerator->GetEkvivalenciaPool();
    CFastObList* pNodes = &plocha.m_Nodes;
    // A card of one period starts and ends in the same place, so the first and last positions can
    // then share the node of all positions.
    const bool bMulti = m_nExtraPeriods > 0;
    const int nPerWeek = m_nDaysPerCard * m_nCount;
    // Example: 3 cards a week, each on 2 days with 2 periods, give nPerWeek = 6 and nHoursPerWeek
    // = 12.
    const int nHoursPerWeek = m_nDaysPerCard * m_nLength * m_nCount;
    CSInteger* pNode = nullptr;
    switch (nKind) {
    case PAK_POS:
        pNode = new CSIntegerHodinaPos2(this, false, CSIntegerHodinaPos2::ModeAll, pNodes);
        AddNamedObject("Pos", pNode);
        break;
    case PAK_LOCKEDPOS:
        pNode = new CSIntegerHodinaPos2(this, true, CSIntegerHodinaPos2::ModeAll, pNodes);
        AddNamedObject("LockedPos", pNode);
        break;
    case PAK_FIRSTPOS:
        pNode = bMulti ? new CSIntegerHodinaPos2(this, false, CSIntegerHodinaPos2::ModeFirst, pNodes) : plocha.GetAggregate(PAK_POS);
        break;
    case PAK_LASTPOS:
        pNode = bMulti ? new CSIntegerHodinaPos2(this, false, CSIntegerHodinaPos2::ModeLast, pNodes) : plocha.GetAggregate(PAK_POS);
        break;
    case PAK_TYZDEN_MAXNEUMIESTNENYCH: pNode = BuildMostUnplacedPerWeek(plocha); break;
    case PAK_TERM_MAXNEUMIESTNENYCH:
        pNode = CreateLevelSumNode(plocha.GetAggregate(PAK_TYZDEN_MAXNEUMIESTNENYCH), STypT, pNodes);
        break;
    case PAK_ROK_MAXNEUMIESTNENYCH:
        pNode = CreateLevelSumNode(plocha.GetAggregate(PAK_TYZDEN_MAXNEUMIESTNENYCH), STypY, pNodes);
        break;
    // Counts weeks, not hours, so length and days stay out: 2 unplaced cards of 1 term and 4 weeks
    // give 8.
    case PAK_ROK_MAXNEUMIESTNENYCH_TYZDNOV: pNode = Multiply(m_pUnplaced, m_nTermsPerCard * m_nWeeksPerCard, STypY); break;
    case PAK_CELKOVO_ZIAKOV: pNode = GetAssignedStudents(); break;
    case PAK_POHLAVIE_A:
    case PAK_POHLAVIE_B: {
        // The student links of the gender (filled by the student helpers; none yet counts 0).
        CFastObList links;
        pNode = CreateSumBoolNode(pPool, STypY, links, pNodes);
        break;
    }
    case PAK_CELKOVO_ZIAKOV_MAXNEUMIESTNENYCH: pNode = GetStudentsSecond(); break;
    case PAK_CELKOVO_ZIAKOV_TERM: pNode = GetAssignedStudents(); break;
    case PAK_TYZDEN_HODIN_FLOAT:
    case PAK_TERM_HODIN_FLOAT: {
        const int nLevel = nKind == PAK_TYZDEN_HODIN_FLOAT ? STypW : STypT;
        // Below the lesson's calendar level the plain weekly hours, taken at that level, are
        // enough. From that level up a node of its own is made.
        if (nLevel < m_nCalendarLevel) {
            pNode = plocha.GetAggregateAtLevel(PAK_TYZDEN_HODIN, nLevel);
        } else {
            // These are the hours of a single card; the card count is not in the factor. A card of
            // 1 day, 2 periods and 4 weeks gives 2 for the week and 8 for the term.
            const int nFactor = m_nDaysPerCard * m_nLength * (nLevel == STypT ? m_nWeeksPerCard : 1);
            pNode = new CSIntegerHodinaHodinFloat(nLevel, this, nFactor, pNodes);
        }
        break;
    }
    case PAK_ROK_HODIN_FLOAT: pNode = plocha.GetAggregate(PAK_ROK_HODIN); break;
    case PAK_TYZDEN_DNI: pNode = Multiply(m_pMoznyW, nPerWeek, STypW); break;
    case PAK_TERM_DNI: pNode = Multiply(m_pMoznyT, m_nWeeksPerCard * nPerWeek, STypT); break;
    case PAK_TYZDEN_HODIN: pNode = Multiply(m_pMoznyW, nHoursPerWeek, STypW); break;
    case PAK_TERM_HODIN: pNode = Multiply(m_pMoznyT, m_nWeeksPerCard * nHoursPerWeek, STypT); break;
    case PAK_ROK_HODIN:
        // The year total needs no week or term mask and is a plain constant: 1 term, 4 weeks and
        // 12 hours a week give 48.
        pNode = new CSIntegerConstantY(pPool, m_nTermsPerCard * m_nWeeksPerCard * nHoursPerWeek, pNodes);
        break;
    case PAK_ROK_TYZDNOV: pNode = new CSIntegerConstantY(pPool, m_nTermsPerCard * m_nWeeksPerCard * m_nCount, pNodes); break;
    case PAK_TYZDEN_TARGETSUMBOOL_HEURISTIKA: pNode = plocha.GetAggregate(PAK_TYZDEN_HODIN); break;
    case PAK_TERM_TARGETSUMBOOL_HEURISTIKA: pNode = plocha.GetAggregate(PAK_TERM_HODIN); break;
    case PAK_ROK_TARGETSUMBOOL_HEURISTIKA: pNode = plocha.GetAggregate(PAK_ROK_HODIN); break;
    case PAK_ZAKAZANEPOZICIE: pNode = m_pForbidden; break;
    case PAK_POS_NA_KRIZIKOCH: {
        CFastObList sources;
        // Collects the matching aggregate of every group in the lesson's divisions, of its
        // teachers and of its subject. Helpers that return none are skipped, and a node shared by
        // several is taken once. The minimum then follows whichever of them is the tightest at a
        // position.
        for (CObject* p : m_DelenieHelpers) {
            const auto* pSkupiny = static_cast<CHodinaDelenieHelper*>(p)->m_pSkupiny;
            if (!pSkupiny) continue;
            for (CObject* q : pSkupiny->m_Skupiny)
                if (CSInteger* pFree = static_cast<CSkupinaHelper*>(q)->GetAggregate(PAK_POS_NA_KRIZIKOCH))
                    sources.AddUnique(pFree);
        }
        for (CObject* p : m_UcitelHelpers)
            if (CSInteger* pFree = static_cast<CHelper*>(p)->GetAggregate(PAK_POS_NA_KRIZIKOCH))
                sources.AddUnique(pFree);
        if (m_pPredmetHelper)
            if (CSInteger* pFree = m_pPredmetHelper->GetAggregate(PAK_POS_NA_KRIZIKOCH)) sources.AddUnique(pFree);
        pNode = CreateMinNode(pPool, STypH, sources, pNodes);
        break;
    }
    // An unknown kind returns before SetAggregate, so the area's entry is left untouched.
    default: return;
    }
    plocha.SetAggregate(nKind, pNode);
}
