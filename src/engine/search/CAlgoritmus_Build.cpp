// CAlgoritmus: the model build: the named constant nodes, the limits of the model, the
// helpers of the school's records, their constraints and the document's values.

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "core/Importance.h"
#include "engine/constraints/AdvancedRelationConstraints.h"
#include "engine/constraints/CourseGroupConstraints.h"
#include "engine/constraints/EvenDistributionConstraints.h"
#include "engine/constraints/HeuristicConstraints.h"
#include "engine/constraints/ParallelCombinationConstraint.h"
#include "engine/constraints/PlacementConstraints.h"
#include "engine/constraints/RelationConstraints.h"
#include "engine/constraints/RoomConstraints.h"
#include "engine/constraints/SeminarCollisionConstraints.h"
#include "engine/constraints/SeminarConflictHeuristic.h"
#include "engine/constraints/SpaceHeuristics.h"
#include "engine/constraints/StudentConstraints.h"
#include "engine/constraints/StudentRelationConstraints.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerBuilding.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/model/BreakNodes.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CBudovaHelper.h"
#include "engine/model/CCourseGroupHelper.h"
#include "engine/model/CDelenieHelper.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CMnozinaUcebniHelper.h"
#include "engine/model/CParameterSeminarZiakPredmet.h"
#include "engine/model/CPodmienka.h"
#include "engine/model/CPredmetHelper.h"
#include "engine/model/CRocnikHelper.h"
#include "engine/model/CRokHelper.h"
#include "engine/model/CSeminarPredmetSkupinaTriedHelper.h"
#include "engine/model/CSkupinaHelper.h"
#include "engine/model/CTriedaHelper.h"
#include "engine/model/CTriedaPredmetHelper.h"
#include "engine/model/CTypPredmetuHelper.h"
#include "engine/model/CUcebnaHelper.h"
#include "engine/model/CUcitelHelper.h"
#include "engine/model/CZiakHelper.h"
#include "engine/model/CZiakSeminarPredmetHelper.h"
#include "engine/model/IGeneratorHost.h"
#include "engine/model/RememberedValues.h"
#include "engine/search/CBacktrack.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CPeriod.h"
#include "model/CRok.h"
#include "records/CBudova.h"
#include "records/CGrade.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"
#include "students/CCourseGroup.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"

namespace {

/// The minutes of period h on day d from the first period entry of that number; -1 unknown.
int AlgoritmusPeriodMinutes(const CRok& rok, int d, int h) {
    const CPeriod* pPeriod = rok.FindPeriod(h, false);
    if (!pPeriod) return -1;
    int nStartH = -1;
    int nStartM = -1;
    int nEndH = -1;
    int nEndM = -1;
    if (!pPeriod->GetStartTime(0, d, nStartH, nStartM) || !pPeriod->GetEndTime(0, d, nEndH, nEndM)) return -1;
    if (nStartH < 0 || nEndH < 0) return -1;
    const int nMinutes = (nEndH * 60 + nEndM) - (nStartH * 60 + nStartM);
    // Equal or reversed times also count as unknown. A period from 8:00 to 8:45 gives 525 - 480 =
    // 45; one from 23:30 to 0:15 gives 15 - 1410, which is negative, so the result is -1.
    return nMinutes > 0 ? nMinutes : -1;
}

/// The lock of a year's model builds, which the year owns. Reading a time-off grid may add
/// the grid's missing term-week blocks, so two builds over one year (a worker and a quick
/// check on other threads) must not read the year at the same time. The slaves of a master
/// build over a year whose grids the master's build has completed: they only read it, side by
/// side.
std::shared_ptr<std::shared_mutex> AlgoritmusBuildLockOf(const CRok* pRok) {
    // Without a year there is nothing to share, so the caller gets a fresh mutex of its own and
    // the guard can lock and unlock without testing for null.
    return pRok ? pRok->GetBuildLock() : std::make_shared<std::shared_mutex>();
}

}  // namespace

// True only for a generator that has another generator as its master and works on the very same
// CRok object. The years are compared by pointer, so a slave with a separate copy of the year
// counts as an ordinary builder: it takes the exclusive lock and rebuilds the lessons' room slots
// itself.
bool CAlgoritmus::BuildsOverItsMastersYear() const {
    const CAlgoritmus* pMaster = GetMasterAlgoritmus();
    return pMaster && pMaster != this && pMaster->m_pRok == m_pRok;
}

// The mode is worked out once and kept in m_bShared, because the release has to match the
// acquisition even if the generator's links change in between. The guard holds the mutex through a
// shared_ptr, so the mutex outlives the guard whatever happens to the year.
CAlgoritmus::CYearBuildGuard::CYearBuildGuard(const CAlgoritmus& alg)
    : m_pLock(AlgoritmusBuildLockOf(alg.m_pRok)), m_bShared(alg.BuildsOverItsMastersYear()) {
    if (m_bShared)
        m_pLock->lock_shared();
    else
        m_pLock->lock();
}

CAlgoritmus::CYearBuildGuard::~CYearBuildGuard() {
    // A std::shared_mutex must be released in the mode it was taken in; mixing unlock and
    // unlock_shared is undefined behaviour.
    if (m_bShared)
        m_pLock->unlock_shared();
    else
        m_pLock->unlock();
}

// --- named constant nodes ----------------------------------------------------------------------

void CAlgoritmus::CreateNamedConstants() {
    // m_pGlobalVolno doubles as the mark that the constants exist. A second call returns here, so
    // the nodes are neither created nor registered twice.
    if (m_pGlobalVolno) return;
    CSIEkvivalenciaPool* pPool = GetEkvivalenciaPool();
    // Joining the day level with the period level lets one node hold a separate value for each
    // pair of day and period. That is why the loops below write a single position per pair and
    // leave the first two coordinates at 0.
    CSIEkvivalencia* pDayPeriod =
        pPool->GetLevelEkvivalencia(STypH)->CombineWith(pPool->GetLevelEkvivalencia(STypD))->ProjectToLevel(STypH);
    // nValue is the default for the whole node. The equivalence is set before the values are
    // filled in, and the default survives wherever the loop below skips a position.
    auto periodNode = [&](int nValue) {
        auto* pNode = new CSIntegerConstantH(pPool, 0, &m_lstNamedNodes);
        pNode->SetEkvivalencia(pDayPeriod);
        pNode->SetAllValues(nValue);
        pNode->m_bConst = true;
        return pNode;
    };
    m_pZeroW = new CSIntegerConstantW(pPool, 0, &m_lstNamedNodes);
    m_pZeroD = new CSIntegerConstantD(pPool, 0, &m_lstNamedNodes);
    m_pZeroH = new CSIntegerConstantH(pPool, 0, &m_lstNamedNodes);
    m_pOneH = new CSIntegerConstantH(pPool, 0, &m_lstNamedNodes);
    m_pOneH->SetAllValues(1);
    // The defaults describe a position outside the school's grid: not free (0), forbidden (1), one
    // minute long, not a position (0). The loop below then overwrites them for the real days and
    // periods, so a skipped position stays closed to lessons.
    m_pGlobalVolno = periodNode(0);
    m_pZakazanePozicie = periodNode(1);
    m_pHodinaMinut = periodNode(1);
    CSInteger* pPozicie = periodNode(0);
    for (CSInteger*& pNode : m_aAnalyzePozicie) pNode = periodNode(0);

    const int nH = pPool->GetDim(STypH);
    const int nFirst = GetFirstPeriodIndex();
    const int nLast = GetLastPeriodIndex();
    const int nDays = m_pRok->GetDenCount();
    // The bounds start crossed so that the first known length replaces both: with periods of 45
    // and 50 minutes they end as 45 and 50. If no period has usable times they stay at 1000 and 1,
    // with the minimum above the maximum.
    m_nMinPeriodMinutes = 1000;
    m_nMaxPeriodMinutes = 1;
    for (int d = 0; d < pPool->GetDim(STypD); ++d) {
        for (int h = 0; h < nH; ++h) {
            const int p = pPool->GetPosition(0, 0, d, h);
            // The pool's dimensions may exceed what the school uses, so days past nDays and
            // periods outside nFirst to nLast keep the defaults. With nFirst = 1 and nLast = 7,
            // period 0 stays forbidden on each day.
            if (d >= nDays || h < nFirst || h > nLast) continue;
            m_pGlobalVolno->SetValue(p, 4);
            m_pZakazanePozicie->SetValue(p, 0);
            pPozicie->SetValue(p, 1);
            const int nMinutes = AlgoritmusPeriodMinutes(*m_pRok, d, h);
            // A period of unknown length keeps the default of one minute and has no influence on
            // the minimum and maximum.
            if (nMinutes > 0) {
                m_pHodinaMinut->SetValue(p, nMinutes);
                m_nMinPeriodMinutes = std::min(m_nMinPeriodMinutes, nMinutes);
                m_nMaxPeriodMinutes = std::max(m_nMaxPeriodMinutes, nMinutes);
            }
        }
    }
    m_pPrestavkaPredHodinou = BuildBreakNode(*pPool, *m_pRok, nullptr, false, &m_lstNamedNodes);
    m_pVelkaPrestavkaPredHodinou = BuildBreakNode(*pPool, *m_pRok, nullptr, true, &m_lstNamedNodes);
    auto* pGlobalDni = new CSIntegerSumBoolD(&m_lstNamedNodes);
    // The day node is not filled by hand: it takes the free positions as its source, so it follows
    // m_pGlobalVolno rather than holding a second copy of the same facts.
    pGlobalDni->BindAndAddSource(m_pGlobalVolno);
    m_pGlobalDni = pGlobalDni;
    m_pPozicie = pPozicie;
    // This is a second name for the same node, not a copy; a value written through one pointer
    // shows through the other.
    m_pDlzkaPozicii = m_pHodinaMinut;
    // The year's value is forced into 0 to 9: -2 becomes 0 and 12 becomes 9.
    m_nBuildingChangePeriods = std::clamp(m_pRok->m_nBuildingTransfer, 0, 9);

    // From here on GetNamedNode can find these nodes by the exact string. m_pPozicie and the
    // workday nodes are not registered here, so code that needs them has to use the members.
    CRokHelper* pRoot = GetRootHelper();
    pRoot->AddNamedObject("ZakazanePozicie", m_pZakazanePozicie);
    pRoot->AddNamedObject("GlobalVolno", m_pGlobalVolno);
    pRoot->AddNamedObject("GlobalDni", m_pGlobalDni);
    pRoot->AddNamedObject("PrestavkaPredHodinou", m_pPrestavkaPredHodinou);
    pRoot->AddNamedObject("VelkaPrestavkaPredHodinou", m_pVelkaPrestavkaPredHodinou);
    pRoot->AddNamedObject("HodinaMinut", m_pHodinaMinut);
    pRoot->AddNamedObject("ZeroW", m_pZeroW);
    pRoot->AddNamedObject("ZeroD", m_pZeroD);
    pRoot->AddNamedObject("ZeroH", m_pZeroH);
    pRoot->AddNamedObject("OneH", m_pOneH);
    pRoot->AddNamedObject("Analyze_pozicie:Triedy", m_aAnalyzePozicie[0]);
    pRoot->AddNamedObject("Analyze_pozicie:Ucitelia", m_aAnalyzePozicie[1]);
    pRoot->AddNamedObject("Analyze_pozicie:Ucebne", m_aAnalyzePozicie[2]);

    // Weekend: the sixth and later days of the week.
    auto* pVikend = new CSIntegerConstantD(pPool, 0, &m_lstNamedNodes);
    // With the equivalence of the day level the node has one value per day, which is why the loop
    // writes it at period 0 only. The H nodes carry the same flags spread over the periods, so
    // their inner loop writes each period.
    pVikend->SetEkvivalencia(pPool->GetLevelEkvivalencia(STypD));
    auto* pPracovny = new CSIntegerConstantD(pPool, 0, &m_lstNamedNodes);
    pPracovny->SetEkvivalencia(pPool->GetLevelEkvivalencia(STypD));
    m_pVikendH = periodNode(0);
    m_pPracovnyDenH = periodNode(0);
    for (int d = 0; d < pPool->GetDim(STypD); ++d) {
        // d counts from 0: d = 4 gives 0 here and 1 for the workday nodes, d = 5 gives 1 and 0.
        // The two flags are complements on each day of the pool, including days the school does
        // not use.
        const int nWeekend = d > 4 ? 1 : 0;
        pVikend->SetValue(pPool->GetPosition(0, 0, d, 0), nWeekend);
        pPracovny->SetValue(pPool->GetPosition(0, 0, d, 0), 1 - nWeekend);
        for (int h = 0; h < nH; ++h) {
            m_pVikendH->SetValue(pPool->GetPosition(0, 0, d, h), nWeekend);
            m_pPracovnyDenH->SetValue(pPool->GetPosition(0, 0, d, h), 1 - nWeekend);
        }
    }
    m_pVikend = pVikend;
    m_pPracovnyDen = pPracovny;
    pRoot->AddNamedObject("Vikend", m_pVikend);
}

// Before the root helper exists there is nothing to search, and an object registered under the
// name but of another type is not handed out as a node. Callers therefore have to expect null.
CSInteger* CAlgoritmus::GetNamedNode(const std::string& strName) const {
    return DynamicDowncast<CSInteger>(m_pRootHelper ? m_pRootHelper->FindNamedObject(strName) : nullptr);
}

CSInteger* CAlgoritmus::CreateBuildingNode(const CFastObList& lessons, CObject* pBudova, CFastObList* pOwner) {
    // The static_cast is not checked at run time: the call is valid only if this object really is
    // a CPlochaAlgoritmus.
    return new CSIntegerHodinyBudovaFilter(static_cast<CPlochaAlgoritmus*>(this), lessons, pBudova, pOwner);
}

// --- limits ------------------------------------------------------------------------------------

bool CAlgoritmus::CheckModelLimits() {
    std::string strExcess;
    const CRok& rok = *m_pRok;
    // Keeps the first excess only, since later calls do nothing once strExcess is filled. A value
    // equal to its limit passes; 8 against a limit of 7 would give the text "days 8 > 7".
    auto over = [&strExcess](const std::string& strWhat, int nValue, int nLimit) {
        if (strExcess.empty() && nValue > nLimit)
            strExcess = strWhat + " " + std::to_string(nValue) + " > " + std::to_string(nLimit);
    };
    over("terms", rok.GetTermCount(), CRok::kMaxTerms);
    over("weeks", rok.GetTyzdenCount(), CRok::kMaxWeeks);
    over("days", rok.GetDenCount(), CRok::kMaxDays);
    over("periods", rok.GetPeriodCount(), CRok::kMaxPeriods);
    for (const CHodina* pHodina : rok.m_lstHodiny) {
        // One excess is enough to refuse the model, so the lessons are not examined when the year
        // itself is too large, nor after the first bad lesson.
        if (!strExcess.empty()) break;
        over("room slots of a lesson", pHodina->GetSlotCount(), CHodinaHelper::kMaxRoomSlots);
        // The limit is the year's own number of periods, not a constant: a card may not be longer
        // than a day has periods.
        over("periods of a card", pHodina->GetPeriodsPerCard(), rok.GetPeriodCount());
        // The lambda tests upper bounds only, so negative counts would slip through it. This text
        // replaces an excess found just before for the same lesson.
        if (pHodina->GetSlotCount() < 0 || pHodina->m_nLength < 0 || pHodina->m_nCount < 0)
            strExcess = "a lesson with a negative count";
    }
    if (strExcess.empty()) return true;
    // BuildModel reads this flag after CreateHelpers and stops there, while the warning tells the
    // user which limit was exceeded.
    m_bModelRefused = true;
    AddWarning(ProblemKindDefinition, "The timetable exceeds the generator's limits (" + strExcess + ")", m_pRok,
               "constraints", "");
    return false;
}

// --- helpers -----------------------------------------------------------------------------------

void CAlgoritmus::CreateHelpers() {
    // The constants come before the limit check, so a refused model still has its named nodes,
    // though no helpers of the year's records.
    CreateNamedConstants();
    if (!CheckModelLimits()) return;
    CRok* pRok = m_pRok;
    // A year without buildings still gets one building helper, with a null record. As with the
    // helpers below, the result of new is not kept: they are reached later through GetHelpers with
    // their kind.
    if (pRok->m_lstBudovy.IsEmpty())
        new CBudovaHelper(this, nullptr);
    else
        for (CBudova* pBudova : pRok->m_lstBudovy) new CBudovaHelper(this, pBudova);
    for (CPredmet* pPredmet : pRok->m_lstPredmety) new CPredmetHelper(this, pPredmet);
    // Subjects with equal time-off grids share one type helper. The list is read again for each
    // subject, so it includes the helpers made in earlier rounds: grids A, B, A give two helpers
    // and the third subject joins the first. A subject without a grid matches nothing and gets a
    // helper of its own.
    for (CPredmet* pPredmet : pRok->m_lstPredmety) {
        CTypPredmetuHelper* pSame = nullptr;
        for (CObject* p : GetHelpers(HelperKindTypPredmetu)) {
            auto* pTyp = static_cast<CTypPredmetuHelper*>(p);
            if (pTyp->m_pVolno && pPredmet->m_pVolno && pTyp->m_pVolno->Equals(*pPredmet->m_pVolno)) pSame = pTyp;
            if (pSame) break;
        }
        if (pSame)
            pSame->AddPredmet(pPredmet);
        else
            new CTypPredmetuHelper(this, pPredmet);
    }
    for (CUcebna* pUcebna : pRok->m_lstUcebne) new CUcebnaHelper(this, pUcebna);
    for (CTrieda* pTrieda : pRok->m_lstTriedy) new CTriedaHelper(this, pTrieda);
    for (CUcitel* pUcitel : pRok->m_lstUcitelia) new CUcitelHelper(this, pUcitel);
    for (CHodina* pHodina : pRok->m_lstHodiny) {
        // A slave's build only reads the year: the master's build has brought the lessons'
        // room slots up to date just before, and the slaves build side by side.
        if (!BuildsOverItsMastersYear()) pHodina->RebuildSlotUcebna();
        new CHodinaHelper(this, pHodina);
    }
    // The set of the shared rooms.
    CFastObList shared;
    for (CObject* p : GetHelpers(HelperKindUcebna))
        if (static_cast<CUcebnaHelper*>(p)->m_pUcebna->IsShared()) shared.Add(p);
    // An empty set gets no helper, and FindRoomSet prevents a second helper for a set of the same
    // rooms.
    if (!shared.IsEmpty() && !FindRoomSet(*this, shared)) new CMnozinaUcebniHelper(this, shared);
    // Student mode: a helper per student of a class, with a seminar helper per course request.
    if (hsmode)
        for (CZiak* pZiak : pRok->m_lstZiaci)
            if (pZiak->m_pTrieda && GetHelperFor(pZiak->m_pTrieda)) new CZiakHelper(this, pZiak);
    if (hsmode) CreateSeminarPredmetSkupinaTriedHelpers(this);
    for (CGrade* pGrade : pRok->m_lstGrades) new CRocnikHelper(this, pGrade);
    for (CCourseGroup* pGroup : pRok->m_lstCourseGroups) new CCourseGroupHelper(this, pGroup);

    // The flat list is rebuilt from nothing: the root first, then the helpers kind by kind. It has
    // to come after the last helper is created, because BuildModel calls PrepareChecks and
    // ApplyImportanceOverrides walks the constraints through these two lists, and a helper missing
    // from them would be passed over.
    m_lstAllHelpers.RemoveAll();
    m_lstAllHelpers.Add(m_pRootHelper.get());
    for (const CFastDObList& list : m_HelperLists) m_lstAllHelpers.Append(list);
    m_lstPrepareOrder.Assign(m_lstAllHelpers);
}

void CAlgoritmus::PrepareHelpers() {
    // Each kind is finished for the whole school before the next begins: classes, groups,
    // divisions, then students. Keep the loops separate, as merging them would let one class's
    // groups run before another class has its block network.
    for (CObject* p : GetHelpers(HelperKindTrieda)) static_cast<CTriedaHelper*>(p)->BuildBlockNetwork();
    for (CObject* p : GetHelpers(HelperKindSkupina)) static_cast<CSkupinaHelper*>(p)->BuildBlockNodes();
    for (CObject* p : GetHelpers(HelperKindDelenie)) static_cast<CDelenieHelper*>(p)->BuildNodes();
    for (CObject* p : GetHelpers(HelperKindZiak)) static_cast<CZiakHelper*>(p)->BuildNodes();
    // A second pass over the classes, because it works on the divisions, whose nodes were built
    // only after the first pass.
    for (CObject* p : GetHelpers(HelperKindTrieda)) {
        auto* pTrieda = static_cast<CTriedaHelper*>(p);
        for (CObject* q : pTrieda->m_Delenia) static_cast<CDelenieHelper*>(q)->MarkLockedGaps();
        // Shrinking waits until each division of the class has marked its gaps, so that it works
        // on the final values. The node may be absent.
        if (pTrieda->m_pLockedGaps) pTrieda->m_pLockedGaps->ShrinkEkvivalencia();
        pTrieda->BuildLunchNodes();
        pTrieda->ComputeBlockWindows();
    }
}

void CAlgoritmus::CreateConstraints() {
    // The constraints are created for their effect and not kept here; ApplyImportanceOverrides
    // later finds them through the m_Podmienky lists of the helpers. Rules of single records come
    // first, and those that span classes or the whole school follow.
    for (CObject* p : GetHelpers(HelperKindTrieda)) static_cast<CTriedaHelper*>(p)->CreateConstraints();
    for (CObject* p : GetHelpers(HelperKindUcitel)) static_cast<CUcitelHelper*>(p)->CreateTeacherConstraints();
    for (CObject* p : GetHelpers(HelperKindHodina)) static_cast<CHodinaHelper*>(p)->CreateLessonConstraints();
    for (CObject* p : GetHelpers(HelperKindKarta)) {
        new CPodmKartaUmiestnena(static_cast<CKartaHelper*>(p));
        AddKartaUcebnaConstraints(static_cast<CKartaHelper*>(p));
    }
    for (CObject* p : GetHelpers(HelperKindTriedaPredmet)) {
        AddVztahDeleneConstraints(static_cast<CTriedaPredmetHelper*>(p));
        new CPodmI_HodinaMoznychPozicii(static_cast<CTriedaPredmetHelper*>(p));
    }
    for (CObject* p : GetHelpers(HelperKindPredmet)) AddKrizikovaPoziciaConstraint(static_cast<CHelper*>(p), true, 8);
    for (CObject* p : GetHelpers(HelperKindUcebna)) {
        auto* pUcebna = static_cast<CUcebnaHelper*>(p);
        // A room for one card gets the plain rule against two cards at one position. Any other
        // capacity, 0 included, goes to the constraint that handles several cards.
        if (pUcebna->m_nCapacity == 1)
            new CPodmDveKartyNaPozicii(pUcebna->GetOwnPlocha(), 0);
        else
            new CPodmUcebnaViacKarietNaPozicii(pUcebna);
        AddKrizikovaPoziciaConstraint(pUcebna, false, 4);
        AddOtaznikyOptimizeConstraint(pUcebna, 16);
    }
    for (CObject* p : GetHelpers(HelperKindTrieda)) static_cast<CTriedaHelper*>(p)->CreateRelationConstraints();
    BuildParallelCombinations(this);
    AddVztahSchoolConstraints(this);
    BuildAdvancedRelationConstraints();
    BuildCourseGroupConstraints(this);
    BuildSeminarCollisionConstraints(this);
    for (CObject* p : GetHelpers(HelperKindTrieda)) BuildEvenDistributionConstraints(static_cast<CTriedaHelper*>(p));
    CreateStudentConstraints();
    AddSeminarConflictHeuristics(this);
}

void CAlgoritmus::CreateStudentConstraints() {
    for (CObject* p : GetHelpers(HelperKindZiakSeminarPredmet)) AddZiakPredmetConstraints(static_cast<CZiakSeminarPredmetHelper*>(p));
    // Without the seminar collision rules, each student has at most one lesson at a position.
    if (m_nengine_checkkoliziaseminarovpoziakoch != 1)
        for (CObject* p : GetHelpers(HelperKindZiak)) new CPodmDveKartyNaPozicii(static_cast<CZiakHelper*>(p)->GetOwnPlocha(), 0);
    // The students of a seminar lesson: the requests of its class group share its sections evenly.
    for (CObject* p : GetHelpers(HelperKindHodina)) {
        auto* pHodina = static_cast<CHodinaHelper*>(p);
        auto* pGroup = DynamicDowncast<CSeminarPredmetSkupinaTriedHelper>(pHodina->m_pSeminarHelper);
        // Only lessons tied to the seminar helper of a class group are handled here; other lessons
        // get no constraint on the number of students.
        if (!pGroup) continue;
        int nRequests = 0;
        bool bUseMin = true;
        for (CObject* q : pGroup->m_Ziaci) {
            auto* pRequest = static_cast<CZiakSeminarPredmetHelper*>(q);
            // Requests with status 6 are left out of the count, yet the test for alternatives
            // below still looks at them: one request with alternatives is enough to clear bUseMin.
            if (pRequest->m_nStatus != 6) ++nRequests;
            if (!pRequest->m_Alternatives.IsEmpty()) bUseMin = false;
        }
        const std::size_t nSections = pGroup->m_SeminarGroups.size();
        // The average number of requests per section, computed in floating point so that 25
        // requests in 2 sections give 12.5 and not 12. Without sections the result is -1.0, which
        // avoids the division by zero and cannot be mistaken for a real average.
        const double fRatio = nSections == 0 ? -1.0 : static_cast<double>(nRequests) / static_cast<double>(nSections);
        new CPodmHodinaPridelenychZiakov(pHodina, bUseMin, fRatio);
    }
    for (CObject* p : GetHelpers(HelperKindSeminarPredmetSkupinaTried))
        static_cast<CSeminarPredmetSkupinaTriedHelper*>(p)->AddCapacityWarnings();
    for (CObject* p : GetHelpers(HelperKindTrieda)) BuildStudentRelationConstraints(static_cast<CTriedaHelper*>(p));
}

void CAlgoritmus::BuildAdvancedRelationConstraints() { BuildAdvancedRelations(this); }

void CAlgoritmus::CreateHeuristicConstraints() {
    // The heuristics go from the single class and division up to the room sets and the whole
    // model. BuildModel calls this after CreateConstraints.
    for (CObject* p : GetHelpers(HelperKindTrieda)) {
        auto* pTrieda = static_cast<CTriedaHelper*>(p);
        pTrieda->AddMinStudentsHeuristic();
        AddDivisionSpaceHeuristic(pTrieda);
    }
    for (CObject* p : GetHelpers(HelperKindDelenie)) AddDelenieTeacherHeuristics(static_cast<CDelenieHelper*>(p));
    AddRoomSetHeuristics(this);
    AddCoreHeuristics(this);
}

void CAlgoritmus::ReadDocumentValues() {
    for (CObject* p : GetHelpers(HelperKindHodina)) {
        auto* pHodina = static_cast<CHodinaHelper*>(p);
        // The document stores the terms as a mask, while the variable holds an index into the
        // masks of the definition. With masks 1, 2, 4 a key of 4 gives index 2. A key of 0, a
        // missing definition or an unlisted mask leaves -1, undecided; if a mask occurs twice, the
        // last one wins.
        const int nKey = pHodina->m_pHodina->m_nTerms;
        if (pHodina->m_pTermVariable) {
            int nValue = -1;
            const CObdobie* pDef = pHodina->m_pTermsDef;
            for (int i = 0; pDef && nKey != 0 && i < pDef->GetMaskCount(); ++i)
                if (pDef->m_masks[static_cast<std::size_t>(i)] == nKey) nValue = i;
            pHodina->m_pTermVariable->SetValue(nValue);
        }
    }
    for (CObject* p : GetHelpers(HelperKindKarta)) static_cast<CKartaHelper*>(p)->ReadFromDocument();
    for (CObject* p : GetHelpers(HelperKindZiakSeminarPredmet)) static_cast<CZiakSeminarPredmetHelper*>(p)->ReadDocumentChoice();
    // This must stay last: remembered values only fill variables that are still negative, so the
    // document has to speak first.
    ReadRememberedValues();
}

namespace {

/// Sets the variable from the map: only where the document gave it no value of its own
/// (a value the user put into the document since wins) and the variable is not locked; a
/// remembered value outside -1 .. value count - 1 is ignored.
void AlgoritmusReadRemembered(CParameter* pVariable, const CObject* pObject, const CRememberedValueMap& map) {
    int nValue = -1;
    if (!pVariable || !pObject || pVariable->GetValue() >= 0 || pVariable->IsLocked()) return;
    if (!map.Lookup(CRememberedValueMap::KeyOf(pObject), nValue)) return;
    // With three possible values a remembered 2 is set and a 3 is dropped, which covers a variable
    // that now has fewer values than when the number was stored. A remembered -1 passes but leaves
    // the variable undecided.
    if (nValue < -1 || nValue >= pVariable->GetValueCount()) return;
    pVariable->SetValue(nValue);
}

}  // namespace

void CAlgoritmus::ReadRememberedValues() {
    // The maps belong to the year and are keyed by its lessons and requests, not by the helpers,
    // which each model creates anew. That is how a value can be carried from one model to the
    // next. An empty map saves the walk over the helpers.
    SRememberedValues& remembered = GetRememberedValues(*m_pRok);
    if (remembered.m_terms.GetCount() > 0)
        for (CObject* p : GetHelpers(HelperKindHodina)) {
            auto* pHodina = static_cast<CHodinaHelper*>(p);
            AlgoritmusReadRemembered(pHodina->m_pTermVariable, pHodina->m_pHodina, remembered.m_terms);
        }
    if (remembered.m_choices.GetCount() > 0)
        for (CObject* p : GetHelpers(HelperKindZiakSeminarPredmet)) {
            auto* pChoice = static_cast<CZiakSeminarPredmetHelper*>(p);
            AlgoritmusReadRemembered(pChoice->m_pChoiceVariable, pChoice->m_pRequest, remembered.m_choices);
        }
}

void CAlgoritmus::BuildModel() {
    if (m_bModelBuilt) return;
    // Set before the work starts, so a refused model is not built again by a second call, and a
    // call made during the build returns at once.
    m_bModelBuilt = true;
    // The kick-out search exists for every built model (a refused one too), also as the
    // constraints' repair test.
    m_pBacktrack = std::make_unique<CBacktrack>(this);
    // A plain pointer to the object m_pBacktrack owns; it is valid only as long as that owner
    // keeps the object.
    m_pRepairSearch = m_pBacktrack.get();
    // Held until the function returns, on the early exit too. It covers both the rebuilding of the
    // room slots in CreateHelpers and the reading of the document's values.
    const CYearBuildGuard yearGuard(*this);
    // The build's progress: the generator's own display, else a display of the host's.
    std::unique_ptr<IGeneratorProgress> pOwnProgress;
    IGeneratorProgress* pProgress = m_pProgress.get();
    if (!pProgress && m_bWithProgress) {
        pOwnProgress = m_pHost->CreateProgress();
        pProgress = pOwnProgress.get();
    }
    // The lambda copies the pointer, so it has to come after the display is chosen. pOwnProgress
    // lives to the end of the function and keeps a borrowed display alive. Messages are pumped
    // while the year's lock is still held.
    auto step = [pProgress](int nPercent) {
        if (!pProgress) return;
        pProgress->SetProgress(nPercent);
        pProgress->PumpMessages();
    };
    if (pProgress) pProgress->SetRange(0, 100);
    step(0);
    CreateHelpers();
    // A refused model ends with its constants and its kick-out search, but without constraints or
    // document values.
    if (m_bModelRefused) return;
    step(30);
    PrepareHelpers();
    step(50);
    CreateConstraints();
    CreateHeuristicConstraints();
    step(70);
    // The values are read once the constraints exist, and invalid placements can be dropped only
    // after the cards have read theirs. Both precede PrepareChecks, so the checks are prepared on
    // the cleaned state.
    ReadDocumentValues();
    DropInvalidPlacements();
    step(80);
    const int nHelpers = m_lstPrepareOrder.GetCount();
    int nDone = 0;
    for (CObject* p : m_lstPrepareOrder) {
        if (auto* pHelper = DynamicDowncast<CHelper>(p)) pHelper->PrepareChecks();
        ++nDone;
        // The display moves only once per 64 helpers, to keep pumping cheap. Multiplying before
        // dividing keeps the integer result useful: 64 of 128 helpers give 80 + 1280 / 128 = 90.
        if (nHelpers > 0 && nDone % 64 == 0) step(80 + 20 * nDone / nHelpers);
    }
    // Comes after PrepareChecks because it works on the checks themselves and skips a constraint
    // that has none.
    ApplyImportanceOverrides();
    step(100);
}

void CAlgoritmus::ApplyImportanceOverrides() {
    if (m_ImportanceOverrides.empty()) return;
    // Constraints of one kind share their name (each teacher has her own of each kind): the
    // override of a name is looked up once, not lower-cased and looked up for each constraint.
    std::unordered_map<std::string, int> levelsByName;
    for (CObject* p : m_lstAllHelpers) {
        auto* pHelper = DynamicDowncast<CHelper>(p);
        if (!pHelper) continue;
        for (CObject* q : pHelper->m_Podmienky) {
            auto* pPodm = static_cast<CPodmienka*>(q);
            if (pPodm->m_lstChecks.IsEmpty()) continue;
            auto it = levelsByName.find(pPodm->m_sName);
            if (it == levelsByName.end()) {
                const std::string strKeyword = GetImportanceOverride(pPodm->m_sName);
                // Names without an override are stored as -1, so a miss is looked up only once as
                // well. Any negative level means the checks keep their own importance.
                it = levelsByName.emplace(pPodm->m_sName, strKeyword.empty() ? -1 : ParseImportanceKeyword(strKeyword)).first;
            }
            const int nLevel = it->second;
            if (nLevel < 0) continue;
            for (CObject* c : pPodm->m_lstChecks) {
                auto* pCheck = static_cast<CCheck*>(c);
                // A disabled check is left untouched, so an override changes only checks that are
                // in force.
                if (!pCheck->IsDisabled()) pCheck->SetImportance(nLevel);
            }
        }
    }
}

// --- teardown ------------------------------------------------------------------------------------

void CAlgoritmus::ReleaseModelLinks() {
    // Cards and rooms call back into the nodes they know when they die, and nodes into the
    // cards and rooms: every such link is cut first, so the model deletes in any order.
    for (CObject* p : GetHelpers(HelperKindKarta))
        if (auto* pKarta = DynamicDowncast<CKartaPlacementBase>(p)) pKarta->DetachNodes();
    // Nothing is deleted here; the links are only cut, so this has to run while the cards, rooms
    // and nodes are all still alive. Helpers that are not of the expected base type are skipped.
    for (CObject* p : GetHelpers(HelperKindUcebna))
        if (auto* pUcebna = DynamicDowncast<CUcebnaHelperBase>(p)) pUcebna->DetachNodes();
}
