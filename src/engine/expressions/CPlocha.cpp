// CPlocha: construction, the mask, the aggregate cache, checks and the placement answer.

#include "engine/expressions/CPlocha.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/expressions/CCheck.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSInteger.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/expressions/CSIntegerFilter.h"
#include "lessons/CHodina.h"
#include "records/CPredmet.h"
#include "records/CVolno.h"

IMPLEMENT_DYNAMIC(CPlocha, CScriptObject)

namespace {

/// The mask's value at day d, period h of the first week of the first term; -1 when the
/// object is no mask (neither a node nor a time-off grid).
int MaskValueAt(CObject* pMask, const CSIEkvivalenciaPool& pool, int d, int h) {
    // The first two arguments and the shifted day are bit masks, so this reads one day in the
    // first term and week.
    if (auto* pVolno = DynamicDowncast<CVolno>(pMask))
        return pVolno->AccessCells(1, 1, 1 << d, h, nullptr, CVolno::OpMin);
    if (auto* pNode = DynamicDowncast<CSInteger>(pMask)) {
        // Positions run day by day: with 10 periods a day, day 2 and period 3 give 2 * 10 + 3 =
        // 23. A node without a partition, or one too short for the position, reads as 0.
        const int p = d * pool.GetDim(STypH) + h;
        const CSIEkvivalencia* pPartition = pNode->GetEkvivalencia();
        return pPartition && p < pPartition->GetPositionCount() ? pNode->GetValue(p) : 0;
    }
    // Being non-zero, this makes an object of another type act like a mask that lets all cells
    // through.
    return -1;
}

/// Calls f(d, h, value) for every day of the week and every period in use. A time-off grid
/// is read cell by cell through its reader (MaskValueAt's answers without a walk a cell).
template <class F>
void ForEachMaskCell(CObject* pMask, CPlochaAlgoritmus* pAlgoritmus, F&& f) {
    const CSIEkvivalenciaPool* pPool = pAlgoritmus ? pAlgoritmus->GetEkvivalenciaPool() : nullptr;
    // Without a mask or a pool the callback is not called at all, which IsPlochaMaskFull turns
    // into the answer "full".
    if (!pMask || !pPool) return;
    const int nFirst = pAlgoritmus->GetFirstPeriodIndex();
    const int nLast = pAlgoritmus->GetLastPeriodIndex();
    if (auto* pVolno = DynamicDowncast<CVolno>(pMask)) {
        CVolno::CMinCellReader reader(*pVolno);
        // A false answer from the callback ends both loops, so a search can stop at its first hit.
        for (int d = 0; d < pPool->GetDim(STypD); ++d)
            for (int h = nFirst; h <= nLast; ++h)
                if (!f(d, h, reader.MinCellAt(0, 0, d, h))) return;
        return;
    }
    for (int d = 0; d < pPool->GetDim(STypD); ++d)
        for (int h = nFirst; h <= nLast; ++h)
            if (!f(d, h, MaskValueAt(pMask, *pPool, d, h))) return;
}

}  // namespace

// --- the mask --------------------------------------------------------------------------

bool IsPlochaMaskFull(CObject* pMask, CPlochaAlgoritmus* pAlgoritmus) {
    // Starts from true, so a null mask counts as full. Only the periods in use are looked at; a
    // zero outside them does not matter.
    bool bFull = true;
    ForEachMaskCell(pMask, pAlgoritmus, [&bFull](int, int, int v) {
        if (v == 0) bFull = false;
        return bFull;
    });
    return bFull;
}

// Turns a mask into a node of zeros and ones, or returns null when it would exclude nothing. Only
// the zero pattern survives: cells of 1 and 7 both become 1.
CSInteger* BuildPlochaMask(CObject* pMask, CPlochaAlgoritmus* pAlgoritmus, CFastObList* pOwner) {
    if (IsPlochaMaskFull(pMask, pAlgoritmus)) return nullptr;
    // Not being full means a cell was visited, which takes a generator with a pool, so neither
    // pointer needs a test here.
    CSIEkvivalenciaPool* pPool = pAlgoritmus->GetEkvivalenciaPool();
    auto* pNode = new CSIntegerConstantH(pPool, 0, pOwner);
    pNode->m_bConst = true;
    // One value per (day of the week, period), the same in every week and term.
    pNode->JoinEkvivalencia(
        pPool->GetLevelEkvivalencia(STypH)->CombineWith(pPool->GetLevelEkvivalencia(STypD))->ProjectToLevel(STypH));
    const int nH = pPool->GetDim(STypH);
    ForEachMaskCell(pMask, pAlgoritmus, [&](int d, int h, int v) {
        if (v != 0) pNode->SetValue(d * nH + h, 1);
        return true;
    });
    return pNode;
}

// Compares zero patterns, not values. A null node stands for an unmasked area and therefore
// matches only a full mask.
bool IsSamePlochaMask(const CSInteger* pMaskNode, CObject* pMask, CPlochaAlgoritmus* pAlgoritmus) {
    if (!pMaskNode) return IsPlochaMaskFull(pMask, pAlgoritmus);
    if (IsPlochaMaskFull(pMask, pAlgoritmus)) return false;
    const int nH = pAlgoritmus->GetEkvivalenciaPool()->GetDim(STypH);
    bool bSame = true;
    ForEachMaskCell(pMask, pAlgoritmus, [&](int d, int h, int v) {
        // Returning the result of the comparison stops the walk at the first differing cell, so a
        // later match cannot overwrite it.
        bSame = (v != 0) == (pMaskNode->GetValue(d * nH + h) != 0);
        return bSame;
    });
    return bSame;
}

// --- construction ------------------------------------------------------------------------


CPlocha::CPlocha(CPlochaAlgoritmus* pAlgoritmus, const CFastObList& lessons, CHelper* pHelper, CObject* pMask)
    : m_pAlgoritmus(pAlgoritmus), m_pHelper(pHelper) {
    m_Hodiny.Append(lessons);
    // The bits and the count describe the lesson list as it is now and let lookups reject most
    // other sets without comparing them.
    m_nHodinyBits = HelperSetBits(m_Hodiny);
    m_nHodinyBitsCount = m_Hodiny.GetCount();
    // The area registers itself before the steps that may throw; the handler below takes it out of
    // the lists again.
    pHelper->m_Plochy.Add(this);
    try {
        m_pMask = BuildPlochaMask(pMask, pAlgoritmus, &m_Nodes);
        if (m_pMask) {
            // A masked area hangs below the unmasked area over the same lessons, which is created
            // if needed. That one has no mask, so it takes the other branch and the construction
            // goes no deeper.
            m_pParent = pHelper->FindOrCreatePlocha(m_Hodiny);
            m_pParent->m_SubPlochy.Add(this);
        } else {
            pHelper->m_UnmaskedPlochy.Add(this);
            // An unmasked area over exactly the helper's lessons becomes its own area, whichever
            // call created it.
            if (IsSameHelperLessonSet(m_Hodiny, pHelper->m_Hodiny)) pHelper->m_pPlocha = this;
        }
        // One uncertain lesson is enough to clear the flag; an area without lessons keeps it set.
        m_bAllCertain = true;
        for (CObject* p : m_Hodiny)
            if (!pHelper->IsLessonCertain(static_cast<CHodina*>(p))) m_bAllCertain = false;
        m_SortedHodiny.assign(m_Hodiny.begin(), m_Hodiny.end());
        // Sorted by address for the binary search in ContainsHodina, while m_Hodiny keeps its own
        // order. std::less gives a total order even for unrelated pointers.
        std::sort(m_SortedHodiny.begin(), m_SortedHodiny.end(), std::less<const CObject*>());
    } catch (...) {
        // The half-built area must not stay in the helper's lists.
        pHelper->m_Plochy.Remove(this);
        pHelper->m_UnmaskedPlochy.Remove(this);
        if (pHelper->m_pPlocha == this) pHelper->m_pPlocha = nullptr;
        if (m_pParent) m_pParent->m_SubPlochy.Remove(this);
        throw;
    }
}

CPlocha::~CPlocha() {
    // Dependent compiled code is discarded while the nodes still exist.
    FreeDependentJit();
    m_Nodes.RemoveAll();
}

CHodinaHelperBase* CPlocha::GetHodinaHelper(CHodina* pHodina) const {
    return m_pAlgoritmus ? m_pAlgoritmus->GetHodinaHelper(pHodina) : nullptr;
}

// Uses the sorted copy only while it is as long as the lesson list, and otherwise searches the
// list itself. The test sees counts alone, so replacing a lesson by another requires the sorted
// copy to be rebuilt.
bool CPlocha::ContainsHodina(const CHodina* pHodina) const {
    if (!pHodina) return false;
    // A long list searched from its start cost 400 instructions a test on the large schools.
    if (m_SortedHodiny.size() != static_cast<std::size_t>(m_Hodiny.GetCount())) return m_Hodiny.Contains(pHodina);
    const CObject* pLesson = pHodina;
    return std::binary_search(m_SortedHodiny.begin(), m_SortedHodiny.end(), pLesson, std::less<const CObject*>());
}

// --- aggregates ---------------------------------------------------------------------------

CPlocha::SAggregateSlot& CPlocha::AggregateSlot(int nKind) {
    for (SAggregateSlot& slot : m_AggregateSlots)
        if (slot.m_nKind == nKind) return slot;
    if (m_AggregateSlots.empty()) m_AggregateSlots.reserve(4);
    SAggregateSlot& slot = m_AggregateSlots.emplace_back();
    slot.m_nKind = static_cast<std::uint8_t>(nKind);
    return slot;
}

// Returns the cached node or builds it, first by the helper's recipe and then in the standard
// form. The building mark is set before either runs, so a request that loops back to the same kind
// ends with null.
CSInteger* CPlocha::FindOrBuildAggregate(int nKind) {
    if (nKind < 0 || nKind >= PAK_KIND_COUNT) return nullptr;
    {
        SAggregateSlot& slot = AggregateSlot(nKind);
        if (slot.m_bBuilt) return slot.m_pNode;
        // A recipe that comes back to its own kind (a helper that answers through its own
        // area without supplying the node) would never end: it gets null instead.
        if (slot.m_bBuilding) return nullptr;
        slot.m_bBuilding = true;
    }
    // The recipes ask for other kinds of this area, which makes slots: the kind's slot is
    // looked up again after each.
    struct SDone {
        CPlocha& m_area;
        int m_nKind;
        // As a destructor this clears the mark on each way out, an exception included; a mark left
        // behind would make later requests return null.
        ~SDone() { m_area.AggregateSlot(m_nKind).m_bBuilding = false; }
    } done{*this, nKind};
    // The helper's recipe is asked for unmasked areas only; a masked one goes straight to
    // BuildAggregate.
    if (!m_pMask && m_pHelper) {
        m_pHelper->CreateAggregate(*this, nKind);
        // The helper reports its node through SetAggregate, so the built flag and not the pointer
        // tells whether it answered. The slot exists, having been made above.
        if (const SAggregateSlot* pSlot = FindAggregateSlot(nKind); pSlot->m_bBuilt) return pSlot->m_pNode;
    }
    CSInteger* pNode = BuildAggregate(nKind);
    SAggregateSlot& slot = AggregateSlot(nKind);
    slot.m_pNode = pNode;
    // A null result is marked as built too, so a kind that yields no node is not tried again.
    slot.m_bBuilt = true;
    return pNode;
}

void CPlocha::SetAggregate(int nKind, CSInteger* pNode) {
    if (nKind < 0 || nKind >= PAK_KIND_COUNT) return;
    SAggregateSlot& slot = AggregateSlot(nKind);
    slot.m_pNode = pNode;
    slot.m_bBuilt = true;
}

bool CPlocha::IsAggregateBuilt(int nKind) const {
    const SAggregateSlot* pSlot = nKind >= 0 && nKind < PAK_KIND_COUNT ? FindAggregateSlot(nKind) : nullptr;
    return pSlot && pSlot->m_bBuilt;
}

// Maps a kind to its relative at another level. Kind 9 at the year level becomes 12; at the period
// level its family has -1, so it stays 9. Kinds outside the families and levels out of range also
// come back unchanged.
int CPlocha::GetFamilyKind(int nKind, int nLevel) {
    struct SFamily {
        int m_nFirst;
        int m_nLast;
        int m_aKinds[kLevelCount];  // by level Y T W D H; -1 none
    };
    static constexpr SFamily kFamilies[] = {
        {5, 7, {7, 6, 5, -1, -1}},      {9, 12, {12, 11, 10, 9, -1}},   {13, 16, {15, 16, 14, 13, -1}},
        {17, 19, {19, 18, 17, -1, -1}}, {57, 59, {59, 58, 57, -1, -1}}, {66, 68, {68, 67, 66, -1, -1}},
        {74, 75, {-1, 75, 74, -1, -1}}, {76, 78, {78, 77, 76, -1, -1}}, {80, 82, {82, 81, 80, -1, -1}},
        {87, 91, {91, 90, 89, 88, 87}}, {95, 96, {-1, 96, 95, -1, -1}},
    };
    if (nLevel < 0 || nLevel >= kLevelCount) return nKind;
    for (const SFamily& family : kFamilies) {
        // Both ends of the range belong to the family, and the ranges do not overlap, so the order
        // of the rows does not matter.
        if (nKind < family.m_nFirst || nKind > family.m_nLast) continue;
        const int nMember = family.m_aKinds[nLevel];
        return nMember >= 0 ? nMember : nKind;
    }
    return nKind;
}

CSInteger* CPlocha::GetAggregateAtLevel(int nKind, int nLevel) { return GetAggregate(GetFamilyKind(nKind, nLevel)); }

void CPlocha::BuildBuildingNodes() {
    // Built once: a filled list ends the call. If no building yielded a node the list stays empty
    // and the next call tries again.
    if (!m_BuildingNodes.IsEmpty() || !m_pAlgoritmus) return;
    for (CObject* pBudova : m_pAlgoritmus->m_lstBudovy) {
        CSInteger* pNode = m_pAlgoritmus->CreateBuildingNode(m_Hodiny, pBudova, &m_Nodes);
        // Buildings without a node leave no gap, so an index in this list need not match the one
        // in the building list.
        if (!pNode) continue;
        if (m_pMask) pNode = new CSIntegerFilter(pNode, m_pMask, false, &m_Nodes);
        m_BuildingNodes.Add(pNode);
    }
}

// --- areas around this one ------------------------------------------------------------------

CPlocha* CPlocha::GetSubPlocha(const CFastObList& lessons) {
    // Walks this area's own lessons, so the result keeps their order and ignores requested lessons
    // that are not in the area.
    CFastObList kept;
    for (CObject* p : m_Hodiny)
        if (lessons.Contains(p)) kept.Add(p);
    return m_pHelper->FindPlochaWithMask(kept, m_pMask);
}

// Makes one area per subject, in order of first appearance and under this area's mask. Lessons
// with subjects A, B, A give two areas, the first holding lessons 1 and 3.
void CPlocha::SplitBySubject(CFastObList& out) {
    out.RemoveAll();
    std::vector<CObject*> subjects;  // a lesson without a subject forms a group of its own
    for (CObject* p : m_Hodiny) {
        CObject* pSubject = static_cast<CHodina*>(p)->m_pPredmet;
        if (std::find(subjects.begin(), subjects.end(), pSubject) != subjects.end()) continue;
        subjects.push_back(pSubject);
        CFastObList lessons;
        for (CObject* q : m_Hodiny)
            if (static_cast<CHodina*>(q)->m_pPredmet == pSubject) lessons.Add(q);
        out.Add(m_pHelper->FindPlochaWithMask(lessons, m_pMask));
    }
}

// Keeps the lessons that meet all given conditions. A null list sets no condition, whereas an
// empty one lets nothing through.
CPlocha* CPlocha::FilterPlochaByObjects(const CFastObList* pList1, const CFastObList* pList2, const CFastObList* pList3,
                                        CObject* pMask, int nClassFilter) {
    auto anyObjectIn = [](const CFastObList& helpers, const CFastObList& objects) {
        for (CObject* p : helpers)
            if (objects.Contains(static_cast<CMiniHelper*>(p)->m_pObject)) return true;
        return false;
    };
    CFastObList kept;
    for (CObject* p : m_Hodiny) {
        auto* pHodina = static_cast<CHodina*>(p);
        CHodinaHelperBase* pHelper = GetHodinaHelper(pHodina);
        // A lesson without a helper cannot show a membership, so it fails this condition and the
        // next.
        if (pList1 && !(pHelper && anyObjectIn(pHelper->m_MembershipHelpers, *pList1))) continue;
        if (pList2 && !(pHelper && anyObjectIn(pHelper->m_UcitelHelpers, *pList2))) continue;
        if (pList3 && !pList3->Contains(pHodina->m_pPredmet)) continue;
        if (nClassFilter != 0 && !m_pAlgoritmus->MatchesClassFilter(nClassFilter, pHodina, pList1)) continue;
        kept.Add(p);
    }
    // The mask passed in is used here, not the area's own as in GetSubPlocha and SplitBySubject.
    return m_pHelper->FindPlochaWithMask(kept, pMask);
}

// True only when one of the two areas has a single lesson and the other lacks it. Two areas with
// several lessons give false even if they share none.
bool CPlocha::IsSingleLessonOutside(const CPlocha* pOther) const {
    if (m_Hodiny.GetCount() == 1) return !pOther->m_Hodiny.Contains(m_Hodiny.GetAt(0));
    if (pOther->m_Hodiny.GetCount() == 1) return !m_Hodiny.Contains(pOther->m_Hodiny.GetAt(0));
    return false;
}

int CPlocha::GetCalendarLevel() const {
    // The lowest level among the lessons' helpers wins; an area without lessons or helpers stays
    // at the period level.
    int nLevel = STypH;
    for (CObject* p : m_Hodiny)
        if (CHodinaHelperBase* pHelper = GetHodinaHelper(static_cast<CHodina*>(p)))
            nLevel = std::min(nLevel, pHelper->m_nCalendarLevel);
    return nLevel;
}

// --- checks --------------------------------------------------------------------------------

namespace {

/// The better of two candidates of FindCheckByType: the larger sign x limit, the first on ties.
void ConsiderCheck(CCheck*& pBest, CCheck* pCheck, int nType, int nSign) {
    if (pCheck->m_nTyp != nType || pCheck->m_bOptimize) return;
    // A sign of -1 turns the search around: of limits 3 and 5, +1 picks 5 and -1 picks 3, because
    // -3 > -5. The wider type keeps the product from overflowing.
    if (!pBest || static_cast<long long>(nSign) * pCheck->m_nLimit > static_cast<long long>(nSign) * pBest->m_nLimit)
        pBest = pCheck;
}

}  // namespace

CCheck* CPlocha::FindCheckByType(int nType, int nSign) const {
    CCheck* pBest = nullptr;
    for (CObject* p : m_SimpleChecks) ConsiderCheck(pBest, static_cast<CCheck*>(p), nType, nSign);
    return pBest;
}

// Unlike the search within one area, this one passes over checks without a body. The best
// candidate is carried from area to area, so a tie goes to the earlier area.
CCheck* FindCheckInPlochy(const CFastObList& plochy, int nType, int nSign) {
    CCheck* pBest = nullptr;
    for (CObject* pArea : plochy)
        for (CObject* p : static_cast<CPlocha*>(pArea)->m_SimpleChecks)
            if (static_cast<CCheck*>(p)->m_pBody) ConsiderCheck(pBest, static_cast<CCheck*>(p), nType, nSign);
    return pBest;
}

int CPlocha::MaxCheckResult(CParameterBase* pVariable, int nTermMask, int nWeekMask, int nDayMask, int nFirstPeriod) {
    // The result starts at 0, so an area without placement checks answers 0 and a negative answer
    // cannot lower it.
    int nResult = 0;
    for (CObject* p : m_PlacementChecks)
        nResult = std::max(nResult, static_cast<CCheck*>(p)->CheckPlacement(pVariable, nTermMask, nWeekMask, nDayMask, nFirstPeriod));
    return nResult;
}

// Gives the same answer as comparing MaxCheckResult with the bound, but stops at the first check
// that exceeds it.
bool CPlocha::AnyCheckResultAbove(CParameterBase* pVariable, int nTermMask, int nWeekMask, int nDayMask,
                                  int nFirstPeriod, int nBound) {
    // The maximum is at least 0, so a negative bound is exceeded before a check is asked.
    if (0 > nBound) return true;
    // Most of the search's budgets are above a clash's answer (2): then only the checks that can
    // answer more (a time off, a constraint's own test) are asked.
    for (CObject* p : m_PlacementChecks) {
        auto* pCheck = static_cast<CCheck*>(p);
        // Skipping is right only as long as PlacementAnswerBound is no smaller than what
        // CheckPlacement can return.
        if (pCheck->PlacementAnswerBound() <= nBound) continue;
        if (pCheck->CheckPlacement(pVariable, nTermMask, nWeekMask, nDayMask, nFirstPeriod) > nBound) return true;
    }
    return false;
}

// Emits the loop of MaxCheckResult unrolled, one block per placement check present at this moment.
// Checks added later are not in the emitted code.
void CPlocha::EmitMaxCheckResult(CScriptObject* pRoot, CSJitEmitter& cc, CParameterBase* pVariable, SJitVar termMask,
                                 SJitVar weekMask, SJitVar dayMask, SJitVar firstPeriod, SJitVar result,
                                 SJitVar budget) {
    pRoot->AddJitContent(this);
    cc.SetImm(result, 0);
    const SJitVar answer = cc.NewVar();
    // A negative variable id means that no budget was given; then neither the label nor the jumps
    // are emitted.
    const bool bBudget = budget.m_nId >= 0;
    const SJitLabel above = bBudget ? cc.NewLabel() : SJitLabel{};
    for (CObject* p : m_PlacementChecks) {
        static_cast<CCheck*>(p)->EmitCheckPlacement(pRoot, cc, pVariable, termMask, weekMask, dayMask, firstPeriod, answer);
        cc.MaxVar(result, answer);
        // After this jump the result is only the maximum so far, but it is already above the
        // budget.
        if (bBudget) cc.JumpIfVar(result, EJitCond::Gt, budget, above);
    }
    if (bBudget) cc.Bind(above);
}

namespace {

// A plain function with untyped pointers, since compiled code cannot call the member function
// directly through such a signature.
int PlochaJitMaxCheckResult(void* pObject, void* pVariable, int nTermMask, int nWeekMask, int nDayMask, int nFirstPeriod) {
    return static_cast<CPlocha*>(pObject)->MaxCheckResult(static_cast<CParameterBase*>(pVariable), nTermMask, nWeekMask,
                                                           nDayMask, nFirstPeriod);
}

}  // namespace

// Emits one call instead of unrolled checks. The check list is then read at run time, and the
// area's address is part of the code, so the area has to outlive it.
void CPlocha::EmitMaxCheckResultCall(CSJitEmitter& cc, CParameterBase* pVariable, SJitVar termMask, SJitVar weekMask,
                                     SJitVar dayMask, SJitVar firstPeriod, SJitVar result) {
    cc.CallPlacementHelper(result, &PlochaJitMaxCheckResult, this, pVariable, termMask, weekMask, dayMask, firstPeriod);
}
