/*
 * Gives heuristic constraints a name made from their sources and lets information constraints add
 * rows to the timetable check. The check of an information constraint watches a constant 0 against
 * the limit 0, so it holds for any timetable, and the content comes from ReportErrors instead.
 * ReportErrors builds count nodes in a local list, hands them to the rows of the error item and
 * detaches them from their sources before the list goes out of scope. Nodes on that list therefore
 * last only for the call.
 */
#include "engine/constraints/InfoConstraints.h"

#include <algorithm>
#include <string>

#include "engine/constraints/CChybaItem.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerLogic.h"
#include "engine/expressions/CSIntegerMinMax.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CTriedaHelper.h"
#include "engine/model/CTriedaPredmetHelper.h"
#include "engine/model/CUcitelHelper.h"
#include "platform/Translate.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"

IMPLEMENT_DYNAMIC(CPodmienkaHeuristika, CPodmienka)
IMPLEMENT_DYNAMIC(CPodmienkaInfo, CPodmienka)
IMPLEMENT_DYNAMIC(CPodmI_TriednyObsadeny, CPodmienkaInfo)
IMPLEMENT_DYNAMIC(CPodmI_MoznychHodin, CPodmienkaInfo)
IMPLEMENT_DYNAMIC(CPodmI_TriedaPocetZiakov, CPodmienkaInfo)
IMPLEMENT_DYNAMIC(CPodmI_HodinaMoznychPozicii, CPodmienkaInfo)

namespace {

/// The aggregate kind of the free positions: 1 where nothing is placed and nothing crossed.
constexpr int kInfoFreePositions = 99;

/// The lesson helpers of the lessons that still have unplaced cards.
CFastObList InfoLessonsWithUnplaced(CAlgoritmus* pAlgoritmus, const CFastObList& lessons) {
    CFastObList out;
    for (CObject* p : lessons) {
        auto* pHodina = pAlgoritmus->GetHelperAs<CHodinaHelper>(p);
        CSInteger* pUnplaced = pHodina ? pHodina->GetAggregate(PAK_TYZDEN_MAXNEUMIESTNENYCH) : nullptr;
        // Each helper in the result has this aggregate with a maximum above 0.
        // CPodmI_HodinaMoznychPozicii relies on that and reads it again without a null test.
        if (pUnplaced && pUnplaced->GetMaxValue() > 0) out.Add(pHodina);
    }
    return out;
}

/// A period-level count of the lessons' free positions (in the temporary list).
CSIntegerSumBool* InfoFreeCount(const CFastObList& lessonHelpers, CFastObList* pTemporary) {
    // The node belongs to the caller's list, so the caller has to run InfoReleaseTemporary before
    // that list is destroyed.
    auto* pCount = new CSIntegerSumBoolH(pTemporary);
    for (CObject* p : lessonHelpers)
        if (CSInteger* pFree = static_cast<CHodinaHelper*>(p)->GetAggregate(kInfoFreePositions))
            pCount->BindAndAddSource(pFree);
    return pCount;
}

/// Detaches every temporary node from its sources; the list then frees them.
void InfoReleaseTemporary(CFastDObList& temporary) {
    // The sources include aggregates of the helpers, which outlive the call, so a node has to be
    // unlinked from them before the list deletes it.
    for (CObject* p : temporary) static_cast<CSInteger*>(p)->DetachFromSources();
}

}  // namespace

// --- bases -----------------------------------------------------------------------------------------

CPodmienkaHeuristika::CPodmienkaHeuristika(CMiniHelper* pHelper) : CPodmienka(pHelper) {
    SetUINameId("#3635");
}

// Run this after m_lstSources is filled, since the text is not refreshed later. Without a named
// source the result is just the prefix.
void CPodmienkaHeuristika::BuildName() {
    std::string strNames;
    std::vector<std::string> seen;
    for (CObject* p : m_lstSources) {
        // The entries must be CCheck objects, because the static cast does not verify it. A check
        // whose owner is not a CPodmienka is passed over.
        auto* pPodmienka = dynamic_cast<CPodmienka*>(static_cast<CCheck*>(p)->m_pPodmienka);
        if (!pPodmienka) continue;
        const std::string strName = pPodmienka->GetUIName();
        // Thirty checks, one per student, that come from constraints of the same display name add
        // that name once.
        if (strName.empty() || std::find(seen.begin(), seen.end(), strName) != seen.end()) continue;
        seen.push_back(strName);
        strNames += (strNames.empty() ? "" : ", ") + strName;
    }
    m_sUINazov = "Heuristic: " + strNames;
}

CPodmienkaInfo::CPodmienkaInfo(CMiniHelper* pHelper) : CPodmienka(pHelper) {
    auto* pCheck = new CCheck(this);
    pCheck->AddPlocha(pHelper->GetOwnPlocha());
    CAlgoritmus* pAlgoritmus = pHelper->GetAlgoritmus();
    // The constant goes into the constraint's own node list, not a temporary one, because the
    // check keeps watching it. A helper without an algorithm gets a constant without a pool.
    auto* pZero =
        new CSIntegerConstant(pAlgoritmus ? pAlgoritmus->GetEkvivalenciaPool() : nullptr, STypY, 0, &m_lstNodes);
    pZero->m_bConst = true;
    pCheck->WatchNode(pZero, 0);
}

// --- the information members -----------------------------------------------------------------------------

CPodmI_TriednyObsadeny::CPodmI_TriednyObsadeny(CTriedaHelper* pTrieda) : CPodmienkaInfo(pTrieda), m_pTrieda(pTrieda) {
    m_sName = "CPodmI_TriednyObsadeny";
    SetUINameId("#3716");
}

void CPodmI_TriednyObsadeny::ReportErrors(CChybaItem& item) {
    CAlgoritmus* pAlgoritmus = m_pTrieda->m_pGenerator;
    auto* pTriedny = pAlgoritmus->GetHelperAs<CUcitelHelper>(m_pTrieda->m_pTriedny);
    CSInteger* pClassFree = m_pTrieda->GetAggregate(kInfoFreePositions);
    CSInteger* pTeacherFree = pTriedny ? pTriedny->GetAggregate(kInfoFreePositions) : nullptr;
    // A class whose class teacher has no helper, or where either aggregate is absent, gets no rows
    // and keeps its icon unchanged.
    if (!pClassFree || !pTeacherFree) return;
    CFastDObList temporary;
    // Only the second operand is negated: class free 1 and teacher free 0 give 1, while 1 and 1
    // give 0. The same node feeds both rows, so class and teacher show the same periods.
    auto* pBusy = new CSIntegerOperator(pClassFree, false, pTeacherFree, true, true, &temporary);
    item.AddRowForObject(m_pTrieda, nullptr, nullptr, nullptr, false, pBusy);
    item.AddRowForObject(pTriedny, nullptr, nullptr, nullptr, false, pBusy);
    item.m_nIkona = 2;
    InfoReleaseTemporary(temporary);
}

CPodmI_MoznychHodin::CPodmI_MoznychHodin(CHelper* pHelper) : CPodmienkaInfo(pHelper) {
    m_sName = "CPodmI_MoznychHodin";
    // The cast picks the label: a teacher's helper gets the first one, any other helper the
    // second.
    const char* pszType = DynamicDowncast<CUcitelHelper>(pHelper) ? "#1048" : "#1035";
    SetUINameId("#3714", pszType);
}

void CPodmI_MoznychHodin::ReportErrors(CChybaItem& item) {
    CHelper* pHelper = GetOwningHelper();
    const CFastObList lessons = InfoLessonsWithUnplaced(GetAlgoritmus(), pHelper->m_Hodiny);
    CFastDObList temporary;
    CSIntegerSumBool* pCount = InfoFreeCount(lessons, &temporary);
    item.AddRowForObject(pHelper, &pHelper->m_Hodiny);
    // The first row lists the lessons and this second one carries the count, which is left out
    // when no row is returned.
    if (CChybaItemRiadok* pRow = item.AddRowForObject(pHelper)) pRow->AssignNode(0, pCount);
    item.m_nIkona = 2;
    InfoReleaseTemporary(temporary);
}

CPodmI_TriedaPocetZiakov::CPodmI_TriedaPocetZiakov(CTriedaHelper* pTrieda)
    : CPodmienkaInfo(pTrieda), m_pTrieda(pTrieda) {
    m_sName = "CPodmI_TriedaPocetZiakov";
    SetUINameId("#3926");
}

void CPodmI_TriedaPocetZiakov::ReportErrors(CChybaItem& item) {
    item.m_TextAppend = std::to_string(m_pTrieda->m_pTrieda->GetZiakCount());
    // The students' seminar areas come with the student model; until then each student
    // helper of the class counts through its own area.
    CFastDObList temporary;
    // Students without a position aggregate are not counted. If none has one, the item keeps only
    // the number of students set above.
    CFastObList sources;
    for (CObject* p : m_pTrieda->m_Ziaci)
        if (CSInteger* pPos = static_cast<CMiniHelper*>(p)->GetAggregate(PAK_POS)) sources.Add(pPos);
    if (sources.IsEmpty()) return;
    CSIEkvivalenciaPool* pPool = GetAlgoritmus()->GetEkvivalenciaPool();
    // The sum tells how many students are occupied at a period, the minimum is nonzero only where
    // all of them are. Positions 1, 1 and 0 give the sum 2 and the minimum 0.
    CSIntegerSumBool* pCount = CreateSumBoolNode(pPool, STypH, sources, &temporary);
    CSInteger* pAll = CreateMinNode(pPool, STypH, sources, &temporary);
    item.AddRowForObject(m_pTrieda, nullptr, nullptr, nullptr, false, nullptr, nullptr, pAll);
    if (CChybaItemRiadok* pRow = item.AddRowForObject(m_pTrieda)) pRow->AssignNode(1, pCount);
    InfoReleaseTemporary(temporary);
}

CPodmI_HodinaMoznychPozicii::CPodmI_HodinaMoznychPozicii(CTriedaPredmetHelper* pHelper) : CPodmienkaInfo(pHelper) {
    m_sName = "CPodmI_HodinaMoznychPozicii";
    SetUINameId("#3715");
}

void CPodmI_HodinaMoznychPozicii::ReportErrors(CChybaItem& item) {
    CMiniHelper* pHelper = GetHelper();
    const CFastObList lessons = InfoLessonsWithUnplaced(GetAlgoritmus(), pHelper->m_Hodiny);
    int nSum = 0;
    for (CObject* p : lessons)
        nSum += static_cast<CHodinaHelper*>(p)->GetAggregate(PAK_TYZDEN_MAXNEUMIESTNENYCH)->GetMaxValue();
    // Each listed lesson adds at least 1, so 0 means that no lesson has cards left to place and
    // nothing is reported.
    if (nSum == 0) return;
    CFastDObList temporary;
    CSIntegerSumBool* pCount = InfoFreeCount(lessons, &temporary);
    auto* pWeekly = new CSIntegerSumBoolW(&temporary);
    pWeekly->BindAndAddSource(pCount);
    // This is the upper end of the weekly count, compared below with the cards that may still be
    // unplaced: lessons with up to 5 and 9 such cards give the sum 14.
    const int nBest = pWeekly->GetMaxValue();
    item.AddRowForObject(pHelper, &pHelper->m_Hodiny, nullptr, nullptr, false, nullptr, pCount);
    item.m_TextAppend = std::to_string(nBest) + "/" + std::to_string(nSum);
    // Icon 1 marks a shortage, as in 12 positions for 14 cards; 14 for 14 is enough and gives icon
    // 2.
    item.m_nIkona = nBest < nSum ? 1 : 2;
    InfoReleaseTemporary(temporary);
}
