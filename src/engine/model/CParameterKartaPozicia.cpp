#include "engine/model/CParameterKartaPozicia.h"

#include <algorithm>

#include "engine/expressions/CCheck.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSInteger.h"
#include "engine/expressions/CSJitEmitter.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CUcebnaHelper.h"
#include "lessons/CHodina.h"
#include "model/CObdobie.h"
#include "model/CRok.h"

IMPLEMENT_DYNAMIC(CParameterKartaPozicia, CParameter)

namespace {

/// The option index whose mask equals the key; a key with bits beyond every option (a card
/// stored with every week, -1) matches the option equal to its bits within the options. -1
/// when none. Without a definition there is the one option 0.
int PoziciaOptionOf(const CObdobie* pDef, int nKey) {
    if (!pDef) return 0;
    int nAll = 0;
    for (int i = 0; i < pDef->GetMaskCount(); ++i) {
        if (pDef->m_masks[static_cast<std::size_t>(i)] == nKey) return i;
        nAll |= pDef->m_masks[static_cast<std::size_t>(i)];
    }
    const int nWithin = nKey & nAll;
    if (nWithin == nKey || nWithin == 0) return -1;
    for (int i = 0; i < pDef->GetMaskCount(); ++i)
        if (pDef->m_masks[static_cast<std::size_t>(i)] == nWithin) return i;
    return -1;
}

int PoziciaOptionCount(const CObdobie* pDef) { return pDef ? pDef->GetMaskCount() : 1; }

int PoziciaOptionMask(const CObdobie* pDef, int i) {
    return pDef && i >= 0 && i < pDef->GetMaskCount() ? pDef->m_masks[static_cast<std::size_t>(i)] : 0;
}

}  // namespace

int PositionIndexOf(const CObdobie* pWeeksDef, const CObdobie* pDaysDef, int nFirstPeriod, int nP, int nWeekKey, int nDayKey,
                    int nPeriod) {
    const int nOffset = nPeriod - nFirstPeriod;
    if (nOffset < 0 || nOffset >= nP) return -1;
    const int w = PoziciaOptionOf(pWeeksDef, nWeekKey);
    const int d = PoziciaOptionOf(pDaysDef, nDayKey);
    // A key that is no option of the lesson is no position (it was read as the first option).
    if (w < 0 || d < 0) return -1;
    return (w * PoziciaOptionCount(pDaysDef) + d) * nP + nOffset;
}

CParameterKartaPozicia::CParameterKartaPozicia(CKartaHelper* pKartaHelper)
    : CParameter(pKartaHelper, ParameterTypeKartaPozicia), m_pKartaHelper(pKartaHelper),
      m_pWeeksDef(pKartaHelper->m_pWeeksDef), m_pDaysDef(pKartaHelper->m_pDaysDef),
      m_nW(PoziciaOptionCount(pKartaHelper->m_pWeeksDef)), m_nD(PoziciaOptionCount(pKartaHelper->m_pDaysDef)),
      m_nP(pKartaHelper->m_pHodinaHelper->GetStartPeriodCount()) {
    m_sName = "KartaPozicia: " + pKartaHelper->m_sName;
    m_nLengthMinusOne = pKartaHelper->m_nExtraPeriods;
    m_pHodina = pKartaHelper->m_pHodinaHelper->m_pHodina;
    // One day option of one day: every value lies on that day.
    const int nOnlyDay = m_nD == 1 ? PoziciaOptionMask(m_pDaysDef, 0) : 0;
    for (int d = 0; d < 32 && nOnlyDay != 0; ++d)
        if (static_cast<unsigned>(nOnlyDay) == (1u << d)) m_nFixedDay = d;
    Init();
}

int CParameterKartaPozicia::ComputeValueCount() const { return m_nW * m_nD * m_nP; }

bool CParameterKartaPozicia::Decode(int nValue, int& nWeekKey, int& nDayKey, int& nPeriod) const {
    return DecodeInline(nValue, nWeekKey, nDayKey, nPeriod);
}

inline bool CParameterKartaPozicia::DecodeInline(int nValue, int& nWeekKey, int& nDayKey, int& nPeriod) const {
    const int nFirst = m_pGenerator ? m_pGenerator->GetFirstPeriodIndex() : 0;
    if (nFirst != m_nDecodeFirstPeriod) [[unlikely]]
        MakeDecodeTable(nFirst);
    if (nValue < 0 || static_cast<std::size_t>(nValue) * 3 >= m_aDecodeTable.size()) return false;
    const int* pEntry = &m_aDecodeTable[static_cast<std::size_t>(nValue) * 3];
    nWeekKey = pEntry[0];
    nDayKey = pEntry[1];
    nPeriod = pEntry[2];
    return true;
}

void CParameterKartaPozicia::MakeDecodeTable(int nFirst) const {
    m_aDecodeTable.clear();
    const int nCount = m_nP > 0 ? ComputeValueCount() : 0;
    m_aDecodeTable.reserve(static_cast<std::size_t>(std::max(nCount, 0)) * 3);
    for (int v = 0; v < nCount; ++v) {
        const int nWeekDay = v / m_nP;
        m_aDecodeTable.push_back(PoziciaOptionMask(m_pWeeksDef, nWeekDay / m_nD));
        m_aDecodeTable.push_back(PoziciaOptionMask(m_pDaysDef, nWeekDay % m_nD));
        m_aDecodeTable.push_back(v % m_nP + nFirst);
    }
    m_nDecodeFirstPeriod = nFirst;
}

int CParameterKartaPozicia::GetDocumentValue() const {
    if (m_pKartaHelper->GetDayKey() == 0) return -1;
    return m_pKartaHelper->m_pHodinaHelper->PositionIndexOf(m_pKartaHelper->GetWeekKey(), m_pKartaHelper->GetDayKey(),
                                                              m_pKartaHelper->GetPeriod());
}

void CParameterKartaPozicia::ApplyToDocument(int nValue) {
    int nWeekKey = 0;
    int nDayKey = 0;
    int nPeriod = -1;
    if (!DecodeInline(nValue, nWeekKey, nDayKey, nPeriod)) {
        m_pKartaHelper->SetPosition(0, 0, -1);
        return;
    }
    m_pKartaHelper->SetPosition(nWeekKey, nDayKey, nPeriod);
}

int CParameterKartaPozicia::GetValuePenalty(int nValue) {
    if (m_nValue >= 0 || nValue < 0) return 0;
    CHodinaHelper* pHodina = m_pKartaHelper->m_pHodinaHelper;
    if (pHodina->m_nCount > 1) {
        for (CObject* p : pHodina->m_Karty) {
            auto* pOther = static_cast<CKartaHelper*>(p);
            if (pOther != m_pKartaHelper && pOther->m_pPozicia && pOther->m_pPozicia->GetValue() == nValue) return 1000003;
        }
    }
    const int nTerm = pHodina->m_nTerm;
    if (nTerm == 0) return 0;
    int nWeekKey = 0;
    int nDayKey = 0;
    int nPeriod = -1;
    if (!Decode(nValue, nWeekKey, nDayKey, nPeriod)) return 0;
    int nResult = 0;
    for (CObject* p : pHodina->m_PlacementPlochy)
        nResult = std::max(nResult, static_cast<CPlocha*>(p)->MaxCheckResult(this, nTerm, nWeekKey, nDayKey, nPeriod));
    for (int i = m_pKartaHelper->m_nRoomSlotCount - 1; i >= 0; --i) {
        CUcebnaHelper* pUcebna = m_pKartaHelper->GetRoom(i);
        if (!pUcebna) continue;
        if (CPlocha* pPlocha = pUcebna->GetOwnPlocha())
            nResult = std::max(nResult, pPlocha->MaxCheckResult(this, nTerm, nWeekKey, nDayKey, nPeriod));
    }
    return nResult;
}

namespace {

/// The lesson's placement checks over all its quick-check areas, made again when a check was
/// registered since they were made.
const std::vector<CCheck*>& LessonPlacementChecks(CHodinaHelper& hodina) {
    const int nNow = CCheck::GetPlacementRegistrations();
    if (hodina.m_nPlacementChecksMadeAt == nNow) return hodina.m_PlacementChecks;
    std::vector<CCheck*>& checks = hodina.m_PlacementChecks;
    checks.clear();
    for (CObject* p : hodina.m_PlacementPlochy)
        for (CObject* q : static_cast<CPlocha*>(p)->m_PlacementChecks)
            if (std::find(checks.begin(), checks.end(), q) == checks.end()) checks.push_back(static_cast<CCheck*>(q));
    hodina.m_nPlacementChecksMadeAt = nNow;
    return checks;
}

}  // namespace

bool CParameterKartaPozicia::ValuePenaltyExceeds(int nValue, int nBound) {
    // The penalty is the largest of the answers below, from 0: it exceeds the bound as soon
    // as one answer does, and the search's rejections are mostly decided by the first areas.
    if (m_nValue >= 0 || nValue < 0) return 0 > nBound;
    CHodinaHelper* pHodina = m_pKartaHelper->m_pHodinaHelper;
    if (pHodina->m_nCount > 1) {
        for (CObject* p : pHodina->m_Karty) {
            auto* pOther = static_cast<CKartaHelper*>(p);
            if (pOther != m_pKartaHelper && pOther->m_pPozicia && pOther->m_pPozicia->GetValue() == nValue)
                return 1000003 > nBound;
        }
    }
    const int nTerm = pHodina->m_nTerm;
    if (nTerm == 0) return 0 > nBound;
    int nWeekKey = 0;
    int nDayKey = 0;
    int nPeriod = -1;
    if (!DecodeInline(nValue, nWeekKey, nDayKey, nPeriod)) return 0 > nBound;
    if (0 > nBound) return true;
    // The lesson's areas' checks in one walk (a check of several areas is asked once), those
    // that cannot answer above the budget left out, as CPlocha::AnyCheckResultAbove does. The
    // answer is whether any check answers above the bound, whatever the order they are asked in:
    // the checks whose answers are fixed (a time off of a constant table, a constraint over
    // constant nodes) answer from this card's table of their answers (a time off refuses a value
    // at once) while none of them is tolerant, and of the others the clash checks come before the
    // constraints' own tests.
    const std::vector<CCheck*>& checks = LessonPlacementChecks(*pHodina);
    SFixedAnswers& fixed = FixedAnswers(checks, nTerm);
    bool bFixed = static_cast<std::size_t>(nValue) < fixed.answers.size();
    for (const CCheck* pCheck : fixed.fixedChecks)
        if (pCheck->IsTolerant()) bFixed = false;
    if (bFixed) {
        int& nFixed = fixed.answers[static_cast<std::size_t>(nValue)];
        if (nFixed < 0) {
            nFixed = 0;
            for (CCheck* pCheck : fixed.fixedChecks)
                nFixed = std::max(nFixed, pCheck->CheckPlacement(this, nTerm, nWeekKey, nDayKey, nPeriod));
        }
        if (nFixed > nBound) return true;
        // The other checks stand by their largest answers, rising: those that cannot answer above
        // the bound come first and are passed over, the rest are asked.
        const std::size_t nAsked = fixed.askedChecks.size();
        std::size_t i = 0;
        while (i < nAsked && fixed.askedBounds[i] <= nBound) ++i;
        for (; i < nAsked; ++i)
            if (fixed.askedChecks[i]->CheckPlacement(this, nTerm, nWeekKey, nDayKey, nPeriod) > nBound) return true;
    } else {
        for (CCheck* pCheck : checks)
            if (pCheck->PlacementAnswerBound() > nBound &&
                pCheck->CheckPlacement(this, nTerm, nWeekKey, nDayKey, nPeriod) > nBound)
                return true;
    }
    for (int i = m_pKartaHelper->m_nRoomSlotCount - 1; i >= 0; --i) {
        CUcebnaHelper* pUcebna = m_pKartaHelper->GetRoom(i);
        if (!pUcebna) continue;
        if (CPlocha* pPlocha = pUcebna->GetOwnPlocha();
            pPlocha && pPlocha->AnyCheckResultAbove(this, nTerm, nWeekKey, nDayKey, nPeriod, nBound))
            return true;
    }
    return false;
}

inline CParameterKartaPozicia::SFixedAnswers& CParameterKartaPozicia::FixedAnswers(const std::vector<CCheck*>& checks,
                                                                                    int nTerm) {
    SFixedAnswers& fixed = m_fixed;
    const int nNow = CCheck::GetPlacementRegistrations();
    const int nFirst = m_pGenerator ? m_pGenerator->GetFirstPeriodIndex() : 0;
    if (fixed.nMadeAt == nNow && fixed.nTerm == nTerm && fixed.nFirstPeriod == nFirst &&
        fixed.nLengthMinusOne == m_nLengthMinusOne) [[likely]]
        return fixed;
    MakeFixedAnswers(checks, nTerm, nNow, nFirst);
    return fixed;
}

void CParameterKartaPozicia::MakeFixedAnswers(const std::vector<CCheck*>& checks, int nTerm, int nNow, int nFirst) {
    SFixedAnswers& fixed = m_fixed;
    fixed.nMadeAt = nNow;
    fixed.nTerm = nTerm;
    fixed.nFirstPeriod = nFirst;
    fixed.nLengthMinusOne = m_nLengthMinusOne;
    fixed.fixedChecks.clear();
    fixed.askedChecks.clear();
    const int nCount = ComputeValueCount();
    // A value's answer is made at its first test (-1 until then).
    fixed.answers.assign(static_cast<std::size_t>(std::max(nCount, 0)), -1);
    for (CCheck* pCheck : checks) {
        // A time off of a constant table (while the check is strict), and a constraint that reads
        // only constant nodes: their answer at a value is the placement's alone.
        bool bFixed = false;
        if (pCheck->m_nTyp == CheckTypeNoCardsOnTimeOff && pCheck->m_pPlocha && !pCheck->IsTolerant()) {
            if (pCheck->m_nTimeOffTable < 0) pCheck->MakeTimeOffTable();
            bFixed = pCheck->m_nTimeOffTable > 0;
        } else if (pCheck->m_nTyp == CheckTypeCustom && pCheck->m_pPodmienka) {
            bFixed = pCheck->m_pPodmienka->IsPlacementAnswerFixed(pCheck);
        }
        if (!bFixed) {
            // A check that answers 0 whatever the placement is never asked: the test asks these
            // checks only with a budget of 0 or more.
            if (pCheck->PlacementAnswerBound() > 0) fixed.askedChecks.push_back(pCheck);
            continue;
        }
        fixed.fixedChecks.push_back(pCheck);
    }
    std::stable_sort(fixed.askedChecks.begin(), fixed.askedChecks.end(), [](const CCheck* a, const CCheck* b) {
        return a->PlacementAnswerBound() < b->PlacementAnswerBound();
    });
    fixed.askedBounds.clear();
    for (const CCheck* pCheck : fixed.askedChecks) fixed.askedBounds.push_back(pCheck->PlacementAnswerBound());
}

std::string CParameterKartaPozicia::GetValueText(int nValue) const {
    int nWeekKey = 0;
    int nDayKey = 0;
    int nPeriod = -1;
    if (!Decode(nValue, nWeekKey, nDayKey, nPeriod)) return "neumiestnena";
    const CRok* pRok = m_pGenerator ? m_pGenerator->GetRok() : nullptr;
    std::string strWeek = std::to_string(nWeekKey);
    std::string strDay = std::to_string(nDayKey);
    if (pRok) {
        if (const CTyzden* pTyzden = pRok->FindTyzdenByMask(nWeekKey)) strWeek = pTyzden->GetName();
        if (const CDen* pDen = pRok->FindDenByMask(nDayKey)) strDay = pDen->GetName();
    }
    return strWeek + ":" + strDay + ":" + std::to_string(nPeriod) + "(" + std::to_string(nValue) + ")";
}

void CParameterKartaPozicia::MarkValue(int nValue) {
    if (!m_pGenerator || nValue < 0 || nValue >= static_cast<int>(m_pGenerator->m_aAnalyzePozicie.size())) return;
    CSInteger* pNode = m_pGenerator->m_aAnalyzePozicie[static_cast<std::size_t>(nValue)];
    const int nPeriod = m_pKartaHelper->GetPeriod();
    if (!pNode || nPeriod < 0 || m_pKartaHelper->GetDayKey() == 0) return;
    pNode->AddOverDays(-1, -1, m_pKartaHelper->GetDayKey(), nPeriod, 1, m_pKartaHelper->m_nExtraPeriods + 1);
}

namespace {

/// Steps 5 of the penalty (the rooms the slots hold now), interpreted: which room a slot
/// holds is only known when the test runs.
int PoziciaJitRoomsPenalty(void* pObject, void*, int nTerm, int nWeekKey, int nDayKey, int nPeriod) {
    auto* pVariable = static_cast<CParameterKartaPozicia*>(pObject);
    int nResult = 0;
    for (int i = pVariable->m_pKartaHelper->m_nRoomSlotCount - 1; i >= 0; --i) {
        CUcebnaHelper* pUcebna = pVariable->m_pKartaHelper->GetRoom(i);
        if (!pUcebna) continue;
        if (CPlocha* pPlocha = pUcebna->GetOwnPlocha())
            nResult = std::max(nResult, pPlocha->MaxCheckResult(pVariable, nTerm, nWeekKey, nDayKey, nPeriod));
    }
    return nResult;
}

/// The compiled penalty of a position variable: GetValuePenalty's steps with the lesson's
/// other cards, its quick-check areas and the decoding of values fixed in the code. Like
/// ValuePenaltyExceeds it ends at the first answer above the budget.
class CPoziciaPenaltyBody : public CSJitValueTestBody {
public:
    explicit CPoziciaPenaltyBody(CParameterKartaPozicia& variable) : m_variable(variable) {}

    void Emit(CSJitEmitter& cc, SJitVar value, SJitVar budget, SJitVar result) override {
        CParameterKartaPozicia& v = m_variable;
        CHodinaHelper* pHodina = v.m_pKartaHelper->m_pHodinaHelper;
        const SJitLabel end = cc.NewLabel();
        const SJitVar t = cc.NewVar();
        // 1. Assigned now, or a negative value: no objection.
        cc.LoadCell(t, &v.m_nValue);
        cc.JumpIf(t, EJitCond::Ge, 0, end);
        cc.JumpIf(value, EJitCond::Lt, 0, end);
        // 2. Another card of the lesson at the value.
        if (pHodina->m_nCount > 1) {
            const SJitLabel taken = cc.NewLabel();
            bool bAny = false;
            for (CObject* p : pHodina->m_Karty) {
                auto* pOther = static_cast<CKartaHelper*>(p);
                if (pOther == v.m_pKartaHelper || !pOther->m_pPozicia) continue;
                cc.LoadCell(t, &pOther->m_pPozicia->m_nValue);
                cc.JumpIfVar(t, EJitCond::Eq, value, taken);
                bAny = true;
            }
            if (bAny) {
                const SJitLabel free = cc.NewLabel();
                cc.Jump(free);
                cc.Bind(taken);
                cc.SetImm(result, 1000003);
                cc.Jump(end);
                cc.Bind(free);
            } else {
                cc.Bind(taken);
            }
        }
        // 3. No term chosen: no objection.
        const SJitVar term = cc.NewVar();
        cc.LoadCell(term, &pHodina->m_nTerm);
        cc.JumpIf(term, EJitCond::Eq, 0, end);
        // 4. Decode through the variable's tables: a value outside the count gives no objection.
        const int nCount = v.ComputeValueCount();
        cc.JumpIf(value, EJitCond::Ge, nCount, end);
        const SJitVar week = cc.NewVar();
        const SJitVar day = cc.NewVar();
        const SJitVar period = cc.NewVar();
        cc.LoadIndexed(week, v.m_aPenaltyDecode.data(), value);
        cc.LoadIndexed(day, v.m_aPenaltyDecode.data() + nCount, value);
        cc.LoadIndexed(period, v.m_aPenaltyDecode.data() + 2 * nCount, value);
        // 5. The lesson's quick-check areas, each with its own compiled checks, until an
        // answer is above the budget.
        const SJitVar answer = cc.NewVar();
        for (CObject* p : pHodina->m_PlacementPlochy) {
            static_cast<CPlocha*>(p)->EmitMaxCheckResult(&v, cc, &v, term, week, day, period, answer, budget);
            cc.MaxVar(result, answer);
            cc.JumpIfVar(result, EJitCond::Gt, budget, end);
        }
        // 6. The rooms the slots hold when the test runs.
        if (v.m_pKartaHelper->m_nRoomSlotCount > 0) {
            cc.CallPlacementHelper(answer, &PoziciaJitRoomsPenalty, &v, nullptr, term, week, day, period);
            cc.MaxVar(result, answer);
        }
        cc.Bind(end);
    }

private:
    CParameterKartaPozicia& m_variable;
};

}  // namespace

void CParameterKartaPozicia::EmitPenaltyJit() {
    if (!m_pGenerator || m_pGenerator->m_nJit <= 0 || !m_pGenerator->m_pJitCompiler || m_pPenaltyJit ||
        m_bPenaltyPending)
        return;
    CSJitCompiler& compiler = *m_pGenerator->m_pJitCompiler;
    if (compiler.GetAllocatedSize() >= CAlgoritmusBase::kJitMemoryLimit) return;
    // The decoding tables (week keys, day keys, periods per value) live in the variable: the
    // code reads them at fixed addresses.
    const int nCount = ComputeValueCount();
    if (nCount <= 0) return;
    m_aPenaltyDecode.assign(static_cast<std::size_t>(3 * nCount), 0);
    for (int i = 0; i < nCount; ++i) {
        int nWeekKey = 0;
        int nDayKey = 0;
        int nPeriod = -1;
        Decode(i, nWeekKey, nDayKey, nPeriod);
        m_aPenaltyDecode[static_cast<std::size_t>(i)] = nWeekKey;
        m_aPenaltyDecode[static_cast<std::size_t>(nCount + i)] = nDayKey;
        m_aPenaltyDecode[static_cast<std::size_t>(2 * nCount + i)] = nPeriod;
    }
    CPoziciaPenaltyBody body(*this);
    // Made on the compiling thread where it may run (the test runs interpreted until the code
    // comes, with the same answers), else here at once.
    const CSJitCompiler::EWorkerCompile result = compiler.CompileValueTestOnWorker(
        *this, m_aPenaltyDecode.data(), body, *m_pGenerator, &m_pPenaltyJit, &m_bPenaltyPending);
    if (result != CSJitCompiler::EWorkerCompile::NotTaken) return;
    m_pPenaltyJit = compiler.CompileValueTest(*this, m_aPenaltyDecode.data(), body, m_pGenerator->m_nJit >= 2);
}

void CParameterKartaPozicia::CompileJitForCard() {
    if (IsFree()) {
        auto compileList = [](const CFastObList& nodes) {
            for (CObject* p : nodes)
                if (auto* pNode = DynamicDowncast<CSInteger>(p); pNode && !pNode->m_pJitCode && pNode->m_JitDependents.IsEmpty())
                    pNode->CompileJit();
        };
        compileList(m_pKartaHelper->m_lstNodes);
        compileList(m_pKartaHelper->m_lstRoomNodes);
    }
    CompileJit();
}
