// CCheck: the placement test, how bad a tentative placement of a card would be.

#include "engine/expressions/CCheck.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSInteger.h"
#include "engine/expressions/CSIntegerSum.h"

namespace {

/// The largest value of the node over the tentative periods; -1000000 when none is selected.
int MaxOverPlacement(CSInteger* pNode, const CParameterBase& variable, int nTermMask, int nWeekMask, int nDayMask,
                     int nFirstPeriod) {
    if (!pNode) return kSIEmptyMax;
    return pNode->GetMaxOverDays(nTermMask, nWeekMask, nDayMask, nFirstPeriod, variable.m_nLengthMinusOne + 1);
}

}  // namespace

int CCheck::CheckPlacement(CParameterBase* pVariable, int nTermMask, int nWeekMask, int nDayMask, int nFirstPeriod) {
    if (!pVariable) return 0;
    switch (m_nTyp) {
    case CheckTypeCustom:
        return m_pPodmienka ? m_pPodmienka->CheckPlacement(this, pVariable, nTermMask, nWeekMask, nDayMask, nFirstPeriod) : 0;
    case CheckTypeMaxCardsAtPosition: {
        if (IsTolerant() || !m_pPlocha) return 0;
        const int v = MaxOverPlacement(m_pPlocha->GetAggregate(PAK_POS), *pVariable, nTermMask, nWeekMask, nDayMask, nFirstPeriod);
        return v >= m_nLimit ? 2 : 0;
    }
    case CheckTypeMaxSetsAtPeriod: {
        if (IsTolerant()) return 0;
        const int e = MaxOverPlacement(m_pBody, *pVariable, nTermMask, nWeekMask, nDayMask, nFirstPeriod);
        if (e != m_nLimit) return 0;
        for (CObject* pObject : m_Plochy) {
            auto* pPlocha = static_cast<CPlocha*>(pObject);
            if (!pPlocha->ContainsHodina(pVariable->m_pHodina)) continue;
            const int f =
                MaxOverPlacement(pPlocha->GetAggregate(PAK_POS), *pVariable, nTermMask, nWeekMask, nDayMask, nFirstPeriod);
            if (f == 0) return 2;  // one more area would be occupied there
        }
        return 0;
    }
    case CheckTypeNoCardsOnTimeOff: {
        if (IsTolerant() || !m_pPlocha) return 0;
        if (m_nTimeOffTable < 0) MakeTimeOffTable();
        int nMet = m_nTimeOffTable > 0 ? TimeOffTableAnswer(nTermMask, nWeekMask, nDayMask, nFirstPeriod,
                                                             pVariable->m_nLengthMinusOne + 1)
                                       : -1;
        if (nMet < 0)
            nMet = MaxOverPlacement(m_pPlocha->GetAggregate(PAK_KRIZIKY), *pVariable, nTermMask, nWeekMask, nDayMask,
                                    nFirstPeriod) > 0;
        if (nMet == 0) return 0;
        return m_pPlocha->m_bAllCertain ? 1000002 : 2;
    }
    default: return 0;
    }
}

void CCheck::MakeTimeOffTable() {
    m_nTimeOffTable = 0;
    m_TimeOffDays.clear();
    // Only a constant time off (the owner's, as the area's recipe makes it) keeps its periods
    // for good; a node that may change is scanned at every test.
    const CSInteger* pNode = m_pPlocha ? m_pPlocha->GetAggregate(PAK_KRIZIKY) : nullptr;
    if (!pNode || !DynamicDowncast<CSIntegerConstant>(pNode) || !pNode->IsBound() || !pNode->GetPool()) return;
    const CSIEkvivalenciaPool& pool = *pNode->GetPool();
    const int nT = pool.GetDim(STypT);
    const int nW = pool.GetDim(STypW);
    const int nD = pool.GetDim(STypD);
    const int nH = pool.GetDim(STypH);
    if (nT > 32 || nW > 32 || nD > 32 || nH > 64 || nT <= 0 || nW <= 0 || nD <= 0 || nH <= 0) return;
    m_TimeOffDays.assign(static_cast<std::size_t>(nT * nW * nD), 0);
    for (int t = 0; t < nT; ++t)
        for (int w = 0; w < nW; ++w)
            for (int d = 0; d < nD; ++d) {
                const int nStart = t * pool.GetStride(STypT) + w * pool.GetStride(STypW) + d * pool.GetStride(STypD);
                std::uint64_t nBits = 0;
                for (int h = 0; h < nH; ++h)
                    if (pNode->GetValue(nStart + h) > 0) nBits |= std::uint64_t{1} << h;
                m_TimeOffDays[static_cast<std::size_t>((t * nW + w) * nD + d)] = nBits;
            }
    m_nTimeOffDims[0] = nT;
    m_nTimeOffDims[1] = nW;
    m_nTimeOffDims[2] = nD;
    m_nTimeOffDims[3] = nH;
    m_nTimeOffTable = 1;
}

int CCheck::TimeOffTableAnswer(int nTermMask, int nWeekMask, int nDayMask, int nFirstPeriod, int nPeriodCount) const {
    // The usual case, one bit in each mask (a card's tentative place), from the table; any
    // other case is the day scan's (-1).
    const auto t = static_cast<std::uint32_t>(nTermMask);
    const auto w = static_cast<std::uint32_t>(nWeekMask);
    const auto d = static_cast<std::uint32_t>(nDayMask);
    if (t == 0 || w == 0 || d == 0 || ((t & (t - 1)) | (w & (w - 1)) | (d & (d - 1))) != 0) return -1;
    const int nTerm = std::countr_zero(t);
    const int nWeek = std::countr_zero(w);
    const int nDay = std::countr_zero(d);
    const int nFrom = std::max(nFirstPeriod, 0);
    const int nTo = std::min(nFirstPeriod + std::max(nPeriodCount, 1), m_nTimeOffDims[3]);
    if (nTerm >= m_nTimeOffDims[0] || nWeek >= m_nTimeOffDims[1] || nDay >= m_nTimeOffDims[2] || nFrom >= nTo) return 0;
    const std::uint64_t nBits =
        m_TimeOffDays[static_cast<std::size_t>((nTerm * m_nTimeOffDims[1] + nWeek) * m_nTimeOffDims[2] + nDay)];
    const int nCount = nTo - nFrom;
    const std::uint64_t nRange = (nCount >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << nCount) - 1) << nFrom;
    return (nBits & nRange) != 0 ? 1 : 0;
}

namespace {

int CheckJitPlacementCall(void* pObject, void* pVariable, int nTermMask, int nWeekMask, int nDayMask, int nFirstPeriod) {
    return static_cast<CCheck*>(pObject)->CheckPlacement(static_cast<CParameterBase*>(pVariable), nTermMask, nWeekMask,
                                                          nDayMask, nFirstPeriod);
}

int CheckJitIsTolerant(void* pObject, int, int) { return static_cast<CCheck*>(pObject)->IsTolerant() ? 1 : 0; }

}  // namespace

void CCheck::EmitTolerantTest(CSJitEmitter& cc, SJitLabel target) {
    const SJitVar v = cc.NewVar();
    cc.LoadFlag(v, &m_bRelaxed);
    cc.JumpIf(v, EJitCond::Ne, 0, target);
    if (m_pRelaxTable) {
        // The level and the table entry are read at run time (the table's clamping with them).
        const SJitVar zero = cc.NewVar();
        cc.SetImm(zero, 0);
        cc.CallIntHelper(v, &CheckJitIsTolerant, this, zero, zero);
        cc.JumpIf(v, EJitCond::Ne, 0, target);
    }
}

void CCheck::EmitCheckPlacement(CScriptObject* pRoot, CSJitEmitter& cc, CParameterBase* pVariable, SJitVar termMask,
                                SJitVar weekMask, SJitVar dayMask, SJitVar firstPeriod, SJitVar result) {
    CSInteger* pScanned = nullptr;
    if (m_nTyp == CheckTypeMaxCardsAtPosition && m_pPlocha) pScanned = m_pPlocha->GetAggregate(PAK_POS);
    if (m_nTyp == CheckTypeNoCardsOnTimeOff && m_pPlocha) pScanned = m_pPlocha->GetAggregate(PAK_KRIZIKY);
    if (m_nTyp == CheckTypeMaxSetsAtPeriod) pScanned = m_pBody;
    if (!pVariable || !pScanned) {
        // Every other type, and the cases the interpreted test settles at once: its own call.
        cc.CallPlacementHelper(result, &CheckJitPlacementCall, this, pVariable, termMask, weekMask, dayMask, firstPeriod);
        return;
    }
    // Rewiring the check (body, table, tolerance) or its areas frees the code.
    pRoot->AddJitContent(this);
    if (m_pPlocha) pRoot->AddJitContent(m_pPlocha);
    const int nPeriods = pVariable->m_nLengthMinusOne + 1;
    const SJitLabel done = cc.NewLabel();
    cc.SetImm(result, 0);
    EmitTolerantTest(cc, done);
    const SJitVar v = cc.NewVar();
    const SJitVar limit = cc.NewVar();
    pScanned->EmitJitMinMaxOverDays(pRoot, cc, termMask, weekMask, dayMask, firstPeriod, nPeriods, v, true);
    if (m_nTyp == CheckTypeMaxCardsAtPosition) {
        cc.LoadCell(limit, &m_nLimit);
        cc.JumpIfVar(v, EJitCond::Lt, limit, done);
        cc.SetImm(result, 2);
    } else if (m_nTyp == CheckTypeMaxSetsAtPeriod) {
        // At the limit, one more area present there (one holding the card's lesson and still
        // empty at those periods) objects. The areas of the lesson are known now.
        cc.LoadCell(limit, &m_nLimit);
        cc.JumpIfVar(v, EJitCond::Ne, limit, done);
        const SJitLabel objection = cc.NewLabel();
        for (CObject* pObject : m_Plochy) {
            auto* pPlocha = static_cast<CPlocha*>(pObject);
            pRoot->AddJitContent(pPlocha);
            if (!pPlocha->ContainsHodina(pVariable->m_pHodina)) continue;
            CSInteger* pPos = pPlocha->GetAggregate(PAK_POS);
            if (!pPos) continue;  // the interpreted scan of no node gives the empty value, never 0
            pPos->EmitJitMinMaxOverDays(pRoot, cc, termMask, weekMask, dayMask, firstPeriod, nPeriods, v, true);
            cc.JumpIf(v, EJitCond::Eq, 0, objection);
        }
        cc.Jump(done);
        cc.Bind(objection);
        cc.SetImm(result, 2);
    } else {
        const SJitLabel notCertain = cc.NewLabel();
        const SJitVar certain = cc.NewVar();
        cc.JumpIf(v, EJitCond::Le, 0, done);
        cc.SetImm(result, 2);
        cc.LoadFlag(certain, &m_pPlocha->m_bAllCertain);
        cc.JumpIf(certain, EJitCond::Eq, 0, notCertain);
        cc.SetImm(result, 1000002);
        cc.Bind(notCertain);
    }
    cc.Bind(done);
}
